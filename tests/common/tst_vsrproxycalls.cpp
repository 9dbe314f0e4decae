// The platform's Qt proxies against a stand-in server on loopback: the six
// call forms, where a failure goes, that no call object outlives its call,
// the subscription texts that the server sees, and the decoding of pushed
// values (monitoring maps and layouts as Ice encapsulations, structs in the
// forwarded argument list).
//
// The stand-in is one Blobject for every identity: it answers the few
// operations the tests call and records each subscription with the
// forwarder it names, through which a test then pushes what it wants.
#include <common/proxies_capture.h>
#include <common/proxies_domain.h>
#include <common/proxies_entrymaker.h>
#include <common/proxies_master.h>
#include <common/proxies_nodeinfo.h>
#include <common/proxies_nodemonitor.h>
#include <common/proxies_topology.h>

#include <QtIce/SignalPayload.h>

#include <MessageRecorder.h>

#include <Ice/Ice.h>

#include <QtTest>

#include <atomic>
#include <functional>
#include <mutex>
#include <set>

// QtCore exports this hook table, but only one of its private headers declares it, so the
// declaration is repeated here. Type and linkage have to match Qt's own, since the linker finds
// the array by name.
extern Q_CORE_EXPORT quintptr qtHookData[];

namespace
{

// ------------------------------------------------------------ the server

struct Subscription
{
    // The name part of the identity that the client called, such as "topology"; push() picks its
    // targets by it together with the signature.
    std::string identity;
    std::string signature;
    // Bound to the connection on which the subscription arrived and switched to oneway, so it is
    // of use only while that connection lives.
    QtIce::SignalForwarderPrx forwarder;
};

// Works on raw encapsulations, so it needs no generated skeletons and one instance can stand for
// differently typed objects. Ice dispatches ice_invoke() on the server communicator's threads
// while the tests call calls() and push() from the main thread; hence the lock around both lists.
class StandIn : public Ice::Blobject
{
public:
    bool ice_invoke(const std::vector<Ice::Byte>& in, std::vector<Ice::Byte>& out, const Ice::Current& current) override
    {
        // The result encapsulation is opened before the operation is looked at because a reply
        // needs one even without results: connect, disconnect and createEntry send it back empty.
        Ice::OutputStream result(current.adapter->getCommunicator());
        result.startEncapsulation();
        if(current.operation == "connect" || current.operation == "disconnect")
        {
            // The arguments have to be read in the order in which the client wrote them, the
            // forwarder first and the signature second.
            Ice::InputStream args(current.adapter->getCommunicator(), in);
            args.startEncapsulation();
            QtIce::SignalForwarderPrx forwarder;
            std::string signature;
            args.read(forwarder);
            args.read(signature);
            args.endEncapsulation();
            // Taken only after decoding, so arguments that cannot be unmarshalled throw before
            // either list has changed.
            std::lock_guard<std::mutex> lock(_mutex);
            if(current.operation == "connect")
            {
                // Like the server's bridge: one subscription per forwarder
                // and signal, however often it is asked for.
                bool known = false;
                for(const Subscription& s : _subscriptions)
                {
                    // Compares the forwarders' identities and not the proxies themselves: the
                    // stored one was turned into a fixed oneway proxy and would not equal the one
                    // that just came in.
                    known = known || (s.identity == current.id.name && s.signature == signature &&
                                      s.forwarder->ice_getIdentity() == forwarder->ice_getIdentity());
                }
                if(!known)
                {
                    // The client's adapter has no endpoints to connect to, so the forwarder can be
                    // reached only back over the connection that the client opened. Oneway keeps a
                    // push from waiting for the client, and the unchecked cast avoids a remote
                    // type check in the middle of this dispatch.
                    _subscriptions.push_back(Subscription{current.id.name, signature,
                                                          QtIce::SignalForwarderPrx::uncheckedCast(
                                                              forwarder->ice_fixed(current.con)->ice_oneway())});
                }
            }
            // Written for repeated requests too, so calls() counts what was asked for and not what
            // is stored. An entry reads like "connect topology entityRemoved(Ice::Long)".
            _calls.push_back(current.operation + " " + current.id.name + " " + signature);
        }
        else if(current.operation == "getEntityCatalog")
        {
            // Nothing has to listen at this address: the tests only look at the identity "catalog"
            // and make no call through the proxy.
            result.write(current.adapter->getCommunicator()->stringToProxy("catalog:tcp -h 127.0.0.1 -p 1"));
        }
        else if(current.operation == "createEntry")
        {
        }
        else
        {
            throw Ice::OperationNotExistException(__FILE__, __LINE__, current.id, current.facet, current.operation);
        }
        result.endEncapsulation();
        result.finished(out);
        return true;
    }

    // Returns a copy, so a test can compare or iterate it while server threads go on appending.
    std::vector<std::string> calls()
    {
        std::lock_guard<std::mutex> lock(_mutex);
        return _calls;
    }

