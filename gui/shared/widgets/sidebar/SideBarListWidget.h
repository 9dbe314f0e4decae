/*
 * Declares the list variant of the side bar panel: the view's signals arrive at the protected
 * slots, which pass them to virtual handlers that subclasses fill in.
 */
#ifndef CPN_SIDEBARLISTWIDGET_H
#define CPN_SIDEBARLISTWIDGET_H

#include "SideBarSimpleWidget.h"

#include <QModelIndex>
#include <QPoint>

class QAbstractItemModel;
class QListView;

namespace Cpn {

// Abstract side bar around a QListView; see SideBarTreeWidget.
class SideBarListWidget : public SideBarSimpleWidget
{
    Q_OBJECT

public:
    explicit SideBarListWidget(QWidget *parent);
    ~SideBarListWidget() override;

    void setModel(QAbstractItemModel *model);
    void clearModel();
    QListView *view() const;
    QModelIndex currentIndex() const;
    QPoint mapToGlobal(QPoint position) const;
    void setIconSize(QSize size);

    bool eventFilter(QObject *watched, QEvent *event) override;

protected slots:
    // Selects the row without moving the view's current index, then reports it as clicked; an
    // invalid index or one from another model is ignored.
    void _activateViewIndexSlot(QModelIndex index);
    void _viewClickedSlot(QModelIndex index);
    void _viewDoubleClickedSlot(QModelIndex index);
    void _viewContextMenuRequestedSlot(QPoint position);
    void _viewActivatedSlot(QModelIndex index);

protected:
    virtual void clicked(QModelIndex index) = 0;
    virtual void doubleClicked(QModelIndex index) = 0;
    // position: in the coordinates of the view's viewport.
    virtual void contextMenu(QModelIndex index, QPoint position) = 0;
    // Forwards to clicked() unless overridden, so a double click that activates an item can reach
    // both doubleClicked() and clicked().
    virtual void activated(QModelIndex index);

private:
    QListView *m_view = nullptr;
};

} // namespace Cpn

#endif // CPN_SIDEBARLISTWIDGET_H
