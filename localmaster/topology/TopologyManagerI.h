// The platform's topology manager: creates topologies, loads them from
// their catalog entries, saves them back, tells who has them open, retires
// them, and hands out the information objects of their entities.
#pragma once

#include <localmaster/core/Contracts.h>

#include <common/qiceobj_topologymanager.h>

#include <QMap>
#include <QMutex>
#include <QSet>

namespace LocalMaster
{

class Platform;
class TopologyI;

class TopologyManagerI : public _Vsr_TopologyManager, public TopologyDirectory
{
    Q_OBJECT

public:
    explicit TopologyManagerI(Platform& platform);
    ~TopologyManagerI() override;

    bool allows(Ice::Long topologyId, const Ice::Current& current, const QString& rightName) override;

    Vsr::TopologyPrx createTopology(const Vsr::TopologyLayoutOptions& options, const Ice::Current& current) override;
    Korrin::LongList getTopologies(const Ice::Current& current) override;
    Vsr::TopologyPrx getTopologyById(Ice::Long topologyId, const Ice::Current& current) override;
    Vsr::TopologyPrx getTopologyByUuid(const QString& uuid, const Ice::Current& current) override;
    Vsr::TopologyPrx loadTopology(Ice::Long entryId, const Ice::Current& current) override;
    bool saveTopology(Ice::Long topologyId, const Ice::Current& current) override;
    bool saveNewTopology(Ice::Long topologyId, const Vsr::TopologyEntryPtr& entry,
                         const Ice::Current& current) override;
    bool saveTopologyAs(Ice::Long topologyId, const Vsr::TopologyEntryPtr& entry, const Ice::Current& current) override;
    bool closeTopology(Ice::Long topologyId, const Ice::Current& current) override;
    bool unloadTopology(Ice::Long topologyId, const Ice::Current& current) override;
    bool deleteTopology(Ice::Long entryId, const Ice::Current& current) override;
    Korrin::LongList getTopologyUsers(Ice::Long topologyId, const Ice::Current& current) override;
    Vsr::EntityInfoPrx getEntityInfo(Ice::Long entryId, const Ice::Current& current) override;
    void requestGetEntityInfo(Ice::Long entryId, const Ice::Current& current) override;
    Vsr::EntityInfoMap getListEntityInfo(const Ice::Current& current) override;

private:
    /// Places a topology on the adapter and announces it.
    Vsr::TopologyPrx _publish(TopologyI* topology, const Ice::Current& current);
    TopologyI* _topology(Ice::Long topologyId) const;
    /// True when the caller may see the topology (its read right).
    bool _mayRead(TopologyI* topology, const Ice::Current& current) const;
    /// The loaded topology topologyId when the caller may see it, else a
    /// SaveError that tells no more than an unknown id would.
    TopologyI* _visibleForSave(Ice::Long topologyId, const Ice::Current& current) const;
    /// True when the caller may read the live entity (and so learn of it).
    bool _maySeeEntity(Ice::Long entityId, const Ice::Current& current) const;
    /// The caller has the topology open from now on.
    void _userOpened(Ice::Long topologyId, const Ice::Current& current);
    /// Stores the topology under a new catalog entry made from given.
    void _saveUnder(TopologyI* topology, const Vsr::TopologyEntryPtr& given, const Ice::Current& current);
    /// Stores the topology's content and layout under its entry, or throws.
    void _store(TopologyI* topology, const Vsr::TopologyEntryPtr& base);
    void _unload(TopologyI* topology, bool deleted);

    Platform& _platform;
    /// One load, save or unload at a time: an entry is never loaded twice
    /// and a topology never retired while it is being saved.
    QMutex _loading;
    QMap<Ice::Long, TopologyI*> _topologies;
    QMap<Ice::Long, Vsr::TopologyPrx> _proxies;
    QMap<Ice::Long, QSet<Ice::Long>> _users;
};

} // namespace LocalMaster
