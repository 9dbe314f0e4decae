/*
 * Wraps a tree view with a hidden header for a side bar, sending its clicks, context menus and
 * released navigation keys to handler methods. It can also hold top-level items open: the flag set
 * by setTopLevelCollapsible() is consulted when an item collapses and when the model resets, as
 * both would otherwise leave items closed. setModel() tracks the model for that second case.
 */
#include "SideBarTreeWidget.h"

#include "CloseButtonDelegate.h"

#include <QHeaderView>
#include <QTreeView>

namespace Cpn {

SideBarTreeWidget::SideBarTreeWidget(QWidget *parent)
    : SideBarSimpleWidget(Qt::Vertical, parent)
{
    m_view = new QTreeView(this);
    m_view->setRootIsDecorated(false);
    m_view->header()->hide();
    addItemView(m_view);

    connect(m_view, &QTreeView::clicked, this, &SideBarTreeWidget::_viewClickedSlot);
    connect(m_view, &QTreeView::doubleClicked, this, &SideBarTreeWidget::_viewDoubleClickedSlot);
    connect(m_view, &QTreeView::customContextMenuRequested, this,
            &SideBarTreeWidget::_viewContextMenuRequestedSlot);
    connect(m_view, &QTreeView::collapsed, this, &SideBarTreeWidget::_collapsedSlot);
    connect(m_view, &QTreeView::expanded, this, &SideBarTreeWidget::_expandedSlot);
}

SideBarTreeWidget::~SideBarTreeWidget()
{
    // A model among this widget's children may reset as it goes, after the
    // view and this object's own parts are gone.
    disconnectModel();
    delete m_view;
}

void SideBarTreeWidget::disconnectModel()
{
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
}

void SideBarTreeWidget::setModel(QAbstractItemModel *model)
{
    // Dropping the old link first keeps a replaced model from triggering expansion here, and a
    // model set twice from being connected twice.
    disconnectModel();
    m_model = model;
    // The view links itself to the model's reset signal here, ahead of the connection below, so it
    // has already reset when _modelResetSlot() expands items.
    m_view->setModel(model);
    if (model)
        connect(model, &QAbstractItemModel::modelReset, this, &SideBarTreeWidget::_modelResetSlot);
}

void SideBarTreeWidget::clearModel()
{
    disconnectModel();
    m_model = nullptr;
    m_view->setModel(nullptr);
}

QTreeView *SideBarTreeWidget::view() const
{
    return m_view;
}

QModelIndex SideBarTreeWidget::currentIndex() const
{
    return currentIndexOf(m_view);
}

QPoint SideBarTreeWidget::mapToGlobal(QPoint position) const
{
    return m_view->viewport()->mapToGlobal(position);
}

void SideBarTreeWidget::setIconSize(QSize size)
{
    m_view->setIconSize(size);
}

void SideBarTreeWidget::setCloseButtonColumn(int column)
{
    // The view doesn't take ownership of a delegate, so this widget is its parent.
    m_view->setItemDelegate(new CloseButtonDelegate(column, this));
    QHeaderView *header = m_view->header();
    if (QAbstractItemModel *model = m_view->model()) {
        // Set the model first: without one this step is skipped. With two columns and the button
        // in column 1, the last section stops stretching and column 0 takes the spare width,
        // leaving column 1 at 16 pixels.
        if (column == model->columnCount() - 1) {
            header->setStretchLastSection(false);
            if (column > 0)
                header->setSectionResizeMode(column - 1, QHeaderView::Stretch);
        }
    }
    header->setSectionResizeMode(column, QHeaderView::Fixed);
    // The style's minimum section size (36 pixels with "fusion") would widen it.
    header->setMinimumSectionSize(qMin(header->minimumSectionSize(), 16));
    header->resizeSection(column, 16);
    m_view->viewport()->setAttribute(Qt::WA_Hover);
}

void SideBarTreeWidget::setTopLevelCollapsible(bool collapsible)
{
    m_topLevelCollapsible = collapsible;
    // Depth 1 opens the top-level items and their children. This covers the rows present now;
    // _modelResetSlot() repeats it after a reset.
    if (!collapsible)
        m_view->expandToDepth(1);
}

void SideBarTreeWidget::focusOnIndex(QModelIndex index, bool selectIndex)
{
    // Opens the direct parent alone; a closed grandparent stays closed.
    if (index.isValid() && index.parent().isValid())
        m_view->expand(index.parent());
    // With an invalid index this just clears the selection. The current index does not move either
    // way.
    if (selectIndex && m_view->selectionModel())
        m_view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect |
                                                    QItemSelectionModel::Rows);
}

void SideBarTreeWidget::_viewClickedSlot(QModelIndex index)
{
    clicked(index);
}

void SideBarTreeWidget::_viewDoubleClickedSlot(QModelIndex index)
{
    doubleClicked(index);
}

void SideBarTreeWidget::_viewContextMenuRequestedSlot(QPoint position)
{
    contextMenu(m_view->indexAt(position), position);
}

void SideBarTreeWidget::_collapsedSlot(QModelIndex index)
{
    // An invalid parent marks a top-level item. The collapse has already happened, so it is undone
    // by expanding again.
    if (!m_topLevelCollapsible && !index.parent().isValid())
        m_view->expand(index);
    m_view->resizeColumnToContents(0);
}

void SideBarTreeWidget::_expandedSlot(QModelIndex)
{
}

void SideBarTreeWidget::_modelResetSlot()
{
    if (!m_topLevelCollapsible)
        m_view->expandToDepth(1);
}

bool SideBarTreeWidget::eventFilter(QObject *watched, QEvent *event)
{
    // The view handled the key press earlier, so currentIndex() is the position moved to.
    if (watched == m_view && isNavigationKeyRelease(event))
        clicked(currentIndex());
    return SideBarSimpleWidget::eventFilter(watched, event);
}

} // namespace Cpn
