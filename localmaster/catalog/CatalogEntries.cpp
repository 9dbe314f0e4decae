/*
 * Puts two stores behind one set of entry calls. Calls that carry an id first find the store that
 * holds it and then pass the call on, while a new entry, which is not in a store yet, is placed by
 * its class. An id that neither store knows gives null, false or NOLOCK, or is ignored.
 */
#include <localmaster/catalog/CatalogEntries.h>

#include <localmaster/catalog/CatalogFiles.h>
#include <localmaster/catalog/CatalogStore.h>

#include <QDir>
#include <QFileInfo>

namespace LocalMaster
{

CatalogEntries::CatalogEntries(CatalogStore* entities, CatalogStore* topologies, QObject* parent) :
    QObject(parent), _entities(entities), _topologies(topologies)
{
}

// The entity store is asked first, so it wins if both stores know the id.
CatalogStore* CatalogEntries::_storeOf(Ice::Long entryId) const
{
    if (_entities->entry(entryId)) {
        return _entities;
    }
    return _topologies->entry(entryId) ? _topologies : nullptr;
}

Vsr::EntryPtr CatalogEntries::entry(Ice::Long entryId)
{
    const Vsr::EntryPtr found = _entities->entry(entryId);
    return found ? found : _topologies->entry(entryId);
}

Vsr::EntryPtr CatalogEntries::entryByUuid(const QString& uuid)
{
    const Vsr::EntryPtr found = _entities->entryByUuid(uuid);
    return found ? found : _topologies->entryByUuid(uuid);
}

Vsr::EntityEntryPtr CatalogEntries::entityEntry(Ice::Long entryId)
{
    // The cast also gives null for an entry of another class, so callers have one result to test.
    return Vsr::EntityEntryPtr::dynamicCast(_entities->entry(entryId));
}

Vsr::TopologyEntryPtr CatalogEntries::topologyEntry(Ice::Long entryId)
{
    return Vsr::TopologyEntryPtr::dynamicCast(_topologies->entry(entryId));
}

Vsr::TopologyEntryPtr CatalogEntries::topologyEntryByUuid(const QString& uuid)
{
    return Vsr::TopologyEntryPtr::dynamicCast(_topologies->entryByUuid(uuid));
}

bool CatalogEntries::storeEntry(const Vsr::EntryPtr& entry)
{
    // The store is chosen by the entry's id, not by its class, so an entry that is in neither
    // store is refused instead of being added.
    CatalogStore* store = entry ? _storeOf(entry->id) : nullptr;
    return store && store->storeEntry(entry);
}

// Returns the new id, or 0 for a null entry and for a class that belongs to neither catalog;
// casting a null handle gives null, so null needs no test of its own.
Ice::Long CatalogEntries::addEntry(const Vsr::EntryPtr& entry, const Korrin::UserPtr& owner)
{
    if (Vsr::TopologyEntryPtr::dynamicCast(entry)) {
        return _topologies->insertEntry(entry, owner);
    }
    if (Vsr::EntityEntryPtr::dynamicCast(entry)) {
        return _entities->insertEntry(entry, owner);
    }
    return 0;
}

Ice::Long CatalogEntries::topologyFolder(const QString& path)
{
    return _topologies->folderByPath(path);
}

bool CatalogEntries::removeEntry(Ice::Long entryId)
{
    CatalogStore* store = _storeOf(entryId);
    return store && store->removeEntry(entryId);
}

void CatalogEntries::lockEntry(Ice::Long entryId, Vsr::LockType lock)
{
    if (CatalogStore* store = _storeOf(entryId)) {
        store->lockEntry(entryId, lock);
    }
}

void CatalogEntries::unlockEntry(Ice::Long entryId)
{
    if (CatalogStore* store = _storeOf(entryId)) {
        store->unlockEntry(entryId);
    }
}

Vsr::LockType CatalogEntries::lockOf(Ice::Long entryId)
{
    CatalogStore* store = _storeOf(entryId);
    // A caller cannot tell an unlocked entry from an unknown one here.
    return store ? store->lockOf(entryId) : Vsr::NOLOCK;
}

QString CatalogEntries::diskFile(Ice::Long entryId, const QString& diskSource)
{
    const Vsr::DomainEntryPtr domain = Vsr::DomainEntryPtr::dynamicCast(_entities->entry(entryId));
    // The name has to be a plain file name and also one of the machine's own disks before a path
    // is built from it.
    if (!domain || !CatalogFiles::isSafeName(diskSource)) {
        return QString();
    }
    for (const Vsr::Disk& disk : domain->disks) {
        if (disk.source == diskSource) {
            const std::optional<QString> folder = _entities->diskFolder(domain->uuid);
            const std::optional<QString> path = folder ? CatalogFiles::fileIn(*folder, diskSource) : std::nullopt;
            // The first disk with this source decides: if its file is missing, the answer is empty
            // and no further disk is tried.
            return path && QFileInfo(*path).isFile() ? *path : QString();
        }
    }
    return QString();
}

} // namespace LocalMaster
