/*
 * Shows an item's limits on threads, virtual processors and memory: updateInformation pairs each
 * of three labels with the MonitorItem getter that supplies it and leaves the filling to fillRows.
 */
#include "VesloraSettingsWidget.h"
#include "ui_VesloraSettingsWidget.h"

#include <MonitorItem.h>

namespace Cpn
{

VesloraSettingsWidget::VesloraSettingsWidget(QWidget* parent) : MonitorWidget(parent), ui(new Ui::VesloraSettingsWidget)
{
    ui->setupUi(this);
}

VesloraSettingsWidget::~VesloraSettingsWidget()
{
    delete ui;
}

void VesloraSettingsWidget::updateInformation(MonitorItem* item)
{
    fillRows({{ui->maxthreadLabel, &MonitorItem::getMaxDistributedThreads, false},
              {ui->maxcpuLabel, &MonitorItem::getMaxVirtualProcessors, false},
              {ui->maxmemoryLabel, &MonitorItem::getMaxVirtualMemory, false}}, item);
}

} // namespace Cpn
