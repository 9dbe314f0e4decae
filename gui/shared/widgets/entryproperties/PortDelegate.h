// The combo box that sets a port's state in the VLAN properties dialog:
// "None" (not offered for the default VLAN 0), "Untagged", "Tagged".
#ifndef CPN_PORTDELEGATE_H
#define CPN_PORTDELEGATE_H

#include "PortState.h"

#include <QHash>
#include <QList>
#include <QStyledItemDelegate>

class QComboBox;

namespace Cpn
{

class PortDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    PortDelegate(const QList<PortState>& states, int vlanId, QObject* parent);
    ~PortDelegate() override;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

Q_SIGNALS:
    void cbChanged(int id, QComboBox* cb);

public Q_SLOTS:
    // idx is the port number whose combo changed.
    void comboBoxChanged(int idx);

private:
    mutable QHash<int, QComboBox*> m_combos;
    QList<PortState> m_states;
    int m_vlanId;
};

} // namespace Cpn

#endif // CPN_PORTDELEGATE_H
