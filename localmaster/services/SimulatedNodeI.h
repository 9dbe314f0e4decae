// One simulated node of the platform: a platform node (it extends the
// framework's node information) whose capacity, hybrid netcard plugs and
// virtualisation platforms come from the seed, and whose allocation follows
// the entities defined on it.
#pragma once

#include <localmaster/services/NodeMonitorI.h>

#include <common/qiceobj_nodeinfo.h>

#include <QDateTime>
#include <QJsonObject>
#include <QMap>

namespace LocalMaster
{

class Platform;

class SimulatedNodeI : public _Vsr_NodeInfo
{
    Q_OBJECT

public:
    /// The most processors a node's seed may give (its system information
    /// lists each one).
    static const int MaxProcessors = 4096;

    /// node: the node's seed object; monitor: its monitor and the proxy
    /// that getNodeMonitor answers.
    SimulatedNodeI(Platform& platform, const QJsonObject& node, NodeMonitorI* monitor,
                   const Vsr::NodeMonitorPrx& monitorProxy);

    QString getName(const Ice::Current& current) override;
    Korrin::VersionInfo getKorrinVersionInfo(const Ice::Current& current) override;
    Korrin::SystemInfo getSystemInfo(const Ice::Current& current) override;
    Korrin::ServiceInfo getServiceInfo(const Ice::Current& current) override;

    /// True when the node's memory holds what entry asks.
    bool canBuild(const Vsr::EntityEntryPtr& entry, const Ice::Current& current) override;
    /// True when the node's memory holds entry and entries together.
    bool canBuildAll(const Vsr::EntityEntryPtr& entry, const Vsr::EntityEntryList& entries,
                     const Ice::Current& current) override;
    Korrin::VersionInfo getVersionInfo(const Ice::Current& current) override;
    VsrNode::ResourceInfo getResourceInfo(const Ice::Current& current) override;
    Vsr::PlatformInfoMap getPlatforms(const Ice::Current& current) override;
    Korrin::LongList getEntityDefineIds(const Ice::Current& current) override;
    Vsr::NodeMonitorPrx getNodeMonitor(const Ice::Current& current) override;

    QString name() const;
    bool fits(const Vsr::EntityEntryPtr& entry) const;
    /// What entry takes of a node: memory in KiB and processors.
    static NodeMonitorI::Demand demandOf(const Vsr::EntityEntryPtr& entry);

    /// An entity was defined on the node or left it; false when nothing
    /// changed.
    bool defineEntity(Ice::Long entityId);
    bool undefineEntity(Ice::Long entityId);
    /// Looks at the entities' entries again, announces a changed
    /// allocation and has the monitor take a new sample.
    void refresh();

private:
    NodeMonitorI::Demand _lookUpDemand(Ice::Long entityId) const;
    VsrNode::ResourceInfo _resources() const;
    void _announceResources();

    Platform& _platform;
    const QJsonObject _seed;
    const QString _name;
    const Ice::Long _processors;
    const Ice::Long _memory;
    const QDateTime _started;
    NodeMonitorI* _monitor;
    Vsr::NodeMonitorPrx _monitorProxy;
    QMap<Ice::Long, NodeMonitorI::Demand> _entities;
    VsrNode::ResourceInfo _announced;
};

} // namespace LocalMaster
