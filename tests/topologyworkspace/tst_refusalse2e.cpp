// A second user through the router: the administrator shares "Web lab" for
// reading with dave, who holds no right to use its machines, and starts one
// of them. Logged in as dave, every entity action he asks for is refused by
// the platform: each refusal is shown in a box with the platform's reason,
// logged, and changes nothing on the platform. A console once refused is no
// longer offered, until the administrator grants the right.
#include <CpnMainWindow.h>
#include <RemoteManager.h>
#include <TopologyTabBarContent.h>
#include <MainRemoteDisplayBar.h>
#include <TopologyViewArea.h>
#include <TopologyWidget.h>

#include <DialogLogin.h>
#include <LoopbackFramework.h>
#include <MessageRecorder.h>
#include <ModalAnswer.h>
#include <RoutedClient.h>

#include <libvsrclient/Topology.h>
#include <libvsrclient/entity/GenericEntity.h>

#include <common/entity.h>
#include <common/entitycatalog.h>
#include <common/topology.h>
#include <common/topologycatalog.h>
#include <common/topologymanager.h>
#include <korrin/accessrights.h>
#include <korrin/hsetmanager.h>
#include <korrin/usermanager.h>

#include <QAction>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

using namespace Cpn;

namespace
{

// Upper limit in milliseconds for conditions that depend on the platform. The retrying macros
// return as soon as the condition holds, so a large value costs time only on failure.
const int Wait = 30000;

const QString WebLabUuid = QStringLiteral("7a2b3c40-0000-4000-8000-000000000001");
// Both reasons are compared with the box's text in full, so they must match the shown wording to
// the letter.
const QString Refused = QStringLiteral("The platform refused the request.");
const QString MayNotUse = QStringLiteral("You may not use this entity.");

} // namespace

// The slots share one framework, one administrator session and one window, and run in declaration
// order. That order matters: the console row of refusedActionIsShown leaves the refusal that
// refusedConsoleIsOfferedOnceGranted starts from, and the grants made there would spoil the
// earlier refusals.
class tst_RefusalsE2E : public QObject
{
    Q_OBJECT

    QTemporaryDir _dir;
    LoopbackFramework _framework;
    // The administrator's own session, separate from the one dave opens through the window. It
    // prepares the platform and reads its state independently of what dave's client believes.
    QScopedPointer<RoutedClient> _admin;
    Vsr::TopologyPrx _webLab;
    Vsr::TopologyEntryPtr _webLabEntry;
    // Zero until initTestCase has added the user; grant() builds the subject of the access list
    // from it.
    Ice::Long _dave = 0;
    CpnMainWindow* _window = nullptr;

    TopologyWidget* workspace() const { return _window->topologyWidget(); }
    // Looks the action up by object name and returns null when there is none, so a misspelt name
    // shows up as a null dereference at the caller.
    QAction* action(const QString& name) const { return workspace()->findChild<QAction*>(name); }
    // Null until a topology is open, which is why initTestCase waits for it before calling
    // entity().
    TopologyViewArea* area() const { return workspace()->currentTopologyArea(); }

    // The administrator's view of an entity of Web lab.
    Vsr::EntityPrx platformEntity(const QString& name) const
    {
        // Asks the platform afresh on each call, so the answer reflects the present state. An
        // entity without an entry is skipped, and a null proxy means that the name was not found.
        for (const Vsr::EntityPrx& entity : _webLab->getEntities()) {
            const Vsr::EntityEntryPtr entry = entity->getEntry();
            if (entry && entry->name == name)
                return entity;
        }
        return Vsr::EntityPrx();
    }

    // Dave's live entity of that name.
    VsrClient::GenericEntity* entity(const QString& name) const
    {
        // Searches the model in dave's client, not the platform. The two can differ for a moment,
        // so tests wait on this one before acting through the window.
        for (VsrClient::GenericEntity* entity : area()->topology()->entities(false)) {
            if (entity->name() == name)
                return entity;
        }
        return nullptr;
    }

    // Rights are registered under ids that are looked up by name. Zero stands for an unknown name,
    // and grant() fails on it.
    Ice::Long rightId(const QString& name) const
    {
        for (const Korrin::AccessRightPtr& right : _admin->master->getACLManager()->getRegisteredRights()) {
            if (right->name == name)
                return right->id;
        }
        return 0;
    }

    // The subject is "u." followed by the user's id, so id 7 gives "u.7". A failing QVERIFY in
    // here marks the test as failed but returns only from this helper; the caller carries on.
    void grant(const QString& target, Ice::Long hSetId, const QStringList& rights)
    {
        Korrin::LongList ids;
        for (const QString& right : rights) {
            ids.append(rightId(right));
            QVERIFY2(ids.last() != 0, qPrintable(right));
        }
        QVERIFY(_admin->master->getACLManager()->setACL(target, QStringLiteral("u.%1").arg(_dave), ids, hSetId));
    }

