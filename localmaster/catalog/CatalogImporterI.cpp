/*
 * Turns files of one archive folder into new catalog entries and catalog entries into files. Names
 * that come with a request pass through _file(), which refuses anything but a plain file name.
 * Imports copy what the archive holds, let the stores create the entries and then apply the access
 * lists. Exports read the entries on behalf of the caller and end in _write(), which checks the
 * owner of an existing file and writes under the platform's mutex. A topology archive is written
 * after the answer, an entity entry before it.
 */
#include <localmaster/catalog/CatalogImporterI.h>

#include <localmaster/catalog/CatalogArchive.h>
#include <localmaster/catalog/CatalogFiles.h>
#include <localmaster/catalog/CatalogStore.h>
#include <localmaster/core/Platform.h>

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutexLocker>

#include <memory>

Q_LOGGING_CATEGORY(lcCatalogImporter, "localmaster.catalog.importer")

namespace LocalMaster
{

namespace
{
// Bit 0 of the import flags: the imported machines get new MAC addresses.
const int NewMacAddresses = 1;
// The status of a topology entry while it is being exported.
const int BeingExported = 4;

// The comparison is case-sensitive: "disk.ova" is an image, "disk.OVA" is not.
bool isImage(const QString& name)
{
    return name.endsWith(QLatin1String(".ova")) || name.endsWith(QLatin1String(".ovf"));
}
} // namespace

CatalogImporterI::CatalogImporterI(CatalogStore* entities, CatalogStore* topologies) :
    _entities(entities),
    _topologies(topologies),
    _folder(entities->platform().dataDirectory(QStringLiteral("archives")))
{
}

std::optional<QString> CatalogImporterI::_file(const QString& name) const
{
    return CatalogFiles::fileIn(_folder, name);
}

// A file that a client would replace must be readable as an archive, since its owner is stored
// inside it; an unreadable one is therefore kept. Calls that do not come from a client are not
// checked.
bool CatalogImporterI::_mayReplace(const QString& path, bool client, Ice::Long owner) const
{
    const QFileInfo info(path);
    // exists() follows links and is false for a link without a target, so links are tested
    // separately.
    if (!client || !(info.exists() || info.isSymLink())) {
        return true;
    }
    CatalogArchive existing;
    if (!existing.read(_entities->platform().communicator(), path) || existing.owner != owner) {
        qCWarning(lcCatalogImporter).noquote()
            << QStringLiteral("Archive %1 not replaced: it belongs to another user").arg(info.fileName());
        return false;
    }
    return true;
}

// Takes the owner from the request. A client without a known user is refused here, because it
// would otherwise write with owner 0, the value used for the platform's own calls.
bool CatalogImporterI::_write(CatalogArchive& archive, const QString& path, const Ice::Current& current)
{
    Platform& platform = _entities->platform();
    const bool client = Platform::isClientRequest(current);
    const Korrin::UserPtr caller = platform.caller(current);
    if (client && !caller) {
        return false;
    }
    return _write(archive, path, client, caller ? caller->id : 0);
}

// Needs no request, so that an export can call it after its request has been answered.
bool CatalogImporterI::_write(CatalogArchive& archive, const QString& path, bool client, Ice::Long owner)
{
    archive.owner = owner;
    // Checked and written under the lock: two exports under one name never
    // both pass the check.
    QMutexLocker locker(&_entities->platform().mutex());
    return _mayReplace(path, client, owner) && archive.write(path);
}

// Lists the topology archives sorted by file name. Links, unsafe names and files that cannot be
// read as archives are left out, so one damaged file does not spoil the list.
Vsr::ImportableArchiveList CatalogImporterI::getArchiveList(const Ice::Current&)
{
    Vsr::ImportableArchiveList archives;
    const QFileInfoList files = QDir(_folder).entryInfoList(
        { QStringLiteral("*") + QLatin1String(CatalogArchive::TopologySuffix) }, QDir::Files | QDir::NoSymLinks,
        QDir::Name);
    for (const QFileInfo& info : files) {
        CatalogArchive archive;
        if (!CatalogFiles::isSafeName(info.fileName())
            || !archive.read(_entities->platform().communicator(), info.filePath())) {
            continue;
        }
        Vsr::ImportableArchivePtr importable = new Vsr::ImportableArchive;
        importable->path = info.fileName();
        importable->size = info.size();
        importable->kind = Vsr::ImportableKindFile;
        // An archive without a descriptor gets one made from its content, titled after the file
        // without its last suffix: "lab.v2.vsa" becomes "lab.v2".
        importable->descriptor = archive.descriptor
            ? archive.descriptor
            : CatalogArchive::describe(info.completeBaseName(), archive.entities, archive.topologies);
        archives.append(importable);
    }
    return archives;
}

// Lists images and exported entity entries. Images are shown by name without being opened, while
// an entry file is read, and is left out when it is unreadable or holds no entity.
Vsr::ImportableEntryList CatalogImporterI::getEntryList(const Ice::Current&)
{
    Vsr::ImportableEntryList entries;
    const QFileInfoList files = QDir(_folder).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& info : files) {
        if (!CatalogFiles::isSafeName(info.fileName())) {
            continue;
        }
        Vsr::ImportableEntryPtr importable;
        if (isImage(info.fileName())) {
            // An image is named by its file: the client sends that name back.
            importable = new Vsr::ImportableOvfEntry;
            Vsr::DomainEntryPtr domain = new Vsr::DomainEntry;
            domain->name = info.completeBaseName();
            domain->uuid = info.fileName();
            importable->entry = domain;
        } else if (info.fileName().endsWith(QLatin1String(CatalogArchive::EntrySuffix))) {
            CatalogArchive archive;
            if (!archive.read(_entities->platform().communicator(), info.filePath()) || archive.entities.isEmpty()) {
                continue;
            }
            importable = new Vsr::ImportableEntry;
            // An entry file is represented by its first entity, the same one that _importEntry()
            // takes.
            importable->entry = archive.entities.first();
        } else {
            continue;
        }
        importable->path = info.fileName();
        importable->size = info.size();
        importable->kind = Vsr::ImportableKindFile;
        entries.append(importable);
    }
    return entries;
}

