// The session helper against a stand-in router on loopback (LoopbackRouter).
#include "LoopbackRouter.h"

#include <korrin/ConnectException.h>
#include <korrin/Instance.h>
#include <korrin/SessionHelper.h>

#include <Glacier2/Router.h>
#include <Ice/Ice.h>

#include <QtTest>

// Each test starts its own router and one or more helpers configured to reach it, then compares
// the helper's state with what the router recorded. Helpers live inside the test functions, so
// they are gone before cleanup() stops the router.
class tst_SessionHelper : public QObject
{
    Q_OBJECT

    QScopedPointer<LoopbackRouter> _router;
    // Set again in init(), since every router is a new object with its own address.
    std::string _routerProxy;

    // Builds the settings a login needs: where the router is, an implicit context shared by all
    // threads so that entries put there travel with each call, and an invocation timeout in
    // milliseconds that bounds calls to a router that never answers.
    Ice::InitializationData clientData(const std::string& router, int invocationTimeout = 5000) const
    {
        Ice::InitializationData data;
        data.properties = Ice::createProperties();
        data.properties->setProperty("Ice.Default.Router", router);
        data.properties->setProperty("Ice.ImplicitContext", "Shared");
        data.properties->setProperty("Ice.Default.InvocationTimeout", std::to_string(invocationTimeout));
        return data;
    }

    Ice::InitializationData clientData() const { return clientData(_routerProxy); }

    // Turns a login into a comparable text. Just ConnectException is caught, so a failure of
    // another type escapes and fails the test; the marker for a successful login cannot be
    // mistaken for an expected message.
    QString loginFailure(Korrin::SessionHelper& helper)
    {
        try
        {
            helper.openSession(QStringLiteral("bob"), QStringLiteral("secret"));
        }
        catch(const Korrin::ConnectException& ex)
        {
            return ex.message();
        }
        return QStringLiteral("<no failure>");
    }

private Q_SLOTS:
    void init()
    {
        _router.reset(new LoopbackRouter);
        _routerProxy = _router->proxy();
    }

    void cleanup()
    {
        _router.reset();
    }

    void openFillsTheSession()
    {
        Korrin::SessionHelper helper(clientData());
        QVERIFY(!helper.isConnected());
        QVERIFY(!helper.communicator());
        helper.openSession(QStringLiteral("b\u00f6b"), QStringLiteral("p\u00e4ss"));

        QVERIFY(helper.isConnected());
        QVERIFY(helper.communicator());
        QCOMPARE(helper.userName(), QStringLiteral("b\u00f6b"));
        QCOMPARE(helper.session()->ice_getIdentity().name, std::string("s-1"));
        QCOMPARE(helper.master()->ice_getIdentity().name, std::string("master"));
        QVERIFY(helper.currentUser());
        QCOMPARE(helper.currentUser()->id, Ice::Long(7));
        QCOMPARE(_router->lastUser(), std::string("b\xc3\xb6" "b"));
        QCOMPARE(_router->lastPassword(), std::string("p\xc3\xa4ss"));
        // The identity's name alone, without its category.
        QCOMPARE(_router->authSeen(), QStringList{QStringLiteral("s-1")});
        const Ice::ObjectAdapterPtr adapter = helper.objectAdapter();
        QVERIFY(adapter);
        // Asking again has to give the same adapter and not create a second one.
        QCOMPARE(helper.objectAdapter(), adapter);
    }

    void withoutSessionAccessorsThrow()
    {
        QScopedPointer<Korrin::SessionHelper> helper(new Korrin::SessionHelper(clientData()));
        // The accessors throw when there is no session, whereas communicator() returns null, so
        // callers can test the latter without a try block.
        QVERIFY_EXCEPTION_THROWN(helper->master(), Glacier2::SessionNotExistException);
        QVERIFY_EXCEPTION_THROWN(helper->session(), Glacier2::SessionNotExistException);
        QVERIFY_EXCEPTION_THROWN(helper->objectAdapter(), Glacier2::SessionNotExistException);

        helper->openSession(QStringLiteral("bob"), QStringLiteral("secret"));
        helper->destroy();
        // After destroy() the helper behaves like one that was never opened, and the router has
        // seen the session end exactly once.
        QVERIFY(!helper->isConnected());
        QVERIFY(!helper->communicator());
        QVERIFY_EXCEPTION_THROWN(helper->master(), Glacier2::SessionNotExistException);
        QVERIFY_EXCEPTION_THROWN(helper->session(), Glacier2::SessionNotExistException);
        QCOMPARE(_router->destroyedSessions(), 1);
    }