    // Pushes one emission, as the server's bridge does, to every forwarder
    // subscribed to signature on the object identity.
    void push(const std::string& identity, const std::string& signature, const std::string& method,
              const QVariantList& arguments)
    {
        QByteArray payload;
        // In a helper, a failing QVERIFY marks the test as failed but returns only from push();
        // the calling test runs on without an emission.
        QVERIFY(QtIce::SignalPayload::encode(arguments, &payload));
        // The targets are copied under the lock and called after it is released, so no network
        // send happens while a server thread waits to record a subscription.
        std::vector<QtIce::SignalForwarderPrx> targets;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            for(const Subscription& s : _subscriptions)
            {
                if(s.identity == identity && s.signature == signature)
                {
                    targets.push_back(s.forwarder);
                }
            }
        }
        for(const QtIce::SignalForwarderPrx& f : targets)
        {
            // The forwarder gets the bare signal name, "entityRemoved" from
            // "entityRemoved(Ice::Long)", and next to it the method signature that describes the
            // payload. The two differ for encapsulated values, where the method takes a
            // QByteArray.
            f->forward(signature.substr(0, signature.find('(')), method, payload);
        }
    }

private:
    // Guards both lists below; hold it for every access, as the tests and the server's dispatch
    // run on different threads.
    std::mutex _mutex;
    std::vector<Subscription> _subscriptions;
    // The log of connect and disconnect requests in the order in which they were handled; other
    // operations leave no entry.
    std::vector<std::string> _calls;
};
// Servants are reference counted: the server's adapter holds one reference and the test fixture
// another, so the recorded calls stay readable after the server is stopped.
typedef IceUtil::Handle<StandIn> StandInPtr;

// ---------------------------------------------------------- the log

QStringList criticalLines(const char* category)
{
    // The tests ask for two categories: "default", where failed calls without a usable failure
    // target are reported, and "qtice", where pushed values that could not be decoded are.
    QStringList result;
    for(const RecordedMessage& l : MessageRecorder::messages())
    {
        if(l.type == QtCriticalMsg && l.category == category)
        {
            result.append(l.text);
        }
    }
    return result;
}

// ------------------------------------------- QObjects made on one thread

// Counts the QObjects that the main thread creates while counting is on,
// and which of them are still alive, through Qt's object hooks.
std::mutex objectMutex;
// Holds addresses only, for counting; the objects are never used through it. Guarded by
// objectMutex because an object may be destroyed on another thread than the one that made it.
std::set<QObject*> aliveObjects;
std::atomic<int> createdObjects{0};
// Gates insertion only. Removal goes on after it is switched off, which is what lets the set drain
// to empty.
std::atomic<bool> counting{false};
QThread* countingThread = nullptr;
// The hooks that were installed before ours, 0 if there were none. Ours pass each object on to
// them, and cleanupTestCase() puts them back.
quintptr previousAddHook = 0;
quintptr previousRemoveHook = 0;

// Positions in qtHookData, fixed by Qt; a wrong number would overwrite some other entry of the
// table.
enum HookIndex
{
    AddQObjectHook = 3,
    RemoveQObjectHook = 4
};

// Qt calls this from within the QObject constructor, when the derived parts do not exist yet, so
// only the address may be used here.
void onAddObject(QObject* o)
{
    // Ice's threads and other helpers may create objects at the same time; the thread check keeps
    // them out of the count.
    if(counting && QThread::currentThread() == countingThread)
    {
        ++createdObjects;
        std::lock_guard<std::mutex> lock(objectMutex);
        aliveObjects.insert(o);
    }
    if(previousAddHook)
    {
        reinterpret_cast<void (*)(QObject*)>(previousAddHook)(o);
    }
}

// Checks neither the counting flag nor the thread: a counted object may well die after counting
// has stopped or on another thread. Erasing an address that was never inserted does nothing.
void onRemoveObject(QObject* o)
{
    {
        // The inner scope releases the mutex before the earlier hook runs, so foreign code is not
        // called with the lock held.
        std::lock_guard<std::mutex> lock(objectMutex);
        aliveObjects.erase(o);
    }
    if(previousRemoveHook)
    {
        reinterpret_cast<void (*)(QObject*)>(previousRemoveHook)(o);
    }
}

size_t aliveCount()
{
    std::lock_guard<std::mutex> lock(objectMutex);
    return aliveObjects.size();
}

// ------------------------------------------------------------ receivers

class Receiver : public QObject
{
    Q_OBJECT
public:
    QList<Vsr::EntityCatalogPrx> catalogs;
    QStringList failures;
    // Raised by the hit() slot and directly by the functors in functorsDieWithTheirContext().
    int hits = 0;
    // One entry per delivery, success or failure, so that the tests can check that callbacks run
    // on the main thread.
    QList<QThread*> threads;

    void onCatalog(const Vsr::EntityCatalogPrx& catalog)
    {
        catalogs.append(catalog);
        threads.append(QThread::currentThread());
    }
    void onFailed(QSharedPointer<Ice::Exception> ex)
    {
        // Keeps the Slice type id, which starts with "::", as in
        // "::Ice::ConnectionRefusedException".
        failures.append(QString::fromStdString(ex->ice_id()));
        threads.append(QThread::currentThread());
    }
public Q_SLOTS:
    // Has to be a real slot since subscriptionTexts() connects to it by SLOT() text. Without
    // parameters it fits signals of any signature.
    void hit() { ++hits; }
};

// Sets just the one member that monitoringMaps() reads back; the others keep their defaults.
Vsr::EntityMonitoringDataPtr sample(Ice::Long value)
{
    Vsr::EntityMonitoringDataPtr data = new Vsr::EntityMonitoringData;
    data->entityValue = value;
    return data;
}

} // namespace

// Each test function, and each data row of one, runs between its own init() and cleanup(), so it
// starts with a new server, client and master proxy and may destroy either communicator. The
// object hooks, by contrast, stay installed for the whole run.
class tst_VsrProxyCalls : public QObject
{
    Q_OBJECT

