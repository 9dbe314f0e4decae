/*
 * Keeps a checkable header menu in step with the columns. A change of the section count rebuilds
 * the menu, with one entry of m_columnActions per column. A click on an action goes through
 * setColumnHidden; the header then reports the new width, and _headerSectionResized updates the
 * visible count and the check mark. Hiding a column from code takes the same path, so both stay in
 * agreement.
 */
#include "TableView.h"

#include "HeaderView.h"

#include <QAction>
#include <QMouseEvent>

namespace Cpn {

TableView::TableView(QWidget *parent)
    : QTableView(parent)
{
    auto *header = new HeaderView(this);
    setHorizontalHeader(header);
    // A header made by hand starts out not clickable, unlike the one QTableView makes for itself.
    header->setSectionsClickable(true);
    connect(header, &QHeaderView::sectionCountChanged, this, &TableView::_initContextMenu);
    connect(header, &QHeaderView::sectionResized, this, &TableView::_headerSectionResized);
}

TableView::~TableView()
{
    clearColumnActions();
}

void TableView::setCellHoverTracking(bool enabled)
{
    m_cellHoverTracking = enabled;
    // Without mouse tracking, Qt sends move events only while a button is held down.
    setMouseTracking(enabled);
}

void TableView::disableHeaderDoubleClick()
{
    if (auto *header = qobject_cast<HeaderView *>(horizontalHeader()))
        header->disableDoubleClick();
}

void TableView::hideColumn(int column)
{
    setColumnHidden(column, true);
}

void TableView::showColumn(int column)
{
    setColumnHidden(column, false);
}

void TableView::setColumnHidden(int column, bool hide)
{
    if (isColumnHidden(column) == hide)
        return;
    // With three visible columns, two can be hidden; the count is then 1 and a third request is
    // ignored.
    if (hide && m_visibleColumnCount <= 1)
        return;
    QTableView::setColumnHidden(column, hide);
    if (!hide) {
        resizeColumnToContents(column);
        if (column > 0 && column == _lastColumnDraw())
            resizeColumnToContents(column - 1);
    }
}

void TableView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_cellHoverTracking) {
        const QModelIndex index = indexAt(event->pos());
        if (index.isValid())
            emit cellHovered(index.row(), index.column());
    }
    QTableView::mouseMoveEvent(event);
}

void TableView::clearColumnActions()
{
    QHeaderView *header = horizontalHeader();
    for (QAction *action : qAsConst(m_columnActions)) {
        if (action) {
            header->removeAction(action);
            delete action;
        }
    }
    m_columnActions.clear();
}

void TableView::_initContextMenu()
{
    QHeaderView *header = horizontalHeader();
    if (!m_columnActions.isEmpty())
        clearColumnActions();

    m_visibleColumnCount = header->count();
    if (m_visibleColumnCount == 0)
        return;

    QList<QAction *> newActions;
    for (int i = 0; i < m_visibleColumnCount; ++i) {
        // The header gets a new model before the view does: ask the header's.
        const QString text = header->model()
                                 ? header->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString()
                                 : QString();
        if (text.isEmpty()) {
            // A column without a title gets a null entry, so that an action's position in the list
            // is still its column number.
            m_columnActions.append(nullptr);
            continue;
        }
        auto *action = new QAction(text, header);
        action->setCheckable(true);
        action->setToolTip(text);
        action->setChecked(!isColumnHidden(i));
        connect(action, &QAction::triggered, this, &TableView::_actionToggled);
        m_columnActions.append(action);
        newActions.append(action);
    }
    header->addActions(newActions);
    header->setContextMenuPolicy(Qt::ActionsContextMenu);
}

// Qt reports hiding as a resize to 0 and showing as a resize from 0. Other resizes leave the count
// alone. setChecked does not emit triggered, so this does not call _actionToggled back.
void TableView::_headerSectionResized(int section, int oldSize, int newSize)
{
    QAction *action = m_columnActions.value(section, nullptr);
    if (oldSize == 0 && newSize > 0) {
        ++m_visibleColumnCount;
        if (action)
            action->setChecked(true);
    } else if (oldSize > 0 && newSize == 0) {
        --m_visibleColumnCount;
        if (action)
            action->setChecked(false);
    }
}

void TableView::_actionToggled(bool checked)
{
    auto *action = qobject_cast<QAction *>(sender());
    if (!action)
        return;
    const int column = m_columnActions.indexOf(action);
    if (column == -1 || (!checked && m_visibleColumnCount <= 1)) {
        // The action has already flipped its check mark when triggered arrives, so a refused
        // change must flip it back.
        action->setChecked(!checked);
        return;
    }
    setColumnHidden(column, !checked);
}

int TableView::_lastColumnDraw()
{
    if (!model())
        return -1;
    for (int column = model()->columnCount(rootIndex()) - 1; column >= 0; --column) {
        if (!isColumnHidden(column))
            return column;
    }
    return -1;
}

} // namespace Cpn
