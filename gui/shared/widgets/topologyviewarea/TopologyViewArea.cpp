/*
 * Joins one topology of the platform to the view that draws it. The topology's signals build,
 * change and remove graphics items, which are kept in two tables by entity and by wire id;
 * gestures in the view and signals from the items go the other way and become requests on the
 * topology. Commands act on the scene's selection, which collectSelection translates back into the
 * topology's own objects. m_topology is set to null when the topology is destroyed, and dialogs
 * run nested event loops, so pointers are tested again after each wait. The last part renders
 * regions of the scene for thumbnails, previews, printing and picture files.
 */
#include "TopologyViewArea.h"
#include "ui_TopologyViewArea.h"

#include "EntityPluggingDialog.h"
#include "TopologyContentModel.h"
#include "TopologyScene.h"
#include "TopologyView.h"
#include "WirePlugSelector.h"
#include "WirePlugToEntityDialog.h"
#include "ZoomPreviewView.h"

#include <CapronaSession.h>
#include <CaptureJobDialog.h>
#include <CpnDialogHandler.h>
#include <GatheringMessageBox.h>
#include <UsbManagerDialog.h>
#include <MemoryDumpDialog.h>
#include <SnapshotCreationDialog.h>
#include <SnapshotManager.h>
#include <EntityActionDispatcher.h>
#include <EntityGraphics.h>
#include <GraphicsItem.h>
#include <LoadBalancerDialog.h>
#include <RemoteManager.h>
#include <WireAddToCatalogDialog.h>
#include <WireGraphics.h>

#include <libvsrclient/EntityEntry.h>
#include <libvsrclient/EntityEntryCatalog.h>
#include <libvsrclient/PlatformMonitor.h>
#include <libvsrclient/Topology.h>
#include <libvsrclient/TopologyEntry.h>
#include <libvsrclient/WireEntry.h>
#include <libvsrclient/entity/DomainEntity.h>
#include <libvsrclient/entity/Entity.h>
#include <libvsrclient/entity/WireEntity.h>

#include <QBuffer>
#include <QDateTime>
#include <QDebug>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QLineF>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSettings>
#include <QUuid>
#include <QtMath>

#include <memory>

namespace Cpn
{

namespace
{

// Upper case on purpose: the comparison below is case sensitive, and the name also becomes the
// file's extension.
const char* const SnapshotFormats[] = {"JPG", "GIF", "BMP", "JPEG", "PNG", "PBM", "PGM", "PPM", "TIFF", "XBM", "XPM"};

// One of the picture formats, and one that the image writer of this
// installation can write (Qt reads GIF but never writes it; TIFF needs a
// plug-in that may be missing).
bool isSupportedSnapshotFormat(const QString& format)
{
    for (const char* supported : SnapshotFormats) {
        // Qt lists its writable formats in lower case, so "JPG" is looked up as "jpg". A format
        // given in lower case matches no table entry and is refused, which is why the caller
        // converts its setting to upper case first.
        if (format == QLatin1String(supported))
            return QImageWriter::supportedImageFormats().contains(format.toLower().toLatin1());
    }
    return false;
}

// Copies an Ice layout object behind its handle, so that a new end can be written without touching
// the layout the item handed out. ice_clone returns the base type, hence the cast back. A null
// handle gives a null handle, and callers test for that before writing.
template<typename Layout>
Layout cloneLayout(const Layout& layout)
{
    return layout ? Layout::dynamicCast(layout->ice_clone()) : Layout();
}

// A message box whose text shows as written, whatever it holds.
int showMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, title, text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(defaultButton);
    return box.exec();
}

// Yes is the default button, so pressing Enter confirms. Callers compare with Yes, so closing the
// box in another way counts as a refusal.
int askQuestion(QWidget* parent, const QString& title, const QString& text)
{
    return showMessage(parent, QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
                       QMessageBox::Yes);
}

QString abortedMessage(const QString& name)
{
    return TopologyViewArea::tr("\"%1\" was deleted. Operation aborted.").arg(name);
}

// The part of the scene where a loose wire end counts as lying on the
// entity: plugging offers the wires whose end lies there.
QRectF entityArea(const EntityGraphics* item)
{
    // The size comes from the item's own bounding rectangle but the corner from its scene
    // position, so the area starts at the item's origin even if its bounding rectangle starts
    // elsewhere. An item at (200, 100) with a bounding size of 60 by 40 covers x 200 to 260 and y
    // 100 to 140.
    return QRectF(item->scenePos(), item->boundingRect().size());
}

// What an entity tool dialog says when its entity goes while it is open.
QString deletedMessage(const QString& name)
{
    return TopologyViewArea::tr("\"%1\" was deleted.").arg(name);
}

// The first item of the selection, wires included; null when nothing is
// selected.
VsrClient::GenericEntity* firstSelectedItem(const TopologyViewArea* area)
{
    // The order is that of the scene's selection list, which Qt does not define, so with several
    // items selected the one returned is arbitrary.
    const QList<VsrClient::GenericEntity*> selected = area->selectedEntities(true);
    return selected.isEmpty() ? nullptr : selected.first();
}

// The selection's one item, wires included; null when it holds none or
// several, which is noted in the log when asked.
VsrClient::GenericEntity* onlySelectedItem(const TopologyViewArea* area, bool noteOtherwise)
{
    const QList<VsrClient::GenericEntity*> selected = area->selectedEntities(true);
    if (selected.size() == 1)
        return selected.first();
    if (noteOtherwise)
        qDebug().noquote() << TopologyViewArea::tr("Not supported yet. Please select one entity");
    return nullptr;
}

} // namespace

// Wires everything up in an order that matters: the layout is applied first, then the topology,
// preview and view are connected, and the content is requested last, so that even an answer given
// at once finds its slots connected. Without a topology the area still works as an empty view.
TopologyViewArea::TopologyViewArea(VsrClient::Topology* topology, QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::TopologyViewArea)
    , m_topology(topology)
{
    m_ui->setupUi(this);
    m_contentModel = new TopologyContentModel(this, this);
    TopologyView* topologyView = m_ui->graphicsView;

    if (m_topology) {
        // The scene gets its size before any item is placed in it. This is also the one call that
        // centres the view; later layout changes keep the user's scroll position.
        _applyLayout(m_topology->layout(), true);
        using VsrClient::Topology;
        connect(m_topology, &Topology::contentLoaded, this, &TopologyViewArea::_contentLoadedSlot);
        connect(m_topology, &Topology::contentLoadFailed, this, &TopologyViewArea::_contentLoadFailedSlot);
        connect(m_topology, &Topology::topologyChanged, this, &TopologyViewArea::_topologyChangedSlot);
        connect(m_topology, &Topology::topologyLayoutChanged, this, &TopologyViewArea::_topologyLayoutChangedSlot);
        connect(m_topology, &Topology::topologyLayoutOptionsChanged, this,
                &TopologyViewArea::_topologyLayoutOptionsChangedSlot);
        connect(m_topology, &Topology::entityCreated, this, &TopologyViewArea::_entityCreatedSlot);
        connect(m_topology, &Topology::entityEntryChanged, this, &TopologyViewArea::_entityEntryChangedSlot);
        connect(m_topology, &Topology::entityStatusChanged, this, &TopologyViewArea::_entityStatusChangedSlot);
        connect(m_topology, &Topology::entityRefreshed, this, &TopologyViewArea::_entityRefreshedSlot);
        // The three receivers of entityRemoved run inside the signal, in the order connected: the
        // item leaves the table first, then the area's own entityRemoved goes out, then the view
        // drops its mouse state. A listener of the area's signal therefore no longer finds the
        // item in entityItems(), and no receiver is left for a later pass of the event loop, when
        // the entity may be gone.
        connect(m_topology, &Topology::entityRemoved, this, &TopologyViewArea::_entityRemovedSlot,
                Qt::DirectConnection);
        connect(m_topology, &Topology::entityRemoved, this, &TopologyViewArea::entityRemoved, Qt::DirectConnection);
        connect(m_topology, &Topology::entityRemoved, topologyView, &TopologyView::_checkDeleted,
                Qt::DirectConnection);
        connect(m_topology, &Topology::entityPlugged, this, &TopologyViewArea::_entityPluggedSlot);
        connect(m_topology, &Topology::entityUnplugged, this, &TopologyViewArea::_entityUnpluggedSlot);
        connect(m_topology, &Topology::wireCreated, this, &TopologyViewArea::wireCreatedSlot);
        connect(m_topology, &Topology::wireRemoved, this, &TopologyViewArea::_wireRemovedSlot);
        // Keeps the pointer from dangling. Slots and commands here test m_topology for null before
        // they use it, also after a dialog during which the topology may have gone.
        connect(m_topology, &QObject::destroyed, this, [this] { m_topology = nullptr; });
        connect(m_topology, &Topology::entityCreationFailed, this, &TopologyViewArea::_entityCreationFailedSlot);
        connect(m_topology, &Topology::wireCreationFailed, this, &TopologyViewArea::_wireCreationFailedSlot);
        connect(m_topology, &Topology::entityRequestFailed, this, &TopologyViewArea::_entityRequestFailedSlot);
    }

    // The workspace shows the preview where it wants it.
    m_previewView = new ZoomPreviewView(this);
    m_previewView->hide();
    m_previewView->setLinkedView(topologyView);

    connect(topologyView, &TopologyView::zoomValueChanged, this, &TopologyViewArea::zoomValueChanged);
    connect(topologyView, &TopologyView::contextMenuRequested, this, &TopologyViewArea::contextMenuRequested);
    connect(topologyView, &TopologyView::requestEntityCreation, this, &TopologyViewArea::_requestEntitySlot);
    connect(topologyView, &TopologyView::requestWireEntityItem, this, &TopologyViewArea::_requestWireEntitySlot);
    connect(topologyView, &TopologyView::wirePluggingRequested, this, &TopologyViewArea::_wirePluggingRequestedSlot);
    // The manager may not exist; USB indicators then change through clearUsbIndicator alone.
    if (RemoteAccess::RemoteManager* manager = RemoteAccess::RemoteManager::instance())
        connect(manager, &RemoteAccess::RemoteManager::usbDeviceReset, this, &TopologyViewArea::_usbDevicesResetSlot);

    topologyView->setDropsEnabled(true);
    // Must stay the last step: the content may arrive during the call, and _contentLoadedSlot
    // needs the connections made above.
    if (m_topology)
        m_topology->loadContent();
}

TopologyViewArea::~TopologyViewArea()
{
    // Frees just the structure of pointers made by setupUi. The widgets themselves are children of
    // this area and are deleted by QWidget afterwards, so view() and scene() must not be called
    // from here on.
    delete m_ui;
}

// ---------------------------------------------------------------------------
// Accessors and setters

VsrClient::Topology* TopologyViewArea::topology() const
{
    return m_topology;
}

VsrClient::TopologyEntry* TopologyViewArea::topologyEntry() const
{
    return m_topology ? m_topology->entry() : nullptr;
}

TopologyView* TopologyViewArea::view() const
{
    return m_ui->graphicsView;
}

TopologyScene* TopologyViewArea::scene() const
{
    return m_ui->graphicsView->topologyScene();
}

TopologyContentModel* TopologyViewArea::contentModel() const
{
    return m_contentModel;
}

ZoomPreviewView* TopologyViewArea::zoomPreviewView() const
{
    return m_previewView;
}

// Returns an empty hash without a topology, so callers can iterate over the result without a test
// of their own.
QHash<qlonglong, VsrClient::GenericEntity*> TopologyViewArea::entities(bool withWires) const
{
    return m_topology ? m_topology->entities(withWires) : QHash<qlonglong, VsrClient::GenericEntity*>();
}

QHash<qlonglong, EntityGraphics*> TopologyViewArea::entityItems() const
{
    return m_entityItems;
}

