// The platform's custom resources: images (SVG, PNG, JPEG) that users
// upload to draw entities with, each named by its key. The manager keeps a
// local copy of every resource in the client's cache folder, follows the
// server's pushes, uploads and removes resources, and serves the cached
// images as pixmaps, pixel sizes and SVG text.
//
// Every living manager keeps an empty lock file in the cache's resources
// folder; the last one to go removes the cached files of its keys. A key
// that is no plain file name is never turned into a local path: such a
// resource is not cached.
#ifndef VSRCLIENT_RESOURCEMANAGER_H
#define VSRCLIENT_RESOURCEMANAGER_H

#include <common/proxies_customresourcemanager.h>

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QSet>
#include <QSharedPointer>
#include <QSize>
#include <QString>

#include <functional>

namespace VsrClient
{

class FileTransferClient;
class ResourceManagerPrivate;

class ResourceManager : public QObject
{
    Q_OBJECT

public:
    explicit ResourceManager(QObject* parent);
    ~ResourceManager() override;

    void load(QSharedPointer<Vsr::ProxyCustomResourceManager> proxy);

    QSet<QString> resourceKeys() const;
    QPixmap resourcePixmap(const QString& key);
    QSize resourceSize(const QString& key);
    QByteArray resourceSvg(const QString& key);
    QHash<QString, QByteArray> resourceSvgs();

    // Uploads an image file as a new resource; the key (the file's name),
    // or an empty string when the file is missing or no image. The
    // callback tells whether the upload was started.
    QString uploadResource(const QString& filePath, std::function<void(bool)> callback);
    // Asks the server to remove a resource; the callback tells whether the
    // removal was started.
    void deleteResource(const QString& key, std::function<void(bool)> callback);

    static QString resourcesDirectory();
    QString lockFilePath() const;
    // The cached file of key; empty for a key that is no plain file name.
    static QString resourceFilePath(const QString& key);
    // SVG text (UTF-8) for an image file: an SVG file given a viewBox, a
    // raster image wrapped in an SVG document; empty when the file is
    // missing. Kept per path for the life of the process.
    static QByteArray svgForFile(const QString& path);

Q_SIGNALS:
    void loaded();
    void resourceAdded(QString key);
    void resourceDeleted(QString key);

private Q_SLOTS:
    void _loadGetResourceKeysSlot(::Korrin::StringList resourceKeys);
    void _resourceAddedSlot(QString key);
    void _resourceDeletedSlot(QString key);
    void _resourceDownloadFinishedSlot(QString remoteFileName, QString localFileName);
    void _resourceDownloadFailedSlot(QString reason);
    void _resourceUploadFinishedSlot(QString remoteFileName, QString localFileName);
    void _resourceUploadFailedSlot(QString reason);
    void _resourceRemoveFinishedSlot(QString remoteFileName, QString localFileName);
    void _resourceRemoveFailedSlot(QString reason);

private:
    void _connectProxySignals();
    // Counts one answer while loading; the last one completes loading.
    void _answerReceived();
    void _requestDownload(const QString& key);
    // A transfer of key (a child of this manager) whose end goes to the
    // given slots; null without a proxy or without the session.
    FileTransferClient* _newTransfer(const Korrin::FileTransferPrx& proxy, const QString& key,
                                     void (ResourceManager::*finished)(QString, QString),
                                     void (ResourceManager::*failed)(QString));
    void _startResourceDownload(const Korrin::FileTransferPrx& proxy, const QString& key);
    QString _uploadResource(const QString& filePath, std::function<void(bool)> callback);
    void _startResourceUpload(const Korrin::FileTransferPrx& proxy, const QString& key, const QString& filePath);
    void _startResourceRemoval(const Korrin::FileTransferPrx& proxy, const QString& key);
    // Drops what was computed from the cached file of key.
    void _forgetImages(const QString& key);

    ResourceManagerPrivate* d;
};

} // namespace VsrClient

#endif
