// The memory dumps of one live virtual machine: takes a new dump under a
// name while the machine runs, lists the dumps, downloads a completed one
// into a folder that the operator chooses and deletes dumps.
//
// A download is stored under the dump's file name reduced to a plain file
// name inside the chosen folder (a name that cannot be reduced is refused),
// one download of a file at a time; a failed transfer is reported and gives
// the controls back.
#ifndef CPN_MEMORYDUMPDIALOG_H
#define CPN_MEMORYDUMPDIALOG_H

#include <QDialog>
#include <QPointer>

namespace Ui
{
class MemoryDumpDialog;
}

namespace VsrClient
{
class DomainEntity;
class FileTransferClient;
} // namespace VsrClient

class QSortFilterProxyModel;

namespace Cpn
{

class MemoryDumpModel;

class MemoryDumpDialog : public QDialog
{
    Q_OBJECT

public:
    MemoryDumpDialog(QObject* entity, QWidget* parent = nullptr);
    ~MemoryDumpDialog() override;

    // True while a download to that local file runs, from any dialog.
    static bool isBeingDownloaded(const QString& localFilePath);

private Q_SLOTS:
    void _domainShortNameChangedSlot();
    void _domainStatusChangedSlot();
    void _selectionChangedSlot();
    void on_buttonBox_rejected();
    void on_downloadPushButton_clicked();
    void on_deletePushButton_clicked();
    void on_createPushButton_clicked();
    void on_memoryDumpNameLineEdit_textChanged(QString arg1);
    void _createMemoryDumpJobSlot(int jobId);
    void _getFileTransferClient(VsrClient::FileTransferClient* client);
    void _downloadRequestFailedSlot(QString reason);
    void _transferClientFinishedSlot(QString remoteFileName, QString localFileName);
    void _transferClientFailedSlot(QString reason);
    void _dumpChanged();

private:
    void _applyCreateState();
    // Gives the list and the buttons back after a download.
    void _endDownload();

    Ui::MemoryDumpDialog* ui;
    QPointer<VsrClient::DomainEntity> m_domain;
    MemoryDumpModel* m_model = nullptr;
    QSortFilterProxyModel* m_proxy = nullptr;
    QPointer<VsrClient::FileTransferClient> m_transferClient;
    // The local file of the download asked for, until it ends.
    QString m_pendingPath;
};

} // namespace Cpn

#endif // CPN_MEMORYDUMPDIALOG_H
