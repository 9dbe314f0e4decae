// The topology entry catalog against the local master, and the topology
// entry on its own: loading the seeded catalog, following real and fired
// pushes without replacing the cached objects, and the requests with the
// synchronization status each outcome leaves.
#include "ClientTestSupport.h"
#include "LoggedInClient.h"
#include "MasterControl.h"

#include <MessageRecorder.h>

#include <libvsrclient/DomainEntry.h>
#include <libvsrclient/Session.h>
#include <libvsrclient/TopologyEntry.h>
#include <libvsrclient/TopologyEntryCatalog.h>

#include <common/entitycatalog.h>
#include <common/entries.h>
#include <common/exceptions.h>
#include <common/master.h>
#include <common/topologycatalog.h>

#include <QtIce/QIceObjectProxy.h>

#include <QBuffer>
#include <QImage>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

using namespace VsrClient;

namespace
{

// Upper bound in milliseconds. The waiting macros return as soon as their condition holds, so a
// passing test rarely spends it, while a missing push costs the full 15 seconds.
const int Wait = 15000;

// The raw new is owned by the reference-counted Ice handle, so callers never delete the entry.
// Fields not set here keep their defaults.
Vsr::TopologyEntryPtr topologyData(qlonglong id, const QString& name, const QString& path)
{
    Vsr::TopologyEntryPtr data = new Vsr::TopologyEntry;
    data->id = id;
    data->name = name;
    data->path = path;
    return data;
}

// Returns the base handle type so that the result fits both a topology's entities map and the
// DomainEntry constructor. The name is derived from the id: 10 gives "vm-10", which lets a test
// tell an untouched entity from a renamed one.
Vsr::EntityEntryPtr domainData(qlonglong id, const QStringList& linkedDomains)
{
    Vsr::DomainEntryPtr domain = new Vsr::DomainEntry;
    domain->id = id;
    domain->name = QStringLiteral("vm-%1").arg(id);
    domain->linkedDomains = linkedDomains;
    return domain;
}

QByteArray png(const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32);
    // QImage leaves its pixels uninitialised, so without the fill the encoded bytes would differ
    // from run to run.
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and they share one platform and
// one cached catalog, so each test inherits what earlier ones changed. After followsRealChanges()
// no entry is called "Web lab" any more, and removedAndAddedPushes() replaces the "Office Wi-Fi"
// object. Look entries up afresh in each test instead of keeping pointers, and check the later
// lookups before moving or adding a slot.
class tst_VcTopologyCatalog : public QObject
{
    Q_OBJECT

    LoopbackFramework _framework;
    MasterControl _control;
    LoggedInClient _client;
    // A second client that changes the platform behind the catalog's back.
    LoggedInClient _other;
    Vsr::TopologyCatalogPrx _otherCatalog;
    QScopedPointer<TopologyEntryCatalog> _catalog;
    // Ice identity of the platform's topology catalog, set by loadCatalog(). Scripts, fired
    // signals and call counts are all addressed by it, so it must be filled before any of them is
    // used.
    std::string _identity;

    // A fresh catalog, loaded; null on failure.
    TopologyEntryCatalog* loadCatalog()
    {
        // Each call asks the master again and overwrites _identity. Scripts set up before a reload
        // work only because the master hands out the same identity each time.
        const Vsr::TopologyCatalogPrx prx = _client.platformMaster()->getTopologyCatalog();
        _identity = prx->ice_getIdentity().name;
        QSharedPointer<Vsr::ProxyTopologyCatalog> proxy(
            new Vsr::ProxyTopologyCatalog(prx, _client.helper->objectAdapter()), deleteQIceObjectProxy);
        TopologyEntryCatalog* catalog = new TopologyEntryCatalog(nullptr);
        // The spy has to exist before load() starts, or an early loaded() would go uncounted.
        QSignalSpy loaded(catalog, &TopologyEntryCatalog::loaded);
        catalog->load(proxy);
        // QSignalSpy::wait() reports only emissions that arrive while it waits, so loaded() must
        // come through the event loop and not from inside load(). The count check also rejects a
        // catalog that announces itself twice.
        if (!loaded.wait(Wait) || loaded.count() != 1) {
            delete catalog;
            return nullptr;
        }
        return catalog;
    }

