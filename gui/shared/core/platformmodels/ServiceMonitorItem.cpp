/*
 * Forwards a monitor row's questions to one ServiceDetails object, so a master or node row shows
 * that object's values as they are at the moment of the call. Nothing is cached: an accessor tests
 * the guarded pointer, then asks the details or returns a default-constructed value. Changes
 * travel the other way, from the details' infoChanged() into the slot inherited from MonitorItem.
 */
#include "ServiceMonitorItem.h"

#include <libvsrclient/ServiceDetails.h>

namespace Cpn
{

// Null details are accepted and give a row of empty values. Qt drops the connection by itself when
// either the details or the row is destroyed, so no disconnect is needed.
ServiceMonitorItem::ServiceMonitorItem(VsrClient::ServiceDetails* details, QObject* parent) :
    MonitorItem(parent), _details(details)
{
    if (details) {
        connect(details, &VsrClient::ServiceDetails::infoChanged, this, &MonitorItem::_infoChangedSlot);
    }
}

VsrClient::ServiceDetails* ServiceMonitorItem::details() const
{
    return _details.data();
}

// Passes the request on and returns no result; a view learns of new values through infoChanged().
// Once the details are deleted the call does nothing.
void ServiceMonitorItem::refresh()
{
    if (_details) {
        _details->refresh();
    }
}

QString ServiceMonitorItem::getName() const
{
    return _details ? _details->name() : QString();
}

QString ServiceMonitorItem::getVersion() const
{
    return _details ? _details->versionText() : QString();
}

// The three record accessors return by value, so a caller's record stays usable after the details
// are gone.
Korrin::VersionInfo ServiceMonitorItem::getVersionInfo() const
{
    return _details ? _details->versionInfo() : Korrin::VersionInfo();
}

Korrin::SystemInfo ServiceMonitorItem::getSystemInfo() const
{
    return _details ? _details->systemInfo() : Korrin::SystemInfo();
}

Korrin::ServiceInfo ServiceMonitorItem::getServiceInfo() const
{
    return _details ? _details->serviceInfo() : Korrin::ServiceInfo();
}

QString ServiceMonitorItem::getServiceAddress() const
{
    return _details ? _details->address() : QString();
}

QString ServiceMonitorItem::getKernel() const
{
    return _details ? _details->kernel() : QString();
}

QString ServiceMonitorItem::getProcessors() const
{
    return _details ? _details->processorsText() : QString();
}

QString ServiceMonitorItem::getMemory() const
{
    return _details ? _details->memoryTotalText() : QString();
}

QString ServiceMonitorItem::getSwap() const
{
    return _details ? _details->swapTotalText() : QString();
}

QString ServiceMonitorItem::getMaxDistributedThreads() const
{
    return _details ? _details->maxDistributedThreads() : QString();
}

QString ServiceMonitorItem::getServerUptime() const
{
    return _details ? _details->systemUptimeText() : QString();
}

QString ServiceMonitorItem::getCpuLoad() const
{
    return _details ? _details->cpuLoadText() : QString();
}

QString ServiceMonitorItem::getMemoryLoad() const
{
    return _details ? _details->memoryUsageText() : QString();
}

QString ServiceMonitorItem::getSwapUsage() const
{
    return _details ? _details->swapUsageText() : QString();
}

QString ServiceMonitorItem::getDiskSpace() const
{
    return _details ? _details->diskTableHtml() : QString();
}

QString ServiceMonitorItem::getServiceUptime() const
{
    return _details ? _details->serviceUptimeText() : QString();
}

} // namespace Cpn
