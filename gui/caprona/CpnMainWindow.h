#ifndef CPN_CPNMAINWINDOW_H
#define CPN_CPNMAINWINDOW_H

#include "LogMessageItem.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QSharedPointer>

#include <functional>
#include <memory>

class QAction;
class QDockWidget;
class QMenu;
class QMenuBar;
class QThread;
class QToolBar;

class QMessageBox;

namespace Korrin {
class SessionHelper;
}

namespace VsrClient {
class EntityEntryCatalog;
class TopologyEntryCatalog;
class TopologyManager;
}

namespace Cpn {

class CapronaSession;
class CapronaStatusBar;
class EntityCatalogModel;
class EntityToolBar;
class LogMessageModel;
class LoginService;
class TopologyCatalogModel;
class TopologyTabBarContent;
class TopologyToolBarContent;
class TopologyWidget;
class UsersModel;
class GroupsModel;

// The single top-level window: menus, tool bars, docks, log pane and status
// bar. It opens the login dialog, turns a successful login into the GUI
// session, feeds the shared models and ends sessions.
class CpnMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    ~CpnMainWindow() override;

    // Creates the window on the first call (and runs its set-up once).
    static CpnMainWindow *instance(QWidget *parent = nullptr);
    // The window, or null before instance() made it or after it was destroyed.
    static CpnMainWindow *mainWindow();

    LogMessageModel *logMessageModel() const { return m_logMessageModel; }
    CapronaStatusBar *capronaStatusBar() const { return m_statusBar; }
    // The current GUI session, null while disconnected.
    CapronaSession *session() const { return m_session; }
    // Of the current session: test session() first.
    VsrClient::EntityEntryCatalog *entityEntryCatalog() const;
    VsrClient::TopologyEntryCatalog *topologyEntryCatalog() const;
    VsrClient::TopologyManager *topologyManager() const;
    EntityCatalogModel *entityCatalogModel() const { return m_entityCatalogModel; }
    TopologyCatalogModel *topologyCatalogModel() const { return m_topologyCatalogModel; }
    // Made by _initWindow.
    UsersModel *usersModel() const { return m_usersModel; }
    GroupsModel *groupsModel() const { return m_groupsModel; }
    bool isMosaicTabEnabled() const { return m_mosaicTabEnabled; }
    bool isUsbRedirectionEnabled() const { return m_usbRedirectionEnabled; }
    QList<QDockWidget *> dockWidgets() const { return m_dockWidgets; }
    // The central topology workspace; exists as soon as the window does.
    TopologyWidget *topologyWidget() const { return m_topologyWidget; }

    void addFileMenuActions(QList<QAction *> actions);
    void addEditMenuActions(QList<QAction *> actions);

    // The login dialogs of this window log in through services made here;
    // by default the service of this build.
    using LoginServiceFactory = std::function<std::unique_ptr<LoginService>()>;
    static void setLoginServiceFactory(LoginServiceFactory factory);

    // The GLib main-loop thread, stored by the application body.
    QThread *glibThread = nullptr;

