/*
 * Lets the user pick topologies to load and run catalog operations on them. The list shows the
 * catalog model through a sorting and filtering proxy, and itemAt() maps a view index back to the
 * TopologyItem behind it. Each selection change recomputes which actions are enabled, from the
 * entry's status and from whether the topology is loaded. The operations share one pattern:
 * collect the items, tie a CpnDialogHandler to them, run a modal dialog, and send the request only
 * once it is confirmed. Entries chosen for loading gather in _chosen, which the caller reads
 * through selectedTopologyEntries().
 */
#include "TopologyDialog.h"
#include "ui_TopologyDialog.h"

#include "TopologyExportWidget.h"

#include <AccessRightDialog.h>
#include <CapronaSession.h>
#include <CpnDialogHandler.h>
#include <EntryPropertiesDialog.h>
#include <ResourceCache.h>
#include <TopologyAdministrator.h>
#include <TopologyCatalogModel.h>
#include <TopologyCloneDialog.h>
#include <TopologyItem.h>
#include <TreeSortFilterProxyModel.h>

#include <libvsrclient/TopologyEntry.h>
#include <libvsrclient/TopologyEntryCatalog.h>
#include <libvsrclient/TopologyManager.h>
#include <libvsrclient/UserManager.h>

#include <QAbstractButton>
#include <QCompleter>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QVector>

