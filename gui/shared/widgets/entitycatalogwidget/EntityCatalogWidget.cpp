/*
 * Shows the entity catalog as a filtered, sorted tree and turns the user's actions on its rows
 * into requests to the catalog. Rows pass from the model through a sort and text filter proxy,
 * then a linked-clone proxy, to the view, so indexes taken from the view belong to the last proxy
 * and are mapped back step by step. Selection and data changes recompute which actions are
 * enabled, and the handlers then test the rows again for themselves. The session and its catalog
 * are set on connect and cleared on disconnect. A modal dialog runs its own event loop, in which a
 * disconnect can happen, so handlers look at the catalog again before sending anything.
 */
#include "EntityCatalogWidget.h"
#include "ui_EntityCatalogWidget.h"

#include "CatalogIconsDelegate.h"

#include <AccessRightDialog.h>
#include <CapronaSession.h>
#include <CpnDialogHandler.h>
#include <CpnMainWindow.h>
#include <EntityCatalogModel.h>
#include <EntityCloneDialog.h>
#include <EntityItem.h>
#include <EntityMoveDialog.h>
#include <EntryItem.h>
#include <EntryPropertiesDialog.h>
#include <GraphicSelectorDialog.h>
#include <LinkedClonesFilterProxyModel.h>
#include <ResourceCache.h>
#include <ResourcePaths.h>
#include <TreeSortFilterProxyModel.h>

#include <libvsrclient/CatalogImporter.h>
#include <libvsrclient/DomainEntry.h>
#include <libvsrclient/EntityEntry.h>
#include <libvsrclient/EntityEntryCatalog.h>
#include <libvsrclient/FolderEntry.h>

#include <QCompleter>
#include <QDebug>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QScrollBar>
#include <QSplitter>

namespace Cpn
{

namespace
{

// Short names for the roles this widget reads through the proxies. They alias the constants of the
// two item classes, so a change there carries over without an edit here.
enum CatalogRole
{
    CatalogIdRole = EntryItem::EntryIdRole,
    LockedRole = EntryItem::LockedRole,
    SavedStateRole = EntryItem::SavedStateRole,
    KnownKindRole = EntryItem::KnownKindRole,
    SynchronizingRole = EntryItem::SynchronizingRole,
    RestrictedRole = EntryItem::EntityRecordFlagRole,
    HasLinkedClonesRole = EntryItem::LinkedClonesRole,
    IsLinkedCloneRole = EntryItem::LinkedCloneRole,
    EntryStatusRole = EntityItem::EntryStatusRole,
    UuidRole = EntityItem::EntryUuidRole,
    BaseUuidRole = EntityItem::LinkedCloneBaseUuidRole
};

// Compared both with the data of ItemTypeRole and with the result of itemTypeOf(), so the numbers
// must agree with what the model reports. An invalid index gets type -1 from itemState() and
// matches none of them.
enum ItemType
{
    RootType = 1,
    FolderType = 2,
    EntryType = 3
};

// A row without usable data for the role gives 0, the same number that addFolderUnder() and
// collectSelection() use for the root as a parent. Check the type of a row before relying on its
// id.
qlonglong catalogId(const QModelIndex& index)
{
    return index.data(CatalogIdRole).toLongLong();
}

} // namespace

EntityCatalogWidget::EntityCatalogWidget(QWidget* parent) : QWidget(parent), form(new Ui::EntityCatalogWidget)
{
    // Besides building the widgets, this connects slots named on_<object>_<signal> to the matching
    // children. The action handlers below have no connect() of their own, so renaming an action or
    // its slot breaks the link without a compile error.
    form->setupUi(this);
    form->toolBar->setClosable(false);
    form->toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);

    // Without a main window the model stays null. The proxies are still built, and the places
    // below that call into the model test for it.
    CpnMainWindow* window = CpnMainWindow::mainWindow();
    model = window ? window->entityCatalogModel() : nullptr;

    // First stage of the chain: sorting and the text filter. The sort uses a key of its own rather
    // than the displayed text, and the filter also looks at columns 3 and 4, which the view hides
    // further down.
    treeProxy = new TreeSortFilterProxyModel(this);
    treeProxy->setSortCaseSensitivity(Qt::CaseInsensitive);
    treeProxy->setSortRole(EntityCatalogModel::SortKeyRole);
    treeProxy->sort(0, Qt::AscendingOrder);
    treeProxy->setDynamicSortFilter(true);
    treeProxy->setFilterKeyColumn(0);
    treeProxy->addFilterColumn(0, TreeSortFilterProxyModel::RegExpMatch);
    treeProxy->addFilterColumn(3, TreeSortFilterProxyModel::RegExpMatch);
    treeProxy->addFilterColumn(4, TreeSortFilterProxyModel::StartsWithMatch);
    treeProxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
    treeProxy->setSourceModel(model);

    // Second stage, fed by the first. Code that maps an index towards the model must go through
    // linkedProxy first and treeProxy second, and the other way round for an index coming from the
    // model.
    linkedProxy = new LinkedClonesFilterProxyModel(this);
    linkedProxy->setDynamicSortFilter(true);
    linkedProxy->setSourceModel(treeProxy);

