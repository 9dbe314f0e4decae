// The client's copy of the platform's topology catalog: one TopologyEntry
// per saved topology, with its screenshot and access lists, kept current
// from the catalog's pushes; the requests by which the user repairs, clones,
// updates and screenshots entries; the clone jobs running on entries.
#ifndef VSRCLIENT_TOPOLOGYENTRYCATALOG_H
#define VSRCLIENT_TOPOLOGYENTRYCATALOG_H

#include <libvsrclient/Catalog.h>
#include <libvsrclient/CatalogItem.h>
#include <libvsrclient/UuidIndex.h>
#include <libvsrclient/TopologyEntry.h>

#include <common/proxies_topologycatalog.h>

#include <QHash>
#include <QList>

#include <functional>

namespace VsrClient
{

class EntityEntry;
class Job;

class TopologyEntryCatalogPrivate : public CatalogPrivate
{
public:
    TopologyEntryCatalogPrivate();
    ~TopologyEntryCatalogPrivate() override;

    QSharedPointer<Vsr::ProxyTopologyCatalog> topologyCatalogProxy;
    QHash<qlonglong, TopologyEntry*> entries;
    UuidIndex<TopologyEntry> entriesByUuid;
    // Clone job id to the id of the entry being cloned.
    QHash<int, qlonglong> cloneJobs;
    // Clone jobs followed through their job object.
    QHash<int, Job*> runningJobs;
    // Entries whose data or screenshot is being fetched after a push.
    QList<qlonglong> outstandingFetches;
};

class TopologyEntryCatalog : public Catalog
{
    Q_OBJECT

public:
    explicit TopologyEntryCatalog(VsrClient::Session* parent);
    ~TopologyEntryCatalog() override;

    // Starts loading; called once.
    void load(QSharedPointer<Vsr::ProxyTopologyCatalog> proxy);

    TopologyEntry* topologyEntry(qlonglong id) const;
    // The first cached entry with exactly that UUID (case-sensitive).
    TopologyEntry* topologyEntryByUuid(const QString& uuid) const;
    // Every cached entry, in no defined order.
    QList<TopologyEntry*> topologyEntries() const;

    QSharedPointer<Vsr::ProxyCatalog> catalogProxy() const override;

    // Sets the status of a cached entry and announces the entry, also when
    // the status did not change.
    void setSynchronizationStatus(qlonglong id, VsrClient::SynchronizationStatus status);

    // Requests on a cached entry; the entry passed may be an edited copy,
    // the cached entry of the same id is the one marked. The outcome shows
    // in the entry's synchronization status; the change itself arrives by
    // the catalog's pushes.
    void fixTopologyEntry(VsrClient::TopologyEntry* entry);
    void cloneTopologyEntry(VsrClient::TopologyEntry* entry, QString name, Vsr::EntryCloneType cloneType,
                            Vsr::EntityCloneJobFlags flags);
    // False when the entry is not cached (nothing is sent).
    bool setScreenshot(qlonglong id, Korrin::ByteArray screenshot);
    // Sends the entry's access lists, then its data.
    void updateTopologyEntry(VsrClient::TopologyEntry* entry);

Q_SIGNALS:
    void loaded();
    void topologyAdded(VsrClient::TopologyEntry* entry);
    void topologyUpdated(VsrClient::TopologyEntry* entry);
    // Emitted while the entry still exists; it is deleted right after.
    void topologyRemoved(qlonglong topologyEntryID);

private Q_SLOTS:
    void _loadGetTopologyEntrySlot(Vsr::TopologyEntryPtr entry);
    void _loadCloneJobsSlot(Vsr::LongIntMap jobsMap);
    void _cloneRequestCompletedCb(Ice::Int jobId, Vsr::TopologyEntryPtr topologyEntry);
    void _cloneRequestFailedCb(QSharedPointer<Ice::Exception> exception, Vsr::TopologyEntryPtr topologyEntry);

protected Q_SLOTS:
    void _entryAddedSlot(Ice::Long entryId) override;
    void _entryChangedSlot(Ice::Long entryId) override;
    void _entryRemovedSlot(Ice::Long entryId) override;

private Q_SLOTS:
    void _entryACLsChangedSlot(Ice::Long entryId, Korrin::ACLList aclList);
    void _screenshotUpdatedSlot(Ice::Long entryId);
    void _cloneJobStartedSlot(Ice::Long entryId, Ice::Int jobId);
    void _cloneJobFinishedSlot(int jobId);
    void _cloneJobCancelledSlot(int jobId);
    void _entityUpdatedSlot(VsrClient::EntityEntry* entityEntry);

protected:
    void _loadEntries(Korrin::LongList ids) override;
    void _setEntryLocked(qlonglong id, bool locked) override;

private:
    typedef std::function<void(Korrin::ByteArray)> ScreenshotContinuation;

    TopologyEntryCatalogPrivate* d() const;

    void _checkLoaded();
    void _connectProxySignals();
    // Asks the screenshot of new entry data and runs the continuation with
    // it; false (and nothing asked) when there is no data or the entry is
    // cached already.
    bool _handleTopologyEntryData(Vsr::TopologyEntryPtr data, qlonglong id,
                                  const ScreenshotContinuation& continuation);
    TopologyEntry* _handleScreenshotData(Korrin::ByteArray screenshot, Vsr::TopologyEntryPtr data);
    void _fetchNewEntry(qlonglong id, Vsr::TopologyEntryPtr data);
    void _getTopologyEntryUpdateCb(Vsr::TopologyEntryPtr data, Ice::Long id);
    void _handleUpdatedScreenshotData(Korrin::ByteArray screenshot, Vsr::TopologyEntryPtr data);
    void _setTopologyEntryACLs(Korrin::ACLList aclList, qlonglong id);
    void _followCloneJob(int jobId, qlonglong entryId);
    void _getJobCb(VsrClient::Job* job);
    void _fixTopologyEntryCb(bool result, Vsr::TopologyEntryPtr data);
    void _setScreenshotCb(bool result, Vsr::TopologyEntryPtr data);
    void _setACLsForEntryCb(bool result, qlonglong id, QString name, Vsr::EntryPtr data);
    void _setACLsFailedCb(QSharedPointer<Ice::Exception> exception, qlonglong id);
    // A refused request: the entry shows the failure, the reason is logged
    // and announced by requestFailed.
    void _requestFailed(qlonglong id, const QString& reason);
    // The same for a request that failed with an exception, logged first.
    void _requestFailed(const char* operation, qlonglong id, const QString& reason,
                        QSharedPointer<Ice::Exception> exception);
};

} // namespace VsrClient

#endif // VSRCLIENT_TOPOLOGYENTRYCATALOG_H
