/*
 * Turns the monitoring data that a node's monitor holds for one domain into rows of label, figure
 * and unit. setEntity() finds the monitor through the session, subscribes to it and fills the
 * first rows inside a model reset. From then on each update signal makes _monitorDataUpdated()
 * fetch the data again and pass it to _updateDomainData(), which finds or creates every row
 * through _nodeByKey(). The translated label is the key of a row, and m_resetting tells
 * _nodeByKey() how a new row has to be added.
 */
#include "EntityMonitoringModel.h"

#include "EntityMonitoringNode.h"

#include <CapronaSession.h>

#include <libvsrclient/NodeInformation.h>
#include <libvsrclient/NodeMonitor.h>
#include <libvsrclient/PlatformMonitor.h>
#include <libvsrclient/entity/GenericEntity.h>

#include <QLocale>

namespace Cpn
{

namespace
{

// A status in which the domain has no process running on its node.
bool isRunning(int status)
{
    // True for every status but these three, so a status not named here counts as running.
    return status != Vsr::UNDEFINED && status != Vsr::STOPPED && status != Vsr::SUSPENDED;
}

} // namespace

EntityMonitoringModel::EntityMonitoringModel(QObject* parent) : TreeModel(parent)
{
    createRootItem(2);
}

qlonglong EntityMonitoringModel::entityId() const
{
    return m_entityId;
}

QVariant EntityMonitoringModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        if (section == 0)
            return tr("Property");
        if (section == 1)
            return tr("Value");
    }
    return TreeModel::headerData(section, orientation, role);
}

void EntityMonitoringModel::setEntity(VsrClient::GenericEntity* entity)
{
    // The same entity keeps its rows, so a caller that wants them rebuilt passes null first. Null
    // itself is never stopped here.
    if (entity && entity->id() == m_entityId)
        return;
    beginResetModel();
    m_resetting = true;
    // The children are the nodes that m_nodes points to, so both are emptied together; otherwise
    // _nodeByKey() would return deleted rows.
    itemFromIndex(QModelIndex())->deleteChildren();
    m_nodes.clear();
    // The next entity may live on the same node. Without this, its monitor would be connected
    // twice and each update handled twice.
    if (m_monitor)
        disconnect(m_monitor, nullptr, this, nullptr);
    m_monitor = nullptr;
    m_entityId = 0;
    m_entity = nullptr;

    CapronaSession* session = CapronaSession::instance();
    VsrClient::PlatformMonitor* platform = session ? session->platformMonitor() : nullptr;
    if (entity && entity->isDefined() && platform) {
        VsrClient::NodeInformation* node = platform->nodeInformation(entity->nodeName());
        VsrClient::NodeMonitor* monitor = node ? node->nodeMonitor() : nullptr;
        const Vsr::DomainMonitoringDataPtr data = Vsr::DomainMonitoringDataPtr::dynamicCast(
            monitor ? monitor->entityMonitoringData(entity->id()) : Vsr::EntityMonitoringDataPtr());
        // Data of another kind than a domain's fails the cast, and the model then stays empty with
        // id 0. The members are set before the first update, because _updateDomainData() reads the
        // status from m_entity.
        if (data) {
            m_monitor = monitor;
            m_entityId = entity->id();
            m_entity = entity;
            connect(monitor, &VsrClient::NodeMonitor::entityMonitoringDataUpdated, this,
                    &EntityMonitoringModel::_monitorDataUpdated);
            connect(monitor, &QObject::destroyed, this, &EntityMonitoringModel::_monitorDestroyedSlot);
            _updateDomainData(data);
        }
    }
    m_resetting = false;
    endResetModel();
}

void EntityMonitoringModel::_monitorDataUpdated()
{
    if (!m_monitor)
        return;
    // The slot takes no data from the signal, so it asks for this entity's current sample. If
    // there is none any more, the rows are cleared and the monitor is let go.
    const Vsr::DomainMonitoringDataPtr data =
        Vsr::DomainMonitoringDataPtr::dynamicCast(m_monitor->entityMonitoringData(m_entityId));
    if (data)
        _updateDomainData(data);
    else
        setEntity(nullptr);
}

void EntityMonitoringModel::_monitorDestroyedSlot()
{
    // Forget the pointer so that setEntity() does not disconnect a deleted object. The rows keep
    // their last figures.
    m_monitor = nullptr;
}

