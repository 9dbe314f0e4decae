// Loading a session of a large platform: the local master seeded with
// 10,000 generated entity entries and 100 topologies, behind the router.
// Each round, interleaved:
//  1. the client library logs in and loads its session (login to the
//     session's loaded()), the GUI thread's CPU time measured beside it; the
//     entity catalog model is then built over the loaded catalog;
//  2. a raw Ice client logs in through the same router and sends the
//     catalog and topology requests that make up the session's load,
//     pipelined, until the last answer (the baseline); then, logged in
//     afresh, as many ice_ping requests, pipelined: the floor that the
//     router and the master's dispatch set for that many requests, whatever
//     the servants do;
//  3. a burst of 1,000 entry changes pushed through the master's test
//     control, until the client library's catalog has taken every refetched
//     entry (and the model its rows).
// Reports the medians, the ratio of the session load to the raw client's,
// the floor, the GUI thread's share, and the requests each side made.
//
//   bench_session_load [rounds [router-threads]]
//
// rounds is 3 by default; router-threads replaces the fixture's thread
// pools of the router (1 gives Ice's defaults), to compare them.
#include "GeneratedSeed.h"

#include <EntityCatalogModel.h>
#include <LoopbackFramework.h>
#include <MemoryCredentialStore.h>

#include <common/entitycatalog.h>
#include <common/master.h>
#include <common/topologycatalog.h>
#include <common/topologymanager.h>
#include <korrin/FunctionCallback.h>
#include <korrin/SessionHelper.h>
#include <korrin/SessionHelperFactory.h>
#include <korrin/sessionManager.h>
#include <libvsrclient/EntityEntry.h>
#include <libvsrclient/EntityEntryCatalog.h>
#include <libvsrclient/Session.h>
#include <localmaster/control/control.h>

#include <QtIce/SignalPayload.h>

#include <Glacier2/Glacier2.h>
#include <Ice/Ice.h>

#include <QApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <ctime>
#include <map>
#include <mutex>
#include <vector>

namespace
{

const int EntityEntries = 10000;
const int Topologies = 100;
// A burst counts as complete at exactly this many update signals, so the catalog must hold at
// least this many entries. With fewer, clientLoad waits out WaitMs and the round fails.
const int BurstSize = 1000;
// 120 s, applied separately to the raw client's wait for its answers and to the event loop that
// waits for the burst.
const int WaitMs = 120000;

QTextStream out(stdout);

// Takes its values by copy because it sorts them. {30, 10, 20} gives the middle value 20, {10, 20,
// 30, 40} gives (20 + 30) / 2 = 25, and an empty vector gives 0 instead of an out-of-range read.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0.0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// CPU time of the calling thread, in milliseconds.
double threadCpuMs()
{
    timespec time{};
    // This clock belongs to the calling thread, so work done on Ice's own threads is not in it. A
    // difference of two readings means something only if both were taken on the same thread.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    // Seconds and nanoseconds are joined as milliseconds: 2 s and 500,000,000 ns give 2000 + 500 =
    // 2500.
    return time.tv_sec * 1000.0 + time.tv_nsec / 1e6;
}

// The requests the master received, by operation.
std::map<std::string, int> callsByOperation(const LocalMasterControl::ControlPrx& control)
{
    std::map<std::string, int> counts;
    for (const LocalMasterControl::CallRecord& call : control->calls()) {
        // The map creates a missing operation with a count of 0, so its first call makes it 1.
        ++counts[call.operation];
    }
    return counts;
}

int total(const std::map<std::string, int>& counts)
{
    int sum = 0;
    for (const auto& count : counts) {
        sum += count.second;
    }
    return sum;
}

// A raw Ice client: logs in through the router and sends the requests of a
// session's catalog load, each answer starting the requests that depend on
// it, until none is outstanding.
class RawClient
{
public:
    // Keeps a reference, so the framework must outlive the client.
    explicit RawClient(const LoopbackFramework& framework) : _framework(framework) {}

