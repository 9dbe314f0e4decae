/*
 * Picks a switch's graphic by its type and repeats the check on each tooltip update, so that a
 * later type change swaps the graphic in the existing item.
 */
#include "SwitchEntityGraphics.h"

#include "ResourcePaths.h"

#include <libvsrclient/entity/SwitchEntity.h>

namespace Cpn {

namespace {

bool isOpenVSwitch(VsrClient::Entity *entity)
{
    // The cast yields null for a null entity or one of another kind, which then counts as not Open
    // vSwitch.
    auto *switchEntity = qobject_cast<VsrClient::SwitchEntity *>(entity);
    return switchEntity && switchEntity->switchType() == QLatin1String("openVSwitch");
}

} // namespace

SwitchEntityGraphics::SwitchEntityGraphics(VsrClient::Entity *entity, TopologyScene *scene,
                                           TopologyViewArea *viewArea, QGraphicsItem *parent)
    : EntityGraphics(entity, scene, viewArea, parent)
{
}

SwitchEntityGraphics::~SwitchEntityGraphics() = default;

void SwitchEntityGraphics::setDefaultGraphic()
{
    setGraphicPath(isOpenVSwitch(m_entity) ? GRAPHIC_SWITCH_OVS : GRAPHIC_SWITCH);
}

void SwitchEntityGraphics::updateToolTip()
{
    EntityGraphics::updateToolTip();
    // The graphic follows a change of the switch type.
    const bool showsOpenVSwitch = defaultGraphicPath() == GRAPHIC_SWITCH_OVS;
    // Reloads only when the chosen graphic and the present type disagree.
    if (showsOpenVSwitch != isOpenVSwitch(m_entity)) {
        setDefaultGraphic();
        refreshGraphic();
    }
}

} // namespace Cpn
