// The live object of a virtual switch. It talks to the platform through the
// plain entity interface; its settings (implementation, ports, hub mode,
// STP, mirror port, VLAN table) live in its entry, a SwitchEntry. It adds
// to a live entity: labels of the free plugs that show, on an Open vSwitch,
// each port's VLANs and the mirror port; typed access to the settings,
// whose setters send a changed working copy of the entry to the platform;
// and captures that go to the platform. GUI thread only.
#ifndef VSRCLIENT_SWITCHENTITY_H
#define VSRCLIENT_SWITCHENTITY_H

#include <libvsrclient/entity/Entity.h>

namespace VsrClient
{

class SwitchEntry;

class SwitchEntityPrivate : public EntityPrivate
{
public:
    SwitchEntityPrivate();
    ~SwitchEntityPrivate() override;
};

class SwitchEntity : public Entity
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit SwitchEntity(QObject* parent = nullptr);
    ~SwitchEntity() override;

    // Free plug number -> its name; on a switch of type "openVSwitch" the
    // name is followed by " [T <tagged VLANs>] ", " [U <other VLANs>] " and
    // " [M] " for the mirror port, as far as they apply. Read from the
    // current entry, so edits not sent yet show.
    QMap<int, QString> availablePlugLabels() const override;

    // Sends the capture request whatever the status: the platform decides.
    // Ignored before the entity has a proxy.
    void createCaptureJob(Vsr::CaptureJobOptions options) override;

    // The settings of the current entry (the working copy when there is
    // one); before the entity has a switch entry: "", 0, false, false, -1.
    QString switchType() const;
    int portCount() const;
    bool useAsHub() const;
    bool stpEnabled() const;
    int mirrorPort() const;

    // A value different from the current one goes to the working copy,
    // which is then sent to the platform; its entry push brings the change
    // back. An equal or refused value sends nothing.
    void setSwitchType(QString switchType);
    void setPortCount(int portCount);
    void setUseAsHub(bool useAsHub);
    void setStpEnabled(bool stpEnabled);
    void setMirrorPort(int mirrorPort);

    // The entry, the current entry and the working copy (made on first use)
    // as switch entries; null when absent or of another class.
    SwitchEntry* switchEntry() const;
    SwitchEntry* currentSwitchEntry() const;
    SwitchEntry* editableSwitchEntry();

private:
    // Sends the working copy when change stored a new value in it.
    template <typename Value, typename Change>
    void _change(const Value& current, const Value& value, Change change);
};

} // namespace VsrClient

#endif // VSRCLIENT_SWITCHENTITY_H
