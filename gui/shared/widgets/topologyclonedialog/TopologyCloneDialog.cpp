/*
 * Fills a table with the source name in column 0 and an editable proposal in column 1, and reads
 * the user's choices back from the widgets on request. Each clone cell also stores the last
 * proposed name under ProposedNameRole. Comparing that with the cell's text tells an untouched
 * name from an edited one, so switching the clone kind replaces only the former.
 */
#include "TopologyCloneDialog.h"
#include "ui_TopologyCloneDialog.h"

#include <libvsrclient/TopologyEntry.h>

#include <QTableWidgetItem>

namespace Cpn
{

namespace
{
// The clone name that the dialog itself last proposed in a cell.
const int ProposedNameRole = Qt::UserRole + 1;
} // namespace

TopologyCloneDialog::TopologyCloneDialog(VsrClient::TopologyEntry* entry, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::TopologyCloneDialog)
{
    ui->setupUi(this);
    QMap<qlonglong, VsrClient::CatalogItem*> items;
    if (entry)
        items.insert(entry->id(), entry);
    ui->cloneTable->setItems(items);
    for (int row = 0; row < ui->cloneTable->rowCount(); ++row) {
        QTableWidgetItem* clone = ui->cloneTable->item(row, 1);
        // Records the table's initial text as a proposal; otherwise updateCloneNames would take it
        // for a name that the user typed.
        clone->setData(ProposedNameRole, clone->text());
    }
    updateCloneNames(true, QStringLiteral(" cloned"));

    // Changing the choice toggles two buttons, the one switched off and the one switched on;
    // updateCloneNames ignores the call with checked false.
    connect(ui->radioFull, &QRadioButton::toggled, this,
            [this](bool checked) { updateCloneNames(checked, QStringLiteral(" cloned")); });
    connect(ui->radioLinked, &QRadioButton::toggled, this,
            [this](bool checked) { updateCloneNames(checked, QStringLiteral(" cloned")); });
    connect(ui->radioRebased, &QRadioButton::toggled, this,
            [this](bool checked) { updateCloneNames(checked, QStringLiteral(" rebased")); });
}

TopologyCloneDialog::~TopologyCloneDialog()
{
    delete ui;
}

int TopologyCloneDialog::cloneType() const
{
    if (ui->radioLinked->isChecked())
        return 1;
    if (ui->radioRebased->isChecked())
        return 2;
    return 0;
}

int TopologyCloneDialog::cloneJobFlags() const
{
    return ui->keepMacAddressesCheckBox->isChecked() ? 2 : 0;
}

QMultiMap<qlonglong, Vsr::TopologyEntryPtr> TopologyCloneDialog::clones() const
{
    QMultiMap<qlonglong, Vsr::TopologyEntryPtr> result;
    for (int row = 0; row < ui->cloneTable->rowCount(); ++row) {
        const QTableWidgetItem* clone = ui->cloneTable->item(row, 1);
        if (!clone)
            continue;
        // The source's id is read from the clone cell itself, and the name as it stands now, with
        // the user's edits.
        const QVariant id = clone->data(Qt::UserRole);
        Vsr::TopologyEntryPtr entry = new Vsr::TopologyEntry;
        entry->name = clone->text();
        result.insert(id.toLongLong(), entry);
    }
    return result;
}

// For the source "lab", full proposes "lab cloned" and rebased turns that into "lab rebased". Once
// the user types "test", both leave it alone. The suffix is added to the source name, so suffixes
// do not pile up.
void TopologyCloneDialog::updateCloneNames(bool checked, const QString& suffix)
{
    if (!checked)
        return;
    for (int row = 0; row < ui->cloneTable->rowCount(); ++row) {
        const QTableWidgetItem* source = ui->cloneTable->item(row, 0);
        QTableWidgetItem* clone = ui->cloneTable->item(row, 1);
        if (!source || !clone)
            continue;
        const QString sourceName = source->text();
        if (sourceName.endsWith(suffix))
            continue;
        // A name that the user typed stays as it is.
        if (clone->text() != clone->data(ProposedNameRole).toString())
            continue;
        clone->setText(sourceName + suffix);
        clone->setData(ProposedNameRole, clone->text());
    }
}

} // namespace Cpn
