// The details of one node of the platform: those of every service, plus its
// virtual resources, hybrid netcard plugs, the entity classes it can build
// ("platforms"), the entities defined on it and its node monitor. Loaded
// once from the node's Qt proxy, then kept current by the node's pushes.
#ifndef VSRCLIENT_NODEINFORMATION_H
#define VSRCLIENT_NODEINFORMATION_H

#include <libvsrclient/ServiceDetails.h>

#include <common/nodeinfo.h>

#include <QPair>
#include <QSet>

namespace Vsr
{
class ProxyNodeInfo;
}

namespace VsrClient
{

class NodeInformationPrivate;
class NodeMonitor;

class NodeInformation : public ServiceDetails
{
    Q_OBJECT

public:
    explicit NodeInformation(QObject* parent);
    ~NodeInformation() override;

    // Starts the eight requests of the initial loading; called once.
    void load(QSharedPointer<Vsr::ProxyNodeInfo> node);

    VsrNode::ResourceInfo resourceInfo() const;
    // (virtual processors, memory in KiB)
    QPair<qint64, qint64> resourceCapacity() const;
    QPair<qint64, qint64> resourceAllocation() const;
    qint64 maxVirtualProcessors() const;
    QString maxVirtualProcessorsText() const;
    qint64 allocatedVirtualProcessors() const;
    // "<allocated> (<percent>) of <maximum>"
    QString virtualProcessorsUsageText() const;
    // KiB
    qint64 maxMemory() const;
    qint64 allocatedMemory() const;
    QString maxMemoryText() const;
    QString allocatedMemoryText() const;
    QString memoryAllocationUsageText() const;
    int definedEntityCount() const;
    QString definedEntityCountText() const;
    // Plain text: one line "Plug : <plug> / Device : <device>" per plug.
    QString hybridPlugsText() const;
    Vsr::PlatformInfoMap platforms() const;
    // HTML: one line per platform, the unavailable ones in red with the
    // reason; server texts escaped.
    QString platformsHtml() const;
    // The display name of an entity class ("KVM", "HybridNetcard",
    // "WifiAP"); other names unchanged.
    static QString classDisplayName(QString className);
    const QSet<qint64>& definedEntityIds() const;
    // Null until the node monitor proxy has arrived.
    NodeMonitor* nodeMonitor() const;

Q_SIGNALS:
    void addEntity(long entityId);
    void removeEntity(long entityId);
    void loaded();

public Q_SLOTS:
    void refresh() override;
    void requestSystemInfo() override;
    void requestServiceInfo() override;
    void requestResourceInfo();

private Q_SLOTS:
    void _getResourceInfoSlot(::VsrNode::ResourceInfo resourceInformation);
    void _resourceInfoChangedSlot(VsrNode::ResourceInfo resourceInformation);
    void _addEntity(long entityId);
    void _removeEntity(long entityId);
    void _loadNameSlot(QString name);
    void _loadVersionInfoSlot(::Korrin::VersionInfo versionInformation);
    void _loadSystemInfoSlot(::Korrin::SystemInfo systemInformation);
    void _loadServiceInfoSlot(::Korrin::ServiceInfo serviceInformation);
    void _loadResourceInfoSlot(::VsrNode::ResourceInfo resourceInformation);
    void _loadPlatformsSlot(::Vsr::PlatformInfoMap platformInformationMap);
    void _loadEntityDefineIdsSlot(::Korrin::LongList entitiesIdList);
    void _loadNodeMonitorPrxSlot(::Vsr::NodeMonitorPrx nodeMonitorPrx);
    void _loadNodeMonitorSlot();
    // A failed request of the initial loading: logged, and counted as
    // answered so that loading completes.
    void _loadFailedSlot(QSharedPointer<Ice::Exception> exception);

private:
    NodeInformationPrivate* d() const;
    void answerReceived();
};

} // namespace VsrClient

#endif
