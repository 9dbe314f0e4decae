/*
 * Hands one file to a client as a transfer object that destroys itself once the transfer has
 * ended, running the owner's callbacks on the way.
 */
#include <localmaster/catalog/CatalogTransfer.h>

#include <localmaster/core/Platform.h>

namespace LocalMaster
{

CatalogTransfer::CatalogTransfer(const QString& path, const Ice::ObjectAdapterPtr& adapter,
                                 Capabilities capabilities) :
    Korrin::FileTransferI(path, adapter, capabilities, IdleTimeout)
{
}

Korrin::FileTransferPrx CatalogTransfer::offer(Platform& platform, const QString& path, Capabilities capabilities,
                                               std::function<void(bool)> finished, std::function<void()> removed)
{
    CatalogTransfer* transfer = new CatalogTransfer(path, platform.adapter(), capabilities);
    transfer->_removed = std::move(removed);
    // The transfer is its own connection context, so the lambda goes away with it, and an end
    // signalled from another thread is queued to the platform's. The finished callback runs before
    // destroy.
    QObject::connect(transfer, &Korrin::FileTransferI::transferIsFinished, transfer,
                     [transfer, finished](bool success) {
                         if (finished) {
                             finished(success);
                         }
                         transfer->destroy();
                     });
    // Made while dispatching: its queued work belongs to the platform's thread.
    transfer->moveToThread(platform.thread());
    return transfer->proxy();
}

bool CatalogTransfer::removeFile(const Ice::Current& current)
{
    const bool removed = Korrin::FileTransferI::removeFile(current);
    // A refused or failed removal must not be reported to the owner.
    if (removed && _removed) {
        _removed();
    }
    return removed;
}

} // namespace LocalMaster
