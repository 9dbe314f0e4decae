/*
 * A stack of pages, the start page at index 0 and a container for each open topology, with the
 * actions that work on them. Opening and creating send a request to the topology manager; the
 * answer arrives in topologyReady(), which adds a page, and setCurrentTopology() connects that
 * page to the workspace and cuts off the others. Areas are found by UUID, containers by area, and
 * these tables, the stack and the current UUID have to change together. The selection in the shown
 * page decides which entity actions are enabled. initialize() has to run before pages are opened.
 */
#include "TopologyWidget.h"
#include "ui_TopologyWidget.h"

#include "LoadedTopologyModel.h"

#include <CapronaSession.h>
#include <CpnDialogHandler.h>
#include <CpnMainWindow.h>
#include <EntityActionDispatcher.h>
#include <EntityGraphics.h>
#include <GraphicSelectorDialog.h>
#include <RemoteManager.h>
#include <ResourceCache.h>
#include <TopologyCatalogModel.h>
#include <TopologyContainer.h>
#include <TopologyDialog.h>
#include <TopologySaveAllDialog.h>
#include <TopologySaveDialog.h>
#include <TopologyScene.h>
#include <TopologySizeDialog.h>
#include <TopologyStartWidget.h>
#include <TopologyTabBarContent.h>
#include <TopologyView.h>
#include <TopologyViewArea.h>

#include <libvsrclient/DomainEntry.h>
#include <libvsrclient/NodeInformation.h>
#include <libvsrclient/PlatformMonitor.h>
#include <libvsrclient/Topology.h>
#include <libvsrclient/TopologyEntry.h>
#include <libvsrclient/TopologyManager.h>
#include <libvsrclient/entity/Entity.h>
#include <libvsrclient/entity/GenericEntity.h>
#include <libvsrclient/entity/WireEntity.h>

#include <QAction>
#include <QActionGroup>
#include <QColorDialog>
#include <QDebug>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QShortcut>
#include <QToolButton>

#include <cmath>
#include <memory>

namespace Cpn
{

namespace
{

const char* const kTopologyGroup = "Topology";
// QSettings takes the slash as a group separator, so the value is stored under "icons" in a
// subgroup of the Topology group. Reading and writing share this constant so that they meet at the
// same key.
const char* const kStatusIconsKey = "DisplayStatus:/icons";

// The caller owns the returned object. Both callers hold it in a unique_ptr, whose end also writes
// pending changes. Keys are relative to the Topology group opened here.
QSettings* openSettings()
{
    auto* settings = new QSettings(QCoreApplication::organizationName(), QCoreApplication::applicationName());
    settings->setIniCodec("UTF-8");
    settings->beginGroup(QString::fromLatin1(kTopologyGroup));
    return settings;
}

// A message box whose texts are shown as written: names come from the
// server or from other users.
int showMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(defaultButton);
    // exec() runs an event loop of its own: server answers and other slots go on arriving before
    // this returns. Callers should have their tables in order before they show a message, and
    // should not trust plain pointers after it.
    return box.exec();
}

// Starts the progress display of the main window, which reportEnded() ends. Without a main window
// nothing is shown and the operation goes on all the same.
void reportStarted(const QString& title, const QString& message)
{
    if (CpnMainWindow* window = CpnMainWindow::mainWindow())
        window->remoteProcessStarted(title, message);
}

void reportEnded()
{
    if (CpnMainWindow* window = CpnMainWindow::mainWindow())
        window->remoteProcessEnded();
}

// Null without a session. The manager is asked for at each use and not kept as a member, since a
// session can end between a request and the next step.
VsrClient::TopologyManager* topologyManager()
{
    CapronaSession* session = CapronaSession::instance();
    return session ? session->topologyManager() : nullptr;
}

QString entryName(VsrClient::Topology* topology)
{
    return topology && topology->entry() ? topology->entry()->name() : QString();
}

} // namespace

TopologyWidget::TopologyWidget(QWidget* parent)
    : QStackedWidget(parent)
    , ui(new Ui::TopologyWidget)
{
    // A queued connection has to copy its arguments by type name, so the list type carried by the
    // selection signal is registered under the name as written.
    qRegisterMetaType<QList<VsrClient::GenericEntity*>>("QList<VsrClient::GenericEntity*>");
    ui->setupUi(this);
    // Anywhere inside the workspace, whatever has the focus.
    auto* properties = new QShortcut(QKeySequence(QStringLiteral("Alt+Return")), this);
    properties->setContext(Qt::WidgetWithChildrenShortcut);
    connect(properties, &QShortcut::activated, ui->action_Properties, &QAction::trigger);
    auto* rename = new QShortcut(QKeySequence(QStringLiteral("F2")), this);
    rename->setContext(Qt::WidgetWithChildrenShortcut);
    connect(rename, &QShortcut::activated, ui->actionRename_entity, &QAction::trigger);
}

TopologyWidget::~TopologyWidget()
{
    // Closing the pages still changes actions that belong to ui, so it has to happen before ui is
    // deleted.
    _disconnectedSlot();
    delete ui;
}

// Actions whose window does not exist yet stay disabled whatever the
// selection allows.
bool TopologyWidget::isAvailable(QAction* action) const
{
    if (action == ui->action_Remote_display || action == ui->action_Usb_redirection)
        return RemoteAccess::RemoteManager::instance() != nullptr;
    return true;
}

void TopologyWidget::enableAction(QAction* action, bool enabled)
{
    // Passing false disables the action whatever isAvailable() says, which is why code that merely
    // disables can call setEnabled(false) directly.
    action->setEnabled(enabled && isAvailable(action));
}

