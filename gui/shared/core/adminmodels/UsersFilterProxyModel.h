// The users table's state filter: keeps enabled and/or disabled users, and
// users with and/or without a session, from the users model's roles. The
// text filter is a second proxy behind this one.
#ifndef CPN_USERSFILTERPROXYMODEL_H
#define CPN_USERSFILTERPROXYMODEL_H

#include <QSortFilterProxyModel>

namespace Cpn
{

class UsersFilterProxyModel : public QSortFilterProxyModel
{
public:
    explicit UsersFilterProxyModel(QObject* parent = nullptr);

    // Each refilters at once.
    void setShowEnabled(bool show);
    void setShowDisabled(bool show);
    void setShowOnline(bool show);
    void setShowOffline(bool show);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    bool showEnabled = true;
    bool showDisabled = true;
    bool showOnline = true;
    bool showOffline = true;
};

} // namespace Cpn

#endif // CPN_USERSFILTERPROXYMODEL_H
