// The one table of the platform's user accounts that the whole client
// shares: one row per user of the session's user manager, kept current from
// the manager's signals. The main window creates it, binds it at each login
// with setUserManager() and empties it with clear() at each disconnection.
#ifndef CPN_USERSMODEL_H
#define CPN_USERSMODEL_H

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

namespace VsrClient
{
class UserManager;
}

namespace Cpn
{

class UsersModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // A user's record as the manager's cache held it at its last add,
    // change or rebuild.
    struct UserRow
    {
        qlonglong id = 0;
        bool enabled = false;
        QString name;
        QString firstName;
        QString lastName;
        qlonglong createdOn = 0;
        qlonglong modifiedOn = 0;
        QList<qlonglong> groupIds;
    };

    explicit UsersModel(QObject* parent = nullptr);
    ~UsersModel() override;

    // Follows the manager (not owned) and fills the rows from its cache.
    void setUserManager(VsrClient::UserManager* manager);
    // Drops the manager and every row.
    void clear();

    // The user id of a row; -1 outside the rows.
    qlonglong userId(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private Q_SLOTS:
    void _buildData();
    void _userAdded(qlonglong newUserID);
    void _userChanged(qlonglong userID);
    void _userDeleted(qlonglong deletedUserID);

private:
    QString toolTip(qlonglong id, const UserRow& row) const;

    // Guarded: the session deletes its manager at disconnection, and a model
    // left bound to it must not read it afterwards.
    QPointer<VsrClient::UserManager> userManager;
    QList<qlonglong> userIds;
    QHash<qlonglong, UserRow> users;
};

} // namespace Cpn

#endif // CPN_USERSMODEL_H
