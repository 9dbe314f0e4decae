#include "SwitchEntityGraphics.h"

namespace Cpn {

SwitchEntityGraphics::SwitchEntityGraphics(VsrClient::Entity *entity, TopologyScene *scene, TopologyViewArea *viewArea, QGraphicsItem *parent)
    : EntityGraphics(entity, scene, viewArea, parent)
{
}

SwitchEntityGraphics::~SwitchEntityGraphics() = default;

void SwitchEntityGraphics::setDefaultGraphic() {}

} // namespace Cpn
namespace Cpn {
void SwitchEntityGraphics::updateToolTip() {}
} // namespace Cpn
