// The live object of a virtual machine (a domain) placed in an open
// topology. On top of the live entity it offers the domain's own run-state
// changes (suspend in memory, save to disk, and, in place of a plain start,
// resume, restore or wake-up), packet captures, the commit of an immutable
// domain's changes, the domain's memory dumps (a table that follows the
// platform's dump events) and read access to the snapshots, current
// snapshot, USB controller version and immutable flag of its entry. GUI
// thread only.
#ifndef VSRCLIENT_DOMAINENTITY_H
#define VSRCLIENT_DOMAINENTITY_H

#include <libvsrclient/entity/Entity.h>

#include <common/proxies_domain.h>

#include <QHash>
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

namespace VsrClient
{

class DomainEntry;
class MemoryDump;

class DomainEntityPrivate : public EntityPrivate
{
public:
    DomainEntityPrivate();
    // Deletes the dump objects.
    ~DomainEntityPrivate() override;

    // The domain's memory dumps by dump id; owned.
    QHash<int, MemoryDump*> memoryDumps;
    // The entity's proxy seen as a domain; set by _load.
    QSharedPointer<Vsr::ProxyDomain> domainProxy;
};

class DomainEntity : public Entity
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit DomainEntity(QObject* parent = nullptr);
    ~DomainEntity() override;

    // STARTED to PAUSED, when the platform allows it.
    void suspend();
    // STARTED to SUSPENDED (saved to disk), when the platform allows it.
    void save();
    // Resumes a paused domain, restores a saved one and wakes up one
    // suspended by its guest, when the platform allows STARTED; otherwise a
    // plain start.
    void start() override;

    // The immutable flag of the current entry.
    bool isImmutable() const;
    // Asks the platform to commit the changes of an immutable domain;
    // immutableChangesCommitted() follows when it has.
    void commitImmutableChanges();

    // The dump objects stay owned by the domain.
    QHash<int, MemoryDump*> memoryDumps() const;
    MemoryDump* memoryDump(int dumpId) const;
    // True while one of the dumps is being written.
    bool hasMemoryDumpInProgress() const;
    // New dumps are started through it (startMemoryDump); they arrive
    // through memoryDumpAdded().
    QSharedPointer<Vsr::ProxyDomain> domainProxy() const;

    // The current entry as a domain entry; null for another class.
    DomainEntry* domainEntry() const;
    // Read from the entry itself, not from a working copy.
    virtual QString currentSnapshotName() const;
    // The snapshot names in the entry's order.
    virtual QStringList snapshotNames() const;
    virtual QList<Vsr::Snapshot> snapshots() const;
    // The current entry's USB controller version, as the entry holds it.
    virtual QString usbControllerVersion() const;

    // Sends the capture request whatever the status: the platform decides.
    void createCaptureJob(Vsr::CaptureJobOptions options) override;
    // Also asks the domain for its memory dumps.
    void _load(Vsr::EntityQPrx proxy, Topology* topology) override;

Q_SIGNALS:
    // Emitted once the table holds the change.
    void memoryDumpAdded(Ice::Int dumpId);
    void memoryDumpChanged(Ice::Int dumpId);
    void memoryDumpDeleted(Ice::Int dumpId);
    void immutableChangesCommitted();

protected:
    // Follows the dump events, then finishes loading.
    void _finishLoad() override;
    // Fetches the dump of that id and adds it to the table.
    void _downloadDump(Ice::Int dumpId);

protected Q_SLOTS:
    void _saveSlot(bool result);
    void _restoreSlot(bool result);
    void _suspendSlot(bool result);
    void _resumeSlot(bool result);
    void _wakeUpSlot(bool result);
    void _getMemoryDumpSlot(Vsr::MemoryDumpPrx prx, Ice::Int dumpId);
    void _refreshDump(Ice::Int dumpId);
    void _removeDump(Ice::Int dumpId);

private:
    DomainEntityPrivate* d_func() const;
    const DomainEntry* storedDomainEntry() const;
};

} // namespace VsrClient

#endif // VSRCLIENT_DOMAINENTITY_H
