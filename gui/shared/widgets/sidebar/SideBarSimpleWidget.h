#ifndef CPN_SIDEBARSIMPLEWIDGET_H
#define CPN_SIDEBARSIMPLEWIDGET_H

#include <QList>
#include <QModelIndex>
#include <QWidget>

class QAbstractItemView;
class QEvent;

namespace Cpn {

// Bare side-bar panel: a box layout without spacing or margins.
class SideBarSimpleWidget : public QWidget
{
    Q_OBJECT

public:
    SideBarSimpleWidget(Qt::Orientation orientation, QWidget *parent);

    virtual void addWidgets(QList<QWidget *> widgets);

protected:
    // Lays out an item view that fills the panel: no frame, context menus
    // requested by signal, its events filtered by this widget.
    void addItemView(QAbstractItemView *view);
    // The current index of view's selection, invalid while it has none.
    static QModelIndex currentIndexOf(const QAbstractItemView *view);
    // Whether event releases one of the navigation keys (Home to PageDown).
    static bool isNavigationKeyRelease(const QEvent *event);
};

} // namespace Cpn

#endif // CPN_SIDEBARSIMPLEWIDGET_H
