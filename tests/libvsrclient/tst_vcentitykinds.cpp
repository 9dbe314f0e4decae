// The live entities of the switch, Wi-Fi access point, hybrid netcard, diode
// and topology gate kinds against the local master, over the seeded
// topologies "Web lab" and "Office Wi-Fi" loaded on the platform: each kind
// is built through its invokable constructor as the open topology builds it,
// loads with the requests of its kind, holds its own state, follows the
// pushes of its kind and sends its requests, one scripted failure each.
#include "ClientTestSupport.h"
#include "LoggedInClient.h"
#include "MasterControl.h"

#include <MessageRecorder.h>

#include <libvsrclient/Session.h>
#include <libvsrclient/SwitchEntry.h>
#include <libvsrclient/TopologyGateEntry.h>
#include <libvsrclient/WifiAPEntry.h>
#include <libvsrclient/entity/DiodeEntity.h>
#include <libvsrclient/entity/HybridNetcardEntity.h>
#include <libvsrclient/entity/SwitchEntity.h>
#include <libvsrclient/entity/TopologyGateEntity.h>
#include <libvsrclient/entity/WifiAPEntity.h>

#include <common/master.h>
#include <common/topology.h>
#include <common/topologymanager.h>

#include <QtIce/QIceProxyCast.h>

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

using namespace VsrClient;

namespace
{

const int Wait = 15000;

// What every live entity asks while it loads.
const QStringList BaseLoadRequests = {
    QStringLiteral("getId"),         QStringLiteral("getEntry"),
    QStringLiteral("getStatus"),     QStringLiteral("getAllowedStatuses"),
    QStringLiteral("getPlugs"),      QStringLiteral("getAvailablePlugsForCapture"),
    QStringLiteral("getFlags"),      QStringLiteral("getTracer"),
    QStringLiteral("getCaptures"),   QStringLiteral("isRemoteDisplayInUse"),
};

// Peers and addresses the platform answers while the access point and the
// hybrid card load.
const QStringList InitialPeers = { QStringLiteral("p1"), QStringLiteral("p2"), QStringLiteral("p1") };
const Vsr::MacAddressHash InitialAddresses = {
    { QStringLiteral("02:00:00:00:00:01"), true },
    { QStringLiteral("02:00:00:00:00:02"), false },
};

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// A VLAN table written "10:3T,4U;20:3U": VLAN id, then port and mode (T
// tagged, U untagged) of each port of its table.
Vsr::VlanMap vlanTable(const QString& text)
{
    Vsr::VlanMap vlans;
    for (const QString& vlanText : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList parts = vlanText.split(QLatin1Char(':'));
        Vsr::Vlan vlan;
        vlan.id = parts.at(0).toInt();
        for (const QString& port : parts.at(1).split(QLatin1Char(','), Qt::SkipEmptyParts))
            vlan.ports.insert(port.chopped(1).toInt(), port.endsWith(QLatin1Char('T')) ? Vsr::TAGGED : Vsr::UNTAGGED);
        vlans.insert(vlan.id, vlan);
    }
    return vlans;
}

} // namespace

class tst_VcEntityKinds : public QObject
{
    Q_OBJECT

    LoopbackFramework _framework;
    LoggedInClient _client;
    MasterControl _control;
    QObject _owner;
    // The seeded entities by entry name: their Ice proxies and their live
    // objects, with what each asked while loading.
    QHash<QString, Vsr::EntityPrx> _proxies;
    QHash<QString, QPointer<GenericEntity>> _entities;
    QHash<QString, QStringList> _loadRequests;
    qint64 _statusIndex = 1000;

    std::string identity(const QString& name) const { return _proxies.value(name)->ice_getIdentity().name; }

    // The operations received by the entity of that name, subscriptions left
    // out.
    QStringList requests(const QString& name) const
    {
        const std::string id = identity(name);
        QStringList operations;
        for (const LocalMasterControl::CallRecord& call : _control->calls()) {
            if (call.identity == id && call.operation != "connect" && call.operation != "disconnect")
                operations.append(QString::fromStdString(call.operation));
        }
        return operations;
    }

