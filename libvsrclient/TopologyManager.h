// The client's registry of the topologies loaded on the platform and owner
// of the platform's runtime entity information. It loads the entity
// information of every running entity and the list of loaded topologies,
// then follows the topology manager's events. Through it the user interface
// creates, opens, saves, saves under a new entry, closes, unloads and
// deletes topologies.
#ifndef VSRCLIENT_TOPOLOGYMANAGER_H
#define VSRCLIENT_TOPOLOGYMANAGER_H

#include <libvsrclient/Topology.h>

#include <common/proxies_topologymanager.h>

#include <QHash>
#include <QObject>
#include <QSet>
#include <QSharedPointer>

#include <functional>

namespace VsrClient
{

class EntityInfo;
class EntityInfoHash;
class Session;
class TopologyEntry;

class TopologyManagerPrivate
{
public:
    virtual ~TopologyManagerPrivate();

    QSharedPointer<Vsr::ProxyTopologyManager> proxy;
    QHash<QString, Topology*> topologies;
    QHash<qlonglong, Korrin::ByteArray> pendingScreenshots;
    EntityInfoHash* entityInfoHash = nullptr;
    QSet<QString> loadingUuids;
    int pendingLoads = 0;
};

class TopologyManager : public QObject
{
    Q_OBJECT

public:
    explicit TopologyManager(Session* parent);
    ~TopologyManager() override;

    // Keeps the proxy and starts the initial load; called once.
    void load(QSharedPointer<Vsr::ProxyTopologyManager> proxy);

    QSharedPointer<Vsr::ProxyTopologyManager> proxy() const;
    // Null before load().
    EntityInfoHash* entityInfoHash() const;
    // Asks the platform for a new, unsaved topology with these layout
    // options; the callback receives it once loaded, or null.
    void createTopology(int width, int height, const QString& backgroundColor, bool backgroundImage,
                        std::function<void(VsrClient::Topology*)> callback);
    // Opens the topology of a catalog entry: at once when it is registered,
    // else through the platform; the callback receives it, or null.
    void loadTopologyByUUID(const QString& uuid, std::function<void(VsrClient::Topology*)> callback);
    // Saves the topology; with a new entry as a first save under that entry
    // (not taken over). The screenshot (PNG bytes) goes to the topology's
    // catalog entry after a successful save.
    void saveTopology(VsrClient::Topology* topology, VsrClient::TopologyEntry* newEntry,
                      std::function<void(QString uuid, bool result, QString error)> callback,
                      const Korrin::ByteArray& screenshot);
    // Saves the topology under a new catalog entry described by entry,
    // which the manager takes over (and deletes once sent).
    void saveTopologyAs(VsrClient::Topology* topology, VsrClient::TopologyEntry* entry,
                        std::function<void(QString oldUUID, QString newUUID, bool result, QString error)> callback,
                        const Korrin::ByteArray& screenshot);
    // Tells the platform that this user closed its view of the topology.
    void closeTopology(const QString& uuid);
    // Asks the platform to unload a registered topology; it goes when the
    // platform reports it unloaded.
    void unloadTopologyByUUID(const QString& uuid);
    // Asks the platform to delete a topology entry of the catalog.
    void deleteTopologyByUUID(const QString& uuid);

    // The registered topology of that UUID, or null.
    Topology* topologyByUUID(const QString& uuid) const;
    // The first registered topology whose catalog entry has that id, or null.
    Topology* topologyByEntryId(qlonglong entryId);

Q_SIGNALS:
    void loaded();
    void topologyAdded(VsrClient::Topology* topology);
    void topologyRemoved(qlonglong topologyId);
    void topologyLoaded(QString topologyUUID);
    void topologyUnloaded(QString topologyUUID, bool isDeleted);
    void topologyModified(QString topologyUUID, bool isModified);
    void topologySavedAs(QString oldUUID, QString newUUID);

public Q_SLOTS:
    // Uploads the screenshot kept for a topology saved under a new entry,
    // once the topology catalog holds that entry.
    void _topologyEntryAddedSlot(VsrClient::TopologyEntry* entry);

protected Q_SLOTS:
    void _loadGetEntityListInfoSlot(const Vsr::EntityInfoMap& entityInfoMap);
    void _loadGetTopologiesSlot(const Korrin::LongList& topologyIdList);
    void _loadGetTopologyByIdSlot(const Vsr::TopologyPrx& topologyPrx);
    void _addEntityInfoSlot(Ice::Long entityId, const QString& entityInfoPrxStr);
    void _removeEntityInfoSlot(Ice::Long entityId);
    void _topologyLoadedSlot(const QString& topologyUUID, Ice::Long topologyId);
    void _topologyUnloadedSlot(const QString& topologyUUID, Ice::Long topologyId, bool isDeleted);
    void _topologyModifiedSlot(const QString& topologyUUID, bool isModified);
    void _topologySavedAsSlot(const QString& oldUUID, const QString& newUUID);
    void _userOpenedTopologySlot(Ice::Long userId, Ice::Long topologyId);
    void _userClosedTopologySlot(Ice::Long userId, Ice::Long topologyId);

private:
    typedef std::function<void(VsrClient::Topology*)> TopologyCallback;

    // Logs a failed request as the proxies' default handling does.
    void _logFailure(const char* operation, const QSharedPointer<Ice::Exception>& exception) const;
    // A failed start-up request counts as answered, so that loading ends.
    void _loadFailed(const char* operation, const QSharedPointer<Ice::Exception>& exception);
    void _decrementPendingLoads();
    void _finishLoadIfDone();
    void _finishLoad();
    // Makes, loads and (once loaded) adds the information object of one
    // entity; during the initial load it also counts one answer.
    void _createEntityInfo(qlonglong entityId, const Vsr::EntityInfoPrx& proxy, bool counted);
    void _entityInfoLoaded(EntityInfo* entityInfo);
    // Makes and loads the client object of a topology proxy; once loaded it
    // is registered and handed to the callback (or, without one, counted as
    // a start-up answer). A null proxy gives the callback null.
    void _createTopologyObject(const Vsr::TopologyPrx& proxy, const TopologyCallback& callback);
    // Registers a loaded topology under its UUID; answers the topology
    // registered under it.
    Topology* _addTopology(Topology* topology);
    // Uploads a screenshot for a topology entry now, or keeps it until the
    // topology catalog holds the entry.
    void _uploadScreenshot(const Korrin::ByteArray& screenshot, qlonglong entryId);
    // The first registered topology with that live id, or null.
    Topology* topologyById(qlonglong topologyId) const;
    // The answer of an unload or delete request on a catalog entry: a
    // refusal is logged; the entry is no longer marked pending.
    void _entryRequestAnswered(bool result, qlonglong entryId, const QString& refusal) const;
    // A failed unload or delete request: logged, and the entry marked failed.
    void _entryRequestFailed(const char* operation, qlonglong entryId,
                             const QSharedPointer<Ice::Exception>& exception) const;
    // The error text a save failure reports.
    static QString _saveErrorText(const QSharedPointer<Ice::Exception>& exception);

    TopologyManagerPrivate* d;
    bool _loaded = false;
};

} // namespace VsrClient

#endif
