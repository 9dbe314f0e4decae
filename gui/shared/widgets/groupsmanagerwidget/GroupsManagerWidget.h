// The Groups page of the user manager window: a tool bar with New group,
// Edit group and Delete group and a filter field, above a sortable table of
// the shared groups model, with the group editor. Changes go to the session's user manager; the
// table follows the server's pushes through the model. The user manager
// window hands it the model, and the session's user manager at each login
// (null at each logout).
#ifndef CPN_GROUPSMANAGERWIDGET_H
#define CPN_GROUPSMANAGERWIDGET_H

#include <QItemSelection>
#include <QModelIndex>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace VsrClient
{
class UserManager;
}

namespace Cpn
{

class FilterLineEdit;
class GroupsModel;
class TreeSortFilterProxyModel;

class GroupsManagerWidget : public QWidget
{
    Q_OBJECT

public:
    explicit GroupsManagerWidget(QWidget* parent = nullptr);
    ~GroupsManagerWidget() override;

    // The shared model, not owned.
    void setModel(GroupsModel* model);
    // Rejects the open dialogs of this page, then follows the manager (not
    // owned); null disables the page.
    void setUserManager(VsrClient::UserManager* manager);

private Q_SLOTS:
    void _selectionChanged(QItemSelection selected, QItemSelection deselected);
    void on_action_Delete_group_triggered();
    void on_action_Edit_group_triggered();
    void on_action_New_group_triggered();
    void _enableControls(bool enable);
    void _displayErrorMessage(QString message);
    void _rowInserted();
    void _groupFilter_textChanged(QString currentText);
    void on_groupsTableView_doubleClicked(QModelIndex index);
    void _customMenuRequested(QPoint pos);

private:
    class Form;

    // Runs the group editor on a copy of the group at that row of the
    // groups model, and sends the copy when it is accepted.
    void _editGroup(int sourceRow);

    Form* ui;
    QPointer<VsrClient::UserManager> userManager;
    TreeSortFilterProxyModel* proxy = nullptr;
    GroupsModel* groupsModel = nullptr;
    FilterLineEdit* filterLineEdit = nullptr;
};

} // namespace Cpn

#endif // CPN_GROUPSMANAGERWIDGET_H
