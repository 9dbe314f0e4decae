/*
 * Exercises the SQL-backed access control list storage against a real database built afresh for
 * each test. Every test starts from a storage loaded with the seeded lists, changes it through its
 * public calls or changes the table behind its back, then compares three views: what the storage
 * answers from memory, what the table holds, and which signals were emitted. Failure cases install
 * triggers or drop the table, and declare the expected log messages before the call that produces
 * them. Set-up must run in the order directory, database, storage, and teardown in reverse.
 */
#include "schemafixture.h"

#include <korrin/AccessRightsHelper.h>
#include <korrin/server/SqlACLStorage.h>
#include <korrin/server/SqlDatabase.h>

#include <QLoggingCategory>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <stdexcept>

using namespace Korrin;

namespace
{
// The right table as the access-control manager registers it: "*" 1,
// "korrin" 2, "korrin.user" 3, "korrin.user.password" 4,
// "korrin.usermanager" 5, "korrin.usermanager.user" 6,
// "korrin.usermanager.user.edit" 7.
class Rights : public AccessRightsHelper
{
public:
    // Registering a dotted name also registers its missing ancestors, so the order of these two
    // calls fixes the ids: the first takes 1 to 4, the second 5 to 7. Swapping them would break
    // the numeric rights expected in the tests.
    Rights()
    {
        registerRight(QStringLiteral("korrin.user.password"));
        registerRight(QStringLiteral("korrin.usermanager.user.edit"));
    }
};

// Matches either of the two critical messages a failed statement logs, so a test can expect both
// without depending on their order or on the database's error text.
const QRegularExpression AnyFailure(QStringLiteral("^(Error \\d while executing query|An error occured while trying)"));
} // namespace

class tst_SqlACLStorage : public QObject
{
    Q_OBJECT

private slots:
    // Only debug output is switched off; warnings and criticals must still get through because
    // ignoreMessage waits for them.
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("korrin.*.debug=false")); }
    void init();
    void cleanup();
    void loadsTheSeededLists();
    void changesPersistAndAreSignalled();
    void subjectIndexFollowsRemovals();
    void loadedRightsAreFilteredAndSorted();
    void subjectRemovedDropsEveryTarget();
    void refusalsTouchNothing();
    void failedStatementsChangeNothing();
    void unreadableTableThrows();

private:
    // The caller owns the returned storage, which works on the current _db and _rights.
    SqlACLStorage* load();
    QStringList rows() const;

    // Shared by every storage the tests load, so ids mean the same before and after a reload.
    Rights _rights;
    QScopedPointer<QTemporaryDir> _dir;
    QString _path;
    QScopedPointer<SqlDatabase> _db;
    QScopedPointer<SqlACLStorage> _storage;
    // Signals in order of emission, each written as "added target/subject", "changed ..." or
    // "removed ...".
    QStringList _signals;
};

void tst_SqlACLStorage::init()
{
    _dir.reset(new QTemporaryDir);
    _path = SchemaFixture::createDatabase(*_dir);
    _db.reset(new SqlDatabase(_path));
    // Loading comes before the connections below, so only changes made by a test are recorded. The
    // clear afterwards is needed because one test object serves all the test functions.
    _storage.reset(load());
    _signals.clear();
    connect(_storage.data(), &ACLStorage::aclAdded, this,
            [this](const QString& t, const QString& s) { _signals << QStringLiteral("added %1/%2").arg(t, s); });
    connect(_storage.data(), &ACLStorage::aclChanged, this,
            [this](const QString& t, const QString& s) { _signals << QStringLiteral("changed %1/%2").arg(t, s); });
    connect(_storage.data(), &ACLStorage::aclRemoved, this,
            [this](const QString& t, const QString& s) { _signals << QStringLiteral("removed %1/%2").arg(t, s); });
}

void tst_SqlACLStorage::cleanup()
{
    // The storage was given a bare pointer to the database, so it has to go first.
    _storage.reset();
    _db.reset();
}

SqlACLStorage* tst_SqlACLStorage::load()
{
    // Owned here until loading succeeds: if load throws, the storage is freed on the way out.
    std::unique_ptr<SqlACLStorage> storage(new SqlACLStorage(_db.data()));
    storage->load(&_rights);
    return storage.release();
}

QStringList tst_SqlACLStorage::rows() const
{
    // Reads the table by path instead of asking the storage, so a change that reached memory only
    // would show up. The fixed ordering lets two snapshots be compared directly.
    return SchemaFixture::column(_path, QStringLiteral("SELECT target || '|' || subject || '|' || rights || '|' || hsetid "
                                                       "FROM acls ORDER BY target, subject"));
}

