// The stored layout of a topology, as the local master reads it back from
// its "layouts" folder: the drawing area, then the layout of every entity
// and wire key the file holds.
#include "FuzzPlatform.h"

#include <localmaster/topology/LayoutFile.h>

#include <QJsonObject>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::FuzzPlatform& fuzz = Fuzz::FuzzPlatform::instance();
    LocalMaster::Platform& platform = fuzz.platform();
    const Ice::Long entryId = 7;
    Fuzz::FuzzPlatform::put(
        QDir(platform.dataDirectory(QStringLiteral("layouts"))).filePath(QStringLiteral("%1.json").arg(entryId)), data,
        size);

    const QJsonObject layout = LocalMaster::LayoutFile::read(platform, entryId);
    LocalMaster::LayoutFile::options(layout);
    Ice::Long id = 1;
    for (const QString& key : layout.value(QStringLiteral("entities")).toObject().keys()) {
        if (const Vsr::EntityLayoutPtr entity = LocalMaster::LayoutFile::entityLayout(layout, key.toInt(), id++)) {
            LocalMaster::LayoutFile::toJson(entity);
        }
    }
    for (const QString& key : layout.value(QStringLiteral("wires")).toObject().keys()) {
        if (const Vsr::WireLayoutPtr wire = LocalMaster::LayoutFile::wireLayout(layout, key.toInt(), id++)) {
            LocalMaster::LayoutFile::toJson(wire);
        }
    }
    return 0;
}
