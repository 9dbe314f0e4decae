// The platform interfaces against servants on a loopback adapter: type ids,
// the operation names each object answers, operation modes, which user
// exceptions pass as themselves, and class values that arrive as their
// most-derived class.
#include <common/catalogimporter.h>
#include <common/customresourcemanager.h>
#include <common/domain.h>
#include <common/entityfactory.h>
#include <common/entityinfo.h>
#include <common/entrymaker.h>
#include <common/entrypropertiesmanager.h>
#include <common/hybridnetcard.h>
#include <common/isomanager.h>
#include <common/macaddressmanager.h>
#include <common/master.h>
#include <common/topologymanager.h>
#include <common/wifiap.h>
#include <common/wire.h>

#include <Ice/Ice.h>

#include <QtTest>

#include <functional>

namespace
{

// ------------------------------------------------------------------ servants
// Every operation answers a default value unless a test needs more.

template<class Base>
class Emitter : public Base
{
public:
    // Every interface served here derives from QtIce::SignalEmitter, so each servant needs both
    // subscription operations. They are written once, over whichever skeleton is passed as Base,
    // and discard the forwarder: no servant here emits a signal, so there would be nothing to
    // deliver.
    void connect(const QtIce::SignalForwarderPrx&, const std::string&, const Ice::Current&) {}
    void disconnect(const QtIce::SignalForwarderPrx&, const std::string&, const Ice::Current&) {}
};

// Vsr::Master extends Korrin::Master, so one servant answers the operations of both interfaces.
// That is why there are two version calls, getKorrinVersionInfo() and getVersionInfo(), and both
// must be implemented.
class MasterServant : public Emitter<Vsr::Master>
{
public:
    // Null until initTestCase() fills it in with the proxy of the NodeInfo servant;
    // getEntryNodeInfoMap() hands it out under the name node-b.
    Vsr::NodeInfoPrx node;

    bool addNode(const Korrin::NodePrx&, const QString&, const Ice::Current&) { return false; }
    void removeNode(const Korrin::NodePrx&, const QString&, const Ice::Current&) {}
    // The 0 converts to a null proxy. That is a legal result in Ice and arrives as a null handle,
    // so the operation counts as answered without any object behind it.
    Korrin::AuthManagerPrx getAuthManager(const Ice::Current&) { return 0; }
    Korrin::SessionManagerPrx getSessionManager(const Ice::Current&) { return 0; }
    Korrin::UserManagerPrx getUserManager(const Ice::Current&) { return 0; }
    Korrin::NodeInfoMap getNodeInfoMap(const Ice::Current&) { return Korrin::NodeInfoMap(); }
    Korrin::VersionInfo getKorrinVersionInfo(const Ice::Current&) { return Korrin::VersionInfo(); }
    Korrin::SystemInfo getSystemInfo(const Ice::Current&) { return Korrin::SystemInfo(); }
    Korrin::ServiceInfo getServiceInfo(const Ice::Current&) { return Korrin::ServiceInfo(); }
    QString getName(const Ice::Current&) { return QString(); }
    Korrin::ACLManagerPrx getACLManager(const Ice::Current&) { return 0; }
    Korrin::HSetManagerPrx getHSetManager(const Ice::Current&) { return 0; }
    Ice::Long getCapabilitiesFlags(const Ice::Current&) { return 0; }

    Vsr::EntityCatalogPrx getEntityCatalog(const Ice::Current&) { return 0; }
    Vsr::TopologyCatalogPrx getTopologyCatalog(const Ice::Current&) { return 0; }
    Vsr::EntityFactoryPrx getEntityFactory(const Ice::Current&) { return 0; }
    Vsr::TopologyManagerPrx getTopologyManager(const Ice::Current&) { return 0; }
    Vsr::EntryPropertiesManagerPrx getEntryPropertiesManager(const Ice::Current&) { return 0; }
    Vsr::JobManagerPrx getJobManager(const Ice::Current&) { return 0; }
    Vsr::MacAddressManagerPrx getMacAddressManager(const Ice::Current&) { return 0; }
    Vsr::TracerPrx getTracer(const Ice::Current&) { return 0; }
    Vsr::NodeInfoMap getEntryNodeInfoMap(const Vsr::EntityEntryPtr& entry, const Ice::Current&)
    {
        // One node that takes domains, and a second name without a proxy.
        Vsr::NodeInfoMap nodes;
        // The cast gives null unless the entry received is a DomainEntry or derives from it, so
        // the answer depends on the class having survived the request. A DomainEntry gets two
        // nodes, a SwitchEntry an empty map.
        if(Vsr::DomainEntryPtr::dynamicCast(entry))
        {
            nodes.insert(QStringLiteral("node-b"), node);
            // A null proxy still takes up its key, so the receiver must see node-a as an entry
            // without a proxy, not as a missing entry. The keys go in as b, a and are expected
            // back as a, b.
            nodes.insert(QStringLiteral("node-a"), 0);
        }
        return nodes;
    }
    Korrin::VersionInfo getVersionInfo(const Ice::Current&) { return Korrin::VersionInfo(); }
    Vsr::CatalogImporterPrx getCatalogImporter(const Ice::Current&) { return 0; }
    Vsr::CustomResourceManagerPrx getCustomResourceManager(const Ice::Current&) { return 0; }
    Vsr::IsoManagerPrx getIsoManager(const Ice::Current&) { return 0; }
    Vsr::EntryMakerPrx getEntryMaker(const Ice::Current&) { return 0; }
};

// The operations common to both catalogs. Base is the derived skeleton, EntityCatalog or
// TopologyCatalog, and not Vsr::Catalog itself, so each servant keeps a single line of
// inheritance: servant, CatalogOps, Emitter, skeleton.
template<class Base>
class CatalogOps : public Emitter<Base>
{
public:
    Korrin::LongList getEntries(const Ice::Current&) { return Korrin::LongList(); }
    Korrin::StringList getEntriesUUIDs(const Ice::Current&) { return Korrin::StringList(); }
    Vsr::EntryPtr getEntry(Ice::Long, const Ice::Current&) { return 0; }
    Vsr::EntryPtr getEntryByUuid(const QString&, const Ice::Current&) { return 0; }
    Ice::Long addEntry(const Vsr::EntryPtr&, const Ice::Current&) { return 0; }
    bool deleteEntry(const Vsr::EntryPtr&, const Ice::Current&) { return false; }
    bool updateEntry(const Vsr::EntryPtr&, const Ice::Current&) { return false; }
    Vsr::LockTypeLongHash getLockedEntries(const Ice::Current&) { return Vsr::LockTypeLongHash(); }
    Korrin::StringStringMap getFileStorages(const Ice::Current&) { return Korrin::StringStringMap(); }
    Korrin::ACLList getACLsForCatalogItem(Ice::Long, const Ice::Current&) { return Korrin::ACLList(); }
    // Throws whatever it is given, to show that a RightError leaves this operation with its own
    // type id and message. The probe in dispatches() does not get this far, because its empty
    // request lacks the two arguments.
    bool setACLsForCatalogItem(Ice::Long, const Korrin::ACLList&, const Ice::Current&)
    {
        throw Vsr::RightError(QStringLiteral("no right"));
    }
    Ice::Long getEntrySize(Ice::Long, const Ice::Current&) { return 0; }
};

// Adds the entity operations to the common catalog ones. It also overrides getEntry(): CatalogOps
// answers null there, while the class value test needs a whole graph of entries.
class EntityCatalogServant : public CatalogOps<Vsr::EntityCatalog>
{
public:
    // A topology entry whose entities are of several kinds, and a null one.
    Vsr::EntryPtr getEntry(Ice::Long, const Ice::Current&)
    {
        // The Ptr is a reference-counting handle. It owns the new entry, and the returned copy
        // keeps it alive until the reply has been written, so nothing is deleted by hand.
        Vsr::TopologyEntryPtr topology = new Vsr::TopologyEntry;
        // Keys 3 and 1 hold two different subclasses behind the same base handle, so the receiver
        // can tell them apart only by the type id sent with each instance. The null at key 5 must
        // still count, which makes the expected size 3.
        topology->entities[3] = new Vsr::DomainEntry;
        topology->entities[1] = new Vsr::SwitchEntry;
        topology->entities[5] = 0;
        topology->wires[2] = new Vsr::WireEntry;
        topology->persistent = true;
        return topology;
    }

