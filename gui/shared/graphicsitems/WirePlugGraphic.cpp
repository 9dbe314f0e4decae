/*
 * Draws the plug end as a filled ellipse and turns drags into movingRequested signals. The plug
 * never moves itself: a drag step reports its point with false, the release with true, and the
 * receiver decides what follows.
 */
#include "WirePlugGraphic.h"

#include "EntityGraphics.h"

#include <QBrush>
#include <QGraphicsSceneMouseEvent>
#include <QPen>
#include <QStyleOptionGraphicsItem>

namespace Cpn {

WirePlugGraphic::WirePlugGraphic(const QColor &colour, const QRectF &rect, QGraphicsItem *parent)
    : QGraphicsEllipseItem(rect, parent)
{
    setColor(colour);
    // Selectable, so that it receives the press and the moves that follow.
    setFlag(ItemIsSelectable);
}

void WirePlugGraphic::setColor(const QColor &colour)
{
    m_plugColour = colour;
    setPen(QPen(colour));
    setBrush(QBrush(colour, Qt::SolidPattern));
}

QColor WirePlugGraphic::color() const
{
    return m_plugColour;
}

void WirePlugGraphic::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    // Without the selected state Qt draws no dashed selection outline around the plug.
    QStyleOptionGraphicsItem copy(*option);
    copy.state &= ~QStyle::State_Selected;
    QGraphicsEllipseItem::paint(painter, &copy, widget);
}

QPoint WirePlugGraphic::clampedScenePoint(QGraphicsSceneMouseEvent *event) const
{
    return EntityGraphics::clampToScene(event->scenePos(), boundingRect(), scene()).toPoint();
}

void WirePlugGraphic::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    // The left button must be the only one held: with left and right together nothing is reported.
    if (event->buttons() == Qt::LeftButton)
        Q_EMIT movingRequested(clampedScenePoint(event), false);
    QGraphicsEllipseItem::mouseMoveEvent(event);
}

void WirePlugGraphic::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // Not passed on to the base class, whose release handling may change the selection.
    Q_EMIT movingRequested(clampedScenePoint(event), true);
    event->accept();
}

} // namespace Cpn
