// The information object of one live entity: its status and four texts,
// kept in step by the entity and announced to the monitoring views.
//
// A client reads it, and subscribes to its signals, with the "read" right
// on the entity's catalog entry, as for the entity itself; a refused getter
// answers an empty value and a refused subscription is dropped.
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
    /// entityId is the id of the live entity the object describes.
    EntityInfoI(Platform& platform, Ice::Long entityId, const Vsr::EntityEntryPtr& entry);

    void connect(const QtIce::SignalForwarderPrx& forwarder, const std::string& signal,
                 const Ice::Current& current) override;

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
    bool _readable(const Ice::Current& current) const;

    Platform& _platform;
    const Ice::Long _entityId;
    Ice::Long _entryId;
    Vsr::Status _status = Vsr::UNDEFINED;
    Ice::Long _statusIndex = 0;
    Vsr::EntityInfoData _data;
};

} // namespace LocalMaster
