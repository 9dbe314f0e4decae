// Installs the live entities of every kind, their information objects, captures, memory dumps and consoles, and the entity factory on the platform.
#pragma once

namespace LocalMaster
{

class Platform;

class EntityComponent
{
public:
    /// Creates the component's servants, loads its seed and registers its
    /// contracts and service proxies on platform. False when it cannot run.
    static bool install(Platform& platform);
};

} // namespace LocalMaster
