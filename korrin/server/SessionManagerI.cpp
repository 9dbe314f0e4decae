/*
 * Creates, finds and ends the login sessions of the master. create() makes a servant for a login
 * and enters it in maps by session id, by client connection and by user or API key. A later
 * request is resolved the other way: its connection gives the session id, that gives the user id,
 * and that the account. Sessions are ended through the router: _endSession() calls destroy() on
 * the router's control, and the map entries go only when SessionI::destroy() reaches
 * _sessionDestroyed().
 */
#include "SessionManagerI.h"

#include "ACLManagerI.h"
#include "AuthManagerI.h"
#include "Constants.h"
#include "MasterI.h"
#include "SessionI.h"
#include "SqlPermissionsStorage.h"
#include "UserManagerI.h"

#include <korrin/Logging.h>

#include <Glacier2/Session.h>
#include <Ice/Connection.h>
#include <IceUtil/Exception.h>

#include <QSettings>

namespace Korrin
{

namespace
{
// A missing key gives an empty string, just as an entry with an empty value does.
QString contextValue(const Ice::Context& context, const char* key)
{
    const auto it = context.find(key);
    return it == context.end() ? QString() : QString::fromStdString(it->second);
}

// The client connection to the router that a request arrived on, as the
// router describes it; empty when the router did not describe one.
QString routerConnection(const Ice::Context& context)
{
    // Both parts are needed for a key: address host1 and port 4061 give "host1 4061", which
    // create() stores and sessionIdFromCurrent() looks up.
    const QString address = contextValue(context, "_con.remoteAddress");
    const QString port = contextValue(context, "_con.remotePort");
    if (address.isEmpty() || port.isEmpty()) {
        return QString();
    }
    return address + QLatin1Char(' ') + port;
}
} // namespace

// The lock is recursive because methods that hold it for reading call others that take it for
// reading again, as getSessions() does through userFromCurrent().
SessionManagerI::SessionManagerI(const QString& settingsFile, AuthManagerI* authManager, UserManagerI* userManager)
    : _lock(new QReadWriteLock(QReadWriteLock::Recursive)), _authManager(authManager), _userManager(userManager)
{
    QSettings settings(settingsFile, QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    settings.beginGroup(QStringLiteral("Korrin"));
    settings.beginGroup(QStringLiteral("SessionManager"));
    // Both switches are off by default and read only here, so a change in the file has no effect
    // on a manager that already exists.
    const bool onAdminChanged = settings.value(QStringLiteral("disconnectOnAdminChanged"), false).toBool();
    const bool onPasswordSet = settings.value(QStringLiteral("disconnectOnPasswordSet"), false).toBool();

    // Ends password sessions only: disconnectUser() walks _userSessions, while sessions opened
    // with an API key are kept in _apiKeySessions.
    auto disconnect = [this](Ice::Long id) { disconnectUser(id); };
    if (onAdminChanged) {
        QObject::connect(_userManager, &UserManagerI::userAdminRightsRemoved, this, disconnect);
    }
    if (onPasswordSet) {
        QObject::connect(_authManager, &AuthManagerI::userPasswordSet, this, disconnect);
    }
    // A disabled or removed account keeps no session at all, not even those
    // opened with its API keys: each step runs whatever the one before met,
    // and a session that could not be ended hears nothing more.
    auto disconnectAll = [this](Ice::Long id) {
        try {
            disconnectUser(id);
        } catch (const std::exception& e) {
            qCWarning(lcKorrinSession) << "cannot end the password sessions of user" << id << e.what();
        }
        try {
            _disconnectApiKeysOf(id);
        } catch (const std::exception& e) {
            qCWarning(lcKorrinSession) << "cannot end the API key sessions of user" << id << e.what();
        }
        _revokeSessionsOf(id);
    };
    QObject::connect(_userManager, &UserManagerI::userDisabled, this, disconnectAll);
    QObject::connect(_userManager, static_cast<void (_Korrin_UserManager::*)(Ice::Long)>(&_Korrin_UserManager::userRemoved),
                     this, disconnectAll);
    // The id is that of the key, not of a user, so the user's password sessions and those of other
    // keys stay open.
    QObject::connect(_userManager,
                     static_cast<void (_Korrin_UserManager::*)(Ice::Long)>(&_Korrin_UserManager::apiKeyRemoved), this,
                     [this](Ice::Long id) { _disconnectApiKey(id); });
}

SessionManagerI::~SessionManagerI()
{
    delete _lock;
}

void SessionManagerI::setLoginPath(const LoginPath& path)
{
    _loginPath = path;
}

QString SessionManagerI::maskedId(const QString& sessionId)
{
    return SqlPermissionsStorage::maskSecret(sessionId);
}

Glacier2::SessionPrx SessionManagerI::create(const std::string& userId, const Glacier2::SessionControlPrx& control,
                                             const Ice::Current& current)
{
    // This check comes before the context is read, because the context decides below whether the
    // login is taken as a user name or as an API key.
    if (!_loginPath.admits(current)) {
        qCWarning(lcKorrinSession) << "create: refused a request that did not come from the router";
        throw Glacier2::CannotCreateSessionException("Permission denied");
    }
    const Ice::Context context = current.ctx;
    const QString login = QString::fromStdString(userId);
    const bool isApiKey = context.find("isApiKey") != context.end();
    // With an API key the login string is the key itself, so log lines show it masked.
    const QString shownLogin = isApiKey ? SqlPermissionsStorage::maskSecret(login) : login;
    // Zero means that no user was found: an unknown key leaves it unchanged, and the check below
    // refuses both kinds of login in the same way.
    Ice::Long id = 0;
    Ice::Long keyId = 0;
    if (isApiKey) {
        const ApiKeyPtr key = _userManager->getApiKeyByKey(login);
        if (key) {
            id = key->userId;
            keyId = key->id;
        }
    } else {
        id = _userManager->getUserId(login);
    }
    if (id == 0) {
        qCWarning(lcKorrinSession) << "user" << shownLogin.toUtf8().constData() << "doesn't exist";
        throw Glacier2::CannotCreateSessionException("Invalid user");
    }

    if (!current.con) {
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    }
    // This connection is the router's, so it yields only the server's local address. One whose
    // info is not TCP information makes the cast null and is refused.
    const Ice::TCPConnectionInfoPtr info = Ice::TCPConnectionInfoPtr::dynamicCast(current.con->getInfo());
    if (!info) {
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    }
    // The client's own address and port come from the context. When they are absent the session
    // stores empty strings, and destroy() then recognises no connection as its own.
    const auto remote = context.find("_con.remoteAddress");
    const auto port = context.find("_con.remotePort");
    IceUtil::Handle<SessionI> session =
        new SessionI(id, remote == context.end() ? std::string() : remote->second,
                     port == context.end() ? std::string() : port->second, info->localAddress, control);
    // Clients reach their session on the master's own adapter, through the
    // router; the login adapter is the router's alone.
    MasterI* master = MasterI::instance();
    const Ice::ObjectAdapterPtr adapter = master ? master->adapter() : current.adapter;
    const Ice::ObjectPrx proxy = adapter->addWithUUID(session);
    session->setProxy(SessionPrx::uncheckedCast(proxy));
    // The UUID that the adapter generated as identity name is the session id from here on.
    const QString sessionId = QString::fromStdString(proxy->ice_getIdentity().name);
    qCDebug(lcKorrinSession) << QObject::tr("Session %1 created for user %2").arg(maskedId(sessionId), shownLogin);

    {
        // The maps change under one write lock, so a reader does not find a session in one of them
        // and miss it in another.
        QWriteLocker locker(_lock);
        _sessions.insert(sessionId, session);
        // The router writes the connection context of its own calls and,
        // since it forwards no context of its clients, of every request it
        // forwards: the client connection names the session.
        const QString connection = routerConnection(context);
        if (!connection.isEmpty()) {
            _connectionSessions.insert(connection, sessionId);
        }
        // A session is entered under its key id or its user id, never both; _sessionDestroyed()
        // and the disconnect methods rely on this split.
        if (isApiKey) {
            _apiKeySessions.insert(keyId, sessionId);
        } else {
            _userSessions.insert(id, sessionId);
        }
        // Emitted with the write lock held. A directly connected slot must not call methods that
        // lock for reading, since even a recursive QReadWriteLock cannot change its mode within
        // one thread.
        emit sessionCreated(sessionId);
    }
    return Glacier2::SessionPrx::uncheckedCast(proxy);
}

bool SessionManagerI::_maySee(const SessionI* session, const UserPtr& user)
{
    // A session id names the caller in later requests: only the owner and
    // those allowed to see the owner's sessions learn it.
    const UserPtr owner = _userManager->getUser(session->userId(), Ice::emptyCurrent);
    // When the owner's account is gone, a known caller simply does not see the session, while a
    // call without a user ends in the exception.
    if (!owner) {
        if (!user) {
            throw IceUtil::NullHandleException(__FILE__, __LINE__);
        }
        return false;
    }
    return MasterI::instance()->aclManager()->testRightForObject(owner, user, RightUserSession);
}

SessionList SessionManagerI::getSessions(const Ice::Current& current)
{
    QReadLocker locker(_lock);
    const UserPtr caller = userFromCurrent(current);
    SessionList list;
    for (auto it = _sessions.constBegin(); it != _sessions.constEnd(); ++it) {
        // Sessions the caller may not see are left out without an error.
        if (it.value() && _maySee(it.value().get(), caller)) {
            list.append(it.value()->proxy());
        }
    }
    return list;
}

SessionPrx SessionManagerI::getSession(const std::string& id, const Ice::Current& current)
{
    QReadLocker locker(_lock);
    const UserPtr caller = userFromCurrent(current);
    // A client without a usable account stops here, because a null user makes _getSession() skip
    // the visibility check, which is meant for the server's own calls.
    if (!caller && isClientRequest(current)) {
        return SessionPrx();
    }
    SessionI* session = _getSession(QString::fromStdString(id), caller);
    return session ? session->proxy() : SessionPrx();
}

// The caller must hold _lock. The pointer is borrowed from the handle in _sessions and does not
// keep the servant alive. An unknown id and a session the user may not see both give null, so the
// two cannot be told apart.
SessionI* SessionManagerI::_getSession(const QString& sessionId, const UserPtr& user)
{
    if (_sessions.isEmpty()) {
        return nullptr;
    }
    SessionI* session = _sessions.value(sessionId).get();
    if (!session) {
        return nullptr;
    }
    if (user && !_maySee(session, user)) {
        return nullptr;
    }
    return session;
}

SessionI* SessionManagerI::session(const QString& sessionId)
{
    QReadLocker locker(_lock);
    return _getSession(sessionId, UserPtr());
}

// An unknown session and one that the router gave no control for both yield a null proxy.
Glacier2::SessionControlPrx SessionManagerI::sessionControl(const QString& sessionId)
{
    QReadLocker locker(_lock);
    const IceUtil::Handle<SessionI> session = _sessions.value(sessionId);
    return session ? session->control() : Glacier2::SessionControlPrx();
}

void SessionManagerI::connect(const QtIce::SignalForwarderPrx& forwarder, const std::string& signal,
                              const Ice::Current& current)
{
    const QByteArray name = QByteArray::fromStdString(signal);
    // These two signals carry session ids, so a client needs the session right over all users to
    // subscribe. The parenthesis ends the name: "sessionCreated(QString)" is caught, a longer
    // signal name that merely begins alike is not. A refused client gets no error.
    if (isClientRequest(current) && (name.startsWith("sessionCreated(") || name.startsWith("sessionDestroyed("))) {
        const UserPtr caller = userFromCurrent(current);
        MasterI* master = MasterI::instance();
        if (!caller || !master->aclManager()->testRight(AclTypeUser + AclRightNameSeparator + AclTypeWildcard, caller,
                                                        RightUserSession)) {
            qCWarning(lcKorrinSession) << "connect: permission denied for" << name.constData();
            return;
        }
    }
    _Korrin_SessionManager::connect(forwarder, signal, current);
}

// Ends the password sessions of a user. A caller needs the right to disconnect the target, whereas
// the server's own calls, which have no caller, pass without that test.
void SessionManagerI::disconnectUser(Ice::Long userId, const Ice::Current& current)
{
    QReadLocker locker(_lock);
    const UserPtr caller = userFromCurrent(current);
    const QString callerSession = caller ? sessionIdFromCurrent(current) : QString();
    qCDebug(lcKorrinSession) << "disconnectUser" << userId;

    const LongList visible = _userManager->getUsers(current);
    // A user missing from the list that getUsers() gives this caller is treated as unknown, even
    // if the account exists.
    const UserPtr target = visible.contains(userId) ? _userManager->getUser(userId, Ice::emptyCurrent) : UserPtr();
    if (caller) {
        if (!target) {
            qCWarning(lcKorrinSession) << tr("Trying to disconnect unknown user with Id '%1'.").arg(userId);
            return;
        }
        if (!MasterI::instance()->aclManager()->testRightForObject(target, caller, RightUserDisconnect)) {
            qCWarning(lcKorrinSession) << "disconnectUser: permission denied for user" << userId;
            return;
        }
    } else if (isClientRequest(current)) {
        // A client request without a session of its own ends nothing.
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    }
    const QStringList ids = _userSessions.values(userId);
    for (const QString& id : ids) {
        // The caller's own session is spared: a user with sessions A and B who disconnects himself
        // from A loses only B.
        if (caller && id == callerSession) {
            continue;
        }
        _endSession(id);
    }
    // Emitted even when the user had no session or the router failed to end one, so it does not
    // prove that the sessions are gone.
    emit userDisconnected(userId);
}

// The entries are not removed here; each goes when its session is destroyed.
void SessionManagerI::_disconnectApiKey(Ice::Long apiKeyId)
{
    QReadLocker locker(_lock);
    const QStringList ids = _apiKeySessions.values(apiKeyId);
    for (const QString& id : ids) {
        qCWarning(lcKorrinSession) << "disconnecting session" << maskedId(id);
        _endSession(id);
    }
}

void SessionManagerI::_disconnectApiKeysOf(Ice::Long userId)
{
    QReadLocker locker(_lock);
    // The map is keyed by key id, so all entries are scanned and each session is asked for its
    // user: one with keys 7 and 9 loses the sessions of both. No stored key is consulted, so this
    // also works once the keys are deleted.
    for (const QString& id : _apiKeySessions.values()) {
        const IceUtil::Handle<SessionI> session = _sessions.value(id);
        if (!session || session->userId() != userId) {
            continue;
        }
        qCWarning(lcKorrinSession) << "disconnecting session" << maskedId(id);
        _endSession(id);
    }
}

// Announces each session of the user that is still entered, whether opened by password or by API
// key.
void SessionManagerI::_revokeSessionsOf(Ice::Long userId)
{
    QStringList ids;
    {
        // The ids are collected under the lock and emitted after its release, so a slot may call
        // methods that take the lock, even for writing.
        QReadLocker locker(_lock);
        for (auto it = _sessions.constBegin(); it != _sessions.constEnd(); ++it) {
            if (it.value() && it.value()->userId() == userId) {
                ids.append(it.key());
            }
        }
    }
    for (const QString& id : qAsConst(ids)) {
        emit sessionRevoked(id);
    }
}

// Called with _lock held for reading. It only asks the router; the maps stay unchanged until the
// write lock can be taken in _sessionDestroyed().
void SessionManagerI::_endSession(const QString& sessionId)
{
    const IceUtil::Handle<SessionI> session = _sessions.value(sessionId);
    const Glacier2::SessionControlPrx control = session ? session->control() : Glacier2::SessionControlPrx();
    if (!control) {
        if (session) {
            qCWarning(lcKorrinSession) << "cannot end session" << maskedId(sessionId) << ": the router gave no control";
        }
        return;
    }
    try {
        control->destroy();
    } catch (const Ice::Exception& e) {
        // The others still end; this one acts for nobody once its account
        // is disabled or removed.
        qCWarning(lcKorrinSession) << "cannot end session" << maskedId(sessionId) << e.what();
    }
}

// Runs when a session servant is destroyed. Removing an id that is not entered changes nothing,
// but the signal is still emitted.
void SessionManagerI::_sessionDestroyed(Ice::Long userId, const QString& sessionId)
{
    QWriteLocker locker(_lock);
    _sessions.remove(sessionId);
    _userSessions.remove(userId, sessionId);
    // This map is keyed by connection, so the session is sought by value. erase() returns the next
    // position, which is why only the other branch advances.
    for (auto it = _connectionSessions.begin(); it != _connectionSessions.end();) {
        if (it.value() == sessionId) {
            it = _connectionSessions.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _apiKeySessions.begin(); it != _apiKeySessions.end(); ++it) {
        if (it.value() == sessionId) {
            _apiKeySessions.erase(it);
            // Stopping at the first match is enough, since create() enters a session here at most
            // once; it also avoids using the erased iterator.
            break;
        }
    }
    // The write lock is still held, so the rule for slots of sessionCreated() applies here too.
    emit sessionDestroyed(sessionId);
}

// Both parts must hold. A call made inside the process with Ice::emptyCurrent has no connection
// and so counts as the platform's own.
bool SessionManagerI::isClientRequest(const Ice::Current& current)
{
    return current.con && current.ctx.find("_con.remoteAddress") != current.ctx.end();
}

// Gives 0 for an unknown session, the value that userFromCurrent() reads as no user.
Ice::Long SessionManagerI::_sessionUserId(const QString& sessionId)
{
    QReadLocker locker(_lock);
    const IceUtil::Handle<SessionI> session = _sessions.value(sessionId);
    return session ? session->userId() : 0;
}

// A client request is resolved by its connection alone, any other by its "auth" entry. Failures
// give an empty id, which callers treat as no session.
QString SessionManagerI::sessionIdFromCurrent(const Ice::Current& current)
{
    try {
        QReadLocker locker(_lock);
        if (isClientRequest(current)) {
            // Only what the router says of the connection counts: an "auth"
            // entry is the client's own word.
            const QString connection = routerConnection(current.ctx);
            return connection.isEmpty() ? QString() : _connectionSessions.value(connection);
        }
        // The platform's own calls name the session they act for.
        const QString sessionId = contextValue(current.ctx, "auth");
        // The id counts only while the session is entered, so one that has been destroyed no
        // longer names anybody.
        return _sessions.contains(sessionId) ? sessionId : QString();
    } catch (const std::exception&) {
        return QString();
    }
}

// Null can mean no session, no account, a disabled account or a failed lookup. Callers that must
// tell a client without a user from the server's own calls therefore also ask isClientRequest().
// The account is fetched anew for each call, so disabling it takes effect on the next request.
UserPtr SessionManagerI::userFromCurrent(const Ice::Current& current)
{
    try {
        const Ice::Long id = _sessionUserId(sessionIdFromCurrent(current));
        const UserPtr user = id == 0 ? UserPtr() : _userManager->getUser(id, Ice::emptyCurrent);
        // A session outliving its account's disabling acts for nobody.
        return user && user->isEnabled ? user : UserPtr();
    } catch (const std::exception&) {
        return UserPtr();
    }
}

} // namespace Korrin
