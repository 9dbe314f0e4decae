/*
 * Drives the dump dialog from two sources: signals of the domain, which show or hide the controls
 * for a new dump, and the operator's clicks, which send requests whose answers arrive in slots. A
 * download sets m_pendingPath when it is asked for and m_transferClient when the transfer has
 * started, and _endDownload clears both. The set of paths in progress is shared between dialogs,
 * and a started transfer removes its own entry, even after this dialog is gone. Modal boxes run an
 * event loop, so the domain and the dump are checked again after them.
 */
#include "MemoryDumpDialog.h"

#include "MemoryDumpModel.h"
#include "ui_MemoryDumpDialog.h"

#include <libvsrclient/FileTransferClient.h>
#include <libvsrclient/MemoryDump.h>
#include <libvsrclient/entity/DomainEntity.h>

#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSet>
#include <QSortFilterProxyModel>

namespace Cpn
{

namespace
{

// The local files being downloaded, whichever dialog asked: a dialog closed
// during its download leaves the transfer running to its end.
QSet<QString>& downloadsInProgress()
{
    // One set for the process, without a lock, so callers have to stay on one thread.
    static QSet<QString> paths;
    return paths;
}

void showMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.exec();
}

} // namespace

MemoryDumpDialog::MemoryDumpDialog(QObject* entity, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::MemoryDumpDialog)
    , m_domain(qobject_cast<VsrClient::DomainEntity*>(entity))
{
    ui->setupUi(this);
    ui->newDumpProgressBar->hide();
    ui->downloadProgressBar->hide();
    ui->dumpHandlerWidget->setEnabled(false);
    if (!m_domain) {
        ui->newDumpWidget->setEnabled(false);
        return;
    }

    _domainShortNameChangedSlot();
    connect(m_domain, &VsrClient::GenericEntity::refreshed, this, &MemoryDumpDialog::_domainShortNameChangedSlot);
    _domainStatusChangedSlot();
    connect(m_domain, &VsrClient::GenericEntity::statusChanged, this, &MemoryDumpDialog::_domainStatusChangedSlot);

    m_model = new MemoryDumpModel(m_domain, this);
    m_proxy = new QSortFilterProxyModel(this);
    m_proxy->setSourceModel(m_model);
    ui->memoryDumpTableView->setModel(m_proxy);
    ui->memoryDumpTableView->resizeColumnsToContents();
    // The view gets this selection model from setModel, so the connection has to come after it.
    connect(ui->memoryDumpTableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MemoryDumpDialog::_selectionChangedSlot);

    _dumpChanged();
    connect(m_domain, &VsrClient::DomainEntity::memoryDumpAdded, this, &MemoryDumpDialog::_dumpChanged);
    connect(m_domain, &VsrClient::DomainEntity::memoryDumpChanged, this, &MemoryDumpDialog::_dumpChanged);
}

// Once m_transferClient is set, the entry stays in the set: the transfer goes on and its own
// handler removes it.
MemoryDumpDialog::~MemoryDumpDialog()
{
    // A request still unanswered will not be started by anyone.
    if (!m_pendingPath.isEmpty() && !m_transferClient)
        downloadsInProgress().remove(m_pendingPath);
    delete ui;
}

bool MemoryDumpDialog::isBeingDownloaded(const QString& localFilePath)
{
    // Cleaned like the stored paths, so "/tmp/a/../x.dmp" matches "/tmp/x.dmp"; symbolic links are
    // not resolved.
    return downloadsInProgress().contains(QDir::cleanPath(localFilePath));
}

void MemoryDumpDialog::_domainShortNameChangedSlot()
{
    // Escaped after the name is inserted, so a machine name with markup characters is shown
    // literally.
    if (m_domain)
        ui->entityNameLabel->setText(tr("Memory dumps for %1").arg(m_domain->name()).toHtmlEscaped());
}

void MemoryDumpDialog::_domainStatusChangedSlot()
{
    if (!m_domain)
        return;
    ui->newDumpWidget->setEnabled(m_domain->status() == Vsr::STARTED);
    _applyCreateState();
}

void MemoryDumpDialog::_applyCreateState()
{
    ui->createPushButton->setEnabled(!ui->memoryDumpNameLineEdit->text().isEmpty());
}

void MemoryDumpDialog::on_memoryDumpNameLineEdit_textChanged(QString)
{
    _applyCreateState();
}

