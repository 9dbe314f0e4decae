// localmaster CONFIG.ini
//
// The local platform master: the framework's master daemon with every
// platform service, its state in memory and seeded from the folder that
// the group "LocalMaster" names. SIGINT and SIGTERM stop it cleanly.

#include <korrin/server/MasterDaemon.h>
#include <localmaster/daemon/LocalMasterI.h>

int main(int argc, char** argv)
{
    return Korrin::MasterDaemon::run(argc, argv, "localmaster", [] { return new LocalMaster::LocalMasterI; });
}
