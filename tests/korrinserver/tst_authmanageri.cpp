#include "schemafixture.h"

#include <korrin/server/AccountDirectory.h>
#include <korrin/server/AuthManagerI.h>
#include <korrin/server/SqlPermissionsStorage.h>

#include <IceUtil/Exception.h>

#include <QLoggingCategory>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

using namespace Korrin;

namespace
{

// The user manager's side: accounts, keys and one right, held in memory.
class FakeAccounts : public AccountDirectory
{
public:
    QHash<Ice::Long, UserPtr> users;
    QHash<QString, ApiKeyPtr> keys;
    QSet<QPair<Ice::Long, Ice::Long>> passwordRights; // (caller, target)
    // Makes getUser() return null while getUserId() still finds the name, a state in which an
    // account has an id but no object.
    bool nullUsers = false;

    // The hash keeps a handle to the same object, so a later change through it, like the new name
    // in the rename test, shows in the lookups at once.
    UserPtr addUser(Ice::Long id, const QString& name, bool enabled)
    {
        UserPtr user = new User;
        user->id = id;
        user->name = name;
        user->isEnabled = enabled;
        users.insert(id, user);
        return user;
    }
    void addKey(const QString& key, Ice::Long userId)
    {
        ApiKeyPtr apiKey = new ApiKey;
        apiKey->key = key;
        apiKey->userId = userId;
        keys.insert(key, apiKey);
    }

    // Compares with the current names and returns 0 when none matches; no account in these tests
    // has the id 0.
    Ice::Long getUserId(const QString& name) override
    {
        for (const UserPtr& user : qAsConst(users)) {
            if (user->name == name) {
                return user->id;
            }
        }
        return 0;
    }
    // An unknown key gives a null handle.
    ApiKeyPtr getApiKeyByKey(const QString& key) override { return keys.value(key); }
    UserPtr getUser(Ice::Long id) override { return nullUsers ? UserPtr() : users.value(id); }
    // The pair has a direction, caller first: (1, 5) lets user 1 set the password of user 5 but
    // not the reverse. Any other right is refused.
    bool testRightForObject(const ACLTargetPtr& object, const UserPtr& user, const QString& rightName) override
    {
        return rightName == QStringLiteral("korrin.user.password")
            && passwordRights.contains(qMakePair(user->id, object->id));
    }
};

} // namespace

// Stands for the user manager's text-carrying signals.
class FakeUserManager : public QObject
{
    Q_OBJECT
signals:
    // This class shares nothing but QObject with the real user manager, so the signals have to be
    // found by name and signature; changing either here would cut the connection.
    void userRenamed(QString oldName, QString newName);
    void userRemoved(QString name);
    void apiKeyAdded(QString key);
    void apiKeyRemoved(QString key);
};

class tst_AuthManagerI : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void checkPermissions_data();
    void checkPermissions();
    void unknownUserObjectRaises();
    void setPasswordChecksInOrder_data();
    void setPasswordChecksInOrder();
    void passwordSetByAnotherUserIsSignalled();
    void userManagerSignalsReachTheStore();

private:
    bool check(const QString& login, const QString& password, bool isApiKey, QString* reason = nullptr);

    QScopedPointer<QTemporaryDir> _dir;
    QString _config;
    FakeAccounts* _accounts = nullptr;
    FakeUserManager* _userManager = nullptr;
    AuthManagerIPtr _auth;
};

void tst_AuthManagerI::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("korrin.*.debug=false"));
    // QSignalSpy finds argument types by the name written in the signal, so the alias is
    // registered under that name.
    qRegisterMetaType<Ice::Long>("Ice::Long");
}

