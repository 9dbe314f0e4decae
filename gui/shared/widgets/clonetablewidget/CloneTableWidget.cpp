/*
 * Keeps a table of clones in step with a spin box. setItems() lays down the first rows and hooks
 * up the spin box; from then on nbClonesChangedSlot() trims or extends the table. Both write
 * through fillRow(), and callers read the names back with item().
 */
#include "CloneTableWidget.h"
#include "ui_CloneTableWidget.h"

#include <libvsrclient/CatalogItem.h>

#include <QHeaderView>

namespace Cpn
{

CloneTableWidget::CloneTableWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::CloneTableWidget)
{
    ui->setupUi(this);
}

CloneTableWidget::~CloneTableWidget()
{
    delete ui;
}

void CloneTableWidget::setItems(const QMap<qlonglong, VsrClient::CatalogItem*>& items)
{
    // Unique, so that calling setItems() again does not make the slot run twice per change.
    connect(ui->nbClonesSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &CloneTableWidget::nbClonesChangedSlot, Qt::UniqueConnection);
    ui->nbClonesSpinBox->setEnabled(items.size() == 1);
    ui->cloneNamesTableWidget->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ui->cloneNamesTableWidget->setRowCount(items.size());
    int row = 0;
    for (auto it = items.cbegin(); it != items.cend(); ++it, ++row) {
        const QString name = it.value() ? it.value()->name() : QString();
        fillRow(row, name, name, it.key());
    }
    // Sorted only after the loop, because fillRow() addresses rows by number.
    ui->cloneNamesTableWidget->sortItems(0, Qt::AscendingOrder);
    _rowCount = ui->cloneNamesTableWidget->rowCount();
}

int CloneTableWidget::rowCount() const
{
    return ui->cloneNamesTableWidget->rowCount();
}

QTableWidgetItem* CloneTableWidget::item(int row, int column) const
{
    return ui->cloneNamesTableWidget->item(row, column);
}

void CloneTableWidget::nbClonesChangedSlot(int nb)
{
    QTableWidget* table = ui->cloneNamesTableWidget;
    _rowCount = table->rowCount();
    if (_rowCount == nb)
        return;
    while (table->rowCount() > nb)
        table->removeRow(table->rowCount() - 1);
    // Needs a row to copy from, so an empty table stays empty. With one row "vm1" renamed to
    // "web", a count of 3 adds rows 1 and 2, both "vm1" and "web" with the same id.
    if (table->rowCount() > 0 && table->rowCount() < nb) {
        // The first row as it stands now, the clone name edited or not.
        const QString sourceName = table->item(0, 0) ? table->item(0, 0)->text() : QString();
        const QTableWidgetItem* first = table->item(0, 1);
        const QString cloneName = first ? first->text() : QString();
        const QVariant id = first ? first->data(Qt::UserRole) : QVariant();
        while (table->rowCount() < nb) {
            const int row = table->rowCount();
            table->insertRow(row);
            fillRow(row, sourceName, cloneName, id);
        }
    }
    _rowCount = table->rowCount();
}

void CloneTableWidget::fillRow(int row, const QString& sourceName, const QString& cloneName, const QVariant& id)
{
    auto* source = new QTableWidgetItem(sourceName);
    // Leaves out the editable flag, so the source name cannot be changed. The table owns both
    // items once they are set.
    source->setFlags(Qt::ItemIsSelectable);
    ui->cloneNamesTableWidget->setItem(row, 0, source);
    auto* clone = new QTableWidgetItem(cloneName);
    clone->setData(Qt::UserRole, id);
    ui->cloneNamesTableWidget->setItem(row, 1, clone);
}

} // namespace Cpn
