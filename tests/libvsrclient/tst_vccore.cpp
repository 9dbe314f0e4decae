// The job manager, the MAC address manager and the tracer manager against
// the local platform master, through real Ice round trips; the master's
// test control fires the pushes the platform would not send on its own and
// scripts failures.
#include <ClientTestSupport.h>
#include <LoggedInClient.h>
#include <LoopbackFramework.h>
#include <MasterControl.h>
#include <MessageRecorder.h>

#include <libvsrclient/AsyncGuard.h>
#include <libvsrclient/Job.h>
#include <libvsrclient/JobManager.h>
#include <libvsrclient/MacAddressManager.h>
#include <libvsrclient/PrivateSessionAccessor.h>
#include <libvsrclient/Session.h>
#include <libvsrclient/TracerManager.h>

#include <common/master.h>
#include <common/proxies_jobmanager.h>
#include <common/proxies_macaddressmanager.h>
#include <common/proxies_tracer.h>
#include <common/topologycatalog.h>

#include <QtIce/QIceObjectProxy.h>

#include <QPointer>
#include <QtTest>

using namespace VsrClient;

namespace
{

const int Wait = 15000;

QVariant traceValue(const QString& source, const QString& message, qint64 timestamp)
{
    Vsr::Trace trace;
    trace.source = source;
    trace.message = message;
    trace.timestamp = timestamp;
    return QVariant(QMetaType::type("Vsr::Trace"), &trace);
}

} // namespace

class TestCore : public QObject
{
    Q_OBJECT

    LoopbackFramework _framework;
    LoggedInClient _client;
    Vsr::MasterPrx _master;
    Ice::ObjectAdapterPtr _adapter;
    MasterControl _control;
    QObject _sessionOwner;

    void fire(const std::string& identity, const std::string& signal, const QVariantList& values)
    {
        LocalMasterControl::VariantList arguments;
        for (const QVariant& v : values)
            arguments.push_back(MasterControl::argument(v));
        _control->fireSignal(identity, signal, arguments);
    }

    static int copies(const QSignalSpy& spy, const QString& text)
    {
        int n = 0;
        for (const QList<QVariant>& args : spy)
            n += args.at(0).toString() == "test:" + text;
        return n;
    }

    // A Qt proxy subscribes by a oneway request through the router, while
    // the control fires over a connection of its own: fire until every one of
    // `expected` subscriptions delivers, so that none is still on its way.
    void settle(QSignalSpy& spy, int expected)
    {
        for (int round = 0; round < 40; ++round) {
            const QString text = QStringLiteral("settle %1").arg(round);
            fire("tracer-master", "newTrace(Vsr::Trace)", {traceValue("test", text, 0)});
            if (QTest::qWaitFor([&] { return copies(spy, text) >= expected; }, 500))
                return;
        }
        QFAIL("the tracer subscriptions did not settle");
    }

    // Fires one trace on the master's tracer and waits until `spy` has
    // `expected` copies of it; a marker fired afterwards shows that no
    // further copy was on its way.
    void fireTraceAndCount(QSignalSpy& spy, const QString& message, int expected)
    {
        settle(spy, expected);
        spy.clear();
        fire("tracer-master", "newTrace(Vsr::Trace)", {traceValue("test", message, 0)});
        fire("tracer-master", "newTrace(Vsr::Trace)", {traceValue("test", "marker", 0)});
        QTRY_COMPARE_WITH_TIMEOUT(copies(spy, "marker"), expected, Wait);
        QTRY_COMPARE_WITH_TIMEOUT(copies(spy, message), expected, Wait);
    }

    // Fires progress pushes of a loaded job until one arrives, so that its
    // subscriptions are in place.
    void settleJob(Job* job, int jobId)
    {
        QSignalSpy progress(job, &Job::progressUpdated);
        const std::string identity = "job-" + std::to_string(jobId);
        if (!fireUntilHeard(
                [&] { fire(identity, "progressChanged(Ice::Int,Ice::Double)", {jobId, job->progress()}); }, progress))
            QFAIL("the job's subscriptions did not settle");
    }

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void guardWithRealAnswers();
    void vendorList();
    void vendorListFailureStillLoads();

    void jobManagerLoadsAtOnce();
    void jobFromCloneFollowsPushes();
    void jobPushedProgressNeverDecreases();
    void jobRequestFailures();
    void jobInitialAnswers();

