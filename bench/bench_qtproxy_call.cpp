// Cost of one call through a generated Qt proxy, with its succeeded()
// signal queued to the receiver's thread, relative to a raw asynchronous
// Ice call of the same operation on the same loopback servant. Both halves
// alternate in one process, so the "ratio" counter compares across
// machines.
#include <korrin/proxies_usermanager.h>
#include <korrin/qiceobj_usermanager.h>

#include <Ice/Ice.h>

#include <QCoreApplication>
#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace
{

class Users : public _Korrin_UserManager
{
public:
    Ice::Long addUser(const Korrin::UserPtr&, const QString&, const Ice::Current&) override { return 0; }
    Korrin::LongList cloneUser(const Korrin::UserPtr&, Ice::Int, const QString&, const Ice::Current&) override { return {}; }
    bool deleteUser(Ice::Long, const Ice::Current&) override { return false; }
    Korrin::UserPtr getUser(Ice::Long, const Ice::Current&) override { return 0; }
    bool updateUser(const Korrin::UserPtr&, const QString&, const Ice::Current&) override { return false; }
    Ice::Long addGroup(const Korrin::GroupPtr&, const Ice::Current&) override { return 0; }
    bool deleteGroup(Ice::Long, const Ice::Current&) override { return false; }
    Korrin::GroupPtr getGroup(Ice::Long, const Ice::Current&) override { return 0; }
    bool updateGroup(const Korrin::GroupPtr&, const Ice::Current&) override { return false; }
    Ice::Long addApiKey(const Korrin::ApiKeyPtr&, const Ice::Current&) override { return 0; }
    bool deleteApiKey(Ice::Long, const Ice::Current&) override { return false; }
    Korrin::ApiKeyPtr getApiKey(Ice::Long, const Ice::Current&) override { return 0; }
    bool updateApiKey(const Korrin::ApiKeyPtr&, const Ice::Current&) override { return false; }
    // The one operation measured. Its reply is not empty, so that a lost result shows in the
    // totals: each good call adds 4 to its receiver's count.
    Korrin::LongList getUsers(const Ice::Current&) override { return Korrin::LongList{1, 2, 3, 4}; }
    Korrin::LongList getGroups(const Ice::Current&) override { return {}; }
    Korrin::LongList getApiKeys(const Ice::Current&) override { return {}; }
};

class Receiver : public QObject
{
public:
    QEventLoop loop;
    int received = 0;
    void onUsers(const Korrin::LongList& ids)
    {
        // Never reset during a run, because the total is compared with the raw half's at the end.
        received += ids.size();
        loop.quit();
    }
};

// Completion of the raw call, waited for with a condition variable.
class RawCompletion : public IceUtil::Shared
{
public:
    std::mutex mutex;
    std::condition_variable done;
    // Guarded by mutex. It records a reply that comes before wait() is entered, when notify_one()
    // would wake nobody.
    bool finished = false;
    int received = 0;

    void response(const Korrin::LongList& ids)
    {
        std::lock_guard<std::mutex> lock(mutex);
        received += ids.size();
        finished = true;
        done.notify_one();
    }
    // Ends the wait without adding ids, so a failed call does not block the loop but leaves the
    // raw total short.
    void exception(const Ice::Exception&)
    {
        std::lock_guard<std::mutex> lock(mutex);
        finished = true;
        done.notify_one();
    }
    void wait()
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate covers both an early reply and a spurious wake-up.
        done.wait(lock, [this] { return finished; });
        // The same object serves every iteration; left true, the flag would let the next wait()
        // return before its reply.
        finished = false;
    }
};

void BM_QtProxyCallVsRawIceCall(benchmark::State& state)
{
    // The server has a communicator of its own, so calls from the client's go through the loopback
    // socket and not Ice's collocated path.
    Ice::CommunicatorPtr server = Ice::initialize();
    // Port 0 lets the system choose a free port; the client learns it from the stringified proxy
    // below.
    Ice::ObjectAdapterPtr serverAdapter = server->createObjectAdapterWithEndpoints("Users", "tcp -h 127.0.0.1 -p 0");
    Users* servant = new Users;
    const Ice::ObjectPrx object = serverAdapter->add(servant, Ice::stringToIdentity("users"));
    serverAdapter->activate();

    Ice::InitializationData init;
    init.properties = Ice::createProperties();
    // In milliseconds: a raw call without a reply ends in exception() after ten seconds, and
    // wait() returns.
    init.properties->setProperty("Ice.Default.InvocationTimeout", "10000");
    Ice::CommunicatorPtr client = Ice::initialize(init);
    Ice::ObjectAdapterPtr adapter = client->createObjectAdapter("");
    adapter->activate();
    // The string form rebinds the proxy to the client's communicator, and the unchecked cast makes
    // no remote call.
    const Korrin::UserManagerPrx raw =
        Korrin::UserManagerPrx::uncheckedCast(client->stringToProxy(server->proxyToString(object)));
    {
        // Declared in an inner block so that the proxy, the receiver and the callback are released
        // before the communicators are destroyed.
        QSharedPointer<Korrin::ProxyUserManager> proxy(new Korrin::ProxyUserManager(raw, adapter), deleteQIceObjectProxy);
        Receiver receiver;
        IceUtil::Handle<RawCompletion> completion = new RawCompletion;
        const Korrin::Callback_UserManager_getUsersPtr callback =
            Korrin::newCallback_UserManager_getUsers(completion, &RawCompletion::response, &RawCompletion::exception);

        double qtNs = 0;
        double rawNs = 0;
        typedef std::chrono::steady_clock Clock;
        for(auto _ : state)
        {
            Clock::time_point t0 = Clock::now();
            proxy->begin_getUsers(&receiver, &Receiver::onUsers);
            // Relies on the signal being queued: onUsers() then runs inside exec(). Delivered
            // earlier, its quit() would have no running loop to end, and exec() would not return
            // for that call.
            receiver.loop.exec();
            Clock::time_point t1 = Clock::now();
            raw->begin_getUsers(callback);
            // The reply arrives on an Ice thread and wakes this one, so the raw half also pays for
            // a change of thread. Waiting here keeps one raw call outstanding at a time.
            completion->wait();
            Clock::time_point t2 = Clock::now();
            qtNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
            rawNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
        }
        // The time that the library prints covers both halves of an iteration; only this counter
        // separates them. Sums of 90 and 60 ms give 1.5.
        state.counters["ratio"] = rawNs > 0 ? qtNs / rawNs : 0;
        // After 1,000 good iterations both totals are 4,000.
        if(receiver.received != completion->received)
        {
            state.SkipWithError("the two halves did not receive the same results");
        }
    }
    client->destroy();
    server->destroy();
    delete servant;
}

} // namespace

BENCHMARK(BM_QtProxyCallVsRawIceCall)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // The receiver's event loop needs an application object, so it is created before any benchmark
    // runs, which BENCHMARK_MAIN() would not do.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
