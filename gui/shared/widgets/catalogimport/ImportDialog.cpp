/*
 * Lets the user pick entity entries on one page or an archive on the other and sends the import to
 * the platform. The constructor asks for both lists; their replies fill the models and enable the
 * inputs, and a selection enables the import button. An import locks the dialog through
 * _startImporting(), and each way out, including a failure to send, must pass through
 * _slotImportArchiveFinished(), which unlocks it and asks for the lists again. Copies to import
 * are kept per archive row in m_importOptions.
 */
#include "ImportDialog.h"

#include "ui_ImportDialog.h"

#include "ArchiveTreeModel.h"
#include "ImportEntryModel.h"

#include <CapronaSession.h>
#include <CustomRightDialog.h>

#include <libvsrclient/CatalogImporter.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSortFilterProxyModel>

namespace Cpn
{

namespace
{

// Shows the map's values and keeps its keys as item data, which storageKey() reads back as the
// destination of an import.
void fillStorages(QComboBox* box, const QMap<QString, QString>& storages)
{
    for (auto it = storages.cbegin(); it != storages.cend(); ++it)
        box->addItem(it.value(), it.key());
}

QString storageKey(const QComboBox* box)
{
    return box->currentData(Qt::UserRole).toString();
}

} // namespace

ImportDialog::ImportDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::ImportDialog)
{
    ui->setupUi(this);
    setWindowTitle(tr("Import"));
    ui->progressBar->hide();
    // The inputs start disabled because there is nothing to choose yet; the list replies and the
    // selection slot turn them on.
    for (QWidget* widget : {static_cast<QWidget*>(ui->importPushButton), static_cast<QWidget*>(ui->topologyNameLineEdit),
                            static_cast<QWidget*>(ui->entityNameLineEdit), static_cast<QWidget*>(ui->entitiesTableView),
                            static_cast<QWidget*>(ui->entityPathComboBox),
                            static_cast<QWidget*>(ui->topologyEntitiesPathComboBox),
                            static_cast<QWidget*>(ui->topologiesTreeView), static_cast<QWidget*>(ui->customRightsButton)})
        widget->setEnabled(false);

    m_entryProxy = new QSortFilterProxyModel(this);
    m_entryModel = new ImportEntryModel(Vsr::ImportableEntryList(), this);
    m_entryProxy->setSourceModel(m_entryModel);
    m_entryProxy->setFilterKeyColumn(0);
    // Sorting in the proxy leaves the source model's order alone. Indexes that come from the table
    // therefore belong to the proxy, not to m_entryModel.
    m_entryProxy->sort(0, Qt::AscendingOrder);
    ui->entitiesTableView->setModel(m_entryProxy);
    ui->entitiesTableView->horizontalHeader()->setStretchLastSection(true);
    // The view gets its selection model from setModel(), so this connection has to come after it;
    // the same holds for the tree below.
    connect(ui->entitiesTableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ImportDialog::_selectionChangedSlot);

    m_archiveModel = new ArchiveTreeModel(this);
    ui->topologiesTreeView->setModel(m_archiveModel);
    connect(ui->topologiesTreeView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ImportDialog::_selectionChangedSlot);
    ui->topologiesTreeView->setHeaderHidden(true);

    CapronaSession* session = CapronaSession::instance();
    // Without a session the dialog still opens, but it asks for no lists and an import ends as a
    // failure.
    m_catalogImporter = session ? session->catalogImporter() : nullptr;
    if (session) {
        fillStorages(ui->entityPathComboBox, session->entityFileStorages());
        fillStorages(ui->topologyEntitiesPathComboBox, session->entityFileStorages());
    }
    if (m_catalogImporter) {
        connect(m_catalogImporter, &VsrClient::CatalogImporter::progressUpdated, this,
                &ImportDialog::_progressUpdatedSlot);
        if (const auto proxy = m_catalogImporter->catalogImporterProxy())
            proxy->begin_getEntryList(this, &ImportDialog::_getImportableEntityEntrySlot);
    }
    if (session)
        fillStorages(ui->topologyPathComboBox, session->topologyFileStorages());

    ui->tabWidget->setCurrentWidget(ui->tabWidgetEntityPage);
    ui->entityNameLineEdit->setEnabled(true);
    ui->topologyPathComboBox->setEnabled(false);

    if (m_catalogImporter) {
        if (const auto proxy = m_catalogImporter->catalogImporterProxy())
            proxy->begin_getArchiveList(this, [this](const Vsr::ImportableArchiveList& archives) {
                _setArchiveList(archives);
            });
    }
    if (session)
        connect(session, &CapronaSession::disconnected, this, &ImportDialog::_sessionDisconnected);

    if (QPushButton* close = ui->buttonBox->button(QDialogButtonBox::Close)) {
        close->setProperty("class", QStringLiteral("btn--secondary"));
        // Qt does not evaluate style sheet selectors again when a dynamic property changes.
        // Setting the sheet anew makes the class just given to the button take effect.
        ui->buttonBox->setStyleSheet(qApp->styleSheet());
    }
}

