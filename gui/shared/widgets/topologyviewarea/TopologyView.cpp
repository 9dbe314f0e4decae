/*
 * Turns mouse and drag input into selection, moves, wire drawing and creation requests. In
 * SelectAndMove mode a press records the grabbed entity, its offset from the cursor and the set of
 * items to move; move events place that set, and the release stores changed layouts and ends the
 * grab. In other modes the same events drive the scene's wire line. Ctrl adds m_ctrlSet, a
 * selection that lasts over several clicks and is restored after the base class has handled an
 * event. Dropped catalog entries are spread in rings around the drop point, with one creation
 * request for each.
 */
#include "TopologyView.h"

#include "TopologyScene.h"

#include <CatalogDragRecord.h>
#include <EntityGraphics.h>
#include <WireGraphics.h>

#include <libvsrclient/entity/Entity.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSettings>
#include <QWheelEvent>
#include <QtMath>

namespace Cpn
{

namespace
{

// The drag payload's records; an unreadable payload gives none.
QList<CatalogDragRecord> dropRecords(const QMimeData* data, const QString& format)
{
    QList<CatalogDragRecord> records;
    CatalogDragRecord::decode(data->data(format), &records);
    return records;
}

// The arrow cursor for the time of a drop, given back on every way out.
class DropCursor
{
public:
    DropCursor() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~DropCursor() { QApplication::restoreOverrideCursor(); }
    // Override cursors form a stack, so each one set needs exactly one restore; a copy would
    // restore twice.
    DropCursor(const DropCursor&) = delete;
    DropCursor& operator=(const DropCursor&) = delete;
};

} // namespace

TopologyView::TopologyView(QWidget* parent)
    : ZoomingView(parent)
{
    init();
}

TopologyView::TopologyView(QGraphicsScene* scene, QWidget* parent)
    : ZoomingView(scene, parent)
{
    init();
}

TopologyView::~TopologyView() = default;

void TopologyView::init()
{
    ZoomingView::init();
    setAcceptDrops(true);
    auto* topologyScene = new TopologyScene(0, 0, 500, 500, this);
    setScene(topologyScene);
    setCenter(sceneRect().center());
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setDragMode(QGraphicsView::RubberBandDrag);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    // The background is cached, so a change of the image or the scene rectangle has to call
    // resetCachedContent() to become visible.
    setCacheMode(QGraphicsView::CacheBackground);
    setOptimizationFlag(QGraphicsView::DontSavePainterState, true);
    setFrameStyle(0);
    setAttribute(Qt::WA_TranslucentBackground, false);
    setSceneBorderVisible(true);
}

TopologyScene* TopologyView::topologyScene() const
{
    // Null when the current scene is of another class; the mouse handlers check this before they
    // touch a wire line.
    return qobject_cast<TopologyScene*>(scene());
}

void TopologyView::setSceneRect(qreal x, qreal y, qreal w, qreal h, bool centre)
{
    if (scene())
        scene()->setSceneRect(x, y, w, h);
    resetCachedContent();
    if (centre)
        setCenter(sceneRect().center());
}

void TopologyView::setBackgroundImage(const QString& path)
{
    // An empty path and a failed load both end with a null pixmap, so the previous image does not
    // linger.
    if (path.isEmpty() || !m_backgroundImage.load(path))
        m_backgroundImage = QPixmap();
    resetCachedContent();
    viewport()->update();
}

QPixmap TopologyView::backgroundImage() const
{
    return m_backgroundImage;
}

int TopologyView::insertMode() const
{
    return m_insertMode;
}

void TopologyView::setInsertMode(int mode)
{
    m_insertMode = mode;
}

void TopologyView::setDropsEnabled(bool enabled)
{
    m_dropsEnabled = enabled;
}

bool TopologyView::dropsEnabled() const
{
    return m_dropsEnabled;
}

QColor TopologyView::wireDefaultColor() const
{
    return m_wireDefaultColor;
}

void TopologyView::setWireDefaultColor(const QColor& color)
{
    m_wireDefaultColor = color;
}

void TopologyView::requestWire(const QPointF& from, const QPointF& to)
{
    Q_EMIT requestWireEntityItem(from, to);
}

void TopologyView::zoomToShow(const QRectF& rect)
{
    for (;;) {
        if (mapToScene(frameRect()).boundingRect().contains(rect))
            return;
        // An unchanged value after zoomOut() means that the zoom has reached its limit. The
        // rectangle is then only centred; without this test the loop would not end.
        const int before = zoomValue();
        zoomOut();
        if (zoomValue() == before) {
            centerOn(rect.center());
            return;
        }
    }
}

bool TopologyView::isMovingEntities() const
{
    return !m_grabbedItem.isNull();
}

QStringList TopologyView::acceptedMimeTypes()
{
    return {MIME_CATALOG_ENTRY, MIME_CATALOG_ENTRY_SELECTION, MIME_CATALOG_MIXED_SELECTION};
}

bool TopologyView::acceptedFormat(const QMimeData* data, QString* matched)
{
    if (!data)
        return false;
    // The first type in the list that the data offers wins, and matched, which may be null, tells
    // the caller which format to decode.
    for (const QString& type : acceptedMimeTypes()) {
        if (data->hasFormat(type)) {
            if (matched)
                *matched = type;
            return true;
        }
    }
    return false;
}

QHash<qlonglong, QPoint> TopologyView::placeDroppedEntries(const QList<qlonglong>& ids, const QPoint& dropPoint) const
{
    // The result is keyed by id, so an id listed twice ends up with the position worked out last.
    QHash<qlonglong, QPoint> positions;
    if (ids.isEmpty())
        return positions;

    QSettings settings;
    settings.setIniCodec("UTF-8");
    settings.beginGroup(QStringLiteral("Topology"));
    // Text that is no number reads as 0 and so ends up as the default below.
    double angle = settings.value(QStringLiteral("AngleForDroppingEntities"), 60.0).toDouble();
    const int radius = settings.value(QStringLiteral("RadiusForDroppingEntities"), 256).toInt();
    settings.endGroup();
    // The angle divides the ring: one outside (0, 360] would divide by zero
    // or place nothing, and is taken as the default.
    if (!(angle > 0.0 && angle <= 360.0))
        angle = 60.0;

    // Whole places on the first ring: 60 degrees give 6, while 100 degrees give 3 and leave a gap.
    int perRing = int(360.0 / angle);
    double step = M_PI * angle / 180.0;
    int ringRadius = radius;

    // The first entry takes the drop point as it is, without the bounds check that the others get.
    positions.insert(ids.first(), dropPoint);
    const QRectF bounds = scene() ? scene()->sceneRect() : QRectF();
    for (int i = 0, j = 0; i < ids.size() - 1; ++i, ++j) {
        // j counts places on the current ring while i runs on. With 60 degrees and a radius of
        // 256, entries 1 to 6 fill the first ring; at i = 6 the step drops to 30 degrees, and the
        // next ring takes 12 entries at radius 512, starting at 6 * 30 = 180 degrees.
        if (j != 0 && j % perRing == 0) {
            step /= 2;
            perRing *= 2;
            ringRadius += radius;
            j = 0;
        }
        const double theta = i * step;
        // Dropped at (1000, 1000) with the defaults, the second entry goes to (1256, 1000) and the
        // third to (1128, 1221), before the bounds are applied.
        int x = int(dropPoint.x() + ringRadius * std::cos(theta));
        int y = int(dropPoint.y() + ringRadius * std::sin(theta));
        // In a scene from 0 to 500 the largest coordinate is 244, so an x of 506 is pulled back to
        // 244.
        if (scene()) {
            // A 256 x 256 box at the position stays inside the scene; the
            // left and top bounds win on a smaller scene.
            if (x > bounds.x() + bounds.width() - 256)
                x = int(bounds.x() + bounds.width() - 256);
            if (y > bounds.y() + bounds.height() - 256)
                y = int(bounds.y() + bounds.height() - 256);
            if (x < bounds.x())
                x = int(bounds.x());
            if (y < bounds.y())
                y = int(bounds.y());
        }
        positions.insert(ids.at(i + 1), QPoint(x, y));
    }
    return positions;
}

void TopologyView::_checkDeleted(qlonglong id)
{
    // Losing the grabbed entity ends the whole move, because the offsets of the other members are
    // relative to it. Losing another one only takes it out of the sets.
    if (id == m_grabbedEntityId) {
        m_grabbedItem = nullptr;
        m_grabbedEntityId = 0;
        m_moveSet.clear();
    }
    m_moveSet.remove(id);
    m_ctrlSet.remove(id);
    if (id == m_pendingDeselectId) {
        m_pendingDeselectId = 0;
        m_pendingDeselectItem = nullptr;
    }
}

void TopologyView::_reselectCtrlSet()
{
    // Qt's own handling of a Ctrl click toggles the item's selected state, so the mouse handlers
    // call this afterwards to put the set back.
    for (const MovingItem& member : qAsConst(m_ctrlSet)) {
        if (member.item)
            member.item->topLevelItem()->setSelected(true);
    }
}

void TopologyView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT disableModeGroupRequested(true);
    // Each press starts a new grab. m_ctrlSet is left alone here, since it has to last over
    // several clicks.
    m_moveSet.clear();
    m_grabbedItem = nullptr;
    m_grabbedEntityId = 0;
    m_moved = false;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const QPoint position = event->localPos().toPoint();
    QGraphicsItem* item = itemAt(position);

