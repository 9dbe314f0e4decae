/*
 * Shows one topology entity as a movable scene item and keeps its picture, texts, status, icons
 * and wire ends in step with the entity. createEntityGraphics chooses the class and then calls
 * addToScene, which loads the graphic and creates the child items; before that m_graphicItem and
 * m_infos are null, which is why many methods test them. Later the entity's signals drive the
 * slots that refresh these children. Position changes pass through itemChange, which snaps and
 * clamps them and then moves the wires. Layouts are compared with m_storedLayout, so that only
 * real changes are emitted, and attached wires are kept in one list per side.
 */
#include "EntityGraphics.h"

#include "DiodeEntityGraphics.h"
#include "DomainEntityGraphics.h"
#include "EditorSettings.h"
#include "EntityInfosGraphics.h"
#include "HybridNetcardEntityGraphics.h"
#include "LibrSvgItem.h"
#include "LibrSvgRenderer.h"
#include "ResourceCache.h"
#include "ResourcePaths.h"
#include "StatusBarGraphics.h"
#include "SwitchEntityGraphics.h"
#include "TopologyBridgeEntityGraphics.h"
#include "TopologyScene.h"
#include "TopologyViewArea.h"
#include "WifiAPEntityGraphics.h"
#include "WireGraphics.h"

#include <RemoteManager.h>

#include <libvsrclient/DomainEntry.h>
#include <libvsrclient/EntityEntry.h>
#include <libvsrclient/ResourceManager.h>
#include <libvsrclient/Session.h>
#include <libvsrclient/Topology.h>
#include <libvsrclient/entity/Entity.h>

#include <common/entries.h>

#include <QApplication>
#include <QDomDocument>
#include <QFontMetrics>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionGraphicsItem>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace Cpn {

namespace {

// Grid cell of the snapping while the view's grid is shown; 10 otherwise.
const int GridCell = 128;
const int FineStep = 10;

// Nearest multiple of the grid cell: a non-negative value below half a
// cell above a multiple goes down, else up; a negative one goes towards
// zero.
int roundToGrid(int value)
{
    // Integer division drops the part cell, so -100 becomes 0 and -200 becomes -128.
    if (value < 0)
        return -((-value) / GridCell) * GridCell;
    // 191 is 63 past a multiple and goes down to 128; 192 is 64 past it and goes up to 256.
    const int remainder = value % GridCell;
    return remainder < GridCell / 2 ? value - remainder : value - remainder + GridCell;
}

// Entry type id -> item class, complete before the first topology is drawn.
const QHash<QString, QMetaObject> &itemClasses()
{
    // An entity whose type id is not in this table gets no item. A class listed here needs a
    // Q_INVOKABLE constructor with the four arguments that createEntityGraphics passes, because it
    // is built through its meta object.
    static const QHash<QString, QMetaObject> table = {
        {QString::fromStdString(Vsr::DomainEntry::ice_staticId()), DomainEntityGraphics::staticMetaObject},
        {QString::fromStdString(Vsr::SwitchEntry::ice_staticId()), SwitchEntityGraphics::staticMetaObject},
        {QString::fromStdString(Vsr::HybridNetcardEntry::ice_staticId()),
         HybridNetcardEntityGraphics::staticMetaObject},
        {QString::fromStdString(Vsr::WifiAPEntry::ice_staticId()), WifiAPEntityGraphics::staticMetaObject},
        {QString::fromStdString(Vsr::TopologyGateEntry::ice_staticId()),
         TopologyBridgeEntityGraphics::staticMetaObject},
        {QString::fromStdString(Vsr::DiodeEntry::ice_staticId()), DiodeEntityGraphics::staticMetaObject},
    };
    return table;
}

int wireOriginMode()
{
    // Read anew at each placement, so a changed setting takes effect the next time placeWires
    // runs. The values 1 and 2 spread the wires; with any other value they all meet at the centre.
    return editorSetting(QStringLiteral("Wires/wireOriginMode"), 0).toInt();
}

// A rectangle of the child in its parent's coordinates, from its position
// and its bounding size (the child's own rectangle offset is left out).
QRectF placedRect(const QGraphicsItem *child)
{
    // A child at (30, 10) whose own rectangle is (-5, -5, 20, 20) gives (30, 10, 20, 20).
    const QRectF bounds = child->boundingRect();
    return QRectF(child->pos(), bounds.size());
}

} // namespace

EntityGraphics::EntityGraphics(VsrClient::Entity *entity, TopologyScene *scene, TopologyViewArea *viewArea,
                               QGraphicsItem *parent)
    : QGraphicsRectItem(parent)
    , m_entity(entity)
    , m_scene(scene)
    , m_viewArea(viewArea)
{
    // The item keeps a plain pointer to its entity, so it must not outlive it.
    connect(entity, &QObject::destroyed, this, &EntityGraphics::_entityDestroyedSlot);
    // Without ItemSendsGeometryChanges Qt would not report position changes to itemChange, and
    // snapping, clamping and the following of the wires would all stop.
    setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsGeometryChanges);
    setAcceptHoverEvents(true);
    // The first baseline for sendLayoutIfChanged. It still has the position (0, 0); addToScene
    // replaces it once the item has been placed.
    m_storedLayout = buildLayout();
    setToolTip(entityToolTip(entity));
    // The status item is created before the graphic, so with equal z values it lies beneath it.
    // One that replaces it later is lowered explicitly in setStatus.
    setStatus(entity->status());
    setAcceptDrops(true);

    connect(entity, &VsrClient::GenericEntity::entryChanged, this, &EntityGraphics::_entryChangedSlot);
    connect(entity, &VsrClient::Entity::layoutChanged, this, &EntityGraphics::_layoutChangedSlot);
    connect(entity, &VsrClient::GenericEntity::statusChanged, this, &EntityGraphics::_statusChangedSlot);
    connect(entity, &VsrClient::GenericEntity::refreshed, this, &EntityGraphics::_refreshedSlot);
    connect(entity, &VsrClient::GenericEntity::captureJobUseInterface, this, &EntityGraphics::_updateCaptureIcon);
    connect(entity, &VsrClient::GenericEntity::captureJobReleasedInterface, this,
            &EntityGraphics::_updateCaptureIcon);
    connect(entity, &VsrClient::GenericEntity::remoteDisplayTaken, this, [this] { updateRemoteDisplayIcon(); });
    connect(entity, &VsrClient::GenericEntity::remoteDisplayReleased, this, [this] { updateRemoteDisplayIcon(); });
}