// The class of the importable decides the route. An archive is imported once for each element of
// options, whereas a single entry, which includes images, uses the first element or the defaults.
// Null and other classes give false.
bool CatalogImporterI::importData(const Vsr::ImportablePtr& importable, const QString& entityStorage,
                                  const QString& topologyStorage, const Vsr::ImportOptionsList& options,
                                  const Ice::Current& current)
{
    if (!importable) {
        return false;
    }
    if (Vsr::ImportableArchivePtr::dynamicCast(importable)) {
        const std::optional<QString> path = _file(importable->path);
        // The suffix is checked so that another file of the folder, such as an image, is not taken
        // for an archive.
        if (!path || !importable->path.endsWith(QLatin1String(CatalogArchive::TopologySuffix))) {
            return false;
        }
        return _importArchive(*path, entityStorage, topologyStorage, options, current);
    }
    if (const Vsr::ImportableEntryPtr entry = Vsr::ImportableEntryPtr::dynamicCast(importable)) {
        return _importEntry(entry, entityStorage, options.isEmpty() ? Vsr::ImportOptions() : options.first(),
                            current);
    }
    return false;
}

Ice::Long CatalogImporterI::_addEntity(const Vsr::EntityEntryPtr& entry, const QString& storage,
                                       const Vsr::ImportOptions& options, const Ice::Current& current)
{
    // The caller's entry stays untouched: an archive's entries are used again for the next copy,
    // and _importArchive() still needs the old UUID as its key.
    const Vsr::EntityEntryPtr copy = Vsr::EntityEntryPtr::dynamicCast(CatalogFiles::copy(entry));
    // The copy drops what tied it to its former place: its UUID, its parent folder and its saved
    // state. The storage is the one chosen for this import.
    copy->uuid.clear();
    copy->parentId = 0;
    copy->path = CatalogStore::storageKey(storage);
    copy->hasSaveState = false;
    // Without this flag the machine keeps the addresses of the archive, also when several copies
    // are made.
    if (options.flags & NewMacAddresses) {
        if (const Vsr::MachineEntryPtr machine = Vsr::MachineEntryPtr::dynamicCast(copy)) {
            for (auto it = machine->netcards.begin(); it != machine->netcards.end(); ++it) {
                it.value().macAddress.clear();
            }
        }
    }
    QString error;
    const Ice::Long id = _entities->createEntry(copy, current, &error);
    if (id == 0) {
        qCWarning(lcCatalogImporter).noquote() << QStringLiteral("Entry %1 not imported: %2").arg(entry->name, error);
    }
    return id;
}

