#include <localmaster/services/IsoUploadI.h>

namespace LocalMaster
{

IsoUploadI::IsoUploadI(const QString& partialFile, const Ice::ObjectAdapterPtr& adapter, int timeout,
                       std::function<QString(IsoUploadI*)> complete) :
    Korrin::FileTransferI(partialFile, adapter, CanWrite, timeout),
    _partialFile(partialFile),
    _complete(std::move(complete))
{
}

QString IsoUploadI::getFileName(const Ice::Current&)
{
    // The client asks for the name once the whole file is sent.
    return _complete(this);
}

QString IsoUploadI::partialFile() const
{
    return _partialFile;
}

} // namespace LocalMaster
