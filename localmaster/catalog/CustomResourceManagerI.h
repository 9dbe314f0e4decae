// The custom resources (images that entries are drawn with): one file per
// key in the data folder "resources", handed out through file transfers.
#pragma once

#include <common/qiceobj_customresourcemanager.h>

#include <QSet>

namespace LocalMaster
{

class Platform;

class CustomResourceManagerI : public _Vsr_CustomResourceManager
{
public:
    explicit CustomResourceManagerI(Platform& platform);

    Korrin::StringList getResourceKeys(const Ice::Current& current) override;
    Korrin::FileTransferPrx getResourceProxy(const QString& key, Vsr::ResourceProxyType type,
                                             const Ice::Current& current) override;

private:
    void _uploadFinished(const QString& key, const QString& path, bool success);

    Platform& _platform;
    QString _folder;
    /// Keys being uploaded: they are listed once the upload is complete.
    QSet<QString> _uploads;
};

} // namespace LocalMaster
