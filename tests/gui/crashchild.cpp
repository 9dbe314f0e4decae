// Stand-in for the application process in the supervisor tests: installs the
// crash handler on its one argument and then does what CRASHCHILD_ACTION
// says: "segv", "abort", "exit:<code>", or "wait" (until a signal ends it, at
// most 20 seconds). It records its arguments in the file named by
// CRASHCHILD_ARGS.

#include "CrashHandler.h"

#include <QByteArray>
#include <QFile>

#include <csignal>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char **argv)
{
    QFile args(QString::fromLocal8Bit(qgetenv("CRASHCHILD_ARGS")));
    if (args.open(QIODevice::WriteOnly)) {
        for (int i = 1; i < argc; ++i) {
            args.write(argv[i]);
            args.write("\n");
        }
        args.close();
    }
    Cpn::CrashHandler handler(QString::fromLocal8Bit(qgetenv("CRASHCHILD_DUMPS")),
                              argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
    const QByteArray action = qgetenv("CRASHCHILD_ACTION");
    if (action == "segv")
        raise(SIGSEGV);
    if (action == "abort")
        abort();
    if (action == "wait") {
        alarm(20);
        for (;;)
            pause();
    }
    if (action.startsWith("exit:"))
        return action.mid(5).toInt();
    return 0;
}
