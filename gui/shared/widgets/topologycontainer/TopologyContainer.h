// The page of one open topology in the workspace's page stack. Its first
// page is the topology's editor area; the consoles of the topology's
// entities join it as further pages.
#ifndef CPN_TOPOLOGYCONTAINER_H
#define CPN_TOPOLOGYCONTAINER_H

#include <QStackedWidget>

namespace Cpn
{

class TopologyTabBarContent;
class TopologyViewArea;

class TopologyContainer : public QStackedWidget
{
    Q_OBJECT

public:
    TopologyContainer(TopologyViewArea* area, bool mosaicEnabled, TopologyTabBarContent* tabBarContent,
                      QWidget* parent = nullptr);
    ~TopologyContainer() override;

    TopologyViewArea* topologyViewArea() const;
    bool isMosaicEnabled() const;
    TopologyTabBarContent* tabBarContent() const;

Q_SIGNALS:
    // A console of the entity with that id was opened in this container;
    // the area passes it on as its own remoteDisplayOpened.
    void remoteDisplayOpened(qlonglong id);

private:
    TopologyViewArea* _area;
    bool _mosaicEnabled;
    TopologyTabBarContent* _tabBarContent;
};

} // namespace Cpn

#endif // CPN_TOPOLOGYCONTAINER_H
