/*
 * Builds the summary row by asking the master and each listed node for one value and joining the
 * answers into an HTML table. An accessor hands a small lambda to serviceTable() (master and
 * nodes) or nodeTable() (nodes only); these collect the lines anew on each call and pass them to
 * tableHtml(), so no text is kept here. Cell values are inserted as they stand, which leaves
 * escaping to the lambdas. Version, system and service records cannot be joined this way, so those
 * accessors give the master's record after a warning.
 */
#include "MeshMonitorItem.h"

#include "ResourceCache.h"
#include "ResourcePaths.h"

#include <libvsrclient/MasterInformation.h>
#include <libvsrclient/NodeInformation.h>
#include <libvsrclient/PlatformMonitor.h>

#include <QHash>

#include <algorithm>

namespace Cpn
{

namespace
{

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

} // namespace

// Each service's infoChanged() goes to the one inherited slot, so a change in a single service
// makes the whole summary row report a change. With a null monitor nothing is connected and the
// tables read "N/A".
MeshMonitorItem::MeshMonitorItem(VsrClient::PlatformMonitor* monitor, QObject* parent) :
    MonitorItem(parent), _monitor(monitor)
{
    if (!monitor) {
        return;
    }
    if (VsrClient::MasterInformation* master = monitor->masterInformation()) {
        connect(master, &VsrClient::ServiceDetails::infoChanged, this, &MonitorItem::_infoChangedSlot);
    }
    for (VsrClient::NodeInformation* node : monitor->nodeInformations()) {
        if (node) {
            connect(node, &VsrClient::ServiceDetails::infoChanged, this, &MonitorItem::_infoChangedSlot);
        }
    }
}

void MeshMonitorItem::refresh()
{
    if (!_monitor) {
        return;
    }
    if (VsrClient::MasterInformation* master = _monitor->masterInformation()) {
        master->refresh();
    }
    for (VsrClient::NodeInformation* node : _monitor->nodeInformations()) {
        if (node) {
            node->refresh();
        }
    }
}

// Works in two passes: the first settles the value of each row, the second writes the HTML. With
// perServer, the lines (M, address A, "8"), (n1, A, "8"), (n2, B, "4") become "8" for M, "Same
// server as M" for n1 and "4" for n2. Without perServer all three keep their own values.
QString MeshMonitorItem::tableHtml(const QList<TableLine>& lines, bool perServer)
{
    QList<TableLine> rows;
    QHash<QString, QString> serverNames; // address to the first service seen there
    for (const TableLine& line : lines) {
        QString value = line.value;
        if (perServer) {
            const auto first = serverNames.constFind(line.address);
            // Only the first service at an address is entered in the hash, so a third service
            // there is also referred to the one that shows the value, not to another note.
            if (first != serverNames.constEnd()) {
                value = tr("<i>Same server as <b>%1</b></i>").arg(escaped(first.value()));
            } else {
                serverNames.insert(line.address, line.name);
            }
        }
        // The search runs over the rows in a list because their order is the display order, which
        // a hash would not keep. A match changes only the value; position, address and master flag
        // stay those of the earlier line.
        auto row = std::find_if(rows.begin(), rows.end(), [&line](const TableLine& r) { return r.name == line.name; });
        if (row != rows.end()) {
            row->value = value;
        } else {
            TableLine added = line;
            added.value = value;
            rows.append(added);
        }
    }
    if (rows.isEmpty()) {
        return tr("N/A");
    }
    QString html = QStringLiteral("<table class='infoTable' cellspacing='0' width='100%'>");
    for (const TableLine& row : rows) {
        html += row.master ? QStringLiteral("<tr class='master'>") : QStringLiteral("<tr class='node'>");
        // Both texts go into a single arg() call, which fills the two places in one pass. With
        // chained calls, a "%2" inside a service name would be taken for the place of the value.
        html += tr("<th width='1%' align='left'>%1:</th><td>%2</td></tr>").arg(escaped(row.name), row.value);
    }
    html += QStringLiteral("</table>");
    return html;
}

// The master's line has to come first: with perServer the earliest line at an address shows the
// value, so nodes sharing the master's server point to the master. Without a monitor the list
// stays empty and the result is "N/A".
QString MeshMonitorItem::serviceTable(const ServiceValue& value, bool perServer) const
{
    QList<TableLine> lines;
    if (!_monitor) {
        return tableHtml(lines, perServer);
    }
    if (const VsrClient::MasterInformation* master = _monitor->masterInformation()) {
        lines.append({ master->name(), master->address(), value(master), true });
    }
    for (const VsrClient::NodeInformation* node : _monitor->nodeInformations()) {
        if (node) {
            lines.append({ node->name(), node->address(), value(node), false });
        }
    }
    return tableHtml(lines, perServer);
}

QString MeshMonitorItem::nodeTable(const NodeValue& value) const
{
    QList<TableLine> lines;
    if (_monitor) {
        for (const VsrClient::NodeInformation* node : _monitor->nodeInformations()) {
            if (node) {
                lines.append({ node->name(), node->address(), value(node), false });
            }
        }
    }
    return tableHtml(lines, false);
}

// The callers mark their text with QT_TR_NOOP so that it can be collected for translation; the
// lookup happens here at run time. The result is null when the monitor is gone or has no master
// record, and the callers then return a default-constructed record.
const VsrClient::ServiceDetails* MeshMonitorItem::masterForRecord(const char* warning) const
{
    // The translated text is passed as an argument and not as the format, so a percent sign in a
    // translation does no harm.
    qWarning("%s", qPrintable(tr(warning)));
    return _monitor ? _monitor->masterInformation() : nullptr;
}

QString MeshMonitorItem::getName() const
{
    return tr("Mesh summary");
}

QString MeshMonitorItem::getVersion() const
{
    return serviceTable([](const VsrClient::ServiceDetails* s) { return escaped(s->versionText()); }, false);
}

Korrin::VersionInfo MeshMonitorItem::getVersionInfo() const
{
    const VsrClient::ServiceDetails* master = masterForRecord(QT_TR_NOOP("Requested version details is incomplete."));
    return master ? master->versionInfo() : Korrin::VersionInfo();
}

Korrin::SystemInfo MeshMonitorItem::getSystemInfo() const
{
    const VsrClient::ServiceDetails* master = masterForRecord(QT_TR_NOOP("Requested system detail is incomplete."));
    return master ? master->systemInfo() : Korrin::SystemInfo();
}

Korrin::ServiceInfo MeshMonitorItem::getServiceInfo() const
{
    const VsrClient::ServiceDetails* master = masterForRecord(QT_TR_NOOP("Requested service detail is incomplete."));
    return master ? master->serviceInfo() : Korrin::ServiceInfo();
}

QString MeshMonitorItem::getCapabilities() const
{
    return nodeTable([](const VsrClient::NodeInformation* n) { return n->platformsHtml(); });
}

// Not folded by server: every line shows its own address, even where services share one.
QString MeshMonitorItem::getServiceAddress() const
{
    return serviceTable([](const VsrClient::ServiceDetails* s) { return escaped(s->address()); }, false);
}

// The kernel belongs to the machine and not to the service, so perServer is true and services on
// one server do not repeat it. The same holds for processors, memory, swap, load, disk space and
// server uptime below.
QString MeshMonitorItem::getKernel() const
{
    return serviceTable([](const VsrClient::ServiceDetails* s) { return escaped(s->kernel()); }, true);
}

QString MeshMonitorItem::getProcessors() const
{
    return serviceTable([](const VsrClient::ServiceDetails* s) { return s->processorsText(); }, true);
}

QString MeshMonitorItem::getMemory() const
{
    return serviceTable([](const VsrClient::ServiceDetails* s) { return escaped(s->memoryTotalText()); }, true);
}

QString MeshMonitorItem::getSwap() const
{
    return serviceTable([](const VsrClient::ServiceDetails* s) { return escaped(s->swapTotalText()); }, true);
}

QString MeshMonitorItem::getMaxDistributedThreads() const
{
    return serviceTable([](const VsrClient::ServiceDetails* s) { return escaped(s->maxDistributedThreads()); },
                        false);
}

QString MeshMonitorItem::getMaxVirtualProcessors() const
{
    return nodeTable([](const VsrClient::NodeInformation* n) { return escaped(n->maxVirtualProcessorsText()); });
}

QString MeshMonitorItem::getMaxVirtualMemory() const
{
    return nodeTable([](const VsrClient::NodeInformation* n) { return escaped(n->maxMemoryText()); });
}

QString MeshMonitorItem::getServerUptime() const
{
    return serviceTable([](const VsrClient::ServiceDetails* s) { return escaped(s->systemUptimeText()); }, true);
}

QString MeshMonitorItem::getCpuLoad() const
{
    return serviceTable([](const VsrClient::ServiceDetails* s) { return escaped(s->cpuLoadText()); }, true);
}

QString MeshMonitorItem::getMemoryLoad() const
{
    return serviceTable([](const VsrClient::ServiceDetails* s) { return escaped(s->memoryUsageText()); }, true);
}

QString MeshMonitorItem::getSwapUsage() const
{
    return serviceTable([](const VsrClient::ServiceDetails* s) { return escaped(s->swapUsageText()); }, true);
}

// The value is itself an HTML table and is nested in the cell unescaped; escaping it would show
// its tags as text.
QString MeshMonitorItem::getDiskSpace() const
{
    return serviceTable([](const VsrClient::ServiceDetails* s) { return s->diskTableHtml(); }, true);
}

// Unlike the server's uptime, this differs between services on one machine, so each line keeps its
// own value.
QString MeshMonitorItem::getServiceUptime() const
{
    return serviceTable([](const VsrClient::ServiceDetails* s) { return escaped(s->serviceUptimeText()); }, false);
}

// The virtual resource figures come from NodeInformation, which the master's record does not
// offer, so this table and those below have no master line.
QString MeshMonitorItem::getVirtualProcessors() const
{
    return nodeTable([](const VsrClient::NodeInformation* n) { return escaped(n->virtualProcessorsUsageText()); });
}

QString MeshMonitorItem::getVirtualMemoryAllocation() const
{
    return nodeTable([](const VsrClient::NodeInformation* n) { return escaped(n->memoryAllocationUsageText()); });
}

QString MeshMonitorItem::getDefinedEntities() const
{
    return nodeTable([](const VsrClient::NodeInformation* n) { return escaped(n->definedEntityCountText()); });
}

QString MeshMonitorItem::getHybridCards() const
{
    return nodeTable([](const VsrClient::NodeInformation* n) { return escaped(n->hybridPlugsText()); });
}

QPixmap MeshMonitorItem::getPixmap() const
{
    return pixmapFromResource(ICON_MESH_32);
}

QString MeshMonitorItem::getToolTip() const
{
    return tr("Mesh summary");
}

} // namespace Cpn