ImportDialog::~ImportDialog()
{
    delete ui;
}

bool ImportDialog::_entitiesPageCurrent() const
{
    return ui->tabWidget->currentWidget() == ui->tabWidgetEntityPage;
}

bool ImportDialog::_topologiesPageCurrent() const
{
    return ui->tabWidget->currentWidget() == ui->tabWidgetTopologyPage;
}

// Climbs from any row of the tree to its top-level ancestor and returns that row: a topology below
// the second archive gives 1. An invalid index gives -1, so callers check the range before using
// the result on m_archives.
int ImportDialog::_archiveRow(QModelIndex index)
{
    if (!index.isValid())
        return -1;
    while (index.parent().isValid())
        index = index.parent();
    return index.row();
}

void ImportDialog::_getImportableEntityEntrySlot(Vsr::ImportableEntryList importableEntries)
{
    ui->entitiesTableView->setEnabled(true);
    ui->entityPathComboBox->setEnabled(true);
    m_entryModel->setEntries(importableEntries);
    ui->entitiesTableView->resizeColumnsToContents();
    // The argument is ignored. The call applies the states of the page now showing, which
    // overrides what was enabled above for the other page.
    on_tabWidget_currentChanged(0);
}

void ImportDialog::_setArchiveList(const Vsr::ImportableArchiveList& archives)
{
    ui->topologiesTreeView->setEnabled(true);
    ui->topologyNameLineEdit->setEnabled(true);
    ui->topologyPathComboBox->setEnabled(true);
    m_archives = archives;
    for (int row = 0; row < archives.size(); ++row) {
        Vsr::ImportOptions copy;
        const Vsr::ImportableArchivePtr& archive = archives.at(row);
        // The first copy is numbered from zero, so a topology "lab" starts as "lab_0" and further
        // copies continue with "lab_1". An archive without topologies gets one copy with no name
        // set.
        if (archive && archive->descriptor && !archive->descriptor->topologies.isEmpty())
            copy.name = archive->descriptor->topologies.first().name + QStringLiteral("_0");
        // This replaces the copies kept for the row, so counts and names set for an earlier list
        // do not carry over to the new one.
        m_importOptions.insert(row, Vsr::ImportOptionsList{copy});
    }
    m_archiveModel->setArchives(archives);
    ui->topologiesTreeView->resizeColumnToContents(0);
    on_tabWidget_currentChanged(0);
}

void ImportDialog::on_tabWidget_currentChanged(int)
{
    if (_entitiesPageCurrent()) {
        ui->entityPathComboBox->setEnabled(true);
        ui->entityNameLineEdit->setEnabled(false);
        ui->entityNameLineEdit->clear();
        ui->topologyPathComboBox->setEnabled(false);
        ui->importCountSpinBox->setEnabled(false);
        ui->customRightsButton->setEnabled(false);
        // Dropping the other page's selection leaves one page at most with something selected. If
        // there was a selection, this also runs _selectionChangedSlot(), which disables the import
        // button.
        ui->topologiesTreeView->clearSelection();
    } else if (_topologiesPageCurrent()) {
        ui->topologyEntitiesPathComboBox->setEnabled(true);
        ui->topologyNameLineEdit->clear();
        // The typed name is used as it stands only for a single copy.
        ui->topologyNameLineEdit->setEnabled(ui->importCountSpinBox->value() <= 1);
        ui->topologyPathComboBox->setEnabled(true);
        ui->importCountSpinBox->setEnabled(true);
        ui->customRightsButton->setEnabled(ui->topologiesTreeView->selectionModel()->hasSelection());
        ui->entitiesTableView->clearSelection();
    }
}

