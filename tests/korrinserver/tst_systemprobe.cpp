/*
 * Tests SystemProbe from two sides: whole probes report on the Linux machine that runs the test,
 * and the static parsers are fed fixed text with known results. initTestCase() sets up one Ice
 * communicator, one adapter and one settings file, which the probes from makeProbe() share. Live
 * figures differ between machines, so those tests mostly check relations between values; exact
 * numbers are left to the parser tests.
 */
#include <korrin/server/SystemProbe.h>

#include <Ice/Ice.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <stdexcept>

namespace Korrin
{

class tst_SystemProbe : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void reportsThisMachine();
    void serviceInfo();
    void adapterWithoutEndpointFails();
    void processors_data();
    void processors();
    void memory();
    void uptime_data();
    void uptime();
    void cpuLoad_data();
    void cpuLoad();
    void disks();

private:
    SystemProbe* makeProbe();

    Ice::CommunicatorPtr _communicator;
    Ice::ObjectAdapterPtr _adapter;
    // Deletes itself with the settings file when the test object goes away.
    QTemporaryDir _dir;
    QString _settings;
};

void tst_SystemProbe::initTestCase()
{
    Ice::InitializationData init;
    init.properties = Ice::createProperties();
    // Properties have to be set before the communicator is created from them. serviceInfo()
    // expects this 7 back as text.
    init.properties->setProperty("Ice.ThreadPool.Server.SizeMax", "7");
    _communicator = Ice::initialize(init);
    // No port is given, so the system picks a free one. The host is what a probe later reports as
    // its address.
    _adapter = _communicator->createObjectAdapterWithEndpoints("Probe", "tcp -h 127.0.0.1");

    _settings = _dir.filePath(QStringLiteral("daemon.ini"));
    // A local object, so the values are written to disk at the latest when this function returns,
    // before a probe is built on the file.
    QSettings settings(_settings, QSettings::IniFormat);
    settings.setValue(QStringLiteral("Korrin/ShortName"), QStringLiteral("master-1"));
    settings.setValue(QStringLiteral("Korrin/Description"), QStringLiteral("The test master"));
}

// An Ice communicator must be destroyed explicitly; releasing the last handle is not enough. This
// also shuts down its adapter.
void tst_SystemProbe::cleanupTestCase()
{
    _adapter = nullptr;
    _communicator->destroy();
}

// The caller owns the probe. Each call gives a new one, so a name changed in one test does not
// carry over through the object.
SystemProbe* tst_SystemProbe::makeProbe()
{
    VersionInfo version;
    version.version = QStringLiteral("2.7.0");
    version.revision = QStringLiteral("abc123");
    return new SystemProbe(QStringLiteral("key-1"), _adapter, _settings, version);
}

void tst_SystemProbe::reportsThisMachine()
{
    QScopedPointer<SystemProbe> probe(makeProbe());
    QCOMPARE(probe->versionInfo().version, QStringLiteral("2.7.0"));
    QCOMPARE(probe->versionInfo().revision, QStringLiteral("abc123"));

    const SystemInfo info = probe->systemInfo();
    QVERIFY2(info.kernel.startsWith(QStringLiteral("Linux ")), qPrintable(info.kernel));
    QVERIFY(info.uptime > 0);
    QVERIFY(info.totalMemory > 0);
    QVERIFY(info.freeMemory > 0 && info.freeMemory <= info.totalMemory);
    // A machine without swap reports 0 for both, which passes.
    QVERIFY(info.freeSwap >= 0 && info.freeSwap <= info.totalSwap);
    QVERIFY(info.cpuLoad >= 0.0);
    QFile cpuinfo(QStringLiteral("/proc/cpuinfo"));
    // Some machines list no "physical id" in /proc/cpuinfo, and the parser then returns an empty
    // list, so processors are demanded only where that field exists.
    if (cpuinfo.open(QIODevice::ReadOnly) && cpuinfo.readAll().contains("physical id")) {
        QVERIFY(!info.processors.isEmpty());
    }
    for (const DiskInfo& disk : info.disks) {
        QVERIFY(disk.mountPoint.startsWith(QLatin1Char('/')));
        QVERIFY(disk.total > 0);
        // Not an equality, because a file system may hold back blocks that count as neither used
        // nor available.
        QVERIFY(disk.used + disk.available <= disk.total);
        QVERIFY(disk.usedPercent >= 0.0 && disk.usedPercent <= 100.0);
    }

    // Uptime moves with the clock; the records are refreshed on each call.
    const SystemInfo again = probe->systemInfo();
    // Both calls can fall within the same second, so equal values are fine.
    QVERIFY(again.uptime >= info.uptime);
    QCOMPARE(again.kernel, info.kernel);
}

