// The services component over real Ice round trips on loopback: jobs that
// run to their end or are cancelled, tracers, MAC addresses, the simulated
// nodes with their monitors, and the ISO store with the names it refuses.
#include "LoopbackPlatform.h"

#include <localmaster/core/Platform.h>
#include <localmaster/services/IsoManagerI.h>
#include <localmaster/services/ServicesComponent.h>

#include <common/proxies_isomanager.h>
#include <common/proxies_job.h>
#include <common/proxies_jobmanager.h>
#include <common/proxies_macaddressmanager.h>
#include <common/proxies_nodeinfo.h>
#include <common/proxies_nodemonitor.h>
#include <common/proxies_tracer.h>
#include <korrin/filetransfer.h>

#include <QtIce/QIceObject.h>
#include <QtIce/QIceObjectProxy.h>

#include <Ice/Ice.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace LocalMaster;

namespace
{

// The memory is given in KiB. The two virtual processors are the same for every entry built here,
// so placement tests that use it vary only the memory.
Vsr::DomainEntryPtr domainWithMemory(int kib)
{
    Vsr::DomainEntryPtr entry = new Vsr::DomainEntry;
    entry->name = QStringLiteral("vm");
    entry->memory = kib;
    entry->vcpuCount = 2;
    return entry;
}

// A GiB counted in KiB, the unit domainWithMemory takes: 4 * GiB is 4194304. In bytes, 4 GiB would
// already be too large for a 32-bit int.
const int GiB = 1024 * 1024;

} // namespace

// Runs the platform's services in this process and calls them through Ice proxies, while some
// tests also call the platform's own interfaces directly to compare both sides. Qt Test calls
// init() before and cleanup() after every test function and data row, so each of them starts with
// a fresh platform and nothing defined, uploaded or allocated carries over. The helpers read the
// current _platform, so they work only between those two calls. Signals are watched through Qt
// proxies, whose subscriptions travel one-way; tests therefore make a round trip before causing
// the event they wait for.
class tst_LmServices : public QObject
{
    Q_OBJECT

    QScopedPointer<LoopbackPlatform> _loop;
    // Borrowed from _loop, which owns it; null outside init() and cleanup().
    Platform* _platform = nullptr;

    // P appears only in the return type, so callers have to name it. A proxy that a service hands
    // back is mostly passed through here again before it is used.
    template<class P>
    P remote(const Ice::ObjectPrx& served) const
    {
        return _loop->remote<P>(served);
    }

    // Q is the Qt class whose signals a test watches and P the Ice proxy type behind it. Neither
    // can be deduced from the argument, so both are named at the call.
    template<class Q, class P>
    QSharedPointer<Q> qtProxy(const Ice::ObjectPrx& served)
    {
        return _loop->qtProxy<Q, P>(served);
    }

    Vsr::IsoManagerPrx isoManager() const { return remote<Vsr::IsoManagerPrx>(_platform->services().isoManager); }

    QString isoFolder() const { return _platform->dataDirectory("isos"); }

