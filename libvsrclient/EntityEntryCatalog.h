// The client's copy of the platform's entity catalog: every entity entry and
// every folder, each one client object cached by id. After the initial load
// the catalog follows the platform's pushes: a pushed id is fetched again and
// the new data is swapped into the same client object, so that pointers
// held by models and dialogs stay valid. The requests by which the user
// changes the catalog set the synchronization status of the item concerned;
// the change itself comes back as a push.
#ifndef LIBVSRCLIENT_ENTITYENTRYCATALOG_H
#define LIBVSRCLIENT_ENTITYENTRYCATALOG_H

#include <libvsrclient/Catalog.h>
#include <libvsrclient/CatalogItem.h>
#include <libvsrclient/UuidIndex.h>

#include <common/proxies_entitycatalog.h>
#include <common/proxies_topologymanager.h>

#include <QHash>
#include <QList>
#include <QSet>
#include <QSharedPointer>

namespace VsrClient
{

class EntityEntry;
class FolderEntry;
class Job;

class EntityEntryCatalogPrivate : public CatalogPrivate
{
public:
    EntityEntryCatalogPrivate();
    // Deletes every cached entry, then every cached folder, then drops the
    // proxies.
    ~EntityEntryCatalogPrivate() override;

    QSharedPointer<Vsr::ProxyEntityCatalog> entityCatalogProxy;
    QSharedPointer<Vsr::ProxyTopologyManager> topologyManagerProxy;
    QHash<qlonglong, FolderEntry*> folders;
    QHash<qlonglong, EntityEntry*> entries;
    UuidIndex<EntityEntry> entriesByUuid;
    // Folders to bring into focus when their data arrives.
    QList<qlonglong> pendingFolderFocus;
    // Item id to the folder to focus when the item's deletion is answered.
    QHash<qlonglong, qlonglong> focusAfterDelete;
    // Entry id to its parent folder, for focusOnEntry once its changed data
    // has arrived.
    QHash<qlonglong, qlonglong> pendingEntryFocus;
    // Clone job id to the id of the entry being cloned.
    QHash<int, qlonglong> cloneJobs;
    // Clone jobs followed through their job object.
    QHash<int, Job*> runningJobs;
    // Entries being fetched after an added or changed push.
    QList<qlonglong> outstandingFetches;
    // loaded() has been emitted.
    bool loaded = false;
};

class EntityEntryCatalog : public Catalog
{
    Q_OBJECT

public:
    explicit EntityEntryCatalog(VsrClient::Session* parent);
    ~EntityEntryCatalog() override;

    // Starts loading; called once.
    void load(QSharedPointer<Vsr::ProxyEntityCatalog> entityCatalog,
              QSharedPointer<Vsr::ProxyTopologyManager> topologyManager);

    EntityEntry* entityEntry(qlonglong id) const;
    EntityEntry* entityEntryByUuid(const QString& uuid) const;
    // The entries filed in a cached folder; empty for any other id, the root
    // included.
    QList<EntityEntry*> entityEntries(qlonglong folderId) const;
    FolderEntry* folder(qlonglong id) const;
    // The folders whose parent is parentId; 0 gives the top-level folders.
    QList<FolderEntry*> folders(qlonglong parentId) const;
    // The entry with that id, else the folder with that id, else null.
    CatalogItem* catalogItem(qlonglong id) const;
    QHash<qlonglong, FolderEntry*> allFolders() const;
    QHash<qlonglong, EntityEntry*> allEntityEntries() const;
    QSharedPointer<Vsr::ProxyCatalog> catalogProxy() const override;