QHash<qlonglong, WireGraphics*> TopologyViewArea::wireItems() const
{
    return m_wireItems;
}

// Goes through the scene's selection, so it answers for wires as well as entities, whichever kind
// of item carries the id.
bool TopologyViewArea::isEntitySelected(qlonglong id) const
{
    const QList<QGraphicsItem*> selected = scene()->selectedItems();
    for (QGraphicsItem* item : selected) {
        auto* graphics = dynamic_cast<GraphicsItem*>(item);
        if (graphics && graphics->entityId() == id)
            return true;
    }
    return false;
}

void TopologyViewArea::setZoomValue(int percent)
{
    view()->setZoomValue(percent);
}

void TopologyViewArea::setInsertMode(int mode)
{
    view()->setInsertMode(mode);
}

int TopologyViewArea::insertMode() const
{
    return view()->insertMode();
}

void TopologyViewArea::setWireDefaultColor(const QColor& color)
{
    view()->setWireDefaultColor(color);
}

void TopologyViewArea::setGridShown(bool shown)
{
    m_gridShown = shown;
    view()->setGridVisible(shown);
}

bool TopologyViewArea::isGridShown() const
{
    return m_gridShown;
}

// Sets the default for items made later and, through the signal connected in _addEntityItem, for
// those already drawn. The signal goes out even when the value stays the same.
void TopologyViewArea::setLabelsDisplayed(bool displayed)
{
    m_labelsDisplayed = displayed;
    Q_EMIT labelsDisplayedChanged(displayed);
}

// Sets the same default without the signal: items already drawn keep their state, while those
// added afterwards take the new value.
void TopologyViewArea::initLabelsDisplayed(bool displayed)
{
    m_labelsDisplayed = displayed;
}

bool TopologyViewArea::labelsDisplayed() const
{
    return m_labelsDisplayed;
}

void TopologyViewArea::setStatusIconVisible(bool visible)
{
    // An unchanged value sends no signal, so the items are not updated for nothing and a control
    // bound to both sides cannot loop.
    if (visible == m_statusIconVisible)
        return;
    m_statusIconVisible = visible;
    Q_EMIT statusIconVisibilityChanged(visible);
}

bool TopologyViewArea::isStatusIconVisible() const
{
    return m_statusIconVisible;
}

// Read by renderScene, so it affects every picture made there: saved snapshots, the thumbnail and
// the preview in the plugging dialog. Printing does not use it.
void TopologyViewArea::setSnapshotTransparentBackground(bool transparent)
{
    m_snapshotTransparentBackground = transparent;
}

bool TopologyViewArea::isSnapshotTransparentBackground() const
{
    return m_snapshotTransparentBackground;
}

QList<qlonglong> TopologyViewArea::pendingEntryIds() const
{
    return m_pendingEntryIds;
}

// ---------------------------------------------------------------------------
// Selection

void TopologyViewArea::setSelectedEntity(qlonglong id)
{
    // Two ids are not entities: -1 leaves the selection as it is, and 0 clears it.
    // availableActions gives -1 as singleEntityId when wires or several entities are selected, so
    // passing that value back here does not destroy such a selection.
    if (id == -1)
        return;
    if (id == 0) {
        scene()->clearSelection();
        return;
    }
    const QList<VsrClient::GenericEntity*> selected = selectedEntities(true);
    // When the entity is already the sole selection nothing happens, and in particular the view
    // does not jump to centre on it.
    if (selected.size() == 1 && selected.first()->id() == id)
        return;
    // Just entity items are looked up, so the id of a wire ends in the log message and the
    // selection stays unchanged.
    EntityGraphics* item = m_entityItems.value(id, nullptr);
    if (!item) {
        qCritical().noquote() << tr("Entity %1 was not found. Unable to select it.").arg(id);
        return;
    }
    scene()->clearSelection();
    item->setSelected(true);
    view()->centerOn(item);
}

// An empty list clears the selection, but a list in which no id is known leaves it alone. With ids
// 5, 7 and 9 of which 7 is gone, 5 and 9 are selected and the view is zoomed out, if needed, until
// both are visible.
void TopologyViewArea::selectEntities(const QList<qlonglong>& ids)
{
    if (ids.isEmpty()) {
        scene()->clearSelection();
        return;
    }
    const QHash<qlonglong, VsrClient::GenericEntity*> known = entities(false);
    QList<EntityGraphics*> items;
    for (const qlonglong id : ids) {
        EntityGraphics* item = m_entityItems.value(id, nullptr);
        // An item counts only while the topology still knows its entity; an item can outlast that
        // for a moment during removal.
        if (item && known.contains(id))
            items.append(item);
    }
    if (items.isEmpty())
        return;
    scene()->clearSelection();
    QRectF shown;
    for (EntityGraphics* item : qAsConst(items)) {
        item->setSelected(true);
        shown = shown.united(item->sceneBoundingRect());
    }
    view()->zoomToShow(shown);
}

void TopologyViewArea::centerOnEntity(qlonglong id)
{
    if (EntityGraphics* item = m_entityItems.value(id, nullptr))
        view()->centerOn(item);
}

void TopologyViewArea::selectAll()
{
    // Selects by geometry: the area is the whole scene rectangle, and the selectable items whose
    // shape touches it replace the current selection. An item lying fully outside the scene
    // rectangle is left out.
    QPainterPath path;
    path.addRect(scene()->sceneRect());
    scene()->setSelectionArea(path, Qt::ReplaceSelection, Qt::IntersectsItemShape, QTransform());
}

void TopologyViewArea::showSelectedProperties()
{
    const QList<QGraphicsItem*> selected = scene()->selectedItems();
    if (selected.size() != 1)
        return;
    if (auto* graphics = dynamic_cast<GraphicsItem*>(selected.first()))
        graphics->showProperties(this);
}

// Entity items are tried first, then wires. An id with neither does nothing.
void TopologyViewArea::showItemProperties(qlonglong id)
{
    if (EntityGraphics* item = m_entityItems.value(id, nullptr))
        item->showProperties(this);
    else if (WireGraphics* wire = m_wireItems.value(id, nullptr))
        wire->showProperties(this);
}

// The basis of the commands on the selection. Each selected item is translated by id into the
// object the topology holds now, so an item whose object is already gone is skipped. Either list
// may be null. The wires list is filled whatever withWires says; that flag just decides whether
// wires are added to the entities list too.
void TopologyViewArea::collectSelection(QList<VsrClient::GenericEntity*>* entities,
                                        QList<VsrClient::WireEntity*>* wires, bool withWires) const
{
    if (!m_topology)
        return;
    // Both tables are fetched once before the loop rather than for each item.
    const QHash<qlonglong, VsrClient::GenericEntity*> known = m_topology->entities(false);
    const QHash<qlonglong, VsrClient::GenericEntity*> knownWires = m_topology->wires();
    const QList<QGraphicsItem*> selected = scene()->selectedItems();
    for (QGraphicsItem* item : selected) {
        auto* graphics = dynamic_cast<GraphicsItem*>(item);
        if (!graphics)
            continue;
        const qlonglong id = graphics->entityId();
        if (VsrClient::GenericEntity* entity = known.value(id, nullptr)) {
            if (entities)
                entities->append(entity);
        } else if (VsrClient::GenericEntity* wire = knownWires.value(id, nullptr)) {
            if (withWires && entities)
                entities->append(wire);
            if (auto* wireEntity = qobject_cast<VsrClient::WireEntity*>(wire)) {
                if (wires)
                    wires->append(wireEntity);
            }
        }
    }
}

QList<VsrClient::GenericEntity*> TopologyViewArea::selectedEntities(bool withWires) const
{
    QList<VsrClient::GenericEntity*> entities;
    QList<VsrClient::WireEntity*> wires;
    collectSelection(&entities, &wires, withWires);
    return entities;
}

QList<EntityGraphics*> TopologyViewArea::entityItemsAt(const QPointF& scenePoint) const
{
    QList<EntityGraphics*> found;
    // Descending order puts the topmost item first, and _entityAt relies on that: a wire drawn
    // onto overlapping entities is attached to the one the user sees on top.
    const QList<QGraphicsItem*> items =
        scene()->items(scenePoint, Qt::IntersectsItemShape, Qt::DescendingOrder, QTransform());
    for (QGraphicsItem* item : items) {
        if (auto* entityItem = dynamic_cast<EntityGraphics*>(item))
            found.append(entityItem);
    }
    return found;
}

// Gathers one list of handlers per selected item and lets the dispatcher merge them into entries
// that act on the selection as a whole. Returns an empty list when no graphics item is selected,
// so nothing is merged.
QList<EntityActionDispatcher*> TopologyViewArea::selectionContextMenuActions(bool flag)
{
    QList<QList<EntityActionHandler*>> lists;
    const QList<QGraphicsItem*> selected = scene()->selectedItems();
    for (QGraphicsItem* item : selected) {
        if (auto* graphics = dynamic_cast<GraphicsItem*>(item))
            lists.append(graphics->contextMenuActions(flag));
    }
    if (lists.isEmpty())
        return {};
    return EntityActionDispatcher::mergeActions(lists);
}

void TopologyViewArea::removeEntities(const QList<qlonglong>& ids)
{
    // The loop runs over a local copy of the table, so a removal that changes the topology's own
    // table does not disturb the iterators. Ids that are not known are ignored.
    const QHash<qlonglong, VsrClient::GenericEntity*> all = entities(true);
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        if (ids.contains(it.key()))
            it.value()->remove();
    }
}

void TopologyViewArea::clearUsbIndicator(qlonglong id)
{
    if (EntityGraphics* item = m_entityItems.value(id, nullptr))
        item->setUsbActive(false);
}

// Ends the area in order: open dialogs are rejected first so that their nested exec() loops can
// return, then the content is unloaded, and the area itself is deleted later by the event loop,
// when this call has returned to it.
void TopologyViewArea::closeArea()
{
    const QList<QDialog*> dialogs = findChildren<QDialog*>();
    for (QDialog* dialog : dialogs)
        dialog->reject();
    // Once the session is gone no answer will come: waiting for the
    // outstanding ones would only hold the user up.
    CapronaSession* session = CapronaSession::instance();
    // Unloading is skipped when the session is not connected, for the reason given above.
    if (m_topology && session && session->isConnected())
        m_topology->unloadContent();
    // Entries still waited for will not be reported to this area any more, so none may stay listed
    // as pending.
    m_pendingEntryIds.clear();
    deleteLater();
}

// ---------------------------------------------------------------------------
// Topology signals

void TopologyViewArea::_applyLayout(const Vsr::TopologyLayout& layout, bool centre)
{
    // Puts size, background colour and background image of a layout on the view. The constructor
    // passes true for centre; change signals pass false. Safe to repeat is not assumed: each call
    // sets the scene rectangle and image anew.
    TopologyView* topologyView = view();
    topologyView->setSceneRect(0, 0, layout.width, layout.height, centre);
    // An invalid colour name keeps the brush already set. After a change the cached background
    // must be dropped, or the old colour would stay on screen until something else forced a
    // redraw.
    if (QColor::isValidColor(layout.backgroundColor)) {
        topologyView->setBackgroundBrush(QBrush(QColor(layout.backgroundColor), Qt::SolidPattern));
        topologyView->resetCachedContent();
    }
    // An empty path removes the image, so a layout whose image was taken away also clears the one
    // shown before.
    topologyView->setBackgroundImage(layout.hasBackgroundImage && m_topology ? m_topology->backgroundCachePath()
                                                                              : QString());
}