// Runs once after construction. A second call would create the buttons, the model and the start
// page again and double the connections, so that each signal would be handled twice.
void TopologyWidget::initialize(TopologyTabBarContent* tabBarContent)
{
    _tabBarContent = tabBarContent;

    {
        std::unique_ptr<QSettings> settings(openSettings());
        // The setting holds hex digits without the number sign: the default 000000 becomes
        // #000000, black. Text that is no colour gives an invalid QColor, which addTopologyTab()
        // does not pass on to the pages.
        _wireDefaultColor = QColor(QLatin1Char('#') + settings->value(QStringLiteral("WireDefaultColor"),
                                                                       QStringLiteral("000000")).toString());
        _gridMode = settings->value(QStringLiteral("DisplayGrid"), false).toBool();
        ui->action_Toggle_Status_Icons->setChecked(settings->value(QString::fromLatin1(kStatusIconsKey), true).toBool());
    }

    // The button has two parts: a click on it triggers the Define action, and its arrow opens the
    // menu that updateDefineMenu() fills for the present selection.
    _defineButton = new QToolButton(this);
    _defineButton->setDefaultAction(ui->action_Define_entity);
    _defineButton->setPopupMode(QToolButton::MenuButtonPopup);
    _defineButton->setProperty("class", QStringLiteral("btn--secondary"));
    _defineButton->setMinimumHeight(24);
    _defineButton->setMaximumHeight(24);
    // Shown by the tool bar that takes it, not over the pages.
    _defineButton->hide();
    // hide() also marks the button as hidden on request, a state Qt keeps when a widget gets a new
    // parent. Clearing the mark lets the tool bar that takes the button show it.
    _defineButton->setAttribute(Qt::WA_WState_ExplicitShowHide, false);

    // The shortcut of an action works only while the action belongs to some widget. Adding these
    // to the workspace makes their shortcuts work here even when no visible menu or tool bar holds
    // them.
    addActions({ui->action_Define_entity, ui->action_Start_entity, ui->action_Stop_entity, ui->action_Undefine_entity,
                ui->action_Pause_entity, ui->action_Save_entity});

    _labelPolicyButton = new QToolButton(this);
    _labelPolicyButton->setPopupMode(QToolButton::InstantPopup);
    _labelPolicyButton->setText(tr("Display label policy"));
    auto* labelMenu = new QMenu(tr("Display label policy"), this);
    labelMenu->setIcon(iconFromResource(QStringLiteral(":/icons/labels--16.svgh")));
    auto* labelGroup = new QActionGroup(labelMenu);
    labelGroup->setExclusive(true);
    // The keys are the label modes as the entity layouts store them: prepareLabelMenu() looks up a
    // layout's mode here, and the three Force slots send the same numbers 0, 1 and 2. The numbers
    // have to stay in step in these three places.
    _labelModeActions.insert(0, ui->action_Force_to_Default);
    _labelModeActions.insert(1, ui->action_Force_to_Show);
    _labelModeActions.insert(2, ui->action_Force_to_Hide);
    for (QAction* action : {ui->action_Force_to_Default, ui->action_Force_to_Show, ui->action_Force_to_Hide}) {
        labelGroup->addAction(action);
        labelMenu->addAction(action);
    }
    labelMenu->addSeparator();
    labelMenu->addAction(ui->action_Apply_custom_color);
    _labelPolicyButton->setMenu(labelMenu);
    _labelPolicyButton->hide();

    auto* printMenu = new QMenu(ui->action_Print_Topology->text(), this);
    printMenu->addActions({ui->action_Print_Topology, ui->action_Print_Selection, ui->action_Print_View});
    auto* screenshotMenu = new QMenu(ui->action_Snapshot_Topology->text(), this);
    screenshotMenu->addActions({ui->action_Snapshot_Topology, ui->action_Snapshot_Selection, ui->action_Snapshot_View,
                                ui->action_Toggle_Snapshot_Transparent_Background});

    // Starting values for pages still to come: addTopologyTab() reads the checked state of both
    // actions for each new page.
    ui->action_Toggle_Snapshot_Transparent_Background->setChecked(true);
    ui->action_Toggle_Entity_Label->setChecked(true);

    _loadedTopologyModel = new LoadedTopologyModel(this);
    // The model hears of pages through the workspace's own signals: addTopologyTab() emits
    // topologyOpened, closeTopologyArea() emits topologyClosed, and topologyChanged is passed on
    // from the current area.
    connect(this, &TopologyWidget::topologyOpened, _loadedTopologyModel, &LoadedTopologyModel::topologyOpenedSlot);
    connect(this, &TopologyWidget::topologyChanged, _loadedTopologyModel, &LoadedTopologyModel::topologyChangedSlot);
    connect(this, &TopologyWidget::topologyClosed, _loadedTopologyModel, &LoadedTopologyModel::topologyClosedSlot);

    addActions({ui->action_Close_topology, ui->action_Close_all_topologies, ui->action_Select_all});

    // Nothing to act on yet. _connectedSlot() enables creating and opening, addTopologyTab()
    // enables closing, and refreshCurrentTopology() enables the rest once a topology page is
    // shown.
    for (QAction* action : {ui->action_Create_topology, ui->action_Open_topology, ui->action_Close_topology,
                            ui->action_Close_all_topologies, ui->action_Save_topology, ui->action_Save_topology_as,
                            ui->action_Topology_properties, ui->action_Resize_Scene, ui->action_Select_and_move,
                            ui->action_Draw_wire, ui->action_Draw_wire_1_angle, ui->action_Draw_wire_2angles})
        action->setEnabled(false);

    // On a French keyboard the keys 1 and 2 give an ampersand and an e acute without Shift. With
    // the second shortcut the same keys work on both layouts.
    ui->action_Draw_wire_1_angle->setShortcuts({QKeySequence(Qt::Key_1), QKeySequence(Qt::Key_Ampersand)});
    ui->action_Draw_wire_2angles->setShortcuts({QKeySequence(Qt::Key_2), QKeySequence(Qt::Key_Eacute)});

    for (QAction* action : {ui->action_Current_wire_color, ui->action_Print_Selection, ui->action_Print_Topology,
                            ui->action_Print_View, ui->action_Snapshot_Selection, ui->action_Snapshot_Topology,
                            ui->action_Snapshot_View, ui->action_Toggle_Snapshot_Transparent_Background})
        action->setEnabled(false);

    // One insert mode holds at a time. The checked action of this group is the mode that
    // addTopologyTab() gives to a new page.
    _insertModeGroup = new QActionGroup(this);
    _insertModeGroup->setExclusive(true);
    for (QAction* action : {ui->action_Select_and_move, ui->action_Draw_wire, ui->action_Draw_wire_1_angle,
                            ui->action_Draw_wire_2angles})
        _insertModeGroup->addAction(action);

    for (QAction* action : {ui->action_Define_entity, ui->action_Start_entity, ui->action_Pause_entity,
                            ui->action_Save_entity, ui->action_Shutdown_entity, ui->action_Stop_entity,
                            ui->action_Undefine_entity, ui->action_Remote_display, ui->action_Usb_redirection,
                            ui->action_Properties})
        action->setEnabled(false);

    addActions({ui->action_Delete_selected_items, ui->action_Remote_display});
    for (QAction* action : {ui->action_Delete_selected_items, ui->action_Toggle_Entity_Immutability,
                            ui->actionCommit_immutable_changes, ui->actionRename_entity, ui->action_Load_Balancer,
                            ui->action_Create_snapshot, ui->actionSnapshot_manager, ui->action_display_memory_dump,
                            ui->action_Display_Capture_Job, ui->action_Custom_Graphic})
        action->setEnabled(false);

    connect(_insertModeGroup, &QActionGroup::triggered, this, &TopologyWidget::_insertModeSelectedSlot);

    CpnMainWindow* window = CpnMainWindow::mainWindow();
    if (window) {
        connect(window, &CpnMainWindow::sessionConnected, this, &TopologyWidget::_connectedSlot);
        connect(window, &CpnMainWindow::sessionDisconnected, this, &TopologyWidget::_disconnectedSlot);
        // The zoom travels both ways: the value of the current page goes out to the window, and a
        // value chosen in the window comes back through _zoomValueChangedSlot() to the page shown.
        connect(this, &TopologyWidget::zoomValueChanged, window, &CpnMainWindow::zoomValueChangedSlot);
        connect(window, &CpnMainWindow::zoomValueChanged, this, &TopologyWidget::_zoomValueChangedSlot);

        window->addFileMenuActions({printMenu->menuAction(), screenshotMenu->menuAction()});
        window->addFileMenuActions({ui->action_Close_topology, ui->action_Close_all_topologies});
        window->addFileMenuActions({ui->action_Create_topology, ui->action_Open_topology, ui->action_Save_topology,
                                    ui->action_Save_topology_as});
        window->addEditMenuActions({ui->action_Topology_properties});
    }

    // Connected before the start page goes in, so that showing it already runs
    // _currentTopologyChangedSlot(), which reports a zoom of -1 and an empty UUID to the
    // listeners.
    connect(this, &QStackedWidget::currentChanged, this, &TopologyWidget::_currentTopologyChangedSlot);

    const struct
    {
        QAction* action;
        const char* icon;
    } icons[] = {
        {ui->action_Start_entity, ":/icons/play--14.svgh"},
        {ui->action_Create_topology, ":/icons/new-file--14.svgh"},
        {ui->action_Open_topology, ":/icons/open-file--14.svgh"},
        {ui->action_Save_topology, ":/icons/save--14.svgh"},
        {ui->action_Select_and_move, ":/icons/cursor--16.svgh"},
        {ui->action_Draw_wire, ":/icons/add-link--16.svgh"},
        {ui->action_Grid_mode, ":/icons/grid--16.svgh"},
        {ui->action_Draw_wire_1_angle, ":/icons/add-link-angle--16.svgh"},
        {ui->action_Draw_wire_2angles, ":/icons/add-link-ortho--16.svgh"},
        {ui->action_Delete_selected_items, ":/icons/trash--14.svgh"},
        {ui->action_Properties, ":/icons/wrench--14.svgh"},
        {ui->action_Remote_display, ":/icons/remote-viewer--14.svgh"},
        {ui->action_Topology_properties, ":/icons/wrench--16.svgh"},
        {ui->action_Resize_Scene, ":/icons/layout--16.svgh"},
        {ui->action_Print_Topology, ":/icons/print--14.svgh"},
        {ui->action_Print_Selection, ":/icons/print--14.svgh"},
        {ui->action_Print_View, ":/icons/print--14.svgh"},
        {ui->action_Snapshot_Topology, ":/icons/snapshots--16.svgh"},
        {ui->action_Snapshot_View, ":/icons/snapshots--16.svgh"},
        {ui->action_Snapshot_Selection, ":/icons/snapshots--16.svgh"},
        {ui->action_Toggle_Entity_Label, ":/icons/labels--16.svgh"},
        {ui->action_Load_Balancer, ":/icons/load-balancing--16.svgh"},
        {ui->actionSnapshot_manager, ":/icons/snapshots--16.svgh"},
        {ui->action_Current_wire_color, ":/icons/wire-color--16.svgh"},
        {ui->action_Change_wire_color, ":/icons/wire-color--16.svgh"},
        {ui->action_Change_label_color, ":/icons/wire-color--16.svgh"},
        {ui->action_Toggle_Status_Icons, ":/icons/status--16.svgh"},
        {ui->action_Shutdown_entity, ":/icons/shut-down--14.svgh"},
        {ui->action_Toggle_Entity_Immutability, ":/icons/immutable--14.svgh"},
    };
    for (const auto& icon : icons)
        icon.action->setIcon(iconFromResource(QString::fromLatin1(icon.icon)));
    ui->action_Start_entity->setIconText(tr("Start"));
    ui->action_Pause_entity->setIconText(tr("Pause"));
    ui->action_Stop_entity->setIconText(tr("Stop"));
    ui->action_Define_entity->setIconText(tr("Define"));
    ui->action_Save_entity->setIconText(tr("Save"));
    ui->action_Undefine_entity->setIconText(tr("Undefine"));
    ui->action_display_memory_dump->setIconText(tr("Memory Dumps"));
    ui->action_Shutdown_entity->setIconText(tr("Shutdown"));

    ui->action_Select_all->setEnabled(true);
    ui->action_Grid_mode->setChecked(_gridMode);

    if (RemoteAccess::RemoteManager* manager = RemoteAccess::RemoteManager::instance())
        connect(manager, &RemoteAccess::RemoteManager::canRedirectUsbChanged, this,
                &TopologyWidget::_canRedirectUsbChangedSlot);
    addActions({ui->actionSelect_previous_topology, ui->actionSelect_next_topology});

    _startPage = new TopologyStartWidget(this);
    _startPage->setActions({ui->action_Open_topology, ui->action_Create_topology});
    // The start page takes index 0. refreshStatuses() counts on this and begins at index 1.
    insertWidget(0, _startPage);
    setCurrentWidget(_startPage);
}

void TopologyWidget::_connectedSlot(Cpn::CapronaSession* session)
{
    if (session && session->topologyManager()) {
        VsrClient::TopologyManager* manager = session->topologyManager();
        // This slot runs for each connected session. The unique connection keeps an unloaded
        // topology from being handled twice if the same manager comes through here again.
        connect(manager, &VsrClient::TopologyManager::topologyUnloaded, this, &TopologyWidget::_topologyUnloadedSlot,
                Qt::UniqueConnection);
        connect(manager, &VsrClient::TopologyManager::topologySavedAs, this,
                &TopologyWidget::_topologySavedAsByTopologyManagerSlot, Qt::UniqueConnection);
    }
    ui->action_Create_topology->setEnabled(true);
    ui->action_Open_topology->setEnabled(true);
}

void TopologyWidget::openTopologyDialog()
{
    CapronaSession* session = CapronaSession::instance();
    CpnMainWindow* window = CpnMainWindow::mainWindow();
    if (!session || !window)
        return;
    TopologyDialog dialog(session->topologyAdministrator(), window->topologyCatalogModel(), this);
    // The creation runs once the catalog dialog has gone.
    connect(&dialog, &TopologyDialog::createTopologyRequested, &dialog, [this, &dialog] {
        dialog.close();
        QMetaObject::invokeMethod(this, &TopologyWidget::createTopology, Qt::QueuedConnection);
    });
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QList<VsrClient::TopologyEntry*> entries = dialog.selectedTopologyEntries();
    for (VsrClient::TopologyEntry* entry : entries) {
        if (!entry)
            continue;
        const QString uuid = entry->uuid();
        // A topology that already has a page is brought to the front and not loaded again. With
        // several entries chosen, each further one gets a request of its own, and the pages appear
        // in the order of the answers.
        if (_areas.contains(uuid)) {
            setCurrentTopology(uuid);
            continue;
        }
        VsrClient::TopologyManager* manager = topologyManager();
        if (!manager)
            return;
        const QString name = entry->name();
        reportStarted(tr("Loading session %1").arg(name), tr("Please wait while loading session %1.").arg(name));
        const QString title = tr("Loading failure...");
        const QString text = tr("Failed to load topology. Please check that all entities are available for use.");
        // The answer can come long after this function has returned and the dialog has gone. The
        // callback therefore holds its own copies of the texts and a guarded pointer, and does
        // nothing if the workspace has been destroyed meanwhile.
        QPointer<TopologyWidget> self(this);
        manager->loadTopologyByUUID(uuid, [self, title, text](VsrClient::Topology* topology) {
            if (self)
                self->topologyReady(topology, title, text);
        });
    }
}

