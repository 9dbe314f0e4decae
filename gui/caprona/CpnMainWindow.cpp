/*
 * Builds the client's main window and runs the login and session cycle behind it. instance() makes
 * the single window and initialises it, which ends in connectTriggered(): that closes the open
 * topologies, ends a running session, shows the login dialog and hands the resulting helper to
 * openSession(). When a session ends, _sessionDisconnectedSlot() clears the models and m_session,
 * and a queued call of connectTriggered() offers the next login. Several steps wait in nested
 * event loops, so m_loginInProgress, m_closing, m_serverOperations and m_loadingSteps tell
 * re-entered methods what is already under way.
 */
#include "CpnMainWindow.h"

#include "AboutDialog.h"
#include "AccountDialog.h"
#include "ApplicationSettingsDialog.h"
#include "CapronaSession.h"
#include "CapronaStatusBar.h"
#include "ConnectionDialog.h"
#include "EntityMonitorWidget.h"
#include "EntityToolBar.h"
#include "EntityCatalogModel.h"
#include "EntryMakerDialog.h"
#include "GatheringMessageBox.h"
#include "EntityCatalogWidget.h"
#include "GroupsModel.h"
#include "ImportDialog.h"
#include "LogMessageHandler.h"
#include "LogMessageModel.h"
#include "LogMessageWidget.h"
#include "LoginService.h"
#include "PlatformMonitorContainer.h"
#include "ResourceCache.h"
#include "ResourcePaths.h"
#include "TopologyCatalogModel.h"
#include "TopologyContentWidget.h"
#include "TopologyListWidget.h"
#include "TopologyOverviewWidget.h"
#include "TopologyTabBarContent.h"
#include "TopologyToolBarContent.h"
#include "TopologyWidget.h"
#include "UserManagerTabs.h"
#include "IsoManagerDialog.h"
#include "UsersModel.h"

#include <RemoteManager.h>
#include <SpiceWorker.h>

#include <libvsrclient/EntityEntryCatalog.h>
#include <libvsrclient/TopologyEntryCatalog.h>
#include <libvsrclient/Session.h>
#include <libvsrclient/TracerManager.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QColor>
#include <QCoreApplication>
#include <QDebug>
#include <QDockWidget>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace Cpn {

namespace {

// Set by instance() before the window is initialised and reset by the destructor, so mainWindow()
// returns null outside that span.
CpnMainWindow *s_mainWindow = nullptr;
// How long ending a session may take before a new login goes ahead.
const int kSessionEndWaitMs = 20000;
// Called for a login service each time connectTriggered() makes its dialog; while it is empty the
// dialog is given a null service.
CpnMainWindow::LoginServiceFactory s_loginServiceFactory;

// Looks the text up under the plain context "CpnMainWindow", whereas tr() uses the class name with
// its namespace. The argument is a variable here, so each literal passed in has to be marked with
// QT_TRANSLATE_NOOP for the translation tools to find it.
QString formText(const char *text)
{
    return QCoreApplication::translate("CpnMainWindow", text);
}

QSettings *openSettings(QObject *parent)
{
    // The store is chosen by the organization and application names, which therefore have to be
    // set before the window is made. With a null parent the caller owns the object; the callers
    // here keep it in a QScopedPointer.
    auto *settings = new QSettings(QCoreApplication::organizationName(), QCoreApplication::applicationName(), parent);
    settings->setIniCodec("UTF-8");
    return settings;
}

} // namespace

CpnMainWindow::CpnMainWindow(QWidget *parent)
    : QMainWindow(parent, Qt::WindowFlags())
{
    // A queued connection can carry an argument only if its type is registered by name, so both
    // types are registered before the first connection is made.
    qRegisterMetaType<LogMessageItem::MessageType>("LogMessageItem::MessageType");
    qRegisterMetaType<Cpn::CapronaSession *>("Cpn::CapronaSession*");
    // Widgets made by _initWindow find these models through mainWindow().
    m_topologyCatalogModel = new TopologyCatalogModel(this);
    m_logMessageModel = new LogMessageModel(this);
    m_entityCatalogModel = new EntityCatalogModel(this);
    connect(this, &CpnMainWindow::newLogMessage, m_logMessageModel, &LogMessageModel::addMessage);
}

CpnMainWindow::~CpnMainWindow()
{
    // Messages logged from now on must not reach a window that is going.
    restoreLogMessageHandler();
    // A window that is not the registered one leaves the pointer alone.
    if (s_mainWindow == this)
        s_mainWindow = nullptr;
    // The workspace goes with the window's children, after this body: what
    // it says as it closes its pages must not reach a window that has gone.
    if (m_topologyWidget)
        disconnect(m_topologyWidget, nullptr, this, nullptr);
}

// Makes the window on the first call and returns the same one afterwards; the parent counts only
// on that first call. The first call also runs the first login inside _initWindow(), so it does
// not return before the login dialog has been closed.
CpnMainWindow *CpnMainWindow::instance(QWidget *parent)
{
    if (!s_mainWindow) {
        // The pointer is set before _initWindow(), because the widgets made there already ask
        // mainWindow() for the window and its models.
        s_mainWindow = new CpnMainWindow(parent);
        s_mainWindow->_initWindow();
    }
    return s_mainWindow;
}

CpnMainWindow *CpnMainWindow::mainWindow()
{
    return s_mainWindow;
}

// This and the next two accessors need a current session: m_session is used without a check, and
// it is null before a login and after a session's end.
VsrClient::EntityEntryCatalog *CpnMainWindow::entityEntryCatalog() const
{
    return m_session->entityEntryCatalog();
}

VsrClient::TopologyEntryCatalog *CpnMainWindow::topologyEntryCatalog() const
{
    return m_session->topologyEntryCatalog();
}

