/*
 * Answers which choices an editor can offer for an entry, going by the entry's dynamic type.
 * getProperties checks the caller's session first, then the right to read a stored entry, and only
 * then builds the reply. The replies are constants: the stored entry serves the rights check
 * alone, and none of its data reaches them.
 */
#include <localmaster/catalog/EntryPropertiesManagerI.h>

#include <localmaster/catalog/CatalogStore.h>
#include <localmaster/core/Platform.h>

#include <common/exceptions.h>

namespace LocalMaster
{

namespace
{

Vsr::EntryPropertiesPtr domainProperties()
{
    Vsr::DomainEntryPropertiesPtr properties = new Vsr::DomainEntryProperties;
    properties->maxNetcards = 8;
    properties->netcardTypes = QStringList{ QStringLiteral("bridge"), QStringLiteral("user") };
    properties->netcardModels =
        QStringList{ QStringLiteral("virtio"), QStringLiteral("e1000"), QStringLiteral("rtl8139") };
    properties->architectures = QStringList{ QStringLiteral("x86_64"), QStringLiteral("i686") };
    properties->keyboardLayouts = QStringList{ QStringLiteral("en-us"), QStringLiteral("en-gb"), QStringLiteral("fr"),
                                    QStringLiteral("de") };
    properties->diskBuses = QStringList{ QStringLiteral("sata"), QStringLiteral("virtio"), QStringLiteral("ide"),
                              QStringLiteral("scsi") };
    properties->cdromBuses = QStringList{ QStringLiteral("sata"), QStringLiteral("ide") };
    properties->maxCdroms = 4;
    properties->usbControllerVersions =
        QStringList{ QString::fromStdString(Vsr::UsbVersion1), QString::fromStdString(Vsr::UsbVersion2),
                     QString::fromStdString(Vsr::UsbVersion3) };
    properties->videoCards = QStringList{ QStringLiteral("qxl"), QStringLiteral("virtio"), QStringLiteral("vga"),
                               QStringLiteral("cirrus") };
    properties->maxConsoles = 4;
    return properties;
}

} // namespace

// Takes no ownership: the platform and both stores must outlive this object.
EntryPropertiesManagerI::EntryPropertiesManagerI(Platform& platform, CatalogStore* entities,
                                                 CatalogStore* topologies) :
    _platform(platform),
    _entities(entities),
    _topologies(topologies)
{
}

Vsr::EntryPropertiesPtr EntryPropertiesManagerI::getProperties(const Vsr::EntryPtr& entry,
                                                              const Ice::Current& current)
{
    // Calls that are not client requests skip the session test, but still pass through the store's
    // rights check below.
    if (Platform::isClientRequest(current) && !_platform.caller(current)) {
        throw Vsr::RightError(QObject::tr("You are not allowed to edit entries"));
    }
    // An entry of a catalog is described only to those who may read it; a
    // new entry (not stored yet) to any user.
    if (entry && entry->id != 0) {
        // Each catalog is a store of its own, so the id is looked up in the one matching the
        // entry's type. An id the store does not know raises no error; the entry is then described
        // by its type, like a new one.
        CatalogStore* store = Vsr::TopologyEntryPtr::dynamicCast(entry) ? _topologies : _entities;
        const Korrin::ACLTargetPtr stored = store->item(entry->id);
        if (stored && !store->may(current, stored, QStringLiteral(".read"))) {
            throw Vsr::RightError(QObject::tr("You are not allowed to read this entry"));
        }
    }
    if (Vsr::DomainEntryPtr::dynamicCast(entry)) {
        return domainProperties();
    }
    if (Vsr::SwitchEntryPtr::dynamicCast(entry)) {
        Vsr::SwitchEntryPropertiesPtr properties = new Vsr::SwitchEntryProperties;
        properties->implementations.insert(QStringLiteral("kernelBridge"), QStringLiteral("Linux bridge"));
        properties->implementations.insert(QStringLiteral("openVSwitch"), QStringLiteral("Open vSwitch"));
        return properties;
    }
    if (Vsr::WireEntryPtr::dynamicCast(entry)) {
        return new Vsr::WireEntryProperties;
    }
    // Domains and switches are entity entries too, so this general test has to come after theirs;
    // placed first, it would give a domain the plain properties without netcards or buses. A null
    // entry fails every cast and reaches the last return.
    if (Vsr::EntityEntryPtr::dynamicCast(entry)) {
        return new Vsr::EntityEntryProperties;
    }
    // Topology entries, and folders (sent as no entry at all).
    return new Vsr::EntryProperties;
}

} // namespace LocalMaster
