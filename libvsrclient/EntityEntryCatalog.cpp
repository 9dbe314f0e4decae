/*
 * Caches the entity entries and folders of the platform's catalog and sends requests for changes
 * to it. load() fetches clone jobs, entries and the folder tree, counting open answers in
 * outstandingAnswers; once none is left, the push signals are connected and loaded() is emitted.
 * After that, a push for an added or changed item names its id, the item is fetched by that id,
 * and the caches and signals follow. Update requests mark the item as synchronizing and leave its
 * cached Slice data alone until such a push arrives. Clone jobs are tied to entries through
 * cloneJobs and runningJobs.
 */
#include <libvsrclient/EntityEntryCatalog.h>

#include <libvsrclient/AsyncGuard.h>
#include <libvsrclient/EntityEntry.h>
#include <libvsrclient/EntityEntryInfoUpdater.h>
#include <libvsrclient/EntryFactory.h>
#include <libvsrclient/FileTransferClient.h>
#include <libvsrclient/FolderEntry.h>
#include <libvsrclient/JobManager.h>
#include <libvsrclient/PrivateSessionAccessor.h>
#include <libvsrclient/Session.h>

#include <common/exceptions.h>
#include <korrin/FileTransferClient.h>

#include <QtIce/QIceCallFailureLogger.h>

#include <QDebug>
#include <functional>
#include <QMetaObject>
#include <QPointer>
#include <QSet>

