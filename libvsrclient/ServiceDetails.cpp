/*
 * Caches the version, system and service records of one service and turns them into plain and HTML
 * display texts. The getters read the private part, which the derived class builds and this base
 * deletes. Fresh records enter through two slots that compare the answer with the cached copy and
 * emit infoChanged() only on a difference. refresh() starts both requests through virtuals of the
 * derived class, and sessionObjectAdapter() hands out the adapter its proxies need, or null when
 * there is none.
 */
#include <libvsrclient/ServiceDetails.h>

#include <libvsrclient/Formatting.h>
#include <libvsrclient/PrivateSessionAccessor.h>

#include <QtIce/QIceCallFailureLogger.h>

#include <QDebug>

namespace VsrClient
{

namespace
{

// The comparison is exact: a used amount that moved by one unit already makes the disk, and with
// it the whole system record, count as changed.
bool sameDisk(const Korrin::DiskInfo& a, const Korrin::DiskInfo& b)
{
    return a.device == b.device && a.mountPoint == b.mountPoint && a.total == b.total && a.used == b.used
           && a.available == b.available && a.usedPercent == b.usedPercent;
}

// Member by member; a NaN load or percentage equals nothing.
bool sameSystemInfo(const Korrin::SystemInfo& a, const Korrin::SystemInfo& b)
{
    if (a.kernel != b.kernel || a.processors != b.processors || a.uptime != b.uptime || !(a.cpuLoad == b.cpuLoad)
        || a.freeMemory != b.freeMemory || a.totalMemory != b.totalMemory || a.freeSwap != b.freeSwap
        || a.totalSwap != b.totalSwap || a.disks.size() != b.disks.size()) {
        return false;
    }
    // The size check above makes i valid in both lists. Disks are compared by position, so the
    // same disks reported in another order count as a change.
    for (int i = 0; i < a.disks.size(); ++i) {
        if (!sameDisk(a.disks.at(i), b.disks.at(i))) {
            return false;
        }
    }
    return true;
}

bool sameServiceInfo(const Korrin::ServiceInfo& a, const Korrin::ServiceInfo& b)
{
    return a.key == b.key && a.name == b.name && a.description == b.description && a.address == b.address
           && a.hostName == b.hostName && a.threadPoolSizeMax == b.threadPoolSizeMax && a.uptime == b.uptime;
}

} // namespace

ServiceDetailsPrivate::ServiceDetailsPrivate() = default;

ServiceDetailsPrivate::~ServiceDetailsPrivate() = default;

ServiceDetails::ServiceDetails(ServiceDetailsPrivate* d, QObject* parent) : QObject(parent), d_ptr(d)
{
}

ServiceDetails::~ServiceDetails()
{
    // The virtual destructor of the private part lets this delete destroy the derived class's
    // extension too. It runs after the derived destructor's body, which must therefore not delete
    // d_ptr itself.
    delete d_ptr;
}

Korrin::VersionInfo ServiceDetails::versionInfo() const
{
    return d_ptr->versionInformation;
}

QString ServiceDetails::version() const
{
    return d_ptr->versionInformation.version;
}

QString ServiceDetails::versionTag() const
{
    return d_ptr->versionInformation.label;
}

QString ServiceDetails::revision() const
{
    return d_ptr->versionInformation.revision;
}

QString ServiceDetails::versionText() const
{
    // Empty parts leave no stray blanks or brackets: version "2.4", tag "beta" and revision "1234"
    // give "2.4 beta (rev 1234)", and without a tag "2.4 (rev 1234)".
    QString text = version();
    if (!versionTag().isEmpty()) {
        text += QStringLiteral(" %1").arg(versionTag());
    }
    if (!revision().isEmpty()) {
        text += QStringLiteral(" (rev %1)").arg(revision());
    }
    return text;
}

Korrin::SystemInfo ServiceDetails::systemInfo() const
{
    return d_ptr->systemInformation;
}

Korrin::ServiceInfo ServiceDetails::serviceInfo() const
{
    return d_ptr->serviceInformation;
}

QString ServiceDetails::key() const
{
    return textOrDefault(d_ptr->serviceInformation.key, QString());
}

QString ServiceDetails::name() const
{
    return textOrDefault(d_ptr->serviceInformation.name, key());
}

QString ServiceDetails::description() const
{
    return textOrDefault(d_ptr->serviceInformation.description, QStringLiteral(""));
}

QString ServiceDetails::address() const
{
    return textOrDefault(d_ptr->serviceInformation.address, QString());
}

QString ServiceDetails::maxDistributedThreads() const
{
    return textOrDefault(d_ptr->serviceInformation.threadPoolSizeMax, QString());
}

QString ServiceDetails::kernel() const
{
    return d_ptr->systemInformation.kernel;
}

QStringList ServiceDetails::processors() const
{
    return d_ptr->systemInformation.processors;
}

QString ServiceDetails::processorsText() const
{
    QStringList lines;
    for (const QString& processor : d_ptr->systemInformation.processors) {
        // Each description is escaped before joining; escaping the joined text would also turn the
        // <br/> separators into visible characters.
        lines.append(processor.toHtmlEscaped());
    }
    return lines.join(QStringLiteral("<br/>"));
}

int ServiceDetails::systemUptime() const
{
    return d_ptr->systemInformation.uptime;
}

QString ServiceDetails::systemUptimeText() const
{
    return formatUptime(d_ptr->systemInformation.uptime);
}

double ServiceDetails::cpuLoad() const
{
    return d_ptr->systemInformation.cpuLoad;
}

QString ServiceDetails::cpuLoadText() const
{
    return formatPercent(d_ptr->systemInformation.cpuLoad);
}

qint64 ServiceDetails::memoryFree() const
{
    return d_ptr->systemInformation.freeMemory;
}

qint64 ServiceDetails::memoryTotal() const
{
    return d_ptr->systemInformation.totalMemory;
}

qint64 ServiceDetails::swapFree() const
{
    return d_ptr->systemInformation.freeSwap;
}

qint64 ServiceDetails::swapTotal() const
{
    return d_ptr->systemInformation.totalSwap;
}

QString ServiceDetails::memoryFreeText() const
{
    return formatSize(memoryFree(), 1, 1024);
}

QString ServiceDetails::memoryTotalText() const
{
    return formatSize(memoryTotal(), 1, 1024);
}

QString ServiceDetails::swapFreeText() const
{
    return formatSize(swapFree(), 1, 1024);
}

QString ServiceDetails::swapTotalText() const
{
    return formatSize(swapTotal(), 1, 1024);
}

QString ServiceDetails::memoryUsageText() const
{
    // The record holds free memory, not used memory, so usage is derived: a total of 8000 with
    // 2000 free is passed on as 6000 of 8000.
    return formatUsage(memoryTotal() - memoryFree(), memoryTotal());
}

QString ServiceDetails::swapUsageText() const
{
    return formatUsage(swapTotal() - swapFree(), swapTotal());
}

QString ServiceDetails::diskTableHtml() const
{
    const QList<Korrin::DiskInfo>& disks = d_ptr->systemInformation.disks;
    if (disks.isEmpty()) {
        return QString();
    }
    // The header fixes the column order Disk, Total, Used, %, Free. The row arguments below must
    // keep it, with the available amount last although it follows the used amount in the record.
    QString html = QStringLiteral("<table class='diskTable' cellspacing='0' width='100%'>"
                                  "<tr><td><b>Disk</b> </td><td><b>Total</b> </td><td><b>Used</b> </td>"
                                  "<td><b>%</b> </td><td><b>Free</b></td>");
    // The percentage is printed with six significant digits and no trailing zeros: 45.5 gives
    // "45.5%" and 12.3456789 gives "12.3457%".
    for (const Korrin::DiskInfo& disk : disks) {
        // One pass: a "%1" in a mount point is not expanded again.
        html += QStringLiteral("<tr><td><b>%1</b> </td><td>%2</td><td>%3</td><td>%4</td><td>%5</td></tr>")
                    .arg(disk.mountPoint.toHtmlEscaped(), formatSize(disk.total, 1, 1024),
                         formatSize(disk.used, 1, 1024),
                         QString::number(disk.usedPercent, 'g', 6) + QLatin1Char('%'),
                         formatSize(disk.available, 1, 1024));
    }
    html += QStringLiteral("</table>");
    return html;
}

int ServiceDetails::serviceUptime() const
{
    return d_ptr->serviceInformation.uptime;
}

QString ServiceDetails::serviceUptimeText() const
{
    return formatUptime(d_ptr->serviceInformation.uptime);
}

Ice::ObjectAdapterPtr ServiceDetails::sessionObjectAdapter()
{
    PrivateSessionAccessor* accessor = PrivateSessionAccessor::instance();
    // There are two ways to fail: no accessor or adapter, or an Ice exception from asking for it.
    // Both end in a warning and null, so a caller has only null to check for.
    try {
        if (const Ice::ObjectAdapterPtr adapter = accessor ? accessor->objectAdapter() : nullptr) {
            return adapter;
        }
    } catch (const Ice::Exception& e) {
        qWarning().noquote() << tr("No session to follow the service with: %1")
                                    .arg(QIceCallFailureLogger::exceptionName(e));
        return nullptr;
    }
    qWarning().noquote() << tr("No session to follow the service with");
    return nullptr;
}

void ServiceDetails::refresh()
{
    requestSystemInfo();
    requestServiceInfo();
}

void ServiceDetails::_remoteMethodFailedSlot(QSharedPointer<Ice::Exception> exception)
{
    // A failed request leaves the cached details as they were and emits nothing; a null exception
    // is logged with an empty name.
    qCritical().noquote() << tr("Caught Ice exception: %1")
                                 .arg(exception ? QIceCallFailureLogger::exceptionName(*exception) : QString());
}

void ServiceDetails::_getSystemInfoSlot(::Korrin::SystemInfo systemInformation)
{
    // A NaN load or disk percentage makes this test fail on each answer, so such a record is
    // stored and signalled every time.
    if (sameSystemInfo(systemInformation, d_ptr->systemInformation)) {
        return;
    }
    // Stored before the signal, because receivers read the new values back through the getters.
    d_ptr->systemInformation = systemInformation;
    emit infoChanged();
}

void ServiceDetails::_getServiceInfoSlot(::Korrin::ServiceInfo serviceInformation)
{
    // The uptime takes part in the comparison, so an answer in which only the uptime has advanced
    // still emits infoChanged().
    if (sameServiceInfo(serviceInformation, d_ptr->serviceInformation)) {
        return;
    }
    d_ptr->serviceInformation = serviceInformation;
    emit infoChanged();
}

} // namespace VsrClient
