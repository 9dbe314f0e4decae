#pragma once

#include <korrin/qiceobj_filetransfer.h>

#include <Ice/ObjectAdapter.h>

#include <QFlags>
#include <QString>

class QFile;
class QFileSystemWatcher;
class QThread;
class QTimer;

namespace Korrin
{

/// Serves one file of the server to remote clients: reads at an offset,
/// appends, removes, and streams it (with what is appended later) as pushed
/// signals. What it may do is fixed at construction; an inactivity timer
/// reports an abandoned transfer.
class FileTransferI : public _Korrin_FileTransfer
{
    Q_OBJECT

public:
    enum Capability
    {
        CanWrite = 1,
        CanRemove = 2,
        CanStream = 4
    };
    Q_DECLARE_FLAGS(Capabilities, Capability)

    /// Bytes per streamed chunk, and the most one readFile answers.
    static const int ChunkSize = 1048000;

    FileTransferI(const QString& filePath, const Ice::ObjectAdapterPtr& adapter, Capabilities capabilities,
                  int timeout);
    ~FileTransferI() override;

    ByteArray readFile(Ice::Long offset, Ice::Long size, const Ice::Current& current = Ice::emptyCurrent) override;
    Ice::Long writeFile(const ByteArray& data, const Ice::Current& current = Ice::emptyCurrent) override;
    bool removeFile(const Ice::Current& current = Ice::emptyCurrent) override;
    void finishTransfer(bool success, const Ice::Current& current = Ice::emptyCurrent) override;
    Ice::Long getSize(const Ice::Current& current = Ice::emptyCurrent) override;
    QString getFileName(const Ice::Current& current = Ice::emptyCurrent) override;
    bool beginStream(const Ice::Current& current = Ice::emptyCurrent) override;

    FileTransferPrx proxy() const;
    void destroy();

signals:
    void transferIsFinished(bool success);

private slots:
    void _timedOut();
    void _startStream();
    void _readStream();
    void _stopWatching();

private:
    void _restartTimer();
    void _stopTimer();

    QString _filePath;
    Ice::ObjectAdapterPtr _adapter;
    Ice::Identity _identity;
    Capabilities _capabilities;
    int _timeout;
    QTimer* _timer;
    QThread* _streamThread = nullptr;
    QFile* _streamFile = nullptr;
    QFileSystemWatcher* _watcher = nullptr;
};

} // namespace Korrin

Q_DECLARE_OPERATORS_FOR_FLAGS(Korrin::FileTransferI::Capabilities)
