// The entries of both catalogs as the other components reach them: entity
// entries go to the entity catalog, topology entries to the topology
// catalog.
#pragma once

#include <localmaster/core/Contracts.h>

#include <QObject>

namespace LocalMaster
{

class CatalogStore;

class CatalogEntries : public QObject, public EntryStore
{
public:
    CatalogEntries(CatalogStore* entities, CatalogStore* topologies, QObject* parent = nullptr);

    Vsr::EntryPtr entry(Ice::Long entryId) override;
    Vsr::EntryPtr entryByUuid(const QString& uuid) override;
    Vsr::EntityEntryPtr entityEntry(Ice::Long entryId) override;
    Vsr::TopologyEntryPtr topologyEntry(Ice::Long entryId) override;
    Vsr::TopologyEntryPtr topologyEntryByUuid(const QString& uuid) override;
    bool storeEntry(const Vsr::EntryPtr& entry) override;
    Ice::Long addEntry(const Vsr::EntryPtr& entry, const Korrin::UserPtr& owner) override;
    Ice::Long topologyFolder(const QString& path) override;
    bool removeEntry(Ice::Long entryId) override;
    void lockEntry(Ice::Long entryId, Vsr::LockType lock) override;
    void unlockEntry(Ice::Long entryId) override;
    Vsr::LockType lockOf(Ice::Long entryId) override;
    QString diskFile(Ice::Long entryId, const QString& diskSource) override;

private:
    /// The store that holds entryId, or null.
    CatalogStore* _storeOf(Ice::Long entryId) const;

    CatalogStore* _entities;
    CatalogStore* _topologies;
};

} // namespace LocalMaster
