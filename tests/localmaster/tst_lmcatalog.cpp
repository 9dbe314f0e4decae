// The catalog component over real Ice round trips on loopback: the seed as
// clients list it, changes announced after their effect, locks, clone jobs
// through a stand-in job runner, screenshots, archives and custom
// resources, and names that must not leave the data folder.
#include "LoopbackPlatform.h"

#include <localmaster/catalog/CatalogComponent.h>
#include <localmaster/core/Platform.h>

#include <common/proxies_entitycatalog.h>
#include <common/proxies_topologycatalog.h>
#include <common/proxies_catalogimporter.h>
#include <common/proxies_customresourcemanager.h>
#include <korrin/filetransfer.h>

#include <QtIce/QIceObject.h>
#include <QtIce/QIceObjectProxy.h>

#include <Ice/Ice.h>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace LocalMaster;

namespace
{

// Tests the catalog services by calling them as a client and comparing what a call returns, which
// signals reach the Qt proxies, and what the platform's store and data folder hold afterwards.
// init() builds a fresh platform from the seed for each test row and cleanup() takes it down, so
// no test depends on another. Tests of signals create their spies, call settle(), act, and then
// wait for the spy to fill. Clone jobs stay open until a test calls StandInJobs::end(), which lets
// the states before and after a job be observed.
const char* const DebianWeb = "6f1c2a10-0000-4000-8000-000000000001";

// Jobs that run until the test ends them.
class StandInJobs : public JobRunner
{
public:
    // Only stores done under a new id; nothing runs until end() is called. The first job of a
    // fresh object gets 501, because lastId starts at 500 and is raised before use.
    Ice::Int startJob(const QString& title, int, std::function<void(bool)> done) override
    {
        titles.append(title);
        running.insert(++lastId, std::move(done));
        return lastId;
    }
    // There is no job object behind these ids, so the proxy is null.
    Vsr::JobPrx jobProxy(Ice::Int) override { return Vsr::JobPrx(); }
    bool isRunning(Ice::Int jobId) override { return running.contains(jobId); }
    // take() removes the job before its callback runs, so isRunning() is already false inside the
    // callback. The id must belong to a running job: for an unknown one take() returns an empty
    // function, and calling that throws std::bad_function_call.
    void end(Ice::Int jobId, bool finished) { running.take(jobId)(finished); }

    QMap<Ice::Int, std::function<void(bool)>> running;
    QStringList titles;
    // Stays at the last id handed out after the job has ended, so a test can compare it with the
    // id a service returned.
    Ice::Int lastId = 500;
};

// The ids a signal carried, as the client receives them.
QList<qint64> ids(const QSignalSpy& spy)
{
    // Only the first argument of each emission is read, as an integer. Comparing the whole list
    // with the expected ids also catches a signal that was sent twice or for another entry.
    QList<qint64> result;
    for (const QList<QVariant>& arguments : spy) {
        result.append(arguments.first().toLongLong());
    }
    return result;
}

} // namespace

// Each private slot is one test, and a slot whose name ends in _data fills the rows for the slot
// it is named after. The helpers above the slots reach the services through client proxies, except
// addTopology(), which goes straight to the platform's store.
class tst_LmCatalog : public QObject
{
    Q_OBJECT

    QScopedPointer<LoopbackPlatform> _loop;
    // Taken from _loop in init() and set to null in cleanup() before _loop is reset, so it must
    // not be kept beyond one test.
    Platform* _platform = nullptr;
    // The platform holds the address of this member, so it is reset by assignment between tests
    // and never replaced by another object.
    StandInJobs _jobs;
    QSharedPointer<Vsr::ProxyEntityCatalog> _entities;
    QSharedPointer<Vsr::ProxyTopologyCatalog> _topologies;

    // P appears only in the return type and cannot be deduced, so callers name it, as in
    // remote<Vsr::EntryMakerPrx>(...).
    template<class P>
    P remote(const Ice::ObjectPrx& served) const
    {
        return _loop->remote<P>(served);
    }

    // Q is the Qt class whose signals the spies watch, P the Ice proxy type behind it; neither can
    // be deduced from the argument.
    template<class Q, class P>
    QSharedPointer<Q> qtProxy(const Ice::ObjectPrx& served)
    {
        return _loop->qtProxy<Q, P>(served);
    }

    // Makes a new client proxy on each call from what services() holds at that moment, so it works
    // only after init() has installed the component.
    Vsr::EntityCatalogPrx entityCatalog() const { return remote<Vsr::EntityCatalogPrx>(_platform->services().entityCatalog); }
    Vsr::TopologyCatalogPrx topologyCatalog() const
    {
        return remote<Vsr::TopologyCatalogPrx>(_platform->services().topologyCatalog);
    }

    // Subscriptions travel one way: a two-way call behind them on the same
    // connection returns once the server has taken them.
    void settle() const { entityCatalog()->ice_ping(); }

    // Asks for the entries one by one and stops at the first with that name; a null pointer means
    // there is none. The result is the client's own copy, so changing it has no effect on the
    // server until it is sent back with updateEntry().
    Vsr::EntityEntryPtr entryNamed(const QString& name) const
    {
        const Vsr::EntityCatalogPrx catalog = entityCatalog();
        for (Ice::Long id : catalog->getEntries()) {
            const Vsr::EntityEntryPtr entry = catalog->getEntityEntry(id);
            if (entry && entry->name == name) {
                return entry;
            }
        }
        return Vsr::EntityEntryPtr();
    }

    // Lists the direct sub-folders of parent, with 0 standing for the top level. The map sorts by
    // name, which is why the tests expect the keys alphabetically, and it would keep only the last
    // of two folders with the same name.
    QMap<QString, Ice::Long> foldersBelow(Ice::Long parent) const
    {
        QMap<QString, Ice::Long> folders;
        for (Ice::Long id : entityCatalog()->getFolders(parent)) {
            folders.insert(entityCatalog()->getFolder(id)->name, id);
        }
        return folders;
    }

    // A topology entry as the topology component stores one.
    Ice::Long addTopology(const QString& name)
    {
        Vsr::TopologyEntryPtr topology = new Vsr::TopologyEntry;
        topology->name = name;
        // The keys 1 and 2 number the nodes inside the topology and are not catalog ids. Tests
        // that add a third or fourth node rely on these two being taken.
        topology->entities[1] = Vsr::EntityEntryPtr::dynamicCast(_platform->entries()->entryByUuid(DebianWeb));
        topology->entities[2] = Vsr::EntityEntryPtr::dynamicCast(
            _platform->entries()->entryByUuid(QStringLiteral("6f1c2a10-0000-4000-8000-000000000003")));
        // Called on the store in this process with a null user, not through a catalog proxy. The
        // returned id is the one both the signals and the topology catalog use.
        return _platform->entries()->addEntry(topology, Korrin::UserPtr());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The rules are separated by line breaks. Every level is switched off for the korrin and
        // localmaster categories, but only debug output for qtice, so its warnings still show.
        QLoggingCategory::setFilterRules(QStringLiteral("korrin.*=false\nlocalmaster.*=false\nqtice.debug=false"));
    }

    // QtTest calls this before every test function and again before every data row. If the QVERIFY
    // fails, the test function itself is not run.
    void init()
    {
        _loop.reset(new LoopbackPlatform(QStringLiteral(LOCALMASTER_SEED_DIR)));
        _platform = _loop->platform();
        // Drops jobs an earlier test left open and sets lastId back to 500. The platform below
        // receives the address of this same object.
        _jobs = StandInJobs();
        _platform->setJobs(&_jobs);
        QVERIFY(CatalogComponent::install(*_platform));
        // The Qt proxies are made last, from the proxies that services() holds once the component
        // is installed.
        _entities = qtProxy<Vsr::ProxyEntityCatalog, Vsr::EntityCatalogPrx>(_platform->services().entityCatalog);
        _topologies =
            qtProxy<Vsr::ProxyTopologyCatalog, Vsr::TopologyCatalogPrx>(_platform->services().topologyCatalog);
    }

    // Takes things down in the reverse order of init(): the Qt proxies go first, then pending
    // events are handled while the platform still exists, and only then is the platform itself
    // destroyed.
    void cleanup()
    {
        _entities.clear();
        _topologies.clear();
        QCoreApplication::processEvents();
        _platform = nullptr;
        _loop.reset();
    }

