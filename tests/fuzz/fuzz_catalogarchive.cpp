// The catalog archives (".vsa", ".vse"): a JSON document whose values are
// the base64 of Ice-encoded entries. An archive that reads is described,
// its entries copied as an import copies them, written and read again: the
// second reading must give as many values as the first.
#include "FuzzPlatform.h"

#include <localmaster/catalog/CatalogArchive.h>
#include <localmaster/catalog/CatalogFiles.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::FuzzPlatform& fuzz = Fuzz::FuzzPlatform::instance();
    const QString archives = fuzz.platform().dataDirectory(QStringLiteral("archives"));
    const QString path = Fuzz::FuzzPlatform::put(QDir(archives).filePath(QStringLiteral("in.vsa")), data, size);

    LocalMaster::CatalogArchive archive;
    if (!archive.read(Fuzz::communicator(), path)) {
        return 0;
    }
    for (const Vsr::EntityEntryPtr& entry : archive.entities) {
        LocalMaster::CatalogArchive::record(entry);
        LocalMaster::CatalogFiles::copy(entry);
        archive.entity(entry->uuid);
    }
    for (const Vsr::TopologyEntryPtr& topology : archive.topologies) {
        LocalMaster::CatalogFiles::copy(topology);
    }
    LocalMaster::CatalogArchive::describe(QStringLiteral("in"), archive.entities, archive.topologies);

    const QString again = QDir(archives).filePath(QStringLiteral("again.vsa"));
    LocalMaster::CatalogArchive back;
    if (!archive.write(again) || !back.read(Fuzz::communicator(), again)
        || back.entities.size() != archive.entities.size() || back.topologies.size() != archive.topologies.size()
        || back.owner != archive.owner || !back.descriptor != !archive.descriptor) {
        std::fprintf(stderr, "an archive that was read does not write and read back the same\n");
        std::abort();
    }
    return 0;
}