void TopologyWidget::on_action_Open_topology_triggered()
{
    openTopologyDialog();
}

void TopologyWidget::createTopology()
{
    TopologySizeDialog dialog(true, this);
    // Cancelling the size dialog leads to the catalogue dialog, even when the creation was started
    // from the action and not from there.
    if (dialog.exec() != QDialog::Accepted) {
        openTopologyDialog();
        return;
    }
    VsrClient::TopologyManager* manager = topologyManager();
    if (!manager)
        return;
    reportStarted(tr("Creating new session"), tr("Please wait while creating new session."));
    const QString title = tr("Creation failure...");
    const QString text = tr("Failed to create new topology.");
    QPointer<TopologyWidget> self(this);
    manager->createTopology(dialog.topologyWidth(), dialog.topologyHeight(), dialog.backgroundColor().name(), false,
                            [self, title, text](VsrClient::Topology* topology) {
                                if (self)
                                    self->topologyReady(topology, title, text);
                            });
}

void TopologyWidget::on_action_Create_topology_triggered()
{
    createTopology();
}

// The common end of loading and creating. A null topology means failure, and the title and text
// given are shown for it; otherwise the topology gets a page, or its existing page is shown.
void TopologyWidget::topologyReady(VsrClient::Topology* topology, const QString& title, const QString& text)
{
    // Ends the progress display on each path and before a message box can open, since
    // showMessage() blocks until the user answers.
    reportEnded();
    if (!topology) {
        showMessage(this, QMessageBox::Warning, title, text, QMessageBox::Ok);
        return;
    }
    // Two requests for one topology (chosen again before the first answer
    // came) give one page.
    if (_areas.contains(topology->uuid())) {
        setCurrentTopology(topology->uuid());
        return;
    }
    addTopologyTab(topology);
    // These connections belong to the topology, and closing its page does not remove them. If the
    // same object comes through here again, the unique connection keeps a failure from being
    // reported twice.
    connect(topology, &VsrClient::Topology::backgroundDownloadFailed, this,
            &TopologyWidget::_backgroundDownloadFailedSlot, Qt::UniqueConnection);
    connect(topology, &VsrClient::Topology::backgroundUploadFailed, this, &TopologyWidget::_backgroundUploadFailedSlot,
            Qt::UniqueConnection);
    connect(topology, &VsrClient::Topology::backgroundRemoveFailed, this, &TopologyWidget::_backgroundRemoveFailedSlot,
            Qt::UniqueConnection);
    // Asked for after the failure slots are connected, so that a download that fails at once is
    // reported as well.
    if (topology->layout().hasBackgroundImage)
        topology->downloadBackground();
}

void TopologyWidget::addTopologyTab(VsrClient::Topology* topology)
{
    const QString uuid = topology->uuid();
    auto* area = new TopologyViewArea(topology, this);
    _areas.insert(uuid, area);
    area->setGridShown(_gridMode);

    CpnMainWindow* window = CpnMainWindow::mainWindow();
    auto* container = new TopologyContainer(area, window && window->isMosaicTabEnabled(), _tabBarContent, this);
    addWidget(container);
    // Both tables must know the page before setCurrentTopology() runs: it finds the area by UUID
    // and then the container by area, and without the container the stack would not switch to the
    // page.
    _containers.insert(area, container);

    // Emitted before the page becomes current. The loaded topologies model thus has its row by the
    // time topologyActivated names this UUID, and a list can select it.
    emit topologyOpened(topology);
    setCurrentTopology(uuid);

    // A new page takes over the state of the shared actions. The slots of those actions reach just
    // the pages that exist when the user changes something, so without this a later page would
    // differ from what the menus show.
    area->setInsertMode(insertModeOf(_insertModeGroup ? _insertModeGroup->checkedAction() : nullptr));
    area->initLabelsDisplayed(ui->action_Toggle_Entity_Label->isChecked());
    // The menu shows whether screenshots are transparent: a new page follows it.
    area->setSnapshotTransparentBackground(ui->action_Toggle_Snapshot_Transparent_Background->isChecked());
    area->setStatusIconVisible(ui->action_Toggle_Status_Icons->isChecked());
    if (_wireDefaultColor.isValid())
        area->setWireDefaultColor(_wireDefaultColor);

    ui->action_Close_topology->setEnabled(true);
    ui->action_Close_all_topologies->setEnabled(true);
}

int TopologyWidget::insertModeOf(QAction* action) const
{
    // The number the areas take as insert mode: 0 to select and move, 1 for a straight wire, 2 for
    // a wire with one angle, 3 for two angles. No action, as before initialize(), counts as 0.
    if (action == ui->action_Draw_wire)
        return 1;
    if (action == ui->action_Draw_wire_1_angle)
        return 2;
    if (action == ui->action_Draw_wire_2angles)
        return 3;
    return 0;
}

void TopologyWidget::disconnectArea(TopologyViewArea* area)
{
    // setCurrentTopology() connects from three senders, the area, its scene and its view, so all
    // three are cut off. This removes whatever connections they have to the workspace, including
    // ones made elsewhere. The scene or view may be missing.
    disconnect(area, nullptr, this, nullptr);
    if (area->scene())
        disconnect(area->scene(), nullptr, this, nullptr);
    if (area->view())
        disconnect(area->view(), nullptr, this, nullptr);
}

void TopologyWidget::setCurrentTopology(const QString& uuid)
{
    // The page already connected is left alone. Code that closes or replaces a page clears the
    // current UUID for this reason: otherwise opening the same topology again would stop here and
    // leave its new page unconnected.
    if (uuid == _currentTopologyUuid)
        return;
    // Set before the stack is switched. setCurrentWidget() below runs
    // _currentTopologyChangedSlot() at once, which compares with this value and would call back
    // into this method if it still held the old one.
    _currentTopologyUuid = uuid;
    TopologyViewArea* area = _areas.value(uuid, nullptr);
    if (!area)
        return;

    // Only the current area talks to the workspace.
    for (TopologyViewArea* other : qAsConst(_areas))
        disconnectArea(other);

    // Plain connections are enough here, since the loop above has just removed the earlier ones of
    // this area too. A signal added here has to come from the area, its scene or its view to be
    // covered by disconnectArea().
    connect(area, &TopologyViewArea::contextMenuRequested, this, &TopologyWidget::contextMenuRequestedSlot);
    connect(area, &TopologyViewArea::zoomValueChanged, this, &TopologyWidget::zoomValueChanged);
    connect(area, &TopologyViewArea::entityCreated, this, &TopologyWidget::_entityCreatedSlot);
    connect(area, &TopologyViewArea::entityChanged, this, &TopologyWidget::_entityChangedSlot);
    if (area->scene())
        connect(area->scene(), &QGraphicsScene::selectionChanged, this, &TopologyWidget::_entitySelectionChangedSlot);
    connect(area, &TopologyViewArea::loadingEnded, this, &TopologyWidget::_topologyAreaLoadedSlot);
    connect(area, &TopologyViewArea::topologyChanged, this, &TopologyWidget::topologyChanged);
    // Connected twice on purpose of order: the enabled actions are worked out again first, then
    // the signal is passed on to the outside.
    connect(area, &TopologyViewArea::remoteDisplayOpened, this, &TopologyWidget::_entitySelectionChangedSlot);
    connect(area, &TopologyViewArea::remoteDisplayOpened, this, &TopologyWidget::remoteDisplayOpened);
    if (area->view())
        connect(area->view(), &TopologyView::disableModeGroupRequested, this, &TopologyWidget::_disableModeGroup);

    // Switching comes after connecting. The switch leads to refreshCurrentTopology(), which works
    // on the new page, and selection changes from then on already reach the workspace.
    TopologyContainer* container = _containers.value(area, nullptr);
    if (container)
        setCurrentWidget(container);
    if (_tabBarContent)
        _tabBarContent->setCurrentTopology(uuid, container);
}

void TopologyWidget::_setCurrentTopologySlot(QVariant uuidData)
{
    if (uuidData.isValid())
        setCurrentTopology(uuidData.toString());
}

TopologyViewArea* TopologyWidget::currentTopologyArea(const QString& uuid) const
{
    // With a UUID the table decides. Without one the shown page decides and not
    // _currentTopologyUuid, which some paths clear while a page is still visible. On the start
    // page the cast fails and the result is null, which callers take as nothing to do.
    if (!uuid.isEmpty())
        return _areas.value(uuid, nullptr);
    auto* container = qobject_cast<TopologyContainer*>(currentWidget());
    return container ? container->topologyViewArea() : nullptr;
}

TopologyContentModel* TopologyWidget::currentTopologyContentModel() const
{
    TopologyViewArea* area = currentTopologyArea();
    return area ? area->contentModel() : nullptr;
}

QList<VsrClient::GenericEntity*> TopologyWidget::selectedEntities(bool withWires) const
{
    TopologyViewArea* area = currentTopologyArea();
    return area ? area->selectedEntities(withWires) : QList<VsrClient::GenericEntity*>();
}

void TopologyWidget::setSelection(const QList<qlonglong>& ids)
{
    TopologyViewArea* area = currentTopologyArea();
    if (!area)
        return;
    // A single entity is also centred on. For several entities no centring is asked for, as there
    // is no one point to show.
    if (ids.isEmpty()) {
        area->setSelectedEntity(0);
    } else if (ids.size() == 1) {
        area->setSelectedEntity(ids.first());
        area->centerOnEntity(ids.first());
    } else {
        area->selectEntities(ids);
    }
}

void TopologyWidget::refreshStatuses()
{
    // Goes over the pages of the stack, hidden ones included, and skips index 0, the start page.
    // Each entity is asked to announce itself as refreshed, so whatever displays it can update.
    for (int index = 1; index < count(); ++index) {
        auto* container = qobject_cast<TopologyContainer*>(widget(index));
        if (!container || !container->topologyViewArea())
            continue;
        const QHash<qlonglong, VsrClient::GenericEntity*> entities = container->topologyViewArea()->entities(false);
        for (VsrClient::GenericEntity* entity : entities) {
            if (entity)
                entity->emitRefreshed();
        }
    }
}

void TopologyWidget::setWireDefaultColor(const QColor& color)
{
    // Kept for pages opened later and given to those already open. The settings are read in
    // initialize() but not written here, so the choice lasts as long as the workspace.
    _wireDefaultColor = color;
    for (TopologyViewArea* area : qAsConst(_areas))
        area->setWireDefaultColor(color);
}

