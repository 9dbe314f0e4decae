/*
 * Shows the API keys through a chain of model, filtering proxy and table, and turns the user's
 * actions into requests to the session's user manager. Each action finds its key by the id that
 * the proxy returns under Qt::UserRole, never by row number. Selection changes decide which
 * actions are enabled, while login and logout switch the page as a whole. Dialogs and message
 * boxes run nested event loops in which the session can end, so the manager is guarded or fetched
 * again after them.
 */
#include "ApiKeysManagerWidget.h"

#include "ApiKeyEditDialog.h"

#include <AdminModelText.h>
#include <ApiKeysModel.h>
#include <CapronaSession.h>
#include <CpnDialogHandler.h>
#include <FilterLineEdit.h>
#include <MainWindowSessions.h>
#include <ResourceCache.h>
#include <ResourcePaths.h>
#include <TableView.h>
#include <ToolBar.h>
#include <TreeSortFilterProxyModel.h>

#include <libvsrclient/UserManager.h>

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QVBoxLayout>

namespace Cpn
{

// The page's form: its actions, tool bar and table, named for the automatic
// slot connections.
class ApiKeysManagerWidget::Form
{
public:
    // Creates the actions and widgets as children of the page. The action and table names must
    // match the on_<name>_<signal> slots, since connectSlotsByName() finds them by these strings
    // alone.
    explicit Form(QWidget* widget)
    {
        const auto text = [](const char* source) { return QCoreApplication::translate("ApiKeysManagerWidget", source); };
        widget->setObjectName(QStringLiteral("ApiKeysManagerWidget"));
        widget->setWindowTitle(text(QT_TRANSLATE_NOOP("ApiKeysManagerWidget", "Form")));
        widget->resize(400, 300);

        action_New_key = new QAction(text(QT_TRANSLATE_NOOP("ApiKeysManagerWidget", "New key")), widget);
        action_New_key->setObjectName(QStringLiteral("action_New_key"));
        action_New_key->setToolTip(text(QT_TRANSLATE_NOOP("ApiKeysManagerWidget", "New key")));
        action_Copy_key = new QAction(text(QT_TRANSLATE_NOOP("ApiKeysManagerWidget", "Copy key")), widget);
        action_Copy_key->setObjectName(QStringLiteral("action_Copy_key"));
        action_Copy_key->setToolTip(text(QT_TRANSLATE_NOOP("ApiKeysManagerWidget", "Copy key to clipboard")));
        // A disabled action ignores its shortcut, so Ctrl+C does nothing here unless exactly one
        // row is selected.
        action_Copy_key->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
        action_Edit_key = new QAction(text(QT_TRANSLATE_NOOP("ApiKeysManagerWidget", "Edit key")), widget);
        action_Edit_key->setObjectName(QStringLiteral("action_Edit_key"));
        action_Edit_key->setToolTip(text(QT_TRANSLATE_NOOP("ApiKeysManagerWidget", "Edit key")));
        action_Delete_key = new QAction(text(QT_TRANSLATE_NOOP("ApiKeysManagerWidget", "Delete key")), widget);
        action_Delete_key->setObjectName(QStringLiteral("action_Delete_key"));
        action_Delete_key->setToolTip(text(QT_TRANSLATE_NOOP("ApiKeysManagerWidget", "Delete key")));
        action_Delete_key->setShortcut(QKeySequence(QStringLiteral("Del")));

        verticalLayout = new QVBoxLayout(widget);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(0);
        verticalLayout->setContentsMargins(0, 0, 0, 0);

        apiKeysToolbar = new ToolBar(widget);
        apiKeysToolbar->setObjectName(QStringLiteral("apiKeysToolbar"));
        verticalLayout->addWidget(apiKeysToolbar);

        apiKeysTableView = new TableView(widget);
        apiKeysTableView->setObjectName(QStringLiteral("apiKeysTableView"));
        // Makes the view emit customContextMenuRequested, which the page answers with its own
        // menu.
        apiKeysTableView->setContextMenuPolicy(Qt::CustomContextMenu);
        apiKeysTableView->setFrameShape(QFrame::NoFrame);
        apiKeysTableView->setAlternatingRowColors(true);
        // selectedRows() reports a row only when all its columns are selected. Selecting whole
        // rows is what makes the counts and lookups of the actions work.
        apiKeysTableView->setSelectionBehavior(QAbstractItemView::SelectRows);
        apiKeysTableView->setShowGrid(false);
        apiKeysTableView->setSortingEnabled(true);
        apiKeysTableView->horizontalHeader()->setHighlightSections(false);
        apiKeysTableView->horizontalHeader()->setSortIndicatorShown(true);
        apiKeysTableView->horizontalHeader()->setStretchLastSection(true);
        apiKeysTableView->verticalHeader()->setVisible(false);
        verticalLayout->addWidget(apiKeysTableView);
    }

