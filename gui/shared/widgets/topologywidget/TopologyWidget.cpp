#include "TopologyWidget.h"

#include "LoadedTopologyModel.h"
#include "TopologyTabBarContent.h"
#include "TopologyContainer.h"
#include "TopologyViewArea.h"

#include <QAction>
#include <QToolButton>

#include <libvsrclient/entity/GenericEntity.h>

// The workspace is being built; these bodies keep its callers compiling.

namespace Cpn
{

TopologyWidget::TopologyWidget(QWidget* parent)
    : QStackedWidget(parent)
    , ui(nullptr)
{
}

TopologyWidget::~TopologyWidget() = default;

void TopologyWidget::initialize(TopologyTabBarContent* tabBarContent)
{
    Q_UNUSED(tabBarContent)
}

void TopologyWidget::openTopologyDialog()
{
}

void TopologyWidget::createTopology()
{
}

void TopologyWidget::setCurrentTopology(const QString& uuid)
{
    Q_UNUSED(uuid)
}

TopologyViewArea* TopologyWidget::currentTopologyArea(const QString& uuid) const
{
    Q_UNUSED(uuid)
    return nullptr;
}

TopologyContentModel* TopologyWidget::currentTopologyContentModel() const
{
    return nullptr;
}

QList<VsrClient::GenericEntity*> TopologyWidget::selectedEntities(bool withWires) const
{
    Q_UNUSED(withWires)
    return {};
}

void TopologyWidget::setSelection(const QList<qlonglong>& ids)
{
    Q_UNUSED(ids)
}

void TopologyWidget::refreshStatuses()
{
}

void TopologyWidget::setWireDefaultColor(const QColor& color)
{
    Q_UNUSED(color)
}

QColor TopologyWidget::wireDefaultColor() const
{
    return {};
}

void TopologyWidget::setGridMode(bool enabled)
{
    Q_UNUSED(enabled)
}

bool TopologyWidget::gridMode() const
{
    return false;
}

bool TopologyWidget::saveTopology(VsrClient::Topology* topology, SaveCallback callback)
{
    Q_UNUSED(topology)
    Q_UNUSED(callback)
    return false;
}

bool TopologyWidget::saveAndCloseTopology(TopologyViewArea* area)
{
    Q_UNUSED(area)
    return false;
}

bool TopologyWidget::saveTopologyAs(TopologyViewArea* area)
{
    Q_UNUSED(area)
    return false;
}

VsrClient::TopologyEntry* TopologyWidget::askTopologySaveEntry(VsrClient::Topology* topology)
{
    Q_UNUSED(topology)
    return nullptr;
}

bool TopologyWidget::confirmCloseTopology(TopologyViewArea* area, bool forceClose)
{
    Q_UNUSED(area)
    Q_UNUSED(forceClose)
    return false;
}

void TopologyWidget::showTopologyPropertiesOf(const QString& uuid)
{
    Q_UNUSED(uuid)
}

bool TopologyWidget::updateDefineMenu()
{
    return false;
}

void TopologyWidget::clearDefineMenu()
{
}

LoadedTopologyModel* TopologyWidget::loadedTopologyModel() const
{
    return _loadedTopologyModel;
}

QToolButton* TopologyWidget::defineButton() const
{
    return nullptr;
}

QAction* TopologyWidget::selectAndMoveAction() const
{
    return nullptr;
}

QAction* TopologyWidget::drawWireAction() const
{
    return nullptr;
}

QAction* TopologyWidget::drawWire1AngleAction() const
{
    return nullptr;
}

QAction* TopologyWidget::drawWire2AnglesAction() const
{
    return nullptr;
}

QAction* TopologyWidget::gridModeAction() const
{
    return nullptr;
}

QAction* TopologyWidget::topologyPropertiesAction() const
{
    return nullptr;
}

QAction* TopologyWidget::resizeSceneAction() const
{
    return nullptr;
}

QAction* TopologyWidget::toggleEntityLabelAction() const
{
    return nullptr;
}

QAction* TopologyWidget::toggleStatusIconsAction() const
{
    return nullptr;
}

QAction* TopologyWidget::currentWireColorAction() const
{
    return nullptr;
}

QAction* TopologyWidget::loadBalancerAction() const
{
    return nullptr;
}

QAction* TopologyWidget::selectPreviousTopologyAction() const
{
    return nullptr;
}

QAction* TopologyWidget::selectNextTopologyAction() const
{
    return nullptr;
}

QAction* TopologyWidget::startEntityAction() const
{
    return nullptr;
}

QAction* TopologyWidget::shutdownEntityAction() const
{
    return nullptr;
}

QAction* TopologyWidget::stopEntityAction() const
{
    return nullptr;
}

QAction* TopologyWidget::undefineEntityAction() const
{
    return nullptr;
}

QAction* TopologyWidget::usbRedirectionAction() const
{
    return nullptr;
}

QAction* TopologyWidget::displayMemoryDumpAction() const
{
    return nullptr;
}

QAction* TopologyWidget::snapshotManagerAction() const
{
    return nullptr;
}

QAction* TopologyWidget::propertiesAction() const
{
    return nullptr;
}

QAction* TopologyWidget::toggleEntityImmutabilityAction() const
{
    return nullptr;
}

QAction* TopologyWidget::commitImmutableChangesAction() const
{
    return nullptr;
}

void TopologyWidget::contextMenuRequestedSlot(QPointF screenPos)
{
    Q_UNUSED(screenPos)
}

bool TopologyWidget::closeTopologySlot(QString topologyUUID, bool forceClose)
{
    Q_UNUSED(topologyUUID)
    Q_UNUSED(forceClose)
    return false;
}

bool TopologyWidget::closeTopologySlot(QString topologyUUID)
{
    Q_UNUSED(topologyUUID)
    return false;
}

bool TopologyWidget::closeTopologySlot()
{
    return false;
}

bool TopologyWidget::closeAllTopologiesSlot(QString excludedTopologyUUID)
{
    Q_UNUSED(excludedTopologyUUID)
    return false;
}

bool TopologyWidget::closeAllTopologiesSlot()
{
    return false;
}

void TopologyWidget::on_action_Create_topology_triggered()
{
}

void TopologyWidget::on_action_Open_topology_triggered()
{
}

void TopologyWidget::on_action_Close_topology_triggered()
{
}

void TopologyWidget::on_action_Close_all_topologies_triggered()
{
}

void TopologyWidget::on_action_Save_topology_triggered()
{
}

void TopologyWidget::on_action_Save_topology_as_triggered()
{
}

void TopologyWidget::on_action_Topology_properties_triggered()
{
}

void TopologyWidget::on_action_Grid_mode_toggled(bool checked)
{
    Q_UNUSED(checked)
}

void TopologyWidget::on_action_Delete_selected_items_triggered()
{
}

void TopologyWidget::on_action_Properties_triggered()
{
}

void TopologyWidget::on_action_Pause_entity_triggered()
{
}

void TopologyWidget::on_action_Save_entity_triggered()
{
}

void TopologyWidget::on_action_Start_entity_triggered()
{
}

void TopologyWidget::on_action_Stop_entity_triggered()
{
}

void TopologyWidget::on_action_Undefine_entity_triggered()
{
}

void TopologyWidget::on_action_Remote_display_triggered()
{
}

void TopologyWidget::on_action_Usb_redirection_triggered()
{
}

void TopologyWidget::on_action_Resize_Scene_triggered()
{
}

void TopologyWidget::on_action_Print_Topology_triggered()
{
}

void TopologyWidget::on_action_Print_Selection_triggered()
{
}

void TopologyWidget::on_action_Print_View_triggered()
{
}

void TopologyWidget::on_action_Snapshot_Topology_triggered()
{
}

void TopologyWidget::on_action_Snapshot_View_triggered()
{
}

void TopologyWidget::on_action_Snapshot_Selection_triggered()
{
}

void TopologyWidget::on_action_Toggle_Snapshot_Transparent_Background_triggered(bool checked)
{
    Q_UNUSED(checked)
}

void TopologyWidget::on_action_Toggle_Entity_Label_triggered(bool checked)
{
    Q_UNUSED(checked)
}

void TopologyWidget::on_action_Display_Capture_Job_triggered()
{
}

void TopologyWidget::on_action_Select_all_triggered()
{
}

void TopologyWidget::on_action_Load_Balancer_triggered()
{
}

void TopologyWidget::on_action_Force_to_Default_triggered()
{
}

void TopologyWidget::on_action_Force_to_Hide_triggered()
{
}

void TopologyWidget::on_action_Force_to_Show_triggered()
{
}

void TopologyWidget::on_action_Apply_custom_color_triggered()
{
}

void TopologyWidget::on_action_Custom_Graphic_triggered()
{
}

void TopologyWidget::on_action_Shutdown_entity_triggered()
{
}

void TopologyWidget::on_action_Toggle_Entity_Immutability_triggered()
{
}

void TopologyWidget::on_actionCommit_immutable_changes_triggered()
{
}

void TopologyWidget::on_actionRename_entity_triggered()
{
}

void TopologyWidget::_insertModeSelectedSlot(QAction* sourceAction)
{
    Q_UNUSED(sourceAction)
}

void TopologyWidget::_currentTopologyChangedSlot(int index)
{
    Q_UNUSED(index)
}

void TopologyWidget::_setCurrentTopologySlot(QVariant uuidData)
{
    Q_UNUSED(uuidData)
}

void TopologyWidget::_setSelectedEntitiesSlot(qlonglong entityId)
{
    Q_UNUSED(entityId)
}

void TopologyWidget::_zoomValueChangedSlot(int value)
{
    Q_UNUSED(value)
}

void TopologyWidget::_connectedSlot(Cpn::CapronaSession* session)
{
    Q_UNUSED(session)
}

void TopologyWidget::_disconnectedSlot()
{
}

void TopologyWidget::_topologyAreaLoadedSlot(qlonglong topologyID)
{
    Q_UNUSED(topologyID)
}

void TopologyWidget::_topologyUnloadedSlot(QString uuid, bool isDeleted)
{
    Q_UNUSED(uuid)
    Q_UNUSED(isDeleted)
}

void TopologyWidget::_entityCreatedSlot(VsrClient::GenericEntity* entity)
{
    Q_UNUSED(entity)
}

void TopologyWidget::_entityChangedSlot(VsrClient::GenericEntity* entity)
{
    Q_UNUSED(entity)
}

void TopologyWidget::_backgroundDownloadFailedSlot(QString reason)
{
    Q_UNUSED(reason)
}

void TopologyWidget::_backgroundUploadFailedSlot(QString reason)
{
    Q_UNUSED(reason)
}

void TopologyWidget::_backgroundRemoveFailedSlot(QString reason)
{
    Q_UNUSED(reason)
}

void TopologyWidget::_topologySavedSlot(QString topologyUUID, bool result, QString exceptionMessage)
{
    Q_UNUSED(topologyUUID)
    Q_UNUSED(result)
    Q_UNUSED(exceptionMessage)
}

void TopologyWidget::_topologySavedAsSlot(QString topologyUUID, QString newUUID, bool result, QString exceptionMessage)
{
    Q_UNUSED(topologyUUID)
    Q_UNUSED(newUUID)
    Q_UNUSED(result)
    Q_UNUSED(exceptionMessage)
}

void TopologyWidget::_topologySavedAsByTopologyManagerSlot(QString oldUUID, QString newUUID)
{
    Q_UNUSED(oldUUID)
    Q_UNUSED(newUUID)
}

void TopologyWidget::_entitySelectionChangedSlot()
{
}

void TopologyWidget::_defineMappingTriggered(QString nodeName)
{
    Q_UNUSED(nodeName)
}

void TopologyWidget::_defineBehaviorMappingTriggered(int idx)
{
    Q_UNUSED(idx)
}

void TopologyWidget::on_action_Create_snapshot_triggered()
{
}

void TopologyWidget::on_actionSnapshot_manager_triggered()
{
}

void TopologyWidget::on_action_Current_wire_color_triggered()
{
}

void TopologyWidget::on_action_Change_wire_color_triggered()
{
}

void TopologyWidget::on_action_Change_label_color_triggered()
{
}

void TopologyWidget::on_action_Toggle_Status_Icons_toggled(bool checked)
{
    Q_UNUSED(checked)
}

void TopologyWidget::on_action_display_memory_dump_triggered()
{
}

void TopologyWidget::_canRedirectUsbChangedSlot(qlonglong id)
{
    Q_UNUSED(id)
}

void TopologyWidget::_disableModeGroup(bool disable)
{
    Q_UNUSED(disable)
}

void TopologyWidget::topologyReady(VsrClient::Topology* topology, const QString& title, const QString& text)
{
    Q_UNUSED(topology)
    Q_UNUSED(title)
    Q_UNUSED(text)
}

void TopologyWidget::addTopologyTab(VsrClient::Topology* topology)
{
    Q_UNUSED(topology)
}

void TopologyWidget::refreshCurrentTopology()
{
}

void TopologyWidget::closeTopologyArea(TopologyViewArea* area, bool notifyServer)
{
    Q_UNUSED(area)
    Q_UNUSED(notifyServer)
}

void TopologyWidget::closeTopology(const QString& uuid, bool notifyServer)
{
    Q_UNUSED(uuid)
    Q_UNUSED(notifyServer)
}

void TopologyWidget::closeAllAreas()
{
}

void TopologyWidget::disconnectArea(TopologyViewArea* area)
{
    Q_UNUSED(area)
}

void TopologyWidget::setTopologyActionsEnabled(bool enabled)
{
    Q_UNUSED(enabled)
}

void TopologyWidget::disableEntityActions()
{
}

QList<TopologyViewArea*> TopologyWidget::openAreas() const
{
    return {};
}

} // namespace Cpn