QColor TopologyWidget::wireDefaultColor() const
{
    return _wireDefaultColor;
}

void TopologyWidget::setGridMode(bool enabled)
{
    _gridMode = enabled;
    for (TopologyViewArea* area : qAsConst(_areas))
        area->setGridShown(enabled);
}

bool TopologyWidget::gridMode() const
{
    return _gridMode;
}

void TopologyWidget::_currentTopologyChangedSlot(int index)
{
    if (index == -1)
        return;
    // A page shown by the stack itself (the one after a closed page) is
    // connected like one chosen by the user.
    if (TopologyViewArea* area = currentTopologyArea()) {
        // While closeTopologyArea() takes a page out, the stack shows a neighbour and this runs at
        // once. The neighbour's UUID becomes the current one, so the later check against the
        // closed UUID does not clear it. The UUID is empty when the area is no longer in the
        // table.
        const QString uuid = _areas.key(area);
        if (!uuid.isEmpty() && uuid != _currentTopologyUuid)
            setCurrentTopology(uuid);
    }
    refreshCurrentTopology();
}

void TopologyWidget::_topologyAreaLoadedSlot(qlonglong topologyID)
{
    Q_UNUSED(topologyID)
    refreshCurrentTopology();
}

void TopologyWidget::refreshCurrentTopology()
{
    TopologyViewArea* area = currentTopologyArea();
    bool enabled = false;
    if (area) {
        // -1 tells the listeners that there is no zoom to show, here for an area without view and
        // below for the start page.
        emit zoomValueChanged(area->view() ? area->view()->zoomValue() : -1);
        emit topologyActivated(QVariant(_areas.key(area)));
        enabled = true;
    } else {
        emit topologyActivated(QVariant(QString()));
        emit zoomValueChanged(-1);
    }
    setTopologyActionsEnabled(enabled);
    // Without an area this returns at once and leaves the entity actions as they are. They are
    // switched off by disableEntityActions() when a page closes.
    _entitySelectionChangedSlot();
}

void TopologyWidget::setTopologyActionsEnabled(bool enabled)
{
    for (QAction* action :
         {ui->action_Save_topology, ui->action_Save_topology_as, ui->action_Topology_properties,
          ui->action_Print_Topology, ui->action_Print_Selection, ui->action_Print_View, ui->action_Snapshot_Topology,
          ui->action_Snapshot_Selection, ui->action_Snapshot_View, ui->action_Toggle_Snapshot_Transparent_Background,
          ui->action_Resize_Scene, ui->action_Grid_mode, ui->action_Select_and_move, ui->action_Draw_wire,
          ui->action_Draw_wire_1_angle, ui->action_Draw_wire_2angles, ui->action_Current_wire_color,
          ui->action_Load_Balancer})
        enableAction(action, enabled);
}

void TopologyWidget::disableEntityActions()
{
    for (QAction* action :
         {ui->action_Define_entity, ui->action_Start_entity, ui->action_Pause_entity, ui->action_Save_entity,
          ui->action_Shutdown_entity, ui->action_Stop_entity, ui->action_Remote_display, ui->action_Usb_redirection,
          ui->action_Properties, ui->action_Delete_selected_items, ui->action_Display_Capture_Job,
          ui->action_Undefine_entity, ui->action_Toggle_Entity_Immutability, ui->actionRename_entity})
        action->setEnabled(false);
}

// Takes one page out of the stack and both tables and lets its area close itself. notifyServer is
// true when the user closes the page, and false when the server has unloaded the topology or the
// session has ended, where there is nothing left to tell.
void TopologyWidget::closeTopologyArea(TopologyViewArea* area, bool notifyServer)
{
    if (!area)
        return;
    // The page closes even when its topology has already gone with a lost
    // session: the page itself knows its UUID.
    QString uuid = _areas.key(area);
    if (uuid.isEmpty() && area->topology())
        uuid = area->topology()->uuid();
    // Emitted first, while the topology can still be asked: the model finds its row by the
    // topology's own UUID and removes the cached background before the row goes.
    emit topologyClosed(uuid);

    TopologyContainer* container = _containers.take(area);
    if (container) {
        // If the page was the one shown, the stack picks another inside this call. With the start
        // page, A and B at 0, 1 and 2, removing A shows B, and removing B shows A.
        // _currentTopologyChangedSlot() has then already run when this returns.
        removeWidget(container);
        // The area leaves the container first: it deletes itself once
        // closed.
        area->hide();
        // A container takes its children along when it is deleted. With the workspace as its
        // parent the area outlives the container and can finish closing by itself.
        area->setParent(this);
        container->deleteLater();
    }
    _areas.remove(uuid);
    // The current UUID never names a closed page: opening the topology again
    // must show and connect its new page.
    if (uuid == _currentTopologyUuid)
        _currentTopologyUuid.clear();
    area->closeArea();

    if (_areas.isEmpty()) {
        ui->action_Close_topology->setEnabled(false);
        ui->action_Close_all_topologies->setEnabled(false);
    }
    disableEntityActions();
    disconnectArea(area);

    // uuid is a copy held by this function, so it can still be sent now that the page and perhaps
    // the topology are gone. Without a session the request is left out.
    if (notifyServer) {
        if (VsrClient::TopologyManager* manager = topologyManager())
            manager->closeTopology(uuid);
    }
}

void TopologyWidget::closeTopology(const QString& uuid, bool notifyServer)
{
    // An unknown UUID gives a null area, for which nothing happens.
    closeTopologyArea(_areas.value(uuid, nullptr), notifyServer);
}

void TopologyWidget::closeAllAreas()
{
    // closeTopologyArea() removes entries from _areas, so the loop runs over a copy of the values
    // and not over the table itself.
    const QList<TopologyViewArea*> areas = _areas.values();
    for (TopologyViewArea* area : areas)
        closeTopologyArea(area, false);
}

void TopologyWidget::_topologyUnloadedSlot(QString uuid, bool isDeleted)
{
    TopologyViewArea* area = uuid.isEmpty() ? nullptr : _areas.value(uuid, nullptr);
    // With the current UUID cleared, the next setCurrentTopology() runs in full, even for the page
    // that is already on show.
    _currentTopologyUuid.clear();
    if (!area)
        return;
    // The name is read now because the topology may not outlive the closing of its page. The
    // message follows last, when the tables are in order, since it blocks.
    const QString name = entryName(area->topology());
    closeTopologyArea(area, false);
    showMessage(this, QMessageBox::Information, tr("Topology close"),
                (isDeleted ? tr("Topology \"%1\" has been deleted.") : tr("Topology \"%1\" has been unloaded.")).arg(name),
                QMessageBox::Ok);
}

void TopologyWidget::_disconnectedSlot()
{
    // Open dialogs work on topologies that are about to go. Rejecting them ends their exec(), but
    // the functions that called exec() go on only after this slot has returned and the pages are
    // closed, so they have to check their guarded pointers.
    const QList<QDialog*> dialogs = findChildren<QDialog*>();
    for (QDialog* dialog : dialogs)
        dialog->reject();
    for (QAction* action : {ui->action_Create_topology, ui->action_Open_topology, ui->action_Close_topology,
                            ui->action_Close_all_topologies})
        action->setEnabled(false);
    closeAllAreas();
    // Clears what single closings can leave behind: a row whose topology was already destroyed
    // matches no UUID and would otherwise stay in the list.
    if (_loadedTopologyModel)
        _loadedTopologyModel->clear();
    _areas.clear();
    _containers.clear();
    _currentTopologyUuid.clear();
    if (_tabBarContent)
        _tabBarContent->closeAllTopologies();
}

void TopologyWidget::_backgroundDownloadFailedSlot(QString reason)
{
    showMessage(this, QMessageBox::Warning, tr("Topology background image download failed"), reason);
}

void TopologyWidget::_backgroundUploadFailedSlot(QString reason)
{
    showMessage(this, QMessageBox::Critical, tr("Topology background image upload failed"), reason);
}

void TopologyWidget::_backgroundRemoveFailedSlot(QString reason)
{
    showMessage(this, QMessageBox::Critical, tr("Topology background image removal failed"), reason);
}

void TopologyWidget::_setSelectedEntitiesSlot(qlonglong entityId)
{
    if (TopologyViewArea* area = currentTopologyArea())
        area->setSelectedEntity(entityId);
}

void TopologyWidget::_zoomValueChangedSlot(int value)
{
    if (TopologyViewArea* area = currentTopologyArea())
        area->setZoomValue(value);
}

// Saving and closing.

CpnDialogHandler* TopologyWidget::guardDialog(QObject* source, QDialog* dialog, const QString& name)
{
    // The handler ties the dialog to the object it is about and holds the message for the case
    // that this object goes first. Callers still have to check a QPointer after exec(), since the
    // dialog may have ended for that very reason.
    auto* handler = new CpnDialogHandler(source, dialog, this);
    handler->setMessage(tr("\"%1\" was deleted. Operation aborted.").arg(name));
    return handler;
}

void TopologyWidget::on_action_Save_topology_triggered()
{
    TopologyViewArea* area = currentTopologyArea();
    if (!area) {
        qCritical() << "Unable to retrieve topology area.";
        return;
    }
    QPointer<TopologyWidget> self(this);
    saveTopology(area->topology(), [self](QString uuid, bool result, QString error) {
        if (self)
            self->_topologySavedSlot(uuid, result, error);
    });
}

// The return value says whether a request was sent, not whether the saving succeeded. The result
// comes later through the callback, which is not called when false is returned.
bool TopologyWidget::saveTopology(VsrClient::Topology* topology, SaveCallback callback)
{
    VsrClient::TopologyManager* manager = topologyManager();
    if (!topology || !topology->entry() || !manager)
        return false;
    QString name = entryName(topology);
    const QString uuid = topology->uuid();
    std::unique_ptr<VsrClient::TopologyEntry> newEntry;
    // A new topology has no stored entry yet, so the user is asked for one first. For others
    // newEntry stays null and the manager gets a null pointer in its place. The dialog blocks,
    // hence the guard on the topology.
    if (topology->entry()->isNew()) {
        QPointer<VsrClient::Topology> guarded(topology);
        newEntry.reset(askTopologySaveEntry(topology));
        if (!newEntry || !guarded)
            return false;
        name = newEntry->name();
    }
    TopologyViewArea* area = _areas.value(uuid, nullptr);
    // A topology without an open page is saved with an empty thumbnail.
    const QByteArray thumbnail = area ? area->thumbnail() : QByteArray();
    reportStarted(tr("Saving session %1").arg(name), tr("Please wait while saving session %1.").arg(name));
    // The request holds its own reference to the new entry's data.
    manager->saveTopology(topology, newEntry.get(), callback, thumbnail);
    return true;
}