    // A live object of class kind over the entity of that name, built as the
    // open topology builds it, with its loading started.
    GenericEntity* build(const QString& name, const QMetaObject& kind)
    {
        GenericEntity* entity = qobject_cast<GenericEntity*>(kind.newInstance(Q_ARG(QObject*, &_owner)));
        if (entity)
            entity->_load(qtProxy<Vsr::ProxyEntity>(_proxies.value(name), _client.helper->objectAdapter()), nullptr);
        return entity;
    }

    template <typename Kind>
    Kind* loaded(const QString& name) const
    {
        return qobject_cast<Kind*>(_entities.value(name).data());
    }

    void fire(const QString& name, const char* signal, const QVariantList& arguments)
    {
        LocalMasterControl::VariantList encoded;
        for (const QVariant& argument : arguments)
            encoded.push_back(MasterControl::argument(argument));
        _control->fireSignal(identity(name), signal, encoded);
    }

    void fireString(const QString& name, const char* signal, const QString& value)
    {
        fire(name, signal, { value });
    }

    void fireStatus(const QString& name, int status)
    {
        fire(name, "statusChanged(Ice::Int,Ice::Long)", { status, qlonglong(++_statusIndex) });
    }

private slots:
    void initTestCase()
    {
        MessageRecorder::install();
        const QString failure = startWithControl(_framework, _client, _control);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        const Vsr::MasterPrx master = _client.platformMaster();
        const Vsr::TopologyManagerPrx manager = master->getTopologyManager();
        for (const QString& topology : { QStringLiteral("Web lab"), QStringLiteral("Office Wi-Fi") }) {
            const qint64 entryId = topologyEntryId(master, topology);
            QVERIFY2(entryId != 0, qPrintable(topology));
            const Vsr::TopologyPrx loadedTopology = manager->loadTopology(entryId);
            QVERIFY(loadedTopology);
            const Vsr::LongEntityMap entities = loadedTopology->getEntities();
            for (auto it = entities.constBegin(); it != entities.constEnd(); ++it)
                _proxies.insert(it.value()->getEntry()->name, it.value());
        }
        QVERIFY(Session::create(_client.helper, this));

        _control->scriptResult(identity(QStringLiteral("office-ap")), "connectedPeers",
                               _control.marshalled(InitialPeers));
        _control->scriptResult(identity(QStringLiteral("uplink-bridge")), "getMacAddresses",
                               _control.marshalled(InitialAddresses));
        _control->clearCalls();
        const QList<QPair<QString, const QMetaObject*>> kinds = {
            { QStringLiteral("core-switch"), &SwitchEntity::staticMetaObject },
            { QStringLiteral("office-ap"), &WifiAPEntity::staticMetaObject },
            { QStringLiteral("uplink-bridge"), &HybridNetcardEntity::staticMetaObject },
            { QStringLiteral("one-way-diode"), &DiodeEntity::staticMetaObject },
            { QStringLiteral("lab-gate"), &TopologyGateEntity::staticMetaObject },
        };
        for (const auto& kind : kinds) {
            QVERIFY2(_proxies.contains(kind.first), qPrintable(kind.first));
            GenericEntity* entity = build(kind.first, *kind.second);
            QVERIFY2(entity, kind.second->className());
            QSignalSpy loadedSpy(entity, &GenericEntity::loaded);
            QVERIFY2(loadedSpy.wait(Wait), qPrintable(kind.first));
            _entities.insert(kind.first, entity);
            _loadRequests.insert(kind.first, requests(kind.first));
        }
    }

    void cleanup()
    {
        if (_control.proxy())
            _control->clearScripts();
    }

    void cleanupTestCase()
    {
        qDeleteAll(_owner.children());
        _client.logOut();
        QTRY_VERIFY_WITH_TIMEOUT(Session::instance() == nullptr, Wait);
        _control.close();
        _framework.stop();
    }

