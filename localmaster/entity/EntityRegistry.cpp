/*
 * Creates, finds and removes the platform's live entities. Creation clones the entry, fills in
 * missing MAC addresses, picks the servant class and puts the entity and its information object on
 * the adapter under names built from one id; the resulting record goes into a map that the lookups
 * read. Removal takes the record out first, then stops the entity and retires both objects. The
 * platform's mutex guards the map and must be recursive, because several methods call _servant
 * while holding it. Capture and dump events from the media store reach the entity's signals
 * through the same map.
 */
#include <localmaster/entity/EntityRegistry.h>

#include <localmaster/core/Platform.h>
#include <localmaster/entity/DomainI.h>
#include <localmaster/entity/EntityI.h>
#include <localmaster/entity/EntityInfoI.h>
#include <localmaster/entity/HybridNetcardI.h>
#include <localmaster/entity/MediaStore.h>
#include <localmaster/entity/WifiAPI.h>
#include <localmaster/entity/WireI.h>

#include <QMutexLocker>

namespace LocalMaster
{

EntityRegistry::EntityRegistry(Platform& platform, MediaStore* media, const ConsoleSettings& consoles,
                               QObject* parent) :
    QObject(parent), _platform(platform), _media(media), _consoles(consoles)
{
    // The store is optional: without one no events are wired, and the servants are built with a
    // null store pointer.
    if (!_media) {
        return;
    }
    // The store tells which entity a capture or dump belongs to; the
    // entity announces it to its clients.
    auto entityEvent = [this](void (_Vsr_Entity::*signal)(Ice::Int)) {
        // The outer lambda binds one signal; the returned one looks the entity up anew at each
        // event, so an event for an entity already removed finds no servant and is ignored.
        return [this, signal](Ice::Long entityId, Ice::Int id) {
            QMutexLocker locker(&_platform.mutex());
            if (EntityI* entity = _servant(entityId)) {
                (entity->*signal)(id);
            }
        };
    };
    auto domainEvent = [this](void (DomainI::*signal)(::Ice::Long)) {
        return [this, signal](Ice::Long entityId, Ice::Int id) {
            QMutexLocker locker(&_platform.mutex());
            // The cast gives null for an unknown id as well as for an entity that is not a domain,
            // so both kinds of event are dropped.
            if (DomainI* domain = dynamic_cast<DomainI*>(_servant(entityId))) {
                (domain->*signal)(id);
            }
        };
    };
    _media->interfaceUsed = entityEvent(&_Vsr_Entity::interfaceUsed);
    _media->interfaceReleased = entityEvent(&_Vsr_Entity::interfaceReleased);
    _media->captureJobDeleted = entityEvent(&_Vsr_Entity::captureJobDelete);
    _media->memoryDumpAdded = domainEvent(&DomainI::memoryDumpAdded);
    _media->memoryDumpChanged = domainEvent(&DomainI::memoryDumpChanged);
    _media->memoryDumpDeleted = domainEvent(&DomainI::memoryDumpDeleted);
}

EntityRegistry::~EntityRegistry()
{
    // The registry owns the store. Deleting it in the destructor's body means that the map its
    // callbacks read still exists at that point.
    delete _media;
}

std::string EntityRegistry::entityName(Ice::Long entityId)
{
    return "entity." + std::to_string(entityId);
}

std::string EntityRegistry::infoName(Ice::Long entityId)
{
    return "entityInfo." + std::to_string(entityId);
}

// The entry's run-time type decides the class; a kind without a class of its own falls through to
// plain EntityI.
EntityI* EntityRegistry::_makeServant(Ice::Long id, Ice::Long topologyId, const Vsr::EntityEntryPtr& entry)
{
    if (Vsr::DomainEntryPtr::dynamicCast(entry)) {
        return new DomainI(_platform, id, topologyId, entry, _media);
    }
    if (Vsr::WireEntryPtr::dynamicCast(entry)) {
        return new WireI(_platform, id, topologyId, entry, _media);
    }
    if (Vsr::HybridNetcardEntryPtr::dynamicCast(entry)) {
        return new HybridNetcardI(_platform, id, topologyId, entry, _media);
    }
    if (Vsr::WifiAPEntryPtr::dynamicCast(entry)) {
        return new WifiAPI(_platform, id, topologyId, entry, _media);
    }
    return new EntityI(_platform, id, topologyId, entry, _media);
}

Vsr::EntityPrx EntityRegistry::createEntity(Ice::Long topologyId, const Vsr::EntityEntryPtr& entry)
{
    if (!entry) {
        return Vsr::EntityPrx();
    }
    // The servant keeps the entry it is given, so it gets a clone, and filling in addresses below
    // leaves the caller's entry untouched.
    const Vsr::EntityEntryPtr copy = Vsr::EntityEntryPtr::dynamicCast(entry->ice_clone());
    Record record;
    if (Vsr::MachineEntryPtr machine = Vsr::MachineEntryPtr::dynamicCast(copy)) {
        if (MacAllocator* macs = _platform.macs()) {
            for (auto it = machine->netcards.begin(); it != machine->netcards.end(); ++it) {
                // Only addresses allocated here are recorded for release. If one of two netcards
                // already has an address, the record holds just the other's, and the preset one is
                // not handed to the allocator on removal.
                if (it.value().macAddress.isEmpty()) {
                    it.value().macAddress = macs->allocate();
                    record.macs.append(it.value().macAddress);
                }
            }
        }
    }
    const Ice::Long id = _platform.nextId();
    record.servant = _makeServant(id, topologyId, copy);
    // The console settings and the information object are set before the servant is added, since
    // requests can arrive once it is on the adapter.
    record.servant->setConsoleSettings(_consoles);
    record.info = new EntityInfoI(_platform, id, copy);
    record.servant->setInfo(record.info);
    record.proxy = Vsr::EntityPrx::uncheckedCast(_platform.add(record.servant, entityName(id)));
    record.infoProxy = Vsr::EntityInfoPrx::uncheckedCast(_platform.add(record.info, infoName(id)));
    QMutexLocker locker(&_platform.mutex());
    _entities.insert(id, record);
    return record.proxy;
}

void EntityRegistry::destroyEntity(Ice::Long entityId)
{
    Record record;
    {
        QMutexLocker locker(&_platform.mutex());
        if (!_entities.contains(entityId)) {
            return;
        }
        // Taking the record out under the mutex lets one call do the removal; a second finds no id
        // and returns. Lookups miss the entity from here on, and the steps below work on the local
        // copy.
        record = _entities.take(entityId);
    }
    // The entity is stopped before its addresses go back, so the allocator cannot give them to a
    // new machine ahead of that.
    record.servant->shutDownForRemoval();
    if (MacAllocator* macs = _platform.macs()) {
        for (const QString& mac : record.macs) {
            macs->release(mac);
        }
    }
    // Each object leaves the adapter and is deleted once no request runs
    // in it any more.
    emit record.servant->requestDeletion(_platform.adapter(), record.proxy->ice_getIdentity());
    emit record.info->requestDeletion(_platform.adapter(), record.infoProxy->ice_getIdentity());
}

EntityI* EntityRegistry::_servant(Ice::Long entityId)
{
    // Callers that use the servant hold the mutex around both the lookup and the use; otherwise
    // destroyEntity could take the record and have the object deleted in between.
    QMutexLocker locker(&_platform.mutex());
    return _entities.value(entityId).servant;
}

Vsr::EntityPrx EntityRegistry::entityProxy(Ice::Long entityId)
{
    QMutexLocker locker(&_platform.mutex());
    return _entities.value(entityId).proxy;
}

Ice::Long EntityRegistry::entityIdOf(const Vsr::EntityPrx& proxy)
{
    if (!proxy) {
        return 0;
    }
    const Ice::Identity identity = proxy->ice_getIdentity();
    QMutexLocker locker(&_platform.mutex());
    for (auto it = _entities.constBegin(); it != _entities.constEnd(); ++it) {
        // Identities are compared rather than whole proxies, so a proxy that differs only in its
        // endpoints or options still finds its entity.
        if (it.value().proxy->ice_getIdentity() == identity) {
            return it.key();
        }
    }
    return 0;
}

Vsr::EntityEntryPtr EntityRegistry::currentEntry(Ice::Long entityId)
{
    QMutexLocker locker(&_platform.mutex());
    EntityI* servant = _servant(entityId);
    return servant ? servant->entry() : Vsr::EntityEntryPtr();
}

Ice::Long EntityRegistry::entityOfEntry(Ice::Long entryId)
{
    QMutexLocker locker(&_platform.mutex());
    for (auto it = _entities.constBegin(); it != _entities.constEnd(); ++it) {
        // This scans the whole map and returns the first match; 0 means that no live entity has
        // this entry.
        if (it.value().servant->entryId() == entryId) {
            return it.key();
        }
    }
    return 0;
}

Ice::Long EntityRegistry::entryOfEntity(Ice::Long entityId)
{
    QMutexLocker locker(&_platform.mutex());
    EntityI* servant = _servant(entityId);
    return servant ? servant->entryId() : 0;
}

Ice::Long EntityRegistry::topologyOf(Ice::Long entityId)
{
    QMutexLocker locker(&_platform.mutex());
    EntityI* servant = _servant(entityId);
    return servant ? servant->topologyId() : 0;
}

Vsr::EntityInfoPrx EntityRegistry::entityInfo(Ice::Long entityId)
{
    QMutexLocker locker(&_platform.mutex());
    return _entities.value(entityId).infoProxy;
}

Vsr::Status EntityRegistry::status(Ice::Long entityId)
{
    QMutexLocker locker(&_platform.mutex());
    EntityI* servant = _servant(entityId);
    // UNKNOWN marks an id that is not registered, whereas a newly created entity starts as
    // UNDEFINED.
    return servant ? servant->status() : Vsr::UNKNOWN;
}

Vsr::PlugMap EntityRegistry::plugs(Ice::Long entityId)
{
    QMutexLocker locker(&_platform.mutex());
    EntityI* servant = _servant(entityId);
    return servant ? servant->plugs() : Vsr::PlugMap();
}

bool EntityRegistry::usePlug(Ice::Long entityId, Ice::Long plugId)
{
    QMutexLocker locker(&_platform.mutex());
    EntityI* servant = _servant(entityId);
    // False covers an unknown entity, an unknown plug and a plug already in use: of two calls in a
    // row for the same free plug, the first answers true and the second false.
    return servant && servant->setPlugUsed(plugId, true);
}

bool EntityRegistry::releasePlug(Ice::Long entityId, Ice::Long plugId)
{
    QMutexLocker locker(&_platform.mutex());
    EntityI* servant = _servant(entityId);
    return servant && servant->setPlugUsed(plugId, false);
}

} // namespace LocalMaster
