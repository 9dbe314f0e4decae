// Installs the topology manager and the loaded topologies with their wires, links and layouts on the platform.
#pragma once

namespace LocalMaster
{

class Platform;

class TopologyComponent
{
public:
    /// Creates the component's servants, loads its seed and registers its
    /// contracts and service proxies on platform. False when it cannot run.
    static bool install(Platform& platform);
};

} // namespace LocalMaster
