/*
 * Holds a flat copy of a topology's entities together with a compress flag that exists nowhere
 * else in this class. topologyChange() looks the topology up in the session's catalog and
 * reloadEntities() rebuilds the rows inside a model reset. The flags are then changed through
 * setData() and read back by UUID through isCompressed(). As rows are copies, later changes to the
 * entry do not show until the next reload.
 */
#include "EntitiesModel.h"

#include <CapronaSession.h>

#include <libvsrclient/TopologyEntry.h>
#include <libvsrclient/TopologyEntryCatalog.h>

namespace Cpn
{

EntitiesModel::EntitiesModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

EntitiesModel::~EntitiesModel() = default;

void EntitiesModel::topologyChange(qlonglong id)
{
    // Choosing the same topology again keeps the rows and with them the flags already set; a
    // reload would turn them all off.
    if (id == _topologyId)
        return;
    _topologyId = id;
    CapronaSession* session = CapronaSession::instance();
    VsrClient::TopologyEntryCatalog* catalog = session ? session->topologyEntryCatalog() : nullptr;
    reloadEntities(catalog ? catalog->topologyEntry(id) : nullptr);
}

void EntitiesModel::reloadEntities(VsrClient::TopologyEntry* entry)
{
    beginResetModel();
    _rows.clear();
    // A null entry gives a null pointer here, so the reset still runs and leaves the table empty.
    const Vsr::TopologyEntryPtr data = entry ? entry->topologyEntryPtr() : Vsr::TopologyEntryPtr();
    if (data) {
        for (const auto& pair : data->entities) {
            if (pair.second)
                _rows.append({pair.second->name, pair.second->uuid, false});
        }
    }
    endResetModel();
}

bool EntitiesModel::isCompressed(const QString& uuid) const
{
    for (const Row& row : _rows) {
        if (row.uuid == uuid)
            return row.compress;
    }
    return false;
}

int EntitiesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : _rows.size();
}

int EntitiesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant EntitiesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _rows.size())
        return QVariant();
    const Row& row = _rows.at(index.row());
    if (role == Qt::DisplayRole) {
        if (index.column() == 0)
            return row.name;
        if (index.column() == 1)
            return row.compress;
        return QVariant();
    }
    // The name is escaped because Qt tool tips would otherwise show markup in it as rich text.
    if (role == Qt::ToolTipRole)
        return row.name.toHtmlEscaped();
    return QVariant();
}

QVariant EntitiesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        if (section == 0)
            return tr("Name");
        if (section == 1)
            return tr("Compress");
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool EntitiesModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The delegate writes with EditRole; other roles are refused, so they cannot change the flag.
    if (role != Qt::EditRole || !index.isValid() || index.row() >= _rows.size())
        return false;
    _rows[index.row()].compress = value.toBool();
    emit dataChanged(index, index);
    return true;
}

} // namespace Cpn
