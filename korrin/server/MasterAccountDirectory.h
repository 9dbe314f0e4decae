#pragma once

#include "AccountDirectory.h"

namespace Korrin
{

class UserManagerI;

/// The accounts of a running master: lookups through its user manager,
/// right tests through its access-control manager.
class MasterAccountDirectory : public AccountDirectory
{
public:
    explicit MasterAccountDirectory(UserManagerI* userManager);

    Ice::Long getUserId(const QString& name) override;
    ApiKeyPtr getApiKeyByKey(const QString& key) override;
    UserPtr getUser(Ice::Long id) override;
    bool testRightForObject(const ACLTargetPtr& object, const UserPtr& user, const QString& rightName) override;

private:
    UserManagerI* _userManager;
};

} // namespace Korrin
