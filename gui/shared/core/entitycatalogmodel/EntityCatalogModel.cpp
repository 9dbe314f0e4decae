/*
 * Mirrors an entity catalog as rows of a Qt tree model and turns edits and drops on those rows
 * into requests to the catalog. The rows are first built in one pass from the catalog's content;
 * after that its signals drive the slots that add, move, refresh and remove items. The slots find
 * their items by catalog id through _folders and _entities, so both hashes must change together
 * with the tree. An item can be registered there without being a row, which is why indexes for
 * views are made through rowIndex and removals go through detach.
 */
#include "EntityCatalogModel.h"

#include "CapronaSession.h"
#include "CatalogDragRecord.h"
#include "EntityItem.h"
#include "FolderItem.h"
#include "TreeCompleterModel.h"
#include "VirtualFolderItem.h"

#include <libvsrclient/EntityEntry.h>
#include <libvsrclient/EntityEntryCatalog.h>
#include <libvsrclient/FolderEntry.h>

#include <QCompleter>
#include <QDebug>
#include <QMimeData>

namespace Cpn
{

EntityCatalogModel::EntityCatalogModel(QObject* parent)
    : TreeModel(parent)
{
    createRootItem(5);
    _completer = new QCompleter(this);
    _completer->setModel(new TreeCompleterModel(this, this));
    _completer->setCaseSensitivity(Qt::CaseInsensitive);
    _completer->setCompletionRole(Qt::DisplayRole);
}

EntityCatalogModel::~EntityCatalogModel()
{
    // Folders without a parent item are reachable only through _folders, so they have to be
    // deleted here and not left to the root item.
    clear();
    // Deleting the completer takes it out of this object's child list, so the QObject destructor
    // does not delete it a second time.
    delete _completer;
    _completer = nullptr;
}

QCompleter* EntityCatalogModel::completer() const
{
    return _completer;
}

void EntityCatalogModel::clear()
{
    // The reset brackets all deletions, so views drop their indexes instead of asking for items
    // that are already gone.
    beginResetModel();
    // Folders placed under a folder the tree does not have hang nowhere:
    // they go with the rest.
    QList<FolderItem*> detached;
    for (FolderItem* folder : qAsConst(_folders)) {
        // Only the top of each detached branch is collected. A folder nested below one has a
        // parent item and is deleted with it; listing it too would delete it twice.
        if (!folder->parentItem())
            detached.append(folder);
    }
    qDeleteAll(detached);
    itemFromIndex(QModelIndex())->deleteChildren();
    _virtualFolder = nullptr;
    _folders.clear();
    _entities.clear();
    endResetModel();
}

void EntityCatalogModel::setEntryCatalog(VsrClient::EntityEntryCatalog* catalog)
{
    if (!catalog || catalog == _catalog)
        return;
    // Another catalog still alive no longer feeds this tree, and the rows
    // of its entries go.
    if (_catalog)
        _catalog->disconnect(this);
    // The rows are tested rather than _catalog, because the QPointer turns null when the old
    // catalog is destroyed while its rows are still here.
    if (_virtualFolder || !_folders.isEmpty() || !_entities.isEmpty())
        clear();
    _catalog = catalog;
    _buildTree();

    // Connected only after the tree is built, so the slots find the existing folders and entries
    // registered. The early return for the attached catalog keeps these connections from being
    // made twice.
    connect(catalog, &VsrClient::EntityEntryCatalog::folderAdded, this, &EntityCatalogModel::_folderAddedSlot);
    connect(catalog, &VsrClient::EntityEntryCatalog::folderUpdated, this, &EntityCatalogModel::_folderUpdatedSlot);
    connect(catalog, &VsrClient::EntityEntryCatalog::folderRemoved, this, &EntityCatalogModel::_folderRemovedSlot);
    connect(catalog, &VsrClient::EntityEntryCatalog::entityAdded, this, &EntityCatalogModel::_entityAddedSlot);
    connect(catalog, &VsrClient::EntityEntryCatalog::entityUpdated, this, &EntityCatalogModel::_entityUpdatedSlot);
    connect(catalog, &VsrClient::EntityEntryCatalog::entityRemoved, this, &EntityCatalogModel::_entityRemovedSlot);
    connect(catalog, &VsrClient::EntityEntryCatalog::focusOnFolder, this, &EntityCatalogModel::_focusOnFolderSlot);
    connect(catalog, &VsrClient::EntityEntryCatalog::focusOnEntry, this, &EntityCatalogModel::_focusOnEntrySlot);
    connect(catalog, &VsrClient::EntityEntryCatalog::folderSyncingStateChanged, this,
            &EntityCatalogModel::_folderSyncingStateChangedSlot);
    connect(catalog, &VsrClient::EntityEntryCatalog::entitySyncingStateChanged, this,
            &EntityCatalogModel::_entitySyncingStateChangedSlot);
    emit catalogLoaded();
}

void EntityCatalogModel::_buildTree()
{
    CapronaSession* session = CapronaSession::instance();
    // The two-argument form of arg replaces both places in one pass, so a percent sequence inside
    // the user name is not taken for a placeholder. Without a session both parts are empty.
    const QString name = tr("%1@%2").arg(session ? session->userName() : QString(),
                                         session ? session->masterKey() : QString());
    _virtualFolder = new VirtualFolderItem(name, 5, this);
    appendItem(itemFromIndex(QModelIndex()), _virtualFolder);

    // Folders are created first, subfolders included, but without their entries. An entry whose
    // folder is not registered yet would be placed under the virtual folder instead.
    const QList<VsrClient::FolderEntry*> topFolders = _catalog->folders(0);
    for (VsrClient::FolderEntry* folder : topFolders)
        _createFolderNode(folder, false);

    // Each folder's entries arrive as one insertion.
    QHash<qlonglong, QList<VsrClient::EntityEntry*>> groups;
    const QHash<qlonglong, VsrClient::EntityEntry*> entries = _catalog->allEntityEntries();
    for (VsrClient::EntityEntry* entry : entries)
        groups[entry->parentId()].append(entry);
    for (auto group = groups.cbegin(); group != groups.cend(); ++group)
        _createEntityNodes(group.value(), group.key());
}

// ---------------------------------------------------------------------------
// Building and placing rows

bool EntityCatalogModel::isInTree(TreeModelItem* item) const
{
    // Climbs the parent chain: a row ends at the root item, while an item of a detached branch
    // ends at a folder without a parent. Null gives false.
    TreeModelItem* root = itemFromIndex(QModelIndex());
    for (TreeModelItem* current = item; current; current = current->parentItem()) {
        if (current == root)
            return true;
    }
    return false;
}

QModelIndex EntityCatalogModel::rowIndex(TreeModelItem* item) const
{
    return item && isInTree(item) ? indexFromItem(item, 0) : QModelIndex();
}

void EntityCatalogModel::detach(TreeModelItem* item)
{
    // The item must not be null. The caller owns it afterwards and has to place it again or delete
    // it; an item that has no parent is left as it is.
    if (isInTree(item))
        takeItem(item);
    else if (TreeModelItem* parent = item->parentItem())
        parent->takeChild(item->row());
}

void EntityCatalogModel::refreshItem(TreeModelItem* item)
{
    if (!item || !isInTree(item))
        return;
    emit dataChanged(indexFromItem(item, 0), indexFromItem(item, item->columnCount() - 1));
}

void EntityCatalogModel::appendItemsToFolder(const QList<TreeModelItem*>& items, qlonglong folderId)
{
    // Id 0 stands for the virtual folder and is not looked up in _folders. If the parent is
    // unknown the items are left unattached and remain the caller's; _folderUpdatedSlot relies on
    // this to keep a folder out of the tree.
    TreeModelItem* parent = nullptr;
    if (folderId != 0)
        parent = _folders.value(folderId);
    else
        parent = _virtualFolder;
    if (!parent || items.isEmpty())
        return;
    if (isInTree(parent)) {
        appendItems(parent, items);
    } else {
        // Below a folder that is no row: nothing to tell the views.
        for (TreeModelItem* item : items)
            parent->appendChild(item);
    }
}

void EntityCatalogModel::_createFolderNode(VsrClient::FolderEntry* folder, bool withEntities)
{
    if (!folder)
        return;
    // Works recursively: the folder is placed, then its subfolders, then its entries if
    // withEntities is set. The slots set it, while _buildTree adds the entries itself afterwards.
    const qlonglong id = folder->id();
    if (_folders.contains(id)) {
        qDebug() << tr("Folder already in cache");
        return;
    }
    const qlonglong parentId = folder->parentId();
    // A folder whose parent is not in the tree comes with its parent.
    if (parentId != 0 && !_folders.contains(parentId))
        return;
    if (parentId == 0 && !_virtualFolder)
        return;

    // The folder must be registered before its subfolders are created, because each recursive call
    // looks for its parent in _folders and would otherwise return without creating anything.
    FolderItem* item = new FolderItem(folder, this);
    _folders.insert(id, item);
    appendItemsToFolder({ item }, parentId);

    if (_catalog) {
        const QList<VsrClient::FolderEntry*> subFolders = _catalog->folders(id);
        for (VsrClient::FolderEntry* sub : subFolders)
            _createFolderNode(sub, withEntities);
        if (withEntities)
            _createEntityNodes(_catalog->entityEntries(id), id);
    }

    if (_pendingFolderFocus.contains(id)) {
        // The same folder may have been requested several times; removing all its entries answers
        // them with one signal, sent once the folder's contents are in place.
        _pendingFolderFocus.removeAll(id);
        emit focusOnItem(rowIndex(item));
    }
}

void EntityCatalogModel::_createEntityNodes(const QList<VsrClient::EntityEntry*>& entries, qlonglong folderId)
{
    // An entry of an unknown folder is shown under the virtual folder rather than left out.
    if (folderId != 0 && !_folders.contains(folderId))
        folderId = 0;
    if (folderId == 0 && !_virtualFolder)
        return;
    QList<TreeModelItem*> batch;
    for (VsrClient::EntityEntry* entry : entries) {
        if (!entry)
            continue;
        // This also catches an entry listed twice in the same call, since each new item is
        // registered at once.
        if (_entities.contains(entry->id())) {
            qDebug() << tr("Entity item already in cache.");
            continue;
        }
        EntityItem* item = new EntityItem(entry, this);
        // The folder id stored is the one actually used, which is 0 after the fallback above, and
        // not the entry's own parentId. _entityUpdatedSlot compares the two to see whether the
        // item has to move.
        _entities.insert(entry->id(), qMakePair(folderId, item));
        batch.append(item);
    }
    appendItemsToFolder(batch, folderId);
}

// ---------------------------------------------------------------------------
// The catalog's signals

void EntityCatalogModel::_folderAddedSlot(VsrClient::FolderEntry* folder)
{
    _createFolderNode(folder, true);
}

void EntityCatalogModel::_folderUpdatedSlot(VsrClient::FolderEntry* folder)
{
    if (!folder)
        return;
    FolderItem* item = _folders.value(folder->id());
    if (!item) {
        _createFolderNode(folder, true);
        return;
    }
    TreeModelItem* parent = item->parentItem();
    // A detached folder has no parent item and reads as -1. That differs from a real parent id, so
    // its next update tries to place it again.
    const qlonglong current = parent ? parent->data(0, EntryItem::EntryIdRole).toLongLong() : -1;
    const qlonglong wanted = folder->parentId();
    if (current != wanted) {
        // Detaching comes first, so the walk up from the target ends at this item if the target
        // lies below it. If folder 3 holds folder 4 and is to move under 4, the walk goes 4, 3 and
        // finds the cycle. The folder then stays in _folders without a parent item.
        detach(item);
        // Never under itself: such a folder stays out of the tree.
        FolderItem* target = wanted != 0 ? _folders.value(wanted) : nullptr;
        bool cycle = false;
        for (TreeModelItem* up = target; up; up = up->parentItem())
            cycle = cycle || up == item;
        if (!cycle)
            appendItemsToFolder({ item }, wanted);
    }
    // Runs for moved and unmoved folders alike, since an update may have changed what the row
    // shows; it does nothing for a folder left out of the tree.
    refreshItem(item);
}

void EntityCatalogModel::_folderRemovedSlot(qlonglong folderID)
{
    FolderItem* item = _folders.take(folderID);
    if (!item) {
        qDebug() << tr("Folder not in cache, can not delete.");
        return;
    }
    // Taking out the top item removes the whole branch from the tree in one step, before anything
    // is deleted.
    detach(item);
    // Everything below goes with the folder.
    QList<TreeModelItem*> pending{ item };
    // Visits the branch level by level and unregisters each descendant. The ids are read from the
    // items, so this must be done before the delete; otherwise the hashes would keep pointers to
    // deleted items. A later removal signal for one of these ids finds nothing and returns.
    while (!pending.isEmpty()) {
        TreeModelItem* current = pending.takeFirst();
        for (int row = 0; row < current->childCount(); ++row) {
            TreeModelItem* child = current->child(row);
            const qlonglong id = child->data(0, EntryItem::EntryIdRole).toLongLong();
            if (child->itemType() == 2)
                _folders.remove(id);
            else if (child->itemType() == 3)
                _entities.remove(id);
            pending.append(child);
        }
    }
    delete item;
}

void EntityCatalogModel::_entityAddedSlot(VsrClient::EntityEntry* entity)
{
    if (entity)
        _createEntityNodes({ entity }, entity->parentId());
}

void EntityCatalogModel::_entityUpdatedSlot(VsrClient::EntityEntry* entity)
{
    if (!entity)
        return;
    if (!_entities.contains(entity->id())) {
        qDebug() << tr("Entity not in cache");
        _createEntityNodes({ entity }, entity->parentId());
        return;
    }
    const QPair<qlonglong, EntityItem*> placed = _entities.value(entity->id());
    // Compares where the item was placed with where the entry now belongs. Entry 7 with parent 40
    // is stored with 0 while folder 40 is unknown; its next update sees 0 against 40 and creates
    // the item anew, under 40 if that folder exists by then, else under the virtual folder again.
    if (placed.first == entity->parentId()) {
        refreshItem(placed.second);
        return;
    }
    detach(placed.second);
    delete placed.second;
    // The id must be gone before the item is created again, because _createEntityNodes skips
    // entries that are still registered.
    _entities.remove(entity->id());
    _createEntityNodes({ entity }, entity->parentId());
}

void EntityCatalogModel::_entityRemovedSlot(qlonglong entityID)
{
    // An unknown id has to stop here, since detach needs a real item. This is the case for entries
    // already removed along with their folder.
    if (!_entities.contains(entityID))
        return;
    EntityItem* item = _entities.take(entityID).second;
    detach(item);
    delete item;
}

void EntityCatalogModel::_focusOnFolderSlot(qlonglong folderID)
{
    FolderItem* item = _folders.value(folderID);
    if (!item) {
        // The request is kept until _createFolderNode creates the folder and answers it.
        _pendingFolderFocus.append(folderID);
        return;
    }
    const QModelIndex index = rowIndex(item);
    if (index.isValid())
        emit focusOnItem(index);
}

void EntityCatalogModel::_focusOnEntrySlot(qlonglong entryID, qlonglong parentID)
{
    // A request for an unknown entry is dropped, not queued as for folders. The parent id serves
    // only to refuse -1.
    if (!_entities.contains(entryID) || parentID == -1)
        return;
    const QModelIndex index = rowIndex(_entities.value(entryID).second);
    if (index.isValid())
        emit focusOnItem(index);
}

void EntityCatalogModel::_folderSyncingStateChangedSlot(qlonglong folderID, VsrClient::SynchronizationStatus status)
{
    if (status != VsrClient::Synchronizing)
        return;
    // An unknown id yields a null item, for which rowIndex returns an invalid index, so no signal
    // is sent.
    const QModelIndex index = rowIndex(_folders.value(folderID));
    // The index is handed over as a persistent one so that it keeps to its row when other rows are
    // inserted or removed in the meantime.
    if (index.isValid())
        emit beginTransaction(QPersistentModelIndex(index));
}

void EntityCatalogModel::_entitySyncingStateChangedSlot(qlonglong entityID, VsrClient::SynchronizationStatus status)
{
    if (status != VsrClient::Synchronizing || !_entities.contains(entityID))
        return;
    const QModelIndex index = rowIndex(_entities.value(entityID).second);
    if (index.isValid())
        emit beginTransaction(QPersistentModelIndex(index));
}

// ---------------------------------------------------------------------------
// Edits

int EntityCatalogModel::itemTypeOf(const QModelIndex& index)
{
    // The invalid index has row -1 and ends here, so callers can pass it without a check of their
    // own.
    if (index.row() < 0 || index.column() < 0)
        return -1;
    const QVariant kind = index.data(ItemTypeRole);
    return kind.isValid() ? kind.toInt() : -1;
}

bool EntityCatalogModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const int kind = itemTypeOf(index);
    // The virtual folder is no catalog item and cannot be edited.
    if ((kind != 2 && kind != 3) || !_catalog)
        return false;
    const qlonglong id = index.data(EntryItem::EntryIdRole).toLongLong();

