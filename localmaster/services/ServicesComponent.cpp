#include <localmaster/services/ServicesComponent.h>

#include <localmaster/core/Platform.h>
#include <localmaster/services/IsoManagerI.h>
#include <localmaster/services/JobManagerI.h>
#include <localmaster/services/MacAddressManagerI.h>
#include <localmaster/services/SimulatedNodes.h>
#include <localmaster/services/TraceHub.h>

namespace LocalMaster
{

namespace
{
// The servants belong to the platform: they go with it, after the adapters
// stopped dispatching.
template<class Prx>
Prx serve(Platform& platform, QIceObject* servant, const char* name)
{
    servant->setParent(&platform);
    return Prx::uncheckedCast(platform.add(servant, name));
}
} // namespace

bool ServicesComponent::install(Platform& platform)
{
    ServiceProxies& services = platform.services();

    TraceHub* traces = new TraceHub(platform, &platform);
    platform.setTraces(traces);
    services.tracer = traces->tracerFor(QLatin1String(TraceHub::MasterSource));

    JobManagerI* jobs = new JobManagerI(platform);
    services.jobManager = serve<Vsr::JobManagerPrx>(platform, jobs, "JobManager");
    platform.setJobs(jobs);

    MacAddressManagerI* macs = new MacAddressManagerI(platform);
    services.macAddressManager = serve<Vsr::MacAddressManagerPrx>(platform, macs, "MacAddressManager");
    platform.setMacs(macs);

    platform.setNodes(new SimulatedNodes(platform, platform.seed(QStringLiteral("nodes")), &platform));

    IsoManagerI* isos = new IsoManagerI(platform);
    isos->seed(platform.seed(QStringLiteral("isos")));
    services.isoManager = serve<Vsr::IsoManagerPrx>(platform, isos, "IsoManager");
    platform.setIsos(isos);
    return true;
}

} // namespace LocalMaster
