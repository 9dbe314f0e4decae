/*
 * Gives an entity item the domain graphic as its default; EntityGraphics does the rest and calls
 * setDefaultGraphic from addToScene, after construction.
 */
#include "DomainEntityGraphics.h"

#include "ResourcePaths.h"

namespace Cpn {

DomainEntityGraphics::DomainEntityGraphics(VsrClient::Entity *entity, TopologyScene *scene, TopologyViewArea *viewArea, QGraphicsItem *parent)
    : EntityGraphics(entity, scene, viewArea, parent)
{
}

DomainEntityGraphics::~DomainEntityGraphics() = default;

void DomainEntityGraphics::setDefaultGraphic()
{
    setGraphicPath(GRAPHIC_DOMAIN);
}

} // namespace Cpn
