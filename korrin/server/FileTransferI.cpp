/*
 * Serves one file to a remote client as an Ice servant, by chunked reads, by appending writes or
 * as a stream that follows the file as it grows. The constructor registers the servant under a
 * fresh identity and starts an idle timer, which successful reads and permitted writes restart.
 * Streaming begins in beginStream(), continues in the servant's own thread through a file watcher
 * and ends in finishTransfer(). Neither the end of a transfer nor destroy() removes the servant
 * here: both only emit signals for the owner to act on.
 */
#include "FileTransferI.h"

#include <korrin/Logging.h>

#include <Ice/Ice.h>
#include <IceUtil/Exception.h>
#include <IceUtil/UUID.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QThread>
#include <QTimer>

namespace Korrin
{

FileTransferI::FileTransferI(const QString& filePath, const Ice::ObjectAdapterPtr& adapter,
                             Capabilities capabilities, int timeout)
    : _filePath(filePath), _adapter(adapter), _capabilities(capabilities), _timeout(timeout),
      _timer(new QTimer)
{
    _identity.name = IceUtil::generateUUID();
    if (!_adapter) {
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    }
    _adapter->add(this, _identity);
    // A timeout below 1 switches the timer off; _restartTimer() and _stopTimer() test the same
    // condition.
    if (_timeout >= 1) {
        _timer->setInterval(_timeout);
        if (QCoreApplication::instance()) {
            // A QTimer needs a thread with a running event loop and may be started only from that
            // thread. It therefore moves to the application's thread, and every start or stop goes
            // through invokeMethod(), which queues the call when it comes from another thread.
            _timer->moveToThread(QCoreApplication::instance()->thread());
        }
        QObject::connect(_timer, &QTimer::timeout, this, &FileTransferI::_timedOut);
        QMetaObject::invokeMethod(_timer, "start");
    }
}

FileTransferI::~FileTransferI()
{
    // Covers a transfer destroyed without finishTransfer(): a QThread must have ended before it is
    // deleted.
    if (_streamThread) {
        _streamThread->quit();
        _streamThread->wait();
        delete _streamThread;
    }
    delete _watcher;
    delete _streamFile;
    delete _timer;
}

FileTransferPrx FileTransferI::proxy() const
{
    if (!_adapter) {
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    }
    // The servant is local and its type known, so the unchecked cast saves a remote type query.
    return FileTransferPrx::uncheckedCast(_adapter->createProxy(_identity));
}

void FileTransferI::destroy()
{
    emit requestDeletion(_adapter, _identity);
}

void FileTransferI::_restartTimer()
{
    if (_timeout >= 1) {
        // Starting a running timer begins its interval anew, so the timeout measures idle time and
        // not the length of the whole transfer.
        QMetaObject::invokeMethod(_timer, "start");
    }
}

void FileTransferI::_stopTimer()
{
    if (_timeout >= 1) {
        QMetaObject::invokeMethod(_timer, "stop");
    }
}

void FileTransferI::_timedOut()
{
    qCInfo(lcKorrinFileTransfer).noquote() << tr("Transfer for %1 timed out").arg(_filePath);
    emit transferIsFinished(false);
}

// Each call opens the file afresh, so the client has to keep the offset. An empty array stands for
// an error as well as for the end of the file.
ByteArray FileTransferI::readFile(Ice::Long offset, Ice::Long size, const Ice::Current&)
{
    QFile file(_filePath);
    if (!file.exists()) {
        qCCritical(lcKorrinFileTransfer).noquote() << tr("The file %1 does not exist").arg(_filePath);
        return ByteArray();
    }
    if (file.size() == 0) {
        qCCritical(lcKorrinFileTransfer).noquote() << tr("The file %1 is totally empty").arg(_filePath);
        return ByteArray();
    }
    if (!file.open(QIODevice::ReadOnly)) {
        qCCritical(lcKorrinFileTransfer).noquote() << tr("The file %1 could not be opened").arg(_filePath);
        return ByteArray();
    }
    if (offset < 0 || !file.seek(offset)) {
        qCCritical(lcKorrinFileTransfer).noquote() << tr("The Offset is not good");
        return ByteArray();
    }
    // The client asks for the size; the server holds at most one chunk.
    const qint64 wanted = qBound<qint64>(0, size, ChunkSize);
    const QByteArray data = file.read(wanted);
    if (data.isEmpty()) {
        qCDebug(lcKorrinFileTransfer).noquote() << tr("No data was read from file %1").arg(_filePath);
        return ByteArray();
    }
    _restartTimer();
    file.close();
    return data;
}

Ice::Long FileTransferI::writeFile(const ByteArray& data, const Ice::Current&)
{
    if (!(_capabilities & CanWrite)) {
        qCCritical(lcKorrinFileTransfer).noquote()
            << tr("The current FileTransfer instance cannot write the file %1").arg(_filePath);
        return -1;
    }
    // An empty block does not touch the file but restarts the timer, so a client can use it to
    // keep a slow transfer alive.
    if (data.isEmpty()) {
        _restartTimer();
        return 0;
    }
    QFile file(_filePath);
    // Append mode puts each block at the end of the file, so blocks have to arrive in order, and
    // content already there is kept.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        qCCritical(lcKorrinFileTransfer).noquote() << tr("The file %1 could not be opened").arg(_filePath);
        return -1;
    }
    _restartTimer();
    const qint64 written = file.write(data);
    file.close();
    return written;
}

