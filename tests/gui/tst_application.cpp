/*
 * Tests the start-up helpers of the application: palette, version text, bundled fonts, log filter
 * and the thread that runs the GLib main loop. Several of them change state of the whole process,
 * such as the log rules, the message handler and the version record, so those tests put it back
 * for the ones that follow. The program has its own main() because the environment must be
 * prepared before the application object exists.
 */
#include "ApplicationBody.h"
#include "GlibMainLoop.h"

#include <common/PlatformVersion.h>

#include <QLoggingCategory>
#include <QThread>
#include <QFontDatabase>
#include <LibrSvgRenderer.h>

#include <QPainter>
#include <QtTest>

#include <fontconfig/fontconfig.h>

using namespace Cpn;

Q_LOGGING_CATEGORY(lcProbeA, "probe.a")
Q_LOGGING_CATEGORY(lcProbeB, "probe.b")

namespace {

// Filled by recordMessage(), a plain function without a context argument, hence a variable at file
// level; logFilter() clears it before use.
QStringList s_messages;
void recordMessage(QtMsgType, const QMessageLogContext &, const QString &msg)
{
    s_messages << msg;
}

class ThreadProbe : public QObject
{
    Q_OBJECT
public:
    // Stays null until probe() has run, then holds the thread that ran it.
    QThread *ranIn = nullptr;
public slots:
    void probe() { ranIn = QThread::currentThread(); }
};

} // namespace

class TestApplication : public QObject
{
    Q_OBJECT

private slots:
    void palette_data()
    {
        // Group and role travel as plain integers and are cast back to the palette enums in
        // palette().
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("role");
        QTest::addColumn<QColor>("color");
        QTest::newRow("base active") << int(QPalette::Active) << int(QPalette::Base) << QColor(38, 38, 38);
        QTest::newRow("base inactive") << int(QPalette::Inactive) << int(QPalette::Base) << QColor(38, 38, 38);
        QTest::newRow("base disabled") << int(QPalette::Disabled) << int(QPalette::Base) << QColor(36, 36, 36);
        QTest::newRow("text disabled") << int(QPalette::Disabled) << int(QPalette::Text) << QColor(183, 183, 183);
        QTest::newRow("window disabled") << int(QPalette::Disabled) << int(QPalette::Window) << QColor(85, 85, 85);
        QTest::newRow("white disabled") << int(QPalette::Disabled) << int(QPalette::WindowText) << QColor(243, 243, 243);
        QTest::newRow("highlight active") << int(QPalette::Active) << int(QPalette::Highlight) << QColor(54, 137, 230);
        QTest::newRow("highlight inactive") << int(QPalette::Inactive) << int(QPalette::Highlight) << QColor(128, 128, 128);
        QTest::newRow("highlight disabled") << int(QPalette::Disabled) << int(QPalette::Highlight) << QColor(122, 122, 122);
        QTest::newRow("tooltip disabled") << int(QPalette::Disabled) << int(QPalette::ToolTipBase) << QColor(Qt::black);
    }

    void palette()
    {
        QFETCH(int, group);
        QFETCH(int, role);
        QFETCH(QColor, color);
        const QPalette p = createApplicationPalette();
        QCOMPARE(p.color(QPalette::ColorGroup(group), QPalette::ColorRole(role)), color);
        // Roles that are not set keep the starting palette's colour.
        QCOMPARE(p.color(QPalette::Active, QPalette::Link), QApplication::palette().color(QPalette::Active, QPalette::Link));
    }

    void versionText_data()
    {
        QTest::addColumn<QString>("revision");
        QTest::addColumn<QString>("text");
        // An empty revision must leave out the whole parenthesis, not produce "3.8.1 (rev )".
        QTest::newRow("no revision") << "" << "3.8.1";
        QTest::newRow("revision") << "4f2a" << "3.8.1 (rev 4f2a)";
    }

    void versionText()
    {
        QFETCH(QString, revision);
        QFETCH(QString, text);
        QCOMPARE(applicationVersionText(QStringLiteral("3.8.1"), revision), text);
    }

    // The application's fonts are in fontconfig's set with a file it can
    // open, so that the text of SVG graphics drawn by librsvg finds them.
    void fontsReachFontconfig()
    {
        if (!QFile::exists(QStringLiteral(":/fonts/IBMPlexSansregular.ttf")))
            QSKIP("built without the IBM Plex fonts");
        // Switches QStandardPaths to its test locations before the fonts are installed, so that
        // paths taken from it lie outside the user's own folders.
        QStandardPaths::setTestModeEnabled(true);
        installApplicationFonts();
        // The set belongs to the fontconfig configuration, so it is not destroyed here; the same
        // holds for the strings read from its patterns.
        FcFontSet *set = FcConfigGetFonts(nullptr, FcSetApplication);
        QVERIFY(set);
        QStringList families;
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8 *family = nullptr;
            FcChar8 *file = nullptr;
            if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch
                || FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
                continue;
            const QString path = QString::fromUtf8(reinterpret_cast<const char *>(file));
            // A path starting with ":" names a Qt resource, which only Qt can open; fontconfig
            // needs a real file on disk.
            QVERIFY2(QFileInfo(path).isFile() && !path.startsWith(QLatin1Char(':')), qPrintable(path));
            families << QString::fromUtf8(reinterpret_cast<const char *>(family));
        }
        QVERIFY2(families.contains(QStringLiteral("IBM Plex Sans")), qPrintable(families.join(',')));
        QVERIFY2(families.contains(QStringLiteral("IBM Plex Mono")), qPrintable(families.join(',')));

