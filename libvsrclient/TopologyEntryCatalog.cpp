/*
 * Fills a cache of topology entries through asynchronous Ice calls and keeps it current. During
 * loading each entry is fetched, then its screenshot; when outstandingAnswers reaches zero, the
 * push signals are connected and loaded() is emitted. After that, pushes add, refresh or remove
 * entries, and outstandingFetches holds off a repeated addition of the same id. User requests mark
 * the cached entry as Synchronizing, and their answers, or the job in the case of a clone, settle
 * its status. Clone jobs and entries may arrive in either order; cloneJobs pairs them by id.
 */
#include <libvsrclient/TopologyEntryCatalog.h>

#include <libvsrclient/EntityEntry.h>
#include <libvsrclient/EntityEntryCatalog.h>
#include <libvsrclient/Formatting.h>
#include <libvsrclient/Job.h>
#include <libvsrclient/JobManager.h>
#include <libvsrclient/PrivateSessionAccessor.h>
#include <libvsrclient/Session.h>
#include <libvsrclient/TopologyEntry.h>

#include <common/exceptions.h>

#include <QtIce/QIceCallFailureLogger.h>

#include <QDebug>
#include <QPointer>

#include <algorithm>

namespace VsrClient
{

TopologyEntryCatalogPrivate::TopologyEntryCatalogPrivate() = default;

TopologyEntryCatalogPrivate::~TopologyEntryCatalogPrivate()
{
    topologyCatalogProxy.clear();
    // The entries are created without a QObject parent, so the cache owns them. Those removed
    // earlier have left the hash and are not deleted twice.
    qDeleteAll(entries);
}

TopologyEntryCatalog::TopologyEntryCatalog(VsrClient::Session* parent)
    : Catalog(*new TopologyEntryCatalogPrivate, parent)
{
}

TopologyEntryCatalog::~TopologyEntryCatalog() = default;

TopologyEntryCatalogPrivate* TopologyEntryCatalog::d() const
{
    // The cast holds because the constructor hands the base a TopologyEntryCatalogPrivate.
    return static_cast<TopologyEntryCatalogPrivate*>(d_ptr);
}

void TopologyEntryCatalog::load(QSharedPointer<Vsr::ProxyTopologyCatalog> proxy)
{
    setCatalogProxy(proxy.staticCast<Vsr::ProxyCatalog>());
    // _loadEntries() calls through this proxy, so it has to be set before the entries are
    // requested.
    d()->topologyCatalogProxy = proxy;
    _requestEntries();
}

// Null for an unknown id. The answer handlers look entries up again through this method, as an
// entry may be deleted while a request is under way.
TopologyEntry* TopologyEntryCatalog::topologyEntry(qlonglong id) const
{
    return d()->entries.value(id, nullptr);
}

TopologyEntry* TopologyEntryCatalog::topologyEntryByUuid(const QString& uuid) const
{
    return d()->entriesByUuid.find(uuid);
}

QList<TopologyEntry*> TopologyEntryCatalog::topologyEntries() const
{
    return d()->entries.values();
}

QSharedPointer<Vsr::ProxyCatalog> TopologyEntryCatalog::catalogProxy() const
{
    return d()->topologyCatalogProxy.staticCast<Vsr::ProxyCatalog>();
}

void TopologyEntryCatalog::setSynchronizationStatus(qlonglong id, VsrClient::SynchronizationStatus status)
{
    TopologyEntry* entry = topologyEntry(id);
    if (!entry)
        return;
    entry->setSynchronizationStatus(status);
    Q_EMIT topologyUpdated(entry);
}

// Loading ---------------------------------------------------------------

void TopologyEntryCatalog::_loadEntries(Korrin::LongList ids)
{
    TopologyEntryCatalogPrivate* const p = d();
    // The whole batch is counted before the first request goes out, so an early answer cannot end
    // the loading while others are still to be sent. Three ids raise the counter by 3, and each id
    // takes one off when it is settled.
    p->outstandingAnswers += ids.size();
    for (const Ice::Long id : qAsConst(ids)) {
        // A failed request counts as answered, so that loading ends.
        p->topologyCatalogProxy->begin_getTopologyEntry(
            id, this, [this](Vsr::TopologyEntryPtr entry) { _loadGetTopologyEntrySlot(entry); },
            [this](QSharedPointer<Ice::Exception> exception) {
                QIceCallFailureLogger("getTopologyEntry", __FILE__, __LINE__, Q_FUNC_INFO)(exception);
                --d()->outstandingAnswers;
                _checkLoaded();
            });
    }
    // Needed for an empty catalog: without ids no answer comes, and loading has to end here.
    _checkLoaded();
}

void TopologyEntryCatalog::_loadGetTopologyEntrySlot(Vsr::TopologyEntryPtr entry)
{
    // The count is lowered after the screenshot's answer, not after the entry's data, so loaded()
    // waits for the pictures too. The captured handle keeps the data alive until then.
    const ScreenshotContinuation created = [this, entry](Korrin::ByteArray screenshot) {
        _handleScreenshotData(screenshot, entry);
        --d()->outstandingAnswers;
        _checkLoaded();
    };
    // True means the continuation has been handed on and will lower the counter itself; false
    // means it will not run. So just one of the two places counts an id as answered. The null test
    // comes first because the id is read from the entry.
    if (!entry || !_handleTopologyEntryData(entry, entry->id, created)) {
        // No data, or an entry cached already: answered all the same.
        --d()->outstandingAnswers;
        _checkLoaded();
    }
}

void TopologyEntryCatalog::_checkLoaded()
{
    // Passing this point twice would connect the proxy signals twice and handle each push double,
    // which is why loading may run only once.
    if (d()->outstandingAnswers != 0)
        return;
    d()->topologyCatalogProxy->begin_getCloneJobs(this, &TopologyEntryCatalog::_loadCloneJobsSlot);
    _connectProxySignals();
    Q_EMIT loaded();
}

void TopologyEntryCatalog::_connectProxySignals()
{
    Vsr::ProxyTopologyCatalog* const proxy = d()->topologyCatalogProxy.data();
    connect(proxy, &Vsr::ProxyCatalog::entryAdded, this, &TopologyEntryCatalog::_entryAddedSlot);
    connect(proxy, &Vsr::ProxyCatalog::entryChanged, this, &TopologyEntryCatalog::_entryChangedSlot);
    connect(proxy, &Vsr::ProxyCatalog::entryRemoved, this, &TopologyEntryCatalog::_entryRemovedSlot);
    connect(proxy, &Vsr::ProxyCatalog::entryLocked, this, &TopologyEntryCatalog::_entryLockedSlot);
    connect(proxy, &Vsr::ProxyCatalog::entryUnlocked, this, &TopologyEntryCatalog::_entryUnlockedSlot);
    connect(proxy, &Vsr::ProxyCatalog::entryACLsChanged, this, &TopologyEntryCatalog::_entryACLsChangedSlot);
    connect(proxy, &Vsr::ProxyTopologyCatalog::screenshotUpdated, this,
            &TopologyEntryCatalog::_screenshotUpdatedSlot);
    connect(proxy, &Vsr::ProxyTopologyCatalog::cloneJobStarted, this,
            &TopologyEntryCatalog::_cloneJobStartedSlot);
    Session* session = PrivateSessionAccessor::currentSession();
    // Topologies hold their own handles to entity data, so entity changes must be carried over
    // from the entity catalog. Without a session or that catalog, this one connection is left out.
    if (EntityEntryCatalog* entities = session ? session->entityEntryCatalog() : nullptr) {
        connect(entities, &EntityEntryCatalog::entityUpdated, this, &TopologyEntryCatalog::_entityUpdatedSlot);
    }
}

void TopologyEntryCatalog::_loadCloneJobsSlot(Vsr::LongIntMap jobsMap)
{
    // QMap: ascending entry ids.
    for (auto it = jobsMap.constBegin(); it != jobsMap.constEnd(); ++it)
        _cloneJobStartedSlot(it.key(), it.value());
}

// New entries -----------------------------------------------------------

bool TopologyEntryCatalog::_handleTopologyEntryData(Vsr::TopologyEntryPtr data, qlonglong id,
                                                    const ScreenshotContinuation& continuation)
{
    if (!data || d()->entries.contains(id)) {
        // The continuation will not run in this case, so the fetch mark has to go here; otherwise
        // later pushes for the id would be held off. During the initial loading there is no mark
        // and this does nothing.
        d()->outstandingFetches.removeAll(id);
        return false;
    }
    // Without a screenshot the entry is made all the same, with an empty
    // picture.
    d()->topologyCatalogProxy->begin_getScreenshot(
        id, this, [continuation](Korrin::ByteArray screenshot) { continuation(screenshot); },
        [continuation](QSharedPointer<Ice::Exception> exception) {
            // Failure runs the same continuation as success, because the continuation also settles
            // the load counter or the fetch mark.
            QIceCallFailureLogger("getScreenshot", __FILE__, __LINE__, Q_FUNC_INFO)(exception);
            continuation(Korrin::ByteArray());
        });
    return true;
}

// Builds the entry, requests its access lists and files it in both indexes; announcing it is left
// to the caller. The data must not be null, which _handleTopologyEntryData() has checked before it
// asks for the screenshot.
TopologyEntry* TopologyEntryCatalog::_handleScreenshotData(Korrin::ByteArray screenshot, Vsr::TopologyEntryPtr data)
{
    TopologyEntry* entry = new TopologyEntry(data, pixmapFromPng(screenshot), nullptr);
    const qlonglong id = data->id;
    // A new entry starts with the lock the catalog knows of.
    if (isEntryLocked(id)) {
        entry->setLocked(true);
        entry->setLockType(entryLockType(id));
    }
    // The answer carries the id and not the entry pointer, since the entry may be removed before
    // the lists arrive.
    d()->topologyCatalogProxy->begin_getACLsForCatalogItem(
        id, this, [this, id](Korrin::ACLList aclList) { _setTopologyEntryACLs(aclList, id); });
    d()->entries.insert(id, entry);
    d()->entriesByUuid.add(entry);
    // A clone job announced before the entry arrived is followed now.
    for (auto it = d()->cloneJobs.constBegin(); it != d()->cloneJobs.constEnd(); ++it) {
        // With job 7 paired with entry 42 in cloneJobs, the arrival of entry 42 starts following
        // job 7, unless runningJobs holds 7 already.
        if (it.value() == id && !d()->runningJobs.contains(it.key()))
            _followCloneJob(it.key(), id);
    }
    return entry;
}

void TopologyEntryCatalog::_setTopologyEntryACLs(Korrin::ACLList aclList, qlonglong id)
{
    if (TopologyEntry* entry = topologyEntry(id))
        entry->replaceAcls(aclList);
}

// The caller has put the id into outstandingFetches. It is taken off again in the continuation, or
// in _handleTopologyEntryData() when that returns false.
void TopologyEntryCatalog::_fetchNewEntry(qlonglong id, Vsr::TopologyEntryPtr data)
{
    _handleTopologyEntryData(data, id, [this, data](Korrin::ByteArray screenshot) {
        // Removed meanwhile, or made by another answer: nothing to add.
        if (d()->entries.contains(data->id)) {
            // The cache is tested a second time because the entry may have been added while its
            // screenshot was on the way; a second object would replace the first in the hash
            // without deleting it.
            d()->outstandingFetches.removeAll(data->id);
            return;
        }
        TopologyEntry* entry = _handleScreenshotData(screenshot, data);
        d()->outstandingFetches.removeAll(entry->id());
        // Emitted last, when the entry is in both indexes and its fetch mark is gone, so a
        // receiver can look it up.
        Q_EMIT topologyAdded(entry);
    });
}

// Pushes ----------------------------------------------------------------

void TopologyEntryCatalog::_entryAddedSlot(Ice::Long entryId)
{
    // Two pushes in a row for id 42 give one request: the first appends 42, the second finds it
    // here. An id that is cached already passes this test, and its answer is turned away by
    // _handleTopologyEntryData().
    if (d()->outstandingFetches.contains(entryId))
        return;
    d()->outstandingFetches.append(entryId);
    d()->topologyCatalogProxy->begin_getTopologyEntry(
        entryId, this, [this, entryId](Vsr::TopologyEntryPtr data) { _fetchNewEntry(entryId, data); },
        [this, entryId](QSharedPointer<Ice::Exception> exception) {
            QIceCallFailureLogger("getTopologyEntry", __FILE__, __LINE__, Q_FUNC_INFO)(exception);
            // A later push for the entry may try again.
            d()->outstandingFetches.removeAll(entryId);
        });
}

void TopologyEntryCatalog::_entryChangedSlot(Ice::Long entryId)
{
    // This fetch is not marked in outstandingFetches. For a cached entry the answer only refreshes
    // it, and for an unknown one the callback checks the mark itself.
    d()->topologyCatalogProxy->begin_getTopologyEntry(
        entryId, this, [this, entryId](Vsr::TopologyEntryPtr data) { _getTopologyEntryUpdateCb(data, entryId); });
}

void TopologyEntryCatalog::_getTopologyEntryUpdateCb(Vsr::TopologyEntryPtr data, Ice::Long id)
{
    // An answer without data is treated as the removal of the entry.
    if (!data) {
        _entryRemovedSlot(id);
        return;
    }
    if (TopologyEntry* entry = topologyEntry(id)) {
        // The old UUID has to be read before setData() brings in the new data, because renamed()
        // is told under which UUID the entry was filed until now.
        const QString uuid = entry->uuid();
        entry->setData(data);
        d()->entriesByUuid.renamed(entry, uuid);
        entry->refreshProperties();
        Q_EMIT topologyUpdated(entry);
        return;
    }
    // A change to an entry that is not cached becomes an addition, and since its data is here
    // already only the screenshot is fetched. If a fetch is under way, that one is left to add the
    // entry.
    if (d()->outstandingFetches.contains(id))
        return;
    d()->outstandingFetches.append(id);
    _fetchNewEntry(id, data);
}

void TopologyEntryCatalog::_entryRemovedSlot(Ice::Long entryId)
{
    // The entry leaves both indexes before the signal, so a receiver looking up the id gets null,
    // while pointers to the object stay valid until the delete. A repeated removal finds nothing
    // and emits nothing.
    TopologyEntry* entry = d()->entries.take(entryId);
    if (!entry)
        return;
    d()->entriesByUuid.remove(entry);
    Q_EMIT topologyRemoved(entryId);
    delete entry;
}

void TopologyEntryCatalog::_entryACLsChangedSlot(Ice::Long entryId, Korrin::ACLList aclList)
{
    if (TopologyEntry* entry = topologyEntry(entryId))
        entry->replaceAcls(aclList);
    else
        _entryAddedSlot(entryId);
}

void TopologyEntryCatalog::_setEntryLocked(qlonglong id, bool locked)
{
    TopologyEntry* entry = topologyEntry(id);
    // An entry not cached yet loses nothing here, as _handleScreenshotData() applies the known
    // lock when it creates the entry.
    if (!entry)
        return;
    entry->setLocked(locked);
    entry->setLockType(locked ? entryLockType(id) : 0);
    Q_EMIT topologyUpdated(entry);
}

void TopologyEntryCatalog::_entityUpdatedSlot(VsrClient::EntityEntry* entityEntry)
{
    if (!entityEntry)
        return;
    const qlonglong id = entityEntry->id();
    // An entity may occur in several topologies, so the loop does not stop at the first. It runs
    // over the live hash: a slot called directly by topologyUpdated must not add or remove
    // entries.
    for (TopologyEntry* entry : qAsConst(d()->entries)) {
        if (entry->containsEntityEntry(id)) {
            entry->updateEntityEntry(entityEntry);
            Q_EMIT topologyUpdated(entry);
        }
    }
}

void TopologyEntryCatalog::_screenshotUpdatedSlot(Ice::Long entryId)
{
    TopologyEntry* entry = topologyEntry(entryId);
    if (!entry)
        return;
    const Vsr::TopologyEntryPtr data = entry->topologyEntryPtr();
    d()->topologyCatalogProxy->begin_getScreenshot(
        entryId, this, [this, data](Korrin::ByteArray screenshot) { _handleUpdatedScreenshotData(screenshot, data); });
}

void TopologyEntryCatalog::_handleUpdatedScreenshotData(Korrin::ByteArray screenshot, Vsr::TopologyEntryPtr data)
{
    // The entry is looked up anew by id, since it may have been removed while the picture was on
    // its way; the data is null if the entry held no topology data.
    TopologyEntry* entry = data ? topologyEntry(data->id) : nullptr;
    if (!entry)
        return;
    entry->setScreenshot(pixmapFromPng(screenshot));
    Q_EMIT topologyUpdated(entry);
}

// Clone jobs ------------------------------------------------------------

void TopologyEntryCatalog::_cloneJobStartedSlot(Ice::Long entryId, Ice::Int jobId)
{
    // The pair is stored even when the entry is not cached yet; _handleScreenshotData() goes
    // through cloneJobs later and picks the job up.
    d()->cloneJobs.insert(jobId, entryId);
    if (d()->entries.contains(entryId))
        _followCloneJob(jobId, entryId);
}

void TopologyEntryCatalog::_followCloneJob(int jobId, qlonglong)
{
    Session* session = PrivateSessionAccessor::currentSession();
    JobManager* jobs = session ? session->jobManager() : nullptr;
    if (!jobs)
        return;
    // getJob() is given no context object, so the guarded pointer is what keeps a late answer from
    // calling into a destroyed catalog.
    QPointer<TopologyEntryCatalog> self(this);
    jobs->getJob(jobId, [self](VsrClient::Job* job) {
        if (self)
            self->_getJobCb(job);
    });
}

void TopologyEntryCatalog::_getJobCb(VsrClient::Job* job)
{
    const int jobId = job->id();
    TopologyEntry* entry = topologyEntry(d()->cloneJobs.value(jobId, 0));
    // Both tests must hold for a job to be followed. A running job at 0.4 is followed; one at 1.0
    // counts as done even if it still reports running, and its entry becomes Synchronized at once.
    if (job->progress() != 1.0 && job->isRunning()) {
        if (entry) {
            entry->setSynchronizationStatus(Synchronizing);
            Q_EMIT topologyUpdated(entry);
        }
        if (Job* earlier = d()->runningJobs.value(jobId, nullptr)) {
            // When another object arrives for the same job id, the earlier one is cut off so that
            // its signals are not handled as well. The same object arriving twice is covered by
            // Qt::UniqueConnection below.
            if (earlier != job)
                disconnect(earlier, nullptr, this, nullptr);
        }
        d()->runningJobs.insert(jobId, job);
        connect(job, &Job::finished, this, &TopologyEntryCatalog::_cloneJobFinishedSlot, Qt::UniqueConnection);
        connect(job, &Job::cancelled, this, &TopologyEntryCatalog::_cloneJobCancelledSlot, Qt::UniqueConnection);
    } else if (entry) {
        entry->setSynchronizationStatus(Synchronized);
        Q_EMIT topologyUpdated(entry);
    }
}

void TopologyEntryCatalog::_cloneJobFinishedSlot(int jobId)
{
    // The entry is found through cloneJobs, so the pair may be removed only after this lookup.
    if (TopologyEntry* entry = topologyEntry(d()->cloneJobs.value(jobId, 0))) {
        entry->setSynchronizationStatus(Synchronized);
        Q_EMIT topologyUpdated(entry);
    }
    d()->cloneJobs.remove(jobId);
    if (Job* job = d()->runningJobs.take(jobId))
        job->deleteLater();
}

void TopologyEntryCatalog::_cloneJobCancelledSlot(int jobId)
{
    // The default of -1 tells a job without a pair from a stored one.
    const qlonglong entryId = d()->cloneJobs.value(jobId, -1);
    if (entryId == -1)
        return;
    if (TopologyEntry* entry = topologyEntry(entryId)) {
        qCritical().noquote() << tr("Clone job %1 for topology entry %2 (%3) was cancelled")
                                     .arg(jobId)
                                     .arg(entry->name())
                                     .arg(entryId);
    }
}

// Requests --------------------------------------------------------------

void TopologyEntryCatalog::fixTopologyEntry(VsrClient::TopologyEntry* entry)
{
    if (!entry || !d()->entries.contains(entry->id())) {
        qDebug().noquote() << tr("Topology not in cache. Could not request fix");
        return;
    }
    const qlonglong id = entry->id();
    // The data sent is that of the entry passed in, with its edits, while the status is set on the
    // cached entry. The answers hold this handle and not the entry, which may be gone by then.
    const Vsr::TopologyEntryPtr data = entry->topologyEntryPtr();
    setSynchronizationStatus(id, Synchronizing);
    d()->topologyCatalogProxy->begin_fixTopologyEntry(
        data, this, [this, data](bool result) { _fixTopologyEntryCb(result, data); },
        [this, data](QSharedPointer<Ice::Exception> exception) {
            _requestFailed("fixTopologyEntry", data->id, tr("Could not fix topology '%1'").arg(data->name), exception);
        });
}

void TopologyEntryCatalog::_fixTopologyEntryCb(bool result, Vsr::TopologyEntryPtr data)
{
    if (result)
        setSynchronizationStatus(data->id, Synchronized);
    else
        _requestFailed(data->id, tr("Could not fix topology '%1'").arg(data->name));
}

void TopologyEntryCatalog::cloneTopologyEntry(VsrClient::TopologyEntry* entry, QString name,
                                              Vsr::EntryCloneType cloneType, Vsr::EntityCloneJobFlags flags)
{
    // The cached entry supplies the data here: only its id is sent, so edits in the caller's copy
    // have no effect on the clone.
    TopologyEntry* cached = entry ? topologyEntry(entry->id()) : nullptr;
    if (!cached) {
        qDebug().noquote() << tr("Topology not in cache. Could not request clone");
        return;
    }
    const qlonglong id = cached->id();
    const Vsr::TopologyEntryPtr data = cached->topologyEntryPtr();
    setSynchronizationStatus(id, Synchronizing);
    d()->topologyCatalogProxy->begin_cloneTopology(
        id, cloneType, flags, name, this,
        [this, data](Ice::Int jobId) { _cloneRequestCompletedCb(jobId, data); },
        [this, data](QSharedPointer<Ice::Exception> exception) { _cloneRequestFailedCb(exception, data); });
}

void TopologyEntryCatalog::_cloneRequestCompletedCb(Ice::Int jobId, Vsr::TopologyEntryPtr topologyEntry)
{
    // A job id other than 0 leaves the entry Synchronizing; the status is settled later, when the
    // job is followed through the cloneJobStarted push. An id of 0 is handled as a failed start.
    if (jobId != 0)
        return;
    _requestFailed(topologyEntry->id, tr("Could not start clone operation for topology '%1'").arg(topologyEntry->name));
}

void TopologyEntryCatalog::_cloneRequestFailedCb(QSharedPointer<Ice::Exception> exception,
                                                 Vsr::TopologyEntryPtr topologyEntry)
{
    // The cast gives null for an Ice exception that is not a VsrError, and the text then comes
    // from exceptionText(). The two-argument arg() fills both places in one pass, so a name
    // containing %2 is not altered.
    const Vsr::VsrError* error = dynamic_cast<const Vsr::VsrError*>(exception.data());
    _requestFailed(topologyEntry->id,
                   error ? tr("Unable to clone entry %1: %2").arg(topologyEntry->name, error->message)
                         : tr("Unable to clone entry %1. Unknown error: %2")
                               .arg(topologyEntry->name, QIceCallFailureLogger::exceptionText(exception)));
}

bool TopologyEntryCatalog::setScreenshot(qlonglong id, Korrin::ByteArray screenshot)
{
    if (!d()->entries.contains(id)) {
        qDebug().noquote() << tr("Topology not in cache. Could not set screenshot fix");
        return false;
    }
    setSynchronizationStatus(id, Synchronizing);
    d()->topologyCatalogProxy->begin_setScreenshot(
        id, screenshot, this,
        [this, id](bool result) {
            // If the entry was removed in the meantime, the result is dropped, as there is no
            // status left to set.
            if (TopologyEntry* entry = topologyEntry(id))
                _setScreenshotCb(result, entry->topologyEntryPtr());
        },
        [this, id](QSharedPointer<Ice::Exception> exception) {
            // Without the entry the failure is still logged and announced, with an empty name in
            // the text.
            const TopologyEntry* entry = topologyEntry(id);
            _requestFailed("setScreenshot", id,
                           tr("Could not set screenshot for topology '%1'").arg(entry ? entry->name() : QString()),
                           exception);
        });
    // True says only that the request was issued; its outcome shows in the entry's status.
    return true;
}

void TopologyEntryCatalog::_setScreenshotCb(bool result, Vsr::TopologyEntryPtr data)
{
    if (result) {
        setSynchronizationStatus(data->id, Synchronized);
    } else {
        _requestFailed(data->id, tr("Could not set screenshot for topology '%1'").arg(data->name));
    }
}

void TopologyEntryCatalog::updateTopologyEntry(VsrClient::TopologyEntry* entry)
{
    if (!entry || !d()->entries.contains(entry->id())) {
        qDebug().noquote() << tr("Topology not in cache. Could not request update");
        return;
    }
    // The caller may release its copy once this returns: the answers keep
    // what they need.
    const qlonglong id = entry->id();
    const QString name = entry->name();
    const Vsr::EntryPtr data = entry->entryPtr();
    setSynchronizationStatus(id, Synchronizing);
    // The access lists go first, and the data follows from _setACLsForEntryCb() only when they
    // were accepted. A refusal or an exception ends the update before any data is sent.
    d()->topologyCatalogProxy->begin_setACLsForCatalogItem(
        id, entry->acls(), this,
        [this, id, name, data](bool result) { _setACLsForEntryCb(result, id, name, data); },
        [this, id](QSharedPointer<Ice::Exception> exception) { _setACLsFailedCb(exception, id); });
}

void TopologyEntryCatalog::_setACLsForEntryCb(bool result, qlonglong id, QString name, Vsr::EntryPtr data)
{
    if (!result) {
        _requestFailed(id, tr("Topology '%1' update failed.").arg(name));
        return;
    }
    // The entry stays Synchronizing between the two requests, and only this second answer can mark
    // it Synchronized. If it fails, the access lists set before are not taken back here.
    d()->topologyCatalogProxy->begin_updateEntry(
        data, this,
        [this, id, name](bool updated) {
            if (updated) {
                setSynchronizationStatus(id, Synchronized);
            } else {
                _requestFailed(id, tr("Topology '%1' update failed.").arg(name));
            }
        },
        [this, id, name](QSharedPointer<Ice::Exception> exception) {
            _requestFailed("updateEntry", id, tr("Topology '%1' update failed.").arg(name), exception);
        });
}

void TopologyEntryCatalog::_setACLsFailedCb(QSharedPointer<Ice::Exception> exception, qlonglong id)
{
    // The update ended there; the reason reaches the GUI through the
    // access-list signal.
    setSynchronizationStatus(id, SynchronizationFailed);
    // On this path requestFailed() is not emitted, unlike for the other failed requests.
    Q_EMIT updateACLFailed(aclErrorText(exception));
}

void TopologyEntryCatalog::_requestFailed(qlonglong id, const QString& reason)
{
    // The status comes first, so receivers of requestFailed() find the entry already marked. For
    // an id no longer cached this step does nothing, and the reason is still logged and announced.
    setSynchronizationStatus(id, SynchronizationFailed);
    qCritical().noquote() << reason;
    Q_EMIT requestFailed(id, reason);
}

void TopologyEntryCatalog::_requestFailed(const char* operation, qlonglong id, const QString& reason,
                                          QSharedPointer<Ice::Exception> exception)
{
    // File and line in the log are those of this helper for each caller, so the operation name is
    // what tells the requests apart.
    QIceCallFailureLogger(operation, __FILE__, __LINE__, Q_FUNC_INFO)(exception);
    _requestFailed(id, reason);
}

} // namespace VsrClient
