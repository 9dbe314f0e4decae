/*
 * Runs a master from command line to exit code. The settings file is checked first, then the
 * application and signal watcher are set up, and only then is the master made, started and left to
 * the event loop.
 */
#include <korrin/server/MasterDaemon.h>

#include <korrin/server/CoreApplication.h>
#include <korrin/server/DaemonSignals.h>
#include <korrin/server/MasterI.h>

#include <Ice/Communicator.h>

#include <QFileInfo>

#include <cstdio>
#include <exception>

namespace Korrin
{

int MasterDaemon::run(int argc, char** argv, const char* name, const std::function<MasterI*()>& make)
{
    CoreApplication app(argc, argv);
    if (argc != 2 || !QFileInfo::exists(QString::fromLocal8Bit(argv[1]))) {
        fprintf(stderr, "usage: %s CONFIG.ini (an existing file)\n", name);
        return 2;
    }
    app.init(DaemonSignals::properties(QString::fromLatin1(name), QString::fromLocal8Bit(argv[1])));
    DaemonSignals signalWatcher(&app);

    MasterI* master = nullptr;
    try {
        master = make();
        if (!master->start()) {
            // The handle is taken before the delete, because the master drops its own. The
            // communicator must outlive the master, whose destructor still destroys adapters.
            const Ice::CommunicatorPtr communicator = master->communicator();
            delete master;
            communicator->destroy();
            return 1;
        }
    } catch (const std::exception& e) {
        fprintf(stderr, "%s: cannot start: %s\n", name, e.what());
        return 1;
    }
    // Reached only with both adapters active.
    qInfo("%s: ready", name);
    const int rc = app.exec();

    // The master lets its adapters go and deletes its managers; the
    // communicator, which it never destroys, goes last.
    const Ice::CommunicatorPtr communicator = master->communicator();
    delete master;
    communicator->destroy();
    return rc;
}

} // namespace Korrin
