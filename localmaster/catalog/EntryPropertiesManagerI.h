// What the platform offers for editing an entry: the choices of the
// property pages, per kind of entry. A client needs a session, and the
// right to read an entry that is already in a catalog.
#pragma once

#include <common/qiceobj_entrypropertiesmanager.h>

namespace LocalMaster
{

class CatalogStore;
class Platform;

class EntryPropertiesManagerI : public _Vsr_EntryPropertiesManager
{
public:
    EntryPropertiesManagerI(Platform& platform, CatalogStore* entities, CatalogStore* topologies);

    Vsr::EntryPropertiesPtr getProperties(const Vsr::EntryPtr& entry, const Ice::Current& current) override;

private:
    Platform& _platform;
    CatalogStore* _entities;
    CatalogStore* _topologies;
};

} // namespace LocalMaster
