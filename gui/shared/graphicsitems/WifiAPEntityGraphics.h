#ifndef CPN_WIFIAPENTITYGRAPHICS_H
#define CPN_WIFIAPENTITYGRAPHICS_H

// The scene item of a Wi-Fi access point, with one icon around it per
// connected peer and a context-menu entry that opens the peers window.

#include "EntityGraphics.h"

#include <QMap>
#include <QString>

namespace Cpn {

class WifiAPEntityGraphics : public EntityGraphics
{
    Q_OBJECT

public:
    Q_INVOKABLE WifiAPEntityGraphics(VsrClient::Entity *entity, Cpn::TopologyScene *scene,
                Cpn::TopologyViewArea *viewArea,
                QGraphicsItem *parent = nullptr);
    ~WifiAPEntityGraphics() override;

    void setDefaultGraphic() override;
    QList<EntityActionHandler *> contextMenuActions(bool flag) override;

public Q_SLOTS:
    void _displayConnectedPeersSlots();
    void _peerJoinedSlot(QString peer);
    void _peerLeftSlot(QString peer);

private:
    QMap<QString, qlonglong> m_peerIcons;
};

} // namespace Cpn

#endif // CPN_WIFIAPENTITYGRAPHICS_H
