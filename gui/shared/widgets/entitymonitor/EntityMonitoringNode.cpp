/*
 * Holds the text of one monitor row and serves it to the view, label in column 0 and figure with
 * unit in column 1.
 */
#include "EntityMonitoringNode.h"

namespace Cpn
{

EntityMonitoringNode::EntityMonitoringNode(const QString& name, const QString& unit, QObject* parent) :
    TreeModelItem(2, parent), m_name(name), m_unit(unit)
{
}

void EntityMonitoringNode::setValue(const QString& value, const QString& unit)
{
    if (!unit.isEmpty())
        m_unit = unit;
    m_value = value;
    // Only column 1 is reported, since the label never changes after construction.
    emit itemChanged(this, 1);
}

QString EntityMonitoringNode::name() const
{
    return m_name;
}

Qt::ItemFlags EntityMonitoringNode::flags(const QModelIndex& index) const
{
    return TreeModelItem::flags(index);
}

QVariant EntityMonitoringNode::data(int column, int role) const
{
    if (role == Qt::DisplayRole) {
        if (column == 0)
            return m_name;
        // The negative width pads the unit on the right to ten characters: "B" is followed by nine
        // spaces.
        if (column == 1)
            return QStringLiteral("%1 %2").arg(m_value).arg(m_unit, -10, QLatin1Char(' '));
    }
    if (role == Qt::TextAlignmentRole && (column == 0 || column == 1))
        return int(Qt::AlignLeft);
    return TreeModelItem::data(column, role);
}

} // namespace Cpn