    // What the platform holds of the entity: its status, whether it is
    // still in the topology, its snapshots.
    QString platformState(const QString& name) const
    {
        // Condenses the state into one string, so that a test can take it before and after a
        // command and compare. A domain whose status has the value 2 and which holds one snapshot
        // gives "status 2, 1 snapshots"; an entity that is not a domain counts 0, and a removed
        // one gives "gone".
        const Vsr::EntityPrx entity = platformEntity(name);
        if (!entity)
            return QStringLiteral("gone");
        return QStringLiteral("status %1, %2 snapshots")
            .arg(int(entity->getStatus()))
            .arg(Vsr::DomainEntryPtr::dynamicCast(entity->getEntry())
                     ? Vsr::DomainEntryPtr::dynamicCast(entity->getEntry())->snapshots.size()
                     : 0);
    }

    // The refusal box that is open, or null.
    static QMessageBox* refusalBox()
    {
        // The visibility test matters: a box that has been closed but not yet deleted is still
        // among the top-level widgets and must not be taken for a new one.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QLatin1String("requestFailureBox") && widget->isVisible())
                return qobject_cast<QMessageBox*>(widget);
        }
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(_dir.isValid());
        MessageRecorder::install();
        // Comes before the main window is created, so that the window starts with the temporary
        // settings.
        CpnTest::useTemporarySettings(_dir);
        QVERIFY2(_framework.start(), qPrintable(_framework.errorString()));

        // Dave, an ordinary user, may read Web lab and nothing more.
        _admin.reset(new RoutedClient);
        _admin->login(_framework.routerEndpoint(), _framework.adminName(), _framework.adminPassword());
        const Ice::Long users = _admin->master->getHSetManager()->addHSet(1, QStringLiteral("users"), QString());
        QVERIFY(users > 0);
        Korrin::UserPtr dave = new Korrin::User;
        dave->name = QStringLiteral("dave");
        dave->isEnabled = true;
        dave->hSetId = users;
        // The returned id is what the later grants refer to, so the user has to exist before the
        // first of them.
        _dave = _admin->master->getUserManager()->addUser(dave, QStringLiteral("pw-dave"));
        QVERIFY(_dave > 0);
        _webLabEntry = Vsr::TopologyEntryPtr::dynamicCast(
            _admin->master->getTopologyCatalog()->getEntryByUuid(WebLabUuid));
        QVERIFY(_webLabEntry);
        // Reading is the only right given on the topology, and none is given on its machines. The
        // refusals in the tests below rest on that.
        grant(QStringLiteral("topologyEntry.%1").arg(_webLabEntry->id), _webLabEntry->hSetId,
              { QStringLiteral("veslora.topologyentry.read") });

        // The administrator opens it, starts debian-web and leaves
        // alpine-client stopped and core-switch undefined.
        _webLab = _admin->master->getTopologyManager()->loadTopology(_webLabEntry->id);
        QVERIFY(_webLab);
        // Only these two are defined on a node. core-switch is left out on purpose, since the
        // define row needs an entity that is still undefined.
        for (const QString& name : { QStringLiteral("debian-web"), QStringLiteral("alpine-client") }) {
            const Vsr::EntityPrx entity = platformEntity(name);
            QVERIFY(entity);
            QVERIFY(entity->define(QStringLiteral("node-alpha")));
        }
        QVERIFY(platformEntity(QStringLiteral("debian-web"))->start());
        // Starting takes time, so the status is polled until the platform reports it. The rows for
        // stop and start need one running and one stopped machine.
        QTRY_COMPARE_WITH_TIMEOUT(platformEntity(QStringLiteral("debian-web"))->getStatus(), Vsr::STARTED, Wait);
        QTRY_COMPARE_WITH_TIMEOUT(platformEntity(QStringLiteral("alpine-client"))->getStatus(), Vsr::STOPPED, Wait);

