// The live wire and domain against the local master, over the seeded
// topology "Web lab" opened through the session's topology manager with its
// content loaded: the wires hold their layouts and the names of their ends,
// send changed link values and are removed through the topology; the domain
// reads its entry, runs its own life cycle (suspend, save, and resume,
// restore or wake-up in place of a start) and commits an immutable domain's
// changes; its memory dumps follow the platform's events, are read, downloaded
// and removed. One scripted failure each.
#include "ClientTestSupport.h"
#include "LoggedInClient.h"
#include "MasterControl.h"

#include <MessageRecorder.h>

#include <libvsrclient/DomainEntry.h>
#include <libvsrclient/FileTransferClient.h>
#include <libvsrclient/MemoryDump.h>
#include <libvsrclient/Session.h>
#include <libvsrclient/Topology.h>
#include <libvsrclient/TopologyManager.h>
#include <libvsrclient/WireEntry.h>
#include <libvsrclient/entity/DomainEntity.h>
#include <libvsrclient/entity/WireEntity.h>

#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace VsrClient;

namespace
{

const int Wait = 20000;

} // namespace

// Takes the file transfer clients that a dump download hands over.
class TransferReceiver : public QObject
{
    Q_OBJECT

public:
    int calls = 0;
    QPointer<FileTransferClient> client;

public Q_SLOTS:
    void take(VsrClient::FileTransferClient* transfer)
    {
        ++calls;
        client = transfer;
    }
};

class tst_VcWireDomain : public QObject
{
    Q_OBJECT

    LoopbackFramework _framework;
    LoggedInClient _client;
    MasterControl _control;
    QPointer<Topology> _topology;
    QPointer<DomainEntity> _domain;
    qint64 _statusIndex = 100000;

    static std::string identityOf(const QIceObjectProxy* proxy)
    {
        return proxy ? proxy->iceObjectProxy()->ice_getIdentity().name : std::string();
    }

    std::string domainIdentity() const { return identityOf(_domain->domainProxy().data()); }
    std::string topologyIdentity() const { return identityOf(_topology->proxy().data()); }
    std::string wireIdentity(const WireEntity* wire) const
    {
        const QList<Vsr::TopologyLink> links = _topology->links(wire->id());
        return links.isEmpty() || !links.first().wire ? std::string()
                                                     : links.first().wire->ice_getIdentity().name;
    }

    // The operations that object received, subscriptions left out.
    QStringList requests(const std::string& identity) const
    {
        QStringList operations;
        for (const LocalMasterControl::CallRecord& call : _control->calls()) {
            if (call.identity == identity && call.operation != "connect" && call.operation != "disconnect")
                operations.append(QString::fromStdString(call.operation));
        }
        return operations;
    }

    // The wire whose from end is plugged into that entity port.
    WireEntity* wireFrom(const QString& fromEndName) const
    {
        for (GenericEntity* generic : _topology->wires()) {
            WireEntity* wire = qobject_cast<WireEntity*>(generic);
            if (wire && wire->wireEntry() && wire->wireEntry()->fromEndName() == fromEndName)
                return wire;
        }
        return nullptr;
    }

    void fireDomain(const char* signal, const QVariantList& arguments)
    {
        LocalMasterControl::VariantList encoded;
        for (const QVariant& argument : arguments)
            encoded.push_back(MasterControl::argument(argument));
        _control->fireSignal(domainIdentity(), signal, encoded);
    }

    // Waits until the domain reports that status.
    bool reaches(int status) { return QTest::qWaitFor([&] { return _domain->status() == status; }, Wait); }

private Q_SLOTS:
    void initTestCase()
    {
        MessageRecorder::install();
        const QString failure = startWithControl(_framework, _client, _control);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        Session* session = Session::create(_client.helper, this);
        QVERIFY(session);
        QVERIFY(session->topologyManager());

        session->topologyManager()->loadTopologyByUUID(WebLabUuid, [this](Topology* topology) { _topology = topology; });
        QTRY_VERIFY_WITH_TIMEOUT(_topology, Wait);
        QSignalSpy contentLoaded(_topology.data(), &Topology::contentLoaded);
        _topology->loadContent();
        QVERIFY(_topology->isContentLoaded() || contentLoaded.wait(Wait));

        for (GenericEntity* entity : _topology->entities()) {
            if (entity->name() == QLatin1String("debian-web"))
                _domain = qobject_cast<DomainEntity*>(entity);
        }
        QVERIFY(_domain);
    }

    void cleanup()
    {
        if (_control.proxy())
            _control->clearScripts();
    }

