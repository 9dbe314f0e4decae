// The topology manager and its topologies over loopback, with small
// in-memory stand-ins for the catalog's entries and the live entities: the
// seeded topologies load with their entities, wires, links and layouts;
// changes are visible to later reads and pushed to subscribers; saves reach
// the catalog (or fail with their reason); unloads destroy the entities.
#include "LoopbackPlatform.h"

#include <localmaster/core/Platform.h>
#include <localmaster/topology/TopologyComponent.h>

#include <common/proxies_topology.h>
#include <common/proxies_topologymanager.h>

#include <QtIce/QIceObject.h>
#include <QtIce/QIceObjectProxy.h>

#include <Ice/Ice.h>

#include <QSignalSpy>
#include <QUuid>
#include <QTemporaryDir>
#include <QtTest>

using namespace LocalMaster;

namespace
{

// The tests find the two seeded topologies by these UUIDs and turn them into entry ids through
// idOf, because the store hands out ids as entries are added.
const QString WebLab = QStringLiteral("7a2b3c40-0000-4000-8000-000000000001");
const QString OfficeWifi = QStringLiteral("7a2b3c40-0000-4000-8000-000000000002");

// Builds the UUID of the n-th entity entry, counted from 1: catalogUuid(2) ends in 000000000002.
// One digit is filled in, so n has to stay between 0 and 9 for the last group to keep its twelve
// digits.
QString catalogUuid(int n)
{
    return QStringLiteral("6f1c2a10-0000-4000-8000-00000000000%1").arg(n);
}

// The catalog's entries: the entity entries the seed refers to, and what
// the topology component adds and stores.
class StandInStore : public EntryStore
{
public:
    // Keyed by entry id. The member functions put clones in and hand clones out, so a caller that
    // edits what it got changes nothing here until storeEntry. ice_clone is shallow: class
    // instances held inside an entry are shared by its copies.
    QMap<Ice::Long, Vsr::EntryPtr> entries;
    // The topologies that storeEntry accepted, in order of saving. Tests count the saves here and
    // look into what was written.
    QList<Vsr::TopologyEntryPtr> stored;
    // While true, storeEntry answers false for whatever it is given. Reading and adding entries go
    // on working, so a topology can still be loaded and then fail to save.
    bool refuseStore = false;
    // Starts at 1, which leaves 0 free as the answer for "no such entry" in idOf.
    Ice::Long next = 1;

    // Fills the catalog before the topology component is installed on it, so that the seeded
    // topologies find the entity entries they refer to.
    StandInStore()
    {
        // Makes a machine entry with network cards 0 to netcards - 1. The number of cards becomes
        // the number of plugs in StandInHost::createEntity, so domain(2) gives an entity with
        // plugs 0 and 1.
        auto domain = [](int netcards) {
            Vsr::DomainEntryPtr entry = new Vsr::DomainEntry;
            for (int i = 0; i < netcards; ++i) {
                entry->netcards[i].index = i;
            }
            return Vsr::EntityEntryPtr(entry);
        };
        Vsr::SwitchEntryPtr switchEntry = new Vsr::SwitchEntry;
        // Eight ports become plugs 0 to 7 of the live switch. The Web lab's wires take 0 and 1,
        // and the tests use 2 as the first free one.
        switchEntry->portCount = 8;
        // The order matters: the position plus one is the number given to catalogUuid. The tests
        // rely on alpine-client being 2, cat6-wire 4 and office-ap 6, so a new kind belongs at the
        // end.
        const QList<QPair<QString, Vsr::EntityEntryPtr>> kinds = {
            { QStringLiteral("debian-web"), domain(2) },
            { QStringLiteral("alpine-client"), domain(1) },
            { QStringLiteral("core-switch"), switchEntry },
            { QStringLiteral("cat6-wire"), new Vsr::WireEntry },
            { QStringLiteral("uplink-bridge"), new Vsr::HybridNetcardEntry },
            { QStringLiteral("office-ap"), new Vsr::WifiAPEntry },
            { QStringLiteral("one-way-diode"), new Vsr::DiodeEntry },
            { QStringLiteral("lab-gate"), new Vsr::TopologyGateEntry },
        };
        for (int i = 0; i < kinds.size(); ++i) {
            Vsr::EntityEntryPtr entry = kinds.at(i).second;
            entry->name = kinds.at(i).first;
            entry->uuid = catalogUuid(i + 1);
            // The id is set on the store's clone, not on this entry. The null user handle stands
            // for no user at all; addEntry ignores it.
            addEntry(entry, Korrin::UserPtr());
        }
    }

    // An unknown id gives a null handle. The lookup uses value(), which does not insert an empty
    // entry under the missing id.
    Vsr::EntryPtr entry(Ice::Long entryId) override
    {
        const Vsr::EntryPtr found = entries.value(entryId);
        return found ? Vsr::EntryPtr::dynamicCast(found->ice_clone()) : found;
    }
    // A linear search in order of id, so if two entries shared a UUID the one added first would be
    // found. The match goes through entry() and is therefore a clone too.
    Vsr::EntryPtr entryByUuid(const QString& uuid) override
    {
        for (const Vsr::EntryPtr& e : qAsConst(entries)) {
            if (e->uuid == uuid) {
                return entry(e->id);
            }
        }
        return Vsr::EntryPtr();
    }
    // An entry of another kind, such as a topology, gives null just as an unknown id does.
    Vsr::EntityEntryPtr entityEntry(Ice::Long entryId) override { return Vsr::EntityEntryPtr::dynamicCast(entry(entryId)); }
    Vsr::TopologyEntryPtr topologyEntry(Ice::Long entryId) override
    {
        return Vsr::TopologyEntryPtr::dynamicCast(entry(entryId));
    }
    Vsr::TopologyEntryPtr topologyEntryByUuid(const QString& uuid) override
    {
        return Vsr::TopologyEntryPtr::dynamicCast(entryByUuid(uuid));
    }
    // Replaces an existing entry and does not add one: an id that is not in the catalog is
    // refused, as is everything while refuseStore is set. A refused entry leaves both entries and
    // stored untouched.
    bool storeEntry(const Vsr::EntryPtr& entry) override
    {
        if (refuseStore || !entries.contains(entry->id)) {
            return false;
        }
        entries[entry->id] = Vsr::EntryPtr::dynamicCast(entry->ice_clone());
        if (Vsr::TopologyEntryPtr topology = Vsr::TopologyEntryPtr::dynamicCast(entry)) {
            stored.append(topology);
        }
        return true;
    }
    // The caller's entry is left without the new id; the id is only on the clone and in the return
    // value. UUIDs are not compared with those already present, so giving a new entry a fresh one
    // is up to the component under test.
    Ice::Long addEntry(const Vsr::EntryPtr& entry, const Korrin::UserPtr&) override
    {
        const Vsr::EntryPtr copy = Vsr::EntryPtr::dynamicCast(entry->ice_clone());
        copy->id = next++;
        entries.insert(copy->id, copy);
        return copy->id;
    }
    bool removeEntry(Ice::Long entryId) override { return entries.remove(entryId) > 0; }
    // An entry that is missing here counts as unlocked. Locks are not counted: locking twice keeps
    // one lock, and a single unlockEntry drops it. With two entities of one entry, the unlock must
    // therefore wait for the second to go.
    QMap<Ice::Long, Vsr::LockType> locks;
    void lockEntry(Ice::Long entryId, Vsr::LockType lock) override { locks[entryId] = lock; }
    void unlockEntry(Ice::Long entryId) override { locks.remove(entryId); }
    Vsr::LockType lockOf(Ice::Long entryId) override { return locks.value(entryId, Vsr::NOLOCK); }
    QString diskFile(Ice::Long, const QString&) override { return QString(); }
    static constexpr Ice::Long LabsFolder = 77;
    // Knows the folder "Labs" alone and answers 0 for other paths, so a seeded topology with
    // LabsFolder as its parent shows that the path was resolved.
    Ice::Long topologyFolder(const QString& path) override { return path == QLatin1String("Labs") ? LabsFolder : 0; }

