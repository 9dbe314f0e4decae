// Platform monitoring in the main window, against the local platform master
// through the router: the Platform Monitor window with the master, both
// nodes and the sessions, a node push that changes its rows; the load
// balancer following a node that leaves and comes back, placing "Web lab"
// on "Auto", a computation that fails, and the placement defined on OK; the
// Monitoring dock following the defined domain.
#include <CapronaSession.h>
#include <CpnMainWindow.h>
#include <EntityMonitorWidget.h>
#include <EntityMonitoringModel.h>
#include <LoadBalancerDialog.h>
#include <LoadBalancerModel.h>
#include <LoginService.h>
#include <MeshListWidget.h>
#include <NodeResourceWidget.h>
#include <PlatformMonitorContainer.h>
#include <PlatformMonitorModel.h>
#include <PlatformMonitorWidget.h>
#include <SessionListWidget.h>
#include <EntityGraphics.h>
#include <TopologyContainer.h>
#include <TopologyScene.h>
#include <TopologyViewArea.h>
#include <TopologyWidget.h>

#include <LoopbackFramework.h>
#include <MasterControl.h>
#include <DialogLogin.h>
#include <ModalAnswer.h>

#include <libvsrclient/NodeInformation.h>
#include <libvsrclient/NodeMonitor.h>
#include <libvsrclient/PlatformMonitor.h>
#include <libvsrclient/Topology.h>
#include <libvsrclient/UserManager.h>
#include <libvsrclient/TopologyEntry.h>
#include <libvsrclient/entity/GenericEntity.h>

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

using namespace Cpn;

using CpnTest::answerDialog;

namespace
{

const int Wait = 20000;

QLabel* paneLabel(QWidget* monitor, const char* pane, const char* label)
{
    // The pane is matched by its exact class name, so a subclass is not found, and the search ends
    // with the first match. Null means that either the pane or the label is missing; the callers
    // use the result at once, so a renamed class or label stops the test there.
    for (QWidget* widget : monitor->findChildren<QWidget*>()) {
        if (widget->metaObject()->className() == QByteArray("Cpn::") + pane)
            return widget->findChild<QLabel*>(QString::fromLatin1(label));
    }
    return nullptr;
}

} // namespace

