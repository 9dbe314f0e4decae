// The live object of a Wi-Fi access point: on top of a live entity it keeps
// the stations connected to it, fetched once while loading and then
// followed from the platform's join and leave events, and forgets them all
// when the access point is stopped or undefined. Captures go to the
// platform. GUI thread only.
#ifndef VSRCLIENT_WIFIAPENTITY_H
#define VSRCLIENT_WIFIAPENTITY_H

#include <libvsrclient/entity/Entity.h>

#include <common/proxies_wifiap.h>

#include <QSharedPointer>
#include <QStringList>

namespace VsrClient
{

class WifiAPEntityPrivate : public EntityPrivate
{
public:
    WifiAPEntityPrivate();
    ~WifiAPEntityPrivate() override;

    // The connected peers in the order of arrival, as the platform names
    // them.
    QStringList connectedPeers;
    // The entity's proxy seen as an access point; set by _load.
    QSharedPointer<Vsr::ProxyWifiAP> wifiApProxy;
};

class WifiAPEntity : public Entity
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit WifiAPEntity(QObject* parent = nullptr);
    ~WifiAPEntity() override;

    QStringList connectedPeers() const;
    // The SSID of the entity's entry; empty before the entry is known or
    // when it is not an access point's.
    QString ssid() const;

    // Sends the capture request whatever the status: the platform decides.
    // Ignored before the entity has a proxy.
    void createCaptureJob(Vsr::CaptureJobOptions options) override;
    // Also asks the access point for its connected peers.
    void _load(Vsr::EntityQPrx proxy, Topology* topology) override;
    // A change to UNDEFINED or STOPPED announces every peer as gone and
    // empties the list first.
    bool setStatus(int status, QObject* receiver, std::function<void(QString)> onNodeName) override;

Q_SIGNALS:
    void peerJoined(QString peer);
    void peerLeft(QString peer);

protected:
    void _finishLoad() override;

protected Q_SLOTS:
    void _loadConnectedPeersSlot(Korrin::StringList connectedPeerList);
    void _peerJoinedSlot(QString peer);
    void _peerLeftSlot(QString peer);

private:
    WifiAPEntityPrivate* d_func() const;
};

} // namespace VsrClient

#endif // VSRCLIENT_WIFIAPENTITY_H
