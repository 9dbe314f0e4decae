// The platform binding's meta-objects as the peers and the client library
// see them: every Qt proxy's base, its own push signals followed by their
// forwarders (the signatures are protocol: the server names a signal by
// them), and the succeeded/failed pair of each of the 166 call objects.
// The expected texts are the published tables, written out here by hand.
#include <common/proxies_capture.h>
#include <common/proxies_catalog.h>
#include <common/proxies_catalogimporter.h>
#include <common/proxies_customresourcemanager.h>
#include <common/proxies_domain.h>
#include <common/proxies_entity.h>
#include <common/proxies_entitycatalog.h>
#include <common/proxies_entityinfo.h>
#include <common/proxies_entrymaker.h>
#include <common/proxies_entrypropertiesmanager.h>
#include <common/proxies_hybridnetcard.h>
#include <common/proxies_isomanager.h>
#include <common/proxies_job.h>
#include <common/proxies_jobmanager.h>
#include <common/proxies_macaddressmanager.h>
#include <common/proxies_machine.h>
#include <common/proxies_master.h>
#include <common/proxies_memorydump.h>
#include <common/proxies_nodeinfo.h>
#include <common/proxies_nodemonitor.h>
#include <common/proxies_topology.h>
#include <common/proxies_topologycatalog.h>
#include <common/proxies_topologymanager.h>
#include <common/proxies_tracer.h>
#include <common/proxies_wifiap.h>
#include <common/proxies_wire.h>

#include <QtTest>

#include <CallObjectLayout.h>

