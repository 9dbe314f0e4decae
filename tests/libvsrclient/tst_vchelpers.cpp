// The platform's common helpers: logging categories, linked-clone and UUID
// helpers, resource demands, the library version, the stream form of pushed
// structs and the grid rounding.
#include <common/DomainHelpers.h>
#include <common/LoggingCategories.h>
#include <common/PlatformHelpers.h>
#include <common/PlatformVersion.h>
#include <common/ResourceDemand.h>
#include <common/StreamableMetaTypes.h>
#include <common/entries.h>
#include <common/nodeinfo.h>

#include <IceUtil/Exception.h>

#include <QtTest>

#include <functional>

using Accessor = const QLoggingCategory& (*)();
// Checks small helper functions, mostly against tables, and the byte layout of structs sent
// through QDataStream. Local builders make domain entries with just the fields a row needs, while
// streamed() and readBack() form the round trip. Two of the stream tests first read the raw bytes
// field by field, which fixes the order, and then read them back as the struct. The metatype
// declarations let tables carry a function pointer and an entry handle as columns. Logging filter
// rules are process-wide, so the test that changes them clears them at its end.
Q_DECLARE_METATYPE(Accessor)
Q_DECLARE_METATYPE(Vsr::EntityEntryPtr)

namespace
{

// The defaults give an unlinked domain that allows linked cloning; a non-empty base makes it a
// linked one.
Vsr::DomainEntryPtr domain(const QString& type, const QString& base = QString(), bool disabled = false)
{
    Vsr::DomainEntryPtr d = new Vsr::DomainEntry;
    d->domainType = type;
    d->linkedBaseUuid = base;
    d->linkedCloneDisabled = disabled;
    return d;
}

// Memory is given in KiB, while the demand computed from it is in MiB.
Vsr::DomainEntryPtr domainWith(int vcpus, int memoryKiB)
{
    Vsr::DomainEntryPtr d = new Vsr::DomainEntry;
    d->vcpuCount = vcpus;
    d->memory = memoryKiB;
    return d;
}

// Uses the default QDataStream version, as readBack() does, so both sides agree on the layout.
template <class T>
QByteArray streamed(const T& value)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << value;
    return bytes;
}

// A member that the stream operator does not read keeps its default-constructed value. The
// snapshot and memory dump tests use this to show what is left out of the stream.
template <class T>
T readBack(const QByteArray& bytes)
{
    QDataStream in(bytes);
    T value;
    in >> value;
    return value;
}

} // namespace

// Qt Test calls the slots in the order declared here, within one process, so global state changed
// by one slot would reach the later ones.
class TestHelpers : public QObject
{
    Q_OBJECT

private slots:
    void categoryNames_data();
    void categoryNames();
    void categoryFilterRules();

    void linkedCloneTests_data();
    void linkedCloneTests();
    void linkedTestsRefuseNull();
    void uuidStrings();

    void resourceDemand_data();
    void resourceDemand();
    void domainEstimatorRefusesOtherKinds();
    void libraryVersion();

    void snapshotStreamOrder();
    void resourceInfoStreamOrder();
    void memoryDumpLeavesCompletionOut();
    void pcapThroughVariant();

    void rounding_data();
    void rounding();
};

