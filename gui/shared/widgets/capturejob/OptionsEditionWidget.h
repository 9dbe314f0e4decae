// The options of a new packet capture on one live entity (interface, time
// and packet limits, filter) and the button that starts it. The interfaces
// offered follow the entity's list of interfaces free for capture; a start
// that the platform refuses is shown in a message box. GUI thread only.
#ifndef CPN_OPTIONSEDITIONWIDGET_H
#define CPN_OPTIONSEDITIONWIDGET_H

#include <common/entity.h>

#include <QList>
#include <QMap>
#include <QPointer>
#include <QWidget>

namespace Ui
{
class OptionsEditionWidget;
}

namespace VsrClient
{
class GenericEntity;
}

namespace Cpn
{

class OptionsEditionWidget : public QWidget
{
    Q_OBJECT

public:
    explicit OptionsEditionWidget(QWidget* parent = nullptr);
    ~OptionsEditionWidget() override;

    // Binds the editor to a live entity (a VsrClient::GenericEntity).
    void setEntity(QObject* entity);
    // Copies the limits and the filter of a job; the interface stays.
    void setOptions(const Vsr::PcapInfo& info);

public Q_SLOTS:
    void _availableInterfacesForCaptureChanged(QList<int> interfaces);
    void on_pbLaunchCaptureJob_clicked();
    void on_pbResetCaptureJob_clicked();

private:
    Ui::OptionsEditionWidget* ui;
    QPointer<VsrClient::GenericEntity> m_entity;
    QMap<int, QString> m_interfaces;
};

} // namespace Cpn

#endif // CPN_OPTIONSEDITIONWIDGET_H
