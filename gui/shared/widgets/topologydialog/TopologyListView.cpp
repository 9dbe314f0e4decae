/*
 * Adds one step to the standard list view's mouse press: after the base class has handled it, a
 * press that hits no item clears the selection.
 */
#include "TopologyListView.h"

#include <QItemSelectionModel>
#include <QMouseEvent>

namespace Cpn
{

TopologyListView::TopologyListView(QWidget* parent)
    : QListView(parent)
{
}

TopologyListView::~TopologyListView() = default;

void TopologyListView::mousePressEvent(QMouseEvent* event)
{
    QListView::mousePressEvent(event);
    // Modifier keys are not consulted, so a Ctrl press on empty space clears too.
    if (!indexAt(event->pos()).isValid() && selectionModel())
        selectionModel()->clearSelection();
}

} // namespace Cpn