EntityGraphics::~EntityGraphics()
{
    clearIcons();
    // Each wire shows its free plug again.
    const QList<WireGraphics *> attached = wires(0);
    // The loop runs over a copy, so a wire may take itself out of m_wiresBySide while it is being
    // detached.
    for (WireGraphics *wire : attached)
        wire->detachEntity(this);
}

EntityGraphics *EntityGraphics::createEntityGraphics(VsrClient::Entity *entity, TopologyScene *scene,
                                                     TopologyViewArea *viewArea, QGraphicsItem *parent)
{
    if (!entity || !entity->entry())
        return nullptr;
    const auto itemClass = itemClasses().constFind(entity->entryTypeId());
    if (itemClass == itemClasses().constEnd())
        return nullptr;
    // The layout holds the position at which addToScene puts the item, so an entity without one is
    // reported and left out.
    if (!entity->layout()) {
        qCritical("%s", qUtf8Printable(tr("Entity %1 has no layout: it is not drawn").arg(entity->id())));
        return nullptr;
    }
    // The constructor is found by the argument types written as text. The names here, including
    // their namespaces, have to match the constructor declarations; otherwise newInstance returns
    // null.
    QObject *object = itemClass->newInstance(Q_ARG(VsrClient::Entity *, entity), Q_ARG(Cpn::TopologyScene *, scene),
                                             Q_ARG(Cpn::TopologyViewArea *, viewArea),
                                             Q_ARG(QGraphicsItem *, parent));
    auto *item = qobject_cast<EntityGraphics *>(object);
    if (!item) {
        delete object;
        return nullptr;
    }
    // Done after construction because addToScene calls the virtual setDefaultGraphic, which inside
    // the base constructor would not reach the subclass.
    item->addToScene();
    return item;
}

QPointF EntityGraphics::clampToScene(const QPointF &point, const QRectF &rect, const QGraphicsScene *scene)
{
    if (!scene)
        return point;
    // In a scene of 1000 by 800 at the origin, a 100 by 50 rectangle proposed at (980, -20) ends
    // at (900, 0). The qMax is outermost, so a rectangle larger than the scene is held at the left
    // and top limits.
    const QRectF s = scene->sceneRect();
    return QPointF(qMax(s.x() - rect.x(), qMin(point.x(), s.x() + s.width() - rect.width())),
                   qMax(s.y() - rect.y(), qMin(point.y(), s.y() + s.height() - rect.height())));
}

// ---- GraphicsItem ------------------------------------------------------------

void EntityGraphics::updateToolTip()
{
    // Refreshes all the texts of the item, not just the tool tip; _refreshedSlot relies on this.
    setToolTip(entityToolTip(m_entity));
    updateInfos();
    updateNodeLabel();
}

qlonglong EntityGraphics::entityId() const
{
    return m_entity->id();
}

void EntityGraphics::addToScene()
{
    // The order matters: refreshGraphic falls back to the default path when loadGraphic leaves no
    // custom key, and it creates m_infos, without which updateInfos sets no text.
    setDefaultGraphic();
    loadGraphic();
    refreshGraphic();
    updateLabelColour();
    updateInfos();
    if (m_scene)
        m_scene->addItem(this);
    // Comes after addItem because clampToScene leaves a point unchanged without a scene. The
    // position came from the entity, so it becomes the new baseline and is not emitted.
    const Vsr::EntityLayoutPtr layout = m_entity->layout();
    if (layout)
        moveTo(layout->x, layout->y, false);
}

QList<EntityActionHandler *> EntityGraphics::contextMenuActions(bool)
{
    // The base item offers nothing. An empty list passed to EntityActionDispatcher::mergeActions
    // suppresses the actions of the whole selection.
    return {};
}

void EntityGraphics::showProperties(QWidget *parent)
{
    // The entry's new values may unplug wires (fewer cards or ports): the
    // wires attached now move their loose end off the item when the
    // platform unplugs them.
    QPointer<EntityGraphics> self(this);
    // The guarded pointer lets the callback do nothing if the item has been deleted before it
    // runs.
    runEntryProperties(m_entity, parent, [self] {
        if (!self)
            return;
        for (const QList<WireGraphics *> &wires : qAsConst(self->m_wiresBySide)) {
            for (WireGraphics *wire : wires) {
                const qlonglong id = wire->entityId();
                // Each id is stored once, so a single takePendingUnplug call uses it up.
                if (!self->m_pendingUnplugWires.contains(id))
                    self->m_pendingUnplugWires.append(id);
            }
        }
    });
}

// ---- drawing -----------------------------------------------------------------

