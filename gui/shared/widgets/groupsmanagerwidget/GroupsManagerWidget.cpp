/*
 * Shows the groups in a table behind a sorting and filtering proxy, and turns the user's actions
 * into calls on the user manager. The table's rows are proxy rows, so they are mapped to the
 * source before groupsModel is asked for an id. Adding and editing run GroupEditDialog and send
 * the result only when it is accepted. Modal dialogs keep the event loop running, so the manager
 * can change or vanish meanwhile; setUserManager rejects the open dialogs, and the handlers test
 * the manager again before they send. The page stays disabled while it has no manager.
 */
#include "GroupsManagerWidget.h"

#include "GroupEditDialog.h"

#include <FilterLineEdit.h>
#include <GroupsModel.h>
#include <ResourceCache.h>
#include <ResourcePaths.h>
#include <TableView.h>
#include <ToolBar.h>
#include <TreeSortFilterProxyModel.h>

#include <libvsrclient/UserManager.h>

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QVBoxLayout>
#include <QtDebug>

namespace Cpn
{

// The page's form: its actions, tool bar and table, named for the automatic
// slot connections.
class GroupsManagerWidget::Form
{
public:
    explicit Form(QWidget* widget)
    {
        const auto text = [](const char* source) { return QCoreApplication::translate("GroupsManagerWidget", source); };
        widget->setObjectName(QStringLiteral("GroupsManagerWidget"));
        widget->resize(531, 347);

        action_New_group = new QAction(text(QT_TRANSLATE_NOOP("GroupsManagerWidget", "New group")), widget);
        action_New_group->setObjectName(QStringLiteral("action_New_group"));
        action_Edit_group = new QAction(text(QT_TRANSLATE_NOOP("GroupsManagerWidget", "Edit group")), widget);
        action_Edit_group->setObjectName(QStringLiteral("action_Edit_group"));
        action_Edit_group->setIconVisibleInMenu(true);
        action_Delete_group = new QAction(text(QT_TRANSLATE_NOOP("GroupsManagerWidget", "Delete group")), widget);
        action_Delete_group->setObjectName(QStringLiteral("action_Delete_group"));
        action_Delete_group->setIconVisibleInMenu(true);
        // A disabled action ignores its shortcut, so Del does nothing while no group is selected.
        action_Delete_group->setShortcut(QKeySequence(QStringLiteral("Del")));

        verticalLayout = new QVBoxLayout(widget);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(0);
        verticalLayout->setContentsMargins(0, 0, 0, 0);

        groupsToolBar = new ToolBar(widget, true, 0);
        groupsToolBar->setObjectName(QStringLiteral("groupsToolBar"));
        verticalLayout->addWidget(groupsToolBar);

        groupsTableView = new TableView(widget);
        groupsTableView->setObjectName(QStringLiteral("groupsTableView"));
        // Makes the view emit customContextMenuRequested, on which _customMenuRequested depends.
        groupsTableView->setContextMenuPolicy(Qt::CustomContextMenu);
        groupsTableView->setFrameShape(QFrame::NoFrame);
        groupsTableView->setAlternatingRowColors(true);
        // The handlers count and collect groups with selectedRows, which reports only rows
        // selected in full.
        groupsTableView->setSelectionBehavior(QAbstractItemView::SelectRows);
        groupsTableView->setShowGrid(false);
        groupsTableView->setSortingEnabled(true);
        groupsTableView->horizontalHeader()->setHighlightSections(false);
        groupsTableView->horizontalHeader()->setStretchLastSection(true);
        groupsTableView->verticalHeader()->setVisible(false);
        verticalLayout->addWidget(groupsTableView);
    }

    QAction* action_New_group;
    QAction* action_Edit_group;
    QAction* action_Delete_group;
    QVBoxLayout* verticalLayout;
    ToolBar* groupsToolBar;
    TableView* groupsTableView;
};

GroupsManagerWidget::GroupsManagerWidget(QWidget* parent) :
    QWidget(parent),
    ui(new Form(this))
{
    filterLineEdit = new FilterLineEdit;
    connect(filterLineEdit, &FilterLineEdit::textChanged, this, &GroupsManagerWidget::_groupFilter_textChanged);

    proxy = new TreeSortFilterProxyModel(this);
    proxy->setFilterColumns({ 0, 3 });
    proxy->setSortCaseSensitivity(Qt::CaseInsensitive);
    // Case is ignored when filtering as well as when sorting, so "ops" finds "Ops".
    proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);

