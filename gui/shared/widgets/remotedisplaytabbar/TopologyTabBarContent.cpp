#include "TopologyTabBarContent.h"

namespace Cpn
{

// No console can be opened yet, so there is never a tab to show.

TopologyTabBarContent::TopologyTabBarContent(QWidget* parent)
    : QWidget(parent)
{
}

TopologyTabBarContent::~TopologyTabBarContent() = default;

void TopologyTabBarContent::setCurrentTopology(const QString& uuid, TopologyContainer* container)
{
    Q_UNUSED(uuid)
    Q_UNUSED(container)
}

void TopologyTabBarContent::closeAllTopologies() {}

void TopologyTabBarContent::topologyClosedSlot(QString topologyUUID)
{
    Q_UNUSED(topologyUUID)
}

void TopologyTabBarContent::remoteDisplayOpenedSlot(qlonglong id)
{
    Q_UNUSED(id)
}

} // namespace Cpn
