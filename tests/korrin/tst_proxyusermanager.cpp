// The generated user-manager binding end to end on loopback: calls in
// their four forms, the default failure log, and a push signal from the
// generated servant base to the generated Qt proxy.
#include <korrin/proxies_usermanager.h>
#include <korrin/qiceobj_usermanager.h>

#include <Ice/Ice.h>

#include <MessageRecorder.h>
#include <UserManagerStub.h>

#include <QtTest>

namespace
{

// Answers with fixed values, so a test can tell from a result alone which call it belongs to. Two
// ids are special: deleteUser is true for 3 alone, and getUser returns an object for 7 alone.
class UserManagerServant : public UserManagerStub
{
public:
    Ice::Long addUser(const Korrin::UserPtr&, const QString&, const Ice::Current&) override { return 11; }
    Korrin::LongList cloneUser(const Korrin::UserPtr&, Ice::Int count, const QString&, const Ice::Current&) override
    {
        Korrin::LongList ids;
        // A count of 2 gives 100 and 101, the list that synchronousMembers expects; zero or a
        // negative count gives an empty list.
        for(int i = 0; i < count; ++i)
        {
            ids.append(100 + i);
        }
        return ids;
    }
    bool deleteUser(Ice::Long id, const Ice::Current&) override { return id == 3; }
    Korrin::UserPtr getUser(Ice::Long id, const Ice::Current&) override
    {
        // An id without a user is answered with a null handle, not an exception, so the client
        // must see it as a success. nullResultIsASuccess depends on this.
        if(id != 7)
        {
            return 0;
        }
        Korrin::UserPtr u = new Korrin::User;
        u->id = 7;
        u->name = QStringLiteral("ren\u00e9e");
        return u;
    }
    bool updateUser(const Korrin::UserPtr& user, const QString&, const Ice::Current&) override
    {
        Q_EMIT userChanged(user->id); // on an Ice dispatch thread
        return true;
    }
    // The second id needs more than 32 bits: cut to 32 it would arrive as 2, so comparing the list
    // also checks the width on the wire.
    Korrin::LongList getUsers(const Ice::Current&) override { return Korrin::LongList{1, Q_INT64_C(0x100000002)}; }
};

// Collects what the proxy delivers. The first three handlers also note the thread they ran on, so
// the sizes of the lists tell how many answers came and threads tells where they were handled.
class Receiver : public QObject
{
    Q_OBJECT
public:
    QList<Korrin::LongList> lists;
    QList<Korrin::UserPtr> users;
    QList<Ice::Long> changed;
    QStringList failures;
    QList<QThread*> threads;

    void onIds(const Korrin::LongList& ids)
    {
        lists.append(ids);
        threads.append(QThread::currentThread());
    }
    void onUser(const Korrin::UserPtr& user)
    {
        users.append(user);
        threads.append(QThread::currentThread());
    }
    void onFailed(QSharedPointer<Ice::Exception> ex)
    {
        // ice_id() yields the Slice type id with its leading colons, hence
        // "::Ice::ConnectionRefusedException" in the test, whereas the logged text has the name
        // without them.
        failures.append(QString::fromStdString(ex->ice_id()));
        threads.append(QThread::currentThread());
    }
public Q_SLOTS:
    // Has to be a slot with exactly this parameter spelling, because the test connects it through
    // the SIGNAL and SLOT strings, which are matched as text at run time.
    void onChanged(Ice::Long id) { changed.append(id); }
};

using LogLine = RecordedMessage;

// Keeps the critical messages alone, in the order recorded, so that debug or warning output does
// not upset the counts. The polling macros call it again on each try, so it must read the recorder
// afresh.
QList<LogLine> criticalLines()
{
    QList<LogLine> result;
    for(const LogLine& l : MessageRecorder::messages())
    {
        if(l.type == QtCriticalMsg)
        {
            result.append(l);
        }
    }
    return result;
}

} // namespace

// Runs server and client as two communicators in one process, rebuilt for each test and each data
// row. Test bodies run on the main thread, and the QTRY macros keep its event loop turning so that
// queued answers can be delivered.
class tst_ProxyUserManager : public QObject
{
    Q_OBJECT

