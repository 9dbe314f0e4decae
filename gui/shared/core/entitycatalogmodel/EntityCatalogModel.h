// The shared tree of the platform's entity catalog: a virtual top folder
// named after the user and the platform master, the catalog's folders below
// it and their entity entries below them. The model follows the catalog's
// signals and never changes the catalog's cached objects: edits and moves
// are made on copies sent to the catalog, whose answer comes back as an
// update.
//
// Dragged rows travel in the catalog's drag-and-drop format
// (CatalogDragRecord.h); a move dropped onto a folder or onto the top
// folder asks the catalog to move the dragged folders and entries there.
#ifndef CPN_ENTITYCATALOGMODEL_H
#define CPN_ENTITYCATALOGMODEL_H

#include "TreeModel.h"

#include <libvsrclient/CatalogItem.h>

#include <QHash>
#include <QList>
#include <QPair>
#include <QPersistentModelIndex>
#include <QPointer>

class QCompleter;

namespace VsrClient
{
class EntityEntry;
class EntityEntryCatalog;
class FolderEntry;
}

namespace Cpn
{

class EntityItem;
class FolderItem;
class VirtualFolderItem;

class EntityCatalogModel : public TreeModel
{
    Q_OBJECT

public:
    // The tree roles of the rows (Cpn::TreeModelItem).
    enum TreeRole
    {
        TreeItemIdRole = Qt::UserRole + 1,
        ItemTypeRole = Qt::UserRole + 2,
        SortKeyRole = Qt::UserRole + 3
    };

    explicit EntityCatalogModel(QObject* parent = nullptr);
    ~EntityCatalogModel() override;

    // Builds the tree of catalog and follows it; nothing for null or for
    // the catalog already attached.
    void setEntryCatalog(VsrClient::EntityEntryCatalog* catalog);
    // Empties the tree; the attached catalog stays attached.
    void clear();
    QCompleter* completer() const;

    // The item kind of an index (1 virtual folder, 2 folder, 3 entry); -1
    // for a negative row or column or an index without kind.
    static int itemTypeOf(const QModelIndex& index);

    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDropActions() const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    // The first of the five catalog MIME types that data has, in format.
    static bool supportedFormat(const QMimeData* data, QString* format);
    static bool canDecode(const QMimeData* data);

Q_SIGNALS:
    void catalogLoaded();
    void focusOnItem(QModelIndex index);
    void beginTransaction(QPersistentModelIndex index);

protected Q_SLOTS:
    void _folderAddedSlot(VsrClient::FolderEntry* folder);
    void _folderUpdatedSlot(VsrClient::FolderEntry* folder);
    void _folderRemovedSlot(qlonglong folderID);
    void _entityAddedSlot(VsrClient::EntityEntry* entity);
    void _entityUpdatedSlot(VsrClient::EntityEntry* entity);
    void _entityRemovedSlot(qlonglong entityID);
    void _focusOnFolderSlot(qlonglong folderID);
    void _focusOnEntrySlot(qlonglong entryID, qlonglong parentID);
    void _folderSyncingStateChangedSlot(qlonglong folderID, VsrClient::SynchronizationStatus status);
    void _entitySyncingStateChangedSlot(qlonglong entityID, VsrClient::SynchronizationStatus status);

private:
    void _buildTree();
    void _createFolderNode(VsrClient::FolderEntry* folder, bool withEntities);
    void _createEntityNodes(const QList<VsrClient::EntityEntry*>& entries, qlonglong folderId);
    void appendItemsToFolder(const QList<TreeModelItem*>& items, qlonglong folderId);
    void _requestEntityMoveInto(const QHash<qlonglong, qlonglong>& moves, qlonglong destination);
    bool _dropOnParent(const QMimeData* data, const QModelIndex& parent);

    // Whether item hangs below the root, i.e. is a row of the model; a
    // folder moved under a folder this client does not have is not.
    bool isInTree(TreeModelItem* item) const;
    // Takes item out of its parent item, telling views when it was a row.
    void detach(TreeModelItem* item);
    // Announces a changed row, when item is one.
    void refreshItem(TreeModelItem* item);
    QModelIndex rowIndex(TreeModelItem* item) const;

    QPointer<VsrClient::EntityEntryCatalog> _catalog;
    VirtualFolderItem* _virtualFolder = nullptr;
    QHash<qlonglong, FolderItem*> _folders;
    // Entry id to the folder id under which its item was placed and the item.
    QHash<qlonglong, QPair<qlonglong, EntityItem*>> _entities;
    QList<qlonglong> _pendingFolderFocus;
    QCompleter* _completer = nullptr;
};

} // namespace Cpn

#endif // CPN_ENTITYCATALOGMODEL_H
