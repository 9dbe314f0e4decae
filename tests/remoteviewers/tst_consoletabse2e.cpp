// A console in the main window, against the local platform master through
// the router: the user logs in, "Web lab" opens, its domain is started and
// its Remote display action opens the console in a tab of the topology's
// bar, whose page shows the firmware's screen. The console is detached into
// its own window, still showing the guest, docked back into its page, and
// closed from its tab, which ends the connection. With two machines' consoles
// open, Stop on the one whose console is in front stops that one alone.
#include "ConsoleTestMain.h"

#include <CapronaSession.h>
#include <CpnMainWindow.h>
#include <ImageRemoteView.h>
#include <LoginService.h>
#include <MainRemoteDisplayBar.h>
#include <RemoteControlSeparateWindow.h>
#include <RemoteManager.h>
#include <SpiceWorker.h>
#include <TopologyContainer.h>
#include <TopologyTabBarContent.h>
#include <TopologyViewArea.h>
#include <TopologyWidget.h>

#include "WebLabWindow.h"

#include <LoopbackFramework.h>
#include <MasterControl.h>
#include <ModalAnswer.h>

#include <libvsrclient/Topology.h>
#include <libvsrclient/TopologyEntry.h>
#include <libvsrclient/entity/DomainEntity.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTimer>
#include <QToolBar>

using namespace Cpn;

using CpnTest::answerDialog;

namespace
{

const int Wait = WebLabWindow::Wait;

QScrollArea* holderOf(QWidget* view)
{
    return view && view->parentWidget() ? qobject_cast<QScrollArea*>(view->parentWidget()->parentWidget()) : nullptr;
}

} // namespace

class tst_ConsoleTabsE2E : public QObject
{
    Q_OBJECT

    QTemporaryDir _dir;
    LoopbackFramework _framework;
    MasterControl _control;
    WebLabWindow _lab;
    CpnMainWindow* _window = nullptr;
    QPointer<VsrClient::GenericEntity> _domain;
    QPointer<VsrClient::GenericEntity> _client;

