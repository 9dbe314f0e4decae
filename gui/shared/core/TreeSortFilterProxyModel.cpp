/*
 * Decides which rows of a source tree are shown, and adjusts the font and flags of those that are.
 * Qt calls filterAcceptsRow(), which hands the row's first cell to filterAcceptsIndex() to test
 * the row and then its subtree. data() uses the same test without the subtree to pick the rows to
 * embolden. The column setters only fill lists; rows already filtered keep their state until the
 * filter runs again.
 */
#include "TreeSortFilterProxyModel.h"

#include <QFont>
#include <QRegExp>

namespace Cpn
{

TreeSortFilterProxyModel::TreeSortFilterProxyModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{
}

TreeSortFilterProxyModel::~TreeSortFilterProxyModel() = default;

void TreeSortFilterProxyModel::setFilterColumns(const QList<int>& columns)
{
    for (int column : columns)
        _filterColumns.append(qMakePair(column, int(RegExpMatch)));
}

void TreeSortFilterProxyModel::addFilterColumn(int column, int matchType)
{
    _filterColumns.append(qMakePair(column, matchType));
}

void TreeSortFilterProxyModel::addSelectableColumn(int column)
{
    _selectableColumns.append(column);
}

bool TreeSortFilterProxyModel::filterAcceptsIndex(const QModelIndex& sourceIndex, bool recursive) const
{
    const QRegExp filter = filterRegExp();
    if (_filterColumns.isEmpty()) {
        const QModelIndex cell = sourceIndex.sibling(sourceIndex.row(), filterKeyColumn());
        if (cell.isValid() && cell.data(filterRole()).toString().indexOf(filter) != -1)
            return true;
    } else {
        // One matching column is enough to accept the row; a column the source does not have is
        // skipped.
        for (const QPair<int, int>& filterColumn : _filterColumns) {
            const QModelIndex cell = sourceIndex.sibling(sourceIndex.row(), filterColumn.first);
            if (!cell.isValid())
                continue;
            const QString text = cell.data(filterRole()).toString();
            // With the regular expression "a.c", StartsWithMatch takes the dot literally and needs
            // text that begins with "a.c", while RegExpMatch also finds it in "xabc".
            const bool matches = filterColumn.second == StartsWithMatch
                                     ? text.startsWith(filter.pattern(), Qt::CaseSensitive)
                                     : text.indexOf(filter) != -1;
            if (matches)
                return true;
        }
    }
    if (!recursive)
        return false;

    const QAbstractItemModel* source = sourceModel();
    if (!source)
        return false;
    const int rows = source->rowCount(sourceIndex);
    // Goes depth first and stops at the first match; a branch without one is walked down to its
    // leaves. Children are addressed by column 0, and sibling() reaches their other columns.
    for (int i = 0; i < rows; ++i) {
        if (filterAcceptsIndex(source->index(i, 0, sourceIndex), true))
            return true;
    }
    return false;
}

QVariant TreeSortFilterProxyModel::data(const QModelIndex& index, int role) const
{
    const QVariant value = QSortFilterProxyModel::data(index, role);
    if (role != Qt::FontRole || filterRegExp().isEmpty() || !value.isValid() || !value.canConvert<QFont>())
        return value;
    const QModelIndex sourceIndex = mapToSource(index);
    const QModelIndex firstCell = sourceIndex.sibling(sourceIndex.row(), 0);
    // The subtree is left out here, so an ancestor kept visible only for a matching descendant
    // stays in its normal weight.
    if (!filterAcceptsIndex(firstCell, false))
        return value;
    QFont font = value.value<QFont>();
    font.setWeight(QFont::Bold);
    return font;
}

Qt::ItemFlags TreeSortFilterProxyModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = QSortFilterProxyModel::flags(index);
    // Flags are only taken away: with just column 0 listed, a cell in column 2 stops being
    // selectable, while an empty list restricts nothing.
    if (!_selectableColumns.isEmpty() && !_selectableColumns.contains(index.column()))
        result &= ~Qt::ItemIsSelectable;
    return result;
}

void TreeSortFilterProxyModel::focusOnItemSlot(QModelIndex index, bool selectIndex)
{
    // A source row that is filtered out maps to an invalid proxy index, and the signal is still
    // emitted with it.
    Q_EMIT focusOnItem(mapFromSource(index), selectIndex);
}

bool TreeSortFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QAbstractItemModel* source = sourceModel();
    if (!source)
        return false;
    return filterAcceptsIndex(source->index(sourceRow, 0, sourceParent), true);
}

} // namespace Cpn
