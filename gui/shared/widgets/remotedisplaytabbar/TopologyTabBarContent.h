// The content of the main window's "Remote displays bar": one console tab
// bar per open topology, wired to the topology's container, plus a bar that
// says no topology is open; the bar of the workspace's current topology is
// shown. Each topology keeps its tabs, placeholders and separate windows
// while another one is current.
#ifndef CPN_TOPOLOGYTABBARCONTENT_H
#define CPN_TOPOLOGYTABBARCONTENT_H

#include <QHash>
#include <QString>
#include <QWidget>

class QGridLayout;

namespace Cpn
{

class MainRemoteDisplayBar;
class TopologyContainer;

class TopologyTabBarContent : public QWidget
{
    Q_OBJECT

public:
    explicit TopologyTabBarContent(QWidget* parent = nullptr);
    ~TopologyTabBarContent() override;

    // Shows the bar of that topology, made for its container the first time.
    void setCurrentTopology(const QString& topologyUuid, TopologyContainer* container);
    // Deletes the bars of every topology, closing their consoles.
    void closeAllTopologies();
    // Closes the entity's console tab in the bar of that topology.
    void closeEntityTab(const QString& topologyUuid, qlonglong entityId);
    // Adds the tab of a console whose page the container has just added, in
    // the bar of the container's topology, current or not; detached at once
    // when the user asked for it.
    void remoteDisplayOpened(TopologyContainer* container, qlonglong entityId);

    // The bar shown; null between the close of the current topology and the
    // choice of another one.
    MainRemoteDisplayBar* currentBar() const;
    MainRemoteDisplayBar* bar(const QString& topologyUuid) const;

Q_SIGNALS:
    void focusTabByEntityIdRequested(qlonglong entityId);
    void nameChanged(qlonglong entityId);
    void RWTaken(qlonglong entityId);

public Q_SLOTS:
    void topologyClosedSlot(QString topologyUuid);

private:
    void showBar(MainRemoteDisplayBar* bar);
    // The topology's bar, made and wired to its container the first time.
    MainRemoteDisplayBar* barOf(const QString& topologyUuid, TopologyContainer* container);

    QGridLayout* m_layout;
    QHash<QString, MainRemoteDisplayBar*> m_bars;
    MainRemoteDisplayBar* m_currentBar = nullptr;
    bool m_mosaicEnabled = false;
};

} // namespace Cpn

#endif // CPN_TOPOLOGYTABBARCONTENT_H