QRectF EntityGraphics::boundingRect() const
{
    // United() ignores a null rectangle, so this start value does not pull the origin into the
    // result. Hidden children still count. Since the bounds depend on these four children,
    // prepareGeometryChange has to be called before one of them is added, replaced or resized.
    QRectF rect(0, 0, 0, 0);
    const QGraphicsItem *children[] = {m_statusItem, m_nodeLabel, m_graphicItem, m_infos};
    for (const QGraphicsItem *child : children) {
        if (child)
            rect = rect.united(placedRect(child));
    }
    return rect;
}

QPainterPath EntityGraphics::shape() const
{
    // The full bounding box is the shape, so gaps between the graphic and the texts also react to
    // the mouse.
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

void EntityGraphics::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    // Clearing the state stops QGraphicsRectItem from drawing its own selection frame; the dashed
    // outline of the graphic below takes its place.
    QStyleOptionGraphicsItem copy(*option);
    if (isSelected())
        copy.state = QStyle::State_None;
    // State 0 draws no tint, 1 is yellow-green and 3 is red with a denser fill (alpha 150 instead
    // of 100); any other value is orange.
    if (m_dropState != 0) {
        QColor colour;
        int fillAlpha = 100;
        if (m_dropState == 1) {
            colour = QColor(154, 205, 50);
        } else if (m_dropState == 3) {
            colour = QColor(255, 0, 0);
            fillAlpha = 150;
        } else {
            colour = QColor(255, 165, 0);
        }
        QColor fill = colour;
        fill.setAlpha(fillAlpha);
        painter->save();
        painter->fillPath(shape(), fill);
        QPen pen(colour);
        pen.setStyle(Qt::DashLine);
        pen.setJoinStyle(Qt::RoundJoin);
        painter->strokePath(shape(), pen);
        painter->restore();
    }
    QGraphicsRectItem::paint(painter, &copy, widget);
    if (isSelected() && m_graphicItem) {
        painter->save();
        QPen pen(Qt::lightGray);
        pen.setStyle(Qt::DashLine);
        // The outline is in the graphic's coordinates; adding the graphic's position brings it
        // into those of this item.
        painter->strokePath(m_graphicItem->shape().translated(m_graphicItem->pos()), pen);
        painter->restore();
    }
}

void EntityGraphics::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *)
{
    if (m_viewArea)
        m_viewArea->openRemoteDisplays({m_entity});
}

VsrClient::Entity *EntityGraphics::entity() const
{
    return m_entity;
}

TopologyViewArea *EntityGraphics::viewArea() const
{
    return m_viewArea;
}

// ---- graphics ----------------------------------------------------------------

void EntityGraphics::setGraphicPath(const QString &path)
{
    // Only records the path and caches its renderer. The picture on screen changes when
    // refreshGraphic runs.
    m_defaultGraphicPath = path;
    cacheSvgRenderer(path);
}

void EntityGraphics::setDefaultGraphic()
{
    setGraphicPath(GRAPHIC_UNKNOWN);
}

void EntityGraphics::loadGraphic()
{
    // The result is left in m_customGraphicKey: when it stays set, a valid renderer of the wanted
    // size is available under that key; when it is empty, refreshGraphic shows the default
    // graphic.
    VsrClient::EntityEntry *entry = m_entity->entry();
    if (!entry) {
        m_customGraphicKey.clear();
        return;
    }
    m_customGraphicKey = entry->graphic();
    // Clamped in the same way as in _entryChangedSlot, so that an out-of-range size in the entry
    // does not look like a change each time.
    m_graphicWidth = qBound(MinGraphicSize, entry->graphicWidth(), MaxGraphicSize);
    m_graphicHeight = qBound(MinGraphicSize, entry->graphicHeight(), MaxGraphicSize);
    if (m_customGraphicKey.isEmpty())
        return;

    VsrClient::Session *session = VsrClient::Session::instance();
    VsrClient::ResourceManager *resources = session ? session->resourceManager() : nullptr;
    const QByteArray content = resources ? resources->resourceSvg(m_customGraphicKey) : QByteArray();
    // With the key cleared, the next entryChanged sees a difference from the entry's graphic and
    // tries to load it again.
    if (content.isEmpty()) {
        m_customGraphicKey.clear();
        return;
    }
    // Items that show the same graphic at the same size share its renderer.
    LibrSvgRenderer *cached = svgRenderer(m_customGraphicKey);
    // The cache key does not include the size, so the size is checked as well; a renderer of
    // another size is not reused and a new one is made from the content.
    if (cached && cached->isValid() && cached->viewBox().size() == QSizeF(m_graphicWidth, m_graphicHeight))
        return;
    auto *renderer = new LibrSvgRenderer(sizedGraphic(content, m_graphicWidth, m_graphicHeight));
    if (!renderer->isValid()) {
        // Logged by the renderer; the kind's graphic stands in.
        delete renderer;
        m_customGraphicKey.clear();
        return;
    }
    insertSvgRenderer(m_customGraphicKey, renderer);
}

QByteArray EntityGraphics::sizedGraphic(const QByteArray &content, int width, int height)
{
    // The size is set by rewriting the width and height attributes of the root element. If the
    // content has no svg root, the element is null and setAttribute has no effect.
    QDomDocument document;
    document.setContent(content);
    QDomElement svg = document.firstChildElement(QStringLiteral("svg"));
    svg.setAttribute(QStringLiteral("width"), qBound(MinGraphicSize, width, MaxGraphicSize));
    svg.setAttribute(QStringLiteral("height"), qBound(MinGraphicSize, height, MaxGraphicSize));
    return document.toByteArray(1);
}

void EntityGraphics::refreshGraphic()
{
    applyGraphic(m_customGraphicKey.isEmpty() ? m_defaultGraphicPath : m_customGraphicKey);
}

