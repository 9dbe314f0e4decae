// The generated servant bases on the wire: each emission reaches a
// subscribed forwarder under its signature, with the arguments in the
// forwarding payload; emissions from other threads are forwarded from the
// main thread, in order.
#include <korrin/qiceobj_filetransfer.h>
#include <korrin/qiceobj_hsetmanager.h>
#include <korrin/qiceobj_master.h>

#include <Ice/Ice.h>

#include <QtTest>

#include <functional>
#include <mutex>
#include <thread>

namespace
{

// The overrides return neutral values just to make the class instantiable. The tests use the
// signals it inherits and never call these operations.
class Master : public _Korrin_Master
{
public:
    bool addNode(const Korrin::NodePrx&, const QString&, const Ice::Current&) override { return false; }
    void removeNode(const Korrin::NodePrx&, const QString&, const Ice::Current&) override {}
    Korrin::AuthManagerPrx getAuthManager(const Ice::Current&) override { return 0; }
    Korrin::SessionManagerPrx getSessionManager(const Ice::Current&) override { return 0; }
    Korrin::UserManagerPrx getUserManager(const Ice::Current&) override { return 0; }
    Korrin::NodeInfoMap getNodeInfoMap(const Ice::Current&) override { return {}; }
    Korrin::VersionInfo getKorrinVersionInfo(const Ice::Current&) override { return {}; }
    Korrin::SystemInfo getSystemInfo(const Ice::Current&) override { return {}; }
    Korrin::ServiceInfo getServiceInfo(const Ice::Current&) override { return {}; }
    QString getName(const Ice::Current&) override { return QString(); }
    Korrin::ACLManagerPrx getACLManager(const Ice::Current&) override { return 0; }
    Korrin::HSetManagerPrx getHSetManager(const Ice::Current&) override { return 0; }
    Ice::Long getCapabilitiesFlags(const Ice::Current&) override { return 0; }
};

// Filled in for the same reason as Master; the signal under test is hSetRemoved.
class HSets : public _Korrin_HSetManager
{
public:
    Ice::Long addHSet(Ice::Long, const QString&, const QString&, const Ice::Current&) override { return 0; }
    bool updateHSet(const Korrin::HierarchicalSet&, const Ice::Current&) override { return false; }
    bool removeHSet(Ice::Long, const Ice::Current&) override { return false; }
    Korrin::HierarchicalSet getHSet(Ice::Long, const Ice::Current&) override { return {}; }
    Korrin::HierarchicalSetList getHSets(const Ice::Current&) override { return {}; }
};

// Supplies the two extremes for the payload test: a signal carrying raw bytes and one without
// arguments.
class Transfer : public _Korrin_FileTransfer
{
public:
    Korrin::ByteArray readFile(Ice::Long, Ice::Long, const Ice::Current&) override { return {}; }
    Ice::Long writeFile(const Korrin::ByteArray&, const Ice::Current&) override { return 0; }
    bool removeFile(const Ice::Current&) override { return false; }
    void finishTransfer(bool, const Ice::Current&) override {}
    Ice::Long getSize(const Ice::Current&) override { return 0; }
    QString getFileName(const Ice::Current&) override { return QString(); }
    bool beginStream(const Ice::Current&) override { return false; }
};

// A bare forwarder that records what arrives.
class Recorder : public QtIce::SignalForwarder
{
public:
    // Runs on an Ice dispatch thread while the test reads from the main thread, hence the lock.
    // Each entry holds signal, method and payload at positions 0, 1 and 2; the payload is kept as
    // hex so that a mismatch prints legibly.
    void forward(const std::string& signal, const std::string& method, const QByteArray& arguments,
                 const Ice::Current&) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        received.append(QStringList{QString::fromStdString(signal), QString::fromStdString(method),
                                    QString::fromLatin1(arguments.toHex())});
    }
    // Returns a copy made under the lock, so the caller can walk through it while further signals
    // arrive. Tests must use this and not touch received directly.
    QList<QStringList> seen()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return received;
    }
    // Guards received; both methods above take it.
    std::mutex mutex;
    QList<QStringList> received;
};
// The recorder is reference counted by Ice, unlike the servants, which are plain pointers deleted
// by the test.
typedef IceUtil::Handle<Recorder> RecorderPtr;

} // namespace

// One communicator plays both sides: its adapter hosts the servants that emit and the recorder
// that is subscribed to them. serve() ties the two together, after which a test emits and polls
// seen().
class tst_ServantBases : public QObject
{
    Q_OBJECT

    Ice::CommunicatorPtr _communicator;
    Ice::ObjectAdapterPtr _adapter;
    RecorderPtr _recorder;
    QtIce::SignalForwarderPrx _forwarder;
    QList<QIceObject*> _servants; // Qt owns servants; deleted after the communicator

    template<class T>
    T* make()
    {
        T* servant = new T;
        // Registering the servant at once means that cleanup() deletes it even when a failed check
        // leaves the test early.
        _servants.append(servant);
        return servant;
    }

    // Serves the servant and subscribes the recorder to signal.
    QtIce::SignalEmitterPrx serve(QIceObject* servant, const char* name, const std::string& signal)
    {
        // The servant must be in the adapter before the subscription, which is itself a call on
        // the new proxy. A name can be used once per adapter, but init() builds a new adapter for
        // each test and row, so "master" can come back.
        const QtIce::SignalEmitterPrx emitter =
            QtIce::SignalEmitterPrx::uncheckedCast(_adapter->add(servant, Ice::stringToIdentity(name)));
        emitter->connect(_forwarder, signal);
        return emitter;
    }

private Q_SLOTS:
    void init()
    {
        _communicator = Ice::initialize();
        _adapter = _communicator->createObjectAdapterWithEndpoints("Servants", "tcp -h 127.0.0.1 -p 0 -t 5000");
        _recorder = new Recorder;
        _forwarder = QtIce::SignalForwarderPrx::uncheckedCast(_adapter->add(_recorder, Ice::stringToIdentity("recorder")));
        _adapter->activate();
    }