// Sets the given lists on a freshly imported item. An empty list means that nothing was asked for
// and leaves the item's lists alone. A refusal for lack of rights is logged and returned as false;
// the item itself stays in the catalog.
bool CatalogImporterI::_applyAcls(CatalogStore* store, Ice::Long itemId, const Korrin::ACLList& acls,
                                  const Ice::Current& current)
{
    if (acls.isEmpty()) {
        return true;
    }
    Korrin::ACLList lists = acls;
    for (Korrin::AccessControlList& list : lists) {
        // The lists may still name another item as target; itemId says which one is meant now.
        list.target.clear();
    }
    // The creator's own list stays beside the given ones.
    for (const Korrin::AccessControlList& own : store->acls(itemId, Ice::Current())) {
        bool given = false;
        for (const Korrin::AccessControlList& list : lists) {
            given = given || list.subject == own.subject;
        }
        // A given list wins over the item's own list for the same subject. With a list given for
        // A, and own lists for A and B, the result is the given one for A and the own one for B.
        if (!given) {
            lists.append(own);
        }
    }
    try {
        return store->setAcls(itemId, lists, current);
    } catch (const Vsr::RightError& error) {
        qCWarning(lcCatalogImporter).noquote() << error.message;
        return false;
    }
}

// For each copy the entities are created first and the topologies after them, because a topology
// has to point at the new entities. A failed creation ends the import at once and leaves in place
// what was created before it. Refused access lists let the import go on but turn the result into
// false.
bool CatalogImporterI::_importArchive(const QString& path, const QString& entityStorage,
                                      const QString& topologyStorage, const Vsr::ImportOptionsList& options,
                                      const Ice::Current& current)
{
    CatalogArchive archive;
    if (!archive.read(_entities->platform().communicator(), path)) {
        return false;
    }
    // No options at all still means one copy, with default options.
    const Vsr::ImportOptionsList copies = options.isEmpty() ? Vsr::ImportOptionsList{ Vsr::ImportOptions() } : options;
    bool complete = true;
    for (int copy = 0; copy < copies.size(); ++copy) {
        // The value is the index of the copy about to start, not a percentage: three copies report
        // 0, 1 and 2.
        emit progressUpdated(copy);
        const Vsr::ImportOptions& option = copies.at(copy);
        // Each copy has entity entries of its own, found by their old UUID.
        QHash<QString, Vsr::EntityEntryPtr> imported;
        for (const Vsr::EntityEntryPtr& entry : archive.entities) {
            const Ice::Long id = _addEntity(entry, entityStorage, option, current);
            if (id == 0) {
                return false;
            }
            // The entry is fetched back from the store, so the topology gets the stored entity and
            // not the archived one.
            imported.insert(entry->uuid, Vsr::EntityEntryPtr::dynamicCast(_entities->entry(id)));
        }
        for (const Vsr::TopologyEntryPtr& topology : archive.topologies) {
            const Vsr::TopologyEntryPtr made = Vsr::TopologyEntryPtr::dynamicCast(CatalogFiles::copy(topology));
            made->uuid.clear();
            made->parentId = 0;
            made->path = CatalogStore::storageKey(topologyStorage);
            // The chosen name goes to the topology; its entities keep their archived names. A name
            // of nothing but blanks counts as none.
            if (!option.name.trimmed().isEmpty()) {
                made->name = option.name;
            }
            for (auto it = made->entities.begin(); it != made->entities.end(); ++it) {
                // Entities are matched by the UUID they had in the archive. A slot that is null or
                // has no match stays as it was copied.
                const Vsr::EntityEntryPtr entity = it->second ? imported.value(it->second->uuid) : nullptr;
                if (entity) {
                    it->second = entity;
                }
            }
            QString error;
            const Ice::Long id = _topologies->createEntry(made, current, &error);
            if (id == 0) {
                qCWarning(lcCatalogImporter).noquote()
                    << QStringLiteral("Topology %1 not imported: %2").arg(made->name, error);
                return false;
            }
            // _applyAcls() stands before complete on purpose: the other way round, one failure
            // would make && skip the access lists of all later topologies.
            complete = _applyAcls(_topologies, id, option.acls, current) && complete;
        }
    }
    return complete;
}