void EntityGraphics::applyGraphic(const QString &key)
{
    LibrSvgRenderer *renderer = svgRenderer(key);
    if (!renderer || !renderer->isValid()) {
        // A graphic that could not be read: the unknown-entity graphic
        // stands in for it.
        cacheSvgRenderer(GRAPHIC_UNKNOWN);
        renderer = svgRenderer(GRAPHIC_UNKNOWN);
    }
    // The graphic and the name box are created together on the first call and then kept, so
    // wherever m_infos exists m_graphicItem does too.
    if (!m_graphicItem) {
        m_graphicItem = new LibrSvgItem(this);
        m_infos = new EntityInfosGraphics(m_graphicItem, this);
        // An edited name is passed to the entity through a guarded pointer, so an edit that ends
        // after the entity has gone is dropped.
        QPointer<VsrClient::Entity> entity(m_entity);
        connect(m_infos, &EntityInfosGraphics::shortNameChanged, this, [entity](const QString &newName) {
            if (entity)
                entity->rename(newName);
        });
        // Stacking is relative to the graphic: the status item goes one below it, the node label
        // one above and the name box two above.
        m_infos->setZValue(m_graphicItem->zValue() + 2);
    }
    // Announced before the renderer changes the size; otherwise the scene would go on using the
    // old bounds and could leave remains of the old picture.
    prepareGeometryChange();
    m_graphicItem->setRenderer(renderer);
    if (m_statusItem)
        m_graphicItem->setPos(m_statusItem->mapRectToParent(m_statusItem->boundingRect()).center());
    // A graphic of another size may no longer fit at the same place. The position is therefore
    // clamped again, and the layout is emitted if that moved the item.
    moveTo(pos().toPoint(), true);
    // These updates are repeated here because earlier calls may have returned without effect while
    // the graphic and the name box did not exist.
    updateNodeLabel();
    _updateCaptureIcon();
    updateImmutableIcon();
    updateRemoteDisplayIcon();
}

QString EntityGraphics::defaultGraphicPath() const
{
    return m_defaultGraphicPath;
}

QString EntityGraphics::customGraphicKey() const
{
    return m_customGraphicKey;
}

LibrSvgItem *EntityGraphics::graphicItem() const
{
    return m_graphicItem;
}

EntityInfosGraphics *EntityGraphics::infos() const
{
    return m_infos;
}

QGraphicsItem *EntityGraphics::statusItem() const
{
    return m_statusItem;
}

QGraphicsTextItem *EntityGraphics::nodeLabel() const
{
    return m_nodeLabel;
}

void EntityGraphics::_entryChangedSlot()
{
    VsrClient::EntityEntry *entry = m_entity->entry();
    if (entry) {
        const QString key = entry->graphic();
        const int width = qBound(MinGraphicSize, entry->graphicWidth(), MaxGraphicSize);
        const int height = qBound(MinGraphicSize, entry->graphicHeight(), MaxGraphicSize);
        // The graphic is loaded again only when its key or clamped size differs, as entries also
        // change for other reasons.
        if (key != m_customGraphicKey || width != m_graphicWidth || height != m_graphicHeight) {
            loadGraphic();
            refreshGraphic();
        }
    }
    updateImmutableIcon();
    updateAllWires();
}

// ---- state graphic and labels --------------------------------------------------

void EntityGraphics::setStatus(int status)
{
    QGraphicsItem *item = createStateSvgItem(status, this);
    // When no item can be made for the status, the previous one stays in place.
    if (item) {
        prepareGeometryChange();
        if (m_graphicItem)
            item->setZValue(m_graphicItem->zValue() - 1);
        // The new item replaces the old one and takes over the current visibility, so a status
        // change does not bring back icons that were switched off.
        delete m_statusItem;
        m_statusItem = item;
        m_statusItem->setVisible(m_statusIconVisible);
        if (m_nodeLabel)
            m_nodeLabel->setVisible(m_statusIconVisible);
    }
    // The label is positioned from the status item, so it has to be placed again after a swap.
    updateNodeLabel();
}

void EntityGraphics::_statusChangedSlot(VsrClient::GenericEntity *entity)
{
    setStatus(entity->status());
}

void EntityGraphics::setStatusIconVisibility(bool visible)
{
    if (visible == m_statusIconVisible)
        return;
    m_statusIconVisible = visible;
    if (m_statusItem)
        m_statusItem->setVisible(visible);
    if (m_nodeLabel)
        m_nodeLabel->setVisible(visible);
}

void EntityGraphics::setStatusIconVisibility()
{
    setStatusIconVisibility(true);
}

bool EntityGraphics::statusIconVisible() const
{
    return m_statusIconVisible;
}

void EntityGraphics::updateNodeLabel()
{
    const QString nodeName = m_entity->nodeName();
    // An entity without a node has no label. Hiding it makes it vanish at once, and the cleared
    // pointer takes it out of boundingRect while its deletion is still pending.
    if (nodeName.isEmpty()) {
        if (m_nodeLabel) {
            prepareGeometryChange();
            m_nodeLabel->hide();
            m_nodeLabel->deleteLater();
            m_nodeLabel = nullptr;
        }
        return;
    }
    if (!m_nodeLabel) {
        prepareGeometryChange();
        m_nodeLabel = new QGraphicsTextItem(this);
    }
    m_nodeLabel->setDefaultTextColor(m_labelColour);
    QFont font = m_nodeLabel->font();
    font.setItalic(true);
    font.setPixelSize(10);
    m_nodeLabel->setFont(font);
    // Rich text: the name from the platform is escaped.
    m_nodeLabel->setHtml(nodeDisplayName(nodeName).toHtmlEscaped());
    if (m_statusItem && m_graphicItem) {
        const QRectF status = m_statusItem->mapRectToParent(m_statusItem->boundingRect());
        m_nodeLabel->setZValue(m_graphicItem->zValue() + 1);
        // A status item at (0, 0) measuring 40 by 40 puts the label at (41, 5).
        m_nodeLabel->setPos(status.x() + status.width() + 1, status.y() + status.height() / 8);
    } else {
        m_nodeLabel->setPos(pos());
    }
    m_nodeLabel->setVisible(m_statusIconVisible);
}

