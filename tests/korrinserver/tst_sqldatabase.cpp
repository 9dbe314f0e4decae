/*
 * Drives SqlDatabase::executeQuery against real SQLite files and pins down what callers may rely
 * on: the id an insert returns, rows appended to the caller's list, values bound as text, and -1
 * with a logged error on failure. init() builds a fresh file with one table before each test
 * function, and SqlDatabase opens it afterwards. Errors that a test provokes are announced with
 * QTest::ignoreMessage before the call, and QtTest fails the test if the announced message does
 * not come.
 */
#include "schemafixture.h"

#include <korrin/server/SqlDatabase.h>

#include <QLoggingCategory>
#include <QSqlRecord>
#include <QtTest>

#include <stdexcept>

using Korrin::SqlDatabase;

namespace
{
// Global because a Qt message handler is a plain function and cannot carry a test object along.
QStringList g_messages;

void collect(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    g_messages << QStringLiteral("%1: %2").arg(QString::fromLatin1(context.category), message);
}
} // namespace

class tst_SqlDatabase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("korrin.*.debug=false")); }
    void init();
    void missingFileThrows();
    void insertReturnsIdAndSelectAppendsRows();
    void valuesBindAsText();
    void failuresReturnMinusOne_data();
    void failuresReturnMinusOne();
    void shorterValueListIsRefusedOnReuse();
    void foreignKeysAreEnforced();
    void openFailureReportedByEveryCall();
    void traceShowsStatementButNoValue();

private:
    QTemporaryDir _dir;
    QString _path;
};

void tst_SqlDatabase::init()
{
    QVERIFY(_dir.isValid());
    // The function name leaves out the data row, so the three rows of failuresReturnMinusOne() use
    // the same path, and the file of the previous row has to go first.
    _path = _dir.filePath(QStringLiteral("%1.db").arg(QTest::currentTestFunction()));
    QFile::remove(_path);
    QFile file(_path);
    QVERIFY(file.open(QIODevice::WriteOnly)); // an empty file is an empty database
    file.close();
    SchemaFixture::exec(_path, { QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT, b TEXT)") });
}

void tst_SqlDatabase::missingFileThrows()
{
    const QString missing = _dir.filePath(QStringLiteral("missing.db"));
    try {
        SqlDatabase db(missing);
        QFAIL("no exception");
    } catch (const std::runtime_error& e) {
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("The database file does not exist: ") + missing);
    }
    // SQLite by default creates a file that it is asked to open, so a file here would mean that
    // the check came after the open.
    QVERIFY(!QFile::exists(missing));
}

void tst_SqlDatabase::insertReturnsIdAndSelectAppendsRows()
{
    SqlDatabase db(_path);
    const QString insert = QStringLiteral("INSERT INTO t (a, b) VALUES (?, ?)");
    QCOMPARE(db.executeQuery(insert, { QStringLiteral("x"), 1 }), 1);
    QCOMPARE(db.executeQuery(insert, { QStringLiteral("y"), 2 }), 2);
    QCOMPARE(db.executeQuery(insert, { QStringLiteral("z"), 3 }), 3);

    const QString select = QStringLiteral("SELECT a FROM t ORDER BY id");
    // Without a list the rows are dropped, and the call still counts as a success.
    QVERIFY(db.executeQuery(select, {}, nullptr) != -1);

    QList<QSqlRecord> records;
    // Two records stand in the list beforehand: 2 + 3 rows make 5, with "x" at index 2 and "z" at
    // index 4.
    records << QSqlRecord() << QSqlRecord();
    QVERIFY(db.executeQuery(select, {}, &records) != -1);
    QCOMPARE(records.size(), 5);
    QCOMPARE(records.at(2).value(0).toString(), QStringLiteral("x"));
    QCOMPARE(records.at(4).value(0).toString(), QStringLiteral("z"));
}

void tst_SqlDatabase::valuesBindAsText()
{
    SqlDatabase db(_path);
    QList<QSqlRecord> records;
    // A bare marker has no column whose affinity could convert the value, so typeof() tells how it
    // was bound.
    const QString select = QStringLiteral("SELECT typeof(?), ?");
    QVERIFY(db.executeQuery(select, { 42, 42 }, &records) != -1);
    QVERIFY(db.executeQuery(select, { QStringLiteral("42"), QStringLiteral("42") }, &records) != -1);
    QVERIFY(db.executeQuery(select, { QVariant(), QVariant() }, &records) != -1);
    QCOMPARE(records.size(), 3);
    QCOMPARE(records.at(0).value(0).toString(), QStringLiteral("text"));
    QCOMPARE(records.at(0).value(1), records.at(1).value(1));
    QCOMPARE(records.at(2).value(0).toString(), QStringLiteral("text"));
    // An invalid QVariant arrives as empty text and not as NULL, which matters to a caller that
    // later looks for IS NULL.
    QVERIFY(!records.at(2).value(1).isNull());
    QCOMPARE(records.at(2).value(1).toString(), QString());
}