void TestHelpers::categoryNames_data()
{
    // The column holds the accessor and not the category, so that the test can call it twice and
    // compare the objects.
    QTest::addColumn<Accessor>("accessor");
    QTest::addColumn<QString>("name");
    const QList<QPair<Accessor, const char*>> all{
        {lcVesloraApp, "veslora.app"},
        {lcVesloraMaster, "veslora.master"},
        {lcVesloraCatalog, "veslora.catalog"},
        {lcVesloraClones, "veslora.clones"},
        {lcVesloraImport, "veslora.import"},
        {lcVesloraSerializer, "veslora.serializer"},
        {lcVesloraTopology, "veslora.topology"},
        {lcVesloraJob, "veslora.job"},
        {lcVesloraEntity, "veslora.entity"},
        {lcVesloraEntitySwitch, "veslora.entity.switch"},
        {lcVesloraEntitySwitchOvs, "veslora.entity.switch.ovs"},
        {lcVesloraEntityWifiAp, "veslora.entity.wifiap"},
        {lcVesloraEntityTopologyGate, "veslora.entity.topologygate"},
        {lcVesloraEntityMachine, "veslora.entity.machine"},
        {lcVesloraEntityDomain, "veslora.entity.domain"},
        {lcVesloraEntityDomainQemu, "veslora.entity.domain.qemu"},
        {lcVesloraEntityDomainLxc, "veslora.entity.domain.lxc"},
        {lcVesloraEntityHybridNetcard, "veslora.entity.hybridnetcard"},
        {lcVesloraEntityWire, "veslora.entity.wire"},
        {lcVesloraEntityDiode, "veslora.entity.diode"},
        {lcVesloraSqlUserStorage, "veslora.sqluserstorage"},
        {lcVesloraCustomRsrcManager, "veslora.customrsrcmanager"},
        {lcVesloraTracer, "veslora.tracer"},
        {lcVesloraArchive, "veslora.archive"},
        {lcVesloraCapture, "veslora.capture"},
        {lcVesloraNetUtils, "veslora.netutils"},
        {lcVesloraCore, "veslora.core"},
        {lcVesloraIso, "veslora.iso"},
        {lcVesloraEntryMaker, "veslora.entrymaker"},
        {lcVesloraSpiceProxy, "veslora.spiceProxy"},
        {lcVesloraFeatureStateLink, "veslora.feature.statelink"},
    };
    // Adding or removing a category means changing this number too. On a mismatch the slot returns
    // before any row is added.
    QCOMPARE(all.size(), 31);
    for (const auto& c : all)
        QTest::newRow(c.second) << c.first << QString::fromLatin1(c.second);
}

void TestHelpers::categoryNames()
{
    QFETCH(Accessor, accessor);
    QFETCH(QString, name);
    const QLoggingCategory& category = accessor();
    // The comparison is case-sensitive, which matters for veslora.spiceProxy, the one name here
    // with a capital letter.
    QCOMPARE(QString::fromLatin1(category.categoryName()), name);
    // Compares addresses: repeated calls must return the same category object, not an equal one.
    QCOMPARE(&accessor(), &category);
}

void TestHelpers::categoryFilterRules()
{
    // The .warning suffix limits the rule to that message type, so critical messages of the same
    // category stay on.
    QLoggingCategory::setFilterRules(QStringLiteral("veslora.capture.warning=false"));
    QVERIFY(!lcVesloraCapture().isWarningEnabled());
    QVERIFY(lcVesloraCapture().isCriticalEnabled());
    QVERIFY(lcVesloraTracer().isWarningEnabled());

    // A new rule set replaces the earlier one, so capture warnings are on again. The star also
    // spans further dots: veslora.* covers veslora.feature.statelink.
    QLoggingCategory::setFilterRules(QStringLiteral("veslora.*.critical=false"));
    QVERIFY(lcVesloraCapture().isWarningEnabled());
    QVERIFY(!lcVesloraCapture().isCriticalEnabled());
    QVERIFY(!lcVesloraFeatureStateLink().isCriticalEnabled());
    // An empty set drops the rule; without this, critical messages would stay off for the slots
    // that follow.
    QLoggingCategory::setFilterRules(QString());
    QVERIFY(lcVesloraCapture().isCriticalEnabled());
}

// The base UUID splits kvm and qemu domains: without one they are clone candidates, with one they
// are linked domains. A set linkedCloneDisabled turns both answers off, and no row expects both to
// be true.
void TestHelpers::linkedCloneTests_data()
{
    QTest::addColumn<Vsr::EntityEntryPtr>("entry");
    QTest::addColumn<bool>("cloneCandidate");
    QTest::addColumn<bool>("linkedDomain");
    const QString base = QStringLiteral("5b0c1f4e-0000-4000-8000-000000000001");
    // The cast to the base handle is needed because the column is declared as EntityEntryPtr and
    // Qt Test wants the exact type.
    QTest::newRow("kvm") << Vsr::EntityEntryPtr(domain("kvm")) << true << false;
    QTest::newRow("qemu") << Vsr::EntityEntryPtr(domain("qemu")) << true << false;
    QTest::newRow("kvm linked") << Vsr::EntityEntryPtr(domain("kvm", base)) << false << true;
    QTest::newRow("qemu linked") << Vsr::EntityEntryPtr(domain("qemu", base)) << false << true;
    // The type is matched case-sensitively, so "KVM" fails both tests, with or without a base.
    QTest::newRow("KVM upper case") << Vsr::EntityEntryPtr(domain("KVM")) << false << false;
    QTest::newRow("KVM linked, upper case") << Vsr::EntityEntryPtr(domain("KVM", base)) << false << false;
    QTest::newRow("lxc") << Vsr::EntityEntryPtr(domain("lxc")) << false << false;
    // A base UUID alone is not enough; the type must fit as well.
    QTest::newRow("vmware linked") << Vsr::EntityEntryPtr(domain("vmware", base)) << false << false;
    QTest::newRow("kvm, linked cloning disabled") << Vsr::EntityEntryPtr(domain("kvm", QString(), true)) << false
                                                  << false;
    QTest::newRow("kvm linked, linked cloning disabled") << Vsr::EntityEntryPtr(domain("kvm", base, true)) << false
                                                         << false;
    // Entries that are not domains answer false to both questions without an exception.
    QTest::newRow("switch") << Vsr::EntityEntryPtr(new Vsr::SwitchEntry) << false << false;
    QTest::newRow("wire") << Vsr::EntityEntryPtr(new Vsr::WireEntry) << false << false;
}

