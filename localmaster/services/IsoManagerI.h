// The platform's store of ISO images: the files of the data folder "isos",
// named "isos:/<file name>". Uploads go through a file-transfer object and
// changes need the right "isomanager.manageIso". A name a client sends is
// only ever used as a plain file name inside that folder.
#pragma once

#include <localmaster/core/Contracts.h>

#include <common/qiceobj_isomanager.h>

#include <QJsonObject>
#include <QMap>

namespace LocalMaster
{

class IsoUploadI;
class Platform;

class IsoManagerI : public _Vsr_IsoManager, public IsoStore
{
    Q_OBJECT

public:
    /// The one storage of ISO images.
    static const char* const Storage;
    /// How long an upload may stay silent before it is dropped.
    static const int UploadTimeoutMs = 120000;

    explicit IsoManagerI(Platform& platform);
    ~IsoManagerI() override;

    /// Creates the images that the seed's "isos" array names and that are
    /// missing: small, valid ISO 9660 volumes.
    void seed(const QJsonObject& seed);

    Korrin::StringList getIsoStorages(const Ice::Current& current) override;
    Korrin::StringList getIsos(const Ice::Current& current) override;
    /// Refuses a caller without the right and a path that does not name a
    /// file of the storage (ISOUploadError).
    Korrin::FileTransferPrx requestIsoUploadProxy(const QString& path, const Ice::Current& current) override;
    /// False without the right, for an invalid path or an image that is
    /// not there.
    bool removeIso(const QString& path, const Ice::Current& current) override;

    bool hasIso(const QString& path) override;

    /// True for a plain file name ending in ".iso": not empty, not hidden,
    /// without a directory part or a control character.
    static bool isValidIsoName(const QString& name);
    /// The file name of path "isos:/<name>", empty when path is not one of
    /// a valid image name.
    static QString isoNameOf(const QString& path);
    /// Writes an empty ISO 9660 volume labelled volumeId.
    static bool writeEmptyVolume(const QString& filePath, const QString& volumeId);

private:
    QString _pathOf(const QString& name) const;
    QString _complete(IsoUploadI* upload);
    void _ended(IsoUploadI* upload, bool success);

    struct Upload
    {
        QString name;
        bool complete = false;
    };

    Platform& _platform;
    const QString _directory;
    /// Uploads whose transfer object lives.
    QMap<IsoUploadI*, Upload> _uploads;
};

} // namespace LocalMaster