    void loginFailuresBecomeConnectExceptions_data()
    {
        // The enumerator travels as an int and is cast back in the test, which avoids registering
        // it as a meta type.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("expected");
        QTest::newRow("denied") << int(LoopbackRouter::Deny) << QStringLiteral("wrong password")
                                << QStringLiteral("Permission denied: wrong password");
        // An empty reason still leaves the prefix with its colon and space.
        QTest::newRow("denied without reason") << int(LoopbackRouter::Deny) << QString()
                                               << QStringLiteral("Permission denied: ");
        QTest::newRow("cannot create") << int(LoopbackRouter::CannotCreate) << QStringLiteral("full")
                                       << QStringLiteral("Cannot create session: full");
        // Whatever follows the prefix is left open, which is why the test compares with
        // startsWith().
        QTest::newRow("undeclared") << int(LoopbackRouter::UndeclaredFailure) << QString()
                                    << QStringLiteral("Unknown connection error: ");
    }

    void loginFailuresBecomeConnectExceptions()
    {
        QFETCH(int, mode);
        QFETCH(QString, reason);
        QFETCH(QString, expected);
        // Must be set before the login. For the first row the router refuses with "wrong password"
        // and the helper has to report "Permission denied: wrong password".
        _router->setMode(LoopbackRouter::Mode(mode), reason.toStdString());
        Korrin::SessionHelper helper(clientData());
        const QString message = loginFailure(helper);
        QVERIFY2(message.startsWith(expected), qPrintable(message));
        QVERIFY(!helper.isConnected());
    }

    void unreachableRoutersEndTheLogin_data()
    {
        QTest::addColumn<QString>("router");
        QTest::addColumn<QString>("expected");
        QTest::newRow("closed port") << QStringLiteral("Glacier2/router:tcp -h 127.0.0.1 -p %1 -t 5000").arg(LoopbackRouter::closedPort())
                                     << QStringLiteral("Connection refused");
        // The top-level domain "invalid" is reserved and never resolves, so the failure comes from
        // the name lookup and the port is not reached.
        QTest::newRow("unknown host") << QStringLiteral("Glacier2/router:tcp -h no-such-host.invalid -p 4063 -t 5000")
                                      << QStringLiteral("Connection failed, DNS exception");
    }

    void unreachableRoutersEndTheLogin()
    {
        QFETCH(QString, router);
        QFETCH(QString, expected);
        Korrin::SessionHelper helper(clientData(router.toStdString()));
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(loginFailure(helper), expected);
        // The messages alone would not show a login that keeps retrying; this bounds the time it
        // may take.
        QVERIFY(timer.elapsed() < 10000);
    }

