/*
 * Declares an EntityGraphics subclass that changes just the default graphic; its invokable
 * constructor lets Qt's meta-object system create the item from a class chosen at run time.
 */
#ifndef CPN_TOPOLOGYBRIDGEENTITYGRAPHICS_H
#define CPN_TOPOLOGYBRIDGEENTITYGRAPHICS_H

// The scene item of a topology gate.

#include "EntityGraphics.h"

namespace Cpn {

class TopologyBridgeEntityGraphics : public EntityGraphics
{
    Q_OBJECT

public:
    Q_INVOKABLE TopologyBridgeEntityGraphics(VsrClient::Entity *entity, Cpn::TopologyScene *scene,
                Cpn::TopologyViewArea *viewArea,
                QGraphicsItem *parent = nullptr);
    ~TopologyBridgeEntityGraphics() override;

    void setDefaultGraphic() override;
};

} // namespace Cpn

#endif // CPN_TOPOLOGYBRIDGEENTITYGRAPHICS_H
