#ifndef VSRCLIENT_MACHINEENTRY_H
#define VSRCLIENT_MACHINEENTRY_H

#include <libvsrclient/EntityEntry.h>

namespace VsrClient
{

// State of a machine entry; the base of the domain entry's private part.
class MachineEntryPrivate : public EntityEntryPrivate
{
public:
    MachineEntryPrivate();
    // The copy of a clone, as EntityEntryPrivate copies it.
    MachineEntryPrivate(const MachineEntryPrivate& other, const Vsr::EntityEntryPtr& data,
                        const Vsr::EntityEntryPropertiesPtr& properties);
    ~MachineEntryPrivate() override;
};

// Catalog entry of a machine, the common ground of the kinds that carry
// network cards (in practice the domains). Defaults and clone are the
// entity entry's.
class MachineEntry : public EntityEntry
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit MachineEntry(Vsr::EntityEntryPtr entityEntry, QObject* parent = nullptr);
    ~MachineEntry() override;

    // Null without data or for another kind; never throws.
    Vsr::MachineEntryPtr machineEntryPtr() const;

    // The cards by key, in ascending key order.
    Vsr::MachineNetcardMap netcards() const;
    // Replaces the cards as a whole; refused (1) when two cards share the
    // same name.
    int setNetcards(const Vsr::MachineNetcardMap& netcards);

protected:
    MachineEntry(MachineEntryPrivate& d, const Vsr::EntityEntryPtr& data, QObject* parent);
    // For a private part that already holds its data.
    MachineEntry(MachineEntryPrivate& d, QObject* parent);

    // The Slice object as a machine; throws IceUtil::NullHandleException
    // when there is none or it is of another kind.
    Vsr::MachineEntryPtr checkedMachineEntry() const;
};

} // namespace VsrClient

#endif // VSRCLIENT_MACHINEENTRY_H
