// The client object of one topology loaded on the platform. Its first load
// fetches the topology's id, layout, catalog entry, tracer, modified flag,
// behaviour map and connected users and ends with loaded(); its content load
// (asked by a view that shows the topology) builds one live object per entity
// and per wire and ends with contentLoaded(). After each stage it follows the
// platform's pushes and re-emits them as typed signals, and it sends the
// editor's requests (create, clone, remove, plug, unplug).
#ifndef VSRCLIENT_TOPOLOGY_H
#define VSRCLIENT_TOPOLOGY_H

#include <common/proxies_topology.h>
#include <common/proxies_tracer.h>

#include <QHash>
#include <QList>
#include <QMultiHash>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>

#include <functional>

namespace Vsr
{
class ProxyEntity;
}

namespace VsrClient
{

class Entity;
class EntityEntry;
class FileTransferClient;
class GenericEntity;
class TopologyEntry;
class WireEntity;

// An entity whose entry is being fetched before its live object is made.
struct TopologyEntityFetch
{
    QSharedPointer<Vsr::ProxyEntity> proxy;
    bool load = false;
    int generation = 0;
    bool answered = false;
    // The entry, or null when the fetch failed or answered nothing.
    Vsr::EntityEntryPtr entry;
    // The failure's exception name.
    QString error;
};

class TopologyPrivate
{
public:
    TopologyPrivate();
    virtual ~TopologyPrivate();

    QSharedPointer<Vsr::ProxyTopology> proxy;
    QSharedPointer<Vsr::ProxyTracer> tracer;
    qlonglong id = 0;
    TopologyEntry* entry = nullptr;
    bool isModified = false;
    Vsr::TopologyLayout layout;
    QString backgroundUploadPath;
    FileTransferClient* backgroundDownloader = nullptr;
    FileTransferClient* backgroundUploader = nullptr;
    QList<qlonglong> connectedUsers;
    bool contentLoaded = false;
    QHash<qlonglong, GenericEntity*> entities;
    QHash<qlonglong, GenericEntity*> wires;
    QHash<qlonglong, GenericEntity*> entitiesByEntry;
    QList<qlonglong> pendingWires;
    QMultiHash<qlonglong, Vsr::TopologyLink> links;
    Vsr::BalancingBehaviorMap behaviorMap;
    int pendingLoads = 0;
    bool loaded = false;
    bool linksRequested = false;
    int minimumWidth = 0;
    int minimumHeight = 0;
    // Why a part of the content could not be loaded (the first failure of
    // the current content load); and the content load the answers belong
    // to, so that a late answer of an unloaded content is dropped.
    QString contentLoadError;
    int contentGeneration = 0;
    bool loadFailed = false;
    // Entities whose entries are fetched, in the order their objects are
    // made: the first ones are made as soon as their entries have arrived.
    QList<QSharedPointer<TopologyEntityFetch>> entityFetches;
};

class Topology : public QObject
{
    Q_OBJECT

public:
    explicit Topology(QObject* parent = nullptr);
    ~Topology() override;

    // Plug strings address a wire end or an entity port: "<id>:<port>". A
    // wire not created yet has the id -1; wire port 0 is the from end.
    static QString plugString(qlonglong id, int port);
    // The id (first part) and the port (last part) of a plug string; a part
    // that is not a decimal number reads as 0.
    static qlonglong plugId(const QString& plug);
    static int plugPort(const QString& plug);

    // Starts the first load; ignored once a proxy is set.
    void load(QSharedPointer<Vsr::ProxyTopology> proxy);
    bool isLoaded() const;
    bool isContentLoaded() const;
    // Loads the entities, links and wires (once per view showing them).
    void loadContent();
    // Drops the content again once the outstanding answers have arrived
    // (the wait is bounded).
    void unloadContent();

    qlonglong id() const;
    TopologyEntry* entry() const;
    QString uuid() const;
    QSharedPointer<Vsr::ProxyTopology> proxy() const;

