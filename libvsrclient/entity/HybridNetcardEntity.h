// The live object of a hybrid network card, the entity that bridges a
// topology to a real network: on top of a live entity it keeps the MAC
// addresses the platform sees on the card, each with its active flag,
// fetched once while loading and then followed from the platform's events,
// and forgets them all when the card is stopped or undefined. Captures go
// to the platform. GUI thread only.
#ifndef VSRCLIENT_HYBRIDNETCARDENTITY_H
#define VSRCLIENT_HYBRIDNETCARDENTITY_H

#include <libvsrclient/entity/Entity.h>

#include <common/proxies_hybridnetcard.h>

#include <QSharedPointer>

namespace VsrClient
{

class HybridNetcardEntityPrivate : public EntityPrivate
{
public:
    HybridNetcardEntityPrivate();
    ~HybridNetcardEntityPrivate() override;

    // MAC address -> true while the address is active.
    Vsr::MacAddressHash macAddresses;
    // The entity's proxy seen as a hybrid card; set by _load.
    QSharedPointer<Vsr::ProxyHybridNetcard> hybridNetcardProxy;
};

class HybridNetcardEntity : public Entity
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit HybridNetcardEntity(QObject* parent = nullptr);
    ~HybridNetcardEntity() override;

    Vsr::MacAddressHash macAddresses() const;

    // Sends the capture request whatever the status: the platform decides.
    // Ignored before the entity has a proxy.
    void createCaptureJob(Vsr::CaptureJobOptions options) override;
    // Also asks the card for its MAC addresses.
    void _load(Vsr::EntityQPrx proxy, Topology* topology) override;
    // A change to UNDEFINED or STOPPED announces every address as removed
    // and empties the table first.
    bool setStatus(int status, QObject* receiver, std::function<void(QString)> onNodeName) override;

Q_SIGNALS:
    void macAddressAdded(QString macAddress);
    void macAddressRemoved(QString macAddress);
    void macAddressChanged(QString macAddress, bool active);

protected:
    void _finishLoad() override;

protected Q_SLOTS:
    void _loadGetMacAddressesSlot(Vsr::MacAddressHash addressesHash);
    void _newMacAddrSlot(QString macAddress);
    void _macAddrGoneSlot(QString macAddress);
    void _macBecameActiveSlot(QString macAddress);
    void _macBecameInactiveSlot(QString macAddress);

private:
    HybridNetcardEntityPrivate* d_func() const;
    void _setActive(const QString& macAddress, bool active);
};

} // namespace VsrClient

#endif // VSRCLIENT_HYBRIDNETCARDENTITY_H