    // Parented to this widget because a view does not take ownership of its item delegate.
    auto* delegate = new CatalogIconsDelegate(this);
    if (model) {
        connect(model, &EntityCatalogModel::beginTransaction, this, &EntityCatalogWidget::_beginTransactionSlot);
        connect(model, &EntityCatalogModel::catalogLoaded, this, &EntityCatalogWidget::catalogLoadedSlot);
        connect(model, &EntityCatalogModel::focusOnItem, this, &EntityCatalogWidget::_focusOnItemSlot);
    }
    // The animation runs in a loop: a transaction reported by the model reaches the delegate as an
    // index of the view's model, and the delegate asks for a repaint of that cell with each new
    // frame. A disconnect stops the timer.
    connect(this, &EntityCatalogWidget::beginTransaction, delegate, &CatalogIconsDelegate::transactionStarted);
    connect(delegate, &CatalogIconsDelegate::requestUpdate, this, &EntityCatalogWidget::updateTreeViewCell);
    connect(this, &EntityCatalogWidget::serverDisconnect, delegate, &CatalogIconsDelegate::stopTimer);
    // The slot is called directly here, which would bypass a disabled action, so the enabled state
    // is tested first.
    connect(form->catalogTreeView, &QTreeView::doubleClicked, this, [this] {
        if (form->action_Properties->isEnabled())
            on_action_Properties_triggered();
    });

    form->toolBar->addAction(form->action_Add_category);
    form->toolBar->addAction(form->action_Export);
    form->toolBar->addAction(form->action_Delete);
    form->toolBar->addAction(form->action_Clone_Entity);
    form->toolBar->addSeparator();
    form->toolBar->addAction(form->action_Properties);
    // An empty widget that expands takes up the free width and pushes the actions added after it
    // to the far end of the tool bar.
    auto* spacer = new QSplitter(form->toolBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    form->toolBar->addWidget(spacer);
    form->toolBar->addAction(form->action_Show_linked_domains);
    form->toolBar->addSeparator();
    form->toolBar->addAction(form->action_Expand_All);
    form->toolBar->addAction(form->action_Collapse_All);
    form->action_Add_category->setIcon(iconFromResource(ICON_ADD_FOLDER_14));
    form->action_Clone_Entity->setIcon(iconFromResource(ICON_DUPLICATE_14));
    form->action_Show_linked_domains->setIcon(iconFromResource(ICON_LINKED_BASE));
    form->action_Collapse_All->setIcon(iconFromResource(ICON_COLLAPSE_14));
    form->action_Delete->setIcon(iconFromResource(ICON_TRASH_14));
    form->action_Expand_All->setIcon(iconFromResource(ICON_EXPAND_14));
    form->action_Properties->setIcon(iconFromResource(ICON_COGS_32));
    form->action_Export->setIcon(iconFromResource(ICON_EXPORT_14));

    QTreeView* view = form->catalogTreeView;
    view->setModel(linkedProxy);
    view->setIndentation(8);
    view->header()->setProperty("class", QStringLiteral("tree-header"));
    // Only the name column is shown. The others stay in the model because the filter still
    // searches some of them.
    if (model) {
        for (int column = 1; column < model->columnCount(); ++column)
            view->setColumnHidden(column, true);
    }
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    connect(view, &QTreeView::collapsed, this, &EntityCatalogWidget::_collapsedSlot);
    connect(view, &QTreeView::expanded, this, &EntityCatalogWidget::_expandedSlot);
    view->setItemDelegate(delegate);
    // Must come after setModel(), which gives the view a new selection model; a connection made
    // earlier would be to an object no longer used.
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &EntityCatalogWidget::_catalogSelectionChanged);
    connect(view, &QWidget::customContextMenuRequested, this, &EntityCatalogWidget::_contextMenuRequested);
    // A row can become locked or start synchronizing while the selection stays the same, so data
    // changes also have to refresh the actions.
    connect(linkedProxy, &QAbstractItemModel::dataChanged, this, &EntityCatalogWidget::_modelDataChangedSlot);

    if (model)
        form->catalogFilterEdit->setCompleter(model->completer());

    if (window) {
        connect(window, &CpnMainWindow::sessionConnected, this, &EntityCatalogWidget::connected);
        connect(window, &CpnMainWindow::sessionDisconnected, this, &EntityCatalogWidget::beginDisconnect);
    }
    // A session that was up before this widget existed will not be announced again by the window's
    // signal, so it is taken over by hand. Otherwise the actions are put into their disconnected
    // state.
    if (CapronaSession::instance())
        connected(CapronaSession::instance());
    else
        updateActions();

    // A shortcut needs its action to belong to a widget in the active context. Adding the actions
    // here makes their shortcuts work from the whole panel, not just from the tool bar.
    addActions(form->toolBar->actions());
    // The remaining actions have their shortcuts in the dock too.
    addActions({form->action_Rename});
    expandToDepthOne();
}

EntityCatalogWidget::~EntityCatalogWidget()
{
    delete form;
}

QString EntityCatalogWidget::title()
{
    return tr("Entity Catalog");
}

// Rows and their facts

