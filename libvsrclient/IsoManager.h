// The ISO images that the platform keeps for the CD/DVD drives of virtual
// machines: the server's storages and ISO files, kept in step with the
// server's pushes, uploads of local ISO files with their progress, and
// removals. An ISO file is named by its path as the server gives it (a
// storage name, ":/" and a file name); paths are passed through unchanged.
#ifndef VSRCLIENT_ISOMANAGER_H
#define VSRCLIENT_ISOMANAGER_H

#include <common/proxies_isomanager.h>

#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <functional>

namespace VsrClient
{

class IsoManagerPrivate;

class IsoManager : public QObject
{
    Q_OBJECT

public:
    explicit IsoManager(QObject* parent);
    ~IsoManager() override;

    void load(QSharedPointer<Vsr::ProxyIsoManager> proxy);

    QStringList isoStorages() const;
    QStringList isoFiles() const;
    // True from the upload request until the transfer has finished or
    // failed: a second upload to the same path would overwrite the first.
    bool isUploading(const QString& isoPath) const;

    // Uploads the local file as isoPath; the callback tells whether the
    // upload was started (not whether it completed).
    void uploadIso(const QString& localFilePath, const QString& isoPath, std::function<void(bool)> callback);
    // Asks the server to remove an ISO file; the callback gets its answer.
    void removeIso(const QString& isoPath, std::function<void(bool)> callback);

Q_SIGNALS:
    void loaded();
    void isoUploadProgressed(QString path, int progress);
    void isoFileAdded(QString path);
    void isoFileRemoved(QString path);

private Q_SLOTS:
    void _loadIsoStoragesSlot(::Korrin::StringList isoStorageList);
    void _loadIsosSlot(::Korrin::StringList isoFileList);
    void _isoUploadProgress(int progress);
    void _isoUploadFinishedSlot(QString remoteFileName, QString localFileAbsolutePath);
    void _isoAddedSlot(QString path);
    void _isoDeletedSlot(QString path);
    void _isoUploadFailedSlot(QString reason);

private:
    void _connectProxySignals();
    // Counts one answer while loading; the last one completes loading.
    void _answerReceived();
    // False when no transfer could be made (the session is gone).
    bool _startIsoUpload(const Korrin::FileTransferPrx& proxy, const QString& localFilePath, const QString& isoPath);
    // The upload to isoPath is over (finished, failed or never started).
    void _uploadEnded(const QString& isoPath);
    void _requestIsoUploadProxyFailedCb(QSharedPointer<IceUtil::Exception> exception, const QString& localFilePath);

    IsoManagerPrivate* d;
};

} // namespace VsrClient

#endif
