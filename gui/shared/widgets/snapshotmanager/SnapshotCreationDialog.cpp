/*
 * Proposes a name, checks it when the button box accepts, and only then copies both fields into
 * m_snapshot. A refused attempt returns before accept(), so exec() keeps running and the operator
 * can correct the name.
 */
#include "SnapshotCreationDialog.h"

#include "ui_SnapshotCreationDialog.h"

#include <libvsrclient/entity/DomainEntity.h>

#include <QDateTime>
#include <QDebug>

namespace Cpn
{

SnapshotCreationDialog::SnapshotCreationDialog(VsrClient::DomainEntity* entity, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::SnapshotCreationDialog)
    , m_entity(entity)
{
    ui->setupUi(this);
    // The proposal has a resolution of one second: 5 March 2031 at 14:07:09 gives
    // "05032031-140709". It goes through the same checks as a typed name.
    ui->saveLineEdit->setText(QDateTime::currentDateTime().toString(QStringLiteral("ddMMyyyy-hhmmss")));
    ui->saveLineEdit->setButtonToolTip(tr("Snapshot name must be unique."));
}

SnapshotCreationDialog::~SnapshotCreationDialog()
{
    delete ui;
}

Vsr::Snapshot SnapshotCreationDialog::snapshot() const
{
    return m_snapshot;
}

void SnapshotCreationDialog::on_buttonBox_accepted()
{
    const QString name = ui->saveLineEdit->text();
    if (name.isEmpty()) {
        ui->saveLabel->setStyleSheet(QStringLiteral("color: red"));
        return;
    }
    // The machine's list as it is now: another operator may have taken a
    // snapshot since the dialog opened.
    const QList<Vsr::Snapshot> existing = m_entity ? m_entity->snapshots() : QList<Vsr::Snapshot>();
    // The comparison is exact, so names that differ only in case count as different.
    for (const Vsr::Snapshot& snapshot : existing) {
        if (snapshot.name == name) {
            ui->saveLineEdit->setButtonVisible(true);
            qCritical().noquote() << tr("Snapshot name must be unique.");
            return;
        }
    }
    // Reached only once both checks pass, so after a cancel snapshot() returns a default record.
    m_snapshot.name = name;
    m_snapshot.description = ui->descTextEdit->toPlainText();
    accept();
}

void SnapshotCreationDialog::on_buttonBox_rejected()
{
    reject();
}

} // namespace Cpn