namespace
{

// Expected meta-object of one proxy class, one row per class. The row pairs the class's real
// staticMetaObject with hand-written texts, so a changed signal, order, base or parameter spelling
// shows up as a mismatch. Base class signals don't belong in a row, because proxies() looks only
// at what the class itself declares.
struct ProxyRow
{
    // Points to the class's static meta-object, which lives as long as the program, so the row
    // owns nothing here and no proxy has to be created to inspect it.
    const QMetaObject* meta;
    const char* className;
    // The direct superclass only, not a more distant ancestor. ProxyDomain names Vsr::ProxyMachine
    // here, and the step from there to Vsr::ProxyEntity is checked by ProxyMachine's own row.
    const QMetaObject* base;
    // Own signals in declaration order, and the order is part of the check: proxies() compares
    // entry i with the method at methodOffset() + i. Two swapped entries fail even though the same
    // signatures exist. An empty list means that the class adds no signal and no forwarder of its
    // own.
    QList<QByteArray> signalList;
    // Forwarders whose parameters differ from the signal's (class values
    // arrive as QByteArray); the others are "_forward_" + the signal.
    QList<QByteArray> forwarders;
};

// Builds a row from a class name without its namespace and a fully qualified base. The two brace
// lists have to travel through __VA_ARGS__, because the preprocessor splits arguments at commas
// inside braces. For ProxyWire it sees {"portChangedTo(int)" and "portChangedFrom(int)"} and {} as
// three separate arguments, and __VA_ARGS__ puts them back together with their commas.
#define PROXY(cls, base, ...) ProxyRow{&Vsr::cls::staticMetaObject, "Vsr::" #cls, &base::staticMetaObject, __VA_ARGS__}

// Gives the proxy table by reference to a single static list, so an index handed out by
// proxies_data() still means the same row when proxies() fetches it.
const QList<ProxyRow>& proxyRows()
{
    // Signatures are compared as text, so the spelling of a type counts: ProxyDomain has
    // ::Ice::Long where ProxyCatalog has Ice::Long, and ProxyNodeInfo has plain long. Making them
    // uniform here would break the match. The last list stays {} when each forwarder is just the
    // prefixed signal. Once one of them differs the whole list is written out, as for
    // ProxyTopology, where two of thirteen take QByteArray while aclsChanged keeps
    // Korrin::ACLList.
    static const QList<ProxyRow> rows = {
        PROXY(ProxyMaster, Korrin::ProxyMaster, {"refreshClassName(QString)"}, {}),
        PROXY(ProxyCatalog, QIceObjectProxy,
              {"entryChanged(Ice::Long)", "entryRemoved(Ice::Long)", "entryAdded(Ice::Long)",
               "entryLocked(Ice::Long,Ice::Int)", "entryUnlocked(Ice::Long)", "entryACLsChanged(Ice::Long,Korrin::ACLList)"},
              {}),
        PROXY(ProxyEntryMaker, QIceObjectProxy, {}, {}),
        PROXY(ProxyEntityCatalog, Vsr::ProxyCatalog,
              {"folderChanged(Ice::Long)", "folderRemoved(Ice::Long)", "folderAdded(Ice::Long)",
               "entryJobStarted(Ice::Long,Ice::Int)", "entryJobSucceeded(Ice::Long,Ice::Int)",
               "folderACLsChanged(Ice::Long,Korrin::ACLList)"},
              {}),
        PROXY(ProxyTopologyCatalog, Vsr::ProxyCatalog,
              {"screenshotUpdated(Ice::Long)", "cloneJobStarted(Ice::Long,Ice::Int)"}, {}),
        PROXY(ProxyEntity, QIceObjectProxy,
              {"statusChanged(Ice::Int,Ice::Long)", "plugListChanged(::Vsr::PlugMap)", "plugUsed(Ice::Long)",
               "plugReleased(Ice::Long)", "entryChanged()", "interfaceUsed(Ice::Int)", "interfaceReleased(Ice::Int)",
               "captureJobDelete(Ice::Int)", "capturableInterfacesListChanged(::Korrin::IntList)",
               "currentSnapshotChanged(::Vsr::Snapshot)", "snapshotDeleted(QString)", "allowedStatusListChanged()",
               "remoteDisplayTaken()", "remoteDisplayReleased()"},
              {}),
        PROXY(ProxyEntityInfo, QIceObjectProxy,
              {"statusChanged(Ice::Int,Ice::Long)", "entryChanged(::Vsr::EntityInfoData)"}, {}),
        PROXY(ProxyDomain, Vsr::ProxyMachine,
              {"memoryDumpAdded(::Ice::Long)", "memoryDumpChanged(::Ice::Long)", "memoryDumpDeleted(::Ice::Long)"}, {}),
        PROXY(ProxyTopology, QIceObjectProxy,
              {"modified(QString,bool)", "entryModified(QString)", "entityAdded(Ice::Long,Ice::Long)",
               "wireAdded(Ice::Long,Ice::Long)", "entityRemoved(Ice::Long)", "wireRemoved(Ice::Long)", "layoutChanged()",
               "layoutOptionsChanged()", "entityLayoutChanged(Vsr::EntityLayoutPtr)",
               "wireLayoutChanged(Vsr::WireLayoutPtr)", "entityPlugged(QString,QString)",
               "entityUnplugged(QString,QString)", "aclsChanged(Korrin::ACLList)"},
              {"_forward_modified(QString,bool)", "_forward_entryModified(QString)",
               "_forward_entityAdded(Ice::Long,Ice::Long)", "_forward_wireAdded(Ice::Long,Ice::Long)",
               "_forward_entityRemoved(Ice::Long)", "_forward_wireRemoved(Ice::Long)", "_forward_layoutChanged()",
               "_forward_layoutOptionsChanged()", "_forward_entityLayoutChanged(QByteArray)",
               "_forward_wireLayoutChanged(QByteArray)", "_forward_entityPlugged(QString,QString)",
               "_forward_entityUnplugged(QString,QString)", "_forward_aclsChanged(Korrin::ACLList)"}),
        PROXY(ProxyTopologyManager, QIceObjectProxy,
              {"topologyLoaded(QString,Ice::Long)", "topologyUnloaded(QString,Ice::Long,bool)",
               "topologyModified(QString,bool)", "topologySavedAs(QString,QString)",
               "userOpenedTopology(Ice::Long,Ice::Long)", "userClosedTopology(Ice::Long,Ice::Long)",
               "requestEntityInfo(Ice::Long)", "addEntityInfo(Ice::Long,QString)", "removeEntityInfo(Ice::Long)"},
              {}),
        PROXY(ProxyNodeInfo, Korrin::ProxyNodeInfo,
              {"resourcesChanged(VsrNode::ResourceInfo)", "addEntity(long)", "removeEntity(long)"}, {}),
        PROXY(ProxyTracer, QIceObjectProxy, {"newTrace(Vsr::Trace)"}, {}),
        PROXY(ProxyHybridNetcard, Vsr::ProxyEntity,
              {"newMacAddr(QString)", "macAddrGone(QString)", "macBecameActive(QString)", "macBecameInactive(QString)"},
              {}),
        PROXY(ProxyJobManager, QIceObjectProxy, {}, {}),
        PROXY(ProxyJob, QIceObjectProxy,
              {"progressChanged(Ice::Int,Ice::Double)", "finished(Ice::Int)", "cancelled(Ice::Int)"}, {}),
        PROXY(ProxyMacAddressManager, QIceObjectProxy, {}, {}),
        PROXY(ProxyEntryPropertiesManager, QIceObjectProxy, {}, {}),
        PROXY(ProxyWifiAP, Vsr::ProxyEntity, {"peerLeft(QString)", "peerJoined(QString)"}, {}),
        PROXY(ProxyCatalogImporter, QIceObjectProxy, {"progressUpdated(int)"}, {}),
        PROXY(ProxyCustomResourceManager, QIceObjectProxy, {"resourceAdded(QString)", "resourceDeleted(QString)"}, {}),
        PROXY(ProxyNodeMonitor, QIceObjectProxy, {"entityDataChanged(Vsr::EntityMonitorDataMap)"},
              {"_forward_entityDataChanged(QByteArray)"}),
        PROXY(ProxyMachine, Vsr::ProxyEntity, {}, {}),
        PROXY(ProxyIsoManager, QIceObjectProxy, {"isoRemoved(QString)", "isoAdded(QString)"}, {}),
        PROXY(ProxyCapture, QIceObjectProxy, {"pcapInfoChanged(::Vsr::PcapInfo)"}, {}),
        PROXY(ProxyMemoryDump, QIceObjectProxy, {}, {}),
        PROXY(ProxyWire, Vsr::ProxyEntity, {"portChangedTo(int)", "portChangedFrom(int)"}, {}),
    };
    // The list is built on the first call and kept until the program ends, so later calls cost
    // nothing and references to its rows stay valid.
    return rows;
}

#undef PROXY

// Expected layout of one call object class. Only the succeeded signature has a column, since its
// parameter is what varies from call to call; the failed signal has no text in this table.
struct CallRow
{
    const QMetaObject* meta;
    const char* className;
    // Full normalized signature, with the result type as the only parameter. A call without a
    // result has empty parentheses, as in succeeded() for Callback_ProxyJob_execute.
    const char* succeeded;
};

// Two plain parameters are enough here, unlike in PROXY, because the signature is a string literal
// and a comma inside a literal would not split the argument. The class name is used twice, once
// for the meta-object and once as text, so the two can't drift apart within a row.
#define ROW(cls, sig) CallRow{&Vsr::cls::staticMetaObject, "Vsr::" #cls, sig}

// One row per pair of proxy and method, because each pair has a class of its own. getCloneJobs
// therefore appears for both ProxyEntityCatalog and ProxyTopologyCatalog, and getTracer for
// ProxyMaster, ProxyEntity and ProxyTopology, even where the result types agree. Row order carries
// no meaning beyond the order in which the tests run. The array holds only pointers to static
// data.
const CallRow callRows[] = {
    ROW(Callback_ProxyMaster_getEntityCatalog, "succeeded(::Vsr::EntityCatalogPrx)"),
    ROW(Callback_ProxyMaster_getTopologyCatalog, "succeeded(::Vsr::TopologyCatalogPrx)"),
    ROW(Callback_ProxyMaster_getEntityFactory, "succeeded(::Vsr::EntityFactoryPrx)"),
    ROW(Callback_ProxyMaster_getTopologyManager, "succeeded(::Vsr::TopologyManagerPrx)"),
    ROW(Callback_ProxyMaster_getEntryPropertiesManager, "succeeded(::Vsr::EntryPropertiesManagerPrx)"),
    ROW(Callback_ProxyMaster_getJobManager, "succeeded(::Vsr::JobManagerPrx)"),
    ROW(Callback_ProxyMaster_getMacAddressManager, "succeeded(::Vsr::MacAddressManagerPrx)"),
    ROW(Callback_ProxyMaster_getTracer, "succeeded(::Vsr::TracerPrx)"),
    ROW(Callback_ProxyMaster_getEntryNodeInfoMap, "succeeded(::Vsr::NodeInfoMap)"),
    ROW(Callback_ProxyMaster_getVersionInfo, "succeeded(::Korrin::VersionInfo)"),
    ROW(Callback_ProxyMaster_getCatalogImporter, "succeeded(::Vsr::CatalogImporterPrx)"),
    ROW(Callback_ProxyMaster_getCustomResourceManager, "succeeded(::Vsr::CustomResourceManagerPrx)"),
    ROW(Callback_ProxyMaster_getIsoManager, "succeeded(::Vsr::IsoManagerPrx)"),
    ROW(Callback_ProxyMaster_getEntryMaker, "succeeded(::Vsr::EntryMakerPrx)"),
    ROW(Callback_ProxyEntryMaker_createEntry, "succeeded()"),
    ROW(Callback_ProxyCatalog_getEntries, "succeeded(::Korrin::LongList)"),
    ROW(Callback_ProxyCatalog_getEntriesUUIDs, "succeeded(::Korrin::StringList)"),
    ROW(Callback_ProxyCatalog_getEntry, "succeeded(::Vsr::EntryPtr)"),
    ROW(Callback_ProxyCatalog_getEntryByUuid, "succeeded(::Vsr::EntryPtr)"),
    ROW(Callback_ProxyCatalog_addEntry, "succeeded(::Ice::Long)"),
    ROW(Callback_ProxyCatalog_deleteEntry, "succeeded(bool)"),
    ROW(Callback_ProxyCatalog_updateEntry, "succeeded(bool)"),
    ROW(Callback_ProxyCatalog_getLockedEntries, "succeeded(::Vsr::LockTypeLongHash)"),
    ROW(Callback_ProxyCatalog_getFileStorages, "succeeded(::Korrin::StringStringMap)"),
    ROW(Callback_ProxyCatalog_getACLsForCatalogItem, "succeeded(::Korrin::ACLList)"),
    ROW(Callback_ProxyCatalog_setACLsForCatalogItem, "succeeded(bool)"),
    ROW(Callback_ProxyCatalog_getEntrySize, "succeeded(::Ice::Long)"),
    ROW(Callback_ProxyEntityCatalog_getEntityEntry, "succeeded(::Vsr::EntityEntryPtr)"),
    ROW(Callback_ProxyEntityCatalog_cloneEntityEntry, "succeeded(::Ice::Int)"),
    ROW(Callback_ProxyEntityCatalog_discardSaveState, "succeeded(bool)"),
    ROW(Callback_ProxyEntityCatalog_getCloneJobs, "succeeded(::Vsr::LongIntMap)"),
    ROW(Callback_ProxyEntityCatalog_getFolders, "succeeded(::Korrin::LongList)"),
    ROW(Callback_ProxyEntityCatalog_getFolder, "succeeded(::Vsr::FolderPtr)"),
    ROW(Callback_ProxyEntityCatalog_addFolder, "succeeded(::Ice::Long)"),
    ROW(Callback_ProxyEntityCatalog_deleteFolder, "succeeded(bool)"),
    ROW(Callback_ProxyEntityCatalog_updateFolder, "succeeded(bool)"),
    ROW(Callback_ProxyEntityCatalog_moveEntityEntry, "succeeded(::Ice::Int)"),
    ROW(Callback_ProxyEntityCatalog_downloadDisk, "succeeded(::Korrin::FileTransferPrx)"),
    ROW(Callback_ProxyTopologyCatalog_getTopologyEntry, "succeeded(::Vsr::TopologyEntryPtr)"),
    ROW(Callback_ProxyTopologyCatalog_getScreenshot, "succeeded(::Korrin::ByteArray)"),
    ROW(Callback_ProxyTopologyCatalog_setScreenshot, "succeeded(bool)"),
    ROW(Callback_ProxyTopologyCatalog_fixTopologyEntry, "succeeded(bool)"),
    ROW(Callback_ProxyTopologyCatalog_cloneTopology, "succeeded(::Ice::Int)"),
    ROW(Callback_ProxyTopologyCatalog_getCloneJobs, "succeeded(::Vsr::LongIntMap)"),
    ROW(Callback_ProxyEntity_getEntry, "succeeded(::Vsr::EntityEntryPtr)"),
    ROW(Callback_ProxyEntity_getTracer, "succeeded(::Vsr::TracerPrx)"),
    ROW(Callback_ProxyEntity_updateEntry, "succeeded(bool)"),
    ROW(Callback_ProxyEntity_define, "succeeded(bool)"),
    ROW(Callback_ProxyEntity_start, "succeeded(bool)"),
    ROW(Callback_ProxyEntity_stop, "succeeded(bool)"),
    ROW(Callback_ProxyEntity_isDefined, "succeeded(bool)"),
    ROW(Callback_ProxyEntity_undefine, "succeeded(bool)"),
    ROW(Callback_ProxyEntity_destroy, "succeeded(bool)"),
    ROW(Callback_ProxyEntity_shutdown, "succeeded(bool)"),
    ROW(Callback_ProxyEntity_getId, "succeeded(::Ice::Long)"),
    ROW(Callback_ProxyEntity_getPlugs, "succeeded(::Vsr::PlugMap)"),
    ROW(Callback_ProxyEntity_getAvailablePlugs, "succeeded(::Vsr::PlugMap)"),
    ROW(Callback_ProxyEntity_getStatus, "succeeded(::Vsr::Status)"),
    ROW(Callback_ProxyEntity_getAllowedStatuses, "succeeded(::Vsr::StatusList)"),
    ROW(Callback_ProxyEntity_getNodeName, "succeeded(QString)"),
    ROW(Callback_ProxyEntity_getAvailablePlugsForCapture, "succeeded(::Korrin::IntList)"),
    ROW(Callback_ProxyEntity_getFlags, "succeeded(::Ice::Int)"),
    ROW(Callback_ProxyEntity_getRemoteDisplayInfo, "succeeded(::Vsr::RemoteDisplayInfo)"),
    ROW(Callback_ProxyEntity_createSnapshot, "succeeded(bool)"),
    ROW(Callback_ProxyEntity_revertSnapshot, "succeeded(bool)"),
    ROW(Callback_ProxyEntity_deleteSnapshot, "succeeded(bool)"),
    ROW(Callback_ProxyEntity_getCurrentSnapshotName, "succeeded(QString)"),
    ROW(Callback_ProxyEntity_isRemoteDisplayInUse, "succeeded(bool)"),
    ROW(Callback_ProxyEntity_setAllDisplaysAsRO, "succeeded(bool)"),
    ROW(Callback_ProxyEntity_startCapture, "succeeded(::Ice::Int)"),
    ROW(Callback_ProxyEntity_getCaptureById, "succeeded(::Vsr::CapturePrx)"),
    ROW(Callback_ProxyEntity_getCaptures, "succeeded(::Korrin::IntList)"),
    ROW(Callback_ProxyEntityInfo_getStatus, "succeeded(::Vsr::Status)"),
    ROW(Callback_ProxyEntityInfo_entryId, "succeeded(::Ice::Long)"),
    ROW(Callback_ProxyEntityInfo_infoData, "succeeded(::Vsr::EntityInfoData)"),
    ROW(Callback_ProxyDomain_save, "succeeded(bool)"),
    ROW(Callback_ProxyDomain_restore, "succeeded(bool)"),
    ROW(Callback_ProxyDomain_suspend, "succeeded(bool)"),
    ROW(Callback_ProxyDomain_resume, "succeeded(bool)"),
    ROW(Callback_ProxyDomain_wakeUp, "succeeded(bool)"),
    ROW(Callback_ProxyDomain_startMemoryDump, "succeeded(::Ice::Int)"),
    ROW(Callback_ProxyDomain_getMemoryDumpById, "succeeded(::Vsr::MemoryDumpPrx)"),
    ROW(Callback_ProxyDomain_getMemoryDumps, "succeeded(::Korrin::IntList)"),
    ROW(Callback_ProxyDomain_commitImmutableChanges, "succeeded()"),
    ROW(Callback_ProxyTopology_createEntityFromEntry, "succeeded(::Vsr::EntityTopologyLinkStruct)"),
    ROW(Callback_ProxyTopology_createEntityFromEntryId, "succeeded(::Vsr::EntityTopologyLinkStruct)"),
    ROW(Callback_ProxyTopology_createEntityFromClonedEntryId, "succeeded(::Ice::Int)"),
    ROW(Callback_ProxyTopology_removeEntity, "succeeded(bool)"),
    ROW(Callback_ProxyTopology_plugEntity, "succeeded(bool)"),
    ROW(Callback_ProxyTopology_unplugEntity, "succeeded(bool)"),
    ROW(Callback_ProxyTopology_getEntities, "succeeded(::Vsr::LongEntityMap)"),
    ROW(Callback_ProxyTopology_getEntity, "succeeded(::Vsr::EntityPrx)"),
    ROW(Callback_ProxyTopology_getTopologyLinks, "succeeded(::Vsr::LongLinkListMap)"),
    ROW(Callback_ProxyTopology_getTopologyLink, "succeeded(::Vsr::TopologyLinkList)"),
    ROW(Callback_ProxyTopology_getId, "succeeded(::Ice::Long)"),
    ROW(Callback_ProxyTopology_getEntry, "succeeded(::Vsr::TopologyEntryPtr)"),
    ROW(Callback_ProxyTopology_updateEntry, "succeeded(bool)"),
    ROW(Callback_ProxyTopology_isModified, "succeeded(bool)"),
    ROW(Callback_ProxyTopology_getTracer, "succeeded(::Vsr::TracerPrx)"),
    ROW(Callback_ProxyTopology_getLayout, "succeeded(::Vsr::TopologyLayout)"),
    ROW(Callback_ProxyTopology_getLayoutOptions, "succeeded(::Vsr::TopologyLayoutOptions)"),
    ROW(Callback_ProxyTopology_setLayoutOptions, "succeeded()"),
    ROW(Callback_ProxyTopology_getBackgroundImageProxy, "succeeded(::Korrin::FileTransferPrx)"),
    ROW(Callback_ProxyTopology_getEntityLayout, "succeeded(::Vsr::EntityLayoutPtr)"),
    ROW(Callback_ProxyTopology_getWireLayout, "succeeded(::Vsr::WireLayoutPtr)"),
    ROW(Callback_ProxyTopology_updateEntityLayout, "succeeded()"),
    ROW(Callback_ProxyTopology_updateWireLayout, "succeeded()"),
    ROW(Callback_ProxyTopology_canBuildWithNode, "succeeded(::Korrin::LongList)"),
    ROW(Callback_ProxyTopology_computeDefineInfos, "succeeded(::Vsr::LongDefineInfoMap)"),
    ROW(Callback_ProxyTopology_getBehaviorMap, "succeeded(::Vsr::BalancingBehaviorMap)"),
    ROW(Callback_ProxyTopology_getACLs, "succeeded(::Korrin::ACLList)"),
    ROW(Callback_ProxyTopology_setACLs, "succeeded(bool)"),
    ROW(Callback_ProxyTopologyManager_createTopology, "succeeded(::Vsr::TopologyPrx)"),
    ROW(Callback_ProxyTopologyManager_getTopologies, "succeeded(::Korrin::LongList)"),
    ROW(Callback_ProxyTopologyManager_getTopologyById, "succeeded(::Vsr::TopologyPrx)"),
    ROW(Callback_ProxyTopologyManager_getTopologyByUuid, "succeeded(::Vsr::TopologyPrx)"),
    ROW(Callback_ProxyTopologyManager_loadTopology, "succeeded(::Vsr::TopologyPrx)"),
    ROW(Callback_ProxyTopologyManager_saveTopology, "succeeded(bool)"),
    ROW(Callback_ProxyTopologyManager_saveNewTopology, "succeeded(bool)"),
    ROW(Callback_ProxyTopologyManager_saveTopologyAs, "succeeded(bool)"),
    ROW(Callback_ProxyTopologyManager_closeTopology, "succeeded(bool)"),
    ROW(Callback_ProxyTopologyManager_unloadTopology, "succeeded(bool)"),
    ROW(Callback_ProxyTopologyManager_deleteTopology, "succeeded(bool)"),
    ROW(Callback_ProxyTopologyManager_getTopologyUsers, "succeeded(::Korrin::LongList)"),
    ROW(Callback_ProxyTopologyManager_getEntityInfo, "succeeded(::Vsr::EntityInfoPrx)"),
    ROW(Callback_ProxyTopologyManager_requestGetEntityInfo, "succeeded()"),
    ROW(Callback_ProxyTopologyManager_getListEntityInfo, "succeeded(::Vsr::EntityInfoMap)"),
    ROW(Callback_ProxyNodeInfo_canBuild, "succeeded(bool)"),
    ROW(Callback_ProxyNodeInfo_canBuildAll, "succeeded(bool)"),
    ROW(Callback_ProxyNodeInfo_getVersionInfo, "succeeded(::Korrin::VersionInfo)"),
    ROW(Callback_ProxyNodeInfo_getResourceInfo, "succeeded(::VsrNode::ResourceInfo)"),
    ROW(Callback_ProxyNodeInfo_getPlatforms, "succeeded(::Vsr::PlatformInfoMap)"),
    ROW(Callback_ProxyNodeInfo_getEntityDefineIds, "succeeded(::Korrin::LongList)"),
    ROW(Callback_ProxyNodeInfo_getNodeMonitor, "succeeded(::Vsr::NodeMonitorPrx)"),
    ROW(Callback_ProxyHybridNetcard_getMacAddresses, "succeeded(::Vsr::MacAddressHash)"),
    ROW(Callback_ProxyWifiAP_connectedPeers, "succeeded(::Korrin::StringList)"),
    ROW(Callback_ProxyJobManager_getJob, "succeeded(::Vsr::JobPrx)"),
    ROW(Callback_ProxyJobManager_removeJob, "succeeded(bool)"),
    ROW(Callback_ProxyJob_execute, "succeeded()"),
    ROW(Callback_ProxyJob_getProgress, "succeeded(::Ice::Double)"),
    ROW(Callback_ProxyJob_cancel, "succeeded(bool)"),
    ROW(Callback_ProxyJob_isRunning, "succeeded(bool)"),
    ROW(Callback_ProxyJob_destroy, "succeeded()"),
    ROW(Callback_ProxyMacAddressManager_generateRandomAddress, "succeeded(QString)"),
    ROW(Callback_ProxyMacAddressManager_getVendorFromPrefix, "succeeded(QString)"),
    ROW(Callback_ProxyMacAddressManager_getVendorList, "succeeded(::Korrin::StringList)"),
    ROW(Callback_ProxyEntryPropertiesManager_getProperties, "succeeded(::Vsr::EntryPropertiesPtr)"),
    ROW(Callback_ProxyCatalogImporter_importData, "succeeded(bool)"),
    ROW(Callback_ProxyCatalogImporter_exportData, "succeeded(bool)"),
    ROW(Callback_ProxyCatalogImporter_getArchiveList, "succeeded(::Vsr::ImportableArchiveList)"),
    ROW(Callback_ProxyCatalogImporter_getEntryList, "succeeded(::Vsr::ImportableEntryList)"),
    ROW(Callback_ProxyCustomResourceManager_getResourceKeys, "succeeded(::Korrin::StringList)"),
    ROW(Callback_ProxyCustomResourceManager_getResourceProxy, "succeeded(::Korrin::FileTransferPrx)"),
    ROW(Callback_ProxyNodeMonitor_getEntityMonitorDataMap, "succeeded(::Vsr::EntityMonitorDataMap)"),
    ROW(Callback_ProxyIsoManager_getIsoStorages, "succeeded(::Korrin::StringList)"),
    ROW(Callback_ProxyIsoManager_getIsos, "succeeded(::Korrin::StringList)"),
    ROW(Callback_ProxyIsoManager_requestIsoUploadProxy, "succeeded(::Korrin::FileTransferPrx)"),
    ROW(Callback_ProxyIsoManager_removeIso, "succeeded(bool)"),
    ROW(Callback_ProxyCapture_stop, "succeeded(bool)"),
    ROW(Callback_ProxyCapture_remove, "succeeded()"),
    ROW(Callback_ProxyCapture_isRunning, "succeeded(bool)"),
    ROW(Callback_ProxyCapture_download, "succeeded(::Korrin::FileTransferPrx)"),
    ROW(Callback_ProxyCapture_getPcapInfo, "succeeded(::Vsr::PcapInfo)"),
    ROW(Callback_ProxyMemoryDump_remove, "succeeded()"),
    ROW(Callback_ProxyMemoryDump_download, "succeeded(::Korrin::FileTransferPrx)"),
    ROW(Callback_ProxyMemoryDump_getDumpInfo, "succeeded(::Vsr::MemoryDumpInfo)"),
};

#undef ROW

} // namespace