    // Milliseconds from the login to the last answer; -1 on a failure.
    double load()
    {
        return _run([this](const Vsr::MasterPrx& master) { _start(master); });
    }

    // The same login, then as many ice_ping requests to the entity catalog
    // as a load sends, pipelined: what the router and the master cost per
    // request with no work behind it, the floor of the load.
    double pings(int count)
    {
        return _run([this, count](const Vsr::MasterPrx& master) { _pings(master->getEntityCatalog(), count); });
    }

    // The requests the last run sent after the login.
    int requests() const
    {
        return _requests;
    }

private:
    // Common frame of load() and pings(): opens a communicator of its own, logs in, lets work send
    // its requests, then blocks until the outstanding count is 0. The time therefore includes
    // setting up the communicator and the login. Any failure or timeout leaves the result at -1.
    double _run(const std::function<void(const Vsr::MasterPrx&)>& work)
    {
        _requests = 0;
        QElapsedTimer timer;
        timer.start();
        Ice::InitializationData init;
        init.properties = Ice::createProperties();
        // With a default router set on the communicator, the proxies it creates send their
        // requests through the router without further setup.
        init.properties->setProperty("Ice.Default.Router", _framework.routerEndpoint().toStdString());
        // A shared context goes out with requests from any thread of this communicator. That
        // matters here because follow-up requests are sent from Ice's callback threads, which
        // would not see a context kept per thread.
        init.properties->setProperty("Ice.ImplicitContext", "Shared");
        // A timeout of 0 turns off the closing of idle connections on the client side, so a quiet
        // spell cannot drop the connection to the router during a run.
        init.properties->setProperty("Ice.ACM.Client.Timeout", "0");
        // An unanswered request fails after 60 s, half of WaitMs. Its exception callback still
        // lowers the outstanding count, so a lost answer shows up as a failed request before the
        // wait itself gives up.
        init.properties->setProperty("Ice.Default.InvocationTimeout", "60000");
        const Ice::CommunicatorPtr communicator = Ice::initialize(init);
        double elapsed = -1;
        try {
            // The unchecked cast sends nothing; a checked one would add a round trip to the
            // measured time.
            const Glacier2::RouterPrx router = Glacier2::RouterPrx::uncheckedCast(communicator->getDefaultRouter());
            const Korrin::SessionPrx session = Korrin::SessionPrx::uncheckedCast(router->createSession(
                _framework.adminName().toStdString(), _framework.adminPassword().toStdString()));
            // The context is read when a request is sent, so this has to precede the calls on the
            // master that should carry the entry.
            communicator->getImplicitContext()->put("auth", session->ice_getIdentity().name);
            const Vsr::MasterPrx master = Vsr::MasterPrx::uncheckedCast(session->getMaster());
            const Korrin::SessionInfo info = session->getInfo();
            // The answer is dropped: the call is made for its cost. Like the other blocking calls
            // of the login, it is not part of requests(), which counts what goes through _call.
            master->getUserManager()->getUser(info.userId);
            work(master);
            std::unique_lock<std::mutex> lock(_mutex);
            // The predicate is tested under the mutex, so answers that all arrived before this
            // point end the wait at once. One failed request is enough to keep elapsed at -1, even
            // when the count reached 0.
            if (_done.wait_for(lock, std::chrono::milliseconds(WaitMs), [this] { return _outstanding == 0; })
                && !_failed) {
                elapsed = timer.elapsed();
            }
            // The time is already stored by now, so an Ice exception from this call is printed but
            // does not discard the measurement.
            router->destroySession();
        } catch (const Ice::Exception& e) {
            out << "raw client: " << e.what() << "\n";
        }
        // Stands after the try block so that it runs on both paths. The callbacks hold a pointer
        // to this object, so the communicator must be gone before the object is.
        communicator->destroy();
        return elapsed;
    }

