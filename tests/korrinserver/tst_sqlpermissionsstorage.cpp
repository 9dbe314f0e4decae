/*
 * Tests SqlPermissionsStorage, which answers logins from the auth and api_keys tables. Each test
 * starts from a new fixture database with the user "admin" in it, adds its own rows or triggers,
 * builds a storage on the file and asks checkPermissions(), whose last argument chooses between
 * API keys (true) and user names (false). Changes are followed on both sides: in memory through
 * further checks, and in the table through authRow(), SchemaFixture::column() or a second storage.
 * A statement that fails must leave the two in agreement.
 */
#include "schemafixture.h"

#include <korrin/server/SqlPermissionsStorage.h>

#include <QCryptographicHash>
#include <QLoggingCategory>
#include <QPasswordDigestor>
#include <QtTest>

using Korrin::SqlPermissionsStorage;

namespace
{
// Filled by collect() while logLinesMaskApiKeys() has it installed.
QStringList g_messages;

void collect(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_messages << message;
}

// Builds digests of the legacy row form: SHA-1 over the salt's text followed by the password, both
// as UTF-8, written in hex. The salt goes in as the characters stored in the row, whereas the
// PBKDF2 rows hold it in hex and use the decoded bytes.
QString sha1Hex(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex());
}
} // namespace

class tst_SqlPermissionsStorage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("korrin.*.debug=false")); }
    void init();
    void storedPasswordsUsePbkdf2WithFreshSalt();
    void legacyRowVerifiesAndIsUpgraded_data();
    void legacyRowVerifiesAndIsUpgraded();
    void wrongLegacyPasswordLeavesRowAlone();
    void storedDerivationsVerify_data();
    void storedDerivationsVerify();
    void loadingStopsAtEmptyRows();
    void apiKeysIgnoreThePassword();
    void renameMovesCredentials();
    void renameAfterNewerCredentialsKeepsThem();
    void failedStatementChangesNothing();
    void removedUserCannotLogIn();
    void failedRemovalKeepsCredentials();
    void constantTimeEquals_data();
    void constantTimeEquals();
    void maskSecret_data();
    void maskSecret();
    void logLinesMaskApiKeys();

private:
    QScopedPointer<QTemporaryDir> _dir;
    QString _path;
    // Gives digest and salt of a user's rows as "digest salt", one string per row. The digest has
    // no space in it, so section(' ', 1) yields the salt. No row means an empty list.
    QStringList authRow(const QString& name) const;
};

void tst_SqlPermissionsStorage::init()
{
    // Replacing the pointer deletes the previous test's directory, so no rows or triggers carry
    // over to the next test or data row.
    _dir.reset(new QTemporaryDir);
    QVERIFY(_dir->isValid());
    _path = SchemaFixture::createDatabase(*_dir);
}

QStringList tst_SqlPermissionsStorage::authRow(const QString& name) const
{
    return SchemaFixture::column(_path, QStringLiteral("SELECT password || ' ' || salt FROM auth WHERE userName = '%1'")
                                            .arg(name));
}

void tst_SqlPermissionsStorage::storedPasswordsUsePbkdf2WithFreshSalt()
{
    SqlPermissionsStorage storage(_path);
    QVERIFY(storage.checkPermissions(QStringLiteral("admin"), SchemaFixture::AdminPassword, false));

    QVERIFY(storage.setCredentials(QStringLiteral("bob"), QStringLiteral("pw one"), QString()));
    const QStringList first = authRow(QStringLiteral("bob"));
    QCOMPARE(first.size(), 1);
    // The row names its scheme and iteration count in front of the digest, separated by "$", so
    // that a later check can repeat the derivation from the row alone.
    QVERIFY(first.first().startsWith(QStringLiteral("pbkdf2-sha256$100000$")));
    QVERIFY(!first.first().contains(QStringLiteral("pw one")));
    QCOMPARE(first.first().section(QLatin1Char(' '), 1).size(), 40); // 20 random bytes

    // The user exists by now, so this has to change the row in place: authRow() must again find
    // one row and not two.
    QVERIFY(storage.setCredentials(QStringLiteral("bob"), QStringLiteral("pw one"), QString()));
    const QStringList second = authRow(QStringLiteral("bob"));
    QCOMPARE(second.size(), 1);
    QVERIFY(second.first() != first.first()); // new salt, new digest

    QVERIFY(storage.checkPermissions(QStringLiteral("bob"), QStringLiteral("pw one"), false));
    QVERIFY(!storage.checkPermissions(QStringLiteral("bob"), QStringLiteral("pw two"), false));
    // An unknown user gets the same plain refusal as a wrong password.
    QVERIFY(!storage.checkPermissions(QStringLiteral("nobody"), QStringLiteral("pw one"), false));

    // A second storage has only the table to go by, so this proves that the stored digest, count
    // and salt suffice for a login.
    SqlPermissionsStorage reloaded(_path);
    QVERIFY(reloaded.checkPermissions(QStringLiteral("bob"), QStringLiteral("pw one"), false));
}

