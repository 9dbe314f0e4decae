// The content side bar of an open topology: a tree of the nodes on which
// its entities run and, under each node, those entities (wires are not
// shown). It follows the view area's signals, so it lists exactly the
// entities the area reports.
#ifndef CPN_TOPOLOGYCONTENTMODEL_H
#define CPN_TOPOLOGYCONTENTMODEL_H

#include <TreeModel.h>

#include <QHash>
#include <QModelIndex>
#include <QString>

namespace VsrClient
{
class GenericEntity;
}

namespace Cpn
{

class EntityContentItem;
class NodeContentItem;
class TopologyViewArea;

class TopologyContentModel : public TreeModel
{
    Q_OBJECT

public:
    TopologyContentModel(TopologyViewArea* area, QObject* parent);
    ~TopologyContentModel() override;

    // The row of the entity; invalid when it is not listed.
    QModelIndex entityIndex(qlonglong entityId) const;

Q_SIGNALS:
    // An entity item was placed under a node item.
    void focusOnItem(QModelIndex index, bool selectIndex);
    void focusOnItem(QModelIndex index);

public Q_SLOTS:
    void _loadingEndedSlot();
    void _entityAddedSlot(VsrClient::GenericEntity* entity);
    void _entityChangedSlot(VsrClient::GenericEntity* entity);
    void _entityRemovedSlot(qlonglong entityID);

private:
    void _addEntity(VsrClient::GenericEntity* entity);
    void _placeUnderNode(EntityContentItem* item, const QString& nodeName);
    void _removeNodeIfEmpty(const QString& nodeName);
    void _nodeCountChanged(NodeContentItem* node);

    TopologyViewArea* m_area = nullptr;
    QHash<QString, NodeContentItem*> m_nodes;
    QHash<qlonglong, EntityContentItem*> m_entities;
};

} // namespace Cpn

#endif // CPN_TOPOLOGYCONTENTMODEL_H