    QHash<qlonglong, GenericEntity*> entities(bool withWires = false) const;
    GenericEntity* entity(qlonglong id) const;
    QHash<qlonglong, GenericEntity*> wires() const;
    // Every link recorded for the wire, the most recent first.
    QList<Vsr::TopologyLink> links(qlonglong wireId) const;
    QMultiHash<qlonglong, Vsr::TopologyLink> linkMap() const;

    void createEntityFromEntryId(qlonglong entryId, Vsr::LayoutPtr layout, Vsr::TopologyLinkList links);
    // fromSide and toSide are plug strings, or empty for an unplugged end.
    void createWire(Vsr::WireLayoutPtr layout, const QString& fromSide, const QString& toSide);
    template<typename Func>
    void cloneEntity(qlonglong entryId, Vsr::EntityLayoutPtr layout, qlonglong secondId, QObject* receiver, Func callback);
    void removeEntity(qlonglong id);
    void removeWire(qlonglong id);
    // The callback receives the link (const Vsr::TopologyLink&) after a true
    // answer; the tables change only through the platform's pushes.
    template<typename Func>
    void plugEntity(qlonglong entityId, int entityPort, qlonglong wireId, int wirePort, QObject* receiver, Func callback);
    template<typename Func>
    void unplugEntity(qlonglong entityId, int entityPort, qlonglong wireId, int wirePort, QObject* receiver, Func callback);

    // Layout and background.
    Vsr::TopologyLayout layout() const;
    void setMinimumSize(int width, int height);
    void setLayout(int width, int height, const QString& backgroundColor, bool backgroundImage);
    void resize(int width, int height);
    void setBackgroundColor(const QString& color);
    void updateEntityLayout(Vsr::EntityLayoutPtr layout);
    void updateWireLayout(Vsr::WireLayoutPtr layout);
    // The local copy of the background image, in the user's cache folder;
    // empty while the topology's UUID is unknown or not a plain UUID.
    QString backgroundCachePath() const;
    void removeBackgroundCache();
    void downloadBackground();
    void uploadBackground(const QString& localFilePath);

