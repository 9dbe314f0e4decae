// A live domain: the entity's operations plus the run-state changes that
// only virtual machines have, memory dumps and the commit of an immutable
// domain's changes.
#pragma once

#include <localmaster/entity/EntityI.h>

#include <common/domain.h>

namespace LocalMaster
{

class DomainI : public EntityI, public virtual Vsr::Domain
{
    Q_OBJECT

public:
    DomainI(Platform& platform, Ice::Long id, Ice::Long topologyId, const Vsr::EntityEntryPtr& entry,
            MediaStore* media);

    bool save(const Ice::Current& current) override;
    bool restore(const Ice::Current& current) override;
    bool suspend(const Ice::Current& current) override;
    bool resume(const Ice::Current& current) override;
    bool wakeUp(const Ice::Current& current) override;
    Ice::Int startMemoryDump(const QString& dumpName, const Ice::Current& current) override;
    Vsr::MemoryDumpPrx getMemoryDumpById(Ice::Int dumpId, const Ice::Current& current) override;
    Korrin::IntList getMemoryDumps(const Ice::Current& current) override;
    void commitImmutableChanges(const Ice::Current& current) override;

signals:
    void memoryDumpAdded(::Ice::Long dumpId);
    void memoryDumpChanged(::Ice::Long dumpId);
    void memoryDumpDeleted(::Ice::Long dumpId);

private slots:
    void _emit_memoryDumpAdded(::Ice::Long dumpId);
    void _emit_memoryDumpChanged(::Ice::Long dumpId);
    void _emit_memoryDumpDeleted(::Ice::Long dumpId);
};

} // namespace LocalMaster
