#ifndef CPN_CPNMAINWINDOW_H
#define CPN_CPNMAINWINDOW_H

#include "LogMessageItem.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QSharedPointer>

#include <functional>
#include <memory>

class QAction;
class QDockWidget;
class QMenu;
class QMenuBar;
class QThread;
class QToolBar;

namespace Korrin {
class SessionHelper;
}

namespace Cpn {

class CapronaStatusBar;
class LogMessageModel;
class LoginService;

// The single top-level window: menus, tool bars, docks, log pane and status
// bar; it opens the login dialog and keeps the session of a successful login.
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
    QSharedPointer<Korrin::SessionHelper> sessionHelper() const { return m_sessionHelper; }
    bool isMosaicTabEnabled() const { return m_mosaicTabEnabled; }
    bool isUsbRedirectionEnabled() const { return m_usbRedirectionEnabled; }
    QList<QDockWidget *> dockWidgets() const { return m_dockWidgets; }

    void addFileMenuActions(QList<QAction *> actions);
    void addEditMenuActions(QList<QAction *> actions);

    // The login dialogs of this window log in through services made here;
    // by default the service of this build.
    using LoginServiceFactory = std::function<std::unique_ptr<LoginService>()>;
    static void setLoginServiceFactory(LoginServiceFactory factory);

    // The GLib main-loop thread, stored by the application body.
    QThread *glibThread = nullptr;

signals:
    void sessionDisconnected();
    void sessionDisconnecting();
    void zoomValueChanged(int value);
    void newLogMessage(LogMessageItem::MessageType type, QString msg, QDateTime dateTime);

public slots:
    void addLogMessage(LogMessageItem::MessageType type, QString msg, QDateTime dateTime);
    void addLogMessage(LogMessageItem::MessageType type, QString msg);
    void connectTriggered();
    void zoomValueChangedSlot(int value);

private slots:
    void _disconnectTriggered();
    void on_action_About_triggered();
    void on_action_Options_triggered();
    void on_action_Import_triggered();
    void on_action_Iso_Manager_triggered();
    void on_action_Entry_Maker_triggered();
    void on_actionSettings_triggered();
    void on_actionPlatform_Monitor_triggered();
    void on_actionUser_Manager_triggered();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    explicit CpnMainWindow(QWidget *parent = nullptr);

    void _initWindow();
    void setupForm();
    void createToolBars();
    void createDocks();
    void _updateToolActions();
    void setSessionActionsEnabled(bool connected);
    // Ends the session of the last login, as the user's request.
    void endSession();
    void hideDocks(bool hide);
    void restoreDefaultView(const QByteArray &state);
    void insertMenuActions(QMenu *menu, const QList<QAction *> &actions);

    LogMessageModel *m_logMessageModel = nullptr;
    QSharedPointer<Korrin::SessionHelper> m_sessionHelper;
    bool m_mosaicTabEnabled = false;
    bool m_usbRedirectionEnabled = true;
    CapronaStatusBar *m_statusBar = nullptr;
    bool m_closing = false;
    bool m_loginDialogOpen = false;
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
    QWidget *m_topologyWidget = nullptr;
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
