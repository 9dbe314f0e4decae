/*
 * Keeps one node's branch of the tree in step with the entities defined on it. load() files those
 * present now and the node's signals bring later ones, both through _addEntitySlot(), which
 * creates a kind row when its first entity arrives. _entityKinds records what is filed and under
 * which kind; it guards against double filing and leads removeEntitySlot() to the right kind row.
 * Tree changes go through the model.
 */
#include "NodeInfoItem.h"

#include "EntityInfoModel.h"
#include "ResourceCache.h"
#include "ResourcePaths.h"
#include "TypeInfoItem.h"

#include <libvsrclient/EntityInfo.h>
#include <libvsrclient/EntityInfoHash.h>
#include <libvsrclient/NodeInformation.h>
#include <libvsrclient/PlatformMonitor.h>

#include <QIcon>

#include <algorithm>

namespace Cpn
{

// If the monitor is null or does not know the node, the row still shows its name, but load() does
// nothing and no reports arrive.
NodeInfoItem::NodeInfoItem(const QString& nodeName, VsrClient::EntityInfoHash* entityInfoHash,
                           VsrClient::PlatformMonitor* monitor, EntityInfoModel* model, QObject* parent) :
    TreeModelItem(1, parent), _nodeName(nodeName), _entityInfoHash(entityInfoHash), _monitor(monitor), _model(model)
{
    _node = monitor ? monitor->nodeInformation(nodeName) : nullptr;
    if (_node) {
        connect(_node, &VsrClient::NodeInformation::addEntity, this, &NodeInfoItem::_addEntitySlot);
        connect(_node, &VsrClient::NodeInformation::removeEntity, this, &NodeInfoItem::removeEntitySlot);
    }
}

bool NodeInfoItem::isExcludedKind(const QString& typeId)
{
    return typeId == QLatin1String("::Vsr::WireEntry");
}

QVariant NodeInfoItem::data(int column, int role) const
{
    if (column == 0) {
        if (role == Qt::DisplayRole) {
            return _nodeName;
        }
        if (role == Qt::DecorationRole) {
            return QIcon(pixmapFromResource(ICON_NODE_32));
        }
    }
    return TreeModelItem::data(column, role);
}

QString NodeInfoItem::nodeName() const
{
    return _nodeName;
}

void NodeInfoItem::load()
{
    if (!_node) {
        return;
    }
    QList<qint64> ids = _node->definedEntityIds().values();
    // The ids come from an unordered container; sorting makes the filing order the same on each
    // load.
    std::sort(ids.begin(), ids.end());
    for (const qint64 id : ids) {
        _addEntitySlot(id);
    }
}

void NodeInfoItem::_addEntitySlot(qlonglong entityId)
{
    // A second report of an entity already filed would leave a row behind.
    if (!_entityInfoHash || _entityKinds.contains(entityId)) {
        return;
    }
    // Without a record the kind is unknown, so the entity is not filed and addEntity() is not
    // emitted.
    VsrClient::EntityInfo* entityInfo = _entityInfoHash->entityInfo(entityId);
    if (!entityInfo) {
        return;
    }
    const QString typeId = entityInfo->entryType();
    if (isExcludedKind(typeId)) {
        return;
    }
    TypeInfoItem* kindItem = _kindItems.value(typeId);
    if (!kindItem) {
        kindItem = new TypeInfoItem(typeId, _model, this);
        _kindItems.insert(typeId, kindItem);
        _model->appendItem(this, kindItem);
    }
    kindItem->fileEntity(entityId, entityInfo, true);
    _entityKinds.insert(entityId, typeId);
    Q_EMIT addEntity(_nodeName, entityId);
}

void NodeInfoItem::removeEntitySlot(qlonglong entityId)
{
    if (!_entityKinds.contains(entityId)) {
        return;
    }
    // The kind is taken from the row's own notes, so removal does not depend on the entity's
    // record still being in the cache.
    const QString typeId = _entityKinds.take(entityId);
    TypeInfoItem* kindItem = _kindItems.value(typeId);
    // A false result means the kind row is to go too; a later entity of that kind gets a new one.
    if (kindItem && !kindItem->removeEntity(entityId)) {
        _kindItems.remove(typeId);
        _model->takeItem(kindItem);
        kindItem->deleteLater();
    }
    Q_EMIT removeEntity(entityId);
}

// Unlike removeEntitySlot(), this emits no removeEntity() for the entities dropped, so listeners
// must clear their own notes.
void NodeInfoItem::empty()
{
    for (TypeInfoItem* kindItem : qAsConst(_kindItems)) {
        kindItem->empty();
        _model->takeItem(kindItem);
        kindItem->deleteLater();
    }
    _kindItems.clear();
    _entityKinds.clear();
}

} // namespace Cpn
