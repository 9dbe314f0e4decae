// SPICE consoles against a real qemu on 127.0.0.1, through the remote
// manager and the SPICE worker in a GLib thread: the firmware's picture
// arrives, a wrong password and a dead port give their texts, and TLS works
// with the given CA and subject and fails, without falling back to plain,
// with another CA or subject.
#include "ConsoleTestMain.h"

#include <ImageRemoteView.h>
#include <KeyInfo.h>
#include <KeyboardEventFilter.h>
#include <MouseInfo.h>
#include <RemoteManager.h>
#include <SpiceWorker.h>

#include <SpiceServer.h>

#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

using namespace RemoteAccess;

namespace
{

const int Wait = 30000;
const qlonglong ConsoleId = 0x100000011LL;
// What the user reads when a console's certificate does not verify.
const QString TlsRefused = QStringLiteral(
    "Secure console connection refused: the console's certificate could not be verified (it does not come from the "
    "platform's authority or does not belong to this console), or the secure exchange failed.");

// Some pixel of the picture is not black.
bool hasPicture(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(row[x]) > 0)
                return true;
        }
    }
    return false;
}

Vsr::RemoteDisplayInfo spiceEndpoint(quint16 port, const QString& password)
{
    Vsr::RemoteDisplayInfo info;
    info.host = QStringLiteral("127.0.0.1");
    info.port = port;
    info.protocol = Vsr::SPICE;
    info.password = password;
    info.tls = false;
    return info;
}

// The keys qemu received, as "<key> down" and "<key> up", in order.
QStringList guestKeys(const QStringList& trace)
{
    static const QRegularExpression key(
        QStringLiteral("key (?:number 0x[0-9a-f]+ \\[([^\\]]*)\\]|qcode (\\S+)), down ([01])"));
    QStringList keys;
    for (const QString& line : trace) {
        const QRegularExpressionMatch match = key.match(line);
        if (match.hasMatch())
            keys << match.captured(1) + match.captured(2) + (match.captured(3) == QLatin1String("1") ? " down" : " up");
    }
    return keys;
}

// The pointer events qemu received: "<button> down" and "<button> up",
// "rel <axis> <value>" and "abs <axis> <value>", in order. qemu adds a
// relative motion of 0 to every button; no motion is left out.
QStringList guestPointer(const QStringList& trace)
{
    static const QRegularExpression event(
        QStringLiteral("input_event_(btn|rel|abs) con -?\\d+, (?:button (\\S+), down ([01])|axis (\\S+), value (\\S+))"));
    QStringList events;
    for (const QString& line : trace) {
        const QRegularExpressionMatch match = event.match(line);
        if (!match.hasMatch())
            continue;
        if (match.captured(1) == QLatin1String("btn"))
            events << match.captured(2) + (match.captured(3) == QLatin1String("1") ? " down" : " up");
        else if (match.captured(1) == QLatin1String("abs") || match.captured(5) != QLatin1String("0"))
            events << match.captured(1) + ' ' + match.captured(4) + ' ' + match.captured(5);
    }
    return events;
}

MouseInfo pointer(int type, int x = 0, int y = 0, int button = MouseInfo::NoButton)
{
    MouseInfo info;
    info.type = type;
    info.x = x;
    info.y = y;
    info.button = button;
    return info;
}

QStringList texts(const QSignalSpy& spy)
{
    QStringList found;
    for (const QList<QVariant>& arguments : spy)
        found.append(arguments.at(1).toString());
    return found;
}

} // namespace

class tst_SpiceConsole : public QObject
{
    Q_OBJECT

    SpiceServer _server;
    RemoteManager* _manager = nullptr;
    QScopedPointer<RemoteView> _view;
    // Made by the first test that needs a guest with a tablet.
    QScopedPointer<SpiceServer> _tabletServer;

    // Closes the console and waits for its release.
    bool closeConsole()
    {
        _manager->closeConnection(ConsoleId);
        return QTest::qWaitFor([this] { return !_manager->hasConnection(ConsoleId); }, Wait);
    }

private slots:
    void initTestCase()
    {
        SpiceServer::Options options;
        options.tls = true;
        options.traceInput = true;
        QVERIFY2(_server.start(options), qPrintable(_server.errorString()));
        RemoteManager::initialize(nullptr);
        _manager = RemoteManager::instance();
        QVERIFY(_manager);
    }

