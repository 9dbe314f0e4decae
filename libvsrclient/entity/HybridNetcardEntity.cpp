/*
 * Keeps a table of the MAC addresses seen on a card and signals its changes. Loading first runs
 * the base load, then casts the entity's proxy to the card's own kind and asks for the table as
 * one more pending load. Once the last loading answer is in, the card's events are connected and
 * the slots update the table one address at a time. All of this shares the one table in the
 * private part, which a change to a stopped or undefined status empties.
 */
#include <libvsrclient/entity/HybridNetcardEntity.h>

#include <QtIce/QIceProxyCast.h>

namespace VsrClient
{

HybridNetcardEntityPrivate::HybridNetcardEntityPrivate() = default;

HybridNetcardEntityPrivate::~HybridNetcardEntityPrivate() = default;

HybridNetcardEntity::HybridNetcardEntity(QObject* parent)
    : Entity(*new HybridNetcardEntityPrivate, parent)
{
}

HybridNetcardEntity::~HybridNetcardEntity() = default;

HybridNetcardEntityPrivate* HybridNetcardEntity::d_func() const
{
    // The cast holds because the constructor gives the base a HybridNetcardEntityPrivate and d_ptr
    // is never reseated.
    return static_cast<HybridNetcardEntityPrivate*>(d_ptr);
}

Vsr::MacAddressHash HybridNetcardEntity::macAddresses() const
{
    return d_func()->macAddresses;
}

void HybridNetcardEntity::createCaptureJob(Vsr::CaptureJobOptions options)
{
    if (!d_ptr->proxy)
        return;
    // The answer is a capture id or an exception, and both go to slots inherited from
    // GenericEntity.
    d_ptr->proxy->begin_startCapture(options, this, &HybridNetcardEntity::_createCaptureJobSlot, this,
                                     &HybridNetcardEntity::_createCaptureJobFailedSlot);
}

void HybridNetcardEntity::_load(Vsr::EntityQPrx proxy, Topology* topology)
{
    // Must come first: the cast below reads the proxy that the base load stores.
    Entity::_load(proxy, topology);
    HybridNetcardEntityPrivate* const d = d_func();
    d->hybridNetcardProxy = qiceProxyCast<Vsr::ProxyHybridNetcard, Vsr::HybridNetcardPrx>(d->proxy);
    // Without a card proxy no request is counted, so loading goes on with the base's requests
    // alone and the table stays empty.
    if (!d->hybridNetcardProxy)
        return;
    // Counted before the request goes out, so that loading cannot finish until its answer or its
    // failure has been counted off.
    ++d->pendingLoads;
    d->hybridNetcardProxy->begin_getMacAddresses(
        this, [this](const Vsr::MacAddressHash& addresses) { _loadGetMacAddressesSlot(addresses); },
        _loadFailureHandler("getMacAddresses"));
}

void HybridNetcardEntity::_loadGetMacAddressesSlot(Vsr::MacAddressHash addressesHash)
{
    // Replaces the whole table, and does so before the count drops, since the last answer finishes
    // loading at once.
    d_func()->macAddresses = addressesHash;
    _decrementPendingLoads();
}

void HybridNetcardEntity::_finishLoad()
{
    HybridNetcardEntityPrivate* const d = d_func();
    if (d->hybridNetcardProxy) {
        Vsr::ProxyHybridNetcard* const card = d->hybridNetcardProxy.data();
        // Connected before the base finishes, so the slots are already in place for whatever
        // finishing sets off.
        connect(card, &Vsr::ProxyHybridNetcard::newMacAddr, this, &HybridNetcardEntity::_newMacAddrSlot);
        connect(card, &Vsr::ProxyHybridNetcard::macAddrGone, this, &HybridNetcardEntity::_macAddrGoneSlot);
        connect(card, &Vsr::ProxyHybridNetcard::macBecameActive, this, &HybridNetcardEntity::_macBecameActiveSlot);
        connect(card, &Vsr::ProxyHybridNetcard::macBecameInactive, this,
                &HybridNetcardEntity::_macBecameInactiveSlot);
    }
    Entity::_finishLoad();
}

void HybridNetcardEntity::_newMacAddrSlot(QString macAddress)
{
    HybridNetcardEntityPrivate* const d = d_func();
    // An address already in the table keeps its flag and is not announced again; a new one starts
    // as active.
    if (d->macAddresses.contains(macAddress))
        return;
    d->macAddresses.insert(macAddress, true);
    Q_EMIT macAddressAdded(macAddress);
}

void HybridNetcardEntity::_macAddrGoneSlot(QString macAddress)
{
    if (d_func()->macAddresses.remove(macAddress) > 0)
        Q_EMIT macAddressRemoved(macAddress);
}

void HybridNetcardEntity::_macBecameActiveSlot(QString macAddress)
{
    _setActive(macAddress, true);
}

void HybridNetcardEntity::_macBecameInactiveSlot(QString macAddress)
{
    _setActive(macAddress, false);
}

// Announced also when the flag already had that value; an unknown address
// joins the table with it.
void HybridNetcardEntity::_setActive(const QString& macAddress, bool active)
{
    d_func()->macAddresses.insert(macAddress, active);
    Q_EMIT macAddressChanged(macAddress, active);
}

bool HybridNetcardEntity::setStatus(int status, QObject* receiver, std::function<void(QString)> onNodeName)
{
    HybridNetcardEntityPrivate* const d = d_func();
    // Compares with the stored status, so it has to run before the base call overwrites it. A
    // second STOPPED in a row therefore announces nothing.
    if (status != d->status && (status == Vsr::UNDEFINED || status == Vsr::STOPPED)) {
        // Iterates over a copy, so a receiver that alters the table cannot invalidate the
        // iterators. The table itself is still full while the signals go out.
        const Vsr::MacAddressHash addresses = d->macAddresses;
        for (auto it = addresses.constBegin(); it != addresses.constEnd(); ++it)
            Q_EMIT macAddressRemoved(it.key());
        d->macAddresses.clear();
    }
    return Entity::setStatus(status, receiver, std::move(onNodeName));
}

} // namespace VsrClient
