// One row of the platform monitor model: the mesh summary, the master or a
// node. Each kind answers the same run of accessors with display-ready
// text (partly HTML), which the platform monitor window puts into its
// labels; column 0 shows the name, the icon and the tool tip.
#ifndef CPN_MONITORITEM_H
#define CPN_MONITORITEM_H

#include "TreeModelItem.h"

#include <korrin/types.h>

#include <QPixmap>
#include <QString>

namespace Cpn
{

class MonitorItem : public TreeModelItem
{
    Q_OBJECT

public:
    explicit MonitorItem(QObject* parent = nullptr);

    // Column 0: the name, an icon of the pixmap and the tool tip; every
    // other role and column as the base item.
    QVariant data(int column, int role) const override;

    // Asks the server(s) of the row for fresh details.
    virtual void refresh() = 0;
    virtual QString getName() const = 0;
    virtual QString getVersion() const = 0;
    virtual Korrin::VersionInfo getVersionInfo() const = 0;
    virtual Korrin::SystemInfo getSystemInfo() const = 0;
    virtual Korrin::ServiceInfo getServiceInfo() const = 0;
    virtual QString getCapabilities() const = 0;
    virtual QString getServiceAddress() const = 0;
    virtual QString getKernel() const = 0;
    virtual QString getProcessors() const = 0;
    virtual QString getMemory() const = 0;
    virtual QString getSwap() const = 0;
    virtual QString getMaxDistributedThreads() const = 0;
    virtual QString getMaxVirtualProcessors() const = 0;
    virtual QString getMaxVirtualMemory() const = 0;
    virtual QString getServerUptime() const = 0;
    virtual QString getCpuLoad() const = 0;
    virtual QString getMemoryLoad() const = 0;
    virtual QString getSwapUsage() const = 0;
    virtual QString getDiskSpace() const = 0;
    virtual QString getServiceUptime() const = 0;
    virtual QString getVirtualProcessors() const = 0;
    virtual QString getVirtualMemoryAllocation() const = 0;
    virtual QString getDefinedEntities() const = 0;
    virtual QString getHybridCards() const = 0;
    virtual QPixmap getPixmap() const = 0;
    virtual QString getToolTip() const = 0;

Q_SIGNALS:
    void dataChanged();

public Q_SLOTS:
    void _infoChangedSlot();
};

} // namespace Cpn

#endif // CPN_MONITORITEM_H