    void masterTraces_data();
    void masterTraces();
    void nullMasterTracerIsIgnored();
    void entityAndTopologyTracers();
    void destroyedOwnerLosesEntry();
};

void TestCore::initTestCase()
{
    MessageRecorder::install();
    const QString failure = startWithControl(_framework, _client, _control);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    _master = _client.platformMaster();
    QVERIFY(_master);
    _adapter = _client.helper->objectAdapter();
}

void TestCore::cleanup()
{
    if (_control.proxy())
        _control->clearScripts();
    MessageRecorder::clear();
}

void TestCore::cleanupTestCase()
{
    if (Session* session = PrivateSessionAccessor::instance() ? PrivateSessionAccessor::instance()->session() : nullptr)
        session->clear();
    _client.logOut();
    _control.close();
    _framework.stop();
}

// The asynchronous-call guard on a real call of a Qt proxy: an answer for
// an asker that still lives runs the callable once; one that arrives after
// the asker was destroyed is dropped without a word.
void TestCore::guardWithRealAnswers()
{
    const Vsr::MacAddressManagerPrx prx = _master->getMacAddressManager();
    const auto proxy = qtProxy<Vsr::ProxyMacAddressManager>(prx, _adapter);
    QObject context;

    auto* living = new QObject;
    int ran = 0;
    bool arrived = false;
    auto observed = [&arrived](auto guard) {
        return [&arrived, guard](const Korrin::StringList& vendors) mutable {
            arrived = true;
            guard(vendors);
        };
    };
    proxy->begin_getVendorList(&context, observed(AsyncGuard(living, [&ran](const Korrin::StringList&) { ++ran; })));
    QTRY_VERIFY_WITH_TIMEOUT(arrived, Wait);
    QCOMPARE(ran, 1);

    // The next answer is held back until the asker is gone.
    _control->scriptDelay(prx->ice_getIdentity().name, "getVendorList", 300);
    arrived = false;
    proxy->begin_getVendorList(&context, observed(AsyncGuard(living, [&ran](const Korrin::StringList&) { ++ran; })));
    delete living;
    QTRY_VERIFY_WITH_TIMEOUT(arrived, Wait);
    QCOMPARE(ran, 1);
    for (const RecordedMessage& m : MessageRecorder::messages())
        QVERIFY2(m.type == QtDebugMsg || m.type == QtInfoMsg, qPrintable(m.text));
}

void TestCore::vendorList()
{
    const Vsr::MacAddressManagerPrx prx = _master->getMacAddressManager();
    QVERIFY(prx);
    const Korrin::StringList expected = prx->getVendorList();
    QVERIFY(!expected.isEmpty());

    MacAddressManager manager(nullptr);
    QSignalSpy loaded(&manager, &MacAddressManager::loaded);
    const auto proxy = qtProxy<Vsr::ProxyMacAddressManager>(prx, _adapter);
    manager.load(proxy);
    QCOMPARE(manager.proxy(), proxy);
    QVERIFY(manager.vendorList() == nullptr);
    QVERIFY(loaded.wait(Wait));
    QCOMPARE(loaded.count(), 1);
    QVERIFY(manager.vendorList());
    QCOMPARE(*manager.vendorList(), QStringList{""} + expected);
}

void TestCore::vendorListFailureStillLoads()
{
    const Vsr::MacAddressManagerPrx prx = _master->getMacAddressManager();
    _control->scriptException(prx->ice_getIdentity().name, "getVendorList", "::Vsr::VsrError", "no vendors today");

    MacAddressManager manager(nullptr);
    QSignalSpy loaded(&manager, &MacAddressManager::loaded);
    manager.load(qtProxy<Vsr::ProxyMacAddressManager>(prx, _adapter));
    QVERIFY(loaded.wait(Wait));
    QCOMPARE(loaded.count(), 1);
    QVERIFY(manager.vendorList() == nullptr);
    QVERIFY(logged(QtCriticalMsg, "The vendor list could not be loaded"));
}

void TestCore::jobManagerLoadsAtOnce()
{
    JobManager manager(nullptr);
    QSignalSpy loaded(&manager, &JobManager::loaded);
    manager.load(qtProxy<Vsr::ProxyJobManager>(_master->getJobManager(), _adapter));
    QCOMPARE(loaded.count(), 1);
}

