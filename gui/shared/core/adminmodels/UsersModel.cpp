/*
 * Presents the users of a user manager as a table, from an ordered list of ids and a hash of
 * copied records. setUserManager() binds the manager's signals and rebuilds everything; each later
 * signal touches one row, and clear() unbinds and empties the model. Names, dates and the enabled
 * state come from the copies, while group names, the online state and the tooltip's sessions are
 * asked of the manager at each read. The raw id, enabled and online roles serve code such as the
 * state filter, which needs values and not translated text.
 */
#include "UsersModel.h"

#include "AdminModelText.h"

#include <libvsrclient/UserManager.h>

#include <korrin/sessionManager.h>
#include <korrin/usermanager.h>

namespace Cpn
{

namespace
{

const int UserColumnCount = 9;

// Takes a copy of the fields the table shows. The user must not be null; group membership is kept
// as ids, to be turned into names when a cell is read.
UsersModel::UserRow userRowOf(const Korrin::UserPtr& user)
{
    UsersModel::UserRow row;
    row.id = user->id;
    row.enabled = user->isEnabled;
    row.name = user->name;
    row.createdOn = user->createdOn;
    row.modifiedOn = user->modifiedOn;
    row.groupIds = toIdList(user->groups);
    row.firstName = user->firstname;
    row.lastName = user->lastname;
    return row;
}

} // namespace

UsersModel::UsersModel(QObject* parent) :
    QAbstractTableModel(parent)
{
}

UsersModel::~UsersModel() = default;

void UsersModel::setUserManager(VsrClient::UserManager* manager)
{
    // A manager being replaced must be silenced first, or its late signals would be applied to the
    // new manager's rows.
    if(userManager && userManager != manager)
    {
        disconnect(userManager, nullptr, this, nullptr);
    }
    userManager = manager;
    if(manager)
    {
        // Binding the same manager again makes no second connection; with two, one new user would
        // be given two rows.
        connect(manager, &VsrClient::UserManager::userAdded, this, &UsersModel::_userAdded, Qt::UniqueConnection);
        connect(manager, &VsrClient::UserManager::userRemoved, this, &UsersModel::_userDeleted, Qt::UniqueConnection);
        connect(manager, &VsrClient::UserManager::userChanged, this, &UsersModel::_userChanged, Qt::UniqueConnection);
    }
    // Rebuilds even when the manager is unchanged or null; with null the table ends up empty.
    _buildData();
}

void UsersModel::clear()
{
    // Nothing of an ended session may reach the rows any more.
    if(userManager)
    {
        disconnect(userManager, nullptr, this, nullptr);
    }
    userManager = nullptr;
    beginResetModel();
    userIds.clear();
    users.clear();
    endResetModel();
}

qlonglong UsersModel::userId(int row) const
{
    // A negative row is checked for as well, so the row of an invalid index can be passed straight
    // in and gives -1.
    return row >= 0 && row < userIds.size() ? userIds.at(row) : -1;
}

int UsersModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : userIds.size();
}

int UsersModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : UserColumnCount;
}

QVariant UsersModel::data(const QModelIndex& index, int role) const
{
    // The manager may be destroyed while rows are still listed. This test gives empty cells then,
    // and lets the code below, toolTip() included, use the manager without asking again.
    if(!index.isValid() || !userManager || index.row() >= userIds.size())
    {
        return QVariant();
    }
    const qlonglong id = userIds.at(index.row());
    // A copy, and a default record with empty names if the id were not in the hash.
    const UserRow row = users.value(id);

    switch(role)
    {
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch(index.column())
        {
        case 0:
            // Given as a number and not as text, so a proxy that sorts by this role puts 9 before
            // 10.
            return id;
        case 1:
            return row.name;
        case 2:
            return row.firstName;
        case 3:
            return row.lastName;
        case 4:
            return adminDateText(row.createdOn);
        case 5:
            return adminDateText(row.modifiedOn);
        case 6:
            // The ids are converted back to the sequence type the manager takes, and the names are
            // fetched afresh at each read.
            return userManager->groupNames(toLongList(row.groupIds)).join(QStringLiteral(", "));
        case 7:
            return row.enabled ? tr("-") : tr("Disabled");
        case 8:
            // Not part of the copied record: the manager is asked each time, so a repaint shows
            // the present state.
            return userManager->isUserConnected(id) ? tr("Online") : tr("-");
        default:
            return QVariant();
        }
    case Qt::ToolTipRole:
        return toolTip(id, row);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    // These three roles do not depend on the column. UsersFilterProxyModel reads the enabled and
    // online ones from column 0, so their numbers must stay the same in both classes.
    case Qt::UserRole + 1:
        return id;
    case Qt::UserRole + 2:
        return row.enabled;
    case Qt::UserRole + 3:
        return userManager->isUserConnected(id);
    default:
        return QVariant();
    }
}