    // Sends one asynchronous request. begin and end are the two halves of the Ice call, response
    // receives the value on success, and either outcome ends in one _answered(), which balances
    // the increment made here.
    template<class R, class Proxy, class Begin, class End, class Response>
    void _call(const Proxy& proxy, Begin begin, End end, Response response)
    {
        {
            // Counted before sending, since the answer may arrive on another thread before begin
            // returns. The inner block releases the mutex first, because _answered() locks it too
            // and it is not recursive.
            std::lock_guard<std::mutex> lock(_mutex);
            ++_outstanding;
            ++_requests;
        }
        Korrin::FunctionCallback<R>::begin(
            [proxy, begin](const Ice::CallbackPtr& callback) { return begin(proxy, callback); },
            [proxy, end](const Ice::AsyncResultPtr& result) { return end(proxy, result); },
            [this, response](const R& value) {
                // The response runs before this request is taken off the count, so the requests it
                // sends are counted while this one still holds the count above 0. If getEntries is
                // the last request out and returns 3 ids, the count goes from 1 to 7 with their 6
                // requests, then to 6; the other order would touch 0 and end the wait early.
                response(value);
                _answered();
            },
            [this](const Ice::Exception& e) {
                out << "raw client request failed: " << e.what() << "\n";
                // Set before _answered(), so that the waiter sees the failure once the count
                // reaches 0. Requests that would have depended on this answer are never sent.
                _failed = true;
                _answered();
            });
    }

    void _answered()
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Decrement and notification happen under the mutex the waiter holds while it tests the
        // count, so the wake-up cannot fall between its test and its sleep.
        if (--_outstanding == 0) {
            _done.notify_all();
        }
    }