// Qt Test runs the private slots as test functions and calls a slot with the suffix _data first to
// fill the table for its namesake. Renaming proxies() or callObjects() thus means renaming its
// _data slot too. The functions share nothing but the constant tables above, so each can run alone
// and in any order.
class tst_VsrProxyLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void proxies_data()
    {
        // The column carries the row's index instead of the row itself. Column types must be known
        // to Qt's meta-type system, which int already is, whereas ProxyRow would first have to be
        // declared to it. The name must match the variable in QFETCH.
        QTest::addColumn<int>("row");
        for(int i = 0; i < proxyRows().size(); ++i)
        {
            // The class name serves as the data tag, so a failure report says which proxy is
            // wrong. Tags should stay distinct, which holds as long as a class has one row.
            QTest::newRow(proxyRows().at(i).className) << i;
        }
    }

    // Checks one proxy in widening steps: identity and base, absence of other members, number of
    // methods, then each signal with its forwarder. The order matters, because a failed QCOMPARE
    // returns from the function, and the loop relies on the count verified before it.
    void proxies()
    {
        QFETCH(int, row);
        const ProxyRow& r = proxyRows().at(row);
        const QMetaObject* meta = r.meta;
        // For two const char pointers QCOMPARE compares the characters, not the addresses. That is
        // needed here, since the literal from the table and the name stored by moc are different
        // arrays.
        QCOMPARE(meta->className(), r.className);
        // Here the addresses are compared: a class has one static meta-object, so equal pointers
        // mean the very same base. A base of another class with a similar name would not pass.
        QCOMPARE(meta->superClass(), r.base);
        // Count minus offset leaves the properties declared by the class itself. Inherited ones,
        // such as objectName from QObject, lie below the offset and don't disturb the result.
        QCOMPARE(meta->propertyCount() - meta->propertyOffset(), 0);
        QCOMPARE(meta->enumeratorCount() - meta->enumeratorOffset(), 0);

        // methodCount() includes inherited methods and methodOffset() is the index of the first
        // own one, so the difference is what this class adds.
        const int own = meta->methodCount() - meta->methodOffset();
        // Each signal needs exactly one forwarder and nothing else may be present: thirteen
        // signals in ProxyTopology give 26 methods. An extra slot or invokable fails here, and so
        // does a default argument on a signal, because moc registers an additional shortened
        // signature for it.
        QCOMPARE(own, 2 * r.signalList.size());
        for(int i = 0; i < r.signalList.size(); ++i)
        {
            // moc lists signals before slots and invokable methods, so the own signals fill the
            // first places after the offset.
            const QMetaMethod signal = meta->method(meta->methodOffset() + i);
            // The text alone would not prove the kind, since a slot or invokable method can carry
            // the same signature. Only a real signal can be connected to as a source.
            QCOMPARE(signal.methodType(), QMetaMethod::Signal);
            QCOMPARE(signal.methodSignature(), r.signalList.at(i));

            // Forwarders follow as a block after all own signals, in the same order. For ProxyWire
            // with two signals, portChangedFrom(int) is i = 1 and sits at offset + 1, and its
            // forwarder at offset + 2 + 1 = offset + 3.
            const QMetaMethod forwarder = meta->method(meta->methodOffset() + r.signalList.size() + i);
            // An explicit forwarder list must be as long as signalList, because it is read with
            // the same index. ProxyNodeMonitor shows the difference: the derived text would be
            // _forward_entityDataChanged(Vsr::EntityMonitorDataMap), while the list demands
            // _forward_entityDataChanged(QByteArray).
            const QByteArray expected = r.forwarders.isEmpty() ? "_forward_" + r.signalList.at(i) : r.forwarders.at(i);
            // QMetaMethod::Method is the kind reported for a Q_INVOKABLE function. A forwarder
            // declared as a slot would be reported as QMetaMethod::Slot and fail, even with the
            // right signature.
            QCOMPARE(forwarder.methodType(), QMetaMethod::Method);
            QCOMPARE(forwarder.access(), QMetaMethod::Public);
            QCOMPARE(forwarder.methodSignature(), expected);
            // What the bridge looks up for a forwarded emission.
            QCOMPARE(meta->indexOfMethod(expected.constData()), meta->methodOffset() + r.signalList.size() + i);
        }
    }

    // Guards the table itself. If a row were lost, proxies() would simply run one case fewer and
    // still pass, so the number is fixed separately and has to change together with the table.
    void twentySixProxies()
    {
        QCOMPARE(proxyRows().size(), 26);
    }

    // The two indexes that the client library and the tests of the bridge
    // name directly.
    void masterMethodIndexes()
    {
        // The own methods of ProxyMaster are one signal and one forwarder, at offset and offset +
        // 1. A second signal would take the place at offset + 1 and push this forwarder to offset
        // + 2, so code that relies on these positions would then reach the wrong method.
        const QMetaObject& meta = Vsr::ProxyMaster::staticMetaObject;
        QCOMPARE(meta.method(meta.methodOffset()).methodSignature(), QByteArray("refreshClassName(QString)"));
        QCOMPARE(meta.method(meta.methodOffset() + 1).methodSignature(), QByteArray("_forward_refreshClassName(QString)"));
        // Inherited from the framework's master proxy.
        QVERIFY(meta.indexOfSignal("nodeAdded(QString)") >= 0);
        // indexOfSignal() searches the superclasses as well and returns -1 when nothing matches,
        // so zero or more means found. The exact index is left open, because it depends on how
        // many methods the base classes declare.
        QVERIFY(meta.indexOfSignal("capabilitiesFlagsChanged(long)") >= 0);
    }

    // Complements proxies(), which starts at methodOffset() and so never looks at inherited
    // methods. Samples here confirm that a lookup by signature on a derived proxy reaches the
    // signals and forwarders of its bases.
    void derivedProxiesInheritSignals()
    {
        const QMetaObject& domain = Vsr::ProxyDomain::staticMetaObject;
        // This lookup climbs two levels, from ProxyDomain over ProxyMachine, which declares no
        // methods of its own, to ProxyEntity, where statusChanged is declared.
        QVERIFY(domain.indexOfSignal("statusChanged(Ice::Int,Ice::Long)") >= 0);
        // Forwarders are invokable methods, so indexOfSignal() would not find them;
        // indexOfMethod() accepts methods of any kind. The leading :: in the parameter belongs to
        // the registered text and must be kept.
        QVERIFY(domain.indexOfMethod("_forward_plugListChanged(::Vsr::PlugMap)") >= 0);
        const QMetaObject& entities = Vsr::ProxyEntityCatalog::staticMetaObject;
        // entryACLsChanged comes from ProxyCatalog. ProxyEntityCatalog itself adds
        // folderACLsChanged with the same parameters, so only the full name tells the inherited
        // forwarder from the own one.
        QVERIFY(entities.indexOfMethod("_forward_entryACLsChanged(Ice::Long,Korrin::ACLList)") >= 0);
    }

    void callObjects_data()
    {
        QTest::addColumn<int>("row");
        // The number of rows follows from the array's size, so a new ROW is tested without
        // touching this loop. This works only while callRows is visible as an array; a pointer to
        // it would give the wrong size. The cast keeps the comparison with the signed index free
        // of mixed signedness.
        for(int i = 0; i < int(sizeof(callRows) / sizeof(callRows[0])); ++i)
        {
            QTest::newRow(callRows[i].className) << i;
        }
    }

    // Runs once per call object and leaves the comparison to the shared helper, handing it the
    // meta-object and both expected texts. Nothing follows the call, which matters when extending
    // this: a failed QCOMPARE or QVERIFY leaves only the function it stands in, so steps added
    // below a helper that uses them would still run.
    void callObjects()
    {
        QFETCH(int, row);
        const CallRow& r = callRows[row];
        verifyCallObjectLayout(r.meta, r.className, r.succeeded);
    }

    // Same guard as twentySixProxies(), for the call objects: the loop in callObjects_data()
    // adapts silently to a shorter table, and this fixed number does not.
    void oneHundredSixtySixCallObjects()
    {
        // QCOMPARE wants both sides of one type, so the unsigned quotient is converted to int to
        // match the literal.
        QCOMPARE(int(sizeof(callRows) / sizeof(callRows[0])), 166);
    }
};

// Supplies main() with a QCoreApplication, so the test needs no display; it reads static
// meta-objects and shows no widgets. The moc output is included after the class because Q_OBJECT
// stands in a source file and the generated code needs the complete class definition.
QTEST_GUILESS_MAIN(tst_VsrProxyLayout)
#include "tst_vsrproxylayout.moc"
