/*
 * Answers the clients' calls on the entity catalog on top of CatalogStore. Folder calls and plain
 * reads go straight to the store, which checks the caller's rights; the clone, save state, move
 * and download calls fetch entries with the unchecked entry() and ask may() themselves. Cloning
 * has two stages: cloneEntityEntry validates and starts a job, and _finishClone changes the
 * catalog when that job has finished. Changes to an existing entry are written back with
 * storeEntry.
 */
#include <localmaster/catalog/EntityCatalogI.h>

#include <localmaster/catalog/CatalogFiles.h>
#include <localmaster/catalog/CatalogTransfer.h>
#include <localmaster/core/Platform.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace LocalMaster
{

EntityCatalogI::EntityCatalogI(CatalogStore* store) : CatalogServant<_Vsr_EntityCatalog>(store)
{
    QObject::connect(store, &CatalogStore::folderChanged, this, &_Vsr_EntityCatalog::folderChanged);
    QObject::connect(store, &CatalogStore::folderRemoved, this, &_Vsr_EntityCatalog::folderRemoved);
    QObject::connect(store, &CatalogStore::folderAdded, this, &_Vsr_EntityCatalog::folderAdded);
    QObject::connect(store, &CatalogStore::folderACLsChanged, this, &_Vsr_EntityCatalog::folderACLsChanged);
    QObject::connect(store, &CatalogStore::jobStarted, this, &_Vsr_EntityCatalog::entryJobStarted);
    QObject::connect(store, &CatalogStore::jobSucceeded, this, &_Vsr_EntityCatalog::entryJobSucceeded);
}

Vsr::EntityEntryPtr EntityCatalogI::getEntityEntry(Ice::Long entryId, const Ice::Current& current)
{
    // An entry of another type gives a null result here, not an error.
    return Vsr::EntityEntryPtr::dynamicCast(_store->readEntry(entryId, current));
}

Ice::Int EntityCatalogI::cloneEntityEntry(Ice::Long entryId, Vsr::EntryCloneType cloneType,
                                          Vsr::EntityCloneJobFlags flags, const Vsr::EntityEntryPtr& clone,
                                          const Ice::Current& current)
{
    const Vsr::EntryPtr source = _store->entry(entryId);
    if (!source) {
        throw Vsr::VsrError(QObject::tr("The entry to clone does not exist"));
    }
    // REBASED together with a clone description is not a rebase but a copy: it asks only for the
    // read right on the source, and _finishClone leaves its linkedBaseUuid empty.
    const bool rebase = cloneType == Vsr::REBASED && !clone;
    if (!_store->may(current, source, rebase ? QStringLiteral(".updateentry") : QStringLiteral(".read"))) {
        throw Vsr::RightError(QObject::tr("You are not allowed to clone this entry"));
    }
    if (_store->cloneJobs().contains(entryId)) {
        throw Vsr::VsrError(QObject::tr("This entry is already being cloned"));
    }
    if (rebase) {
        // Only a linked clone has a base to be detached from.
        const Vsr::DomainEntryPtr domain = Vsr::DomainEntryPtr::dynamicCast(source);
        if (!domain || domain->linkedBaseUuid.isEmpty()) {
            throw Vsr::VsrError(QObject::tr("The entry is not a linked clone"));
        }
    }
    if (rebase && _store->lockOf(entryId) != Vsr::NOLOCK) {
        throw Vsr::VsrError(QObject::tr("The entry is in use and cannot be rebased"));
    }
    Vsr::EntityEntryPtr request;
    if (clone) {
        // The request is copied because its parent id is rewritten below and the job keeps it
        // after this call has returned.
        request = Vsr::EntityEntryPtr::dynamicCast(CatalogFiles::copy(clone));
        // A parent id of -1 means the source's own folder: with the source in folder 7, a request
        // of -1 becomes 7, while 3 stays 3. Folder 0 is the root, for which no folder right is
        // asked.
        const Ice::Long folder = request->parentId == -1 ? source->parentId : request->parentId;
        if (!_store->hasFolder(folder)) {
            throw Vsr::VsrError(QObject::tr("The destination folder does not exist"));
        }
        if (folder != 0 && !_store->may(current, _store->item(folder), QStringLiteral(".updatefolder"))) {
            throw Vsr::RightError(QObject::tr("You are not allowed to add entries to the destination folder"));
        }
        request->parentId = folder;
    }
    // The caller is looked up now, as current belongs to this call and the job may finish after
    // it.
    const Korrin::UserPtr owner = _store->platform().caller(current);
    return _store->runJob(entryId, QObject::tr("Clone of %1").arg(source->name),
                          [this, entryId, cloneType, flags, request, owner] {
                              return _finishClone(entryId, cloneType, flags, request, owner);
                          });
}

bool EntityCatalogI::_finishClone(Ice::Long sourceId, Vsr::EntryCloneType cloneType, Vsr::EntityCloneJobFlags flags,
                                  const Vsr::EntityEntryPtr& request, const Korrin::UserPtr& owner)
{
    // The source is read again by id, since it may have been changed or deleted while the job ran;
    // a clone therefore takes the source's state at the end of the job. Answering false marks the
    // job as failed.
    const Vsr::EntityEntryPtr source = Vsr::EntityEntryPtr::dynamicCast(_store->entry(sourceId));
    if (!source) {
        return false;
    }
    if (!request) {
        // A rebase: the entry no longer depends on its base.
        if (const Vsr::DomainEntryPtr domain = Vsr::DomainEntryPtr::dynamicCast(source)) {
            domain->linkedBaseUuid.clear();
        }
        return _store->storeEntry(source);
    }
    // The clone is built from the source; of the client's request only the name, folder and
    // storage are used, and its other fields are ignored.
    const Vsr::EntityEntryPtr made = Vsr::EntityEntryPtr::dynamicCast(CatalogFiles::copy(source));
    made->uuid.clear();
    // Trimming only serves the test for a blank name: a source "Web" with a blank request gives
    // "Web cloned", while a given name keeps its spaces.
    made->name = request->name.trimmed().isEmpty() ? source->name + QObject::tr(" cloned") : request->name;
    made->parentId = request->parentId;
    const QString storage = CatalogStore::storageKey(request->path);
    // An unknown or empty storage falls back to the source's, whereas moveEntityEntry throws for
    // it.
    made->path = storage.isEmpty() ? source->path : storage;
    made->createdOn = 0;
    made->hasSaveState = false;
    made->isTemplate = false;
    if (const Vsr::MachineEntryPtr machine = Vsr::MachineEntryPtr::dynamicCast(made)) {
        MacAllocator* macs = _store->platform().macs();
        // Each card gets a new address so that source and clone can share a network. When the flag
        // asks to keep them, or the platform has no allocator, the copied addresses stay.
        if (flags != Vsr::EntityCloneJobFlagsKEEPMACADDRESSES && macs) {
            for (auto it = machine->netcards.begin(); it != machine->netcards.end(); ++it) {
                it.value().macAddress = macs->allocate();
            }
        }
    }
    const Vsr::DomainEntryPtr domain = Vsr::DomainEntryPtr::dynamicCast(made);
    if (domain) {
        // The link names the direct source, not that one's own base: if B is linked to A, a linked
        // clone C of B stores B's UUID. Other clone types clear the value copied from the source.
        domain->linkedBaseUuid = cloneType == Vsr::LINKED ? source->uuid : QString();
        domain->snapshots.clear();
        domain->currentSnapshot.clear();
    }
    // The insertion has to come before the disk copy, because the target folder is found by the
    // new entry's UUID.
    const Ice::Long id = _store->insertEntry(made, owner);
    if (id == 0) {
        return false;
    }
    if (domain) {
        // The clone's disks start as copies of its source's.
        const Vsr::EntryPtr stored = _store->entry(id);
        const std::optional<QString> fromFolder = _store->diskFolder(source->uuid);
        // The UUID is read from the stored entry because the store keeps a copy of made, whose own
        // UUID was cleared above.
        const std::optional<QString> toFolder = stored ? _store->diskFolder(stored->uuid) : std::nullopt;
        for (const Vsr::Disk& disk : domain->disks) {
            const std::optional<QString> from = fromFolder ? CatalogFiles::fileIn(*fromFolder, disk.source) : std::nullopt;
            const std::optional<QString> to = toFolder ? CatalogFiles::fileIn(*toFolder, disk.source) : std::nullopt;
            // A disk without a usable file name or without a file at the source is skipped, and
            // the clone still succeeds.
            if (from && to && QFileInfo::exists(*from)) {
                // QFile::copy refuses to overwrite, so a file already at the target has to go
                // first.
                QFile::remove(*to);
                QFile::copy(*from, *to);
            }
        }
    }
    return true;
}

bool EntityCatalogI::discardSaveState(Ice::Long entryId, const Ice::Current& current)
{
    const Vsr::EntityEntryPtr entry = Vsr::EntityEntryPtr::dynamicCast(_store->entry(entryId));
    // Each refusal, whether a missing entry, no save state, no right or a lock, gives the same
    // false; nothing is thrown as in the clone and move calls.
    if (!entry || !entry->hasSaveState || !_store->may(current, entry, QStringLiteral(".updateentry"))
        || _store->lockOf(entryId) != Vsr::NOLOCK) {
        return false;
    }
    entry->hasSaveState = false;
    return _store->storeEntry(entry);
}

Korrin::LongList EntityCatalogI::getFolders(Ice::Long folderId, const Ice::Current& current)
{
    return _store->folderIds(folderId, current);
}

Vsr::FolderPtr EntityCatalogI::getFolder(Ice::Long folderId, const Ice::Current& current)
{
    return _store->readFolder(folderId, current);
}

Ice::Long EntityCatalogI::addFolder(const Vsr::FolderPtr& folder, const Ice::Current& current)
{
    return _store->addFolder(folder, current);
}

bool EntityCatalogI::deleteFolder(Ice::Long folderId, const Ice::Current& current)
{
    return _store->deleteFolder(folderId, current);
}

bool EntityCatalogI::updateFolder(const Vsr::FolderPtr& folder, const Ice::Current& current)
{
    return _store->updateFolder(folder, current);
}

// Answers 1 when the new storage was recorded and 0 when the entry was already there or could not
// be stored; the other refusals are thrown.
Ice::Int EntityCatalogI::moveEntityEntry(Ice::Long entryId, const QString& fileStorage, const Ice::Current& current)
{
    const Vsr::EntryPtr entry = _store->entry(entryId);
    if (!entry) {
        throw Vsr::VsrError(QObject::tr("The entry does not exist"));
    }
    if (!_store->may(current, entry, QStringLiteral(".updateentry"))) {
        throw Vsr::RightError(QObject::tr("You are not allowed to move this entry"));
    }
    // Comparing and storing the key rather than the client's text makes a key written with ":/"
    // behind it equal to the bare key. The lock is tested before that comparison, so a locked
    // entry is refused even when its storage would not change.
    const QString key = CatalogStore::storageKey(fileStorage);
    if (key.isEmpty()) {
        throw Vsr::VsrError(QObject::tr("Unknown file storage '%1'").arg(fileStorage));
    }
    if (_store->lockOf(entryId) != Vsr::NOLOCK) {
        throw Vsr::VsrError(QObject::tr("The entry is in use and cannot be moved"));
    }
    if (entry->path == key) {
        return 0;
    }
    entry->path = key;
    return _store->storeEntry(entry) ? 1 : 0;
}

Korrin::FileTransferPrx EntityCatalogI::downloadDisk(Ice::Long entryId, const Vsr::Disk& disk,
                                                     const Ice::Current& current)
{
    const Vsr::EntryPtr entry = _store->entry(entryId);
    if (!entry) {
        throw Vsr::VsrError(QObject::tr("The entry does not exist"));
    }
    if (!_store->may(current, entry, QStringLiteral(".read"))) {
        throw Vsr::RightError(QObject::tr("You are not allowed to download this disk"));
    }
    EntryStore* entries = _store->platform().entries();
    // Of the client's Disk only source is used, and it is looked up for this entry. An empty path
    // covers both an unknown disk and a platform without an entry store.
    const QString path = entries ? entries->diskFile(entryId, disk.source) : QString();
    if (path.isEmpty()) {
        throw Vsr::VsrError(QObject::tr("The entry has no disk '%1'").arg(disk.source));
    }
    // Empty capabilities let the client neither write nor remove the image, and no callbacks are
    // needed since the catalog does not change.
    return CatalogTransfer::offer(_store->platform(), path, Korrin::FileTransferI::Capabilities());
}

} // namespace LocalMaster
