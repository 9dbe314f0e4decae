/*
 * Tree row for a node, labelled with its name and its number of children, such as alpha(3). The
 * number is read at each query, so a change of children needs a repaint of this row.
 */
#include "NodeContentItem.h"

#include <ResourceCache.h>

namespace Cpn
{

NodeContentItem::NodeContentItem(const QString& nodeName, QObject* parent)
    : TreeModelItem(1, parent)
    , m_nodeName(nodeName)
{
}

QString NodeContentItem::nodeName() const
{
    return m_nodeName;
}

int NodeContentItem::itemType() const
{
    return 1;
}

int NodeContentItem::columnCount() const
{
    return parentItem() ? parentItem()->columnCount() : TreeModelItem::columnCount();
}

QVariant NodeContentItem::data(int column, int role) const
{
    if (role == Qt::DecorationRole)
        return iconFromResource(QStringLiteral(":/icons/node--32.svgh"));
    // The raw name, without count or translated placeholder, is what TopologyContentModel uses to
    // find the node again.
    if (role == Qt::UserRole)
        return m_nodeName;
    if (column == 0 && (role == Qt::DisplayRole || role == Qt::EditRole)) {
        const QString name = m_nodeName.isEmpty() ? tr("Undefined") : m_nodeName;
        return QStringLiteral("%1(%2)").arg(name).arg(childCount());
    }
    return TreeModelItem::data(column, role);
}

} // namespace Cpn
