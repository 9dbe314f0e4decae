// Signal forwarding end to end on loopback: a QIceObject servant in one
// communicator, Qt proxies in others, a real TCP connection between them.
#include <QtIce/QIceObject.h>
#include <QtIce/QIceObjectProxy.h>

#include <Ice/Ice.h>

#include <MessageRecorder.h>

#include <QtTest>

#include <atomic>
#include <mutex>
#include <thread>

namespace
{

// Emitter whose subscription calls the test can watch.
class Emitter : public QIceObject
{
    Q_OBJECT
public:
    // The base call runs first, so once "connect ..." shows up in the log the emitter has already
    // handled the subscription, and a test that waited for it may emit at once. Ice runs this on
    // one of its dispatch threads while the test reads the log from the main thread, hence the
    // lock.
    void connect(const QtIce::SignalForwarderPrx& f, const std::string& s, const Ice::Current& c) override
    {
        QIceObject::connect(f, s, c);
        std::lock_guard<std::mutex> lock(mutex);
        calls.append(QStringLiteral("connect ") + QString::fromStdString(s));
    }
    // Records the signal name exactly as it was received. An empty name leaves just "disconnect "
    // with its trailing space, the text that the deleter test waits for.
    void disconnect(const QtIce::SignalForwarderPrx& f, const std::string& s, const Ice::Current& c) override
    {
        QIceObject::disconnect(f, s, c);
        std::lock_guard<std::mutex> lock(mutex);
        calls.append(QStringLiteral("disconnect ") + QString::fromStdString(s));
    }
    // Returns a copy taken under the lock, so that the QTRY macros can poll it while calls still
    // arrive.
    QStringList seen()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return calls;
    }
    // Restarts the log so that the next comparison covers new calls only. Wait for the expected
    // calls before using it: one that arrives later would land in the next expectation.
    void forget()
    {
        std::lock_guard<std::mutex> lock(mutex);
        calls.clear();
    }
    void emitText(const QString& text)
    {
        forwardSignal("textChanged(QString)", "textChanged(QString)", QVariantList{text});
    }

    // Guards calls, which dispatch threads append to and the test thread reads and clears.
    std::mutex mutex;
    QStringList calls;
};

// Each signal has a _forward_ counterpart with the same parameter types, put into the meta-object
// by Q_INVOKABLE, that re-emits what came from the remote side as a local signal. A new signal
// needs both halves.
class TextProxy : public QIceObjectProxy
{
    Q_OBJECT
public:
    TextProxy(const QtIce::SignalEmitterPrx& prx, const Ice::ObjectAdapterPtr& adapter) :
        QIceObjectProxy(prx, adapter)
    {
    }
    Q_INVOKABLE void _forward_textChanged(QString text) { Q_EMIT textChanged(std::move(text)); }
    Q_INVOKABLE void _forward_pair(QString text, long value) { Q_EMIT pair(std::move(text), value); }
Q_SIGNALS:
    void textChanged(QString text);
    void pair(QString text, long value);
};

// Notes the text and the executing thread of each delivery. The two lists grow together, so an
// index in one matches the same index in the other.
class Receiver : public QObject
{
    Q_OBJECT
public:
    QStringList texts;
    QList<QThread*> threads;
public Q_SLOTS:
    void onText(const QString& text)
    {
        texts.append(text);
        threads.append(QThread::currentThread());
    }
};


// Counts matches instead of answering yes or no: tests take the count beforehand and expect it to
// grow by one, so messages recorded by earlier tests do not disturb them.
int countLog(const char* category, const QString& part)
{
    int n = 0;
    for(const RecordedMessage& l : MessageRecorder::messages())
    {
        n += (l.category == category && l.text.contains(part)) ? 1 : 0;
    }
    return n;
}

// One client: communicator, callback adapter and a proxy of the emitter.
struct Client
{
    Ice::CommunicatorPtr communicator;
    Ice::ObjectAdapterPtr adapter;
    QtIce::SignalEmitterPrx emitter;

    // Knows the emitter only by its stringified proxy, as a separate process would, so calls go
    // through a communicator other than the server's. The unchecked cast makes no remote call,
    // which keeps the emitter's log empty until a signal is connected.
    explicit Client(const std::string& emitterText)
    {
        communicator = Ice::initialize();
        adapter = communicator->createObjectAdapter("");
        adapter->activate();
        emitter = QtIce::SignalEmitterPrx::uncheckedCast(communicator->stringToProxy(emitterText));
    }
    ~Client() { communicator->destroy(); }

