/*
 * Holds the editing rules for the catalog data of a virtual switch. The Slice data sits in the
 * private object d_item, and the accessors of switch fields reach it through checkedSwitch(),
 * which throws when the data is absent or of another kind. setPortCount() and setVlans() answer
 * with a code: 0 for stored, 2 for no change and, from setVlans(), 1 for refused; the change
 * methods turn code 0 into true. Port count and VLAN table depend on each other, so setPortCount()
 * adapts the table itself, while setVlans() tests a whole new table before taking it.
 */
#include <libvsrclient/SwitchEntry.h>

#include <common/entryproperties.h>

#include <IceUtil/Exception.h>

#include <QSet>

namespace VsrClient
{

namespace
{

const int DefaultPortCount = 16;

bool sameVlan(const Vsr::Vlan& a, const Vsr::Vlan& b)
{
    return a.id == b.id && a.ports == b.ports && a.name == b.name && a.description == b.description;
}

bool sameVlans(const Vsr::VlanMap& a, const Vsr::VlanMap& b)
{
    // The sizes must agree before the walk, because the loop tests only the end of a and would run
    // past the end of a shorter b.
    if (a.size() != b.size())
        return false;
    for (auto i = a.constBegin(), j = b.constBegin(); i != a.constEnd(); ++i, ++j) {
        if (i.key() != j.key() || !sameVlan(i.value(), j.value()))
            return false;
    }
    return true;
}

// Enters the ports from..to-1 untagged into VLAN 0, which is made when the
// table lacks it.
void addUntaggedToDefaultVlan(Vsr::VlanMap& vlans, int from, int to)
{
    // operator[] puts a default Vlan under key 0 when there is none. insert() replaces the mode of
    // a port already listed, and from equal to to adds nothing.
    Vsr::Vlan& vlan = vlans[0];
    for (int port = from; port < to; ++port)
        vlan.ports.insert(port, Vsr::UNTAGGED);
}

} // namespace

SwitchEntryPrivate::SwitchEntryPrivate() = default;

SwitchEntryPrivate::SwitchEntryPrivate(const SwitchEntryPrivate& other, const Vsr::EntityEntryPtr& data,
                                       const Vsr::EntityEntryPropertiesPtr& properties)
    : EntityEntryPrivate(other, data, properties), switchTypeNames(other.switchTypeNames)
{
}

SwitchEntryPrivate::~SwitchEntryPrivate() = default;

// Both constructors hand the base class a SwitchEntryPrivate, which is what makes the static_casts
// of d_item in this class valid.
SwitchEntry::SwitchEntry(Vsr::EntityEntryPtr switchEntry, QObject* parent)
    : EntityEntry(*new SwitchEntryPrivate, switchEntry, parent)
{
}

SwitchEntry::SwitchEntry(SwitchEntryPrivate* d, QObject* parent) : EntityEntry(*d, parent)
{
}

SwitchEntry::~SwitchEntry() = default;

Vsr::SwitchEntryPtr SwitchEntry::switchEntryPtr() const
{
    return Vsr::SwitchEntryPtr::dynamicCast(d_item->data);
}

Vsr::SwitchEntryPtr SwitchEntry::checkedSwitch() const
{
    const Vsr::SwitchEntryPtr data = switchEntryPtr();
    if (!data)
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    return data;
}

QString SwitchEntry::switchType() const
{
    return checkedSwitch()->switchType;
}

int SwitchEntry::setSwitchType(const QString& switchType)
{
    return store(checkedSwitch()->switchType, switchType);
}

bool SwitchEntry::changeSwitchType(const QString& switchType)
{
    return setSwitchType(switchType) == 0;
}

int SwitchEntry::portCount() const
{
    return checkedSwitch()->portCount;
}

int SwitchEntry::setPortCount(int count)
{
    const Vsr::SwitchEntryPtr data = checkedSwitch();
    const int old = data->portCount;
    if (count == old)
        return 2;
    // Growing from 16 to 20 enters ports 16, 17, 18 and 19 untagged into VLAN 0; shrinking from 20
    // to 16 takes the same four out of each VLAN, tagged or not.
    if (count > old) {
        addUntaggedToDefaultVlan(data->vlans, old, count);
    } else {
        for (Vsr::Vlan& vlan : data->vlans) {
            for (int port = count; port < old; ++port)
                vlan.ports.remove(port);
        }
    }
    data->portCount = count;
    return 0;
}

bool SwitchEntry::changePortCount(int count)
{
    return setPortCount(count) == 0;
}

bool SwitchEntry::useAsHub() const
{
    return checkedSwitch()->useAsHub;
}

int SwitchEntry::setUseAsHub(bool hub)
{
    return store(checkedSwitch()->useAsHub, hub);
}

bool SwitchEntry::changeUseAsHub(bool hub)
{
    return setUseAsHub(hub) == 0;
}

Vsr::VlanMap SwitchEntry::vlans() const
{
    return checkedSwitch()->vlans;
}

int SwitchEntry::setVlans(const Vsr::VlanMap& vlans)
{
    const Vsr::SwitchEntryPtr data = checkedSwitch();
    if (sameVlans(data->vlans, vlans))
        return 2;
    // Every port is untagged in one VLAN at most, and at least as many
    // ports as the switch has are untagged somewhere.
    QSet<int> untagged;
    // One set spans the whole table, so a port untagged in VLAN 0 and again in VLAN 5 is caught at
    // its second sight. Tagged memberships are skipped and may repeat.
    for (const Vsr::Vlan& vlan : vlans) {
        for (auto port = vlan.ports.constBegin(); port != vlan.ports.constEnd(); ++port) {
            if (port.value() != Vsr::UNTAGGED)
                continue;
            if (untagged.contains(port.key()))
                return 1;
            untagged.insert(port.key());
        }
    }
    // With 16 ports, 15 distinct untagged ports are refused. The stored table is replaced only
    // after both tests, so a refusal leaves it as it was.
    if (untagged.size() < data->portCount)
        return 1;
    data->vlans = vlans;
    return 0;
}

bool SwitchEntry::stpEnabled() const
{
    return checkedSwitch()->stpEnabled;
}

int SwitchEntry::setStpEnabled(bool enabled)
{
    return store(checkedSwitch()->stpEnabled, enabled);
}

bool SwitchEntry::changeStpEnabled(bool enabled)
{
    return setStpEnabled(enabled) == 0;
}

int SwitchEntry::mirrorPort() const
{
    return checkedSwitch()->mirrorPort;
}

int SwitchEntry::setMirrorPort(int port)
{
    return store(checkedSwitch()->mirrorPort, port);
}

bool SwitchEntry::changeMirrorPort(int port)
{
    return setMirrorPort(port) == 0;
}

QMap<QString, QString> SwitchEntry::switchTypeNames() const
{
    return static_cast<const SwitchEntryPrivate*>(d_item)->switchTypeNames;
}

void SwitchEntry::setDefaultValues()
{
    // The base class goes first, so that the values below replace whatever it set for the same
    // fields.
    EntityEntry::setDefaultValues();
    const Vsr::SwitchEntryPtr data = checkedSwitch();
    data->name = tr("Default switch");
    data->switchType = QStringLiteral("kernelBridge");
    data->portCount = DefaultPortCount;
    data->useAsHub = false;
    data->stpEnabled = false;
    data->mirrorPort = -1;
    addUntaggedToDefaultVlan(data->vlans, 0, DefaultPortCount);
}

SwitchEntry* SwitchEntry::clone(QObject* parent) const
{
    // The copy gets its own data and properties objects through sliceCopy, so editing the clone
    // leaves this entry alone.
    const SwitchEntryPrivate* d = static_cast<const SwitchEntryPrivate*>(d_item);
    const auto properties = sliceCopy<Vsr::SwitchEntryPropertiesPtr>(d->properties);
    const auto data = sliceCopy<Vsr::SwitchEntryPtr>(checkedData());
    return new SwitchEntry(new SwitchEntryPrivate(*d, data, properties), parent);
}

void SwitchEntry::propertiesUpdated()
{
    SwitchEntryPrivate* d = static_cast<SwitchEntryPrivate*>(d_item);
    const Vsr::SwitchEntryPropertiesPtr properties = Vsr::SwitchEntryPropertiesPtr::dynamicCast(d->properties);
    if (!properties)
        return;
    // Names are merged into the map: a known id takes the new name, and an id missing from these
    // properties keeps its old one.
    for (auto i = properties->implementations.constBegin(); i != properties->implementations.constEnd(); ++i)
        d->switchTypeNames.insert(i.key(), i.value());
}

} // namespace VsrClient