EntityCatalogWidget::ItemState EntityCatalogWidget::itemState(const QModelIndex& index) const
{
    ItemState state;
    // The invalid index is a normal input: asking for the state of a top-level row's parent ends
    // here. Callers can compare the type without testing the index first.
    state.type = index.isValid() ? index.data(EntityCatalogModel::ItemTypeRole).toInt() : -1;
    if (!index.isValid())
        return state;
    state.synchronizing = index.data(SynchronizingRole).toBool();
    state.locked = index.data(LockedRole).toBool();
    state.savedState = index.data(SavedStateRole).toBool();
    state.knownKind = index.data(KnownKindRole).toBool();
    state.restricted = index.data(RestrictedRole).toBool();
    state.status = index.data(EntryStatusRole).toInt();
    state.hasLinkedClones = index.data(HasLinkedClonesRole).toBool();
    state.isLinkedClone = index.data(IsLinkedCloneRole).toBool();
    return state;
}

QModelIndex EntityCatalogWidget::currentCatalogIndex() const
{
    QItemSelectionModel* selection = form->catalogTreeView->selectionModel();
    return selection ? selection->currentIndex() : QModelIndex();
}

QModelIndexList EntityCatalogWidget::selectedCatalogRows() const
{
    // Gives one index per selected row, in column 0, so the size of the list is the number of
    // rows. Qt counts a row as selected only when all its columns are.
    QItemSelectionModel* selection = form->catalogTreeView->selectionModel();
    return selection ? selection->selectedRows(0) : QModelIndexList();
}

int EntityCatalogWidget::itemType(const QModelIndex& index) const
{
    // Unwinds the two proxies in the reverse order of their stacking. The index must come from
    // linkedProxy, as those of the view and its selection model do.
    return EntityCatalogModel::itemTypeOf(treeProxy->mapToSource(linkedProxy->mapToSource(index)));
}

// A row can be selected and yet disabled in the model. Such rows take no part in the action state,
// in cloning and moving, or in the rights dialog.
bool EntityCatalogWidget::isCounted(const QModelIndex& index) const
{
    return index.isValid() && (linkedProxy->flags(index) & Qt::ItemIsEnabled);
}

// Action state

void EntityCatalogWidget::updateActions()
{
    const QList<QAction*> all = findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly);
    if (!session) {
        // Unchecks the filter button without sending signals. The clone filter itself is reset by
        // connected() when the next session starts.
        const QSignalBlocker blocker(form->action_Show_linked_domains);
        form->action_Show_linked_domains->setChecked(false);
        for (QAction* action : all) {
            // The name prefix picks out the actions made in the form, which are direct children of
            // this widget, and leaves other child actions alone.
            if (action->objectName().startsWith(QLatin1String("action_")))
                action->setEnabled(false);
        }
        return;
    }

    const QModelIndexList rows = selectedCatalogRows();
    const bool single = rows.size() == 1;
    // Each flag means that at least one counted row qualifies, not that the whole selection does.
    // With one locked and one free entry selected, deletable becomes true, and collectSelection()
    // later leaves out the locked one.
    bool parent = rows.isEmpty(), open = false, inFolder = false, renamable = false, deletable = false;
    bool cloneable = false, discardable = false, exportable = false, rebasable = false;
    bool hasClones = false, isClone = false;
    QStringList bases, clones;
    for (const QModelIndex& row : rows) {
        if (!isCounted(row))
            continue;
        const ItemState s = itemState(row);
        const bool folderOrEntry = s.type == FolderType || s.type == EntryType;
        const bool entry = s.type == EntryType;
        if (s.type == RootType || (s.type == FolderType && !s.synchronizing))
            parent = true;
        if (folderOrEntry && !s.synchronizing && s.status == 0)
            open = true;
        // Applies to entries whose parent row is not the root row, since an entry already at the
        // root has no category to be taken out of.
        if (entry && !s.synchronizing && s.status == 0 && itemState(row.parent()).type != RootType)
            inFolder = true;
        if (folderOrEntry && !s.synchronizing && !s.locked && s.status == 0)
            renamable = true;
        if (folderOrEntry && !s.synchronizing && !s.locked)
            deletable = true;
        // The same conditions as in transferableEntries(). Keep the two in step, or Clone and Move
        // would be enabled for rows the handler then drops.
        const bool rowCloneable = entry && !s.synchronizing && !s.locked && s.knownKind && !s.restricted
                                  && !s.savedState && s.status == 0;
        cloneable = cloneable || rowCloneable;
        // Neither the status nor the restricted flag matters here, unlike for cloning. The handler
        // for discarding tests the same facts row by row.
        if (entry && s.savedState && s.knownKind && !s.locked && !s.synchronizing)
            discardable = true;
        // Differs from the cloning test in one point: an entry with a saved state can be exported
        // but not cloned.
        if (entry && !s.synchronizing && !s.locked && s.knownKind && !s.restricted && s.status == 0)
            exportable = true;
        if (rowCloneable && s.isLinkedClone)
            rebasable = true;
        if (entry && s.hasLinkedClones) {
            hasClones = true;
            bases << row.data(UuidRole).toString();
        }
        if (entry && s.isLinkedClone) {
            isClone = true;
            clones << row.data(UuidRole).toString();
        }
    }

    // A base of linked clones goes only together with all of its clones.
    bool clonesSelected = true;
    for (const QString& uuid : qAsConst(bases)) {
        auto* base = catalog ? qobject_cast<VsrClient::DomainEntry*>(catalog->entityEntryByUuid(uuid)) : nullptr;
        if (!base)
            continue;
        // With a base whose clones are A and B, selecting the base and A leaves B out of the list,
        // so Delete is disabled; selecting all three enables it. A base that cannot be found in
        // the catalog is passed over.
        for (const QString& clone : base->linkedDomainUuids()) {
            if (!clones.contains(clone))
                clonesSelected = false;
        }
    }

    form->action_Collapse_All->setEnabled(true);
    form->action_Expand_All->setEnabled(true);
    form->action_Add_category->setEnabled(single && parent);
    form->action_Rename->setEnabled(single && renamable);
    form->action_Set_custom_graphic->setEnabled(single && renamable);
    form->action_Properties->setEnabled(single && open);
    form->action_Remove_from_category->setEnabled(inFolder);
    form->action_Delete->setEnabled(deletable && clonesSelected);
    form->action_Clone_Entity->setEnabled(open && cloneable);
    form->action_Move_Entity->setEnabled(open && cloneable && !hasClones);
    QAction* linked = form->action_Show_linked_domains;
    // Stays enabled while checked, whatever is selected, because otherwise a change of selection
    // could leave the user unable to switch the filter off again.
    linked->setEnabled((single && (hasClones || isClone)) || linked->isChecked());
    form->action_Export->setEnabled(single && open && exportable);
    form->action_Discard_save_state->setEnabled(discardable);
    form->action_Rebase->setEnabled(single && open && rebasable);
    form->action_Rights->setEnabled(true);
}