void tst_SqlACLStorage::loadsTheSeededLists()
{
    // The administrator holds the right root on every target.
    const AccessControlList all = _storage->getACL(QStringLiteral("*"), QStringLiteral("u.1"));
    QCOMPARE(all.target, QStringLiteral("*"));
    QCOMPARE(all.rights, LongList({ 1 }));
    QCOMPARE(all.hSetId, Ice::Long(1));
    const AccessControlList own = _storage->getACL(QStringLiteral("u.1"), QStringLiteral("u.1"));
    QCOMPARE(own.rights, LongList({ 3, 7 }));
    QCOMPARE(_storage->getSubjects(QStringLiteral("*")), StringList({ QStringLiteral("u.1") }));

    // An unknown pair yields an empty list with set id 0 rather than an error, so callers
    // recognise it by the empty target or ask hasACL.
    const AccessControlList none = _storage->getACL(QStringLiteral("u.2"), QStringLiteral("u.1"));
    QVERIFY(none.target.isEmpty());
    QVERIFY(none.subject.isEmpty());
    QVERIFY(none.rights.isEmpty());
    QCOMPARE(none.hSetId, Ice::Long(0));
    QVERIFY(!_storage->hasACL(QStringLiteral("u.2"), QStringLiteral("u.1")));
}

void tst_SqlACLStorage::changesPersistAndAreSignalled()
{
    const QString target = QStringLiteral("u.*");
    QVERIFY(_storage->addACL(target, QStringLiteral("o"), { 7, 3 }, 2));
    QVERIFY(_storage->addACL(target, QStringLiteral("g.1"), { 4 }, 2, true)); // silent
    QCOMPARE(_signals, QStringList({ "added u.*/o" }));
    // Rights are stored as names separated by spaces, in the order given: { 7, 3 } puts the name
    // of 7 first.
    QVERIFY(rows().contains(QStringLiteral("u.*|o|korrin.usermanager.user.edit korrin.user|2")));

    QVERIFY(_storage->updateACL(target, QStringLiteral("o"), { 2 }, 3));
    QCOMPARE(_storage->getACL(target, QStringLiteral("o")).rights, LongList({ 2 }));
    QVERIFY(_storage->removeACL(target, QStringLiteral("g.1")));
    QCOMPARE(_signals, QStringList({ "added u.*/o", "changed u.*/o", "removed u.*/g.1" }));

    // A second storage on the same database knows only what the table holds, which shows that the
    // update and the removal were both persisted.
    QScopedPointer<SqlACLStorage> reloaded(load());
    const AccessControlList stored = reloaded->getACL(target, QStringLiteral("o"));
    QCOMPARE(stored.rights, LongList({ 2 }));
    QCOMPARE(stored.hSetId, Ice::Long(3));
    QVERIFY(!reloaded->hasACL(target, QStringLiteral("g.1")));
    QCOMPARE(reloaded->getSubjects(target), StringList({ QStringLiteral("o") }));
}

void tst_SqlACLStorage::subjectIndexFollowsRemovals()
{
    const QString target = QStringLiteral("g.5");
    QVERIFY(_storage->addACL(target, QStringLiteral("u.1"), { 2 }, 1));
    QVERIFY(_storage->addACL(target, QStringLiteral("h.1"), { 3 }, 1));
    // Subjects come back in the order they were added; sorting would put h.1 first.
    QCOMPARE(_storage->getSubjects(target), StringList({ QStringLiteral("u.1"), QStringLiteral("h.1") }));
    QCOMPARE(_storage->getACLs(target).size(), 2);
    QCOMPARE(_storage->getACLs(target).at(1).subject, QStringLiteral("h.1"));

    QVERIFY(_storage->removeACL(target, QStringLiteral("u.1")));
    QCOMPARE(_storage->getSubjects(target), StringList({ QStringLiteral("h.1") }));
    QVERIFY(_storage->removeACL(target, QStringLiteral("h.1")));
    QCOMPARE(_storage->getSubjects(target), StringList());
    QVERIFY(_storage->getACLs(target).isEmpty());

    // Announcing "*" as a removed target must not take away the administrator's list.
    _storage->targetRemoved(QStringLiteral("*"));
    QVERIFY(_storage->hasACL(QStringLiteral("*"), QStringLiteral("u.1")));
}

void tst_SqlACLStorage::loadedRightsAreFilteredAndSorted()
{
    // The row goes in after _storage was loaded, so a fresh storage is needed to see it. Its text
    // yields 4, an empty piece from the double space, an unknown name and 2; the middle two are
    // dropped and the rest sorted, giving { 2, 4 }.
    SchemaFixture::exec(_path, { QStringLiteral("INSERT INTO acls (target, subject, rights, hsetid) VALUES "
                                                "('k.4', 'u.1', 'korrin.user.password  no.such.right korrin', 1)") });
    QScopedPointer<SqlACLStorage> storage(load());
    QCOMPARE(storage->getACL(QStringLiteral("k.4"), QStringLiteral("u.1")).rights, LongList({ 2, 4 }));
}