void tst_SystemProbe::serviceInfo()
{
    QScopedPointer<SystemProbe> probe(makeProbe());
    const ServiceInfo first = probe->serviceInfo();
    QCOMPARE(first.key, QStringLiteral("key-1"));
    QCOMPARE(first.name, QStringLiteral("master-1"));
    QCOMPARE(first.description, QStringLiteral("The test master"));
    QCOMPARE(first.address, QStringLiteral("127.0.0.1"));
    QFile hostname(QStringLiteral("/etc/hostname"));
    if (hostname.open(QIODevice::ReadOnly)) {
        QCOMPARE(first.hostName, QString::fromUtf8(hostname.readAll()).trimmed());
    }
    QCOMPARE(first.threadPoolSizeMax, QStringLiteral("7"));

    // Waits for more than a second so that even an uptime counted in whole seconds must have moved
    // on.
    QTest::qWait(1100);
    probe->setShortName(QStringLiteral("renamed"));
    const ServiceInfo second = probe->serviceInfo();
    QVERIFY(second.uptime > first.uptime);
    QCOMPARE(second.name, QStringLiteral("renamed"));
    QCOMPARE(second.address, first.address);
}

// The constructor reads the address from the adapter's endpoints; an adapter with none makes it
// throw instead of leaving the address empty.
void tst_SystemProbe::adapterWithoutEndpointFails()
{
    Ice::ObjectAdapterPtr bare = _communicator->createObjectAdapter("");
    QVERIFY_EXCEPTION_THROWN(SystemProbe(QStringLiteral("k"), bare, _settings, VersionInfo()), std::out_of_range);
    bare->destroy();
}

void tst_SystemProbe::processors_data()
{
    QTest::addColumn<QByteArray>("cpuinfo");
    QTest::addColumn<QStringList>("processors");
    QByteArray twoPackages;
    // Eight cores in two packages: core / 4 gives 0 for cores 0 to 3 and 1 for cores 4 to 7. The
    // eight entries must shrink to one model name for each package.
    for (int core = 0; core < 8; ++core) {
        twoPackages += "processor\t: " + QByteArray::number(core) + "\n"
                       "model name\t: Model " + QByteArray(core < 4 ? "A" : "B") + " @ 2.0GHz\n"
                       "physical id\t: " + QByteArray::number(core / 4) + "\n\n";
    }
    QTest::newRow("two packages") << twoPackages << QStringList({ "Model A @ 2.0GHz", "Model B @ 2.0GHz" });
    QTest::newRow("no physical id") << QByteArray("processor\t: 0\nmodel name\t: Lonely\n") << QStringList();
    QTest::newRow("empty") << QByteArray() << QStringList();
}

void tst_SystemProbe::processors()
{
    QFETCH(QByteArray, cpuinfo);
    QFETCH(QStringList, processors);
    QStringList parsed = SystemProbe::_parseProcessors(cpuinfo);
    // Sorted so that the test does not depend on the order in which the parser returns the
    // packages.
    parsed.sort();
    QCOMPARE(parsed, processors);
}

