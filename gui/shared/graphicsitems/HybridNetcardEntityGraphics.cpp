#include "HybridNetcardEntityGraphics.h"

namespace Cpn {

HybridNetcardEntityGraphics::HybridNetcardEntityGraphics(VsrClient::Entity *entity, TopologyScene *scene, TopologyViewArea *viewArea, QGraphicsItem *parent)
    : EntityGraphics(entity, scene, viewArea, parent)
{
}

HybridNetcardEntityGraphics::~HybridNetcardEntityGraphics() = default;

void HybridNetcardEntityGraphics::setDefaultGraphic() {}

} // namespace Cpn
namespace Cpn {
void HybridNetcardEntityGraphics::_macAddressAddedSlot(QString) {}
void HybridNetcardEntityGraphics::_macAddressRemovedSlot(QString) {}
} // namespace Cpn
