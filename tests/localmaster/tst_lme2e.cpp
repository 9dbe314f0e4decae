// The local platform master end to end: a plain Ice client logged in
// through the router meets the seeded platform as the client program does.
// Every service getter answers a live object, the catalogs list the seed, a
// seeded topology loads with its entities, wires and layouts, a started
// entity announces its status, a user without rights is refused (by the
// catalogs, by the live entities and their information objects, and in the
// events they push), and a started domain's console speaks SPICE.
#include "RoutedClient.h"

#include <LoopbackFramework.h>

#include <common/domain.h>
#include <common/entitycatalog.h>
#include <common/entityinfo.h>
#include <common/exceptions.h>
#include <common/topology.h>
#include <common/topologycatalog.h>
#include <common/topologymanager.h>
#include <common/wire.h>
#include <korrin/hsetmanager.h>
#include <korrin/usermanager.h>

#include <Ice/Ice.h>

#include <QHostAddress>
#include <QSet>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QtEndian>
#include <QtTest>

#include <functional>
#include <tuple>

namespace
{

// Runs a platform in LoopbackFramework and talks to it through two sessions, _admin with full use
// of it and _plain for a user without rights. The tests share state and rely on running in the
// order they are declared: loading the topology fills _webLab and _debianWeb, the status test
// starts that entity, and the console, refusal and event tests expect it to be running. Tests that
// need a proxy skip when it is null, so a failed load is reported once. To compare the two users,
// a proxy obtained by the administrator is rebuilt in the other session and the same calls are
// made through both.
const int SignalWait = 20000;

// Both must match entries of the seed. The second is looked up in the entity catalog and also
// picks out the entity to start among those of the loaded topology.
const QString WebLabUuid = QStringLiteral("7a2b3c40-0000-4000-8000-000000000001");
const QString DebianWebUuid = QStringLiteral("6f1c2a10-0000-4000-8000-000000000001");

// The opening of a SPICE link for the main channel, without capabilities:
// the header ("REDQ", protocol 2.2, size of the rest) and the link message.
QByteArray spiceLinkMessage()
{
    // 34 bytes are a header of 16 and a link message of 18: 4 for the connection id, 1 and 1 for
    // the channel, and three fields of 4 for the capabilities.
    QByteArray message(34, '\0');
    uchar* data = reinterpret_cast<uchar*>(message.data());
    memcpy(data, "REDQ", 4);
    qToLittleEndian<quint32>(2, data + 4);
    qToLittleEndian<quint32>(2, data + 8);
    // Counts what follows the header, 34 - 16 = 18. It has to change with the message if
    // capabilities are ever added.
    qToLittleEndian<quint32>(18, data + 12);
    qToLittleEndian<quint32>(0, data + 16); // connection id: a new session
    data[20] = 1;                           // channel type: main
    data[21] = 0;                           // channel id
    qToLittleEndian<quint32>(0, data + 22); // common capabilities
    qToLittleEndian<quint32>(0, data + 26); // channel capabilities
    // Measured from the connection id at byte 16, so 18 points to byte 34, the end of the message,
    // where the capability words would start if there were some.
    qToLittleEndian<quint32>(18, data + 30); // capabilities offset
    return message;
}

// The user exception that call throws, as "<type>: <message>".
QString errorOf(const std::function<void()>& call)
{
    // Turns the outcome into text so that the refusal table can compare the exception type and
    // message in one string. A call that goes through yields "no error", which matches no expected
    // refusal.
    try {
        call();
    } catch (const Vsr::EntityError& e) {
        return QStringLiteral("EntityError: ") + e.message;
    } catch (const Vsr::VsrError& e) {
        return QStringLiteral("VsrError: ") + e.message;
    } catch (const Ice::Exception& e) {
        // Ice::Exception is the base of the user exceptions as well as of Ice's own, so this
        // handler has to stay last. It reports only the type id, which makes a lost connection
        // distinct from a refusal.
        return QString::fromLocal8Bit(e.ice_id().c_str());
    }
    return QStringLiteral("no error");
}

} // namespace

class tst_LmE2e : public QObject
{
    Q_OBJECT

