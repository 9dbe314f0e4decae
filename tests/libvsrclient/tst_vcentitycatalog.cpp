// The entity entry catalog end to end against the local platform master,
// through the router: the seeded tree loads with one client object per
// entry and folder; what another client changes arrives as a push and is
// swapped into the same client object; the catalog's own requests set the
// synchronization status (1, then 0, or 2 when the platform refuses);
// locks, clone jobs and disk downloads.
#include "ClientTestSupport.h"
#include "LoggedInClient.h"
#include "MasterControl.h"

#include <LoopbackFramework.h>
#include <MessageRecorder.h>

#include <libvsrclient/DomainEntry.h>
#include <libvsrclient/EntityEntry.h>
#include <libvsrclient/EntityEntryCatalog.h>
#include <libvsrclient/EntityEntryInfoUpdater.h>
#include <libvsrclient/FileTransferClient.h>
#include <libvsrclient/FolderEntry.h>
#include <libvsrclient/Session.h>
#include <libvsrclient/SwitchEntry.h>
#include <libvsrclient/WireEntry.h>

#include <QtIce/QIceObjectProxy.h>
#include <QtIce/SignalPayload.h>
#include <common/entitycatalog.h>
#include <common/master.h>
#include <common/proxies_entitycatalog.h>
#include <common/proxies_topologymanager.h>
#include <localmaster/control/control.h>

#include <Ice/Ice.h>

#include <QDataStream>
#include <QPointer>
#include <QSet>
#include <QSignalSpy>
#include <QtTest>

using VsrClient::EntityEntry;
using VsrClient::EntityEntryCatalog;
using VsrClient::FolderEntry;
using VsrClient::Session;
using VsrClient::SessionLoader;
using VsrClient::SynchronizationStatus;

namespace
{

// Upper bound in milliseconds for one wait. The QTRY macros and QSignalSpy::wait() return as soon
// as their condition holds, so the large value costs time only when a test is about to fail.
const int Wait = 20000;

// A set makes the comparisons independent of the order in which the catalog lists its items. It
// also folds equal names together, so a doubled item would not show here; the size checks on the
// full lists and on the added-signal spies cover that.
template<class Item>
QSet<QString> names(const QList<Item*>& items)
{
    QSet<QString> result;
    for(Item* item : items)
    {
        result.insert(item->name());
    }
    return result;
}

// The (id, status) pairs a syncing-state spy recorded for one id.
QList<int> statuses(const QSignalSpy& spy, qlonglong id)
{
    // The order of emission is kept, so comparing with { 1, 2 } checks the sequence as well as the
    // values. Emissions for other ids are skipped, which lets the caller ignore what happens to
    // other items meanwhile.
    QList<int> result;
    for(const QList<QVariant>& emission : spy)
    {
        if(emission.at(0).toLongLong() == id)
        {
            // Reading the value back from the QVariant relies on SynchronizationStatus being
            // registered as a meta type, which initTestCase() does before the first spy is made.
            // The enum value then converts to int.
            result.append(emission.at(1).value<SynchronizationStatus>());
        }
    }
    return result;
}

// Receives the client of a disk download.
class DownloadReceiver : public QObject
{
    Q_OBJECT

public:
    // A count rather than a flag, so that downloadDisk() can tell that a second, failed request
    // did not call the slot again.
    int calls = 0;
    // The QPointer turns null when the transfer client is destroyed, so checking it shows that the
    // object still exists as well as that it was handed over.
    QPointer<VsrClient::FileTransferClient> client;

public Q_SLOTS:
    // The parameter type is written with its namespace because the test connects by text: the
    // string made by SLOT() has to match the signature moc records for this slot.
    void onDownload(VsrClient::FileTransferClient* transfer)
    {
        ++calls;
        client = transfer;
    }
};

} // namespace

// Qt Test runs the private slots in the order they are declared, and they share one platform, one
// session and one _catalog. State therefore carries over: the counts of 9 entries and 4 folders
// hold for the first test, anotherClientsChangesArrive() deletes "one-way-diode" and
// refusedRequests() deletes "lab-gate". Changes come from three sides: requests of _catalog
// itself, calls through _otherCatalog, and signals or scripted answers from _control. A new test
// should put back what it changes or stand after those that need it.
class tst_VcEntityCatalog : public QObject
{
    Q_OBJECT

    LoopbackFramework _framework;
    // Steers the platform from outside the clients: it fires signals, scripts the next result or
    // exception of an operation, and records the calls made. Scripts and signals are addressed by
    // the identity names kept below.
    MasterControl _control;
    // Both the session's own catalog and _catalog work through this login, so one push reaches two
    // catalogs in this process.
    LoggedInClient _client;
    // Another client: its changes come back to the catalog as pushes.
    LoggedInClient _other;
    // Calls on this proxy return once the platform has answered, but the push they cause reaches
    // _catalog later through the event loop. That is why checks after such a call wait with a QTRY
    // macro.
    Vsr::EntityCatalogPrx _otherCatalog;
    std::string _catalogIdentity;
    std::string _topologyManagerIdentity;

    // Created in initTestCase() with the test object as its parent. It is also the parent of the
    // catalogs the tests create.
    Session* _session = nullptr;
    EntityEntryCatalog* _catalog = nullptr;
    // The three spies are members because they are filled while initTestCase() loads the catalog
    // and read afterwards in loadsTheSeededTree().
    QScopedPointer<QSignalSpy> _loaded;
    QScopedPointer<QSignalSpy> _entitiesAdded;
    QScopedPointer<QSignalSpy> _foldersAdded;

    // Searches the cache anew on each call, so it can stand inside a QTRY condition and find an
    // entry that arrives during the wait. It returns null when no entry has the name, and the
    // first match when several have it.
    EntityEntry* entryNamed(const QString& name) const
    {
        for(EntityEntry* entry : _catalog->allEntityEntries())
        {
            if(entry->name() == name)
            {
                return entry;
            }
        }
        return nullptr;
    }

    // Looks through the folders of all levels, not just those under the root, so "Web" is found
    // although it lies under "Servers". The result is null when there is no such folder.
    FolderEntry* folderNamed(const QString& name) const
    {
        for(FolderEntry* folder : _catalog->allFolders())
        {
            if(folder->name() == name)
            {
                return folder;
            }
        }
        return nullptr;
    }

    // The catalogs of this process that follow the platform's pushes.
    int followers() const { return _session->entityEntryCatalog() ? 2 : 1; }