    Ice::CommunicatorPtr _server;
    StandInPtr _standIn;
    // The server's endpoint as text, including the port that the system chose; remote() appends it
    // to an identity.
    std::string _endpoint;
    Ice::CommunicatorPtr _client;
    Ice::ObjectAdapterPtr _adapter;
    // Belongs to _client and its adapter, so cleanup() lets go of it before it destroys them.
    QSharedPointer<Vsr::ProxyMaster> _master;

    Ice::ObjectPrx remote(const std::string& identity) const
    {
        return _client->stringToProxy(identity + ":" + _endpoint);
    }

    // Q is the Qt proxy class and P the Ice proxy type that it wraps. The shared pointer is given
    // deleteQIceObjectProxy, so the last owner hands the object to that function instead of using
    // plain delete.
    template<class Q, class P>
    QSharedPointer<Q> makeProxy(const std::string& identity)
    {
        return QSharedPointer<Q>(new Q(P::uncheckedCast(remote(identity)), _adapter), deleteQIceObjectProxy);
    }

    // After this the port no longer listens, so a call that needs a new connection is refused. The
    // handle is cleared because cleanup() uses it to tell whether the server still has to be
    // destroyed.
    void stopServer()
    {
        _server->destroy();
        _server = 0;
    }

    void clearLog()
    {
        MessageRecorder::clear();
    }

    // Runs the event loop until every oneway push sent so far has been
    // dispatched and its forwarder invoked: a two-way call behind them on
    // the same connection returns after them, and the queued forwarders
    // run before the events posted after it.
    void settle()
    {
        QCOMPARE(_master->getEntityCatalog()->ice_getIdentity().name, std::string("catalog"));
        QCoreApplication::processEvents();
        // Further time for work that the first round of events has itself queued.
        QTest::qWait(50);
    }

private Q_SLOTS:
    void initTestCase()
    {
        MessageRecorder::install();
        // Set before the hooks go in, because onAddObject() compares against it.
        countingThread = QThread::currentThread();
        // Read before the table entries are overwritten; the other way round our hooks would find
        // themselves as their predecessors and recurse without end.
        previousAddHook = qtHookData[AddQObjectHook];
        previousRemoveHook = qtHookData[RemoveQObjectHook];
        qtHookData[AddQObjectHook] = reinterpret_cast<quintptr>(&onAddObject);
        qtHookData[RemoveQObjectHook] = reinterpret_cast<quintptr>(&onRemoveObject);
    }

    void cleanupTestCase()
    {
        // Restored so that Qt does not go on calling into this file after the last test.
        qtHookData[AddQObjectHook] = previousAddHook;
        qtHookData[RemoveQObjectHook] = previousRemoveHook;
    }

    void init()
    {
        _server = Ice::initialize();
        // Port 0 lets the system choose a free port, so test programs running side by side do not
        // collide.
        Ice::ObjectAdapterPtr serverAdapter =
            _server->createObjectAdapterWithEndpoints("Platform", "tcp -h 127.0.0.1 -p 0 -t 5000");
        _standIn = new StandIn;
        // A default servant takes requests for identities that have no servant of their own, so
        // "master", "topology" or "maker" need no registration.
        serverAdapter->addDefaultServant(_standIn, "");
        serverAdapter->activate();
        // Asked of the adapter and not built from the text above, because only the adapter knows
        // the port that replaced 0.
        _endpoint = serverAdapter->getEndpoints().front()->toString();

        Ice::InitializationData init;
        init.properties = Ice::createProperties();
        // In milliseconds: a call whose answer never comes ends in a timeout exception instead of
        // hanging the test run.
        init.properties->setProperty("Ice.Default.InvocationTimeout", "5000");
        _client = Ice::initialize(init);
        // The properties configure no endpoints for this adapter. It exists to host the
        // forwarders, which the server calls back over the client's own connection.
        _adapter = _client->createObjectAdapter("");
        _adapter->activate();
        _master = makeProxy<Vsr::ProxyMaster, Vsr::MasterPrx>("master");
        // Comes last so that messages from the previous test or from the set-up above are not
        // counted against the test that follows.
        clearLog();
    }

    void cleanup()
    {
        // The proxy goes first and the event loop gets a turn, so that what its release has queued
        // runs while the client's communicator still exists.
        _master.clear();
        QCoreApplication::processEvents();
        // In the rows that destroy the client themselves this is a second destroy(), which Ice
        // allows and which then has no effect.
        _client->destroy();
        // Null once stopServer() has run.
        if(_server)
        {
            _server->destroy();
        }
        _standIn = 0;
    }

