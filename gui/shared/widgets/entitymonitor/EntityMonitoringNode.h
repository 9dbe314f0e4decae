#ifndef CPN_ENTITYMONITORINGNODE_H
#define CPN_ENTITYMONITORINGNODE_H

#include <TreeModelItem.h>

namespace Cpn
{

// One row of the entity monitor: a label, a formatted figure and its unit.
class EntityMonitoringNode : public TreeModelItem
{
    Q_OBJECT

public:
    EntityMonitoringNode(const QString& name, const QString& unit, QObject* parent);

    // Keeps the unit when the new one is empty; reports the value cell.
    void setValue(const QString& value, const QString& unit);
    QString name() const;

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(int column, int role) const override;

private:
    QString m_name;
    QString m_value;
    QString m_unit;
};

} // namespace Cpn

#endif // CPN_ENTITYMONITORINGNODE_H