void EntityCatalogWidget::expandToDepthOne()
{
    // Depth counts from 0, so this opens the top-level rows and the rows directly below them.
    form->catalogTreeView->expandToDepth(1);
}

// Session

void EntityCatalogWidget::connected(CapronaSession* newSession)
{
    // Switching sessions goes through the full disconnect first, so dialogs working on the old
    // catalog are closed and row animations stop before the new session is stored.
    if (session)
        beginDisconnect();
    session = newSession;
    // Set before updateActions(), which reads both the session and the catalog. A null session
    // leaves both null and all form actions disabled.
    catalog = session ? session->entityEntryCatalog() : nullptr;
    updateActions();
    linkedProxy->setLinkedCloneFilter(QString());
    expandToDepthOne();
}

void EntityCatalogWidget::beginDisconnect()
{
    // Rejecting a dialog makes its exec() return, but the handler that opened it resumes only
    // after this function has finished. By then the catalog is null, and the handler's check after
    // exec() stops the request. Confirmation boxes are children of this widget too and are closed
    // the same way.
    const QObjectList children = this->children();
    for (QObject* child : children) {
        if (auto* dialog = qobject_cast<QDialog*>(child))
            dialog->reject();
    }
    catalog = nullptr;
    session = nullptr;
    updateActions();
    emit serverDisconnect();
}

void EntityCatalogWidget::catalogLoadedSlot()
{
    expandToDepthOne();
}

void EntityCatalogWidget::updateTreeViewCell(QPersistentModelIndex index)
{
    form->catalogTreeView->update(index);
}

// Model and view events

void EntityCatalogWidget::_beginTransactionSlot(QPersistentModelIndex sourceIndex)
{
    // The model speaks in its own indexes and the delegate in those of the view. A row hidden by
    // one of the filters maps to an invalid index, which is passed on as it is.
    emit beginTransaction(QPersistentModelIndex(linkedProxy->mapFromSource(treeProxy->mapFromSource(sourceIndex))));
}

void EntityCatalogWidget::_focusOnItemSlot(QModelIndex index)
{
    // The row may be filtered out at the moment; then the present selection is kept.
    const QModelIndex row = linkedProxy->mapFromSource(treeProxy->mapFromSource(index));
    if (!row.isValid())
        return;
    form->catalogTreeView->expand(row.parent());
    // The Rows flag is needed because selectedCatalogRows() reports only rows selected across all
    // columns.
    form->catalogTreeView->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect
                                                             | QItemSelectionModel::Rows);
}

void EntityCatalogWidget::_collapsedSlot(QModelIndex index)
{
    // A top-level row is opened again at once. The view draws no arrow for it, so a collapsed one
    // would hide the whole tree with little hint how to get it back.
    if (!index.parent().isValid())
        form->catalogTreeView->expand(index);
    _expandedSlot(index);
}

void EntityCatalogWidget::_expandedSlot(QModelIndex)
{
    // Opening or closing rows can make the vertical scroll bar appear or vanish, which changes the
    // width of the viewport. The column follows it, so the marks at the right end of the cell stay
    // in view.
    form->catalogTreeView->setColumnWidth(0, form->catalogTreeView->viewport()->width());
}

void EntityCatalogWidget::_catalogSelectionChanged(QItemSelection, QItemSelection)
{
    updateActions();
}

void EntityCatalogWidget::_modelDataChangedSlot(QModelIndex, QModelIndex)
{
    updateActions();
}

void EntityCatalogWidget::on_catalogFilterEdit_textChanged(QString currentText)
{
    // The text is passed as a fixed string, so characters special to a regular expression are
    // searched for literally.
    treeProxy->setFilterFixedString(currentText);
    // Matches can lie deep in closed folders, hence everything is opened while a filter is set.
    // Clearing the text opens the first row but does not close the others again.
    if (!currentText.isEmpty())
        form->catalogTreeView->expandAll();
    else
        form->catalogTreeView->expand(linkedProxy->index(0, 0));
}

