/*
 * Keeps the list of stations connected to an access point in step with the platform. _load
 * requests the list once the base class has a proxy, the reply replaces whatever was held, and
 * _finishLoad connects the join and leave signals, which edit the same list and are passed on as
 * this entity's own signals.
 */
#include <libvsrclient/entity/WifiAPEntity.h>

#include <libvsrclient/WifiAPEntry.h>

#include <QtIce/QIceProxyCast.h>

namespace VsrClient
{

WifiAPEntityPrivate::WifiAPEntityPrivate() = default;

WifiAPEntityPrivate::~WifiAPEntityPrivate() = default;

WifiAPEntity::WifiAPEntity(QObject* parent)
    : Entity(*new WifiAPEntityPrivate, parent)
{
}

WifiAPEntity::~WifiAPEntity() = default;

WifiAPEntityPrivate* WifiAPEntity::d_func() const
{
    // The constructor hands the base a WifiAPEntityPrivate, which is what makes this static cast
    // valid.
    return static_cast<WifiAPEntityPrivate*>(d_ptr);
}

QStringList WifiAPEntity::connectedPeers() const
{
    return d_func()->connectedPeers;
}

QString WifiAPEntity::ssid() const
{
    const WifiAPEntry* const entry = qobject_cast<const WifiAPEntry*>(d_func()->entry);
    if (!entry || !entry->wifiApEntryPtr())
        return QString();
    return entry->ssid();
}

void WifiAPEntity::createCaptureJob(Vsr::CaptureJobOptions options)
{
    if (!d_ptr->proxy)
        return;
    d_ptr->proxy->begin_startCapture(options, this, &WifiAPEntity::_createCaptureJobSlot, this,
                                     &WifiAPEntity::_createCaptureJobFailedSlot);
}

void WifiAPEntity::_load(Vsr::EntityQPrx proxy, Topology* topology)
{
    Entity::_load(proxy, topology);
    WifiAPEntityPrivate* const d = d_func();
    d->wifiApProxy = qiceProxyCast<Vsr::ProxyWifiAP, Vsr::WifiAPPrx>(d->proxy);
    if (!d->wifiApProxy)
        return;
    // Raised before the request goes out and lowered again in _loadConnectedPeersSlot, so the
    // request counts as part of loading.
    ++d->pendingLoads;
    d->wifiApProxy->begin_connectedPeers(
        this, [this](const Korrin::StringList& peers) { _loadConnectedPeersSlot(peers); },
        _loadFailureHandler("connectedPeers"));
}

void WifiAPEntity::_loadConnectedPeersSlot(Korrin::StringList connectedPeerList)
{
    // Kept as received, duplicates included.
    d_func()->connectedPeers = connectedPeerList;
    _decrementPendingLoads();
}

void WifiAPEntity::_finishLoad()
{
    WifiAPEntityPrivate* const d = d_func();
    if (d->wifiApProxy) {
        connect(d->wifiApProxy.data(), &Vsr::ProxyWifiAP::peerJoined, this, &WifiAPEntity::_peerJoinedSlot);
        connect(d->wifiApProxy.data(), &Vsr::ProxyWifiAP::peerLeft, this, &WifiAPEntity::_peerLeftSlot);
    }
    Entity::_finishLoad();
}

void WifiAPEntity::_peerJoinedSlot(QString peer)
{
    WifiAPEntityPrivate* const d = d_func();
    // A join for a peer already listed, for instance by the fetched list, is not announced again.
    if (d->connectedPeers.contains(peer))
        return;
    d->connectedPeers.append(peer);
    Q_EMIT peerJoined(peer);
}

void WifiAPEntity::_peerLeftSlot(QString peer)
{
    // With A, B, A held, A leaving removes both copies but emits one signal.
    if (d_func()->connectedPeers.removeAll(peer) > 0)
        Q_EMIT peerLeft(peer);
}

bool WifiAPEntity::setStatus(int status, QObject* receiver, std::function<void(QString)> onNodeName)
{
    WifiAPEntityPrivate* const d = d_func();
    if (status != d->status && (status == Vsr::UNDEFINED || status == Vsr::STOPPED)) {
        // The loop runs on a copy, so a slot that changes the list cannot disturb it.
        const QStringList peers = d->connectedPeers;
        for (const QString& peer : peers)
            Q_EMIT peerLeft(peer);
        d->connectedPeers.clear();
    }
    return Entity::setStatus(status, receiver, std::move(onNodeName));
}

} // namespace VsrClient
