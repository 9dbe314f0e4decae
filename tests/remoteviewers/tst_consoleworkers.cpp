// The protocol side of consoles without a server: the worker registry, the
// USB device list and its descriptions, the SPICE worker's key rule for
// AltGr, its copies of surface regions (real stride and format, never
// outside the surface) and the one picture per display refresh that it
// hands on.
#include <SpiceUsbManager.h>
#include <SpiceWorker.h>

#include <ImageDisplay.h>
#include <UsbManager.h>

#include <spice/enums.h>

#include <QScopedPointer>
#include <QSignalSpy>
#include <QtTest>

using namespace RemoteAccess;

namespace
{

// Workers of a made-up protocol, told apart by their class.
class FirstWorker : public Worker
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit FirstWorker(QObject* parent = nullptr)
        : Worker(parent)
    { }
    Display* createDisplay() override { return new ImageDisplay; }
};

class SecondWorker : public FirstWorker
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit SecondWorker(QObject* parent = nullptr)
        : FirstWorker(parent)
    { }
};

// A class that the meta-object system cannot make, and one that is no worker.
class NotMadeWorker : public FirstWorker
{
    Q_OBJECT

public:
    explicit NotMadeWorker(int) { }
};

class NotAWorker : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE NotAWorker() { ++made; }
    ~NotAWorker() override { ++gone; }
    static int made;
    static int gone;
};
int NotAWorker::made = 0;
int NotAWorker::gone = 0;

// A USB manager whose list the test writes.
class ListedUsbManager : public UsbManager
{
public:
    using UsbManager::setDevices;
};

Vsr::RemoteDisplayInfo endpoint(int protocol)
{
    Vsr::RemoteDisplayInfo info;
    info.protocol = Vsr::RemoteDisplayProtocol(protocol);
    return info;
}

// What happens to a surface after its regions changed and before the
// refresh ends.
enum class AfterRegions
{
    Nothing,
    SurfaceGone,
    NewSurface,
    WorkerGone,
};

// An RGB32 surface whose every pixel differs from its neighbours.
QByteArray patternSurface(const QSize& size)
{
    QByteArray pixels(size.width() * size.height() * 4, Qt::Uninitialized);
    auto* rgb = reinterpret_cast<quint32*>(pixels.data());
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            rgb[y * size.width() + x] = qRgb(x * 3, y * 5, (x + y) & 0xff);
    }
    return pixels;
}

UsbDeviceInfo device(const QString& manufacturer, const QString& product, bool connected)
{
    UsbDeviceInfo info;
    info.manufacturer = manufacturer;
    info.product = product;
    info.descriptor = QStringLiteral("[0781:5567]");
    info.bus = QStringLiteral("1");
    info.address = QStringLiteral("4");
    info.connected = connected;
    return info;
}

using KeyActions = QList<QPair<quint32, bool>>;

} // namespace

Q_DECLARE_METATYPE(AfterRegions)

class tst_ConsoleWorkers : public QObject
{
    Q_OBJECT

private slots:
    // The registry: SPICE is there under 1 (this file includes its worker),
    // a second registration replaces the first, and only a registered
    // class that can be made and is a worker gives a worker.
    void registry()
    {
        QVERIFY(Worker::isRegistered(1));
        QScopedPointer<Worker> spice(Worker::createWorker(endpoint(1)));
        QVERIFY(qobject_cast<SpiceWorker*>(spice.data()));
        QVERIFY(!spice->parent());
        QVERIFY(!Worker::registration(1).mosaicOnly);

        const int made = 2;
        Worker::registerWorker(made, WorkerRegistration{ FirstWorker::staticMetaObject, false });
        Worker::registerWorker(made, WorkerRegistration{ SecondWorker::staticMetaObject, true });
        QScopedPointer<Worker> second(Worker::createWorker(endpoint(made)));
        QCOMPARE(second->metaObject(), &SecondWorker::staticMetaObject);
        QVERIFY(Worker::registration(made).mosaicOnly);

        QVERIFY(!Worker::isRegistered(0));
        QVERIFY(!Worker::createWorker(endpoint(0)));
        Worker::registerWorker(0, WorkerRegistration{ NotMadeWorker::staticMetaObject, false });
        QVERIFY(!Worker::createWorker(endpoint(0)));
        Worker::registerWorker(0, WorkerRegistration{ NotAWorker::staticMetaObject, false });
        QVERIFY(!Worker::createWorker(endpoint(0)));
        QCOMPARE(NotAWorker::made, 1);
        QCOMPARE(NotAWorker::gone, 1);
    }

