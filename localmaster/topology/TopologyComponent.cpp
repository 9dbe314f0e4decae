/*
 * Creates the topology manager, makes it known to the platform and then loads the seeded
 * topologies.
 */
#include <localmaster/topology/TopologyComponent.h>

#include <localmaster/core/Platform.h>
#include <localmaster/topology/TopologyManagerI.h>
#include <localmaster/topology/TopologySeed.h>

namespace LocalMaster
{

bool TopologyComponent::install(Platform& platform)
{
    TopologyManagerI* manager = new TopologyManagerI(platform);
    manager->setParent(&platform);
    // The manager is registered as directory and service before the seed is installed, so it can
    // be reached through the platform while topologies are loaded.
    platform.setTopologies(manager);
    platform.services().topologyManager =
        Vsr::TopologyManagerPrx::uncheckedCast(platform.add(manager, "topologyManager"));
    TopologySeed::install(platform, platform.seed(QStringLiteral("topologies")));
    return true;
}

} // namespace LocalMaster
