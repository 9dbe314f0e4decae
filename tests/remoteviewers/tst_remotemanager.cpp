// The remote manager's connection states over a worker of a made-up
// protocol that the test ends by hand: open, closing, ended and released;
// a console opened again while its previous connection still closes; the
// close of every connection at the end of a session; the screenshot tick;
// the protocol gate; errors and USB devices relayed with their id.
#include <ImageDisplay.h>
#include <ImageRemoteView.h>
#include <RemoteManager.h>
#include <UsbManager.h>
#include <Worker.h>

#include <MessageRecorder.h>

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

using namespace RemoteAccess;

namespace
{

const int Made = 2;
const int MosaicOnly = 0;
// Every protocol value fits the wire's enumeration (0 to 3): a value it
// cannot hold would be undefined behaviour before the manager sees it.
const int NotMade = 3;

// A USB manager whose list the test writes.
class ListedUsbManager : public UsbManager
{
public:
    explicit ListedUsbManager(QObject* parent)
        : UsbManager(parent)
    { }
    using UsbManager::setDevices;
    bool hasConnectedDevice() const override
    {
        const QList<UsbDeviceInfo> listed = devices();
        return std::any_of(listed.cbegin(), listed.cend(), [](const UsbDeviceInfo& info) { return info.connected; });
    }
};

// Ends only when the test says so; every one made is listed.
class HandWorker : public Worker
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit HandWorker(QObject* parent = nullptr)
        : Worker(parent)
        , usb(new ListedUsbManager(this))
    {
        all.append(this);
        connect(this, &Worker::closeConnection, this, [this] { ++closeRequests; });
    }
    Display* createDisplay() override { return new ImageDisplay; }
    UsbManager* usbManager() const override { return usb; }

    void end() { Q_EMIT connectionEnded(); }

    ListedUsbManager* usb;
    int closeRequests = 0;
    static QList<QPointer<HandWorker>> all;
};
QList<QPointer<HandWorker>> HandWorker::all;

class NotMadeWorker : public HandWorker
{
    Q_OBJECT

public:
    explicit NotMadeWorker(int) { }
};

Vsr::RemoteDisplayInfo endpoint(int protocol, int port = 5900)
{
    Vsr::RemoteDisplayInfo info;
    info.host = QStringLiteral("127.0.0.1");
    info.port = port;
    info.protocol = Vsr::RemoteDisplayProtocol(protocol);
    return info;
}

QList<qlonglong> ids(const QSignalSpy& spy)
{
    QList<qlonglong> found;
    for (const QList<QVariant>& arguments : spy)
        found.append(arguments.at(0).toLongLong());
    return found;
}

bool logged(QtMsgType type, const QString& text)
{
    for (const RecordedMessage& message : MessageRecorder::messages()) {
        if (message.type == type && message.text == text)
            return true;
    }
    return false;
}

} // namespace

class tst_RemoteManager : public QObject
{
    Q_OBJECT

    RemoteManager* _manager = nullptr;
    // Beyond 32 bits, as entity ids may be.
    const qlonglong _id = 0x100000007LL;
    const qlonglong _otherId = 0x200000009LL;

    // The one worker made since the list was last emptied.
    HandWorker* lastWorker() const { return HandWorker::all.isEmpty() ? nullptr : HandWorker::all.last().data(); }

private slots:
    void initTestCase()
    {
        MessageRecorder::install();
        Worker::registerWorker(Made, WorkerRegistration{ HandWorker::staticMetaObject, false });
        Worker::registerWorker(MosaicOnly, WorkerRegistration{ HandWorker::staticMetaObject, true });
        Worker::registerWorker(NotMade, WorkerRegistration{ NotMadeWorker::staticMetaObject, false });
        RemoteManager::initialize(nullptr);
        _manager = RemoteManager::instance();
        QVERIFY(_manager);
    }

    void cleanup()
    {
        for (qlonglong id : { _id, _otherId }) {
            if (_manager->hasConnection(id)) {
                _manager->closeConnection(id);
                for (const QPointer<HandWorker>& worker : qAsConst(HandWorker::all)) {
                    if (worker)
                        worker->end();
                }
            }
        }
        QTRY_VERIFY(!_manager->hasConnection(_id) && !_manager->hasConnection(_otherId));
        // Workers go later, in their thread (here the test's).
        QTRY_VERIFY(std::none_of(HandWorker::all.cbegin(), HandWorker::all.cend(),
                                 [](const QPointer<HandWorker>& worker) { return !worker.isNull(); }));
        HandWorker::all.clear();
        MessageRecorder::clear();
    }

