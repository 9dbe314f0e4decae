/*
 * Runs one CpnMainWindow through its life against a loopback framework: first start, login, failed
 * login, lost connection, docks, menus, logging and close. Qt Test calls the slots in the order
 * they are declared, and they share the window, the framework and the session that earlier slots
 * leave behind. Modal dialogs run inside the call that opens them, so a handler is registered with
 * CpnTest::answerModal before an action is triggered. Handlers then act on their dialog through
 * queued calls, which run once the handler has returned. The first slot creates the window and the
 * last one deletes it.
 */
#include "CapronaSession.h"
#include "CapronaStatusBar.h"
#include "ConnectionDialog.h"
#include "CpnMainWindow.h"
#include "EntityCatalogModel.h"
#include "GroupsModel.h"
#include "UsersModel.h"
#include "LogMessageModel.h"
#include "LoginService.h"
#include "ModalAnswer.h"
#include "TopologyCatalogModel.h"

#include <LoopbackFramework.h>
#include <RemoteManager.h>

#include <libvsrclient/EntityEntryCatalog.h>
#include <libvsrclient/TopologyEntryCatalog.h>

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QtTest>

#include <thread>

using namespace Cpn;

class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    // Handed to useTemporarySettings before the window exists. QTemporaryDir removes the directory
    // when the test object is destroyed.
    QTemporaryDir m_dir;
    // Started in initTestCase, and stopped and started again after each killRouter(). Logins read
    // routerPort() afresh, so none of them depends on the port staying the same across a restart.
    LoopbackFramework m_framework;
    // Set in initTestCase and deleted in closeSavesStateAndRestoresHandler, which therefore has to
    // stay the last slot.
    CpnMainWindow *m_window = nullptr;
    // Written by the handler in answerLogin. Tests clear it before they expect a dialog, because a
    // title left from an earlier one would satisfy the comparison.
    QString m_loginTitle;
    // Counts over the whole run and is not reset, so a test notes the value first and compares the
    // difference.
    int m_catalogDialogs = 0;

    // The name has to be the objectName of an existing action: findChild gives null on a miss, and
    // callers use the result directly.
    QAction *action(const char *name) const
    {
        return m_window->findChild<QAction *>(QString::fromLatin1(name));
    }
    QDockWidget *dock(const char *name) const
    {
        return m_window->findChild<QDockWidget *>(QString::fromLatin1(name));
    }
    // The order follows dockWidgets(), so two results can be compared as lists. isVisible() is
    // also false while the main window itself is hidden, so this is meaningful only once the
    // window is shown.
    QStringList visibleDocks() const
    {
        QStringList names;
        for (QDockWidget *d : m_window->dockWidgets()) {
            if (d->isVisible())
                names << d->objectName();
        }
        return names;
    }
    // Separators become "-", so a single list comparison checks texts, order and grouping
    // together. Texts keep their "&" mnemonics.
    static QStringList actionTexts(QMenu *menu)
    {
        QStringList texts;
        for (QAction *a : menu->actions())
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return texts;
    }
    // Fills the login form and presses Connect.
    static void submitLogin(ConnectionDialog *dialog, const QString &server, const QString &user,
                            const QString &password)
    {
        // The fields are found by objectName, so renaming one in the dialog has to be matched
        // here. setEditText() sets the combo box's text without needing an entry of that name in
        // its list.
        dialog->findChild<QLineEdit *>(QStringLiteral("serverEdit"))->setText(server);
        dialog->findChild<QComboBox *>(QStringLiteral("userNameEdit"))->setEditText(user);
        dialog->findChild<QLineEdit *>(QStringLiteral("passwordEdit"))->setText(password);
        dialog->findChild<QPushButton *>(QStringLiteral("connectButton"))->click();
    }
    // Answers the next login dialog: logs in to the loopback framework as
    // its administrator, or cancels.
    void answerLogin(bool login)
    {
        const QString server = QStringLiteral("127.0.0.1:%1").arg(m_framework.routerPort());
        const QString user = m_framework.adminName();
        const QString password = m_framework.adminPassword();
        CpnTest::answerModal([=](QWidget *modal) {
            auto *dialog = qobject_cast<ConnectionDialog *>(modal);
            // False means the widget was not the one awaited; true, further down, means it has
            // been dealt with.
            if (!dialog)
                return false;
            m_loginTitle = dialog->windowTitle();
            // Registered before the login is submitted, because the catalog dialog opens as part
            // of that login, before the triggering call returns to the test.
            if (login)
                closeTopologyCatalog();
            // Queued so that this handler returns first. Submitting opens further modal dialogs,
            // which would otherwise run nested inside the handler.
            QMetaObject::invokeMethod(dialog, [=] {
                if (login)
                    submitLogin(dialog, server, user, password);
                else
                    dialog->reject();
            }, Qt::QueuedConnection);
            return true;
        }, 30000);
    }
    // The topology catalog dialog opens after every login: counted, then
    // closed without choosing.
    void closeTopologyCatalog()
    {
        // inherits() compares the class name as text, so the dialog's header is not needed here.
        // The static_cast below relies on that class deriving from QDialog.
        CpnTest::answerModal([this](QWidget *modal) {
            if (!modal->inherits("Cpn::TopologyDialog"))
                return false;
            ++m_catalogDialogs;
            QMetaObject::invokeMethod(modal, [modal] { static_cast<QDialog *>(modal)->reject(); }, Qt::QueuedConnection);
            return true;
        }, 30000);
    }
    // Logs in through the Connect action and waits for the loaded session.
    bool logIn()
    {
        // The handler has to be in place before trigger(), which returns only when the login
        // dialog is finished. That is why the session can be tested straight afterwards without
        // polling.
        answerLogin(true);
        action("actionConnect")->trigger();
        return m_window->session() != nullptr;
    }
    // The window's message boxes other than the loading box.
    QStringList messageBoxes() const
    {
        // Skips hidden boxes and filters by nothing else, so a test that expects an empty list
        // fails on whichever box of the window is still visible.
        QStringList texts;
        for (QMessageBox *box : m_window->findChildren<QMessageBox *>()) {
            if (box->isVisible())
                texts << box->text();
        }
        return texts;
    }

