/*
 * Builds the client's session with the platform and keeps its proxies and managers.
 * Session::create() has a SessionLoader start the session and waits in a nested event loop.
 * initialize() asks the master for its services; each answer is wrapped in a Qt proxy and usually
 * handed to a manager that loads itself. A shared count of pending answers, raised for follow-up
 * loads, decides when loaded() is emitted. On disconnection the managers go first, then the
 * proxies, then the helper, whose absence makes the session inactive and lets late answers be
 * dropped.
 */
#include <libvsrclient/Session.h>

#include <libvsrclient/ACLManager.h>
#include <libvsrclient/CatalogImporter.h>
#include <libvsrclient/EntityEntryCatalog.h>
#include <libvsrclient/EntryMaker.h>
#include <libvsrclient/EntryPropertiesManager.h>
#include <libvsrclient/HSetManager.h>
#include <libvsrclient/IsoManager.h>
#include <libvsrclient/JobManager.h>
#include <libvsrclient/MacAddressManager.h>
#include <libvsrclient/PlatformMonitor.h>
#include <libvsrclient/PrivateSessionAccessor.h>
#include <libvsrclient/ResourceManager.h>
#include <libvsrclient/TopologyEntryCatalog.h>
#include <libvsrclient/TopologyManager.h>
#include <libvsrclient/TracerManager.h>
#include <libvsrclient/UserManager.h>

#include <common/PlatformHelpers.h>
#include <common/proxies_catalogimporter.h>
#include <common/proxies_customresourcemanager.h>
#include <common/proxies_entitycatalog.h>
#include <common/proxies_entrymaker.h>
#include <common/proxies_entrypropertiesmanager.h>
#include <common/proxies_isomanager.h>
#include <common/proxies_jobmanager.h>
#include <common/proxies_macaddressmanager.h>
#include <common/proxies_master.h>
#include <common/proxies_topologycatalog.h>
#include <common/proxies_topologymanager.h>
#include <common/proxies_tracer.h>
#include <korrin/SessionHelper.h>
#include <korrin/proxies_accessrights.h>
#include <korrin/proxies_hsetmanager.h>
#include <korrin/proxies_sessionManager.h>
#include <korrin/proxies_usermanager.h>

#include <QtIce/QIceObjectProxy.h>

