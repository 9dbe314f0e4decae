/*
 * Turns the signals and key events of a list view into a few virtual calls for subclasses to
 * implement. Mouse clicks, released navigation keys and, by default, activation all end in
 * clicked().
 */
#include "SideBarListWidget.h"

#include <QListView>

namespace Cpn {

SideBarListWidget::SideBarListWidget(QWidget *parent)
    : SideBarSimpleWidget(Qt::Vertical, parent)
{
    m_view = new QListView(this);
    addItemView(m_view);

    connect(m_view, &QListView::clicked, this, &SideBarListWidget::_viewClickedSlot);
    connect(m_view, &QListView::doubleClicked, this, &SideBarListWidget::_viewDoubleClickedSlot);
    connect(m_view, &QListView::customContextMenuRequested, this,
            &SideBarListWidget::_viewContextMenuRequestedSlot);
    connect(m_view, &QListView::activated, this, &SideBarListWidget::_viewActivatedSlot);
}

SideBarListWidget::~SideBarListWidget()
{
    // The view is also a child of this widget; deleting it here takes it off the child list, so it
    // is not deleted twice.
    delete m_view;
}

void SideBarListWidget::setModel(QAbstractItemModel *model)
{
    m_view->setModel(model);
}

void SideBarListWidget::clearModel()
{
    m_view->setModel(nullptr);
}

QListView *SideBarListWidget::view() const
{
    return m_view;
}

QModelIndex SideBarListWidget::currentIndex() const
{
    return currentIndexOf(m_view);
}

QPoint SideBarListWidget::mapToGlobal(QPoint position) const
{
    return m_view->viewport()->mapToGlobal(position);
}

void SideBarListWidget::setIconSize(QSize size)
{
    m_view->setIconSize(size);
}

void SideBarListWidget::activated(QModelIndex index)
{
    clicked(index);
}

void SideBarListWidget::_activateViewIndexSlot(QModelIndex index)
{
    // A valid index carries a model, so passing both tests also proves that the view has a model,
    // and with it the selection model used below.
    if (!index.isValid() || index.model() != m_view->model())
        return;
    m_view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect |
                                                QItemSelectionModel::Rows);
    clicked(index);
}

void SideBarListWidget::_viewClickedSlot(QModelIndex index)
{
    clicked(index);
}

void SideBarListWidget::_viewDoubleClickedSlot(QModelIndex index)
{
    doubleClicked(index);
}

void SideBarListWidget::_viewContextMenuRequestedSlot(QPoint position)
{
    // Over empty space indexAt() returns an invalid index, so contextMenu() has to accept one.
    contextMenu(m_view->indexAt(position), position);
}

void SideBarListWidget::_viewActivatedSlot(QModelIndex index)
{
    activated(index);
}

bool SideBarListWidget::eventFilter(QObject *watched, QEvent *event)
{
    // By the time of the release the view has already moved its current index on the press.
    // clicked() gets an invalid index if there is no current one.
    if (watched == m_view && isNavigationKeyRelease(event))
        clicked(currentIndex());
    return SideBarSimpleWidget::eventFilter(watched, event);
}

} // namespace Cpn
