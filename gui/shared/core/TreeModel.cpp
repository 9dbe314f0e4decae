/*
 * Translates between model indexes and tree items through the item pointer stored in each index.
 * Reads, edits and flags go through itemFromIndex() to the item, while insertions and removals
 * wrap the change of the tree in the begin and end calls that views rely on. createRootItem() has
 * to run before top-level rows can exist; until then lookups from the invalid index find no item
 * and answer empty.
 */
#include "TreeModel.h"

namespace Cpn
{

TreeModel::TreeModel(QObject* parent)
    : QAbstractItemModel(parent)
{
}

TreeModel::~TreeModel()
{
    delete _rootItem;
    _rootItem = nullptr;
}

QModelIndex TreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column < 0)
        return QModelIndex();
    TreeModelItem* parentItem = itemFromIndex(parent);
    // The parent's column count bounds the column, not the child's.
    if (!parentItem || row >= parentItem->childCount() || column >= parentItem->columnCount())
        return QModelIndex();
    return createIndex(row, column, parentItem->child(row));
}

QModelIndex TreeModel::parent(const QModelIndex& index) const
{
    if (!index.isValid())
        return QModelIndex();
    TreeModelItem* item = itemFromIndex(index);
    if (!item)
        return QModelIndex();
    // The parent of a top-level item is the root, for which indexFromItem() gives the invalid
    // index; other parents are named by their column 0.
    return indexFromItem(item->parentItem(), 0);
}

int TreeModel::rowCount(const QModelIndex& parent) const
{
    // Only column 0 has children, matching the parent indexes this model hands out.
    if (parent.column() > 0)
        return 0;
    TreeModelItem* item = itemFromIndex(parent);
    return item ? item->childCount() : 0;
}

int TreeModel::columnCount(const QModelIndex& parent) const
{
    TreeModelItem* item = itemFromIndex(parent);
    return item ? item->columnCount() : 0;
}

QVariant TreeModel::data(const QModelIndex& index, int role) const
{
    TreeModelItem* item = itemFromIndex(index);
    return item ? item->data(index.column(), role) : QVariant();
}

bool TreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    TreeModelItem* item = itemFromIndex(index);
    if (!item || !item->setData(index.column(), value, role))
        return false;
    // An empty role list tells views that any role may have changed.
    Q_EMIT dataChanged(index, index, QVector<int>());
    return true;
}

Qt::ItemFlags TreeModel::flags(const QModelIndex& index) const
{
    TreeModelItem* item = itemFromIndex(index);
    return item ? item->flags(index) : Qt::ItemFlags();
}

void TreeModel::appendItem(TreeModelItem* parent, TreeModelItem* child)
{
    const int n = parent->childCount();
    beginInsertRows(indexFromItem(parent, 0), n, n);
    parent->appendChild(child);
    endInsertRows();
}

void TreeModel::appendItems(TreeModelItem* parent, const QList<TreeModelItem*>& children)
{
    // Without children the last row, n - 1, would lie before the first.
    if (children.isEmpty())
        return;
    const int n = parent->childCount();
    // Both bounds are inclusive: three children added to a parent with two rows become rows 2 to
    // 4.
    beginInsertRows(indexFromItem(parent, 0), n, n + children.count() - 1);
    for (TreeModelItem* child : children)
        parent->appendChild(child);
    endInsertRows();
}

TreeModelItem* TreeModel::takeItem(TreeModelItem* item)
{
    TreeModelItem* parent = item->parentItem();
    // The row is read while the item is still in the tree, because views must hear of the removal
    // before it happens.
    const int r = item->row();
    beginRemoveRows(indexFromItem(parent, 0), r, r);
    TreeModelItem* taken = parent->takeChild(r);
    endRemoveRows();
    return taken;
}

void TreeModel::createRootItem(int columnCount)
{
    delete _rootItem;
    _rootItem = new TreeModelItem(columnCount, this);
    connect(_rootItem, &TreeModelItem::itemChanged, this, &TreeModel::_itemChangedSlot);
}

TreeModelItem* TreeModel::itemFromIndex(const QModelIndex& index) const
{
    // The stored pointer is a TreeModelItem only in this model's own indexes, so callers must not
    // pass another model's; ownsIndex() tells them apart.
    if (index.isValid())
        return static_cast<TreeModelItem*>(index.internalPointer());
    return _rootItem;
}

QModelIndex TreeModel::indexFromItem(TreeModelItem* item, int column) const
{
    if (!item || item == _rootItem || column < 0 || column >= item->columnCount())
        return QModelIndex();
    return createIndex(item->row(), column, item);
}

bool TreeModel::ownsIndex(const QModelIndex& index) const
{
    return index.model() == this && index.row() >= 0 && index.column() >= 0;
}

void TreeModel::_itemChangedSlot(Cpn::TreeModelItem* item, int column)
{
    const QModelIndex index = indexFromItem(item, column);
    // The root is no row: a change of it has no cell to announce.
    if (!index.isValid())
        return;
    Q_EMIT dataChanged(index, index, QVector<int>());
}

} // namespace Cpn
