#ifndef VSRCLIENT_SWITCHENTRY_H
#define VSRCLIENT_SWITCHENTRY_H

#include <libvsrclient/EntityEntry.h>

#include <QMap>
#include <QString>

namespace VsrClient
{

class SwitchEntryPrivate : public EntityEntryPrivate
{
public:
    SwitchEntryPrivate();
    // The copy of a clone, as EntityEntryPrivate copies it, with the
    // implementation names.
    SwitchEntryPrivate(const SwitchEntryPrivate& other, const Vsr::EntityEntryPtr& data,
                       const Vsr::EntityEntryPropertiesPtr& properties);
    ~SwitchEntryPrivate() override;

    // Implementation id to display name, as the entry properties offered
    // them; ids are never removed.
    QMap<QString, QString> switchTypeNames;
};

// Catalog entry of a virtual switch: implementation, ports, hub and STP
// modes, mirror port and VLAN table. The VLAN table follows the number of
// ports, and a table where a port is untagged twice or fewer ports than the
// switch has are untagged is refused.
class SwitchEntry : public EntityEntry
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit SwitchEntry(Vsr::EntityEntryPtr switchEntry, QObject* parent = nullptr);
    ~SwitchEntry() override;

    // Null without data or for another kind; never throws.
    Vsr::SwitchEntryPtr switchEntryPtr() const;

    QString switchType() const;
    int setSwitchType(const QString& switchType);
    bool changeSwitchType(const QString& switchType);
    // Ports are numbered from 0 to portCount() - 1. New ports join VLAN 0
    // untagged; dropped ports leave every VLAN.
    int portCount() const;
    int setPortCount(int count);
    bool changePortCount(int count);
    bool useAsHub() const;
    int setUseAsHub(bool hub);
    bool changeUseAsHub(bool hub);
    Vsr::VlanMap vlans() const;
    int setVlans(const Vsr::VlanMap& vlans);
    bool stpEnabled() const;
    int setStpEnabled(bool enabled);
    bool changeStpEnabled(bool enabled);
    // -1 for none; not checked against the port count.
    int mirrorPort() const;
    int setMirrorPort(int port);
    bool changeMirrorPort(int port);

    // Implementation id to display name, gathered from every entry
    // properties received; needs no data.
    QMap<QString, QString> switchTypeNames() const;

    void setDefaultValues() override;
    SwitchEntry* clone(QObject* parent = nullptr) const override;
    void propertiesUpdated() override;

protected:
    SwitchEntry(SwitchEntryPrivate* d, QObject* parent);

private:
    // The Slice object as a switch; throws IceUtil::NullHandleException
    // without data or for another kind.
    Vsr::SwitchEntryPtr checkedSwitch() const;
};

} // namespace VsrClient

#endif // VSRCLIENT_SWITCHENTRY_H