    // The view creates its selection model here, so the connection to selectionChanged has to come
    // later. The proxy stays in the view for good and setModel only swaps its source, which keeps
    // that selection model and its connection valid.
    ui->groupsTableView->setModel(proxy);
    ui->groupsTableView->sortByColumn(1, Qt::AscendingOrder);
    ui->groupsTableView->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The Name column is fitted to its contents as rows come and go, which
    // a stretched section would ignore: it alone stays resizable. The
    // header makes its sections anew at each reset of the model.
    const auto keepNameFitted = [this] {
        QHeaderView* header = ui->groupsTableView->horizontalHeader();
        // Without a source model the header has no sections, and setting the mode of section 0
        // would then be invalid.
        if(header->count() > 0)
        {
            header->setSectionResizeMode(0, QHeaderView::Interactive);
        }
    };
    // Connected after the view took the proxy, so the header has already handled the reset when
    // this runs.
    connect(proxy, &QAbstractItemModel::modelReset, this, keepNameFitted);
    connect(proxy, &QAbstractItemModel::columnsInserted, this, keepNameFitted);

    connect(ui->groupsTableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &GroupsManagerWidget::_selectionChanged);
    connect(ui->groupsTableView, &QWidget::customContextMenuRequested, this,
            &GroupsManagerWidget::_customMenuRequested);
    connect(proxy, &QAbstractItemModel::rowsInserted, this, &GroupsManagerWidget::_rowInserted);
    // Removal shares the slot with insertion, as both only need the first column fitted again.
    connect(proxy, &QAbstractItemModel::rowsRemoved, this, &GroupsManagerWidget::_rowInserted);

    _enableControls(false);

    ui->action_Delete_group->setIcon(iconFromResource(ICON_TRASH_14));
    ui->action_Edit_group->setIcon(iconFromResource(ICON_PENCIL_14));
    ui->action_New_group->setIcon(iconFromResource(ICON_PLUS_14));

    ui->groupsToolBar->setClosable(false);
    ui->groupsToolBar->addAction(ui->action_New_group);
    ui->groupsToolBar->addAction(ui->action_Edit_group);
    ui->groupsToolBar->addAction(ui->action_Delete_group);
    ui->action_New_group->setEnabled(true);
    ui->action_Edit_group->setEnabled(false);
    ui->action_Delete_group->setEnabled(false);
    ui->groupsToolBar->addSeparator();
    // An empty expanding widget takes up free room and pushes the filter field towards the far end
    // of the tool bar.
    auto* spacer = new QWidget(this);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    ui->groupsToolBar->addWidget(spacer);
    filterLineEdit->setMinimumWidth(75);
    filterLineEdit->setMaximumWidth(350);
    filterLineEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    filterLineEdit->setPlaceholderText(tr("Filter these groups..."));
    ui->groupsToolBar->addWidget(filterLineEdit);

    // Connects the slots named on_..., and so needs the object names set by the form. The slots
    // that begin with an underscore are connected by hand above.
    QMetaObject::connectSlotsByName(this);
    // The page starts disabled, New group included, until setUserManager brings a manager.
    _enableControls(false);
}

GroupsManagerWidget::~GroupsManagerWidget()
{
    delete ui;
}

void GroupsManagerWidget::setModel(GroupsModel* model)
{
    groupsModel = model;
    proxy->setSourceModel(model);
    // Follows the change of source because the widths are measured on its contents. Stretched
    // columns keep sharing the width, so this matters for the first column.
    ui->groupsTableView->resizeColumnsToContents();
}

// Called at login, at logout and possibly with the same manager again. A rejected dialog leaves
// its exec() only after this function has returned, so the handler that opened it resumes with the
// new manager already in place and sends nothing, because its dialog was not accepted.
void GroupsManagerWidget::setUserManager(VsrClient::UserManager* manager)
{
    // The editor, the delete question and the error box all have this page as parent, which is how
    // they are found here.
    const QList<QDialog*> dialogs = findChildren<QDialog*>(QString(), Qt::FindDirectChildrenOnly);
    for(QDialog* dialog : dialogs)
    {
        dialog->reject();
    }
    // The pointer clears itself when the manager is destroyed, and then there is nothing left to
    // disconnect.
    if(userManager && userManager != manager)
    {
        disconnect(userManager, nullptr, this, nullptr);
    }
    userManager = manager;
    if(manager)
    {
        connect(manager, &VsrClient::UserManager::groupErrorOccured, this, &GroupsManagerWidget::_displayErrorMessage,
                Qt::UniqueConnection);
    }
    _enableControls(manager != nullptr);
}

// Editing needs exactly one group while deletion takes several: with three rows selected, Edit is
// off and Delete is on.
void GroupsManagerWidget::_selectionChanged(QItemSelection, QItemSelection)
{
    const int count = ui->groupsTableView->selectionModel()->selectedRows(0).size();
    ui->action_Edit_group->setEnabled(count == 1);
    ui->action_Delete_group->setEnabled(count >= 1);
}

