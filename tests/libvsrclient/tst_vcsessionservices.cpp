// The session's own services against the local platform master: the entry
// properties manager, the catalog importer, and the topology manager's
// initial load with its entity information table. Each is built from the Qt
// proxy of the platform's service, as the session builds it.
#include <ClientTestSupport.h>
#include <LoggedInClient.h>
#include <LoopbackFramework.h>
#include <MasterControl.h>
#include <MessageRecorder.h>

#include <libvsrclient/CatalogImporter.h>
#include <libvsrclient/EntityEntry.h>
#include <libvsrclient/EntityInfo.h>
#include <libvsrclient/EntityInfoHash.h>
#include <libvsrclient/EntryPropertiesManager.h>
#include <libvsrclient/Session.h>
#include <libvsrclient/TopologyManager.h>

#include <common/entitycatalog.h>
#include <common/entryproperties.h>
#include <common/master.h>
#include <common/proxies_catalogimporter.h>
#include <common/proxies_entrypropertiesmanager.h>
#include <common/proxies_topologymanager.h>
#include <common/topologycatalog.h>
#include <common/topologymanager.h>
#include <QtIce/QIceObjectProxy.h>

#include <Ice/Ice.h>

#include <QDataStream>
#include <QSignalSpy>
#include <QtTest>

using namespace VsrClient;

namespace
{

const int Wait = 20000;

LocalMasterControl::Bytes argument(const QVariant& value)
{
    return MasterControl::argument(value);
}

// Rounds of fireUntilHeard() in short steps, for as long as Wait.
const int PushRound = 300;
const int PushRounds = (Wait + PushRound - 1) / PushRound;

} // namespace

class tst_VcSessionServices : public QObject
{
    Q_OBJECT

    LoopbackFramework _framework;
    LoggedInClient _client;
    MasterControl _control;
    Vsr::MasterPrx _master;
    // The library builds the Qt proxies of the objects it meets with the
    // session's adapter: a session is loaded for the whole test.
    QObject _wrapper;

private slots:
    void initTestCase()
    {
        MessageRecorder::install();
        const QString failure = startWithControl(_framework, _client, _control);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        _master = _client.platformMaster();
        QVERIFY(_master);
        QVERIFY(Session::create(_client.helper, &_wrapper));
    }

    void cleanup()
    {
        if (_control.proxy())
            _control->clearScripts();
    }

    void cleanupTestCase()
    {
        _client.logOut();
        _control.close();
        _framework.stop();
    }

