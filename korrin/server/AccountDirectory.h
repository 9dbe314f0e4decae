#pragma once

#include <korrin/usermanager.h>

#include <QString>

namespace Korrin
{

/// What the authentication manager asks of the master's other managers:
/// account lookups (the user manager) and one right test (the access-control
/// manager). The master hands in an implementation that forwards to them.
class AccountDirectory
{
public:
    virtual ~AccountDirectory() = default;

    /// The id of the user of that name; 0 when there is none.
    virtual Ice::Long getUserId(const QString& name) = 0;
    /// The API key of that text; null when there is none.
    virtual ApiKeyPtr getApiKeyByKey(const QString& key) = 0;
    /// The user of that id; null when there is none.
    virtual UserPtr getUser(Ice::Long id) = 0;
    /// Whether user holds the right of that name on object; false for a
    /// right that is not registered.
    virtual bool testRightForObject(const ACLTargetPtr& object, const UserPtr& user, const QString& rightName) = 0;
};

} // namespace Korrin
