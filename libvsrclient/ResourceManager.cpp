/*
 * Mirrors the server's custom resources as local image files and serves them as pixmaps, sizes and
 * SVG text. load() fetches the key list, and a key's download passes through _requestDownload,
 * _startResourceDownload and the finished or failed slot. d->pending counts the open answers of
 * that first round; at zero the proxy's change signals are connected and loaded is emitted.
 * Uploads and removals go to the server, and the local set follows through resourceAdded and
 * resourceDeleted. Lock files in the shared directory tell whether another instance still uses the
 * cached files.
 */
#include <libvsrclient/ResourceManager.h>

#include <libvsrclient/FileTransferClient.h>
#include <libvsrclient/PrivateSessionAccessor.h>

#include <korrin/FileTransferClient.h>
#include <QtIce/QIceCallFailureLogger.h>

#include <QDebug>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeDatabase>
#include <QUuid>

namespace VsrClient
{

namespace
{

const int PixmapSide = 128;
const char* const LockFilePrefix = "graphics.lock.";

// SVG text made by svgForFile, by file path, for the life of the process.
QHash<QString, QByteArray>& svgCache()
{
    static QHash<QString, QByteArray> cache;
    return cache;
}

QByteArray svgOfSvgFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QByteArray();
    QDomDocument document;
    // A document with errors keeps what could be parsed.
    document.setContent(&file);
    QDomElement svg = document.firstChildElement(QStringLiteral("svg"));
    // A root without a viewBox gets one from its size, so that width 24 and height 16.5 give "0 0
    // 24 16.5"; without it the drawing would not scale with the area it is shown in.
    if (!svg.isNull() && !svg.hasAttribute(QStringLiteral("viewBox"))) {
        const double width = svg.attribute(QStringLiteral("width")).toDouble();
        const double height = svg.attribute(QStringLiteral("height")).toDouble();
        svg.setAttribute(QStringLiteral("viewBox"),
                         QStringLiteral("0 0 %1 %2").arg(width, 0, 'g', 6).arg(height, 0, 'g', 6));
    }
    return document.toString(1).toUtf8();
}

QByteArray svgOfRasterFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray bytes = file.readAll();
    QImage image;
    image.loadFromData(bytes);
    // Bytes that can not be decoded as an image still give a document, with size 0 by 0.
    const int width = image.isNull() ? 0 : image.width();
    const int height = image.isNull() ? 0 : image.height();
    const QString mimeType = QMimeDatabase().mimeTypeForData(bytes).name();

    QDomDocument document;
    QDomElement svg = document.createElement(QStringLiteral("svg"));
    svg.setAttribute(QStringLiteral("xmlns"), QStringLiteral("http://www.w3.org/2000/svg"));
    svg.setAttribute(QStringLiteral("xmlns:xlink"), QStringLiteral("http://www.w3.org/1999/xlink"));
    svg.setAttribute(QStringLiteral("width"), width);
    svg.setAttribute(QStringLiteral("height"), height);
    svg.setAttribute(QStringLiteral("viewBox"), QStringLiteral("0 0 %1 %2").arg(width).arg(height));
    QDomElement image_ = document.createElement(QStringLiteral("image"));
    image_.setAttribute(QStringLiteral("x"), 0);
    image_.setAttribute(QStringLiteral("y"), 0);
    image_.setAttribute(QStringLiteral("width"), width);
    image_.setAttribute(QStringLiteral("height"), height);
    // The file's bytes are embedded unchanged as base64, four characters for three bytes, so the
    // SVG depends on no other file.
    image_.setAttribute(QStringLiteral("xlink:href"), QStringLiteral("data:%1;base64,%2")
                                                          .arg(mimeType, QString::fromLatin1(bytes.toBase64())));
    svg.appendChild(image_);
    document.appendChild(svg);
    return document.toString(1).toUtf8();
}

} // namespace

class ResourceManagerPrivate
{
public:
    virtual ~ResourceManagerPrivate() = default;

    QSharedPointer<Vsr::ProxyCustomResourceManager> proxy;
    // Keys whose download has finished and whose removal has not been reported; the destructor
    // goes by them when it clears the files.
    QSet<QString> keys;
    // Makes this instance's lock file name distinct from those of other instances sharing the
    // directory.
    QUuid instanceId = QUuid::createUuid();
    // Open answers of the initial load: the key list and one per listed key.
    int pending = 0;
    QHash<QString, QPixmap> pixmaps;
    QHash<QString, QSize> sizes;
};