void tst_SqlPermissionsStorage::legacyRowVerifiesAndIsUpgraded_data()
{
    QTest::addColumn<QString>("salt");
    QTest::newRow("salted") << QStringLiteral("00112233445566778899aabbccddeeff00112233");
    // Without a salt the legacy digest is just the SHA-1 of the password. Such rows have to verify
    // too, and get a salt when they are upgraded.
    QTest::newRow("empty salt") << QString();
}

void tst_SqlPermissionsStorage::legacyRowVerifiesAndIsUpgraded()
{
    QFETCH(QString, salt);
    // The accented letter makes the encoding matter: the login works only if the storage hashes
    // the same UTF-8 bytes as sha1Hex().
    const QString password = QStringLiteral("old sècret");
    SchemaFixture::exec(_path, { QStringLiteral("INSERT INTO auth (userName, password, salt) VALUES ('carol', '%1', '%2')")
                                     .arg(sha1Hex(salt + password), salt) });

    {
        // Lives in a block of its own, so that it is gone before the second storage reads the
        // upgraded row.
        SqlPermissionsStorage storage(_path);
        // A successful check also rewrites the row. This is the moment when it can be done, since
        // the table holds only a digest and the password itself is known just during a login.
        QVERIFY(storage.checkPermissions(QStringLiteral("carol"), password, false));
        const QStringList row = authRow(QStringLiteral("carol"));
        QVERIFY2(row.value(0).startsWith(QStringLiteral("pbkdf2-sha256$")), qPrintable(row.value(0)));
        // The upgrade draws a new salt and does not carry the old one over.
        QVERIFY(row.value(0).section(QLatin1Char(' '), 1) != salt);
        // This check goes against the upgraded entry, so memory must have followed the table.
        QVERIFY(storage.checkPermissions(QStringLiteral("carol"), password, false));
        // Differs from the password only in the accent.
        QVERIFY(!storage.checkPermissions(QStringLiteral("carol"), QStringLiteral("old secret"), false));
    }
    SqlPermissionsStorage reloaded(_path);
    QVERIFY(reloaded.checkPermissions(QStringLiteral("carol"), password, false));
}