    // Sends a signal in the name of the platform object with this identity. The signal is given
    // with its parameter types, and the values must be QVariants of exactly those types in the
    // same order, hence the fromValue<Ice::Long>() at the callers. The catalogs handle the signal
    // later, so callers wait for its effect.
    void fire(const std::string& identity, const char* signal, const QVariantList& values)
    {
        LocalMasterControl::VariantList arguments;
        for(const QVariant& value : values)
        {
            arguments.push_back(MasterControl::argument(value));
        }
        _control->fireSignal(identity, signal, arguments);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Installed before anything else runs, because many checks read the log through logged()
        // and use a message as the sign that a request or push has been handled.
        MessageRecorder::install();
        // QSignalSpy stores arguments as QVariants and can record these types only when they are
        // registered, so this comes before any spy is created.
        qRegisterMetaType<VsrClient::SynchronizationStatus>("VsrClient::SynchronizationStatus");
        qRegisterMetaType<VsrClient::EntityEntry*>("VsrClient::EntityEntry*");
        qRegisterMetaType<VsrClient::FolderEntry*>("VsrClient::FolderEntry*");
        // The control has to be requested before start(): the wait below depends on the proxy that
        // the started master writes for it.
        _framework.setControlEnabled(true);
        QVERIFY2(_framework.start(), qPrintable(_framework.errorString()));
        // The master writes its control's proxy once the control listens.
        QTRY_VERIFY_WITH_TIMEOUT(!_framework.controlProxy().isEmpty(), Wait);
        QVERIFY2(_control.open(_framework), qPrintable(_framework.controlProxy()));

        QVERIFY2(_client.logIn(_framework), qPrintable(_client.errorString));
        // A second login of its own, so that what it changes comes to _catalog from the platform
        // and not as the answer to a request of _catalog.
        QVERIFY2(_other.logIn(_framework), qPrintable(_other.errorString));
        _otherCatalog = _other.platformMaster()->getEntityCatalog();
        QVERIFY(_otherCatalog);

        // The session, for its adapter and its job manager.
        SessionLoader* loader = SessionLoader::instance();
        // The spy is made before load() so that a completed() emitted early is still recorded. The
        // check of isCompleted() comes first because wait() returns true only for a new emission;
        // a load that had already finished would otherwise run into the timeout.
        QSignalSpy completed(loader, &SessionLoader::completed);
        loader->load(_client.helper, this);
        QVERIFY(loader->isCompleted() || completed.wait(Wait));
        _session = Session::create(_client.helper, this);
        QVERIFY(_session);
        // The session's own catalog has loaded the seed with it.
        QVERIFY(_session->entityEntryCatalog());
        QCOMPARE(_session->entityEntryCatalog()->allEntityEntries().size(), 9);
        QCOMPARE(_session->entityEntryCatalog()->allFolders().size(), 4);

        const Vsr::MasterPrx master = _client.platformMaster();
        const Ice::ObjectAdapterPtr adapter = _client.helper->objectAdapter();
        const Vsr::EntityCatalogPrx catalogPrx = master->getEntityCatalog();
        const Vsr::TopologyManagerPrx topologyPrx = master->getTopologyManager();
        // The session's catalog and _catalog use the same platform object, so anything scripted or
        // fired for this identity concerns both of them.
        _catalogIdentity = catalogPrx->ice_getIdentity().name;
        _topologyManagerIdentity = topologyPrx->ice_getIdentity().name;

        // A second catalog beside the session's own one, which had already loaded when
        // Session::create() returned. Creating it here leaves room to attach the spies between
        // construction and load(); otherwise the signals of the first load would be missed.
        _catalog = new EntityEntryCatalog(_session);
        _loaded.reset(new QSignalSpy(_catalog, &EntityEntryCatalog::loaded));
        _entitiesAdded.reset(new QSignalSpy(_catalog, &EntityEntryCatalog::entityAdded));
        _foldersAdded.reset(new QSignalSpy(_catalog, &EntityEntryCatalog::folderAdded));
        _catalog->load(qtProxy<Vsr::ProxyEntityCatalog>(catalogPrx, adapter),
                       qtProxy<Vsr::ProxyTopologyManager>(topologyPrx, adapter));
        // load() only starts the requests. Waiting here means that each test begins with a filled
        // catalog.
        QTRY_COMPARE_WITH_TIMEOUT(_loaded->size(), 1, Wait);
    }

    // Runs after every test function and every data row. A test that stops early can leave
    // scripted answers unused, and the next test's requests would receive them. The proxy is
    // checked first because a call through a null Ice proxy throws.
    void cleanup()
    {
        if(_control.proxy())
        {
            _control->clearScripts();
        }
    }

    // Taken down in reverse order of use: the catalog goes while its client is still logged in,
    // then both clients, then the control, and the platform last. Deleting a null _catalog does
    // nothing, so this also works when initTestCase() stopped before creating it.
    void cleanupTestCase()
    {
        delete _catalog;
        _catalog = nullptr;
        _other.logOut();
        _client.logOut();
        _control.close();
        _framework.stop();
    }

    // The seeded tree: every folder and entry once, each entry of its
    // kind's class, folders by parent, entries by folder, lookups.
    void loadsTheSeededTree()
    {
        // One loaded signal, and as many added signals as there are items in the lists, so no item
        // was announced twice during loading.
        QCOMPARE(_loaded->size(), 1);
        QCOMPARE(_foldersAdded->size(), 4);
        QCOMPARE(_entitiesAdded->size(), 9);
        QCOMPARE(_catalog->allFolders().size(), 4);
        QCOMPARE(_catalog->allEntityEntries().size(), 9);

        // Id 0 stands for the root. Its three folders plus "Web" under "Servers" make up the 4
        // folders counted above.
        QCOMPARE(names(_catalog->folders(0)),
                 (QSet<QString>{ QStringLiteral("Servers"), QStringLiteral("Network"), QStringLiteral("Templates") }));
        FolderEntry* servers = folderNamed(QStringLiteral("Servers"));
        FolderEntry* network = folderNamed(QStringLiteral("Network"));
        QVERIFY(servers && network);
        QCOMPARE(names(_catalog->folders(servers->id())), QSet<QString>{ QStringLiteral("Web") });
        // Six entries here and one in "Servers" account for 7 of the 9. The other two,
        // "debian-web" and "debian-template", lie in neither of these folders.
        QCOMPARE(names(_catalog->entityEntries(network->id())),
                 (QSet<QString>{ QStringLiteral("core-switch"), QStringLiteral("cat6-wire"),
                                 QStringLiteral("uplink-bridge"), QStringLiteral("office-ap"),
                                 QStringLiteral("one-way-diode"), QStringLiteral("lab-gate") }));
        QCOMPARE(names(_catalog->entityEntries(servers->id())), QSet<QString>{ QStringLiteral("alpine-client") });
        // The root is no folder: nothing is listed under it.
        QVERIFY(_catalog->entityEntries(0).isEmpty());

        EntityEntry* web = _catalog->entityEntryByUuid(DebianWebUuid);
        QVERIFY(web);
        QCOMPARE(web->name(), QStringLiteral("debian-web"));
        // Each entry is of its kind's class.
        QVERIFY(qobject_cast<VsrClient::DomainEntry*>(web));
        QVERIFY(qobject_cast<VsrClient::SwitchEntry*>(entryNamed(QStringLiteral("core-switch"))));
        QVERIFY(qobject_cast<VsrClient::WireEntry*>(entryNamed(QStringLiteral("cat6-wire"))));
        // The catalog is the QObject parent of its entries and so deletes them with itself. The
        // edited copies in later tests are cloned with a null parent instead.
        QCOMPARE(web->parent(), _catalog);
        QVERIFY(!_catalog->entityEntryByUuid(QStringLiteral("no-such-uuid")));

        // catalogItem() finds entries and folders alike and returns the common base type. The cast
        // is needed because QCOMPARE wants the same type on both sides.
        QCOMPARE(_catalog->catalogItem(web->id()), static_cast<VsrClient::CatalogItem*>(web));
        QCOMPARE(_catalog->catalogItem(servers->id()), static_cast<VsrClient::CatalogItem*>(servers));
        QVERIFY(!_catalog->catalogItem(987654321));
        QCOMPARE(_catalog->entityEntry(web->id()), web);
        QCOMPARE(_catalog->folder(servers->id()), servers);
        QVERIFY(!_catalog->isEntryLocked(web->id()));
        // An entry without a lock reports lock type 0.
        QCOMPARE(_catalog->entryLockType(web->id()), 0);
    }

