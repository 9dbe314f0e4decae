/*
 * Presents the session's topology entries as table rows and keeps them current through signals.
 * setSources() fills the rows from the catalog and connects to the catalog, which adds, updates
 * and removes rows, and to the topology manager, which attaches open topologies to them or
 * detaches them. _rows gives the display order and _itemsById the lookup by entry id; both refer
 * to the same items, which the model deletes itself. Changes to a row end in refreshItem(), which
 * tells the views to read it again.
 */
#include "TopologyCatalogModel.h"

#include "CapronaSession.h"
#include "TopologyAdministrator.h"
#include "TopologyItem.h"
#include "TreeCompleterModel.h"

#include <libvsrclient/Topology.h>
#include <libvsrclient/TopologyEntry.h>
#include <libvsrclient/TopologyEntryCatalog.h>
#include <libvsrclient/TopologyManager.h>

#include <QCompleter>
#include <QDebug>

namespace Cpn
{

// The completer works on a TreeCompleterModel built over this model, so its suggestions come from
// the rows' display texts, regardless of case.
TopologyCatalogModel::TopologyCatalogModel(QObject* parent)
    : QAbstractTableModel(parent)
{
    _completer = new QCompleter(this);
    _completer->setModel(new TreeCompleterModel(this, this));
    _completer->setCaseSensitivity(Qt::CaseInsensitive);
    _completer->setCompletionRole(Qt::DisplayRole);
}

// The rows are cleared while the model is still complete, because clear() emits the reset signals
// that attached models and views react to.
TopologyCatalogModel::~TopologyCatalogModel()
{
    clear();
    delete _completer;
    _completer = nullptr;
}

QCompleter* TopologyCatalogModel::completer() const
{
    return _completer;
}

// Deletion takes place inside the model reset because indexes handed out by index() carry raw item
// pointers, which become invalid here.
void TopologyCatalogModel::clear()
{
    beginResetModel();
    qDeleteAll(_rows);
    // Items known by id but missing from the rows go with the rest.
    for (TopologyItem* item : qAsConst(_itemsById)) {
        // This compares addresses only, so it works although the items in _rows are already
        // deleted; _rows must therefore not be cleared before this loop.
        if (!_rows.contains(item))
            delete item;
    }
    _rows.clear();
    _itemsById.clear();
    endResetModel();
}

// With the administrator gone, setData() refuses edits until setSources() is called again.
void TopologyCatalogModel::reset()
{
    clear();
    _administrator = nullptr;
}

// Without a session the model stays empty, and a missing catalog or manager just leaves out its
// part. A null administrator still gives a filled table, but one that cannot be edited.
void TopologyCatalogModel::setSources(TopologyAdministrator* administrator)
{
    clear();
    _administrator = administrator;

    CapronaSession* session = CapronaSession::instance();
    if (!session)
        return;
    VsrClient::TopologyEntryCatalog* catalog = session->topologyEntryCatalog();
    VsrClient::TopologyManager* manager = session->topologyManager();
    if (catalog) {
        const QList<VsrClient::TopologyEntry*> entries = catalog->topologyEntries();
        for (VsrClient::TopologyEntry* entry : entries)
            _createTopologyItem(entry);
        // Unique: a second call within one session must not double the rows'
        // reactions.
        connect(catalog, &VsrClient::TopologyEntryCatalog::topologyAdded, this,
                &TopologyCatalogModel::_topologyEntryAddedSlot, Qt::UniqueConnection);
        connect(catalog, &VsrClient::TopologyEntryCatalog::topologyUpdated, this,
                &TopologyCatalogModel::_topologyEntryUpdatedSlot, Qt::UniqueConnection);
        connect(catalog, &VsrClient::TopologyEntryCatalog::topologyRemoved, this,
                &TopologyCatalogModel::_topologyEntryRemovedSlot, Qt::UniqueConnection);
    }
    if (manager) {
        connect(manager, &VsrClient::TopologyManager::topologyLoaded, this,
                &TopologyCatalogModel::_topologyLoadedSlot, Qt::UniqueConnection);
        // The slot takes just the first of the signal's two arguments; the bool is dropped.
        connect(manager, SIGNAL(topologyUnloaded(QString, bool)), this, SLOT(_topologyUnloadedSlot(QString)),
                Qt::UniqueConnection);
        connect(manager, &VsrClient::TopologyManager::topologyAdded, this,
                &TopologyCatalogModel::_topologyAddedSlot, Qt::UniqueConnection);
        connect(manager, &VsrClient::TopologyManager::topologySavedAs, this,
                &TopologyCatalogModel::_topologySavedAsSlot, Qt::UniqueConnection);
    }
}

// hasIndex() checks the row and column against rowCount() and columnCount(), so a valid parent
// yields no index: the table has no children. The item pointer stored in the index is valid only
// as long as the row exists.
QModelIndex TopologyCatalogModel::index(int row, int column, const QModelIndex& parent) const
{
    if (!hasIndex(row, column, parent) || row >= _rows.size())
        return QModelIndex();
    return createIndex(row, column, _rows.at(row));
}

int TopologyCatalogModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : _rows.size();
}