    // The list of a manager that never refreshed is empty; a device is
    // connected when a listed entry has its five strings and is connected,
    // whatever the asker's own flag says.
    void usbDeviceList()
    {
        ListedUsbManager manager;
        QVERIFY(manager.devices().isEmpty());
        const UsbDeviceInfo none = manager.device(0);
        QVERIFY(none.manufacturer.isEmpty() && none.address.isEmpty() && !none.connected);

        manager.setDevices({ device(QStringLiteral("ACME"), QStringLiteral("Stick"), false),
                             device(QStringLiteral("ACME"), QStringLiteral("Disk"), true) });
        QCOMPARE(manager.deviceCount(), 2);
        QCOMPARE(manager.device(1).product, QStringLiteral("Disk"));
        QVERIFY(manager.device(-1).product.isEmpty());
        QVERIFY(manager.device(2).product.isEmpty());
        QVERIFY(!manager.isDeviceConnected(device(QStringLiteral("ACME"), QStringLiteral("Stick"), true)));
        QVERIFY(manager.isDeviceConnected(device(QStringLiteral("ACME"), QStringLiteral("Disk"), false)));
        QVERIFY(!manager.isDeviceConnected(device(QStringLiteral("acme"), QStringLiteral("Disk"), true)));
    }

    // The library's descriptions split at every "=": a name holding one
    // shifts the fields, and both sides of a request shift them alike.
    void usbDescriptions_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("plain") << QStringLiteral("ACME=Stick=[0781:5567]=1=4")
                               << QStringList{ "ACME", "Stick", "[0781:5567]", "1", "4" };
        QTest::newRow("no vendor id") << QStringLiteral("ACME=Stick==2=7")
                                      << QStringList{ "ACME", "Stick", "", "2", "7" };
        QTest::newRow("no manufacturer") << QStringLiteral("=Stick=[0781:5567]=1=4")
                                         << QStringList{ "", "Stick", "[0781:5567]", "1", "4" };
        QTest::newRow("= in a name") << QStringLiteral("A=B=Stick=[0781:5567]=1=4")
                                     << QStringList{ "A", "B", "Stick", "[0781:5567]", "1" };
        QTest::newRow("short") << QStringLiteral("ACME=Stick") << QStringList{ "ACME", "Stick", "", "", "" };
        QTest::newRow("empty") << QString() << QStringList{ "", "", "", "", "" };
    }

    void usbDescriptions()
    {
        QFETCH(QString, description);
        QFETCH(QStringList, fields);
        const UsbDeviceInfo info = SpiceUsbManager::parseDescription(description);
        QCOMPARE((QStringList{ info.manufacturer, info.product, info.descriptor, info.bus, info.address }), fields);
        QVERIFY(!info.connected);
        QVERIFY(info.isSameDevice(SpiceUsbManager::parseDescription(description)));
    }

    // A SPICE USB manager without a session's device manager lists nothing,
    // announces nothing and ignores requests, from any thread.
    void usbWithoutSession()
    {
        SpiceUsbManager manager;
        QSignalSpy reset(&manager, &UsbManager::devicesReset);
        manager.refreshDevices();
        manager.connectDevice(device(QStringLiteral("ACME"), QStringLiteral("Stick"), false));
        manager.disconnectAllDevices();
        QVERIFY(!manager.hasConnectedDevice());
        QCOMPARE(reset.count(), 0);
        QVERIFY(manager.devices().isEmpty());
    }

    // Keys to the guest. AltGr reported as left Ctrl then right Alt reaches
    // the guest as right Alt alone; left Ctrl pressed while right Alt is
    // held is never sent as a press. Pause goes whole on its press (the
    // library puts 0x2xx codes behind E1), as Break under Ctrl, and is
    // never held.
    void keyActions_data()
    {
        QTest::addColumn<QList<KeyInfo>>("events");
        QTest::addColumn<KeyActions>("sent");
        QTest::addColumn<QList<quint32>>("held");
        QTest::newRow("plain key") << QList<KeyInfo>{ { 0x1E, true }, { 0x1E, false } }
                                   << KeyActions{ { 0x1E, true }, { 0x1E, false } } << QList<quint32>{};
        QTest::newRow("AltGr") << QList<KeyInfo>{ { 0x1D, true }, { 0x138, true } }
                               << KeyActions{ { 0x1D, true }, { 0x1D, false }, { 0x138, true } }
                               << QList<quint32>{ 0x138, 0x138 };
        QTest::newRow("AltGr released")
            << QList<KeyInfo>{ { 0x1D, true }, { 0x138, true }, { 0x138, false } }
            << KeyActions{ { 0x1D, true }, { 0x1D, false }, { 0x138, true }, { 0x138, false } } << QList<quint32>{};
        QTest::newRow("left Ctrl under right Alt")
            << QList<KeyInfo>{ { 0x138, true }, { 0x1D, true } }
            << KeyActions{ { 0x138, true }, { 0x1D, false }, { 0x138, true } } << QList<quint32>{ 0x138, 0x138 };
        QTest::newRow("Pause") << QList<KeyInfo>{ { KeyInfo::Pause, true }, { KeyInfo::Pause, false } }
                               << KeyActions{ { 0x21D, true }, { 0x45, true }, { 0x21D, false }, { 0x45, false } }
                               << QList<quint32>{};
        QTest::newRow("Ctrl+Pause")
            << QList<KeyInfo>{ { 0x11D, true }, { KeyInfo::Pause, true }, { KeyInfo::Pause, false } }
            << KeyActions{ { 0x11D, true }, { 0x146, true }, { 0x146, false } } << QList<quint32>{ 0x11D };
        QTest::newRow("auto-repeat") << QList<KeyInfo>{ { 0x1E, true }, { 0x1E, true }, { 0x1E, false } }
                                     << KeyActions{ { 0x1E, true }, { 0x1E, true }, { 0x1E, false } }
                                     << QList<quint32>{};
    }

    void keyActions()
    {
        QFETCH(QList<KeyInfo>, events);
        QFETCH(KeyActions, sent);
        QFETCH(QList<quint32>, held);
        QList<quint32> pressed;
        KeyActions actions;
        for (const KeyInfo& key : events)
            actions += SpiceWorker::keyActions(pressed, key);
        QCOMPARE(actions, sent);
        QCOMPARE(pressed, held);
    }

    // The regions that change within one display refresh reach the display
    // as one picture, their bounding rectangle inside the surface, with the
    // surface's pixels; a surface that goes away or is replaced before the
    // refresh ends hands on nothing of the old one, and a worker that goes
    // leaves no refresh behind.
    void picturePerRefresh_data()
    {
        QTest::addColumn<QList<QRect>>("regions");
        QTest::addColumn<AfterRegions>("after");
        QTest::addColumn<QList<QRect>>("pictures");
        const QList<QRect> cells{ QRect(0, 0, 8, 16), QRect(8, 0, 8, 16), QRect(16, 16, 8, 16), QRect(40, 32, 4, 4) };
        QTest::newRow("cells of one refresh") << cells << AfterRegions::Nothing << QList<QRect>{ QRect(0, 0, 44, 36) };
        QTest::newRow("one region") << QList<QRect>{ QRect(5, 5, 10, 10) } << AfterRegions::Nothing
                                    << QList<QRect>{ QRect(5, 5, 10, 10) };
        QTest::newRow("across the edge") << QList<QRect>{ QRect(60, 40, 10, 10) } << AfterRegions::Nothing
                                         << QList<QRect>{ QRect(60, 40, 4, 8) };
        QTest::newRow("outside") << QList<QRect>{ QRect(100, 100, 5, 5), QRect(-8, 0, 8, 8) } << AfterRegions::Nothing
                                 << QList<QRect>{};
        QTest::newRow("surface gone") << cells << AfterRegions::SurfaceGone
                                      << QList<QRect>{ QRect(0, 0, 64, 48) };
        QTest::newRow("new surface") << cells << AfterRegions::NewSurface << QList<QRect>{ QRect(0, 0, 32, 24) };
        QTest::newRow("worker gone") << cells << AfterRegions::WorkerGone << QList<QRect>{};
    }

    void picturePerRefresh()
    {
        QFETCH(QList<QRect>, regions);
        QFETCH(AfterRegions, after);
        QFETCH(QList<QRect>, pictures);
        const QSize size(64, 48);
        const QByteArray surface = patternSurface(size);
        const QSize newSize(32, 24);
        const QByteArray newSurface = patternSurface(newSize);
        const QImage whole(reinterpret_cast<const uchar*>(surface.constData()), size.width(), size.height(),
                           QImage::Format_RGB32);

        auto* worker = new SpiceWorker;
        QScopedPointer<Display> display(worker->createDisplay());
        auto* imageDisplay = qobject_cast<ImageDisplay*>(display.data());
        worker->surfaceCreated(SPICE_SURFACE_FMT_32_xRGB, size.width(), size.height(), size.width() * 4,
                               surface.constData());
        QSignalSpy spy(imageDisplay, &ImageDisplay::imageChanged);
        for (const QRect& region : qAsConst(regions))
            worker->regionChanged(region);
        switch (after) {
        case AfterRegions::Nothing:
            break;
        case AfterRegions::SurfaceGone:
            worker->surfaceDestroyed();
            break;
        case AfterRegions::NewSurface:
            worker->surfaceCreated(SPICE_SURFACE_FMT_32_xRGB, newSize.width(), newSize.height(), newSize.width() * 4,
                                   newSurface.constData());
            break;
        case AfterRegions::WorkerGone:
            delete worker;
            worker = nullptr;
            break;
        }
        // Several refreshes pass: no later picture may come.
        QTest::qWait(100);
        QCOMPARE(spy.count(), pictures.count());
        for (int i = 0; i < pictures.count(); ++i) {
            const QList<QVariant> arguments = spy.at(i);
            const QImage image = arguments.at(0).value<QImage>();
            const QRect rect(arguments.at(1).toInt(), arguments.at(2).toInt(), arguments.at(3).toInt(),
                             arguments.at(4).toInt());
            QCOMPARE(rect, pictures.at(i));
            QCOMPARE(image.size(), rect.size());
            if (after == AfterRegions::Nothing)
                QCOMPARE(image, whole.copy(rect));
        }
        if (after == AfterRegions::SurfaceGone)
            QCOMPARE(spy.at(0).at(0).value<QImage>().pixel(10, 10), qRgb(0, 0, 0));
        delete worker;
    }

    // This computer's clipboard texts offered to the guest, in turn, after
    // the guest's own text: that text coming back (the echo of putting it
    // on this computer's clipboard) is not offered again; a new text is,
    // once; an empty one gives the guest's clipboard up, once.
    void clipboardEcho_data()
    {
        QTest::addColumn<QStringList>("hostTexts");
        QTest::addColumn<QString>("offers");
        QTest::newRow("the guest's text comes back") << QStringList{ "from the guest" } << QStringLiteral("-");
        QTest::newRow("a new text") << QStringList{ "typed here", "typed here" } << QStringLiteral("G-");
        QTest::newRow("back and forth")
            << QStringList{ "typed here", "from the guest", "from the guest" } << QStringLiteral("GG-");
        QTest::newRow("emptied") << QStringList{ "", "" } << QStringLiteral("R-");
        QTest::newRow("emptied, then a text") << QStringList{ "", "typed here" } << QStringLiteral("RG");
    }
    void clipboardEcho()
    {
        QFETCH(QStringList, hostTexts);
        QFETCH(QString, offers);
        // As the guest's copy leaves it.
        QString stored = QStringLiteral("from the guest");
        QString seen;
        for (const QString& text : hostTexts) {
            switch (SpiceWorker::clipboardOffer(stored, text)) {
            case SpiceWorker::ClipboardOffer::Nothing:
                seen += QLatin1Char('-');
                break;
            case SpiceWorker::ClipboardOffer::Grab:
                seen += QLatin1Char('G');
                break;
            case SpiceWorker::ClipboardOffer::Release:
                seen += QLatin1Char('R');
                break;
            }
        }
        QCOMPARE(seen, offers);
        QCOMPARE(stored, hostTexts.last());
    }

    // Surface regions are read with the surface's own stride and format and
    // never outside it: padding bytes at the end of rows stay out, a
    // rectangle beyond the edge is 0 there, 16-bit surfaces come out as
    // 32-bit pictures, and a format or stride that does not fit gives none.
    void surfaceRegions()
    {
        const QSize size(3, 2);
        const int stride = 16; // 12 bytes of pixels, 4 of padding
        QByteArray surface(stride * size.height(), char(0x7f));
        quint32* rows[]
            = { reinterpret_cast<quint32*>(surface.data()), reinterpret_cast<quint32*>(surface.data() + stride) };
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x)
                rows[y][x] = qRgb(10 * x, 100 + y, 0);
        }
        const auto* pixels = reinterpret_cast<const uchar*>(surface.constData());
        const QImage::Format rgb32 = SpiceWorker::surfaceImageFormat(SPICE_SURFACE_FMT_32_xRGB);
        QCOMPARE(rgb32, QImage::Format_RGB32);

        const QImage whole = SpiceWorker::surfaceRegion(pixels, size, stride, rgb32, QRect(QPoint(), size));
        QCOMPARE(whole.size(), size);
        QCOMPARE(whole.pixel(2, 1), qRgb(20, 101, 0));

        const QImage beyond = SpiceWorker::surfaceRegion(pixels, size, stride, rgb32, QRect(1, 1, 4, 3));
        QCOMPARE(beyond.size(), QSize(4, 3));
        QCOMPARE(beyond.pixel(0, 0), qRgb(10, 101, 0));
        QCOMPARE(beyond.pixel(1, 0), qRgb(20, 101, 0));
        QCOMPARE(beyond.pixel(2, 0), qRgb(0, 0, 0));
        QCOMPARE(beyond.pixel(0, 1), qRgb(0, 0, 0));

        QVERIFY(SpiceWorker::surfaceRegion(pixels, size, stride, rgb32, QRect(10, 10, 2, 2)).size() == QSize(2, 2));
        QVERIFY(SpiceWorker::surfaceRegion(pixels, size, 8, rgb32, QRect(QPoint(), size)).isNull());
        QVERIFY(SpiceWorker::surfaceRegion(nullptr, size, stride, rgb32, QRect(QPoint(), size)).isNull());

        const QImage::Format rgb16 = SpiceWorker::surfaceImageFormat(SPICE_SURFACE_FMT_16_565);
        QCOMPARE(rgb16, QImage::Format_RGB16);
        QByteArray small(4 * 2, char(0));
        reinterpret_cast<quint16*>(small.data())[1] = 0xF800; // pure red at (1, 0)
        const QImage converted = SpiceWorker::surfaceRegion(reinterpret_cast<const uchar*>(small.constData()),
                                                            QSize(2, 2), 4, rgb16, QRect(0, 0, 2, 2));
        QCOMPARE(converted.format(), QImage::Format_RGB32);
        QCOMPARE(converted.pixel(1, 0), qRgb(255, 0, 0));

        for (int unsupported :
             { int(SPICE_SURFACE_FMT_INVALID), int(SPICE_SURFACE_FMT_1_A), int(SPICE_SURFACE_FMT_8_A), 12345 })
            QCOMPARE(SpiceWorker::surfaceImageFormat(unsupported), QImage::Format_Invalid);
        QVERIFY(SpiceWorker::surfaceRegion(pixels, size, stride, QImage::Format_Invalid, QRect(0, 0, 1, 1)).isNull());
    }
};

QTEST_MAIN(tst_ConsoleWorkers)
#include "tst_consoleworkers.moc"
