/*
 * Runs a Glacier2 router, a session, a master and a user manager on one Ice adapter, so that
 * client code can log in over real loopback connections. The constructor registers the servants,
 * links them by proxy and activates the adapter last; a client then goes from createSession to the
 * session, getMaster, getUserManager and getUser. Ice threads run the servants while the test
 * thread calls LoopbackRouter's setters and getters, so what both sides touch is atomic or guarded
 * by a mutex in its servant. The destructor has to answer held logins before it destroys the
 * communicator.
 */
#include "LoopbackRouter.h"

#include <korrin/qiceobj_master.h>
#include <korrin/sessionManager.h>

#include <Glacier2/Router.h>
#include <Ice/Ice.h>

#include <QTcpServer>

#include <UserManagerStub.h>

#include <atomic>
#include <mutex>

namespace
{

class RouterI : public Glacier2::Router
{
public:
    // Atomic because setMode() writes it from the test thread while createSession_async() reads it
    // on an Ice thread.
    std::atomic<int> mode{LoopbackRouter::Accept};
    std::string reason;
    // This and the next two proxies are set before the adapter is activated and do not change
    // afterwards, so requests read them without the mutex.
    Glacier2::SessionPrx session;
    Glacier2::SessionPrx foreignSession;
    Ice::ObjectPrx serverProxy;
    std::atomic<int> refreshes{0};
    std::atomic<bool> failRefresh{false};
    std::atomic<int> destroyedSessions{0};
    std::mutex mutex;
    // Logins held back in NeverAnswer mode. Ice sends no reply until one of the callback's methods
    // is called, so each entry stands for a client that is still waiting.
    std::vector<Glacier2::AMD_Router_createSessionPtr> pending;
    std::string lastUser;
    std::string lastPassword;

    std::string getCategoryForClient(const Ice::Current&) const override { return "client"; }

    // Records the credentials of every attempt, refused and unanswered ones included, then replies
    // as the current mode says.
    void createSession_async(const Glacier2::AMD_Router_createSessionPtr& cb, const std::string& user,
                             const std::string& password, const Ice::Current&) override
    {
        std::string why;
        {
            // The reason is copied so that the lock can end before the switch: the default branch
            // takes the same mutex again, and std::mutex is not recursive.
            std::lock_guard<std::mutex> lock(mutex);
            lastUser = user;
            lastPassword = password;
            why = reason;
        }
        switch(mode.load())
        {
        case LoopbackRouter::Accept:
            cb->ice_response(session);
            break;
        case LoopbackRouter::Deny:
            cb->ice_exception(Glacier2::PermissionDeniedException(why));
            break;
        case LoopbackRouter::CannotCreate:
            cb->ice_exception(Glacier2::CannotCreateSessionException(why));
            break;
        case LoopbackRouter::ForeignSession:
            cb->ice_response(foreignSession);
            break;
        case LoopbackRouter::UndeclaredFailure:
            // createSession does not declare this exception, so Ice hands it to the client as an
            // UnknownUserException.
            cb->ice_exception(Glacier2::SessionNotExistException());
            break;
        default:
        {
            std::lock_guard<std::mutex> lock(mutex);
            // NeverAnswer keeps the callback. The dispatch thread is free again at once, so held
            // logins do not block other requests.
            pending.push_back(cb);
        }
        }
    }

    void createSessionFromSecureConnection_async(const Glacier2::AMD_Router_createSessionFromSecureConnectionPtr& cb,
                                                 const Ice::Current&) override
    {
        cb->ice_exception(Glacier2::PermissionDeniedException("no"));
    }

    void refreshSession_async(const Glacier2::AMD_Router_refreshSessionPtr& cb, const Ice::Current&) override
    {
        // Counted before the outcome is chosen, so failed refreshes are included in refreshes().
        ++refreshes;
        if(failRefresh)
        {
            cb->ice_exception(Glacier2::SessionNotExistException());
        }
        else
        {
            cb->ice_response();
        }
    }

    // Counts the call and nothing more: the session servant stays on the adapter and goes on
    // answering.
    void destroySession(const Ice::Current&) override { ++destroyedSessions; }
    Ice::Long getSessionTimeout(const Ice::Current&) const override { return 30; }
    Ice::Int getACMTimeout(const Ice::Current&) const override { return 30; }

