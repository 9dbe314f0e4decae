/*
 * Lists the ISO images and passes uploads and deletions to the ISO manager, whose signals then
 * update the list. m_items finds the list item of a path and has to change together with the list
 * widget. An image being uploaded or deleted is shown greyed with a suffix, until a signal
 * replaces or removes its item. The manager and the dialog are both watched through QPointer,
 * because either may be gone when a modal box returns or a callback arrives. Without any storage
 * the dialog builds no form and closes itself.
 */
#include "IsoManagerDialog.h"

#include "ui_IsoManagerDialog.h"

#include <CapronaSession.h>
#include <ResourceCache.h>

#include <libvsrclient/ACLManager.h>
#include <libvsrclient/IsoManager.h>

#include <Ice/Exception.h>

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace Cpn
{

namespace
{

const char* const ManageRight = "isomanager.manageIso";

// No is the default button, so pressing Enter at once changes nothing.
QMessageBox::StandardButton ask(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    return QMessageBox::StandardButton(box.exec());
}

void showError(QWidget* parent, const QString& text)
{
    // A free function has no tr of its own; borrowing the dialog's keeps the text in the same
    // translation context.
    QMessageBox box(QMessageBox::Critical, IsoManagerDialog::tr("Error"), text, QMessageBox::Ok, parent);
    box.exec();
}

} // namespace

IsoManagerDialog::IsoManagerDialog(QWidget* parent)
    : QDialog(parent)
{
    CapronaSession* session = CapronaSession::instance();
    m_isoManager = session ? session->isoManager() : nullptr;
    const QStringList storages = m_isoManager ? m_isoManager->isoStorages() : QStringList();
    // A missing session, a missing manager and an empty storage list all end here. The signals
    // stay unconnected, so no slot can reach the null ui.
    if (storages.isEmpty()) {
        QMessageBox box(QMessageBox::Information, tr("Nothing to show"),
                        tr("No catalog storage is currently set for ISOs files"), QMessageBox::Ok, parent);
        box.exec();
        // Queued because the dialog is not shown yet: the close takes effect once the caller runs
        // it. Posting it after the box has finished keeps the box's own event loop from using it
        // up.
        QMetaObject::invokeMethod(this, &QDialog::close, Qt::QueuedConnection);
        return;
    }

    ui = new Ui::IsoManagerDialog;
    ui->setupUi(this);
    m_storage = storages.first();
    for (const QString& path : m_isoManager->isoFiles())
        _addItem(path);

    ui->addButton->setIcon(iconFromResource(QStringLiteral(":/icons/open-file--14.svgh")));
    ui->addButton->setEnabled(_canManage());
    ui->deleteButton->setIcon(iconFromResource(QStringLiteral(":/icons/trash--14.svgh")));
    ui->deleteButton->setEnabled(false);

    connect(ui->isoListWidget, &QListWidget::itemSelectionChanged, this,
            &IsoManagerDialog::_itemSelectionChangedSlot);
    connect(m_isoManager, &VsrClient::IsoManager::isoUploadProgressed, this,
            &IsoManagerDialog::_isoUploadProgressed);
    connect(m_isoManager, &VsrClient::IsoManager::isoFileAdded, this, &IsoManagerDialog::_isoFileAddedSlot);
    connect(m_isoManager, &VsrClient::IsoManager::isoFileRemoved, this, &IsoManagerDialog::_isoFileRemovedSlot);

    if (QPushButton* close = ui->buttonBox->button(QDialogButtonBox::Close))
        close->setProperty("class", QStringLiteral("btn--secondary"));
    // Qt does not re-evaluate property selectors by itself, so setting the style sheet again makes
    // the new class take effect.
    ui->buttonBox->setStyleSheet(qApp->styleSheet());
}

IsoManagerDialog::~IsoManagerDialog()
{
    // ui is null when the constructor stopped early, and deleting null does nothing.
    delete ui;
}

QString IsoManagerDialog::isoPathFor(const QString& storage, const QString& localFilePath)
{
    // Both markers are filled in one pass, lowest number first, so the gap between %1 and %3 does
    // no harm. Storage "store" and "/tmp/disk.iso" give "store:/disk.iso".
    return QStringLiteral("%1:/%3").arg(storage, QFileInfo(localFilePath).fileName());
}

// Asked afresh at each call, so a change of session or rights counts at the next selection.
bool IsoManagerDialog::_canManage() const
{
    CapronaSession* session = CapronaSession::instance();
    VsrClient::ACLManager* acl = session ? session->aclManager() : nullptr;
    if (!acl || !session->currentUser())
        return false;
    try {
        return acl->testRightForObject(session->currentUser(), session->currentUser(),
                                       QLatin1String(ManageRight));
    } catch (const Ice::Exception&) {
        // A right that cannot be asked is not held.
        return false;
    }
}

// The path must not be listed already: the hash would forget the old item while the list still
// showed it. Callers look it up or remove it first.
QListWidgetItem* IsoManagerDialog::_addItem(const QString& path)
{
    auto* item = new QListWidgetItem(path, ui->isoListWidget);
    m_items.insert(path, item);
    return item;
}

void IsoManagerDialog::_markBusy(QListWidgetItem* item, const QString& text)
{
    item->setForeground(QBrush(Qt::gray, Qt::SolidPattern));
    // Without flags the item cannot be picked. Deletion relies on this, since it takes the item's
    // text as the path and the text now has a suffix.
    item->setFlags(Qt::NoItemFlags);
    item->setText(text);
}

void IsoManagerDialog::_itemSelectionChangedSlot()
{
    if (_canManage())
        ui->deleteButton->setEnabled(!ui->isoListWidget->selectedItems().isEmpty());
}

void IsoManagerDialog::on_addButton_clicked()
{
    const QString localPath = QFileDialog::getOpenFileName(this, tr("Open File"), QString(), tr("ISO (*.iso)"));
    // An empty path means that the file dialog was cancelled; the manager may have gone while it
    // was open.
    if (localPath.isEmpty() || !m_isoManager)
        return;
    const QString isoPath = isoPathFor(m_storage, localPath);
    // A second upload to the same path would overwrite the running one.
    if (m_isoManager->isUploading(isoPath)) {
        QMessageBox box(QMessageBox::Information, tr("Upload running"),
                        tr("The ISO image %1 is still being uploaded.").arg(isoPath), QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return;
    }
    // The platform replaces an image of the same name: not without asking.
    if (m_isoManager->isoFiles().contains(isoPath)) {
        if (ask(this, tr("The ISO image %1 already exists.\nDo you want to replace it ?").arg(isoPath))
                != QMessageBox::Yes
            || !m_isoManager)
            return;
    }
    const QPointer<IsoManagerDialog> dialog(this);
    m_isoManager->uploadIso(localPath, isoPath, [dialog, isoPath, localPath](bool started) {
        if (!dialog)
            return;
        // Drops the entry of the image being replaced. A progress report for the path then lists
        // it again as busy.
        if (started)
            dialog->_isoFileRemovedSlot(isoPath);
        else
            showError(dialog, tr("Unable to get file transfer proxy for iso file %1").arg(localPath));
    });
}

void IsoManagerDialog::on_deleteButton_clicked()
{
    if (ask(this, tr("Do you really want to delete this ISO ?")) != QMessageBox::Yes || !m_isoManager)
        return;
    // Read after the question, because images may have come or gone while it was open. The paths
    // are copied out, as the items may be deleted before the callbacks run.
    const QList<QListWidgetItem*> selected = ui->isoListWidget->selectedItems();
    QStringList paths;
    for (const QListWidgetItem* item : selected)
        paths << item->text();
    const QPointer<IsoManagerDialog> dialog(this);
    for (const QString& path : qAsConst(paths)) {
        m_isoManager->removeIso(path, [dialog, path](bool removed) {
            if (!dialog)
                return;
            if (!removed) {
                showError(dialog, tr("Unable to delete iso file %1").arg(path));
                return;
            }
            // Looked up again by path: the item may already have been removed, and then there is
            // nothing to mark.
            if (QListWidgetItem* item = dialog->m_items.value(path, nullptr))
                _markBusy(item, path + tr(" (Deleting...)"));
        });
    }
}

void IsoManagerDialog::_isoUploadProgressed(QString path, int progress)
{
    QListWidgetItem* item = m_items.value(path, nullptr);
    if (!item)
        item = _addItem(path);
    // arg() works on the suffix alone, so a percent sign in the path is left as it is. At 40,
    // "store:/a.iso" reads "store:/a.iso (Uploading... 40%)".
    _markBusy(item, path + tr(" (Uploading... %1%)").arg(progress));
}

void IsoManagerDialog::_isoFileAddedSlot(QString path)
{
    // A fresh item replaces the busy one, which restores colour, flags and plain path at once.
    // Deleting an item also takes it out of the list, and an unknown path gives null, which is
    // harmless.
    delete m_items.take(path);
    _addItem(path);
}

void IsoManagerDialog::_isoFileRemovedSlot(QString path)
{
    delete m_items.take(path);
}

} // namespace Cpn