void EntityGraphics::updateInfos()
{
    // Comes before the test for m_infos, so the remote manager gets the current name even while
    // the item has no name box.
    if (RemoteAccess::RemoteManager *manager = RemoteAccess::RemoteManager::instance())
        manager->setConnectionName(m_entity->id(), m_entity->name());
    if (!m_infos)
        return;
    prepareGeometryChange();
    const QFont font = m_scene ? m_scene->font() : QApplication::font();
    // The last argument is one and a half times the width of the graphic, for example 96 for a
    // width of 64.
    m_infos->setText(m_entity->name(), QFontMetrics(font), m_labelColour,
                     int(1.5 * m_graphicItem->boundingRect().width()));
}

void EntityGraphics::_refreshedSlot()
{
    updateToolTip();
}

void EntityGraphics::updateLabelColour()
{
    const Vsr::EntityLayoutPtr layout = buildLayout();
    // The layout's colour counts only when customColor is set and Qt can read it; in every other
    // case the text is white.
    if (layout && layout->customColor && QColor::isValidColor(layout->color))
        m_labelColour = QColor(layout->color);
    else
        m_labelColour = QColor(Qt::white);
    if (m_infos)
        m_infos->setTextColor(m_labelColour);
    if (m_nodeLabel)
        m_nodeLabel->setDefaultTextColor(m_labelColour);
}

QColor EntityGraphics::labelColour() const
{
    return m_labelColour;
}

void EntityGraphics::updateLabelVisibility()
{
    const Vsr::EntityLayoutPtr layout = m_entity->layout();
    if (!m_infos || !layout)
        return;
    // Only LABELDEFAULT follows the view-wide choice; the other two modes override it for this
    // entity.
    switch (layout->labelMode) {
    case Vsr::LABELDEFAULT:
        m_infos->setVisible(m_labelsDisplayedByDefault);
        break;
    case Vsr::LABELSHOW:
        m_infos->setVisible(true);
        break;
    case Vsr::LABELHIDE:
        m_infos->setVisible(false);
        break;
    }
}

void EntityGraphics::setLabelsDisplayedByDefault(bool labelsDisplayedByDefault)
{
    m_labelsDisplayedByDefault = labelsDisplayedByDefault;
    const Vsr::EntityLayoutPtr layout = m_entity->layout();
    // Entities that show or hide their label explicitly are left alone; the stored flag still
    // serves them if their mode later becomes the default.
    if (m_infos && layout && layout->labelMode == Vsr::LABELDEFAULT)
        m_infos->setVisible(labelsDisplayedByDefault);
}

void EntityGraphics::setInfosVisible(bool visible)
{
    // Does not change the label mode, so the next layoutChanged from the entity can set the
    // visibility differently.
    if (m_infos)
        m_infos->setVisible(visible);
}

void EntityGraphics::_updateCaptureIcon()
{
    if (!m_infos)
        return;
    m_infos->statusBar()->setCaptureVisible(m_entity->hasRunningCaptures());
    m_infos->updateLayout();
}

void EntityGraphics::updateImmutableIcon()
{
    // Only domains have this flag; for other entry types the cast gives null and the icon is not
    // touched.
    auto *entry = qobject_cast<VsrClient::DomainEntry *>(m_entity->entry());
    if (!m_infos || !entry)
        return;
    m_infos->statusBar()->setImmutableVisible(entry->isImmutable());
    m_infos->updateLayout();
}

void EntityGraphics::updateRemoteDisplayIcon()
{
    if (!m_infos)
        return;
    m_infos->statusBar()->setRemoteDisplayVisible(m_entity->isRemoteDisplayInUse());
    m_infos->updateLayout();
}

void EntityGraphics::setUsbActive(bool active)
{
    if (!m_infos)
        return;
    m_infos->statusBar()->setUsbVisible(active);
    m_infos->updateLayout();
}

void EntityGraphics::editName()
{
    if (m_infos)
        m_infos->startEditing();
}

void EntityGraphics::_entityDestroyedSlot()
{
    // QObject emits destroyed from its own destructor, when the entity's derived parts are already
    // gone, so m_entity can no longer be queried from here on.
    delete this;
}

// ---- position and layouts ---------------------------------------------------

QPointF EntityGraphics::snapped(const QPointF &proposed) const
{
    // Without the grid 14 becomes 10 and 15 becomes 20.
    if (!m_viewArea || !m_viewArea->isGridShown())
        return QPointF(qRound(proposed.x() / FineStep) * FineStep, qRound(proposed.y() / FineStep) * FineStep);
    // On the grid, the graphic's centre goes to a grid line and the box
    // under it keeps its distance.
    const QRectF bounds = boundingRect();
    const QRectF infos = m_infos ? m_infos->boundingRect() : QRectF();
    // For bounds that start at x -20 and are 100 wide, the centre lies 30 right of the position. A
    // proposed x of 90 puts it at 120, which rounds to 128, so the item goes to 98.
    const qreal centreOffset = bounds.width() / 2 + bounds.x();
    const int x = roundToGrid(int(proposed.x() + centreOffset));
    // With bounds from 0 to 120 and a name box from 0 to 20, dy is 60 - 10 = 50. A proposed y of
    // 100 gives 150, which rounds to 128, and the item goes to 78.
    const int dy = int((bounds.y() + bounds.height() / 2) - (infos.height() / 2 + infos.y()));
    const int y = roundToGrid(int(dy + proposed.y()));
    return QPointF(x - centreOffset, y - dy);
}