void MemoryDumpDialog::_selectionChangedSlot()
{
    if (!ui->memoryDumpTableView->selectionModel())
        return;
    const QModelIndexList rows = ui->memoryDumpTableView->selectionModel()->selectedRows(0);
    // False for an empty selection, and one unfinished dump among the selected rows is enough to
    // make it false.
    bool usable = !rows.isEmpty();
    for (const QModelIndex& row : rows)
        usable = usable && row.data(MemoryDumpModel::CompletedRole).toBool();
    ui->dumpHandlerWidget->setEnabled(usable);
}

void MemoryDumpDialog::_dumpChanged()
{
    const bool running = m_domain && m_domain->hasMemoryDumpInProgress();
    ui->newDumpProgressBar->setVisible(running);
    ui->newDumpWidget->setVisible(!running);
    // A dump can complete while it stays selected, which changes no selection, so usability is
    // worked out again here.
    _selectionChangedSlot();
}

void MemoryDumpDialog::on_buttonBox_rejected()
{
    reject();
}

void MemoryDumpDialog::on_createPushButton_clicked()
{
    if (!m_domain || !m_domain->domainProxy())
        return;
    // The progress bar is not shown here: it appears through _dumpChanged once the domain reports
    // a dump in progress.
    m_domain->domainProxy()->begin_startMemoryDump(ui->memoryDumpNameLineEdit->text(), this,
                                                   &MemoryDumpDialog::_createMemoryDumpJobSlot);
}

void MemoryDumpDialog::_createMemoryDumpJobSlot(int jobId)
{
    if (jobId >= 0)
        return;
    showMessage(this, QMessageBox::Critical, tr("Error"), tr("Memory dump failed"));
    ui->newDumpProgressBar->hide();
    ui->newDumpWidget->show();
}

void MemoryDumpDialog::on_downloadPushButton_clicked()
{
    // Two tests keep a dialog to one download: m_pendingPath covers the wait for the platform's
    // answer, m_transferClient the transfer itself.
    if (!m_domain || m_transferClient || !m_pendingPath.isEmpty())
        return;
    const QModelIndexList rows = ui->memoryDumpTableView->selectionModel()->selectedRows(0);
    if (rows.size() != 1 || !rows.first().isValid())
        return;
    // The id is kept rather than the index, since rows can move or vanish while the chooser is
    // open.
    const int dumpId = rows.first().data(MemoryDumpModel::DumpIdRole).toInt();

    QFileDialog chooser(this, tr("Select destination directory"), QDir::currentPath());
    chooser.setFileMode(QFileDialog::Directory);
    chooser.setOption(QFileDialog::ShowDirsOnly, true);
    chooser.setOption(QFileDialog::DontUseNativeDialog, true);
    if (chooser.exec() != QDialog::Accepted)
        return;
    const QStringList chosen = chooser.selectedFiles();
    const QString directory = chosen.value(0);
    if (directory.isEmpty() || !QFileInfo(directory).isDir()) {
        showMessage(this, QMessageBox::Warning, tr("Error"), tr("Destination directory doesn't exist"));
        return;
    }

    VsrClient::MemoryDump* dump = m_domain ? m_domain->memoryDump(dumpId) : nullptr;
    if (!dump)
        return;
    // The platform names the file; only its plain file name is used, inside
    // the chosen folder.
    const QString fileName = dump->localFileName();
    if (fileName.isEmpty()) {
        showMessage(this, QMessageBox::Critical, tr("Error"),
                    tr("The platform gave the dump an unusable file name: %1").arg(dump->info().fileName));
        return;
    }
    const QString localPath = QDir::cleanPath(QDir(directory).absoluteFilePath(fileName));
    // The check spans dialogs; two transfers into one file would overwrite each other's data.
    if (isBeingDownloaded(localPath)) {
        showMessage(this, QMessageBox::Information, tr("Please wait..."),
                    tr("The file '%1' is already being downloaded.\nPlease wait...").arg(fileName));
        return;
    }

    // Recorded before the request is sent, since both answer slots read m_pendingPath to find the
    // entry in the set.
    m_pendingPath = localPath;
    downloadsInProgress().insert(localPath);
    // The answer slots are given by name, so the compiler does not notice when one is renamed.
    dump->download(localPath, this, "_getFileTransferClient", "_downloadRequestFailedSlot");
    ui->newDumpWidget->setEnabled(false);
    ui->memoryDumpTableView->setEnabled(false);
    ui->downloadPushButton->setEnabled(false);
    ui->deletePushButton->setEnabled(false);
}

