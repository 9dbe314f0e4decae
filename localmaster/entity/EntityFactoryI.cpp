/*
 * Checks whether the caller may use an entry, then has the platform's entity host build a live
 * entity from it. Both public calls end in _build(), which holds the rules on the entry's state. A
 * missing right, entry or host gives a null proxy, while a locked entry or a lost base domain
 * raises an exception that tells the client why.
 */
#include <localmaster/entity/EntityFactoryI.h>

#include <localmaster/core/Platform.h>

namespace LocalMaster
{

EntityFactoryI::EntityFactoryI(Platform& platform) : _platform(platform)
{
}

Vsr::EntityPrx EntityFactoryI::createEntity(const Vsr::EntityEntryPtr& entry, const Ice::Current& current)
{
    if (!entry) {
        return Vsr::EntityPrx();
    }
    // The right is read from the catalog's own entry, never from what the
    // caller sent; an entry the catalog does not hold is the platform's
    // own business.
    EntryStore* entries = _platform.entries();
    // Id 0 is not looked up: such an entry counts as one outside the catalog, and the right is
    // then checked on the entry as sent.
    const Vsr::EntityEntryPtr stored = entries && entry->id != 0 ? entries->entityEntry(entry->id) : nullptr;
    if (!_platform.hasRight(current, stored ? stored : entry, QStringLiteral("veslora.entityentry.use"))) {
        return Vsr::EntityPrx();
    }
    return _build(entry);
}

Vsr::EntityPrx EntityFactoryI::createEntityFromId(Ice::Long id, const Ice::Current& current)
{
    EntryStore* entries = _platform.entries();
    const Vsr::EntityEntryPtr entry = entries ? entries->entityEntry(id) : Vsr::EntityEntryPtr();
    // An unknown id and a missing right get the same null answer, so the caller cannot tell them
    // apart.
    if (!entry || !_platform.hasRight(current, entry, QStringLiteral("veslora.entityentry.use"))) {
        return Vsr::EntityPrx();
    }
    return _build(entry);
}

Vsr::EntityPrx EntityFactoryI::_build(const Vsr::EntityEntryPtr& entry)
{
    EntityHost* entities = _platform.entities();
    if (!entities) {
        return Vsr::EntityPrx();
    }
    if (EntryStore* entries = _platform.entries()) {
        if (entry->id != 0 && entries->lockOf(entry->id) != Vsr::NOLOCK) {
            throw Vsr::EntryLockedError(QStringLiteral("The entry \"%1\" is locked").arg(entry->name));
        }
        const Vsr::DomainEntryPtr domain = Vsr::DomainEntryPtr::dynamicCast(entry);
        // Only a domain that names a base is checked. Without an entry store neither this check
        // nor the lock check is made.
        if (domain && !domain->linkedBaseUuid.isEmpty() && !entries->entryByUuid(domain->linkedBaseUuid)) {
            throw Vsr::LinkedDomainError(
                QStringLiteral("The base domain of \"%1\" is no longer in the catalog").arg(entry->name));
        }
    }
    return entities->createEntity(0, entry);
}

} // namespace LocalMaster
