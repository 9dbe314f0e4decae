/*
 * Keeps a two-level tree of nodes and entities in step with the view area's signals. Two hashes,
 * by node name and by entity id, find the items without a walk through the tree and have to change
 * together with it. Additions and moves go through _placeUnderNode(), which creates a node when
 * first needed; moves and removals end in _removeNodeIfEmpty(), which drops a node once its last
 * entity has left.
 */
#include "TopologyContentModel.h"

#include "EntityContentItem.h"
#include "NodeContentItem.h"
#include "TopologyViewArea.h"

#include <libvsrclient/entity/GenericEntity.h>

#include <QDebug>

namespace Cpn
{

TopologyContentModel::TopologyContentModel(TopologyViewArea* area, QObject* parent)
    : TreeModel(parent)
    , m_area(area)
{
    createRootItem(1);
    if (area) {
        connect(area, &TopologyViewArea::loadingEnded, this, &TopologyContentModel::_loadingEndedSlot);
        connect(area, &TopologyViewArea::entityCreated, this, &TopologyContentModel::_entityAddedSlot);
        connect(area, &TopologyViewArea::entityChanged, this, &TopologyContentModel::_entityChangedSlot);
        connect(area, &TopologyViewArea::entityRemoved, this, &TopologyContentModel::_entityRemovedSlot);
    }
    // The area may hold entities from before the connections were made, so they are fetched once
    // here.
    _loadingEndedSlot();
}

TopologyContentModel::~TopologyContentModel()
{
    beginResetModel();
    // The hashes hold plain pointers to the items, so they are emptied before the items are
    // deleted.
    m_nodes.clear();
    m_entities.clear();
    itemFromIndex(QModelIndex())->deleteChildren();
    endResetModel();
}

QModelIndex TopologyContentModel::entityIndex(qlonglong entityId) const
{
    return indexFromItem(m_entities.value(entityId, nullptr));
}

void TopologyContentModel::_loadingEndedSlot()
{
    if (!m_area)
        return;
    const QHash<qlonglong, VsrClient::GenericEntity*> entities = m_area->entities(false);
    // When loading ends again, ids that are already listed are refused by _addEntity() with a
    // warning and keep their item.
    for (VsrClient::GenericEntity* entity : entities)
        _addEntity(entity);
}

void TopologyContentModel::_entityAddedSlot(VsrClient::GenericEntity* entity)
{
    _addEntity(entity);
}

void TopologyContentModel::_addEntity(VsrClient::GenericEntity* entity)
{
    if (!entity)
        return;
    if (m_entities.contains(entity->id())) {
        qWarning().noquote() << tr("Could not add entity to content model. ID already used.");
        return;
    }
    auto* item = new EntityContentItem(entity, this);
    m_entities.insert(entity->id(), item);
    _placeUnderNode(item, entity->nodeName());
}

void TopologyContentModel::_placeUnderNode(EntityContentItem* item, const QString& nodeName)
{
    NodeContentItem* node = m_nodes.value(nodeName, nullptr);
    if (!node) {
        node = new NodeContentItem(nodeName, this);
        m_nodes.insert(nodeName, node);
        appendItem(itemFromIndex(QModelIndex()), node);
    }
    appendItem(node, item);
    _nodeCountChanged(node);
    // Sent last, because the item has a valid index only after it has been put in the tree.
    Q_EMIT focusOnItem(indexFromItem(item, 0), false);
}

void TopologyContentModel::_nodeCountChanged(NodeContentItem* node)
{
    // The node's text ends with its number of entities.
    const QModelIndex index = indexFromItem(node, 0);
    if (index.isValid())
        Q_EMIT dataChanged(index, index);
}

void TopologyContentModel::_removeNodeIfEmpty(const QString& nodeName)
{
    NodeContentItem* node = m_nodes.value(nodeName, nullptr);
    if (!node)
        return;
    // A node with entities left stays, but its label is repainted because the count went down.
    if (node->childCount() > 0) {
        _nodeCountChanged(node);
        return;
    }
    m_nodes.remove(nodeName);
    takeItem(node);
    delete node;
}

void TopologyContentModel::_entityChangedSlot(VsrClient::GenericEntity* entity)
{
    if (!entity)
        return;
    EntityContentItem* item = m_entities.value(entity->id(), nullptr);
    if (!item) {
        _addEntity(entity);
        return;
    }
    TreeModelItem* parent = item->parentItem();
    // The old node's name comes from the tree, since the entity itself already reports the new
    // one.
    const QString currentNode = parent ? parent->data(0, Qt::UserRole).toString() : QString();
    const QString newNode = entity->nodeName();
    if (currentNode == newNode) {
        const int lastColumn = item->columnCount() - 1;
        Q_EMIT dataChanged(indexFromItem(item, 0), indexFromItem(item, lastColumn));
        return;
    }
    takeItem(item);
    // For a move from node a to node b, b is created if needed and gains the row; then a is
    // relabelled or, when empty, removed.
    _placeUnderNode(item, newNode);
    _removeNodeIfEmpty(currentNode);
}

void TopologyContentModel::_entityRemovedSlot(qlonglong entityID)
{
    EntityContentItem* item = m_entities.take(entityID);
    if (!item)
        return;
    TreeModelItem* parent = item->parentItem();
    // The name is copied before the item leaves the tree, while its parent can still be asked.
    const QString nodeName = parent ? parent->data(0, Qt::UserRole).toString() : QString();
    takeItem(item);
    delete item;
    _removeNodeIfEmpty(nodeName);
}

} // namespace Cpn
