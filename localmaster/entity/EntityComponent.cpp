#include <localmaster/entity/EntityComponent.h>

#include <localmaster/core/Platform.h>

namespace LocalMaster
{

bool EntityComponent::install(Platform&)
{
    return true;
}

} // namespace LocalMaster
