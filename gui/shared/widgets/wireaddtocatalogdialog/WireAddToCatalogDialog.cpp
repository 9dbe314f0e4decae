#include "WireAddToCatalogDialog.h"
#include "ui_WireAddToCatalogDialog.h"

#include <CapronaSession.h>

#include <libvsrclient/EntityEntry.h>

#include <QMap>

namespace Cpn
{

WireAddToCatalogDialog::WireAddToCatalogDialog(VsrClient::EntityEntry* entry, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::WireAddToCatalogDialog)
    , _entry(entry)
{
    ui->setupUi(this);
    CapronaSession* session = CapronaSession::instance();
    const QMap<QString, QString> storages = session ? session->entityFileStorages() : QMap<QString, QString>();
    for (const QString& storage : storages)
        ui->cbPath->addItem(storage);
    // A single storage, or none, leaves nothing to choose.
    if (ui->cbPath->count() < 2)
        ui->cbPath->setEnabled(false);
    ui->nameEdit->setText(entry->name());
}

WireAddToCatalogDialog::~WireAddToCatalogDialog()
{
    delete ui;
}

void WireAddToCatalogDialog::on_buttonBox_accepted()
{
    const QString path = ui->cbPath->currentText() + QLatin1Char(':');
    _entry->entityEntryPtr()->path = path;
    // A blank name is refused by the entry, which keeps the wire's name.
    _entry->changeName(ui->nameEdit->text());
    accept();
}

} // namespace Cpn
