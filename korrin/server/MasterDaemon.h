// The main function of a master daemon: "<name> CONFIG.ini". The INI file
// holds the Ice properties in its group "Ice" and the framework's settings
// in its group "Korrin"; SIGINT and SIGTERM stop the daemon cleanly.
#pragma once

#include <functional>

namespace Korrin
{

class MasterI;

class MasterDaemon
{
public:
    /// Runs the master that make creates (after the application and the
    /// communicator exist) until a stop signal. The process's exit code:
    /// 2 for a bad command line, 1 when the master cannot start.
    static int run(int argc, char** argv, const char* name, const std::function<MasterI*()>& make);
};

} // namespace Korrin
