/*
 * Builds the tree once from the entity's snapshot list, then keeps it in step through two entity
 * signals. m_items maps names to the items in the model, so loading, adding and deleting must
 * change both together. Selection changes lead to _updateActions, which derives the enabled
 * actions from the selected row and the model's current item. Revert and delete turn the dialog
 * busy first; a path that gives up must enable it again, while an accepted request leaves that to
 * the entity's signal.
 */
#include "SnapshotManager.h"

#include "SnapshotCreationDialog.h"
#include "SnapshotTreeModel.h"
#include "SnapshotTreeModelItem.h"
#include "ui_SnapshotManager.h"

#include <CpnDialogHandler.h>
#include <FilterLineEdit.h>

#include <libvsrclient/entity/DomainEntity.h>

#include <QDebug>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QSignalBlocker>

namespace Cpn
{

namespace
{

// The item a snapshot hangs under: the item of its parent name, or none
// (top level) when the parent is unknown or when following the parent names
// leads back to the snapshot itself, so that no item is ever its own
// ancestor.
SnapshotTreeModelItem* parentItemOf(const QHash<QString, SnapshotTreeModelItem*>& items,
                                    const QHash<QString, QString>& parentNames, const Vsr::Snapshot& snapshot)
{
    // An empty or unlisted parent name finds no item here, which makes the snapshot a top-level
    // row.
    SnapshotTreeModelItem* const parent = items.value(snapshot.parent, nullptr);
    if (!parent)
        return nullptr;
    QSet<QString> seen;
    QString name = snapshot.parent;
    // Walks up the names until they end, repeat or reach the snapshot. If X names Y as parent and
    // Y names X, the walk from X goes Y, X and returns null, and the walk from Y does the same, so
    // both become top-level rows. The seen set ends a walk that enters a loop the snapshot is not
    // part of: Z under X visits X, Y, then X again, stops, and keeps X as its parent.
    while (!name.isEmpty() && items.contains(name) && !seen.contains(name)) {
        if (name == snapshot.name)
            return nullptr;
        seen.insert(name);
        name = parentNames.value(name);
    }
    return parent;
}

} // namespace

SnapshotManager::SnapshotManager(VsrClient::DomainEntity* entity, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::SnapshotManager)
    , m_entity(entity)
{
    ui->setupUi(this);
    setWindowTitle(tr("%1 snapshot").arg(entity ? entity->name() : QString()));

    ui->toolBar->setClosable(false);
    ui->toolBar->addAction(ui->actionCreate_snapshot);
    ui->toolBar->addAction(ui->actionRevert_to_snapshot);
    ui->toolBar->addAction(ui->actionDelete_snapshot);
    ui->toolBar->addAction(ui->actionDetails);
    ui->actionCreate_snapshot->setEnabled(true);
    ui->actionRevert_to_snapshot->setEnabled(false);
    ui->actionDelete_snapshot->setEnabled(false);
    // An empty widget that takes the spare width and so pushes the filter field to the far end of
    // the tool bar.
    auto* spacer = new QWidget(ui->toolBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    ui->toolBar->addWidget(spacer);
    auto* filter = new FilterLineEdit(ui->toolBar);
    filter->setObjectName(QStringLiteral("filterLineEdit"));
    filter->setMinimumWidth(300);
    filter->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    ui->toolBar->addWidget(filter);

    // The pane starts in the state the form gives the checkable action; later changes arrive
    // through toggled.
    ui->details->setVisible(ui->actionDetails->isChecked());
    ui->progressBar->hide();
    connect(ui->actionDetails, &QAction::toggled, this, &SnapshotManager::_detailsIsVisible);
    connect(ui->treeView, &QTreeView::collapsed, this, &SnapshotManager::_resizeColumns);
    connect(ui->treeView, &QTreeView::expanded, this, &SnapshotManager::_resizeColumns);

    m_model = new SnapshotTreeModel(SnapshotTreeModelItem::ColumnCount, this);
    ui->treeView->setModel(m_model);
    // Runs before selectionChanged is connected, so the loading code has to call _updateActions
    // itself for the row it selects.
    _loadSnapshots();

    // Must come after setModel(), because the view gets a new selection model with each model and
    // a connection to the earlier one would report nothing.
    connect(ui->treeView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &SnapshotManager::_selectedSnapshotChangedSlot);
    if (entity) {
        connect(entity, &VsrClient::GenericEntity::currentSnapshotChanged, this,
                &SnapshotManager::_currentSnapshotChangedSlot);
        connect(entity, &VsrClient::GenericEntity::snapshotDeleted, this, &SnapshotManager::_snapshotDeletedSlot);
    }
}

SnapshotManager::~SnapshotManager()
{
    delete ui;
}

void SnapshotManager::_loadSnapshots()
{
    if (!m_entity)
        return;
    const QString currentName = m_entity->currentSnapshotName();
    const QList<Vsr::Snapshot> snapshots = m_entity->snapshots();
    // A name listed twice gets one item, from its first record.
    QList<Vsr::Snapshot> unique;
    // Parent names are kept apart from the items so that parentItemOf can follow them before
    // anything is in the tree.
    QHash<QString, QString> parentNames;
    for (const Vsr::Snapshot& snapshot : snapshots) {
        if (m_items.contains(snapshot.name))
            continue;
        m_items.insert(snapshot.name, new SnapshotTreeModelItem(snapshot, false));
        parentNames.insert(snapshot.name, snapshot.parent);
        unique.append(snapshot);
    }
    // An item goes into the tree after its parent, so that every insertion
    // is announced under a row the view knows.
    QHash<QString, Vsr::Snapshot> byName;
    for (const Vsr::Snapshot& snapshot : qAsConst(unique))
        byName.insert(snapshot.name, snapshot);
    QSet<QString> attached;
    for (const Vsr::Snapshot& snapshot : qAsConst(unique)) {
        // The snapshot and its ancestors not in the tree yet, then the
        // other way round into the tree.
        QList<QPair<SnapshotTreeModelItem*, SnapshotTreeModelItem*>> chain;
        Vsr::Snapshot next = snapshot;
        // For the list C (parent B), A, B (parent A), the walk from C collects C, B, A and
        // prepends each, so the chain is appended as A, B, C; A and B are then skipped at their
        // own turn. The walk stops at a top-level item or at one already attached. It cannot run
        // in a circle, as parentItemOf returns null for a snapshot that is its own ancestor.
        while (!attached.contains(next.name)) {
            attached.insert(next.name);
            SnapshotTreeModelItem* const parent = parentItemOf(m_items, parentNames, next);
            chain.prepend({parent, m_items.value(next.name)});
            if (!parent)
                break;
            next = byName.value(next.parent);
        }
        for (const auto& link : qAsConst(chain))
            m_model->appendSnapshotItem(link.first, link.second);
    }
    {
        // expandAll() reports each expansion from inside its layout pass;
        // resizing the columns there lays the view out again and frees the
        // rows that pass is walking. The columns are sized once, after.
        const QSignalBlocker blocker(ui->treeView);
        ui->treeView->expandAll();
    }
    _resizeColumns();
    if (SnapshotTreeModelItem* const current = m_items.value(currentName, nullptr)) {
        // The mark has to be set before _updateActions, which compares the selected item with the
        // model's current one. Without a current snapshot nothing is selected here and the actions
        // keep their state from the constructor.
        m_model->setCurrentItem(current);
        const QModelIndex index = m_model->indexFromItem(current, 0);
        _selectIndex(index);
        _updateActions(index);
    }
}

// Changing the view's index also runs _selectedSnapshotChangedSlot once that is connected, but not
// when the row was selected already. Callers therefore call _updateActions themselves.
void SnapshotManager::_selectIndex(const QModelIndex& index)
{
    ui->treeView->setCurrentIndex(index);
    _resizeColumns();
}

// Fits the name and date columns to their contents. It also runs on every expand and collapse,
// since these change which rows are shown and how deep they are indented.
void SnapshotManager::_resizeColumns()
{
    ui->treeView->resizeColumnToContents(0);
    ui->treeView->resizeColumnToContents(1);
}

SnapshotTreeModelItem* SnapshotManager::_selectedItem() const
{
    const QModelIndex index = ui->treeView->selectionModel()->currentIndex();
    if (!index.isValid())
        return nullptr;
    return qobject_cast<SnapshotTreeModelItem*>(m_model->itemFromIndex(index));
}

// With A current and B another snapshot, selecting A allows create and delete, and selecting B
// allows revert and delete. With no row selected only create is allowed.
void SnapshotManager::_updateActions(const QModelIndex& index)
{
    SnapshotTreeModelItem* const item =
        index.isValid() ? qobject_cast<SnapshotTreeModelItem*>(m_model->itemFromIndex(index)) : nullptr;
    if (!item) {
        ui->actionCreate_snapshot->setEnabled(true);
        ui->actionRevert_to_snapshot->setEnabled(false);
        ui->actionDelete_snapshot->setEnabled(false);
    } else if (item == m_model->currentItem()) {
        ui->actionCreate_snapshot->setEnabled(true);
        ui->actionRevert_to_snapshot->setEnabled(false);
        ui->actionDelete_snapshot->setEnabled(true);
    } else {
        ui->actionCreate_snapshot->setEnabled(false);
        ui->actionRevert_to_snapshot->setEnabled(true);
        ui->actionDelete_snapshot->setEnabled(true);
    }
    // Without a current snapshot no row can match it, so create is allowed whichever row is
    // selected.
    if (!m_model->currentItem())
        ui->actionCreate_snapshot->setEnabled(true);
    ui->treeView->update(index);
}

// Copies name and description from columns 0 and 2 of the selected row, but only while the pane is
// visible; _detailsIsVisible fills it when it is shown later. With no valid index, pane and
// actions stay as they are.
void SnapshotManager::_selectedSnapshotChangedSlot()
{
    const QModelIndex index = ui->treeView->selectionModel()->currentIndex();
    if (!index.isValid())
        return;
    if (ui->details->isVisible()) {
        ui->details->setName(index.sibling(index.row(), 0).data().toString());
        ui->details->setDescription(index.sibling(index.row(), 2).data().toString());
    }
    _updateActions(index);
}

void SnapshotManager::_detailsIsVisible(bool visible)
{
    ui->details->setVisible(visible);
    if (SnapshotTreeModelItem* item = _selectedItem()) {
        const Vsr::Snapshot snapshot = item->snapshot();
        ui->details->setName(snapshot.name);
        ui->details->setDescription(snapshot.description);
    }
}

// Switches the direct child widgets, which is enough because a disabled widget disables its
// descendants too. The progress bar is left out and is visible exactly while the others are
// disabled. The enabled states of the actions are not touched, so those set by _updateActions
// still hold afterwards.
void SnapshotManager::_enableActions(bool enabled)
{
    ui->progressBar->setVisible(!enabled);
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child != ui->progressBar)
            child->setEnabled(enabled);
    }
}