    void cleanup()
    {
        KeyboardEventFilter::setLockKeyReader(nullptr);
        QVERIFY(closeConsole());
    }

    // A console whose view is made and whose keys reach qemu.
    ImageRemoteView* openForInput(SpiceServer* server = nullptr)
    {
        if (!server)
            server = &_server;
        if (!_manager->openConnection(ConsoleId, spiceEndpoint(server->port(), server->password())))
            return nullptr;
        auto* view = qobject_cast<ImageRemoteView*>(_manager->createView(ConsoleId));
        _view.reset(view);
        if (!view)
            return nullptr;
        // The inputs channel opens after the console: a key reaches qemu
        // once it is up.
        const bool ready = QTest::qWaitFor(
            [server, view] {
                Q_EMIT view->keyEvent(KeyInfo{ 0x39, true });
                Q_EMIT view->keyEvent(KeyInfo{ 0x39, false });
                return guestKeys(server->inputTrace()).contains(QStringLiteral("spc up"));
            },
            Wait);
        // Probes sent before the first one arrived follow it.
        QTest::qWait(300);
        server->clearInputTrace();
        return ready ? view : nullptr;
    }

    void cleanupTestCase()
    {
        _view.reset();
        _tabletServer.reset();
        delete _manager;
        _server.stop();
    }

    // The firmware's screen reaches the display and the view at the
    // console's size; the close ends the connection once.
    void picture()
    {
        QSignalSpy errors(_manager, &RemoteManager::connectionError);
        QSignalSpy ended(_manager, &RemoteManager::connectionEnded);
        QVERIFY(_manager->openConnection(ConsoleId, spiceEndpoint(_server.port(), _server.password())));
        QScopedPointer<RemoteView> view(_manager->createView(ConsoleId));
        QVERIFY(qobject_cast<ImageRemoteView*>(view.data()));
        QTRY_VERIFY_WITH_TIMEOUT(hasPicture(_manager->screenshot(ConsoleId)), Wait);
        const QImage shot = _manager->screenshot(ConsoleId);
        QCOMPARE(view->size(), shot.size());
        QTRY_VERIFY_WITH_TIMEOUT(hasPicture(view->grab().toImage()), Wait);
        QVERIFY(errors.isEmpty());

        QVERIFY(closeConsole());
        QTest::qWait(200);
        QCOMPARE(ended.count(), 1);
    }

    // Keys as the guest's keyboard gets them: Pause as the PC keyboard
    // sends it (one E1 sequence when pressed, nothing when released), and
    // as Break (which qemu also names pause) while Ctrl is held; the media
    // keys with their E0 codes.
    void keysReachTheGuest_data()
    {
        QTest::addColumn<QList<KeyInfo>>("keys");
        QTest::addColumn<QStringList>("received");
        QTest::newRow("letter") << QList<KeyInfo>{ { 0x1E, true }, { 0x1E, false } }
                                << QStringList{ "a down", "a up" };
        QTest::newRow("Pause") << QList<KeyInfo>{ { KeyInfo::Pause, true }, { KeyInfo::Pause, false } }
                               << QStringList{ "pause down" };
        QTest::newRow("Ctrl+Pause is Break")
            << QList<KeyInfo>{ { 0x1D, true }, { KeyInfo::Pause, true }, { KeyInfo::Pause, false }, { 0x1D, false } }
            << QStringList{ "ctrl down", "pause down", "pause up", "ctrl up" };
        QTest::newRow("Play/Pause") << QList<KeyInfo>{ { 0x122, true }, { 0x122, false } }
                                    << QStringList{ "audioplay down", "audioplay up" };
        QTest::newRow("Calculator") << QList<KeyInfo>{ { 0x121, true }, { 0x121, false } }
                                    << QStringList{ "calculator down", "calculator up" };
    }
    void keysReachTheGuest()
    {
        QFETCH(QList<KeyInfo>, keys);
        QFETCH(QStringList, received);
        ImageRemoteView* view = openForInput();
        QVERIFY(view);
        for (const KeyInfo& key : keys)
            Q_EMIT view->keyEvent(key);
        const QString expected = received.join(QStringLiteral(", "));
        const auto seen = [this] { return guestKeys(_server.inputTrace()).join(QStringLiteral(", ")); };
        QTRY_COMPARE_WITH_TIMEOUT(seen(), expected, 5000);
        QTest::qWait(200);
        QCOMPARE(seen(), expected);
    }

