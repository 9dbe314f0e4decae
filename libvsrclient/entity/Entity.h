// A live entity that the topology editor draws: the generic live entity and
// its graphical layout. Every kind but the wire derives from it.
#ifndef VSRCLIENT_ENTITY_H
#define VSRCLIENT_ENTITY_H

#include <libvsrclient/entity/GenericEntity.h>

#include <common/layout.h>

namespace VsrClient
{

class EntityPrivate : public GenericEntityPrivate
{
public:
    EntityPrivate() = default;
    ~EntityPrivate() override;

    Vsr::EntityLayoutPtr layout;
};

class Entity : public GenericEntity
{
    Q_OBJECT

public:
    ~Entity() override;

    // Null until the topology gives one.
    Vsr::EntityLayoutPtr layout() const;
    // Keeps the layout when it is this entity's and not the one already
    // held, and emits layoutChanged().
    void setLayout(Vsr::EntityLayoutPtr layout);

Q_SIGNALS:
    void layoutChanged();

protected:
    Entity(EntityPrivate& d, QObject* parent);
};

} // namespace VsrClient

#endif
