#ifndef CPN_VESLORASETTINGSWIDGET_H
#define CPN_VESLORASETTINGSWIDGET_H

#include "MonitorWidget.h"

namespace Ui
{
class VesloraSettingsWidget;
}

namespace Cpn
{

// The platform settings pane: the service's limits.
class VesloraSettingsWidget : public MonitorWidget
{
    Q_OBJECT

public:
    explicit VesloraSettingsWidget(QWidget* parent = nullptr);
    ~VesloraSettingsWidget() override;

    void updateInformation(MonitorItem* item) override;

private:
    Ui::VesloraSettingsWidget* ui;
};

} // namespace Cpn

#endif // CPN_VESLORASETTINGSWIDGET_H
