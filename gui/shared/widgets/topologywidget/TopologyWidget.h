// The topology workspace, central widget of the main window: a page stack
// whose first page is the start page and whose further pages are the open
// topologies, one container per topology holding its editor area. It opens
// the topologies chosen in the topology catalog or newly created, keeps one
// of them current and passes its signals on, saves and closes them, and
// carries the topology and entity actions that the menus, tool bars and
// context menus show.
#ifndef CPN_TOPOLOGYWIDGET_H
#define CPN_TOPOLOGYWIDGET_H

#include <QColor>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QPointF>
#include <QPointer>
#include <QStackedWidget>
#include <QString>
#include <QVariant>

#include <functional>

class QAction;
class QActionGroup;
class QDialog;
class QMenu;
class QToolButton;

namespace Ui
{
class TopologyWidget;
}

namespace VsrClient
{
class GenericEntity;
class Topology;
class TopologyEntry;
} // namespace VsrClient

namespace Cpn
{

class CapronaSession;
class CpnDialogHandler;
class LoadedTopologyModel;
class TopologyContainer;
class TopologyContentModel;
class TopologyStartWidget;
class TopologyTabBarContent;
class TopologyViewArea;

class TopologyWidget : public QStackedWidget
{
    Q_OBJECT

public:
    using SaveCallback = std::function<void(QString uuid, bool result, QString error)>;

    explicit TopologyWidget(QWidget* parent = nullptr);
    ~TopologyWidget() override;

    // Called once by the main window, after its own set-up.
    void initialize(TopologyTabBarContent* tabBarContent);

    // Runs the topology catalog dialog and opens or shows the chosen
    // topologies.
    void openTopologyDialog();
    // The size dialog, then the creation request; back to the catalog
    // dialog when it is cancelled.
    void createTopology();
    void setCurrentTopology(const QString& uuid);
    // The area of that UUID; with an empty UUID the area of the current
    // page. Null for the start page or an unknown UUID.
    TopologyViewArea* currentTopologyArea(const QString& uuid = QString()) const;
    TopologyContentModel* currentTopologyContentModel() const;
    QList<VsrClient::GenericEntity*> selectedEntities(bool withWires) const;
    // Empty clears the selection; one id selects and centres on it.
    void setSelection(const QList<qlonglong>& ids);
    void refreshStatuses();
    void setWireDefaultColor(const QColor& color);
    QColor wireDefaultColor() const;
    void setGridMode(bool enabled);
    bool gridMode() const;

    // Saving and closing. The close operations answer true when the
    // topologies are closed or being closed, false when the user cancelled.
    bool saveTopology(VsrClient::Topology* topology, SaveCallback callback);
    bool saveAndCloseTopology(TopologyViewArea* area);
    bool saveTopologyAs(TopologyViewArea* area);
    // The edited copy of the topology's entry, or null when cancelled.
    VsrClient::TopologyEntry* askTopologySaveEntry(VsrClient::Topology* topology);
    bool confirmCloseTopology(TopologyViewArea* area, bool forceClose);
    // The properties of an open topology's entry; nothing for an empty or
    // unknown UUID.
    void showTopologyPropertiesOf(const QString& uuid);
    // The entry properties dialog on a copy of entry, closed if source goes.
    void showTopologyProperties(QWidget* parent, VsrClient::TopologyEntry* entry, QObject* source);

    // Whether the selection can be defined; builds the Define button's menu.
    bool updateDefineMenu();
    void clearDefineMenu();

