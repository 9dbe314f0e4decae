// The catalog operations that the entity catalog and the topology catalog
// share, answered by their store, and the store's announcements passed on
// to the catalog's clients. Base is the generated servant base of the
// catalog interface.
#pragma once

#include <localmaster/catalog/CatalogStore.h>

namespace LocalMaster
{

// Puts a catalog's remote interface in front of a CatalogStore. A request comes in through an
// override, goes to the store with its Ice::Current where the answer depends on the caller, and
// the store's result goes back unchanged. In the other direction the constructor ties the store's
// signals to the members of the same name in Base, so a change made by one client or by the
// platform itself reaches the others. No state is kept here besides the pointer to the store.
template<class Base>
class CatalogServant : public Base
{
public:
    // The store must not be null, and Base has to be a QObject with a default constructor. Qt
    // drops the connections when either side is destroyed.
    explicit CatalogServant(CatalogStore* store) : _store(store)
    {
        QObject::connect(store, &CatalogStore::entryChanged, this, &Base::entryChanged);
        QObject::connect(store, &CatalogStore::entryRemoved, this, &Base::entryRemoved);
        QObject::connect(store, &CatalogStore::entryAdded, this, &Base::entryAdded);
        QObject::connect(store, &CatalogStore::entryLocked, this, &Base::entryLocked);
        QObject::connect(store, &CatalogStore::entryUnlocked, this, &Base::entryUnlocked);
        QObject::connect(store, &CatalogStore::entryACLsChanged, this, &Base::entryACLsChanged);
    }

    Korrin::LongList getEntries(const Ice::Current& current) override { return _store->entryIds(current); }
    Korrin::StringList getEntriesUUIDs(const Ice::Current& current) override { return _store->entryUuids(current); }
    Vsr::EntryPtr getEntry(Ice::Long entryId, const Ice::Current& current) override
    {
        return _store->readEntry(entryId, current);
    }
    Vsr::EntryPtr getEntryByUuid(const QString& uuid, const Ice::Current& current) override
    {
        return _store->readEntryByUuid(uuid, current);
    }
    Ice::Long addEntry(const Vsr::EntryPtr& entry, const Ice::Current& current) override
    {
        return _store->addEntry(entry, current);
    }
    bool deleteEntry(const Vsr::EntryPtr& entry, const Ice::Current& current) override
    {
        return _store->deleteEntry(entry, current);
    }
    bool updateEntry(const Vsr::EntryPtr& entry, const Ice::Current& current) override
    {
        return _store->updateEntry(entry, current);
    }
    // Answered for the catalog as a whole, so the caller's Current is not passed on.
    Vsr::LockTypeLongHash getLockedEntries(const Ice::Current&) override { return _store->lockedEntries(); }
    Korrin::StringStringMap getFileStorages(const Ice::Current&) override { return CatalogStore::fileStorages(); }
    Korrin::ACLList getACLsForCatalogItem(Ice::Long itemId, const Ice::Current& current) override
    {
        return _store->acls(itemId, current);
    }
    bool setACLsForCatalogItem(Ice::Long itemId, const Korrin::ACLList& acls, const Ice::Current& current) override
    {
        return _store->setAcls(itemId, acls, current);
    }
    Ice::Long getEntrySize(Ice::Long entryId, const Ice::Current& current) override
    {
        return _store->entrySize(entryId, current);
    }
    Vsr::LongIntMap getCloneJobs(const Ice::Current&) override { return _store->cloneJobs(); }

protected:
    // Not owned: the servant never deletes the store, which has to outlive the last request.
    CatalogStore* _store;
};

} // namespace LocalMaster
