/*
 * Implements a row with a fixed name and no catalog item behind it. Column 0 answers with that
 * name, and roles not handled here go to TreeModelItem.
 */
#include "VirtualFolderItem.h"

#include <QSize>

namespace Cpn
{

VirtualFolderItem::VirtualFolderItem(const QString& name, int columnCount, QObject* parent)
    : TreeModelItem(columnCount, parent)
    , _name(name)
{
}

VirtualFolderItem::~VirtualFolderItem() = default;

int VirtualFolderItem::itemType() const
{
    return 1;
}

int VirtualFolderItem::columnCount() const
{
    // Looked up on each call, so the count follows the parent once the row has one.
    return parentItem() ? parentItem()->columnCount() : TreeModelItem::columnCount();
}

Qt::ItemFlags VirtualFolderItem::flags(const QModelIndex& index) const
{
    return TreeModelItem::flags(index) | Qt::ItemIsDropEnabled;
}

QVariant VirtualFolderItem::data(int column, int role) const
{
    if (column == 0 && (role == Qt::DisplayRole || role == Qt::EditRole))
        return _name;
    // Applies to every column, not just the one with the name.
    if (role == Qt::SizeHintRole)
        return QSize(20, 20);
    return TreeModelItem::data(column, role);
}

QString VirtualFolderItem::name() const
{
    return _name;
}

} // namespace Cpn
