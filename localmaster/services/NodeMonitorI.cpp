/*
 * Keeps the latest monitoring figures of a node's entities, drawn at random within bounds that
 * follow from each entity's demand. Every sample builds a new map from the demands alone and reads
 * the old one only to carry the network totals on, so an entity missing from the demands drops
 * out. The map is guarded by the platform mutex.
 */
#include <localmaster/services/NodeMonitorI.h>

#include <localmaster/core/Platform.h>

#include <QMutexLocker>
#include <QRandomGenerator>

namespace LocalMaster
{

NodeMonitorI::NodeMonitorI(Platform& platform) : _platform(platform)
{
}

Vsr::EntityMonitorDataMap NodeMonitorI::getEntityMonitorDataMap(const Ice::Current&)
{
    QMutexLocker locker(&_platform.mutex());
    return _data;
}

void NodeMonitorI::sample(const QMap<Ice::Long, Demand>& demands)
{
    QMutexLocker locker(&_platform.mutex());
    // When the last entity has just left, _data is not yet empty, so one empty map is still
    // announced and clients see it go.
    if (demands.isEmpty() && _data.isEmpty()) {
        return;
    }
    QRandomGenerator* random = QRandomGenerator::global();
    Vsr::EntityMonitorDataMap data;
    for (auto it = demands.constBegin(); it != demands.constEnd(); ++it) {
        Vsr::EntityMonitoringDataPtr sample;
        if (it.value().isDomain && !it.value().running) {
            // Allocated, but nothing runs: every usage is "not available".
            Vsr::DomainMonitoringDataPtr domain = new Vsr::DomainMonitoringData;
            domain->cpuUsage = -1;
            domain->hostCpuUsage = -1;
            domain->allocatedMemory = it.value().memory;
            domain->usedMemory = -1;
            domain->availableMemory = -1;
            sample = domain;
        } else if (it.value().isDomain) {
            Vsr::DomainMonitoringDataPtr domain = new Vsr::DomainMonitoringData;
            // A whole number from 5 to 59 plus a fraction below 1, so the usage stays under 60.
            domain->cpuUsage = random->bounded(5, 60) + random->generateDouble();
            domain->hostCpuUsage = domain->cpuUsage / 4;
            domain->allocatedMemory = it.value().memory;
            // The share is 30 to 79 percent: of 1000 allocated, a draw of 45 gives 450 used and
            // 550 available.
            domain->usedMemory = it.value().memory * random->bounded(30, 80) / 100;
            domain->availableMemory = domain->allocatedMemory - domain->usedMemory;
            const Vsr::EntityMonitoringDataPtr previous = _data.value(it.key());
            // Null for an entity without an earlier domain sample, whose totals then start at this
            // sample's rates. A sample taken while the domain was stopped has no eth0 entry, so
            // totals do not continue across a stop.
            const Vsr::DomainMonitoringDataPtr before = Vsr::DomainMonitoringDataPtr::dynamicCast(previous);
            Vsr::NetworkStatistics network;
            network.inputRate = random->bounded(1000, 200000);
            network.outputRate = random->bounded(1000, 100000);
            network.received = (before ? before->networkStatistics.value(QStringLiteral("eth0")).received : 0)
                               + network.inputRate;
            network.transmitted = (before ? before->networkStatistics.value(QStringLiteral("eth0")).transmitted : 0)
                                  + network.outputRate;
            domain->networkStatistics.insert(QStringLiteral("eth0"), network);
            sample = domain;
        } else {
            sample = new Vsr::EntityMonitoringData;
        }
        data.insert(it.key(), sample);
    }
    _data = data;
    // Released before the signal, so that receivers connected directly do not run under the
    // platform lock.
    locker.unlock();
    emit entityDataChanged(data);
}

} // namespace LocalMaster
