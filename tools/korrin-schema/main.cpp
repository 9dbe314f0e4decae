// korrin-schema --db PATH [--admin NAME] [--admin-password PASSWORD]
//
// Creates a new framework database: every table of the server side, the
// top hierarchical set (rank 0), an administrator user with its main group
// and an access list that grants it every right on every target. Without
// --admin-password a password is drawn from the system's secure random
// source and printed once on standard output. An existing file is never
// touched.

#include <korrin/server/Constants.h>
#include <korrin/server/SqlDatabase.h>
#include <korrin/server/SqlPermissionsStorage.h>
#include <korrin/server/SqlUserStorage.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTextStream>

#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <unistd.h>

namespace
{

// createTables() runs these in array order within one transaction, so a table added to the list
// needs no other change there. AUTOINCREMENT ids start at 1, so the -1 default of hsetid matches
// no generated set, and seed() can treat an id of 0 or less as a failed insert. In acls the
// primary key allows one row per target and subject, which is why several rights are joined into
// one text.
const char* const Tables[] = {
    "CREATE TABLE hsets ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " rank INTEGER NOT NULL,"
    " name TEXT NOT NULL DEFAULT '',"
    " description TEXT NOT NULL DEFAULT '')",

    "CREATE TABLE users ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " name TEXT NOT NULL UNIQUE,"
    " isEnabled BOOLEAN NOT NULL DEFAULT 0,"
    " createdOn INTEGER NOT NULL DEFAULT 0,"
    " modifiedOn INTEGER NOT NULL DEFAULT 0,"
    " hsetid INTEGER NOT NULL DEFAULT -1,"
    " firstname TEXT NOT NULL DEFAULT '',"
    " lastname TEXT NOT NULL DEFAULT '')",

    "CREATE TABLE groups ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " name TEXT NOT NULL,"
    " createdOn INTEGER NOT NULL DEFAULT 0,"
    " modifiedOn INTEGER NOT NULL DEFAULT 0,"
    " hsetid INTEGER NOT NULL DEFAULT -1)",

    "CREATE TABLE join_groups_users ("
    " userId INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
    " groupId INTEGER NOT NULL REFERENCES groups(id) ON DELETE CASCADE,"
    " UNIQUE (userId, groupId))",

    "CREATE TABLE api_keys ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " key TEXT NOT NULL UNIQUE,"
    " userId INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
    " description TEXT NOT NULL DEFAULT '',"
    " builtin BOOLEAN NOT NULL DEFAULT 0)",

    "CREATE TABLE auth ("
    " userName TEXT NOT NULL PRIMARY KEY,"
    " password TEXT NOT NULL,"
    " salt TEXT NOT NULL DEFAULT '')",

    "CREATE TABLE acls ("
    " target TEXT NOT NULL,"
    " subject TEXT NOT NULL,"
    " rights TEXT NOT NULL DEFAULT '',"
    " hsetid INTEGER NOT NULL DEFAULT -1,"
    " PRIMARY KEY (target, subject))",
};

// The stream is built on first use and then shared by the whole program. Messages end with
// Qt::endl, which also flushes, so they appear even if the process exits right after.
QTextStream& err()
{
    static QTextStream stream(stderr);
    return stream;
}

// Creates the file itself, exclusively and readable by its owner only.
bool createFile(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    // O_EXCL makes the check for an existing file and its creation one step, so a file that
    // appears after the check in main() still makes this fail. The mode is set before any data is
    // written; a umask can only narrow 0600, not widen it.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        err() << "korrin-schema: cannot create " << path << ": " << QString::fromLocal8Bit(std::strerror(errno))
              << Qt::endl;
        return false;
    }
    ::close(fd);
    // The file is left at zero bytes, which SQLite accepts as a new, empty database.
    return true;
}

