/*
 * Holds an editable copy of a switch's VLANs as a Qt table and turns it back into a map with
 * toVlanMap(). m_ids gives the row order and m_records holds the data under the same ids, so rows
 * are added and removed in both together. Port edits take a port out of one record and append it
 * to another, then sort the records that gained ports. The port count is not derived from the
 * VLANs: setPortsNb() has to supply it before resizePorts() can tell which ports are new.
 */
#include "VlanModel.h"

#include "ResourceCache.h"
#include "ResourcePaths.h"

#include <QIcon>

#include <algorithm>

namespace Cpn
{

namespace
{

const int DefaultVlan = 0;

} // namespace

VlanModel::VlanModel(const Vsr::VlanMap& vlans, QObject* parent)
    : QAbstractTableModel(parent)
{
    for (const Vsr::Vlan& vlan : vlans) {
        VlanRecord record;
        record.id = vlan.id;
        record.name = vlan.name;
        record.description = vlan.description;
        // Any membership other than TAGGED is kept as untagged.
        for (auto port = vlan.ports.cbegin(); port != vlan.ports.cend(); ++port)
            record.ports.append({port.key(), port.value() == Vsr::TAGGED});
        m_ids.append(vlan.id);
        m_records.insert(vlan.id, record);
    }
}

VlanModel::~VlanModel() = default;

int VlanModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_ids.size();
}

int VlanModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant VlanModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_ids.size())
        return QVariant();
    const int rowId = m_ids.at(index.row());
    const VlanRecord record = m_records.value(rowId);
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == IdColumn)
            return record.id;
        if (index.column() == PortsColumn)
            return portsText(record.ports);
        if (index.column() == DeleteColumn)
            return QString();
        return QVariant();
    case Qt::ToolTipRole: {
        // Tool tips that look like HTML are rendered as rich text, so the name and the description
        // are escaped to appear literally.
        QString tip = record.name.isEmpty() ? tr("Unamed VLAN (%1)").arg(record.id)
                                            : tr("Name: %1").arg(record.name.toHtmlEscaped());
        if (!record.description.isEmpty())
            tip += QLatin1Char('\n') + tr("Description: %1").arg(record.description.toHtmlEscaped());
        return tip;
    }
    case DescriptionRole:
        return record.description;
    case NameRole:
        return record.name;
    case RowIdRole:
        return rowId;
    case IdRole:
        return record.id;
    default:
        return QVariant();
    }
}

QVariant VlanModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (role == Qt::DisplayRole) {
            if (section == IdColumn)
                return tr("ID");
            if (section == PortsColumn)
                return tr("Ports");
            if (section == EditColumn || section == DeleteColumn)
                return QString();
        }
        if (role == Qt::DecorationRole) {
            if (section == EditColumn)
                return iconFromResource(ICON_PENCIL_14);
            if (section == DeleteColumn)
                return iconFromResource(ICON_TRASH_14);
        }
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool VlanModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= m_ids.size())
        return true;
    auto record = m_records.find(m_ids.at(index.row()));
    if (record == m_records.end())
        return true;
    if (role == DescriptionRole)
        record->description = value.toString();
    else if (role == NameRole)
        record->name = value.toString();
    return true;
}

void VlanModel::setPortsNb(int portsNb)
{
    // Stores the number alone and leaves the records as they are; resizePorts() adjusts both.
    m_portsNb = portsNb;
}

int VlanModel::portsNb() const
{
    return m_portsNb;
}

VlanModel::VlanRecord VlanModel::vlan(int id) const
{
    return m_records.value(id);
}

QList<int> VlanModel::ids() const
{
    return m_ids;
}

// The id must not be in the table yet, or two rows would refer to one record and the old record
// would be replaced.
void VlanModel::addVlan(const VlanRecord& vlan)
{
    beginInsertRows(QModelIndex(), m_ids.size(), m_ids.size());
    m_ids.append(vlan.id);
    m_records.insert(vlan.id, vlan);
    endInsertRows();
}

// Not meant for VLAN 0, which receives the ports; the VLAN page refuses that id before calling.
void VlanModel::removeVlan(int id)
{
    const int row = m_ids.indexOf(id);
    if (row < 0)
        return;
    // A copy is needed because the access to the default VLAN below may insert into the hash and
    // invalidate references to other records.
    const VlanRecord removed = m_records.value(id);
    VlanRecord& defaultVlan = m_records[DefaultVlan];
    // Tagged ports are just dropped, since they are untagged members of some other VLAN. Removing
    // a VLAN with port 2 untagged and port 3 tagged adds only port 2 to VLAN 0.
    for (const VlanPort& port : removed.ports) {
        if (!port.tagged)
            defaultVlan.ports.append({port.port, false});
    }
    beginRemoveRows(QModelIndex(), row, row);
    m_records.remove(id);
    m_ids.removeAt(row);
    endRemoveRows();
    sortPorts(DefaultVlan);
    const int defaultRow = m_ids.indexOf(DefaultVlan);
    if (defaultRow >= 0)
        Q_EMIT dataChanged(index(defaultRow, PortsColumn), index(defaultRow, PortsColumn));
}