void EntityCatalogWidget::_contextMenuRequested(QPoint pos)
{
    QTreeView* view = form->catalogTreeView;
    const QModelIndex at = view->indexAt(pos);
    if (!at.isValid())
        return;
    QMenu menu;
    const QModelIndexList rows = selectedCatalogRows();
    // With fewer than two rows selected, the row under the cursor decides which menu appears. The
    // entries are the same action objects as in the tool bar, so updateActions() governs whether
    // they are enabled here as well.
    if (rows.size() < 2) {
        switch (itemType(at)) {
        case RootType:
            menu.addAction(form->action_Add_category);
            break;
        case FolderType:
            menu.addActions({form->action_Add_category, form->action_Rename});
            menu.addSeparator();
            menu.addAction(form->action_Delete);
            menu.addSeparator();
            menu.addActions({form->action_Rights, form->action_Properties});
            break;
        case EntryType:
            menu.addActions({form->action_Clone_Entity, form->action_Move_Entity, form->action_Export,
                             form->action_Rebase, form->action_Discard_save_state, form->action_Rename});
            menu.addSeparator();
            menu.addActions({form->action_Set_custom_graphic, form->action_Remove_from_category,
                             form->action_Delete});
            menu.addSeparator();
            menu.addActions({form->action_Rights, form->action_Properties});
            break;
        default:
            break;
        }
    } else {
        // One entry among the selected rows is enough to offer the entry actions. Those that need
        // exactly one row, such as Rename, Properties, Export and Rebase, are left out of this
        // menu.
        bool anyEntry = false;
        for (const QModelIndex& row : rows)
            anyEntry = anyEntry || itemType(row) == EntryType;
        if (anyEntry)
            menu.addActions({form->action_Clone_Entity, form->action_Move_Entity, form->action_Discard_save_state,
                             form->action_Remove_from_category});
        menu.addActions({form->action_Rights, form->action_Delete});
    }
    // An unknown row type adds nothing and shows no menu. The position is relative to the
    // viewport, so it has to be mapped from there and not from the view.
    if (!menu.actions().isEmpty())
        menu.exec(view->viewport()->mapToGlobal(pos));
}

// Actions

