/*
 * Gathers a node's details through eight asynchronous requests sharing one countdown, then follows
 * the node's pushes. Answers and failures both count, while the monitor's part counts once the
 * monitor has loaded itself or cannot be made. When the countdown ends, the push signals are
 * connected and loaded() is emitted. From then on, resource pushes and requested resource answers
 * take the same compare-and-store path, and entity pushes edit the set of defined ids. The text
 * methods format the stored values without a remote call.
 */
#include <libvsrclient/NodeInformation.h>

#include <libvsrclient/Formatting.h>
#include <libvsrclient/NodeMonitor.h>

#include <common/proxies_nodeinfo.h>
#include <common/proxies_nodemonitor.h>

#include <QDebug>

namespace VsrClient
{

namespace
{

// Decides whether a resource answer is news: one differing field is enough for infoChanged() to go
// out. A field added to ResourceInfo has to be added here too, or changes to it alone go
// unnoticed.
bool sameResourceInfo(const VsrNode::ResourceInfo& a, const VsrNode::ResourceInfo& b)
{
    return a.allocatedVirtualProcessors == b.allocatedVirtualProcessors
           && a.allocatedVirtualMemory == b.allocatedVirtualMemory && a.definedEntities == b.definedEntities
           && a.hybridCards == b.hybridCards && a.maxVirtualProcessors == b.maxVirtualProcessors
           && a.maxVirtualMemory == b.maxVirtualMemory;
}

} // namespace

class NodeInformationPrivate : public ServiceDetailsPrivate
{
public:
    QSharedPointer<Vsr::ProxyNodeInfo> node;
    VsrNode::ResourceInfo resourceInformation;
    Vsr::PlatformInfoMap platforms;
    // Filled as a whole by the initial loading, then changed id by id by the node's pushes.
    QSet<qint64> definedEntityIds;
    // Answers still awaited by the initial loading; 0 before load() and after loaded().
    int pendingAnswers = 0;
    NodeMonitor* nodeMonitor = nullptr;
};

NodeInformation::NodeInformation(QObject* parent) : ServiceDetails(new NodeInformationPrivate, parent)
{
}

NodeInformation::~NodeInformation() = default;

NodeInformationPrivate* NodeInformation::d() const
{
    return static_cast<NodeInformationPrivate*>(d_ptr);
}

void NodeInformation::load(QSharedPointer<Vsr::ProxyNodeInfo> node)
{
    d()->node = node;
    // Must equal the number of requests below: with a larger number loaded() would never come,
    // with a smaller one it would come before the last answers.
    d()->pendingAnswers = 8;
    if (!node) {
        qWarning().noquote() << tr("The node's details can not be loaded without its proxy");
        // Counts as a single answer, so loaded() is emitted inside this call; receivers have to be
        // connected before load().
        d()->pendingAnswers = 1;
        answerReceived();
        return;
    }
    node->begin_getName(this, &NodeInformation::_loadNameSlot, this, &NodeInformation::_loadFailedSlot);
    node->begin_getVersionInfo(this, &NodeInformation::_loadVersionInfoSlot, this, &NodeInformation::_loadFailedSlot);
    node->begin_getSystemInfo(this, &NodeInformation::_loadSystemInfoSlot, this, &NodeInformation::_loadFailedSlot);
    node->begin_getServiceInfo(this, &NodeInformation::_loadServiceInfoSlot, this, &NodeInformation::_loadFailedSlot);
    node->begin_getResourceInfo(this, &NodeInformation::_loadResourceInfoSlot, this,
                                &NodeInformation::_loadFailedSlot);
    node->begin_getPlatforms(this, &NodeInformation::_loadPlatformsSlot, this, &NodeInformation::_loadFailedSlot);
    node->begin_getEntityDefineIds(this, &NodeInformation::_loadEntityDefineIdsSlot, this,
                                   &NodeInformation::_loadFailedSlot);
    // Its success slot does not count by itself: the answer is counted when the monitor made from
    // it has loaded.
    node->begin_getNodeMonitor(this, &NodeInformation::_loadNodeMonitorPrxSlot, this,
                               &NodeInformation::_loadFailedSlot);
}

VsrNode::ResourceInfo NodeInformation::resourceInfo() const
{
    return d()->resourceInformation;
}

QPair<qint64, qint64> NodeInformation::resourceCapacity() const
{
    return qMakePair<qint64, qint64>(d()->resourceInformation.maxVirtualProcessors,
                                     d()->resourceInformation.maxVirtualMemory);
}

QPair<qint64, qint64> NodeInformation::resourceAllocation() const
{
    return qMakePair<qint64, qint64>(d()->resourceInformation.allocatedVirtualProcessors,
                                     d()->resourceInformation.allocatedVirtualMemory);
}

qint64 NodeInformation::maxVirtualProcessors() const
{
    return d()->resourceInformation.maxVirtualProcessors;
}

QString NodeInformation::maxVirtualProcessorsText() const
{
    return QString::number(maxVirtualProcessors());
}

qint64 NodeInformation::allocatedVirtualProcessors() const
{
    return d()->resourceInformation.allocatedVirtualProcessors;
}

QString NodeInformation::virtualProcessorsUsageText() const
{
    // The three texts are filled in by one arg() call, so a percent sign within the second is not
    // taken for a placeholder. With 6 of 8 processors allocated the text starts with "6 (" and
    // ends with ") of 8".
    return QStringLiteral("%1 (%2) of %3")
        .arg(QString::number(allocatedVirtualProcessors()),
             formatPercentOf(static_cast<double>(allocatedVirtualProcessors()),
                             static_cast<double>(maxVirtualProcessors())),
             QString::number(maxVirtualProcessors()));
}

// The node announces its memory in KiB, as the platform's Slice declares.
qint64 NodeInformation::maxMemory() const
{
    return d()->resourceInformation.maxVirtualMemory;
}

qint64 NodeInformation::allocatedMemory() const
{
    return d()->resourceInformation.allocatedVirtualMemory;
}

QString NodeInformation::maxMemoryText() const
{
    return formatSize(maxMemory(), 1, 1024);
}

QString NodeInformation::allocatedMemoryText() const
{
    return formatSize(allocatedMemory(), 1, 1024);
}

QString NodeInformation::memoryAllocationUsageText() const
{
    return formatUsage(allocatedMemory(), maxMemory());
}

int NodeInformation::definedEntityCount() const
{
    // Comes from the resource information, not from the size of definedEntityIds(). The two are
    // updated by different pushes and may differ for a while.
    return d()->resourceInformation.definedEntities;
}

QString NodeInformation::definedEntityCountText() const
{
    return QString::number(definedEntityCount());
}

QString NodeInformation::hybridPlugsText() const
{
    QString text;
    const QHash<QString, QString>& plugs = d()->resourceInformation.hybridCards;
    for (auto it = plugs.constBegin(); it != plugs.constEnd(); ++it) {
        // The text so far goes in as %1 and the new line is added behind it. Passing all three in
        // one arg() call keeps percent signs in earlier names from being replaced. QHash has no
        // fixed order, so neither have the lines, and the last one ends in a line break too.
        text = tr("%1Plug : %2 / Device : %3\n").arg(text, it.key(), it.value());
    }
    return text;
}

Vsr::PlatformInfoMap NodeInformation::platforms() const
{
    return d()->platforms;
}

QString NodeInformation::platformsHtml() const
{
    QStringList lines;
    for (const Vsr::PlatformInfo& platform : d()->platforms) {
        // The display name is looked up first and escaped afterwards, because the lookup compares
        // the raw class name.
        const QString name = classDisplayName(platform.name).toHtmlEscaped();
        if (platform.available) {
            lines.append(name);
        } else {
            // An unavailable "WifiAP" gives "Wi-Fi access point" followed by the reason in
            // brackets, all in red. The reason is escaped as well, so characters such as "<" in it
            // show as text.
            lines.append(QStringLiteral("<font color=\"red\">") + name + QStringLiteral(" (") + tr("reason:")
                         + platform.reason.toHtmlEscaped() + QStringLiteral(")</font>"));
        }
    }
    return lines.join(QStringLiteral("<br/>"));
}

QString NodeInformation::classDisplayName(QString className)
{
    // The comparisons are exact and case-sensitive: "kvm" would come back unchanged.
    if (className == QLatin1String("KVM")) {
        return tr("KVM");
    }
    if (className == QLatin1String("HybridNetcard")) {
        return tr("Hybrid netcard");
    }
    if (className == QLatin1String("WifiAP")) {
        return tr("Wi-Fi access point");
    }
    return className;
}

const QSet<qint64>& NodeInformation::definedEntityIds() const
{
    // A reference into the private part: it follows later pushes and ends with this object. Copy
    // the set before looping if the loop can lead to a change of it.
    return d()->definedEntityIds;
}

NodeMonitor* NodeInformation::nodeMonitor() const
{
    return d()->nodeMonitor;
}

void NodeInformation::refresh()
{
    // Asks again for these three parts; name, version, platforms, entity ids and monitor keep
    // their values from the initial loading.
    requestSystemInfo();
    requestServiceInfo();
    requestResourceInfo();
}

void NodeInformation::requestSystemInfo()
{
    if (d()->node) {
        d()->node->begin_getSystemInfo(this, &NodeInformation::_getSystemInfoSlot, this,
                                       &NodeInformation::_remoteMethodFailedSlot);
    }
}

void NodeInformation::requestServiceInfo()
{
    if (d()->node) {
        d()->node->begin_getServiceInfo(this, &NodeInformation::_getServiceInfoSlot, this,
                                        &NodeInformation::_remoteMethodFailedSlot);
    }
}

void NodeInformation::requestResourceInfo()
{
    if (d()->node) {
        d()->node->begin_getResourceInfo(this, &NodeInformation::_getResourceInfoSlot, this,
                                         &NodeInformation::_remoteMethodFailedSlot);
    }
}

void NodeInformation::_getResourceInfoSlot(::VsrNode::ResourceInfo resourceInformation)
{
    // Unchanged values end here, so a repeated refresh() does not make receivers redraw for
    // nothing.
    if (sameResourceInfo(resourceInformation, d()->resourceInformation)) {
        return;
    }
    d()->resourceInformation = resourceInformation;
    emit infoChanged();
}

void NodeInformation::_resourceInfoChangedSlot(VsrNode::ResourceInfo resourceInformation)
{
    // A push is treated like a requested answer, so it is also dropped when it brings nothing new.
    _getResourceInfoSlot(resourceInformation);
}

void NodeInformation::_addEntity(long entityId)
{
    // Changed before the signal, so a receiver reading definedEntityIds() already finds the id. An
    // id that is already present is not stored twice, but the signal still goes out.
    d()->definedEntityIds.insert(static_cast<qint64>(entityId));
    emit addEntity(entityId);
}

void NodeInformation::_removeEntity(long entityId)
{
    // Here too the set changes first: receivers no longer find the id. Removing an unknown id does
    // nothing to the set, and the signal is emitted anyway.
    d()->definedEntityIds.remove(static_cast<qint64>(entityId));
    emit removeEntity(entityId);
}

void NodeInformation::_loadNameSlot(QString name)
{
    d()->name = name;
    answerReceived();
}

void NodeInformation::_loadVersionInfoSlot(::Korrin::VersionInfo versionInformation)
{
    d()->versionInformation = versionInformation;
    answerReceived();
}

void NodeInformation::_loadSystemInfoSlot(::Korrin::SystemInfo systemInformation)
{
    d()->systemInformation = systemInformation;
    answerReceived();
}

void NodeInformation::_loadServiceInfoSlot(::Korrin::ServiceInfo serviceInformation)
{
    d()->serviceInformation = serviceInformation;
    answerReceived();
}

void NodeInformation::_loadResourceInfoSlot(::VsrNode::ResourceInfo resourceInformation)
{
    // Stored without comparison or infoChanged(), since loaded() announces the initial values.
    d()->resourceInformation = resourceInformation;
    answerReceived();
}

void NodeInformation::_loadPlatformsSlot(::Vsr::PlatformInfoMap platformInformationMap)
{
    d()->platforms = platformInformationMap;
    answerReceived();
}

void NodeInformation::_loadEntityDefineIdsSlot(::Korrin::LongList entitiesIdList)
{
    // The answer replaces the set instead of adding to it.
    d()->definedEntityIds.clear();
    for (Ice::Long id : entitiesIdList) {
        d()->definedEntityIds.insert(static_cast<qint64>(id));
    }
    answerReceived();
}

void NodeInformation::_loadNodeMonitorPrxSlot(::Vsr::NodeMonitorPrx nodeMonitorPrx)
{
    const Ice::ObjectAdapterPtr adapter = nodeMonitorPrx ? sessionObjectAdapter() : nullptr;
    // Reached without a monitor proxy or without a session adapter; in both cases nodeMonitor()
    // stays null after loaded().
    if (!adapter) {
        // Without a monitor to wait for, its answer is counted here.
        if (!nodeMonitorPrx) {
            qWarning().noquote() << tr("The node has no monitor");
        }
        answerReceived();
        return;
    }
    NodeMonitor* monitor = new NodeMonitor(this);
    // Set before the monitor has loaded, so nodeMonitor() can return one that is still waiting for
    // its own answers.
    d()->nodeMonitor = monitor;
    // Connected before load(), so that a loaded() emitted during that call is still counted.
    connect(monitor, &NodeMonitor::loaded, this, &NodeInformation::_loadNodeMonitorSlot);
    monitor->load(QSharedPointer<Vsr::ProxyNodeMonitor>(new Vsr::ProxyNodeMonitor(nodeMonitorPrx, adapter),
                                                        deleteQIceObjectProxy));
}

void NodeInformation::_loadNodeMonitorSlot()
{
    answerReceived();
}

void NodeInformation::_loadFailedSlot(QSharedPointer<Ice::Exception> exception)
{
    _remoteMethodFailedSlot(exception);
    answerReceived();
}

void NodeInformation::answerReceived()
{
    if (d()->pendingAnswers <= 0) {
        return;
    }
    // Compares the value before the decrement: the eighth answer sees 1, leaves 0 and enters the
    // block, which therefore runs once per load().
    if (d()->pendingAnswers-- == 1) {
        if (d()->node) {
            // Connected only now, when the initial answers are in; an earlier entity push could be
            // wiped by the clear() in _loadEntityDefineIdsSlot().
            connect(d()->node.data(), &Vsr::ProxyNodeInfo::resourcesChanged, this,
                    &NodeInformation::_resourceInfoChangedSlot);
            connect(d()->node.data(), &Vsr::ProxyNodeInfo::addEntity, this, &NodeInformation::_addEntity);
            connect(d()->node.data(), &Vsr::ProxyNodeInfo::removeEntity, this, &NodeInformation::_removeEntity);
        }
        // Comes after the connections, so receivers get an object that already follows the node.
        emit loaded();
    }
}

} // namespace VsrClient