    void cleanupTestCase()
    {
        delete _manager;
        QVERIFY(!RemoteManager::instance());
    }

    // Open, closing, ended, released: the client stays until its worker has
    // ended, every receiver of connectionEnded still finds it, and the
    // release comes after. A close of an id without client does nothing.
    void connectionStates()
    {
        QSignalSpy opened(_manager, &RemoteManager::connectionOpened);
        QSignalSpy ended(_manager, &RemoteManager::connectionEnded);
        QVERIFY(_manager->openConnection(_id, endpoint(Made, 5901)));
        QCOMPARE(ids(opened), QList<qlonglong>{ _id });
        QVERIFY(_manager->hasConnection(_id));
        QCOMPARE(_manager->remoteDisplayInfo(_id).port, 5901);

        QPointer<RemoteView> view = _manager->createView(_id);
        QVERIFY(qobject_cast<ImageRemoteView*>(view.data()));
        QCOMPARE(_manager->view(_id), view.data());
        QCOMPARE(_manager->screenshot(_id).size(), QSize(800, 600));

        _manager->closeConnection(_otherId);
        _manager->closeConnection(_id);
        HandWorker* worker = lastWorker();
        QCOMPARE(worker->closeRequests, 1);
        QVERIFY(_manager->hasConnection(_id));
        QVERIFY(ended.isEmpty());

        bool foundWhileEnding = false;
        QObject listener;
        connect(_manager, &RemoteManager::connectionEnded, &listener,
                [&](qlonglong id) { foundWhileEnding = _manager->hasConnection(id); });
        worker->end();
        QCOMPARE(ids(ended), QList<qlonglong>{ _id });
        QVERIFY(foundWhileEnding);
        QTRY_VERIFY(!_manager->hasConnection(_id));
        QVERIFY(_manager->remoteDisplayInfo(_id).host.isEmpty());
        QVERIFY(_manager->screenshot(_id).isNull());
        // The view is its container's: it outlives the connection.
        QVERIFY(view);
        delete view;
        QVERIFY(!_manager->view(_id));
        QCOMPARE(ended.count(), 1);
    }

    // A console opened again while its previous connection still closes:
    // the old one is reported ended, the new one opened, and the old end
    // arriving later neither repeats the end nor releases the new client.
    void reopenWhileClosing_data()
    {
        QTest::addColumn<bool>("oldEndsFirst");
        QTest::newRow("old end before the new endpoint") << true;
        QTest::newRow("old end after the new endpoint") << false;
    }

    void reopenWhileClosing()
    {
        QFETCH(bool, oldEndsFirst);
        QVERIFY(_manager->openConnection(_id, endpoint(Made, 5901)));
        QPointer<HandWorker> old = lastWorker();
        QSignalSpy opened(_manager, &RemoteManager::connectionOpened);
        QSignalSpy ended(_manager, &RemoteManager::connectionEnded);
        QList<QString> order;
        QObject listener;
        connect(_manager, &RemoteManager::connectionOpened, &listener, [&] { order << QStringLiteral("opened"); });
        connect(_manager, &RemoteManager::connectionEnded, &listener, [&] { order << QStringLiteral("ended"); });
        _manager->closeConnection(_id);
        if (oldEndsFirst) {
            old->end();
            QTRY_VERIFY(!_manager->hasConnection(_id));
        }
        QVERIFY(_manager->openConnection(_id, endpoint(Made, 5902)));
        HandWorker* renewed = lastWorker();
        QVERIFY(renewed != old);
        if (!oldEndsFirst)
            old->end();
        QTRY_VERIFY(!old);
        QTest::qWait(50);
        QCOMPARE(order, (QList<QString>{ QStringLiteral("ended"), QStringLiteral("opened") }));
        QCOMPARE(ids(ended), QList<qlonglong>{ _id });
        QVERIFY(_manager->hasConnection(_id));
        QCOMPARE(_manager->remoteDisplayInfo(_id).port, 5902);
        QVERIFY(renewed);
        QCOMPARE(renewed->closeRequests, 0);
    }