void tst_AuthManagerI::init()
{
    _dir.reset(new QTemporaryDir);
    const QString db = SchemaFixture::createDatabase(*_dir);
    // dave (disabled) and carol have passwords of the legacy form, mallory
    // a damaged one, eve none; "owner" (id 2) holds a key.
    const auto sha1 = [](const char* text) {
        return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex());
    };
    // The rows go in before the manager is built. The insert for "owner" gives no id; it becomes 2
    // because the seeded administrator has id 1, and the key row relies on that.
    SchemaFixture::exec(db, { QStringLiteral("INSERT INTO auth (userName, password, salt) VALUES "
                                             "('dave', '%1', ''), ('carol', '%2', ''), "
                                             "('mallory', 'pbkdf2-sha256$5$00', '')")
                                  .arg(sha1("dave-pw"), sha1("carol-pw")),
                              QStringLiteral("INSERT INTO users (name) VALUES ('owner')"),
                              QStringLiteral("INSERT INTO api_keys (key, userId) VALUES ('valid-api-key-0001', 2)") });
    _config = _dir->filePath(QStringLiteral("daemon.ini"));
    {
        // The inner block destroys the QSettings object, which writes the file out before the
        // manager is given its path.
        QSettings settings(_config, QSettings::IniFormat);
        settings.setValue(QStringLiteral("Korrin/defaultDb"), db);
    }

    _accounts = new FakeAccounts;
    _accounts->addUser(1, QStringLiteral("admin"), true);
    _accounts->addUser(2, QStringLiteral("owner"), true);
    _accounts->addUser(4, QStringLiteral("dave"), false);
    _accounts->addUser(5, QStringLiteral("eve"), true);
    _accounts->addUser(6, QStringLiteral("carol"), true);
    _accounts->addUser(7, QStringLiteral("mallory"), true);
    _accounts->addKey(QStringLiteral("valid-api-key-0001"), 2);
    // Known to the directory but left out of the api_keys table, for the "key not in store" row.
    _accounts->addKey(QStringLiteral("unloaded-api-key-02"), 2);
    _accounts->addKey(QStringLiteral("orphan-api-key-003"), 0);
    // User 1 may set his own password and that of user 5, and user 5 her own. The pair (5, 1) is
    // left out on purpose for the "no right" row.
    _accounts->passwordRights.insert(qMakePair(Ice::Long(1), Ice::Long(1)));
    _accounts->passwordRights.insert(qMakePair(Ice::Long(1), Ice::Long(5)));
    _accounts->passwordRights.insert(qMakePair(Ice::Long(5), Ice::Long(5)));
    _userManager = new FakeUserManager;
    _auth = new AuthManagerI(_config, _accounts, _userManager);
}

void tst_AuthManagerI::cleanup()
{
    // Drops the fixture's handle first, because the manager was given plain pointers to the two
    // fakes deleted next.
    _auth = nullptr;
    delete _userManager;
    delete _accounts;
}

bool tst_AuthManagerI::check(const QString& login, const QString& password, bool isApiKey, QString* reason)
{
    Ice::Current current;
    if (isApiKey) {
        // The login operation is the same for both kinds; an entry in the request context marks
        // the login text as an API key.
        current.ctx["isApiKey"] = "";
    }
    std::string text;
    const bool result = _auth->checkPermissions(login.toStdString(), password.toStdString(), text, current);
    if (reason) {
        *reason = QString::fromStdString(text);
    }
    return result;
}

void tst_AuthManagerI::checkPermissions_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("isApiKey");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("reason");
    // Key derivations the check runs: one for every user name, whatever the
    // answer, so that a refusal's time tells nothing; none for an API key.
    QTest::addColumn<int>("derivations");

    QTest::newRow("right password") << "admin" << SchemaFixture::AdminPassword << false << true << QString() << 1;
    QTest::newRow("wrong password") << "admin" << "nope" << false << false << "Unable to authenticate user admin" << 1;
    QTest::newRow("unknown user") << "zed" << "x" << false << false << "Unable to authenticate user zed" << 1;
    // Eve has no row in the auth table, and an empty password must not pass for a missing one.
    QTest::newRow("no stored password") << "eve" << "" << false << false << "Unable to authenticate user eve" << 1;
    QTest::newRow("wrong legacy password") << "carol" << "nope" << false << false
                                           << "Unable to authenticate user carol" << 1;
    QTest::newRow("damaged stored password") << "mallory" << "x" << false << false
                                             << "Unable to authenticate user mallory" << 1;
    // The password is the right one, so the refusal comes from the account's flag and the reason
    // says so.
    QTest::newRow("disabled") << "dave" << "dave-pw" << false << false << "User dave is disabled" << 1;
    QTest::newRow("key, any password") << "valid-api-key-0001" << "ignored" << true << true << QString() << 0;
    QTest::newRow("unknown key") << "no-such-key-00000" << "" << true << false << QString() << 0;
    // The reason shows just the last four characters of a key: "unloaded-api-key-02" becomes
    // "****y-02".
    QTest::newRow("key not in store") << "unloaded-api-key-02" << "" << true << false
                                      << "Unable to authenticate user ****y-02" << 0;
    QTest::newRow("key without user") << "orphan-api-key-003" << "" << true << false
                                      << "API key ****-003 doesn't match any users" << 0;
    // A valid name and password do not work as a key: "admin" is looked up among the keys and not
    // found.
    QTest::newRow("name as key") << "admin" << SchemaFixture::AdminPassword << true << false << QString() << 0;
}

