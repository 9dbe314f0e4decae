// The access-control lists of catalog entries, topology entries included:
// a share grants reading, changing and using the entry.
#ifndef CPN_ACCESSRIGHTENTRYMODEL_H
#define CPN_ACCESSRIGHTENTRYMODEL_H

#include "AccessRightModel.h"

namespace Cpn
{

class AccessRightEntryModel : public AccessRightModel
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit AccessRightEntryModel(VsrClient::CatalogItem* catalogItem, QObject* parent = nullptr);

    void addSubject(const Korrin::ACLTargetPtr& target, const QString& subject) override;
};

} // namespace Cpn

#endif // CPN_ACCESSRIGHTENTRYMODEL_H
