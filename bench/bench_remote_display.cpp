// The console picture path. Reports:
//  1. a changed 1024 x 768 region from the SPICE surface to the picture the
//     view paints (the worker's bounded copy, the display's picture and the
//     view's pixmap), as a ratio to a memcpy of the same bytes in the same
//     run;
//  2. the update rate that the client keeps up with from a real qemu console
//     whose guest (a boot sector written here) rewrites its whole text
//     screen without pause: full screens and region updates per second.
// It asserts nothing; run it offscreen (QT_QPA_PLATFORM=offscreen).
#include <GlibMainLoop.h>
#include <ImageDisplay.h>
#include <ImageRemoteView.h>
#include <RemoteClient.h>
#include <RemoteViewFactory.h>
#include <SpiceWorker.h>

#include <SpiceServer.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QScopedPointer>
#include <QTextStream>
#include <QThread>

#include <cstring>
#include <memory>

namespace
{

const QSize Screen(1024, 768);
const int Rounds = 200;
const int MeasureMs = 5000;
const int StartWaitMs = 30000;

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
        << " region to the painted picture: " << QString::number(pathMs, 'f', 3)
        << " ms; memcpy of the same bytes: " << QString::number(copyMs, 'f', 3) << " ms; ratio "
        << QString::number(pathMs / copyMs, 'f', 1) << "\n";
}

void qemuRate(QThread* glib)
{
    SpiceServer server;
    SpiceServer::Options options;
    options.bootImage = movingScreenDisk();
    if (!server.start(options)) {
        out << "2. skipped: " << server.errorString() << "\n";
        return;
    }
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

    qint64 pixels = 0;
    int updates = 0;
    QSize screen;
    QObject::connect(display, &RemoteAccess::ImageDisplay::sizeChanged, [&](QSize size) { screen = size; });
    QObject::connect(display, &RemoteAccess::ImageDisplay::imageChanged, [&](QImage, int, int, int w, int h) {
        pixels += qint64(w) * h;
        ++updates;
    });
    QElapsedTimer timer;
    timer.start();
    while (updates < 10 && timer.elapsed() < StartWaitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (updates < 10 || screen.isEmpty()) {
        out << "2. skipped: the console sent no moving picture\n";
        return;
    }
    pixels = 0;
    updates = 0;
    timer.restart();
    while (timer.elapsed() < MeasureMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const double seconds = double(timer.elapsed()) / 1000.0;
    const double fullScreens = double(pixels) / (double(screen.width()) * screen.height()) / seconds;
    out << "2. qemu console " << screen.width() << " x " << screen.height() << ": "
        << QString::number(fullScreens, 'f', 1) << " full screens per second ("
        << QString::number(updates / seconds, 'f', 1) << " region updates per second)\n";
    client->closeConnection();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    client.reset();
    RemoteAccess::RemoteClient::setWorkerThread(nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The GLib default context belongs to the GLib thread, as in the program.
    qputenv("QT_NO_GLIB", "1");
    QApplication application(argc, argv);
    QThread* glib = Cpn::createGlibThread(&application);
    glib->start();
    regionPath();
    qemuRate(glib);
    out.flush();
    // Lets the worker go in its own thread before the thread stops.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    QThread::msleep(100);
    Cpn::stopGlibThread(glib);
    return 0;
}
