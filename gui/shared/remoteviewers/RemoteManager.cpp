#include "RemoteManager.h"

namespace RemoteAccess
{

RemoteManager* RemoteManager::instance()
{
    return nullptr;
}

RemoteManager::RemoteManager(QObject* parent)
    : QObject(parent)
{
}

RemoteManager::~RemoteManager() = default;

bool RemoteManager::hasConnection(qlonglong id) const
{
    Q_UNUSED(id);
    return false;
}

bool RemoteManager::canRedirectUsb(qlonglong id) const
{
    Q_UNUSED(id);
    return false;
}

void RemoteManager::newConnection(VsrClient::GenericEntity* entity, const ContainingTopologyInfo& topology)
{
    Q_UNUSED(entity);
    Q_UNUSED(topology);
}

void RemoteManager::topologyChanged(qlonglong topologyId, const QString& name)
{
    Q_UNUSED(topologyId);
    Q_UNUSED(name);
}

bool RemoteManager::setConnectionName(qlonglong id, const QString& name)
{
    Q_UNUSED(id);
    Q_UNUSED(name);
    return false;
}

} // namespace RemoteAccess
