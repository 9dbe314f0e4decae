// The seed files of a fresh local master ("catalog", "topologies", "isos",
// "nodes"), read from its seed folder and installed as the components
// install them. The first byte picks the file, the rest is its content.
// Topologies are seeded over the catalog of the source tree, so that their
// entity UUIDs can name real entries.
#include "FuzzPlatform.h"

#include <localmaster/catalog/CatalogEntries.h>
#include <localmaster/catalog/CatalogSeed.h>
#include <localmaster/catalog/CatalogStore.h>
#include <localmaster/services/IsoManagerI.h>
#include <localmaster/services/SimulatedNodeI.h>
#include <localmaster/services/SimulatedNodes.h>
#include <localmaster/topology/TopologySeed.h>

#include <QJsonDocument>

#include <memory>

namespace
{

// The catalog seed of the source tree, without the files it writes.
QJsonObject baseCatalog()
{
    static const QJsonObject catalog = [] {
        QFile file(QStringLiteral(LOCALMASTER_SEED_DIR "/catalog.json"));
        if (!file.open(QIODevice::ReadOnly)) {
            std::abort();
        }
        QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
        object.remove(QStringLiteral("archives"));
        object.remove(QStringLiteral("resources"));
        return object;
    }();
    return catalog;
}

void seedNodes(LocalMaster::Platform& platform, const QJsonObject& seed)
{
    std::unique_ptr<LocalMaster::SimulatedNodes> nodes(new LocalMaster::SimulatedNodes(platform, seed));
    const Ice::Current current = Ice::Current();
    for (const QString& name : nodes->nodeNames()) {
        LocalMaster::SimulatedNodeI* node = nodes->node(name);
        node->getSystemInfo(current);
        node->getServiceInfo(current);
        node->getResourceInfo(current);
        node->getPlatforms(current);
        node->getVersionInfo(current);
    }
    for (const QString& name : nodes->nodeNames()) {
        platform.remove("nodeMonitor_" + name.toStdString());
        platform.remove("simulatedNode_" + name.toStdString());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const char* const Files[] = { "catalog", "topologies", "isos", "nodes" };
    if (size == 0) {
        return 0;
    }
    const QString file = QLatin1String(Files[data[0] % 4]);
    Fuzz::FuzzPlatform& fuzz = Fuzz::FuzzPlatform::instance();
    LocalMaster::Platform& platform = fuzz.platform();
    Fuzz::FuzzPlatform::put(QDir(fuzz.seedDirectory()).filePath(file + QStringLiteral(".json")), data + 1, size - 1);
    const QJsonObject seed = platform.seed(file);

    {
        LocalMaster::CatalogStore entities(platform, LocalMaster::CatalogStore::EntityCatalog);
        LocalMaster::CatalogStore topologies(platform, LocalMaster::CatalogStore::TopologyCatalog);
        LocalMaster::CatalogEntries entries(&entities, &topologies);
        platform.setEntries(&entries);
        if (file == QLatin1String("catalog")) {
            LocalMaster::CatalogSeed::load(platform, seed, &entities, &topologies);
        } else if (file == QLatin1String("topologies")) {
            LocalMaster::CatalogSeed::load(platform, baseCatalog(), &entities, &topologies);
            LocalMaster::TopologySeed::install(platform, seed);
        } else if (file == QLatin1String("isos")) {
            LocalMaster::IsoManagerI isos(platform);
            isos.seed(seed);
        } else {
            seedNodes(platform, seed);
        }
        platform.setEntries(nullptr);
    }
    fuzz.empty();
    return 0;
}
