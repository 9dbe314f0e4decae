/*
 * Shows an access point together with one icon per connected peer, keyed by the peer string in
 * m_peerIcons. The constructor subscribes to joins and leaves and feeds the peers already present
 * through the same join slot, so both paths fill the map alike. The menu entry opens a separate,
 * non-modal peers window, which follows the access point through its own connections.
 */
#include "WifiAPEntityGraphics.h"

#include "EntityActionHandler.h"
#include "ResourcePaths.h"
#include "WifiAPConnectedPeersWidget.h"

#include <CpnDialogHandler.h>

#include <libvsrclient/entity/WifiAPEntity.h>

#include <QGraphicsScene>
#include <QGraphicsView>

namespace Cpn {

WifiAPEntityGraphics::WifiAPEntityGraphics(VsrClient::Entity *entity, TopologyScene *scene,
                                           TopologyViewArea *viewArea, QGraphicsItem *parent)
    : EntityGraphics(entity, scene, viewArea, parent)
{
    auto *accessPoint = qobject_cast<VsrClient::WifiAPEntity *>(entity);
    // An entity of another type is still built as an item, but without peer icons.
    if (!accessPoint)
        return;
    connect(accessPoint, &VsrClient::WifiAPEntity::peerJoined, this, &WifiAPEntityGraphics::_peerJoinedSlot);
    connect(accessPoint, &VsrClient::WifiAPEntity::peerLeft, this, &WifiAPEntityGraphics::_peerLeftSlot);
    const QStringList peers = accessPoint->connectedPeers();
    for (const QString &peer : peers)
        _peerJoinedSlot(peer);
}

WifiAPEntityGraphics::~WifiAPEntityGraphics() = default;

void WifiAPEntityGraphics::setDefaultGraphic()
{
    setGraphicPath(GRAPHIC_WIFI_AP);
}

QList<EntityActionHandler *> WifiAPEntityGraphics::contextMenuActions(bool flag)
{
    if (flag)
        return {};
    const QString text = tr("Display Connected Peers");
    auto *handler = new EntityActionHandler(QString::fromLatin1(metaObject()->className()) + QLatin1Char('0'),
                                            QIcon(), text, text, QKeySequence(), this);
    connect(handler, &EntityActionHandler::actionTriggered, this, &WifiAPEntityGraphics::_displayConnectedPeersSlots);
    return {handler};
}

void WifiAPEntityGraphics::_displayConnectedPeersSlots()
{
    auto *accessPoint = qobject_cast<VsrClient::WifiAPEntity *>(m_entity);
    if (!accessPoint)
        return;
    QGraphicsScene *scene = this->scene();
    // The first view becomes the parent; without a scene or view the window has none.
    QWidget *parent = scene && !scene->views().isEmpty() ? scene->views().first() : nullptr;
    auto *window = new WifiAPConnectedPeersWidget(accessPoint, parent);
    // show returns at once, so the window has to free itself when it is closed.
    window->setAttribute(Qt::WA_DeleteOnClose);
    auto *handler = new CpnDialogHandler(this, window, window);
    handler->setMessage(tr("\"%1\" was deleted. Operation aborted.").arg(m_entity->name()));
    window->show();
}

void WifiAPEntityGraphics::_peerJoinedSlot(QString peer)
{
    // A peer already in the map keeps its icon; inserting it again would lose the old id, which
    // _peerLeftSlot needs for removeIcon.
    if (m_peerIcons.contains(peer))
        return;
    m_peerIcons.insert(peer, addCommunicatingIcon(tr("MAC address: %1").arg(peer)));
}

void WifiAPEntityGraphics::_peerLeftSlot(QString peer)
{
    if (m_peerIcons.contains(peer))
        removeIcon(m_peerIcons.take(peer));
}

} // namespace Cpn
