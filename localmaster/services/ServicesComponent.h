// Installs the simulated nodes and their monitors, jobs, MAC addresses, ISO storage and the tracers on the platform.
#pragma once

namespace LocalMaster
{

class Platform;

class ServicesComponent
{
public:
    /// Creates the component's servants, loads its seed and registers its
    /// contracts and service proxies on platform. False when it cannot run.
    static bool install(Platform& platform);
};

} // namespace LocalMaster