    // Returns 0 when no entry has the UUID. The id is looked up anew on each call, so it also
    // shows whether an entry was added or removed meanwhile.
    Ice::Long idOf(const QString& uuid) { return entryByUuid(uuid) ? entryByUuid(uuid)->id : 0; }
};

// The live entities: each answers its clients' getId through one Blobject
// under the category "standin"; plugs follow the kinds' usual numbering.
class StandInHost : public EntityHost, public Ice::Blobject
{
public:
    // Set by startPlatform before the host is handed to the platform. The host needs it for ids,
    // for its adapter and for the mutex that guards the maps below.
    Platform* platform = nullptr;
    // Live entity id to a copy of the entry it was made from. The copy keeps its catalog id, which
    // is how an entity is traced to its entry and back; the key is a separate number from
    // Platform::nextId.
    QMap<Ice::Long, Vsr::EntityEntryPtr> live;
    // The plugs of the entities by entity id, with the flag that tells whether a wire holds them.
    // destroyEntity leaves the map alone, so presence in live decides whether an entity exists.
    QMap<Ice::Long, Vsr::PlugMap> plugMaps;
    // Ids in the order destroyEntity was called, one for each call, so an entity destroyed twice
    // would show up twice.
    QList<Ice::Long> destroyed;
    // Entities whose entry has this name cannot be created. Empty, the default, refuses none.
    QString refuseName;

    // Answers a null proxy for a null entry or the refused name. Otherwise the kind decides the
    // number of plugs: network cards for a machine, ports for a switch, two for a wire or a diode,
    // one for the rest. So core-switch gets plugs 0 to 7 and office-ap just plug 0.
    Vsr::EntityPrx createEntity(Ice::Long, const Vsr::EntityEntryPtr& entry) override
    {
        if (!entry || (!refuseName.isEmpty() && entry->name == refuseName)) {
            return Vsr::EntityPrx();
        }
        const Ice::Long id = platform->nextId();
        Vsr::PlugMap plugs;
        int count = 1;
        if (Vsr::MachineEntryPtr machine = Vsr::MachineEntryPtr::dynamicCast(entry)) {
            count = machine->netcards.size();
        } else if (Vsr::SwitchEntryPtr switchEntry = Vsr::SwitchEntryPtr::dynamicCast(entry)) {
            count = switchEntry->portCount;
        } else if (Vsr::WireEntryPtr::dynamicCast(entry) || Vsr::DiodeEntryPtr::dynamicCast(entry)) {
            count = 2;
        }
        for (int i = 0; i < count; ++i) {
            plugs[i].number = i;
        }
        // From here on the maps are shared with the dispatch threads. entityProxy takes no lock of
        // its own, so it can be called while this one is held.
        QMutexLocker locker(&platform->mutex());
        live.insert(id, Vsr::EntityEntryPtr::dynamicCast(entry->ice_clone()));
        plugMaps.insert(id, plugs);
        return entityProxy(id);
    }
    // The call is recorded even if the entity was not live, which lets a test notice a needless
    // second destroy.
    void destroyEntity(Ice::Long entityId) override
    {
        QMutexLocker locker(&platform->mutex());
        live.remove(entityId);
        destroyed.append(entityId);
    }
    // The entity id is the identity's name in decimal, so entity 42 is "42" in the category
    // "standin". The proxy is built without asking whether the entity is live.
    Vsr::EntityPrx entityProxy(Ice::Long entityId) override
    {
        Ice::Identity identity;
        identity.category = "standin";
        identity.name = std::to_string(entityId);
        return Vsr::EntityPrx::uncheckedCast(platform->adapter()->createProxy(identity));
    }
    // The reverse of entityProxy. A null proxy, one of another category and one whose entity is
    // gone all give 0. The category is checked first because a foreign identity need not have a
    // number as its name, and std::stoll would throw on it.
    Ice::Long entityIdOf(const Vsr::EntityPrx& proxy) override
    {
        QMutexLocker locker(&platform->mutex());
        if (!proxy || proxy->ice_getIdentity().category != "standin") {
            return 0;
        }
        const Ice::Long id = std::stoll(proxy->ice_getIdentity().name);
        return live.contains(id) ? id : 0;
    }
    // A clone, so the caller can store or edit it while the entity goes on changing; null once the
    // entity is gone.
    Vsr::EntityEntryPtr currentEntry(Ice::Long entityId) override
    {
        QMutexLocker locker(&platform->mutex());
        const Vsr::EntityEntryPtr entry = live.value(entityId);
        return entry ? Vsr::EntityEntryPtr::dynamicCast(entry->ice_clone()) : entry;
    }
    // Several entities can come from one entry, as when a second alpine-client is dropped into the
    // Web lab. The one with the lowest entity id is returned, and 0 if none is left.
    Ice::Long entityOfEntry(Ice::Long entryId) override
    {
        QMutexLocker locker(&platform->mutex());
        for (auto it = live.constBegin(); it != live.constEnd(); ++it) {
            if (it.value()->id == entryId) {
                return it.key();
            }
        }
        return 0;
    }
    Ice::Long entryOfEntity(Ice::Long entityId) override
    {
        QMutexLocker locker(&platform->mutex());
        return live.contains(entityId) ? live.value(entityId)->id : 0;
    }
    Ice::Long topologyOf(Ice::Long) override { return 0; }
    // A category apart from the entities' own; startPlatform registers the host as servant for
    // "standin" alone.
    Vsr::EntityInfoPrx entityInfo(Ice::Long entityId) override
    {
        Ice::Identity identity;
        identity.category = "standininfo";
        identity.name = std::to_string(entityId);
        return Vsr::EntityInfoPrx::uncheckedCast(platform->adapter()->createProxy(identity));
    }
    Vsr::Status status(Ice::Long) override { return Vsr::STOPPED; }
    // Returns a copy taken under the lock. An unknown entity gives an empty map, and looking up a
    // plug in that gives a default one.
    Vsr::PlugMap plugs(Ice::Long entityId) override
    {
        QMutexLocker locker(&platform->mutex());
        return plugMaps.value(entityId);
    }
    bool usePlug(Ice::Long entityId, Ice::Long plugId) override { return setUsed(entityId, plugId, true); }
    bool releasePlug(Ice::Long entityId, Ice::Long plugId) override { return setUsed(entityId, plugId, false); }

