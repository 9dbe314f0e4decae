// A file of the platform handed to one client through the framework's file
// transfer. The object lives in the platform's thread, goes away when the
// transfer ends or stays idle too long, and tells its owner what became of
// the file.
#pragma once

#include <korrin/server/FileTransferI.h>

#include <functional>

namespace LocalMaster
{

class Platform;

class CatalogTransfer : public Korrin::FileTransferI
{
public:
    /// Idle time after which an abandoned transfer ends, in milliseconds.
    static const int IdleTimeout = 300000;

    /// Serves path with the given capabilities; finished runs when the
    /// client ends the transfer (or it times out), removed after the
    /// client removed the file. The transfer's proxy.
    static Korrin::FileTransferPrx offer(Platform& platform, const QString& path, Capabilities capabilities,
                                         std::function<void(bool success)> finished = nullptr,
                                         std::function<void()> removed = nullptr);

    bool removeFile(const Ice::Current& current = Ice::emptyCurrent) override;

private:
    CatalogTransfer(const QString& path, const Ice::ObjectAdapterPtr& adapter, Capabilities capabilities);

    std::function<void()> _removed;
};

} // namespace LocalMaster
