// A live wire. Its two ends are its plugs 0 (from) and 1 (to); it adds no
// operation to the entity's, only the signals of its interface.
#pragma once

#include <localmaster/entity/EntityI.h>

#include <common/wire.h>

namespace LocalMaster
{

class WireI : public EntityI, public virtual Vsr::Wire
{
    Q_OBJECT

public:
    WireI(Platform& platform, Ice::Long id, Ice::Long topologyId, const Vsr::EntityEntryPtr& entry,
          MediaStore* media);

signals:
    void portChangedTo(int port);
    void portChangedFrom(int port);

private slots:
    void _emit_portChangedTo(int port);
    void _emit_portChangedFrom(int port);
};

} // namespace LocalMaster
