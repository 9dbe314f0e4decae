/*
 * Gives access to a wire's link values, held in its Slice object, and to the names of its ends,
 * held in the private part. Each link value exists twice: the LR field is the forward direction,
 * the RL field the backward one. A change...() call passes through the matching set...() to
 * setValue(), which fetches the object with checkedWire() and writes the field. Without a wire
 * object these calls throw, while the end names stay usable.
 */
#include <libvsrclient/WireEntry.h>

#include <IceUtil/Exception.h>

namespace VsrClient
{

WireEntryPrivate::WireEntryPrivate() = default;

// The end names are not part of the Slice object, so they have to be carried over one by one. A
// field added to the private class must be added here too, or clones lose it.
WireEntryPrivate::WireEntryPrivate(const WireEntryPrivate& other, const Vsr::WireEntryPtr& data,
                                   const Vsr::WireEntryPropertiesPtr& properties)
    : EntityEntryPrivate(other, data, properties)
    , fromEndName(other.fromEndName)
    , toEndName(other.toEndName)
{
}

// Accepts any entity object; one of another class is noticed only when checkedWire() is first
// called. The private part must be a WireEntryPrivate because Q_D casts to it.
WireEntry::WireEntry(Vsr::EntityEntryPtr wireEntry, QObject* parent)
    : EntityEntry(*new WireEntryPrivate, wireEntry, parent)
{
}

WireEntry::WireEntry(WireEntryPrivate& d, QObject* parent)
    : EntityEntry(d, parent)
{
}

// The copies are made before the new entry exists and handed to it through the private part, so
// the protected constructor is used and no Slice object is passed to it.
WireEntry* WireEntry::clone(QObject* parent) const
{
    Q_D(const WireEntry);
    const auto properties = sliceCopy<Vsr::WireEntryPropertiesPtr>(d->properties);
    const auto data = sliceCopy<Vsr::WireEntryPtr>(checkedData());
    return new WireEntry(*new WireEntryPrivate(*d, data, properties), parent);
}

Vsr::WireEntryPtr WireEntry::wireEntryPtr() const
{
    Q_D(const WireEntry);
    return Vsr::WireEntryPtr::dynamicCast(d->data);
}

Vsr::WireEntryPtr WireEntry::checkedWire() const
{
    const Vsr::WireEntryPtr wire = wireEntryPtr();
    if (!wire)
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    return wire;
}

// The shared body of the ten link setters; the member pointer selects the field. No range is
// checked, so negative numbers are stored as well. With 3 stored, setting 5 returns 0, and setting
// 5 again returns 2.
int WireEntry::setValue(int Vsr::WireEntry::*field, int value)
{
    const Vsr::WireEntryPtr wire = checkedWire();
    // get() is needed because the Ice handle overloads -> but not ->*.
    if (wire.get()->*field == value)
        return 2;
    wire.get()->*field = value;
    return 0;
}

int WireEntry::lossForward() const
{
    return checkedWire()->lossLR;
}

int WireEntry::setLossForward(int value)
{
    return setValue(&Vsr::WireEntry::lossLR, value);
}

// Reduces the setter's result to whether the value changed: 0 becomes true, 2 becomes false. The
// other change methods work the same way, and a missing wire still throws.
bool WireEntry::changeLossForward(int value)
{
    return setLossForward(value) == 0;
}

int WireEntry::delayForward() const
{
    return checkedWire()->delayLR;
}

int WireEntry::setDelayForward(int value)
{
    return setValue(&Vsr::WireEntry::delayLR, value);
}

bool WireEntry::changeDelayForward(int value)
{
    return setDelayForward(value) == 0;
}

int WireEntry::duplicationForward() const
{
    return checkedWire()->dupLR;
}

int WireEntry::setDuplicationForward(int value)
{
    return setValue(&Vsr::WireEntry::dupLR, value);
}

bool WireEntry::changeDuplicationForward(int value)
{
    return setDuplicationForward(value) == 0;
}

int WireEntry::bandwidthForward() const
{
    return checkedWire()->bandwidthLR;
}

int WireEntry::setBandwidthForward(int value)
{
    return setValue(&Vsr::WireEntry::bandwidthLR, value);
}

bool WireEntry::changeBandwidthForward(int value)
{
    return setBandwidthForward(value) == 0;
}

int WireEntry::mtuForward() const
{
    return checkedWire()->mtuLR;
}

int WireEntry::setMtuForward(int value)
{
    return setValue(&Vsr::WireEntry::mtuLR, value);
}

bool WireEntry::changeMtuForward(int value)
{
    return setMtuForward(value) == 0;
}

// From here on the RL fields are used. The directions are independent, so a symmetric link needs
// both the forward and the backward setter.
int WireEntry::lossBackward() const
{
    return checkedWire()->lossRL;
}

int WireEntry::setLossBackward(int value)
{
    return setValue(&Vsr::WireEntry::lossRL, value);
}

bool WireEntry::changeLossBackward(int value)
{
    return setLossBackward(value) == 0;
}

int WireEntry::delayBackward() const
{
    return checkedWire()->delayRL;
}

int WireEntry::setDelayBackward(int value)
{
    return setValue(&Vsr::WireEntry::delayRL, value);
}

bool WireEntry::changeDelayBackward(int value)
{
    return setDelayBackward(value) == 0;
}

int WireEntry::duplicationBackward() const
{
    return checkedWire()->dupRL;
}

int WireEntry::setDuplicationBackward(int value)
{
    return setValue(&Vsr::WireEntry::dupRL, value);
}

bool WireEntry::changeDuplicationBackward(int value)
{
    return setDuplicationBackward(value) == 0;
}

int WireEntry::bandwidthBackward() const
{
    return checkedWire()->bandwidthRL;
}

int WireEntry::setBandwidthBackward(int value)
{
    return setValue(&Vsr::WireEntry::bandwidthRL, value);
}

bool WireEntry::changeBandwidthBackward(int value)
{
    return setBandwidthBackward(value) == 0;
}

int WireEntry::mtuBackward() const
{
    return checkedWire()->mtuRL;
}

int WireEntry::setMtuBackward(int value)
{
    return setValue(&Vsr::WireEntry::mtuRL, value);
}

bool WireEntry::changeMtuBackward(int value)
{
    return setMtuBackward(value) == 0;
}

QString WireEntry::fromEndName() const
{
    Q_D(const WireEntry);
    return d->fromEndName;
}

// Does not go through checkedWire(), so a name can be set before there is a wire object. It
// reports nothing about whether the text changed.
void WireEntry::setFromEndName(const QString& name)
{
    Q_D(WireEntry);
    d->fromEndName = name;
}

QString WireEntry::toEndName() const
{
    Q_D(const WireEntry);
    return d->toEndName;
}

void WireEntry::setToEndName(const QString& name)
{
    Q_D(WireEntry);
    d->toEndName = name;
}

} // namespace VsrClient