EntityMonitoringNode* EntityMonitoringModel::_nodeByKey(QString key, QString unit)
{
    if (EntityMonitoringNode* node = m_nodes.value(key, nullptr))
        return node;
    auto* node = new EntityMonitoringNode(key, unit, this);
    m_nodes.insert(key, node);
    TreeModelItem* root = itemFromIndex(QModelIndex());
    // During the reset the views reread everything at its end, so the row goes straight to the
    // root. Later rows go through the model's appendItem().
    if (m_resetting)
        root->appendChild(node);
    else
        appendItem(root, node);
    return node;
}

void EntityMonitoringModel::_updateDomainData(Vsr::DomainMonitoringDataPtr data)
{
    if (!data)
        return;
    // Only the local handle is replaced, so the monitor's own sample stays as it was. Once the
    // entity is destroyed, m_entity is null and the data is used unfiltered.
    if (m_entity && !isRunning(m_entity->status())) {
        // Figures of a run that has ended (the node may send its last sample
        // after the stop): only what the domain holds when stopped.
        Vsr::DomainMonitoringDataPtr stopped = new Vsr::DomainMonitoringData;
        stopped->allocatedMemory = data->allocatedMemory;
        data = stopped;
    }
    // A figure of -1 is not available: it creates no row, and a row that exists keeps its last
    // value. A usage of 12.5 is shown with two decimals, as 12.50 in an English locale; the empty
    // unit leaves the "%" in place.
    if (data->cpuUsage != -1)
        _nodeByKey(tr("CPU Usage"), QStringLiteral("%"))->setValue(QLocale().toString(data->cpuUsage, 'f', 2), QString());
    if (data->hostCpuUsage != -1)
        _nodeByKey(tr("Host CPU Usage"), QStringLiteral("%"))
            ->setValue(QLocale().toString(data->hostCpuUsage, 'f', 2), QString());
    const QString bytes = QStringLiteral("B");
    const QString rate = QStringLiteral("B/s");
    // The unit given to _nodeByKey() is only a start, as _updateSizeNode() sets the one that fits
    // the scaled figure. Memory enters the scaling at unit 1, the interface and disk figures at
    // unit 0.
    if (data->allocatedMemory != -1)
        _updateSizeNode(_nodeByKey(tr("Allocated Memory"), bytes), data->allocatedMemory, 1);
    if (data->usedMemory != -1)
        _updateSizeNode(_nodeByKey(tr("Used Memory"), bytes), data->usedMemory, 1);
    if (data->availableMemory != -1)
        _updateSizeNode(_nodeByKey(tr("Available Memory"), bytes), data->availableMemory, 1);
    // The name is part of the key, so "eth0: Received" and "eth1: Received" are separate rows. An
    // interface missing from a later sample keeps its rows unchanged.
    for (auto it = data->networkStatistics.cbegin(); it != data->networkStatistics.cend(); ++it) {
        _updateSizeNode(_nodeByKey(tr("%1: Input rate").arg(it.key()), rate), it->inputRate, 0, true);
        _updateSizeNode(_nodeByKey(tr("%1: Output rate").arg(it.key()), rate), it->outputRate, 0, true);
        _updateSizeNode(_nodeByKey(tr("%1: Received").arg(it.key()), bytes), it->received, 0);
        _updateSizeNode(_nodeByKey(tr("%1: Transmitted").arg(it.key()), bytes), it->transmitted, 0);
    }
    for (auto it = data->diskStatistics.cbegin(); it != data->diskStatistics.cend(); ++it) {
        _updateSizeNode(_nodeByKey(tr("%1: Read rate").arg(it.key()), rate), it->readRate, 0, true);
        _updateSizeNode(_nodeByKey(tr("%1: Write rate").arg(it.key()), rate), it->writeRate, 0, true);
        _updateSizeNode(_nodeByKey(tr("%1: Read total").arg(it.key()), bytes), it->readTotal, 0);
        _updateSizeNode(_nodeByKey(tr("%1: Write total").arg(it.key()), bytes), it->writeTotal, 0);
    }
}

void EntityMonitoringModel::_updateSizeNode(EntityMonitoringNode* node, double value, int unit, bool asRate)
{
    // The cast drops the fraction, so 1536.7 is scaled as 1536. The scaling returns the text
    // together with the unit it reached, and the unit's name must come from that second value, not
    // from the one passed in.
    const QPair<QString, int> scaled = VsrClient::scaleValue(static_cast<qint64>(value), unit, 1024);
    node->setValue(scaled.first, VsrClient::unitName(scaled.second, asRate, QStringLiteral("s")));
}

} // namespace Cpn
