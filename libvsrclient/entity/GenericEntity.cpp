/*
 * Keeps a local copy of one platform entity and turns user actions into asynchronous requests on
 * its proxy. _load sends a fixed set of requests and counts their answers, failed ones included;
 * when the count reaches zero, _finishLoad connects the proxy's events and emits loaded(). After
 * that, events update the shared private data and tell the windows through refreshed(),
 * statusChanged() or entryChanged(). Edits go to a working copy of the entry, which is sent to the
 * platform and dropped when the entry changes there. Requests that are refused or fail meet in
 * _reportRequestFailure, which emits requestFailed().
 */
#include <libvsrclient/entity/GenericEntity.h>

#include <libvsrclient/AsyncGuard.h>
#include <libvsrclient/Capture.h>
#include <libvsrclient/EntityEntry.h>
#include <libvsrclient/EntryFactory.h>
#include <libvsrclient/PrivateSessionAccessor.h>
#include <libvsrclient/Session.h>
#include <libvsrclient/Topology.h>
#include <libvsrclient/TracerManager.h>

#include <common/LoggingCategories.h>
#include <common/exceptions.h>
#include <common/proxies_master.h>
#include <QtIce/QIceCallFailureLogger.h>

#include <QDebug>

namespace VsrClient
{

namespace
{

// Prefers the global session and falls back on the one held by the private accessor. Returns null
// when neither exists, which the callers must test for.
QSharedPointer<Vsr::ProxyMaster> sessionMaster()
{
    Session* session = Session::instance();
    if (!session && PrivateSessionAccessor::instance())
        session = PrivateSessionAccessor::instance()->session();
    return session ? session->masterProxy() : QSharedPointer<Vsr::ProxyMaster>();
}

// The adapter is needed to build tracer and capture proxies. It may be null, and the callers then
// leave the object out.
Ice::ObjectAdapterPtr sessionAdapter()
{
    PrivateSessionAccessor* accessor = PrivateSessionAccessor::instance();
    return accessor ? accessor->objectAdapter() : Ice::ObjectAdapterPtr();
}

QString exceptionText(const Ice::Exception& exception)
{
    return QString::fromUtf8(exception.what());
}

} // namespace

GenericEntityPrivate::GenericEntityPrivate()
{
    // These fields get explicit starting values that mean no console is known: UNKNOWNPROTOCOL
    // with port 0.
    remoteDisplayInfo.port = 0;
    remoteDisplayInfo.protocol = Vsr::UNKNOWNPROTOCOL;
    remoteDisplayInfo.tls = false;
}

GenericEntityPrivate::~GenericEntityPrivate()
{
    // The proxy references are released first. The entries go through deleteLater(), since they
    // may still be in use in the current event, while the captures have no parent and are deleted
    // at once.
    proxy.clear();
    tracer.clear();
    if (entry)
        entry->deleteLater();
    if (editableEntry)
        editableEntry->deleteLater();
    qDeleteAll(captures);
    captures.clear();
}

// Takes ownership of d, which must therefore come from new; subclasses pass their own extended
// private object.
GenericEntity::GenericEntity(GenericEntityPrivate& d, QObject* parent)
    : QObject(parent)
    , d_ptr(&d)
{
}

GenericEntity::~GenericEntity()
{
    // The tracer is unregistered while d_ptr still exists, since both the pointer to this entity
    // and the tracer are handed to the manager. During shutdown the session may already be gone.
    Session* session = Session::instance();
    if (session && session->tracerManager())
        session->tracerManager()->removeEntityTracer(this, d_ptr->tracer);
    delete d_ptr;
}

// ---- accessors ------------------------------------------------------------

qlonglong GenericEntity::id() const { return d_ptr->id; }
EntityEntry* GenericEntity::entry() const { return d_ptr->entry; }

qlonglong GenericEntity::entryId() const
{
    // Precondition: the entry has arrived. It is absent until _loadEntrySlot has run, and after a
    // load in which the entry could not be read; name() and entryTypeId() have the same need.
    return d_ptr->entry->id();
}

EntityEntry* GenericEntity::currentEntry() const
{
    // The working copy wins while one exists, so name() shows a rename before the platform has
    // confirmed it.
    return d_ptr->editableEntry ? d_ptr->editableEntry : d_ptr->entry;
}

QString GenericEntity::name() const
{
    return currentEntry()->name();
}

QString GenericEntity::entryTypeId() const
{
    // The Ice type id of the entry's data object, so it names the data's own class rather than the
    // C++ wrapper's.
    return QString::fromStdString(d_ptr->entry->entityEntryPtr()->ice_id());
}

int GenericEntity::status() const { return d_ptr->status; }
bool GenericEntity::isDefined() const { return d_ptr->status != Vsr::UNDEFINED; }
bool GenericEntity::isStarted() const { return d_ptr->status == Vsr::STARTED; }
Vsr::StatusList GenericEntity::allowedStatuses() const { return d_ptr->allowedStatuses; }
QStringList GenericEntity::supportedNodes() const { return d_ptr->supportedNodes; }
QString GenericEntity::nodeName() const { return d_ptr->nodeName; }
int GenericEntity::flags() const { return d_ptr->flags; }

QMap<int, Vsr::Plug> GenericEntity::plugs() const { return d_ptr->plugs; }

// Builds a new map keyed by the plug's own number, not by its key in the table. With plug 1 used
// and plug 2 free, the result holds only key 2.
QMap<int, Vsr::Plug> GenericEntity::availablePlugs() const
{
    QMap<int, Vsr::Plug> available;
    for (const Vsr::Plug& plug : d_ptr->plugs) {
        if (!plug.used)
            available.insert(static_cast<int>(plug.number), plug);
    }
    return available;
}

QMap<int, QString> GenericEntity::availablePlugLabels() const
{
    QMap<int, QString> labels;
    const QMap<int, Vsr::Plug> available = availablePlugs();
    for (auto it = available.cbegin(); it != available.cend(); ++it)
        labels.insert(it.key(), it.value().name);
    return labels;
}

QList<int> GenericEntity::availableInterfacesForCapture() const { return d_ptr->availableInterfacesForCapture; }
QHash<int, Capture*> GenericEntity::captures() const { return d_ptr->captures; }
Capture* GenericEntity::capture(int captureId) const { return d_ptr->captures.value(captureId, nullptr); }

bool GenericEntity::hasRunningCaptures() const
{
    for (Capture* capture : d_ptr->captures) {
        if (capture->isRunning())
            return true;
    }
    return false;
}

bool GenericEntity::isRemoteDisplayInUse() const { return d_ptr->remoteDisplayInUse; }

// ---- loading --------------------------------------------------------------

void GenericEntity::_load(Vsr::EntityQPrx proxy, Topology* topology)
{
    GenericEntityPrivate* const d = d_ptr;
    d->proxy = proxy;
    d->topology = topology;
    // One for each of the ten requests below, so adding or removing a request means changing this
    // number. Two of them are settled late: the entry when its supported nodes have arrived, and
    // the status after a node name request, if one is needed.
    d->pendingLoads = 10;
    // A second load starts without the error of the one before.
    d->loadError.clear();

    Vsr::ProxyEntity* p = proxy.data();
    // Each request has both a success and a failure handler, because an answer that settled
    // nothing would leave loading open for good.
    p->begin_getId(this, [this](Ice::Long id) { _loadIdSlot(id); }, _loadFailureHandler("getId"));
    p->begin_getEntry(this, [this](const Vsr::EntityEntryPtr& entry) { _loadEntrySlot(entry); },
                      _loadFailureHandler("getEntry"));
    p->begin_getStatus(this, [this](Vsr::Status status) { _loadStatusSlot(status); },
                       _loadFailureHandler("getStatus"));
    p->begin_getAllowedStatuses(this, [this](const Vsr::StatusList& statuses) { _loadAllowedStatusesSlot(statuses); },
                                _loadFailureHandler("getAllowedStatuses"));
    p->begin_getPlugs(this, [this](const Vsr::PlugMap& plugs) { _loadPlugsSlot(plugs); },
                      _loadFailureHandler("getPlugs"));
    p->begin_getAvailablePlugsForCapture(
        this, [this](const Korrin::IntList& interfaces) { _loadAvailablePlugsForCaptureSlot(interfaces); },
        _loadFailureHandler("getAvailablePlugsForCapture"));
    p->begin_getFlags(this, [this](Ice::Int flags) { _loadFlagsSlot(flags); }, _loadFailureHandler("getFlags"));
    p->begin_getTracer(this, [this](const Vsr::TracerPrx& tracer) { _loadTracerSlot(tracer); },
                       _loadFailureHandler("getTracer"));
    p->begin_getCaptures(this, [this](const Korrin::IntList& ids) { _loadCapturesSlot(ids); },
                         _loadFailureHandler("getCaptures"));
    p->begin_isRemoteDisplayInUse(this, [this](bool inUse) { _loadRemoteDisplayInUseSlot(inUse); },
                                  _loadFailureHandler("isRemoteDisplayInUse"));
}

QString GenericEntity::loadError() const
{
    // Empty when no load request failed. As loaded() is emitted after failures too, receivers have
    // to read this to tell a complete load from a partial one.
    return d_ptr->loadError;
}

// The returned handler keeps the operation pointer, not a copy of the text, so pass a string
// literal or another string that outlives the request.
std::function<void(QSharedPointer<Ice::Exception>)> GenericEntity::_loadFailureHandler(const char* operation)
{
    return [this, operation](QSharedPointer<Ice::Exception> exception) {
        QIceCallFailureLogger(operation, __FILE__, __LINE__, Q_FUNC_INFO)(exception);
        _loadAnswerFailed(exception ? QIceCallFailureLogger::exceptionName(*exception) : QString());
    };
}

void GenericEntity::_loadAnswerFailed(const QString& reason)
{
    // Once loading is over (a refreshed answer) a failure changes nothing.
    if (d_ptr->pendingLoads <= 0)
        return;
    // Only the first failure is kept; later ones are still logged by their handler and counted.
    if (d_ptr->loadError.isEmpty())
        d_ptr->loadError = reason.isEmpty() ? tr("unknown error") : reason;
    // A failure settles its request just as an answer does, so loaded() is still reached.
    _decrementPendingLoads();
}

void GenericEntity::_decrementPendingLoads()
{
    // Answers that arrive once loading is over (a refreshed list of allowed
    // statuses) count nothing.
    if (d_ptr->pendingLoads <= 0)
        return;
    // The test reads the value before the decrement: 2 becomes 1 and nothing happens, 1 becomes 0
    // and loading finishes. Later calls are stopped by the check above, so events are not
    // connected twice by this path.
    if (d_ptr->pendingLoads-- == 1)
        _finishLoad();
}

void GenericEntity::_finishLoadIfDone()
{
    if (d_ptr->pendingLoads == 0)
        _finishLoad();
}

// Events are connected only now, so that they cannot reach the slots while the first state is
// still being put together.
void GenericEntity::_finishLoad()
{
    Vsr::ProxyEntity* p = d_ptr->proxy.data();
    connect(p, &Vsr::ProxyEntity::capturableInterfacesListChanged, this,
            &GenericEntity::_capturableInterfacesListChangedSlot);
    connect(p, &Vsr::ProxyEntity::captureJobDelete, this, &GenericEntity::_captureJobDeletedSlot);
    connect(p, &Vsr::ProxyEntity::entryChanged, this, &GenericEntity::_entryChangedSlot);
    // The interfaceUsed event carries a capture id; it leads to the same fetch as the captures
    // listed at load time.
    connect(p, &Vsr::ProxyEntity::interfaceUsed, this, &GenericEntity::_downloadCapture);
    connect(p, &Vsr::ProxyEntity::interfaceReleased, this, &GenericEntity::_interfaceReleasedSlot);
    connect(p, &Vsr::ProxyEntity::plugListChanged, this, &GenericEntity::_plugListChangedSlot);
    connect(p, &Vsr::ProxyEntity::plugReleased, this, &GenericEntity::_plugReleasedSlot);
    connect(p, &Vsr::ProxyEntity::plugUsed, this, &GenericEntity::_plugUsedSlot);
    connect(p, &Vsr::ProxyEntity::statusChanged, this, &GenericEntity::_statusChangedSlot);
    // Snapshot events are passed straight on as signals of this entity, with no local state to
    // update.
    connect(p, &Vsr::ProxyEntity::currentSnapshotChanged, this, &GenericEntity::currentSnapshotChanged);
    connect(p, &Vsr::ProxyEntity::snapshotDeleted, this, &GenericEntity::snapshotDeleted);
    connect(p, &Vsr::ProxyEntity::allowedStatusListChanged, this, &GenericEntity::_allowedStatusChangedSlot);
    connect(p, &Vsr::ProxyEntity::remoteDisplayTaken, this, &GenericEntity::_remoteDisplayTaken);
    connect(p, &Vsr::ProxyEntity::remoteDisplayReleased, this, &GenericEntity::_remoteDisplayReleased);
    // Emitted last, so a receiver finds the events already connected. A subclass that connects its
    // own events should do so before calling this method, as DomainEntity does.
    Q_EMIT loaded();
}

void GenericEntity::_loadIdSlot(::Ice::Long entityId)
{
    d_ptr->id = entityId;
    _decrementPendingLoads();
}

void GenericEntity::_loadEntrySlot(::Vsr::EntityEntryPtr entry)
{
    // No entry (the platform refused to read it) is an answer that cannot
    // be used: like a failed request, it counts nothing.
    if (!entry) {
        const QString reason = tr("Entity %1 answered no entry").arg(d_ptr->id);
        qCritical().noquote() << reason;
        // Settles the entry's share of the count and records the reason unless an earlier failure
        // has already set one.
        _loadAnswerFailed(reason);
        return;
    }
    // Counted when the supported nodes have arrived.
    setEntry(entry);
}

void GenericEntity::_loadStatusSlot(::Vsr::Status currentStatus)
{
    // setStatus returns false when it had to ask for the node name. The count is then settled by
    // _loadNodeNameSlot, so exactly one of the two paths decrements it.
    if (setStatus(currentStatus, this, [this](QString name) { _loadNodeNameSlot(name); }))
        _decrementPendingLoads();
}

void GenericEntity::_loadAllowedStatusesSlot(::Vsr::StatusList allowedStatus)
{
    // Compared before the list is overwritten. This slot serves both the first load and the later
    // refreshes started by _allowedStatusChangedSlot.
    const bool changed = d_ptr->allowedStatuses != allowedStatus;
    d_ptr->allowedStatuses = allowedStatus;
    // Once loaded, a new list usually follows a status push that the windows
    // have already handled with the old one: tell them again, so that the
    // actions it allows are offered without waiting for another change.
    if (d_ptr->pendingLoads <= 0 && changed)
        Q_EMIT refreshed(this);
    // Has no effect after loading, when the count is already zero.
    _decrementPendingLoads();
}

void GenericEntity::_loadFlagsSlot(::Ice::Int flags)
{
    d_ptr->flags = flags;
    _decrementPendingLoads();
}

void GenericEntity::_loadTracerSlot(::Vsr::TracerPrx tracerProxy)
{
    // Without a tracer or an adapter the entity simply has no tracer; the answer is still counted
    // below.
    const Ice::ObjectAdapterPtr adapter = tracerProxy ? sessionAdapter() : Ice::ObjectAdapterPtr();
    if (tracerProxy && adapter) {
        d_ptr->tracer = QSharedPointer<Vsr::ProxyTracer>(new Vsr::ProxyTracer(tracerProxy, adapter),
                                                         deleteQIceObjectProxy);
        Session* session = Session::instance();
        // The tracer is registered with this entity as its key and is removed with the same pair
        // in the destructor.
        if (session && session->tracerManager())
            session->tracerManager()->addEntityTracer(this, d_ptr->tracer);
    }
    _decrementPendingLoads();
}

void GenericEntity::_loadEntryNodeInfoMapSlot(::Vsr::NodeInfoMap nodeMap)
{
    // Only the node names are kept; the details of each node in the map are dropped.
    d_ptr->supportedNodes = nodeMap.keys();
    _decrementPendingLoads();
}

void GenericEntity::_loadNodeNameSlot(QString nodeName)
{
    d_ptr->nodeName = nodeName;
    _decrementPendingLoads();
}

void GenericEntity::_loadCapturesSlot(const Korrin::IntList& captureIds)
{
    // Loading may end here, before any capture object exists.
    _decrementPendingLoads();
    // The captures are fetched outside the count, so loaded() may come before they exist. Each is
    // announced by captureJobUseInterface() once its object is in the table.
    for (const int captureId : captureIds)
        _fetchCapture(captureId);
}

void GenericEntity::_loadRemoteDisplayInUseSlot(bool inUse)
{
    d_ptr->remoteDisplayInUse = inUse;
    _decrementPendingLoads();
}

// ---- status ---------------------------------------------------------------

bool GenericEntity::setStatus(int status, QObject* receiver, std::function<void(QString)> onNodeName)
{
    // Returns true when nothing is left to wait for and false when onNodeName will be called
    // later. For example, going from UNDEFINED to STOPPED with no known node asks for the name and
    // returns false; going on to STARTED with the name known returns true.
    GenericEntityPrivate* const d = d_ptr;
    bool answered = true;
    if (status != d->status) {
        // Stored before the request and the signal, so that receivers of statusChanged() read the
        // new value.
        d->status = status;
        // An undefined entity is on no node. Clearing the name also makes the next definition ask
        // again, since a name is requested only when none is held.
        if (status == Vsr::UNDEFINED) {
            d->nodeName.clear();
        } else if (d->nodeName.isEmpty()) {
            // A node name that cannot be read is logged and left empty: the
            // waiting answer still comes.
            d->proxy->begin_getNodeName(receiver, onNodeName, [onNodeName](QSharedPointer<Ice::Exception> exception) {
                QIceCallFailureLogger("getNodeName", __FILE__, __LINE__, Q_FUNC_INFO)(exception);
                onNodeName(QString());
            });
            answered = false;
        }
    }
    // Emitted even when the status is unchanged, and without waiting for the node name; when that
    // name arrives after an event, _getNodeNameSlot emits refreshed().
    Q_EMIT statusChanged(this);
    return answered;
}

void GenericEntity::_statusChangedSlot(Ice::Int status, Ice::Long index)
{
    // Events carry a rising index, and one that is not newer than the last is ignored. With 7 as
    // the last index, 6 and 7 are dropped and 8 is applied, so a late event cannot bring back an
    // old status.
    if (static_cast<qint64>(index) <= d_ptr->lastStatusIndex)
        return;
    d_ptr->lastStatusIndex = index;
    // The result is not needed here, as no load count is waiting for the node name.
    setStatus(status, this, [this](QString name) { _getNodeNameSlot(name); });
}

void GenericEntity::_getNodeNameSlot(QString nodeName)
{
    d_ptr->nodeName = nodeName;
    Q_EMIT refreshed(this);
}

void GenericEntity::_allowedStatusChangedSlot()
{
    // The event has no list with it, so the list is requested again. The load slot can be reused
    // because it emits refreshed() once loading is over.
    d_ptr->proxy->begin_getAllowedStatuses(this, &GenericEntity::_loadAllowedStatusesSlot);
}

void GenericEntity::setNodeName(QString name)
{
    // Sets the value without a signal; a caller that changes several things can follow up with
    // emitRefreshed().
    d_ptr->nodeName = name;
}

// ---- entry ----------------------------------------------------------------

void GenericEntity::setEntry(Vsr::EntityEntryPtr entry)
{
    // Reached from _loadEntrySlot, so it must settle one pending answer on either path below:
    // through the node map, its failure handler, or directly when there is no master.
    GenericEntityPrivate* const d = d_ptr;
    d->entry = EntryFactory::createEntry(entry, this);
    const QSharedPointer<Vsr::ProxyMaster> master = sessionMaster();
    if (master)
        master->begin_getEntryNodeInfoMap(
            d->entry->entityEntryPtr(), this,
            [this](const Vsr::NodeInfoMap& nodeMap) { _loadEntryNodeInfoMapSlot(nodeMap); },
            _loadFailureHandler("getEntryNodeInfoMap"));
    else
        // Without the platform master no node is known: nothing to wait for.
        _decrementPendingLoads();
    d->entry->setEntityStatus(1);
}

void GenericEntity::_entryChangedSlot()
{
    d_ptr->proxy->begin_getEntry(this, &GenericEntity::entryUpdatedSlot);
}

void GenericEntity::entryUpdatedSlot(::Vsr::EntityEntryPtr entry)
{
    GenericEntityPrivate* const d = d_ptr;
    // A null answer leaves the current entry as it was, and an entity whose entry was never loaded
    // is not given one here.
    if (!d->entry || !entry)
        return;
    // The working copy was cloned from the old data, so keeping it would hide the new entry behind
    // currentEntry(). Edits that have not been sent are lost at this point.
    discardEditableEntry();
    // The rights on the entry may have changed with it.
    forgetRemoteDisplayRefusal();
    // The same entry object receives the new data, so pointers from entry() stay valid. The
    // properties are refreshed afterwards because they must follow the data just set.
    d->entry->setData(entry);
    d->entry->refreshProperties();
    const QSharedPointer<Vsr::ProxyMaster> master = sessionMaster();
    if (master) {
        master->begin_getEntryNodeInfoMap(
            d->entry->entityEntryPtr(), this,
            AsyncGuard(this, [this](const Vsr::NodeInfoMap& nodeMap) { _getEntryNodeInfoMap(nodeMap); }));
    }
    // Does not wait for the node map. At this moment supportedNodes() may still describe the old
    // entry; refreshed() follows when the new list is in.
    Q_EMIT entryChanged(this);
}

void GenericEntity::_getEntryNodeInfoMap(::Vsr::NodeInfoMap nodeMap)
{
    d_ptr->supportedNodes = nodeMap.keys();
    Q_EMIT refreshed(this);
}

EntityEntry* GenericEntity::editableEntry()
{
    GenericEntityPrivate* const d = d_ptr;
    // Cloned on first use and then shared by later callers. From then on currentEntry() and name()
    // read the copy. Returns null when no entry has been loaded.
    if (!d->editableEntry && d->entry)
        d->editableEntry = qobject_cast<EntityEntry*>(d->entry->clone(this));
    return d->editableEntry;
}

void GenericEntity::discardEditableEntry()
{
    // Deleted at once, not later, so a pointer obtained from editableEntry() must not be kept
    // across an entry update or a call to this method.
    delete d_ptr->editableEntry;
    d_ptr->editableEntry = nullptr;
}

void GenericEntity::updateEntry(EntityEntry* entry)
{
    if (!entry)
        return;
    // Only sends the data. The local entry is left alone and takes its new content from
    // entryUpdatedSlot after the platform's entryChanged event.
    d_ptr->proxy->begin_updateEntry(entry->entityEntryPtr());
}

void GenericEntity::rename(QString name)
{
    // Compares with the name of the working copy if there is one, so asking twice for the same new
    // name sends one request. The this-> is required because the parameter hides the method.
    if (name == this->name())
        return;
    EntityEntry* copy = editableEntry();
    // When the entry rejects the name, nothing is sent.
    if (copy && copy->changeName(name))
        updateEntry(copy);
}

void GenericEntity::emitRefreshed()
{
    Q_EMIT refreshed(this);
}

// ---- supported nodes ------------------------------------------------------

void GenericEntity::addSupportedNode(QString node)
{
    // A node already listed causes neither a duplicate nor a signal.
    if (d_ptr->supportedNodes.contains(node))
        return;
    d_ptr->supportedNodes.append(node);
    Q_EMIT refreshed(this);
}

void GenericEntity::removeSupportedNode(QString node)
{
    if (!d_ptr->supportedNodes.contains(node))
        return;
    d_ptr->supportedNodes.removeAll(node);
    Q_EMIT refreshed(this);
}

void GenericEntity::refreshSupportedNodes()
{
    const QSharedPointer<Vsr::ProxyMaster> master = sessionMaster();
    // The answer replaces the whole list, including names put in or taken out by
    // addSupportedNode() and removeSupportedNode().
    if (master && d_ptr->entry)
        master->begin_getEntryNodeInfoMap(d_ptr->entry->entityEntryPtr(), this, &GenericEntity::_getEntryNodeInfoMap);
}

// ---- life cycle -----------------------------------------------------------

void GenericEntity::define(QString node)
{
    GenericEntityPrivate* const d = d_ptr;
    // Three local conditions come before the request: the entity is undefined, STOPPED is allowed,
    // and the chosen node is among the supported ones. When one does not hold, the call only logs
    // and no failure signal is emitted.
    if (d->status == Vsr::UNDEFINED && d->allowedStatuses.contains(Vsr::STOPPED)) {
        if (d->supportedNodes.contains(node)) {
            d->proxy->begin_define(node, this, &GenericEntity::_defineSlot, this, &GenericEntity::_defineFailedSlot);
        } else {
            qDebug().noquote() << tr("Aborting 'define' operation. Entity %1 (%2) is not supported by node %3")
                                      .arg(name(), QString::number(d->id), node);
        }
    } else {
        qDebug().noquote() << tr("Aborting 'define' operation. Entity %1 (%2) is already defined.")
                                  .arg(name(), QString::number(d->id));
    }
}

void GenericEntity::start()
{
    GenericEntityPrivate* const d = d_ptr;
    // Handles a stopped entity only. DomainEntity overrides this for paused, saved and
    // guest-suspended domains and calls it for the rest.
    if (d->status == Vsr::STOPPED && d->allowedStatuses.contains(Vsr::STARTED)) {
        d->proxy->begin_start(this, &GenericEntity::_startSlot, this, &GenericEntity::_startFailedSlot);
    } else {
        qDebug().noquote() << tr("Aborting 'start' operation. Current entity %1 (%2) state forbid this operation.")
                                  .arg(name(), QString::number(d->id));
    }
}

void GenericEntity::stop()
{
    GenericEntityPrivate* const d = d_ptr;
    // An entity suspended by its guest can be stopped as well as a started one; both need STOPPED
    // among the allowed statuses.
    if ((d->status == Vsr::STARTED || d->status == Vsr::PMSUSPENDED) && d->allowedStatuses.contains(Vsr::STOPPED)) {
        // The message is passed as a function, so the name it contains is read when the failure
        // happens, not when the request is sent.
        d->proxy->begin_stop(this, [this](bool result) { _stopSlot(result); },
                             _requestFailureHandler("stop", [this] { return tr("Unable to stop entity %1").arg(name()); }));
    } else {
        qDebug().noquote() << tr("Aborting 'stop' operation. Entity %1 (%2) is not currently started")
                                  .arg(name(), QString::number(d->id));
    }
}

void GenericEntity::undefine()
{
    GenericEntityPrivate* const d = d_ptr;
    if (d->status == Vsr::UNDEFINED) {
        qDebug().noquote() << tr("Aborting 'undefine' operation. Entity %1 (%2) is not currently defined.")
                                  .arg(name(), QString::number(d->id));
        return;
    }
    // Unlike stop(), this does not look at the allowed statuses: any defined entity is sent to the
    // platform, and a refusal comes back as false or as an exception.
    d->proxy->begin_undefine(
        this, [this](bool result) { _undefineSlot(result); },
        _requestFailureHandler("undefine", [this] { return tr("Unable to undefine entity %1").arg(name()); }));
}

void GenericEntity::shutdown()
{
    // Sent without a local status check, so the platform's answer decides.
    d_ptr->proxy->begin_shutdown(
        this, [this](bool result) { _shutdownSlot(result); },
        _requestFailureHandler("shutdown", [this] { return tr("Unable to shutdown entity %1").arg(name()); }));
}

void GenericEntity::remove()
{
    // The topology carries out the removal, by id; an entity without a topology ignores the call.
    if (d_ptr->topology)
        d_ptr->topology->removeEntity(d_ptr->id);
}

void GenericEntity::_defineSlot(bool result)
{
    // A false answer means the platform refused without giving a reason, whereas exceptions take
    // the failure handlers. On true nothing is done: the status event brings the change.
    if (!result)
        _requestRefused(tr("Unable to define entity %1").arg(name()));
}

void GenericEntity::_undefineSlot(bool result)
{
    if (!result)
        _requestRefused(tr("Unable to undefine entity %1").arg(name()));
}

void GenericEntity::_startSlot(bool result)
{
    if (!result)
        _requestRefused(tr("Unable to start entity %1").arg(name()));
}

void GenericEntity::_stopSlot(bool result)
{
    if (!result)
        _requestRefused(tr("Unable to stop entity %1").arg(name()));
}

void GenericEntity::_shutdownSlot(bool result)
{
    if (!result)
        _requestRefused(tr("Unable to shutdown entity %1").arg(name()));
}

void GenericEntity::_removeSlot(bool result)
{
    if (!result)
        _requestRefused(tr("Unable to remove entity %1").arg(name()));
}

void GenericEntity::_requestRefused(const QString& message)
{
    qCritical().noquote() << message;
    // The empty reason makes _reportRequestFailure use its default sentence.
    _reportRequestFailure(message, QString());
}

std::function<void(QSharedPointer<Ice::Exception>)>
GenericEntity::_requestFailureHandler(const char* operation, std::function<QString()> message)
{
    // The operation pointer is kept as it is, so it must outlive the request, as a string literal
    // does. The log gets the operation and the exception, the user gets the message and the
    // readable reason.
    return [this, operation, message](QSharedPointer<Ice::Exception> exception) {
        QIceCallFailureLogger(operation, __FILE__, __LINE__, Q_FUNC_INFO)(exception);
        _reportRequestFailure(message(), failureReason(exception));
    };
}

void GenericEntity::_reportRequestFailure(const QString& message, const QString& reason)
{
    // The single place where requestFailed() is emitted; receivers can rely on a reason that is
    // not empty.
    Q_EMIT requestFailed(this, message, reason.isEmpty() ? tr("The platform refused the request.") : reason);
}

QString GenericEntity::failureReason(const QSharedPointer<Ice::Exception>& exception)
{
    // The platform's own message is preferred. A VsrError with an empty message, like another kind
    // of exception, falls back on the logger's general text. A null pointer makes the cast yield
    // null and takes the same path.
    if (const auto* error = dynamic_cast<const Vsr::VsrError*>(exception.data())) {
        if (!error->message.isEmpty())
            return error->message;
    }
    return QIceCallFailureLogger::exceptionText(exception);
}

namespace
{

// Text for the log only; what the user sees comes from failureReason(). It calls GenericEntity::tr
// because a free function has no translation context of its own.
QString lifeCycleFailure(const QSharedPointer<Ice::Exception>& exception)
{
    if (const auto* error = dynamic_cast<const Vsr::EntityError*>(exception.data())) {
        // Both values go into one arg() call, so a percent sign followed by a digit inside the
        // platform's message is not taken for a placeholder.
        return GenericEntity::tr("Caught EntityError exception: %1, %2").arg(error->message, error->detail);
    }
    return GenericEntity::tr("Caught unknown exception: %1")
        .arg(exception ? exceptionText(*exception) : QString());
}

} // namespace

void GenericEntity::_defineFailedSlot(QSharedPointer<Ice::Exception> exception)
{
    qCritical().noquote() << lifeCycleFailure(exception);
    _reportRequestFailure(tr("Unable to define entity %1").arg(name()), failureReason(exception));
}

void GenericEntity::_startFailedSlot(QSharedPointer<Ice::Exception> exception)
{
    qCritical().noquote() << lifeCycleFailure(exception);
    _reportRequestFailure(tr("Unable to start entity %1").arg(name()), failureReason(exception));
}

// ---- plugs ----------------------------------------------------------------

namespace
{

// Converts the wire map to the int keys used locally. Both the first load and the later list event
// replace the whole table with its result.
QMap<int, Vsr::Plug> plugTable(const Vsr::PlugMap& plugMap)
{
    QMap<int, Vsr::Plug> plugs;
    for (auto it = plugMap.cbegin(); it != plugMap.cend(); ++it)
        plugs.insert(static_cast<int>(it.key()), it.value());
    return plugs;
}

} // namespace

void GenericEntity::_loadPlugsSlot(::Vsr::PlugMap plugMap)
{
    d_ptr->plugs = plugTable(plugMap);
    _decrementPendingLoads();
}

void GenericEntity::_plugListChangedSlot(::Vsr::PlugMap plugMap)
{
    d_ptr->plugs = plugTable(plugMap);
    Q_EMIT refreshed(this);
}

void GenericEntity::_plugUsedSlot(Ice::Long plugId)
{
    auto it = d_ptr->plugs.find(static_cast<int>(plugId));
    // An event for an unknown plug adds nothing to the table, though refreshed() is still emitted.
    // The iterator gives access to the stored plug, so setting the flag changes the table itself.
    if (it != d_ptr->plugs.end())
        it->used = true;
    Q_EMIT refreshed(this);
}

void GenericEntity::_plugReleasedSlot(Ice::Long plugId)
{
    auto it = d_ptr->plugs.find(static_cast<int>(plugId));
    if (it != d_ptr->plugs.end())
        it->used = false;
    Q_EMIT refreshed(this);
}

// ---- captures -------------------------------------------------------------

void GenericEntity::_loadAvailablePlugsForCaptureSlot(::Korrin::IntList interfaceList)
{
    d_ptr->availableInterfacesForCapture = interfaceList;
    // Also emitted during loading, so a receiver may hear of the interfaces before loaded().
    Q_EMIT availableInterfacesForCaptureChanged(d_ptr->availableInterfacesForCapture);
    _decrementPendingLoads();
}

void GenericEntity::_capturableInterfacesListChangedSlot(::Korrin::IntList interfaceList)
{
    d_ptr->availableInterfacesForCapture = interfaceList;
    Q_EMIT availableInterfacesForCaptureChanged(d_ptr->availableInterfacesForCapture);
}

void GenericEntity::_fetchCapture(int captureId)
{
    // The id is captured because the answer holds only the proxy. The request has no place in the
    // load count.
    d_ptr->proxy->begin_getCaptureById(
        captureId, this, [this, captureId](const Vsr::CapturePrx& prx) { _getCaptureSlot(prx, captureId); });
}

void GenericEntity::_downloadCapture(Ice::Int captureId)
{
    // A capture that is already known is fetched again, and _getCaptureSlot then replaces its
    // object.
    _fetchCapture(captureId);
}

void GenericEntity::_getCaptureSlot(Vsr::CapturePrx prx, int captureId)
{
    if (!prx)
        return;
    const Ice::ObjectAdapterPtr adapter = sessionAdapter();
    // Without an adapter no proxy can be built; the capture is left out and no signal is emitted.
    if (!adapter)
        return;
    QSharedPointer<Vsr::ProxyCapture> proxy(new Vsr::ProxyCapture(prx, adapter), deleteQIceObjectProxy);
    Capture* capture = nullptr;
    try {
        // No parent is given: the captures table owns the object, and either the private
        // destructor or _captureJobDeletedSlot frees it.
        capture = new Capture(proxy, captureId, nullptr);
    } catch (const Ice::Exception& exception) {
        // The capture's description could not be read: no object is kept.
        // Stopping here keeps the exception out of the event loop.
        qCritical().noquote() << tr("Could not read capture job %1 of entity %2: %3")
                                     .arg(QString::number(captureId), name(), exceptionText(exception));
        return;
    }
    // The new object takes the slot before the old one is deleted, so the table does not hold a
    // dead pointer. Pointers to the old object become invalid here, and receivers should look the
    // capture up again by id.
    Capture* previous = d_ptr->captures.value(captureId, nullptr);
    d_ptr->captures.insert(captureId, capture);
    delete previous;
    Q_EMIT captureJobUseInterface(captureId);
}

void GenericEntity::_interfaceReleasedSlot(Ice::Int captureId)
{
    Capture* capture = d_ptr->captures.value(captureId, nullptr);
    // The release is still announced for a capture that has no object here, for example one whose
    // description could not be read.
    if (!capture) {
        Q_EMIT captureJobReleasedInterface(captureId);
        return;
    }
    qDebug().noquote() << tr("Entity %1 released interface %2 for capture job %3")
                              .arg(name(), QString::number(capture->interfaceNumber()), QString::number(captureId));
    try {
        // The state is read from the capture's proxy, and that call may throw. On failure the
        // previous flag is kept and the refresh below still runs.
        capture->d->running = capture->d->proxy->isRunning();
    } catch (const Ice::Exception& exception) {
        qCritical().noquote() << tr("Could not read the state of capture job %1 of entity %2: %3")
                                     .arg(QString::number(captureId), name(), exceptionText(exception));
    }
    // The signal is sent from the refresh callback, not directly, so that receivers are told after
    // the capture has been brought up to date.
    capture->refresh([this, captureId] { Q_EMIT captureJobReleasedInterface(captureId); });
}

void GenericEntity::_captureJobDeletedSlot(Ice::Int captureId)
{
    // Taken out of the table before the signal, so a lookup by id in a receiver returns null.
    // removeCaptureFiles() is emitted even if the capture was unknown, since files may exist
    // without an object.
    Capture* capture = d_ptr->captures.take(captureId);
    if (capture)
        capture->deleteLater();
    Q_EMIT removeCaptureFiles(captureId);
}

// Default for kinds that cannot capture: nothing is sent and no failure is signalled. DomainEntity
// overrides it with a real request.
void GenericEntity::createCaptureJob(Vsr::CaptureJobOptions options)
{
    Q_UNUSED(options);
    qDebug().noquote() << "Not supported yet.";
}

void GenericEntity::_createCaptureJobSlot(int captureId)
{
    // The new job is announced by the interfaceUsed push.
    Q_UNUSED(captureId);
}

void GenericEntity::_createCaptureJobFailedSlot(QSharedPointer<Ice::Exception> exception)
{
    QString message;
    // A platform error gives its own message; another exception gives its description, and a null
    // one an empty text.
    if (const auto* error = dynamic_cast<const Vsr::VsrError*>(exception.data())) {
        message = tr("Couldn't create capture job for entity %1. Received error is: \"%2\"").arg(name(), error->message);
    } else {
        message = tr("Couldn't create capture job for entity %1. Unknown error: %2")
                      .arg(name(), exception ? exceptionText(*exception) : QString());
    }
    if (lcVesloraCapture().isWarningEnabled())
        qCWarning(lcVesloraCapture).noquote() << message;
    // Emitted whether or not the logging category is enabled. Capture failures use this signal
    // instead of requestFailed().
    Q_EMIT createCaptureJobFailed(message);
}

// ---- remote display -------------------------------------------------------

void GenericEntity::_remoteDisplayTaken()
{
    // The flag is set before the signal, so a receiver that calls isRemoteDisplayInUse() gets the
    // new state.
    d_ptr->remoteDisplayInUse = true;
    Q_EMIT remoteDisplayTaken();
}

void GenericEntity::_remoteDisplayReleased()
{
    d_ptr->remoteDisplayInUse = false;
    Q_EMIT remoteDisplayReleased();
}

// Returns the connection details to use and remembers them without the password. An answer of
// UNKNOWNPROTOCOL, empty host and port 0 counts as a refusal; the same host and port with SPICE
// does not, because the protocol is known.
Vsr::RemoteDisplayInfo GenericEntity::_storeRemoteDisplayInfo(Vsr::RemoteDisplayInfo info)
{
    // No console at all, not even its kind: the platform's answer to a user
    // who may not use it.
    const bool refused = info.protocol == Vsr::UNKNOWNPROTOCOL && info.host.isEmpty() && info.port == 0;
    // For SPICE the host in the answer is replaced by the server address of the current session.
    // Without a session the answered host is kept.
    if (info.protocol == Vsr::SPICE) {
        Session* session = Session::instance();
        if (session)
            info.host = session->sessionInfo().serverAddress;
    }
    d_ptr->remoteDisplayInfo = info;
    // Only the stored copy loses its password; the value returned to the caller still has it.
    d_ptr->remoteDisplayInfo.password.clear();
    // Called for usable answers too, so a later success lifts an earlier refusal.
    _setRemoteDisplayRefused(refused);
    if (refused) {
        const QString message = tr("Unable to open the console of entity %1").arg(name());
        const QString reason = tr("You may not use this console.");
        qWarning().noquote() << message + QStringLiteral(": ") + reason;
        _reportRequestFailure(message, reason);
    }
    return info;
}

void GenericEntity::_remoteDisplayInfoFailed(const QSharedPointer<Ice::Exception>& exception)
{
    QIceCallFailureLogger("getRemoteDisplayInfo", __FILE__, __LINE__, Q_FUNC_INFO)(exception);
    // A failed request is reported but leaves the refusal flag alone: an exception does not show
    // that the user lacks the right.
    _reportRequestFailure(tr("Unable to open the console of entity %1").arg(name()), failureReason(exception));
}

bool GenericEntity::isRemoteDisplayRefused() const
{
    return d_ptr->remoteDisplayRefused;
}

void GenericEntity::forgetRemoteDisplayRefusal()
{
    // Lets the console be tried again; entryUpdatedSlot calls it when the entry changes.
    _setRemoteDisplayRefused(false);
}

void GenericEntity::_setRemoteDisplayRefused(bool refused)
{
    // Returning on an equal value avoids a needless refreshed(), as forgetRemoteDisplayRefusal()
    // runs on each entry update, usually with nothing to forget.
    if (d_ptr->remoteDisplayRefused == refused)
        return;
    d_ptr->remoteDisplayRefused = refused;
    // The console action follows.
    Q_EMIT refreshed(this);
}

} // namespace VsrClient