void TestHelpers::linkedCloneTests()
{
    QFETCH(Vsr::EntityEntryPtr, entry);
    QFETCH(bool, cloneCandidate);
    QFETCH(bool, linkedDomain);
    QCOMPARE(isLinkedCloneCandidate(entry), cloneCandidate);
    QCOMPARE(isLinkedDomainCandidate(entry), linkedDomain);
}

void TestHelpers::linkedTestsRefuseNull()
{
    // A null handle throws here, whereas resourceDemandOf() accepts null and answers with zeros.
    QVERIFY_EXCEPTION_THROWN(isLinkedCloneCandidate(nullptr), IceUtil::NullHandleException);
    QVERIFY_EXCEPTION_THROWN(isLinkedDomainCandidate(nullptr), IceUtil::NullHandleException);
}

void TestHelpers::uuidStrings()
{
    // Lowercase hex digits without braces. QUuid::toString() adds braces by default, and the
    // anchored pattern would reject them.
    const QRegularExpression form(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    const QString first = newUuidString();
    const QString second = newUuidString();
    QVERIFY2(form.match(first).hasMatch(), qPrintable(first));
    QVERIFY2(form.match(second).hasMatch(), qPrintable(second));
    QVERIFY(first != second);
}

void TestHelpers::resourceDemand_data()
{
    QTest::addColumn<Vsr::EntityEntryPtr>("entry");
    QTest::addColumn<qint64>("vcpus");
    QTest::addColumn<qint64>("memoryMiB");
    // Null and entries of other kinds demand nothing, so callers can pass them without a check of
    // their own.
    QTest::newRow("null") << Vsr::EntityEntryPtr() << qint64(0) << qint64(0);
    QTest::newRow("switch") << Vsr::EntityEntryPtr(new Vsr::SwitchEntry) << qint64(0) << qint64(0);
    QTest::newRow("wire") << Vsr::EntityEntryPtr(new Vsr::WireEntry) << qint64(0) << qint64(0);
    QTest::newRow("plain entity entry") << Vsr::EntityEntryPtr(new Vsr::EntityEntry) << qint64(0) << qint64(0);
    QTest::newRow("1 GiB, one processor") << Vsr::EntityEntryPtr(domainWith(1, 1048576)) << qint64(1) << qint64(1024);
    // The conversion to whole MiB drops the remainder: 1023 / 1024 gives 0, and 1536 / 1024 gives
    // 1.
    QTest::newRow("1023 KiB") << Vsr::EntityEntryPtr(domainWith(2, 1023)) << qint64(2) << qint64(0);
    QTest::newRow("1536 KiB") << Vsr::EntityEntryPtr(domainWith(4, 1536)) << qint64(4) << qint64(1);
    // Rounding goes toward zero: -1.5 MiB becomes -1, where rounding down would give -2.
    QTest::newRow("-1536 KiB") << Vsr::EntityEntryPtr(domainWith(1, -1536)) << qint64(1) << qint64(-1);
}

void TestHelpers::resourceDemand()
{
    QFETCH(Vsr::EntityEntryPtr, entry);
    QFETCH(qint64, vcpus);
    QFETCH(qint64, memoryMiB);
    const ResourceDemand demand = resourceDemandOf(entry);
    QCOMPARE(demand.virtualProcessors, vcpus);
    QCOMPARE(demand.memoryMiB, memoryMiB);
}

void TestHelpers::domainEstimatorRefusesOtherKinds()
{
    QVERIFY_EXCEPTION_THROWN(domainResourceDemand(nullptr), IceUtil::NullHandleException);
    // Unlike resourceDemandOf(), the domain estimator does not answer zero for another kind of
    // entry; it throws the same exception as for null.
    QVERIFY_EXCEPTION_THROWN(domainResourceDemand(new Vsr::SwitchEntry), IceUtil::NullHandleException);
}

void TestHelpers::libraryVersion()
{
    const Korrin::VersionInfo& version = platformVersionInfo();
    // Every call must refer to one shared object, hence the comparison of addresses.
    QCOMPARE(&platformVersionInfo(), &version);
    // The number is pinned, so a new library version has to change this line as well.
    QCOMPARE(version.version, QStringLiteral("3.8.1"));
    QVERIFY(version.label.isEmpty());
    QVERIFY(version.revision.isEmpty());
}

void TestHelpers::snapshotStreamOrder()
{
    Vsr::Snapshot snapshot;
    // Each string differs from the others, so a swapped pair of fields shows up in the raw read
    // below.
    snapshot.name = QStringLiteral("a");
    snapshot.creationDate = QStringLiteral("b");
    snapshot.description = QStringLiteral("c");
    snapshot.parent = QStringLiteral("d");
    snapshot.firstStringMap.insert(QStringLiteral("k"), QStringLiteral("v"));
    snapshot.secondStringMap.insert(QStringLiteral("x"), QStringLiteral("y"));
    const QByteArray bytes = streamed(snapshot);

    QDataStream in(bytes);
    QString s1, s2, s3, s4;
    in >> s1 >> s2 >> s3 >> s4;
    // The stream order is creation date, description, name, parent, not the order of assignment
    // above.
    QCOMPARE(QStringList({s1, s2, s3, s4}), QStringList({"b", "c", "a", "d"}));
    // Nothing may follow the four strings, so the two filled maps are not part of the stream.
    QVERIFY(in.atEnd());

    const Vsr::Snapshot back = readBack<Vsr::Snapshot>(bytes);
    QCOMPARE(back.name, snapshot.name);
    QCOMPARE(back.creationDate, snapshot.creationDate);
    QCOMPARE(back.description, snapshot.description);
    QCOMPARE(back.parent, snapshot.parent);
    // The maps had one entry each before streaming; they come back empty because they never
    // travel.
    QVERIFY(back.firstStringMap.isEmpty());
    QVERIFY(back.secondStringMap.isEmpty());
}

void TestHelpers::resourceInfoStreamOrder()
{
    VsrNode::ResourceInfo info;
    info.maxVirtualProcessors = 1;
    info.maxVirtualMemory = 2;
    info.allocatedVirtualProcessors = 3;
    info.allocatedVirtualMemory = 4;
    info.hybridCards.insert(QStringLiteral("hyb0"), QStringLiteral("enp3s0"));
    info.definedEntities = 6;
    const QByteArray bytes = streamed(info);

    QDataStream in(bytes);
    // These types must match the written widths: four 64-bit figures and a 32-bit entity count. Qt
    // then writes a map as a quint32 count followed by its key and value pairs.
    qint64 a, b, c, d;
    qint32 entities;
    quint32 count;
    QString key, value;
    in >> a >> b >> c >> d >> entities >> count >> key >> value;
    // The allocated figures (3, 4) come before the maxima (1, 2).
    QCOMPARE(QList<qint64>({a, b, c, d}), QList<qint64>({3, 4, 1, 2}));
    QCOMPARE(entities, 6);
    QCOMPARE(count, 1u);
    QCOMPARE(key, QStringLiteral("hyb0"));
    QCOMPARE(value, QStringLiteral("enp3s0"));
    QVERIFY(in.atEnd());

    const VsrNode::ResourceInfo back = readBack<VsrNode::ResourceInfo>(bytes);
    QCOMPARE(back.maxVirtualProcessors, 1);
    QCOMPARE(back.maxVirtualMemory, 2);
    QCOMPARE(back.allocatedVirtualProcessors, 3);
    QCOMPARE(back.allocatedVirtualMemory, 4);
    QCOMPARE(back.definedEntities, 6);
    QCOMPARE(back.hybridCards, info.hybridCards);
}

void TestHelpers::memoryDumpLeavesCompletionOut()
{
    Vsr::MemoryDumpInfo dump;
    dump.fileName = QStringLiteral("dump.core");
    // QDataStream marks a null string differently from an empty one, so the null must survive the
    // round trip.
    dump.dumpName = QString();
    // Too large for 32 bits, so a narrowed field would come back with another value.
    dump.date = 1700000000000;
    dump.size = 42;
    dump.completed = true;
    const QByteArray bytes = streamed(dump);
    // The 16 bytes are date and size at 8 bytes each. A streamed completion flag would make the
    // result longer.
    QCOMPARE(bytes.size(), int(streamed(dump.fileName).size() + streamed(dump.dumpName).size() + 16));

    const Vsr::MemoryDumpInfo back = readBack<Vsr::MemoryDumpInfo>(bytes);
    QCOMPARE(back.fileName, dump.fileName);
    QVERIFY(back.dumpName.isNull());
    QCOMPARE(back.date, dump.date);
    QCOMPARE(back.size, dump.size);
    // The flag was true when written; false is the default of the fresh struct, as the stream does
    // not carry it.
    QCOMPARE(back.completed, false);
}

void TestHelpers::pcapThroughVariant()
{
    Vsr::PcapInfo pcap;
    pcap.fileName = QStringLiteral("cap.pcap");
    // The -1 here and in endDate checks that negative values keep their sign.
    pcap.interfaceId = -1;
    pcap.timeLimit = 60;
    pcap.packetLimit = 1000;
    pcap.packetCount = 12;
    // This is 8589934591, which needs 33 bits and so shows any cut to 32.
    pcap.size = Q_INT64_C(0x1ffffffff);
    pcap.creationDate = 1;
    pcap.endDate = -1;
    pcap.filter = QStringLiteral("tcp port 22");
    // Qt writes a custom type in a QVariant under its registered name and looks that name up when
    // reading. The spelling with the leading colons is therefore part of the stream format.
    const int type = QMetaType::type("::Vsr::PcapInfo");
    QVERIFY(type != QMetaType::UnknownType);

    const QByteArray bytes = streamed(QVariant(type, &pcap));
    QVERIFY(bytes.contains("::Vsr::PcapInfo"));
    const QVariant back = readBack<QVariant>(bytes);
    // The static_cast below checks nothing, so the type must match first; a failing QCOMPARE
    // leaves the slot before the cast.
    QCOMPARE(back.userType(), type);
    const auto& value = *static_cast<const Vsr::PcapInfo*>(back.constData());
    QCOMPARE(value.fileName, pcap.fileName);
    QCOMPARE(value.interfaceId, pcap.interfaceId);
    QCOMPARE(value.timeLimit, pcap.timeLimit);
    QCOMPARE(value.packetLimit, pcap.packetLimit);
    QCOMPARE(value.packetCount, pcap.packetCount);
    QCOMPARE(value.size, pcap.size);
    QCOMPARE(value.creationDate, pcap.creationDate);
    QCOMPARE(value.endDate, pcap.endDate);
    QCOMPARE(value.filter, pcap.filter);
}

void TestHelpers::rounding_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("expected");
    // With step 5 a remainder of 2 already goes up, while the remainder 1 of the next row goes
    // down; half of 5 is 2 in integer division.
    QTest::newRow("7 by 5") << 7 << 5 << 10;
    QTest::newRow("6 by 5") << 6 << 5 << 5;
    QTest::newRow("10 by 5") << 10 << 5 << 10;
    // Below zero, -8 moves up to -5, and -3 moves up to 0.
    QTest::newRow("-8 by 5") << -8 << 5 << -5;
    QTest::newRow("-3 by 5") << -3 << 5 << 0;
    // A step of 0 must give 0 instead of dividing by zero.
    QTest::newRow("3 by 0") << 3 << 0 << 0;
    // Exactly half a step goes up: 5 becomes 10, while 4 falls to 0.
    QTest::newRow("5 by 10: half rounds up") << 5 << 10 << 10;
    QTest::newRow("4 by 10") << 4 << 10 << 0;
    QTest::newRow("0 by 20") << 0 << 20 << 0;
}

void TestHelpers::rounding()
{
    QFETCH(int, value);
    QFETCH(int, step);
    QFETCH(int, expected);
    QCOMPARE(roundToMultiple(value, step), expected);
}

// No test here needs a GUI, so a QCoreApplication is enough and the tests run without a display.
QTEST_GUILESS_MAIN(TestHelpers)
#include "tst_vchelpers.moc"
