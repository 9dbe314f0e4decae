// The console picture path. Reports:
//  1. a changed 1024 x 768 region from the SPICE surface to the picture the
//     view paints (the worker's bounded copy, the display's picture and the
//     view's pixmap), as a ratio to a memcpy of the same bytes in the same
//     run;
//  2. our client on a real qemu console whose guest (a boot sector written
//     here) rewrites its whole text screen without pause: the CPU time of
//     this process (qemu is another) per second, the full screens per second
//     that its view repaints, and the pictures and repaints per second;
//  3. when Xvfb and Debian's remote-viewer are installed, remote-viewer on
//     the same console (same qemu, same guest, right after): its CPU time per
//     second and the full screens per second it puts on the X screen (the
//     area of the X damage it causes, when built with XDamage), then the
//     ratio of our CPU time to remote-viewer's.
// With Xvfb and remote-viewer, both clients show the console on the same
// Xvfb (ours through Qt's xcb platform); without, ours runs offscreen.
// It asserts nothing.
#include <GlibMainLoop.h>
#include <ImageDisplay.h>
#include <ImageRemoteView.h>
#include <RemoteClient.h>
#include <RemoteViewFactory.h>
#include <SpiceWorker.h>

#include <SpiceServer.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPaintEvent>
#include <QProcess>
#include <QScopedPointer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#ifdef BENCH_HAVE_XDAMAGE
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <sys/select.h>
#endif

#include <csignal>
#include <poll.h>
#include <cstring>
#include <memory>
#include <vector>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

const QSize Screen(1024, 768);
const int Rounds = 200;
const int MeasureMs = 10000;
const int StartWaitMs = 30000;
const int SettleMs = 2000;
const int ScreenStartMs = 10000;
const int StopWaitMs = 5000;
const char* const CountDamageOption = "--count-damage";

QTextStream out(stdout);

// The guest: fills the text screen with one character, the next one each
// pass, forever (cld; es = 0xb800; bx = 0; again: di = 0; cx = 2000;
// al = bl; ah = 0x1f; rep of stosw by loop; bx++; jmp again).
QByteArray movingScreenDisk()
{
    const unsigned char code[] = { 0xFC, 0xB8, 0x00, 0xB8, 0x8E, 0xC0, 0x31, 0xDB, 0x31, 0xFF, 0xB9, 0xD0,
                                   0x07, 0x88, 0xD8, 0xB4, 0x1F, 0xAB, 0xE2, 0xFD, 0x43, 0xEB, 0xF1 };
    QByteArray disk(64 * 1024, '\0');
    std::memcpy(disk.data(), code, sizeof(code));
    disk[510] = char(0x55);
    disk[511] = char(0xAA);
    return disk;
}

QString fixed(double value, int decimals = 1)
{
    return QString::number(value, 'f', decimals);
}

// User and system CPU time of this process, all threads, in seconds.
double ownCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// User and system CPU time of another process, in seconds; -1 when it
// cannot be read.
double processCpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The command name, in parentheses, may hold spaces: fields count from
    // after its closing parenthesis (state is field 3, utime 14, stime 15).
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    const double ticks = double(sysconf(_SC_CLK_TCK));
    return (fields.at(11).toDouble() + fields.at(12).toDouble()) / ticks;
}