    // Taking a plug that is taken and releasing one that is free both fail, as do unknown entities
    // and plugs. The test and the change happen under one lock, so of two callers after the same
    // plug one gets it. The order of the checks also keeps operator[] from inserting a map for an
    // entity that does not exist.
    bool setUsed(Ice::Long entityId, Ice::Long plugId, bool used)
    {
        QMutexLocker locker(&platform->mutex());
        if (!live.contains(entityId) || !plugMaps[entityId].contains(plugId) || plugMaps[entityId][plugId].used == used) {
            return false;
        }
        plugMaps[entityId][plugId].used = used;
        return true;
    }

    QString nameOf(Ice::Long entityId)
    {
        QMutexLocker locker(&platform->mutex());
        return live.contains(entityId) ? live.value(entityId)->name : QString();
    }

    // One servant stands for all entities: the identity of the request tells which one is meant.
    // The reply is marshalled by hand, as Blobject requires, with the result inside an
    // encapsulation in the request's encoding. Returning true marks it as a normal result and not
    // a user exception. The id is answered whether or not the entity is still live.
    bool ice_invoke(const std::vector<Ice::Byte>&, std::vector<Ice::Byte>& out, const Ice::Current& current) override
    {
        const Ice::Long id = std::stoll(current.id.name);
        Ice::OutputStream stream(current.adapter->getCommunicator(), current.encoding);
        stream.startEncapsulation(current.encoding, Ice::DefaultFormat);
        if (current.operation == "getId") {
            stream.write(id);
        } else {
            // This covers ice_isA too, so a checkedCast on an entity's proxy would fail; the
            // proxies are made with uncheckedCast.
            throw Ice::OperationNotExistException(__FILE__, __LINE__, current.id, current.facet, current.operation);
        }
        stream.endEncapsulation();
        stream.finished(out);
        return true;
    }
};
// The host is a reference-counted Ice object, held by the test and by the adapter it serves on. It
// is let go by clearing the handle, not by delete.
typedef IceUtil::Handle<StandInHost> StandInHostPtr;

// Jobs that finish at once, on the caller's thread.
class StandInJobs : public JobRunner
{
public:
    // One title for each job started, so the size tells how many there were.
    QStringList titles;
    // done runs before startJob returns, so the job's outcome is already in place when the call
    // that started it comes back. The job id is the number of titles so far: 1 for the first job,
    // and thus not 0, which stands for "no job".
    Ice::Int startJob(const QString& title, int, std::function<void(bool)> done) override
    {
        titles.append(title);
        done(true);
        return titles.size();
    }
    Vsr::JobPrx jobProxy(Ice::Int) override { return Vsr::JobPrx(); }
    bool isRunning(Ice::Int) override { return false; }
};

// Two nodes: "big" hosts every entity, "small" only the switches.
class StandInNodes : public NodeDirectory
{
public:
    QStringList nodeNames() override { return { QStringLiteral("big"), QStringLiteral("small") }; }
    // A switch is the one kind that both nodes accept, so asking for it yields the complete list.
    Vsr::NodeInfoMap nodeInfoMap() override { return nodesFor(Vsr::SwitchEntryPtr(new Vsr::SwitchEntry)); }
    // The keys carry the answer; the proxies are null. An entity that is no switch, and a null
    // entry as well, gets "big" alone.
    Vsr::NodeInfoMap nodesFor(const Vsr::EntityEntryPtr& entry) override
    {
        Vsr::NodeInfoMap map;
        map.insert(QStringLiteral("big"), Vsr::NodeInfoPrx());
        if (Vsr::SwitchEntryPtr::dynamicCast(entry)) {
            map.insert(QStringLiteral("small"), Vsr::NodeInfoPrx());
        }
        return map;
    }
    bool hasNode(const QString& nodeName) override { return nodeNames().contains(nodeName); }
    void entityDefined(const QString&, Ice::Long) override {}
    void entityUndefined(const QString&, Ice::Long) override {}
};

// "owner:port" of a plug text.
QPair<Ice::Long, Ice::Long> plug(const QString& text)
{
    // "12:0" gives entity 12 and port 0. Text without exactly one colon, such as the empty plug of
    // a loose wire end, gives 0 and -1, which match no entity and no port.
    const QStringList parts = text.split(QLatin1Char(':'));
    return parts.size() == 2 ? qMakePair(parts.at(0).toLongLong(), parts.at(1).toLongLong()) : qMakePair(0LL, -1LL);
}

} // namespace

// Each test function, and each data row of one, gets a platform, store and host of its own from
// init and loses them in cleanup. The tests act through client proxies as a real client would, and
// look behind the scenes through _store and _host, which live in the same process.
class tst_LmTopology : public QObject
{
    Q_OBJECT

    QScopedPointer<LoopbackPlatform> _loop;
    // Taken from _loop and cleared together with it.
    Platform* _platform = nullptr;
    // Owned by the fixture: startPlatform creates it and cleanup deletes it, after the platform
    // that points to it is gone.
    StandInStore* _store = nullptr;
    StandInHostPtr _host;
    Vsr::TopologyManagerPrx _manager;

    template<class P>
    P remote(const Ice::ObjectPrx& proxy)
    {
        return _loop->remote<P>(proxy);
    }

    Vsr::TopologyPrx load(const QString& uuid)
    {
        // An unknown UUID becomes entry id 0 here.
        return remote<Vsr::TopologyPrx>(_manager->loadTopology(_store->idOf(uuid)));
    }

    template<class Q, class P>
    QSharedPointer<Q> qtProxy(const P& proxy)
    {
        // Q is named by the caller and P is deduced. The shared pointer carries
        // deleteQIceObjectProxy as its deleter, so the object is given up that way and not by a
        // plain delete when the test function ends.
        return QSharedPointer<Q>(new Q(proxy, _loop->callbacks()), deleteQIceObjectProxy);
    }

    // The subscriptions are oneway requests: a two-way call behind them
    // on the same connection, then a short turn of the event loop, lets
    // them reach the server before the test acts.
    void settle(const Vsr::TopologyPrx& topology)
    {
        // Both objects are asked, since a test may have subscribed to either the topology or the
        // manager.
        topology->getId();
        _manager->getTopologies();
        QTest::qWait(100);
    }

    // The entity of the topology made from the catalog entry named name.
    Ice::Long entityNamed(const Vsr::TopologyPrx& topology, const QString& name)
    {
        // The name comes from the host's live entry, not from the topology. Wires are not among
        // getEntities, so they are not found by name, and of two entities with the same name the
        // one with the lower id is returned. 0 means no match.
        const Vsr::LongEntityMap entities = topology->getEntities();
        for (auto it = entities.constBegin(); it != entities.constEnd(); ++it) {
            if (_host->nameOf(it.key()) == name) {
                return it.key();
            }
        }
        return 0;
    }

