#include "WirePlugGraphic.h"

namespace Cpn {

WirePlugGraphic::WirePlugGraphic(const QColor &colour, const QRectF &rect, QGraphicsItem *parent)
    : QGraphicsEllipseItem(rect, parent)
    , m_plugColour(colour)
{
}

void WirePlugGraphic::setColor(const QColor &colour) { m_plugColour = colour; }
QColor WirePlugGraphic::color() const { return m_plugColour; }
void WirePlugGraphic::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) {}
void WirePlugGraphic::mouseMoveEvent(QGraphicsSceneMouseEvent *) {}
void WirePlugGraphic::mouseReleaseEvent(QGraphicsSceneMouseEvent *) {}
QPoint WirePlugGraphic::clampedScenePoint(QGraphicsSceneMouseEvent *) const { return QPoint(); }

} // namespace Cpn