QVariant EntityGraphics::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // Qt uses the returned value in place of the proposed position, for drags as well as for
    // setPos. Clamping comes after snapping, so the scene limit wins over the grid.
    if (change == ItemPositionChange) {
        const QPointF point = snapped(value.toPointF());
        layoutIcons();
        return clampToScene(point, boundingRect(), scene());
    }
    // The wires wait for this second notice because placeWires converts points with mapToScene,
    // which needs the new position to be in force.
    if (change == ItemPositionHasChanged)
        updateAllWires();
    return QGraphicsRectItem::itemChange(change, value);
}

void EntityGraphics::moveTo(const QPoint &point, bool sendLayout)
{
    // SetPos goes through itemChange, so the final position may differ from the one clamped here.
    // Both branches below therefore read it back with buildLayout.
    setPos(clampToScene(point, boundingRect(), scene()).toPoint());
    if (sendLayout)
        sendLayoutIfChanged();
    else
        m_storedLayout = buildLayout();
}

void EntityGraphics::moveTo(int x, int y, bool sendLayout)
{
    moveTo(QPoint(x, y), sendLayout);
}

void EntityGraphics::sendLayoutIfChanged()
{
    const Vsr::EntityLayoutPtr layout = buildLayout();
    // Without a stored layout any layout counts as changed.
    if (!layout || (m_storedLayout && sameLayout(m_storedLayout, layout)))
        return;
    // Stored before the signal, so a slot that leads back here finds no difference and does not
    // emit again.
    m_storedLayout = layout;
    Q_EMIT layoutChanged(layout);
}

Vsr::EntityLayoutPtr EntityGraphics::buildLayout() const
{
    const Vsr::EntityLayoutPtr current = m_entity->layout();
    if (!current)
        return Vsr::EntityLayoutPtr();
    // A new object is filled so that the entity's own layout is not altered: colour and label
    // settings come from the entity, the position from this item.
    Vsr::EntityLayoutPtr layout = new Vsr::EntityLayout;
    layout->id = int(m_entity->id());
    layout->color = current->color;
    layout->labelMode = current->labelMode;
    layout->customColor = current->customColor;
    layout->x = int(pos().x());
    layout->y = int(pos().y());
    return layout;
}

Vsr::EntityLayoutPtr EntityGraphics::storedLayout() const
{
    return m_storedLayout;
}

bool EntityGraphics::sameLayout(const Vsr::EntityLayoutPtr &a, const Vsr::EntityLayoutPtr &b)
{
    // Two null layouts are equal; a null and a real one are not. Otherwise the contents are
    // compared, not the pointers.
    if (!a || !b)
        return a.get() == b.get();
    return a->id == b->id && a->labelMode == b->labelMode && a->color == b->color && a->x == b->x
           && a->y == b->y && a->customColor == b->customColor;
}

void EntityGraphics::_layoutChangedSlot()
{
    const Vsr::EntityLayoutPtr layout = m_entity->layout();
    if (!layout || qlonglong(layout->id) != m_entity->id())
        return;
    // The new position still passes through itemChange and can be snapped or clamped. This slot
    // does not emit layoutChanged itself.
    if (QPointF(layout->x, layout->y) != pos())
        setPos(layout->x, layout->y);
    updateLabelColour();
    updateLabelVisibility();
}

void EntityGraphics::setDropState(int state)
{
    if (state == m_dropState)
        return;
    m_dropState = state;
    update();
}

int EntityGraphics::dropState() const
{
    return m_dropState;
}

bool EntityGraphics::takePendingUnplug(qlonglong wireId)
{
    // Returns true once for an id noted by showProperties and forgets it in doing so.
    return m_pendingUnplugWires.removeOne(wireId);
}

// ---- icon ring ---------------------------------------------------------------

qlonglong EntityGraphics::addIcon(QGraphicsItem *icon)
{
    // Keys count up and are not handed out again, so an old key does not find a newer icon. The
    // icon should already be a child of this item, because layoutIcons positions it in this item's
    // coordinates; from now on removeIcon and clearIcons delete it.
    const qlonglong key = m_nextIconKey++;
    icon->setZValue(100);
    m_icons.insert(key, icon);
    layoutIcons();
    return key;
}

void EntityGraphics::removeIcon(qlonglong key)
{
    // An unknown key gives null, which delete ignores. The remaining icons keep their places until
    // the next layoutIcons.
    delete m_icons.take(key);
}

void EntityGraphics::clearIcons()
{
    qDeleteAll(m_icons);
    m_icons.clear();
}

QGraphicsItem *EntityGraphics::icon(qlonglong key) const
{
    return m_icons.value(key, nullptr);
}

QList<qlonglong> EntityGraphics::iconKeys() const
{
    return m_icons.keys();
}

qlonglong EntityGraphics::addCommunicatingIcon(const QString &toolTip)
{
    auto *icon = new LibrSvgItem(GRAPHIC_COMMUNICATING, this);
    // The conversion escapes markup in the text and produces rich text, which Qt wraps in tool
    // tips.
    icon->setToolTip(Qt::convertFromPlainText(toolTip, Qt::WhiteSpaceNormal));
    return addIcon(icon);
}

