/*
 * Arranges child widgets in one gapless row or column and gives subclasses shared handling for an
 * item view placed in it.
 */
#include "SideBarSimpleWidget.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>

namespace Cpn {

SideBarSimpleWidget::SideBarSimpleWidget(Qt::Orientation orientation, QWidget *parent)
    : QWidget(parent)
{
    // The casts give both branches one type, as the two layout pointer types don't convert to each
    // other.
    QBoxLayout *layout = orientation == Qt::Horizontal
                             ? static_cast<QBoxLayout *>(new QHBoxLayout(this))
                             : static_cast<QBoxLayout *>(new QVBoxLayout(this));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
}

void SideBarSimpleWidget::addWidgets(QList<QWidget *> widgets)
{
    for (QWidget *widget : qAsConst(widgets))
        layout()->addWidget(widget);
}

void SideBarSimpleWidget::addItemView(QAbstractItemView *view)
{
    view->setFrameShape(QFrame::NoFrame);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    addWidgets({view});
    view->installEventFilter(this);
}

QModelIndex SideBarSimpleWidget::currentIndexOf(const QAbstractItemView *view)
{
    // A view that was never given a model has no selection model.
    return view->selectionModel() ? view->selectionModel()->currentIndex() : QModelIndex();
}

bool SideBarSimpleWidget::isNavigationKeyRelease(const QEvent *event)
{
    if (event->type() != QEvent::KeyRelease)
        return false;
    const int key = static_cast<const QKeyEvent *>(event)->key();
    // Relies on Qt numbering Home, End, Left, Up, Right, Down, PageUp and PageDown consecutively;
    // Return and Enter fall outside.
    return key >= Qt::Key_Home && key <= Qt::Key_PageDown;
}

} // namespace Cpn