// Builds rich text in steps: login, name if there is one, enabled state, then one line per
// session. It uses the manager unchecked, so it may be called only after a test like the one in
// data().
QString UsersModel::toolTip(qlonglong id, const UserRow& row) const
{
    // User text is escaped so that a name containing "<b>" is shown as typed and does not become
    // markup. Each part is formatted before it is appended, so a "%1" in a name is not taken for a
    // placeholder by a later arg().
    QString text = tr("<b>Login:&nbsp;</b><i>%1</i>").arg(row.name.toHtmlEscaped());

    const QString first = row.firstName.toHtmlEscaped();
    const QString last = row.lastName.toHtmlEscaped();
    QString fullName;
    if(!first.isEmpty() && !last.isEmpty())
    {
        // Both names are filled in by one arg() call; with two chained calls, a first name
        // containing "%2" would have the last name put into it.
        fullName = QStringLiteral("%1&nbsp;%2").arg(first, last);
    }
    else
    {
        // With one name missing the other stands alone, without a stray space; with both missing
        // the result is empty and the name line is left out.
        fullName = first.isEmpty() ? last : first;
    }
    if(!fullName.isEmpty())
    {
        text += tr("<br/><b>Name:&nbsp;</b><i>%1</i>").arg(fullName);
    }

    text += tr("<br/>Enabled:&nbsp;%1").arg(row.enabled ? tr("Yes") : tr("No"));

    const QHash<QString, Korrin::SessionInfo> sessions = userManager->userSessions(id);
    if(!sessions.isEmpty())
    {
        text += tr("<br/>Current&nbsp;session(s):");
        // One user can have several sessions, keyed by session id. A hash has no fixed order, so
        // the lines may come in any order.
        for(auto it = sessions.cbegin(); it != sessions.cend(); ++it)
        {
            // The address and the session id come from the server.
            text += tr("<br/>Connected&nbsp;from&nbsp;%1&nbsp;since&nbsp;%2&nbsp;(%3)")
                        .arg(it.value().clientAddress.toHtmlEscaped(), adminDateText(it.value().createdOn),
                             it.key().toHtmlEscaped());
        }
    }
    return text;
}

QVariant UsersModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if(orientation == Qt::Horizontal && role == Qt::DisplayRole)
    {
        switch(section)
        {
        case 0:
            return tr("ID");
        case 1:
            return tr("Username");
        case 2:
            return tr("First name");
        case 3:
            return tr("Last name");
        case 4:
            return tr("Created");
        case 5:
            return tr("Last modified");
        case 6:
            return tr("Groups");
        case 7:
            return tr("State");
        case 8:
            return tr("Login status");
        default:
            break;
        }
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

void UsersModel::_buildData()
{
    // The reset encloses both the emptying and the refilling, so views drop their old indexes and
    // read the rows only once they are complete.
    beginResetModel();
    userIds.clear();
    users.clear();
    if(userManager)
    {
        const QList<Korrin::UserPtr> all = userManager->users();
        for(const Korrin::UserPtr& user : all)
        {
            if(!user)
            {
                continue;
            }
            // Rows follow the order of the manager's list; users added later go to the end.
            userIds.append(user->id);
            users.insert(user->id, userRowOf(user));
        }
    }
    endResetModel();
}

void UsersModel::_userAdded(qlonglong newUserID)
{
    const Korrin::UserPtr user = userManager ? userManager->getUser(newUserID) : Korrin::UserPtr();
    // The manager announces only users it has cached; one it no longer has
    // gets no row.
    if(!user)
    {
        return;
    }
    const int row = userIds.size();
    // Announced with the row number the user is about to get, which is the count before the
    // append, and closed only when the id and the record are both in place.
    beginInsertRows(QModelIndex(), row, row);
    userIds.append(newUserID);
    users.insert(newUserID, userRowOf(user));
    endInsertRows();
}

void UsersModel::_userChanged(qlonglong userID)
{
    const int row = userIds.indexOf(userID);
    // A change to a user without a row is dropped, and so is one that arrives when the manager is
    // gone.
    if(row < 0 || !userManager)
    {
        return;
    }
    const Korrin::UserPtr user = userManager->getUser(userID);
    // Without a record the old copy stays, but the row is still reported below, because the cells
    // read from the manager may differ.
    if(user)
    {
        users.insert(userID, userRowOf(user));
    }
    // The whole row, columns 0 to 8, is reported for all roles, which also makes a state filter
    // behind this model test the user again.
    Q_EMIT dataChanged(index(row, 0), index(row, UserColumnCount - 1), {});
}

void UsersModel::_userDeleted(qlonglong deletedUserID)
{
    // An unknown id must stop here, since removing row -1 would break the model's contract with
    // its views.
    const int row = userIds.indexOf(deletedUserID);
    if(row < 0)
    {
        return;
    }
    beginRemoveRows(QModelIndex(), row, row);
    // Removing row 1 of three moves the old row 2 to row 1; the records are found by id and are
    // not affected.
    userIds.removeAt(row);
    users.remove(deletedUserID);
    endRemoveRows();
}

} // namespace Cpn
