// korrin-master CONFIG.ini
//
// The framework's master daemon. The INI file holds the Ice properties in
// its group "Ice" (the adapters "Master" and "Login") and the framework's
// settings in its group "Korrin". SIGINT and SIGTERM stop it cleanly.

#include <korrin/server/MasterDaemon.h>
#include <korrin/server/MasterI.h>

int main(int argc, char** argv)
{
    return Korrin::MasterDaemon::run(argc, argv, "korrin-master", [] { return new Korrin::MasterI; });
}
