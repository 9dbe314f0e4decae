// The platform monitor end to end: loaded against the local platform master
// through the router, it holds the master's details and those of the two
// simulated nodes with their monitors; it follows the master's pushes as
// nodes leave and join, the nodes' pushes as entities are defined on them
// and their samples change, refreshes a node on request, and still loads
// when initial requests fail.
#include <ClientTestSupport.h>
#include <LoggedInClient.h>
#include <LoopbackFramework.h>
#include <MasterControl.h>
#include <MessageRecorder.h>

#include <libvsrclient/MasterInformation.h>
#include <libvsrclient/NodeInformation.h>
#include <libvsrclient/NodeMonitor.h>
#include <libvsrclient/PlatformMonitor.h>
#include <libvsrclient/PrivateSessionAccessor.h>
#include <libvsrclient/Session.h>

#include <common/entity.h>
#include <common/monitoring.h>
#include <common/proxies_master.h>
#include <common/proxies_tracer.h>
#include <common/topology.h>
#include <common/topologycatalog.h>
#include <common/topologymanager.h>

#include <Ice/Ice.h>

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

using VsrClient::MasterInformation;
using VsrClient::NodeInformation;
using VsrClient::NodeMonitor;
using VsrClient::PlatformMonitor;

namespace
{

const int Wait = 20000;

// True when spy heard the entity id (settling markers may come late).
bool heard(const QSignalSpy& spy, qint64 id)
{
    for (const QList<QVariant>& arguments : spy) {
        if (qint64(arguments.first().value<long>()) == id) {
            return true;
        }
    }
    return false;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

class tst_VcMonitor : public QObject
{
    Q_OBJECT

    LoopbackFramework _framework;
    LoggedInClient _client;
    MasterControl _control;

    QSharedPointer<Vsr::ProxyMaster> masterProxy()
    {
        return QSharedPointer<Vsr::ProxyMaster>(
            new Vsr::ProxyMaster(_client.platformMaster(), _client.helper->objectAdapter()), deleteQIceObjectProxy);
    }

    // A platform monitor loaded from a Qt proxy of the master of its own.
    std::unique_ptr<PlatformMonitor> loadedMonitor()
    {
        std::unique_ptr<PlatformMonitor> monitor(new PlatformMonitor(nullptr));
        QSignalSpy loaded(monitor.get(), &PlatformMonitor::loaded);
        monitor->load(masterProxy());
        if (!loaded.wait(Wait) || loaded.size() != 1) {
            return nullptr;
        }
        return monitor;
    }

    // The proxy string of a platform object, as the master announces it.
    std::string proxyString(const std::string& identity)
    {
        const Ice::ObjectPrx master =
            _control.proxy()->ice_getCommunicator()->stringToProxy(_framework.masterProxy().toStdString());
        return master->ice_identity(Ice::stringToIdentity(identity))->ice_toString();
    }

    void fire(const std::string& identity, const std::string& signal, const QVariant& value)
    {
        _control->fireSignal(identity, signal, { MasterControl::argument(value) });
    }


private slots:
    void initTestCase()
    {
        MessageRecorder::install();
        const QString failure = startWithControl(_framework, _client, _control);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // A session bound to the helper gives the library its adapter and
        // communicator; its own loading does not matter here.
        VsrClient::SessionLoader::instance()->load(_client.helper, nullptr);
        QVERIFY(VsrClient::PrivateSessionAccessor::instance());
        QVERIFY(VsrClient::PrivateSessionAccessor::instance()->objectAdapter());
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
        _control.close();
        _framework.stop();
    }

    // The master's details and those of both seeded nodes, filed by key,
    // each node with its monitor.
    void loadsMasterAndNodes()
    {
        const std::unique_ptr<PlatformMonitor> monitor = loadedMonitor();
        QVERIFY(monitor);
        MasterInformation* master = monitor->masterInformation();
        QVERIFY(master);
        QCOMPARE(master->parent(), monitor.get());
        QCOMPARE(monitor->masterKey(), master->key());
        QCOMPARE(master->version(), QStringLiteral("3.8.1"));
        QVERIFY(master->tracerProxy());
        QVERIFY(!master->kernel().isEmpty());

        QCOMPARE(sorted(monitor->nodeKeys()), (QStringList{ QStringLiteral("node-alpha"), QStringLiteral("node-beta") }));
        QCOMPARE(monitor->nodeInformations().size(), 2);
        QVERIFY(!monitor->nodeInformation(QStringLiteral("node-gamma")));

        NodeInformation* alpha = monitor->nodeInformation(QStringLiteral("node-alpha"));
        QVERIFY(alpha);
        QCOMPARE(alpha->parent(), monitor.get());
        QCOMPARE(alpha->name(), QStringLiteral("node-alpha"));
        QCOMPARE(alpha->description(), QStringLiteral("Simulated platform node"));
        QCOMPARE(alpha->address(), QStringLiteral("192.0.2.11"));
        QCOMPARE(alpha->versionText(), QStringLiteral("3.8.1 MIRAL (rev local)"));
        QCOMPARE(alpha->kernel(), QStringLiteral("Linux 6.1.0-18-amd64"));
        // One line per processor package, not per core.
        QCOMPARE(alpha->processorsText(), QStringLiteral("Intel(R) Xeon(R) Silver 4210R CPU @ 2.40GHz"));
        QCOMPARE(alpha->maxVirtualProcessorsText(), QStringLiteral("32"));
        QCOMPARE(alpha->maxMemoryText(), QStringLiteral("32.00 GiB"));
        QCOMPARE(alpha->memoryTotalText(), QStringLiteral("32.00 GiB"));
        QCOMPARE(alpha->hybridPlugsText(), QStringLiteral("Plug : uplink0 / Device : enp3s0\n"));
        QCOMPARE(alpha->platformsHtml(), QStringLiteral("Hybrid netcard<br/>KVM<br/>Wi-Fi access point"));
        QVERIFY(alpha->diskTableHtml().contains(QStringLiteral("<tr><td><b>/</b> </td><td>931.51 GiB</td>")));
        QVERIFY(alpha->nodeMonitor());
        QCOMPARE(alpha->nodeMonitor()->parent(), alpha);

        NodeInformation* beta = monitor->nodeInformation(QStringLiteral("node-beta"));
        QVERIFY(beta);
        QCOMPARE(beta->maxMemoryText(), QStringLiteral("8.00 GiB"));
        QCOMPARE(beta->hybridPlugsText(), QString());
        QCOMPARE(beta->platformsHtml(),
                 QStringLiteral("<font color=\"red\">Hybrid netcard (reason:No free host network interface)</font>"
                                "<br/>KVM<br/><font color=\"red\">Wi-Fi access point (reason:No wireless interface "
                                "on this node)</font>"));
        QVERIFY(beta->nodeMonitor());
    }

    // Nodes leave and join through the master's pushes; a class name
    // announced by the master is passed on.
    void followsNodesLeavingAndJoining()
    {
        const std::unique_ptr<PlatformMonitor> monitor = loadedMonitor();
        QVERIFY(monitor);
        QSignalSpy removed(monitor.get(), &PlatformMonitor::nodeRemoved);
        QSignalSpy added(monitor.get(), &PlatformMonitor::nodeAdded);
        QSignalSpy className(monitor.get(), &PlatformMonitor::refreshClassName);

        // An unknown name is passed on and changes nothing.
        QVERIFY(fireUntilHeard([this] { fire("master", "nodeRemoved(QString)", QStringLiteral("node-gamma")); }, removed));
        for (const QList<QVariant>& arguments : removed) {
            QCOMPARE(arguments.first().toString(), QStringLiteral("node-gamma"));
        }
        QCOMPARE(monitor->nodeInformations().size(), 2);
        removed.clear();

        QPointer<NodeInformation> beta = monitor->nodeInformation(QStringLiteral("node-beta"));
        QPointer<NodeMonitor> betaMonitor = beta->nodeMonitor();
        fire("master", "nodeRemoved(QString)", QStringLiteral("node-beta"));
        QTRY_VERIFY_WITH_TIMEOUT(!removed.isEmpty(), Wait);
        QCOMPARE(removed.last().first().toString(), QStringLiteral("node-beta"));
        QVERIFY(!monitor->nodeInformation(QStringLiteral("node-beta")));
        QCOMPARE(monitor->nodeKeys(), QStringList{ QStringLiteral("node-alpha") });
        QTRY_VERIFY_WITH_TIMEOUT(beta.isNull() && betaMonitor.isNull(), Wait);

        // A string that is no proxy is dropped; a node announced is filed
        // once its details have loaded.
        fire("master", "nodeAdded(QString)", QStringLiteral("this is \"not a proxy"));
        const QString betaProxy = QString::fromStdString(proxyString("simulatedNode_node-beta"));
        QVERIFY(fireUntilHeard([&] { fire("master", "nodeAdded(QString)", betaProxy); }, added));
        for (const QList<QVariant>& arguments : added) {
            QCOMPARE(arguments.first().toString(), QStringLiteral("node-beta"));
        }
        NodeInformation* newBeta = monitor->nodeInformation(QStringLiteral("node-beta"));
        QVERIFY(newBeta);
        QCOMPARE(newBeta->name(), QStringLiteral("node-beta"));
        QVERIFY(newBeta->nodeMonitor());
        QTRY_VERIFY_WITH_TIMEOUT(
            logged(QtWarningMsg, QStringLiteral("The new node this is \"not a proxy can not be followed"), Qt::MatchStartsWith), Wait);

        // A node announced again replaces its entry.
        NodeInformation* oldAlpha = monitor->nodeInformation(QStringLiteral("node-alpha"));
        fire("master", "nodeAdded(QString)", QString::fromStdString(proxyString("simulatedNode_node-alpha")));
        QTRY_VERIFY_WITH_TIMEOUT(added.last().first().toString() == QStringLiteral("node-alpha"), Wait);
        QVERIFY(monitor->nodeInformation(QStringLiteral("node-alpha")) != oldAlpha);
        QCOMPARE(sorted(monitor->nodeKeys()), (QStringList{ QStringLiteral("node-alpha"), QStringLiteral("node-beta") }));

        QVERIFY(fireUntilHeard([this] { fire("master", "refreshClassName(QString)", QStringLiteral("Vsr::Domain")); },
                       className));
        QCOMPARE(className.first().first().toString(), QStringLiteral("Vsr::Domain"));
    }

    // An entity defined on a node: the node announces it and its new
    // allocation, its monitor samples it until it leaves the node again.
    void followsEntitiesAndSamples()
    {
        const std::unique_ptr<PlatformMonitor> monitor = loadedMonitor();
        QVERIFY(monitor);
        NodeInformation* alpha = monitor->nodeInformation(QStringLiteral("node-alpha"));
        QVERIFY(alpha && alpha->nodeMonitor());
        NodeMonitor* samples = alpha->nodeMonitor();
        QSignalSpy added(alpha, &NodeInformation::addEntity);
        QSignalSpy removed(alpha, &NodeInformation::removeEntity);
        QSignalSpy changed(alpha, &NodeInformation::infoChanged);
        QSignalSpy updated(samples, &NodeMonitor::entityMonitoringDataUpdated);
        const qint64 processorsBefore = alpha->allocatedVirtualProcessors();

        // The node's pushes are in place once each has been heard.
        const std::string node = "simulatedNode_node-alpha";
        QVERIFY(fireUntilHeard([&] { fire(node, "addEntity(long)", QVariant::fromValue(-1L)); }, added));
        QVERIFY(fireUntilHeard([&] { fire(node, "removeEntity(long)", QVariant::fromValue(-1L)); }, removed));
        VsrNode::ResourceInfo marker = alpha->resourceInfo();
        marker.definedEntities = 99;
        const QVariant markerValue(QMetaType::type("VsrNode::ResourceInfo"), &marker);
        QVERIFY(fireUntilHeard([&] { fire(node, "resourcesChanged(VsrNode::ResourceInfo)", markerValue); }, changed));
        QCOMPARE(alpha->definedEntityCount(), 99);
        QVERIFY(alpha->definedEntityIds().isEmpty());
        added.clear();
        removed.clear();
        changed.clear();

        const Vsr::MasterPrx master = _client.platformMaster();
        const Vsr::EntryPtr labEntry = master->getTopologyCatalog()->getEntryByUuid(WebLabUuid);
        QVERIFY(labEntry);
        const Vsr::TopologyPrx lab = master->getTopologyManager()->loadTopology(labEntry->id);
        QVERIFY(lab);
        Vsr::EntityPrx debianWeb;
        const Vsr::LongEntityMap entities = lab->getEntities();
        for (const Vsr::EntityPrx& entity : entities) {
            const Vsr::EntityEntryPtr entry = entity ? entity->getEntry() : nullptr;
            if (entry && entry->uuid == DebianWebUuid) {
                debianWeb = entity;
            }
        }
        QVERIFY(debianWeb);
        const qint64 id = debianWeb->getId();
        QVERIFY(!samples->entityMonitoringData(id));

        QVERIFY(debianWeb->define(QStringLiteral("node-alpha")));
        QTRY_VERIFY_WITH_TIMEOUT(heard(added, id), Wait);
        QVERIFY(alpha->definedEntityIds().contains(id));
        QTRY_VERIFY_WITH_TIMEOUT(alpha->allocatedVirtualProcessors() > processorsBefore, Wait);
        QVERIFY(!changed.isEmpty());
        QCOMPARE(alpha->definedEntityCount(), alpha->definedEntityIds().size());

        QTRY_VERIFY_WITH_TIMEOUT(samples->entityMonitoringData(id), Wait);
        QVERIFY(Vsr::DomainMonitoringDataPtr::dynamicCast(samples->entityMonitoringData(id)));
        const int before = updated.size();
        QTRY_VERIFY_WITH_TIMEOUT(updated.size() > before, Wait);

        // A node is loaded only once its monitor holds its first samples,
        // however late they come.
        _control->scriptDelay("nodeMonitor_node-alpha", "getEntityMonitorDataMap", 1500);
        PlatformMonitor late(nullptr);
        bool sampledWhenLoaded = false;
        connect(&late, &PlatformMonitor::loaded, this, [&late, &sampledWhenLoaded, id] {
            NodeInformation* node = late.nodeInformation(QStringLiteral("node-alpha"));
            sampledWhenLoaded = node && node->nodeMonitor() && node->nodeMonitor()->entityMonitoringData(id);
        });
        QSignalSpy lateLoaded(&late, &PlatformMonitor::loaded);
        late.load(masterProxy());
        QVERIFY(lateLoaded.wait(Wait));
        QVERIFY(sampledWhenLoaded);

        QVERIFY(debianWeb->undefine());
        QTRY_VERIFY_WITH_TIMEOUT(heard(removed, id), Wait);
        QVERIFY(!alpha->definedEntityIds().contains(id));
        QTRY_VERIFY_WITH_TIMEOUT(!samples->entityMonitoringData(id), Wait);
        QTRY_COMPARE_WITH_TIMEOUT(alpha->allocatedVirtualProcessors(), processorsBefore, Wait);
    }

    // A refresh takes what the node answers now; server texts reach the
    // disk table escaped. A failed refresh request is logged and changes
    // nothing.
    void refreshAsksTheNodeAgain()
    {
        const std::unique_ptr<PlatformMonitor> monitor = loadedMonitor();
        QVERIFY(monitor);
        NodeInformation* alpha = monitor->nodeInformation(QStringLiteral("node-alpha"));
        QVERIFY(alpha);
        QSignalSpy changed(alpha, &NodeInformation::infoChanged);

        Korrin::SystemInfo scripted;
        scripted.kernel = QStringLiteral("Linux 6.6.0");
        scripted.processors = QStringList{ QStringLiteral("<i>Zen</i>") };
        scripted.totalMemory = 1024;
        scripted.freeMemory = 256;
        Korrin::DiskInfo disk;
        disk.mountPoint = QStringLiteral("<b>%2</b>");
        disk.total = 1024;
        disk.used = 512;
        disk.available = 512;
        disk.usedPercent = 50;
        scripted.disks.append(disk);
        _control->scriptResult("simulatedNode_node-alpha", "getSystemInfo", _control.marshalled(scripted));
        alpha->refresh();
        QTRY_COMPARE_WITH_TIMEOUT(alpha->kernel(), QStringLiteral("Linux 6.6.0"), Wait);
        QVERIFY(!changed.isEmpty());
        QCOMPARE(alpha->processorsText(), QStringLiteral("&lt;i&gt;Zen&lt;/i&gt;"));
        QCOMPARE(alpha->memoryUsageText(), QStringLiteral("768.00 KiB (75.0 %) of 1.00 MiB"));
        QVERIFY2(alpha->diskTableHtml().contains(QStringLiteral("<tr><td><b>&lt;b&gt;%2&lt;/b&gt;</b> </td>"
                                                                "<td>1.00 MiB</td><td>512.00 KiB</td><td>50%</td>")),
                 qPrintable(alpha->diskTableHtml()));

        const Korrin::ServiceInfo service = alpha->serviceInfo();
        _control->scriptException("simulatedNode_node-alpha", "getServiceInfo", "::Vsr::EntityError", "busy");
        alpha->requestServiceInfo();
        QTRY_VERIFY_WITH_TIMEOUT(logged(QtCriticalMsg, QStringLiteral("Caught Ice exception: "), Qt::MatchStartsWith), Wait);
        QCOMPARE(alpha->serviceInfo().key, service.key);
        QCOMPARE(alpha->serviceUptime(), service.uptime);
    }

    // Failed initial requests count as answered: without the node map the
    // monitor loads with the master alone; a node whose platforms or whose
    // samples cannot be had is filed without them.
    void loadsDespiteFailedRequests()
    {
        _control->scriptException("master", "getNodeInfoMap", "::Vsr::EntityError", "no nodes");
        std::unique_ptr<PlatformMonitor> monitor = loadedMonitor();
        QVERIFY(monitor);
        QVERIFY(monitor->masterInformation());
        QVERIFY(monitor->nodeKeys().isEmpty());
        QVERIFY(logged(QtCriticalMsg, QStringLiteral("The platform's nodes can not be listed"), Qt::MatchStartsWith));

        // A map entry that is no platform node, or no proxy at all, is
        // skipped; the other nodes load.
        const Ice::ObjectPrx direct =
            _control.proxy()->ice_getCommunicator()->stringToProxy(_framework.masterProxy().toStdString());
        Korrin::NodeInfoMap map;
        map[QStringLiteral("ghost")] = Korrin::NodeInfoPrx::uncheckedCast(direct);
        map[QStringLiteral("nothing")] = nullptr;
        map[QStringLiteral("node-alpha")] =
            Korrin::NodeInfoPrx::uncheckedCast(direct->ice_identity(Ice::stringToIdentity("simulatedNode_node-alpha")));
        _control->scriptResult("master", "getNodeInfoMap", _control.marshalled(map));
        monitor = loadedMonitor();
        QVERIFY(monitor);
        QCOMPARE(monitor->nodeKeys(), QStringList{ QStringLiteral("node-alpha") });
        QVERIFY(logged(QtWarningMsg, QStringLiteral("The node ghost is not a node of the platform"), Qt::MatchStartsWith));
        QVERIFY(logged(QtWarningMsg, QStringLiteral("The node nothing is not a node of the platform"), Qt::MatchStartsWith));

        _control->scriptException("simulatedNode_node-beta", "getPlatforms", "::Vsr::EntityError", "no platforms");
        _control->scriptException("nodeMonitor_node-alpha", "getEntityMonitorDataMap", "::Vsr::EntityError",
                                  "no samples");
        monitor = loadedMonitor();
        QVERIFY(monitor);
        NodeInformation* beta = monitor->nodeInformation(QStringLiteral("node-beta"));
        QVERIFY(beta);
        QVERIFY(beta->platforms().isEmpty());
        QCOMPARE(beta->platformsHtml(), QString());
        QCOMPARE(beta->name(), QStringLiteral("node-beta"));
        NodeInformation* alpha = monitor->nodeInformation(QStringLiteral("node-alpha"));
        QVERIFY(alpha && alpha->nodeMonitor());
        QVERIFY(alpha->nodeMonitor()->entityMonitoringDataMap().isEmpty());
        QCOMPARE(alpha->platforms().size(), 3);
        QVERIFY(logged(QtCriticalMsg, QStringLiteral("Caught Ice exception: "), Qt::MatchStartsWith));
    }

    // The nodes are asked whether they are platform nodes without waiting,
    // and their answers come in any order: a node that cannot be reached is
    // reported and skipped, the others load, and loading ends once.
    void loadsBesideAnUnreachableNode()
    {
        // A node the master no longer serves. (The router would refuse a
        // proxy on any other port by closing the client's connection.)
        const Ice::ObjectPrx direct =
            _control.proxy()->ice_getCommunicator()->stringToProxy(_framework.masterProxy().toStdString());
        Korrin::NodeInfoMap map;
        map[QStringLiteral("lost")] =
            Korrin::NodeInfoPrx::uncheckedCast(direct->ice_identity(Ice::stringToIdentity("simulatedNode_node-lost")));
        map[QStringLiteral("node-alpha")] =
            Korrin::NodeInfoPrx::uncheckedCast(direct->ice_identity(Ice::stringToIdentity("simulatedNode_node-alpha")));
        map[QStringLiteral("node-beta")] =
            Korrin::NodeInfoPrx::uncheckedCast(direct->ice_identity(Ice::stringToIdentity("simulatedNode_node-beta")));
        _control->scriptResult("master", "getNodeInfoMap", _control.marshalled(map));
        // The first node by name answers last.
        _control->scriptDelay("simulatedNode_node-alpha", "ice_isA", 500);

        std::unique_ptr<PlatformMonitor> monitor(new PlatformMonitor(nullptr));
        QSignalSpy loaded(monitor.get(), &PlatformMonitor::loaded);
        monitor->load(masterProxy());
        QVERIFY(loaded.wait(Wait));
        QCOMPARE(sorted(monitor->nodeKeys()), (QStringList{ QStringLiteral("node-alpha"), QStringLiteral("node-beta") }));
        QVERIFY(monitor->nodeInformation(QStringLiteral("node-alpha"))->nodeMonitor());
        QVERIFY(monitor->nodeInformation(QStringLiteral("node-beta"))->nodeMonitor());
        QVERIFY(logged(QtWarningMsg, QStringLiteral("The node lost can not be reached: "), Qt::MatchStartsWith));
        QVERIFY(!logged(QtWarningMsg, QStringLiteral("The node node-"), Qt::MatchStartsWith));
        QTest::qWait(200);
        QCOMPARE(loaded.size(), 1);
    }

    // A monitor deleted while its nodes' answers are out is not reached by
    // them.
    void deletedWhileNodesAreAsked()
    {
        const int delay = 800;
        _control->clearCalls();
        _control->scriptDelay("simulatedNode_node-alpha", "ice_isA", delay);
        PlatformMonitor* monitor = new PlatformMonitor(nullptr);
        monitor->load(masterProxy());
        QTRY_VERIFY_WITH_TIMEOUT(_control.callCount("simulatedNode_node-alpha", "ice_isA") > 0, Wait);
        delete monitor;
        // The late answer comes while another monitor loads, and after.
        QVERIFY(loadedMonitor());
        QTest::qWait(delay);
    }
};

QTEST_MAIN(tst_VcMonitor)
#include "tst_vcmonitor.moc"