    // Sorted by name so that it can be compared with a literal list. Hidden files are included,
    // otherwise a partial upload kept under a dotted name would go unnoticed.
    QStringList folderContents() const
    {
        return QDir(isoFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // The marker tells a file that cannot be opened from one that is empty, which gives an empty
    // array.
    QByteArray contents(const QString& fileName) const
    {
        QFile file(QDir(isoFolder()).filePath(fileName));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // An upload as the client drives it.
    QString upload(const QString& path, const QList<QByteArray>& chunks)
    {
        const Korrin::FileTransferPrx transfer =
            remote<Korrin::FileTransferPrx>(isoManager()->requestIsoUploadProxy(path));
        // The order matters: removeFile() first, then the chunks, then getFileName(), which
        // completes the upload and makes the image appear in the list. With no chunks the name
        // comes back empty.
        transfer->removeFile();
        for (const QByteArray& chunk : chunks) {
            // A negative result means failure; otherwise it is the number of bytes taken from this
            // chunk.
            if (transfer->writeFile(chunk) < 0) {
                return QStringLiteral("<write failed>");
            }
        }
        return transfer->getFileName();
    }

    Vsr::JobManagerPrx jobManager() const { return remote<Vsr::JobManagerPrx>(_platform->services().jobManager); }

private Q_SLOTS:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("korrin.*=false\nlocalmaster.*=false"));
    }

    // A failed check in here makes Qt Test skip the test function, so no test runs against a
    // platform without its services.
    void init()
    {
        _loop.reset(new LoopbackPlatform(QStringLiteral(LOCALMASTER_SEED_DIR)));
        _platform = _loop->platform();
        QVERIFY(ServicesComponent::install(*_platform));
    }

    void cleanup()
    {
        // Delivers what is still queued while the platform exists. The borrowed pointer is then
        // cleared before its owner goes, so it never dangles.
        QCoreApplication::processEvents();
        _platform = nullptr;
        _loop.reset();
    }

    void jobRunsToItsEnd()
    {
        QList<bool> outcomes;
        // The callback holds outcomes by reference, so the job has to end before this function
        // returns. An id of 0 is never a job, which is why it is ruled out next.
        const Ice::Int id = _platform->jobs()->startJob("copy", 10, [&outcomes](bool finished) { outcomes << finished; });
        QVERIFY(id != 0);
        QVERIFY(_platform->jobs()->isRunning(id));

        const Vsr::JobPrx job = jobManager()->getJob(id);
        QVERIFY(job);
        const auto proxy = qtProxy<Vsr::ProxyJob, Vsr::JobPrx>(job);
        // The job is already running when the spies attach, so early steps may be missed. The
        // checks below ask for rising values that end at 1.0, not for a fixed number of signals.
        QSignalSpy progress(proxy.data(), &Vsr::ProxyJob::progressChanged);
        QSignalSpy finished(proxy.data(), &Vsr::ProxyJob::finished);
        QSignalSpy cancelled(proxy.data(), &Vsr::ProxyJob::cancelled);
        // Behind the one-way subscriptions on the same connection.
        QVERIFY(job->isRunning());

        QTRY_COMPARE_WITH_TIMEOUT(outcomes, QList<bool>{ true }, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 5000);
        QCOMPARE(finished.first().first().toInt(), id);
        QVERIFY(!progress.isEmpty());
        double last = 0.0;
        for (const QList<QVariant>& arguments : progress) {
            QCOMPARE(arguments.at(0).toInt(), id);
            // Strictly greater, so a repeated value fails too, and a first report of 0.0 would
            // fail against the starting value.
            QVERIFY(arguments.at(1).toDouble() > last);
            last = arguments.at(1).toDouble();
        }
        QCOMPARE(last, 1.0);
        QCOMPARE(cancelled.count(), 0);

        // An ended job still answers, as ended.
        QVERIFY(!job->isRunning());
        QCOMPARE(job->getProgress(), 1.0);
        // Cancelling an ended job answers false and changes nothing. The outcome list checked
        // below still has its single entry, so the callback was not run a second time.
        QVERIFY(!job->cancel());
        QVERIFY(jobManager()->getJob(id));
        QCOMPARE(outcomes, QList<bool>{ true });
    }

    void cancelledJobEndsUnfinished()
    {
        QList<bool> outcomes;
        const Ice::Int id =
            _platform->jobs()->startJob("clone", 100000, [&outcomes](bool finished) { outcomes << finished; });
        // A job may be started without a callback. This one runs alongside to show that cancelling
        // the first leaves it alone; it is ended by removeJob() further down.
        const Ice::Int other = _platform->jobs()->startJob("other", 100000, nullptr);
        QVERIFY(other != id);
        const Vsr::JobPrx job = jobManager()->getJob(id);
        const auto proxy = qtProxy<Vsr::ProxyJob, Vsr::JobPrx>(job);
        QSignalSpy cancelled(proxy.data(), &Vsr::ProxyJob::cancelled);
        QSignalSpy progress(proxy.data(), &Vsr::ProxyJob::progressChanged);
        // Waiting for a first step makes sure the job is cancelled midway, with its progress
        // strictly between 0 and 1.
        QTRY_VERIFY_WITH_TIMEOUT(!progress.isEmpty(), 5000);
        const double reached = job->getProgress();
        QVERIFY(reached > 0.0 && reached < 1.0);

        QVERIFY(job->cancel());
        QTRY_COMPARE_WITH_TIMEOUT(cancelled.count(), 1, 5000);
        QCOMPARE(cancelled.first().first().toInt(), id);
        // Compared without waiting: by the time the cancelled signal has arrived, the callback
        // must already have been told false.
        QCOMPARE(outcomes, QList<bool>{ false });
        QVERIFY(!job->isRunning());
        QVERIFY(!_platform->jobs()->isRunning(id));
        QVERIFY(!job->cancel());
        // No step is taken after the cancellation.
        const int seen = progress.count();
        // Events are processed during these 600 ms, so a late step or a second callback would show
        // up in the counts.
        QTest::qWait(3 * 200);
        QCOMPARE(progress.count(), seen);
        QCOMPARE(outcomes, QList<bool>{ false });

        // Removing a running job cancels it; a removed job is gone.
        QVERIFY(_platform->jobs()->isRunning(other));
        QVERIFY(jobManager()->removeJob(other));
        QVERIFY(!_platform->jobs()->isRunning(other));
        QVERIFY(!jobManager()->getJob(other));
        QVERIFY(!jobManager()->removeJob(other));
        // Zero is what startJob() never returned above, and asking for it gives a null proxy
        // instead of an exception.
        QVERIFY(!jobManager()->getJob(0));
    }

    // A client that holds a job's id follows the job but cannot end it:
    // cancel, destroy and removeJob through the router leave it running.
    void clientsCannotEndAJob()
    {
        Ice::Context client;
        // This context entry is what makes a call count as coming from a client. ice_context()
        // returns a new proxy that carries it and leaves the original as it was, so the calls on a
        // plain jobManager() below are still treated as local.
        client["_con.remoteAddress"] = "127.0.0.1";
        const Ice::Int id = _platform->jobs()->startJob("clone", 100000, nullptr);
        const Vsr::JobPrx job = jobManager()->getJob(id)->ice_context(client);
        QVERIFY(job->isRunning());
        QVERIFY(!job->cancel());
        // destroy() returns nothing, so a refusal shows only in the job still running two lines
        // below.
        job->destroy();
        QVERIFY(!jobManager()->ice_context(client)->removeJob(id));
        QVERIFY(_platform->jobs()->isRunning(id));
        // The same removal without the client context succeeds, which shows that the refusal hung
        // on the context and not on the job. It also ends the long job before the platform goes.
        QVERIFY(jobManager()->removeJob(id));
    }

    void traceReachesItsTracer()
    {
        TraceSink* traces = _platform->traces();
        QVERIFY(traces);
        const Vsr::TracerPrx master = traces->tracerFor("master");
        // The source "master" is served by the very tracer the services publish, while other names
        // get a tracer of their own. Asking again for a name gives the same identity, so
        // subscribers and senders meet at one object.
        QCOMPARE(master->ice_getIdentity(), _platform->services().tracer->ice_getIdentity());
        const Vsr::TracerPrx entity = traces->tracerFor("entity-7");
        QVERIFY(entity->ice_getIdentity() != master->ice_getIdentity());
        QCOMPARE(traces->tracerFor("entity-7")->ice_getIdentity(), entity->ice_getIdentity());
        remote<Vsr::TracerPrx>(entity)->ice_ping();
        QVERIFY(remote<Vsr::TracerPrx>(master)->ice_isA("::Vsr::Tracer"));

        const auto proxy = qtProxy<Vsr::ProxyTracer, Vsr::TracerPrx>(master);
        QList<Vsr::Trace> received;
        connect(proxy.data(), &Vsr::ProxyTracer::newTrace, this,
                [&received](const Vsr::Trace& trace) { received.append(trace); });
        // The subscription is sent one-way: a round trip behind it on the
        // same connection makes sure it has been taken.
        remote<Vsr::TracerPrx>(master)->ice_ping();
        // Taken before the trace is sent, so that its time stamp, in milliseconds since the epoch,
        // must lie between this moment and the check.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        traces->trace("master", "platform started");
        traces->trace("entity-7", "not for the master's subscribers");
        QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, 5000);
        const Vsr::Trace trace = received.first();
        QCOMPARE(trace.message, QStringLiteral("platform started"));
        QCOMPARE(trace.source, QStringLiteral("master"));
        QVERIFY(trace.timestamp >= before && trace.timestamp <= QDateTime::currentMSecsSinceEpoch());
        // The trace of entity-7 was sent second, so it could still be on its way when the first
        // one is counted. The pause gives it time to arrive wrongly.
        QTest::qWait(200);
        QCOMPARE(received.count(), 1);
    }

