/*
 * Holds one PortState per switch port and presents the list as a table with the number in column 0
 * and the state in column 1. A VlanRecord fills the states through setVlan, choices arrive as text
 * through setData or cbChanged, and states() hands back the result. The same stateText strings are
 * used for showing a state and for recognising it.
 */
#include "PortModel.h"

#include <QComboBox>

namespace Cpn
{

PortModel::PortModel(int portCount, int vlanId, QObject* parent)
    : QAbstractTableModel(parent)
    , m_vlanId(vlanId)
{
    // Ports are numbered from 0 in row order, so row and port number are equal. setVlan and
    // cbChanged rely on this when they use a port number as a position.
    for (int port = 0; port < portCount; ++port)
        m_states.append({port, PortState::None});
}

PortModel::~PortModel() = default;

// The combo items, the edit role and setData are matched by these texts, so translating them in
// one place alone would break the match. A value outside the enum reads as "None".
QString PortModel::stateText(int state)
{
    switch (state) {
    case PortState::Tagged:
        return QStringLiteral("Tagged");
    case PortState::Untagged:
        return QStringLiteral("Untagged");
    default:
        return QStringLiteral("None");
    }
}

void PortModel::setVlan(const VlanRecord& vlan)
{
    for (const VlanPort& port : vlan.ports) {
        if (port.port < 0 || port.port >= m_states.size())
            continue;
        m_states[port.port].state = port.tagged ? PortState::Tagged : PortState::Untagged;
    }
    beginResetModel();
    endResetModel();
}

QList<PortState> PortModel::states() const
{
    return m_states;
}

int PortModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a table have no children.
    return parent.isValid() ? 0 : m_states.size();
}

int PortModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant PortModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_states.size())
        return QVariant();
    const PortState& state = m_states.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == 0)
            return state.port;
        return stateText(state.state);
    case Qt::EditRole:
        return stateText(state.state);
    case PortNumberRole:
        return state.port;
    default:
        return QVariant();
    }
}

QVariant PortModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        if (section == 0)
            return tr("Ports");
        if (section == 1)
            return tr("State");
    }
    // The row headers come from the base class, which counts from 1, so port 0 stands beside
    // header 1.
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool PortModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= m_states.size())
        return true;
    const QString text = value.toString();
    if (text == stateText(PortState::None)) {
        if (m_vlanId != 0)
            m_states[index.row()].state = PortState::None;
    } else if (text == stateText(PortState::Untagged)) {
        m_states[index.row()].state = PortState::Untagged;
    } else if (text == stateText(PortState::Tagged)) {
        m_states[index.row()].state = PortState::Tagged;
    }
    return true;
}

void PortModel::cbChanged(int port, QComboBox* cb)
{
    // The delegate passes null for a port that has no combo filed.
    if (!cb)
        return;
    const QModelIndex cell = index(port, 1);
    setData(cell, cb->currentText(), Qt::EditRole);
    Q_EMIT dataChanged(cell, cell);
}

} // namespace Cpn
