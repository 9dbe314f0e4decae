/*
 * Lists the API keys of the current session's user manager as a flat table. The constructor
 * subscribes to the main window's logins and logouts, then runs the login slot once by hand for a
 * session that is already open. Login leads through setUserManager() to a full rebuild; after that
 * the manager's signals add, refresh or remove single rows. Only ids are stored, so data() asks
 * the manager for each cell, and a logout drops both the manager and the ids.
 */
#include "ApiKeysModel.h"

#include "AdminModelText.h"
#include "MainWindowSessions.h"

#include <CapronaSession.h>

#include <libvsrclient/UserManager.h>

#include <korrin/usermanager.h>

#include <algorithm>

namespace Cpn
{

namespace
{

const int ApiKeyColumnCount = 3;

} // namespace

ApiKeysModel::ApiKeysModel(QObject* parent) :
    QAbstractTableModel(parent)
{
    // Without a main window nothing is connected, and the model then knows only the session that
    // is open at this moment.
    followMainWindowSessions(this, SLOT(_connectedSlot(Cpn::CapronaSession*)), SLOT(_disconnectedSlot()));
    // Without an open session the model stays empty until the next login.
    _connectedSlot(CapronaSession::instance());
}

ApiKeysModel::~ApiKeysModel() = default;

void ApiKeysModel::setUserManager(VsrClient::UserManager* manager)
{
    // Cuts the old manager off before the pointer moves on; otherwise its signals would go on
    // changing rows that belong to the new one.
    if(userManager && userManager != manager)
    {
        disconnect(userManager, nullptr, this, nullptr);
    }
    userManager = manager;
    if(manager)
    {
        // The unique connections let the same manager be set again without each signal arriving
        // twice, which would insert every added key as two rows.
        connect(manager, &VsrClient::UserManager::apiKeyAdded, this, &ApiKeysModel::_apiKeyAdded,
                Qt::UniqueConnection);
        connect(manager, &VsrClient::UserManager::apiKeyChanged, this, &ApiKeysModel::_apiKeyChanged,
                Qt::UniqueConnection);
        connect(manager, &VsrClient::UserManager::apiKeyRemoved, this, &ApiKeysModel::_apiKeyDeleted,
                Qt::UniqueConnection);
    }
    _buildData();
}

int ApiKeysModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : keyIds.size();
}

int ApiKeysModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ApiKeyColumnCount;
}

QVariant ApiKeysModel::data(const QModelIndex& index, int role) const
{
    // The guarded pointer turns null when the manager is destroyed, so rows that are still listed
    // until the next reset give empty cells instead of reaching a dead object.
    if(!index.isValid() || !userManager || index.row() >= keyIds.size() || index.column() >= ApiKeyColumnCount)
    {
        return QVariant();
    }
    const qlonglong id = keyIds.at(index.row());
    switch(role)
    {
    case Qt::TextAlignmentRole:
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::UserRole:
        return id;
    case Qt::DisplayRole:
    case Qt::EditRole: {
        // The key itself stays in the user manager; the table, its filter
        // and its sorting see the masked form only.
        if(index.column() == 1)
        {
            return maskedApiKey(userManager->apiKeyValue(id));
        }
        const Korrin::ApiKeyPtr key = userManager->getApiKey(id);
        // A listed id may have no record in the manager; its user and description cells are then
        // blank.
        if(!key)
        {
            return QString();
        }
        return index.column() == 0 ? userManager->userName(key->userId) : key->description;
    }
    default:
        return QVariant();
    }
}

QVariant ApiKeysModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if(orientation == Qt::Horizontal && role == Qt::DisplayRole)
    {
        switch(section)
        {
        case 0:
            return tr("User");
        case 1:
            return tr("Key");
        case 2:
            return tr("Description");
        default:
            break;
        }
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

void ApiKeysModel::_connectedSlot(Cpn::CapronaSession* session)
{
    // A null session, or one without a user manager, leaves the model as it is.
    if(session && session->userManager())
    {
        setUserManager(session->userManager());
    }
}

void ApiKeysModel::_disconnectedSlot()
{
    // Nothing of an ended session may reach the rows any more.
    if(userManager)
    {
        disconnect(userManager, nullptr, this, nullptr);
    }
    userManager = nullptr;
    beginResetModel();
    keyIds.clear();
    endResetModel();
}

void ApiKeysModel::_buildData()
{
    beginResetModel();
    keyIds = userManager ? userManager->apiKeyIds() : QList<qlonglong>();
    // Only a rebuild sorts. With ids 3 and 7 listed, a key 5 added later goes to the end, giving
    // 3, 7, 5 until the next rebuild.
    std::sort(keyIds.begin(), keyIds.end());
    endResetModel();
}

void ApiKeysModel::_apiKeyAdded(qlonglong id)
{
    const int row = keyIds.size();
    beginInsertRows(QModelIndex(), row, row);
    keyIds.append(id);
    endInsertRows();
}

void ApiKeysModel::_apiKeyChanged(qlonglong id)
{
    const int row = keyIds.indexOf(id);
    if(row < 0)
    {
        return;
    }
    // The empty role list tells views that every role of the row may have changed.
    Q_EMIT dataChanged(index(row, 0), index(row, ApiKeyColumnCount - 1), {});
}

void ApiKeysModel::_apiKeyDeleted(qlonglong id)
{
    const int row = keyIds.indexOf(id);
    if(row < 0)
    {
        return;
    }
    // The row must be announced while the id is still in the list, as views and proxies rely on
    // the old row count at that point.
    beginRemoveRows(QModelIndex(), row, row);
    keyIds.removeAt(row);
    endRemoveRows();
}

} // namespace Cpn
