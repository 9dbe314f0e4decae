/*
 * Edits a private copy of one disk, which value() hands back, and runs the download of its image.
 * Only the bus setter changes the copy, and a bus chosen in the box has to be confirmed in a
 * dialog. A download goes from requestDownload through the catalog to _getFileTransferClient,
 * which starts the transfer and connects its signals, and ends in finishDownload. The download
 * button is off from the request to that end, so the page runs one transfer at a time.
 */
#include "DiskSubPage.h"

#include <libvsrclient/EntityEntryCatalog.h>
#include <libvsrclient/Entry.h>
#include <libvsrclient/FileTransferClient.h>
#include <libvsrclient/Formatting.h>
#include <libvsrclient/Session.h>

#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>

namespace Cpn
{

DiskSubPage::DiskSubPage(Vsr::Disk value, VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties,
                         FieldFlags flags, bool isDefined, bool creating, QWidget* parent)
    : SubPage(entry, std::move(properties), flags, isDefined, creating, parent)
    , m_value(std::move(value))
{
    const Vsr::DomainEntryPropertiesPtr domainProperties = requiredProperties<Vsr::DomainEntryProperties>();

    // The image never changes here, whatever the flags.
    FieldFlags sourceFlags = FieldFlag::ReadOnly;
    const FieldRow<QLineEdit> source = createLineEditRow(tr("Source"), sourceFlags);
    source.editor->setText(m_value.source);
    source.editor->setProperty("class", QStringLiteral("input text-input text-input--darken"));

    const FieldRow<QComboBox> bus = addComboBoxField(
        tr("Bus"), domainProperties->diskBuses, [this] { return m_value.bus; },
        [this](const QString& chosen) {
            // The setter answers 2 when the bus is already the one held and 0 once it has stored a
            // new one.
            if (chosen == m_value.bus)
                return 2;
            m_value.bus = chosen;
            return 0;
        });
    m_busComboBox = bus.editor;
    // Taken from the box after it was filled and before the signal is connected, so that building
    // the page asks no question and later choices are compared with the text really shown.
    m_confirmedBus = m_busComboBox->currentText();
    connect(m_busComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &DiskSubPage::confirmBusChange);

    auto* sizeLabel = new QLabel(tr("Real / virtual size:"), this);
    auto* sizeValue = new QLabel(QStringLiteral("%1 / %2")
                                     .arg(VsrClient::formatSize(m_value.realSize, 0, 1024),
                                          VsrClient::formatSize(m_value.virtualSize, 0, 1024)),
                                 this);
    formLayout()->addRow(sizeLabel, sizeValue);

    m_downloadButton = new QPushButton(tr("Download disk"), this);
    formLayout()->addRow(m_downloadButton);
    m_progressBar = new QProgressBar(this);
    // Transfers report no reliable progress: a busy indicator.
    m_progressBar->setMaximum(0);
    m_progressBar->setValue(-1);
    m_progressBar->hide();
    formLayout()->addRow(m_progressBar);

    auto* catalogEntry = qobject_cast<VsrClient::Entry*>(entry);
    // An item that is no Entry counts as not locked.
    const bool locked = catalogEntry && catalogEntry->isLocked();
    // Only an image of type "file" on an unlocked entry offers the download; otherwise the button
    // exists but stays hidden.
    m_downloadButton->setVisible(m_value.type == QLatin1String("file") && !locked);
    connect(m_downloadButton, &QPushButton::clicked, this, &DiskSubPage::requestDownload);
}

DiskSubPage::~DiskSubPage() = default;

DiskSubPage::value_type DiskSubPage::value() const
{
    return m_value;
}

QString DiskSubPage::tabTitle(int index) const
{
    return tr("Disk %1").arg(index);
}

QString DiskSubPage::placeholderTitle()
{
    return tr("Empty disk");
}

QString DiskSubPage::placeholderText()
{
    return tr("There are no disks");
}

// Runs after the box has already changed, so refusing means putting the former bus back. Closing
// the dialog in another way than Yes counts as a refusal, and No is the default button.
void DiskSubPage::confirmBusChange()
{
    const QString chosen = m_busComboBox->currentText();
    if (chosen == m_confirmedBus)
        return;
    QMessageBox box(QMessageBox::Question, tr("Confirmation required"),
                    tr("Do you really want to change the disk bus ? Changing this setting may make the system unable "
                       "to boot the OS."),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::No);
    if (box.exec() != QMessageBox::Yes) {
        // Without the blocker, the return to the confirmed bus would be signalled as another
        // choice.
        const QSignalBlocker blocker(m_busComboBox);
        m_busComboBox->setCurrentText(m_confirmedBus);
        return;
    }
    // The next change is compared with this bus: after going from a to b with Yes, picking a again
    // asks once more.
    m_confirmedBus = chosen;
}

void DiskSubPage::requestDownload()
{
    QFileDialog dialog(this, tr("Select destination file"), QDir::currentPath());
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.selectFile(QFileInfo(m_value.source).fileName());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QStringList files = dialog.selectedFiles();
    const QString localPath = files.isEmpty() ? QString() : files.first();
    VsrClient::Session* session = VsrClient::Session::instance();
    VsrClient::EntityEntryCatalog* catalog = session ? session->entityEntryCatalog() : nullptr;
    if (!catalog || localPath.isEmpty())
        return;
    // The answer comes back through the slot named in this string. The compiler does not check it,
    // so renaming the slot means changing the string too.
    catalog->downloadDisk(item()->id(), m_value, localPath, this, "_getFileTransferClient");
    m_downloadButton->setEnabled(false);
}

void DiskSubPage::_getFileTransferClient(VsrClient::FileTransferClient* client)
{
    // With no transfer, or one that does not start, the button comes back at once and no message
    // is shown.
    if (!client || !client->startDownload(true)) {
        m_downloadButton->setEnabled(true);
        return;
    }
    // Copied into locals because the failure handler bound to the client may run when this page no
    // longer exists.
    const QString source = m_value.source;
    const QString localPath = client->localFilePath();
    qInfo().noquote() << QStringLiteral("Beginning download of %1 to %2").arg(source, localPath);
    connect(client, &VsrClient::FileTransferClient::transferProgression, m_progressBar, &QProgressBar::setValue);
    // The handlers with this page as context are dropped by Qt when the page is destroyed, so a
    // transfer that outlives it does not touch its widgets.
    connect(client, &VsrClient::FileTransferClient::transferFinished, this, [this](const QString& remoteFileName) {
        finishDownload(true, tr("File %1 successfully downloaded").arg(remoteFileName));
    });
    connect(client, &VsrClient::FileTransferClient::transferFailed, this, [this, source, localPath] {
        finishDownload(false, tr("Download of %1 to %2 failed").arg(source, localPath));
    });
    // These handlers have the client as context, so the log entry and the clean-up happen even
    // after the page is closed. deleteLater is needed because the client is still emitting the
    // signal at that point.
    connect(
        client, &VsrClient::FileTransferClient::transferFinished, client,
        [client](const QString& remoteFileName) {
            qInfo().noquote() << QStringLiteral("File %1 successfully downloaded").arg(remoteFileName);
            client->deleteLater();
        },
        Qt::DirectConnection);
    connect(
        client, &VsrClient::FileTransferClient::transferFailed, client,
        [client, source, localPath] {
            qCritical().noquote() << QStringLiteral("Download of %1 to %2 failed").arg(source, localPath);
            client->deleteLater();
        },
        Qt::DirectConnection);
    m_progressBar->show();
}

void DiskSubPage::finishDownload(bool ok, const QString& message)
{
    m_progressBar->setValue(0);
    m_progressBar->hide();
    QMessageBox box(ok ? QMessageBox::Information : QMessageBox::Critical, ok ? tr("Success") : tr("Error"), message,
                    QMessageBox::Ok, this);
    // Blocks until the user closes the message; only then is the button enabled for another
    // download.
    box.exec();
    m_downloadButton->setEnabled(true);
    m_downloadButton->show();
}

} // namespace Cpn
