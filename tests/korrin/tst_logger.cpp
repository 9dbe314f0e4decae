// The framework's log writer and the Ice logger adapter.
#include <korrin/Logger.h>
#include <korrin/LoggerI.h>

#include <QtTest>

namespace
{

// Checks the text of a log line, the log file on disk and the passage of Ice's messages into Qt's
// log. The file tests create a logger by method name, write through it and read the file back
// while the logger is still open, so each line must reach the disk at once. For the Ice test,
// recordMessage is installed as Qt's message handler and collects what arrives in the category
// "ice". The list and the previous handler are globals because a Qt message handler is a plain
// function without context.
QList<QPair<QByteArray, QString>> iceLines;
QtMessageHandler previousHandler = nullptr;

void recordMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if(QByteArray(context.category) == "ice")
    {
        // The message type serves as an index into the letters: debug is 0, warning 1, critical 2,
        // fatal 3 and info 4, so a warning is stored as W.
        iceLines.append(qMakePair(QByteArray(1, "DWCFI"[type]), text));
    }
    // Every message is also passed on, so the usual output is kept. previousHandler must be set by
    // then.
    previousHandler(type, context, text);
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

class tst_Logger : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lineFormat_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("level");
        QTest::newRow("debug") << int(QtDebugMsg) << QStringLiteral("   Debug");
        QTest::newRow("warning") << int(QtWarningMsg) << QStringLiteral(" Warning");
        QTest::newRow("critical") << int(QtCriticalMsg) << QStringLiteral("Critical");
        QTest::newRow("fatal") << int(QtFatalMsg) << QStringLiteral("   Fatal");
        // Info messages have no label of their own and appear as Unknown. All labels are padded on
        // the left to eight characters, the length of Critical.
        QTest::newRow("info") << int(QtInfoMsg) << QStringLiteral(" Unknown");
    }

    void lineFormat()
    {
        QFETCH(int, type);
        QFETCH(QString, level);
        const QString line = QString::fromUtf8(Korrin::Logger::formatLine(QtMsgType(type), QString::fromUtf8("\xC3\xA9t\xC3\xA9")));
        const QRegularExpression form(QStringLiteral("^\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} \\[(.{8})\\] (.*)\\n$"));
        const QRegularExpressionMatch m = form.match(line);
        QVERIFY2(m.hasMatch(), qPrintable(line));
        QCOMPARE(m.captured(1), level);
        QCOMPARE(m.captured(2), QString::fromUtf8("\xC3\xA9t\xC3\xA9"));
    }

    void fileIsRecreatedWhenRemoved()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("korrin.log"));
        QScopedPointer<Korrin::Logger> logger(Korrin::Logger::create(QStringLiteral("File"), path));
        logger->log(QtWarningMsg, QStringLiteral("first"));
        QVERIFY(readAll(path).endsWith("[ Warning] first\n"));
        // The logger is still open here. It has to notice that the file is gone, or the second
        // line would not appear under this path.
        QVERIFY(QFile::remove(path));
        logger->log(QtCriticalMsg, QStringLiteral("second"));
        const QByteArray content = readAll(path);
        QVERIFY(!content.contains("first"));
        QVERIFY(content.endsWith("[Critical] second\n"));
        logger.reset();
        // Destroying the logger ends the file with two empty lines.
        QVERIFY(readAll(path).endsWith("second\n\n\n"));
    }

    void methodNamesAreCaseSensitive_data()
    {
        QTest::addColumn<QString>("method");
        QTest::newRow("file") << QStringLiteral("file");
        QTest::newRow("System") << QStringLiteral("System");
    }

    void methodNamesAreCaseSensitive()
    {
        QFETCH(QString, method);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("korrin.log"));
        QScopedPointer<Korrin::Logger> logger(Korrin::Logger::create(method, path));
        // A name that differs from "File" only in case still gives a logger that can be called,
        // but it writes no file.
        logger->log(QtWarningMsg, QStringLiteral("line"));
        QVERIFY(!QFile::exists(path));
    }

    void iceLoggerFeedsQtLog()
    {
        previousHandler = qInstallMessageHandler(recordMessage);
        Ice::LoggerPtr logger = new Korrin::LoggerI;
        // A clone is the same object and the prefix is dropped, so the lines below carry only
        // "Ice: ".
        QCOMPARE(logger->cloneWithPrefix("prefix").get(), logger.get());
        QCOMPARE(logger->getPrefix(), std::string());
        logger->print("hello");
        logger->trace("Network", "connected");
        logger->warning("careful");
        logger->error("broken");
        // The handler is restored before the comparisons, because a failing QCOMPARE leaves the
        // function at once.
        qInstallMessageHandler(previousHandler);
        QCOMPARE(iceLines.size(), 4);
        QCOMPARE(iceLines.at(0), qMakePair(QByteArray("I"), QStringLiteral("Ice: hello")));
        QCOMPARE(iceLines.at(1), qMakePair(QByteArray("D"), QStringLiteral("Ice: Network: connected")));
        QCOMPARE(iceLines.at(2), qMakePair(QByteArray("W"), QStringLiteral("Ice: careful")));
        QCOMPARE(iceLines.at(3), qMakePair(QByteArray("C"), QStringLiteral("Ice: broken")));
    }
};

// Runs the tests with a core application only, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_Logger)
#include "tst_logger.moc"
