// Builds live entities outside any topology, from an entity entry given
// whole or by its catalog id.
#pragma once

#include <common/qiceobj_entityfactory.h>

namespace LocalMaster
{

class Platform;

class EntityFactoryI : public _Vsr_EntityFactory
{
    Q_OBJECT

public:
    explicit EntityFactoryI(Platform& platform);

    /// A null entry builds nothing and answers a null proxy.
    Vsr::EntityPrx createEntity(const Vsr::EntityEntryPtr& entry, const Ice::Current& current) override;
    /// Null for an unknown entry or one the caller may not use.
    Vsr::EntityPrx createEntityFromId(Ice::Long id, const Ice::Current& current) override;

private:
    /// Refuses an entry that is locked or a linked domain whose base is
    /// gone; otherwise builds it.
    Vsr::EntityPrx _build(const Vsr::EntityEntryPtr& entry);

    Platform& _platform;
};

} // namespace LocalMaster
