#pragma once

#include "LoginPath.h"

#include <korrin/qiceobj_sessionManager.h>

#include <IceUtil/Handle.h>

#include <QHash>
#include <QMultiHash>
#include <QReadWriteLock>
#include <QString>

namespace Korrin
{

class AuthManagerI;
class SessionI;
class UserManagerI;

/// The router's session manager: one session per accepted login, the
/// registry of open sessions, and the calling user of every request.
///
/// The router reaches create() by its login path (the master's login
/// adapter, which the router's filter keeps clients away from, under an
/// identity only the router's configuration knows); create() refuses every
/// request that arrives another way.
class SessionManagerI : public _Korrin_SessionManager
{
    Q_OBJECT

public:
    SessionManagerI(const QString& settingsFile, AuthManagerI* authManager, UserManagerI* userManager);
    ~SessionManagerI() override;

    Glacier2::SessionPrx create(const std::string& userId, const Glacier2::SessionControlPrx& control,
                                const Ice::Current& current) override;
    SessionList getSessions(const Ice::Current& current) override;
    SessionPrx getSession(const std::string& id, const Ice::Current& current) override;
    /// Subscriptions to sessionCreated and sessionDestroyed, which carry
    /// session ids, are open to clients that may see every user's sessions.
    void connect(const QtIce::SignalForwarderPrx& forwarder, const std::string& signal,
                 const Ice::Current& current) override;

    void _sessionDestroyed(Ice::Long userId, const QString& sessionId);
    /// The id of the session a request runs in: for a client request, the
    /// session opened on the client connection that the router names in the
    /// request's connection context; for the platform's own calls, the one
    /// named by "auth"; empty for a request without a valid session.
    QString sessionIdFromCurrent(const Ice::Current& current);
    UserPtr userFromCurrent(const Ice::Current& current);
    static bool isClientRequest(const Ice::Current& current);
    Ice::Long _sessionUserId(const QString& sessionId);
    SessionI* session(const QString& sessionId);
    /// The router's control of a session; null for an unknown session.
    Glacier2::SessionControlPrx sessionControl(const QString& sessionId);

    /// The way the router calls create().
    void setLoginPath(const LoginPath& path);

    /// A session id as it may appear in a log line.
    static QString maskedId(const QString& sessionId);

public slots:
    void disconnectUser(Ice::Long userId, const Ice::Current& current = Ice::emptyCurrent) override;
    void _disconnectApiKey(Ice::Long apiKeyId);
    /// Ends the sessions opened with any API key of a user.
    void _disconnectApiKeysOf(Ice::Long userId);

signals:
    /// The account of a session was disabled or removed: whether or not the
    /// router could end the session, nothing more is delivered to it.
    void sessionRevoked(const QString& sessionId);

private:
    SessionI* _getSession(const QString& sessionId, const UserPtr& user);
    /// Asks the router to end a session; a failure is logged, never thrown.
    /// Called with the lock held.
    void _endSession(const QString& sessionId);
    void _revokeSessionsOf(Ice::Long userId);
    bool _maySee(const SessionI* session, const UserPtr& user);

    QReadWriteLock* _lock;
    // Handles, so that a session looked up here outlives a concurrent destroy.
    QHash<QString, IceUtil::Handle<SessionI>> _sessions;
    QMultiHash<Ice::Long, QString> _userSessions;
    QMultiHash<Ice::Long, QString> _apiKeySessions;
    // "address port" of a client's connection to the router -> its session.
    QHash<QString, QString> _connectionSessions;
    AuthManagerI* _authManager;
    UserManagerI* _userManager;
    LoginPath _loginPath;
};

} // namespace Korrin
