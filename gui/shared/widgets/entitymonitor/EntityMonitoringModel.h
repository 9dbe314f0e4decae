#ifndef CPN_ENTITYMONITORINGMODEL_H
#define CPN_ENTITYMONITORINGMODEL_H

#include <TreeModel.h>

#include <common/monitoring.h>
#include <libvsrclient/Formatting.h>

#include <QHash>
#include <QPointer>

namespace VsrClient
{
class GenericEntity;
class NodeMonitor;
}

namespace Cpn
{

class EntityMonitoringNode;

// The live figures of one domain, as its node's monitor pushes them: CPU,
// memory, then four rows per network interface and per disk. Rows appear in
// the order their figures were first seen and are never removed by an
// update. A domain that does not run (undefined, stopped, saved) shows only
// its allocated memory, whatever figures its node last sent.
class EntityMonitoringModel : public TreeModel
{
    Q_OBJECT

public:
    explicit EntityMonitoringModel(QObject* parent = nullptr);

    // Shows the entity's figures, or nothing for null.
    void setEntity(VsrClient::GenericEntity* entity);
    qlonglong entityId() const;

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

public Q_SLOTS:
    void _monitorDataUpdated();
    void _updateDomainData(Vsr::DomainMonitoringDataPtr domainData);
    Cpn::EntityMonitoringNode* _nodeByKey(QString key, QString unit);
    void _updateSizeNode(Cpn::EntityMonitoringNode* node, double value, int unit, bool asRate = false);
    void _monitorDestroyedSlot();

private:
    qlonglong m_entityId = 0;
    QPointer<VsrClient::GenericEntity> m_entity;
    VsrClient::NodeMonitor* m_monitor = nullptr;
    QHash<QString, EntityMonitoringNode*> m_nodes;
    bool m_resetting = false;
};

} // namespace Cpn

#endif // CPN_ENTITYMONITORINGMODEL_H
