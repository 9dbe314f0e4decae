/*
 * Lists, serves, receives and removes the files of one folder, whose content is the record of
 * which resources exist. Keys whose file is still arriving are held in _uploads, guarded by the
 * platform's mutex together with the look at the folder. getResourceProxy only decides and offers
 * a transfer; the outcome comes back later through the callbacks, which emit resourceAdded or
 * resourceDeleted.
 */
#include <localmaster/catalog/CustomResourceManagerI.h>

#include <localmaster/catalog/CatalogFiles.h>
#include <localmaster/catalog/CatalogTransfer.h>
#include <localmaster/core/Platform.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>

namespace LocalMaster
{

CustomResourceManagerI::CustomResourceManagerI(Platform& platform) :
    _platform(platform), _folder(platform.dataDirectory(QStringLiteral("resources")))
{
}

Korrin::StringList CustomResourceManagerI::getResourceKeys(const Ice::Current&)
{
    QMutexLocker locker(&_platform.mutex());
    Korrin::StringList keys;
    const QStringList files = QDir(_folder).entryList(QDir::Files | QDir::NoSymLinks, QDir::Name);
    for (const QString& key : files) {
        if (CatalogFiles::isSafeName(key) && !_uploads.contains(key)) {
            keys.append(key);
        }
    }
    return keys;
}

Korrin::FileTransferPrx CustomResourceManagerI::getResourceProxy(const QString& key, Vsr::ResourceProxyType type,
                                                                 const Ice::Current& current)
{
    // A key is a plain file name inside the resource folder, nothing else.
    const std::optional<QString> file = CatalogFiles::fileIn(_folder, key);
    if (!file) {
        return Korrin::FileTransferPrx();
    }
    const QString path = *file;
    QMutexLocker locker(&_platform.mutex());
    // A half-written upload already has a file on disk, yet counts as missing here, so it can be
    // neither downloaded nor removed.
    const bool exists = QFileInfo(path).isFile() && !_uploads.contains(key);
    switch (type) {
    case Vsr::DOWNLOAD:
        return exists ? CatalogTransfer::offer(_platform, path, Korrin::FileTransferI::Capabilities())
                      : Korrin::FileTransferPrx();
    case Vsr::UPLOAD:
        // Since exists is false for a key being uploaded, _uploads is tested as well; otherwise
        // two clients could write the same path. An existing resource is not overwritten: it has
        // to be removed first.
        if (!_platform.hasUserRight(current, QStringLiteral("customresources.manage")) || exists
            || _uploads.contains(key)) {
            return Korrin::FileTransferPrx();
        }
        _uploads.insert(key);
        return CatalogTransfer::offer(_platform, path, Korrin::FileTransferI::CanWrite,
                                      [this, key, path](bool success) { _uploadFinished(key, path, success); });
    case Vsr::REMOVE:
        if (!_platform.hasUserRight(current, QStringLiteral("customresources.manage")) || !exists) {
            return Korrin::FileTransferPrx();
        }
        // Nothing is deleted yet: the signal follows when the client calls removeFile on the proxy
        // and that succeeds.
        return CatalogTransfer::offer(_platform, path, Korrin::FileTransferI::CanRemove, nullptr,
                                      [this, key] { emit resourceDeleted(key); });
    }
    return Korrin::FileTransferPrx();
}

void CustomResourceManagerI::_uploadFinished(const QString& key, const QString& path, bool success)
{
    {
        QMutexLocker locker(&_platform.mutex());
        _uploads.remove(key);
        // A missing file has size 0 too, so a transfer that ended well without writing a byte adds
        // no resource. The block around this releases the lock before resourceAdded is emitted.
        if (!success || QFileInfo(path).size() == 0) {
            // What an abandoned upload left is not a resource.
            QFile::remove(path);
            return;
        }
    }
    emit resourceAdded(key);
}

} // namespace LocalMaster
