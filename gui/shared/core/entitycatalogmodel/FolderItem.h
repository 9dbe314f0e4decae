// A folder of the entity catalog as a tree row (item kind 2).
#ifndef CPN_FOLDERITEM_H
#define CPN_FOLDERITEM_H

#include "TreeEntryItem.h"

namespace Cpn
{

class FolderItem : public TreeEntryItem
{
public:
    FolderItem(VsrClient::CatalogItem* folder, QObject* parent);
    ~FolderItem() override;

    int itemType() const override;
    // "100" and the name: folders sort before entries.
    QVariant sortKey() const override;
    QPixmap pixmap() const override;

    // The folder holding this one; 0 at the top level and when the item
    // does not wrap a folder.
    qlonglong parentFolderId() const;
};

} // namespace Cpn

#endif // CPN_FOLDERITEM_H