bool VlanModel::takePort(VlanRecord& record, int port, bool tagged)
{
    for (int i = 0; i < record.ports.size(); ++i) {
        if (record.ports.at(i).port == port && record.ports.at(i).tagged == tagged) {
            record.ports.removeAt(i);
            return true;
        }
    }
    return false;
}

void VlanModel::moveUntagged(int port, int id)
{
    for (auto record = m_records.begin(); record != m_records.end(); ++record) {
        if (takePort(*record, port, false)) {
            // m_records[id] may insert and so invalidate the iterator, which is why the loop ends
            // right after the move. If no VLAN holds the port untagged, nothing is added.
            m_records[id].ports.append({port, false});
            return;
        }
    }
}

void VlanModel::updatePorts(const QList<PortState>& before, const QList<PortState>& after, int id)
{
    // The states are paired by position, so a longer list's surplus is ignored.
    const int count = qMin(before.size(), after.size());
    for (int i = 0; i < count; ++i) {
        const int port = after.at(i).port;
        const int was = before.at(i).state;
        const int now = after.at(i).state;
        if (was == now)
            continue;
        // The port may be untagged in any VLAN, so it is searched for in all of them. If it was
        // tagged here, that entry goes too, or the VLAN would list the port twice.
        if (now == PortState::Untagged) {
            moveUntagged(port, id);
            if (was == PortState::Tagged)
                takePort(m_records[id], port, true);
        } else if (was == PortState::Untagged) {
            // VLAN 0 gets the port only if it was really taken from this VLAN, which avoids a
            // duplicate. Changing port 3 from untagged to tagged in VLAN 5 leaves it untagged in
            // VLAN 0 and tagged in VLAN 5.
            if (takePort(m_records[id], port, false))
                m_records[DefaultVlan].ports.append({port, false});
            if (now == PortState::Tagged)
                m_records[id].ports.append({port, true});
        } else if (now == PortState::Tagged) {
            // A tagged membership comes on top of the untagged one, so the port's untagged VLAN
            // stays as it is.
            m_records[id].ports.append({port, true});
        } else {
            takePort(m_records[id], port, true);
        }
    }
    // Only these two records can have gained ports; taking a port out of another one keeps its
    // order.
    sortPorts(id);
    sortPorts(DefaultVlan);
    // The whole ports column is reported because an untagged port may have come from any row.
    if (!m_ids.isEmpty())
        Q_EMIT dataChanged(index(0, PortsColumn), index(m_ids.size() - 1, PortsColumn));
}

Vsr::VlanMap VlanModel::toVlanMap() const
{
    Vsr::VlanMap vlans;
    for (const VlanRecord& record : m_records) {
        Vsr::Vlan vlan;
        vlan.id = record.id;
        vlan.name = record.name;
        vlan.description = record.description;
        for (const VlanPort& port : record.ports)
            vlan.ports.insert(port.port, port.tagged ? Vsr::TAGGED : Vsr::UNTAGGED);
        vlans.insert(record.id, vlan);
    }
    return vlans;
}

// Ports count from 0. Going from 6 to 4 removes ports 4 and 5 from every VLAN; going from 4 to 6
// adds them untagged to VLAN 0.
void VlanModel::resizePorts(int count)
{
    for (VlanRecord& record : m_records) {
        record.ports.erase(std::remove_if(record.ports.begin(), record.ports.end(),
                                          [count](const VlanPort& port) { return port.port >= count; }),
                           record.ports.end());
    }
    // Starts at the old count, so it does nothing when the switch shrinks, and m_portsNb must not
    // be updated before it.
    for (int port = m_portsNb; port < count; ++port)
        m_records[DefaultVlan].ports.append({port, false});
    m_portsNb = count;
}

// The port count is kept, so a later resizePorts() still measures from it.
void VlanModel::clear()
{
    beginResetModel();
    m_ids.clear();
    m_records.clear();
    endResetModel();
}

// The result contains markup, so whatever draws it has to treat it as rich text.
QString VlanModel::portsText(const QList<VlanPort>& ports)
{
    QStringList texts;
    for (const VlanPort& port : ports) {
        const QString number = QString::number(port.port);
        texts << (port.tagged ? QStringLiteral("<b>%1</b>").arg(number) : number);
    }
    return texts.join(QStringLiteral(", "));
}

void VlanModel::sortPorts(int id)
{
    // find() is used because operator[] would create a record for an unknown id.
    auto record = m_records.find(id);
    if (record == m_records.end() || record->ports.isEmpty())
        return;
    std::stable_sort(record->ports.begin(), record->ports.end(),
                     [](const VlanPort& a, const VlanPort& b) { return a.port < b.port; });
}

} // namespace Cpn
