#ifndef CPN_SIDEBARSIMPLEWIDGET_H
#define CPN_SIDEBARSIMPLEWIDGET_H

#include <QList>
#include <QWidget>

namespace Cpn {

// Bare side-bar panel: a box layout without spacing or margins.
class SideBarSimpleWidget : public QWidget
{
    Q_OBJECT

public:
    SideBarSimpleWidget(Qt::Orientation orientation, QWidget *parent);

    virtual void addWidgets(QList<QWidget *> widgets);
};

} // namespace Cpn

#endif // CPN_SIDEBARSIMPLEWIDGET_H
