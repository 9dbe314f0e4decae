#ifndef CPN_HYBRIDNETCARDENTITYGRAPHICS_H
#define CPN_HYBRIDNETCARDENTITYGRAPHICS_H

// The scene item of a hybrid network card, with one icon around it per MAC
// address the card knows.

#include "EntityGraphics.h"

#include <QMap>
#include <QString>

namespace Cpn {

class HybridNetcardEntityGraphics : public EntityGraphics
{
    Q_OBJECT

public:
    Q_INVOKABLE HybridNetcardEntityGraphics(VsrClient::Entity *entity, Cpn::TopologyScene *scene,
                Cpn::TopologyViewArea *viewArea,
                QGraphicsItem *parent = nullptr);
    ~HybridNetcardEntityGraphics() override;

    void setDefaultGraphic() override;

public Q_SLOTS:
    void _macAddressAddedSlot(QString macAddress);
    void _macAddressRemovedSlot(QString macAddress);

private:
    QMap<QString, qlonglong> m_macIcons;
};

} // namespace Cpn

#endif // CPN_HYBRIDNETCARDENTITYGRAPHICS_H
