/*
 * Downloads, uploads, removes and streams a server's file through one _proxy. A download first
 * asks for size and name without blocking and then copies in a worker thread; uploads and removals
 * start their worker at once, and streams are driven by signals of the proxy. The outcome is
 * reported by transferIsFinished or transferFailed; for downloads and uploads, directly connected
 * slots answer these signals by closing the transfer with finishTransfer. The destructor sets
 * _stop, which the copy loops test before each chunk.
 */
#include <korrin/FileTransferClient.h>
#include <korrin/Logging.h>

#include <QFile>
#include <QSaveFile>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

namespace Korrin
{

namespace
{

// done × 100 / total, truncated, without overflowing for done < total.
int percentOf(Ice::Long done, Ice::Long total)
{
    // 150 of 400 gives 0 + 15000 / 400 = 37.
    return static_cast<int>(done / total * 100 + (done % total) * 100 / total);
}

QString exceptionName(const Ice::Exception& ex)
{
    // The id begins with "::", which is cut: "::Ice::TimeoutException" becomes
    // "Ice::TimeoutException".
    return QString::fromStdString(ex.ice_id()).mid(2);
}

} // namespace

FileTransferClient::FileTransferClient(const Korrin::FileTransferPrx& transfer, const Ice::ObjectAdapterPtr& adapter,
                                       QObject* parent) :
    QObject(parent),
    _proxy(new Korrin::ProxyFileTransfer(transfer, adapter), deleteQIceObjectProxy),
    _stop(false)
{
}

// The workers use this object and _proxy, so they must have ended before the proxy is cleared. A
// worker inside a remote call sees _stop only after that call returns, and the destructor waits as
// long.
FileTransferClient::~FileTransferClient()
{
    _stop = true;
    // The workers catch everything: no exception is kept in these futures.
    _downloadFuture.waitForFinished();
    _uploadFuture.waitForFinished();
    _removalFuture.waitForFinished();
    _proxy.clear();
}

Ice::Long FileTransferClient::effectiveChunkSize(Ice::Long chunkSize)
{
    // A size outside 1 to MaxChunkSize, such as 0, means the largest chunk, not an error.
    if(chunkSize < 1 || chunkSize > MaxChunkSize)
    {
        return MaxChunkSize;
    }
    return chunkSize;
}

Ice::Long FileTransferClient::transferSize() const
{
    return _fileSize;
}

// Stores the arguments and asks for the size; each answer then starts the next step:
// _getFileSizeSlot asks for the name, _getOriginalFileNameSlot starts _getFileThread.
void FileTransferClient::download(const QString& localPath, Ice::Long offset, Ice::Long chunkSize)
{
    // Direct, so that the slots run in the thread that emits: in a worker, finishTransfer may
    // block.
    connect(this, &FileTransferClient::transferIsFinished, this, &FileTransferClient::_downloadIsFinished,
            Qt::DirectConnection);
    connect(this, &FileTransferClient::transferFailed, this, &FileTransferClient::_transferFailed,
            Qt::DirectConnection);
    _startOffset = offset;
    _localPath = localPath;
    _chunkSize = effectiveChunkSize(chunkSize);
    _proxy->begin_getSize(this, &FileTransferClient::_getFileSizeSlot, this,
                          &FileTransferClient::_downloadRequestFailed);
}

void FileTransferClient::_getFileSizeSlot(Ice::Long size)
{
    _fileSize = size;
    Q_EMIT fileSize(size);
    _proxy->begin_getFileName(this, &FileTransferClient::_getOriginalFileNameSlot, this,
                              &FileTransferClient::_downloadRequestFailed);
}

void FileTransferClient::_getOriginalFileNameSlot(QString name)
{
    _serverFileName = name;
    Q_EMIT fileName(name);
    // Starts only now, because the worker reads _fileSize and _serverFileName, which the two
    // answers have set.
    _downloadFuture = QtConcurrent::run(this, &FileTransferClient::_getFileThread, _localPath, _startOffset, _chunkSize);
}

void FileTransferClient::_downloadRequestFailed(QSharedPointer<Ice::Exception> exception)
{
    qCCritical(lcKorrinFileTransfer) << exceptionName(*exception);
    _failDownload(tr("File %1 could not be downloaded").arg(_serverFileName.isEmpty() ? _localPath : _serverFileName));
}

void FileTransferClient::_failDownload(const QString& text)
{
    _buffer.clear();
    Q_EMIT transferFailed(text);
}

// Collects chunks in _buffer, writes them out in larger pieces and replaces the target only at the
// end. A QSaveFile writes to a temporary file, so a stopped or failed download leaves an existing
// file at path as it was.
void FileTransferClient::_getFileThread(const QString& path, Ice::Long offset, Ice::Long chunkSize)
{
    QSaveFile file(path);
    if(!file.open(QIODevice::WriteOnly))
    {
        const QString text = tr("File %1 cannot be opened").arg(path);
        qCCritical(lcKorrinFileTransfer) << text;
        Q_EMIT transferFailed(text);
        return;
    }
    Ice::Long written = file.size();
    const Ice::Long total = _fileSize;
    if(total <= 0)
    {
        const QString text = tr("File %1 is empty").arg(_serverFileName);
        qCCritical(lcKorrinFileTransfer) << text;
        file.cancelWriting();
        Q_EMIT transferFailed(text);
        return;
    }

    const QString writeFailed = tr("Write operation on file %1 failed").arg(path);
    // The buffer is written once more than a tenth of the file has been requested: for 1000 bytes
    // in chunks of 40, step is 100 and the third chunk, at 120, triggers it. MaxBufferedBytes
    // bounds the memory for large files.
    const Ice::Long step = total / 10;
    Ice::Long position = offset;
    Ice::Long requested = 0;
    _buffer.clear();
    try
    {
        // Three counts make up the progress: bytes in the file, bytes still in the buffer and the
        // skipped offset.
        while(written + _buffer.size() + offset < total)
        {
            if(_stop)
            {
                file.cancelWriting();
                _failDownload(tr("Download of file %1 was stopped").arg(_serverFileName));
                return;
            }
            // The sum is below total here, so the truncated percentage stays at 99 or less; 100
            // follows only after the commit.
            Q_EMIT percentTransfer(percentOf(written + _buffer.size() + offset, total));
            requested += chunkSize;
            const Korrin::ByteArray data = _proxy->readFile(position, chunkSize);
            // Nothing where the announced size promised more, or more than
            // was asked for: the server's file is not what it said.
            if(data.isEmpty() || data.size() > chunkSize)
            {
                const QString text = tr("File %1 could not be downloaded").arg(_serverFileName);
                qCCritical(lcKorrinFileTransfer) << text;
                file.cancelWriting();
                _failDownload(text);
                return;
            }
            _buffer.append(data);
            if(requested > step || _buffer.size() >= MaxBufferedBytes)
            {
                if(file.write(_buffer) != _buffer.size() || !file.flush())
                {
                    qCCritical(lcKorrinFileTransfer) << writeFailed;
                    file.cancelWriting();
                    _failDownload(writeFailed);
                    return;
                }
                written = file.size();
                _buffer.clear();
                requested = 0;
            }
            // The next request starts after the bytes that arrived: a short
            // reply is continued, not skipped.
            position += data.size();
        }
    }
    catch(const Ice::Exception& ex)
    {
        const QString text = tr("File %1 could not be downloaded").arg(_serverFileName);
        qCCritical(lcKorrinFileTransfer) << text << exceptionName(ex);
        file.cancelWriting();
        _failDownload(text);
        return;
    }

    // Writes the rest and only then commits, which puts the temporary file in the target's place;
    // after a failed write there is no commit, and the temporary file is dropped.
    const bool committed = file.write(_buffer) == _buffer.size() && file.commit();
    _buffer.clear();
    if(!committed)
    {
        qCCritical(lcKorrinFileTransfer) << writeFailed;
        _failDownload(writeFailed);
        return;
    }
    Q_EMIT percentTransfer(100);
    Q_EMIT transferIsFinished();
}

void FileTransferClient::_downloadIsFinished()
{
    qCDebug(lcKorrinFileTransfer) << tr("File %1 has been transfered to %2").arg(_serverFileName, _localPath);
    _finishTransfer(true);
}

void FileTransferClient::upload(const QString& localPath, Ice::Long chunkSize)
{
    connect(this, &FileTransferClient::transferIsFinished, this, &FileTransferClient::_uploadIsFinished,
            Qt::DirectConnection);
    connect(this, &FileTransferClient::transferFailed, this, &FileTransferClient::_transferFailed,
            Qt::DirectConnection);
    _localPath = localPath;
    _chunkSize = effectiveChunkSize(chunkSize);
    _uploadFuture = QtConcurrent::run(this, &FileTransferClient::_putFileThread, _localPath, _chunkSize);
}

void FileTransferClient::_putFileThread(const QString& path, Ice::Long chunkSize)
{
    if(path.isEmpty())
    {
        Q_EMIT transferFailed(tr("Cannot upload file with empty path"));
        return;
    }
    QFile file(path);
    if(!file.open(QIODevice::ReadOnly))
    {
        Q_EMIT transferFailed(tr("File %1 cannot be opened").arg(path));
        return;
    }
    _fileSize = file.size();
    QByteArray buffer(static_cast<int>(chunkSize), Qt::Uninitialized);
    try
    {
        // The removal comes before the first chunk. writeFile gets no position, so the order of
        // the calls is all that places a chunk.
        _proxy->removeFile();
        quint64 sent = 0;
        for(;;)
        {
            if(file.atEnd())
            {
                // Asked before the signal, because _uploadIsFinished logs the name. An empty local
                // file gets here without a single writeFile.
                _serverFileName = _proxy->getFileName();
                Q_EMIT transferIsFinished();
                return;
            }
            if(_stop)
            {
                // Closes the transfer directly: no transferFailed is emitted at this point, so
                // _transferFailed does not do it.
                _proxy->finishTransfer(false);
                return;
            }
            const qint64 read = file.read(buffer.data(), chunkSize);
            if(read < 0)
            {
                Q_EMIT transferFailed(tr("Read operation on file %1 failed").arg(path));
                return;
            }
            if(read == 0)
            {
                // The file ended before its size said: what was read is sent.
                _serverFileName = _proxy->getFileName();
                Q_EMIT transferIsFinished();
                return;
            }
            // fromRawData wraps the buffer without copying it: the bytes must stay unchanged until
            // writeFile returns, and the next read overwrites them only after that. A negative
            // result means failure.
            if(_proxy->writeFile(QByteArray::fromRawData(buffer.constData(), static_cast<int>(read))) < 0)
            {
                Q_EMIT transferFailed(tr("File %1 could not be uploaded").arg(path));
                return;
            }
            sent += static_cast<quint64>(read);
            // Some special files report a size of 0 although they hold data; they get no
            // percentage, and nothing is divided by zero.
            if(_fileSize > 0)
            {
                Q_EMIT percentTransfer(static_cast<int>(sent * 100 / static_cast<quint64>(_fileSize)));
            }
        }
    }
    catch(const Ice::Exception& ex)
    {
        qCCritical(lcKorrinFileTransfer) << exceptionName(ex);
        Q_EMIT transferFailed(tr("File %1 could not be uploaded").arg(path));
    }
}

void FileTransferClient::_uploadIsFinished()
{
    qCDebug(lcKorrinFileTransfer) << tr("File %1 has been transfered to %2").arg(_localPath, _serverFileName);
    _finishTransfer(true);
}

// Runs in the thread that emitted transferFailed: a worker for a failed copy, the object's own
// thread for a failed size or name request.
void FileTransferClient::_transferFailed()
{
    if(QThread::currentThread() == thread())
    {
        // A failed request answered in the object's thread: do not block it.
        _proxy->begin_finishTransfer(false);
        return;
    }
    _finishTransfer(false);
}

// An exception is only logged, so that a worker running this keeps none in its future.
void FileTransferClient::_finishTransfer(bool success)
{
    try
    {
        _proxy->finishTransfer(success);
    }
    catch(const Ice::Exception& ex)
    {
        qCCritical(lcKorrinFileTransfer) << exceptionName(ex);
    }
}

void FileTransferClient::remove()
{
    _removalFuture = QtConcurrent::run(this, &FileTransferClient::_removeFileThread);
}

void FileTransferClient::_removeFileThread()
{
    try
    {
        // Fetched before the removal, since the later messages use the name.
        _serverFileName = _proxy->getFileName();
        // The worker ends without waiting for the removal; the answer arrives in
        // _removalIsFinished or _removalRequestFailed.
        _proxy->begin_removeFile(this, &FileTransferClient::_removalIsFinished, this,
                                 &FileTransferClient::_removalRequestFailed);
    }
    catch(const Ice::Exception& ex)
    {
        qCCritical(lcKorrinFileTransfer) << exceptionName(ex);
        Q_EMIT transferFailed(tr("File %1 cannot be removed").arg(_serverFileName));
    }
}

void FileTransferClient::_removalIsFinished(bool success)
{
    if(!success)
    {
        Q_EMIT transferFailed(tr("File %1 cannot be removed").arg(_serverFileName));
        return;
    }
    qCDebug(lcKorrinFileTransfer) << tr("File %1 has been deleted on the server").arg(_serverFileName);
    _finishTransfer(true);
    Q_EMIT transferIsFinished();
}

void FileTransferClient::_removalRequestFailed(QSharedPointer<Ice::Exception> exception)
{
    qCCritical(lcKorrinFileTransfer) << exceptionName(*exception);
    Q_EMIT transferFailed(tr("File %1 cannot be removed").arg(_serverFileName));
}

bool FileTransferClient::startStream()
{
    // Connected before beginStream, so that data arriving at once is not missed. The connection is
    // kept in _streamData, to be cut at the end or when the stream does not start.
    _streamData = connect(_proxy.data(), &Korrin::ProxyFileTransfer::availableData, this,
                          [this](const Korrin::ByteArray& data) { Q_EMIT availableStreamData(data); });
    connect(_proxy.data(), &Korrin::ProxyFileTransfer::streamFinished, this, [this]() {
        disconnect(_streamData);
        Q_EMIT percentTransfer(100);
        Q_EMIT transferIsFinished();
    });
    return _beginStream();
}

bool FileTransferClient::_beginStream()
{
    const bool started = _proxy->beginStream();
    if(!started)
    {
        disconnect(_streamData);
    }
    return started;
}

void FileTransferClient::stopStream()
{
    // Asked without waiting: the end comes back as streamFinished. A stop
    // that fails ends the stream here, and says so.
    _proxy->begin_finishTransfer(
        true, this, [] {},
        [this](QSharedPointer<Ice::Exception> exception) {
            qCCritical(lcKorrinFileTransfer) << exceptionName(*exception);
            disconnect(_streamData);
            Q_EMIT transferFailed(tr("The stream could not be stopped"));
        });
}

bool FileTransferClient::startStreamToFile(const QString& filePath)
{
    // The lambdas below hold the bare pointer; as a child of this client the file lives until the
    // client goes. Append mode keeps what the file already holds.
    QFile* file = new QFile(filePath, this);
    file->open(QIODevice::WriteOnly | QIODevice::Append);
    _streamData = connect(_proxy.data(), &Korrin::ProxyFileTransfer::availableData, this,
                          [file](const Korrin::ByteArray& data) {
                              file->write(data);
                              file->flush();
                          });
    connect(_proxy.data(), &Korrin::ProxyFileTransfer::streamFinished, this, [this, file]() {
        // Cut before the close, so that no late data is written to a closed file.
        disconnect(_streamData);
        file->close();
        Q_EMIT percentTransfer(100);
        Q_EMIT transferIsFinished();
    });
    return _beginStream();
}

void FileTransferClient::_progress(int progress)
{
    qCDebug(lcKorrinFileTransfer) << progress << " %";
}

} // namespace Korrin