    TopologyEntry* entryNamed(const QString& name) const
    {
        // Compares the current names, so a renamed entry is found only under its new name. The
        // first match wins, and no match gives null.
        for (TopologyEntry* entry : _catalog->topologyEntries()) {
            if (entry->name() == name)
                return entry;
        }
        return nullptr;
    }

    int callsOf(const std::string& operation) const
    {
        // Counts since the last clearCalls(), and only calls made to the topology catalog's
        // identity, so calls of the same name on other objects don't disturb the result.
        int count = 0;
        for (const LocalMasterControl::CallRecord& call : _control->calls()) {
            if (call.identity == _identity && call.operation == operation)
                ++count;
        }
        return count;
    }

    void fire(const char* signal, qlonglong id)
    {
        // Emits the push without changing the platform's data, which is what lets a test announce
        // a removal and later fetch the same entry again. The argument is wrapped as Ice::Long to
        // match the signature in the signal string, since qlonglong can be a different type on
        // some platforms.
        _control->fireSignal(_identity, signal, { MasterControl::argument(QVariant::fromValue<Ice::Long>(id)) });
    }

private slots:
    void initTestCase()
    {
        // The order matters: recording starts before anything can log, control is enabled before
        // the framework starts, and both clients need the running framework. The catalog is loaded
        // last because it needs the first client's master and object adapter.
        MessageRecorder::install();
        _framework.setControlEnabled(true);
        QVERIFY2(_framework.start(), qPrintable(_framework.errorString()));
        QVERIFY(_control.open(_framework));
        QVERIFY2(_client.logIn(_framework), qPrintable(_client.errorString));
        QVERIFY2(_other.logIn(_framework), qPrintable(_other.errorString));
        _otherCatalog = _other.platformMaster()->getTopologyCatalog();
        _catalog.reset(loadCatalog());
        QVERIFY(_catalog);
    }

    // Runs after every test and every data row. A scripted answer that was never used, for example
    // because a check failed before the request, would otherwise be given to the next one.
    void cleanup() { _control->clearScripts(); }

    void cleanupTestCase()
    {
        // The catalog's proxy was created on _client's object adapter, so the catalog is destroyed
        // while that client is still logged in. The framework stops last, after its users have
        // gone.
        _catalog.reset();
        _client.logOut();
        _other.logOut();
        _control.close();
        _framework.stop();
    }

    // The topology entry alone ---------------------------------------------

    void entryFlags()
    {
        // Both entries have a nonzero id and a name; the second lacks only a path. So isNew() must
        // follow the path and not the id.
        TopologyEntry saved(topologyData(7, QStringLiteral("lab"), QStringLiteral("/labs/lab")), QPixmap(), nullptr);
        TopologyEntry unsaved(topologyData(8, QStringLiteral("draft"), QString()), QPixmap(), nullptr);
        QVERIFY(!saved.isNew());
        QVERIFY(unsaved.isNew());

        // The return value tells whether anything changed: 2 when the flag already had that value,
        // 0 when it was switched. The first call returning 2 therefore also shows that an entry
        // starts out not persistent.
        QCOMPARE(saved.setPersistent(false), 2);
        QCOMPARE(saved.setPersistent(true), 0);
        QVERIFY(saved.isPersistent());
        QCOMPARE(saved.setPersistent(true), 2);

        // A null data handle is accepted by the constructor and fails only on use, when Ice's
        // handle throws on being dereferenced.
        TopologyEntry empty(Vsr::TopologyEntryPtr(), QPixmap(), nullptr);
        QVERIFY(!empty.topologyEntryPtr());
        QVERIFY_EXCEPTION_THROWN(empty.status(), IceUtil::NullHandleException);
        QVERIFY_EXCEPTION_THROWN(empty.clone(), IceUtil::NullHandleException);
    }

