// What an entity built from an entry would take on a node. Only domains
// demand anything; every other kind gives {0, 0}.
#ifndef COMMON_RESOURCEDEMAND_H
#define COMMON_RESOURCEDEMAND_H

#include <common/entries.h>

#include <QtGlobal>

struct ResourceDemand
{
    qint64 virtualProcessors = 0;
    qint64 memoryMiB = 0;
};

// Looks up the estimator registered for the entry's most-derived Slice type
// id; a null entry or a kind without estimator gives {0, 0}.
ResourceDemand resourceDemandOf(const Vsr::EntityEntryPtr& entry);

// The estimator of "::Vsr::DomainEntry": its processors and its memory in
// whole MiB (KiB / 1024, truncated toward zero). Throws
// IceUtil::NullHandleException for a null entry or one that is no domain.
ResourceDemand domainResourceDemand(const Vsr::EntityEntryPtr& entry);

#endif