    void _start(const Vsr::MasterPrx& master)
    {
        // Held until every first request is sent, so that the count cannot
        // reach 0 before.
        {
            std::lock_guard<std::mutex> lock(_mutex);
            // This hold raises the outstanding count but not _requests, as it stands for no
            // request.
            ++_outstanding;
        }
        // These three proxies are fetched with blocking calls, one after the other, before the
        // pipelined part starts. They are in the measured time but not in requests().
        const Vsr::EntityCatalogPrx entities = master->getEntityCatalog();
        const Vsr::TopologyCatalogPrx topologies = master->getTopologyCatalog();
        const Vsr::TopologyManagerPrx manager = master->getTopologyManager();

        // The empty response is intended: the answer is still received and unmarshalled, which is
        // the cost to be measured, and then dropped. The other requests without dependents do the
        // same.
        _call<Korrin::NodeInfoMap>(
            master, [](const Vsr::MasterPrx& p, const Ice::CallbackPtr& c) { return p->begin_getNodeInfoMap(c); },
            [](const Vsr::MasterPrx& p, const Ice::AsyncResultPtr& r) { return p->end_getNodeInfoMap(r); },
            [](const Korrin::NodeInfoMap&) {});
        _call<Vsr::EntityInfoMap>(
            manager, [](const Vsr::TopologyManagerPrx& p, const Ice::CallbackPtr& c) { return p->begin_getListEntityInfo(c); },
            [](const Vsr::TopologyManagerPrx& p, const Ice::AsyncResultPtr& r) { return p->end_getListEntityInfo(r); },
            [](const Vsr::EntityInfoMap&) {});
        _call<Korrin::LongList>(
            manager, [](const Vsr::TopologyManagerPrx& p, const Ice::CallbackPtr& c) { return p->begin_getTopologies(c); },
            [](const Vsr::TopologyManagerPrx& p, const Ice::AsyncResultPtr& r) { return p->end_getTopologies(r); },
            [](const Korrin::LongList&) {});

        // The entity catalog: locks, clone jobs, the folder tree, then every
        // entry with its access lists.
        _call<Vsr::LockTypeLongHash>(
            entities, [](const Vsr::EntityCatalogPrx& p, const Ice::CallbackPtr& c) { return p->begin_getLockedEntries(c); },
            [](const Vsr::EntityCatalogPrx& p, const Ice::AsyncResultPtr& r) { return p->end_getLockedEntries(r); },
            [](const Vsr::LockTypeLongHash&) {});
        _call<Vsr::LongIntMap>(
            entities, [](const Vsr::EntityCatalogPrx& p, const Ice::CallbackPtr& c) { return p->begin_getCloneJobs(c); },
            [](const Vsr::EntityCatalogPrx& p, const Ice::AsyncResultPtr& r) { return p->end_getCloneJobs(r); },
            [](const Vsr::LongIntMap&) {});
        // The walk starts at parent 0 and goes on from the answers, side by side with the entry
        // requests below.
        _folders(entities, 0);
        _call<Korrin::LongList>(
            entities, [](const Vsr::EntityCatalogPrx& p, const Ice::CallbackPtr& c) { return p->begin_getEntries(c); },
            [](const Vsr::EntityCatalogPrx& p, const Ice::AsyncResultPtr& r) { return p->end_getEntries(r); },
            [this, entities](const Korrin::LongList& ids) {
                // Runs on the thread that delivers the answer and sends two requests per id
                // without waiting, the entry and its access list: 10,000 ids make 20,000 requests.
                for (const Ice::Long id : ids) {
                    _call<Vsr::EntityEntryPtr>(
                        entities,
                        [id](const Vsr::EntityCatalogPrx& p, const Ice::CallbackPtr& c) { return p->begin_getEntityEntry(id, c); },
                        [](const Vsr::EntityCatalogPrx& p, const Ice::AsyncResultPtr& r) { return p->end_getEntityEntry(r); },
                        [](const Vsr::EntityEntryPtr&) {});
                    _acls(entities, id);
                }
            });

        // The topology catalog: locks, clone jobs, then every entry with its
        // screenshot and access lists.
        _call<Vsr::LockTypeLongHash>(
            topologies, [](const Vsr::TopologyCatalogPrx& p, const Ice::CallbackPtr& c) { return p->begin_getLockedEntries(c); },
            [](const Vsr::TopologyCatalogPrx& p, const Ice::AsyncResultPtr& r) { return p->end_getLockedEntries(r); },
            [](const Vsr::LockTypeLongHash&) {});
        _call<Vsr::LongIntMap>(
            topologies, [](const Vsr::TopologyCatalogPrx& p, const Ice::CallbackPtr& c) { return p->begin_getCloneJobs(c); },
            [](const Vsr::TopologyCatalogPrx& p, const Ice::AsyncResultPtr& r) { return p->end_getCloneJobs(r); },
            [](const Vsr::LongIntMap&) {});
        _call<Korrin::LongList>(
            topologies, [](const Vsr::TopologyCatalogPrx& p, const Ice::CallbackPtr& c) { return p->begin_getEntries(c); },
            [](const Vsr::TopologyCatalogPrx& p, const Ice::AsyncResultPtr& r) { return p->end_getEntries(r); },
            [this, topologies](const Korrin::LongList& ids) {
                // Three requests per id here, the entry, the screenshot and the access list, so
                // 100 ids make 300.
                for (const Ice::Long id : ids) {
                    _call<Vsr::TopologyEntryPtr>(
                        topologies,
                        [id](const Vsr::TopologyCatalogPrx& p, const Ice::CallbackPtr& c) { return p->begin_getTopologyEntry(id, c); },
                        [](const Vsr::TopologyCatalogPrx& p, const Ice::AsyncResultPtr& r) { return p->end_getTopologyEntry(r); },
                        [](const Vsr::TopologyEntryPtr&) {});
                    _call<Korrin::ByteArray>(
                        topologies,
                        [id](const Vsr::TopologyCatalogPrx& p, const Ice::CallbackPtr& c) { return p->begin_getScreenshot(id, c); },
                        [](const Vsr::TopologyCatalogPrx& p, const Ice::AsyncResultPtr& r) { return p->end_getScreenshot(r); },
                        [](const Korrin::ByteArray&) {});
                    _acls(topologies, id);
                }
            });
        // Gives back the hold taken at the top. If the answers have all come in by now, this is
        // the call that brings the count to 0 and wakes the waiter.
        _answered();
    }

