/*
 * Keeps the table of live topologies and carries each one from creation or loading, through
 * saving, to retirement. A topology is built and populated first, then _publish puts it on the
 * adapter, enters it in the maps and announces it; _unload undoes this. Saves run through _store,
 * which merges a catalog entry with the live content and then writes the layout and background
 * files. Two locks are at work: _loading spans a whole load, save, unload or delete, while the
 * platform mutex covers short accesses to the maps. Where both are needed, _loading is taken
 * first, and the manager's signals go out after the platform mutex is released.
 */
#include <localmaster/topology/TopologyManagerI.h>

#include <localmaster/core/DataFolder.h>
#include <localmaster/core/Platform.h>
#include <localmaster/topology/LayoutFile.h>
#include <localmaster/topology/TopologyI.h>

#include <Ice/Communicator.h>

#include <algorithm>

#include <QDateTime>
#include <QJsonObject>
#include <QFile>
#include <QMutexLocker>
#include <QUuid>

namespace LocalMaster
{

namespace
{

// Asked of the catalog entry, not of a live topology, so an entry can be deleted whether or not it
// is loaded.
const char* const DeleteRight = "veslora.topologyentry.delete";

// Makes the target mirror the source: when the source does not exist, the target is gone
// afterwards too. A background that was dropped from a topology therefore also disappears from its
// entry on the next save.
void copyFile(const QString& from, const QString& to)
{
    // QFile::copy refuses to overwrite an existing file, so the old target has to go first.
    QFile::remove(to);
    if (QFile::exists(from)) {
        QFile::copy(from, to);
    }
}

} // namespace

TopologyManagerI::TopologyManagerI(Platform& platform) :
    _platform(platform)
{
}

TopologyManagerI::~TopologyManagerI() = default;

// Gives null for an unknown id. The mutex is released on return, so the pointer is protected from
// _unload only while the caller holds _loading.
TopologyI* TopologyManagerI::_topology(Ice::Long topologyId) const
{
    QMutexLocker locker(&_platform.mutex());
    return _topologies.value(topologyId);
}

bool TopologyManagerI::allows(Ice::Long topologyId, const Ice::Current& current, const QString& rightName)
{
    // Calls that do not come from a client pass before the look-up, so for them the answer is true
    // even when the id is unknown.
    if (!Platform::isClientRequest(current)) {
        return true;
    }
    // Held while asking: a topology still listed here is not retired yet.
    QMutexLocker locker(&_platform.mutex());
    TopologyI* topology = _topologies.value(topologyId);
    return topology && topology->allows(current, rightName);
}

bool TopologyManagerI::_mayRead(TopologyI* topology, const Ice::Current& current) const
{
    return topology->allows(current, QLatin1String(TopologyI::ReadRight));
}

// The save operations call this with _loading already held. Since _unload runs under the same
// lock, the returned pointer stays usable until the save is finished.
TopologyI* TopologyManagerI::_visibleForSave(Ice::Long topologyId, const Ice::Current& current) const
{
    TopologyI* topology = _topology(topologyId);
    if (!topology || !_mayRead(topology, current)) {
        throw Vsr::SaveError(QStringLiteral("There is no loaded topology with the id %1").arg(topologyId));
    }
    return topology;
}

bool TopologyManagerI::_maySeeEntity(Ice::Long entityId, const Ice::Current& current) const
{
    return _platform.entityAllows(current, entityId, QStringLiteral("veslora.entityentry.read"));
}

// Reports a user only on the change from not open to open. If user 7 opens topology 40 twice,
// userOpenedTopology is emitted once; after closeTopology has removed the 7, the next opening
// emits it again. A call without a user leaves no trace.
void TopologyManagerI::_userOpened(Ice::Long topologyId, const Ice::Current& current)
{
    const Korrin::UserPtr user = _platform.caller(current);
    if (!user) {
        return;
    }
    {
        QMutexLocker locker(&_platform.mutex());
        // Test and insertion share one lock, so two simultaneous calls of the same user cannot
        // both get through to the signal.
        if (_users[topologyId].contains(user->id)) {
            return;
        }
        _users[topologyId].insert(user->id);
    }
    emit userOpenedTopology(user->id, topologyId);
}

// Expects a topology that is already populated, because its present entities are announced here.
// From this point on it is retired through _unload instead of a plain delete. loadTopology calls
// this with _loading held, so it must not take that lock itself.
Vsr::TopologyPrx TopologyManagerI::_publish(TopologyI* topology, const Ice::Current& current)
{
    const Ice::Long id = topology->topologyId();
    // The object name is derived from the topology id, and _unload builds the same name again to
    // take the object off the adapter. The unchecked cast avoids a remote call; the type is known
    // here.
    const Vsr::TopologyPrx proxy =
        Vsr::TopologyPrx::uncheckedCast(_platform.add(topology, TopologyI::objectName(id)));
    {
        QMutexLocker locker(&_platform.mutex());
        _topologies.insert(id, topology);
        _proxies.insert(id, proxy);
    }
    // Forwarding starts only here, so changes made while the topology was being prepared do not
    // reach the manager's listeners.
    QObject::connect(topology, &TopologyI::modified, this,
            [this](QString uuid, bool isModified) { emit topologyModified(uuid, isModified); });
    // Serves the entities present now as well as those created later. The entity host is fetched
    // at each call, and an entity without an information object is passed over silently.
    auto announce = [this](Ice::Long entityId) {
        EntityHost* host = _platform.entities();
        const Vsr::EntityInfoPrx info = host ? host->entityInfo(entityId) : Vsr::EntityInfoPrx();
        if (info) {
            emit addEntityInfo(entityId, QString::fromStdString(_platform.communicator()->proxyToString(info)));
        }
    };
    QObject::connect(topology, &TopologyI::entityCreated, this, announce);
    QObject::connect(topology, &TopologyI::entityDestroyed, this, [this](Ice::Long entityId) { emit removeEntityInfo(entityId); });
    // Runs after the connections are made, so an entity created in between is not missed.
    for (Ice::Long entityId : topology->entityIds()) {
        announce(entityId);
    }
    // Emitted after the entities' addEntityInfo signals and before userOpenedTopology, so a
    // directly connected listener hears of the topology before it hears of its first user.
    emit topologyLoaded(topology->uuid(), id);
    _userOpened(id, current);
    return proxy;
}

// ------------------------------------------------------------- operations

Vsr::TopologyPrx TopologyManagerI::createTopology(const Vsr::TopologyLayoutOptions& options,
                                                  const Ice::Current& current)
{
    // Until it is saved, a new topology belongs to the session that made
    // it: a client without one gets none.
    const QString session = _platform.callerSession(current);
    if (Platform::isClientRequest(current) && session.isEmpty()) {
        return Vsr::TopologyPrx();
    }
    Vsr::TopologyEntryPtr entry = new Vsr::TopologyEntry;
    entry->uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    entry->name = QStringLiteral("New topology");
    entry->createdOn = QDateTime::currentMSecsSinceEpoch();
    entry->modifiedOn = entry->createdOn;
    // The 0 is the entry id and means that no catalog entry exists yet: saveTopology refuses such
    // a topology, and saveNewTopology accepts only such a one.
    TopologyI* topology = new TopologyI(_platform, _platform.nextId(), entry, 0, session);
    QString error;
    // An empty layout object stands for a topology without stored layout. On failure the object is
    // not on the adapter or in the maps yet, so a plain delete is enough.
    if (!topology->populate(entry, QJsonObject(), &error)) {
        delete topology;
        return Vsr::TopologyPrx();
    }
    // Done before _publish, so the client's starting options are in place when the topology is
    // announced.
    topology->setLayoutOptions(options, Ice::emptyCurrent);
    return _publish(topology, current);
}

// Copies the list under the mutex and asks for rights after releasing it. The ids come out in
// ascending order, because QMap returns its values sorted by key.
Korrin::LongList TopologyManagerI::getTopologies(const Ice::Current& current)
{
    QList<TopologyI*> topologies;
    {
        QMutexLocker locker(&_platform.mutex());
        topologies = _topologies.values();
    }
    Korrin::LongList ids;
    for (TopologyI* topology : topologies) {
        if (_mayRead(topology, current)) {
            ids.append(topology->topologyId());
        }
    }
    return ids;
}

Vsr::TopologyPrx TopologyManagerI::getTopologyById(Ice::Long topologyId, const Ice::Current& current)
{
    TopologyI* topology = _topology(topologyId);
    if (!topology || !_mayRead(topology, current)) {
        return Vsr::TopologyPrx();
    }
    QMutexLocker locker(&_platform.mutex());
    return _proxies.value(topologyId);
}

// Compares the uuid of each live topology, as there is no index by uuid. The match is handed to
// getTopologyById, which checks the read right, so an unreadable topology gives the same null
// proxy as an unknown uuid.
Vsr::TopologyPrx TopologyManagerI::getTopologyByUuid(const QString& uuid, const Ice::Current& current)
{
    QList<TopologyI*> topologies;
    {
        QMutexLocker locker(&_platform.mutex());
        topologies = _topologies.values();
    }
    for (TopologyI* topology : topologies) {
        if (topology->uuid() == uuid) {
            return getTopologyById(topology->topologyId(), current);
        }
    }
    return Vsr::TopologyPrx();
}

// Returns the running topology when the entry is already loaded, and builds one otherwise. If
// entry 12 runs as topology 40, a second call with 12 gives the proxy of 40 and merely records the
// caller as a user. The read right is asked of the catalog entry, since there may be no live
// topology to ask.
Vsr::TopologyPrx TopologyManagerI::loadTopology(Ice::Long entryId, const Ice::Current& current)
{
    EntryStore* store = _platform.entries();
    if (!store) {
        throw Vsr::VsrError(QStringLiteral("The topology catalog is not available"));
    }
    const Vsr::TopologyEntryPtr entry = store->topologyEntry(entryId);
    if (!entry) {
        throw Vsr::VsrError(QStringLiteral("There is no topology with the id %1").arg(entryId));
    }
    if (!_platform.hasRight(current, entry, QLatin1String(TopologyI::ReadRight))) {
        throw Vsr::RightError(QStringLiteral("You may not open the topology '%1'").arg(entry->name));
    }
    // Held from the search to the publishing. Without it, two calls for the same entry could both
    // find nothing and each build a topology.
    QMutexLocker loading(&_loading);
    Vsr::TopologyPrx loaded;
    Ice::Long loadedId = 0;
    {
        QMutexLocker locker(&_platform.mutex());
        for (TopologyI* topology : qAsConst(_topologies)) {
            if (topology->entryId() == entryId) {
                loadedId = topology->topologyId();
                loaded = _proxies.value(loadedId);
            }
        }
    }
    if (loaded) {
        _userOpened(loadedId, current);
        return loaded;
    }
    TopologyI* topology = new TopologyI(_platform, _platform.nextId(), entry, entryId);
    QString error;
    if (!topology->populate(entry, LayoutFile::read(_platform, entryId), &error)) {
        delete topology;
        throw Vsr::VsrError(error);
    }
    // The live topology works on its own copy of the background; _store copies it back to the
    // entry when saving.
    copyFile(TopologyI::backgroundOfEntry(_platform, entryId), topology->backgroundFile());
    return _publish(topology, current);
}

// Both callers have checked that the catalog is available and hold _loading. The id in base
// decides which entry, layout and background are written, so the same code serves saving in place
// and saving under a new entry.
void TopologyManagerI::_store(TopologyI* topology, const Vsr::TopologyEntryPtr& base)
{
    EntryStore* store = _platform.entries();
    QJsonObject layout;
    const Vsr::TopologyEntryPtr content = topology->saveForm(&layout);
    // What describes the topology comes from base, the content from the
    // live topology.
    const Vsr::TopologyEntryPtr entry = Vsr::TopologyEntryPtr::dynamicCast(base->ice_clone());
    // Only these four fields are taken from the live topology. Anything else, such as the name or
    // the tags, must already be right in base.
    entry->entities = content->entities;
    entry->wires = content->wires;
    entry->links = content->links;
    entry->modifiedOn = content->modifiedOn;
    if (!store->storeEntry(entry)) {
        throw Vsr::SaveError(QStringLiteral("The catalog entry of topology '%1' no longer exists").arg(entry->name));
    }
    if (!LayoutFile::write(_platform, entry->id, layout)) {
        throw Vsr::SaveError(QStringLiteral("The layout of topology '%1' could not be written").arg(entry->name));
    }
    copyFile(topology->backgroundFile(), TopologyI::backgroundOfEntry(_platform, entry->id));
    // Prefers the entry as the catalog now holds it, and falls back on the local one when it
    // cannot be read back.
    topology->markSaved(store->topologyEntry(entry->id) ? store->topologyEntry(entry->id) : entry);
}

// Saves into the existing entry. The change right is checked against the stored entry, whereas
// saveNewTopology has no entry to ask and checks the live topology.
bool TopologyManagerI::saveTopology(Ice::Long topologyId, const Ice::Current& current)
{
    QMutexLocker loading(&_loading);
    TopologyI* topology = _visibleForSave(topologyId, current);
    EntryStore* store = _platform.entries();
    if (!store) {
        throw Vsr::SaveError(QStringLiteral("The topology catalog is not available"));
    }
    const Ice::Long entryId = topology->entryId();
    if (entryId == 0) {
        throw Vsr::SaveError(QStringLiteral("Topology '%1' has no catalog entry yet").arg(topology->name()));
    }
    const Vsr::TopologyEntryPtr stored = store->topologyEntry(entryId);
    if (!stored) {
        throw Vsr::SaveError(QStringLiteral("The catalog entry of topology '%1' no longer exists").arg(topology->name()));
    }
    if (!_platform.hasRight(current, stored, QLatin1String(TopologyI::ChangeRight))) {
        throw Vsr::SaveError(QStringLiteral("You may not change the topology '%1'").arg(stored->name));
    }
    // The stored entry keeps its place and access set; the topology's own
    // description of itself goes with the content.
    const Vsr::TopologyEntryPtr own = topology->entrySnapshot();
    stored->name = own->name;
    stored->shortName = own->shortName;
    stored->description = own->description;
    stored->tags = own->tags;
    stored->persistent = own->persistent;
    _store(topology, stored);
    return true;
}

// Shared by saveNewTopology and saveTopologyAs, which hold _loading and have checked the topology.
// The client's entry serves only as a source of single fields; an id set in it is ignored.
void TopologyManagerI::_saveUnder(TopologyI* topology, const Vsr::TopologyEntryPtr& given, const Ice::Current& current)
{
    EntryStore* store = _platform.entries();
    if (!store) {
        throw Vsr::SaveError(QStringLiteral("The topology catalog is not available"));
    }
    if (!given) {
        throw Vsr::SaveError(QStringLiteral("No catalog entry was given for topology '%1'").arg(topology->name()));
    }
    // Trimming is for the test alone: a name of three blanks is refused, while " Lab " is stored
    // with its blanks.
    if (given->name.trimmed().isEmpty()) {
        throw Vsr::SaveError(QStringLiteral("A topology needs a name"));
    }
    // The new entry takes the description the client gave; the platform
    // assigns its id and, unless the client's is a free UUID, its UUID.
    const Vsr::TopologyEntryPtr fresh = new Vsr::TopologyEntry;
    fresh->name = given->name;
    fresh->shortName = given->shortName;
    fresh->description = given->description;
    fresh->tags = given->tags;
    fresh->persistent = given->persistent;
    fresh->uuid = given->uuid;
    // A client that sends back the entry it loaded brings a uuid the catalog already knows, and so
    // gets a newly generated one.
    if (!DataFolder::isUuid(fresh->uuid) || store->entryByUuid(fresh->uuid)) {
        fresh->uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    }
    fresh->createdOn = QDateTime::currentMSecsSinceEpoch();
    fresh->modifiedOn = fresh->createdOn;
    // The id is set on fresh as well, because fresh becomes the base for _store when the entry
    // cannot be read back. An id of 0 means the catalog refused.
    fresh->id = store->addEntry(fresh, _platform.caller(current));
    if (fresh->id == 0) {
        throw Vsr::SaveError(QStringLiteral("The catalog refused the new entry of topology '%1'").arg(fresh->name));
    }
    // Reading the entry back keeps what the catalog filled in while adding it; _store would
    // otherwise write fresh over that.
    const Vsr::TopologyEntryPtr added = store->topologyEntry(fresh->id);
    _store(topology, added ? added : fresh);
}

bool TopologyManagerI::saveNewTopology(Ice::Long topologyId, const Vsr::TopologyEntryPtr& entry,
                                       const Ice::Current& current)
{
    QMutexLocker loading(&_loading);
    TopologyI* topology = _visibleForSave(topologyId, current);
    if (!topology->allows(current, QLatin1String(TopologyI::ChangeRight))) {
        throw Vsr::SaveError(QStringLiteral("You may not change the topology '%1'").arg(topology->name()));
    }
    if (topology->entryId() != 0) {
        throw Vsr::SaveError(QStringLiteral("Topology '%1' already has a catalog entry").arg(topology->name()));
    }
    _saveUnder(topology, entry, current);
    return true;
}

// Works with or without an existing entry, as the entry id is not tested here.
bool TopologyManagerI::saveTopologyAs(Ice::Long topologyId, const Vsr::TopologyEntryPtr& entry,
                                      const Ice::Current& current)
{
    QMutexLocker loading(&_loading);
    TopologyI* topology = _visibleForSave(topologyId, current);
    // Read before saving, because the signal pairs the uuid from before with the one the topology
    // has afterwards.
    const QString oldUuid = topology->uuid();
    _saveUnder(topology, entry, current);
    emit topologySavedAs(oldUuid, topology->uuid());
    return true;
}

// Takes the caller off the list of users but leaves the topology loaded, even when nobody is left.
// False means only that the id is unknown; a caller who did not have it open gets true.
bool TopologyManagerI::closeTopology(Ice::Long topologyId, const Ice::Current& current)
{
    const Korrin::UserPtr user = _platform.caller(current);
    {
        QMutexLocker locker(&_platform.mutex());
        if (!_topologies.contains(topologyId)) {
            return false;
        }
        // QSet::remove tells whether the user was listed, so the signal goes out only for a user
        // who really had the topology open.
        if (!user || !_users[topologyId].remove(user->id)) {
            return true;
        }
    }
    emit userClosedTopology(user->id, topologyId);
    return true;
}

// The caller holds _loading and must not hold the platform mutex, which is taken here. deleted is
// only passed on to listeners; removing the catalog entry and its files is left to deleteTopology.
void TopologyManagerI::_unload(TopologyI* topology, bool deleted)
{
    // Copied first, because the last signal still needs both after the topology has been asked to
    // delete itself.
    const Ice::Long id = topology->topologyId();
    const QString uuid = topology->uuid();
    {
        // The topology leaves the maps before it is taken apart, so later look-ups no longer find
        // it half emptied.
        QMutexLocker locker(&_platform.mutex());
        _topologies.remove(id);
        _proxies.remove(id);
        _users.remove(id);
    }
    topology->depopulate();
    // This is the live copy of the background; the entry's own file stays.
    QFile::remove(topology->backgroundFile());
    Ice::Identity identity;
    identity.name = TopologyI::objectName(id);
    // Last use of the topology: after this request the pointer must not be touched.
    emit topology->requestDeletion(_platform.adapter(), identity);
    emit topologyUnloaded(uuid, id, deleted);
}

bool TopologyManagerI::unloadTopology(Ice::Long topologyId, const Ice::Current& current)
{
    QMutexLocker loading(&_loading);
    TopologyI* topology = _topology(topologyId);
    if (!topology || !_mayRead(topology, current)) {
        return false;
    }
    _unload(topology, false);
    return true;
}

// Takes the id of a catalog entry, not that of a live topology. The entry goes first, and if the
// catalog does not remove it, the files and the live topologies stay untouched.
bool TopologyManagerI::deleteTopology(Ice::Long entryId, const Ice::Current& current)
{
    EntryStore* store = _platform.entries();
    const Vsr::TopologyEntryPtr entry = store ? store->topologyEntry(entryId) : Vsr::TopologyEntryPtr();
    if (!entry || !_platform.hasRight(current, entry, QLatin1String(DeleteRight))) {
        return false;
    }
    QMutexLocker loading(&_loading);
    if (!store->removeEntry(entryId)) {
        return false;
    }
    LayoutFile::remove(_platform, entryId);
    QFile::remove(TopologyI::backgroundOfEntry(_platform, entryId));
    // A copy is needed because _unload removes items from _topologies during the loop and takes
    // the platform mutex itself.
    QList<TopologyI*> topologies;
    {
        QMutexLocker locker(&_platform.mutex());
        topologies = _topologies.values();
    }
    for (TopologyI* topology : topologies) {
        if (topology->entryId() == entryId) {
            _unload(topology, true);
        }
    }
    return true;
}

Korrin::LongList TopologyManagerI::getTopologyUsers(Ice::Long topologyId, const Ice::Current& current)
{
    Korrin::LongList users;
    if (!allows(topologyId, current, QLatin1String(TopologyI::ReadRight))) {
        return users;
    }
    QMutexLocker locker(&_platform.mutex());
    for (Ice::Long user : _users.value(topologyId)) {
        users.append(user);
    }
    // A QSet has no fixed order; sorting gives users 9 and 3 as 3, 9 on every call.
    std::sort(users.begin(), users.end());
    return users;
}

// An entity id of 0 means the entry has no live entity. That case, a missing host and an entity
// the caller may not read all give the same null proxy.
Vsr::EntityInfoPrx TopologyManagerI::getEntityInfo(Ice::Long entryId, const Ice::Current& current)
{
    EntityHost* host = _platform.entities();
    const Ice::Long entityId = host ? host->entityOfEntry(entryId) : 0;
    return entityId != 0 && _maySeeEntity(entityId, current) ? host->entityInfo(entityId) : Vsr::EntityInfoPrx();
}

void TopologyManagerI::requestGetEntityInfo(Ice::Long entryId, const Ice::Current& current)
{
    EntityHost* host = _platform.entities();
    const Ice::Long entityId = host ? host->entityOfEntry(entryId) : 0;
    if (entityId != 0 && _maySeeEntity(entityId, current)) {
        // Carries the entry id as it was given, not the live entity id, which serves only for the
        // check. A refused request ends without a signal or an error.
        emit requestEntityInfo(entryId);
    }
}

// Goes through the entities of the live topologies and checks the read right for each one. The map
// is keyed by live entity id, and entities without an information object are left out.
Vsr::EntityInfoMap TopologyManagerI::getListEntityInfo(const Ice::Current& current)
{
    Vsr::EntityInfoMap map;
    EntityHost* host = _platform.entities();
    if (!host) {
        return map;
    }
    QList<TopologyI*> topologies;
    {
        QMutexLocker locker(&_platform.mutex());
        topologies = _topologies.values();
    }
    for (TopologyI* topology : topologies) {
        for (Ice::Long entityId : topology->entityIds()) {
            if (!_maySeeEntity(entityId, current)) {
                continue;
            }
            if (const Vsr::EntityInfoPrx info = host->entityInfo(entityId)) {
                map.insert(entityId, info);
            }
        }
    }
    return map;
}

} // namespace LocalMaster