    // load() reports loaded() before it returns; every query is answered
    // once, in the order the answers come, with the properties of the entry's
    // kind.
    void entryPropertiesAnswerEachQuery()
    {
        EntryPropertiesManager manager(nullptr);
        QSignalSpy loaded(&manager, &EntryPropertiesManager::loaded);
        manager.load(qtProxy<Vsr::ProxyEntryPropertiesManager>(_master->getEntryPropertiesManager(),
                                                               _client.helper->objectAdapter()));
        QCOMPARE(loaded.count(), 1);

        const Vsr::EntityEntryPtr entry = seededEntry(_master, DebianWebUuid);
        QVERIFY(entry);
        QList<Vsr::EntryPropertiesPtr> answers;
        manager.getEntryProperties(entry, [&](const Vsr::EntryPropertiesPtr& p) { answers << p; });
        manager.getEntryProperties(entry, [&](const Vsr::EntryPropertiesPtr& p) { answers << p; });
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 2, Wait);
        for (const Vsr::EntryPropertiesPtr& properties : answers)
            QVERIFY(Vsr::DomainEntryPropertiesPtr::dynamicCast(properties));
    }

    // A failed query calls nothing and leaves the binding's log line.
    void failedEntryPropertiesQueryIsOnlyLogged()
    {
        const Vsr::EntryPropertiesManagerPrx prx = _master->getEntryPropertiesManager();
        EntryPropertiesManager manager(nullptr);
        manager.load(qtProxy<Vsr::ProxyEntryPropertiesManager>(prx, _client.helper->objectAdapter()));
        _control->scriptException(prx->ice_getIdentity().name, "getProperties", "::Vsr::VsrError", "refused");
        MessageRecorder::clear();
        int calls = 0;
        manager.getEntryProperties(seededEntry(_master, DebianWebUuid), [&](const Vsr::EntryPropertiesPtr&) { ++calls; });
        QTRY_VERIFY_WITH_TIMEOUT(logged(QtCriticalMsg, QStringLiteral("in begin_getProperties")), Wait);
        QTest::qWait(200);
        QCOMPARE(calls, 0);
    }

    // An answer that arrives after the manager is gone is dropped.
    void answerAfterTheManagerIsDropped()
    {
        const Vsr::EntryPropertiesManagerPrx prx = _master->getEntryPropertiesManager();
        _control->scriptDelay(prx->ice_getIdentity().name, "getProperties", 500);
        int calls = 0;
        {
            EntryPropertiesManager manager(nullptr);
            manager.load(qtProxy<Vsr::ProxyEntryPropertiesManager>(prx, _client.helper->objectAdapter()));
            manager.getEntryProperties(seededEntry(_master, DebianWebUuid), [&](const Vsr::EntryPropertiesPtr&) { ++calls; });
        }
        QTest::qWait(1500);
        QCOMPARE(calls, 0);
    }

    // The descriptor of a domain entry carries its type, texts, path before
    // UUID, the uncompressed form and its tags; the platform exports it.
    void entityDescriptorIsExported()
    {
        const Vsr::EntityEntryPtr data = seededEntry(_master, DebianWebUuid);
        QVERIFY(data);
        data->tags = Korrin::StringList{ QStringLiteral("web"), QStringLiteral("debian") };
        EntityEntry entry(data, nullptr);
        const Vsr::EntityEntryDescriptorPtr descriptor = CatalogImporter::createEntityDescriptor(&entry);
        QVERIFY(descriptor);
        const Vsr::ArchiveEntryRecord& record = descriptor->entry;
        QCOMPARE(record.typeId, QStringLiteral("::Vsr::DomainEntry"));
        QCOMPARE(record.name, QStringLiteral("debian-web"));
        QCOMPARE(record.description, QStringLiteral("Debian web server"));
        QCOMPARE(record.shortName, data->shortName);
        QCOMPARE(record.path, data->path);
        QCOMPARE(record.uuid, DebianWebUuid);
        QCOMPARE(int(record.compression), 1);
        QVERIFY(record.archiveFile.isEmpty());
        QCOMPARE(record.tags, data->tags);
        QCOMPARE(record.parentId, 0LL);
        QVERIFY(record.graphic.isEmpty());
        // The entry is not changed.
        QCOMPARE(entry.entityEntryPtr(), data);

        CatalogImporter importer(nullptr);
        importer.load(qtProxy<Vsr::ProxyCatalogImporter>(_master->getCatalogImporter(), _client.helper->objectAdapter()));
        QVERIFY(importer.catalogImporterProxy());
        QList<bool> results;
        importer.catalogImporterProxy()->begin_exportData(descriptor, false, &importer,
                                                           [&](bool ok) { results << ok; });
        QTRY_COMPARE_WITH_TIMEOUT(results, QList<bool>{ true }, Wait);

        // An entry without tags sends an empty list.
        data->tags.clear();
        QVERIFY(CatalogImporter::createEntityDescriptor(&entry)->entry.tags.isEmpty());
    }

    // A descriptor whose compression is neither 1 nor 2 cannot be marshalled.
    void outOfRangeCompressionIsRefused()
    {
        Vsr::EntityEntryDescriptorPtr descriptor = new Vsr::EntityEntryDescriptor;
        descriptor->entry.compression = static_cast<Vsr::ArchiveCompression>(3);
        Ice::OutputStream out(_client.helper->communicator());
        try {
            out.write(Vsr::DescriptorPtr(descriptor));
            out.writePendingValues();
            QFAIL("the descriptor was marshalled");
        } catch (const Ice::MarshalException& e) {
            QVERIFY2(QString::fromStdString(e.reason).contains(QLatin1String("enumerator out of range")),
                     e.reason.c_str());
        }
    }

    // A descriptor for an entry without data is not built.
    void descriptorNeedsData()
    {
        EntityEntry entry(Vsr::EntityEntryPtr(), nullptr);
        QVERIFY_EXCEPTION_THROWN(CatalogImporter::createEntityDescriptor(&entry), IceUtil::NullHandleException);
    }

    // loaded() comes within load(); the server's progress of an import is
    // forwarded unchanged.
    void importProgressIsForwarded()
    {
        const Vsr::CatalogImporterPrx prx = _master->getCatalogImporter();
        CatalogImporter importer(nullptr);
        QSignalSpy loaded(&importer, &CatalogImporter::loaded);
        QSignalSpy progress(&importer, &CatalogImporter::progressUpdated);
        importer.load(qtProxy<Vsr::ProxyCatalogImporter>(prx, _client.helper->objectAdapter()));
        QCOMPARE(loaded.count(), 1);

        // The subscription is in place once a fired push arrives.
        QVERIFY(fireUntilHeard(
            [&] { _control->fireSignal(prx->ice_getIdentity().name, "progressUpdated(int)", { argument(42) }); },
            progress, PushRounds, PushRound));
        QCOMPARE(progress.last().value(0).toInt(), 42);
        progress.clear();

        // A real import of the seeded archive reports its progress.
        Vsr::ImportableArchivePtr sample;
        QList<Vsr::ImportableArchivePtr> archives;
        importer.catalogImporterProxy()->begin_getArchiveList(
            &importer, [&](const Vsr::ImportableArchiveList& list) { archives = list; });
        QTRY_VERIFY_WITH_TIMEOUT(!archives.isEmpty(), Wait);
        for (const Vsr::ImportableArchivePtr& archive : archives)
            if (archive->path == QLatin1String("sample-lab.vsa"))
                sample = archive;
        QVERIFY(sample);
        QList<bool> results;
        importer.catalogImporterProxy()->begin_importData(sample, QString(), QString(), Vsr::ImportOptionsList(),
                                                           &importer, [&](bool ok) { results << ok; });
        QTRY_COMPARE_WITH_TIMEOUT(results, QList<bool>{ true }, Wait);
        QTRY_VERIFY_WITH_TIMEOUT(!progress.isEmpty(), Wait);
        QCOMPARE(progress.first().value(0).toInt(), 0);
    }

    // The initial load: the entity information of every entity running on
    // the platform is in the table once loaded() has come; later entities
    // are announced and withdrawn by the platform's events.
    void topologyManagerLoadsEntityInformation()
    {
        const Vsr::TopologyManagerPrx prx = _master->getTopologyManager();
        const qint64 webLab = topologyEntryId(_master, QStringLiteral("Web lab"));
        const qint64 office = topologyEntryId(_master, QStringLiteral("Office Wi-Fi"));
        QVERIFY(webLab > 0 && office > 0);
        const Vsr::TopologyPrx loadedLab = prx->loadTopology(webLab);
        QVERIFY(loadedLab);
        const Vsr::EntityInfoMap running = prx->getListEntityInfo();
        QVERIFY(!running.isEmpty());

        TopologyManager manager(nullptr);
        QVERIFY(manager.entityInfoHash() == nullptr);
        QSignalSpy loaded(&manager, &TopologyManager::loaded);
        const QSharedPointer<Vsr::ProxyTopologyManager> proxy =
            qtProxy<Vsr::ProxyTopologyManager>(prx, _client.helper->objectAdapter());
        manager.load(proxy);
        QCOMPARE(manager.proxy(), proxy);
        QVERIFY(manager.entityInfoHash());
        QVERIFY(loaded.wait(Wait));
        for (auto it = running.cbegin(); it != running.cend(); ++it) {
            EntityInfo* info = manager.entityInfoHash()->entityInfo(it.key());
            QVERIFY2(info, qPrintable(QString::number(it.key())));
            QCOMPARE(info->entityId(), it.key());
            const Vsr::EntityInfoData data = it.value()->infoData();
            QCOMPARE(info->name(), data.name);
            QCOMPARE(info->entryType(), data.entryType);
            QCOMPARE(info->status(), int(it.value()->getStatus()));
        }
        QVERIFY(manager.topologyByUUID(QStringLiteral("no such topology")) == nullptr);

        // Another topology loaded: its entities are announced and added.
        const Vsr::TopologyPrx officeLab = prx->loadTopology(office);
        QVERIFY(officeLab);
        const Vsr::EntityInfoMap more = prx->getListEntityInfo();
        QVERIFY(more.size() > running.size());
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            QTRY_VERIFY_WITH_TIMEOUT(manager.entityInfoHash()->contains(it.key()), Wait);

        // Unloaded: its entities are withdrawn, the objects stay alive.
        QSignalSpy removed(manager.entityInfoHash(), &EntityInfoHash::entityInfoRemoved);
        qint64 officeEntity = 0;
        for (const qint64 id : more.keys())
            if (!running.contains(id))
                officeEntity = id;
        QVERIFY(officeEntity != 0);
        QPointer<EntityInfo> withdrawn = manager.entityInfoHash()->entityInfo(officeEntity);
        QVERIFY(prx->unloadTopology(officeLab->getId()));
        QTRY_VERIFY_WITH_TIMEOUT(!manager.entityInfoHash()->contains(officeEntity), Wait);
        QVERIFY(!withdrawn.isNull());
        QTRY_VERIFY_WITH_TIMEOUT(!removed.isEmpty(), Wait);
        QCOMPARE(loaded.count(), 1);
        QVERIFY(prx->unloadTopology(loadedLab->getId()));
    }

    // Status events apply only with a growing index; a repeated text event
    // changes nothing.
    void entityInformationFollowsEvents()
    {
        const Vsr::TopologyManagerPrx prx = _master->getTopologyManager();
        const Vsr::TopologyPrx lab = prx->loadTopology(topologyEntryId(_master, QStringLiteral("Web lab")));
        QVERIFY(lab);
        const Vsr::EntityInfoMap running = prx->getListEntityInfo();
        QVERIFY(!running.isEmpty());
        const Vsr::EntityInfoPrx infoPrx = running.first();

        EntityInfo info(nullptr);
        QSignalSpy loaded(&info, &EntityInfo::loaded);
        QSignalSpy status(&info, &EntityInfo::statusChanged);
        QSignalSpy entry(&info, &EntityInfo::entryChanged);
        info.load(running.firstKey(), qtProxy<Vsr::ProxyEntityInfo>(infoPrx, _client.helper->objectAdapter()));
        QVERIFY(loaded.wait(Wait));
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(status.count(), 0);
        QCOMPARE(entry.count(), 0);

        const std::string identity = infoPrx->ice_getIdentity().name;
        const auto fireStatus = [&](int value, qint64 index) {
            _control->fireSignal(identity, "statusChanged(Ice::Int,Ice::Long)",
                                 { argument(value), argument(qlonglong(index)) });
        };
        // The subscription is in place once a first event arrives.
        QVERIFY2(fireUntilHeard([&] { fireStatus(Vsr::STARTED, 1000); }, status, PushRounds, PushRound), _framework.masterLog().right(3000).constData());
        status.clear();
        fireStatus(Vsr::PAUSED, 1005);
        fireStatus(Vsr::STOPPED, 1003);
        fireStatus(Vsr::BUSY, 1005);
        fireStatus(Vsr::STARTED, 1006);
        QTRY_COMPARE_WITH_TIMEOUT(status.count(), 2, Wait);
        QTest::qWait(300);
        QCOMPARE(status.count(), 2);
        QCOMPARE(info.status(), int(Vsr::STARTED));

        Vsr::EntityInfoData same = infoPrx->infoData();
        const auto fireEntry = [&](const Vsr::EntityInfoData& data) {
            _control->fireSignal(identity, "entryChanged(::Vsr::EntityInfoData)",
                                 { argument(QVariant(QMetaType::type("::Vsr::EntityInfoData"), &data)) });
        };
        fireEntry(same);
        Vsr::EntityInfoData changed = same;
        changed.subType = QStringLiteral("qemu-test");
        fireEntry(changed);
        QTRY_COMPARE_WITH_TIMEOUT(entry.count(), 1, Wait);
        QTest::qWait(300);
        QCOMPARE(entry.count(), 1);
        QCOMPARE(info.domainType(), QStringLiteral("qemu-test"));
        QCOMPARE(info.name(), same.name);
        QVERIFY(prx->unloadTopology(lab->getId()));
    }

    void failedStartUpRequestStillLoads_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("entity information list") << "getListEntityInfo";
        QTest::newRow("topology list") << "getTopologies";
        QTest::newRow("one topology") << "getTopologyById";
        QTest::newRow("one entity's texts") << "infoData";
    }

    // A failed start-up request is counted as answered: loaded() still
    // comes, without what the request would have brought.
    void failedStartUpRequestStillLoads()
    {
        QFETCH(QString, operation);
        const Vsr::TopologyManagerPrx prx = _master->getTopologyManager();
        const Vsr::TopologyPrx lab = prx->loadTopology(topologyEntryId(_master, QStringLiteral("Web lab")));
        QVERIFY(lab);
        const Vsr::EntityInfoMap running = prx->getListEntityInfo();
        QVERIFY(!running.isEmpty());
        // The session's own topology manager hears of the loaded entities
        // too: it has to be done with them before anything is scripted.
        TopologyManager* sessionManager = Session::instance()->topologyManager();
        QVERIFY(sessionManager);
        for (const qint64 id : running.keys())
            QTRY_VERIFY_WITH_TIMEOUT(sessionManager->entityInfoHash()->contains(id), Wait);
        const std::string identity = operation == QLatin1String("infoData")
                                         ? running.first()->ice_getIdentity().name
                                         : prx->ice_getIdentity().name;
        _control->scriptException(identity, operation.toStdString(), "::Vsr::VsrError", "refused");

        TopologyManager manager(nullptr);
        QSignalSpy loaded(&manager, &TopologyManager::loaded);
        manager.load(qtProxy<Vsr::ProxyTopologyManager>(prx, _client.helper->objectAdapter()));
        QVERIFY(loaded.wait(Wait));
        QCOMPARE(loaded.count(), 1);
        if (operation == QLatin1String("infoData")) {
            QVERIFY(!manager.entityInfoHash()->contains(running.firstKey()));
            QVERIFY(manager.entityInfoHash()->contains(running.lastKey()));
        } else if (operation == QLatin1String("getListEntityInfo")) {
            QVERIFY(!manager.entityInfoHash()->contains(running.firstKey()));
        } else {
            QVERIFY(manager.entityInfoHash()->contains(running.firstKey()));
        }
        QVERIFY(prx->unloadTopology(lab->getId()));
    }

    // The table refuses a second object for an id, and removes an id once.
    void entityInfoHashKeepsOnePerId()
    {
        QObject owner;
        EntityInfoHash table(&owner);
        auto* first = new EntityInfo(&owner);
        auto* second = new EntityInfo(&owner);
        table._addEntityInfo(first);
        MessageRecorder::clear();
        table._addEntityInfo(second);
        QCOMPARE(table.entityInfo(0), first);
        QVERIFY(logged(QStringLiteral("EntityInfo for entity with Id 0 already in cache")));

        QSignalSpy removed(&table, &EntityInfoHash::entityInfoRemoved);
        table._removeEntityInfo(0);
        table._removeEntityInfo(0);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.first().value(0).toLongLong(), 0LL);
        QVERIFY(!table.contains(0));
        QVERIFY(table.entityInfo(0) == nullptr);
    }
};

QTEST_MAIN(tst_VcSessionServices)
#include "tst_vcsessionservices.moc"