    // The platform on a server whose dispatch pool grows up to
    // serverThreads threads, and a client of it.
    void startPlatform(int serverThreads)
    {
        // The store and the host must be in place before install, which needs the catalog and the
        // entities, and the manager's proxy can be read from the services only after it. The
        // platform gets plain pointers to both, so they have to outlive it.
        _loop.reset(new LoopbackPlatform(QStringLiteral(LOCALMASTER_SEED_DIR), serverThreads));
        _platform = _loop->platform();
        _store = new StandInStore;
        _host = new StandInHost;
        _host->platform = _platform;
        // A default servant answers for every identity in its category, so entities need no
        // registration of their own when they are created.
        _loop->adapter()->addDefaultServant(_host, "standin");
        _platform->setEntries(_store);
        _platform->setEntities(_host.get());
        QVERIFY(TopologyComponent::install(*_platform));
        _manager = remote<Vsr::TopologyManagerPrx>(_platform->services().topologyManager);
        QVERIFY(_manager);
    }

private slots:
    void initTestCase()
    {
        // Needs a rule for "qtice" itself as well, because "qtice.*" matches just the categories
        // below it.
        QLoggingCategory::setFilterRules(QStringLiteral("localmaster.*=false\nqtice=false\nqtice.*=false"));
    }

    void init()
    {
        startPlatform(8);
    }

    void cleanup()
    {
        // The platform goes first, since it still points to the store and the host. _store keeps
        // its old value after the delete, so startPlatform has to run before the next cleanup, as
        // it does in init and in oneDispatchThreadLoadsAndSaves.
        _loop.reset();
        _platform = nullptr;
        delete _store;
        _host = nullptr;
    }

    // The seed adds both topologies to the catalog with the catalog's
    // entity entries; loading one gives its entities, wires, links and the
    // stored layouts under the live ids.
    void seededTopologiesLoad_data()
    {
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("entities");
        // Each wire as "entity name:port - entity name:port".
        QTest::addColumn<QStringList>("wires");
        QTest::addColumn<int>("height");
        // The expected lists are written in sorted order, because the test sorts what it reads:
        // first the two ends within a wire, then the wires. "alpine-client:0 - core-switch:1"
        // therefore does not say which end of the wire is in the client.
        QTest::newRow("Web lab") << WebLab << "Web lab"
                                 << QStringList{ "alpine-client", "core-switch", "debian-web" }
                                 << QStringList{ "alpine-client:0 - core-switch:1", "core-switch:0 - debian-web:0" }
                                 << 700;
        QTest::newRow("Office Wi-Fi") << OfficeWifi << "Office Wi-Fi"
                                      << QStringList{ "lab-gate", "office-ap", "one-way-diode", "uplink-bridge" }
                                      << QStringList{ "office-ap:0 - one-way-diode:0" } << 1000;
    }

    void seededTopologiesLoad()
    {
        QFETCH(QString, uuid);
        QFETCH(QString, name);
        QFETCH(QStringList, entities);
        QFETCH(QStringList, wires);
        QFETCH(int, height);

        const Vsr::TopologyEntryPtr entry = _store->topologyEntryByUuid(uuid);
        QVERIFY(entry);
        QCOMPARE(entry->name, name);
        QCOMPARE(entry->parentId, StandInStore::LabsFolder);

        const Vsr::TopologyPrx topology = load(uuid);
        QVERIFY(topology);
        const Ice::Long topologyId = topology->getId();
        QVERIFY(_manager->getTopologies().contains(topologyId));
        QCOMPARE(topology->getEntry()->uuid, uuid);
        QCOMPARE(topology->getEntry()->id, entry->id);
        // Making the entities and plugging the wires during a load must not count as a change by
        // the user.
        QVERIFY(!topology->isModified());

        QStringList names;
        const Vsr::LongEntityMap live = topology->getEntities();
        for (auto it = live.constBegin(); it != live.constEnd(); ++it) {
            QVERIFY(it.value());
            names << _host->nameOf(it.key());
        }
        names.sort();
        QCOMPARE(names, entities);

        QStringList joined;
        const Vsr::LongLinkListMap links = topology->getTopologyLinks();
        for (auto it = links.constBegin(); it != links.constEnd(); ++it) {
            // A wire has two list elements whatever is plugged, and the index is the number of the
            // wire's end.
            QCOMPARE(it.value().size(), 2);
            QStringList ends;
            for (int end = 0; end < 2; ++end) {
                const Vsr::TopologyLink& link = it.value().at(end);
                QVERIFY(link.wire);
                // Plugs are written as "owner:port" with live ids: wire 15 has the ends "15:0" and
                // "15:1".
                QCOMPARE(link.wirePlug, QStringLiteral("%1:%2").arg(it.key()).arg(end));
                const auto entityPlug = plug(link.entityPlug);
                // The load must also have claimed the plug at the host; otherwise a second wire
                // could be put into the same port.
                QVERIFY(_host->plugs(entityPlug.first).value(entityPlug.second).used);
                ends << QStringLiteral("%1:%2").arg(_host->nameOf(entityPlug.first)).arg(entityPlug.second);
            }
            ends.sort();
            joined << ends.join(QStringLiteral(" - "));
        }
        joined.sort();
        QCOMPARE(joined, wires);

        const Vsr::TopologyLayout layout = topology->getLayout();
        QCOMPARE(layout.height, height);
        // The keys of a QMap come out in ascending order, so the two lists compare without
        // sorting. Equal lists mean that no entity lacks a layout and no layout is left over.
        QCOMPARE(layout.entityLayouts.keys(), live.keys());
        QCOMPARE(layout.wireLayouts.keys(), links.keys());
        for (auto it = layout.entityLayouts.constBegin(); it != layout.entityLayouts.constEnd(); ++it) {
            // The layout's own id must be the live one as well, not the id under which it was
            // stored. It is a narrower integer than the map's key, hence the cast.
            QCOMPARE(Ice::Long(it.value()->id), it.key());
        }
        if (uuid == WebLab) {
            const Vsr::EntityLayoutPtr switchLayout = topology->getEntityLayout(entityNamed(topology, "core-switch"));
            QCOMPARE(switchLayout->x, 600);
            QCOMPARE(switchLayout->y, 300);
            QCOMPARE(switchLayout->labelMode, Vsr::LABELSHOW);
            QVERIFY(switchLayout->customColor);
        }

        // A second load hands out the same topology.
        QCOMPARE(load(uuid)->getId(), topologyId);
        QCOMPARE(_manager->getTopologyById(topologyId)->ice_getIdentity(), topology->ice_getIdentity());
    }

    void loadFailures_data()
    {
        QTest::addColumn<bool>("unknownEntry");
        QTest::addColumn<QString>("refusedEntity");
        QTest::newRow("unknown entry id") << true << QString();
        QTest::newRow("an entity cannot be made") << false << "core-switch";
    }

    // A failed load raises the declared error with a message and leaves
    // no topology and no entity behind.
    void loadFailures()
    {
        QFETCH(bool, unknownEntry);
        QFETCH(QString, refusedEntity);
        // An empty name in the first row refuses nothing, so there the unknown id alone makes the
        // load fail.
        _host->refuseName = refusedEntity;
        try {
            _manager->loadTopology(unknownEntry ? 999999 : _store->idOf(WebLab));
            QFAIL("the load succeeded");
        } catch (const Vsr::VsrError& e) {
            QVERIFY(!e.message.isEmpty());
        }
        QVERIFY(_manager->getTopologies().isEmpty());
        // The load may have made some entities before it came to the refused one; those must have
        // been destroyed again.
        QVERIFY(_host->live.isEmpty());
    }

