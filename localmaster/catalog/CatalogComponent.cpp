#include <localmaster/catalog/CatalogComponent.h>

#include <localmaster/core/Platform.h>

namespace LocalMaster
{

bool CatalogComponent::install(Platform&)
{
    return true;
}

} // namespace LocalMaster