private slots:
    // The order matters: temporary settings, a running framework, the application names and the
    // login service factory all have to be ready before instance() builds the window and opens its
    // first login dialog.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        CpnTest::useTemporarySettings(m_dir);
        QVERIFY2(m_framework.start(), qPrintable(m_framework.errorString()));
        // The window titles checked later contain the application name and version, and the last
        // slot opens QSettings under the same organization and application names. A change here
        // has to be repeated there.
        QCoreApplication::setOrganizationName(QStringLiteral("ostrelle"));
        QCoreApplication::setApplicationName(QStringLiteral("caprona"));
        QCoreApplication::setApplicationVersion(QStringLiteral("3.8.1"));
        CpnMainWindow::setLoginServiceFactory([] { return LoginService::create(); });

        QVERIFY(!CpnMainWindow::mainWindow());
        // instance() shows the login dialog before it returns, so the answer is registered first
        // and m_loginTitle can be compared directly. Cancelling leaves the window without a
        // session, as the next two slots expect.
        answerLogin(false);
        m_window = CpnMainWindow::instance(nullptr);
        QCOMPARE(m_loginTitle, QStringLiteral("caprona - Login window"));
        QCOMPARE(CpnMainWindow::instance(nullptr), m_window);
        QCOMPARE(CpnMainWindow::mainWindow(), m_window);
        // The dock checks use isVisible(), which needs the main window to be shown.
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        // Consoles can be opened from the first topology on.
        QVERIFY(RemoteAccess::RemoteManager::instance());
        QCOMPARE(RemoteAccess::RemoteManager::instance()->parent(), m_window);
    }

    // Depends on running before any slot that moves docks or inserts menu entries, and on settings
    // that hold no saved layout.
    void firstStartLayout()
    {
        QCOMPARE(m_window->windowTitle(), QStringLiteral("caprona 3.8.1 MIRAL - OSTRELLE"));
        // The Monitoring dock's table and its header take their share.
        QCOMPARE(m_window->size(), QSize(1137, 634));
        QCOMPARE(m_window->dockWidgetArea(dock("entityCatalogDockWidget")), Qt::LeftDockWidgetArea);
        for (const char *name : {"topologyListDockWidget", "topologyOverviewDockWidget", "topologyContentDockWidget",
                                 "entityMonitorDockWidget"})
            QCOMPARE(m_window->dockWidgetArea(dock(name)), Qt::RightDockWidgetArea);
        QCOMPARE(m_window->dockWidgetArea(dock("logMessageDockWidget")), Qt::BottomDockWidgetArea);
        QCOMPARE(dock("logMessageDockWidget")->windowTitle(), QStringLiteral("Logs"));
        QCOMPARE(dock("entityMonitorDockWidget")->windowTitle(), QStringLiteral("Monitoring"));

        const char *bars[] = {"topologyToolBar", "entityToolBar", "topologyTabBar"};
        const bool breaks[] = {true, true, false};
        for (int i = 0; i < 3; ++i) {
            auto *bar = m_window->findChild<QToolBar *>(QString::fromLatin1(bars[i]));
            QVERIFY(bar);
            QCOMPARE(m_window->toolBarArea(bar), Qt::TopToolBarArea);
            QVERIFY(!bar->isMovable());
            // breaks[i - 1] belongs to bar i: entityToolBar (i = 1) is compared with breaks[0] and
            // topologyTabBar (i = 2) with breaks[1]. Both are true, so each starts a new row. The
            // first bar has no row before it and is not compared.
            if (i > 0)
                QCOMPARE(m_window->toolBarBreak(bar), breaks[i - 1]);
        }

        QStringList menus;
        for (QAction *a : m_window->menuBar()->actions())
            menus << a->text();
        QCOMPARE(menus, (QStringList{"&File", "&Edit", "&Tools", "&View", "&Account", "&Window", "&Help"}));
        auto *account = m_window->findChild<QMenu *>(QStringLiteral("menuAccount"));
        QCOMPARE(actionTexts(account), (QStringList{"Disconnected", "-", "Connect", "-", "&Disconnect", "-", "&Settings"}));
        // The topology workspace's entries come first.
        auto *file = m_window->findChild<QMenu *>(QStringLiteral("menu_File"));
        QCOMPARE(actionTexts(file), (QStringList{"-", "New topology", "Open topology", "Save topology",
                                                 "Save topology as...", "-", "Close", "Close All", "-", "Print",
                                                 "Screenshot", "-", "&Options", "-", "&Quit"}));
        // Positions count from 0 and include separators, so 9 is "Print" and 10 is "Screenshot" in
        // the list above. Both carry a submenu.
        QCOMPARE(file->actions().at(9)->menu()->actions().size(), 3);
        QCOMPARE(file->actions().at(10)->menu()->actions().size(), 4);
        auto *edit = m_window->findChild<QMenu *>(QStringLiteral("menu_Edit"));
        QCOMPARE(actionTexts(edit), (QStringList{"-", "Topology properties"}));
        auto *view = m_window->findChild<QMenu *>(QStringLiteral("menu_View"));
        // mid(5) leaves the first five entries of the View menu out of the comparison, so changes
        // among their texts are not noticed here, but a change in their number shifts the rest.
        QCOMPARE(actionTexts(view).mid(5), (QStringList{"Logs", "-", "Restore Default View", "Hide dockable widgets"}));
        QVERIFY(!QCoreApplication::testAttribute(Qt::AA_DontShowIconsInMenus));
    }

    void actionsBeforeLogin()
    {
        // Relies on the login cancelled in initTestCase, so there has been no session yet. The
        // name passed to QVERIFY2 shows which action failed.
        QVERIFY(action("actionConnect")->isEnabled());
        for (const char *name : {"actionDisconnect", "actionSettings", "actionUser_Manager", "actionPlatform_Monitor",
                                 "action_Import", "action_Iso_Manager", "action_Entry_Maker", "actionConnectionStatus"})
            QVERIFY2(!action(name)->isEnabled(), name);
        QVERIFY(action("action_Options")->isEnabled());
        QCOMPARE(action("actionConnect")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+K")));
    }

    // Covers one complete session. Each state that login switches on is checked again after the
    // disconnect, so an action or model added to one half usually belongs in the other as well.
    void loginAndDisconnect()
    {
        // The spies are created before logIn() because sessionConnected is emitted inside that
        // call, and its count is compared without waiting.
        QSignalSpy connected(m_window, &CpnMainWindow::sessionConnected);
        QSignalSpy disconnecting(m_window, &CpnMainWindow::sessionDisconnecting);
        QSignalSpy disconnected(m_window, &CpnMainWindow::sessionDisconnected);
        const int catalogDialogs = m_catalogDialogs;
        QVERIFY(logIn());
        QCOMPARE(connected.size(), 1);
        QCOMPARE(m_catalogDialogs, catalogDialogs + 1);
        QCOMPARE(connected.at(0).at(0).value<CapronaSession *>(), m_window->session());
        QCOMPARE(CapronaSession::instance(), m_window->session());
        const QString status = QStringLiteral("Connected (%1@127.0.0.1)").arg(m_framework.adminName());
        QCOMPARE(action("actionConnectionStatus")->text(), status);
        QCOMPARE(m_window->capronaStatusBar()->connectionStatus()->text(), status);
        QVERIFY(!action("actionConnect")->isEnabled());
        // Only actions whose windows exist are offered.
        for (const char *name : {"actionDisconnect", "action_Options", "action_About", "actionSettings",
                                 "actionUser_Manager", "action_Import", "actionPlatform_Monitor", "action_Entry_Maker",
                                 "action_Iso_Manager"})
            QVERIFY2(action(name)->isEnabled(), name);

        // Each User Manager opens a window of its own, owned by the main
        // window; Settings runs the own-account dialog.
        const int windows = m_window->findChildren<QWidget *>(QStringLiteral("UserManagerTabs")).size();
        // Triggered twice to show that the second call opens another window instead of raising the
        // first. The count taken before makes the expected total windows + 2.
        action("actionUser_Manager")->trigger();
        action("actionUser_Manager")->trigger();
        const QList<QWidget *> managers = m_window->findChildren<QWidget *>(QStringLiteral("UserManagerTabs"));
        QCOMPARE(managers.size(), windows + 2);
        // Having the main window as parent would normally embed a widget; isWindow() confirms that
        // it is still a top-level window.
        QVERIFY(managers.last()->isWindow());
        QCOMPARE(managers.last()->windowTitle(), QStringLiteral("User Manager"));
        for (QWidget *manager : managers)
            manager->close();
        QString accountTitle;
        // The handler may write to a local by reference because trigger() below returns only after
        // the dialog has closed, so the title is set by the time it is compared.
        CpnTest::answerModal([&accountTitle](QWidget *modal) {
            if (modal->objectName() != QLatin1String("AccountDialog"))
                return false;
            accountTitle = modal->windowTitle();
            // Invoked by name, since the handler holds a plain QWidget pointer and reject() is a
            // slot of QDialog.
            QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
            return true;
        });
        action("actionSettings")->trigger();
        QCOMPARE(accountTitle, QStringLiteral("Account settings"));
        // The loading box closed with the last loading step; the shared
        // models show the session's catalogs.
        QVERIFY(messageBoxes().isEmpty());
        QVERIFY(m_window->entityCatalogModel()->rowCount() > 0);
        QVERIFY(m_window->topologyCatalogModel()->rowCount() > 0);
        // Polled, unlike the two catalogs above: those have to be filled when the login returns,
        // while the users may arrive later.
        QTRY_VERIFY(m_window->usersModel()->rowCount() > 0);
        QVERIFY(m_window->groupsModel()->rowCount() >= 0);

        // The catalog rows are gone before the session drops the entries
        // they show.
        int topologyRowsAtCatalogEnd = -1;
        // -1 stands for a handler that has not run. Comparing with 0 later therefore fails both
        // when rows are left and when the catalog was never destroyed.
        int entityRowsAtCatalogEnd = -1;
        connect(m_window->topologyEntryCatalog(), &QObject::destroyed, this, [&] {
            topologyRowsAtCatalogEnd = m_window->topologyCatalogModel()->rowCount();
        });
        connect(m_window->entityEntryCatalog(), &QObject::destroyed, this, [&] {
            entityRowsAtCatalogEnd = m_window->entityCatalogModel()->rowCount();
        });

        // The end of a session offers the login dialog again.
        m_loginTitle.clear();
        answerLogin(false);
        action("actionDisconnect")->trigger();
        // The disconnect may finish after trigger() has returned. The checks below wait for this
        // signal because the catalogs, the session and the action states are settled only then.
        QTRY_COMPARE(disconnected.size(), 1);
        QCOMPARE(topologyRowsAtCatalogEnd, 0);
        QCOMPARE(entityRowsAtCatalogEnd, 0);
        QCOMPARE(disconnecting.size(), 1);
        QVERIFY(!m_window->session());
        QVERIFY(!CapronaSession::instance());
        QCOMPARE(action("actionConnectionStatus")->text(), QStringLiteral("Disconnected"));
        QCOMPARE(m_window->capronaStatusBar()->connectionStatus()->text(), QStringLiteral("Disconnected"));
        QVERIFY(action("actionConnect")->isEnabled());
        for (const char *name : {"actionDisconnect", "actionSettings", "actionUser_Manager", "actionPlatform_Monitor",
                                 "action_Import", "action_Iso_Manager", "action_Entry_Maker"})
            QVERIFY2(!action(name)->isEnabled(), name);
        QCOMPARE(m_window->entityCatalogModel()->rowCount(), 0);
        QCOMPARE(m_window->topologyCatalogModel()->rowCount(), 0);
        // An empty model must not hand out an index for row 0, since a view could use it to reach
        // an entry that no longer exists.
        QVERIFY(!m_window->topologyCatalogModel()->index(0, 0).isValid());
        QCOMPARE(m_window->usersModel()->rowCount(), 0);
        QCOMPARE(m_window->groupsModel()->rowCount(), 0);
        // The new login dialog may open after sessionDisconnected, so its title is polled for.
        QTRY_COMPARE(m_loginTitle, QStringLiteral("caprona - Login window"));
        QVERIFY(messageBoxes().isEmpty());
    }

    void failedLoginBalancesTheLoadingBox()
    {
        // A wrong password, then the right one: the loading box goes away
        // after each attempt, before its error is shown (not left behind the
        // error box).
        const QString server = QStringLiteral("127.0.0.1:%1").arg(m_framework.routerPort());
        const QString user = m_framework.adminName();
        const QString password = m_framework.adminPassword();
        QStringList errors;
        QStringList besideTheError;
        // The locals are captured by reference because the whole exchange, with both attempts,
        // runs inside the trigger() call below.
        CpnTest::answerModal([&](QWidget *modal) {
            auto *dialog = qobject_cast<ConnectionDialog *>(modal);
            if (!dialog)
                return false;
            // dialog is copied because it is a local of the outer handler, which has returned by
            // the time this runs. The other captures belong to the test slot and are still alive.
            QMetaObject::invokeMethod(dialog, [&, dialog] {
                CpnTest::answerModal([&](QWidget *box) {
                    auto *error = qobject_cast<QMessageBox *>(box);
                    // The title is checked too, so that another message box, such as the loading
                    // box, is not taken for the error.
                    if (!error || error->windowTitle() != QStringLiteral("Error"))
                        return false;
                    errors << error->text();
                    // A snapshot of the visible boxes taken while the error is open. If it holds
                    // just the error's own text, the loading box had already closed.
                    besideTheError << messageBoxes();
                    QMetaObject::invokeMethod(error, [error] { error->done(QMessageBox::Ok); }, Qt::QueuedConnection);
                    return true;
                }, 30000);
                closeTopologyCatalog();
                // Returns after the error box has been answered, and the login dialog is still
                // open then, so the second attempt can follow directly.
                submitLogin(dialog, server, user, QStringLiteral("wrong"));
                submitLogin(dialog, server, user, password);
            }, Qt::QueuedConnection);
            return true;
        }, 30000);
        action("actionConnect")->trigger();
        // Exactly one error means that the second attempt went through. The session it leaves is
        // the one the next slot starts from.
        QCOMPARE(errors.size(), 1);
        QCOMPARE(besideTheError, QStringList{errors.first()});
        QVERIFY(m_window->session());
        QVERIFY(messageBoxes().isEmpty());
    }

    void connectWhileConnectedEndsTheSessionFirst()
    {
        // This slot does not log in for itself; it needs the session left by
        // failedLoginBalancesTheLoadingBox.
        QVERIFY(m_window->session());
        // A QPointer turns null when the session is destroyed. With a raw pointer, a new session
        // allocated at the same address would look like the old one.
        QPointer<CapronaSession> first = m_window->session();
        QSignalSpy disconnecting(m_window, &CpnMainWindow::sessionDisconnecting);
        QSignalSpy disconnected(m_window, &CpnMainWindow::sessionDisconnected);
        QVERIFY(logIn());
        // Both signals are compared without waiting, so the old session has to be completely gone
        // by the time the new login has finished.
        QCOMPARE(disconnecting.size(), 1);
        QCOMPARE(disconnected.size(), 1);
        QVERIFY(m_window->session() != first.data());
        QVERIFY(messageBoxes().isEmpty());
        // The first session's queued reconnect finds a login already made
        // and its dialog closed: no dialog stays open.
        QTest::qWait(200);
        QVERIFY(!qobject_cast<ConnectionDialog *>(QApplication::activeModalWidget()));
    }

    // A refused catalog request reaches the user: one box, not modal,
    // gathers the reasons of both catalogs as plain text.
    void catalogFailuresAreShown()
    {
        // Logs in only if no session is left over, so the slot also works alone or after an
        // earlier one failed.
        if (!m_window->session())
            QVERIFY(logIn());
        // The signals are emitted by hand, which saves provoking a real refusal from the server.
        // The <b> tags would vanish from view if the box treated its text as rich text.
        emit m_window->entityEntryCatalog()->requestFailed(7, QStringLiteral("Entity '<b>x</b>' could not be deleted."));
        emit m_window->topologyEntryCatalog()->requestFailed(9, QStringLiteral("Could not fix topology 'Web lab'"));
        auto *box = m_window->findChild<QMessageBox *>(QStringLiteral("requestFailureBox"));
        QVERIFY(box);
        QTRY_VERIFY(box->isVisible());
        // The box is visible while no modal widget is active, so the user can go on working with
        // it open.
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(box->windowTitle(), QStringLiteral("Request failed"));
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QCOMPARE(box->text(), QStringLiteral("Entity '<b>x</b>' could not be deleted.\nCould not fix topology 'Web lab'"));
        // Clicking OK has to delete the box, not just hide it. The test waits for that, because
        // findChild would otherwise find the old box by its name when the next failure is
        // reported.
        QPointer<QMessageBox> closed(box);
        box->button(QMessageBox::Ok)->click();
        QTRY_VERIFY(!closed);

        // A later failure opens a box of its own.
        emit m_window->entityEntryCatalog()->requestFailed(7, QStringLiteral("Entity 'x' update failed."));
        box = m_window->findChild<QMessageBox *>(QStringLiteral("requestFailureBox"));
        QVERIFY(box);
        // Only the new reason appears: lines are gathered while a box is open and do not carry
        // over to the next.
        QCOMPARE(box->text(), QStringLiteral("Entity 'x' update failed."));
        closed = box;
        box->button(QMessageBox::Ok)->click();
        QTRY_VERIFY(!closed);
    }

    // Kills the router under a live session and follows the order of events: status text, error
    // box, end of the session, new login dialog.
    void lostConnectionIsReported()
    {
        if (!m_window->session())
            QVERIFY(logIn());
        QSignalSpy disconnected(m_window, &CpnMainWindow::sessionDisconnected);
        QString title;
        QString text;
        QString statusDuringBox;
        m_loginTitle.clear();
        CpnTest::answerModal([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            // The critical icon tells the loss report apart from other message boxes of the
            // window.
            if (!box || box->icon() != QMessageBox::Critical)
                return false;
            title = box->windowTitle();
            text = box->text();
            // Read while the box is open, since a check made after the box has closed could not
            // show what the user saw behind it.
            statusDuringBox = m_window->capronaStatusBar()->connectionStatus()->text();
            // The login dialog follows the box.
            answerLogin(false);
            QMetaObject::invokeMethod(box, [box] { box->done(QMessageBox::Ok); }, Qt::QueuedConnection);
            return true;
        }, 30000);
        // Emptied first, so that the count of one at the end concerns this loss alone.
        m_window->logMessageModel()->clear();
        m_framework.killRouter();
        // The box is answered by its handler while this loop processes events, so title and text
        // are set once the signal has arrived.
        QTRY_COMPARE_WITH_TIMEOUT(disconnected.size(), 1, 10000);
        QCOMPARE(title, QStringLiteral("Connection lost"));
        QCOMPARE(text, QStringLiteral("Connection to server lost."));
        // The log pane keeps it too.
        QStringList lost;
        // Lines are matched by their ending because a varying prefix, closed by "]", comes before
        // the level.
        for (int r = 0; r < m_window->logMessageModel()->rowCount(); ++r) {
            const QString line = m_window->logMessageModel()->index(r, 0).data().toString();
            if (line.endsWith(QLatin1String("] Warning - Connection to server lost.")))
                lost << line;
        }
        // The window does not say "Connected" behind the box.
        QCOMPARE(statusDuringBox, QStringLiteral("Connection lost"));
        // A lost connection keeps its own status text; an end requested by the user shows
        // "Disconnected" instead, as loginAndDisconnect checks.
        QCOMPARE(action("actionConnectionStatus")->text(), QStringLiteral("Connection lost"));
        QCOMPARE(m_window->capronaStatusBar()->connectionStatus()->text(), QStringLiteral("Connection lost"));
        QVERIFY(!m_window->session());
        QCOMPARE(m_window->topologyCatalogModel()->rowCount(), 0);
        for (const char *name : {"actionDisconnect", "actionSettings", "actionUser_Manager", "actionPlatform_Monitor"})
            QVERIFY2(!action(name)->isEnabled(), name);
        QTRY_COMPARE(m_loginTitle, QStringLiteral("caprona - Login window"));

        // A fresh platform for what follows.
        m_framework.stop();
        QVERIFY2(m_framework.start(), qPrintable(m_framework.errorString()));
        // Checked last: what follows needs the fresh platform.
        QCOMPARE(lost.size(), 1);
    }

    // The router goes while the topology catalog dialog that follows the
    // login is still open: the dialog closes with the session, the loss is
    // reported, and the login dialog is offered again.
    void lossDuringTheCatalogDialogOffersALogin()
    {
        // The previous slot ended its session and cancelled the login that followed, so this one
        // starts disconnected.
        QVERIFY(!m_window->session());
        const QString server = QStringLiteral("127.0.0.1:%1").arg(m_framework.routerPort());
        const QString user = m_framework.adminName();
        const QString password = m_framework.adminPassword();
        QPointer<QDialog> catalog;
        QString lossText;
        m_loginTitle.clear();
        // Each handler registers the next before it lets things continue: login dialog, catalog
        // dialog, loss report, second login dialog. This first one stores no title, so the title
        // found at the end can come only from the second login dialog.
        CpnTest::answerModal([&](QWidget *modal) {
            auto *dialog = qobject_cast<ConnectionDialog *>(modal);
            if (!dialog)
                return false;
            CpnTest::answerModal([&](QWidget *open) {
                if (!open->inherits("Cpn::TopologyDialog"))
                    return false;
                catalog = static_cast<QDialog *>(open);
                CpnTest::answerModal([&](QWidget *next) {
                    auto *box = qobject_cast<QMessageBox *>(next);
                    if (!box || box->icon() != QMessageBox::Critical)
                        return false;
                    lossText = box->text();
                    answerLogin(false);
                    QMetaObject::invokeMethod(box, [box] { box->done(QMessageBox::Ok); }, Qt::QueuedConnection);
                    return true;
                }, 30000);
                // Queued so that the router goes down while the catalog dialog runs its own event
                // loop. The handler does not close the dialog, because the loss of the session has
                // to do that.
                QMetaObject::invokeMethod(this, [this] { m_framework.killRouter(); }, Qt::QueuedConnection);
                return true;
            }, 30000);
            QMetaObject::invokeMethod(dialog, [=] { submitLogin(dialog, server, user, password); },
                                      Qt::QueuedConnection);
            return true;
        }, 30000);
        action("actionConnect")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(lossText, QStringLiteral("Connection to server lost."), 15000);
        // Either outcome counts: the dialog was deleted, which clears the QPointer, or it still
        // exists but is hidden.
        QTRY_VERIFY(!catalog || !catalog->isVisible());
        QVERIFY(!m_window->session());
        QTRY_COMPARE_WITH_TIMEOUT(m_loginTitle, QStringLiteral("caprona - Login window"), 15000);

        m_framework.stop();
        QVERIFY2(m_framework.start(), qPrintable(m_framework.errorString()));
    }

    void hideAndRestoreDocks()
    {
        QAction *hide = action("actionHideDockableWidgets");
        // One dock is hidden beforehand, so unchecking has to bring back exactly the earlier set;
        // simply showing every dock would fail.
        dock("topologyContentDockWidget")->hide();
        const QStringList before = visibleDocks();
        hide->setChecked(true);
        QVERIFY(visibleDocks().isEmpty());
        // Toggles a single dock while all are hidden. The set remembered at the moment of hiding
        // still decides what comes back.
        dock("entityMonitorDockWidget")->toggleViewAction()->trigger();
        hide->setChecked(false);
        QCOMPARE(visibleDocks(), before);

        hide->setChecked(true);
        // Restoring the default view also has to uncheck the hide action, otherwise the menu would
        // claim hidden docks while they are visible.
        action("actionRestore_Default_View")->trigger();
        QVERIFY(!hide->isChecked());
        // One dock on the left, four on the right and one at the bottom, as in firstStartLayout,
        // make six, including the one hidden at the start.
        QCOMPARE(visibleDocks().size(), 6);
    }

    void menuInsertion()
    {
        QAction first(QStringLiteral("First"));
        QAction second(QStringLiteral("Second"));
        auto *edit = m_window->findChild<QMenu *>(QStringLiteral("menu_Edit"));
        const QStringList editBefore = actionTexts(edit);
        // An empty list must not leave a lone separator behind.
        m_window->addEditMenuActions({});
        QCOMPARE(actionTexts(edit), editBefore);
        auto *file = m_window->findChild<QMenu *>(QStringLiteral("menu_File"));
        const QList<QAction *> fileBefore = file->actions();
        m_window->addFileMenuActions({&first, &second});
        QCOMPARE(actionTexts(file).mid(0, 3), (QStringList{"-", "First", "Second"}));
        QCOMPARE(file->actions().mid(3), fileBefore);
        file->removeAction(&first);
        file->removeAction(&second);
        // The insertion put "-", First and Second in front of the old entries. With the two
        // actions removed, that separator is the first entry, and removing it gives back the
        // original menu.
        file->removeAction(file->actions().first());
    }

    void logMessagesReachThePane()
    {
        LogMessageModel *model = m_window->logMessageModel();
        // Gives the row of the first match, or -1. Row 0 is a valid hit, so callers compare with
        // >= 0.
        const auto lineEndingWith = [model](const QString &tail) {
            for (int r = 0; r < model->rowCount(); ++r) {
                if (model->index(r, 0).data().toString().endsWith(tail))
                    return r;
            }
            return -1;
        };
        model->clear();
        qWarning("shell test %d", 1);
        // Added at once when logged in the GUI thread.
        QVERIFY(lineEndingWith(QStringLiteral("] Warning - shell test 1")) >= 0);

        // From another thread the line arrives queued, in the GUI thread.
        std::thread([] { qCritical("from a worker"); }).join();
        // join() guarantees that the message has been logged, but no events have been processed
        // since, so the queued line cannot be in the model yet. The polling below runs the event
        // loop that delivers it.
        QCOMPARE(lineEndingWith(QStringLiteral("] Error - from a worker")), -1);
        QTRY_VERIFY(lineEndingWith(QStringLiteral("] Error - from a worker")) >= 0);
    }

    void closeSavesStateAndRestoresHandler()
    {
        QSettings settings(QStringLiteral("ostrelle"), QStringLiteral("caprona"));
        // With this flag false the window must not store its geometry, which is why that key is
        // expected to be absent after closing.
        settings.setValue("mainWindowSettings/mainWindowSizeIsSaved", false);
        settings.sync();
        if (!m_window->session())
            QVERIFY(logIn());
        QSignalSpy disconnecting(m_window, &CpnMainWindow::sessionDisconnecting);
        // Closing with the docks hidden is the difficult case: saving the layout as it stands
        // would bring back an empty window at the next start.
        action("actionHideDockableWidgets")->setChecked(true);
        QVERIFY(m_window->close());
        // Closing ends the session as the user's request.
        QCOMPARE(disconnecting.size(), 1);
        // close() returns before the session is gone, so its end is polled for.
        QTRY_VERIFY(!m_window->session());
        // No login dialog is offered while the window closes.
        QTest::qWait(200);
        QVERIFY(!QApplication::activeModalWidget());
        settings.sync();
        QVERIFY(!settings.contains("mainWindowSettings/mainWindowGeometry"));
        const QByteArray state = settings.value("mainWindowSettings/mainWindowState").toByteArray();
        QVERIFY(!state.isEmpty());

        // The saved layout shows the docks as they were before hiding.
        QMainWindow probe;
        // restoreState() matches docks by objectName, so empty docks with the same names are
        // enough to read the saved layout. They start hidden, so any that show up were made
        // visible by the state.
        for (QDockWidget *d : m_window->dockWidgets()) {
            auto *copy = new QDockWidget(&probe);
            copy->setObjectName(d->objectName());
            probe.addDockWidget(Qt::LeftDockWidgetArea, copy);
            copy->hide();
        }
        QVERIFY(probe.restoreState(state, 0));
        probe.show();
        int shown = 0;
        // isVisibleTo() tells whether the dock would show inside probe, whether or not probe
        // itself is on screen yet.
        for (QDockWidget *d : probe.findChildren<QDockWidget *>())
            shown += d->isVisibleTo(&probe) ? 1 : 0;
        QCOMPARE(shown, 6);

        // After closing, log messages no longer go to the pane, so the row count has to stay the
        // same.
        const int rows = m_window->logMessageModel()->rowCount();
        qWarning("after close");
        QCOMPARE(m_window->logMessageModel()->rowCount(), rows);

        // Closing blocks any further login dialog.
        action("actionConnect")->trigger();
        QVERIFY(!QApplication::activeModalWidget());

        // Deleting the window also has to clear the pointer behind mainWindow(). The message
        // logged afterwards has no result to compare; it must simply not reach the deleted model.
        delete m_window;
        QVERIFY(!CpnMainWindow::mainWindow());
        qWarning("after destruction");
    }
};

// Supplies main() with a QApplication. The moc include that follows is needed because the Q_OBJECT
// class is declared in a .cpp file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