    Ice::CommunicatorPtr _server;
    // Deleted by hand in cleanup(), after both communicators are destroyed and no dispatch can
    // reach it any more.
    UserManagerServant* _servant = nullptr;
    Ice::CommunicatorPtr _client;
    Ice::ObjectAdapterPtr _adapter;
    QSharedPointer<Korrin::ProxyUserManager> _proxy;

private Q_SLOTS:
    void initTestCase()
    {
        MessageRecorder::install();
    }

    void init()
    {
        _server = Ice::initialize();
        // Port 0 lets the system choose a free port, so the client cannot know the address in
        // advance and takes it from the proxy string below.
        Ice::ObjectAdapterPtr serverAdapter =
            _server->createObjectAdapterWithEndpoints("Users", "tcp -h 127.0.0.1 -p 0 -t 5000");
        _servant = new UserManagerServant;
        const Ice::ObjectPrx prx = serverAdapter->add(_servant, Ice::stringToIdentity("users"));
        serverAdapter->activate();

        Ice::InitializationData init;
        init.properties = Ice::createProperties();
        // In milliseconds: an unanswered call fails after five seconds and does not hang the test.
        init.properties->setProperty("Ice.Default.InvocationTimeout", "5000");
        _client = Ice::initialize(init);
        // An adapter without a name has no endpoints of its own. It hosts the client's callback
        // objects, which the server reaches over the connection the client opened.
        _adapter = _client->createObjectAdapter("");
        _adapter->activate();
        // Going through the string gives a proxy that belongs to the client communicator; prx
        // itself would keep using the server's. uncheckedCast makes no remote call.
        const Korrin::UserManagerPrx users =
            Korrin::UserManagerPrx::uncheckedCast(_client->stringToProxy(_server->proxyToString(prx)));
        // The proxy object needs its own deleter, which runs when cleanup() clears the pointer.
        _proxy.reset(new Korrin::ProxyUserManager(users, _adapter), deleteQIceObjectProxy);
        // Drops what was logged during set-up, so that criticalLines() counts messages of the test
        // itself.
        MessageRecorder::clear();
    }

    void cleanup()
    {
        // The order matters: the proxy goes while its communicator and adapter still exist, then
        // the client, then the server, and last the servant that the server was dispatching to.
        _proxy.clear();
        _client->destroy();
        if(_server)
        {
            _server->destroy();
        }
        delete _servant;
    }

    void receiverFormsDeliverInTheGuiThread()
    {
        Receiver receiver;
        _proxy->begin_getUsers(&receiver, &Receiver::onIds);
        _proxy->begin_getUser(7, &receiver, &Receiver::onUser, &receiver, &Receiver::onFailed);
        QList<bool> deleted;
        _proxy->begin_deleteUser(3, this, [&deleted](bool ok) { deleted.append(ok); });

        QTRY_COMPARE_WITH_TIMEOUT(receiver.lists.size(), 1, 5000);
        QCOMPARE(receiver.lists.first(), (Korrin::LongList{1, Q_INT64_C(0x100000002)}));
        QTRY_COMPARE_WITH_TIMEOUT(receiver.users.size(), 1, 5000);
        QCOMPARE(receiver.users.first()->name, QStringLiteral("ren\u00e9e"));
        // Comparing the whole list waits for the answer and checks its value at once; a false
        // answer would run into the timeout.
        QTRY_COMPARE_WITH_TIMEOUT(deleted, QList<bool>{true}, 5000);
        for(QThread* t : receiver.threads)
        {
            // Ice receives the replies on its own threads, so equality here means they were handed
            // over to the main thread before a handler ran.
            QCOMPARE(t, QCoreApplication::instance()->thread());
        }
        QVERIFY(receiver.failures.isEmpty());
        QVERIFY(criticalLines().isEmpty());
    }

