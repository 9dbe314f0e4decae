// The table behind the API keys page: one row per API key of the session's
// user manager, showing the owner's name, the key text masked and the
// description.
// It keeps only the key ids; every cell is read from the manager's cache
// when asked for. It binds to the open session when built and follows the
// main window's logins and logouts by itself.
#ifndef CPN_APIKEYSMODEL_H
#define CPN_APIKEYSMODEL_H

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>

namespace VsrClient
{
class UserManager;
}

namespace Cpn
{

class CapronaSession;

class ApiKeysModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ApiKeysModel(QObject* parent = nullptr);
    ~ApiKeysModel() override;

    // Follows the manager (not owned) and rebuilds the rows from its cache.
    void setUserManager(VsrClient::UserManager* manager);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private Q_SLOTS:
    void _connectedSlot(Cpn::CapronaSession* session);
    void _disconnectedSlot();
    void _buildData();
    void _apiKeyAdded(qlonglong id);
    void _apiKeyChanged(qlonglong id);
    void _apiKeyDeleted(qlonglong id);

private:
    // Guarded: the session deletes its manager at disconnection.
    QPointer<VsrClient::UserManager> userManager;
    QList<qlonglong> keyIds;
};

} // namespace Cpn

#endif // CPN_APIKEYSMODEL_H