VsrClient::TopologyManager *CpnMainWindow::topologyManager() const
{
    return m_session->topologyManager();
}

// Has to be called before the first instance() to affect the first login, since making the window
// already shows the login dialog. A later call takes effect from the next login on.
void CpnMainWindow::setLoginServiceFactory(LoginServiceFactory factory)
{
    s_loginServiceFactory = std::move(factory);
}

// Makes the actions, the central workspace and the menus, and wires the handlers by name. Needs no
// session and no settings; _initWindow() adds icons, tool bars and docks afterwards and relies on
// the members set here.
void CpnMainWindow::setupForm()
{
    setObjectName(QStringLiteral("CpnMainWindow"));
    resize(1137, 622);

    // The object name given here is more than a label: connectSlotsByName() below matches it
    // against the slots, so "action_About" is wired to on_action_About_triggered(). Renaming one
    // without the other silently leaves the menu entry without effect.
    auto action = [this](const char *name, const char *text) {
        auto *a = new QAction(this);
        a->setObjectName(QString::fromLatin1(name));
        a->setText(formText(text));
        return a;
    };
    m_actionQuit = action("action_Quit", QT_TRANSLATE_NOOP("CpnMainWindow", "&Quit"));
    m_actionQuit->setShortcut(QKeySequence(formText(QT_TRANSLATE_NOOP("CpnMainWindow", "Ctrl+Q"))));
    m_actionQuit->setToolTip(formText(QT_TRANSLATE_NOOP("CpnMainWindow", "Exit the application")));
    m_actionAbout = action("action_About", QT_TRANSLATE_NOOP("CpnMainWindow", "&About"));
    m_actionOptions = action("action_Options", QT_TRANSLATE_NOOP("CpnMainWindow", "&Options"));
    m_actionImport = action("action_Import", QT_TRANSLATE_NOOP("CpnMainWindow", "&Import"));
    m_actionImport->setToolTip(formText(QT_TRANSLATE_NOOP("CpnMainWindow", "Import entity or topology")));
    m_actionIsoManager = action("action_Iso_Manager", QT_TRANSLATE_NOOP("CpnMainWindow", "ISOs &Manager"));
    m_actionEntryMaker = action("action_Entry_Maker", QT_TRANSLATE_NOOP("CpnMainWindow", "&Create a new entity"));
    m_actionConnectionStatus = action("actionConnectionStatus", QT_TRANSLATE_NOOP("CpnMainWindow", "Disconnected"));
    // This entry only displays the connection state and is never meant to be triggered, so it
    // stays disabled while openSession() and _sessionDisconnectedSlot() change its text and icon.
    m_actionConnectionStatus->setEnabled(false);
    m_actionConnect = action("actionConnect", QT_TRANSLATE_NOOP("CpnMainWindow", "Connect"));
    m_actionConnect->setShortcut(QKeySequence(formText(QT_TRANSLATE_NOOP("CpnMainWindow", "Ctrl+Shift+K"))));
    m_actionDisconnect = action("actionDisconnect", QT_TRANSLATE_NOOP("CpnMainWindow", "&Disconnect"));
    m_actionDisconnect->setShortcut(QKeySequence(formText(QT_TRANSLATE_NOOP("CpnMainWindow", "Ctrl+D"))));
    m_actionDisconnect->setEnabled(false);
    m_actionSettings = action("actionSettings", QT_TRANSLATE_NOOP("CpnMainWindow", "&Settings"));
    m_actionPlatformMonitor = action("actionPlatform_Monitor", QT_TRANSLATE_NOOP("CpnMainWindow", "&Platform Monitor"));
    m_actionUserManager = action("actionUser_Manager", QT_TRANSLATE_NOOP("CpnMainWindow", "&User Manager"));
    // The own account, the platform monitor, the user manager, the import,
    // the entry maker and the ISO images exist only while a session is
    // connected.
    m_actionSettings->setEnabled(false);
    m_actionPlatformMonitor->setEnabled(false);
    m_actionUserManager->setEnabled(false);
    m_actionImport->setEnabled(false);
    m_actionEntryMaker->setEnabled(false);
    m_actionIsoManager->setEnabled(false);
    m_actionRestoreDefaultView = action("actionRestore_Default_View", QT_TRANSLATE_NOOP("CpnMainWindow", "Restore Default View"));
    m_actionHideDockableWidgets = action("actionHideDockableWidgets", QT_TRANSLATE_NOOP("CpnMainWindow", "Hide dockable widgets"));
    m_actionHideDockableWidgets->setCheckable(true);

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralwidget"));
    auto *layout = new QVBoxLayout(central);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_topologyWidget = new TopologyWidget(central);
    m_topologyWidget->setObjectName(QStringLiteral("topologyWidget"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHorizontalStretch(1);
    m_topologyWidget->setSizePolicy(policy);
    layout->addWidget(m_topologyWidget);
    setCentralWidget(central);

    m_menubar = new QMenuBar(this);
    m_menubar->setObjectName(QStringLiteral("menubar"));
    m_menubar->setMinimumHeight(24);
    m_menubar->setLayoutDirection(Qt::LeftToRight);
    m_menubar->setStyleSheet(QString());
    m_menubar->setNativeMenuBar(false);
    setMenuBar(m_menubar);

    auto menu = [this](const char *name, const char *title) {
        auto *m = new QMenu(m_menubar);
        m->setObjectName(QString::fromLatin1(name));
        m->setTitle(formText(title));
        return m;
    };
    m_menuFile = menu("menu_File", QT_TRANSLATE_NOOP("CpnMainWindow", "&File"));
    m_menuView = menu("menu_View", QT_TRANSLATE_NOOP("CpnMainWindow", "&View"));
    m_menuHelp = menu("menu_Help", QT_TRANSLATE_NOOP("CpnMainWindow", "&Help"));
    m_menuEdit = menu("menu_Edit", QT_TRANSLATE_NOOP("CpnMainWindow", "&Edit"));
    m_menuTools = menu("menu_Tools", QT_TRANSLATE_NOOP("CpnMainWindow", "&Tools"));
    m_menuAccount = menu("menuAccount", QT_TRANSLATE_NOOP("CpnMainWindow", "&Account"));
    m_menuWindow = menu("menuWindow", QT_TRANSLATE_NOOP("CpnMainWindow", "&Window"));
    // The order of this list is the order of the menus in the bar, which differs from the order in
    // which they are made.
    for (QMenu *m : {m_menuFile, m_menuEdit, m_menuTools, m_menuView, m_menuAccount, m_menuWindow, m_menuHelp})
        m_menubar->addAction(m->menuAction());

    // The leading separator divides these entries from the ones that insertMenuActions() later
    // puts at the top of the menu.
    m_menuFile->addSeparator();
    m_menuFile->addAction(m_actionOptions);
    m_menuFile->addSeparator();
    m_menuFile->addAction(m_actionQuit);
    m_menuTools->addAction(m_actionImport);
    m_menuTools->addAction(m_actionIsoManager);
    m_menuTools->addAction(m_actionEntryMaker);
    m_menuAccount->addAction(m_actionConnectionStatus);
    m_menuAccount->addSeparator();
    m_menuAccount->addAction(m_actionConnect);
    m_menuAccount->addSeparator();
    m_menuAccount->addAction(m_actionDisconnect);
    m_menuAccount->addSeparator();
    m_menuAccount->addAction(m_actionSettings);
    m_menuWindow->addAction(m_actionPlatformMonitor);
    m_menuWindow->addAction(m_actionUserManager);
    m_menuHelp->addSeparator();
    m_menuHelp->addAction(m_actionAbout);

    // Quitting goes through close() and so through closeEvent(), which saves the layout and may
    // refuse when topologies could not be closed.
    connect(m_actionQuit, &QAction::triggered, this, &QWidget::close);
    // Has to come after all actions exist and have their names, as only the children present at
    // this moment are searched.
    QMetaObject::connectSlotsByName(this);
}

// Makes three fixed bars, each on a row of its own: the breaks after the first and the second push
// the next one down. m_tabBarContent has to exist before the workspace is initialised, as it is
// handed over there.
void CpnMainWindow::createToolBars()
{
    auto toolBar = [this](QToolBar *bar, const char *name, const char *title, bool breakAfter) {
        // saveState() and restoreState() recognise a bar by its object name, so changing a name
        // makes stored layouts lose track of that bar.
        bar->setObjectName(QString::fromLatin1(name));
        bar->setWindowTitle(formText(title));
        bar->setMovable(false);
        bar->setAllowedAreas(Qt::TopToolBarArea);
        addToolBar(Qt::TopToolBarArea, bar);
        if (breakAfter)
            addToolBarBreak(Qt::TopToolBarArea);
    };

    // The topology workspace and the remote display put their content into
    // these bars.
    auto *topologyToolBar = new QToolBar(this);
    topologyToolBar->setProperty("class", QStringLiteral("main-toolbar"));
    m_topologyToolBarContent = new TopologyToolBarContent(topologyToolBar);
    m_topologyToolBarContent->fillToolBar(topologyToolBar);
    toolBar(topologyToolBar, "topologyToolBar", QT_TRANSLATE_NOOP("CpnMainWindow", "Topology Toolbar"), true);

    m_entityToolBar = new EntityToolBar(this);
    toolBar(m_entityToolBar, "entityToolBar", QT_TRANSLATE_NOOP("CpnMainWindow", "Entity Toolbar"), true);

    auto *tabBar = new QToolBar(this);
    // Without this a right click on the bar would reach the main window and open its menu for
    // showing and hiding bars and docks.
    tabBar->setContextMenuPolicy(Qt::PreventContextMenu);
    tabBar->layout()->setContentsMargins(0, 0, 0, 0);
    m_tabBarContent = new TopologyTabBarContent(tabBar);
    m_tabBarContent->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    tabBar->addWidget(m_tabBarContent);
    toolBar(tabBar, "topologyTabBar", QT_TRANSLATE_NOOP("CpnMainWindow", "Remote displays bar"), false);
}

// Makes the docks from a table, in table order, and gives each an entry in the View menu. The
// workspace has to be initialised before, since the contents made here fetch it.
void CpnMainWindow::createDocks()
{
    struct DockSpec
    {
        const char *name;
        // The title is translated in this context, that of the dock's content class, so that it
        // shares the content's translations; the log dock uses the window's own.
        const char *context;
        const char *title;
        Qt::DockWidgetAreas allowed;
        Qt::DockWidgetArea area;
    };
    const Qt::DockWidgetAreas sides = Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea;
    const DockSpec specs[] = {
        {"entityCatalogDockWidget", "Cpn::EntityCatalogWidget", QT_TRANSLATE_NOOP("Cpn::EntityCatalogWidget", "Entity Catalog"), sides, Qt::LeftDockWidgetArea},
        {"topologyListDockWidget", "Cpn::TopologyListWidget", QT_TRANSLATE_NOOP("Cpn::TopologyListWidget", "Opened Topologies"), sides, Qt::RightDockWidgetArea},
        {"topologyOverviewDockWidget", "Cpn::TopologyOverviewWidget", QT_TRANSLATE_NOOP("Cpn::TopologyOverviewWidget", "Topology overview"), sides, Qt::RightDockWidgetArea},
        {"topologyContentDockWidget", "Cpn::TopologyContentWidget", QT_TRANSLATE_NOOP("Cpn::TopologyContentWidget", "Topology content"), sides, Qt::RightDockWidgetArea},
        {"entityMonitorDockWidget", "Cpn::EntityMonitorWidget", QT_TRANSLATE_NOOP("Cpn::EntityMonitorWidget", "Monitoring"), sides, Qt::RightDockWidgetArea},
        {"logMessageDockWidget", "CpnMainWindow", QT_TRANSLATE_NOOP("CpnMainWindow", "Logs"), Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea, Qt::BottomDockWidgetArea},
    };
    for (const DockSpec &dockInfo : specs) {
        auto *dock = new QDockWidget(QCoreApplication::translate(dockInfo.context, dockInfo.title), this);
        m_menuView->addAction(dock->toggleViewAction());
        // The name identifies the dock in the saved window state and is also its key in
        // m_dockVisibility, so it has to be unique and stable.
        dock->setObjectName(QString::fromLatin1(dockInfo.name));
        dock->setAllowedAreas(dockInfo.allowed);
        QWidget *content = nullptr;
        const QLatin1String name(dockInfo.name);
        // The log widget is chosen by position, not by name: a dock is appended at the end of each
        // turn, so the list holds 5 when the sixth row is handled. The log row therefore has to
        // stay sixth in the table; the other rows are matched by name and may only move among the
        // first five.
        if (m_dockWidgets.size() == 5)
            content = new LogMessageWidget(m_logMessageModel, dock);
        else if (name == QLatin1String("entityCatalogDockWidget"))
            content = new EntityCatalogWidget(dock);
        else if (name == QLatin1String("topologyListDockWidget"))
            content = new TopologyListWidget(dock);
        else if (name == QLatin1String("topologyOverviewDockWidget"))
            content = new TopologyOverviewWidget(this);
        else if (name == QLatin1String("topologyContentDockWidget"))
            content = new TopologyContentWidget(dock);
        else if (name == QLatin1String("entityMonitorDockWidget"))
            content = new EntityMonitorWidget(dock);
        else
            content = new QWidget(dock); // filled by the subsystem that owns the dock
        dock->setWidget(content);
        addDockWidget(dockInfo.area, dock);
        m_dockWidgets.append(dock);
    }
}

// Brings the window up in an order that later steps depend on: actions and menus, settings, tool
// bars, workspace, docks, stored layout, models, and finally the first login. Called once, by
// instance().
void CpnMainWindow::_initWindow()
{
    // The workspace and its areas connect to the console manager when they
    // are made, so it comes first.
    RemoteAccess::RemoteManager::initialize(this);
    setupForm();
    setWindowTitle(tr("caprona %1 MIRAL - OSTRELLE").arg(QCoreApplication::applicationVersion()));
    setWindowIcon(iconFromResource(ICON_APP_32));

    installLogMessageHandler();

    QScopedPointer<QSettings> settings(openSettings(nullptr));
    // Read once: the consoles' tab bars and containers are made with it.
    m_mosaicTabEnabled = settings->value(QStringLiteral("Topology/") + KEY_MOSAIC_TAB_ENABLED, false).toBool();
    settings->beginGroup(QStringLiteral("mainWindowSettings"));
    if (settings->contains(QStringLiteral("mainWindowGeometry")))
        restoreGeometry(settings->value(QStringLiteral("mainWindowGeometry")).toByteArray());

    m_actionDisconnect->setIcon(iconFromResource(ICON_DISCONNECT_14));
    m_actionConnect->setIcon(iconFromResource(ICON_CONNECT_14));

    m_statusBar = new CapronaStatusBar(this);
    m_statusBar->setDisconnectAction(m_actionDisconnect);
    m_statusBar->setConnectAction(m_actionConnect);
    setStatusBar(m_statusBar);

    // The tab bar content made here is needed by the connection below and by the workspace's
    // initialize().
    createToolBars();
    connect(m_topologyWidget, &TopologyWidget::topologyClosed, m_tabBarContent,
            &TopologyTabBarContent::topologyClosedSlot);

    m_actionConnectionStatus->setIcon(QIcon(pixmapFromResource(ICON_UNDEFINED_14)));

    // The workspace fills the File and Edit menus and follows this window's
    // sessions; the tool bars and docks made after it fetch it.
    m_topologyWidget->initialize(m_tabBarContent);
    m_topologyToolBarContent->initialize();
    m_entityToolBar->initialize();

    createDocks();

    // Taken after all bars and docks exist but before the stored layout is applied, so it
    // describes the built-in arrangement that "Restore Default View" goes back to.
    const QByteArray defaultView = saveState(0);
    connect(m_actionRestoreDefaultView, &QAction::triggered, this, [this, defaultView] { restoreDefaultView(defaultView); });
    m_menuView->addSeparator();
    m_menuView->addAction(m_actionRestoreDefaultView);
    connect(m_actionHideDockableWidgets, &QAction::toggled, this, &CpnMainWindow::hideDocks);
    m_menuView->addAction(m_actionHideDockableWidgets);

    // Empty on a first start, which keeps the default arrangement. The 0 passed to restoreState()
    // is a version number and has to equal the one given to saveState() in closeEvent(), or the
    // state is rejected.
    const QByteArray state = settings->value(QStringLiteral("mainWindowState")).toByteArray();
    if (!state.isEmpty())
        restoreState(state, 0);
    settings->endGroup();

    settings->beginGroup(QStringLiteral("Topology"));
    if (settings->contains(QStringLiteral("WireDefaultColor"))) {
        // The setting holds the colour without its "#": "ff8000" becomes "#ff8000". A value such
        // as "red" becomes "#red", which is not a valid colour, and the workspace then keeps its
        // own default.
        const QColor wireColor(QLatin1Char('#') + settings->value(QStringLiteral("WireDefaultColor")).toString());
        if (wireColor.isValid())
            m_topologyWidget->setWireDefaultColor(wireColor);
    }

    // Both models have to exist before connectTriggered() at the end, because openSession() uses
    // them without a check.
    m_usersModel = new UsersModel(this);
    m_groupsModel = new GroupsModel(this);

    connect(m_actionConnect, &QAction::triggered, this, &CpnMainWindow::connectTriggered);
    connect(m_actionDisconnect, &QAction::triggered, this, &CpnMainWindow::_disconnectTriggered);
    connect(m_statusBar, &CapronaStatusBar::zoomValueChanged, this, &CpnMainWindow::zoomValueChanged);

    m_actionImport->setIcon(iconFromResource(ICON_IMPORT_14));
    m_actionIsoManager->setIcon(iconFromResource(ICON_CD_32));

    connect(m_topologyWidget, &TopologyWidget::topologySaveFailed, this, &CpnMainWindow::_closeTopologiesFailedSlot);

    // The window is shown before the login, whose dialog blocks in its own event loop; otherwise
    // the user would see only that dialog until it is closed.
    show();

    // USB redirection goes through the SPICE client library's own support
    // here; there is no separate driver library to probe.

    connectTriggered();
}

void CpnMainWindow::addLogMessage(LogMessageItem::MessageType type, QString msg, QDateTime dateTime)
{
    // The message reaches the log pane through this signal, which the constructor connected to the
    // model's addMessage().
    emit newLogMessage(type, msg, dateTime);
}

void CpnMainWindow::addLogMessage(LogMessageItem::MessageType type, QString msg)
{
    addLogMessage(type, msg, QDateTime::currentDateTime());
}

void CpnMainWindow::zoomValueChangedSlot(int value)
{
    m_statusBar->setZoomValue(value);
}

// Connect is the exact opposite of all the others, so a session can be started or ended at a given
// moment, but not both. An action that needs a session belongs here and in the disabled block of
// setupForm().
void CpnMainWindow::setSessionActionsEnabled(bool connected)
{
    m_actionConnect->setEnabled(!connected);
    m_actionDisconnect->setEnabled(connected);
    m_actionSettings->setEnabled(connected);
    m_actionPlatformMonitor->setEnabled(connected);
    m_actionUserManager->setEnabled(connected);
    m_actionImport->setEnabled(connected);
    m_actionEntryMaker->setEnabled(connected);
    m_actionIsoManager->setEnabled(connected);
}

// Ends the current session and returns once it is gone or the wait has run out. It does nothing
// without a connected session and also while a loading box is up, so a session still being set up
// is not cut off.
void CpnMainWindow::disconnectIfIdle()
{
    // A session already asked to end (its helper let go) is not waited for
    // twice; the next session's creation finishes its end.
    if (!m_session || m_loadingBox || !m_session->isConnected())
        return;
    disconnectSession(true);
    // The framework may report the end only once the router has answered;
    // a new login must not find the ending session still current.
    if (m_session) {
        QEventLoop loop;
        // Queued, so the loop is left only after _sessionDisconnectedSlot(), which is called
        // directly by the same signal, has returned and reset m_session.
        connect(m_session, &CapronaSession::disconnected, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        // Upper limit of the wait, 20000 ms. The loop is the timer's context, so a timer still
        // pending is dropped together with it when the session ends sooner.
        QTimer::singleShot(kSessionEndWaitMs, &loop, &QEventLoop::quit);
        // User input is held back so that no menu entry can be triggered while the session is
        // ending.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
}

// Starts the end of the session without waiting for it. Needs m_session to be set;
// disconnectIfIdle() checks that and does the waiting.
void CpnMainWindow::disconnectSession(bool userRequested)
{
    // Read by _sessionDisconnectedSlot(): true makes the end a quiet one, false makes it a lost
    // connection with an error box. It has to be set before disconnect(), which may report the end
    // at once.
    m_disconnectionRequested = userRequested;
    emit sessionDisconnecting();
    // The session drops its catalogs at once, while its end may be awaited
    // for a while: no row may point into them meanwhile.
    clearCatalogModels();
    // The session reports its end through disconnected(), which may arrive
    // before disconnect() returns.
    m_session->disconnect();
}

void CpnMainWindow::clearCatalogModels()
{
    m_entityCatalogModel->clear();
    m_topologyCatalogModel->reset();
}

// Closes all topologies and waits for the saves this starts. Returns false when the workspace
// refuses or a save fails, and callers then give up what they were about to do. Example: one save
// raises m_serverOperations to 1; if it fails, _closeTopologiesFailedSlot() brings the count back
// to 0 and m_closingResult to false, the loop ends and false is returned.
bool CpnMainWindow::closeAllTopologies()
{
    m_closingResult = true;
    // Saves started here are counted as server operations.
    if (m_session && !m_topologyWidget->closeAllTopologiesSlot(QString()))
        return false;
    // Nothing is left to wait for, but a save may already have failed before the slot returned, so
    // the result still counts. Without a session there is nothing that could fail.
    if (m_serverOperations <= 0)
        return m_session ? m_closingResult : true;

    auto *box = new QMessageBox(this);
    box->setStandardButtons(QMessageBox::NoButton);
    box->setText(tr("Saving topologies..."));
    box->setAttribute(Qt::WA_ShowModal, true);
    box->show();
    // WaitForMoreEvents lets the loop sleep between events instead of spinning. It also ends when
    // the session is lost, because _sessionDisconnectedSlot() sets the count to 0.
    while (m_serverOperations > 0)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    box->hide();
    delete box;
    return m_closingResult;
}

// Each start has to be followed by exactly one remoteProcessEnded() or
// _closeTopologiesFailedSlot(), as either takes one off the count. A missing end would keep
// closeAllTopologies() waiting until the session ends.
void CpnMainWindow::remoteProcessStarted(QString title, QString message)
{
    Q_UNUSED(title)
    qDebug() << message;
    ++m_serverOperations;
}

void CpnMainWindow::remoteProcessEnded()
{
    --m_serverOperations;
}

// Stands in for remoteProcessEnded() when a save fails: it ends the operation and also turns the
// result of the running closeAllTopologies() to false.
void CpnMainWindow::_closeTopologiesFailedSlot()
{
    --m_serverOperations;
    m_closingResult = false;
}

// Runs one whole login: closes the topologies, ends the old session, shows the dialog and opens
// the new session. It is reached from the menu, from _initWindow() and, queued, after a session's
// end. Cancelling the dialog leaves the client disconnected, since the old session is already gone
// by then.
void CpnMainWindow::connectTriggered()
{
    // closeAllTopologies() may process events, during which the window can start closing or
    // another login can begin; that is why m_closing and m_loginInProgress are looked at after it
    // and not before.
    if (!closeAllTopologies() || m_closing)
        return;
    // The end of a session offers a login once it has been handled; a login
    // already under way (its dialog, or the loading of its session) is that
    // offer, so a second one is not stacked on it.
    if (m_loginInProgress)
        return;
    // Set before the old session is ended, because that end queues another call of this method,
    // which has to find the flag set and return.
    m_loginInProgress = true;
    disconnectIfIdle();

    QSharedPointer<Korrin::SessionHelper> helper;
    {
        // The inner block destroys the dialog, with any reference to the helper it keeps, before
        // openSession() runs.
        ConnectionDialog dialog(this, s_loginServiceFactory ? s_loginServiceFactory() : nullptr);
        dialog.setWindowTitle(tr("caprona - Login window"));
        connect(&dialog, &ConnectionDialog::connecting, this, &CpnMainWindow::_connectStartedSlot);
        connect(&dialog, &ConnectionDialog::connectFailed, this, &CpnMainWindow::_connectEndedSlot);
        if (dialog.exec() == QDialog::Accepted) {
            // Takes back the loading step that _connectStartedSlot() opened; after a failed
            // attempt the connectFailed signal does this instead.
            _connectEndedSlot();
            helper = dialog.sessionHelper();
        }
    }
    // The session holds the only reference to its helper: letting go of it
    // ends the session at once.
    if (helper)
        openSession(std::move(helper));
    // openSession() already resets the flag once a session stands; this covers a cancelled dialog
    // and a session that could not be created.
    m_loginInProgress = false;
}

void CpnMainWindow::_connectStartedSlot()
{
    loadingStarted(tr("Connecting..."));
}

void CpnMainWindow::_connectEndedSlot()
{
    loadingEnded(tr("Connecting..."));
}

// Turns the helper of a successful login into the current session and fills the window from it. It
// returns only after the dialog for choosing topologies has been dealt with, and the session may
// already have ended by then.
void CpnMainWindow::openSession(QSharedPointer<Korrin::SessionHelper> helper)
{
    disconnectIfIdle();
    loadingStarted(tr("Initialization"));

    m_session = CapronaSession::create(helper, this);
    // On failure m_session stays null and the session actions stay disabled, so the user can
    // simply connect again.
    if (!m_session) {
        loadingEnded(tr("Initialization failed"));
        return;
    }
    // Connected before connectTriggered() is connected to the same signal below. Slots run in that
    // order, so the lost-connection box is closed and m_session is reset before the next login is
    // even queued.
    connect(m_session, &CapronaSession::disconnected, this, &CpnMainWindow::_sessionDisconnectedSlot);

    m_actionConnectionStatus->setText(tr("Connected (%1@%2)").arg(m_session->userName(), m_session->sessionInfo().serverAddress));
    m_actionConnectionStatus->setIcon(QIcon(pixmapFromResource(ICON_STARTED_14)));
    m_statusBar->setNetworkStatus(ConnectionStatusWidget::Connected, QString());

    m_entityCatalogModel->setEntryCatalog(m_session->entityEntryCatalog());
    m_topologyCatalogModel->setSources(m_session->topologyAdministrator());

    VsrClient::Session *clientSession = VsrClient::Session::instance();
    if (clientSession && clientSession->tracerManager())
        connect(clientSession->tracerManager(), &VsrClient::TracerManager::newTrace, this, &CpnMainWindow::_newTraceSlot);

    setSessionActionsEnabled(true);
    loadingEnded(tr("Session established"));
    // Sent after the catalog models have their sources and the actions are enabled, so receivers
    // find the window ready for the session.
    emit sessionConnected(m_session);

    if (clientSession) {
        m_usersModel->setUserManager(clientSession->userManager());
        m_groupsModel->setUserManager(clientSession->userManager());
    }

    // Lets go of this method's own reference. Kept, it would hold the helper through the topology
    // dialog below, and the session could not end by dropping its reference.
    helper.clear();

    if (clientSession && clientSession->entityEntryCatalog())
        connect(clientSession->entityEntryCatalog(), &VsrClient::Catalog::updateACLFailed, this,
                &CpnMainWindow::_updateACLFailedSlot);
    // The casts give both catalogs the common base type that the list needs. Failed requests are
    // reported for both, failed ACL updates only for the entity catalog.
    for (VsrClient::Catalog *catalog : {static_cast<VsrClient::Catalog *>(m_session->entityEntryCatalog()),
                                        static_cast<VsrClient::Catalog *>(m_session->topologyEntryCatalog())}) {
        if (catalog)
            connect(catalog, &VsrClient::Catalog::requestFailed, this, &CpnMainWindow::_catalogRequestFailedSlot);
    }

    // After every end of this session the login dialog is offered again.
    connect(m_session, &CapronaSession::disconnected, this, &CpnMainWindow::connectTriggered, Qt::QueuedConnection);

    // The login is over: a loss from now on, even while the catalog dialog
    // below is open, offers a new one.
    m_loginInProgress = false;
    // Right after login the user chooses the topologies to open.
    m_topologyWidget->on_action_Open_topology_triggered();
}

// Brings the window back to its disconnected state, whether the end was asked for or not. Called
// directly by the session's signal, possibly while disconnectSession() is still inside
// disconnect().
void CpnMainWindow::_sessionDisconnectedSlot()
{
    // Sent first, while m_session still points to the ending session, so receivers can still reach
    // it through the window.
    emit sessionDisconnected();
    setSessionActionsEnabled(false);
    if (m_usersModel)
        m_usersModel->clear();
    if (m_groupsModel)
        m_groupsModel->clear();
    clearCatalogModels();

    if (m_disconnectionRequested || !m_session) {
        m_actionConnectionStatus->setText(tr("Disconnected"));
        m_actionConnectionStatus->setIcon(QIcon(pixmapFromResource(ICON_UNDEFINED_14)));
        m_statusBar->setNetworkStatus(ConnectionStatusWidget::Disconnected, QString());
    } else {
        // The log pane keeps the loss with its time, once the box is gone.
        qWarning().noquote() << tr("Connection to server lost.");
        // The window no longer says "Connected" while the box is shown.
        m_actionConnectionStatus->setText(tr("Connection lost"));
        m_actionConnectionStatus->setIcon(QIcon(pixmapFromResource(ICON_ERROR_14)));
        m_statusBar->setNetworkStatus(ConnectionStatusWidget::Error, tr("Connection lost"));
        QMessageBox box(QMessageBox::Critical, tr("Connection lost"), tr("Connection to server lost."), QMessageBox::Ok,
                        this);
        box.setDefaultButton(QMessageBox::Ok);
        // Blocks here until the user confirms, with the session pointer still set; the clean-up
        // below follows afterwards.
        box.exec();
    }

    // Reset so that a later loss of the next session is not taken for a requested end.
    m_disconnectionRequested = false;
    // Saves of the ended session will not report back, so the count is dropped; this also releases
    // a closeAllTopologies() that is waiting on it.
    m_serverOperations = 0;
    m_session = nullptr;

    // A catalog entry copied during the ended session means nothing now.
    QClipboard *clipboard = QApplication::clipboard();
    const QMimeData *data = clipboard ? clipboard->mimeData() : nullptr;
    // Only content in the client's own format is removed; text or images copied elsewhere stay on
    // the clipboard.
    if (data && data->hasFormat(QStringLiteral("caprona/catalog-entry")))
        clipboard->clear();
}

// Opens one step of a possibly overlapping loading and shows a single box for all of them.
// Example: "Initialization" makes the count 1 and creates the box, "Entity catalog" makes it 2 and
// changes only the text. Each call needs one matching loadingEnded().
void CpnMainWindow::loadingStarted(QString message)
{
    ++m_loadingSteps;
    if (!m_loadingBox) {
        m_loadingBox = new QMessageBox(this);
        m_loadingBox->setWindowTitle(QCoreApplication::applicationName());
        m_loadingBox->setIcon(QMessageBox::Information);
        m_loadingBox->setStandardButtons(QMessageBox::NoButton);
        m_loadingBox->setText(tr("Loading data..."));
        m_loadingBox->setAttribute(Qt::WA_ShowModal, true);
        m_loadingBox->show();
    }
    m_loadingBox->setInformativeText(tr("Loading: %1").arg(message));
}

// Closes one step; the box goes only when the last one ends. In the example of two steps, "Session
// established" brings the count from 2 to 1 and the box stays until the catalog's step ends too.
void CpnMainWindow::loadingEnded(QString message)
{
    if (m_loadingBox)
        m_loadingBox->setInformativeText(tr("Completed: %1").arg(message));
    --m_loadingSteps;
    if (m_loadingSteps == 0 && m_loadingBox) {
        m_loadingBox->hide();
        // Deleted later, as this may be called from within the box's own event handling; the
        // pointer is reset at once so that the next loadingStarted() makes a new box.
        m_loadingBox->deleteLater();
        m_loadingBox = nullptr;
    }
}

// Follows the first filling of the entity catalog as a single loading step; later changes are
// ignored. With counts 5, 3, 0 the first call opens the step, the second shows "3 entities left"
// and the third closes it.
void CpnMainWindow::entityCatalogLoadingSlot(int transactionCount, bool initialLoading)
{
    if (!initialLoading)
        return;
    if (m_entityCatalogLoading && transactionCount > 0) {
        if (m_loadingBox)
            m_loadingBox->setInformativeText(tr("%n entities left", nullptr, transactionCount));
    } else if (transactionCount != 0) {
        m_entityCatalogLoading = true;
        loadingStarted(tr("Entity catalog"));
    } else {
        m_entityCatalogLoading = false;
        loadingEnded(tr("Entity catalog"));
    }
}

void CpnMainWindow::_newTraceSlot(QString message, QDateTime messageDate)
{
    // The trace keeps its own time instead of the time it arrives. Once the destructor has reset
    // the window pointer, traces are dropped.
    if (mainWindow())
        addLogMessage(LogMessageItem::MasterInfo, message, messageDate);
}

void CpnMainWindow::_updateACLFailedSlot(QString errorMessage)
{
    // The server's message is shown as plain text.
    QMessageBox box(QMessageBox::Critical, tr("Error"), errorMessage, QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void CpnMainWindow::_catalogRequestFailedSlot(qlonglong, QString reason)
{
    // One box gathers the failures of a burst of requests (a deletion of
    // many entries).
    GatheringMessageBox::show(m_requestFailureBox, this, tr("Request failed"), reason, QStringLiteral("\n"));
}

// The session is kept when a topology could not be closed. After a successful end the login dialog
// appears by itself, through the queued connection made in openSession().
void CpnMainWindow::_disconnectTriggered()
{
    if (closeAllTopologies())
        disconnectIfIdle();
}

void CpnMainWindow::on_action_About_triggered()
{
    AboutDialog dialog(this);
    dialog.exec();
}

void CpnMainWindow::on_actionUser_Manager_triggered()
{
    if (!m_session)
        return;
    auto *window = new UserManagerTabs(this);
    // Without this flag a widget with a parent would be drawn inside the main window instead of in
    // a window of its own.
    window->setWindowFlag(Qt::Window);
    window->setWindowTitle(tr("User Manager"));
    window->showMaximized();
}

void CpnMainWindow::on_actionPlatform_Monitor_triggered()
{
    if (!m_session)
        return;
    // A new window on every trigger; it is hidden when closed and lives as
    // long as this window.
    auto *window = new PlatformMonitorContainer(this, Qt::Window);
    window->setWindowTitle(tr("Platform Monitor"));
    window->showMaximized();
}

void CpnMainWindow::on_action_Iso_Manager_triggered()
{
    if (!m_session)
        return;
    IsoManagerDialog dialog(this);
    dialog.exec();
}

void CpnMainWindow::on_actionSettings_triggered()
{
    // The dialog works on the user's own account, so it needs a current user as well as a session.
    if (!m_session || !m_session->currentUser())
        return;
    AccountDialog dialog(this);
    dialog.exec();
}

void CpnMainWindow::on_action_Import_triggered()
{
    if (!m_session)
        return;
    ImportDialog dialog(this);
    dialog.exec();
}

void CpnMainWindow::on_action_Entry_Maker_triggered()
{
    if (!m_session)
        return;
    EntryMakerDialog dialog(this);
    dialog.exec();
}

// Unlike its neighbours it needs no session, so the settings can be changed before the first
// login.
void CpnMainWindow::on_action_Options_triggered()
{
    ApplicationSettingsDialog dialog(nullptr);
    dialog.exec();
}

// Ticking the entry records each dock's visibility under its object name and hides it; unticking
// puts the recorded state back. A dock that was already closed by the user thus stays closed.
void CpnMainWindow::hideDocks(bool hide)
{
    const QList<QDockWidget *> docks = m_dockWidgets;
    for (QDockWidget *dock : docks) {
        if (hide) {
            m_dockVisibility.insert(dock->objectName(), dock->isVisible());
            dock->hide();
        } else {
            dock->setVisible(m_dockVisibility.value(dock->objectName(), false));
        }
    }
}

// Unticking comes first because it runs hideDocks(false) when the entry was ticked; done
// afterwards, that would override the default layout with the recorded visibility.
void CpnMainWindow::restoreDefaultView(const QByteArray &state)
{
    m_actionHideDockableWidgets->setChecked(false);
    restoreState(state, 0);
}

// Puts a separator and the actions at the top of the menu. With [A, B] added to a menu [x, y] the
// result is [separator, A, B, x, y], and a later call with [C] goes above that. An empty list adds
// nothing, not even the separator.
void CpnMainWindow::insertMenuActions(QMenu *menu, const QList<QAction *> &actions)
{
    if (actions.isEmpty())
        return;
    // Null for an empty menu, and Qt then appends instead of inserting, which gives the same
    // order.
    QAction *anchor = menu->actions().value(0, nullptr);
    menu->insertSeparator(anchor);
    menu->insertActions(anchor, actions);
}

void CpnMainWindow::addFileMenuActions(QList<QAction *> actions)
{
    insertMenuActions(m_menuFile, actions);
}

void CpnMainWindow::addEditMenuActions(QList<QAction *> actions)
{
    insertMenuActions(m_menuEdit, actions);
}

// Saves the layout, closes the topologies and ends the session before the window may go. The
// settings are written first and so are stored even when the closing is then refused.
void CpnMainWindow::closeEvent(QCloseEvent *event)
{
    const QList<QDockWidget *> docks = m_dockWidgets;
    for (QDockWidget *dock : docks) {
        if (m_dockVisibility.contains(dock->objectName()))
            dock->setVisible(m_dockVisibility.value(dock->objectName()));
    }

    {
        QScopedPointer<QSettings> settings(openSettings(nullptr));
        settings->beginGroup(QStringLiteral("mainWindowSettings"));
        // Has to follow the loop above: the state includes each dock's visibility, and docks
        // hidden through hideDocks() would otherwise be stored as hidden.
        settings->setValue(QStringLiteral("mainWindowState"), saveState(0));
        if (settings->value(QStringLiteral("mainWindowSizeIsSaved"), true).toBool())
            settings->setValue(QStringLiteral("mainWindowGeometry"), saveGeometry());
        settings->endGroup();
    }

    // Set before the waiting steps below, so that a session end handled in their event loops does
    // not bring up a login dialog.
    m_closing = true;
    if (!closeAllTopologies()) {
        // The window stays in use, so logins have to be possible again.
        m_closing = false;
        event->ignore();
        return;
    }
    // The session is ended only after the topologies are closed, because their saves need it.
    disconnectIfIdle();
    restoreLogMessageHandler();
    clearSvgRenderers();
    event->accept();
}

} // namespace Cpn
