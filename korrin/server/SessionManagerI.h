#pragma once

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
/// The router reaches create() on an adapter of its own (the master's
/// login adapter), which the router's filter keeps clients away from;
/// create() refuses every request that arrives elsewhere.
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
    /// The id of the session a request runs in: empty for the platform's
    /// own calls and for a request without a valid session.
    QString sessionIdFromCurrent(const Ice::Current& current);
    UserPtr userFromCurrent(const Ice::Current& current);
    static bool isClientRequest(const Ice::Current& current);
    Ice::Long _sessionUserId(const QString& sessionId);
    SessionI* session(const QString& sessionId);

    /// The adapter on which the router calls create().
    void setLoginAdapter(const Ice::ObjectAdapterPtr& adapter);

    /// A session id as it may appear in a log line.
    static QString maskedId(const QString& sessionId);

public slots:
    void disconnectUser(Ice::Long userId, const Ice::Current& current = Ice::emptyCurrent) override;
    void _disconnectApiKey(Ice::Long apiKeyId);

private:
    SessionI* _getSession(const QString& sessionId, const UserPtr& user);
    bool _maySee(const SessionI* session, const UserPtr& user);

    QReadWriteLock* _lock;
    // Handles, so that a session looked up here outlives a concurrent destroy.
    QHash<QString, IceUtil::Handle<SessionI>> _sessions;
    QMultiHash<Ice::Long, QString> _userSessions;
    QMultiHash<Ice::Long, QString> _apiKeySessions;
    AuthManagerI* _authManager;
    UserManagerI* _userManager;
    Ice::ObjectAdapterPtr _loginAdapter;
};

} // namespace Korrin
