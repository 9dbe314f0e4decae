// Installs the live entities of every kind, their information objects, captures, memory dumps and consoles, and the entity factory on the platform.
#pragma once

class QSettings;

namespace LocalMaster
{

class ConsoleSettings;
class Platform;

class EntityComponent
{
public:
    /// Creates the component's servants, loads its seed and registers its
    /// contracts and service proxies on platform; the consoles are plain,
    /// on loopback. False when it cannot run.
    static bool install(Platform& platform);
    /// The same, the consoles served as settings (group "LocalMaster") say
    /// (ConsoleSettings); false, with the reason logged, when they cannot
    /// be used.
    static bool install(Platform& platform, QSettings& settings);

private:
    static bool _install(Platform& platform, const ConsoleSettings& consoles);
};

} // namespace LocalMaster
