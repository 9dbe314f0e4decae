/*
 * Connects the wire's two port signals to slots that pass the port number to forwardOne, with the
 * signal's signature as text.
 */
#include <localmaster/entity/WireI.h>

namespace LocalMaster
{

WireI::WireI(Platform& platform, Ice::Long id, Ice::Long topologyId, const Vsr::EntityEntryPtr& entry,
             MediaStore* media) :
    EntityI(platform, id, topologyId, entry, media)
{
    QObject::connect(this, &WireI::portChangedTo, this, &WireI::_emit_portChangedTo);
    QObject::connect(this, &WireI::portChangedFrom, this, &WireI::_emit_portChangedFrom);
}

void WireI::_emit_portChangedTo(int port)
{
    // The second text names the type of the value passed after it.
    forwardOne("portChangedTo(int)", "int", port);
}

void WireI::_emit_portChangedFrom(int port)
{
    forwardOne("portChangedFrom(int)", "int", port);
}

} // namespace LocalMaster
