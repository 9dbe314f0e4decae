/*
 * Supplies what sets a folder row apart from other catalog rows: its kind, icon, sort key and
 * parent folder. Its displayed name comes from TreeEntryItem.
 */
#include "FolderItem.h"

#include "ResourceCache.h"
#include "ResourcePaths.h"

#include <libvsrclient/FolderEntry.h>

namespace Cpn
{

FolderItem::FolderItem(VsrClient::CatalogItem* folder, QObject* parent)
    : TreeEntryItem(folder, parent)
{
}

FolderItem::~FolderItem() = default;

int FolderItem::itemType() const
{
    return 2;
}

QVariant FolderItem::sortKey() const
{
    // Compared as strings, "100zoo" comes before an entry's "200abc", whatever the names.
    return QString(QStringLiteral("100") + data(0, Qt::DisplayRole).toString());
}

QPixmap FolderItem::pixmap() const
{
    return pixmapFromResource(ICON_FOLDER_14);
}

qlonglong FolderItem::parentFolderId() const
{
    VsrClient::FolderEntry* folder = qobject_cast<VsrClient::FolderEntry*>(entry());
    return folder ? folder->parentId() : 0;
}

} // namespace Cpn
