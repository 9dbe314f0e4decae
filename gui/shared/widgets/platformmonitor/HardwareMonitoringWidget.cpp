/*
 * Shows the uptime, load and disk texts of the monitored item in a generated form, one fillRows()
 * entry per label.
 */
#include "HardwareMonitoringWidget.h"
#include "ui_HardwareMonitoringWidget.h"

#include <MonitorItem.h>

namespace Cpn
{

HardwareMonitoringWidget::HardwareMonitoringWidget(QWidget* parent) : MonitorWidget(parent), ui(new Ui::HardwareMonitoringWidget)
{
    ui->setupUi(this);
}

HardwareMonitoringWidget::~HardwareMonitoringWidget()
{
    delete ui;
}

void HardwareMonitoringWidget::updateInformation(MonitorItem* item)
{
    // The disk space is the one row flagged as markup; the accessors must match the Accessor
    // signature, const and returning QString.
    fillRows({{ui->uptimeLabel, &MonitorItem::getServerUptime, false},
              {ui->cpuLabel, &MonitorItem::getCpuLoad, false},
              {ui->memoryLabel, &MonitorItem::getMemoryLoad, false},
              {ui->swapLabel, &MonitorItem::getSwapUsage, false},
              {ui->disksLabel, &MonitorItem::getDiskSpace, true}}, item);
}

} // namespace Cpn