bool FileTransferI::removeFile(const Ice::Current&)
{
    // Either capability is enough: whoever may write the file may also remove it.
    if (!(_capabilities & (CanWrite | CanRemove))) {
        qCCritical(lcKorrinFileTransfer).noquote()
            << tr("The current FileTransfer instance cannot remove the file %1").arg(_filePath);
        return false;
    }
    return QFile::remove(_filePath);
}

Ice::Long FileTransferI::getSize(const Ice::Current&)
{
    const QFileInfo info(_filePath);
    if (!info.exists()) {
        qCCritical(lcKorrinFileTransfer).noquote() << tr("The file %1 does not exist").arg(_filePath);
        return 0;
    }
    return info.size();
}

QString FileTransferI::getFileName(const Ice::Current&)
{
    const QFileInfo info(_filePath);
    if (!info.exists()) {
        qCCritical(lcKorrinFileTransfer).noquote() << tr("The file %1 does not exist").arg(_filePath);
        return QString();
    }
    return info.fileName();
}

bool FileTransferI::beginStream(const Ice::Current&)
{
    if (!(_capabilities & CanStream)) {
        qCCritical(lcKorrinFileTransfer).noquote()
            << tr("The current FileTransfer instance cannot stream the file %1").arg(_filePath);
        return false;
    }
    QFile* file = new QFile(_filePath);
    if (!file->exists()) {
        qCCritical(lcKorrinFileTransfer).noquote() << tr("The file %1 does not exist").arg(_filePath);
        delete file;
        return false;
    }
    if (!file->open(QIODevice::ReadOnly)) {
        qCCritical(lcKorrinFileTransfer).noquote() << tr("The file %1 could not be opened").arg(_filePath);
        delete file;
        return false;
    }
    // The file object was made in the calling thread, but is read and deleted in the servant's
    // thread.
    file->moveToThread(thread());
    _streamFile = file;
    _streamThread = new QThread;
    // The new thread reads nothing itself. Its started signal is queued to the servant's thread,
    // where _startStream() does the work.
    QObject::connect(_streamThread, &QThread::started, this, &FileTransferI::_startStream);
    _streamThread->start();
    return true;
}

void FileTransferI::_startStream()
{
    // The stream file is null when the transfer was finished before this queued call arrived.
    if (!_streamFile || _watcher) {
        return;
    }
    _watcher = new QFileSystemWatcher(QStringList{ _filePath }, this);
    // The content already present is sent before changes are followed, so it goes out even if the
    // file never changes again.
    _readStream();
    QObject::connect(_watcher, &QFileSystemWatcher::fileChanged, this, &FileTransferI::_readStream,
                     Qt::DirectConnection);
}

void FileTransferI::_readStream()
{
    if (!_streamFile) {
        return;
    }
    QByteArray chunk;
    // Each pass ends with an empty chunk, which tells the receiver that it has caught up: two and
    // a half chunks of new data give four signals, the last one empty. The file stays open at its
    // position, so the next change sends only what was appended.
    do {
        chunk = _streamFile->read(ChunkSize);
        emit availableData(chunk);
    } while (!chunk.isEmpty());
}

void FileTransferI::_stopWatching()
{
    delete _watcher;
    _watcher = nullptr;
    delete _streamFile;
    _streamFile = nullptr;
}

void FileTransferI::finishTransfer(bool success, const Ice::Current&)
{
    _stopTimer();
    // A second call finds the thread stopped and skips this block, so streamFinished() is emitted
    // once, while transferIsFinished() is emitted on every call.
    if (_streamThread && _streamThread->isRunning()) {
        _streamThread->quit();
        _streamThread->wait();
        // Watching and reading live in the servant's thread: stop them
        // there before anything more is said.
        if (QThread::currentThread() == thread()) {
            _stopWatching();
        } else {
            QMetaObject::invokeMethod(this, "_stopWatching", Qt::BlockingQueuedConnection);
        }
        emit streamFinished();
    }
    emit transferIsFinished(success);
}

} // namespace Korrin
