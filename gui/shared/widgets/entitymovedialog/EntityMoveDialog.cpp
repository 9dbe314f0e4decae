/*
 * Lists the entries' names and offers the session's file storages, all filled in by the
 * constructor. The getters read the current choice back as text or as key, and the dialog itself
 * moves nothing.
 */
#include "EntityMoveDialog.h"
#include "ui_EntityMoveDialog.h"

#include <CapronaSession.h>

#include <libvsrclient/EntityEntry.h>

#include <QHeaderView>
#include <QTableWidgetItem>

namespace Cpn
{

EntityMoveDialog::EntityMoveDialog(const QMap<qlonglong, VsrClient::EntityEntry*>& entries, QWidget* parent)
    : QDialog(parent), form(new Ui::EntityMoveDialog)
{
    form->setupUi(this);
    form->entitiesTableWidget->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    form->entitiesTableWidget->setRowCount(entries.size());
    int row = 0;
    for (VsrClient::EntityEntry* entry : entries) {
        auto* item = new QTableWidgetItem(entry ? entry->name() : QString());
        // Setting this flag alone drops the enabled and editable ones, so the names cannot be
        // changed here.
        item->setFlags(Qt::ItemIsSelectable);
        form->entitiesTableWidget->setItem(row++, 0, item);
    }
    // The map delivers the entries by id; they are put in name order once all rows are filled.
    form->entitiesTableWidget->sortItems(0, Qt::AscendingOrder);

    if (CapronaSession* session = CapronaSession::instance()) {
        const QMap<QString, QString> storages = session->entityFileStorages();
        // The name is what the user sees; the key travels as item data for destinationKey().
        for (auto it = storages.cbegin(); it != storages.cend(); ++it)
            form->entityCatalogComboBox->addItem(it.value(), QVariant(it.key()));
    }
}

EntityMoveDialog::~EntityMoveDialog()
{
    delete form;
}

QString EntityMoveDialog::destination() const
{
    return form->entityCatalogComboBox->currentText();
}

QString EntityMoveDialog::destinationKey() const
{
    return form->entityCatalogComboBox->currentData().toString();
}

} // namespace Cpn
