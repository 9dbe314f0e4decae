/*
 * Runs one load: load() builds the details, and their loaded signal triggers the slot that passes
 * them on.
 */
#include <libvsrclient/NodeInformationLoader.h>

#include <libvsrclient/NodeInformation.h>

#include <common/proxies_nodeinfo.h>

namespace VsrClient
{

NodeInformationLoader::NodeInformationLoader(QObject* parent) : QObject(parent)
{
}

NodeInformationLoader::~NodeInformationLoader() = default;

void NodeInformationLoader::load(QSharedPointer<Vsr::ProxyNodeInfo> node)
{
    _nodeInformation = new NodeInformation(parent());
    // Connected before load(), so that an answer given at once is not missed.
    connect(_nodeInformation, &NodeInformation::loaded, this, &NodeInformationLoader::_loadedSlot);
    _nodeInformation->load(node);
}

void NodeInformationLoader::_loadedSlot()
{
    emit loaded(_nodeInformation);
    deleteLater();
}

} // namespace VsrClient
