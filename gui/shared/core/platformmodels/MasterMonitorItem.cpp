/*
 * Gives the master's row its fixed answers: texts about virtual resources, entities and cards are
 * a translated "N/A", and the rest comes from ServiceMonitorItem, which gets the master's record
 * in the constructor.
 */
#include "MasterMonitorItem.h"

#include "ResourceCache.h"
#include "ResourcePaths.h"

#include <libvsrclient/MasterInformation.h>

namespace Cpn
{

MasterMonitorItem::MasterMonitorItem(VsrClient::MasterInformation* masterInformation, QObject* parent) :
    ServiceMonitorItem(masterInformation, parent)
{
}

QString MasterMonitorItem::getCapabilities() const
{
    return tr("N/A");
}

QString MasterMonitorItem::getMaxVirtualProcessors() const
{
    return tr("N/A");
}

QString MasterMonitorItem::getMaxVirtualMemory() const
{
    return tr("N/A");
}

QString MasterMonitorItem::getVirtualProcessors() const
{
    return tr("N/A");
}

QString MasterMonitorItem::getVirtualMemoryAllocation() const
{
    return tr("N/A");
}

QString MasterMonitorItem::getDefinedEntities() const
{
    return tr("N/A");
}

QString MasterMonitorItem::getHybridCards() const
{
    return tr("N/A");
}

QPixmap MasterMonitorItem::getPixmap() const
{
    return pixmapFromResource(ICON_MASTER_32);
}

// The key is returned as it stands, without markup; with no record behind the row the tool tip is
// empty.
QString MasterMonitorItem::getToolTip() const
{
    return details() ? details()->key() : QString();
}

} // namespace Cpn
