// The schema tool: the file it makes opens with every storage, and its
// administrator logs in and holds every right.
#include "schemafixture.h"

#include <korrin/AccessRightsHelper.h>
#include <korrin/server/SqlACLStorage.h>
#include <korrin/server/SqlDatabase.h>
#include <korrin/server/SqlHSetStorage.h>
#include <korrin/server/SqlPermissionsStorage.h>
#include <korrin/server/SqlUserStorage.h>

#include <QFileInfo>
#include <QLoggingCategory>
#include <QtTest>

using namespace Korrin;

namespace
{
// "*" is 1; "korrin.user" comes after its prefix "korrin" as 3.
class RootOnly : public AccessRightsHelper
{
public:
    // registerRight() adds the prefix as a right of its own, which is why the one call here leads
    // to number 3. The expected lists further down depend on this numbering.
    RootOnly() { registerRight(QStringLiteral("korrin.user")); }
};
} // namespace

class tst_KorrinSchema : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyTableHasItsColumns_data();
    void everyTableHasItsColumns();
    void administratorLogsInAndHoldsEveryRight();
    void generatedPasswordIsPrintedOnce();
    void refusesToOverwrite_data();
    void refusesToOverwrite();
    void requiresDb();

private:
    // Shared by the whole run, so each case has to use file names of its own; the tool refuses a
    // path that exists.
    QTemporaryDir _dir;
    // The database made once in initTestCase(); the column checks only read it.
    QString _seeded;
};

void tst_KorrinSchema::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("korrin.*.debug=false"));
    _seeded = SchemaFixture::createDatabase(_dir);
}

void tst_KorrinSchema::everyTableHasItsColumns_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    QTest::newRow("auth") << "auth" << QStringList({ "userName", "password", "salt" });
    QTest::newRow("users") << "users"
                           << QStringList({ "id", "name", "isEnabled", "createdOn", "modifiedOn", "hsetid", "firstname",
                                            "lastname" });
    QTest::newRow("groups") << "groups" << QStringList({ "id", "name", "createdOn", "modifiedOn", "hsetid" });
    QTest::newRow("join_groups_users") << "join_groups_users" << QStringList({ "userId", "groupId" });
    QTest::newRow("api_keys") << "api_keys" << QStringList({ "id", "key", "userId", "description", "builtin" });
    QTest::newRow("hsets") << "hsets" << QStringList({ "id", "rank", "name", "description" });
    QTest::newRow("acls") << "acls" << QStringList({ "target", "subject", "rights", "hsetid" });
}

void tst_KorrinSchema::everyTableHasItsColumns()
{
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    QCOMPARE(SchemaFixture::column(_seeded, QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table)), columns);
}

void tst_KorrinSchema::administratorLogsInAndHoldsEveryRight()
{
    const QString path = _dir.filePath(QStringLiteral("boss.db"));
    QByteArray out;
    QCOMPARE(SchemaFixture::runTool({ "--db", path, "--admin", "boss", "--admin-password", "b0ss pw" }, &out), 0);
    QVERIFY(!out.contains("b0ss pw")); // a given password is not echoed
    // The file holds password data: no read or write bit for the group or others may be set. The
    // owner's bits are left out of the mask.
    QCOMPARE(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
             QFile::Permissions());

    SqlPermissionsStorage permissions(path);
    QVERIFY(permissions.checkPermissions(QStringLiteral("boss"), QStringLiteral("b0ss pw"), false));
    // A wrong password has to fail, otherwise the check above would prove little.
    QVERIFY(!permissions.checkPermissions(QStringLiteral("boss"), QStringLiteral("admin"), false));

    SqlDatabase db(path);
    // Declared after db, so the storage is deleted before the database it works on.
    QScopedPointer<SqlUserStorage> users(SqlUserStorage::create(&db));
    const Ice::Long id = users->getUserId(QStringLiteral("boss"));
    QVERIFY(id > 0);
    const UserPtr boss = users->getUser(id);
    QVERIFY(boss->isEnabled);
    // The tool gives the administrator a group with his own name, and he is its one member.
    QCOMPARE(boss->groups.size(), 1);
    const GroupPtr group = users->getGroup(boss->groups.first());
    QCOMPARE(group->name, QStringLiteral("boss"));
    QCOMPARE(group->members, LongList({ id }));

    SqlHSetStorage sets(&db);
    sets._init();
    // One set of rank 0 serves user, group and access entries alike; the comparisons of hSetId
    // below rely on it.
    QCOMPARE(sets.getHSets().size(), 1);
    QCOMPARE(sets.getHSet(boss->hSetId).rank, Ice::Long(0));
    QCOMPARE(group->hSetId, boss->hSetId);

    RootOnly rights;
    SqlACLStorage acls(&db);
    // The stored rights come back as the numbers this helper gives: 1 for "*" and 3 for
    // "korrin.user".
    acls.load(&rights);
    // A subject or target is a prefix and an id: user 1 would be "u.1" and group 1 "g.1".
    const QString subject = QStringLiteral("u.%1").arg(id);
    const AccessControlList all = acls.getACL(QStringLiteral("*"), subject);
    QCOMPARE(all.rights, LongList({ 1 }));
    QCOMPARE(all.hSetId, boss->hSetId);
    // On his own user object the administrator has the single right "korrin.user".
    QCOMPARE(acls.getACL(subject, subject).rights, LongList({ 3 }));
    QVERIFY(acls.hasACL(QStringLiteral("g.%1").arg(group->id), subject));
}

