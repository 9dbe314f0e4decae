/*
 * Wraps the data of a topology gate entry, which adds a network text to what EntityEntry already
 * handles. The data is held as the general entry type and cast back to the gate type on each
 * access. Reading and changing go through a cast that throws when no gate data is there, while the
 * public cast answers null.
 */
#include <libvsrclient/TopologyGateEntry.h>

#include <IceUtil/Exception.h>

namespace VsrClient
{

TopologyGateEntryPrivate::TopologyGateEntryPrivate() = default;

TopologyGateEntryPrivate::TopologyGateEntryPrivate(const TopologyGateEntryPrivate& other,
                                                   const Vsr::EntityEntryPtr& data,
                                                   const Vsr::EntityEntryPropertiesPtr& properties)
    : EntityEntryPrivate(other, data, properties)
{
}

TopologyGateEntryPrivate::~TopologyGateEntryPrivate() = default;

TopologyGateEntry::TopologyGateEntry(Vsr::EntityEntryPtr topologyGateEntry, QObject* parent)
    : EntityEntry(*new TopologyGateEntryPrivate, topologyGateEntry, parent)
{
}

TopologyGateEntry::TopologyGateEntry(TopologyGateEntryPrivate* d, QObject* parent) : EntityEntry(*d, parent)
{
}

TopologyGateEntry::~TopologyGateEntry() = default;

Vsr::TopologyGateEntryPtr TopologyGateEntry::topologyGateEntryPtr() const
{
    return Vsr::TopologyGateEntryPtr::dynamicCast(d_item->data);
}

Vsr::TopologyGateEntryPtr TopologyGateEntry::checkedTopologyGate() const
{
    const Vsr::TopologyGateEntryPtr data = topologyGateEntryPtr();
    if (!data)
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    return data;
}

QString TopologyGateEntry::network() const
{
    return checkedTopologyGate()->network;
}

int TopologyGateEntry::setNetwork(const QString& network)
{
    // Setting "ring" on an entry with another network gives 0, setting it again gives 2 and leaves
    // the data alone.
    if (network.isEmpty())
        return 1;
    const Vsr::TopologyGateEntryPtr data = checkedTopologyGate();
    if (data->network == network)
        return 2;
    data->network = network;
    return 0;
}

void TopologyGateEntry::setDefaultValues()
{
    // The base defaults come first, so that the name set below is the one that stays.
    EntityEntry::setDefaultValues();
    checkedTopologyGate()->name = tr("Default topology gate");
}

TopologyGateEntry* TopologyGateEntry::clone(QObject* parent) const
{
    // This static cast holds because both constructors hand a TopologyGateEntryPrivate to the
    // base.
    const TopologyGateEntryPrivate* d = static_cast<const TopologyGateEntryPrivate*>(d_item);
    const auto properties = sliceCopy<Vsr::EntityEntryPropertiesPtr>(d->properties);
    const auto data = sliceCopy<Vsr::TopologyGateEntryPtr>(checkedData());
    return new TopologyGateEntry(new TopologyGateEntryPrivate(*d, data, properties), parent);
}

} // namespace VsrClient