    void cleanupTestCase()
    {
        // The domain's console goes with the domain's run.
        if (_domain && _domain->domainProxy()) {
            const Vsr::EntityPrx entity = Vsr::EntityPrx::uncheckedCast(_domain->domainProxy()->iceObjectProxy());
            entity->stop();
            QTRY_VERIFY_WITH_TIMEOUT(entity->getStatus() != Vsr::STARTED && entity->getStatus() != Vsr::BUSY, Wait);
        }
        _client.logOut();
        QTRY_VERIFY_WITH_TIMEOUT(Session::instance() == nullptr, Wait);
        // The platform goes first: the control's connection then drops at
        // once instead of closing gracefully.
        _framework.stop();
        _control.close();
    }

    // Each wire holds its layout, with its own id and drawing mode, and the
    // names of both ends written from the topology's links once loaded.
    void wireHoldsLayoutAndEndNames_data()
    {
        QTest::addColumn<QString>("fromEnd");
        QTest::addColumn<QString>("toEnd");
        QTest::addColumn<int>("visualLayout");
        QTest::newRow("straight") << "debian-web:0" << "core-switch:0" << int(WireEntity::BASIC);
        QTest::newRow("one bend") << "alpine-client:0" << "core-switch:1" << int(WireEntity::ONE_ANGLE);
    }

    void wireHoldsLayoutAndEndNames()
    {
        QFETCH(QString, fromEnd);
        QFETCH(QString, toEnd);
        QFETCH(int, visualLayout);
        QCOMPARE(_topology->wires().size(), 2);
        WireEntity* wire = wireFrom(fromEnd);
        QVERIFY2(wire, qPrintable(fromEnd));
        QCOMPARE(wire->entryTypeId(), QStringLiteral("::Vsr::WireEntry"));
        QCOMPARE(wire->wireEntry()->toEndName(), toEnd);
        QVERIFY(wire->layout());
        QCOMPARE(qlonglong(wire->layout()->id), wire->id());
        QCOMPARE(int(wire->visualLayout()), visualLayout);
        QVERIFY(!wireIdentity(wire).empty());
    }

    // A changed link value goes to the platform in one updateEntry with the
    // working copy and comes back by the entry push; an unchanged one sends
    // nothing.
    void wireSendsChangedLinkValues()
    {
        WireEntity* wire = wireFrom(QStringLiteral("debian-web:0"));
        QVERIFY(wire);
        const std::string identity = wireIdentity(wire);
        const int delay = wire->delayLeftToRight();
        const int mtu = wire->mtuRightToLeft();
        QCOMPARE(delay, wire->wireEntry()->delayForward());
        QCOMPARE(mtu, wire->wireEntry()->mtuBackward());
        _control->clearCalls();

        QSignalSpy entryChanged(wire, &GenericEntity::entryChanged);
        wire->setDelayLeftToRight(delay);
        wire->setDelayLeftToRight(delay + 25);
        QVERIFY(entryChanged.wait(Wait));
        QCOMPARE(wire->delayLeftToRight(), delay + 25);
        QCOMPARE(wire->wireEntry()->delayForward(), delay + 25);
        QVERIFY(wire->currentWireEntry() == wire->wireEntry());

        wire->setDelayLeftToRight(delay + 25);
        wire->setMtuRightToLeft(mtu + 100);
        QVERIFY(entryChanged.wait(Wait));
        QCOMPARE(wire->mtuRightToLeft(), mtu + 100);
        QCOMPARE(wire->delayLeftToRight(), delay + 25);
        QCOMPARE(requests(identity).count(QStringLiteral("updateEntry")), 2);
    }

    // Removing a wire asks the topology to remove it; a refusal is reported
    // by the topology and the wire stays.
    void wireRemovalGoesThroughTopology()
    {
        WireEntity* wire = wireFrom(QStringLiteral("alpine-client:0"));
        QVERIFY(wire);
        _control->clearCalls();
        _control->scriptResult(topologyIdentity(), "removeEntity", _control.marshalled(false));
        MessageRecorder::clear();
        wire->remove();
        QTRY_VERIFY_WITH_TIMEOUT(logged(QtCriticalMsg, QStringLiteral("Unable to remove wire %1").arg(wire->id())),
                                 Wait);
        QVERIFY(requests(topologyIdentity()).contains(QStringLiteral("removeEntity")));
        QVERIFY(requests(wireIdentity(wire)).isEmpty());
        QVERIFY(_topology->wires().value(wire->id()) == wire);
    }

