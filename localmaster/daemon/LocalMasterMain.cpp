// localmaster CONFIG.ini
//
// The local platform master: the framework's master daemon with every
// platform service, its state in memory and seeded from the folder that
// the group "LocalMaster" names. SIGINT and SIGTERM stop it cleanly.

#include <korrin/server/CoreApplication.h>
#include <korrin/server/DaemonSignals.h>
#include <localmaster/daemon/LocalMasterI.h>

#include <Ice/Communicator.h>

#include <QFileInfo>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    Korrin::CoreApplication app(argc, argv);
    if (argc != 2 || !QFileInfo::exists(QString::fromLocal8Bit(argv[1]))) {
        fprintf(stderr, "usage: localmaster CONFIG.ini (an existing file)\n");
        return 2;
    }
    app.init(Korrin::DaemonSignals::properties(QStringLiteral("localmaster"), QString::fromLocal8Bit(argv[1])));
    Korrin::DaemonSignals signalWatcher(&app);

    LocalMaster::LocalMasterI* master = nullptr;
    try {
        master = new LocalMaster::LocalMasterI;
        if (!master->start()) {
            const Ice::CommunicatorPtr communicator = master->communicator();
            delete master;
            communicator->destroy();
            return 1;
        }
    } catch (const std::exception& e) {
        fprintf(stderr, "localmaster: cannot start: %s\n", e.what());
        return 1;
    }
    qInfo("localmaster: ready");
    const int rc = app.exec();

    // The master lets its adapters go and deletes its managers; the
    // communicator, which it never destroys, goes last.
    const Ice::CommunicatorPtr communicator = master->communicator();
    delete master;
    communicator->destroy();
    return rc;
}
