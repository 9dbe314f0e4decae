/*
 * Keeps the entries and folders of one catalog in memory, with their locks, busy statuses and
 * running clone jobs, and answers clients according to their rights. The client operations on
 * entries take an Ice::Current, check the request and then hand over to insertEntry, storeEntry or
 * removeEntry, which change the maps and emit the signals. The maps are guarded by the platform's
 * mutex; some methods take it again while holding it, so it has to be recursive. Entries and
 * folders draw their ids from one counter, and 0 means the top level as a parent and failure as a
 * result.
 */
#include <localmaster/catalog/CatalogStore.h>

#include <localmaster/catalog/CatalogFiles.h>
#include <localmaster/core/DataFolder.h>
#include <localmaster/core/Platform.h>

#include <korrin/server/ACLManagerI.h>
#include <korrin/server/HSetManagerI.h>
#include <korrin/server/MasterI.h>

#include <IceUtil/UUID.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>

#include <algorithm>

namespace LocalMaster
{

namespace
{

// The keys that insertEntry writes into an entry's path; storageKey maps what clients send to one
// of them.
const char* const LocalStorage = "local";
const char* const SharedStorage = "shared";
// What an entry's description costs besides its files.
const qint64 EntryBaseSize = 4096;

// Null when there is no master. Callers have to expect that: removals then skip the access rights,
// acls answers an empty list and setAcls returns false.
Korrin::ACLManagerI* aclManager()
{
    Korrin::MasterI* master = Korrin::MasterI::instance();
    return master ? master->aclManager() : nullptr;
}

} // namespace

// The signals carry these types under their Ice and Korrin names. Qt has to know a type by its
// name before it can queue such a signal to another thread.
CatalogStore::CatalogStore(Platform& platform, Kind kind, QObject* parent) :
    QObject(parent), _platform(platform), _kind(kind)
{
    qRegisterMetaType<qint64>("Ice::Long");
    qRegisterMetaType<Ice::Int>("Ice::Int");
    qRegisterMetaType<Korrin::ACLList>("Korrin::ACLList");
}

CatalogStore::Kind CatalogStore::kind() const
{
    return _kind;
}

Platform& CatalogStore::platform() const
{
    return _platform;
}

// Also the prefix of the finer rights: may() appends a suffix, so reading an entity asks for
// "veslora.entityentry.read".
QString CatalogStore::entryRight() const
{
    return _kind == EntityCatalog ? QStringLiteral("veslora.entityentry") : QStringLiteral("veslora.topologyentry");
}

// Maps each storage key to the title shown for it. storageKey searches it both ways, so the titles
// have to differ from each other.
Korrin::StringStringMap CatalogStore::fileStorages()
{
    Korrin::StringStringMap storages;
    storages.insert(QLatin1String(LocalStorage), QStringLiteral("Local storage"));
    storages.insert(QLatin1String(SharedStorage), QStringLiteral("Shared storage"));
    return storages;
}

// Accepts a key or a title, with or without the path ending. "shared:/" loses two characters and
// is found as the key "shared"; "Local storage:" loses one and is found by its title, which gives
// "local". Anything else gives an empty string, which insertEntry takes as local.
QString CatalogStore::storageKey(const QString& storage)
{
    // Clients write a storage path as its name followed by ":/" or ":".
    QString name = storage;
    if (name.endsWith(QLatin1String(":/"))) {
        name.chop(2);
    } else if (name.endsWith(QLatin1Char(':'))) {
        name.chop(1);
    }
    const Korrin::StringStringMap storages = fileStorages();
    if (storages.contains(name)) {
        return name;
    }
    return storages.key(name);
}

// Picks the hierarchical set a new item belongs to: the owner's, or without an owner the one with
// the lowest rank. Returns -1 if there is no manager or no set.
Ice::Long CatalogStore::_itemSet(const Korrin::UserPtr& owner)
{
    if (owner) {
        return owner->hSetId;
    }
    // The platform's own items belong to the top of the hierarchy.
    Korrin::MasterI* master = Korrin::MasterI::instance();
    if (!master || !master->hsetManager()) {
        return -1;
    }
    Ice::Long top = -1;
    Ice::Long topRank = 0;
    for (const Korrin::HierarchicalSet& set : master->hsetManager()->getHSets()) {
        // The first set is taken whatever its rank, so the initial topRank of 0 is no limit. With
        // ranks 3, 1 and 2 the choice goes from the first to the second and stays there; of two
        // equal ranks the earlier one is kept.
        if (top == -1 || set.rank < topRank) {
            top = set.id;
            topRank = set.rank;
        }
    }
    return top;
}

bool CatalogStore::_mayCreate(const Ice::Current& current) const
{
    // Whoever creates an item receives rights on it: a client needs a user.
    return !Platform::isClientRequest(current) || _platform.caller(current);
}

qint64 CatalogStore::_now()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// ---- the store itself -------------------------------------------------------

Vsr::EntryPtr CatalogStore::entry(Ice::Long entryId) const
{
    QMutexLocker locker(&_platform.mutex());
    // Callers get a copy, so they may change it freely; the stored entry changes only through
    // storeEntry and the status holds.
    return CatalogFiles::copy(_entries.value(entryId));
}

Vsr::EntryPtr CatalogStore::entryByUuid(const QString& uuid) const
{
    QMutexLocker locker(&_platform.mutex());
    if (uuid.isEmpty()) {
        return Vsr::EntryPtr();
    }
    // Entries stored back by other components may share a UUID: the oldest
    // one answers.
    const QList<Ice::Long> ids = _idsByUuid.values(uuid);
    if (ids.isEmpty()) {
        return Vsr::EntryPtr();
    }
    // With ids 12 and 7 under one UUID, entry 7 is returned, whatever order the index lists them
    // in.
    return CatalogFiles::copy(_entries.value(*std::min_element(ids.cbegin(), ids.cend())));
}

bool CatalogStore::hasUuid(const QString& uuid) const
{
    QMutexLocker locker(&_platform.mutex());
    return !uuid.isEmpty() && _idsByUuid.contains(uuid);
}

QList<Vsr::EntryPtr> CatalogStore::allEntries() const
{
    QMutexLocker locker(&_platform.mutex());
    QList<Vsr::EntryPtr> entries;
    entries.reserve(_entries.size());
    for (const Vsr::EntryPtr& entry : _entries) {
        entries.append(CatalogFiles::copy(entry));
    }
    return entries;
}

// Returns the stored objects themselves, without copying. The list may be walked after the lock is
// gone, but its entries must only be read.
QList<Vsr::EntryPtr> CatalogStore::_storedEntries() const
{
    QMutexLocker locker(&_platform.mutex());
    return _entries.values();
}

// Call with the mutex held. An empty UUID is left out, so entries without one are never found
// through the index.
void CatalogStore::_index(const Vsr::EntryPtr& stored)
{
    if (!stored->uuid.isEmpty()) {
        _idsByUuid.insert(stored->uuid, stored->id);
    }
}

void CatalogStore::_unindex(const Vsr::EntryPtr& stored)
{
    if (stored) {
        // Removes just this pair of UUID and id; another entry that shares the UUID stays in the
        // index.
        _idsByUuid.remove(stored->uuid, stored->id);
    }
}

bool CatalogStore::hasFolder(Ice::Long folderId) const
{
    QMutexLocker locker(&_platform.mutex());
    // 0 is the top level, which has no folder object and always exists.
    return folderId == 0 || _folders.contains(folderId);
}

bool CatalogStore::_accepts(const Vsr::EntryPtr& entry) const
{
    if (_kind == EntityCatalog) {
        return Vsr::EntityEntryPtr::dynamicCast(entry);
    }
    return Vsr::TopologyEntryPtr::dynamicCast(entry);
}

// Grants the item's bare right to the owner, named as subject "u." plus the user's id, so user 42
// becomes "u.42". Without an owner nothing is granted.
void CatalogStore::_grantOwner(const Korrin::ACLTargetPtr& item, const Korrin::UserPtr& owner, const QString& right)
{
    if (owner) {
        _platform.grant(item, QStringLiteral("u.%1").arg(owner->id), { right });
    }
}

// Adds a copy of the entry without checking rights, and mends what does not fit instead of
// refusing it: an unusable UUID, an unknown storage or a missing folder is replaced. Only a null
// entry or one of the wrong kind gives 0. Client requests come through createEntry, which is
// stricter.
Ice::Long CatalogStore::insertEntry(const Vsr::EntryPtr& entry, const Korrin::UserPtr& owner)
{
    if (!entry || !_accepts(entry)) {
        return 0;
    }
    const Vsr::EntryPtr stored = CatalogFiles::copy(entry);
    {
        // The UUID check and the insertion share one lock, so two additions at the same time
        // cannot both take the same UUID. hasUuid locks the mutex a second time.
        QMutexLocker locker(&_platform.mutex());
        stored->id = _platform.nextId();
        // Only UUIDs name an entry: they also name its folder of disk images.
        if (!DataFolder::isUuid(stored->uuid) || hasUuid(stored->uuid)) {
            stored->uuid = QString::fromStdString(IceUtil::generateUUID());
        }
        const QString storage = storageKey(stored->path);
        stored->path = storage.isEmpty() ? QLatin1String(LocalStorage) : storage;
        if (!_folders.contains(stored->parentId)) {
            stored->parentId = 0;
        }
        // A creation time the caller brought along is kept; 0 asks for the current time.
        if (stored->createdOn == 0) {
            stored->createdOn = _now();
        }
        stored->modifiedOn = stored->createdOn;
        // An owner's set replaces whatever the entry names. Without an owner a set already given
        // is kept, and only -1 is filled in.
        if (owner || stored->hSetId == -1) {
            stored->hSetId = _itemSet(owner);
        }
        _entries.insert(stored->id, stored);
        _index(stored);
    }
    // Every disk of an entry has its image, whoever added the entry.
    const Vsr::DomainEntryPtr domain = Vsr::DomainEntryPtr::dynamicCast(stored);
    if (const std::optional<QString> folder = domain ? diskFolder(domain->uuid) : std::nullopt) {
        for (const Vsr::Disk& disk : domain->disks) {
            const std::optional<QString> path = CatalogFiles::fileIn(*folder, disk.source);
            // An image that is already there is left alone, so disks filled before the entry was
            // added keep their content.
            if (path && !QFileInfo::exists(*path)) {
                CatalogFiles::writeDiskImage(*path);
            }
        }
    }
    // The grant comes before the signal, so that the owner's right is in place when clients react
    // to the new entry by reading it.
    _grantOwner(stored, owner, entryRight());
    emit entryAdded(stored->id);
    return stored->id;
}

// Replaces a stored entry with a copy of the given one and checks no rights. The id must already
// exist and the kind must fit the catalog; nothing is added here.
bool CatalogStore::storeEntry(const Vsr::EntryPtr& entry)
{
    if (!entry) {
        return false;
    }
    {
        QMutexLocker locker(&_platform.mutex());
        if (!_entries.contains(entry->id) || !_accepts(entry)) {
            return false;
        }
        const Vsr::EntryPtr stored = CatalogFiles::copy(entry);
        // A busy status stays until it is released.
        const auto hold = _holds.constFind(entry->id);
        const Vsr::EntryPtr previous = _entries.value(entry->id);
        // Taking the caller's status here would undo the hold, since callers work on copies that
        // may date from before it. The status to return to is kept in the hold and is not touched.
        if (hold != _holds.constEnd()) {
            stored->status = previous->status;
        }
        // The index holds only UUID and id, so it needs a change only when the UUID differs.
        if (previous->uuid != stored->uuid) {
            _unindex(previous);
            _index(stored);
        }
        _entries.insert(entry->id, stored);
    }
    emit entryChanged(entry->id);
    return true;
}

// Removes an entry with all that hangs on it, without asking whether it is in use; deleteEntry
// does that for clients. Files and access rights go after the entry has left the maps, when
// lookups no longer find it, and entryRemoved comes last.
bool CatalogStore::removeEntry(Ice::Long entryId)
{
    Vsr::EntryPtr removed;
    {
        QMutexLocker locker(&_platform.mutex());
        removed = _entries.take(entryId);
        if (!removed) {
            return false;
        }
        _unindex(removed);
        _holds.remove(entryId);
        if (_locks.remove(entryId)) {
            emit entryUnlocked(entryId);
        }
    }
    // Disk images belong to entities alone. A topology only refers to entities by UUID, so their
    // files stay when it goes.
    if (_kind == EntityCatalog) {
        if (const std::optional<QString> folder = diskFolder(removed->uuid)) {
            DataFolder::removeTree(_platform.dataDirectory(), *folder);
        }
    }
    if (Korrin::ACLManagerI* acl = aclManager()) {
        acl->targetRemoved(_platform.targetKey(removed));
    }
    emit entryRemoved(entryId);
    return true;
}

// Adds a copy of the folder under a new id, moving it to the top level if its parent is unknown.
// Both times are set to now, whatever the folder brought along.
Ice::Long CatalogStore::insertFolder(const Vsr::FolderPtr& folder, const Korrin::UserPtr& owner)
{
    if (!folder) {
        return 0;
    }
    const Vsr::FolderPtr stored = Vsr::FolderPtr::dynamicCast(folder->ice_clone());
    {
        QMutexLocker locker(&_platform.mutex());
        stored->id = _platform.nextId();
        if (!_folders.contains(stored->parentId)) {
            stored->parentId = 0;
        }
        stored->createdOn = _now();
        stored->modifiedOn = stored->createdOn;
        if (owner || stored->hSetId == -1) {
            stored->hSetId = _itemSet(owner);
        }
        _folders.insert(stored->id, stored);
    }
    _grantOwner(stored, owner, QStringLiteral("veslora.folder"));
    emit folderAdded(stored->id);
    return stored->id;
}

// Walks down from the top level one name at a time. For "/a//b" the empty parts are skipped: "a"
// is sought with parent 0, then "b" with the id of "a" as parent. A missing step gives 0, and so
// does an empty path, so callers cannot tell the top level from a path not found.
Ice::Long CatalogStore::folderByPath(const QString& path) const
{
    QMutexLocker locker(&_platform.mutex());
    Ice::Long parent = 0;
    for (const QString& name : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        Ice::Long found = 0;
        for (const Vsr::FolderPtr& folder : _folders) {
            if (folder->parentId == parent && folder->name == name) {
                found = folder->id;
                break;
            }
        }
        if (found == 0) {
            return 0;
        }
        parent = found;
    }
    return parent;
}

// A lock on an unknown entry is ignored, and a new lock replaces the old one. NOLOCK is never
// stored, so an entry in _locks is a locked one.
void CatalogStore::lockEntry(Ice::Long entryId, Vsr::LockType lock)
{
    if (lock == Vsr::NOLOCK) {
        unlockEntry(entryId);
        return;
    }
    {
        QMutexLocker locker(&_platform.mutex());
        if (!_entries.contains(entryId)) {
            return;
        }
        _locks.insert(entryId, lock);
    }
    emit entryLocked(entryId, static_cast<Ice::Int>(lock));
}

void CatalogStore::unlockEntry(Ice::Long entryId)
{
    {
        QMutexLocker locker(&_platform.mutex());
        // The signal is sent only if there was a lock to remove, so unlocking twice announces it
        // once.
        if (!_locks.remove(entryId)) {
            return;
        }
    }
    emit entryUnlocked(entryId);
}

Vsr::LockType CatalogStore::lockOf(Ice::Long entryId) const
{
    QMutexLocker locker(&_platform.mutex());
    return _locks.value(entryId, Vsr::NOLOCK);
}

// Finds an entry or a folder by id; the shared counter keeps the two from having the same number.
// The result is the stored object, not a copy, and is null for an unknown id.
Korrin::ACLTargetPtr CatalogStore::item(Ice::Long itemId) const
{
    QMutexLocker locker(&_platform.mutex());
    if (const Vsr::EntryPtr entry = _entries.value(itemId)) {
        return entry;
    }
    return _folders.value(itemId);
}

// Asks whether the caller has the item's right with the suffix added. A null item is refused, so
// callers can pass the result of a lookup without testing it first.
bool CatalogStore::may(const Ice::Current& current, const Korrin::ACLTargetPtr& item, const QString& suffix) const
{
    if (!item) {
        return false;
    }
    const QString prefix = Vsr::FolderPtr::dynamicCast(item) ? QStringLiteral("veslora.folder") : entryRight();
    return _platform.hasRight(current, item, prefix + suffix);
}

// Only a valid UUID yields a folder, so no other text ends up as a path below the disks directory.
std::optional<QString> CatalogStore::diskFolder(const QString& uuid) const
{
    if (!DataFolder::isUuid(uuid)) {
        return std::nullopt;
    }
    return CatalogFiles::fileIn(_platform.dataDirectory(QStringLiteral("disks")), uuid);
}

// An entity counts 4096 bytes plus its disk folder. A topology counts 4096 for itself and the same
// for each entity it names, plus that entity's folder if it is found. Two entities without images
// thus give 3 * 4096 = 12288.
qint64 CatalogStore::sizeOf(const Vsr::EntryPtr& entry) const
{
    if (!entry) {
        return 0;
    }
    if (const Vsr::TopologyEntryPtr topology = Vsr::TopologyEntryPtr::dynamicCast(entry)) {
        qint64 size = EntryBaseSize;
        EntryStore* entries = _platform.entries();
        for (const auto& pair : topology->entities) {
            const Vsr::EntryPtr source = entries && pair.second ? entries->entryByUuid(pair.second->uuid) : nullptr;
            const std::optional<QString> folder = source ? diskFolder(source->uuid) : std::nullopt;
            size += EntryBaseSize + (folder ? CatalogFiles::folderSize(*folder) : 0);
        }
        return size;
    }
    const std::optional<QString> folder = diskFolder(entry->uuid);
    return EntryBaseSize + (folder ? CatalogFiles::folderSize(*folder) : 0);
}

// ---- clone jobs ---------------------------------------------------------------

Vsr::LongIntMap CatalogStore::cloneJobs() const
{
    QMutexLocker locker(&_platform.mutex());
    return _cloneJobs;
}

// Runs finish as a job on the entry and returns the job's id. finish is called only if the job
// runner reports the job as finished, and jobSucceeded follows only if finish returns true. ended
// is called in either case, so it is the place for what must also happen after a failure.
Ice::Int CatalogStore::runJob(Ice::Long entryId, const QString& title, std::function<bool()> finish,
                              std::function<void()> ended)
{
    JobRunner* jobs = _platform.jobs();
    if (!jobs) {
        // Without a job runner the work is done at once, announced as a
        // job all the same.
        const Ice::Int jobId = _platform.nextSmallId();
        emit jobStarted(entryId, jobId);
        if (finish()) {
            emit jobSucceeded(entryId, jobId);
        }
        if (ended) {
            ended();
        }
        return jobId;
    }
    // Shared with the callback, which may run before startJob returns or long after runJob has,
    // when local variables would be gone.
    auto jobId = std::make_shared<Ice::Int>(0);
    auto done = std::make_shared<bool>(false);
    // Started without the lock held: the job runner is another component.
    *jobId = jobs->startJob(title, 3, [this, entryId, jobId, done, finish, ended](bool finished) {
        {
            QMutexLocker locker(&_platform.mutex());
            *done = true;
            // Another job may have been registered for the entry since. If job 4 ends while the
            // map holds job 9, the 9 has to stay.
            if (_cloneJobs.value(entryId) == *jobId) {
                _cloneJobs.remove(entryId);
            }
        }
        if (finished && finish()) {
            emit jobSucceeded(entryId, *jobId);
        }
        if (ended) {
            ended();
        }
    });
    {
        QMutexLocker locker(&_platform.mutex());
        // A job that ended before this point has already tried to unregister itself. Registering
        // it now would mark the entry as being cloned for good, and deleteEntry would keep
        // refusing it.
        if (*jobId != 0 && !*done) {
            _cloneJobs.insert(entryId, *jobId);
        }
    }
    emit jobStarted(entryId, *jobId);
    return *jobId;
}

// Gives the entry a busy status until releaseStatus is called with the same value. Holds are
// counted per status, and the lowest held value shows. An entry resting at 0 and held with 5, then
// 3, shows 5 and then 3; releasing 3 brings back 5, and releasing 5 brings back 0.
void CatalogStore::holdStatus(Ice::Long entryId, int status)
{
    {
        QMutexLocker locker(&_platform.mutex());
        const Vsr::EntryPtr entry = _entries.value(entryId);
        if (!entry) {
            return;
        }
        StatusHold& hold = _holds[entryId];
        // Only the first hold sees the entry's own status; later ones would save a busy status as
        // the one to return to.
        if (hold.counts.isEmpty()) {
            hold.resting = entry->status;
        }
        ++hold.counts[status];
        entry->status = hold.counts.firstKey();
    }
    emit entryChanged(entryId);
}

// A release without a matching hold does nothing, so it may come after the entry and its holds
// were removed.
void CatalogStore::releaseStatus(Ice::Long entryId, int status)
{
    {
        QMutexLocker locker(&_platform.mutex());
        auto hold = _holds.find(entryId);
        if (hold == _holds.end() || !hold->counts.contains(status)) {
            return;
        }
        if (--hold->counts[status] == 0) {
            hold->counts.remove(status);
        }
        // Worked out before the hold is erased, because the iterator is not valid afterwards.
        const int current = hold->counts.isEmpty() ? hold->resting : hold->counts.firstKey();
        if (hold->counts.isEmpty()) {
            _holds.erase(hold);
        }
        const Vsr::EntryPtr entry = _entries.value(entryId);
        if (!entry) {
            return;
        }
        entry->status = current;
    }
    emit entryChanged(entryId);
}

// True from the first hold to the last release, whatever status is shown; deleteEntry refuses the
// entry for that time.
bool CatalogStore::isHeld(Ice::Long entryId) const
{
    QMutexLocker locker(&_platform.mutex());
    return _holds.contains(entryId);
}

// ---- the catalog operations ----------------------------------------------------

Korrin::LongList CatalogStore::entryIds(const Ice::Current& current)
{
    Korrin::LongList ids;
    // The rights are checked without the lock.
    const QList<Vsr::EntryPtr> entries = _storedEntries();
    ids.reserve(entries.size());
    for (const Vsr::EntryPtr& entry : entries) {
        if (may(current, entry, QStringLiteral(".read"))) {
            ids.append(entry->id);
        }
    }
    return ids;
}

Korrin::StringList CatalogStore::entryUuids(const Ice::Current& current)
{
    Korrin::StringList uuids;
    for (const Vsr::EntryPtr& entry : _storedEntries()) {
        if (may(current, entry, QStringLiteral(".read"))) {
            uuids.append(entry->uuid);
        }
    }
    return uuids;
}

// An unknown id and a missing right both give null, so the caller does not learn which it was.
Vsr::EntryPtr CatalogStore::readEntry(Ice::Long entryId, const Ice::Current& current)
{
    const Vsr::EntryPtr found = entry(entryId);
    return may(current, found, QStringLiteral(".read")) ? found : Vsr::EntryPtr();
}

Vsr::EntryPtr CatalogStore::readEntryByUuid(const QString& uuid, const Ice::Current& current)
{
    const Vsr::EntryPtr found = entryByUuid(uuid);
    return may(current, found, QStringLiteral(".read")) ? found : Vsr::EntryPtr();
}

// Checks the files a domain entry names and creates the images of disks that have none. Other
// entries pass at once. error must not be null, as it is written whenever the result is false. All
// names are checked before the first image is written, so a rejected name leaves no file behind.
bool CatalogStore::_checkFiles(const Vsr::EntryPtr& entry, QString* error) const
{
    const Vsr::DomainEntryPtr domain = Vsr::DomainEntryPtr::dynamicCast(entry);
    if (!domain) {
        return true;
    }
    // Everything a machine reads is the platform's own: disk images of the
    // entry's folder, images of the ISO storage, kernels named by a plain
    // file name.
    QStringList sources;
    for (const Vsr::Disk& disk : domain->disks) {
        if (disk.type != QLatin1String("file") || !CatalogFiles::isSafeName(disk.source)) {
            *error = tr("Invalid disk name '%1'").arg(disk.source);
            return false;
        }
        if (sources.contains(disk.source)) {
            *error = tr("Two disks have the name '%1'").arg(disk.source);
            return false;
        }
        sources.append(disk.source);
    }
    IsoStore* isos = _platform.isos();
    for (const Vsr::Disk& cdrom : domain->cdroms) {
        // An empty source is a drive without a disc and is accepted. Without an ISO store any
        // named image is refused.
        if (!cdrom.source.isEmpty() && !(isos && isos->hasIso(cdrom.source))) {
            *error = tr("Unknown ISO image '%1'").arg(cdrom.source);
            return false;
        }
    }
    for (const QString& file : { domain->os.kernel, domain->os.initrd }) {
        if (!file.isEmpty() && !CatalogFiles::isSafeName(file)) {
            *error = tr("Invalid kernel or initrd '%1'").arg(file);
            return false;
        }
    }
    // Disks that are new get an image of their own.
    const std::optional<QString> folder = diskFolder(domain->uuid);
    if (!folder) {
        *error = tr("The entry has no valid UUID");
        return false;
    }
    for (const QString& source : sources) {
        const QString path = QDir(*folder).filePath(source);
        if (!QFileInfo::exists(path) && !CatalogFiles::writeDiskImage(path)) {
            *error = tr("The disk '%1' could not be created").arg(source);
            return false;
        }
    }
    return true;
}

// Adds an entry for a client, or returns 0 with the reason in error, which must not be null.
// Unlike insertEntry it refuses a missing folder instead of falling back to the top level. Adding
// to a folder needs the right to update that folder; the top level needs none.
Ice::Long CatalogStore::createEntry(const Vsr::EntryPtr& entry, const Ice::Current& current, QString* error)
{
    if (!entry || !_accepts(entry)) {
        *error = tr("This catalog does not hold entries of this kind");
        return 0;
    }
    if (entry->name.trimmed().isEmpty()) {
        *error = tr("The entry needs a name");
        return 0;
    }
    if (!_mayCreate(current)) {
        *error = tr("You are not allowed to create entries");
        return 0;
    }
    if (!hasFolder(entry->parentId)) {
        *error = tr("The destination folder does not exist");
        return 0;
    }
    if (entry->parentId != 0 && !may(current, item(entry->parentId), QStringLiteral(".updatefolder"))) {
        *error = tr("You are not allowed to add entries to this folder");
        return 0;
    }
    const Vsr::EntryPtr added = CatalogFiles::copy(entry);
    // The UUID is settled here, before _checkFiles, because it names the folder the images are
    // written to. insertEntry keeps it as long as it is still unused.
    if (!DataFolder::isUuid(added->uuid) || hasUuid(added->uuid)) {
        added->uuid = QString::fromStdString(IceUtil::generateUUID());
    }
    // The client's values for these do not count: 0 makes insertEntry set the current time, and a
    // new entry starts at rest.
    added->createdOn = 0;
    added->status = 0;
    if (const Vsr::MachineEntryPtr machine = Vsr::MachineEntryPtr::dynamicCast(added)) {
        MacAllocator* macs = _platform.macs();
        for (auto it = machine->netcards.begin(); it != machine->netcards.end(); ++it) {
            // An address the client gave is kept. Only empty ones are filled, and they stay empty
            // if there is no allocator.
            if (it.value().macAddress.isEmpty() && macs) {
                it.value().macAddress = macs->allocate();
            }
        }
    }
    if (!_checkFiles(added, error)) {
        return 0;
    }
    return insertEntry(added, _platform.caller(current));
}

Ice::Long CatalogStore::addEntry(const Vsr::EntryPtr& entry, const Ice::Current& current)
{
    QString error;
    return createEntry(entry, current, &error);
}

// Only the id is taken from the client's entry; rights and use are judged by the stored one.
bool CatalogStore::deleteEntry(const Vsr::EntryPtr& entry, const Ice::Current& current)
{
    if (!entry) {
        return false;
    }
    const Vsr::EntryPtr stored = this->entry(entry->id);
    if (!stored || !may(current, stored, QStringLiteral(".delete"))) {
        return false;
    }
    // An entry in use, being cloned or being exported stays.
    if (lockOf(stored->id) != Vsr::NOLOCK || cloneJobs().contains(stored->id) || isHeld(stored->id)) {
        return false;
    }
    return removeEntry(stored->id);
}

// Replaces an entry's description for a client. The stored entry must be of the same Ice type, so
// an update cannot turn one kind into another, and a locked entry is refused.
bool CatalogStore::updateEntry(const Vsr::EntryPtr& entry, const Ice::Current& current)
{
    if (!entry) {
        return false;
    }
    const Vsr::EntryPtr stored = this->entry(entry->id);
    if (!stored || entry->ice_id() != stored->ice_id() || !may(current, stored, QStringLiteral(".updateentry"))) {
        return false;
    }
    if (lockOf(stored->id) != Vsr::NOLOCK || entry->name.trimmed().isEmpty() || !hasFolder(entry->parentId)) {
        return false;
    }
    // The right on the target folder matters only when the entry moves. Leaving it where it is, or
    // moving it to the top level, asks for no folder right.
    if (entry->parentId != stored->parentId && entry->parentId != 0
        && !may(current, item(entry->parentId), QStringLiteral(".updatefolder"))) {
        return false;
    }
    const Vsr::EntryPtr updated = CatalogFiles::copy(entry);
    // What the platform owns stays as it is.
    updated->uuid = stored->uuid;
    updated->path = stored->path;
    updated->hSetId = stored->hSetId;
    updated->createdOn = stored->createdOn;
    updated->modifiedOn = _now();
    QString error;
    // Comes after the stored UUID is restored, so that images for added disks are created in the
    // entry's own folder.
    if (!_checkFiles(updated, &error)) {
        return false;
    }
    return storeEntry(updated);
}

Vsr::LockTypeLongHash CatalogStore::lockedEntries()
{
    QMutexLocker locker(&_platform.mutex());
    return _locks;
}

// A missing manager, an unknown item and a missing right all give an empty list.
Korrin::ACLList CatalogStore::acls(Ice::Long itemId, const Ice::Current& current)
{
    const Korrin::ACLTargetPtr target = item(itemId);
    Korrin::ACLManagerI* acl = aclManager();
    if (!acl || !may(current, target, QStringLiteral(".read"))) {
        return Korrin::ACLList();
    }
    return acl->getACLsForTarget(target);
}

bool CatalogStore::setAcls(Ice::Long itemId, const Korrin::ACLList& acls, const Ice::Current& current)
{
    const Korrin::ACLTargetPtr target = item(itemId);
    if (!target) {
        return false;
    }
    const bool isFolder = Vsr::FolderPtr::dynamicCast(target);
    if (!may(current, target, isFolder ? QStringLiteral(".updatefolder") : QStringLiteral(".updateentry"))) {
        throw Vsr::RightError(tr("You are not allowed to change the access rights of this item"));
    }
    Korrin::ACLManagerI* acl = aclManager();
    if (!acl) {
        return false;
    }
    const QString key = _platform.targetKey(target);
    QStringList subjects;
    // This loop ends before the first change, so a list for another item rejects the whole request
    // with nothing written. An empty target stands for this item.
    for (const Korrin::AccessControlList& list : acls) {
        // A list names this item only: nothing here changes another target.
        if (!list.target.isEmpty() && list.target != key) {
            throw Vsr::RightError(tr("An access-control list names another item"));
        }
        subjects.append(list.subject);
    }
    const Korrin::ACLList before = acl->getACLsForTarget(target);
    for (const Korrin::AccessControlList& list : before) {
        if (!subjects.contains(list.subject)
            && !acl->setACL(key, list.subject, Korrin::LongList(), list.hSetId, current)) {
            throw Vsr::RightError(tr("The access rights of %1 could not be removed").arg(list.subject));
        }
    }
    for (const Korrin::AccessControlList& list : acls) {
        bool exists = false;
        for (const Korrin::AccessControlList& old : before) {
            exists = exists || old.subject == list.subject;
        }
        // No rights for a subject that had no list: there is nothing to take away.
        if (list.rights.isEmpty() && !exists) {
            continue;
        }
        if (!acl->setACL(key, list.subject, list.rights, list.hSetId, current)) {
            throw Vsr::RightError(tr("The access rights of %1 could not be changed").arg(list.subject));
        }
    }
    // Read back from the manager, so that clients are told the rights it now holds and not the
    // ones requested.
    const Korrin::ACLList after = acl->getACLsForTarget(target);
    if (isFolder) {
        emit folderACLsChanged(itemId, after);
    } else {
        emit entryACLsChanged(itemId, after);
    }
    return true;
}

Ice::Long CatalogStore::entrySize(Ice::Long entryId, const Ice::Current& current)
{
    const Vsr::EntryPtr found = readEntry(entryId, current);
    return found ? sizeOf(found) : 0;
}

// ---- folders ------------------------------------------------------------------

Korrin::LongList CatalogStore::folderIds(Ice::Long parentId, const Ice::Current& current)
{
    QList<Vsr::FolderPtr> children;
    {
        QMutexLocker locker(&_platform.mutex());
        for (const Vsr::FolderPtr& folder : _folders) {
            if (folder->parentId == parentId) {
                children.append(folder);
            }
        }
    }
    Korrin::LongList ids;
    for (const Vsr::FolderPtr& folder : children) {
        if (may(current, folder, QStringLiteral(".read"))) {
            ids.append(folder->id);
        }
    }
    return ids;
}

Vsr::FolderPtr CatalogStore::readFolder(Ice::Long folderId, const Ice::Current& current)
{
    Vsr::FolderPtr folder;
    {
        QMutexLocker locker(&_platform.mutex());
        folder = _folders.value(folderId);
    }
    if (!folder || !may(current, folder, QStringLiteral(".read"))) {
        return Vsr::FolderPtr();
    }
    // A clone, as the stored folder must not change through what the caller does with it.
    return Vsr::FolderPtr::dynamicCast(folder->ice_clone());
}

Ice::Long CatalogStore::addFolder(const Vsr::FolderPtr& folder, const Ice::Current& current)
{
    if (!folder || folder->name.trimmed().isEmpty() || !hasFolder(folder->parentId) || !_mayCreate(current)) {
        return 0;
    }
    if (folder->parentId != 0 && !may(current, item(folder->parentId), QStringLiteral(".updatefolder"))) {
        return 0;
    }
    return insertFolder(folder, _platform.caller(current));
}

bool CatalogStore::deleteFolder(Ice::Long folderId, const Ice::Current& current)
{
    {
        QMutexLocker locker(&_platform.mutex());
        const Vsr::FolderPtr folder = _folders.value(folderId);
        // The emptiness check and the removal share one lock, so nothing can be put into the
        // folder in between.
        if (!folder || !may(current, folder, QStringLiteral(".delete"))) {
            return false;
        }
        // Only an empty folder goes: its entries would be lost otherwise.
        for (const Vsr::FolderPtr& other : _folders) {
            if (other->parentId == folderId) {
                return false;
            }
        }
        for (const Vsr::EntryPtr& entry : _entries) {
            if (entry->parentId == folderId) {
                return false;
            }
        }
        _folders.remove(folderId);
        if (Korrin::ACLManagerI* acl = aclManager()) {
            acl->targetRemoved(_platform.targetKey(folder));
        }
    }
    emit folderRemoved(folderId);
    return true;
}

// Renames or moves a folder. The client's folder is stored as a clone, with the set and creation
// time of the stored one put back. Moving into another folder also needs the right to update that
// folder.
bool CatalogStore::updateFolder(const Vsr::FolderPtr& folder, const Ice::Current& current)
{
    if (!folder || folder->name.trimmed().isEmpty()) {
        return false;
    }
    {
        QMutexLocker locker(&_platform.mutex());
        const Vsr::FolderPtr stored = _folders.value(folder->id);
        if (!stored || !may(current, stored, QStringLiteral(".updatefolder"))) {
            return false;
        }
        if (folder->parentId != stored->parentId) {
            if (!hasFolder(folder->parentId)
                || (folder->parentId != 0 && !may(current, item(folder->parentId), QStringLiteral(".updatefolder")))) {
                return false;
            }
            // A folder never moves below itself.
            for (Ice::Long parent = folder->parentId; parent != 0; parent = _folders.value(parent)->parentId) {
                if (parent == folder->id) {
                    return false;
                }
            }
        }
        const Vsr::FolderPtr updated = Vsr::FolderPtr::dynamicCast(folder->ice_clone());
        updated->hSetId = stored->hSetId;
        updated->createdOn = stored->createdOn;
        updated->modifiedOn = _now();
        _folders.insert(updated->id, updated);
    }
    emit folderChanged(folder->id);
    return true;
}

} // namespace LocalMaster
