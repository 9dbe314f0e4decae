/*
 * Builds a tree of items in which each item holds a list of its children, a pointer to its parent
 * item and a cached row. appendChild() sets all three and relays the child's itemChanged() through
 * this item, so a change climbs one level at a time to the root. takeChild() undoes that and
 * renumbers the children that follow. Destroying an item deletes its whole subtree, since each
 * child's destructor does the same.
 */
#include "TreeModelItem.h"

namespace Cpn
{

namespace
{
// Ids are handed out once per process and never reused.
int s_nextItemId = 0;
} // namespace

TreeModelItem::TreeModelItem(int columnCount, QObject* parent)
    : QObject(parent)
    , _columnCount(columnCount)
    , _id(s_nextItemId++)
{
}

TreeModelItem::~TreeModelItem()
{
    deleteChildren();
}

int TreeModelItem::itemType() const
{
    return 0;
}

QVariant TreeModelItem::sortKey() const
{
    return QVariant();
}

int TreeModelItem::columnCount() const
{
    return _columnCount;
}

Qt::ItemFlags TreeModelItem::flags(const QModelIndex& index) const
{
    Q_UNUSED(index)
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

QVariant TreeModelItem::data(int column, int role) const
{
    Q_UNUSED(column)
    switch (role) {
    case Qt::UserRole + 1:
        return _id;
    case Qt::UserRole + 2:
        return itemType();
    case Qt::UserRole + 3:
        return sortKey();
    default:
        return QVariant();
    }
}

bool TreeModelItem::setData(int column, const QVariant& value, int role)
{
    Q_UNUSED(column)
    Q_UNUSED(value)
    Q_UNUSED(role)
    return false;
}

int TreeModelItem::id() const
{
    return _id;
}

TreeModelItem* TreeModelItem::parentItem() const
{
    return _parentItem;
}

int TreeModelItem::childCount() const
{
    return _children.count();
}

TreeModelItem* TreeModelItem::child(int row) const
{
    if (row < 0 || row >= _children.count())
        return nullptr;
    return _children.at(row);
}

int TreeModelItem::row() const
{
    if (!_parentItem)
        return 0;
    const QList<TreeModelItem*>& siblings = _parentItem->_children;
    // The cached row counts only if the parent's list really holds this item there; an item given
    // its parent by setParentItem() alone is not listed and gets -1.
    if (_row >= 0 && _row < siblings.count() && siblings.at(_row) == this)
        return _row;
    return -1;
}

void TreeModelItem::appendChild(TreeModelItem* child)
{
    if (!child || child == this)
        return;
    // Must come before the connect below: it cuts the child's connections to its previous parent,
    // which would include the new relay when that parent is already this item.
    child->setParentItem(this);
    child->_row = _children.count();
    _children.append(child);
    connect(child, &TreeModelItem::itemChanged, this, &TreeModelItem::itemChanged);
}

TreeModelItem* TreeModelItem::takeChild(int row)
{
    TreeModelItem* item = _children.takeAt(row);
    // Taking row 1 of four moves the old rows 2 and 3 to 1 and 2, which keeps row() right without
    // a search.
    for (int i = row; i < _children.count(); ++i)
        _children.at(i)->_row = i;
    disconnect(item, nullptr, this, nullptr);
    item->_parentItem = nullptr;
    return item;
}

void TreeModelItem::setParentItem(TreeModelItem* parent)
{
    if (parent == this)
        return;
    if (_parentItem)
        disconnect(this, nullptr, _parentItem, nullptr);
    _parentItem = parent;
}

void TreeModelItem::deleteChildren()
{
    // Detached first, so that no child is reached through the list while
    // the subtrees go.
    const QList<TreeModelItem*> children = _children;
    _children.clear();
    qDeleteAll(children);
}

} // namespace Cpn
