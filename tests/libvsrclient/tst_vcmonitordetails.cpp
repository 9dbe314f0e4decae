// The texts of the monitoring panes, without a platform: the details of a
// service (names and their defaults, version, memory, processors, disks),
// of a node (resources, plugs, platforms) and the node monitor's samples,
// fed as the answers and pushes would feed them. Server texts that go into
// HTML come out escaped.
#include <libvsrclient/NodeInformation.h>
#include <libvsrclient/NodeMonitor.h>
#include <libvsrclient/ServiceDetails.h>

#include <common/monitoring.h>

#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <functional>
#include <limits>

using VsrClient::NodeInformation;
using VsrClient::NodeMonitor;
using VsrClient::ServiceDetails;
using VsrClient::ServiceDetailsPrivate;

namespace
{

// Service details whose cache the test fills; the refresh answers are
// handed in as the proxy would deliver them.
class Details : public ServiceDetails
{
public:
    // The private object is handed to the base and its pointer is also kept in data, so whatever a
    // test writes through data is what the getters of the base read. The default argument gives
    // each instance a cache of its own.
    explicit Details(ServiceDetailsPrivate* d = new ServiceDetailsPrivate) : ServiceDetails(d, nullptr), data(d) {}

    // Both requests do nothing, so no proxy is needed and a request cannot alter the cache; in
    // these tests it changes only through data or the two answer methods below.
    void requestSystemInfo() override {}
    void requestServiceInfo() override {}

    // Unlike the node slots further down, which are invoked by name, these two are reachable from
    // a subclass and can be called directly.
    void answerSystemInfo(const Korrin::SystemInfo& info) { _getSystemInfoSlot(info); }
    void answerServiceInfo(const Korrin::ServiceInfo& info) { _getServiceInfoSlot(info); }