// A program started apart from Qt (before the application exists), ended
// with this process whatever happens.
pid_t startProgram(const QList<QByteArray>& arguments)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid; // -1 when it could not be made
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    std::vector<char*> argv;
    for (const QByteArray& argument : arguments)
        argv.push_back(const_cast<char*>(argument.constData()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

void stopProgram(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    QElapsedTimer timer;
    timer.start();
    while (waitpid(pid, nullptr, WNOHANG) == 0) {
        if (timer.elapsed() > StopWaitMs) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return;
        }
        QThread::msleep(20);
    }
}

// An Xvfb of its own, on a display number that Xvfb chooses free and
// writes to a pipe.
struct VirtualScreen
{
    pid_t pid = -1;
    QByteArray name;

    bool start()
    {
        int ends[2];
        if (pipe(ends) != 0)
            return false;
        pid = startProgram({ "Xvfb", "-displayfd", QByteArray::number(ends[1]), "-screen", "0", "1280x1024x24",
                             "-nolisten", "tcp" });
        close(ends[1]);
        QByteArray number;
        pollfd readable{ ends[0], POLLIN, 0 };
        QElapsedTimer timer;
        timer.start();
        while (pid > 0 && !number.endsWith('\n') && timer.elapsed() < ScreenStartMs
               && poll(&readable, 1, ScreenStartMs) > 0) {
            char buffer[16];
            const ssize_t got = read(ends[0], buffer, sizeof(buffer));
            if (got <= 0)
                break;
            number.append(buffer, int(got));
        }
        close(ends[0]);
        if (!number.endsWith('\n')) {
            stopProgram(pid);
            pid = -1;
            return false;
        }
        name = ":" + number.trimmed();
        return true;
    }

    ~VirtualScreen() { stopProgram(pid); }
};

// Sums the area of the paint events of a widget.
class PaintCounter : public QObject
{
public:
    qint64 pixels = 0;
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            for (const QRect& rect : static_cast<QPaintEvent*>(event)->region())
                pixels += qint64(rect.width()) * rect.height();
            ++paints;
        }
        return QObject::eventFilter(watched, event);
    }
};

void regionPath()
{
    const int stride = Screen.width() * 4;
    QByteArray surface(stride * Screen.height(), '\0');
    for (int i = 0; i < surface.size(); ++i)
        surface[i] = char(i * 7);
    const auto* pixels = reinterpret_cast<const uchar*>(surface.constData());
    QByteArray target(surface.size(), '\0');

    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < Rounds; ++i) {
        std::memcpy(target.data(), surface.constData() + (i % 2), size_t(surface.size() - 1));
        target[i % target.size()] = char(i);
    }
    const double copyMs = double(timer.nsecsElapsed()) / 1e6 / Rounds;

    RemoteAccess::ImageDisplay display;
    RemoteAccess::RemoteViewFactory factory;
    QScopedPointer<RemoteAccess::RemoteView> view(factory.createRemoteView(&display));
    Q_EMIT display.sizeChanged(Screen);
    const QRect whole(QPoint(), Screen);
    timer.restart();
    for (int i = 0; i < Rounds; ++i) {
        surface[i] = char(i);
        const QImage region
            = RemoteAccess::SpiceWorker::surfaceRegion(pixels, Screen, stride, QImage::Format_RGB32, whole);
        Q_EMIT display.imageChanged(region, 0, 0, Screen.width(), Screen.height());
    }
    const double pathMs = double(timer.nsecsElapsed()) / 1e6 / Rounds;

    out << "1. a changed " << Screen.width() << " x " << Screen.height()
        << " region to the painted picture: " << fixed(pathMs, 3) << " ms; memcpy of the same bytes: "
        << fixed(copyMs, 3) << " ms; ratio " << fixed(pathMs / copyMs) << "\n";
}

struct ClientFigures
{
    bool measured = false;
    QSize screen;
    double cpuPerSecond = 0;
    double fullScreens = 0;
};

// Runs the event loop for `ms` milliseconds, asleep between events as the
// program's loop is (processEvents with a time limit would spin).
void waitFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

