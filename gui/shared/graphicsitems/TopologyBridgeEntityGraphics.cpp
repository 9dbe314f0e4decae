/*
 * Gives topology gates their one fixed graphic and leaves the rest to EntityGraphics, to which the
 * constructor passes all its arguments unchanged.
 */
#include "TopologyBridgeEntityGraphics.h"

#include "ResourcePaths.h"

namespace Cpn {

TopologyBridgeEntityGraphics::TopologyBridgeEntityGraphics(VsrClient::Entity *entity, TopologyScene *scene, TopologyViewArea *viewArea, QGraphicsItem *parent)
    : EntityGraphics(entity, scene, viewArea, parent)
{
}

TopologyBridgeEntityGraphics::~TopologyBridgeEntityGraphics() = default;

void TopologyBridgeEntityGraphics::setDefaultGraphic()
{
    setGraphicPath(GRAPHIC_TOPOLOGY_GATE);
}

} // namespace Cpn
