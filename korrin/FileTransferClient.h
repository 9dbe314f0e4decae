// Moves one file between this machine and one remote Korrin::FileTransfer
// object: a download into a local file, an upload of a local file, the
// removal of the server's file, or a live byte stream pushed by the server.
// Downloads and uploads run chunk by chunk on a worker of the global thread
// pool; progress and the outcome come back as signals.
//
// A download writes into a temporary file beside the target and puts it in
// place only when every byte arrived: a failed or stopped download leaves
// the target as it was. Every download ends with transferIsFinished() or
// transferFailed().
#ifndef KORRIN_FILETRANSFERCLIENT_H
#define KORRIN_FILETRANSFERCLIENT_H

#include <korrin/proxies_filetransfer.h>

#include <QByteArray>
#include <QFuture>
#include <QObject>
#include <QSharedPointer>
#include <QString>

#include <atomic>

namespace Korrin
{

class FileTransferClient : public QObject
{
    Q_OBJECT

public:
    // One remote call carries at most this many bytes (below Ice's default
    // message size limit of 1 MiB, with room for the headers).
    static const Ice::Long MaxChunkSize = 1048000;
    // Received bytes held in memory before they are written, whatever size
    // the server announces.
    static const int MaxBufferedBytes = 8 * 1048000;

    FileTransferClient(const Korrin::FileTransferPrx& transfer, const Ice::ObjectAdapterPtr& adapter,
                       QObject* parent = nullptr);
    // Stops a running download or upload before its next chunk and waits
    // for the workers.
    ~FileTransferClient() override;

    void download(const QString& localPath, Ice::Long offset, Ice::Long chunkSize);
    void upload(const QString& localPath, Ice::Long chunkSize);
    void remove();
    bool startStream();
    // Returns at once; transferFailed() follows when the stop fails.
    void stopStream();
    bool startStreamToFile(const QString& filePath);
    Ice::Long transferSize() const;

    // The chunk size used for a requested one: at most MaxChunkSize; a
    // size below 1 takes MaxChunkSize.
    static Ice::Long effectiveChunkSize(Ice::Long chunkSize);

Q_SIGNALS:
    void percentTransfer(int actualPercentOfTransfer);
    void transferIsFinished();
    void transferFailed(QString reason);
    void fileSize(Ice::Long fileSize);
    void fileName(QString filename);
    void availableStreamData(QByteArray data);

private Q_SLOTS:
    void _getFileSizeSlot(Ice::Long size);
    void _getOriginalFileNameSlot(QString name);
    void _downloadIsFinished();
    void _uploadIsFinished();
    void _removalIsFinished(bool success);
    void _transferFailed();
    void _progress(int progress);
    void _downloadRequestFailed(QSharedPointer<Ice::Exception> exception);
    void _removalRequestFailed(QSharedPointer<Ice::Exception> exception);

private:
    void _getFileThread(const QString& path, Ice::Long offset, Ice::Long chunkSize);
    void _putFileThread(const QString& path, Ice::Long chunkSize);
    void _removeFileThread();
    void _failDownload(const QString& text);
    // Tells the server the transfer is over; a failure of that call is
    // only logged.
    void _finishTransfer(bool success);
    // Asks the server to start the stream; when it refuses, the stream's
    // data connection is dropped again.
    bool _beginStream();

    QSharedPointer<Korrin::ProxyFileTransfer> _proxy;
    std::atomic<bool> _stop;
    QFuture<void> _downloadFuture;
    QFuture<void> _uploadFuture;
    QFuture<void> _removalFuture;
    Ice::Long _fileSize = 0;
    QByteArray _buffer;
    QString _localPath;
    QString _serverFileName;
    Ice::Long _startOffset = 0;
    Ice::Long _chunkSize = 0;
    QMetaObject::Connection _streamData;
};

} // namespace Korrin

#endif
