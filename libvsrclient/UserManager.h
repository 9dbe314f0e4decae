// The client's copy of the framework's user administration: the users,
// groups and API keys registered on the master and the sessions open on it.
//
// The session creates it once the user manager, authentication manager and
// session manager proxies have arrived and calls load() once. The manager
// asks for its whole initial state, reports loaded(), and from then on
// follows the server's pushes by fetching every added or changed object
// again. Its caches change only through load answers and pushes, never
// because of the answer to one of its own requests.
#ifndef VSRCLIENT_USERMANAGER_H
#define VSRCLIENT_USERMANAGER_H

#include <korrin/authmanager.h>
#include <korrin/sessionManager.h>
#include <korrin/usermanager.h>

#include <QHash>
#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <functional>

namespace Korrin
{
class ProxyUserManager;
class ProxySessionManager;
} // namespace Korrin

namespace VsrClient
{

class UserManagerPrivate;

class UserManager : public QObject
{
    Q_OBJECT

public:
    explicit UserManager(QObject* parent = nullptr);
    ~UserManager() override;

    // Keeps the three proxies and starts the initial load; called once.
    void load(const QSharedPointer<Korrin::ProxyUserManager>& userManager, const Korrin::AuthManagerPrx& authManager,
              const QSharedPointer<Korrin::ProxySessionManager>& sessionManager);

    // Queries on the caches only.
    Korrin::UserPtr getUser(qlonglong id) const;
    QString userName(qlonglong id) const;
    QStringList userNames(const Korrin::LongList& ids) const;
    QHash<qlonglong, QString> userNamesById() const;
    QList<Korrin::UserPtr> users() const;
    bool hasUser(qlonglong id) const;

    Korrin::GroupPtr getGroup(qlonglong id) const;
    QString groupName(qlonglong id) const;
    QStringList groupNames(const Korrin::LongList& ids) const;
    QHash<qlonglong, QString> groupNamesById() const;
    QList<Korrin::GroupPtr> groups() const;
    bool hasGroup(qlonglong id) const;

    Korrin::ApiKeyPtr getApiKey(qlonglong id) const;
    QString apiKeyValue(qlonglong id) const;
    QList<qlonglong> apiKeyIds() const;
    bool hasApiKey(qlonglong id) const;

    QHash<QString, Korrin::SessionInfo> sessions() const;
    // For an unknown id: empty strings, user id -1, creation time 0.
    Korrin::SessionInfo sessionInfo(const QString& sessionId) const;
    QHash<QString, Korrin::SessionInfo> userSessions(qlonglong userId) const;
    bool isUserConnected(qlonglong userId) const;

    // Requests; each returns at once. A negative answer is reported through
    // userErrorOccured or groupErrorOccured, a positive one through the
    // server's pushes.
    void addGroup(const Korrin::GroupPtr& group);
    void updateGroup(const Korrin::GroupPtr& group);
    void deleteGroup(qlonglong id);
    void deleteUser(qlonglong id);
    // The password is handed to the server unchanged, for the clones.
    void cloneUser(const Korrin::UserPtr& user, const QString& password, int count);
    // Sends the framework's addUser; `done` receives the new user's id, 0
    // when the server refused it (also reported through userErrorOccured),
    // while `context` exists. A remote failure is only logged and `done` is
    // not called.
    void addUser(const Korrin::UserPtr& user, const QString& password, QObject* context,
                 std::function<void(qlonglong)> done);
    // Sends the framework's updateUser (an empty password keeps the stored
    // one); `done` receives the server's answer, a refusal being reported
    // through userErrorOccured as well, while `context` exists.
    void updateUser(const Korrin::UserPtr& user, const QString& password, QObject* context,
                    std::function<void(bool)> done);
    // The logged-in user's change of their own account (an empty password
    // keeps the stored one). `done` receives the answer, false also for a
    // remote failure, while `context` exists; nothing goes to
    // userErrorOccured.
    void updateOwnAccount(const Korrin::UserPtr& user, const QString& password, QObject* context,
                          std::function<void(bool)> done);

