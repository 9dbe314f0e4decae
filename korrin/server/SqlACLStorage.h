#pragma once

#include "ACLStorage.h"

namespace Korrin
{

class SqlDatabase;

/// The access-control lists over the table "acls"; rights are stored by
/// name, separated by one blank.
class SqlACLStorage : public ACLStorage
{
    Q_OBJECT

public:
    SqlACLStorage(SqlDatabase* database, QObject* parent = nullptr);

protected:
    void _storageLoad() override;
    bool _storageAddAcl(const AccessControlList& acl) override;
    bool _storageUpdateAcl(const AccessControlList& acl) override;
    bool _storageRemoveAcl(const QString& target, const QString& subject) override;
    bool _storageRemoveSubject(const QString& subject) override;

private:
    SqlDatabase* _database;
};

} // namespace Korrin
