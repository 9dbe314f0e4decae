#ifndef CPN_SYSTEMINFORMATIONWIDGET_H
#define CPN_SYSTEMINFORMATIONWIDGET_H

#include "MonitorWidget.h"

namespace Ui
{
class SystemInformationWidget;
}

namespace Cpn
{

// The System information pane: kernel, processors, memory and swap.
class SystemInformationWidget : public MonitorWidget
{
    Q_OBJECT

public:
    explicit SystemInformationWidget(QWidget* parent = nullptr);
    ~SystemInformationWidget() override;

    void updateInformation(MonitorItem* item) override;

private:
    Ui::SystemInformationWidget* ui;
};

} // namespace Cpn

#endif // CPN_SYSTEMINFORMATIONWIDGET_H