namespace Cpn
{

namespace
{

// A missing entry is passed around as status -1, which gives false here, so callers test the entry
// itself as well.
bool blocksCatalogOperations(int status)
{
    // Being exported or being cloned.
    return status == 4 || status == 5;
}

// Gives an empty string when there is no session or user manager, so the texts built from it lose
// the names but still appear.
QString userNames(const QList<qlonglong>& ids, const QString& separator)
{
    CapronaSession* session = CapronaSession::instance();
    VsrClient::UserManager* users = session ? session->userManager() : nullptr;
    if (!users)
        return QString();
    return users->userNames(Korrin::LongList(ids.cbegin(), ids.cend())).join(separator);
}

} // namespace

TopologyDialog::TopologyDialog(TopologyAdministrator* administrator, TopologyCatalogModel* catalogModel,
                               QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::TopologyDialog)
    , _administrator(administrator)
    , _catalogModel(catalogModel)
{
    ui->setupUi(this);

    _proxy = new TreeSortFilterProxyModel(this);
    _proxy->setSortCaseSensitivity(Qt::CaseInsensitive);
    _proxy->setDynamicSortFilter(true);
    _proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
    _proxy->setFilterColumns({0});
    _proxy->addSelectableColumn(0);
    _proxy->setSourceModel(catalogModel);
    _proxy->sort(0, Qt::AscendingOrder);

    // The view gets a new selection model with setModel(), so the connection to selectionChanged
    // further down has to come after this line.
    ui->listView->setModel(_proxy);
    ui->listView->setCurrentIndex(_proxy->index(0, 0));
    ui->listView->setResizeMode(QListView::Adjust);

    // The completer belongs to the catalog model; without a model the filter field simply has
    // none.
    if (catalogModel)
        ui->catalogFilterEdit->setCompleter(catalogModel->completer());

    connect(_proxy, &QAbstractItemModel::dataChanged, this, &TopologyDialog::_sourceDataChanged);
    connect(ui->listView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TopologyDialog::_listViewSelectionChangedSlot);

    ui->propertiesButton->setDefaultAction(ui->action_Properties);
    ui->deleteButton->setDefaultAction(ui->action_Delete);
    ui->unloadButton->setDefaultAction(ui->action_Unload);
    ui->cloneButton->setDefaultAction(ui->action_Clone);
    ui->toolButtonExport->setDefaultAction(ui->actionExport);
    ui->action_Properties->setIcon(iconFromResource(QStringLiteral(":/icons/cog--14.svgh")));
    ui->action_Delete->setIcon(iconFromResource(QStringLiteral(":/icons/trash--14.svgh")));
    ui->action_Unload->setIcon(iconFromResource(QStringLiteral(":/icons/unload--14.svgh")));
    ui->action_Fix->setIcon(iconFromResource(QStringLiteral(":/icons/wrench--14.svgh")));
    ui->action_Clone->setIcon(iconFromResource(QStringLiteral(":/icons/duplicate--14.svgh")));
    ui->actionExport->setIcon(iconFromResource(QStringLiteral(":/icons/export--14.svgh")));

    ui->listView->setFocus();

    _exportPanel = new TopologyExportWidget(this);
    ui->gridLayout->addWidget(_exportPanel, 0, 1);

    // The first row was made current before selectionChanged was connected, so the actions are
    // brought up to date by hand here. The export panel must exist by now, as this call also hides
    // it unless the topology has status 4.
    updateActions(currentItem());

    ui->listView->setViewMode(QListView::IconMode);
    ui->listView->setFlow(QListView::LeftToRight);
    ui->listView->setGridSize(QSize(163, 111));
    ui->listView->setIconSize(QSize(149, 93));
    ui->listView->setWrapping(true);
    ui->listView->setWordWrap(true);

    ui->listView->addActions({ui->action_Properties, ui->actionRights, ui->action_Unload, ui->action_Delete,
                              ui->action_Fix, ui->action_Clone, ui->actionExport});

    CapronaSession* session = CapronaSession::instance();
    if (session && session->topologyEntryCatalog())
        connect(session->topologyEntryCatalog(), &VsrClient::Catalog::updateACLFailed, this,
                &TopologyDialog::_updateACLFailedSlot);
}

TopologyDialog::~TopologyDialog()
{
    delete ui;
}

QList<VsrClient::TopologyEntry*> TopologyDialog::selectedTopologyEntries() const
{
    return _chosen;
}

// The view's indexes belong to the proxy, whose internal pointers mean something else; only the
// source index carries the TopologyItem. An invalid index gives null.
TopologyItem* TopologyDialog::itemAt(const QModelIndex& index) const
{
    if (!index.isValid())
        return nullptr;
    const QModelIndex source = _proxy->mapToSource(index);
    return source.isValid() ? static_cast<TopologyItem*>(source.internalPointer()) : nullptr;
}

// Goes by the first selected index, not by the view's current index, which can remain set when
// nothing is selected.
TopologyItem* TopologyDialog::currentItem() const
{
    const QModelIndexList selected = ui->listView->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? nullptr : itemAt(selected.first());
}

QList<TopologyItem*> TopologyDialog::selectedItems() const
{
    QList<TopologyItem*> items;
    for (const QModelIndex& index : ui->listView->selectionModel()->selectedIndexes()) {
        if (TopologyItem* item = itemAt(index))
            items.append(item);
    }
    return items;
}

// Sets the actions for a single topology; null switches all of them off. Status 0 allows loading,
// 1 to 3 are the error states that can be fixed, 4 and 5 block deletion. A loaded topology with
// status 0 can therefore be opened, deleted and unloaded, but not cloned or exported.
void TopologyDialog::updateActions(TopologyItem* item)
{
    VsrClient::TopologyEntry* entry = item ? item->topologyEntry() : nullptr;
    const int status = entry ? entry->status() : -1;
    const bool loaded = item && item->isLoaded();
    ui->action_Properties->setEnabled(entry != nullptr);
    ui->actionRights->setEnabled(entry != nullptr);
    ui->loadButton->setEnabled(entry && status == 0);
    ui->action_Delete->setEnabled(entry && !blocksCatalogOperations(status));
    ui->action_Unload->setEnabled(entry && loaded);
    ui->action_Fix->setEnabled(entry && status >= 1 && status <= 3);
    ui->action_Clone->setEnabled(entry && status == 0 && !loaded);
    ui->actionExport->setEnabled(entry && status == 0 && !loaded);
    // A topology being exported keeps the panel as it was.
    if (status != 4 && _exportPanel)
        _exportPanel->hide();
}

// Sets the actions for several topologies at once: each one allowed here must suit every item.
// With one topology at status 0 and another at 4, neither loading, rights nor deletion is offered.
// An empty list would leave all three flags true, so the caller comes here only with more than one
// selected index.
void TopologyDialog::updateActionsForSelection(const QList<TopologyItem*>& items)
{
    bool allLoadable = true;
    bool allLoaded = true;
    bool noneBlocked = true;
    for (TopologyItem* item : items) {
        VsrClient::TopologyEntry* entry = item->topologyEntry();
        const int status = entry ? entry->status() : -1;
        allLoadable = allLoadable && status == 0;
        allLoaded = allLoaded && item->isLoaded();
        noneBlocked = noneBlocked && entry && !blocksCatalogOperations(status);
    }
    // These four work on a single topology, so they are off for a group whatever its state.
    ui->action_Properties->setEnabled(false);
    ui->action_Fix->setEnabled(false);
    ui->action_Clone->setEnabled(false);
    ui->actionExport->setEnabled(false);
    ui->loadButton->setEnabled(allLoadable);
    ui->action_Unload->setEnabled(allLoaded);
    // A topology being exported or cloned keeps its rights until it is done.
    ui->actionRights->setEnabled(noneBlocked);
    ui->action_Delete->setEnabled(noneBlocked);
}

void TopologyDialog::_listViewSelectionChangedSlot(QItemSelection, QItemSelection)
{
    // The slot's arguments hold only what changed, so the full selection is read from the
    // selection model.
    const int count = ui->listView->selectionModel()->selectedIndexes().size();
    if (count == 0)
        updateActions(nullptr);
    else if (count == 1)
        updateActions(currentItem());
    else
        updateActionsForSelection(selectedItems());
}

void TopologyDialog::_sourceDataChanged(QModelIndex, QModelIndex)
{
    updateActions(currentItem());
}

void TopologyDialog::on_catalogFilterEdit_textChanged(QString currentText)
{
    _proxy->setFilterFixedString(currentText);
}

void TopologyDialog::on_listView_doubleClicked(QModelIndex index)
{
    TopologyItem* item = itemAt(index);
    VsrClient::TopologyEntry* entry = item ? item->topologyEntry() : nullptr;
    if (!entry)
        return;
    // Status 0 closes the dialog with this entry chosen; every other status keeps it open and
    // explains why the topology cannot be loaded.
    QString message;
    switch (entry->status()) {
    case 0:
        _chosen.append(entry);
        accept();
        return;
    case 1:
        message = tr("The topology contains entities with UUID conflicts");
        break;
    case 2:
        message = tr("The topology has an UUID conflict");
        break;
    case 3:
        message = tr("The topology has a loading error. Please check that all entities are available for use.");
        break;
    case 4:
        message = tr("The topology is currently being exported");
        break;
    case 5:
        message = tr("The topology is currently being cloned");
        break;
    default:
        message = tr("The topology cannot be loaded in its current state");
        break;
    }
    QMessageBox::warning(this, tr("Unable to load topology"), message, QMessageBox::Ok, QMessageBox::Ok);
}

void TopologyDialog::on_loadButton_clicked()
{
    for (TopologyItem* item : selectedItems()) {
        VsrClient::TopologyEntry* entry = item->topologyEntry();
        // The status is tested again because an entry may have changed since the button was
        // enabled; such entries are left out without a message.
        if (entry && entry->status() == 0)
            _chosen.append(entry);
    }
}

void TopologyDialog::on_newTopoButton_clicked()
{
    emit createTopologyRequested();
}

// Static in its use of state: all it needs comes in as arguments. A null copy ends it at once. The
// dialog is restricted for a topology that is new or whose status is not 0.
void TopologyDialog::showEntryProperties(TopologyAdministrator* administrator, VsrClient::TopologyEntry* copy,
                                         QWidget* parent, QObject* source, const QString& message)
{
    if (!copy)
        return;
    const bool restricted = copy->isNew() || copy->status() != 0;
    EntryPropertiesDialog dialog(copy, parent, restricted, false);
    auto* handler = new CpnDialogHandler(source, &dialog, parent);
    handler->setMessage(message);
    // exec() runs its own event loop, in which the administrator can be destroyed; the guarded
    // pointer then turns the update into nothing.
    QPointer<TopologyAdministrator> guarded(administrator);
    connect(
        &dialog, &EntryPropertiesDialog::entryValidated, &dialog,
        [guarded, copy] {
            if (guarded)
                guarded->updateTopologyEntry(copy);
        },
        Qt::DirectConnection);
    // The connection above is direct, so the update is sent during this call, while the dialog and
    // the copy still exist.
    dialog.exec();
}

void TopologyDialog::on_action_Properties_triggered()
{
    TopologyItem* item = currentItem();
    if (!item || !item->topologyEntry() || !_administrator)
        return;
    // The copy stays with this dialog: the requests sent keep what they need.
    VsrClient::TopologyEntry* copy = _administrator->cloneTopologyEntry(item->topologyEntry()->uuid(), this);
    showEntryProperties(_administrator, copy, this, item,
                        tr("\"%1\" was deleted. Operation aborted.").arg(item->entryName()));
}

void TopologyDialog::on_actionRights_triggered()
{
    const QList<TopologyItem*> items = selectedItems();
    if (items.isEmpty())
        return;
    // The dialog edits copies; the catalog takes over each copy it sends.
    QVector<VsrClient::CatalogItem*> copies;
    for (TopologyItem* item : items)
        copies.append(item->entry()->clone(this));
    AccessRightDialog dialog(copies, this);
    auto* handler = new CpnDialogHandler(items, &dialog, this);
    handler->setMessage(tr("One of the selected topologies was deleted. Operation aborted."));
    CapronaSession* session = CapronaSession::instance();
    VsrClient::TopologyEntryCatalog* catalog = session ? session->topologyEntryCatalog() : nullptr;
    // Without acceptance or without a catalog nobody takes the copies over, so they are deleted
    // here. On the normal path they must not be, since the catalog gets them below.
    if (dialog.exec() != QDialog::Accepted || !catalog) {
        qDeleteAll(copies);
        return;
    }
    for (VsrClient::CatalogItem* copy : copies)
        catalog->setACLsForCatalogItem(copy);
}

void TopologyDialog::on_action_Delete_triggered()
{
    const QList<TopologyItem*> items = selectedItems();
    CapronaSession* session = CapronaSession::instance();
    if (items.isEmpty() || !session)
        return;
    QString text = items.size() == 1 ? tr("Are you sure that you want to delete this topology ?")
                                     : tr("Are you sure that you want to delete these topologies ?");
    QStringList users;
    // One loaded topology is enough to replace the question by the stronger warning. Of three
    // selected with one loaded, the details list just that one with its users.
    for (TopologyItem* item : items) {
        if (!item->isLoaded())
            continue;
        text = tr("One of the selected topology is currently used, are you sure you want to delete it ?");
        users << QStringLiteral("%1: %2").arg(item->entryName(), userNames(item->connectedUsers(), QStringLiteral(",")));
    }
    QMessageBox box(QMessageBox::Warning, tr("Delete Topology"), text, QMessageBox::Yes | QMessageBox::No, this);
    auto* handler = new CpnDialogHandler(items, &box, this);
    handler->setMessage(tr("One of the selected topology was deleted. Operation aborted."));
    // No is the default, so pressing Enter by habit deletes nothing.
    box.setDefaultButton(QMessageBox::No);
    if (!users.isEmpty())
        box.setDetailedText(tr("Connected users: \n %1").arg(users.join(QLatin1Char('\n'))));
    // Closing the box in another way, such as with Escape, does not return Yes either and so
    // cancels the deletion.
    if (box.exec() != QMessageBox::Yes)
        return;
    VsrClient::TopologyManager* manager = session->topologyManager();
    for (TopologyItem* item : items) {
        if (manager)
            manager->deleteTopologyByUUID(item->entryUuid());
    }
}

void TopologyDialog::on_action_Unload_triggered()
{
    const QList<TopologyItem*> items = selectedItems();
    CapronaSession* session = CapronaSession::instance();
    if (items.isEmpty() || !session)
        return;
    const QString text = items.size() == 1
                             ? tr("This topology is currently used, are you sure you want to unload it ?")
                             : tr("These topologies are currently used, are you sure you want to unload them ?");
    QStringList lines;
    for (TopologyItem* item : items) {
        // A new topology is marked because unloading also deletes it. A line reads "Lab: user1,
        // user2" for a topology in use, or "Lab (will be deleted) (no user)" for a new one without
        // users.
        QString line = item->isNew() ? tr("%1 (will be deleted)").arg(item->entryName()) : item->entryName();
        const QList<qlonglong> connected = item->connectedUsers();
        if (connected.isEmpty())
            line += tr(" (no user)");
        else
            line += QStringLiteral(": %1").arg(userNames(connected, QStringLiteral(", ")));
        lines << line;
    }
    // Starts with no standard buttons, as the two real choices are added below with their own
    // texts and style classes.
    QMessageBox box(QMessageBox::Warning, tr("Unload Topology"), text, QMessageBox::NoButton, this);
    box.setDetailedText(tr("Topologies and users:\n\n%1)").arg(lines.join(QLatin1Char('\n'))));
    // Opens with the details shown.
    for (QAbstractButton* button : box.buttons()) {
        if (box.buttonRole(button) == QMessageBox::ActionRole) {
            button->click();
            break;
        }
    }
    QPushButton* unload = box.addButton(tr("Unload"), QMessageBox::AcceptRole);
    unload->setProperty("class", QStringLiteral("btn btn--primary"));
    QPushButton* cancel = box.addButton(tr("Cancel"), QMessageBox::RejectRole);
    cancel->setProperty("class", QStringLiteral("btn btn--secondary"));
    box.setStyleSheet(qApp->styleSheet());
    auto* handler = new CpnDialogHandler(items, &box, this);
    handler->setMessage(tr("One of the selected topology was deleted. Operation aborted."));
    box.exec();
    // With custom buttons the value returned by exec() does not identify the choice, so the
    // clicked button is compared. When the box closes without a click on Unload, nothing is sent.
    if (box.clickedButton() != unload)
        return;
    VsrClient::TopologyManager* manager = session->topologyManager();
    for (TopologyItem* item : items) {
        if (manager)
            manager->unloadTopologyByUUID(item->entryUuid());
    }
}

void TopologyDialog::on_action_Fix_triggered()
{
    TopologyItem* item = currentItem();
    if (!item)
        return;
    QMessageBox box(QMessageBox::Warning, tr("Fix Topology"),
                    tr("Do you really want to fix this topology? \n\nWARNING: This operation can not be undone.\n"
                       "Any missing entities will be removed from the topology permanently."),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::No);
    auto* handler = new CpnDialogHandler(item, &box, this);
    // The name is put into the message now, while the item is known to exist, and not when the
    // message is shown.
    handler->setMessage(tr("\"%1\" has already been fixed. Operation aborted.").arg(item->entryName()));
    if (box.exec() != QMessageBox::Yes)
        return;
    CapronaSession* session = CapronaSession::instance();
    VsrClient::TopologyEntryCatalog* catalog = session ? session->topologyEntryCatalog() : nullptr;
    // The entry is fetched again after the dialog, since the item may have lost it while the
    // question was open.
    if (catalog && item->topologyEntry())
        catalog->fixTopologyEntry(item->topologyEntry());
}

void TopologyDialog::on_action_Clone_triggered()
{
    TopologyItem* item = currentItem();
    VsrClient::TopologyEntry* entry = item ? item->topologyEntry() : nullptr;
    if (!entry)
        return;
    const QString name = item->entryName();
    // The entry can be deleted while the dialog is open; the guarded pointer becomes null then,
    // and the check after exec() stops the request.
    QPointer<VsrClient::TopologyEntry> source(entry);
    TopologyCloneDialog dialog(entry, this);
    auto* handler = new CpnDialogHandler(entry, &dialog, this);
    handler->setMessage(tr("\"%1\" was deleted. Operation aborted.").arg(name));
    const int result = dialog.exec();
    // Read from the dialog after it has closed, which works because it lives on this method's
    // stack.
    const QMultiMap<qlonglong, Vsr::TopologyEntryPtr> clones = dialog.clones();
    CapronaSession* session = CapronaSession::instance();
    VsrClient::TopologyEntryCatalog* catalog = session ? session->topologyEntryCatalog() : nullptr;
    if (result != QDialog::Accepted || !source || !catalog)
        return;
    // Each clone is a request of its own under its own name, while the clone type and job flags
    // are the same for all of them.
    for (const Vsr::TopologyEntryPtr& clone : clones)
        catalog->cloneTopologyEntry(source, clone->name, Vsr::EntryCloneType(dialog.cloneType()),
                                    Vsr::EntityCloneJobFlags(dialog.cloneJobFlags()));
}

void TopologyDialog::on_actionExport_triggered()
{
    // The action works as a switch: triggering it again hides the panel. The id is passed on in
    // both cases, so the panel follows the current topology even while hidden.
    _exportPanel->setVisible(!_exportPanel->isVisible());
    if (TopologyItem* item = currentItem())
        _exportPanel->setTopologyId(item->entryId());
}

void TopologyDialog::_updateACLFailedSlot(QString errorMessage)
{
    QMessageBox box(QMessageBox::Critical, tr("Error"), errorMessage, QMessageBox::Ok, this);
    // Plain text keeps characters such as "<" in the reported message visible, where Qt's
    // automatic detection could take them for markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace Cpn