ClientFigures ourClient(QThread* glib, const SpiceServer& server)
{
    ClientFigures figures;
    RemoteAccess::RemoteClient::setWorkerThread(glib);
    Vsr::RemoteDisplayInfo info;
    info.host = QStringLiteral("127.0.0.1");
    info.port = server.port();
    info.protocol = Vsr::SPICE;
    info.password = server.password();
    info.tls = false;
    auto client = std::make_unique<RemoteAccess::RemoteClient>(info);
    client->setId(1);
    client->open();
    auto* display = qobject_cast<RemoteAccess::ImageDisplay*>(client->display());
    RemoteAccess::RemoteViewFactory factory;
    QScopedPointer<RemoteAccess::RemoteView> view(factory.createRemoteView(display));
    PaintCounter painted;
    view->installEventFilter(&painted);
    view->show();

    int pictures = 0;
    QObject::connect(display, &RemoteAccess::ImageDisplay::sizeChanged, [&](QSize size) { figures.screen = size; });
    QObject::connect(display, &RemoteAccess::ImageDisplay::imageChanged, [&] { ++pictures; });
    QElapsedTimer timer;
    timer.start();
    while (pictures < 10 && timer.elapsed() < StartWaitMs)
        waitFor(20);
    if (pictures < 10 || figures.screen.isEmpty()) {
        out << "2. skipped: the console sent no moving picture\n";
    } else {
        waitFor(SettleMs);
        pictures = 0;
        painted.pixels = 0;
        painted.paints = 0;
        const double cpuBefore = ownCpuSeconds();
        timer.restart();
        waitFor(MeasureMs);
        const double seconds = double(timer.elapsed()) / 1000.0;
        figures.cpuPerSecond = (ownCpuSeconds() - cpuBefore) / seconds;
        figures.fullScreens
            = double(painted.pixels) / (double(figures.screen.width()) * figures.screen.height()) / seconds;
        figures.measured = true;
        out << "2. our client, qemu console " << figures.screen.width() << " x " << figures.screen.height() << " ("
            << QGuiApplication::platformName() << "): " << fixed(figures.cpuPerSecond, 3)
            << " s of CPU per second; " << fixed(figures.fullScreens) << " full screens per second repainted ("
            << fixed(pictures / seconds) << " pictures, " << fixed(painted.paints / seconds)
            << " repaints per second)\n";
    }
    view->hide();
    client->closeConnection();
    waitFor(300);
    view.reset();
    client.reset();
    RemoteAccess::RemoteClient::setWorkerThread(nullptr);
    return figures;
}

// remote-viewer on the same console, on the Xvfb of this process.
ClientFigures remoteViewer(const SpiceServer& server, const QSize& screen)
{
    ClientFigures figures;
    QTemporaryDir dir;
    // The password goes through a connection file of this user, not the
    // command line.
    QFile file(dir.filePath(QStringLiteral("console.vv")));
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly)) {
        out << "3. skipped: no connection file\n";
        return figures;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QStringLiteral("[virt-viewer]\ntype=spice\nhost=127.0.0.1\nport=%1\npassword=%2\n")
                   .arg(server.port())
                   .arg(server.password())
                   .toUtf8());
    file.close();

    QProcess viewer;
    viewer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    viewer.setStandardOutputFile(QProcess::nullDevice());
    viewer.start(QStringLiteral("remote-viewer"), { file.fileName() });
    if (!viewer.waitForStarted(StartWaitMs)) {
        out << "3. skipped: remote-viewer did not start\n";
        return figures;
    }
    // Connected and drawing: its CPU time grows; then it settles.
    waitFor(SettleMs * 2);

#ifdef BENCH_HAVE_XDAMAGE
    QProcess damage;
    damage.start(QCoreApplication::applicationFilePath(),
                 { QString::fromLatin1(CountDamageOption), QString::number(MeasureMs) });
    const bool counting = damage.waitForStarted(StartWaitMs);
#endif
    const double cpuBefore = processCpuSeconds(viewer.processId());
    QElapsedTimer timer;
    timer.start();
    waitFor(MeasureMs);
    const double seconds = double(timer.elapsed()) / 1000.0;
    const double cpuAfter = processCpuSeconds(viewer.processId());
    QString screens = QStringLiteral("n/a (built without XDamage)");
#ifdef BENCH_HAVE_XDAMAGE
    if (counting && damage.state() != QProcess::NotRunning)
        damage.waitForFinished(StopWaitMs);
    if (counting && damage.state() == QProcess::NotRunning && damage.exitStatus() == QProcess::NormalExit
        && damage.exitCode() == 0) {
        const qint64 pixels = damage.readAllStandardOutput().trimmed().toLongLong();
        figures.fullScreens = double(pixels) / (double(screen.width()) * screen.height()) / seconds;
        screens = fixed(figures.fullScreens);
    } else {
        screens = QStringLiteral("n/a (no X damage count)");
    }