    if (event->button() == Qt::RightButton) {
        if (item) {
            QGraphicsItem* top = item->topLevelItem();
            // A right click on a selected item keeps the whole selection, so that a context menu
            // can apply to all of it; an unselected item becomes the only one selected.
            if (!top->isSelected()) {
                scene()->clearSelection();
                top->setSelected(true);
            }
            event->accept();
            return;
        }
        ZoomingView::mousePressEvent(event);
    } else if (event->button() == Qt::LeftButton) {
        // The base class goes first because it updates the selection from which the move set is
        // built below.
        ZoomingView::mousePressEvent(event);
        const QPointF scenePoint = mapToScene(position);
        if (m_insertMode != SelectAndMove && sceneRect().contains(scenePoint) && topologyScene())
            topologyScene()->startWireLine(scenePoint);
        // A plain click on empty ground ends the Ctrl selection; with Ctrl held the set survives
        // and is selected again at the end.
        if (!item) {
            if (!ctrl) {
                m_ctrlSet.clear();
                return;
            }
        } else {
            auto* grabbed = dynamic_cast<EntityGraphics*>(item->topLevelItem());
            if (grabbed && m_insertMode == SelectAndMove) {
                m_grabbedItem = grabbed;
                m_grabbedEntityId = grabbed->entityId();
                // The distance from cursor to item origin in zoomed coordinates, with scrolling
                // taken out. At scale 2, with the item at x = 100, the cursor at 60 and the scroll
                // bar at 150, it is 200 - 60 - 150 = -10.
                const QPointF mapped = transform().map(grabbed->pos());
                m_grabOffsetX = mapped.x() - position.x() - horizontalScrollBar()->value();
                m_grabOffsetY = mapped.y() - position.y() - verticalScrollBar()->value();
                const QList<QGraphicsItem*> selected = scene()->selectedItems();
                for (QGraphicsItem* selectedItem : selected) {
                    QGraphicsItem* top = selectedItem->topLevelItem();
                    auto* entityItem = dynamic_cast<EntityGraphics*>(top);
                    if (!entityItem || top->type() != QGraphicsRectItem::Type
                        || !(selectedItem->flags() & QGraphicsItem::ItemIsMovable))
                        continue;
                    // Each member keeps its distance from the grabbed item, so a group holds its
                    // shape while it moves.
                    const MovingItem member{entityItem, top->pos() - grabbed->pos()};
                    m_moveSet.insert(entityItem->entityId(), member);
                    if (ctrl)
                        m_ctrlSet.insert(entityItem->entityId(), member);
                }
                if (!ctrl)
                    return;
                // A Ctrl press on an unselected entity adds it to both sets, with offset zero
                // because it is the reference for the others.
                if (!grabbed->isSelected()) {
                    const MovingItem member{grabbed, QPointF()};
                    m_moveSet.insert(m_grabbedEntityId, member);
                    m_ctrlSet.insert(m_grabbedEntityId, member);
                } else {
                    // A Ctrl press on a selected entity may begin a drag or mean a deselection.
                    // The release decides: the entity is deselected only if no Ctrl move came in
                    // between.
                    m_moveSet.clear();
                    m_pendingDeselectId = m_grabbedEntityId;
                    m_pendingDeselectItem = grabbed;
                }
            }
        }
    } else {
        ZoomingView::mousePressEvent(event);
    }

