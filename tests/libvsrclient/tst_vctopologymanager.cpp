// The session's topology manager against the local master: opening
// topologies by UUID, creating, saving, saving under a new entry, closing,
// unloading and deleting them, with one scripted failure of each request
// whose failure reaches the caller or the catalog entry; the platform's
// topology events; and the loading of one entity's information.
#include <ClientTestSupport.h>
#include <LoggedInClient.h>
#include <LoopbackFramework.h>
#include <MasterControl.h>
#include <MessageRecorder.h>

#include <libvsrclient/EntityInfo.h>
#include <libvsrclient/Session.h>
#include <libvsrclient/Topology.h>
#include <libvsrclient/TopologyEntry.h>
#include <libvsrclient/TopologyEntryCatalog.h>
#include <libvsrclient/TopologyManager.h>

#include <common/master.h>
#include <common/proxies_entityinfo.h>
#include <common/proxies_topologymanager.h>
#include <common/topologycatalog.h>
#include <common/topologymanager.h>

#include <QBuffer>
#include <QImage>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

using namespace VsrClient;

namespace
{

const int Wait = 20000;
const int PushRound = 300;
const int PushRounds = (Wait + PushRound - 1) / PushRound;

QByteArray png(const QColor& color)
{
    QImage image(QSize(24, 16), QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// What a save callback received.
struct Saved
{
    QString uuid;
    QString newUuid;
    bool result = false;
    QString error;
};

} // namespace

class tst_VcTopologyManager : public QObject
{
    Q_OBJECT

    LoopbackFramework _framework;
    LoggedInClient _client;
    MasterControl _control;
    Vsr::MasterPrx _master;
    Vsr::TopologyManagerPrx _platformManager;
    std::string _managerIdentity;
    QObject _wrapper;
    TopologyManager* _manager = nullptr;
    TopologyEntryCatalog* _catalog = nullptr;
    // The topology created here, saved, then saved under a new entry.
    QPointer<Topology> _draft;

    int callsOf(const std::string& operation) const { return _control.callCount(_managerIdentity, operation); }

    // The screenshot the platform's catalog holds for an entry; empty when
    // there is none.
    QByteArray screenshotOf(qlonglong entryId) const
    {
        try {
            return _master->getTopologyCatalog()->getScreenshot(entryId);
        } catch (const Ice::Exception&) {
            return QByteArray();
        }
    }

    void script(const QString& outcome, const std::string& operation)
    {
        if (outcome == QLatin1String("refused"))
            _control->scriptResult(_managerIdentity, operation, _control.marshalled(false));
        else if (outcome == QLatin1String("save error"))
            _control->scriptException(_managerIdentity, operation, "::Vsr::SaveError", "disk full");
        else if (outcome == QLatin1String("other exception"))
            _control->scriptException(_managerIdentity, operation, "::Vsr::VsrError", "boom");
    }

    static void addOutcomes()
    {
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("error");
        QTest::newRow("refused") << "refused" << false << "";
        QTest::newRow("save error") << "save error" << false << "disk full";
        QTest::newRow("other exception") << "other exception" << false << "Unknown exception: ";
    }

    // The entry of the seeded topology of that name, in the session's catalog.
    TopologyEntry* seededTopology(const QString& name) const
    {
        return _catalog->topologyEntry(topologyEntryId(_master, name));
    }

private slots:
    void initTestCase()
    {
        MessageRecorder::install();
        const QString failure = startWithControl(_framework, _client, _control);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        _master = _client.platformMaster();
        QVERIFY(_master);
        _platformManager = _master->getTopologyManager();
        _managerIdentity = _platformManager->ice_getIdentity().name;
        QVERIFY(Session::create(_client.helper, &_wrapper));
        _manager = Session::instance()->topologyManager();
        _catalog = Session::instance()->topologyEntryCatalog();
        QVERIFY(_manager && _catalog);
        // As the GUI's topology administrator does.
        connect(_catalog, &TopologyEntryCatalog::topologyAdded, _manager, &TopologyManager::_topologyEntryAddedSlot);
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

    // A topology not open is loaded through the platform and handed over
    // once loaded; an open one at once, without asking the platform; an
    // unknown UUID gives null at once.
    void loadByUuid()
    {
        QSignalSpy added(_manager, &TopologyManager::topologyAdded);
        QList<Topology*> unknown;
        _manager->loadTopologyByUUID(QStringLiteral("no such topology"), [&](Topology* t) { unknown << t; });
        QCOMPARE(unknown, QList<Topology*>{ nullptr });

        const int loads = callsOf("loadTopology");
        const int fetches = callsOf("getTopologyById");
        QList<Topology*> answers;
        _manager->loadTopologyByUUID(WebLabUuid, [&](Topology* t) { answers << t; });
        QVERIFY(answers.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 1, Wait);
        Topology* lab = answers.first();
        QVERIFY(lab);
        QVERIFY(lab->isLoaded());
        QCOMPARE(lab->uuid(), WebLabUuid);
        QCOMPARE(added.count(), 1);
        QCOMPARE(added.first().value(0).value<Topology*>(), lab);
        QCOMPARE(_manager->topologyByUUID(WebLabUuid), lab);
        QCOMPARE(_manager->topologyByEntryId(topologyEntryId(_master, QStringLiteral("Web lab"))), lab);
        QVERIFY(_manager->topologyByEntryId(-5) == nullptr);

        _manager->loadTopologyByUUID(WebLabUuid, [&](Topology* t) { answers << t; });
        QCOMPARE(answers.size(), 2);
        QCOMPARE(answers.last(), lab);
        QTest::qWait(300);
        QCOMPARE(callsOf("loadTopology"), loads + 1);
        // The platform's load event for this client's own load is not
        // followed by a second fetch.
        QCOMPARE(callsOf("getTopologyById"), fetches);
        QCOMPARE(added.count(), 1);
    }

    void entityInfoLoadsInEitherOrder_data()
    {
        QTest::addColumn<QString>("lastAnswer");
        QTest::newRow("status last") << "getStatus";
        QTest::newRow("texts last") << "infoData";
    }

    // loaded() comes once, after the second answer, whichever it is; the
    // load itself reports no change.
    void entityInfoLoadsInEitherOrder()
    {
        QFETCH(QString, lastAnswer);
        const Vsr::EntityInfoMap running = _platformManager->getListEntityInfo();
        QVERIFY(!running.isEmpty());
        const Vsr::EntityInfoPrx prx = running.first();
        _control->scriptDelay(prx->ice_getIdentity().name, lastAnswer.toStdString(), 400);

        EntityInfo info(nullptr);
        QSignalSpy loaded(&info, &EntityInfo::loaded);
        QSignalSpy status(&info, &EntityInfo::statusChanged);
        QSignalSpy entry(&info, &EntityInfo::entryChanged);
        info.load(running.firstKey(), qtProxy<Vsr::ProxyEntityInfo>(prx, _client.helper->objectAdapter()));
        QVERIFY(loaded.wait(Wait));
        QTest::qWait(200);
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(status.count(), 0);
        QCOMPARE(entry.count(), 0);
        const Vsr::EntityInfoData data = prx->infoData();
        QCOMPARE(info.entityId(), running.firstKey());
        QCOMPARE(info.name(), data.name);
        QCOMPARE(info.description(), data.toolTip);
        QCOMPARE(info.entryType(), data.entryType);
        QCOMPARE(info.domainType(), data.subType);
        QCOMPARE(info.status(), int(prx->getStatus()));
    }

    // A failed load gives null and leaves nothing behind: the same topology
    // loaded by another client afterwards is followed, and users opening and
    // closing it reach the topology.
    void failedLoadThenLoadedElsewhere()
    {
        TopologyEntry* officeEntry = seededTopology(QStringLiteral("Office Wi-Fi"));
        QVERIFY(officeEntry);
        const QString officeUuid = officeEntry->uuid();
        const qint64 officeId = officeEntry->id();

        MessageRecorder::clear();
        _control->scriptException(_managerIdentity, "loadTopology", "::Vsr::VsrError", "no node");
        QList<Topology*> answers;
        _manager->loadTopologyByUUID(officeUuid, [&](Topology* t) { answers << t; });
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 1, Wait);
        QVERIFY(answers.first() == nullptr);
        QVERIFY(logged(QtCriticalMsg, QStringLiteral("in begin_loadTopology")));
        QVERIFY(_manager->topologyByUUID(officeUuid) == nullptr);

        QSignalSpy added(_manager, &TopologyManager::topologyAdded);
        QSignalSpy loadedSignal(_manager, &TopologyManager::topologyLoaded);
        const Vsr::TopologyPrx office = _platformManager->loadTopology(officeId);
        QVERIFY(office);
        QTRY_COMPARE_WITH_TIMEOUT(added.count(), 1, Wait);
        Topology* topology = added.first().value(0).value<Topology*>();
        QCOMPARE(topology->uuid(), officeUuid);
        QCOMPARE(_manager->topologyByUUID(officeUuid), topology);
        QCOMPARE(strings(loadedSignal), QStringList{ officeUuid });

        // This user has it open; closing tells the platform, which reports
        // the user gone; a new open reports the user back.
        const qlonglong userId = _client.helper->currentUser()->id;
        QVERIFY(topology->connectedUsers().contains(userId));
        QSignalSpy removedUser(topology, &Topology::connectedUserRemoved);
        QSignalSpy addedUser(topology, &Topology::connectedUserAdded);
        const int closes = callsOf("closeTopology");
        _manager->closeTopology(QStringLiteral("no such topology"));
        _manager->closeTopology(officeUuid);
        QTRY_COMPARE_WITH_TIMEOUT(removedUser.count(), 1, Wait);
        QCOMPARE(removedUser.first().value(0).toLongLong(), userId);
        QCOMPARE(callsOf("closeTopology"), closes + 1);
        QCOMPARE(_manager->topologyByUUID(officeUuid), topology);
        QVERIFY(_platformManager->loadTopology(officeId));
        QTRY_COMPARE_WITH_TIMEOUT(addedUser.count(), 1, Wait);
        QCOMPARE(addedUser.first().value(0).toLongLong(), userId);
    }

    // A manager starting while topologies are loaded announces each one
    // that loads before loaded(); one that cannot load is left out and
    // still counted.
    void startUpLoadRegistersLoadedTopologies()
    {
        const QString officeUuid = seededTopology(QStringLiteral("Office Wi-Fi"))->uuid();
        Topology* office = _manager->topologyByUUID(officeUuid);
        QVERIFY(office && _manager->topologyByUUID(WebLabUuid));
        const Korrin::LongList loadedIds = _platformManager->getTopologies();
        QVERIFY(loadedIds.contains(office->id()));
        _control->scriptException(_platformManager->getTopologyById(office->id())->ice_getIdentity().name,
                                  "getBehaviorMap", "::Vsr::VsrError", "refused");

        TopologyManager manager(nullptr);
        QStringList announced;
        bool done = false;
        connect(&manager, &TopologyManager::topologyAdded, this, [&](Topology* t) {
            if (!done)
                announced << t->uuid();
        });
        connect(&manager, &TopologyManager::loaded, this, [&] { done = true; });
        QSignalSpy loaded(&manager, &TopologyManager::loaded);
        manager.load(qtProxy<Vsr::ProxyTopologyManager>(_platformManager, _client.helper->objectAdapter()));
        QVERIFY(loaded.wait(Wait));
        QCOMPARE(announced.size(), loadedIds.size() - 1);
        QVERIFY(announced.contains(WebLabUuid));
        QVERIFY(!announced.contains(officeUuid));
        QVERIFY(manager.topologyByUUID(WebLabUuid)->isLoaded());
        QVERIFY(manager.topologyByUUID(officeUuid) == nullptr);
        QTest::qWait(200);
        QCOMPARE(loaded.count(), 1);
    }

    // A new topology is handed over loaded and announced once, even when
    // the platform's load event made a second object; its first save goes
    // under the entry given and its screenshot reaches that entry once the
    // catalog holds it.
    void createThenFirstSave()
    {
        QSignalSpy added(_manager, &TopologyManager::topologyAdded);
        QList<Topology*> created;
        _manager->createTopology(640, 480, QStringLiteral("#123456"), false, [&](Topology* t) { created << t; });
        QTRY_COMPARE_WITH_TIMEOUT(created.size(), 1, Wait);
        _draft = created.first();
        QVERIFY(_draft);
        QVERIFY(_draft->entry()->isNew());
        QCOMPARE(_draft->layout().width, 640);
        QCOMPARE(_draft->layout().backgroundColor, QStringLiteral("#123456"));
        QTest::qWait(1000);
        QCOMPARE(added.count(), 1);
        QCOMPARE(_manager->topologyByUUID(_draft->uuid()), _draft.data());

        QScopedPointer<TopologyEntry> named(_draft->entry()->clone());
        named->changeName(QStringLiteral("Saved draft"));
        const QByteArray shot = png(Qt::darkGreen);
        const int newSaves = callsOf("saveNewTopology");
        QList<Saved> saves;
        _manager->saveTopology(_draft, named.data(),
                               [&](QString uuid, bool result, QString error) { saves.append({ uuid, {}, result, error }); },
                               shot);
        QTRY_COMPARE_WITH_TIMEOUT(saves.size(), 1, Wait);
        QCOMPARE(saves.first().uuid, _draft->uuid());
        QVERIFY(saves.first().result);
        QCOMPARE(saves.first().error, QString());
        QCOMPARE(callsOf("saveNewTopology"), newSaves + 1);
        const qlonglong entryId = _draft->entry()->id();
        QVERIFY(entryId != 0);
        QCOMPARE(_manager->topologyByEntryId(entryId), _draft.data());
        QTRY_COMPARE_WITH_TIMEOUT(screenshotOf(entryId), shot, Wait);
    }

    void saveOutcomes_data()
    {
        addOutcomes();
        QTest::newRow("saved") << "" << true << "";
    }

    // A refused save reports false without text, a save error its reason,
    // any other failure the exception; a save sends its screenshot to the
    // topology's entry at once.
    void saveOutcomes()
    {
        QFETCH(QString, outcome);
        QFETCH(bool, result);
        QFETCH(QString, error);
        QVERIFY(_draft);
        const int plainSaves = callsOf("saveTopology");
        script(outcome, "saveTopology");
        // The platform tells the topology's views that its entry was saved.
        QSignalSpy entryPushed(_draft->proxy().data(), &Vsr::ProxyTopology::entryModified);
        QList<Saved> saves;
        const QByteArray shot = png(result ? Qt::blue : Qt::red);
        _manager->saveTopology(
            _draft, nullptr, [&](QString uuid, bool ok, QString text) { saves.append({ uuid, {}, ok, text }); }, shot);
        QTRY_COMPARE_WITH_TIMEOUT(saves.size(), 1, Wait);
        QCOMPARE(saves.first().uuid, _draft->uuid());
        QCOMPARE(saves.first().result, result);
        QVERIFY2(error.isEmpty() ? saves.first().error.isEmpty() : saves.first().error.startsWith(error),
                 qPrintable(saves.first().error));
        QCOMPARE(callsOf("saveTopology"), plainSaves + 1);
        if (result) {
            QTRY_COMPARE_WITH_TIMEOUT(screenshotOf(_draft->entry()->id()), shot, Wait);
            QTRY_VERIFY_WITH_TIMEOUT(!entryPushed.isEmpty(), Wait);
        } else {
            QVERIFY(screenshotOf(_draft->entry()->id()) != shot);
        }
    }

    void saveAsOutcomes_data() { addOutcomes(); }

    // A save as that fails leaves the topology where it was; the entry
    // passed in is deleted in every case.
    void saveAsOutcomes()
    {
        QFETCH(QString, outcome);
        QFETCH(QString, error);
        QVERIFY(_draft);
        const QString uuid = _draft->uuid();
        script(outcome, "saveTopologyAs");
        QPointer<TopologyEntry> copy = _draft->entry()->clone();
        copy->changeName(QStringLiteral("Draft copy"));
        QList<Saved> saves;
        _manager->saveTopologyAs(
            _draft, copy,
            [&](QString old, QString fresh, bool ok, QString text) { saves.append({ old, fresh, ok, text }); },
            png(Qt::red));
        QVERIFY(copy.isNull());
        QTRY_COMPARE_WITH_TIMEOUT(saves.size(), 1, Wait);
        QCOMPARE(saves.first().uuid, uuid);
        QCOMPARE(saves.first().newUuid, QString());
        QVERIFY(!saves.first().result);
        QVERIFY2(error.isEmpty() ? saves.first().error.isEmpty() : saves.first().error.startsWith(error),
                 qPrintable(saves.first().error));
        QCOMPARE(_manager->topologyByUUID(uuid), _draft.data());
    }

    // A save as moves the same object to the new entry's UUID and uploads
    // the screenshot for the new entry; the platform's event follows.
    void saveAs()
    {
        QVERIFY(_draft);
        const QString oldUuid = _draft->uuid();
        const qlonglong oldEntryId = _draft->entry()->id();
        QSignalSpy savedAs(_manager, &TopologyManager::topologySavedAs);
        QPointer<TopologyEntry> copy = _draft->entry()->clone();
        copy->changeName(QStringLiteral("Draft copy"));
        const QByteArray shot = png(Qt::yellow);
        QList<Saved> saves;
        _manager->saveTopologyAs(
            _draft, copy,
            [&](QString old, QString fresh, bool ok, QString text) { saves.append({ old, fresh, ok, text }); }, shot);
        QVERIFY(copy.isNull());
        QTRY_COMPARE_WITH_TIMEOUT(saves.size(), 1, Wait);
        const Saved& saved = saves.first();
        QCOMPARE(saved.uuid, oldUuid);
        QVERIFY(!saved.newUuid.isEmpty() && saved.newUuid != oldUuid);
        QVERIFY(saved.result);
        QCOMPARE(saved.error, QString());
        QCOMPARE(_draft->uuid(), saved.newUuid);
        QCOMPARE(_manager->topologyByUUID(saved.newUuid), _draft.data());
        QVERIFY(_manager->topologyByUUID(oldUuid) == nullptr);
        const qlonglong entryId = _draft->entry()->id();
        QVERIFY(entryId != oldEntryId);
        QTRY_COMPARE_WITH_TIMEOUT(screenshotOf(entryId), shot, Wait);
        QTRY_COMPARE_WITH_TIMEOUT(savedAs.count(), 1, Wait);
        QCOMPARE(savedAs.first().value(0).toString(), oldUuid);
        QCOMPARE(savedAs.first().value(1).toString(), saved.newUuid);
    }

    // The platform's modified and save-as events are passed on; a save as of
    // a topology not open here announces no topology.
    void firedEvents()
    {
        QSignalSpy modified(_manager, &TopologyManager::topologyModified);
        QVERIFY(fireUntilHeard(
            [&] {
                _control->fireSignal(_managerIdentity, "topologyModified(QString,bool)",
                                     { MasterControl::argument(WebLabUuid), MasterControl::argument(true) });
            },
            modified, PushRounds, PushRound));
        QCOMPARE(modified.last().value(0).toString(), WebLabUuid);
        QCOMPARE(modified.last().value(1).toBool(), true);

        QSignalSpy added(_manager, &TopologyManager::topologyAdded);
        QSignalSpy savedAs(_manager, &TopologyManager::topologySavedAs);
        _control->fireSignal(_managerIdentity, "topologySavedAs(QString,QString)",
                             { MasterControl::argument(QStringLiteral("gone-old")),
                               MasterControl::argument(QStringLiteral("gone-new")) });
        QTRY_COMPARE_WITH_TIMEOUT(savedAs.count(), 1, Wait);
        QCOMPARE(savedAs.first().value(0).toString(), QStringLiteral("gone-old"));
        QCOMPARE(added.count(), 0);
    }

    void unloadOutcomes_data()
    {
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<int>("status");
        QTest::newRow("refused") << "refused" << int(Synchronized);
        QTest::newRow("failed") << "other exception" << int(SynchronizationFailed);
    }

    // A refused unload is logged with the entry's name and ends the pending
    // state; a failed one leaves the entry marked failed.
    void unloadOutcomes()
    {
        QFETCH(QString, outcome);
        QFETCH(int, status);
        TopologyEntry* entry = seededTopology(QStringLiteral("Web lab"));
        QVERIFY(entry);
        MessageRecorder::clear();
        script(outcome, "unloadTopology");
        _manager->unloadTopologyByUUID(WebLabUuid);
        QCOMPARE(int(entry->synchronizationStatus()), int(Synchronizing));
        if (outcome == QLatin1String("refused"))
            QTRY_VERIFY_WITH_TIMEOUT(logged(QtCriticalMsg, QStringLiteral("Could not unload topology 'Web lab'")), Wait);
        QTRY_COMPARE_WITH_TIMEOUT(int(entry->synchronizationStatus()), status, Wait);
        QVERIFY(_manager->topologyByUUID(WebLabUuid));
    }

    // Unknown topologies are not asked for; a real unload removes the
    // topology after its listeners have run, and deletes it later.
    void unload()
    {
        MessageRecorder::clear();
        const int unloads = callsOf("unloadTopology");
        const int deletes = callsOf("deleteTopology");
        _manager->unloadTopologyByUUID(QStringLiteral("no such topology"));
        _manager->deleteTopologyByUUID(QStringLiteral("no such topology"));
        QVERIFY(logged(QtDebugMsg, QStringLiteral("Topology is not in cache. Could not request unload.")));
        QVERIFY(logged(QtDebugMsg, QStringLiteral("Topology is not in cache. Could not delete.")));

        Topology* const registered = _manager->topologyByUUID(WebLabUuid);
        QPointer<Topology> lab = registered;
        QVERIFY(lab);
        const qlonglong labId = lab->id();
        QSignalSpy unloaded(_manager, &TopologyManager::topologyUnloaded);
        QSignalSpy removed(_manager, &TopologyManager::topologyRemoved);
        Topology* seenByListener = nullptr;
        connect(_manager, &TopologyManager::topologyUnloaded, this,
                [&](QString uuid) { seenByListener = _manager->topologyByUUID(uuid); });
        _manager->unloadTopologyByUUID(WebLabUuid);
        QTRY_COMPARE_WITH_TIMEOUT(unloaded.count(), 1, Wait);
        disconnect(_manager, &TopologyManager::topologyUnloaded, this, nullptr);
        QCOMPARE(unloaded.first().value(0).toString(), WebLabUuid);
        QCOMPARE(unloaded.first().value(1).toBool(), false);
        QCOMPARE(seenByListener, registered);
        QVERIFY(_manager->topologyByUUID(WebLabUuid) == nullptr);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.first().value(0).toLongLong(), labId);
        QTRY_VERIFY_WITH_TIMEOUT(lab.isNull(), Wait);
        QCOMPARE(callsOf("unloadTopology"), unloads + 1);
        QCOMPARE(callsOf("deleteTopology"), deletes);
        QCOMPARE(int(seededTopology(QStringLiteral("Web lab"))->synchronizationStatus()), int(Synchronized));
    }

    // A refused deletion is logged with the entry's name and ends the
    // pending state; a deletion of an open topology's entry unloads it as
    // deleted and the catalog drops the entry.
    void deleteTopology()
    {
        QVERIFY(_draft);
        const QString uuid = _draft->uuid();
        TopologyEntry* entry = _catalog->topologyEntryByUuid(uuid);
        QVERIFY(entry);
        const qlonglong entryId = entry->id();
        MessageRecorder::clear();
        script(QStringLiteral("refused"), "deleteTopology");
        _manager->deleteTopologyByUUID(uuid);
        QCOMPARE(int(entry->synchronizationStatus()), int(Synchronizing));
        QTRY_VERIFY_WITH_TIMEOUT(logged(QtCriticalMsg, QStringLiteral("Could not delete topology 'Draft copy'")), Wait);
        QCOMPARE(int(entry->synchronizationStatus()), int(Synchronized));

        QSignalSpy unloaded(_manager, &TopologyManager::topologyUnloaded);
        QSignalSpy gone(_catalog, &TopologyEntryCatalog::topologyRemoved);
        _manager->deleteTopologyByUUID(uuid);
        QTRY_COMPARE_WITH_TIMEOUT(unloaded.count(), 1, Wait);
        QCOMPARE(unloaded.first().value(0).toString(), uuid);
        QCOMPARE(unloaded.first().value(1).toBool(), true);
        QTRY_VERIFY_WITH_TIMEOUT(_draft.isNull(), Wait);
        QTRY_COMPARE_WITH_TIMEOUT(gone.count(), 1, Wait);
        QCOMPARE(gone.first().value(0).toLongLong(), entryId);
        QVERIFY(_catalog->topologyEntry(entryId) == nullptr);
    }
};

QTEST_MAIN(tst_VcTopologyManager)
#include "tst_vctopologymanager.moc"