void GroupsManagerWidget::on_action_Delete_group_triggered()
{
    if(!userManager || !groupsModel)
    {
        return;
    }
    // The ids are gathered before the question is asked, because rows may move or disappear while
    // the box is open.
    Korrin::LongList ids;
    const QModelIndexList rows = ui->groupsTableView->selectionModel()->selectedRows(0);
    for(const QModelIndex& row : rows)
    {
        const qlonglong id = groupsModel->groupId(proxy->mapToSource(row).row());
        // An id of -1 means that the row has no group.
        if(id != -1)
        {
            ids.append(id);
        }
    }
    if(ids.isEmpty())
    {
        return;
    }

    QMessageBox box(this);
    box.setText(tr("Do you really want to delete theses groups ?"));
    box.setInformativeText(userManager->groupNames(ids).join(QStringLiteral(", ")).toHtmlEscaped());
    // The names are escaped for rich text: the label must read them as such,
    // or "R&D" shows as "R&amp;D".
    if(auto* names = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
    {
        names->setTextFormat(Qt::RichText);
    }
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    // Pressing Enter at once must not delete anything.
    box.setDefaultButton(QMessageBox::No);
    // The manager is tested again because the session may have ended during the question.
    if(box.exec() != QMessageBox::Yes || !userManager)
    {
        return;
    }
    for(Ice::Long id : ids)
    {
        userManager->deleteGroup(id);
    }
}

void GroupsManagerWidget::on_action_Edit_group_triggered()
{
    _editGroup(proxy->mapToSource(ui->groupsTableView->currentIndex()).row());
}

void GroupsManagerWidget::on_groupsTableView_doubleClicked(QModelIndex index)
{
    _editGroup(proxy->mapToSource(index).row());
}

// The Edit action and a double click both end here, with a row already mapped to the source model.
void GroupsManagerWidget::_editGroup(int sourceRow)
{
    const qlonglong id = groupsModel ? groupsModel->groupId(sourceRow) : -1;
    if(id == -1 || !userManager)
    {
        return;
    }
    // The editor works on a copy; the cached group changes only with the
    // server's push.
    const Korrin::GroupPtr cached = userManager->getGroup(id);
    // ice_clone returns a general Ice object pointer, hence the cast back to a group. The clone
    // keeps the id and the other fields; the editor changes only the name and the members. A group
    // missing from the cache gives a null copy, caught below.
    Korrin::GroupPtr copy = cached ? Korrin::GroupPtr::dynamicCast(cached->ice_clone()) : Korrin::GroupPtr();
    if(!copy)
    {
        qCritical() << "Unable to get group";
        return;
    }
    GroupEditDialog dialog(copy, userManager->groupNamesById(), userManager->userNamesById(), this);
    // The session may end while the editor is open: it is then cancelled.
    if(dialog.exec() == QDialog::Accepted && userManager)
    {
        userManager->updateGroup(copy);
    }
}

void GroupsManagerWidget::on_action_New_group_triggered()
{
    if(!userManager)
    {
        return;
    }
    Korrin::GroupPtr group = new Korrin::Group;
    // No real id exists yet. The creation time of 0 makes the editor show its title for a new
    // group.
    group->id = -1;
    group->createdOn = 0;
    group->modifiedOn = 0;
    GroupEditDialog dialog(group, userManager->groupNamesById(), userManager->userNamesById(), this);
    if(dialog.exec() == QDialog::Accepted && userManager)
    {
        userManager->addGroup(group);
    }
}

void GroupsManagerWidget::_enableControls(bool enable)
{
    ui->action_New_group->setEnabled(enable);
    // Enabling leaves Edit and Delete alone, since they depend on the selection and
    // _selectionChanged turns them on.
    if(!enable)
    {
        ui->action_Edit_group->setEnabled(false);
        ui->action_Delete_group->setEnabled(false);
    }
    filterLineEdit->setEnabled(enable);
    ui->groupsTableView->setEnabled(enable);
}

void GroupsManagerWidget::_displayErrorMessage(QString message)
{
    // The message holds group names as they were typed: plain text.
    QMessageBox box(QMessageBox::Critical, tr("Error"), message, QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void GroupsManagerWidget::_rowInserted()
{
    ui->groupsTableView->resizeColumnToContents(0);
}

void GroupsManagerWidget::_groupFilter_textChanged(QString currentText)
{
    // The text is taken literally, not as a pattern: "a.b" looks for exactly these three
    // characters.
    proxy->setFilterFixedString(currentText);
}

void GroupsManagerWidget::_customMenuRequested(QPoint pos)
{
    // A click below the last row hits no group, so no menu opens.
    if(!ui->groupsTableView->indexAt(pos).isValid())
    {
        return;
    }
    QMenu menu;
    menu.addAction(ui->action_Edit_group);
    menu.addAction(ui->action_Delete_group);
    // The position is relative to the viewport. Mapping it from the table itself would misplace
    // the menu by the height of the header.
    menu.exec(ui->groupsTableView->viewport()->mapToGlobal(pos));
}

} // namespace Cpn
