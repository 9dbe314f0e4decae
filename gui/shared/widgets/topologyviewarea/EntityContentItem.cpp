/*
 * Tree row for one entity, which copies the id, type, name and pixmap at construction so that its
 * answers need no live entity. The refreshed signal makes it read the name again and announce
 * column 0, and destroyed makes it drop the pointer. A row built with a null entity connects
 * nothing and keeps id 0 and an empty name.
 */
#include "EntityContentItem.h"

#include <ResourceCache.h>

#include <libvsrclient/EntityEntry.h>
#include <libvsrclient/entity/GenericEntity.h>

#include <QIcon>

namespace Cpn
{

EntityContentItem::EntityContentItem(VsrClient::GenericEntity* entity, QObject* parent)
    : TreeModelItem(1, parent)
    , m_entity(entity)
{
    if (!entity)
        return;
    m_entryTypeId = entity->entryTypeId();
    m_entityId = entity->id();
    m_displayName = entity->name();
    m_pixmap = typeIconPixmap(m_entryTypeId, false);
    connect(entity, &QObject::destroyed, this, &EntityContentItem::_entityDestroyed);
    connect(entity, &VsrClient::GenericEntity::refreshed, this, &EntityContentItem::_entityShortNameChanged);
}

VsrClient::GenericEntity* EntityContentItem::entity() const
{
    return m_entity;
}

qlonglong EntityContentItem::entityId() const
{
    return m_entityId;
}

QString EntityContentItem::entryTypeId() const
{
    return m_entryTypeId;
}

QString EntityContentItem::displayName() const
{
    return m_displayName;
}

int EntityContentItem::itemType() const
{
    return 2;
}

int EntityContentItem::columnCount() const
{
    return parentItem() ? parentItem()->columnCount() : TreeModelItem::columnCount();
}

QVariant EntityContentItem::data(int column, int role) const
{
    if (role == Qt::UserRole)
        return m_entityId;
    if (column == 0) {
        if (role == Qt::DecorationRole)
            return QIcon(m_pixmap);
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return m_displayName;
    }
    return TreeModelItem::data(column, role);
}

void EntityContentItem::_entityDestroyed()
{
    // The row outlives its entity: the copied id and name still answer, and only entity() turns
    // null.
    m_entity = nullptr;
}

void EntityContentItem::_entityShortNameChanged()
{
    if (!m_entity)
        return;
    // Only the name is read again; type, id and pixmap stay as they were at construction.
    m_displayName = m_entity->name();
    Q_EMIT itemChanged(this, 0);
}

} // namespace Cpn
