// Dispatch of the framework's interfaces against servants on a loopback
// adapter, with raw requests where the operation mode or name matters.
#include <korrin/FunctionCallback.h>
#include <korrin/authmanager.h>
#include <korrin/master.h>

#include <Ice/Ice.h>

#include <QtTest>

#include <condition_variable>
#include <mutex>

namespace
{

// Runs two small servants behind a real TCP endpoint and checks what a client sees of them: type
// ids, replies, errors and asynchronous completion. initTestCase creates the communicator, adds
// both servants to one adapter and keeps a typed proxy for each, and the tests share these until
// cleanupTestCase. The servants return fixed, recognisable values that the tests compare
// literally, so changing one means changing the matching check. Some tests call through the typed
// proxies, others send hand-built bytes with ice_invoke and look at the raw reply or at the
// exception that comes back.
class MasterServant : public Korrin::Master
{
public:
    // The result depends on the key alone, so a caller can tell from true or false whether the
    // string arrived with its content.
    bool addNode(const Korrin::NodePrx&, const QString& key, const Ice::Current&) { return !key.isEmpty(); }
    void removeNode(const Korrin::NodePrx&, const QString&, const Ice::Current&) {}
    Korrin::AuthManagerPrx getAuthManager(const Ice::Current&) { return 0; }
    Korrin::SessionManagerPrx getSessionManager(const Ice::Current&) { return 0; }
    Korrin::UserManagerPrx getUserManager(const Ice::Current&) { return 0; }
    Korrin::NodeInfoMap getNodeInfoMap(const Ice::Current&) { return Korrin::NodeInfoMap(); }
    Korrin::VersionInfo getKorrinVersionInfo(const Ice::Current&)
    {
        Korrin::VersionInfo v;
        v.version = QStringLiteral("2.7.0");
        return v;
    }
    Korrin::SystemInfo getSystemInfo(const Ice::Current&) { return Korrin::SystemInfo(); }
    Korrin::ServiceInfo getServiceInfo(const Ice::Current&) { return Korrin::ServiceInfo(); }
    // The name holds one non-ASCII letter: it is seven bytes in UTF-8 but six UTF-16 units, so the
    // reply bytes show which of the two the wire form counts.
    QString getName(const Ice::Current&) { return QString::fromUtf8("ma\xC3\xAEtre"); }
    Korrin::ACLManagerPrx getACLManager(const Ice::Current&) { return 0; }
    Korrin::HSetManagerPrx getHSetManager(const Ice::Current&) { return 0; }
    // Bits 0 and 32 are set. A reply cut to 32 bits would read as 1, so the value shows that the
    // full 64 bits travel.
    Ice::Long getCapabilitiesFlags(const Ice::Current&) { return Q_INT64_C(0x100000001); }
    void connect(const QtIce::SignalForwarderPrx&, const std::string&, const Ice::Current&) {}
    void disconnect(const QtIce::SignalForwarderPrx&, const std::string&, const Ice::Current&) {}
};

class AuthServant : public Korrin::AuthManager
{
public:
    // The reason is filled in whatever the result, and it echoes the user name, so one call shows
    // that both arguments and both results are carried in the right order.
    bool checkPermissions(const std::string& user, const std::string& password, std::string& reason, const Ice::Current&) const
    {
        reason = "checked " + user;
        return password == "secret";
    }
};

// Returns a copy of the reply's content alone. The reply must hold at least the six header bytes;
// with exactly six the result is empty.
QByteArray replyBody(const std::vector<Ice::Byte>& out)
{
    // Skip the encapsulation header: 4-byte size and the 2-byte encoding.
    return QByteArray(reinterpret_cast<const char*>(out.data()) + 6, static_cast<int>(out.size()) - 6);
}

} // namespace

// Lets the mode be a column type in rawRequests_data and be fetched again in rawRequests. The
// macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Ice::OperationMode)

class TestKorrinDispatch : public QObject
{
    Q_OBJECT

    Ice::CommunicatorPtr communicator;
    Ice::ObjectAdapterPtr adapter;
    Korrin::MasterPrx master;
    Korrin::AuthManagerPrx auth;

private slots:
    // The properties have to be set before Ice::initialize, which reads them when it builds the
    // communicator.
    void initTestCase()
    {
        Ice::InitializationData init;
        init.properties = Ice::createProperties();
        init.properties->setProperty("Ice.Default.InvocationTimeout", "10000");
        // Keep requests on the wire even though the servant is in-process.
        init.properties->setProperty("Ice.Default.CollocationOptimized", "0");
        communicator = Ice::initialize(init);
        // Port 0 lets the system pick a free port, so parallel runs do not collide. The proxies
        // returned by add carry the port that was chosen.
        adapter = communicator->createObjectAdapterWithEndpoints("Dispatch", "tcp -h 127.0.0.1 -p 0");
        // An unchecked cast sends nothing, so it can be done before the adapter is activated; a
        // checked cast would need an answer from the servant.
        master = Korrin::MasterPrx::uncheckedCast(adapter->add(new MasterServant, Ice::stringToIdentity("master")));
        auth = Korrin::AuthManagerPrx::uncheckedCast(adapter->add(new AuthServant, Ice::stringToIdentity("auth")));
        adapter->activate();
    }