VsrClient::TopologyEntry* TopologyWidget::askTopologySaveEntry(VsrClient::Topology* topology)
{
    if (!topology || !topology->entry())
        return nullptr;
    // The dialog works on a copy, so cancelling leaves the topology's own entry untouched. On
    // acceptance the copy goes to the caller, who owns it; both callers put it into a unique_ptr.
    // Null means cancelled or nothing to ask about.
    VsrClient::TopologyEntry* copy = topology->entry()->clone(this);
    if (!copy)
        return nullptr;
    TopologySaveDialog dialog(copy, this);
    guardDialog(topology, &dialog, copy->name());
    if (dialog.exec() == QDialog::Accepted)
        return copy;
    delete copy;
    return nullptr;
}

void TopologyWidget::_topologySavedSlot(QString topologyUUID, bool result, QString exceptionMessage)
{
    if (result) {
        reportEnded();
        return;
    }
    QString text = tr("Could not save topology with UUID \"%1\"").arg(topologyUUID);
    if (!exceptionMessage.isEmpty())
        text += QStringLiteral("\n%1").arg(exceptionMessage);
    showMessage(this, QMessageBox::Warning, tr("Error"), text, QMessageBox::Ok);
    // Reached once the user has closed the message box, because showMessage() blocks.
    emit topologySaveFailed();
}

void TopologyWidget::on_action_Save_topology_as_triggered()
{
    TopologyViewArea* area = currentTopologyArea();
    if (!area) {
        qCritical() << "Unable to retrieve topology area.";
        return;
    }
    saveTopologyAs(area);
}

// Like saveTopology(), returns whether a request was sent. The result arrives in
// _topologySavedAsSlot(), which moves the page from the old UUID to the new one.
bool TopologyWidget::saveTopologyAs(TopologyViewArea* area)
{
    if (!area || !area->topology() || !area->topology()->entry())
        return false;
    VsrClient::Topology* topology = area->topology();
    QPointer<TopologyWidget> self(this);
    // A topology that was never stored has no first version to keep apart from, so a plain save is
    // enough. It shows the same dialog for the new entry.
    if (topology->entry()->isNew()) {
        return saveTopology(topology, [self](QString uuid, bool result, QString error) {
            if (self)
                self->_topologySavedSlot(uuid, result, error);
        });
    }
    QPointer<VsrClient::Topology> guarded(topology);
    std::unique_ptr<VsrClient::TopologyEntry> newEntry(askTopologySaveEntry(topology));
    // Looked up after the dialog, because the session can end while the dialog is open. The
    // topology is checked for the same reason.
    VsrClient::TopologyManager* manager = topologyManager();
    if (!newEntry || !guarded || !manager)
        return false;
    // The new entry belongs to the user's hierarchical set; without a user
    // or entry data nothing is sent, and nothing is counted.
    CapronaSession* session = CapronaSession::instance();
    const Korrin::UserPtr user = session ? session->currentUser() : Korrin::UserPtr();
    const Korrin::ACLTargetPtr target = newEntry->aclTarget();
    if (!user || !target) {
        qCritical() << "Unable to save the topology under a new entry: no user or entry data.";
        return false;
    }
    target->hSetId = user->hSetId;
    const QString name = newEntry->name();
    const QByteArray thumbnail = area->thumbnail();
    reportStarted(tr("Saving session %1").arg(name), tr("Please wait while saving session %1.").arg(name));
    // release() hands the new entry over to the manager. This differs from saveTopology(), which
    // keeps its entry and passes a pointer for the length of the call.
    manager->saveTopologyAs(
        topology, newEntry.release(),
        [self](QString oldUUID, QString newUUID, bool result, QString error) {
            if (self)
                self->_topologySavedAsSlot(oldUUID, newUUID, result, error);
        },
        thumbnail);
    return true;
}

void TopologyWidget::rekeyArea(const QString& oldUuid, const QString& newUuid)
{
    // One save under a new entry can lead here twice, from the manager's signal and from the
    // callback of the request. The second call finds nothing under the old UUID and returns. The
    // containers are keyed by area, so their table needs no change.
    TopologyViewArea* area = _areas.take(oldUuid);
    if (!area)
        return;
    _areas.insert(newUuid, area);
    if (_currentTopologyUuid == oldUuid)
        _currentTopologyUuid = newUuid;
}

void TopologyWidget::_topologySavedAsSlot(QString topologyUUID, QString newUUID, bool result, QString exceptionMessage)
{
    reportEnded();
    if (result) {
        rekeyArea(topologyUUID, newUUID);
        if (_tabBarContent) {
            // The tab bar still knows the page under its old UUID, so that entry has to go before
            // the new one can be set.
            _tabBarContent->topologyClosedSlot(topologyUUID);
            // The user may have gone to another page meanwhile: its console
            // bar stays; the saved topology's shows when its page does.
            TopologyViewArea* area = _areas.value(newUUID, nullptr);
            if (area && area == currentTopologyArea())
                _tabBarContent->setCurrentTopology(newUUID, _containers.value(area, nullptr));
        }
        return;
    }
    // A failed save has no new UUID: the topology is named by the one it had.
    QString text = tr("Could not save topology with UUID \"%1\"").arg(newUUID.isEmpty() ? topologyUUID : newUUID);
    if (!exceptionMessage.isEmpty())
        text += QStringLiteral("\n%1").arg(exceptionMessage);
    showMessage(this, QMessageBox::Warning, tr("Error"), text, QMessageBox::Ok);
}

void TopologyWidget::_topologySavedAsByTopologyManagerSlot(QString oldUUID, QString newUUID)
{
    rekeyArea(oldUUID, newUUID);
}

bool TopologyWidget::closeTopologySlot(QString topologyUUID, bool forceClose)
{
    // An empty UUID means the page shown. currentTopologyArea() finds it through the stack, so the
    // lookup below does not depend on the value cleared here.
    _currentTopologyUuid.clear();
    return confirmCloseTopology(currentTopologyArea(topologyUUID), forceClose);
}

bool TopologyWidget::closeTopologySlot(QString topologyUUID)
{
    return closeTopologySlot(topologyUUID, false);
}

bool TopologyWidget::closeTopologySlot()
{
    return closeTopologySlot(QString(), false);
}

// Returns false when the page stays open by the user's choice or went away during the question,
// and true when it was closed or there was nothing to close. Forced closing and unmodified
// topologies skip the question.
bool TopologyWidget::confirmCloseTopology(TopologyViewArea* area, bool forceClose)
{
    if (!area || !area->topology())
        return true;
    VsrClient::Topology* topology = area->topology();
    if (forceClose || !topology->isModified()) {
        closeTopologyArea(area, true);
        return true;
    }
    QPointer<TopologyViewArea> guarded(area);
    const QString name = entryName(topology);
    QMessageBox box(this);
    box.setWindowTitle(tr("Changes might be lost..."));
    box.setTextFormat(Qt::PlainText);
    box.setText(tr("The topology '%1' has been modified.").arg(name));
    box.setInformativeText(tr("Do you want to save your changes?"));
    box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Save);
    guardDialog(topology, &box, name);
    const int answer = box.exec();
    // The topology may have gone while the question was shown.
    if (!guarded)
        return false;
    if (answer == QMessageBox::Save) {
        // The page is still open at this point. It closes from the callback of the save, once the
        // server has confirmed it.
        saveAndCloseTopology(guarded);
        return true;
    }
    if (answer == QMessageBox::Discard) {
        closeTopologyArea(guarded, true);
        return true;
    }
    return false;
}

bool TopologyWidget::saveAndCloseTopology(TopologyViewArea* area)
{
    if (!area || !area->topology())
        return false;
    QPointer<TopologyWidget> self(this);
    QPointer<TopologyViewArea> guarded(area);
    return saveTopology(area->topology(), [self, guarded](QString uuid, bool result, QString error) {
        if (!self)
            return;
        // Comes before the closing because it may show an error box, during which the area can go.
        // The area is therefore checked afterwards. After a failed save the page stays open with
        // its changes.
        self->_topologySavedSlot(uuid, result, error);
        if (result && guarded)
            self->closeTopologyArea(guarded, true);
    });
}

// Closes unmodified pages at once and asks about the modified ones in one dialog. With A
// unmodified and B and C modified, A closes first and the dialog lists B and C. If B alone is
// chosen, B closes after its save and C closes unsaved. Cancelling keeps B and C and returns
// false, but A is already gone. An empty excluded UUID spares no page.
bool TopologyWidget::closeAllTopologiesSlot(QString excludedTopologyUUID)
{
    bool result = true;
    QHash<QString, TopologyViewArea*> modified;
    // The loop closes pages, which changes _areas, so it runs over a copy. The lookup in _areas
    // inside the loop leaves out a page that has closed since the copy was made.
    const QHash<QString, TopologyViewArea*> areas = _areas;
    for (auto it = areas.cbegin(); it != areas.cend(); ++it) {
        if (it.key() == excludedTopologyUUID || !_areas.contains(it.key()))
            continue;
        TopologyViewArea* area = it.value();
        if (area->topology() && area->topology()->isModified())
            modified.insert(it.key(), area);
        else
            result &= confirmCloseTopology(area, false);
    }
    if (modified.isEmpty())
        return result;

    // The dialog blocks and pages can close meanwhile, which would leave the plain pointers in
    // modified dangling. After exec() just these guarded pointers are used.
    QList<QPointer<TopologyViewArea>> guarded;
    for (TopologyViewArea* area : qAsConst(modified))
        guarded.append(area);
    TopologySaveAllDialog dialog(modified, this);
    for (TopologyViewArea* area : qAsConst(modified))
        guardDialog(area->topology(), &dialog, entryName(area->topology()));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QStringList toSave = dialog.selectedTopologies();
    for (const QPointer<TopologyViewArea>& area : qAsConst(guarded)) {
        // Closed meanwhile (unloaded on the server).
        if (!area || !area->topology() || !_containers.contains(area))
            continue;
        if (toSave.contains(_areas.key(area)))
            result &= saveAndCloseTopology(area);
        else
            closeTopologyArea(area, true);
    }
    return result;
}

