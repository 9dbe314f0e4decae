#ifndef CPN_SIDEBARTREEWIDGET_H
#define CPN_SIDEBARTREEWIDGET_H

#include "SideBarSimpleWidget.h"

#include <QModelIndex>
#include <QPoint>
#include <QPointer>

class QAbstractItemModel;
class QTreeView;

namespace Cpn {

// Abstract side bar around a QTreeView. The view's clicks, double clicks and
// context-menu requests, and releases of the navigation keys, reach the pure
// virtual operations that each concrete side bar implements.
class SideBarTreeWidget : public SideBarSimpleWidget
{
    Q_OBJECT

public:
    explicit SideBarTreeWidget(QWidget *parent);
    ~SideBarTreeWidget() override;

    void setModel(QAbstractItemModel *model);
    void clearModel();
    QTreeView *view() const;
    QModelIndex currentIndex() const;
    QPoint mapToGlobal(QPoint position) const;
    void setIconSize(QSize size);
    // Gives one column a close mark (call after setModel).
    void setCloseButtonColumn(int column);
    void setTopLevelCollapsible(bool collapsible);

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void focusOnIndex(QModelIndex index, bool selectIndex = false);

protected slots:
    void _viewClickedSlot(QModelIndex index);
    void _viewDoubleClickedSlot(QModelIndex index);
    void _viewContextMenuRequestedSlot(QPoint position);
    virtual void _collapsedSlot(QModelIndex index);
    virtual void _expandedSlot(QModelIndex index);
    void _modelResetSlot();

protected:
    virtual void clicked(QModelIndex index) = 0;
    virtual void doubleClicked(QModelIndex index) = 0;
    // position: in the coordinates of the view's viewport.
    virtual void contextMenu(QModelIndex index, QPoint position) = 0;

private:
    void disconnectModel();

    bool m_topLevelCollapsible = true;
    QTreeView *m_view = nullptr;
    QPointer<QAbstractItemModel> m_model;
};

} // namespace Cpn

#endif // CPN_SIDEBARTREEWIDGET_H