    // The domain reads its entry: snapshots and their names in the entry's
    // order, the current snapshot from the entry itself, the immutable flag
    // and the USB controller version from the working copy when there is one.
    void domainReadsEntry()
    {
        QCOMPARE(_domain->entryTypeId(), QStringLiteral("::Vsr::DomainEntry"));
        DomainEntry* entry = qobject_cast<DomainEntry*>(_domain->entry());
        QVERIFY(entry);
        QVERIFY(_domain->domainEntry() == entry);
        QCOMPARE(_domain->snapshots().size(), entry->snapshots().size());
        QStringList names;
        for (const Vsr::Snapshot& snapshot : entry->snapshots())
            names.append(snapshot.name);
        QCOMPARE(_domain->snapshotNames(), names);
        QCOMPARE(_domain->currentSnapshotName(), entry->currentSnapshotName());
        QCOMPARE(_domain->isImmutable(), entry->isImmutable());
        QCOMPARE(_domain->usbControllerVersion(), entry->usbControllerVersion());

        DomainEntry* copy = qobject_cast<DomainEntry*>(_domain->editableEntry());
        QVERIFY(copy && copy != entry);
        QCOMPARE(copy->setImmutable(!entry->isImmutable()), 0);
        copy->domainEntryPtr()->currentSnapshot = QStringLiteral("only-in-the-copy");
        copy->domainEntryPtr()->usbControllerVersion = QStringLiteral("copy-usb");
        QVERIFY(_domain->domainEntry() == copy);
        QCOMPARE(_domain->isImmutable(), !entry->isImmutable());
        QCOMPARE(_domain->usbControllerVersion(), QStringLiteral("copy-usb"));
        QCOMPARE(_domain->currentSnapshotName(), entry->currentSnapshotName());
        _domain->discardEditableEntry();
        QCOMPARE(_domain->isImmutable(), entry->isImmutable());
    }

    // Suspend and save are refused unless the domain runs; a start resumes a
    // paused domain and restores a saved one; a refused resume is reported
    // and the status stays; a start of a domain its guest suspended wakes it.
    void domainLifeCycle()
    {
        const std::string identity = domainIdentity();
        QCOMPARE(_domain->status(), int(Vsr::UNDEFINED));
        _control->clearCalls();
        MessageRecorder::clear();
        _domain->suspend();
        _domain->save();
        const QString domainName = QStringLiteral("Domain debian-web (%1)").arg(_domain->id());
        QVERIFY(logged(QtDebugMsg, QStringLiteral("Aborting 'suspend' operation. ") + domainName
                                       + QStringLiteral(" is not currently started")));
        QVERIFY(logged(QtDebugMsg, QStringLiteral("Aborting 'save' operation. ") + domainName
                                       + QStringLiteral(" is not currently started")));

        QVERIFY(_domain->supportedNodes().contains(QStringLiteral("node-alpha")));
        _domain->define(QStringLiteral("node-alpha"));
        QVERIFY(reaches(Vsr::STOPPED));
        QTRY_VERIFY_WITH_TIMEOUT(_domain->allowedStatuses().contains(Vsr::STARTED), Wait);
        _domain->start();
        QVERIFY(reaches(Vsr::STARTED));
        QTRY_VERIFY_WITH_TIMEOUT(_domain->allowedStatuses().contains(Vsr::PAUSED), Wait);
        _domain->suspend();
        QVERIFY(reaches(Vsr::PAUSED));
        QTRY_VERIFY_WITH_TIMEOUT(_domain->allowedStatuses().contains(Vsr::STARTED), Wait);

        _control->scriptResult(identity, "resume", _control.marshalled(false));
        MessageRecorder::clear();
        _domain->start();
        QTRY_VERIFY_WITH_TIMEOUT(logged(QtCriticalMsg, QStringLiteral("Unable to resume domain debian-web")), Wait);
        QCOMPARE(_domain->status(), int(Vsr::PAUSED));

        _domain->start();
        QVERIFY(reaches(Vsr::STARTED));
        QTRY_VERIFY_WITH_TIMEOUT(_domain->allowedStatuses().contains(Vsr::SUSPENDED), Wait);
        _domain->save();
        QVERIFY(reaches(Vsr::SUSPENDED));
        QTRY_VERIFY_WITH_TIMEOUT(_domain->allowedStatuses().contains(Vsr::STARTED), Wait);
        _domain->start();
        QVERIFY(reaches(Vsr::STARTED));
        QCOMPARE(requests(identity).filter(QRegularExpression(QStringLiteral("^(start|suspend|resume|save|restore)$"))),
                 QStringList({ "start", "suspend", "resume", "resume", "save", "restore" }));

        // A domain its guest suspended: the platform here never gets there,
        // so the status is pushed and the wake-up is refused by the platform.
        QSignalSpy statusChanged(_domain.data(), &GenericEntity::statusChanged);
        QVERIFY(fireUntilHeard(
            [this] { fireDomain("statusChanged(Ice::Int,Ice::Long)", { int(Vsr::PMSUSPENDED), ++_statusIndex }); },
            statusChanged));
        QCOMPARE(_domain->status(), int(Vsr::PMSUSPENDED));
        const Vsr::StatusList allowed({ Vsr::STARTED, Vsr::STOPPED });
        for (int round = 0; round < 20 && _domain->allowedStatuses() != allowed; ++round) {
            _control->clearScripts();
            _control->scriptResult(identity, "getAllowedStatuses", _control.marshalled(allowed));
            fireDomain("allowedStatusListChanged()", {});
            (void)QTest::qWaitFor([&] { return _domain->allowedStatuses() == allowed; }, 1000);
        }
        QCOMPARE(_domain->allowedStatuses(), allowed);
        MessageRecorder::clear();
        _domain->start();
        QTRY_VERIFY_WITH_TIMEOUT(logged(QtCriticalMsg, QStringLiteral("Unable to wake up domain debian-web")), Wait);
        QVERIFY(requests(identity).contains(QStringLiteral("wakeUp")));
    }

