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
    QVariantList arguments;
    arguments << QIceObject::signalArgument("int", port);
    forwardSignal("portChangedTo(int)", "portChangedTo(int)", arguments);
}

void WireI::_emit_portChangedFrom(int port)
{
    QVariantList arguments;
    arguments << QIceObject::signalArgument("int", port);
    forwardSignal("portChangedFrom(int)", "portChangedFrom(int)", arguments);
}

} // namespace LocalMaster