    void cleanupTestCase()
    {
        // Destroying the communicator also shuts down the adapter and its connections. It must be
        // done explicitly, before the last handle to it goes away.
        communicator->destroy();
    }

    void typeIds()
    {
        QVERIFY(master->ice_isA("::QtIce::SignalEmitter"));
        QVERIFY(master->ice_isA("::Korrin::Master"));
        QVERIFY(!master->ice_isA("::Korrin::Node"));
        // The ids come back in alphabetical order, not in order of inheritance, which is why
        // ::Ice::Object stands between the others in the AuthManager list.
        const Ice::StringSeq ids = master->ice_ids();
        QCOMPARE(ids, (Ice::StringSeq{"::Ice::Object", "::Korrin::Master", "::QtIce::SignalEmitter"}));
        QCOMPARE(auth->ice_ids(), (Ice::StringSeq{"::Glacier2::PermissionsVerifier", "::Ice::Object", "::Korrin::AuthManager"}));
        // ice_identity gives a plain object proxy, so the checked cast has to ask the servant for
        // its type. A type that does not match gives a null proxy, not an exception, as the next
        // check shows.
        QVERIFY(Korrin::MasterPrx::checkedCast(master->ice_identity(Ice::stringToIdentity("master"))));
        QVERIFY(!Korrin::AuthManagerPrx::checkedCast(master));
    }