    // The commit of a domain that is not immutable fails with the platform's
    // entity error; an accepted commit is announced once.
    void domainCommitsImmutableChanges()
    {
        QSignalSpy committed(_domain.data(), &DomainEntity::immutableChangesCommitted);
        MessageRecorder::clear();
        _domain->commitImmutableChanges();
        QTRY_VERIFY_WITH_TIMEOUT(
            logged(QtCriticalMsg,
                   QStringLiteral("Caught EntityError exception: Unable to commit the changes, The domain is not immutable")),
            Wait);
        QCOMPARE(committed.count(), 0);

        _control->scriptResult(domainIdentity(), "commitImmutableChanges", LocalMasterControl::Bytes());
        _domain->commitImmutableChanges();
        QVERIFY(committed.wait(Wait));
        QCOMPARE(committed.count(), 1);
    }

    // A capture request goes to the platform whatever the status: the new
    // job arrives by the platform's event; a refused one is reported.
    void domainStartsCaptures()
    {
        QSignalSpy used(_domain.data(), &GenericEntity::captureJobUseInterface);
        QSignalSpy failed(_domain.data(), &GenericEntity::createCaptureJobFailed);
        Vsr::CaptureJobOptions options;
        options.packetLimit = 10;
        options.timeLimit = 60;
        options.interfaces = Korrin::IntList({ 0 });
        _domain->createCaptureJob(options);
        QVERIFY(used.wait(Wait));
        QVERIFY(_domain->capture(used.at(0).at(0).toInt()));

        options.interfaces = Korrin::IntList({ 99 });
        _domain->createCaptureJob(options);
        QVERIFY(failed.wait(Wait));
        QCOMPARE(failed.at(0).at(0).toString(),
                 QStringLiteral("Couldn't create capture job for entity debian-web. Received error is: "
                                "\"The entity has no interface 99\""));
        QCOMPARE(used.count(), 1);
    }

