#ifndef CPN_DIODEENTITYGRAPHICS_H
#define CPN_DIODEENTITYGRAPHICS_H

// The scene item of a data diode; wires into it show its direction.

#include "EntityGraphics.h"

namespace Cpn {

class DiodeEntityGraphics : public EntityGraphics
{
    Q_OBJECT

public:
    Q_INVOKABLE DiodeEntityGraphics(VsrClient::Entity *entity, Cpn::TopologyScene *scene,
                Cpn::TopologyViewArea *viewArea,
                QGraphicsItem *parent = nullptr);
    ~DiodeEntityGraphics() override;

    void setDefaultGraphic() override;
};

} // namespace Cpn

#endif // CPN_DIODEENTITYGRAPHICS_H