    Ice::ObjectPrx getClientProxy(IceUtil::Optional<bool>& hasRoutingTable, const Ice::Current&) const override
    {
        hasRoutingTable = false;
        return 0; // the client then uses the router's own endpoints
    }
    Ice::ObjectPrx getServerProxy(const Ice::Current&) const override { return serverProxy; }
    Ice::ObjectProxySeq addProxies(const Ice::ObjectProxySeq&, const Ice::Current&) override
    {
        // The result lists proxies evicted from a routing table; none is kept here, so it is
        // empty.
        return Ice::ObjectProxySeq();
    }

    // Fails every held login with CannotCreateSessionException, then empties the list so that no
    // callback is answered twice.
    void releasePending()
    {
        std::lock_guard<std::mutex> lock(mutex);
        for(const auto& cb : pending)
        {
            cb->ice_exception(Glacier2::CannotCreateSessionException("late"));
        }
        pending.clear();
    }
};

class SessionI : public Korrin::Session
{
public:
    Korrin::MasterPrx master;
    std::mutex mutex;
    QStringList authSeen;

    Korrin::MasterPrx getMaster(const Ice::Current& current) override
    {
        const auto it = current.ctx.find("auth");
        std::lock_guard<std::mutex> lock(mutex);
        authSeen.append(it == current.ctx.end() ? QStringLiteral("<none>") : QString::fromStdString(it->second));
        return master;
    }
    Korrin::SessionInfo getInfo(const Ice::Current&) override
    {
        Korrin::SessionInfo info;
        // A fixed user id; asking the user manager for it gives a user named "user7".
        info.userId = 7;
        return info;
    }
    void destroy(const Ice::Current&) override {}
};

// A Glacier2 session of some other system: not a framework session.
class ForeignSessionI : public Glacier2::Session
{
public:
    void destroy(const Ice::Current&) override {}
};

class MasterI : public _Korrin_Master
{
public:
    Korrin::UserManagerPrx users;

    bool addNode(const Korrin::NodePrx&, const QString&, const Ice::Current&) override { return false; }
    void removeNode(const Korrin::NodePrx&, const QString&, const Ice::Current&) override {}
    Korrin::AuthManagerPrx getAuthManager(const Ice::Current&) override { return 0; }
    Korrin::SessionManagerPrx getSessionManager(const Ice::Current&) override { return 0; }
    Korrin::UserManagerPrx getUserManager(const Ice::Current&) override { return users; }
    Korrin::NodeInfoMap getNodeInfoMap(const Ice::Current&) override { return Korrin::NodeInfoMap(); }
    Korrin::VersionInfo getKorrinVersionInfo(const Ice::Current&) override { return Korrin::VersionInfo(); }
    Korrin::SystemInfo getSystemInfo(const Ice::Current&) override { return Korrin::SystemInfo(); }
    Korrin::ServiceInfo getServiceInfo(const Ice::Current&) override { return Korrin::ServiceInfo(); }
    QString getName(const Ice::Current&) override { return QStringLiteral("master"); }
    Korrin::ACLManagerPrx getACLManager(const Ice::Current&) override { return 0; }
    Korrin::HSetManagerPrx getHSetManager(const Ice::Current&) override { return 0; }
    Ice::Long getCapabilitiesFlags(const Ice::Current&) override { return 0; }
};

class UserManagerI : public UserManagerStub
{
public:
    std::atomic<int> getUserCalls{0};

    // Invents a user for any id instead of looking one up, so id 12 gives "user12" and no id
    // fails.
    Korrin::UserPtr getUser(Ice::Long id, const Ice::Current&) override
    {
        ++getUserCalls;
        Korrin::UserPtr u = new Korrin::User;
        u->id = id;
        u->name = QStringLiteral("user%1").arg(id);
        return u;
    }
};

} // namespace

// Must outlive the communicator, because the adapter refers to the users and master objects
// without owning them. The destructor destroys the communicator in its body, before this member
// goes.
struct LoopbackRouter::Servants
{
    IceUtil::Handle<RouterI> router;
    IceUtil::Handle<SessionI> session;
    // QObject servant bases: Ice never deletes them.
    std::unique_ptr<UserManagerI> users;
    std::unique_ptr<MasterI> master;
};