    TopologyWidget* workspace() const { return _window->topologyWidget(); }
    QAction* action(const char* name) const { return workspace()->findChild<QAction*>(QString::fromLatin1(name)); }
    MainRemoteDisplayBar* bar() const { return _window->findChild<TopologyTabBarContent*>()->currentBar(); }
    TopologyContainer* container() const { return qobject_cast<TopologyContainer*>(workspace()->currentWidget()); }

private slots:
    void initTestCase()
    {
        QVERIFY(_dir.isValid());
        CpnTest::useTemporarySettings(_dir);
        _framework.setControlEnabled(true);
        QVERIFY2(_framework.start(), qPrintable(_framework.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(_control.open(_framework), 10000);

        // Log in and choose "Web lab" in the catalog dialog that follows.
        const QString server = QStringLiteral("127.0.0.1:%1").arg(_framework.routerPort());
        QVERIFY(_lab.logIn(server, _framework.adminName(), _framework.adminPassword()));
        _window = _lab.window;
        _domain = _lab.domain;
        _client = _lab.client;
    }

    void cleanupTestCase()
    {
        _lab.close();
        _framework.stop();
        _control.close();
    }

    // Started, then its console asked for from the entity actions: a tab
    // named after the domain, current, and its page showing the guest.
    void consoleOpensInATab()
    {
        QCOMPARE(bar()->count(), 1);
        QCOMPARE(bar()->tabText(0), QStringLiteral("Topology"));
        startAndOpenConsole(_domain);
        if (QTest::currentTestFailed())
            return;

        QTRY_COMPARE_WITH_TIMEOUT(bar()->count(), 2, Wait);
        QCOMPARE(bar()->tabText(1), QStringLiteral("debian-web"));
        QCOMPARE(bar()->remoteTabData(1).entityId, qlonglong(_domain->id()));
        QCOMPARE(bar()->currentIndex(), 1);
        QCOMPARE(container()->currentPageIndex(), 1);
        RemoteAccess::RemoteView* view = RemoteAccess::RemoteManager::instance()->view(_domain->id());
        QVERIFY(qobject_cast<RemoteAccess::ImageRemoteView*>(view));
        QCOMPARE(holderOf(view), container()->page(1));
        QTRY_VERIFY_WITH_TIMEOUT(WebLabWindow::showsGuest(view), Wait);
        QCOMPARE(bar()->tabToolTip(1), QStringLiteral("Read/write access"));
    }

    // Detached: the guest in a window of its own, a placeholder in the bar
    // and the editor shown; docked back: the same view in its page again.
    void detachAndDockBack()
    {
        RemoteAccess::RemoteManager* manager = RemoteAccess::RemoteManager::instance();
        QPointer<RemoteAccess::RemoteView> view = manager->view(_domain->id());
        QVERIFY(view);
        bar()->setClickedTabIndex(1);
        QPointer<RemoteControlSeparateWindow> window = bar()->_actionDetachTabSlot();
        QVERIFY(window);
        QCOMPARE(view->window(), window.data());
        QCOMPARE(window->windowTitle(), QStringLiteral("Remote Control Manager"));
        QCOMPARE(window->tabBar()->tabText(0), QStringLiteral("debian-web (Web lab)"));
        QVERIFY(bar()->remoteTabData(1).detached);
        QCOMPARE(bar()->currentIndex(), 0);
        QCOMPARE(container()->currentPageIndex(), 0);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_VERIFY_WITH_TIMEOUT(WebLabWindow::showsGuest(view), Wait);

        window->tabBar()->setClickedTabIndex(0);
        window->tabBar()->_actionReattachTabSlot();
        QTRY_VERIFY(!window);
        QCOMPARE(manager->view(_domain->id()), view.data());
        QCOMPARE(holderOf(view), container()->page(1));
        QCOMPARE(bar()->currentIndex(), 1);
        QCOMPARE(container()->currentPageIndex(), 1);
        QVERIFY(!bar()->remoteTabData(1).detached);
        QTRY_VERIFY_WITH_TIMEOUT(WebLabWindow::showsGuest(view), Wait);
    }

    // Take R/W access: the platform makes the entity's other consoles
    // read-only and this one reconnects, in a new tab and page. The tab
    // tells a read-only console (another user took the access) from a
    // read/write one, here and in a separate window, and the menu entry is
    // checked while the console has the access; the platform's notice of
    // this client's own take changes nothing.
    void takeReadWriteAccess()
    {
        RemoteAccess::RemoteManager* manager = RemoteAccess::RemoteManager::instance();
        const QString readOnly = QStringLiteral("Read-only: another user has read/write access");
        const QString readWrite = QStringLiteral("Read/write access");
        auto* domain = qobject_cast<VsrClient::DomainEntity*>(_domain.data());
        QVERIFY(domain);
        const std::string identity = domain->domainProxy()->iceObjectProxy()->ice_getIdentity().name;
        QSignalSpy taken(_domain.data(), &VsrClient::GenericEntity::remoteDisplayTaken);
        _control->fireSignal(identity, "remoteDisplayTaken()", {});
        QTRY_COMPARE_WITH_TIMEOUT(bar()->tabToolTip(1), readOnly, Wait);
        QPointer<RemoteControlSeparateWindow> window = bar()->detachTab(1);
        QVERIFY(window);
        QCOMPARE(window->tabBar()->tabToolTip(0), readOnly);
        window->tabBar()->setClickedTabIndex(0);
        window->tabBar()->_actionReattachTabSlot();
        QTRY_VERIFY(!window);
        QAction* take = bar()->contextMenu()->actions().at(3);
        QCOMPARE(take->text(), QStringLiteral("Take R/W access"));
        bool checkedBefore = true;
        QTimer::singleShot(200, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                checkedBefore = take->isChecked();
                menu->close();
            }
        });
        _window->show();
        QVERIFY(QTest::qWaitForWindowExposed(_window));
        QTest::mouseClick(bar(), Qt::RightButton, Qt::NoModifier, bar()->tabRect(1).center());
        QTest::qWait(300);
        QVERIFY(!checkedBefore);

        QPointer<RemoteAccess::RemoteView> before = manager->view(_domain->id());
        _control->clearCalls();
        taken.clear();
        bar()->setClickedTabIndex(1);
        take->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!before, Wait);
        QTRY_COMPARE_WITH_TIMEOUT(taken.count(), 1, Wait);
        QTest::qWait(200);
        QTRY_COMPARE(bar()->count(), 2);
        QCOMPARE(bar()->tabToolTip(1), readWrite);
        QVERIFY(manager->hasReadWriteAccess(_domain->id()));
        int requests = 0;
        for (const LocalMasterControl::CallRecord& call : _control->calls())
            requests += call.operation == "setAllDisplaysAsRO" ? 1 : 0;
        QCOMPARE(requests, 1);
        QCOMPARE(bar()->count(), 2);
        QCOMPARE(bar()->remoteTabData(1).entityId, qlonglong(_domain->id()));
        QCOMPARE(container()->pageCount(), 2);
        RemoteAccess::RemoteView* view = manager->view(_domain->id());
        QVERIFY(view);
        QCOMPARE(holderOf(view), container()->page(1));
        QTRY_VERIFY_WITH_TIMEOUT(WebLabWindow::showsGuest(view), Wait);
    }

    // Closed from its tab: the tab and the page go, the connection ends.
    void closeFromTheTab()
    {
        RemoteAccess::RemoteManager* manager = RemoteAccess::RemoteManager::instance();
        QPointer<RemoteAccess::RemoteView> view = manager->view(_domain->id());
        Q_EMIT bar()->tabCloseRequested(1);
        QCOMPARE(bar()->count(), 1);
        QCOMPARE(container()->pageCount(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!manager->hasConnection(_domain->id()), Wait);
        QTRY_VERIFY(!view);
    }

    // Two machines with their consoles open, the first one's console in
    // front (which selects that machine), stopped from the entity actions:
    // its console closes and the topology comes forward with the stopped
    // machine still selected, so Stop stands ready against no machine and
    // a second click stops nothing else.
    void oneStopStopsOneMachine()
    {
        RemoteAccess::RemoteManager* manager = RemoteAccess::RemoteManager::instance();
        for (VsrClient::GenericEntity* entity : { _domain.data(), _client.data() }) {
            startAndOpenConsole(entity);
            if (QTest::currentTestFailed())
                return;
        }
        QCOMPARE(bar()->count(), 3);
        bar()->setCurrentIndex(bar()->indexOfEntity(_domain->id()));
        QCOMPARE(selectedIds(), QList<qlonglong>{ _domain->id() });
        QAction* stop = action("action_Stop_entity");
        QTRY_VERIFY_WITH_TIMEOUT(stop->isEnabled(), Wait);

        _control->clearCalls();
        stop->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(_domain->status(), int(Vsr::STOPPED), Wait);
        QTRY_COMPARE_WITH_TIMEOUT(bar()->indexOfEntity(_domain->id()), -1, Wait);
        QTRY_VERIFY_WITH_TIMEOUT(!manager->hasConnection(_domain->id()), Wait);
        QCOMPARE(selectedIds(), QList<qlonglong>{ _domain->id() });
        QVERIFY(!stop->isEnabled());

        // The second click.
        stop->trigger();
        QTest::qWait(500);
        int stops = 0;
        for (const LocalMasterControl::CallRecord& call : _control->calls())
            stops += call.operation == "stop" ? 1 : 0;
        QCOMPARE(stops, 1);
        QCOMPARE(_client->status(), int(Vsr::STARTED));
        QVERIFY(manager->hasConnection(_client->id()));
        QCOMPARE(bar()->currentIndex(), 0);
        QCOMPARE(container()->currentPageIndex(), 0);
        QVERIFY(action("action_Start_entity")->isEnabled());
        QCOMPARE(bar()->remoteTabData(1).entityId, qlonglong(_client->id()));
    }

private:
    QList<qlonglong> selectedIds() const
    {
        QList<qlonglong> ids;
        for (VsrClient::GenericEntity* entity : workspace()->selectedEntities(true))
            ids.append(entity->id());
        return ids;
    }

    // Defined and started when it is not, selected, and its console asked
    // for from the entity actions.
    void startAndOpenConsole(VsrClient::GenericEntity* entity)
    {
        QVERIFY(_lab.startDomain(entity));
        workspace()->setSelection({ entity->id() });
        QTRY_VERIFY_WITH_TIMEOUT(action("action_Remote_display")->isEnabled(), Wait);
        // Held by another user (as the platform said earlier): a read-only
        // console is fine.
        if (entity->isRemoteDisplayInUse())
            CpnTest::answerMessageBox(QMessageBox::Yes);
        action("action_Remote_display")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(bar()->indexOfEntity(entity->id()) != -1, Wait);
    }
};

CONSOLE_TEST_MAIN(tst_ConsoleTabsE2E)
#include "tst_consoletabse2e.moc"
