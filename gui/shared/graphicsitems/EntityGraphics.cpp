#include "EntityGraphics.h"

#include <libvsrclient/entity/Entity.h>

#include <QGraphicsScene>

namespace Cpn {

EntityGraphics::EntityGraphics(VsrClient::Entity *entity, TopologyScene *scene, TopologyViewArea *viewArea,
                               QGraphicsItem *parent)
    : QGraphicsRectItem(parent)
    , m_entity(entity)
    , m_scene(scene)
    , m_viewArea(viewArea)
{
}

EntityGraphics::~EntityGraphics() = default;

EntityGraphics *EntityGraphics::createEntityGraphics(VsrClient::Entity *, TopologyScene *, TopologyViewArea *,
                                                     QGraphicsItem *)
{
    return nullptr;
}

QPointF EntityGraphics::clampToScene(const QPointF &point, const QRectF &, const QGraphicsScene *)
{
    return point;
}

void EntityGraphics::updateToolTip() {}
qlonglong EntityGraphics::entityId() const { return m_entity ? m_entity->id() : -1; }
void EntityGraphics::addToScene() {}
QList<EntityActionHandler *> EntityGraphics::contextMenuActions(bool) { return {}; }
void EntityGraphics::showProperties(QWidget *) {}
QPainterPath EntityGraphics::shape() const { return QPainterPath(); }
QRectF EntityGraphics::boundingRect() const { return QRectF(); }
void EntityGraphics::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) {}
VsrClient::Entity *EntityGraphics::entity() const { return m_entity; }
TopologyViewArea *EntityGraphics::viewArea() const { return m_viewArea; }
qlonglong EntityGraphics::addIcon(QGraphicsItem *) { return -1; }
void EntityGraphics::removeIcon(qlonglong) {}
void EntityGraphics::clearIcons() {}
QGraphicsItem *EntityGraphics::icon(qlonglong) const { return nullptr; }
QList<qlonglong> EntityGraphics::iconKeys() const { return m_icons.keys(); }
void EntityGraphics::layoutIcons() {}
void EntityGraphics::setDefaultGraphic() {}
void EntityGraphics::setGraphicPath(const QString &path) { m_defaultGraphicPath = path; }
void EntityGraphics::applyGraphic(const QString &) {}
void EntityGraphics::loadGraphic() {}
void EntityGraphics::refreshGraphic() {}
QString EntityGraphics::defaultGraphicPath() const { return m_defaultGraphicPath; }
QString EntityGraphics::customGraphicKey() const { return m_customGraphicKey; }
LibrSvgItem *EntityGraphics::graphicItem() const { return m_graphicItem; }
EntityInfosGraphics *EntityGraphics::infos() const { return m_infos; }
QGraphicsItem *EntityGraphics::statusItem() const { return m_statusItem; }
QGraphicsTextItem *EntityGraphics::nodeLabel() const { return m_nodeLabel; }
void EntityGraphics::setStatus(int) {}
void EntityGraphics::updateInfos() {}
void EntityGraphics::updateNodeLabel() {}
void EntityGraphics::updateLabelColour() {}
void EntityGraphics::updateLabelVisibility() {}
QColor EntityGraphics::labelColour() const { return m_labelColour; }
bool EntityGraphics::statusIconVisible() const { return m_statusIconVisible; }
void EntityGraphics::setInfosVisible(bool) {}
void EntityGraphics::setUsbActive(bool) {}
void EntityGraphics::updateImmutableIcon() {}
void EntityGraphics::updateRemoteDisplayIcon() {}
void EntityGraphics::editName() {}
void EntityGraphics::moveTo(const QPoint &, bool) {}
void EntityGraphics::moveTo(int x, int y, bool sendLayout) { moveTo(QPoint(x, y), sendLayout); }
void EntityGraphics::sendLayoutIfChanged() {}
Vsr::EntityLayoutPtr EntityGraphics::buildLayout() const { return Vsr::EntityLayoutPtr(); }
Vsr::EntityLayoutPtr EntityGraphics::storedLayout() const { return m_storedLayout; }
void EntityGraphics::setDropState(int state) { m_dropState = state; }
int EntityGraphics::dropState() const { return m_dropState; }
bool EntityGraphics::takePendingUnplug(qlonglong wireId) { return m_pendingUnplugWires.removeOne(wireId); }
void EntityGraphics::addWire(WireGraphics *, int) {}
void EntityGraphics::removeWire(WireGraphics *) {}
bool EntityGraphics::setWireSide(WireGraphics *, int) { return false; }
int EntityGraphics::sideOf(WireGraphics *) const { return 0; }
QList<WireGraphics *> EntityGraphics::wires(int) const { return {}; }
void EntityGraphics::updateWires(int, WireGraphics *) {}
void EntityGraphics::updateAllWires() {}
void EntityGraphics::sortWires(int) {}
void EntityGraphics::placeWires(int) {}
void EntityGraphics::highlightFreeWireEnds(bool) {}
bool EntityGraphics::sameLayout(const Vsr::EntityLayoutPtr &, const Vsr::EntityLayoutPtr &) { return false; }
void EntityGraphics::setLabelsDisplayedByDefault(bool labelsDisplayedByDefault)
{
    m_labelsDisplayedByDefault = labelsDisplayedByDefault;
}
void EntityGraphics::setStatusIconVisibility(bool visible) { m_statusIconVisible = visible; }
void EntityGraphics::setStatusIconVisibility() { setStatusIconVisibility(true); }
void EntityGraphics::_layoutChangedSlot() {}
void EntityGraphics::_entryChangedSlot() {}
void EntityGraphics::_statusChangedSlot(VsrClient::GenericEntity *) {}
void EntityGraphics::_refreshedSlot() {}
void EntityGraphics::_updateCaptureIcon() {}
void EntityGraphics::_entityDestroyedSlot() {}
void EntityGraphics::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *) {}
QVariant EntityGraphics::itemChange(GraphicsItemChange change, const QVariant &value)
{
    return QGraphicsRectItem::itemChange(change, value);
}
QPointF EntityGraphics::snapped(const QPointF &proposed) const { return proposed; }

} // namespace Cpn
