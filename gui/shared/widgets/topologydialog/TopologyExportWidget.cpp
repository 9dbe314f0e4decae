/*
 * Shows the export options of one catalog topology and sends its archive description to the
 * platform. setTopologyId looks the topology up, fills the entity table and starts an asynchronous
 * size request, whose answer or failure ends in _topologySizeSlot. Catalog updates for the same
 * topology go back through updateFromEntry, which puts the controls in their disabled, ready or
 * busy state. An export first checks the open topologies and the entities, then builds the
 * descriptor from the table's compress flags and the edited name; its result comes back through
 * callbacks.
 */
#include "TopologyExportWidget.h"
#include "ui_TopologyExportWidget.h"

#include "CheckBoxDelegate.h"
#include "EntitiesModel.h"
#include "ExportDescriptorBuilder.h"

#include <CapronaSession.h>

#include <common/proxies_catalog.h>
#include <common/proxies_catalogimporter.h>
#include <libvsrclient/CatalogImporter.h>
#include <libvsrclient/EntityEntry.h>
#include <libvsrclient/EntityEntryCatalog.h>
#include <libvsrclient/FolderEntry.h>
#include <libvsrclient/TopologyEntry.h>
#include <libvsrclient/TopologyEntryCatalog.h>
#include <libvsrclient/TopologyManager.h>

#include <QDebug>
#include <QHeaderView>
#include <QMessageBox>

namespace Cpn
{

namespace
{

// Null when there is no session, no topology catalog or no entry from it, so callers need a single
// check. A non-null result also implies that the session exists, which on_exportPushButton_clicked
// relies on.
VsrClient::TopologyEntry* catalogEntry(qlonglong id)
{
    CapronaSession* session = CapronaSession::instance();
    VsrClient::TopologyEntryCatalog* catalog = session ? session->topologyEntryCatalog() : nullptr;
    return catalog ? catalog->topologyEntry(id) : nullptr;
}

void showFailure(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, TopologyExportWidget::tr("Exporting Topology"), text, QMessageBox::Ok,
                    parent);
    // The text can contain a topology's name; plain text keeps Qt from rendering markup-like
    // characters in it as rich text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// The entries and folders of the session's entity catalog, and the panel's
// compress flags.
class SessionDescriptorBuilder : public ExportDescriptorBuilder
{
public:
    // Both pointers are borrowed and must outlive the builder, which _createArchiveDescriptor
    // keeps on the stack for one build. catalog must not be null, since the lookups use it
    // unchecked.
    SessionDescriptorBuilder(VsrClient::EntityEntryCatalog* catalog, const EntitiesModel* model)
        : _catalog(catalog)
        , _model(model)
    {
    }

protected:
    Vsr::EntityEntryPtr entryByUuid(const QString& uuid) const override
    {
        VsrClient::EntityEntry* entry = _catalog->entityEntryByUuid(uuid);
        return entry ? entry->entityEntryPtr() : Vsr::EntityEntryPtr();
    }
    VsrClient::FolderEntry* folder(qlonglong id) const override { return _catalog->folder(id); }
    bool isCompressed(const QString& uuid) const override { return _model->isCompressed(uuid); }

private:
    VsrClient::EntityEntryCatalog* _catalog;
    const EntitiesModel* _model;
};

} // namespace

TopologyExportWidget::TopologyExportWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::TopologyExportWidget)
{
    // setupUi also connects the on_..._clicked slots by object name: renaming a button in the form
    // without its slot cuts the connection without a compile error.
    ui->setupUi(this);
    _model = new EntitiesModel(this);
    // The view owns neither its model nor its delegate; both are deleted through their parent,
    // this widget.
    _delegate = new CheckBoxDelegate(this);
    ui->entitiesTableView->setModel(_model);
    ui->entitiesTableView->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    ui->entitiesTableView->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    ui->entitiesTableView->verticalHeader()->hide();
    ui->entitiesTableView->setItemDelegate(_delegate);

    // Starts in the disabled "N/A" state. The returned 0 is dropped, so _topologyId stays -1 and
    // even a first setTopologyId(0) is carried out.
    updateFromEntry(nullptr);

    CapronaSession* session = CapronaSession::instance();
    if (session && session->topologyEntryCatalog())
        connect(session->topologyEntryCatalog(), &VsrClient::TopologyEntryCatalog::topologyUpdated, this,
                &TopologyExportWidget::_topologyEntryUpdatedSlot);
}