    Vsr::EntityEntryPtr getEntityEntry(Ice::Long id, const Ice::Current&)
    {
        Vsr::DomainEntryPtr domain = new Vsr::DomainEntry;
        // The id received is copied into the answer, so a call with 7 that returns an entry with
        // id 7 checks the parameter as well as the result. Fields not set here, such as
        // consoleCount, travel with their constructed defaults.
        domain->id = id;
        domain->name = QStringLiteral("vm");
        domain->memory = 1048576;
        domain->disks << Vsr::Disk();
        return domain;
    }
    Ice::Int cloneEntityEntry(Ice::Long, Vsr::EntryCloneType, Vsr::EntityCloneJobFlags, const Vsr::EntityEntryPtr&,
                              const Ice::Current&)
    {
        return 0;
    }
    bool discardSaveState(Ice::Long, const Ice::Current&) { return false; }
    Vsr::LongIntMap getCloneJobs(const Ice::Current&) { return Vsr::LongIntMap(); }
    Korrin::LongList getFolders(Ice::Long, const Ice::Current&) { return Korrin::LongList(); }
    Vsr::FolderPtr getFolder(Ice::Long, const Ice::Current&) { return 0; }
    Ice::Long addFolder(const Vsr::FolderPtr&, const Ice::Current&) { return 0; }
    // This operation declares no exception, so the RightError cannot reach the caller as itself
    // and ends as UnknownUserException. moveEntityEntry() below throws the same exception but
    // declares its base class VsrError, so there it arrives intact.
    bool deleteFolder(Ice::Long, const Ice::Current&) { throw Vsr::RightError(QStringLiteral("no right")); }
    bool updateFolder(const Vsr::FolderPtr&, const Ice::Current&) { return false; }
    Ice::Int moveEntityEntry(Ice::Long, const QString&, const Ice::Current&)
    {
        throw Vsr::RightError(QStringLiteral("no right"));
    }
    Korrin::FileTransferPrx downloadDisk(Ice::Long, const Vsr::Disk&, const Ice::Current&) { return 0; }
};

// Its own six operations answer plain defaults; the tests use this servant for its type ids and
// its operation names. getEntry() stays the null version of CatalogOps.
class TopologyCatalogServant : public CatalogOps<Vsr::TopologyCatalog>
{
public:
    Vsr::TopologyEntryPtr getTopologyEntry(Ice::Long, const Ice::Current&) { return 0; }
    Korrin::ByteArray getScreenshot(Ice::Long, const Ice::Current&) { return Korrin::ByteArray(); }
    bool setScreenshot(Ice::Long, const Korrin::ByteArray&, const Ice::Current&) { return false; }
    bool fixTopologyEntry(const Vsr::TopologyEntryPtr&, const Ice::Current&) { return false; }
    Ice::Int cloneTopology(Ice::Long, Vsr::EntryCloneType, Vsr::EntityCloneJobFlags, const QString&, const Ice::Current&)
    {
        return 0;
    }
    Vsr::LongIntMap getCloneJobs(const Ice::Current&) { return Vsr::LongIntMap(); }
};

class TopologyServant : public Emitter<Vsr::Topology>
{
public:
    Vsr::EntityTopologyLinkStruct createEntityFromEntry(const Vsr::EntityEntryPtr&, const Vsr::LayoutPtr&,
                                                        const Vsr::TopologyLinkList&, const Ice::Current&)
    {
        return Vsr::EntityTopologyLinkStruct();
    }
    Vsr::EntityTopologyLinkStruct createEntityFromEntryId(Ice::Long, const Vsr::LayoutPtr&, const Vsr::TopologyLinkList&,
                                                          const Ice::Current&)
    {
        return Vsr::EntityTopologyLinkStruct();
    }
    Ice::Int createEntityFromClonedEntryId(Ice::Long, const Vsr::EntityLayoutPtr&, Ice::Long, const Ice::Current&)
    {
        return 0;
    }
    bool removeEntity(Ice::Long, const Ice::Current&) { return false; }
    bool plugEntity(Ice::Long, Ice::Int, Ice::Long, Ice::Int, const Ice::Current&) { return true; }
    bool unplugEntity(Ice::Long, Ice::Int, Ice::Long, Ice::Int, const Ice::Current&) { return false; }
    Vsr::LongEntityMap getEntities(const Ice::Current&) { return Vsr::LongEntityMap(); }
    Vsr::EntityPrx getEntity(Ice::Long, const Ice::Current&) { return 0; }
    Vsr::LongLinkListMap getTopologyLinks(const Ice::Current&) { return Vsr::LongLinkListMap(); }
    Vsr::TopologyLinkList getTopologyLink(Ice::Long, const Ice::Current&) { return Vsr::TopologyLinkList(); }
    Ice::Long getId(const Ice::Current&) { return 0; }
    Vsr::TopologyEntryPtr getEntry(const Ice::Current&) { return 0; }
    bool updateEntry(const Vsr::TopologyEntryPtr&, const Ice::Current&) { return false; }
    bool isModified(const Ice::Current&) { return false; }
    Vsr::TracerPrx getTracer(const Ice::Current&) { return 0; }
    // The layout is a struct returned by value that carries two dictionaries of class handles, so
    // the instances are sent after the struct's own members. Its width is not assigned here, and
    // the test expects the default, 1000.
    Vsr::TopologyLayout getLayout(const Ice::Current&)
    {
        Vsr::TopologyLayout layout;
        Vsr::EntityLayoutPtr entity = new Vsr::EntityLayout;
        entity->id = 1;
        entity->x = 10;
        layout.entityLayouts.insert(1, entity);
        Vsr::WireLayoutPtr wire = new Vsr::WireLayout;
        wire->id = 2;
        wire->visualLayout = 2;
        layout.wireLayouts.insert(2, wire);
        // A null value under key 7, to show that a dictionary keeps an entry whose value is null.
        layout.wireLayouts.insert(7, 0);
        return layout;
    }
    Vsr::TopologyLayoutOptions getLayoutOptions(const Ice::Current&) { return Vsr::TopologyLayoutOptions(); }
    void setLayoutOptions(const Vsr::TopologyLayoutOptions&, const Ice::Current&) {}
    Korrin::FileTransferPrx getBackgroundImageProxy(const Ice::Current&) { return 0; }
    Vsr::EntityLayoutPtr getEntityLayout(Ice::Long, const Ice::Current&) { return 0; }
    Vsr::WireLayoutPtr getWireLayout(Ice::Long, const Ice::Current&) { return 0; }
    void updateEntityLayout(const Vsr::EntityLayoutPtr&, const Ice::Current&) {}
    void updateWireLayout(const Vsr::WireLayoutPtr&, const Ice::Current&) {}
    Korrin::LongList canBuildWithNode(const QString&, const Ice::Current&) { return Korrin::LongList(); }
    Vsr::LongDefineInfoMap computeDefineInfos(const Vsr::LongDefineInfoMap& infos, Vsr::BalancingBehavior,
                                              const Ice::Current&)
    {
        return infos;
    }
    Vsr::BalancingBehaviorMap getBehaviorMap(const Ice::Current&) { return Vsr::BalancingBehaviorMap(); }
    Korrin::ACLList getACLs(const Ice::Current&) { return Korrin::ACLList(); }
    // The operation declares RightError. EntityError has the same base, VsrError, but does not
    // derive from RightError, so the caller gets UnknownUserException: a common base is not
    // enough.
    bool setACLs(const Korrin::ACLList&, const Ice::Current&)
    {
        throw Vsr::EntityError(QStringLiteral("not a right error"), QString());
    }
};

class TopologyManagerServant : public Emitter<Vsr::TopologyManager>
{
public:
    Vsr::TopologyPrx createTopology(const Vsr::TopologyLayoutOptions&, const Ice::Current&) { return 0; }
    Korrin::LongList getTopologies(const Ice::Current&) { return Korrin::LongList(); }
    Vsr::TopologyPrx getTopologyById(Ice::Long, const Ice::Current&) { return 0; }
    Vsr::TopologyPrx getTopologyByUuid(const QString&, const Ice::Current&) { return 0; }
    // RightError derives from the declared VsrError and so passes as itself. The next two
    // operations show the other cases: saveTopology() declares SaveError and throws it, while
    // saveNewTopology() declares SaveError but throws VsrError, which is not derived from it and
    // arrives as unknown.
    Vsr::TopologyPrx loadTopology(Ice::Long, const Ice::Current&) { throw Vsr::RightError(QStringLiteral("not yours")); }
    bool saveTopology(Ice::Long, const Ice::Current&) { throw Vsr::SaveError(QStringLiteral("disk full")); }
    bool saveNewTopology(Ice::Long, const Vsr::TopologyEntryPtr&, const Ice::Current&)
    {
        throw Vsr::VsrError(QStringLiteral("not a save error"));
    }
    bool saveTopologyAs(Ice::Long, const Vsr::TopologyEntryPtr&, const Ice::Current&) { return false; }
    bool closeTopology(Ice::Long, const Ice::Current&) { return false; }
    bool unloadTopology(Ice::Long, const Ice::Current&) { return false; }
    bool deleteTopology(Ice::Long, const Ice::Current&) { return false; }
    Korrin::LongList getTopologyUsers(Ice::Long, const Ice::Current&) { return Korrin::LongList(); }
    Vsr::EntityInfoPrx getEntityInfo(Ice::Long, const Ice::Current&) { return 0; }
    void requestGetEntityInfo(Ice::Long, const Ice::Current&) {}
    Vsr::EntityInfoMap getListEntityInfo(const Ice::Current&) { return Vsr::EntityInfoMap(); }
};

class EntryMakerServant : public Emitter<Vsr::EntryMaker>
{
public:
    // There is no result, so the exception is the one thing the caller can observe. The test
    // catches it in its VsrError handler and still reads the derived type id from it.
    void createEntry(const Vsr::EntryPtr&, const Ice::Current&)
    {
        throw Vsr::EntryCreationException(QStringLiteral("duplicate name"));
    }
};

class EntryPropertiesManagerServant : public Emitter<Vsr::EntryPropertiesManager>
{
public:
    // The class of the answer follows the class of the entry received.
    Vsr::EntryPropertiesPtr getProperties(const Vsr::EntryPtr& entry, const Ice::Current&)
    {
        // The cast runs on the server side, so answering with DomainEntryProperties proves that
        // the entry's class survived the request; the cast in the test proves the same for the
        // reply. Any other entry, such as a WireEntry, gets the plain base class.
        if(Vsr::DomainEntryPtr::dynamicCast(entry))
        {
            Vsr::DomainEntryPropertiesPtr properties = new Vsr::DomainEntryProperties;
            // One field is changed and the rest are left as constructed, so the test can check a
            // set value (4) and a default one (maxMemory, 268435456) in the same answer.
            properties->maxCdroms = 4;
            return properties;
        }
        return new Vsr::EntryProperties;
    }
};

class CatalogImporterServant : public Emitter<Vsr::CatalogImporter>
{
public:
    bool importData(const Vsr::ImportablePtr&, const QString&, const QString&, const Vsr::ImportOptionsList&,
                    const Ice::Current&)
    {
        return false;
    }
    bool exportData(const Vsr::DescriptorPtr&, bool, const Ice::Current&) { return false; }
    Vsr::ImportableArchiveList getArchiveList(const Ice::Current&) { return Vsr::ImportableArchiveList(); }
    Vsr::ImportableEntryList getEntryList(const Ice::Current&)
    {
        // A class value inside a class value inside a list: the DomainEntry hangs on the entry
        // field of the element. It has to be rebuilt with its own class as well, not just the
        // element that holds it.
        Vsr::ImportableOvfEntryPtr ovf = new Vsr::ImportableOvfEntry;
        ovf->path = QStringLiteral("/imports/vm.ova");
        ovf->size = 3;
        ovf->kind = Vsr::ImportableKindOther;
        ovf->entry = new Vsr::DomainEntry;
        Vsr::ImportableEntryList list;
        // Order matters: the test reads the derived element at index 0 and the plain base element
        // at index 1.
        list << ovf << new Vsr::ImportableEntry;
        return list;
    }
};

class CustomResourceManagerServant : public Emitter<Vsr::CustomResourceManager>
{
public:
    Korrin::StringList getResourceKeys(const Ice::Current&) { return Korrin::StringList(); }
    Korrin::FileTransferPrx getResourceProxy(const QString&, Vsr::ResourceProxyType, const Ice::Current&) { return 0; }
};

// The operations of Vsr::Entity for all interfaces derived from it. Entity, Machine and Wire add
// none, so initTestCase() instantiates this template directly for them, while Domain,
// HybridNetcard and WifiAP have servant classes that add the rest. Since the skeleton is the
// parameter, each instance reports its own type ids although the code is shared.
template<class Base>
class EntityOps : public Emitter<Base>
{
public:
    Vsr::EntityEntryPtr getEntry(const Ice::Current&) { return 0; }
    Vsr::TracerPrx getTracer(const Ice::Current&) { return 0; }
    bool updateEntry(const Vsr::EntityEntryPtr&, const Ice::Current&) { return false; }
    // Dispatched asynchronously: the skeleton passes a callback, and the reply is whatever is sent
    // through it. Each branch must answer exactly once, or the caller waits until its timeout.
    // Here both answer before returning: node1 gives true, any other name, such as node9, gives an
    // EntityError with that name as its detail.
    void define_async(const Vsr::AMD_Entity_definePtr& cb, const QString& nodeName, const Ice::Current&)
    {
        if(nodeName == QLatin1String("node1"))
        {
            cb->ice_response(true);
        }
        else
        {
            cb->ice_exception(Vsr::EntityError(QStringLiteral("define failed"), nodeName));
        }
    }
    // start() and stop() throw the same exception type, but start() declares it and stop() does
    // not. The caller of start() therefore reads message and detail, while the caller of stop()
    // learns nothing but the type id.
    bool start(const Ice::Current&) { throw Vsr::EntityError(QStringLiteral("start failed"), QStringLiteral("no node")); }
    bool stop(const Ice::Current&) { throw Vsr::EntityError(QStringLiteral("stop failed"), QString()); }
    bool isDefined(const Ice::Current&) { return false; }
    bool undefine(const Ice::Current&) { return false; }
    bool destroy(const Ice::Current&) { return false; }
    bool shutdown(const Ice::Current&) { return false; }
    Ice::Long getId(const Ice::Current&) { return 0; }
    Vsr::PlugMap getPlugs(const Ice::Current&) { return Vsr::PlugMap(); }
    Vsr::PlugMap getAvailablePlugs(const Ice::Current&) { return Vsr::PlugMap(); }
    Vsr::Status getStatus(const Ice::Current&) { return Vsr::STARTED; }
    Vsr::StatusList getAllowedStatuses(const Ice::Current&) { return Vsr::StatusList(); }
    QString getNodeName(const Ice::Current&) { return QString(); }
    Korrin::IntList getAvailablePlugsForCapture(const Ice::Current&) { return Korrin::IntList(); }
    Ice::Int getFlags(const Ice::Current&) { return 0; }
    Vsr::RemoteDisplayInfo getRemoteDisplayInfo(const Ice::Current&) { return Vsr::RemoteDisplayInfo(); }
    bool createSnapshot(const Vsr::Snapshot&, const Ice::Current&) { return false; }
    bool revertSnapshot(const QString&, const Ice::Current&) { return false; }
    bool deleteSnapshot(const QString&, const Ice::Current&) { return false; }
    QString getCurrentSnapshotName(const Ice::Current&) { return QString(); }
    bool isRemoteDisplayInUse(const Ice::Current&) { return false; }
    bool setAllDisplaysAsRO(const Ice::Current&) { return false; }
    // The operation declares the base, VsrError, yet the detail field that EntityError adds must
    // arrive too: the exception is not cut down to the fields of the declared type.
    Ice::Int startCapture(const Vsr::CaptureJobOptions&, const Ice::Current&)
    {
        throw Vsr::EntityError(QStringLiteral("capture failed"), QStringLiteral("busy"));
    }
    Vsr::CapturePrx getCaptureById(Ice::Int, const Ice::Current&) { return 0; }
    Korrin::IntList getCaptures(const Ice::Current&) { return Korrin::IntList(); }
};

// Nine operations on top of the 28 of EntityOps and the six common ones give the 43 of the Domain
// row.
class DomainServant : public EntityOps<Vsr::Domain>
{
public:
    bool save(const Ice::Current&) { return false; }
    bool restore(const Ice::Current&) { return false; }
    bool suspend(const Ice::Current&) { return false; }
    bool resume(const Ice::Current&) { return false; }
    bool wakeUp(const Ice::Current&) { return false; }
    Ice::Int startMemoryDump(const QString&, const Ice::Current&) { return -1; }
    Vsr::MemoryDumpPrx getMemoryDumpById(Ice::Int, const Ice::Current&) { return 0; }
    Korrin::IntList getMemoryDumps(const Ice::Current&) { return Korrin::IntList(); }
    void commitImmutableChanges(const Ice::Current&)
    {
        throw Vsr::EntityError(QStringLiteral("commit failed"), QStringLiteral("read-only disk"));
    }
};

// HybridNetcard and WifiAP each add one operation to those of Entity, hence 35 in both rows. Each
// row also names the other's operation as foreign, which would expose a dispatch table shared
// between the two siblings.
class HybridNetcardServant : public EntityOps<Vsr::HybridNetcard>
{
public:
    Vsr::MacAddressHash getMacAddresses(const Ice::Current&) { return Vsr::MacAddressHash(); }
};

class WifiAPServant : public EntityOps<Vsr::WifiAP>
{
public:
    Korrin::StringList connectedPeers(const Ice::Current&) { return Korrin::StringList(); }
};

class EntityInfoServant : public Emitter<Vsr::EntityInfo>
{
public:
    Vsr::Status getStatus(const Ice::Current&) { return Vsr::UNDEFINED; }
    Ice::Long entryId(const Ice::Current&) { return 0; }
    Vsr::EntityInfoData infoData(const Ice::Current&) { return Vsr::EntityInfoData(); }
};

class EntityFactoryServant : public Emitter<Vsr::EntityFactory>
{
public:
    Vsr::EntityPrx createEntity(const Vsr::EntityEntryPtr&, const Ice::Current&) { return 0; }
    // EntryLockedError is a user exception outside the VsrError family, so userExceptions()
    // catches it in its general handler and compares just the type id; the message given here is
    // not looked at.
    Vsr::EntityPrx createEntityFromId(Ice::Long, const Ice::Current&)
    {
        throw Vsr::EntryLockedError(QStringLiteral("entry locked"));
    }
};

// Answers the operations of Korrin::NodeInfo together with those added by Vsr::NodeInfo. The same
// object is the node that MasterServant hands out; the test recognises it there by its identity
// and does not call it through that proxy.
class NodeInfoServant : public Emitter<Vsr::NodeInfo>
{
public:
    QString getName(const Ice::Current&) { return QString(); }
    Korrin::VersionInfo getKorrinVersionInfo(const Ice::Current&) { return Korrin::VersionInfo(); }
    Korrin::SystemInfo getSystemInfo(const Ice::Current&) { return Korrin::SystemInfo(); }
    Korrin::ServiceInfo getServiceInfo(const Ice::Current&) { return Korrin::ServiceInfo(); }
    bool canBuild(const Vsr::EntityEntryPtr&, const Ice::Current&) { return false; }
    bool canBuildAll(const Vsr::EntityEntryPtr&, const Vsr::EntityEntryList&, const Ice::Current&) { return false; }
    Korrin::VersionInfo getVersionInfo(const Ice::Current&) { return Korrin::VersionInfo(); }
    VsrNode::ResourceInfo getResourceInfo(const Ice::Current&) { return VsrNode::ResourceInfo(); }
    Vsr::PlatformInfoMap getPlatforms(const Ice::Current&) { return Vsr::PlatformInfoMap(); }
    Korrin::LongList getEntityDefineIds(const Ice::Current&) { return Korrin::LongList(); }
    Vsr::NodeMonitorPrx getNodeMonitor(const Ice::Current&) { return 0; }
};

class NodeMonitorServant : public Emitter<Vsr::NodeMonitor>
{
public:
    Vsr::EntityMonitorDataMap getEntityMonitorDataMap(const Ice::Current&)
    {
        Vsr::DomainMonitoringDataPtr domain = new Vsr::DomainMonitoringData;
        domain->entityValue = 4;
        domain->cpuUsage = 12.5;
        Vsr::NetworkStatistics eth0;
        // 5000000000 is above 4294967295, the largest unsigned 32-bit value. Cut to 32 bits it
        // would come back as 705032704, so the comparison in the test shows that the counter
        // travels as a 64-bit number.
        eth0.received = Q_INT64_C(5000000000);
        domain->networkStatistics.insert(QStringLiteral("eth0"), eth0);
        Vsr::EntityMonitorDataMap samples;
        samples.insert(9, new Vsr::EntityMonitoringData);
        // Inserted after key 9 and of a more derived class: the test expects the keys sorted and
        // each sample with its own class.
        samples.insert(4, domain);
        return samples;
    }
};

// Tracer has no operations beyond the inherited ones, so an empty body is a complete servant, and
// its row expects just the six names of objectOps.
class TracerServant : public Emitter<Vsr::Tracer>
{
};

class JobManagerServant : public Emitter<Vsr::JobManager>
{
public:
    Vsr::JobPrx getJob(Ice::Int, const Ice::Current&) { return 0; }
    bool removeJob(Ice::Int, const Ice::Current&) { return false; }
};

// These bodies must stay free of effects: dispatches() probes each name with a real call, and
// operations without parameters can run on it. The names that follow, destroy included, are then
// tried on the same object.
class JobServant : public Emitter<Vsr::Job>
{
public:
    void execute(const Ice::Current&) {}
    Ice::Double getProgress(const Ice::Current&) { return 0; }
    bool cancel(const Ice::Current&) { return false; }
    bool isRunning(const Ice::Current&) { return false; }
    void destroy(const Ice::Current&) {}
};

class MacAddressManagerServant : public Emitter<Vsr::MacAddressManager>
{
public:
    QString generateRandomAddress(const QString&, const Ice::Current&) { return QString(); }
    QString getVendorFromPrefix(const QString&, const Ice::Current&) { return QString(); }
    Korrin::StringList getVendorList(const Ice::Current&) { return Korrin::StringList(); }
};

class IsoManagerServant : public Emitter<Vsr::IsoManager>
{
public:
    Korrin::StringList getIsoStorages(const Ice::Current&) { return Korrin::StringList(); }
    Korrin::StringList getIsos(const Ice::Current&) { return Korrin::StringList(); }
    // The storage name is ignored, so every request fails. ISOUploadError is caught as a VsrError
    // and keeps its own type id, which the test compares.
    Korrin::FileTransferPrx requestIsoUploadProxy(const QString&, const Ice::Current&)
    {
        throw Vsr::ISOUploadError(QStringLiteral("storage full"));
    }
    bool removeIso(const QString&, const Ice::Current&) { return false; }
};

class CaptureServant : public Emitter<Vsr::Capture>
{
public:
    bool stop(const Ice::Current&) { return false; }
    void remove(const Ice::Current&) {}
    bool isRunning(const Ice::Current&) { return false; }
    Korrin::FileTransferPrx download(bool, const Ice::Current&) { return 0; }
    Vsr::PcapInfo getPcapInfo(const Ice::Current&) { return Vsr::PcapInfo(); }
};

class MemoryDumpServant : public Emitter<Vsr::MemoryDump>
{
public:
    // Throws the base class itself, not a derived one, so the expected text names it twice:
    // VsrError as the handler and ::Vsr::VsrError as the type id.
    void remove(const Ice::Current&) { throw Vsr::VsrError(QStringLiteral("dump in use")); }
    Korrin::FileTransferPrx download(const Ice::Current&) { return 0; }
    Vsr::MemoryDumpInfo getDumpInfo(const Ice::Current&) { return Vsr::MemoryDumpInfo(); }
};

// --------------------------------------------------------- operation names

const QStringList objectOps = {"connect", "disconnect", "ice_id", "ice_ids", "ice_isA", "ice_ping"};

// The 28 names as they go over the wire, hence define and not define_async, which is the name of
// the servant's method. With the six common names they make the 34 of Entity, Machine and Wire.
// Six rows use this list, so a change here alters the count of each of them.
const QStringList entityOps = {
    "getEntry", "getTracer", "updateEntry", "define", "start", "stop", "isDefined", "undefine", "destroy", "shutdown",
    "getId", "getPlugs", "getAvailablePlugs", "getStatus", "getAllowedStatuses", "getNodeName",
    "getAvailablePlugsForCapture", "getFlags", "getRemoteDisplayInfo", "createSnapshot", "revertSnapshot",
    "deleteSnapshot", "getCurrentSnapshotName", "isRemoteDisplayInUse", "setAllDisplaysAsRO", "startCapture",
    "getCaptureById", "getCaptures"};

// The 12 names of both catalog rows: 6 + 12 + 11 = 29 for EntityCatalog and 6 + 12 + 6 = 24 for
// TopologyCatalog.
const QStringList catalogOps = {"addEntry", "deleteEntry", "getACLsForCatalogItem", "getEntries", "getEntriesUUIDs",
                                "getEntry", "getEntryByUuid", "getEntrySize", "getFileStorages", "getLockedEntries",
                                "setACLsForCatalogItem", "updateEntry"};

// Already in sorted order, which it has to be: it does not go through ids(), and the comparison
// with ice_ids() is made position by position.
const QStringList entityIds = {"::Ice::Object", "::QtIce::SignalEmitter", "::Vsr::Entity"};

// Adds the two ids that every object has and sorts the result, because ice_ids() answers in
// alphabetical order and the lists are compared element by element. For NodeInfo the sort moves
// ::Korrin::NodeInfo between ::Ice::Object and ::QtIce::SignalEmitter.
QStringList ids(const QStringList& own)
{
    QStringList all = QStringList{"::Ice::Object", "::QtIce::SignalEmitter"} + own;
    all.sort();
    return all;
}

// True when the object dispatched the operation name: the skeleton may
// still refuse the empty request, but only an unknown name is answered
// with OperationNotExistException.
bool dispatches(const Ice::ObjectPrx& proxy, const std::string& operation)
{
    // ice_invoke() takes its input as a complete encapsulation. An empty one is well formed but
    // holds no arguments, so an operation with parameters fails while reading them, and one
    // without parameters can really run.
    Ice::OutputStream empty(proxy->ice_getCommunicator());
    empty.writeEmptyEncapsulation(Ice::currentEncoding);
    const std::vector<Ice::Byte> in(empty.b.begin(), empty.b.end());
    std::vector<Ice::Byte> out;
    try
    {
        // The returned flag is not needed: false means that a user exception came back, and that
        // is an answer of the operation as well. Whatever lands in out is ignored for the same
        // reason.
        proxy->ice_invoke(operation, Ice::Normal, in, out);
        return true;
    }
    catch(const Ice::OperationNotExistException&)
    {
        return false;
    }
    catch(const Ice::UnknownException&)
    {
        // UnknownException is the base of UnknownLocalException and UnknownUserException, so this
        // covers a refused operation mode as well as missing arguments. Other failures, such as a
        // timeout or a lost connection, are not caught and make the test fail instead of counting
        // as an answer.
        return true;
    }
}

// One remote call wrapped so that it can be stored as a column of a data table and run later.
typedef std::function<void()> Call;

} // namespace

