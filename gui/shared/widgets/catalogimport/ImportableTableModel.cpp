/*
 * Turns a list of archive descriptions, copied at construction and not replaced afterwards, into
 * read-only rows for a view.
 */
#include "ImportableTableModel.h"

#include <DataSize.h>

namespace Cpn
{

ImportableTableModel::ImportableTableModel(const Vsr::ImportableArchiveList& archives, QObject* parent)
    : QAbstractTableModel(parent)
    , m_archives(archives)
{
}

int ImportableTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_archives.size();
}

int ImportableTableModel::columnCount(const QModelIndex& parent) const
{
    // Goes with the cases in data() and headerData(): a new column needs all three changed.
    return parent.isValid() ? 0 : 5;
}

QVariant ImportableTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_archives.size())
        return QVariant();
    const Vsr::ImportableArchivePtr& archive = m_archives.at(index.row());
    // Without a descriptor the whole row is blank, the path included, though the path does not
    // come from the descriptor.
    if (!archive || !archive->descriptor)
        return QVariant();
    // Answered before the column is looked at, so the index of any cell in the row gives the full
    // path.
    if (role == Qt::UserRole + 1)
        return archive->path;
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (index.column()) {
    case 0:
        return archive->descriptor->name;
    case 1:
        return archive->path;
    case 2:
        return QString::number(archive->descriptor->entries.size());
    case 3:
        return QString::number(archive->descriptor->topologies.size());
    case 4:
        return formatDataSize(archive->size);
    default:
        return QVariant();
    }
}

QVariant ImportableTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        switch (section) {
        case 0:
            return tr("Name");
        case 1:
            return tr("Path");
        case 2:
            return tr("Entities");
        case 3:
            return tr("Topologies");
        case 4:
            return tr("Size");
        default:
            break;
        }
    }
    // The base class numbers the vertical header from 1 and answers the other roles.
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace Cpn
