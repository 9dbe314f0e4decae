// The daemon application, each case in a child process of its own (the
// framework instance and the message handler are process-wide): where log
// lines go, the filter rules, the start and stop lines, fatal messages and
// exceptions escaping a slot.
#include <korrin/Logging.h>
#include <korrin/server/Constants.h>
#include <korrin/server/CoreApplication.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <stdexcept>

namespace
{

// Body of the child process. init() comes before any log line so that the properties and the
// config file already apply, then the timers give the event loop about 100 ms. The return value
// becomes the exit code that run() hands to the test.
int runChild(const QString& scenario, const QString& config, int argc, char** argv)
{
    Korrin::CoreApplication app(argc, argv);
    QHash<QString, QString> properties;
    // The "empty" scenario passes no properties at all, neither the name childd nor the config
    // file, so the start and stop lines have to fall back on the executable's name.
    if (scenario != QLatin1String("empty")) {
        properties.insert(Korrin::AppConfigName, QStringLiteral("childd"));
        properties.insert(Korrin::AppConfigFilename, config);
    }
    app.init(properties);
    qCDebug(lcKorrinDb) << "db line";
    qCDebug(lcKorrinApp) << "app line";
    if (scenario == QLatin1String("fatal")) {
        // qFatal() ends the process by abort, so the timers and exec() below are not reached in
        // this scenario.
        qFatal("fatal line");
    }
    if (scenario == QLatin1String("exception")) {
        // The zero timer fires only once exec() runs, so the exception leaves a slot inside the
        // event loop and comes ahead of the 50 ms warning.
        QTimer::singleShot(0, &app, [] { throw std::runtime_error("slot failure"); });
    }
    // This warning shows that the loop still delivers events after a slot has thrown; quit()
    // follows 50 ms later.
    QTimer::singleShot(50, &app, [] { qWarning("last event"); });
    QTimer::singleShot(100, &app, &QCoreApplication::quit);
    const int rc = app.exec();
    // app still exists here. The line has to come out without a prefix, so the logger must already
    // be gone when exec() returns, not only when app is destroyed.
    qWarning("after cleanup");
    return rc;
}

} // namespace

class tst_CoreApplication : public QObject
{
    Q_OBJECT

    struct Result
    {
        QString output;
        bool crashed;
        // Only meaningful when crashed is false.
        int exitCode;
    };

    // Writes korrinGroup as raw ini lines under [Korrin] and starts this same executable with
    // three arguments, which main() recognises as child mode. An empty korrinGroup leaves just the
    // section header.
    Result run(const QString& scenario, const QString& korrinGroup)
    {
        QTemporaryDir dir;
        const QString config = dir.filePath(QStringLiteral("daemon.ini"));
        QFile file(config);
        file.open(QIODevice::WriteOnly);
        file.write(("[Korrin]\n" + korrinGroup + "\n").toUtf8());
        file.close();
        QProcess child;
        child.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Rules from the caller's environment override those an application sets itself and could
        // change which lines appear.
        env.remove(QStringLiteral("QT_LOGGING_RULES"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("child"), scenario, config });
        // A child that hangs is killed after 20 seconds and then shows up as crashed, so the test
        // fails instead of blocking.
        if (!child.waitForFinished(20000)) {
            child.kill();
            child.waitForFinished();
        }
        return Result{ QString::fromUtf8(child.readAll()), child.exitStatus() == QProcess::CrashExit, child.exitCode() };
    }

private slots:
    void filterRulesAndLowerCaseMethod()
    {
        // The later rule wins: the first switches debug off for korrin.*, the second brings
        // korrin.db back. So "db line" appears, while "app line" and the start line, both debug,
        // do not. The warning is untouched.
        const Result r = run(QStringLiteral("filter"),
                             QStringLiteral("LogMethod=file\nLogFilter=\"korrin.*.debug=false;korrin.db.debug=true\""));
        QVERIFY2(r.output.contains(QLatin1String("Logging to stderr.")), qPrintable(r.output));
        QVERIFY2(r.output.contains(QLatin1String("[   Debug] db line")), qPrintable(r.output));
        QVERIFY(!r.output.contains(QLatin1String("app line")));
        QVERIFY(!r.output.contains(QLatin1String("starting.")));
        QVERIFY(r.output.contains(QLatin1String("[ Warning] last event")));
        QCOMPARE(r.exitCode, 0);
    }

    void startAndStopLinesCarryTheExecutableName()
    {
        const Result r = run(QStringLiteral("empty"), QString());
        QVERIFY2(r.output.contains(QLatin1String("[   Debug] tst_coreapplication starting.")), qPrintable(r.output));
        QVERIFY2(r.output.contains(QLatin1String("[   Debug] tst_coreapplication stopped.")), qPrintable(r.output));
        // Once the logger is gone, Qt's own handler writes the line as it is.
        QVERIFY(r.output.contains(QLatin1String("\nafter cleanup")));
        QVERIFY(!r.output.contains(QLatin1String("] after cleanup")));
    }

    void fatalMessageIsLoggedAndAborts()
    {
        const Result r = run(QStringLiteral("fatal"), QString());
        QVERIFY2(r.output.contains(QLatin1String("[   Fatal] fatal line")), qPrintable(r.output));
        // QProcess reports the abort as CrashExit.
        QVERIFY(r.crashed);
    }

    void exceptionInASlotKeepsTheLoopRunning()
    {
        const Result r = run(QStringLiteral("exception"), QString());
        QVERIFY2(r.output.contains(QLatin1String("slot failure")), qPrintable(r.output));
        QVERIFY(r.output.contains(QLatin1String("last event")));
        QVERIFY(!r.crashed);
        QCOMPARE(r.exitCode, 0);
    }
};

int main(int argc, char** argv)
{
    // Decided before any application object exists, because runChild() creates its own and a
    // process can hold just one. Four arguments are the program, "child", the scenario and the
    // config path.
    if (argc == 4 && qstrcmp(argv[1], "child") == 0) {
        return runChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), argc, argv);
    }
    QCoreApplication app(argc, argv);
    tst_CoreApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_coreapplication.moc"
