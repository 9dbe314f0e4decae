// The platform side of the local master: one object that the components
// share. It holds the lock of all platform state, hands out ids, places
// servants on the master's adapter behind the call interceptor, answers
// who is calling and which rights the caller holds, reads the seed data,
// and knows the contracts and service proxies of the installed components.
#pragma once

#include <localmaster/core/Contracts.h>

#include <common/catalogimporter.h>
#include <common/customresourcemanager.h>
#include <common/entitycatalog.h>
#include <common/entityfactory.h>
#include <common/entrymaker.h>
#include <common/entrypropertiesmanager.h>
#include <common/isomanager.h>
#include <common/jobmanager.h>
#include <common/macaddressmanager.h>
#include <common/topologycatalog.h>
#include <common/topologymanager.h>
#include <korrin/usermanager.h>

#include <Ice/ObjectAdapter.h>
#include <QtIce/QIceObject.h>

#include <QAtomicInteger>
#include <QJsonObject>
#include <QObject>
#include <QRecursiveMutex>
#include <QString>

#include <functional>

namespace LocalMaster
{

class CallControl;

/// The proxies that the platform master's getters answer. Each component
/// fills its own when it is installed.
struct ServiceProxies
{
    Vsr::EntityCatalogPrx entityCatalog;
    Vsr::TopologyCatalogPrx topologyCatalog;
    Vsr::EntityFactoryPrx entityFactory;
    Vsr::TopologyManagerPrx topologyManager;
    Vsr::EntryPropertiesManagerPrx entryPropertiesManager;
    Vsr::JobManagerPrx jobManager;
    Vsr::MacAddressManagerPrx macAddressManager;
    Vsr::TracerPrx tracer;
    Vsr::CatalogImporterPrx catalogImporter;
    Vsr::CustomResourceManagerPrx customResourceManager;
    Vsr::IsoManagerPrx isoManager;
    Vsr::EntryMakerPrx entryMaker;
};

class Platform : public QObject
{
    Q_OBJECT

public:
    /// dataDirectory holds every file the platform keeps (disks, captures,
    /// dumps, ISO images, archives, uploads); seedDirectory the seed files.
    Platform(const Ice::ObjectAdapterPtr& adapter, const QString& dataDirectory, const QString& seedDirectory,
             QObject* parent = nullptr);
    ~Platform() override;

    /// The platform of this process (the last one made), or null.
    static Platform* instance();

    Ice::ObjectAdapterPtr adapter() const;
    Ice::CommunicatorPtr communicator() const;

    /// The lock of all platform state. Recursive; never held while waiting
    /// for a remote answer.
    QRecursiveMutex& mutex();

    /// A fresh 64-bit id (entries, folders, entities, wires, topologies...),
    /// never 0, unique in this process.
    Ice::Long nextId();
    /// A fresh 32-bit id (jobs, captures, dumps), never 0.
    Ice::Int nextSmallId();

    /// The folder of the platform's files, existing; sub is created inside
    /// it when given ("captures", "dumps", "isos"...).
    QString dataDirectory(const QString& sub = QString()) const;

    /// The seed section name: the JSON object of "<seed folder>/<name>.json",
    /// empty when the file is missing; a malformed file is logged.
    QJsonObject seed(const QString& name) const;

    /// Puts servant on the adapter under name (category empty), behind the
    /// call interceptor, and answers its proxy. A QObject servant is moved
    /// to the platform's thread so that its signals reach clients even
    /// when it was made while dispatching a request.
    Ice::ObjectPrx add(const Ice::ObjectPtr& servant, const std::string& name);
    /// As add(), for a servant that lives as long as the platform: it is
    /// deleted with it, after the adapters stopped dispatching. The proxy,
    /// narrowed to Prx without asking the servant.
    template<class Prx>
    Prx serve(QIceObject* servant, const std::string& name)
    {
        servant->setParent(this);
        return Prx::uncheckedCast(add(servant, name));
    }
    /// Removes name from the adapter; nothing when it is not there.
    void remove(const std::string& name);

    /// Runs function in the platform's thread after ms milliseconds (0: as
    /// soon as the event loop turns). Safe from any thread.
    void later(int ms, std::function<void()> function);

    /// The user of a client request, or null for the platform's own calls
    /// and for a client request without a session.
    Korrin::UserPtr caller(const Ice::Current& current) const;
    /// The session of a client request; empty for the platform's own calls
    /// and for a client request without a session.
    QString callerSession(const Ice::Current& current) const;
    /// True when the request came from a client through the router.
    static bool isClientRequest(const Ice::Current& current);
    /// True when the caller holds rightName on object. The platform's own
    /// calls hold every right; a client without a session holds none.
    bool hasRight(const Ice::Current& current, const Korrin::ACLTargetPtr& object, const QString& rightName) const;
    /// True when the caller holds rightName on its own user object (the
    /// global rights "isomanager.manageIso" and "customresources.manage").
    bool hasUserRight(const Ice::Current& current, const QString& rightName) const;
    /// True when one of lists, access lists kept outside the access-control
    /// manager, grants the caller rightName (or a right above it) for its
    /// user, one of its groups or everyone. The platform's own calls are
    /// granted nothing here.
    bool listGrants(const Korrin::ACLList& lists, const Ice::Current& current, const QString& rightName) const;
    /// True when the caller holds rightName ("veslora.entityentry.use"...)
    /// on a live entity: an entity of a loaded topology needs the matching
    /// right on that topology ("veslora.topologyentry.use"...), and one with
    /// an entry of its own in the catalog the right on that entry too, but
    /// for reading: whoever reads a topology reads its own entities. The
    /// platform's own calls hold every right.
    bool entityAllows(const Ice::Current& current, Ice::Long entityId, const QString& rightName) const;
    /// Stores an access-control list as the platform itself, without a
    /// right check (first lists of new items).
    bool grant(const Korrin::ACLTargetPtr& object, const QString& subject, const QStringList& rightNames);
    /// The target key of an object ("entityEntry.12").
    QString targetKey(const Korrin::ACLTargetPtr& object) const;

    CallControl* callControl() const;

    ServiceProxies& services();

    JobRunner* jobs() const;
    TraceSink* traces() const;
    NodeDirectory* nodes() const;
    MacAllocator* macs() const;
    IsoStore* isos() const;
    EntryStore* entries() const;
    EntityHost* entities() const;
    TopologyDirectory* topologies() const;

    void setJobs(JobRunner* jobs);
    void setTraces(TraceSink* traces);
    void setNodes(NodeDirectory* nodes);
    void setMacs(MacAllocator* macs);
    void setIsos(IsoStore* isos);
    void setEntries(EntryStore* entries);
    void setEntities(EntityHost* entities);
    void setTopologies(TopologyDirectory* topologies);

signals:
    void _run(std::function<void()> function, int ms);

private slots:
    void _runSlot(std::function<void()> function, int ms);

private:
    Ice::ObjectAdapterPtr _adapter;
    QString _dataDirectory;
    QString _seedDirectory;
    QRecursiveMutex _mutex;
    QAtomicInteger<qint64> _nextId;
    QAtomicInteger<qint32> _nextSmallId;
    CallControl* _callControl;
    ServiceProxies _services;
    JobRunner* _jobs = nullptr;
    TraceSink* _traces = nullptr;
    NodeDirectory* _nodes = nullptr;
    MacAllocator* _macs = nullptr;
    IsoStore* _isos = nullptr;
    EntryStore* _entries = nullptr;
    EntityHost* _entities = nullptr;
    TopologyDirectory* _topologies = nullptr;
};

} // namespace LocalMaster