// Passes the topology's current name on to the remote manager before announcing the change. The
// entry can be null, and the name is then empty.
void TopologyViewArea::_topologyChangedSlot()
{
    if (!m_topology)
        return;
    if (RemoteAccess::RemoteManager* manager = RemoteAccess::RemoteManager::instance()) {
        const VsrClient::TopologyEntry* entry = m_topology->entry();
        manager->topologyChanged(m_topology->id(), entry ? entry->name() : QString());
    }
    Q_EMIT topologyChanged(m_topology);
}

void TopologyViewArea::_topologyLayoutChangedSlot()
{
    if (m_topology)
        _applyLayout(m_topology->layout(), false);
}

void TopologyViewArea::_topologyLayoutOptionsChangedSlot()
{
    if (!m_topology)
        return;
    // The background has to be updated before the labels, whose colour is refreshed afterwards for
    // each entity the topology still holds.
    _applyLayout(m_topology->layout(), false);
    const QHash<qlonglong, VsrClient::GenericEntity*> known = m_topology->entities(false);
    for (auto it = m_entityItems.cbegin(); it != m_entityItems.cend(); ++it) {
        if (known.contains(it.key()))
            it.value()->updateLabelColour();
    }
}

void TopologyViewArea::_contentLoadedSlot()
{
    if (!m_topology)
        return;
    // Sent before the items are built: a listener can rely on the topology's content here, but not
    // yet on entityItems() or wireItems().
    Q_EMIT loadingEnded(m_topology->id());
    // Entities come before wires because _addWireItem attaches wire ends by looking up entity
    // items. In the other order _restorePlugs would find no items and loaded wires would be drawn
    // loose.
    const QHash<qlonglong, VsrClient::GenericEntity*> known = m_topology->entities(false);
    for (VsrClient::GenericEntity* entity : known) {
        if (auto* graphicEntity = qobject_cast<VsrClient::Entity*>(entity))
            _addEntityItem(graphicEntity);
    }
    const QHash<qlonglong, VsrClient::GenericEntity*> wires = m_topology->wires();
    for (VsrClient::GenericEntity* wire : wires) {
        if (auto* wireEntity = qobject_cast<VsrClient::WireEntity*>(wire))
            _addWireItem(wireEntity);
    }
}

