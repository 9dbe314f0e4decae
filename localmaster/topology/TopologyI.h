// One loaded topology: its live entities and wires (made by the entity
// host), the links between wire ends and entity plugs, its layouts and
// options, its access lists and the load balancing of its entities.
#pragma once

#include <common/qiceobj_topology.h>

#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QString>

namespace Korrin
{
class FileTransferI;
}

namespace LocalMaster
{

class Platform;

class TopologyI : public _Vsr_Topology
{
    Q_OBJECT

public:
    /// A topology of entry (a copy is kept); entryId 0 for one never saved,
    /// which belongs to ownerSession (empty: to the platform) until saved.
    TopologyI(Platform& platform, Ice::Long topologyId, const Vsr::TopologyEntryPtr& entry, Ice::Long entryId,
              const QString& ownerSession = QString());
    ~TopologyI() override;

    // The pushed signals of the base stay visible beside the own ones.
    using _Vsr_Topology::modified;

    /// The rights that reading and changing a topology take, for allows().
    static constexpr const char* ReadRight = "veslora.topologyentry.read";
    static constexpr const char* ChangeRight = "veslora.topologyentry.updateentry";

    /// The name of the topology's object on the adapter.
    static std::string objectName(Ice::Long topologyId);

    /// Makes the live entities, wires and links of entry with the layouts
    /// stored in layout. False, with nothing left behind, when an entity
    /// could not be made.
    bool populate(const Vsr::TopologyEntryPtr& entry, const QJsonObject& layout, QString* error);
    /// Destroys every live entity and wire and the background transfer.
    void depopulate();

    Ice::Long topologyId() const;
    Ice::Long entryId() const;
    QString uuid() const;
    QString name() const;
    /// The entry as last loaded or saved.
    Vsr::TopologyEntryPtr entrySnapshot() const;
    /// The access rule of the topology and of its entities: true when the
    /// caller holds rightName ("veslora.topologyentry.read", ".use",
    /// ".updateentry"). A saved topology grants what its catalog entry
    /// grants; one never saved grants everything to the session that made
    /// it and, to the others, what its own access lists give them. The
    /// platform's own calls hold every right.
    bool allows(const Ice::Current& current, const QString& rightName) const;
    QList<Ice::Long> entityIds() const;

    /// The entry to store: the topology's own values and the current
    /// entities, wires and links, keyed from 0; layout receives the
    /// matching stored layout.
    Vsr::TopologyEntryPtr saveForm(QJsonObject* layout);
    /// The topology now stands for the stored entry (id and values).
    void markSaved(const Vsr::TopologyEntryPtr& entry);

    /// The file of the background image kept under entryId.
    static QString backgroundOfEntry(Platform& platform, Ice::Long entryId);
    QString backgroundFile() const;

    Vsr::EntityTopologyLinkStruct createEntityFromEntry(const Vsr::EntityEntryPtr& entry, const Vsr::LayoutPtr& layout,
                                                        const Vsr::TopologyLinkList& links,
                                                        const Ice::Current& current) override;
    Vsr::EntityTopologyLinkStruct createEntityFromEntryId(Ice::Long entryId, const Vsr::LayoutPtr& layout,
                                                          const Vsr::TopologyLinkList& links,
                                                          const Ice::Current& current) override;
    Ice::Int createEntityFromClonedEntryId(Ice::Long entryId, const Vsr::EntityLayoutPtr& layout, Ice::Long secondId,
                                           const Ice::Current& current) override;
    bool removeEntity(Ice::Long entityId, const Ice::Current& current) override;
    bool plugEntity(Ice::Long entityId, Ice::Int entityPort, Ice::Long wireId, Ice::Int wirePort,
                    const Ice::Current& current) override;
    bool unplugEntity(Ice::Long entityId, Ice::Int entityPort, Ice::Long wireId, Ice::Int wirePort,
                      const Ice::Current& current) override;
    Vsr::LongEntityMap getEntities(const Ice::Current& current) override;
    Vsr::EntityPrx getEntity(Ice::Long entityId, const Ice::Current& current) override;
    Vsr::LongLinkListMap getTopologyLinks(const Ice::Current& current) override;
    Vsr::TopologyLinkList getTopologyLink(Ice::Long wireId, const Ice::Current& current) override;
    Ice::Long getId(const Ice::Current& current) override;
    Vsr::TopologyEntryPtr getEntry(const Ice::Current& current) override;
    bool updateEntry(const Vsr::TopologyEntryPtr& entry, const Ice::Current& current) override;
    bool isModified(const Ice::Current& current) override;
    Vsr::TracerPrx getTracer(const Ice::Current& current) override;
    Vsr::TopologyLayout getLayout(const Ice::Current& current) override;
    Vsr::TopologyLayoutOptions getLayoutOptions(const Ice::Current& current) override;
    void setLayoutOptions(const Vsr::TopologyLayoutOptions& options, const Ice::Current& current) override;
    Korrin::FileTransferPrx getBackgroundImageProxy(const Ice::Current& current) override;
    Vsr::EntityLayoutPtr getEntityLayout(Ice::Long entityId, const Ice::Current& current) override;
    Vsr::WireLayoutPtr getWireLayout(Ice::Long wireId, const Ice::Current& current) override;
    void updateEntityLayout(const Vsr::EntityLayoutPtr& layout, const Ice::Current& current) override;
    void updateWireLayout(const Vsr::WireLayoutPtr& layout, const Ice::Current& current) override;
    Korrin::LongList canBuildWithNode(const QString& nodeName, const Ice::Current& current) override;
    Vsr::LongDefineInfoMap computeDefineInfos(const Vsr::LongDefineInfoMap& infos, Vsr::BalancingBehavior behavior,
                                              const Ice::Current& current) override;
    Vsr::BalancingBehaviorMap getBehaviorMap(const Ice::Current& current) override;
    Korrin::ACLList getACLs(const Ice::Current& current) override;
    bool setACLs(const Korrin::ACLList& acls, const Ice::Current& current) override;