TopologyExportWidget::~TopologyExportWidget()
{
    // Frees only the form's struct of pointers; the widgets themselves are children and go with
    // the QWidget.
    delete ui;
}

qlonglong TopologyExportWidget::topologyId() const
{
    return _topologyId;
}

// Touches the controls but not _topologyId: setTopologyId stores the returned id, the update slot
// ignores it. An entry with an empty name is treated like null and gives 0.
qlonglong TopologyExportWidget::updateFromEntry(VsrClient::TopologyEntry* entry)
{
    qlonglong id = 0;
    if (!entry || entry->name().isEmpty()) {
        ui->newNameLineEdit->setText(tr("N/A"));
        ui->exportPushButton->setEnabled(false);
        ui->newNameLineEdit->setEnabled(false);
        ui->createTarArchiveCheckBox->setEnabled(false);
        ui->progressBar->hide();
    } else {
        id = entry->id();
        const bool busy = entry->status() == 4 || entry->status() == 5;
        // While busy the name field is left alone, so a name typed for the export stays visible;
        // the first update after that puts the catalog's name back.
        if (!busy)
            ui->newNameLineEdit->setText(entry->name());
        ui->exportPushButton->setEnabled(!busy);
        ui->newNameLineEdit->setEnabled(!busy);
        ui->createTarArchiveCheckBox->setEnabled(!busy);
        ui->progressBar->setVisible(busy);
    }
    ui->compressAllPushButton->setText(tr("Compress all"));
    _compressAllNext = true;
    return id;
}

void TopologyExportWidget::setTopologyId(qlonglong id)
{
    // _topologyId holds the id that was found, not the one asked for. After a failed lookup it is
    // 0, so asking again for the same missing non-zero id repeats the lookup instead of returning
    // here.
    if (id == _topologyId)
        return;
    _topologyId = updateFromEntry(catalogEntry(id));
    _model->topologyChange(_topologyId);
    // Set before the request because each outcome below, a missing proxy included, ends in
    // _topologySizeSlot, which replaces this text and hides the bar.
    ui->archiveSizeLabel->setText(tr("Estimating size..."));
    ui->archiveSizeProgressBar->show();

    CapronaSession* session = CapronaSession::instance();
    VsrClient::TopologyEntryCatalog* catalog = session ? session->topologyEntryCatalog() : nullptr;
    const QSharedPointer<Vsr::ProxyCatalog> proxy = catalog ? catalog->catalogProxy() : nullptr;
    if (!proxy) {
        sizeUnknown(QStringLiteral("no topology catalog"));
        return;
    }
    // A failed request must not leave the estimate running for ever.
    proxy->begin_getEntrySize(
        id, this, [this](qint64 size) { _topologySizeSlot(size); },
        [this](QSharedPointer<Ice::Exception> exception) {
            sizeUnknown(exception ? QString::fromStdString(exception->ice_id()) : QString());
        });
}

void TopologyExportWidget::sizeUnknown(const QString& reason)
{
    qWarning() << "Unable to get the size of the topology" << _topologyId << reason;
    // _topologySizeSlot shows 0 as an error, so a failure needs no display code of its own.
    _topologySizeSlot(0);
}

void TopologyExportWidget::_topologyEntryUpdatedSlot(VsrClient::TopologyEntry* entry)
{
    // The signal comes from the whole catalog; without the id test an update to another topology
    // would overwrite this panel's name and buttons.
    if (entry && entry->id() == _topologyId)
        updateFromEntry(entry);
}

// Divides by 1024 and drops the leading unit in step, so units.first() names the current scale.
// 1536 becomes 1.5 and shows as "~1.50 KB"; 1048576 takes two rounds and shows as "~1.00 MB"; 1023
// stays in bytes. Zero and negative sizes keep the error text.
void TopologyExportWidget::_topologySizeSlot(qint64 size)
{
    QString text = tr("Error getting size");
    if (size > 0) {
        QStringList units{tr("byte(s)"), tr("KB"), tr("MB"), tr("GB"), tr("TB")};
        double value = double(size);
        if (size > 1023) {
            do {
                // TB is the last unit: once it alone is left the division stops, so 1024 TB shows
                // as "~1024.00 TB" and the list is never emptied.
                if (units.size() < 2)
                    break;
                units.removeFirst();
                value /= 1024;
            } while (value >= 1024);
        }
        text = tr("~%1 %2").arg(value, 0, 'f', 2).arg(units.first());
    }
    ui->archiveSizeLabel->setText(text);
    ui->archiveSizeProgressBar->hide();
}

