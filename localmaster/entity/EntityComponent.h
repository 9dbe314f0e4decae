// Installs the live entities of every kind, their information objects, captures, memory dumps and consoles, and the entity factory on the platform.
#pragma once

class QSettings;

namespace LocalMaster
{

class Platform;

class EntityComponent
{
public:
    /// Creates the component's servants, loads its seed and registers its
    /// contracts and service proxies on platform, the consoles served as
    /// settings (group "LocalMaster") say (ConsoleSettings: plain on
    /// loopback unless they name a console host). False when it cannot run,
    /// with the reason logged when the console settings cannot be used.
    static bool install(Platform& platform, QSettings& settings);
};

} // namespace LocalMaster
