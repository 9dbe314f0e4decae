/*
 * Shows four texts of the monitored item in the labels of a generated form, with
 * MonitorWidget::fillRows() doing the formatting.
 */
#include "GeneralInformationWidget.h"
#include "ui_GeneralInformationWidget.h"

#include <MonitorItem.h>

namespace Cpn
{

GeneralInformationWidget::GeneralInformationWidget(QWidget* parent) : MonitorWidget(parent), ui(new Ui::GeneralInformationWidget)
{
    ui->setupUi(this);
}

GeneralInformationWidget::~GeneralInformationWidget()
{
    delete ui;
}

void GeneralInformationWidget::updateInformation(MonitorItem* item)
{
    // Only the capabilities are flagged as markup, so that their own tags take effect.
    fillRows({{ui->nameLabel, &MonitorItem::getName, false},
              {ui->versionLabel, &MonitorItem::getVersion, false},
              {ui->capabilitiesLabel, &MonitorItem::getCapabilities, true},
              {ui->serviceAddressLabel, &MonitorItem::getServiceAddress, false}}, item);
}

} // namespace Cpn
