#include "ApplicationBody.h"
#include "GlibMainLoop.h"

#include <common/PlatformVersion.h>

#include <QLoggingCategory>
#include <QThread>
#include <QtTest>

using namespace Cpn;

Q_LOGGING_CATEGORY(lcProbeA, "probe.a")
Q_LOGGING_CATEGORY(lcProbeB, "probe.b")

namespace {

QStringList s_messages;
void recordMessage(QtMsgType, const QMessageLogContext &, const QString &msg)
{
    s_messages << msg;
}

class ThreadProbe : public QObject
{
    Q_OBJECT
public:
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
        QTest::newRow("no revision") << "" << "3.8.1";
        QTest::newRow("revision") << "4f2a" << "3.8.1 (rev 4f2a)";
    }

    void versionText()
    {
        QFETCH(QString, revision);
        QFETCH(QString, text);
        QCOMPARE(applicationVersionText(QStringLiteral("3.8.1"), revision), text);
    }

    void versionComesFromTheRecord()
    {
        Korrin::VersionInfo &record = const_cast<Korrin::VersionInfo &>(platformVersionInfo());
        const Korrin::VersionInfo saved = record;
        record.version = QStringLiteral("9.1.2");
        record.revision = QStringLiteral("77aa");
        const QString text = recordedApplicationVersion();
        record = saved;
        QCOMPARE(text, QStringLiteral("9.1.2 (rev 77aa)"));
    }

    void logFilter()
    {
        s_messages.clear();
        QtMessageHandler previous = qInstallMessageHandler(recordMessage);
        applyLogFilter(QString());
        QVERIFY(s_messages.isEmpty());
        QVERIFY(lcProbeA().isDebugEnabled());

        applyLogFilter(QStringLiteral("probe.a.debug=false;probe.b.warning=false"));
        qInstallMessageHandler(previous);
        QCOMPARE(s_messages, QStringList{QStringLiteral("Using QLoggingCategory::setFilterRules:  \"probe.a.debug=false;probe.b.warning=false\"")});
        QVERIFY(!lcProbeA().isDebugEnabled());
        QVERIFY(lcProbeA().isWarningEnabled());
        QVERIFY(!lcProbeB().isWarningEnabled());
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
        QMetaObject::invokeMethod(&probe, "probe", Qt::QueuedConnection);
        QTRY_COMPARE_WITH_TIMEOUT(probe.ranIn, thread, 2000);
        QVERIFY(timer.elapsed() < 1000);
        probe.moveToThread(nullptr);

        // The GLib default context is the thread's: sources added there run.
        int fired = 0;
        g_idle_add([](gpointer data) -> gboolean { ++*static_cast<int *>(data); return G_SOURCE_REMOVE; }, &fired);
        QTRY_COMPARE(fired, 1);

        QVERIFY(thread->isRunning());
        QPointer<QThread> guard(thread);
        stopGlibThread(thread);
        QVERIFY(guard.isNull());
    }

    void glibThreadStoppedBeforeItRuns()
    {
        QThread *thread = createGlibThread(qApp);
        thread->start();
        stopGlibThread(thread); // must not hang whatever the timing
        stopGlibThread(nullptr);
    }
};

int main(int argc, char **argv)
{
    // As in the program: Qt keeps off the GLib default context.
    qputenv("QT_NO_GLIB", "1");
    QApplication app(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_application.moc"
