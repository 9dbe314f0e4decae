// The ports of a switch and their membership in the VLAN being edited: one
// row per port, its number and its state ("None", "Tagged", "Untagged").
// A port cannot leave the default VLAN 0, so there "None" is ignored.
#ifndef CPN_PORTMODEL_H
#define CPN_PORTMODEL_H

#include "PortState.h"
#include "VlanRecord.h"

#include <QAbstractTableModel>
#include <QList>

class QComboBox;

namespace Cpn
{

class PortModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    using PortState = Cpn::PortState;

    // The port number of a row, for the delegate.
    static const int PortNumberRole = Qt::UserRole + 1;

    PortModel(int portCount, int vlanId, QObject* parent);
    ~PortModel() override;

    // Ports the record lists outside the switch's ports are skipped.
    void setVlan(const VlanRecord& vlan);
    QList<PortState> states() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Takes a state text in the edit role; anything else changes nothing.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The plain texts of the states, shown and accepted as they are.
    static QString stateText(int state);

public Q_SLOTS:
    void cbChanged(int port, QComboBox* cb);

private:
    QList<PortState> m_states;
    int m_vlanId;
};

} // namespace Cpn

#endif // CPN_PORTMODEL_H