    // Owned by the page through Qt's parent chain; the form only keeps the pointers.
    QAction* action_New_key;
    QAction* action_Copy_key;
    QAction* action_Edit_key;
    QAction* action_Delete_key;
    QVBoxLayout* verticalLayout;
    ToolBar* apiKeysToolbar;
    TableView* apiKeysTableView;
};

ApiKeysManagerWidget::ApiKeysManagerWidget(QWidget* parent) :
    QWidget(parent),
    ui(new Form(this))
{
    filterLineEdit = new FilterLineEdit;
    connect(filterLineEdit, &FilterLineEdit::textChanged, this, &ApiKeysManagerWidget::_apiKeysFilter_textChanged);

    proxyModel = new TreeSortFilterProxyModel(this);
    proxyModel->setFilterColumns({ 0, 1, 2 });
    proxyModel->setSortCaseSensitivity(Qt::CaseInsensitive);
    proxyModel->setFilterCaseSensitivity(Qt::CaseInsensitive);

    ui->apiKeysTableView->setModel(proxyModel);
    ui->apiKeysTableView->sortByColumn(0, Qt::AscendingOrder);
    ui->apiKeysTableView->resizeColumnsToContents();

    // Must follow setModel(), which gives the view a new selection model; a connection made
    // earlier would belong to the old one. Attaching the source model further down changes the
    // proxy's content but keeps this selection model.
    connect(ui->apiKeysTableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ApiKeysManagerWidget::_selectionChanged);
    connect(ui->apiKeysTableView, &QWidget::customContextMenuRequested, this,
            &ApiKeysManagerWidget::_customContextMenuRequested);

    ui->action_New_key->setIcon(iconFromResource(ICON_PLUS_14));
    ui->action_Copy_key->setIcon(iconFromResource(ICON_CLIPBOARD_16));
    ui->action_Edit_key->setIcon(iconFromResource(ICON_PENCIL_14));
    ui->action_Delete_key->setIcon(iconFromResource(ICON_TRASH_14));

    ui->apiKeysToolbar->setClosable(false);
    ui->apiKeysToolbar->addAction(ui->action_New_key);
    ui->apiKeysToolbar->addAction(ui->action_Copy_key);
    ui->apiKeysToolbar->addAction(ui->action_Edit_key);
    ui->apiKeysToolbar->addAction(ui->action_Delete_key);
    ui->action_New_key->setEnabled(true);
    ui->action_Copy_key->setEnabled(false);
    ui->action_Edit_key->setEnabled(false);
    ui->action_Delete_key->setEnabled(false);
    ui->apiKeysToolbar->addSeparator();
    // An expanding empty widget takes up the free width and so pushes the filter field to the far
    // end of the tool bar.
    auto* spacer = new QWidget(this);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    ui->apiKeysToolbar->addWidget(spacer);
    filterLineEdit->setMinimumSize(300, 0);
    filterLineEdit->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    filterLineEdit->setPlaceholderText(tr("Filter these API keys..."));
    ui->apiKeysToolbar->addWidget(filterLineEdit);

    // The page starts disabled, which overrides the enabled state given to the New action above.
    // Only _sessionConnectedSlot() switches it on.
    _setWidgetsEnabled(false);

    apiKeysModel = new ApiKeysModel(this);
    proxyModel->setSourceModel(apiKeysModel);

    followMainWindowSessions(this, SLOT(_sessionConnectedSlot()), SLOT(_sessionDisconnectedSlot()));
    // Connects the action slots and the table's double click by object name. They have no explicit
    // connect() call, so a search for one finds nothing.
    QMetaObject::connectSlotsByName(this);

    // A page built during a session starts enabled; without one it waits
    // for the next login.
    if(CapronaSession::instance())
    {
        _sessionConnectedSlot();
    }
}

ApiKeysManagerWidget::~ApiKeysManagerWidget()
{
    delete ui;
}

// Enabling and disabling are not mirror images. Disabling turns every action off, but enabling
// turns on only the New action, because the other three depend on a selection and are left to
// _selectionChanged().
void ApiKeysManagerWidget::_setWidgetsEnabled(bool enabled)
{
    ui->action_New_key->setEnabled(enabled);
    if(!enabled)
    {
        ui->action_Copy_key->setEnabled(false);
        ui->action_Edit_key->setEnabled(false);
        ui->action_Delete_key->setEnabled(false);
    }
    filterLineEdit->setEnabled(enabled);
    ui->apiKeysTableView->setEnabled(enabled);
}

void ApiKeysManagerWidget::_sessionConnectedSlot()
{
    _setWidgetsEnabled(true);
    ui->apiKeysTableView->resizeColumnToContents(1);
}

void ApiKeysManagerWidget::_sessionDisconnectedSlot()
{
    _setWidgetsEnabled(false);
}

void ApiKeysManagerWidget::_selectionChanged(QItemSelection, QItemSelection)
{
    // With no row selected all three actions are off, with one all are on, and with three only
    // Delete stays on, as it is the one that handles several keys.
    const int count = ui->apiKeysTableView->selectionModel()->selectedRows(0).size();
    ui->action_Copy_key->setEnabled(count == 1);
    ui->action_Edit_key->setEnabled(count == 1);
    ui->action_Delete_key->setEnabled(count >= 1);
}

void ApiKeysManagerWidget::_apiKeysFilter_textChanged(QString currentText)
{
    // Taken as fixed text, so characters such as "." or "*" match themselves. An empty field lets
    // every row through.
    proxyModel->setFilterFixedString(currentText);
}

void ApiKeysManagerWidget::_customContextMenuRequested(QPoint pos)
{
    // A click below the last row hits no key, so no menu opens.
    if(!ui->apiKeysTableView->indexAt(pos).isValid())
    {
        return;
    }
    // The menu borrows the tool bar's actions, so their enabled state is the same in both places.
    // The page owns them, and they survive the menu's destruction at the end of the slot.
    QMenu menu;
    menu.addAction(ui->action_Copy_key);
    menu.addAction(ui->action_Edit_key);
    menu.addAction(ui->action_Delete_key);
    // The view reports the position in viewport coordinates; mapping from the table itself would
    // shift the menu by the size of the header.
    menu.exec(ui->apiKeysTableView->viewport()->mapToGlobal(pos));
}

namespace
{

// The session's user manager; null without a session.
VsrClient::UserManager* sessionUserManager()
{
    CapronaSession* session = CapronaSession::instance();
    return session ? session->userManager() : nullptr;
}

} // namespace

void ApiKeysManagerWidget::on_action_Copy_key_triggered()
{
    const QModelIndexList rows = ui->apiKeysTableView->selectionModel()->selectedRows(1);
    VsrClient::UserManager* manager = sessionUserManager();
    if(rows.isEmpty() || !manager)
    {
        return;
    }
    // The table shows the key masked; the copy is the key itself, as the
    // user manager holds it. It holds only the keys that the server lets
    // this user read.
    const QString key = manager->apiKeyValue(proxyModel->data(rows.first(), Qt::UserRole).toLongLong());
    // An empty text means there is nothing to copy, and the clipboard keeps its previous content.
    if(!key.isEmpty())
    {
        QGuiApplication::clipboard()->setText(key, QClipboard::Clipboard);
    }
}

void ApiKeysManagerWidget::on_action_New_key_triggered()
{
    VsrClient::UserManager* manager = sessionUserManager();
    if(!manager)
    {
        return;
    }
    ApiKeyEditDialog dialog(-1, ApiKeyEditDialog::NewKey, this);
    auto* handler = new CpnDialogHandler(manager, &dialog, this);
    handler->setMessage(tr("Disconnected, closing dialog"));
    // exec() below runs an event loop in which a logout can delete the manager. The guarded
    // pointer then turns null, where the plain one would dangle.
    const QPointer<VsrClient::UserManager> keys(manager);
    if(dialog.exec() != QDialog::Accepted || !keys || !dialog.apiKey())
    {
        return;
    }
    // The answer arrives later as an id, and _addApiKeySlot() reads 0 as failure.
    keys->addApiKey(dialog.apiKey(), this, [this](qlonglong id) { _addApiKeySlot(id); });
}

void ApiKeysManagerWidget::_addApiKeySlot(qlonglong id)
{
    // Success needs no action here, because the new row does not come from this callback.
    if(id != 0)
    {
        return;
    }
    QMessageBox box(QMessageBox::Critical, tr("Error"), tr("Unable to add the API Key"), QMessageBox::Ok, this);
    box.exec();
}

void ApiKeysManagerWidget::on_action_Edit_key_triggered()
{
    _editApiKey(ui->apiKeysTableView->currentIndex());
}

void ApiKeysManagerWidget::on_apiKeysTableView_doubleClicked(QModelIndex index)
{
    _editApiKey(index);
}

// Shared by the Edit action and the double click. The edit dialog works on a clone, so a refused
// update leaves the held key as it was.
void ApiKeysManagerWidget::_editApiKey(QModelIndex index)
{
    // An invalid index, as when the table has no current row, yields an empty variant and thus id
    // 0, which the check below turns away.
    const qlonglong id = proxyModel->data(index, Qt::UserRole).toLongLong();
    VsrClient::UserManager* manager = sessionUserManager();
    if(id == 0 || !manager)
    {
        return;
    }
    ApiKeyEditDialog dialog(id, ApiKeyEditDialog::EditKey, this);
    auto* handler = new CpnDialogHandler(manager, &dialog, this);
    handler->setMessage(tr("Disconnected, closing dialog"));
    const QPointer<VsrClient::UserManager> keys(manager);
    if(dialog.exec() != QDialog::Accepted || !keys || !dialog.apiKey())
    {
        return;
    }
    // The answer may come after the page or the manager is gone, so the callback holds guarded
    // pointers to both and stays silent if either is null.
    const QPointer<ApiKeysManagerWidget> self(this);
    keys->updateApiKey(dialog.apiKey(), [self, keys](qlonglong id, bool updated) {
        if(updated || !self || !keys)
        {
            return;
        }
        // The key may have been deleted while it was being edited. If the manager no longer holds
        // it there is no text left to mask, so the message reports the deletion instead.
        const QString text = keys->hasApiKey(id) ? tr("Unable to update the API Key %1").arg(maskedApiKey(keys->apiKeyValue(id)))
                                                 : tr("The API Key has been deleted");
        QMessageBox failure(QMessageBox::Critical, tr("Error"), text, QMessageBox::Ok, self);
        failure.exec();
    });
}

void ApiKeysManagerWidget::on_action_Delete_key_triggered()
{
    // The ids are collected before the question is asked. Rows can move or vanish while the box is
    // open, but an id keeps naming the same key.
    QList<qlonglong> ids;
    const QModelIndexList rows = ui->apiKeysTableView->selectionModel()->selectedRows(0);
    for(const QModelIndex& row : rows)
    {
        ids.append(proxyModel->data(row, Qt::UserRole).toLongLong());
    }
    if(ids.isEmpty())
    {
        return;
    }

    QMessageBox box(this);
    box.setText(tr("Do you really want to delete these keys ?"));
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    // Pressing Enter without reading the question deletes nothing.
    box.setDefaultButton(QMessageBox::No);
    if(box.exec() != QMessageBox::Yes)
    {
        return;
    }
    // The session may have ended while the question was open.
    VsrClient::UserManager* manager = sessionUserManager();
    if(!manager)
    {
        return;
    }
    const QPointer<ApiKeysManagerWidget> self(this);
    const QPointer<VsrClient::UserManager> keys(manager);
    // Each key is a request of its own with its own answer, so some may succeed while others fail.
    // Two refused deletions out of five lead to two error boxes.
    for(qlonglong id : ids)
    {
        manager->deleteApiKey(id, [self, keys](qlonglong id, bool deleted) {
            // A key that the manager no longer holds counts as deleted, whoever removed it, so no
            // error is shown for it.
            if(deleted || !self || !keys || !keys->hasApiKey(id))
            {
                return;
            }
            QMessageBox failure(QMessageBox::Critical, tr("Error"),
                                tr("Unable to delete the API Key %1").arg(maskedApiKey(keys->apiKeyValue(id))), QMessageBox::Ok,
                                self);
            failure.exec();
        });
    }
}

} // namespace Cpn