void tst_SystemProbe::memory()
{
    // The 9s are markers: a value still at 9 afterwards was not touched by the parser.
    Ice::Long memFree = 9, memTotal = 9, swapFree = 9, swapTotal = 9;
    SystemProbe::_parseMemory("MemTotal:            800 kB\nMemFree:             100 kB\nCached:              200 kB\n"
                              "SwapCached:           50 kB\nHugePages_Total:       0\n",
                              memFree, memTotal, swapFree, swapTotal);
    QCOMPARE(memTotal, Ice::Long(800));
    // Free memory is MemFree plus Cached, 100 + 200 = 300. The 50 of SwapCached must not be
    // mistaken for Cached.
    QCOMPARE(memFree, Ice::Long(300));
    QCOMPARE(swapTotal, Ice::Long(9)); // no line: keeps its value
    QCOMPARE(swapFree, Ice::Long(9));

    // Larger than 32 bits (a machine with more than 2 TiB).
    SystemProbe::_parseMemory("MemTotal:       4294967296 kB\nSwapTotal:      3000000000 kB\nSwapFree: 5 kB\n",
                              memFree, memTotal, swapFree, swapTotal);
    // 4294967296 is 2 to the power of 32 and would become 0 in a 32-bit integer; 3000000000 is
    // beyond the signed 32-bit limit of 2147483647.
    QCOMPARE(memTotal, Ice::Long(4294967296LL));
    QCOMPARE(swapTotal, Ice::Long(3000000000LL));
    QCOMPARE(swapFree, Ice::Long(5));
    // This text has neither MemFree nor Cached, and the earlier 300 is not kept: the sum starts
    // from 0 on each call, unlike the swap values.
    QCOMPARE(memFree, Ice::Long(0));
}

// Only the first number matters, and it is rounded to the nearest second: 100.50 gives 101 and
// 100.49 gives 100. Text that is not a number, or no text, gives 0.
void tst_SystemProbe::uptime_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("seconds");
    QTest::newRow("half up") << QByteArray("100.50 400.00\n") << 101;
    QTest::newRow("below half") << QByteArray("100.49 400.00\n") << 100;
    QTest::newRow("garbage") << QByteArray("x") << 0;
    QTest::newRow("missing") << QByteArray() << 0;
}

void tst_SystemProbe::uptime()
{
    QFETCH(QByteArray, text);
    QFETCH(int, seconds);
    QCOMPARE(SystemProbe::_parseUptime(text), seconds);
}

void tst_SystemProbe::cpuLoad_data()
{
    QTest::addColumn<QString>("ps");
    QTest::addColumn<double>("before");
    QTest::addColumn<double>("load");
    // The sum is 15 and the result 5, so the divisor is 3: the two busy rows plus the header line,
    // while idle rows are left out.
    QTest::newRow("header counts") << "%CPU\n10.0\n 5.0\n 0.0\n 0.0\n" << 1.0 << 5.0;
    QTest::newRow("all idle") << "%CPU\n 0.0\n 0.0\n" << 1.0 << 0.0;
    // The load is passed in and out, so without output the earlier 1.5 stays.
    QTest::newRow("no output keeps") << "" << 1.5 << 1.5;
}

void tst_SystemProbe::cpuLoad()
{
    QFETCH(QString, ps);
    QFETCH(double, before);
    QFETCH(double, load);
    double value = before;
    SystemProbe::_parseCpuLoad(ps, value);
    QCOMPARE(value, load);
}

void tst_SystemProbe::disks()
{
    DiskInfoList disks;
    // The second device name is so long that its figures are wrapped onto a line of their own.
    // Neither half has the full set of columns, so the list ends up with /dev/sda1 alone.
    SystemProbe::_parseDisks(QStringLiteral("Filesystem     1K-blocks     Used Available Use% Mounted on\n"
                                            "/dev/sda1            800      200       600  25% /\n"
                                            "/dev/mapper/a-very-long-volume-name\n"
                                            "                     100       10        90  10% /data\n"),
                             disks);
    QCOMPARE(disks.size(), 1);
    QCOMPARE(disks.at(0).device, QStringLiteral("/dev/sda1"));
    QCOMPARE(disks.at(0).mountPoint, QStringLiteral("/"));
    QCOMPARE(disks.at(0).total, Ice::Long(800));
    QCOMPARE(disks.at(0).used, Ice::Long(200));
    QCOMPARE(disks.at(0).available, Ice::Long(600));
    QCOMPARE(disks.at(0).usedPercent, 25.0);

    SystemProbe::_parseDisks(QString(), disks); // no output: the list stays
    QCOMPARE(disks.size(), 1);
}

} // namespace Korrin

// The macro defines main(), which must stand outside the namespace, hence the qualified class
// name.
QTEST_GUILESS_MAIN(Korrin::tst_SystemProbe)
#include "tst_systemprobe.moc"
