/*
 * Connects the access point's two peer signals to slots that hand the peer to forwardOne, with the
 * signal's signature and its argument type as text.
 */
#include <localmaster/entity/WifiAPI.h>

namespace LocalMaster
{

WifiAPI::WifiAPI(Platform& platform, Ice::Long id, Ice::Long topologyId, const Vsr::EntityEntryPtr& entry,
                 MediaStore* media) :
    EntityI(platform, id, topologyId, entry, media)
{
    QObject::connect(this, &WifiAPI::peerLeft, this, &WifiAPI::_emit_peerLeft);
    QObject::connect(this, &WifiAPI::peerJoined, this, &WifiAPI::_emit_peerJoined);
}

Korrin::StringList WifiAPI::connectedPeers(const Ice::Current&)
{
    return Korrin::StringList();
}

void WifiAPI::_emit_peerLeft(QString peer)
{
    // The text repeats the signal's signature in the header, so a change there needs one here.
    forwardOne("peerLeft(QString)", "QString", peer);
}

void WifiAPI::_emit_peerJoined(QString peer)
{
    forwardOne("peerJoined(QString)", "QString", peer);
}

} // namespace LocalMaster