    // Entities and wires added or removed are announced and seen by the
    // reads that follow; a wire to a plug in use is refused unannounced.
    void addAndRemoveAreAnnounced()
    {
        const Vsr::TopologyPrx topology = load(WebLab);
        const Ice::Long topologyId = topology->getId();
        const QSharedPointer<Vsr::ProxyTopology> events = qtProxy<Vsr::ProxyTopology>(topology);
        QSignalSpy entityAdded(events.data(), &Vsr::ProxyTopology::entityAdded);
        QSignalSpy wireAdded(events.data(), &Vsr::ProxyTopology::wireAdded);
        QSignalSpy entityRemoved(events.data(), &Vsr::ProxyTopology::entityRemoved);
        QSignalSpy unplugged(events.data(), &Vsr::ProxyTopology::entityUnplugged);
        QSignalSpy modified(events.data(), &Vsr::ProxyTopology::modified);
        // Collects the x of each announced layout, so comparing the whole list checks the number
        // of announcements and their content at once.
        QList<int> movedTo;
        QObject::connect(events.data(), &Vsr::ProxyTopology::entityLayoutChanged, this,
                         [&movedTo](Vsr::EntityLayoutPtr layout) { movedTo.append(layout->x); });
        settle(topology);

        Vsr::EntityLayoutPtr dropped = new Vsr::EntityLayout;
        dropped->x = 10;
        dropped->y = 20;
        // Entry 2 is alpine-client, of which the Web lab already runs one. From here on the name
        // is ambiguous, so the test follows the new entity by the id from its proxy.
        const Vsr::EntityTopologyLinkStruct made =
            topology->createEntityFromEntryId(_store->idOf(catalogUuid(2)), dropped, Vsr::TopologyLinkList());
        QVERIFY(made.entity);
        const Ice::Long entityId = made.entity->getId();
        QVERIFY(topology->getEntities().contains(entityId));
        QCOMPARE(topology->getEntityLayout(entityId)->x, 10);
        // The dropped layout was sent without an id; the topology has to fill in that of the
        // entity it made.
        QCOMPARE(topology->getEntityLayout(entityId)->id, Ice::Int(entityId));
        QTRY_COMPARE_WITH_TIMEOUT(entityAdded.size(), 1, 5000);
        QCOMPARE(entityAdded.at(0).at(0).value<Ice::Long>(), topologyId);
        QCOMPARE(entityAdded.at(0).at(1).value<Ice::Long>(), entityId);
        QTRY_COMPARE_WITH_TIMEOUT(modified.size(), 1, 5000);
        QCOMPARE(modified.at(0).at(1).toBool(), true);
        QVERIFY(topology->isModified());

        // A new wire from the new entity to a free switch port.
        const Ice::Long switchId = entityNamed(topology, "core-switch");
        // Builds the two links of a wire that does not exist yet. Its id is unknown, so the wire
        // side is written with -1 as owner, "-1:0" and "-1:1", and the topology puts in the real
        // id: the check below expects wirePlug to be the wire's id followed by ":1".
        auto wireTo = [](const QString& first, const QString& second) {
            Vsr::TopologyLinkList links;
            for (int end = 0; end < 2; ++end) {
                Vsr::TopologyLink link;
                link.entityPlug = end == 0 ? first : second;
                link.wirePlug = QStringLiteral("-1:%1").arg(end);
                links.append(link);
            }
            return links;
        };
        // Ports 0 and 1 of the switch belong to the seeded wires, which makes port 2 the first
        // free one.
        const Vsr::EntityTopologyLinkStruct wire = topology->createEntityFromEntry(
            new Vsr::WireEntry, new Vsr::WireLayout,
            wireTo(QStringLiteral("%1:0").arg(entityId), QStringLiteral("%1:2").arg(switchId)));
        QVERIFY(wire.entity);
        const Ice::Long wireId = wire.entity->getId();
        const Vsr::TopologyLinkList wireLinks = topology->getTopologyLink(wireId);
        QCOMPARE(wireLinks.size(), 2);
        QCOMPARE(wireLinks.at(0).entityPlug, QStringLiteral("%1:0").arg(entityId));
        QCOMPARE(wireLinks.at(1).entityPlug, QStringLiteral("%1:2").arg(switchId));
        QCOMPARE(wireLinks.at(1).wirePlug, QStringLiteral("%1:1").arg(wireId));
        QVERIFY(topology->getTopologyLinks().contains(wireId));
        // Wires are made by the same call as entities but are listed among the links alone.
        QVERIFY(!topology->getEntities().contains(wireId));
        QTRY_COMPARE_WITH_TIMEOUT(wireAdded.size(), 1, 5000);
        QCOMPARE(wireAdded.at(0).at(1).value<Ice::Long>(), wireId);

        // Switch port 2 is in use now.
        const int wiresBefore = topology->getTopologyLinks().size();
        // Port 1 was taken by the seeded client already, so neither end can be plugged. The
        // refusal is a result with a null entity, not an exception, and it must leave no wire
        // behind.
        const Vsr::EntityTopologyLinkStruct refused = topology->createEntityFromEntry(
            new Vsr::WireEntry, new Vsr::WireLayout,
            wireTo(QStringLiteral("%1:1").arg(switchId), QStringLiteral("%1:2").arg(switchId)));
        QVERIFY(!refused.entity);
        QCOMPARE(topology->getTopologyLinks().size(), wiresBefore);

        // A moved entity: stored, then announced with its layout.
        Vsr::EntityLayoutPtr moved = new Vsr::EntityLayout;
        // The id inside the layout is what tells the topology which entity has moved.
        moved->id = Ice::Int(entityId);
        moved->x = 321;
        topology->updateEntityLayout(moved);
        QCOMPARE(topology->getEntityLayout(entityId)->x, 321);
        QTRY_COMPARE_WITH_TIMEOUT(movedTo, QList<int>{ 321 }, 5000);

        // Removing the entity frees the wire end plugged into it.
        QVERIFY(topology->removeEntity(entityId));
        QVERIFY(!topology->getEntities().contains(entityId));
        // The wire outlives the entity. End 0 keeps its place in the list with an empty plug, so
        // the index still equals the end's number.
        QVERIFY(topology->getTopologyLink(wireId).at(0).entityPlug.isEmpty());
        QVERIFY(_host->destroyed.contains(entityId));
        QVERIFY(!topology->removeEntity(entityId));
        // The seeded client of the same entry still runs.
        QCOMPARE(_store->lockOf(_store->idOf(catalogUuid(2))), Vsr::ENTITYLOCK);
        QTRY_COMPARE_WITH_TIMEOUT(entityRemoved.size(), 1, 5000);
        QCOMPARE(entityRemoved.at(0).at(0).value<Ice::Long>(), entityId);
        // Read without waiting, after the removal has arrived: the test counts on the unplugging
        // being announced no later than the removal.
        QCOMPARE(unplugged.size(), 1);
        QCOMPARE(unplugged.at(0).at(0).toString(), QStringLiteral("%1:0").arg(wireId));
        // Still one: neither the new wire nor the refused one may be announced as an entity.
        QCOMPARE(entityAdded.size(), 1);
    }

