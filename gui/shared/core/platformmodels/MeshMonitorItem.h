// The mesh summary row of the platform monitor model: each accessor gives
// an HTML table with one line per service (master first, then the nodes
// the monitor lists), per physical server, or per node.
#ifndef CPN_MESHMONITORITEM_H
#define CPN_MESHMONITORITEM_H

#include "MonitorItem.h"

#include <QList>
#include <QPointer>

#include <functional>

namespace VsrClient
{
class NodeInformation;
class PlatformMonitor;
class ServiceDetails;
}

namespace Cpn
{

class MeshMonitorItem : public MonitorItem
{
    Q_OBJECT

public:
    // One service's line of a mesh table.
    struct TableLine
    {
        QString name;    // the service's display name, plain text
        QString address; // the server it runs on, plain text
        QString value;   // HTML, inserted as it is
        bool master = false;
    };

    // Follows the details of the master and of the nodes listed now.
    MeshMonitorItem(VsrClient::PlatformMonitor* monitor, QObject* parent);

    void refresh() override;
    QString getName() const override;
    QString getVersion() const override;
    Korrin::VersionInfo getVersionInfo() const override;
    Korrin::SystemInfo getSystemInfo() const override;
    Korrin::ServiceInfo getServiceInfo() const override;
    QString getCapabilities() const override;
    QString getServiceAddress() const override;
    QString getKernel() const override;
    QString getProcessors() const override;
    QString getMemory() const override;
    QString getSwap() const override;
    QString getMaxDistributedThreads() const override;
    QString getMaxVirtualProcessors() const override;
    QString getMaxVirtualMemory() const override;
    QString getServerUptime() const override;
    QString getCpuLoad() const override;
    QString getMemoryLoad() const override;
    QString getSwapUsage() const override;
    QString getDiskSpace() const override;
    QString getServiceUptime() const override;
    QString getVirtualProcessors() const override;
    QString getVirtualMemoryAllocation() const override;
    QString getDefinedEntities() const override;
    QString getHybridCards() const override;
    QPixmap getPixmap() const override;
    QString getToolTip() const override;

    // The table of the lines, in order: a line named like an earlier one
    // replaces that line's value; with perServer, a line whose address an
    // earlier line had shows a note naming that earlier service instead of
    // its value. Names are escaped; "N/A" without lines.
    static QString tableHtml(const QList<TableLine>& lines, bool perServer);

private:
    using ServiceValue = std::function<QString(const VsrClient::ServiceDetails*)>;
    using NodeValue = std::function<QString(const VsrClient::NodeInformation*)>;

    // The master's line, then one per node of the monitor's map.
    QString serviceTable(const ServiceValue& value, bool perServer) const;
    // One line per node of the monitor's map.
    QString nodeTable(const NodeValue& value) const;
    // The master's record, after the warning that it stands for the mesh.
    const VsrClient::ServiceDetails* masterForRecord(const char* warning) const;

    QPointer<VsrClient::PlatformMonitor> _monitor;
};

} // namespace Cpn

#endif // CPN_MESHMONITORITEM_H