    LoadedTopologyModel* loadedTopologyModel() const;
    QToolButton* defineButton() const;
    QAction* selectAndMoveAction() const;
    QAction* drawWireAction() const;
    QAction* drawWire1AngleAction() const;
    QAction* drawWire2AnglesAction() const;
    QAction* gridModeAction() const;
    QAction* topologyPropertiesAction() const;
    QAction* resizeSceneAction() const;
    QAction* toggleEntityLabelAction() const;
    QAction* toggleStatusIconsAction() const;
    QAction* currentWireColorAction() const;
    QAction* loadBalancerAction() const;
    QAction* selectPreviousTopologyAction() const;
    QAction* selectNextTopologyAction() const;
    QAction* startEntityAction() const;
    QAction* shutdownEntityAction() const;
    QAction* stopEntityAction() const;
    QAction* undefineEntityAction() const;
    QAction* usbRedirectionAction() const;
    QAction* displayMemoryDumpAction() const;
    QAction* snapshotManagerAction() const;
    QAction* propertiesAction() const;
    QAction* toggleEntityImmutabilityAction() const;
    QAction* commitImmutableChangesAction() const;

Q_SIGNALS:
    // -1 when no topology is current.
    void zoomValueChanged(int value);
    void selectionChanged(QList<VsrClient::GenericEntity*> selectedEntities);
    void topologyOpened(VsrClient::Topology* topology);
    void topologyChanged(VsrClient::Topology* topology);
    // The current topology's UUID, a null string for the start page.
    void topologyActivated(QVariant topologyUUID);
    void topologyClosed(QString topologyUUID);
    void topologySaveFailed();
    void remoteDisplayOpened(qlonglong id);

public Q_SLOTS:
    void contextMenuRequestedSlot(QPointF screenPos);
    bool closeTopologySlot(QString topologyUUID, bool forceClose);
    bool closeTopologySlot(QString topologyUUID);
    bool closeTopologySlot();
    bool closeAllTopologiesSlot(QString excludedTopologyUUID);
    bool closeAllTopologiesSlot();
    void on_action_Create_topology_triggered();
    void on_action_Open_topology_triggered();
    void on_action_Close_topology_triggered();
    void on_action_Close_all_topologies_triggered();
    void on_action_Save_topology_triggered();
    void on_action_Save_topology_as_triggered();
    void on_action_Topology_properties_triggered();
    void on_action_Grid_mode_toggled(bool checked);
    void on_action_Delete_selected_items_triggered();
    void on_action_Properties_triggered();
    void on_action_Pause_entity_triggered();
    void on_action_Save_entity_triggered();
    void on_action_Start_entity_triggered();
    void on_action_Stop_entity_triggered();
    void on_action_Undefine_entity_triggered();
    void on_action_Remote_display_triggered();
    void on_action_Usb_redirection_triggered();
    void on_action_Resize_Scene_triggered();
    void on_action_Print_Topology_triggered();
    void on_action_Print_Selection_triggered();
    void on_action_Print_View_triggered();
    void on_action_Snapshot_Topology_triggered();
    void on_action_Snapshot_View_triggered();
    void on_action_Snapshot_Selection_triggered();
    void on_action_Toggle_Snapshot_Transparent_Background_triggered(bool checked);
    void on_action_Toggle_Entity_Label_triggered(bool checked);
    void on_action_Display_Capture_Job_triggered();
    void on_action_Select_all_triggered();
    void on_action_Load_Balancer_triggered();
    void on_action_Force_to_Default_triggered();
    void on_action_Force_to_Hide_triggered();
    void on_action_Force_to_Show_triggered();
    void on_action_Apply_custom_color_triggered();
    void on_action_Custom_Graphic_triggered();
    void on_action_Shutdown_entity_triggered();
    void on_action_Toggle_Entity_Immutability_triggered();
    void on_actionCommit_immutable_changes_triggered();
    void on_actionRename_entity_triggered();
    void _insertModeSelectedSlot(QAction* sourceAction);
    void _currentTopologyChangedSlot(int index);
    void _setCurrentTopologySlot(QVariant uuidData);
    void _setSelectedEntitiesSlot(qlonglong entityId);
    void _zoomValueChangedSlot(int value);
    void _connectedSlot(Cpn::CapronaSession* session);
    void _disconnectedSlot();
    void _topologyAreaLoadedSlot(qlonglong topologyID);
    void _topologyUnloadedSlot(QString uuid, bool isDeleted);
    void _entityCreatedSlot(VsrClient::GenericEntity* entity);
    void _entityChangedSlot(VsrClient::GenericEntity* entity);
    void _backgroundDownloadFailedSlot(QString reason);
    void _backgroundUploadFailedSlot(QString reason);
    void _backgroundRemoveFailedSlot(QString reason);
    void _topologySavedSlot(QString topologyUUID, bool result, QString exceptionMessage);
    void _topologySavedAsSlot(QString topologyUUID, QString newUUID, bool result, QString exceptionMessage);
    void _topologySavedAsByTopologyManagerSlot(QString oldUUID, QString newUUID);
    void _entitySelectionChangedSlot();
    void _defineMappingTriggered(QString nodeName);
    void _defineBehaviorMappingTriggered(int idx);
    void on_action_Create_snapshot_triggered();
    void on_actionSnapshot_manager_triggered();
    void on_action_Current_wire_color_triggered();
    void on_action_Change_wire_color_triggered();
    void on_action_Change_label_color_triggered();
    void on_action_Toggle_Status_Icons_toggled(bool checked);
    void on_action_display_memory_dump_triggered();
    void _canRedirectUsbChangedSlot(qlonglong id);
    void _disableModeGroup(bool disable);

private:
    // Completion of a load or create request.
    void topologyReady(VsrClient::Topology* topology, const QString& title, const QString& text);
    void addTopologyTab(VsrClient::Topology* topology);
    void refreshCurrentTopology();
    void closeTopologyArea(TopologyViewArea* area, bool notifyServer);
    void closeTopology(const QString& uuid, bool notifyServer);
    void closeAllAreas();
    // Breaks every connection from the area, its scene and its view.
    void disconnectArea(TopologyViewArea* area);
    void setTopologyActionsEnabled(bool enabled);
    void disableEntityActions();
    // False for the actions whose window does not exist yet.
    bool isAvailable(QAction* action) const;
    void enableAction(QAction* action, bool enabled);
    // The editing mode of an action of the mode group: 0 select, 1 wire,
    // 2 wire with one angle, 3 wire with two angles.
    int insertModeOf(QAction* action) const;
    // Closes the dialog with "\"<name>\" was deleted..." if the source goes.
    CpnDialogHandler* guardDialog(QObject* source, QDialog* dialog, const QString& name);
    void rekeyArea(const QString& oldUuid, const QString& newUuid);
    // Checks the label-mode actions that the selected entities share.
    void prepareLabelMenu(QMenu* labelMenu, const QList<VsrClient::GenericEntity*>& entities);

    Ui::TopologyWidget* ui;
    QHash<QString, TopologyViewArea*> _areas;
    QHash<TopologyViewArea*, TopologyContainer*> _containers;
    LoadedTopologyModel* _loadedTopologyModel = nullptr;
    bool _gridMode = false;
    QToolButton* _defineButton = nullptr;
    QToolButton* _labelPolicyButton = nullptr;
    QColor _wireDefaultColor;
    QHash<int, QAction*> _labelModeActions;
    QString _currentTopologyUuid;
    QActionGroup* _insertModeGroup = nullptr;
    QPointer<TopologyTabBarContent> _tabBarContent;
    // What the Define action runs besides its buttons and menus.
    QMetaObject::Connection _defineConnection;
    TopologyStartWidget* _startPage = nullptr;
};

} // namespace Cpn

#endif // CPN_TOPOLOGYWIDGET_H
