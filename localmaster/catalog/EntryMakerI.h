// Creates the entity entries that clients build in their creation wizard.
#pragma once

#include <common/qiceobj_entrymaker.h>

namespace LocalMaster
{

class CatalogStore;

class EntryMakerI : public _Vsr_EntryMaker
{
public:
    explicit EntryMakerI(CatalogStore* entities);

    void createEntry(const Vsr::EntryPtr& entry, const Ice::Current& current) override;

private:
    CatalogStore* _entities;
};

} // namespace LocalMaster
