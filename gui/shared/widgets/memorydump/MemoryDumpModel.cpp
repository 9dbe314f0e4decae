/*
 * Keeps a list of dump ids as its rows and fetches each value from the domain's dump objects when
 * a view asks for it. The constructor adds the known ids, and the domain's signals then add,
 * refresh or remove single rows. The id is the link between the two sides, so a row whose domain
 * or dump is gone yields empty values instead of stale ones.
 */
#include "MemoryDumpModel.h"

#include <libvsrclient/Formatting.h>
#include <libvsrclient/MemoryDump.h>
#include <libvsrclient/entity/DomainEntity.h>

#include <QDateTime>

#include <algorithm>

namespace Cpn
{

MemoryDumpModel::MemoryDumpModel(QObject* domain, QObject* parent)
    : QAbstractTableModel(parent)
    , m_domain(qobject_cast<VsrClient::DomainEntity*>(domain))
{
    if (!m_domain)
        return;
    connect(m_domain, &VsrClient::DomainEntity::memoryDumpAdded, this, &MemoryDumpModel::_addDump);
    connect(m_domain, &VsrClient::DomainEntity::memoryDumpChanged, this, &MemoryDumpModel::_updateDump);
    connect(m_domain, &VsrClient::DomainEntity::memoryDumpDeleted, this, &MemoryDumpModel::_removeDump);
    const QHash<int, VsrClient::MemoryDump*> dumps = m_domain->memoryDumps();
    QList<int> ids = dumps.keys();
    // Hash keys come in no fixed order, so they are sorted: 7, 2, 5 gives rows 2, 5, 7. Later
    // dumps go to the end whatever their id.
    std::sort(ids.begin(), ids.end());
    for (int id : qAsConst(ids))
        _addDump(id);
}

MemoryDumpModel::~MemoryDumpModel() = default;

int MemoryDumpModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_dumpIds.size();
}

int MemoryDumpModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant MemoryDumpModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_dumpIds.size() || !m_domain)
        return QVariant();
    const int dumpId = m_dumpIds.at(index.row());
    const VsrClient::MemoryDump* dump = m_domain->memoryDump(dumpId);
    if (!dump)
        return QVariant();
    const Vsr::MemoryDumpInfo info = dump->info();
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case 0:
            return info.dumpName;
        case 1:
            // The date counts milliseconds since the start of 1970 in UTC and is shown in local
            // time.
            return QDateTime::fromMSecsSinceEpoch(qint64(info.date), Qt::LocalTime).toString(Qt::TextDate);
        case 2:
            // A size of -1 is shown as a blank cell.
            return info.size == -1 ? QString() : VsrClient::formatSize(qint64(info.size), 0, 1024);
        default:
            return QVariant();
        }
    case FileNameRole:
        return info.fileName;
    case NameRole:
        return info.dumpName;
    case DumpIdRole:
        return dumpId;
    case CompletedRole:
        return bool(info.completed);
    default:
        return QVariant();
    }
}

QVariant MemoryDumpModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole) {
        switch (section) {
        case 0:
            return tr("Name");
        case 1:
            return tr("Date");
        case 2:
            return tr("Size");
        default:
            break;
        }
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

void MemoryDumpModel::_addDump(Ice::Int dumpId)
{
    // Both bounds are the old size: with 3 rows the new one is row 3. The call has to precede the
    // append, so that the proxy and the view see a consistent count.
    beginInsertRows(QModelIndex(), m_dumpIds.size(), m_dumpIds.size());
    m_dumpIds.append(dumpId);
    endInsertRows();
}

void MemoryDumpModel::_updateDump(Ice::Int dumpId)
{
    const int row = m_dumpIds.indexOf(dumpId);
    // Spans the three columns; the empty role list means that every role may have changed,
    // CompletedRole included.
    if (row >= 0)
        emit dataChanged(index(row, 0), index(row, 2), {});
}

void MemoryDumpModel::_removeDump(Ice::Int removedDumpId)
{
    const int row = m_dumpIds.indexOf(removedDumpId);
    if (row < 0)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_dumpIds.removeAt(row);
    endRemoveRows();
}

} // namespace Cpn