    // What another client changes arrives as pushes: a changed entry keeps
    // its client object; added, changed and removed folders; a removed
    // entry leaves the cache.
    void anotherClientsChangesArrive()
    {
        QSignalSpy entityUpdated(_catalog, &EntityEntryCatalog::entityUpdated);
        QSignalSpy entityRemoved(_catalog, &EntityEntryCatalog::entityRemoved);
        QSignalSpy folderAdded(_catalog, &EntityEntryCatalog::folderAdded);
        QSignalSpy folderUpdated(_catalog, &EntityEntryCatalog::folderUpdated);
        QSignalSpy folderRemoved(_catalog, &EntityEntryCatalog::folderRemoved);

        EntityEntry* alpine = entryNamed(QStringLiteral("alpine-client"));
        QVERIFY(alpine);
        // The QPointer would turn null if the catalog replaced the entry by deleting it and
        // creating a new one. Together with the comparison of the cached pointer below it shows
        // that the new data went into the existing object.
        const QPointer<EntityEntry> kept(alpine);
        const Vsr::EntityEntryPtr data = _otherCatalog->getEntityEntry(alpine->id());
        data->description = QStringLiteral("Changed by another client");
        QVERIFY(_otherCatalog->updateEntry(data));
        QTRY_VERIFY_WITH_TIMEOUT(alpine->description() == QStringLiteral("Changed by another client"), Wait);
        QVERIFY(kept);
        QCOMPARE(_catalog->entityEntry(alpine->id()), alpine);
        QTRY_VERIFY_WITH_TIMEOUT(entityUpdated.size() >= 1, Wait);
        QCOMPARE(entityUpdated.first().first().value<EntityEntry*>(), alpine);

        Vsr::FolderPtr folder = new Vsr::Folder;
        folder->name = QStringLiteral("Elsewhere");
        folder->parentId = 0;
        // The platform assigns the id and returns it. The test uses it to find the folder in
        // _catalog once the push has come in.
        const Ice::Long folderId = _otherCatalog->addFolder(folder);
        QVERIFY(folderId > 0);
        QTRY_VERIFY_WITH_TIMEOUT(_catalog->folder(folderId), Wait);
        FolderEntry* elsewhere = _catalog->folder(folderId);
        QCOMPARE(elsewhere->name(), QStringLiteral("Elsewhere"));
        QCOMPARE(folderAdded.size(), 1);

        // Fetched again instead of reusing the local folder object, so that the update carries the
        // id and the other fields as the platform holds them.
        Vsr::FolderPtr changed = _otherCatalog->getFolder(folderId);
        changed->name = QStringLiteral("Elsewhere renamed");
        QVERIFY(_otherCatalog->updateFolder(changed));
        QTRY_COMPARE_WITH_TIMEOUT(folderUpdated.size(), 1, Wait);
        QCOMPARE(folderUpdated.first().first().value<FolderEntry*>(), elsewhere);
        QCOMPARE(elsewhere->name(), QStringLiteral("Elsewhere renamed"));

        // From here on only the id is used. The pointer in elsewhere is not to be touched once the
        // catalog has dropped the folder.
        QVERIFY(_otherCatalog->deleteFolder(folderId));
        QTRY_COMPARE_WITH_TIMEOUT(folderRemoved.size(), 1, Wait);
        QCOMPARE(folderRemoved.first().first().toLongLong(), qlonglong(folderId));
        QVERIFY(!_catalog->folder(folderId));

        EntityEntry* diode = entryNamed(QStringLiteral("one-way-diode"));
        QVERIFY(diode);
        // Copied before the deletion because diode leaves the cache with the push. The entry is
        // not put back, so later tests cannot use "one-way-diode" and the platform holds 8 entries
        // from here on.
        const qlonglong diodeId = diode->id();
        QVERIFY(_otherCatalog->deleteEntry(_otherCatalog->getEntityEntry(diodeId)));
        QTRY_VERIFY_WITH_TIMEOUT(entityRemoved.size() == 1, Wait);
        QCOMPARE(entityRemoved.first().first().toLongLong(), diodeId);
        QVERIFY(!_catalog->entityEntry(diodeId));
    }

    // Pushes fired by the test control: a second entryAdded of a cached
    // entry changes nothing; an entryChanged whose refetch is empty removes
    // the entry; a folderChanged whose refetch is empty removes the folder
    // with its sub-folders, deepest first, and announces the entries in them
    // as removed while they stay cached. Lookups by UUID follow the entry
    // out of the cache, back in, and to a UUID a refetch changes.
    void firedPushes()
    {
        EntityEntry* ap = entryNamed(QStringLiteral("office-ap"));
        QVERIFY(ap);
        // Id and UUID are copied because the entry is removed and created again further down.
        // After that removal ap is no longer used.
        const qlonglong apId = ap->id();
        const QString apUuid = ap->uuid();
        QCOMPARE(_catalog->entityEntryByUuid(apUuid), ap);
        QSignalSpy added(_catalog, &EntityEntryCatalog::entityAdded);
        QSignalSpy removed(_catalog, &EntityEntryCatalog::entityRemoved);
        QSignalSpy foldersRemoved(_catalog, &EntityEntryCatalog::folderRemoved);

        MessageRecorder::clear();
        fire(_catalogIdentity, "entryAdded(Ice::Long)", { QVariant::fromValue<Ice::Long>(apId) });
        // The refused push leaves no other trace, so the log line is the sign that it was handled.
        // Without this wait the two checks below could pass before the signal had even arrived.
        QTRY_VERIFY_WITH_TIMEOUT(logged(QStringLiteral("Entry with ID %1 already exists, could not create").arg(apId)),
                                 Wait);
        QCOMPARE(_catalog->entityEntry(apId), ap);
        QVERIFY(added.isEmpty());

        // A folder with a sub-folder, and an entry inside the sub-folder.
        Vsr::FolderPtr outer = new Vsr::Folder;
        outer->name = QStringLiteral("Outer");
        const Ice::Long outerId = _otherCatalog->addFolder(outer);
        Vsr::FolderPtr inner = new Vsr::Folder;
        inner->name = QStringLiteral("Inner");
        inner->parentId = outerId;
        const Ice::Long innerId = _otherCatalog->addFolder(inner);
        QVERIFY(outerId > 0 && innerId > 0);
        Vsr::EntityEntryPtr moved = _otherCatalog->getEntityEntry(apId);
        // The move is made on the platform, and neither it nor the two folders are undone in this
        // test. A catalog loaded later finds "Outer" and "Inner" there.
        moved->parentId = innerId;
        QVERIFY(_otherCatalog->updateEntry(moved));
        // Both conditions have to hold before the next signal: what gets removed and announced is
        // worked out from the cached tree, so the inner folder and the entry's new parent must be
        // in it.
        QTRY_VERIFY_WITH_TIMEOUT(_catalog->folder(innerId) && ap->parentId() == innerId, Wait);

        // Every catalog that follows the platform (the session's own too)
        // fetches the folder again: each gets the empty answer.
        for(int i = 0; i < followers(); ++i)
        {
            // A scripted result answers one call, so one is queued for each following catalog.
            // With two followers and a single script, the second to ask would get the real folder.
            // As the queued answers are equal, it does not matter which catalog asks first.
            _control->scriptResult(_catalogIdentity, "getFolder", _control.marshalled(Vsr::FolderPtr()));
        }
        fire(_catalogIdentity, "folderChanged(Ice::Long)", { QVariant::fromValue<Ice::Long>(outerId) });
        // One signal for the outer folder gives two removals: the inner one at index 0, then the
        // outer one at index 1. The single entry inside is announced as removed once, yet its
        // object can still be looked up.
        QTRY_COMPARE_WITH_TIMEOUT(foldersRemoved.size(), 2, Wait);
        QCOMPARE(foldersRemoved.at(0).first().toLongLong(), qlonglong(innerId));
        QCOMPARE(foldersRemoved.at(1).first().toLongLong(), qlonglong(outerId));
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed.first().first().toLongLong(), apId);
        QCOMPARE(_catalog->entityEntry(apId), ap);
        QVERIFY(!_catalog->folder(outerId) && !_catalog->folder(innerId));