ResourceManager::ResourceManager(QObject* parent)
    : QObject(parent)
    , d(new ResourceManagerPrivate)
{
    const QString lockFile = lockFilePath();
    QFile file(lockFile);
    // The directory has to exist before the file can be opened in it, so the conditions must stay
    // in this order. The file is left empty: its presence is the message.
    if (lockFile.isEmpty() || !FileTransferClient::makeDirectory(resourcesDirectory())
        || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qCritical().noquote() << tr("Resource lock file %1 could not be created").arg(lockFile);
        return;
    }
    file.close();
}

ResourceManager::~ResourceManager()
{
    // The own lock goes first, so that a lock found in the scan below belongs to another instance.
    const QString lockFile = lockFilePath();
    if (!lockFile.isEmpty() && QFileInfo::exists(lockFile))
        QFile::remove(lockFile);
    const QString directory = resourcesDirectory();
    bool shared = false;
    if (!directory.isEmpty()) {
        const QStringList files = QDir(directory).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
        for (const QString& name : files) {
            if (name.startsWith(QLatin1String(LockFilePrefix))) {
                shared = true;
                break;
            }
        }
    }
    if (!directory.isEmpty() && !shared) {
        // With no other lock left, the files this instance downloaded are deleted; otherwise they
        // stay for the others.
        for (const QString& key : qAsConst(d->keys)) {
            const QString path = resourceFilePath(key);
            if (!path.isEmpty())
                QFile::remove(path);
        }
    }
    delete d;
}

QString ResourceManager::resourcesDirectory()
{
    const QString base = FileTransferClient::transferBasePath();
    // The name is appended without a separator, so the base path has to end in one.
    return base.isEmpty() ? QString() : base + QStringLiteral("resources");
}

QString ResourceManager::lockFilePath() const
{
    const QString directory = resourcesDirectory();
    if (directory.isEmpty())
        return QString();
    return directory + QLatin1Char('/') + QLatin1String(LockFilePrefix) + d->instanceId.toString();
}

QString ResourceManager::resourceFilePath(const QString& key)
{
    const QString directory = resourcesDirectory();
    // A key becomes a file name only as it is: a key with a directory part
    // or another name's shape could reach or clash with other files.
    if (directory.isEmpty() || key.isEmpty() || FileTransferClient::localFileName(key) != key)
        return QString();
    return directory + QStringLiteral("/graphics/") + key;
}

void ResourceManager::load(QSharedPointer<Vsr::ProxyCustomResourceManager> proxy)
{
    d->proxy = proxy;
    // Stands for the key list itself, which is answered at the end of its slot or on failure. The
    // proxy must not be null here.
    d->pending = 1;
    d->proxy->begin_getResourceKeys(
        this, [this](const Korrin::StringList& keys) { _loadGetResourceKeysSlot(keys); },
        [this](const QSharedPointer<Ice::Exception>& exception) {
            QIceCallFailureLogger("getResourceKeys", __FILE__, __LINE__, Q_FUNC_INFO)(exception);
            _answerReceived();
        });
}

void ResourceManager::_loadGetResourceKeysSlot(::Korrin::StringList resourceKeys)
{
    // Added before the requests, since a rejected key is answered at once. With 3 keys the count
    // goes from 1 to 4; three downloads and the list's own answer below bring it to 0.
    d->pending += resourceKeys.size();
    for (const QString& key : qAsConst(resourceKeys))
        _requestDownload(key);
    _answerReceived();
}

void ResourceManager::_answerReceived()
{
    // Downloads started later by resourceAdded also end here, with the count at 0; returning keeps
    // loaded from being emitted again.
    if (d->pending <= 0)
        return;
    if (--d->pending == 0)
        _connectProxySignals();
}

void ResourceManager::_connectProxySignals()
{
    connect(d->proxy.data(), &Vsr::ProxyCustomResourceManager::resourceAdded, this,
            &ResourceManager::_resourceAddedSlot);
    connect(d->proxy.data(), &Vsr::ProxyCustomResourceManager::resourceDeleted, this,
            &ResourceManager::_resourceDeletedSlot);
    Q_EMIT loaded();
}

// One answer has to follow from here whatever happens, or the initial load would not end: at once
// for a refused key, otherwise from the error handler or the transfer.
void ResourceManager::_requestDownload(const QString& key)
{
    if (resourceFilePath(key).isEmpty()) {
        qWarning().noquote() << tr("Resource %1 is not cached: its key is no plain file name").arg(key);
        _answerReceived();
        return;
    }
    d->proxy->begin_getResourceProxy(
        key, Vsr::DOWNLOAD, this, [this, key](const Korrin::FileTransferPrx& proxy) { _startResourceDownload(proxy, key); },
        [this](const QSharedPointer<Ice::Exception>& exception) {
            QIceCallFailureLogger("getResourceProxy", __FILE__, __LINE__, Q_FUNC_INFO)(exception);
            _answerReceived();
        });
}

