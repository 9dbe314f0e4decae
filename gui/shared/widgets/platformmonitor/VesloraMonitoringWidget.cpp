/*
 * Shows the service's uptime, its virtual resources, entities and cards in a generated form by way
 * of fillRows().
 */
#include "VesloraMonitoringWidget.h"
#include "ui_VesloraMonitoringWidget.h"

#include <MonitorItem.h>

namespace Cpn
{

VesloraMonitoringWidget::VesloraMonitoringWidget(QWidget* parent) : MonitorWidget(parent), ui(new Ui::VesloraMonitoringWidget)
{
    ui->setupUi(this);
}

VesloraMonitoringWidget::~VesloraMonitoringWidget()
{
    delete ui;
}

void VesloraMonitoringWidget::updateInformation(MonitorItem* item)
{
    // No row is flagged as markup here, so tags take effect only when the item is the mesh
    // summary.
    fillRows({{ui->uptimeLabel, &MonitorItem::getServiceUptime, false},
              {ui->processorsLabel, &MonitorItem::getVirtualProcessors, false},
              {ui->memoryLabel, &MonitorItem::getVirtualMemoryAllocation, false},
              {ui->entitiesLabel, &MonitorItem::getDefinedEntities, false},
              {ui->netcardLabel, &MonitorItem::getHybridCards, false}}, item);
}

} // namespace Cpn
