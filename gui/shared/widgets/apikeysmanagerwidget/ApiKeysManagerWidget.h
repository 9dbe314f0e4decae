// The API keys page of the user manager window: every API key of the
// session's user manager in a filtered, sortable table (owner, key text
// masked, description), with the key editor for new keys and descriptions,
// copying a key text to the clipboard and deleting keys
// after a confirmation. Key texts are shown masked everywhere; only the
// copy action hands out a whole key. Requests go through the session's user manager; the
// table changes only when the server's pushes have reached it. The page
// follows the main window's logins and logouts by itself.
#ifndef CPN_APIKEYSMANAGERWIDGET_H
#define CPN_APIKEYSMANAGERWIDGET_H

#include <QItemSelection>
#include <QModelIndex>
#include <QPoint>
#include <QString>
#include <QWidget>

namespace Cpn
{

class ApiKeysModel;
class FilterLineEdit;
class TreeSortFilterProxyModel;

class ApiKeysManagerWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ApiKeysManagerWidget(QWidget* parent = nullptr);
    ~ApiKeysManagerWidget() override;

private Q_SLOTS:
    void _sessionConnectedSlot();
    void _sessionDisconnectedSlot();
    void _selectionChanged(QItemSelection selected, QItemSelection deselected);
    void _apiKeysFilter_textChanged(QString currentText);
    void _customContextMenuRequested(QPoint pos);
    void on_action_New_key_triggered();
    void on_action_Delete_key_triggered();
    void on_action_Copy_key_triggered();
    void on_action_Edit_key_triggered();
    void on_apiKeysTableView_doubleClicked(QModelIndex index);
    void _addApiKeySlot(qlonglong id);

private:
    class Form;

    // The edit flow for a row of the table.
    void _editApiKey(QModelIndex index);

    void _setWidgetsEnabled(bool enabled);

    Form* ui;
    TreeSortFilterProxyModel* proxyModel = nullptr;
    ApiKeysModel* apiKeysModel = nullptr;
    FilterLineEdit* filterLineEdit = nullptr;
};

} // namespace Cpn

#endif // CPN_APIKEYSMANAGERWIDGET_H
