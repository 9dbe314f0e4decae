// The part that the master's and the nodes' rows of the platform monitor
// model share: the accessors that read one server's details unchanged. The
// row follows the details' infoChanged(); once the details are gone (the
// session let go of its monitor) the texts are empty and the records
// default.
#ifndef CPN_SERVICEMONITORITEM_H
#define CPN_SERVICEMONITORITEM_H

#include "MonitorItem.h"

#include <QPointer>

namespace VsrClient
{
class ServiceDetails;
}

namespace Cpn
{

class ServiceMonitorItem : public MonitorItem
{
    Q_OBJECT

public:
    void refresh() override;
    QString getName() const override;
    QString getVersion() const override;
    Korrin::VersionInfo getVersionInfo() const override;
    Korrin::SystemInfo getSystemInfo() const override;
    Korrin::ServiceInfo getServiceInfo() const override;
    QString getServiceAddress() const override;
    QString getKernel() const override;
    QString getProcessors() const override;
    QString getMemory() const override;
    QString getSwap() const override;
    QString getMaxDistributedThreads() const override;
    QString getServerUptime() const override;
    QString getCpuLoad() const override;
    QString getMemoryLoad() const override;
    QString getSwapUsage() const override;
    QString getDiskSpace() const override;
    QString getServiceUptime() const override;

protected:
    ServiceMonitorItem(VsrClient::ServiceDetails* details, QObject* parent);

    // Null once the details have been deleted.
    VsrClient::ServiceDetails* details() const;

private:
    QPointer<VsrClient::ServiceDetails> _details;
};

} // namespace Cpn

#endif // CPN_SERVICEMONITORITEM_H