        // The entry's refetch is empty: it leaves the cache.
        removed.clear();
        for(int i = 0; i < followers(); ++i)
        {
            _control->scriptResult(_catalogIdentity, "getEntityEntry", _control.marshalled(Vsr::EntityEntryPtr()));
        }
        fire(_catalogIdentity, "entryChanged(Ice::Long)", { QVariant::fromValue<Ice::Long>(apId) });
        QTRY_COMPARE_WITH_TIMEOUT(removed.size(), 1, Wait);
        QVERIFY(!_catalog->entityEntry(apId));
        QVERIFY(!_catalog->entityEntryByUuid(apUuid));

        // Its next change brings it back as a new entry.
        fire(_catalogIdentity, "entryChanged(Ice::Long)", { QVariant::fromValue<Ice::Long>(apId) });
        QTRY_COMPARE_WITH_TIMEOUT(added.size(), 1, Wait);
        QVERIFY(_catalog->entityEntry(apId));
        QCOMPARE(_catalog->entityEntry(apId)->name(), QStringLiteral("office-ap"));
        QCOMPARE(_catalog->entityEntryByUuid(apUuid), _catalog->entityEntry(apId));

        const Vsr::EntityEntryPtr renamed = _otherCatalog->getEntityEntry(apId);
        // Changed only in the local object that is scripted as the answer and not sent with
        // updateEntry(). The platform keeps the old UUID, which the last part of the test relies
        // on.
        renamed->uuid = QStringLiteral("6f1c2a10-0000-4000-8000-0000000000aa");
        for(int i = 0; i < followers(); ++i)
        {
            _control->scriptResult(_catalogIdentity, "getEntityEntry", _control.marshalled(renamed));
        }
        fire(_catalogIdentity, "entryChanged(Ice::Long)", { QVariant::fromValue<Ice::Long>(apId) });
        // The new UUID has to lead to the entry and the old one to nothing. A lookup that added
        // the new key and kept the old one would pass the first check and fail the second.
        QTRY_COMPARE_WITH_TIMEOUT(_catalog->entityEntryByUuid(renamed->uuid), _catalog->entityEntry(apId), Wait);
        QVERIFY(!_catalog->entityEntryByUuid(apUuid));
        // The platform's own value brings the UUID back.
        fire(_catalogIdentity, "entryChanged(Ice::Long)", { QVariant::fromValue<Ice::Long>(apId) });
        QTRY_COMPARE_WITH_TIMEOUT(_catalog->entityEntryByUuid(apUuid), _catalog->entityEntry(apId), Wait);
        QVERIFY(!_catalog->entityEntryByUuid(renamed->uuid));
    }

    // Parents pushed in a cycle: a move's walk up the tree and the removal
    // of the folders both end, each folder removed once.
    void pushedFolderCycle()
    {
        Vsr::FolderPtr outer = new Vsr::Folder;
        outer->name = QStringLiteral("Ring A");
        const Ice::Long outerId = _otherCatalog->addFolder(outer);
        Vsr::FolderPtr inner = new Vsr::Folder;
        inner->name = QStringLiteral("Ring B");
        inner->parentId = outerId;
        const Ice::Long innerId = _otherCatalog->addFolder(inner);
        QVERIFY(outerId > 0 && innerId > 0);
        // The folder that was added last is waited for, so that both are cached before the signal
        // for the outer one is fired.
        QTRY_VERIFY_WITH_TIMEOUT(_catalog->folder(innerId), Wait);

        // The outer folder comes back with the inner one as its parent.
        Vsr::FolderPtr looped = _otherCatalog->getFolder(outerId);
        // The loop exists only in the scripted answer. "Ring A" then has "Ring B" as its parent
        // and "Ring B" has "Ring A", so a walk towards the root from either one does not reach 0.
        looped->parentId = innerId;
        for(int i = 0; i < followers(); ++i)
        {
            _control->scriptResult(_catalogIdentity, "getFolder", _control.marshalled(looped));
        }
        fire(_catalogIdentity, "folderChanged(Ice::Long)", { QVariant::fromValue<Ice::Long>(outerId) });
        QTRY_COMPARE_WITH_TIMEOUT(_catalog->folder(outerId)->parentId(), qlonglong(innerId), Wait);

        // Another folder moved into the ring is asked for (and refused by
        // the script, so that the platform's tree stays as it is).
        FolderEntry* templates = folderNamed(QStringLiteral("Templates"));
        QVERIFY(templates);
        QSignalSpy folderSync(_catalog, &EntityEntryCatalog::folderSyncingStateChanged);
        // One script is enough here, unlike for pushes, because the request comes from _catalog
        // alone.
        _control->scriptResult(_catalogIdentity, "setACLsForCatalogItem", _control.marshalled(false));
        // The walk from the target goes from "Ring B" to "Ring A" and back to "Ring B" without
        // meeting "Templates", so it has to stop by itself and allow the move. True means that the
        // request was sent; the refusal shows later as status 2 after 1.
        QVERIFY(_catalog->moveFolder(templates->id(), innerId));
        QTRY_COMPARE_WITH_TIMEOUT(statuses(folderSync, templates->id()), (QList<int>{ 1, 2 }), Wait);
        QVERIFY(!_catalog->moveFolder(innerId, innerId));

        QSignalSpy foldersRemoved(_catalog, &EntityEntryCatalog::folderRemoved);
        for(int i = 0; i < followers(); ++i)
        {
            _control->scriptResult(_catalogIdentity, "getFolder", _control.marshalled(Vsr::FolderPtr()));
        }
        fire(_catalogIdentity, "folderChanged(Ice::Long)", { QVariant::fromValue<Ice::Long>(outerId) });
        // Exactly two removals show that each folder of the ring was visited once. The signal
        // named the outer folder, so the inner one is treated as its sub-folder and goes first.
        QTRY_COMPARE_WITH_TIMEOUT(foldersRemoved.size(), 2, Wait);
        QCOMPARE(foldersRemoved.at(0).first().toLongLong(), qlonglong(innerId));
        QCOMPARE(foldersRemoved.at(1).first().toLongLong(), qlonglong(outerId));
        QVERIFY(!_catalog->folder(outerId) && !_catalog->folder(innerId));
        QVERIFY(_session->entityEntryCatalog()->folder(templates->id()));
        // The session's catalog handles the same signal in its own time. It is waited for so that
        // it has taken its scripted answer before the folders are deleted for real.
        QTRY_VERIFY_WITH_TIMEOUT(!_session->entityEntryCatalog()->folder(outerId), Wait);

        // On the platform "Ring B" simply lies under "Ring A", so the inner folder is deleted
        // before the outer one.
        QVERIFY(_otherCatalog->deleteFolder(innerId));
        QVERIFY(_otherCatalog->deleteFolder(outerId));
    }

    // Loading ends even when its requests fail: they count as answered.
    void failedLoadingRequestsCountAsAnswered_data()
    {
        // Each row names one request that loading makes, and the test function below runs once for
        // each row with cleanup() in between.
        QTest::addColumn<QString>("operation");
        QTest::newRow("getCloneJobs") << QStringLiteral("getCloneJobs");
        QTest::newRow("getLockedEntries") << QStringLiteral("getLockedEntries");
        QTest::newRow("getEntries") << QStringLiteral("getEntries");
        QTest::newRow("getFolders") << QStringLiteral("getFolders");
    }

    void failedLoadingRequestsCountAsAnswered()
    {
        QFETCH(QString, operation);
        const Vsr::MasterPrx master = _client.platformMaster();
        const Ice::ObjectAdapterPtr adapter = _client.helper->objectAdapter();
        // Scripted before the new catalog exists, so that its loading request is the one to meet
        // the exception. The other two catalogs have finished loading and do not take it.
        _control->scriptException(_catalogIdentity, operation.toStdString(), "::Vsr::VsrError", "refused by the test");
        // A fresh catalog for each row, destroyed at the end of the row. It has to go, because
        // followers() counts two catalogs and a third one would take scripted answers meant for
        // them. The spy is declared after it and so is destroyed first.
        QScopedPointer<EntityEntryCatalog> catalog(new EntityEntryCatalog(_session));
        QSignalSpy loaded(catalog.data(), &EntityEntryCatalog::loaded);
        catalog->load(qtProxy<Vsr::ProxyEntityCatalog>(master->getEntityCatalog(), adapter),
                      qtProxy<Vsr::ProxyTopologyManager>(master->getTopologyManager(), adapter));
        QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, Wait);
        if(operation == QLatin1String("getEntries"))
        {
            QVERIFY(catalog->allEntityEntries().isEmpty());
        }
        else if(operation == QLatin1String("getFolders"))
        {
            QVERIFY(catalog->allFolders().isEmpty());
        }
        else
        {
            // Compared with what the platform holds now and not with 9, as an earlier test has
            // deleted an entry. A failure to get clone jobs or locks must not cost any entries.
            QCOMPARE(catalog->allEntityEntries().size(), int(_otherCatalog->getEntries().size()));
            QVERIFY(catalog->folder(folderNamed(QStringLiteral("Servers"))->id()));
        }
    }

    // The catalog's own updates: status 1 then 0, and the change comes back
    // as a push; an entry update with a folder id asks for its focus.
    void updatesSynchronize()
    {
        QSignalSpy entitySync(_catalog, &EntityEntryCatalog::entitySyncingStateChanged);
        QSignalSpy folderSync(_catalog, &EntityEntryCatalog::folderSyncingStateChanged);
        QSignalSpy focusOnEntry(_catalog, &EntityEntryCatalog::focusOnEntry);

        EntityEntry* wire = entryNamed(QStringLiteral("cat6-wire"));
        QVERIFY(wire);
        const qlonglong wireId = wire->id();
        // The edit is made on a copy without a parent, as a dialog would do, and the cached entry
        // stays as it is until the platform sends the change. The copy is given to the catalog and
        // not used afterwards.
        EntityEntry* copy = wire->clone(nullptr);
        QVERIFY(copy->changeDescription(QStringLiteral("Edited in a dialog")));
        _catalog->updateEntityEntry(copy, wire->parentId());
        // Checked without waiting: the status is set inside the call, before any answer can have
        // come.
        QCOMPARE(wire->synchronizationStatus(), VsrClient::Synchronizing);
        QTRY_COMPARE_WITH_TIMEOUT(statuses(entitySync, wireId), (QList<int>{ 1, 0 }), Wait);
        // The status follows the answer to the request while the new description comes with the
        // push. They are waited for separately, as the test does not rely on which is first.
        QTRY_COMPARE_WITH_TIMEOUT(wire->description(), QStringLiteral("Edited in a dialog"), Wait);
        QTRY_COMPARE_WITH_TIMEOUT(focusOnEntry.size(), 1, Wait);
        QCOMPARE(focusOnEntry.first().at(0).toLongLong(), wireId);
        QCOMPARE(focusOnEntry.first().at(1).toLongLong(), wire->parentId());

        FolderEntry* templates = folderNamed(QStringLiteral("Templates"));
        QVERIFY(templates);
        FolderEntry* folderCopy = templates->clone(nullptr);
        QVERIFY(folderCopy->changeDescription(QStringLiteral("Golden images")));
        _catalog->updateFolder(folderCopy);
        QTRY_COMPARE_WITH_TIMEOUT(statuses(folderSync, templates->id()), (QList<int>{ 1, 0 }), Wait);
        QTRY_COMPARE_WITH_TIMEOUT(templates->description(), QStringLiteral("Golden images"), Wait);
    }

    // Adding, moving and deleting folders; moves the catalog refuses.
    void foldersAddMoveDelete()
    {
        QSignalSpy focusOnFolder(_catalog, &EntityEntryCatalog::focusOnFolder);
        QSignalSpy folderRemoved(_catalog, &EntityEntryCatalog::folderRemoved);

        Vsr::FolderPtr data = new Vsr::Folder;
        data->name = QStringLiteral("Lab kit");
        data->parentId = 0;
        // The call returns no id, so the new folder is looked up by name once its push has
        // arrived.
        _catalog->addFolder(new FolderEntry(data, nullptr));
        QTRY_VERIFY_WITH_TIMEOUT(folderNamed(QStringLiteral("Lab kit")), Wait);
        FolderEntry* kit = folderNamed(QStringLiteral("Lab kit"));
        QTRY_VERIFY_WITH_TIMEOUT(focusOnFolder.size() >= 1, Wait);
        QCOMPARE(focusOnFolder.last().first().toLongLong(), kit->id());

        FolderEntry* servers = folderNamed(QStringLiteral("Servers"));
        FolderEntry* web = folderNamed(QStringLiteral("Web"));
        QVERIFY(servers && web);
        // "Web" already lies in "Servers", so the move would change nothing and is refused. The
        // two calls after it are refused for a target folder and a moved folder that the catalog
        // does not hold.
        QVERIFY(!_catalog->moveFolder(web->id(), servers->id()));
        QVERIFY(logged(QStringLiteral("Operation forbidden: Can not move category in its own parent category.")));
        QVERIFY(!_catalog->moveFolder(web->id(), 987654321));
        QVERIFY(!_catalog->moveFolder(987654321, 0));

        QSignalSpy folderSync(_catalog, &EntityEntryCatalog::folderSyncingStateChanged);
        // Adding the folder has already asked for focus. The spy is emptied so that its first
        // emission below belongs to the move.
        focusOnFolder.clear();
        QVERIFY(_catalog->moveFolder(web->id(), kit->id()));
        QTRY_COMPARE_WITH_TIMEOUT(web->parentId(), kit->id(), Wait);
        QTRY_COMPARE_WITH_TIMEOUT(statuses(folderSync, web->id()), (QList<int>{ 1, 0 }), Wait);
        QTRY_VERIFY_WITH_TIMEOUT(!focusOnFolder.isEmpty(), Wait);
        QCOMPARE(focusOnFolder.first().first().toLongLong(), web->id());
        QCOMPARE(names(_catalog->folders(kit->id())), QSet<QString>{ QStringLiteral("Web") });

        // Back where it was, so that the seeded tree stays for the others.
        QVERIFY(_catalog->moveFolder(web->id(), servers->id()));
        QTRY_COMPARE_WITH_TIMEOUT(web->parentId(), servers->id(), Wait);

        // A folder under its own sub-folder, or under itself: refused here,
        // nothing sent.
        folderSync.clear();
        // The same message was logged by the refused move further up, so the old text has to go
        // for the check below to mean anything. The recorded calls are cleared for the same
        // reason.
        MessageRecorder::clear();
        _control->clearCalls();
        // The parent of "Web" is "Servers", so walking up from the target meets the folder that is
        // to be moved. Carrying out the move would cut both off from the root.
        QVERIFY(!_catalog->moveFolder(servers->id(), web->id()));
        QVERIFY(logged(QStringLiteral("Operation forbidden: Can not move category in its own parent category.")));
        QVERIFY(!_catalog->moveFolder(servers->id(), servers->id()));
        QVERIFY(folderSync.isEmpty());
        QCOMPARE(servers->parentId(), qlonglong(0));
        // A move that got through would show as a call of one of these two operations. Other calls
        // may be recorded and are let pass.
        for(const LocalMasterControl::CallRecord& call : _control->calls())
        {
            QVERIFY2(call.operation != "setACLsForCatalogItem" && call.operation != "updateFolder",
                     call.operation.c_str());
        }

        focusOnFolder.clear();
        // Taken before the deletion, as kit is not to be used once the folder is gone. The focus
        // then goes to 0, the parent the folder was created with.
        const qlonglong kitId = kit->id();
        _catalog->deleteFolder(kitId);
        QTRY_COMPARE_WITH_TIMEOUT(folderRemoved.size(), 1, Wait);
        QCOMPARE(folderRemoved.first().first().toLongLong(), kitId);
        QTRY_VERIFY_WITH_TIMEOUT(!focusOnFolder.isEmpty(), Wait);
        QCOMPARE(focusOnFolder.first().first().toLongLong(), qlonglong(0));
    }

    // Refusals and failures: the status becomes 2, never 0, and the reason
    // is announced (by the access-list signal for a missing right).
    void refusedRequests()
    {
        QSignalSpy entitySync(_catalog, &EntityEntryCatalog::entitySyncingStateChanged);
        QSignalSpy aclFailed(_catalog, &EntityEntryCatalog::updateACLFailed);
        QSignalSpy failed(_catalog, &EntityEntryCatalog::requestFailed);
        // The reasons announced since the last call, each with the entry's id.
        const auto reasons = [&failed](qlonglong id) {
            // An emission for another id becomes "?" and makes the comparison fail instead of
            // passing unseen. The spy is cleared at the end, so each call returns just what came
            // since the previous one, and an empty list means that no reason was announced.
            QStringList texts;
            for(const QList<QVariant>& emission : failed)
            {
                texts << (emission.at(0).toLongLong() == id ? emission.at(1).toString() : QStringLiteral("?"));
            }
            failed.clear();
            return texts;
        };

        EntityEntry* gate = entryNamed(QStringLiteral("lab-gate"));
        QVERIFY(gate);
        const qlonglong gateId = gate->id();

        // The data step refused.
        _control->scriptResult(_catalogIdentity, "updateEntry", _control.marshalled(false));
        _catalog->updateEntityEntry(gate->clone(nullptr), 0);
        QTRY_COMPARE_WITH_TIMEOUT(statuses(entitySync, gateId), (QList<int>{ 1, 2 }), Wait);
        QVERIFY(logged(QStringLiteral("Entity 'lab-gate' update failed.")));
        QCOMPARE(reasons(gateId), QStringList{ QStringLiteral("Entity 'lab-gate' update failed.") });

        // The ACL step refused.
        entitySync.clear();
        _control->scriptResult(_catalogIdentity, "setACLsForCatalogItem", _control.marshalled(false));
        _catalog->updateEntityEntry(gate->clone(nullptr), 0);
        QTRY_COMPARE_WITH_TIMEOUT(statuses(entitySync, gateId), (QList<int>{ 1, 2 }), Wait);
        QCOMPARE(reasons(gateId), QStringList{ QStringLiteral("Entity 'lab-gate' update failed.") });

        // The ACL step failing for want of the right: the error's own text.
        entitySync.clear();
        _control->scriptException(_catalogIdentity, "setACLsForCatalogItem", "::Vsr::RightError",
                                  "You may not change these rights");
        _catalog->updateEntityEntry(gate->clone(nullptr), 0);
        QTRY_COMPARE_WITH_TIMEOUT(aclFailed.size(), 1, Wait);
        QCOMPARE(aclFailed.first().first().toString(), QStringLiteral("You may not change these rights"));
        QCOMPARE(statuses(entitySync, gateId), (QList<int>{ 1, 2 }));
        QCOMPARE(gate->synchronizationStatus(), VsrClient::SynchronizationFailed);
        // A missing right is reported through updateACLFailed alone. A second report through
        // requestFailed would tell the user the same failure twice.
        QVERIFY(reasons(gateId).isEmpty());

        // A refused deletion: the entry unlocked again.
        entitySync.clear();
        _control->scriptResult(_catalogIdentity, "deleteEntry", _control.marshalled(false));
        _catalog->deleteEntity(gateId, gate->parentId());
        // The entry is locked inside deleteEntity(), before the platform has answered. A refusal
        // therefore has to release the lock again, or the entry would stay locked although it was
        // not deleted.
        QVERIFY(gate->isLocked());
        QTRY_COMPARE_WITH_TIMEOUT(statuses(entitySync, gateId), (QList<int>{ 1, 2 }), Wait);
        QVERIFY(!gate->isLocked());
        QVERIFY(logged(QStringLiteral("Entity 'lab-gate' could not be deleted.")));
        QCOMPARE(reasons(gateId), QStringList{ QStringLiteral("Entity 'lab-gate' could not be deleted.") });

        // A clone the platform does not start.
        entitySync.clear();
        // The operation returns a number, and 0 is taken as "no clone was started". That case has
        // a fixed message, while the exception in the next one adds its own text to the message.
        _control->scriptResult(_catalogIdentity, "cloneEntityEntry", _control.marshalled(Ice::Int(0)));
        _catalog->cloneEntityEntry(gateId, Vsr::FULL, Vsr::EntityCloneJobFlagsNONE, Vsr::EntityEntryPtr());
        QTRY_COMPARE_WITH_TIMEOUT(statuses(entitySync, gateId), (QList<int>{ 1, 2 }), Wait);
        QVERIFY(logged(QStringLiteral("Could not start clone operation for entity 'lab-gate'")));
        QCOMPARE(reasons(gateId), QStringList{ QStringLiteral("Could not start clone operation for entity 'lab-gate'") });

        // A clone request that fails.
        entitySync.clear();
        _control->scriptException(_catalogIdentity, "cloneEntityEntry", "::Vsr::VsrError", "No room for a clone");
        _catalog->cloneEntityEntry(gateId, Vsr::FULL, Vsr::EntityCloneJobFlagsNONE, Vsr::EntityEntryPtr());
        QTRY_COMPARE_WITH_TIMEOUT(statuses(entitySync, gateId), (QList<int>{ 1, 2 }), Wait);
        QVERIFY(logged(QStringLiteral("Unable to clone entry lab-gate: No room for a clone")));
        QCOMPARE(reasons(gateId), QStringList{ QStringLiteral("Unable to clone entry lab-gate: No room for a clone") });

        // A move to another catalog that fails is logged; no status.
        entitySync.clear();
        // Nothing is scripted here: the platform itself rejects the unknown storage. The log line
        // is the sign that the answer has come, and only then does an empty status spy mean
        // something.
        _catalog->moveEntityEntry(gateId, QStringLiteral("no-such-storage"));
        QTRY_VERIFY_WITH_TIMEOUT(logged(QStringLiteral("Entity moving failed with vsr error Unknown file storage")),
                                 Wait);
        QVERIFY(entitySync.isEmpty());

        // A save state that cannot be discarded (the entry has none).
        entitySync.clear();
        _catalog->discardSaveState(gateId);
        QTRY_COMPARE_WITH_TIMEOUT(statuses(entitySync, gateId), (QList<int>{ 1, 2 }), Wait);
        QCOMPARE(reasons(gateId),
                 QStringList{ QStringLiteral("Could not discard the save state from entity 'lab-gate'") });

        // The deletion accepted: the entry leaves with the platform's push.
        QSignalSpy removed(_catalog, &EntityEntryCatalog::entityRemoved);
        // The scripted refusal was used up above, so this deletion reaches the platform. The entry
        // is passed as its id together with the id of its parent folder, and gate is not used
        // after this call.
        _catalog->deleteItems({}, { { gateId, { gate->parentId() } } });
        QTRY_COMPARE_WITH_TIMEOUT(removed.size(), 1, Wait);
        QCOMPARE(removed.first().first().toLongLong(), gateId);
        QVERIFY(!_catalog->entityEntry(gateId));

        // Requests on items the catalog does not hold send nothing.
        entitySync.clear();
        // Both calls find no item for the id and end before any status is set, which the empty spy
        // confirms. The log check belongs to the save state request.
        _catalog->deleteEntity(987654321, 0);
        _catalog->discardSaveState(987654321);
        QVERIFY(logged(QStringLiteral("Entity 987654321 could not be found in cache. The save state was not discarded.")));
        QVERIFY(entitySync.isEmpty());
    }

    // Lock pushes: the lock type of the first lock stays; an unlock that
    // overtakes its lock ends it; lock type 1 asks for the entity's
    // information.
    void locks()
    {
        EntityEntry* sw = entryNamed(QStringLiteral("core-switch"));
        QVERIFY(sw);
        const qlonglong id = sw->id();
        QSignalSpy updated(_catalog, &EntityEntryCatalog::entityUpdated);

        // The lock is fired as a push and not taken on the platform, so the test chooses the lock
        // type freely. 3 comes first and 2 second to tell the two locks apart.
        fire(_catalogIdentity, "entryLocked(Ice::Long,Ice::Int)",
             { QVariant::fromValue<Ice::Long>(id), QVariant::fromValue<Ice::Int>(3) });
        QTRY_VERIFY_WITH_TIMEOUT(sw->isLocked(), Wait);
        QCOMPARE(sw->lockType(), 3);
        QVERIFY(_catalog->isEntryLocked(id));
        fire(_catalogIdentity, "entryLocked(Ice::Long,Ice::Int)",
             { QVariant::fromValue<Ice::Long>(id), QVariant::fromValue<Ice::Int>(2) });
        // The second lock still causes an update although the type stays 3. The second emission
        // proves that it was handled; without it the type check could pass too early.
        QTRY_COMPARE_WITH_TIMEOUT(updated.size(), 2, Wait);
        QCOMPARE(_catalog->entryLockType(id), 3);

        // One unlock ends the state after two locks, so locks are not counted.
        fire(_catalogIdentity, "entryUnlocked(Ice::Long)", { QVariant::fromValue<Ice::Long>(id) });
        QTRY_VERIFY_WITH_TIMEOUT(!sw->isLocked(), Wait);
        QVERIFY(!_catalog->isEntryLocked(id));

        // The unlock first, then its lock: unlocked in the end.
        updated.clear();
        fire(_catalogIdentity, "entryUnlocked(Ice::Long)", { QVariant::fromValue<Ice::Long>(id) });
        fire(_catalogIdentity, "entryLocked(Ice::Long,Ice::Int)",
             { QVariant::fromValue<Ice::Long>(id), QVariant::fromValue<Ice::Int>(2) });
        // The two pushes cause three updates in all. The test waits for the third because the
        // entry is also unlocked before the lock arrives, and an earlier check would prove
        // nothing.
        QTRY_COMPARE_WITH_TIMEOUT(updated.size(), 3, Wait);
        QVERIFY(!sw->isLocked());
        QVERIFY(!_catalog->isEntryLocked(id));

        // In use by a live entity: the topology manager is asked.
        _control->clearCalls();
        fire(_catalogIdentity, "entryLocked(Ice::Long,Ice::Int)",
             { QVariant::fromValue<Ice::Long>(id), QVariant::fromValue<Ice::Int>(1) });
        // Reads the recorded calls afresh each time, so it can be polled by a QTRY macro. It
        // matches the called object and the operation but not the caller, so a request from the
        // session's catalog counts too.
        auto asked = [this](const std::string& operation) {
            for(const LocalMasterControl::CallRecord& call : _control->calls())
            {
                if(call.identity == _topologyManagerIdentity && call.operation == operation)
                {
                    return true;
                }
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(asked("requestGetEntityInfo"), Wait);
        QCOMPARE(sw->lockType(), 1);
        // The platform has the information ready: an updater follows it.
        fire(_topologyManagerIdentity, "requestEntityInfo(Ice::Long)", { QVariant::fromValue<Ice::Long>(id) });
        QTRY_VERIFY_WITH_TIMEOUT(asked("getEntityInfo"), Wait);
        // The updater is a QObject child of the entry, so it is found through the entry and would
        // be deleted with it.
        QVERIFY(sw->findChild<VsrClient::EntityEntryInfoUpdater*>());
        fire(_catalogIdentity, "entryUnlocked(Ice::Long)", { QVariant::fromValue<Ice::Long>(id) });
        QTRY_VERIFY_WITH_TIMEOUT(!sw->isLocked(), Wait);
        // Unlocking drops the live state: the status goes back to -1 at once, while the updater
        // may disappear a little later and is waited for.
        QCOMPARE(sw->entityStatus(), -1);
        QTRY_VERIFY_WITH_TIMEOUT(!sw->findChild<VsrClient::EntityEntryInfoUpdater*>(), Wait);
    }

    // An item's access lists sent from an edited copy: the copy goes at
    // once; a refusal and a missing right both reach the GUI.
    void aclUpdates()
    {
        EntityEntry* client = entryNamed(QStringLiteral("alpine-client"));
        QVERIFY(client);
        QSignalSpy aclFailed(_catalog, &EntityEntryCatalog::updateACLFailed);
        QSignalSpy failed(_catalog, &EntityEntryCatalog::requestFailed);

        // The QPointer shows that the copy is deleted inside the call. The caller gives up the
        // copy with the call and must not use it afterwards, while the cached entry with the same
        // id stays.
        QPointer<EntityEntry> copy(client->clone(nullptr));
        _catalog->setACLsForCatalogItem(copy.data());
        QVERIFY(copy.isNull());
        QCOMPARE(_catalog->entityEntry(client->id()), client);

        MessageRecorder::clear();
        _control->scriptResult(_catalogIdentity, "setACLsForCatalogItem", _control.marshalled(false));
        _catalog->setACLsForCatalogItem(client->clone(nullptr));
        QTRY_VERIFY_WITH_TIMEOUT(logged(QStringLiteral("Catalog item '%1' ACLs update failed").arg(client->id())), Wait);
        // Exactly one failure, so the accepted request before it announced none. A plain false
        // from the platform is reported with the item's id through requestFailed, not through
        // updateACLFailed.
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first().at(0).toLongLong(), client->id());
        QCOMPARE(failed.first().at(1).toString(), QStringLiteral("Catalog item '%1' ACLs update failed").arg(client->id()));

        _control->scriptException(_catalogIdentity, "setACLsForCatalogItem", "::Vsr::RightError", "No right here");
        _catalog->setACLsForCatalogItem(client->clone(nullptr));
        QTRY_COMPARE_WITH_TIMEOUT(aclFailed.size(), 1, Wait);
        QCOMPARE(aclFailed.first().first().toString(), QStringLiteral("No right here"));

        // Any exception here goes through updateACLFailed, but the text differs: a missing right
        // is passed on unchanged, as above, and another error gets the prefix checked below. The
        // expected count is 2 because the spy still holds the first one.
        _control->scriptException(_catalogIdentity, "setACLsForCatalogItem", "::Vsr::VsrError", "Storage offline");
        _catalog->setACLsForCatalogItem(client->clone(nullptr));
        QTRY_COMPARE_WITH_TIMEOUT(aclFailed.size(), 2, Wait);
        QVERIFY(aclFailed.last().first().toString().startsWith(QStringLiteral("Unknown error: ")));
    }

    // A clone job: the source shows status 1 while the job runs and 0 when
    // it ends; the clone arrives as a new entry.
    void cloneJob()
    {
        EntityEntry* source = entryNamed(QStringLiteral("debian-template"));
        QVERIFY(source);
        const qlonglong sourceId = source->id();
        QSignalSpy entitySync(_catalog, &EntityEntryCatalog::entitySyncingStateChanged);
        QSignalSpy added(_catalog, &EntityEntryCatalog::entityAdded);

        // ice_clone() gives a separate object, so the changes below do not touch the data of the
        // cached source. It returns the general Ice object type, hence the cast. The id is then
        // reset so that the request does not carry the source's id.
        Vsr::EntityEntryPtr request = Vsr::EntityEntryPtr::dynamicCast(source->entityEntryPtr()->ice_clone());
        request->id = 0;
        request->name = QStringLiteral("debian-clone");
        request->parentId = source->parentId();
        _catalog->cloneEntityEntry(sourceId, Vsr::FULL, Vsr::EntityCloneJobFlagsNONE, request);
        QCOMPARE(source->synchronizationStatus(), VsrClient::Synchronizing);
        // The arrival of the clone and the end of the job are separate events, so each gets its
        // own wait.
        QTRY_VERIFY_WITH_TIMEOUT(entryNamed(QStringLiteral("debian-clone")), Wait);
        QTRY_COMPARE_WITH_TIMEOUT(source->synchronizationStatus(), VsrClient::Synchronized, Wait);
        // Only the ends of the sequence are checked. The running job may report its state several
        // times, and the number of emissions in between is left open.
        QCOMPARE(statuses(entitySync, sourceId).first(), 1);
        QCOMPARE(statuses(entitySync, sourceId).last(), 0);
        QVERIFY(!source->isCloning());
        QCOMPARE(source->cloneProgress(), 0.0);
    }

    // A disk download hands the receiver a transfer client for the local
    // path; a failed request does not call it.
    void downloadDisk()
    {
        EntityEntry* web = entryNamed(QStringLiteral("debian-web"));
        QVERIFY(web);
        const Vsr::DomainEntryPtr domain = Vsr::DomainEntryPtr::dynamicCast(web->entityEntryPtr());
        // The cast gives null for data that is not a domain, and first() must not be called on an
        // empty list, so both are checked before a disk is used.
        QVERIFY(domain && !domain->disks.isEmpty());
        QTemporaryDir dir;
        const QString localPath = dir.filePath(QStringLiteral("disk0.qcow2"));

        // Declared before the first request and alive until the end of the function, so it
        // outlasts both answers.
        DownloadReceiver receiver;
        _catalog->downloadDisk(web->id(), domain->disks.first(), localPath, &receiver, SLOT(onDownload(VsrClient::FileTransferClient*)));
        QTRY_COMPARE_WITH_TIMEOUT(receiver.calls, 1, Wait);
        QVERIFY(receiver.client);
        QCOMPARE(receiver.client->localFilePath(), localPath);

        Vsr::Disk missing = domain->disks.first();
        // Changed in a copy of the disk, so the cached domain keeps its valid source.
        missing.source = QStringLiteral("no-such-disk");
        _catalog->downloadDisk(web->id(), missing, localPath, &receiver, "onDownload");
        // The log line shows that the failure has been answered. Only after it does the unchanged
        // count of 1 say that the receiver was not called.
        QTRY_VERIFY_WITH_TIMEOUT(logged(QStringLiteral("Disk download failed with vsr error")), Wait);
        QCOMPARE(receiver.calls, 1);
    }
};

// The moc output is included after this line because classes with Q_OBJECT are declared in this
// source file itself and moc's code needs their full definitions.
QTEST_MAIN(tst_VcEntityCatalog)
#include "tst_vcentitycatalog.moc"