void EntityGraphics::layoutIcons()
{
    if (!m_graphicItem || m_icons.isEmpty())
        return;
    const QRectF graphic = m_graphicItem->boundingRect();
    const QPointF graphicPos = m_graphicItem->pos();
    // The first icon's rectangle stands for all of them, so the spacing suits icons of equal size.
    const QRectF iconRect = m_icons.first()->boundingRect();
    const QPointF centre(graphic.x() + graphic.width() / 2 + graphicPos.x(),
                         graphic.y() + graphic.height() / 2 + graphicPos.y());
    const QPointF iconCentre(iconRect.x() + iconRect.width() / 2, iconRect.y() + iconRect.height() / 2);
    // With a 32-unit icon and a 64-unit graphic, step is 57 and the first radius 57 + 32 = 89. Its
    // circumference of about 559 gives 11 places.
    const int step = int(qMax(iconRect.width(), iconRect.height()) + 25);
    int radius = step + int(qMax(graphic.width(), graphic.height()) / 2);

    QList<QGraphicsItem *> pending = m_icons.values();
    while (!pending.isEmpty()) {
        // One place every 50 units of circumference, clockwise from up and
        // to the right.
        const int count = int(2 * M_PI / (50.0 / radius));
        if (count < 1)
            break;
        QList<QPointF> places;
        for (int i = 0; i < count; ++i) {
            const double angle = i * 2 * M_PI / count + 7 * M_PI / 4;
            const QPointF place = centre - iconCentre + radius * QPointF(std::cos(angle), std::sin(angle));
            const QPointF inScene = mapToScene(place);
            // A place that clamping would move lies too close to the edge of the scene and is
            // skipped.
            if (clampToScene(inScene, iconRect, scene()) == inScene)
                places.append(place);
        }
        // Stops the search when nothing on this circle fits, as the radius would otherwise keep
        // growing; icons still pending stay where they are.
        if (places.isEmpty())
            break;
        // Places are taken from both ends in turn, so the icons spread to either side of the
        // starting direction: with 11 places the order is 0, 10, 1, 9 and so on. The newest icon
        // is placed first.
        int front = 0;
        int back = places.size() - 1;
        bool fromFront = true;
        while (!pending.isEmpty() && front <= back) {
            pending.takeLast()->setPos(fromFront ? places.at(front++) : places.at(back--));
            fromFront = !fromFront;
        }
        // Icons left over go to the next circle, one step further out.
        radius += step;
    }
}

// ---- wire attachment -----------------------------------------------------------

void EntityGraphics::addWire(WireGraphics *wire, int side)
{
    // A wire is listed once, however many of its ends are plugged here and
    // however often an end is plugged again: the wire takes itself out once.
    if (sideOf(wire) != 0) {
        setWireSide(wire, side);
        return;
    }
    m_wiresBySide[side].append(wire);
    placeWires(side);
}

void EntityGraphics::removeWire(WireGraphics *wire)
{
    for (auto it = m_wiresBySide.begin(); it != m_wiresBySide.end(); ++it) {
        if (it->contains(wire)) {
            it->removeOne(wire);
            // The remaining wires on that side are spread again to close the gap. A wire is in one
            // list only, so the search ends here.
            placeWires(it.key());
            return;
        }
    }
}

bool EntityGraphics::setWireSide(WireGraphics *wire, int side)
{
    // The keys are copied because the lookup with the new side may add an entry to the map during
    // the loop.
    const QList<int> sides = m_wiresBySide.keys();
    for (int current : sides) {
        if (!m_wiresBySide.value(current).contains(wire))
            continue;
        if (current != side) {
            m_wiresBySide[side].append(wire);
            m_wiresBySide[current].removeAll(wire);
            // Both sides are laid out again, the old one to close the gap and the new one to make
            // room.
            placeWires(current);
            placeWires(side);
            return true;
        }
        placeWires(side);
    }
    return false;
}

int EntityGraphics::sideOf(WireGraphics *wire) const
{
    for (auto it = m_wiresBySide.cbegin(); it != m_wiresBySide.cend(); ++it) {
        if (it->contains(wire))
            return it.key();
    }
    // 0 stands for a wire that is not attached, and wires() takes 0 as all sides, so it cannot
    // serve as a real side.
    return 0;
}

QList<WireGraphics *> EntityGraphics::wires(int side) const
{
    if (side != 0)
        return m_wiresBySide.value(side);
    QList<WireGraphics *> all;
    for (const QList<WireGraphics *> &list : m_wiresBySide)
        all += list;
    return all;
}

void EntityGraphics::updateWires(int side, WireGraphics *except)
{
    const QList<WireGraphics *> list = wires(side);
    for (WireGraphics *wire : list) {
        if (wire != except)
            wire->update();
    }
}

void EntityGraphics::updateAllWires()
{
    // Keys and lists are copied because a wire may change sides through setWireSide while they are
    // walked. If it moves to a side that had no entry before, setWireSide has already placed it
    // there.
    const QList<int> sides = m_wiresBySide.keys();
    for (int side : sides) {
        const QList<WireGraphics *> list = m_wiresBySide.value(side);
        for (WireGraphics *wire : list) {
            // The computed sides are not used here; the call is made for what the wire does with
            // them.
            int fromSide = 0;
            int toSide = 0;
            wire->computeSides(&fromSide, &toSide, true);
        }
        placeWires(side);
        updateWires(side, nullptr);
        layoutIcons();
    }
}