    // The custom deleter replaces a plain delete: dropping the last reference unsubscribes and
    // destroys the object some time later. Tests declare the Client before the proxy, so on
    // leaving the scope the proxy is released first, while its communicator still exists.
    QSharedPointer<TextProxy> makeProxy()
    {
        return QSharedPointer<TextProxy>(new TextProxy(emitter, adapter), deleteQIceObjectProxy);
    }
};

} // namespace

class tst_QIceObjectProxy : public QObject
{
    Q_OBJECT

    Ice::CommunicatorPtr _server;
    Ice::ObjectAdapterPtr _serverAdapter;
    Emitter* _emitter = nullptr;
    std::string _emitterText;

private Q_SLOTS:
    void initTestCase()
    {
        MessageRecorder::install();
    }

    // Runs before each test function and each data row, so no subscription or recorded call
    // carries over. The servant is added before the adapter is activated, otherwise an early
    // request could find no object.
    void init()
    {
        _server = Ice::initialize();
        // Port 0 lets the system choose a free port. The real one is known only through the proxy
        // that add() returns, which is why its string form is kept for the clients.
        _serverAdapter = _server->createObjectAdapterWithEndpoints("Emitter", "tcp -h 127.0.0.1 -p 0 -t 5000");
        _emitter = new Emitter;
        _emitterText = _server->proxyToString(_serverAdapter->add(_emitter, Ice::stringToIdentity("emitter")));
        _serverAdapter->activate();
    }

    // The communicator goes first, because destroying it ends the dispatching of calls to the
    // emitter, which has to outlive them.
    void cleanup()
    {
        _server->destroy();
        _server = 0;
        delete _emitter; // Qt owns servants; Ice's release never deletes it
        _emitter = nullptr;
    }

    void pushedSignalArrivesQueuedInGuiThread()
    {
        Client client(_emitterText);
        QSharedPointer<TextProxy> proxy = client.makeProxy();
        Receiver receiver;
        QObject::connect(proxy.data(), &TextProxy::textChanged, &receiver, &Receiver::onText);
        // An emission before the subscription has reached the emitter would have no forwarder to
        // go to, so the test waits here.
        QTRY_COMPARE_WITH_TIMEOUT(_emitter->seen(), QStringList{"connect textChanged(QString)"}, 5000);
        _emitter->forget();

        _emitter->emitText(QStringLiteral("h\u00e9llo"));
        QTRY_COMPARE_WITH_TIMEOUT(receiver.texts, QStringList{QString::fromUtf8("h\xC3\xA9llo")}, 5000);
        QCOMPARE(receiver.threads.first(), QCoreApplication::instance()->thread());
    }

    void subscriptionFollowsTheLastReceiver()
    {
        Client client(_emitterText);
        QSharedPointer<TextProxy> proxy = client.makeProxy();
        Receiver first;
        Receiver second;
        QObject::connect(proxy.data(), &TextProxy::textChanged, &first, &Receiver::onText);
        QObject::connect(proxy.data(), &TextProxy::textChanged, &second, &Receiver::onText);
        // Each local connection subscribes; the emitter holds one subscription.
        QTRY_COMPARE_WITH_TIMEOUT(_emitter->seen(),
                                  (QStringList{"connect textChanged(QString)", "connect textChanged(QString)"}), 5000);
        _emitter->forget();

        // One of two receivers leaves. The emitter must hear nothing of it, since the signal still
        // has a listener, and the empty log checked below proves that.
        QObject::disconnect(proxy.data(), &TextProxy::textChanged, &first, &Receiver::onText);
        QCoreApplication::processEvents();
        _emitter->emitText(QStringLiteral("one"));
        QTRY_COMPARE_WITH_TIMEOUT(second.texts, QStringList{"one"}, 5000);
        QVERIFY(first.texts.isEmpty());
        QCOMPARE(_emitter->seen(), QStringList());

        {
            // A receiver that goes away with its object counts as gone.
            Receiver third;
            // This connection sends a subscribe call of its own. When third is destroyed at the
            // end of the block, second is again the only receiver left.
            QObject::connect(proxy.data(), &TextProxy::textChanged, &third, &Receiver::onText);
        }
        QObject::disconnect(proxy.data(), &TextProxy::textChanged, &second, &Receiver::onText);
        // The first entry comes from third and the second from disconnecting second, the last
        // receiver. Had the destroyed third still been counted, no disconnect would have been
        // sent.
        QTRY_COMPARE_WITH_TIMEOUT(_emitter->seen(),
                                  (QStringList{"connect textChanged(QString)", "disconnect textChanged(QString)"}), 5000);
        _emitter->forget();

        // Connecting again subscribes again.
        QObject::connect(proxy.data(), &TextProxy::textChanged, &first, &Receiver::onText);
        QTRY_COMPARE_WITH_TIMEOUT(_emitter->seen(), QStringList{"connect textChanged(QString)"}, 5000);
        _emitter->forget();
        _emitter->emitText(QStringLiteral("two"));
        QTRY_COMPARE_WITH_TIMEOUT(first.texts, QStringList{"two"}, 5000);
        QCOMPARE(second.texts, QStringList{"one"});
    }