#endif
    viewer.terminate();
    if (!viewer.waitForFinished(StopWaitMs)) {
        viewer.kill();
        viewer.waitForFinished(StopWaitMs);
    }
    if (cpuBefore < 0 || cpuAfter < 0) {
        out << "3. skipped: the CPU time of remote-viewer could not be read\n";
        return figures;
    }
    figures.cpuPerSecond = (cpuAfter - cpuBefore) / seconds;
    figures.measured = true;
    out << "3. remote-viewer, same console: " << fixed(figures.cpuPerSecond, 3) << " s of CPU per second; "
        << screens << " full screens per second on the X screen\n";
    return figures;
}

void qemuConsole(QThread* glib, bool compare)
{
    SpiceServer server;
    SpiceServer::Options options;
    options.bootImage = movingScreenDisk();
    if (!server.start(options)) {
        out << "2. skipped: " << server.errorString() << "\n";
        return;
    }
    const ClientFigures ours = ourClient(glib, server);
    if (!ours.measured)
        return;
    if (!compare) {
        out << "3. skipped: remote-viewer or Xvfb is not installed\n";
        return;
    }
    const ClientFigures theirs = remoteViewer(server, ours.screen);
    if (!theirs.measured || theirs.cpuPerSecond <= 0)
        return;
    out << "4. CPU ratio, ours to remote-viewer's: " << fixed(ours.cpuPerSecond / theirs.cpuPerSecond, 2)
        << " (target <= 1.0); full screens per second: ours " << fixed(ours.fullScreens) << ", remote-viewer's "
        << (theirs.fullScreens > 0 ? fixed(theirs.fullScreens) : QStringLiteral("n/a")) << "\n";
}

#ifdef BENCH_HAVE_XDAMAGE
// The child that counts, for `ms` milliseconds, the area that clients draw
// on the X screen of $DISPLAY, and prints it.
int countDamage(int ms)
{
    Display* x = XOpenDisplay(nullptr);
    int eventBase = 0;
    int errorBase = 0;
    if (!x || !XDamageQueryExtension(x, &eventBase, &errorBase))
        return 1;
    const Damage damage = XDamageCreate(x, DefaultRootWindow(x), XDamageReportRawRectangles);
    XFlush(x);
    qint64 pixels = 0;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        while (XPending(x)) {
            XEvent event;
            XNextEvent(x, &event);
            if (event.type == eventBase + XDamageNotify) {
                const auto* notify = reinterpret_cast<const XDamageNotifyEvent*>(&event);
                pixels += qint64(notify->area.width) * notify->area.height;
            }
        }
        const int fd = ConnectionNumber(x);
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        timeval wait{ 0, 20000 };
        select(fd + 1, &readable, nullptr, nullptr, &wait);
    }
    XDamageDestroy(x, damage);
    XCloseDisplay(x);
    QTextStream(stdout) << pixels << "\n";
    return 0;
}
#endif

} // namespace

int main(int argc, char** argv)
{
#ifdef BENCH_HAVE_XDAMAGE
    if (argc == 3 && std::strcmp(argv[1], CountDamageOption) == 0)
        return countDamage(std::atoi(argv[2]));
#endif
    const bool compare = !QStandardPaths::findExecutable(QStringLiteral("remote-viewer")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty();
    VirtualScreen xvfb;
    if (compare && xvfb.start()) {
        qputenv("DISPLAY", xvfb.name);
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The GLib default context belongs to the GLib thread, as in the program.
    qputenv("QT_NO_GLIB", "1");
    {
        QApplication application(argc, argv);
        QThread* glib = Cpn::createGlibThread(&application);
        glib->start();
        regionPath();
        qemuConsole(glib, compare && xvfb.pid > 0);
        out.flush();
        // Lets the worker go in its own thread before the thread stops.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
        QThread::msleep(100);
        Cpn::stopGlibThread(glib);
    }
    return 0;
}
