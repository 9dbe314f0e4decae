/*
 * Verifies logins for the router and sets passwords, combining account lookups from an
 * AccountDirectory with a credential store that it owns. A login passes through the origin check,
 * the resolution of name or key to a user id, the enabled flag and finally the stored credentials;
 * the first failure ends it. Signals of the user manager carry renames, removals and key changes
 * into the store, which looks credentials up by name or key text and not by user id.
 */
#include "AuthManagerI.h"

#include "AccountDirectory.h"
#include "Constants.h"
#include "LogCategories.h"
#include "MasterAccountDirectory.h"
#include "UserManagerI.h"
#include "SqlPermissionsStorage.h"

#include <IceUtil/Exception.h>

#include <QSettings>

namespace Korrin
{

using Server::lcKorrinAcl;

// _accounts takes its pointer from _ownedAccounts, which works because the class declares
// _ownedAccounts first and members are initialised in declaration order.
AuthManagerI::AuthManagerI(const QString& configFile, UserManagerI* userManager)
    : QObject(nullptr), _ownedAccounts(new MasterAccountDirectory(userManager)), _storage(nullptr),
      _accounts(_ownedAccounts.data())
{
    _init(configFile, userManager);
}

// Here _ownedAccounts stays null: the directory belongs to the caller and has to outlive this
// object.
AuthManagerI::AuthManagerI(const QString& configFile, AccountDirectory* accounts, QObject* userManager)
    : QObject(nullptr), _storage(nullptr), _accounts(accounts)
{
    _init(configFile, userManager);
}

void AuthManagerI::_init(const QString& configFile, QObject* userManager)
{
    QSettings settings(configFile, QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    settings.beginGroup(QStringLiteral("Korrin"));
    const QString path = settings.value(SettingsDefaultDb, defaultDatabasePath()).toString();
    _storage = new SqlPermissionsStorage(path);

    // The sender is known only as a QObject, hence the connections by signature text. They are
    // matched at run time: a signal renamed or given other parameter types in the user manager
    // still compiles, but its connection fails and the store no longer follows that change.
    if (userManager) {
        connect(userManager, SIGNAL(userRenamed(QString, QString)), _storage, SLOT(userRenamed(QString, QString)));
        connect(userManager, SIGNAL(userRemoved(QString)), _storage, SLOT(userRemoved(QString)));
        connect(userManager, SIGNAL(apiKeyAdded(QString)), _storage, SLOT(apiKeyAdded(QString)));
        connect(userManager, SIGNAL(apiKeyRemoved(QString)), _storage, SLOT(apiKeyRemoved(QString)));
    }
}

AuthManagerI::~AuthManagerI()
{
    delete _storage;
}

bool AuthManagerI::checkPermissions(const std::string& userId, const std::string& password, std::string& reason,
                                    const Ice::Current& current) const
{
    if (current.adapter && !_loginPath.admits(current)) {
        qCWarning(lcKorrinAcl) << "checkPermissions: refused a request that did not come from the router";
        reason = "Permission denied";
        return false;
    }
    const QString login = QString::fromStdString(userId);
    // Only the presence of the context entry counts, not its value: isApiKey=false still selects
    // the API key path.
    const bool isApiKey = current.ctx.find("isApiKey") != current.ctx.end();
    // An API key is a secret: log lines, and the reason that goes back through
    // the router to a client that shows and logs it, carry at most its last
    // four characters. So is a key text sent as a user name by mistake.
    const QString shown =
        isApiKey || _accounts->getApiKeyByKey(login) ? SqlPermissionsStorage::maskSecret(login) : login;

    Ice::Long id = 0;
    if (isApiKey) {
        const ApiKeyPtr key = _accounts->getApiKeyByKey(login);
        if (!key) {
            return false;
        }
        // User id 0 stands for no user, so a key carrying it exists but opens no session.
        if (key->userId == 0) {
            reason = tr("API key %1 doesn't match any users").arg(shown).toStdString();
            qCDebug(lcKorrinAcl).noquote() << tr("API key %1 doesn't match any users").arg(shown);
            return false;
        }
        id = key->userId;
    } else {
        id = _accounts->getUserId(login);
        if (id == 0) {
            // Every refusal of a user name costs the derivation that a wrong
            // password costs: its time must not tell which names are accounts.
            _storage->refuse(QString::fromStdString(password));
            reason = tr("Unable to authenticate user %1").arg(shown).toStdString();
            qCDebug(lcKorrinAcl).noquote() << tr("Unable to authenticate user %1").arg(shown);
            return false;
        }
    }

    // An id that was just resolved but yields no user is an internal failure rather than a wrong
    // login, so it raises an exception instead of returning false.
    const UserPtr user = _accounts->getUser(id);
    if (!user) {
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    }
    // Checked for both kinds of login: disabling a user also shuts out the API keys that belong to
    // that user.
    if (!user->isEnabled) {
        if (!isApiKey) {
            _storage->refuse(QString::fromStdString(password));
        }
        reason = tr("User %1 is disabled").arg(shown).toStdString();
        qCDebug(lcKorrinAcl).noquote() << tr("User %1 is disabled").arg(shown);
        return false;
    }

    // The store gets the login text as it was sent, name or key, with the flag telling it which of
    // the two to look up. The id resolved above served only to find the user.
    if (_storage->checkPermissions(login, QString::fromStdString(password), isApiKey)) {
        qCDebug(lcKorrinAcl).noquote() << tr("User %1 authenticated successfully.").arg(shown);
        return true;
    }
    reason = tr("Unable to authenticate user %1").arg(shown).toStdString();
    qCDebug(lcKorrinAcl).noquote() << tr("Unable to authenticate user %1").arg(shown);
    return false;
}

// checkPermissions() reads the path without a lock, so set it before requests are dispatched.
void AuthManagerI::setLoginPath(const LoginPath& path)
{
    _loginPath = path;
}

// The result is false for an unknown user, an empty password, a missing right or a store failure
// alike; the log tells which. A null caller raises an exception instead, once the user and the
// password have been checked.
bool AuthManagerI::setPassword(const std::string& userName, const std::string& password, const UserPtr& caller)
{
    const QString name = QString::fromStdString(userName);
    const Ice::Long id = _accounts->getUserId(name);
    if (id == 0) {
        qCWarning(lcKorrinAcl).noquote() << tr("Trying to set password for unknown user with name '%1'.").arg(name);
        return false;
    }
    if (password.empty()) {
        qCWarning(lcKorrinAcl).noquote() << tr("Can't set an empty password for user with name '%1'").arg(name);
        return false;
    }
    const UserPtr user = _accounts->getUser(id);
    if (!user) {
        qCWarning(lcKorrinAcl).noquote() << tr("Trying to set password for unknown user with Id '%1'.").arg(id);
        return false;
    }
    if (!caller) {
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    }
    // The right is tested on the user whose password changes, so it can be granted for single
    // users.
    if (!_accounts->testRightForObject(user, caller, RightUserPassword)) {
        qCWarning(lcKorrinAcl).noquote() << tr("setPassword: permission denied");
        return false;
    }
    if (!_storage->setCredentials(name, QString::fromStdString(password), QString())) {
        qCCritical(lcKorrinAcl).noquote() << tr("Error while setting the password for user %1").arg(name);
        return false;
    }
    qCDebug(lcKorrinAcl).noquote() << tr("Password set successfully for user %1").arg(name);
    // Emitted only when someone else set the password: caller 7 changing user 9 sends 9, while
    // user 9 changing their own password sends nothing.
    if (user->id != caller->id) {
        emit userPasswordSet(user->id);
    }
    return true;
}

bool AuthManagerI::verifyPassword(const QString& name, const QString& password) const
{
    // The account lookup comes before the store, so credentials without a matching account do not
    // count. Passing false keeps the lookup to user names.
    return !password.isEmpty() && _accounts->getUserId(name) != 0 && _storage->checkPermissions(name, password, false);
}

} // namespace Korrin
