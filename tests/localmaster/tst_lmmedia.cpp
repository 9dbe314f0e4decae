// Captures, memory dumps and consoles of the live entities, served on
// loopback and called through a client communicator of their own: the pcap
// files and their figures while a capture runs and after it ends, the
// refusals of captures and dump names, the dump's steps and its removal,
// and the qemu console behind its password.
#include "LoopbackPlatform.h"

#include <localmaster/core/Platform.h>
#include <localmaster/entity/CaptureI.h>
#include <localmaster/entity/MediaStore.h>
#include <localmaster/entity/MemoryDumpI.h>
#include <localmaster/entity/QemuConsole.h>

#include <QtIce/QIceObject.h>
#include <QtIce/SignalPayload.h>

#include <Ice/Ice.h>
#include <IceUtil/UUID.h>

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QMutex>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

// QtTest carries the columns of a data table in QVariant, so captureRefusals_data() can hand whole
// option structs to captureRefusals() only once their type is declared here, outside any
// namespace.
Q_DECLARE_METATYPE(Vsr::CaptureJobOptions)

using namespace LocalMaster;

namespace
{

const Ice::Long EntityId = 7;
// The one plug that plugs() reports. The refusal rows use 99 and -5 as plugs that do not exist, so
// this value must stay different from both.
const Ice::Long PlugId = 3;

// The live entities as far as captures and dumps ask: one entity with one
// plug, in a status the test sets.
class EntitiesStandIn : public EntityHost
{
public:
    Vsr::Status entityStatus = Vsr::STARTED;

    Vsr::EntityPrx createEntity(Ice::Long, const Vsr::EntityEntryPtr&) override { return Vsr::EntityPrx(); }
    void destroyEntity(Ice::Long) override {}
    Vsr::EntityPrx entityProxy(Ice::Long) override { return Vsr::EntityPrx(); }
    Ice::Long entityIdOf(const Vsr::EntityPrx&) override { return 0; }
    Vsr::EntityEntryPtr currentEntry(Ice::Long) override { return Vsr::EntityEntryPtr(); }
    Ice::Long entityOfEntry(Ice::Long) override { return 0; }
    Ice::Long entryOfEntity(Ice::Long) override { return 0; }
    Ice::Long topologyOf(Ice::Long) override { return 0; }
    Vsr::EntityInfoPrx entityInfo(Ice::Long) override { return Vsr::EntityInfoPrx(); }
    // The entity's id is ignored: EntityId + 1, which some tests use as a second entity, reports
    // the same status.
    Vsr::Status status(Ice::Long) override { return entityStatus; }
    // Only EntityId has a plug. Any other entity gets an empty map, so the tests capture on
    // EntityId + 1 with interface -1, which needs no plug.
    Vsr::PlugMap plugs(Ice::Long entityId) override
    {
        Vsr::PlugMap plugs;
        if (entityId == EntityId) {
            Vsr::Plug plug;
            plug.number = PlugId;
            plug.name = QStringLiteral("eth0");
            plugs.insert(PlugId, plug);
        }
        return plugs;
    }
    bool usePlug(Ice::Long, Ice::Long) override { return false; }
    bool releasePlug(Ice::Long, Ice::Long) override { return false; }
};

// Jobs that end only when the test says so.
class JobsStandIn : public JobRunner
{
public:
    // The completion callbacks in the order the jobs were started. A test calls one itself, with
    // false for a job that was cancelled.
    QList<std::function<void(bool)>> done;

    Ice::Int startJob(const QString&, int, std::function<void(bool)> whenDone) override
    {
        done << whenDone;
        // The callback is appended before the size is read, so the first job is 9001 and the
        // second 9002. A job's id can thus be told from a dump's id.
        return 9000 + done.size();
    }
    Vsr::JobPrx jobProxy(Ice::Int) override { return Vsr::JobPrx(); }
    bool isRunning(Ice::Int) override { return true; }
};

// Keeps the signals pushed to it.
class Recorder : public QtIce::SignalForwarder
{
public:
    // Ice calls this from a thread of its adapter while the test reads on its own, hence the lock
    // around both lists. Decoding touches only local data and stays outside it.
    void forward(const std::string& signal, const std::string&, const QByteArray& arguments,
                 const Ice::Current&) override
    {
        QVariantList decoded;
        const bool ok = QtIce::SignalPayload::decode(arguments, &decoded);
        QMutexLocker locker(&_mutex);
        _signals << QString::fromStdString(signal);
        // A payload that cannot be decoded still adds an empty list: the two lists are matched by
        // index, and skipping an entry would give later signals the arguments of others.
        _arguments << (ok ? decoded : QVariantList());
    }