    // The last column is a fragment that the log message must contain. Arguments are numbered from
    // 1, so 1.5 in the list "x", 1.5 is reported as argument 2.
    void payloadsThatDoNotFitAreDropped_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QVariantList>("arguments");
        QTest::addColumn<QString>("logged");
        QTest::newRow("int for QString") << QByteArray("textChanged(QString)") << QVariantList{42}
                                         << QStringLiteral("argument 1 is a int");
        QTest::newRow("too few") << QByteArray("pair(QString,long)") << QVariantList{QStringLiteral("x")}
                                 << QStringLiteral("1 arguments");
        QTest::newRow("double for long") << QByteArray("pair(QString,long)")
                                         << QVariantList{QStringLiteral("x"), 1.5} << QStringLiteral("argument 2");
    }

    void payloadsThatDoNotFitAreDropped()
    {
        QFETCH(QByteArray, method);
        QFETCH(QVariantList, arguments);
        QFETCH(QString, logged);
        Client client(_emitterText);
        QSharedPointer<TextProxy> proxy = client.makeProxy();
        int calls = 0;
        QObject::connect(proxy.data(), &TextProxy::textChanged, this, [&calls] { ++calls; });
        QObject::connect(proxy.data(), &TextProxy::pair, this, [&calls] { ++calls; });
        // Two calls are expected because textChanged and pair are subscribed separately.
        QTRY_COMPARE_WITH_TIMEOUT(_emitter->seen().size(), 2, 5000);
        _emitter->forget();

        const int before = countLog("qtice", logged);
        _emitter->forwardSignal(method.constData(), method.constData(), arguments);
        // Waiting for the message before the next emission ties the log entry to the bad payload
        // alone.
        QTRY_COMPARE_WITH_TIMEOUT(countLog("qtice", logged), before + 1, 5000);
        // A well-formed emission behind it still arrives, and only it.
        _emitter->emitText(QStringLiteral("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 5000);
        // Gives a wrongly queued delivery the chance to run, so that the final comparison would
        // see a count of 2.
        QCoreApplication::processEvents();
        QCOMPARE(calls, 1);
    }

    void longArrivesAsSignalArgument()
    {
        Client client(_emitterText);
        QSharedPointer<TextProxy> proxy = client.makeProxy();
        QList<long> values;
        QObject::connect(proxy.data(), &TextProxy::pair, this, [&values](const QString&, long v) { values.append(v); });
        QTRY_COMPARE_WITH_TIMEOUT(_emitter->seen().size(), 1, 5000);
        _emitter->forget();
        // Needs more than 32 bits: cut to its low half it would arrive as 0x3456789a, which is
        // 878082202 and not 78187493530. The second value, -7, covers the sign.
        const long big = 0x123456789aL;
        _emitter->forwardSignal("pair(QString,long)", "pair(QString,long)",
                                QVariantList{QStringLiteral("x"), QVariant(QMetaType::Long, &big)});
        // A 64-bit integer sent by a peer that spells it qint64 fits too.
        _emitter->forwardSignal("pair(QString,long)", "pair(QString,long)",
                                QVariantList{QStringLiteral("x"), QVariant::fromValue(qint64(-7))});
        QTRY_COMPARE_WITH_TIMEOUT(values, (QList<long>{big, -7}), 5000);
    }

    void malformedPayloadIsDroppedAndLogged()
    {
        Client client(_emitterText);
        QSharedPointer<TextProxy> proxy = client.makeProxy();
        const int before = countLog("qtice", QStringLiteral("error deserializing signal \"textChanged(QString)\""));
        // Calls forward() directly, without the network, so the message can be checked at once
        // instead of polled for. The bytes announce one argument but hold a single byte of its
        // four-byte type number.
        proxy->forward("textChanged(QString)", "textChanged(QString)", QByteArray::fromHex("0000000100"), Ice::Current());
        QCOMPARE(countLog("qtice", QStringLiteral("error deserializing signal \"textChanged(QString)\"")), before + 1);
    }

    void failingForwarderIsRemovedOthersStillServed()
    {
        Client healthy(_emitterText);
        QSharedPointer<TextProxy> kept = healthy.makeProxy();
        Receiver receiver;
        QObject::connect(kept.data(), &TextProxy::textChanged, &receiver, &Receiver::onText);

        QSharedPointer<Client> doomed(new Client(_emitterText));
        QSharedPointer<TextProxy> lost = doomed->makeProxy();
        Receiver other;
        QObject::connect(lost.data(), &TextProxy::textChanged, &other, &Receiver::onText);
        QTRY_COMPARE_WITH_TIMEOUT(_emitter->seen().size(), 2, 5000);
        _emitter->forget();

        // The second client vanishes without unsubscribing.
        const int before = countLog("qtice", QStringLiteral("dropping a signal forwarder"));
        // Destroys just the communicator, not the Client, so the emitter still holds a forwarder
        // whose far end is gone. The destructor destroys it again later, which Ice permits.
        doomed->communicator->destroy();
        _emitter->emitText(QStringLiteral("0"));
        // The failure has to be noticed before "1" and "2" are sent. The unchanged count
        // afterwards then shows that the dead forwarder was removed and not tried again for each
        // signal.
        QTRY_COMPARE_WITH_TIMEOUT(countLog("qtice", QStringLiteral("dropping a signal forwarder")), before + 1, 5000);
        for(int i = 1; i < 3; ++i)
        {
            _emitter->emitText(QString::number(i));
        }
        QTRY_COMPARE_WITH_TIMEOUT(receiver.texts, (QStringList{"0", "1", "2"}), 5000);
        QCOMPARE(countLog("qtice", QStringLiteral("dropping a signal forwarder")), before + 1);
        QVERIFY(other.texts.isEmpty());
        // The proxy was built on the adapter of the doomed client, so it is released before that
        // client.
        lost.clear();
        doomed.clear();
    }

    // Releasing the proxy has two effects at different times: the unsubscription is sent promptly,
    // while the object itself lives on for at least 900 ms. The QPointer turns null when it is
    // really destroyed.
    void deleterUnsubscribesAndDeletesLater()
    {
        Client client(_emitterText);
        QSharedPointer<TextProxy> proxy = client.makeProxy();
        Receiver receiver;
        QObject::connect(proxy.data(), &TextProxy::textChanged, &receiver, &Receiver::onText);
        QTRY_COMPARE_WITH_TIMEOUT(_emitter->seen().size(), 1, 5000);
        _emitter->forget();

        QPointer<TextProxy> watch(proxy.data());
        QElapsedTimer clock;
        clock.start();
        proxy.clear();
        QTRY_COMPARE_WITH_TIMEOUT(_emitter->seen(), QStringList{"disconnect "}, 5000);
        _emitter->forget();
        QTRY_VERIFY_WITH_TIMEOUT(watch.isNull(), 5000);
        QVERIFY(clock.elapsed() >= 900);
    }

    // The log is read only after the object is gone, so an unsubscription sent at any point of its
    // teardown would have had time to arrive.
    void proxyWithoutReceiversSendsNothing()
    {
        Client client(_emitterText);
        QSharedPointer<TextProxy> proxy = client.makeProxy();
        QPointer<TextProxy> watch(proxy.data());
        proxy.clear();
        QTRY_VERIFY_WITH_TIMEOUT(watch.isNull(), 5000);
        QCOMPARE(_emitter->seen(), QStringList());
    }

    // A QObject starts out in the thread that creates it, so finding the main thread here means
    // the proxy was moved during its construction. join() comes before the pointer is read, so the
    // lambda's write to it needs no lock.
    void proxyMadeInAWorkerThreadLivesInTheMainThread()
    {
        Client client(_emitterText);
        QSharedPointer<TextProxy> proxy;
        std::thread worker([&] { proxy = client.makeProxy(); });
        worker.join();
        QCOMPARE(proxy->thread(), QCoreApplication::instance()->thread());
        Receiver receiver;
        QObject::connect(proxy.data(), &TextProxy::textChanged, &receiver, &Receiver::onText);
        QTRY_COMPARE_WITH_TIMEOUT(_emitter->seen().size(), 1, 5000);
        _emitter->emitText(QStringLiteral("w"));
        QTRY_COMPARE_WITH_TIMEOUT(receiver.threads, QList<QThread*>{QCoreApplication::instance()->thread()}, 5000);
    }

    // Each line passes one null handle next to a valid one, so each parameter is checked by
    // itself.
    void nullArgumentsThrow()
    {
        Client client(_emitterText);
        QVERIFY_EXCEPTION_THROWN(TextProxy(QtIce::SignalEmitterPrx(), client.adapter), IceUtil::NullHandleException);
        QVERIFY_EXCEPTION_THROWN(TextProxy(client.emitter, Ice::ObjectAdapterPtr()), IceUtil::NullHandleException);
    }
};

QTEST_GUILESS_MAIN(tst_QIceObjectProxy)
#include "tst_qiceobjectproxy.moc"
