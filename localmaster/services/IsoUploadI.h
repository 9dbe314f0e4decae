// The file-transfer object of one ISO upload. What the client writes goes
// to a hidden file of the ISO folder; when the client asks for the file's
// name, the upload is complete and the ISO manager puts the image in place.
#pragma once

#include <korrin/server/FileTransferI.h>

#include <functional>

namespace LocalMaster
{

class IsoUploadI : public Korrin::FileTransferI
{
    Q_OBJECT

public:
    /// complete: called with this upload when the client ends it; answers
    /// the image's file name, empty when it could not be stored.
    IsoUploadI(const QString& partialFile, const Ice::ObjectAdapterPtr& adapter, int timeout,
               std::function<QString(IsoUploadI*)> complete);

    QString getFileName(const Ice::Current& current) override;

    QString partialFile() const;

private:
    const QString _partialFile;
    std::function<QString(IsoUploadI*)> _complete;
};

} // namespace LocalMaster
