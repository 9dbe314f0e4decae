#ifndef CPN_WIREGRAPHICS_H
#define CPN_WIREGRAPHICS_H

// The scene item of one wire: a polyline between two entity items, straight
// or with one or two bends, and a round plug end at each end that is not
// plugged, which can be dragged onto an entity. The item stays at the scene
// origin and draws in scene coordinates. It keeps its end points and shape in
// the wire's layout: a changed layout leaves through layoutChanged, and plug,
// unplug and add-to-catalog requests through their signals; the view area
// carries them out.

#include "GraphicsItem.h"

#include <common/layout.h>

#include <QAbstractGraphicsShapeItem>
#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPoint>
#include <QPointF>
#include <QString>

class QTimer;

namespace VsrClient {
class WireEntity;
}

namespace Cpn {

class EntityGraphics;
class TopologyScene;
class TopologyViewArea;
class WirePlugGraphic;

class WireGraphics : public GraphicsItem, public QAbstractGraphicsShapeItem
{
    Q_OBJECT

public:
    Q_INVOKABLE WireGraphics(VsrClient::WireEntity *wire, QPointF from, QPointF to, Cpn::TopologyScene *scene,
                             Cpn::TopologyViewArea *viewArea, QGraphicsItem *parent = nullptr);
    ~WireGraphics() override;

    // A new item in its scene; null for a null entity or one that is not a
    // wire.
    static WireGraphics *createWireGraphics(VsrClient::WireEntity *wire, QPointF from, QPointF to,
                                            Cpn::TopologyScene *scene, Cpn::TopologyViewArea *viewArea,
                                            QGraphicsItem *parent);

    // GraphicsItem
    void updateToolTip() override;
    qlonglong entityId() const override;
    void addToScene() override;
    QList<EntityActionHandler *> contextMenuActions(bool flag) override;
    void showProperties(QWidget *parent) override;

    // QGraphicsItem
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    QRectF boundingRect() const override;
    QPainterPath shape() const override;

    VsrClient::WireEntity *wire() const;

    // Ends: plugging an end onto an entity item hides its plug end.
    void setFrom(EntityGraphics *item, qlonglong port);
    void setTo(EntityGraphics *item, qlonglong port);
    void detachEntity(EntityGraphics *item);
    EntityGraphics *fromItem() const;
    EntityGraphics *toItem() const;
    qlonglong fromPort() const;
    qlonglong toPort() const;
    QPointF fromPoint() const;
    QPointF toPoint() const;
    QList<QPointF> points() const;
    WirePlugGraphic *fromPlug() const;
    WirePlugGraphic *toPlug() const;

    // The wire entity's current layout.
    Vsr::WireLayoutPtr layout() const;
    void setColor(const QString &colour);
    QString color() const;
    int visualLayout() const;
    // Sends the current end points when they differ from the layout's.
    void storeLayout();
    // The single way a changed layout leaves the item: applied, emitted,
    // redrawn; an equal one or one of id 0 is ignored.
    void setLayout(const Vsr::WireLayoutPtr &newLayout);
    void setVisualLayout(int visualLayout);
    // Moves the end plugged onto the item to the point.
    void setEndPoint(EntityGraphics *item, QPointF point);

    // Sides of the entity items where the ends attach (1 top, 2 bottom,
    // 3 left, 4 right); registerSides moves the wire between the items'
    // side lists, and the result tells whether it moved.
    bool computeSides(int *fromSide, int *toSide, bool registerSides);
    // Where the other end is, seen from the item.
    QPointF otherEnd(EntityGraphics *item) const;
    void setToPlugHighlighted(bool highlighted);
    void setFromPlugHighlighted(bool highlighted);
    bool isToPlugHighlighted() const;
    bool isFromPlugHighlighted() const;
    bool isHovered() const;

    // Layout fields compared one by one.
    static bool sameLayout(const Vsr::WireLayoutPtr &a, const Vsr::WireLayoutPtr &b);
    // The plug number shown at an end: "[M]" for a switch's mirror port.
    static QString plugNumberText(const EntityGraphics *item, qlonglong port);
    // White on a dark wire colour, black on a light one.
    static QColor plugNumberTextColour(const QColor &wireColour);

Q_SIGNALS:
    void layoutChanged(Vsr::WireLayoutPtr layout);
    void plugWireToEntityRequested(qlonglong wireId, int wirePort, qlonglong entityId);
    void unplugWireRequested(qlonglong wireId, int wirePort);
    void addToCatalogRequested(qlonglong wireId);

public Q_SLOTS:
    void _wireDestroyedSlot();
    void _layoutChangedSlot();
    void _changeTo0Angle();
    void _changeTo1Angle();
    void _changeTo2Angles();
    void _fromDestroyed();
    void _toDestroyed();
    void _unplugTo();
    void _unplugFrom();
    void _addToCatalog();
    void _fromPlugGraphicRequestedSlot(QPoint point, bool mouseReleased);
    void _toPlugGraphicRequestedSlot(QPoint point, bool mouseReleased);
    void _hoverTimerTimeoutSlot();

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;

private:
    void applyLayout(const Vsr::WireLayoutPtr &layout);
    void rebuildPath();
    void movePlug(const Vsr::WireLayoutPtr &layout, QPoint point, bool released, int wirePort);
    QPointF endPosition(EntityGraphics *item, int x, int y) const;
    void paintArrows(QPainter *painter);
    void paintPortNumbers(QPainter *painter);

    qlonglong m_toPort = -1;
    qlonglong m_fromPort = -1;
    VsrClient::WireEntity *m_wire;
    TopologyScene *m_scene;
    EntityGraphics *m_fromItem = nullptr;
    EntityGraphics *m_toItem = nullptr;
    QRectF m_bounds;
    QPainterPath m_shapePath;
    QList<QPointF> m_points;
    int m_visualLayout = -1;
    QString m_colour;
    QPointF m_fromPoint;
    QPointF m_toPoint;
    double m_midX = 0;
    double m_midY = 0;
    TopologyViewArea *m_viewArea;
    bool m_toPlugHighlighted = false;
    bool m_fromPlugHighlighted = false;
    bool m_hovered = false;
    WirePlugGraphic *m_fromPlug = nullptr;
    WirePlugGraphic *m_toPlug = nullptr;
    QTimer *m_hoverTimer = nullptr;
};

} // namespace Cpn

#endif // CPN_WIREGRAPHICS_H