void SnapshotManager::_beginRequest()
{
    ui->warningLabel->clear();
    ui->warningLabel->hide();
    _enableActions(false);
}

void SnapshotManager::on_actionCreate_snapshot_triggered()
{
    ui->warningLabel->clear();
    ui->warningLabel->hide();
    if (!m_entity)
        return;
    Vsr::Snapshot snapshot;
    bool accepted = false;
    {
        SnapshotCreationDialog dialog(m_entity, this);
        auto* handler = new CpnDialogHandler(m_entity.data(), &dialog, this);
        handler->setWarningEnabled(false);
        accepted = dialog.exec() == QDialog::Accepted;
        snapshot = dialog.snapshot();
    }
    // The entity is tested again because exec() runs an event loop in which it can be destroyed;
    // the QPointer is then null.
    if (!accepted || !m_entity) {
        _enableActions(true);
        return;
    }
    createSnapshot(m_entity, snapshot, this, [this](bool ok, const QString& name) {
        if (!ok)
            _showOperationError(QStringLiteral("create"), name);
    });
}

void SnapshotManager::on_actionRevert_to_snapshot_triggered()
{
    // The dialog is busy from here on, so each early return below must call _enableActions(true).
    _beginRequest();
    SnapshotTreeModelItem* const item = _selectedItem();
    if (!item || !m_entity) {
        _enableActions(true);
        return;
    }
    const QString name = item->snapshot().name;
    // Asks the entity rather than the tree's mark, so the test uses the machine's state at this
    // moment.
    if (name == m_entity->currentSnapshotName()) {
        qCritical().noquote() << tr("This is already the actual snapshot, you can't revert it to itself");
        _enableActions(true);
        return;
    }
    revertSnapshot(m_entity, name, this, [this](bool ok, const QString& snapshotName) {
        if (!ok)
            _showOperationError(QStringLiteral("revert"), snapshotName);
    });
}

