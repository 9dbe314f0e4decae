#include <localmaster/catalog/CatalogComponent.h>

#include <localmaster/catalog/CatalogEntries.h>
#include <localmaster/catalog/CatalogImporterI.h>
#include <localmaster/catalog/CatalogSeed.h>
#include <localmaster/catalog/CatalogStore.h>
#include <localmaster/catalog/CustomResourceManagerI.h>
#include <localmaster/catalog/EntityCatalogI.h>
#include <localmaster/catalog/EntryMakerI.h>
#include <localmaster/catalog/EntryPropertiesManagerI.h>
#include <localmaster/catalog/TopologyCatalogI.h>
#include <localmaster/core/Platform.h>

namespace LocalMaster
{

namespace
{
// The servants belong to the platform: they go with it, after the adapters
// stopped dispatching.
template<class Prx>
Prx serve(Platform& platform, QIceObject* servant, const char* name)
{
    servant->setParent(&platform);
    return Prx::uncheckedCast(platform.add(servant, name));
}
} // namespace

bool CatalogComponent::install(Platform& platform)
{
    CatalogStore* entities = new CatalogStore(platform, CatalogStore::EntityCatalog, &platform);
    CatalogStore* topologies = new CatalogStore(platform, CatalogStore::TopologyCatalog, &platform);
    platform.setEntries(new CatalogEntries(entities, topologies, &platform));

    ServiceProxies& services = platform.services();
    services.entityCatalog = serve<Vsr::EntityCatalogPrx>(platform, new EntityCatalogI(entities), "EntityCatalog");
    services.topologyCatalog =
        serve<Vsr::TopologyCatalogPrx>(platform, new TopologyCatalogI(topologies), "TopologyCatalog");
    services.entryMaker = serve<Vsr::EntryMakerPrx>(platform, new EntryMakerI(entities), "EntryMaker");
    services.entryPropertiesManager = serve<Vsr::EntryPropertiesManagerPrx>(
        platform, new EntryPropertiesManagerI, "EntryPropertiesManager");
    services.catalogImporter =
        serve<Vsr::CatalogImporterPrx>(platform, new CatalogImporterI(entities, topologies), "CatalogImporter");
    services.customResourceManager = serve<Vsr::CustomResourceManagerPrx>(
        platform, new CustomResourceManagerI(platform), "CustomResourceManager");

    CatalogSeed::load(platform, platform.seed(QStringLiteral("catalog")), entities, topologies);
    return true;
}

} // namespace LocalMaster