    // Each kind loads with the base's requests and those of its own kind,
    // and builds the entry object of its kind.
    void loadsWithTheRequestsOfItsKind_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("entryType");
        QTest::addColumn<QStringList>("ownRequests");
        QTest::newRow("switch") << "core-switch" << "::Vsr::SwitchEntry" << QStringList();
        QTest::newRow("access point") << "office-ap" << "::Vsr::WifiAPEntry" << QStringList{ "connectedPeers" };
        QTest::newRow("hybrid netcard") << "uplink-bridge" << "::Vsr::HybridNetcardEntry"
                                        << QStringList{ "getMacAddresses" };
        QTest::newRow("diode") << "one-way-diode" << "::Vsr::DiodeEntry" << QStringList();
        QTest::newRow("topology gate") << "lab-gate" << "::Vsr::TopologyGateEntry" << QStringList();
    }

    void loadsWithTheRequestsOfItsKind()
    {
        QFETCH(QString, name);
        QFETCH(QString, entryType);
        QFETCH(QStringList, ownRequests);
        GenericEntity* entity = _entities.value(name);
        QVERIFY(entity);
        QCOMPARE(entity->name(), name);
        QCOMPARE(entity->entryTypeId(), entryType);
        QCOMPARE(entity->status(), int(Vsr::UNDEFINED));
        QCOMPARE(sorted(_loadRequests.value(name)), sorted(BaseLoadRequests + ownRequests));
    }

    void kindsHoldTheirOwnState()
    {
        WifiAPEntity* ap = loaded<WifiAPEntity>(QStringLiteral("office-ap"));
        QVERIFY(ap);
        QCOMPARE(ap->ssid(), QStringLiteral("office"));
        // The initial list is kept as received, the duplicate included.
        QCOMPARE(ap->connectedPeers(), InitialPeers);

        HybridNetcardEntity* card = loaded<HybridNetcardEntity>(QStringLiteral("uplink-bridge"));
        QVERIFY(card);
        QCOMPARE(card->macAddresses(), InitialAddresses);

        TopologyGateEntity* gate = loaded<TopologyGateEntity>(QStringLiteral("lab-gate"));
        QVERIFY(gate);
        TopologyGateEntry* gateEntry = qobject_cast<TopologyGateEntry*>(gate->entry());
        QVERIFY(gateEntry);
        QCOMPARE(gateEntry->network(), QStringLiteral("lab"));

        SwitchEntity* sw = loaded<SwitchEntity>(QStringLiteral("core-switch"));
        QVERIFY(sw);
        QVERIFY(sw->switchEntry());
        QCOMPARE(sw->currentSwitchEntry(), sw->switchEntry());
        QCOMPARE(sw->portCount(), 8);
        QCOMPARE(sw->switchType(), sw->switchEntry()->switchType());
        QCOMPARE(sw->mirrorPort(), sw->switchEntry()->mirrorPort());
        QCOMPARE(sw->useAsHub(), sw->switchEntry()->useAsHub());
        QCOMPARE(sw->stpEnabled(), sw->switchEntry()->stpEnabled());

        // Another kind's entry answers no SSID and no switch entry.
        QVERIFY(!qobject_cast<SwitchEntity*>(static_cast<GenericEntity*>(ap)));
        WifiAPEntity bare;
        QCOMPARE(bare.ssid(), QString());
        QVERIFY(bare.connectedPeers().isEmpty());
        SwitchEntity bareSwitch;
        QVERIFY(!bareSwitch.switchEntry());
        QCOMPARE(bareSwitch.mirrorPort(), -1);
        bareSwitch.setMirrorPort(3);
        QVERIFY(!bareSwitch.editableSwitchEntry());
    }

    // The SSID is read from the entry object, which takes the new value
    // when the platform announces a changed entry.
    void accessPointSsidFollowsTheEntry()
    {
        WifiAPEntity* ap = loaded<WifiAPEntity>(QStringLiteral("office-ap"));
        QVERIFY(ap);
        WifiAPEntry* copy = qobject_cast<WifiAPEntry*>(ap->editableEntry());
        QVERIFY(copy);
        QCOMPARE(copy->setSsid(QStringLiteral("office-2")), 0);
        // The working copy is not the entry.
        QCOMPARE(ap->ssid(), QStringLiteral("office"));
        QSignalSpy entryChanged(ap, &GenericEntity::entryChanged);
        ap->updateEntry(copy);
        QVERIFY(entryChanged.wait(Wait));
        QCOMPARE(ap->ssid(), QStringLiteral("office-2"));
    }

    // Joins and departures as the platform pushes them, then a stop that
    // announces every peer as gone.
    void accessPointFollowsItsPeers()
    {
        const QString name = QStringLiteral("office-ap");
        WifiAPEntity* ap = loaded<WifiAPEntity>(name);
        QVERIFY(ap);
        QSignalSpy joined(ap, &WifiAPEntity::peerJoined);
        QSignalSpy left(ap, &WifiAPEntity::peerLeft);
        QSignalSpy statusChanged(ap, &GenericEntity::statusChanged);
        QStringList order;
        QObject context;
        connect(ap, &WifiAPEntity::peerLeft, &context, [&](const QString& peer) {
            order << QStringLiteral("left ") + peer;
        });
        connect(ap, &GenericEntity::statusChanged, &context, [&] { order << QStringLiteral("status"); });

        QVERIFY(fireUntilHeard([&] { fireString(name, "peerJoined(QString)", QStringLiteral("aa")); }, joined));
        joined.clear();
        // A listed peer is not listed twice; letter case makes a new peer.
        fireString(name, "peerJoined(QString)", QStringLiteral("aa"));
        fireString(name, "peerJoined(QString)", QStringLiteral("p2"));
        fireString(name, "peerJoined(QString)", QStringLiteral("AA"));
        QTRY_COMPARE_WITH_TIMEOUT(joined.count(), 1, Wait);
        QCOMPARE(strings(joined), QStringList{ "AA" });
        QCOMPARE(ap->connectedPeers(), (QStringList{ "p1", "p2", "p1", "aa", "AA" }));

        // A peer not listed leaves nothing; a peer listed twice leaves once.
        fireString(name, "peerLeft(QString)", QStringLiteral("nobody"));
        fireString(name, "peerLeft(QString)", QStringLiteral("p1"));
        QTRY_COMPARE_WITH_TIMEOUT(left.count(), 1, Wait);
        QCOMPARE(strings(left), QStringList{ "p1" });
        QCOMPARE(ap->connectedPeers(), (QStringList{ "p2", "aa", "AA" }));

        // Stopped: every peer leaves, in list order, before the status is
        // announced; a second stop announces nothing more.
        left.clear();
        order.clear();
        fireStatus(name, Vsr::STOPPED);
        QTRY_COMPARE_WITH_TIMEOUT(statusChanged.count(), 1, Wait);
        QCOMPARE(order, (QStringList{ "left p2", "left aa", "left AA", "status" }));
        QVERIFY(ap->connectedPeers().isEmpty());
        // A peer that joins meanwhile stays through a repeated stop.
        fireString(name, "peerJoined(QString)", QStringLiteral("cc"));
        fireStatus(name, Vsr::STOPPED);
        QTRY_COMPARE_WITH_TIMEOUT(statusChanged.count(), 2, Wait);
        QCOMPARE(ap->connectedPeers(), QStringList{ "cc" });
        QCOMPARE(left.count(), 3);

        // Started and paused: the peers stay.
        fireStatus(name, Vsr::STARTED);
        fireString(name, "peerJoined(QString)", QStringLiteral("bb"));
        fireStatus(name, Vsr::PAUSED);
        QTRY_COMPARE_WITH_TIMEOUT(statusChanged.count(), 4, Wait);
        QCOMPARE(ap->connectedPeers(), (QStringList{ "cc", "bb" }));
        QCOMPARE(left.count(), 3);
    }

    // New, vanished, activated and deactivated addresses as the platform
    // pushes them, then a stop that announces every address as removed.
    void hybridCardFollowsItsAddresses()
    {
        const QString name = QStringLiteral("uplink-bridge");
        HybridNetcardEntity* card = loaded<HybridNetcardEntity>(name);
        QVERIFY(card);
        QSignalSpy added(card, &HybridNetcardEntity::macAddressAdded);
        QSignalSpy removed(card, &HybridNetcardEntity::macAddressRemoved);
        QSignalSpy changed(card, &HybridNetcardEntity::macAddressChanged);
        QSignalSpy statusChanged(card, &GenericEntity::statusChanged);
        const QString inactive = QStringLiteral("02:00:00:00:00:02");
        const QString fresh = QStringLiteral("02:00:00:00:00:03");
        const QString unknown = QStringLiteral("02:00:00:00:00:04");

        QVERIFY(fireUntilHeard([&] { fireString(name, "newMacAddr(QString)", fresh); }, added));
        QCOMPARE(strings(added), QStringList{ fresh });
        QCOMPARE(card->macAddresses().value(fresh), true);

        // A known address, even an inactive one, is not added again; an
        // unknown one that vanishes is not removed.
        fireString(name, "newMacAddr(QString)", inactive);
        fireString(name, "macAddrGone(QString)", unknown);
        // A deactivated unknown address joins the table, inactive, with only
        // the change announced; activation is announced each time.
        fireString(name, "macBecameInactive(QString)", unknown);
        fireString(name, "macBecameActive(QString)", fresh);
        fireString(name, "macBecameActive(QString)", fresh);
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 3, Wait);
        QCOMPARE(added.count(), 1);
        QCOMPARE(removed.count(), 0);
        QCOMPARE(changed.at(0), (QVariantList{ unknown, false }));
        QCOMPARE(changed.at(1), (QVariantList{ fresh, true }));
        QCOMPARE(changed.at(2), (QVariantList{ fresh, true }));
        QCOMPARE(card->macAddresses().value(inactive), false);
        QCOMPARE(card->macAddresses().value(unknown, true), false);

        fireString(name, "macAddrGone(QString)", unknown);
        QTRY_COMPARE_WITH_TIMEOUT(removed.count(), 1, Wait);
        QCOMPARE(strings(removed), QStringList{ unknown });
        QCOMPARE(card->macAddresses().size(), 3);

        // Paused: the table stays; stopped: all three go, announced before
        // the status; stopped again: nothing more.
        removed.clear();
        fireStatus(name, Vsr::PAUSED);
        QTRY_COMPARE_WITH_TIMEOUT(statusChanged.count(), 1, Wait);
        QCOMPARE(card->macAddresses().size(), 3);
        int removedAtStatus = -1;
        QObject context;
        connect(card, &GenericEntity::statusChanged, &context, [&] { removedAtStatus = removed.count(); });
        fireStatus(name, Vsr::STOPPED);
        QTRY_COMPARE_WITH_TIMEOUT(statusChanged.count(), 2, Wait);
        QCOMPARE(removedAtStatus, 3);
        QCOMPARE(sorted(strings(removed)), sorted(QStringList{ "02:00:00:00:00:01", inactive, fresh }));
        QVERIFY(card->macAddresses().isEmpty());
        // An address seen meanwhile stays through a repeated stop.
        fireString(name, "newMacAddr(QString)", unknown);
        fireStatus(name, Vsr::STOPPED);
        QTRY_COMPARE_WITH_TIMEOUT(statusChanged.count(), 3, Wait);
        QCOMPARE(removed.count(), 3);
        QCOMPARE(card->macAddresses(), (Vsr::MacAddressHash{ { unknown, true } }));
    }

    // Every kind sends its capture request to the platform: an accepted one
    // changes nothing, a refused one is reported once with the entity's
    // name and the platform's text.
    void captureRequestsGoToThePlatform_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("switch") << "core-switch";
        QTest::newRow("access point") << "office-ap";
        QTest::newRow("hybrid netcard") << "uplink-bridge";
        QTest::newRow("diode") << "one-way-diode";
        QTest::newRow("topology gate") << "lab-gate";
    }

    void captureRequestsGoToThePlatform()
    {
        QFETCH(QString, name);
        GenericEntity* entity = _entities.value(name);
        QVERIFY(entity);
        QSignalSpy failed(entity, &GenericEntity::createCaptureJobFailed);
        QSignalSpy used(entity, &GenericEntity::captureJobUseInterface);
        QSignalSpy refreshed(entity, &GenericEntity::refreshed);
        MessageRecorder::clear();
        _control->clearCalls();

        Vsr::CaptureJobOptions options;
        options.interfaces = { -1 };
        _control->scriptResult(identity(name), "startCapture", _control.marshalled(Ice::Int(77)));
        _control->scriptException(identity(name), "startCapture", "::Vsr::EntityError", "no probe on this node");
        entity->createCaptureJob(options);
        entity->createCaptureJob(options);
        // Answers come in order: once the refusal is in, the acceptance was
        // handled before it.
        QVERIFY(failed.wait(Wait));
        QCOMPARE(requests(name), (QStringList{ "startCapture", "startCapture" }));
        QCOMPARE(failed.count(), 1);
        const QString message = failed.at(0).at(0).toString();
        QVERIFY2(message.contains(name), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("no probe on this node")), qPrintable(message));
        QCOMPARE(used.count(), 0);
        QCOMPARE(refreshed.count(), 0);
        QVERIFY(!logged(QStringLiteral("Not supported yet.")));
    }

    // A failed request of the kind's own loading ends the load with an error,
    // so that the topology is not left waiting for it, and leaves its table
    // empty.
    void failedKindRequestLoadsWithAnError_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("operation");
        QTest::newRow("access point") << "office-ap" << "connectedPeers";
        QTest::newRow("hybrid netcard") << "uplink-bridge" << "getMacAddresses";
    }

    void failedKindRequestLoadsWithAnError()
    {
        QFETCH(QString, name);
        QFETCH(QString, operation);
        MessageRecorder::clear();
        _control->scriptException(identity(name), operation.toStdString(), "::Vsr::VsrError", "card gone");
        const QMetaObject& kind = *_entities.value(name)->metaObject();
        QScopedPointer<GenericEntity> entity(build(name, kind));
        QVERIFY(entity);
        QSignalSpy loadedSpy(entity.data(), &GenericEntity::loaded);
        QTRY_VERIFY_WITH_TIMEOUT(logged(QtCriticalMsg, QStringLiteral("in begin_") + operation), Wait);
        QTRY_COMPARE_WITH_TIMEOUT(loadedSpy.count(), 1, Wait);
        QVERIFY(!entity->loadError().isEmpty());
        if (auto* ap = qobject_cast<WifiAPEntity*>(entity.data()))
            QVERIFY(ap->connectedPeers().isEmpty());
        if (auto* card = qobject_cast<HybridNetcardEntity*>(entity.data()))
            QVERIFY(card->macAddresses().isEmpty());
    }

    // Labels of the free plugs from the working copy of the entry, before
    // anything is sent. The VLAN tables are written "vlan:portMode,...;...".
    void switchLabelsShowVlansAndMirror_data()
    {
        QTest::addColumn<QString>("switchType");
        QTest::addColumn<QString>("vlans");
        QTest::addColumn<int>("mirror");
        QTest::addColumn<int>("plug");
        QTest::addColumn<QString>("marks");
        const QString vlans = QStringLiteral("10:3T,4U;20:3U,0T;30:3T");
        QTest::newRow("kernel bridge: plain names") << "kernelBridge" << vlans << 3 << 3 << "";
        QTest::newRow("letter case differs: plain names") << "OpenVSwitch" << vlans << 3 << 3 << "";
        QTest::newRow("tagged, untagged, mirror") << "openVSwitch" << vlans << 3 << 3
                                                  << " [T 10,30]  [U 20]  [M] ";
        QTest::newRow("no mirror port") << "openVSwitch" << vlans << -1 << 3 << " [T 10,30]  [U 20] ";
        QTest::newRow("untagged only") << "openVSwitch" << vlans << -1 << 4 << " [U 10] ";
        QTest::newRow("mirror only") << "openVSwitch" << vlans << 5 << 5 << " [M] ";
        QTest::newRow("in no VLAN") << "openVSwitch" << vlans << 3 << 6 << "";
    }

    void switchLabelsShowVlansAndMirror()
    {
        QFETCH(QString, switchType);
        QFETCH(QString, vlans);
        QFETCH(int, mirror);
        QFETCH(int, plug);
        QFETCH(QString, marks);
        const QString name = QStringLiteral("core-switch");
        SwitchEntity* sw = loaded<SwitchEntity>(name);
        QVERIFY(sw);
        const QMap<int, Vsr::Plug> plugs = sw->plugs();
        const QMap<int, Vsr::Plug> free = sw->availablePlugs();
        // The wires of "Web lab" hold ports 0 and 1.
        QVERIFY(!free.contains(0) && !free.contains(1) && plugs.contains(0));
        QVERIFY(free.contains(plug));
        _control->clearCalls();

        SwitchEntry* copy = sw->editableSwitchEntry();
        QVERIFY(copy && copy != sw->switchEntry());
        Vsr::SwitchEntryPtr value = copy->switchEntryPtr();
        value->switchType = switchType;
        value->vlans = vlanTable(vlans);
        value->mirrorPort = mirror;
        const QMap<int, QString> labels = sw->availablePlugLabels();
        sw->discardEditableEntry();

        QCOMPARE(labels.keys(), free.keys());
        QCOMPARE(labels.value(plug), free.value(plug).name + marks);
        QCOMPARE(requests(name), QStringList());
        // Without the edit the labels are the names again.
        QCOMPARE(sw->availablePlugLabels().value(plug), free.value(plug).name);
    }

    // A setter given the current value sends nothing; a new value goes to
    // the platform in the working copy and comes back in the entry.
    void switchSettersSendOnlyChanges_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::newRow("mirror port") << "mirrorPort";
        QTest::newRow("STP") << "stpEnabled";
        QTest::newRow("hub") << "useAsHub";
    }

    void switchSettersSendOnlyChanges()
    {
        QFETCH(QString, setting);
        const QString name = QStringLiteral("core-switch");
        SwitchEntity* sw = loaded<SwitchEntity>(name);
        QVERIFY(sw);
        const auto read = [&] {
            if (setting == QLatin1String("mirrorPort"))
                return sw->mirrorPort();
            return int(setting == QLatin1String("stpEnabled") ? sw->stpEnabled() : sw->useAsHub());
        };
        const auto write = [&](int value) {
            if (setting == QLatin1String("mirrorPort"))
                sw->setMirrorPort(value);
            else if (setting == QLatin1String("stpEnabled"))
                sw->setStpEnabled(value != 0);
            else
                sw->setUseAsHub(value != 0);
        };
        QSignalSpy entryChanged(sw, &GenericEntity::entryChanged);
        _control->clearCalls();

        const int before = read();
        write(before);
        QCOMPARE(sw->currentSwitchEntry(), sw->switchEntry());
        const int after = setting == QLatin1String("mirrorPort") ? (before == 5 ? 6 : 5) : int(!before);
        write(after);
        QCOMPARE(read(), after);
        QVERIFY(entryChanged.wait(Wait));
        QCOMPARE(requests(name).count(QStringLiteral("updateEntry")), 1);
        QCOMPARE(sw->currentSwitchEntry(), sw->switchEntry());
        QCOMPARE(read(), after);
    }

    // A refused entry update leaves the entry as it was; the edit stays in
    // the working copy.
    void switchUpdateRefusedKeepsTheEntry()
    {
        const QString name = QStringLiteral("core-switch");
        SwitchEntity* sw = loaded<SwitchEntity>(name);
        QVERIFY(sw);
        MessageRecorder::clear();
        const int before = sw->mirrorPort();
        const int edited = before == 2 ? 3 : 2;
        _control->scriptException(identity(name), "updateEntry", "::Vsr::VsrError", "catalog locked");
        sw->setMirrorPort(edited);
        QTRY_VERIFY_WITH_TIMEOUT(logged(QtCriticalMsg, QStringLiteral("in begin_updateEntry")), Wait);
        QCOMPARE(sw->switchEntry()->mirrorPort(), before);
        QCOMPARE(sw->mirrorPort(), edited);
        sw->discardEditableEntry();
        QCOMPARE(sw->mirrorPort(), before);
    }

    // A proxy that already is of the wanted interface is shared; another is
    // made over the same remote object.
    void proxyCastSharesOrMakesAProxy()
    {
        const Vsr::EntityPrx prx = _proxies.value(QStringLiteral("office-ap"));
        const Ice::ObjectAdapterPtr adapter = _client.helper->objectAdapter();
        const Vsr::EntityQPrx plain = qtProxy<Vsr::ProxyEntity>(prx, adapter);
        const QSharedPointer<Vsr::ProxyWifiAP> made = qiceProxyCast<Vsr::ProxyWifiAP, Vsr::WifiAPPrx>(plain);
        QVERIFY(made);
        QVERIFY(static_cast<QObject*>(made.data()) != static_cast<QObject*>(plain.data()));
        QCOMPARE(made->iceObjectProxy()->ice_getIdentity(), prx->ice_getIdentity());
        QCOMPARE(made->connectedPeers(), QStringList());

        const Vsr::EntityQPrx asEntity = made;
        const auto toAccessPoint = [](const Vsr::EntityQPrx& entity) {
            return qiceProxyCast<Vsr::ProxyWifiAP, Vsr::WifiAPPrx>(entity);
        };
        QCOMPARE(toAccessPoint(asEntity), made);
        QVERIFY(toAccessPoint(Vsr::EntityQPrx()).isNull());
    }
};

QTEST_MAIN(tst_VcEntityKinds)
#include "tst_vcentitykinds.moc"