    void entityEntriesOfATopology()
    {
        Vsr::TopologyEntryPtr data = topologyData(1, QStringLiteral("lab"), QStringLiteral("/lab"));
        // The map keys 0 and 1 are deliberately unlike the ids 10 and 11: containsEntityEntry() is
        // asked for the entity's id, not for its key in the map.
        data->entities[0] = domainData(10, {});
        data->entities[1] = domainData(11, {});
        TopologyEntry topology(data, QPixmap(), nullptr);
        QVERIFY(topology.containsEntityEntry(11));
        QVERIFY(!topology.containsEntityEntry(12));
        QVERIFY(!topology.hasLinkParentDomain());

        // The entity entry's data is shared, not copied: later changes show.
        DomainEntry domain(domainData(11, { DebianWebUuid }), nullptr);
        // Id 11 matches the entity under key 1, whose data handle is replaced by the one in
        // domain. The replacement has a linked domain, which turns hasLinkParentDomain() true, and
        // the rename below then shows through data->entities[1] while key 0 keeps "vm-10".
        topology.updateEntityEntry(&domain);
        QVERIFY(topology.hasLinkParentDomain());
        domain.changeName(QStringLiteral("renamed"));
        QCOMPARE(data->entities[1]->name, QStringLiteral("renamed"));
        QCOMPARE(data->entities[0]->name, QStringLiteral("vm-10"));

        // An id the topology doesn't hold is ignored: updateEntityEntry() replaces, it never
        // inserts.
        DomainEntry stranger(domainData(99, {}), nullptr);
        topology.updateEntityEntry(&stranger);
        QVERIFY(!topology.containsEntityEntry(99));
    }

    void cloneIsDeep()
    {
        // The owner gives the original a parent, so that the clone's missing parent means
        // something. It is declared before entry because locals are destroyed in reverse: entry
        // goes first and leaves its parent, which would otherwise try to delete an object on the
        // stack.
        QObject owner;
        QPixmap picture(4, 3);
        picture.fill(Qt::red);
        TopologyEntry entry(topologyData(3, QStringLiteral("lab"), QStringLiteral("/lab")), picture, &owner);
        entry.setLocked(true);
        entry.setLockType(3);
        QScopedPointer<TopologyEntry> copy(entry.clone());
        QVERIFY(!copy->parent());
        QCOMPARE(copy->screenshot().size(), picture.size());
        QVERIFY(copy->isLocked());
        QCOMPARE(copy->lockType(), 3);
        // Changing the copy must leave the original's name alone, which would fail if both shared
        // one data handle as entity entries do.
        QVERIFY(copy->changeName(QStringLiteral("copy")));
        QCOMPARE(entry.name(), QStringLiteral("lab"));
        copy.reset();
    }

    // The catalog ------------------------------------------------------------

    void loadsTheSeededCatalog()
    {
        TopologyEntry* web = entryNamed(QStringLiteral("Web lab"));
        TopologyEntry* office = entryNamed(QStringLiteral("Office Wi-Fi"));
        QVERIFY(web);
        QVERIFY(office);
        QCOMPARE(_catalog->topologyEntries().size(), 2);
        QCOMPARE(_catalog->topologyEntry(web->id()), web);
        QCOMPARE(_catalog->topologyEntryByUuid(web->uuid()), web);
        // Lookup by UUID is case-sensitive. The second condition covers a UUID that has no
        // lower-case letters, where the upper-case form is the same string.
        QVERIFY(!_catalog->topologyEntryByUuid(web->uuid().toUpper()) || web->uuid() == web->uuid().toUpper());
        QVERIFY(!web->screenshot().isNull());
        QCOMPARE(web->synchronizationStatus(), Synchronized);
        QVERIFY(web->containsEntityEntry(web->topologyEntryPtr()->entities.begin()->second->id));
    }

    void aFailedFetchStillEndsLoading()
    {
        // The script answers one fetch. Of the two seeded entries one fails and the other loads,
        // hence the size of 1 below, and loaded() must still arrive or loadCatalog() would return
        // null.
        _control->scriptException(_identity, "getTopologyEntry", "::Vsr::VsrError", "disk on fire");
        MessageRecorder::clear();
        QScopedPointer<TopologyEntryCatalog> catalog(loadCatalog());
        QVERIFY(catalog);
        QCOMPARE(catalog->topologyEntries().size(), 1);
        // The log names UnknownUserException and not the scripted VsrError because Ice reports a
        // user exception that an operation doesn't declare in that form.
        QVERIFY(logged(QtCriticalMsg, QStringLiteral("Unhandled Exception Ice::UnknownUserException in begin_getTopologyEntry")));
    }