    // The end of a session closes every connection at once; each end is
    // still reported when its worker ends, once, and every client goes.
    void closeAll()
    {
        QVERIFY(_manager->openConnection(_id, endpoint(Made)));
        QVERIFY(_manager->openConnection(_otherId, endpoint(Made)));
        QSignalSpy ended(_manager, &RemoteManager::connectionEnded);
        QVERIFY(QMetaObject::invokeMethod(_manager, "_closeAllConnections"));
        QVERIFY(!_manager->hasConnection(_id));
        QVERIFY(!_manager->hasConnection(_otherId));
        for (const QPointer<HandWorker>& worker : qAsConst(HandWorker::all)) {
            QCOMPARE(worker->closeRequests, 1);
            worker->end();
        }
        QTRY_VERIFY(std::none_of(HandWorker::all.cbegin(), HandWorker::all.cend(),
                                 [](const QPointer<HandWorker>& worker) { return !worker.isNull(); }));
        QCOMPARE(ended.count(), 2);
        const QList<qlonglong> endedIds = ids(ended);
        QCOMPARE(QSet<qlonglong>(endedIds.cbegin(), endedIds.cend()), (QSet<qlonglong>{ _id, _otherId }));
    }

    // Once a second, one screenshot per open connection, and none without.
    void screenshots()
    {
        QSignalSpy shots(_manager, &RemoteManager::screenshotChanged);
        QTest::qWait(1200);
        QCOMPARE(shots.count(), 0);
        QVERIFY(_manager->openConnection(_id, endpoint(Made)));
        QVERIFY(_manager->openConnection(_otherId, endpoint(Made)));
        QVERIFY(shots.wait(3000));
        QTest::qWait(50);
        QCOMPARE(shots.count() % 2, 0);
        const QList<qlonglong> shotIds = ids(shots);
        QCOMPARE(QSet<qlonglong>(shotIds.cbegin(), shotIds.cend()), (QSet<qlonglong>{ _id, _otherId }));
        QCOMPARE(shots.at(0).at(1).value<QImage>().size(), QSize(800, 600));
    }

    // The gate: a protocol offered only with the mosaic (off here), or a
    // worker that cannot be made, opens nothing.
    void protocolGate_data()
    {
        QTest::addColumn<int>("protocol");
        QTest::addColumn<QString>("log");
        QTest::newRow("mosaic only") << MosaicOnly << QStringLiteral("Cannot handle this type of connection");
        QTest::newRow("not made") << NotMade << QStringLiteral("Cannot open connection");
    }

    // A protocol no worker is registered for. Every value the wire's
    // enumeration holds is registered here, so the gate is asked directly.
    void unregisteredProtocolIsRefused() { QVERIFY(!_manager->canHandle(9)); }

    void protocolGate()
    {
        QFETCH(int, protocol);
        QFETCH(QString, log);
        QSignalSpy opened(_manager, &RemoteManager::connectionOpened);
        QVERIFY(!_manager->openConnection(_id, endpoint(protocol)));
        QVERIFY(logged(QtDebugMsg, log));
        QVERIFY(!_manager->hasConnection(_id));
        QCOMPARE(opened.count(), 0);
    }

    // A worker's error reaches the listeners unchanged with the id; USB
    // news come with the id, and a device redirected by another connection
    // is found there, never in the excluded one.
    void relays()
    {
        QVERIFY(_manager->openConnection(_id, endpoint(Made)));
        HandWorker* first = lastWorker();
        QVERIFY(_manager->openConnection(_otherId, endpoint(Made)));
        HandWorker* second = lastWorker();
        QSignalSpy errors(_manager, &RemoteManager::connectionError);
        Q_EMIT first->connectionError(QStringLiteral("Spice channel failed to connect"));
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.at(0).at(0).toLongLong(), _id);
        QCOMPARE(errors.at(0).at(1).toString(), QStringLiteral("Spice channel failed to connect"));

        UsbDeviceInfo stick;
        stick.manufacturer = QStringLiteral("ACME");
        stick.product = QStringLiteral("Stick");
        stick.descriptor = QStringLiteral("[0781:5567]");
        stick.bus = QStringLiteral("1");
        stick.address = QStringLiteral("4");
        stick.connected = true;
        QSignalSpy reset(_manager, &RemoteManager::usbDeviceReset);
        second->usb->setDevices({ stick });
        Q_EMIT second->usb->devicesReset();
        QCOMPARE(reset.count(), 1);
        QCOMPARE(reset.at(0).at(0).toLongLong(), _otherId);
        QCOMPARE(reset.at(0).at(1).toBool(), true);
        QVERIFY(_manager->hasConnectedUsbDevice(_otherId));
        QVERIFY(!_manager->hasConnectedUsbDevice(_id));
        QCOMPARE(_manager->connectionUsingUsbDevice(stick, _id), _otherId);
        QCOMPARE(_manager->connectionUsingUsbDevice(stick, _otherId), qlonglong(-1));
        // USB redirection is for SPICE consoles only.
        QVERIFY(!_manager->canRedirectUsb(_otherId));
    }
};

QTEST_MAIN(tst_RemoteManager)
#include "tst_remotemanager.moc"
