/*
 * Copies the item's lists at construction and serves them as a table; acls() hands the edited copy
 * out and setAcls() replaces it whole. Names, level labels and new lists come from the session's
 * access-list manager, fetched each time it is needed. Without one the rows remain, but adding and
 * removing do nothing. Changes are wrapped in the matching begin and end calls, which views need
 * to stay in step.
 */
#include "AccessRightModel.h"

#include <CapronaSession.h>

#include <common/entries.h>
#include <korrin/AccessRightsHelper.h>
#include <libvsrclient/ACLManager.h>
#include <libvsrclient/CatalogItem.h>

namespace Cpn
{

VsrClient::ACLManager* AccessRightModel::sessionAclManager()
{
    CapronaSession* session = CapronaSession::instance();
    return session ? session->aclManager() : nullptr;
}

// A null item is accepted and gives an empty table.
AccessRightModel::AccessRightModel(VsrClient::CatalogItem* item, QObject* parent) :
    QAbstractTableModel(parent),
    item(item),
    lists(item ? item->acls() : Korrin::ACLList())
{
}

int AccessRightModel::rowCount(const QModelIndex& parent) const
{
    // Qt expects a table's cells to have no children, hence 0 for a valid parent.
    return parent.isValid() ? 0 : lists.size();
}

int AccessRightModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant AccessRightModel::data(const QModelIndex& index, int role) const
{
    if(!index.isValid() || index.row() >= lists.size())
    {
        return QVariant();
    }
    const Korrin::AccessControlList& acl = lists.at(index.row());
    // The raw subject key is the same for every column and is answered before the manager is
    // fetched, so it is available without a session.
    if(role == Qt::UserRole)
    {
        return acl.subject;
    }
    if(role != Qt::DisplayRole)
    {
        return QVariant();
    }
    VsrClient::ACLManager* aclManager = sessionAclManager();
    switch(index.column())
    {
    case 0:
        return aclManager ? aclManager->subjectName(acl.subject) : tr("ERROR:Invalid");
    case 1:
        // The label is worked out from the item's target together with the rights, so this column
        // stays blank without an item.
        return aclManager && item
                   ? aclManager->accessLevelName(Vsr::CatalogItemPtr::dynamicCast(item->aclTarget()), acl.rights)
                   : QVariant();
    default:
        return QVariant();
    }
}

QVariant AccessRightModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if(orientation == Qt::Horizontal && role == Qt::DisplayRole)
    {
        switch(section)
        {
        case 0:
            return tr("Name");
        case 1:
            return tr("Permission Level");
        case 2:
            return QString();
        default:
            break;
        }
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Korrin::ACLList AccessRightModel::acls() const
{
    return lists;
}

void AccessRightModel::setAcls(const Korrin::ACLList& acls)
{
    beginResetModel();
    lists = acls;
    endResetModel();
}

void AccessRightModel::appendShare(const Korrin::ACLTargetPtr& target, const QString& subject,
                                   const QStringList& suffixes)
{
    VsrClient::ACLManager* manager = sessionAclManager();
    if(!manager)
    {
        return;
    }
    const Korrin::AccessControlList acl = manager->makeACL(target, subject, suffixes);
    // The new row's number is the old size: with three lists it is row 3. Existing subjects are
    // not looked for, so a second share for one adds a second row.
    beginInsertRows(QModelIndex(), lists.size(), lists.size());
    lists.append(acl);
    endInsertRows();
}

void AccessRightModel::removeSubject(const Korrin::ACLTargetPtr& target, const QString& subject)
{
    VsrClient::ACLManager* manager = sessionAclManager();
    Korrin::AccessRightsHelper* helper = manager ? manager->accessRightsHelper() : nullptr;
    // Lists hold their target as a key string, so the object is turned into its key before
    // comparing. An empty key also covers a missing manager, helper or target.
    const QString key = helper && target ? helper->targetKeyFromObject(target) : QString();
    if(key.isEmpty() || lists.isEmpty())
    {
        return;
    }
    for(int row = 0; row < lists.size(); ++row)
    {
        if(lists.at(row).target == key && lists.at(row).subject == subject)
        {
            beginRemoveRows(QModelIndex(), row, row);
            lists.removeAt(row);
            endRemoveRows();
            // Stopping here keeps later duplicates and avoids going on with a row number that the
            // removal has shifted.
            return;
        }
    }
}

} // namespace Cpn
