// GIO before Qt: its headers use the name "signals", which Qt defines.
#include <gio/gio.h>

#include "CaptureJobDialog.h"

#include "ui_CaptureJobDialog.h"

#include <ActionButtonLinker.h>
#include <CaptureJobModel.h>
#include <CaptureStreamHandlers.h>
#include <CpnDialogHandler.h>
#include <OptionsEditionWidget.h>

#include <libvsrclient/Capture.h>
#include <libvsrclient/FileTransferClient.h>
#include <libvsrclient/entity/GenericEntity.h>

#include <QFileInfo>
#include <QLoggingCategory>
#include <QMenu>
#include <QDir>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QStandardPaths>

namespace Cpn
{

namespace
{

Q_LOGGING_CATEGORY(lcCapture, "veslora.capture")

const char* const PcapContentType = "application/vnd.tcpdump.pcap";
const int UndefinedStatus = 1;

// The full path of program: itself when it is an executable file, else the
// executable of that name found on the search path; empty when neither.
QString resolveExecutable(const QString& program)
{
    if (program.isEmpty())
        return QString();
    // A bare name such as "wireshark" is looked up on the search path, while "/usr/bin/wireshark"
    // is taken as it stands and gives an empty string unless it is an executable file.
    const QFileInfo info(program);
    if (info.isAbsolute())
        return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
    return QStandardPaths::findExecutable(program);
}

QString desktopPcapApplication()
{
    // GLib hands the caller a reference, or null when the type has no default application; the
    // reference is given back below.
    GAppInfo* application = g_app_info_get_default_for_type(PcapContentType, FALSE);
    if (!application)
        return QString();
    // The string belongs to application, so it is turned into a QString before the reference is
    // dropped.
    const char* executable = g_app_info_get_executable(application);
    const QString path = resolveExecutable(executable ? QString::fromLocal8Bit(executable) : QString());
    g_object_unref(application);
    return path;
}

} // namespace

const char* const CaptureJobDialog::ViewerSettingsKey = "Capture/viewer";

CaptureJobDialog::CaptureJobDialog(QObject* entity, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::CaptureJobDialog)
    , m_entity(qobject_cast<VsrClient::GenericEntity*>(entity))
{
    // The on_ slots have no connect call here: the generated setupUi connects them by name, so
    // renaming an action, the table or a slot on one side only breaks the link without a compile
    // error.
    ui->setupUi(this);
    m_entityName = m_entity ? m_entity->name() : QString();
    ui->widget->setEntity(m_entity);
    ui->errorLabel->hide();
    setWindowTitle(tr("%1: capture job management").arg(m_entityName));

    if (m_entity) {
        // Queued, because the slot can open a modal box and close the dialog: it then runs from
        // the event loop, not inside the entity's own emission. The slot reads the status afresh,
        // so the value at that later time is what counts.
        connect(m_entity, &VsrClient::GenericEntity::statusChanged, this,
                &CaptureJobDialog::_entityStatusChangedSlot, Qt::QueuedConnection);
        connect(m_entity, &VsrClient::GenericEntity::availableInterfacesForCaptureChanged, this,
                &CaptureJobDialog::_updateActionsSlot);
    }

    auto* model = new CaptureJobModel(m_entity, this);
    // The table and its selection work on proxy indexes; roles read through them are passed on to
    // the CaptureJobModel, so the slots need no mapping to source rows.
    m_proxy = new QSortFilterProxyModel(this);
    m_proxy->setDynamicSortFilter(true);
    m_proxy->setSourceModel(model);
    ui->tableView->setModel(m_proxy);
    for (int column : {CaptureJobModel::TimeLimitColumn, CaptureJobModel::PacketLimitColumn,
                       CaptureJobModel::FiltersColumn})
        ui->tableView->hideColumn(column);
    // Must follow setModel, which gives the table a new selection model; a connection made earlier
    // would watch the old one.
    connect(ui->tableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CaptureJobDialog::tableViewModelSelectionChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &CaptureJobDialog::_updateActionsSlot);
    // Rows that come and go change what the selection holds.
    connect(model, &QAbstractItemModel::rowsRemoved, this, &CaptureJobDialog::_updateActionsSlot);

    // The linkers copy each action's state to its button, so _updateActionsSlot need only touch
    // the actions, and a click on a button runs the action's slot.
    new ActionButtonLinker(ui->actionStop, ui->pbStopCapture, this);
    new ActionButtonLinker(ui->actionDownload, ui->pbDownloadFile, this);
    new ActionButtonLinker(ui->actionView, ui->pbViewCapture, this);
    new ActionButtonLinker(ui->actionReuse_settings, ui->pbReuse, this);
    new ActionButtonLinker(ui->actionDelete, ui->pbDeleteFile, this);

    // Wide enough for the options' and buttons' texts in every language.
    resize(size().expandedTo(sizeHint()));

    // Set before the first _updateActionsSlot, which reads it for the View action.
    m_liveViewAllowed = true;
    _updateActionsSlot();
    addAction(ui->actionDelete);
}

CaptureJobDialog::~CaptureJobDialog()
{
    delete ui;
}

QModelIndexList CaptureJobDialog::_selectedRows() const
{
    return ui->tableView->selectionModel() ? ui->tableView->selectionModel()->selectedRows(0) : QModelIndexList();
}

void CaptureJobDialog::_updateActionsSlot()
{
    const QModelIndexList rows = _selectedRows();
    // Both flags mean that at least one selected row qualifies, not all. With one running and one
    // finished job that both have a file, Stop, Download and View are enabled, Delete is off
    // because of the running one, and Reuse settings is off because rows.size() is 2.
    bool running = false;
    bool showsCapture = false;
    for (const QModelIndex& index : rows) {
        if (!index.isValid())
            continue;
        showsCapture = showsCapture || index.data(CaptureJobModel::FileNameRole).isValid();
        running = running || index.data(CaptureJobModel::RunningRole).toBool();
    }
    const bool interfaces = m_entity && !m_entity->availableInterfacesForCapture().isEmpty();
    ui->actionStop->setEnabled(running);
    ui->actionDownload->setEnabled(showsCapture);
    ui->actionDelete->setEnabled(showsCapture && !running);
    ui->actionReuse_settings->setEnabled(rows.size() == 1 && interfaces);
    ui->actionView->setEnabled(running && m_liveViewAllowed);
}

void CaptureJobDialog::_entityStatusChangedSlot()
{
    if (!m_undefinedWarningPending || !m_entity || m_entity->status() != UndefinedStatus)
        return;
    // Cleared before the box opens: its event loop can deliver further queued status changes, and
    // each could otherwise open another warning.
    m_undefinedWarningPending = false;
    QMessageBox::warning(this, tr("Warning"), tr("\"%1\" was undefined. Operation aborted.").arg(m_entityName),
                         QMessageBox::Ok);
    reject();
}

void CaptureJobDialog::tableViewModelSelectionChanged(QItemSelection, QItemSelection)
{
    _updateActionsSlot();
}

void CaptureJobDialog::on_tableView_customContextMenuRequested(QPoint pos)
{
    QMenu menu(this);
    menu.addAction(ui->actionStop);
    menu.addAction(ui->actionDownload);
    menu.addAction(ui->actionReuse_settings);
    menu.addSeparator();
    menu.addAction(ui->actionDelete);
    // Qt reports pos in viewport coordinates for a scroll area, so the viewport maps it; mapping
    // through the table would shift the menu by the size of the headers.
    menu.exec(ui->tableView->viewport()->mapToGlobal(pos));
}

void CaptureJobDialog::on_actionStop_triggered()
{
    for (const QModelIndex& index : _selectedRows()) {
        // A selection can mix running and finished jobs, as one running job is enough to enable
        // Stop; the finished ones are passed over.
        if (!m_entity || !index.data(CaptureJobModel::RunningRole).toBool())
            continue;
        const QVariant id = index.data(CaptureJobModel::CaptureIdRole);
        if (!id.isValid() || id.toInt() == -1)
            continue;
        if (VsrClient::Capture* capture = m_entity->capture(id.toInt()))
            capture->stop();
    }
}

void CaptureJobDialog::on_actionDelete_triggered()
{
    // Guarded pointers are gathered before the question is asked, because box.exec() runs an event
    // loop in which captures can be destroyed and rows can move; plain row indexes would not
    // survive that.
    QList<QPointer<VsrClient::Capture>> captures;
    for (const QModelIndex& index : _selectedRows()) {
        const QVariant id = index.data(CaptureJobModel::CaptureIdRole);
        if (!m_entity || !id.isValid() || id.toInt() == -1)
            continue;
        if (VsrClient::Capture* capture = m_entity->capture(id.toInt()))
            captures.append(capture);
    }
    if (captures.isEmpty())
        return;
    const QString question = captures.size() == 1 ? tr("Do you really want to delete the selected capture job ?")
                                                  : tr("Do you really want to delete the selected capture jobs ?");
    QMessageBox box(QMessageBox::Warning, tr("Confirmation required"),
                    question + tr("\n\nWARNING:This operation can not be undone.\nWould you like to continue anyway ?"),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::No);
    auto* handler = new CpnDialogHandler(m_entity.data(), &box, this);
    handler->setWarningEnabled(false);
    if (box.exec() != QMessageBox::Yes)
        return;
    for (const QPointer<VsrClient::Capture>& capture : qAsConst(captures)) {
        if (capture)
            capture->remove();
    }
}

void CaptureJobDialog::on_actionReuse_settings_triggered()
{
    const QModelIndex index = ui->tableView->currentIndex();
    if (!index.isValid())
        return;
    if (auto* capture = qobject_cast<VsrClient::Capture*>(index.data(CaptureJobModel::CaptureRole).value<QObject*>()))
        ui->widget->setOptions(capture->pcapInfo());
}

// ------------------------------------------------------------ transfers

void CaptureJobDialog::_requestTransfers(const QModelIndexList& indexes, bool stream)
{
    QList<VsrClient::Capture*> captures;
    for (const QModelIndex& index : indexes) {
        const QVariant id = index.data(CaptureJobModel::CaptureIdRole);
        const QVariant fileName = index.data(CaptureJobModel::FileNameRole);
        if (!m_entity || !id.isValid() || !fileName.isValid() || id.toInt() == -1)
            continue;
        // The transfer of a capture is known by the last part of its name.
        const QString key = QFileInfo(fileName.toString()).fileName();
        // The key has to match the client's remoteFileName(), under which _entityDownloadFileSlot
        // enters it: "/captures/a.pcap" is looked up as "a.pcap". Live streams are not entered in
        // m_downloads.
        if (m_downloads.contains(key)) {
            QMessageBox::information(this, tr("Please wait..."),
                                     tr("The file '%1' is already being downloaded.\nPlease wait...")
                                         .arg(fileName.toString()));
            continue;
        }
        if (VsrClient::Capture* capture = m_entity->capture(id.toInt()))
            captures.append(capture);
    }
    for (VsrClient::Capture* capture : qAsConst(captures)) {
        // A job that has stopped since has nothing left to stream: its
        // file is fetched and opened instead.
        const bool live = stream && capture->isRunning();
        // The slot that receives the client is given by name as a string, which the compiler does
        // not check; renaming either slot means changing the text here too.
        capture->download(this, live, live ? "_entityStreamFileSlot" : "_entityDownloadFileSlot");
    }
}

void CaptureJobDialog::on_actionDownload_triggered()
{
    _requestTransfers(_selectedRows(), false);
}

void CaptureJobDialog::on_actionView_triggered()
{
    _requestTransfers(_selectedRows(), true);
}

void CaptureJobDialog::on_tableView_doubleClicked(QModelIndex index)
{
    // Works on the row clicked, not on the selection: a running job is viewed live if that is
    // allowed, any other is downloaded and then opened.
    const bool stream = index.data(CaptureJobModel::RunningRole).toBool() && m_liveViewAllowed;
    _requestTransfers({index}, stream);
}

void CaptureJobDialog::_forgetDownload(VsrClient::FileTransferClient* client)
{
    // Searches by value and also sweeps out entries whose client has already been deleted, which
    // would otherwise keep their file marked as downloading.
    for (auto it = m_downloads.begin(); it != m_downloads.end();) {
        if (it.value() == client || !it.value())
            it = m_downloads.erase(it);
        else
            ++it;
    }
    // Deferred, because this also runs from a handler of the client's own transferFailed signal,
    // where deleting it at once would destroy the sender in mid-emission.
    client->deleteLater();
}

void CaptureJobDialog::_entityDownloadFileSlot(VsrClient::FileTransferClient* client)
{
    if (!client) {
        QMessageBox::critical(this, QObject::tr("Error"),
                              tr("The capture couldn't be downloaded because it doesn't exist on the server"),
                              QMessageBox::Ok);
        return;
    }
    // Entered before the overwrite question can open, so a second request for the same file is
    // refused while this one waits for the answer. Where the transfer is refused below,
    // _forgetDownload takes the entry out again, or the file could not be requested any more.
    m_downloads.insert(client->remoteFileName(), client);
    if (!client->canDownload()) {
        _forgetDownload(client);
        return;
    }
    // Connected ahead of startDownload, so a size or failure reported while it runs already has a
    // receiver.
    connect(client, &VsrClient::FileTransferClient::fileSize, this, &CaptureJobDialog::_fileSizeSlot);
    // A transfer that fails ends with its reason and may be asked for again.
    connect(client, &VsrClient::FileTransferClient::transferFailed, this, [this, client](const QString& reason) {
        const QString name = client->remoteFileName();
        _forgetDownload(client);
        QMessageBox::critical(this, QObject::tr("Error"),
                              tr("The capture '%1' could not be downloaded: %2").arg(name, reason), QMessageBox::Ok);
    });
    bool overwrite = false;
    if (client->localFileExists()) {
        // box.exec() runs an event loop in which the client can be deleted; if the guard is null
        // afterwards, the raw pointer must not be touched.
        QPointer<VsrClient::FileTransferClient> guard(client);
        QMessageBox box(QMessageBox::Warning, tr("File already exists"),
                        tr("The file currently exists, do you really want to overwrite ?"),
                        QMessageBox::Yes | QMessageBox::No, this);
        box.setInformativeText(client->localFilePath());
        box.setDefaultButton(QMessageBox::No);
        auto* handler = new CpnDialogHandler(m_entity.data(), &box, this);
        handler->setWarningEnabled(false);
        const bool yes = box.exec() == QMessageBox::Yes;
        if (!guard)
            return;
        if (!yes) {
            _forgetDownload(client);
            return;
        }
        overwrite = true;
    }
    if (!client->startDownload(overwrite)) {
        _forgetDownload(client);
        return;
    }
    connect(client, &VsrClient::FileTransferClient::transferFinished, this, &CaptureJobDialog::_transferFinishedSlot);
}

void CaptureJobDialog::_fileSizeSlot(QString remoteFileName, qlonglong size)
{
    // A report for a name that is not in m_downloads is ignored, and a size of 1 or more leaves
    // the transfer running; 0 and negative sizes count as empty.
    if (!m_downloads.contains(remoteFileName) || size >= 1)
        return;
    QPointer<VsrClient::FileTransferClient> client = m_downloads.value(remoteFileName);
    QMessageBox box(QMessageBox::Warning, tr("File is empty"), tr("The file is currently empty"), QMessageBox::Ok,
                    this);
    auto* handler = new CpnDialogHandler(m_entity.data(), &box, this);
    handler->setWarningEnabled(false);
    box.exec();
    m_downloads.remove(remoteFileName);
    if (client) {
        // Cut off before the deferred deletion, so that a late finish or failure of this client
        // does not start the viewer or open another box.
        client->disconnect(this);
        client->deleteLater();
    }
}

void CaptureJobDialog::_transferFinishedSlot(QString remoteFileName, QString path)
{
    if (m_downloads.contains(remoteFileName)) {
        if (VsrClient::FileTransferClient* client = m_downloads.take(remoteFileName))
            client->deleteLater();
    }
    const QString viewer = _getWiresharkExecutable();
    if (viewer.isEmpty()) {
        _showNoViewer(path);
        return;
    }
    // -r is Wireshark's option for reading a saved file. The detached process is not tied to the
    // dialog and keeps running after it closes; false means it could not be started.
    if (!QProcess::startDetached(viewer, {QStringLiteral("-r"), path})) {
        qCritical() << "An error occurs while executing wireshark";
        QMessageBox::warning(this, tr("Capture viewer"),
                             tr("The capture was saved as %1, but the capture viewer %2 could not be started.")
                                 .arg(QDir::toNativeSeparators(path), viewer));
    }
}

void CaptureJobDialog::_showNoViewer(const QString& savedPath)
{
    QString text;
    // savedPath is empty when a live view was asked for; the text then starts with the advice on
    // installing a viewer.
    if (!savedPath.isEmpty())
        text = tr("The capture was saved as %1.").arg(QDir::toNativeSeparators(savedPath)) + QLatin1Char('\n');
    text += tr("No program to open capture files was found: install one, such as Wireshark, or name it in the "
               "\"%1\" setting.")
                .arg(QString::fromLatin1(ViewerSettingsKey));
    QMessageBox box(QMessageBox::Information, tr("No capture viewer"), text, QMessageBox::Ok, this);
    auto* handler = new CpnDialogHandler(m_entity.data(), &box, this);
    handler->setWarningEnabled(false);
    box.exec();
}

void CaptureJobDialog::_entityStreamFileSlot(VsrClient::FileTransferClient* client)
{
    if (!client) {
        QMessageBox::critical(this, QObject::tr("Error"),
                              tr("The capture couldn't be downloaded because it doesn't exist on the server"),
                              QMessageBox::Ok);
        return;
    }
    if (!client->canDownload()) {
        client->deleteLater();
        return;
    }
    const QString viewerProgram = _getWiresharkExecutable();
    if (viewerProgram.isEmpty()) {
        client->deleteLater();
        _showNoViewer(QString());
        return;
    }
    // Given no parent, so the end of the dialog does not take a running view with it; until the
    // lifetime connections are made, the failure path below has to delete it.
    auto* viewer = new QProcess;
    // -k starts capturing at once, and -i with a dash makes Wireshark read packets from its
    // standard input. start() returns without waiting for the program to be running.
    viewer->start(viewerProgram, {QStringLiteral("-k"), QStringLiteral("-i"), QStringLiteral("-")},
                  QIODevice::ReadWrite);
    connectCaptureStreamWriter(client, viewer);
    if (!client->startStream()) {
        client->deleteLater();
        viewer->deleteLater();
        return;
    }
    // The entity, not the dialog, keeps the view going once the dialog is
    // closed; without an entity the client (its child) is as good.
    QObject* context = m_entity ? static_cast<QObject*>(m_entity.data()) : static_cast<QObject*>(client);
    connectCaptureStreamLifetime(client, viewer, context);
}

QString CaptureJobDialog::_getWiresharkExecutable() const
{
    return captureViewerExecutable();
}

QString CaptureJobDialog::captureViewerExecutable()
{
    const QString configured = QSettings().value(QString::fromLatin1(ViewerSettingsKey)).toString();
    // The desktop's application is asked for only when the setting is missing or empty. A setting
    // that resolves to no executable gives an empty result even if the desktop has a default.
    const QString viewer = configured.isEmpty() ? desktopPcapApplication() : resolveExecutable(configured);
    if (viewer.isEmpty())
        qCCritical(lcCapture) << "Can't find wireshark";
    return viewer;
}

} // namespace Cpn
