// korrin-master CONFIG.ini
//
// The framework's master daemon. The INI file holds the Ice properties in
// its group "Ice" (the adapters "Master" and "Login") and the framework's
// settings in its group "Korrin". SIGINT and SIGTERM stop it cleanly.

#include <korrin/server/CoreApplication.h>
#include <korrin/server/DaemonSignals.h>
#include <korrin/server/MasterI.h>

#include <Ice/Communicator.h>

#include <QFileInfo>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    Korrin::CoreApplication app(argc, argv);
    if (argc != 2 || !QFileInfo::exists(QString::fromLocal8Bit(argv[1]))) {
        fprintf(stderr, "usage: korrin-master CONFIG.ini (an existing file)\n");
        return 2;
    }
    app.init(Korrin::DaemonSignals::properties(QStringLiteral("korrin-master"), QString::fromLocal8Bit(argv[1])));
    Korrin::DaemonSignals signalWatcher(&app);

    Korrin::MasterI* master = nullptr;
    try {
        master = new Korrin::MasterI;
        if (!master->start()) {
            const Ice::CommunicatorPtr communicator = master->communicator();
            delete master;
            communicator->destroy();
            return 1;
        }
    } catch (const std::exception& e) {
        fprintf(stderr, "korrin-master: cannot start: %s\n", e.what());
        return 1;
    }
    qInfo("korrin-master: ready");
    const int rc = app.exec();

    // The master lets its adapters go and deletes its managers; the
    // communicator, which it never destroys, goes last.
    const Ice::CommunicatorPtr communicator = master->communicator();
    delete master;
    communicator->destroy();
    return rc;
}
