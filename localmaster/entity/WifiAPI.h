// A live Wi-Fi access point. No guest joins it here, so it lists no peer.
#pragma once

#include <localmaster/entity/EntityI.h>

#include <common/wifiap.h>

namespace LocalMaster
{

class WifiAPI : public EntityI, public virtual Vsr::WifiAP
{
    Q_OBJECT

public:
    WifiAPI(Platform& platform, Ice::Long id, Ice::Long topologyId, const Vsr::EntityEntryPtr& entry,
            MediaStore* media);

    Korrin::StringList connectedPeers(const Ice::Current& current) override;

signals:
    void peerLeft(QString peer);
    void peerJoined(QString peer);

private slots:
    void _emit_peerLeft(QString peer);
    void _emit_peerJoined(QString peer);
};

} // namespace LocalMaster
