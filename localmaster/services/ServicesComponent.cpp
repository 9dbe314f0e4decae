#include <localmaster/services/ServicesComponent.h>

#include <localmaster/core/Platform.h>

namespace LocalMaster
{

bool ServicesComponent::install(Platform&)
{
    return true;
}

} // namespace LocalMaster