    if (ctrl) {
        m_ctrlMoved = false;
        _reselectCtrlSet();
    }
}

void TopologyView::mouseMoveEvent(QMouseEvent* event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const QPoint position = event->localPos().toPoint();
    TopologyScene* topology = topologyScene();

    // A wire line in progress takes precedence over moving items.
    if (m_insertMode != SelectAndMove && topology && topology->wireLine()) {
        topology->updateWireLine(mapToScene(position));
        event->accept();
        pan(event);
    } else if (event->buttons() != Qt::LeftButton || !m_grabbedItem) {
        // The left button has to be the only one held; with a second button down, or with no
        // grabbed item, the base class handles the move.
        ZoomingView::mouseMoveEvent(event);
    } else {
        QMap<qlonglong, MovingItem> members;
        if (!ctrl) {
            m_moved = true;
            members = m_moveSet;
        } else {
            // m_moved limits this to the first move of a drag; otherwise the selection would flip
            // at each event.
            if (!m_moved)
                m_grabbedItem->setSelected(!m_grabbedItem->isSelected());
            m_moved = true;
            members = m_ctrlSet;
        }
        if (members.isEmpty())
            return;

        // Reverses the sum made at the press. With the offset of -10, the scroll bar at 150 and
        // the cursor now at 100, the target is 240, which scale 2 maps back to scene x = 120.
        const QPointF target(horizontalScrollBar()->value() + position.x() + m_grabOffsetX,
                             verticalScrollBar()->value() + position.y() + m_grabOffsetY);
        bool invertible = false;
        const QTransform inverse = transform().inverted(&invertible);
        // A transform without an inverse leaves the items where they are.
        if (invertible) {
            const QPoint q = inverse.map(target).toPoint();
            // Rounds to the nearest multiple of 10: 123 becomes 120 and 125 becomes 130. Only the
            // grabbed item is snapped; the others follow by their offsets and may lie off the
            // grid.
            const QPointF snapped(qRound(q.x() / 10.0) * 10, qRound(q.y() / 10.0) * 10);
            const QRectF grabbedRect = m_grabbedItem->boundingRect();
            // This may scroll the view. The next move event still fits, because its target is
            // worked out from the current scroll bar values.
            ensureVisible(QRectF(snapped.x(), snapped.y(), grabbedRect.width(), grabbedRect.height()), 0, 0);
            for (const MovingItem& member : qAsConst(members)) {
                if (member.item)
                    member.item->setPos(snapped + member.offset);
            }
            if (members.size() == 1 && members.first().item)
                members.first().item->highlightFreeWireEnds(false);
        }
        pan(event);
    }

    if (ctrl) {
        m_ctrlMoved = true;
        _reselectCtrlSet();
    }
}

