#ifndef CPN_DOMAINENTITYGRAPHICS_H
#define CPN_DOMAINENTITYGRAPHICS_H

// The scene item of a domain (a virtual machine).

#include "EntityGraphics.h"

namespace Cpn {

class DomainEntityGraphics : public EntityGraphics
{
    Q_OBJECT

public:
    Q_INVOKABLE DomainEntityGraphics(VsrClient::Entity *entity, Cpn::TopologyScene *scene,
                Cpn::TopologyViewArea *viewArea,
                QGraphicsItem *parent = nullptr);
    ~DomainEntityGraphics() override;

    void setDefaultGraphic() override;
};

} // namespace Cpn

#endif // CPN_DOMAINENTITYGRAPHICS_H
