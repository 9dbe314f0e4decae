/*
 * Edits an entry in place: the constructor copies its name into the form and offers the session's
 * storages, and OK writes both choices back through the entry's setters. The pointer is used
 * without a check, so the entry must be non-null and outlive the dialog.
 */
#include "TopologySaveDialog.h"
#include "ui_TopologySaveDialog.h"

#include <CapronaSession.h>

#include <libvsrclient/TopologyEntry.h>

#include <QMap>

namespace Cpn
{

TopologySaveDialog::TopologySaveDialog(VsrClient::TopologyEntry* entry, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::TopologySaveDialog)
    , _entry(entry)
{
    ui->setupUi(this);
    ui->saveAsLineEdit->setText(entry->name());
    fillPaths(entry->path());
}

TopologySaveDialog::~TopologySaveDialog()
{
    delete ui;
}

void TopologySaveDialog::fillPaths(const QString& currentPath)
{
    CapronaSession* session = CapronaSession::instance();
    // Without a session the combo box stays as the form made it.
    if (!session)
        return;
    ui->pathComboBox->clear();
    ui->pathComboBox->show();
    const QMap<QString, QString> storages = session->topologyFileStorages();
    int i = 0;
    for (auto it = storages.cbegin(); it != storages.cend(); ++it, ++i) {
        // The item data is what applyPath hands to the entry: a storage shown as "main" carries
        // "main:/".
        ui->pathComboBox->addItem(it.value(), it.value() + QStringLiteral(":/"));
        // A topology already stored stays in its storage.
        if (it.key() == currentPath) {
            ui->pathComboBox->setCurrentIndex(i);
            ui->pathComboBox->setEnabled(false);
        }
    }
    if (ui->pathComboBox->count() == 1)
        ui->pathComboBox->setEnabled(false);
}

int TopologySaveDialog::applyName()
{
    return _entry->setName(ui->saveAsLineEdit->text());
}

int TopologySaveDialog::applyPath()
{
    return _entry->setPath(ui->pathComboBox->currentData().toString());
}

void TopologySaveDialog::on_buttonBox_accepted()
{
    // Only the result 1 counts as a refusal; it turns the label red and keeps the dialog open for
    // another name.
    const bool refused = applyName() == 1;
    ui->saveAsLabel->setStyleSheet(refused ? QStringLiteral("QLabel{color:red;}") : QString());
    applyPath();
    if (!refused)
        accept();
}

} // namespace Cpn
