/*
 * Mirrors one topology of the platform as live objects and keeps them in step with its pushes.
 * load() fetches the topology's own data; loadContent() then builds the entities and, once these
 * are registered, the wires between them. Both count outstanding answers in pendingLoads, and
 * _finishLoad() runs when the count falls to zero. Edits are sent to the proxy, and the local
 * tables and layout mostly change only when the platform's push comes back. unloadContent() raises
 * contentGeneration, by which late answers of the content load are recognised and dropped.
 */
#include <libvsrclient/Topology.h>

#include <libvsrclient/ACLManager.h>
#include <libvsrclient/EntityEntry.h>
#include <libvsrclient/EntityEntryCatalog.h>
#include <libvsrclient/FileTransferClient.h>
#include <libvsrclient/Formatting.h>
#include <libvsrclient/PlatformMonitor.h>
#include <libvsrclient/PrivateSessionAccessor.h>
#include <libvsrclient/Session.h>
#include <libvsrclient/TopologyEntry.h>
#include <libvsrclient/TopologyEntryCatalog.h>
#include <libvsrclient/TopologyManager.h>
#include <libvsrclient/TracerManager.h>
#include <libvsrclient/WireEntry.h>
#include <libvsrclient/entity/DiodeEntity.h>
#include <libvsrclient/entity/DomainEntity.h>
#include <libvsrclient/entity/Entity.h>
#include <libvsrclient/entity/GenericEntity.h>
#include <libvsrclient/entity/HybridNetcardEntity.h>
#include <libvsrclient/entity/SwitchEntity.h>
#include <libvsrclient/entity/TopologyGateEntity.h>
#include <libvsrclient/entity/WifiAPEntity.h>
#include <libvsrclient/entity/WireEntity.h>

#include <common/EntityQPrx.h>
#include <common/proxies_topologycatalog.h>
#include <common/proxies_wire.h>
#include <korrin/FileTransferClient.h>

#include <QtIce/QIceCallFailureLogger.h>
#include <QtIce/QIceObjectProxy.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>