    // Returns a copy made under the lock, oldest push first, so the caller may go on using it
    // while new signals arrive.
    QList<QVariantList> arguments(const QString& signal)
    {
        QMutexLocker locker(&_mutex);
        QList<QVariantList> matching;
        for (int i = 0; i < _signals.size(); ++i) {
            if (_signals.at(i) == signal) {
                matching << _arguments.at(i);
            }
        }
        return matching;
    }

private:
    QMutex _mutex;
    QStringList _signals;
    QList<QVariantList> _arguments;
};

// A pushed PcapInfo as it was decoded: a value of the meta type registered
// under its Slice name.
Vsr::PcapInfo pushedPcapInfo(const QVariant& value)
{
    // The cast below reads raw memory, so the type is compared first. A value of another type
    // yields a default PcapInfo, and the caller's comparison reports the mismatch.
    if (value.userType() != QMetaType::type("::Vsr::PcapInfo")) {
        return Vsr::PcapInfo();
    }
    return *static_cast<const Vsr::PcapInfo*>(value.constData());
}

// A file is valid only when parsePcap() reached its end. After an error, records holds the number
// of whole records before the bad one.
struct PcapFile
{
    bool valid = false;
    QString error;
    int records = 0;
};

// Reads a pcap file as a capture reader would: the global header, then
// records whose lengths must add up to the file exactly.
PcapFile parsePcap(const QByteArray& bytes)
{
    PcapFile pcap;
    // Both readers take an offset without checking it. The size checks before each group of reads
    // keep them inside the buffer.
    auto u32 = [&bytes](int at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
    auto u16 = [&bytes](int at) { return qFromLittleEndian<quint16>(bytes.constData() + at); };
    if (bytes.size() < 24) {
        pcap.error = QStringLiteral("no global header");
        return pcap;
    }
    // The little-endian pcap header: the magic number, version 2.4 and, at offset 20, link type 1
    // for Ethernet. A file written in the other byte order is refused as well.
    if (u32(0) != 0xa1b2c3d4 || u16(4) != 2 || u16(6) != 4 || u32(20) != 1) {
        pcap.error = QStringLiteral("bad global header");
        return pcap;
    }
    const quint32 snapLength = u32(16);
    int at = 24;
    // Each step moves over a 16 byte record header and its data. With a 60 byte packet in the
    // first record, the offset goes from 24 to 24 + 16 + 60 = 100; a file that ends there is valid
    // with one record, and one that ends at 110 has a truncated header. A file of the global
    // header alone is valid with none.
    while (at < bytes.size()) {
        if (bytes.size() - at < 16) {
            pcap.error = QStringLiteral("truncated record header at %1").arg(at);
            return pcap;
        }
        const quint32 included = u32(at + 8);
        const quint32 original = u32(at + 12);
        // The microseconds must stay below one second, the stored length may exceed neither the
        // original nor the snap length, and a packet holds at least the 14 bytes of an Ethernet
        // header. The last condition catches data cut off by the end of the file.
        if (u32(at + 4) >= 1000000 || included > original || included > snapLength || included < 14
            || bytes.size() - at - 16 < int(included)) {
            pcap.error = QStringLiteral("bad record at %1").arg(at);
            return pcap;
        }
        at += 16 + int(included);
        ++pcap.records;
    }
    pcap.valid = true;
    return pcap;
}

} // namespace

// Each test, and each row of a data table, gets a fresh platform and store from init(). Tests
// start work directly on the store, then mostly look at it through remote() proxies as a client
// would, and compare _events with what event() builds. Captures and dumps advance while the event
// loop runs, so the tests wait with QTRY macros or qWait() and not by sleeping.
class tst_LmMedia : public QObject
{
    Q_OBJECT

    QScopedPointer<LoopbackPlatform> _loop;
    // Borrowed from _loop and valid only until _loop is reset.
    Platform* _platform = nullptr;
    EntitiesStandIn _entities;
    // Owned here and built on *_platform, so cleanup() deletes it before _loop goes.
    MediaStore* _store = nullptr;
    // "<callback> <entity> <id>", in the order they came.
    QStringList _events;

    void record(const char* callback, Ice::Long entityId, Ice::Int id)
    {
        _events << QStringLiteral("%1 %2 %3").arg(QLatin1String(callback)).arg(entityId).arg(id);
    }

