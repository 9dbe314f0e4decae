#include "CrashSupervisor.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QUuid>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <iterator>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char **environ;

namespace Cpn {

namespace {

// Upper bound of one crash report; a report is a few kilobytes.
constexpr int kMaxReportSize = 1 << 20;

// The signals that ask the program to end: the supervisor hands them to the
// application process, whose end then ends the supervisor.
constexpr int kForwardedSignals[] = {SIGTERM, SIGINT, SIGHUP};

volatile sig_atomic_t s_childPid = 0;

void forwardSignal(int signal)
{
    const pid_t pid = s_childPid;
    if (pid > 0)
        ::kill(pid, signal);
}

} // namespace

CrashSupervisor::CrashSupervisor(const QString &dumpDirectory, const QString &program, QObject *parent)
    : QObject(parent)
    , m_dumpDirectory(dumpDirectory)
    , m_program(program)
{
}

CrashSupervisor::~CrashSupervisor() = default;

QString CrashSupervisor::dumpDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::DataLocation) + QStringLiteral("/caprona/dumps");
}

int CrashSupervisor::run()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &CrashSupervisor::_newConnection);
    // A failure to serve is not fatal: the application then writes its own
    // dumps.
    m_server->listen(QUuid::createUuid().toString());
    const QByteArray program = QFile::encodeName(m_program);
    const QByteArray serverName = QFile::encodeName(m_server->fullServerName());

    char *childArgv[] = {const_cast<char *>(program.constData()), const_cast<char *>(serverName.constData()), nullptr};
    pid_t pid = -1;
    const int error = posix_spawn(&pid, program.constData(), nullptr, nullptr, childArgv, environ);
    if (error != 0) {
        std::printf("Error spawning process %d\n", error);
        std::fflush(stdout);
        delete m_server;
        m_server = nullptr;
        return error;
    }
    m_childPid = pid;

    // Asked to end, the supervisor would otherwise go alone and leave the
    // application running.
    s_childPid = pid;
    struct sigaction forward = {};
    forward.sa_handler = forwardSignal;
    forward.sa_flags = SA_RESTART;
    sigemptyset(&forward.sa_mask);
    struct sigaction previous[std::size(kForwardedSignals)] = {};
    for (std::size_t i = 0; i < std::size(kForwardedSignals); ++i)
        sigaction(kForwardedSignals[i], &forward, &previous[i]);

    QEventLoop loop;
    std::thread waiter([pid, &loop] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    loop.exec();
    waiter.join();
    for (std::size_t i = 0; i < std::size(kForwardedSignals); ++i)
        sigaction(kForwardedSignals[i], &previous[i], nullptr);
    s_childPid = 0;

    delete m_server;
    m_server = nullptr;
    return 0;
}

void CrashSupervisor::_newConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        m_reports.insert(socket, QByteArray());
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            QByteArray &report = m_reports[socket];
            report += socket->readAll();
            if (report.size() > kMaxReportSize)
                report.truncate(kMaxReportSize);
        });
        connect(socket, &QLocalSocket::readChannelFinished, this, [this, socket] {
            QByteArray report = m_reports.take(socket) + socket->readAll();
            if (!report.isEmpty()) {
                writeDump(report.left(kMaxReportSize));
                // The application waits for this answer before it ends.
                socket->write("1");
                socket->flush();
            }
            socket->disconnectFromServer();
            socket->deleteLater();
        });
    }
}

void CrashSupervisor::writeDump(const QByteArray &report)
{
    QDir().mkpath(m_dumpDirectory);
    QFile file(QDir(m_dumpDirectory).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".dmp")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return;
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    file.write(report);
    // The memory map of the crashed process, read while it still waits for
    // the answer, lets the backtrace addresses be resolved later.
    QFile maps(QStringLiteral("/proc/%1/maps").arg(m_childPid));
    if (maps.open(QIODevice::ReadOnly)) {
        file.write("maps\n");
        file.write(maps.readAll());
    }
}

} // namespace Cpn