    enum class PasswordCheck
    {
        Accepted,
        Refused,
        // The router could not be asked, or refused the login for another
        // reason (a disabled account...).
        Failed
    };
    // Whether password is userName's, asked the way the router checks a
    // login: a session of its own, on a connection of its own, destroyed at
    // once. `done` receives the outcome in this thread while `context`
    // exists.
    void checkOwnPassword(const QString& userName, const QString& password, QObject* context,
                          std::function<void(PasswordCheck)> done);
    // The account as the server holds it now; `done` receives null when the
    // server does not know it or the call failed, while `context` exists.
    void fetchUser(qlonglong id, QObject* context, std::function<void(Korrin::UserPtr)> done);
    void disconnectUser(qlonglong userId);
    // Sends the framework's deleteApiKey. `done` receives the id and the
    // server's answer in this thread, unless the manager is gone by then; a
    // remote failure is only logged. The cache changes with the server's
    // removal push.
    void deleteApiKey(qlonglong id, std::function<void(qlonglong, bool)> done);
    // Sends the framework's addApiKey (the server issues the key text);
    // `done` receives the new key's id, 0 when the server refused it, while
    // `context` exists. A remote failure is only logged.
    void addApiKey(const Korrin::ApiKeyPtr& key, QObject* context, std::function<void(qlonglong)> done);
    // Sends the framework's updateApiKey; `done` receives the key's id and
    // the server's answer, unless the manager is gone by then.
    void updateApiKey(const Korrin::ApiKeyPtr& key, std::function<void(qlonglong, bool)> done);

Q_SIGNALS:
    void loaded();
    void sessionAdded(QString sessionId);
    void sessionRemoved(QString sessionId);
    void userAdded(qlonglong userId);
    void userChanged(qlonglong userId);
    void userRemoved(qlonglong userId);
    void groupAdded(qlonglong groupId);
    void groupChanged(qlonglong groupId);
    void groupRemoved(qlonglong groupId);
    void apiKeyAdded(qlonglong apiKeyId);
    void apiKeyChanged(qlonglong apiKeyId);
    void apiKeyRemoved(qlonglong apiKeyId);
    void userErrorOccured(QString message);
    void groupErrorOccured(QString message);

protected Q_SLOTS:
    void _loadSessionListSlot(Korrin::SessionList list);
    void _loadUsersSlot(Korrin::LongList ids);
    void _loadGroupsSlot(Korrin::LongList ids);
    void _loadApiKeysSlot(Korrin::LongList ids);
    void _loadUserSlot(Korrin::UserPtr user);
    void _loadGroupSlot(Korrin::GroupPtr group);
    void _loadApiKeySlot(Korrin::ApiKeyPtr apiKey);
    void _handleUserPtrSlot(Korrin::UserPtr user);
    void _handleGroupPtrSlot(Korrin::GroupPtr group);
    void _handleSessionProxySlot(Korrin::SessionPrx prx);
    void _getUserUpdateSlot(Korrin::UserPtr user);
    void _getGroupUpdateSlot(Korrin::GroupPtr group);
    void _getApiKeySlot(Korrin::ApiKeyPtr apiKey);
    void _getApiKeyUpdateSlot(Korrin::ApiKeyPtr apiKey);
    void _sessionCreatedSlot(QString sessionId);
    void _sessionDestroyedSlot(QString sessionId);
    void _userDisconnectedSlot(Ice::Long userId);
    void _userAddedSlot(Ice::Long userId);
    void _userChangedSlot(Ice::Long userId);
    void _userRemovedSlot(Ice::Long userId);
    void _groupAddedSlot(Ice::Long groupId);
    void _groupChangedSlot(Ice::Long groupId);
    void _groupRemovedSlot(Ice::Long groupId);
    void _apiKeyAddedSlot(Ice::Long apiKeyId);
    void _apiKeyChangedSlot(Ice::Long apiKeyId);
    void _apiKeyRemovedSlot(Ice::Long apiKeyId);

protected:
    void _handleApiKeyPtr(const Korrin::ApiKeyPtr& apiKey);

private:
    friend class UserManagerPrivate;

    // Sends Session.getInfo for a session proxy that is neither null nor
    // cached; false when nothing was sent.
    bool _requestSessionInfo(const Korrin::SessionPrx& prx);
    void _sessionInfoArrived(const QString& sessionId, const Korrin::SessionInfo& info);
    void _sessionInfoFailed(const QString& sessionId, const QString& reason);
    // One expected answer of the initial load has come (or failed).
    void _answered();
    void _connectPushes();

    UserManagerPrivate* d;
};

} // namespace VsrClient

#endif