void TestCore::jobFromCloneFollowsPushes()
{
    // The job manager builds each job's Qt proxy with the session's adapter.
    if (!PrivateSessionAccessor::instance()) {
        SessionLoader::instance()->load(_client.helper, &_sessionOwner);
        QVERIFY(PrivateSessionAccessor::instance());
    }

    const Vsr::TopologyCatalogPrx catalog = _master->getTopologyCatalog();
    const Korrin::LongList entries = catalog->getEntries();
    QVERIFY(!entries.isEmpty());
    const int jobId = catalog->cloneTopology(entries.first(), Vsr::EntryCloneType(0), Vsr::EntityCloneJobFlags(0),
                                             QStringLiteral("clone followed by a job"));
    QVERIFY(jobId != 0);

    JobManager manager(nullptr);
    manager.load(qtProxy<Vsr::ProxyJobManager>(_master->getJobManager(), _adapter));
    QPointer<Job> job;
    int calls = 0;
    manager.getJob(jobId, [&](Job* j) {
        job = j;
        ++calls;
    });
    QTRY_VERIFY_WITH_TIMEOUT(job, Wait);
    QCOMPARE(calls, 1);
    QCOMPARE(job->id(), jobId);
    QCOMPARE(job->parent(), &manager);

    // The clone runs to its end whether it ended before or after the job
    // subscribed.
    QTRY_VERIFY_WITH_TIMEOUT(!job->isRunning(), Wait);
    QTRY_COMPARE_WITH_TIMEOUT(job->progress(), 1.0, Wait);

    // A cancellation reports cancelled, then finished, both with the id.
    settleJob(job, jobId);
    QStringList events;
    connect(job, &Job::cancelled, this, [&events](int id) { events << QStringLiteral("cancelled %1").arg(id); });
    connect(job, &Job::finished, this, [&events](int id) { events << QStringLiteral("finished %1").arg(id); });
    fire("job-" + std::to_string(jobId), "cancelled(Ice::Int)", {jobId});
    QTRY_COMPARE_WITH_TIMEOUT(events, (QStringList{QStringLiteral("cancelled %1").arg(jobId),
                                                   QStringLiteral("finished %1").arg(jobId)}),
                              Wait);
    QVERIFY(!job->isRunning());
    QCOMPARE(calls, 1);

    // The receiver may delete its job.
    delete job;
    QVERIFY(manager.findChildren<Job*>().isEmpty());
}

void TestCore::jobPushedProgressNeverDecreases()
{
    if (!PrivateSessionAccessor::instance()) {
        SessionLoader::instance()->load(_client.helper, &_sessionOwner);
        QVERIFY(PrivateSessionAccessor::instance());
    }
    const Vsr::TopologyCatalogPrx catalog = _master->getTopologyCatalog();
    const Korrin::LongList entries = catalog->getEntries();
    const int jobId = catalog->cloneTopology(entries.last(), Vsr::EntryCloneType(0), Vsr::EntityCloneJobFlags(0),
                                             QStringLiteral("clone with pushed progress"));
    QVERIFY(jobId != 0);

    JobManager manager(nullptr);
    manager.load(qtProxy<Vsr::ProxyJobManager>(_master->getJobManager(), _adapter));
    Job* job = nullptr;
    manager.getJob(jobId, [&](Job* j) { job = j; });
    QTRY_VERIFY_WITH_TIMEOUT(job, Wait);
    QTRY_COMPARE_WITH_TIMEOUT(job->progress(), 1.0, Wait);

    settleJob(job, jobId);
    QSignalSpy progress(job, &Job::progressUpdated);
    const std::string identity = "job-" + std::to_string(jobId);
    fire(identity, "progressChanged(Ice::Int,Ice::Double)", {jobId, 0.25}); // lower: dropped
    fire(identity, "progressChanged(Ice::Int,Ice::Double)", {jobId, 1.0});  // equal: stored and told
    QVERIFY(progress.wait(Wait));
    QCOMPARE(progress.count(), 1);
    QCOMPARE(progress.first().at(0).toInt(), jobId);
    QCOMPARE(progress.first().at(1).toDouble(), 1.0);
    QCOMPARE(job->progress(), 1.0);
}

