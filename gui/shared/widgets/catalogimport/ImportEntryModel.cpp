/*
 * Feeds a view from a held list of importable entries, which is swapped only inside a model reset
 * so that views and proxies drop their old indexes.
 */
#include "ImportEntryModel.h"

namespace Cpn
{

ImportEntryModel::ImportEntryModel(const Vsr::ImportableEntryList& entries, QObject* parent)
    : QAbstractTableModel(parent)
    , m_entries(entries)
{
}

void ImportEntryModel::setEntries(const Vsr::ImportableEntryList& entries)
{
    beginResetModel();
    m_entries = entries;
    endResetModel();
}

int ImportEntryModel::rowCount(const QModelIndex& parent) const
{
    // Rows have no children, so a valid parent must report none.
    return parent.isValid() ? 0 : m_entries.size();
}

int ImportEntryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant ImportEntryModel::data(const QModelIndex& index, int role) const
{
    // A null list element still takes up a row, which then shows blank.
    if (!index.isValid() || index.row() >= m_entries.size() || !m_entries.at(index.row()))
        return QVariant();
    const Vsr::ImportableEntryPtr& importable = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == 0)
            return importable->entry ? QVariant(importable->entry->name) : QVariant();
        // Keeps what follows the last slash: "exports/a/web.ova" gives "web.ova". Without a slash
        // lastIndexOf returns -1, so mid(0) gives the whole path.
        if (index.column() == 1)
            return importable->path.mid(importable->path.lastIndexOf(QLatin1Char('/')) + 1);
        return QVariant();
    case ReferenceRole:
        // Invalid when the entry is absent, although the path may still show.
        return importable->entry ? QVariant(importable->entry->uuid) : QVariant();
    case PathRole:
        return importable->path;
    default:
        return QVariant();
    }
}

QVariant ImportEntryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        if (section == 0)
            return tr("Name");
        if (section == 1)
            return tr("Path");
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace Cpn
