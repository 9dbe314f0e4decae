/*
 * A flat list model over the open topologies, fed by slots for opened, changed and closed. The
 * rows hold guarded pointers, so a topology destroyed elsewhere leaves an empty row until clear()
 * and not a dangling one. Insertions and removals are bracketed by the begin and end calls that
 * attached views rely on, and the list may change only between them.
 */
#include "LoadedTopologyModel.h"

#include <libvsrclient/Topology.h>
#include <libvsrclient/TopologyEntry.h>

namespace Cpn
{

LoadedTopologyModel::LoadedTopologyModel(QObject* parent)
    : QAbstractItemModel(parent)
{
}

LoadedTopologyModel::~LoadedTopologyModel() = default;

QModelIndex LoadedTopologyModel::index(int row, int column, const QModelIndex& parent) const
{
    if (!hasIndex(row, column, parent) || row >= _topologies.size())
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex LoadedTopologyModel::parent(const QModelIndex& index) const
{
    Q_UNUSED(index)
    return QModelIndex();
}

int LoadedTopologyModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : _topologies.size();
}

int LoadedTopologyModel::columnCount(const QModelIndex& parent) const
{
    Q_UNUSED(parent)
    return 2;
}

QVariant LoadedTopologyModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _topologies.size())
        return QVariant();
    VsrClient::Topology* topology = _topologies.at(index.row());
    // The guarded pointer is null once the topology has been destroyed.
    if (!topology)
        return QVariant();
    if (role == Qt::UserRole)
        return topology->uuid();
    if (role != Qt::DisplayRole || index.column() != 0)
        return QVariant();
    const QString name = topology->entry() ? topology->entry()->name() : QString();
    return topology->isModified() ? QStringLiteral("%1 *").arg(name) : name;
}

void LoadedTopologyModel::clear()
{
    beginResetModel();
    _topologies.clear();
    endResetModel();
}

void LoadedTopologyModel::topologyOpenedSlot(VsrClient::Topology* topology)
{
    // New rows go to the end, so the old size is the number of the new row.
    const int row = _topologies.size();
    beginInsertRows(QModelIndex(), row, row);
    _topologies.append(topology);
    endInsertRows();
}

void LoadedTopologyModel::topologyChangedSlot(VsrClient::Topology* topology)
{
    // A topology that is not in the list gives -1 and is ignored.
    const int row = _topologies.indexOf(QPointer<VsrClient::Topology>(topology));
    if (row < 0)
        return;
    const QModelIndex changed = index(row, 0);
    emit dataChanged(changed, changed);
}

void LoadedTopologyModel::topologyClosedSlot(QString topologyUUID)
{
    for (int row = 0; row < _topologies.size(); ++row) {
        VsrClient::Topology* topology = _topologies.at(row);
        // A destroyed topology can no longer be asked for its UUID, so its row is passed over here
        // and goes with clear().
        if (!topology || topology->uuid() != topologyUUID)
            continue;
        // Done while the topology is known to be alive, before its row goes.
        topology->removeBackgroundCache();
        beginRemoveRows(QModelIndex(), row, row);
        _topologies.removeAt(row);
        endRemoveRows();
        return;
    }
}

} // namespace Cpn