void TopologyView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT disableModeGroupRequested(false);
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    m_moveSet.clear();
    m_grabbedItem = nullptr;
    m_grabbedEntityId = 0;
    m_moved = false;

    // Taken before the base class sees the release, which can change the selection.
    const QList<QGraphicsItem*> selected = scene() ? scene()->selectedItems() : QList<QGraphicsItem*>();
    if (!selected.isEmpty()) {
        for (QGraphicsItem* item : selected) {
            auto* entityItem = dynamic_cast<EntityGraphics*>(item);
            if (!entityItem)
                continue;
            // The wire ends are kept only when the entity has moved: the
            // editor places them itself, and a click that merely selects the
            // entity must not send them and mark the topology modified.
            const Vsr::EntityLayoutPtr before = entityItem->storedLayout();
            entityItem->sendLayoutIfChanged();
            entityItem->updateWires(0, nullptr);
            // Pointers are compared, not contents: the same layout object after
            // sendLayoutIfChanged() counts as not moved.
            if (entityItem->storedLayout().get() == before.get())
                continue;
            const QList<WireGraphics*> wires = entityItem->wires(0);
            for (WireGraphics* wire : wires)
                wire->storeLayout();
        }
        if (selected.size() == 1) {
            if (auto* entityItem = dynamic_cast<EntityGraphics*>(selected.first())) {
                entityItem->highlightFreeWireEnds(true);
                // Plugging is offered only for a single selected entity that still has a free
                // plug.
                if (entityItem->entity() && !entityItem->entity()->availablePlugs().isEmpty())
                    Q_EMIT wirePluggingRequested(entityItem->entityId());
            }
        }
    }

    if (event->button() == Qt::LeftButton) {
        if (m_insertMode != SelectAndMove && topologyScene())
            topologyScene()->endWireLine();
    } else if (event->button() == Qt::RightButton) {
        // A right drag that panned the view brings up no menu.
        if (!isPanning() && !selected.isEmpty())
            Q_EMIT contextMenuRequested(QPointF(event->globalPos()));
    }

    ZoomingView::mouseReleaseEvent(event);

    if (ctrl) {
        // Read again after the base class's release. The older list is matched by address alone,
        // so an item that has gone is not dereferenced.
        const QList<QGraphicsItem*> stillSelected = scene() ? scene()->selectedItems() : QList<QGraphicsItem*>();
        for (QGraphicsItem* item : selected) {
            // An item that went during the release is no longer selected.
            if (!stillSelected.contains(item))
                continue;
            // The zero offset is provisional: the next Ctrl press on an entity works out the
            // offsets of the selected items anew.
            if (auto* entityItem = dynamic_cast<EntityGraphics*>(item))
                m_ctrlSet.insert(entityItem->entityId(), MovingItem{entityItem, QPointF()});
        }
        _reselectCtrlSet();
        // A Ctrl click without a drag deselects the entity here. This has to follow
        // _reselectCtrlSet(), which would otherwise select it again.
        if (!m_ctrlMoved && m_pendingDeselectId != 0) {
            if (m_pendingDeselectItem)
                m_pendingDeselectItem->topLevelItem()->setSelected(false);
            m_ctrlSet.remove(m_pendingDeselectId);
            m_pendingDeselectId = 0;
            m_pendingDeselectItem = nullptr;
        }
    }
}