int TopologyCatalogModel::columnCount(const QModelIndex&) const
{
    return 5;
}

// Indexes of a proxy or completer model are refused, so they have to be mapped to this model
// first. Null is the common answer for a bad index, on which data(), flags() and setData() rely.
TopologyItem* TopologyCatalogModel::itemAt(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this || index.row() >= _rows.size())
        return nullptr;
    return _rows.at(index.row());
}

QVariant TopologyCatalogModel::data(const QModelIndex& index, int role) const
{
    TopologyItem* item = itemAt(index);
    return item ? item->data(index.column(), role) : QVariant();
}

Qt::ItemFlags TopologyCatalogModel::flags(const QModelIndex& index) const
{
    TopologyItem* item = itemAt(index);
    return item ? item->flags(index) : Qt::ItemFlags();
}

QVariant TopologyCatalogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        switch (section) {
        case 0:
            return tr("Name");
        case 1:
            return tr("Short Name");
        case 2:
            return tr("Description");
        case 3:
            return tr("Tags");
        default:
            break;
        }
    }
    // Sections without a case above, and the vertical header, get Qt's default, which displays the
    // section number plus one.
    return QAbstractTableModel::headerData(section, orientation, role);
}

// Sends an edit without touching the row: the entry is cloned, the value is applied to the clone
// and the clone goes to the administrator. True therefore means that the request was sent, not
// that the platform accepted it. The row is repainted when the catalog emits topologyUpdated().
// Any refusal before that point returns false with nothing sent.
bool TopologyCatalogModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!itemAt(index) || !_administrator)
        return false;
    const QString uuid = index.data(TopologyItem::UuidRole).toString();
    VsrClient::TopologyEntry* copy = _administrator->cloneTopologyEntry(uuid, this);
    if (!copy)
        return false;

    CapronaSession* session = CapronaSession::instance();
    VsrClient::TopologyManager* manager = session ? session->topologyManager() : nullptr;
    // The copy is edited through a row of its own, by the rows' edit rules.
    TopologyItem* edited = new TopologyItem(copy, manager ? manager->topologyByUUID(uuid) : nullptr, this);
    connect(edited, &TopologyItem::updated, this, &TopologyCatalogModel::_topologyItemUpdatedSlot);
    const bool ok = edited->setData(index.column(), value, role);
    // The temporary item was needed just to apply the value and is not part of _rows; deleting it
    // also ends its connections to the open topology.
    delete edited;
    if (!ok) {
        // A rejected value means that the clone is not sent, so it is released here.
        delete copy;
        return false;
    }
    // The copy stays with the model: an open topology may still use it when
    // the platform answers.
    _administrator->updateTopologyEntry(copy);
    return true;
}

// Appends one row, keyed by the entry's id; an id that is already known is ignored, which keeps
// one row per entry. The topology is looked up at once, so an entry whose topology is already open
// starts out attached to it.
void TopologyCatalogModel::_createTopologyItem(VsrClient::TopologyEntry* entry)
{
    if (!entry)
        return;
    if (_itemsById.contains(entry->id())) {
        qDebug() << tr("Topology already in cache.");
        return;
    }
    // The new row's number is the current size: with three rows present it is 3. It must be
    // announced before _rows grows.
    const int row = _rows.size();
    beginInsertRows(QModelIndex(), row, row);
    CapronaSession* session = CapronaSession::instance();
    VsrClient::TopologyManager* manager = session ? session->topologyManager() : nullptr;
    TopologyItem* item = new TopologyItem(entry, manager ? manager->topologyByUUID(entry->uuid()) : nullptr, this);
    // Connected after construction, so the announcement that the constructor makes through
    // setTopology() is not heard while the row is still being inserted.
    connect(item, &TopologyItem::updated, this, &TopologyCatalogModel::_topologyItemUpdatedSlot);
    _rows.append(item);
    _itemsById.insert(entry->id(), item);
    endInsertRows();
}

