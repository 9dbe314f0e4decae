/*
 * Builds the simulated nodes from the seed and answers which of them exist and which can host an
 * entry. Each accepted seed element yields a monitor servant and a node servant, both children of
 * this object, with the node and its proxy stored under the same name in two maps. Queries read
 * these maps, entity changes are passed on to the named node, and a repeating timer has the nodes
 * refresh their figures.
 */
#include <localmaster/services/SimulatedNodes.h>

#include <localmaster/core/Platform.h>
#include <localmaster/services/NodeMonitorI.h>
#include <localmaster/services/SimulatedNodeI.h>

#include <QJsonArray>
#include <QLoggingCategory>
#include <QTimer>

Q_LOGGING_CATEGORY(lcNodes, "localmaster.nodes")

namespace LocalMaster
{

SimulatedNodes::SimulatedNodes(Platform& platform, const QJsonObject& seed, QObject* parent) :
    QObject(parent), _platform(platform), _timer(new QTimer(this))
{
    for (const QJsonValue& value : seed.value(QStringLiteral("nodes")).toArray()) {
        const QJsonObject object = value.toObject();
        const QString name = object.value(QStringLiteral("name")).toString();
        // The name is the key of both maps and part of both servant identities, so an empty or
        // repeated one is refused before a servant is made.
        if (name.isEmpty() || _nodes.contains(name)) {
            qCWarning(lcNodes).noquote() << QStringLiteral("node seed without a name of its own skipped");
            continue;
        }
        // A missing or non-numeric count is read as 1, while a stated 0 stays 0 and fails the
        // check below.
        const int processors = object.value(QStringLiteral("processors")).toInt(1);
        if (processors < 1 || processors > SimulatedNodeI::MaxProcessors) {
            qCWarning(lcNodes).noquote() << QStringLiteral("node seed %1 skipped: its number of processors is out of bounds")
                                                .arg(name);
            continue;
        }
        // The monitor comes first because the node takes both the servant and its proxy in its
        // constructor.
        NodeMonitorI* monitor = new NodeMonitorI(platform);
        monitor->setParent(this);
        const Vsr::NodeMonitorPrx monitorProxy =
            Vsr::NodeMonitorPrx::uncheckedCast(platform.add(monitor, "nodeMonitor_" + name.toStdString()));
        SimulatedNodeI* node = new SimulatedNodeI(platform, object, monitor, monitorProxy);
        node->setParent(this);
        _nodes.insert(name, node);
        _proxies.insert(name, Vsr::NodeInfoPrx::uncheckedCast(platform.add(node, "simulatedNode_" + name.toStdString())));
    }
    connect(_timer, &QTimer::timeout, this, &SimulatedNodes::_sample);
    _timer->start(SampleMs);
}

SimulatedNodes::~SimulatedNodes() = default;

QStringList SimulatedNodes::nodeNames()
{
    return _nodes.keys();
}

Vsr::NodeInfoMap SimulatedNodes::nodeInfoMap()
{
    return _proxies;
}

Vsr::NodeInfoMap SimulatedNodes::nodesFor(const Vsr::EntityEntryPtr& entry)
{
    Vsr::NodeInfoMap map;
    // Both maps are filled together in the constructor, so a name found in _nodes has its proxy in
    // _proxies.
    for (auto it = _nodes.constBegin(); it != _nodes.constEnd(); ++it) {
        if (it.value()->fits(entry)) {
            map.insert(it.key(), _proxies.value(it.key()));
        }
    }
    return map;
}

bool SimulatedNodes::hasNode(const QString& nodeName)
{
    return _nodes.contains(nodeName);
}

void SimulatedNodes::entityDefined(const QString& nodeName, Ice::Long entityId)
{
    // An unknown name yields a null pointer, and the call then does nothing.
    if (SimulatedNodeI* node = _nodes.value(nodeName)) {
        node->defineEntity(entityId);
    }
}

void SimulatedNodes::entityUndefined(const QString& nodeName, Ice::Long entityId)
{
    if (SimulatedNodeI* node = _nodes.value(nodeName)) {
        node->undefineEntity(entityId);
    }
}

SimulatedNodeI* SimulatedNodes::node(const QString& nodeName) const
{
    return _nodes.value(nodeName);
}

void SimulatedNodes::_sample()
{
    for (SimulatedNodeI* node : qAsConst(_nodes)) {
        node->refresh();
    }
}

} // namespace LocalMaster
