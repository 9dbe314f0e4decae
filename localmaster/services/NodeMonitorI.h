// The monitor of one simulated node: the latest sample of every entity
// defined on it, pushed whole on each change.
#pragma once

#include <common/qiceobj_nodemonitor.h>

#include <QMap>

namespace LocalMaster
{

class Platform;

class NodeMonitorI : public _Vsr_NodeMonitor
{
    Q_OBJECT

public:
    /// What one entity takes of its node.
    struct Demand
    {
        bool isDomain = false;
        Ice::Long memory = 0;
        Ice::Long processors = 0;
        /// A domain that does not run has no usage figures to report.
        bool running = false;
    };

    explicit NodeMonitorI(Platform& platform);

    Vsr::EntityMonitorDataMap getEntityMonitorDataMap(const Ice::Current& current) override;

    /// Takes a fresh sample of every entity of demands and announces the
    /// whole map; nothing is announced while the node stays without
    /// entities.
    void sample(const QMap<Ice::Long, Demand>& demands);

private:
    Platform& _platform;
    Vsr::EntityMonitorDataMap _data;
};

} // namespace LocalMaster
