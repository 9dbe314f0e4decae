/*
 * Turns a catalog topology into an archive descriptor in steps that build on each other. build()
 * first collects the topology's entities and the bases of linked clones, then writes a record for
 * each entry that has something to export, then the topology's own record, and last the folders
 * found by climbing from the entries' parents. Lookups and compression choices go through the
 * three virtual methods, so the descriptor depends on what the subclass returns. Folders come last
 * because they are derived from the finished entry records.
 */
#include "ExportDescriptorBuilder.h"

#include <libvsrclient/FolderEntry.h>

#include <QDebug>
#include <QList>

namespace Cpn
{

ExportDescriptorBuilder::~ExportDescriptorBuilder() = default;

QString ExportDescriptorBuilder::safeFileName(const QString& name)
{
    QString safe;
    safe.reserve(name.size());
    for (const QChar c : name) {
        const bool separator = c == QLatin1Char('/') || c == QLatin1Char('\\');
        const bool control = c.unicode() < 0x20 || c.unicode() == 0x7f;
        safe.append(separator || control ? QChar(QLatin1Char('_')) : c);
    }
    // Separators are already replaced at this point, so "../lab" has become ".._lab" and ends as
    // "__lab". A single leading dot survives this step and is handled by the next.
    safe.replace(QStringLiteral(".."), QStringLiteral("_"));
    if (safe.startsWith(QLatin1Char('.')))
        safe[0] = QLatin1Char('_');
    return safe;
}

QString ExportDescriptorBuilder::archiveName(const QString& uuid, const QString& name, const QDateTime& now)
{
    // The three values are filled in by one arg() call, so a "%1" inside a topology's name is kept
    // as text and not replaced in turn. The result is cleaned as a whole, since the name is free
    // text.
    return safeFileName(QStringLiteral("Topology-%1-%2-%3")
                            .arg(uuid, name, now.toString(QStringLiteral("yyyyMMdd-hhmmss"))));
}

// The topology must not be null: it is read at once, without a check.
Vsr::ArchiveDescriptorPtr ExportDescriptorBuilder::build(const Vsr::TopologyEntryPtr& topology,
                                                         const QString& newName, const QDateTime& now) const
{
    Vsr::ArchiveDescriptorPtr descriptor = new Vsr::ArchiveDescriptor;
    descriptor->createdOn = now.toMSecsSinceEpoch();
    descriptor->name = archiveName(topology->uuid, topology->name, now);

    QList<Vsr::EntityEntryPtr> exported;
    for (const auto& pair : topology->entities) {
        if (pair.second)
            exported.append(pair.second);
    }
    // This list keeps the topology's own entities apart from the bases appended to exported below;
    // the search for a base's clone further down relies on it.
    const QList<Vsr::EntityEntryPtr> entities = exported;

    // A linked clone needs the entry it was made from.
    QList<Vsr::EntityEntryPtr> bases;
    for (const Vsr::EntityEntryPtr& entity : entities) {
        const Vsr::DomainEntryPtr domain = Vsr::DomainEntryPtr::dynamicCast(entity);
        if (!domain || domain->linkedBaseUuid.isEmpty())
            continue;
        // The link is recorded before the base is looked up, so it stays in the descriptor even
        // when the base itself is left out.
        descriptor->linkedBaseUuids.insert(domain->uuid, domain->linkedBaseUuid);
        const Vsr::EntityEntryPtr base = entryByUuid(domain->linkedBaseUuid);
        if (!base) {
            qWarning() << "The base entry" << domain->linkedBaseUuid << "of" << domain->uuid
                       << "is not in the catalog; it is left out of the export";
            continue;
        }
        if (!bases.contains(base))
            bases.append(base);
    }
    exported.append(bases);

    Vsr::ArchiveTopologyRecord topologyRecord;
    for (const Vsr::EntityEntryPtr& entry : qAsConst(exported)) {
        // The UUID is listed before the template check, so the topology still names a template
        // that gets no entry record of its own.
        topologyRecord.entityUuids.append(entry->uuid);
        if (!entry->hasResources && entry->path.isEmpty()) {
            qDebug() << QStringLiteral("The entry %1 is a template without resources, no need to export")
                            .arg(entry->uuid);
            continue;
        }
        Vsr::ArchiveEntryRecord record;
        record.typeId = QString::fromStdString(entry->ice_id());
        record.name = entry->name;
        record.shortName = entry->shortName;
        record.description = entry->description;
        record.path = entry->path;
        record.uuid = entry->uuid;
        record.tags = entry->tags;
        record.parentId = entry->parentId;
        record.graphic = entry->graphic;
        if (!entry->graphic.isEmpty() && !descriptor->graphics.contains(entry->graphic))
            descriptor->graphics.append(entry->graphic);

        // A base has no row of its own: it follows its first linked clone.
        Vsr::EntityEntryPtr source = entry;
        for (const Vsr::EntityEntryPtr& entity : entities) {
            const Vsr::DomainEntryPtr domain = Vsr::DomainEntryPtr::dynamicCast(entity);
            if (domain && domain->linkedBaseUuid == entry->uuid) {
                source = entity;
                break;
            }
        }
        // For a base, source is now its first clone, so ticking that clone compresses both. The
        // archive file is still named after the entry itself: base B of clone A gives B.tar.gz.
        if (isCompressed(source->uuid)) {
            record.compression = Vsr::ArchiveCompressionTarGz;
            record.archiveFile = entry->uuid + QStringLiteral(".tar.gz");
        } else {
            record.compression = Vsr::ArchiveCompressionNone;
        }
        descriptor->entries.append(record);
    }

    topologyRecord.name = newName;
    topologyRecord.shortName = topology->shortName;
    topologyRecord.description = topology->description;
    topologyRecord.path = topology->path;
    topologyRecord.uuid = topology->uuid;
    topologyRecord.tags = topology->tags;
    descriptor->topologies.append(topologyRecord);

    // The folders that hold the entries, each with the folders above it.
    QList<VsrClient::FolderEntry*> folders;
    // Taken by reference because an entry whose folder is unknown is moved to the root, id 0, in
    // the descriptor itself.
    for (Vsr::ArchiveEntryRecord& record : descriptor->entries) {
        if (record.parentId == 0)
            continue;
        VsrClient::FolderEntry* current = folder(record.parentId);
        if (!current) {
            record.parentId = 0;
            continue;
        }
        // Stops at the root, at a folder already listed (its parents are
        // listed too) and at a parent that the catalog does not hold.
        while (current && !folders.contains(current)) {
            folders.append(current);
            current = current->parentId() == 0 ? nullptr : folder(current->parentId());
        }
    }
    for (VsrClient::FolderEntry* entry : qAsConst(folders)) {
        Vsr::ArchiveFolderRecord record;
        record.name = entry->name();
        record.shortName = entry->shortName();
        record.description = entry->description();
        record.tags = entry->tagsString().split(QStringLiteral(", "), Qt::KeepEmptyParts);
        record.id = entry->id();
        record.parentId = entry->parentId();
        descriptor->folders.append(record);
    }
    return descriptor;
}

} // namespace Cpn
