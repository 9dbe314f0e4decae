// Entry of the caprona program. Started without exactly one argument it is
// the crash supervisor, which starts the program again with the name of its
// local socket as the only argument; that second process runs the user
// interface under the crash handler.

#include "ApplicationBody.h"
#include "CrashHandler.h"
#include "CrashSupervisor.h"

#include <QCoreApplication>
#include <QDir>

int main(int argc, char **argv)
{
    const QString dumpDirectory = Cpn::CrashSupervisor::dumpDirectory();
    QDir().mkpath(dumpDirectory);

    if (argc == 2) {
        Cpn::CrashHandler handler(dumpDirectory, QString::fromUtf8(argv[1]));
        return Cpn::runApplication(2, argv);
    }

    int supervisorArgc = 1;
    QCoreApplication supervisorApp(supervisorArgc, argv);
    Cpn::CrashSupervisor supervisor(dumpDirectory, QCoreApplication::applicationFilePath());
    return supervisor.run();
}