void tst_SqlPermissionsStorage::storedDerivationsVerify_data()
{
    // Rows as other implementations of PBKDF2-HMAC-SHA256 wrote them: the
    // commonly published vector for "password" and salt "salt" (73616c74),
    // and one made with Qt's QPasswordDigestor at the default iteration count.
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("salt");
    QTest::addColumn<QString>("digest");
    // The count has to be taken from the row: deriving with the default of 100000 would give
    // another digest and refuse the right password.
    QTest::newRow("4096 iterations") << QStringLiteral("password") << QStringLiteral("73616c74")
        << QStringLiteral("pbkdf2-sha256$4096$c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
    // Computed when the test runs, from the raw bytes "salt" that the hex text 73616c74 stands
    // for, with 32 bytes of output.
    QTest::newRow("100000 iterations") << QStringLiteral("password") << QStringLiteral("73616c74")
        << QStringLiteral("pbkdf2-sha256$100000$") + QString::fromLatin1(QPasswordDigestor::deriveKeyPbkdf2(
               QCryptographicHash::Sha256, "password", "salt", 100000, 32).toHex());
}

void tst_SqlPermissionsStorage::storedDerivationsVerify()
{
    QFETCH(QString, password);
    QFETCH(QString, salt);
    QFETCH(QString, digest);
    SchemaFixture::exec(_path, { QStringLiteral("INSERT INTO auth (userName, password, salt) VALUES ('erin', '%1', '%2')")
                                     .arg(digest, salt) });
    SqlPermissionsStorage storage(_path);
    QVERIFY(storage.checkPermissions(QStringLiteral("erin"), password, false));
    // Only the last letter differs. The comparison below applies to the row with 4096 iterations
    // as well: a count under the default is no reason to rewrite a row.
    QVERIFY(!storage.checkPermissions(QStringLiteral("erin"), QStringLiteral("passwore"), false));
    // A row in the current form is left as it is.
    QCOMPARE(authRow(QStringLiteral("erin")).value(0), digest + QLatin1Char(' ') + salt);
}

void tst_SqlPermissionsStorage::wrongLegacyPasswordLeavesRowAlone()
{
    const QString salt = QStringLiteral("aa");
    SchemaFixture::exec(_path, { QStringLiteral("INSERT INTO auth (userName, password, salt) VALUES ('dave', '%1', '%2')")
                                     .arg(sha1Hex(salt + QStringLiteral("right")), salt) });
    // Taken before the login attempt, so that any rewrite shows up as a difference.
    const QStringList before = authRow(QStringLiteral("dave"));
    SqlPermissionsStorage storage(_path);
    // The upgrade must depend on the match. Rewriting the row here would put the digest of "wrong"
    // in place of the real one.
    QVERIFY(!storage.checkPermissions(QStringLiteral("dave"), QStringLiteral("wrong"), false));
    QCOMPARE(authRow(QStringLiteral("dave")), before);
}

void tst_SqlPermissionsStorage::loadingStopsAtEmptyRows()
{
    // The legacy form with an empty salt, which keeps the rows below short.
    const QString digest = sha1Hex(QStringLiteral("pw"));
    // In each table the unusable row stands between two good ones, so the result tells whether
    // loading skips the bad row or stops there.
    SchemaFixture::exec(_path, {
        QStringLiteral("INSERT INTO auth (userName, password, salt) VALUES ('u1', '%1', '')").arg(digest),
        QStringLiteral("INSERT INTO auth (userName, password, salt) VALUES ('', '%1', '')").arg(digest),
        QStringLiteral("INSERT INTO auth (userName, password, salt) VALUES ('u3', '%1', '')").arg(digest),
        QStringLiteral("INSERT INTO api_keys (key, userId) VALUES ('key-number-one', 1)"),
        QStringLiteral("INSERT INTO api_keys (key, userId) VALUES ('', 1)"),
        QStringLiteral("INSERT INTO api_keys (key, userId) VALUES ('key-number-three', 1)"),
    });
    // One warning for each table, and each is announced once.
    QTest::ignoreMessage(QtWarningMsg, "Empty username or password in authentication database");
    QTest::ignoreMessage(QtWarningMsg, "Empty username or API key in authentication database");
    SqlPermissionsStorage storage(_path);
    QVERIFY(storage.checkPermissions(QStringLiteral("u1"), QStringLiteral("pw"), false));
    // Name and password are right, but the row comes after the one with the empty name and was not
    // loaded.
    QVERIFY(!storage.checkPermissions(QStringLiteral("u3"), QStringLiteral("pw"), false));
    // Stopping in one table does not keep the other from being read: this key is accepted although
    // the user rows ended early.
    QVERIFY(storage.checkPermissions(QStringLiteral("key-number-one"), QString(), true));
    QVERIFY(!storage.checkPermissions(QStringLiteral("key-number-three"), QString(), true));
}

void tst_SqlPermissionsStorage::apiKeysIgnoreThePassword()
{
    SqlPermissionsStorage storage(_path);
    const QString key = QStringLiteral("0123456789abcdef");
    QVERIFY(!storage.checkPermissions(key, QString(), true));
    // Takes effect at once in the running storage, with no reload in between, as does the removal
    // further down.
    storage.apiKeyAdded(key);
    QVERIFY(storage.checkPermissions(key, QStringLiteral("whatever"), true));
    QVERIFY(storage.checkPermissions(key, QString(), true));
    // A key is not a user name, nor the other way round.
    QVERIFY(!storage.checkPermissions(key, QString(), false));
    // The right password of an existing user does not help when the name is looked up as a key.
    QVERIFY(!storage.checkPermissions(QStringLiteral("admin"), SchemaFixture::AdminPassword, true));
    storage.apiKeyRemoved(key);
    QVERIFY(!storage.checkPermissions(key, QString(), true));
}

void tst_SqlPermissionsStorage::renameMovesCredentials()
{
    SqlPermissionsStorage storage(_path);
    // Digest and salt do not depend on the name, so the old password goes on working under the new
    // one.
    storage.userRenamed(QStringLiteral("admin"), QStringLiteral("root"));
    QVERIFY(storage.checkPermissions(QStringLiteral("root"), SchemaFixture::AdminPassword, false));
    QVERIFY(!storage.checkPermissions(QStringLiteral("admin"), SchemaFixture::AdminPassword, false));
    QCOMPARE(SchemaFixture::column(_path, QStringLiteral("SELECT userName FROM auth")),
             QStringList({ QStringLiteral("root") }));

    // A user without stored password leaves table and memory alone.
    storage.userRenamed(QStringLiteral("ghost"), QStringLiteral("spirit"));
    QCOMPARE(SchemaFixture::column(_path, QStringLiteral("SELECT userName FROM auth")),
             QStringList({ QStringLiteral("root") }));
    // The ignored rename must leave nothing half made under "spirit": setting a password for that
    // name has to work as for any new user.
    QVERIFY(storage.setCredentials(QStringLiteral("spirit"), QStringLiteral("pw"), QString()));
    QVERIFY(storage.checkPermissions(QStringLiteral("spirit"), QStringLiteral("pw"), false));
}

void tst_SqlPermissionsStorage::renameAfterNewerCredentialsKeepsThem()
{
    // The user manager renames "admin" to "root" and sets a new password under
    // "root"; the queued rename reaches the store only afterwards.
    SqlPermissionsStorage storage(_path);
    // There are now two rows, "admin" with the fixture's password and "root" with the new one.
    QVERIFY(storage.setCredentials(QStringLiteral("root"), QStringLiteral("new pw"), QString()));
    // The target name already has credentials, so the rename may not move the old ones over them.
    // It drops the "admin" entry and keeps "root" as it is.
    storage.userRenamed(QStringLiteral("admin"), QStringLiteral("root"));
    QVERIFY(storage.checkPermissions(QStringLiteral("root"), QStringLiteral("new pw"), false));
    QVERIFY(!storage.checkPermissions(QStringLiteral("root"), SchemaFixture::AdminPassword, false));
    QVERIFY(!storage.checkPermissions(QStringLiteral("admin"), SchemaFixture::AdminPassword, false));
    QCOMPARE(SchemaFixture::column(_path, QStringLiteral("SELECT userName FROM auth")),
             QStringList({ QStringLiteral("root") }));
}

void tst_SqlPermissionsStorage::failedStatementChangesNothing()
{
    // Both triggers are needed: a password for a new user is an INSERT, while a new password for
    // "admin" and a rename are UPDATEs.
    SchemaFixture::exec(_path, { SchemaFixture::failingTrigger(QStringLiteral("INSERT"), QStringLiteral("auth")),
                                 SchemaFixture::failingTrigger(QStringLiteral("UPDATE"), QStringLiteral("auth")) });
    SqlPermissionsStorage storage(_path);
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("^Error \\d while executing query")));
    QVERIFY(!storage.setCredentials(QStringLiteral("erin"), QStringLiteral("pw"), QString()));
    // The password must not be usable in memory when its row could not be written, or the login
    // would work only until the next start.
    QVERIFY(!storage.checkPermissions(QStringLiteral("erin"), QStringLiteral("pw"), false));

    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("^Error \\d while executing query")));
    QVERIFY(!storage.setCredentials(QStringLiteral("admin"), QStringLiteral("changed"), QString()));
    // The old password must survive the failed update, and the new one must not have got in.
    QVERIFY(storage.checkPermissions(QStringLiteral("admin"), SchemaFixture::AdminPassword, false));
    QVERIFY(!storage.checkPermissions(QStringLiteral("admin"), QStringLiteral("changed"), false));

    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("^Error \\d while executing query")));
    // The call's result is not looked at, so the failed rename shows only in the log and in the
    // two checks below.
    storage.userRenamed(QStringLiteral("admin"), QStringLiteral("root"));
    QVERIFY(storage.checkPermissions(QStringLiteral("admin"), SchemaFixture::AdminPassword, false));
    QVERIFY(!storage.checkPermissions(QStringLiteral("root"), SchemaFixture::AdminPassword, false));
}

