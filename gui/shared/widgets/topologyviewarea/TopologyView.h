// The graphics view in which one topology is edited. It owns the topology's
// scene, holds the insert mode (select and move, or one of three ways of
// drawing a wire), the default wire colour and the background image, takes
// drops of entries dragged from the entity catalog, moves entity items with
// the mouse, and turns the user's gestures into requests that leave as
// signals to the view area, which talks to the platform.
#ifndef CPN_TOPOLOGYVIEW_H
#define CPN_TOPOLOGYVIEW_H

#include "ZoomingView.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QStringList>

class QMimeData;

namespace Cpn
{

class EntityGraphics;
class TopologyScene;

class TopologyView : public ZoomingView
{
    Q_OBJECT

public:
    // Insert modes.
    enum InsertMode
    {
        SelectAndMove = 0,
        DrawWire = 1,
        DrawWireOneAngle = 2,
        DrawWireTwoAngles = 3
    };

    explicit TopologyView(QWidget* parent = nullptr);
    // The scene given is replaced by the view's own.
    TopologyView(QGraphicsScene* scene, QWidget* parent = nullptr);
    ~TopologyView() override;

    TopologyScene* topologyScene() const;
    void setSceneRect(qreal x, qreal y, qreal w, qreal h, bool centre);
    // An image that cannot be loaded leaves the view without one.
    void setBackgroundImage(const QString& path);
    QPixmap backgroundImage() const;
    int insertMode() const;
    void setInsertMode(int mode);
    void setDropsEnabled(bool enabled);
    bool dropsEnabled() const;
    QColor wireDefaultColor() const;
    void setWireDefaultColor(const QColor& color);
    // Emits requestWireEntityItem; the scene calls it when a drawn wire
    // line ends.
    void requestWire(const QPointF& from, const QPointF& to);
    // Zooms out until the rectangle is visible; centres on it only when the
    // minimum zoom comes first.
    void zoomToShow(const QRectF& rect);
    // An entity item is being moved by the mouse.
    bool isMovingEntities() const;

    static QStringList acceptedMimeTypes();
    // The first accepted type the data offers is written to matched.
    static bool acceptedFormat(const QMimeData* data, QString* matched = nullptr);
    // Where each dropped catalog entry goes: the first at the drop point,
    // the others on rings around it, kept inside the scene.
    QHash<qlonglong, QPoint> placeDroppedEntries(const QList<qlonglong>& ids, const QPoint& dropPoint) const;

Q_SIGNALS:
    void requestEntityCreation(qlonglong entityID, QPoint position);
    void requestWireEntityItem(QPointF from, QPointF to);
    void contextMenuRequested(QPointF screnePos);
    void wirePluggingRequested(qlonglong entityId);
    void disableModeGroupRequested(bool disable);

public Q_SLOTS:
    // The entity is gone: the mouse handling forgets its item.
    void _checkDeleted(qlonglong id);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    virtual void init();

private:
    // An item that follows the grabbed one, at an offset from it. The
    // pointers clear themselves when an item goes without the topology
    // saying so first (the content unloaded).
    struct MovingItem
    {
        QPointer<EntityGraphics> item;
        QPointF offset;
    };

    void _reselectCtrlSet();

    int m_insertMode = SelectAndMove;
    bool m_dropsEnabled = false;
    qlonglong m_grabbedEntityId = 0;
    QPointer<EntityGraphics> m_grabbedItem;
    QMap<qlonglong, MovingItem> m_moveSet;
    QMap<qlonglong, MovingItem> m_ctrlSet;
    qlonglong m_pendingDeselectId = 0;
    QPointer<EntityGraphics> m_pendingDeselectItem;
    double m_grabOffsetX = 0;
    double m_grabOffsetY = 0;
    bool m_moved = false;
    bool m_ctrlMoved = false;
    QColor m_wireDefaultColor = Qt::black;
    QPixmap m_backgroundImage;
};

} // namespace Cpn

#endif // CPN_TOPOLOGYVIEW_H
