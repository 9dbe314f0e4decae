/*
 * Routes edits and copies of topology entries to one of two sources. Both operations first ask the
 * manager for a topology with the entry's UUID and turn to the catalog only when there is none.
 * They do nothing until setSources() has stored both sources, and again after clearSources().
 */
#include "TopologyAdministrator.h"

#include <libvsrclient/Topology.h>
#include <libvsrclient/TopologyEntry.h>
#include <libvsrclient/TopologyEntryCatalog.h>
#include <libvsrclient/TopologyManager.h>

namespace Cpn
{

TopologyAdministrator::TopologyAdministrator(QObject* parent)
    : QObject(parent)
{
}

TopologyAdministrator::~TopologyAdministrator() = default;

void TopologyAdministrator::setSources(VsrClient::TopologyEntryCatalog* catalog, VsrClient::TopologyManager* manager)
{
    _catalog = catalog;
    _manager = manager;
    if (_catalog && _manager)
        connect(_catalog, &VsrClient::TopologyEntryCatalog::topologyAdded, _manager,
                &VsrClient::TopologyManager::_topologyEntryAddedSlot);
}

void TopologyAdministrator::clearSources()
{
    _catalog = nullptr;
    _manager = nullptr;
}

void TopologyAdministrator::updateTopologyEntry(VsrClient::TopologyEntry* entry)
{
    if (!_catalog || !_manager || !entry)
        return;
    if (VsrClient::Topology* topology = _manager->topologyByUUID(entry->uuid()))
        topology->updateEntry(entry);
    else
        _catalog->updateTopologyEntry(entry);
}

VsrClient::TopologyEntry* TopologyAdministrator::cloneTopologyEntry(const QString& uuid, QObject* parent)
{
    if (!_catalog || !_manager)
        return nullptr;
    VsrClient::TopologyEntry* entry = nullptr;
    // An open topology that has no entry leads to null; the catalog is not asked then.
    if (VsrClient::Topology* topology = _manager->topologyByUUID(uuid))
        entry = topology->entry();
    else
        entry = _catalog->topologyEntryByUuid(uuid);
    if (!entry)
        return nullptr;
    VsrClient::CatalogItem* copy = entry->clone(parent);
    auto* topologyEntry = qobject_cast<VsrClient::TopologyEntry*>(copy);
    // The copy arrives as a CatalogItem, so one of another kind is destroyed here instead of
    // staying behind with the parent.
    if (!topologyEntry)
        delete copy;
    return topologyEntry;
}

} // namespace Cpn