    void silentRouterTimesOutAndKeepsTheLoopRunning()
    {
        _router->setMode(LoopbackRouter::NeverAnswer);
        // Half a second in place of the usual five keeps the wait short, but it is still long
        // enough for the ticker below.
        Korrin::SessionHelper helper(clientData(_routerProxy, 500));
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&ticks]() { ++ticks; });
        ticker.start(50);
        QCOMPARE(loginFailure(helper), QStringLiteral("Connection timeout"));
        // At 50 ms per tick a wait of 500 ms allows about ten ticks; asking for three leaves room
        // for a slow machine. A login that blocked the event loop would leave the count at zero.
        QVERIFY2(ticks >= 3, "the caller's events were not processed during the login");
    }

    void foreignSessionIsANullHandleFailure()
    {
        _router->setMode(LoopbackRouter::ForeignSession);
        Korrin::SessionHelper helper(clientData());
        // The failure is no ConnectException, so loginFailure() would let it through; the call is
        // made directly here. A caller of openSession must be ready for this type as well.
        QVERIFY_EXCEPTION_THROWN(helper.openSession(QStringLiteral("bob"), QStringLiteral("secret")),
                                 IceUtil::NullHandleException);
    }

    void destroyEmitsEachTime()
    {
        QScopedPointer<Korrin::SessionHelper> helper(new Korrin::SessionHelper(clientData()));
        helper->openSession(QStringLiteral("bob"), QStringLiteral("secret"));
        QSignalSpy spy(helper.data(), &Korrin::SessionHelper::disconnected);
        helper->destroy();
        helper->destroy();
        // Every call to destroy() emits, even when the session has already ended, but the router
        // is told just once. Slots on disconnected must therefore cope with repeated signals.
        QCOMPARE(spy.count(), 2);
        QCOMPARE(_router->destroyedSessions(), 1);
        helper.reset(); // already ended: no further signal
        QCOMPARE(spy.count(), 2);
    }

    void destroyingAnUnopenedHelperEmitsOnce()
    {
        QScopedPointer<Korrin::SessionHelper> helper(new Korrin::SessionHelper(clientData()));
        QSignalSpy spy(helper.data(), &Korrin::SessionHelper::disconnected);
        // Here destroy() was never called, so the destructor itself has to emit, even though no
        // session was ever opened. The spy keeps its count after the sender is gone.
        helper.reset();
        QCOMPARE(spy.count(), 1);
    }

    void pollerRefreshesAndEndsTheSessionOnFailure()
    {
        Korrin::SessionHelper helper(clientData());
        helper.openSession(QStringLiteral("bob"), QStringLiteral("secret"));
        QSignalSpy spy(&helper, &Korrin::SessionHelper::disconnected);
        // Two refreshes show a repeating timer, where one could come from the login.
        QTRY_VERIFY_WITH_TIMEOUT(_router->refreshes() >= 2, 5000);
        QCOMPARE(spy.count(), 0);

        _router->failRefreshes();
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 5000);
        QVERIFY(!helper.isConnected());
        // Taken after the session has ended, as the mark that must not move during the wait below.
        const int refreshes = _router->refreshes();
        // Runs the event loop meanwhile, so a poller that was still active could act and be
        // noticed as another refresh or a second signal.
        QTest::qWait(2500);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(_router->refreshes(), refreshes);
    }

    void frameworkConnectionLossEndsTheSession()
    {
        // The instance is shared by the whole process, so it is created just when no earlier test
        // has done so.
        if(!Korrin::Instance::instance())
        {
            Korrin::initialize(QHash<QString, QString>());
        }
        Korrin::SessionHelper helper(clientData());
        helper.openSession(QStringLiteral("bob"), QStringLiteral("secret"));
        QSignalSpy spy(&helper, &Korrin::SessionHelper::disconnected);
        Q_EMIT Korrin::Instance::instance()->connectionExceptionCaught();
        // Checked without running the event loop, so the helper must end the session synchronously
        // within the emission.
        QCOMPARE(spy.count(), 1);
        QVERIFY(!helper.isConnected());
    }

    void onlyTheOwnUserIsReloaded()
    {
        Korrin::SessionHelper helper(clientData());
        helper.openSession(QStringLiteral("bob"), QStringLiteral("secret"));
        const Korrin::UserPtr first = helper.currentUser();
        QCOMPARE(_router->getUserCalls(), 1);

        // Calls the slot by name, in place of a push from the server. The argument type has to be
        // spelled as in the slot's signature, otherwise invokeMethod returns false.
        QVERIFY(QMetaObject::invokeMethod(&helper, "_userChangedSlot", Q_ARG(Ice::Long, 8)));
        // The reload is asynchronous, so its absence can be judged only after some time in the
        // event loop.
        QTest::qWait(200);
        QCOMPARE(_router->getUserCalls(), 1);
        QCOMPARE(helper.currentUser(), first);

        QVERIFY(QMetaObject::invokeMethod(&helper, "_userChangedSlot", Q_ARG(Ice::Long, 7)));
        // Handles compare by object and not by content: a reload yields a new object with the same
        // id 7, while the call for id 8 left the old one in place.
        QTRY_VERIFY_WITH_TIMEOUT(helper.currentUser() != first, 5000);
        QCOMPARE(helper.currentUser()->id, Ice::Long(7));
    }
};

QTEST_GUILESS_MAIN(tst_SessionHelper)
#include "tst_sessionhelper.moc"
