// The content of one catalog (the entity catalog or the topology catalog):
// its folders and entries, the locks and clone jobs on its entries, and the
// catalog operations that both catalog servants share. Every operation that
// takes an Ice::Current checks the caller's right on the item it touches.
// Changes are announced by the store's signals, after the change is made;
// the servant of the catalog passes them on to its clients.
#pragma once

#include <common/catalog.h>
#include <common/entitycatalog.h>
#include <common/entries.h>
#include <korrin/usermanager.h>

#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace LocalMaster
{

class Platform;

class CatalogStore : public QObject
{
    Q_OBJECT

public:
    enum Kind
    {
        EntityCatalog,
        TopologyCatalog
    };

    CatalogStore(Platform& platform, Kind kind, QObject* parent = nullptr);

    Kind kind() const;
    Platform& platform() const;
    /// "veslora.entityentry" or "veslora.topologyentry".
    QString entryRight() const;
    /// The storage keys and the texts shown for them.
    static Korrin::StringStringMap fileStorages();
    /// The key of storage, given as its key or as its text, either followed
    /// by ":/" or ":" as clients write paths; empty when there is no such
    /// storage.
    static QString storageKey(const QString& storage);

    // The catalog operations, as the servants answer them.
    Korrin::LongList entryIds(const Ice::Current& current);
    Korrin::StringList entryUuids(const Ice::Current& current);
    Vsr::EntryPtr readEntry(Ice::Long entryId, const Ice::Current& current);
    Vsr::EntryPtr readEntryByUuid(const QString& uuid, const Ice::Current& current);
    Ice::Long addEntry(const Vsr::EntryPtr& entry, const Ice::Current& current);
    bool deleteEntry(const Vsr::EntryPtr& entry, const Ice::Current& current);
    bool updateEntry(const Vsr::EntryPtr& entry, const Ice::Current& current);
    Vsr::LockTypeLongHash lockedEntries();
    Korrin::ACLList acls(Ice::Long itemId, const Ice::Current& current);
    /// Replaces the lists of an entry or folder; RightError when the caller
    /// may not change them.
    bool setAcls(Ice::Long itemId, const Korrin::ACLList& acls, const Ice::Current& current);
    Ice::Long entrySize(Ice::Long entryId, const Ice::Current& current);

    // Folders.
    Korrin::LongList folderIds(Ice::Long parentId, const Ice::Current& current);
    Vsr::FolderPtr readFolder(Ice::Long folderId, const Ice::Current& current);
    Ice::Long addFolder(const Vsr::FolderPtr& folder, const Ice::Current& current);
    bool deleteFolder(Ice::Long folderId, const Ice::Current& current);
    bool updateFolder(const Vsr::FolderPtr& folder, const Ice::Current& current);

    /// Checks and adds a new entry sent by a client, placed in the folder
    /// its parent id names; the caller receives the rights on it. The new
    /// id, or 0 with a message for the user in error.
    Ice::Long createEntry(const Vsr::EntryPtr& entry, const Ice::Current& current, QString* error);

    // The store itself, without right checks (other components, seed).
    Vsr::EntryPtr entry(Ice::Long entryId) const;
    Vsr::EntryPtr entryByUuid(const QString& uuid) const;
    /// True when an entry of this catalog has that UUID.
    bool hasUuid(const QString& uuid) const;
    QList<Vsr::EntryPtr> allEntries() const;
    bool hasFolder(Ice::Long folderId) const;
    /// Adds entry (a copy is kept) with a fresh id; the owner, when set,
    /// receives the manager's right on it. The new id.
    Ice::Long insertEntry(const Vsr::EntryPtr& entry, const Korrin::UserPtr& owner);
    bool storeEntry(const Vsr::EntryPtr& entry);
    bool removeEntry(Ice::Long entryId);
    Ice::Long insertFolder(const Vsr::FolderPtr& folder, const Korrin::UserPtr& owner);
    /// The folder named by a path of folder names ("Servers/Web"); 0 for
    /// the root or an unknown path.
    Ice::Long folderByPath(const QString& path) const;
    void lockEntry(Ice::Long entryId, Vsr::LockType lock);
    void unlockEntry(Ice::Long entryId);
    Vsr::LockType lockOf(Ice::Long entryId) const;

    /// The item (entry or folder) with that id, as an access-control target.
    Korrin::ACLTargetPtr item(Ice::Long itemId) const;
    /// True when the caller holds the item's right suffix (".read"...).
    bool may(const Ice::Current& current, const Korrin::ACLTargetPtr& item, const QString& suffix) const;

    // Clone jobs: source entry id to job id.
    Vsr::LongIntMap cloneJobs() const;
    /// Runs work as a job of the platform (at once when there is no job
    /// runner) for entryId, announcing it with jobStarted; finish runs
    /// when the job has finished and answers whether it succeeded; ended,
    /// when given, runs after it however the job ended. The job's id.
    Ice::Int runJob(Ice::Long entryId, const QString& title, std::function<bool()> finish,
                    std::function<void()> ended = {});

    /// Marks an entry busy with status (4 being exported, 5 being cloned)
    /// until the same status is released as many times; the entry's own
    /// status comes back once nothing holds it. Each change is announced.
    void holdStatus(Ice::Long entryId, int status);
    void releaseStatus(Ice::Long entryId, int status);
    bool isHeld(Ice::Long entryId) const;

    /// The folder of the disk images of the entry with that UUID; nothing
    /// when uuid is not exactly a UUID.
    std::optional<QString> diskFolder(const QString& uuid) const;
    /// Size of an entity entry's files, or of a topology's entities.
    qint64 sizeOf(const Vsr::EntryPtr& entry) const;

signals:
    void entryChanged(Ice::Long entryId);
    void entryRemoved(Ice::Long entryId);
    void entryAdded(Ice::Long entryId);
    void entryLocked(Ice::Long entryId, Ice::Int lockType);
    void entryUnlocked(Ice::Long entryId);
    void entryACLsChanged(Ice::Long entryId, Korrin::ACLList acls);
    void folderChanged(Ice::Long folderId);
    void folderRemoved(Ice::Long folderId);
    void folderAdded(Ice::Long folderId);
    void folderACLsChanged(Ice::Long folderId, Korrin::ACLList acls);
    void jobStarted(Ice::Long entryId, Ice::Int jobId);
    void jobSucceeded(Ice::Long entryId, Ice::Int jobId);

private:
    /// The entries as stored (shared, not copied), for reading their ids
    /// and access lists only.
    QList<Vsr::EntryPtr> _storedEntries() const;
    void _index(const Vsr::EntryPtr& stored);
    void _unindex(const Vsr::EntryPtr& stored);
    bool _accepts(const Vsr::EntryPtr& entry) const;
    /// Checks the files a domain names (disks, CD-ROMs, kernel) and makes
    /// the disk images it lacks.
    bool _checkFiles(const Vsr::EntryPtr& entry, QString* error) const;
    /// True when the caller may create items: the platform itself, or a
    /// client with a session.
    bool _mayCreate(const Ice::Current& current) const;
    /// The hierarchical set of a new item: its owner's, or the top set for
    /// the platform's own items.
    static Ice::Long _itemSet(const Korrin::UserPtr& owner);
    void _grantOwner(const Korrin::ACLTargetPtr& item, const Korrin::UserPtr& owner, const QString& right);
    static qint64 _now();

    Platform& _platform;
    Kind _kind;
    /// The entries held by the catalog, whose values are never handed out.
    QMap<Ice::Long, Vsr::EntryPtr> _entries;
    /// The ids of _entries by UUID.
    QMultiHash<QString, Ice::Long> _idsByUuid;
    QMap<Ice::Long, Vsr::FolderPtr> _folders;
    Vsr::LockTypeLongHash _locks;
    Vsr::LongIntMap _cloneJobs;

    struct StatusHold
    {
        /// The entry's status before the first hold.
        int resting = 0;
        /// How many holds each busy status has.
        QMap<int, int> counts;
    };
    QHash<Ice::Long, StatusHold> _holds;
};

} // namespace LocalMaster
