#ifndef CPN_VESLORAMONITORINGWIDGET_H
#define CPN_VESLORAMONITORINGWIDGET_H

#include "MonitorWidget.h"

namespace Ui
{
class VesloraMonitoringWidget;
}

namespace Cpn
{

// The platform monitoring pane: service uptime, allocations, entities and hybrid cards.
class VesloraMonitoringWidget : public MonitorWidget
{
    Q_OBJECT

public:
    explicit VesloraMonitoringWidget(QWidget* parent = nullptr);
    ~VesloraMonitoringWidget() override;

    void updateInformation(MonitorItem* item) override;

private:
    Ui::VesloraMonitoringWidget* ui;
};

} // namespace Cpn

#endif // CPN_VESLORAMONITORINGWIDGET_H