// addColumn() and QFETCH need a declared meta type for each column type. The macro works at global
// scope and must come before the first use, hence its place between the unnamed namespace and the
// test class.
Q_DECLARE_METATYPE(Ice::OperationMode)
Q_DECLARE_METATYPE(Call)

class TestVsrDispatch : public QObject
{
    Q_OBJECT

    Ice::CommunicatorPtr communicator;
    Ice::ObjectAdapterPtr adapter;
    // Keyed by interface name. The same string is the Ice identity and the interface column of the
    // data tables, so one name leads to the servant and to its proxy. The handles hold a reference
    // to each servant for the whole run.
    QMap<QString, Ice::ObjectPtr> servants;
    QMap<QString, Ice::ObjectPrx> proxies;

    // Gives the stored proxy the type a test needs. uncheckedCast() asks the object nothing, so
    // the caller must pair type and name correctly; a name that is not in the map yields a null
    // proxy, and calling through it throws.
    template<class P>
    P proxy(const char* name)
    {
        return P::uncheckedCast(proxies.value(QString::fromLatin1(name)));
    }

private slots:
    void initTestCase()
    {
        Ice::InitializationData init;
        init.properties = Ice::createProperties();
        // In milliseconds: an invocation that is never answered ends after ten seconds with an
        // exception instead of hanging the run.
        init.properties->setProperty("Ice.Default.InvocationTimeout", "10000");
        // Keep requests on the wire even though the servants are in-process.
        init.properties->setProperty("Ice.Default.CollocationOptimized", "0");
        // The refused requests are the point of several tests.
        init.properties->setProperty("Ice.Warn.Dispatch", "0");
        communicator = Ice::initialize(init);
        // Port 0 lets the system pick a free port, so runs on one machine do not collide. The
        // proxies that the adapter creates carry the port really in use.
        adapter = communicator->createObjectAdapterWithEndpoints("Dispatch", "tcp -h 127.0.0.1 -p 0");

        // The typed pointer is kept because the map stores plain object handles and node has to be
        // set further down. It stays valid since the map takes a reference on the next line;
        // without one the servant would have no owner.
        MasterServant* master = new MasterServant;
        servants.insert("Master", master);
        servants.insert("EntityCatalog", new EntityCatalogServant);
        servants.insert("TopologyCatalog", new TopologyCatalogServant);
        servants.insert("Topology", new TopologyServant);
        servants.insert("TopologyManager", new TopologyManagerServant);
        servants.insert("EntryMaker", new EntryMakerServant);
        servants.insert("EntryPropertiesManager", new EntryPropertiesManagerServant);
        servants.insert("CatalogImporter", new CatalogImporterServant);
        servants.insert("CustomResourceManager", new CustomResourceManagerServant);
        servants.insert("Entity", new EntityOps<Vsr::Entity>);
        servants.insert("Machine", new EntityOps<Vsr::Machine>);
        servants.insert("Domain", new DomainServant);
        servants.insert("Wire", new EntityOps<Vsr::Wire>);
        servants.insert("HybridNetcard", new HybridNetcardServant);
        servants.insert("WifiAP", new WifiAPServant);
        servants.insert("EntityInfo", new EntityInfoServant);
        servants.insert("EntityFactory", new EntityFactoryServant);
        servants.insert("NodeInfo", new NodeInfoServant);
        servants.insert("NodeMonitor", new NodeMonitorServant);
        servants.insert("Tracer", new TracerServant);
        servants.insert("JobManager", new JobManagerServant);
        servants.insert("Job", new JobServant);
        servants.insert("MacAddressManager", new MacAddressManagerServant);
        servants.insert("IsoManager", new IsoManagerServant);
        servants.insert("Capture", new CaptureServant);
        servants.insert("MemoryDump", new MemoryDumpServant);
        // add() registers each servant under its name and returns the matching proxy. The keys of
        // a map are unique, so no identity can be registered twice, which Ice would refuse with an
        // exception.
        for(auto it = servants.constBegin(); it != servants.constEnd(); ++it)
        {
            proxies.insert(it.key(), adapter->add(it.value(), Ice::stringToIdentity(it.key().toStdString())));
        }
        // Has to stand between the loop and activate(): the NodeInfo proxy does not exist before
        // the loop has run, and from activation on requests may be dispatched in other threads,
        // which must not see node while it changes.
        master->node = proxy<Vsr::NodeInfoPrx>("NodeInfo");
        adapter->activate();
    }

