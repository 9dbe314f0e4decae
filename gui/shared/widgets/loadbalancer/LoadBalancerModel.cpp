/*
 * Serves a flat table of six columns from a list of rows, with a hash from entity id to list
 * position for updates that know only the id. Views read it through data(), whose custom roles
 * give the raw values behind the displayed text, and write through setData(), which accepts the
 * check state, the node and the information. The state of a row decides in flags() which of its
 * cells can be edited. Each change is announced by a model reset or by dataChanged, which is what
 * keeps views and proxies in step.
 */
#include "LoadBalancerModel.h"

#include <ResourceCache.h>

namespace Cpn
{

LoadBalancerModel::LoadBalancerModel(QObject* parent) : QAbstractTableModel(parent) {}

void LoadBalancerModel::setRows(const QList<LoadBalancerRow>& rows)
{
    beginResetModel();
    m_rows = rows;
    m_rowsById.clear();
    // The hash must be rebuilt with the list, since it stores positions. If two rows share an id,
    // the later one wins and the earlier can no longer be found by id.
    for (int i = 0; i < m_rows.size(); ++i)
        m_rowsById.insert(m_rows.at(i).id, i);
    endResetModel();
}

void LoadBalancerModel::clear()
{
    beginResetModel();
    m_rows.clear();
    m_rowsById.clear();
    endResetModel();
}

int LoadBalancerModel::rowForId(qlonglong id) const
{
    // Gives -1 for an unknown id, which cannot be mistaken for a position.
    return m_rowsById.value(id, -1);
}

void LoadBalancerModel::updateRow(qlonglong id, const LoadBalancerRow& row)
{
    // An unknown id is ignored. The hash is not touched here, so the new row must carry the same
    // id as the one it replaces.
    const int r = rowForId(id);
    if (r < 0)
        return;
    m_rows[r] = row;
    // The empty role list tells views that any role may have changed, across all six columns.
    emit dataChanged(index(r, 0), index(r, 5), {});
}

LoadBalancerRow LoadBalancerModel::row(int row) const
{
    // Out of range this gives a default row, with id 0 and state 0, instead of failing.
    return m_rows.value(row);
}

int LoadBalancerModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells have no children in a table.
    return parent.isValid() ? 0 : m_rows.size();
}

int LoadBalancerModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 6;
}

QVariant LoadBalancerModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const LoadBalancerRow& row = m_rows.at(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case 0:
            return QString();
        case 1:
            return row.shortName;
        case 2:
            // The node values that name no node are shown in the
            // interface's language; the model keeps them as they are.
            if (row.node.isEmpty() || row.node == LoadBalancerRow::NoNode)
                return tr("Not defined");
            if (row.node == LoadBalancerRow::AutoNode)
                return tr("Auto");
            return row.node;
        case 3:
            return QString::number(row.cpu);
        case 4:
            return QString::number(row.memory);
        case 5:
            // A defined entity shows its node here, and its stored information stays hidden: with
            // node n1 the cell reads "Define on: n1".
            return row.defined ? tr("Define on: %1").arg(row.node) : row.information;
        default:
            return QVariant();
        }
    case Qt::DecorationRole:
        if (column == 1)
            return row.icon;
        if (column == 5) {
            // The order sets the priority: a defined entity gets the tick even if it has no
            // supported node, and the error for no supported node hides a mere warning.
            if (row.defined)
                return iconFromResource(QStringLiteral(":/icons/tick--14.svgh"));
            if (row.supportedNodes.isEmpty())
                return iconFromResource(QStringLiteral(":/icons/error--14.svgh"));
            if (!row.information.isEmpty())
                return iconFromResource(QStringLiteral(":/icons/warning--14.svgh"));
        }
        return QVariant();
    case Qt::ToolTipRole:
        return row.toolTip;
    case ShortNameRole:
        return row.shortName;
    case NodeRole:
        // Gives the untranslated node value, so that code comparing it with AutoNode or NoNode
        // does not depend on the interface's language.
        return column == 2 ? QVariant(row.node) : QVariant();
    case SupportedNodesRole:
        return row.supportedNodes;
    case DefinedRole:
        return row.defined;
    case EntityIdRole:
        return row.id;
    case StateRole:
        return row.state;
    case SortRole:
        // The check box column has no text to sort by, so the states become letters: checked rows
        // sort as a, unchecked as b and locked or other ones as c.
        if (column == 0)
            return row.state == 0 ? QStringLiteral("a") : row.state == 1 ? QStringLiteral("b") : QStringLiteral("c");
        return data(index, Qt::DisplayRole);
    default:
        return QVariant();
    }
}

bool LoadBalancerModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= m_rows.size())
        return false;
    LoadBalancerRow& row = m_rows[index.row()];
    switch (index.column()) {
    case 0:
        // An unchanged state stops here, so the information is not wiped and no signal goes out.
        if (value.toInt() == row.state)
            return false;
        row.state = value.toInt();
        // The information described the row under its former state, so it is dropped with it.
        row.information = QString();
        // The whole row is announced, because the state also decides the flags of the other cells
        // and the information has just changed.
        emit dataChanged(this->index(index.row(), 0), this->index(index.row(), 5));
        return true;
    case 2:
        row.node = value.toString();
        emit dataChanged(index, index);
        return true;
    case 5:
        row.information = value.toString();
        emit dataChanged(index, index);
        return true;
    default:
        return false;
    }
}

QVariant LoadBalancerModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        switch (section) {
        case 0:
            return QString();
        case 1:
            return tr("Short Name");
        case 2:
            return tr("Node");
        case 3:
            return tr("CPU");
        case 4:
            return tr("Memory");
        case 5:
            return tr("Information");
        default:
            break;
        }
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags LoadBalancerModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QAbstractTableModel::flags(index);
    const int state = m_rows.at(index.row()).state;
    const int column = index.column();
    const Qt::ItemFlags editable = Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
    switch (state) {
    case 0:
        if (column == 0 || column == 2)
            return editable;
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    case 1:
        // An unchecked row keeps its check box editable, so that it can be checked again; its
        // information stays readable and the rest is greyed out.
        if (column == 0)
            return Qt::ItemIsEditable | Qt::ItemIsEnabled;
        return column == 5 ? Qt::ItemIsEnabled : Qt::NoItemFlags;
    case 2:
        // A locked row differs from an unchecked one in that even its check box is disabled.
        return column == 5 ? Qt::ItemIsEnabled : Qt::NoItemFlags;
    default:
        return QAbstractTableModel::flags(index);
    }
}

} // namespace Cpn