    LoopbackFramework _framework;
    QScopedPointer<RoutedClient> _admin;
    QScopedPointer<RoutedClient> _plain;
    // Filled by loadingATopologyGivesItsContents and null until then. Both proxies belong to the
    // administrator's session.
    Vsr::TopologyPrx _webLab;
    Vsr::EntityPrx _debianWeb;

    Ice::Long webLabEntryId()
    {
        // Asks the catalog anew on each call. 0 stands for a missing entry, and callers check for
        // it before using the id, since a load of an unknown id could fail for reasons other than
        // rights.
        const Vsr::EntryPtr entry = _admin->master->getTopologyCatalog()->getEntryByUuid(WebLabUuid);
        return entry ? entry->id : 0;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(_framework.start(), qPrintable(_framework.errorString()));
        _admin.reset(new RoutedClient);
        _admin->login(_framework.routerEndpoint(), _framework.adminName(), _framework.adminPassword());

        // A user in a set of its own, holding no right on the platform.
        const Ice::Long set = _admin->master->getHSetManager()->addHSet(1, QStringLiteral("users"), QString());
        QVERIFY(set > 0);
        Korrin::UserPtr user = new Korrin::User;
        user->name = QStringLiteral("mallory");
        user->isEnabled = true;
        // Puts the user into the set made above, whose id is known only once addHSet has answered,
        // so the set must come first.
        user->hSetId = set;
        QVERIFY(_admin->master->getUserManager()->addUser(user, QStringLiteral("pw-mallory")) > 0);
        _plain.reset(new RoutedClient);
        // The login needs the account and password that addUser has just stored, so it cannot move
        // up beside the administrator's.
        _plain->login(_framework.routerEndpoint(), QStringLiteral("mallory"), QStringLiteral("pw-mallory"));
    }

    void cleanupTestCase()
    {
        // Released from the inside out: the proxies use the administrator's session, and both
        // sessions go through the router that the framework runs, so the framework stops last.
        _debianWeb = nullptr;
        _webLab = nullptr;
        _plain.reset();
        _admin.reset();
        _framework.stop();
    }

    void gettersAnswerLiveObjects()
    {
        const Vsr::MasterPrx master = _admin->master;
        const QList<QPair<const char*, std::function<Ice::ObjectPrx()>>> getters{
            { "getEntityCatalog", [&] { return master->getEntityCatalog(); } },
            { "getTopologyCatalog", [&] { return master->getTopologyCatalog(); } },
            { "getEntityFactory", [&] { return master->getEntityFactory(); } },
            { "getTopologyManager", [&] { return master->getTopologyManager(); } },
            { "getEntryPropertiesManager", [&] { return master->getEntryPropertiesManager(); } },
            { "getJobManager", [&] { return master->getJobManager(); } },
            { "getMacAddressManager", [&] { return master->getMacAddressManager(); } },
            { "getTracer", [&] { return master->getTracer(); } },
            { "getCatalogImporter", [&] { return master->getCatalogImporter(); } },
            { "getCustomResourceManager", [&] { return master->getCustomResourceManager(); } },
            { "getIsoManager", [&] { return master->getIsoManager(); } },
            { "getEntryMaker", [&] { return master->getEntryMaker(); } },
        };
        // Failures are gathered rather than checked one by one, so a single run names each getter
        // that does not answer.
        QStringList dead;
        for (const auto& getter : getters) {
            try {
                const Ice::ObjectPrx proxy = getter.second();
                if (!proxy) {
                    dead << QStringLiteral("%1: null").arg(QLatin1String(getter.first));
                    continue;
                }
                // Holding a proxy says nothing about the object behind it. The ping is a remote
                // call and throws, for instance, ObjectNotExistException when no object answers at
                // that identity.
                proxy->ice_ping();
            } catch (const Ice::Exception& e) {
                dead << QStringLiteral("%1: %2").arg(QLatin1String(getter.first), QString::fromLocal8Bit(e.what()));
            }
        }
        QVERIFY2(dead.isEmpty(), qPrintable(dead.join(QStringLiteral("; "))));
    }