// Serves both views, and the visible page decides which selection counts. The import button is
// disabled first and comes back only on the paths that find something to import.
void ImportDialog::_selectionChangedSlot()
{
    ui->importPushButton->setEnabled(false);
    QItemSelectionModel* tree = ui->topologiesTreeView->selectionModel();
    if (tree->hasSelection() && _topologiesPageCurrent()) {
        ui->customRightsButton->setEnabled(true);
        const QModelIndexList selected = tree->selectedIndexes();
        // The tree has a single column, so one selected index means one selected row. With several
        // rows the import button stays disabled.
        if (selected.size() == 1) {
            const int row = _archiveRow(selected.first());
            const Vsr::ImportableArchivePtr archive = row >= 0 && row < m_archives.size() ? m_archives.at(row)
                                                                                          : nullptr;
            if (archive && archive->descriptor) {
                const bool topologies = !archive->descriptor->topologies.isEmpty();
                // With no topology to name or copy, the count goes back to 1 and both fields are
                // disabled, but the archive can still be imported.
                if (!topologies) {
                    ui->topologyNameLineEdit->clear();
                    ui->importCountSpinBox->setValue(1);
                } else {
                    // The name is set before the count because the spin box's slot builds the
                    // names of added copies from this text.
                    ui->topologyNameLineEdit->setText(archive->descriptor->topologies.first().name);
                    ui->importCountSpinBox->setValue(qMax(1, m_importOptions.value(row).size()));
                }
                ui->topologyNameLineEdit->setEnabled(topologies);
                ui->importCountSpinBox->setEnabled(topologies);
                ui->importPushButton->setEnabled(true);
            }
        }
        return;
    }
    QItemSelectionModel* table = ui->entitiesTableView->selectionModel();
    if (table->hasSelection() && _entitiesPageCurrent()) {
        const QModelIndexList rows = table->selectedRows(0);
        // selectedRows() lists only rows selected in full, so it can be empty although the table
        // has a selection.
        if (rows.isEmpty())
            return;
        ui->entityNameLineEdit->setText(rows.first().data(Qt::DisplayRole).toString());
        // A name is sent only when one entry is imported, so it can't be edited while several are
        // selected.
        ui->entityNameLineEdit->setEnabled(rows.size() == 1);
        ui->importCountSpinBox->setValue(1);
        ui->importPushButton->setEnabled(true);
    }
}

void ImportDialog::on_importCountSpinBox_valueChanged(int value)
{
    ui->topologyNameLineEdit->setEnabled(value == 1);
    const int row = _archiveRow(ui->topologiesTreeView->currentIndex());
    Vsr::ImportOptionsList copies = m_importOptions.value(row);
    if (copies.size() == value)
        return;
    // Only the missing copies are added and existing ones keep their options. Going from 1 to 3
    // with "lab" typed appends "lab_1" and "lab_2"; going down drops copies from the end.
    for (int i = copies.size(); i < value; ++i) {
        Vsr::ImportOptions copy;
        copy.name = ui->topologyNameLineEdit->text() + QStringLiteral("_%1").arg(i);
        copies.append(copy);
    }
    while (copies.size() > value)
        copies.removeLast();
    m_importOptions.insert(row, copies);
}

void ImportDialog::on_customRightsButton_clicked()
{
    const int row = _archiveRow(ui->topologiesTreeView->currentIndex());
    Vsr::ImportOptionsList copies = m_importOptions.value(row);
    // The copies are renamed from the text now in the field before they are shown: three copies of
    // "lab" become "lab_0", "lab_1" and "lab_2".
    for (int i = 0; i < copies.size(); ++i)
        copies[i].name = ui->topologyNameLineEdit->text() + QStringLiteral("_%1").arg(i);
    m_importOptions.insert(row, copies);
    QPointer<CustomRightDialog> dialog = new CustomRightDialog(copies, this);
    const int result = dialog->exec();
    // exec() runs its own event loop, in which this dialog can be destroyed and take its child
    // with it. The QPointer is then null, and no member may be touched any more.
    if (!dialog)
        return;
    if (result == QDialog::Accepted)
        m_importOptions.insert(row, dialog->importOptions());
    delete dialog;
}

