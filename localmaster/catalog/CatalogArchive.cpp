/*
 * Converts between an archive file and the owner, descriptor, entity entries and topology entries
 * held in memory. write encodes each value with Ice, wraps it in base64 and puts it into one JSON
 * document; read undoes these steps in reverse and gives up at the first value it cannot decode.
 * describe and record are separate from both: they build the descriptor from lists the caller
 * passes, and the caller has to store the result in the archive before writing.
 */
#include <localmaster/catalog/CatalogArchive.h>

#include <localmaster/catalog/CatalogFiles.h>
#include <localmaster/core/JsonReader.h>

#include <QtIce/QIceObject.h>

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace LocalMaster
{

namespace
{
// write stores this tag and read accepts no other, so changing it makes existing archives
// unreadable.
const char* const Format = "caprona-archive-1";
}

const char* const CatalogArchive::TopologySuffix = ".vsa";
const char* const CatalogArchive::EntrySuffix = ".vse";

bool CatalogArchive::read(const Ice::CommunicatorPtr& communicator, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QJsonObject root = JsonReader::object(file.readAll());
    if (root.value(QStringLiteral("format")).toString() != QLatin1String(Format)) {
        return false;
    }
    // Absent for the platform's own archives; otherwise a user id.
    const QJsonValue ownerValue = root.value(QStringLiteral("owner"));
    const std::optional<qint64> ownerId = JsonReader::integer(ownerValue);
    // A value that is present but does not read as an integer rejects the file, rather than
    // letting it pass as one of the platform's own with owner 0.
    if (!ownerValue.isUndefined() && !ownerId) {
        return false;
    }
    // Until here a false result leaves the object as it was. From here on the old contents are
    // gone, so after a later failure the members may be only partly filled.
    owner = ownerId.value_or(0);
    descriptor = nullptr;
    entities.clear();
    topologies.clear();
    const QByteArray encodedDescriptor =
        QByteArray::fromBase64(root.value(QStringLiteral("descriptor")).toString().toLatin1());
    // The descriptor is optional: a missing or empty one leaves the member null and reading goes
    // on, but one that fails to decode rejects the archive.
    if (!encodedDescriptor.isEmpty() && !CatalogFiles::decode(communicator, encodedDescriptor, descriptor)) {
        return false;
    }
    // A missing list counts as empty, yet a single entry that is undecodable or null rejects the
    // whole archive. Lookups such as entity() rely on this, as they dereference entries without a
    // check.
    for (const QJsonValue& value : root.value(QStringLiteral("entities")).toArray()) {
        Vsr::EntityEntryPtr entry;
        if (!CatalogFiles::decode(communicator, QByteArray::fromBase64(value.toString().toLatin1()), entry) || !entry) {
            return false;
        }
        entities.append(entry);
    }
    for (const QJsonValue& value : root.value(QStringLiteral("topologies")).toArray()) {
        Vsr::TopologyEntryPtr entry;
        if (!CatalogFiles::decode(communicator, QByteArray::fromBase64(value.toString().toLatin1()), entry) || !entry) {
            return false;
        }
        topologies.append(entry);
    }
    return true;
}

bool CatalogArchive::write(const QString& path) const
{
    QJsonObject root;
    root.insert(QStringLiteral("format"), QLatin1String(Format));
    if (owner != 0) {
        // JSON numbers are handled as doubles here, which hold integers exactly up to 2^53.
        root.insert(QStringLiteral("owner"), static_cast<double>(owner));
    }
    if (descriptor) {
        root.insert(QStringLiteral("descriptor"),
                    QString::fromLatin1(QIceObject::marshalSignalArgument(descriptor).toBase64()));
    }
    QJsonArray encodedEntities;
    for (const Vsr::EntityEntryPtr& entry : entities) {
        encodedEntities.append(QString::fromLatin1(QIceObject::marshalSignalArgument(entry).toBase64()));
    }
    root.insert(QStringLiteral("entities"), encodedEntities);
    QJsonArray encodedTopologies;
    for (const Vsr::TopologyEntryPtr& entry : topologies) {
        encodedTopologies.append(QString::fromLatin1(QIceObject::marshalSignalArgument(entry).toBase64()));
    }
    root.insert(QStringLiteral("topologies"), encodedTopologies);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    // QSaveFile remembers a failed write and makes commit() return false; the previous file at
    // path stays until commit() replaces it.
    file.write(QJsonDocument(root).toJson(QJsonDocument::Compact));
    return file.commit();
}

Vsr::EntityEntryPtr CatalogArchive::entity(const QString& uuid) const
{
    for (const Vsr::EntityEntryPtr& entry : entities) {
        if (entry->uuid == uuid) {
            return entry;
        }
    }
    return Vsr::EntityEntryPtr();
}

Vsr::ArchiveEntryRecord CatalogArchive::record(const Vsr::EntityEntryPtr& entry)
{
    Vsr::ArchiveEntryRecord record;
    // ice_id() gives the type of the actual object, so the record shows which kind of entry it
    // describes.
    record.typeId = QString::fromStdString(entry->ice_id());
    record.name = entry->name;
    record.shortName = entry->shortName;
    record.description = entry->description;
    record.path = entry->path;
    record.uuid = entry->uuid;
    record.compression = Vsr::ArchiveCompressionNone;
    record.tags = entry->tags;
    record.parentId = entry->parentId;
    record.graphic = entry->graphic;
    return record;
}

Vsr::ArchiveDescriptorPtr CatalogArchive::describe(const QString& name, const QList<Vsr::EntityEntryPtr>& entities,
                                                   const QList<Vsr::TopologyEntryPtr>& topologies)
{
    Vsr::ArchiveDescriptorPtr descriptor = new Vsr::ArchiveDescriptor;
    descriptor->name = name;
    descriptor->createdOn = QDateTime::currentMSecsSinceEpoch();
    for (const Vsr::EntityEntryPtr& entry : entities) {
        descriptor->entries.append(record(entry));
        // Each graphic is listed once: entries with graphics "a", "a" and "" give three records
        // but only one graphic.
        if (!entry->graphic.isEmpty() && !descriptor->graphics.contains(entry->graphic)) {
            descriptor->graphics.append(entry->graphic);
        }
    }
    for (const Vsr::TopologyEntryPtr& topology : topologies) {
        Vsr::ArchiveTopologyRecord record;
        record.name = topology->name;
        record.shortName = topology->shortName;
        record.description = topology->description;
        record.path = topology->path;
        record.uuid = topology->uuid;
        record.tags = topology->tags;
        for (const auto& pair : topology->entities) {
            // Null entities are skipped. The others are listed by UUID only and are not added to
            // the descriptor's entries, which come from the entities argument alone.
            if (pair.second) {
                record.entityUuids.append(pair.second->uuid);
            }
        }
        descriptor->topologies.append(record);
    }
    return descriptor;
}

} // namespace LocalMaster
