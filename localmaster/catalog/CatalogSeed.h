// Fills the catalogs from the seed file "catalog.json" and puts the seeded
// files (disk images, archives, custom resources) in the data folder.
#pragma once

#include <QJsonObject>

namespace LocalMaster
{

class CatalogStore;
class Platform;

class CatalogSeed
{
public:
    /// Loads seed into the two stores.
    static void load(Platform& platform, const QJsonObject& seed, CatalogStore* entities, CatalogStore* topologies);
};

} // namespace LocalMaster
