// Edits one VLAN: its name, its description and the state of every switch
// port in it. The caller reads the states the dialog started with and the
// edited ones, and applies the difference to the VLAN table.
#ifndef CPN_VLANPOPUP_H
#define CPN_VLANPOPUP_H

#include "PortState.h"
#include "VlanRecord.h"

#include <QDialog>
#include <QList>

namespace Ui
{
class VlanPopup;
}

namespace Cpn
{

class PortModel;

class VlanPopup : public QDialog
{
    Q_OBJECT

public:
    VlanPopup(const VlanRecord& vlan, int portsNb, QWidget* parent);
    ~VlanPopup() override;

    QString name() const;
    QString description() const;
    QList<PortState> initialStates() const;
    QList<PortState> portStates() const;

private Q_SLOTS:
    void on_buttonBox_accepted();

private:
    Ui::VlanPopup* ui;
    PortModel* m_portModel = nullptr;
    QList<PortState> m_initialStates;
    QString m_name;
    QString m_description;
};

} // namespace Cpn

#endif // CPN_VLANPOPUP_H
