/*
 * Checks names, builds paths and copies entries for the other catalog code. Paths are made by
 * joining a folder with a checked plain name, so a name cannot lead out of its folder.
 */
#include <localmaster/catalog/CatalogFiles.h>

#include <common/DomainHelpers.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace LocalMaster
{

namespace
{
const int DiskImageSize = 64 * 1024;
} // namespace

bool CatalogFiles::isSafeName(const QString& name)
{
    return isPlainFileName(name);
}

std::optional<QString> CatalogFiles::fileIn(const QString& directory, const QString& name)
{
    if (directory.isEmpty() || !isSafeName(name)) {
        return std::nullopt;
    }
    return QDir(directory).filePath(name);
}

bool CatalogFiles::writeDiskImage(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    QByteArray image(DiskImageSize, '\0');
    // qcow2 magic and version 3, so that tools recognise the image.
    const char header[] = { 'Q', 'F', 'I', '\xfb', 0, 0, 0, 3 };
    // The length is given explicitly because the header contains zero bytes. Eight bytes replace
    // eight, so the image keeps its 65536 bytes.
    image.replace(0, sizeof(header), QByteArray(header, sizeof(header)));
    // The pattern repeats every 256 bytes: offset 512 gives 15872, whose low byte is 0, and offset
    // 513 gives 31.
    for (int i = 512; i < image.size(); ++i) {
        image[i] = static_cast<char>(i * 31);
    }
    return file.write(image) == image.size();
}

qint64 CatalogFiles::folderSize(const QString& directory)
{
    qint64 size = 0;
    // Subfolders are not entered, and a missing folder lists nothing and so counts as 0.
    const QFileInfoList files = QDir(directory).entryInfoList(QDir::Files | QDir::NoSymLinks);
    for (const QFileInfo& info : files) {
        size += info.size();
    }
    return size;
}

Vsr::EntryPtr CatalogFiles::copy(const Vsr::EntryPtr& entry)
{
    if (!entry) {
        return Vsr::EntryPtr();
    }
    // ice_clone() copies the handles inside a topology, not the objects behind them, so the
    // entities and wires are cloned one by one below.
    const Vsr::EntryPtr result = Vsr::EntryPtr::dynamicCast(entry->ice_clone());
    if (Vsr::TopologyEntryPtr topology = Vsr::TopologyEntryPtr::dynamicCast(result)) {
        for (auto it = topology->entities.begin(); it != topology->entities.end(); ++it) {
            it->second = Vsr::EntityEntryPtr::dynamicCast(copy(it->second));
        }
        for (auto it = topology->wires.begin(); it != topology->wires.end(); ++it) {
            it->second = Vsr::WireEntryPtr::dynamicCast(copy(it->second));
        }
    }
    return result;
}

} // namespace LocalMaster