bool TopologyWidget::closeAllTopologiesSlot()
{
    return closeAllTopologiesSlot(QString());
}

void TopologyWidget::on_action_Close_topology_triggered()
{
    closeTopologySlot(QString(), false);
    // While a save is still on its way its page is in the table, so the catalogue does not open.
    // It opens when the last page has really closed.
    if (_areas.isEmpty())
        openTopologyDialog();
}

void TopologyWidget::on_action_Close_all_topologies_triggered()
{
    // The catalogue follows whatever the answer was, also when pages stay open.
    closeAllTopologiesSlot(QString());
    openTopologyDialog();
}

void TopologyWidget::on_action_Topology_properties_triggered()
{
    TopologyViewArea* area = currentTopologyArea();
    if (!area) {
        qCritical() << "Unable to retrieve topology area.";
        return;
    }
    showTopologyProperties(this, area->topologyEntry(), area->topology());
}

void TopologyWidget::showTopologyPropertiesOf(const QString& uuid)
{
    // An empty UUID (the list has no current row) is the current page.
    if (TopologyViewArea* area = currentTopologyArea(uuid))
        showTopologyProperties(this, area->topologyEntry(), area->topology());
}

void TopologyWidget::showTopologyProperties(QWidget* parent, VsrClient::TopologyEntry* entry, QObject* source)
{
    CapronaSession* session = CapronaSession::instance();
    if (!entry || !session)
        return;
    // The requests sent keep what they need: the copy goes with the dialog.
    std::unique_ptr<VsrClient::TopologyEntry> copy(entry->clone(parent));
    TopologyDialog::showEntryProperties(session->topologyAdministrator(), copy.get(), parent, source,
                                        tr("\"%1\" was deleted. Operation aborted.").arg(entry->name()));
}

void TopologyWidget::on_action_Resize_Scene_triggered()
{
    TopologyViewArea* area = currentTopologyArea();
    if (!area || !area->topology())
        return;
    QPointer<VsrClient::Topology> topology(area->topology());
    const Vsr::TopologyLayout layout = topology->layout();

    TopologySizeDialog dialog(false, this);
    guardDialog(topology, &dialog, entryName(topology));
    dialog.setTopologySize(layout.width, layout.height);
    if (QColor::isValidColor(layout.backgroundColor))
        dialog.setBackgroundColor(QColor(layout.backgroundColor));
    // Never smaller than the items on the canvas.
    int minWidth = 0;
    int minHeight = 0;
    if (area->scene()) {
        // The right and bottom edges count from 0, not from the leftmost item: an item that spans
        // x 100 to 740 needs a width of 740, not 640.
        const QRectF bounds = area->scene()->itemsBoundingRect();
        minWidth = qRound(bounds.right());
        minHeight = qRound(bounds.bottom());
    }
    dialog.setMinimumTopologySize(minWidth, minHeight);
    if (layout.hasBackgroundImage)
        dialog.setBackgroundImage(topology->backgroundCachePath());
    // The topology can go while the dialog is open, so it counts as cancelled when the guarded
    // pointer is null.
    if (dialog.exec() != QDialog::Accepted || !topology)
        return;
    topology->setMinimumSize(minWidth, minHeight);
    if (dialog.isBackgroundImageChanged())
        topology->uploadBackground(dialog.backgroundImagePath());
    // True for an image that is there and stays. A changed image goes through uploadBackground()
    // above and is false here, as is an image that was removed.
    const bool imageFlag = dialog.hasBackgroundImage() && !dialog.isBackgroundImageChanged();
    topology->setLayout(dialog.topologyWidth(), dialog.topologyHeight(), dialog.backgroundColor().name(), imageFlag);
}

// Display settings.

void TopologyWidget::_insertModeSelectedSlot(QAction* sourceAction)
{
    const int mode = insertModeOf(sourceAction);
    // Given to the hidden pages too, so that the mode stays the same when the user changes pages.
    // Pages opened later take it from the action group.
    for (TopologyViewArea* area : qAsConst(_areas))
        area->setInsertMode(mode);
}

void TopologyWidget::_disableModeGroup(bool disable)
{
    if (_insertModeGroup)
        _insertModeGroup->setEnabled(!disable);
}

void TopologyWidget::on_action_Grid_mode_toggled(bool checked)
{
    setGridMode(checked);
}

void TopologyWidget::on_action_Toggle_Status_Icons_toggled(bool checked)
{
    for (TopologyViewArea* area : qAsConst(_areas))
        area->setStatusIconVisible(checked);
    // Stored at each change, and read back by initialize() in the next run. The settings object is
    // destroyed at the end of this slot and writes the value then.
    std::unique_ptr<QSettings> settings(openSettings());
    settings->setValue(QString::fromLatin1(kStatusIconsKey), checked);
}

void TopologyWidget::on_action_Toggle_Entity_Label_triggered(bool checked)
{
    for (TopologyViewArea* area : qAsConst(_areas))
        area->setLabelsDisplayed(checked);
}

void TopologyWidget::on_action_Toggle_Snapshot_Transparent_Background_triggered(bool checked)
{
    if (TopologyViewArea* area = currentTopologyArea())
        area->setSnapshotTransparentBackground(checked);
}

void TopologyWidget::on_action_Current_wire_color_triggered()
{
    // A cancelled colour dialog returns an invalid colour, which leaves the present one in place.
    const QColor color = QColorDialog::getColor(_wireDefaultColor, this, tr("Color"));
    if (color.isValid())
        setWireDefaultColor(color);
}

// Entity actions.

#define CPN_FORWARD_TO_AREA(slot, call)                                                                                \
    void TopologyWidget::slot()                                                                                        \
    {                                                                                                                  \
        if (TopologyViewArea* area = currentTopologyArea())                                                           \
            area->call;                                                                                                \
    }

// Each line defines one slot that passes its call to the page shown and does nothing on the start
// page. Slots that need a question, an argument from the signal or a loop over the selection are
// written out below. The numbers of the label modes match the keys of _labelModeActions.
CPN_FORWARD_TO_AREA(on_action_Start_entity_triggered, startSelected())
CPN_FORWARD_TO_AREA(on_action_Pause_entity_triggered, pauseSelected())
CPN_FORWARD_TO_AREA(on_action_Save_entity_triggered, saveSelected())
CPN_FORWARD_TO_AREA(on_action_Shutdown_entity_triggered, shutdownSelected())
CPN_FORWARD_TO_AREA(on_action_Stop_entity_triggered, stopSelected())
CPN_FORWARD_TO_AREA(on_action_Undefine_entity_triggered, undefineSelected())
CPN_FORWARD_TO_AREA(on_action_Delete_selected_items_triggered, deleteSelectedItems())
CPN_FORWARD_TO_AREA(on_action_Properties_triggered, showSelectedProperties())
CPN_FORWARD_TO_AREA(on_action_Remote_display_triggered, openSelectedRemoteDisplays())
CPN_FORWARD_TO_AREA(on_action_Usb_redirection_triggered, showUsbRedirection())
CPN_FORWARD_TO_AREA(on_action_Display_Capture_Job_triggered, displayCaptureJob())
CPN_FORWARD_TO_AREA(on_action_Create_snapshot_triggered, createSnapshot())
CPN_FORWARD_TO_AREA(on_actionSnapshot_manager_triggered, showSnapshotManager())
CPN_FORWARD_TO_AREA(on_action_display_memory_dump_triggered, showMemoryDumps())
CPN_FORWARD_TO_AREA(on_action_Load_Balancer_triggered, showLoadBalancer())
CPN_FORWARD_TO_AREA(on_action_Select_all_triggered, selectAll())
CPN_FORWARD_TO_AREA(on_action_Print_Topology_triggered, printTopology())
CPN_FORWARD_TO_AREA(on_action_Print_Selection_triggered, printSelection())
CPN_FORWARD_TO_AREA(on_action_Print_View_triggered, printView())
CPN_FORWARD_TO_AREA(on_action_Snapshot_Topology_triggered, snapshotTopology())
CPN_FORWARD_TO_AREA(on_action_Snapshot_Selection_triggered, snapshotSelection())
CPN_FORWARD_TO_AREA(on_action_Snapshot_View_triggered, snapshotView())
CPN_FORWARD_TO_AREA(on_action_Force_to_Default_triggered, setSelectedLabelMode(0))
CPN_FORWARD_TO_AREA(on_action_Force_to_Show_triggered, setSelectedLabelMode(1))
CPN_FORWARD_TO_AREA(on_action_Force_to_Hide_triggered, setSelectedLabelMode(2))

#undef CPN_FORWARD_TO_AREA

void TopologyWidget::_defineMappingTriggered(QString nodeName)
{
    // The name is the key of the node in defineNodes, not the display name shown in the menu.
    if (TopologyViewArea* area = currentTopologyArea())
        area->defineSelected(nodeName);
}

void TopologyWidget::_defineBehaviorMappingTriggered(int idx)
{
    TopologyViewArea* area = currentTopologyArea();
    if (!area || !area->topology())
        return;
    // The map is read again at the click, since the menu may have been built some time before. A
    // key that has gone since then gives a default value and not an error.
    const Vsr::BalancingBehaviorMap behaviors = area->topology()->behaviorMap();
    area->defineSelectedByBehavior(behaviors.value(idx).behavior);
}

