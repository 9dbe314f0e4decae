/*
 * Builds the platform's supporting services one after another and makes each known to the
 * platform, both as an object for the other components and, where clients call it directly, as a
 * proxy in the platform's service list. The nodes and the ISO manager take their initial content
 * from the platform's seed.
 */
#include <localmaster/services/ServicesComponent.h>

#include <localmaster/core/Platform.h>
#include <localmaster/services/IsoManagerI.h>
#include <localmaster/services/JobManagerI.h>
#include <localmaster/services/MacAddressManagerI.h>
#include <localmaster/services/SimulatedNodes.h>
#include <localmaster/services/TraceHub.h>

namespace LocalMaster
{

bool ServicesComponent::install(Platform& platform)
{
    ServiceProxies& services = platform.services();

    TraceHub* traces = new TraceHub(platform, &platform);
    platform.setTraces(traces);
    services.tracer = traces->tracerFor(QLatin1String(TraceHub::MasterSource));

    JobManagerI* jobs = new JobManagerI(platform);
    services.jobManager = platform.serve<Vsr::JobManagerPrx>(jobs, "JobManager");
    platform.setJobs(jobs);

    MacAddressManagerI* macs = new MacAddressManagerI(platform);
    services.macAddressManager = platform.serve<Vsr::MacAddressManagerPrx>(macs, "MacAddressManager");
    platform.setMacs(macs);

    platform.setNodes(new SimulatedNodes(platform, platform.seed(QStringLiteral("nodes")), &platform));

    IsoManagerI* isos = new IsoManagerI(platform);
    // Seeded before it is served, so that a client reaching the ISO manager finds its content
    // loaded.
    isos->seed(platform.seed(QStringLiteral("isos")));
    services.isoManager = platform.serve<Vsr::IsoManagerPrx>(isos, "IsoManager");
    platform.setIsos(isos);
    return true;
}

} // namespace LocalMaster