// Builds a transfer wired to the given pair of slots, or returns null without a proxy or a
// session's adapter. The transfer is a child of the manager, and the slots delete it once it has
// ended.
FileTransferClient* ResourceManager::_newTransfer(const Korrin::FileTransferPrx& proxy, const QString& key,
                                                  void (ResourceManager::*finished)(QString, QString),
                                                  void (ResourceManager::*failed)(QString))
{
    const Ice::ObjectAdapterPtr adapter = proxy ? PrivateSessionAccessor::currentObjectAdapter() : nullptr;
    if (!adapter)
        return nullptr;
    auto* transfer = new FileTransferClient(new Korrin::FileTransferClient(proxy, adapter), key, this);
    connect(transfer, &FileTransferClient::transferFinished, this, finished);
    connect(transfer, &FileTransferClient::transferFailed, this, failed);
    return transfer;
}

void ResourceManager::_startResourceDownload(const Korrin::FileTransferPrx& proxy, const QString& key)
{
    FileTransferClient* transfer = _newTransfer(proxy, key, &ResourceManager::_resourceDownloadFinishedSlot,
                                                &ResourceManager::_resourceDownloadFailedSlot);
    if (!transfer) {
        _answerReceived();
        return;
    }
    const QString path = resourceFilePath(key);
    transfer->setLocalFilePath(path);
    FileTransferClient::makeDirectory(QFileInfo(path).absolutePath());
    if (!transfer->startDownload(true)) {
        transfer->deleteLater();
        _answerReceived();
    }
}

