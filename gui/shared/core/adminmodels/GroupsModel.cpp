/*
 * Keeps a table of user groups in two parts: a list of ids that fixes the row order and a hash
 * from id to a copied record. setUserManager() connects to a manager and rebuilds both, and the
 * manager's signals then update one group at a time. data() answers from the copies, except for
 * the member names, which it asks the manager for. Both containers are changed together inside
 * each reset, insertion or removal, so every listed id has its record.
 */
#include "GroupsModel.h"

#include "AdminModelText.h"

#include <libvsrclient/UserManager.h>

#include <korrin/usermanager.h>

namespace Cpn
{

namespace
{

const int GroupColumnCount = 4;

// Copies the fields out of the shared record, so that a cell read later does not depend on the
// manager's object. The group must not be null; both callers check first.
GroupsModel::GroupRow groupRowOf(const Korrin::GroupPtr& group)
{
    GroupsModel::GroupRow row;
    row.id = group->id;
    row.name = group->name;
    row.createdOn = group->createdOn;
    row.modifiedOn = group->modifiedOn;
    row.memberIds = toIdList(group->members);
    return row;
}

} // namespace

GroupsModel::GroupsModel(QObject* parent) :
    QAbstractTableModel(parent)
{
}

GroupsModel::~GroupsModel() = default;

void GroupsModel::setUserManager(VsrClient::UserManager* manager)
{
    // Setting the manager that is already bound skips this, and the unique connections below then
    // keep each signal single.
    if(userManager && userManager != manager)
    {
        disconnect(userManager, nullptr, this, nullptr);
    }
    userManager = manager;
    if(manager)
    {
        connect(manager, &VsrClient::UserManager::groupAdded, this, &GroupsModel::_groupAdded, Qt::UniqueConnection);
        connect(manager, &VsrClient::UserManager::groupChanged, this, &GroupsModel::_groupChanged,
                Qt::UniqueConnection);
        connect(manager, &VsrClient::UserManager::groupRemoved, this, &GroupsModel::_groupDeleted,
                Qt::UniqueConnection);
    }
    // Runs for a null manager too, which leaves the table empty.
    _buildData();
}

void GroupsModel::clear()
{
    // Nothing of an ended session may reach the rows any more.
    if(userManager)
    {
        disconnect(userManager, nullptr, this, nullptr);
    }
    userManager = nullptr;
    beginResetModel();
    groupIds.clear();
    groups.clear();
    endResetModel();
}

qlonglong GroupsModel::groupId(int row) const
{
    return row >= 0 && row < groupIds.size() ? groupIds.at(row) : -1;
}

int GroupsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : groupIds.size();
}

int GroupsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : GroupColumnCount;
}

QVariant GroupsModel::data(const QModelIndex& index, int role) const
{
    // The manager is tested even though most cells come from the copies: once it is destroyed, the
    // rows left until clear() or a new binding show nothing.
    if(!index.isValid() || !userManager || index.row() >= groupIds.size())
    {
        return QVariant();
    }
    if(role == Qt::TextAlignmentRole)
    {
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    // Other roles leave before the record is copied out of the hash, as views ask for many roles
    // per cell.
    if(role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::UserRole)
    {
        return QVariant();
    }
    const GroupRow row = groups.value(groupIds.at(index.row()));
    if(role == Qt::UserRole)
    {
        // The id is given for every column, so a caller can use whichever cell of the row it has.
        return row.id;
    }
    switch(index.column())
    {
    case 0:
        return row.name;
    case 1:
        return adminDateText(row.createdOn);
    case 2:
        return adminDateText(row.modifiedOn);
    case 3:
        // Only member ids are stored; the names are looked up at each read, after the ids are
        // converted back to the sequence type the manager takes.
        return userManager->userNames(toLongList(row.memberIds)).join(QStringLiteral(", "));
    default:
        return QVariant();
    }
}

QVariant GroupsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if(orientation != Qt::Horizontal || role != Qt::DisplayRole)
    {
        return QVariant();
    }
    switch(section)
    {
    case 0:
        return tr("Name");
    case 1:
        return tr("Created");
    case 2:
        return tr("Modified");
    case 3:
        return tr("Users");
    default:
        return QVariant();
    }
}

void GroupsModel::_buildData()
{
    beginResetModel();
    groupIds.clear();
    groups.clear();
    if(userManager)
    {
        const QList<Korrin::GroupPtr> all = userManager->groups();
        for(const Korrin::GroupPtr& group : all)
        {
            // Null entries are passed over before the id is read, so the row count can be lower
            // than the manager's list.
            if(!group)
            {
                continue;
            }
            groupIds.append(group->id);
            groups.insert(group->id, groupRowOf(group));
        }
    }
    endResetModel();
}

void GroupsModel::_groupAdded(qlonglong groupID)
{
    const Korrin::GroupPtr group = userManager ? userManager->getGroup(groupID) : Korrin::GroupPtr();
    // The manager announces only groups it has cached; one it no longer
    // has gets no row.
    if(!group)
    {
        return;
    }
    // The new row's number is the count before the append: with three groups listed, rows 0 to 2,
    // the new one becomes row 3.
    const int row = groupIds.size();
    beginInsertRows(QModelIndex(), row, row);
    groupIds.append(groupID);
    groups.insert(groupID, groupRowOf(group));
    endInsertRows();
}

void GroupsModel::_groupChanged(qlonglong groupID)
{
    const int row = groupIds.indexOf(groupID);
    // A change to a group that has no row is ignored; it does not add one.
    if(row < 0 || !userManager)
    {
        return;
    }
    const Korrin::GroupPtr group = userManager->getGroup(groupID);
    // If the manager no longer has the group, the last copy stays on show until the removal signal
    // or a rebuild takes the row away.
    if(group)
    {
        groups.insert(groupID, groupRowOf(group));
    }
    // Covers columns 0 to 3, since the signal does not say which field changed.
    Q_EMIT dataChanged(index(row, 0), index(row, GroupColumnCount - 1), {});
}

void GroupsModel::_groupDeleted(qlonglong deletedGroupID)
{
    const int row = groupIds.indexOf(deletedGroupID);
    if(row < 0)
    {
        return;
    }
    beginRemoveRows(QModelIndex(), row, row);
    // The later rows move up by one; the hash is keyed by id, not by row, so nothing in it needs
    // renumbering.
    groupIds.removeAt(row);
    groups.remove(deletedGroupID);
    endRemoveRows();
}

} // namespace Cpn
