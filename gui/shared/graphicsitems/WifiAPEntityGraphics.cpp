#include "WifiAPEntityGraphics.h"

namespace Cpn {

WifiAPEntityGraphics::WifiAPEntityGraphics(VsrClient::Entity *entity, TopologyScene *scene, TopologyViewArea *viewArea, QGraphicsItem *parent)
    : EntityGraphics(entity, scene, viewArea, parent)
{
}

WifiAPEntityGraphics::~WifiAPEntityGraphics() = default;

void WifiAPEntityGraphics::setDefaultGraphic() {}

} // namespace Cpn
namespace Cpn {
QList<EntityActionHandler *> WifiAPEntityGraphics::contextMenuActions(bool) { return {}; }
void WifiAPEntityGraphics::_displayConnectedPeersSlots() {}
void WifiAPEntityGraphics::_peerJoinedSlot(QString) {}
void WifiAPEntityGraphics::_peerLeftSlot(QString) {}
} // namespace Cpn