void tst_SqlACLStorage::subjectRemovedDropsEveryTarget()
{
    for (const QString& target : { QStringLiteral("u.2"), QStringLiteral("g.2"), QStringLiteral("k.2") }) {
        QVERIFY(_storage->addACL(target, QStringLiteral("u.9"), { 2 }, 1));
        QVERIFY(_storage->addACL(target, QStringLiteral("o"), { 2 }, 1));
    }
    // Discards the six "added" entries from the loop, so the final check sees only what
    // subjectRemoved emits.
    _signals.clear();

    SchemaFixture::exec(_path, { SchemaFixture::failingTrigger(QStringLiteral("DELETE"), QStringLiteral("acls")) });
    // One expectation covers one message, and the failing delete logs two.
    QTest::ignoreMessage(QtCriticalMsg, AnyFailure);
    QTest::ignoreMessage(QtCriticalMsg, AnyFailure);
    _storage->subjectRemoved(QStringLiteral("u.9"));
    // With the delete refused by the database, the lists in memory must stay, so that a later call
    // can still remove them.
    QVERIFY(_storage->hasACL(QStringLiteral("g.2"), QStringLiteral("u.9")));
    SchemaFixture::exec(_path, { QStringLiteral("DROP TRIGGER fail_DELETE_acls") });

    _storage->subjectRemoved(QStringLiteral("u.9"));
    for (const QString& target : { QStringLiteral("u.2"), QStringLiteral("g.2"), QStringLiteral("k.2") }) {
        QVERIFY(!_storage->hasACL(target, QStringLiteral("u.9")));
        QCOMPARE(_storage->getSubjects(target), StringList({ QStringLiteral("o") }));
    }
    // Dropping a subject is silent: no aclRemoved is emitted for the three lists that went.
    QCOMPARE(_signals, QStringList());
    QCOMPARE(SchemaFixture::column(_path, QStringLiteral("SELECT count(*) FROM acls WHERE subject = 'u.9'")),
             QStringList({ QStringLiteral("0") }));
}

void tst_SqlACLStorage::refusalsTouchNothing()
{
    const QStringList before = rows();
    QTest::ignoreMessage(QtWarningMsg, "Duplicate Access Control List found for key '*/u.1'.");
    QVERIFY(!_storage->addACL(QStringLiteral("*"), QStringLiteral("u.1"), { 2 }, 1));
    // The stored list and its row survive a second add of the pair.
    QCOMPARE(rows(), before);
    QCOMPARE(_storage->getACL(QStringLiteral("*"), QStringLiteral("u.1")).rights, LongList({ 1 }));

    QTest::ignoreMessage(QtWarningMsg, "Could not locate Access Control List for key 'u.3/u.1'");
    // Updating a pair that does not exist is refused and must not create it.
    QVERIFY(!_storage->updateACL(QStringLiteral("u.3"), QStringLiteral("u.1"), { 2 }, 1));
    QVERIFY(!_storage->hasACL(QStringLiteral("u.3"), QStringLiteral("u.1")));
    QCOMPARE(rows(), before);
    QCOMPARE(_signals, QStringList());
}

void tst_SqlACLStorage::failedStatementsChangeNothing()
{
    SchemaFixture::exec(_path, { SchemaFixture::failingTrigger(QStringLiteral("INSERT"), QStringLiteral("acls")),
                                 SchemaFixture::failingTrigger(QStringLiteral("UPDATE"), QStringLiteral("acls")),
                                 SchemaFixture::failingTrigger(QStringLiteral("DELETE"), QStringLiteral("acls")) });
    // Three refused statements at two messages each make six.
    for (int i = 0; i < 6; ++i) {
        QTest::ignoreMessage(QtCriticalMsg, AnyFailure);
    }
    QVERIFY(!_storage->addACL(QStringLiteral("u.2"), QStringLiteral("o"), { 2 }, 1));
    QVERIFY(!_storage->hasACL(QStringLiteral("u.2"), QStringLiteral("o")));
    // Update and remove use seeded pairs, because an unknown pair would be turned down before any
    // statement reached the trigger.
    QVERIFY(!_storage->updateACL(QStringLiteral("u.1"), QStringLiteral("u.1"), { 2 }, 1));
    QCOMPARE(_storage->getACL(QStringLiteral("u.1"), QStringLiteral("u.1")).rights, LongList({ 3, 7 }));
    QVERIFY(!_storage->removeACL(QStringLiteral("*"), QStringLiteral("u.1")));
    QVERIFY(_storage->hasACL(QStringLiteral("*"), QStringLiteral("u.1")));
    QCOMPARE(_signals, QStringList());
}

void tst_SqlACLStorage::unreadableTableThrows()
{
    SchemaFixture::exec(_path, { QStringLiteral("DROP TABLE acls") });
    // The missing table may be noticed when the query is prepared or when it is executed, so both
    // wordings are accepted.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("^Error \\d while (preparing|executing) query")));
    try {
        // If load unexpectedly succeeds, the storage is freed before the test is failed.
        delete load();
        QFAIL("no exception");
    } catch (const std::runtime_error& e) {
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("SqlACLStorage: Unable to read Access Control List from database."));
    }
}

// Runs the tests under a core application, with no display needed. The moc output is included
// below because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(tst_SqlACLStorage)
#include "tst_sqlaclstorage.moc"
