#include "AccessRightDialog.h"

#include "ui_AccessRightDialog.h"

namespace Cpn
{

AccessRightDialog::AccessRightDialog(const QVector<VsrClient::CatalogItem*>& items, QWidget* parent) :
    QDialog(parent),
    ui(new Ui::AccessRightDialog),
    items(items)
{
    ui->setupUi(this);
}

AccessRightDialog::~AccessRightDialog()
{
    delete ui;
}

void AccessRightDialog::accept()
{
    reject();
}

} // namespace Cpn
