#ifndef CPN_HARDWAREMONITORINGWIDGET_H
#define CPN_HARDWAREMONITORINGWIDGET_H

#include "MonitorWidget.h"

namespace Ui
{
class HardwareMonitoringWidget;
}

namespace Cpn
{

// The Hardware monitoring pane: uptime, loads and disk space of the machine.
class HardwareMonitoringWidget : public MonitorWidget
{
    Q_OBJECT

public:
    explicit HardwareMonitoringWidget(QWidget* parent = nullptr);
    ~HardwareMonitoringWidget() override;

    void updateInformation(MonitorItem* item) override;

private:
    Ui::HardwareMonitoringWidget* ui;
};

} // namespace Cpn

#endif // CPN_HARDWAREMONITORINGWIDGET_H
