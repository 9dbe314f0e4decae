// The time of a refused login, through Debian's glacier2router in front of
// the local master (SQLite file), for the three refusals that must not be
// told apart: a user name that is no account, an account without a stored
// password, and a wrong password for a real account. Every case gets the
// same refusal text; if one answered faster than the others, anyone who
// reaches the router could list the platform's accounts by timing.
//
// Each round sends one login of each case over the same connection, in a
// rotating order, and times it at the client, from the call to the
// refusal. Reports the median of each case and the ratio of the slowest
// median to the fastest (target <= 1.2).
//
//   bench_login_refusal [logins [other-localmaster]]
//
// logins per case is 60 by default (at least 40); with another build's
// localmaster program (an earlier revision), that master is measured too,
// in its own run, and reported beside this build's.
#include <LoopbackFramework.h>

#include <Glacier2/Glacier2.h>
#include <Ice/Ice.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextStream>

#include <algorithm>
#include <utility>
#include <vector>

namespace
{

QTextStream out(stdout);

const int MinLogins = 40;
const int WarmUpRounds = 3;
const char* const WrongPassword = "not-the-password-1";

struct Case
{
    const char* label;
    QString user;
    std::vector<qint64> nanoseconds;
};

double median(std::vector<qint64> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? double(values[n / 2]) : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// An enabled account that has no row in the credential table: no client
// can make one (an account is added with its password).
bool addAccountWithoutPassword(const QString& databasePath, const QString& name)
{
    const QString connection = QStringLiteral("bench_login_refusal");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(databasePath);
        if (db.open()) {
            QSqlQuery query(db);
            query.prepare(QStringLiteral("INSERT INTO users (name, isEnabled) VALUES (?, 1)"));
            query.addBindValue(name);
            ok = query.exec();
            query.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

// One refused login; its time in nanoseconds, or -1 when it was not refused
// as expected.
qint64 refusedLogin(const Glacier2::RouterPrx& router, const QString& user, QString* error)
{
    QElapsedTimer timer;
    timer.start();
    try {
        router->createSession(user.toStdString(), WrongPassword);
    } catch (const Glacier2::PermissionDeniedException& ex) {
        const qint64 elapsed = timer.nsecsElapsed();
        const QString expected = QStringLiteral("Unable to authenticate user %1").arg(user);
        if (QString::fromStdString(ex.reason) != expected) {
            *error = QStringLiteral("%1 refused with \"%2\"").arg(user, QString::fromStdString(ex.reason));
            return -1;
        }
        return elapsed;
    } catch (const Ice::Exception& ex) {
        *error = QStringLiteral("%1: %2").arg(user, QString::fromLocal8Bit(ex.what()));
        return -1;
    }
    *error = QStringLiteral("%1 was logged in with a wrong password").arg(user);
    return -1;
}

typedef std::vector<std::pair<QString, double>> Medians; // case, milliseconds

// The three medians, measured against one master program.
bool measure(const QString& program, int logins, Medians* medians, QString* error)
{
    const QString noPassword = QStringLiteral("no-password");
    LoopbackFramework framework;
    if (!program.isEmpty()) {
        framework.setMasterProgram(program);
    }
    framework.setDatabaseHook(
        [&noPassword](const QString& path) { return addAccountWithoutPassword(path, noPassword); });
    if (!framework.start()) {
        *error = framework.errorString();
        return false;
    }

    std::vector<Case> cases{ { "unknown user name", QStringLiteral("no-such-user"), {} },
                             { "account without a password", noPassword, {} },
                             { "wrong password", framework.adminName(), {} } };

    Ice::InitializationData init;
    init.properties = Ice::createProperties();
    init.properties->setProperty("Ice.Default.InvocationTimeout", "30000");
    const Ice::CommunicatorHolder communicator(init);
    const Glacier2::RouterPrx router =
        Glacier2::RouterPrx::uncheckedCast(communicator->stringToProxy(framework.routerEndpoint().toStdString()));

    // The connection, the router's and the master's first calls.
    for (int round = 0; round < WarmUpRounds; ++round) {
        for (const Case& c : cases) {
            if (refusedLogin(router, c.user, error) < 0) {
                return false;
            }
        }
    }
    for (int round = 0; round < logins; ++round) {
        for (size_t i = 0; i < cases.size(); ++i) {
            Case& c = cases[(round + i) % cases.size()];
            const qint64 time = refusedLogin(router, c.user, error);
            if (time < 0) {
                return false;
            }
            c.nanoseconds.push_back(time);
        }
    }

    medians->clear();
    for (const Case& c : cases) {
        medians->emplace_back(QString::fromLatin1(c.label), median(c.nanoseconds) / 1e6);
    }
    return true;
}

void report(const QString& title, const Medians& medians)
{
    out << title << "\n";
    double fastest = medians.front().second;
    double slowest = fastest;
    for (const auto& m : medians) {
        out << QStringLiteral("  %1 %2 ms\n").arg(m.first + QLatin1Char(':'), -30).arg(m.second, 8, 'f', 2);
        fastest = std::min(fastest, m.second);
        slowest = std::max(slowest, m.second);
    }
    out << QStringLiteral("  %1 %2 (target <= 1.2)\n")
               .arg(QStringLiteral("slowest / fastest:"), -30)
               .arg(slowest / fastest, 8, 'f', 2);
    out.flush();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int logins = argc > 1 ? qMax(MinLogins, QString::fromLocal8Bit(argv[1]).toInt()) : 60;

    QStringList programs{ QString() };
    if (argc > 2) {
        programs.append(QString::fromLocal8Bit(argv[2]));
    }
    out << "Refused logins through the router, median of " << logins << " per case\n\n";
    for (const QString& program : programs) {
        Medians medians;
        QString error;
        if (!measure(program, logins, &medians, &error)) {
            out << (program.isEmpty() ? QStringLiteral("this build's master") : program) << " failed: " << error
                << "\n";
            return 1;
        }
        report(program.isEmpty() ? QStringLiteral("this build's localmaster") : program, medians);
        out << "\n";
    }
    return 0;
}