    void entityCatalogListsTheSeed_data()
    {
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<QString>("name");
        QTest::newRow("debian-web") << DebianWebUuid << "debian-web";
        QTest::newRow("core-switch") << "6f1c2a10-0000-4000-8000-000000000003" << "core-switch";
        QTest::newRow("office-ap") << "6f1c2a10-0000-4000-8000-000000000006" << "office-ap";
    }

    void entityCatalogListsTheSeed()
    {
        QFETCH(QString, uuid);
        QFETCH(QString, name);
        const Vsr::EntityCatalogPrx catalog = _admin->master->getEntityCatalog();
        QVERIFY(catalog);
        // The same entry is reached by the list of UUIDs, by its UUID, by the list of ids and by
        // its id, so the catalog's views must agree with one another.
        const QStringList uuids = catalog->getEntriesUUIDs();
        QVERIFY2(uuids.contains(uuid), qPrintable(uuids.join(QStringLiteral(", "))));
        const Vsr::EntryPtr entry = catalog->getEntryByUuid(uuid);
        QVERIFY(entry);
        QCOMPARE(entry->name, name);
        QVERIFY(catalog->getEntries().contains(entry->id));
        QVERIFY(catalog->getEntityEntry(entry->id));
    }

    void topologyCatalogListsTheSeed()
    {
        const Vsr::TopologyCatalogPrx catalog = _admin->master->getTopologyCatalog();
        QVERIFY(catalog);
        QStringList names;
        for (const Ice::Long id : catalog->getEntries()) {
            const Vsr::EntryPtr entry = catalog->getEntry(id);
            QVERIFY(entry);
            names << entry->name;
        }
        // Looks for the names it needs instead of comparing the whole list, so further topologies
        // in the seed do not break the test.
        QVERIFY2(names.contains(QStringLiteral("Web lab")), qPrintable(names.join(QStringLiteral(", "))));
        QVERIFY2(names.contains(QStringLiteral("Office Wi-Fi")), qPrintable(names.join(QStringLiteral(", "))));
        const Vsr::EntryPtr webLab = catalog->getEntryByUuid(WebLabUuid);
        QVERIFY(webLab);
        QCOMPARE(webLab->name, QStringLiteral("Web lab"));
    }

    // The entities, the wires between them and the layout of each.
    void loadingATopologyGivesItsContents()
    {
        const Ice::Long entryId = webLabEntryId();
        QVERIFY(entryId != 0);
        // Kept in the fixture at once, so the test of the drawn wire can still run when a later
        // check in this one fails.
        _webLab = _admin->master->getTopologyManager()->loadTopology(entryId);
        QVERIFY(_webLab);

        // The keys of the links are the ids of the wires. They serve below to tell wires from
        // other entities, because the entity map can hold both kinds.
        const QList<Ice::Long> wireIds = _webLab->getTopologyLinks().keys();
        QCOMPARE(wireIds.size(), 2);
        QSet<Ice::Long> entityIds;
        const Vsr::LongEntityMap entities = _webLab->getEntities();
        for (auto it = entities.constBegin(); it != entities.constEnd(); ++it) {
            QVERIFY(it.value());
            if (wireIds.contains(it.key())) {
                // ice_isA asks the remote object for its type, so an id listed as a wire must
                // really be served by a Wire.
                QVERIFY(it.value()->ice_isA(Vsr::Wire::ice_staticId()));
                continue;
            }
            entityIds.insert(it.key());
            const Vsr::EntityEntryPtr entry = it.value()->getEntry();
            QVERIFY(entry);
            // Remembers the proxy for the tests that follow; if this entity is not found, they
            // skip.
            if (entry->uuid == DebianWebUuid) {
                _debianWeb = it.value();
            }
        }
        QCOMPARE(entityIds.size(), 3);
        QVERIFY2(_debianWeb, "no entity of debian-web in the topology");

        const Vsr::TopologyLayout layout = _webLab->getLayout();
        // Comparing sets of ids catches both an entity without a layout and a layout left over for
        // no entity.
        QCOMPARE(QSet<Ice::Long>(layout.entityLayouts.keyBegin(), layout.entityLayouts.keyEnd()), entityIds);
        QCOMPARE(QSet<Ice::Long>(layout.wireLayouts.keyBegin(), layout.wireLayouts.keyEnd()),
                 QSet<Ice::Long>(wireIds.begin(), wireIds.end()));
        // The comparison above looks at keys only and would pass with null layouts, so the values
        // are checked separately.
        for (const Vsr::EntityLayoutPtr& entityLayout : layout.entityLayouts) {
            QVERIFY(entityLayout);
        }
        for (const Vsr::WireLayoutPtr& wireLayout : layout.wireLayouts) {
            QVERIFY(wireLayout);
        }
    }

