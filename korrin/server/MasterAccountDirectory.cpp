/*
 * Answers account lookups from the user manager it is given, which it borrows and which must
 * outlive it.
 */
#include "MasterAccountDirectory.h"

#include "ACLManagerI.h"
#include "MasterI.h"
#include "UserManagerI.h"

namespace Korrin
{

MasterAccountDirectory::MasterAccountDirectory(UserManagerI* userManager) : _userManager(userManager) {}

Ice::Long MasterAccountDirectory::getUserId(const QString& name)
{
    return _userManager->getUserId(name);
}

ApiKeyPtr MasterAccountDirectory::getApiKeyByKey(const QString& key)
{
    return _userManager->getApiKeyByKey(key);
}

UserPtr MasterAccountDirectory::getUser(Ice::Long id)
{
    return _userManager->getUser(id, Ice::emptyCurrent);
}

bool MasterAccountDirectory::testRightForObject(const ACLTargetPtr& object, const UserPtr& user,
                                                const QString& rightName)
{
    // The access-control manager exists only once MasterI::_init() has built it, so it is looked
    // up on each call; until then every right is denied.
    MasterI* master = MasterI::instance();
    return master && master->aclManager() && master->aclManager()->testRightForObject(object, user, rightName);
}

} // namespace Korrin
