/*
 * Estimates an entry's demand by looking up its type id in a table of functions, which leads
 * domains to domainResourceDemand.
 */
#include <common/ResourceDemand.h>

#include <IceUtil/Exception.h>

#include <QHash>
#include <QString>

#include <functional>

namespace
{

using Estimator = std::function<ResourceDemand(const Vsr::EntityEntryPtr&)>;

// Filled during static initialisation, read-only afterwards.
const QHash<QString, Estimator>& registry()
{
    // Built on first use, so another static initialiser may already call it.
    static const QHash<QString, Estimator> estimators{
        {QStringLiteral("::Vsr::DomainEntry"), &domainResourceDemand}};
    return estimators;
}

[[maybe_unused]] const bool registryBuilt = !registry().isEmpty();

} // namespace

ResourceDemand resourceDemandOf(const Vsr::EntityEntryPtr& entry)
{
    if(!entry)
    {
        return ResourceDemand();
    }
    // An unknown id yields an empty function, which must be tested because calling it would throw.
    const Estimator estimator = registry().value(QString::fromStdString(entry->ice_id()));
    return estimator ? estimator(entry) : ResourceDemand();
}

ResourceDemand domainResourceDemand(const Vsr::EntityEntryPtr& entry)
{
    const Vsr::DomainEntryPtr domain = Vsr::DomainEntryPtr::dynamicCast(entry);
    if(!domain)
    {
        throw IceUtil::NullHandleException(__FILE__, __LINE__);
    }
    ResourceDemand demand;
    demand.virtualProcessors = domain->vcpuCount;
    // 2047 KiB counts as 1 MiB.
    demand.memoryMiB = domain->memory / 1024;
    return demand;
}
