/*
 * Adds to EntityI the operations that only domains have. Each run-state change checks the caller's
 * right, then gives _transition() the statuses it accepts and the one it leads to; true means the
 * change has begun, and the status reads BUSY until it ends. Dump calls go to the media store
 * under this entity's id, and the dump signals reach subscribers through private slots that call
 * forwardOne().
 */
#include <localmaster/entity/DomainI.h>

#include <localmaster/core/Platform.h>
#include <localmaster/entity/MediaStore.h>

#include <QMutexLocker>

namespace LocalMaster
{

DomainI::DomainI(Platform& platform, Ice::Long id, Ice::Long topologyId, const Vsr::EntityEntryPtr& entry,
                 MediaStore* media) :
    EntityI(platform, id, topologyId, entry, media)
{
    // Registers the type under the exact spelling that the signal signatures and the forwardOne()
    // calls use, since Qt looks a meta-type up by name.
    qRegisterMetaType<qint64>("::Ice::Long");
    QObject::connect(this, &DomainI::memoryDumpAdded, this, &DomainI::_emit_memoryDumpAdded);
    QObject::connect(this, &DomainI::memoryDumpChanged, this, &DomainI::_emit_memoryDumpChanged);
    QObject::connect(this, &DomainI::memoryDumpDeleted, this, &DomainI::_emit_memoryDumpDeleted);
}

bool DomainI::save(const Ice::Current& current)
{
    if (!_allowed(current, UseRight)) {
        return false;
    }
    // SUSPENDED does not count as running in EntityI, so the console and the captures stop;
    // suspend() leads to PAUSED, which keeps both.
    return _transition({ Vsr::STARTED }, Vsr::SUSPENDED);
}

bool DomainI::restore(const Ice::Current& current)
{
    if (!_allowed(current, UseRight)) {
        return false;
    }
    return _transition({ Vsr::SUSPENDED }, Vsr::STARTED);
}

bool DomainI::suspend(const Ice::Current& current)
{
    if (!_allowed(current, UseRight)) {
        return false;
    }
    return _transition({ Vsr::STARTED }, Vsr::PAUSED);
}

bool DomainI::resume(const Ice::Current& current)
{
    if (!_allowed(current, UseRight)) {
        return false;
    }
    // Narrower than start(), which also accepts PAUSED: a stopped or saved domain is refused here.
    return _transition({ Vsr::PAUSED }, Vsr::STARTED);
}

bool DomainI::wakeUp(const Ice::Current& current)
{
    if (!_allowed(current, UseRight)) {
        return false;
    }
    return _transition({ Vsr::PMSUSPENDED }, Vsr::STARTED);
}

Ice::Int DomainI::startMemoryDump(const QString& dumpName, const Ice::Current& current)
{
    if (!_allowed(current, UseRight)) {
        return -1;
    }
    // A refused dump is a failure to the client only when negative: 0 would
    // read as the id of a job under way.
    const Ice::Int job = media() ? media()->startMemoryDump(id(), dumpName) : 0;
    // Job 7 is answered as 7; 0, which also stands for a missing media store, becomes -1.
    return job > 0 ? job : -1;
}

Vsr::MemoryDumpPrx DomainI::getMemoryDumpById(Ice::Int dumpId, const Ice::Current& current)
{
    if (!_allowed(current, ReadRight)) {
        return Vsr::MemoryDumpPrx();
    }
    // The id must be among this domain's own dumps; another domain's dump gets the same null proxy
    // as an unknown one.
    return media() && media()->memoryDumps(id()).contains(dumpId) ? media()->memoryDump(dumpId)
                                                                   : Vsr::MemoryDumpPrx();
}

Korrin::IntList DomainI::getMemoryDumps(const Ice::Current& current)
{
    if (!_allowed(current, ReadRight)) {
        return Korrin::IntList();
    }
    return media() ? media()->memoryDumps(id()) : Korrin::IntList();
}

void DomainI::commitImmutableChanges(const Ice::Current& current)
{
    if (!_allowed(current, UseRight)) {
        // There is no return value to carry a refusal, so it is thrown.
        throw _refusal();
    }
    const Vsr::DomainEntryPtr domain = Vsr::DomainEntryPtr::dynamicCast(entry());
    if (!domain || !domain->immutable) {
        throw Vsr::EntityError(QStringLiteral("Unable to commit the changes"),
                               QStringLiteral("The domain is not immutable"));
    }
    if (status() != Vsr::STARTED) {
        throw Vsr::EntityError(QStringLiteral("Unable to commit the changes"),
                               QStringLiteral("The domain is not running"));
    }
    // No guest writes to the disks here: there is nothing to carry over.
}

void DomainI::_emit_memoryDumpAdded(::Ice::Long dumpId)
{
    // Signature and type name are plain text that the compiler does not check: a renamed signal
    // must be changed here too.
    forwardOne("memoryDumpAdded(::Ice::Long)", "::Ice::Long", dumpId);
}

void DomainI::_emit_memoryDumpChanged(::Ice::Long dumpId)
{
    forwardOne("memoryDumpChanged(::Ice::Long)", "::Ice::Long", dumpId);
}

void DomainI::_emit_memoryDumpDeleted(::Ice::Long dumpId)
{
    forwardOne("memoryDumpDeleted(::Ice::Long)", "::Ice::Long", dumpId);
}

} // namespace LocalMaster