void TopologyExportWidget::on_compressAllPushButton_clicked()
{
    // Column 1 carries the compress flag. Each row gets the same value, which overwrites flags set
    // one by one; the button then offers the opposite.
    for (int row = 0; row < _model->rowCount(); ++row)
        _model->setData(_model->index(row, 1), _compressAllNext, Qt::EditRole);
    _compressAllNext = !_compressAllNext;
    ui->compressAllPushButton->setText(_compressAllNext ? tr("Compress all") : tr("Don't compress"));
}

void TopologyExportWidget::on_exportPushButton_clicked()
{
    // The panel keeps the id rather than the entry pointer, so the entry is looked up afresh and a
    // topology that has left the catalog ends the export here.
    VsrClient::TopologyEntry* entry = catalogEntry(_topologyId);
    if (!entry)
        return;
    CapronaSession* session = CapronaSession::instance();
    VsrClient::EntityEntryCatalog* entityCatalog = session->entityEntryCatalog();
    if (!entityCatalog) {
        qWarning() << "Unable to access Entity Catalog. Operation aborted.";
        return;
    }
    VsrClient::TopologyManager* manager = session->topologyManager();
    if (manager && manager->topologyByEntryId(_topologyId)) {
        QMessageBox::critical(this, tr("Exporting Topology"),
                              tr("Selected topology is currently used. Failed to export..."), QMessageBox::Ok);
        return;
    }
    bool available = true;
    const Vsr::TopologyEntryPtr data = entry->topologyEntryPtr();
    if (data) {
        // Goes on after a problem, so the log names each missing or locked entity while the user
        // gets a single message. Null entities and those with id 0 are passed over.
        for (const auto& pair : data->entities) {
            const qlonglong id = pair.second ? pair.second->id : 0;
            if (id == 0)
                continue;
            VsrClient::EntityEntry* entity = entityCatalog->entityEntry(id);
            if (!entity) {
                qWarning().noquote() << QStringLiteral("Entry with Id %1 seems missing. Aborting...").arg(id);
                available = false;
            } else if (entity->isLocked()) {
                qWarning().noquote() << QStringLiteral("Entry with Id %1 is locked. Aborting...").arg(id);
                available = false;
            }
        }
    }
    if (!available) {
        QMessageBox::critical(this, tr("Exporting Topology"),
                              tr("Somes entities are not available at this time. Failed to export..."),
                              QMessageBox::Ok);
        return;
    }
    VsrClient::CatalogImporter* importer = session->catalogImporter();
    const QSharedPointer<Vsr::ProxyCatalogImporter> proxy = importer ? importer->catalogImporterProxy() : nullptr;
    if (!proxy) {
        qWarning() << "Unable to access the catalog importer. Operation aborted.";
        return;
    }
    const bool createTar = ui->createTarArchiveCheckBox->isChecked();
    const Vsr::ArchiveDescriptorPtr descriptor = _createArchiveDescriptor(entry);
    // Copied into the callbacks, which run later and so need not touch the entry. This is the
    // catalog's name, not the new name typed for the archive.
    const QString name = entry->name();
    proxy->begin_exportData(
        descriptor, createTar, this,
        [this, name](bool result) {
            qDebug().noquote() << QStringLiteral("Export finished.") +
                                      (result ? QStringLiteral("Success") : QStringLiteral("Failed"));
            // A refusal arrives as a normal reply carrying false; a call that fails reaches the
            // exception callback instead. Success is only logged.
            if (!result)
                showFailure(this, tr("The platform refused to export \"%1\".").arg(name));
        },
        [this, name](QSharedPointer<Ice::Exception> exception) {
            const QString reason = exception ? QString::fromStdString(exception->ice_id()) : QString();
            qWarning() << "The export of" << name << "failed:" << reason;
            showFailure(this, tr("The export of \"%1\" failed: %2").arg(name, reason));
        });
}

Vsr::ArchiveDescriptorPtr TopologyExportWidget::_createArchiveDescriptor(VsrClient::TopologyEntry* entry)
{
    const SessionDescriptorBuilder builder(CapronaSession::instance()->entityEntryCatalog(), _model);
    Vsr::TopologyEntryPtr data = entry->topologyEntryPtr();
    // An entry without data still yields a descriptor, since build() is handed an empty
    // TopologyEntry instead of null.
    if (!data)
        data = new Vsr::TopologyEntry;
    return builder.build(data, ui->newNameLineEdit->text(), QDateTime::currentDateTime());
}

} // namespace Cpn