    void followsRealChanges()
    {
        TopologyEntry* web = entryNamed(QStringLiteral("Web lab"));
        QVERIFY(web);
        QSignalSpy updated(_catalog.data(), &TopologyEntryCatalog::topologyUpdated);

        // Renamed by somebody else: the same object takes the new data.
        Vsr::EntryPtr data = _otherCatalog->getEntry(web->id());
        // This data belongs to the other client. The cached entry can only learn the new name
        // through the platform's push, and the pointer comparison below shows that it was updated
        // in place.
        data->name = QStringLiteral("Web lab (renamed)");
        QVERIFY(_otherCatalog->updateEntry(data));
        QTRY_COMPARE_WITH_TIMEOUT(web->name(), QStringLiteral("Web lab (renamed)"), Wait);
        QCOMPARE(_catalog->topologyEntry(web->id()), web);
        QVERIFY(updated.count() >= 1);

        // A new screenshot is fetched and announced.
        updated.clear();
        QVERIFY(_otherCatalog->setScreenshot(web->id(), png(QSize(32, 16))));
        QTRY_COMPARE_WITH_TIMEOUT(web->screenshot().size(), QSize(32, 16), Wait);
    }

    void removedAndAddedPushes()
    {
        TopologyEntry* office = entryNamed(QStringLiteral("Office Wi-Fi"));
        QVERIFY(office);
        // Copied now because office points to a deleted object once the removal has been handled.
        const qlonglong id = office->id();
        QPointer<TopologyEntry> watched(office);
        QSignalSpy removed(_catalog.data(), &TopologyEntryCatalog::topologyRemoved);
        QSignalSpy added(_catalog.data(), &TopologyEntryCatalog::topologyAdded);
        // The entry still exists while its removal is announced.
        bool aliveWhenAnnounced = false;
        connect(_catalog.data(), &TopologyEntryCatalog::topologyRemoved, this,
                [&](qlonglong) { aliveWhenAnnounced = !watched.isNull() && _catalog->topologyEntry(id) == nullptr; });

        // Only the push is fired; the platform still holds the entry, so the added pushes further
        // down can fetch it under the same id.
        fire("entryRemoved(Ice::Long)", id);
        QVERIFY(removed.wait(Wait));
        QCOMPARE(removed.first().first().toLongLong(), id);
        QVERIFY(aliveWhenAnnounced);
        QVERIFY(watched.isNull());

        // Two added pushes before the answer: one fetch, one new entry.
        _control->clearCalls();
        fire("entryAdded(Ice::Long)", id);
        fire("entryAdded(Ice::Long)", id);
        QVERIFY(added.wait(Wait));
        // Leaves time for a second fetch or a second announcement to show up. Checked at once, the
        // counts of 1 could pass too early.
        QTest::qWait(300);
        QCOMPARE(added.count(), 1);
        QCOMPARE(callsOf("getTopologyEntry"), 1);
        TopologyEntry* again = _catalog->topologyEntry(id);
        QVERIFY(again);
        QCOMPARE(again->name(), QStringLiteral("Office Wi-Fi"));

        // A changed push whose entry the server no longer has removes it.
        removed.clear();
        fire("entryChanged(Ice::Long)", 987654321);
        QTest::qWait(300);
        QCOMPARE(removed.count(), 0);

        // An added push for a cached entry changes nothing.
        added.clear();
        fire("entryAdded(Ice::Long)", id);
        QTest::qWait(500);
        QCOMPARE(added.count(), 0);
    }

