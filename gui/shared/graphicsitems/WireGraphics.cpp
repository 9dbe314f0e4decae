#include "WireGraphics.h"

#include "WirePlugGraphic.h"

#include <libvsrclient/entity/WireEntity.h>

namespace Cpn {

WireGraphics::WireGraphics(VsrClient::WireEntity *wire, QPointF, QPointF, TopologyScene *scene,
                           TopologyViewArea *viewArea, QGraphicsItem *parent)
    : QAbstractGraphicsShapeItem(parent)
    , m_wire(wire)
    , m_scene(scene)
    , m_viewArea(viewArea)
{
}

WireGraphics::~WireGraphics() = default;

WireGraphics *WireGraphics::createWireGraphics(VsrClient::WireEntity *, QPointF, QPointF, TopologyScene *,
                                               TopologyViewArea *, QGraphicsItem *)
{
    return nullptr;
}

void WireGraphics::updateToolTip() {}
qlonglong WireGraphics::entityId() const { return m_wire ? m_wire->id() : -1; }
void WireGraphics::addToScene() {}
QList<EntityActionHandler *> WireGraphics::contextMenuActions(bool) { return {}; }
void WireGraphics::showProperties(QWidget *) {}
void WireGraphics::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) {}
QRectF WireGraphics::boundingRect() const { return m_bounds; }
QPainterPath WireGraphics::shape() const { return m_shapePath; }
VsrClient::WireEntity *WireGraphics::wire() const { return m_wire; }
void WireGraphics::setFrom(EntityGraphics *, qlonglong) {}
void WireGraphics::setTo(EntityGraphics *, qlonglong) {}
void WireGraphics::detachEntity(EntityGraphics *) {}
EntityGraphics *WireGraphics::fromItem() const { return m_fromItem; }
EntityGraphics *WireGraphics::toItem() const { return m_toItem; }
qlonglong WireGraphics::fromPort() const { return m_fromPort; }
qlonglong WireGraphics::toPort() const { return m_toPort; }
QPointF WireGraphics::fromPoint() const { return m_fromPoint; }
QPointF WireGraphics::toPoint() const { return m_toPoint; }
QList<QPointF> WireGraphics::points() const { return m_points; }
WirePlugGraphic *WireGraphics::fromPlug() const { return m_fromPlug; }
WirePlugGraphic *WireGraphics::toPlug() const { return m_toPlug; }
Vsr::WireLayoutPtr WireGraphics::layout() const { return m_wire ? m_wire->layout() : Vsr::WireLayoutPtr(); }
void WireGraphics::setColor(const QString &colour) { m_colour = colour; }
QString WireGraphics::color() const { return m_colour; }
int WireGraphics::visualLayout() const { return m_visualLayout; }
void WireGraphics::storeLayout() {}
void WireGraphics::setLayout(const Vsr::WireLayoutPtr &) {}
void WireGraphics::setVisualLayout(int) {}
void WireGraphics::setEndPoint(EntityGraphics *, QPointF) {}
bool WireGraphics::computeSides(int *, int *, bool) { return false; }
QPointF WireGraphics::otherEnd(EntityGraphics *) const { return QPointF(); }
void WireGraphics::setToPlugHighlighted(bool highlighted) { m_toPlugHighlighted = highlighted; }
void WireGraphics::setFromPlugHighlighted(bool highlighted) { m_fromPlugHighlighted = highlighted; }
bool WireGraphics::isToPlugHighlighted() const { return m_toPlugHighlighted; }
bool WireGraphics::isFromPlugHighlighted() const { return m_fromPlugHighlighted; }
bool WireGraphics::isHovered() const { return m_hovered; }
bool WireGraphics::sameLayout(const Vsr::WireLayoutPtr &, const Vsr::WireLayoutPtr &) { return false; }
void WireGraphics::_wireDestroyedSlot() {}
void WireGraphics::_layoutChangedSlot() {}
void WireGraphics::_changeTo0Angle() {}
void WireGraphics::_changeTo1Angle() {}
void WireGraphics::_changeTo2Angles() {}
void WireGraphics::_fromDestroyed() { m_fromItem = nullptr; }
void WireGraphics::_toDestroyed() { m_toItem = nullptr; }
void WireGraphics::_unplugTo() { Q_EMIT unplugWireRequested(entityId(), 1); }
void WireGraphics::_unplugFrom() { Q_EMIT unplugWireRequested(entityId(), 0); }
void WireGraphics::_addToCatalog() { Q_EMIT addToCatalogRequested(entityId()); }
void WireGraphics::_fromPlugGraphicRequestedSlot(QPoint, bool) {}
void WireGraphics::_toPlugGraphicRequestedSlot(QPoint, bool) {}
void WireGraphics::_hoverTimerTimeoutSlot() {}
void WireGraphics::hoverEnterEvent(QGraphicsSceneHoverEvent *) {}
void WireGraphics::hoverLeaveEvent(QGraphicsSceneHoverEvent *) {}
void WireGraphics::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *) {}
void WireGraphics::applyLayout(const Vsr::WireLayoutPtr &) {}
void WireGraphics::rebuildPath() {}
void WireGraphics::movePlug(const Vsr::WireLayoutPtr &, QPoint, bool, int) {}
QPointF WireGraphics::endPosition(EntityGraphics *, int, int) const { return QPointF(); }
void WireGraphics::paintArrows(QPainter *) {}
void WireGraphics::paintPortNumbers(QPainter *) {}

} // namespace Cpn
