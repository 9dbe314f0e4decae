#ifndef CPN_WIREPLUGGRAPHIC_H
#define CPN_WIREPLUGGRAPHIC_H

// The round end of a wire that is not plugged: dragging it with the left
// button reports the point under the cursor, clamped into the scene.

#include <QColor>
#include <QGraphicsEllipseItem>
#include <QObject>
#include <QPoint>

namespace Cpn {

class WirePlugGraphic : public QObject, public QGraphicsEllipseItem
{
    Q_OBJECT

public:
    WirePlugGraphic(const QColor &colour, const QRectF &rect, QGraphicsItem *parent);

    void setColor(const QColor &colour);
    QColor color() const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

Q_SIGNALS:
    void movingRequested(QPoint point, bool mouseReleased);

protected:
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    QPoint clampedScenePoint(QGraphicsSceneMouseEvent *event) const;

    QColor m_plugColour;
};

} // namespace Cpn

#endif // CPN_WIREPLUGGRAPHIC_H