// Works out anew which entity actions are enabled. It runs when the selection or the page changes,
// when a selected entity is created or changed, when USB redirection becomes possible or
// impossible for one, and when a remote display opens. It has to leave the selection alone, or it
// would call itself.
void TopologyWidget::_entitySelectionChangedSlot()
{
    TopologyViewArea* area = currentTopologyArea();
    if (!area)
        return;
    const AvailableActions flags = area->availableActions();
    emit selectionChanged(area->selectedEntities(true));

    // updateDefineMenu() does more than answer: it rebuilds the menu of the define button and the
    // connection of the action for the new selection.
    enableAction(ui->action_Define_entity, updateDefineMenu());
    enableAction(ui->action_Start_entity, flags.canStart);
    enableAction(ui->action_Pause_entity, flags.canPause);
    enableAction(ui->action_Save_entity, flags.canSave);
    enableAction(ui->action_Shutdown_entity, flags.canShutdown);
    enableAction(ui->action_Stop_entity, flags.canStop);
    enableAction(ui->action_Undefine_entity, flags.canUndefine);
    enableAction(ui->action_Remote_display, flags.canOpenRemoteDisplay);
    enableAction(ui->action_Properties, flags.canShowProperties);
    enableAction(ui->action_Delete_selected_items, flags.canDelete);
    enableAction(ui->action_Display_Capture_Job, flags.canDisplayCaptureJob);

    QList<VsrClient::GenericEntity*> entities;
    QList<VsrClient::WireEntity*> wires;
    area->collectSelection(&entities, &wires, false);
    // Exactly one entity and no wire. One entity selected together with a wire is not single, so
    // the actions that handle a single object are disabled.
    const bool single = wires.isEmpty() && entities.size() == 1;
    CpnMainWindow* window = CpnMainWindow::mainWindow();
    enableAction(ui->action_Custom_Graphic, single);
    enableAction(ui->action_Create_snapshot, single && flags.canSnapshot);
    enableAction(ui->actionSnapshot_manager, single && flags.canSnapshot);
    // Needs the consent of the selection and of the main window. Without a main window the
    // selection alone decides.
    enableAction(ui->action_Usb_redirection,
                 single && flags.canRedirectUsb && (!window || window->isUsbRedirectionEnabled()));
    enableAction(ui->action_display_memory_dump, single && flags.canShowMemoryDumps);

    enableAction(ui->action_Toggle_Entity_Immutability, flags.canToggleImmutability);
    enableAction(ui->actionCommit_immutable_changes, flags.canCommitImmutableChanges);
    enableAction(ui->actionRename_entity, single && flags.canShowProperties);
}

void TopologyWidget::_entityCreatedSlot(VsrClient::GenericEntity* entity)
{
    TopologyViewArea* area = currentTopologyArea();
    // Entities outside the selection do not affect the actions, so their changes do not rebuild
    // the define menu.
    if (area && entity && area->isEntitySelected(entity->id()))
        _entitySelectionChangedSlot();
}

void TopologyWidget::_entityChangedSlot(VsrClient::GenericEntity* entity)
{
    _entityCreatedSlot(entity);
}

void TopologyWidget::_canRedirectUsbChangedSlot(qlonglong id)
{
    TopologyViewArea* area = currentTopologyArea();
    if (area && area->isEntitySelected(id))
        _entitySelectionChangedSlot();
}

// Prepares what the Define action does for the present selection and returns whether it can do
// anything. There are three outcomes: nothing possible and no menu, one node and a direct action,
// or a menu with nodes and balancing behaviours.
bool TopologyWidget::updateDefineMenu()
{
    // The action keeps one meaning at a time. If the connection of the last selection stayed, a
    // click would define on its node as well.
    disconnect(_defineConnection);
    TopologyViewArea* area = currentTopologyArea();
    if (!area) {
        clearDefineMenu();
        return false;
    }
    const QMap<QString, QPair<bool, bool>> nodes = area->availableActions().defineNodes;
    // The first flag of a node makes defining possible at all; both flags together make it an
    // entry in the menu. With n1 (true, true), n2 (true, false) and n3 (false, true), possible is
    // true and n1 is the one candidate.
    bool possible = false;
    QStringList candidates;
    for (auto it = nodes.cbegin(); it != nodes.cend(); ++it) {
        possible = possible || it.value().first;
        if (it.value().first && it.value().second)
            candidates << it.key();
    }
    if (!possible) {
        clearDefineMenu();
        return false;
    }
    // Counts the nodes known for the selection, not the candidates. With a single node there is
    // nothing to choose, so the action defines on it directly and the button has no menu.
    if (nodes.size() == 1) {
        clearDefineMenu();
        const QString node = nodes.firstKey();
        _defineConnection = connect(ui->action_Define_entity, &QAction::triggered, this,
                                    [this, node] { _defineMappingTriggered(node); });
        return true;
    }

    // The menu of the button is used again when there is one. clear() deletes the actions the menu
    // owns, and the connections to them go as well, so old entries cannot be triggered.
    QMenu* menu = _defineButton ? _defineButton->menu() : nullptr;
    if (menu)
        menu->clear();
    else
        menu = new QMenu(ui->action_Define_entity->text(), this);
    CapronaSession* session = CapronaSession::instance();
    VsrClient::PlatformMonitor* monitor = session ? session->platformMonitor() : nullptr;
    for (const QString& node : qAsConst(candidates)) {
        // The monitor supplies a name to show, and the node's key stands in when it has none. The
        // lambda captures the key in either case, because defining works with keys.
        VsrClient::NodeInformation* information = monitor ? monitor->nodeInformation(node) : nullptr;
        QAction* action = menu->addAction(information ? information->name() : node);
        connect(action, &QAction::triggered, this, [this, node] { _defineMappingTriggered(node); });
    }
    QAction* first = nullptr;
    if (area->topology()) {
        const Vsr::BalancingBehaviorMap behaviors = area->topology()->behaviorMap();
        for (auto it = behaviors.cbegin(); it != behaviors.cend(); ++it) {
            QAction* action = menu->addAction(iconFromResource(QStringLiteral(":/icons/load-balancing--16.svgh")),
                                              it.value().name);
            // Copied out of the iterator, because the map and its iterators are gone when the user
            // clicks.
            const int key = it.key();
            connect(action, &QAction::triggered, this, [this, key] { _defineBehaviorMappingTriggered(key); });
            if (!first)
                first = action;
        }
    }
    // A plain click on the button runs the first balancing behaviour or, without behaviours, the
    // first node entry. An empty menu leaves nothing to connect.
    if (!first)
        first = menu->actions().value(0, nullptr);
    // The menu entry is the receiver, so Qt drops this connection by itself when the entry is
    // deleted.
    if (first)
        _defineConnection = connect(ui->action_Define_entity, &QAction::triggered, first, &QAction::trigger);
    if (_defineButton) {
        _defineButton->setPopupMode(QToolButton::MenuButtonPopup);
        _defineButton->setMenu(menu);
    }
    return true;
}

void TopologyWidget::clearDefineMenu()
{
    if (!_defineButton)
        return;
    // The menu leaves the button before it is deleted, so contextMenuRequestedSlot() sees no menu
    // and offers the plain action. Deletion is deferred because this can run while an entry of
    // that menu is still being handled.
    QMenu* menu = _defineButton->menu();
    _defineButton->setMenu(nullptr);
    _defineButton->setPopupMode(QToolButton::MenuButtonPopup);
    if (menu)
        menu->deleteLater();
}

void TopologyWidget::on_action_Toggle_Entity_Immutability_triggered()
{
    TopologyViewArea* area = currentTopologyArea();
    if (!area)
        return;
    const QList<VsrClient::GenericEntity*> entities = area->selectedEntities(false);
    for (VsrClient::GenericEntity* entity : entities) {
        auto* entry = entity ? qobject_cast<VsrClient::DomainEntry*>(entity->entry()) : nullptr;
        // Entities that do not qualify are passed over one by one, so in a mixed selection the
        // others are still changed.
        if (!entry || entity->status() != 1)
            continue;
        const QString type = entry->domainType();
        if (type != QLatin1String("qemu") && type != QLatin1String("kvm"))
            continue;
        // A changed copy is sent; the cached entry changes when the platform
        // reports the change.
        std::unique_ptr<VsrClient::DomainEntry> copy(entry->clone(this));
        if (!copy)
            continue;
        // Each domain is flipped from its own value. A selection with one immutable domain and one
        // that is not ends with the two swapped, not with both alike.
        copy->setImmutable(!copy->isImmutable());
        entity->updateEntry(copy.get());
    }
}

