// The platform models end to end: a GUI session logged in to the local
// platform master feeds the platform monitor model (mesh summary, master
// and one row per seeded node, following nodes that leave and join and
// repainting rows whose details change) and the entity information model
// (the entities defined on the nodes, by kind and platform, following
// definitions, status pushes and records that leave the cache).
#include <ClientTestSupport.h>
#include <LoggedInClient.h>
#include <LoopbackFramework.h>
#include <MasterControl.h>
#include <MessageRecorder.h>

#include <CapronaSession.h>
#include <EntityInfoModel.h>
#include <MasterMonitorItem.h>
#include <MeshMonitorItem.h>
#include <NodeMonitorItem.h>
#include <PlatformMonitorModel.h>

#include <libvsrclient/EntityInfo.h>
#include <libvsrclient/EntityInfoHash.h>
#include <libvsrclient/MasterInformation.h>
#include <libvsrclient/NodeInformation.h>
#include <libvsrclient/PlatformMonitor.h>

#include <common/entity.h>
#include <common/topology.h>
#include <common/topologymanager.h>

#include <ModelOutline.h>

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

using Cpn::MonitorItem;
using VsrClient::NodeInformation;

namespace
{

const int Wait = 20000;
const QString Alpha = QStringLiteral("node-alpha");
const QString Beta = QStringLiteral("node-beta");

QString tableRow(const QString& kind, const QString& name, const QString& value)
{
    return QStringLiteral("<tr class='%1'><th width='1%' align='left'>%2:</th><td>%3</td></tr>").arg(kind, name, value);
}

// The top-level row showing that text; invalid when there is none.
QModelIndex topRow(const QAbstractItemModel& model, const QString& text)
{
    for (int r = 0; r < model.rowCount(); ++r) {
        if (model.index(r, 0).data().toString() == text) {
            return model.index(r, 0);
        }
    }
    return QModelIndex();
}

// The rows below a node row; a missing node reads "gone".
QStringList nodeOutline(const QAbstractItemModel& model, const QString& node)
{
    const QModelIndex row = topRow(model, node);
    return row.isValid() ? modelOutline(model, row) : QStringList{ QStringLiteral("gone") };
}

// The first index of every dataChanged() a spy recorded.
QList<QModelIndex> changedRows(const QSignalSpy& spy)
{
    QList<QModelIndex> rows;
    for (const QList<QVariant>& arguments : spy) {
        rows.append(arguments.at(0).toModelIndex());
    }
    return rows;
}

} // namespace

class tst_GcPlatformModels : public QObject
{
    Q_OBJECT

    LoopbackFramework _framework;
    LoggedInClient _client;
    MasterControl _control;
    QPointer<Cpn::CapronaSession> _session;
    VsrClient::PlatformMonitor* _monitor = nullptr;
    VsrClient::EntityInfoHash* _cache = nullptr;

    void fire(const std::string& identity, const std::string& signal, const QVariant& value)
    {
        _control->fireSignal(identity, signal, { MasterControl::argument(value) });
    }

    // The proxy string of a platform object, as the master announces it.
    QString proxyString(const std::string& identity)
    {
        const Ice::ObjectPrx master =
            _control.proxy()->ice_getCommunicator()->stringToProxy(_framework.masterProxy().toStdString());
        return QString::fromStdString(master->ice_identity(Ice::stringToIdentity(identity))->ice_toString());
    }

    // Takes the node out through the master's push, then announces it again.
    void removeNode(const QString& node)
    {
        QSignalSpy removed(_monitor, &VsrClient::PlatformMonitor::nodeRemoved);
        QVERIFY(fireUntilHeard([&] { fire("master", "nodeRemoved(QString)", node); }, removed));
        QVERIFY(!_monitor->nodeInformation(node));
    }