        // librsvg draws text in them, not the boxes of missing glyphs: a
        // lower-case "l" is a thin stroke, a box with its code is wide.
        QTemporaryDir dir;
        const QString svg = dir.filePath(QStringLiteral("l.svg"));
        QFile file(svg);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" viewBox=\"0 0 100 100\">"
                   "<text x=\"10\" y=\"80\" font-family=\"IBM Plex Sans\" font-size=\"60\" fill=\"#000\">l</text>"
                   "</svg>");
        file.close();
        LibrSvgRenderer renderer(svg);
        QImage image(100, 100, QImage::Format_ARGB32);
        // Starts from zero alpha, so that every opaque pixel found later comes from the drawn
        // letter.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter, QRectF(0, 0, 100, 100), renderer.viewBox(), true);
        painter.end();
        // Starting values for an empty range: if no pixel is opaque enough, right stays -1 and
        // left 100, and the check right >= left fails instead of passing for a blank image.
        int left = 100;
        int right = -1;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                if (qAlpha(image.pixel(x, y)) > 128) {
                    left = qMin(left, x);
                    right = qMax(right, x);
                }
        // The inked columns must span less than 15 pixels: ink from 12 to 17 gives 5 and passes,
        // while a box from 12 to 45 gives 33 and fails.
        QVERIFY2(right >= left && right - left < 15, qPrintable(QStringLiteral("ink from %1 to %2").arg(left).arg(right)));
        // Qt's widgets have them too.
        QVERIFY(QFontDatabase().families().contains(QStringLiteral("IBM Plex Sans")));
        QVERIFY(QFontDatabase().families().contains(QStringLiteral("IBM Plex Mono")));
    }

    void versionComesFromTheRecord()
    {
        // The record is shared by the whole process and exposed as const, so the test casts that
        // away, and keeps a copy to write back.
        Korrin::VersionInfo &record = const_cast<Korrin::VersionInfo &>(platformVersionInfo());
        const Korrin::VersionInfo saved = record;
        record.version = QStringLiteral("9.1.2");
        record.revision = QStringLiteral("77aa");
        const QString text = recordedApplicationVersion();
        // Restored before the comparison, because a failing QCOMPARE returns from the function at
        // once.
        record = saved;
        QCOMPARE(text, QStringLiteral("9.1.2 (rev 77aa)"));
    }

    void logFilter()
    {
        s_messages.clear();
        // Catches the log output, so the test can check that an empty filter says nothing and a
        // real one is announced exactly once.
        QtMessageHandler previous = qInstallMessageHandler(recordMessage);
        applyLogFilter(QString());
        QVERIFY(s_messages.isEmpty());
        QVERIFY(lcProbeA().isDebugEnabled());

        applyLogFilter(QStringLiteral("probe.a.debug=false;probe.b.warning=false"));
        // The previous handler comes back before the checks, so that a failure is not swallowed by
        // the recorder.
        qInstallMessageHandler(previous);
        // The inner quotes are there because QDebug prints a QString in quotation marks.
        QCOMPARE(s_messages, QStringList{QStringLiteral("Using QLoggingCategory::setFilterRules:  \"probe.a.debug=false;probe.b.warning=false\"")});
        QVERIFY(!lcProbeA().isDebugEnabled());
        // The rule names only the debug level, so warnings of the same category must stay on.
        QVERIFY(lcProbeA().isWarningEnabled());
        QVERIFY(!lcProbeB().isWarningEnabled());
        // Filter rules apply to the whole process; an empty string drops those set here.
        QLoggingCategory::setFilterRules(QString());
    }

    void glibThread()
    {
        QThread *thread = createGlibThread(qApp);
        thread->start(QThread::InheritPriority);
        ThreadProbe probe;
        probe.moveToThread(thread);
        QElapsedTimer timer;
        timer.start();
        // Queued, so the slot runs in the thread the probe now lives in, and only if that thread
        // is processing Qt events.
        QMetaObject::invokeMethod(&probe, "probe", Qt::QueuedConnection);
        QTRY_COMPARE_WITH_TIMEOUT(probe.ranIn, thread, 2000);
        // Tighter than the 2000 ms allowed above: the event must wake the loop promptly, not be
        // picked up by some late wake-up.
        QVERIFY(timer.elapsed() < 1000);
        probe.moveToThread(nullptr);

        // The GLib default context is the thread's: sources added there run.
        int fired = 0;
        // Returning G_SOURCE_REMOVE makes the source run once, so the counter must reach 1.
        g_idle_add([](gpointer data) -> gboolean { ++*static_cast<int *>(data); return G_SOURCE_REMOVE; }, &fired);
        QTRY_COMPARE(fired, 1);

        QVERIFY(thread->isRunning());
        // Turns null when the thread object is destroyed, which shows that stopGlibThread() has
        // deleted it by the time it returns.
        QPointer<QThread> guard(thread);
        stopGlibThread(thread);
        QVERIFY(guard.isNull());
    }

    void glibThreadStoppedBeforeItRuns()
    {
        QThread *thread = createGlibThread(qApp);
        thread->start();
        stopGlibThread(thread); // must not hang whatever the timing
        // A null thread must be accepted as nothing to stop.
        stopGlibThread(nullptr);
    }
};

int main(int argc, char **argv)
{
    // As in the program: Qt keeps off the GLib default context.
    qputenv("QT_NO_GLIB", "1");
    // Qt chooses its event dispatcher while this object is constructed, so the variable above has
    // to be set by then.
    QApplication app(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_application.moc"
