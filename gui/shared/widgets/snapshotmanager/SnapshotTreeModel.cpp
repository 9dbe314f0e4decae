/*
 * Adds to TreeModel the column titles, a root made at construction and one current item. The model
 * tracks that item through a plain pointer, so whoever deletes it must first call
 * setCurrentItem(nullptr).
 */
#include "SnapshotTreeModel.h"

#include "SnapshotTreeModelItem.h"

namespace Cpn
{

SnapshotTreeModel::SnapshotTreeModel(int columnCount, QObject* parent)
    : TreeModel(parent)
{
    createRootItem(columnCount);
}

SnapshotTreeModel::~SnapshotTreeModel() = default;

void SnapshotTreeModel::appendSnapshotItem(SnapshotTreeModelItem* parent, SnapshotTreeModelItem* item)
{
    appendItem(parent ? static_cast<TreeModelItem*>(parent) : itemFromIndex(QModelIndex()), item);
}

SnapshotTreeModelItem* SnapshotTreeModel::currentItem() const
{
    return m_currentItem;
}

// Clears the previous item before marking the new one, so passing the item that is already current
// leaves it marked.
void SnapshotTreeModel::setCurrentItem(SnapshotTreeModelItem* item)
{
    SnapshotTreeModelItem* const previous = m_currentItem;
    if (previous)
        previous->setCurrent(false);
    if (item)
        item->setCurrent(true);
    m_currentItem = item;
    // The bold mark moves from one row to the other.
    for (SnapshotTreeModelItem* changed : {previous, item}) {
        // An item without a valid index has no row to repaint and is skipped. Otherwise the whole
        // row is announced, for the font role only, since no text changes.
        const QModelIndex first = indexFromItem(changed, 0);
        if (first.isValid())
            emit dataChanged(first, indexFromItem(changed, columnCount(first.parent()) - 1), {Qt::FontRole});
    }
}

QVariant SnapshotTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        switch (section) {
        case 0:
            return tr("Name");
        case 1:
            return tr("Creation Date");
        case 2:
            return tr("Description");
        default:
            break;
        }
    }
    return TreeModel::headerData(section, orientation, role);
}

} // namespace Cpn