void TopologyViewArea::_contentLoadFailedSlot(QString reason)
{
    const VsrClient::TopologyEntry* entry = m_topology ? m_topology->entry() : nullptr;
    const QString text = tr("Part of the content of \"%1\" could not be loaded: %2")
                             .arg(entry ? entry->name() : QString(), reason);
    qCritical().noquote() << text;
    // The box is modeless and deletes itself on closing, so the part of the content that did load
    // can be used while the message is still open.
    auto* box = new QMessageBox(QMessageBox::Warning, tr("Topology content"), text, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("contentLoadFailureBox"));
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

void TopologyViewArea::_entityRequestFailedSlot(VsrClient::GenericEntity* entity, QString message, QString reason)
{
    Q_UNUSED(entity)
    // Every refusal of a request the user made, in one box: those of one
    // command on several entities, or of commands in a row, are added to
    // the box still open. The log has them already.
    GatheringMessageBox::show(m_requestFailureBox, this, tr("Error"), message + QLatin1Char('\n') + reason,
                              QStringLiteral("\n\n"));
}

// Builds the graphics item of an entity, enters it in the table and connects it both ways: layout
// changes made on the item go to the topology, and the area's display switches go to the item. An
// entity without a layout has no position and gets a log entry instead of an item.
void TopologyViewArea::_addEntityItem(VsrClient::Entity* entity)
{
    if (!entity->layout()) {
        qCritical().noquote() << tr("Entity %1 has no layout. Unable to draw it.").arg(entity->id());
        return;
    }
    EntityGraphics* item = EntityGraphics::createEntityGraphics(entity, scene(), this, nullptr);
    if (!item)
        return;
    // The signals that carry the label and icon settings tell the item of later changes only, so
    // the current values have to be handed over here.
    item->setLabelsDisplayedByDefault(m_labelsDisplayed);
    const qlonglong id = entity->id();
    m_entityItems.insert(id, item);
    // The table follows the item however it goes: with its entity removed,
    // the content unloaded or the topology destroyed.
    connect(item, &QObject::destroyed, &m_itemTables, [this, id, item] {
        // An entry is removed only if it still holds this very item. If the id has been given a
        // new item meanwhile, the late end of the old one must not take the new one out of the
        // table. The context object m_itemTables ends the connection when it is destroyed, so the
        // lambda does not run after that.
        if (m_entityItems.value(id) == item)
            m_entityItems.remove(id);
    });
    connect(item, &EntityGraphics::layoutChanged, this, &TopologyViewArea::_entityGraphicLayoutChangedSlot);
    connect(this, &TopologyViewArea::labelsDisplayedChanged, item, &EntityGraphics::setLabelsDisplayedByDefault);
    connect(this, &TopologyViewArea::statusIconVisibilityChanged, item,
            qOverload<bool>(&EntityGraphics::setStatusIconVisibility));
    item->setStatusIconVisibility(m_statusIconVisible);
    item->updateLabelVisibility();
    item->updateLabelColour();
}

// The counterpart of _addEntityItem for wires. Returns null, with a log entry, when the wire has
// no layout, and null when no item could be made. The two stored points place the ends first;
// plugs are restored afterwards.
WireGraphics* TopologyViewArea::_addWireItem(VsrClient::WireEntity* wire)
{
    const Vsr::WireLayoutPtr layout = wire->layout();
    if (!layout) {
        qCritical().noquote() << tr("Wire %1 has no layout. Unable to draw it.").arg(wire->id());
        return nullptr;
    }
    WireGraphics* item = WireGraphics::createWireGraphics(wire, QPointF(layout->x1, layout->y1),
                                                          QPointF(layout->x2, layout->y2), scene(), this, nullptr);
    if (!item)
        return nullptr;
    connect(item, &WireGraphics::layoutChanged, this, &TopologyViewArea::_wireGraphicLayoutChangedSlot);
    connect(item, &WireGraphics::plugWireToEntityRequested, this,
            &TopologyViewArea::_wirePlugToEntityRequestedSlot);
    connect(item, &WireGraphics::unplugWireRequested, this, &TopologyViewArea::_wireUnplugRequestedSlot);
    connect(item, &WireGraphics::addToCatalogRequested, this, &TopologyViewArea::_addWireToCatalogRequestedSlot);
    const qlonglong id = wire->id();
    m_wireItems.insert(id, item);
    connect(item, &QObject::destroyed, &m_itemTables, [this, id, item] {
        if (m_wireItems.value(id) == item)
            m_wireItems.remove(id);
    });
    // Has to follow the insertion into m_wireItems, because _restorePlugs finds the wire by its id
    // there.
    _restorePlugs(id);
    return item;
}

// Attaches the ends of a wire item as the topology's links say. In a link the port on the wire
// side names the end: 0 is the "from" end and 1 the "to" end. A loose end has an empty entity plug
// and is skipped, and so is an end whose entity has no item.
void TopologyViewArea::_restorePlugs(qlonglong wireId)
{
    WireGraphics* wireItem = m_wireItems.value(wireId, nullptr);
    if (!wireItem || !m_topology)
        return;
    const QList<Vsr::TopologyLink> links = m_topology->links(wireId);
    for (const Vsr::TopologyLink& link : links) {
        if (link.entityPlug.isEmpty())
            continue;
        EntityGraphics* entityItem = m_entityItems.value(VsrClient::Topology::plugId(link.entityPlug), nullptr);
        if (!entityItem)
            continue;
        const int entityPort = VsrClient::Topology::plugPort(link.entityPlug);
        const int wirePort = VsrClient::Topology::plugPort(link.wirePlug);
        if (wirePort == 0)
            wireItem->setFrom(entityItem, entityPort);
        else if (wirePort == 1)
            wireItem->setTo(entityItem, entityPort);
    }
}

void TopologyViewArea::wireCreatedSlot(VsrClient::WireEntity* wire)
{
    // A wire that already has an item is left alone, so a repeated announcement does not draw it
    // twice.
    if (!wire || m_wireItems.contains(wire->id()))
        return;
    _addWireItem(wire);
    // A wire entry dropped from the catalog arrives as a wire, never as an
    // entity: it is no longer waited for either.
    m_pendingEntryIds.removeAll(wire->entryId());
}

void TopologyViewArea::_entityCreatedSlot(VsrClient::Entity* entity)
{
    // An entity that already has an item is ignored altogether: it is not selected again and
    // entityCreated is not sent a second time.
    if (!entity || m_entityItems.contains(entity->id()))
        return;
    _addEntityItem(entity);
    // The item is looked up again because _addEntityItem makes none for an entity without a
    // layout. The new item joins the present selection, so several entities dropped together end
    // up selected together.
    if (EntityGraphics* item = m_entityItems.value(entity->id(), nullptr))
        item->setSelected(true);
    // All waiting copies of the entry id are dropped, even if the same entry was requested twice.
    // entityCreated follows last, when the table, the selection and the waiting list are already
    // up to date.
    m_pendingEntryIds.removeAll(entity->entryId());
    Q_EMIT entityCreated(entity);
}

void TopologyViewArea::_entityEntryChangedSlot(VsrClient::Entity* entity)
{
    Q_EMIT entityChanged(entity);
}

void TopologyViewArea::_entityRefreshedSlot(VsrClient::Entity* entity)
{
    Q_EMIT entityChanged(entity);
}

void TopologyViewArea::_entityStatusChangedSlot(VsrClient::Entity* entity)
{
    // The general signal goes out for each status; undefined and stopped are then reported by id
    // as well. The null test comes after the first signal, so receivers of entityChanged have to
    // accept a null entity.
    Q_EMIT entityChanged(entity);
    if (!entity)
        return;
    if (entity->status() == Vsr::UNDEFINED)
        Q_EMIT entityStatusUndefined(entity->id());
    else if (entity->status() == Vsr::STOPPED)
        Q_EMIT entityStatusStopped(entity->id());
}

void TopologyViewArea::_entityRemovedSlot(qlonglong entityId)
{
    // The item goes with its entity object.
    if (EntityGraphics* item = m_entityItems.take(entityId))
        item->setSelected(false);
}

void TopologyViewArea::_wireRemovedSlot(qlonglong wireId)
{
    // The item goes with its wire object.
    if (WireGraphics* item = m_wireItems.take(wireId)) {
        // Taking the item out of the scene at once stops it from being drawn or selected until its
        // wire object deletes it. An item that has already left its scene is not removed again.
        if (item->scene())
            item->scene()->removeItem(item);
    }
}

void TopologyViewArea::_entityGraphicLayoutChangedSlot(Vsr::EntityLayoutPtr layout)
{
    if (m_topology)
        m_topology->updateEntityLayout(layout);
}

void TopologyViewArea::_wireGraphicLayoutChangedSlot(Vsr::WireLayoutPtr layout)
{
    if (m_topology)
        m_topology->updateWireLayout(layout);
}

// Draws a plug reported by the topology. The signal does not say which end of the wire or which
// port is meant, so both are read from the wire's links. The loop does not stop at the first
// match, so a wire with both ends on this entity gets both attached.
void TopologyViewArea::_entityPluggedSlot(qlonglong entityId, qlonglong wireId)
{
    WireGraphics* wireItem = m_wireItems.value(wireId, nullptr);
    EntityGraphics* entityItem = m_entityItems.value(entityId, nullptr);
    if (!wireItem || !entityItem || !m_topology)
        return;
    const QList<Vsr::TopologyLink> links = m_topology->links(wireId);
    for (const Vsr::TopologyLink& link : links) {
        if (link.entityPlug.isEmpty() || VsrClient::Topology::plugId(link.entityPlug) != entityId)
            continue;
        const int entityPort = VsrClient::Topology::plugPort(link.entityPlug);
        const int wirePort = VsrClient::Topology::plugPort(link.wirePlug);
        if (wirePort == 0)
            wireItem->setFrom(entityItem, entityPort);
        else if (wirePort == 1)
            wireItem->setTo(entityItem, entityPort);
    }
}

// Detaches the wire in the drawing for each unplug reported. The end is moved away only if the
// entity item had noted an unplug of this wire as pending; otherwise the wire stays where it was
// drawn.
void TopologyViewArea::_entityUnpluggedSlot(qlonglong entityId, qlonglong wireId, int wirePort)
{
    EntityGraphics* entityItem = m_entityItems.value(entityId, nullptr);
    WireGraphics* wireItem = m_wireItems.value(wireId, nullptr);
    if (!entityItem || !wireItem)
        return;
    // The side must be read before the detaching, since sideOf works on the attached wire. The
    // value is handed on because _moveWireEndOffEntity could no longer find it out.
    const int side = entityItem->sideOf(wireItem);
    wireItem->detachEntity(entityItem);
    if (!entityItem->takePendingUnplug(wireId))
        return;
    Vsr::TopologyLink link;
    // Only the entity id is read from this plug further on, so -1 stands in for the port.
    link.entityPlug = QStringLiteral("%1:-1").arg(entityId);
    link.wirePlug = VsrClient::Topology::plugString(wireId, wirePort);
    _moveWireEndOffEntity(link, side);
}

void TopologyViewArea::_moveWireEndOffEntity(const Vsr::TopologyLink& link, int noticedSide)
{
    // Places a wire end ten units outside the entity after an unplug, on the side where the wire
    // was attached, and stores the result through setLayout. A side that is not one of the four
    // leaves the wire as it is, and so does a missing item or layout.
    const qlonglong wireId = VsrClient::Topology::plugId(link.wirePlug);
    const int wirePort = VsrClient::Topology::plugPort(link.wirePlug);
    const qlonglong entityId = VsrClient::Topology::plugId(link.entityPlug);
    WireGraphics* wireItem = m_wireItems.value(wireId, nullptr);
    EntityGraphics* entityItem = m_entityItems.value(entityId, nullptr);
    if (!wireItem || !entityItem)
        return;
    // A negative side asks for it to be looked up now; the callers here pass the side they noted,
    // since the wire may already be detached.
    const int side = noticedSide >= 0 ? noticedSide : entityItem->sideOf(wireItem);
    // From the end as it is drawn (the stored end may be anywhere, inside
    // the entity too), out of the entity on the side the wire came from,
    // so that the entity does not offer to plug the wire again.
    const QRectF area = entityArea(entityItem);
    QPointF end = wirePort == 0 ? wireItem->fromPoint() : wireItem->toPoint();
    switch (side) {
    case EntityGraphics::Top:
        // The outermost of the end and the entity's edge is taken, so the end does not move back
        // towards the entity. With the top edge at 200, an end at y 230 goes to 190, and one
        // already at 150 goes to 140. The other three sides work alike.
        end.setY(qMin(end.y(), area.top()) - 10);
        break;
    case EntityGraphics::Bottom:
        end.setY(qMax(end.y(), area.bottom()) + 10);
        break;
    case EntityGraphics::Left:
        end.setX(qMin(end.x(), area.left()) - 10);
        break;
    case EntityGraphics::Right:
        end.setX(qMax(end.x(), area.right()) + 10);
        break;
    default:
        return;
    }
    const Vsr::WireLayoutPtr layout = cloneLayout(wireItem->layout());
    if (!layout)
        return;
    if (wirePort == 0) {
        layout->x1 = int(end.x());
        layout->y1 = int(end.y());
    } else {
        layout->x2 = int(end.x());
        layout->y2 = int(end.y());
    }
    wireItem->setLayout(layout);
}

void TopologyViewArea::_usbDevicesResetSlot(qlonglong id, bool deviceConnected)
{
    if (EntityGraphics* item = m_entityItems.value(id, nullptr))
        item->setUsbActive(deviceConnected);
}

// ---------------------------------------------------------------------------
// Commands on the selection

void TopologyViewArea::defineSelected(const QString& node)
{
    // Like the commands below, this takes the selection as a snapshot and leaves wires out. The
    // status is not tested here: which commands make sense is decided by availableActions.
    const QList<VsrClient::GenericEntity*> selected = selectedEntities(false);
    for (VsrClient::GenericEntity* entity : selected)
        entity->define(node);
}

void TopologyViewArea::startSelected()
{
    const QList<VsrClient::GenericEntity*> selected = selectedEntities(false);
    for (VsrClient::GenericEntity* entity : selected)
        entity->start();
}

void TopologyViewArea::shutdownSelected()
{
    const QList<VsrClient::GenericEntity*> selected = selectedEntities(false);
    for (VsrClient::GenericEntity* entity : selected)
        entity->shutdown();
}

void TopologyViewArea::stopSelected()
{
    const QList<VsrClient::GenericEntity*> selected = selectedEntities(false);
    for (VsrClient::GenericEntity* entity : selected)
        entity->stop();
}

void TopologyViewArea::undefineSelected()
{
    const QList<VsrClient::GenericEntity*> selected = selectedEntities(false);
    for (VsrClient::GenericEntity* entity : selected) {
        // Started entities are passed over, so in a mixed selection the others are undefined and
        // the running ones stay untouched.
        if (entity->status() != Vsr::STARTED)
            entity->undefine();
    }
}

void TopologyViewArea::pauseSelected()
{
    const QList<VsrClient::GenericEntity*> selected = selectedEntities(false);
    for (VsrClient::GenericEntity* entity : selected) {
        // Only domains can be suspended. Other kinds of entity in the selection are skipped
        // without a message.
        if (auto* domain = qobject_cast<VsrClient::DomainEntity*>(entity))
            domain->suspend();
    }
}

void TopologyViewArea::saveSelected()
{
    const QList<VsrClient::GenericEntity*> selected = selectedEntities(false);
    for (VsrClient::GenericEntity* entity : selected) {
        if (auto* domain = qobject_cast<VsrClient::DomainEntity*>(entity))
            domain->save();
    }
}

// Asks each selected domain that is started and immutable to commit its changes, and reports
// success in a box when the domain signals it. Other selected entities are passed over.
void TopologyViewArea::commitImmutableChangesSelected()
{
    const QList<VsrClient::GenericEntity*> selected = selectedEntities(false);
    for (VsrClient::GenericEntity* entity : selected) {
        auto* domain = qobject_cast<VsrClient::DomainEntity*>(entity);
        if (!domain || entity->status() != Vsr::STARTED || !domain->isImmutable())
            continue;
        // The lambda has to disconnect its own connection, which does not exist until connect()
        // returns. A shared handle, filled afterwards, gives it access. Without the disconnect a
        // second commit of the same domain would show two boxes, a third one three.
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = connect(domain, &VsrClient::DomainEntity::immutableChangesCommitted, this,
                              [this, domain, connection] {
                                  // One box per commit asked for.
                                  disconnect(*connection);
                                  QMessageBox box(QMessageBox::Information, tr("Success"),
                                                  tr("The changes to %1 have been committed.").arg(domain->name()),
                                                  QMessageBox::Ok, this);
                                  box.setTextFormat(Qt::PlainText);
                                  box.setDefaultButton(static_cast<QPushButton*>(nullptr));
                                  box.exec();
                              });
        domain->commitImmutableChanges();
    }
}

// Deletes the selected wires and entities, asking once beforehand if any of the entities is
// started. Wires alone, or entities that are not started, go without a question.
void TopologyViewArea::deleteSelectedItems()
{
    QList<VsrClient::GenericEntity*> entityList;
    QList<VsrClient::WireEntity*> wireList;
    // Passing false keeps wires out of the first list; they arrive in their own list all the same,
    // so no object is removed twice.
    collectSelection(&entityList, &wireList, false);
    // The question waits for the user: an object removed meanwhile is not
    // touched again.
    QList<QPointer<VsrClient::GenericEntity>> entities;
    QList<QPointer<VsrClient::GenericEntity>> wires;
    int started = 0;
    for (VsrClient::GenericEntity* entity : qAsConst(entityList)) {
        entities.append(entity);
        if (entity->isStarted())
            ++started;
    }
    for (VsrClient::WireEntity* wire : qAsConst(wireList))
        wires.append(wire);

    if (started > 0) {
        const QString text = started == 1
                                 ? tr("The selected entity is started, are you sure you want to delete it ?")
                                 : tr("Some selected entities are started, are you sure you want to delete them ?");
        if (askQuestion(this, tr("Entity deletion"), text) != QMessageBox::Yes)
            return;
    }
    // Wires go first, while the entities they are plugged into still exist. Each guarded pointer
    // is tested right before use, because a removal, like the question above, may already have
    // taken another object with it.
    for (const QPointer<VsrClient::GenericEntity>& wire : qAsConst(wires)) {
        if (wire)
            wire->remove();
    }
    for (const QPointer<VsrClient::GenericEntity>& entity : qAsConst(entities)) {
        if (entity)
            entity->remove();
    }
}

void TopologyViewArea::setSelectedLabelMode(int mode)
{
    if (!m_topology)
        return;
    const QList<VsrClient::GenericEntity*> selected = selectedEntities(false);
    for (VsrClient::GenericEntity* entity : selected) {
        auto* graphicEntity = qobject_cast<VsrClient::Entity*>(entity);
        const Vsr::EntityLayoutPtr layout = graphicEntity ? graphicEntity->layout() : Vsr::EntityLayoutPtr();
        // Entities that already have the wanted mode, or have no layout, are skipped, so a request
        // goes out only for a real change.
        if (!layout || layout->labelMode == Vsr::LabelMode(mode))
            continue;
        layout->labelMode = Vsr::LabelMode(mode);
        m_topology->updateEntityLayout(layout);
    }
}

void TopologyViewArea::openSelectedRemoteDisplays()
{
    openRemoteDisplays(selectedEntities(false));
}

// Opens a display for each entity given, asking once if somebody else already uses one of them. A
// refusal leaves out just the displays in use by others; the remaining entities are still opened.
void TopologyViewArea::openRemoteDisplays(const QList<VsrClient::GenericEntity*>& entities)
{
    RemoteAccess::RemoteManager* manager = RemoteAccess::RemoteManager::instance();
    if (!manager || !m_topology)
        return;
    QList<QPointer<VsrClient::GenericEntity>> guarded;
    bool someoneElse = false;
    for (VsrClient::GenericEntity* entity : entities) {
        guarded.append(entity);
        // In use without a connection of our own means that another user has it. A display opened
        // from this client does not raise the question.
        if (entity->isRemoteDisplayInUse() && !manager->hasConnection(entity->id()))
            someoneElse = true;
    }
    bool proceed = true;
    if (someoneElse) {
        proceed = askQuestion(this, tr("Remote display"),
                              tr("Another user already has a remote display opened on one of the selected "
                                 "entities. Proceeding will open a read-only remote display.\nProceed ?"))
                  == QMessageBox::Yes;
    }
    // The question ran an event loop, so both the manager and the topology may have gone and are
    // looked up again.
    manager = RemoteAccess::RemoteManager::instance();
    if (!manager || !m_topology)
        return;
    RemoteAccess::RemoteManager::ContainingTopologyInfo containing;
    containing.id = m_topology->id();
    containing.name = m_topology->entry() ? m_topology->entry()->name() : QString();
    for (const QPointer<VsrClient::GenericEntity>& entity : qAsConst(guarded)) {
        if (!entity)
            continue;
        // The state is read again here rather than remembered, so a display that the other user
        // closed during the question is opened even after a refusal.
        if (entity->isRemoteDisplayInUse() && !manager->hasConnection(entity->id()) && !proceed)
            continue;
        manager->newConnection(entity, containing);
    }
}

void TopologyViewArea::showLoadBalancer()
{
    // The dialog is tied to the topology through the handler, which holds the text for the case
    // that the topology is deleted while the dialog is open. The entity dialogs below follow the
    // same pattern with the entity as the watched object.
    if (!m_topology)
        return;
    LoadBalancerDialog dialog(selectedEntities(false), m_topology, this);
    auto* handler = new CpnDialogHandler(m_topology, &dialog, this);
    const QString name = m_topology->entry() ? m_topology->entry()->name() : QString();
    handler->setMessage(tr("\"%1\" was deleted. Operation aborted.").arg(name));
    dialog.exec();
}
void TopologyViewArea::showUsbRedirection()
{
    // Takes the first selected item, so a larger selection is accepted but just one entity is
    // served. A first item that is not a domain, a wire for instance, does nothing.
    auto* const domain = qobject_cast<VsrClient::DomainEntity*>(firstSelectedItem(this));
    if (!domain)
        return;
    // Window-modal; it deletes itself when it finishes.
    auto* dialog = new UsbManagerDialog(domain, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* handler = new CpnDialogHandler(domain, dialog, this);
    handler->setMessage(deletedMessage(domain->name()));
    dialog->open();
}

void TopologyViewArea::showMemoryDumps()
{
    // Unlike the USB and snapshot dialogs, this one needs exactly one selected item; false keeps
    // an unsuitable selection out of the log.
    VsrClient::GenericEntity* const entity = onlySelectedItem(this, false);
    if (!entity)
        return;
    MemoryDumpDialog dialog(entity, this);
    auto* handler = new CpnDialogHandler(entity, &dialog, this);
    handler->setMessage(deletedMessage(entity->name()));
    dialog.exec();
}

void TopologyViewArea::showSnapshotManager()
{
    auto* const domain = qobject_cast<VsrClient::DomainEntity*>(firstSelectedItem(this));
    if (!domain)
        return;
    SnapshotManager dialog(domain, this);
    auto* handler = new CpnDialogHandler(domain, &dialog, this);
    handler->setMessage(deletedMessage(domain->name()));
    dialog.exec();
}

// Asks for the details of a snapshot and then starts it. The dialog lives in its own block, so it
// is closed and destroyed before the creation begins, and its result is copied out first. The
// callback reports the outcome in a box.
void TopologyViewArea::createSnapshot()
{
    QPointer<VsrClient::DomainEntity> domain = qobject_cast<VsrClient::DomainEntity*>(onlySelectedItem(this, true));
    if (!domain)
        return;
    Vsr::Snapshot snapshot;
    {
        SnapshotCreationDialog dialog(domain, this);
        auto* handler = new CpnDialogHandler(domain.data(), &dialog, this);
        handler->setMessage(deletedMessage(domain->name()));
        // Even an accepted dialog is not enough: the domain may have been removed while it was
        // open, which the guarded pointer shows.
        if (dialog.exec() != QDialog::Accepted || !domain)
            return;
        snapshot = dialog.snapshot();
    }
    SnapshotManager::createSnapshot(domain, snapshot, this, [this](bool ok, const QString& name) {
        if (ok)
            showMessage(this, QMessageBox::Information, tr("Success"), tr("Snapshot %1 successfully created").arg(name),
                        QMessageBox::Ok, QMessageBox::Ok);
        else
            showMessage(this, QMessageBox::Critical, tr("Error"), tr("Unable to create snapshot %1").arg(name),
                        QMessageBox::Ok, QMessageBox::Ok);
    });
}

void TopologyViewArea::defineSelectedByBehavior(int behavior)
{
    // Lets the platform choose the nodes. It sends the undefined entities that have at least one
    // supported node, together with the balancing behaviour, and returns at once; the definitions
    // follow in _computeAndDefineInfosSlot when the answer comes.
    if (!m_topology || !m_topology->proxy())
        return;
    Vsr::LongDefineInfoMap infos;
    const QList<VsrClient::GenericEntity*> selected = selectedEntities(false);
    for (VsrClient::GenericEntity* entity : selected) {
        if (entity->isDefined() || entity->supportedNodes().isEmpty())
            continue;
        Vsr::DefineInfo info;
        info.entityId = entity->id();
        info.flag = true;
        infos.insert(entity->id(), info);
    }
    m_topology->proxy()->begin_computeDefineInfos(infos, Vsr::BalancingBehavior(behavior), this,
                                                 &TopologyViewArea::_computeAndDefineInfosSlot);
}

void TopologyViewArea::_computeAndDefineInfosSlot(Vsr::LongDefineInfoMap longDefineInfoMap)
{
    if (!m_topology)
        return;
    // The answer may come long after the request, so each id is looked up in the present content.
    // Entities removed in between are skipped.
    const QHash<qlonglong, VsrClient::GenericEntity*> known = m_topology->entities(false);
    for (auto it = longDefineInfoMap.cbegin(); it != longDefineInfoMap.cend(); ++it) {
        if (VsrClient::GenericEntity* entity = known.value(it.key(), nullptr))
            entity->define(it.value().node);
    }
}

int TopologyViewArea::selectedEntityFlags() const
{
    int flags = 0;
    const QList<VsrClient::GenericEntity*> selected = selectedEntities(false);
    // A bit is set in the result if any selected entity has it, so a set bit does not mean that
    // all of them do. No selection gives 0.
    for (VsrClient::GenericEntity* entity : selected)
        flags |= entity->flags();
    return flags;
}

// Works out which commands the present selection allows. Most permissions are gathered over the
// entities with "or", so one suitable entity is enough to offer a command, and the command itself
// passes over or refuses the rest. A busy entity adds no permission from its status.
AvailableActions TopologyViewArea::availableActions() const
{
    AvailableActions actions;
    QList<VsrClient::GenericEntity*> entities;
    QList<VsrClient::WireEntity*> wires;
    collectSelection(&entities, &wires, false);
    // A selected wire can be deleted whatever its state. The -1 set here is worked out again below
    // if entities are selected too.
    if (!wires.isEmpty()) {
        actions.canDelete = true;
        actions.singleEntityId = -1;
    }
    if (!entities.isEmpty()) {
        const int flags = selectedEntityFlags();
        RemoteAccess::RemoteManager* manager = RemoteAccess::RemoteManager::instance();
        for (VsrClient::GenericEntity* entity : qAsConst(entities)) {
            // The platform's list of statuses that the entity may change to decides on start,
            // stop, define, pause and save. The present status alone is not enough for these.
            const Vsr::StatusList allowed = entity->allowedStatuses();
            const auto allows = [&allowed](Vsr::Status status) { return allowed.contains(status); };
            // A console the platform refused to this user is not offered
            // again until the rights may have changed.
            const bool console = (flags & 0x2) && !entity->isRemoteDisplayRefused();
            const bool captures = flags & 0x1;
            const auto* domain = qobject_cast<VsrClient::DomainEntity*>(entity);
            if (flags & 0x8)
                actions.canShowMemoryDumps = true;
            switch (entity->status()) {
            case Vsr::UNDEFINED:
                actions.canDefine |= allows(Vsr::STOPPED);
                actions.canToggleImmutability |= domain != nullptr;
                actions.canDelete = true;
                break;
            case Vsr::STOPPED:
                actions.canStart |= allows(Vsr::STARTED);
                actions.canDisplayCaptureJob = true;
                actions.canUndefine = true;
                if (flags & 0x4) {
                    actions.canSnapshot = true;
                    actions.canSnapshotSecondary = true;
                    actions.canSnapshotTertiary = true;
                }
                actions.canDelete = true;
                break;
            case Vsr::STARTED:
                actions.canStop |= allows(Vsr::STOPPED);
                actions.canPause |= allows(Vsr::PAUSED);
                actions.canSave |= allows(Vsr::SUSPENDED);
                if (console) {
                    actions.canOpenRemoteDisplay = true;
                    actions.canRedirectUsb = manager && manager->canRedirectUsb(entity->id());
                }
                actions.canDisplayCaptureJob |= captures;
                actions.canShutdown |= bool(flags & 0x10);
                if (domain)
                    actions.canCommitImmutableChanges = domain->isImmutable();
                actions.canDelete = true;
                break;
            case Vsr::BUSY:
                break;
            case Vsr::PAUSED:
                actions.canStart |= allows(Vsr::STARTED);
                if (console) {
                    actions.canOpenRemoteDisplay = true;
                    actions.canRedirectUsb = manager && manager->canRedirectUsb(entity->id());
                }
                actions.canDisplayCaptureJob |= captures;
                actions.canDelete = true;
                break;
            case Vsr::SUSPENDED:
                actions.canStart |= allows(Vsr::STARTED);
                actions.canDisplayCaptureJob |= captures;
                actions.canUndefine = true;
                actions.canDelete = true;
                break;
            case Vsr::PMSUSPENDED:
                actions.canStart |= allows(Vsr::STARTED);
                actions.canStop |= allows(Vsr::STOPPED);
                actions.canOpenRemoteDisplay |= console;
                actions.canDisplayCaptureJob |= captures;
                actions.canDelete = true;
                break;
            default:
                actions.canDelete = true;
                break;
            }
        }
        // An id is given only for one entity without any wire beside it. One entity plus one wire
        // gives -1, as do two entities.
        actions.singleEntityId = wires.isEmpty() && entities.size() == 1 ? entities.first()->id() : -1;
    }
    // Wires count here as well. Properties need exactly one item, and the capture job, which the
    // loop may have allowed for several entities, is taken back unless the selection is a single
    // item.
    if (entities.size() + wires.size() == 1)
        actions.canShowProperties = true;
    else
        actions.canDisplayCaptureJob = false;
    // Has to come after the loop, which sets canDefine. The node table is left empty when nothing
    // can be defined.
    if (actions.canDefine)
        actions.defineNodes = defineNodes(entities);
    return actions;
}

QMap<QString, QPair<bool, bool>> TopologyViewArea::defineNodes(const QList<VsrClient::GenericEntity*>& entities) const
{
    CapronaSession* session = CapronaSession::instance();
    VsrClient::PlatformMonitor* monitor = session ? session->platformMonitor() : nullptr;
    // Without a session or a platform monitor no nodes are known and the result is empty.
    // Otherwise the static overload does the work on plain node names.
    return monitor ? defineNodes(entities, monitor->nodeKeys()) : QMap<QString, QPair<bool, bool>>();
}

// For each node the pair says whether some, and whether all, of the undefined entities can be
// defined there. If A supports node n and B does not, n gives (true, false) in either order; A
// alone gives (true, true) and B alone (false, false). A list of only defined entities gives
// (false, true), so the first value has to be read before the second.
QMap<QString, QPair<bool, bool>> TopologyViewArea::defineNodes(const QList<VsrClient::GenericEntity*>& entities,
                                                               const QStringList& nodeNames)
{
    QMap<QString, QPair<bool, bool>> nodes;
    for (const QString& node : nodeNames) {
        bool someCanDefine = false;
        bool allCanDefine = true;
        bool decided = false;
        for (VsrClient::GenericEntity* entity : entities) {
            // A defined entity counts only once another one can go there.
            if (entity->isDefined() && !someCanDefine)
                continue;
            if (!entity->isDefined() && !entity->supportedNodes().contains(node)) {
                // An entity that fits came earlier and this one does not fit: the answer is "some,
                // not all", and no later entity can change it.
                if (someCanDefine) {
                    decided = true;
                    break;
                }
                allCanDefine = false;
                continue;
            }
            // The reverse order: this entity fits after an earlier one did not, which settles the
            // same answer.
            if (!allCanDefine) {
                someCanDefine = true;
                decided = true;
                break;
            }
            someCanDefine = true;
        }
        if (decided)
            nodes.insert(node, qMakePair(true, false));
        else
            nodes.insert(node, qMakePair(someCanDefine, allCanDefine));
    }
    return nodes;
}

// ---------------------------------------------------------------------------
// Creation and plugging requests

VsrClient::Entity* TopologyViewArea::_entityAt(const QPointF& scenePoint) const
{
    // Only the topmost entity item counts. Null when the point lies on none.
    const QList<EntityGraphics*> items = entityItemsAt(scenePoint);
    return items.isEmpty() ? nullptr : items.first()->entity();
}

// Handles a catalog entry dropped at a scene position. A template that has resources leads to a
// question with three ways on: clone it, use the entry itself, or cancel. Cloning goes through
// cloneEntity with a graphic shown for the job; everything else is created directly from the
// entry, as an entity or as a wire.
void TopologyViewArea::_requestEntitySlot(qlonglong entryID, QPoint scenePosition)
{
    CapronaSession* session = CapronaSession::instance();
    VsrClient::EntityEntryCatalog* catalog = session ? session->entityEntryCatalog() : nullptr;
    // Guarded because the question below waits for the user, and the catalog may drop the entry
    // meanwhile.
    QPointer<VsrClient::EntityEntry> entry = catalog ? catalog->entityEntry(entryID) : nullptr;
    if (!entry) {
        qCritical().noquote() << tr("Entity with entry ID %1 not found in the catalog").arg(entryID);
        return;
    }

    bool clone = false;
    if (entry->isTemplate() && entry->hasResources()) {
        QMessageBox box(QMessageBox::Question, tr("Entity creation"),
                        tr("This entity is a template. Would you like to clone it ?"), QMessageBox::NoButton, this);
        QPushButton* cloneButton = box.addButton(tr("Clone template"), QMessageBox::YesRole);
        box.addButton(tr("Edit template"), QMessageBox::NoRole);
        QPushButton* cancelButton = box.addButton(QMessageBox::Cancel);
        box.setDefaultButton(cloneButton);
        box.setEscapeButton(cancelButton);
        box.exec();
        const QAbstractButton* answer = box.clickedButton();
        // Entry and topology are tested again after the wait. Closing the box counts as Cancel,
        // which is its escape button.
        if (!entry || !m_topology || !answer || answer == cancelButton)
            return;
        if (answer == cloneButton) {
            // The entry may have changed while the question was open, so the answer "clone" is
            // checked against its present state.
            if (!entry->isTemplate()) {
                qCritical().noquote()
                    << tr("Entity '%1' is not a template anymore. Unable to start clone operation.").arg(entry->name());
                return;
            }
            clone = true;
        }
    }

    // Tested after the question rather than before it, so a lock set while the box was open still
    // stops the creation.
    if (entry->isLocked()) {
        qCritical().noquote() << tr("Entity '%1' is locked. Unable to use this entity.").arg(entry->name());
        return;
    }
    if (!m_topology)
        return;

    const int x = scenePosition.x();
    const int y = scenePosition.y();
    const bool wireEntry = qobject_cast<VsrClient::WireEntry*>(entry.data()) != nullptr;
    if (clone) {
        // A wire template has no entity layout to clone with, and nothing
        // would place the clone's graphic.
        if (wireEntry) {
            qCritical().noquote() << tr("Entity '%1' is a wire template. Unable to start clone operation.")
                                         .arg(entry->name());
            return;
        }
        Vsr::EntityLayoutPtr layout = new Vsr::EntityLayout;
        layout->x = x;
        layout->y = y;
        // The answer may come when the area is already gone, and the lambda then does nothing. A
        // job id of 0 means that the clone was not started and is handled as a failed creation.
        QPointer<TopologyViewArea> self(this);
        m_topology->cloneEntity(entryID, layout, 0, this, [self, entryID, x, y](int jobId) {
            if (!self)
                return;
            if (jobId != 0 && self->scene())
                self->scene()->displayCloneGraphic(entryID, jobId, QPoint(x, y));
            else
                self->_entityCreationFailedSlot(entryID);
        });
        return;
    }

    Vsr::LayoutPtr layout;
    Vsr::TopologyLinkList links;
    if (wireEntry) {
        Vsr::WireLayoutPtr wireLayout = new Vsr::WireLayout;
        const int sceneWidth = int(scene()->sceneRect().width());
        // The new wire is level, 200 units long and centred on the drop point, but cut off at the
        // left and right edges of the scene. In a scene 1000 wide, a drop at x 50 gives a wire
        // from 0 to 150, and one at x 950 a wire from 850 to 1000.
        wireLayout->x1 = qMax(0, x - 100);
        wireLayout->y1 = y;
        wireLayout->x2 = qMin(x + 100, sceneWidth);
        wireLayout->y2 = y;
        layout = wireLayout;
        // Both ends are described as loose: each link names a wire port, 0 or 1, and leaves the
        // entity plug empty. The wire has no id yet, so -1 takes its place.
        for (int port = 0; port < 2; ++port) {
            Vsr::TopologyLink link;
            link.wirePlug = VsrClient::Topology::plugString(-1, port);
            links.append(link);
        }
    } else {
        Vsr::EntityLayoutPtr entityLayout = new Vsr::EntityLayout;
        entityLayout->id = 0;
        entityLayout->labelMode = Vsr::LABELDEFAULT;
        entityLayout->customColor = false;
        entityLayout->x = x;
        entityLayout->y = y;
        layout = entityLayout;
    }
    // Noted before the request is sent, so that an answer given at once finds the id to remove. It
    // leaves the list when the entity or wire is created or the creation fails.
    m_pendingEntryIds.append(entryID);
    m_topology->createEntityFromEntryId(entryID, layout, links);
}

void TopologyViewArea::_entityCreationFailedSlot(qlonglong entryID)
{
    qCritical().noquote() << tr("Failed to create entity using entry with ID %1").arg(entryID);
    m_pendingEntryIds.removeAll(entryID);
}

void TopologyViewArea::_wireCreationFailedSlot(qlonglong fromEntityId, int fromPort, qlonglong toEntityId, int toPort)
{
    qCritical().noquote() << tr("Failed to create wire from %1:%2 to %3:%4")
                                 .arg(fromEntityId)
                                 .arg(fromPort)
                                 .arg(toEntityId)
                                 .arg(toPort);
}

// Turns a line drawn in the view into a wire. Each end lying on an entity with a free plug is
// offered for plugging in a selector; if neither end is, the wire is created loose at once. The
// wire is created with the drawn points as its layout in both cases.
void TopologyViewArea::_requestWireEntitySlot(QPointF from, QPointF to)
{
    if (!m_topology)
        return;
    Vsr::WireLayoutPtr layout = new Vsr::WireLayout;
    const int mode = insertMode();
    // The drawing mode decides the wire's shape: 1 for one angle, 2 for two angles, and 0, a
    // straight wire, for the other modes.
    layout->visualLayout = mode == TopologyView::DrawWireOneAngle ? 1 : mode == TopologyView::DrawWireTwoAngles ? 2 : 0;
    layout->color = view()->wireDefaultColor().name();
    layout->x1 = int(from.x());
    layout->y1 = int(from.y());
    layout->x2 = int(to.x());
    layout->y2 = int(to.y());

    QPointer<VsrClient::Entity> fromEntity = _entityAt(from);
    QPointer<VsrClient::Entity> toEntity = _entityAt(to);
    int fromPlug = 0;
    int toPlug = 0;

    if (fromEntity && !fromEntity->availablePlugs().isEmpty()) {
        // The lowest free plug is the selector's starting value. An entity without a free plug is
        // treated as if the wire had not touched it.
        fromPlug = fromEntity->availablePlugs().firstKey();
    } else {
        fromEntity = nullptr;
        if (!toEntity) {
            m_topology->createWire(layout, QString(), QString());
            return;
        }
    }
    if (toEntity && !toEntity->availablePlugs().isEmpty()) {
        toPlug = toEntity->availablePlugs().firstKey();
    } else if (toEntity) {
        toEntity = nullptr;
        if (!fromEntity) {
            m_topology->createWire(layout, QString(), QString());
            return;
        }
    }

    const bool hadFrom = fromEntity;
    const bool hadTo = toEntity;
    {
        // The selector writes the user's choice through the two plug pointers, so both variables
        // must outlive it. An end that is null stays loose.
        WirePlugSelector selector(fromEntity, toEntity, &fromPlug, &toPlug, this);
        // The handler watches one entity only, the "from" end if there is one. The loss of the
        // other is noticed by the test after the block.
        VsrClient::Entity* watched = fromEntity ? fromEntity.data() : toEntity.data();
        auto* handler = new CpnDialogHandler(watched, &selector, this);
        handler->setMessage(abortedMessage(watched->name()));
        if (selector.exec() != QDialog::Accepted)
            return;
    }
    // An end entity that went while the user chose makes no wire.
    if (!m_topology || (hadFrom && !fromEntity) || (hadTo && !toEntity))
        return;
    // An empty string stands for a loose end, so a wire can be created plugged on one side and
    // free on the other.
    const QString fromSide = fromEntity ? VsrClient::Topology::plugString(fromEntity->id(), fromPlug) : QString();
    const QString toSide = toEntity ? VsrClient::Topology::plugString(toEntity->id(), toPlug) : QString();
    m_topology->createWire(layout, fromSide, toSide);
}

// Offers the loose wire ends lying on an entity for plugging. The wires found are given distinct
// colours, a preview is rendered with them, and the dialog lets the user assign plugs. Afterwards
// the colours are put back, the chosen wires are plugged, and those not chosen are moved off the
// entity if the dialog was closed with its buttons.
void TopologyViewArea::_wirePluggingRequestedSlot(qlonglong entityId)
{
    QPointer<EntityGraphics> entityItem = m_entityItems.value(entityId, nullptr);
    if (!entityItem || !m_topology)
        return;
    QPointer<VsrClient::Entity> entity = entityItem->entity();
    if (!entity)
        return;
    const QRectF area = entityArea(entityItem);

    struct Candidate
    {
        int wirePort = 0;
        QString colour;
    };
    QMap<qlonglong, Candidate> candidates;
    for (auto it = m_wireItems.cbegin(); it != m_wireItems.cend(); ++it) {
        WireGraphics* wireItem = it.value();
        QString port0Entity;
        QString port1Entity;
        const QList<Vsr::TopologyLink> links = m_topology->links(it.key());
        for (const Vsr::TopologyLink& link : links) {
            const int port = VsrClient::Topology::plugPort(link.wirePlug);
            if (port == 0)
                port0Entity = link.entityPlug;
            else if (port == 1)
                port1Entity = link.entityPlug;
        }
        // Tells whether a link side belongs to this entity. It is asked of the opposite end, so a
        // wire already plugged here with one end is not offered for the other and cannot loop back
        // onto the same entity.
        const auto names = [entityId](const QString& side) {
            return !side.isEmpty() && VsrClient::Topology::plugId(side) == entityId;
        };
        int port = -1;
        // One end per wire is considered, and the "to" end has priority: if it lies on the entity,
        // the "from" end is not looked at. An end that is already attached is no candidate.
        if (area.contains(wireItem->toPoint())) {
            if (!wireItem->toItem() && !names(port0Entity))
                port = 1;
        } else if (area.contains(wireItem->fromPoint())) {
            if (!wireItem->fromItem() && !names(port1Entity))
                port = 0;
        }
        if (port < 0)
            continue;
        const Vsr::WireLayoutPtr layout = wireItem->layout();
        // The colour before recolouring is kept here; after the dialog it is the only record of
        // what to restore.
        candidates.insert(it.key(), Candidate{port, layout ? QString(layout->color) : wireItem->color()});
    }
    if (candidates.isEmpty())
        return;

    // Each candidate in its own colour, spread over the hue circle from the
    // topology's background.
    const QColor background(m_topology->layout().backgroundColor);
    int hue = QColor::fromHsv(background.hsvHue(), 100, 50).hsvHue();
    // The extra 1 makes up for the integer division and keeps the step above zero for any number
    // of wires. With a background hue of 200 and three wires the step is 121, giving the hues 321,
    // 82 and 203.
    const int step = 360 / candidates.size() + 1;
    QMap<qlonglong, QString> wireColours;
    for (auto it = candidates.cbegin(); it != candidates.cend(); ++it) {
        hue = (hue + step) % 360;
        const QString name = QColor::fromHsv(hue, 100, 100, 255).name();
        if (WireGraphics* wireItem = m_wireItems.value(it.key(), nullptr))
            wireItem->setColor(name);
        wireColours.insert(it.key(), name);
    }

    const QPoint corner = entityItem->scenePos().toPoint() - QPoint(100, 100);
    // Has to follow the recolouring, since the preview must show the colours the dialog lists. It
    // takes 300 by 300 scene units, starting 100 above and left of the entity, and scales them to
    // 200 by 200.
    const QPixmap preview = renderScene(200, 200, scene(), QRect(corner, QSize(300, 300)), {}, true);

    QMap<qlonglong, Vsr::Plug> plugged;
    bool closedByButtonBox = false;
    {
        EntityPluggingDialog dialog(entity, wireColours, preview, this);
        auto* handler = new CpnDialogHandler(entity, &dialog, this);
        handler->setMessage(abortedMessage(entity->name()));
        if (dialog.exec() == QDialog::Accepted)
            plugged = dialog.selectedPlugs();
        // Read while the dialog still exists. It tells an answer given with the dialog's buttons
        // from a dialog that was closed otherwise, and after the latter no wire is moved.
        closedByButtonBox = dialog.closedByButtonBox();
    }
    if (m_topology && entity) {
        for (auto it = plugged.cbegin(); it != plugged.cend(); ++it) {
            // The wire port comes from the candidate and the entity port from the chosen plug. The
            // answer arrives in _plugCompleted, which moves the end onto the entity.
            m_topology->plugEntity(entityId, int(it.value().number), it.key(), candidates.value(it.key()).wirePort,
                                   this, [this](const Vsr::TopologyLink& link) { _plugCompleted(link); });
        }
    }

    // The colours are restored on every path after the dialog, before any of the returns below.
    // Wires removed in the meantime are skipped.
    for (auto it = candidates.cbegin(); it != candidates.cend(); ++it) {
        if (WireGraphics* wireItem = m_wireItems.value(it.key(), nullptr))
            wireItem->setColor(it.value().colour);
    }
    if (!closedByButtonBox || !entityItem || !scene())
        return;

    const QPointF position = entityItem->scenePos();
    const QRectF bounds = entityItem->boundingRect();
    const QPointF centre = entityItem->mapToScene(bounds.center());
    const QRectF sceneBounds = scene()->sceneRect();
    for (auto it = candidates.cbegin(); it != candidates.cend(); ++it) {
        WireGraphics* wireItem = m_wireItems.value(it.key(), nullptr);
        // Chosen wires are left alone, as their plug request takes care of them. The others would
        // otherwise stay on the entity and be offered again the next time.
        if (plugged.contains(it.key()) || !wireItem)
            continue;
        const bool end1 = it.value().wirePort == 1;
        const QPointF end = end1 ? wireItem->toPoint() : wireItem->fromPoint();
        // The end leaves through the nearest corner, ten units outside: an entity at (200, 100)
        // sized 60 by 40 sends an end right of and below its centre to (270, 150), and one left of
        // and above it to (190, 90). The result is then kept at least 10 units inside the scene's
        // edges.
        int x = int(end.x() >= centre.x() ? position.x() + bounds.width() + 10 : position.x() - 10);
        int y = int(end.y() >= centre.y() ? position.y() + bounds.height() + 10 : position.y() - 10);
        x = qMax(10, qMin(x, int(sceneBounds.width()) - 10));
        y = qMax(10, qMin(y, int(sceneBounds.height()) - 10));
        const Vsr::WireLayoutPtr layout = cloneLayout(wireItem->layout());
        if (!layout)
            continue;
        if (end1) {
            layout->x2 = x;
            layout->y2 = y;
        } else {
            layout->x1 = x;
            layout->y1 = y;
        }
        wireItem->setLayout(layout);
    }
}

// Plugs a given wire end into a given entity after the user has picked the plug. If the user
// declines with the dialog's buttons, the end is moved out of the entity instead; if the dialog
// was closed in another way, the wire stays where it is.
void TopologyViewArea::_wirePlugToEntityRequestedSlot(qlonglong wireId, int wirePort, qlonglong entityId)
{
    if (!m_topology)
        return;
    QPointer<VsrClient::Entity> entity = qobject_cast<VsrClient::Entity*>(m_topology->entity(entityId));
    if (!entity)
        return;
    VsrClient::GenericEntity* wire = m_topology->wires().value(wireId, nullptr);

    int selectedPlug = 0;
    bool accepted = false;
    bool closedByButtonBox = false;
    {
        WirePlugToEntityDialog dialog(entity, this);
        // Without a wire object there is nothing to watch, and the dialog runs without a handler.
        if (wire) {
            auto* handler = new CpnDialogHandler(wire, &dialog, this);
            handler->setMessage(abortedMessage(wire->name()));
        }
        accepted = dialog.exec() == QDialog::Accepted;
        selectedPlug = dialog.selectedPlug();
        closedByButtonBox = dialog.closedByButtonBox();
    }
    if (!m_topology)
        return;
    if (accepted) {
        if (entity)
            m_topology->plugEntity(entityId, selectedPlug, wireId, wirePort, this,
                                   [this](const Vsr::TopologyLink& link) { _plugCompleted(link); });
        return;
    }
    if (!closedByButtonBox)
        return;
    WireGraphics* wireItem = m_wireItems.value(wireId, nullptr);
    EntityGraphics* entityItem = m_entityItems.value(entityId, nullptr);
    if (!wireItem || !entityItem)
        return;
    const Vsr::WireLayoutPtr layout = cloneLayout(wireItem->layout());
    if (!layout)
        return;
    // Back out of the entity along the wire.
    const double angle = qDegreesToRadians(QLineF(layout->x1, layout->y1, layout->x2, layout->y2).angle());
    const QRectF bounds = entityItem->boundingRect();
    // Five more than the entity's longer side, measured from its centre, which puts the end
    // outside in any direction. For a 60 by 40 entity centred at (100, 100) with the "from" end of
    // a level wire running to the right, the margin is 65 and the end goes to (165, 100). The "to"
    // end moves the opposite way along the wire.
    const double margin = qMax(bounds.width(), bounds.height()) + 5;
    const QPointF centre = entityItem->mapToScene(bounds.center());
    if (wirePort == 0) {
        layout->x1 = int(centre.x() + margin * std::cos(angle));
        layout->y1 = int(centre.y() - margin * std::sin(angle));
    } else {
        layout->x2 = int(centre.x() - margin * std::cos(angle));
        layout->y2 = int(centre.y() + margin * std::sin(angle));
    }
    wireItem->setLayout(layout);
}

// Called when the platform confirms a plug. It sets the stored wire end to the entity's layout
// position, so the saved layout agrees with the plug. Attaching the drawn end to the item is done
// by _entityPluggedSlot.
void TopologyViewArea::_plugCompleted(const Vsr::TopologyLink& link)
{
    WireGraphics* wireItem = m_wireItems.value(VsrClient::Topology::plugId(link.wirePlug), nullptr);
    EntityGraphics* entityItem = m_entityItems.value(VsrClient::Topology::plugId(link.entityPlug), nullptr);
    if (!wireItem || !entityItem)
        return;
    const Vsr::WireLayoutPtr layout = cloneLayout(wireItem->layout());
    const Vsr::EntityLayoutPtr entityLayout = entityItem->buildLayout();
    if (!layout || !entityLayout)
        return;
    if (VsrClient::Topology::plugPort(link.wirePlug) == 0) {
        layout->x1 = entityLayout->x;
        layout->y1 = entityLayout->y;
    } else {
        layout->x2 = entityLayout->x;
        layout->y2 = entityLayout->y;
    }
    wireItem->setLayout(layout);
}

// Asks the platform to unplug one end of a wire. The entity and its port are found by comparing
// the wire side of each link with the wanted end; nothing is sent if that end is loose.
void TopologyViewArea::_wireUnplugRequestedSlot(qlonglong wireId, int wirePort)
{
    if (!m_topology)
        return;
    const QString wireSide = VsrClient::Topology::plugString(wireId, wirePort);
    WireGraphics* wireItem = m_wireItems.value(wireId, nullptr);
    const QList<Vsr::TopologyLink> links = m_topology->links(wireId);
    for (const Vsr::TopologyLink& link : links) {
        // A loose end has nothing to be unplugged from.
        if (link.wirePlug != wireSide || link.entityPlug.isEmpty())
            continue;
        const qlonglong entityId = VsrClient::Topology::plugId(link.entityPlug);
        // The platform's unplug push may come before its answer and detach
        // the end: the side the end is drawn on is noted now.
        EntityGraphics* entityItem = m_entityItems.value(entityId, nullptr);
        // Keyed by the wire end, so unplugging both ends of a wire keeps two notes apart. 0 is
        // stored when an item is missing, which counts as no side known.
        m_unplugSides.insert(wireSide, entityItem && wireItem ? entityItem->sideOf(wireItem) : 0);
        m_topology->unplugEntity(entityId, VsrClient::Topology::plugPort(link.entityPlug), wireId, wirePort, this,
                                 [this](const Vsr::TopologyLink& unplugged) { _wireUnpluggedSlot(unplugged); });
    }
}

// Handles the answer to an unplug request, which may arrive before or after the topology's own
// signal. In both orders the end is detached once and then moved off the entity on the side where
// it was attached.
void TopologyViewArea::_wireUnpluggedSlot(const Vsr::TopologyLink& link)
{
    // Taken out before the tests below, so the note does not stay behind when an item is gone.
    const int notedSide = m_unplugSides.take(link.wirePlug);
    WireGraphics* wireItem = m_wireItems.value(VsrClient::Topology::plugId(link.wirePlug), nullptr);
    EntityGraphics* entityItem = m_entityItems.value(VsrClient::Topology::plugId(link.entityPlug), nullptr);
    if (!wireItem || !entityItem)
        return;
    int side = entityItem->sideOf(wireItem);
    if (side != 0) {
        // The answer came first: the end leaves the entity now, or the entity
        // would draw it back onto itself; the push finds it loose.
        wireItem->detachEntity(entityItem);
    } else {
        side = notedSide;
    }
    _moveWireEndOffEntity(link, side);
}

void TopologyViewArea::_addWireToCatalogRequestedSlot(qlonglong wireId)
{
    if (!m_topology)
        return;
    QPointer<VsrClient::GenericEntity> wire = m_topology->wires().value(wireId, nullptr);
    if (!wire || !wire->entry())
        return;
    // The user edits a copy, so cancelling leaves the wire's own entry as it was. The copy has no
    // parent and belongs to the unique_ptr, which frees it on each way out.
    std::unique_ptr<VsrClient::EntityEntry> copy(wire->entry()->clone(nullptr));
    auto* wireEntry = qobject_cast<VsrClient::WireEntry*>(copy.get());
    if (!wireEntry)
        return;
    // The copy needs an identity of its own, or it would share the uuid of the wire it came from.
    // It enters the catalog as a template.
    wireEntry->entityEntryPtr()->uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    wireEntry->setTemplate(true);
    {
        WireAddToCatalogDialog dialog(wireEntry, this);
        auto* handler = new CpnDialogHandler(wire, &dialog, this);
        handler->setMessage(abortedMessage(wire->name()));
        if (dialog.exec() != QDialog::Accepted)
            return;
    }
    CapronaSession* session = CapronaSession::instance();
    // The session is looked up only now, after the dialog, because it may have ended meanwhile.
    // Without a catalog nothing is added.
    if (VsrClient::EntityEntryCatalog* catalog = session ? session->entityEntryCatalog() : nullptr)
        catalog->addEntry(wireEntry->entityEntryPtr());
}

// ---------------------------------------------------------------------------
// Printing and image export

QRect TopologyViewArea::sceneRegion() const
{
    return scene()->sceneRect().toRect();
}

QRect TopologyViewArea::visibleSceneRegion() const
{
    // The viewport's rectangle maps to a polygon in the scene; its bounding rectangle is used,
    // rounded to whole units. It depends on the present zoom and scroll position.
    return view()->mapToScene(view()->viewport()->rect()).boundingRect().toRect();
}

// Returns the rectangle around the selected items and, if asked, lists the items to hide so that
// they alone appear in the picture.
QRect TopologyViewArea::selectionRegion(QList<QGraphicsItem*>* hidden) const
{
    const QList<QGraphicsItem*> all = scene()->items(Qt::DescendingOrder);
    const QList<QGraphicsItem*> selected = scene()->selectedItems();
    if (hidden) {
        for (QGraphicsItem* item : all) {
            // Only visible items go on the list, because the renderers call show() on each of them
            // afterwards and would otherwise reveal items that were hidden before. Children are
            // left out, as they disappear and return with their parent.
            if (!item->isSelected() && !item->parentItem() && item->isVisible())
                hidden->append(item);
        }
    }
    const QRect bounds = sceneRegion();
    // Starting values turned inside out, so the first item replaces them. With nothing selected
    // they remain, and a scene 800 wide then gives a rectangle of negative width.
    int left = bounds.width();
    int top = bounds.height();
    int right = 0;
    int bottom = 0;
    for (QGraphicsItem* item : selected) {
        const QRect r = item->sceneBoundingRect().toRect();
        left = qMin(left, r.left());
        top = qMin(top, r.top());
        right = qMax(right, r.right() + 1);
        bottom = qMax(bottom, r.bottom() + 1);
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Draws a region of the scene into a new pixmap. It changes the scene while doing so, clearing the
// selection and hiding the given items, and puts both back at the end whether or not a pixmap was
// made. Listeners to the scene's selection therefore see it change and return. A size of zero or
// less gives a null pixmap.
QPixmap TopologyViewArea::renderScene(int width, int height, QGraphicsScene* scene, const QRect& region,
                                      const QList<QGraphicsItem*>& hidden, bool centre)
{
    if (!scene)
        return QPixmap();
    // Selection frames stay out of the picture.
    const QList<QGraphicsItem*> selected = scene->selectedItems();
    scene->clearSelection();
    for (QGraphicsItem* item : hidden)
        item->hide();

    QPixmap pixmap;
    if (width > 0 && height > 0)
        pixmap = QPixmap(width, height);
    if (!pixmap.isNull()) {
        const QRectF source(region.x(), region.y(), region.width(), region.height());
        // A region smaller than the pixmap is drawn at its own size; otherwise an empty target
        // means the whole pixmap. For equal sizes, say 800 by 600, the point (800, 600) lies just
        // outside the pixmap, so the second case applies and the scale is still 1.
        const QRectF target = pixmap.rect().contains(QPoint(region.width(), region.height()))
                                  ? QRectF(0, 0, region.width(), region.height())
                                  : QRectF();
        // The background belongs to the view and not to the scene, so render() below does not draw
        // it. It has to be laid down first: transparent, in the view's colour, or as the image
        // stretched to the full size.
        const QPixmap background = view()->backgroundImage();
        if (m_snapshotTransparentBackground) {
            pixmap.fill(Qt::transparent);
        } else if (background.isNull()) {
            // The view draws white under a topology without colour.
            const QBrush brush = view()->backgroundBrush();
            pixmap.fill(brush.style() == Qt::NoBrush ? QColor(Qt::white) : brush.color());
        } else {
            // This replaces the pixmap, so it must happen before the painter is opened on it.
            pixmap = background.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        QPainter painter(&pixmap);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        if (centre && region.width() > 0 && region.height() > 0) {
            // render() keeps the proportions but starts at the top left, so the spare room is
            // split by hand. A 2000 by 1000 scene in a 225 by 140 thumbnail has the scale 0.1125
            // and a height of 112.5, and is moved down by 13.75.
            const double s = qMin(double(width) / region.width(), double(height) / region.height());
            painter.translate((width - region.width() * s) / 2, (height - s * region.height()) / 2);
        }
        scene->render(&painter, target, source, Qt::KeepAspectRatio);
        painter.end();
    }

    for (QGraphicsItem* item : hidden)
        item->show();
    for (QGraphicsItem* item : selected)
        item->setSelected(true);
    return pixmap;
}

// The whole scene, reduced to 225 by 140 and returned as PNG data. Like each use of renderScene it
// touches the selection for a moment, which is why it is not const.
QByteArray TopologyViewArea::thumbnail()
{
    const QPixmap picture = renderScene(225, 140, scene(), sceneRegion(), {}, true);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "png", 50);
    return bytes;
}

// Prints a region of the scene after the user has chosen a printer. As in renderScene, the given
// items are hidden during the drawing and shown again. The view's background is not printed.
void TopologyViewArea::printScene(QGraphicsScene* scene, const QRect& region, const QList<QGraphicsItem*>& hidden)
{
    if (!scene)
        return;
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setResolution(300);
    // The page is laid out across when the region is wider than high; a square region is printed
    // upright. This is set before the dialog opens, so the user can still change it there.
    printer.setPageOrientation(region.height() < region.width() ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPointer<QGraphicsScene> guarded(scene);
    {
        QPrintDialog dialog(&printer, this);
        if (m_topology) {
            auto* handler = new CpnDialogHandler(m_topology, &dialog, this);
            handler->setMessage(abortedMessage(m_topology->entry() ? m_topology->entry()->name() : QString()));
        }
        // The scene is guarded because it may be destroyed while the dialog is open.
        if (dialog.exec() != QDialog::Accepted || !guarded)
            return;
    }
    const QPainterPath selection = scene->selectionArea();
    scene->clearSelection();
    for (QGraphicsItem* item : hidden)
        item->hide();
    QPainter painter(&printer);
    scene->render(&painter, QRectF(), QRectF(region.x(), region.y(), region.width(), region.height()),
                  Qt::KeepAspectRatio);
    painter.end();
    for (QGraphicsItem* item : hidden)
        item->show();
    scene->setSelectionArea(selection, Qt::ReplaceSelection, Qt::IntersectsItemShape, QTransform());
}

// Takes a picture of a region and saves it without asking anything: format, folder, size and
// quality come from the stored settings, with defaults where one is absent or unusable. Returns
// the file's path, or an empty string if nothing was saved; both outcomes go to the log.
QString TopologyViewArea::_displaySnapshotDialog(QGraphicsScene* scene, const QRect& region,
                                                 const QList<QGraphicsItem*>& hidden)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));

    QSettings settings;
    settings.setIniCodec("UTF-8");
    settings.beginGroup(QStringLiteral("SnapshotSettings"));
    const QStringList keys = settings.childKeys();
    QString format = QStringLiteral("PNG");
    if (keys.contains(QStringLiteral("fileFormat"))) {
        // Upper case is what isSupportedSnapshotFormat expects. A format that this installation
        // cannot write falls back to PNG.
        format = settings.value(QStringLiteral("fileFormat"), QStringLiteral("png")).toString().toUpper();
        if (!isSupportedSnapshotFormat(format))
            format = QStringLiteral("PNG");
    }
    const QString folderSetting = settings.value(QStringLiteral("snapshotFolder")).toString();
    QDir folder;
    // A stored folder is used only if it exists now. Otherwise the default folder under the user's
    // home is taken, and created if need be.
    if (keys.contains(QStringLiteral("snapshotFolder")) && folderSetting != QLatin1String(".")
        && QFileInfo(folderSetting).isDir()) {
        folder = QDir(folderSetting);
    } else {
        folder = QDir(QDir::homePath() + QDir::separator() + QStringLiteral("Caprona") + QDir::separator()
                      + QStringLiteral("Images"));
        folder.mkpath(QStringLiteral("."));
    }
    int width = region.width();
    int height = region.height();
    // The picture has the region's size unless the settings hold a custom width and height and
    // switch the original size off. A zero in either value keeps the region's size for both.
    if (keys.contains(QStringLiteral("snapshotOriginalSize"))
        && !settings.value(QStringLiteral("snapshotOriginalSize")).toBool()
        && keys.contains(QStringLiteral("snapshotWidth")) && keys.contains(QStringLiteral("snapshotHeight"))) {
        const int customWidth = settings.value(QStringLiteral("snapshotWidth"), -1).toInt();
        const int customHeight = settings.value(QStringLiteral("snapshotHeight"), -1).toInt();
        if (customWidth != 0 && customHeight != 0) {
            width = customWidth;
            height = customHeight;
        }
    }
    // Values outside the range are pulled to its nearest end, so a stored 0 becomes 1 and 250
    // becomes 100. A text that is not a number reads as 0 and therefore also becomes 1.
    const int quality = qBound(1, settings.value(QStringLiteral("snapshotQuality"), 89).toInt(), 100);
    settings.endGroup();

    const QPixmap picture = renderScene(width, height, scene, region, hidden, false);

    // Two pictures taken within the same second keep both files.
    const QString prefix = QDir::toNativeSeparators(folder.absolutePath() + QDir::separator()) + stamp;
    QString path = prefix + QLatin1Char('.') + format;
    // Counts up until a name is free: after stamp.PNG come stamp-2.PNG and stamp-3.PNG.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = prefix + QStringLiteral("-%1.").arg(n) + format;

    // A null picture, as from a region without width or height, is reported as not saved. The
    // format is passed explicitly and does not have to be guessed from the extension.
    const bool saved = !picture.isNull() && picture.toImage().save(path, format.toLatin1().constData(), quality);
    if (saved) {
        qDebug().noquote() << tr("Snapshot saved to %1").arg(path);
        return path;
    }
    qDebug().noquote() << tr("Could not save the snapshot");
    return QString();
}

void TopologyViewArea::printTopology()
{
    printScene(scene(), sceneRegion(), {});
}

// The region and the items to hide come from one call, so both describe the same selection, taken
// before printScene clears it.
void TopologyViewArea::printSelection()
{
    QList<QGraphicsItem*> hidden;
    const QRect region = selectionRegion(&hidden);
    printScene(scene(), region, hidden);
}

void TopologyViewArea::printView()
{
    printScene(scene(), visibleSceneRegion(), {});
}

void TopologyViewArea::snapshotTopology()
{
    _displaySnapshotDialog(scene(), sceneRegion(), {});
}

void TopologyViewArea::snapshotSelection()
{
    QList<QGraphicsItem*> hidden;
    const QRect region = selectionRegion(&hidden);
    _displaySnapshotDialog(scene(), region, hidden);
}

void TopologyViewArea::snapshotView()
{
    _displaySnapshotDialog(scene(), visibleSceneRegion(), {});
}

void TopologyViewArea::displayCaptureJob()
{
    VsrClient::GenericEntity* const entity = onlySelectedItem(this, true);
    if (!entity)
        return;
    // Modeless; it goes when it is closed, or with the entity.
    auto* dialog = new CaptureJobDialog(entity, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The handler is a child of the dialog here, not of the area, so it goes together with the
    // modeless dialog and does not pile up as capture dialogs are opened and closed.
    auto* handler = new CpnDialogHandler(entity, dialog, dialog);
    handler->setMessage(deletedMessage(entity->name()));
    dialog->show();
}

} // namespace Cpn
