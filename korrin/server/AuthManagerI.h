#pragma once

#include "LoginPath.h"

#include <korrin/authmanager.h>
#include <korrin/usermanager.h>

#include <QObject>
#include <QScopedPointer>
#include <QString>

#include <string>

namespace Korrin
{

class AccountDirectory;
class SqlPermissionsStorage;
class UserManagerI;

/// The Glacier2 router's permissions verifier: decides whether a user name
/// with a password, or an API key, may open a session. Also sets passwords
/// on behalf of the user manager, after checking the caller's right.
class AuthManagerI : public QObject, public AuthManager
{
    Q_OBJECT

public:
    /// Reads "defaultDb" of the group "Korrin" in the configuration file and
    /// opens the credential store on it. The user manager's signals
    /// userRenamed, userRemoved, apiKeyAdded and apiKeyRemoved (the ones
    /// carrying texts) keep the store current.
    AuthManagerI(const QString& configFile, UserManagerI* userManager);
    /// The same over any account directory; userManager (may be null)
    /// sends the four signals above.
    AuthManagerI(const QString& configFile, AccountDirectory* accounts, QObject* userManager);
    ~AuthManagerI() override;

    /// Refuses every dispatched request that does not come by the router's
    /// login path; calls made in this process (no adapter) are answered.
    bool checkPermissions(const std::string& userId, const std::string& password, std::string& reason,
                          const Ice::Current& current) const override;
    void setLoginPath(const LoginPath& path);

    /// Sets the password of userName on behalf of caller, who needs the right
    /// "korrin.user.password" on that user.
    bool setPassword(const std::string& userName, const std::string& password, const UserPtr& caller);

    // Whether password is the stored password of the user account name
    // (API keys never match).
    bool verifyPassword(const QString& name, const QString& password) const;

signals:
    void userPasswordSet(Ice::Long userId);

private:
    void _init(const QString& configFile, QObject* userManager);

    QScopedPointer<AccountDirectory> _ownedAccounts;
    SqlPermissionsStorage* _storage;
    AccountDirectory* _accounts;
    LoginPath _loginPath;
};

typedef IceUtil::Handle<AuthManagerI> AuthManagerIPtr;

} // namespace Korrin