// Opens its own named connection to the file made by createFile() and creates all tables or none.
// Returns false if opening, a statement or the commit fails; deleting the file is left to main().
bool createTables(const QString& path)
{
    const QString connectionName = QStringLiteral("korrin-schema");
    bool ok = true;
    {
        // The inner scope destroys db and query before removeDatabase() is called. Qt requires
        // that no object still uses a connection when it is removed, and warns otherwise.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(path);
        if (!db.open()) {
            err() << "korrin-schema: cannot open " << path << ": " << db.lastError().text() << Qt::endl;
            ok = false;
        } else {
            db.transaction();
            QSqlQuery query(db);
            for (const char* statement : Tables) {
                if (!query.exec(QString::fromLatin1(statement))) {
                    err() << "korrin-schema: " << query.lastError().text() << Qt::endl;
                    ok = false;
                    break;
                }
            }
            // Releases the statement so that it is no longer active when the transaction ends.
            query.finish();
            // After a failed statement the comma expression rolls back and yields false, whatever
            // rollback() returns. Otherwise the result of the commit decides.
            ok = ok ? db.commit() : (db.rollback(), false);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connectionName);
    return ok;
}

// Draws 20 characters independently from 57 (24 capitals, 25 small letters, 8 digits), which gives
// about 116 bits. I, O, l, 0 and 1 are left out because they are easily confused when copied by
// hand.
QString generatePassword()
{
    const QString alphabet = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789");
    QRandomGenerator* random = QRandomGenerator::system();
    QString password;
    for (int i = 0; i < 20; ++i) {
        // bounded(57) returns 0 to 56, so the index always stays inside the alphabet.
        password.append(alphabet.at(int(random->bounded(quint32(alphabet.size())))));
    }
    return password;
}

// Needs the tables from createTables(). It stops at the first failure without undoing earlier
// inserts, and library calls may also leave it by exception; main() handles both by deleting the
// file.
bool seed(const QString& path, const QString& admin, const QString& password)
{
    Korrin::SqlDatabase database(path);

    // The top hierarchical set.
    const qlonglong topSet = database.executeQuery(
        QStringLiteral("INSERT INTO hsets (%1, %2, %3) VALUES (?, ?, ?)")
            .arg(Korrin::ColumnHSetRank, Korrin::ColumnHSetName, Korrin::ColumnHSetDescription),
        QList<QVariant>() << 0 << QStringLiteral("Top") << QStringLiteral("Top of the hierarchy"));
    // The result is used below as the id of the new set, to which the group, the user and the
    // access lists are all assigned.
    if (topSet <= 0) {
        return false;
    }

    // The administrator and its main group.
    QScopedPointer<Korrin::SqlUserStorage> users(Korrin::SqlUserStorage::create(&database));
    Korrin::GroupPtr group = new Korrin::Group;
    group->name = admin;
    group->hSetId = topSet;
    if (users->addGroup(group) == 0) {
        return false;
    }
    Korrin::UserPtr user = new Korrin::User;
    user->name = admin;
    user->isEnabled = true;
    user->hSetId = topSet;
    // The order matters: the link needs both ids, so the group and the user must be added first.
    // The || skips the link when adding the user returned 0.
    if (users->addUser(user) == 0 || !users->addUserToGroup(user->id, group->id)) {
        return false;
    }

    // Its password.
    {
        Korrin::SqlPermissionsStorage permissions(path);
        // Credentials go by name rather than id, so this must be the same string as user->name.
        if (!permissions.setCredentials(admin, password, QString())) {
            return false;
        }
    }

    // Its access lists: the lists every new user gets on its own account and
    // main group, and the right root on every target.
    const QString userKey = QStringLiteral("%1.%2").arg(Korrin::AclTypeUser).arg(user->id);
    // Keys have the form type.id. With a group id of 1 the key is the group type followed by ".1";
    // the type part tells it from the user with id 1.
    const QString groupKey = QStringLiteral("%1.%2").arg(Korrin::AclTypeGroup).arg(group->id);
    // Each entry holds target, subject and rights, in the order the loop below reads them. The
    // subject is the user in all three; the group itself is granted nothing.
    const QList<QStringList> acls = {
        { Korrin::AclGlobalWildcard, userKey, Korrin::AclRightRoot },
        { userKey, userKey, QStringList({ Korrin::RightUserEdit, Korrin::RightUser }).join(Korrin::AclRightsSeparator) },
        { groupKey, userKey,
          QStringList({ Korrin::RightGroupEdit, Korrin::RightGroupUsersAdd, Korrin::RightGroupUsersRemove })
              .join(Korrin::AclRightsSeparator) },
    };
    for (const QStringList& acl : acls) {
        // Only the column names are put into the SQL text; the values are bound to the
        // placeholders. The result is not needed as an id here, so only -1 counts as failure.
        if (database.executeQuery(QStringLiteral("INSERT INTO acls (%1, %2, %3, %4) VALUES (?, ?, ?, ?)")
                                      .arg(Korrin::ColumnAclTarget, Korrin::ColumnAclSubject,
                                           Korrin::ColumnAclRights, Korrin::ColumnAclHSetId),
                                  QList<QVariant>() << acl.at(0) << acl.at(1) << acl.at(2) << topSet)
            == -1) {
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("korrin-schema"));
    QLoggingCategory::setFilterRules(QStringLiteral("korrin.*.debug=false"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Creates a new Korrin framework database with its tables and an administrator."));
    parser.addHelpOption();
    const QCommandLineOption dbOption(QStringLiteral("db"), QStringLiteral("Path of the database file to create."),
                                      QStringLiteral("PATH"));
    const QCommandLineOption adminOption(QStringLiteral("admin"), QStringLiteral("Name of the administrator."),
                                         QStringLiteral("NAME"), QStringLiteral("admin"));
    const QCommandLineOption passwordOption(
        QStringLiteral("admin-password"),
        QStringLiteral("Password of the administrator; generated and printed when not given."),
        QStringLiteral("PASSWORD"));
    parser.addOptions({ dbOption, adminOption, passwordOption });
    // Ends the process itself for --help or an unknown option, so the code below sees only options
    // that were parsed successfully.
    parser.process(app);

    const QString path = parser.value(dbOption);
    const QString admin = parser.value(adminOption);
    // Exit status 2 stands for unusable arguments, 1 for a failure while creating the database.
    if (path.isEmpty()) {
        err() << "korrin-schema: --db PATH is required" << Qt::endl;
        return 2;
    }
    if (admin.isEmpty()) {
        err() << "korrin-schema: the administrator's name must not be empty" << Qt::endl;
        return 2;
    }
    // Tests whether the option was given, not whether it has a value: an explicitly empty password
    // is rejected below instead of being replaced by a generated one.
    const bool generated = !parser.isSet(passwordOption);
    const QString password = generated ? generatePassword() : parser.value(passwordOption);
    if (password.isEmpty()) {
        err() << "korrin-schema: the administrator's password must not be empty" << Qt::endl;
        return 2;
    }

    const QFileInfo info(path);
    // exists() follows links and is false for a dangling one, so isSymLink() is needed to catch
    // that case.
    if (info.exists() || info.isSymLink()) {
        err() << "korrin-schema: " << path << " already exists; refusing to overwrite it" << Qt::endl;
        return 1;
    }
    // Returns directly rather than going through the cleanup below, because a file that could not
    // be created here may belong to someone else and must not be deleted.
    if (!createFile(path)) {
        return 1;
    }

    bool ok = createTables(path);
    if (ok) {
        // Without the catch, an exception would end the program before the half-filled file is
        // removed.
        try {
            ok = seed(path, admin, password);
        } catch (const std::exception& e) {
            err() << "korrin-schema: " << e.what() << Qt::endl;
            ok = false;
        }
    }
    if (!ok) {
        err() << "korrin-schema: could not create the database; " << path << " removed" << Qt::endl;
        QFile::remove(path);
        return 1;
    }

    // Reached only once the database is complete. Errors go to standard error, so standard output
    // carries just this line; a password given by the caller is not repeated.
    if (generated) {
        QTextStream out(stdout);
        out << "Password of " << admin << ": " << password << Qt::endl;
    }
    return 0;
}
