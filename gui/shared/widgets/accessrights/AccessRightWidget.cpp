#include "AccessRightWidget.h"

#include "ui_AccessRightWidget.h"

namespace Cpn
{

AccessRightWidget::AccessRightWidget(QWidget* parent) :
    QWidget(parent),
    ui(new Ui::AccessRightWidget)
{
    ui->setupUi(this);
}

AccessRightWidget::~AccessRightWidget()
{
    delete ui;
}

void AccessRightWidget::setCatalogItem(VsrClient::CatalogItem* catalogItem)
{
    item = catalogItem;
}

VsrClient::CatalogItem* AccessRightWidget::catalogItem() const
{
    return item;
}

Korrin::ACLList AccessRightWidget::acls() const
{
    return Korrin::ACLList();
}

void AccessRightWidget::setAcls(const Korrin::ACLList&)
{
}

void AccessRightWidget::on_subjectPushButton_clicked()
{
}

void AccessRightWidget::on_accessPoliciesTableView_clicked(QModelIndex)
{
}

} // namespace Cpn
