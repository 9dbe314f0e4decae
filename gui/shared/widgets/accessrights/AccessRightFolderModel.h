// The access-control lists of catalog folders: a share grants reading,
// changing and deleting the folder.
#ifndef CPN_ACCESSRIGHTFOLDERMODEL_H
#define CPN_ACCESSRIGHTFOLDERMODEL_H

#include "AccessRightModel.h"

namespace Cpn
{

class AccessRightFolderModel : public AccessRightModel
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit AccessRightFolderModel(VsrClient::CatalogItem* catalogItem, QObject* parent = nullptr);

    void addSubject(const Korrin::ACLTargetPtr& target, const QString& subject) override;
};

} // namespace Cpn

#endif // CPN_ACCESSRIGHTFOLDERMODEL_H
