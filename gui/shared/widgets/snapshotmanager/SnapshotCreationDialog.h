// Asks the name and the description of a new snapshot of one virtual
// machine. A name is proposed from the opening time; an empty name and a
// name that one of the machine's snapshots already has are refused and the
// dialog stays open. It sends nothing: the caller reads snapshot() once the
// dialog was accepted.
#ifndef CPN_SNAPSHOTCREATIONDIALOG_H
#define CPN_SNAPSHOTCREATIONDIALOG_H

#include <common/entries.h>

#include <QDialog>
#include <QPointer>

namespace Ui
{
class SnapshotCreationDialog;
}

namespace VsrClient
{
class DomainEntity;
}

namespace Cpn
{

class SnapshotCreationDialog : public QDialog
{
    Q_OBJECT

public:
    SnapshotCreationDialog(VsrClient::DomainEntity* entity, QWidget* parent = nullptr);
    ~SnapshotCreationDialog() override;

    // The accepted name and description; the other fields stay empty.
    Vsr::Snapshot snapshot() const;

private Q_SLOTS:
    void on_buttonBox_accepted();
    void on_buttonBox_rejected();

private:
    Ui::SnapshotCreationDialog* ui;
    QPointer<VsrClient::DomainEntity> m_entity;
    Vsr::Snapshot m_snapshot;
};

} // namespace Cpn

#endif // CPN_SNAPSHOTCREATIONDIALOG_H
