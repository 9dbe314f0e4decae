/*
 * Maps the subclasses' accessors to the roles of column 0 and turns a change in a service's
 * details into the row's own dataChanged(), which the model listens to.
 */
#include "MonitorItem.h"

#include <QIcon>

namespace Cpn
{

MonitorItem::MonitorItem(QObject* parent) :
    TreeModelItem(1, parent)
{
}

QVariant MonitorItem::data(int column, int role) const
{
    if (column == 0) {
        switch (role) {
        case Qt::DisplayRole:
            return getName();
        case Qt::DecorationRole:
            return QIcon(getPixmap());
        case Qt::ToolTipRole:
            return getToolTip();
        default:
            break;
        }
    }
    return TreeModelItem::data(column, role);
}

void MonitorItem::_infoChangedSlot()
{
    Q_EMIT dataChanged();
}

} // namespace Cpn