    // Must build the same text as record(). The entity is fixed to EntityId: for id 12 and "used"
    // it gives "used 7 12", and events of another entity never match.
    QString event(const char* callback, Ice::Int id) const
    {
        return QStringLiteral("%1 %2 %3").arg(QLatin1String(callback)).arg(EntityId).arg(id);
    }

    template<class Prx>
    Prx remote(const Prx& local)
    {
        return _loop->remote<Prx>(local);
    }

    // The adapter holds the reference that keeps the recorder alive, so the returned pointer is
    // good until the loopback platform goes and must not be deleted. The fresh UUID lets several
    // recorders share the adapter, which refuses an identity it already has.
    Recorder* subscribe(const QtIce::SignalEmitterPrx& emitter, const std::string& signature)
    {
        Recorder* recorder = new Recorder;
        Ice::Identity id;
        id.name = IceUtil::generateUUID();
        emitter->connect(QtIce::SignalForwarderPrx::uncheckedCast(_loop->callbacks()->add(recorder, id)), signature);
        return recorder;
    }

    // The whole file, read through the transfer object the way a client
    // downloads it.
    static QByteArray downloadAll(const Korrin::FileTransferPrx& transfer)
    {
        QByteArray bytes;
        // Asked once, so the loop has a fixed goal even when a running capture goes on growing
        // behind it.
        const Ice::Long size = transfer->getSize();
        while (bytes.size() < size) {
            // The bytes read so far are the next offset: after a first chunk of 1048000 bytes the
            // second call starts at 1048000. An empty chunk ends the loop, which could otherwise
            // spin for ever on a file that became shorter; the caller then gets fewer bytes than
            // the size announced.
            const QByteArray chunk = transfer->readFile(bytes.size(), 1048000);
            if (chunk.isEmpty()) {
                break;
            }
            bytes += chunk;
        }
        transfer->finishTransfer(true);
        return bytes;
    }

    // A file that cannot be opened reads as empty. The scan of /proc relies on this, as a process
    // may end between the listing and the read.
    static QByteArray fileBytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static Vsr::CaptureJobOptions options(const Korrin::IntList& interfaces, int packetLimit = 0,
                                          Ice::Long timeLimit = 0)
    {
        Vsr::CaptureJobOptions options;
        options.packetLimit = packetLimit;
        options.timeLimit = timeLimit;
        // The blanks at both ends are deliberate test data: the capture has to report the filter
        // exactly as it was given, without trimming.
        options.filter = QStringLiteral(" src host 192.168.0.2 ");
        options.interfaces = interfaces;
        return options;
    }