    void addNode(const QString& node)
    {
        QSignalSpy added(_monitor, &VsrClient::PlatformMonitor::nodeAdded);
        const QString proxy = proxyString("simulatedNode_" + node.toStdString());
        QVERIFY(fireUntilHeard([&] { fire("master", "nodeAdded(QString)", proxy); }, added));
        QTRY_VERIFY_WITH_TIMEOUT(strings(added).contains(node), Wait);
    }

private slots:
    void initTestCase()
    {
        MessageRecorder::install();
        const QString failure = startWithControl(_framework, _client, _control);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // The models take their sources from the GUI session, as the
        // platform monitor window does.
        _session = Cpn::CapronaSession::create(_client.helper, nullptr);
        QVERIFY(_session);
        _monitor = _session->platformMonitor();
        QVERIFY(_monitor && _monitor->masterInformation());
        QCOMPARE(_monitor->nodeInformations().size(), 2);
        _cache = _session->entityInfoHash();
        QVERIFY(_cache);
    }

    void cleanup()
    {
        if (_control.proxy()) {
            _control->clearScripts();
        }
        MessageRecorder::clear();
    }

    void cleanupTestCase()
    {
        _client.logOut();
        QTRY_VERIFY_WITH_TIMEOUT(_session.isNull(), Wait);
        _control.close();
        _framework.stop();
    }

