// What the platform offers for editing an entry: the choices of the
// property pages, per kind of entry.
#pragma once

#include <common/qiceobj_entrypropertiesmanager.h>

namespace LocalMaster
{

class EntryPropertiesManagerI : public _Vsr_EntryPropertiesManager
{
public:
    Vsr::EntryPropertiesPtr getProperties(const Vsr::EntryPtr& entry, const Ice::Current& current) override;
};

} // namespace LocalMaster