namespace VsrClient
{

namespace
{

// Gives null for a null exception as well as for one of another class, so callers need a single
// test. The pointer refers into the shared exception and must not be kept longer than it.
const Vsr::VsrError* vsrError(const QSharedPointer<Ice::Exception>& exception)
{
    return dynamic_cast<const Vsr::VsrError*>(exception.data());
}

// The job manager of the session being loaded or running; null without one.
JobManager* sessionJobManager()
{
    Session* session = PrivateSessionAccessor::currentSession();
    return session ? session->jobManager() : nullptr;
}

// The method name of a member given either plainly ("onDownload") or as
// SLOT()/SIGNAL() spell it ("1onDownload(VsrClient::FileTransferClient*)").
QByteArray methodName(const char* member)
{
    QByteArray name(member ? member : "");
    // SLOT() and SIGNAL() put one digit before the signature. A C++ name cannot start with a
    // digit, so a plainly given name loses nothing here.
    if(!name.isEmpty() && name.at(0) >= '0' && name.at(0) <= '9')
    {
        name.remove(0, 1);
    }
    // For "1onDownload(VsrClient::FileTransferClient*)" the digit is gone by now, the parenthesis
    // is found at index 10, and truncating there leaves "onDownload". A plain name has no
    // parenthesis, gives -1 and stays whole.
    const int paren = name.indexOf('(');
    if(paren >= 0)
    {
        name.truncate(paren);
    }
    return name;
}

} // namespace

EntityEntryCatalogPrivate::EntityEntryCatalogPrivate() = default;

EntityEntryCatalogPrivate::~EntityEntryCatalogPrivate()
{
    // The uuid index is emptied before the entries are deleted, so it does not hold pointers to
    // dead objects. qDeleteAll deletes the objects but leaves the pointers in the hash, hence the
    // clear() after it.
    entriesByUuid.clear();
    qDeleteAll(entries);
    entries.clear();
    qDeleteAll(folders);
    folders.clear();
    entityCatalogProxy.clear();
    topologyManagerProxy.clear();
    catalogProxy.clear();
}

EntityEntryCatalog::EntityEntryCatalog(VsrClient::Session* parent) :
    Catalog(*new EntityEntryCatalogPrivate, parent)
{
}

EntityEntryCatalog::~EntityEntryCatalog() = default;

EntityEntryCatalogPrivate* EntityEntryCatalog::d_func() const
{
    // The cast holds because the constructor hands an EntityEntryCatalogPrivate to the Catalog
    // base.
    return static_cast<EntityEntryCatalogPrivate*>(d_ptr);
}

// ---------------------------------------------------------------------------
// Loading

void EntityEntryCatalog::load(QSharedPointer<Vsr::ProxyEntityCatalog> entityCatalog,
                              QSharedPointer<Vsr::ProxyTopologyManager> topologyManager)
{
    EntityEntryCatalogPrivate* d = d_func();
    setCatalogProxy(entityCatalog);
    d->entityCatalogProxy = entityCatalog;
    d->topologyManagerProxy = topologyManager;
    // Without a topology manager the catalog still loads, but no live status is asked for. The
    // connection is made ahead of the entry requests, because _handleEntityEntryData() may already
    // ask for entity info during loading.
    if(topologyManager)
    {
        connect(topologyManager.data(), &Vsr::ProxyTopologyManager::requestEntityInfo, this,
                &EntityEntryCatalog::_entityInfoReady);
    }

    // One unit each for the clone job list and the top-level folder list. They are counted before
    // the requests go out, so that an early answer cannot bring the count to zero while the other
    // is still open.
    d->outstandingAnswers += 2;
    // A failed loading request counts as answered, so that loading ends.
    entityCatalog->begin_getCloneJobs(
        this, [this](Vsr::LongIntMap jobsMap) { _loadCloneJobsSlot(jobsMap); },
        [this](QSharedPointer<Ice::Exception> exception) {
            QIceCallFailureLogger("getCloneJobs", __FILE__, __LINE__, Q_FUNC_INFO)(exception);
            _loadAnswerReceived();
        });
    // Parent id 0 stands for the top level, which has no folder object of its own; the walk down
    // the tree starts here.
    entityCatalog->begin_getFolders(
        0, this, [this](Korrin::LongList folderList) { _loadGetFoldersSlot(folderList); },
        [this](QSharedPointer<Ice::Exception> exception) {
            QIceCallFailureLogger("getFolders", __FILE__, __LINE__, Q_FUNC_INFO)(exception);
            _loadAnswerReceived();
        });
    _requestEntries();
}

void EntityEntryCatalog::_loadCloneJobsSlot(Vsr::LongIntMap jobsMap)
{
    for(auto it = jobsMap.constBegin(); it != jobsMap.constEnd(); ++it)
    {
        // The map runs from entry id to job id, while cloneJobs is kept the other way round, from
        // job to entry.
        _parseCloneJobData(it.key(), it.value());
    }
    _loadAnswerReceived();
}

void EntityEntryCatalog::_loadGetFoldersSlot(Korrin::LongList folderList)
{
    EntityEntryCatalogPrivate* d = d_func();
    // The folders of the list are counted before this answer's own unit is taken off at the end,
    // so the count cannot touch zero in between. With 2 units open and a list of three folders it
    // goes to 5 and then to 4: the other open request and the three folders. An empty list just
    // takes off its own unit.
    d->outstandingAnswers += folderList.size();
    for(const qlonglong id : folderList)
    {
        d->entityCatalogProxy->begin_getFolder(
            id, this, [this](Vsr::FolderPtr folder) { _loadGetFolderSlot(folder); },
            [this](QSharedPointer<Ice::Exception> exception) {
                QIceCallFailureLogger("getFolder", __FILE__, __LINE__, Q_FUNC_INFO)(exception);
                _loadAnswerReceived();
            });
    }
    _loadAnswerReceived();
}

void EntityEntryCatalog::_loadGetFolderSlot(Vsr::FolderPtr folder)
{
    // The unit of an added folder is taken off by the answer of its own
    // sub-folder request; a folder that is not added counts as answered.
    if(!_addFolder(folder, true))
    {
        _loadAnswerReceived();
    }
}

void EntityEntryCatalog::_loadEntries(Korrin::LongList ids)
{
    EntityEntryCatalogPrivate* d = d_func();
    // One unit for each entry asked for. Both an answer and a failure take it off again, and so
    // does a null entry, so a single entry that cannot be read does not hold up loading.
    d->outstandingAnswers += ids.size();
    for(const qlonglong id : ids)
    {
        d->entityCatalogProxy->begin_getEntityEntry(
            id, this,
            [this, id](Vsr::EntityEntryPtr entityEntry) {
                if(entityEntry)
                {
                    _loadGetEntityEntrySlot(entityEntry);
                }
                else
                {
                    d_func()->outstandingFetches.removeAll(id);
                    _loadAnswerReceived();
                }
            },
            [this](QSharedPointer<Ice::Exception> exception) {
                QIceCallFailureLogger("getEntityEntry", __FILE__, __LINE__, Q_FUNC_INFO)(exception);
                _loadAnswerReceived();
            });
    }
    // An empty list brings no answers that would look at the count, so it has to be looked at
    // here.
    _completeLoadIfDone();
}

void EntityEntryCatalog::_loadGetEntityEntrySlot(Vsr::EntityEntryPtr entityEntry)
{
    if(entityEntry)
    {
        _handleEntityEntryData(entityEntry, entityEntry->id);
    }
    // Counts even when _handleEntityEntryData() refused the entry, for example as a duplicate; the
    // unit stands for the answer, not for a cached entry.
    _loadAnswerReceived();
}

void EntityEntryCatalog::_loadAnswerReceived()
{
    EntityEntryCatalogPrivate* d = d_func();
    // After loading has ended the count has no meaning any more, so a late answer leaves it alone.
    if(d->loaded)
    {
        return;
    }
    --d->outstandingAnswers;
    _completeLoadIfDone();
}

void EntityEntryCatalog::_completeLoadIfDone()
{
    EntityEntryCatalogPrivate* d = d_func();
    if(d->loaded || d->outstandingAnswers > 0)
    {
        return;
    }
    // The flag is set before the signals are connected and loaded() is emitted, so this part runs
    // once, even if a receiver of loaded() triggers another check. The push slots are connected
    // first, so a receiver finds a catalog that already follows changes.
    d->loaded = true;
    _connectProxySignals();
    Q_EMIT loaded();
}

void EntityEntryCatalog::_connectProxySignals()
{
    // Must run once per catalog: the connections are not unique ones, so a second call would make
    // each push run its slot twice.
    EntityEntryCatalogPrivate* d = d_func();
    Vsr::ProxyCatalog* catalog = d->entityCatalogProxy.data();
    connect(catalog, &Vsr::ProxyCatalog::entryAdded, this, &EntityEntryCatalog::_entryAddedSlot);
    connect(catalog, &Vsr::ProxyCatalog::entryChanged, this, &EntityEntryCatalog::_entryChangedSlot);
    connect(catalog, &Vsr::ProxyCatalog::entryRemoved, this, &EntityEntryCatalog::_entryRemovedSlot);
    connect(catalog, &Vsr::ProxyCatalog::entryLocked, this, &EntityEntryCatalog::_entryLockedSlot);
    connect(catalog, &Vsr::ProxyCatalog::entryUnlocked, this, &EntityEntryCatalog::_entryUnlockedSlot);
    connect(catalog, &Vsr::ProxyCatalog::entryACLsChanged, this, &EntityEntryCatalog::_entryACLsChangedSlot);

    Vsr::ProxyEntityCatalog* entityCatalog = d->entityCatalogProxy.data();
    connect(entityCatalog, &Vsr::ProxyEntityCatalog::folderAdded, this, &EntityEntryCatalog::_folderAddedSlot);
    connect(entityCatalog, &Vsr::ProxyEntityCatalog::folderChanged, this, &EntityEntryCatalog::_folderChangedSlot);
    connect(entityCatalog, &Vsr::ProxyEntityCatalog::folderRemoved, this, &EntityEntryCatalog::_folderRemovedSlot);
    connect(entityCatalog, &Vsr::ProxyEntityCatalog::folderACLsChanged, this,
            &EntityEntryCatalog::_folderACLsChangedSlot);
    connect(entityCatalog, &Vsr::ProxyEntityCatalog::entryJobStarted, this,
            &EntityEntryCatalog::_entryJobStartedSlot);
}

// ---------------------------------------------------------------------------
// Lookups

EntityEntry* EntityEntryCatalog::entityEntry(qlonglong id) const
{
    return d_func()->entries.value(id, nullptr);
}

EntityEntry* EntityEntryCatalog::entityEntryByUuid(const QString& uuid) const
{
    return d_func()->entriesByUuid.find(uuid);
}

QList<EntityEntry*> EntityEntryCatalog::entityEntries(qlonglong folderId) const
{
    QList<EntityEntry*> result;
    const EntityEntryCatalogPrivate* d = d_func();
    // An id without a cached folder gives an empty list, even when entries name it as their
    // parent. That includes 0, which _addFolder() does not put in the cache.
    if(!d->folders.contains(folderId))
    {
        return result;
    }
    for(EntityEntry* entry : d->entries)
    {
        if(entry->parentId() == folderId)
        {
            result.append(entry);
        }
    }
    return result;
}

FolderEntry* EntityEntryCatalog::folder(qlonglong id) const
{
    return d_func()->folders.value(id, nullptr);
}

QList<FolderEntry*> EntityEntryCatalog::folders(qlonglong parentId) const
{
    QList<FolderEntry*> result;
    // The parent itself is not looked up, unlike in entityEntries(), so folders(0) gives the
    // top-level folders.
    for(FolderEntry* folder : d_func()->folders)
    {
        if(folder->parentId() == parentId)
        {
            result.append(folder);
        }
    }
    return result;
}

CatalogItem* EntityEntryCatalog::catalogItem(qlonglong id) const
{
    // Entries are searched first, so an entry would win over a folder with the same id; null means
    // that neither is cached.
    if(EntityEntry* entry = entityEntry(id))
    {
        return entry;
    }
    return folder(id);
}

QHash<qlonglong, FolderEntry*> EntityEntryCatalog::allFolders() const
{
    // The caller gets its own hash, but the folders in it still belong to the catalog and are
    // deleted when the platform removes them. Keep ids rather than these pointers across a return
    // to the event loop.
    return d_func()->folders;
}

QHash<qlonglong, EntityEntry*> EntityEntryCatalog::allEntityEntries() const
{
    return d_func()->entries;
}

QSharedPointer<Vsr::ProxyCatalog> EntityEntryCatalog::catalogProxy() const
{
    return d_func()->entityCatalogProxy;
}

// ---------------------------------------------------------------------------
// Status and focus helpers

void EntityEntryCatalog::_setEntitySynchronizationStatus(qlonglong id, VsrClient::SynchronizationStatus status)
{
    // An id that is no longer cached is passed over without a signal. Request callbacks rely on
    // this, since the entry may have been removed while the request was under way.
    if(EntityEntry* entry = entityEntry(id))
    {
        entry->setSynchronizationStatus(status);
        Q_EMIT entitySyncingStateChanged(id, status);
    }
}

void EntityEntryCatalog::_setFolderSynchronizationStatus(qlonglong id, VsrClient::SynchronizationStatus status)
{
    if(FolderEntry* item = folder(id))
    {
        item->setSynchronizationStatus(status);
        Q_EMIT folderSyncingStateChanged(id, status);
    }
}

void EntityEntryCatalog::_focusOnPendingFolder(qlonglong folderId)
{
    // The same folder may be waiting more than once, for instance after two moves in a row.
    // removeAll() takes out every occurrence, so the focus signal is emitted once.
    if(d_func()->pendingFolderFocus.removeAll(folderId) > 0)
    {
        Q_EMIT focusOnFolder(folderId);
    }
}

void EntityEntryCatalog::_focusOnPendingEntry(qlonglong entryId)
{
    EntityEntryCatalogPrivate* d = d_func();
    if(d->pendingEntryFocus.contains(entryId))
    {
        // The hash maps the entry to the folder to focus on, as updateEntityEntry() stored it. It
        // is taken out before the signal, so a later change of the entry does not move the focus
        // again.
        const qlonglong parentId = d->pendingEntryFocus.take(entryId);
        Q_EMIT focusOnEntry(entryId, parentId);
    }
}

// ---------------------------------------------------------------------------
// Entries

void EntityEntryCatalog::_requestAcls(qlonglong id, bool isFolder)
{
    d_func()->entityCatalogProxy->begin_getACLsForCatalogItem(id, this, [this, id, isFolder](Korrin::ACLList acls) {
        // The item is looked up again when the answer arrives instead of being captured as a
        // pointer, because it may have been deleted by then. isFolder picks the cache to search.
        CatalogItem* item = isFolder ? static_cast<CatalogItem*>(folder(id)) : entityEntry(id);
        if(item)
        {
            item->replaceAcls(acls);
        }
    });
}

// Turns fetched data into a cached entry and tells whether one was added. Each way out takes the
// id off outstandingFetches; an id left there would make _entryAddedSlot() ignore later pushes for
// that entry.
bool EntityEntryCatalog::_handleEntityEntryData(const Vsr::EntityEntryPtr& data, qlonglong entryId)
{
    EntityEntryCatalogPrivate* d = d_func();
    if(!data)
    {
        d->outstandingFetches.removeAll(entryId);
        return false;
    }
    // The cached entry is left as it is: pointers to it may be in use, and new data for it comes
    // in through _handleChangedEntityEntryData().
    if(d->entries.contains(entryId))
    {
        qWarning() << tr("Entry with ID %1 already exists, could not create").arg(entryId);
        d->outstandingFetches.removeAll(entryId);
        return false;
    }

    EntityEntry* entry = EntryFactory::createEntry(data, this);
    // The entry starts with the lock state this catalog knows, whichever
    // session the factory consulted.
    entry->setLocked(isEntryLocked(entryId));
    if(entry->isLocked())
    {
        entry->setLockType(entryLockType(entryId));
    }
    _requestAcls(entryId, false);
    // The entry goes into both lookups before entityAdded() is emitted, so a receiver can already
    // find it by id or uuid.
    d->entries.insert(entryId, entry);
    d->entriesByUuid.add(entry);
    // An entry that arrives with an entity lock gets its live status right away. The answer comes
    // as the requestEntityInfo signal to _entityInfoReady(), which finds the entry through the
    // cache, so the insert above has to come first.
    if(entry->isLocked() && entryLockType(entryId) == Vsr::ENTITYLOCK && d->topologyManagerProxy)
    {
        d->topologyManagerProxy->begin_requestGetEntityInfo(entryId);
    }
    d->outstandingFetches.removeAll(entryId);
    Q_EMIT entityAdded(entry);

    // Picks up a clone job that was announced before its entry was cached. If job 7 was reported
    // for entry 42 first, _parseCloneJobData() stored 7 -> 42 without asking for the job; once
    // entry 42 is added, it is found here and job 7 is requested. The hash is keyed by job, so the
    // entry has to be searched for, and the first match ends the search.
    for(auto it = d->cloneJobs.constBegin(); it != d->cloneJobs.constEnd(); ++it)
    {
        if(it.value() == entryId)
        {
            if(it.key() != -1)
            {
                _requestJob(it.key());
            }
            break;
        }
    }
    return true;
}

void EntityEntryCatalog::_entryAddedSlot(Ice::Long entryId)
{
    EntityEntryCatalogPrivate* d = d_func();
    const qlonglong id = entryId;
    // While a fetch for this id is open, another push adds nothing: the answer on its way will
    // create the entry. Without this check the second answer would run into the duplicate warning.
    if(d->outstandingFetches.contains(id))
    {
        return;
    }
    d->outstandingFetches.append(id);
    d->entityCatalogProxy->begin_getEntityEntry(
        id, this, [this, id](Vsr::EntityEntryPtr data) { _handleEntityEntryData(data, id); },
        [this, id](QSharedPointer<Ice::Exception> exception) {
            QIceCallFailureLogger("getEntityEntry", __FILE__, __LINE__, Q_FUNC_INFO)(exception);
            // A later push for the entry fetches it again.
            d_func()->outstandingFetches.removeAll(id);
        });
}

void EntityEntryCatalog::_entryChangedSlot(Ice::Long entryId)
{
    const qlonglong id = entryId;
    d_func()->entityCatalogProxy->begin_getEntityEntry(
        id, this, [this, id](Vsr::EntityEntryPtr data) { _handleChangedEntityEntryData(data, id); });
}

// Brings the cache in line with the fetched state: null data removes the entry, a cached entry is
// updated in place, and an unknown one is added as if it had just been created.
void EntityEntryCatalog::_handleChangedEntityEntryData(const Vsr::EntityEntryPtr& data, qlonglong entryId)
{
    EntityEntryCatalogPrivate* d = d_func();
    if(!data)
    {
        _entryRemovedSlot(entryId);
        return;
    }
    if(EntityEntry* entry = d->entries.value(entryId, nullptr))
    {
        // The uuid is read before setData() replaces it, because the index still holds the entry
        // under the old value and needs it to move the entry.
        const QString uuid = entry->uuid();
        entry->setData(data);
        d->entriesByUuid.renamed(entry, uuid);
        entry->refreshProperties();
        Q_EMIT entityUpdated(entry);
        // Comes after the update signal, so that receivers have seen the entry's new parent before
        // they are asked to focus on it.
        _focusOnPendingEntry(entryId);
        return;
    }
    // A fetch started by _entryAddedSlot() is still open and will add the entry itself.
    if(d->outstandingFetches.contains(entryId))
    {
        return;
    }
    // Marks the id as being fetched, as _entryAddedSlot() does; _handleEntityEntryData() takes the
    // mark off again.
    d->outstandingFetches.append(entryId);
    _handleEntityEntryData(data, entryId);
}

// The entry leaves both lookups first, then the signal goes out, and the object is deleted last. A
// directly connected receiver can no longer find the entry by id, but a pointer it already holds
// stays valid until its slot returns. An unknown id does nothing, so a repeated removal does no
// harm.
void EntityEntryCatalog::_entryRemovedSlot(Ice::Long entryId)
{
    EntityEntry* entry = d_func()->entries.take(entryId);
    if(entry)
    {
        d_func()->entriesByUuid.remove(entry);
        Q_EMIT entityRemoved(entryId);
        delete entry;
    }
}

void EntityEntryCatalog::_entryACLsChangedSlot(Ice::Long entryId, Korrin::ACLList aclList)
{
    if(EntityEntry* entry = entityEntry(entryId))
    {
        entry->replaceAcls(aclList);
        return;
    }
    // The pushed list can be dropped here: once the entry has been fetched,
    // _handleEntityEntryData() asks for its access list anyway.
    _entryAddedSlot(entryId);
}

// ---------------------------------------------------------------------------
// Folders

bool EntityEntryCatalog::_addFolder(const Vsr::FolderPtr& data, bool loading)
{
    EntityEntryCatalogPrivate* d = d_func();
    // Id 0 is the top level and gets no object. Refusing a folder that is already cached also ends
    // the descent when pushed parents form a cycle.
    if(!data || data->id == 0 || d->folders.contains(data->id))
    {
        return false;
    }
    const qlonglong id = data->id;
    FolderEntry* item = new FolderEntry(data, this);
    // Cached before folderAdded() is emitted, so that receivers and _focusOnPendingFolder() deal
    // with a folder that can be looked up.
    d->folders.insert(id, item);
    _requestAcls(id, true);
    Q_EMIT folderAdded(item);
    _focusOnPendingFolder(id);
    // Both branches ask for the sub-folders, so a new folder brings its whole subtree with it.
    // They differ in the bookkeeping: during loading the answer goes to _loadGetFoldersSlot(),
    // which keeps outstandingAnswers right, while afterwards _getFoldersSlot() handles it without
    // counting.
    if(loading)
    {
        d->entityCatalogProxy->begin_getFolders(
            id, this, [this](Korrin::LongList folderList) { _loadGetFoldersSlot(folderList); },
            [this](QSharedPointer<Ice::Exception> exception) {
                QIceCallFailureLogger("getFolders", __FILE__, __LINE__, Q_FUNC_INFO)(exception);
                _loadAnswerReceived();
            });
    }
    else
    {
        d->entityCatalogProxy->begin_getFolders(
            id, this, [this](Korrin::LongList folderList) { _getFoldersSlot(folderList); });
    }
    return true;
}

void EntityEntryCatalog::_getFoldersSlot(Korrin::LongList folderList)
{
    // Each fetched folder goes through _addFolder() again, which asks for its own sub-folders; the
    // recursion ends at folders with an empty list.
    for(const qlonglong id : folderList)
    {
        d_func()->entityCatalogProxy->begin_getFolder(id, this,
                                                      [this](Vsr::FolderPtr folder) { _getFolderSlot(folder); });
    }
}

void EntityEntryCatalog::_getFolderSlot(Vsr::FolderPtr folder)
{
    _addFolder(folder, false);
}

void EntityEntryCatalog::_folderAddedSlot(Ice::Long folderId)
{
    d_func()->entityCatalogProxy->begin_getFolder(folderId, this,
                                                  [this](Vsr::FolderPtr folder) { _getFolderSlot(folder); });
}

void EntityEntryCatalog::_folderChangedSlot(Ice::Long folderId)
{
    const qlonglong id = folderId;
    d_func()->entityCatalogProxy->begin_getFolder(
        id, this, [this, id](Vsr::FolderPtr folder) { _handleChangedFolderData(folder, id); });
}

void EntityEntryCatalog::_handleChangedFolderData(const Vsr::FolderPtr& data, qlonglong folderId)
{
    if(!data)
    {
        // No data means that the folder is gone, and its cached sub-folders go with it.
        _removeFolderRecursively(folderId);
        return;
    }
    if(data->id == 0)
    {
        // Data with id 0 takes only this one folder out of the cache; its sub-folders are not
        // walked.
        _folderRemovedSlot(folderId);
        return;
    }
    if(FolderEntry* item = folder(folderId))
    {
        item->setData(data);
        Q_EMIT folderUpdated(item);
        _focusOnPendingFolder(folderId);
        return;
    }
    // A change to a folder that is not cached yet is treated as an addition, including the request
    // for its sub-folders.
    _getFolderSlot(data);
}

void EntityEntryCatalog::_folderRemovedSlot(Ice::Long folderId)
{
    // Same order as for entries: out of the cache, then the signal, then the delete.
    FolderEntry* item = d_func()->folders.take(folderId);
    if(item)
    {
        Q_EMIT folderRemoved(folderId);
        delete item;
    }
}

// Walks up the parent links from folderId, and a folder counts as within itself. With folder 5 in
// 3 and 3 in 1, (5, 1) passes 5 and 3, reaches 1 and gives true; (1, 5) goes from 1 to 0 and gives
// false. A parent that is not cached ends the walk as well.
bool EntityEntryCatalog::_isFolderWithin(qlonglong folderId, qlonglong ancestorId) const
{
    // The cached parents may hold a cycle that the platform pushed: the
    // walk ends on a folder it has seen.
    QSet<qlonglong> seen;
    for(qlonglong id = folderId; id != 0 && !seen.contains(id);)
    {
        if(id == ancestorId)
        {
            return true;
        }
        seen.insert(id);
        const FolderEntry* current = folder(id);
        id = current ? current->parentId() : 0;
    }
    return false;
}

void EntityEntryCatalog::_removeFolderRecursively(qlonglong folderId)
{
    QSet<qlonglong> visited;
    _removeFolderRecursively(folderId, visited);
}

void EntityEntryCatalog::_removeFolderRecursively(qlonglong folderId, QSet<qlonglong>& visited)
{
    EntityEntryCatalogPrivate* d = d_func();
    // A folder met again lies on a cycle of pushed parents: it is being
    // removed already.
    if(visited.contains(folderId))
    {
        return;
    }
    // Marked before the descent. If folders 3 and 5 name each other as parent, removing 3 goes
    // down to 5, whose child 3 is already marked and returns at once; 5 is then deleted, and 3
    // after it.
    visited.insert(folderId);
    // Ids are collected instead of pointers, because the recursive calls and the slots they
    // trigger may delete folders; an id can still be looked up afterwards.
    QList<qlonglong> children;
    for(FolderEntry* child : folders(folderId))
    {
        children.append(child->id());
    }
    for(const qlonglong child : children)
    {
        _removeFolderRecursively(child, visited);
    }
    FolderEntry* item = d->folders.take(folderId);
    // The folder may be unknown, or may have been removed during the descent.
    if(!item)
    {
        return;
    }
    for(EntityEntry* entry : d->entries)
    {
        if(entry->parentId() == folderId)
        {
            Q_EMIT entityRemoved(entry->id());
        }
    }
    Q_EMIT folderRemoved(folderId);
    delete item;
}

void EntityEntryCatalog::_folderACLsChangedSlot(Ice::Long folderId, Korrin::ACLList aclList)
{
    if(FolderEntry* item = folder(folderId))
    {
        item->replaceAcls(aclList);
        return;
    }
    // The folder is fetched instead, and _addFolder() then asks for its access list itself, so the
    // pushed list is not needed.
    _folderAddedSlot(folderId);
}

// ---------------------------------------------------------------------------
// Locks and live status

void EntityEntryCatalog::_setEntryLocked(qlonglong id, bool locked)
{
    EntityEntry* entry = entityEntry(id);
    if(!entry)
    {
        return;
    }
    entry->setLocked(locked);
    // The lock type comes from what the catalog has recorded, not from the entry, so that record
    // must be up to date before this is called.
    const int lockType = entryLockType(id);
    if(locked)
    {
        entry->setLockType(lockType);
    }
    // Only an entity lock means that there is live status to follow. Another type of lock, or no
    // lock, drops the updater, which also sets the entity status back to -1 and makes isInUse()
    // false.
    if(locked && lockType == Vsr::ENTITYLOCK)
    {
        if(d_func()->topologyManagerProxy)
        {
            d_func()->topologyManagerProxy->begin_requestGetEntityInfo(id);
        }
    }
    else
    {
        entry->setInfoUpdater(nullptr);
    }
    Q_EMIT entityUpdated(entry);
}

void EntityEntryCatalog::_entityInfoReady(::Ice::Long entryId)
{
    // The answer comes some time after the request, and the entry may have been removed meanwhile.
    EntityEntry* entry = entityEntry(entryId);
    if(!entry)
    {
        return;
    }
    EntityEntryInfoUpdater* updater = new EntityEntryInfoUpdater(entry, d_func()->topologyManagerProxy, entry);
    connect(updater, &EntityEntryInfoUpdater::statusChanged, this, &EntityEntryCatalog::_entryModifiedByUpdater);
    // The entry takes ownership and deletes the updater it had, so a second answer for the same
    // entry replaces the first updater, and the old connection ends with the old object.
    entry->setInfoUpdater(updater);
}

void EntityEntryCatalog::_entryModifiedByUpdater(qlonglong entryId)
{
    // The updater reports an id, which is looked up again; a status change is passed on as an
    // ordinary update of the entry.
    if(EntityEntry* entry = entityEntry(entryId))
    {
        Q_EMIT entityUpdated(entry);
    }
}

// ---------------------------------------------------------------------------
// Clone jobs

void EntityEntryCatalog::_parseCloneJobData(qlonglong entryId, qlonglong jobId)
{
    const int job = static_cast<int>(jobId);
    // Recorded even when the entry is not cached yet; _handleEntityEntryData() then finds the
    // record and requests the job.
    d_func()->cloneJobs.insert(job, entryId);
    if(entityEntry(entryId))
    {
        _requestJob(job);
    }
}

void EntityEntryCatalog::_requestJob(int jobId)
{
    JobManager* jobManager = sessionJobManager();
    // The record in cloneJobs stays, but without a job manager the entry shows no progress for
    // this job.
    if(!jobManager)
    {
        qWarning() << tr("No job manager to follow clone job %1").arg(jobId);
        return;
    }
    jobManager->getJob(jobId, AsyncGuard<std::function<void(VsrClient::Job*)>>(
                                  this, [this](VsrClient::Job* job) { _getJobCb(job); }));
}

void EntityEntryCatalog::_entryJobStartedSlot(Ice::Long entryId, Ice::Int jobId)
{
    _parseCloneJobData(entryId, jobId);
}

// Receives the job asked for by _requestJob() and takes ownership of it. A running job is kept in
// runningJobs and followed through its signals; one that has already ended resets the entry and is
// deleted here.
void EntityEntryCatalog::_getJobCb(VsrClient::Job* job)
{
    if(!job)
    {
        return;
    }
    EntityEntryCatalogPrivate* d = d_func();
    const int jobId = job->id();
    EntityEntry* entry = entityEntry(d->cloneJobs.value(jobId, 0));
    const double progress = job->progress();
    // Progress of exactly 1.0 counts as ended even if the job still reports that it is running; a
    // job that stopped at 0.4 counts as ended too.
    if(progress != 1.0 && job->isRunning())
    {
        if(entry)
        {
            entry->setCloning(true);
            entry->setCloneProgress(progress);
            _setEntitySynchronizationStatus(entry->id(), Synchronizing);
            Q_EMIT entityUpdated(entry);
        }
        // If a job is fetched twice, the second answer brings another object for the same id. The
        // older one is replaced and goes through deleteLater(), as it may still be in use further
        // up the call stack.
        Job* previous = d->runningJobs.value(jobId, nullptr);
        if(previous && previous != job)
        {
            previous->deleteLater();
        }
        d->runningJobs.insert(jobId, job);
        connect(job, &Job::progressUpdated, this, &EntityEntryCatalog::_entryJobProgressChangedSlot);
        connect(job, &Job::finished, this, &EntityEntryCatalog::_entryJobFinishedSlot);
        connect(job, &Job::cancelled, this, &EntityEntryCatalog::_entryJobCancelledSlot);
        return;
    }
    if(entry)
    {
        entry->setCloneProgress(0.0);
        entry->setCloning(false);
        _setEntitySynchronizationStatus(entry->id(), Synchronized);
    }
    d->cloneJobs.remove(jobId);
    // On this path the job was neither stored in runningJobs nor connected, so it can be deleted
    // at once.
    delete job;
}

void EntityEntryCatalog::_entryJobProgressChangedSlot(int jobId, double jobProgress)
{
    EntityEntryCatalogPrivate* d = d_func();
    Job* job = d->runningJobs.value(jobId, nullptr);
    // Jobs already dealt with are no longer in runningJobs, so a late progress signal ends here.
    if(!job)
    {
        return;
    }
    EntityEntry* entry = entityEntry(d->cloneJobs.value(jobId, 0));
    const bool done = jobProgress == 1.0;
    if(entry)
    {
        if(!done)
        {
            entry->setCloneProgress(jobProgress);
        }
        else
        {
            _setEntitySynchronizationStatus(entry->id(), Synchronized);
            entry->setCloneProgress(0.0);
            entry->setCloning(false);
        }
        Q_EMIT entityUpdated(entry);
    }
    if(done)
    {
        // Both records are removed on reaching 1.0, so a finished signal that follows finds
        // nothing left to do. deleteLater() is needed because this slot runs from a signal of that
        // same job.
        d->cloneJobs.remove(jobId);
        d->runningJobs.remove(jobId);
        job->deleteLater();
    }
}

// Covers jobs that end without having reported a progress of 1.0. The entry's state and the job
// object are handled separately, so the job is released even when its entry has gone from the
// cache.
void EntityEntryCatalog::_entryJobFinishedSlot(int jobId)
{
    EntityEntryCatalogPrivate* d = d_func();
    if(d->cloneJobs.contains(jobId) && d->cloneJobs.value(jobId) != -1)
    {
        const qlonglong entryId = d->cloneJobs.take(jobId);
        if(EntityEntry* entry = entityEntry(entryId))
        {
            _setEntitySynchronizationStatus(entryId, Synchronized);
            entry->setCloneProgress(0.0);
            entry->setCloning(false);
            Q_EMIT entityUpdated(entry);
        }
    }
    if(Job* job = d->runningJobs.value(jobId, nullptr))
    {
        // The job is still emitting the signal that led here, so it must not be deleted on the
        // spot.
        job->deleteLater();
        d->runningJobs.remove(jobId);
    }
}

void EntityEntryCatalog::_entryJobCancelledSlot(int jobId)
{
    if(EntityEntry* entry = entityEntry(d_func()->cloneJobs.value(jobId, 0)))
    {
        qCritical() << tr("Clone job %1 for entity entry %2 (%3) was cancelled")
                           .arg(jobId)
                           .arg(entry->name())
                           .arg(entry->id());
    }
}

// ---------------------------------------------------------------------------
// Requests: folders

void EntityEntryCatalog::addFolder(VsrClient::FolderEntry* folder)
{
    if(!folder)
    {
        return;
    }
    // Name and data are taken out now because the folder is deleted below, before the answer
    // arrives. The data is a counted handle and lives on in the request. The caller gives up the
    // folder with this call.
    const QString name = folder->name();
    const Vsr::FolderPtr data = folder->folderPtr();
    d_func()->entityCatalogProxy->begin_addFolder(
        data, this, [this, name](Ice::Long folderId) { _addFolderCb(folderId, name); });
    delete folder;
}

void EntityEntryCatalog::_addFolderCb(Ice::Long folderId, const QString& name)
{
    if(folderId == 0)
    {
        qCritical() << tr("Could not add new folder with name %1").arg(name);
        return;
    }
    // The answer and the folderAdded push can arrive in either order. If the folder is already
    // cached, the focus moves now; otherwise the id waits in pendingFolderFocus until _addFolder()
    // caches the folder.
    if(folder(folderId))
    {
        Q_EMIT focusOnFolder(folderId);
    }
    else
    {
        d_func()->pendingFolderFocus.append(folderId);
    }
}

void EntityEntryCatalog::updateFolder(VsrClient::FolderEntry* folder)
{
    if(!folder)
    {
        return;
    }
    const qlonglong id = folder->id();
    // folder has to be an edited copy, not the cached object: it is deleted on every path, and
    // deleting the cached one would leave a dead pointer in folders. Just its id is used to find
    // the cached folder.
    if(!d_func()->folders.contains(id))
    {
        qDebug() << tr("Folder not in cache. Could not request update.");
        delete folder;
        return;
    }
    _setFolderSynchronizationStatus(id, Synchronizing);
    const Vsr::FolderPtr data = folder->folderPtr();
    // An update takes two steps, first the access list and then the folder itself, which
    // _setACLsForFolderCb() sends once the first has succeeded. The callbacks hold the data
    // handle, since the copy is deleted right below.
    d_func()->entityCatalogProxy->begin_setACLsForCatalogItem(
        id, folder->acls(), this, [this, data](bool ok) { _setACLsForFolderCb(ok, data); },
        [this, data](QSharedPointer<Ice::Exception> exception) { _setACLsFailedCb(exception, data); });
    delete folder;
}

void EntityEntryCatalog::_setACLsForFolderCb(bool ok, Vsr::FolderPtr folder)
{
    if(!ok)
    {
        // The second step is not sent after a refused access list, so the folder's other fields
        // stay as they were on the platform.
        _requestFailed(folder->id, true, tr("Folder '%1' update failed").arg(folder->id));
        return;
    }
    d_func()->entityCatalogProxy->begin_updateFolder(
        folder, this, [this, folder](bool updated) { _updateFolderCb(updated, folder); },
        [this, folder](QSharedPointer<Ice::Exception> exception) {
            QIceCallFailureLogger("updateFolder", __FILE__, __LINE__, Q_FUNC_INFO)(exception);
            _updateFolderCb(false, folder);
        });
}

void EntityEntryCatalog::_updateFolderCb(bool ok, Vsr::FolderPtr folder)
{
    if(ok)
    {
        // Just the status changes here; the new data enters the cache through the folderChanged
        // push.
        _setFolderSynchronizationStatus(folder->id, Synchronized);
        return;
    }
    _requestFailed(folder->id, true, tr("Folder '%1' update failed.").arg(folder->name));
}

void EntityEntryCatalog::deleteFolder(qlonglong folderId)
{
    FolderEntry* item = folder(folderId);
    if(!item)
    {
        qDebug() << tr("Folder not in cache. Could not request delete.");
        return;
    }
    _setFolderSynchronizationStatus(folderId, Synchronizing);
    // Keeps the parent for _deleteFolderCb(): on success the focus moves there, on failure it goes
    // back to the folder itself. It is read now because the folder may be gone from the cache when
    // the answer comes.
    d_func()->focusAfterDelete.insert(folderId, item->parentId());
    const Vsr::FolderPtr data = item->folderPtr();
    d_func()->entityCatalogProxy->begin_deleteFolder(
        folderId, this, [this, data](bool ok) { _deleteFolderCb(ok, data); },
        [this, data](QSharedPointer<Ice::Exception> exception) {
            QIceCallFailureLogger("deleteFolder", __FILE__, __LINE__, Q_FUNC_INFO)(exception);
            _deleteFolderCb(false, data);
        });
}

void EntityEntryCatalog::deleteFolders(const QList<qlonglong>& folderIds)
{
    for(const qlonglong id : folderIds)
    {
        deleteFolder(id);
    }
}

void EntityEntryCatalog::_deleteFolderCb(bool ok, Vsr::FolderPtr folder)
{
    EntityEntryCatalogPrivate* d = d_func();
    const qlonglong id = folder->id;
    if(ok)
    {
        if(d->focusAfterDelete.contains(id))
        {
            Q_EMIT focusOnFolder(d->focusAfterDelete.take(id));
        }
        return;
    }
    _requestFailed(id, true, tr("Could not delete folder '%1'").arg(folder->name));
    // remove() returns how many records it took out, so the focus goes back only if this delete
    // had stored one, and the record does not linger for a later delete.
    if(d->focusAfterDelete.remove(id) > 0)
    {
        Q_EMIT focusOnFolder(id);
    }
}

// Checks the move against the cache and sends it as an update; true means that the request went
// out, not that the move is done. Parent 0, the top level, needs no cached folder.
bool EntityEntryCatalog::moveFolder(qlonglong folderId, qlonglong parentId)
{
    FolderEntry* item = folder(folderId);
    if(!item)
    {
        qDebug() << tr("Folder not in cache. Could not move.");
        return false;
    }
    if(parentId != 0 && !folder(parentId))
    {
        qDebug() << tr("Destination folder not in cache. Could not move");
        return false;
    }
    // Refuses a move that changes nothing and one into the folder itself or below it, which would
    // cut the branch off as a cycle. With 3 in 1 and 5 in 3, moving 3 to 1 fails as its present
    // parent, moving 3 to 5 fails because the walk up from 5 meets 3, and moving 3 to 0 is
    // accepted.
    if(parentId == item->parentId() || _isFolderWithin(parentId, folderId))
    {
        qDebug() << tr("Operation forbidden: Can not move category in its own parent category.");
        return false;
    }
    // The move is sent as an edited copy; the cached folder takes its new
    // parent when the platform's change comes back.
    FolderEntry* copy = item->clone(this);
    copy->setParentId(parentId);
    // Waits for the change to come back: _handleChangedFolderData() moves the focus once the
    // cached folder has its new parent. updateFolder() then takes over the copy and deletes it.
    d_func()->pendingFolderFocus.append(folderId);
    updateFolder(copy);
    return true;
}

// ---------------------------------------------------------------------------
// Requests: entries

void EntityEntryCatalog::addEntry(const Vsr::EntryPtr& entry)
{
    // Nothing is cached here; the new entry comes in through the entryAdded push. An answer of 0
    // means that the platform added nothing.
    d_func()->entityCatalogProxy->begin_addEntry(entry, this,
                                                 [this](Ice::Long entryId) { _addEntrySlot(entryId); });
}

void EntityEntryCatalog::_addEntrySlot(::Ice::Long entryId)
{
    if(entryId == 0)
    {
        qDebug() << tr("Unable to add entry %1").arg(entryId);
    }
}

void EntityEntryCatalog::updateEntityEntry(VsrClient::EntityEntry* entry, qlonglong parentId)
{
    if(!entry)
    {
        return;
    }
    const qlonglong id = entry->id();
    // As in updateFolder(), entry must be a copy and not the cached object, because it is deleted
    // on every path.
    if(!d_func()->entries.contains(id))
    {
        qDebug() << tr("Entity not in cache. Could not request update");
        delete entry;
        return;
    }
    // A parentId other than 0 asks for the focus to move to the entry once its change comes back;
    // 0 leaves the focus alone.
    if(parentId != 0)
    {
        d_func()->pendingEntryFocus.insert(id, parentId);
    }
    _setEntitySynchronizationStatus(id, Synchronizing);
    const Vsr::EntityEntryPtr data = entry->entityEntryPtr();
    // The access list goes first, and _setACLsForEntryCb() sends the entry's data after it
    // succeeds. The handle in the callbacks keeps that data alive after the delete below.
    d_func()->entityCatalogProxy->begin_setACLsForCatalogItem(
        id, entry->acls(), this, [this, data](bool ok) { _setACLsForEntryCb(ok, data); },
        [this, data](QSharedPointer<Ice::Exception> exception) { _setACLsFailedCb(exception, data); });
    delete entry;
}

void EntityEntryCatalog::_setACLsForEntryCb(bool ok, Vsr::EntityEntryPtr entry)
{
    if(!ok)
    {
        _requestFailed(entry->id, false, tr("Entity '%1' update failed.").arg(entry->name));
        return;
    }
    d_func()->entityCatalogProxy->begin_updateEntry(
        entry, this, [this, entry](bool updated) { _updateEntityCb(updated, entry); },
        [this, entry](QSharedPointer<Ice::Exception> exception) {
            QIceCallFailureLogger("updateEntry", __FILE__, __LINE__, Q_FUNC_INFO)(exception);
            _updateEntityCb(false, entry);
        });
}

void EntityEntryCatalog::_updateEntityCb(bool ok, Vsr::EntityEntryPtr entry)
{
    if(ok)
    {
        // The cached entry gets its new data from the entryChanged push, not from this answer.
        _setEntitySynchronizationStatus(entry->id, Synchronized);
        return;
    }
    _requestFailed(entry->id, false, tr("Entity '%1' update failed.").arg(entry->name));
}

// Shared by both kinds of update. The runtime class of the item decides whether the entry or the
// folder cache is addressed.
void EntityEntryCatalog::_setACLsFailedCb(QSharedPointer<Ice::Exception> exception, Vsr::CatalogItemPtr item)
{
    const QString text = aclErrorText(exception);
    // The update ended there: the item says so, and the reason reaches the
    // GUI through the access-list signal.
    if(Vsr::EntityEntryPtr entry = Vsr::EntityEntryPtr::dynamicCast(item))
    {
        _setEntitySynchronizationStatus(entry->id, SynchronizationFailed);
        Q_EMIT updateACLFailed(text);
    }
    else if(Vsr::FolderPtr folder = Vsr::FolderPtr::dynamicCast(item))
    {
        _setFolderSynchronizationStatus(folder->id, SynchronizationFailed);
        Q_EMIT updateACLFailed(text);
    }
}

// The common end of refused and failed requests. The status is set before requestFailed() is
// emitted, so a receiver that looks at the item already sees the failure; the signal goes out even
// if the item is no longer cached.
void EntityEntryCatalog::_requestFailed(qlonglong id, bool isFolder, const QString& reason)
{
    if(isFolder)
    {
        _setFolderSynchronizationStatus(id, SynchronizationFailed);
    }
    else
    {
        _setEntitySynchronizationStatus(id, SynchronizationFailed);
    }
    qCritical().noquote() << reason;
    Q_EMIT requestFailed(id, reason);
}

void EntityEntryCatalog::deleteEntity(qlonglong entryId, qlonglong folderId)
{
    EntityEntry* entry = entityEntry(entryId);
    if(!entry)
    {
        qDebug() << tr("Entity not in cache. Could not request delete.");
        return;
    }
    _setEntitySynchronizationStatus(entryId, Synchronizing);
    // Locked in the cache while the delete is pending; _deleteEntityCb() puts back the platform's
    // lock state if the delete fails.
    entry->setLocked(true);
    d_func()->focusAfterDelete.insert(entryId, folderId);
    // The callbacks keep the data handle, because the entryRemoved push may delete the cached
    // entry before the answer arrives, and the failure text still needs its id and name.
    const Vsr::EntityEntryPtr data = entry->entityEntryPtr();
    d_func()->entityCatalogProxy->begin_deleteEntry(
        data, this, [this, data](bool ok) { _deleteEntityCb(ok, data); },
        [this, data](QSharedPointer<Ice::Exception> exception) {
            QIceCallFailureLogger("deleteEntry", __FILE__, __LINE__, Q_FUNC_INFO)(exception);
            _deleteEntityCb(false, data);
        });
}

void EntityEntryCatalog::_deleteEntityCb(bool ok, Vsr::EntityEntryPtr entry)
{
    const qlonglong id = entry->id;
    d_func()->focusAfterDelete.remove(id);
    // On success nothing is left to do here: the entry leaves the cache through the entryRemoved
    // push.
    if(ok)
    {
        return;
    }
    _requestFailed(id, false, tr("Entity '%1' could not be deleted.").arg(entry->name));
    if(EntityEntry* cached = entityEntry(id))
    {
        // Back to the lock the platform reports, if any.
        cached->setLocked(isEntryLocked(id));
    }
}

void EntityEntryCatalog::deleteEntities(const QHash<qlonglong, QList<qlonglong>>& entries)
{
    for(auto it = entries.constBegin(); it != entries.constEnd(); ++it)
    {
        // The hash maps an entry id to folder ids, of which the first is passed on, or 0 for an
        // empty list: 42 -> [7, 9] becomes deleteEntity(42, 7), and 42 -> [] becomes
        // deleteEntity(42, 0).
        deleteEntity(it.key(), it.value().value(0, 0));
    }
}

void EntityEntryCatalog::deleteItems(const QList<qlonglong>& folderIds,
                                     const QHash<qlonglong, QList<qlonglong>>& entries)
{
    // Entries are requested ahead of the folders, so that entries inside a folder of the same
    // selection are asked for while that folder is still there.
    deleteEntities(entries);
    deleteFolders(folderIds);
}

void EntityEntryCatalog::cloneEntityEntry(qlonglong entryId, Vsr::EntryCloneType cloneType,
                                          Vsr::EntityCloneJobFlags flags, const Vsr::EntityEntryPtr& entry)
{
    EntityEntry* source = entityEntry(entryId);
    if(!source)
    {
        qCritical() << tr("Entity %1 could not be found in cache. Clone operation aborted.").arg(entryId);
        return;
    }
    // It is the source that shows the status, as the clone has no entry in the cache yet.
    _setEntitySynchronizationStatus(entryId, Synchronizing);
    const Vsr::EntityEntryPtr data = source->entityEntryPtr();
    d_func()->entityCatalogProxy->begin_cloneEntityEntry(
        entryId, cloneType, flags, entry, this,
        [this, data](Ice::Int jobId) { _cloneRequestCompletedCb(jobId, data); },
        [this, data](QSharedPointer<Ice::Exception> exception) { _cloneRequestFailedCb(exception, data); });
}

void EntityEntryCatalog::_cloneRequestCompletedCb(Ice::Int jobId, Vsr::EntityEntryPtr entry)
{
    // A job id other than 0 needs no handling here: the platform announces the job through
    // entryJobStarted, and _entryJobStartedSlot() follows it from there.
    if(jobId != 0)
    {
        return;
    }
    _requestFailed(entry->id, false, tr("Could not start clone operation for entity '%1'").arg(entry->name));
}

void EntityEntryCatalog::_cloneRequestFailedCb(QSharedPointer<Ice::Exception> exception, Vsr::EntityEntryPtr entry)
{
    const Vsr::VsrError* error = vsrError(exception);
    // Both texts go in with a single arg() call, so a "%2" inside an entry's name is not mistaken
    // for the second placeholder.
    _requestFailed(entry->id, false,
                   error ? tr("Unable to clone entry %1: %2").arg(entry->name, error->message)
                         : tr("Unable to clone entry %1. Unknown error: %2").arg(entry->name, QIceCallFailureLogger::exceptionText(exception)));
}

void EntityEntryCatalog::discardSaveState(qlonglong entryId)
{
    EntityEntry* entry = entityEntry(entryId);
    if(!entry)
    {
        qCritical() << tr("Entity %1 could not be found in cache. The save state was not discarded.").arg(entryId);
        return;
    }
    _setEntitySynchronizationStatus(entryId, Synchronizing);
    // Copied for the callbacks, since the entry may have been removed from the cache by the time
    // they run.
    const QString name = entry->name();
    d_func()->entityCatalogProxy->begin_discardSaveState(
        entryId, this, [this, name, entryId](bool ok) { _discardSaveStateCompletedCb(ok, name, entryId); },
        [this, name, entryId](QSharedPointer<Ice::Exception> exception) {
            QIceCallFailureLogger("discardSaveState", __FILE__, __LINE__, Q_FUNC_INFO)(exception);
            _discardSaveStateCompletedCb(false, name, entryId);
        });
}

void EntityEntryCatalog::_discardSaveStateCompletedCb(bool ok, const QString& name, Ice::Long entryId)
{
    if(ok)
    {
        _setEntitySynchronizationStatus(entryId, Synchronized);
        return;
    }
    _requestFailed(entryId, false, tr("Could not discard the save state from entity '%1'").arg(name));
}

void EntityEntryCatalog::moveEntityEntry(qlonglong entryId, const QString& catalog)
{
    // The id goes to the platform without a look in the cache, and the entry's synchronization
    // status is not touched. The answer is ignored; a failure is logged, with the platform's
    // message if it is a VsrError.
    d_func()->entityCatalogProxy->begin_moveEntityEntry(
        entryId, catalog, this, [](Ice::Int) {},
        [](QSharedPointer<Ice::Exception> exception) {
            if(const Vsr::VsrError* error = vsrError(exception))
            {
                qCritical() << tr("Entity moving failed with vsr error %1.").arg(error->message);
            }
            else
            {
                qCritical() << tr("Entity moving failed with unknown error %1.").arg(QIceCallFailureLogger::exceptionText(exception));
            }
        });
}

void EntityEntryCatalog::downloadDisk(qlonglong entryId, const Vsr::Disk& disk, const QString& localPath,
                                      QObject* receiver, const char* member)
{
    // The answer may come after the receiver has been destroyed; the QPointer is null by then and
    // the call is left out. The method name is copied as well, because the member string need not
    // outlive this function.
    const QPointer<QObject> target(receiver);
    const QByteArray method = methodName(member);
    d_func()->entityCatalogProxy->begin_downloadDisk(
        entryId, disk, this,
        [this, target, method, localPath](Korrin::FileTransferPrx transfer) {
            VsrClient::FileTransferClient* client = nullptr;
            PrivateSessionAccessor* accessor = PrivateSessionAccessor::instance();
            const Ice::ObjectAdapterPtr adapter = accessor ? accessor->objectAdapter() : Ice::ObjectAdapterPtr();
            // Without a transfer or an object adapter client stays null, and the receiver is still
            // called with that null, so its method has to check the argument.
            if(transfer && adapter)
            {
                client = new VsrClient::FileTransferClient(new Korrin::FileTransferClient(transfer, adapter),
                                                           localPath, this);
                client->setLocalFilePath(localPath);
            }
            if(target && !method.isEmpty())
            {
                // The method is found by name at run time, so it must be a slot, a signal or
                // Q_INVOKABLE and take a VsrClient::FileTransferClient*. It runs directly if the
                // receiver lives in this thread and through its event loop otherwise.
                QMetaObject::invokeMethod(target.data(), method.constData(), Qt::AutoConnection,
                                          Q_ARG(VsrClient::FileTransferClient*, client));
            }
        },
        [](QSharedPointer<Ice::Exception> exception) {
            // When the request itself fails the reason is logged and the receiver is not called.
            if(const Vsr::VsrError* error = vsrError(exception))
            {
                qCritical() << tr("Disk download failed with vsr error %1.").arg(error->message);
            }
            else
            {
                qCritical() << tr("Disk download failed with unknown error %1.").arg(QIceCallFailureLogger::exceptionText(exception));
            }
        });
}

}