namespace VsrClient
{

namespace
{

// Live entity class by the Slice type id of the entity's catalog entry.
// Wires are listed too: their constructor takes a Topology*, so a lookup
// through a QObject* parent makes no object for them (the wire path builds
// wires from the topology links).
const QHash<QString, QMetaObject>& entityClassRegistry()
{
    // Built at the first call and shared afterwards. The keys are Slice ids as ice_id() returns
    // them, with the leading colons, so a lookup must use the same form.
    static const QHash<QString, QMetaObject> registry = [] {
        QHash<QString, QMetaObject> table;
        table.insert(QStringLiteral("::Vsr::WireEntry"), WireEntity::staticMetaObject);
        table.insert(QStringLiteral("::Vsr::DomainEntry"), DomainEntity::staticMetaObject);
        table.insert(QStringLiteral("::Vsr::SwitchEntry"), SwitchEntity::staticMetaObject);
        table.insert(QStringLiteral("::Vsr::HybridNetcardEntry"), HybridNetcardEntity::staticMetaObject);
        table.insert(QStringLiteral("::Vsr::WifiAPEntry"), WifiAPEntity::staticMetaObject);
        table.insert(QStringLiteral("::Vsr::TopologyGateEntry"), TopologyGateEntity::staticMetaObject);
        table.insert(QStringLiteral("::Vsr::DiodeEntry"), DiodeEntity::staticMetaObject);
        return table;
    }();
    return registry;
}

// Topology signals carry these; queued receivers and spies need them known.
const int registeredEntityTypes = qRegisterMetaType<VsrClient::Entity*>("VsrClient::Entity*")
                                  + qRegisterMetaType<VsrClient::WireEntity*>("VsrClient::WireEntity*")
                                  + qRegisterMetaType<VsrClient::GenericEntity*>("VsrClient::GenericEntity*");

// The longest unloadContent waits for outstanding answers: one invocation
// timeout of the platform calls, plus a margin for the queued delivery.
const int UnloadContentWaitMs = QIceObjectProxy::DefaultInvocationTimeout + 5000;

Session* currentSession()
{
    // An existing accessor decides alone, even when its session is null; Session::instance() is
    // asked only when there is no accessor. Callers must therefore test the result.
    if (PrivateSessionAccessor* accessor = PrivateSessionAccessor::instance())
        return accessor->session();
    return Session::instance();
}

// The name of the background image in the cache, also given to its transfers.
const QString BackgroundFileName = QStringLiteral("background.data");

bool isPlainUuid(const QString& text)
{
    // The groups are 8-4-4-4-12 hexadecimal digits, 36 characters with the hyphens, in either
    // letter case. The form with braces is refused.
    static const QRegularExpression pattern(
        QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    return pattern.match(text).hasMatch();
}

bool sameLayoutOptions(const Vsr::TopologyLayout& layout, int width, int height, const QString& color, bool image)
{
    return layout.width == width && layout.height == height && layout.backgroundColor == color
           && layout.hasBackgroundImage == image;
}

// Layout objects compare by identity: maps from two answers are equal only
// when both are empty.
template<typename Map>
bool sameLayoutMap(const Map& a, const Map& b)
{
    // Equal sizes are needed before the walk, since only the end of a is tested in the loop.
    if (a.size() != b.size())
        return false;
    for (auto it = a.cbegin(), other = b.cbegin(); it != a.cend(); ++it, ++other) {
        if (it.key() != other.key() || it.value().get() != other.value().get())
            return false;
    }
    return true;
}

bool sameLayout(const Vsr::TopologyLayout& a, const Vsr::TopologyLayout& b)
{
    // The cheap option fields are compared first; the maps are walked only when size, colour and
    // image flag agree.
    return sameLayoutOptions(a, b.width, b.height, b.backgroundColor, b.hasBackgroundImage)
           && sameLayoutMap(a.entityLayouts, b.entityLayouts) && sameLayoutMap(a.wireLayouts, b.wireLayouts);
}

} // namespace

TopologyPrivate::TopologyPrivate()
{
    // These values are what layout() gives until the platform's answer replaces them.
    layout.width = 1000;
    layout.height = 1000;
    layout.hasBackgroundImage = false;
}

TopologyPrivate::~TopologyPrivate()
{
    // Runs from the body of ~Topology, before QObject deletes its children. Entities, wires and
    // the entry have the topology as parent, and deleting them here takes them off its child list,
    // so they are not deleted twice.
    for (GenericEntity* wire : qAsConst(wires))
        delete wire;
    wires.clear();
    for (GenericEntity* entity : qAsConst(entities))
        delete entity;
    entities.clear();
    entitiesByEntry.clear();
    delete entry;
    entry = nullptr;
    proxy.clear();
    tracer.clear();
}

Topology::Topology(QObject* parent)
    : QObject(parent)
    , d(new TopologyPrivate)
{
    Q_UNUSED(registeredEntityTypes)
}

Topology::~Topology()
{
    // The tracer is taken back while d still holds it. The session or its tracer manager may
    // already be gone at this point, hence the tests.
    if (d->tracer) {
        if (Session* session = currentSession()) {
            if (TracerManager* tracers = session->tracerManager())
                tracers->removeTopologyTracer(this, d->tracer);
        }
    }
    delete d;
}

// ---------------------------------------------------------------------------
// Plug strings

QString Topology::plugString(qlonglong id, int port)
{
    // Id 12 and port 3 give "12:3"; plugId() and plugPort() read the two halves back.
    return QStringLiteral("%1:%2").arg(id).arg(port);
}

qlonglong Topology::plugId(const QString& plug)
{
    // KeepEmptyParts makes even an empty text yield one part, so first() is valid. Unreadable text
    // gives 0, the same as a real 0, which is why callers test a plug for emptiness before they
    // ask for its id.
    const QStringList parts = plug.split(QLatin1Char(':'), Qt::KeepEmptyParts);
    bool ok = false;
    const qlonglong id = parts.first().toLongLong(&ok, 10);
    return ok ? id : 0;
}

int Topology::plugPort(const QString& plug)
{
    // Reads the last part, so "12:3" gives 3. An empty or unreadable port gives 0, which is also
    // the number of a wire's first end.
    const QStringList parts = plug.split(QLatin1Char(':'), Qt::KeepEmptyParts);
    bool ok = false;
    const int port = parts.last().toInt(&ok, 10);
    return ok ? port : 0;
}

// ---------------------------------------------------------------------------
// First load

void Topology::load(QSharedPointer<Vsr::ProxyTopology> proxy)
{
    // A topology is bound to one proxy for its lifetime: a second call, like a null proxy, is
    // ignored.
    if (d->proxy || !proxy)
        return;
    d->proxy = proxy;
    // One count for each of the six chains started below. Two chains are longer than one call: the
    // id leads on to the users, and the entry to its screenshot and then its ACLs; each gives up
    // its count only at its last answer. The count is set before the first request because
    // _decrementPendingLoads() ignores answers that find it at zero.
    d->pendingLoads = 6;

    // Makes an error handler that knows the name of its call. Keeping the bare pointer is fine
    // because the names passed are string literals.
    auto failure = [this](const char* operation) {
        return [this, operation](QSharedPointer<Ice::Exception> exception) { _firstLoadFailed(operation, exception); };
    };
    d->proxy->begin_getId(this, [this](Ice::Long id) { _loadGetIdSlot(id); }, failure("getId"));
    d->proxy->begin_getLayout(
        this, [this](const Vsr::TopologyLayout& layout) { _loadGetLayoutSlot(layout); }, failure("getLayout"));
    d->proxy->begin_getEntry(
        this, [this](const Vsr::TopologyEntryPtr& entry) { _loadGetEntrySlot(entry); }, failure("getEntry"));
    d->proxy->begin_getTracer(
        this, [this](const Vsr::TracerPrx& tracer) { _loadGetTracerSlot(tracer); }, failure("getTracer"));
    d->proxy->begin_isModified(this, [this](bool modified) { _loadGetIsModifiedSlot(modified); },
                               failure("isModified"));
    d->proxy->begin_getBehaviorMap(
        this, [this](const Vsr::BalancingBehaviorMap& map) { _loadGetBehaviorMapSlot(map); },
        failure("getBehaviorMap"));
}

void Topology::_firstLoadFailed(const char* operation, const QSharedPointer<Ice::Exception>& exception)
{
    // Each failure is logged, but loadFailed() is emitted once at most and not after loaded(). The
    // failed call is not counted as answered, so it does not bring the load nearer to its end.
    QIceCallFailureLogger(operation, __FILE__, __LINE__, Q_FUNC_INFO)(exception);
    if (d->loaded || d->loadFailed)
        return;
    d->loadFailed = true;
    Q_EMIT loadFailed();
}

bool Topology::isLoaded() const
{
    return d->loaded;
}

bool Topology::isContentLoaded() const
{
    return d->contentLoaded;
}

void Topology::_loadGetIdSlot(Ice::Long topologyId)
{
    // The id is stored first because the users request below needs it.
    d->id = topologyId;
    // The users' answer counts for both requests.
    Session* session = currentSession();
    // The manager that is this topology's parent is preferred, and the session's manager is the
    // fallback.
    TopologyManager* manager = qobject_cast<TopologyManager*>(parent());
    if (!manager && session)
        manager = session->topologyManager();
    QSharedPointer<Vsr::ProxyTopologyManager> managerProxy = manager ? manager->proxy() : nullptr;
    // Without a manager to ask, an empty user list stands in for the answer, so that the first
    // load can still finish.
    if (!managerProxy) {
        _loadGetTopologyUsersSlot(Korrin::LongList());
        return;
    }
    managerProxy->begin_getTopologyUsers(
        d->id, this, [this](const Korrin::LongList& users) { _loadGetTopologyUsersSlot(users); },
        [this](QSharedPointer<Ice::Exception> exception) { _firstLoadFailed("getTopologyUsers", exception); });
}

void Topology::_loadGetTopologyUsersSlot(Korrin::LongList list)
{
    d->connectedUsers.clear();
    for (const auto userId : list)
        d->connectedUsers.append(userId);
    _decrementPendingLoads(false);
}

void Topology::_loadGetLayoutSlot(Vsr::TopologyLayout layout)
{
    d->layout = layout;
    _decrementPendingLoads(false);
}

void Topology::_loadGetEntrySlot(Vsr::TopologyEntryPtr entry)
{
    // A null entry is treated like a failed call, since the rest of the chain and the accessors
    // depend on the entry.
    if (!entry) {
        _firstLoadFailed("getEntry", QSharedPointer<Ice::Exception>(new IceUtil::NullHandleException(__FILE__, __LINE__)));
        return;
    }
    Session* session = currentSession();
    TopologyEntryCatalog* catalog = session ? session->topologyEntryCatalog() : nullptr;
    QSharedPointer<Vsr::ProxyTopologyCatalog> catalogProxy =
        catalog ? catalog->catalogProxy().dynamicCast<Vsr::ProxyTopologyCatalog>() : nullptr;
    // Without a catalog proxy there is no picture to fetch, and the chain goes on at once with an
    // empty one.
    if (!catalogProxy) {
        _loadBuildEntry(entry, Korrin::ByteArray());
        return;
    }
    // The answer comes back to the catalog; it builds the entry only while
    // this topology exists. Without a screenshot the entry is built all the
    // same, with an empty picture, so that loading goes on.
    QPointer<Topology> self(this);
    catalogProxy->begin_getScreenshot(
        entry->id, catalog,
        [self, entry](const Korrin::ByteArray& screenshot) {
            if (self)
                self->_loadBuildEntry(entry, screenshot);
        },
        [self, entry](QSharedPointer<Ice::Exception> exception) {
            QIceCallFailureLogger("getScreenshot", __FILE__, __LINE__, Q_FUNC_INFO)(exception);
            if (self)
                self->_loadBuildEntry(entry, Korrin::ByteArray());
        });
}

void Topology::_loadBuildEntry(Vsr::TopologyEntryPtr entryValue, const Korrin::ByteArray& screenshot)
{
    // Any earlier entry is deleted first. The ACLs are asked for only after the new entry exists,
    // because _loadGetACLsSlot() stores them in it; this entry chain keeps its count until that
    // answer.
    delete d->entry;
    d->entry = new TopologyEntry(entryValue, pixmapFromPng(screenshot), this);
    d->proxy->begin_getACLs(
        this, [this](const Korrin::ACLList& acls) { _loadGetACLsSlot(acls); },
        [this](QSharedPointer<Ice::Exception> exception) { _firstLoadFailed("getACLs", exception); });
}

void Topology::_loadGetACLsSlot(Korrin::ACLList aclList)
{
    if (d->entry)
        d->entry->setAcls(aclList);
    _decrementPendingLoads(false);
}

void Topology::_loadGetTracerSlot(Vsr::TracerPrx tracerPrx)
{
    // A null tracer or a missing adapter is not an error: d->tracer stays null and the answer
    // counts all the same.
    const Ice::ObjectAdapterPtr adapter = PrivateSessionAccessor::currentObjectAdapter();
    if (tracerPrx && adapter)
        d->tracer = QSharedPointer<Vsr::ProxyTracer>(new Vsr::ProxyTracer(tracerPrx, adapter), deleteQIceObjectProxy);
    _decrementPendingLoads(false);
}

void Topology::_loadGetIsModifiedSlot(bool isModified)
{
    d->isModified = isModified;
    _decrementPendingLoads(false);
}

void Topology::_loadGetBehaviorMapSlot(Vsr::BalancingBehaviorMap balancingBehaviorMap)
{
    d->behaviorMap = balancingBehaviorMap;
    _decrementPendingLoads(false);
}

void Topology::_decrementPendingLoads(bool content)
{
    // An answer that comes when nothing is awaited is ignored, so the count cannot go negative and
    // _finishLoad() is not run again by it.
    if (d->pendingLoads <= 0)
        return;
    if (--d->pendingLoads == 0)
        _finishLoad(content);
}

void Topology::_finishLoadIfDone(bool content)
{
    if (d->pendingLoads == 0)
        _finishLoad(content);
}

void Topology::_finishLoad(bool content)
{
    // The flag tells which load has reached zero: false for the topology's own data, true for its
    // content. The content load comes through here twice, first after the entities and then after
    // the wires.
    if (!content) {
        if (d->loaded)
            return;
        d->loaded = true;
        // The pushes are connected once the first answers are stored, as their slots compare with
        // or update that data: _modifiedSlot() needs isModified, and _getEntrySlot() needs the
        // entry.
        Vsr::ProxyTopology* proxy = d->proxy.data();
        connect(proxy, &Vsr::ProxyTopology::modified, this, &Topology::_modifiedSlot, Qt::UniqueConnection);
        connect(proxy, &Vsr::ProxyTopology::entryModified, this, &Topology::_entryModifiedSlot,
                Qt::UniqueConnection);
        connect(proxy, &Vsr::ProxyTopology::layoutChanged, this, &Topology::_layoutChangedSlot,
                Qt::UniqueConnection);
        connect(proxy, &Vsr::ProxyTopology::layoutOptionsChanged, this, &Topology::_layoutOptionsChangedSlot,
                Qt::UniqueConnection);
        connect(proxy, &Vsr::ProxyTopology::aclsChanged, this, &Topology::_aclsChangedSlot, Qt::UniqueConnection);
        Session* session = currentSession();
        if (EntityEntryCatalog* catalog = session ? session->entityEntryCatalog() : nullptr)
            connect(catalog, &EntityEntryCatalog::entityUpdated, this, &Topology::_entityUpdatedSlot,
                    Qt::UniqueConnection);
        if (ACLManager* acls = session ? session->aclManager() : nullptr)
            connect(acls, &ACLManager::aclChanged, this, &Topology::_accessChangedSlot, Qt::UniqueConnection);
        Q_EMIT loaded();
        return;
    }

    // First pass of the content load: the entities are done, so the links are requested now. Wires
    // come second because their ends name entities by id. The count goes from 0 to 1 for this
    // request, and linksRequested sends the next arrival at zero to the final part below.
    if (!d->linksRequested) {
        d->pendingLoads += 1;
        d->linksRequested = true;
        const int generation = d->contentGeneration;
        d->proxy->begin_getTopologyLinks(
            this,
            [this, generation](const Vsr::LongLinkListMap& map) {
                if (generation == d->contentGeneration)
                    _loadGetTopologyLinksSlot(map);
            },
            [this, generation](QSharedPointer<Ice::Exception> exception) {
                _contentRequestFailed("getTopologyLinks", generation, exception);
            });
        return;
    }

    // Pushes about single entities and wires are taken from here on, when the tables they change
    // have been filled.
    _connectContentPushes(true);
    Session* session = currentSession();
    if (PlatformMonitor* monitor = session ? session->platformMonitor() : nullptr) {
        connect(monitor, &PlatformMonitor::nodeAdded, this, &Topology::_nodeAddedSlot, Qt::UniqueConnection);
        connect(monitor, &PlatformMonitor::nodeRemoved, this, &Topology::_nodeRemovedSlot, Qt::UniqueConnection);
        connect(monitor, &PlatformMonitor::refreshClassName, this, &Topology::_refreshClassNameSlot,
                Qt::UniqueConnection);
    }
    // The flag is set before the signals, so receivers already see isContentLoaded() as true. A
    // partial failure is announced first, and contentLoaded() follows in either case with whatever
    // could be built.
    d->contentLoaded = true;
    if (!d->contentLoadError.isEmpty())
        Q_EMIT contentLoadFailed(d->contentLoadError);
    Q_EMIT contentLoaded();
}

void Topology::_connectContentPushes(bool connectThem)
{
    Vsr::ProxyTopology* proxy = d->proxy.data();
    if (!proxy)
        return;
    // Each signal is disconnected by name, so that the connections of the first load, such as
    // modified and layoutChanged, survive an unload.
    if (!connectThem) {
        disconnect(proxy, &Vsr::ProxyTopology::entityAdded, this, &Topology::_entityAddedSlot);
        disconnect(proxy, &Vsr::ProxyTopology::entityRemoved, this, &Topology::_entityRemovedSlot);
        disconnect(proxy, &Vsr::ProxyTopology::entityLayoutChanged, this, &Topology::_entityLayoutChangedSlot);
        disconnect(proxy, &Vsr::ProxyTopology::entityPlugged, this, &Topology::_entityPluggedSlot);
        disconnect(proxy, &Vsr::ProxyTopology::entityUnplugged, this, &Topology::_entityUnpluggedSlot);
        disconnect(proxy, &Vsr::ProxyTopology::wireAdded, this, &Topology::_wireAddedSlot);
        disconnect(proxy, &Vsr::ProxyTopology::wireRemoved, this, &Topology::_wireRemovedSlot);
        disconnect(proxy, &Vsr::ProxyTopology::wireLayoutChanged, this, &Topology::_wireLayoutChangedSlot);
        return;
    }
    // Qt::UniqueConnection keeps a repeated call from connecting a slot twice, which would handle
    // each push twice.
    connect(proxy, &Vsr::ProxyTopology::entityAdded, this, &Topology::_entityAddedSlot, Qt::UniqueConnection);
    connect(proxy, &Vsr::ProxyTopology::entityRemoved, this, &Topology::_entityRemovedSlot, Qt::UniqueConnection);
    connect(proxy, &Vsr::ProxyTopology::entityLayoutChanged, this, &Topology::_entityLayoutChangedSlot,
            Qt::UniqueConnection);
    connect(proxy, &Vsr::ProxyTopology::entityPlugged, this, &Topology::_entityPluggedSlot, Qt::UniqueConnection);
    connect(proxy, &Vsr::ProxyTopology::entityUnplugged, this, &Topology::_entityUnpluggedSlot,
            Qt::UniqueConnection);
    connect(proxy, &Vsr::ProxyTopology::wireAdded, this, &Topology::_wireAddedSlot, Qt::UniqueConnection);
    connect(proxy, &Vsr::ProxyTopology::wireRemoved, this, &Topology::_wireRemovedSlot, Qt::UniqueConnection);
    connect(proxy, &Vsr::ProxyTopology::wireLayoutChanged, this, &Topology::_wireLayoutChangedSlot,
            Qt::UniqueConnection);
}

// ---------------------------------------------------------------------------
// Content load

void Topology::loadContent()
{
    if (!d->proxy)
        return;
    // The request for the entity list holds one count. Take a topology with two entities: the list
    // raises the count to 3 and drops its own to leave 2. Each entity then trades its count for
    // the next step, from fetch to load to layout, and gives it up with the layout. At 0 the links
    // are requested, and the wires go through the same steps.
    d->pendingLoads = 1;
    d->contentLoadError.clear();
    // The callbacks carry the generation under which they were sent. If unloadContent() has raised
    // it from 3 to 4 by the time they run, an answer sent under 3 is dropped and leaves the counts
    // of a newer load alone.
    const int generation = d->contentGeneration;
    d->proxy->begin_getEntities(
        this,
        [this, generation](const Vsr::LongEntityMap& entities) {
            if (generation == d->contentGeneration)
                _loadGetEntitiesSlot(entities);
        },
        [this, generation](QSharedPointer<Ice::Exception> exception) {
            _contentRequestFailed("getEntities", generation, exception);
        });
    Session* session = currentSession();
    if (TracerManager* tracers = session ? session->tracerManager() : nullptr)
        tracers->addTopologyTracer(this, d->tracer);
}

void Topology::_contentRequestFailed(const char* operation, int generation,
                                     const QSharedPointer<Ice::Exception>& exception)
{
    // The failure is logged even when stale, but it touches the error text and the count only if
    // its content is still the current one.
    QIceCallFailureLogger(operation, __FILE__, __LINE__, Q_FUNC_INFO)(exception);
    if (generation == d->contentGeneration)
        _contentPartFailed(exception ? QIceCallFailureLogger::exceptionName(*exception) : QString());
}

void Topology::_contentPartFailed(const QString& reason)
{
    // Only the first reason is kept. An empty one is replaced by a text, because _finishLoad()
    // takes an empty contentLoadError to mean that nothing failed.
    if (d->contentLoadError.isEmpty())
        d->contentLoadError = reason.isEmpty() ? tr("unknown error") : reason;
    // A failed part counts as answered, so one bad entity or wire does not keep the rest from
    // finishing.
    _decrementPendingLoads(true);
}

void Topology::_loadGetEntitiesSlot(Vsr::LongEntityMap entities)
{
    // The entities are added before the list's own count is dropped at the end. Proxies that fail
    // at once in the loop therefore cannot bring the count to zero while others are still to be
    // handled.
    d->pendingLoads += entities.size();
    // QMap iterates in ascending entity id.
    for (auto it = entities.cbegin(); it != entities.cend(); ++it)
        _handleEntityProxy(it.value(), true);
    _decrementPendingLoads(true);
}

void Topology::_handleEntityProxy(Vsr::EntityPrx entityProxy, bool load)
{
    const Ice::ObjectAdapterPtr adapter = PrivateSessionAccessor::currentObjectAdapter();
    // During a load the missing proxy must be counted as a failed part. An entity announced by a
    // push has no count, so there it is only logged.
    if (!entityProxy || !adapter) {
        const QString reason = tr("Unable to fetch the entry of an entity: %1")
                                   .arg(entityProxy ? tr("the session has ended")
                                                    : tr("the platform listed an entity without its proxy"));
        qCritical().noquote() << reason;
        if (load)
            _contentPartFailed(reason);
        return;
    }
    // The entry is fetched without blocking; the objects are still made in
    // the order the entities were handed here.
    const auto fetch = QSharedPointer<TopologyEntityFetch>::create();
    fetch->proxy = Vsr::EntityQPrx(new Vsr::ProxyEntity(entityProxy, adapter), deleteQIceObjectProxy);
    // The load flag goes with the fetch, since pushed and loaded entities share one queue and only
    // the loaded ones take part in pendingLoads.
    fetch->load = load;
    fetch->generation = d->contentGeneration;
    // The place in the queue is taken before the request is sent, and it fixes the order in which
    // the objects are made.
    d->entityFetches.append(fetch);
    fetch->proxy->begin_getEntry(
        this,
        [this, fetch](const Vsr::EntityEntryPtr& entry) {
            // A null entry or a failure also marks the fetch as answered; otherwise it would block
            // the ones queued behind it.
            fetch->answered = true;
            fetch->entry = entry;
            if (!entry)
                fetch->error = tr("the platform sent none; you may not be allowed to read it");
            _makeFetchedEntities();
        },
        [this, fetch](QSharedPointer<Ice::Exception> exception) {
            fetch->answered = true;
            fetch->error = exception ? QString::fromStdString(exception->ice_id()) : QString();
            _makeFetchedEntities();
        });
}

void Topology::_makeFetchedEntities()
{
    // Only the front of the queue may go. With A, B and C queued and B answered first, nothing
    // happens; when A answers, A and B are made in turn, and C waits for its own answer.
    while (!d->entityFetches.isEmpty() && d->entityFetches.first()->answered) {
        // The fetch leaves the queue before its entity is made, so a nested run of this loop
        // cannot take it again.
        const QSharedPointer<TopologyEntityFetch> fetch = d->entityFetches.takeFirst();
        // A fetch of content unloaded meanwhile makes nothing.
        if (fetch->generation == d->contentGeneration)
            _makeEntity(*fetch);
    }
}

void Topology::_makeEntity(const TopologyEntityFetch& fetch)
{
    // The error text was set by the answer. As with a missing proxy, only a loading entity is
    // counted as a failed part.
    if (!fetch.entry) {
        const QString reason = tr("Unable to fetch the entry of an entity: %1").arg(fetch.error);
        qCritical().noquote() << reason;
        if (fetch.load)
            _contentPartFailed(reason);
        return;
    }
    QObject* object = nullptr;
    const QString typeId = QString::fromStdString(fetch.entry->ice_id());
    const auto registered = entityClassRegistry().constFind(typeId);
    // An unknown type is skipped with a warning and sets no load error; the count of its fetch is
    // still given up at the end.
    if (registered == entityClassRegistry().constEnd()) {
        qWarning().noquote() << tr("Entity is unrecognized (type:'%1').").arg(typeId);
    } else {
        // newInstance() needs an invokable constructor that takes a QObject* and gives null when
        // the class has none. Whatever is not an Entity is deleted again, which makes the
        // static_cast below valid.
        object = registered->newInstance(Q_ARG(QObject*, this));
        if (object && !qobject_cast<Entity*>(object)) {
            delete object;
            object = nullptr;
        }
    }

    if (object) {
        auto* entity = static_cast<Entity*>(object);
        if (fetch.load) {
            // The count for the load is added before _load() runs and before the fetch's own count
            // is dropped, so the total does not touch zero between the two steps.
            d->pendingLoads += 1;
            connect(entity, &GenericEntity::loaded, this, [this, entity] { _loadEntityLoadedSlot(entity); });
        } else {
            // A pushed entity reports to the other slot, which leaves pendingLoads alone and
            // announces the entity with entityCreated().
            connect(entity, &GenericEntity::loaded, this, [this, entity] { _getEntityLoadedSlot(entity); });
        }
        // Called after the connection is made, so that a loaded() emitted during the call is not
        // missed.
        entity->_load(fetch.proxy, this);
    }
    if (fetch.load)
        _decrementPendingLoads(true);
}

void Topology::_loadEntityLoadedSlot(QObject* object)
{
    auto* entity = qobject_cast<Entity*>(object);
    // An entity that loaded with an error is not registered. It is released with deleteLater()
    // because this slot runs inside the entity's own signal.
    if (entity && !entity->loadError().isEmpty()) {
        // Loaded with an error: not part of the content.
        const QString reason = entity->loadError();
        entity->deleteLater();
        _contentPartFailed(reason);
        return;
    }
    if (entity) {
        // One count is added for the layout request before the count of the finished load is
        // dropped at the end of the method.
        d->pendingLoads += 1;
        const int generation = d->contentGeneration;
        // The entity may be deleted before its layout arrives. The pointer then reads null and
        // nothing is registered, but the answer is still counted.
        QPointer<Entity> guarded(entity);
        d->proxy->begin_getEntityLayout(
            entity->id(), this,
            [this, generation, guarded](const Vsr::EntityLayoutPtr& layout) {
                if (generation != d->contentGeneration)
                    return;
                if (guarded)
                    _registerEntity(guarded, layout);
                _decrementPendingLoads(true);
            },
            [this, generation](QSharedPointer<Ice::Exception> exception) {
                _contentRequestFailed("getEntityLayout", generation, exception);
            });
    }
    _decrementPendingLoads(true);
}

void Topology::_getEntityLoadedSlot(QObject* object)
{
    auto* entity = qobject_cast<Entity*>(object);
    if (!entity)
        return;
    // No count is held for a pushed entity, so a failed one is just discarded; receivers of
    // entityCreated() never hear of it.
    if (!entity->loadError().isEmpty()) {
        entity->deleteLater();
        return;
    }
    QPointer<Entity> guarded(entity);
    d->proxy->begin_getEntityLayout(entity->id(), this, [this, guarded](const Vsr::EntityLayoutPtr& layout) {
        if (!guarded)
            return;
        // The entity is in the tables before the signal goes out, so receivers can look it up by
        // its id.
        _registerEntity(guarded, layout);
        Q_EMIT entityCreated(guarded);
    });
}

void Topology::_registerEntity(Entity* entity, Vsr::EntityLayoutPtr layout)
{
    // The layout is set before the entity becomes reachable through the tables. From here on it
    // can be found both by its own id and by the id of its catalog entry, which
    // _entityUpdatedSlot() uses.
    entity->setLayout(layout);
    d->entities.insert(entity->id(), entity);
    d->entitiesByEntry.insert(entity->entryId(), entity);
    connect(entity, &GenericEntity::entryChanged, this, &Topology::_entityEntryChangedSlot, Qt::UniqueConnection);
    connect(entity, &GenericEntity::statusChanged, this, &Topology::_entityStatusChangedSlot, Qt::UniqueConnection);
    connect(entity, &GenericEntity::refreshed, this, &Topology::_entityRefreshedSlot, Qt::UniqueConnection);
    connect(entity, &GenericEntity::requestFailed, this, &Topology::entityRequestFailed, Qt::UniqueConnection);
    // Works on a copy, because _handlePendingWires() removes ids from the list. This entity may be
    // the end that a waiting wire lacked.
    const QList<qlonglong> pending = d->pendingWires;
    for (const qlonglong wireId : pending)
        _handlePendingWires(wireId);
}

void Topology::_loadGetTopologyLinksSlot(Vsr::LongLinkListMap map)
{
    // The links are kept in a multi-hash under the wire id, one per end of the wire.
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        for (const Vsr::TopologyLink& link : it.value())
            d->links.insert(it.key(), link);
    }
    // Each wire is built once however many links it has: wires 7 and 9 with two links each make
    // four links but add 2 to the count. One link per wire is enough, as _createWireEntity() reads
    // only its wire proxy.
    const QList<qlonglong> wireIds = d->links.uniqueKeys();
    d->pendingLoads += wireIds.size();
    for (const qlonglong wireId : wireIds)
        _createWireEntity(d->links.value(wireId), true);
    _decrementPendingLoads(true);
}

void Topology::_createWireEntity(const Vsr::TopologyLink& link, bool load)
{
    const Ice::ObjectAdapterPtr adapter = PrivateSessionAccessor::currentObjectAdapter();
    // Same rule as for entities: a failure during a load is counted, one after a push is only
    // logged.
    if (!link.wire || !adapter) {
        const QString reason = tr("Unable to build a wire without its proxy");
        qCritical().noquote() << reason;
        if (load)
            _contentPartFailed(reason);
        return;
    }
    QSharedPointer<Vsr::ProxyWire> proxy(new Vsr::ProxyWire(link.wire, adapter), deleteQIceObjectProxy);
    // The wire is a child of the topology from the start, so unloadContent() finds it even while
    // it is still loading and in no table.
    auto* wire = new WireEntity(this);
    if (load)
        connect(wire, &GenericEntity::loaded, this, [this, wire] { _loadWireLoadedSlot(wire); });
    else
        connect(wire, &GenericEntity::loaded, this, [this, wire] { _getWireLoadedSlot(wire); });
    wire->load(proxy, this);
}

void Topology::_registerWire(WireEntity* wire, Vsr::WireLayoutPtr layout)
{
    wire->setLayout(layout);
    d->wires.insert(wire->id(), wire);
}

void Topology::_loadWireLoadedSlot(QObject* object)
{
    auto* wire = qobject_cast<WireEntity*>(object);
    // The reason is copied before the wire is released. _contentPartFailed() then gives up the
    // count this wire held.
    if (wire && !wire->loadError().isEmpty()) {
        const QString reason = wire->loadError();
        wire->deleteLater();
        _contentPartFailed(reason);
        return;
    }
    if (wire) {
        // As for entities, the count of the load is traded for one of the layout request, and the
        // wire enters the table only with its layout.
        d->pendingLoads += 1;
        const int generation = d->contentGeneration;
        QPointer<WireEntity> guarded(wire);
        d->proxy->begin_getWireLayout(
            wire->id(), this,
            [this, generation, guarded](const Vsr::WireLayoutPtr& layout) {
                if (generation != d->contentGeneration)
                    return;
                if (guarded)
                    _registerWire(guarded, layout);
                _decrementPendingLoads(true);
            },
            [this, generation](QSharedPointer<Ice::Exception> exception) {
                _contentRequestFailed("getWireLayout", generation, exception);
            });
    }
    _decrementPendingLoads(true);
}

void Topology::_getWireLoadedSlot(QObject* object)
{
    auto* wire = qobject_cast<WireEntity*>(object);
    if (!wire)
        return;
    if (!wire->loadError().isEmpty()) {
        wire->deleteLater();
        return;
    }
    // A wire deleted before its layout arrives is neither registered nor announced.
    QPointer<WireEntity> guarded(wire);
    d->proxy->begin_getWireLayout(wire->id(), this, [this, guarded](const Vsr::WireLayoutPtr& layout) {
        if (!guarded)
            return;
        _registerWire(guarded, layout);
        Q_EMIT wireCreated(guarded);
    });
}

void Topology::unloadContent()
{
    // Outstanding answers arrive first; failed ones count as answered and
    // are not waited for, and the wait is bounded in any case.
    QDeadlineTimer deadline(UnloadContentWaitMs);
    // When the count reaches zero during the wait after the entity step, _finishLoad() requests
    // the links and lifts it to 1 again, so this loop covers both steps. User input is held back
    // meanwhile, while answers and timers are still handled.
    if (d->pendingLoads > 0) {
        // Wakes the wait below now and then, so that the deadline is seen
        // even when no answer comes.
        QTimer wake;
        wake.start(100);
        while (d->pendingLoads > 0 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    }

    Session* session = currentSession();
    if (TracerManager* tracers = session ? session->tracerManager() : nullptr)
        tracers->removeTopologyTracer(this, d->tracer);

    // The tables are copied and emptied before anything is deleted, so code that runs during a
    // deletion and looks an id up finds nothing instead of a half-destroyed object.
    const QHash<qlonglong, GenericEntity*> entities = d->entities;
    const QHash<qlonglong, GenericEntity*> wires = d->wires;
    d->entities.clear();
    d->wires.clear();
    for (GenericEntity* entity : entities)
        delete entity;
    for (GenericEntity* wire : wires)
        delete wire;
    // Objects still loading when the wait ended are not in the tables yet.
    for (GenericEntity* orphan : findChildren<GenericEntity*>(QString(), Qt::FindDirectChildrenOnly))
        delete orphan;

    // Must be reset, or the next loadContent() would finish after the entities without asking for
    // the links.
    d->linksRequested = false;
    d->pendingLoads = 0;
    d->contentLoadError.clear();
    // From here on, answers to content requests sent earlier carry an old generation and are
    // ignored.
    ++d->contentGeneration;
    // A callback still under way holds its own fetch through the shared pointer; with the queue
    // empty, its late answer makes no entity.
    d->entityFetches.clear();
    d->entitiesByEntry.clear();
    d->links.clear();
    d->pendingWires.clear();
    d->contentLoaded = false;
    _connectContentPushes(false);
}

// ---------------------------------------------------------------------------
// Accessors

qlonglong Topology::id() const
{
    return d->id;
}

TopologyEntry* Topology::entry() const
{
    return d->entry;
}

QString Topology::uuid() const
{
    return d->entry ? d->entry->uuid() : QString();
}

QSharedPointer<Vsr::ProxyTopology> Topology::proxy() const
{
    return d->proxy;
}

QHash<qlonglong, GenericEntity*> Topology::entities(bool withWires) const
{
    // The result is a copy, so adding the wires to it leaves the entity table unchanged.
    QHash<qlonglong, GenericEntity*> result = d->entities;
    if (withWires) {
        for (auto it = d->wires.cbegin(); it != d->wires.cend(); ++it)
            result.insert(it.key(), it.value());
    }
    return result;
}

GenericEntity* Topology::entity(qlonglong id) const
{
    // Looks among the entities only; the id of a wire gives null here.
    return d->entities.value(id, nullptr);
}

QHash<qlonglong, GenericEntity*> Topology::wires() const
{
    return d->wires;
}

QList<Vsr::TopologyLink> Topology::links(qlonglong wireId) const
{
    // The most recently inserted link comes first, and an unknown wire gives an empty list. The
    // plug slots below rely on that order.
    return d->links.values(wireId);
}

QMultiHash<qlonglong, Vsr::TopologyLink> Topology::linkMap() const
{
    return d->links;
}

// ---------------------------------------------------------------------------
// Requests

void Topology::createEntityFromEntryId(qlonglong entryId, Vsr::LayoutPtr layout, Vsr::TopologyLinkList links)
{
    if (!d->proxy)
        return;
    // Success is not reported here: the new entity arrives through the entityAdded push, and
    // entityCreated() follows once it has loaded. Only a null entity or an exception is answered,
    // with entityCreationFailed().
    d->proxy->begin_createEntityFromEntryId(
        entryId, layout, links, this,
        [this, entryId](const Vsr::EntityTopologyLinkStruct& result) {
            if (result.entity)
                return;
            qDebug().noquote() << tr("Failed to create entity");
            Q_EMIT entityCreationFailed(entryId);
        },
        [this, entryId](QSharedPointer<Ice::Exception> exception) {
            QIceCallFailureLogger("createEntityFromEntryId", __FILE__, __LINE__, Q_FUNC_INFO)(exception);
            Q_EMIT entityCreationFailed(entryId);
        });
}

void Topology::createWire(Vsr::WireLayoutPtr layout, const QString& fromSide, const QString& toSide)
{
    if (!d->proxy)
        return;
    // The wire has no id yet, so its plugs use -1: "-1:0" is the from end and "-1:1" the to end,
    // the same port numbers _setWireEndName() goes by.
    Vsr::TopologyLinkList links;
    Vsr::TopologyLink from;
    from.entityPlug = fromSide;
    from.wirePlug = plugString(-1, 0);
    links.append(from);
    Vsr::TopologyLink to;
    to.entityPlug = toSide;
    to.wirePlug = plugString(-1, 1);
    links.append(to);
    // An empty side is an end left free and is reported as -1 for id and port, since plugId()
    // would turn it into 0. With fromSide "12:3" and an empty toSide, a failure reports 12, 3, -1,
    // -1.
    const qlonglong fromId = fromSide.isEmpty() ? -1 : plugId(fromSide);
    const int fromPort = fromSide.isEmpty() ? -1 : plugPort(fromSide);
    const qlonglong toId = toSide.isEmpty() ? -1 : plugId(toSide);
    const int toPort = toSide.isEmpty() ? -1 : plugPort(toSide);
    d->proxy->begin_createEntityFromEntry(
        new Vsr::WireEntry, layout, links, this,
        [=](const Vsr::EntityTopologyLinkStruct& result) {
            if (result.entity)
                return;
            qDebug().noquote() << tr("Failed to create wire");
            Q_EMIT wireCreationFailed(fromId, fromPort, toId, toPort);
        },
        [=](QSharedPointer<Ice::Exception> exception) {
            QIceCallFailureLogger("createEntityFromEntry", __FILE__, __LINE__, Q_FUNC_INFO)(exception);
            Q_EMIT wireCreationFailed(fromId, fromPort, toId, toPort);
        });
}

void Topology::removeEntity(qlonglong id)
{
    // The text is built only when a failure is reported, so it uses the name the entity has then,
    // or the id if the entity is no longer in the table.
    _sendRemoval(id, [this, id] {
        GenericEntity* entity = d->entities.value(id, nullptr);
        return tr("Unable to remove entity %1").arg(entity ? entity->name() : QString::number(id));
    });
}

void Topology::removeWire(qlonglong id)
{
    _sendRemoval(id, [id] { return tr("Unable to remove wire %1").arg(id); });
}

void Topology::_sendRemoval(qlonglong id, std::function<QString()> failed)
{
    if (!d->proxy)
        return;
    // Looks the object up at the time of the failure, first among the entities, then among the
    // wires. If it is in neither table, the signal carries a null entity, which receivers must
    // expect.
    const auto report = [this, id, failed](const QString& reason) {
        GenericEntity* entity = d->entities.value(id, nullptr);
        if (!entity)
            entity = d->wires.value(id, nullptr);
        Q_EMIT entityRequestFailed(entity, failed(), reason);
    };
    d->proxy->begin_removeEntity(
        id, this,
        [failed, report](bool removed) {
            // An accepted removal changes nothing yet: the object leaves the tables when the
            // entityRemoved or wireRemoved push arrives.
            if (removed)
                return;
            qCritical().noquote() << failed();
            report(GenericEntity::tr("The platform refused the request."));
        },
        [report](QSharedPointer<Ice::Exception> exception) {
            QIceCallFailureLogger("removeEntity", __FILE__, __LINE__, Q_FUNC_INFO)(exception);
            report(GenericEntity::failureReason(exception));
        });
}

// ---------------------------------------------------------------------------
// Content pushes

void Topology::_entityAddedSlot(Ice::Long topologyId, Ice::Long entityId)
{
    Q_UNUSED(topologyId);
    // The push brings only the id, so the proxy is fetched first. The entity then goes through the
    // same queue as a loaded one, without a count.
    d->proxy->begin_getEntity(entityId, this, [this](const Vsr::EntityPrx& prx) { _getEntitySlot(prx); });
}

void Topology::_getEntitySlot(Vsr::EntityPrx prx)
{
    _handleEntityProxy(prx, false);
}

void Topology::_entityRemovedSlot(Ice::Long entityId)
{
    if (!d->entities.contains(entityId))
        return;
    GenericEntity* entity = d->entities.take(entityId);
    if (!entity)
        return;
    // Only the mapping to this object goes: another entity of the same entry
    // keeps its own.
    for (auto it = d->entitiesByEntry.begin(); it != d->entitiesByEntry.end();) {
        if (it.value() == entity)
            it = d->entitiesByEntry.erase(it);
        else
            ++it;
    }
    // Emitted when the tables no longer know the id but the object still exists, so a pointer that
    // a receiver holds is valid until the signal returns.
    Q_EMIT entityRemoved(entityId);
    delete entity;
}

void Topology::_entityLayoutChangedSlot(Vsr::EntityLayoutPtr layout)
{
    if (!layout)
        return;
    GenericEntity* generic = d->entities.value(layout->id, nullptr);
    if (!generic) {
        qCritical().noquote() << tr("Entity %1 was not found. Unable to update layout").arg(layout->id);
        return;
    }
    if (auto* entity = qobject_cast<Entity*>(generic))
        entity->setLayout(layout);
}

void Topology::_wireAddedSlot(Ice::Long topologyId, Ice::Long wireId)
{
    Q_UNUSED(topologyId);
    d->proxy->begin_getTopologyLink(wireId, this,
                                    [this](const Vsr::TopologyLinkList& links) { _getTopologyLinks(links); });
}

void Topology::_getTopologyLinks(Vsr::TopologyLinkList links)
{
    if (links.isEmpty())
        return;
    // The wire id is read from the first link and used as the key for all the links of the answer.
    const qlonglong wireId = plugId(links.first().wirePlug);
    bool waiting = false;
    for (const Vsr::TopologyLink& link : qAsConst(links)) {
        d->links.insert(wireId, link);
        // An end with an empty plug is free and needs no entity. An end such as "12:0" makes the
        // wire wait until entity 12 is registered.
        if (!link.entityPlug.isEmpty() && !d->entities.contains(plugId(link.entityPlug)))
            waiting = true;
    }
    if (waiting) {
        // The links are already stored, so _registerEntity() can try the wire again through
        // _handlePendingWires() without asking the platform.
        d->pendingWires.append(wireId);
        return;
    }
    _createWireEntity(links.first(), false);
}

void Topology::_handlePendingWires(qlonglong wireId)
{
    const QList<Vsr::TopologyLink> links = d->links.values(wireId);
    // A waiting wire without links was removed in the meantime; it is dropped from the list and
    // not built.
    if (links.isEmpty()) {
        d->pendingWires.removeAll(wireId);
        return;
    }
    // Each end that names an entity must be registered. With one end still missing, the wire stays
    // in the list for the next registration.
    for (const Vsr::TopologyLink& link : links) {
        if (!link.entityPlug.isEmpty() && !d->entities.contains(plugId(link.entityPlug)))
            return;
    }
    // Taken off the list before it is built, so that a later registration does not build it a
    // second time.
    d->pendingWires.removeAll(wireId);
    _createWireEntity(links.first(), false);
}

void Topology::_wireRemovedSlot(Ice::Long wireId)
{
    if (!d->wires.contains(wireId)) {
        // A wire still waiting for an end entity loses its links, so that the
        // next registration drops it instead of building it.
        if (d->pendingWires.contains(wireId))
            d->links.remove(wireId);
        return;
    }
    // The wire and its links leave the tables before the signal, and the object is deleted after
    // it, in the same order as for entities.
    GenericEntity* wire = d->wires.take(wireId);
    d->links.remove(wireId);
    Q_EMIT wireRemoved(wireId);
    delete wire;
}

void Topology::_wireLayoutChangedSlot(Vsr::WireLayoutPtr layout)
{
    if (!layout)
        return;
    if (auto* wire = qobject_cast<WireEntity*>(d->wires.value(layout->id, nullptr)))
        wire->setLayout(layout);
}

void Topology::_setWireEndName(qlonglong wireId, int wirePort, const QString& name)
{
    GenericEntity* wire = d->wires.value(wireId, nullptr);
    auto* entry = wire ? qobject_cast<WireEntry*>(wire->entry()) : nullptr;
    if (!entry)
        return;
    // Port 0 is the from end and other ports are the to end, matching the plugs that createWire()
    // sends. An empty name marks a free end.
    if (wirePort != 0)
        entry->setToEndName(name);
    else
        entry->setFromEndName(name);
}

void Topology::_entityPluggedSlot(QString wireSide, QString entitySide)
{
    const qlonglong wireId = plugId(wireSide);
    const int wirePort = plugPort(wireSide);
    const qlonglong entityId = plugId(entitySide);
    const int entityPort = plugPort(entitySide);

    // The replaced links become the most recent ones of the wire; the others
    // keep their order.
    const QList<Vsr::TopologyLink> recorded = d->links.values(wireId);
    d->links.remove(wireId);
    QList<Vsr::TopologyLink> replaced;
    for (auto it = recorded.crbegin(); it != recorded.crend(); ++it) {
        // With links "7:0" to nothing and "7:1" to "4:2", plugging "7:0" into "12:3" changes only
        // the first, which is inserted last and so comes first in links(7). The link is copied, so
        // it keeps its wire proxy.
        if (plugPort(it->wirePlug) == wirePort) {
            Vsr::TopologyLink link = *it;
            link.entityPlug = entitySide;
            replaced.append(link);
        } else {
            d->links.insert(wireId, *it);
        }
    }
    for (const Vsr::TopologyLink& link : qAsConst(replaced))
        d->links.insert(wireId, link);

    // An entity named web on port 3 gives the end name "web:3". If the entity is not registered,
    // the name stays as it was, but the signal is still emitted.
    if (GenericEntity* entity = d->entities.value(entityId, nullptr))
        _setWireEndName(wireId, wirePort, QStringLiteral("%1:%2").arg(entity->name()).arg(entityPort));
    Q_EMIT entityPlugged(entityId, wireId);
}

void Topology::_entityUnpluggedSlot(QString wireSide, QString entitySide)
{
    const qlonglong wireId = plugId(wireSide);
    const int wirePort = plugPort(wireSide);
    const qlonglong entityId = plugId(entitySide);

    const QList<Vsr::TopologyLink> recorded = d->links.values(wireId);
    d->links.remove(wireId);
    QList<Vsr::TopologyLink> replaced;
    for (auto it = recorded.crbegin(); it != recorded.crend(); ++it) {
        if (plugPort(it->wirePlug) == wirePort) {
            Vsr::TopologyLink link = *it;
            // Only the entity side is emptied. The link itself stays recorded, so the free end
            // keeps its wire proxy and port and can be plugged again by _entityPluggedSlot().
            link.entityPlug.clear();
            replaced.append(link);
        } else {
            d->links.insert(wireId, *it);
        }
    }
    for (const Vsr::TopologyLink& link : qAsConst(replaced))
        d->links.insert(wireId, link);

    _setWireEndName(wireId, wirePort, QString());
    Q_EMIT entityUnplugged(entityId, wireId, wirePort);
}

void Topology::_entityEntryChangedSlot(VsrClient::GenericEntity* generic)
{
    auto* entity = qobject_cast<Entity*>(generic);
    if (!entity)
        return;
    // The end names of wires contain the entity's name, so a changed entry must be carried over to
    // them. The links are keyed by wire, so finding those of one entity takes a walk over all of
    // them.
    if (d->entities.contains(entity->id())) {
        for (auto it = d->links.cbegin(); it != d->links.cend(); ++it) {
            const Vsr::TopologyLink& link = it.value();
            if (link.entityPlug.isEmpty() || plugId(link.entityPlug) != entity->id())
                continue;
            // For a link with wirePlug "7:1" and entityPlug "12:3", the to end of wire 7 becomes
            // the entity's name followed by ":3".
            _setWireEndName(it.key(), plugPort(link.wirePlug),
                            QStringLiteral("%1:%2").arg(entity->name()).arg(plugPort(link.entityPlug)));
        }
    }
    Q_EMIT entityEntryChanged(entity);
}

void Topology::_entityStatusChangedSlot(VsrClient::GenericEntity* generic)
{
    if (auto* entity = qobject_cast<Entity*>(generic))
        Q_EMIT entityStatusChanged(entity);
}

void Topology::_entityRefreshedSlot(VsrClient::GenericEntity* generic)
{
    if (auto* entity = qobject_cast<Entity*>(generic))
        Q_EMIT entityRefreshed(entity);
}

void Topology::_entityUpdatedSlot(VsrClient::EntityEntry* entry)
{
    if (!entry)
        return;
    GenericEntity* entity = d->entitiesByEntry.value(entry->id(), nullptr);
    // The slot is called by its name, so renaming it or changing the spelling of its argument type
    // breaks this at run time and not at compile time. The direct call finishes before this method
    // returns.
    if (entity)
        QMetaObject::invokeMethod(entity, "entryUpdatedSlot", Qt::DirectConnection,
                                  Q_ARG(::Vsr::EntityEntryPtr, entry->entityEntryPtr()));
}

void Topology::_nodeAddedSlot(QString nodeName)
{
    // The platform decides which entities can be built on the new node and returns their ids; only
    // those get the node added.
    d->proxy->begin_canBuildWithNode(nodeName, this, [this, nodeName](const Korrin::LongList& ids) {
        _addNodeToEntities(ids, nodeName);
    });
}

void Topology::_addNodeToEntities(const Korrin::LongList& ids, const QString& nodeName)
{
    for (const auto id : ids) {
        // Ids without a registered entity are skipped, as the entity may have gone before the
        // answer came.
        if (GenericEntity* entity = d->entities.value(id, nullptr))
            entity->addSupportedNode(nodeName);
    }
}

void Topology::_nodeRemovedSlot(QString nodeName)
{
    for (GenericEntity* entity : qAsConst(d->entities)) {
        if (entity)
            entity->removeSupportedNode(nodeName);
    }
}

QString Topology::_liveClassName(const QString& className)
{
    // Maps the Slice id of a catalog entry to the C++ class name of its live entity, or to an
    // empty text for an id that is not registered.
    const auto registered = entityClassRegistry().constFind(className);
    if (registered == entityClassRegistry().constEnd())
        return QString();
    return QString::fromLatin1(registered->className());
}

void Topology::_refreshClassNameSlot(QString className)
{
    const QString liveClass = _liveClassName(className);
    if (liveClass.isEmpty())
        return;
    for (GenericEntity* entity : qAsConst(d->entities)) {
        // Compares the exact class name, so an object of a derived class would not match.
        if (entity && QLatin1String(entity->metaObject()->className()) == liveClass)
            entity->refreshSupportedNodes();
    }
}

// ---------------------------------------------------------------------------
// Layout

Vsr::TopologyLayout Topology::layout() const
{
    return d->layout;
}

void Topology::setMinimumSize(int width, int height)
{
    // The minimum is only remembered here; it takes effect at the next setLayout() and does not
    // resize the current layout.
    d->minimumWidth = width;
    d->minimumHeight = height;
}

void Topology::setLayout(int width, int height, const QString& backgroundColor, bool backgroundImage)
{
    // Sizes are raised to the minimum before the comparison. With a minimum of 800 by 600, a
    // request for 500 by 700 becomes 800 by 700, and nothing is sent if the layout already has
    // that size and the same background.
    width = std::max(width, d->minimumWidth);
    height = std::max(height, d->minimumHeight);
    if (sameLayoutOptions(d->layout, width, height, backgroundColor, backgroundImage))
        return;
    const Vsr::TopologyLayoutOptions options(width, height, backgroundColor, backgroundImage);
    // Without a background image the cached file has no use and is removed at once.
    if (!backgroundImage)
        removeBackgroundCache();
    // d->layout is left as it is: it follows when the platform pushes layoutOptionsChanged and
    // _getLayoutOptionsSlot() reads the new options.
    if (d->proxy)
        d->proxy->begin_setLayoutOptions(options);
}

void Topology::resize(int width, int height)
{
    setLayout(width, height, d->layout.backgroundColor, d->layout.hasBackgroundImage);
}

void Topology::setBackgroundColor(const QString& color)
{
    setLayout(d->layout.width, d->layout.height, color, d->layout.hasBackgroundImage);
}

void Topology::updateEntityLayout(Vsr::EntityLayoutPtr layout)
{
    if (d->proxy)
        d->proxy->begin_updateEntityLayout(layout);
}

void Topology::updateWireLayout(Vsr::WireLayoutPtr layout)
{
    if (d->proxy)
        d->proxy->begin_updateWireLayout(layout);
}

void Topology::_layoutOptionsChangedSlot()
{
    d->proxy->begin_getLayoutOptions(
        this, [this](const Vsr::TopologyLayoutOptions& options) { _getLayoutOptionsSlot(options); });
}

void Topology::_getLayoutOptionsSlot(Vsr::TopologyLayoutOptions options)
{
    // Unchanged options end here, so they cause neither a signal nor another download of the
    // image.
    if (sameLayoutOptions(d->layout, options.width, options.height, options.backgroundColor,
                          options.hasBackgroundImage))
        return;
    d->layout.width = options.width;
    d->layout.height = options.height;
    d->layout.backgroundColor = options.backgroundColor;
    d->layout.hasBackgroundImage = options.hasBackgroundImage;
    // Without an image there is nothing to wait for, and the signal can go out at once.
    if (!options.hasBackgroundImage) {
        Q_EMIT topologyLayoutOptionsChanged();
        return;
    }
    // The signal follows the download of the new image.
    d->proxy->begin_getBackgroundImageProxy(
        this, [this](const Korrin::FileTransferPrx& transfer) { _backgroundDownloadSlot(transfer); });
}

void Topology::_layoutChangedSlot()
{
    d->proxy->begin_getLayout(this, [this](const Vsr::TopologyLayout& layout) { _getLayoutSlot(layout); });
}

void Topology::_getLayoutSlot(Vsr::TopologyLayout layout)
{
    // Since layout objects compare by identity, a new answer that holds any entity or wire layout
    // counts as changed and is taken over.
    if (sameLayout(d->layout, layout))
        return;
    d->layout = layout;
    Q_EMIT topologyLayoutChanged();
}

// ---------------------------------------------------------------------------
// Background image

QString Topology::backgroundCachePath() const
{
    // The UUID comes from the server: only a plain UUID names a folder.
    const QString topologyUuid = uuid();
    const QString base = FileTransferClient::transferBasePath();
    // An empty result means that there is no cache place; removeBackgroundCache() then does
    // nothing and a download is reported as failed. The same happens before the entry is loaded,
    // when uuid() is empty.
    if (base.isEmpty() || !isPlainUuid(topologyUuid))
        return QString();
    // No separator is put between base and UUID, so the base path has to bring its own.
    return base + topologyUuid + QLatin1Char('/') + BackgroundFileName;
}

void Topology::removeBackgroundCache()
{
    const QString path = backgroundCachePath();
    if (!path.isEmpty() && QFileInfo::exists(path))
        QFile::remove(path);
}

void Topology::downloadBackground()
{
    if (!d->proxy)
        return;
    d->proxy->begin_getBackgroundImageProxy(
        this, [this](const Korrin::FileTransferPrx& transfer) { _backgroundDownloadSlot(transfer); });
}

void Topology::_backgroundDownloadSlot(Korrin::FileTransferPrx fileTransferPrx)
{
    const QString path = backgroundCachePath();
    const Ice::ObjectAdapterPtr adapter = PrivateSessionAccessor::currentObjectAdapter();
    if (path.isEmpty() || !fileTransferPrx || !adapter) {
        Q_EMIT backgroundDownloadFailed(tr("No local cache for the background image of topology %1").arg(uuid()));
        return;
    }
    // The old image has to go first, because startDownload(false) does not start over an existing
    // file, as the message below reports.
    removeBackgroundCache();
    if (!FileTransferClient::makeDirectory(QFileInfo(path).absolutePath())) {
        Q_EMIT backgroundDownloadFailed(
            tr("A problem occured while making the directory %1").arg(QFileInfo(path).absolutePath()));
        return;
    }
    auto* client = new FileTransferClient(new Korrin::FileTransferClient(fileTransferPrx, adapter),
                                          BackgroundFileName, this);
    // Remembers the transfer in progress; _releaseTransfer() clears the pointer when it ends.
    d->backgroundDownloader = client;
    // Both end signals and the target path are set before the start, so that an early end is not
    // missed.
    connect(client, &FileTransferClient::transferFinished, this, &Topology::_backgroundDownloadFinishedSlot);
    connect(client, &FileTransferClient::transferFailed, this, &Topology::_backgroundDownloadFailedSlot);
    client->setLocalFilePath(path);
    if (!client->startDownload(false)) {
        // A transfer that did not start is released here by hand, as the end slots are relied on
        // only for one that did.
        _releaseTransfer(client);
        Q_EMIT backgroundDownloadFailed(tr("File download aborted. File %1 already exists.").arg(path));
    }
}

void Topology::_releaseTransfer(QObject* transfer)
{
    if (!transfer)
        return;
    // Each pointer is cleared only if it still names this transfer, so the end of an older
    // transfer does not make the topology forget a newer one.
    if (transfer == d->backgroundDownloader)
        d->backgroundDownloader = nullptr;
    if (transfer == d->backgroundUploader)
        d->backgroundUploader = nullptr;
    // Deletion is deferred because the end slots run inside a signal of this very object.
    transfer->deleteLater();
}

void Topology::_backgroundDownloadFinishedSlot(QString remoteFileName, QString localFileName)
{
    Q_UNUSED(remoteFileName);
    Q_UNUSED(localFileName);
    // sender() is the transfer only while a signal is being delivered, so this slot must be
    // reached by its connection and not called directly.
    _releaseTransfer(sender());
    // This is the signal that _getLayoutOptionsSlot() held back until the image had arrived.
    Q_EMIT topologyLayoutOptionsChanged();
}

void Topology::_backgroundDownloadFailedSlot(QString reason)
{
    _releaseTransfer(sender());
    Q_EMIT backgroundDownloadFailed(reason);
}

void Topology::uploadBackground(const QString& localFilePath)
{
    // Kept until the transfer proxy arrives, because _backgroundUploadSlot() reads the path from
    // here.
    d->backgroundUploadPath = localFilePath;
    if (!d->proxy)
        return;
    d->proxy->begin_getBackgroundImageProxy(
        this, [this](const Korrin::FileTransferPrx& transfer) { _backgroundUploadSlot(transfer); });
}

void Topology::_backgroundUploadSlot(Korrin::FileTransferPrx fileTransferPrx)
{
    const Ice::ObjectAdapterPtr adapter = PrivateSessionAccessor::currentObjectAdapter();
    if (!fileTransferPrx || !adapter) {
        Q_EMIT backgroundUploadFailed(tr("The platform gave no transfer for the background image"));
        return;
    }
    auto* client = new FileTransferClient(new Korrin::FileTransferClient(fileTransferPrx, adapter),
                                          BackgroundFileName, this);
    d->backgroundUploader = client;
    connect(client, &FileTransferClient::transferFinished, this, &Topology::_backgroundUploadFinishedSlot);
    connect(client, &FileTransferClient::transferFailed, this, &Topology::_backgroundUploadFailedSlot);
    client->setLocalFilePath(d->backgroundUploadPath);
    client->startUpload();
}

void Topology::_backgroundUploadFinishedSlot()
{
    _releaseTransfer(sender());
    // The image flag is set on the platform only after the upload has ended, with size and colour
    // as they are now, so the image is there when the options announce it.
    if (d->proxy)
        d->proxy->begin_setLayoutOptions(Vsr::TopologyLayoutOptions(d->layout.width, d->layout.height,
                                                                    d->layout.backgroundColor, true));
}

void Topology::_backgroundUploadFailedSlot(QString reason)
{
    _releaseTransfer(sender());
    Q_EMIT backgroundUploadFailed(reason);
}

// ---------------------------------------------------------------------------
// Entry, users and flags

void Topology::updateEntry(VsrClient::TopologyEntry* edited)
{
    if (!edited || !d->proxy)
        return;
    const Vsr::TopologyEntryPtr value = edited->topologyEntryPtr();
    const Korrin::ACLList editedAcls = edited->acls();
    const Korrin::ACLList currentAcls = d->entry ? d->entry->acls() : Korrin::ACLList();
    // The sizes are compared first because std::equal() reads as many current ACLs as there are
    // edited ones. The comparison goes by position, so the same ACLs in another order count as a
    // change.
    const bool sameAcls = editedAcls.size() == currentAcls.size()
                          && std::equal(editedAcls.cbegin(), editedAcls.cend(), currentAcls.cbegin(),
                                        &CatalogItem::sameAccessControlList);
    if (sameAcls) {
        d->proxy->begin_updateEntry(value);
        return;
    }
    // The ACLs go first and the entry follows only when they were accepted, so a refusal leaves
    // the entry unsent too. The name is copied because the edited object may be gone by the time
    // the answer comes.
    const QString name = edited->name();
    d->proxy->begin_setACLs(editedAcls, this, [this, value, name](bool accepted) {
        if (!accepted) {
            qCritical().noquote() << tr("Unable to update '%1' access control policies.").arg(name);
            return;
        }
        d->proxy->begin_updateEntry(value);
    });
}

void Topology::_entryModifiedSlot(QString uuid)
{
    Q_UNUSED(uuid);
    d->proxy->begin_getEntry(this, [this](const Vsr::TopologyEntryPtr& entry) { _getEntrySlot(entry); });
}

void Topology::_getEntrySlot(Vsr::TopologyEntryPtr entry)
{
    // Only an entry that has been loaded is updated; a null answer leaves the old data in place.
    if (!d->entry || !entry)
        return;
    // The data is replaced inside the existing entry object, so pointers obtained from entry()
    // stay valid.
    d->entry->setData(entry);
    Q_EMIT topologyChanged();
}

void Topology::_aclsChangedSlot(Korrin::ACLList aclList)
{
    if (d->entry)
        d->entry->setAcls(aclList);
    _accessChangedSlot();
}

void Topology::_accessChangedSlot()
{
    // Reached both from the ACLs of this topology and from the ACL manager's signal, since either
    // can change what the user may do with each entity.
    for (GenericEntity* entity : qAsConst(d->entities))
        entity->forgetRemoteDisplayRefusal();
}

void Topology::_modifiedSlot(QString uuid, bool isModified)
{
    Q_UNUSED(uuid);
    // A push that repeats the known state emits nothing.
    if (isModified == d->isModified)
        return;
    d->isModified = isModified;
    Q_EMIT topologyChanged();
}

bool Topology::isModified() const
{
    return d->isModified;
}

Vsr::BalancingBehaviorMap Topology::behaviorMap() const
{
    return d->behaviorMap;
}

QList<qlonglong> Topology::connectedUsers() const
{
    return d->connectedUsers;
}

void Topology::setConnectedUsers(QList<qlonglong> users)
{
    // Replaces the whole list without a signal, unlike the two methods below, which announce their
    // change.
    d->connectedUsers = users;
}

void Topology::addConnectedUser(qlonglong userId)
{
    // A user id is appended even if it is already listed, and the signal is emitted for each call.
    d->connectedUsers.append(userId);
    Q_EMIT connectedUserAdded(userId);
}

void Topology::removeConnectedUser(qlonglong userId)
{
    if (!d->connectedUsers.contains(userId))
        return;
    // Takes out every occurrence of the id and emits one signal; an id that is not listed is
    // ignored without one.
    d->connectedUsers.removeAll(userId);
    Q_EMIT connectedUserRemoved(userId);
}

} // namespace VsrClient
