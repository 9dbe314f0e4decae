// Entries against the local platform master in a session: properties
// fetched through the session's entry properties manager, the live status of
// an entry in use followed through its entity information, and the lock
// state the entry factory takes from the session's entity catalog.
#include <ClientTestSupport.h>
#include <LoggedInClient.h>
#include <LoopbackFramework.h>
#include <MasterControl.h>
#include <MessageRecorder.h>

#include <libvsrclient/EntityEntry.h>
#include <libvsrclient/EntityEntryCatalog.h>
#include <libvsrclient/EntityEntryInfoUpdater.h>
#include <libvsrclient/EntryFactory.h>
#include <libvsrclient/Session.h>

#include <common/entitycatalog.h>
#include <common/entityinfo.h>
#include <common/entryproperties.h>
#include <common/entrypropertiesmanager.h>
#include <common/master.h>
#include <common/proxies_topologymanager.h>
#include <common/topologycatalog.h>
#include <common/topologymanager.h>
#include <QtIce/QIceObjectProxy.h>

#include <Ice/Ice.h>

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

using VsrClient::EntityEntry;
using VsrClient::EntityEntryInfoUpdater;
using VsrClient::Session;

namespace
{

const int Wait = 30000;

// An entity entry that counts the properties it was told about.
class CountingEntry : public EntityEntry
{
public:
    CountingEntry(const Vsr::EntityEntryPtr& data, int* updates)
        : EntityEntry(data, nullptr)
        , _updates(updates)
    {
    }

    void propertiesUpdated() override { ++*_updates; }

private:
    int* _updates;
};

} // namespace

class tst_VcEntriesE2e : public QObject
{
    Q_OBJECT