    void cleanup()
    {
        // Has to come first: it ends the dispatching, after which nothing can call into the
        // recorder or the servants being released below.
        _communicator->destroy();
        _recorder = 0;
        qDeleteAll(_servants);
        _servants.clear();
    }

    void emissionsTravelWithTheirSignature_data()
    {
        QTest::addColumn<int>("servant");
        QTest::addColumn<QString>("signal");
        // Written as hex: four bytes for the number of arguments, then for each argument a
        // four-byte type, one byte and the value. The literals are split at these borders.
        QTest::addColumn<QString>("payload");
        // long is Qt 4 type 129, Ice::Long a 64-bit integer (type 4).
        QTest::newRow("capabilitiesFlagsChanged") << 0 << "capabilitiesFlagsChanged(long)"
                                                  << "00000001" "00000081" "00" "0000000100000002";
        // "n1" takes two UTF-16 units, 006e and 0031, so its length field is 4 bytes and not 2
        // characters.
        QTest::newRow("nodeAdded") << 1 << "nodeAdded(QString)" << "00000001" "0000000a" "00" "00000004" "006e0031";
        // The value is -7 as a 64-bit two's complement number, which shows that the sign survives.
        QTest::newRow("hSetRemoved") << 2 << "hSetRemoved(Ice::Long)" << "00000001" "00000004" "00" "fffffffffffffff9";
        QTest::newRow("availableData") << 3 << "availableData(Korrin::ByteArray)"
                                       << "00000001" "0000000c" "00" "00000003" "010203";
        // Without arguments the payload is the zero count and nothing more.
        QTest::newRow("streamFinished") << 4 << "streamFinished()" << "00000000";
    }

    void emissionsTravelWithTheirSignature()
    {
        QFETCH(int, servant);
        QFETCH(QString, signal);
        QFETCH(QString, payload);
        // All three servants are made for each row, but just the one selected is served and emits.
        Master* master = make<Master>();
        HSets* hsets = make<HSets>();
        Transfer* transfer = make<Transfer>();
        switch(servant)
        {
        case 0:
            serve(master, "master", signal.toStdString());
            // The two halves 00000001 and 00000002 of this value appear in the expected payload,
            // high half first, so swapped or lost halves would be noticed.
            Q_EMIT master->capabilitiesFlagsChanged(Q_INT64_C(0x100000002));
            break;
        case 1:
            serve(master, "master", signal.toStdString());
            Q_EMIT master->nodeAdded(QStringLiteral("n1"));
            break;
        case 2:
            serve(hsets, "hsets", signal.toStdString());
            Q_EMIT hsets->hSetRemoved(-7);
            break;
        case 3:
            serve(transfer, "transfer", signal.toStdString());
            // The length is given explicitly, so the array holds exactly three bytes without the
            // literal's terminating zero.
            Q_EMIT transfer->availableData(Korrin::ByteArray("\x01\x02\x03", 3));
            break;
        default:
            serve(transfer, "transfer", signal.toStdString());
            Q_EMIT transfer->streamFinished();
            break;
        }
        QTRY_COMPARE_WITH_TIMEOUT(_recorder->seen().size(), 1, 5000);
        // The signature is expected twice because the subscription names a signal but no separate
        // method, and the forwarder then receives the signal's own signature as the method.
        QCOMPARE(_recorder->seen().first(), (QStringList{signal, signal, payload}));
    }

    void unsubscribedSignalsAreNotSent()
    {
        Master* master = make<Master>();
        serve(master, "master", "nodeRemoved(QString)");
        // The unsubscribed signal is emitted first, so if it were sent it would normally be the
        // first entry recorded and the check on first() would catch it.
        Q_EMIT master->nodeAdded(QStringLiteral("x"));
        Q_EMIT master->nodeRemoved(QStringLiteral("y"));
        QTRY_COMPARE_WITH_TIMEOUT(_recorder->seen().size(), 1, 5000);
        QCOMPARE(_recorder->seen().first().first(), QStringLiteral("nodeRemoved(QString)"));
    }

    void emissionsFromOtherThreadsAreForwardedInOrderFromTheMainThread()
    {
        Master* master = make<Master>();
        serve(master, "master", "nodeAdded(QString)");
        // The servant belongs to the main thread, so these emissions come from a foreign thread.
        // The join keeps the captured pointer valid for as long as the worker runs.
        std::thread worker([master] {
            for(int i = 0; i < 5; ++i)
            {
                Q_EMIT master->nodeAdded(QString::number(i));
            }
        });
        worker.join();
        // A plain sleep, because QTest::qWait would run the event loop and release the queued
        // signals. The pause gives a signal sent straight from the worker time to reach the
        // recorder.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        QVERIFY(_recorder->seen().isEmpty()); // queued until the main loop runs
        QTRY_COMPARE_WITH_TIMEOUT(_recorder->seen().size(), 5, 5000);
        for(int i = 0; i < 5; ++i)
        {
            // Entry i must carry the digit i, which proves the order. For i = 3 the string is one
            // UTF-16 unit, 0033, with a length of 2 bytes.
            QCOMPARE(_recorder->seen().at(i).at(2), QStringLiteral("00000001" "0000000a" "00" "00000002" "003%1").arg(i));
        }
    }
};

QTEST_GUILESS_MAIN(tst_ServantBases)
#include "tst_servantbases.moc"
