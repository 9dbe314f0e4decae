/*
 * Joins the two bases of a catalog row: cell questions go to EntryItem, and only data() falls back
 * to TreeModelItem.
 */
#include "TreeEntryItem.h"

namespace Cpn
{

TreeEntryItem::TreeEntryItem(VsrClient::CatalogItem* entry, QObject* parent)
    : TreeModelItem(5, parent)
    , EntryItem(entry, nullptr)
{
}

TreeEntryItem::~TreeEntryItem() = default;

int TreeEntryItem::columnCount() const
{
    return EntryItem::columnCount();
}

Qt::ItemFlags TreeEntryItem::flags(const QModelIndex& index) const
{
    return EntryItem::flags(index);
}

QVariant TreeEntryItem::data(int column, int role) const
{
    const QVariant value = EntryItem::data(column, role);
    // Only an invalid QVariant counts as no answer; a valid but empty string is returned as it is.
    return value.isValid() ? value : TreeModelItem::data(column, role);
}

bool TreeEntryItem::setData(int column, const QVariant& value, int role)
{
    return EntryItem::setData(column, value, role);
}

} // namespace Cpn