    void cleanupTestCase()
    {
        // Also shuts down the adapter and closes the connections. Ice requires a communicator to
        // be destroyed before its last reference goes.
        communicator->destroy();
    }

    // Type ids and the operation names that each object answers; every
    // other name, the same names in another letter case included, is
    // refused with OperationNotExistException.
    void typeIdsAndDispatch_data()
    {
        // The interface selects servant and proxy, typeIds must be in sorted order, all operations
        // must answer and all foreign names must be refused. The count is written as a literal
        // rather than computed, so that a name lost from the shared lists or entered twice is
        // noticed.
        QTest::addColumn<QString>("interface");
        QTest::addColumn<QStringList>("typeIds");
        QTest::addColumn<QStringList>("operations");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("foreign");

        // Listed in full instead of through ids(), so it has to be sorted as written, with Korrin
        // between Ice and QtIce. The 27 operations of the two Master interfaces and the six common
        // ones make 33.
        QTest::newRow("Master")
            << "Master" << QStringList{"::Ice::Object", "::Korrin::Master", "::QtIce::SignalEmitter", "::Vsr::Master"}
            << (objectOps + QStringList{"addNode", "getACLManager", "getAuthManager", "getCapabilitiesFlags",
                                        "getCatalogImporter", "getCustomResourceManager", "getEntityCatalog",
                                        "getEntityFactory", "getEntryMaker", "getEntryNodeInfoMap",
                                        "getEntryPropertiesManager", "getHSetManager", "getIsoManager",
                                        "getJobManager", "getKorrinVersionInfo", "getMacAddressManager", "getName",
                                        "getNodeInfoMap", "getServiceInfo", "getSessionManager", "getSystemInfo",
                                        "getTopologyCatalog", "getTopologyManager", "getTracer", "getUserManager",
                                        "getVersionInfo", "removeNode"})
            << 33 << QStringList{"getEntity"};
        // The foreign name is the accessor of the other catalog, and the next row does the same in
        // reverse: sharing the base Vsr::Catalog must not make one catalog answer for the other.
        // getCloneJobs stands in both rows because both interfaces have it, though it is not part
        // of the common list.
        QTest::newRow("EntityCatalog")
            << "EntityCatalog" << ids({"::Vsr::Catalog", "::Vsr::EntityCatalog"})
            << (objectOps + catalogOps
                + QStringList{"addFolder", "cloneEntityEntry", "deleteFolder", "discardSaveState", "downloadDisk",
                              "getCloneJobs", "getEntityEntry", "getFolder", "getFolders", "moveEntityEntry",
                              "updateFolder"})
            << 29 << QStringList{"getTopologyEntry"};
        QTest::newRow("TopologyCatalog")
            << "TopologyCatalog" << ids({"::Vsr::Catalog", "::Vsr::TopologyCatalog"})
            << (objectOps + catalogOps
                + QStringList{"cloneTopology", "fixTopologyEntry", "getCloneJobs", "getScreenshot", "getTopologyEntry",
                              "setScreenshot"})
            << 24 << QStringList{"getEntityEntry"};
        QTest::newRow("Topology")
            << "Topology" << ids({"::Vsr::Topology"})
            << (objectOps
                + QStringList{"canBuildWithNode", "computeDefineInfos", "createEntityFromClonedEntryId",
                              "createEntityFromEntry", "createEntityFromEntryId", "getACLs",
                              "getBackgroundImageProxy", "getBehaviorMap", "getEntities", "getEntity",
                              "getEntityLayout", "getEntry", "getId", "getLayout", "getLayoutOptions",
                              "getTopologyLink", "getTopologyLinks", "getTracer", "getWireLayout", "isModified",
                              "plugEntity", "removeEntity", "setACLs", "setLayoutOptions", "unplugEntity",
                              "updateEntityLayout", "updateEntry", "updateWireLayout"})
            << 34 << QStringList{"getEntries"};
        // The foreign name getTopology is the beginning of getTopologyById and getTopologyByUuid,
        // so its refusal shows that names are matched whole and not by prefix.
        QTest::newRow("TopologyManager")
            << "TopologyManager" << ids({"::Vsr::TopologyManager"})
            << (objectOps
                + QStringList{"closeTopology", "createTopology", "deleteTopology", "getEntityInfo",
                              "getListEntityInfo", "getTopologies", "getTopologyById", "getTopologyByUuid",
                              "getTopologyUsers", "loadTopology", "requestGetEntityInfo", "saveNewTopology",
                              "saveTopology", "saveTopologyAs", "unloadTopology"})
            << 21 << QStringList{"getTopology"};
        QTest::newRow("EntryMaker") << "EntryMaker" << ids({"::Vsr::EntryMaker"})
                                    << (objectOps + QStringList{"createEntry"}) << 7 << QStringList{"addEntry"};
        QTest::newRow("EntryPropertiesManager")
            << "EntryPropertiesManager" << ids({"::Vsr::EntryPropertiesManager"})
            << (objectOps + QStringList{"getProperties"}) << 7 << QStringList{"getEntry"};
        QTest::newRow("CatalogImporter")
            << "CatalogImporter" << ids({"::Vsr::CatalogImporter"})
            << (objectOps + QStringList{"exportData", "getArchiveList", "getEntryList", "importData"}) << 10
            << QStringList{"importArchive"};
        QTest::newRow("CustomResourceManager")
            << "CustomResourceManager" << ids({"::Vsr::CustomResourceManager"})
            << (objectOps + QStringList{"getResourceKeys", "getResourceProxy"}) << 8 << QStringList{"getResource"};
        // save belongs to Domain and getMacAddresses to HybridNetcard: an object of the base
        // interface must not answer what derived interfaces add.
        QTest::newRow("Entity") << "Entity" << entityIds << (objectOps + entityOps) << 34
                                << QStringList{"save", "getMacAddresses"};
        QTest::newRow("Machine") << "Machine" << ids({"::Vsr::Entity", "::Vsr::Machine"}) << (objectOps + entityOps)
                                 << 34 << QStringList{"suspend"};
        // The type ids name the whole chain, Machine included, although Machine adds no operation
        // to Entity. The foreign names come from two siblings that share nothing but Entity with
        // it.
        QTest::newRow("Domain")
            << "Domain" << ids({"::Vsr::Domain", "::Vsr::Entity", "::Vsr::Machine"})
            << (objectOps + entityOps
                + QStringList{"save", "restore", "suspend", "resume", "wakeUp", "startMemoryDump", "getMemoryDumpById",
                              "getMemoryDumps", "commitImmutableChanges"})
            << 43 << QStringList{"getMacAddresses", "connectedPeers"};
        QTest::newRow("Wire") << "Wire" << ids({"::Vsr::Entity", "::Vsr::Wire"}) << (objectOps + entityOps) << 34
                              << QStringList{"portChangedTo"};
        QTest::newRow("HybridNetcard") << "HybridNetcard" << ids({"::Vsr::Entity", "::Vsr::HybridNetcard"})
                                       << (objectOps + entityOps + QStringList{"getMacAddresses"}) << 35
                                       << QStringList{"connectedPeers"};
        QTest::newRow("WifiAP") << "WifiAP" << ids({"::Vsr::Entity", "::Vsr::WifiAP"})
                                << (objectOps + entityOps + QStringList{"connectedPeers"}) << 35
                                << QStringList{"getMacAddresses"};
        QTest::newRow("EntityInfo") << "EntityInfo" << ids({"::Vsr::EntityInfo"})
                                    << (objectOps + QStringList{"entryId", "getStatus", "infoData"}) << 9
                                    << QStringList{"getEntry"};
        QTest::newRow("EntityFactory") << "EntityFactory" << ids({"::Vsr::EntityFactory"})
                                       << (objectOps + QStringList{"createEntity", "createEntityFromId"}) << 8
                                       << QStringList{"createEntityFromEntry"};
        QTest::newRow("NodeInfo")
            << "NodeInfo" << ids({"::Korrin::NodeInfo", "::Vsr::NodeInfo"})
            << (objectOps
                + QStringList{"getName", "getKorrinVersionInfo", "getSystemInfo", "getServiceInfo", "canBuild",
                              "canBuildAll", "getVersionInfo", "getResourceInfo", "getPlatforms",
                              "getEntityDefineIds", "getNodeMonitor"})
            << 17 << QStringList{"getPingNodeProxy"};
        QTest::newRow("NodeMonitor") << "NodeMonitor" << ids({"::Vsr::NodeMonitor"})
                                     << (objectOps + QStringList{"getEntityMonitorDataMap"}) << 7
                                     << QStringList{"getEntityDataMap"};
        QTest::newRow("Tracer") << "Tracer" << ids({"::Vsr::Tracer"}) << objectOps << 6 << QStringList{"newTrace"};
        QTest::newRow("JobManager") << "JobManager" << ids({"::Vsr::JobManager"})
                                    << (objectOps + QStringList{"getJob", "removeJob"}) << 8 << QStringList{"start"};
        QTest::newRow("Job") << "Job" << ids({"::Vsr::Job"})
                             << (objectOps + QStringList{"cancel", "destroy", "execute", "getProgress", "isRunning"})
                             << 11 << QStringList{"start"};
        QTest::newRow("MacAddressManager")
            << "MacAddressManager" << ids({"::Vsr::MacAddressManager"})
            << (objectOps + QStringList{"generateRandomAddress", "getVendorFromPrefix", "getVendorList"}) << 9
            << QStringList{"getVendor"};
        QTest::newRow("IsoManager")
            << "IsoManager" << ids({"::Vsr::IsoManager"})
            << (objectOps + QStringList{"getIsoStorages", "getIsos", "removeIso", "requestIsoUploadProxy"}) << 10
            << QStringList{"uploadIso"};
        // Capture and MemoryDump both have download and remove, so each of these two rows takes
        // the other's info operation as the name to refuse.
        QTest::newRow("Capture") << "Capture" << ids({"::Vsr::Capture"})
                                 << (objectOps + QStringList{"download", "getPcapInfo", "isRunning", "remove", "stop"})
                                 << 11 << QStringList{"getDumpInfo"};
        QTest::newRow("MemoryDump") << "MemoryDump" << ids({"::Vsr::MemoryDump"})
                                    << (objectOps + QStringList{"download", "getDumpInfo", "remove"}) << 9
                                    << QStringList{"getPcapInfo"};
    }

