// The information object of one live entity: its status and four texts,
// kept in step by the entity and announced to the monitoring views.
#pragma once

#include <common/entries.h>
#include <common/qiceobj_entityinfo.h>

namespace LocalMaster
{

class Platform;

class EntityInfoI : public _Vsr_EntityInfo
{
    Q_OBJECT

public:
    EntityInfoI(Platform& platform, const Vsr::EntityEntryPtr& entry);

    Vsr::Status getStatus(const Ice::Current& current) override;
    Ice::Long entryId(const Ice::Current& current) override;
    Vsr::EntityInfoData infoData(const Ice::Current& current) override;

    /// The entity changed to status; index grows with every change.
    void setStatus(Vsr::Status status, Ice::Long index);
    /// The entity's entry changed; announced when a text differs.
    void setEntry(const Vsr::EntityEntryPtr& entry);

    /// The four texts that describe an entity made from entry.
    static Vsr::EntityInfoData dataOf(const Vsr::EntityEntryPtr& entry);

private:
    Platform& _platform;
    Ice::Long _entryId;
    Vsr::Status _status = Vsr::UNDEFINED;
    Ice::Long _statusIndex = 0;
    Vsr::EntityInfoData _data;
};

} // namespace LocalMaster
