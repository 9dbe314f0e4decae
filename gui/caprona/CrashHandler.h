#ifndef CPN_CRASHHANDLER_H
#define CPN_CRASHHANDLER_H

#include <QString>

namespace Cpn {

// In-process crash handler of the application process. On a fatal signal
// (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT) it runs on an alternate stack,
// using only async-signal-safe calls: it sends a crash report over the
// supervisor's local socket and waits (bounded) until the supervisor has
// written the dump, then lets the signal end the process. When the handler
// could not register with a supervisor, it writes the dump itself, named
// "cpnx.<uuid>.dmp", into the dump directory.
class CrashHandler
{
public:
    // Connects to the supervisor's local socket `serverName` (the full path
    // of its socket file) and installs the signal handlers. Only one handler may exist at a time.
    CrashHandler(const QString &dumpDirectory, const QString &serverName);
    ~CrashHandler();

    CrashHandler(const CrashHandler &) = delete;
    CrashHandler &operator=(const CrashHandler &) = delete;

    // Whether a supervisor accepted the registration.
    bool isRegistered() const;

    // The file the handler writes itself when it is not registered.
    QString ownDumpPath() const;
};

} // namespace Cpn

#endif // CPN_CRASHHANDLER_H