    void typeIdsAndDispatch()
    {
        QFETCH(QString, interface);
        QFETCH(QStringList, typeIds);
        QFETCH(QStringList, operations);
        QFETCH(int, count);
        QFETCH(QStringList, foreign);

        // ice_ids() works with std::string, so the expected list is converted once and then
        // compared with the servant's answer and with the remote one.
        Ice::StringSeq expectedIds;
        for(const QString& id : typeIds)
        {
            expectedIds.push_back(id.toStdString());
        }
        const Ice::ObjectPtr servant = servants.value(interface);
        QVERIFY(servant);
        // The servant is asked directly first and through its proxy further down, so a failure
        // shows whether the class or the remote path is at fault. The comparison includes the
        // order of the ids.
        QCOMPARE(servant->ice_ids(), expectedIds);
        for(const std::string& id : expectedIds)
        {
            QVERIFY(servant->ice_isA(id));
        }
        // An id that none of the rows lists: an ice_isA() that accepted everything would pass the
        // loop above but not this line.
        QVERIFY(!servant->ice_isA("::Vsr::Object"));
        QCOMPARE(QString::fromStdString(servant->ice_id()), "::Vsr::" + interface);

        const Ice::ObjectPrx prx = proxies.value(interface);
        QCOMPARE(prx->ice_ids(), expectedIds);

        // The set drops duplicates, so this compares the number of distinct names. For Entity that
        // is 6 + 28 = 34; with one name written twice in place of another the set would have 33
        // elements and the row would fail.
        QCOMPARE(QSet<QString>(operations.begin(), operations.end()).size(), count);
        for(const QString& name : operations)
        {
            QVERIFY2(dispatches(prx, name.toStdString()), qPrintable(name));
            // All listed names begin with a lower-case letter, so this always gives a different
            // name, GetEntry from getEntry for example.
            QString otherCase = name;
            otherCase[0] = otherCase[0].toUpper();
            QVERIFY2(!dispatches(prx, otherCase.toStdString()), qPrintable(otherCase));
        }
        for(const QString& name : foreign)
        {
            QVERIFY2(!dispatches(prx, name.toStdString()), qPrintable(name));
        }
    }

