/*
 * Checks that SqlHSetStorage keeps its ladder of ranked sets the same in memory, in the hsets
 * table and in the signals it emits while sets are added, removed and moved. Tests that change the
 * ladder write it to the database with setUp(), act on _storage, and compare ranks() and _signals;
 * several then load a second storage from the same database to see what was really stored. A load
 * that is meant to end the process runs in a second copy of this executable, which main()
 * recognises by the HSET_LOAD_ONLY variable.
 */
#include "schemafixture.h"

#include <korrin/server/SqlDatabase.h>
#include <korrin/server/SqlHSetStorage.h>

#include <QLoggingCategory>
#include <QProcess>
#include <QtTest>

#include <stdexcept>

#include <sys/resource.h>

using namespace Korrin;

// Position i belongs to the set with id i + 1, so { 0, -1, 1 } reads: set 1 at rank 0, set 2 gone,
// set 3 at rank 1.
typedef QList<qlonglong> Ranks;
Q_DECLARE_METATYPE(Ranks)

class tst_SqlHSetStorage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("korrin.*.debug=false")); }
    void init();
    void cleanup();
    void loadsTheSeededTopSet();
    void addShiftsTheRunBelow_data();
    void addShiftsTheRunBelow();
    void addRefusesANegativeRank();
    void removeClosesTheGap();
    void removeRefusals_data();
    void removeRefusals();
    void updateMovesTheSet_data();
    void updateMovesTheSet();
    void updateRefusals();
    void failedWritesChangeNothing();
    void unreadableTableThrows();
    void unusableLadderEndsTheProcess_data();
    void unusableLadderEndsTheProcess();

private:
    // Replaces the sets by one per rank: ids 1, 2, ... in the given order,
    // named "s<rank>".
    void setUp(const Ranks& ranks);
    // Rank of each set of setUp, by id; -1 for a set no longer stored.
    Ranks ranks(HSetStorage& storage, int count) const;
    // Appends each signal of the storage to _signals as text such as "changed 3", in the order of
    // emission.
    void record(HSetStorage& storage);

    // Members are destroyed in reverse order, so the storage goes before the database it points
    // to, and the directory with the file goes last.
    QScopedPointer<QTemporaryDir> _dir;
    QString _path;
    QScopedPointer<SqlDatabase> _db;
    QScopedPointer<SqlHSetStorage> _storage;
    QStringList _signals;
};

void tst_SqlHSetStorage::init()
{
    _dir.reset(new QTemporaryDir);
    _path = SchemaFixture::createDatabase(*_dir);
    _db.reset(new SqlDatabase(_path));
    // The test object lives through the whole run, so signals of the previous test or data row
    // would otherwise still be listed.
    _signals.clear();
}

void tst_SqlHSetStorage::cleanup()
{
    // The storage was given a bare pointer to the database and therefore has to go first. QtTest
    // calls cleanup() after a failed test too.
    _storage.reset();
    _db.reset();
}

void tst_SqlHSetStorage::setUp(const Ranks& ranks)
{
    // The fixture's seeded set has to go as well, since it holds id 1 and rank 0.
    QStringList statements = { QStringLiteral("DELETE FROM hsets") };
    for (int i = 0; i < ranks.size(); ++i) {
        // Marker %2 occurs twice and both are filled by the second arg(): ranks { 0, 2 } give (1,
        // 0, 's0') and (2, 2, 's2').
        statements << QStringLiteral("INSERT INTO hsets (id, rank, name, description) VALUES (%1, %2, 's%2', '')")
                          .arg(i + 1)
                          .arg(ranks.at(i));
    }
    SchemaFixture::exec(_path, statements);
    _storage.reset(new SqlHSetStorage(_db.data()));
    _storage->_init();
    // Connected only after the load, so _signals holds nothing but what the test itself causes.
    record(*_storage);
}

Ranks tst_SqlHSetStorage::ranks(HSetStorage& storage, int count) const
{
    Ranks result;
    for (int id = 1; id <= count; ++id) {
        // An unknown id does not throw but gives a set with id -1, which becomes the -1 in the
        // list. Sets with ids above count, such as one just added, are left out.
        const HierarchicalSet set = storage.getHSet(id);
        result << (set.id == -1 ? -1 : qlonglong(set.rank));
    }
    return result;
}