    void _pings(const Vsr::EntityCatalogPrx& catalog, int count)
    {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            // The same hold as in _start: without it, quick answers could bring the count to 0
            // while the loop is still sending. With a count of 0 requests, the release at the end
            // completes the run at once.
            ++_outstanding;
        }
        for (int i = 0; i < count; ++i) {
            // ice_ping returns nothing, but _call needs a result type, so the end function returns
            // true as a placeholder. end_ice_ping must still be called, as it is what throws when
            // the ping failed.
            _call<bool>(
                catalog, [](const Vsr::EntityCatalogPrx& p, const Ice::CallbackPtr& c) { return p->begin_ice_ping(c); },
                [](const Vsr::EntityCatalogPrx& p, const Ice::AsyncResultPtr& r) {
                    p->end_ice_ping(r);
                    return true;
                },
                [](bool) {});
        }
        _answered();
    }

    // A template because the entity and the topology catalog are separate proxy types that offer
    // the same access list operation. Folder ids are passed through it as well.
    template<class Proxy>
    void _acls(const Proxy& catalog, Ice::Long id)
    {
        _call<Korrin::ACLList>(
            catalog, [id](const Proxy& p, const Ice::CallbackPtr& c) { return p->begin_getACLsForCatalogItem(id, c); },
            [](const Proxy& p, const Ice::AsyncResultPtr& r) { return p->end_getACLsForCatalogItem(r); },
            [](const Korrin::ACLList&) {});
    }

    // Walks the tree through the answers, not the stack: the nested call happens in a callback and
    // returns once its request is begun. Each folder costs three requests (itself, its access
    // list, its children), and an empty list of children ends a branch. Two childless folders
    // under the root make 1 + 2 * 3 = 7 requests.
    void _folders(const Vsr::EntityCatalogPrx& catalog, Ice::Long parent)
    {
        _call<Korrin::LongList>(
            catalog, [parent](const Vsr::EntityCatalogPrx& p, const Ice::CallbackPtr& c) { return p->begin_getFolders(parent, c); },
            [](const Vsr::EntityCatalogPrx& p, const Ice::AsyncResultPtr& r) { return p->end_getFolders(r); },
            [this, catalog](const Korrin::LongList& ids) {
                for (const Ice::Long id : ids) {
                    _call<Vsr::FolderPtr>(
                        catalog, [id](const Vsr::EntityCatalogPrx& p, const Ice::CallbackPtr& c) { return p->begin_getFolder(id, c); },
                        [](const Vsr::EntityCatalogPrx& p, const Ice::AsyncResultPtr& r) { return p->end_getFolder(r); },
                        [](const Vsr::FolderPtr&) {});
                    _acls(catalog, id);
                    _folders(catalog, id);
                }
            });
    }

    const LoopbackFramework& _framework;
    std::mutex _mutex;
    std::condition_variable _done;
    // Requests sent and not yet answered, plus one while _start or _pings is still sending.
    // Guarded by _mutex; 0 means the run is complete.
    int _outstanding = 0;
    // Raised under _mutex and reset at the start of a run. requests() reads it without the lock,
    // so call it after the run has returned.
    int _requests = 0;
    // Atomic because callbacks set it outside the mutex. _run does not reset it, so a failure
    // sticks to the object; main uses a fresh client for each run.
    std::atomic<bool> _failed{ false };
};

// A signal argument as forwarded signals carry it.
LocalMasterControl::Bytes argument(const QVariant& value)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // Both ends must use the same stream version, or the bytes would be decoded differently. It
    // has to be set before the value is written.
    stream.setVersion(QtIce::SignalPayload::StreamVersion);
    // Streaming the QVariant, not the bare value, puts the type in front of the data, so the
    // receiver can tell what it holds.
    stream << value;
    return LocalMasterControl::Bytes(bytes.begin(), bytes.end());
}

