/*
 * Ties a wire's entry, layout and two ends together and sends changed link values to the platform.
 * Loading stores the proxy, hands over to the base class and, before finishing, writes end names
 * taken from the topology's links into the entry; setEntry and the two entry-changed slots write
 * labelled names instead when the end entities are known. The link getters and setters all pass
 * through _linkValue and _setLinkValue, which read the current entry and edit the working copy.
 */
#include <libvsrclient/entity/WireEntity.h>

#include <libvsrclient/WireEntry.h>

#include <IceUtil/Exception.h>

#include <QStringList>

namespace VsrClient
{

namespace
{

// Reads "<id>:<port>" into id and port; anything but two parts leaves both
// as they are.
void readPlugString(const QString& plug, qlonglong& id, int& port)
{
    // Empty parts are kept, so "12:" has two parts and is read, with port 0, while "12" and
    // "1:2:3" are turned away.
    if (plug.split(QLatin1Char(':'), Qt::KeepEmptyParts).size() != 2)
        return;
    id = Topology::plugId(plug);
    port = Topology::plugPort(plug);
}

// "<entity name> (<label of the entity's plug on port>)"; a port missing
// from the plug map gives an empty label.
QString labelledEndName(const GenericEntity* entity, int port)
{
    // An entity "R1" whose plug on the port is named "eth0" gives "R1 (eth0)"; without that plug
    // the result is "R1 ()".
    return entity->name() + QStringLiteral(" (") + entity->plugs().value(port).name + QLatin1Char(')');
}

} // namespace

WireEntityPrivate::WireEntityPrivate() = default;

WireEntityPrivate::~WireEntityPrivate() = default;

WireEntity::WireEntity(Topology* parent)
    : GenericEntity(*new WireEntityPrivate, parent)
{
}

WireEntity::WireEntity()
    : GenericEntity(*new WireEntityPrivate, nullptr)
{
}

WireEntity::~WireEntity() = default;

WireEntityPrivate* WireEntity::d_func() const
{
    // Both constructors hand the base a WireEntityPrivate, which is what makes this static cast
    // valid.
    return static_cast<WireEntityPrivate*>(d_ptr);
}

// ---- loading ----------------------------------------------------------------

bool WireEntity::load(QSharedPointer<Vsr::ProxyWire> proxy, Topology* topology)
{
    // Checked before anything is stored, so a proxy set earlier stays in place.
    if (!proxy)
        return false;
    d_ptr->proxy = proxy;
    _load(d_ptr->proxy, topology);
    return true;
}

bool WireEntity::load(QSharedPointer<Vsr::ProxyWire> proxy, const QString& from, const QString& to,
                      Topology* topology)
{
    WireEntityPrivate* const d = d_func();
    // The ends are read before the proxy is checked, so they are updated even when the call then
    // returns false.
    readPlugString(from, d->fromEntityId, d->fromPort);
    readPlugString(to, d->toEntityId, d->toPort);
    return load(proxy, topology);
}

void WireEntity::_finishLoad()
{
    WireEntityPrivate* const d = d_func();
    WireEntry* const entry = wireEntry();
    if (entry && d->topology) {
        // The links come most recent first; a later link of the same end
        // overwrites an earlier one.
        for (const Vsr::TopologyLink& link : d->topology->links(d->id)) {
            // The port in the wire's own plug tells which end the link belongs to: 0 is the from
            // end, any other value the to end.
            const int wirePort = Topology::plugPort(link.wirePlug);
            QString endName;
            // A link without an entity plug keeps endName empty, which clears the name of that
            // end. A link to port 2 of entity "R1" gives "R1:2".
            if (!link.entityPlug.isEmpty()) {
                const GenericEntity* const entity = d->topology->entity(Topology::plugId(link.entityPlug));
                // An entity the topology does not hold leaves the name as it is.
                if (!entity)
                    continue;
                endName = entity->name() + QLatin1Char(':') + QString::number(Topology::plugPort(link.entityPlug));
            }
            if (wirePort != 0)
                entry->setToEndName(endName);
            else
                entry->setFromEndName(endName);
        }
    }
    // Reached with or without an entry or topology, and only after the names are written, so they
    // are in the entry when loading finishes.
    GenericEntity::_finishLoad();
}

// ---- layout -----------------------------------------------------------------

Vsr::WireLayoutPtr WireEntity::layout() const
{
    return d_func()->layout;
}

void WireEntity::setLayout(Vsr::WireLayoutPtr layout)
{
    WireEntityPrivate* const d = d_func();
    // Compares pointers, not contents: an equal layout in another object is still stored and
    // announced, while the held object changed in place and passed again is not. Coming before the
    // null check, it also makes null a silent no-op when no layout is held.
    if (layout.get() == d->layout.get())
        return;
    if (!layout)
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    if (static_cast<qlonglong>(layout->id) != d->id)
        return;
    d->layout = layout;
    Q_EMIT layoutChanged();
}

WireEntity::VisualLayout WireEntity::visualLayout() const
{
    const Vsr::WireLayoutPtr& layout = d_func()->layout;
    if (!layout)
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    return static_cast<VisualLayout>(layout->visualLayout);
}

// ---- ends -------------------------------------------------------------------

qlonglong WireEntity::fromEntityId() const
{
    return d_func()->fromEntityId;
}

qlonglong WireEntity::toEntityId() const
{
    return d_func()->toEntityId;
}

int WireEntity::fromPort() const
{
    return d_func()->fromPort;
}

int WireEntity::toPort() const
{
    return d_func()->toPort;
}

GenericEntity* WireEntity::fromEntity() const
{
    return d_func()->fromEntity;
}

GenericEntity* WireEntity::toEntity() const
{
    return d_func()->toEntity;
}

void WireEntity::setEntry(Vsr::EntityEntryPtr entry)
{
    // The base call goes first so that wireEntry() below finds the new entry. The names then take
    // the "R1 (eth0)" form rather than the "R1:2" form of _finishLoad; whichever ran last stands.
    GenericEntity::setEntry(entry);
    WireEntityPrivate* const d = d_func();
    WireEntry* const wire = wireEntry();
    if (!wire || !d->toEntity || !d->fromEntity)
        return;
    wire->setToEndName(labelledEndName(d->toEntity, d->toPort));
    wire->setFromEndName(labelledEndName(d->fromEntity, d->fromPort));
}

// Rewrites the to end alone, so unlike setEntry it does not need the from end to be known. The
// argument is ignored; the stored end entity and port supply the name.
void WireEntity::_toEntityEntryChangedSlot(GenericEntity*)
{
    WireEntityPrivate* const d = d_func();
    WireEntry* const wire = wireEntry();
    if (wire && d->toEntity)
        wire->setToEndName(labelledEndName(d->toEntity, d->toPort));
}

void WireEntity::_fromEntityEntryChangedSlot(GenericEntity*)
{
    WireEntityPrivate* const d = d_func();
    WireEntry* const wire = wireEntry();
    if (wire && d->fromEntity)
        wire->setFromEndName(labelledEndName(d->fromEntity, d->fromPort));
}

// ---- entry and link values --------------------------------------------------

WireEntry* WireEntity::wireEntry() const
{
    return qobject_cast<WireEntry*>(entry());
}

WireEntry* WireEntity::currentWireEntry() const
{
    return qobject_cast<WireEntry*>(currentEntry());
}

WireEntry* WireEntity::editableWireEntry()
{
    // Asking for the working copy can create it, so plain reads go through currentWireEntry()
    // instead.
    return qobject_cast<WireEntry*>(editableEntry());
}

int WireEntity::_linkValue(LinkGetter getter) const
{
    // Uses the working copy when there is one, so edits that the platform has not confirmed yet
    // already show.
    const WireEntry* const wire = currentWireEntry();
    return wire ? (wire->*getter)() : 0;
}

void WireEntity::_setLinkValue(LinkGetter getter, LinkSetter setter, int value)
{
    // Compared before editableWireEntry() is called, so an unchanged value does not create a
    // working copy. With a current loss of 0, setLossLeftToRight(0) ends here, while
    // setLossLeftToRight(5) goes on to the working copy.
    if (value == _linkValue(getter))
        return;
    WireEntry* const wire = editableWireEntry();
    if (!wire)
        return;
    // A setter result of 0 is the signal to send; with any other result the platform is not
    // contacted.
    if ((wire->*setter)(value) == 0)
        updateEntry(wire);
}

// Left to right reads the entry's forward values and right to left its backward ones. The setters
// below use the same pairing, and each must pass the getter and setter of the same value, or the
// comparison in _setLinkValue would test the wrong one.
int WireEntity::lossLeftToRight() const { return _linkValue(&WireEntry::lossForward); }
int WireEntity::delayLeftToRight() const { return _linkValue(&WireEntry::delayForward); }
int WireEntity::duplicationLeftToRight() const { return _linkValue(&WireEntry::duplicationForward); }
int WireEntity::bandwidthLeftToRight() const { return _linkValue(&WireEntry::bandwidthForward); }
int WireEntity::mtuLeftToRight() const { return _linkValue(&WireEntry::mtuForward); }
int WireEntity::lossRightToLeft() const { return _linkValue(&WireEntry::lossBackward); }
int WireEntity::delayRightToLeft() const { return _linkValue(&WireEntry::delayBackward); }
int WireEntity::duplicationRightToLeft() const { return _linkValue(&WireEntry::duplicationBackward); }
int WireEntity::bandwidthRightToLeft() const { return _linkValue(&WireEntry::bandwidthBackward); }
int WireEntity::mtuRightToLeft() const { return _linkValue(&WireEntry::mtuBackward); }

void WireEntity::setLossLeftToRight(int value)
{
    _setLinkValue(&WireEntry::lossForward, &WireEntry::setLossForward, value);
}

void WireEntity::setDelayLeftToRight(int value)
{
    _setLinkValue(&WireEntry::delayForward, &WireEntry::setDelayForward, value);
}

void WireEntity::setDuplicationLeftToRight(int value)
{
    _setLinkValue(&WireEntry::duplicationForward, &WireEntry::setDuplicationForward, value);
}

void WireEntity::setBandwidthLeftToRight(int value)
{
    _setLinkValue(&WireEntry::bandwidthForward, &WireEntry::setBandwidthForward, value);
}

void WireEntity::setMtuLeftToRight(int value)
{
    _setLinkValue(&WireEntry::mtuForward, &WireEntry::setMtuForward, value);
}

void WireEntity::setLossRightToLeft(int value)
{
    _setLinkValue(&WireEntry::lossBackward, &WireEntry::setLossBackward, value);
}

void WireEntity::setDelayRightToLeft(int value)
{
    _setLinkValue(&WireEntry::delayBackward, &WireEntry::setDelayBackward, value);
}

void WireEntity::setDuplicationRightToLeft(int value)
{
    _setLinkValue(&WireEntry::duplicationBackward, &WireEntry::setDuplicationBackward, value);
}

void WireEntity::setBandwidthRightToLeft(int value)
{
    _setLinkValue(&WireEntry::bandwidthBackward, &WireEntry::setBandwidthBackward, value);
}

void WireEntity::setMtuRightToLeft(int value)
{
    _setLinkValue(&WireEntry::mtuBackward, &WireEntry::setMtuBackward, value);
}

// ---- removal ----------------------------------------------------------------

void WireEntity::remove()
{
    WireEntityPrivate* const d = d_func();
    // The topology is given the wire's id, not this object. Without a topology the call does
    // nothing.
    if (d->topology)
        d->topology->removeWire(d->id);
}

} // namespace VsrClient