    // Mesh summary, master and one row per node; each row's accessors read
    // its server, the mesh summary's build tables over all of them.
    void monitorRowsShowTheServers()
    {
        Cpn::PlatformMonitorModel model;
        QSignalSpy loaded(&model, &Cpn::PlatformMonitorModel::dataLoaded);
        model.setPlatformMonitor(_monitor);
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(model.rowCount(), 4);

        VsrClient::MasterInformation* master = _monitor->masterInformation();
        NodeInformation* alpha = _monitor->nodeInformation(Alpha);
        QVERIFY(alpha);
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("Mesh summary"));
        QCOMPARE(model.index(0, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("Mesh summary"));
        QCOMPARE(model.monitorItem(model.index(0, 0)), model.meshItem());
        QCOMPARE(model.index(1, 0).data().toString(), master->name());
        QCOMPARE(model.index(1, 0).data(Qt::ToolTipRole).toString(), master->key());
        QCOMPARE(model.monitorItem(model.index(1, 0)), model.masterItem());
        QVERIFY(!model.monitorItem(QModelIndex()));
        QVERIFY(!model.nodeItem(QStringLiteral("node-gamma")));
        QStringList nodeRows{ model.index(2, 0).data().toString(), model.index(3, 0).data().toString() };
        nodeRows.sort();
        QCOMPARE(nodeRows, (QStringList{ Alpha, Beta }));
        const QModelIndex alphaIndex = topRow(model, Alpha);
        QCOMPARE(model.monitorItem(alphaIndex), model.nodeItem(Alpha));
        QCOMPARE(alphaIndex.data(Qt::ToolTipRole).toString(),
                 QStringLiteral("<b>Key:&nbsp;</b><i>node-alpha</i><br/><b>Description:&nbsp;</b>"
                                "<i>Simulated platform node</i>"));

        struct Accessor
        {
            const char* name;
            std::function<QString(const MonitorItem*)> get;
            QString master;
            QString node;
        };
        const QString na = QStringLiteral("N/A");
        const QList<Accessor> accessors{
            { "name", &MonitorItem::getName, master->name(), Alpha },
            { "version", &MonitorItem::getVersion, master->versionText(), QStringLiteral("3.8.1 MIRAL (rev local)") },
            { "capabilities", &MonitorItem::getCapabilities, na,
              QStringLiteral("Hybrid netcard<br/>KVM<br/>Wi-Fi access point") },
            { "address", &MonitorItem::getServiceAddress, master->address(), QStringLiteral("192.0.2.11") },
            { "kernel", &MonitorItem::getKernel, master->kernel(), QStringLiteral("Linux 6.1.0-18-amd64") },
            { "memory", &MonitorItem::getMemory, master->memoryTotalText(), QStringLiteral("32.00 GiB") },
            { "threads", &MonitorItem::getMaxDistributedThreads, master->maxDistributedThreads(), QStringLiteral("16") },
            { "max processors", &MonitorItem::getMaxVirtualProcessors, na, QStringLiteral("32") },
            { "max memory", &MonitorItem::getMaxVirtualMemory, na, QStringLiteral("32.00 GiB") },
            { "processors", &MonitorItem::getVirtualProcessors, na, alpha->virtualProcessorsUsageText() },
            { "memory allocation", &MonitorItem::getVirtualMemoryAllocation, na, alpha->memoryAllocationUsageText() },
            { "defined entities", &MonitorItem::getDefinedEntities, na, alpha->definedEntityCountText() },
            { "hybrid cards", &MonitorItem::getHybridCards, na, QStringLiteral("Plug : uplink0 / Device : enp3s0\n") },
            { "disks", &MonitorItem::getDiskSpace, master->diskTableHtml(), alpha->diskTableHtml() },
        };
        for (const Accessor& accessor : accessors) {
            QVERIFY2(accessor.get(model.masterItem()) == accessor.master, accessor.name);
            QVERIFY2(accessor.get(model.nodeItem(Alpha)) == accessor.node, accessor.name);
        }

        // Per service: master first, then both nodes; nodes only: no
        // master line.
        const Cpn::MeshMonitorItem* mesh = model.meshItem();
        const QString addresses = mesh->getServiceAddress();
        QVERIFY2(addresses.startsWith(QStringLiteral("<table class='infoTable' cellspacing='0' width='100%'>")
                                      + tableRow("master", master->name().toHtmlEscaped(),
                                                 master->address().toHtmlEscaped())),
                 qPrintable(addresses));
        QVERIFY(addresses.contains(tableRow("node", Alpha, QStringLiteral("192.0.2.11"))));
        QVERIFY(addresses.contains(tableRow("node", Beta, QStringLiteral("192.0.2.12"))));
        const QString cards = mesh->getHybridCards();
        QVERIFY(!cards.contains(QStringLiteral("class='master'")));
        QVERIFY(cards.contains(tableRow("node", Alpha, QStringLiteral("Plug : uplink0 / Device : enp3s0\n"))));
        QVERIFY(cards.contains(tableRow("node", Beta, QString())));

        // The mesh's records are the master's, with a warning each time.
        QCOMPARE(mesh->getVersionInfo().version, master->version());
        QVERIFY(logged(QtWarningMsg, QStringLiteral("Requested version details is incomplete.")));
        QCOMPARE(mesh->getServiceInfo().key, master->serviceInfo().key);
        QVERIFY(logged(QtWarningMsg, QStringLiteral("Requested service detail is incomplete.")));

        // Set again, the rows are rebuilt; set to none, the model is empty.
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.setPlatformMonitor(_monitor);
        QCOMPARE(reset.size(), 1);
        QCOMPARE(loaded.size(), 2);
        QCOMPARE(model.rowCount(), 4);
        model.setPlatformMonitor(nullptr);
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(!model.meshItem() && !model.masterItem() && !model.nodeItem(Alpha));
        QCOMPARE(loaded.size(), 2);
    }