    // The mode is checked by the skeleton; an idempotent operation also
    // takes the old nonmutating mode.
    void operationModes_data()
    {
        QTest::addColumn<QString>("interface");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<Ice::OperationMode>("mode");
        QTest::addColumn<bool>("accepted");
        // An idempotent operation such as getJobManager takes Nonmutating and Idempotent and
        // refuses Normal; a normal one such as getEntityCatalog takes Normal and refuses
        // Idempotent. The operations in this table have no parameters and throw nothing in these
        // servants, so an accepted mode shows as a plain success.
        QTest::newRow("getJobManager nonmutating") << "Master" << "getJobManager" << Ice::Nonmutating << true;
        QTest::newRow("getEntryMaker idempotent") << "Master" << "getEntryMaker" << Ice::Idempotent << true;
        QTest::newRow("getVersionInfo normal") << "Master" << "getVersionInfo" << Ice::Normal << false;
        QTest::newRow("getEntityCatalog idempotent") << "Master" << "getEntityCatalog" << Ice::Idempotent << false;
        QTest::newRow("getEntityCatalog normal") << "Master" << "getEntityCatalog" << Ice::Normal << true;
        QTest::newRow("Domain getStatus idempotent") << "Domain" << "getStatus" << Ice::Idempotent << true;
        QTest::newRow("Domain getStatus normal") << "Domain" << "getStatus" << Ice::Normal << false;
        QTest::newRow("Domain getRemoteDisplayInfo normal") << "Domain" << "getRemoteDisplayInfo" << Ice::Normal
                                                            << false;
        // Being a getter does not make an operation idempotent: getFlags, and likewise entryId,
        // getPlatforms, getIsos and getLayout below, refuse that mode. Callers and servant must
        // agree on it, so changing the mode of an operation breaks existing callers.
        QTest::newRow("Domain getFlags idempotent") << "Domain" << "getFlags" << Ice::Idempotent << false;
        QTest::newRow("EntityInfo infoData nonmutating") << "EntityInfo" << "infoData" << Ice::Nonmutating << true;
        QTest::newRow("EntityInfo entryId idempotent") << "EntityInfo" << "entryId" << Ice::Idempotent << false;
        QTest::newRow("NodeInfo getResourceInfo idempotent") << "NodeInfo" << "getResourceInfo" << Ice::Idempotent
                                                             << true;
        QTest::newRow("NodeInfo getPlatforms idempotent") << "NodeInfo" << "getPlatforms" << Ice::Idempotent << false;
        QTest::newRow("IsoManager getIsos idempotent") << "IsoManager" << "getIsos" << Ice::Idempotent << false;
        QTest::newRow("Topology getLayout idempotent") << "Topology" << "getLayout" << Ice::Idempotent << false;
    }

