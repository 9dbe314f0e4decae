/*
 * Shows the users through two stacked proxies: filterModel filters the shared model by state, and
 * proxyModel filters its result by text and sorts it for the table. Indexes from the table belong
 * to proxyModel, and the id in hidden column 0 links a row to the user manager. The constructor
 * leaves the page disabled; setModel supplies the rows and setUserManager enables the controls.
 * The edit, clone, new, delete and disconnect handlers run a modal dialog and test userManager
 * again afterwards, because it may have become null meanwhile. Global rights are written in a
 * second step, from the callback that reports the user as stored.
 */
#include "UsersManagerWidget.h"

#include "UserCloneDialog.h"
#include "UserEditDialog.h"
#include "ui_UsersManagerWidget.h"

#include <CapronaSession.h>
#include <FilterLineEdit.h>
#include <ResourceCache.h>
#include <ResourcePaths.h>
#include <TableView.h>
#include <ToolBar.h>
#include <TreeSortFilterProxyModel.h>
#include <UsersFilterProxyModel.h>
#include <UsersModel.h>

#include <korrin/AccessRightsHelper.h>
#include <libvsrclient/ACLManager.h>
#include <libvsrclient/UserManager.h>

#include <Ice/Exception.h>

#include <QDialog>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QToolButton>
#include <QtDebug>