void tst_KorrinSchema::generatedPasswordIsPrintedOnce()
{
    QStringList passwords;
    // Two runs with the same options, so that the passwords can be compared at the end.
    for (const char* name : { "gen1.db", "gen2.db" }) {
        const QString path = _dir.filePath(QString::fromLatin1(name));
        QByteArray out;
        QCOMPARE(SchemaFixture::runTool({ "--db", path }, &out), 0);
        // trimmed() drops the final newline, so one printed line gives exactly one element, and
        // any further output fails the test.
        const QList<QByteArray> lines = out.trimmed().split('\n');
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().startsWith("Password of admin: "), out.constData());
        const QString password = QString::fromUtf8(lines.first().mid(int(strlen("Password of admin: "))));
        QVERIFY(password.size() >= 16);
        passwords << password;

        SqlPermissionsStorage permissions(path);
        // No --admin was passed, so the user is called admin. Logging in shows that the printed
        // password is the stored one.
        QVERIFY(permissions.checkPermissions(QStringLiteral("admin"), password, false));
    }
    // Equal values would mean the password is fixed and not generated for each run.
    QVERIFY(passwords.at(0) != passwords.at(1));
}

void tst_KorrinSchema::refusesToOverwrite_data()
{
    QTest::addColumn<bool>("symlink");
    QTest::newRow("file") << false;
    QTest::newRow("dangling symlink") << true;
}

void tst_KorrinSchema::refusesToOverwrite()
{
    QFETCH(bool, symlink);
    // The flag becomes part of the names, existing-0.db and existing-1.db, so the rows do not meet
    // in the shared directory.
    const QString path = _dir.filePath(QStringLiteral("existing-%1.db").arg(symlink));
    const QString target = _dir.filePath(QStringLiteral("target-%1").arg(symlink));
    if (symlink) {
        // The target is never created. An existence test that follows the link would report
        // nothing there, so the tool must notice the link itself.
        QVERIFY(QFile::link(target, path));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("precious");
    }
    QByteArray err;
    // The password is given, so the existing path is what is left to refuse. Exit code 1 stands
    // apart from the 2 for a missing option.
    QCOMPARE(SchemaFixture::runTool({ "--db", path, "--admin-password", "x" }, nullptr, &err), 1);
    QVERIFY(err.contains("refusing to overwrite"));
    if (symlink) {
        // Nothing may have been written through the link.
        QVERIFY(!QFile::exists(target));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The refused run must leave the old content as it was.
        QCOMPARE(file.readAll(), QByteArray("precious"));
    }
}

void tst_KorrinSchema::requiresDb()
{
    QByteArray err;
    // Without a path the tool stops over its arguments, with exit code 2 and the option's name in
    // the message.
    QCOMPARE(SchemaFixture::runTool({ "--admin-password", "x" }, nullptr, &err), 2);
    QVERIFY(err.contains("--db"));
}

QTEST_GUILESS_MAIN(tst_KorrinSchema)
#include "tst_korrinschema.moc"
