// The platform master's row of the platform monitor model: its details
// unchanged, "N/A" for what only nodes have.
#ifndef CPN_MASTERMONITORITEM_H
#define CPN_MASTERMONITORITEM_H

#include "ServiceMonitorItem.h"

namespace VsrClient
{
class MasterInformation;
}

namespace Cpn
{

class MasterMonitorItem : public ServiceMonitorItem
{
    Q_OBJECT

public:
    MasterMonitorItem(VsrClient::MasterInformation* masterInformation, QObject* parent);

    QString getCapabilities() const override;
    QString getMaxVirtualProcessors() const override;
    QString getMaxVirtualMemory() const override;
    QString getVirtualProcessors() const override;
    QString getVirtualMemoryAllocation() const override;
    QString getDefinedEntities() const override;
    QString getHybridCards() const override;
    QPixmap getPixmap() const override;
    // The master's service key.
    QString getToolTip() const override;
};

} // namespace Cpn

#endif // CPN_MASTERMONITORITEM_H
