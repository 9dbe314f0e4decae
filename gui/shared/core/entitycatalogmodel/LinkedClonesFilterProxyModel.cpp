/*
 * Filters the catalog tree by a single UUID, which filterAcceptsRow() checks through the recursive
 * accepts(). Changing the UUID makes the proxy test its rows again.
 */
#include "LinkedClonesFilterProxyModel.h"

#include "EntityItem.h"

namespace Cpn
{

LinkedClonesFilterProxyModel::LinkedClonesFilterProxyModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{
}

LinkedClonesFilterProxyModel::~LinkedClonesFilterProxyModel() = default;

void LinkedClonesFilterProxyModel::setLinkedCloneFilter(const QString& uuid)
{
    _uuid = uuid;
    invalidateFilter();
}

QString LinkedClonesFilterProxyModel::linkedCloneFilter() const
{
    return _uuid;
}

bool LinkedClonesFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QAbstractItemModel* source = sourceModel();
    // Child rows hang from column 0, so the recursion starts there whatever the key column is.
    return source && accepts(source->index(sourceRow, 0, sourceParent));
}

// Searches depth first and stops at the first match. A folder whose only match lies two levels
// down is therefore kept, and so is the folder between them.
bool LinkedClonesFilterProxyModel::accepts(const QModelIndex& index) const
{
    // The UUID roles are read from the key column's cell in the same row.
    const QModelIndex key = index.column() == filterKeyColumn() ? index : index.sibling(index.row(), filterKeyColumn());
    if (key.isValid()) {
        if (_uuid.isEmpty())
            return true;
        if (key.data(EntityItem::EntryUuidRole) == QVariant(_uuid)
            || key.data(EntityItem::LinkedCloneBaseUuidRole) == QVariant(_uuid))
            return true;
    }
    const QAbstractItemModel* source = index.model();
    if (!source)
        return false;
    for (int row = 0; row < source->rowCount(index); ++row) {
        if (accepts(source->index(row, 0, index)))
            return true;
    }
    return false;
}

} // namespace Cpn