void tst_AuthManagerI::checkPermissions()
{
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(bool, isApiKey);
    QFETCH(bool, accepted);
    QFETCH(QString, reason);
    QFETCH(int, derivations);
    // The counter runs on for the whole process, so it is read right before the check and the
    // difference is compared.
    const quint64 before = SqlPermissionsStorage::derivationCount();
    QString given;
    QCOMPARE(check(login, password, isApiKey, &given), accepted);
    QCOMPARE(given, reason);
    QCOMPARE(int(SqlPermissionsStorage::derivationCount() - before), derivations);
}

void tst_AuthManagerI::unknownUserObjectRaises()
{
    _accounts->nullUsers = true;
    QVERIFY_EXCEPTION_THROWN(check(QStringLiteral("admin"), SchemaFixture::AdminPassword, false),
                             IceUtil::NullHandleException);
}

void tst_AuthManagerI::setPasswordChecksInOrder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<Ice::Long>("callerId");
    QTest::addColumn<QString>("warning");

    QTest::newRow("unknown user") << "zed" << "pw" << Ice::Long(1)
                                  << "Trying to set password for unknown user with name 'zed'.";
    // User 1 holds the right over eve, so the empty password is the one thing wrong here.
    QTest::newRow("empty password") << "eve" << "" << Ice::Long(1)
                                    << "Can't set an empty password for user with name 'eve'";
    QTest::newRow("no right") << "admin" << "pw" << Ice::Long(5) << "setPassword: permission denied";
}

void tst_AuthManagerI::setPasswordChecksInOrder()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(Ice::Long, callerId);
    QFETCH(QString, warning);
    // Must come before the call. The test also fails if the announced warning never arrives, which
    // pins down which check refused.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    QVERIFY(!_auth->setPassword(name.toStdString(), password.toStdString(), _accounts->users.value(callerId)));
    // Nothing changed: the administrator still logs in with the old password.
    QVERIFY(check(QStringLiteral("admin"), SchemaFixture::AdminPassword, false));
}

void tst_AuthManagerI::passwordSetByAnotherUserIsSignalled()
{
    QSignalSpy spy(_auth.get(), &AuthManagerI::userPasswordSet);
    const UserPtr admin = _accounts->users.value(1);
    const UserPtr eve = _accounts->users.value(5);

    QVERIFY(_auth->setPassword("eve", "eve-pw", eve)); // her own: no signal
    QCOMPARE(spy.count(), 0);
    QVERIFY(check(QStringLiteral("eve"), QStringLiteral("eve-pw"), false));

    QVERIFY(_auth->setPassword("eve", "by-admin", admin));
    QCOMPARE(spy.count(), 1);
    // The signal carries the id of the user whose password changed, 5, not that of the caller, 1.
    QCOMPARE(spy.at(0).at(0).value<Ice::Long>(), Ice::Long(5));
    QVERIFY(check(QStringLiteral("eve"), QStringLiteral("by-admin"), false));
    QVERIFY(!check(QStringLiteral("eve"), QStringLiteral("eve-pw"), false));

    QVERIFY_EXCEPTION_THROWN(_auth->setPassword("eve", "x", UserPtr()), IceUtil::NullHandleException);
}

void tst_AuthManagerI::userManagerSignalsReachTheStore()
{
    const QString key = QStringLiteral("fresh-api-key-0004");
    _accounts->addKey(key, 2);
    QVERIFY(!check(key, QString(), true));
    // The key is never written to the api_keys table, so the login can succeed only through the
    // text the signal carries. The next line expects the effect without running an event loop.
    emit _userManager->apiKeyAdded(key);
    QVERIFY(check(key, QString(), true));
    // The directory still knows the key, so the refusal that follows comes from the store.
    emit _userManager->apiKeyRemoved(key);
    QVERIFY(!check(key, QString(), true));

    // The directory's object is renamed first, then the signal moves the stored password to the
    // new name; the login below needs both.
    _accounts->users.value(1)->name = QStringLiteral("root");
    emit _userManager->userRenamed(QStringLiteral("admin"), QStringLiteral("root"));
    QVERIFY(check(QStringLiteral("root"), SchemaFixture::AdminPassword, false));

    // The directory still lists root as enabled, so the login fails because the store has dropped
    // the password.
    emit _userManager->userRemoved(QStringLiteral("root"));
    QVERIFY(!check(QStringLiteral("root"), SchemaFixture::AdminPassword, false));
}

QTEST_GUILESS_MAIN(tst_AuthManagerI)
#include "tst_authmanageri.moc"
