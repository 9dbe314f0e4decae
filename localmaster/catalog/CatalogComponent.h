// Installs the entity and topology catalogs, the entry maker, the entry-properties manager, the catalog importer and the custom resources on the platform.
#pragma once

namespace LocalMaster
{

class Platform;

class CatalogComponent
{
public:
    /// Creates the component's servants, loads its seed and registers its
    /// contracts and service proxies on platform. False when it cannot run.
    static bool install(Platform& platform);
};

} // namespace LocalMaster
