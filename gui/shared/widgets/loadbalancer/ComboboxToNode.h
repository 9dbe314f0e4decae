#ifndef CPN_COMBOBOXTONODE_H
#define CPN_COMBOBOXTONODE_H

#include <QObject>
#include <QPointer>

class QComboBox;

namespace Cpn
{

class LoadBalancerDialog;

// Turns one entity's node combo box and check box into calls of the load
// balancer with the entity's id.
class ComboboxToNode : public QObject
{
    Q_OBJECT

public:
    ComboboxToNode(qlonglong id, LoadBalancerDialog* receiver, QComboBox* comboBox);
    ~ComboboxToNode() override;

    qlonglong id() const;
    void setComboBox(QComboBox* comboBox);

Q_SIGNALS:
    void comboboxChange(qlonglong id, QString newNodeName);
    void checkboxChange(qlonglong id, int state);

public Q_SLOTS:
    void comboboxChangeSlot(int index);
    void checkboxChangeSlot(bool checked);

private:
    qlonglong m_id;
    QPointer<QComboBox> m_comboBox;
};

} // namespace Cpn

#endif // CPN_COMBOBOXTONODE_H
