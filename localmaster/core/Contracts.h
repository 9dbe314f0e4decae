// What the platform's components ask of each other. Each component
// implements the contracts it provides and registers them on the Platform
// when it is installed; the others reach them through Platform only, so a
// component can be tested with stand-ins for the rest.
//
// Every call below is made with the platform lock free or held; the
// implementations take the lock themselves (it is recursive).
#pragma once

#include <common/entries.h>
#include <common/catalog.h>
#include <common/entity.h>
#include <common/entityinfo.h>
#include <common/job.h>
#include <common/master.h>
#include <common/nodeinfo.h>
#include <common/tracer.h>

#include <QString>
#include <QStringList>

#include <functional>

namespace LocalMaster
{

/// Jobs with progress (services component).
class JobRunner
{
public:
    virtual ~JobRunner() = default;
    /// Starts a job that advances through steps (at least 1) and announces
    /// its progress; done runs in the platform thread when the job ends,
    /// with true when it finished and false when it was cancelled. The
    /// job's id, never 0.
    virtual Ice::Int startJob(const QString& title, int steps, std::function<void(bool finished)> done) = 0;
    /// The job's object, or null for an unknown id.
    virtual Vsr::JobPrx jobProxy(Ice::Int jobId) = 0;
    virtual bool isRunning(Ice::Int jobId) = 0;
};

/// Traces of the master, entities and topologies (services component).
class TraceSink
{
public:
    virtual ~TraceSink() = default;
    /// Sends one trace to the tracer of source ("master" for the master's
    /// own tracer).
    virtual void trace(const QString& source, const QString& message) = 0;
    /// The tracer object of source, created at the first request.
    virtual Vsr::TracerPrx tracerFor(const QString& source) = 0;
};

/// The simulated nodes (services component).
class NodeDirectory
{
public:
    virtual ~NodeDirectory() = default;
    virtual QStringList nodeNames() = 0;
    virtual Vsr::NodeInfoMap nodeInfoMap() = 0;
    /// The nodes that can host entry.
    virtual Vsr::NodeInfoMap nodesFor(const Vsr::EntityEntryPtr& entry) = 0;
    virtual bool hasNode(const QString& nodeName) = 0;
    /// An entity was defined on, or removed from, a node.
    virtual void entityDefined(const QString& nodeName, Ice::Long entityId) = 0;
    virtual void entityUndefined(const QString& nodeName, Ice::Long entityId) = 0;
};

/// MAC addresses (services component).
class MacAllocator
{
public:
    virtual ~MacAllocator() = default;
    /// A fresh locally administered address "52:54:00:xx:xx:xx".
    virtual QString allocate() = 0;
    virtual void release(const QString& mac) = 0;
};

/// ISO images (services component).
class IsoStore
{
public:
    virtual ~IsoStore() = default;
    /// True when path names an image of the ISO storage.
    virtual bool hasIso(const QString& path) = 0;
};

/// The catalogs' entries (catalog component). Entries are handed out as
/// copies: changing one changes nothing until it is stored back.
class EntryStore
{
public:
    virtual ~EntryStore() = default;
    virtual Vsr::EntryPtr entry(Ice::Long entryId) = 0;
    /// The entry of either catalog with that UUID, or null.
    virtual Vsr::EntryPtr entryByUuid(const QString& uuid) = 0;
    virtual Vsr::EntityEntryPtr entityEntry(Ice::Long entryId) = 0;
    virtual Vsr::TopologyEntryPtr topologyEntry(Ice::Long entryId) = 0;
    virtual Vsr::TopologyEntryPtr topologyEntryByUuid(const QString& uuid) = 0;
    /// Stores a changed entry and announces it; false for an unknown id.
    virtual bool storeEntry(const Vsr::EntryPtr& entry) = 0;
    /// Adds an entry (its id is assigned) in the folder of its parentId when
    /// its catalog has that folder, else in folder 0, and announces it;
    /// owner, when set, receives the manager's right on it. The new id.
    virtual Ice::Long addEntry(const Vsr::EntryPtr& entry, const Korrin::UserPtr& owner) = 0;
    /// The topology-catalog folder named by a path of folder names
    /// ("Labs"); 0 when there is none.
    virtual Ice::Long topologyFolder(const QString& path) = 0;
    virtual bool removeEntry(Ice::Long entryId) = 0;
    virtual void lockEntry(Ice::Long entryId, Vsr::LockType lock) = 0;
    virtual void unlockEntry(Ice::Long entryId) = 0;
    virtual Vsr::LockType lockOf(Ice::Long entryId) = 0;
    /// The file of a disk of an entity entry, inside the data folder; empty
    /// when the entry has no such disk.
    virtual QString diskFile(Ice::Long entryId, const QString& diskSource) = 0;
};

/// The live entities of loaded topologies (entity component). The other
/// components learn about the live entities here, never by calling the
/// entities' objects: such a call would wait for a dispatch thread of the
/// adapter that may be busy with the very request making it.
class EntityHost
{
public:
    virtual ~EntityHost() = default;
    /// Makes a live entity of entry in topology topologyId; its id is
    /// assigned here. The entity's proxy, of its kind's interface.
    virtual Vsr::EntityPrx createEntity(Ice::Long topologyId, const Vsr::EntityEntryPtr& entry) = 0;
    /// Stops whatever runs and removes the entity's objects.
    virtual void destroyEntity(Ice::Long entityId) = 0;
    virtual Vsr::EntityPrx entityProxy(Ice::Long entityId) = 0;
    /// The id of the live entity that proxy names, 0 when it names none.
    virtual Ice::Long entityIdOf(const Vsr::EntityPrx& proxy) = 0;
    /// A copy of the entry as the live entity holds it now; null for an
    /// unknown entity.
    virtual Vsr::EntityEntryPtr currentEntry(Ice::Long entityId) = 0;
    /// The entity made from entryId, 0 when there is none.
    virtual Ice::Long entityOfEntry(Ice::Long entryId) = 0;
    virtual Ice::Long entryOfEntity(Ice::Long entityId) = 0;
    /// The loaded topology that holds the entity, 0 when there is none.
    virtual Ice::Long topologyOf(Ice::Long entityId) = 0;
    virtual Vsr::EntityInfoPrx entityInfo(Ice::Long entityId) = 0;
    virtual Vsr::Status status(Ice::Long entityId) = 0;
    virtual Vsr::PlugMap plugs(Ice::Long entityId) = 0;
    /// Marks a plug used or free and announces it; false for an unknown
    /// entity or plug, or a plug already in that state.
    virtual bool usePlug(Ice::Long entityId, Ice::Long plugId) = 0;
    virtual bool releasePlug(Ice::Long entityId, Ice::Long plugId) = 0;
};

/// The loaded topologies (topology component).
class TopologyDirectory
{
public:
    virtual ~TopologyDirectory() = default;
    /// True when the caller holds rightName ("veslora.topologyentry.read",
    /// ".use", ".updateentry") on the loaded topology topologyId, by the
    /// rule of that topology; false for a client when no such topology is
    /// loaded. The platform's own calls hold every right.
    virtual bool allows(Ice::Long topologyId, const Ice::Current& current, const QString& rightName) = 0;
};

} // namespace LocalMaster