void tst_SqlDatabase::failuresReturnMinusOne_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QString>("message");
    QTest::newRow("syntax") << QStringLiteral("SELEC a FROM t") << QVariantList()
                            << QStringLiteral("Error 2 while preparing query ");
    QTest::newRow("unknown table") << QStringLiteral("SELECT * FROM nowhere") << QVariantList()
                                   << QStringLiteral("Error 2 while preparing query ");
    // Id 7 is taken by the row that failuresReturnMinusOne() inserts. The messages serve as
    // regular expressions, which is why this one can leave the digit open.
    QTest::newRow("constraint") << QStringLiteral("INSERT INTO t (id, a) VALUES (?, ?)")
                                << QVariantList({ 7, QStringLiteral("dup") })
                                << QStringLiteral("Error \\d while executing query ");
}

void tst_SqlDatabase::failuresReturnMinusOne()
{
    QFETCH(QString, statement);
    QFETCH(QVariantList, values);
    QFETCH(QString, message);
    SchemaFixture::exec(_path, { QStringLiteral("INSERT INTO t (id, a) VALUES (7, 'seven')") });

    SqlDatabase db(_path);
    QList<QSqlRecord> records;
    records << QSqlRecord();
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QLatin1Char('^') + message));
    QCOMPARE(db.executeQuery(statement, values, &records), -1);
    // Still just the record put in beforehand: a failed call adds nothing to the list.
    QCOMPARE(records.size(), 1);
    // The object stays usable after a failure.
    QVERIFY(db.executeQuery(QStringLiteral("SELECT a FROM t"), {}, &records) != -1);
    QCOMPARE(records.size(), 2);
}

void tst_SqlDatabase::shorterValueListIsRefusedOnReuse()
{
    SqlDatabase db(_path);
    const QString insert = QStringLiteral("INSERT INTO t (a, b) VALUES (?, ?)");
    QCOMPARE(db.executeQuery(insert, { QStringLiteral("first"), QStringLiteral("secret") }), 1);
    // The cached statement still holds "secret" at its second marker.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("^Error 2 while executing query")));
    QCOMPARE(db.executeQuery(insert, { QStringLiteral("second") }), -1);
    // Read back from the file to show that no row pairing "second" with the old "secret" was
    // written.
    QCOMPARE(SchemaFixture::column(_path, QStringLiteral("SELECT a FROM t")), QStringList({ QStringLiteral("first") }));
}

void tst_SqlDatabase::foreignKeysAreEnforced()
{
    SchemaFixture::exec(_path, { QStringLiteral("CREATE TABLE child (id INTEGER PRIMARY KEY, "
                                                "parent INTEGER REFERENCES t(id))") });
    // SQLite by default leaves REFERENCES unchecked until a connection switches the check on.
    // Table t is empty here, so parent 99 cannot exist.
    SqlDatabase db(_path);
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("^Error \\d while executing query")));
    QCOMPARE(db.executeQuery(QStringLiteral("INSERT INTO child (parent) VALUES (?)"), { 99 }), -1);
}

void tst_SqlDatabase::openFailureReportedByEveryCall()
{
    // A directory exists but cannot be opened as a database.
    const QString dirPath = _dir.filePath(QStringLiteral("adirectory"));
    QVERIFY(QDir().mkpath(dirPath));
    // The constructor accepts the path because it exists, and the failure shows at the first
    // query. The second round checks that a failed open is reported again and not just once.
    SqlDatabase db(dirPath);
    for (int i = 0; i < 2; ++i) {
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("^Error opening database: ")));
        QCOMPARE(db.executeQuery(QStringLiteral("SELECT 1"), {}), -1);
    }
}

void tst_SqlDatabase::traceShowsStatementButNoValue()
{
    SqlDatabase db(_path);
    QLoggingCategory::setFilterRules(QStringLiteral("korrin.db.debug=true"));
    g_messages.clear();
    // Installed for the one call and taken out before the checks, so that their failures reach
    // QtTest's own handler.
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    db.executeQuery(QStringLiteral("INSERT INTO t (a, b) VALUES (?, ?)"),
                    { QStringLiteral("hunter2-secret"), QStringLiteral("k3y-material") });
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QStringLiteral("korrin.*.debug=false"));

    const QString all = g_messages.join(QLatin1Char('\n'));
    QVERIFY2(all.contains(QStringLiteral("INSERT INTO t (a, b) VALUES (?, ?)")), qPrintable(all));
    QVERIFY(all.contains(QStringLiteral("korrin.db")));
    // The start of each value is searched for, so a value printed only in part is caught as well.
    QVERIFY(!all.contains(QStringLiteral("hunter2")));
    QVERIFY(!all.contains(QStringLiteral("k3y")));
}

QTEST_GUILESS_MAIN(tst_SqlDatabase)
#include "tst_sqldatabase.moc"
