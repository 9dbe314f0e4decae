/*
 * Fills a flat list under the root: the mesh summary, the master, then one row per node.
 * setPlatformMonitor() clears any earlier rows, connects the monitor's signals and builds the
 * list; afterwards the slots add and remove node rows by name. Each row's dataChanged() is turned
 * into the model's signal for that row.
 */
#include "PlatformMonitorModel.h"

#include "MasterMonitorItem.h"
#include "MeshMonitorItem.h"
#include "NodeMonitorItem.h"

#include <libvsrclient/MasterInformation.h>
#include <libvsrclient/NodeInformation.h>
#include <libvsrclient/PlatformMonitor.h>

namespace Cpn
{

PlatformMonitorModel::PlatformMonitorModel(QObject* parent) :
    TreeModel(parent)
{
    createRootItem(1);
}

PlatformMonitorModel::~PlatformMonitorModel()
{
    clear();
}

// The item pointers and the node map are emptied before the rows are deleted, all within one model
// reset, so none of them is left pointing at a deleted row.
void PlatformMonitorModel::clear()
{
    beginResetModel();
    if (_monitor) {
        disconnect(_monitor, nullptr, this, nullptr);
    }
    _monitor = nullptr;
    _meshItem = nullptr;
    _masterItem = nullptr;
    _nodeItems.clear();
    itemFromIndex(QModelIndex())->deleteChildren();
    endResetModel();
}

void PlatformMonitorModel::setPlatformMonitor(VsrClient::PlatformMonitor* monitor)
{
    if (_monitor || _meshItem) {
        clear();
    }
    _monitor = monitor;
    if (!monitor) {
        return;
    }
    connect(monitor, &VsrClient::PlatformMonitor::nodeAdded, this, &PlatformMonitorModel::_nodeAddedSlot);
    connect(monitor, &VsrClient::PlatformMonitor::nodeRemoved, this, &PlatformMonitorModel::_nodeRemovedSlot);

    _meshItem = new MeshMonitorItem(monitor, this);
    appendRow(_meshItem);
    _masterItem = new MasterMonitorItem(monitor->masterInformation(), this);
    appendRow(_masterItem);
    for (VsrClient::NodeInformation* node : monitor->nodeInformations()) {
        addNodeRow(node);
    }
    Q_EMIT dataLoaded();
}

void PlatformMonitorModel::appendRow(MonitorItem* item)
{
    appendItem(itemFromIndex(QModelIndex()), item);
    connect(item, &MonitorItem::dataChanged, this, &PlatformMonitorModel::_itemDataChanged);
}

void PlatformMonitorModel::addNodeRow(VsrClient::NodeInformation* node)
{
    if (!node) {
        return;
    }
    auto* item = new NodeMonitorItem(node, this);
    // Rows are filed under the node's key but looked up by the name in the monitor's signals, so
    // the two must be the same string.
    _nodeItems.insert(node->key(), item);
    appendRow(item);
}

MonitorItem* PlatformMonitorModel::monitorItem(const QModelIndex& index) const
{
    // An invalid index stands for the root, which is not a monitor row.
    if (!index.isValid()) {
        return nullptr;
    }
    return qobject_cast<MonitorItem*>(itemFromIndex(index));
}

MeshMonitorItem* PlatformMonitorModel::meshItem() const
{
    return _meshItem;
}

MasterMonitorItem* PlatformMonitorModel::masterItem() const
{
    return _masterItem;
}

NodeMonitorItem* PlatformMonitorModel::nodeItem(const QString& key) const
{
    return _nodeItems.value(key);
}

void PlatformMonitorModel::_itemDataChanged()
{
    auto* item = qobject_cast<MonitorItem*>(sender());
    // A row without a parent is not in the tree and has no index to report.
    if (!item || !item->parentItem()) {
        return;
    }
    Q_EMIT dataChanged(indexFromItem(item, 0), indexFromItem(item, item->columnCount() - 1));
}

void PlatformMonitorModel::_nodeAddedSlot(QString nodeName)
{
    if (!_monitor || _nodeItems.contains(nodeName)) {
        return;
    }
    addNodeRow(_monitor->nodeInformation(nodeName));
    // The mesh tables read the monitor's node list on each call, so the summary must be repainted
    // when a node joins; its own dataChanged() does that through _itemDataChanged().
    if (_meshItem) {
        Q_EMIT _meshItem->dataChanged();
    }
}

void PlatformMonitorModel::_nodeRemovedSlot(QString nodeName)
{
    if (!_monitor || !_nodeItems.contains(nodeName)) {
        return;
    }
    NodeMonitorItem* item = _nodeItems.take(nodeName);
    if (item) {
        // The row leaves the tree before it is deleted, so the tree does not hold a deleted item.
        takeItem(item);
        delete item;
        if (_meshItem) {
            Q_EMIT _meshItem->dataChanged();
        }
    }
}

} // namespace Cpn
