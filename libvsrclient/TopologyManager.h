// The client's registry of the topologies loaded on the platform and owner
// of the platform's runtime entity information. It loads the entity
// information of every running entity and the list of loaded topologies,
// then follows the topology manager's events.
#ifndef VSRCLIENT_TOPOLOGYMANAGER_H
#define VSRCLIENT_TOPOLOGYMANAGER_H

#include <common/proxies_topologymanager.h>

#include <QHash>
#include <QObject>
#include <QSet>
#include <QSharedPointer>

namespace VsrClient
{

class EntityInfo;
class EntityInfoHash;
class Session;
class Topology;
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
    // The registered topology of that UUID, or null.
    Topology* topologyByUUID(const QString& uuid) const;

Q_SIGNALS:
    void loaded();
    void topologyAdded(VsrClient::Topology* topology);
    void topologyRemoved(qlonglong topologyId);
    void topologyLoaded(QString topologyUUID);
    void topologyUnloaded(QString topologyUUID, bool isDeleted);
    void topologyModified(QString topologyUUID, bool isModified);
    void topologySavedAs(QString oldUUID, QString newUUID);

protected Q_SLOTS:
    void _loadGetEntityListInfoSlot(const Vsr::EntityInfoMap& entityInfoMap);
    void _loadGetTopologiesSlot(const Korrin::LongList& topologyIdList);
    void _loadGetTopologyByIdSlot(const Vsr::TopologyPrx& topologyPrx);
    void _addEntityInfoSlot(Ice::Long entityId, const QString& entityInfoPrxStr);
    void _removeEntityInfoSlot(Ice::Long entityId);
    void _topologyModifiedSlot(const QString& topologyUUID, bool isModified);

private:
    // A failed start-up request counts as answered, so that loading ends.
    void _loadFailed(const char* operation, const QSharedPointer<Ice::Exception>& exception);
    void _decrementPendingLoads();
    void _finishLoadIfDone();
    void _finishLoad();
    // Makes, loads and (once loaded) adds the information object of one
    // entity; during the initial load it also counts one answer.
    void _createEntityInfo(qlonglong entityId, const Vsr::EntityInfoPrx& proxy, bool counted);
    void _entityInfoLoaded(EntityInfo* entityInfo);

    TopologyManagerPrivate* d;
    bool _loaded = false;
};

} // namespace VsrClient

#endif
