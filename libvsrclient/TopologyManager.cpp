#include <libvsrclient/TopologyManager.h>

#include <libvsrclient/EntityInfo.h>
#include <libvsrclient/EntityInfoHash.h>
#include <libvsrclient/PrivateSessionAccessor.h>
#include <libvsrclient/Session.h>

#include <QtIce/QIceObjectProxy.h>

#include <QDebug>

namespace VsrClient
{

TopologyManagerPrivate::~TopologyManagerPrivate()
{
    // Registered topologies go with the manager; they are the manager's
    // children as well, so QObject would delete them later anyway.
    topologies.clear();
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

void TopologyManager::_loadGetEntityListInfoSlot(const Vsr::EntityInfoMap& entityInfoMap)
{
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
    // The open topology's client object is made here once it exists; until
    // then a loaded topology is only counted.
    Q_UNUSED(topologyPrx);
    _decrementPendingLoads();
}

void TopologyManager::_createEntityInfo(qlonglong entityId, const Vsr::EntityInfoPrx& proxy, bool counted)
{
    PrivateSessionAccessor* accessor = PrivateSessionAccessor::instance();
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

void TopologyManager::_loadFailed(const char* operation, const QSharedPointer<Ice::Exception>& exception)
{
    qCritical() << tr("Unhandled Exception %1 in begin_%2")
                       .arg(exception ? QString::fromStdString(exception->ice_id()) : QString(),
                            QLatin1String(operation));
    _decrementPendingLoads();
}

void TopologyManager::_decrementPendingLoads()
{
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
    if (_loaded)
        return;
    _loaded = true;
    Vsr::ProxyTopologyManager* proxy = d->proxy.data();
    connect(proxy, &Vsr::ProxyTopologyManager::addEntityInfo, this, &TopologyManager::_addEntityInfoSlot);
    connect(proxy, &Vsr::ProxyTopologyManager::removeEntityInfo, this, &TopologyManager::_removeEntityInfoSlot);
    connect(proxy, &Vsr::ProxyTopologyManager::topologyModified, this, &TopologyManager::_topologyModifiedSlot);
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

void TopologyManager::_topologyModifiedSlot(const QString& topologyUUID, bool isModified)
{
    Q_EMIT topologyModified(topologyUUID, isModified);
}

} // namespace VsrClient
