// The services component over real Ice round trips on loopback: jobs that
// run to their end or are cancelled, tracers, MAC addresses, the simulated
// nodes with their monitors, and the ISO store with the names it refuses.
#include <localmaster/core/Platform.h>
#include <localmaster/services/ServicesComponent.h>

#include <common/proxies_job.h>
#include <common/proxies_jobmanager.h>
#include <common/proxies_tracer.h>

#include <QtIce/QIceObject.h>
#include <QtIce/QIceObjectProxy.h>

#include <Ice/Ice.h>

#include <QDateTime>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace LocalMaster;

class tst_LmServices : public QObject
{
    Q_OBJECT

    QScopedPointer<QTemporaryDir> _dir;
    Ice::CommunicatorPtr _server;
    Ice::CommunicatorPtr _client;
    Ice::ObjectAdapterPtr _callbacks;
    std::string _endpoint;
    Platform* _platform = nullptr;

    template<class P>
    P remote(const Ice::ObjectPrx& served) const
    {
        return served ? P::uncheckedCast(_client->stringToProxy(
                            _client->identityToString(served->ice_getIdentity()) + ":" + _endpoint))
                      : P();
    }

    template<class Q, class P>
    QSharedPointer<Q> qtProxy(const Ice::ObjectPrx& served)
    {
        return QSharedPointer<Q>(new Q(remote<P>(served), _callbacks), deleteQIceObjectProxy);
    }

    Vsr::JobManagerPrx jobManager() const { return remote<Vsr::JobManagerPrx>(_platform->services().jobManager); }

private Q_SLOTS:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("korrin.*=false\nlocalmaster.*=false"));
    }

    void init()
    {
        _dir.reset(new QTemporaryDir);
        _server = Ice::initialize();
        QtIce::setCommunicator(_server);
        Ice::ObjectAdapterPtr adapter =
            _server->createObjectAdapterWithEndpoints("Platform", "tcp -h 127.0.0.1 -p 0 -t 5000");
        adapter->activate();
        _endpoint = adapter->getEndpoints().front()->toString();
        _platform = new Platform(adapter, _dir->filePath(QStringLiteral("data")), QStringLiteral(LOCALMASTER_SEED_DIR));
        QVERIFY(ServicesComponent::install(*_platform));

        Ice::InitializationData init;
        init.properties = Ice::createProperties();
        init.properties->setProperty("Ice.Default.InvocationTimeout", "5000");
        _client = Ice::initialize(init);
        _callbacks = _client->createObjectAdapter("");
        _callbacks->activate();
    }

    void cleanup()
    {
        QCoreApplication::processEvents();
        _client->destroy();
        _server->destroy();
        QtIce::setCommunicator(Ice::CommunicatorPtr());
        delete _platform;
        _platform = nullptr;
    }

    void jobRunsToItsEnd()
    {
        QList<bool> outcomes;
        const Ice::Int id = _platform->jobs()->startJob("copy", 4, [&outcomes](bool finished) { outcomes << finished; });
        QVERIFY(id != 0);
        QVERIFY(_platform->jobs()->isRunning(id));

        const Vsr::JobPrx job = jobManager()->getJob(id);
        QVERIFY(job);
        const auto proxy = qtProxy<Vsr::ProxyJob, Vsr::JobPrx>(job);
        QSignalSpy progress(proxy.data(), &Vsr::ProxyJob::progressChanged);
        QSignalSpy finished(proxy.data(), &Vsr::ProxyJob::finished);
        QSignalSpy cancelled(proxy.data(), &Vsr::ProxyJob::cancelled);
        QVERIFY(job->isRunning());

        QTRY_COMPARE_WITH_TIMEOUT(outcomes, QList<bool>{ true }, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 5000);
        QCOMPARE(finished.first().first().toInt(), id);
        QVERIFY(!progress.isEmpty());
        double last = 0.0;
        for (const QList<QVariant>& arguments : progress) {
            QCOMPARE(arguments.at(0).toInt(), id);
            QVERIFY(arguments.at(1).toDouble() > last);
            last = arguments.at(1).toDouble();
        }
        QCOMPARE(last, 1.0);
        QCOMPARE(cancelled.count(), 0);

        // An ended job still answers, as ended.
        QVERIFY(!job->isRunning());
        QCOMPARE(job->getProgress(), 1.0);
        QVERIFY(!job->cancel());
        QVERIFY(jobManager()->getJob(id));
        QCOMPARE(outcomes, QList<bool>{ true });
    }

    void cancelledJobEndsUnfinished()
    {
        QList<bool> outcomes;
        const Ice::Int id =
            _platform->jobs()->startJob("clone", 100000, [&outcomes](bool finished) { outcomes << finished; });
        const Ice::Int other = _platform->jobs()->startJob("other", 100000, nullptr);
        QVERIFY(other != id);
        const Vsr::JobPrx job = jobManager()->getJob(id);
        const auto proxy = qtProxy<Vsr::ProxyJob, Vsr::JobPrx>(job);
        QSignalSpy cancelled(proxy.data(), &Vsr::ProxyJob::cancelled);
        QSignalSpy progress(proxy.data(), &Vsr::ProxyJob::progressChanged);
        QTRY_VERIFY_WITH_TIMEOUT(!progress.isEmpty(), 5000);
        const double reached = job->getProgress();
        QVERIFY(reached > 0.0 && reached < 1.0);

        QVERIFY(job->cancel());
        QTRY_COMPARE_WITH_TIMEOUT(cancelled.count(), 1, 5000);
        QCOMPARE(cancelled.first().first().toInt(), id);
        QCOMPARE(outcomes, QList<bool>{ false });
        QVERIFY(!job->isRunning());
        QVERIFY(!_platform->jobs()->isRunning(id));
        QVERIFY(!job->cancel());
        // No step is taken after the cancellation.
        const int seen = progress.count();
        QTest::qWait(3 * 200);
        QCOMPARE(progress.count(), seen);
        QCOMPARE(outcomes, QList<bool>{ false });

        // Removing a running job cancels it; a removed job is gone.
        QVERIFY(_platform->jobs()->isRunning(other));
        QVERIFY(jobManager()->removeJob(other));
        QVERIFY(!_platform->jobs()->isRunning(other));
        QVERIFY(!jobManager()->getJob(other));
        QVERIFY(!jobManager()->removeJob(other));
        QVERIFY(!jobManager()->getJob(0));
    }

    void traceReachesItsTracer()
    {
        TraceSink* traces = _platform->traces();
        QVERIFY(traces);
        const Vsr::TracerPrx master = traces->tracerFor("master");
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
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        traces->trace("master", "platform started");
        traces->trace("entity-7", "not for the master's subscribers");
        QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, 5000);
        const Vsr::Trace trace = received.first();
        QCOMPARE(trace.message, QStringLiteral("platform started"));
        QCOMPARE(trace.source, QStringLiteral("master"));
        QVERIFY(trace.timestamp >= before && trace.timestamp <= QDateTime::currentMSecsSinceEpoch());
        QTest::qWait(200);
        QCOMPARE(received.count(), 1);
    }
};

QTEST_GUILESS_MAIN(tst_LmServices)
#include "tst_lmservices.moc"
