// The entity catalog: entity entries in a tree of folders, their clones,
// save states, storages and disk images.
#pragma once

#include <localmaster/catalog/CatalogServant.h>

#include <common/qiceobj_entitycatalog.h>

namespace LocalMaster
{

class EntityCatalogI : public CatalogServant<_Vsr_EntityCatalog>
{
public:
    explicit EntityCatalogI(CatalogStore* store);

    Vsr::EntityEntryPtr getEntityEntry(Ice::Long entryId, const Ice::Current& current) override;
    Ice::Int cloneEntityEntry(Ice::Long entryId, Vsr::EntryCloneType cloneType, Vsr::EntityCloneJobFlags flags,
                              const Vsr::EntityEntryPtr& clone, const Ice::Current& current) override;
    bool discardSaveState(Ice::Long entryId, const Ice::Current& current) override;
    Korrin::LongList getFolders(Ice::Long folderId, const Ice::Current& current) override;
    Vsr::FolderPtr getFolder(Ice::Long folderId, const Ice::Current& current) override;
    Ice::Long addFolder(const Vsr::FolderPtr& folder, const Ice::Current& current) override;
    bool deleteFolder(Ice::Long folderId, const Ice::Current& current) override;
    bool updateFolder(const Vsr::FolderPtr& folder, const Ice::Current& current) override;
    Ice::Int moveEntityEntry(Ice::Long entryId, const QString& fileStorage, const Ice::Current& current) override;
    Korrin::FileTransferPrx downloadDisk(Ice::Long entryId, const Vsr::Disk& disk,
                                         const Ice::Current& current) override;

private:
    /// Makes the clone of source described by request (null: in place for
    /// a rebase) once its job ends; false when the source went away.
    bool _finishClone(Ice::Long sourceId, Vsr::EntryCloneType cloneType, Vsr::EntityCloneJobFlags flags,
                      const Vsr::EntityEntryPtr& request, const Korrin::UserPtr& owner);
};

} // namespace LocalMaster