    void everyFormDeliversItsResult()
    {
        Receiver receiver;
        QList<QThread*> functorThreads;
        int failuresSeen = 0;

        const Vsr::EntityCatalogPrx direct = _master->getEntityCatalog();
        QCOMPARE(direct->ice_getIdentity().name, std::string("catalog"));

        _master->begin_getEntityCatalog();
        _master->begin_getEntityCatalog(&receiver, &Receiver::onCatalog);
        _master->begin_getEntityCatalog(&receiver, &Receiver::onCatalog, &receiver, &Receiver::onFailed);
        // The functors capture locals by reference. That holds because the test waits below until
        // their results have come in, before the locals go out of scope.
        _master->begin_getEntityCatalog(&receiver, [&](const Vsr::EntityCatalogPrx& c) {
            receiver.catalogs.append(c);
            functorThreads.append(QThread::currentThread());
        });
        _master->begin_getEntityCatalog(
            &receiver,
            [&](const Vsr::EntityCatalogPrx& c) {
                receiver.catalogs.append(c);
                functorThreads.append(QThread::currentThread());
            },
            [&](QSharedPointer<Ice::Exception>) { ++failuresSeen; });

        // An operation without result: succeeded() with nothing.
        QSharedPointer<Vsr::ProxyEntryMaker> maker = makeProxy<Vsr::ProxyEntryMaker, Vsr::EntryMakerPrx>("maker");
        int created = 0;
        // The success functor takes no parameter here, as the operation returns nothing.
        maker->begin_createEntry(new Vsr::Entry, &receiver, [&created] { ++created; }, [](QSharedPointer<Ice::Exception>) {});

        // Four of the calls above store a catalog: two through onCatalog() and two through
        // functors. The synchronous result and the fire-and-forget call add nothing to the list.
        QTRY_COMPARE_WITH_TIMEOUT(receiver.catalogs.size(), 4, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(created, 1, 5000);
        // The wait above ends as soon as the fourth result is in; only after more event processing
        // does the second comparison show that no fifth one follows.
        settle();
        QCOMPARE(receiver.catalogs.size(), 4);
        for(const Vsr::EntityCatalogPrx& c : receiver.catalogs)
        {
            QCOMPARE(c->ice_getIdentity().name, std::string("catalog"));
        }
        // Covers both kinds of delivery: the member callbacks note their thread in the receiver,
        // the functors in a list of their own.
        for(QThread* t : receiver.threads + functorThreads)
        {
            QCOMPARE(t, QThread::currentThread());
        }
        QCOMPARE(failuresSeen, 0);
        QVERIFY(receiver.failures.isEmpty());
        QCOMPARE(criticalLines("default"), QStringList());
    }

    // A call the server cannot answer, and one that Ice refuses to start
    // (the client's communicator is gone: begin_ throws at once), fail the
    // same way, later, from the event loop.
    void failureGoesToTheFailureTargetOrTheLog_data()
    {
        // "logged" is true where the form has no usable failure target: none given, a null member,
        // or a null context. "refusedAtStart" chooses which communicator is destroyed before the
        // call.
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("logged");
        QTest::addColumn<bool>("refusedAtStart");
        QTest::newRow("fire-and-forget") << "plain" << true << false;
        QTest::newRow("member form") << "member" << true << false;
        QTest::newRow("member form with failure receiver") << "member+failure" << false << false;
        QTest::newRow("member form with null failure member") << "member+null" << true << false;
        QTest::newRow("functor form") << "functor" << true << false;
        QTest::newRow("functor form with failure functor") << "functor+failure" << false << false;
        // A failure functor is passed here, but without a context object it is not used and the
        // failure goes to the log.
        QTest::newRow("functor form with null context") << "functor+failure, no context" << true << false;
        QTest::newRow("fire-and-forget, not started") << "plain" << true << true;
        QTest::newRow("member form with failure receiver, not started") << "member+failure" << false << true;
        QTest::newRow("functor form with failure functor, not started") << "functor+failure" << false << true;
    }

    void failureGoesToTheFailureTargetOrTheLog()
    {
        QFETCH(QString, form);
        QFETCH(bool, logged);
        QFETCH(bool, refusedAtStart);
        // A destroyed client makes the call fail locally before anything is sent; a destroyed
        // server lets it start and fail when the connection is attempted.
        if(refusedAtStart)
        {
            _client->destroy();
        }
        else
        {
            stopServer();
        }
        Receiver receiver;
        int successes = 0;
        QStringList functorFailures;
        const auto onSuccess = [&successes](const Vsr::EntityCatalogPrx&) { ++successes; };
        const auto onFailure = [&functorFailures](QSharedPointer<Ice::Exception> ex) {
            functorFailures.append(QString::fromStdString(ex->ice_id()));
        };

        if(form == "plain")
        {
            _master->begin_getEntityCatalog();
        }
        else if(form == "member")
        {
            _master->begin_getEntityCatalog(&receiver, &Receiver::onCatalog);
        }
        else if(form == "member+failure")
        {
            _master->begin_getEntityCatalog(&receiver, &Receiver::onCatalog, &receiver, &Receiver::onFailed);
        }
        else if(form == "member+null")
        {
            // A typed variable is needed since a bare nullptr would not tell the template which
            // class the member pointer belongs to.
            void (Receiver::*none)(QSharedPointer<Ice::Exception>) = nullptr;
            _master->begin_getEntityCatalog(&receiver, &Receiver::onCatalog, &receiver, none);
        }
        else if(form == "functor")
        {
            _master->begin_getEntityCatalog(&receiver, onSuccess);
        }
        else if(form == "functor+failure")
        {
            _master->begin_getEntityCatalog(&receiver, onSuccess, onFailure);
        }
        else
        {
            _master->begin_getEntityCatalog(static_cast<QObject*>(nullptr), onSuccess, onFailure);
        }
        // Nothing reaches the caller's own stack.
        QVERIFY(receiver.failures.isEmpty());
        // No events have been processed since the call, so an entry here would mean that begin_
        // had delivered the failure from inside itself.
        QVERIFY(functorFailures.isEmpty());
        QVERIFY(criticalLines("default").isEmpty());

        const QString refused = refusedAtStart ? QStringLiteral("::Ice::CommunicatorDestroyedException")
                                               : QStringLiteral("::Ice::ConnectionRefusedException");
        if(logged)
        {
            QTRY_COMPARE_WITH_TIMEOUT(criticalLines("default").size(), 1, 10000);
            // The log names the exception without the leading "::", so mid(2) turns
            // "::Ice::ConnectionRefusedException" into "Ice::ConnectionRefusedException". The
            // escaped quotes belong to the expected text.
            QCOMPARE(criticalLines("default").first(),
                     QStringLiteral("\"Unhandled Exception %1 in begin_getEntityCatalog\"").arg(refused.mid(2)));
        }
        else if(form == "member+failure")
        {
            QTRY_COMPARE_WITH_TIMEOUT(receiver.failures, QStringList{refused}, 10000);
        }
        else
        {
            QTRY_COMPARE_WITH_TIMEOUT(functorFailures, QStringList{refused}, 10000);
        }
        // A second report of the same failure would arrive late, so the test waits a little longer
        // before it counts again.
        QTest::qWait(100);
        QCoreApplication::processEvents();
        QCOMPARE(criticalLines("default").size(), logged ? 1 : 0);
        QVERIFY(receiver.catalogs.isEmpty());
        QCOMPARE(successes, 0);
        // Together with the log count this checks that a failure is not handed to two failure
        // targets.
        QVERIFY(receiver.failures.size() + functorFailures.size() <= 1);
        for(QThread* t : receiver.threads)
        {
            QCOMPARE(t, QThread::currentThread());
        }
    }

    // A functor belongs to its context object: once that is gone, neither
    // the result nor the failure reaches the functor, and nothing is logged.
    void functorsDieWithTheirContext_data()
    {
        QTest::addColumn<bool>("serverUp");
        QTest::newRow("result") << true;
        QTest::newRow("failure") << false;
    }

    void functorsDieWithTheirContext()
    {
        QFETCH(bool, serverUp);
        if(!serverUp)
        {
            stopServer();
        }
        // Shared with the functors, so the counter stays valid for as long as one of them exists,
        // even past the end of the test. The context is captured as a raw pointer, which is sound
        // only if no functor runs after the delete.
        QSharedPointer<int> calls(new int(0));
        Receiver* context = new Receiver;
        _master->begin_getEntityCatalog(
            context, [calls, context](const Vsr::EntityCatalogPrx&) { ++*calls; ++context->hits; },
            [calls, context](QSharedPointer<Ice::Exception>) { ++*calls; ++context->hits; });
        // Has no failure functor, so with the server down it accounts for the single log line
        // expected at the end; the call before it has one and stays silent.
        _master->begin_getEntityCatalog(context, [calls, context](const Vsr::EntityCatalogPrx&) { ++*calls; ++context->hits; });
        // Deleted before the event loop has run, so no result or failure can have been delivered
        // yet.
        delete context;

        // A later call of the same kind has completed: so have these.
        Receiver witness;
        _master->begin_getEntityCatalog(&witness, &Receiver::onCatalog, &witness, &Receiver::onFailed);
        QTRY_COMPARE_WITH_TIMEOUT(witness.catalogs.size() + witness.failures.size(), 1, 10000);
        QTest::qWait(100);
        QCoreApplication::processEvents();
        QCOMPARE(*calls, 0);
        if(serverUp)
        {
            QCOMPARE(criticalLines("default"), QStringList());
        }
        else
        {
            // Only the functor form without failure functor logs.
            QTRY_COMPARE_WITH_TIMEOUT(criticalLines("default").size(), 1, 5000);
        }
    }

    // Counts the QObjects that the main thread makes while it starts the calls, then waits until
    // the last of them is gone. The receiver is created before counting begins and so is not among
    // them.
    void noCallObjectOutlivesItsCall()
    {
        // Must be a multiple of 4 so that the four forms run equally often: 40 calls give 10 of
        // each, and the expected number of results, 40 / 4 * 3, is exactly 30.
        const int calls = 40;
        Receiver receiver;
        int functorResults = 0;
        aliveObjects.clear();
        createdObjects = 0;
        counting = true;
        for(int i = 0; i < calls; ++i)
        {
            switch(i % 4)
            {
            case 0:
                _master->begin_getEntityCatalog();
                break;
            case 1:
                _master->begin_getEntityCatalog(&receiver, &Receiver::onCatalog);
                break;
            case 2:
                _master->begin_getEntityCatalog(&receiver, &Receiver::onCatalog, &receiver, &Receiver::onFailed);
                break;
            default:
                _master->begin_getEntityCatalog(&receiver, [&functorResults](const Vsr::EntityCatalogPrx&) {
                    ++functorResults;
                }, [](QSharedPointer<Ice::Exception>) {});
            }
        }
        // Stopped before the event loop runs, so objects made while the results are delivered do
        // not enter the count.
        counting = false;
        // One QObject per call, whatever its form. More would mean a hidden helper object; fewer,
        // that the alive count below misses something.
        QCOMPARE(createdObjects.load(), calls);
        QTRY_COMPARE_WITH_TIMEOUT(receiver.catalogs.size() + functorResults, calls / 4 * 3, 10000);
        // Polled, because the objects may go away only some time after their results were
        // delivered.
        QTRY_COMPARE_WITH_TIMEOUT(aliveCount(), size_t(0), 5000);
        QVERIFY(receiver.failures.isEmpty());
    }

    // The texts under which the server files each subscription: the
    // signal's normalized signature as each interface declares it.
    void subscriptionTexts_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("signal");
        QTest::addColumn<QString>("sent");
        QTest::newRow("master") << "master" << QByteArray(SIGNAL(refreshClassName(QString))) << "refreshClassName(QString)";
        QTest::newRow("inherited from the framework") << "master" << QByteArray(SIGNAL(capabilitiesFlagsChanged(long)))
                                                      << "capabilitiesFlagsChanged(long)";
        // Written with a space after the comma on purpose: the server must see
        // "entityAdded(Ice::Long,Ice::Long)", without it.
        QTest::newRow("Ice::Long") << "topology" << QByteArray(SIGNAL(entityAdded(Ice::Long, Ice::Long)))
                                   << "entityAdded(Ice::Long,Ice::Long)";
        QTest::newRow("class value") << "topology" << QByteArray(SIGNAL(entityLayoutChanged(Vsr::EntityLayoutPtr)))
                                     << "entityLayoutChanged(Vsr::EntityLayoutPtr)";
        // The leading "::" has to survive. To the server a signature is plain text, so "Ice::Long"
        // and "::Ice::Long" are different subscriptions.
        QTest::newRow("::Ice::Long") << "domain" << QByteArray(SIGNAL(memoryDumpAdded(::Ice::Long)))
                                     << "memoryDumpAdded(::Ice::Long)";
        QTest::newRow("inherited from the entity") << "domain" << QByteArray(SIGNAL(plugListChanged(::Vsr::PlugMap)))
                                                   << "plugListChanged(::Vsr::PlugMap)";
        QTest::newRow("plain long") << "node" << QByteArray(SIGNAL(addEntity(long))) << "addEntity(long)";
        QTest::newRow("struct") << "node" << QByteArray(SIGNAL(resourcesChanged(VsrNode::ResourceInfo)))
                                << "resourcesChanged(VsrNode::ResourceInfo)";
    }

