/*
 * Shows the kernel, processor, memory and swap texts of the monitored item in a generated form by
 * way of fillRows().
 */
#include "SystemInformationWidget.h"
#include "ui_SystemInformationWidget.h"

#include <MonitorItem.h>

namespace Cpn
{

SystemInformationWidget::SystemInformationWidget(QWidget* parent) : MonitorWidget(parent), ui(new Ui::SystemInformationWidget)
{
    ui->setupUi(this);
}

SystemInformationWidget::~SystemInformationWidget()
{
    delete ui;
}

void SystemInformationWidget::updateInformation(MonitorItem* item)
{
    // The processors are the one row flagged as markup; the others stay plain for a single server.
    fillRows({{ui->kernelLabel, &MonitorItem::getKernel, false},
              {ui->processorLabel, &MonitorItem::getProcessors, true},
              {ui->memoryLabel, &MonitorItem::getMemory, false},
              {ui->swapLabel, &MonitorItem::getSwap, false}}, item);
}

} // namespace Cpn