    ServiceDetailsPrivate* const data;
};

Korrin::DiskInfo disk(const QString& mountPoint, qint64 total, qint64 used, double percent)
{
    Korrin::DiskInfo d;
    d.device = QStringLiteral("/dev/sda1");
    d.mountPoint = mountPoint;
    d.total = total;
    d.used = used;
    d.available = total - used;
    d.usedPercent = percent;
    return d;
}

// The baseline for the refresh cases. They alter the second processor and the first disk by index,
// so at least two processors and one disk must stay in here.
Korrin::SystemInfo systemInfo()
{
    Korrin::SystemInfo info;
    info.kernel = QStringLiteral("Linux 6.1.0");
    info.processors = QStringList{ QStringLiteral("Xeon"), QStringLiteral("Xeon") };
    // Taken as seconds this is 1 day, 02:03:04, from 86400 + 7200 + 180 + 4.
    info.uptime = 93784;
    info.cpuLoad = 12.5;
    info.totalMemory = 8388608;
    info.freeMemory = 2097152;
    info.totalSwap = 1048576;
    info.freeSwap = 1048576;
    info.disks.append(disk(QStringLiteral("/"), 2097152, 1048576, 50.0));
    return info;
}

// The baseline for the service answers. The thread count is text, not a number, and the uptime of
// 59 seconds must show as 00:00:59.
Korrin::ServiceInfo serviceInfo()
{
    Korrin::ServiceInfo info;
    info.key = QStringLiteral("node-1");
    info.name = QStringLiteral("Node one");
    info.description = QStringLiteral("rack 3");
    info.address = QStringLiteral("10.0.0.3");
    info.hostName = QStringLiteral("n1.lab");
    info.threadPoolSizeMax = QStringLiteral("8");
    info.uptime = 59;
    return info;
}

// The two limits come first, then the two allocated amounts, each pair as processors before memory
// in KiB. All four are qint64, so swapped arguments would compile without a warning. No plug is
// set here; tests that need one insert it afterwards.
VsrNode::ResourceInfo resources(qint64 maxProcessors, qint64 maxMemory, qint64 processors, qint64 memory)
{
    VsrNode::ResourceInfo info;
    info.maxVirtualProcessors = maxProcessors;
    info.maxVirtualMemory = maxMemory;
    info.allocatedVirtualProcessors = processors;
    info.allocatedVirtualMemory = memory;
    info.definedEntities = 0;
    return info;
}

Vsr::PlatformInfo platform(const QString& name, bool available, const QString& reason = QString())
{
    Vsr::PlatformInfo info;
    info.name = name;
    info.available = available;
    info.reason = reason;
    return info;
}

// The node's private answer and push slots, called as the proxy calls them.
void answerResources(NodeInformation& node, const VsrNode::ResourceInfo& info)
{
    // The slot is found by its name and by the type name written in Q_ARG, so that spelling has to
    // match the slot's declaration, leading colons included; otherwise the call returns false and
    // the check fails. The direct connection runs the slot before this returns, so callers can
    // compare at once. A failed QVERIFY leaves only this helper, not the test function that called
    // it.
    QVERIFY(QMetaObject::invokeMethod(&node, "_getResourceInfoSlot", Qt::DirectConnection,
                                      Q_ARG(::VsrNode::ResourceInfo, info)));
}

void pushResources(NodeInformation& node, const VsrNode::ResourceInfo& info)
{
    // The push goes to a different slot from the refresh answer, and its argument type is written
    // without the leading colons.
    QVERIFY(QMetaObject::invokeMethod(&node, "_resourceInfoChangedSlot", Qt::DirectConnection,
                                      Q_ARG(VsrNode::ResourceInfo, info)));
}

void answerPlatforms(NodeInformation& node, const Vsr::PlatformInfoMap& platforms)
{
    QVERIFY(QMetaObject::invokeMethod(&node, "_loadPlatformsSlot", Qt::DirectConnection,
                                      Q_ARG(::Vsr::PlatformInfoMap, platforms)));
}

void pushMonitoringData(NodeMonitor& monitor, const Vsr::EntityMonitorDataMap& data)
{
    QVERIFY(QMetaObject::invokeMethod(&monitor, "_entityDataChangedSlot", Qt::DirectConnection,
                                      Q_ARG(Vsr::EntityMonitorDataMap, data)));
}

} // namespace

