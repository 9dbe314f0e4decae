// One node's row of the platform monitor model: its details and its
// virtual resources unchanged; the tool tip names its key and description.
#ifndef CPN_NODEMONITORITEM_H
#define CPN_NODEMONITORITEM_H

#include "ServiceMonitorItem.h"

namespace VsrClient
{
class NodeInformation;
}

namespace Cpn
{

class NodeMonitorItem : public ServiceMonitorItem
{
    Q_OBJECT

public:
    NodeMonitorItem(VsrClient::NodeInformation* nodeInformation, QObject* parent);

    // Null once the node's details have been deleted.
    VsrClient::NodeInformation* nodeInformation() const;

    QString getCapabilities() const override;
    QString getMaxVirtualProcessors() const override;
    QString getMaxVirtualMemory() const override;
    QString getVirtualProcessors() const override;
    QString getVirtualMemoryAllocation() const override;
    QString getDefinedEntities() const override;
    QString getHybridCards() const override;
    QPixmap getPixmap() const override;
    // HTML: the key and, when there is one, the description, both escaped.
    QString getToolTip() const override;
};

} // namespace Cpn

#endif // CPN_NODEMONITORITEM_H