    // One row for each seeded entry, nine in all. The folder column names the direct parent only:
    // debian-web is expected in Web, although Web itself lies below Servers.
    void seedIsListed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<QString>("typeId");
        QTest::addColumn<QString>("folder");
        QTest::newRow("domain") << "debian-web" << DebianWeb << "::Vsr::DomainEntry" << "Web";
        QTest::newRow("client") << "alpine-client" << "6f1c2a10-0000-4000-8000-000000000002" << "::Vsr::DomainEntry" << "Servers";
        QTest::newRow("switch") << "core-switch" << "6f1c2a10-0000-4000-8000-000000000003" << "::Vsr::SwitchEntry" << "Network";
        QTest::newRow("wire") << "cat6-wire" << "6f1c2a10-0000-4000-8000-000000000004" << "::Vsr::WireEntry" << "Network";
        QTest::newRow("hybrid") << "uplink-bridge" << "6f1c2a10-0000-4000-8000-000000000005" << "::Vsr::HybridNetcardEntry" << "Network";
        QTest::newRow("wifi") << "office-ap" << "6f1c2a10-0000-4000-8000-000000000006" << "::Vsr::WifiAPEntry" << "Network";
        QTest::newRow("diode") << "one-way-diode" << "6f1c2a10-0000-4000-8000-000000000007" << "::Vsr::DiodeEntry" << "Network";
        QTest::newRow("gate") << "lab-gate" << "6f1c2a10-0000-4000-8000-000000000008" << "::Vsr::TopologyGateEntry" << "Network";
        QTest::newRow("template") << "debian-template" << "6f1c2a10-0000-4000-8000-000000000009" << "::Vsr::DomainEntry" << "Templates";
    }

    void seedIsListed()
    {
        QFETCH(QString, name);
        QFETCH(QString, uuid);
        QFETCH(QString, typeId);
        QFETCH(QString, folder);
        const Vsr::EntityCatalogPrx catalog = entityCatalog();
        // The same total is expected in every row, so an extra or a missing seed entry fails all
        // nine of them.
        QCOMPARE(catalog->getEntries().size(), 9);
        QVERIFY(catalog->getEntriesUUIDs().contains(uuid));
        const Vsr::EntryPtr entry = catalog->getEntryByUuid(uuid);
        QVERIFY(entry);
        QCOMPARE(entry->name, name);
        // ice_id() gives the most derived type of the received object. This shows that an entry
        // fetched through the general getEntryByUuid() still arrives as its own kind, such as
        // ::Vsr::SwitchEntry, and is not reduced to its base.
        QCOMPARE(QString::fromStdString(entry->ice_id()), typeId);
        QCOMPARE(catalog->getFolder(entry->parentId)->name, folder);
        // Looks the entry up the other way round, by id, and must end at the same uuid.
        QCOMPARE(catalog->getEntityEntry(entry->id)->uuid, uuid);
        QVERIFY(catalog->getEntrySize(entry->id) > 0);
        // keys() of a map comes sorted, so the order here says nothing about the order in which
        // the storages were set up.
        QCOMPARE(catalog->getFileStorages().keys(), (QList<QString>{ "local", "shared" }));
    }

    void seedDetailsAndFolders()
    {
        const QMap<QString, Ice::Long> top = foldersBelow(0);
        // Compared before the map is used: value() of a missing name gives 0, which is the top
        // level itself, and the lookups below would then list the wrong folder without failing
        // there.
        QCOMPARE(top.keys(), (QList<QString>{ "Network", "Servers", "Templates" }));
        QCOMPARE(foldersBelow(top.value("Servers")).keys(), QList<QString>{ "Web" });
        QVERIFY(foldersBelow(top.value("Network")).isEmpty());

        const Vsr::DomainEntryPtr web = Vsr::DomainEntryPtr::dynamicCast(entryNamed("debian-web"));
        QCOMPARE(web->netcards.size(), 2);
        QCOMPARE(web->memory, 1048576); // 1 GiB in kiB
        QCOMPARE(web->disks.size(), 1);
        // The source is a plain name, not a path. diskFile() turns it, together with the entry's
        // id, into the file below the "disks" data folder that the next lines look at.
        QCOMPARE(web->disks.first().source, QStringLiteral("disk0"));
        const QString disk = _platform->entries()->diskFile(web->id, "disk0");
        QVERIFY(disk.startsWith(_platform->dataDirectory("disks")));
        QVERIFY(QFileInfo(disk).size() > 0);
        // A name that climbs out of the entry's folder gives an empty path and not a file.
        QVERIFY(_platform->entries()->diskFile(web->id, "../disk0").isEmpty());
        // Cast to the machine type instead of the domain type, because the network cards are
        // already reachable there.
        QCOMPARE(Vsr::MachineEntryPtr::dynamicCast(entryNamed("alpine-client"))->netcards.size(), 1);
        QCOMPARE(Vsr::SwitchEntryPtr::dynamicCast(entryNamed("core-switch"))->portCount, 8);
        QCOMPARE(Vsr::WifiAPEntryPtr::dynamicCast(entryNamed("office-ap"))->ssid, QStringLiteral("office"));
        QVERIFY(entryNamed("debian-template")->isTemplate);
        QVERIFY(!web->isTemplate);

        // Topologies come from the topology component, not from this seed.
        QVERIFY(topologyCatalog()->getEntries().isEmpty());
    }

    // Follows one wire through add, update and delete. After each step the test waits for the
    // matching signal before it goes on, so each spy should hold exactly one id at the end.
    void entryChangesAreAnnouncedAfterTheirEffect()
    {
        QSignalSpy added(_entities.data(), &Vsr::ProxyCatalog::entryAdded);
        QSignalSpy changed(_entities.data(), &Vsr::ProxyCatalog::entryChanged);
        QSignalSpy removed(_entities.data(), &Vsr::ProxyCatalog::entryRemoved);
        settle();
        // What a client fetches when the signal arrives.
        QStringList seen;
        // Fetches the entry over Ice from within the signal handler. If the change were announced
        // before it was stored, this could still read "patch", and the comparison with "patch-2"
        // below would fail.
        connect(_entities.data(), &Vsr::ProxyCatalog::entryChanged, this, [this, &seen](Ice::Long id) {
            seen.append(entityCatalog()->getEntry(id)->name);
        });
        const Vsr::EntityCatalogPrx catalog = entityCatalog();
        const Ice::Long network = foldersBelow(0).value("Network");

        Vsr::WireEntryPtr wire = new Vsr::WireEntry;
        wire->name = "patch";
        wire->parentId = network;
        const Ice::Long id = catalog->addEntry(wire);
        // addEntry() reports a refusal as 0, so a stored entry can never have that id.
        QVERIFY(id != 0);
        // The QTRY macros keep the event loop running while they repeat the comparison, for up to
        // 5000 ms here. A plain QCOMPARE could look before the signal was delivered.
        QTRY_COMPARE_WITH_TIMEOUT(ids(added), QList<qint64>{ id }, 5000);
        const Vsr::EntryPtr stored = catalog->getEntry(id);
        QCOMPARE(stored->parentId, network);
        // The wire was sent without a uuid, so this one was given to it when it was stored.
        QVERIFY(!stored->uuid.isEmpty());

        stored->name = "patch-2";
        // The uuid is not the client's to change: the update as a whole is accepted and the new
        // name is kept, but the entry still has its own uuid afterwards.
        stored->uuid = "other";
        QVERIFY(catalog->updateEntry(stored));
        QTRY_COMPARE_WITH_TIMEOUT(ids(changed), QList<qint64>{ id }, 5000);
        QCOMPARE(seen, QStringList{ "patch-2" });
        QVERIFY(catalog->getEntry(id)->uuid != QStringLiteral("other"));

        // A topology entry is not an entity entry, and a nameless one no entry.
        QCOMPARE(catalog->addEntry(new Vsr::TopologyEntry), Ice::Long(0));
        // Only the name is missing here, and the answer is again the id 0.
        QCOMPARE(catalog->addEntry(new Vsr::WireEntry), Ice::Long(0));

        QVERIFY(catalog->deleteEntry(stored));
        QTRY_COMPARE_WITH_TIMEOUT(ids(removed), QList<qint64>{ id }, 5000);
        QVERIFY(!catalog->getEntry(id));
        // The entry is gone by now, so deleting it a second time answers false instead of
        // throwing.
        QVERIFY(!catalog->deleteEntry(stored));
        // Still one: the two refused calls of addEntry() announced nothing.
        QCOMPARE(added.size(), 1);
    }

    // The entry is put into the store directly, with no call to the catalog service, and the
    // topology catalog must still announce it and list it.
    void topologyEntriesAddedByTheStoreReachTheTopologyCatalog()
    {
        QSignalSpy added(_topologies.data(), &Vsr::ProxyCatalog::entryAdded);
        settle();
        const Ice::Long id = addTopology("Lab one");
        QTRY_COMPARE_WITH_TIMEOUT(ids(added), QList<qint64>{ id }, 5000);
        const Vsr::TopologyEntryPtr topology = topologyCatalog()->getTopologyEntry(id);
        QCOMPARE(topology->name, QStringLiteral("Lab one"));
        QCOMPARE(int(topology->entities.size()), 2);
        QCOMPARE(topology->entities[1]->name, QStringLiteral("debian-web"));
        QCOMPARE(topologyCatalog()->getEntries(), Korrin::LongList{ id });
        // Both catalogs read from the same store, but each lists only its own kind: this id is
        // known to the topology catalog and absent from the entity catalog.
        QVERIFY(entityCatalog()->getEntries().indexOf(id) < 0);
        // A topology's size includes its entities. This one holds debian-web and core-switch, so
        // it must be larger than debian-web alone.
        QVERIFY(topologyCatalog()->getEntrySize(id) > entityCatalog()->getEntrySize(entryNamed("debian-web")->id));
        // What the store hands out is a copy, down to the nested entities.
        const Vsr::TopologyEntryPtr local = _platform->entries()->topologyEntry(id);
        local->name = "changed";
        // A shallow copy would pass the check on the topology's own name but fail on this one,
        // because the nested entity would be shared with the store.
        local->entities[1]->name = "changed";
        QCOMPARE(_platform->entries()->topologyEntry(id)->name, QStringLiteral("Lab one"));
        QCOMPARE(_platform->entries()->topologyEntry(id)->entities[1]->name, QStringLiteral("debian-web"));
    }

    // Moves one folder through add, rename and delete, and in between tries the changes that would
    // damage the tree.
    void foldersAreAddedChangedAndRemoved()
    {
        QSignalSpy added(_entities.data(), &Vsr::ProxyEntityCatalog::folderAdded);
        QSignalSpy changed(_entities.data(), &Vsr::ProxyEntityCatalog::folderChanged);
        QSignalSpy removed(_entities.data(), &Vsr::ProxyEntityCatalog::folderRemoved);
        settle();
        const Vsr::EntityCatalogPrx catalog = entityCatalog();
        const Ice::Long servers = foldersBelow(0).value("Servers");

        Vsr::FolderPtr folder = new Vsr::Folder;
        folder->name = "New folder";
        folder->parentId = servers;
        const Ice::Long id = catalog->addFolder(folder);
        QVERIFY(id != 0);
        QTRY_COMPARE_WITH_TIMEOUT(ids(added), QList<qint64>{ id }, 5000);
        QVERIFY(catalog->getFolders(servers).contains(id));

        // Fetched again because the local object never received an id; the stored copy carries the
        // one that updateFolder() needs.
        folder = catalog->getFolder(id);
        folder->name = "Mail";
        // A parent of 0 moves the folder to the top level, so the lookup of "Mail" there proves
        // the new name and the move together.
        folder->parentId = 0;
        QVERIFY(catalog->updateFolder(folder));
        QTRY_COMPARE_WITH_TIMEOUT(ids(changed), QList<qint64>{ id }, 5000);
        QCOMPARE(foldersBelow(0).value("Mail"), id);

        // Never below itself, never with its entries or sub-folders lost.
        Vsr::FolderPtr loop = catalog->getFolder(servers);
        // Web lies below Servers, so making it the parent of Servers would close a ring that is
        // cut off from the top level.
        loop->parentId = foldersBelow(servers).value("Web");
        QVERIFY(!catalog->updateFolder(loop));
        // Servers holds both the folder Web and the entry alpine-client, while Web, tried next,
        // holds only the entry debian-web. Together they cover a folder with sub-folders and one
        // with nothing but entries.
        QVERIFY(!catalog->deleteFolder(servers));
        QVERIFY(!catalog->deleteFolder(foldersBelow(servers).value("Web")));
        QCOMPARE(catalog->addFolder(Vsr::FolderPtr()), Ice::Long(0));

        QVERIFY(catalog->deleteFolder(id));
        QTRY_COMPARE_WITH_TIMEOUT(ids(removed), QList<qint64>{ id }, 5000);
        QVERIFY(!catalog->getFolder(id));
        // The refused move of Servers was not announced; the one change counted here is the rename
        // to "Mail".
        QCOMPARE(changed.size(), 1);
    }

    // The lock is set on the store in this process, as a running task would do it, and its effect
    // is then observed through the client's proxy.
    void locksHoldEntriesAndAreAnnounced()
    {
        QSignalSpy locked(_entities.data(), &Vsr::ProxyCatalog::entryLocked);
        QSignalSpy unlocked(_entities.data(), &Vsr::ProxyCatalog::entryUnlocked);
        settle();
        const Vsr::EntityCatalogPrx catalog = entityCatalog();
        const Vsr::EntityEntryPtr web = entryNamed("debian-web");

        _platform->entries()->lockEntry(web->id, Vsr::ENTITYLOCK);
        QTRY_COMPARE_WITH_TIMEOUT(locked.size(), 1, 5000);
        QCOMPARE(locked.first().at(0).toLongLong(), qint64(web->id));
        // The signal carries the entry's id first and then the kind of lock as a number, which is
        // 1 for the ENTITYLOCK set above.
        QCOMPARE(locked.first().at(1).toInt(), 1);
        QCOMPARE(catalog->getLockedEntries().value(web->id), Vsr::ENTITYLOCK);

        // Renames only the local copy. The same object is sent while the entry is locked, when it
        // is refused, and again after the unlock, when it is accepted, so the lock alone makes the
        // difference.
        web->name = "renamed";
        QVERIFY(!catalog->updateEntry(web));
        QVERIFY(!catalog->deleteEntry(web));
        // Update and delete answer false for a locked entry, but the move has no such result and
        // throws.
        QVERIFY_EXCEPTION_THROWN(catalog->moveEntityEntry(web->id, "shared"), Vsr::VsrError);

        _platform->entries()->unlockEntry(web->id);
        QTRY_COMPARE_WITH_TIMEOUT(ids(unlocked), QList<qint64>{ web->id }, 5000);
        QVERIFY(catalog->getLockedEntries().isEmpty());
        QVERIFY(catalog->updateEntry(web));
        QCOMPARE(catalog->getEntry(web->id)->name, QStringLiteral("renamed"));
        // Unlocked, an entry still names only the platform's own files.
        Vsr::DomainEntryPtr::dynamicCast(web)->os.initrd = "../initrd";
        // The name in this object is already stored, so the refusal can only come from the initrd
        // path that climbs out of its folder.
        QVERIFY(!catalog->updateEntry(web));
    }

    // Both rows start the same clone and differ only in how the job ends.
    void cloneRunsAsAJob_data()
    {
        QTest::addColumn<bool>("finished");
        QTest::newRow("finished") << true;
        QTest::newRow("cancelled") << false;
    }

    // Checks three stages of a clone: while the job is open no new entry exists, a finished job
    // adds it and reports success, and a cancelled one leaves no trace.
    void cloneRunsAsAJob()
    {
        QFETCH(bool, finished);
        QSignalSpy started(_entities.data(), &Vsr::ProxyEntityCatalog::entryJobStarted);
        QSignalSpy succeeded(_entities.data(), &Vsr::ProxyEntityCatalog::entryJobSucceeded);
        QSignalSpy added(_entities.data(), &Vsr::ProxyCatalog::entryAdded);
        settle();
        const Vsr::EntityCatalogPrx catalog = entityCatalog();
        const Vsr::DomainEntryPtr web = Vsr::DomainEntryPtr::dynamicCast(entryNamed("debian-web"));

        // A plain EntityEntry is enough, since it only carries the wishes for the clone: its name,
        // folder and storage. The kind of entry comes from the source.
        Vsr::EntityEntryPtr request = new Vsr::EntityEntry;
        request->name = "web-2";
        // With -1 the clone stays in the folder of its source, as the check of parentId further
        // down shows; 0 would be the top level.
        request->parentId = -1;
        request->path = "shared";
        const Ice::Int jobId = catalog->cloneEntityEntry(web->id, Vsr::LINKED, Vsr::EntityCloneJobFlagsNONE, request);
        // The id the client receives is the one the job runner handed out, 501 for the first job
        // of a test.
        QCOMPARE(jobId, _jobs.lastId);
        QTRY_COMPARE_WITH_TIMEOUT(started.size(), 1, 5000);
        QCOMPARE(started.first().at(0).toLongLong(), qint64(web->id));
        QCOMPARE(started.first().at(1).toInt(), jobId);
        // The map goes from the source entry to its job, as the clone has no entry of its own yet.
        QCOMPARE(catalog->getCloneJobs(), (Vsr::LongIntMap{ { web->id, jobId } }));
        QVERIFY(!entryNamed("web-2"));
        // One clone at a time for each entity entry: a second request for the same source is
        // refused while the first job is open, even with another kind of clone.
        QVERIFY_EXCEPTION_THROWN(catalog->cloneEntityEntry(web->id, Vsr::FULL, Vsr::EntityCloneJobFlagsNONE, request),
                                 Vsr::VsrError);

        // Runs the stored callback directly, so the job is already off the list when end()
        // returns. Only the signals still need time to arrive.
        _jobs.end(jobId, finished);
        QVERIFY(catalog->getCloneJobs().isEmpty());
        if (!finished) {
            // There is no signal to wait for after a cancelled job. The pause keeps the event loop
            // running so that a wrongly sent one would have time to show up.
            QTest::qWait(100);
            QVERIFY(added.isEmpty() && succeeded.isEmpty());
            QVERIFY(!entryNamed("web-2"));
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(succeeded.size(), 1, 5000);
        // Not waited for, because entryAdded must already be here when entryJobSucceeded arrives.
        // A client that reacts to the success can then fetch the new entry.
        QCOMPARE(added.size(), 1);
        const Vsr::DomainEntryPtr clone = Vsr::DomainEntryPtr::dynamicCast(catalog->getEntityEntry(ids(added).first()));
        QCOMPARE(clone->name, QStringLiteral("web-2"));
        QCOMPARE(clone->parentId, web->parentId);
        QCOMPARE(clone->path, QStringLiteral("shared"));
        // A linked clone remembers its base by uuid, yet has a uuid of its own.
        QCOMPARE(clone->linkedBaseUuid, web->uuid);
        QVERIFY(clone->uuid != web->uuid);
        // Even a linked clone gets a disk file of its own, under the same name as in the source.
        QVERIFY(QFileInfo(_platform->entries()->diskFile(clone->id, "disk0")).size() > 0);
    }

    // Without a job runner a clone is made at once, still announced as a job.
    void cloneWithoutAJobRunnerEndsAtOnce()
    {
        // Takes the runner away that init() had set, for this test only.
        _platform->setJobs(nullptr);
        QSignalSpy started(_entities.data(), &Vsr::ProxyEntityCatalog::entryJobStarted);
        QSignalSpy succeeded(_entities.data(), &Vsr::ProxyEntityCatalog::entryJobSucceeded);
        QSignalSpy added(_entities.data(), &Vsr::ProxyCatalog::entryAdded);
        settle();
        const Ice::Long source = entryNamed("core-switch")->id;
        // The request has no name, so the clone is called after its source with " cloned" added:
        // "core-switch cloned".
        const Ice::Int jobId =
            entityCatalog()->cloneEntityEntry(source, Vsr::FULL, Vsr::EntityCloneJobFlagsNONE, new Vsr::EntityEntry);
        QVERIFY(jobId != 0);
        // The job ended within the call above, so it is never seen in this list, although its id
        // was returned and both job signals are sent.
        QVERIFY(entityCatalog()->getCloneJobs().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(succeeded.size(), 1, 5000);
        QCOMPARE(started.size(), 1);
        QCOMPARE(started.first().at(1).toInt(), jobId);
        QCOMPARE(ids(added).size(), 1);
        QCOMPARE(entityCatalog()->getEntry(ids(added).first())->name, QStringLiteral("core-switch cloned"));
    }

    void topologyCloneIsAnnounced()
    {
        // Stored before the spies exist and before settle(), so the spy on entryAdded sees only
        // the clone and not this source.
        const Ice::Long id = addTopology("Lab");
        QSignalSpy started(_topologies.data(), &Vsr::ProxyTopologyCatalog::cloneJobStarted);
        QSignalSpy added(_topologies.data(), &Vsr::ProxyCatalog::entryAdded);
        settle();
        // Unlike an entity clone, the new name is passed as plain text and not inside a request
        // entry.
        const Ice::Int jobId = topologyCatalog()->cloneTopology(id, Vsr::FULL, Vsr::EntityCloneJobFlagsNONE, "Lab 2");
        QTRY_COMPARE_WITH_TIMEOUT(started.size(), 1, 5000);
        QCOMPARE(started.first().at(1).toInt(), jobId);
        QCOMPARE(topologyCatalog()->getCloneJobs().value(id), jobId);
        _jobs.end(jobId, true);
        QTRY_COMPARE_WITH_TIMEOUT(added.size(), 1, 5000);
        const Vsr::TopologyEntryPtr clone = topologyCatalog()->getTopologyEntry(ids(added).first());
        QCOMPARE(clone->name, QStringLiteral("Lab 2"));
        QCOMPARE(int(clone->entities.size()), 2);
    }

    // Each number selects a case of the switch in the test. Kinds 5 to 9 go through the entry
    // maker, the others through the catalogs, and this split decides which exception is expected.
    void refusalsArriveAsDeclaredExceptions_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("clone of an unknown entry") << 0;
        QTest::newRow("move to an unknown storage") << 1;
        QTest::newRow("download of an unknown disk") << 2;
        QTest::newRow("download of a disk outside the entry") << 3;
        QTest::newRow("clone of an unknown topology") << 4;
        QTest::newRow("entry without a name") << 5;
        QTest::newRow("disk named outside the entry") << 6;
        QTest::newRow("kernel outside the platform") << 7;
        QTest::newRow("CD-ROM outside the ISO storage") << 8;
        QTest::newRow("entry of no kind") << 9;
        QTest::newRow("rebase of an entry that is no linked clone") << 10;
    }

    void refusalsArriveAsDeclaredExceptions()
    {
        QFETCH(int, kind);
        const Vsr::EntityCatalogPrx catalog = entityCatalog();
        // Looked up before the try block, so an error in finding the entry is not mistaken for the
        // refusal under test.
        const Ice::Long web = entryNamed("debian-web")->id;
        const Vsr::EntryMakerPrx maker = remote<Vsr::EntryMakerPrx>(_platform->services().entryMaker);
        Vsr::DomainEntryPtr domain = new Vsr::DomainEntry;
        domain->name = "new";
        Vsr::Disk disk;
        disk.type = "file";
        // This name is what kinds 3 and 6 use. Kinds 2 and 8 put in their own source first, and
        // the rest never send the disk.
        disk.source = "../escape";
        QString message;
        try {
            switch (kind) {
            // No entry has the id 4242 in a platform that was just seeded; kind 4 and the
            // screenshot test use it in the same way.
            case 0: catalog->cloneEntityEntry(4242, Vsr::FULL, Vsr::EntityCloneJobFlagsNONE, nullptr); break;
            case 1: catalog->moveEntityEntry(web, "nowhere"); break;
            case 2: disk.source = "disk9"; catalog->downloadDisk(web, disk); break;
            case 3: catalog->downloadDisk(web, disk); break;
            case 4: topologyCatalog()->cloneTopology(4242, Vsr::FULL, Vsr::EntityCloneJobFlagsNONE, "x"); break;
            // A name made of blanks alone counts as no name.
            case 5: domain->name = " "; maker->createEntry(domain); break;
            case 6: domain->disks.append(disk); maker->createEntry(domain); break;
            case 7: domain->os.kernel = "/etc/passwd"; maker->createEntry(domain); break;
            case 8: disk.source = "/etc/passwd"; domain->cdroms.append(disk); maker->createEntry(domain); break;
            // debian-web is an original and not a linked clone, so there is no base it could be
            // separated from.
            case 10: catalog->cloneEntityEntry(web, Vsr::REBASED, Vsr::EntityCloneJobFlagsNONE, nullptr); break;
            // Kind 9 ends here: a plain EntityEntry is a base type and none of the kinds that can
            // be created.
            default: maker->createEntry(new Vsr::EntityEntry); break;
            }
            // Reached only when the call was accepted. QFAIL records the failure and returns from
            // the function.
            QFAIL("no exception");
        } catch (const Vsr::EntryCreationException& e) {
            // Checks that the exception fits the service as well: a catalog refusal arriving with
            // this type would fail.
            QVERIFY(kind >= 5 && kind < 10);
            message = e.message;
        } catch (const Vsr::VsrError& e) {
            QVERIFY(kind < 5 || kind == 10);
            message = e.message;
        }
        QVERIFY(!message.isEmpty());
        // Seen from an entry's own folder, "../escape" would end up directly in the disks folder,
        // so this is where a stray file would appear.
        QVERIFY(!QFileInfo::exists(_platform->dataDirectory("disks") + "/escape"));
        // None of the refused calls may leave a half-made entry among the nine of the seed.
        QCOMPARE(catalog->getEntries().size(), 9);
    }

    void entryMakerAddsEntries()
    {
        QSignalSpy added(_entities.data(), &Vsr::ProxyCatalog::entryAdded);
        settle();
        Vsr::DomainEntryPtr domain = new Vsr::DomainEntry;
        domain->name = "made";
        domain->parentId = foldersBelow(0).value("Servers");
        Vsr::Disk disk;
        disk.type = "file";
        disk.source = "default_disk";
        domain->disks.append(disk);
        // The call hands back no id here, so the new entry is found through the id that entryAdded
        // carries.
        remote<Vsr::EntryMakerPrx>(_platform->services().entryMaker)->createEntry(domain);
        QTRY_COMPARE_WITH_TIMEOUT(added.size(), 1, 5000);
        const Vsr::EntityEntryPtr made = entityCatalog()->getEntityEntry(ids(added).first());
        QCOMPARE(made->name, QStringLiteral("made"));
        // Naming a disk that has no file yet is enough: the file exists once the entry has been
        // added.
        QVERIFY(QFileInfo(_platform->entries()->diskFile(made->id, "default_disk")).size() > 0);
    }

    // Clients name a storage by its key or its text, followed by ":/" (a
    // saved topology) or ":" (a wire added to the catalog).
    void storagePathsAsClientsWriteThem_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("stored");
        QTest::newRow("key") << "shared" << "shared";
        QTest::newRow("text and colon") << "Shared storage:" << "shared";
        QTest::newRow("text, colon and slash") << "Shared storage:/" << "shared";
        QTest::newRow("key and colon") << "shared:" << "shared";
        // A storage nobody knows is not refused but replaced by "local", and the same goes for an
        // empty path.
        QTest::newRow("unknown") << "Elsewhere:/" << "local";
        QTest::newRow("none") << "" << "local";
    }

    // Whatever spelling is sent, the stored entry holds the storage's key: "Shared storage:/" is
    // read back as "shared".
    void storagePathsAsClientsWriteThem()
    {
        QFETCH(QString, path);
        QFETCH(QString, stored);
        Vsr::WireEntryPtr wire = new Vsr::WireEntry;
        wire->name = "wire template";
        wire->isTemplate = true;
        wire->path = path;
        const Ice::Long id = entityCatalog()->addEntry(wire);
        QVERIFY(id != 0);
        QCOMPARE(entityCatalog()->getEntry(id)->path, stored);
    }

    void disksDownloadAndEntriesMove()
    {
        const Vsr::EntityCatalogPrx catalog = entityCatalog();
        const Vsr::DomainEntryPtr web = Vsr::DomainEntryPtr::dynamicCast(entryNamed("debian-web"));
        // Rebuilds the returned proxy from its text on the client's communicator. uncheckedCast
        // makes no call of its own, so getSize() below is the first request to the transfer
        // object.
        const Korrin::FileTransferPrx transfer =
            Korrin::FileTransferPrx::uncheckedCast(_loop->client()->stringToProxy(
                catalog->downloadDisk(web->id, web->disks.first())->ice_toString()));
        QCOMPARE(transfer->getSize(), QFileInfo(_platform->entries()->diskFile(web->id, "disk0")).size());
        // These four bytes open every qcow2 image, so real disk content arrives and not just a
        // matching size.
        QCOMPARE(transfer->readFile(0, 4), QByteArray("QFI\xfb"));
        // A transfer that was opened for a download must not be able to delete the disk.
        QVERIFY(!transfer->removeFile());

        QSignalSpy changed(_entities.data(), &Vsr::ProxyCatalog::entryChanged);
        settle();
        // The client sends the storage's text, as its dialog shows it.
        catalog->moveEntityEntry(web->id, "Shared storage");
        QTRY_COMPARE_WITH_TIMEOUT(ids(changed), QList<qint64>{ web->id }, 5000);
        // The storage was named by its text, "Shared storage", and is kept by its key.
        QCOMPARE(catalog->getEntry(web->id)->path, QStringLiteral("shared"));
    }

    // First covers the picture the catalog draws itself, then one that a client sets in its place.
    void screenshotsArePng()
    {
        const Ice::Long id = addTopology("Pictured");
        const Vsr::TopologyCatalogPrx catalog = topologyCatalog();
        const QByteArray first = catalog->getScreenshot(id);
        const QImage drawn = QImage::fromData(first, "PNG");
        QCOMPARE(drawn.size(), QSize(225, 140));
        // An unknown topology gives empty bytes and no exception.
        QVERIFY(catalog->getScreenshot(4242).isEmpty());

        // The drawing follows what the topology holds: a third entity is
        // drawn, and a topology that is back as it was looks as before.
        QCOMPARE(catalog->getScreenshot(id), first);
        Vsr::TopologyEntryPtr topology = _platform->entries()->topologyEntry(id);
        // ice_clone() copies the map of entities but shares the entities themselves. That is
        // enough here, since only a new node is added to the other object's map and no entity is
        // changed.
        const Vsr::TopologyEntryPtr before = Vsr::TopologyEntryPtr::dynamicCast(topology->ice_clone());
        // Reuses the entity of node 1, so the drawing has to follow the number of nodes and not
        // only which entities are in use.
        topology->entities[3] = topology->entities[1];
        QVERIFY(_platform->entries()->storeEntry(topology));
        const QByteArray third = catalog->getScreenshot(id);
        QVERIFY(third != first);
        QCOMPARE(QImage::fromData(third, "PNG").size(), QSize(225, 140));
        QVERIFY(_platform->entries()->storeEntry(before));
        // The bytes must be identical, so the drawing may depend on nothing but the content, such
        // as the time or the number of times it was stored.
        QCOMPARE(catalog->getScreenshot(id), first);

        QSignalSpy updated(_topologies.data(), &Vsr::ProxyTopologyCatalog::screenshotUpdated);
        settle();
        // Bytes that are no picture are refused. This comes after settle(), so an announcement of
        // it would make the list of ids below too long.
        QVERIFY(!catalog->setScreenshot(id, QByteArray("not a picture")));
        QImage picture(10, 20, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QByteArray png;
        // The buffer writes into png, which therefore holds the encoded picture after save().
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        QVERIFY(catalog->setScreenshot(id, png));
        QTRY_COMPARE_WITH_TIMEOUT(ids(updated), QList<qint64>{ id }, 5000);
        // The picture comes back byte for byte: it stays 10 by 20 and is not scaled to the 225 by
        // 140 of a drawn one.
        QCOMPARE(catalog->getScreenshot(id), png);
    }

    // Starts from the two good nodes of addTopology() and adds two bad ones: node 3 refers to a
    // uuid the store does not know, and node 4 repeats the debian-web of node 1. Only two may
    // remain.
    void fixRemovesMissingAndRepeatedEntities()
    {
        const Ice::Long id = addTopology("Broken");
        Vsr::TopologyEntryPtr topology = _platform->entries()->topologyEntry(id);
        Vsr::EntityEntryPtr missing = new Vsr::DiodeEntry;
        missing->uuid = "6f1c2a10-0000-4000-8000-0000000000ff";
        topology->entities[3] = missing;
        topology->entities[4] = Vsr::EntityEntryPtr::dynamicCast(_platform->entries()->entryByUuid(DebianWeb));
        // Set to something other than 0, so the check below shows that fixing resets the status as
        // well as the nodes.
        topology->status = 1;
        QVERIFY(_platform->entries()->storeEntry(topology));
        QVERIFY(topologyCatalog()->fixTopologyEntry(topologyCatalog()->getTopologyEntry(id)));
        QCOMPARE(int(topologyCatalog()->getTopologyEntry(id)->entities.size()), 2);
        QCOMPARE(topologyCatalog()->getTopologyEntry(id)->status, 0);
        QVERIFY(!topologyCatalog()->fixTopologyEntry(nullptr));
    }

    // The second column is the type of the answer. Kinds without properties of their own, such as
    // diode and wifi, fall back to those of any entity entry, and topologies to the most general
    // type.
    void propertiesFollowTheKindOfEntry_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("properties");
        QTest::newRow("domain") << "::Vsr::DomainEntry" << "::Vsr::DomainEntryProperties";
        QTest::newRow("switch") << "::Vsr::SwitchEntry" << "::Vsr::SwitchEntryProperties";
        QTest::newRow("wire") << "::Vsr::WireEntry" << "::Vsr::WireEntryProperties";
        QTest::newRow("diode") << "::Vsr::DiodeEntry" << "::Vsr::EntityEntryProperties";
        QTest::newRow("wifi") << "::Vsr::WifiAPEntry" << "::Vsr::EntityEntryProperties";
        QTest::newRow("plain") << "::Vsr::EntityEntry" << "::Vsr::EntityEntryProperties";
        QTest::newRow("topology") << "::Vsr::TopologyEntry" << "::Vsr::EntryProperties";
        // The empty name is not in the map of entries, so value() gives a null entry and the
        // service is asked with null. It must still answer.
        QTest::newRow("folder") << "" << "::Vsr::EntryProperties";
    }

    void propertiesFollowTheKindOfEntry()
    {
        QFETCH(QString, entry);
        QFETCH(QString, properties);
        const QMap<QString, Vsr::EntryPtr> entries{
            { "::Vsr::DomainEntry", new Vsr::DomainEntry },   { "::Vsr::SwitchEntry", new Vsr::SwitchEntry },
            { "::Vsr::WireEntry", new Vsr::WireEntry },       { "::Vsr::DiodeEntry", new Vsr::DiodeEntry },
            { "::Vsr::WifiAPEntry", new Vsr::WifiAPEntry },   { "::Vsr::EntityEntry", new Vsr::EntityEntry },
            { "::Vsr::TopologyEntry", new Vsr::TopologyEntry },
        };
        const Vsr::EntryPtr sent = entries.value(entry);
        // Guards the table: a mistyped type name would otherwise send null without notice and test
        // the wrong case.
        QCOMPARE(bool(sent), !entry.isEmpty());
        const Vsr::EntryPropertiesPtr answer =
            remote<Vsr::EntryPropertiesManagerPrx>(_platform->services().entryPropertiesManager)->getProperties(sent);
        QVERIFY(answer);
        QCOMPARE(QString::fromStdString(answer->ice_id()), properties);
        // Only the domain row gets in here; for the other answers the cast gives null.
        if (const Vsr::DomainEntryPropertiesPtr domain = Vsr::DomainEntryPropertiesPtr::dynamicCast(answer)) {
            QVERIFY(!domain->diskBuses.isEmpty() && domain->maxNetcards > 0);
        }
    }

    // Imports the sample archive twice in one call, exports one of the results and a single entry,
    // and finally imports that entry again under a new name.
    void archivesImportAndExport()
    {
        const Vsr::CatalogImporterPrx importer = remote<Vsr::CatalogImporterPrx>(_platform->services().catalogImporter);
        const Vsr::ImportableArchiveList archives = importer->getArchiveList();
        QCOMPARE(archives.size(), 1);
        // The path is the bare file name, which is also what the import expects to get back.
        QCOMPARE(archives.first()->path, QStringLiteral("sample-lab.vsa"));
        QVERIFY(archives.first()->size > 0);
        QCOMPARE(archives.first()->descriptor->topologies.first().name, QStringLiteral("Sample lab"));

        QSharedPointer<Vsr::ProxyCatalogImporter> qtImporter =
            qtProxy<Vsr::ProxyCatalogImporter, Vsr::CatalogImporterPrx>(_platform->services().catalogImporter);
        QSignalSpy progress(qtImporter.data(), &Vsr::ProxyCatalogImporter::progressUpdated);
        QSignalSpy added(_topologies.data(), &Vsr::ProxyCatalog::entryAdded);
        settle();
        // One set of options stands for one copy, so the two passed below ask for two topologies
        // from a single archive.
        Vsr::ImportOptions first;
        first.name = "Lab_0";
        Vsr::ImportOptions second;
        second.name = "Lab_1";
        second.flags = 1;
        QVERIFY(importer->importData(archives.first(), "local", "shared", { first, second }));
        QTRY_COMPARE_WITH_TIMEOUT(added.size(), 2, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(progress.size(), 2, 5000);
        // The updates count from 0, so the second and last one carries 1.
        QCOMPARE(progress.at(1).first().toInt(), 1);
        // The copies are added in the order of their options, which makes the second id the one of
        // "Lab_1".
        const Vsr::TopologyEntryPtr lab = topologyCatalog()->getTopologyEntry(ids(added).at(1));
        QCOMPARE(lab->name, QStringLiteral("Lab_1"));
        // The archive was imported with "local" and then "shared"; the topology ends up in the
        // second of the two.
        QCOMPARE(lab->path, QStringLiteral("shared"));
        QCOMPARE(int(lab->entities.size()), 2);
        // Each copy has its own entity entries, with new MAC addresses when asked.
        const Vsr::DomainEntryPtr copy = Vsr::DomainEntryPtr::dynamicCast(
            _platform->entries()->entryByUuid(lab->entities.begin()->second->uuid));
        // The entity inside the topology must also be found in the store under its uuid, and it
        // must not be the seeded debian-web.
        QVERIFY(copy && copy->uuid != QLatin1String(DebianWeb));
        // The nine seeded entries plus two copies with two entities each make 13.
        QCOMPARE(entityCatalog()->getEntries().size(), 13);

        // An exported topology and entry come back in the lists.
        Vsr::ArchiveDescriptorPtr descriptor = new Vsr::ArchiveDescriptor;
        descriptor->name = "Topology-lab";
        Vsr::ArchiveTopologyRecord record;
        // The uuid alone tells the export which topology is meant; the rest of the record stays
        // empty.
        record.uuid = lab->uuid;
        descriptor->topologies.append(record);
        QVERIFY(importer->exportData(descriptor, true));
        // The export answers before its archive is written, so the list is asked again until it
        // grows from one to two.
        QTRY_COMPARE_WITH_TIMEOUT(importer->getArchiveList().size(), 2, 5000);
        Vsr::EntityEntryDescriptorPtr entry = new Vsr::EntityEntryDescriptor;
        entry->entry.uuid = DebianWeb;
        QVERIFY(importer->exportData(entry, false));
        const Vsr::ImportableEntryList entries = importer->getEntryList();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first()->entry->uuid, QString(DebianWeb));

        Vsr::ImportableEntryPtr wanted = new Vsr::ImportableEntry;
        // An exported single entry is addressed by its uuid, where an archive is addressed by its
        // file name.
        wanted->path = DebianWeb;
        Vsr::ImportOptions named;
        named.name = "imported-web";
        QVERIFY(importer->importData(wanted, "local", "", { named }));
        QVERIFY(entryNamed("imported-web"));
        // Null is refused with false, like other items that cannot be imported.
        QVERIFY(!importer->importData(nullptr, "local", "", {}));
    }

    // An export answers at once; the topology is marked as being exported
    // (4) until its archive is written, which is announced both times.
    void exportMarksTheTopologyUntilItsArchiveIsWritten()
    {
        const Ice::Long id = addTopology("Exported");
        const Vsr::CatalogImporterPrx importer = remote<Vsr::CatalogImporterPrx>(_platform->services().catalogImporter);
        QSignalSpy changed(_topologies.data(), &Vsr::ProxyCatalog::entryChanged);
        settle();
        Vsr::ArchiveDescriptorPtr descriptor = new Vsr::ArchiveDescriptor;
        descriptor->name = "Topology-exported";
        Vsr::ArchiveTopologyRecord record;
        record.uuid = topologyCatalog()->getTopologyEntry(id)->uuid;
        descriptor->topologies.append(record);
        // The archive takes its file name from the descriptor's name with .vsa added.
        const QString archive = _platform->dataDirectory("archives") + "/Topology-exported.vsa";

        QVERIFY(importer->exportData(descriptor, false));
        QCOMPARE(topologyCatalog()->getTopologyEntry(id)->status, 4);
        // Looked at with no waiting since the export call: the mark must be set while the file
        // does not exist yet.
        QVERIFY(!QFileInfo::exists(archive));
        // Being exported, it cannot be deleted.
        QVERIFY(!topologyCatalog()->deleteEntry(topologyCatalog()->getTopologyEntry(id)));
        // An update meanwhile keeps the busy status.
        Vsr::TopologyEntryPtr renamed = topologyCatalog()->getTopologyEntry(id);
        renamed->name = "Exported and renamed";
        // Sends the status 0 on purpose. The update is accepted for the sake of the new name, but
        // a client cannot end the export mark this way.
        renamed->status = 0;
        QVERIFY(topologyCatalog()->updateEntry(renamed));
        QCOMPARE(topologyCatalog()->getTopologyEntry(id)->status, 4);

        QTRY_COMPARE_WITH_TIMEOUT(topologyCatalog()->getTopologyEntry(id)->status, 0, 5000);
        QVERIFY(QFileInfo(archive).size() > 0);
        // At least three changes are due for this topology: the mark being set, the rename, and
        // the mark being removed. More would be accepted.
        QTRY_VERIFY_WITH_TIMEOUT(ids(changed).count(id) >= 3, 5000);
        // The same call was refused during the export, so the mark was what prevented it.
        QVERIFY(topologyCatalog()->deleteEntry(topologyCatalog()->getTopologyEntry(id)));
    }

    // Each clone runs as a job of its own; the source is marked as being
    // cloned (5) until the last one ends, finished or cancelled.
    void clonesMarkTheSourceUntilTheLastEnds()
    {
        const Ice::Long id = addTopology("Lab");
        QSignalSpy changed(_topologies.data(), &Vsr::ProxyCatalog::entryChanged);
        QSignalSpy added(_topologies.data(), &Vsr::ProxyCatalog::entryAdded);
        settle();
        const Ice::Int first = topologyCatalog()->cloneTopology(id, Vsr::FULL, Vsr::EntityCloneJobFlagsNONE, "A");
        // A topology may be cloned again while a first clone is open, which is refused for an
        // entity entry.
        const Ice::Int second = topologyCatalog()->cloneTopology(id, Vsr::FULL, Vsr::EntityCloneJobFlagsNONE, "B");
        QVERIFY(first != second);
        QCOMPARE(topologyCatalog()->getTopologyEntry(id)->status, 5);
        _jobs.end(first, true);
        QTRY_COMPARE_WITH_TIMEOUT(added.size(), 1, 5000);
        // The second job is still open, so the end of the first must not clear the mark.
        QCOMPARE(topologyCatalog()->getTopologyEntry(id)->status, 5);
        const Vsr::TopologyEntryPtr clone = topologyCatalog()->getTopologyEntry(ids(added).first());
        QCOMPARE(clone->name, QStringLiteral("A"));
        // The clone is made while its source has status 5 and must not inherit that.
        QCOMPARE(clone->status, 0);
        _jobs.end(second, false);
        // end() runs the callback directly, so the status is back at once. Only the signals below
        // are waited for.
        QCOMPARE(topologyCatalog()->getTopologyEntry(id)->status, 0);
        QTRY_VERIFY_WITH_TIMEOUT(ids(changed).count(id) >= 2, 5000);
        QTest::qWait(100);
        // The cancelled job for "B" added nothing, so "A" is the only clone even after the pause.
        QCOMPARE(added.size(), 1);
    }

    // Each name is unusable for a different reason, from leaving the folder to being empty or
    // longer than a file name can be.
    void namesNeverLeaveTheDataFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent") << "../x";
        QTest::newRow("absolute") << "/etc/passwd";
        QTest::newRow("sub-folder") << "a/b";
        QTest::newRow("backslash") << "a\\b";
        QTest::newRow("hidden") << ".x";
        QTest::newRow("empty") << "";
        // One more than the 255 bytes that common file systems allow for a name.
        QTest::newRow("over-long") << QString(256, 'a');
        // Only 128 characters, but each takes two bytes in UTF-8, which makes 256. A limit that
        // counted characters would let this one through.
        QTest::newRow("over-long in UTF-8") << QString(128, QChar(0xe9));
    }

    // Sends the same name by every way a client can make the server build a path from it:
    // resources, imports, an export and a disk. All of them must refuse, and the folders are
    // compared afterwards.
    void namesNeverLeaveTheDataFolder()
    {
        QFETCH(QString, name);
        const Vsr::CustomResourceManagerPrx resources =
            remote<Vsr::CustomResourceManagerPrx>(_platform->services().customResourceManager);
        for (Vsr::ResourceProxyType type : { Vsr::DOWNLOAD, Vsr::UPLOAD, Vsr::REMOVE }) {
            // A refused name gives a null proxy for each of the three uses.
            QVERIFY(!resources->getResourceProxy(name, type));
        }
        const Vsr::CatalogImporterPrx importer = remote<Vsr::CatalogImporterPrx>(_platform->services().catalogImporter);
        Vsr::ImportableArchivePtr archive = new Vsr::ImportableArchive;
        archive->path = name;
        QVERIFY(!importer->importData(archive, "local", "local", {}));
        Vsr::ImportableEntryPtr entry = new Vsr::ImportableOvfEntry;
        entry->path = name;
        QVERIFY(!importer->importData(entry, "local", "", {}));
        Vsr::ArchiveDescriptorPtr descriptor = new Vsr::ArchiveDescriptor;
        descriptor->name = name;
        QVERIFY(!importer->exportData(descriptor, false));
        Vsr::DomainEntryPtr domain = new Vsr::DomainEntry;
        domain->name = "vm";
        Vsr::Disk disk;
        disk.type = "file";
        disk.source = name;
        domain->disks.append(disk);
        // The entry's own name is valid here, so the refusal comes from the name of its disk.
        QCOMPARE(entityCatalog()->addEntry(domain), Ice::Long(0));

        // Next to the data folder nothing may have appeared, which is where "../x" could lead.
        QCOMPARE(QDir(_loop->directory()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{ "data" });
        QCOMPARE(QDir(_platform->dataDirectory("archives")).entryList(QDir::Files), QStringList{ "sample-lab.vsa" });
        QCOMPARE(resources->getResourceKeys(), Korrin::StringList{ "logo.svg" });
    }

    // A request that came through the router without a session holds no
    // right: it sees nothing, changes nothing, and refusals with a declared
    // exception arrive as that exception.
    void aClientWithoutRightsSeesAndChangesNothing()
    {
        Ice::Context client;
        // The calls that should be refused carry this context; the proxies without it keep their
        // full rights.
        client["_con.remoteAddress"] = "127.0.0.1";
        // ice_context() returns a new proxy and leaves the original as it was, so entityCatalog()
        // can still be used below to prepare and compare.
        const Vsr::EntityCatalogPrx catalog = entityCatalog()->ice_context(client);
        const Vsr::TopologyCatalogPrx topologies = topologyCatalog()->ice_context(client);
        // Fetched with full rights, so the restricted client knows valid ids and complete objects.
        // The refusals below are then about rights and not about unknown entries.
        const Vsr::EntityEntryPtr web = entryNamed("debian-web");
        const Ice::Long servers = foldersBelow(0).value("Servers");
        const Ice::Long topology = addTopology("Private");

        QVERIFY(catalog->getEntries().isEmpty());
        QVERIFY(catalog->getEntriesUUIDs().isEmpty());
        QVERIFY(catalog->getFolders(0).isEmpty());
        QVERIFY(!catalog->getFolder(servers));
        QVERIFY(!catalog->getEntry(web->id));
        QVERIFY(!catalog->getEntityEntry(web->id));
        // Even the size of an entry is withheld, and 0 is given instead.
        QCOMPARE(catalog->getEntrySize(web->id), Ice::Long(0));
        QVERIFY(topologies->getEntries().isEmpty());
        QVERIFY(!topologies->getTopologyEntry(topology));
        QVERIFY(topologies->getScreenshot(topology).isEmpty());

        web->name = "taken";
        // Calls with a result for failure answer false or 0; those that declare an exception,
        // tested further down, throw it.
        QVERIFY(!catalog->updateEntry(web));
        QVERIFY(!catalog->deleteEntry(web));
        QVERIFY(!catalog->deleteFolder(servers));
        QVERIFY(!catalog->updateFolder(entityCatalog()->getFolder(servers)));
        Vsr::FolderPtr folder = new Vsr::Folder;
        folder->name = "mine";
        QCOMPARE(catalog->addFolder(folder), Ice::Long(0));
        QCOMPARE(catalog->addEntry(web), Ice::Long(0));
        // The picture is read through the proxy with full rights, so it is a valid one and only
        // the right to set it is missing.
        QVERIFY(!topologies->setScreenshot(topology, topologyCatalog()->getScreenshot(topology)));
        QVERIFY_EXCEPTION_THROWN(catalog->setACLsForCatalogItem(web->id, Korrin::ACLList()), Vsr::RightError);
        QVERIFY_EXCEPTION_THROWN(catalog->cloneEntityEntry(web->id, Vsr::FULL, Vsr::EntityCloneJobFlagsNONE, web),
                                 Vsr::RightError);
        QVERIFY_EXCEPTION_THROWN(catalog->moveEntityEntry(web->id, "shared"), Vsr::RightError);
        QVERIFY_EXCEPTION_THROWN(catalog->downloadDisk(web->id, Vsr::DomainEntryPtr::dynamicCast(web)->disks.first()),
                                 Vsr::RightError);
        QVERIFY_EXCEPTION_THROWN(topologies->cloneTopology(topology, Vsr::FULL, Vsr::EntityCloneJobFlagsNONE, "x"),
                                 Vsr::RightError);
        // The entry maker reports a missing right with its own exception type and not with
        // RightError.
        QVERIFY_EXCEPTION_THROWN(
            remote<Vsr::EntryMakerPrx>(_platform->services().entryMaker)->ice_context(client)->createEntry(web),
            Vsr::EntryCreationException);

        const Vsr::CustomResourceManagerPrx resources =
            remote<Vsr::CustomResourceManagerPrx>(_platform->services().customResourceManager)->ice_context(client);
        // Resources are the exception to seeing nothing: this client may download one, but neither
        // remove nor upload.
        QVERIFY(resources->getResourceProxy("logo.svg", Vsr::DOWNLOAD));
        QVERIFY(!resources->getResourceProxy("logo.svg", Vsr::REMOVE));
        QVERIFY(!resources->getResourceProxy("other.png", Vsr::UPLOAD));

        const Vsr::CatalogImporterPrx importer =
            remote<Vsr::CatalogImporterPrx>(_platform->services().catalogImporter)->ice_context(client);
        // The list of archives is readable too, as the item comes from the restricted proxy
        // itself; only the import is refused.
        QVERIFY(!importer->importData(importer->getArchiveList().first(), "local", "local", {}));
        Vsr::EntityEntryDescriptorPtr exported = new Vsr::EntityEntryDescriptor;
        exported->entry.uuid = DebianWeb;
        QVERIFY(!importer->exportData(exported, false));
        // A refused export of a topology leaves it as it was, unannounced.
        QSignalSpy changed(_topologies.data(), &Vsr::ProxyCatalog::entryChanged);
        settle();
        Vsr::ArchiveDescriptorPtr archive = new Vsr::ArchiveDescriptor;
        archive->name = "Topology-private";
        Vsr::ArchiveTopologyRecord record;
        record.uuid = topologyCatalog()->getTopologyEntry(topology)->uuid;
        archive->topologies.append(record);
        QVERIFY(!importer->exportData(archive, false));
        QTest::qWait(100);
        QVERIFY(changed.isEmpty());
        // A refused export must not leave the topology marked as 4, where it could no longer be
        // deleted.
        QCOMPARE(topologyCatalog()->getTopologyEntry(topology)->status, 0);

        QCOMPARE(entityCatalog()->getEntries().size(), 9);
        // The local copy was renamed to "taken", so the old name here proves that none of the
        // attempts got through.
        QCOMPARE(entityCatalog()->getEntry(web->id)->name, QStringLiteral("debian-web"));
        // The refused clones must be turned away before a job is started for them.
        QVERIFY(_jobs.running.isEmpty());
    }

    void resourcesUploadDownloadAndRemove()
    {
        QSharedPointer<Vsr::ProxyCustomResourceManager> qtResources =
            qtProxy<Vsr::ProxyCustomResourceManager, Vsr::CustomResourceManagerPrx>(
                _platform->services().customResourceManager);
        QSignalSpy added(qtResources.data(), &Vsr::ProxyCustomResourceManager::resourceAdded);
        QSignalSpy deleted(qtResources.data(), &Vsr::ProxyCustomResourceManager::resourceDeleted);
        settle();
        const Vsr::CustomResourceManagerPrx resources =
            remote<Vsr::CustomResourceManagerPrx>(_platform->services().customResourceManager);
        // Passes a null proxy on as null, so the tests can still check for a refusal. Any other
        // proxy is rebuilt from its text for the client's communicator.
        auto transfer = [this](const Korrin::FileTransferPrx& served) {
            return served
                       ? Korrin::FileTransferPrx::uncheckedCast(_loop->client()->stringToProxy(served->ice_toString()))
                       : Korrin::FileTransferPrx();
        };

        const Korrin::FileTransferPrx logo = transfer(resources->getResourceProxy("logo.svg", Vsr::DOWNLOAD));
        QVERIFY(logo->readFile(0, logo->getSize()).startsWith("<svg"));
        // An upload cannot replace a resource that already exists.
        QVERIFY(!resources->getResourceProxy("logo.svg", Vsr::UPLOAD));
        QVERIFY(!resources->getResourceProxy("none.png", Vsr::DOWNLOAD));

        const Korrin::FileTransferPrx upload = transfer(resources->getResourceProxy("new.png", Vsr::UPLOAD));
        QVERIFY(upload);
        // Listed once complete, not while it is written.
        QVERIFY(!resources->getResourceProxy("new.png", Vsr::UPLOAD));
        // Removing the file on an upload does not end the transfer: the write that follows is
        // still accepted.
        upload->removeFile();
        // The answer is the number of bytes written: one for \x89, three for PNG, one blank and
        // four for data make 9.
        QCOMPARE(upload->writeFile(QByteArray("\x89PNG data")), Ice::Long(9));
        // The bytes are on the server by now, but the resource stays unlisted until
        // finishTransfer(true).
        QCOMPARE(resources->getResourceKeys(), Korrin::StringList{ "logo.svg" });
        QCOMPARE(upload->getFileName(), QStringLiteral("new.png"));
        upload->finishTransfer(true);
        QTRY_COMPARE_WITH_TIMEOUT(added.size(), 1, 5000);
        QCOMPARE(added.first().first().toString(), QStringLiteral("new.png"));
        QCOMPARE(resources->getResourceKeys(), (Korrin::StringList{ "logo.svg", "new.png" }));

        const Korrin::FileTransferPrx removal = transfer(resources->getResourceProxy("new.png", Vsr::REMOVE));
        // Asking for the proxy deletes nothing yet; the resource goes with this call.
        QVERIFY(removal->removeFile());
        QTRY_COMPARE_WITH_TIMEOUT(deleted.size(), 1, 5000);
        QCOMPARE(deleted.first().first().toString(), QStringLiteral("new.png"));
        QCOMPARE(resources->getResourceKeys(), Korrin::StringList{ "logo.svg" });

        // An abandoned upload leaves nothing behind.
        const Korrin::FileTransferPrx abandoned = transfer(resources->getResourceProxy("half.png", Vsr::UPLOAD));
        abandoned->writeFile(QByteArray("half"));
        // With false the upload is given up, so the bytes already written must go as well.
        abandoned->finishTransfer(false);
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(_platform->dataDirectory("resources") + "/half.png"), 5000);
        // Still the one signal for new.png; half.png was never announced.
        QCOMPARE(added.size(), 1);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed; drawing into a QImage works
// without one. The moc file is included after the class because the class with Q_OBJECT is defined
// in this source file.
QTEST_GUILESS_MAIN(tst_LmCatalog)
#include "tst_lmcatalog.moc"