    // Wire ends move between plugs; a used or missing plug, a taken or
    // missing wire end, or something that is no wire is refused.
    void plugAndUnplug()
    {
        const Vsr::TopologyPrx topology = load(WebLab);
        const Ice::Long web = entityNamed(topology, "debian-web");
        const Ice::Long switchId = entityNamed(topology, "core-switch");
        Ice::Long wire = 0;
        const Vsr::LongLinkListMap links = topology->getTopologyLinks();
        for (auto it = links.constBegin(); it != links.constEnd(); ++it) {
            // Looks for the wire whose end 0 sits in port 0 of debian-web. The rest of the test
            // depends on that end, so the seed has to keep this wire the same way round.
            if (it.value().at(0).entityPlug == QStringLiteral("%1:0").arg(web)) {
                wire = it.key();
            }
        }
        QVERIFY(wire);
        const QSharedPointer<Vsr::ProxyTopology> events = qtProxy<Vsr::ProxyTopology>(topology);
        QSignalSpy plugged(events.data(), &Vsr::ProxyTopology::entityPlugged);
        QSignalSpy unplugged(events.data(), &Vsr::ProxyTopology::entityUnplugged);
        settle(topology);

        // The arguments are entity, port, wire and wire end. Afterwards port 0 of the web server
        // and end 0 of the wire are free, while end 1 is still in the switch.
        QVERIFY(topology->unplugEntity(web, 0, wire, 0));
        QVERIFY(topology->getTopologyLink(wire).at(0).entityPlug.isEmpty());
        QVERIFY(!_host->plugs(web).value(0).used);

        struct Refused
        {
            const char* what;
            Ice::Long entity;
            int port;
            Ice::Long wire;
            int end;
        };
        // Each row gets one thing wrong and otherwise uses what exists and is free. debian-web has
        // plugs 0 and 1, so 9 is missing; a wire has ends 0 and 1, so 2 is missing; the last two
        // rows swap the roles of wire and entity.
        const Refused refused[] = {
            { "switch port in use", switchId, 1, wire, 0 },
            { "wire end in use", web, 0, wire, 1 },
            { "no such wire end", web, 0, wire, 2 },
            { "no such plug", web, 9, wire, 0 },
            { "not a wire", web, 0, switchId, 0 },
            { "a wire is no entity", wire, 0, wire, 0 },
        };
        for (const Refused& r : refused) {
            QVERIFY2(!topology->plugEntity(r.entity, r.port, r.wire, r.end), r.what);
        }

        // Works after six refusals, so none of them may have taken the wire's end 0 on the way.
        QVERIFY(topology->plugEntity(web, 1, wire, 0));
        QCOMPARE(topology->getTopologyLink(wire).at(0).entityPlug, QStringLiteral("%1:1").arg(web));
        // The wire's end is now in port 1, so unplugging it from port 0 has to fail: the port
        // named must be the one that really holds the end.
        QVERIFY(!topology->unplugEntity(web, 0, wire, 0));

        // One announcement for one success: the refused attempts must stay silent. The wire's plug
        // comes first in the arguments and the entity's plug second.
        QTRY_COMPARE_WITH_TIMEOUT(plugged.size(), 1, 5000);
        QCOMPARE(plugged.at(0).at(0).toString(), QStringLiteral("%1:0").arg(wire));
        QCOMPARE(plugged.at(0).at(1).toString(), QStringLiteral("%1:1").arg(web));
        QCOMPARE(unplugged.size(), 1);
        QCOMPARE(unplugged.at(0).at(1).toString(), QStringLiteral("%1:0").arg(web));
    }

    // A dropped template is cloned by a job into a new catalog entry, whose
    // entity then joins the topology; an unknown entry starts no job.
    void cloneOfATemplate()
    {
        // Lives on this function's stack, so the platform must be given a null runner again before
        // the function returns.
        StandInJobs jobs;
        _platform->setJobs(&jobs);
        const Vsr::TopologyPrx topology = load(OfficeWifi);
        const Ice::Long source = _store->idOf(catalogUuid(2));
        {
            // entityEntry hands out a clone, so the flag takes effect only once the changed entry
            // is put back under its id.
            Vsr::EntityEntryPtr template_ = _store->entityEntry(source);
            template_->isTemplate = true;
            _store->entries[source] = template_;
        }
        const int before = topology->getEntities().size();
        Vsr::EntityLayoutPtr dropped = new Vsr::EntityLayout;
        dropped->x = 77;
        // The result is the job's id. StandInJobs finishes the job within the call, so the clone
        // can be looked for right away, without waiting.
        QVERIFY(topology->createEntityFromClonedEntryId(source, dropped, 0) != 0);
        QCOMPARE(jobs.titles.size(), 1);
        const Vsr::LongEntityMap entities = topology->getEntities();
        QCOMPARE(entities.size(), before + 1);
        const Ice::Long cloneId = entityNamed(topology, QStringLiteral("alpine-client clone"));
        QVERIFY(cloneId);
        QCOMPARE(topology->getEntityLayout(cloneId)->x, 77);
        const Vsr::EntityEntryPtr added = _store->entityEntry(_host->entryOfEntity(cloneId));
        QVERIFY(added);
        QVERIFY(!added->isTemplate);
        // The clone is an entry of its own: it needs its own UUID and must no longer be a
        // template.
        QVERIFY(added->uuid != catalogUuid(2));

        // The 0 tells that no job was started, and the unchanged number of titles confirms it.
        QCOMPARE(topology->createEntityFromClonedEntryId(999999, dropped, 0), 0);
        QCOMPARE(jobs.titles.size(), 1);
        _platform->setJobs(nullptr);
    }

    // Entities are placed only on nodes that can host them: a node the
    // user chose stays, the others come from the behaviour.
    void balancing()
    {
        StandInNodes nodes;
        _platform->setNodes(&nodes);
        const Vsr::TopologyPrx topology = load(WebLab);
        const Ice::Long web = entityNamed(topology, "debian-web");
        const Ice::Long switchId = entityNamed(topology, "core-switch");

        // The "small" node takes switches only, so the clients and even the wires are left out.
        QCOMPARE(topology->canBuildWithNode(QStringLiteral("small")), Korrin::LongList{ switchId });
        // Three entities and two wires: wires are placed on nodes like everything else.
        QCOMPARE(topology->canBuildWithNode(QStringLiteral("big")).size(), 5);
        QVERIFY(topology->canBuildWithNode(QStringLiteral("nowhere")).isEmpty());

        const Vsr::BalancingBehaviorMap behaviours = topology->getBehaviorMap();
        QVERIFY(!behaviours.isEmpty());
        // The checks hold for whatever rule a behaviour follows, so a new behaviour is covered
        // without a change here.
        for (auto it = behaviours.constBegin(); it != behaviours.constEnd(); ++it) {
            QVERIFY(!it->name.isEmpty());
            Vsr::LongDefineInfoMap asked;
            for (Ice::Long id : { web, switchId, Ice::Long(424242) }) {
                asked[id].entityId = id;
                asked[id].flag = true;
            }
            // An impossible wish is not corrected to another node: the web server must be missing
            // from the result, so that switchId is the one key left.
            asked[web].node = QStringLiteral("small");
            Vsr::LongDefineInfoMap placed = topology->computeDefineInfos(asked, it->behavior);
            // The web server cannot go where it was asked; the unknown id is dropped.
            QCOMPARE(placed.keys(), Korrin::LongList{ switchId });
            // Both nodes can host a switch, so the behaviour is free to choose and the test
            // accepts either.
            QVERIFY(nodes.nodesFor(new Vsr::SwitchEntry).contains(placed.value(switchId).node));
            QCOMPARE(placed.value(switchId).entityId, switchId);

            // Without a wish the behaviour decides, and "big" is the one node that can host a
            // machine.
            asked[web].node.clear();
            placed = topology->computeDefineInfos(asked, it->behavior);
            QCOMPARE(placed.value(web).node, QStringLiteral("big"));
        }
        _platform->setNodes(nullptr);
    }

