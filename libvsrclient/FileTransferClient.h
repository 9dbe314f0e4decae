// One file transfer between this machine and the platform: wraps the
// framework's transfer of one server file, gives it a local file path,
// starts one operation on it (download, upload, removal or live stream) and
// re-emits its progress and outcome in the GUI thread with the remote and
// local names attached.
//
// Without a path of the caller's own, a transfer uses the client's cache
// folder (transferBasePath()) and, inside it, the remote name reduced to a
// plain file name (localFileName()); a remote name that cannot be reduced
// to one leaves the local path empty, and nothing is then downloaded.
// Downloads land in a temporary file and replace the local file only once
// complete.
#ifndef VSRCLIENT_FILETRANSFERCLIENT_H
#define VSRCLIENT_FILETRANSFERCLIENT_H

#include <Ice/Config.h>

#include <QByteArray>
#include <QObject>
#include <QString>

namespace Korrin
{
class FileTransferClient;
}

namespace VsrClient
{

class FileTransferClientPrivate;

class FileTransferClient : public QObject
{
    Q_OBJECT

public:
    // Chunk size of downloads and uploads.
    static const qint64 ChunkSize = 1048000;

    // Takes ownership of transfer (which must have no parent).
    FileTransferClient(Korrin::FileTransferClient* transfer, const QString& remoteFileName, QObject* parent);
    ~FileTransferClient() override;

    // Makes the directory that will hold the local file; true when it exists.
    bool canDownload() const;
    bool localFileExists() const;
    // False, with nothing started, when the local file exists and overwrite
    // is false, or when there is no local path.
    bool startDownload(bool overwrite);
    bool startUpload();
    bool startRemoval();
    // False when the server refused to stream.
    bool startStream();
    // Returns at once: the stream's end comes as transferFinished(), a stop
    // that fails as transferFailed().
    void stopStream();

    Korrin::FileTransferClient* transferClient() const;
    QString remoteFileName() const;
    QString localFilePath() const;
    void setLocalFilePath(const QString& path);

    // The client's cache folder with a trailing "/": the per-user cache
    // location of the application; empty when the system has none.
    static QString transferBasePath();
    // Makes directory and its missing parents; a directory inside the
    // cache folder gets the cache folder made private to the user (0700).
    static bool makeDirectory(const QString& directory);
    // The plain file name that a remote name may be stored under locally:
    // its last path component, or an empty string when that is no usable
    // file name (empty, "." or "..", hidden, control characters, too long).
    static QString localFileName(const QString& remoteName);

Q_SIGNALS:
    void fileSize(QString remoteFileName, qlonglong size);
    void transferProgression(int progress);
    void transferFinished(QString remoteFileName, QString localFileName);
    void transferFailed(QString reason);
    void availableStreamData(QByteArray data);

private Q_SLOTS:
    void _percentTransferSlot(int percent);
    void _transferIsFinishedSlot();
    void _transferFailedSlot(QString reason);
    void _fileSizeSlot(Ice::Long size);

private:
    void _connectForwardingSlots();

    FileTransferClientPrivate* d;
};

} // namespace VsrClient

#endif