    // A dump started on the platform is added, followed while it is written,
    // downloaded once complete and removed by the platform's event; answers
    // the platform gives for a dump that cannot be read, a name that is not a
    // plain file name, no file and a refused download.
    void memoryDumpFollowsPlatform()
    {
        QVERIFY(_domain->memoryDumps().isEmpty());
        QVERIFY(!_domain->hasMemoryDumpInProgress());
        QSignalSpy added(_domain.data(), &DomainEntity::memoryDumpAdded);
        QSignalSpy changed(_domain.data(), &DomainEntity::memoryDumpChanged);
        int job = 0;
        _domain->domainProxy()->begin_startMemoryDump(QStringLiteral("before-upgrade"), this,
                                                      [&job](Ice::Int answer) { job = answer; });
        QVERIFY(added.wait(Wait));
        QTRY_VERIFY_WITH_TIMEOUT(job > 0, Wait);
        const int dumpId = added.at(0).at(0).toInt();
        MemoryDump* dump = _domain->memoryDump(dumpId);
        QVERIFY(dump);
        QCOMPARE(dump->info().dumpName, QStringLiteral("before-upgrade"));
        QTRY_VERIFY_WITH_TIMEOUT(!_domain->hasMemoryDumpInProgress(), Wait);
        QVERIFY(changed.count() >= 1);
        QCOMPARE(changed.last().at(0).toInt(), dumpId);
        QVERIFY(dump->info().completed);
        QVERIFY(dump->info().size > 0);
        QVERIFY(!dump->info().fileName.isEmpty());
        QCOMPARE(dump->localFileName(), dump->info().fileName);

        // Download into a folder of the test.
        QTemporaryDir folder;
        const QString localPath = folder.filePath(dump->localFileName());
        TransferReceiver receiver;
        dump->download(localPath, &receiver, "take");
        QTRY_COMPARE_WITH_TIMEOUT(receiver.calls, 1, Wait);
        QVERIFY(receiver.client);
        QCOMPARE(receiver.client->parent(), dump);
        QCOMPARE(receiver.client->localFilePath(), localPath);
        QSignalSpy finished(receiver.client.data(), &FileTransferClient::transferFinished);
        QVERIFY(receiver.client->startDownload(false));
        QVERIFY(finished.wait(Wait));
        QFile file(localPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.size(), dump->info().size);
        QVERIFY(file.readLine().startsWith("LOCALMASTER MEMORY DUMP"));

        // No file to offer, then a refused request: the receiver gets a null
        // client, then nothing.
        _control->scriptResult("", "download", _control.marshalled(Korrin::FileTransferPrx()));
        dump->download(localPath, &receiver, "take");
        QTRY_COMPARE_WITH_TIMEOUT(receiver.calls, 2, Wait);
        QVERIFY(!receiver.client);
        _control->scriptException("", "download", "::Vsr::VsrError", "disk on fire");
        MessageRecorder::clear();
        dump->download(localPath, &receiver, "take");
        QTRY_VERIFY_WITH_TIMEOUT(logged(QtCriticalMsg, QStringLiteral("in begin_download")), Wait);
        QCOMPARE(receiver.calls, 2);

        // A changed dump whose file name is a path: only its base name may
        // be stored locally; a size still unknown stays -1.
        Vsr::MemoryDumpInfo odd = dump->info();
        odd.fileName = QStringLiteral("../../etc/evil.dump");
        odd.size = -1;
        odd.completed = false;
        _control->scriptResult("", "getDumpInfo", _control.marshalled(odd));
        changed.clear();
        fireDomain("memoryDumpChanged(::Ice::Long)", { QVariant::fromValue<Ice::Long>(dumpId) });
        QVERIFY(changed.wait(Wait));
        QCOMPARE(dump->info().fileName, odd.fileName);
        QCOMPARE(dump->localFileName(), QStringLiteral("evil.dump"));
        QCOMPARE(dump->info().size, Ice::Long(-1));
        QVERIFY(dump->isInProgress());
        QVERIFY(_domain->hasMemoryDumpInProgress());
        dump->refresh();
        QVERIFY(!dump->isInProgress());

        // The platform announces a dump it cannot give: nothing is added.
        const int unknownId = dumpId + 1000;
        MessageRecorder::clear();
        added.clear();
        fireDomain("memoryDumpAdded(::Ice::Long)", { QVariant::fromValue<Ice::Long>(unknownId) });
        QTRY_VERIFY_WITH_TIMEOUT(logged(QtCriticalMsg, QStringLiteral("Memory dump %1 of domain debian-web").arg(unknownId)),
                                 Wait);
        QCOMPARE(added.count(), 0);
        QVERIFY(!_domain->memoryDump(unknownId));
        // An event for a dump not in the table changes nothing.
        changed.clear();
        fireDomain("memoryDumpChanged(::Ice::Long)", { QVariant::fromValue<Ice::Long>(unknownId) });

        // Removal: the dump stays until the platform's event, and is out of
        // the table when the domain announces it.
        QPointer<MemoryDump> watched(dump);
        bool goneAtSignal = false;
        connect(_domain.data(), &DomainEntity::memoryDumpDeleted, this,
                [&](Ice::Int id) { goneAtSignal = id == dumpId && !_domain->memoryDump(dumpId); });
        QSignalSpy deleted(_domain.data(), &DomainEntity::memoryDumpDeleted);
        dump->remove();
        QVERIFY(_domain->memoryDump(dumpId) == dump);
        QVERIFY(deleted.wait(Wait));
        QVERIFY(goneAtSignal);
        QCOMPARE(changed.count(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(watched.isNull(), Wait);
        QVERIFY(_domain->memoryDumps().isEmpty());
    }
};

QTEST_MAIN(tst_VcWireDomain)
#include "tst_vcwiredomain.moc"
