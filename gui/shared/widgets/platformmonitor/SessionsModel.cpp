/*
 * Keeps a list of session ids as table rows and looks everything else up when a view asks for it.
 * setUserManager() takes the ids known at that moment, and the manager's signals then add or
 * remove single rows. data() goes from the row to the id, the session info and the user, and gives
 * an empty value if a step fails.
 */
#include "SessionsModel.h"

#include <libvsrclient/UserManager.h>

#include <QDateTime>
#include <QLocale>

namespace Cpn
{

SessionsModel::SessionsModel(QObject* parent) : QAbstractTableModel(parent) {}

void SessionsModel::setUserManager(VsrClient::UserManager* manager)
{
    m_userManager = manager;
    if (manager) {
        connect(manager, &VsrClient::UserManager::sessionAdded, this, &SessionsModel::_sessionAdded);
        connect(manager, &VsrClient::UserManager::sessionRemoved, this, &SessionsModel::_sessionRemoved);
    }
    beginResetModel();
    m_sessionIds = manager ? manager->sessions().keys() : QStringList();
    endResetModel();
}

void SessionsModel::clear()
{
    m_userManager = nullptr;
    beginResetModel();
    m_sessionIds.clear();
    endResetModel();
}

int SessionsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_sessionIds.size();
}

int SessionsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant SessionsModel::data(const QModelIndex& index, int role) const
{
    // m_userManager is a QPointer and turns null by itself when the manager is destroyed, even
    // while ids remain.
    if (!index.isValid() || index.row() >= m_sessionIds.size() || !m_userManager)
        return QVariant();
    const Korrin::SessionInfo info = m_userManager->sessionInfo(m_sessionIds.at(index.row()));
    if (info.userId == -1 || index.column() != 0)
        return QVariant();
    // Answered before the user is looked up, so the address is available even when the user is
    // unknown.
    if (role == Qt::UserRole)
        return info.clientAddress;
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return QVariant();
    const Korrin::UserPtr user = m_userManager->getUser(info.userId);
    if (!user)
        return QVariant();
    // The two-argument arg() replaces both places in one pass, so a "%2" inside a login name stays
    // as it is.
    if (role == Qt::DisplayRole)
        return QStringLiteral("%1@%2").arg(user->name, info.clientAddress);

    // The names and the address come from the server and other users: they
    // are escaped before they go into the tool tip's markup.
    QString toolTip = tr("<b>Login:&nbsp;</b><i>%1</i>").arg(user->name.toHtmlEscaped());
    QString fullName;
    // The space goes in only when both parts exist; with one part that part stands alone, and with
    // none the name line is left out.
    if (!user->firstname.isEmpty() && !user->lastname.isEmpty())
        fullName = QStringLiteral("%1&nbsp;%2").arg(user->firstname.toHtmlEscaped(), user->lastname.toHtmlEscaped());
    else
        fullName = (user->firstname.isEmpty() ? user->lastname : user->firstname).toHtmlEscaped();
    if (!fullName.isEmpty())
        toolTip += tr("<br/><b>Name:&nbsp;</b><i>%1</i>").arg(fullName);
    // createdOn is read as milliseconds since the epoch in UTC and shown in the local time zone
    // and format.
    const QString since =
        QLocale().toString(QDateTime::fromMSecsSinceEpoch(info.createdOn, Qt::UTC).toLocalTime(), QLocale::ShortFormat);
    toolTip += tr("<br/>Connected&nbsp;from&nbsp;%1<br/>since&nbsp;%2").arg(info.clientAddress.toHtmlEscaped(), since);
    return toolTip;
}

void SessionsModel::_sessionAdded(QString sessionID)
{
    // New sessions go at the end: with three ids the new row is 3. Views must be told before the
    // list changes.
    const int row = m_sessionIds.size();
    beginInsertRows(QModelIndex(), row, row);
    m_sessionIds.append(sessionID);
    endInsertRows();
}

void SessionsModel::_sessionRemoved(QString sessionID)
{
    const int row = m_sessionIds.indexOf(sessionID);
    // An unknown id gives -1, which is no valid row for beginRemoveRows().
    if (row < 0)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_sessionIds.removeAt(row);
    endRemoveRows();
}

} // namespace Cpn
