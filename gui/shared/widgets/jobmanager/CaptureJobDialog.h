// The capture jobs of one live entity in one window: the options editor that
// starts new jobs, the table of the entity's jobs, and Stop, Download,
// Delete, View (live) and Reuse settings on the selected jobs. Downloaded
// captures and live streams are opened in the capture viewer: the program
// named by the "Capture/viewer" setting, else the desktop's default
// application for pcap files. The dialog holds the entity through a guarded
// pointer; its opener closes it when the entity goes. GUI thread only.
#ifndef CPN_CAPTUREJOBDIALOG_H
#define CPN_CAPTUREJOBDIALOG_H

#include <QDialog>
#include <QHash>
#include <QItemSelection>
#include <QModelIndexList>
#include <QPointer>

class QSortFilterProxyModel;

namespace Ui
{
class CaptureJobDialog;
}

namespace VsrClient
{
class FileTransferClient;
class GenericEntity;
}

namespace Cpn
{

class CaptureJobDialog : public QDialog
{
    Q_OBJECT

public:
    // entity must be a live VsrClient::GenericEntity.
    CaptureJobDialog(QObject* entity, QWidget* parent = nullptr);
    ~CaptureJobDialog() override;

    // The settings key that names the capture viewer's program.
    static const char* const ViewerSettingsKey;
    // The viewer's program: the setting when it names an executable, else
    // the desktop's default application for pcap files; a null string, with
    // a log line, when there is none.
    static QString captureViewerExecutable();

public Q_SLOTS:
    void _updateActionsSlot();
    void _entityStatusChangedSlot();
    void tableViewModelSelectionChanged(QItemSelection currentIndex, QItemSelection previousIndex);
    void on_tableView_doubleClicked(QModelIndex index);
    void on_tableView_customContextMenuRequested(QPoint pos);
    void on_actionStop_triggered();
    void on_actionDownload_triggered();
    void on_actionDelete_triggered();
    void on_actionView_triggered();
    void on_actionReuse_settings_triggered();
    void _entityDownloadFileSlot(VsrClient::FileTransferClient* client);
    void _fileSizeSlot(QString remoteFileName, qlonglong size);
    void _transferFinishedSlot(QString remoteFileName, QString path);
    void _entityStreamFileSlot(VsrClient::FileTransferClient* client);

private:
    QString _getWiresharkExecutable() const;
    QModelIndexList _selectedRows() const;
    void _requestTransfers(const QModelIndexList& indexes, bool stream);
    void _forgetDownload(VsrClient::FileTransferClient* client);
    // Tells the user that no capture viewer was found, where a downloaded
    // capture was saved (when one was), and how to name a viewer.
    void _showNoViewer(const QString& savedPath);

    Ui::CaptureJobDialog* ui;
    QPointer<VsrClient::GenericEntity> m_entity;
    QString m_entityName;
    QSortFilterProxyModel* m_proxy = nullptr;
    QHash<QString, QPointer<VsrClient::FileTransferClient>> m_downloads;
    bool m_undefinedWarningPending = true;
    bool m_liveViewAllowed = false;
};

} // namespace Cpn

#endif // CPN_CAPTUREJOBDIALOG_H
