// The content of the topology tool bar: the selector of the open topologies
// (kept in step with the workspace's current topology both ways), the load
// balancer, the editing tools, the default wire colour, and the properties,
// layout and display toggles of the current topology. Each button shows one
// action of the workspace, which decides everything.
#ifndef CPN_TOPOLOGYTOOLBARCONTENT_H
#define CPN_TOPOLOGYTOOLBARCONTENT_H

#include <QWidget>

class QToolBar;

namespace Ui
{
class TopologyToolBarContent;
}

namespace Cpn
{

class TopologyWidget;

class TopologyToolBarContent : public QWidget
{
    Q_OBJECT

public:
    // The main window's workspace must exist.
    explicit TopologyToolBarContent(QWidget* parent = nullptr);
    ~TopologyToolBarContent() override;

    // Takes the workspace's model of open topologies and binds the buttons
    // to its actions; after the workspace's own initialisation.
    void initialize();

    // Puts the groups of the form (each control with its caption) into the
    // bar, each an item of its own, so that the bar moves the groups that a
    // narrow window cannot show into its extension menu instead of
    // squeezing them; this widget, emptied, stays hidden in the bar.
    void fillToolBar(QToolBar* bar);

private:
    void selectNeighbour(int step);

    Ui::TopologyToolBarContent* ui;
    TopologyWidget* _workspace;
};

} // namespace Cpn

#endif // CPN_TOPOLOGYTOOLBARCONTENT_H