namespace Cpn
{

namespace
{

// The model's role that tells whether a user has a session.
const int OnlineRole = Qt::UserRole + 3;

// A message box's informative text is shown as rich text when it looks like
// it: names go in escaped, inside a paragraph that makes it rich text.
QString richText(const QString& plain)
{
    // Escaping comes first, or the inserted line breaks would be escaped too. For example, "a<b",
    // a newline and "c" become "<p>a&lt;b<br/>c</p>".
    return QStringLiteral("<p>%1</p>")
        .arg(plain.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br/>")));
}

} // namespace

UsersManagerWidget::UsersManagerWidget(QWidget* parent) :
    QWidget(parent),
    ui(new Ui::UsersManagerWidget)
{
    ui->setupUi(this);

    filterButton = new QToolButton;
    filterLineEdit = new FilterLineEdit;
    connect(filterLineEdit, &FilterLineEdit::textChanged, this, &UsersManagerWidget::_filterLineEdit_textChanged);

    filterModel = new UsersFilterProxyModel(this);
    filterModel->setDynamicSortFilter(true);

    proxyModel = new TreeSortFilterProxyModel(this);
    // These are the columns that setModel leaves visible, so the text filter does not match on a
    // hidden value such as the id.
    proxyModel->setFilterColumns({ 1, 2, 3 });
    proxyModel->setDynamicSortFilter(true);
    proxyModel->setSortCaseSensitivity(Qt::CaseInsensitive);
    proxyModel->setFilterCaseSensitivity(Qt::CaseInsensitive);
    proxyModel->setSourceModel(filterModel);

    ui->usersTableView->setModel(proxyModel);
    ui->usersTableView->sortByColumn(1, Qt::AscendingOrder);
    ui->usersTableView->resizeColumnsToContents();

    // Must follow setModel on the view, which installs a new selection model; a connection made
    // earlier would stay with the old one.
    connect(ui->usersTableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &UsersManagerWidget::selectionChanged);
    connect(proxyModel, &QAbstractItemModel::rowsInserted, this, &UsersManagerWidget::_rowInserted);
    connect(proxyModel, &QAbstractItemModel::rowsRemoved, this, &UsersManagerWidget::_rowInserted);

    ui->action_New_user->setIcon(iconFromResource(ICON_PLUS_14));
    ui->action_Clone_user->setIcon(iconFromResource(ICON_DUPLICATE_14));
    ui->action_Edit_user->setIcon(iconFromResource(ICON_PENCIL_14));
    ui->action_Delete_user->setIcon(iconFromResource(ICON_TRASH_14));
    connect(ui->usersTableView, &QWidget::customContextMenuRequested, this,
            &UsersManagerWidget::_contextMenuRequested);
    filterButton->setIcon(iconFromResource(ICON_FILTER_14));

    auto* menu = new QMenu(this);
    menu->addAction(ui->action_Online);
    menu->addAction(ui->action_Offline);
    menu->addSeparator();
    menu->addAction(ui->action_Enabled);
    menu->addAction(ui->action_Disabled);
    menu->addSeparator();
    menu->addAction(ui->action_All);
    menu->setToolTipsVisible(true);
    filterButton->setMenu(menu);
    filterButton->setPopupMode(QToolButton::InstantPopup);

    ui->usersToolBar->setClosable(false);
    ui->usersToolBar->addAction(ui->action_New_user);
    ui->usersToolBar->addAction(ui->action_Clone_user);
    ui->usersToolBar->addAction(ui->action_Edit_user);
    ui->usersToolBar->addAction(ui->action_Delete_user);
    ui->action_New_user->setEnabled(true);
    ui->action_Clone_user->setEnabled(false);
    ui->action_Edit_user->setEnabled(false);
    ui->action_Delete_user->setEnabled(false);
    ui->action_Disconnect_user->setEnabled(false);
    ui->usersToolBar->addSeparator();
    ui->usersToolBar->addWidget(filterButton);
    auto* spacer = new QWidget(this);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    ui->usersToolBar->addWidget(spacer);
    filterLineEdit->setMinimumWidth(75);
    filterLineEdit->setMaximumWidth(350);
    filterLineEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    filterLineEdit->setPlaceholderText(tr("Filter these users..."));
    ui->usersToolBar->addWidget(filterLineEdit);

    // Overrides the enabled state given to New user above: the page starts disabled until
    // setUserManager passes a manager.
    _enableControls(false);
}

UsersManagerWidget::~UsersManagerWidget()
{
    delete ui;
}

void UsersManagerWidget::setModel(UsersModel* model)
{
    usersModel = model;
    filterModel->setSourceModel(model);
    // The columns exist only once the chain has a source model, so they are hidden here and not in
    // the constructor. Column 0 is hidden but still read by _userIdAt.
    for(int column : { 0, 4, 5, 6 })
    {
        ui->usersTableView->hideColumn(column);
    }
    ui->usersTableView->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
}

void UsersManagerWidget::setUserManager(VsrClient::UserManager* manager)
{
    // Handlers of this page wait in exec() while their dialog is open; rejecting it makes exec()
    // return neither Accepted nor Yes, so they stop. The search finds direct children only, so a
    // dialog must have this page as its parent to be closed here.
    const QList<QDialog*> dialogs = findChildren<QDialog*>(QString(), Qt::FindDirectChildrenOnly);
    for(QDialog* dialog : dialogs)
    {
        dialog->reject();
    }
    if(userManager && userManager != manager)
    {
        // Drops the signal connections from the old manager to this page, so that its later errors
        // are not shown here.
        disconnect(userManager, nullptr, this, nullptr);
    }
    userManager = manager;
    CapronaSession* session = CapronaSession::instance();
    aclManager = session ? session->aclManager() : nullptr;
    if(manager)
    {
        // The unique connection keeps one error from opening two message boxes when the same
        // manager is set twice.
        connect(manager, &VsrClient::UserManager::userErrorOccured, this, &UsersManagerWidget::_displayErrorMessage,
                Qt::UniqueConnection);
    }
    _enableControls(manager != nullptr);
}

// Accepts an index in any column, since it reads the id from column 0 of the same row. The row
// must be one of the table's own model, and an invalid index gives -1.
qlonglong UsersManagerWidget::_userIdAt(const QModelIndex& index) const
{
    if(!index.isValid())
    {
        return -1;
    }
    const QAbstractItemModel* model = ui->usersTableView->model();
    return model->index(index.row(), 0).data().toLongLong();
}

void UsersManagerWidget::selectionChanged(QItemSelection, QItemSelection)
{
    // Clone and Edit need exactly one row, Delete at least one, and Disconnect at least one that
    // is online. With three rows selected and one of them online, Delete and Disconnect are
    // enabled, Clone and Edit are not.
    const QModelIndexList rows = ui->usersTableView->selectionModel()->selectedRows(0);
    ui->action_Clone_user->setEnabled(rows.size() == 1);
    ui->action_Edit_user->setEnabled(rows.size() == 1);
    ui->action_Delete_user->setEnabled(!rows.isEmpty());
    bool online = false;
    for(const QModelIndex& row : rows)
    {
        online = online || row.data(OnlineRole).toBool();
    }
    ui->action_Disconnect_user->setEnabled(online);
}

void UsersManagerWidget::_contextMenuRequested(QPoint pos)
{
    if(!ui->usersTableView->indexAt(pos).isValid())
    {
        return;
    }
    QMenu menu;
    menu.addAction(ui->action_Clone_user);
    menu.addAction(ui->action_Edit_user);
    menu.addSeparator();
    menu.addAction(ui->action_Disconnect_user);
    menu.addSeparator();
    menu.addAction(ui->action_Delete_user);
    // The position is relative to the viewport, as indexAt also expects, so the viewport does the
    // mapping to the screen.
    menu.exec(ui->usersTableView->viewport()->mapToGlobal(pos));
}

void UsersManagerWidget::on_action_Offline_toggled(bool checked)
{
    filterModel->setShowOffline(checked);
}

void UsersManagerWidget::on_action_Disabled_toggled(bool checked)
{
    filterModel->setShowDisabled(checked);
}

void UsersManagerWidget::on_action_Enabled_toggled(bool checked)
{
    filterModel->setShowEnabled(checked);
}

void UsersManagerWidget::on_action_Online_toggled(bool checked)
{
    filterModel->setShowOnline(checked);
}

void UsersManagerWidget::on_action_All_triggered()
{
    // setChecked emits toggled only for an action whose state changes, and the toggled slots above
    // pass that on to filterModel.
    ui->action_Online->setChecked(true);
    ui->action_Offline->setChecked(true);
    ui->action_Enabled->setChecked(true);
    ui->action_Disabled->setChecked(true);
}

void UsersManagerWidget::on_action_Delete_user_triggered()
{
    if(!userManager)
    {
        return;
    }
    // The ids are collected before the question is asked, because the table can change while the
    // box is open. The users deleted are therefore those that were named in it.
    Korrin::LongList ids;
    Korrin::LongList connected;
    const QModelIndexList rows = ui->usersTableView->selectionModel()->selectedRows(0);
    for(const QModelIndex& row : rows)
    {
        const qlonglong id = _userIdAt(row);
        ids.append(id);
        if(row.data(OnlineRole).toBool())
        {
            connected.append(id);
        }
    }
    if(ids.isEmpty())
    {
        return;
    }

    const QString names = userManager->userNames(ids).join(QStringLiteral(", "));
    QMessageBox box(this);
    box.setText(tr("Do you really want to delete theses users ?"));
    box.setInformativeText(richText(names));
    if(!connected.isEmpty())
    {
        // Passing both texts in one arg call matters: a user name that contains "%2" is not taken
        // for a placeholder. richText turns the two newlines into line breaks between the names
        // and the warning.
        box.setInformativeText(richText(
            QStringLiteral("%1\n\n%2")
                .arg(names, tr("WARNING: Some users are currently connected and will be forcefully disconnected"))));
        box.setDetailedText(tr("Connected users: %1").arg(userManager->userNames(connected).join(QStringLiteral(", "))));
    }
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    // With No as the default, pressing Enter does not delete anyone.
    box.setDefaultButton(QMessageBox::No);
    // Closing the box without an answer does not count as Yes either. The manager is tested again
    // because the event loop ran in between.
    if(box.exec() != QMessageBox::Yes || !userManager)
    {
        return;
    }
    for(Ice::Long id : ids)
    {
        userManager->deleteUser(id);
    }
}

void UsersManagerWidget::on_action_Edit_user_triggered()
{
    _editUser(ui->usersTableView->currentIndex());
}

void UsersManagerWidget::on_usersTableView_doubleClicked(QModelIndex index)
{
    _editUser(index);
}

// Shared by the Edit action and a double click. The double click does not depend on the action
// being enabled, so the checks for a valid row, a manager and a known user are made here.
void UsersManagerWidget::_editUser(const QModelIndex& index)
{
    const qlonglong id = _userIdAt(index);
    if(id == -1 || !userManager || !userManager->hasUser(id))
    {
        return;
    }
    // The editor works on a copy; the cached user changes only with the
    // server's push.
    const Korrin::UserPtr cached = userManager->getUser(id);
    // ice_clone returns a general object pointer, hence the cast. A null cached user and a failed
    // cast both end in a null copy, which is handled below.
    Korrin::UserPtr copy = cached ? Korrin::UserPtr::dynamicCast(cached->ice_clone()) : Korrin::UserPtr();
    if(!copy)
    {
        qCritical() << "Unable to get user";
        return;
    }
    QString password;
    UserEditDialog dialog(copy, password, userManager->groupNamesById(), this);
    if(dialog.exec() != QDialog::Accepted || !userManager)
    {
        return;
    }
    // Taken by value because the callback may run after this method has returned and the dialog is
    // gone. The callback writes the rights only if the update succeeded.
    const auto rights = dialog.rightChanges();
    userManager->updateUser(copy, password, this, [this, copy, rights](bool updated) {
        if(updated)
        {
            _applyGlobalRights(copy, rights.first, rights.second);
        }
    });
}

void UsersManagerWidget::on_action_Clone_user_triggered()
{
    const qlonglong id = _userIdAt(ui->usersTableView->currentIndex());
    if(id == -1 || !userManager || !userManager->hasUser(id))
    {
        return;
    }
    // A copy is used here as well, so the object handed to cloneUser is not the manager's cached
    // one.
    const Korrin::UserPtr cached = userManager->getUser(id);
    Korrin::UserPtr copy = cached ? Korrin::UserPtr::dynamicCast(cached->ice_clone()) : Korrin::UserPtr();
    if(!copy)
    {
        return;
    }
    int count = 0;
    QString password;
    UserCloneDialog dialog(copy->name, count, password, this);
    if(dialog.exec() == QDialog::Accepted && userManager)
    {
        userManager->cloneUser(copy, password, count);
    }
}

void UsersManagerWidget::on_action_New_user_triggered()
{
    if(!userManager)
    {
        return;
    }
    Korrin::UserPtr record = new Korrin::User;
    record->id = -1;
    record->hSetId = -1;
    // A zero createdOn is what makes UserEditDialog treat the record as a new account: it then
    // requires a password and starts with both rights unticked.
    record->createdOn = 0;
    record->modifiedOn = 0;
    record->isEnabled = true;
    QString password;
    UserEditDialog dialog(record, password, userManager->groupNamesById(), this);
    if(dialog.exec() != QDialog::Accepted || !userManager)
    {
        return;
    }
    const auto rights = dialog.rightChanges();
    userManager->addUser(record, password, this, [this, record, rights](qlonglong id) {
        // An id of 0 means that no user was stored, so there is no one to give rights to.
        // Otherwise the new id goes into the record first, because _applyGlobalRights derives the
        // access-control key from that record.
        if(id != 0)
        {
            record->id = id;
            _applyGlobalRights(record, rights.first, rights.second);
        }
    });
}

void UsersManagerWidget::on_action_Disconnect_user_triggered()
{
    // Offline rows in the selection are passed over: three selected rows with one online give one
    // id, and the question names that user alone.
    Korrin::LongList ids;
    const QModelIndexList rows = ui->usersTableView->selectionModel()->selectedRows(0);
    for(const QModelIndex& row : rows)
    {
        if(row.data(OnlineRole).toBool())
        {
            ids.append(_userIdAt(row));
        }
    }
    if(ids.isEmpty() || !userManager)
    {
        return;
    }
    QMessageBox box;
    box.setText(tr("Do you really want to disconnect theses users ?"));
    box.setInformativeText(richText(userManager->userNames(ids).join(QStringLiteral(", "))));
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    if(box.exec() != QMessageBox::Yes || !userManager)
    {
        return;
    }
    for(Ice::Long id : ids)
    {
        userManager->disconnectUser(id);
    }
}

void UsersManagerWidget::_applyGlobalRights(const Korrin::UserPtr& user, QSet<qint64> grant,
                                            const QSet<qint64>& revoke)
{
    Korrin::AccessRightsHelper* helper = aclManager ? aclManager->accessRightsHelper() : nullptr;
    if(!helper)
    {
        _displayErrorMessage(tr("Could not set the global rights of %1: the access rights are not loaded yet.")
                                 .arg(user->name));
        return;
    }
    // The same key is passed as both arguments of getACL and setACL, which selects the user's own
    // list on itself.
    const QString key = helper->targetKeyFromObject(user);
    // Id 0 stands for a right that the platform did not register: there is
    // nothing to grant or revoke.
    grant.remove(0);
    try
    {
        // setACL is given the whole list, so the current rights are read first; without them,
        // rights that the editor does not show would be lost. For example, current 3 and 7, grant
        // 9 and revoke 7 give 3 and 9. Revoking comes last, so it would win over a grant of the
        // same id.
        const Korrin::AccessControlList current = aclManager->getACL(key, key);
        QSet<qint64> rights;
        for(Ice::Long id : current.rights)
        {
            rights.insert(id);
        }
        rights.unite(grant);
        rights.subtract(revoke);
        Korrin::LongList list;
        for(qint64 id : qAsConst(rights))
        {
            list.append(id);
        }
        // A false result leaves the try block and reaches the same message as an exception does.
        if(aclManager->setACL(key, key, list, -1))
        {
            return;
        }
    }
    catch(const Ice::Exception& exception)
    {
        // The exception text goes to the log only; the user sees the general message below.
        qWarning().noquote() << "Global rights of" << key << "not stored:" << exception.what();
    }
    _displayErrorMessage(tr("Could not set the global rights of %1").arg(user->name));
}

void UsersManagerWidget::_enableControls(bool enable)
{
    ui->action_New_user->setEnabled(enable);
    // Enabling turns on New user alone among the actions. The other four depend on the selection
    // and are left to selectionChanged, while disabling has to switch them off here.
    if(!enable)
    {
        ui->action_Edit_user->setEnabled(false);
        ui->action_Clone_user->setEnabled(false);
        ui->action_Delete_user->setEnabled(false);
        ui->action_Disconnect_user->setEnabled(false);
    }
    filterLineEdit->setEnabled(enable);
    ui->usersTableView->setEnabled(enable);
    filterButton->setEnabled(enable);
}

void UsersManagerWidget::_displayErrorMessage(QString message)
{
    // Being a child of this page, the box is also closed by setUserManager when the session
    // changes.
    QMessageBox box(QMessageBox::Warning, tr("Error"), message, QMessageBox::Ok, this);
    // Messages carry names as users wrote them.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void UsersManagerWidget::_rowInserted()
{
    ui->usersTableView->resizeColumnToContents(1);
}

void UsersManagerWidget::_filterLineEdit_textChanged(QString currentText)
{
    // The typed text is matched literally, so a dot or an asterisk in it is not a pattern.
    proxyModel->setFilterFixedString(currentText);
}

} // namespace Cpn