    // A wire drawn in a loaded topology has no catalog entry of its own:
    // the rights on the topology stand for it, so its maker can read it and
    // a user without rights on the topology cannot.
    void drawnWireAnswersThroughItsTopology()
    {
        if (!_webLab) {
            QSKIP("the topology did not load");
        }
        // Only the name is set, and the list of links passed along is empty: the wire is made
        // without being connected to anything.
        Vsr::WireEntryPtr wire = new Vsr::WireEntry;
        wire->name = QStringLiteral("drawn wire");
        const Vsr::EntityTopologyLinkStruct made =
            _webLab->createEntityFromEntry(wire, new Vsr::WireLayout, Vsr::TopologyLinkList());
        QVERIFY(made.entity);
        const Vsr::EntityEntryPtr entry = made.entity->getEntry();
        QVERIFY(entry);
        QCOMPARE(entry->name, QStringLiteral("drawn wire"));
        QCOMPARE(made.entity->getPlugs().size(), 2);
        // UNKNOWN is the status a caller without the read right gets, so another value shows that
        // the maker may read the wire.
        QVERIFY(made.entity->getStatus() != Vsr::UNKNOWN);

        // A proxy stays tied to the communicator that made it. Writing it as text and parsing it
        // in the other session makes the calls travel as that user. The unchecked cast makes no
        // remote call, so a refusal can come only from the operation under test.
        const Vsr::EntityPrx theirs =
            Vsr::EntityPrx::uncheckedCast(_plain->ic->stringToProxy(_admin->ic->proxyToString(made.entity)));
        QVERIFY(!theirs->getEntry());
        QVERIFY(!theirs->stop());
    }

    // Each change of status is pushed with an index above the one before,
    // up to the started state that the entity answers afterwards.
    void startingAnEntityPushesItsStatus()
    {
        if (!_debianWeb) {
            QSKIP("the topology did not load");
        }
        // Subscribed before define and start, or the first changes of status could pass unheard.
        SignalRecorder* recorder =
            _admin->subscribe(_debianWeb, { QByteArrayLiteral("statusChanged(Ice::Int,Ice::Long)") });
        QVERIFY(_debianWeb->define(QStringLiteral("node-alpha")));
        QVERIFY(_debianWeb->start());
        // Looks at the latest emission only, since other statuses come before it. value(0) gives
        // an empty variant when an emission has no arguments, where at(0) would assert.
        const auto started = [recorder] {
            const QList<SignalRecorder::Emission> emissions = recorder->emissions();
            return !emissions.isEmpty() && emissions.last().arguments.value(0).toInt() == Vsr::STARTED;
        };
        QTRY_VERIFY_WITH_TIMEOUT(started(), SignalWait);

        const QList<SignalRecorder::Emission> emissions = recorder->emissions();
        // With STARTED last, two emissions mean that at least one more was pushed on the way.
        QVERIFY(emissions.size() >= 2);
        // Starting at -1 lets the first index be 0. Indexes 0, 1, 3 pass, as gaps are allowed,
        // while 0, 2, 2 fails at the third because equal is not above.
        qlonglong previous = -1;
        for (const SignalRecorder::Emission& emission : emissions) {
            QCOMPARE(emission.signal, QStringLiteral("statusChanged(Ice::Int,Ice::Long)"));
            QVERIFY(emission.decoded);
            QCOMPARE(emission.arguments.size(), 2);
            const qlonglong index = emission.arguments.at(1).toLongLong();
            QVERIFY2(index > previous, qPrintable(QStringLiteral("%1 after %2").arg(index).arg(previous)));
            previous = index;
        }
        QCOMPARE(_debianWeb->getStatus(), Vsr::STARTED);
    }

