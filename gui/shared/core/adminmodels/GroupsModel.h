// The one table of the platform's user groups that the client shares: one
// row per group of the session's user manager, kept current from the
// manager's signals. The main window creates it, binds it at each login with
// setUserManager() and empties it with clear() at each disconnection.
#ifndef CPN_GROUPSMODEL_H
#define CPN_GROUPSMODEL_H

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

class GroupsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // A group's record as the manager's cache held it at its last add,
    // change or rebuild.
    struct GroupRow
    {
        qlonglong id = 0;
        QString name;
        qlonglong createdOn = 0;
        qlonglong modifiedOn = 0;
        QList<qlonglong> memberIds;
    };

    explicit GroupsModel(QObject* parent = nullptr);
    ~GroupsModel() override;

    // Follows the manager (not owned) and fills the rows from its cache.
    void setUserManager(VsrClient::UserManager* manager);
    // Drops the manager and every row.
    void clear();

    // The group id of a row; -1 outside the rows.
    qlonglong groupId(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private Q_SLOTS:
    void _buildData();
    void _groupAdded(qlonglong groupID);
    void _groupChanged(qlonglong groupID);
    void _groupDeleted(qlonglong deletedGroupID);

private:
    // Guarded: the session deletes its manager at disconnection.
    QPointer<VsrClient::UserManager> userManager;
    QList<qlonglong> groupIds;
    QHash<qlonglong, GroupRow> groups;
};

} // namespace Cpn

#endif // CPN_GROUPSMODEL_H