// Builds or reads one entity, renames it if asked and adds it with its access lists. The result is
// false if either step fails, so false does not prove that no entry was made.
bool CatalogImporterI::_importEntry(const Vsr::ImportableEntryPtr& importable, const QString& entityStorage,
                                    const Vsr::ImportOptions& options, const Ice::Current& current)
{
    // The client names an entry by its UUID or an image by its file name.
    const QString name = importable->path;
    Vsr::EntityEntryPtr entry;
    if (isImage(name)) {
        const std::optional<QString> path = _file(name);
        if (!path || !QFileInfo(*path).isFile()) {
            return false;
        }
        // The image itself is not opened. The machine gets fixed values, 1 GiB of memory (1048576
        // KiB), one processor and one disk, and is named after the file.
        Vsr::DomainEntryPtr domain = new Vsr::DomainEntry;
        domain->name = QFileInfo(*path).completeBaseName();
        domain->domainType = QStringLiteral("kvm");
        domain->memory = 1048576; // kiB
        domain->vcpuCount = 1;
        Vsr::Disk disk;
        disk.type = QStringLiteral("file");
        disk.device = QStringLiteral("disk");
        disk.source = QStringLiteral("disk0");
        disk.bus = QStringLiteral("sata");
        disk.driverName = QStringLiteral("qemu");
        disk.driverType = QStringLiteral("qcow2");
        domain->disks.append(disk);
        entry = domain;
    } else {
        // A bare UUID gets the entry suffix, while a name that already ends in it is used
        // unchanged: "abc" and "abc.vse" both lead to "abc.vse".
        const std::optional<QString> path = _file(name.endsWith(QLatin1String(CatalogArchive::EntrySuffix))
                                                      ? name
                                                      : name + QLatin1String(CatalogArchive::EntrySuffix));
        CatalogArchive archive;
        if (!path || !archive.read(_entities->platform().communicator(), *path) || archive.entities.isEmpty()) {
            return false;
        }
        entry = archive.entities.first();
    }
    if (!options.name.trimmed().isEmpty()) {
        // This changes the entry held in memory; the archive file keeps its name for the next
        // import.
        entry->name = options.name;
    }
    const Ice::Long id = _addEntity(entry, entityStorage, options, current);
    return id != 0 && _applyAcls(_entities, id, options.acls, current);
}

bool CatalogImporterI::exportData(const Vsr::DescriptorPtr& descriptor, bool, const Ice::Current& current)
{
    if (const Vsr::ArchiveDescriptorPtr archive = Vsr::ArchiveDescriptorPtr::dynamicCast(descriptor)) {
        return _exportTopology(archive, current);
    }
    if (const Vsr::EntityEntryDescriptorPtr entry = Vsr::EntityEntryDescriptorPtr::dynamicCast(descriptor)) {
        return _exportEntry(entry, current);
    }
    return false;
}