// Covers the whole row, from column 0 to the item's last column. The item must not have more
// columns than columnCount() reports, or the second index would be invalid. Null and items outside
// _rows are ignored.
void TopologyCatalogModel::refreshItem(TopologyItem* item)
{
    if (!item)
        return;
    const int row = _rows.indexOf(item);
    if (row < 0)
        return;
    emit dataChanged(index(row, 0), index(row, item->columnCount() - 1));
}

// A linear search, since the hash is keyed by the numeric entry id and not by the UUID.
TopologyItem* TopologyCatalogModel::itemByUuid(const QString& uuid) const
{
    for (TopologyItem* item : _itemsById) {
        if (item->entryUuid() == uuid)
            return item;
    }
    return nullptr;
}

void TopologyCatalogModel::_topologyEntryAddedSlot(VsrClient::TopologyEntry* entry)
{
    _createTopologyItem(entry);
}

// The item keeps the entry pointer it was created with, so nothing is exchanged here; the views
// just read the entry again.
void TopologyCatalogModel::_topologyEntryUpdatedSlot(VsrClient::TopologyEntry* entry)
{
    if (!entry)
        return;
    TopologyItem* item = _itemsById.value(entry->id());
    if (!item) {
        qDebug() << tr("Topology not in cache, can not update.");
        return;
    }
    refreshItem(item);
}

void TopologyCatalogModel::_topologyEntryRemovedSlot(qlonglong topologyEntryID)
{
    if (!_itemsById.contains(topologyEntryID)) {
        qDebug() << tr("Topology not in cache, can not delete.");
        return;
    }
    TopologyItem* item = _itemsById.take(topologyEntryID);
    const int row = _rows.indexOf(item);
    if (row < 0) {
        qDebug() << tr("Topology item not in cache, can not delete.");
        return;
    }
    beginRemoveRows(QModelIndex(), row, row);
    _rows.removeAt(row);
    endRemoveRows();
    // Deleted after endRemoveRows(), so that views have let go of the row before its item
    // disappears.
    delete item;
}

void TopologyCatalogModel::_topologyLoadedSlot(QString topologyUUID)
{
    TopologyItem* item = itemByUuid(topologyUUID);
    if (!item)
        return;
    CapronaSession* session = CapronaSession::instance();
    VsrClient::TopologyManager* manager = session ? session->topologyManager() : nullptr;
    // setTopology() also emits updated(), which leads to refreshItem() through
    // _topologyItemUpdatedSlot(). The explicit call below covers an item that stays silent because
    // it has no topology entry.
    item->setTopology(manager ? manager->topologyByUUID(topologyUUID) : nullptr);
    refreshItem(item);
}

void TopologyCatalogModel::_topologyUnloadedSlot(QString topologyUUID)
{
    TopologyItem* item = itemByUuid(topologyUUID);
    if (!item)
        return;
    item->setTopology(nullptr);
    refreshItem(item);
}

void TopologyCatalogModel::_topologyItemUpdatedSlot(QString uuid)
{
    refreshItem(itemByUuid(uuid));
}

// Takes the topology from the signal itself and finds the row by entry id, so neither the manager
// nor a UUID search is needed.
void TopologyCatalogModel::_topologyAddedSlot(VsrClient::Topology* topology)
{
    if (!topology || !topology->entry())
        return;
    TopologyItem* item = _itemsById.value(topology->entry()->id());
    if (!item)
        return;
    item->setTopology(topology);
    refreshItem(item);
}

// The old row is detached before the new one is attached. If the new entry has no row yet, the
// second call does nothing, and _createTopologyItem() looks up the open topology when the entry
// arrives.
void TopologyCatalogModel::_topologySavedAsSlot(QString oldUuid, QString newUuid)
{
    _topologyUnloadedSlot(oldUuid);
    _topologyLoadedSlot(newUuid);
}

} // namespace Cpn
