// An entity entry of the entity catalog as a tree row (item kind 3), with
// the entry's progress, export lock, UUID conflict, live status and
// linked-clone roles.
#ifndef CPN_ENTITYITEM_H
#define CPN_ENTITYITEM_H

#include "TreeEntryItem.h"

namespace Cpn
{

class EntityItem : public TreeEntryItem
{
public:
    enum EntityRole
    {
        // The entry's status (int); 1 is a UUID conflict.
        EntryStatusRole = Qt::UserRole + 110,
        // The status (int) of the live entity made from the entry; invalid
        // while there is none.
        LiveStatusRole = Qt::UserRole + 111,
        // The entry has a saved state (bool).
        EntrySavedStateRole = Qt::UserRole + 112,
        // The entry's UUID (QString).
        EntryUuidRole = Qt::UserRole + 113,
        // A linked clone's base UUID; empty for other entries (QString).
        LinkedCloneBaseUuidRole = Qt::UserRole + 114
    };

    EntityItem(VsrClient::CatalogItem* entity, QObject* parent);
    ~EntityItem() override;

    int itemType() const override;
    // "200" and the displayed name: entries sort after folders.
    QVariant sortKey() const override;
    // An entry with a UUID conflict can be neither edited, dragged nor
    // dropped onto in column 0.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(int column, int role) const override;
    QPixmap pixmap() const override;

    // Empty when the item does not wrap an entity entry.
    QString uuid() const;
    // Empty when the item does not wrap a domain entry.
    QString linkedCloneBaseUuid() const;

private:
    // The entry's status; 0 without an entity entry or its data.
    int entryStatus() const;
};

} // namespace Cpn

#endif // CPN_ENTITYITEM_H
