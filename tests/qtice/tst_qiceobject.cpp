// The emitter side: the subscription table of QIceObject and its deferred
// deletion, watched through a bare forwarder on loopback.
#include <QtIce/QIceObject.h>

#include <Ice/Ice.h>

#include <QtTest>

#include <mutex>

namespace
{

// Servant that notes the names of the signals forwarded to it, in order of arrival, and drops
// their arguments. Ice calls forward() on its own threads while the test reads through seen(), so
// both take the mutex and the list should not be read directly.
class Recorder : public QtIce::SignalForwarder
{
public:
    void forward(const std::string& signal, const std::string&, const QByteArray&, const Ice::Current&) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        received.append(QString::fromStdString(signal));
    }
    QStringList seen()
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Returns a copy made under the lock, so the test compares a stable list while more
        // signals may arrive.
        return received;
    }
    std::mutex mutex;
    QStringList received;
};

} // namespace

class tst_QIceObject : public QObject
{
    Q_OBJECT

    Ice::CommunicatorPtr _communicator;
    Ice::ObjectAdapterPtr _adapter;
    QIceObject* _emitter = nullptr;
    QtIce::SignalEmitterPrx _emitterPrx;

    // A forwarder on its own, with its own identity.
    QtIce::SignalForwarderPrx addRecorder(IceUtil::Handle<Recorder>& recorder, const char* name)
    {
        recorder = new Recorder;
        // The adapter gives back an untyped proxy; uncheckedCast types it without a remote call.
        return QtIce::SignalForwarderPrx::uncheckedCast(_adapter->add(recorder, Ice::stringToIdentity(name)));
    }

    // Emits a and b once each, then waits for the twoway round trip that
    // follows the oneway forwards on the same connection.
    void emitBoth()
    {
        _emitter->forwardSignal("a()", "a()", QVariantList());
        _emitter->forwardSignal("b()", "b()", QVariantList());
    }

private Q_SLOTS:
    void init()
    {
        _communicator = Ice::initialize();
        // Port 0 lets the system pick a free port, so runs cannot collide on a fixed one.
        _adapter = _communicator->createObjectAdapterWithEndpoints("Emitter", "tcp -h 127.0.0.1 -p 0 -t 5000");
        _emitter = new QIceObject;
        _emitterPrx = QtIce::SignalEmitterPrx::uncheckedCast(_adapter->add(_emitter, Ice::stringToIdentity("emitter")));
        _adapter->activate();
    }

    void cleanup()
    {
        // Destroying the communicator shuts the adapter down and waits for running calls, so none
        // can still be inside the emitter when it is deleted.
        _communicator->destroy();
        delete _emitter;
        _emitter = nullptr;
    }

    void sameForwarderTwiceIsOneSubscription()
    {
        IceUtil::Handle<Recorder> r;
        const QtIce::SignalForwarderPrx f = addRecorder(r, "r");
        _emitterPrx->connect(f, "a()");
        _emitterPrx->connect(f, "a()");
        _emitterPrx->connect(f, "b()");
        emitBoth();
        // A double subscription would give a(), a(), b(), which never matches.
        QTRY_COMPARE_WITH_TIMEOUT(r->seen(), (QStringList{"a()", "b()"}), 5000);
        _emitterPrx->disconnect(f, "a()");
        emitBoth();
        // One disconnect undoes both connects: the second round adds only b().
        QTRY_COMPARE_WITH_TIMEOUT(r->seen(), (QStringList{"a()", "b()", "b()"}), 5000);
    }

    // An empty signal name in disconnect() stands for every signal of that forwarder.
    void emptySignalDropsOneForwarderEverywhere()
    {
        IceUtil::Handle<Recorder> gone;
        IceUtil::Handle<Recorder> kept;
        const QtIce::SignalForwarderPrx f = addRecorder(gone, "gone");
        const QtIce::SignalForwarderPrx g = addRecorder(kept, "kept");
        for(const char* s : {"a()", "b()"})
        {
            _emitterPrx->connect(f, s);
            _emitterPrx->connect(g, s);
        }
        // Identity alone decides: a oneway, differently configured proxy of
        // the same object unsubscribes it.
        _emitterPrx->disconnect(f->ice_oneway()->ice_invocationTimeout(10), "");
        emitBoth();
        QTRY_COMPARE_WITH_TIMEOUT(kept->seen(), (QStringList{"a()", "b()"}), 5000);
        QVERIFY(gone->seen().isEmpty());
    }

    void nullForwarderIsRefused()
    {
        // An exception that the operation does not declare reaches an Ice caller as
        // UnknownException or a type derived from it.
        QVERIFY_EXCEPTION_THROWN(_emitterPrx->connect(QtIce::SignalForwarderPrx(), "a()"), Ice::UnknownException);
    }

    void requestDeletionRemovesAndDeletesLater()
    {
        QPointer<QIceObject> watch(_emitter);
        QElapsedTimer clock;
        clock.start();
        Q_EMIT _emitter->requestDeletion(_adapter, Ice::stringToIdentity("emitter"));
        // The waiting macro keeps processing events, which a deferred deletion on this thread
        // needs.
        QTRY_VERIFY_WITH_TIMEOUT(watch.isNull(), 5000);
        QVERIFY(clock.elapsed() >= 900);
        QVERIFY_EXCEPTION_THROWN(_emitterPrx->ice_ping(), Ice::ObjectNotExistException);
        // The object is already gone; without this reset cleanup() would delete it twice.
        _emitter = nullptr;
    }

    void requestDeletionWithUnknownIdentityKeepsTheObject()
    {
        QPointer<QIceObject> watch(_emitter);
        // The test also fails if this warning never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("removal from the adapter failed"));
        Q_EMIT _emitter->requestDeletion(_adapter, Ice::stringToIdentity("nobody"));
        // Outlasts the delay of at least 900 ms that the previous test measures.
        QTest::qWait(1300);
        QVERIFY(!watch.isNull());
        // Throws, and so fails the test, if the identity has left the adapter.
        _emitterPrx->ice_ping();
    }
};

QTEST_GUILESS_MAIN(tst_QIceObject)
#include "tst_qiceobject.moc"