    void subscriptionTexts()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, signal);
        QFETCH(QString, sent);
        QSharedPointer<QIceObjectProxy> proxy;
        if(kind == "master")
        {
            proxy = _master;
        }
        else if(kind == "topology")
        {
            proxy = makeProxy<Vsr::ProxyTopology, Vsr::TopologyPrx>(kind.toStdString());
        }
        else if(kind == "domain")
        {
            proxy = makeProxy<Vsr::ProxyDomain, Vsr::DomainPrx>(kind.toStdString());
        }
        else
        {
            proxy = makeProxy<Vsr::ProxyNodeInfo, Vsr::NodeInfoPrx>(kind.toStdString());
        }
        Receiver receiver;
        // The text form of connect() is used so that the signal can come from the data row.
        QVERIFY(QObject::connect(proxy.data(), signal.constData(), &receiver, SLOT(hit())));
        const std::string expected = "connect " + kind.toStdString() + " " + sent.toStdString();
        // The request travels to the server asynchronously, so it may not have been recorded yet
        // when connect() returns.
        QTRY_VERIFY_WITH_TIMEOUT(!_standIn->calls().empty(), 5000);
        // Compares the whole list, so an additional request fails the test just as a wrong text
        // does.
        QCOMPARE(_standIn->calls(), std::vector<std::string>{expected});
    }

    // Each local connection asks for the subscription; each local receiver
    // gets each pushed emission once, and keeps getting them while another
    // receiver of the same signal goes away.
    void twoLocalConnections()
    {
        QSharedPointer<Vsr::ProxyTopology> topology = makeProxy<Vsr::ProxyTopology, Vsr::TopologyPrx>("topology");
        QList<Ice::Long> first;
        QList<Ice::Long> second;
        // Exists only as the context of the first connection; resetting it later ends that
        // connection and leaves the second alone.
        QScopedPointer<QObject> firstContext(new QObject);
        QObject::connect(topology.data(), &Vsr::ProxyTopology::entityRemoved, firstContext.data(),
                         [&first](Ice::Long id) { first.append(id); });
        QObject::connect(topology.data(), &Vsr::ProxyTopology::entityRemoved, this,
                         [&second](Ice::Long id) { second.append(id); });
        // Two local connections, two remote subscriptions asked for.
        QTRY_COMPARE_WITH_TIMEOUT(_standIn->calls().size(), size_t(2), 5000);
        for(const std::string& call : _standIn->calls())
        {
            QCOMPARE(call, std::string("connect topology entityRemoved(Ice::Long)"));
        }

        // The value needs more than 32 bits: 0x100000007 is 4294967303, and a path that cut it to
        // 32 bits would deliver 7.
        _standIn->push("topology", "entityRemoved(Ice::Long)", "entityRemoved(Ice::Long)",
                       QVariantList{QVariant::fromValue(Q_INT64_C(0x100000007))});
        QTRY_COMPARE_WITH_TIMEOUT(second, QList<Ice::Long>{Q_INT64_C(0x100000007)}, 5000);
        settle();
        // Whole lists are compared after settle(), so an emission delivered twice would show as a
        // second element.
        QCOMPARE(first, QList<Ice::Long>{Q_INT64_C(0x100000007)});
        QCOMPARE(second, QList<Ice::Long>{Q_INT64_C(0x100000007)});

        firstContext.reset();
        // Gives whatever the proxy sends when a receiver goes away time to reach the server, so
        // that the next push happens after it.
        settle();
        _standIn->push("topology", "entityRemoved(Ice::Long)", "entityRemoved(Ice::Long)",
                       QVariantList{QVariant::fromValue(qint64(8))});
        QTRY_COMPARE_WITH_TIMEOUT(second.size(), 2, 5000);
        QCOMPARE(second.last(), Ice::Long(8));
    }

    void monitoringMaps_data()
    {
        // "payload" names the case that monitoringMaps() encodes; keys and values list the
        // expected map in key order and stay empty where no signal is expected.
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QList<Ice::Long>>("keys");
        QTest::addColumn<QList<Ice::Long>>("values");
        QTest::addColumn<bool>("emitted");
        QTest::newRow("two entities") << "two" << QList<Ice::Long>{1, 2} << QList<Ice::Long>{10, 20} << true;
        // Id 5 is written twice, with values 1 and 2; the map must end up with the single entry 5
        // -> 2.
        QTest::newRow("repeated id keeps the later value") << "repeated" << QList<Ice::Long>{5} << QList<Ice::Long>{2} << true;
        QTest::newRow("no entity") << "empty" << QList<Ice::Long>() << QList<Ice::Long>() << true;
        QTest::newRow("cut short") << "cut" << QList<Ice::Long>() << QList<Ice::Long>() << false;
        QTest::newRow("count beyond the data") << "oversized" << QList<Ice::Long>() << QList<Ice::Long>() << false;
        QTest::newRow("not an encapsulation") << "garbage" << QList<Ice::Long>() << QList<Ice::Long>() << false;
    }

    void monitoringMaps()
    {
        QFETCH(QString, payload);
        QFETCH(QList<Ice::Long>, keys);
        QFETCH(QList<Ice::Long>, values);
        QFETCH(bool, emitted);
        QSharedPointer<Vsr::ProxyNodeMonitor> monitor = makeProxy<Vsr::ProxyNodeMonitor, Vsr::NodeMonitorPrx>("monitor");
        QList<Vsr::EntityMonitorDataMap> maps;
        QObject::connect(monitor.data(), &Vsr::ProxyNodeMonitor::entityDataChanged, this,
                         [&maps](const Vsr::EntityMonitorDataMap& m) { maps.append(m); });
        QTRY_VERIFY_WITH_TIMEOUT(!_standIn->calls().empty(), 5000);
        QCOMPARE(_standIn->calls().front(), std::string("connect monitor entityDataChanged(Vsr::EntityMonitorDataMap)"));

        // Used only for encoding; the server's communicator serves since the stream needs one.
        Ice::OutputStream out(_server);
        out.startEncapsulation();
        if(payload == "two")
        {
            // A dictionary goes out as its size followed by key and value in turn, so the size has
            // to equal the number of pairs written below it.
            out.writeSize(2);
            out.write(Ice::Long(1));
            out.write(sample(10));
            out.write(Ice::Long(2));
            out.write(sample(20));
        }
        else if(payload == "repeated" || payload == "cut")
        {
            out.writeSize(2);
            out.write(Ice::Long(5));
            out.write(sample(1));
            out.write(Ice::Long(5));
            out.write(sample(2));
        }
        else if(payload == "oversized")
        {
            // Claims a million entries but supplies a single key and no value, so the decoder has
            // to give up when the data runs out.
            out.writeSize(1000000);
            out.write(Ice::Long(5));
        }
        else
        {
            // Taken by "empty" and also by "garbage", whose bytes are replaced altogether further
            // down.
            out.writeSize(0);
        }
        // Needed once after the last class instance and before the encapsulation is closed; Ice
        // may hold instances back until this call.
        out.writePendingValues();
        out.endEncapsulation();
        std::vector<Ice::Byte> bytes;
        out.finished(bytes);
        QByteArray encoded(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
        if(payload == "cut")
        {
            // Removes the tail after encoding, so the length stated at the front of the
            // encapsulation is now 6 bytes more than what is there.
            encoded.chop(6);
        }
        else if(payload == "garbage")
        {
            // The length is given explicitly, so the array is made of exactly these six bytes and
            // does not depend on a terminator.
            encoded = QByteArray("\xff\xff\xff\x7f\x01\x01", 6);
        }

        // The subscription is found by the map type, but the method names QByteArray, because the
        // map travels as encoded bytes and is decoded on the client.
        _standIn->push("monitor", "entityDataChanged(Vsr::EntityMonitorDataMap)", "entityDataChanged(QByteArray)",
                       QVariantList{QVariant(encoded)});
        settle();
        if(!emitted)
        {
            // Means something only because settle() came first: the push has had its chance to
            // arrive and be turned into a signal.
            QCOMPARE(maps.size(), 0);
            QCOMPARE(criticalLines("qtice"),
                     QStringList{"\"Unable to deserialize signal argument of type 'Vsr::EntityMonitorDataMap'. "
                                 "Could not emit signal 'entityDataChanged'\""});
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(maps.size(), 1, 5000);
        QCOMPARE(maps.first().keys(), keys);
        QList<Ice::Long> got;
        for(const Vsr::EntityMonitoringDataPtr& d : maps.first())
        {
            // A null instance becomes -1, which no row expects, so it shows up as a mismatch
            // instead of a crash.
            got.append(d ? d->entityValue : -1);
        }
        QCOMPARE(got, values);
        QCOMPARE(criticalLines("qtice"), QStringList());
    }

    void entityLayouts_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<bool>("emitted");
        QTest::newRow("an entity layout") << "entity" << true;
        QTest::newRow("a null instance") << "null" << true;
        // Well-formed data holding an instance of another class: the decoder must reject it for
        // its type and not pass on a null layout.
        QTest::newRow("a wire layout") << "wire" << false;
        QTest::newRow("cut short") << "cut" << false;
    }

    void entityLayouts()
    {
        QFETCH(QString, payload);
        QFETCH(bool, emitted);
        QSharedPointer<Vsr::ProxyTopology> topology = makeProxy<Vsr::ProxyTopology, Vsr::TopologyPrx>("topology");
        QList<Vsr::EntityLayoutPtr> layouts;
        QObject::connect(topology.data(), &Vsr::ProxyTopology::entityLayoutChanged, this,
                         [&layouts](const Vsr::EntityLayoutPtr& l) { layouts.append(l); });
        QTRY_VERIFY_WITH_TIMEOUT(!_standIn->calls().empty(), 5000);

        Ice::OutputStream out(_server);
        out.startEncapsulation();
        if(payload == "entity" || payload == "cut")
        {
            Vsr::EntityLayoutPtr layout = new Vsr::EntityLayout;
            layout->id = 12;
            layout->x = -3;
            layout->y = 40;
            layout->color = QStringLiteral("#ff8800");
            out.write(layout);
        }
        else if(payload == "wire")
        {
            Vsr::WireLayoutPtr layout = new Vsr::WireLayout;
            layout->id = 13;
            out.write(layout);
        }
        else
        {
            // A null class value is legal in Ice's encoding, so this row expects an emission with
            // an empty handle and no log line.
            out.write(Vsr::EntityLayoutPtr());
        }
        out.writePendingValues();
        out.endEncapsulation();
        std::vector<Ice::Byte> bytes;
        out.finished(bytes);
        QByteArray encoded(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
        if(payload == "cut")
        {
            // Applied to the same layout as the "entity" row, so the missing bytes are the only
            // difference between the accepted and the rejected case.
            encoded.chop(3);
        }

        _standIn->push("topology", "entityLayoutChanged(Vsr::EntityLayoutPtr)", "entityLayoutChanged(QByteArray)",
                       QVariantList{QVariant(encoded)});
        settle();
        if(!emitted)
        {
            QCOMPARE(layouts.size(), 0);
            QCOMPARE(criticalLines("qtice"),
                     QStringList{"\"Unable to deserialize signal argument of type 'Vsr::EntityLayoutPtr'. "
                                 "Could not emit signal 'entityLayoutChanged'\""});
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(layouts.size(), 1, 5000);
        if(payload == "null")
        {
            QVERIFY(!layouts.first());
        }
        else
        {
            QVERIFY(layouts.first());
            QCOMPARE(layouts.first()->id, 12);
            QCOMPARE(layouts.first()->x, -3);
            QCOMPARE(layouts.first()->y, 40);
            QCOMPARE(layouts.first()->color, QStringLiteral("#ff8800"));
        }
        QCOMPARE(criticalLines("qtice"), QStringList());
    }

    // A struct travels as itself under its registered name.
    void captureInformationArrivesWhole()
    {
        QSharedPointer<Vsr::ProxyCapture> capture = makeProxy<Vsr::ProxyCapture, Vsr::CapturePrx>("capture");
        QList<Vsr::PcapInfo> infos;
        QObject::connect(capture.data(), &Vsr::ProxyCapture::pcapInfoChanged, this,
                         [&infos](const Vsr::PcapInfo& i) { infos.append(i); });
        QTRY_VERIFY_WITH_TIMEOUT(!_standIn->calls().empty(), 5000);
        QCOMPARE(_standIn->calls().front(), std::string("connect capture pcapInfoChanged(::Vsr::PcapInfo)"));

        Vsr::PcapInfo info;
        info.fileName = QStringLiteral("c.pcap");
        info.interfaceId = -1;
        info.packetCount = 99;
        // Does not fit 32 bits, and the fields set to -1 need their sign kept, so a wrong integer
        // width on the way would show in the comparisons below.
        info.size = Q_INT64_C(0x200000000);
        info.endDate = -1;
        info.filter = QStringLiteral("icmp");
        // The metatype is looked up by its registered name, leading "::" included; under an
        // unregistered name the lookup gives no type and the variant would be invalid. The variant
        // takes its own copy of info.
        _standIn->push("capture", "pcapInfoChanged(::Vsr::PcapInfo)", "pcapInfoChanged(::Vsr::PcapInfo)",
                       QVariantList{QVariant(QMetaType::type("::Vsr::PcapInfo"), &info)});
        QTRY_COMPARE_WITH_TIMEOUT(infos.size(), 1, 5000);
        QCOMPARE(infos.first().fileName, info.fileName);
        QCOMPARE(infos.first().interfaceId, -1);
        QCOMPARE(infos.first().packetCount, 99);
        QCOMPARE(infos.first().size, Q_INT64_C(0x200000000));
        QCOMPARE(infos.first().endDate, Ice::Long(-1));
        QCOMPARE(infos.first().filter, info.filter);
    }

    void nullTypedProxyIsRefused()
    {
        // The exception has to come from the constructor itself, so a proxy object around a null
        // handle never exists and the mistake shows where it is made.
        QVERIFY_EXCEPTION_THROWN(Vsr::ProxyTopology(Vsr::TopologyPrx(), _adapter), IceUtil::NullHandleException);
        QVERIFY_EXCEPTION_THROWN(Vsr::ProxyMaster(Vsr::MasterPrx(), _adapter), IceUtil::NullHandleException);
    }
};

// Creates a QCoreApplication and no GUI application: the event loop is all that the queued
// deliveries need, and the tests run without a display.
QTEST_GUILESS_MAIN(tst_VsrProxyCalls)
#include "tst_vsrproxycalls.moc"