void tst_SqlHSetStorage::record(HSetStorage& storage)
{
    connect(&storage, &HSetStorage::hSetAdded, this, [this](qlonglong id) { _signals << QStringLiteral("added %1").arg(id); });
    connect(&storage, &HSetStorage::hSetChanged, this, [this](qlonglong id) { _signals << QStringLiteral("changed %1").arg(id); });
    connect(&storage, &HSetStorage::hSetRemoved, this, [this](qlonglong id) { _signals << QStringLiteral("removed %1").arg(id); });
}

void tst_SqlHSetStorage::loadsTheSeededTopSet()
{
    // Uses a storage of its own, because setUp() would delete the seeded set that is under test.
    SqlHSetStorage storage(_db.data());
    storage._init();
    const HierarchicalSet top = storage.getHSet(1);
    QCOMPARE(top.id, Ice::Long(1));
    QCOMPARE(top.rank, Ice::Long(0));
    QCOMPARE(top.name, QStringLiteral("Top"));
    QCOMPARE(storage.getHSets().size(), 1);
    QCOMPARE(storage.getFirstRankedHSetId(), 1);
    QCOMPARE(storage.getLastRankedHSetId(), 1);

    const HierarchicalSet unknown = storage.getHSet(99);
    QCOMPARE(unknown.id, Ice::Long(-1));
    QVERIFY(!storage.hasHSet(99));
}

void tst_SqlHSetStorage::addShiftsTheRunBelow_data()
{
    QTest::addColumn<Ranks>("before");
    QTest::addColumn<qlonglong>("rank");
    QTest::addColumn<Ranks>("after");
    QTest::addColumn<QStringList>("signalled"); // the new set is id 0 here
    // The new set takes rank 1, so the sets at ranks 1 and 2 move to 2 and 3. The gap at 3 ends
    // the run and rank 4 stays. Signals for the run come from its lower end: set 3 before set 2.
    QTest::newRow("occupied") << Ranks({ 0, 1, 2, 4 }) << 1LL << Ranks({ 0, 2, 3, 4 })
                              << QStringList({ "added 0", "changed 3", "changed 2" });
    // Rank 3 is the gap, so no other set has to make room and only the new one is signalled.
    QTest::newRow("free") << Ranks({ 0, 1, 2, 4 }) << 3LL << Ranks({ 0, 1, 2, 4 }) << QStringList({ "added 0" });
    QTest::newRow("after last") << Ranks({ 0, 1 }) << 5LL << Ranks({ 0, 1 }) << QStringList({ "added 0" });
    // Even the set at rank 0 gives way: { 0, 1 } becomes { 1, 2 } and the new set is on top.
    QTest::newRow("top") << Ranks({ 0, 1 }) << 0LL << Ranks({ 1, 2 })
                         << QStringList({ "added 0", "changed 2", "changed 1" });
}

void tst_SqlHSetStorage::addShiftsTheRunBelow()
{
    QFETCH(Ranks, before);
    QFETCH(qlonglong, rank);
    QFETCH(Ranks, after);
    QFETCH(QStringList, signalled);
    setUp(before);

    const qlonglong id = _storage->addHSet(rank, QStringLiteral("new"), QStringLiteral("desc"));
    // setUp() used up the ids 1 to before.size(), so a smaller id would belong to an existing set.
    QVERIFY(id > before.size());
    signalled.replaceInStrings(QStringLiteral("added 0"), QStringLiteral("added %1").arg(id));
    QCOMPARE(_signals, signalled);
    QCOMPARE(ranks(*_storage, before.size()), after);
    QCOMPARE(_storage->getHSet(id).rank, Ice::Long(rank));

    // Reads the table afresh: the shifted ranks must have been written as well, not just changed
    // in memory.
    SqlHSetStorage reloaded(_db.data());
    reloaded._init();
    QCOMPARE(ranks(reloaded, before.size()), after);
    QCOMPARE(reloaded.getHSet(id).name, QStringLiteral("new"));
    QCOMPARE(reloaded.getHSet(id).rank, Ice::Long(rank));
}