void EntityGraphics::sortWires(int side)
{
    auto it = m_wiresBySide.find(side);
    if (it == m_wiresBySide.end())
        return;
    const QPointF p = pos();
    const QRectF sceneRect = scene() ? scene()->sceneRect() : QRectF();
    struct Keyed
    {
        qreal first;
        qreal second;
        WireGraphics *wire;
    };
    QList<Keyed> keyed;
    for (WireGraphics *wire : qAsConst(*it)) {
        const QPointF o = wire->otherEnd(this);
        Keyed k{0, 0, wire};
        // The first key puts ends on one side of the item before those on the other. For Bottom in
        // a scene 800 high, a left-hand end at y 500 gets 500, while right-hand ends at 700 and
        // 500 get 900 and 1100. For Top, left-hand ends get -y and right-hand ones y. Left and
        // Right do the same with the axes exchanged.
        switch (side) {
        case Top:
            k = {o.x() > p.x() ? o.y() : -o.y(), o.x(), wire};
            break;
        case Bottom:
            k = {o.x() > p.x() ? 2 * sceneRect.height() - o.y() : o.y(), o.x(), wire};
            break;
        case Left:
            k = {o.y() > p.y() ? o.x() : -o.x(), o.y(), wire};
            break;
        case Right:
            k = {o.y() > p.y() ? 2 * sceneRect.width() - o.x() : o.x(), o.y(), wire};
            break;
        default:
            break;
        }
        keyed.append(k);
    }
    // Being stable, the sort leaves wires with equal keys in their present order, so they do not
    // swap places each time the side is laid out.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        return a.first < b.first || (a.first == b.first && a.second < b.second);
    });
    it->clear();
    for (const Keyed &k : qAsConst(keyed))
        it->append(k.wire);
}

void EntityGraphics::placeWires(int side)
{
    const int mode = wireOriginMode();
    // Sorting has to come first, because a wire's index in the list decides its place below.
    sortWires(side);
    const QPointF centre = m_graphicItem
                               ? m_graphicItem->boundingRect().center() + m_graphicItem->pos()
                               : boundingRect().center();
    const QList<WireGraphics *> list = m_wiresBySide.value(side);
    const int count = list.size();
    const bool horizontal = side == Top || side == Bottom;
    qreal step = 0;
    qreal start = 0;
    // Mode 1 divides the length evenly: 3 wires on a width of 120 get a step of 30 and lie at 30,
    // 60 and 90.
    if (mode == 1) {
        step = (horizontal ? boundingRect().width() : boundingRect().height()) / (count + 1);
    } else if (mode == 2) {
        // Mode 2 bunches the wires around the centre and narrows the spacing until the start is
        // not negative. With the centre at 60, 3 wires keep spacing 8, start at 48 and lie at 55,
        // 62 and 69; 20 wires need spacing 6, which starts at 0.
        const qreal along = horizontal ? centre.x() : centre.y();
        int spacing = 8;
        for (; spacing >= 1; --spacing) {
            start = along - (spacing * count) / 2;
            if (start >= 0)
                break;
        }
        // The loop ends with 0 when no spacing fits; raising it to 1 keeps the step from becoming
        // negative.
        spacing = qMax(spacing, 1);
        step = spacing - 1;
    }
    for (int i = 0; i < count; ++i) {
        // Only the coordinate along the side is changed below; the other stays at the centre, so
        // the ends lie on a centre line and not on the edge of the box.
        QPointF point = centre;
        if (mode == 1 || mode == 2) {
            const qreal value = (i + 1) * step + start;
            if (horizontal)
                point.setX(value);
            else
                point.setY(value);
        }
        list.at(i)->setEndPoint(this, mapToScene(point));
    }
}

void EntityGraphics::highlightFreeWireEnds(bool released)
{
    if (!m_viewArea)
        return;
    VsrClient::Topology *topology = m_viewArea->topology();
    // Moves the bounds by the item's position, so that they can be compared with the wires' end
    // points.
    const QRectF area = boundingRect().translated(pos());
    const bool hasFreePlug = !m_entity->availablePlugs().isEmpty();
    const QHash<qlonglong, WireGraphics *> wireItems = m_viewArea->wireItems();
    for (WireGraphics *wire : wireItems) {
        // The entity each wire end is linked to by its latest link, if any.
        qlonglong linkedEntity[2] = {-1, -1};
        bool seen[2] = {false, false};
        if (topology) {
            const QList<Vsr::TopologyLink> links = topology->links(wire->entityId());
            for (const Vsr::TopologyLink &link : links) {
                const int wirePort = VsrClient::Topology::plugPort(link.wirePlug);
                // Only the first link listed for each wire end counts. An end whose first link has
                // no entity plug is marked as seen too, so an older link further down cannot make
                // it look connected.
                if ((wirePort != 0 && wirePort != 1) || seen[wirePort])
                    continue;
                seen[wirePort] = true;
                if (!link.entityPlug.isEmpty())
                    linkedEntity[wirePort] = VsrClient::Topology::plugId(link.entityPlug);
            }
        }
        const qlonglong self = entityId();
        // The from end is considered only if the to end is not hit, so at most one end of a wire
        // lights up for this item.
        bool toHit = area.contains(wire->toPoint()) && !wire->toItem() && linkedEntity[0] != self;
        bool fromHit = !toHit && area.contains(wire->fromPoint()) && !wire->fromItem() && linkedEntity[1] != self;
        toHit = toHit && hasFreePlug && !released;
        fromHit = fromHit && hasFreePlug && !released;
        // Both setters are called for every wire, also with false, so highlights go out when the
        // item moves away, is released or has no free plug.
        wire->setToPlugHighlighted(toHit);
        wire->setFromPlugHighlighted(fromHit);
    }
}

} // namespace Cpn
