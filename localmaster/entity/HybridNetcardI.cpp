/*
 * Turns four MAC address signals into forwardOne calls by way of matching slots: emitting a signal
 * runs its slot, which passes on the signal's signature, the argument type and the address. The
 * address query answers with an empty map whatever the signals have carried.
 */
#include <localmaster/entity/HybridNetcardI.h>

namespace LocalMaster
{

HybridNetcardI::HybridNetcardI(Platform& platform, Ice::Long id, Ice::Long topologyId,
                               const Vsr::EntityEntryPtr& entry, MediaStore* media) :
    EntityI(platform, id, topologyId, entry, media)
{
    // Sender and receiver are the same object, so these connections end with it. A further signal
    // needs its own connect here to reach forwardOne.
    QObject::connect(this, &HybridNetcardI::newMacAddr, this, &HybridNetcardI::_emit_newMacAddr);
    QObject::connect(this, &HybridNetcardI::macAddrGone, this, &HybridNetcardI::_emit_macAddrGone);
    QObject::connect(this, &HybridNetcardI::macBecameActive, this, &HybridNetcardI::_emit_macBecameActive);
    QObject::connect(this, &HybridNetcardI::macBecameInactive, this, &HybridNetcardI::_emit_macBecameInactive);
}

Vsr::MacAddressHash HybridNetcardI::getMacAddresses(const Ice::Current&)
{
    return Vsr::MacAddressHash();
}

void HybridNetcardI::_emit_newMacAddr(QString macAddress)
{
    forwardOne("newMacAddr(QString)", "QString", macAddress);
}

void HybridNetcardI::_emit_macAddrGone(QString macAddress)
{
    forwardOne("macAddrGone(QString)", "QString", macAddress);
}

void HybridNetcardI::_emit_macBecameActive(QString macAddress)
{
    forwardOne("macBecameActive(QString)", "QString", macAddress);
}

void HybridNetcardI::_emit_macBecameInactive(QString macAddress)
{
    forwardOne("macBecameInactive(QString)", "QString", macAddress);
}

} // namespace LocalMaster