// Locks the dialog for the time of an import. The button box is disabled as well, so a caller that
// sends nothing must still call _slotImportArchiveFinished() to make it usable again.
void ImportDialog::_startImporting()
{
    ui->progressBar->show();
    for (QWidget* widget : {static_cast<QWidget*>(ui->importPushButton), static_cast<QWidget*>(ui->topologyNameLineEdit),
                            static_cast<QWidget*>(ui->entityNameLineEdit), static_cast<QWidget*>(ui->buttonBox),
                            static_cast<QWidget*>(ui->entitiesTableView)})
        widget->setEnabled(false);
}

void ImportDialog::on_importPushButton_clicked()
{
    const QModelIndexList rows = ui->entitiesTableView->selectionModel()->selectedRows(0);
    const QModelIndexList tree = ui->topologiesTreeView->selectionModel()->selectedIndexes();
    _startImporting();
    const auto proxy = m_catalogImporter ? m_catalogImporter->catalogImporterProxy() : nullptr;
    if (!rows.isEmpty() && _entitiesPageCurrent() && CapronaSession::instance() && proxy) {
        Vsr::ImportOptions options;
        if (rows.size() == 1)
            options.name = ui->entityNameLineEdit->text();
        const QString destination = storageKey(ui->entityPathComboBox);
        // Every request sent counts, and each is answered (a failure as
        // false): the import ends with the last reply.
        QStringList references;
        for (const QModelIndex& index : rows) {
            const QVariant reference = index.data(Qt::UserRole);
            if (reference.isValid())
                references.append(reference.toString());
        }
        // The count is complete before the first request goes out, because _importEntry() can
        // report a failure at once. With three references, the third answer brings it to zero and
        // ends the import.
        m_pending = references.size();
        for (const QString& reference : qAsConst(references))
            _importEntry(reference, destination, options);
        // If no selected row had a reference, control falls through to the failure at the end.
        if (!references.isEmpty())
            return;
    } else if (tree.size() == 1 && _topologiesPageCurrent() && proxy) {
        const int row = _archiveRow(tree.first());
        const Vsr::ImportableArchivePtr archive = row >= 0 && row < m_archives.size() ? m_archives.at(row) : nullptr;
        if (archive) {
            Vsr::ImportOptionsList copies = m_importOptions.value(row);
            // A single copy takes the name as typed, without a number, and keeps its other
            // options; value(0) gives default options if the list is empty. Two or more copies go
            // out with the names stored for them.
            if (copies.size() <= 1) {
                Vsr::ImportOptions copy = copies.value(0);
                copy.name = ui->topologyNameLineEdit->text();
                copies = Vsr::ImportOptionsList{copy};
                // An empty range makes the bar show activity without a position.
                ui->progressBar->setRange(0, 0);
            } else {
                ui->progressBar->setTextVisible(true);
                ui->progressBar->setFormat(tr("Importing topology %v of %m"));
                ui->progressBar->setRange(0, copies.size());
                ui->progressBar->setValue(1);
            }
            // A request that fails ends the import as a failure instead of
            // leaving the dialog busy.
            proxy->begin_importData(
                archive, storageKey(ui->topologyEntitiesPathComboBox), storageKey(ui->topologyPathComboBox), copies,
                this, [this](bool imported) { _slotImportArchiveFinished(imported); },
                [this](QSharedPointer<Ice::Exception>) { _slotImportArchiveFinished(false); });
            return;
        }
    }
    // Nothing could be sent.
    _slotImportArchiveFinished(false);
}

void ImportDialog::on_entitiesTableView_doubleClicked(QModelIndex index)
{
    _startImporting();
    if (!CapronaSession::instance() || !m_catalogImporter || !m_catalogImporter->catalogImporterProxy()) {
        _slotImportArchiveFinished(false);
        return;
    }
    m_pending = 1;
    Vsr::ImportOptions options;
    options.name = ui->entityNameLineEdit->text();
    const QString destination = storageKey(ui->entityPathComboBox);
    // The index comes from the sorted proxy, and reading the data through it needs no mapping to
    // the source model.
    const QVariant reference = index.data(Qt::UserRole);
    if (reference.isValid()) {
        _importEntry(reference.toString(), destination, options);
    } else {
        m_pending = 0;
        _slotImportArchiveFinished(false);
    }
}