    if (kind == 2) {
        VsrClient::FolderEntry* folder = _catalog->folder(id);
        if (!folder) {
            qWarning() << tr("Could not update '%1'. Folder is invalid.").arg(index.data().toString());
            return false;
        }
        VsrClient::FolderEntry* copy = folder->clone(this);
        // A temporary item around the copy applies the value, so the column and role are
        // interpreted by the same item code that serves the rows. The item in the tree is not
        // touched.
        FolderItem* edited = new FolderItem(copy, this);
        const bool ok = edited->setData(index.column(), value, role);
        delete edited;
        if (!ok) {
            // A refused edit does not reach the catalog, so the copy has to be deleted here.
            delete copy;
            return false;
        }
        // The catalog sends the copy and disposes of it.
        _catalog->updateFolder(copy);
        // True means that the request was sent. The row is refreshed later, when the catalog's
        // update signal reaches _folderUpdatedSlot.
        return true;
    }

    VsrClient::EntityEntry* entity = _catalog->entityEntry(id);
    if (!entity) {
        qWarning() << tr("Could not update '%1'. Entity is invalid.").arg(index.data().toString());
        return false;
    }
    VsrClient::EntityEntry* copy = entity->clone(this);
    EntityItem* edited = new EntityItem(copy, this);
    const bool ok = edited->setData(index.column(), value, role);
    // Only the temporary item goes; the copy is still needed for the request below.
    delete edited;
    if (!ok) {
        delete copy;
        return false;
    }
    _catalog->updateEntityEntry(copy, 0);
    return true;
}