void TestCore::jobRequestFailures()
{
    if (!PrivateSessionAccessor::instance()) {
        SessionLoader::instance()->load(_client.helper, &_sessionOwner);
        QVERIFY(PrivateSessionAccessor::instance());
    }
    const Vsr::JobManagerPrx prx = _master->getJobManager();
    JobManager manager(nullptr);
    manager.load(qtProxy<Vsr::ProxyJobManager>(prx, _adapter));
    int calls = 0;

    // A refused request: logged by the binding, no job, no call.
    _control->scriptException(prx->ice_getIdentity().name, "getJob", "::Vsr::VsrError", "no such job");
    manager.getJob(4711, [&](Job*) { ++calls; });
    QTRY_VERIFY_WITH_TIMEOUT(logged(QtCriticalMsg, "begin_getJob"), Wait);

    // A job the platform does not know: no proxy, no job.
    manager.getJob(987654, [&](Job*) { ++calls; });
    QTRY_VERIFY_WITH_TIMEOUT(logged(QtWarningMsg, "987654"), Wait);

    QCOMPARE(calls, 0);
    QVERIFY(manager.findChildren<Job*>().isEmpty());
}

// The two initial answers of a job, scripted on a job that has ended (so
// that no progress of its own interferes).
void TestCore::jobInitialAnswers()
{
    const Vsr::TopologyCatalogPrx catalog = _master->getTopologyCatalog();
    const int jobId = catalog->cloneTopology(catalog->getEntries().first(), Vsr::EntryCloneType(0),
                                             Vsr::EntityCloneJobFlags(0), QStringLiteral("clone with scripted answers"));
    QVERIFY(jobId != 0);
    const Vsr::JobPrx prx = _master->getJobManager()->getJob(jobId);
    QVERIFY(prx);
    QTRY_VERIFY_WITH_TIMEOUT(!prx->isRunning(), Wait);
    const std::string identity = prx->ice_getIdentity().name;

    // The running state first, the progress late: loaded() waits for both.
    {
        _control->scriptResult(identity, "isRunning", _control.marshalled(true));
        _control->scriptDelay(identity, "getProgress", 500);
        Job job(nullptr);
        QList<double> progressWhenLoaded;
        connect(&job, &Job::loaded, this, [&] { progressWhenLoaded << job.progress(); });
        job.load(qtProxy<Vsr::ProxyJob>(prx, _adapter), jobId);
        QCOMPARE(job.id(), jobId);
        QTRY_COMPARE_WITH_TIMEOUT(progressWhenLoaded, QList<double>{1.0}, Wait);
        QVERIFY(job.isRunning());
    }

    // A lower progress answer than a push taken before it keeps the push.
    {
        _control->scriptResult(identity, "getProgress", _control.marshalled(0.1));
        Job job(nullptr);
        QSignalSpy loaded(&job, &Job::loaded);
        QSignalSpy progress(&job, &Job::progressUpdated);
        job.load(qtProxy<Vsr::ProxyJob>(prx, _adapter), jobId);
        // Answers arrive through the event loop: this push comes first.
        QVERIFY(QMetaObject::invokeMethod(&job, "_progressChangedSlot", Q_ARG(Ice::Int, jobId),
                                          Q_ARG(Ice::Double, 0.5)));
        QCOMPARE(progress.count(), 1);
        QVERIFY(loaded.wait(Wait));
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(job.progress(), 0.5);
        QVERIFY(!job.isRunning());
    }
}

void TestCore::masterTraces_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("message");
    QTest::addColumn<qint64>("timestamp");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "node1" << "started" << Q_INT64_C(1700000000123) << "node1:started";
    QTest::newRow("epoch") << "node1" << "at the epoch" << Q_INT64_C(0) << "node1:at the epoch";
    QTest::newRow("placeholder in the source") << "a%2b" << "x" << Q_INT64_C(5) << "a%2b:x";
    QTest::newRow("no source") << "" << "bare" << Q_INT64_C(5) << ":bare";
}

