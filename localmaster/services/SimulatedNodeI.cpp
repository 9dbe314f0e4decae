/*
 * Plays one machine of the platform: its fixed facts are read from the seed, and its allocation is
 * the sum of the demands of the entities defined on it. Defining, undefining and refreshing change
 * the entity map; each then compares the new sum with the last announced one and signals only a
 * difference, and ends with a new monitor sample. The map and the last announcement are guarded by
 * the platform mutex. Lookups of entities and entries, signals and sampling happen outside that
 * lock.
 */
#include <localmaster/services/SimulatedNodeI.h>

#include <localmaster/core/JsonReader.h>
#include <localmaster/core/Platform.h>

#include <QJsonArray>
#include <QMutexLocker>
#include <QRandomGenerator>

#include <limits>

namespace LocalMaster
{

namespace
{

// A missing key or a value that is not a string gives an empty text.
QString text(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString();
}

Korrin::VersionInfo versionOf(const QJsonObject& node)
{
    const QJsonObject version = node.value(QStringLiteral("version")).toObject();
    Korrin::VersionInfo info;
    info.version = text(version, "version");
    info.label = text(version, "label");
    info.revision = text(version, "revision");
    return info;
}

// Decides whether a change is announced: a field that _resources fills but this comparison leaves
// out would change without a signal.
bool sameResources(const VsrNode::ResourceInfo& a, const VsrNode::ResourceInfo& b)
{
    return a.maxVirtualProcessors == b.maxVirtualProcessors && a.maxVirtualMemory == b.maxVirtualMemory
           && a.allocatedVirtualProcessors == b.allocatedVirtualProcessors
           && a.allocatedVirtualMemory == b.allocatedVirtualMemory && a.hybridCards == b.hybridCards
           && a.definedEntities == b.definedEntities;
}

} // namespace

SimulatedNodeI::SimulatedNodeI(Platform& platform, const QJsonObject& node, NodeMonitorI* monitor,
                               const Vsr::NodeMonitorPrx& monitorProxy) :
    _platform(platform),
    _seed(node),
    _name(text(node, "name")),
    _processors(node.value(QStringLiteral("processors")).toInt(1)),
    _memory(JsonReader::integer(node.value(QStringLiteral("memoryKiB"))).value_or(0)),
    _started(QDateTime::currentDateTimeUtc()),
    _monitor(monitor),
    _monitorProxy(monitorProxy)
{
    // The allocation without entities is the baseline, so nothing is announced until something
    // differs from it. The call reads _seed, _processors and _memory, which are initialised by
    // now.
    _announced = _resources();
}

QString SimulatedNodeI::getName(const Ice::Current&)
{
    return _name;
}

Korrin::VersionInfo SimulatedNodeI::getKorrinVersionInfo(const Ice::Current&)
{
    return versionOf(_seed);
}

Korrin::SystemInfo SimulatedNodeI::getSystemInfo(const Ice::Current&)
{
    Korrin::SystemInfo info;
    info.kernel = text(_seed, "kernel");
    // One line per processor package, as a real node reports them, not one
    // per core: the simulated node has a single package.
    info.processors.append(text(_seed, "processorModel"));
    // The seed's uptime is a head start: with 3600 seconds there, a node created a minute ago
    // reports 3660.
    const qint64 uptime =
        _started.secsTo(QDateTime::currentDateTimeUtc()) + _seed.value(QStringLiteral("uptimeSeconds")).toInt();
    // The lower bound covers a clock set back since the start, the upper one a sum too large for
    // int.
    info.uptime = static_cast<int>(qBound<qint64>(0, uptime, std::numeric_limits<int>::max()));
    QMutexLocker locker(&_platform.mutex());
    const VsrNode::ResourceInfo resources = _resources();
    // Each allocated processor adds 0.05 and chance adds less than 0.3, so 4 processors give a
    // load from 0.2 to just under 0.5.
    info.cpuLoad = 0.05 * static_cast<double>(resources.allocatedVirtualProcessors)
                   + QRandomGenerator::global()->bounded(0.3);
    info.totalMemory = _memory;
    // A sixteenth of the memory counts as the node's own use: of 16000 with 4000 allocated, 11000
    // is free. The floor at 0 is needed because defineEntity does not check capacity, so the
    // allocation can exceed the memory.
    info.freeMemory = qMax<Ice::Long>(0, _memory - resources.allocatedVirtualMemory - _memory / 16);
    info.totalSwap = _memory / 4;
    info.freeSwap = info.totalSwap;
    Korrin::DiskInfo disk;
    disk.device = QStringLiteral("/dev/vda1");
    disk.mountPoint = QStringLiteral("/");
    disk.total = JsonReader::integer(_seed.value(QStringLiteral("diskKiB"))).value_or(0);
    disk.used = disk.total / 5;
    disk.available = disk.total - disk.used;
    // For a disk of size 0 the division would be 0/0, which is not a number, so 0 is reported
    // instead.
    disk.usedPercent = disk.total > 0 ? 100.0 * static_cast<double>(disk.used) / static_cast<double>(disk.total) : 0.0;
    info.disks.append(disk);
    return info;
}

Korrin::ServiceInfo SimulatedNodeI::getServiceInfo(const Ice::Current&)
{
    Korrin::ServiceInfo info;
    info.key = _name;
    info.name = _name;
    info.description = text(_seed, "description");
    // A simulated node stands for a machine of its own: it reports the
    // address its seed gives it, so that the monitor does not take it for
    // the master's machine.
    const QString address = text(_seed, "address");
    info.address = address.isEmpty() ? QStringLiteral("127.0.0.1") : address;
    info.hostName = text(_seed, "hostName");
    info.threadPoolSizeMax = QString::number(_processors);
    info.uptime = static_cast<int>(_started.secsTo(QDateTime::currentDateTimeUtc()));
    return info;
}

bool SimulatedNodeI::canBuild(const Vsr::EntityEntryPtr& entry, const Ice::Current&)
{
    return fits(entry);
}

bool SimulatedNodeI::canBuildAll(const Vsr::EntityEntryPtr& entry, const Vsr::EntityEntryList& entries,
                                 const Ice::Current&)
{
    if (!entry) {
        return false;
    }
    // The demands are added up and held against the node's whole memory: on a node of 8000,
    // entries of 5000 and 4000 fit singly but not together. A null entry in the list adds nothing.
    Ice::Long memory = demandOf(entry).memory;
    for (const Vsr::EntityEntryPtr& other : entries) {
        memory += demandOf(other).memory;
    }
    return memory <= _memory;
}

Korrin::VersionInfo SimulatedNodeI::getVersionInfo(const Ice::Current&)
{
    return versionOf(_seed);
}

VsrNode::ResourceInfo SimulatedNodeI::getResourceInfo(const Ice::Current&)
{
    QMutexLocker locker(&_platform.mutex());
    return _resources();
}

Vsr::PlatformInfoMap SimulatedNodeI::getPlatforms(const Ice::Current&)
{
    Vsr::PlatformInfoMap platforms;
    for (const QJsonValue& value : _seed.value(QStringLiteral("platforms")).toArray()) {
        const QJsonObject object = value.toObject();
        Vsr::PlatformInfo info;
        info.name = text(object, "name");
        info.available = object.value(QStringLiteral("available")).toBool();
        info.reason = text(object, "reason");
        // Platforms are keyed by name, so a later seed object with the same name replaces the
        // earlier one.
        platforms.insert(info.name, info);
    }
    return platforms;
}

Korrin::LongList SimulatedNodeI::getEntityDefineIds(const Ice::Current&)
{
    QMutexLocker locker(&_platform.mutex());
    return _entities.keys();
}

Vsr::NodeMonitorPrx SimulatedNodeI::getNodeMonitor(const Ice::Current&)
{
    return _monitorProxy;
}

QString SimulatedNodeI::name() const
{
    return _name;
}

bool SimulatedNodeI::fits(const Vsr::EntityEntryPtr& entry) const
{
    return entry && demandOf(entry).memory <= _memory;
}

NodeMonitorI::Demand SimulatedNodeI::demandOf(const Vsr::EntityEntryPtr& entry)
{
    NodeMonitorI::Demand demand;
    // The cast gives null for a null entry and for one that is not a domain; both keep the default
    // demand of no memory and no processors.
    if (const Vsr::DomainEntryPtr domain = Vsr::DomainEntryPtr::dynamicCast(entry)) {
        demand.isDomain = true;
        // Negative memory counts as 0, and a domain counts for at least one processor even when
        // its entry gives 0. Whether it runs is not known from the entry; _lookUpDemand fills that
        // in.
        demand.memory = qMax(0, domain->memory);
        demand.processors = qMax(1, domain->vcpuCount);
    }
    return demand;
}

bool SimulatedNodeI::defineEntity(Ice::Long entityId)
{
    // Looked up before the lock is taken, since it calls into the entity host and the entry store.
    const NodeMonitorI::Demand demand = _lookUpDemand(entityId);
    {
        QMutexLocker locker(&_platform.mutex());
        if (_entities.contains(entityId)) {
            return false;
        }
        _entities.insert(entityId, demand);
    }
    emit addEntity(static_cast<long>(entityId));
    // The new entity's demand is already in the map, so its allocation is announced here; refresh
    // then signals again only if a second look changes the sum.
    _announceResources();
    refresh();
    return true;
}

bool SimulatedNodeI::undefineEntity(Ice::Long entityId)
{
    {
        QMutexLocker locker(&_platform.mutex());
        if (!_entities.remove(entityId)) {
            return false;
        }
    }
    emit removeEntity(static_cast<long>(entityId));
    _announceResources();
    refresh();
    return true;
}

void SimulatedNodeI::refresh()
{
    QList<Ice::Long> ids;
    {
        QMutexLocker locker(&_platform.mutex());
        // Only the ids are copied under the lock, so that the lookups below can run without it.
        ids = _entities.keys();
    }
    QMap<Ice::Long, NodeMonitorI::Demand> demands;
    for (Ice::Long id : ids) {
        demands.insert(id, _lookUpDemand(id));
    }
    {
        QMutexLocker locker(&_platform.mutex());
        for (auto it = demands.constBegin(); it != demands.constEnd(); ++it) {
            // An entity undefined during the lookups must not come back, so results are written
            // only to ids still in the map.
            if (_entities.contains(it.key())) {
                _entities[it.key()] = it.value();
            }
        }
        // Copying the whole map back also brings in an entity defined during the lookups, which
        // the sample would otherwise miss.
        demands = _entities;
    }
    _announceResources();
    _monitor->sample(demands);
}

NodeMonitorI::Demand SimulatedNodeI::_lookUpDemand(Ice::Long entityId) const
{
    EntityHost* entities = _platform.entities();
    EntryStore* entries = _platform.entries();
    // Entry id 0 stands for no entry. The entity host and the entry store may also be absent, and
    // the demand then stays at its defaults.
    const Ice::Long entryId = entities ? entities->entryOfEntity(entityId) : 0;
    NodeMonitorI::Demand demand = entryId != 0 && entries ? demandOf(entries->entityEntry(entryId)) : NodeMonitorI::Demand();
    demand.running = entities && entities->status(entityId) == Vsr::STARTED;
    return demand;
}

VsrNode::ResourceInfo SimulatedNodeI::_resources() const
{
    VsrNode::ResourceInfo info;
    // A seed without a number for this limit falls back to the node's processor count.
    info.maxVirtualProcessors = _seed.value(QStringLiteral("maxVirtualProcessors")).toInt(static_cast<int>(_processors));
    info.maxVirtualMemory = _memory;
    for (const NodeMonitorI::Demand& demand : _entities) {
        info.allocatedVirtualProcessors += demand.processors;
        info.allocatedVirtualMemory += demand.memory;
    }
    const QJsonObject cards = _seed.value(QStringLiteral("hybridCards")).toObject();
    for (auto it = cards.constBegin(); it != cards.constEnd(); ++it) {
        info.hybridCards.insert(it.key(), it.value().toString());
    }
    info.definedEntities = _entities.size();
    return info;
}

void SimulatedNodeI::_announceResources()
{
    VsrNode::ResourceInfo now;
    {
        QMutexLocker locker(&_platform.mutex());
        now = _resources();
        // Comparing and storing under one lock keeps two threads from both announcing the same
        // change.
        if (sameResources(now, _announced)) {
            return;
        }
        _announced = now;
    }
    emit resourcesChanged(now);
}

} // namespace LocalMaster
