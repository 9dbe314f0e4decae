/*
 * Turns the JSON description of each seeded topology into a catalog entry with entities, wires and
 * links. The entry is put together in memory first and reaches the catalog only when every part
 * was found, so a topology is added whole or skipped. Its layout is written last, under the id the
 * catalog assigned.
 */
#include <localmaster/topology/TopologySeed.h>

#include <localmaster/core/Platform.h>
#include <localmaster/topology/LayoutFile.h>

#include <QDateTime>
#include <QJsonArray>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcTopologySeed, "localmaster.topology.seed")

namespace LocalMaster
{

namespace
{

// A copy of the catalog's entity entry with that UUID, or null.
Vsr::EntityEntryPtr catalogEntity(EntryStore* store, const QString& uuid)
{
    // The cast gives null for an unknown uuid as well as for an entry of another kind. The clone
    // keeps its actual type, so install can still tell a wire from another entity, and changes to
    // it do not touch the catalog's object.
    const Vsr::EntityEntryPtr entry = Vsr::EntityEntryPtr::dynamicCast(store->entryByUuid(uuid));
    return entry ? Vsr::EntityEntryPtr::dynamicCast(entry->ice_clone()) : Vsr::EntityEntryPtr();
}

// Names one end of a wire as "key:end", where end 0 is the "from" side and 1 the "to" side. The
// "to" end of the third wire, with key 2, becomes "2:1".
Vsr::TopologyLink link(const QString& entityPlug, int wireKey, int end)
{
    Vsr::TopologyLink result;
    result.entityPlug = entityPlug;
    result.wirePlug = QStringLiteral("%1:%2").arg(wireKey).arg(end);
    return result;
}

} // namespace

int TopologySeed::install(Platform& platform, const QJsonObject& seed)
{
    EntryStore* store = platform.entries();
    if (!store) {
        return 0;
    }
    int added = 0;
    // A seed without "topologies" gives an empty array, so the result is 0.
    for (const QJsonValue& value : seed.value(QStringLiteral("topologies")).toArray()) {
        const QJsonObject object = value.toObject();
        const QString uuid = object.value(QStringLiteral("uuid")).toString();
        const QString name = object.value(QStringLiteral("name")).toString();
        // Makes repeated runs harmless: a topology added earlier is found by its uuid and left as
        // it is. The same applies to a uuid that occurs twice in one seed, once the first has been
        // added.
        if (uuid.isEmpty() || store->entryByUuid(uuid)) {
            continue;
        }
        Vsr::TopologyEntryPtr entry = new Vsr::TopologyEntry;
        entry->name = name;
        entry->shortName = object.value(QStringLiteral("shortName")).toString();
        entry->description = object.value(QStringLiteral("description")).toString();
        entry->uuid = uuid;
        entry->persistent = object.value(QStringLiteral("persistent")).toBool();
        entry->parentId = store->topologyFolder(object.value(QStringLiteral("folder")).toString());
        entry->createdOn = QDateTime::currentMSecsSinceEpoch();
        entry->modifiedOn = entry->createdOn;
        for (const QJsonValue& tag : object.value(QStringLiteral("tags")).toArray()) {
            entry->tags.append(tag.toString());
        }
        bool complete = true;
        const QJsonArray entities = object.value(QStringLiteral("entities")).toArray();
        // The position in the array becomes the entity's key, so reordering the seed's entities
        // changes their keys.
        for (int key = 0; key < entities.size(); ++key) {
            const QString entityUuid = entities.at(key).toObject().value(QStringLiteral("entry")).toString();
            const Vsr::EntityEntryPtr entity = catalogEntity(store, entityUuid);
            // A wire listed among the entities counts as a missing part, since wires have their
            // own array and map.
            if (!entity || Vsr::WireEntryPtr::dynamicCast(entity)) {
                complete = false;
                break;
            }
            entry->entities[key] = entity;
        }
        const QJsonArray wires = object.value(QStringLiteral("wires")).toArray();
        // Testing complete here skips the wires when an entity was already missing. Wire keys
        // count from 0 independently of the entity keys.
        for (int key = 0; complete && key < wires.size(); ++key) {
            const QJsonObject wire = wires.at(key).toObject();
            const Vsr::WireEntryPtr wireEntry = Vsr::WireEntryPtr::dynamicCast(
                catalogEntity(store, wire.value(QStringLiteral("entry")).toString()));
            if (!wireEntry) {
                complete = false;
                break;
            }
            entry->wires[key] = wireEntry;
            // Each wire adds two links, and the plug names in "from" and "to" are taken over
            // unchecked from the seed.
            entry->links.append(link(wire.value(QStringLiteral("from")).toString(), key, 0));
            entry->links.append(link(wire.value(QStringLiteral("to")).toString(), key, 1));
        }
        if (!complete) {
            qCWarning(lcTopologySeed).noquote()
                << QStringLiteral("Topology '%1' not seeded: the catalog lacks one of its entities").arg(name);
            continue;
        }
        // Seeded topologies are added without a user. An id of 0 means the catalog refused the
        // entry, which is then neither counted nor given a layout.
        const Ice::Long id = store->addEntry(entry, Korrin::UserPtr());
        if (id == 0) {
            continue;
        }
        LayoutFile::write(platform, id, object.value(QStringLiteral("layout")).toObject());
        ++added;
    }
    return added;
}

} // namespace LocalMaster
