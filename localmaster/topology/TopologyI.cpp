/*
 * Holds one live topology: its entities and wires by live id, the links between them, their
 * layouts, its entry and its access lists. Client calls check their right through allows(), change
 * the shared state under the platform mutex, and emit signals once the lock is released. The
 * entities themselves belong to the platform's entity host; links are kept as plug texts in the
 * two ends of each wire and mirrored in the host's used plugs. populate() turns a stored entry
 * into live items, saveForm() turns them back, and markSaved() then adopts the saved entry.
 */
#include <localmaster/topology/TopologyI.h>

#include <localmaster/core/Platform.h>
#include <localmaster/topology/LayoutFile.h>

#include <korrin/server/ACLManagerI.h>
#include <korrin/server/FileTransferI.h>
#include <korrin/server/MasterI.h>

#include <QDateTime>
#include <QDir>
#include <QLoggingCategory>
#include <QMutexLocker>
#include <QPointer>
#include <QUuid>

Q_LOGGING_CATEGORY(lcTopology, "localmaster.topology")

namespace LocalMaster
{

namespace
{

// Needed on a catalog entry to create an entity from it or to clone it, in addition to the right
// to change the topology.
const char* const EntityUseRight = "veslora.entityentry.read";

// Writes a plug as "owner:port", which _parsePlug() reads back. Port 3 of entity 41 is "41:3"; for
// a wire the second number is its end, 0 or 1. In a live topology the owner is a live id, in a
// saved entry it is a key.
QString plugText(Ice::Long owner, Ice::Long port)
{
    return QStringLiteral("%1:%2").arg(owner).arg(port);
}

} // namespace

// Works on a clone of the entry, so setting its id leaves the caller's object alone. A null entry
// is replaced by an empty one, which lets the other methods use _entry without a null check.
TopologyI::TopologyI(Platform& platform, Ice::Long topologyId, const Vsr::TopologyEntryPtr& entry,
                     Ice::Long entryId, const QString& ownerSession) :
    _platform(platform),
    _id(topologyId),
    _entryId(entryId),
    _entry(entry ? Vsr::TopologyEntryPtr::dynamicCast(entry->ice_clone()) : new Vsr::TopologyEntry),
    _ownerSession(ownerSession)
{
    _entry->id = entryId;
}

TopologyI::~TopologyI()
{
    // Both transfers are made on first request by getBackgroundImageProxy(), so either may still
    // be null.
    if (_background) {
        _background->destroy();
    }
    if (_backgroundReader) {
        _backgroundReader->destroy();
    }
}

std::string TopologyI::objectName(Ice::Long topologyId)
{
    return "topology." + std::to_string(topologyId);
}

// ----------------------------------------------------------- whole content

bool TopologyI::populate(const Vsr::TopologyEntryPtr& entry, const QJsonObject& layout, QString* error)
{
    // Everything is built in local maps and put into _items at the end, so other callers don't see
    // a half-loaded topology. What _items held before is replaced without being destroyed, so this
    // is to be called on an empty topology.
    EntityHost* host = _platform.entities();
    if (!host) {
        *error = QStringLiteral("No entity can be made on this platform");
        return false;
    }
    QMap<Ice::Long, Item> items;
    // These maps lead from the keys of the stored entry to the live ids, which are new with each
    // load; the links below need them.
    QMap<int, Ice::Long> entityOfKey;
    QMap<int, Ice::Long> wireOfKey;
    // Destroys what was spawned so far, so that a failed load leaves no entities behind. _items
    // hasn't been touched at that point.
    auto fail = [&](const QString& name) {
        for (auto it = items.constBegin(); it != items.constEnd(); ++it) {
            _destroy(it.key());
        }
        *error = QStringLiteral("The entity '%1' of topology '%2' could not be made").arg(name, entry->name);
        return false;
    };
    for (auto it = entry->entities.begin(); it != entry->entities.end(); ++it) {
        // A null element is passed over. Its key doesn't enter the map, so links that name it are
        // dropped further down.
        if (!it->second) {
            continue;
        }
        Item item;
        const Ice::Long id = _spawn(it->second, &item.proxy);
        if (id == 0) {
            return fail(it->second->name);
        }
        item.entry = it->second;
        // The stored layout is found by the entry's key but carries the live id. Without a stored
        // one, a default layout is made so that the item doesn't go without.
        item.entityLayout = LayoutFile::entityLayout(layout, it->first, id);
        if (!item.entityLayout) {
            item.entityLayout = new Vsr::EntityLayout;
            item.entityLayout->id = static_cast<Ice::Int>(id);
        }
        items.insert(id, item);
        entityOfKey.insert(it->first, id);
    }
    // Wires have a key map of their own because their keys are counted separately: an entity and a
    // wire may both have key 0.
    for (auto it = entry->wires.begin(); it != entry->wires.end(); ++it) {
        if (!it->second) {
            continue;
        }
        Item item;
        const Ice::Long id = _spawn(it->second, &item.proxy);
        if (id == 0) {
            return fail(it->second->name);
        }
        item.entry = it->second;
        item.wire = true;
        item.wireLayout = LayoutFile::wireLayout(layout, it->first, id);
        if (!item.wireLayout) {
            item.wireLayout = new Vsr::WireLayout;
            item.wireLayout->id = static_cast<Ice::Int>(id);
        }
        items.insert(id, item);
        wireOfKey.insert(it->first, id);
    }
    // Stored links name the entities and wires by their keys in the entry.
    for (const Vsr::TopologyLink& link : entry->links) {
        // A link with wire plug "0:1" and entity plug "2:3" joins end 1 of the wire with key 0 to
        // port 3 of the entity with key 2. Links that can't be read or name unknown keys are
        // dropped with a warning, and the load goes on.
        Ice::Long wireKey = 0, end = 0, entityKey = 0, port = 0;
        if (!_parsePlug(link.wirePlug, &wireKey, &end) || !_parsePlug(link.entityPlug, &entityKey, &port)
            || (end != 0 && end != 1) || !wireOfKey.contains(int(wireKey)) || !entityOfKey.contains(int(entityKey))) {
            qCWarning(lcTopology).noquote() << QStringLiteral("Topology '%1': link %2 - %3 dropped")
                                                   .arg(entry->name, link.wirePlug, link.entityPlug);
            continue;
        }
        const Ice::Long wireId = wireOfKey.value(int(wireKey));
        const Ice::Long entityId = entityOfKey.value(int(entityKey));
        Item& wire = items[wireId];
        // The wire end is tested first because usePlug() claims the port. The other way round, a
        // link refused for its wire end would leave the entity's port marked as used.
        if (!wire.ends[end].isEmpty() || !host->usePlug(entityId, port)) {
            qCWarning(lcTopology).noquote() << QStringLiteral("Topology '%1': plug %2 of '%3' is not free")
                                                   .arg(entry->name).arg(port).arg(items.value(entityId).entry->name);
            continue;
        }
        // The wire's own end is marked as used too, and the link is stored with the live id: if
        // key 2 became entity 41, the end holds "41:3".
        host->usePlug(wireId, end);
        wire.ends[end] = plugText(entityId, port);
    }
    QMutexLocker locker(&_platform.mutex());
    _items = items;
    _options = LayoutFile::options(layout);
    // The content now equals what was loaded, so there is nothing to save.
    _modified = false;
    return true;
}

void TopologyI::depopulate()
{
    // Empties _items under the lock before the entities are destroyed, so lookups in the meantime
    // find nothing. The signals follow once all are gone. Unlike removeEntity(), this doesn't mark
    // the topology as modified.
    QList<Ice::Long> ids;
    {
        QMutexLocker locker(&_platform.mutex());
        ids = _items.keys();
        _items.clear();
    }
    for (Ice::Long id : ids) {
        _destroy(id);
    }
    for (Ice::Long id : ids) {
        emit entityDestroyed(id);
    }
}

Ice::Long TopologyI::topologyId() const
{
    return _id;
}

Ice::Long TopologyI::entryId() const
{
    // The lock is needed because markSaved() changes the id. It is 0 for as long as the topology
    // has no catalog entry.
    QMutexLocker locker(&_platform.mutex());
    return _entryId;
}

QString TopologyI::uuid() const
{
    QMutexLocker locker(&_platform.mutex());
    return _entry->uuid;
}

QString TopologyI::name() const
{
    QMutexLocker locker(&_platform.mutex());
    return _entry->name;
}

Vsr::TopologyEntryPtr TopologyI::entrySnapshot() const
{
    QMutexLocker locker(&_platform.mutex());
    // The clone can be read after the lock is released, while _entry may be changed or replaced.
    // ice_clone() is shallow, so objects that the entry points to are shared.
    return Vsr::TopologyEntryPtr::dynamicCast(_entry->ice_clone());
}

QList<Ice::Long> TopologyI::entityIds() const
{
    QMutexLocker locker(&_platform.mutex());
    // Holds wires as well as entities, in ascending order of id.
    return _items.keys();
}

// Builds the entry and layout to be stored, numbering entities and wires anew from 0 in order of
// their live ids. With entities 41 and 57, the keys are 0 and 1, and a plug "57:3" is saved as
// "1:3". The topology itself stays as it is, including its modified flag; markSaved() has to
// follow once the entry is stored.
Vsr::TopologyEntryPtr TopologyI::saveForm(QJsonObject* layout)
{
    QMap<Ice::Long, Item> items;
    Vsr::TopologyEntryPtr entry;
    Vsr::TopologyLayoutOptions options;
    {
        // Copies are taken under the lock so that the host can be asked for each entity without
        // holding it.
        QMutexLocker locker(&_platform.mutex());
        items = _items;
        entry = Vsr::TopologyEntryPtr::dynamicCast(_entry->ice_clone());
        options = _options;
    }
    // The live entities hold the current form of their entries.
    if (EntityHost* host = _platform.entities()) {
        for (auto it = items.begin(); it != items.end(); ++it) {
            // Replaces the entry in the local copy only. Where the host has none to offer, the
            // entry the item was made from is saved.
            if (Vsr::EntityEntryPtr current = host->currentEntry(it.key())) {
                it->entry = current;
            }
        }
    }
    entry->entities.clear();
    entry->wires.clear();
    entry->links.clear();
    // Leads from live entity ids to new keys. It must be complete before the wires are handled,
    // since their ends are translated through it.
    QMap<Ice::Long, int> keyOf;
    QJsonObject entityLayouts;
    QJsonObject wireLayouts;
    int entityKey = 0;
    int wireKey = 0;
    for (auto it = items.constBegin(); it != items.constEnd(); ++it) {
        if (it->wire) {
            continue;
        }
        keyOf.insert(it.key(), entityKey);
        entry->entities[entityKey] = it->entry;
        if (it->entityLayout) {
            entityLayouts.insert(QString::number(entityKey), LayoutFile::toJson(it->entityLayout));
        }
        ++entityKey;
    }
    for (auto it = items.constBegin(); it != items.constEnd(); ++it) {
        const Vsr::WireEntryPtr wire = Vsr::WireEntryPtr::dynamicCast(it->entry);
        // A wire item whose entry isn't a wire entry is left out with its links, and wireKey
        // doesn't advance, so the keys stay without gaps.
        if (!it->wire || !wire) {
            continue;
        }
        entry->wires[wireKey] = wire;
        if (it->wireLayout) {
            wireLayouts.insert(QString::number(wireKey), LayoutFile::toJson(it->wireLayout));
        }
        for (int end = 0; end < 2; ++end) {
            Ice::Long entityId = 0, port = 0;
            // A free end is an empty text, which doesn't parse and so adds no link.
            if (_parsePlug(it->ends[end], &entityId, &port) && keyOf.contains(entityId)) {
                Vsr::TopologyLink link;
                link.entityPlug = plugText(keyOf.value(entityId), port);
                link.wirePlug = plugText(wireKey, end);
                entry->links.append(link);
            }
        }
        ++wireKey;
    }
    *layout = QJsonObject();
    LayoutFile::setOptions(layout, options);
    layout->insert(QStringLiteral("entities"), entityLayouts);
    layout->insert(QStringLiteral("wires"), wireLayouts);
    // Stamps only the clone that is returned; the topology's own entry takes the new time when
    // markSaved() adopts it.
    entry->modifiedOn = QDateTime::currentMSecsSinceEpoch();
    return entry;
}

// Takes over the entry as it was stored, which must not be null. From here on its id ties the
// topology to the catalog, so allows() goes by the stored entry's rights instead of the owner
// session and the lists in _acls.
void TopologyI::markSaved(const Vsr::TopologyEntryPtr& entry)
{
    bool wasModified = false;
    QString uuid;
    {
        QMutexLocker locker(&_platform.mutex());
        _entry = Vsr::TopologyEntryPtr::dynamicCast(entry->ice_clone());
        _entryId = entry->id;
        // The old flag is remembered so that the change to unmodified is announced after the lock
        // is released, and just when there was one.
        wasModified = _modified;
        _modified = false;
        uuid = _entry->uuid;
    }
    if (wasModified) {
        emit modified(uuid, false);
    }
    // The topology now describes itself by the saved entry (a first save
    // gives it its id, a save as its new UUID): its clients fetch it again.
    emit entryModified(uuid);
}

// The image kept with a catalog entry, such as "entry-12.data" for entry 12, apart from the
// working file of a live topology.
QString TopologyI::backgroundOfEntry(Platform& platform, Ice::Long entryId)
{
    return QDir(platform.dataDirectory(QStringLiteral("backgrounds"))).filePath(QStringLiteral("entry-%1.data").arg(entryId));
}

// Named after the live id, so two live topologies made from one entry don't share an image file.
QString TopologyI::backgroundFile() const
{
    return QDir(_platform.dataDirectory(QStringLiteral("backgrounds"))).filePath(QStringLiteral("topology-%1.data").arg(_id));
}

// ----------------------------------------------------------------- helpers

Ice::Long TopologyI::_spawn(const Vsr::EntityEntryPtr& entry, Vsr::EntityPrx* proxy)
{
    // Creates the live entity and returns its id, with 0 for failure. Adding it to _items and
    // giving it a layout is left to the caller.
    EntityHost* host = _platform.entities();
    if (!host || !entry) {
        return 0;
    }
    *proxy = host->createEntity(_id, entry);
    const Ice::Long id = host->entityIdOf(*proxy);
    if (id == 0) {
        return 0;
    }
    // An entity entry with a live entity is locked as such in its catalog.
    EntryStore* store = _platform.entries();
    // An entry with id 0 isn't in the catalog, so there is nothing to lock.
    if (store && entry->id != 0) {
        store->lockEntry(entry->id, Vsr::ENTITYLOCK);
    }
    return id;
}

void TopologyI::_destroy(Ice::Long entityId)
{
    EntityHost* host = _platform.entities();
    if (!host) {
        return;
    }
    // Asked before the entity is destroyed, because afterwards its id no longer leads to an entry.
    const Ice::Long entryId = host->entryOfEntity(entityId);
    host->destroyEntity(entityId);
    EntryStore* store = _platform.entries();
    // Several entities may come from one entry, so it is unlocked when the host knows no other
    // live entity of it.
    if (store && entryId != 0 && host->entityOfEntry(entryId) == 0) {
        store->unlockEntry(entryId);
    }
}

Vsr::TopologyEntryPtr TopologyI::_storedEntry() const
{
    // The id is copied under the lock and the store is asked after its release. A topology without
    // an entry yields null, as does a platform without a store.
    Ice::Long entryId = 0;
    {
        QMutexLocker locker(&_platform.mutex());
        entryId = _entryId;
    }
    EntryStore* store = _platform.entries();
    return entryId != 0 && store ? store->topologyEntry(entryId) : Vsr::TopologyEntryPtr();
}

bool TopologyI::allows(const Ice::Current& current, const QString& rightName) const
{
    // Calls that don't come from a client pass without a check.
    if (!Platform::isClientRequest(current)) {
        return true;
    }
    Ice::Long entryId = 0;
    Korrin::ACLList shared;
    {
        // Both values are read in one locked step, so the choice below rests on one state of the
        // topology.
        QMutexLocker locker(&_platform.mutex());
        entryId = _entryId;
        shared = _acls;
    }
    // For a saved topology the catalog entry alone decides; the session that made it has no extra
    // right.
    if (entryId != 0) {
        // An entry that left the catalog grants nothing any more.
        const Vsr::TopologyEntryPtr stored = _storedEntry();
        return stored && _platform.hasRight(current, stored, rightName);
    }
    // An unsaved topology is open to its owner session for all rights, and to others as far as the
    // lists in _acls grant the right asked for.
    return _isOwner(current) || _platform.listGrants(shared, current, rightName);
}

bool TopologyI::_isOwner(const Ice::Current& current) const
{
    if (!Platform::isClientRequest(current)) {
        return true;
    }
    const QString session = _platform.callerSession(current);
    // An empty session is refused outright, or it would match a topology whose owner session is
    // empty. Ownership ends with the first save, when entryId() is no longer 0.
    return !session.isEmpty() && session == _ownerSession && entryId() == 0;
}

bool TopologyI::_mayRead(const Ice::Current& current) const
{
    return allows(current, QLatin1String(ReadRight));
}

bool TopologyI::_mayChange(const Ice::Current& current) const
{
    return allows(current, QLatin1String(ChangeRight));
}

void TopologyI::connect(const QtIce::SignalForwarderPrx& forwarder, const std::string& signal,
                        const Ice::Current& current)
{
    // Signals reveal the topology's content, so subscribing takes the read right. A refusal is
    // logged, and the caller gets no error.
    if (!_mayRead(current)) {
        qCWarning(lcTopology) << "connect: permission denied for" << signal.c_str() << "on topology" << _id;
        return;
    }
    _Vsr_Topology::connect(forwarder, signal, current);
}

void TopologyI::_setModified()
{
    QString uuid;
    {
        QMutexLocker locker(&_platform.mutex());
        // Only the first change after a load or save raises the signal; later ones find the flag
        // set and return.
        if (_modified) {
            return;
        }
        _modified = true;
        uuid = _entry->uuid;
    }
    // Emitted after the inner block has released the lock, so receivers may call back into the
    // topology.
    emit modified(uuid, true);
}

void TopologyI::_trace(const QString& message)
{
    if (TraceSink* traces = _platform.traces()) {
        // The source name has the form that TraceHub::mayListen() takes apart: for "topology.7" it
        // asks whether the listener may read topology 7.
        traces->trace(QStringLiteral("topology.%1").arg(_id), message);
    }
}

// Gives two links per wire, one for each end, also when an end is free. Wire 60 with just end 0
// plugged into "41:3" yields "60:0" with "41:3" and "60:1" with an empty entity plug.
Vsr::TopologyLinkList TopologyI::_links(Ice::Long wireId, const Item& item) const
{
    Vsr::TopologyLinkList links;
    for (int end = 0; end < 2; ++end) {
        Vsr::TopologyLink link;
        link.wire = Vsr::WirePrx::uncheckedCast(item.proxy);
        link.entityPlug = item.ends[end];
        link.wirePlug = plugText(wireId, end);
        links.append(link);
    }
    return links;
}

// Accepts exactly two numbers with one colon between them. "41:3" gives owner 41 and port 3, while
// "", "41", ":3", "1:2:3" and "41:-1" are refused. The outputs may have been written even when the
// result is false, so check it before using them.
bool TopologyI::_parsePlug(const QString& text, Ice::Long* owner, Ice::Long* port)
{
    const int colon = text.indexOf(QLatin1Char(':'));
    if (colon <= 0 || text.indexOf(QLatin1Char(':'), colon + 1) >= 0) {
        return false;
    }
    bool ownerOk = false;
    bool portOk = false;
    *owner = text.left(colon).toLongLong(&ownerOk);
    *port = text.mid(colon + 1).toLongLong(&portOk);
    return ownerOk && portOk && *port >= 0;
}

// Reads _items without locking, so the caller must hold the platform mutex. The port has to exist
// on an entity of this topology and be unused; a wire doesn't count as a target.
bool TopologyI::_plugFree(Ice::Long entityId, Ice::Long port) const
{
    const auto it = _items.constFind(entityId);
    EntityHost* host = _platform.entities();
    if (it == _items.constEnd() || it->wire || !host) {
        return false;
    }
    const Vsr::PlugMap plugs = host->plugs(entityId);
    return plugs.contains(port) && !plugs.value(port).used;
}

// --------------------------------------------------------- entities, wires

Vsr::EntityTopologyLinkStruct TopologyI::_create(const Vsr::EntityEntryPtr& entry, const Vsr::LayoutPtr& layout,
                                                 const Vsr::TopologyLinkList& links)
{
    // Checks the links, spawns the entity, plugs it in, stores the item and then announces it.
    // Failure returns an empty result. Rights aren't checked here, so that is up to the callers.
    Vsr::EntityTopologyLinkStruct result;
    EntityHost* host = _platform.entities();
    if (!entry || !host) {
        return result;
    }
    const bool isWire = Vsr::WireEntryPtr::dynamicCast(entry);
    QString ends[2];
    // Links are considered for wires alone; those passed along with another entity are ignored.
    if (isWire) {
        QMutexLocker locker(&_platform.mutex());
        // One bad link refuses the whole request, and since nothing has been spawned yet, there is
        // nothing to undo.
        for (const Vsr::TopologyLink& link : links) {
            Ice::Long owner = 0, end = 0, entityId = 0, port = 0;
            // The wire has no id yet, so the owner part only has to be a number; the end is what
            // counts. Negative ends are already refused by _parsePlug().
            if (!_parsePlug(link.wirePlug, &owner, &end) || end > 1) {
                return result;
            }
            if (link.entityPlug.isEmpty()) {
                continue;
            }
            // Nothing is claimed during these checks, so both ends could name the same free plug
            // and pass _plugFree(). Comparing with the other end catches that case.
            if (!_parsePlug(link.entityPlug, &entityId, &port) || !_plugFree(entityId, port)
                || ends[1 - end] == link.entityPlug) {
                return result;
            }
            ends[end] = link.entityPlug;
        }
    }
    Item item;
    const Ice::Long id = _spawn(entry, &item.proxy);
    if (id == 0) {
        return result;
    }
    item.entry = entry;
    item.wire = isWire;
    QList<QPair<QString, QString>> plugged;
    {
        // The lock was released while the entity was spawned, so a target may have been removed or
        // its plug taken since the check. Such an end stays free, and the wire is still created.
        QMutexLocker locker(&_platform.mutex());
        for (int end = 0; end < 2; ++end) {
            Ice::Long entityId = 0, port = 0;
            if (_parsePlug(ends[end], &entityId, &port) && _items.contains(entityId) && host->usePlug(entityId, port)) {
                host->usePlug(id, end);
                item.ends[end] = ends[end];
                plugged.append(qMakePair(plugText(id, end), ends[end]));
            }
        }
        if (isWire) {
            // A null layout, or one of the wrong kind, makes the cast yield null, and a default
            // layout is used. A given one is cloned, as its id is about to be overwritten with the
            // live id.
            const Vsr::WireLayoutPtr given = Vsr::WireLayoutPtr::dynamicCast(layout);
            item.wireLayout = given ? Vsr::WireLayoutPtr::dynamicCast(given->ice_clone()) : new Vsr::WireLayout;
            item.wireLayout->id = static_cast<Ice::Int>(id);
        } else {
            const Vsr::EntityLayoutPtr given = Vsr::EntityLayoutPtr::dynamicCast(layout);
            item.entityLayout = given ? Vsr::EntityLayoutPtr::dynamicCast(given->ice_clone()) : new Vsr::EntityLayout;
            item.entityLayout->id = static_cast<Ice::Int>(id);
        }
        _items.insert(id, item);
    }
    result.entity = item.proxy;
    if (isWire) {
        result.links = _links(id, item);
    }
    // The signals go out after the lock is released and the item is stored, so a receiver can look
    // it up. Plug signals come last, because they name the new wire.
    emit entityCreated(id);
    if (isWire) {
        emit wireAdded(_id, id);
        _trace(QStringLiteral("Wire %1 added").arg(id));
    } else {
        emit entityAdded(_id, id);
        _trace(QStringLiteral("Entity %1 (%2) added").arg(id).arg(entry->name));
    }
    for (const auto& plug : plugged) {
        emit entityPlugged(plug.first, plug.second);
    }
    _setModified();
    return result;
}

Vsr::EntityTopologyLinkStruct TopologyI::createEntityFromEntry(const Vsr::EntityEntryPtr& entry,
                                                               const Vsr::LayoutPtr& layout,
                                                               const Vsr::TopologyLinkList& links,
                                                               const Ice::Current& current)
{
    if (!_mayChange(current)) {
        return Vsr::EntityTopologyLinkStruct();
    }
    // _create() keeps the entry in the item, so it gets a clone and not the caller's object. A
    // null entry is passed on and refused there.
    return _create(entry ? Vsr::EntityEntryPtr::dynamicCast(entry->ice_clone()) : entry, layout, links);
}

Vsr::EntityTopologyLinkStruct TopologyI::createEntityFromEntryId(Ice::Long entryId, const Vsr::LayoutPtr& layout,
                                                                 const Vsr::TopologyLinkList& links,
                                                                 const Ice::Current& current)
{
    EntryStore* store = _platform.entries();
    const Vsr::EntityEntryPtr entry = store ? store->entityEntry(entryId) : Vsr::EntityEntryPtr();
    // Takes two rights: changing this topology and reading the catalog entry the entity is made
    // from.
    if (!entry || !_mayChange(current) || !_platform.hasRight(current, entry, QLatin1String(EntityUseRight))) {
        return Vsr::EntityTopologyLinkStruct();
    }
    return _create(entry, layout, links);
}

Ice::Int TopologyI::createEntityFromClonedEntryId(Ice::Long entryId, const Vsr::EntityLayoutPtr& layout, Ice::Long,
                                                  const Ice::Current& current)
{
    EntryStore* store = _platform.entries();
    JobRunner* jobs = _platform.jobs();
    const Vsr::EntityEntryPtr source = store ? store->entityEntry(entryId) : Vsr::EntityEntryPtr();
    // The result is the id of the started job; 0 tells that the request was refused. The clone
    // itself is made when the job finishes.
    if (!source || !jobs || !_mayChange(current) || !_platform.hasRight(current, source, QLatin1String(EntityUseRight))) {
        return 0;
    }
    // The clone becomes an entry of its own in the catalog, then an entity
    // of this topology.
    const Vsr::EntityEntryPtr clone = Vsr::EntityEntryPtr::dynamicCast(source->ice_clone());
    // Id 0 marks the clone as not yet in the catalog, and a new UUID keeps it apart from its
    // source. The clone of a template is an ordinary entry.
    clone->id = 0;
    clone->uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    clone->isTemplate = false;
    clone->name = source->name + QStringLiteral(" clone");
    // The caller is resolved now, because the callback runs later and has no request to take it
    // from.
    const Korrin::UserPtr owner = _platform.caller(current);
    const Vsr::EntityLayoutPtr cloneLayout =
        layout ? Vsr::EntityLayoutPtr::dynamicCast(layout->ice_clone()) : Vsr::EntityLayoutPtr();
    // The topology may be deleted while the job runs. The guarded pointer is then null, and the
    // callback returns before adding an entry to the catalog.
    QPointer<TopologyI> self(this);
    Platform* platform = &_platform;
    return jobs->startJob(QStringLiteral("Clone of %1").arg(source->name), 3,
                          [self, platform, clone, owner, cloneLayout](bool finished) {
                              EntryStore* entries = platform->entries();
                              if (!finished || !self || !entries) {
                                  return;
                              }
                              // The id given by the store is written back and used to fetch the
                              // entry, so the entity is made from the catalog's form. An id of 0
                              // means that it wasn't added, and no entity follows.
                              clone->id = entries->addEntry(clone, owner);
                              if (clone->id != 0) {
                                  self->_create(entries->entityEntry(clone->id), cloneLayout, Vsr::TopologyLinkList());
                              }
                          });
}

bool TopologyI::removeEntity(Ice::Long entityId, const Ice::Current& current)
{
    EntityHost* host = _platform.entities();
    if (!host || !_mayChange(current)) {
        return false;
    }
    QList<QPair<QString, QString>> unplugged;
    bool wasWire = false;
    {
        // The item and the links that name it go in one locked step, so no other caller finds a
        // wire plugged into an entity that is gone.
        QMutexLocker locker(&_platform.mutex());
        if (!_items.contains(entityId)) {
            return false;
        }
        const Item item = _items.take(entityId);
        wasWire = item.wire;
        // Frees the plugs on both sides and notes the pair for the signals before the end is
        // cleared. A free end doesn't parse, so nothing is released for it.
        auto release = [&](Ice::Long wireId, Item& wire, int end) {
            Ice::Long owner = 0, port = 0;
            if (_parsePlug(wire.ends[end], &owner, &port)) {
                host->releasePlug(owner, port);
                host->releasePlug(wireId, end);
                unplugged.append(qMakePair(plugText(wireId, end), wire.ends[end]));
                wire.ends[end].clear();
            }
        };
        if (wasWire) {
            // The taken item is const, and release() clears ends, so it works on a copy.
            Item wire = item;
            release(entityId, wire, 0);
            release(entityId, wire, 1);
        } else {
            // The colon is part of the prefix so that removing entity 4 matches "4:1" but not
            // "41:3".
            const QString prefix = QStringLiteral("%1:").arg(entityId);
            for (auto it = _items.begin(); it != _items.end(); ++it) {
                // Wires plugged into the removed entity stay in the topology with that end free.
                // Items that aren't wires skip the inner loop through its condition.
                for (int end = 0; it->wire && end < 2; ++end) {
                    if (it->ends[end].startsWith(prefix)) {
                        release(it.key(), it.value(), end);
                    }
                }
            }
        }
    }
    _destroy(entityId);
    // Receivers hear first of the cut links, then of the removal and last of the destruction.
    for (const auto& plug : unplugged) {
        emit entityUnplugged(plug.first, plug.second);
    }
    if (wasWire) {
        emit wireRemoved(entityId);
        _trace(QStringLiteral("Wire %1 removed").arg(entityId));
    } else {
        emit entityRemoved(entityId);
        _trace(QStringLiteral("Entity %1 removed").arg(entityId));
    }
    emit entityDestroyed(entityId);
    _setModified();
    return true;
}

bool TopologyI::plugEntity(Ice::Long entityId, Ice::Int entityPort, Ice::Long wireId, Ice::Int wirePort,
                           const Ice::Current& current)
{
    return _setLink(entityId, entityPort, wireId, wirePort, true, current);
}

bool TopologyI::unplugEntity(Ice::Long entityId, Ice::Int entityPort, Ice::Long wireId, Ice::Int wirePort,
                             const Ice::Current& current)
{
    return _setLink(entityId, entityPort, wireId, wirePort, false, current);
}

bool TopologyI::_setLink(Ice::Long entityId, Ice::Int entityPort, Ice::Long wireId, Ice::Int wirePort, bool plug,
                         const Ice::Current& current)
{
    EntityHost* host = _platform.entities();
    // A wire has the two ends 0 and 1; other numbers must be refused here because wirePort indexes
    // the ends array below.
    if (!host || (wirePort != 0 && wirePort != 1) || !_mayChange(current)) {
        return false;
    }
    const QString entitySide = plugText(entityId, entityPort);
    {
        QMutexLocker locker(&_platform.mutex());
        auto wire = _items.find(wireId);
        if (wire == _items.end() || !wire->wire) {
            return false;
        }
        // Refers into _items, so assigning to it changes the stored wire and has to happen under
        // the lock.
        QString& end = wire->ends[wirePort];
        // usePlug() stands last in the condition since it claims the port; a request refused by
        // the earlier tests claims nothing.
        if (plug) {
            // A free wire end into a free plug of an entity of this topology.
            if (!end.isEmpty() || !_plugFree(entityId, entityPort) || !host->usePlug(entityId, entityPort)) {
                return false;
            }
            host->usePlug(wireId, wirePort);
            end = entitySide;
        } else {
            // The request must name the link that exists: with the end at "41:3", unplugging port
            // 2 of entity 41 fails and changes nothing.
            if (end != entitySide) {
                return false;
            }
            end.clear();
            host->releasePlug(entityId, entityPort);
            host->releasePlug(wireId, wirePort);
        }
    }
    // Both signals carry the wire's side first and the entity's side second, as in _create() and
    // removeEntity().
    if (plug) {
        emit entityPlugged(plugText(wireId, wirePort), entitySide);
    } else {
        emit entityUnplugged(plugText(wireId, wirePort), entitySide);
    }
    _setModified();
    return true;
}

Vsr::LongEntityMap TopologyI::getEntities(const Ice::Current& current)
{
    if (!_mayRead(current)) {
        return Vsr::LongEntityMap();
    }
    QMutexLocker locker(&_platform.mutex());
    Vsr::LongEntityMap entities;
    for (auto it = _items.constBegin(); it != _items.constEnd(); ++it) {
        // Wires are left out here; clients learn of them through the links and layouts.
        if (!it->wire) {
            entities.insert(it.key(), it->proxy);
        }
    }
    return entities;
}

Vsr::EntityPrx TopologyI::getEntity(Ice::Long entityId, const Ice::Current& current)
{
    if (!_mayRead(current)) {
        return Vsr::EntityPrx();
    }
    QMutexLocker locker(&_platform.mutex());
    // Finds wires as well as entities. An unknown id gives a default item and with it a null
    // proxy.
    return _items.value(entityId).proxy;
}

Vsr::LongLinkListMap TopologyI::getTopologyLinks(const Ice::Current& current)
{
    if (!_mayRead(current)) {
        return Vsr::LongLinkListMap();
    }
    QMutexLocker locker(&_platform.mutex());
    Vsr::LongLinkListMap links;
    for (auto it = _items.constBegin(); it != _items.constEnd(); ++it) {
        if (it->wire) {
            // A wire with both ends free is listed too, with empty entity plugs.
            links.insert(it.key(), _links(it.key(), it.value()));
        }
    }
    return links;
}

Vsr::TopologyLinkList TopologyI::getTopologyLink(Ice::Long wireId, const Ice::Current& current)
{
    if (!_mayRead(current)) {
        return Vsr::TopologyLinkList();
    }
    QMutexLocker locker(&_platform.mutex());
    const auto it = _items.constFind(wireId);
    // An id that belongs to an entity is treated like an unknown one and gives an empty list.
    return it != _items.constEnd() && it->wire ? _links(wireId, it.value()) : Vsr::TopologyLinkList();
}

// ------------------------------------------------------------------- entry

Ice::Long TopologyI::getId(const Ice::Current& current)
{
    if (!_mayRead(current)) {
        return 0;
    }
    return _id;
}

Vsr::TopologyEntryPtr TopologyI::getEntry(const Ice::Current& current)
{
    if (!_mayRead(current)) {
        return nullptr;
    }
    return entrySnapshot();
}

bool TopologyI::updateEntry(const Vsr::TopologyEntryPtr& entry, const Ice::Current& current)
{
    // A name of blanks alone is refused. Trimming serves the test only; the name is stored as
    // given.
    if (!entry || entry->name.trimmed().isEmpty() || !_mayChange(current)) {
        return false;
    }
    QString uuid;
    {
        QMutexLocker locker(&_platform.mutex());
        // Only what describes the topology; its id, UUID and content stay.
        _entry->name = entry->name;
        _entry->shortName = entry->shortName;
        _entry->description = entry->description;
        _entry->tags = entry->tags;
        _entry->persistent = entry->persistent;
        uuid = _entry->uuid;
    }
    // Announces the new description each time, while _setModified() signals only if the topology
    // was unmodified.
    emit entryModified(uuid);
    _setModified();
    return true;
}

bool TopologyI::isModified(const Ice::Current& current)
{
    // False also answers a caller without the read right, so it doesn't prove that the topology is
    // saved.
    if (!_mayRead(current)) {
        return false;
    }
    QMutexLocker locker(&_platform.mutex());
    return _modified;
}

Vsr::TracerPrx TopologyI::getTracer(const Ice::Current& current)
{
    if (!_mayRead(current)) {
        return Vsr::TracerPrx();
    }
    TraceSink* traces = _platform.traces();
    return traces ? traces->tracerFor(QStringLiteral("topology.%1").arg(_id)) : Vsr::TracerPrx();
}

// ----------------------------------------------------------------- layouts

Vsr::TopologyLayout TopologyI::getLayout(const Ice::Current& current)
{
    if (!_mayRead(current)) {
        return Vsr::TopologyLayout();
    }
    QMutexLocker locker(&_platform.mutex());
    Vsr::TopologyLayout layout;
    layout.width = _options.width;
    layout.height = _options.height;
    layout.backgroundColor = _options.backgroundColor;
    layout.hasBackgroundImage = _options.hasBackgroundImage;
    // The layouts are handed out as shared pointers, not copies. The update methods replace a
    // stored layout by a new object instead of changing it, so what is returned here isn't altered
    // by them.
    for (auto it = _items.constBegin(); it != _items.constEnd(); ++it) {
        if (it->wire) {
            layout.wireLayouts.insert(it.key(), it->wireLayout);
        } else {
            layout.entityLayouts.insert(it.key(), it->entityLayout);
        }
    }
    return layout;
}

Vsr::TopologyLayoutOptions TopologyI::getLayoutOptions(const Ice::Current& current)
{
    if (!_mayRead(current)) {
        return Vsr::TopologyLayoutOptions();
    }
    QMutexLocker locker(&_platform.mutex());
    return _options;
}

void TopologyI::setLayoutOptions(const Vsr::TopologyLayoutOptions& options, const Ice::Current& current)
{
    if (!_mayChange(current)) {
        return;
    }
    {
        QMutexLocker locker(&_platform.mutex());
        // Setting equal options is no change: it neither emits a signal nor marks the topology as
        // modified.
        if (_options.width == options.width && _options.height == options.height
            && _options.backgroundColor == options.backgroundColor
            && _options.hasBackgroundImage == options.hasBackgroundImage) {
            return;
        }
        _options = options;
    }
    emit layoutOptionsChanged();
    _setModified();
}

Korrin::FileTransferPrx TopologyI::getBackgroundImageProxy(const Ice::Current& current)
{
    if (!_mayRead(current)) {
        return Korrin::FileTransferPrx();
    }
    // Determined before the lock is taken, since _mayChange() locks the platform mutex itself.
    const bool writable = _mayChange(current);
    QMutexLocker locker(&_platform.mutex());
    // Callers who may change the topology and those who may only read it get separate transfers on
    // the same file. The reference selects the member, so the object made below is kept there for
    // the next request.
    Korrin::FileTransferI*& transfer = writable ? _background : _backgroundReader;
    if (!transfer) {
        const Korrin::FileTransferI::Capabilities capabilities =
            writable ? Korrin::FileTransferI::Capabilities(Korrin::FileTransferI::CanWrite | Korrin::FileTransferI::CanRemove)
                     : Korrin::FileTransferI::Capabilities();
        transfer = new Korrin::FileTransferI(backgroundFile(), _platform.adapter(), capabilities, 0);
    }
    return transfer->proxy();
}

Vsr::EntityLayoutPtr TopologyI::getEntityLayout(Ice::Long entityId, const Ice::Current& current)
{
    if (!_mayRead(current)) {
        return nullptr;
    }
    QMutexLocker locker(&_platform.mutex());
    // Null for an unknown id, and also for a wire, whose item has no entity layout.
    return _items.value(entityId).entityLayout;
}

Vsr::WireLayoutPtr TopologyI::getWireLayout(Ice::Long wireId, const Ice::Current& current)
{
    if (!_mayRead(current)) {
        return nullptr;
    }
    QMutexLocker locker(&_platform.mutex());
    // Null for an unknown id or for an entity that isn't a wire.
    return _items.value(wireId).wireLayout;
}

void TopologyI::updateEntityLayout(const Vsr::EntityLayoutPtr& layout, const Ice::Current& current)
{
    if (!layout || !_mayChange(current)) {
        return;
    }
    // The clone separates the stored layout from the caller's object. It replaces the old pointer
    // whole, so layouts handed out earlier stay as they were.
    const Vsr::EntityLayoutPtr stored = Vsr::EntityLayoutPtr::dynamicCast(layout->ice_clone());
    {
        QMutexLocker locker(&_platform.mutex());
        auto it = _items.find(layout->id);
        // The layout's own id selects the item; one that is unknown or belongs to a wire is
        // ignored without a signal.
        if (it == _items.end() || it->wire) {
            return;
        }
        it->entityLayout = stored;
    }
    emit entityLayoutChanged(stored);
    _setModified();
}

void TopologyI::updateWireLayout(const Vsr::WireLayoutPtr& layout, const Ice::Current& current)
{
    if (!layout || !_mayChange(current)) {
        return;
    }
    const Vsr::WireLayoutPtr stored = Vsr::WireLayoutPtr::dynamicCast(layout->ice_clone());
    {
        QMutexLocker locker(&_platform.mutex());
        auto it = _items.find(layout->id);
        // The reverse of the test in updateEntityLayout(): here the item has to be a wire.
        if (it == _items.end() || !it->wire) {
            return;
        }
        it->wireLayout = stored;
    }
    emit wireLayoutChanged(stored);
    _setModified();
}

// ---------------------------------------------------------- load balancing

Korrin::LongList TopologyI::canBuildWithNode(const QString& nodeName, const Ice::Current& current)
{
    Korrin::LongList ids;
    NodeDirectory* nodes = _platform.nodes();
    if (!nodes || !nodes->hasNode(nodeName) || !_mayRead(current)) {
        return ids;
    }
    // The items are copied so that the node directory is asked without the platform mutex being
    // held.
    QMap<Ice::Long, Item> items;
    {
        QMutexLocker locker(&_platform.mutex());
        items = _items;
    }
    for (auto it = items.constBegin(); it != items.constEnd(); ++it) {
        // Wires are tested like entities, so their ids may be in the result as well.
        if (nodes->nodesFor(it->entry).contains(nodeName)) {
            ids.append(it.key());
        }
    }
    return ids;
}

Vsr::LongDefineInfoMap TopologyI::computeDefineInfos(const Vsr::LongDefineInfoMap& infos,
                                                     Vsr::BalancingBehavior behavior, const Ice::Current& current)
{
    Vsr::LongDefineInfoMap placements;
    NodeDirectory* nodes = _platform.nodes();
    if (!nodes || !_mayRead(current)) {
        return placements;
    }
    QMap<Ice::Long, Item> items;
    {
        QMutexLocker locker(&_platform.mutex());
        items = _items;
    }
    // Advances only for entities that get their node by turns. If three of them can each run on
    // nodes a and b, they are placed on a, b and a.
    int turn = 0;
    for (auto it = infos.constBegin(); it != infos.constEnd(); ++it) {
        // Ids that aren't in this topology are left out of the result, so it may be smaller than
        // the request.
        if (!items.contains(it.key())) {
            continue;
        }
        const QStringList candidates = nodes->nodesFor(items.value(it.key()).entry).keys();
        // An entity is also left out when no node can host it, or when the node asked for can't. A
        // requested node that fits is kept whatever the behavior.
        if (candidates.isEmpty() || (!it->node.isEmpty() && !candidates.contains(it->node))) {
            continue;
        }
        // Starts from the request, so the other fields are passed through; the id is taken from
        // the map key.
        Vsr::DefineInfo placement = it.value();
        placement.entityId = it.key();
        if (placement.node.isEmpty()) {
            // BEHAVIOR1 fills the first node that can host the entity; the
            // others spread the entities over their nodes in turn.
            placement.node = behavior == Vsr::BEHAVIOR1 ? candidates.first() : candidates.at(turn++ % candidates.size());
        }
        placements.insert(it.key(), placement);
    }
    return placements;
}

Vsr::BalancingBehaviorMap TopologyI::getBehaviorMap(const Ice::Current& current)
{
    Vsr::BalancingBehaviorMap map;
    if (!_mayRead(current)) {
        return map;
    }
    // The two choices match computeDefineInfos(), where BEHAVIOR1 fills the first node and other
    // values spread. A new behavior needs a case there and an entry here.
    Vsr::BalancingBehaviorInfo spread;
    spread.name = QStringLiteral("Spread over the nodes");
    spread.behavior = Vsr::BEHAVIOR0;
    Vsr::BalancingBehaviorInfo fill;
    fill.name = QStringLiteral("Fill the first node");
    fill.behavior = Vsr::BEHAVIOR1;
    map.insert(0, spread);
    map.insert(1, fill);
    return map;
}

// ------------------------------------------------------------ access lists

Korrin::ACLList TopologyI::getACLs(const Ice::Current& current)
{
    if (!_mayRead(current)) {
        return Korrin::ACLList();
    }
    Korrin::MasterI* master = Korrin::MasterI::instance();
    const Korrin::ACLTargetPtr target = _storedEntry();
    // Lists of a saved topology come from the access-list manager. Without a stored entry or a
    // manager, those kept in _acls are returned.
    if (master && master->aclManager() && target) {
        return master->aclManager()->getACLsForTarget(target);
    }
    QMutexLocker locker(&_platform.mutex());
    return _acls;
}

bool TopologyI::setACLs(const Korrin::ACLList& acls, const Ice::Current& current)
{
    // The lists of a topology never saved say whom its maker shares it
    // with: they are the maker's alone to set.
    if (entryId() == 0 ? !_isOwner(current) : !_mayChange(current)) {
        // Without the topology's name: the caller may not even see it.
        throw Vsr::RightError(QStringLiteral("You may not change the access lists of this topology"));
    }
    // With both a manager and a stored entry, the lists are changed in the manager; otherwise they
    // are just kept in _acls.
    Korrin::MasterI* master = Korrin::MasterI::instance();
    Korrin::ACLManagerI* acl = master ? master->aclManager() : nullptr;
    const Korrin::ACLTargetPtr target = _storedEntry();
    Korrin::ACLList after = acls;
    if (acl && target) {
        // The lists of a saved topology are those of its catalog entry;
        // the caller's own rights bound what it may grant.
        const QString key = _platform.targetKey(target);
        QStringList subjects;
        for (const Korrin::AccessControlList& list : acls) {
            // An empty target stands for this topology. All lists are checked before the first one
            // is applied, so a wrong target leaves the rights unchanged.
            if (!list.target.isEmpty() && list.target != key) {
                throw Vsr::RightError(QStringLiteral("An access-control list names another item"));
            }
            subjects.append(list.subject);
        }
        const Korrin::ACLList before = acl->getACLsForTarget(target);
        // The given lists replace the old ones, so subjects that are missing from them have their
        // rights emptied. With A and B before and B and C given, A loses its rights, then B and C
        // are set.
        for (const Korrin::AccessControlList& list : before) {
            if (!subjects.contains(list.subject) && !acl->setACL(key, list.subject, Korrin::LongList(), list.hSetId, current)) {
                throw Vsr::RightError(QStringLiteral("The access rights of %1 could not be removed").arg(list.subject));
            }
        }
        for (const Korrin::AccessControlList& list : acls) {
            if (!acl->setACL(key, list.subject, list.rights, list.hSetId, current)) {
                throw Vsr::RightError(QStringLiteral("The access rights of %1 could not be changed").arg(list.subject));
            }
        }
        // Read back so that the signal carries the lists as the manager holds them, not as they
        // were requested.
        after = acl->getACLsForTarget(target);
    } else {
        QMutexLocker locker(&_platform.mutex());
        _acls = acls;
    }
    emit aclsChanged(after);
    return true;
}

} // namespace LocalMaster
