/*
 * Gathers the master's details and those of the platform's nodes, then keeps the node table up to
 * date. load() starts two branches: the master's loader and the node map request. The map's
 * entries pass a type check, and those that qualify get a NodeInformationLoader whose result is
 * filed under the node's key. pendingAnswers counts the open branches and loaders; when it reaches
 * zero, answerReceived() subscribes to the master's signals and emits loaded. Nodes that join
 * later take their own path through _nodeAddedSlot and are announced with nodeAdded.
 */
#include <libvsrclient/PlatformMonitor.h>

#include <libvsrclient/MasterInformation.h>
#include <libvsrclient/MasterInformationLoader.h>
#include <libvsrclient/NodeInformation.h>
#include <libvsrclient/NodeInformationLoader.h>
#include <libvsrclient/PrivateSessionAccessor.h>

#include <common/proxies_master.h>
#include <common/proxies_nodeinfo.h>

#include <QtIce/QIceCallFailureLogger.h>
#include <QtIce/QIceTypeCheck.h>

#include <QDebug>
#include <QMap>

#include <map>
#include <utility>
#include <vector>

namespace VsrClient
{

class PlatformMonitorPrivate
{
public:
    virtual ~PlatformMonitorPrivate() = default;

    MasterInformation* masterInformation = nullptr;
    QHash<QString, NodeInformation*> nodes;
    QSharedPointer<Vsr::ProxyMaster> master;
    // Open parts of the initial load: the master's details, the node map and one per node loader
    // started from that map. Loaders for nodes that join later are not counted.
    int pendingAnswers = 0;
    // Loaders still at work; a loader is taken out when it delivers, as it then deletes itself.
    QList<NodeInformationLoader*> nodeLoaders;
    // The entries of the node map in name order, each with its node proxy
    // once its type check has said it is a platform node (null otherwise),
    // while the checks are out.
    std::vector<std::pair<QString, Vsr::NodeInfoPrx>> checkedNodes;
    // Type checks still awaited, plus one while they are being started.
    int pendingChecks = 0;
};

namespace
{

// The node's Qt proxy, built with the session's object adapter; null when
// there is no proxy or no session.
QSharedPointer<Vsr::ProxyNodeInfo> nodeProxy(const Vsr::NodeInfoPrx& node)
{
    PrivateSessionAccessor* accessor = PrivateSessionAccessor::instance();
    Ice::ObjectAdapterPtr adapter;
    try {
        // objectAdapter() can throw when the session is gone; the adapter then stays null and the
        // caller gets a null proxy, as for a null node.
        adapter = node && accessor ? accessor->objectAdapter() : nullptr;
    } catch (const Ice::Exception& e) {
        qWarning().noquote() << PlatformMonitor::tr("No session to follow the node with: %1")
                                    .arg(QIceCallFailureLogger::exceptionName(e));
    }
    if (!adapter) {
        return QSharedPointer<Vsr::ProxyNodeInfo>();
    }
    return QSharedPointer<Vsr::ProxyNodeInfo>(new Vsr::ProxyNodeInfo(node, adapter), deleteQIceObjectProxy);
}

} // namespace

PlatformMonitor::PlatformMonitor(QObject* parent) : QObject(parent), d(new PlatformMonitorPrivate)
{
}

PlatformMonitor::~PlatformMonitor()
{
    // Loaders and nodes are also QObject children of this monitor. Deleting them here takes them
    // off the child list, so the base destructor does not delete them again.
    qDeleteAll(d->nodeLoaders);
    d->nodeLoaders.clear();
    qDeleteAll(d->nodes);
    d->nodes.clear();
    delete d->masterInformation;
    d->masterInformation = nullptr;
    d->master.clear();
    delete d;
}

void PlatformMonitor::load(QSharedPointer<Vsr::ProxyMaster> master)
{
    d->master = master;
    MasterInformationLoader* loader = new MasterInformationLoader(this);
    connect(loader, &MasterInformationLoader::loaded, this, &PlatformMonitor::_loadMasterInformationSlot);
    // Set before either request starts, so an answer that comes at once already finds its count.
    d->pendingAnswers = 2;
    loader->load(master);
    if (master) {
        master->begin_getNodeInfoMap(this, &PlatformMonitor::_loadNodeInfoMapSlot, this,
                                     &PlatformMonitor::_loadNodeInfoMapFailedSlot);
    } else {
        answerReceived();
    }
}

MasterInformation* PlatformMonitor::masterInformation() const
{
    return d->masterInformation;
}

QString PlatformMonitor::masterKey() const
{
    return d->masterInformation ? d->masterInformation->key() : QString();
}

QHash<QString, NodeInformation*> PlatformMonitor::nodeInformations() const
{
    return d->nodes;
}

NodeInformation* PlatformMonitor::nodeInformation(const QString& nodeKey) const
{
    return d->nodes.value(nodeKey);
}

QStringList PlatformMonitor::nodeKeys() const
{
    // QHash gives the keys in no particular order.
    return d->nodes.keys();
}

void PlatformMonitor::_loadMasterInformationSlot(VsrClient::MasterInformation* masterInformation)
{
    d->masterInformation = masterInformation;
    answerReceived();
}

void PlatformMonitor::_loadNodeInfoMapSlot(::Korrin::NodeInfoMap nodeInformationMap)
{
    // By name, so that the nodes load in a known order. Every node is first
    // asked whether it is a platform node, all at once and without waiting;
    // the answers may come in any order, and the nodes start loading, in
    // name order, once the last one is in.
    const std::map<QString, Korrin::NodeInfoPrx> byName(nodeInformationMap.begin(), nodeInformationMap.end());
    d->checkedNodes.clear();
    d->checkedNodes.reserve(byName.size());
    // With 3 entries the count starts at 4. A null entry is answered inside the loop, yet the
    // count can not reach 0 before the call after the loop has been made.
    d->pendingChecks = int(byName.size()) + 1;
    for (const auto& entry : byName) {
        // The callbacks find their entry by this index, which stays valid until the last answer
        // empties the vector.
        const size_t index = d->checkedNodes.size();
        d->checkedNodes.emplace_back(entry.first, Vsr::NodeInfoPrx());
        if (!entry.second) {
            qWarning().noquote() << tr("The node %1 is not a node of the platform").arg(entry.first);
            nodeTypeChecked();
            continue;
        }
        const Korrin::NodeInfoPrx node = QIceObjectProxy::withInvocationTimeout(entry.second);
        QIceTypeCheck::begin(
            node, Vsr::NodeInfo::ice_staticId(), this,
            [this, index, node](bool isNode) {
                if (isNode) {
                    d->checkedNodes[index].second = Vsr::NodeInfoPrx::uncheckedCast(node);
                } else {
                    qWarning().noquote()
                        << tr("The node %1 is not a node of the platform").arg(d->checkedNodes[index].first);
                }
                nodeTypeChecked();
            },
            [this, index](QSharedPointer<Ice::Exception> exception) {
                qWarning().noquote() << tr("The node %1 can not be reached: %2")
                                            .arg(d->checkedNodes[index].first,
                                                 exception ? QIceCallFailureLogger::exceptionName(*exception)
                                                           : QString());
                nodeTypeChecked();
            });
    }
    nodeTypeChecked();
}

void PlatformMonitor::nodeTypeChecked()
{
    if (d->pendingChecks <= 0 || --d->pendingChecks > 0) {
        return;
    }
    std::vector<std::pair<QString, Vsr::NodeInfoPrx>> checked;
    checked.swap(d->checkedNodes);
    for (const auto& entry : checked) {
        // Nodes that could not be reached, or are no platform nodes, have
        // been reported as their answers came.
        const QSharedPointer<Vsr::ProxyNodeInfo> proxy = nodeProxy(entry.second);
        if (!proxy) {
            continue;
        }
        NodeInformationLoader* loader = new NodeInformationLoader(this);
        d->nodeLoaders.append(loader);
        // Counted before load(), and the map's own answer is given after the loop, so loaders that
        // answer at once can not end the load early. With the master done and 2 platform nodes,
        // the count goes from 1 to 3, and the last call here makes it 2.
        ++d->pendingAnswers;
        connect(loader, &NodeInformationLoader::loaded, this, &PlatformMonitor::_loadNodeInformationSlot);
        loader->load(proxy);
    }
    answerReceived();
}

void PlatformMonitor::_loadNodeInfoMapFailedSlot(QSharedPointer<Ice::Exception> exception)
{
    qCritical().noquote() << tr("The platform's nodes can not be listed: %1")
                                 .arg(exception ? QIceCallFailureLogger::exceptionName(*exception) : QString());
    answerReceived();
}

void PlatformMonitor::_loadNodeInformationSlot(VsrClient::NodeInformation* nodeInformation)
{
    if (NodeInformationLoader* loader = qobject_cast<NodeInformationLoader*>(sender())) {
        // The loader deletes itself after this signal; left in the list, it would be deleted a
        // second time by the destructor.
        d->nodeLoaders.removeAll(loader);
    }
    d->nodes.insert(nodeInformation->key(), nodeInformation);
    answerReceived();
}

void PlatformMonitor::_nodeAddedSlot(QString nodeInfoProxyString)
{
    PrivateSessionAccessor* accessor = PrivateSessionAccessor::instance();
    const Ice::CommunicatorPtr communicator = accessor ? accessor->communicator() : nullptr;
    if (!communicator) {
        return;
    }
    Vsr::NodeInfoPrx node;
    try {
        // The cast makes no remote call and does not verify the type; a string that is no valid
        // proxy makes stringToProxy throw.
        node = Vsr::NodeInfoPrx::uncheckedCast(communicator->stringToProxy(nodeInfoProxyString.toStdString()));
    } catch (const Ice::Exception& e) {
        qWarning().noquote() << tr("The new node %1 can not be followed: %2")
                                    .arg(nodeInfoProxyString, QIceCallFailureLogger::exceptionName(e));
        return;
    }
    const QSharedPointer<Vsr::ProxyNodeInfo> proxy = nodeProxy(node);
    if (!proxy) {
        qWarning().noquote() << tr("The new node %1 can not be followed").arg(nodeInfoProxyString);
        return;
    }
    NodeInformationLoader* loader = new NodeInformationLoader(this);
    d->nodeLoaders.append(loader);
    // Not counted in pendingAnswers: the master's signals are connected after the initial load,
    // and this slot announces the node itself.
    connect(loader, &NodeInformationLoader::loaded, this, &PlatformMonitor::_nodeInformationLoaderSlot);
    loader->load(proxy);
}

void PlatformMonitor::_nodeRemovedSlot(QString nodeName)
{
    // Taken out of the table first, so listeners of nodeRemoved no longer find it; deleteLater()
    // keeps pointers they hold valid until control is back in the event loop. The signal is
    // emitted for unknown names too.
    if (NodeInformation* node = d->nodes.take(nodeName)) {
        node->deleteLater();
    }
    emit nodeRemoved(nodeName);
}

void PlatformMonitor::_nodeInformationLoaderSlot(VsrClient::NodeInformation* nodeInformation)
{
    if (NodeInformationLoader* loader = qobject_cast<NodeInformationLoader*>(sender())) {
        d->nodeLoaders.removeAll(loader);
    }
    const QString key = nodeInformation->key();
    // Filed before the signal, so listeners of nodeAdded can look the node up by the key they are
    // given.
    d->nodes.insert(key, nodeInformation);
    emit nodeAdded(key);
}

void PlatformMonitor::answerReceived()
{
    if (d->pendingAnswers <= 0) {
        return;
    }
    if (d->pendingAnswers-- == 1) {
        // Connected last, so that joins and departures are handled on a filled table. A null
        // master still ends the load, with no signals to follow.
        if (d->master) {
            connect(d->master.data(), &Korrin::ProxyMaster::nodeAdded, this, &PlatformMonitor::_nodeAddedSlot);
            connect(d->master.data(), &Korrin::ProxyMaster::nodeRemoved, this, &PlatformMonitor::_nodeRemovedSlot);
            connect(d->master.data(), &Vsr::ProxyMaster::refreshClassName, this, &PlatformMonitor::refreshClassName);
        }
        emit loaded();
    }
}

} // namespace VsrClient