// Decides by the ending of the path, with case: "disk.ova" and "disk.ovf" are images and
// "disk.img" is not. _importEntry() picks the type of entry to send from this.
bool ImportDialog::isImageReference(const QString& entryReference)
{
    return entryReference.endsWith(QLatin1String(".ova")) || entryReference.endsWith(QLatin1String(".ovf"));
}

void ImportDialog::_importEntry(const QString& entryReference, const QString& destination,
                                const Vsr::ImportOptions& options)
{
    const auto proxy = m_catalogImporter ? m_catalogImporter->catalogImporterProxy() : nullptr;
    if (!proxy) {
        // With no proxy no reply will come, so the entry is counted as failed here; otherwise
        // m_pending would never reach zero and the dialog would stay locked.
        _importFolderSlot(false);
        return;
    }
    Vsr::ImportableEntryPtr importable =
        isImageReference(entryReference) ? new Vsr::ImportableOvfEntry : new Vsr::ImportableEntry;
    importable->path = entryReference;
    importable->size = 0;
    importable->kind = Vsr::ImportableKindFile;
    proxy->begin_importData(
        importable, destination, QString(), Vsr::ImportOptionsList{options}, this,
        [this](bool imported) { _importFolderSlot(imported); },
        [this](QSharedPointer<Ice::Exception>) { _importFolderSlot(false); });
}

void ImportDialog::_progressUpdatedSlot(int value)
{
    // A reported 0 is shown as 1, in line with the text "Importing topology 1 of 3" that the
    // import starts with.
    ui->progressBar->setValue(value + 1);
}

void ImportDialog::_importFolderSlot(bool success)
{
    // An answer that arrives when none is awaited is ignored, so the count can't go negative or
    // end an import twice.
    if (m_pending <= 0)
        return;
    if (--m_pending == 0)
        _slotImportArchiveFinished(success);
}

void ImportDialog::_requestLists()
{
    const auto proxy = m_catalogImporter ? m_catalogImporter->catalogImporterProxy() : nullptr;
    if (!proxy)
        return;
    proxy->begin_getArchiveList(this, [this](const Vsr::ImportableArchiveList& archives) { _setArchiveList(archives); });
    proxy->begin_getEntryList(this, &ImportDialog::_getImportableEntityEntrySlot);
}

void ImportDialog::_slotImportArchiveFinished(bool success)
{
    for (QWidget* widget : {static_cast<QWidget*>(ui->topologiesTreeView), static_cast<QWidget*>(ui->topologyNameLineEdit),
                            static_cast<QWidget*>(ui->topologyPathComboBox),
                            static_cast<QWidget*>(ui->topologyEntitiesPathComboBox),
                            static_cast<QWidget*>(ui->entityPathComboBox)})
        widget->setEnabled(false);
    // The inputs disabled above come back as the replies arrive, which can happen while the
    // message box below is open, since it runs its own event loop.
    _requestLists();
    ui->progressBar->setRange(0, 0);
    ui->progressBar->hide();
    ui->progressBar->setFormat(QString());
    ui->buttonBox->setEnabled(true);
    if (success) {
        QMessageBox::information(this, tr("Success"), tr("Import finished"), QMessageBox::Ok);
    } else {
        QMessageBox::warning(this, tr("Error"), tr("Error while importing the archive"), QMessageBox::Ok);
    }
    ui->buttonBox->setEnabled(true);
}

void ImportDialog::on_topologiesTreeView_expanded(QModelIndex index)
{
    if (index.parent().isValid())
        return;
    const QAbstractItemModel* model = index.model();
    if (!model)
        return;
    // Opening an archive also opens its groups. Each expand() brings the view back to this slot,
    // but a group has a valid parent and returns at the top, so the folders below stay closed.
    for (int row = 0; row < model->rowCount(index); ++row)
        ui->topologiesTreeView->expand(model->index(row, 0, index));
}

void ImportDialog::_sessionDisconnected()
{
    // Cleared before closing, so that an answer still arriving finds no importer and
    // _requestLists() sends nothing.
    m_catalogImporter = nullptr;
    reject();
}

} // namespace Cpn
