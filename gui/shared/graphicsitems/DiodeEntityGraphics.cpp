/*
 * Gives the diode entity its default picture by setting the graphic path; drawing and other
 * behaviour are inherited from EntityGraphics.
 */
#include "DiodeEntityGraphics.h"

#include "ResourcePaths.h"

namespace Cpn {

DiodeEntityGraphics::DiodeEntityGraphics(VsrClient::Entity *entity, TopologyScene *scene, TopologyViewArea *viewArea, QGraphicsItem *parent)
    : EntityGraphics(entity, scene, viewArea, parent)
{
}

DiodeEntityGraphics::~DiodeEntityGraphics() = default;

void DiodeEntityGraphics::setDefaultGraphic()
{
    setGraphicPath(GRAPHIC_DIODE);
}

} // namespace Cpn