    // The file's name is asked of the capture itself, so the capture must still be in the store. A
    // test that removes it has to take the path first.
    QString capturePath(Ice::Int captureId)
    {
        return QDir(_platform->dataDirectory(QStringLiteral("captures")))
            .filePath(remote(_store->capture(captureId))->getPcapInfo().fileName);
    }

private slots:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("korrin.*=false\nqtice.*=false"));
    }

    void init()
    {
        _loop.reset(new LoopbackPlatform(QString()));
        _platform = _loop->platform();
        _entities.entityStatus = Vsr::STARTED;
        _platform->setEntities(&_entities);
        _store = new MediaStore(*_platform);
        _events.clear();
        // The callbacks are set before any test starts a capture or dump, so _events misses
        // nothing from the first event on.
        _store->interfaceUsed = [this](Ice::Long e, Ice::Int id) { record("used", e, id); };
        _store->interfaceReleased = [this](Ice::Long e, Ice::Int id) { record("released", e, id); };
        _store->captureJobDeleted = [this](Ice::Long e, Ice::Int id) { record("deleted", e, id); };
        _store->memoryDumpAdded = [this](Ice::Long e, Ice::Int id) { record("dumpAdded", e, id); };
        _store->memoryDumpChanged = [this](Ice::Long e, Ice::Int id) { record("dumpChanged", e, id); };
        _store->memoryDumpDeleted = [this](Ice::Long e, Ice::Int id) { record("dumpDeleted", e, id); };
    }

    void cleanup()
    {
        // Transfers and servants that were let go in the last test leave
        // the adapter before it goes.
        QCoreApplication::processEvents();
        // The store works on the platform that _loop owns, so it has to go first. QtTest runs this
        // after a failed test too, which keeps one failure from leaking into the next test.
        delete _store;
        _store = nullptr;
        _platform = nullptr;
        _loop.reset();
    }

    void captureGrowsWhileRunningAndStopsAfterStop()
    {
        const Ice::Int id = _store->startCapture(EntityId, options({ -1 }));
        QVERIFY(id != 0);
        QCOMPARE(_events, QStringList{ event("used", id) });
        QCOMPARE(_store->captures(EntityId), Korrin::IntList{ id });
        QVERIFY(_store->captures(EntityId + 1).isEmpty());

        const Vsr::CapturePrx capture = remote(_store->capture(id));
        Recorder* recorder = subscribe(capture, "pcapInfoChanged(::Vsr::PcapInfo)");
        QVERIFY(capture->isRunning());
        const Vsr::PcapInfo first = capture->getPcapInfo();
        QCOMPARE(first.interfaceId, -1);
        // An end date of -1 marks a capture that is still running; stop() replaces it with a real
        // time.
        QCOMPARE(first.endDate, Ice::Long(-1));
        QCOMPARE(first.filter, QStringLiteral(" src host 192.168.0.2 "));
        QVERIFY(!first.fileName.contains(QLatin1Char('/')));
        QVERIFY(qAbs(first.creationDate - QDateTime::currentMSecsSinceEpoch()) < 60000);

        // It grows, and every push carries the figures of the moment.
        QTRY_VERIFY_WITH_TIMEOUT(capture->getPcapInfo().packetCount >= 3, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!recorder->arguments("pcapInfoChanged(::Vsr::PcapInfo)").isEmpty(), 10000);
        const QVariantList pushed = recorder->arguments("pcapInfoChanged(::Vsr::PcapInfo)").last();
        QCOMPARE(pushed.size(), 1);
        const Vsr::PcapInfo pushedInfo = pushedPcapInfo(pushed.first());
        QCOMPARE(pushedInfo.fileName, first.fileName);
        QCOMPARE(pushedInfo.filter, first.filter);
        QVERIFY(pushedInfo.packetCount > 0);

        const QByteArray whileRunning = downloadAll(remote(capture->download(false)));
        // A download taken in the middle of a capture must still parse to its last byte, which
        // means the file may only ever be seen ending on a whole record.
        const PcapFile running = parsePcap(whileRunning);
        QVERIFY2(running.valid, qPrintable(running.error));
        QVERIFY(running.records > 0);
        QTRY_VERIFY_WITH_TIMEOUT(capture->getPcapInfo().size > whileRunning.size(), 10000);

        QVERIFY(capture->stop());
        QVERIFY(!capture->isRunning());
        // Stopping twice is harmless: the second call answers false, and the events below show
        // that the interface is released once only.
        QVERIFY(!capture->stop());
        QCOMPARE(_events, (QStringList{ event("used", id), event("released", id) }));
        const Vsr::PcapInfo last = capture->getPcapInfo();
        QVERIFY(last.endDate >= last.creationDate);

        // Nothing is added once it has stopped: the file, its figures and
        // the last push agree.
        QTest::qWait(4 * CaptureI::TickMs);
        const QByteArray stopped = downloadAll(remote(capture->download(false)));
        const PcapFile finished = parsePcap(stopped);
        QVERIFY2(finished.valid, qPrintable(finished.error));
        QCOMPARE(Ice::Long(stopped.size()), last.size);
        QCOMPARE(finished.records, last.packetCount);
        QCOMPARE(capture->getPcapInfo().size, last.size);
        // Pushes travel on their own and the last may arrive after stop() has answered. Earlier
        // ones carry an end date of -1, so the test waits for the one with the final date.
        QTRY_COMPARE_WITH_TIMEOUT(
            pushedPcapInfo(recorder->arguments("pcapInfoChanged(::Vsr::PcapInfo)").last().value(0)).endDate,
            last.endDate, 10000);
    }

    // A limit of 0 switches that limit off, so each row ends its capture through the other one
    // alone.
    void captureEndsAtItsLimits_data()
    {
        QTest::addColumn<int>("packetLimit");
        QTest::addColumn<qlonglong>("timeLimit");
        QTest::newRow("packet limit") << 4 << 0LL;
        QTest::newRow("time limit") << 0 << 1LL;
    }

    void captureEndsAtItsLimits()
    {
        QFETCH(int, packetLimit);
        QFETCH(qlonglong, timeLimit);
        const Ice::Int id = _store->startCapture(EntityId, options({ int(PlugId) }, packetLimit, timeLimit));
        const Vsr::CapturePrx capture = remote(_store->capture(id));
        QTRY_VERIFY_WITH_TIMEOUT(!capture->isRunning(), 15000);
        QTRY_VERIFY(_events.contains(event("released", id)));

        const Vsr::PcapInfo info = capture->getPcapInfo();
        QCOMPARE(info.interfaceId, int(PlugId));
        QCOMPARE(info.packetLimit, packetLimit);
        QCOMPARE(info.timeLimit, int(timeLimit));
        // The limit is exact: with 4 the capture holds 4 packets, not the rest of what a tick
        // would add. The time limit row has no fixed count and is only checked against its file
        // below.
        if (packetLimit > 0) {
            QCOMPARE(info.packetCount, packetLimit);
        }
        const PcapFile pcap = parsePcap(fileBytes(capturePath(id)));
        QVERIFY2(pcap.valid, qPrintable(pcap.error));
        QCOMPARE(pcap.records, info.packetCount);
    }

    void captureRefusals_data()
    {
        QTest::addColumn<Vsr::CaptureJobOptions>("refused");
        QTest::newRow("no interface") << options({});
        QTest::newRow("two interfaces") << options({ -1, int(PlugId) });
        QTest::newRow("unknown plug") << options({ 99 });
        QTest::newRow("negative plug") << options({ -5 });
        QTest::newRow("negative packet limit") << options({ -1 }, -1);
        QTest::newRow("negative time limit") << options({ -1 }, 0, -1);
        // The options hold a 64 bit limit but PcapInfo reports an int. The low 32 bits of 1 << 40
        // are all zero, so a plain cast would turn this huge limit into 0, which means no limit.
        QTest::newRow("time limit beyond an int") << options({ -1 }, 0, Ice::Long(1) << 40);
    }

    // A refusal is an exception with a message, and it must come before anything is done: no
    // capture is listed, no interface is marked as used and no file is left behind.
    void captureRefusals()
    {
        QFETCH(Vsr::CaptureJobOptions, refused);
        try {
            _store->startCapture(EntityId, refused);
            QFAIL("the capture was started");
        } catch (const Vsr::VsrError& e) {
            QVERIFY(!e.message.isEmpty());
        }
        QVERIFY(_store->captures(EntityId).isEmpty());
        QVERIFY(_events.isEmpty());
        QVERIFY(QDir(_platform->dataDirectory(QStringLiteral("captures"))).isEmpty());
    }

    void removeLeavesRunningCapturesAndDeletesFinishedOnes()
    {
        const Ice::Int id = _store->startCapture(EntityId, options({ -1 }));
        const Vsr::CapturePrx capture = remote(_store->capture(id));
        const QString path = capturePath(id);

        // Removing a running capture does nothing and throws nothing, unlike a memory dump, whose
        // remove() throws until it is complete.
        capture->remove();
        QVERIFY(capture->isRunning());
        QCOMPARE(_store->captures(EntityId), Korrin::IntList{ id });
        QVERIFY(QFile::exists(path));

        QVERIFY(capture->stop());
        capture->remove();
        QCOMPARE(_events.last(), event("deleted", id));
        QVERIFY(_store->captures(EntityId).isEmpty());
        QVERIFY(!_store->capture(id));
        QVERIFY(!QFile::exists(path));
        bool gone = false;
        // The servant leaves the adapter some time after remove() has answered. Up to 100 tries of
        // 50 ms give it about 5 seconds, and qWait() runs the event loop meanwhile. Any exception
        // other than ObjectNotExistException fails the test.
        for (int i = 0; i < 100 && !gone; ++i) {
            try {
                capture->ice_ping();
                QTest::qWait(50);
            } catch (const Ice::ObjectNotExistException&) {
                gone = true;
            }
        }
        QVERIFY(gone);
    }

    // With the file gone from disk, both kinds of download answer a null proxy rather than a
    // transfer that would fail later.
    void downloadWithoutFileIsNull()
    {
        const Ice::Int id = _store->startCapture(EntityId, options({ -1 }));
        const Vsr::CapturePrx capture = remote(_store->capture(id));
        QVERIFY(capture->stop());
        QVERIFY(QFile::remove(capturePath(id)));
        QVERIFY(!capture->download(false));
        QVERIFY(!capture->download(true));
    }

    void streamOnlyWhenAsked()
    {
        const Vsr::CapturePrx capture = remote(_store->capture(_store->startCapture(EntityId, options({ -1 }))));
        const Korrin::FileTransferPrx live = remote(capture->download(true));
        QVERIFY(live->beginStream());
        // Ending a stream needs the servant's thread, which is this one.
        const Ice::AsyncResultPtr ending = live->begin_finishTransfer(true);
        QTRY_VERIFY_WITH_TIMEOUT(ending->isCompleted(), 10000);
        // Collects the result of the asynchronous call; an exception from the servant would
        // surface here and not be lost.
        live->end_finishTransfer(ending);
        const Korrin::FileTransferPrx whole = remote(capture->download(false));
        QVERIFY(!whole->beginStream());
        // A negative result is the refusal: a download cannot be used to write to the capture's
        // file.
        QVERIFY(whole->writeFile(QByteArray("x")) < 0);
        whole->finishTransfer(true);
    }

    void clientsWithoutRightsAreRefused()
    {
        // A request that came through the router, from a client without a
        // session.
        Ice::Context client;
        client["_con.remoteAddress"] = "127.0.0.1";
        const Ice::Int captureId = _store->startCapture(EntityId, options({ -1 }));
        // ice_context() returns a new proxy and leaves the original alone, so the same capture can
        // be asked with and without the client's context.
        const Vsr::CapturePrx capture = remote(_store->capture(captureId))->ice_context(client);
        QVERIFY(!capture->stop());
        QVERIFY(!capture->download(false));
        QVERIFY(capture->getPcapInfo().fileName.isEmpty());
        // The refused client is told false although the capture runs. The next line asks without
        // the context to show that the refused stop() had no effect.
        QVERIFY(!capture->isRunning());
        QVERIFY(remote(_store->capture(captureId))->isRunning());

        const Ice::Int dumpId = _store->startMemoryDump(EntityId, QStringLiteral("d"));
        const Vsr::MemoryDumpPrx dump = remote(_store->memoryDump(dumpId));
        // The dump must be complete before the refusals are tried. An unfinished dump throws the
        // same VsrError to everybody, and the checks below would then pass without proving
        // anything about rights.
        QTRY_VERIFY_WITH_TIMEOUT(dump->getDumpInfo().completed, 15000);
        const Vsr::MemoryDumpPrx refused = dump->ice_context(client);
        QVERIFY(refused->getDumpInfo().fileName.isEmpty());
        QVERIFY_EXCEPTION_THROWN(refused->download(), Vsr::VsrError);
        QVERIFY_EXCEPTION_THROWN(refused->remove(), Vsr::VsrError);
        QCOMPARE(_store->memoryDumps(EntityId), Korrin::IntList{ dumpId });
    }

    void stopCapturesEndsOnlyThatEntity()
    {
        const Ice::Int mine = _store->startCapture(EntityId, options({ -1 }));
        const Ice::Int other = _store->startCapture(EntityId + 1, options({ -1 }));
        _store->stopCaptures(EntityId);
        // A stopped capture stays in the store with its file; only remove() or removeAll() takes
        // it out.
        QVERIFY(!remote(_store->capture(mine))->isRunning());
        QVERIFY(remote(_store->capture(other))->isRunning());
        QVERIFY(_events.contains(event("released", mine)));
    }

    void dumpNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain") << QStringLiteral("before upgrade") << true;
        QTest::newRow("dots inside a word") << QStringLiteral("v1.2") << true;
        // The limit is inclusive: MaxNameLength letters pass, and the row with one more is
        // refused.
        QTest::newRow("longest") << QString(MemoryDumpI::MaxNameLength, QLatin1Char('a')) << true;
        QTest::newRow("parent folder") << QStringLiteral("../x") << false;
        QTest::newRow("bare dots") << QStringLiteral("..") << false;
        QTest::newRow("slash") << QStringLiteral("a/b") << false;
        QTest::newRow("backslash") << QStringLiteral("a\\b") << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("too long") << QString(MemoryDumpI::MaxNameLength + 1, QLatin1Char('a')) << false;
        QTest::newRow("newline") << QStringLiteral("a\nb") << false;
        // The length is given because the text would otherwise end at the nul and become "a", a
        // name that is accepted.
        QTest::newRow("nul") << QString(QLatin1String("a\0b", 3)) << false;
    }

    void dumpNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        // A refused name answers 0 and does not throw, in contrast to startCapture(). For an
        // accepted one the file exists as soon as the call returns, before the dump is complete.
        const Ice::Int id = _store->startMemoryDump(EntityId, name);
        QCOMPARE(id != 0, accepted);
        QCOMPARE(_store->memoryDumps(EntityId).size(), accepted ? 1 : 0);
        const QStringList files = QDir(_platform->dataDirectory(QStringLiteral("dumps"))).entryList(QDir::Files);
        QCOMPARE(files.size(), accepted ? 1 : 0);
        if (accepted) {
            // The file's name is the server's own, whatever the dump is called.
            const Vsr::MemoryDumpInfo info = remote(_store->memoryDump(id))->getDumpInfo();
            QCOMPARE(info.dumpName, name);
            QCOMPARE(info.fileName, files.first());
        }
    }

    void dumpOfAnEntityThatDoesNotRunIsRefused()
    {
        _entities.entityStatus = Vsr::STOPPED;
        QCOMPARE(_store->startMemoryDump(EntityId, QStringLiteral("d")), 0);
        QVERIFY(_store->memoryDumps(EntityId).isEmpty());
        QVERIFY(_events.isEmpty());
    }

    void dumpIsWrittenThenDownloadedAndRemoved()
    {
        const Ice::Int id = _store->startMemoryDump(EntityId, QStringLiteral("crash"));
        QVERIFY(id != 0);
        QCOMPARE(_events, QStringList{ event("dumpAdded", id) });
        const Vsr::MemoryDumpPrx dump = remote(_store->memoryDump(id));

        const Vsr::MemoryDumpInfo early = dump->getDumpInfo();
        QVERIFY(!early.completed);
        QVERIFY(early.date > 0);
        // Until the last step is written the dump can be neither removed nor downloaded, so no
        // client gets a partial file.
        QVERIFY_EXCEPTION_THROWN(dump->remove(), Vsr::VsrError);
        QVERIFY_EXCEPTION_THROWN(dump->download(), Vsr::VsrError);

        QTRY_VERIFY_WITH_TIMEOUT(dump->getDumpInfo().completed, 15000);
        // One change is announced for each step and none besides, so the count equals Steps once
        // the dump reports itself complete.
        QCOMPARE(_events.count(event("dumpChanged", id)), MemoryDumpI::Steps);
        const Vsr::MemoryDumpInfo info = dump->getDumpInfo();
        QCOMPARE(info.size, Ice::Long(MemoryDumpI::Steps) * MemoryDumpI::StepBytes);
        const QString path = QDir(_platform->dataDirectory(QStringLiteral("dumps"))).filePath(info.fileName);
        const QByteArray onDisk = fileBytes(path);
        QCOMPARE(Ice::Long(onDisk.size()), info.size);
        QCOMPARE(downloadAll(remote(dump->download())), onDisk);

        dump->remove();
        QCOMPARE(_events.last(), event("dumpDeleted", id));
        QVERIFY(!QFile::exists(path));
        QVERIFY(_store->memoryDumps(EntityId).isEmpty());
        QVERIFY(!_store->memoryDump(id));
    }

    void dumpFollowsItsJob()
    {
        JobsStandIn jobs;
        _platform->setJobs(&jobs);
        const Ice::Int jobId = _store->startMemoryDump(EntityId, QStringLiteral("d"));
        // With this job runner set, the call answers the job's id and not the dump's, as it does
        // in the other tests. The dump's id is therefore read from the store's list.
        QCOMPARE(jobId, 9001);
        QCOMPARE(_store->memoryDumps(EntityId).size(), 1);
        const Ice::Int dumpId = _store->memoryDumps(EntityId).first();

        // A cancelled job takes its unfinished dump with it.
        jobs.done.first()(false);
        QCOMPARE(_events.last(), event("dumpDeleted", dumpId));
        QVERIFY(_store->memoryDumps(EntityId).isEmpty());
        QVERIFY(QDir(_platform->dataDirectory(QStringLiteral("dumps"))).isEmpty());

        // Once the dump is complete, it outlives its job.
        _store->startMemoryDump(EntityId, QStringLiteral("kept"));
        const Ice::Int kept = _store->memoryDumps(EntityId).first();
        QTRY_VERIFY_WITH_TIMEOUT(remote(_store->memoryDump(kept))->getDumpInfo().completed, 15000);
        jobs.done.last()(false);
        QCOMPARE(_store->memoryDumps(EntityId), Korrin::IntList{ kept });
        QVERIFY(!_events.contains(event("dumpDeleted", kept)));
        // The runner is a local object, while the platform lives on until cleanup(), so it is
        // detached before it goes out of scope.
        _platform->setJobs(nullptr);
    }

    void removeAllTakesEverythingOfTheEntity()
    {
        const Ice::Int capture = _store->startCapture(EntityId, options({ -1 }));
        const Ice::Int kept = _store->startCapture(EntityId + 1, options({ -1 }));
        _store->startMemoryDump(EntityId, QStringLiteral("d"));
        _events.clear();

        // Unlike remove(), this also takes a running capture and an unfinished dump, and it
        // announces nothing: _events was cleared just before and has to stay empty.
        _store->removeAll(EntityId);
        QVERIFY(_store->captures(EntityId).isEmpty());
        QVERIFY(_store->memoryDumps(EntityId).isEmpty());
        QVERIFY(!_store->capture(capture));
        QVERIFY(_events.isEmpty());
        QVERIFY(QDir(_platform->dataDirectory(QStringLiteral("dumps"))).isEmpty());
        // The one file left belongs to the capture of EntityId + 1, which keeps running.
        QCOMPARE(QDir(_platform->dataDirectory(QStringLiteral("captures"))).entryList(QDir::Files).size(), 1);
        QVERIFY(remote(_store->capture(kept))->isRunning());
        // Nothing of the entity is written any more.
        QTest::qWait(4 * CaptureI::TickMs);
        QVERIFY(_events.isEmpty());
    }

    void consoleServesSpiceBehindItsPassword()
    {
        if (!QemuConsole::isAvailable()) {
            QSKIP("qemu-system-x86_64 is not installed");
        }
        const QString work = QDir(_loop->directory()).filePath(QStringLiteral("console"));
        QemuConsole console(work);
        QSignalSpy stopped(&console, &QemuConsole::stopped);
        QVERIFY(console.start());
        QVERIFY(console.isRunning());
        QVERIFY(console.port() != 0);
        QVERIFY(console.password().size() >= 16);

        // A SPICE link message for the main channel; the server answers
        // with a link reply of its own.
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, console.port());
        QVERIFY(socket.waitForConnected(5000));
        // The 18 byte body of the link message, zero except for the channel type at offset 4 and
        // the capabilities offset at 14. That offset is 18, the end of the body, as no
        // capabilities follow.
        QByteArray body(18, '\0');
        body[4] = 1; // main channel
        qToLittleEndian<quint32>(18, body.data() + 14);
        QByteArray link("REDQ");
        // The added bytes are not initialised, so the three writes below must cover offsets 4 to
        // 15 completely: major version 2, minor version 2 and the size of the body. With the body
        // the message is 34 bytes long.
        link.resize(16);
        qToLittleEndian<quint32>(2, link.data() + 4);
        qToLittleEndian<quint32>(2, link.data() + 8);
        qToLittleEndian<quint32>(quint32(body.size()), link.data() + 12);
        socket.write(link + body);
        // A reply may arrive in pieces, so the loop waits for 4 bytes. On a timeout or a closed
        // connection it ends, and the comparison below fails on the short read.
        while (socket.bytesAvailable() < 4 && socket.waitForReadyRead(10000)) {
        }
        QCOMPARE(socket.read(4), QByteArray("REDQ"));
        socket.abort();

        // The password is in a private file, not on qemu's command line.
        const QStringList secrets = QDir(work).entryList({ QStringLiteral("*.secret") }, QDir::Files);
        QCOMPARE(secrets.size(), 1);
        const QString secretPath = QDir(work).filePath(secrets.first());
        // Qt's permission flags use one hex digit for each class of user, so 0x0077 covers all
        // rights of group and others. A file of mode 0600 leaves 0 here.
        QCOMPARE(int(QFile::permissions(secretPath)) & 0x0077, 0);
        QCOMPARE(fileBytes(secretPath), console.password().toUtf8());
        bool found = false;
        for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            const QByteArray cmdline = fileBytes(QStringLiteral("/proc/%1/cmdline").arg(pid));
            // The port picks out this console's process among any other qemu on the machine. The
            // found flag makes sure that one was really inspected, as the password check would
            // otherwise pass on an empty search.
            if (cmdline.contains(QStringLiteral("port=%1,addr=127.0.0.1").arg(console.port()).toUtf8())) {
                found = true;
                QVERIFY(!cmdline.contains(console.password().toUtf8()));
            }
        }
        QVERIFY(found);

        // Kept because stop() sets the console's port to 0, and the last check needs the old one
        // to show that nothing listens there any more.
        const quint16 port = console.port();
        console.stop();
        // The signal has been emitted by the time stop() returns, and once only; the test runs no
        // event loop in between.
        QCOMPARE(stopped.count(), 1);
        QVERIFY(!console.isRunning());
        QCOMPARE(console.port(), quint16(0));
        QVERIFY(console.password().isEmpty());
        QVERIFY(!QFile::exists(secretPath));
        QTcpSocket after;
        after.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(!after.waitForConnected(2000));
    }
};

QTEST_MAIN(tst_LmMedia)
#include "tst_lmmedia.moc"
