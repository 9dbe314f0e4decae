/*
 * Creates one store for entities and one for topologies and shares both pointers among the
 * combined entry view, the servants and the seed loader, so that all of them work on the same
 * data. The stores come first because nearly everything else is built from them, and the seed is
 * loaded last, once the view and the services are in place.
 */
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

bool CatalogComponent::install(Platform& platform)
{
    CatalogStore* entities = new CatalogStore(platform, CatalogStore::EntityCatalog, &platform);
    CatalogStore* topologies = new CatalogStore(platform, CatalogStore::TopologyCatalog, &platform);
    // The view is a QObject child of the platform and is deleted with it; it keeps the two store
    // pointers without owning them.
    platform.setEntries(new CatalogEntries(entities, topologies, &platform));

    ServiceProxies& services = platform.services();
    services.entityCatalog = platform.serve<Vsr::EntityCatalogPrx>(new EntityCatalogI(entities), "EntityCatalog");
    services.topologyCatalog =
        platform.serve<Vsr::TopologyCatalogPrx>(new TopologyCatalogI(topologies), "TopologyCatalog");
    services.entryMaker = platform.serve<Vsr::EntryMakerPrx>(new EntryMakerI(entities), "EntryMaker");
    services.entryPropertiesManager =
        platform.serve<Vsr::EntryPropertiesManagerPrx>(new EntryPropertiesManagerI(platform, entities, topologies), "EntryPropertiesManager");
    services.catalogImporter =
        platform.serve<Vsr::CatalogImporterPrx>(new CatalogImporterI(entities, topologies), "CatalogImporter");
    services.customResourceManager =
        platform.serve<Vsr::CustomResourceManagerPrx>(new CustomResourceManagerI(platform), "CustomResourceManager");

    // A seed entry that is refused is logged and skipped inside load(), so it does not make the
    // installation fail.
    CatalogSeed::load(platform, platform.seed(QStringLiteral("catalog")), entities, topologies);
    return true;
}

} // namespace LocalMaster