// Checks and collects everything before the answer and leaves the writing to a delayed call. True
// therefore means that the export has started, not that the file exists; a later write failure
// appears in the log alone.
bool CatalogImporterI::_exportTopology(const Vsr::ArchiveDescriptorPtr& descriptor, const Ice::Current& current)
{
    const std::optional<QString> path = _file(descriptor->name + QLatin1String(CatalogArchive::TopologySuffix));
    if (!path) {
        return false;
    }
    Platform& platform = _entities->platform();
    const bool client = Platform::isClientRequest(current);
    const Korrin::UserPtr caller = platform.caller(current);
    if (client && !caller) {
        return false;
    }
    const Ice::Long owner = caller ? caller->id : 0;
    // Shared, because the delayed call below still needs the archive after this method has
    // returned.
    auto archive = std::make_shared<CatalogArchive>();
    QStringList uuids;
    for (const Vsr::ArchiveEntryRecord& record : descriptor->entries) {
        uuids.append(record.uuid);
    }
    for (const Vsr::ArchiveTopologyRecord& record : descriptor->topologies) {
        // The request is passed on to the read. One entry that cannot be read ends the export
        // here, before any status is held or file written.
        const Vsr::TopologyEntryPtr topology =
            Vsr::TopologyEntryPtr::dynamicCast(_topologies->readEntryByUuid(record.uuid, current));
        if (!topology) {
            return false;
        }
        archive->topologies.append(topology);
        for (const auto& pair : topology->entities) {
            // Entities used by a topology are added unless they are listed already: a descriptor
            // with A and a topology using A and B give A, B.
            if (pair.second && !uuids.contains(pair.second->uuid)) {
                uuids.append(pair.second->uuid);
            }
        }
    }
    for (const QString& uuid : uuids) {
        const Vsr::EntityEntryPtr entry = Vsr::EntityEntryPtr::dynamicCast(_entities->readEntryByUuid(uuid, current));
        if (!entry) {
            return false;
        }
        archive->entities.append(entry);
    }
    // The archive keeps its own copy of the descriptor, separate from the object that came with
    // the request.
    archive->descriptor = Vsr::ArchiveDescriptorPtr::dynamicCast(descriptor->ice_clone());
    {
        QMutexLocker locker(&platform.mutex());
        // This early check lets the caller learn of a refusal at once. _write() repeats it, since
        // another export may create the file during the delay. The block ends the lock before the
        // statuses are held.
        if (!_mayReplace(*path, client, owner)) {
            return false;
        }
    }
    // The topologies are being exported until the archive is written, after
    // the answer; a failure ends the export as well.
    QList<Ice::Long> exported;
    for (const Vsr::TopologyEntryPtr& topology : archive->topologies) {
        // The ids are remembered so that each status held here is released exactly once later.
        exported.append(topology->id);
        _topologies->holdStatus(topology->id, BeingExported);
    }
    const QString file = *path;
    // Whether the call came from a client and who owns the archive are captured as plain values,
    // so the delayed write applies the same ownership rule without the request.
    platform.later(ExportMs, [this, archive, file, client, owner, exported] {
        if (!_write(*archive, file, client, owner)) {
            qCWarning(lcCatalogImporter).noquote() << QStringLiteral("Archive %1 not written").arg(file);
        }
        // This runs whether or not the write succeeded, otherwise a failed export would leave its
        // topologies marked as being exported.
        for (Ice::Long id : exported) {
            _topologies->releaseStatus(id, BeingExported);
        }
    });
    return true;
}

// Writes a single entity at once, so the result tells whether the file was written. The file is
// named after the entity's UUID, which is how _importEntry() finds it again.
bool CatalogImporterI::_exportEntry(const Vsr::EntityEntryDescriptorPtr& descriptor, const Ice::Current& current)
{
    const Vsr::EntityEntryPtr entry =
        Vsr::EntityEntryPtr::dynamicCast(_entities->readEntryByUuid(descriptor->entry.uuid, current));
    const std::optional<QString> path =
        entry ? _file(entry->uuid + QLatin1String(CatalogArchive::EntrySuffix)) : std::nullopt;
    // An entry that could not be read and a UUID that is no plain file name both end here.
    if (!path) {
        return false;
    }
    CatalogArchive archive;
    archive.entities.append(entry);
    archive.descriptor = CatalogArchive::describe(entry->name, archive.entities, archive.topologies);
    return _write(archive, *path, current);
}

} // namespace LocalMaster
