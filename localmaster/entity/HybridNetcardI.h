// A live hybrid network card. It reports the MAC addresses it sees on the
// real network; none is seen here, so its table stays empty.
#pragma once

#include <localmaster/entity/EntityI.h>

#include <common/hybridnetcard.h>

namespace LocalMaster
{

class HybridNetcardI : public EntityI, public virtual Vsr::HybridNetcard
{
    Q_OBJECT

public:
    HybridNetcardI(Platform& platform, Ice::Long id, Ice::Long topologyId, const Vsr::EntityEntryPtr& entry,
                   MediaStore* media);

    Vsr::MacAddressHash getMacAddresses(const Ice::Current& current) override;

signals:
    void newMacAddr(QString macAddress);
    void macAddrGone(QString macAddress);
    void macBecameActive(QString macAddress);
    void macBecameInactive(QString macAddress);

private slots:
    void _emit_newMacAddr(QString macAddress);
    void _emit_macAddrGone(QString macAddress);
    void _emit_macBecameActive(QString macAddress);
    void _emit_macBecameInactive(QString macAddress);
};

} // namespace LocalMaster
