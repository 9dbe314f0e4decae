// The platform's servers as a flat item model: the mesh summary (row 0),
// the master (row 1) and one row per node, following the platform monitor
// live as nodes join and leave and as their details change.
#ifndef CPN_PLATFORMMONITORMODEL_H
#define CPN_PLATFORMMONITORMODEL_H

#include "TreeModel.h"

#include <QHash>
#include <QPointer>
#include <QString>

namespace VsrClient
{
class NodeInformation;
class PlatformMonitor;
}

namespace Cpn
{

class MasterMonitorItem;
class MeshMonitorItem;
class MonitorItem;
class NodeMonitorItem;

class PlatformMonitorModel : public TreeModel
{
    Q_OBJECT

public:
    explicit PlatformMonitorModel(QObject* parent = nullptr);
    ~PlatformMonitorModel() override;

    // Rebuilds the rows for the monitor (emitting dataLoaded()); null
    // leaves the model empty.
    void setPlatformMonitor(VsrClient::PlatformMonitor* monitor);

    // The row of a valid index; null for the invalid one.
    MonitorItem* monitorItem(const QModelIndex& index) const;
    MeshMonitorItem* meshItem() const;
    MasterMonitorItem* masterItem() const;
    // The row of a node key, null when unknown.
    NodeMonitorItem* nodeItem(const QString& key) const;

Q_SIGNALS:
    void dataLoaded();

public Q_SLOTS:
    void _itemDataChanged();
    void _nodeAddedSlot(QString nodeName);
    void _nodeRemovedSlot(QString nodeName);

private:
    void clear();
    void addNodeRow(VsrClient::NodeInformation* node);
    void appendRow(MonitorItem* item);

    QPointer<VsrClient::PlatformMonitor> _monitor;
    MeshMonitorItem* _meshItem = nullptr;
    MasterMonitorItem* _masterItem = nullptr;
    QHash<QString, NodeMonitorItem*> _nodeItems;
};

} // namespace Cpn

#endif // CPN_PLATFORMMONITORMODEL_H
