#ifndef CPN_GENERALINFORMATIONWIDGET_H
#define CPN_GENERALINFORMATIONWIDGET_H

#include "MonitorWidget.h"

namespace Ui
{
class GeneralInformationWidget;
}

namespace Cpn
{

// The General pane: the service's name, version, capabilities and address.
class GeneralInformationWidget : public MonitorWidget
{
    Q_OBJECT

public:
    explicit GeneralInformationWidget(QWidget* parent = nullptr);
    ~GeneralInformationWidget() override;

    void updateInformation(MonitorItem* item) override;

private:
    Ui::GeneralInformationWidget* ui;
};

} // namespace Cpn

#endif // CPN_GENERALINFORMATIONWIDGET_H
