/*
 * Adds an entity id to the changes of a combo box and a check box and passes them on, as
 * comboboxChange and checkboxChange, to the LoadBalancerDialog if one is given.
 */
#include "ComboboxToNode.h"

#include "LoadBalancerDialog.h"
#include "LoadBalancerRow.h"

#include <QComboBox>

namespace Cpn
{

ComboboxToNode::ComboboxToNode(qlonglong id, LoadBalancerDialog* receiver, QComboBox* comboBox) :
    m_id(id), m_comboBox(comboBox)
{
    if (receiver) {
        connect(this, &ComboboxToNode::comboboxChange, receiver, &LoadBalancerDialog::nodeChangeToComboboxSlot);
        connect(this, &ComboboxToNode::checkboxChange, receiver, &LoadBalancerDialog::nodeChangeToCheckSlot);
    }
}

ComboboxToNode::~ComboboxToNode() = default;

qlonglong ComboboxToNode::id() const
{
    return m_id;
}

void ComboboxToNode::setComboBox(QComboBox* comboBox)
{
    m_comboBox = comboBox;
}

void ComboboxToNode::comboboxChangeSlot(int index)
{
    if (!m_comboBox)
        return;
    const QVariant data = m_comboBox->itemData(index, Qt::UserRole);
    const QString node = data.toString();
    // Index -1 has no data, so clearing the selection reports nothing.
    if (!data.isValid() || node.isEmpty())
        return;
    // Choosing NoNode locks the box, and any other node unlocks it.
    if (node == LoadBalancerRow::NoNode)
        m_comboBox->setEnabled(false);
    else if (!m_comboBox->isEnabled())
        m_comboBox->setEnabled(true);
    emit comboboxChange(m_id, node);
}

void ComboboxToNode::checkboxChangeSlot(bool checked)
{
    // A ticked box is reported as state 0, an unticked one as 1.
    emit checkboxChange(m_id, checked ? 0 : 1);
}

} // namespace Cpn