// ---------------------------------------------------------------------------
// Drag and drop

QStringList EntityCatalogModel::mimeTypes() const
{
    return CatalogDragRecord::mimeTypes();
}

QMimeData* EntityCatalogModel::mimeData(const QModelIndexList& indexes) const
{
    QMimeData* data = new QMimeData;
    QString format;
    QList<CatalogDragRecord> records;
    for (const QModelIndex& index : indexes) {
        if (index.row() < 0 || index.column() < 0 || !index.model())
            continue;
        const int kind = itemTypeOf(index);
        if (kind == -1)
            continue;
        CatalogDragRecord record;
        record.kind = kind;
        record.id = index.data(EntryItem::EntryIdRole).toLongLong();
        // The virtual folder's parent is the invalid index, whose empty QVariant converts to 0.
        record.parentId = index.parent().data(EntryItem::EntryIdRole).toLongLong();
        record.treeItemId = index.data(TreeItemIdRole).toInt();
        QString type;
        if (kind == 2) {
            type = MIME_CATALOG_CATEGORY;
            record.flag = false;
        } else if (kind == 3) {
            type = MIME_CATALOG_ENTRY;
            // Dragged by its name, an entry with linked clones says so.
            record.flag = !(index.column() == 0 && index.data(EntryItem::LinkedClonesRole).toBool());
        } else {
            record.flag = true;
        }
        // Once the format is mixed it stays so, because no single type equals it: a folder
        // followed by two entries gives category, mixed, mixed.
        if (format.isEmpty())
            format = type;
        else if (format != type)
            format = MIME_CATALOG_MIXED_SELECTION;
        records.append(record);
    }
    // Two entries leave the loop with the single-entry format and become an entry selection here.
    if (records.size() > 1 && format != MIME_CATALOG_MIXED_SELECTION) {
        if (format == MIME_CATALOG_CATEGORY)
            format = MIME_CATALOG_CATEGORY_SELECTION;
        else if (format == MIME_CATALOG_ENTRY)
            format = MIME_CATALOG_ENTRY_SELECTION;
        else
            format = MIME_CATALOG_MIXED_SELECTION;
    }
    data->setData(format, CatalogDragRecord::encode(records));
    return data;
}

