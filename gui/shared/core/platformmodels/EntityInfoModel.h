// The entities defined on the platform's nodes, as a tree: node, then kind
// of entity, then, for kinds that name a platform (hypervisor), platform,
// then the entities. It follows the platform monitor (nodes joining and
// leaving, entities defined on a node or gone) and the cache of entity
// information records (their texts and status, records that go away).
#ifndef CPN_ENTITYINFOMODEL_H
#define CPN_ENTITYINFOMODEL_H

#include "TreeModel.h"

#include <QHash>
#include <QMap>
#include <QPointer>
#include <QString>

namespace VsrClient
{
class EntityInfoHash;
class PlatformMonitor;
}

namespace Cpn
{

class NodeInfoItem;

class EntityInfoModel : public TreeModel
{
    Q_OBJECT

public:
    explicit EntityInfoModel(QObject* parent = nullptr);
    ~EntityInfoModel() override;

    // Rebuilds the tree for both sources (emitting dataLoaded()); with
    // either null the model stays empty.
    void setSources(VsrClient::PlatformMonitor* monitor, VsrClient::EntityInfoHash* entityInfoHash);

Q_SIGNALS:
    void dataLoaded();

public Q_SLOTS:
    void _nodeAddedSlot(QString nodeName);
    void _nodeRemovedSlot(QString nodeName);
    void _entityRemoveSlot(qlonglong entityId);
    void _entityAddSlot(QString nodeName, qlonglong entityId);
    void _entityRemoveByNodeSlot(qlonglong entityId);
    // The sending row (an entity row's infoUpdate()) is repainted.
    void itemDataChanged();

private:
    void clear();
    bool hasSources() const;
    bool isInTree(const TreeModelItem* item) const;

    QPointer<VsrClient::PlatformMonitor> _monitor;
    QPointer<VsrClient::EntityInfoHash> _entityInfoHash;
    QMap<QString, NodeInfoItem*> _nodeItems;
    QHash<qlonglong, QString> _entityLocations;
};

} // namespace Cpn

#endif // CPN_ENTITYINFOMODEL_H