    // The pointer as the guest gets it. Without an absolute pointer in the
    // guest the console is in server mode: moves go as relative motion,
    // the first one as none. With a tablet it is in client mode: moves go
    // as positions. The wheel is buttons 4 and 5 (up and down), pressed
    // and released at once; the buttons go as pressed and released.
    void pointerReachesTheGuest_data()
    {
        QTest::addColumn<bool>("tablet");
        QTest::addColumn<QList<MouseInfo>>("events");
        QTest::addColumn<QStringList>("received");
        const QList<MouseInfo> wheel{ pointer(MouseInfo::WheelUp), pointer(MouseInfo::WheelDown) };
        const QStringList wheelReceived{ "wheel-up down", "wheel-up up", "wheel-down down", "wheel-down up" };
        const QList<MouseInfo> click{ pointer(MouseInfo::Press, 5, 5, MouseInfo::RightButton),
                                      pointer(MouseInfo::Release, 5, 5, MouseInfo::RightButton) };
        QTest::newRow("server mode: moves") << false
                                            << QList<MouseInfo>{ pointer(MouseInfo::Move, 100, 100),
                                                                 pointer(MouseInfo::Move, 110, 95) }
                                            << QStringList{ "rel x 10", "rel y -5" };
        QTest::newRow("server mode: wheel") << false << wheel << wheelReceived;
        QTest::newRow("server mode: button") << false << click << QStringList{ "right down", "right up" };
        // Positions on the 720 x 400 screen, scaled to 0 .. 0x7fff.
        QTest::newRow("client mode: moves")
            << true << QList<MouseInfo>{ pointer(MouseInfo::Move, 180, 100), pointer(MouseInfo::Move, 360, 200) }
            << QStringList{ "abs x 0x1fff", "abs y 0x1fff", "abs x 0x3fff", "abs y 0x3fff" };
        QTest::newRow("client mode: wheel")
            << true << QList<MouseInfo>{ pointer(MouseInfo::Move, 360, 200) } + wheel
            << QStringList{ "abs x 0x3fff", "abs y 0x3fff" } + wheelReceived;
    }
    void pointerReachesTheGuest()
    {
        QFETCH(bool, tablet);
        QFETCH(QList<MouseInfo>, events);
        QFETCH(QStringList, received);
        SpiceServer* server = &_server;
        if (tablet) {
            if (!_tabletServer) {
                _tabletServer.reset(new SpiceServer);
                SpiceServer::Options options;
                options.traceInput = true;
                options.tablet = true;
                QVERIFY2(_tabletServer->start(options), qPrintable(_tabletServer->errorString()));
            }
            server = _tabletServer.data();
        }
        ImageRemoteView* view = openForInput(server);
        QVERIFY(view);
        // The mode is known once the console has its picture.
        QTRY_VERIFY_WITH_TIMEOUT(hasPicture(_manager->screenshot(ConsoleId)), Wait);
        QTest::qWait(300);
        server->clearInputTrace();
        for (const MouseInfo& event : events)
            Q_EMIT view->mouseEvent(event);
        const QString expected = received.join(QStringLiteral(", "));
        const auto seen = [server] { return guestPointer(server->inputTrace()).join(QStringLiteral(", ")); };
        QTRY_COMPARE_WITH_TIMEOUT(seen(), expected, 5000);
        QTest::qWait(200);
        QCOMPARE(seen(), expected);
    }

    // The guest's lock keys follow this computer's when the console gets
    // the focus: the server presses each lock key whose state differs.
    void lockKeysFollowThisComputer_data()
    {
        QTest::addColumn<int>("locks");
        QTest::addColumn<QStringList>("received");
        QTest::newRow("none") << 0 << QStringList{};
        QTest::newRow("Caps Lock") << 4 << QStringList{ "caps_lock down", "caps_lock up" };
        QTest::newRow("Num Lock") << 2 << QStringList{ "num_lock down", "num_lock up" };
        QTest::newRow("Scroll Lock") << 1 << QStringList{ "scroll_lock down", "scroll_lock up" };
        QTest::newRow("all three") << 7
                                   << QStringList{ "scroll_lock down", "scroll_lock up", "num_lock down",
                                                   "num_lock up",      "caps_lock down",  "caps_lock up" };
    }
    void lockKeysFollowThisComputer()
    {
        QFETCH(int, locks);
        QFETCH(QStringList, received);
        ImageRemoteView* view = openForInput();
        QVERIFY(view);
        static QAtomicInt s_locks;
        KeyboardEventFilter::setLockKeyReader([] { return s_locks.loadAcquire(); });
        // From none: the guest's lights may have been left on.
        s_locks.storeRelease(0);
        Q_EMIT view->focusInEvent();
        QTest::qWait(500);
        _server.clearInputTrace();
        s_locks.storeRelease(locks);
        Q_EMIT view->focusInEvent();
        const QString expected = received.join(QStringLiteral(", "));
        const auto seen = [this] { return guestKeys(_server.inputTrace()).join(QStringLiteral(", ")); };
        QTRY_COMPARE_WITH_TIMEOUT(seen(), expected, 5000);
        QTest::qWait(300);
        QCOMPARE(seen(), expected);
    }