Qt::DropActions EntityCatalogModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

bool EntityCatalogModel::supportedFormat(const QMimeData* data, QString* format)
{
    if (!data)
        return false;
    // The order of the list decides when the data has several of the formats. Without a match,
    // format is left unwritten.
    for (const QString& type : CatalogDragRecord::mimeTypes()) {
        if (data->hasFormat(type)) {
            *format = type;
            return true;
        }
    }
    return false;
}

bool EntityCatalogModel::canDecode(const QMimeData* data)
{
    QString format;
    return supportedFormat(data, &format);
}

// The row is ignored: a drop picks the folder to move into, not a position within it. Actions
// other than move and ignore return false.
bool EntityCatalogModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int, int column,
                                      const QModelIndex& parent)
{
    if (action == Qt::IgnoreAction)
        return true;
    // Onto an item Qt passes -1, between rows the item's column.
    if (action == Qt::MoveAction && column <= 0)
        return _dropOnParent(data, parent);
    return false;
}

bool EntityCatalogModel::_dropOnParent(const QMimeData* data, const QModelIndex& parent)
{
    QString format;
    if (!supportedFormat(data, &format) || !_catalog)
        return false;
    qlonglong destination = 0;
    // Only the virtual folder and real folders take drops; an entry or empty space refuses them.
    switch (itemTypeOf(parent)) {
    case 1:
        destination = 0;
        break;
    case 2:
        destination = parent.data(EntryItem::EntryIdRole).toLongLong();
        if (destination == -1)
            return false;
        break;
    default:
        return false;
    }

    QList<CatalogDragRecord> records;
    // The payload is decoded completely before the first request is sent, so a malformed one moves
    // nothing.
    if (!CatalogDragRecord::decode(data->data(format), &records))
        return false;
    // Keyed by entry id, so an entry with several records is moved once.
    QHash<qlonglong, qlonglong> moves;
    // The kind in each record decides what is done, not the MIME type, so all five formats share
    // this loop. Records of the virtual folder are passed over.
    for (const CatalogDragRecord& record : qAsConst(records)) {
        if (record.kind == 2)
            _catalog->moveFolder(record.id, destination);
        else if (record.kind == 3)
            moves.insert(record.id, record.parentId);
    }
    if (!moves.isEmpty())
        _requestEntityMoveInto(moves, destination);
    return true;
}

void EntityCatalogModel::_requestEntityMoveInto(const QHash<qlonglong, qlonglong>& moves, qlonglong destination)
{
    // Checked once for the whole batch: with an unknown destination no entry is moved.
    if (destination != 0 && !_folders.contains(destination)) {
        qDebug() << tr("Destination folder not in cache. Could not move entity.");
        return;
    }
    for (auto move = moves.cbegin(); move != moves.cend(); ++move) {
        VsrClient::EntityEntry* entry = _catalog->entityEntry(move.key());
        if (!entry) {
            qDebug() << tr("Entity not in cache, could not move");
            // A missing entry is skipped without holding up the others.
            continue;
        }
        VsrClient::EntityEntry* copy = entry->clone(this);
        // The new parent is set on the copy only. The row moves when the catalog reports the
        // update and _entityUpdatedSlot finds that the parent differs from the stored placement.
        copy->setParentId(destination);
        _catalog->updateEntityEntry(copy, destination);
    }
}

} // namespace Cpn
