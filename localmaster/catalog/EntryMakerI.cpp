#include <localmaster/catalog/EntryMakerI.h>

#include <localmaster/catalog/CatalogStore.h>

namespace LocalMaster
{

EntryMakerI::EntryMakerI(CatalogStore* entities) : _entities(entities)
{
}

void EntryMakerI::createEntry(const Vsr::EntryPtr& entry, const Ice::Current& current)
{
    // The kinds that the wizard creates; wires are made in topologies and
    // plain entity or machine entries describe nothing that can run.
    const bool creatable = Vsr::DomainEntryPtr::dynamicCast(entry) || Vsr::SwitchEntryPtr::dynamicCast(entry)
        || Vsr::DiodeEntryPtr::dynamicCast(entry) || Vsr::HybridNetcardEntryPtr::dynamicCast(entry)
        || Vsr::TopologyGateEntryPtr::dynamicCast(entry) || Vsr::WifiAPEntryPtr::dynamicCast(entry);
    if (!creatable) {
        throw Vsr::EntryCreationException(QObject::tr("Entries of this kind cannot be created"));
    }
    QString error;
    if (_entities->createEntry(entry, current, &error) == 0) {
        throw Vsr::EntryCreationException(error);
    }
}

} // namespace LocalMaster