bool EntityCatalogWidget::confirm(bool warning, const QString& text, bool yesByDefault)
{
    QMessageBox box(warning ? QMessageBox::Warning : QMessageBox::Question, tr("Confirmation required"), text,
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(yesByDefault ? QMessageBox::Yes : QMessageBox::No);
    // Any end other than Yes counts as a refusal, including the box being rejected by
    // beginDisconnect(). Callers pass false for yesByDefault where pressing Enter by habit would
    // destroy data.
    return box.exec() == QMessageBox::Yes;
}

void EntityCatalogWidget::on_action_Add_category_triggered()
{
    const QModelIndex current = currentCatalogIndex();
    // The current index can outlive the selection, for example after a row is deselected. The new
    // folder then goes under the first top-level row instead of one that no longer looks chosen.
    const bool selected = current.isValid() && form->catalogTreeView->selectionModel()->isSelected(current);
    addFolderUnder(selected ? current : linkedProxy->index(0, 0));
}

void EntityCatalogWidget::addFolderUnder(const QModelIndex& index)
{
    if (!catalog || !index.isValid())
        return;
    qlonglong parentId = 0;
    switch (itemType(index)) {
    case RootType:
        parentId = 0;
        break;
    case FolderType:
        parentId = catalogId(index);
        // A folder with id -1 cannot serve as a parent, so no dialog is opened for it.
        if (parentId == -1)
            return;
        break;
    default:
        return;
    }
    Vsr::FolderPtr data = new Vsr::Folder;
    data->parentId = parentId;
    data->name = tr("New folder");
    auto* folder = new VsrClient::FolderEntry(data, nullptr);
    // Tells who owns the folder after the dialog. It is declared outside the inner block because
    // the lambda holds a reference to it, and the dialog that can call the lambda is destroyed
    // before the flag is read.
    bool sent = false;
    {
        EntryPropertiesDialog dialog(folder, this, false, false);
        QPointer<VsrClient::EntityEntryCatalog> target(catalog);
        // The direct connection runs the lambda before the signal returns. The guarded pointer
        // covers a catalog destroyed while the dialog is open, and the flag keeps a second signal
        // from handing over the same folder twice.
        connect(
            &dialog, &EntryPropertiesDialog::entryValidated, &dialog,
            [target, folder, &sent] {
                if (target && !sent) {
                    sent = true;
                    target->addFolder(folder);
                }
            },
            Qt::DirectConnection);
        dialog.exec();
    }
    // The catalog takes the folder it sends.
    if (!sent)
        delete folder;
}

void EntityCatalogWidget::on_action_Rename_triggered()
{
    const QModelIndex current = currentCatalogIndex();
    if (current.isValid())
        form->catalogTreeView->edit(current);
}

void EntityCatalogWidget::on_action_Collapse_All_triggered()
{
    form->catalogTreeView->collapseAll();
    // collapseAll() closes the first row too, so it is opened again to leave its direct children
    // visible.
    form->catalogTreeView->expand(linkedProxy->index(0, 0));
}

void EntityCatalogWidget::on_action_Expand_All_triggered()
{
    form->catalogTreeView->expandAll();
}

void EntityCatalogWidget::on_action_Properties_triggered()
{
    const QModelIndex current = currentCatalogIndex();
    if (selectedCatalogRows().size() == 1 && current.isValid())
        editItem(current);
}

// Editing works on a copy, and the catalog's own object is left as it is until the update is sent.
// Once sent, the copy is no longer deleted here; in all other cases it is deleted after the dialog
// is gone. The root row has no properties and falls through both branches.
void EntityCatalogWidget::editItem(const QModelIndex& index)
{
    if (!catalog || !(linkedProxy->flags(index) & Qt::ItemIsEnabled))
        return;
    const qlonglong id = catalogId(index);
    const int type = itemType(index);
    QPointer<VsrClient::EntityEntryCatalog> target(catalog);
    if (type == FolderType) {
        VsrClient::FolderEntry* folder = catalog->folder(id);
        if (!folder)
            return;
        auto* copy = static_cast<VsrClient::FolderEntry*>(folder->clone(this));
        bool sent = false;
        {
            EntryPropertiesDialog dialog(copy, this, false, false);
            // The handler is given the catalog's own folder, not the copy, because its message is
            // about that folder being deleted while the dialog is open.
            auto* handler = new CpnDialogHandler(folder, &dialog, this);
            handler->setMessage(tr("\"%1\" was deleted. Operation aborted.").arg(folder->name()));
            connect(
                &dialog, &EntryPropertiesDialog::entryValidated, &dialog,
                [target, copy, &sent] {
                    if (target && !sent) {
                        sent = true;
                        target->updateFolder(copy);
                    }
                },
                Qt::DirectConnection);
            dialog.exec();
        }
        if (!sent)
            delete copy;
    } else if (type == EntryType) {
        VsrClient::EntityEntry* entry = catalog->entityEntry(id);
        if (!entry)
            return;
        auto* copy = static_cast<VsrClient::EntityEntry*>(entry->clone(this));
        // Settled once, before the dialog opens. What changes later is caught by the second test
        // in the lambda.
        const bool readOnly =
            entry->isLocked() || entry->hasLinkedDomains() || entry->isSynchronizing() || entry->status() == 1;
        QPointer<VsrClient::EntityEntry> cached(entry);
        bool sent = false;
        {
            EntryPropertiesDialog dialog(copy, this, readOnly, entry->isInUse());
            auto* handler = new CpnDialogHandler(entry, &dialog, this);
            handler->setMessage(tr("\"%1\" was deleted. Operation aborted.").arg(entry->name()));
            connect(
                &dialog, &EntryPropertiesDialog::entryValidated, &dialog,
                [target, cached, copy, &sent] {
                    if (!target || !cached || sent)
                        return;
                    // The entry may have become locked or begun synchronizing while the user was
                    // typing. The flag stays false here, so the copy is still deleted at the end,
                    // and a later validation in the same dialog can succeed.
                    if (cached->isLocked() || cached->isSynchronizing()) {
                        qCritical() << tr("%1 is currently used and can not be updated anymore.").arg(cached->name());
                        return;
                    }
                    sent = true;
                    target->updateEntityEntry(copy, 0);
                },
                Qt::DirectConnection);
            dialog.exec();
        }
        if (!sent)
            delete copy;
    }
}

QList<qlonglong> EntityCatalogWidget::transferableEntries() const
{
    // Each row answers for itself: a restricted entry, or one in an abnormal
    // state, stays out even when others of the selection qualify.
    QList<qlonglong> ids;
    for (const QModelIndex& row : selectedCatalogRows()) {
        if (!isCounted(row))
            continue;
        const ItemState s = itemState(row);
        if (s.type == EntryType && !s.synchronizing && !s.locked && !s.savedState && s.knownKind && !s.restricted
            && s.status == 0)
            ids << catalogId(row);
    }
    return ids;
}

void EntityCatalogWidget::on_action_Clone_Entity_triggered()
{
    if (!catalog)
        return;
    const QList<qlonglong> ids = transferableEntries();
    QMap<qlonglong, VsrClient::EntityEntry*> entries;
    for (qlonglong id : ids) {
        // An id read from the tree may no longer be known to the catalog; such rows are skipped
        // rather than failing the whole request.
        if (VsrClient::EntityEntry* entry = catalog->entityEntry(id))
            entries.insert(id, entry);
    }
    if (entries.isEmpty())
        return;
    EntityCloneDialog dialog(entries, this);
    const int result = dialog.exec();
    // The choices are read while the dialog object still exists, and they are used only if it was
    // accepted and the session is still there.
    const bool linked = dialog.linkedClones();
    const bool keepMacs = dialog.keepMacAddresses();
    const QMultiMap<qlonglong, Vsr::EntityEntryPtr> clones = dialog.clonedEntries();
    if (result != QDialog::Accepted || !catalog)
        return;
    const Vsr::EntryCloneType type = linked ? Vsr::LINKED : Vsr::FULL;
    const Vsr::EntityCloneJobFlags flags = keepMacs ? Vsr::EntityCloneJobFlagsKEEPMACADDRESSES : Vsr::EntityCloneJobFlagsNONE;
    for (qlonglong id : ids) {
        // If copies A, B and C were inserted for one id, values() gives C, B, A, and walking that
        // list backwards sends A, B, C. An id with no copies sends nothing.
        const QList<Vsr::EntityEntryPtr> made = clones.values(id);
        // values() lists the latest insertion first.
        for (auto it = made.crbegin(); it != made.crend(); ++it)
            catalog->cloneEntityEntry(id, type, flags, *it);
    }
}

void EntityCatalogWidget::on_action_Move_Entity_triggered()
{
    if (!catalog)
        return;
    QMap<qlonglong, VsrClient::EntityEntry*> entries;
    for (qlonglong id : transferableEntries()) {
        if (VsrClient::EntityEntry* entry = catalog->entityEntry(id))
            entries.insert(id, entry);
    }
    if (entries.isEmpty())
        return;
    EntityMoveDialog dialog(entries, this);
    if (dialog.exec() != QDialog::Accepted || !catalog)
        return;
    // The platform is given the storage's key, not the text shown for it.
    const QString storage = dialog.destinationKey();
    if (storage.isEmpty())
        return;
    // Only the keys are used after the dialog. The entry pointers in the map were taken before it
    // opened and may have become stale since.
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        catalog->moveEntityEntry(it.key(), storage);
}

// Fills the folder ids and, for each entry id, the parents it was selected under, and returns the
// number of distinct items. For a deletion, entry 7 selected both under folder 3 and at the root
// gives 7 with parents 3 and 0, and counts once. Locked rows are left out only for a deletion,
// synchronizing ones in both cases.
int EntityCatalogWidget::collectSelection(QList<qlonglong>* folderIds,
                                          QHash<qlonglong, QList<qlonglong>>* entities, bool forDelete) const
{
    int count = 0;
    for (const QModelIndex& row : selectedCatalogRows()) {
        const ItemState s = itemState(row);
        if (s.synchronizing || (forDelete && s.locked))
            continue;
        const qlonglong id = catalogId(row);
        if (s.type == FolderType) {
            folderIds->append(id);
        } else if (s.type == EntryType) {
            const qlonglong parentId = itemState(row.parent()).type == FolderType ? catalogId(row.parent()) : 0;
            // When taking entries out of a category, one already at the root has nowhere to go and
            // is skipped. A deletion accepts it, with 0 as its parent.
            if (forDelete || parentId != 0) {
                if (!entities->contains(id))
                    ++count;
                (*entities)[id].append(parentId);
            }
        }
    }
    return count + folderIds->size();
}

void EntityCatalogWidget::on_action_Delete_triggered()
{
    if (!catalog)
        return;
    QList<qlonglong> folderIds;
    QHash<qlonglong, QList<qlonglong>> entities;
    const int count = collectSelection(&folderIds, &entities, true);
    if (count == 0)
        return;
    // The count is of distinct items, so one entry chosen under two folders is still asked about
    // in the singular.
    QString text = count == 1 ? tr("Do you really want to delete selected item ?")
                              : tr("Do you really want to delete selected items ?");
    // Added only when entries are among the items; deleting nothing but folders asks without it.
    if (!entities.isEmpty())
        text += tr("\n\nWARNING: This operation can not be undone.\nAny resources on disk will be deleted "
                   "permanently.");
    if (!confirm(true, text, false) || !catalog)
        return;
    catalog->deleteItems(folderIds, entities);
}

void EntityCatalogWidget::on_action_Remove_from_category_triggered()
{
    if (!catalog)
        return;
    QList<qlonglong> folderIds;
    QHash<qlonglong, QList<qlonglong>> entities;
    // Folders are collected as well but ignored, as only entries are moved. That is why the map is
    // tested here instead of the returned count.
    collectSelection(&folderIds, &entities, false);
    if (entities.isEmpty())
        return;
    const QString text = entities.size() == 1
                             ? tr("Do you really want to place the selected item into the root category ?")
                             : tr("Do you really want to place the selected items into the root category ?");
    if (!confirm(false, text, true) || !catalog)
        return;
    for (auto it = entities.cbegin(); it != entities.cend(); ++it) {
        // Looked up after the confirmation, since an entry may have left the catalog while the
        // question was open. The change is made on a copy with parent 0, and the cached entry is
        // not modified.
        VsrClient::EntityEntry* entry = catalog->entityEntry(it.key());
        if (!entry)
            continue;
        auto* copy = static_cast<VsrClient::EntityEntry*>(entry->clone(this));
        copy->setParentId(0);
        catalog->updateEntityEntry(copy, 0);
    }
}

void EntityCatalogWidget::on_action_Discard_save_state_triggered()
{
    if (!catalog)
        return;
    QList<qlonglong> ids;
    for (const QModelIndex& row : selectedCatalogRows()) {
        const ItemState s = itemState(row);
        // The same test as for the enabled state in updateActions(), applied to each row, so a
        // mixed selection discards only where there is something to discard.
        if (s.type == EntryType && s.savedState && s.knownKind && !s.locked && !s.synchronizing)
            ids << catalogId(row);
    }
    if (ids.isEmpty())
        return;
    const QString text = ids.size() == 1
                             ? tr("Do you really want to discard the save state from the selected entity ?")
                             : tr("Do you really want to discard the save state from the selected entities ?");
    if (!confirm(false, text, false) || !catalog)
        return;
    for (qlonglong id : qAsConst(ids))
        catalog->discardSaveState(id);
}

void EntityCatalogWidget::on_action_Set_custom_graphic_triggered()
{
    const QModelIndex current = currentCatalogIndex();
    if (!catalog || !current.isValid() || itemType(current) != EntryType)
        return;
    VsrClient::EntityEntry* entry = catalog->entityEntry(catalogId(current));
    if (!entry)
        return;
    GraphicSelectorDialog dialog(entry->clone(nullptr), this);
    QPointer<VsrClient::EntityEntryCatalog> target(catalog);
    // The slot owns the entry it receives: it goes to the catalog, or is deleted here if the
    // catalog has disappeared in the meantime.
    connect(&dialog, &GraphicSelectorDialog::entryUpdated, this, [target](VsrClient::EntityEntry* updated) {
        if (target)
            target->updateEntityEntry(updated, 0);
        else
            delete updated;
    });
    auto* handler = new CpnDialogHandler(entry, &dialog, this);
    handler->setMessage(tr("\"%1\" was deleted. Operation aborted.").arg(entry->name()));
    dialog.exec();
}

void EntityCatalogWidget::on_action_Export_triggered()
{
    const QModelIndex current = currentCatalogIndex();
    if (!catalog || !session || !current.isValid() || itemType(current) != EntryType)
        return;
    VsrClient::EntityEntry* entry = catalog->entityEntry(catalogId(current));
    if (!entry)
        return;
    // The question runs an event loop in which the entry can be destroyed or the session can end.
    // The tests after it go from left to right, so the session is checked before its importer is
    // asked for.
    QPointer<VsrClient::EntityEntry> guarded(entry);
    if (!confirm(false,
                 tr("Are you sure you want to export this entity ?\nMake sure that you have enough free disk space "
                    "available."),
                 true)
        || !guarded || !session || !session->catalogImporter())
        return;
    const QSharedPointer<Vsr::ProxyCatalogImporter> importer = session->catalogImporter()->catalogImporterProxy();
    if (!importer)
        return;
    const Vsr::EntityEntryDescriptorPtr descriptor = VsrClient::CatalogImporter::createEntityDescriptor(entry);
    // Starting the export says nothing about its outcome; the user learns of success or failure
    // from the callback.
    importer->begin_exportData(descriptor, false, this, [this](bool ok) {
        if (ok)
            QMessageBox::information(this, tr("Success"), tr("Export has succeeded."), QMessageBox::Ok);
        else
            QMessageBox::critical(this, tr("Failure"), tr("Export has failed."), QMessageBox::Ok);
    });
}

void EntityCatalogWidget::on_action_Show_linked_domains_triggered(bool checked)
{
    if (!checked) {
        linkedProxy->setLinkedCloneFilter(QString());
        // The action was kept enabled because it was checked. Now that it is not, the selection
        // alone decides, so the state has to be computed again.
        updateActions();
        return;
    }
    const QModelIndex current = currentCatalogIndex();
    if (!current.isValid() || itemType(current) != EntryType)
        return;
    // Either end of the link leads to the same group: a clone filters by the UUID of its base, a
    // base by its own. The clone test comes first, so an entry that is both shows the group of the
    // base it came from.
    if (current.data(IsLinkedCloneRole).toBool())
        linkedProxy->setLinkedCloneFilter(current.data(BaseUuidRole).toString());
    else if (current.data(HasLinkedClonesRole).toBool())
        linkedProxy->setLinkedCloneFilter(current.data(UuidRole).toString());
}

void EntityCatalogWidget::on_action_Rebase_triggered()
{
    const QModelIndex current = currentCatalogIndex();
    if (!catalog || !current.isValid())
        return;
    const ItemState s = itemState(current);
    // Only a linked clone has a base to be rebased on.
    if (s.type != EntryType || s.synchronizing || s.locked || s.savedState || !s.knownKind || !s.isLinkedClone)
        return;
    VsrClient::EntityEntry* entry = catalog->entityEntry(catalogId(current));
    // The role data of the row was tested above; this asks the catalog's entry itself before the
    // request is made.
    if (!entry || !entry->isLinkedDomain())
        return;
    // Rebasing uses the same request as cloning, with its own type and an empty entry pointer, as
    // there is no dialog describing a new entry.
    catalog->cloneEntityEntry(entry->id(), Vsr::REBASED, Vsr::EntityCloneJobFlagsNONE,
                              Vsr::EntityEntryPtr());
}

void EntityCatalogWidget::on_action_Rights_triggered()
{
    if (!catalog)
        return;
    QList<VsrClient::CatalogItem*> originals;
    for (const QModelIndex& row : selectedCatalogRows()) {
        if (!isCounted(row))
            continue;
        VsrClient::CatalogItem* item = catalog->catalogItem(catalogId(row));
        // One missing item cancels the whole action, so rights are not applied to just a part of
        // what was selected.
        if (!item)
            return;
        originals << item;
    }
    if (originals.isEmpty())
        return;
    QVector<VsrClient::CatalogItem*> copies;
    // The dialog edits copies, while the handler gets the originals, whose deletion its message
    // reports.
    for (VsrClient::CatalogItem* item : qAsConst(originals))
        copies << item->clone(this);
    AccessRightDialog dialog(copies, this);
    auto* handler = new CpnDialogHandler(originals, &dialog, this);
    handler->setMessage(tr("One of the selected entities was deleted. Operation aborted."));
    // After a cancel or a disconnect the copies have no taker and are deleted here. Otherwise each
    // one is handed to the catalog.
    if (dialog.exec() != QDialog::Accepted || !catalog) {
        qDeleteAll(copies);
        return;
    }
    for (VsrClient::CatalogItem* copy : qAsConst(copies))
        catalog->setACLsForCatalogItem(copy);
}

} // namespace Cpn
