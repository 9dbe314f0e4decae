// The workspace's first page, shown while no topology is open: the logo,
// the heading "Quick Start" and one text button per action handed to it.
#ifndef CPN_TOPOLOGYSTARTWIDGET_H
#define CPN_TOPOLOGYSTARTWIDGET_H

#include <QList>
#include <QWidget>

class QAction;

namespace Ui
{
class TopologyStartWidget;
}

namespace Cpn
{

class TopologyStartWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TopologyStartWidget(QWidget* parent = nullptr);
    ~TopologyStartWidget() override;

    // Appends one button per action, in order; the actions stay the
    // caller's.
    void setActions(const QList<QAction*>& actions);

private:
    Ui::TopologyStartWidget* ui;
};

} // namespace Cpn

#endif // CPN_TOPOLOGYSTARTWIDGET_H