    LoopbackFramework _framework;
    LoggedInClient _client;
    MasterControl _control;
    Vsr::MasterPrx _master;
    QPointer<Session> _session;

private slots:
    void initTestCase()
    {
        MessageRecorder::install();
        const QString failure = startWithControl(_framework, _client, _control);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        _master = _client.platformMaster();
        QVERIFY(_master);
        // The session's services are in place as soon as their proxies
        // have come; the tests need no more of its loading.
        VsrClient::SessionLoader* loader = VsrClient::SessionLoader::instance();
        loader->load(_client.helper, nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(loader->session() && loader->session()->entryPropertiesManager(), Wait);
        _session = loader->session();
    }

    void cleanup()
    {
        if (_control.proxy())
            _control->clearScripts();
    }

    void cleanupTestCase()
    {
        _client.logOut();
        if (!QTest::qWaitFor([this] { return _session.isNull(); }, 5000))
            delete _session.data();
        _control.close();
        _framework.stop();
    }

    // Each refresh sends one request; each answer is stored and announced.
    void refreshPropertiesStoresEachAnswer()
    {
        const Vsr::EntityEntryPtr data = seededEntry(_master, DebianWebUuid);
        QVERIFY(data);
        int updates = 0;
        CountingEntry entry(data, &updates);
        QVERIFY(!entry.properties());
        entry.refreshProperties();
        entry.refreshProperties();
        QTRY_COMPARE_WITH_TIMEOUT(updates, 2, Wait);
        QVERIFY(Vsr::DomainEntryPropertiesPtr::dynamicCast(entry.properties()));
        QVERIFY(entry.entityEntryProperties());
        QTest::qWait(200);
        QCOMPARE(updates, 2);
    }

    // An answer for an entry deleted in the meantime touches nothing.
    void answerForDeletedEntryIsDropped()
    {
        const Vsr::EntityEntryPtr data = seededEntry(_master, DebianWebUuid);
        QVERIFY(data);
        const std::string identity = _master->getEntryPropertiesManager()->ice_getIdentity().name;
        _control->scriptDelay(identity, "getProperties", 500);

        int updates = 0;
        auto* gone = new CountingEntry(data, &updates);
        gone->refreshProperties();
        delete gone;

        int laterUpdates = 0;
        CountingEntry later(data, &laterUpdates);
        later.refreshProperties();
        QTRY_COMPARE_WITH_TIMEOUT(laterUpdates, 1, Wait);
        QTest::qWait(1000);
        QCOMPARE(updates, 0);
    }

    // The updater takes the status of the entity made from the entry, then
    // follows its pushes in stamp order.
    void updaterFollowsTheLiveEntity()
    {
        const Vsr::TopologyManagerPrx topologyManager = _master->getTopologyManager();
        const Vsr::TopologyPrx lab = topologyManager->loadTopology(topologyEntryId(_master, QStringLiteral("Web lab")));
        QVERIFY(lab);
        const Vsr::EntityEntryPtr data = seededEntry(_master, DebianWebUuid);
        QVERIFY(data);
        const Vsr::EntityInfoPrx info = topologyManager->getEntityInfo(data->id);
        QVERIFY(info);
        const int initial = int(info->getStatus());

        EntityEntry entry(data, nullptr);
        const QSharedPointer<Vsr::ProxyTopologyManager> proxy(
            new Vsr::ProxyTopologyManager(topologyManager, _client.helper->objectAdapter()), deleteQIceObjectProxy);
        auto* updater = new EntityEntryInfoUpdater(&entry, proxy, &entry);
        entry.setInfoUpdater(updater);
        QSignalSpy written(updater, &EntityEntryInfoUpdater::statusChanged);
        QVERIFY(written.wait(Wait));
        QCOMPARE(written.first().at(0).toLongLong(), qlonglong(data->id));
        QCOMPARE(entry.entityStatus(), initial);
        QVERIFY(entry.isInUse());

        const std::string identity = info->ice_getIdentity().name;
        const auto fire = [&](int status, qint64 stamp) {
            _control->fireSignal(identity, "statusChanged(Ice::Int,Ice::Long)",
                                 { MasterControl::argument(status), MasterControl::argument(qlonglong(stamp)) });
        };
        // The subscription is in place once a first push arrives.
        written.clear();
        qint64 stamp = 900;
        QVERIFY(fireUntilHeard([&] { fire(Vsr::STARTED, stamp++); }, written, 100));
        QCOMPARE(entry.entityStatus(), int(Vsr::STARTED));
        written.clear();
        fire(Vsr::PAUSED, 1005);
        fire(Vsr::STOPPED, 1003);
        fire(Vsr::BUSY, 1005);
        fire(Vsr::SUSPENDED, 1007);
        QTRY_COMPARE_WITH_TIMEOUT(written.count(), 2, Wait);
        QTest::qWait(300);
        QCOMPARE(written.count(), 2);
        QCOMPARE(entry.entityStatus(), int(Vsr::SUSPENDED));

        // Dropping the updater ends the following.
        QPointer<EntityEntryInfoUpdater> dropped(updater);
        entry.setInfoUpdater(nullptr);
        QVERIFY(dropped.isNull());
        QCOMPARE(entry.entityStatus(), -1);
        QVERIFY(topologyManager->unloadTopology(lab->getId()));
    }

    // The factory takes the lock state from the session's entity catalog,
    // which follows the platform's lock pushes.
    void factoryTakesTheCatalogsLockState()
    {
        QTRY_VERIFY_WITH_TIMEOUT(_session->entityEntryCatalog(), Wait);
        VsrClient::Catalog* catalog = _session->entityEntryCatalog();
        const Vsr::EntityEntryPtr data = seededEntry(_master, DebianWebUuid);
        QVERIFY(data);
        const std::string identity = _master->getEntityCatalog()->ice_getIdentity().name;
        const qint64 lockedId = data->id;
        // An id the platform does not hold, locked with type 1.
        const qint64 otherId = lockedId + 100000;
        QTRY_VERIFY_WITH_TIMEOUT(
            (_control->fireSignal(identity, "entryLocked(Ice::Long,Ice::Int)",
                                  { MasterControl::argument(qlonglong(lockedId)), MasterControl::argument(3) }),
             QTest::qWait(200), catalog->isEntryLocked(lockedId)),
            Wait);
        _control->fireSignal(identity, "entryLocked(Ice::Long,Ice::Int)",
                             { MasterControl::argument(qlonglong(otherId)), MasterControl::argument(1) });
        QTRY_VERIFY_WITH_TIMEOUT(catalog->isEntryLocked(otherId), Wait);

        QObject parent;
        EntityEntry* locked = VsrClient::EntryFactory::createEntry(data, &parent);
        QCOMPARE(QString::fromLatin1(locked->metaObject()->className()), QStringLiteral("VsrClient::DomainEntry"));
        QVERIFY(locked->isLocked());
        QCOMPARE(locked->lockType(), 3);

        const Vsr::EntityEntryPtr other = Vsr::EntityEntryPtr::dynamicCast(data->ice_clone());
        other->id = otherId;
        EntityEntry* second = VsrClient::EntryFactory::createEntry(other, &parent);
        QVERIFY(second->isLocked());
        QCOMPARE(second->lockType(), 1);

        _control->fireSignal(identity, "entryUnlocked(Ice::Long)", { MasterControl::argument(qlonglong(lockedId)) });
        QTRY_VERIFY_WITH_TIMEOUT(!catalog->isEntryLocked(lockedId), Wait);
        EntityEntry* unlocked = VsrClient::EntryFactory::createEntry(data, &parent);
        QVERIFY(!unlocked->isLocked());
        QCOMPARE(unlocked->lockType(), 0);
        _control->fireSignal(identity, "entryUnlocked(Ice::Long)", { MasterControl::argument(qlonglong(otherId)) });
    }
};

QTEST_MAIN(tst_VcEntriesE2e)
#include "tst_vcentriese2e.moc"