    // Closes the open topologies before a session ends; false when the user
    // cancelled or a save failed, and the caller must not go on.
    bool closeAllTopologies();
    // Topology loads, creations and saves running on the server.
    int serverOperationCount() const { return m_serverOperations; }
    void openSession(QSharedPointer<Korrin::SessionHelper> helper);
    void disconnectSession(bool userRequested);

signals:
    void sessionConnected(Cpn::CapronaSession *session);
    void sessionDisconnected();
    void sessionDisconnecting();
    void zoomValueChanged(int value);
    void newLogMessage(LogMessageItem::MessageType type, QString msg, QDateTime dateTime);

public slots:
    void addLogMessage(LogMessageItem::MessageType type, QString msg, QDateTime dateTime);
    void addLogMessage(LogMessageItem::MessageType type, QString msg);
    void connectTriggered();
    // Server operations the user waits for (load, create, save a topology).
    void remoteProcessStarted(QString title, QString message);
    void remoteProcessEnded();
    void loadingStarted(QString message);
    void loadingEnded(QString message);
    void entityCatalogLoadingSlot(int transactionCount, bool initialLoading);
    void zoomValueChangedSlot(int value);

private slots:
    void _connectStartedSlot();
    void _connectEndedSlot();
    void _disconnectTriggered();
    void _sessionDisconnectedSlot();
    void _newTraceSlot(QString message, QDateTime messageDate);
    void _updateACLFailedSlot(QString errorMessage);
    // A catalog request refused or failed: its reason joins the failure box,
    // opened without blocking if none is shown.
    void _catalogRequestFailedSlot(qlonglong itemId, QString reason);
    void _closeTopologiesFailedSlot();
    void on_action_About_triggered();
    void on_action_Options_triggered();
    void on_actionUser_Manager_triggered();
    void on_actionPlatform_Monitor_triggered();
    void on_action_Iso_Manager_triggered();
    void on_actionSettings_triggered();
    void on_action_Import_triggered();
    void on_action_Entry_Maker_triggered();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    explicit CpnMainWindow(QWidget *parent = nullptr);

    void _initWindow();
    void setupForm();
    void createToolBars();
    void createDocks();
    void setSessionActionsEnabled(bool connected);
    // Empties the shared catalog models, whose rows point into the
    // session's catalogs.
    void clearCatalogModels();
    // Ends the current session as the user's request, unless a loading box
    // is open.
    void disconnectIfIdle();
    void hideDocks(bool hide);
    void restoreDefaultView(const QByteArray &state);
    void insertMenuActions(QMenu *menu, const QList<QAction *> &actions);

    TopologyCatalogModel *m_topologyCatalogModel = nullptr;
    LogMessageModel *m_logMessageModel = nullptr;
    EntityCatalogModel *m_entityCatalogModel = nullptr;
    UsersModel *m_usersModel = nullptr;
    GroupsModel *m_groupsModel = nullptr;
    CapronaSession *m_session = nullptr;
    bool m_disconnectionRequested = false;
    int m_serverOperations = 0;
    int m_loadingSteps = 0;
    QMessageBox *m_loadingBox = nullptr;
    QPointer<QMessageBox> m_requestFailureBox;
    bool m_entityCatalogLoading = false;
    bool m_closingResult = true;
    bool m_mosaicTabEnabled = false;
    bool m_usbRedirectionEnabled = true;
    CapronaStatusBar *m_statusBar = nullptr;
    bool m_closing = false;
    bool m_loginInProgress = false;
    QList<QDockWidget *> m_dockWidgets;
    QHash<QString, bool> m_dockVisibility;

    // The form.
    QAction *m_actionQuit = nullptr;
    QAction *m_actionAbout = nullptr;
    QAction *m_actionOptions = nullptr;
    QAction *m_actionImport = nullptr;
    QAction *m_actionIsoManager = nullptr;
    QAction *m_actionEntryMaker = nullptr;
    QAction *m_actionConnectionStatus = nullptr;
    QAction *m_actionConnect = nullptr;
    QAction *m_actionDisconnect = nullptr;
    QAction *m_actionSettings = nullptr;
    QAction *m_actionPlatformMonitor = nullptr;
    QAction *m_actionUserManager = nullptr;
    QAction *m_actionRestoreDefaultView = nullptr;
    QAction *m_actionHideDockableWidgets = nullptr;
    TopologyWidget *m_topologyWidget = nullptr;
    TopologyTabBarContent *m_tabBarContent = nullptr;
    TopologyToolBarContent *m_topologyToolBarContent = nullptr;
    EntityToolBar *m_entityToolBar = nullptr;
    QMenuBar *m_menubar = nullptr;
    QMenu *m_menuFile = nullptr;
    QMenu *m_menuView = nullptr;
    QMenu *m_menuHelp = nullptr;
    QMenu *m_menuEdit = nullptr;
    QMenu *m_menuTools = nullptr;
    QMenu *m_menuAccount = nullptr;
    QMenu *m_menuWindow = nullptr;
};

} // namespace Cpn

#endif // CPN_CPNMAINWINDOW_H