    // Raw requests: the mode and the exact operation name decide.
    void rawRequests_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<Ice::OperationMode>("mode");
        // The outcome names the branch in rawRequests that must be reached: "ok" for a normal
        // reply, "mode" for a refused operation mode, "noop" for an unknown operation.
        QTest::addColumn<QString>("outcome");
        QTest::newRow("getName, normal") << "master" << "getName" << Ice::Normal << "ok";
        QTest::newRow("getName, idempotent") << "master" << "getName" << Ice::Idempotent << "mode";
        QTest::newRow("getName, nonmutating") << "master" << "getName" << Ice::Nonmutating << "mode";
        QTest::newRow("GetName") << "master" << "GetName" << Ice::Normal << "noop";
        QTest::newRow("ice_ping") << "master" << "ice_ping" << Ice::Idempotent << "ok";
        // The opposite of getName: checkPermissions refuses the normal mode and accepts both
        // nonmutating and idempotent.
        QTest::newRow("checkPermissions, normal") << "auth" << "checkPermissions" << Ice::Normal << "mode";
        QTest::newRow("checkPermissions, nonmutating") << "auth" << "checkPermissions" << Ice::Nonmutating << "ok";
        QTest::newRow("checkPermissions, idempotent") << "auth" << "checkPermissions" << Ice::Idempotent << "ok";
        QTest::newRow("addNode on AuthManager") << "auth" << "addNode" << Ice::Normal << "noop";
    }

    void rawRequests()
    {
        QFETCH(QString, target);
        QFETCH(QString, operation);
        QFETCH(Ice::OperationMode, mode);
        QFETCH(QString, outcome);

        // Both arms are converted to the base proxy because the conditional operator needs one
        // common type.
        Ice::ObjectPrx proxy = target == "master" ? Ice::ObjectPrx(master) : Ice::ObjectPrx(auth);
        Ice::OutputStream params(communicator);
        // Parameters travel inside an encapsulation even when there are none, so the start and end
        // calls stand outside the condition.
        params.startEncapsulation();
        if(operation == "checkPermissions")
        {
            params.write(std::string("alice"));
            params.write(std::string("secret"));
        }
        params.endEncapsulation();
        std::vector<Ice::Byte> in(params.b.begin(), params.b.end());
        std::vector<Ice::Byte> out;
        try
        {
            // ice_invoke returns false only for a user exception. Local failures are thrown, and
            // each handler below checks that its failure was the expected one.
            const bool ok = proxy->ice_invoke(operation.toStdString(), mode, in, out);
            QVERIFY(ok);
            QCOMPARE(outcome, QString("ok"));
        }
        catch(const Ice::UnknownLocalException& ex)
        {
            // The servant's side raises a MarshalException, which the client receives as an
            // unknown local exception; the original type and message survive only as text.
            QCOMPARE(outcome, QString("mode"));
            QVERIFY2(ex.unknown.find("MarshalException") != std::string::npos, ex.unknown.c_str());
            QVERIFY2(ex.unknown.find("unexpected operation mode") != std::string::npos, ex.unknown.c_str());
        }
        catch(const Ice::OperationNotExistException& ex)
        {
            QCOMPARE(outcome, QString("noop"));
            QCOMPARE(QString::fromStdString(ex.operation), operation);
        }
    }

    void repliesCarryTheModuleWireForm()
    {
        std::vector<Ice::Byte> in, out;
        Ice::OutputStream empty(communicator);
        empty.writeEmptyEncapsulation(Ice::currentEncoding);
        in.assign(empty.b.begin(), empty.b.end());

        QVERIFY(master->ice_invoke("getNodeInfoMap", Ice::Normal, in, out));
        QCOMPARE(replyBody(out).toHex(' '), QByteArray("00"));

        QVERIFY(master->ice_invoke("getName", Ice::Normal, in, out));
        // 06 counts UTF-16 units, and each unit follows low byte first: the third letter, U+00EE,
        // is sent as ee 00.
        QCOMPARE(replyBody(out).toHex(' '), QByteArray("06 6d 00 61 00 ee 00 74 00 72 00 65 00"));

        QCOMPARE(master->getCapabilitiesFlags(), Q_INT64_C(0x100000001));
        QCOMPARE(master->getKorrinVersionInfo().version, QStringLiteral("2.7.0"));

        std::string reason;
        QVERIFY(auth->checkPermissions("alice", "secret", reason));
        QCOMPARE(reason, std::string("checked alice"));
    }

    void onewayOnlyForOperationsWithoutResult()
    {
        Korrin::MasterPrx oneway = master->ice_oneway();
        oneway->removeNode(0, QStringLiteral("n1"));
        // A oneway request has no reply, so an operation that returns a value is refused on the
        // client's side. removeNode returns nothing and passes.
        QVERIFY_EXCEPTION_THROWN(oneway->addNode(0, QStringLiteral("n1")), Ice::TwowayOnlyException);
        QVERIFY(master->addNode(0, QStringLiteral("n1")));
        QVERIFY(!master->addNode(0, QString()));
    }

    void functionCallbackCompletes()
    {
        // The callbacks may run on an Ice thread, so the mutex guards the results, and the wait
        // tests done in case the callback has run before the wait begins.
        std::mutex m;
        std::condition_variable cv;
        QString name;
        bool failed = false;
        bool done = false;
        // A local copy of the handle, because a lambda cannot capture the member itself by value.
        Korrin::MasterPrx proxy = master;
        Korrin::FunctionCallback<QString>::begin(
            [proxy](const Ice::CallbackPtr& cb) { return proxy->begin_getName(cb); },
            [proxy](const Ice::AsyncResultPtr& r) { return proxy->end_getName(r); },
            [&](const QString& v) { std::lock_guard<std::mutex> l(m); name = v; done = true; cv.notify_all(); },
            [&](const Ice::Exception&) { std::lock_guard<std::mutex> l(m); failed = true; done = true; cv.notify_all(); });
        {
            std::unique_lock<std::mutex> l(m);
            QVERIFY(cv.wait_for(l, std::chrono::seconds(10), [&] { return done; }));
        }
        QVERIFY(!failed);
        QCOMPARE(name, QString::fromUtf8("ma\xC3\xAEtre"));

        // A refused connection reaches the exception function, not the caller.
        Korrin::MasterPrx dead = Korrin::MasterPrx::uncheckedCast(
            communicator->stringToProxy("master:tcp -h 127.0.0.1 -p 1 -t 2000"));
        // No callback is outstanding here, so the flag can be reset without the lock.
        done = false;
        std::string what;
        Korrin::FunctionCallback<QString>::begin(
            [dead](const Ice::CallbackPtr& cb) { return dead->begin_getName(cb); },
            [dead](const Ice::AsyncResultPtr& r) { return dead->end_getName(r); },
            Korrin::FunctionCallback<QString>::Response(),
            [&](const Ice::Exception& ex) { std::lock_guard<std::mutex> l(m); what = ex.ice_id(); done = true; cv.notify_all(); });
        {
            std::unique_lock<std::mutex> l(m);
            QVERIFY(cv.wait_for(l, std::chrono::seconds(10), [&] { return done; }));
        }
        QCOMPARE(what, std::string("::Ice::ConnectionRefusedException"));

        // The response function may be left out, as above, but not both: with no function at all,
        // begin throws to its caller at once.
        QVERIFY_EXCEPTION_THROWN(
            Korrin::FunctionCallback<QString>::begin(
                [proxy](const Ice::CallbackPtr& cb) { return proxy->begin_getName(cb); },
                [proxy](const Ice::AsyncResultPtr& r) { return proxy->end_getName(r); },
                Korrin::FunctionCallback<QString>::Response(), Korrin::FunctionCallback<QString>::ExceptionFn()),
            IceUtil::IllegalArgumentException);
    }
};

QTEST_GUILESS_MAIN(TestKorrinDispatch)
#include "tst_korrindispatch.moc"
