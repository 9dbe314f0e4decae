/*
 * Draws a wire as a line with no, one or two bends between entities or loose plug ends, and
 * handles its menu, hover and plug dragging. The entity's layout object is the source: applyLayout
 * copies it into members, computeSides derives the facing sides and the bend middle, and
 * rebuildPath turns these into points, hit shape and bounds, in that order. User changes go
 * through setLayout, which emits layoutChanged; changes of the entity come in through
 * _layoutChangedSlot, which does not. Wire and end entities refer to each other, so addWire and
 * removeWire calls must stay paired.
 */
#include "WireGraphics.h"

#include "EditorSettings.h"
#include "EntityActionHandler.h"
#include "EntityGraphics.h"
#include "ResourceCache.h"
#include "ResourcePaths.h"
#include "SwitchEntityGraphics.h"
#include "TopologyScene.h"
#include "TopologyViewArea.h"
#include "WirePlugGraphic.h"

#include <libvsrclient/entity/DiodeEntity.h>
#include <libvsrclient/entity/SwitchEntity.h>
#include <libvsrclient/entity/WireEntity.h>

#include <common/entries.h>

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QPainterPathStroker>
#include <QStyleOptionGraphicsItem>
#include <QTimer>
#include <QVector2D>

#include <cmath>

namespace Cpn {

namespace {

const int HoverDelayMs = 400;
const qreal PlugRadius = 10;

// The comparison is relative, so next to an exact 0 it would leave no tolerance; adding 1 moves
// coordinates away from that case.
bool samePoint(const QPointF &a, const QPointF &b)
{
    return qFuzzyCompare(a.x() + 1, b.x() + 1) && qFuzzyCompare(a.y() + 1, b.y() + 1);
}

bool sameRect(const QRectF &a, const QRectF &b)
{
    return samePoint(a.topLeft(), b.topLeft()) && samePoint(QPointF(a.width(), a.height()),
                                                            QPointF(b.width(), b.height()));
}

// Edits are made on a copy because setLayout compares the new values with layout(); changing that
// object in place could make the two equal, and setLayout would return without emitting anything.
Vsr::WireLayoutPtr cloneLayout(const Vsr::WireLayoutPtr &layout)
{
    return Vsr::WireLayoutPtr::dynamicCast(layout->ice_clone());
}

// Angles are in degrees and run counter-clockwise, while y grows downwards: direction(90, 20) is
// (0, -20).
QPointF direction(qreal angle, qreal length)
{
    return QLineF::fromPolar(length, angle).p2();
}

bool isDiode(const EntityGraphics *item)
{
    return item && qobject_cast<VsrClient::DiodeEntity *>(item->entity());
}

} // namespace

WireGraphics::WireGraphics(VsrClient::WireEntity *wire, QPointF from, QPointF to, TopologyScene *scene,
                           TopologyViewArea *viewArea, QGraphicsItem *parent)
    : QAbstractGraphicsShapeItem(parent)
    , m_wire(wire)
    , m_scene(scene)
    , m_viewArea(viewArea)
{
    m_hoverTimer = new QTimer(this);
    connect(wire, &QObject::destroyed, this, &WireGraphics::_wireDestroyedSlot);
    setFlag(ItemIsSelectable);

    const QRectF plugRect(-PlugRadius, -PlugRadius, 2 * PlugRadius, 2 * PlugRadius);
    m_fromPlug = new WirePlugGraphic(QColor(m_colour), plugRect, this);
    m_toPlug = new WirePlugGraphic(QColor(m_colour), plugRect, this);
    connect(m_fromPlug, &WirePlugGraphic::movingRequested, this, &WireGraphics::_fromPlugGraphicRequestedSlot);
    connect(m_toPlug, &WirePlugGraphic::movingRequested, this, &WireGraphics::_toPlugGraphicRequestedSlot);

    setAcceptHoverEvents(true);
    // Has to precede the pen and computeSides, which use the colour and the bend mode copied here.
    // It also recolours and places the plugs, so they must exist by now.
    if (wire->layout())
        applyLayout(wire->layout());
    setPen(QPen(QBrush(QColor(m_colour), Qt::SolidPattern), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    setZValue(-1);

    int fromSide = 0;
    int toSide = 0;
    computeSides(&fromSide, &toSide, false);
    update();
    if (!m_fromItem && !m_toItem) {
        // QPointF counts (0, 0) as null, so a point there is treated as not given. Both points are
        // needed to replace the ends set by applyLayout; otherwise those stay and the path is
        // still built from them.
        if (!from.isNull() && !to.isNull()) {
            m_fromPoint = from;
            m_toPoint = to;
        } else {
            qWarning("%s", qUtf8Printable(tr("Can not draw a wire without two points")));
        }
        rebuildPath();
    }

    connect(wire, &VsrClient::WireEntity::layoutChanged, this, &WireGraphics::_layoutChangedSlot);
    m_hoverTimer->setInterval(HoverDelayMs);
    connect(m_hoverTimer, &QTimer::timeout, this, &WireGraphics::_hoverTimerTimeoutSlot);
}

WireGraphics::~WireGraphics()
{
    if (m_fromItem)
        m_fromItem->removeWire(this);
    // A wire with both ends on one entity is taken off its list once.
    if (m_toItem && m_toItem != m_fromItem)
        m_toItem->removeWire(this);
}

WireGraphics *WireGraphics::createWireGraphics(VsrClient::WireEntity *wire, QPointF from, QPointF to,
                                               TopologyScene *scene, TopologyViewArea *viewArea,
                                               QGraphicsItem *parent)
{
    // The null checks come first because the type id is read through wire. Another entry type
    // gives null without a message, unlike the missing layout below, which is logged.
    if (!wire || !wire->entry()
        || wire->entryTypeId() != QString::fromStdString(Vsr::WireEntry::ice_staticId()))
        return nullptr;
    if (!wire->layout()) {
        qCritical("%s", qUtf8Printable(tr("Wire %1 has no layout: it is not drawn").arg(wire->id())));
        return nullptr;
    }
    auto *item = new WireGraphics(wire, from, to, scene, viewArea, parent);
    item->addToScene();
    return item;
}

// ---- GraphicsItem ------------------------------------------------------------

void WireGraphics::updateToolTip()
{
}

qlonglong WireGraphics::entityId() const
{
    return m_wire->id();
}

void WireGraphics::addToScene()
{
    if (m_scene)
        m_scene->addItem(this);
}

QList<EntityActionHandler *> WireGraphics::contextMenuActions(bool)
{
    const QString prefix = QString::fromLatin1(metaObject()->className());
    const int current = visualLayout();
    QList<EntityActionHandler *> handlers;
    const auto offer = [this, &handlers](const QString &key, const QString &icon, const QString &text,
                                         bool disabled, void (WireGraphics::*slot)()) {
        auto *handler = new EntityActionHandler(key, icon.isEmpty() ? QIcon() : iconFromResource(icon), text, text,
                                                QKeySequence(), this);
        handler->setDisabled(disabled);
        connect(handler, &EntityActionHandler::actionTriggered, this, slot);
        handlers.append(handler);
    };
    offer(prefix + QLatin1Char('0'), ICON_ADD_LINK_16, tr("Change to 0 angle"), current == 0,
          &WireGraphics::_changeTo0Angle);
    offer(prefix + QLatin1Char('1'), ICON_ADD_LINK_ANGLE_16, tr("Change to 1 angle"), current == 1,
          &WireGraphics::_changeTo1Angle);
    offer(prefix + QLatin1Char('2'), ICON_ADD_LINK_ORTHO_16, tr("Change to 2 angles"), current == 2,
          &WireGraphics::_changeTo2Angles);
    // The wire id in the key keeps the unplug entries to a single selected
    // wire.
    const QString wireId = QString::number(entityId());
    if (m_fromItem)
        offer(prefix + QStringLiteral("/4") + wireId, QString(), tr("Unplug from %1").arg(m_fromItem->entity()->name()),
              false, &WireGraphics::_unplugFrom);
    if (m_toItem)
        offer(prefix + QStringLiteral("/3") + wireId, QString(), tr("Unplug from %1").arg(m_toItem->entity()->name()),
              false, &WireGraphics::_unplugTo);
    offer(prefix + QLatin1Char('5'), QString(), tr("Add to catalog"), false, &WireGraphics::_addToCatalog);
    return handlers;
}

void WireGraphics::showProperties(QWidget *parent)
{
    runEntryProperties(m_wire, parent, nullptr);
}

void WireGraphics::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    QAbstractGraphicsShapeItem::mouseDoubleClickEvent(event);
    QGraphicsScene *scene = this->scene();
    showProperties(scene && !scene->views().isEmpty() ? scene->views().first() : nullptr);
}

// ---- ends ------------------------------------------------------------------------

VsrClient::WireEntity *WireGraphics::wire() const
{
    return m_wire;
}

// Needs a non-null item. End and port are stored before computeSides, so the side is worked out
// from the new entity's centre; it is then given to addWire directly, which is why computeSides is
// told not to register sides.
void WireGraphics::setFrom(EntityGraphics *item, qlonglong port)
{
    // An end plugged elsewhere before leaves that entity's lists first,
    // unless the other end still holds the wire there.
    if (m_fromItem && m_fromItem != item && m_fromItem != m_toItem)
        m_fromItem->removeWire(this);
    m_fromPlug->hide();
    m_fromItem = item;
    m_fromPort = port;
    int fromSide = 0;
    int toSide = 0;
    computeSides(&fromSide, &toSide, false);
    item->addWire(this, fromSide);
}

void WireGraphics::setTo(EntityGraphics *item, qlonglong port)
{
    if (m_toItem && m_toItem != item && m_toItem != m_fromItem)
        m_toItem->removeWire(this);
    m_toPlug->hide();
    m_toItem = item;
    m_toPort = port;
    int fromSide = 0;
    int toSide = 0;
    computeSides(&fromSide, &toSide, false);
    item->addWire(this, toSide);
}

void WireGraphics::detachEntity(EntityGraphics *item)
{
    // Two separate tests, since one entity may hold both ends; then both are freed in one call.
    // The plug shown again makes paint treat the wire as having a loose end.
    if (item == m_fromItem) {
        item->removeWire(this);
        m_fromItem = nullptr;
        m_fromPort = -1;
        m_fromPlug->show();
    }
    if (item == m_toItem) {
        item->removeWire(this);
        m_toItem = nullptr;
        m_toPort = -1;
        m_toPlug->show();
    }
}

EntityGraphics *WireGraphics::fromItem() const
{
    return m_fromItem;
}

EntityGraphics *WireGraphics::toItem() const
{
    return m_toItem;
}

qlonglong WireGraphics::fromPort() const
{
    return m_fromPort;
}

qlonglong WireGraphics::toPort() const
{
    return m_toPort;
}

QPointF WireGraphics::fromPoint() const
{
    return m_fromPoint;
}

QPointF WireGraphics::toPoint() const
{
    return m_toPoint;
}

QList<QPointF> WireGraphics::points() const
{
    return m_points;
}

WirePlugGraphic *WireGraphics::fromPlug() const
{
    return m_fromPlug;
}

WirePlugGraphic *WireGraphics::toPlug() const
{
    return m_toPlug;
}

void WireGraphics::_fromDestroyed()
{
    // Forgets the entity without calling removeWire, unlike detachEntity, so the destructor then
    // skips this end. The port and the plug stay as they are.
    m_fromItem = nullptr;
}

void WireGraphics::_toDestroyed()
{
    m_toItem = nullptr;
}

void WireGraphics::_unplugTo()
{
    Q_EMIT unplugWireRequested(entityId(), 1);
}

void WireGraphics::_unplugFrom()
{
    Q_EMIT unplugWireRequested(entityId(), 0);
}

void WireGraphics::_addToCatalog()
{
    Q_EMIT addToCatalogRequested(entityId());
}

void WireGraphics::_wireDestroyedSlot()
{
    // The destroyed signal is sent from the QObject destructor, when the WireEntity part is
    // already gone, so the clean-up started here must not read m_wire. Nothing may follow the
    // delete, as it ends this object too.
    delete this;
}

// ---- layout ----------------------------------------------------------------------

Vsr::WireLayoutPtr WireGraphics::layout() const
{
    return m_wire->layout();
}

void WireGraphics::setColor(const QString &colour)
{
    m_colour = colour;
    m_fromPlug->setColor(QColor(colour));
    m_toPlug->setColor(QColor(colour));
}

QString WireGraphics::color() const
{
    return m_colour;
}

int WireGraphics::visualLayout() const
{
    const Vsr::WireLayoutPtr current = layout();
    return current ? current->visualLayout : m_visualLayout;
}

void WireGraphics::applyLayout(const Vsr::WireLayoutPtr &layout)
{
    // Copies the values into members and plugs; sides and path are left to the caller. The layout
    // must not be null.
    m_visualLayout = layout->visualLayout;
    m_colour = layout->color;
    m_fromPoint = QPointF(layout->x1, layout->y1);
    m_toPoint = QPointF(layout->x2, layout->y2);
    m_fromPlug->setColor(QColor(m_colour));
    m_toPlug->setColor(QColor(m_colour));
    m_fromPlug->setPos(m_fromPoint);
    m_toPlug->setPos(m_toPoint);
}

void WireGraphics::_layoutChangedSlot()
{
    const Vsr::WireLayoutPtr current = layout();
    if (!current)
        return;
    applyLayout(current);
    int fromSide = 0;
    int toSide = 0;
    // Reads the new bend mode and sets the middle values that rebuildPath needs, so it goes
    // between the two.
    computeSides(&fromSide, &toSide, true);
    rebuildPath();
    update();
}

bool WireGraphics::sameLayout(const Vsr::WireLayoutPtr &a, const Vsr::WireLayoutPtr &b)
{
    if (!a || !b)
        return a.get() == b.get();
    return a->id == b->id && a->labelMode == b->labelMode && a->color == b->color && a->x1 == b->x1
           && a->x2 == b->x2 && a->y1 == b->y1 && a->y2 == b->y2 && a->visualLayout == b->visualLayout;
}

void WireGraphics::setLayout(const Vsr::WireLayoutPtr &newLayout)
{
    if (!newLayout || newLayout->id == 0)
        return;
    if (sameLayout(newLayout, layout()))
        return;
    applyLayout(newLayout);
    // Emitted before computeSides, which reads layout() again: a receiver that stores the layout
    // at once lets the sides be computed from the new ends.
    Q_EMIT layoutChanged(newLayout);
    int fromSide = 0;
    int toSide = 0;
    computeSides(&fromSide, &toSide, true);
    rebuildPath();
    update();
}

void WireGraphics::storeLayout()
{
    const Vsr::WireLayoutPtr current = layout();
    if (!current)
        return;
    if (samePoint(QPointF(current->x1, current->y1), m_fromPoint)
        && samePoint(QPointF(current->x2, current->y2), m_toPoint))
        return;
    Vsr::WireLayoutPtr changed = cloneLayout(current);
    // The ends are stored as whole numbers and the cast drops the fraction. An end at 10.4 over a
    // stored 10 passes the test above as different, becomes 10 here, and setLayout finds no
    // change, so nothing is emitted.
    changed->x1 = int(m_fromPoint.x());
    changed->y1 = int(m_fromPoint.y());
    changed->x2 = int(m_toPoint.x());
    changed->y2 = int(m_toPoint.y());
    setLayout(changed);
}

void WireGraphics::setVisualLayout(int visualLayout)
{
    const Vsr::WireLayoutPtr current = layout();
    if (!current || current->visualLayout == visualLayout)
        return;
    Vsr::WireLayoutPtr changed = cloneLayout(current);
    changed->visualLayout = visualLayout;
    setLayout(changed);
}

void WireGraphics::_changeTo0Angle()
{
    setVisualLayout(VsrClient::WireEntity::BASIC);
}

void WireGraphics::_changeTo1Angle()
{
    setVisualLayout(VsrClient::WireEntity::ONE_ANGLE);
}

void WireGraphics::_changeTo2Angles()
{
    setVisualLayout(VsrClient::WireEntity::TWO_ANGLE);
}

void WireGraphics::setEndPoint(EntityGraphics *item, QPointF point)
{
    // Changes the drawn end only, without a signal; storeLayout compares the points with the
    // layout and passes them on.
    if (item == m_fromItem && !samePoint(point, m_fromPoint)) {
        m_fromPoint = point;
        rebuildPath();
    } else if (item == m_toItem && !samePoint(point, m_toPoint)) {
        m_toPoint = point;
        rebuildPath();
    }
}

// ---- geometry --------------------------------------------------------------------

void WireGraphics::rebuildPath()
{
    const QPointF f = m_fromPoint;
    const QPointF t = m_toPoint;
    QList<QPointF> points{f};
    if (m_visualLayout == VsrClient::WireEntity::ONE_ANGLE) {
        // The corner agrees with the sides from computeSides. From (0, 0) to (40, 100) m_midX is
        // 0, so the corner is (0, 100): down first, then across. To (100, 40) m_midX is 50 and the
        // corner is (100, 0).
        const bool down = f.y() < t.y();
        if (qFuzzyIsNull(m_midX))
            points.append(down ? QPointF(f.x(), t.y()) : QPointF(t.x(), f.y()));
        else
            points.append(down ? QPointF(t.x(), f.y()) : QPointF(f.x(), t.y()));
    } else if (m_visualLayout == VsrClient::WireEntity::TWO_ANGLE) {
        // From (0, 0) to (40, 100) the middle is y 50 and the corners are (0, 50) and (40, 50); to
        // (100, 40) it is x 50, with (50, 0) and (50, 40).
        if (qFuzzyIsNull(m_midX)) {
            points.append(QPointF(f.x(), m_midY));
            points.append(QPointF(t.x(), m_midY));
        } else {
            points.append(QPointF(m_midX, f.y()));
            points.append(QPointF(m_midX, t.y()));
        }
    }
    points.append(t);

    // Equal points leave shape and bounds as they are. Each bend mode has its own number of
    // points, 2, 3 or 4, so a change of mode never counts as equal.
    if (points.size() == m_points.size()) {
        bool same = true;
        for (int i = 0; i < points.size() && same; ++i)
            same = samePoint(points.at(i), m_points.at(i));
        if (same)
            return;
    }
    m_points = points;

    QPainterPath path;
    for (int i = 0; i + 1 < m_points.size(); ++i) {
        const QPointF p = m_points.at(i);
        const QPointF q = m_points.at(i + 1);
        // Shifts the segment by 3 to both sides; (0, 0) to (100, 0) gives the normal (0, 3) and a
        // band 6 high. The stroke below adds 7.5 around it, so the wire can be hit up to about
        // 10.5 from its line.
        const QVector2D normal = QVector2D(float(-(q.y() - p.y())), float(q.x() - p.x())).normalized() * 3;
        const QPointF n = normal.toPointF();
        path.addPolygon(QPolygonF({p + n, q + n, q - n, p - n, p + n}));
    }
    QPainterPathStroker stroker;
    stroker.setWidth(15);
    m_shapePath = stroker.createStroke(path);

    const QRectF bounds = m_shapePath.boundingRect();
    if (!sameRect(bounds, m_bounds)) {
        // Must be called while boundingRect still returns the old bounds.
        prepareGeometryChange();
        m_bounds = bounds;
    }
}

QRectF WireGraphics::boundingRect() const
{
    return m_bounds;
}

QPainterPath WireGraphics::shape() const
{
    return m_shapePath;
}

QPointF WireGraphics::endPosition(EntityGraphics *item, int x, int y) const
{
    // A plugged end counts as the centre of its entity, in this item's coordinates; the stored x
    // and y serve a loose end only.
    if (item)
        return mapFromItem(item, item->boundingRect().center());
    return QPointF(x, y);
}

// Picks the side where the wire meets each entity by the larger of the two distances; equal
// distances count as horizontal. From (0, 0) to (40, 100) with one bend, 40 < 100, so the start is
// Bottom, the end Left and m_midY 50; with two bends the end is Top. Without a layout it returns
// early and the outputs keep the callers' 0.
bool WireGraphics::computeSides(int *fromSide, int *toSide, bool registerSides)
{
    const Vsr::WireLayoutPtr current = layout();
    if (!current)
        return false;
    const QPointF f = endPosition(m_fromItem, current->x1, current->y1);
    const QPointF t = endPosition(m_toItem, current->x2, current->y2);
    m_midX = 0;
    m_midY = 0;
    int from = 0;
    int to = 0;
    const bool oneBend = m_visualLayout == VsrClient::WireEntity::ONE_ANGLE;
    if (std::abs(f.x() - t.x()) < std::abs(f.y() - t.y())) {
        if (oneBend) {
            if (f.y() <= t.y()) {
                from = f.y() < t.y() ? EntityGraphics::Bottom : EntityGraphics::Top;
                to = t.x() < f.x() ? EntityGraphics::Right : EntityGraphics::Left;
            } else {
                from = f.x() < t.x() ? EntityGraphics::Right : EntityGraphics::Left;
                to = EntityGraphics::Bottom;
            }
        } else {
            from = f.y() < t.y() ? EntityGraphics::Bottom : EntityGraphics::Top;
            to = t.y() < f.y() ? EntityGraphics::Bottom : EntityGraphics::Top;
        }
        m_midY = (f.y() + t.y()) / 2;
    } else {
        if (oneBend) {
            if (t.y() < f.y()) {
                from = EntityGraphics::Top;
                to = t.x() < f.x() ? EntityGraphics::Right : EntityGraphics::Left;
            } else {
                from = f.x() < t.x() ? EntityGraphics::Right : EntityGraphics::Left;
                to = EntityGraphics::Top;
            }
        } else {
            from = f.x() < t.x() ? EntityGraphics::Right : EntityGraphics::Left;
            to = t.x() < f.x() ? EntityGraphics::Right : EntityGraphics::Left;
        }
        m_midX = (f.x() + t.x()) / 2;
    }
    if (fromSide)
        *fromSide = from;
    if (toSide)
        *toSide = to;
    if (!registerSides)
        return false;
    bool moved = true;
    if (m_fromItem)
        moved = m_fromItem->setWireSide(this, from);
    // The call stands before moved so that the second entity gets its side even if the first
    // returned false.
    if (m_toItem)
        moved = m_toItem->setWireSide(this, to) && moved;
    return moved;
}

QPointF WireGraphics::otherEnd(EntityGraphics *item) const
{
    if (item == m_fromItem)
        return m_toItem ? mapFromItem(m_toItem, m_toItem->boundingRect().center()) : m_toPoint;
    return m_fromItem ? mapFromItem(m_fromItem, m_fromItem->boundingRect().center()) : m_fromPoint;
}

void WireGraphics::setToPlugHighlighted(bool highlighted)
{
    // Without this test a repeated call would grow or shrink the plug again. Highlighting takes
    // the rectangle from 20 wide, -10 to 10, to 40 wide, -20 to 20, and the reverse call brings it
    // back.
    if (highlighted == m_toPlugHighlighted)
        return;
    m_toPlugHighlighted = highlighted;
    const qreal grow = highlighted ? PlugRadius : -PlugRadius;
    m_toPlug->setRect(m_toPlug->rect().adjusted(-grow, -grow, grow, grow));
    update();
}

void WireGraphics::setFromPlugHighlighted(bool highlighted)
{
    if (highlighted == m_fromPlugHighlighted)
        return;
    m_fromPlugHighlighted = highlighted;
    const qreal grow = highlighted ? PlugRadius : -PlugRadius;
    m_fromPlug->setRect(m_fromPlug->rect().adjusted(-grow, -grow, grow, grow));
    update();
}

bool WireGraphics::isToPlugHighlighted() const
{
    return m_toPlugHighlighted;
}

bool WireGraphics::isFromPlugHighlighted() const
{
    return m_fromPlugHighlighted;
}

// ---- dragging a plug end -----------------------------------------------------------

void WireGraphics::_fromPlugGraphicRequestedSlot(QPoint point, bool mouseReleased)
{
    const Vsr::WireLayoutPtr current = layout();
    if (!current)
        return;
    Vsr::WireLayoutPtr moved = cloneLayout(current);
    moved->x1 = point.x();
    moved->y1 = point.y();
    movePlug(moved, point, mouseReleased, 0);
}

void WireGraphics::_toPlugGraphicRequestedSlot(QPoint point, bool mouseReleased)
{
    const Vsr::WireLayoutPtr current = layout();
    if (!current)
        return;
    Vsr::WireLayoutPtr moved = cloneLayout(current);
    moved->x2 = point.x();
    moved->y2 = point.y();
    movePlug(moved, point, mouseReleased, 1);
}

void WireGraphics::movePlug(const Vsr::WireLayoutPtr &layout, QPoint point, bool released, int wirePort)
{
    // Plug ends move only in the selection mode.
    if (!m_viewArea || m_viewArea->insertMode() != 0)
        return;
    setLayout(layout);
    if (!released) {
        const QHash<qlonglong, EntityGraphics *> items = m_viewArea->entityItems();
        for (EntityGraphics *item : items) {
            if (item == m_fromItem || item == m_toItem)
                continue;
            // While dragging, an entity under the point gets 1 if it has a free plug and 3 if it
            // has none; the others go back to 0. The wire's own two entities are left out, as a
            // drop on them connects nothing.
            if (item->boundingRect().translated(item->pos()).contains(point))
                item->setDropState(item->entity()->availablePlugs().isEmpty() ? 3 : 1);
            else
                item->setDropState(0);
        }
        return;
    }
    const QList<EntityGraphics *> items = m_viewArea->entityItemsAt(point);
    for (EntityGraphics *item : items)
        item->setDropState(0);
    if (items.isEmpty())
        return;
    EntityGraphics *target = items.first();
    // Only asks for the connection; the ends change when setFrom or setTo is called.
    if (target->entity() && !target->entity()->availablePlugs().isEmpty() && target != m_fromItem
        && target != m_toItem)
        Q_EMIT plugWireToEntityRequested(entityId(), wirePort, target->entityId());
}

// ---- painting --------------------------------------------------------------------

QString WireGraphics::plugNumberText(const EntityGraphics *item, qlonglong port)
{
    if (item) {
        if (auto *switchEntity = qobject_cast<VsrClient::SwitchEntity *>(item->entity())) {
            if (port == switchEntity->mirrorPort())
                return QStringLiteral("[M]");
        }
    }
    return QString::number(port);
}

QColor WireGraphics::plugNumberTextColour(const QColor &wireColour)
{
    const double r = wireColour.red();
    const double g = wireColour.green();
    const double b = wireColour.blue();
    // Weighted so that green counts most and blue least. Pure blue gives 86 and white text, pure
    // red 139 and black text.
    const int brightness = int(std::sqrt(0.299 * r * r + 0.587 * g * g + 0.114 * b * b));
    return brightness < 130 ? QColor(Qt::white) : QColor(Qt::black);
}

void WireGraphics::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->save();
    // A scale below 1 truncates to 0, and a pen of width 0 is drawn one pixel wide at any zoom. A
    // highlighted plug takes precedence with 10.
    const qreal detail = QStyleOptionGraphicsItem::levelOfDetailFromTransform(painter->worldTransform());
    int width = 5;
    if (m_toPlugHighlighted || m_fromPlugHighlighted)
        width = 10;
    else if (int(detail) == 0)
        width = 0;
    // paintArrows reads the first two and the last two points, so a shorter list must not get
    // there.
    if (m_points.size() < 2) {
        painter->restore();
        return;
    }
    const bool looseEnd = m_fromPlug->isVisibleTo(this) || m_toPlug->isVisibleTo(this);
    QPen pen(QBrush(QColor(m_colour), Qt::SolidPattern), width, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin);
    // Selection decides the line style before a loose end does, but the patterned brush below
    // applies to a loose end in both cases.
    if (isSelected())
        pen.setStyle(Qt::DashLine);
    else if (looseEnd)
        pen.setDashPattern({1, 4});
    if (looseEnd) {
        QBrush brush = pen.brush();
        brush.setStyle(Qt::Dense4Pattern);
        pen.setBrush(brush);
    }
    painter->setPen(pen);
    for (int i = 0; i + 1 < m_points.size(); ++i)
        painter->drawLine(m_points.at(i), m_points.at(i + 1));
    paintArrows(painter);
    if (m_hovered || isSelected())
        paintPortNumbers(painter);
    painter->restore();
}

void WireGraphics::paintArrows(QPainter *painter)
{
    const int diodes = (isDiode(m_toItem) ? 1 : 0) | (isDiode(m_fromItem) ? 2 : 0);
    if (diodes == 0)
        return;
    const QPointF p0 = m_points.at(0);
    const QPointF p1 = m_points.at(1);
    const QPointF q0 = m_points.at(m_points.size() - 2);
    const QPointF q1 = m_points.last();
    const bool singleSegment = m_points.size() == 2;
    // Two diodes on a straight wire would put both arrows at its middle; the shift moves them to
    // 0.3 and 0.7 of the length. A bent wire has them on its first and last segment.
    const qreal shift = diodes == 3 && singleSegment ? 0.2 : 0;
    const auto arrow = [painter](const QPointF &tip, qreal angle) {
        // Despite its name, tip is the middle of the base: at angle 0 the corners lie at (0, -20),
        // (0, 20) and (20, 0) from it.
        const QPolygonF triangle({tip + direction(angle + 90, 20), tip + direction(angle - 90, 20),
                                  tip + direction(angle, 20)});
        painter->save();
        painter->setBrush(painter->pen().brush());
        painter->drawPolygon(triangle);
        painter->restore();
    };
    // An arrow points into a diode's plug 0 and out of its plug 1.
    if (diodes & 2) {
        const qreal along = QLineF(p0, p1).angle();
        // Here along points away from the from entity, so plug 0 needs the half turn; at the to
        // end it points towards the entity and plug 1 needs it.
        const qreal angle = m_fromPort == 0 ? along + 180 : (m_fromPort == 1 ? along : 0);
        arrow(p0 + (p1 - p0) * (0.5 - shift), angle);
    }
    if (diodes & 1) {
        const qreal along = QLineF(q0, q1).angle();
        const qreal angle = m_toPort == 0 ? along : (m_toPort == 1 ? along + 180 : 0);
        arrow(q0 + (q1 - q0) * (0.5 + shift), angle);
    }
}

void WireGraphics::paintPortNumbers(QPainter *painter)
{
    QFont font = QApplication::font();
    font.setWeight(75);
    const QFontMetrics metrics(font);
    painter->save();
    painter->setFont(font);
    const QColor wireColour(m_colour);
    const std::pair<EntityGraphics *, qlonglong> ends[] = {{m_fromItem, m_fromPort}, {m_toItem, m_toPort}};
    for (const auto &end : ends) {
        EntityGraphics *item = end.first;
        if (!item)
            continue;
        const QString text = plugNumberText(item, end.second);
        const QRect textRect = metrics.boundingRect(text);
        // QRect's right and bottom lie one short of left + width and top + height, so h is the
        // full text height and w the width less one. A text 8 wide and 10 high gives w 7, h 10 and
        // a box of 20 by 20.
        const int h = textRect.bottom() - textRect.top() + 1;
        const int w = textRect.right() - textRect.left();
        const int boxHeight = 2 * h;
        const int boxWidth = qMax(w + 1 + h, 2 * h);

        // From the end inside the entity, the last point inside it and the
        // one after it.
        const QRectF area = item->boundingRect().translated(item->pos());
        QList<QPointF> walk = m_points;
        if (!area.contains(walk.first()))
            std::reverse(walk.begin(), walk.end());
        int last = -1;
        for (int i = 0; i < walk.size() && area.contains(walk.at(i)); ++i)
            last = i;
        // If the walk does not start inside the entity or never leaves it, there is no segment to
        // carry the number.
        if (last < 0 || last + 1 >= walk.size())
            continue;
        const QPointF a = walk.at(last);
        const QPointF d = walk.at(last + 1) - a;

        QPointF offset = d;
        // The factors scale d until the box just clears the entity sideways or vertically, taking
        // a as its centre; the smaller one is enough. With d (200, 100), an entity 60 by 60 and a
        // box 20 by 20, fx is 0.2 and fy 0.4, giving the offset (40, 20). A slanted d within half
        // the entity's size both ways is used as it is.
        const qreal fx = d.x() != 0 ? ((boxWidth + area.width()) / 2) / std::abs(d.x()) : 0;
        const qreal fy = d.y() != 0 ? ((boxHeight + area.height()) / 2) / std::abs(d.y()) : 0;
        if (d.x() == 0)
            offset = d * fy;
        else if (d.y() == 0)
            offset = d * fx;
        else if (std::abs(d.x()) > area.width() / 2 || std::abs(d.y()) > area.height() / 2)
            offset = d * qMin(fx, fy);
        const QPointF m = a + offset;

        painter->fillRect(QRect(int(m.x() - boxWidth / 2), int(m.y() - h), boxWidth, boxHeight), wireColour);
        painter->setPen(plugNumberTextColour(wireColour));
        painter->drawText(QPointF(m.x() - (w + 1) / 2, m.y() + h / 2), text);
    }
    painter->restore();
}

void WireGraphics::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    QAbstractGraphicsShapeItem::hoverEnterEvent(event);
    // Coming back before the delay ends keeps the numbers; without the stop the pending timeout
    // would clear them.
    m_hoverTimer->stop();
    m_hovered = editorSetting(QStringLiteral("Wires/wirePortNumbersOnHover"), false).toBool();
    update();
}

void WireGraphics::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    QAbstractGraphicsShapeItem::hoverLeaveEvent(event);
    m_hoverTimer->start();
}

void WireGraphics::_hoverTimerTimeoutSlot()
{
    // The timer repeats by default, so it is stopped by hand.
    m_hoverTimer->stop();
    m_hovered = false;
    update();
}

bool WireGraphics::isHovered() const
{
    return m_hovered;
}

} // namespace Cpn