    void macAddressesAreNeverHandedOutTwice()
    {
        MacAllocator* macs = _platform->macs();
        QVERIFY(macs);
        // Lower-case hexadecimal in six groups, with the platform's prefix in the first three.
        const QRegularExpression local(QStringLiteral("^52:54:00(:[0-9a-f]{2}){3}$"));
        QStringList handed;
        for (int i = 0; i < 3; ++i) {
            handed << macs->allocate();
            QVERIFY2(local.match(handed.last()).hasMatch(), qPrintable(handed.last()));
        }
        const Vsr::MacAddressManagerPrx manager =
            remote<Vsr::MacAddressManagerPrx>(_platform->services().macAddressManager);
        // These come from the remote manager and the first three from the allocator. All 55
        // addresses, with the two vendor ones below, go into one list, so the comparison with the
        // set also finds an address given out by both.
        for (int i = 0; i < 50; ++i) {
            handed << manager->generateRandomAddress(QString());
            QVERIFY2(local.match(handed.last()).hasMatch(), qPrintable(handed.last()));
        }
        const QString intel = manager->generateRandomAddress(QStringLiteral("intel"));
        QVERIFY2(intel.startsWith(QLatin1String("00:1b:21:")) && intel.size() == 17, qPrintable(intel));
        // An unknown vendor is no error: the address falls back to the platform's prefix.
        handed << intel << manager->generateRandomAddress(QStringLiteral("no such vendor"));
        QVERIFY(handed.last().startsWith(QLatin1String("52:54:00:")));
        QCOMPARE(QSet<QString>(handed.begin(), handed.end()).size(), handed.size());

        // A released address can be handed out again; one in use cannot.
        macs->release(handed.at(1));
        macs->release(QStringLiteral("not an address"));
        // The allocator hands out the lowest free address. The one just released lies below those
        // still free, so it is the next, and the malformed release before it has had no effect.
        QCOMPARE(macs->allocate(), handed.at(1));
        const QString next = macs->allocate();
        QVERIFY(!handed.contains(next));
    }