    // Nodes leaving and joining through the master's pushes add and remove
    // rows and signal the mesh summary; unknown names and a node announced
    // again change nothing. (Runs before any refresh, so that no late reply
    // changes a row meanwhile.)
    void monitorRowsFollowNodes()
    {
        Cpn::PlatformMonitorModel model;
        model.setPlatformMonitor(_monitor);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

        removeNode(QStringLiteral("node-gamma"));
        QCOMPARE(removed.size(), 0);
        QVERIFY(changed.isEmpty());

        removeNode(Beta);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(removed.size(), 1);
        QVERIFY(!model.nodeItem(Beta));
        QVERIFY(!topRow(model, Beta).isValid());
        QVERIFY(changedRows(changed).contains(model.index(0, 0)));
        QVERIFY(!model.meshItem()->getServiceAddress().contains(Beta));

        changed.clear();
        addNode(Beta);
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(inserted.size(), 1);
        QVERIFY(model.nodeItem(Beta));
        QCOMPARE(model.index(3, 0).data().toString(), Beta);
        QVERIFY(changedRows(changed).contains(model.index(0, 0)));
        QVERIFY(model.meshItem()->getServiceAddress().contains(tableRow("node", Beta, QStringLiteral("192.0.2.12"))));

        // Announced again, a node keeps its row and the mesh is not told.
        changed.clear();
        Cpn::NodeMonitorItem* alphaRow = model.nodeItem(Alpha);
        addNode(Alpha);
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(model.nodeItem(Alpha), alphaRow);
        QVERIFY(!changedRows(changed).contains(model.index(0, 0)));
    }

    // A refresh that brings new details repaints the server's row and the
    // mesh summary; server texts reach the HTML escaped; services on one
    // server show their server-wide facts once.
    void detailsChangesRepaintRows()
    {
        Cpn::PlatformMonitorModel model;
        model.setPlatformMonitor(_monitor);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

        VsrClient::MasterInformation* master = _monitor->masterInformation();
        Korrin::ServiceInfo masterService = master->serviceInfo();
        masterService.name = QStringLiteral("Master <one>");
        masterService.address = QStringLiteral("10.9.8.7");
        _control->scriptResult("master", "getServiceInfo", _control.marshalled(masterService));
        model.masterItem()->refresh();
        QTRY_COMPARE_WITH_TIMEOUT(model.index(1, 0).data().toString(), QStringLiteral("Master <one>"), Wait);
        QTRY_VERIFY_WITH_TIMEOUT(changedRows(changed).contains(model.index(1, 0)), Wait);
        QVERIFY(changedRows(changed).contains(model.index(0, 0)));

        // The seeded nodes stand for machines of their own: each shows its
        // own server-wide facts, one line per processor package.
        const QList<NodeInformation*> nodes = _monitor->nodeInformations().values();
        QCOMPARE(nodes.size(), 2);
        const QString kernel = QStringLiteral("Linux 6.1.0-18-amd64");
        QCOMPARE(model.meshItem()->getKernel(),
                 QStringLiteral("<table class='infoTable' cellspacing='0' width='100%'>")
                     + tableRow("master", QStringLiteral("Master &lt;one&gt;"), master->kernel().toHtmlEscaped())
                     + tableRow("node", nodes.at(0)->name(), kernel) + tableRow("node", nodes.at(1)->name(), kernel)
                     + QStringLiteral("</table>"));
        const QString processors = model.meshItem()->getProcessors();
        QVERIFY2(processors.contains(tableRow("node", Alpha, QStringLiteral("Intel(R) Xeon(R) Silver 4210R CPU @ 2.40GHz")))
                     && processors.contains(tableRow("node", Beta, QStringLiteral("AMD EPYC 7302P 16-Core Processor"))),
                 qPrintable(processors));
        QVERIFY(model.meshItem()->getVersion().contains(tableRow("node", Alpha, QStringLiteral("3.8.1 MIRAL (rev local)"))));

        // Beta moves onto alpha's machine, with a new description, escaped
        // in its tool tip.
        NodeInformation* beta = _monitor->nodeInformation(Beta);
        Korrin::ServiceInfo betaService = beta->serviceInfo();
        betaService.address = _monitor->nodeInformation(Alpha)->address();
        betaService.description = QStringLiteral("<img src='x'> & more");
        _control->scriptResult("simulatedNode_node-beta", "getServiceInfo", _control.marshalled(betaService));
        changed.clear();
        model.nodeItem(Beta)->refresh();
        const QModelIndex betaIndex = topRow(model, Beta);
        QTRY_COMPARE_WITH_TIMEOUT(betaIndex.data(Qt::ToolTipRole).toString(),
                                  QStringLiteral("<b>Key:&nbsp;</b><i>node-beta</i><br/><b>Description:&nbsp;</b>"
                                                 "<i>&lt;img src='x'&gt; &amp; more</i>"),
                                  Wait);
        QVERIFY(changedRows(changed).contains(betaIndex));
        QVERIFY(changedRows(changed).contains(model.index(0, 0)));
        // Services on one machine: the first of the monitor's map keeps its
        // kernel, the second points at it.
        QCOMPARE(model.meshItem()->getKernel(),
                 QStringLiteral("<table class='infoTable' cellspacing='0' width='100%'>")
                     + tableRow("master", QStringLiteral("Master &lt;one&gt;"), master->kernel().toHtmlEscaped())
                     + tableRow("node", nodes.at(0)->name(), kernel)
                     + tableRow("node", nodes.at(1)->name(),
                                QStringLiteral("<i>Same server as <b>%1</b></i>").arg(nodes.at(0)->name()))
                     + QStringLiteral("</table>"));
    }

