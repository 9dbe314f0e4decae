/*
 * Stands in on the master for one registered node. The name is answered from a stored copy, while
 * version, system and service queries go on to the node's proxy by way of _checkedNode(), so they
 * can fail or time out as remote calls do.
 */
#include "NodeInfoI.h"

#include "MasterI.h"

#include <IceUtil/Exception.h>

namespace Korrin
{

// A node named n1 gets the identity nodeInfo_n1, so two servants made for the same name would
// share one identity.
NodeInfoI::NodeInfoI(const QString& name, const NodePrx& node) : _name(name), _node(node), _removed(0)
{
    _identity.name = QStringLiteral("nodeInfo_%1").arg(name).toStdString();
}

NodeInfoI::~NodeInfoI() = default;

NodePrx NodeInfoI::_checkedNode() const
{
    if (!_node) {
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    }
    // A node that stops answering must not hold the master's dispatch thread
    // for ever: the forwarded request gives up after ten seconds.
    return _node->ice_invocationTimeout(10000);
}

QString NodeInfoI::getName(const Ice::Current&)
{
    return _name;
}

VersionInfo NodeInfoI::getKorrinVersionInfo(const Ice::Current&)
{
    return _checkedNode()->getKorrinVersionInfo();
}

SystemInfo NodeInfoI::getSystemInfo(const Ice::Current&)
{
    return _checkedNode()->getSystemInfo();
}

ServiceInfo NodeInfoI::getServiceInfo(const Ice::Current&)
{
    return _checkedNode()->getServiceInfo();
}

NodePrx NodeInfoI::node() const
{
    return _node;
}

Ice::Identity NodeInfoI::identity() const
{
    return _identity;
}

// The flag is set before the signal goes out, so a slot that asks isRemoved() already gets true.
void NodeInfoI::notifyRemoved()
{
    _removed.storeRelease(1);
    emit nodeRemoved();
}

bool NodeInfoI::isRemoved() const
{
    return _removed.loadAcquire() != 0;
}

void NodeInfoI::deleteServant(NodeInfoI* servant)
{
    const Ice::Identity identity = servant->identity();
    MasterI* master = MasterI::instance();
    emit servant->requestDeletion(master ? master->adapter() : Ice::ObjectAdapterPtr(), identity);
}

} // namespace Korrin
