/*
 * Runs a helper program, crashchild, under a CrashSupervisor and checks what it leaves in a dump
 * directory. The helper is steered through inherited environment variables that give its action,
 * the dump directory and a file for its arguments. initTestCase() sets the paths once and init()
 * empties the directory and removes the arguments file before each test, so whatever is found
 * there comes from the current run. run() returns after the child has ended, with 0 even for a
 * failing or crashing child and 2 when the child cannot be started.
 */
#include "CrashHandler.h"
#include "CrashSupervisor.h"

#include <QProcess>
#include <QtTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace Cpn;

class TestCrashSupervisor : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_child;

    // A subfolder, so that the arguments file beside it is not counted as a dump.
    QString dumps() const { return m_dir.filePath(QStringLiteral("dumps")); }
    QStringList dumpFiles() const { return QDir(dumps()).entryList(QDir::Files); }
    // Reads one argument per line. The list is empty while the file does not exist, which
    // terminationReachesTheApplication takes as "not started yet".
    QStringList childArgs() const
    {
        QFile f(m_dir.filePath(QStringLiteral("args")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLocal8Bit(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Has to be called before the child starts, since the child gets a copy of the environment at
    // that moment.
    void setAction(const char *action)
    {
        qputenv("CRASHCHILD_ACTION", action);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_child = QCoreApplication::applicationDirPath() + QStringLiteral("/crashchild");
        // A failure here makes Qt Test skip the test functions, so a missing helper shows up once,
        // at its cause.
        QVERIFY(QFile::exists(m_child));
        qputenv("CRASHCHILD_DUMPS", QFile::encodeName(dumps()));
        qputenv("CRASHCHILD_ARGS", QFile::encodeName(m_dir.filePath(QStringLiteral("args"))));
    }

    // Also runs between the rows of a data-driven test, so the segv and abort rows each find
    // exactly one dump.
    void init()
    {
        QDir(dumps()).removeRecursively();
        QDir().mkpath(dumps());
        QFile::remove(m_dir.filePath(QStringLiteral("args")));
    }

    void childExitCodeIsNotPassedOn()
    {
        setAction("exit:3");
        CrashSupervisor supervisor(dumps(), m_child);
        QCOMPARE(supervisor.run(), 0);
        const QStringList args = childArgs();
        QCOMPARE(args.size(), 1);
        QVERIFY(args.first().contains(QLatin1Char('{')));
        QVERIFY(dumpFiles().isEmpty());
    }

    // Asked to end, the supervisor ends the application process with it
    // instead of leaving it running.
    void terminationReachesTheApplication()
    {
        setAction("wait");
        CrashSupervisor supervisor(dumps(), m_child);
        // Polls for the arguments file, the sign that the child is up; a signal sent earlier could
        // arrive before there is anything to forward it to. The timer can fire only while run()
        // processes events.
        auto* started = new QTimer(this);
        connect(started, &QTimer::timeout, this, [this, started] {
            if (childArgs().isEmpty())
                return;
            // Stopped first so that the signal is sent once. It goes to this very process, where
            // the default action of SIGTERM would end the test, so the supervisor must be catching
            // it by now.
            started->stop();
            ::kill(::getpid(), SIGTERM);
        });
        started->start(10);
        QElapsedTimer elapsed;
        elapsed.start();
        QCOMPARE(supervisor.run(), 0);
        delete started;
        // The application ended on the forwarded signal, not on its alarm.
        QVERIFY(elapsed.elapsed() < 15000);
        QCOMPARE(childArgs().size(), 1);
        QVERIFY(dumpFiles().isEmpty());
    }

    void crashLeavesADump_data()
    {
        QTest::addColumn<QByteArray>("action");
        QTest::addColumn<int>("signal");
        QTest::newRow("segv") << QByteArray("segv") << int(SIGSEGV);
        QTest::newRow("abort") << QByteArray("abort") << int(SIGABRT);
    }

    void crashLeavesADump()
    {
        QFETCH(QByteArray, action);
        QFETCH(int, signal);
        setAction(action.constData());
        CrashSupervisor supervisor(dumps(), m_child);
        QCOMPARE(supervisor.run(), 0);
        const QStringList files = dumpFiles();
        QCOMPARE(files.size(), 1);
        // A supervised crash is named by a bare lower-case UUID, unlike the "cpnx." names in
        // unregisteredHandlerWritesItsOwnDump, so the name tells which way the dump was written.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\.dmp$"))
                    .match(files.first()).hasMatch());
        QFile dump(QDir(dumps()).filePath(files.first()));
        QVERIFY(dump.open(QIODevice::ReadOnly));
        // The mask leaves just the two read bits that must be off; a dump holds details of the
        // process that other users should not see.
        QCOMPARE(dump.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        const QByteArray content = dump.readAll();
        // The dump is text with the signal number on its second line, for example "signal 11" for
        // SIGSEGV on Linux.
        QVERIFY(content.startsWith("CAPRONA-CRASH\nsignal " + QByteArray::number(signal) + "\n"));
        QVERIFY(content.contains("\nbacktrace\n"));
        QVERIFY(content.contains("\nmaps\n"));
    }

    void programInAFolderWithBlanks()
    {
        const QString folder = m_dir.filePath(QStringLiteral("a folder with blanks"));
        QDir().mkpath(folder);
        const QString copy = folder + QStringLiteral("/crashchild");
        // QFile::copy() refuses to overwrite an existing file.
        QFile::remove(copy);
        QVERIFY(QFile::copy(m_child, copy));
        setAction("exit:0");
        CrashSupervisor supervisor(dumps(), copy);
        QCOMPARE(supervisor.run(), 0);
        // The arguments file proves that the copy really ran; a path split at its blanks would not
        // have started it.
        QCOMPARE(childArgs().size(), 1);
    }

    void spawnFailure()
    {
        QProcess probe;
        // The message goes to the standard output; run the supervisor in a
        // child copy of this test to capture it.
        probe.setProgram(QCoreApplication::applicationFilePath());
        // Naming a test function on the command line makes Qt Test run only that one, and the
        // variable set below keeps it from skipping itself.
        probe.setArguments({QStringLiteral("spawnFailureInChild")});
        probe.setProcessEnvironment([] {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("SUPERVISE_MISSING"), QStringLiteral("1"));
            return env;
        }());
        probe.start();
        QVERIFY(probe.waitForFinished(30000));
        // The output also holds the Qt Test log, hence contains() and not a full comparison.
        QVERIFY(probe.readAllStandardOutput().contains("Error spawning process 2\n"));
    }

    void spawnFailureInChild()
    {
        if (qEnvironmentVariableIsEmpty("SUPERVISE_MISSING"))
            QSKIP("run by spawnFailure");
        CrashSupervisor supervisor(dumps(), m_dir.filePath(QStringLiteral("no-such-program")));
        QCOMPARE(supervisor.run(), 2);
    }

    void unregisteredHandlerWritesItsOwnDump()
    {
        setAction("segv");
        QProcess child;
        // Started without a supervisor and with a socket path that does not exist, so the handler
        // has nobody to register with and must write the dump itself. The process still has to end
        // by the signal, which CrashExit shows.
        child.start(m_child, {m_dir.filePath(QStringLiteral("no-such-socket"))});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        const QStringList files = dumpFiles();
        QCOMPARE(files.size(), 1);
        QVERIFY(files.first().startsWith(QStringLiteral("cpnx.")));
        QVERIFY(files.first().endsWith(QStringLiteral(".dmp")));
    }

    void dumpDirectoryName()
    {
        QVERIFY(CrashSupervisor::dumpDirectory().endsWith(QStringLiteral("/caprona/dumps")));
    }
};

// No widgets are involved, so a QCoreApplication is enough for the timers and processes.
QTEST_GUILESS_MAIN(TestCrashSupervisor)
#include "tst_crashsupervisor.moc"