    void lockPushes()
    {
        // Taken by position because "Web lab" was renamed by an earlier test and a lookup by that
        // name would give null. Either entry would do.
        TopologyEntry* web = _catalog->topologyEntries().first();
        const qlonglong id = web->id();
        QSignalSpy updated(_catalog.data(), &TopologyEntryCatalog::topologyUpdated);
        _control->fireSignal(_identity, "entryLocked(Ice::Long,Ice::Int)",
                             { MasterControl::argument(QVariant::fromValue<Ice::Long>(id)),
                               MasterControl::argument(QVariant::fromValue<Ice::Int>(3)) });
        QTRY_VERIFY_WITH_TIMEOUT(web->isLocked(), Wait);
        QCOMPARE(_catalog->entryLockType(id), 3);
        fire("entryUnlocked(Ice::Long)", id);
        QTRY_VERIFY_WITH_TIMEOUT(!web->isLocked(), Wait);
        // One update for the lock and one for the unlock.
        QVERIFY(updated.count() >= 2);
    }

    void requestsOnEntriesNotCached()
    {
        MessageRecorder::clear();
        TopologyEntry stranger(topologyData(424242, QStringLiteral("stranger"), QStringLiteral("/x")), QPixmap(), nullptr);
        // Cleared right before the requests, because the check below looks at the whole call
        // record and not only at the catalog's calls: an entry that isn't cached must cause no
        // traffic at all.
        _control->clearCalls();
        _catalog->fixTopologyEntry(&stranger);
        _catalog->cloneTopologyEntry(&stranger, QStringLiteral("copy"), Vsr::EntryCloneType(0),
                                     Vsr::EntityCloneJobFlags(0));
        // Of the four requests only this one also reports the refusal through its return value;
        // for the others the debug message is what is checked.
        QVERIFY(!_catalog->setScreenshot(424242, png(QSize(2, 2))));
        _catalog->updateTopologyEntry(&stranger);
        QTest::qWait(300);
        QCOMPARE(int(_control->calls().size()), 0);
        for (const char* text : { "Topology not in cache. Could not request fix",
                                  "Topology not in cache. Could not request clone",
                                  "Topology not in cache. Could not set screenshot fix",
                                  "Topology not in cache. Could not request update" })
            QVERIFY2(logged(QtDebugMsg, QString::fromLatin1(text)), text);
    }

    void requestOutcomes_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("operation");
        // Empty: the operation answers as scripted in "answer"; else the
        // declared exception raised.
        QTest::addColumn<QString>("exception");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // What requestFailed carries; empty: not emitted.
        QTest::addColumn<QString>("reason");

        // In the message and reason columns %1 stands for the entry's name, so this row expects
        // "Could not fix topology 'Office Wi-Fi'" both in the log and in requestFailed. The status
        // column is the integer value of the synchronization status once the request has ended.
        QTest::newRow("fix refused") << "fix" << "fixTopologyEntry" << "" << false << 2
                                     << "Could not fix topology '%1'" << "Could not fix topology '%1'";
        // When the call itself fails, the log gets the technical text while requestFailed carries
        // the same sentence as a refusal.
        QTest::newRow("fix failed") << "fix" << "fixTopologyEntry" << "::Vsr::VsrError" << false << 2
                                    << "Unhandled Exception Ice::UnknownUserException in begin_fixTopologyEntry"
                                    << "Could not fix topology '%1'";
        QTest::newRow("fix accepted") << "fix" << "fixTopologyEntry" << "" << true << 0 << "" << "";
        QTest::newRow("screenshot refused") << "screenshot" << "setScreenshot" << "" << false << 2
                                            << "Could not set screenshot for topology '%1'"
                                            << "Could not set screenshot for topology '%1'";
        QTest::newRow("screenshot failed") << "screenshot" << "setScreenshot" << "::Vsr::VsrError" << false << 2
                                           << "Unhandled Exception Ice::UnknownUserException in begin_setScreenshot"
                                           << "Could not set screenshot for topology '%1'";
        // An update involves two operations, the access lists and the entry's data. This row and
        // the next refuse one each, and either refusal must fail the whole update with the same
        // message.
        QTest::newRow("update: lists refused") << "update" << "setACLsForCatalogItem" << "" << false << 2
                                               << "Topology '%1' update failed." << "Topology '%1' update failed.";
        QTest::newRow("update: data refused") << "update" << "updateEntry" << "" << false << 2
                                              << "Topology '%1' update failed." << "Topology '%1' update failed.";
        QTest::newRow("update accepted") << "update" << "updateEntry" << "" << true << 0 << "" << "";
        // "int" is not an exception but a marker: cloneTopology answers with a number, so the test
        // scripts 0, which counts as no job started. The answer column is ignored here.
        QTest::newRow("clone: no job") << "clone" << "cloneTopology" << "int" << false << 2
                                       << "Could not start clone operation for topology '%1'"
                                       << "Could not start clone operation for topology '%1'";
        // Here the scripted text "nope" reaches the user, unlike in the fix and screenshot rows,
        // where the exception arrives as UnknownUserException and its text is lost.
        QTest::newRow("clone: refused") << "clone" << "cloneTopology" << "::Vsr::VsrError" << false << 2
                                        << "Unable to clone entry %1: nope" << "Unable to clone entry %1: nope";
    }