void tst_SqlPermissionsStorage::removedUserCannotLogIn()
{
    SqlPermissionsStorage storage(_path);
    // Removal has to reach both sides: the first check covers memory and the query below it the
    // table.
    storage.userRemoved(QStringLiteral("admin"));
    QVERIFY(!storage.checkPermissions(QStringLiteral("admin"), SchemaFixture::AdminPassword, false));
    QVERIFY(SchemaFixture::column(_path, QStringLiteral("SELECT userName FROM auth")).isEmpty());
    // A new account of that name starts afresh.
    QVERIFY(storage.setCredentials(QStringLiteral("admin"), QStringLiteral("fresh"), QString()));
    QVERIFY(storage.checkPermissions(QStringLiteral("admin"), QStringLiteral("fresh"), false));
}

void tst_SqlPermissionsStorage::failedRemovalKeepsCredentials()
{
    // Only DELETE is made to fail, so the password change at the end of this test can still update
    // the row.
    SchemaFixture::exec(_path, { SchemaFixture::failingTrigger(QStringLiteral("DELETE"), QStringLiteral("auth")) });
    SqlPermissionsStorage storage(_path);
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("^Error \\d while executing query")));
    storage.userRemoved(QStringLiteral("admin"));
    // Table and memory still agree: the row stayed, so did the entry, and a
    // later password change updates that row instead of failing on a second.
    QCOMPARE(SchemaFixture::column(_path, QStringLiteral("SELECT userName FROM auth")),
             QStringList({ QStringLiteral("admin") }));
    QVERIFY(storage.setCredentials(QStringLiteral("admin"), QStringLiteral("next"), QString()));
    QVERIFY(storage.checkPermissions(QStringLiteral("admin"), QStringLiteral("next"), false));
}