void TopologyView::wheelEvent(QWheelEvent* event)
{
    // The grab offset was taken at the current zoom, so zooming during a move would make the items
    // jump.
    if (m_grabbedItem) {
        event->accept();
        return;
    }
    ZoomingView::wheelEvent(event);
}

void TopologyView::dragEnterEvent(QDragEnterEvent* event)
{
    QGraphicsView::dragEnterEvent(event);
    // Where the base class refuses the drag over an item, that refusal stands; over empty ground
    // the view decides by format.
    if (!event->isAccepted() && !items(event->pos()).isEmpty())
        return;
    if (acceptedFormat(event->mimeData()) && m_dropsEnabled)
        event->accept();
}

void TopologyView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!event->isAccepted() && !items(event->pos()).isEmpty())
        return;
    QString matched;
    bool acceptable = acceptedFormat(event->mimeData(), &matched) && scene()
                      && sceneRect().contains(mapToScene(event->pos())) && m_dropsEnabled;
    if (acceptable) {
        const QList<CatalogDragRecord> records = dropRecords(event->mimeData(), matched);
        for (const CatalogDragRecord& record : records) {
            // A single record without its flag refuses the whole drag, even if the others would
            // do.
            if (!record.flag) {
                acceptable = false;
                break;
            }
        }
    }
    if (acceptable)
        event->accept();
    else
        event->ignore();
}

void TopologyView::dropEvent(QDropEvent* event)
{
    const DropCursor cursor;
    QGraphicsView::dropEvent(event);
    if (!event->isAccepted() && !items(event->pos()).isEmpty())
        return;
    QString matched;
    if (acceptedFormat(event->mimeData(), &matched) && m_dropsEnabled) {
        event->acceptProposedAction();
        setFocus(Qt::OtherFocusReason);
        QList<qlonglong> ids;
        const QList<CatalogDragRecord> records = dropRecords(event->mimeData(), matched);
        for (const CatalogDragRecord& record : records) {
            // Records of other kinds are passed over, so a mixed selection creates only part of
            // its entries.
            if (record.kind == 3)
                ids.append(record.id);
        }
        const QPoint dropPoint = mapToScene(event->pos()).toPoint();
        if (!ids.isEmpty()) {
            const QHash<qlonglong, QPoint> positions = placeDroppedEntries(ids, dropPoint);
            for (const qlonglong id : qAsConst(ids))
                Q_EMIT requestEntityCreation(id, positions.value(id));
        }
    }
    // The selection is also cleared when the format was not accepted or drops are disabled.
    if (scene())
        scene()->clearSelection();
}

void TopologyView::drawBackground(QPainter* painter, const QRectF& rect)
{
    // Painted from back to front: white, the brush, the image, then the base class's own
    // background. White comes first so that a transparent brush or image has an opaque ground.
    painter->fillRect(rect, Qt::white);
    painter->fillRect(rect, backgroundBrush());
    // Source and target are the same rectangle, so the image is not scaled and its pixel (0, 0)
    // falls on scene point (0, 0).
    if (!m_backgroundImage.isNull())
        painter->drawImage(rect, m_backgroundImage.toImage(), rect);
    ZoomingView::drawBackground(painter, rect);
}

} // namespace Cpn
