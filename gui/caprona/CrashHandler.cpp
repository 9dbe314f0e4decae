/*
 * Turns a fatal signal into a text report that outlives the process. The constructor does
 * everything unfit for a signal handler: it picks the dump file name, connects to the supervisor,
 * allocates the alternate stack and only then installs the handlers. On a signal, the handler
 * writes its report from that prepared state, to the socket if there is one and otherwise to its
 * own file, and raises the signal again with the default action.
 */
#include "CrashHandler.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QUuid>

#include <errno.h>
#include <execinfo.h>
#include <stdlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace Cpn {

namespace {

const int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);
constexpr int kMaxFrames = 64;
constexpr int kAckTimeoutMs = 10000;

// Everything the signal handler uses is prepared here beforehand: it can
// neither allocate nor take locks.
struct HandlerState
{
    int socketFd = -1;
    char ownDumpPath[4096] = {0};
    struct sigaction previous[kSignalCount];
    void *altStack = nullptr;
    stack_t previousAltStack;
    bool installed = false;
};

// A file-level object, because a signal handler is given no pointer to the CrashHandler.
HandlerState s_state;

// A blocking connection to the supervisor's socket file, or -1.
int connectToSupervisor(const QString &serverName)
{
    const QByteArray path = QFile::encodeName(serverName);
    struct sockaddr_un address;
    memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    // One byte stays free for the terminating zero left by memset: with the 108-byte sun_path of
    // Linux, 107 bytes fit and 108 are refused.
    if (path.isEmpty() || size_t(path.size()) >= sizeof(address.sun_path))
        return -1;
    memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (connect(fd, reinterpret_cast<struct sockaddr *>(&address), sizeof(address)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Continues after partial and interrupted writes; any other error silently drops the rest of the
// data.
void writeAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        data += n;
        size -= size_t(n);
    }
}

void writeText(int fd, const char *text)
{
    writeAll(fd, text, strlen(text));
}

// Decimal or hexadecimal text of a number, without the C library.
void writeNumber(int fd, unsigned long value, unsigned base)
{
    // Digits come out lowest first, so they fill the buffer from its end: 139 in base 10 stores 9,
    // 3, 1 and reads 139. The do-while makes zero print as 0.
    char buffer[32];
    int pos = sizeof(buffer);
    do {
        const unsigned digit = unsigned(value % base);
        buffer[--pos] = char(digit < 10 ? '0' + digit : 'a' + digit - 10);
        value /= base;
    } while (value && pos > 0);
    writeAll(fd, buffer + pos, sizeof(buffer) - size_t(pos));
}

void writeReport(int fd, int signo, const siginfo_t *info)
{
    writeText(fd, "CAPRONA-CRASH\nsignal ");
    writeNumber(fd, unsigned(signo), 10);
    writeText(fd, "\npid ");
    writeNumber(fd, unsigned(getpid()), 10);
    writeText(fd, "\naddress 0x");
    writeNumber(fd, info ? reinterpret_cast<unsigned long>(info->si_addr) : 0, 16);
    writeText(fd, "\nbacktrace\n");
    void *frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    // Writes straight to the descriptor; backtrace_symbols would call malloc, whose heap may be
    // corrupt or locked here.
    backtrace_symbols_fd(frames, count, fd);
    writeText(fd, "end\n");
}

void crashSignalHandler(int signo, siginfo_t *info, void *)
{
    if (s_state.socketFd >= 0) {
        writeReport(s_state.socketFd, signo, info);
        // Closing only the write side marks the end of the report and keeps the read side open for
        // the answer.
        shutdown(s_state.socketFd, SHUT_WR);
        // The supervisor answers (or closes) once the dump is written; the
        // process must still exist while it reads /proc.
        struct pollfd pfd = {s_state.socketFd, POLLIN, 0};
        poll(&pfd, 1, kAckTimeoutMs);
    } else if (s_state.ownDumpPath[0]) {
        const int fd = open(s_state.ownDumpPath, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            writeReport(fd, signo, info);
            close(fd);
        }
    }
    // Let the signal take its default course so that the exit status tells
    // the truth.
    signal(signo, SIG_DFL);
    // The signal is blocked while its own handler runs, so this one stays pending and takes effect
    // when the handler returns.
    raise(signo);
}

} // namespace

CrashHandler::CrashHandler(const QString &dumpDirectory, const QString &serverName)
{
    if (s_state.installed)
        return;

    // Pull in the unwinder now: backtrace() may load it lazily on first use,
    // which is not safe inside a signal handler.
    void *frame[1];
    backtrace(frame, 1);

    const QByteArray dumpPath = QDir(dumpDirectory)
                                    .filePath(QStringLiteral("cpnx.%1.dmp")
                                                  .arg(QUuid::createUuid().toString(QUuid::WithoutBraces)))
                                    .toLocal8Bit();
    // The extra byte copies the terminating zero. A path that does not fit leaves ownDumpPath
    // empty, and the handler then writes no file.
    if (size_t(dumpPath.size()) < sizeof(s_state.ownDumpPath))
        memcpy(s_state.ownDumpPath, dumpPath.constData(), size_t(dumpPath.size()) + 1);

    s_state.socketFd = connectToSupervisor(serverName);

    // At least 64 KiB, so a SIGSTKSZ of 8192 gives 65536. A separate stack lets the handler run
    // even after a stack overflow.
    const size_t stackSize = size_t(SIGSTKSZ) < 65536 ? 65536 : size_t(SIGSTKSZ);
    s_state.altStack = malloc(stackSize);
    stack_t altStack;
    altStack.ss_sp = s_state.altStack;
    altStack.ss_size = stackSize;
    altStack.ss_flags = 0;
    sigaltstack(&altStack, &s_state.previousAltStack);

    struct sigaction action;
    memset(&action, 0, sizeof(action));
    action.sa_sigaction = crashSignalHandler;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kSignalCount; ++i)
        sigaction(kSignals[i], &action, &s_state.previous[i]);
    s_state.installed = true;
}

CrashHandler::~CrashHandler()
{
    if (!s_state.installed)
        return;
    // The handlers go first: until they are replaced, a signal could still use the alternate stack
    // and the socket released below.
    for (int i = 0; i < kSignalCount; ++i)
        sigaction(kSignals[i], &s_state.previous[i], nullptr);
    sigaltstack(&s_state.previousAltStack, nullptr);
    free(s_state.altStack);
    s_state.altStack = nullptr;
    if (s_state.socketFd >= 0)
        close(s_state.socketFd);
    s_state.socketFd = -1;
    s_state.ownDumpPath[0] = 0;
    s_state.installed = false;
}

bool CrashHandler::isRegistered() const
{
    return s_state.socketFd >= 0;
}

QString CrashHandler::ownDumpPath() const
{
    return QString::fromLocal8Bit(s_state.ownDumpPath);
}

} // namespace Cpn