        _window = CpnTest::startMainWindow();
        const QString server = QStringLiteral("127.0.0.1:%1").arg(_framework.routerPort());
        // The answer is arranged before the action is triggered, because the session is expected
        // to exist as soon as trigger() returns.
        CpnTest::answerLogin(server, QStringLiteral("dave"), QStringLiteral("pw-dave"), { QStringLiteral("Web lab") });
        _window->findChild<QAction*>(QStringLiteral("actionConnect"))->trigger();
        QVERIFY(_window->session());
        // The waits go in stages: area() must be non-null before its topology is used, and the
        // content must be loaded before entity() can find debian-web.
        QTRY_VERIFY_WITH_TIMEOUT(area(), Wait);
        QTRY_VERIFY_WITH_TIMEOUT(area()->topology()->isContentLoaded(), Wait);
        QTRY_COMPARE_WITH_TIMEOUT(entity(QStringLiteral("debian-web"))->status(), int(Vsr::STARTED), Wait);
    }

    void cleanupTestCase()
    {
        // Qt Test calls this even when initTestCase failed half-way, so the window and the
        // topology may still be null. Dave's client goes first, then the administrator stops the
        // machine, and the framework stops last because both sessions run through it.
        if (_window) {
            _window->disconnectSession(true);
            delete _window;
        }
        if (_webLab) {
            const Vsr::EntityPrx started = platformEntity(QStringLiteral("debian-web"));
            if (started)
                started->stop();
        }
        _admin.reset();
        _framework.stop();
    }

    // Each row pairs a command with an entity in a state that suits it: stop with the running
    // machine, start and undefine with the stopped one, define with the undefined one. The refusal
    // then comes from the platform's rights, not from an unsuitable state.
    void refusedActionIsShown_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("reason");

        QTest::newRow("console") << "debian-web" << "action_Remote_display"
                                 << "Unable to open the console of entity debian-web"
                                 << "You may not use this console.";
        QTest::newRow("stop") << "debian-web" << "action_Stop_entity" << "Unable to stop entity debian-web" << Refused;
        QTest::newRow("start") << "alpine-client" << "action_Start_entity" << "Unable to start entity alpine-client"
                               << MayNotUse;
        QTest::newRow("undefine") << "alpine-client" << "action_Undefine_entity"
                                  << "Unable to undefine entity alpine-client" << Refused;
        // "define" is not the name of an action; the test recognises it and calls the view area
        // directly.
        QTest::newRow("define") << "core-switch" << "define" << "Unable to define entity core-switch" << MayNotUse;
        QTest::newRow("remove") << "alpine-client" << "action_Delete_selected_items"
                                << "Unable to remove entity alpine-client" << Refused;
    }

    // The command the user chose on the selected entity: a box says which
    // request the platform refused and why, the log has it, and the
    // platform holds what it held.
    void refusedActionIsShown()
    {
        QFETCH(QString, name);
        QFETCH(QString, command);
        QFETCH(QString, message);
        QFETCH(QString, reason);
        VsrClient::GenericEntity* target = entity(name);
        QVERIFY(target);
        // Taken before the command, to be compared once the refusal has been shown.
        const QString before = platformState(name);
        workspace()->setSelection({ target->id() });
        // Drops what earlier rows logged. Several rows share the same reason, so an old message
        // could otherwise satisfy the check of the log.
        MessageRecorder::clear();
        if (command == QLatin1String("define")) {
            // Defining needs a node, and first() may not be called on an empty list, so this waits
            // until the client knows the supported nodes.
            QTRY_VERIFY_WITH_TIMEOUT(!target->supportedNodes().isEmpty(), Wait);
            area()->defineSelected(target->supportedNodes().first());
        } else {
            // Triggering a disabled action does nothing, and the action may be enabled only some
            // time after the selection changes.
            QTRY_VERIFY2_WITH_TIMEOUT(action(command)->isEnabled(), qPrintable(command), Wait);
            action(command)->trigger();
        }

        QTRY_VERIFY_WITH_TIMEOUT(refusalBox(), Wait);
        QMessageBox* box = refusalBox();
        // Exact equality also proves that the box holds this one refusal and no other. For the
        // stop row it reads "Unable to stop entity debian-web", a line break, then "The platform
        // refused the request."
        QCOMPARE(box->text(), message + QLatin1Char('\n') + reason);
        QCOMPARE(box->icon(), QMessageBox::Critical);
        box->close();
        // Waits until the box is gone, so that the next row cannot find it and take it for its
        // own.
        QTRY_VERIFY(!refusalBox());
        // The life-cycle texts the log has: the refused request, or the
        // platform's error with its reason.
        bool logged = false;
        // Either text is enough, since the log may hold the failed request or the platform's
        // error. The loop runs over all messages recorded since the clear above.
        for (const RecordedMessage& recorded : MessageRecorder::messages())
            logged |= recorded.text.contains(message) || recorded.text.contains(reason);
        QVERIFY2(logged, qPrintable(message));

        // That nothing changes cannot be waited for, so a fixed pause gives a late change the time
        // to show before the states are compared.
        QTest::qWait(300);
        QCOMPARE(platformState(name), before);
        QVERIFY(!RemoteAccess::RemoteManager::instance()->hasConnection(target->id()));
        // The count of one is the tab of Web lab itself; a console opened in spite of the refusal
        // would add to it.
        QCOMPARE(_window->findChild<TopologyTabBarContent*>()->currentBar()->count(), 1);
    }

    // One command on two refused entities: one box, both refusals in it.
    void refusalsOfOneCommandShareABox()
    {
        VsrClient::GenericEntity* web = entity(QStringLiteral("debian-web"));
        VsrClient::GenericEntity* client = entity(QStringLiteral("alpine-client"));
        workspace()->setSelection({ web->id(), client->id() });
        QTRY_VERIFY_WITH_TIMEOUT(action(QStringLiteral("action_Delete_selected_items"))->isEnabled(), Wait);
        // Removing two entities asks for confirmation, and the answer must be in place before the
        // trigger that brings up the question.
        CpnTest::answerMessageBox(QMessageBox::Yes);
        action(QStringLiteral("action_Delete_selected_items"))->trigger();
        // The box may open with the first refusal and gain the second later, so the wait is for
        // both. The left operand guards against the box not being there yet.
        QTRY_VERIFY_WITH_TIMEOUT(refusalBox() && refusalBox()->text().count(QStringLiteral("Unable to remove")) == 2,
                                 Wait);
        QVERIFY(refusalBox()->text().contains(QStringLiteral("Unable to remove entity debian-web")));
        QVERIFY(refusalBox()->text().contains(QStringLiteral("Unable to remove entity alpine-client")));
        refusalBox()->close();
        QVERIFY(platformEntity(QStringLiteral("debian-web")));
        QVERIFY(platformEntity(QStringLiteral("alpine-client")));
    }

    // The snapshot the user named: the platform's refusal in the box the
    // snapshot command shows, and no snapshot taken.
    void refusedSnapshotIsShown()
    {
        VsrClient::GenericEntity* client = entity(QStringLiteral("alpine-client"));
        const QString before = platformState(QStringLiteral("alpine-client"));
        workspace()->setSelection({ client->id() });
        QTRY_VERIFY_WITH_TIMEOUT(action(QStringLiteral("action_Create_snapshot"))->isEnabled(), Wait);
        QString title;
        QString text;
        // Registered before the trigger, as the handler runs once the dialog is up. It captures
        // the two strings by reference; they outlive it, because the test waits below until the
        // text has arrived.
        CpnTest::answerDialog("Cpn::SnapshotCreationDialog", [&title, &text](QDialog* dialog) {
            dialog->findChild<QLineEdit*>(QStringLiteral("saveLineEdit"))->setText(QStringLiteral("before-upgrade"));
            // Arranged before Save is clicked, because the click is what leads to the message box.
            // The box's title and text are stored when it is answered.
            CpnTest::answerMessageBox(QMessageBox::Ok, &title, &text);
            dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Save)->click();
        });
        action(QStringLiteral("action_Create_snapshot"))->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(text, QStringLiteral("Unable to create snapshot before-upgrade"), Wait);
        QCOMPARE(title, QStringLiteral("Error"));
        QCOMPARE(platformState(QStringLiteral("alpine-client")), before);
    }

    // The refused console is not offered again; granted the right to use
    // the machine and its topology, dave is offered it once more.
    void refusedConsoleIsOfferedOnceGranted()
    {
        VsrClient::GenericEntity* web = entity(QStringLiteral("debian-web"));
        // Relies on the console row of refusedActionIsShown having been refused earlier in the
        // same session.
        QVERIFY(web->isRemoteDisplayRefused());
        workspace()->setSelection({ web->id() });
        QAction* console = action(QStringLiteral("action_Remote_display"));
        QVERIFY(!console->isEnabled());
        // Stopping was refused as well, yet it stays enabled: only a refused console is withdrawn.
        QVERIFY(action(QStringLiteral("action_Stop_entity"))->isEnabled());

        const Vsr::EntryPtr entry = _admin->master->getEntityCatalog()->getEntryByUuid(
            QStringLiteral("6f1c2a10-0000-4000-8000-000000000001"));
        QVERIFY(entry);
        // Use is granted on the machine and on the topology, since the console is to be offered
        // again once dave holds both. The right to read is listed again with each.
        grant(QStringLiteral("entityEntry.%1").arg(entry->id), entry->hSetId,
              { QStringLiteral("veslora.entityentry.read"), QStringLiteral("veslora.entityentry.use") });
        grant(QStringLiteral("topologyEntry.%1").arg(_webLabEntry->id), _webLabEntry->hSetId,
              { QStringLiteral("veslora.topologyentry.read"), QStringLiteral("veslora.topologyentry.use") });
        // Neither a new login nor a new selection happens in between: the grant has to reach
        // dave's running client and enable the action there.
        QTRY_VERIFY_WITH_TIMEOUT(console->isEnabled(), Wait);
        QVERIFY(!web->isRemoteDisplayRefused());
    }
};

QTEST_MAIN(tst_RefusalsE2E)
#include "tst_refusalse2e.moc"
