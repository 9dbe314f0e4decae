#ifndef CPN_SESSIONSMODEL_H
#define CPN_SESSIONSMODEL_H

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>

namespace VsrClient
{
class UserManager;
}

namespace Cpn
{

// The sessions open on the master, one row each, in the order the user
// manager reported them: "<login>@<address>" with a tool tip naming the
// user and saying where from and since when.
class SessionsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit SessionsModel(QObject* parent = nullptr);

    void setUserManager(VsrClient::UserManager* manager);
    // Detaches and empties the model.
    void clear();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

public Q_SLOTS:
    void _sessionAdded(QString sessionID);
    void _sessionRemoved(QString sessionID);

private:
    QPointer<VsrClient::UserManager> m_userManager;
    QStringList m_sessionIds;
};

} // namespace Cpn

#endif // CPN_SESSIONSMODEL_H