    // Saving writes the entities (as the live entities hold them), wires,
    // links and layout back; a reload after an unload shows the change.
    void saveWritesTheEntryBack()
    {
        const Ice::Long entryId = _store->idOf(WebLab);
        Vsr::TopologyPrx topology = load(WebLab);
        const Ice::Long clientId = entityNamed(topology, "alpine-client");
        QVERIFY(topology->removeEntity(clientId));
        const Ice::Long webId = entityNamed(topology, "debian-web");
        // This is the client's own copy; the change reaches the topology only through
        // updateEntityLayout.
        Vsr::EntityLayoutPtr moved = topology->getEntityLayout(webId);
        moved->x = 42;
        topology->updateEntityLayout(moved);
        {
            // Changes the live entry as a running entity would, behind the topology's back. The
            // lock keeps dispatch threads out meanwhile, and the block ends it before the save,
            // whose calls to the host need the same mutex.
            QMutexLocker locker(&_platform->mutex());
            _host->live[webId]->description = QStringLiteral("changed while running");
        }

        const QSharedPointer<Vsr::ProxyTopologyManager> events = qtProxy<Vsr::ProxyTopologyManager>(_manager);
        QSignalSpy topologyModified(events.data(), &Vsr::ProxyTopologyManager::topologyModified);
        settle(topology);
        QVERIFY(_manager->saveTopology(topology->getId()));
        QVERIFY(!topology->isModified());
        // Earlier changes may still be announced as modified; the last
        // announcement tells that the topology is saved.
        QTRY_VERIFY_WITH_TIMEOUT(!topologyModified.isEmpty() && !topologyModified.last().at(1).toBool(), 5000);

        QCOMPARE(_store->stored.size(), 1);
        const Vsr::TopologyEntryPtr saved = _store->stored.first();
        QCOMPARE(saved->id, entryId);
        QCOMPARE(saved->uuid, WebLab);
        // Three entities less the removed client. Its wire is not removed with it, so both wires
        // are saved; of their four ends three are plugged, which gives the number of links below.
        QCOMPARE(int(saved->entities.size()), 2);
        QCOMPARE(int(saved->wires.size()), 2);
        // The wire of the removed client has one end left plugged.
        QCOMPARE(saved->links.size(), 3);
        bool sawDescription = false;
        for (const auto& entity : saved->entities) {
            sawDescription |= entity.second->description == QStringLiteral("changed while running");
        }
        QVERIFY(sawDescription);

        // Without the unload the next load would hand out the topology still in memory and prove
        // nothing about what was saved.
        QVERIFY(_manager->unloadTopology(topology->getId()));
        topology = load(WebLab);
        QCOMPARE(topology->getEntities().size(), 2);
        QCOMPARE(topology->getTopologyLinks().size(), 2);
        // The reload makes new entities with new ids, so webId no longer applies and the server is
        // found by name.
        QCOMPARE(topology->getEntityLayout(entityNamed(topology, "debian-web"))->x, 42);
    }

    // The background image uploaded through the topology's transfer object
    // is saved with the topology and back after a reload.
    void backgroundImageIsKept()
    {
        Vsr::TopologyPrx topology = load(WebLab);
        // The length of 20 is given explicitly: 19 characters and the literal's closing zero.
        // Bytes that are not text have to survive the transfer and the save unchanged.
        const QByteArray image("\x89PNG\r\n\x1a\n-not-really", 20);
        Korrin::FileTransferPrx upload = remote<Korrin::FileTransferPrx>(topology->getBackgroundImageProxy());
        upload->removeFile();
        QCOMPARE(upload->writeFile(image), Ice::Long(image.size()));
        // The options are read, changed and sent back whole, so the other settings keep their
        // values. The flag is set apart from the upload.
        Vsr::TopologyLayoutOptions options = topology->getLayoutOptions();
        options.hasBackgroundImage = true;
        topology->setLayoutOptions(options);
        QVERIFY(_manager->saveTopology(topology->getId()));
        QVERIFY(_manager->unloadTopology(topology->getId()));

        topology = load(WebLab);
        QVERIFY(topology->getLayoutOptions().hasBackgroundImage);
        // The reloaded topology has a transfer object of its own, so its proxy is fetched again.
        const Korrin::FileTransferPrx download = remote<Korrin::FileTransferPrx>(topology->getBackgroundImageProxy());
        QCOMPARE(download->getSize(), Ice::Long(image.size()));
        // Asks for far more than the 20 bytes there are; the answer must end where the file ends.
        QCOMPARE(download->readFile(0, 1000), image);
    }

