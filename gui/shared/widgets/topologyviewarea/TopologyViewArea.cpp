#include "TopologyViewArea.h"
#include "ui_TopologyViewArea.h"

#include "TopologyContentModel.h"
#include "TopologyScene.h"
#include "TopologyView.h"
#include "ZoomPreviewView.h"

#include <libvsrclient/Topology.h>

#include <QPixmap>

namespace Cpn
{

TopologyViewArea::TopologyViewArea(VsrClient::Topology* topology, QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::TopologyViewArea)
    , m_topology(topology)
{
    m_ui->setupUi(this);
    m_contentModel = new TopologyContentModel(this, this);
    m_previewView = new ZoomPreviewView(this);
    m_previewView->setLinkedView(m_ui->graphicsView);
}

TopologyViewArea::~TopologyViewArea()
{
    delete m_ui;
}

VsrClient::Topology* TopologyViewArea::topology() const { return m_topology; }
VsrClient::TopologyEntry* TopologyViewArea::topologyEntry() const { return m_topology ? m_topology->entry() : nullptr; }
TopologyView* TopologyViewArea::view() const { return m_ui->graphicsView; }
TopologyScene* TopologyViewArea::scene() const { return m_ui->graphicsView->topologyScene(); }
TopologyContentModel* TopologyViewArea::contentModel() const { return m_contentModel; }
ZoomPreviewView* TopologyViewArea::zoomPreviewView() const { return m_previewView; }
QHash<qlonglong, VsrClient::GenericEntity*> TopologyViewArea::entities(bool withWires) const { return m_topology ? m_topology->entities(withWires) : QHash<qlonglong, VsrClient::GenericEntity*>(); }
QHash<qlonglong, EntityGraphics*> TopologyViewArea::entityItems() const { return m_entityItems; }
QHash<qlonglong, WireGraphics*> TopologyViewArea::wireItems() const { return m_wireItems; }
bool TopologyViewArea::isEntitySelected(qlonglong id) const { Q_UNUSED(id); return false; }
void TopologyViewArea::setZoomValue(int percent) { view()->setZoomValue(percent); }
void TopologyViewArea::setInsertMode(int mode) { view()->setInsertMode(mode); }
int TopologyViewArea::insertMode() const { return view()->insertMode(); }
void TopologyViewArea::setWireDefaultColor(const QColor& color) { view()->setWireDefaultColor(color); }
void TopologyViewArea::setGridShown(bool shown) { m_gridShown = shown; view()->setGridVisible(shown); }
bool TopologyViewArea::isGridShown() const { return m_gridShown; }
void TopologyViewArea::setLabelsDisplayed(bool displayed) { m_labelsDisplayed = displayed; Q_EMIT labelsDisplayedChanged(displayed); }
void TopologyViewArea::initLabelsDisplayed(bool displayed) { m_labelsDisplayed = displayed; }
bool TopologyViewArea::labelsDisplayed() const { return m_labelsDisplayed; }
void TopologyViewArea::setStatusIconVisible(bool visible) { if (visible == m_statusIconVisible) return; m_statusIconVisible = visible; Q_EMIT statusIconVisibilityChanged(visible); }
bool TopologyViewArea::isStatusIconVisible() const { return m_statusIconVisible; }
void TopologyViewArea::setSnapshotTransparentBackground(bool transparent) { m_snapshotTransparentBackground = transparent; }
QList<qlonglong> TopologyViewArea::pendingEntryIds() const { return m_pendingEntryIds; }
void TopologyViewArea::setSelectedEntity(qlonglong id) { Q_UNUSED(id); }
void TopologyViewArea::selectEntities(const QList<qlonglong>& ids) { Q_UNUSED(ids); }
void TopologyViewArea::centerOnEntity(qlonglong id) { Q_UNUSED(id); }
void TopologyViewArea::selectAll() {}
void TopologyViewArea::showSelectedProperties() {}
void TopologyViewArea::showItemProperties(qlonglong id) { Q_UNUSED(id); }
void TopologyViewArea::collectSelection(QList<VsrClient::GenericEntity*>* entities, QList<VsrClient::WireEntity*>* wires, bool withWires) const { Q_UNUSED(entities); Q_UNUSED(wires); Q_UNUSED(withWires); }
QList<VsrClient::GenericEntity*> TopologyViewArea::selectedEntities(bool withWires) const { Q_UNUSED(withWires); return {}; }
QList<EntityGraphics*> TopologyViewArea::entityItemsAt(const QPointF& scenePoint) const { Q_UNUSED(scenePoint); return {}; }
QList<EntityActionDispatcher*> TopologyViewArea::selectionContextMenuActions(bool flag) { Q_UNUSED(flag); return {}; }
void TopologyViewArea::removeEntities(const QList<qlonglong>& ids) { Q_UNUSED(ids); }
void TopologyViewArea::clearUsbIndicator(qlonglong id) { Q_UNUSED(id); }
void TopologyViewArea::closeArea() { deleteLater(); }
void TopologyViewArea::defineSelected(const QString& node) { Q_UNUSED(node); }
void TopologyViewArea::startSelected() {}
void TopologyViewArea::shutdownSelected() {}
void TopologyViewArea::stopSelected() {}
void TopologyViewArea::undefineSelected() {}
void TopologyViewArea::pauseSelected() {}
void TopologyViewArea::saveSelected() {}
void TopologyViewArea::commitImmutableChangesSelected() {}
void TopologyViewArea::deleteSelectedItems() {}
void TopologyViewArea::setSelectedLabelMode(int mode) { Q_UNUSED(mode); }
void TopologyViewArea::openSelectedRemoteDisplays() {}
void TopologyViewArea::openRemoteDisplays(const QList<VsrClient::GenericEntity*>& entities) { Q_UNUSED(entities); }
void TopologyViewArea::displayCaptureJob() {}
void TopologyViewArea::showUsbRedirection() {}
void TopologyViewArea::showSnapshotManager() {}
void TopologyViewArea::showMemoryDumps() {}
void TopologyViewArea::showLoadBalancer() {}
void TopologyViewArea::createSnapshot() {}
void TopologyViewArea::defineSelectedByBehavior(int behavior) { Q_UNUSED(behavior); }
int TopologyViewArea::selectedEntityFlags() const { return 0; }
AvailableActions TopologyViewArea::availableActions() const { return AvailableActions(); }
QMap<QString, QPair<bool, bool>> TopologyViewArea::defineNodes(const QList<VsrClient::GenericEntity*>& entities) const { Q_UNUSED(entities); return {}; }
void TopologyViewArea::printTopology() {}
void TopologyViewArea::printSelection() {}
void TopologyViewArea::printView() {}
void TopologyViewArea::snapshotTopology() {}
void TopologyViewArea::snapshotSelection() {}
void TopologyViewArea::snapshotView() {}
void TopologyViewArea::printScene(QGraphicsScene* scene, const QRect& region, const QList<QGraphicsItem*>& hidden) { Q_UNUSED(scene); Q_UNUSED(region); Q_UNUSED(hidden); }
QString TopologyViewArea::_displaySnapshotDialog(QGraphicsScene* scene, const QRect& region, const QList<QGraphicsItem*>& hidden) { Q_UNUSED(scene); Q_UNUSED(region); Q_UNUSED(hidden); return QString(); }
QPixmap TopologyViewArea::renderScene(int width, int height, QGraphicsScene* scene, const QRect& region, const QList<QGraphicsItem*>& hidden, bool centre) { Q_UNUSED(width); Q_UNUSED(height); Q_UNUSED(scene); Q_UNUSED(region); Q_UNUSED(hidden); Q_UNUSED(centre); return QPixmap(); }
QByteArray TopologyViewArea::thumbnail() { return QByteArray(); }
QRect TopologyViewArea::sceneRegion() const { return QRect(); }
QRect TopologyViewArea::visibleSceneRegion() const { return QRect(); }
QRect TopologyViewArea::selectionRegion(QList<QGraphicsItem*>* hidden) const { Q_UNUSED(hidden); return QRect(); }
void TopologyViewArea::_topologyChangedSlot() {}
void TopologyViewArea::_topologyLayoutChangedSlot() {}
void TopologyViewArea::_topologyLayoutOptionsChangedSlot() {}
void TopologyViewArea::_entityCreatedSlot(VsrClient::Entity* entity) { Q_UNUSED(entity); }
void TopologyViewArea::_entityEntryChangedSlot(VsrClient::Entity* entity) { Q_UNUSED(entity); }
void TopologyViewArea::_entityStatusChangedSlot(VsrClient::Entity* entity) { Q_UNUSED(entity); }
void TopologyViewArea::_entityRefreshedSlot(VsrClient::Entity* entity) { Q_UNUSED(entity); }
void TopologyViewArea::_entityPluggedSlot(qlonglong entityId, qlonglong wireId) { Q_UNUSED(entityId); Q_UNUSED(wireId); }
void TopologyViewArea::_entityUnpluggedSlot(qlonglong entityId, qlonglong wireId, int wirePort) { Q_UNUSED(entityId); Q_UNUSED(wireId); Q_UNUSED(wirePort); }
void TopologyViewArea::_entityRemovedSlot(qlonglong entityId) { Q_UNUSED(entityId); }
void TopologyViewArea::_wireRemovedSlot(qlonglong wireId) { Q_UNUSED(wireId); }
void TopologyViewArea::_entityGraphicLayoutChangedSlot(Vsr::EntityLayoutPtr layout) { Q_UNUSED(layout); }
void TopologyViewArea::_wireGraphicLayoutChangedSlot(Vsr::WireLayoutPtr layout) { Q_UNUSED(layout); }
void TopologyViewArea::_requestEntitySlot(qlonglong entryID, QPoint scenePosition) { Q_UNUSED(entryID); Q_UNUSED(scenePosition); }
void TopologyViewArea::_requestWireEntitySlot(QPointF from, QPointF to) { Q_UNUSED(from); Q_UNUSED(to); }
void TopologyViewArea::_entityCreationFailedSlot(qlonglong entryID) { Q_UNUSED(entryID); }
void TopologyViewArea::_wireCreationFailedSlot(qlonglong fromEntityId, int fromPort, qlonglong toEntityId, int toPort) { Q_UNUSED(fromEntityId); Q_UNUSED(fromPort); Q_UNUSED(toEntityId); Q_UNUSED(toPort); }
void TopologyViewArea::_computeAndDefineInfosSlot(Vsr::LongDefineInfoMap longDefineInfoMap) { Q_UNUSED(longDefineInfoMap); }
void TopologyViewArea::_contentLoadedSlot() {}
void TopologyViewArea::wireCreatedSlot(VsrClient::WireEntity* wire) { Q_UNUSED(wire); }
void TopologyViewArea::_wirePluggingRequestedSlot(qlonglong entityId) { Q_UNUSED(entityId); }
void TopologyViewArea::_wirePlugToEntityRequestedSlot(qlonglong wireId, int wirePort, qlonglong entityId) { Q_UNUSED(wireId); Q_UNUSED(wirePort); Q_UNUSED(entityId); }
void TopologyViewArea::_wireUnplugRequestedSlot(qlonglong wireId, int wirePort) { Q_UNUSED(wireId); Q_UNUSED(wirePort); }
void TopologyViewArea::_addWireToCatalogRequestedSlot(qlonglong wireId) { Q_UNUSED(wireId); }
void TopologyViewArea::_usbDevicesResetSlot(qlonglong id, bool deviceConnected) { Q_UNUSED(id); Q_UNUSED(deviceConnected); }
void TopologyViewArea::_applyLayout(const Vsr::TopologyLayout& layout, bool centre) { Q_UNUSED(layout); Q_UNUSED(centre); }
void TopologyViewArea::_addEntityItem(VsrClient::Entity* entity) { Q_UNUSED(entity); }
WireGraphics* TopologyViewArea::_addWireItem(VsrClient::WireEntity* wire) { Q_UNUSED(wire); return nullptr; }
void TopologyViewArea::_restorePlugs(qlonglong wireId) { Q_UNUSED(wireId); }
void TopologyViewArea::_moveWireEndOffEntity(const Vsr::TopologyLink& link, int noticedSide) { Q_UNUSED(link); Q_UNUSED(noticedSide); }
void TopologyViewArea::_plugCompleted(const Vsr::TopologyLink& link) { Q_UNUSED(link); }
VsrClient::Entity* TopologyViewArea::_entityAt(const QPointF& scenePoint) const { Q_UNUSED(scenePoint); return nullptr; }

} // namespace Cpn
