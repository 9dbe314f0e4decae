/*
 * Keeps a registry of topology objects by UUID and changes it on user requests and platform
 * events. load() sends two requests and counts outstanding answers in pendingLoads; at zero the
 * platform's events are connected and loaded() is emitted. Topology proxies from requests,
 * start-up or events go through _createTopologyObject to _addTopology, which keeps one object per
 * UUID. Answers arrive later, so they work with ids, UUIDs or guarded pointers taken beforehand.
 * loadingUuids keeps a topology being opened from being fetched again by its own load event, and
 * pendingScreenshots holds images until the catalog knows their entry.
 */
#include <libvsrclient/TopologyManager.h>

#include <libvsrclient/EntityInfo.h>
#include <libvsrclient/EntityInfoHash.h>
#include <libvsrclient/PrivateSessionAccessor.h>
#include <libvsrclient/Session.h>
#include <libvsrclient/Topology.h>
#include <libvsrclient/TopologyEntry.h>
#include <libvsrclient/TopologyEntryCatalog.h>

#include <common/topologymanager.h>

#include <QtIce/QIceCallFailureLogger.h>
#include <QtIce/QIceObjectProxy.h>

#include <QDebug>
#include <QPointer>

namespace VsrClient
{

namespace
{

// The session's topology catalog, where entries are looked up by UUID and
// screenshots uploaded; null without a session.
TopologyEntryCatalog* topologyCatalog()
{
    Session* session = Session::instance();
    return session ? session->topologyEntryCatalog() : nullptr;
}

void setEntryStatus(qlonglong entryId, SynchronizationStatus status)
{
    if (TopologyEntryCatalog* catalog = topologyCatalog())
        catalog->setSynchronizationStatus(entryId, status);
}

qlonglong entryIdOf(const Topology* topology)
{
    // Zero stands for no topology or no catalog entry, as with an unsaved topology; saveTopology
    // tests for it before it uses the id as a key.
    const TopologyEntry* entry = topology ? topology->entry() : nullptr;
    return entry ? entry->id() : 0;
}

} // namespace

TopologyManagerPrivate::~TopologyManagerPrivate()
{
    // Registered topologies go with the manager, at once.
    const QList<Topology*> registered = topologies.values();
    // The registry is emptied before the objects are destroyed, so a lookup made during their
    // destruction finds nothing instead of a half-destroyed topology. The proxy is released only
    // after them.
    topologies.clear();
    qDeleteAll(registered);
    proxy.clear();
    delete entityInfoHash;
    entityInfoHash = nullptr;
}

TopologyManager::TopologyManager(Session* parent)
    : QObject(parent)
    , d(new TopologyManagerPrivate)
{
}

TopologyManager::~TopologyManager()
{
    delete d;
}

void TopologyManager::load(QSharedPointer<Vsr::ProxyTopologyManager> proxy)
{
    d->proxy = proxy;
    // One count for each of the two requests below, set before either is sent so that the first
    // answer alone cannot end the load. The hash must exist by then as well, because
    // _entityInfoLoaded drops an entity when there is none.
    d->pendingLoads = 2;
    d->entityInfoHash = new EntityInfoHash(this);

    d->proxy->begin_getListEntityInfo(
        this, [this](const Vsr::EntityInfoMap& map) { _loadGetEntityListInfoSlot(map); },
        [this](QSharedPointer<Ice::Exception> ex) { _loadFailed("getListEntityInfo", ex); });
    d->proxy->begin_getTopologies(
        this, [this](const Korrin::LongList& ids) { _loadGetTopologiesSlot(ids); },
        [this](QSharedPointer<Ice::Exception> ex) { _loadFailed("getTopologies", ex); });
}

QSharedPointer<Vsr::ProxyTopologyManager> TopologyManager::proxy() const
{
    return d->proxy;
}

EntityInfoHash* TopologyManager::entityInfoHash() const
{
    return d->entityInfoHash;
}

Topology* TopologyManager::topologyByUUID(const QString& uuid) const
{
    return d->topologies.value(uuid, nullptr);
}

Topology* TopologyManager::topologyByEntryId(qlonglong entryId)
{
    // Topologies without a catalog entry are passed over. QHash has no fixed order, so if several
    // shared an entry id, which one is found would be arbitrary.
    for (Topology* topology : qAsConst(d->topologies)) {
        if (topology->entry() && topology->entry()->id() == entryId)
            return topology;
    }
    return nullptr;
}

Topology* TopologyManager::topologyById(qlonglong topologyId) const
{
    for (Topology* topology : qAsConst(d->topologies)) {
        if (topology->id() == topologyId)
            return topology;
    }
    return nullptr;
}

void TopologyManager::createTopology(int width, int height, const QString& backgroundColor, bool backgroundImage,
                                     std::function<void(Topology*)> callback)
{
    if (!d->proxy) {
        if (callback)
            callback(nullptr);
        return;
    }
    Vsr::TopologyLayoutOptions options;
    options.width = width;
    options.height = height;
    options.backgroundColor = backgroundColor;
    options.hasBackgroundImage = backgroundImage;
    // A failure reaches the caller as a null topology, so that it never
    // waits for an answer that will not come.
    d->proxy->begin_createTopology(
        options, this, [this, callback](const Vsr::TopologyPrx& prx) { _createTopologyObject(prx, callback); },
        [this, callback](QSharedPointer<Ice::Exception> ex) {
            _logFailure("createTopology", ex);
            if (callback)
                callback(nullptr);
        });
}

void TopologyManager::loadTopologyByUUID(const QString& uuid, std::function<void(Topology*)> callback)
{
    if (Topology* registered = d->topologies.value(uuid, nullptr)) {
        if (callback)
            callback(registered);
        return;
    }
    // Marked before the request is sent, because the platform's load event may arrive ahead of the
    // answer and _topologyLoadedSlot would then fetch the same topology again. Each path that ends
    // without a topology must take the mark off, or later load events for this UUID would stay
    // ignored; on success _addTopology removes it.
    d->loadingUuids.insert(uuid);
    TopologyEntryCatalog* catalog = topologyCatalog();
    TopologyEntry* entry = catalog ? catalog->topologyEntryByUuid(uuid) : nullptr;
    if (!entry || !d->proxy) {
        // Nothing was asked: the platform's load event for this UUID, should
        // another client cause one, is followed again.
        d->loadingUuids.remove(uuid);
        if (callback)
            callback(nullptr);
        return;
    }
    // The request needs the catalog entry's id, not the UUID. Two overlapping calls for one UUID
    // both send it; the second object to load is discarded by _addTopology and both callbacks get
    // the registered one.
    d->proxy->begin_loadTopology(
        entry->id(), this,
        [this, uuid, callback](const Vsr::TopologyPrx& prx) {
            _createTopologyObject(prx, [this, uuid, callback](Topology* topology) {
                // Without a topology the platform's load event for this
                // UUID is followed again.
                if (!topology)
                    d->loadingUuids.remove(uuid);
                if (callback)
                    callback(topology);
            });
        },
        [this, uuid, callback](QSharedPointer<Ice::Exception> ex) {
            _logFailure("loadTopology", ex);
            d->loadingUuids.remove(uuid);
            if (callback)
                callback(nullptr);
        });
}

void TopologyManager::saveTopology(Topology* topology, TopologyEntry* newEntry,
                                   std::function<void(QString, bool, QString)> callback,
                                   const Korrin::ByteArray& screenshot)
{
    if (!topology || !d->proxy) {
        if (callback)
            callback(topology ? topology->uuid() : QString(), false, QString());
        return;
    }
    // The answer must not touch a topology unloaded meanwhile.
    const QPointer<Topology> guarded(topology);
    const QString uuid = topology->uuid();
    const bool firstSave = newEntry != nullptr;

    auto answered = [this, guarded, uuid, firstSave, callback, screenshot](bool result) {
        // The object was destroyed while the save ran: the platform's result is still passed on,
        // with the UUID read beforehand, but no screenshot is sent since the entry id can no
        // longer be read.
        if (!guarded) {
            if (callback)
                callback(uuid, result, QString());
            return;
        }
        if (!result) {
            if (callback)
                callback(guarded->uuid(), false, QString());
            return;
        }
        Topology* saved = guarded.data();
        auto finish = [this, saved, callback, screenshot] {
            _uploadScreenshot(screenshot, entryIdOf(saved));
            if (callback)
                callback(saved->uuid(), true, QString());
        };
        // A first save gives the topology its catalog entry; until the
        // topology has fetched it, its entry id is still 0 and a screenshot
        // kept under that id would never be uploaded.
        if (firstSave && entryIdOf(saved) == 0)
            saved->_refreshEntry(finish);
        else
            finish();
    };
    auto failed = [guarded, uuid, callback](QSharedPointer<Ice::Exception> ex) {
        if (callback)
            callback(guarded ? guarded->uuid() : uuid, false, _saveErrorText(ex));
    };
    if (newEntry)
        d->proxy->begin_saveNewTopology(topology->id(), newEntry->topologyEntryPtr(), this, answered, failed);
    else
        d->proxy->begin_saveTopology(topology->id(), this, answered, failed);
}

void TopologyManager::saveTopologyAs(Topology* topology, TopologyEntry* entry,
                                     std::function<void(QString, QString, bool, QString)> callback,
                                     const Korrin::ByteArray& screenshot)
{
    if (!topology || !entry || !d->proxy) {
        // The entry belongs to the manager from the call on, so it is deleted on this early exit
        // too; deleting null does nothing.
        delete entry;
        if (callback)
            callback(topology ? topology->uuid() : QString(), QString(), false, QString());
        return;
    }
    const QPointer<Topology> guarded(topology);
    const QString uuid = topology->uuid();

    auto answered = [this, guarded, uuid, callback, screenshot](bool result) {
        // Without the object the new UUID cannot be read, so the callback gets false and a message
        // even when the platform answered true.
        if (!guarded) {
            if (callback)
                callback(uuid, QString(), false, tr("The topology was unloaded before its save completed."));
            return;
        }
        if (!result) {
            if (callback)
                callback(guarded->uuid(), QString(), false, QString());
            return;
        }
        Topology* saved = guarded.data();
        const QString oldUuid = saved->uuid();
        // The refresh answer is bound to the topology: it does not run for a
        // topology destroyed meanwhile.
        saved->_refreshEntry([this, saved, oldUuid, callback, screenshot] {
            const QString newUuid = saved->uuid();
            // Searched by object, not by key: the platform's saved-as event may already have moved
            // it from the old UUID to the new one. The loop must stop right after the change, as
            // erasing and inserting make the iterator invalid. A topology that is no longer
            // registered is not put back.
            for (auto it = d->topologies.begin(); it != d->topologies.end(); ++it) {
                if (it.value() == saved) {
                    d->topologies.erase(it);
                    d->topologies.insert(newUuid, saved);
                    break;
                }
            }
            _uploadScreenshot(screenshot, entryIdOf(saved));
            if (callback)
                callback(oldUuid, newUuid, true, QString());
        });
    };
    auto failed = [guarded, uuid, callback](QSharedPointer<Ice::Exception> ex) {
        if (callback)
            callback(guarded ? guarded->uuid() : uuid, QString(), false, _saveErrorText(ex));
    };
    d->proxy->begin_saveTopologyAs(topology->id(), entry->topologyEntryPtr(), this, answered, failed);
    // The request holds its own reference to the entry's data.
    delete entry;
}

void TopologyManager::closeTopology(const QString& uuid)
{
    Topology* topology = d->topologies.value(uuid, nullptr);
    if (topology && d->proxy)
        d->proxy->begin_closeTopology(topology->id());
}

void TopologyManager::unloadTopologyByUUID(const QString& uuid)
{
    Topology* topology = d->topologies.value(uuid, nullptr);
    if (!topology || !d->proxy) {
        qDebug() << tr("Topology is not in cache. Could not request unload.");
        return;
    }
    // Id and name are read now, since the topology may be destroyed by the time the answer
    // arrives. The request itself takes the topology's own id; the entry id serves only to mark
    // the catalog entry.
    const qlonglong entryId = entryIdOf(topology);
    const QString refusal =
        tr("Could not unload topology '%1'").arg(topology->entry() ? topology->entry()->name() : QString());
    setEntryStatus(entryId, Synchronizing);
    d->proxy->begin_unloadTopology(
        topology->id(), this, [this, entryId, refusal](bool result) { _entryRequestAnswered(result, entryId, refusal); },
        [this, entryId](QSharedPointer<Ice::Exception> ex) { _entryRequestFailed("unloadTopology", entryId, ex); });
}

void TopologyManager::deleteTopologyByUUID(const QString& uuid)
{
    // Works from the catalog rather than the registry, so a topology that is not loaded can be
    // deleted as well. The request takes the entry id, unlike unloading, and a loaded topology
    // stays registered until the unload event.
    TopologyEntryCatalog* catalog = topologyCatalog();
    TopologyEntry* entry = catalog ? catalog->topologyEntryByUuid(uuid) : nullptr;
    if (!entry || !d->proxy) {
        qDebug() << tr("Topology is not in cache. Could not delete.");
        return;
    }
    const qlonglong entryId = entry->id();
    const QString refusal = tr("Could not delete topology '%1'").arg(entry->name());
    setEntryStatus(entryId, Synchronizing);
    d->proxy->begin_deleteTopology(
        entryId, this, [this, entryId, refusal](bool result) { _entryRequestAnswered(result, entryId, refusal); },
        [this, entryId](QSharedPointer<Ice::Exception> ex) { _entryRequestFailed("deleteTopology", entryId, ex); });
}

void TopologyManager::_entryRequestAnswered(bool result, qlonglong entryId, const QString& refusal) const
{
    if (!result)
        qCritical() << refusal;
    setEntryStatus(entryId, Synchronized);
}

void TopologyManager::_entryRequestFailed(const char* operation, qlonglong entryId,
                                          const QSharedPointer<Ice::Exception>& exception) const
{
    // The entry shows the failure instead of a request pending for good.
    _logFailure(operation, exception);
    setEntryStatus(entryId, SynchronizationFailed);
}

QString TopologyManager::_saveErrorText(const QSharedPointer<Ice::Exception>& exception)
{
    if (const auto* saveError = dynamic_cast<const Vsr::SaveError*>(exception.data()))
        return saveError->reason;
    return tr("Unknown exception: %1").arg(exception ? QString::fromUtf8(exception->what()) : QString());
}

void TopologyManager::_uploadScreenshot(const Korrin::ByteArray& screenshot, qlonglong entryId)
{
    TopologyEntryCatalog* catalog = topologyCatalog();
    // The entry of a fresh save may reach the catalog after the save's answer; the image then
    // waits under the entry id until _topologyEntryAddedSlot sees that id. A second image kept for
    // the same id replaces the first.
    if (catalog && catalog->topologyEntry(entryId))
        catalog->setScreenshot(entryId, screenshot);
    else
        d->pendingScreenshots.insert(entryId, screenshot);
}

void TopologyManager::_topologyEntryAddedSlot(TopologyEntry* entry)
{
    if (!entry || !d->pendingScreenshots.contains(entry->id()))
        return;
    // Sending the screenshot updates the entry at once: the update waits
    // until every receiver of this addition knows the entry.
    const qlonglong entryId = entry->id();
    QMetaObject::invokeMethod(
        this,
        [this, entryId] {
            TopologyEntryCatalog* catalog = topologyCatalog();
            // Checked again because things may have changed while the call was queued. If the
            // entry was added twice, two calls wait: the first takes the screenshot and the second
            // finds none, so it is sent once.
            if (!d->pendingScreenshots.contains(entryId) || !catalog || !catalog->topologyEntry(entryId))
                return;
            catalog->setScreenshot(entryId, d->pendingScreenshots.take(entryId));
        },
        Qt::QueuedConnection);
}

void TopologyManager::_createTopologyObject(const Vsr::TopologyPrx& proxy, const TopologyCallback& callback)
{
    PrivateSessionAccessor* accessor = PrivateSessionAccessor::instance();
    // At start-up a call without a callback has been counted in pendingLoads, but only for a
    // non-null proxy, so only that case is counted down. After start-up the count is zero and the
    // decrement does nothing.
    if (!proxy || !accessor) {
        if (callback)
            callback(nullptr);
        else if (proxy)
            _decrementPendingLoads();
        return;
    }
    auto* topology = new Topology(this);
    // Both signals are connected before load() is called, so an outcome reported straight away is
    // not missed. The callback gets what _addTopology registered, which may be another object than
    // this one.
    connect(topology, &Topology::loaded, this, [this, topology, callback] {
        Topology* registered = _addTopology(topology);
        if (callback)
            callback(registered);
        else
            _decrementPendingLoads();
    });
    // A topology that cannot load is dropped; the caller gets null and a
    // start-up load counts it as answered.
    connect(topology, &Topology::loadFailed, this, [this, topology, callback] {
        topology->deleteLater();
        if (callback)
            callback(nullptr);
        else
            _decrementPendingLoads();
    });
    topology->load(QSharedPointer<Vsr::ProxyTopology>(new Vsr::ProxyTopology(proxy, accessor->objectAdapter()),
                                                      deleteQIceObjectProxy));
}

Topology* TopologyManager::_addTopology(Topology* topology)
{
    const QString uuid = topology->uuid();
    d->loadingUuids.remove(uuid);
    if (uuid.isEmpty()) {
        // A topology whose entry never arrived cannot be looked up.
        topology->deleteLater();
        return nullptr;
    }
    // Two loads of one UUID can overlap. The object registered first is kept, since others may
    // hold its pointer, and no signals are sent again; the newcomer is deleted later because this
    // runs inside its own loaded signal.
    if (Topology* registered = d->topologies.value(uuid, nullptr)) {
        if (registered != topology)
            topology->deleteLater();
        return registered;
    }
    d->topologies.insert(uuid, topology);
    Q_EMIT topologyAdded(topology);
    Q_EMIT topologyLoaded(uuid);
    return topology;
}

void TopologyManager::_loadGetEntityListInfoSlot(const Vsr::EntityInfoMap& entityInfoMap)
{
    // This answer's own count is given back last, so the total cannot reach zero while entities
    // are still being made, even if null proxies are counted down at once. With 2 pending and 3
    // entities the count goes to 5, then to 4, and the three load results take it to 1.
    d->pendingLoads += entityInfoMap.size();
    // QMap iterates in ascending entity id.
    for (auto it = entityInfoMap.cbegin(); it != entityInfoMap.cend(); ++it)
        _createEntityInfo(it.key(), it.value(), true);
    _decrementPendingLoads();
}

void TopologyManager::_loadGetTopologiesSlot(const Korrin::LongList& topologyIdList)
{
    d->pendingLoads += topologyIdList.size();
    for (const qint64 topologyId : topologyIdList) {
        d->proxy->begin_getTopologyById(
            topologyId, this, [this](const Vsr::TopologyPrx& topology) { _loadGetTopologyByIdSlot(topology); },
            [this](QSharedPointer<Ice::Exception> ex) { _loadFailed("getTopologyById", ex); });
    }
    _decrementPendingLoads();
}

void TopologyManager::_loadGetTopologyByIdSlot(const Vsr::TopologyPrx& topologyPrx)
{
    // The topology's registration counts the extra answer.
    if (topologyPrx) {
        // With one answer remaining, the count goes from 1 to 2 here and back to 1 at the end,
        // leaving the last count to the object's loaded or loadFailed signal. Without the extra
        // count the load would end before the topology is registered.
        ++d->pendingLoads;
        _createTopologyObject(topologyPrx, TopologyCallback());
    }
    _decrementPendingLoads();
}

void TopologyManager::_createEntityInfo(qlonglong entityId, const Vsr::EntityInfoPrx& proxy, bool counted)
{
    PrivateSessionAccessor* accessor = PrivateSessionAccessor::instance();
    // An entity of the start-up list must be counted down even when no object can be made, or
    // loaded() would never be emitted. Entities announced later by an event are not counted.
    if (!proxy || !accessor) {
        if (counted)
            _decrementPendingLoads();
        return;
    }
    auto* entityInfo = new EntityInfo(this);
    connect(entityInfo, &EntityInfo::loaded, this, [this, entityInfo, counted] {
        _entityInfoLoaded(entityInfo);
        if (counted)
            _decrementPendingLoads();
    });
    if (counted)
        connect(entityInfo, &EntityInfo::loadFailed, this, &TopologyManager::_decrementPendingLoads);
    entityInfo->load(entityId, QSharedPointer<Vsr::ProxyEntityInfo>(
                                   new Vsr::ProxyEntityInfo(proxy, accessor->objectAdapter()), deleteQIceObjectProxy));
}

void TopologyManager::_entityInfoLoaded(EntityInfo* entityInfo)
{
    if (entityInfo && d->entityInfoHash)
        d->entityInfoHash->_addEntityInfo(entityInfo);
}

void TopologyManager::_logFailure(const char* operation, const QSharedPointer<Ice::Exception>& exception) const
{
    QIceCallFailureLogger(operation, __FILE__, __LINE__, Q_FUNC_INFO)(exception);
}

void TopologyManager::_loadFailed(const char* operation, const QSharedPointer<Ice::Exception>& exception)
{
    _logFailure(operation, exception);
    _decrementPendingLoads();
}

void TopologyManager::_decrementPendingLoads()
{
    // Topologies fetched after a load event also come here without having been counted; the guard
    // keeps the count from going below zero.
    if (d->pendingLoads <= 0)
        return;
    if (--d->pendingLoads == 0)
        _finishLoad();
}

void TopologyManager::_finishLoadIfDone()
{
    if (d->pendingLoads == 0)
        _finishLoad();
}

void TopologyManager::_finishLoad()
{
    // Runs once, as a second pass would connect every event twice. The events are connected only
    // now, so a topology from a load event cannot use up a start-up count. Receivers of loaded()
    // find the event slots in place.
    if (_loaded)
        return;
    _loaded = true;
    Vsr::ProxyTopologyManager* proxy = d->proxy.data();
    connect(proxy, &Vsr::ProxyTopologyManager::addEntityInfo, this, &TopologyManager::_addEntityInfoSlot);
    connect(proxy, &Vsr::ProxyTopologyManager::removeEntityInfo, this, &TopologyManager::_removeEntityInfoSlot);
    connect(proxy, &Vsr::ProxyTopologyManager::topologyLoaded, this, &TopologyManager::_topologyLoadedSlot);
    connect(proxy, &Vsr::ProxyTopologyManager::topologyUnloaded, this, &TopologyManager::_topologyUnloadedSlot);
    connect(proxy, &Vsr::ProxyTopologyManager::topologyModified, this, &TopologyManager::_topologyModifiedSlot);
    connect(proxy, &Vsr::ProxyTopologyManager::userOpenedTopology, this, &TopologyManager::_userOpenedTopologySlot);
    connect(proxy, &Vsr::ProxyTopologyManager::userClosedTopology, this, &TopologyManager::_userClosedTopologySlot);
    connect(proxy, &Vsr::ProxyTopologyManager::topologySavedAs, this, &TopologyManager::_topologySavedAsSlot);
    Q_EMIT loaded();
}

void TopologyManager::_addEntityInfoSlot(Ice::Long entityId, const QString& entityInfoPrxStr)
{
    if (!d->entityInfoHash || d->entityInfoHash->contains(entityId))
        return;
    PrivateSessionAccessor* accessor = PrivateSessionAccessor::instance();
    const Ice::CommunicatorPtr communicator = accessor ? accessor->communicator() : Ice::CommunicatorPtr();
    if (!communicator)
        return;
    Vsr::EntityInfoPrx proxy;
    try {
        // uncheckedCast does not contact the platform, so this does not wait for an answer;
        // stringToProxy throws on malformed text, which is logged and ends only this event.
        proxy = Vsr::EntityInfoPrx::uncheckedCast(communicator->stringToProxy(entityInfoPrxStr.toStdString()));
    } catch (const Ice::Exception& ex) {
        qWarning() << tr("Invalid entity information proxy for entity %1: %2")
                          .arg(entityId)
                          .arg(QString::fromStdString(ex.ice_id()));
        return;
    }
    _createEntityInfo(entityId, proxy, false);
}

void TopologyManager::_removeEntityInfoSlot(Ice::Long entityId)
{
    if (d->entityInfoHash)
        d->entityInfoHash->_removeEntityInfo(entityId);
}

void TopologyManager::_topologyLoadedSlot(const QString& topologyUUID, Ice::Long topologyId)
{
    // Topologies this client loads itself are not fetched twice.
    if (d->topologies.contains(topologyUUID) || d->loadingUuids.contains(topologyUUID) || !d->proxy)
        return;
    // The object made here has no callback; _addTopology announces it by topologyAdded and
    // topologyLoaded. A failed fetch is only logged, as no caller waits for it.
    d->proxy->begin_getTopologyById(
        topologyId, this, [this](const Vsr::TopologyPrx& prx) { _createTopologyObject(prx, TopologyCallback()); },
        [this](QSharedPointer<Ice::Exception> ex) { _logFailure("getTopologyById", ex); });
}

void TopologyManager::_topologyUnloadedSlot(const QString& topologyUUID, Ice::Long topologyId, bool isDeleted)
{
    // Listeners can still look the topology up.
    Q_EMIT topologyUnloaded(topologyUUID, isDeleted);
    // Taken out first, so receivers of topologyRemoved no longer find the topology in the
    // registry, yet deleteLater keeps the object alive during the signal. topologyRemoved is sent
    // only for a registered topology, topologyUnloaded in every case.
    Topology* topology = d->topologies.take(topologyUUID);
    if (topology) {
        topology->deleteLater();
        Q_EMIT topologyRemoved(topologyId);
    }
}

void TopologyManager::_topologyModifiedSlot(const QString& topologyUUID, bool isModified)
{
    Q_EMIT topologyModified(topologyUUID, isModified);
}

void TopologyManager::_topologySavedAsSlot(const QString& oldUUID, const QString& newUUID)
{
    // The save-as answer may have moved the topology already.
    if (Topology* topology = d->topologies.take(oldUUID)) {
        // Moves the object to the new key, so that lookups follow the entry it was saved under;
        // topologySavedAs is sent whether or not a move was needed.
        d->topologies.insert(newUUID, topology);
        Q_EMIT topologyAdded(topology);
    }
    Q_EMIT topologySavedAs(oldUUID, newUUID);
}

void TopologyManager::_userOpenedTopologySlot(Ice::Long userId, Ice::Long topologyId)
{
    // The event carries the topology's own id, not its UUID, hence the search. Topologies not
    // registered here are ignored, so their users are not recorded for later.
    if (Topology* topology = topologyById(topologyId))
        topology->addConnectedUser(userId);
}

void TopologyManager::_userClosedTopologySlot(Ice::Long userId, Ice::Long topologyId)
{
    if (Topology* topology = topologyById(topologyId))
        topology->removeConnectedUser(userId);
}

} // namespace VsrClient