    void eachCallAnswersItsOwnReceiverOnly()
    {
        Receiver first;
        Receiver second;
        QScopedPointer<Receiver> gone(new Receiver);
        _proxy->begin_getUser(7, &first, &Receiver::onUser);
        _proxy->begin_getUser(8, &second, &Receiver::onUser);
        _proxy->begin_getUsers(gone.data(), &Receiver::onIds);
        gone.reset(); // its answer is dropped without a trace
        // Waits for the sum because the two answers may come in either order; the exact share of
        // each receiver is checked afterwards.
        QTRY_COMPARE_WITH_TIMEOUT(first.users.size() + second.users.size(), 2, 5000);
        // One more pass through the event loop lets a surplus or misdirected answer show up before
        // the counts are compared.
        QCoreApplication::processEvents();
        QCOMPARE(first.users.size(), 1);
        QCOMPARE(first.users.first()->id, Ice::Long(7));
        QCOMPARE(second.users.size(), 1);
        QVERIFY(!second.users.first());
        QVERIFY(criticalLines().isEmpty());
    }

    void nullResultIsASuccess()
    {
        Receiver receiver;
        _proxy->begin_getUser(8, &receiver, &Receiver::onUser);
        QTRY_COMPARE_WITH_TIMEOUT(receiver.users.size(), 1, 5000);
        QVERIFY(!receiver.users.first());
    }

    void synchronousMembers()
    {
        QCOMPARE(_proxy->addUser(new Korrin::User, QStringLiteral("pw")), Ice::Long(11));
        QCOMPARE(_proxy->cloneUser(new Korrin::User, 2, QString()), (Korrin::LongList{100, 101}));
    }

    void pushedSignalFromServantBaseReachesProxy()
    {
        Receiver receiver;
        QObject::connect(_proxy.data(), SIGNAL(userChanged(Ice::Long)), &receiver, SLOT(onChanged(Ice::Long)));
        // The subscription is one-way; a two-way call behind it on the same
        // connection returns only after it was dispatched.
        QCOMPARE(_proxy->getUsers().size(), 2);
        Korrin::UserPtr user = new Korrin::User;
        // Cut to 32 bits this id would be 0xffffff01, so the comparison fails if the push narrows
        // it.
        user->id = Q_INT64_C(0x7fffffff01);
        _proxy->begin_updateUser(user, QString());
        QTRY_COMPARE_WITH_TIMEOUT(receiver.changed, QList<Ice::Long>{Q_INT64_C(0x7fffffff01)}, 5000);
    }

    void failedCallIsLoggedUnlessItHasAFailureReceiver_data()
    {
        QTest::addColumn<bool>("withFailureReceiver");
        QTest::newRow("receiver form") << false;
        QTest::newRow("with failure receiver") << true;
    }

    void failedCallIsLoggedUnlessItHasAFailureReceiver()
    {
        QFETCH(bool, withFailureReceiver);
        _server->destroy(); // nothing listens on the port any more
        // The null handle tells cleanup() that the server is already destroyed.
        _server = 0;
        Receiver receiver;
        if(withFailureReceiver)
        {
            _proxy->begin_getUsers(&receiver, &Receiver::onIds, &receiver, &Receiver::onFailed);
            QTRY_COMPARE_WITH_TIMEOUT(receiver.failures, QStringList{"::Ice::ConnectionRefusedException"}, 10000);
            // Gives a log line that was queued alongside the failure callback the chance to appear
            // before its absence is checked.
            QCoreApplication::processEvents();
            QVERIFY(criticalLines().isEmpty());
        }
        else
        {
            _proxy->begin_getUsers(&receiver, &Receiver::onIds);
            QTRY_COMPARE_WITH_TIMEOUT(criticalLines().size(), 1, 10000);
            const LogLine line = criticalLines().first();
            QCOMPARE(line.category, QByteArray("default"));
            // The inner quotation marks are part of the logged text and have to match too.
            QCOMPARE(line.text, QStringLiteral("\"Unhandled Exception Ice::ConnectionRefusedException in begin_getUsers\""));
        }
        QVERIFY(receiver.lists.isEmpty());
    }

    void nullProxyIsRefused()
    {
        // The default-constructed handle is null, and the constructor has to throw, so no proxy
        // object comes into being that would need the special deleter.
        QVERIFY_EXCEPTION_THROWN(Korrin::ProxyUserManager(Korrin::UserManagerPrx(), _adapter),
                                 IceUtil::NullHandleException);
    }
};

QTEST_GUILESS_MAIN(tst_ProxyUserManager)
#include "tst_proxyusermanager.moc"
