// The process-wide client session: created once per login from the logged-in
// framework session helper, it asks the platform master for its services,
// creates one manager per service as the proxies arrive, and reports
// loaded() once every answer has come. Everything runs in the GUI thread.
#ifndef VSRCLIENT_SESSION_H
#define VSRCLIENT_SESSION_H

#include <common/catalogimporter.h>
#include <common/customresourcemanager.h>
#include <common/entitycatalog.h>
#include <common/entrymaker.h>
#include <common/entrypropertiesmanager.h>
#include <common/isomanager.h>
#include <common/jobmanager.h>
#include <common/macaddressmanager.h>
#include <common/topologycatalog.h>
#include <common/topologymanager.h>
#include <common/tracer.h>
#include <korrin/authmanager.h>
#include <korrin/hsetmanager.h>
#include <korrin/accessrights.h>
#include <korrin/sessionManager.h>
#include <korrin/usermanager.h>

#include <QMap>
#include <QObject>
#include <QSharedPointer>
#include <QString>

namespace Korrin
{
class SessionHelper;
}

namespace Vsr
{
class ProxyMaster;
}

namespace VsrClient
{

class ACLManager;
class CatalogImporter;
class EntityEntryCatalog;
class EntryMaker;
class EntryPropertiesManager;
class HSetManager;
class IsoManager;
class JobManager;
class MacAddressManager;
class PlatformMonitor;
class PrivateSessionAccessor;
class ResourceManager;
class SessionLoader;
class SessionPrivate;
class TopologyEntryCatalog;
class TopologyManager;
class TracerManager;
class UserManager;

class Session : public QObject
{
    Q_OBJECT

public:
    ~Session() override;

    // The existing active session, or a new one loaded from the logged-in
    // helper; waits in a local event loop until the new session has loaded.
    // A cleared session still awaiting its deletion is replaced.
    static Session* create(QSharedPointer<Korrin::SessionHelper> helper, QObject* parent);
    // The session published by create(); null before and after it.
    static Session* instance();

    // Binds the session to the logged-in helper and starts loading.
    void initialize(QSharedPointer<Korrin::SessionHelper> helper);

    CatalogImporter* catalogImporter() const;
    EntityEntryCatalog* entityEntryCatalog() const;
    EntryPropertiesManager* entryPropertiesManager() const;
    JobManager* jobManager() const;
    MacAddressManager* macAddressManager() const;
    PlatformMonitor* platformMonitor() const;
    TopologyEntryCatalog* topologyEntryCatalog() const;
    TopologyManager* topologyManager() const;
    TracerManager* tracerManager() const;
    UserManager* userManager() const;
    HSetManager* hSetManager() const;
    ACLManager* aclManager() const;
    ResourceManager* resourceManager() const;
    IsoManager* isoManager() const;
    EntryMaker* entryMaker() const;

    Korrin::SessionInfo sessionInfo() const;
    // The Qt proxy of the platform master; the live entities ask it which
    // nodes can host their entries.
    QSharedPointer<Vsr::ProxyMaster> masterProxy() const;
    Korrin::UserPtr currentUser() const;
    QMap<QString, QString> entityFileStorages() const;
    QMap<QString, QString> topologyFileStorages() const;

    // Deletes every manager and drops every proxy and the helper, without
    // emitting anything.
    void clear();

Q_SIGNALS:
    void loaded();
    void disconnected();

protected Q_SLOTS:
    void _remoteMethodFailedSlot(QSharedPointer<Ice::Exception> exception);
    void _loadSessionInfoSlot(const Korrin::SessionInfo& info);
    void _loadHSetManagerPrxSlot(const Korrin::HSetManagerPrx& proxy);
    void _loadACLManagerPrxSlot(const Korrin::ACLManagerPrx& proxy);
    void _loadUserManagerPrxSlot(const Korrin::UserManagerPrx& proxy);
    void _loadAuthManagerPrxSlot(const Korrin::AuthManagerPrx& proxy);
    void _loadSessionManagerPrxSlot(const Korrin::SessionManagerPrx& proxy);
    void _loadCatalogImporterPrxSlot(const Vsr::CatalogImporterPrx& proxy);
    void _loadEntityCatalogPrxSlot(const Vsr::EntityCatalogPrx& proxy);
    void _loadEntryPropertiesManagerPrxSlot(const Vsr::EntryPropertiesManagerPrx& proxy);
    void _loadJobManagerPrxSlot(const Vsr::JobManagerPrx& proxy);
    void _loadMacAddressManagerPrxSlot(const Vsr::MacAddressManagerPrx& proxy);
    void _loadTopologyCatalogPrxSlot(const Vsr::TopologyCatalogPrx& proxy);
    void _loadTopologyManagerPrxSlot(const Vsr::TopologyManagerPrx& proxy);
    void _loadMasterTracerPrxSlot(const Vsr::TracerPrx& proxy);
    void _loadResourceManagerPrxSlot(const Vsr::CustomResourceManagerPrx& proxy);
    void _loadIsoManagerPrxSlot(const Vsr::IsoManagerPrx& proxy);
    void _loadEntryMakerPrxSlot(const Vsr::EntryMakerPrx& proxy);
    void _loadEntityCatalogGetFileStoragesSlot(const Korrin::StringStringMap& storages);
    void _loadTopologyCatalogGetFileStoragesSlot(const Korrin::StringStringMap& storages);
    void _loadUserManagerSlot();
    void _loadCatalogImporterSlot();
    void _loadEntityEntryCatalogSlot();
    void _loadEntryPropertiesManagerSlot();
    void _loadJobManagerSlot();
    void _loadMacAddressManagerSlot();
    void _loadTopologyEntryCatalogSlot();
    void _loadTopologyManagerSlot();
    void _loadPlatforMonitorSlot();
    void _loadHSetManagerSlot();
    void _loadACLManagerSlot();
    void _loadResourceManagerSlot();
    void _loadIsoManagerSlot();
    void _disconnectedSlot();
    QSharedPointer<Korrin::SessionHelper> sessionHelper() const;

private:
    explicit Session(QObject* parent);

    void createUserManagerIfReady();
    void createEntityEntryCatalogIfReady();
    // Counts one awaited answer; emits loaded() when it was the last one.
    void answerReceived();
    // Counts the answer of a service request that gave a null proxy.
    void nullProxyAnswered(const char* operation);
    // True while the session holds its helper; answers that arrive after it
    // was cleared are dropped.
    bool isActive() const;

    SessionPrivate* d;

    friend class PrivateSessionAccessor;
    friend class SessionLoader;
};

// Creates and initialises the session; Session::create waits for it.
class SessionLoader : public QObject
{
    Q_OBJECT

public:
    ~SessionLoader() override;

    static SessionLoader* instance();

    void load(QSharedPointer<Korrin::SessionHelper> helper, QObject* parent);

    bool isLoading() const { return _loading; }
    bool isCompleted() const { return _completed; }
    Session* session() const { return _session; }

Q_SIGNALS:
    void completed();

private Q_SLOTS:
    void _sessionLoaded();

private:
    SessionLoader();

    bool _loading = false;
    bool _completed = false;
    Session* _session = nullptr;
};

} // namespace VsrClient

#endif
