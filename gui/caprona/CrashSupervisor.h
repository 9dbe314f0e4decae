#ifndef CPN_CRASHSUPERVISOR_H
#define CPN_CRASHSUPERVISOR_H

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace Cpn {

// The first process of the program: it serves a local socket, starts the
// application process with the socket's name as its only argument, writes a
// dump file "<uuid>.dmp" into the dump directory when that process reports a
// crash, and ends when that process ends. Needs a QCoreApplication.
class CrashSupervisor : public QObject
{
    Q_OBJECT

public:
    CrashSupervisor(const QString &dumpDirectory, const QString &program, QObject *parent = nullptr);
    ~CrashSupervisor() override;

    // Runs the application process to its end. Returns 0, or the system error
    // code when the process could not be started (after writing
    // "Error spawning process <code>" to the standard output). A SIGTERM,
    // SIGINT or SIGHUP that reaches the supervisor meanwhile goes on to the
    // application process.
    int run();

    // The per-user data folder followed by "caprona/dumps"; evaluated before
    // any application object exists.
    static QString dumpDirectory();

private slots:
    void _newConnection();

private:
    void writeDump(const QByteArray &report);

    QString m_dumpDirectory;
    QString m_program;
    QLocalServer *m_server = nullptr;
    QHash<QLocalSocket *, QByteArray> m_reports;
    qint64 m_childPid = -1;
};

} // namespace Cpn

#endif // CPN_CRASHSUPERVISOR_H