    /// Subscribing to the topology's signals needs the read right: a refused
    /// subscription is dropped with a warning.
    void connect(const QtIce::SignalForwarderPrx& forwarder, const std::string& signal,
                 const Ice::Current& current) override;

signals:
    /// A live entity or wire of the topology was made or destroyed (not
    /// pushed: the topology manager follows its entity information).
    void entityCreated(Ice::Long entityId);
    void entityDestroyed(Ice::Long entityId);

private:
    struct Item
    {
        Vsr::EntityPrx proxy;
        /// The entry it was made from; the live entity may have changed it.
        Vsr::EntityEntryPtr entry;
        bool wire = false;
        /// Of a wire: the entity plug of each end, "" while the end is free.
        QString ends[2];
        Vsr::EntityLayoutPtr entityLayout;
        Vsr::WireLayoutPtr wireLayout;
    };

    /// Asks the entity host for a live entity of entry; its id, 0 when
    /// none could be made. Called without the lock.
    Ice::Long _spawn(const Vsr::EntityEntryPtr& entry, Vsr::EntityPrx* proxy);
    /// Destroys a live entity; its entry is unlocked with its last entity.
    void _destroy(Ice::Long entityId);
    /// Makes an entity (or a wire with its links) and announces it; the
    /// result names the new object, or holds a null entity.
    Vsr::EntityTopologyLinkStruct _create(const Vsr::EntityEntryPtr& entry, const Vsr::LayoutPtr& layout,
                                          const Vsr::TopologyLinkList& links);
    /// Plugs a wire end into an entity plug, or frees it, and announces it.
    bool _setLink(Ice::Long entityId, Ice::Int entityPort, Ice::Long wireId, Ice::Int wirePort, bool plug,
                  const Ice::Current& current);
    bool _mayRead(const Ice::Current& current) const;
    bool _mayChange(const Ice::Current& current) const;
    /// True for the platform's own calls and for the session that made a
    /// topology never saved.
    bool _isOwner(const Ice::Current& current) const;
    /// The topology's entry as the catalog holds it; null for a topology
    /// never saved or whose entry is gone.
    Vsr::TopologyEntryPtr _storedEntry() const;
    void _setModified();
    void _trace(const QString& message);
    Vsr::TopologyLinkList _links(Ice::Long wireId, const Item& item) const;
    /// Splits "owner:port"; false for any other text.
    static bool _parsePlug(const QString& text, Ice::Long* owner, Ice::Long* port);
    /// True when the entity of this topology has that plug, free.
    bool _plugFree(Ice::Long entityId, Ice::Long port) const;

    Platform& _platform;
    const Ice::Long _id;
    Ice::Long _entryId;
    Vsr::TopologyEntryPtr _entry;
    QMap<Ice::Long, Item> _items;
    Vsr::TopologyLayoutOptions _options;
    /// The access lists of a topology never saved (a saved one's are
    /// those of its catalog entry).
    Korrin::ACLList _acls;
    const QString _ownerSession;
    bool _modified = false;
    /// The background image, writable for those who may change the
    /// topology and read-only for the others.
    Korrin::FileTransferI* _background = nullptr;
    Korrin::FileTransferI* _backgroundReader = nullptr;
};

} // namespace LocalMaster
