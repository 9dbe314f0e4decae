/*
 * Shows an entity record as a one-column row and passes its changes on. Either change signal of
 * the record triggers the row's infoUpdate, which calls the model's itemDataChanged().
 */
#include "EntityInfoItem.h"

#include "EntityInfoModel.h"
#include "ResourceCache.h"

#include <libvsrclient/EntityInfo.h>

#include <QIcon>

namespace Cpn
{

EntityInfoItem::EntityInfoItem(EntityInfoModel* model, VsrClient::EntityInfo* entityInfo, qlonglong entityId,
                               QObject* parent) :
    TreeModelItem(1, parent), _entityInfo(entityInfo), _entityId(entityId)
{
    if (entityInfo) {
        connect(entityInfo, &VsrClient::EntityInfo::entryChanged, this, &EntityInfoItem::infoUpdate);
        connect(entityInfo, &VsrClient::EntityInfo::statusChanged, this, &EntityInfoItem::infoUpdate);
    }
    // The model finds the row to repaint through sender(), so the signal must come from the row
    // and not from the record.
    if (model) {
        connect(this, &EntityInfoItem::infoUpdate, model, &EntityInfoModel::itemDataChanged);
    }
}

QVariant EntityInfoItem::data(int column, int role) const
{
    // The QPointer turns null when the record is destroyed, so a row that outlives its record gets
    // past this test to the base answer.
    if (column == 0 && _entityInfo) {
        switch (role) {
        case Qt::DisplayRole:
            return _entityInfo->name();
        case Qt::DecorationRole:
            return QIcon(statePixmap(_entityInfo->status()));
        case Qt::ToolTipRole:
            return _entityInfo->description();
        default:
            break;
        }
    }
    return TreeModelItem::data(column, role);
}

VsrClient::EntityInfo* EntityInfoItem::entityInfo() const
{
    return _entityInfo.data();
}

qlonglong EntityInfoItem::entityId() const
{
    return _entityId;
}

} // namespace Cpn