void SnapshotManager::on_actionDelete_snapshot_triggered()
{
    _beginRequest();
    SnapshotTreeModelItem* const item = _selectedItem();
    if (!item || !m_entity) {
        _enableActions(true);
        return;
    }
    // Counts the rows in the tree, which can include a child added by a signal after the dialog
    // was opened.
    if (item->childCount() > 0) {
        const QString message = tr("Operation forbidden: Can not delete a snapshot with children.");
        ui->warningLabel->setText(message);
        ui->warningLabel->setStyleSheet(QStringLiteral("QLabel{color:red;}"));
        ui->warningLabel->show();
        qCritical().noquote() << message;
        _enableActions(true);
        return;
    }
    deleteSnapshot(m_entity, item->snapshot().name, this, [this](bool ok, const QString& snapshotName) {
        if (!ok)
            _showOperationError(QStringLiteral("delete"), snapshotName);
    });
}

// Reached when the platform refuses a request. The controls come back only after the operator
// closes the box, because exec() blocks until then.
void SnapshotManager::_showOperationError(const QString& operation, const QString& snapshotName)
{
    QMessageBox box(QMessageBox::Critical, tr("Error"), tr("Unable to %1 snapshot %2").arg(operation, snapshotName),
                    QMessageBox::Ok, this);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
    _enableActions(true);
}

