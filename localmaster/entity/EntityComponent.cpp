#include <localmaster/entity/EntityComponent.h>

#include <localmaster/core/Platform.h>
#include <localmaster/entity/EntityFactoryI.h>
#include <localmaster/entity/EntityRegistry.h>
#include <localmaster/entity/MediaStore.h>

namespace LocalMaster
{

bool EntityComponent::install(Platform& platform)
{
    platform.setEntities(new EntityRegistry(platform, new MediaStore(platform), &platform));

    EntityFactoryI* factory = new EntityFactoryI(platform);
    platform.services().entityFactory =
        Vsr::EntityFactoryPrx::uncheckedCast(platform.add(factory, "entityFactory"));
    factory->setParent(&platform);
    return true;
}

} // namespace LocalMaster
