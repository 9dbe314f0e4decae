/*
 * Keeps a tree of node rows in step with a monitor and an entity hash. setSources() connects the
 * signals and then adds the known nodes through the same slot that later additions use. Two maps
 * support this: _nodeItems finds a node's row by name, and _entityLocations records which node an
 * entity was reported on, so that a removal carrying only the entity's id reaches the right row.
 */
#include "EntityInfoModel.h"

#include "NodeInfoItem.h"

#include <libvsrclient/EntityInfoHash.h>
#include <libvsrclient/NodeInformation.h>
#include <libvsrclient/PlatformMonitor.h>

namespace Cpn
{

EntityInfoModel::EntityInfoModel(QObject* parent) :
    TreeModel(parent)
{
    createRootItem(1);
}

EntityInfoModel::~EntityInfoModel()
{
    clear();
}

bool EntityInfoModel::hasSources() const
{
    return _monitor && _entityInfoHash;
}

void EntityInfoModel::clear()
{
    beginResetModel();
    // Signals from the old sources are cut before the pointers are dropped, so they cannot add
    // rows to the emptied model.
    if (_monitor) {
        disconnect(_monitor, nullptr, this, nullptr);
    }
    if (_entityInfoHash) {
        disconnect(_entityInfoHash, nullptr, this, nullptr);
    }
    _monitor = nullptr;
    _entityInfoHash = nullptr;
    // The whole tree goes at once with the root's children; no row needs
    // announcing inside the reset.
    _nodeItems.clear();
    _entityLocations.clear();
    itemFromIndex(QModelIndex())->deleteChildren();
    endResetModel();
}

void EntityInfoModel::setSources(VsrClient::PlatformMonitor* monitor, VsrClient::EntityInfoHash* entityInfoHash)
{
    // An unused model skips the reset, so its views are not reset for nothing.
    if (_monitor || _entityInfoHash || !_nodeItems.isEmpty()) {
        clear();
    }
    _monitor = monitor;
    _entityInfoHash = entityInfoHash;
    // With one source missing nothing is connected, hasSources() stays false and dataLoaded is not
    // emitted.
    if (!monitor || !entityInfoHash) {
        return;
    }
    connect(monitor, &VsrClient::PlatformMonitor::nodeAdded, this, &EntityInfoModel::_nodeAddedSlot);
    connect(monitor, &VsrClient::PlatformMonitor::nodeRemoved, this, &EntityInfoModel::_nodeRemovedSlot);
    connect(entityInfoHash, &VsrClient::EntityInfoHash::entityInfoRemoved, this, &EntityInfoModel::_entityRemoveSlot);

    QList<VsrClient::NodeInformation*> nodes = monitor->nodeInformations().values();
    for (VsrClient::NodeInformation* node : nodes) {
        if (node) {
            _nodeAddedSlot(node->key());
        }
    }
    Q_EMIT dataLoaded();
}

void EntityInfoModel::_nodeAddedSlot(QString nodeName)
{
    // A node both announced by signal and found in the monitor's list gets one row.
    if (!hasSources() || _nodeItems.contains(nodeName)) {
        return;
    }
    auto* nodeItem = new NodeInfoItem(nodeName, _entityInfoHash, _monitor, this);
    _nodeItems.insert(nodeName, nodeItem);
    // Connected before load(), so that an entity reported while loading is already recorded in
    // _entityLocations.
    connect(nodeItem, &NodeInfoItem::addEntity, this, &EntityInfoModel::_entityAddSlot);
    connect(nodeItem, &NodeInfoItem::removeEntity, this, &EntityInfoModel::_entityRemoveByNodeSlot);
    appendItem(itemFromIndex(QModelIndex()), nodeItem);
    nodeItem->load();
}

void EntityInfoModel::_nodeRemovedSlot(QString nodeName)
{
    if (!hasSources() || !_nodeItems.contains(nodeName)) {
        return;
    }
    // Taken out of the map first, so later lookups by name no longer find this row.
    NodeInfoItem* nodeItem = _nodeItems.take(nodeName);
    disconnect(nodeItem, nullptr, this, nullptr);
    nodeItem->empty();
    takeItem(nodeItem);
    // Deletion waits for the event loop, so a signal still being delivered from the row does not
    // lose its sender.
    nodeItem->deleteLater();
}

void EntityInfoModel::_entityAddSlot(QString nodeName, qlonglong entityId)
{
    // An id has one location: a second report replaces the first.
    _entityLocations.insert(entityId, nodeName);
}

void EntityInfoModel::_entityRemoveByNodeSlot(qlonglong entityId)
{
    _entityLocations.remove(entityId);
}

void EntityInfoModel::_entityRemoveSlot(qlonglong entityId)
{
    if (!hasSources() || !_entityLocations.contains(entityId)) {
        return;
    }
    // Taking the entry first is harmless if the node row reports the removal in turn, since
    // removing an absent id does nothing.
    const QString nodeName = _entityLocations.take(entityId);
    // value() gives null for a node that no longer has a row, and then there is nothing to remove.
    if (NodeInfoItem* nodeItem = _nodeItems.value(nodeName)) {
        nodeItem->removeEntitySlot(entityId);
    }
}

bool EntityInfoModel::isInTree(const TreeModelItem* item) const
{
    const TreeModelItem* root = itemFromIndex(QModelIndex());
    // Climbs from the parent, so the root itself, like a null item, counts as not in the tree.
    for (const TreeModelItem* ancestor = item ? item->parentItem() : nullptr; ancestor;
         ancestor = ancestor->parentItem()) {
        if (ancestor == root) {
            return true;
        }
    }
    return false;
}

void EntityInfoModel::itemDataChanged()
{
    // Works only when called through a signal; a direct call has no sender and does nothing.
    auto* item = qobject_cast<TreeModelItem*>(sender());
    // A row already taken out of the tree (its deletion pending) has no
    // index to repaint.
    if (!item || !isInTree(item)) {
        return;
    }
    // Covers the whole row: with one column, both ends are column 0.
    Q_EMIT dataChanged(indexFromItem(item, 0), indexFromItem(item, item->columnCount() - 1));
}

} // namespace Cpn
