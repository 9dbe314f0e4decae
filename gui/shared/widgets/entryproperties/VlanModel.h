// The VLAN table of a switch while its VLAN page is open: one row per VLAN
// (id, ports, an edit and a delete column). Edits move ports between VLANs
// so that every port stays untagged in exactly one VLAN: a port that leaves
// a VLAN untagged returns to the default VLAN 0.
#ifndef CPN_VLANMODEL_H
#define CPN_VLANMODEL_H

#include "PortState.h"
#include "VlanRecord.h"

#include <common/entries.h>

#include <QAbstractTableModel>
#include <QHash>
#include <QList>

namespace Cpn
{

class VlanModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    using VlanRecord = Cpn::VlanRecord;
    using VlanPort = Cpn::VlanPort;

    enum Column
    {
        IdColumn,
        PortsColumn,
        EditColumn,
        DeleteColumn,
        ColumnCount
    };

    enum Role
    {
        DescriptionRole = Qt::UserRole + 1,
        NameRole,
        RowIdRole,
        IdRole
    };

    VlanModel(const Vsr::VlanMap& vlans, QObject* parent);
    ~VlanModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The name and the description of the row's VLAN; no change signal.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    void setPortsNb(int portsNb);
    int portsNb() const;

    // A default record for an unknown id.
    VlanRecord vlan(int id) const;
    QList<int> ids() const;
    void addVlan(const VlanRecord& vlan);
    // The VLAN's untagged ports return to VLAN 0.
    void removeVlan(int id);
    // Applies the changes from before to after (one state per port, in port
    // order) to VLAN id and the VLANs that give or take its ports.
    void updatePorts(const QList<PortState>& before, const QList<PortState>& after, int id);
    Vsr::VlanMap toVlanMap() const;

    // Keeps the table in step with a new port count.
    void resizePorts(int count);
    void clear();

    // "1, <b>2</b>, 3": tagged ports in bold.
    static QString portsText(const QList<VlanPort>& ports);

private:
    void sortPorts(int id);
    // Removes the first element for port with that tagged flag.
    static bool takePort(VlanRecord& record, int port, bool tagged);
    // Moves port, untagged, out of the VLAN holding it untagged into id.
    void moveUntagged(int port, int id);

    QList<int> m_ids;
    QHash<int, VlanRecord> m_records;
    int m_portsNb = 0;
};

} // namespace Cpn

#endif // CPN_VLANMODEL_H
