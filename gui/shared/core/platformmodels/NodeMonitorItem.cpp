/*
 * Answers for one node by passing on the ready texts of its NodeInformation. Each accessor goes
 * through nodeInformation() and gives an empty text when the record is null, so a row may outlive
 * its record.
 */
#include "NodeMonitorItem.h"

#include "ResourceCache.h"
#include "ResourcePaths.h"

#include <libvsrclient/NodeInformation.h>

namespace Cpn
{

NodeMonitorItem::NodeMonitorItem(VsrClient::NodeInformation* nodeInformation, QObject* parent) :
    ServiceMonitorItem(nodeInformation, parent)
{
}

// The static cast holds because the constructor accepts nothing but a NodeInformation as the
// details; a null pointer stays null through the cast.
VsrClient::NodeInformation* NodeMonitorItem::nodeInformation() const
{
    return static_cast<VsrClient::NodeInformation*>(details());
}

QString NodeMonitorItem::getCapabilities() const
{
    return nodeInformation() ? nodeInformation()->platformsHtml() : QString();
}

QString NodeMonitorItem::getMaxVirtualProcessors() const
{
    return nodeInformation() ? nodeInformation()->maxVirtualProcessorsText() : QString();
}

QString NodeMonitorItem::getMaxVirtualMemory() const
{
    return nodeInformation() ? nodeInformation()->maxMemoryText() : QString();
}

QString NodeMonitorItem::getVirtualProcessors() const
{
    return nodeInformation() ? nodeInformation()->virtualProcessorsUsageText() : QString();
}

QString NodeMonitorItem::getVirtualMemoryAllocation() const
{
    return nodeInformation() ? nodeInformation()->memoryAllocationUsageText() : QString();
}

QString NodeMonitorItem::getDefinedEntities() const
{
    return nodeInformation() ? nodeInformation()->definedEntityCountText() : QString();
}

QString NodeMonitorItem::getHybridCards() const
{
    return nodeInformation() ? nodeInformation()->hybridPlugsText() : QString();
}

QPixmap NodeMonitorItem::getPixmap() const
{
    return pixmapFromResource(ICON_NODE_32);
}

QString NodeMonitorItem::getToolTip() const
{
    const VsrClient::NodeInformation* node = nodeInformation();
    if (!node) {
        return QString();
    }
    // Key and description are each filled into their own piece of text before joining, so a "%1"
    // within the key cannot be mistaken for the place of the description.
    QString toolTip = tr("<b>Key:&nbsp;</b><i>%1</i>").arg(node->key().toHtmlEscaped());
    const QString description = node->description();
    if (!description.isEmpty()) {
        toolTip += tr("<br/><b>Description:&nbsp;</b><i>%1</i>").arg(description.toHtmlEscaped());
    }
    return toolTip;
}

} // namespace Cpn