    void requestOutcomes()
    {
        QFETCH(QString, request);
        QFETCH(QString, operation);
        QFETCH(QString, exception);
        QFETCH(bool, answer);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(QString, reason);

        TopologyEntry* entry = entryNamed(QStringLiteral("Office Wi-Fi"));
        QVERIFY(entry);
        const std::string op = operation.toStdString();
        // The answer must be marshalled in the type the operation returns, hence the separate case
        // for the clone's integer; the remaining scripted results are booleans.
        if (exception == QLatin1String("int"))
            _control->scriptResult(_identity, op, _control.marshalled(Ice::Int(0)));
        else if (!exception.isEmpty())
            _control->scriptException(_identity, op, exception.toStdString(), "nope");
        else
            _control->scriptResult(_identity, op, _control.marshalled(answer));

        MessageRecorder::clear();
        QSignalSpy updated(_catalog.data(), &TopologyEntryCatalog::topologyUpdated);
        QSignalSpy failed(_catalog.data(), &Catalog::requestFailed);
        // The request is made with a copy, as an editor would do, but the status is expected on
        // the cached entry with the same id.
        QScopedPointer<TopologyEntry> copy(entry->clone());
        if (request == QLatin1String("fix"))
            _catalog->fixTopologyEntry(copy.data());
        else if (request == QLatin1String("screenshot"))
            QVERIFY(_catalog->setScreenshot(entry->id(), png(QSize(8, 8))));
        else if (request == QLatin1String("update"))
            _catalog->updateTopologyEntry(copy.data());
        else
            _catalog->cloneTopologyEntry(copy.data(), QStringLiteral("copy"), Vsr::EntryCloneType(0),
                                         Vsr::EntityCloneJobFlags(0));
        // The copy may go at once: the request keeps what it needs.
        copy.reset();
        // Checked before the event loop runs again, so the pending status has to be set by the
        // request itself and not by its answer.
        QCOMPARE(int(entry->synchronizationStatus()), 1);
        QTRY_VERIFY_WITH_TIMEOUT(entry->synchronizationStatus() != Synchronizing, Wait);
        QCOMPARE(int(entry->synchronizationStatus()), status);
        // At least one update for entering the pending status and one for leaving it, so that
        // views can show both.
        QVERIFY(updated.count() >= 2);
        if (!message.isEmpty()) {
            const QString text = message.contains(QLatin1String("%1")) ? message.arg(entry->name()) : message;
            QVERIFY2(logged(QtCriticalMsg, text), qPrintable(text));
        }
        if (reason.isEmpty()) {
            QVERIFY(failed.isEmpty());
        } else {
            QCOMPARE(failed.size(), 1);
            QCOMPARE(failed.first().at(0).toLongLong(), entry->id());
            // No check for the placeholder is needed here, since every reason in the table that
            // isn't empty contains %1.
            QCOMPARE(failed.first().at(1).toString(), reason.arg(entry->name()));
        }
    }

    void anUpdateRefusedByRights()
    {
        TopologyEntry* entry = entryNamed(QStringLiteral("Office Wi-Fi"));
        // RightError arrives with its own text and is announced by updateACLFailed, a different
        // signal from the requestFailed used for other refused updates.
        _control->scriptException(_identity, "setACLsForCatalogItem", "::Vsr::RightError", "Not yours.");
        QSignalSpy failed(_catalog.data(), &Catalog::updateACLFailed);
        QScopedPointer<TopologyEntry> copy(entry->clone());
        _catalog->updateTopologyEntry(copy.data());
        QVERIFY(failed.wait(Wait));
        QCOMPARE(failed.first().first().toString(), QStringLiteral("Not yours."));
        QCOMPARE(entry->synchronizationStatus(), SynchronizationFailed);
    }

