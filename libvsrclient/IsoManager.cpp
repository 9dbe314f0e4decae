/*
 * Mirrors the server's ISO storages and files in two lists and runs uploads of local images.
 * load() sends two requests; when both are answered, the push signals are connected and loaded()
 * is emitted. uploadIso() records the path in uploads, asks for a transfer proxy and starts a
 * FileTransferClient, whose signals lead back to the slots here. The record goes through
 * _uploadEnded() whether the upload finishes, fails or never starts. The lock guards uploads
 * alone, not the lists or the pending count.
 */
#include <libvsrclient/IsoManager.h>

#include <libvsrclient/FileTransferClient.h>
#include <libvsrclient/PrivateSessionAccessor.h>

#include <common/exceptions.h>
#include <korrin/FileTransferClient.h>
#include <QtIce/QIceCallFailureLogger.h>

#include <QDebug>
#include <QHash>
#include <QReadLocker>
#include <QReadWriteLock>
#include <QWriteLocker>

namespace VsrClient
{

class IsoManagerPrivate
{
public:
    virtual ~IsoManagerPrivate() = default;

    // Null until load(); uploadIso() and removeIso() test it before use.
    QSharedPointer<Vsr::ProxyIsoManager> proxy;
    QStringList isoStorages;
    QStringList isoFiles;
    // ISO path of each upload requested and not yet ended -> last percent
    // reported.
    QHash<QString, int> uploads;
    mutable QReadWriteLock lock;
    int pending = 0;
};

IsoManager::IsoManager(QObject* parent)
    : QObject(parent)
    , d(new IsoManagerPrivate)
{
}

IsoManager::~IsoManager()
{
    delete d;
}

// Needs a proxy that is not null, since it is dereferenced at once. Meant to be called once:
// answers are appended to the lists, so a second load would enter the same paths again.
void IsoManager::load(QSharedPointer<Vsr::ProxyIsoManager> proxy)
{
    // Set before the first request, because each answer counts it down: 2 to 1, then 1 to 0, which
    // completes loading whichever list comes first.
    d->pending = 2;
    d->proxy = proxy;
    // A failed list counts as answered: loading completes with it empty.
    d->proxy->begin_getIsoStorages(
        this, [this](const Korrin::StringList& storages) { _loadIsoStoragesSlot(storages); },
        [this](const QSharedPointer<Ice::Exception>& exception) {
            QIceCallFailureLogger("getIsoStorages", __FILE__, __LINE__, Q_FUNC_INFO)(exception);
            _answerReceived();
        });
    d->proxy->begin_getIsos(
        this, [this](const Korrin::StringList& isos) { _loadIsosSlot(isos); },
        [this](const QSharedPointer<Ice::Exception>& exception) {
            QIceCallFailureLogger("getIsos", __FILE__, __LINE__, Q_FUNC_INFO)(exception);
            _answerReceived();
        });
}

QStringList IsoManager::isoStorages() const
{
    return d->isoStorages;
}

QStringList IsoManager::isoFiles() const
{
    return d->isoFiles;
}

bool IsoManager::isUploading(const QString& isoPath) const
{
    QReadLocker locker(&d->lock);
    return d->uploads.contains(isoPath);
}

void IsoManager::_loadIsoStoragesSlot(::Korrin::StringList isoStorageList)
{
    d->isoStorages.append(isoStorageList);
    _answerReceived();
}

void IsoManager::_loadIsosSlot(::Korrin::StringList isoFileList)
{
    d->isoFiles.append(isoFileList);
    _answerReceived();
}

void IsoManager::_answerReceived()
{
    if (d->pending <= 0)
        return;
    if (--d->pending == 0) {
        // Connected only when both lists are in; a file pushed earlier could be entered twice, by
        // the push and by the list answer.
        _connectProxySignals();
        Q_EMIT loaded();
    }
}

void IsoManager::_connectProxySignals()
{
    connect(d->proxy.data(), &Vsr::ProxyIsoManager::isoRemoved, this, &IsoManager::_isoDeletedSlot);
    connect(d->proxy.data(), &Vsr::ProxyIsoManager::isoAdded, this, &IsoManager::_isoAddedSlot);
}

void IsoManager::_isoAddedSlot(QString path)
{
    // The list changes before the signal goes out, so a receiver that calls isoFiles() already
    // sees the new state. The removal below keeps the same order.
    d->isoFiles.append(path);
    Q_EMIT isoFileAdded(path);
}

void IsoManager::_isoDeletedSlot(QString path)
{
    d->isoFiles.removeAll(path);
    Q_EMIT isoFileRemoved(path);
}

void IsoManager::uploadIso(const QString& localFilePath, const QString& isoPath, std::function<void(bool)> callback)
{
    if (!d->proxy) {
        if (callback)
            callback(false);
        return;
    }
    {
        // The path counts as uploading while its transfer is being set up.
        QWriteLocker locker(&d->lock);
        // An existing entry for the path is replaced, not refused, so callers ask isUploading()
        // first. With two uploads to one path, the first to end would remove the record of both.
        d->uploads.insert(isoPath, 0);
    }
    // The block above has released the lock by now. The callbacks take it again in _uploadEnded(),
    // and the lock is not recursive.
    d->proxy->begin_requestIsoUploadProxy(
        isoPath, this,
        [this, localFilePath, isoPath, callback](const Korrin::FileTransferPrx& proxy) {
            const bool started = proxy && _startIsoUpload(proxy, localFilePath, isoPath);
            // The record is removed before the callback runs, so that a callback told false
            // already finds isUploading() false and may try again.
            if (!started)
                _uploadEnded(isoPath);
            if (callback)
                callback(started);
        },
        [this, localFilePath, isoPath, callback](const QSharedPointer<Ice::Exception>& exception) {
            _uploadEnded(isoPath);
            if (callback)
                callback(false);
            _requestIsoUploadProxyFailedCb(exception, localFilePath);
        });
}

bool IsoManager::_startIsoUpload(const Korrin::FileTransferPrx& proxy, const QString& localFilePath,
                                 const QString& isoPath)
{
    const Ice::ObjectAdapterPtr adapter =
        PrivateSessionAccessor::instance() ? PrivateSessionAccessor::instance()->objectAdapter() : nullptr;
    if (!adapter)
        return false;
    // The transfer is a child of this manager until one of the ending slots deletes it. Those
    // slots find the upload by remoteFileName(), which has to match the key in uploads.
    auto* transfer = new FileTransferClient(new Korrin::FileTransferClient(proxy, adapter), isoPath, this);
    // Connected before startUpload(), so that a signal emitted during the start is not missed.
    connect(transfer, &FileTransferClient::transferFinished, this, &IsoManager::_isoUploadFinishedSlot);
    connect(transfer, &FileTransferClient::transferProgression, this, &IsoManager::_isoUploadProgress);
    connect(transfer, &FileTransferClient::transferFailed, this, &IsoManager::_isoUploadFailedSlot);
    transfer->setLocalFilePath(localFilePath);
    return transfer->startUpload();
}

void IsoManager::_requestIsoUploadProxyFailedCb(QSharedPointer<IceUtil::Exception> exception,
                                                const QString& localFilePath)
{
    // A VsrError carries its own message; for others only what() is available. The cast of a null
    // pointer gives null, so a missing exception reaches the last message, which tests for it.
    if (const auto* error = dynamic_cast<const Vsr::VsrError*>(exception.data())) {
        qCritical().noquote()
            << tr("Failed to get a valid file transfer proxy for file %1: %2").arg(localFilePath, error->message);
        return;
    }
    qCritical().noquote() << tr("Failed to get a valid file transfer proxy for file %1. Unknown error: ")
                                     .arg(localFilePath)
                                 + QString::fromLocal8Bit(exception ? exception->what() : "");
}

void IsoManager::_isoUploadProgress(int progress)
{
    // All transfers share these slots, and only sender() tells which one is reporting. It is null
    // when the slot is called directly instead of through a signal.
    const auto* transfer = qobject_cast<FileTransferClient*>(sender());
    if (!transfer)
        return;
    const QString path = transfer->remoteFileName();
    {
        QWriteLocker locker(&d->lock);
        // Looked up with find(), because operator[] would create the record again for an upload
        // that has ended. Late progress of that kind is dropped without a signal.
        auto it = d->uploads.find(path);
        if (it == d->uploads.end())
            return;
        it.value() = progress;
    }
    // Emitted without the lock, so that a receiver may reach the uploads
    // again (a nested event loop delivering another upload's progress).
    Q_EMIT isoUploadProgressed(path, progress);
}

void IsoManager::_isoUploadFinishedSlot(QString, QString)
{
    auto* transfer = qobject_cast<FileTransferClient*>(sender());
    if (!transfer)
        return;
    _uploadEnded(transfer->remoteFileName());
    // The transfer is still emitting the signal that led here, so it must not be deleted until
    // control is back in the event loop.
    transfer->deleteLater();
}

// Sends no signal; that an upload is over shows only in isUploading() turning false.
void IsoManager::_uploadEnded(const QString& isoPath)
{
    QWriteLocker locker(&d->lock);
    d->uploads.remove(isoPath);
}

void IsoManager::_isoUploadFailedSlot(QString reason)
{
    auto* transfer = qobject_cast<FileTransferClient*>(sender());
    if (!transfer)
        return;
    qCritical().noquote() << tr("Upload of ISO file %1 failed: %2").arg(transfer->remoteFileName(), reason);
    _uploadEnded(transfer->remoteFileName());
    transfer->deleteLater();
}

void IsoManager::removeIso(const QString& isoPath, std::function<void(bool)> callback)
{
    if (!d->proxy)
        return;
    // isoFiles is left alone here, even on success: the path leaves the list when the server's
    // isoRemoved push arrives.
    d->proxy->begin_removeIso(isoPath, this, [isoPath, callback](bool removed) {
        if (!removed)
            qCritical().noquote() << tr("Unable to delete iso file %1").arg(isoPath);
        if (callback)
            callback(removed);
    });
}

} // namespace VsrClient