    // A started domain's console answers a SPICE link on the port given.
    void consoleSpeaksSpice()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("qemu-system-x86_64")).isEmpty()) {
            QSKIP("qemu-system-x86_64 is not installed");
        }
        if (!_debianWeb) {
            QSKIP("debian-web did not start");
        }
        // The checked cast asks the object for its type and gives null when the entity is not a
        // domain.
        const Vsr::DomainPrx domain = Vsr::DomainPrx::checkedCast(_debianWeb);
        QVERIFY(domain);
        const Vsr::RemoteDisplayInfo display = domain->getRemoteDisplayInfo();
        QCOMPARE(int(display.protocol), 1);
        QVERIFY(display.port > 0);

        QTcpSocket socket;
        // An empty host in the answer is taken to mean this machine. The socket connects straight
        // to the console, not through the router.
        const QString host = display.host.isEmpty() ? QStringLiteral("127.0.0.1") : display.host;
        socket.connectToHost(host, quint16(display.port));
        QVERIFY2(socket.waitForConnected(10000), qPrintable(socket.errorString()));
        socket.write(spiceLinkMessage());
        QVERIFY(socket.waitForBytesWritten(10000));
        QByteArray reply;
        // TCP may deliver the reply in pieces, so reading goes on until the four bytes of the
        // magic are there. A timeout or a closed connection ends the loop, and the comparison
        // below then fails on a short reply.
        while (reply.size() < 4 && socket.waitForReadyRead(10000)) {
            reply += socket.readAll();
        }
        QCOMPARE(reply.left(4), QByteArrayLiteral("REDQ"));
    }

    // A user without rights is refused what the administrator may do.
    void userWithoutRightsIsRefused()
    {
        const Ice::Long entryId = webLabEntryId();
        // Makes sure the load below concerns an existing topology, so that the exception is not
        // merely about a missing entry.
        QVERIFY(entryId != 0);
        QVERIFY_EXCEPTION_THROWN(_plain->master->getTopologyManager()->loadTopology(entryId), Vsr::VsrError);

        const Vsr::EntityCatalogPrx catalog = _admin->master->getEntityCatalog();
        const Ice::Long debianWeb = catalog->getEntryByUuid(DebianWebUuid)->id;
        // The list is read by the administrator and offered back unchanged, so the rights would
        // stay as they are even if the call were accepted.
        const Korrin::ACLList acls = catalog->getACLsForCatalogItem(debianWeb);
        QVERIFY_EXCEPTION_THROWN(_plain->master->getEntityCatalog()->setACLsForCatalogItem(debianWeb, acls),
                                 Vsr::RightError);
    }

    // A running domain reached by a user without rights on its entry: every
    // action is refused as the operation declares, the console's password
    // stays hidden, the getters answer nothing, and the domain stays as it
    // was for the administrator, who still acts on it.
    void entityRefusesAUserWithoutRights()
    {
        if (!_debianWeb) {
            QSKIP("debian-web did not start");
        }
        const Vsr::DomainPrx own = Vsr::DomainPrx::checkedCast(_debianWeb);
        QVERIFY(own);
        const Vsr::DomainPrx theirs =
            Vsr::DomainPrx::uncheckedCast(_plain->ic->stringToProxy(_admin->ic->proxyToString(own)));
        QCOMPARE(own->getStatus(), Vsr::STARTED);
        const Vsr::EntityEntryPtr renamed = own->getEntry();
        QVERIFY(renamed);
        // Saved before the change, because renamed is a pointer to the local entry whose name is
        // about to be overwritten. The server's entry is not touched by this, as Ice passes it by
        // value.
        const QString name = renamed->name;
        renamed->name = QStringLiteral("renamed by mallory");

        // The text is shared but the exception type is not: startCapture must fail with VsrError
        // and the other throwing calls in the table with EntityError, so a swapped type counts as
        // wrong.
        const QString refusal = QStringLiteral("You may not use this entity.");
        const auto flag = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
        // Each of these would succeed on a running domain with the rights.
        const QList<std::tuple<const char*, std::function<QString()>, QString>> cases{
            { "define", [&] { return errorOf([&] { theirs->define(QStringLiteral("node-alpha")); }); },
              "EntityError: " + refusal },
            { "start", [&] { return errorOf([&] { theirs->start(); }); }, "EntityError: " + refusal },
            { "commitImmutableChanges", [&] { return errorOf([&] { theirs->commitImmutableChanges(); }); },
              "EntityError: " + refusal },
            { "startCapture", [&] { return errorOf([&] { theirs->startCapture(Vsr::CaptureJobOptions()); }); },
              "VsrError: " + refusal },
            { "stop", [&] { return flag(theirs->stop()); }, "false" },
            { "destroy", [&] { return flag(theirs->destroy()); }, "false" },
            { "save", [&] { return flag(theirs->save()); }, "false" },
            { "suspend", [&] { return flag(theirs->suspend()); }, "false" },
            { "setAllDisplaysAsRO", [&] { return flag(theirs->setAllDisplaysAsRO()); }, "false" },
            { "updateEntry", [&] { return flag(theirs->updateEntry(renamed)); }, "false" },
            { "startMemoryDump",
              [&] { return QString::number(theirs->startMemoryDump(QStringLiteral("mallory.dump"))); }, "-1" },
            { "getRemoteDisplayInfo",
              [&] {
                  const Vsr::RemoteDisplayInfo display = theirs->getRemoteDisplayInfo();
                  return QStringLiteral("port %1, password \"%2\"").arg(display.port).arg(display.password);
              },
              "port 0, password \"\"" },
            { "getStatus", [&] { return QString::number(int(theirs->getStatus())); },
              QString::number(int(Vsr::UNKNOWN)) },
            { "getEntry", [&] { return theirs->getEntry() ? QStringLiteral("an entry") : QStringLiteral("null"); },
              "null" },
            { "getPlugs", [&] { return QString::number(theirs->getPlugs().size()); }, "0" },
        };
        QStringList wrong;
        // The calls are made here, in the order of the table, and not while the list is built.
        // Each answer has become text by now, so refusals by exception, by false and by an empty
        // value are compared alike.
        for (const auto& c : cases) {
            const QString answer = std::get<1>(c)();
            if (answer != std::get<2>(c)) {
                wrong << QStringLiteral("%1: %2").arg(QLatin1String(std::get<0>(c)), answer);
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
        // A refusal could be reported after the action was done. The status, the name and the
        // empty lists of dumps and captures show that stop, updateEntry, startMemoryDump and
        // startCapture left no trace.
        QCOMPARE(own->getStatus(), Vsr::STARTED);
        QCOMPARE(own->getEntry()->name, name);
        QVERIFY(own->getMemoryDumps().isEmpty());
        QVERIFY(own->getCaptures().isEmpty());

        // The administrator's suspend shows that the domain can still be acted on and that the
        // refusals depended on the user. Resuming brings it back to STARTED, which the event test
        // expects.
        QVERIFY(own->suspend());
        QTRY_COMPARE_WITH_TIMEOUT(own->getStatus(), Vsr::PAUSED, SignalWait);
        QVERIFY(own->resume());
        QTRY_COMPARE_WITH_TIMEOUT(own->getStatus(), Vsr::STARTED, SignalWait);
        QCOMPARE(own->getRemoteDisplayInfo().protocol, Vsr::SPICE);
    }

    // The entity's information object answers a user without the read right
    // as the entity does: nothing.
    void entityInfoRefusesAUserWithoutRights()
    {
        if (!_debianWeb) {
            QSKIP("debian-web did not start");
        }
        const Ice::Long entryId = _debianWeb->getEntry()->id;
        const Vsr::EntityInfoPrx own = _admin->master->getTopologyManager()->getEntityInfo(entryId);
        QVERIFY(own);
        const Vsr::EntityInfoPrx theirs =
            Vsr::EntityInfoPrx::uncheckedCast(_plain->ic->stringToProxy(_admin->ic->proxyToString(own)));

        // These take the proxy as an argument, so exactly the same question is put to both users.
        const auto status = [](const Vsr::EntityInfoPrx& info) { return QString::number(int(info->getStatus())); };
        const auto entry = [](const Vsr::EntityInfoPrx& info) { return QString::number(info->entryId()); };
        const auto data = [](const Vsr::EntityInfoPrx& info) {
            const Vsr::EntityInfoData d = info->infoData();
            // Four fields joined by three bars give "|||" only when all of them are empty, or hold
            // nothing but bars of their own in other numbers never fit.
            return QStringList{ d.name, d.toolTip, d.entryType, d.subType }.join(QLatin1Char('|'));
        };
        const QList<std::tuple<const char*, std::function<QString(const Vsr::EntityInfoPrx&)>, QString>> cases{
            { "getStatus", status, QString::number(int(Vsr::UNKNOWN)) },
            { "entryId", entry, QStringLiteral("0") },
            { "infoData", data, QStringLiteral("|||") },
        };
        QStringList wrong;
        for (const auto& c : cases) {
            // The administrator's answer shows that a refusal is not just
            // what the object holds.
            const QString administrators = std::get<1>(c)(own);
            const QString mallorys = std::get<1>(c)(theirs);
            // A row is wrong in two ways: mallory gets something other than the refusal, or the
            // administrator gets the refusal too. If entryId gave 0 to both, the row would be
            // listed although mallory's answer is the expected one.
            if (administrators == std::get<2>(c) || mallorys != std::get<2>(c)) {
                wrong << QStringLiteral("%1: %2 for the administrator, %3 for mallory")
                             .arg(QLatin1String(std::get<0>(c)), administrators, mallorys);
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
    }

    // A user without the read right who subscribes to the entity or to its
    // information object is not refused with an error but hears nothing,
    // while the administrator hears the entity stop and start again.
    void entityEventsReachOnlyUsersWithTheReadRight()
    {
        if (!_debianWeb) {
            QSKIP("debian-web did not start");
        }
        const Vsr::EntityInfoPrx info =
            _admin->master->getTopologyManager()->getEntityInfo(_debianWeb->getEntry()->id);
        QVERIFY(info);
        const QByteArray statusChanged = QByteArrayLiteral("statusChanged(Ice::Int,Ice::Long)");
        // The entity and its information object push the same signal, and each must hold events
        // back by itself, so both are subscribed to by both users.
        const QList<QtIce::SignalEmitterPrx> emitters{ _debianWeb, info };
        QList<SignalRecorder*> admins;
        QList<SignalRecorder*> mallorys;
        for (const QtIce::SignalEmitterPrx& emitter : emitters) {
            admins << _admin->subscribe(emitter, { statusChanged });
            mallorys << _plain->subscribe(
                QtIce::SignalEmitterPrx::uncheckedCast(_plain->ic->stringToProxy(_admin->ic->proxyToString(emitter))),
                { statusChanged });
        }

        // The domain must be running before the stop, so that stopping and starting both bring a
        // change to announce.
        QCOMPARE(_debianWeb->getStatus(), Vsr::STARTED);
        QVERIFY(_debianWeb->stop());
        // Waits for the stop to finish before starting again, so the two changes cannot overlap.
        QTRY_COMPARE_WITH_TIMEOUT(_debianWeb->getStatus(), Vsr::STOPPED, SignalWait);
        QVERIFY(_debianWeb->start());
        const auto heard = [](SignalRecorder* recorder) {
            QList<int> statuses;
            for (const SignalRecorder::Emission& emission : recorder->emissions()) {
                statuses << emission.arguments.value(0).toInt();
            }
            return statuses;
        };
        // The administrator's recorders come first. Once they have heard the domain start again,
        // events have been pushed, and an empty list for mallory means something; checked earlier,
        // it could just be too soon.
        for (SignalRecorder* recorder : admins) {
            QTRY_VERIFY_WITH_TIMEOUT(!heard(recorder).isEmpty() && heard(recorder).last() == Vsr::STARTED,
                                     SignalWait);
            // STARTED alone could be a late event from before the stop, so the stop must have been
            // heard as well.
            QVERIFY(heard(recorder).contains(Vsr::STOPPED));
        }
        for (SignalRecorder* recorder : mallorys) {
            // Comparing with an empty list, rather than testing isEmpty, lets a failure report the
            // difference between the lists.
            QCOMPARE(heard(recorder), QList<int>());
        }
    }
};

QTEST_GUILESS_MAIN(tst_LmE2e)
#include "tst_lme2e.moc"
