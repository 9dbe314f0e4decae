// The Users page of the user manager window: a tool bar with New user,
// Clone user, Edit user and Delete user, a state filter menu and a text
// filter, above a sortable table of the shared users model. Changes go to
// the session's user manager and show in the table once the server has
// pushed them; after a user is stored, the global rights chosen in the
// editor are written to the user's own access-control list. The window
// binds the page to the session's user manager at each login and unbinds
// it (null) at each logout.
#ifndef CPN_USERSMANAGERWIDGET_H
#define CPN_USERSMANAGERWIDGET_H

#include <korrin/usermanager.h>

#include <QItemSelection>
#include <QModelIndex>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

namespace Ui
{
class UsersManagerWidget;
}

class QToolButton;

namespace VsrClient
{
class ACLManager;
class UserManager;
} // namespace VsrClient

namespace Cpn
{

class FilterLineEdit;
class TreeSortFilterProxyModel;
class UsersFilterProxyModel;
class UsersModel;

class UsersManagerWidget : public QWidget
{
    Q_OBJECT

public:
    explicit UsersManagerWidget(QWidget* parent = nullptr);
    ~UsersManagerWidget() override;

    // The shared model, not owned.
    void setModel(UsersModel* model);
    // Rejects the open dialogs of this page, then follows the manager (not
    // owned); null disables the page.
    void setUserManager(VsrClient::UserManager* manager);

private Q_SLOTS:
    void selectionChanged(QItemSelection selected, QItemSelection deselected);
    void _contextMenuRequested(QPoint pos);
    void on_action_Offline_toggled(bool checked);
    void on_action_Disabled_toggled(bool checked);
    void on_action_Enabled_toggled(bool checked);
    void on_action_Online_toggled(bool checked);
    void on_action_All_triggered();
    void on_action_Delete_user_triggered();
    void on_action_Edit_user_triggered();
    void on_action_Clone_user_triggered();
    void on_action_New_user_triggered();
    void on_action_Disconnect_user_triggered();
    void _enableControls(bool enable);
    void _displayErrorMessage(QString message);
    void _rowInserted();
    void _filterLineEdit_textChanged(QString currentText);
    void on_usersTableView_doubleClicked(QModelIndex index);

private:
    void _editUser(const QModelIndex& index);
    qlonglong _userIdAt(const QModelIndex& index) const;
    // Writes the global rights chosen in the editor into the user's own
    // access-control list: what it holds now, plus grant, minus revoke,
    // sent whole in one request. A failure is shown.
    void _applyGlobalRights(const Korrin::UserPtr& user, QSet<qint64> grant, const QSet<qint64>& revoke);

    Ui::UsersManagerWidget* ui;
    QPointer<VsrClient::UserManager> userManager;
    QPointer<VsrClient::ACLManager> aclManager;
    TreeSortFilterProxyModel* proxyModel = nullptr;
    UsersFilterProxyModel* filterModel = nullptr;
    UsersModel* usersModel = nullptr;
    QToolButton* filterButton = nullptr;
    FilterLineEdit* filterLineEdit = nullptr;
};

} // namespace Cpn

#endif // CPN_USERSMANAGERWIDGET_H
