#include "TopologyContainer.h"

#include <TopologyViewArea.h>

namespace Cpn
{

TopologyContainer::TopologyContainer(TopologyViewArea* area, bool mosaicEnabled,
                                     TopologyTabBarContent* tabBarContent, QWidget* parent)
    : QStackedWidget(parent)
    , _area(area)
    , _mosaicEnabled(mosaicEnabled)
    , _tabBarContent(tabBarContent)
{
    if (_area) {
        addWidget(_area);
        connect(this, &TopologyContainer::remoteDisplayOpened, _area, &TopologyViewArea::remoteDisplayOpened);
    }
}

TopologyContainer::~TopologyContainer() = default;

TopologyViewArea* TopologyContainer::topologyViewArea() const
{
    return _area;
}

bool TopologyContainer::isMosaicEnabled() const
{
    return _mosaicEnabled;
}

TopologyTabBarContent* TopologyContainer::tabBarContent() const
{
    return _tabBarContent;
}

} // namespace Cpn