#include <QDebug>
#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace VsrClient
{

// The state shared by the session's slots. Proxies and managers stay null until their answer has
// come, and they remain null for a service that failed or answered no proxy, so users must test
// them.
class SessionPrivate
{
public:
    virtual ~SessionPrivate() = default;

    // Doubles as the mark of a living session: isActive() tests this pointer, so it must be set
    // before any request is sent and let go last.
    QSharedPointer<Korrin::SessionHelper> sessionHelper;
    QSharedPointer<Korrin::ProxySessionManager> sessionManagerProxy;
    Korrin::SessionInfo sessionInfo;
    QSharedPointer<Korrin::ProxyUserManager> userManagerProxy;
    // Kept as a plain Ice proxy, unlike its neighbours, because null is an accepted answer here
    // and the user manager is given it as it came.
    Korrin::AuthManagerPrx authManagerProxy;
    // The framework master keeps the authentication manager from clients and
    // answers a null proxy: the answer itself is what the user manager waits
    // for.
    bool authManagerAnswered = false;
    QSharedPointer<Korrin::ProxyHSetManager> hSetManagerProxy;
    QSharedPointer<Korrin::ProxyACLManager> aclManagerProxy;
    QSharedPointer<Vsr::ProxyMaster> masterProxy;
    QSharedPointer<Vsr::ProxyCatalogImporter> catalogImporterProxy;
    QSharedPointer<Vsr::ProxyEntityCatalog> entityCatalogProxy;
    QSharedPointer<Vsr::ProxyEntryPropertiesManager> entryPropertiesManagerProxy;
    QSharedPointer<Vsr::ProxyJobManager> jobManagerProxy;
    QSharedPointer<Vsr::ProxyMacAddressManager> macAddressManagerProxy;
    QSharedPointer<Vsr::ProxyTopologyCatalog> topologyCatalogProxy;
    QSharedPointer<Vsr::ProxyTopologyManager> topologyManagerProxy;
    QSharedPointer<Vsr::ProxyCustomResourceManager> resourceManagerProxy;
    QSharedPointer<Vsr::ProxyIsoManager> isoManagerProxy;
    QSharedPointer<Vsr::ProxyEntryMaker> entryMakerProxy;

    // The managers are deleted explicitly by clear() rather than left to the session's
    // destruction, since they must go before the proxies they were loaded with.
    CatalogImporter* catalogImporter = nullptr;
    EntityEntryCatalog* entityEntryCatalog = nullptr;
    EntryPropertiesManager* entryPropertiesManager = nullptr;
    JobManager* jobManager = nullptr;
    MacAddressManager* macAddressManager = nullptr;
    PlatformMonitor* platformMonitor = nullptr;
    TopologyEntryCatalog* topologyEntryCatalog = nullptr;
    TopologyManager* topologyManager = nullptr;
    TracerManager* tracerManager = nullptr;
    UserManager* userManager = nullptr;
    HSetManager* hSetManager = nullptr;
    ACLManager* aclManager = nullptr;
    ResourceManager* resourceManager = nullptr;
    IsoManager* isoManager = nullptr;
    EntryMaker* entryMaker = nullptr;

    // Filled by the getFileStorages answers of the two catalogs. clear() leaves these maps and
    // sessionInfo alone, so they can still be read after a disconnection.
    QMap<QString, QString> entityFileStorages;
    QMap<QString, QString> topologyFileStorages;
    // Answers still awaited before loaded() may be emitted. It starts at 18, goes up by one for
    // each extra load and down by one in answerReceived().
    int pendingAnswers = 0;

    void clear();

    // Takes the pointer by reference so that the member itself becomes null. Deleting null does
    // nothing, so clear() may run again, as it does when a disconnected session is destroyed.
    template <class Manager>
    static void deleteManager(Manager*& manager)
    {
        Manager* doomed = manager;
        manager = nullptr;
        delete doomed;
    }
};

namespace
{

// Set by create() once loading has completed, not while it runs, and reset by the destructor of
// the session it points to.
Session* s_session = nullptr;
// Exists from the first call of SessionLoader::instance() until create() deletes it after the
// wait; its destructor resets the pointer.
SessionLoader* s_loader = nullptr;

// Wraps a non-null Ice proxy for use with Qt slots. The shared pointer carries its own deleter, so
// the last reference ends the object through deleteQIceObjectProxy and not through a plain delete.
template <class Proxy, class IcePrx>
QSharedPointer<Proxy> makeQtProxy(const IcePrx& proxy, const Ice::ObjectAdapterPtr& adapter)
{
    return QSharedPointer<Proxy>(new Proxy(proxy, adapter), deleteQIceObjectProxy);
}

// The remote address of the connection a proxy uses, as text; empty when
// there is no IP connection.
QString remoteAddressOf(const Ice::ObjectPrx& proxy)
{
    if (!proxy)
        return QString();
    try {
        // The cached connection costs nothing to read. ice_getConnection() is the fallback, and it
        // may have to establish a connection and block the calling thread meanwhile.
        Ice::ConnectionPtr connection = proxy->ice_getCachedConnection();
        if (!connection)
            connection = proxy->ice_getConnection();
        if (!connection)
            return QString();
        // Transports are layered: for a secure WebSocket the outer information describes
        // WebSocket, the next one SSL, and only the innermost is the IP information with the
        // address. The walk ends at the first IP layer, or with null when there is none.
        for (Ice::ConnectionInfoPtr info = connection->getInfo(); info; info = info->underlying) {
            Ice::IPConnectionInfoPtr ipInfo = Ice::IPConnectionInfoPtr::dynamicCast(info);
            if (ipInfo)
                return QString::fromStdString(ipInfo->remoteAddress);
        }
    } catch (const Ice::Exception& ex) {
        // A connection that cannot be read costs only the address: the caller gets an empty text
        // and loading goes on.
        qWarning() << "Cannot read the connection of" << QString::fromStdString(proxy->ice_toString()) << ":"
                   << QString::fromStdString(ex.ice_id());
    }
    return QString();
}

// Hands the answer of the session-information request, which arrives on an
// Ice thread, to the GUI thread. The relay lives in the GUI thread and is
// deleted there once the answer has been delivered; the session is reached
// through a guarded pointer read only in the GUI thread.
class SessionInfoRelay : public QObject
{
public:
    explicit SessionInfoRelay(Session* session)
        : session(session)
    {
    }

    QPointer<Session> session;
    // Both handlers must be set before the request is sent, because they are called without a test
    // and an empty std::function throws.
    std::function<void(Session*, const Korrin::SessionInfo&)> onInfo;
    std::function<void(Session*, QSharedPointer<Ice::Exception>)> onFailure;
};

// Receives the answer from Ice, which holds it by reference count. One request ends in either
// response() or exception(), so the relay is scheduled for deletion once. After posting, the relay
// belongs to its own thread and must not be touched here.
class SessionInfoCallback : public IceUtil::Shared
{
public:
    explicit SessionInfoCallback(SessionInfoRelay* relay)
        : _relay(relay)
    {
    }

    void response(const Korrin::SessionInfo& info)
    {
        // The lambda captures a copy of the relay pointer instead of this, because Ice may release
        // the callback object before the queued call runs. The information is captured by value,
        // as the reference ends with this call.
        SessionInfoRelay* relay = _relay;
        QMetaObject::invokeMethod(
            relay,
            [relay, info] {
                if (relay->session)
                    relay->onInfo(relay->session, info);
                relay->deleteLater();
            },
            Qt::QueuedConnection);
    }

    void exception(const Ice::Exception& ex)
    {
        SessionInfoRelay* relay = _relay;
        // The exception is only lent for the duration of this call, so a clone travels to the
        // other thread. Cloning keeps the concrete type, which the failure slot needs to log the
        // right name.
        QSharedPointer<Ice::Exception> copy(ex.ice_clone());
        QMetaObject::invokeMethod(
            relay,
            [relay, copy] {
                if (relay->session)
                    relay->onFailure(relay->session, copy);
                relay->deleteLater();
            },
            Qt::QueuedConnection);
    }

private:
    SessionInfoRelay* _relay;
};
typedef IceUtil::Handle<SessionInfoCallback> SessionInfoCallbackPtr;

} // namespace

void SessionPrivate::clear()
{
    // Managers first, in a fixed order. Each pointer is cleared before its
    // manager goes, so that nothing reached through the session during a
    // deletion finds a manager being destroyed.
    deleteManager(catalogImporter);
    deleteManager(entityEntryCatalog);
    deleteManager(entryPropertiesManager);
    deleteManager(jobManager);
    deleteManager(macAddressManager);
    deleteManager(platformMonitor);
    deleteManager(topologyEntryCatalog);
    deleteManager(topologyManager);
    deleteManager(tracerManager);
    deleteManager(userManager);
    deleteManager(hSetManager);
    deleteManager(aclManager);
    deleteManager(resourceManager);
    deleteManager(isoManager);
    deleteManager(entryMaker);

    // Then the proxies, and the helper last.
    resourceManagerProxy.clear();
    sessionManagerProxy.clear();
    userManagerProxy.clear();
    authManagerProxy = nullptr;
    // Reset together with the proxy: as null is a valid answer, the proxy alone could not show
    // that nothing has been answered.
    authManagerAnswered = false;
    hSetManagerProxy.clear();
    aclManagerProxy.clear();
    masterProxy.clear();
    catalogImporterProxy.clear();
    entityCatalogProxy.clear();
    entryPropertiesManagerProxy.clear();
    jobManagerProxy.clear();
    macAddressManagerProxy.clear();
    topologyCatalogProxy.clear();
    topologyManagerProxy.clear();
    isoManagerProxy.clear();
    entryMakerProxy.clear();
    // From here on isActive() is false and the slots that test it ignore answers still on their
    // way. While the managers were being deleted above, the session still counted as active.
    sessionHelper.clear();
}

// ---------------------------------------------------------------- Session

Session::Session(QObject* parent)
    : QObject(parent)
    , d(new SessionPrivate)
{
    // No member keeps the accessor. ServiceDetails gets its object adapter through
    // PrivateSessionAccessor::instance(), so the accessor has to exist before anything built on
    // the session asks for it.
    new PrivateSessionAccessor(this, this);
}

Session::~Session()
{
    // Covers a session destroyed without a disconnection; after one, this finds everything cleared
    // already. d is set to null afterwards because isActive() and sessionHelper() test it.
    d->clear();
    delete d;
    d = nullptr;
    // create() may have put a newer session in place while this one awaited its deletion, so the
    // global is reset only if it still points here.
    if (s_session == this)
        s_session = nullptr;
}

// Returns the active session or blocks in a local event loop until a new one has loaded; null
// means that it was disconnected meanwhile. An exception thrown while starting the session passes
// through to the caller. A call made while another is loading starts nothing, leaves its own
// helper unused and waits for the same loader.
Session* Session::create(QSharedPointer<Korrin::SessionHelper> helper, QObject* parent)
{
    // A cleared session awaiting its deletion is no session to hand out: the
    // new login gets its own.
    if (s_session && s_session->isActive())
        return s_session;

    installTranslator(QStringLiteral("libvsrclient_"));
    // A call nested in the wait of another may find the loader deleted by
    // that other call once it returns.
    QPointer<SessionLoader> loader = SessionLoader::instance();
    QEventLoop loop;
    if (!loader->isCompleted()) {
        QObject::connect(loader, &SessionLoader::completed, &loop, &QEventLoop::quit);
        if (!loader->isLoading()) {
            // The session keeps its own reference to the helper, so the one held by this call is
            // dropped and does not prolong the helper's life during the wait.
            loader->load(helper, parent);
            helper.clear();
        }
        // A session disconnected while it loads never completes: the wait
        // ends with it.
        if (loader->session())
            QObject::connect(loader->session(), &Session::disconnected, &loop, &QEventLoop::quit);
        // User input is processed too while waiting. This keeps the interface alive, but it also
        // means that another create() can be entered from inside this loop, which the guarded
        // loader pointer allows for.
        loop.exec(QEventLoop::AllEvents);
    }
    // With nested calls the inner one returns first, stores the session and deletes the loader;
    // the outer one then finds an active session and skips this block. If loading ended in a
    // disconnection, no session is taken, but the loader still goes, so that the next create()
    // starts afresh.
    if ((!s_session || !s_session->isActive()) && loader) {
        if (loader->isCompleted())
            s_session = loader->session();
        // The loader does not own the session, whose parent is the one passed to create(), so the
        // session outlives it.
        delete loader;
    }
    return s_session && s_session->isActive() ? s_session : nullptr;
}

// Differs from create() in two ways: it gives null while the first session is still loading, and
// it does not test isActive(), so a cleared session can be returned until its deletion.
Session* Session::instance()
{
    return s_session;
}

// Sends the first round of requests; the rest of the loading is driven by the answers. It may
// throw when the helper has no open session, in which case SessionLoader::load() deletes the
// half-built session.
void Session::initialize(QSharedPointer<Korrin::SessionHelper> helper)
{
    d->sessionHelper = helper;
    connect(helper.data(), &Korrin::SessionHelper::disconnected, this, &Session::_disconnectedSlot);

    const Ice::ObjectAdapterPtr adapter = helper->objectAdapter();
    // The unchecked cast makes no remote call, so a wrong or unreachable master shows only when
    // the first request fails.
    d->masterProxy = makeQtProxy<Vsr::ProxyMaster>(Vsr::MasterPrx::uncheckedCast(helper->master()), adapter);

    // These two exist from the start. The platform monitor needs just the master proxy and is
    // loaded below, while the tracer manager waits for the tracer's proxy.
    d->platformMonitor = new PlatformMonitor(this);
    d->tracerManager = new TracerManager(this);

    // 18 answers: the session information, sixteen service proxies and the
    // platform monitor.
    d->pendingAnswers = 18;

    auto* relay = new SessionInfoRelay(this);
    relay->onInfo = [](Session* session, const Korrin::SessionInfo& info) { session->_loadSessionInfoSlot(info); };
    relay->onFailure = [](Session* session, QSharedPointer<Ice::Exception> ex) {
        session->_remoteMethodFailedSlot(ex);
    };
    // The handle keeps the callback alive until Ice holds its own reference. This request is made
    // on the plain Ice proxy, not on a Qt one, so the relay has to bring its answer back to the
    // session's thread.
    SessionInfoCallbackPtr callback = new SessionInfoCallback(relay);
    helper->session()->begin_getInfo(Korrin::newCallback_Session_getInfo(
        callback, &SessionInfoCallback::response, &SessionInfoCallback::exception));

    // Each request ends in its own slot or in _remoteMethodFailedSlot(), and both lead to one
    // counted answer, so a missing service does not stop the others. The answers may come in any
    // order. A request added here needs the initial count raised by one, or loaded() would come
    // too early.
    Vsr::ProxyMaster* master = d->masterProxy.data();
    master->begin_getUserManager(this, &Session::_loadUserManagerPrxSlot, this, &Session::_remoteMethodFailedSlot);
    master->begin_getAuthManager(this, &Session::_loadAuthManagerPrxSlot, this, &Session::_remoteMethodFailedSlot);
    master->begin_getSessionManager(this, &Session::_loadSessionManagerPrxSlot, this,
                                    &Session::_remoteMethodFailedSlot);
    master->begin_getHSetManager(this, &Session::_loadHSetManagerPrxSlot, this, &Session::_remoteMethodFailedSlot);
    master->begin_getACLManager(this, &Session::_loadACLManagerPrxSlot, this, &Session::_remoteMethodFailedSlot);
    master->begin_getCatalogImporter(this, &Session::_loadCatalogImporterPrxSlot, this,
                                     &Session::_remoteMethodFailedSlot);
    master->begin_getEntryPropertiesManager(this, &Session::_loadEntryPropertiesManagerPrxSlot, this,
                                            &Session::_remoteMethodFailedSlot);
    master->begin_getJobManager(this, &Session::_loadJobManagerPrxSlot, this, &Session::_remoteMethodFailedSlot);
    master->begin_getMacAddressManager(this, &Session::_loadMacAddressManagerPrxSlot, this,
                                       &Session::_remoteMethodFailedSlot);
    master->begin_getEntityCatalog(this, &Session::_loadEntityCatalogPrxSlot, this,
                                   &Session::_remoteMethodFailedSlot);
    master->begin_getTopologyCatalog(this, &Session::_loadTopologyCatalogPrxSlot, this,
                                     &Session::_remoteMethodFailedSlot);
    master->begin_getTopologyManager(this, &Session::_loadTopologyManagerPrxSlot, this,
                                     &Session::_remoteMethodFailedSlot);
    master->begin_getTracer(this, &Session::_loadMasterTracerPrxSlot, this, &Session::_remoteMethodFailedSlot);
    master->begin_getCustomResourceManager(this, &Session::_loadResourceManagerPrxSlot, this,
                                           &Session::_remoteMethodFailedSlot);
    master->begin_getIsoManager(this, &Session::_loadIsoManagerPrxSlot, this, &Session::_remoteMethodFailedSlot);
    master->begin_getEntryMaker(this, &Session::_loadEntryMakerPrxSlot, this, &Session::_remoteMethodFailedSlot);

    // Connected before load(), so that a loaded() emitted from within the call is not missed. The
    // slots below keep the same order.
    connect(d->platformMonitor, &PlatformMonitor::loaded, this, &Session::_loadPlatforMonitorSlot);
    d->platformMonitor->load(d->masterProxy);
}

// Managers may be null: before their proxy was answered, when the service is missing, and again
// after clear(). Only the platform monitor and the tracer manager are there as soon as
// initialize() has run.
CatalogImporter* Session::catalogImporter() const { return d->catalogImporter; }
EntityEntryCatalog* Session::entityEntryCatalog() const { return d->entityEntryCatalog; }
EntryPropertiesManager* Session::entryPropertiesManager() const { return d->entryPropertiesManager; }
JobManager* Session::jobManager() const { return d->jobManager; }
MacAddressManager* Session::macAddressManager() const { return d->macAddressManager; }
PlatformMonitor* Session::platformMonitor() const { return d->platformMonitor; }
TopologyEntryCatalog* Session::topologyEntryCatalog() const { return d->topologyEntryCatalog; }
TopologyManager* Session::topologyManager() const { return d->topologyManager; }
TracerManager* Session::tracerManager() const { return d->tracerManager; }
UserManager* Session::userManager() const { return d->userManager; }
HSetManager* Session::hSetManager() const { return d->hSetManager; }
ACLManager* Session::aclManager() const { return d->aclManager; }
ResourceManager* Session::resourceManager() const { return d->resourceManager; }
IsoManager* Session::isoManager() const { return d->isoManager; }
EntryMaker* Session::entryMaker() const { return d->entryMaker; }

Korrin::SessionInfo Session::sessionInfo() const
{
    return d->sessionInfo;
}

QSharedPointer<Vsr::ProxyMaster> Session::masterProxy() const
{
    return d->masterProxy;
}

// Null once the session is cleared, because the user is read from the helper each time and not
// cached.
Korrin::UserPtr Session::currentUser() const
{
    return d->sessionHelper ? d->sessionHelper->currentUser() : Korrin::UserPtr();
}

QMap<QString, QString> Session::entityFileStorages() const
{
    return d->entityFileStorages;
}

QMap<QString, QString> Session::topologyFileStorages() const
{
    return d->topologyFileStorages;
}

void Session::clear()
{
    d->clear();
}

QSharedPointer<Korrin::SessionHelper> Session::sessionHelper() const
{
    return d ? d->sessionHelper : QSharedPointer<Korrin::SessionHelper>();
}

bool Session::isActive() const
{
    return d && d->sessionHelper;
}

// Counts one finished request or load. Going from 1 to 0 emits loaded(); at 0 the count stays put,
// so a manager that emits its loaded() again later cannot cause a second signal. Follow-up work
// must raise the count before the answer that started it is counted.
void Session::answerReceived()
{
    const int before = d->pendingAnswers;
    if (before > 0)
        d->pendingAnswers = before - 1;
    if (before == 1)
        Q_EMIT loaded();
}

void Session::nullProxyAnswered(const char* operation)
{
    // No Qt proxy can be made of a null proxy: the service is missing for
    // this session, as after a failed request.
    qWarning() << tr("The platform master answered no proxy to %1").arg(QLatin1String(operation));
    answerReceived();
}

// Called from the slots of the three proxies it needs, whichever comes last doing the work. If the
// user or session manager proxy is missing, or the authentication request failed, the user manager
// is never made, yet loading completes because those answers were counted on their own.
void Session::createUserManagerIfReady()
{
    if (d->userManager || !d->userManagerProxy || !d->authManagerAnswered || !d->sessionManagerProxy)
        return;
    d->userManager = new UserManager(this);
    connect(d->userManager, &UserManager::loaded, this, &Session::_loadUserManagerSlot);
    // Raised while the calling slot's own answer is still uncounted. With one answer left, the
    // count goes from 1 to 2 and then back to 1, so loaded() waits for the user manager.
    ++d->pendingAnswers;
    d->userManager->load(d->userManagerProxy, d->authManagerProxy, d->sessionManagerProxy);
}

// Needs two proxies and the job manager object, which has to exist but need not have finished
// loading. It is tried from the entity catalog and topology manager slots and again when the job
// manager has loaded; the first test keeps repeated calls from making a second catalog.
void Session::createEntityEntryCatalogIfReady()
{
    if (d->entityEntryCatalog || !d->entityCatalogProxy || !d->topologyManagerProxy || !d->jobManager)
        return;
    d->entityEntryCatalog = new EntityEntryCatalog(this);
    connect(d->entityEntryCatalog, &EntityEntryCatalog::loaded, this, &Session::_loadEntityEntryCatalogSlot);
    ++d->pendingAnswers;
    d->entityEntryCatalog->load(d->entityCatalogProxy, d->topologyManagerProxy);
}

// ---------------------------------------------------------------- answers

void Session::_remoteMethodFailedSlot(QSharedPointer<Ice::Exception> exception)
{
    // An answer arriving after a disconnection finds no helper and must not touch the count or the
    // cleared state.
    if (!isActive())
        return;
    QString name;
    if (exception) {
        name = QString::fromStdString(exception->ice_id());
        // Ice type names start with a scope mark: "::Ice::ConnectionLostException" is logged as
        // "Ice::ConnectionLostException".
        if (name.startsWith(QLatin1String("::")))
            name = name.mid(2);
    }
    qCritical() << tr("Caught Ice exception: %1").arg(name);
    answerReceived();
}

void Session::_loadSessionInfoSlot(const Korrin::SessionInfo& info)
{
    if (!isActive())
        return;
    d->sessionInfo = info;
    // Replaces the address in the server's answer with the one this client's connection to the
    // master really uses; it becomes empty when that cannot be read.
    d->sessionInfo.serverAddress = remoteAddressOf(d->sessionHelper->master());
    answerReceived();
}

void Session::_loadHSetManagerPrxSlot(const Korrin::HSetManagerPrx& proxy)
{
    if (!isActive())
        return;
    if (!proxy) {
        nullProxyAnswered("getHSetManager");
        return;
    }
    // No answer is counted here. The request's place in the count is kept until the manager emits
    // loaded(), so the session is not ready before the manager is. The slots that make a manager
    // and return without counting follow this pattern.
    d->hSetManagerProxy = makeQtProxy<Korrin::ProxyHSetManager>(proxy, d->sessionHelper->objectAdapter());
    d->hSetManager = new HSetManager(this);
    connect(d->hSetManager, &HSetManager::loaded, this, &Session::_loadHSetManagerSlot);
    d->hSetManager->load(d->hSetManagerProxy);
}

void Session::_loadACLManagerPrxSlot(const Korrin::ACLManagerPrx& proxy)
{
    if (!isActive())
        return;
    if (!proxy) {
        nullProxyAnswered("getACLManager");
        return;
    }
    d->aclManagerProxy = makeQtProxy<Korrin::ProxyACLManager>(proxy, d->sessionHelper->objectAdapter());
    d->aclManager = new ACLManager(this);
    connect(d->aclManager, &ACLManager::loaded, this, &Session::_loadACLManagerSlot);
    d->aclManager->load(d->aclManagerProxy);
}

void Session::_loadUserManagerPrxSlot(const Korrin::UserManagerPrx& proxy)
{
    if (!isActive())
        return;
    if (!proxy) {
        nullProxyAnswered("getUserManager");
        return;
    }
    d->userManagerProxy = makeQtProxy<Korrin::ProxyUserManager>(proxy, d->sessionHelper->objectAdapter());
    // Comes before answerReceived(), because it may raise the count for the user manager.
    createUserManagerIfReady();
    answerReceived();
}

void Session::_loadAuthManagerPrxSlot(const Korrin::AuthManagerPrx& proxy)
{
    if (!isActive())
        return;
    // A null proxy is stored without a warning: what matters to createUserManagerIfReady() is the
    // flag set next.
    d->authManagerProxy = proxy;
    d->authManagerAnswered = true;
    createUserManagerIfReady();
    answerReceived();
}

void Session::_loadSessionManagerPrxSlot(const Korrin::SessionManagerPrx& proxy)
{
    if (!isActive())
        return;
    if (!proxy) {
        nullProxyAnswered("getSessionManager");
        return;
    }
    d->sessionManagerProxy = makeQtProxy<Korrin::ProxySessionManager>(proxy, d->sessionHelper->objectAdapter());
    createUserManagerIfReady();
    answerReceived();
}

void Session::_loadCatalogImporterPrxSlot(const Vsr::CatalogImporterPrx& proxy)
{
    if (!isActive())
        return;
    if (!proxy) {
        nullProxyAnswered("getCatalogImporter");
        return;
    }
    d->catalogImporterProxy = makeQtProxy<Vsr::ProxyCatalogImporter>(proxy, d->sessionHelper->objectAdapter());
    d->catalogImporter = new CatalogImporter(this);
    connect(d->catalogImporter, &CatalogImporter::loaded, this, &Session::_loadCatalogImporterSlot);
    d->catalogImporter->load(d->catalogImporterProxy);
}

void Session::_loadEntityCatalogPrxSlot(const Vsr::EntityCatalogPrx& proxy)
{
    if (!isActive())
        return;
    if (!proxy) {
        nullProxyAnswered("getEntityCatalog");
        return;
    }
    d->entityCatalogProxy = makeQtProxy<Vsr::ProxyEntityCatalog>(proxy, d->sessionHelper->objectAdapter());
    // The file storages request takes over this answer's place in the count, which is why nothing
    // is counted here; the entry catalog gets a place of its own when it is created.
    d->entityCatalogProxy->begin_getFileStorages(this, &Session::_loadEntityCatalogGetFileStoragesSlot, this,
                                                 &Session::_remoteMethodFailedSlot);
    createEntityEntryCatalogIfReady();
}

void Session::_loadEntryPropertiesManagerPrxSlot(const Vsr::EntryPropertiesManagerPrx& proxy)
{
    if (!isActive())
        return;
    if (!proxy) {
        nullProxyAnswered("getEntryPropertiesManager");
        return;
    }
    d->entryPropertiesManagerProxy =
        makeQtProxy<Vsr::ProxyEntryPropertiesManager>(proxy, d->sessionHelper->objectAdapter());
    d->entryPropertiesManager = new EntryPropertiesManager(this);
    connect(d->entryPropertiesManager, &EntryPropertiesManager::loaded, this,
            &Session::_loadEntryPropertiesManagerSlot);
    d->entryPropertiesManager->load(d->entryPropertiesManagerProxy);
}

void Session::_loadJobManagerPrxSlot(const Vsr::JobManagerPrx& proxy)
{
    if (!isActive())
        return;
    if (!proxy) {
        nullProxyAnswered("getJobManager");
        return;
    }
    d->jobManagerProxy = makeQtProxy<Vsr::ProxyJobManager>(proxy, d->sessionHelper->objectAdapter());
    // The pointer is set before load(), so an entity catalog or topology manager answer that
    // arrives while the jobs are loading can already create the entity entry catalog.
    d->jobManager = new JobManager(this);
    connect(d->jobManager, &JobManager::loaded, this, &Session::_loadJobManagerSlot);
    d->jobManager->load(d->jobManagerProxy);
}

void Session::_loadMacAddressManagerPrxSlot(const Vsr::MacAddressManagerPrx& proxy)
{
    if (!isActive())
        return;
    if (!proxy) {
        nullProxyAnswered("getMacAddressManager");
        return;
    }
    d->macAddressManagerProxy = makeQtProxy<Vsr::ProxyMacAddressManager>(proxy, d->sessionHelper->objectAdapter());
    d->macAddressManager = new MacAddressManager(this);
    connect(d->macAddressManager, &MacAddressManager::loaded, this, &Session::_loadMacAddressManagerSlot);
    d->macAddressManager->load(d->macAddressManagerProxy);
}

void Session::_loadTopologyCatalogPrxSlot(const Vsr::TopologyCatalogPrx& proxy)
{
    if (!isActive())
        return;
    if (!proxy) {
        nullProxyAnswered("getTopologyCatalog");
        return;
    }
    d->topologyCatalogProxy = makeQtProxy<Vsr::ProxyTopologyCatalog>(proxy, d->sessionHelper->objectAdapter());
    d->topologyCatalogProxy->begin_getFileStorages(this, &Session::_loadTopologyCatalogGetFileStoragesSlot, this,
                                                   &Session::_remoteMethodFailedSlot);
    d->topologyEntryCatalog = new TopologyEntryCatalog(this);
    connect(d->topologyEntryCatalog, &TopologyEntryCatalog::loaded, this, &Session::_loadTopologyEntryCatalogSlot);
    // One answer turns into two loads: the file storages use the place of the original request and
    // the catalog needs this extra one. From 5 the count goes to 6, and to 4 when both are done.
    ++d->pendingAnswers;
    d->topologyEntryCatalog->load(d->topologyCatalogProxy);
}

void Session::_loadTopologyManagerPrxSlot(const Vsr::TopologyManagerPrx& proxy)
{
    if (!isActive())
        return;
    if (!proxy) {
        nullProxyAnswered("getTopologyManager");
        return;
    }
    // Only the proxy is stored here. The topology manager itself is made in
    // _loadEntityEntryCatalogSlot(), after the entity entry catalog, which needs this proxy too,
    // has loaded.
    d->topologyManagerProxy = makeQtProxy<Vsr::ProxyTopologyManager>(proxy, d->sessionHelper->objectAdapter());
    createEntityEntryCatalogIfReady();
    answerReceived();
}

void Session::_loadMasterTracerPrxSlot(const Vsr::TracerPrx& proxy)
{
    if (!isActive())
        return;
    if (!proxy) {
        nullProxyAnswered("getTracer");
        return;
    }
    // Loading the tracer is not waited for: the answer is counted at once, and the session keeps
    // no reference of its own to this proxy.
    if (d->tracerManager)
        d->tracerManager->load(makeQtProxy<Vsr::ProxyTracer>(proxy, d->sessionHelper->objectAdapter()));
    answerReceived();
}

void Session::_loadResourceManagerPrxSlot(const Vsr::CustomResourceManagerPrx& proxy)
{
    if (!isActive())
        return;
    if (!proxy) {
        nullProxyAnswered("getCustomResourceManager");
        return;
    }
    d->resourceManagerProxy = makeQtProxy<Vsr::ProxyCustomResourceManager>(proxy, d->sessionHelper->objectAdapter());
    d->resourceManager = new ResourceManager(this);
    connect(d->resourceManager, &ResourceManager::loaded, this, &Session::_loadResourceManagerSlot);
    d->resourceManager->load(d->resourceManagerProxy);
}

void Session::_loadIsoManagerPrxSlot(const Vsr::IsoManagerPrx& proxy)
{
    if (!isActive())
        return;
    if (!proxy) {
        nullProxyAnswered("getIsoManager");
        return;
    }
    d->isoManagerProxy = makeQtProxy<Vsr::ProxyIsoManager>(proxy, d->sessionHelper->objectAdapter());
    d->isoManager = new IsoManager(this);
    connect(d->isoManager, &IsoManager::loaded, this, &Session::_loadIsoManagerSlot);
    d->isoManager->load(d->isoManagerProxy);
}

void Session::_loadEntryMakerPrxSlot(const Vsr::EntryMakerPrx& proxy)
{
    if (!isActive())
        return;
    if (!proxy) {
        nullProxyAnswered("getEntryMaker");
        return;
    }
    d->entryMakerProxy = makeQtProxy<Vsr::ProxyEntryMaker>(proxy, d->sessionHelper->objectAdapter());
    // The entry maker takes its proxy in the constructor and has no load step to wait for, so the
    // answer is counted right away.
    d->entryMaker = new EntryMaker(this, d->entryMakerProxy);
    answerReceived();
}

void Session::_loadEntityCatalogGetFileStoragesSlot(const Korrin::StringStringMap& storages)
{
    if (!isActive())
        return;
    // Entries are merged into the map: a key that is already there gets the new value, and others
    // stay.
    for (auto it = storages.cbegin(); it != storages.cend(); ++it)
        d->entityFileStorages.insert(it.key(), it.value());
    answerReceived();
}

void Session::_loadTopologyCatalogGetFileStoragesSlot(const Korrin::StringStringMap& storages)
{
    if (!isActive())
        return;
    for (auto it = storages.cbegin(); it != storages.cend(); ++it)
        d->topologyFileStorages.insert(it.key(), it.value());
    answerReceived();
}

// ------------------------------------------------------- manager loadings

void Session::_loadUserManagerSlot() { answerReceived(); }
// Like the other one-line slots here, it settles the place in the count that was held open when
// its manager started loading.
void Session::_loadCatalogImporterSlot() { answerReceived(); }

void Session::_loadEntityEntryCatalogSlot()
{
    // The topology manager is loaded only after the entity entry catalog, so without that catalog
    // it is not created at all. The test for an existing one keeps a repeated loaded() from making
    // a second, and the count is raised before this answer is counted below.
    if (!d->topologyManager && d->topologyManagerProxy) {
        d->topologyManager = new TopologyManager(this);
        ++d->pendingAnswers;
        connect(d->topologyManager, &TopologyManager::loaded, this, &Session::_loadTopologyManagerSlot);
        d->topologyManager->load(d->topologyManagerProxy);
    }
    answerReceived();
}

void Session::_loadEntryPropertiesManagerSlot() { answerReceived(); }

void Session::_loadJobManagerSlot()
{
    // Has an effect only when the two proxies came before the job manager; otherwise the catalog
    // exists already or is still waiting for one of them.
    createEntityEntryCatalogIfReady();
    answerReceived();
}

void Session::_loadMacAddressManagerSlot() { answerReceived(); }
void Session::_loadTopologyEntryCatalogSlot() { answerReceived(); }
void Session::_loadTopologyManagerSlot() { answerReceived(); }
void Session::_loadPlatforMonitorSlot() { answerReceived(); }
void Session::_loadHSetManagerSlot() { answerReceived(); }
void Session::_loadACLManagerSlot() { answerReceived(); }
void Session::_loadResourceManagerSlot() { answerReceived(); }
void Session::_loadIsoManagerSlot() { answerReceived(); }

void Session::_disconnectedSlot()
{
    // The helper may be emitting this signal from its own destroy(): it must
    // not be deleted under it, so the last reference is let go from the
    // event loop.
    QSharedPointer<Korrin::SessionHelper> helper = d->sessionHelper;
    // Runs before the signal below, so receivers of disconnected() find the session inactive and
    // its managers gone.
    clear();
    if (helper)
        QTimer::singleShot(0, QCoreApplication::instance(), [helper] {});
    // Deletion is deferred because the helper's signal and the receivers of disconnected() are
    // still using this object. Until then create() passes it over, as it is no longer active.
    deleteLater();
    Q_EMIT disconnected();
}

// ---------------------------------------------------------- SessionLoader

SessionLoader::SessionLoader() = default;

// Resets the global so that the next instance() makes a new loader with fresh flags; a loader that
// has completed is not used for another session.
SessionLoader::~SessionLoader()
{
    if (s_loader == this)
        s_loader = nullptr;
}

SessionLoader* SessionLoader::instance()
{
    if (!s_loader)
        s_loader = new SessionLoader;
    return s_loader;
}

void SessionLoader::load(QSharedPointer<Korrin::SessionHelper> helper, QObject* parent)
{
    // A second call while loading is ignored together with its helper; the caller can wait for
    // completed() of the load under way.
    if (_loading)
        return;
    _loading = true;
    _session = new Session(parent);
    try {
        _session->initialize(helper);
    } catch (...) {
        // Without an open framework session nothing was loaded: a later
        // create() starts afresh.
        delete _session;
        // Pointer and flag are both reset, since this loader stays in s_loader and the next
        // create() calls load() on it again.
        _session = nullptr;
        _loading = false;
        throw;
    }
    // Made only after initialize() has succeeded. This relies on loaded() not being emitted from
    // inside initialize(), where it would go unheard and create() would keep waiting.
    connect(_session, &Session::loaded, this, &SessionLoader::_sessionLoaded);
}

void SessionLoader::_sessionLoaded()
{
    // The flags change before the signal, because create() decides by isCompleted() whether it may
    // take the session once its loop has ended.
    _loading = false;
    _completed = true;
    Q_EMIT completed();
}

} // namespace VsrClient
