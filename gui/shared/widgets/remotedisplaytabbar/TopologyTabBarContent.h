// The content of the main window's "Remote displays bar": one tab bar per
// open topology, listing the consoles opened in that topology's container;
// the bar of the current topology is shown.
#ifndef CPN_TOPOLOGYTABBARCONTENT_H
#define CPN_TOPOLOGYTABBARCONTENT_H

#include <QString>
#include <QWidget>

namespace Cpn
{

class TopologyContainer;

class TopologyTabBarContent : public QWidget
{
    Q_OBJECT

public:
    explicit TopologyTabBarContent(QWidget* parent = nullptr);
    ~TopologyTabBarContent() override;

    // Shows the tab bar of that topology, made for its container the first
    // time.
    void setCurrentTopology(const QString& uuid, TopologyContainer* container);
    // Removes the tab bars of every topology.
    void closeAllTopologies();

public Q_SLOTS:
    // Removes the tab bar of the closed topology.
    void topologyClosedSlot(QString topologyUUID);
    void remoteDisplayOpenedSlot(qlonglong id);
};

} // namespace Cpn

#endif // CPN_TOPOLOGYTABBARCONTENT_H
