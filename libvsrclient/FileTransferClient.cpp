/*
 * Gives a framework transfer a local path and re-emits its signals, adding the file names where
 * they are needed. The constructor derives the path from the cache folder and the remote name;
 * setLocalFilePath() may replace it before a start. For a download, canDownload() creates the
 * target folder, then startDownload() connects the forwarding slots and hands the path to the
 * transfer. Results come back through the private slots, which emit this object's own signals.
 */
#include <libvsrclient/FileTransferClient.h>

#include <korrin/FileTransferClient.h>

#include <algorithm>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace VsrClient
{

namespace
{

// Longest file name (in UTF-8 bytes) that the usual file systems accept.
const int MaxFileNameBytes = 255;

QString cacheRoot()
{
    // An empty location must stay empty: callers test for it to tell that there is no cache
    // folder.
    const QString location = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return location.isEmpty() ? QString() : QDir::cleanPath(location);
}

} // namespace

class FileTransferClientPrivate
{
public:
    FileTransferClientPrivate(Korrin::FileTransferClient* transfer, const QString& remoteFileName)
        : transfer(transfer)
        , remoteFileName(remoteFileName)
    {
    }
    virtual ~FileTransferClientPrivate() { delete transfer; }

    Korrin::FileTransferClient* transfer;
    QString remoteFileName;
    QString localFilePath;
};

FileTransferClient::FileTransferClient(Korrin::FileTransferClient* transfer, const QString& remoteFileName,
                                       QObject* parent)
    : QObject(parent)
    , d(new FileTransferClientPrivate(transfer, remoteFileName))
{
    const QString base = transferBasePath();
    const QString name = localFileName(remoteFileName);
    if (!base.isEmpty() && !name.isEmpty())
        d->localFilePath = base + name;
    else
        qWarning().noquote() << tr("The remote file %1 has no usable local file name").arg(remoteFileName);
    // Sizes are forwarded from construction on, whichever operation is started later, if any.
    if (d->transfer)
        connect(d->transfer, &Korrin::FileTransferClient::fileSize, this, &FileTransferClient::_fileSizeSlot);
}

FileTransferClient::~FileTransferClient()
{
    delete d;
}

QString FileTransferClient::transferBasePath()
{
    const QString root = cacheRoot();
    return root.isEmpty() ? QString() : root + QLatin1Char('/');
}

bool FileTransferClient::makeDirectory(const QString& directory)
{
    if (directory.isEmpty())
        return false;
    // The path is made absolute and cleaned for the prefix test below: "/home/u/cache/../x"
    // becomes "/home/u/x" and so does not count as inside the cache.
    const QString target = QDir::cleanPath(QDir(directory).absolutePath());
    const QString root = cacheRoot();
    // The added slash keeps siblings out: with root /home/u/cache, /home/u/cache2 does not match
    // but /home/u/cache/a does.
    if (!root.isEmpty() && (target == root || target.startsWith(root + QLatin1Char('/')))) {
        if (!QDir().mkpath(root))
            return false;
        // The cache holds what users of this machine must not read or swap.
        QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    return QDir().mkpath(target) && QFileInfo(target).isDir();
}

QString FileTransferClient::localFileName(const QString& remoteName)
{
    // Both separators count, whatever the local platform. In "logs/a.txt" the last one is at 4, so
    // the name starts at 5; with none, the result is -1 and the whole text is taken.
    const int separator = std::max(remoteName.lastIndexOf(QLatin1Char('/')), remoteName.lastIndexOf(QLatin1Char('\\')));
    const QString name = remoteName.mid(separator + 1);
    // The limit applies to encoded bytes: 200 letters "é" take 400 bytes in UTF-8 and are refused.
    // The leading dot test also covers "." and "..".
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.toUtf8().size() > MaxFileNameBytes)
        return QString();
    for (const QChar c : name) {
        // Format characters such as U+202E can make a name display in a different order, so they
        // are refused along with control characters and line separators.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Format
            || c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph)
            return QString();
    }
    return name;
}

bool FileTransferClient::canDownload() const
{
    if (d->localFilePath.isEmpty())
        return false;
    const QString directory = QFileInfo(d->localFilePath).absolutePath();
    if (!makeDirectory(directory)) {
        qCritical().noquote() << tr("A problem occured while making the directory %1").arg(directory);
        return false;
    }
    return true;
}

bool FileTransferClient::localFileExists() const
{
    return !d->localFilePath.isEmpty() && QFileInfo::exists(d->localFilePath);
}

bool FileTransferClient::startDownload(bool overwrite)
{
    if (d->localFilePath.isEmpty())
        return false;
    if (localFileExists() && !overwrite) {
        qWarning().noquote() << tr("File download aborted. File %1 already exists.").arg(d->localFilePath);
        return false;
    }
    // Connected before the transfer starts, so that no early signal is lost. The target folder is
    // not created here; canDownload() does that.
    _connectForwardingSlots();
    d->transfer->download(d->localFilePath, 0, ChunkSize);
    return true;
}

bool FileTransferClient::startUpload()
{
    _connectForwardingSlots();
    d->transfer->upload(d->localFilePath, ChunkSize);
    return true;
}

bool FileTransferClient::startRemoval()
{
    _connectForwardingSlots();
    d->transfer->remove();
    return true;
}

bool FileTransferClient::startStream()
{
    connect(d->transfer, &Korrin::FileTransferClient::transferIsFinished, this,
            &FileTransferClient::_transferIsFinishedSlot);
    connect(d->transfer, &Korrin::FileTransferClient::availableStreamData, this,
            &FileTransferClient::availableStreamData);
    return d->transfer->startStream();
}

void FileTransferClient::stopStream()
{
    // startStream() does not connect transferFailed, so a failing stop needs this connection;
    // UniqueConnection keeps repeated stops from adding another.
    connect(d->transfer, &Korrin::FileTransferClient::transferFailed, this, &FileTransferClient::_transferFailedSlot,
            Qt::UniqueConnection);
    d->transfer->stopStream();
}

Korrin::FileTransferClient* FileTransferClient::transferClient() const
{
    return d->transfer;
}

QString FileTransferClient::remoteFileName() const
{
    return d->remoteFileName;
}

QString FileTransferClient::localFilePath() const
{
    return d->localFilePath;
}

void FileTransferClient::setLocalFilePath(const QString& path)
{
    d->localFilePath = path;
}

// Call once per object: Qt would keep a second set of connections and deliver each signal twice.
void FileTransferClient::_connectForwardingSlots()
{
    connect(d->transfer, &Korrin::FileTransferClient::percentTransfer, this,
            &FileTransferClient::_percentTransferSlot);
    connect(d->transfer, &Korrin::FileTransferClient::transferIsFinished, this,
            &FileTransferClient::_transferIsFinishedSlot);
    connect(d->transfer, &Korrin::FileTransferClient::transferFailed, this,
            &FileTransferClient::_transferFailedSlot);
}

void FileTransferClient::_percentTransferSlot(int percent)
{
    Q_EMIT transferProgression(percent);
}

void FileTransferClient::_transferIsFinishedSlot()
{
    // The local path is read now, not at the start, so it must not be changed while a transfer
    // runs.
    Q_EMIT transferFinished(d->remoteFileName, d->localFilePath);
}

void FileTransferClient::_transferFailedSlot(QString reason)
{
    Q_EMIT transferFailed(reason);
}

void FileTransferClient::_fileSizeSlot(Ice::Long size)
{
    Q_EMIT fileSize(d->remoteFileName, size);
}

} // namespace VsrClient
