// Ports, hub mode, Spanning Tree Protocol, implementation and mirror port of
// a switch. STP and the mirror port apply only to an Open vSwitch that is not
// a hub; the mirror port choices follow the port count.
#ifndef CPN_SWITCHPAGE_H
#define CPN_SWITCHPAGE_H

#include "Page.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace Cpn
{

class SwitchPage : public Page
{
    Q_OBJECT
    Q_CLASSINFO("icon", ":/icons/earth--32.svgh")

public:
    Q_INVOKABLE SwitchPage(VsrClient::CatalogItem* entry, Vsr::EntryPropertiesPtr properties, FieldFlags flags,
                           bool isDefined, bool creating, QWidget* parent = nullptr);
    ~SwitchPage() override;

private Q_SLOTS:
    void _implementationChanged(const QString& newImpl);
    void _hubChanged(bool isHub);
    void portsNbChanged(int newPorts);

private:
    // "None", then with Open vSwitch "Port 0" to "Port n-1"; selects the
    // stored mirror port when it is among them.
    void updateMirrorPortList(bool openVSwitch, int portCount);
    bool isOpenVSwitch() const;

    QComboBox* m_mirrorPortCombo = nullptr;
    QComboBox* m_implementationCombo = nullptr;
    QSpinBox* m_portsSpinBox = nullptr;
    QCheckBox* m_hubCheckBox = nullptr;
    QCheckBox* m_stpCheckBox = nullptr;
    QStringList m_mirrorPortLabels;
};

} // namespace Cpn

#endif // CPN_SWITCHPAGE_H
