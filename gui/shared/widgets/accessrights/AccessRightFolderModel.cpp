/*
 * Differs from the base table only in the suffixes passed to appendShare for a new share, which
 * include deletion.
 */
#include "AccessRightFolderModel.h"

namespace Cpn
{

AccessRightFolderModel::AccessRightFolderModel(VsrClient::CatalogItem* catalogItem, QObject* parent) :
    AccessRightModel(catalogItem, parent)
{
}

void AccessRightFolderModel::addSubject(const Korrin::ACLTargetPtr& target, const QString& subject)
{
    appendShare(target, subject, { QStringLiteral(".read"), QStringLiteral(".updatefolder"), QStringLiteral(".delete") });
}

} // namespace Cpn