// What one clientLoad measured. The two times that start at -1 stay there when their step did not
// complete, and main takes a negative one as a failed round.
struct SessionFigures
{
    double loadMs = -1;
    // Of the load: the login, until the router has a session (the master's
    // password check among it).
    double loginMs = 0;
    // CPU time of the calling thread over the same span as loadMs, login included; the model and
    // the burst are not in it.
    double guiCpuMs = 0;
    double modelMs = 0;
    double burstMs = -1;
    // The requests of the load, by operation.
    std::map<std::string, int> calls;
};

// The client library's session: login to loaded(), the model over the
// catalog, then the burst of pushed changes.
SessionFigures clientLoad(const LoopbackFramework& framework, const LocalMasterControl::ControlPrx& control,
                          const std::string& catalogIdentity, const QList<Ice::Long>& burstIds)
{
    SessionFigures figures;
    QElapsedTimer timer;
    // Read before the factory is made, so that its setup counts as part of the load.
    const double cpuBefore = threadCpuMs();
    timer.start();
    Korrin::SessionHelperFactory factory(QSharedPointer<Korrin::CredentialStore>(new MemoryCredentialStore));
    factory.setHost(QStringLiteral("127.0.0.1"));
    factory.setPort(framework.routerPort());
    QString error;
    const QSharedPointer<Korrin::SessionHelper> helper =
        factory.connect(framework.adminName(), framework.adminPassword(), error);
    if (!helper) {
        out << "login failed: " << error << "\n";
        return figures;
    }
    figures.loginMs = timer.elapsed();
    QObject owner;
    VsrClient::Session* session = VsrClient::Session::create(helper, &owner);
    // A missing session or one without an entity catalog is a failed load. Returning here leaves
    // loadMs at -1.
    if (!session || !session->entityEntryCatalog()) {
        out << "the session did not load\n";
        helper->destroy();
        return figures;
    }
    figures.loadMs = timer.elapsed();
    figures.guiCpuMs = threadCpuMs() - cpuBefore;
    // Taken before the model is built and the burst is fired, so that requests caused by those do
    // not appear among the requests of the load.
    figures.calls = callsByOperation(control);

    timer.restart();
    // Lives until the function returns, so it is attached to the catalog during the burst and what
    // it does on updates falls within the burst time.
    Cpn::EntityCatalogModel model;
    model.setEntryCatalog(session->entityEntryCatalog());
    figures.modelMs = timer.elapsed();

    int updated = 0;
    QEventLoop loop;
    // Connected before the first change is fired, so no update is missed. The loop is the context
    // object: the connection ends with it, and the captured locals are not used after they are
    // gone.
    QObject::connect(session->entityEntryCatalog(), &VsrClient::EntityEntryCatalog::entityUpdated, &loop,
                     [&updated, &loop] {
                         if (++updated == BurstSize)
                             loop.quit();
                     });
    // Ends the loop if updates fail to arrive. It is bound to the loop, so it cannot fire later on
    // a destroyed one.
    QTimer::singleShot(WaitMs, &loop, &QEventLoop::quit);
    timer.restart();
    // These calls block, and they use the control's own communicator, which has no router set. The
    // timer was restarted just before, so the time to fire the changes is part of the burst.
    for (const Ice::Long id : burstIds) {
        control->fireSignal(catalogIdentity, "entryChanged(Ice::Long)", { argument(QVariant::fromValue<Ice::Long>(id)) });
    }
    loop.exec();
    // The loop ends on the last update or on the timeout; the count tells which, and a timeout
    // leaves burstMs at -1.
    if (updated == BurstSize) {
        figures.burstMs = timer.elapsed();
    }
    helper->destroy();
    delete session;
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    // Must be set before the QApplication is constructed, which is when Qt chooses its platform
    // plugin. It lets the program run without a display.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    QTemporaryDir settings;
    // Sends user settings to a temporary directory, so the run neither reads nor changes those of
    // the person running it. The directory is removed when main returns.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QCoreApplication::setOrganizationName(QStringLiteral("ostrelle"));
    QCoreApplication::setApplicationName(QStringLiteral("caprona-bench"));
    // toInt() gives 0 for text that is no number, and qMax lifts that to 1: "abc" or "0" runs one
    // round, and the default of 3 applies only when the argument is absent.
    const int rounds = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 3;

    // Declared before the framework and so destroyed after it: the seed directory outlasts the
    // platform that was started from it.
    GeneratedSeed seed(QStringLiteral(CAPRONA_SOURCE_SEED), EntityEntries, Topologies);
    LoopbackFramework framework;
    framework.setSeedDirectory(seed.path());
    // The benchmark depends on the control to clear and read the recorded calls and to fire the
    // burst.
    framework.setControlEnabled(true);
    if (argc > 2) {
        const int threads = qMax(1, QString::fromLocal8Bit(argv[2]).toInt());
        // One arg() replaces all four places of %1, so 4 gives both pools a size and a maximum of
        // 4. The configuration must be set before start().
        framework.setExtraRouterConfig(QStringLiteral("Ice.ThreadPool.Server.Size=%1\n"
                                                      "Ice.ThreadPool.Server.SizeMax=%1\n"
                                                      "Ice.ThreadPool.Client.Size=%1\n"
                                                      "Ice.ThreadPool.Client.SizeMax=%1\n")
                                           .arg(threads));
    }
    if (!seed.valid() || !framework.start()) {
        out << "the platform did not start: " << framework.errorString() << "\n";
        return 1;
    }
    Ice::InitializationData init;
    init.properties = Ice::createProperties();
    init.properties->setProperty("Ice.Default.InvocationTimeout", "60000");
    const Ice::CommunicatorPtr controlCommunicator = Ice::initialize(init);
    // The master's port accepts connections before its state is seeded:
    // its first answer comes once it is, and then its control is known.
    const Vsr::MasterPrx master = Vsr::MasterPrx::checkedCast(
        controlCommunicator->stringToProxy(framework.masterProxy().toStdString())->ice_timeout(-1));
    const LocalMasterControl::ControlPrx control = LocalMasterControl::ControlPrx::checkedCast(
        controlCommunicator->stringToProxy(framework.controlProxy().toStdString()));
    if (!master || !control) {
        out << "the platform's master or its control cannot be reached\n";
        return 1;
    }
    const Vsr::EntityCatalogPrx catalog = master->getEntityCatalog();
    // fireSignal takes this name to say which object the signal comes from.
    const std::string catalogIdentity = catalog->ice_getIdentity().name;
    QList<Ice::Long> burstIds;
    const Korrin::LongList ids = catalog->getEntries();
    for (int i = 0; i < BurstSize && i < ids.size(); ++i) {
        // Takes ids from the end of the list backwards: of 10,000 ids, those at index 9999 down to
        // 9000.
        burstIds.append(ids.at(ids.size() - 1 - i));
    }

    std::vector<double> client, login, raw, floor, guiShare, model, burst;
    std::map<std::string, int> clientCalls, rawCalls;
    for (int round = 0; round < rounds; ++round) {
        control->clearCalls();
        RawClient rawClient(framework);
        const double rawMs = rawClient.load();
        // Read before the pings are sent, so that they do not show up in the raw client's column.
        // The clearCalls() below then removes them from the session's.
        rawCalls = callsByOperation(control);
        // Uses the number of requests the load really sent, so both runs carry the same count
        // through the router.
        const double floorMs = RawClient(framework).pings(rawClient.requests());
        control->clearCalls();
        const SessionFigures figures = clientLoad(framework, control, catalogIdentity, burstIds);
        clientCalls = figures.calls;
        // One failed step ends the benchmark with an error, so the medians never cover fewer
        // rounds than the heading says.
        if (rawMs < 0 || floorMs < 0 || figures.loadMs < 0 || figures.burstMs < 0) {
            out << "round " << round + 1 << " failed\n";
            return 1;
        }
        raw.push_back(rawMs);
        floor.push_back(floorMs);
        client.push_back(figures.loadMs);
        login.push_back(figures.loginMs);
        guiShare.push_back(figures.guiCpuMs / figures.loadMs);
        model.push_back(figures.modelMs);
        burst.push_back(figures.burstMs);
        // Each arg() fills the lowest marker still left, so the arguments follow the numbers and
        // not the places in the text: the login is seventh although it is printed third.
        out << QStringLiteral("round %1: session %2 ms (login %7 ms, GUI thread CPU %3 ms), raw client %4 ms, "
                              "model %5 ms, burst %6 ms, %8 pings %9 ms\n")
                   .arg(round + 1)
                   .arg(figures.loadMs, 0, 'f', 0)
                   .arg(figures.guiCpuMs, 0, 'f', 0)
                   .arg(rawMs, 0, 'f', 0)
                   .arg(figures.modelMs, 0, 'f', 0)
                   .arg(figures.burstMs, 0, 'f', 0)
                   .arg(figures.loginMs, 0, 'f', 0)
                   .arg(rawClient.requests())
                   .arg(floorMs, 0, 'f', 0);
        // Without this the text would stay in the stream's buffer, and no progress would show
        // during a long run.
        out.flush();
    }

    out << "\nsession load of " << EntityEntries << " entity entries and " << Topologies
        << " topologies (median of " << rounds << " interleaved rounds)\n";
    out << QStringLiteral("  session, login to loaded():   %1 ms\n").arg(median(client), 0, 'f', 0);
    out << QStringLiteral("    of which the login:          %1 ms\n").arg(median(login), 0, 'f', 0);
    out << QStringLiteral("  raw Ice client, same requests: %1 ms\n").arg(median(raw), 0, 'f', 0);
    out << QStringLiteral("  as many pings, the floor:      %1 ms\n").arg(median(floor), 0, 'f', 0);
    // The ratio of the two medians, not the median of the rounds' ratios: 1200 ms against 1000 ms
    // gives 1.20. The GUI share below is the other way round, a median of shares worked out per
    // round.
    out << QStringLiteral("  ratio session / raw:           %1 (target <= 1.2)\n")
               .arg(median(client) / median(raw), 0, 'f', 2);
    out << QStringLiteral("  GUI thread's CPU share:        %1 %\n").arg(100.0 * median(guiShare), 0, 'f', 0);
    out << QStringLiteral("  entity catalog model build:    %1 ms\n").arg(median(model), 0, 'f', 0);
    out << QStringLiteral("  burst of %1 pushed changes:  %2 ms\n").arg(BurstSize).arg(median(burst), 0, 'f', 0);
    out << "\nrequests received by the master (last round; the control keeps the last 10,000 calls of each "
           "side):\n";
    out << QStringLiteral("  %1 %2 %3\n").arg(QStringLiteral("operation"), -32).arg(QStringLiteral("session"), 8)
               .arg(QStringLiteral("raw"), 8);
    std::map<std::string, int> operations = clientCalls;
    // Makes the union of both sides' operations. insert() skips names already there, and only the
    // names are used below, the counts being looked up per side.
    operations.insert(rawCalls.begin(), rawCalls.end());
    for (const auto& operation : operations) {
        const auto inClient = clientCalls.find(operation.first);
        const auto inRaw = rawCalls.find(operation.first);
        // A negative width pads on the right and a positive one on the left, which lines up the
        // names and the numbers. An operation that one side did not send is shown as 0.
        out << QStringLiteral("  %1 %2 %3\n")
                   .arg(QString::fromStdString(operation.first), -32)
                   .arg(inClient == clientCalls.end() ? 0 : inClient->second, 8)
                   .arg(inRaw == rawCalls.end() ? 0 : inRaw->second, 8);
    }
    out << QStringLiteral("  %1 %2 %3\n").arg(QStringLiteral("total"), -32).arg(total(clientCalls), 8)
               .arg(total(rawCalls), 8);
    controlCommunicator->destroy();
    return 0;
}