// The slots build on one another in the order declared, which is the order Qt Test runs them:
// initTestCase logs in and opens Web lab, the monitor window opened by the first test serves the
// second, and the dock test needs the domain that the placement test defined. A slot run alone can
// lack its starting state.
class TestMonitoringE2e : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    LoopbackFramework m_framework;
    MasterControl m_control;
    CpnMainWindow* m_window = nullptr;
    PlatformMonitorContainer* m_monitorWindow = nullptr;

    TopologyViewArea* webLab() const
    {
        TopologyWidget* workspace = m_window->topologyWidget();
        // The first tab is passed over. A tab that is no topology, or whose entry has not arrived
        // yet, is skipped rather than dereferenced, so initTestCase can poll this method while the
        // topology is still loading.
        for (int index = 1; index < workspace->count(); ++index) {
            auto* container = qobject_cast<TopologyContainer*>(workspace->widget(index));
            TopologyViewArea* area = container ? container->topologyViewArea() : nullptr;
            if (area && area->topologyEntry() && area->topologyEntry()->name() == QLatin1String("Web lab"))
                return area;
        }
        return nullptr;
    }

    // Fires the push until the condition holds: the client subscribes to a
    // node's pushes some time after it has loaded the node.
    bool fireUntil(const std::function<void()>& fire, const std::function<bool()>& heard)
    {
        // Twenty rounds of up to a second each, about 20 seconds in the worst case. The push may
        // be received more than once, so it has to be one that can be repeated without changing
        // the outcome, such as a full set of figures. False means the condition was not met in
        // that time.
        for (int attempt = 0; attempt < 20; ++attempt) {
            fire();
            if (QTest::qWaitFor(heard, 1000))
                return true;
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Done before the main window starts, so that it runs on the settings in the temporary
        // directory.
        CpnTest::useTemporarySettings(m_dir);
        // Asked for before the start, since m_control connects to the started framework below;
        // that connection is tried again until it succeeds or 10 seconds have passed.
        m_framework.setControlEnabled(true);
        QVERIFY2(m_framework.start(), qPrintable(m_framework.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(m_control.open(m_framework), 10000);
        m_window = CpnTest::startMainWindow();

        const QString server = QStringLiteral("127.0.0.1:%1").arg(m_framework.routerPort());
        const QString user = m_framework.adminName();
        const QString password = m_framework.adminPassword();
        // The answer has to be prepared first: trigger does not return until the login dialog is
        // closed, which is why the session can be checked on the line right after it.
        CpnTest::answerLogin(server, user, password, {QStringLiteral("Web lab")});
        m_window->findChild<QAction*>(QStringLiteral("actionConnect"))->trigger();
        QVERIFY(m_window->session());
        QTRY_VERIFY_WITH_TIMEOUT(webLab(), Wait);
        // The topology can be there before its entities have arrived. The load balancer test later
        // counts on these three as its rows.
        QTRY_COMPARE_WITH_TIMEOUT(webLab()->topology()->entities(false).size(), 3, Wait);
    }

    // The window lists the mesh, the master and both nodes, shows the mesh
    // summary first, a node once picked, and the admin's session.
    void monitorShowsBothNodes()
    {
        m_window->findChild<QAction*>(QStringLiteral("actionPlatform_Monitor"))->trigger();
        const QList<PlatformMonitorContainer*> windows = m_window->findChildren<PlatformMonitorContainer*>();
        QCOMPARE(windows.size(), 1);
        m_monitorWindow = windows.first();
        QVERIFY(m_monitorWindow->isWindow());
        QCOMPARE(m_monitorWindow->windowTitle(), QStringLiteral("Platform Monitor"));
        auto* mesh = m_monitorWindow->findChild<MeshListWidget*>();
        PlatformMonitorWidget* monitor = m_monitorWindow->platformMonitorWidget();
        // The mesh, the master and two nodes. The order of the nodes is not assumed: beta's row is
        // looked up by name.
        QCOMPARE(mesh->model()->rowCount(), 4);
        QCOMPARE(monitor->title(), QStringLiteral("Platform monitoring: Mesh summary"));
        QStringList names;
        for (int row = 0; row < 4; ++row)
            names << mesh->model()->index(row, 0).data().toString();
        QVERIFY2(names.contains(QStringLiteral("node-alpha")) && names.contains(QStringLiteral("node-beta")),
                 qPrintable(names.join(',')));

        const QModelIndex beta = mesh->model()->index(names.indexOf(QStringLiteral("node-beta")), 0);
        mesh->view()->setCurrentIndex(beta);
        // The monitor follows the click, which setCurrentIndex does not emit, so the test emits it
        // itself.
        emit mesh->view()->clicked(beta);
        QCOMPARE(monitor->title(), QStringLiteral("Platform monitoring: node-beta"));
        // The platform beta cannot offer is shown in red with its reason.
        QLabel* capabilities = paneLabel(monitor, "GeneralInformationWidget", "capabilitiesLabel");
        QTRY_VERIFY_WITH_TIMEOUT(capabilities->text().contains(QStringLiteral("No wireless interface on this node")),
                                 Wait);
        QCOMPARE(paneLabel(monitor, "VesloraSettingsWidget", "maxcpuLabel")->text(), QStringLiteral("16"));

        auto* sessions = m_monitorWindow->findChild<SessionListWidget*>();
        QTRY_VERIFY_WITH_TIMEOUT(sessions->view()->model()->rowCount() >= 1, Wait);
        const QModelIndex session = sessions->view()->model()->index(0, 0);
        QVERIFY(session.data().toString().startsWith(m_framework.adminName() + '@'));

        // A user's names reach the session's tool tip as text, not markup.
        VsrClient::UserManager* users = m_window->session()->userManager();
        // Changing a copy leaves the session's own user object alone, so the new names have to
        // travel through the platform to reach the tool tip.
        const Korrin::UserPtr admin = Korrin::UserPtr::dynamicCast(m_window->session()->currentUser()->ice_clone());
        admin->firstname = QStringLiteral("<img src=\"x\">");
        admin->lastname = QStringLiteral("Admin");
        bool stored = false;
        users->updateUser(admin, QString(), this, [&stored](bool answer) { stored = answer; });
        QTRY_VERIFY_WITH_TIMEOUT(stored, Wait);
        QTRY_VERIFY_WITH_TIMEOUT(session.data(Qt::ToolTipRole).toString().contains(
                                     QStringLiteral("&lt;img src=&quot;x&quot;&gt;&nbsp;Admin")),
                                 Wait);
        QVERIFY(!session.data(Qt::ToolTipRole).toString().contains(QStringLiteral("<img")));
    }

    // A node's pushed resources change the rows of the shown node.
    void pushedFiguresChangeTheRows()
    {
        QVERIFY(m_monitorWindow);
        auto* mesh = m_monitorWindow->findChild<MeshListWidget*>();
        PlatformMonitorWidget* monitor = m_monitorWindow->platformMonitorWidget();
        for (int row = 0; row < mesh->model()->rowCount(); ++row) {
            const QModelIndex index = mesh->model()->index(row, 0);
            if (index.data().toString() == QLatin1String("node-alpha"))
                emit mesh->view()->clicked(index);
        }
        QCOMPARE(monitor->title(), QStringLiteral("Platform monitoring: node-alpha"));
        VsrClient::NodeInformation* alpha =
            m_window->session()->platformMonitor()->nodeInformation(QStringLiteral("node-alpha"));
        const VsrNode::ResourceInfo original = alpha->resourceInfo();
        // Starting from a copy keeps the other figures unchanged. Memory is in KiB: 128 * 1024 *
        // 1024 = 134217728 KiB is 128 GiB, or 131072 MiB. The 42 is the mark by which the push is
        // recognised below.
        VsrNode::ResourceInfo pushed = original;
        pushed.maxVirtualMemory = qint64(128) * 1024 * 1024;
        pushed.definedEntities = 42;
        auto push = [this](const VsrNode::ResourceInfo& info) {
            // The type and the signal are both given by name and looked up at run time, so the
            // compiler does not notice when either stops matching.
            const QVariant value(QMetaType::type("VsrNode::ResourceInfo"), &info);
            m_control->fireSignal("simulatedNode_node-alpha", "resourcesChanged(VsrNode::ResourceInfo)",
                                  {MasterControl::argument(value)});
        };
        QLabel* entities = paneLabel(monitor, "VesloraMonitoringWidget", "entitiesLabel");
        // The memory label is filled by the same push: once 42 is shown, it can be read without
        // another wait.
        QVERIFY(fireUntil([&] { push(pushed); }, [&] { return entities->text() == QLatin1String("42"); }));
        // 128 GiB, beyond what 16 bits of MiB could hold.
        QCOMPARE(paneLabel(monitor, "VesloraSettingsWidget", "maxmemoryLabel")->text(), QStringLiteral("128.00 GiB"));
        // The later tests get the node's own offer back. One push is enough now that the client is
        // known to be subscribed.
        push(original);
        QTRY_COMPARE_WITH_TIMEOUT(entities->text(), QString::number(original.definedEntities), Wait);
    }

    // A node that leaves and comes back while the load balancer is open:
    // the rows planned on it count on its new panel, and moving one away
    // withdraws it there, never below zero.
    void loadBalancerFollowsANodeThatComesBack()
    {
        TopologyViewArea* area = webLab();
        QVERIFY(area);
        QAction* balancer = m_window->topologyWidget()->findChild<QAction*>(QStringLiteral("action_Load_Balancer"));
        const QString alpha = QStringLiteral("node-alpha");
        const QString beta = QStringLiteral("node-beta");
        // The node's proxy is the master's with another identity: same endpoints, name
        // "simulatedNode_node-alpha". nodeAdded takes such a proxy as text, nodeRemoved just the
        // node's name.
        const Ice::ObjectPrx master =
            m_control.proxy()->ice_getCommunicator()->stringToProxy(m_framework.masterProxy().toStdString());
        const QString alphaProxy = QString::fromStdString(
            master->ice_identity(Ice::stringToIdentity("simulatedNode_node-alpha"))->ice_toString());

        // The rows keep their node: no refresh of the entities' nodes
        // reaches the dialog meanwhile.
        QObject::disconnect(m_window->session()->platformMonitor(), nullptr, area->topology(), nullptr);

        // Filled in the handler and compared after trigger has returned: a failing QCOMPARE inside
        // the handler would leave just the handler, with the dialog still open and trigger
        // waiting.
        QStringList counts; // alpha planned, alpha back, alpha after the move, beta after the move
        answerDialog("Cpn::LoadBalancerDialog", [&](QDialog* dialog) {
            LoadBalancerModel* model = static_cast<LoadBalancerDialog*>(dialog)->model();
            auto panel = [dialog](const QString& key) -> NodeResourceWidget* {
                // Looked up again at each call, because alpha's panel is deleted and another one
                // takes its place.
                for (NodeResourceWidget* widget : dialog->findChildren<NodeResourceWidget*>()) {
                    if (widget->key() == key)
                        return widget;
                }
                return nullptr;
            };
            auto count = [&panel](const QString& key) {
                NodeResourceWidget* widget = panel(key);
                QLabel* label = widget ? widget->findChild<QLabel*>(QStringLiteral("numberEntitieslabel")) : nullptr;
                return label ? label->text() : QStringLiteral("(no panel)");
            };
            int row = 0;
            // Finds the first row whose entity can also run on beta. If there is none, the dialog
            // is closed with no counts and the size check after trigger fails.
            while (row < model->rowCount()
                   && !model->index(row, 0).data(LoadBalancerModel::SupportedNodesRole).toStringList().contains(beta))
                ++row;
            if (row == model->rowCount())
                return dialog->reject();
            // The plan counts on alpha's panel at once: its label ends in (+1), since the rows
            // still on "Auto" count on no panel.
            model->setData(model->index(row, 2), alpha, Qt::EditRole);
            counts << count(alpha);

            // Becomes null when the panel is deleted; that is how the removal is noticed before
            // the node is announced again.
            QPointer<NodeResourceWidget> left = panel(alpha);
            (void)fireUntil([&] { m_control->fireSignal("master", "nodeRemoved(QString)",
                                                        {MasterControl::argument(alpha)}); },
                            [&] { return left.isNull(); });
            (void)fireUntil([&] { m_control->fireSignal("master", "nodeAdded(QString)",
                                                        {MasterControl::argument(alphaProxy)}); },
                            [&] { return panel(alpha) != nullptr; });
            // The row was not edited in between, so a (+1) here shows that the new panel took over
            // the plan. Otherwise the move to beta would withdraw a placement from a panel that
            // never counted it.
            counts << count(alpha);

            model->setData(model->index(row, 2), beta, Qt::EditRole);
            counts << count(alpha) << count(beta);
            // Rejected, so that nothing is defined and the next test finds its rows on "Auto".
            dialog->reject();
        });
        balancer->trigger();
        QCOMPARE(counts.size(), 4);
        QVERIFY2(counts.at(0).endsWith(QStringLiteral("<I>(+1)</I></b>")), qPrintable(counts.at(0)));
        QVERIFY2(counts.at(1).endsWith(QStringLiteral("<I>(+1)</I></b>")), qPrintable(counts.at(1)));
        QVERIFY2(!counts.at(2).contains(QStringLiteral("est")), qPrintable(counts.at(2)));
        QVERIFY2(counts.at(3).endsWith(QStringLiteral("<I>(+1)</I></b>")), qPrintable(counts.at(3)));
        // The next test needs alpha known to the session again, not just to the dialog that was
        // closed.
        QTRY_VERIFY_WITH_TIMEOUT(m_window->session()->platformMonitor()->nodeInformation(alpha), Wait);
    }

    // "Auto" placements computed by the platform, a computation that fails
    // with its text where "Loading..." was, then OK defines the placements.
    void loadBalancerPlacesWebLab()
    {
        TopologyViewArea* area = webLab();
        QVERIFY(area);
        const QHash<qlonglong, VsrClient::GenericEntity*> entities = area->topology()->entities(false);
        QAction* balancer = m_window->topologyWidget()->findChild<QAction*>(QStringLiteral("action_Load_Balancer"));
        QVERIFY(balancer && balancer->isEnabled());

        // Each result starts with a value that fails its check, so a handler that never ran cannot
        // pass.
        int rows = -1;
        int panels = -1;
        QStringList nodesBefore;
        QHash<qlonglong, QString> planned;
        QString failure;
        bool enabledAfterFailure = false;
        bool placedOnce = false;
        bool computeAfterPlacement = true;
        QStringList nodesAfterReset;
        answerDialog("Cpn::LoadBalancerDialog", [&](QDialog* dialog) {
            auto* balancerDialog = static_cast<LoadBalancerDialog*>(dialog);
            LoadBalancerModel* model = balancerDialog->model();
            rows = model->rowCount();
            panels = balancerDialog->findChildren<NodeResourceWidget*>().size();
            for (int row = 0; row < rows; ++row)
                nodesBefore << model->index(row, 2).data().toString();
            // A checked row, state 0, counts as placed once its node cell names a node such as
            // "node-alpha"; "Auto" does not. Rows in other states are passed over.
            auto placed = [model] {
                for (int row = 0; row < model->rowCount(); ++row) {
                    const QString node = model->index(row, 2).data().toString();
                    if (model->index(row, 0).data(LoadBalancerModel::StateRole).toInt() == 0
                        && !node.startsWith(QLatin1String("node-")))
                        return false;
                }
                return true;
            };
            auto* compute = dialog->findChild<QPushButton*>(QStringLiteral("buttonCompute"));
            // Keeps each checked entity's id and planned node, to compare with where the platform
            // really puts it after OK.
            auto plan = [&] {
                planned.clear();
                for (int row = 0; row < model->rowCount(); ++row) {
                    if (model->index(row, 0).data(LoadBalancerModel::StateRole).toInt() == 0)
                        planned.insert(model->index(row, 0).data(LoadBalancerModel::EntityIdRole).toLongLong(),
                                       model->index(row, 2).data().toString());
                }
            };
            compute->click();
            placedOnce = QTest::qWaitFor(placed, Wait);
            // Every row placed: nothing is left to compute until Reset puts
            // them back on "Auto".
            computeAfterPlacement = compute->isEnabled();
            dialog->findChild<QPushButton*>(QStringLiteral("buttonReset"))->click();
            for (int row = 0; row < model->rowCount(); ++row)
                nodesAfterReset << model->index(row, 2).data().toString();

            // Has to be set before the click it concerns. It serves for one call: the computation
            // after it succeeds with nothing to cancel.
            m_control->scriptException("", "computeDefineInfos", "::Vsr::EntityError", "No node can host the lab");
            compute->click();
            auto* progress = dialog->findChild<QProgressBar*>(QStringLiteral("progressBar"));
            (void)QTest::qWaitFor([&] { return !balancerDialog->computeError().isEmpty(); }, Wait);
            // A hidden bar gives the empty text, so the check of the failure also requires that
            // the user can see it.
            failure = progress->isVisible() ? progress->format() : QString();
            enabledAfterFailure = compute->isEnabled();

            // The failed computation left the rows checked and on "Auto", so computing again needs
            // no Reset. Were the placement not to arrive, planned would stay empty and its size
            // check below would fail.
            compute->click();
            if (QTest::qWaitFor(placed, Wait))
                plan();
            auto* box = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            // OK closes the dialog and lets trigger return; the definitions can go on after that,
            // hence the waits in the loop below.
            box->button(QDialogButtonBox::Ok)->click();
        });
        balancer->trigger();
        QCOMPARE(rows, 3);
        QCOMPARE(panels, 2);
        QCOMPARE(nodesBefore, (QStringList{"Auto", "Auto", "Auto"}));
        QVERIFY(placedOnce);
        QVERIFY(!computeAfterPlacement);
        QCOMPARE(nodesAfterReset, (QStringList{"Auto", "Auto", "Auto"}));
        QCOMPARE(planned.size(), 3);
        // The operation declares no platform error: the one raised arrives
        // unknown, by its name.
        QCOMPARE(failure, QStringLiteral("Computation failed: Vsr::EntityError"));
        QVERIFY(enabledAfterFailure);
        for (auto it = planned.cbegin(); it != planned.cend(); ++it) {
            VsrClient::GenericEntity* entity = entities.value(it.key());
            QVERIFY(entity);
            QTRY_VERIFY_WITH_TIMEOUT(entity->isDefined(), Wait);
            // The node an entity went to may be pushed after its status.
            QTRY_COMPARE_WITH_TIMEOUT(entity->nodeName(), it.value(), Wait);
        }
    }

    // The dock shows the selected domain: only its allocated memory while
    // it is stopped (the node reports no usage), the usage rows appended
    // once it runs, new figures as the node pushes them, and only the
    // allocated memory again once it is stopped.
    void monitoringDockFollowsTheSelectedDomain()
    {
        TopologyViewArea* area = webLab();
        QVERIFY(area);
        VsrClient::GenericEntity* domain = nullptr;
        for (VsrClient::GenericEntity* entity : area->topology()->entities(false)) {
            if (entity->name() == QLatin1String("debian-web"))
                domain = entity;
        }
        QVERIFY(domain);
        // Defined by the placement test. The node's name can follow later than the definition, and
        // the node's figures for the domain later still, so each has a wait of its own.
        QTRY_VERIFY_WITH_TIMEOUT(domain->isDefined(), Wait);
        QTRY_VERIFY_WITH_TIMEOUT(!domain->nodeName().isEmpty(), Wait);
        VsrClient::NodeInformation* node =
            m_window->session()->platformMonitor()->nodeInformation(domain->nodeName());
        QVERIFY(node && node->nodeMonitor());
        QTRY_VERIFY_WITH_TIMEOUT(node->nodeMonitor()->entityMonitoringData(domain->id()), Wait);

        auto* dock = m_window->findChild<QDockWidget*>(QStringLiteral("entityMonitorDockWidget"));
        auto* monitor = qobject_cast<EntityMonitorWidget*>(dock->widget());
        QVERIFY(monitor);
        // The dock follows the selection, so whatever was selected before is dropped first and the
        // domain is the one item selected.
        area->scene()->clearSelection();
        area->entityItems().value(domain->id())->setSelected(true);
        QTRY_COMPARE_WITH_TIMEOUT(monitor->currentEntity(), domain, Wait);
        EntityMonitoringModel* model = monitor->model();
        auto labels = [model] {
            QStringList names;
            for (int row = 0; row < model->rowCount(); ++row)
                names << model->index(row, 0).data().toString();
            return names;
        };
        QCOMPARE(labels(), QStringList{"Allocated Memory"});

        // The platform's list of allowed statuses follows the definition.
        QTRY_VERIFY_WITH_TIMEOUT(domain->allowedStatuses().contains(Vsr::STARTED), Wait);
        domain->start();
        // This is the last of the appended rows, so once it is there the others can be read
        // without waiting.
        QTRY_VERIFY_WITH_TIMEOUT(labels().contains(QStringLiteral("eth0: Transmitted")), Wait);
        const QStringList shown = labels();
        QCOMPARE(shown.first(), QStringLiteral("Allocated Memory"));
        // Above 0 covers two things: indexOf gives -1 for a missing row, and the usage has to come
        // after the allocated memory.
        QVERIFY(shown.indexOf(QStringLiteral("CPU Usage")) > 0);
        // mid without a length runs to the end of the list, so these four also have to be the last
        // rows, in this order.
        QCOMPARE(shown.mid(shown.indexOf(QStringLiteral("eth0: Input rate"))),
                 (QStringList{"eth0: Input rate", "eth0: Output rate", "eth0: Received", "eth0: Transmitted"}));
        const int transmitted = shown.indexOf(QStringLiteral("eth0: Transmitted"));
        // The text at this moment; a later sample from the node has to change it, with nothing
        // more done by the test.
        const QString before = model->index(transmitted, 1).data().toString();
        QTRY_VERIFY_WITH_TIMEOUT(model->index(transmitted, 1).data().toString() != before, Wait);

        // Stopped: its running figures go, whichever of the status and the
        // node's next sample comes first.
        QTRY_VERIFY_WITH_TIMEOUT(domain->allowedStatuses().contains(Vsr::STOPPED), Wait);
        domain->stop();
        QTRY_COMPARE_WITH_TIMEOUT(domain->status(), int(Vsr::STOPPED), Wait);
        QCOMPARE(labels(), QStringList{"Allocated Memory"});
        // A late sample could bring the usage rows back after they went; the pause gives it time
        // to arrive before the rows are read again.
        QTest::qWait(1500);
        QCOMPARE(labels(), QStringList{"Allocated Memory"});
    }
};

QTEST_MAIN(TestMonitoringE2e)
#include "tst_monitoringe2e.moc"