void MemoryDumpDialog::_getFileTransferClient(VsrClient::FileTransferClient* client)
{
    const QString localPath = m_pendingPath;
    // When the start is refused, the client has to be disposed of here and the path freed for a
    // new try, because the handler that does both is not connected yet.
    if (!client || !client->startDownload(true)) {
        if (client)
            client->deleteLater();
        downloadsInProgress().remove(localPath);
        _endDownload();
        return;
    }
    // The transfer outlives a closed dialog: it forgets itself when it ends.
    const auto forget = [client, localPath] {
        // Uses the captured path and no dialog member, since the dialog may be gone by then;
        // deletion is deferred because this runs inside the client's own signal.
        downloadsInProgress().remove(localPath);
        client->deleteLater();
    };
    // The client itself is the context object, so these connections survive the dialog. They are
    // made before the dialog's own, so the path is free before its slots open a message box.
    connect(client, &VsrClient::FileTransferClient::transferFinished, client, forget);
    connect(client, &VsrClient::FileTransferClient::transferFailed, client, forget);

    m_transferClient = client;
    // The bar is the receiver, which lets _endDownload cut this connection alone.
    connect(client, &VsrClient::FileTransferClient::transferProgression, ui->downloadProgressBar,
            &QProgressBar::setValue);
    connect(client, &VsrClient::FileTransferClient::transferFinished, this,
            &MemoryDumpDialog::_transferClientFinishedSlot);
    connect(client, &VsrClient::FileTransferClient::transferFailed, this,
            &MemoryDumpDialog::_transferClientFailedSlot);
    ui->downloadProgressBar->show();
}

void MemoryDumpDialog::_downloadRequestFailedSlot(QString reason)
{
    // Has to precede _endDownload, which clears m_pendingPath.
    downloadsInProgress().remove(m_pendingPath);
    _endDownload();
    showMessage(this, QMessageBox::Critical, tr("Error"), tr("Download failed: %1").arg(reason));
}

void MemoryDumpDialog::_transferClientFinishedSlot(QString, QString)
{
    // The controls are restored first, because the message box holds this slot until it is closed.
    _endDownload();
    showMessage(this, QMessageBox::Information, tr("Success"), tr("File successfully downloaded"));
}

void MemoryDumpDialog::_transferClientFailedSlot(QString reason)
{
    _endDownload();
    showMessage(this, QMessageBox::Critical, tr("Error"), tr("Download failed: %1").arg(reason));
}

void MemoryDumpDialog::_endDownload()
{
    // Stops late progress values from moving the bar after its reset below.
    if (m_transferClient)
        disconnect(m_transferClient.data(), nullptr, ui->downloadProgressBar, nullptr);
    m_transferClient = nullptr;
    m_pendingPath.clear();
    ui->downloadProgressBar->setValue(0);
    ui->downloadProgressBar->hide();
    // Not simply enabled: the machine may have stopped during the download, so its status decides.
    _domainStatusChangedSlot();
    ui->memoryDumpTableView->setEnabled(true);
    ui->downloadPushButton->setEnabled(true);
    ui->deletePushButton->setEnabled(true);
}

void MemoryDumpDialog::on_deletePushButton_clicked()
{
    if (!m_domain)
        return;
    const QModelIndexList rows = ui->memoryDumpTableView->selectionModel()->selectedRows(0);
    if (rows.size() != 1 || !rows.first().isValid())
        return;
    const int dumpId = rows.first().data(MemoryDumpModel::DumpIdRole).toInt();
    QMessageBox box(QMessageBox::Question, tr("Delete memory dump"),
                    tr("Do you really want to delete the memory dump %1 ?")
                        .arg(rows.first().data(MemoryDumpModel::NameRole).toString()),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::No);
    // The domain is tested again, since it may have gone while the box was open.
    if (box.exec() != QMessageBox::Yes || !m_domain)
        return;
    // The row is not removed here; it goes when the domain reports the deletion to the model.
    if (VsrClient::MemoryDump* dump = m_domain->memoryDump(dumpId))
        dump->remove();
}

} // namespace Cpn