void ResourceManager::_resourceDownloadFinishedSlot(QString remoteFileName, QString localFileName)
{
    QFile::setPermissions(localFileName, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    d->keys.insert(remoteFileName);
    // The file may have been replaced: what was computed from it is stale.
    _forgetImages(remoteFileName);
    // Deferred, because the transfer is still emitting the signal that runs this slot.
    if (QObject* transfer = sender())
        transfer->deleteLater();
    // Emitted after the key is filed and the old images are dropped, so listeners get the new
    // picture; the answer comes last, so loaded follows the resourceAdded of the final initial
    // download.
    Q_EMIT resourceAdded(remoteFileName);
    _answerReceived();
}

void ResourceManager::_resourceDownloadFailedSlot(QString reason)
{
    if (auto* transfer = qobject_cast<FileTransferClient*>(sender())) {
        qCritical().noquote()
            << tr("Resource %1 couldn't be downloaded: %2").arg(transfer->localFilePath(), reason);
        transfer->deleteLater();
    }
    _answerReceived();
}

void ResourceManager::_resourceAddedSlot(QString key)
{
    _requestDownload(key);
}

void ResourceManager::_resourceDeletedSlot(QString key)
{
    d->keys.remove(key);
    // File and cached images are gone before resourceDeleted tells the listeners.
    const QString path = resourceFilePath(key);
    if (!path.isEmpty())
        QFile::remove(path);
    _forgetImages(key);
    Q_EMIT resourceDeleted(key);
}

void ResourceManager::_forgetImages(const QString& key)
{
    d->pixmaps.remove(key);
    d->sizes.remove(key);
    const QString path = resourceFilePath(key);
    // The SVG cache is keyed by path, the other two by key.
    if (!path.isEmpty())
        svgCache().remove(path);
}

QSet<QString> ResourceManager::resourceKeys() const
{
    return d->keys;
}

QPixmap ResourceManager::resourcePixmap(const QString& key)
{
    auto it = d->pixmaps.find(key);
    // A null pixmap is cached too, so a key asked for before its download has finished stays empty
    // until _forgetImages drops the entry.
    if (it == d->pixmaps.end()) {
        const QString path = resourceFilePath(key);
        QPixmap pixmap = path.isEmpty() ? QPixmap() : QPixmap(path);
        // Fitted into a 128 by 128 square, small pictures enlarged as well: 256 by 64 becomes 128
        // by 32, and 32 by 16 becomes 128 by 64.
        if (!pixmap.isNull())
            pixmap = pixmap.scaled(PixmapSide, PixmapSide, Qt::KeepAspectRatio, Qt::FastTransformation);
        it = d->pixmaps.insert(key, pixmap);
    }
    return it.value();
}

QSize ResourceManager::resourceSize(const QString& key)
{
    auto it = d->sizes.find(key);
    if (it == d->sizes.end()) {
        const QString path = resourceFilePath(key);
        // Read from the file again, because resourcePixmap keeps a scaled picture.
        const QPixmap pixmap = path.isEmpty() ? QPixmap() : QPixmap(path);
        it = d->sizes.insert(key, pixmap.isNull() ? QSize(0, 0) : pixmap.size());
    }
    return it.value();
}

QByteArray ResourceManager::resourceSvg(const QString& key)
{
    return svgForFile(resourceFilePath(key));
}

QHash<QString, QByteArray> ResourceManager::resourceSvgs()
{
    QHash<QString, QByteArray> svgs;
    // The first call may read and convert many files; later ones are served from the SVG cache.
    for (const QString& key : qAsConst(d->keys))
        svgs.insert(key, resourceSvg(key));
    return svgs;
}

QByteArray ResourceManager::svgForFile(const QString& path)
{
    // Checked before the cache, so a file that has been removed gives an empty text even if its
    // SVG is still cached.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return QByteArray();
    QHash<QString, QByteArray>& cache = svgCache();
    const auto cached = cache.constFind(path);
    if (cached != cache.constEnd())
        return cached.value();
    // The suffix alone decides: a file not ending in .svg is wrapped as an embedded picture.
    const QByteArray svg =
        path.endsWith(QLatin1String(".svg"), Qt::CaseSensitive) ? svgOfSvgFile(path) : svgOfRasterFile(path);
    cache.insert(path, svg);
    return svg;
}

QString ResourceManager::uploadResource(const QString& filePath, std::function<void(bool)> callback)
{
    if (filePath.isEmpty())
        return QString();
    // The argument may already be a known key, which is returned as it is with no upload.
    if (d->keys.contains(filePath))
        return filePath;
    return _uploadResource(filePath, std::move(callback));
}

QString ResourceManager::_uploadResource(const QString& filePath, std::function<void(bool)> callback)
{
    const QFileInfo info(filePath);
    if (!info.exists())
        return QString();
    // The file name alone becomes the key: pictures/logo.png gives logo.png.
    const QString key = info.fileName();
    if (QImage(filePath).isNull())
        return QString();
    // The key is returned even if no upload starts, because it is already held or no proxy is set
    // yet.
    if (!d->keys.contains(key) && d->proxy) {
        d->proxy->begin_getResourceProxy(key, Vsr::UPLOAD, this,
                                         [this, key, filePath, callback](const Korrin::FileTransferPrx& proxy) {
                                             _startResourceUpload(proxy, key, filePath);
                                             // Tells whether a transfer proxy was granted, not
                                             // whether the upload has succeeded.
                                             if (callback)
                                                 callback(bool(proxy));
                                         });
    }
    return key;
}

void ResourceManager::_startResourceUpload(const Korrin::FileTransferPrx& proxy, const QString& key,
                                           const QString& filePath)
{
    FileTransferClient* transfer = _newTransfer(proxy, key, &ResourceManager::_resourceUploadFinishedSlot,
                                                &ResourceManager::_resourceUploadFailedSlot);
    if (!transfer)
        return;
    transfer->setLocalFilePath(filePath);
    transfer->startUpload();
}

// The key is not added here; it enters d->keys when the resource's download has finished.
void ResourceManager::_resourceUploadFinishedSlot(QString, QString)
{
    if (QObject* transfer = sender())
        transfer->deleteLater();
}

void ResourceManager::_resourceUploadFailedSlot(QString reason)
{
    if (auto* transfer = qobject_cast<FileTransferClient*>(sender())) {
        qCritical().noquote() << tr("Resource %1 couldn't be uploaded: %2").arg(transfer->localFilePath(), reason);
        transfer->deleteLater();
    }
}

void ResourceManager::deleteResource(const QString& key, std::function<void(bool)> callback)
{
    if (!d->proxy)
        return;
    // The local file and key stay until the proxy reports resourceDeleted; the callback again
    // tells only whether a transfer proxy was granted.
    d->proxy->begin_getResourceProxy(key, Vsr::REMOVE, this,
                                     [this, key, callback](const Korrin::FileTransferPrx& proxy) {
                                         _startResourceRemoval(proxy, key);
                                         if (callback)
                                             callback(bool(proxy));
                                     });
}

void ResourceManager::_startResourceRemoval(const Korrin::FileTransferPrx& proxy, const QString& key)
{
    FileTransferClient* transfer = _newTransfer(proxy, key, &ResourceManager::_resourceRemoveFinishedSlot,
                                                &ResourceManager::_resourceRemoveFailedSlot);
    if (transfer)
        transfer->startRemoval();
}

void ResourceManager::_resourceRemoveFinishedSlot(QString, QString)
{
    if (QObject* transfer = sender())
        transfer->deleteLater();
}

void ResourceManager::_resourceRemoveFailedSlot(QString reason)
{
    if (auto* transfer = qobject_cast<FileTransferClient*>(sender())) {
        qCritical().noquote() << tr("Resource %1 couldn't be removed: %2").arg(transfer->localFilePath(), reason);
        transfer->deleteLater();
    }
}

} // namespace VsrClient