LoopbackRouter::LoopbackRouter() :
    _servants(new Servants)
{
    Ice::InitializationData data;
    data.properties = Ice::createProperties();
    // Up to four requests can be dispatched at once, which is why the servants need their locks
    // and atomics.
    data.properties->setProperty("Ice.ThreadPool.Server.Size", "4");
    _communicator = Ice::initialize(data);
    Ice::ObjectAdapterPtr adapter =
        _communicator->createObjectAdapterWithEndpoints("Server", "tcp -h 127.0.0.1 -p 0");
    _servants->users.reset(new UserManagerI);
    _servants->master.reset(new MasterI);
    _servants->session = new SessionI;
    _servants->router = new RouterI;
    RouterI& router = *_servants->router;
    // uncheckedCast makes no remote call, which matters while the adapter is not yet active.
    _servants->master->users =
        Korrin::UserManagerPrx::uncheckedCast(adapter->add(_servants->users.get(), Ice::stringToIdentity("users")));
    _servants->session->master =
        Korrin::MasterPrx::uncheckedCast(adapter->add(_servants->master.get(), Ice::stringToIdentity("master")));
    router.session =
        Glacier2::SessionPrx::uncheckedCast(adapter->add(_servants->session, Ice::stringToIdentity("sessions/s-1")));
    router.foreignSession =
        Glacier2::SessionPrx::uncheckedCast(adapter->add(new ForeignSessionI, Ice::stringToIdentity("foreign")));
    // Endpoints of their own: a proxy on the router's server endpoints
    // counts as local to the client's router-bound adapter.
    Ice::ObjectAdapterPtr callbacks =
        _communicator->createObjectAdapterWithEndpoints("Callbacks", "tcp -h 127.0.0.1 -p 0");
    // The identity has no servant and this adapter is not activated: the proxy just supplies
    // endpoints for the client's callback adapter.
    router.serverProxy = callbacks->createProxy(Ice::stringToIdentity("callbacks"));
    const Ice::ObjectPrx prx = adapter->add(_servants->router, Ice::stringToIdentity("Glacier2/router"));
    // Comes after all servants and proxies are in place, so the first request cannot meet a null
    // proxy.
    adapter->activate();
    _proxy = _communicator->proxyToString(prx);
    const Ice::IPEndpointInfoPtr info =
        Ice::IPEndpointInfoPtr::dynamicCast(adapter->getEndpoints().front()->getInfo());
    // Port 0 let the system choose, so the real port is read back from the adapter's one endpoint.
    _port = info->port;
}

LoopbackRouter::~LoopbackRouter()
{
    // Comes first because destroying the communicator waits for dispatches that have no reply yet;
    // a held login would block it.
    _servants->router->releasePending();
    _communicator->destroy();
}

std::string LoopbackRouter::proxy() const
{
    return _proxy;
}

int LoopbackRouter::port() const
{
    return _port;
}

// Affects later logins only: those already held stay unanswered until the destructor. Leaving out
// the reason clears an earlier one.
void LoopbackRouter::setMode(Mode mode, const std::string& reason)
{
    std::lock_guard<std::mutex> lock(_servants->router->mutex);
    _servants->router->mode = mode;
    _servants->router->reason = reason;
}

void LoopbackRouter::failRefreshes()
{
    _servants->router->failRefresh = true;
}

int LoopbackRouter::refreshes() const
{
    return _servants->router->refreshes.load();
}

int LoopbackRouter::destroyedSessions() const
{
    return _servants->router->destroyedSessions.load();
}

int LoopbackRouter::getUserCalls() const
{
    return _servants->users->getUserCalls.load();
}

// Returns a copy made under the lock, since getMaster() may be appending on an Ice thread.
QStringList LoopbackRouter::authSeen() const
{
    std::lock_guard<std::mutex> lock(_servants->session->mutex);
    return _servants->session->authSeen;
}

std::string LoopbackRouter::lastUser() const
{
    std::lock_guard<std::mutex> lock(_servants->router->mutex);
    return _servants->router->lastUser;
}

std::string LoopbackRouter::lastPassword() const
{
    std::lock_guard<std::mutex> lock(_servants->router->mutex);
    return _servants->router->lastPassword;
}

// Listening without a port number makes the system pick a free one; the local server closes it
// again on return.
int LoopbackRouter::closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}