    void operationModes()
    {
        QFETCH(QString, interface);
        QFETCH(QString, operation);
        QFETCH(Ice::OperationMode, mode);
        QFETCH(bool, accepted);

        Ice::OutputStream empty(communicator);
        empty.writeEmptyEncapsulation(Ice::currentEncoding);
        const std::vector<Ice::Byte> in(empty.b.begin(), empty.b.end());
        std::vector<Ice::Byte> out;
        try
        {
            // A generated proxy always sends the mode of the definition, whereas ice_invoke()
            // sends the one it is given. True means that the operation ran without a user
            // exception; the line after it then fails the rows in which the mode should have been
            // refused.
            QVERIFY(proxies.value(interface)->ice_invoke(operation.toStdString(), mode, in, out));
            QVERIFY(accepted);
        }
        catch(const Ice::UnknownLocalException& ex)
        {
            QVERIFY2(!accepted, ex.unknown.c_str());
            // Other failures inside the server, such as unreadable arguments, reach the client as
            // the same exception type. The text is therefore checked as well, so that a row cannot
            // pass for the wrong reason.
            QVERIFY2(ex.unknown.find("unexpected operation mode") != std::string::npos, ex.unknown.c_str());
        }
    }

    // A declared exception, or one derived from it, arrives as itself; any
    // other user exception as UnknownUserException.
    void userExceptions_data()
    {
        // The lambdas run later, in userExceptions(), and outcome is the exact text built there:
        // the handler's name, the type id, the message and, for an EntityError, the detail after a
        // slash.
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("outcome");

        QTest::newRow("RightError of setACLsForCatalogItem, caught as VsrError")
            << Call([this] { proxy<Vsr::EntityCatalogPrx>("EntityCatalog")->setACLsForCatalogItem(1, Korrin::ACLList()); })
            << "VsrError ::Vsr::RightError: no right";
        QTest::newRow("RightError through moveEntityEntry, which declares VsrError")
            << Call([this] { proxy<Vsr::EntityCatalogPrx>("EntityCatalog")->moveEntityEntry(1, QStringLiteral("s")); })
            << "VsrError ::Vsr::RightError: no right";
        // For an undeclared exception the client keeps nothing but the type id, so the message of
        // the servant, no right, does not appear in the expected text.
        QTest::newRow("RightError of deleteFolder, which declares nothing")
            << Call([this] { proxy<Vsr::EntityCatalogPrx>("EntityCatalog")->deleteFolder(1); })
            << "unknown ::Vsr::RightError";
        QTest::newRow("EntityError of start")
            << Call([this] { proxy<Vsr::DomainPrx>("Domain")->start(); })
            << "VsrError ::Vsr::EntityError: start failed / no node";
        QTest::newRow("EntityError of stop, which declares nothing")
            << Call([this] { proxy<Vsr::DomainPrx>("Domain")->stop(); }) << "unknown ::Vsr::EntityError";
        QTest::newRow("EntityError of the asynchronously dispatched define")
            << Call([this] { proxy<Vsr::DomainPrx>("Domain")->define(QStringLiteral("node9")); })
            << "VsrError ::Vsr::EntityError: define failed / node9";
        QTest::newRow("EntityError of commitImmutableChanges")
            << Call([this] { proxy<Vsr::DomainPrx>("Domain")->commitImmutableChanges(); })
            << "VsrError ::Vsr::EntityError: commit failed / read-only disk";
        QTest::newRow("EntityError through startCapture, which declares VsrError")
            << Call([this] { proxy<Vsr::EntityPrx>("Entity")->startCapture(Vsr::CaptureJobOptions()); })
            << "VsrError ::Vsr::EntityError: capture failed / busy";
        QTest::newRow("EntityError of Topology.setACLs, which declares RightError")
            << Call([this] { proxy<Vsr::TopologyPrx>("Topology")->setACLs(Korrin::ACLList()); })
            << "unknown ::Vsr::EntityError";
        QTest::newRow("ISOUploadError of requestIsoUploadProxy")
            << Call([this] { proxy<Vsr::IsoManagerPrx>("IsoManager")->requestIsoUploadProxy(QStringLiteral("i:/a")); })
            << "VsrError ::Vsr::ISOUploadError: storage full";
        QTest::newRow("VsrError of MemoryDump.remove")
            << Call([this] { proxy<Vsr::MemoryDumpPrx>("MemoryDump")->remove(); }) << "VsrError ::Vsr::VsrError: dump in use";
        QTest::newRow("RightError through loadTopology, which declares VsrError")
            << Call([this] { proxy<Vsr::TopologyManagerPrx>("TopologyManager")->loadTopology(1); })
            << "VsrError ::Vsr::RightError: not yours";
        // SaveError is not a VsrError and carries its text in a reason field, so it has a handler
        // and a prefix of its own.
        QTest::newRow("SaveError of saveTopology")
            << Call([this] { proxy<Vsr::TopologyManagerPrx>("TopologyManager")->saveTopology(1); })
            << "SaveError: disk full";
        // The servant throws without looking at its arguments, so a null entry will do here.
        QTest::newRow("VsrError of saveNewTopology, which declares SaveError")
            << Call([this] { proxy<Vsr::TopologyManagerPrx>("TopologyManager")->saveNewTopology(1, 0); })
            << "unknown ::Vsr::VsrError";
        QTest::newRow("EntryCreationException of createEntry")
            << Call([this] { proxy<Vsr::EntryMakerPrx>("EntryMaker")->createEntry(new Vsr::DiodeEntry); })
            << "VsrError ::Vsr::EntryCreationException: duplicate name";
        QTest::newRow("EntryLockedError of createEntityFromId")
            << Call([this] { proxy<Vsr::EntityFactoryPrx>("EntityFactory")->createEntityFromId(1); })
            << "UserException ::Vsr::EntryLockedError";
    }

