#ifndef CPN_SWITCHENTITYGRAPHICS_H
#define CPN_SWITCHENTITYGRAPHICS_H

// The scene item of a switch: its graphic follows the switch type (Open
// vSwitch or kernel bridge).

#include "EntityGraphics.h"

namespace Cpn {

class SwitchEntityGraphics : public EntityGraphics
{
    Q_OBJECT

public:
    Q_INVOKABLE SwitchEntityGraphics(VsrClient::Entity *entity, Cpn::TopologyScene *scene,
                Cpn::TopologyViewArea *viewArea,
                QGraphicsItem *parent = nullptr);
    ~SwitchEntityGraphics() override;

    void setDefaultGraphic() override;
    void updateToolTip() override;
};

} // namespace Cpn

#endif // CPN_SWITCHENTITYGRAPHICS_H