    // Each failing save answers the declared SaveError with its reason.
    void saveFailures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("catalog refuses") << "refused" << "no longer exists";
        QTest::newRow("unknown topology") << "unknown" << "no loaded topology";
        QTest::newRow("never saved") << "new" << "no catalog entry";
        QTest::newRow("new entry without a name") << "unnamed" << "needs a name";
    }

    void saveFailures()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        try {
            if (kind == "refused") {
                // The refusal concerns storing alone, so the load in the next line still succeeds
                // and the save is what fails.
                _store->refuseStore = true;
                _manager->saveTopology(load(WebLab)->getId());
            } else if (kind == "unknown") {
                _manager->saveTopology(424242);
            } else if (kind == "new") {
                // A created topology has no catalog entry to write back to, so a plain save cannot
                // work until saveNewTopology has given it one.
                _manager->saveTopology(remote<Vsr::TopologyPrx>(_manager->createTopology(Vsr::TopologyLayoutOptions()))->getId());
            } else {
                // The remaining kind, "unnamed": the new entry is sent as constructed, with no
                // name filled in.
                _manager->saveNewTopology(
                    remote<Vsr::TopologyPrx>(_manager->createTopology(Vsr::TopologyLayoutOptions()))->getId(),
                    new Vsr::TopologyEntry);
            }
            QFAIL("the save succeeded");
        } catch (const Vsr::SaveError& e) {
            // Compares a part of the message, so the wording around it may change.
            QVERIFY2(e.reason.contains(reason), qPrintable(e.reason));
        }
    }

    // A created topology saved under a new entry lands in the catalog with
    // its content, and the topology then stands for that entry.
    void saveNewTopology()
    {
        Vsr::TopologyLayoutOptions options;
        options.width = 640;
        const Vsr::TopologyPrx topology = remote<Vsr::TopologyPrx>(_manager->createTopology(options));
        QCOMPARE(topology->getLayoutOptions().width, 640);
        QVERIFY(topology->createEntityFromEntryId(_store->idOf(catalogUuid(6)), new Vsr::EntityLayout,
                                                  Vsr::TopologyLinkList()).entity);
        Vsr::TopologyEntryPtr given = new Vsr::TopologyEntry;
        given->name = QStringLiteral("Fresh");
        // Not a UUID at all. The manager must replace it with a valid one rather than pass a
        // client's text on; the check on QUuid below fails for anything that does not parse.
        given->uuid = QStringLiteral("../not a uuid");
        QVERIFY(_manager->saveNewTopology(topology->getId(), given));
        const Vsr::TopologyEntryPtr entry = topology->getEntry();
        QVERIFY(entry->id != 0);
        QVERIFY(!QUuid(entry->uuid).isNull());
        const Vsr::TopologyEntryPtr stored = _store->topologyEntry(entry->id);
        QVERIFY(stored);
        QCOMPARE(stored->name, QStringLiteral("Fresh"));
        QCOMPARE(int(stored->entities.size()), 1);
        // Saved once, it may not be saved as new again.
        QVERIFY_EXCEPTION_THROWN(_manager->saveNewTopology(topology->getId(), given), Vsr::SaveError);
        // A plain save is possible now, unlike in the "new" row of saveFailures, because the
        // topology has an entry.
        QVERIFY(_manager->saveTopology(topology->getId()));
    }

    // Saved as a new entry, a loaded topology stands for the copy from then
    // on; the original entry stays as it was and both UUIDs are announced.
    void saveTopologyAs()
    {
        const Vsr::TopologyPrx topology = load(WebLab);
        // A copy taken before the save, so its id can be compared with that of the entry the
        // topology stands for afterwards.
        const Vsr::TopologyEntryPtr original = _store->topologyEntryByUuid(WebLab);
        QVERIFY(topology->removeEntity(entityNamed(topology, "alpine-client")));
        const QSharedPointer<Vsr::ProxyTopologyManager> events = qtProxy<Vsr::ProxyTopologyManager>(_manager);
        QSignalSpy savedAs(events.data(), &Vsr::ProxyTopologyManager::topologySavedAs);
        settle(topology);

        Vsr::TopologyEntryPtr copy = new Vsr::TopologyEntry;
        copy->name = QStringLiteral("Web lab copy");
        // The new entry claims the original's UUID. Were it kept, two entries would share it and
        // lookups by UUID would become ambiguous, so the copy must get another.
        copy->uuid = WebLab;
        QVERIFY(_manager->saveTopologyAs(topology->getId(), copy));
        const Vsr::TopologyEntryPtr now = topology->getEntry();
        QVERIFY(now->id != original->id);
        QVERIFY(now->uuid != WebLab);
        QCOMPARE(now->name, QStringLiteral("Web lab copy"));
        // The copy has the content as changed, without the client; the original still has all
        // three entities, although the client was removed before saving.
        QCOMPARE(int(_store->topologyEntry(now->id)->entities.size()), 2);
        QCOMPARE(int(_store->topologyEntryByUuid(WebLab)->entities.size()), 3);
        QTRY_COMPARE_WITH_TIMEOUT(savedAs.size(), 1, 5000);
        QCOMPARE(savedAs.at(0).at(0).toString(), WebLab);
        QCOMPARE(savedAs.at(0).at(1).toString(), now->uuid);
    }

    // Unloading destroys every live entity and wire and announces it;
    // deleting a loaded topology's entry unloads it as deleted.
    // With a single dispatch thread, that thread serves the load and the
    // save themselves: neither may wait for another request to the
    // platform's own objects.
    void oneDispatchThreadLoadsAndSaves()
    {
        // init has already started a platform with eight threads, which is taken down completely
        // first. The regular cleanup after the test then removes the one started here.
        cleanup();
        // With one thread, a request to the platform made and awaited while another is being
        // served would find no thread to answer it, and the load or the save would hang.
        startPlatform(1);
        const Vsr::TopologyPrx topology = load(WebLab);
        QCOMPARE(topology->getEntities().size(), 3);
        QCOMPARE(topology->getTopologyLinks().size(), 2);
        QVERIFY(_manager->saveTopology(topology->getId()));
        QCOMPARE(_store->stored.size(), 1);
        QCOMPARE(int(_store->stored.first()->entities.size()), 3);
    }

    void unloadAndDelete_data()
    {
        QTest::addColumn<bool>("deleteEntry");
        QTest::newRow("unload") << false;
        QTest::newRow("delete") << true;
    }

    void unloadAndDelete()
    {
        QFETCH(bool, deleteEntry);
        const Ice::Long entryId = _store->idOf(WebLab);
        const Vsr::TopologyPrx topology = load(WebLab);
        const Ice::Long topologyId = topology->getId();
        // Entry 4 is cat6-wire. It is locked while wires made from it are live, just as the
        // entries of entities are.
        const Ice::Long wireEntry = _store->idOf(catalogUuid(4));
        QCOMPARE(_store->lockOf(wireEntry), Vsr::ENTITYLOCK);
        // Gathered before the topology goes, since it cannot be asked afterwards. The Web lab
        // gives five ids: three entities and two wires.
        QList<Ice::Long> ids = topology->getEntities().keys() + topology->getTopologyLinks().keys();
        const QSharedPointer<Vsr::ProxyTopologyManager> events = qtProxy<Vsr::ProxyTopologyManager>(_manager);
        QSignalSpy unloaded(events.data(), &Vsr::ProxyTopologyManager::topologyUnloaded);
        settle(topology);

        // Deleting takes the id of the catalog entry, unloading that of the live topology.
        QVERIFY(deleteEntry ? _manager->deleteTopology(entryId) : _manager->unloadTopology(topologyId));
        // The order of destruction is left open, so both lists are sorted. Equal lists then also
        // mean that nothing was destroyed twice.
        std::sort(ids.begin(), ids.end());
        QList<Ice::Long> destroyed = _host->destroyed;
        std::sort(destroyed.begin(), destroyed.end());
        QCOMPARE(destroyed, ids);
        QVERIFY(_manager->getTopologies().isEmpty());
        QVERIFY(!_manager->getTopologyById(topologyId));
        // No entry keeps its lock once its last entity is gone.
        QCOMPARE(_store->lockOf(wireEntry), Vsr::NOLOCK);
        QVERIFY(_store->locks.isEmpty());
        // The catalog entry goes with the delete and stays after a mere unload.
        QCOMPARE(bool(_store->topologyEntry(entryId)), !deleteEntry);
        QTRY_COMPARE_WITH_TIMEOUT(unloaded.size(), 1, 5000);
        QCOMPARE(unloaded.at(0).at(0).toString(), WebLab);
        QCOMPARE(unloaded.at(0).at(1).value<Ice::Long>(), topologyId);
        // The last argument lets a listener tell a deleted topology from one that was merely
        // unloaded.
        QCOMPARE(unloaded.at(0).at(2).toBool(), deleteEntry);
        QVERIFY(!_manager->unloadTopology(topologyId));
    }
};

// No window system is needed, but a core application is: the QTRY macros and qWait run its event
// loop to receive the announcements.
QTEST_GUILESS_MAIN(tst_LmTopology)
#include "tst_lmtopology.moc"