    // Entry, users and flags.
    void updateEntry(VsrClient::TopologyEntry* edited);
    template<typename Func>
    void _refreshEntry(Func callback);
    bool isModified() const;
    Vsr::BalancingBehaviorMap behaviorMap() const;
    QList<qlonglong> connectedUsers() const;
    void setConnectedUsers(QList<qlonglong> users);
    void addConnectedUser(qlonglong userId);
    void removeConnectedUser(qlonglong userId);

Q_SIGNALS:
    void loaded();
    // A first-load request failed: loaded() will not follow.
    void loadFailed();
    // Emitted before contentLoaded() when a part of the content failed to
    // load (a request failed, an entity could not be loaded): the content
    // holds what did load.
    void contentLoadFailed(QString reason);
    void contentLoaded();
    void topologyChanged();
    void topologyLayoutChanged();
    void topologyLayoutOptionsChanged();
    void connectedUserAdded(qlonglong userId);
    void connectedUserRemoved(qlonglong userId);
    void backgroundDownloadFailed(QString reason);
    void backgroundUploadFailed(QString reason);
    void backgroundRemoveFailed(QString reason);
    void entityCreated(VsrClient::Entity* entity);
    void entityEntryChanged(VsrClient::Entity* entity);
    void entityStatusChanged(VsrClient::Entity* entity);
    void entityRefreshed(VsrClient::Entity* entity);
    void entityLayoutChanged(VsrClient::Entity* entity);
    void entityRemoved(qlonglong entityID);
    void entityPlugged(qlonglong entityId, qlonglong wireId);
    void entityUnplugged(qlonglong entityId, qlonglong wireId, int wirePort);
    void wireCreated(VsrClient::WireEntity* wire);
    void wireRemoved(qlonglong wireId);
    // A creation request was refused (an empty answer) or failed: no
    // entity or wire will come of it. A loose wire end is reported as
    // entity -1, port -1.
    void entityCreationFailed(qlonglong entryId);
    void wireCreationFailed(qlonglong fromEntityId, int fromPort, qlonglong toEntityId, int toPort);
    // A request the user made on one of the topology's entities or wires
    // (a life-cycle request, its console, its removal) was refused or
    // failed, and has been logged: the entity's requestFailed(), and the
    // removals the topology sends. entity is null when the topology no
    // longer holds it.
    void entityRequestFailed(VsrClient::GenericEntity* entity, QString message, QString reason);

protected Q_SLOTS:
    void _loadGetIdSlot(Ice::Long topologyId);
    void _loadGetLayoutSlot(Vsr::TopologyLayout layout);
    void _loadGetEntrySlot(Vsr::TopologyEntryPtr entry);
    void _loadGetTracerSlot(Vsr::TracerPrx tracerPrx);
    void _loadGetTopologyUsersSlot(Korrin::LongList list);
    void _loadGetIsModifiedSlot(bool isModified);
    void _loadGetBehaviorMapSlot(Vsr::BalancingBehaviorMap balancingBehaviorMap);
    void _loadGetACLsSlot(Korrin::ACLList aclList);
    void _loadGetEntitiesSlot(Vsr::LongEntityMap entities);
    void _loadEntityLoadedSlot(QObject* object);
    void _loadWireLoadedSlot(QObject* object);
    void _getEntrySlot(Vsr::TopologyEntryPtr entry);
    void _getLayoutSlot(Vsr::TopologyLayout layout);
    void _getLayoutOptionsSlot(Vsr::TopologyLayoutOptions options);
    void _getEntitySlot(Vsr::EntityPrx prx);
    void _getEntityLoadedSlot(QObject* object);
    void _getWireLoadedSlot(QObject* object);
    void _entityEntryChangedSlot(VsrClient::GenericEntity* generic);
    void _entityStatusChangedSlot(VsrClient::GenericEntity* generic);
    void _entityRefreshedSlot(VsrClient::GenericEntity* generic);
    // Rights may have changed: the consoles refused so far may be allowed.
    void _accessChangedSlot();
    void _loadGetTopologyLinksSlot(Vsr::LongLinkListMap map);
    void _backgroundDownloadSlot(Korrin::FileTransferPrx fileTransferPrx);
    void _backgroundDownloadFinishedSlot(QString remoteFileName, QString localFileName);
    void _backgroundDownloadFailedSlot(QString reason);
    void _backgroundUploadSlot(Korrin::FileTransferPrx fileTransferPrx);
    void _backgroundUploadFinishedSlot();
    void _backgroundUploadFailedSlot(QString reason);
    void _handlePendingWires(qlonglong wireId);
    void _getTopologyLinks(Vsr::TopologyLinkList links);
    void _modifiedSlot(QString uuid, bool isModified);
    void _entryModifiedSlot(QString uuid);
    void _layoutChangedSlot();
    void _layoutOptionsChangedSlot();
    void _aclsChangedSlot(Korrin::ACLList aclList);
    void _entityAddedSlot(Ice::Long topologyId, Ice::Long entityId);
    void _entityRemovedSlot(Ice::Long entityId);
    void _entityLayoutChangedSlot(Vsr::EntityLayoutPtr layout);
    void _entityPluggedSlot(QString wireSide, QString entitySide);
    void _entityUnpluggedSlot(QString wireSide, QString entitySide);
    void _wireAddedSlot(Ice::Long topologyId, Ice::Long wireId);
    void _wireRemovedSlot(Ice::Long wireId);
    void _wireLayoutChangedSlot(Vsr::WireLayoutPtr layout);
    void _nodeAddedSlot(QString nodeName);
    void _nodeRemovedSlot(QString nodeName);
    void _refreshClassNameSlot(QString className);
    // A catalog entry changed: the entity registered last with it takes the
    // new value.
    void _entityUpdatedSlot(VsrClient::EntityEntry* entry);

private:
    void _handleEntityProxy(Vsr::EntityPrx entityProxy, bool load);
    // Makes the live objects of the first fetched entities whose entries
    // have arrived, in the order they were asked for.
    void _makeFetchedEntities();
    void _makeEntity(const TopologyEntityFetch& fetch);
    void _finishLoad(bool content);
    void _finishLoadIfDone(bool content);
    void _decrementPendingLoads(bool content);
    void _loadBuildEntry(Vsr::TopologyEntryPtr entryValue, const Korrin::ByteArray& screenshot);
    void _registerEntity(Entity* entity, Vsr::EntityLayoutPtr layout);
    void _registerWire(WireEntity* wire, Vsr::WireLayoutPtr layout);
    void _createWireEntity(const Vsr::TopologyLink& link, bool load);
    void _addNodeToEntities(const Korrin::LongList& ids, const QString& nodeName);
    static QString _liveClassName(const QString& className);
    // A content-stage request that failed: logged like any other failure,
    // and counted as answered so that the content load and the wait of
    // unloadContent still end.
    void _contentRequestFailed(const char* operation, int generation, const QSharedPointer<Ice::Exception>& exception);
    // A share of the content load that ended without its object: the
    // reason is kept for contentLoadFailed, and the share counts as answered.
    void _contentPartFailed(const QString& reason);
    // A first-load request failed: logged, and loadFailed() emitted once.
    void _firstLoadFailed(const char* operation, const QSharedPointer<Ice::Exception>& exception);
    // Forgets a background transfer client that has reported, and releases it.
    void _releaseTransfer(QObject* transfer);
    void _connectContentPushes(bool connectThem);
    // Sets the from-end (wire port 0) or to-end name of a known wire.
    void _setWireEndName(qlonglong wireId, int wirePort, const QString& name);
    // Asks the platform to remove the entity or wire; a refusal or a
    // failure is logged and reported with the text `failed` gives.
    void _sendRemoval(qlonglong id, std::function<QString()> failed);

protected:
    // Reachable by subclasses that build a topology's content without a
    // platform (tests and benchmarks of the editor).
    TopologyPrivate* d;
};

template<typename Func>
void Topology::cloneEntity(qlonglong entryId, Vsr::EntityLayoutPtr layout, qlonglong secondId, QObject* receiver,
                           Func callback)
{
    if (!d->proxy)
        return;
    d->proxy->begin_createEntityFromClonedEntryId(entryId, layout, secondId, receiver,
                                                  [callback](Ice::Int answer) mutable { callback(answer); });
}

template<typename Func>
void Topology::plugEntity(qlonglong entityId, int entityPort, qlonglong wireId, int wirePort, QObject* receiver,
                          Func callback)
{
    if (!d->proxy)
        return;
    Vsr::TopologyLink link;
    link.entityPlug = plugString(entityId, entityPort);
    link.wirePlug = plugString(wireId, wirePort);
    d->proxy->begin_plugEntity(entityId, entityPort, wireId, wirePort, receiver,
                               [link, callback](bool answer) mutable {
                                   if (answer)
                                       callback(link);
                               });
}

template<typename Func>
void Topology::unplugEntity(qlonglong entityId, int entityPort, qlonglong wireId, int wirePort, QObject* receiver,
                            Func callback)
{
    if (!d->proxy)
        return;
    Vsr::TopologyLink link;
    link.entityPlug = plugString(entityId, entityPort);
    link.wirePlug = plugString(wireId, wirePort);
    d->proxy->begin_unplugEntity(entityId, entityPort, wireId, wirePort, receiver,
                                 [link, callback](bool answer) mutable {
                                     if (answer)
                                         callback(link);
                                 });
}

template<typename Func>
void Topology::_refreshEntry(Func callback)
{
    if (!d->proxy)
        return;
    d->proxy->begin_getEntry(this, [this, callback](const Vsr::TopologyEntryPtr& value) mutable {
        _getEntrySlot(value);
        callback();
    });
}

} // namespace VsrClient

#endif
