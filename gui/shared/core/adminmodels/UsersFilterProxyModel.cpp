/*
 * Filters users by two independent pairs of switches, enabled or disabled and online or offline.
 * Each setter stores its switch and has Qt run filterAcceptsRow() again over the rows.
 */
#include "UsersFilterProxyModel.h"

namespace Cpn
{

UsersFilterProxyModel::UsersFilterProxyModel(QObject* parent) :
    QSortFilterProxyModel(parent)
{
}

void UsersFilterProxyModel::setShowEnabled(bool show)
{
    showEnabled = show;
    invalidateFilter();
}

void UsersFilterProxyModel::setShowDisabled(bool show)
{
    showDisabled = show;
    invalidateFilter();
}

void UsersFilterProxyModel::setShowOnline(bool show)
{
    showOnline = show;
    invalidateFilter();
}

void UsersFilterProxyModel::setShowOffline(bool show)
{
    showOffline = show;
    invalidateFilter();
}

bool UsersFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    // Column 0 is enough, as the users model answers these two roles alike in every column.
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    const bool enabled = index.data(Qt::UserRole + 2).toBool();
    const bool online = index.data(Qt::UserRole + 3).toBool();
    // A user must pass both pairs: a disabled user who is online needs showDisabled and
    // showOnline.
    if((enabled && !showEnabled) || (!enabled && !showDisabled))
    {
        return false;
    }
    return online ? showOnline : showOffline;
}

} // namespace Cpn