    // Requests. Each returns at once; the answer sets the item's
    // synchronization status, and the change arrives as a push.
    // Sends the folder's data and deletes the folder object.
    void addFolder(VsrClient::FolderEntry* folder);
    // Sends the folder's access lists, then its data, and deletes the folder
    // object (an edited copy of a cached folder).
    void updateFolder(VsrClient::FolderEntry* folder);
    void deleteFolder(qlonglong folderId);
    void deleteFolders(const QList<qlonglong>& folderIds);
    // False, with nothing sent, when the move cannot be asked for: among
    // others a move into the folder's own parent, into itself or below it.
    bool moveFolder(qlonglong folderId, qlonglong parentId);
    void addEntry(const Vsr::EntryPtr& entry);
    // Sends the entry's access lists, then its data, and deletes the entry
    // object (an edited copy of a cached entry). A parentId other than 0 asks
    // for focusOnEntry once the change has come back.
    void updateEntityEntry(VsrClient::EntityEntry* entry, qlonglong parentId);
    void deleteEntity(qlonglong entryId, qlonglong folderId);
    // Entry id to the folders it was selected in (never empty).
    void deleteEntities(const QHash<qlonglong, QList<qlonglong>>& entries);
    void deleteItems(const QList<qlonglong>& folderIds, const QHash<qlonglong, QList<qlonglong>>& entries);
    void cloneEntityEntry(qlonglong entryId, Vsr::EntryCloneType cloneType, Vsr::EntityCloneJobFlags flags,
                          const Vsr::EntityEntryPtr& entry);
    void discardSaveState(qlonglong entryId);
    void moveEntityEntry(qlonglong entryId, const QString& catalog);
    // Invokes member of receiver with the VsrClient::FileTransferClient* of
    // the download (null when the platform offers none); the receiver starts
    // it.
    void downloadDisk(qlonglong entryId, const Vsr::Disk& disk, const QString& localPath, QObject* receiver,
                      const char* member);

Q_SIGNALS:
    void loaded();
    void folderAdded(VsrClient::FolderEntry* folder);
    void folderUpdated(VsrClient::FolderEntry* folder);
    void folderRemoved(qlonglong folderId);
    void entityAdded(VsrClient::EntityEntry* entity);
    void entityUpdated(VsrClient::EntityEntry* entity);
    void entityRemoved(qlonglong entityId);
    void focusOnFolder(qlonglong folderId);
    void focusOnEntry(qlonglong entryId, qlonglong parentId);
    void folderSyncingStateChanged(qlonglong folderId, VsrClient::SynchronizationStatus status);
    void entitySyncingStateChanged(qlonglong entityId, VsrClient::SynchronizationStatus status);

protected Q_SLOTS:
    void _loadCloneJobsSlot(Vsr::LongIntMap jobsMap);
    void _loadGetFoldersSlot(Korrin::LongList folderList);
    void _loadGetFolderSlot(Vsr::FolderPtr folder);
    void _loadGetEntityEntrySlot(Vsr::EntityEntryPtr entityEntry);
    void _getFoldersSlot(Korrin::LongList folderList);
    void _getFolderSlot(Vsr::FolderPtr folder);
    void _entryAddedSlot(Ice::Long entryId) override;
    void _entryChangedSlot(Ice::Long entryId) override;
    void _entryRemovedSlot(Ice::Long entryId) override;
    void _entryACLsChangedSlot(Ice::Long entryId, Korrin::ACLList aclList);
    void _folderAddedSlot(Ice::Long folderId);
    void _folderChangedSlot(Ice::Long folderId);
    void _folderRemovedSlot(Ice::Long folderId);
    void _folderACLsChangedSlot(Ice::Long folderId, Korrin::ACLList aclList);
    void _entryJobStartedSlot(Ice::Long entryId, Ice::Int jobId);
    void _entryJobProgressChangedSlot(int jobId, double jobProgress);
    void _entryJobFinishedSlot(int jobId);
    void _entryJobCancelledSlot(int jobId);
    void _entryModifiedByUpdater(qlonglong entryId);
    void _addEntrySlot(::Ice::Long entryId);
    void _entityInfoReady(::Ice::Long entryId);

protected:
    void _loadEntries(Korrin::LongList ids) override;
    void _setEntryLocked(qlonglong id, bool locked) override;

    void _setEntitySynchronizationStatus(qlonglong id, VsrClient::SynchronizationStatus status);
    void _setFolderSynchronizationStatus(qlonglong id, VsrClient::SynchronizationStatus status);
    void _focusOnPendingFolder(qlonglong folderId);
    void _focusOnPendingEntry(qlonglong entryId);

private:
    EntityEntryCatalogPrivate* d_func() const;

    // Loading: one awaited answer has come (or failed, which counts as
    // answered); completes the load when none is left.
    void _loadAnswerReceived();
    void _completeLoadIfDone();
    void _connectProxySignals();

    bool _handleEntityEntryData(const Vsr::EntityEntryPtr& data, qlonglong entryId);
    void _handleChangedEntityEntryData(const Vsr::EntityEntryPtr& data, qlonglong entryId);
    void _handleChangedFolderData(const Vsr::FolderPtr& data, qlonglong folderId);
    // Caches a new folder and asks its sub-folders; loading tells which
    // answer handles them.
    bool _addFolder(const Vsr::FolderPtr& data, bool loading);
    // Removes the folder and every cached folder below it; a folder on a
    // cycle of parents is removed once.
    void _removeFolderRecursively(qlonglong folderId);
    void _removeFolderRecursively(qlonglong folderId, QSet<qlonglong>& visited);
    // Whether folderId is ancestorId or lies below it among the cached
    // folders.
    bool _isFolderWithin(qlonglong folderId, qlonglong ancestorId) const;
    // Asks the item's access lists; the answer is kept if the item still is.
    void _requestAcls(qlonglong id, bool isFolder);

    void _parseCloneJobData(qlonglong entryId, qlonglong jobId);
    void _requestJob(int jobId);
    void _getJobCb(VsrClient::Job* job);

    void _addFolderCb(Ice::Long folderId, const QString& name);
    void _setACLsForFolderCb(bool ok, Vsr::FolderPtr folder);
    void _updateFolderCb(bool ok, Vsr::FolderPtr folder);
    void _deleteFolderCb(bool ok, Vsr::FolderPtr folder);
    void _setACLsForEntryCb(bool ok, Vsr::EntityEntryPtr entry);
    void _updateEntityCb(bool ok, Vsr::EntityEntryPtr entry);
    void _deleteEntityCb(bool ok, Vsr::EntityEntryPtr entry);
    void _setACLsFailedCb(QSharedPointer<Ice::Exception> exception, Vsr::CatalogItemPtr item);
    // A refused or failed request: the item shows SynchronizationFailed,
    // the reason is logged and announced by requestFailed.
    void _requestFailed(qlonglong id, bool isFolder, const QString& reason);
    void _cloneRequestCompletedCb(Ice::Int jobId, Vsr::EntityEntryPtr entry);
    void _cloneRequestFailedCb(QSharedPointer<Ice::Exception> exception, Vsr::EntityEntryPtr entry);
    void _discardSaveStateCompletedCb(bool ok, const QString& name, Ice::Long entryId);

    Q_DISABLE_COPY(EntityEntryCatalog)
};

}

#endif
