#include <localmaster/catalog/CatalogFiles.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace LocalMaster
{

namespace
{
const int MaxNameLength = 255;
const int DiskImageSize = 64 * 1024;
} // namespace

bool CatalogFiles::isSafeName(const QString& name)
{
    if (name.isEmpty() || name.size() > MaxNameLength || name.startsWith(QLatin1Char('.'))) {
        return false;
    }
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f) {
            return false;
        }
    }
    return QFileInfo(name).fileName() == name;
}

QString CatalogFiles::fileIn(const QString& directory, const QString& name)
{
    return isSafeName(name) ? QDir(directory).filePath(name) : QString();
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
    image.replace(0, sizeof(header), QByteArray(header, sizeof(header)));
    for (int i = 512; i < image.size(); ++i) {
        image[i] = static_cast<char>(i * 31);
    }
    return file.write(image) == image.size();
}

qint64 CatalogFiles::folderSize(const QString& directory)
{
    qint64 size = 0;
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
