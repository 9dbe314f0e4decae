#include <libvsrclient/entity/Entity.h>

namespace VsrClient
{

EntityPrivate::~EntityPrivate() = default;

Entity::Entity(EntityPrivate& d, QObject* parent)
    : GenericEntity(d, parent)
{
}

Entity::~Entity() = default;

Vsr::EntityLayoutPtr Entity::layout() const
{
    return static_cast<const EntityPrivate*>(d_ptr)->layout;
}

void Entity::setLayout(Vsr::EntityLayoutPtr layout)
{
    EntityPrivate* const d = static_cast<EntityPrivate*>(d_ptr);
    if (layout == d->layout)
        return;
    // A null layout while one is held is a caller error: the handle is
    // dereferenced and Ice's null-handle exception results.
    if (static_cast<qint64>(layout->id) != static_cast<qint64>(d->id))
        return;
    d->layout = layout;
    Q_EMIT layoutChanged();
}

} // namespace VsrClient