// A negative rank would outrank the administrators' set at rank 0.
void tst_SqlHSetStorage::addRefusesANegativeRank()
{
    setUp({ 0, 1 });
    // Given as plain text and not as a regular expression, the message has to match in full.
    QTest::ignoreMessage(QtWarningMsg, "Trying to add Hierarchical set with name 'new' at invalid rank '-1'.");
    QCOMPARE(_storage->addHSet(-1, QStringLiteral("new"), QString()), -1LL);
    QCOMPARE(_signals, QStringList());
    QCOMPARE(_storage->getHSets().size(), 2);
    QCOMPARE(_storage->getFirstRankedHSetId(), 1LL);
    SqlHSetStorage reloaded(_db.data());
    reloaded._init();
    QCOMPARE(reloaded.getHSets().size(), 2);
    QCOMPARE(reloaded.getFirstRankedHSetId(), 1LL);
}

void tst_SqlHSetStorage::removeClosesTheGap()
{
    setUp({ 0, 1, 2, 3, 5 });
    // Set 2 leaves rank 1, so ranks 2 and 3 close up to 1 and 2. The gap at 4 ends the run and set
    // 5 keeps rank 5. Here the signals come from the upper end, the reverse of an insertion.
    QVERIFY(_storage->removeHSet(2));
    QCOMPARE(_signals, QStringList({ "removed 2", "changed 3", "changed 4" }));
    QCOMPARE(ranks(*_storage, 5), Ranks({ 0, -1, 1, 2, 5 }));
    QCOMPARE(_storage->getLastRankedHSetId(), 5);

    SqlHSetStorage reloaded(_db.data());
    reloaded._init();
    QCOMPARE(ranks(reloaded, 5), Ranks({ 0, -1, 1, 2, 5 }));
}

void tst_SqlHSetStorage::removeRefusals_data()
{
    QTest::addColumn<Ranks>("before");
    QTest::addColumn<qlonglong>("id");
    QTest::addColumn<QString>("warning");
    QTest::newRow("last set") << Ranks({ 0 }) << 1LL << "Could not remove last Hierarchical set";
    // The count is looked at before the id: with one set left, even an unknown id gets the warning
    // about the last set. It takes two sets to reach the lookup.
    QTest::newRow("unknown, one left") << Ranks({ 0 }) << 9LL << "Could not remove last Hierarchical set";
    QTest::newRow("unknown") << Ranks({ 0, 1 }) << 9LL << "Could not locate Hierarchical set with Id '9'";
}

void tst_SqlHSetStorage::removeRefusals()
{
    QFETCH(Ranks, before);
    QFETCH(qlonglong, id);
    QFETCH(QString, warning);
    setUp(before);
    QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    QVERIFY(!_storage->removeHSet(id));
    QCOMPARE(ranks(*_storage, before.size()), before);
    QCOMPARE(_signals, QStringList());
}

void tst_SqlHSetStorage::updateMovesTheSet_data()
{
    QTest::addColumn<Ranks>("before");
    QTest::addColumn<qlonglong>("id");
    QTest::addColumn<qlonglong>("rank");
    QTest::addColumn<Ranks>("after");
    QTest::addColumn<QStringList>("signalled");
    // Set 4 goes from rank 3 to 1, and sets 2 and 3 on the way each move down by one. The moved
    // set is signalled first, then its neighbours starting from the rank it left.
    QTest::newRow("up") << Ranks({ 0, 1, 2, 3, 4 }) << 4LL << 1LL << Ranks({ 0, 2, 3, 1, 4 })
                        << QStringList({ "changed 4", "changed 3", "changed 2" });
    // Set 2 goes from rank 1 to 3, and sets 3 and 4 move up to 1 and 2.
    QTest::newRow("down") << Ranks({ 0, 1, 2, 3, 4 }) << 2LL << 3LL << Ranks({ 0, 3, 1, 2, 4 })
                          << QStringList({ "changed 2", "changed 3", "changed 4" });
    // Leaving a rank closes the gap as a removal does: set 3 moves from rank 2 to 1, although set
    // 2 lands on 7, far from any other set.
    QTest::newRow("to a free rank") << Ranks({ 0, 1, 2 }) << 2LL << 7LL << Ranks({ 0, 7, 1 })
                                    << QStringList({ "changed 2", "changed 3" });
    // No rank changes, but the test also renames the set, and that alone is signalled.
    QTest::newRow("same rank") << Ranks({ 0, 1 }) << 2LL << 1LL << Ranks({ 0, 1 }) << QStringList({ "changed 2" });
}

