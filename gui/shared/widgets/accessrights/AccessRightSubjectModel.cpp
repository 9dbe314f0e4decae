/*
 * Keeps the candidates as pairs of label and subject key, the key being "o" for everyone, or "u."
 * or "g." followed by an id. reload() rebuilds them from the session's user manager, while
 * addSubject() and removeSubject() change one row at a time. Both reload() and addSubject() leave
 * the order unsorted, so sort() has to follow them where order matters.
 */
#include "AccessRightSubjectModel.h"

#include <CapronaSession.h>

#include <libvsrclient/UserManager.h>

#include <QSet>

#include <algorithm>

namespace Cpn
{

AccessRightSubjectModel::AccessRightSubjectModel(const Korrin::ACLList& acls, QObject* parent) :
    QAbstractListModel(parent)
{
    reload(acls);
}

int AccessRightSubjectModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : candidates.size();
}

QVariant AccessRightSubjectModel::data(const QModelIndex& index, int role) const
{
    if(!index.isValid() || index.row() < 0 || index.row() >= candidates.size())
    {
        return QVariant();
    }
    switch(role)
    {
    // The label also answers the edit role, which QCompleter matches against by default.
    case Qt::DisplayRole:
    case Qt::EditRole:
        return candidates.at(index.row()).first;
    case Qt::UserRole:
        return candidates.at(index.row()).second;
    default:
        return QVariant();
    }
}

void AccessRightSubjectModel::reload(const Korrin::ACLList& acls)
{
    beginResetModel();
    candidates.clear();
    // Only the subject is compared, whatever target its list is for.
    QSet<QString> taken;
    for(const Korrin::AccessControlList& acl : acls)
    {
        taken.insert(acl.subject);
    }
    if(!taken.contains(QStringLiteral("o")))
    {
        candidates.append(qMakePair(tr("Everyone"), QStringLiteral("o")));
    }
    CapronaSession* session = CapronaSession::instance();
    VsrClient::UserManager* manager = session ? session->userManager() : nullptr;
    // Without a user manager, "Everyone" is the only candidate there can be.
    if(manager)
    {
        const QList<Korrin::UserPtr> users = manager->users();
        for(const Korrin::UserPtr& user : users)
        {
            // A user named ann with id 7 becomes "User/ann" with key "u.7", and is left out if a
            // list already has that subject. The prefix keeps user 7 apart from group 7.
            const QString key = QStringLiteral("u.%1").arg(user->id);
            if(!taken.contains(key))
            {
                candidates.append(qMakePair(tr("User/%1").arg(user->name), key));
            }
        }
        const QList<Korrin::GroupPtr> groups = manager->groups();
        for(const Korrin::GroupPtr& group : groups)
        {
            const QString key = QStringLiteral("g.%1").arg(group->id);
            if(!taken.contains(key))
            {
                candidates.append(qMakePair(tr("Group/%1").arg(group->name), key));
            }
        }
    }
    endResetModel();
}

void AccessRightSubjectModel::addSubject(const QString& label, const QString& subject)
{
    beginInsertRows(QModelIndex(), candidates.size(), candidates.size());
    candidates.append(qMakePair(label, subject));
    endInsertRows();
}

void AccessRightSubjectModel::removeSubject(const QString& subject)
{
    // Removes the first match only; an unknown subject changes nothing.
    for(int row = 0; row < candidates.size(); ++row)
    {
        if(candidates.at(row).second == subject)
        {
            beginRemoveRows(QModelIndex(), row, row);
            candidates.removeAt(row);
            endRemoveRows();
            return;
        }
    }
}

void AccessRightSubjectModel::sort()
{
    // Views follow the new order: the editor reads the candidate at the
    // selector's current row.
    Q_EMIT layoutAboutToBeChanged();
    // Read after the signal, since views and proxies may create persistent indexes in answer to
    // it. These indexes know only row numbers, so the pair behind each is noted before the rows
    // move.
    const QModelIndexList before = persistentIndexList();
    QList<QPair<QString, QString>> held;
    for(const QModelIndex& index : before)
    {
        held.append(candidates.value(index.row()));
    }
    // Compares by character code, so capitals come before small letters: "User/Zoe" precedes
    // "User/ann".
    std::sort(candidates.begin(), candidates.end(),
              [](const QPair<QString, QString>& a, const QPair<QString, QString>& b) { return a.first < b.first; });
    QModelIndexList after;
    for(const QPair<QString, QString>& candidate : held)
    {
        // Finds each noted pair at its new row: if "b" was on row 0 and "a" on row 1, an index on
        // "b" moves to row 1.
        after.append(index(candidates.indexOf(candidate), 0));
    }
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged();
}

} // namespace Cpn