void TopologyWidget::on_actionCommit_immutable_changes_triggered()
{
    const QMessageBox::StandardButton answer = QMessageBox::question(
        this, tr("Commit immutable changes"),
        tr("Are you sure you want to commit these changes ? This operation can't be undone.<br><b style=\"color:red\">"
           "Make sure that the changes you want committed are properly synchronised to storage.</b>"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
    // Closing the box or pressing Escape gives an answer other than Yes, so both leave the domains
    // as they are.
    if (answer != QMessageBox::Yes)
        return;
    // Looked up after the question has been answered, so it is the page shown at that moment.
    if (TopologyViewArea* area = currentTopologyArea())
        area->commitImmutableChangesSelected();
}

void TopologyWidget::on_action_Apply_custom_color_triggered()
{
    TopologyViewArea* area = currentTopologyArea();
    if (!area || !area->topology())
        return;
    // The action is checkable, and its state after the click is what all selected entities get,
    // whatever each had before.
    const bool custom = ui->action_Apply_custom_color->isChecked();
    const QList<VsrClient::GenericEntity*> entities = area->selectedEntities(false);
    for (VsrClient::GenericEntity* generic : entities) {
        auto* entity = qobject_cast<VsrClient::Entity*>(generic);
        if (!entity || !entity->layout())
            continue;
        // The change goes into a clone. Writing into entity->layout() would alter the entity's own
        // data without going through updateEntityLayout().
        Vsr::EntityLayoutPtr layout = Vsr::EntityLayoutPtr::dynamicCast(entity->layout()->ice_clone());
        layout->customColor = custom;
        area->topology()->updateEntityLayout(layout);
    }
}

void TopologyWidget::on_action_Change_label_color_triggered()
{
    TopologyViewArea* area = currentTopologyArea();
    if (!area || !area->topology())
        return;
    const QList<VsrClient::GenericEntity*> entities = area->selectedEntities(false);
    if (entities.isEmpty())
        return;
    auto* first = qobject_cast<VsrClient::Entity*>(entities.first());
    // The dialog starts with the colour of the first selected entity. If that one has no layout,
    // the colour is invalid and the dialog chooses its own start.
    const QColor initial = first && first->layout() ? QColor(first->layout()->color) : QColor();
    QPointer<TopologyViewArea> guarded(area);
    const QColor color = QColorDialog::getColor(initial, this, tr("Color"));
    if (!color.isValid() || !guarded || !guarded->topology())
        return;
    // The selection as it is once the colour was chosen.
    const QList<VsrClient::GenericEntity*> selected = guarded->selectedEntities(false);
    for (VsrClient::GenericEntity* generic : selected) {
        auto* entity = qobject_cast<VsrClient::Entity*>(generic);
        if (!entity || !entity->layout())
            continue;
        Vsr::EntityLayoutPtr layout = Vsr::EntityLayoutPtr::dynamicCast(entity->layout()->ice_clone());
        // Choosing a colour also turns the custom colour on.
        // on_action_Apply_custom_color_triggered() does the reverse job: it switches the custom
        // colour and leaves the stored colour alone.
        layout->customColor = true;
        layout->color = color.name();
        guarded->topology()->updateEntityLayout(layout);
    }
}

void TopologyWidget::on_action_Change_wire_color_triggered()
{
    TopologyViewArea* area = currentTopologyArea();
    if (!area || !area->topology())
        return;
    QPointer<TopologyViewArea> guarded(area);
    // Starts from the default wire colour, not from that of a selected wire, and leaves the
    // default unchanged.
    const QColor color = QColorDialog::getColor(_wireDefaultColor, this, tr("Color"));
    if (!color.isValid() || !guarded || !guarded->topology())
        return;
    QList<VsrClient::GenericEntity*> entities;
    QList<VsrClient::WireEntity*> wires;
    // The selection is collected after the dialog, so the pointers are fresh. The entities are
    // collected as well but not used: the colour goes to the wires.
    guarded->collectSelection(&entities, &wires, false);
    for (VsrClient::WireEntity* wire : qAsConst(wires)) {
        if (!wire || !wire->layout())
            continue;
        Vsr::WireLayoutPtr layout = Vsr::WireLayoutPtr::dynamicCast(wire->layout()->ice_clone());
        layout->color = color.name();
        guarded->topology()->updateWireLayout(layout);
    }
}

void TopologyWidget::on_actionRename_entity_triggered()
{
    TopologyViewArea* area = currentTopologyArea();
    if (!area || !area->scene())
        return;
    // Works on graphics items and not on entities, since the name is edited in place on the
    // canvas. The selection counts each kind of item, so an entity with a selected wire beside it
    // is not renamed.
    const QList<QGraphicsItem*> selected = area->scene()->selectedItems();
    if (selected.size() != 1)
        return;
    if (auto* item = dynamic_cast<EntityGraphics*>(selected.first()))
        item->editName();
}

void TopologyWidget::on_action_Custom_Graphic_triggered()
{
    TopologyViewArea* area = currentTopologyArea();
    if (!area)
        return;
    QList<VsrClient::GenericEntity*> entities;
    QList<VsrClient::WireEntity*> wires;
    area->collectSelection(&entities, &wires, false);
    if (entities.isEmpty() || !wires.isEmpty())
        return;
    QPointer<VsrClient::GenericEntity> entity(entities.first());
    VsrClient::EntityEntry* entry = entity ? entity->entry() : nullptr;
    if (!entry)
        return;
    GraphicSelectorDialog dialog(entry->clone(nullptr), this);
    auto* handler = new CpnDialogHandler(area, &dialog, this);
    handler->setMessage(tr("\"%1\" was deleted. Operation aborted.").arg(entryName(area->topology())));
    // Captures the entity as a guarded pointer, because it can go while the dialog is open. The
    // updated copy is then still freed, and nothing is sent.
    connect(&dialog, &GraphicSelectorDialog::entryUpdated, this, [entity](VsrClient::EntityEntry* updated) {
        // The entity sends the value; the copy is not kept.
        std::unique_ptr<VsrClient::EntityEntry> copy(updated);
        if (entity)
            entity->updateEntry(copy.get());
    });
    dialog.exec();
}

void TopologyWidget::contextMenuRequestedSlot(QPointF screenPos)
{
    TopologyViewArea* area = currentTopologyArea();
    if (!area)
        return;
    // Brought up to date first, because the menu of the define button is inserted below as a
    // submenu.
    updateDefineMenu();
    QList<VsrClient::GenericEntity*> entities;
    QList<VsrClient::WireEntity*> wires;
    area->collectSelection(&entities, &wires, false);
    // A set of bits that decides which entries appear, while _entitySelectionChangedSlot() decides
    // which of them are enabled. A value of 18 is 16 + 2: shutdown, remote display and USB
    // redirection are listed, while capture job, snapshots and memory dumps are left out.
    const int capabilities = area->selectedEntityFlags();

    // Lives on the stack and ends with this call. It does not own the actions of the form or the
    // two submenus that it shares with the tool buttons, so these survive it.
    QMenu menu(this);
    if (_defineButton && _defineButton->menu())
        menu.addMenu(_defineButton->menu());
    else
        menu.addAction(ui->action_Define_entity);
    menu.addActions({ui->action_Start_entity, ui->action_Pause_entity, ui->action_Save_entity});
    if (capabilities & 16)
        menu.addAction(ui->action_Shutdown_entity);
    menu.addAction(ui->action_Stop_entity);
    menu.addAction(ui->action_Undefine_entity);
    if (capabilities & 1)
        menu.addAction(ui->action_Display_Capture_Job);
    if (capabilities & 2)
        menu.addActions({ui->action_Remote_display, ui->action_Usb_redirection});
    if (capabilities & 4)
        menu.addActions({ui->action_Create_snapshot, ui->actionSnapshot_manager});
    if (capabilities & 8)
        menu.addAction(ui->action_display_memory_dump);
    menu.addSeparator();
    if (!wires.isEmpty())
        menu.addAction(ui->action_Change_wire_color);
    if (!entities.isEmpty())
        menu.addAction(ui->action_Change_label_color);

    const QList<EntityActionDispatcher*> dispatchers = area->selectionContextMenuActions(false);
    for (EntityActionDispatcher* dispatcher : dispatchers) {
        if (QAction* action = dispatcher->createAction(ui->action_Stop_entity->isEnabled())) {
            // Made for this menu alone, so the menu becomes the parent and deletes the action with
            // itself. A dispatcher may also return null and add no entry.
            action->setParent(&menu);
            menu.addAction(action);
        }
    }

    menu.addSeparator();
    menu.addAction(ui->action_Delete_selected_items);
    menu.addSeparator();

    QMenu* labelMenu = _labelPolicyButton ? _labelPolicyButton->menu() : nullptr;
    if (labelMenu) {
        // The submenu is shared by all selections, so its checks and its enabled state have to be
        // set for the present entities before it is shown.
        prepareLabelMenu(labelMenu, entities);
        menu.addMenu(labelMenu);
    }
    if (wires.isEmpty())
        menu.addAction(ui->action_Custom_Graphic);
    menu.addAction(ui->actionRename_entity);
    menu.addAction(ui->action_Properties);

    menu.exec(screenPos.toPoint());
}

void TopologyWidget::prepareLabelMenu(QMenu* labelMenu, const QList<VsrClient::GenericEntity*>& entities)
{
    labelMenu->setEnabled(false);
    QActionGroup* group = ui->action_Force_to_Default->actionGroup();
    // With exclusivity lifted, all three modes can be left unchecked, which is how differing modes
    // are shown. It is restored before the shared mode is checked below.
    if (group)
        group->setExclusive(false);
    for (QAction* action : qAsConst(_labelModeActions))
        action->setChecked(false);
    if (group)
        group->setExclusive(true);

    // Modes 1 and 1 give sharedMode 1, and Show is checked. Modes 1 and 2 clear sameMode, and none
    // is checked. Entities of another type or without layout do not count. The custom colour mark
    // follows the first entity that counts.
    int sharedMode = -1;
    bool sameMode = true;
    bool firstCustom = false;
    bool any = false;
    for (VsrClient::GenericEntity* generic : entities) {
        auto* entity = qobject_cast<VsrClient::Entity*>(generic);
        if (!entity || !entity->layout())
            continue;
        const int mode = static_cast<int>(entity->layout()->labelMode);
        if (!any) {
            sharedMode = mode;
            firstCustom = entity->layout()->customColor;
        } else if (mode != sharedMode) {
            sameMode = false;
        }
        any = true;
    }
    // Without a single entity that has a layout the menu stays disabled. A mode without an action
    // in the table checks nothing.
    if (any) {
        labelMenu->setEnabled(true);
        if (sameMode && _labelModeActions.contains(sharedMode))
            _labelModeActions.value(sharedMode)->setChecked(true);
    }
    ui->action_Apply_custom_color->setChecked(firstCustom);
}

// Accessors.

LoadedTopologyModel* TopologyWidget::loadedTopologyModel() const
{
    return _loadedTopologyModel;
}

QToolButton* TopologyWidget::defineButton() const
{
    // Created by initialize(). Its menu is replaced and deleted as the selection changes, so a
    // caller may keep the button but not the menu.
    return _defineButton;
}

// These accessors lend out actions that belong to the form. Tool bars and menus that use them
// share the enabled and checked state kept here. They must not delete the actions or use them
// after the workspace has gone.
QAction* TopologyWidget::selectAndMoveAction() const { return ui->action_Select_and_move; }
QAction* TopologyWidget::drawWireAction() const { return ui->action_Draw_wire; }
QAction* TopologyWidget::drawWire1AngleAction() const { return ui->action_Draw_wire_1_angle; }
QAction* TopologyWidget::drawWire2AnglesAction() const { return ui->action_Draw_wire_2angles; }
QAction* TopologyWidget::gridModeAction() const { return ui->action_Grid_mode; }
QAction* TopologyWidget::topologyPropertiesAction() const { return ui->action_Topology_properties; }
QAction* TopologyWidget::resizeSceneAction() const { return ui->action_Resize_Scene; }
QAction* TopologyWidget::toggleEntityLabelAction() const { return ui->action_Toggle_Entity_Label; }
QAction* TopologyWidget::toggleStatusIconsAction() const { return ui->action_Toggle_Status_Icons; }
QAction* TopologyWidget::currentWireColorAction() const { return ui->action_Current_wire_color; }
QAction* TopologyWidget::loadBalancerAction() const { return ui->action_Load_Balancer; }
QAction* TopologyWidget::selectPreviousTopologyAction() const { return ui->actionSelect_previous_topology; }
QAction* TopologyWidget::selectNextTopologyAction() const { return ui->actionSelect_next_topology; }
QAction* TopologyWidget::startEntityAction() const { return ui->action_Start_entity; }
QAction* TopologyWidget::shutdownEntityAction() const { return ui->action_Shutdown_entity; }
QAction* TopologyWidget::stopEntityAction() const { return ui->action_Stop_entity; }
QAction* TopologyWidget::undefineEntityAction() const { return ui->action_Undefine_entity; }
QAction* TopologyWidget::usbRedirectionAction() const { return ui->action_Usb_redirection; }
QAction* TopologyWidget::displayMemoryDumpAction() const { return ui->action_display_memory_dump; }
QAction* TopologyWidget::snapshotManagerAction() const { return ui->actionSnapshot_manager; }
QAction* TopologyWidget::propertiesAction() const { return ui->action_Properties; }
QAction* TopologyWidget::toggleEntityImmutabilityAction() const { return ui->action_Toggle_Entity_Immutability; }
QAction* TopologyWidget::commitImmutableChangesAction() const { return ui->actionCommit_immutable_changes; }

} // namespace Cpn
