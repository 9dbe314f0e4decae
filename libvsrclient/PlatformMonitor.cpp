#include <libvsrclient/PlatformMonitor.h>

#include <libvsrclient/MasterInformation.h>
#include <libvsrclient/MasterInformationLoader.h>
#include <libvsrclient/NodeInformation.h>
#include <libvsrclient/NodeInformationLoader.h>
#include <libvsrclient/PrivateSessionAccessor.h>

#include <common/proxies_master.h>
#include <common/proxies_nodeinfo.h>

#include <QtIce/QIceCallFailureLogger.h>

#include <QDebug>
#include <QMap>

#include <map>

namespace VsrClient
{

class PlatformMonitorPrivate
{
public:
    virtual ~PlatformMonitorPrivate() = default;

    MasterInformation* masterInformation = nullptr;
    QHash<QString, NodeInformation*> nodes;
    QSharedPointer<Vsr::ProxyMaster> master;
    int pendingAnswers = 0;
    QList<NodeInformationLoader*> nodeLoaders;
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
    return d->nodes.keys();
}

void PlatformMonitor::_loadMasterInformationSlot(VsrClient::MasterInformation* masterInformation)
{
    d->masterInformation = masterInformation;
    answerReceived();
}

void PlatformMonitor::_loadNodeInfoMapSlot(::Korrin::NodeInfoMap nodeInformationMap)
{
    // By name, so that the nodes load in a known order.
    const std::map<QString, Korrin::NodeInfoPrx> byName(nodeInformationMap.begin(), nodeInformationMap.end());
    for (const auto& entry : byName) {
        Vsr::NodeInfoPrx node;
        try {
            node = Vsr::NodeInfoPrx::checkedCast(QIceObjectProxy::withInvocationTimeout(entry.second));
        } catch (const Ice::Exception& e) {
            qWarning().noquote() << tr("The node %1 can not be reached: %2")
                                        .arg(entry.first, QIceCallFailureLogger::exceptionName(e));
            continue;
        }
        if (!node) {
            qWarning().noquote() << tr("The node %1 is not a node of the platform").arg(entry.first);
            continue;
        }
        const QSharedPointer<Vsr::ProxyNodeInfo> proxy = nodeProxy(node);
        if (!proxy) {
            continue;
        }
        NodeInformationLoader* loader = new NodeInformationLoader(this);
        d->nodeLoaders.append(loader);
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
    connect(loader, &NodeInformationLoader::loaded, this, &PlatformMonitor::_nodeInformationLoaderSlot);
    loader->load(proxy);
}

void PlatformMonitor::_nodeRemovedSlot(QString nodeName)
{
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
    d->nodes.insert(key, nodeInformation);
    emit nodeAdded(key);
}

void PlatformMonitor::answerReceived()
{
    if (d->pendingAnswers <= 0) {
        return;
    }
    if (d->pendingAnswers-- == 1) {
        if (d->master) {
            connect(d->master.data(), &Korrin::ProxyMaster::nodeAdded, this, &PlatformMonitor::_nodeAddedSlot);
            connect(d->master.data(), &Korrin::ProxyMaster::nodeRemoved, this, &PlatformMonitor::_nodeRemovedSlot);
            connect(d->master.data(), &Vsr::ProxyMaster::refreshClassName, this, &PlatformMonitor::refreshClassName);
        }
        emit loaded();
    }
}

} // namespace VsrClient