    // The entities of the loaded "Web lab" as they are defined on the
    // nodes: domains below Domain and KVM, the switch below Switch, wires
    // never; a status push repaints a row; rows go when the node reports
    // the entity gone or the cache drops its record; a node that leaves
    // and comes back is rebuilt from what it reports defined.
    void entityRowsFollowTheNodes()
    {
        VsrClient::EntityInfoHash* cache = _cache;
        const Vsr::MasterPrx master = _client.platformMaster();
        const Vsr::TopologyManagerPrx manager = master->getTopologyManager();
        const Vsr::TopologyPrx lab = manager->loadTopology(topologyEntryId(master, QStringLiteral("Web lab")));
        QVERIFY(lab);
        const Vsr::EntityInfoMap running = manager->getListEntityInfo();
        QVERIFY(running.size() >= 4);
        for (auto it = running.constBegin(); it != running.constEnd(); ++it) {
            QTRY_VERIFY_WITH_TIMEOUT(cache->contains(it.key()), Wait);
        }
        QMap<QString, Vsr::EntityPrx> entities; // by entry name
        QMap<QString, qint64> ids;
        for (const Vsr::EntityPrx& entity : lab->getEntities()) {
            const Vsr::EntityEntryPtr entry = entity->getEntry();
            entities.insert(entry->name, entity);
            ids.insert(entry->name, entity->getId());
        }
        qint64 wireId = 0;
        for (auto it = running.constBegin(); it != running.constEnd(); ++it) {
            if (cache->entityInfo(it.key())->entryType() == QLatin1String("::Vsr::WireEntry")) {
                wireId = it.key();
            }
        }
        QVERIFY(wireId != 0);
        QVERIFY(entities.contains(QStringLiteral("debian-web")) && entities.contains(QStringLiteral("core-switch"))
                && entities.contains(QStringLiteral("alpine-client")));

        Cpn::EntityInfoModel model;
        QSignalSpy loaded(&model, &Cpn::EntityInfoModel::dataLoaded);
        model.setSources(_monitor, cache);
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(nodeOutline(model, Alpha), QStringList());
        QCOMPARE(nodeOutline(model, Beta), QStringList());

        QVERIFY(entities.value(QStringLiteral("debian-web"))->define(Alpha));
        QTRY_COMPARE_WITH_TIMEOUT(nodeOutline(model, Alpha), (QStringList{ "Domain", "  KVM", "    debian-web" }), Wait);
        QVERIFY(entities.value(QStringLiteral("core-switch"))->define(Alpha));
        QVERIFY(entities.value(QStringLiteral("alpine-client"))->define(Beta));
        QTRY_COMPARE_WITH_TIMEOUT(nodeOutline(model, Alpha),
                                  (QStringList{ "Domain", "  KVM", "    debian-web", "Switch", "  core-switch" }), Wait);
        QTRY_COMPARE_WITH_TIMEOUT(nodeOutline(model, Beta), (QStringList{ "Domain", "  KVM", "    alpine-client" }), Wait);
        const QModelIndex alphaRow = topRow(model, Alpha);
        const QModelIndex webRow = model.index(0, 0, model.index(0, 0, model.index(0, 0, alphaRow)));
        QCOMPARE(webRow.data(Qt::ToolTipRole).toString(), QStringLiteral("Debian web server"));

        // A status push repaints the entity's row.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        const std::string webInfo = running.value(ids.value(QStringLiteral("debian-web")))->ice_getIdentity().name;
        qint64 stamp = 5000;
        QVERIFY(fireUntilHeard(
            [&] {
                _control->fireSignal(webInfo, "statusChanged(Ice::Int,Ice::Long)",
                                     { MasterControl::argument(int(Vsr::PAUSED)), MasterControl::argument(qlonglong(stamp++)) });
            },
            changed));
        QVERIFY(changedRows(changed).contains(webRow));
        QCOMPARE(cache->entityInfo(ids.value(QStringLiteral("debian-web")))->status(), int(Vsr::PAUSED));

        // A wire reported on a node gets no row.
        QSignalSpy alphaAdded(_monitor->nodeInformation(Alpha), &NodeInformation::addEntity);
        QVERIFY(fireUntilHeard([&] { fire("simulatedNode_node-alpha", "addEntity(long)", QVariant::fromValue(long(wireId))); },
                               alphaAdded));
        QCOMPARE(nodeOutline(model, Alpha),
                 (QStringList{ "Domain", "  KVM", "    debian-web", "Switch", "  core-switch" }));

        // The last domain of the node takes its platform and kind rows.
        QVERIFY(entities.value(QStringLiteral("debian-web"))->undefine());
        QTRY_COMPARE_WITH_TIMEOUT(nodeOutline(model, Alpha), (QStringList{ "Switch", "  core-switch" }), Wait);

        // A record leaving the cache takes its row, though the node did not
        // report the entity gone.
        QSignalSpy dropped(cache, &VsrClient::EntityInfoHash::entityInfoRemoved);
        const qlonglong alpineId = ids.value(QStringLiteral("alpine-client"));
        QVERIFY(fireUntilHeard([&] { fire("topologyManager", "removeEntityInfo(Ice::Long)", alpineId); }, dropped));
        QCOMPARE(nodeOutline(model, Beta), QStringList());
        QVERIFY(_monitor->nodeInformation(Beta)->definedEntityIds().contains(alpineId));

        // A node leaving takes its rows; back, it is rebuilt from what it
        // reports defined.
        removeNode(Alpha);
        QCOMPARE(nodeOutline(model, Alpha), QStringList{ "gone" });
        QCOMPARE(model.rowCount(), 1);
        addNode(Alpha);
        QTRY_COMPARE_WITH_TIMEOUT(nodeOutline(model, Alpha), (QStringList{ "Switch", "  core-switch" }), Wait);

        // Sources set to none and back rebuild the whole tree.
        model.setSources(nullptr, nullptr);
        QCOMPARE(model.rowCount(), 0);
        model.setSources(_monitor, cache);
        QCOMPARE(loaded.size(), 2);
        QCOMPARE(nodeOutline(model, Alpha), (QStringList{ "Switch", "  core-switch" }));
        QCOMPARE(nodeOutline(model, Beta), QStringList());

        QVERIFY(entities.value(QStringLiteral("core-switch"))->undefine());
        QTRY_COMPARE_WITH_TIMEOUT(nodeOutline(model, Alpha), QStringList(), Wait);
    }
};

QTEST_MAIN(tst_GcPlatformModels)
#include "tst_gcplatformmodels.moc"
