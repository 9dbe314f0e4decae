/*
 * Drives one domain on top of the generic live entity. Run-state requests are first checked
 * against the status and allowed statuses held locally, then sent through the domain proxy, and a
 * refusal comes back through the inherited failure reporting. Loading adds one counted request,
 * the list of dump ids, to those of the base class; the dumps themselves are fetched afterwards,
 * outside the count. From then on the table of memory dumps follows the proxy's events, and each
 * signal goes out after the table has been updated.
 */
#include <libvsrclient/entity/DomainEntity.h>

#include <libvsrclient/DomainEntry.h>
#include <libvsrclient/MemoryDump.h>
#include <libvsrclient/PrivateSessionAccessor.h>

#include <QtIce/QIceProxyCast.h>

#include <QDebug>

namespace VsrClient
{

DomainEntityPrivate::DomainEntityPrivate() = default;

// The dumps are built without a parent, so this table is what frees them. The base destructors run
// afterwards and release the entity's own proxy, entries and captures.
DomainEntityPrivate::~DomainEntityPrivate()
{
    qDeleteAll(memoryDumps);
    memoryDumps.clear();
    domainProxy.clear();
}

// The private object is handed to the base class, which keeps it as d_ptr and deletes it in
// ~GenericEntity.
DomainEntity::DomainEntity(QObject* parent)
    : Entity(*new DomainEntityPrivate, parent)
{
}

DomainEntity::~DomainEntity() = default;

DomainEntityPrivate* DomainEntity::d_func() const
{
    // The cast is valid because the constructor passes a DomainEntityPrivate; a subclass that
    // supplied another private class would break it.
    return static_cast<DomainEntityPrivate*>(d_ptr);
}

// ---- life cycle ---------------------------------------------------------------

void DomainEntity::suspend()
{
    DomainEntityPrivate* const d = d_func();
    // The names cross here: suspend() aims at PAUSED, while save() aims at SUSPENDED. The proxy is
    // null until _load has run, or when the entity is not a domain.
    if (d->domainProxy && d->status == Vsr::STARTED && d->allowedStatuses.contains(Vsr::PAUSED)) {
        d->domainProxy->begin_suspend(this, &DomainEntity::_suspendSlot);
        return;
    }
    qDebug().noquote() << tr("Aborting 'suspend' operation. Domain %1 (%2) is not currently started")
                              .arg(name(), QString::number(d->id));
}

void DomainEntity::save()
{
    DomainEntityPrivate* const d = d_func();
    if (d->domainProxy && d->status == Vsr::STARTED && d->allowedStatuses.contains(Vsr::SUSPENDED)) {
        d->domainProxy->begin_save(this, &DomainEntity::_saveSlot);
        return;
    }
    qDebug().noquote() << tr("Aborting 'save' operation. Domain %1 (%2) is not currently started")
                              .arg(name(), QString::number(d->id));
}

void DomainEntity::start()
{
    DomainEntityPrivate* const d = d_func();
    // A status that has its own way back to STARTED is handled here. Others, and a domain for
    // which STARTED is not allowed, fall through to the plain start, which accepts STOPPED only
    // and logs anything else. For example, PAUSED with STARTED allowed sends begin_resume, while
    // PAUSED without it ends in the base class's log line.
    if (d->domainProxy && d->allowedStatuses.contains(Vsr::STARTED)) {
        switch (d->status) {
        case Vsr::PAUSED:
            d->domainProxy->begin_resume(this, &DomainEntity::_resumeSlot);
            return;
        case Vsr::SUSPENDED:
            d->domainProxy->begin_restore(this, &DomainEntity::_restoreSlot);
            return;
        case Vsr::PMSUSPENDED:
            d->domainProxy->begin_wakeUp(this, &DomainEntity::_wakeUpSlot);
            return;
        default:
            break;
        }
    }
    Entity::start();
}

// The answer slots act on false alone. On true nothing is stored here: the new status arrives
// through the entity's statusChanged event.
void DomainEntity::_saveSlot(bool result)
{
    if (!result)
        _requestRefused(tr("Unable to save domain %1").arg(name()));
}

void DomainEntity::_restoreSlot(bool result)
{
    if (!result)
        _requestRefused(tr("Unable to restore domain %1").arg(name()));
}

void DomainEntity::_suspendSlot(bool result)
{
    if (!result)
        _requestRefused(tr("Unable to suspend domain %1").arg(name()));
}

void DomainEntity::_resumeSlot(bool result)
{
    if (!result)
        _requestRefused(tr("Unable to resume domain %1").arg(name()));
}

void DomainEntity::_wakeUpSlot(bool result)
{
    if (!result)
        _requestRefused(tr("Unable to wake up domain %1").arg(name()));
}

// ---- immutable domains --------------------------------------------------------

bool DomainEntity::isImmutable() const
{
    const DomainEntry* const entry = domainEntry();
    // The entry's data pointer is tested before the flag is read, so an entry without data counts
    // as not immutable.
    return entry && entry->domainEntryPtr() && entry->isImmutable();
}

void DomainEntity::commitImmutableChanges()
{
    DomainEntityPrivate* const d = d_func();
    if (!d->domainProxy)
        return;
    d->domainProxy->begin_commitImmutableChanges(
        this, [this]() { Q_EMIT immutableChangesCommitted(); },
        // Reported like a failed start: the entity error's texts, or the
        // exception's description.
        [this](QSharedPointer<Ice::Exception> exception) { _startFailedSlot(exception); });
}

// ---- entry --------------------------------------------------------------------

DomainEntry* DomainEntity::domainEntry() const
{
    return qobject_cast<DomainEntry*>(currentEntry());
}

// Bypasses currentEntry(), so snapshots are not taken from a working copy that the user is
// editing. Returns null when there is no entry, when it is of another class or when it has no
// data; the callers turn that into an empty result.
const DomainEntry* DomainEntity::storedDomainEntry() const
{
    const DomainEntry* const entry = qobject_cast<const DomainEntry*>(d_ptr->entry);
    return entry && entry->domainEntryPtr() ? entry : nullptr;
}

QString DomainEntity::currentSnapshotName() const
{
    const DomainEntry* const entry = storedDomainEntry();
    return entry ? entry->currentSnapshotName() : QString();
}

QStringList DomainEntity::snapshotNames() const
{
    QStringList names;
    // Goes through the virtual snapshots(), so a subclass that overrides it also changes the names
    // returned here.
    for (const Vsr::Snapshot& snapshot : snapshots())
        names.append(snapshot.name);
    return names;
}

QList<Vsr::Snapshot> DomainEntity::snapshots() const
{
    const DomainEntry* const entry = storedDomainEntry();
    return entry ? entry->snapshots() : QList<Vsr::Snapshot>();
}

QString DomainEntity::usbControllerVersion() const
{
    const DomainEntry* const entry = domainEntry();
    return entry && entry->domainEntryPtr() ? entry->usbControllerVersion() : QString();
}

// ---- captures -----------------------------------------------------------------

void DomainEntity::createCaptureJob(Vsr::CaptureJobOptions options)
{
    if (!d_ptr->proxy)
        return;
    // The id answered on success is ignored by _createCaptureJobSlot; the capture object is
    // created when the interfaceUsed event arrives. A failure ends in createCaptureJobFailed().
    d_ptr->proxy->begin_startCapture(options, this, &DomainEntity::_createCaptureJobSlot, this,
                                     &DomainEntity::_createCaptureJobFailedSlot);
}

// ---- loading ------------------------------------------------------------------

void DomainEntity::_load(Vsr::EntityQPrx proxy, Topology* topology)
{
    // Must come first: it stores the proxy that is cast below and sets pendingLoads to 10, which
    // would wipe out an earlier increment.
    Entity::_load(proxy, topology);
    DomainEntityPrivate* const d = d_func();
    d->domainProxy = qiceProxyCast<Vsr::ProxyDomain, Vsr::DomainPrx>(d->proxy);
    if (!d->domainProxy)
        return;
    // One more answer to wait for, 11 in all for a domain. Both the success and the failure
    // handler below must settle it, or loaded() would not be emitted.
    ++d->pendingLoads;
    d->domainProxy->begin_getMemoryDumps(
        this,
        [this](Korrin::IntList dumpIds) {
            // Counted before the downloads, so loading waits for the list of ids but not for the
            // dumps. If this is the last answer, _finishLoad connects the dump events here, before
            // the first dump is requested.
            _decrementPendingLoads();
            for (const int dumpId : dumpIds)
                _downloadDump(dumpId);
        },
        _loadFailureHandler("getMemoryDumps"));
}

void DomainEntity::_finishLoad()
{
    DomainEntityPrivate* const d = d_func();
    // The dump events are connected before the base class runs, because that call ends by emitting
    // loaded(). The ids come as Ice::Long and are narrowed to the int keys of the table.
    if (d->domainProxy) {
        Vsr::ProxyDomain* const domain = d->domainProxy.data();
        connect(domain, &Vsr::ProxyDomain::memoryDumpAdded, this,
                [this](Ice::Long dumpId) { _downloadDump(static_cast<Ice::Int>(dumpId)); });
        connect(domain, &Vsr::ProxyDomain::memoryDumpChanged, this,
                [this](Ice::Long dumpId) { _refreshDump(static_cast<Ice::Int>(dumpId)); });
        connect(domain, &Vsr::ProxyDomain::memoryDumpDeleted, this,
                [this](Ice::Long dumpId) { _removeDump(static_cast<Ice::Int>(dumpId)); });
    }
    Entity::_finishLoad();
}

// ---- memory dumps -------------------------------------------------------------

QHash<int, MemoryDump*> DomainEntity::memoryDumps() const
{
    return d_func()->memoryDumps;
}

MemoryDump* DomainEntity::memoryDump(int dumpId) const
{
    // Null for an unknown id, which includes a dump whose download has not finished.
    return d_func()->memoryDumps.value(dumpId, nullptr);
}

bool DomainEntity::hasMemoryDumpInProgress() const
{
    for (const MemoryDump* dump : qAsConst(d_func()->memoryDumps)) {
        if (dump->isInProgress())
            return true;
    }
    return false;
}

QSharedPointer<Vsr::ProxyDomain> DomainEntity::domainProxy() const
{
    return d_func()->domainProxy;
}

void DomainEntity::_downloadDump(Ice::Int dumpId)
{
    DomainEntityPrivate* const d = d_func();
    if (!d->domainProxy)
        return;
    // The answer carries only the proxy, so the id is captured to give the table its key.
    d->domainProxy->begin_getMemoryDumpById(
        dumpId, this, [this, dumpId](Vsr::MemoryDumpPrx prx) { _getMemoryDumpSlot(prx, dumpId); });
}

void DomainEntity::_getMemoryDumpSlot(Vsr::MemoryDumpPrx prx, Ice::Int dumpId)
{
    // A dump that cannot be read is left out; nothing escapes into the
    // event loop.
    if (!prx) {
        qCritical().noquote() << tr("Memory dump %1 of domain %2 is not available").arg(dumpId).arg(name());
        return;
    }
    PrivateSessionAccessor* const accessor = PrivateSessionAccessor::instance();
    MemoryDump* dump = nullptr;
    try {
        const Ice::ObjectAdapterPtr adapter = accessor ? accessor->objectAdapter() : Ice::ObjectAdapterPtr();
        if (!adapter)
            return;
        // The proxy is released through deleteQIceObjectProxy rather than a plain delete, so keep
        // the deleter if this construction is moved.
        const QSharedPointer<Vsr::ProxyMemoryDump> proxy(new Vsr::ProxyMemoryDump(prx, adapter),
                                                         deleteQIceObjectProxy);
        // Building the dump may throw an Ice exception. The table has not been touched at that
        // point, so an earlier object under the same id stays in place.
        dump = new MemoryDump(proxy, dumpId, nullptr);
    } catch (const Ice::Exception& exception) {
        qCritical().noquote() << tr("Unable to read memory dump %1 of domain %2: %3")
                                     .arg(dumpId)
                                     .arg(name(), QString::fromUtf8(exception.what()));
        return;
    }
    DomainEntityPrivate* const d = d_func();
    // An id that is already present, for instance one both listed at load time and announced by an
    // event, gets the new object. The old one goes through deleteLater() so that code still using
    // it in the current event is not left with a dead pointer.
    if (MemoryDump* const previous = d->memoryDumps.value(dumpId, nullptr))
        previous->deleteLater();
    d->memoryDumps.insert(dumpId, dump);
    Q_EMIT memoryDumpAdded(dumpId);
}

void DomainEntity::_refreshDump(Ice::Int dumpId)
{
    // A change to a dump that is not in the table is dropped without a signal.
    MemoryDump* const dump = memoryDump(dumpId);
    if (!dump)
        return;
    try {
        // If the refresh throws, the dump stays in the table and memoryDumpChanged() is not
        // emitted.
        dump->refresh();
    } catch (const Ice::Exception& exception) {
        qCritical().noquote() << tr("Unable to read memory dump %1 of domain %2: %3")
                                     .arg(dumpId)
                                     .arg(name(), QString::fromUtf8(exception.what()));
        return;
    }
    Q_EMIT memoryDumpChanged(dumpId);
}

void DomainEntity::_removeDump(Ice::Int dumpId)
{
    // take() removes the dump before the signal, so a receiver that looks up the id finds nothing.
    // The signal is emitted even for an id that was not in the table.
    if (MemoryDump* const dump = d_func()->memoryDumps.take(dumpId))
        dump->deleteLater();
    Q_EMIT memoryDumpDeleted(dumpId);
}

} // namespace VsrClient