void tst_SqlHSetStorage::updateMovesTheSet()
{
    QFETCH(Ranks, before);
    QFETCH(qlonglong, id);
    QFETCH(qlonglong, rank);
    QFETCH(Ranks, after);
    QFETCH(QStringList, signalled);
    setUp(before);

    // Edits a local object; the storage learns of the new rank and name only through updateHSet().
    HierarchicalSet set = _storage->getHSet(id);
    set.rank = rank;
    set.name = QStringLiteral("moved");
    QVERIFY(_storage->updateHSet(set));
    QCOMPARE(_signals, signalled);
    QCOMPARE(ranks(*_storage, before.size()), after);
    QCOMPARE(_storage->getHSet(id).name, QStringLiteral("moved"));

    SqlHSetStorage reloaded(_db.data());
    reloaded._init();
    QCOMPARE(ranks(reloaded, before.size()), after);
    QCOMPARE(reloaded.getHSet(id).name, QStringLiteral("moved"));
}

void tst_SqlHSetStorage::updateRefusals()
{
    setUp({ 0, 1, 2, 4 });
    HierarchicalSet set = _storage->getHSet(2);

    set.rank = -1;
    QTest::ignoreMessage(QtWarningMsg, "Trying to set invalid rank to Hierarchical set with Id '2'.");
    QVERIFY(!_storage->updateHSet(set));

    // A valid rank again, so that the unknown id is the only reason left to refuse.
    set.rank = 1;
    set.id = 42;
    QTest::ignoreMessage(QtWarningMsg, "Could not locate Hierarchical set with Id '42'");
    QVERIFY(!_storage->updateHSet(set));

    // Moving down across a gap: the pull up stops at the gap and rank 4 stays
    // held, so the move is refused rather than putting two sets on rank 4.
    set = _storage->getHSet(2);
    // Set 3 could move from rank 2 to 1, but nothing follows at 3, so set 4 would still be at rank
    // 4.
    set.rank = 4;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Could not move Hierarchical set with Id '2'")));
    QVERIFY(!_storage->updateHSet(set));
    QCOMPARE(ranks(*_storage, 4), Ranks({ 0, 1, 2, 4 }));
    // Has to stand before the loop below, whose successful updates do emit signals even though the
    // ranks stay the same.
    QCOMPARE(_signals, QStringList());

    // Every rank still names exactly its set.
    for (int id = 1; id <= 4; ++id) {
        HierarchicalSet same = _storage->getHSet(id);
        QVERIFY(_storage->updateHSet(same));
    }
    QCOMPARE(ranks(*_storage, 4), Ranks({ 0, 1, 2, 4 }));
    QCOMPARE(_storage->getLastRankedHSetId(), 4);
}

