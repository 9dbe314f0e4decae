/*
 * Reads and replaces the network cards held in an entity's Slice data. Access goes through a
 * checked cast of that data to a machine, so an entry without data or of another kind ends in an
 * exception instead of a result. Replacing compares first, checks the names next and writes last,
 * so a refused or unchanged set leaves the data as it was.
 */
#include <libvsrclient/MachineEntry.h>

#include <IceUtil/Exception.h>

#include <QSet>

namespace VsrClient
{

namespace
{

bool sameNetcard(const Vsr::MachineNetcard& a, const Vsr::MachineNetcard& b)
{
    return a.index == b.index && a.type == b.type && a.macAddress == b.macAddress && a.name == b.name
        && a.netcardValue == b.netcardValue && a.model == b.model && a.description == b.description;
}

bool sameNetcards(const Vsr::MachineNetcardMap& a, const Vsr::MachineNetcardMap& b)
{
    // The loop below tests i alone against its end; equal sizes keep j from running past its own.
    if (a.size() != b.size())
        return false;
    for (auto i = a.constBegin(), j = b.constBegin(); i != a.constEnd(); ++i, ++j) {
        if (i.key() != j.key() || !sameNetcard(i.value(), j.value()))
            return false;
    }
    return true;
}

} // namespace

MachineEntryPrivate::MachineEntryPrivate() = default;

MachineEntryPrivate::MachineEntryPrivate(const MachineEntryPrivate& other, const Vsr::EntityEntryPtr& data,
                                         const Vsr::EntityEntryPropertiesPtr& properties)
    : EntityEntryPrivate(other, data, properties)
{
}

MachineEntryPrivate::~MachineEntryPrivate() = default;

MachineEntry::MachineEntry(Vsr::EntityEntryPtr entityEntry, QObject* parent) : EntityEntry(entityEntry, parent)
{
}

MachineEntry::MachineEntry(MachineEntryPrivate& d, const Vsr::EntityEntryPtr& data, QObject* parent)
    : EntityEntry(d, data, parent)
{
}

MachineEntry::MachineEntry(MachineEntryPrivate& d, QObject* parent) : EntityEntry(d, parent)
{
}

MachineEntry::~MachineEntry() = default;

Vsr::MachineEntryPtr MachineEntry::machineEntryPtr() const
{
    return Vsr::MachineEntryPtr::dynamicCast(d_item->data);
}

Vsr::MachineEntryPtr MachineEntry::checkedMachineEntry() const
{
    const Vsr::MachineEntryPtr data = machineEntryPtr();
    if (!data)
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    return data;
}

Vsr::MachineNetcardMap MachineEntry::netcards() const
{
    return checkedMachineEntry()->netcards;
}

int MachineEntry::setNetcards(const Vsr::MachineNetcardMap& netcards)
{
    const Vsr::MachineEntryPtr data = checkedMachineEntry();
    // Tested before the names, so handing back the stored cards gives 2 even if two of them share
    // a name.
    if (sameNetcards(data->netcards, netcards))
        return 2;
    // A card is told apart by its name: two cards may not share one (empty
    // names included).
    QSet<QString> names;
    // With the names "a", "b", "a" the third card returns 1, before anything is stored.
    for (const Vsr::MachineNetcard& card : netcards) {
        if (names.contains(card.name))
            return 1;
        names.insert(card.name);
    }
    data->netcards = netcards;
    return 0;
}

} // namespace VsrClient
