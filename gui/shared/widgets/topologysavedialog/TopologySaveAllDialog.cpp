/*
 * Turns a set of areas into a checkable list and the check marks into a list of UUIDs. The
 * constructor fills the rows, the two buttons only change check states, and the OK handler reads
 * them back before accepting. The slots are connected by their names in setupUi, so renaming a
 * slot or its form object breaks the link.
 */
#include "TopologySaveAllDialog.h"
#include "ui_TopologySaveAllDialog.h"

#include <TopologyViewArea.h>

#include <libvsrclient/TopologyEntry.h>

namespace Cpn
{

TopologySaveAllDialog::TopologySaveAllDialog(const QHash<QString, TopologyViewArea*>& areas, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::TopologySaveAllDialog)
    , _areas(areas)
{
    ui->setupUi(this);
    setWindowTitle(tr("Save Topology"));
    ui->warningLabel->setWordWrap(true);
    ui->warningLabel->setText(tr("One or more topologies are modified, select the ones you want to save"));
    for (auto it = _areas.cbegin(); it != _areas.cend(); ++it) {
        // A null area, or one without an entry, gets no row and so cannot be selected.
        VsrClient::TopologyEntry* entry = it.value() ? it.value()->topologyEntry() : nullptr;
        if (!entry)
            continue;
        auto* item = new QListWidgetItem(entry->name(), ui->lwModifiedTopo);
        // The row carries the UUID, so the result does not depend on the displayed name.
        item->setData(Qt::UserRole, entry->uuid());
        item->setCheckState(Qt::Checked);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    }
}

TopologySaveAllDialog::~TopologySaveAllDialog()
{
    delete ui;
}

QStringList TopologySaveAllDialog::selectedTopologies() const
{
    return _selected;
}

void TopologySaveAllDialog::on_buttonBox_accepted()
{
    for (int row = 0; row < ui->lwModifiedTopo->count(); ++row) {
        const QListWidgetItem* item = ui->lwModifiedTopo->item(row);
        if (item->checkState() != Qt::Unchecked)
            _selected.append(item->data(Qt::UserRole).toString());
    }
    accept();
}

void TopologySaveAllDialog::on_pbSelectAll_clicked()
{
    for (int row = 0; row < ui->lwModifiedTopo->count(); ++row) {
        QListWidgetItem* item = ui->lwModifiedTopo->item(row);
        // The constructor enables every row, so each one passes this test.
        if (item->flags() & Qt::ItemIsEnabled)
            item->setCheckState(Qt::Checked);
    }
}

void TopologySaveAllDialog::on_pbDeselectAll_clicked()
{
    for (int row = 0; row < ui->lwModifiedTopo->count(); ++row)
        ui->lwModifiedTopo->item(row)->setCheckState(Qt::Unchecked);
}

} // namespace Cpn