void tst_SqlPermissionsStorage::constantTimeEquals_data()
{
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<bool>("equal");
    QTest::newRow("same") << QByteArray("abcdef") << QByteArray("abcdef") << true;
    // A null array and an empty one count as equal.
    QTest::newRow("empty") << QByteArray() << QByteArray("") << true;
    QTest::newRow("first byte") << QByteArray("xbcdef") << QByteArray("abcdef") << false;
    QTest::newRow("last byte") << QByteArray("abcdex") << QByteArray("abcdef") << false;
    // With unequal lengths the shorter value must not pass for matching the part that both have in
    // common.
    QTest::newRow("prefix") << QByteArray("abc") << QByteArray("abcdef") << false;
    // The explicit length is needed for an array that holds a single zero byte. The two values
    // differ in the top bit alone, so the row fails if that bit gets lost in the comparison.
    QTest::newRow("high bit") << QByteArray("\x80") << QByteArray("\x00", 1) << false;
}

void tst_SqlPermissionsStorage::constantTimeEquals()
{
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(bool, equal);
    // Both orders are tried, so the "prefix" row has the shorter array first once and second once.
    // The test looks at the result and does not measure time.
    QCOMPARE(SqlPermissionsStorage::constantTimeEquals(a, b), equal);
    QCOMPARE(SqlPermissionsStorage::constantTimeEquals(b, a), equal);
}

void tst_SqlPermissionsStorage::maskSecret_data()
{
    QTest::addColumn<QString>("secret");
    QTest::addColumn<QString>("shown");
    // The stars are always four, so the masked text does not give away the length: 16 and 9
    // characters look alike.
    QTest::newRow("long") << QStringLiteral("0123456789abcdef") << QStringLiteral("****cdef");
    // Nine is the shortest length at which the last four characters are shown; "12345678" with
    // eight is hidden completely, since four of eight would be half of it.
    QTest::newRow("nine") << QStringLiteral("123456789") << QStringLiteral("****6789");
    QTest::newRow("eight") << QStringLiteral("12345678") << QStringLiteral("****");
    QTest::newRow("empty") << QString() << QStringLiteral("****");
}

void tst_SqlPermissionsStorage::maskSecret()
{
    QFETCH(QString, secret);
    QFETCH(QString, shown);
    QCOMPARE(SqlPermissionsStorage::maskSecret(secret), shown);
}

void tst_SqlPermissionsStorage::logLinesMaskApiKeys()
{
    const QString key = QStringLiteral("SECRETPREFIX-tail");
    SchemaFixture::exec(_path, { QStringLiteral("INSERT INTO api_keys (key, userId) VALUES ('%1', 1)").arg(key) });
    SqlPermissionsStorage storage(_path);
    storage.apiKeyAdded(key); // second copy: no effect, no log
    // Debug output is on for the one check below and off again before the results are examined.
    QLoggingCategory::setFilterRules(QStringLiteral("korrin.*.debug=true"));
    g_messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    // This key is not in the table, so the check fails and logs the key, which is what the test
    // needs to see.
    storage.checkPermissions(QStringLiteral("ANOTHERSECRET-wxyz"), QString(), true);
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QStringLiteral("korrin.*.debug=false"));

    const QString all = g_messages.join(QLatin1Char('\n'));
    // Of the 18 characters only the last four, "wxyz", may appear. The collected text is printed
    // if the line is missing.
    QVERIFY2(all.contains(QStringLiteral("Invalid API key \"****wxyz\"")), qPrintable(all));
    QVERIFY(!all.contains(QStringLiteral("ANOTHERSECRET")));
}

QTEST_GUILESS_MAIN(tst_SqlPermissionsStorage)
#include "tst_sqlpermissionsstorage.moc"
