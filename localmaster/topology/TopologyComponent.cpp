#include <localmaster/topology/TopologyComponent.h>

#include <localmaster/core/Platform.h>

namespace LocalMaster
{

bool TopologyComponent::install(Platform&)
{
    return true;
}

} // namespace LocalMaster