    // A wrong password: the authentication text once, then the end.
    void wrongPassword()
    {
        QSignalSpy errors(_manager, &RemoteManager::connectionError);
        QSignalSpy ended(_manager, &RemoteManager::connectionEnded);
        QVERIFY(_manager->openConnection(ConsoleId, spiceEndpoint(_server.port(), QStringLiteral("not it"))));
        QVERIFY(ended.wait(Wait));
        QTRY_VERIFY_WITH_TIMEOUT(!_manager->hasConnection(ConsoleId), Wait);
        QTest::qWait(300);
        QCOMPARE(texts(errors), QStringList{ QStringLiteral("Spice authentication error") });
        QCOMPARE(ended.count(), 1);
        QVERIFY(!hasPicture(_manager->screenshot(ConsoleId)));
    }

    // Nothing listens: the connect text, and the connection waits for its
    // owner to close it.
    void noListener()
    {
        QSignalSpy errors(_manager, &RemoteManager::connectionError);
        QSignalSpy ended(_manager, &RemoteManager::connectionEnded);
        QVERIFY(_manager->openConnection(ConsoleId, spiceEndpoint(SpiceServer::unusedPort(), QStringLiteral("x"))));
        QTRY_VERIFY_WITH_TIMEOUT(!errors.isEmpty(), Wait);
        QCOMPARE(texts(errors).first(), QStringLiteral("Spice channel failed to connect"));
        QCOMPARE(errors.at(0).at(0).toLongLong(), ConsoleId);
        QVERIFY(ended.isEmpty());
        QVERIFY(_manager->hasConnection(ConsoleId));
    }

    // TLS with the CA and subject given: the picture. Another CA or another
    // subject: no picture, the reason for the user and the end, never the
    // plain port (which this server also has).
    void tls_data()
    {
        QTest::addColumn<bool>("rightCa");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<bool>("connects");
        QTest::newRow("the CA and subject") << true << _server.certificateSubject() << true;
        QTest::newRow("another CA") << false << _server.certificateSubject() << false;
        QTest::newRow("another subject") << true << QStringLiteral("O=Caprona test,CN=console.example") << false;
    }

    void tls()
    {
        QFETCH(bool, rightCa);
        QFETCH(QString, subject);
        QFETCH(bool, connects);
        Vsr::RemoteDisplayInfo info = spiceEndpoint(_server.tlsPort(), _server.password());
        info.tls = true;
        info.caCertificate = rightCa ? _server.caCertificate() : _server.otherCaCertificate();
        info.certificateSubject = subject;
        QVERIFY(!info.caCertificate.isEmpty());
        QSignalSpy ended(_manager, &RemoteManager::connectionEnded);
        QSignalSpy errors(_manager, &RemoteManager::connectionError);
        QVERIFY(_manager->openConnection(ConsoleId, info));
        if (connects) {
            QTRY_VERIFY_WITH_TIMEOUT(hasPicture(_manager->screenshot(ConsoleId)), Wait);
            QVERIFY(ended.isEmpty());
            QVERIFY(errors.isEmpty());
        } else {
            QVERIFY(ended.wait(Wait));
            QVERIFY(!hasPicture(_manager->screenshot(ConsoleId)));
            QCOMPARE(texts(errors), QStringList{ TlsRefused });
            QCOMPARE(errors.at(0).at(0).toLongLong(), ConsoleId);
        }
    }
};

CONSOLE_TEST_MAIN(tst_SpiceConsole)
#include "tst_spiceconsole.moc"