void tst_SqlHSetStorage::failedWritesChangeNothing()
{
    setUp({ 0, 1, 2 });
    // The triggers go in after setUp(), whose own DELETE and INSERT they would stop. The UPDATE
    // trigger fires for set 3 alone; updates of other sets pass it.
    SchemaFixture::exec(_path, { SchemaFixture::failingTrigger(QStringLiteral("INSERT"), QStringLiteral("hsets")),
                                 SchemaFixture::failingTrigger(QStringLiteral("UPDATE"), QStringLiteral("hsets"),
                                                               QStringLiteral("NEW.id = 3")),
                                 SchemaFixture::failingTrigger(QStringLiteral("DELETE"), QStringLiteral("hsets")) });
    // Each failing call logs two critical messages, and the pattern accepts either text. It is
    // announced twice per call because one announcement covers one message.
    const QRegularExpression anyError(QStringLiteral("^(Error \\d while executing query|An error occured while trying)"));

    QTest::ignoreMessage(QtCriticalMsg, anyError);
    QTest::ignoreMessage(QtCriticalMsg, anyError);
    // Rank 1 is occupied, so this add would also have to shift sets 2 and 3; they must keep their
    // ranks when it fails.
    QCOMPARE(_storage->addHSet(1, QStringLiteral("new"), QString()), -1LL);
    QCOMPARE(ranks(*_storage, 3), Ranks({ 0, 1, 2 }));

    HierarchicalSet set = _storage->getHSet(3);
    set.rank = 1;
    QTest::ignoreMessage(QtCriticalMsg, anyError);
    QTest::ignoreMessage(QtCriticalMsg, anyError);
    QVERIFY(!_storage->updateHSet(set));
    QCOMPARE(ranks(*_storage, 3), Ranks({ 0, 1, 2 }));

    QTest::ignoreMessage(QtCriticalMsg, anyError);
    QTest::ignoreMessage(QtCriticalMsg, anyError);
    QVERIFY(!_storage->removeHSet(2));
    QCOMPARE(ranks(*_storage, 3), Ranks({ 0, 1, 2 }));
    QCOMPARE(_signals, QStringList());
}

void tst_SqlHSetStorage::unreadableTableThrows()
{
    SchemaFixture::exec(_path, { QStringLiteral("DROP TABLE hsets") });
    SqlHSetStorage storage(_db.data());
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("^Error \\d while preparing query")));
    try {
        // A table that cannot be read gives an exception the caller can catch, unlike a readable
        // table with an unusable ladder, which ends the process.
        storage._init();
        QFAIL("no exception");
    } catch (const std::runtime_error& e) {
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("SqlHSetStorage: Unable to read Hierarchical sets from database."));
    }
}

void tst_SqlHSetStorage::unusableLadderEndsTheProcess_data()
{
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("empty") << QStringList({ "DELETE FROM hsets" })
                           << QStringList({ "Could not read any Hierarchical set from database." });
    // The seeded set "Top" already holds rank 0, so the second row for that rank cannot be placed.
    QTest::newRow("shared rank") << QStringList({ "INSERT INTO hsets (rank, name) VALUES (0, 'second top')" })
                                 << QStringList({ "Trying to insert Hierarchical set with name 'second top' at rank '0' "
                                                  "which is already used.",
                                                  "Failed to initialize Hierarchical sets from database." });
}

void tst_SqlHSetStorage::unusableLadderEndsTheProcess()
{
    QFETCH(QStringList, statements);
    QFETCH(QStringList, messages);
    SchemaFixture::exec(_path, statements);

    // The load runs in a child process (see main), which must die.
    QProcess child;
    // The child gets a copy of the environment with the extra variable. This process stays without
    // it.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HSET_LOAD_ONLY"), _path);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    // If the child hangs, the test fails after 30 seconds and the QProcess destructor kills it.
    QVERIFY(child.waitForFinished(30000));
    // An uncaught exception would end in a crash exit too, so the exit status alone does not prove
    // the cause; the messages checked below do.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    const QString err = QString::fromUtf8(child.readAllStandardError());
    for (const QString& message : messages) {
        QVERIFY2(err.contains(message), qPrintable(err));
    }
}

// Written by hand in place of a QTEST macro, because the child must load a database and not run
// the tests again.
int main(int argc, char** argv)
{
    const QByteArray loadOnly = qgetenv("HSET_LOAD_ONLY");
    // An unset and an empty variable look the same here, and both lead to the normal test run.
    if (!loadOnly.isEmpty()) {
        const rlimit noCore = { 0, 0 }; // the abort is expected: leave no core file
        setrlimit(RLIMIT_CORE, &noCore);
        QCoreApplication app(argc, argv);
        SqlDatabase db(QString::fromLocal8Bit(loadOnly));
        SqlHSetStorage storage(&db);
        // The expected end of the child. The return is reached only if the ladder loads, and the
        // parent then sees a normal exit and fails its test.
        storage._init();
        return 0;
    }
    QCoreApplication app(argc, argv);
    tst_SqlHSetStorage test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_sqlhsetstorage.moc"