class tst_VcMonitorDetails : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs names() once per row of this table, pairing the two by the _data suffix. The
    // "null" row differs from "neither" in passing null strings rather than empty ones; both must
    // end in the same fallback.
    void names_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expectedKey");
        QTest::addColumn<QString>("expectedName");
        QTest::newRow("both") << "node-1" << "Node one" << "node-1" << "Node one";
        QTest::newRow("no name") << "node-1" << "" << "node-1" << "node-1";
        QTest::newRow("neither") << "" << "" << "Default" << "Default";
        QTest::newRow("null") << QString() << QString() << "Default" << "Default";
        // The fallback runs one way only: a missing name borrows the key, but a missing key never
        // borrows the name.
        QTest::newRow("name only") << "" << "Node one" << "Default" << "Node one";
    }

    // Key and name fall back to "Default"; the name to the key first.
    void names()
    {
        QFETCH(QString, key);
        QFETCH(QString, name);
        Details details;
        // The strings are written straight into the cache, so the getters are tested without any
        // answer having arrived.
        details.data->serviceInformation.key = key;
        details.data->serviceInformation.name = name;
        QTEST(details.key(), "expectedKey");
        QTEST(details.name(), "expectedName");
    }

    // An empty description stays empty; an empty address or thread count
    // is shown as "Default". Before any answer every text has its initial
    // value.
    void defaultsBeforeAnyAnswer()
    {
        Details details;
        QCOMPARE(details.description(), QString(""));
        // QCOMPARE treats a null and an empty QString as equal, so the line above would pass for
        // either; this check pins down that the description is empty but not null.
        QVERIFY(!details.description().isNull());
        QCOMPARE(details.address(), QStringLiteral("Default"));
        QCOMPARE(details.maxDistributedThreads(), QStringLiteral("Default"));
        QCOMPARE(details.versionText(), QString());
        QCOMPARE(details.systemUptimeText(), QStringLiteral("0 day(s), 00:00:00"));
        QCOMPARE(details.serviceUptimeText(), QStringLiteral("0 day(s), 00:00:00"));
        QCOMPARE(details.processorsText(), QString());
        QCOMPARE(details.diskTableHtml(), QString());

        // Replacing the whole service part shows that the texts are worked out from the cache on
        // each call, since the same object returned the defaults a moment ago.
        details.data->serviceInformation = serviceInfo();
        QCOMPARE(details.description(), QStringLiteral("rack 3"));
        QCOMPARE(details.address(), QStringLiteral("10.0.0.3"));
        QCOMPARE(details.maxDistributedThreads(), QStringLiteral("8"));
        QCOMPARE(details.serviceUptimeText(), QStringLiteral("0 day(s), 00:00:59"));
    }

    void versionText_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("revision");
        QTest::addColumn<QString>("expected");
        // An empty part takes its separator with it: without a tag there is no double space, and
        // without a revision there are no empty brackets.
        QTest::newRow("revision only") << "1.2.0" << "" << "4f2a" << "1.2.0 (rev 4f2a)";
        QTest::newRow("all three") << "3.8.1" << "MIRAL" << "local" << "3.8.1 MIRAL (rev local)";
        QTest::newRow("tag only") << "3.8.1" << "MIRAL" << "" << "3.8.1 MIRAL";
        QTest::newRow("nothing") << "" << "" << "" << "";
        // Guards against filling the text by chained arg() calls, which would also replace markers
        // inside text already inserted. With these values "%1 %2 (rev %3)" would turn into "%2 %2
        // (rev %3)" and then "%3 %3 (rev %3)".
        QTest::newRow("percent signs kept") << "%1" << "%2" << "%3" << "%1 %2 (rev %3)";
    }

    void versionText()
    {
        QFETCH(QString, version);
        QFETCH(QString, tag);
        QFETCH(QString, revision);
        Details details;
        details.data->versionInformation.version = version;
        // The tag column feeds the member called label.
        details.data->versionInformation.label = tag;
        details.data->versionInformation.revision = revision;
        QTEST(details.versionText(), "expected");
    }

    void memoryTexts_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("free");
        QTest::addColumn<QString>("usage");
        QTest::addColumn<QString>("totalText");
        // Used is total minus free: 8388608 - 2097152 = 6291456 KiB, which is 6.00 GiB and 75.0 %
        // of the total.
        QTest::newRow("8 GiB, 2 free") << qint64(8388608) << qint64(2097152) << "6.00 GiB (75.0 %) of 8.00 GiB"
                                       << "8.00 GiB";
        // 4 TiB in KiB: the used amount does not fit 32 bits.
        QTest::newRow("beyond 2 TiB") << qint64(4294967296) << qint64(1073741824)
                                      << "3.00 TiB (75.0 %) of 4.00 TiB" << "4.00 TiB";
        // Each amount picks its own unit: nothing used stays in KiB, while 1024 KiB already moves
        // up to 1.00 MiB.
        QTest::newRow("all free") << qint64(1024) << qint64(1024) << "0.00 KiB (0.0 %) of 1.00 MiB" << "1.00 MiB";
    }

    void memoryTexts()
    {
        QFETCH(qint64, total);
        QFETCH(qint64, free);
        Details details;
        // Memory and swap get the same figures, so one expected text per row covers both pairs of
        // getters.
        details.data->systemInformation.totalMemory = total;
        details.data->systemInformation.freeMemory = free;
        details.data->systemInformation.totalSwap = total;
        details.data->systemInformation.freeSwap = free;
        QTEST(details.memoryUsageText(), "usage");
        QTEST(details.swapUsageText(), "usage");
        QTEST(details.memoryTotalText(), "totalText");
        QTEST(details.swapTotalText(), "totalText");
    }

    // The processors one per line, their descriptions escaped.
    void processorsText()
    {
        Details details;
        // Only the processor descriptions may be escaped. The line breaks between them have to
        // reach the pane as markup, so they must be added after the escaping.
        details.data->systemInformation.processors =
            QStringList{ QStringLiteral("Xeon"), QStringLiteral("<img src=x onerror=alert(1)> & co") };
        QCOMPARE(details.processorsText(),
                 QStringLiteral("Xeon<br/>&lt;img src=x onerror=alert(1)&gt; &amp; co"));
        // The plain list still has one entry per processor; joining and escaping belong to the
        // text alone.
        QCOMPARE(details.processors().size(), 2);
    }

    // The disks in list order, one row each; the mount point escaped and
    // substituted in one pass with the other cells.
    void diskTable()
    {
        // The header leaves the table open; the expected texts append their rows and the closing
        // tag. Without disks the result is an empty string, not a table with only a header.
        const QString header = QStringLiteral(
            "<table class='diskTable' cellspacing='0' width='100%'><tr><td><b>Disk</b> </td><td><b>Total</b> </td>"
            "<td><b>Used</b> </td><td><b>%</b> </td><td><b>Free</b></td>");
        // In the first row 891289 KiB is below 1 GiB and so shows as 870.40 MiB, while the
        // remaining 1205863 KiB show as 1.15 GiB. Percentages carry at most six significant digits
        // without trailing zeros: 42.5, 100, 33.3333. The mount point "/mnt/%2" would swallow a
        // later cell if the cells were inserted one after another.
        const struct
        {
            const char* tag;
            QList<Korrin::DiskInfo> disks;
            QString expected;
        } cases[] = {
            { "no disk", {}, QString() },
            { "two disks, in order",
              { disk(QStringLiteral("/"), 2097152, 891289, 42.5), disk(QStringLiteral("/data"), 1024, 1024, 100) },
              header
                  + QStringLiteral("<tr><td><b>/</b> </td><td>2.00 GiB</td><td>870.40 MiB</td><td>42.5%</td>"
                                   "<td>1.15 GiB</td></tr>"
                                   "<tr><td><b>/data</b> </td><td>1.00 MiB</td><td>1.00 MiB</td><td>100%</td>"
                                   "<td>0.00 KiB</td></tr></table>") },
            { "percent sign in the mount point",
              { disk(QStringLiteral("/mnt/%2"), 1, 0, 0) },
              header
                  + QStringLiteral("<tr><td><b>/mnt/%2</b> </td><td>1.00 KiB</td><td>0.00 KiB</td><td>0%</td>"
                                   "<td>1.00 KiB</td></tr></table>") },
            { "markup in the mount point",
              { disk(QStringLiteral("/mnt/</td><script>x</script>&"), 1, 0, 100.0 / 3) },
              header
                  + QStringLiteral("<tr><td><b>/mnt/&lt;/td&gt;&lt;script&gt;x&lt;/script&gt;&amp;</b> </td>"
                                   "<td>1.00 KiB</td><td>0.00 KiB</td><td>33.3333%</td><td>1.00 KiB</td></tr>"
                                   "</table>") },
        };
        for (const auto& c : cases) {
            Details details;
            details.data->systemInformation.disks = c.disks;
            // The inner brackets are needed: the tag is a plain char pointer and can only be
            // joined to a QString, not to the literal ": ". The message names the case and shows
            // the actual table.
            QVERIFY2(details.diskTableHtml() == c.expected, qPrintable(c.tag + (": " + details.diskTableHtml())));
        }
    }

    // A refresh answer replaces the cache and announces it only when it
    // differs from what is cached; a NaN load equals nothing, not even
    // itself.
    void refreshedSystemInfo()
    {
        const Korrin::SystemInfo same = systemInfo();
        // Each case alters a copy of the baseline and states how often infoChanged must be
        // emitted, 0 or 1. The cases reach into the lists as well, so a comparison of list sizes
        // alone would not be enough.
        const struct
        {
            const char* tag;
            std::function<void(Korrin::SystemInfo&)> change;
            int changes;
        } cases[] = {
            { "equal", [](Korrin::SystemInfo&) {}, 0 },
            { "one disk's percentage", [](Korrin::SystemInfo& i) { i.disks[0].usedPercent = 50.5; }, 1 },
            { "one more disk", [](Korrin::SystemInfo& i) { i.disks.append(i.disks.first()); }, 1 },
            { "one processor", [](Korrin::SystemInfo& i) { i.processors[1] = QStringLiteral("Opteron"); }, 1 },
            { "free swap", [](Korrin::SystemInfo& i) { i.freeSwap -= 1; }, 1 },
            { "uptime", [](Korrin::SystemInfo& i) { i.uptime += 1; }, 1 },
            { "NaN load", [](Korrin::SystemInfo& i) { i.cpuLoad = std::numeric_limits<double>::quiet_NaN(); }, 1 },
        };
        for (const auto& c : cases) {
            Korrin::SystemInfo answer = same;
            c.change(answer);
            Details details;
            // Assigning the cache directly emits nothing, so the spy below counts only what the
            // answer causes.
            details.data->systemInformation = same;
            if (std::isnan(answer.cpuLoad)) {
                // The NaN cached as well: the answer still differs.
                details.data->systemInformation.cpuLoad = answer.cpuLoad;
            }
            QSignalSpy changed(&details, &ServiceDetails::infoChanged);
            details.answerSystemInfo(answer);
            QVERIFY2(changed.size() == c.changes, c.tag);
            // The cache must match the answer whether or not it was announced. The processor load
            // is left out because a NaN would fail any equality check, even when stored correctly.
            QVERIFY2(details.systemInfo().disks.size() == answer.disks.size(), c.tag);
            QVERIFY2(details.systemInfo().disks.first().usedPercent == answer.disks.first().usedPercent, c.tag);
            QVERIFY2(details.processors() == answer.processors, c.tag);
            QVERIFY2(details.systemUptime() == answer.uptime, c.tag);
        }
    }

    // The same rule for the service part: an equal answer is silent, and a single differing field
    // is enough for one announcement. An uptime that moved on by one second counts as a
    // difference.
    void refreshedServiceInfo()
    {
        const struct
        {
            const char* tag;
            std::function<void(Korrin::ServiceInfo&)> change;
            int changes;
        } cases[] = {
            { "equal", [](Korrin::ServiceInfo&) {}, 0 },
            { "one second more", [](Korrin::ServiceInfo& i) { i.uptime += 1; }, 1 },
            { "host name", [](Korrin::ServiceInfo& i) { i.hostName = QStringLiteral("n2.lab"); }, 1 },
        };
        for (const auto& c : cases) {
            Korrin::ServiceInfo answer = serviceInfo();
            c.change(answer);
            Details details;
            // Both sides are built by separate calls to serviceInfo(), so the "equal" case
            // compares by value and not by identity.
            details.data->serviceInformation = serviceInfo();
            QSignalSpy changed(&details, &ServiceDetails::infoChanged);
            details.answerServiceInfo(answer);
            QVERIFY2(changed.size() == c.changes, c.tag);
            QVERIFY2(details.serviceUptime() == answer.uptime, c.tag);
            QVERIFY2(details.serviceInfo().hostName == answer.hostName, c.tag);
        }
    }

    // Memory in KiB, as the node announces it.
    void nodeResources()
    {
        // In the first case 3 of 8 processors give 37.5 %, and 524288 of 2097152 KiB give 512.00
        // MiB and 25.0 %. The last case has 8589934592 KiB, or 8.00 TiB, whose value and allocated
        // half both exceed 32 bits.
        const struct
        {
            const char* tag;
            VsrNode::ResourceInfo info;
            QString processors;
            QString maxMemory;
            QString memoryUsage;
        } cases[] = {
            { "3 of 8, 2 GiB", resources(8, 2097152, 3, 524288), QStringLiteral("3 (37.5 %) of 8"),
              QStringLiteral("2.00 GiB"), QStringLiteral("512.00 MiB (25.0 %) of 2.00 GiB") },
            { "idle node", resources(32, 33554432, 0, 0), QStringLiteral("0 (0.0 %) of 32"),
              QStringLiteral("32.00 GiB"), QStringLiteral("0.00 KiB (0.0 %) of 32.00 GiB") },
            { "beyond 2 TiB", resources(512, 8589934592, 256, 4294967296), QStringLiteral("256 (50.0 %) of 512"),
              QStringLiteral("8.00 TiB"), QStringLiteral("4.00 TiB (50.0 %) of 8.00 TiB") },
        };
        for (const auto& c : cases) {
            const VsrNode::ResourceInfo& info = c.info;
            NodeInformation node(nullptr);
            answerResources(node, info);
            QCOMPARE(node.virtualProcessorsUsageText(), c.processors);
            QCOMPARE(node.maxMemoryText(), c.maxMemory);
            QCOMPARE(node.memoryAllocationUsageText(), c.memoryUsage);
            // QCOMPARE wants the same type on both sides, hence the conversion of the announced
            // figure to qint64.
            QCOMPARE(node.maxMemory(), qint64(info.maxVirtualMemory));
            QCOMPARE(node.allocatedMemory(), qint64(info.allocatedVirtualMemory));
            // The extra brackets keep the comma between the template arguments from splitting the
            // macro's argument list.
            QCOMPARE(node.resourceCapacity(), (QPair<qint64, qint64>(info.maxVirtualProcessors, info.maxVirtualMemory)));
            QCOMPARE(node.resourceAllocation(),
                     (QPair<qint64, qint64>(info.allocatedVirtualProcessors, info.allocatedVirtualMemory)));
            QCOMPARE(node.maxVirtualProcessorsText(), QString::number(info.maxVirtualProcessors));
        }
    }

    // The answer of a refresh and the node's push are compared over all six
    // figures: an equal value is not announced, a different plug is.
    void resourceChanges()
    {
        // One node and one spy serve the whole test, so the expected counts add up: 1 after the
        // first answer, still 1 after the repeats, 2 after the new plug, 3 after the new entity
        // count.
        NodeInformation node(nullptr);
        QSignalSpy changed(&node, &ServiceDetails::infoChanged);
        VsrNode::ResourceInfo info = resources(8, 2097152, 3, 524288);
        info.hybridCards.insert(QStringLiteral("uplink0"), QStringLiteral("enp3s0"));
        answerResources(node, info);
        QCOMPARE(changed.size(), 1);
        // The push and the answer share one cache: a value that came in through one is already
        // known to the other, so neither call announces anything.
        pushResources(node, info);
        answerResources(node, info);
        QCOMPARE(changed.size(), 1);

        // Inserting under an existing key replaces the device, so the number of plugs stays at one
        // and only the value differs. A comparison by keys or size would miss this change.
        info.hybridCards.insert(QStringLiteral("uplink0"), QStringLiteral("enp4s0"));
        pushResources(node, info);
        QCOMPARE(changed.size(), 2);
        info.definedEntities = 4;
        answerResources(node, info);
        QCOMPARE(changed.size(), 3);
        QCOMPARE(node.definedEntityCount(), 4);
        QCOMPARE(node.definedEntityCountText(), QStringLiteral("4"));
        QCOMPARE(node.hybridPlugsText(), QStringLiteral("Plug : uplink0 / Device : enp4s0\n"));
    }

    // One line per plug, each ending in a line feed; nothing for no plug.
    void hybridPlugs()
    {
        NodeInformation node(nullptr);
        QCOMPARE(node.hybridPlugsText(), QString());
        VsrNode::ResourceInfo info = resources(1, 1, 0, 0);
        // Percent signs sit in both the plug and the device name. Filled in by two chained arg()
        // calls, "%2a" would have its "%2" replaced by the device, giving "eth0a" as the plug.
        info.hybridCards.insert(QStringLiteral("%2a"), QStringLiteral("eth0"));
        info.hybridCards.insert(QStringLiteral("b"), QStringLiteral("%1"));
        answerResources(node, info);
        // Since each line ends in a line feed, the split leaves one empty piece at the end; taking
        // it off checks that final line feed.
        QStringList lines = node.hybridPlugsText().split(QLatin1Char('\n'));
        QCOMPARE(lines.takeLast(), QString());
        // Sorting makes the comparison independent of the order in which the plugs are listed.
        lines.sort();
        QCOMPARE(lines, (QStringList{ QStringLiteral("Plug : %2a / Device : eth0"),
                                      QStringLiteral("Plug : b / Device : %1") }));
    }

    // Names are matched with case: "WifiAP" gets its readable form, "wifiap" does not. A name
    // without a readable form is returned unchanged.
    void classDisplayName_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("expected");
        QTest::newRow("KVM") << "KVM" << "KVM";
        QTest::newRow("HybridNetcard") << "HybridNetcard" << "Hybrid netcard";
        QTest::newRow("WifiAP") << "WifiAP" << "Wi-Fi access point";
        QTest::newRow("lower case") << "wifiap" << "wifiap";
        QTest::newRow("unknown") << "Docker" << "Docker";
    }

    void classDisplayName()
    {
        QFETCH(QString, className);
        QTEST(NodeInformation::classDisplayName(className), "expected");
    }

    // In key order, the unavailable ones in red with their reason; server
    // texts escaped.
    void platformsHtml()
    {
        // "WifiAP" is inserted before "KVM" to show that the output follows the keys and not the
        // insertion. Upper case sorts before lower case, so the order is KVM, WifiAP, wifiap.
        Vsr::PlatformInfoMap mixed;
        mixed.insert(QStringLiteral("WifiAP"), platform(QStringLiteral("WifiAP"), false, QStringLiteral("no card")));
        mixed.insert(QStringLiteral("KVM"), platform(QStringLiteral("KVM"), true));
        mixed.insert(QStringLiteral("wifiap"), platform(QStringLiteral("wifiap"), true));
        // The keys differ from the names here, which shows that the text is made from the name. A
        // reason holding a closing font tag must not end the red part early.
        Vsr::PlatformInfoMap hostile;
        hostile.insert(QStringLiteral("a"), platform(QStringLiteral("<b>Xen</b>"), true));
        hostile.insert(QStringLiteral("b"),
                       platform(QStringLiteral("LXC"), false, QStringLiteral("</font><a href='x'>click</a> & go")));
        // The line break stands between entries only, not after the last, and an empty map gives
        // an empty text. Single quotes are left as they are by the escaping.
        const struct
        {
            const char* tag;
            Vsr::PlatformInfoMap platforms;
            QString expected;
        } cases[] = {
            { "none", Vsr::PlatformInfoMap(), QString() },
            { "mixed", mixed,
              QStringLiteral("KVM<br/><font color=\"red\">Wi-Fi access point (reason:no card)</font><br/>wifiap") },
            { "hostile", hostile,
              QStringLiteral("&lt;b&gt;Xen&lt;/b&gt;<br/><font color=\"red\">LXC (reason:&lt;/font&gt;"
                             "&lt;a href='x'&gt;click&lt;/a&gt; &amp; go)</font>") },
        };
        for (const auto& c : cases) {
            NodeInformation node(nullptr);
            answerPlatforms(node, c.platforms);
            QVERIFY2(node.platformsHtml() == c.expected, qPrintable(c.tag + (": " + node.platformsHtml())));
            // The map itself is handed back under its original keys; escaping and display names
            // affect the HTML only.
            QCOMPARE(node.platforms().keys(), c.platforms.keys());
        }
    }

    // Entity pushes are passed on, also when they change nothing.
    void entityPushes()
    {
        NodeInformation node(nullptr);
        QSignalSpy added(&node, &NodeInformation::addEntity);
        QSignalSpy removed(&node, &NodeInformation::removeEntity);
        // The id exceeds 32 bits, so cutting it down anywhere between slot, set and signal would
        // show. The literal needs a 64-bit long.
        const long big = 5000000000L;
        QVERIFY(QMetaObject::invokeMethod(&node, "_addEntity", Qt::DirectConnection, Q_ARG(long, big)));
        // Adding the same id again leaves the set at one entry but still emits addEntity, so a
        // receiver has to cope with repeats.
        QVERIFY(QMetaObject::invokeMethod(&node, "_addEntity", Qt::DirectConnection, Q_ARG(long, big)));
        QCOMPARE(node.definedEntityIds(), QSet<qint64>{ big });
        QCOMPARE(added.size(), 2);
        QCOMPARE(added.last().first().value<long>(), big);
        // Id 7 was never added: the removal is signalled all the same and the set keeps its one
        // entry.
        QVERIFY(QMetaObject::invokeMethod(&node, "_removeEntity", Qt::DirectConnection, Q_ARG(long, 7L)));
        QCOMPARE(removed.size(), 1);
        QCOMPARE(node.definedEntityIds(), QSet<qint64>{ big });
        QVERIFY(QMetaObject::invokeMethod(&node, "_removeEntity", Qt::DirectConnection, Q_ARG(long, big)));
        QVERIFY(node.definedEntityIds().isEmpty());
        QCOMPARE(removed.size(), 2);
        QVERIFY(!node.nodeMonitor());
    }

    // Each push replaces the samples whole; a handle already returned stays
    // valid; identical pushes are announced each time.
    void monitorSamples()
    {
        NodeMonitor monitor(nullptr);
        // An id without a sample gives a null handle, so callers must test it before use.
        QVERIFY(!monitor.entityMonitoringData(1));
        QSignalSpy updated(&monitor, &NodeMonitor::entityMonitoringDataUpdated);

        // The sample is of the derived domain type but is stored in the map through the base
        // handle; the cast at the end of the test shows that the full object was kept.
        Vsr::DomainMonitoringDataPtr first = new Vsr::DomainMonitoringData;
        first->cpuUsage = 10;
        Vsr::EntityMonitorDataMap both;
        both.insert(1, first);
        both.insert(2, new Vsr::EntityMonitoringData);
        pushMonitoringData(monitor, both);
        // This handle shares ownership by reference count, so the sample outlives its removal from
        // the monitor's map.
        const Vsr::EntityMonitoringDataPtr kept = monitor.entityMonitoringData(1);
        QVERIFY(kept);
        QVERIFY(monitor.entityMonitoringData(2));

        Vsr::EntityMonitorDataMap second;
        // Entity 1 is absent from this push. As a push is not merged into the old samples, its
        // entry has to disappear, while entity 2 stays.
        second.insert(2, new Vsr::EntityMonitoringData);
        pushMonitoringData(monitor, second);
        pushMonitoringData(monitor, second);
        // Three pushes give three announcements, although the third carried the same map as the
        // second.
        QCOMPARE(updated.size(), 3);
        QVERIFY(!monitor.entityMonitoringData(1));
        QCOMPARE(monitor.entityMonitoringDataMap().keys(), QList<Ice::Long>{ 2 });
        // The cast back to the domain type has to succeed before the load can be read; the value
        // 10 is unchanged by the two later pushes.
        QCOMPARE(Vsr::DomainMonitoringDataPtr::dynamicCast(kept)->cpuUsage, 10.0);
    }
};

// Generates a main() with a core application only, so the tests run without a display. The include
// after it pulls in the meta-object code, needed because the Q_OBJECT class is defined in a source
// file.
QTEST_GUILESS_MAIN(tst_VcMonitorDetails)
#include "tst_vcmonitordetails.moc"