void SnapshotManager::_currentSnapshotChangedSlot(Vsr::Snapshot snapshot)
{
    // An empty name means that the machine has no current snapshot: the mark is removed and the
    // actions are worked out again for the row still selected.
    if (snapshot.name.isEmpty()) {
        m_model->setCurrentItem(nullptr);
        _updateActions(ui->treeView->selectionModel()->currentIndex());
        _enableActions(true);
        return;
    }
    SnapshotTreeModelItem* item = m_items.value(snapshot.name, nullptr);
    // An unknown name is a snapshot created since the tree was loaded. It goes under its parent,
    // or to the top level if that is unknown too, and the parent is expanded so that the new row
    // can be seen.
    if (!item) {
        item = new SnapshotTreeModelItem(snapshot, false);
        m_model->appendSnapshotItem(m_items.value(snapshot.parent, nullptr), item);
        m_items.insert(snapshot.name, item);
        ui->treeView->expand(m_model->indexFromItem(item, 0).parent());
    }
    if (item != m_model->currentItem())
        m_model->setCurrentItem(item);
    const QModelIndex index = m_model->indexFromItem(item, 0);
    _selectIndex(index);
    _updateActions(index);
    _enableActions(true);
}

void SnapshotManager::_snapshotDeletedSlot(QString snapshotName)
{
    SnapshotTreeModelItem* const item = m_items.value(snapshotName, nullptr);
    if (item) {
        // The platform keeps snapshots that others were taken from, but a
        // row must not take rows of other snapshots with it: children move to
        // the top level, as for any snapshot whose parent is unknown.
        while (item->childCount() > 0) {
            TreeModelItem* child = m_model->takeItem(item->child(0));
            m_model->appendItem(m_model->itemFromIndex(QModelIndex()), child);
        }
        // The model keeps a plain pointer to its current item, so the mark must be cleared and the
        // name removed from m_items before the item is deleted.
        if (m_model->currentItem() == item)
            m_model->setCurrentItem(nullptr);
        m_items.remove(snapshotName);
        delete m_model->takeItem(item);
        _updateActions(ui->treeView->selectionModel()->currentIndex());
    }
    // Also runs for a name the tree does not hold, so the dialog does not stay busy.
    _enableActions(true);
}

} // namespace Cpn