    void userExceptions()
    {
        QFETCH(Call, call);
        QFETCH(QString, outcome);
        // Remains when the call returns normally, so a missing exception fails the comparison
        // below instead of passing unnoticed.
        QString caught = "nothing";
        try
        {
            call();
        }
        catch(const Vsr::EntityError& ex)
        {
            // EntityError derives from VsrError, so its handler must come first or the detail
            // would be lost. The text starts with VsrError all the same, e.g. VsrError
            // ::Vsr::EntityError: define failed / node9.
            caught = QString("VsrError %1: %2 / %3").arg(QString::fromStdString(ex.ice_id()), ex.message, ex.detail);
        }
        catch(const Vsr::VsrError& ex)
        {
            caught = QString("VsrError %1: %2").arg(QString::fromStdString(ex.ice_id()), ex.message);
        }
        catch(const Vsr::SaveError& ex)
        {
            caught = QString("SaveError: %1").arg(ex.reason);
        }
        catch(const Ice::UserException& ex)
        {
            // Handlers are tried in order, so this one gets a declared exception that is neither a
            // VsrError nor a SaveError; in the table that is EntryLockedError.
            caught = QString("UserException %1").arg(QString::fromStdString(ex.ice_id()));
        }
        catch(const Ice::UnknownUserException& ex)
        {
            // This is a local exception of the Ice runtime and not a UserException, so the handler
            // above does not catch it. Its unknown field holds the type id of what the servant
            // threw.
            caught = QString("unknown %1").arg(QString::fromStdString(ex.unknown));
        }
        QCOMPARE(caught, outcome);
    }

    // Class values in results, parameters, lists and dictionaries arrive as
    // their most-derived class through handles of a base class.
    void classValuesArriveAsTheirOwnClass()
    {
        Vsr::EntityCatalogPrx catalog = proxy<Vsr::EntityCatalogPrx>("EntityCatalog");
        const Vsr::EntityEntryPtr entry = catalog->getEntityEntry(7);
        // The result is declared as the base EntityEntry. The cast yields null for an instance of
        // any other class, so the check after it also fails if the value was reduced to its base
        // on the way.
        const Vsr::DomainEntryPtr domain = Vsr::DomainEntryPtr::dynamicCast(entry);
        QVERIFY(domain);
        QCOMPARE(domain->ice_id(), std::string("::Vsr::DomainEntry"));
        QCOMPARE(domain->id, Ice::Long(7));
        QCOMPARE(domain->name, QStringLiteral("vm"));
        QCOMPARE(domain->memory, 1048576);
        QCOMPARE(domain->disks, Vsr::DiskList() << Vsr::Disk());
        // Not set by the servant: 1 is the default the entry was constructed with, so this checks
        // that untouched fields arrive unchanged.
        QCOMPARE(domain->consoleCount, 1);

        const Vsr::TopologyEntryPtr topology = Vsr::TopologyEntryPtr::dynamicCast(catalog->getEntry(1));
        QVERIFY(topology);
        QVERIFY(topology->persistent);
        // Has to come before the lookups: operator[] inserts a null for a missing key, so a null
        // at entities[5] would say nothing if the size had not been checked first.
        QCOMPARE(topology->entities.size(), size_t(3));
        QVERIFY(Vsr::DomainEntryPtr::dynamicCast(topology->entities[3]));
        QVERIFY(Vsr::SwitchEntryPtr::dynamicCast(topology->entities[1]));
        QVERIFY(!topology->entities[5]);
        QVERIFY(topology->wires[2]);

        Vsr::EntryPropertiesManagerPrx properties = proxy<Vsr::EntryPropertiesManagerPrx>("EntryPropertiesManager");
        const Vsr::DomainEntryPropertiesPtr domainProperties =
            Vsr::DomainEntryPropertiesPtr::dynamicCast(properties->getProperties(new Vsr::DomainEntry));
        QVERIFY(domainProperties);
        QCOMPARE(domainProperties->maxCdroms, 4);
        // The servant left this field alone; the value is the default of DomainEntryProperties.
        QCOMPARE(domainProperties->maxMemory, 268435456);
        // The opposite case: a WireEntry is no DomainEntry, so the answer must be exactly the base
        // class, which ice_id() tells and a successful cast would not.
        QCOMPARE(properties->getProperties(new Vsr::WireEntry)->ice_id(), std::string("::Vsr::EntryProperties"));

        const Vsr::ImportableEntryList importables = proxy<Vsr::CatalogImporterPrx>("CatalogImporter")->getEntryList();
        QCOMPARE(importables.size(), 2);
        const Vsr::ImportableOvfEntryPtr ovf = Vsr::ImportableOvfEntryPtr::dynamicCast(importables.at(0));
        QVERIFY(ovf);
        QCOMPARE(ovf->path, QStringLiteral("/imports/vm.ova"));
        QCOMPARE(ovf->kind, Vsr::ImportableKindOther);
        // Checks the nested handle: the entry inside the list element must have kept its class
        // too.
        QVERIFY(Vsr::DomainEntryPtr::dynamicCast(ovf->entry));
        QCOMPARE(importables.at(1)->ice_id(), std::string("::Vsr::ImportableEntry"));

        const Vsr::EntityMonitorDataMap samples = proxy<Vsr::NodeMonitorPrx>("NodeMonitor")->getEntityMonitorDataMap();
        // The servant inserted 9 before 4; the keys are expected in ascending order.
        QCOMPARE(samples.keys(), (QList<Ice::Long>() << 4 << 9));
        const Vsr::DomainMonitoringDataPtr sample = Vsr::DomainMonitoringDataPtr::dynamicCast(samples.value(4));
        QVERIFY(sample);
        QCOMPARE(sample->entityValue, Ice::Long(4));
        QCOMPARE(sample->cpuUsage, 12.5);
        // Another field the servant does not set, so -1 is its default, while 12.5 above was
        // assigned.
        QCOMPARE(sample->hostCpuUsage, -1.0);
        QCOMPARE(sample->networkStatistics.value(QStringLiteral("eth0")).received, Q_INT64_C(5000000000));
        QCOMPARE(samples.value(9)->ice_id(), std::string("::Vsr::EntityMonitoringData"));

        const Vsr::TopologyLayout layout = proxy<Vsr::TopologyPrx>("Topology")->getLayout();
        QCOMPARE(layout.width, 1000);
        QCOMPARE(layout.entityLayouts.value(1)->x, 10);
        QCOMPARE(layout.wireLayouts.value(2)->visualLayout, 2);
        // Asked first because value() returns a null handle for an absent key as well: the next
        // line alone could not tell a null entry from a lost one.
        QVERIFY(layout.wireLayouts.contains(7));
        QVERIFY(!layout.wireLayouts.value(7));

        const Vsr::NodeInfoMap nodes = proxy<Vsr::MasterPrx>("Master")->getEntryNodeInfoMap(new Vsr::DomainEntry);
        QCOMPARE(nodes.keys(), (QList<QString>() << "node-a" << "node-b"));
        QVERIFY(!nodes.value("node-a"));
        // The proxy was created for one servant and returned by another. Its identity is what
        // names the object, so comparing it is enough to see that node-b leads to the NodeInfo
        // servant.
        QCOMPARE(nodes.value("node-b")->ice_getIdentity(), Ice::stringToIdentity("NodeInfo"));
        // A SwitchEntry fails the cast in the servant, so no nodes are inserted; this shows that
        // the result above came from the entry's class.
        QVERIFY(proxy<Vsr::MasterPrx>("Master")->getEntryNodeInfoMap(new Vsr::SwitchEntry).isEmpty());

        // The successful half of the asynchronous dispatch; the failing half, with node9, is a row
        // of userExceptions_data().
        QVERIFY(proxy<Vsr::DomainPrx>("Domain")->define(QStringLiteral("node1")));
    }
};

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestVsrDispatch)
#include "tst_vsrdispatch.moc"