    // The platform's own cards take the lowest free address: released ones
    // come back lowest first, whatever the order or letter case of their
    // release; an address never handed out changes nothing.
    void releasedMacAddressesComeBackLowestFirst()
    {
        MacAllocator* macs = _platform->macs();
        QVERIFY(macs);
        QStringList handed;
        for (int i = 0; i < 6; ++i) {
            handed << macs->allocate();
        }
        // The fifth address is released before the second, and the second in upper case. The
        // allocations below must still give the second first and then the fifth.
        macs->release(handed.at(4));
        macs->release(handed.at(1).toUpper());
        macs->release(QStringLiteral("52:54:00:ff:ff:fe"));
        QCOMPARE(macs->allocate(), handed.at(1));
        QCOMPARE(macs->allocate(), handed.at(4));
        const QString next = macs->allocate();
        // Comparing the strings gives numeric order here, because the addresses have the same
        // length and use lower-case digits. With both gaps filled, the next address must lie above
        // the sixth.
        QVERIFY2(next > handed.last(), qPrintable(next));
        QVERIFY(!handed.contains(next));
    }

    void vendorsByPrefix_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("vendor");
        QTest::newRow("platform prefix") << "52:54:00" << "QEMU";
        QTest::newRow("upper case") << "00:1B:21" << "Intel";
        QTest::newRow("lower case") << "00:50:56" << "VMware";
        QTest::newRow("unknown prefix") << "aa:bb:cc" << "";
        // A prefix is exactly three groups. A longer one gets no vendor even when it begins with a
        // known prefix.
        QTest::newRow("four groups") << "52:54:00:12" << "";
        QTest::newRow("not hexadecimal") << "zz:54:00" << "";
        QTest::newRow("empty") << "" << "";
    }

    void vendorsByPrefix()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, vendor);
        const Vsr::MacAddressManagerPrx manager =
            remote<Vsr::MacAddressManagerPrx>(_platform->services().macAddressManager);
        // An unknown or malformed prefix gives an empty string and no exception. QString counts
        // null and empty as equal, so either would pass.
        QCOMPARE(manager->getVendorFromPrefix(prefix), vendor);
        QVERIFY(manager->getVendorList().contains(QStringLiteral("QEMU")));
    }

    void nodesArePlatformNodes()
    {
        NodeDirectory* nodes = _platform->nodes();
        QVERIFY(nodes);
        QCOMPARE(nodes->nodeNames(), (QStringList{ "node-alpha", "node-beta" }));
        const Vsr::NodeInfoMap map = nodes->nodeInfoMap();
        // The comparison includes the order, so the directory's names have to come in the order of
        // the map's keys.
        QCOMPARE(map.keys(), nodes->nodeNames());
        for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
            // What the client does with each entry of the master's node map.
            const Korrin::NodeInfoPrx framework = remote<Korrin::NodeInfoPrx>(it.value());
            // checkedCast asks the remote object for its type and gives null if it is not a Vsr
            // node, so this also proves that the object answers.
            const Vsr::NodeInfoPrx node = Vsr::NodeInfoPrx::checkedCast(framework);
            QVERIFY(node);
            QCOMPARE(node->getName(), it.key());
            QCOMPARE(node->getVersionInfo().version, QStringLiteral("3.8.1"));
            QCOMPARE(node->getKorrinVersionInfo().version, QStringLiteral("3.8.1"));
            const Korrin::SystemInfo system = node->getSystemInfo();
            QVERIFY(!system.processors.isEmpty());
            QVERIFY(system.totalMemory > 0);
            QCOMPARE(node->getServiceInfo().key, it.key());
            const VsrNode::ResourceInfo resources = node->getResourceInfo();
            // A node offers its whole physical memory to entities; nodesForAnEntryByItsMemory
            // tests the resulting limits.
            QCOMPARE(resources.maxVirtualMemory, system.totalMemory);
            QVERIFY(resources.maxVirtualProcessors > 0);
            QCOMPARE(resources.definedEntities, 0);
            QVERIFY(node->getPlatforms().contains(QStringLiteral("KVM")));
            QVERIFY(node->getEntityDefineIds().isEmpty());
            const Vsr::NodeMonitorPrx monitor = remote<Vsr::NodeMonitorPrx>(node->getNodeMonitor());
            QVERIFY(monitor);
            QVERIFY(monitor->ice_isA("::Vsr::NodeMonitor"));
            QVERIFY(monitor->getEntityMonitorDataMap().isEmpty());
        }
        QVERIFY(nodes->hasNode("node-beta"));
        QVERIFY(!nodes->hasNode("node-gamma"));
    }

    void nodesForAnEntryByItsMemory_data()
    {
        QTest::addColumn<int>("memory");
        QTest::addColumn<QStringList>("hosts");
        QTest::newRow("small") << 4 * GiB << QStringList{ "node-alpha", "node-beta" };
        // The limit is inclusive: node-beta has 8 GiB and still takes an entry of exactly 8 GiB.
        // The larger rows place node-alpha's memory at 16 GiB or more, but below 64 GiB.
        QTest::newRow("whole of the smaller node") << 8 * GiB << QStringList{ "node-alpha", "node-beta" };
        QTest::newRow("beyond the smaller node") << 16 * GiB << QStringList{ "node-alpha" };
        QTest::newRow("beyond every node") << 64 * GiB << QStringList();
    }

    void nodesForAnEntryByItsMemory()
    {
        QFETCH(int, memory);
        QFETCH(QStringList, hosts);
        const Vsr::DomainEntryPtr entry = domainWithMemory(memory);
        QCOMPARE(_platform->nodes()->nodesFor(entry).keys(), hosts);
        const Vsr::NodeInfoPrx beta = remote<Vsr::NodeInfoPrx>(_platform->nodes()->nodeInfoMap().value("node-beta"));
        QCOMPARE(beta->canBuild(entry), hosts.contains("node-beta"));
        // The list names further entries to be built along with the first one, so with an empty
        // list the answer must equal that of canBuild().
        QCOMPARE(beta->canBuildAll(entry, Vsr::EntityEntryList()), hosts.contains("node-beta"));
        // Two of them together need twice the memory.
        QCOMPARE(beta->canBuildAll(entry, Vsr::EntityEntryList{ domainWithMemory(memory) }), memory <= 4 * GiB);
    }

    void definedEntitiesAreAnnounced()
    {
        NodeDirectory* nodes = _platform->nodes();
        const Vsr::NodeInfoPrx alpha = remote<Vsr::NodeInfoPrx>(nodes->nodeInfoMap().value("node-alpha"));
        const auto node = qtProxy<Vsr::ProxyNodeInfo, Vsr::NodeInfoPrx>(alpha);
        const auto monitor = qtProxy<Vsr::ProxyNodeMonitor, Vsr::NodeMonitorPrx>(alpha->getNodeMonitor());
        QList<int> definedCounts;
        connect(node.data(), &Vsr::ProxyNodeInfo::resourcesChanged, this,
                [&definedCounts](const VsrNode::ResourceInfo& info) { definedCounts << info.definedEntities; });
        QList<QList<Ice::Long>> samples;
        connect(monitor.data(), &Vsr::ProxyNodeMonitor::entityDataChanged, this,
                [&samples](const Vsr::EntityMonitorDataMap& data) { samples << data.keys(); });
        QSignalSpy added(node.data(), &Vsr::ProxyNodeInfo::addEntity);
        QSignalSpy removed(node.data(), &Vsr::ProxyNodeInfo::removeEntity);
        // One round trip to each object, so that both subscriptions are in place before the first
        // entity is defined.
        alpha->ice_ping();
        alpha->getNodeMonitor()->ice_ping();

        nodes->entityDefined("node-alpha", 41);
        // Defining the same id again is ignored, and so is the unknown node in the next call. That
        // leaves one id, one addEntity signal and one resource change to be seen below.
        nodes->entityDefined("node-alpha", 41);
        nodes->entityDefined("node-gamma", 42);
        QCOMPARE(alpha->getEntityDefineIds(), Korrin::LongList{ 41 });
        QCOMPARE(alpha->getResourceInfo().definedEntities, 1);
        QCOMPARE(remote<Vsr::NodeMonitorPrx>(alpha->getNodeMonitor())->getEntityMonitorDataMap().keys(),
                 QList<Ice::Long>{ 41 });
        QTRY_COMPARE_WITH_TIMEOUT(added.count(), 1, 5000);
        QCOMPARE(added.first().first().value<long>(), 41L);
        QTRY_COMPARE_WITH_TIMEOUT(definedCounts, QList<int>{ 1 }, 5000);
        // The monitor keeps sampling while the entity is there.
        QTRY_VERIFY_WITH_TIMEOUT(samples.size() >= 2, 10000);
        // Sampling only reports while there is something to watch: no empty sample may have come
        // before the definition or between the samples taken since.
        for (const QList<Ice::Long>& keys : samples) {
            QCOMPARE(keys, QList<Ice::Long>{ 41 });
        }

        nodes->entityUndefined("node-alpha", 41);
        // The second call finds nothing to remove and must not announce it, so the counts end as 1
        // and then 0.
        nodes->entityUndefined("node-alpha", 41);
        QVERIFY(alpha->getEntityDefineIds().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(removed.count(), 1, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(definedCounts, (QList<int>{ 1, 0 }), 5000);
        // After the removal an empty sample has to arrive, which tells subscribers that the entity
        // is gone. The list already holds at least two samples, so last() is valid.
        QTRY_VERIFY_WITH_TIMEOUT(samples.last().isEmpty(), 5000);
        // Checked at the very end, so that a signal from the repeated definition has had all this
        // time to arrive.
        QCOMPARE(added.count(), 1);
    }

    void seededImagesAreListed()
    {
        const Vsr::IsoManagerPrx manager = isoManager();
        QCOMPARE(manager->getIsoStorages(), Korrin::StringList{ "isos" });
        QCOMPARE(manager->getIsos(), (Korrin::StringList{ "isos:/alpine-3.19.iso", "isos:/debian-12-netinst.iso" }));
        for (const char* name : { "alpine-3.19.iso", "debian-12-netinst.iso" }) {
            const QByteArray image = contents(QLatin1String(name));
            // An ISO 9660 volume: its primary descriptor at sector 16.
            QVERIFY(image.size() >= 18 * 2048);
            // The literal is split because a hexadecimal escape takes every hexadecimal digit that
            // follows; joined up, it would swallow the C, the D and the digits.
            QCOMPARE(image.mid(16 * 2048, 6), QByteArray("\x01" "CD001"));
            // Type 255 marks the end of the volume descriptors, which here follows directly on the
            // primary one.
            QCOMPARE(image.mid(17 * 2048, 6), QByteArray("\xff" "CD001"));
        }
        IsoStore* isos = _platform->isos();
        QVERIFY(isos->hasIso("isos:/alpine-3.19.iso"));
        QVERIFY(!isos->hasIso("isos:/missing.iso"));
        // A path needs its storage; the bare file name is not found although the file exists.
        QVERIFY(!isos->hasIso("alpine-3.19.iso"));

        // A second start keeps what is there.
        QFile::remove(QDir(isoFolder()).filePath("alpine-3.19.iso"));
        // One image is deleted and the other cut to 100 bytes. Seeding must bring back the first
        // and leave the second at 100 bytes, so only missing files are copied.
        QVERIFY(QFile(QDir(isoFolder()).filePath("debian-12-netinst.iso")).resize(100));
        IsoManagerI again(*_platform);
        again.seed(_platform->seed("isos"));
        QVERIFY(_platform->isos()->hasIso("isos:/alpine-3.19.iso"));
        QCOMPARE(contents("debian-12-netinst.iso").size(), 100);
    }

    void isoPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain") << "isos:/setup.iso" << true;
        QTest::newRow("upper-case suffix") << "isos:/SETUP.ISO" << true;
        QTest::newRow("blanks and dots") << "isos:/my image 1.2.iso" << true;
        QTest::newRow("parent folder") << "isos:/../x.iso" << false;
        QTest::newRow("sub-folder") << "isos:/a/b.iso" << false;
        QTest::newRow("backslash") << "isos:/a\\b.iso" << false;
        // What follows the storage and its slash is "/etc/x.iso", an absolute name.
        QTest::newRow("absolute") << "isos://etc/x.iso" << false;
        QTest::newRow("no name") << "isos:/" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("hidden") << "isos:/.x.iso" << false;
        QTest::newRow("only the suffix") << "isos:/.iso" << false;
        QTest::newRow("control character") << "isos:/a\nb.iso" << false;
        QTest::newRow("other suffix") << "isos:/disk.img" << false;
        QTest::newRow("other storage") << "disks:/x.iso" << false;
        QTest::newRow("no storage") << "x.iso" << false;
        // The name has 304 characters, above the 255 that common file systems allow.
        QTest::newRow("too long") << "isos:/" + QString(300, 'a') + ".iso" << false;
    }

    void isoPaths()
    {
        QFETCH(QString, path);
        QFETCH(bool, accepted);
        try {
            // This only asks for the upload and writes no data. An accepted path therefore leaves
            // the folder just as unchanged as a refused one, and the checks after the try block
            // hold for both.
            const Korrin::FileTransferPrx transfer = isoManager()->requestIsoUploadProxy(path);
            QVERIFY(accepted);
            QVERIFY(transfer);
        } catch (const Vsr::VsrError& e) {
            QVERIFY2(!accepted, qPrintable(e.message));
            // Caught by the base class so that a refusal of another kind fails at this check
            // instead of escaping from the test.
            QVERIFY(dynamic_cast<const Vsr::ISOUploadError*>(&e));
            QVERIFY(!e.message.isEmpty());
        }
        // False in either case: a refused path is not looked up as a file and an accepted one has
        // no image yet. Neither may raise an exception.
        QVERIFY(!isoManager()->removeIso(path));
        QVERIFY(!_platform->isos()->hasIso(path));
        // Nothing was written anywhere but in the folder's own files.
        QCOMPARE(folderContents(), (QStringList{ "alpine-3.19.iso", "debian-12-netinst.iso" }));
        // Looks one level above the image folder, where a path that climbed out of it would leave
        // its file.
        QCOMPARE(QDir(_platform->dataDirectory()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{ "isos" });
    }

    void uploadedImagesAreAddedAndRemoved()
    {
        const auto manager = qtProxy<Vsr::ProxyIsoManager, Vsr::IsoManagerPrx>(_platform->services().isoManager);
        QStringList events;
        connect(manager.data(), &Vsr::ProxyIsoManager::isoAdded, this,
                [&events](const QString& path) { events << "added " + path; });
        connect(manager.data(), &Vsr::ProxyIsoManager::isoRemoved, this,
                [&events](const QString& path) { events << "removed " + path; });
        isoManager()->ice_ping();

        // Until the upload is complete the image is not there.
        const Korrin::FileTransferPrx transfer =
            remote<Korrin::FileTransferPrx>(isoManager()->requestIsoUploadProxy("isos:/setup.iso"));
        transfer->removeFile();
        QCOMPARE(transfer->writeFile(QByteArray("abc")), Ice::Long(3));
        // The result counts the bytes of this call and not the running total, so it is 3 again.
        QCOMPARE(transfer->writeFile(QByteArray("def")), Ice::Long(3));
        QVERIFY(!isoManager()->getIsos().contains("isos:/setup.iso"));
        // This call completes the upload. Before it the image was not listed; after it the file
        // has its content, the image is listed and isoAdded is sent.
        QCOMPARE(transfer->getFileName(), QStringLiteral("setup.iso"));
        QCOMPARE(contents("setup.iso"), QByteArray("abcdef"));
        QVERIFY(isoManager()->getIsos().contains("isos:/setup.iso"));
        QVERIFY(_platform->isos()->hasIso("isos:/setup.iso"));
        QTRY_COMPARE_WITH_TIMEOUT(events, QStringList{ "added isos:/setup.iso" }, 5000);

        // An upload to a listed path replaces the image.
        QCOMPARE(upload("isos:/setup.iso", { "xyz" }), QStringLiteral("setup.iso"));
        QCOMPARE(contents("setup.iso"), QByteArray("xyz"));
        // Replacing is announced as a removal followed by an addition, so clients that keep their
        // own list stay correct without a special case.
        QTRY_COMPARE_WITH_TIMEOUT(events.mid(1), (QStringList{ "removed isos:/setup.iso", "added isos:/setup.iso" }),
                                  5000);

        // An upload without data, or given up, leaves nothing behind.
        QCOMPARE(upload("isos:/empty.iso", {}), QString());
        const Korrin::FileTransferPrx dropped =
            remote<Korrin::FileTransferPrx>(isoManager()->requestIsoUploadProxy("isos:/dropped.iso"));
        QCOMPARE(dropped->writeFile(QByteArray("partial")), Ice::Long(7));
        // False gives the upload up. Its 7 bytes must disappear, and since folderContents() shows
        // hidden files too, a partial file under another name would be noticed.
        dropped->finishTransfer(false);
        QTRY_COMPARE_WITH_TIMEOUT(folderContents(),
                                  (QStringList{ "alpine-3.19.iso", "debian-12-netinst.iso", "setup.iso" }), 5000);

        QVERIFY(isoManager()->removeIso("isos:/setup.iso"));
        QVERIFY(!QFile::exists(QDir(isoFolder()).filePath("setup.iso")));
        QVERIFY(!isoManager()->getIsos().contains("isos:/setup.iso"));
        // The image is already gone, so a second removal answers false and must not send another
        // isoRemoved.
        QVERIFY(!isoManager()->removeIso("isos:/setup.iso"));
        QTRY_COMPARE_WITH_TIMEOUT(events.mid(3), QStringList{ "removed isos:/setup.iso" }, 5000);
        // Leaves time for stray signals, for instance from the empty or the dropped upload. Four
        // events are expected: added, removed and added again by the replacement, then removed.
        QTest::qWait(100);
        QCOMPARE(events.size(), 4);
    }

    void isoChangesNeedTheRight()
    {
        // A request that came through the router from a client that holds
        // no session, hence no right.
        Ice::Context context;
        context["_con.remoteAddress"] = "127.0.0.1";
        const Vsr::IsoManagerPrx client = isoManager()->ice_context(context);
        // Listing needs no right, so the client still sees both seeded images.
        QCOMPARE(client->getIsos().size(), 2);
        QVERIFY_EXCEPTION_THROWN(client->requestIsoUploadProxy("isos:/setup.iso"), Vsr::ISOUploadError);
        // Unlike the upload request, which throws, a refused removal just answers false. The two
        // checks after it make sure that the image really stayed.
        QVERIFY(!client->removeIso("isos:/alpine-3.19.iso"));
        QVERIFY(_platform->isos()->hasIso("isos:/alpine-3.19.iso"));
        QCOMPARE(folderContents(), (QStringList{ "alpine-3.19.iso", "debian-12-netinst.iso" }));
    }
};

// The guiless main creates a QCoreApplication, so the tests need no display but still have the
// event loop that timers and queued signals depend on.
QTEST_GUILESS_MAIN(tst_LmServices)
#include "tst_lmservices.moc"