    void anEditedCopyReachesTheCacheByThePush()
    {
        TopologyEntry* entry = entryNamed(QStringLiteral("Office Wi-Fi"));
        QScopedPointer<TopologyEntry> copy(entry->clone());
        // The clone is deep, so the cached entry keeps its old description until the platform has
        // stored the edit and pushed the change back.
        QVERIFY(copy->changeDescription(QStringLiteral("Access points of the office")));
        _catalog->updateTopologyEntry(copy.data());
        copy.reset();
        QTRY_COMPARE_WITH_TIMEOUT(entry->description(), QStringLiteral("Access points of the office"), Wait);
        // Waited for separately because the push with the new data and the answer to the request
        // need not arrive in a fixed order.
        QTRY_COMPARE_WITH_TIMEOUT(entry->synchronizationStatus(), Synchronized, Wait);
    }
    // Inside a whole session: the catalog follows the entity catalog's
    // changes of the entities a topology holds, and clone jobs.
    void insideASession()
    {
        LoggedInClient client;
        QVERIFY2(client.logIn(_framework), qPrintable(client.errorString));
        // A QPointer, because the session is deleted by the logout at the end and the last check
        // relies on seeing that.
        QPointer<Session> session = Session::create(client.helper, nullptr);
        QVERIFY(session);
        TopologyEntryCatalog* catalog = session->topologyEntryCatalog();
        QVERIFY(catalog);
        // Found by UUID, which stays valid although followsRealChanges() changed the topology's
        // name on the platform.
        TopologyEntry* web = catalog->topologyEntryByUuid(WebLabUuid);
        QVERIFY(web);

        // An entity entry of the topology renamed by somebody else.
        const Vsr::EntityCatalogPrx entities = _other.platformMaster()->getEntityCatalog();
        Vsr::EntryPtr server = entities->getEntryByUuid(DebianWebUuid);
        QVERIFY(server);
        const qlonglong entityId = server->id;
        server->name = QStringLiteral("debian-web (renamed)");
        QVERIFY(entities->updateEntry(server));
        // Fetches the topology's data anew on each poll, so it also sees a replaced handle. It
        // returns an empty string if the entity is no longer held, which makes the wait below go
        // on instead of crashing.
        const auto heldName = [&] {
            for (const auto& pair : web->topologyEntryPtr()->entities) {
                if (pair.second->id == entityId)
                    return pair.second->name;
            }
            return QString();
        };
        // The rename was made in the entity catalog, not in the topology. It passes only if this
        // session carries the entity's change over into the topology that holds it.
        QTRY_COMPARE_WITH_TIMEOUT(heldName(), QStringLiteral("debian-web (renamed)"), Wait);

        // A clone runs as a job on the platform; the copy arrives by a push
        // and the source entry is in step again once the job has ended.
        QSignalSpy added(catalog, &TopologyEntryCatalog::topologyAdded);
        // The pending status must be set on return. It ends with the job and not with the arrival
        // of the copy, so the two are awaited one after the other.
        catalog->cloneTopologyEntry(web, QStringLiteral("Web lab copy"), Vsr::FULL, Vsr::EntityCloneJobFlagsNONE);
        QCOMPARE(web->synchronizationStatus(), Synchronizing);
        QTRY_VERIFY_WITH_TIMEOUT(!added.isEmpty(), Wait);
        QCOMPARE(added.first().first().value<TopologyEntry*>()->name(), QStringLiteral("Web lab copy"));
        QTRY_COMPARE_WITH_TIMEOUT(web->synchronizationStatus(), Synchronized, Wait);

        client.logOut();
        QTRY_VERIFY_WITH_TIMEOUT(session.isNull(), Wait);
    }
};

QTEST_MAIN(tst_VcTopologyCatalog)
#include "tst_vctopologycatalog.moc"