void TestCore::masterTraces()
{
    QFETCH(QString, source);
    QFETCH(QString, message);
    QFETCH(qint64, timestamp);
    QFETCH(QString, expected);

    TracerManager manager(nullptr);
    QSignalSpy traces(&manager, &TracerManager::newTrace);
    manager.load(qtProxy<Vsr::ProxyTracer>(_master->getTracer(), _adapter));
    // The subscription travels oneway: fire until the first copy arrives.
    QVERIFY(fireUntilHeard(
        [&] { fire("tracer-master", "newTrace(Vsr::Trace)", {traceValue(source, message, timestamp)}); }, traces));
    const QList<QVariant> first = traces.first();
    QCOMPARE(first.at(0).toString(), expected);
    const QDateTime when = first.at(1).toDateTime();
    QCOMPARE(when.toMSecsSinceEpoch(), timestamp);
    QCOMPARE(when.timeSpec(), Qt::LocalTime);
    if (timestamp == 0)
        QCOMPARE(when.toUTC(), QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC));
}

void TestCore::nullMasterTracerIsIgnored()
{
    TracerManager manager(nullptr);
    QSignalSpy traces(&manager, &TracerManager::newTrace);
    manager.load(QSharedPointer<Vsr::ProxyTracer>());
    manager.addEntityTracer(nullptr, qtProxy<Vsr::ProxyTracer>(_master->getTracer(), _adapter));
    QObject owner;
    manager.addEntityTracer(&owner, QSharedPointer<Vsr::ProxyTracer>());
    manager.removeEntityTracer(&owner, qtProxy<Vsr::ProxyTracer>(_master->getTracer(), _adapter));
    QCOMPARE(traces.count(), 0);
}

void TestCore::entityAndTopologyTracers()
{
    const Vsr::TracerPrx prx = _master->getTracer();
    TracerManager manager(nullptr);
    QSignalSpy traces(&manager, &TracerManager::newTrace);
    // Every Qt proxy is a subscription of its own: one copy of each trace
    // per tracer proxy the manager follows.
    manager.load(qtProxy<Vsr::ProxyTracer>(prx, _adapter));
    QObject entity, topology;
    auto first = qtProxy<Vsr::ProxyTracer>(prx, _adapter);
    auto second = qtProxy<Vsr::ProxyTracer>(prx, _adapter);
    auto topologyTracer = qtProxy<Vsr::ProxyTracer>(prx, _adapter);

    manager.addEntityTracer(&entity, first);
    manager.addTopologyTracer(&topology, topologyTracer);
    fireTraceAndCount(traces, "three", 3);

    // The same entity again: one entry, the second tracer; both stay
    // connected.
    manager.addEntityTracer(&entity, second);
    fireTraceAndCount(traces, "four", 4);

    // Removing with another tracer than the registered one disconnects the
    // given tracer and still drops the entry.
    manager.removeEntityTracer(&entity, first);
    fireTraceAndCount(traces, "three again", 3);
    manager.removeEntityTracer(&entity, second); // no entry any more: nothing
    fireTraceAndCount(traces, "still three", 3);

    manager.removeTopologyTracer(&topology, topologyTracer);
    fireTraceAndCount(traces, "two", 2);
}

void TestCore::destroyedOwnerLosesEntry()
{
    const Vsr::TracerPrx prx = _master->getTracer();
    TracerManager manager(nullptr);
    QSignalSpy traces(&manager, &TracerManager::newTrace);
    manager.load(qtProxy<Vsr::ProxyTracer>(prx, _adapter));

    auto* entity = new QObject;
    auto* topology = new QObject;
    auto entityTracer = qtProxy<Vsr::ProxyTracer>(prx, _adapter);
    auto topologyTracer = qtProxy<Vsr::ProxyTracer>(prx, _adapter);
    QPointer<Vsr::ProxyTracer> entityProxy = entityTracer.data();
    QPointer<Vsr::ProxyTracer> topologyProxy = topologyTracer.data();
    manager.addEntityTracer(entity, entityTracer);
    manager.addTopologyTracer(topology, topologyTracer);
    fireTraceAndCount(traces, "three", 3);

    // Owners destroyed without unregistering: the manager drops its share,
    // and with the owners' own shares gone the proxies go away.
    delete entity;
    delete topology;
    entityTracer.clear();
    topologyTracer.clear();
    QTRY_VERIFY_WITH_TIMEOUT(entityProxy.isNull(), Wait);
    QTRY_VERIFY_WITH_TIMEOUT(topologyProxy.isNull(), Wait);
    fireTraceAndCount(traces, "one", 1);
}

QTEST_MAIN(TestCore)
#include "tst_vccore.moc"
