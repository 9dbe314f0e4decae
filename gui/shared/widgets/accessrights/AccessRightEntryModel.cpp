/*
 * Picks the right suffixes of a new entry share; the base class's appendShare builds the list and
 * adds its row.
 */
#include "AccessRightEntryModel.h"

namespace Cpn
{

AccessRightEntryModel::AccessRightEntryModel(VsrClient::CatalogItem* catalogItem, QObject* parent) :
    AccessRightModel(catalogItem, parent)
{
}

void AccessRightEntryModel::addSubject(const Korrin::ACLTargetPtr& target, const QString& subject)
{
    appendShare(target, subject, { QStringLiteral(".read"), QStringLiteral(".updateentry"), QStringLiteral(".use") });
}

} // namespace Cpn
