// Wire form of the platform's values: golden bytes worked out from the
// encoding rules, read back as their own classes, and the range checks of
// the enumerations.
#include <common/archives.h>
#include <common/entity.h>
#include <common/entitycatalog.h>
#include <common/entries.h>
#include <common/entrymaker.h>
#include <common/entryproperties.h>
#include <common/exceptions.h>
#include <common/monitoring.h>
#include <common/nodeinfo.h>
#include <common/topology.h>

#include <Ice/Ice.h>

#include <QtEndian>
#include <QtTest>

#include <functional>

namespace
{

QByteArray hex(const char* spaced)
{
    return QByteArray::fromHex(QByteArray(spaced).replace(' ', ""));
}

QByteArray fill(int count, char byte)
{
    return QByteArray(count, byte);
}

// A type id as Ice writes it: a size, then the bytes of the id.
QByteArray typeId(const char* id)
{
    const QByteArray bytes(id);
    return QByteArray(1, static_cast<char>(bytes.size())) + bytes;
}

// Encapsulation header: 4-byte size including itself, encoding 1.1.
QByteArray encapsulate(const QByteArray& body)
{
    const int size = body.size() + 6;
    QByteArray header(4, '\0');
    qToLittleEndian<qint32>(size, header.data());
    return header + hex("01 01") + body;
}

QByteArray bytesOf(const Ice::OutputStream& os)
{
    return QByteArray(reinterpret_cast<const char*>(os.b.begin()), static_cast<int>(os.b.size()));
}

// The stream reads the bytes in place: they must outlive it.
Ice::InputStream inputOn(const Ice::CommunicatorPtr& c, const QByteArray& bytes)
{
    const Ice::Byte* b = reinterpret_cast<const Ice::Byte*>(bytes.constData());
    return Ice::InputStream(c, std::make_pair(b, b + bytes.size()));
}

// How one row writes its value, and how it reads golden bytes back and
// writes again what it read. Class instances and exceptions travel inside
// an encapsulation in the compact format; the comparison leaves out the
// 6-byte encapsulation header.
struct Codec
{
    std::function<QByteArray(const Ice::CommunicatorPtr&)> write;
    std::function<QByteArray(const Ice::CommunicatorPtr&, const QByteArray&)> rewrite;
};

template<class T>
Codec plain(const T& value)
{
    Codec codec;
    codec.write = [value](const Ice::CommunicatorPtr& c) {
        Ice::OutputStream os(c);
        os.write(value);
        return bytesOf(os);
    };
    codec.rewrite = [](const Ice::CommunicatorPtr& c, const QByteArray& bytes) {
        Ice::InputStream is = inputOn(c, bytes);
        T back;
        is.read(back);
        if(is.pos() != static_cast<size_t>(bytes.size()))
        {
            throw std::runtime_error("trailing bytes left unread");
        }
        Ice::OutputStream os(c);
        os.write(back);
        return bytesOf(os);
    };
    return codec;
}

template<class P>
QByteArray writeInstance(const Ice::CommunicatorPtr& c, const P& value)
{
    Ice::OutputStream os(c);
    os.startEncapsulation(Ice::Encoding_1_1, Ice::CompactFormat);
    os.write(value);
    os.writePendingValues();
    os.endEncapsulation();
    return bytesOf(os).mid(6);
}

// The instance is read through a handle of a base class, so that reading
// it back as the same bytes shows that it arrived as its most-derived class.
template<class P, class Base>
Codec instance(const P& value)
{
    Codec codec;
    codec.write = [value](const Ice::CommunicatorPtr& c) { return writeInstance(c, value); };
    codec.rewrite = [](const Ice::CommunicatorPtr& c, const QByteArray& bytes) {
        const QByteArray encapsulated = encapsulate(bytes);
        Ice::InputStream is = inputOn(c, encapsulated);
        is.startEncapsulation();
        Base back;
        is.read(back);
        is.readPendingValues();
        is.endEncapsulation();
        return writeInstance(c, back);
    };
    return codec;
}

QByteArray writeException(const Ice::CommunicatorPtr& c, const Ice::UserException& ex)
{
    Ice::OutputStream os(c);
    os.startEncapsulation(Ice::Encoding_1_1, Ice::CompactFormat);
    os.writeException(ex);
    os.endEncapsulation();
    return bytesOf(os).mid(6);
}

template<class E>
Codec exception(const E& value)
{
    Codec codec;
    codec.write = [value](const Ice::CommunicatorPtr& c) { return writeException(c, value); };
    codec.rewrite = [](const Ice::CommunicatorPtr& c, const QByteArray& bytes) {
        const QByteArray encapsulated = encapsulate(bytes);
        Ice::InputStream is = inputOn(c, encapsulated);
        is.startEncapsulation();
        try
        {
            is.throwException();
        }
        catch(const Ice::UserException& ex)
        {
            return writeException(c, ex);
        }
        throw std::runtime_error("no exception read");
    };
    return codec;
}

typedef std::function<void(Ice::OutputStream&, const Ice::CommunicatorPtr&)> EnumAction;

// Slices of a default-constructed item, below the most-derived class.
const QByteArray aclTargetDefault = fill(8, '\0') + fill(8, '\xff');
const QByteArray catalogItemDefault = fill(28, '\0');
const QByteArray entryDefault = fill(6, '\0');
const QByteArray entityEntryDefault = hex("00 00 00 00 00 80 00 00 00 80 00 00 00");

// A new instance (marker 1) whose first slice carries its type id as a
// string (flags 01).
QByteArray firstSlice(const char* id)
{
    return hex("01 01") + typeId(id);
}

// The slices that follow a subclass slice of a default entity entry: each
// starts with its flags byte, the last one with the last-slice flag (20).
QByteArray entryBases()
{
    return hex("00") + entryDefault + hex("00") + catalogItemDefault + hex("20") + aclTargetDefault;
}

QByteArray entityEntryBases()
{
    return hex("00") + entityEntryDefault + entryBases();
}

} // namespace

Q_DECLARE_METATYPE(Codec)
Q_DECLARE_METATYPE(EnumAction)

class TestVsrWire : public QObject
{
    Q_OBJECT

    Ice::CommunicatorPtr communicator;

private slots:
    void initTestCase()
    {
        communicator = Ice::initialize();
    }

    void cleanupTestCase()
    {
        communicator->destroy();
    }

    // Each row: the bytes that the value writes, worked out from the
    // encoding rules. Reading them back and writing again must give the
    // same bytes, so a class value comes back as its own class with every
    // member.
    void goldenBytes_data()
    {
        QTest::addColumn<Codec>("codec");
        QTest::addColumn<QByteArray>("wire");

        Vsr::DomainPair pair;
        pair.first = QStringLiteral("abc");
        QTest::newRow("string \"abc\"") << plain(pair) << hex("03 61 00 62 00 63 00 00");

        QTest::newRow("default Disk") << plain(Vsr::Disk()) << (fill(7, '\0') + hex("01") + fill(16, '\xff'));

        Vsr::ClockSetting clock;
        clock.mode = Vsr::OFFSET;
        clock.offset = -3600;
        QTest::newRow("clock OFFSET -3600") << plain(clock) << hex("02 F0 F1 FF FF FF FF FF FF");

        Vsr::Plug plug;
        plug.number = 5;
        plug.name = QStringLiteral("eth0");
        plug.used = true;
        QTest::newRow("plug 5 eth0 in use") << plain(plug)
                                            << hex("05 00 00 00 00 00 00 00 04 65 00 74 00 68 00 30 00 01");

        QTest::newRow("default TopologyLayoutOptions") << plain(Vsr::TopologyLayoutOptions())
                                                       << hex("E8 03 00 00 E8 03 00 00 00 00");

        Vsr::LongIntMap jobs;
        jobs.insert(5, 50);
        jobs.insert(-1, 10);
        jobs.insert(3, 30);
        QTest::newRow("QMap in ascending key order")
            << plain(jobs)
            << hex("03 FF FF FF FF FF FF FF FF 0A 00 00 00 03 00 00 00 00 00 00 00 1E 00 00 00"
                   " 05 00 00 00 00 00 00 00 32 00 00 00");

        QTest::newRow("default MemoryDumpInfo") << plain(Vsr::MemoryDumpInfo())
                                                << (fill(10, '\0') + fill(8, '\xff') + hex("00"));
        QTest::newRow("default PcapInfo") << plain(Vsr::PcapInfo()) << fill(42, '\0');
        QTest::newRow("default ResourceInfo") << plain(VsrNode::ResourceInfo()) << fill(37, '\0');

        // A null proxy is the empty identity: two empty Ice strings.
        Vsr::TopologyLink link;
        link.wirePlug = QStringLiteral("-1:0");
        QTest::newRow("link of a wire not yet created") << plain(link)
                                                        << hex("00 00 00 04 2D 00 31 00 3A 00 30 00");

        QTest::newRow("default EntityEntry")
            << instance<Vsr::EntityEntryPtr, Ice::ObjectPtr>(new Vsr::EntityEntry)
            << (firstSlice("::Vsr::EntityEntry") + entityEntryDefault + entryBases());

        QTest::newRow("default DomainEntry")
            << instance<Vsr::DomainEntryPtr, Vsr::EntityEntryPtr>(new Vsr::DomainEntry)
            << (firstSlice("::Vsr::DomainEntry")
                // domainType, os, memory, vcpuCount, seven flags, disks, cdroms,
                // sharedFolder, clock, keyboardLayout to linkedDomains.
                + hex("00") + fill(6, '\0') + fill(8, '\0') + fill(7, '\0') + hex("00 00 00")
                + hex("00") + fill(8, '\0') + fill(8, '\0')
                // usbRedirections, usbControllerVersion, actionManagerSerialPort,
                // consoleCount 1, showBootMenu, bootOrder.
                + fill(4, '\0') + hex("00 00") + hex("01 00 00 00") + hex("00 00")
                // MachineEntry: no cards, machineValue.
                + hex("00") + hex("00") + fill(8, '\0') + entityEntryBases());

        Vsr::SwitchEntryPtr twoPorts = new Vsr::SwitchEntry;
        twoPorts->switchType = QStringLiteral("kernelBridge");
        twoPorts->portCount = 2;
        twoPorts->mirrorPort = -1;
        Vsr::Vlan vlan0;
        vlan0.ports.insert(1, Vsr::UNTAGGED);
        vlan0.ports.insert(0, Vsr::UNTAGGED);
        twoPorts->vlans.insert(0, vlan0);
        QTest::newRow("client-made switch with two ports")
            << instance<Vsr::SwitchEntryPtr, Vsr::EntryPtr>(twoPorts)
            << (firstSlice("::Vsr::SwitchEntry")
                + hex("0C 6B 00 65 00 72 00 6E 00 65 00 6C 00 42 00 72 00 69 00 64 00 67 00 65 00"
                      " 02 00 00 00 00 01 00 00 00 00 00 00 00 00 02 00 00 00 00 00 01 00 00 00 00"
                      " 00 00 00 FF FF FF FF")
                + entityEntryBases());

        QTest::newRow("default SwitchEntry")
            << instance<Vsr::SwitchEntryPtr, Vsr::EntityEntryPtr>(new Vsr::SwitchEntry)
            << (firstSlice("::Vsr::SwitchEntry") + fill(12, '\0') + entityEntryBases());

        QTest::newRow("default WifiAPEntry")
            << instance<Vsr::WifiAPEntryPtr, Vsr::EntityEntryPtr>(new Vsr::WifiAPEntry)
            << (firstSlice("::Vsr::WifiAPEntry") + fill(9, '\0') + entityEntryBases());

        QTest::newRow("default TopologyEntry")
            << instance<Vsr::TopologyEntryPtr, Vsr::EntryPtr>(new Vsr::TopologyEntry)
            << (firstSlice("::Vsr::TopologyEntry") + fill(6, '\0') + entryBases());

        QTest::newRow("default DomainEntryProperties")
            << instance<Vsr::DomainEntryPropertiesPtr, Vsr::EntryPropertiesPtr>(new Vsr::DomainEntryProperties)
            << (firstSlice("::Vsr::DomainEntryProperties")
                // firstDomainValue, maxMemory 256 GiB, secondDomainValue 4096,
                // then seven empty lists, flags and the map.
                + hex("00 00 00 00 00 00 00 10 00 10 00 00") + fill(7, '\0')
                // thirdDomainValue, maxCdroms, two empty lists, maxConsoles.
                + fill(8, '\0') + hex("00 00") + fill(4, '\0')
                // MachineEntryProperties, EntityEntryProperties, EntryProperties.
                + hex("00") + fill(6, '\0') + hex("00 00") + hex("20 00"));

        QTest::newRow("default DomainMonitoringData")
            << instance<Vsr::DomainMonitoringDataPtr, Vsr::EntityMonitoringDataPtr>(new Vsr::DomainMonitoringData)
            << (firstSlice("::Vsr::DomainMonitoringData")
                + hex("00 00 00 00 00 00 F0 BF 00 00 00 00 00 00 F0 BF") + fill(24, '\xff') + hex("00 00")
                + hex("00") + fill(8, '\0') + hex("20"));

        Vsr::ImportableEntryPtr built = new Vsr::ImportableEntry;
        QTest::newRow("entry importable built by the client")
            << instance<Vsr::ImportableEntryPtr, Vsr::ImportablePtr>(built)
            << (firstSlice("::Vsr::ImportableEntry") + hex("00") + hex("20 00") + fill(8, '\0') + hex("01"));

        // Exceptions carry their type id in every slice.
        QTest::newRow("default EntityError")
            << exception(Vsr::EntityError())
            << (hex("00") + typeId("::Vsr::EntityError") + hex("00 20") + typeId("::Vsr::VsrError") + hex("00"));
        QTest::newRow("EntityError: detail before message")
            << exception(Vsr::EntityError(QStringLiteral("M"), QStringLiteral("D")))
            << (hex("00") + typeId("::Vsr::EntityError") + hex("01 44 00 20") + typeId("::Vsr::VsrError")
                + hex("01 4D 00"));
        QTest::newRow("RightError") << exception(Vsr::RightError(QStringLiteral("M")))
                                    << (hex("00") + typeId("::Vsr::RightError") + hex("20") + typeId("::Vsr::VsrError")
                                        + hex("01 4D 00"));
    }

    void goldenBytes()
    {
        QFETCH(Codec, codec);
        QFETCH(QByteArray, wire);
        QCOMPARE(codec.write(communicator).toHex(' '), wire.toHex(' '));
        QCOMPARE(codec.rewrite(communicator, wire).toHex(' '), wire.toHex(' '));
    }

    // Out-of-range enumerators are refused on both sides, before anything
    // of the value is written; the boundaries pass. A value written is one
    // its type can hold (clock mode 4 cannot: four enumerators take two
    // bits), so only the reading side sees the others.
    void enumeratorRanges_data()
    {
        typedef EnumAction Action;
        QTest::addColumn<Action>("action");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<int>("written");

        QTest::newRow("write EntryCloneType 3") << Action([](Ice::OutputStream& os, const Ice::CommunicatorPtr&) {
            os.write(static_cast<Vsr::EntryCloneType>(3));
        }) << true << 0;
        QTest::newRow("write EntityCloneJobFlags 1 (unnamed)")
            << Action([](Ice::OutputStream& os, const Ice::CommunicatorPtr&) {
                   os.write(static_cast<Vsr::EntityCloneJobFlags>(1));
               })
            << false << 1;
        QTest::newRow("read Status 8") << Action([](Ice::OutputStream&, const Ice::CommunicatorPtr& c) {
            const QByteArray bytes = hex("08");
            Ice::InputStream is = inputOn(c, bytes);
            Vsr::Status s;
            is.read(s);
        }) << true << 0;
        QTest::newRow("read Status 7") << Action([](Ice::OutputStream&, const Ice::CommunicatorPtr& c) {
            const QByteArray bytes = hex("07");
            Ice::InputStream is = inputOn(c, bytes);
            Vsr::Status s;
            is.read(s);
        }) << false << 0;
        QTest::newRow("write archive entry kind 0") << Action([](Ice::OutputStream& os, const Ice::CommunicatorPtr&) {
            Vsr::ArchiveEntryRecord record;
            record.compression = static_cast<Vsr::ArchiveCompression>(0);
            os.write(record);
        }) << true << 6;
        QTest::newRow("read archive entry kind 0") << Action([](Ice::OutputStream&, const Ice::CommunicatorPtr& c) {
            const QByteArray bytes = hex("00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
            Ice::InputStream is = inputOn(c, bytes);
            Vsr::ArchiveEntryRecord record;
            is.read(record);
        }) << true << 0;
        QTest::newRow("read archive entry kind 2") << Action([](Ice::OutputStream&, const Ice::CommunicatorPtr& c) {
            const QByteArray bytes = hex("00 00 00 00 00 00 02 00 00 00 00 00 00 00 00 00 00 00");
            Ice::InputStream is = inputOn(c, bytes);
            Vsr::ArchiveEntryRecord record;
            is.read(record);
        }) << false << 0;
        QTest::newRow("read RemoteDisplayProtocol 3") << Action([](Ice::OutputStream&, const Ice::CommunicatorPtr& c) {
            const QByteArray bytes = hex("00 00 00 00 00 03 00 00 00 00 00");
            Ice::InputStream is = inputOn(c, bytes);
            Vsr::RemoteDisplayInfo info;
            is.read(info);
        }) << true << 0;
        QTest::newRow("read clock mode 4") << Action([](Ice::OutputStream&, const Ice::CommunicatorPtr& c) {
            const QByteArray bytes = hex("04 00 00 00 00 00 00 00 00");
            Ice::InputStream is = inputOn(c, bytes);
            Vsr::ClockSetting clock;
            is.read(clock);
        }) << true << 0;
        QTest::newRow("read clock mode 3") << Action([](Ice::OutputStream&, const Ice::CommunicatorPtr& c) {
            const QByteArray bytes = hex("03 00 00 00 00 00 00 00 00");
            Ice::InputStream is = inputOn(c, bytes);
            Vsr::ClockSetting clock;
            is.read(clock);
        }) << false << 0;
        QTest::newRow("write EntityType 6") << Action([](Ice::OutputStream& os, const Ice::CommunicatorPtr&) {
            os.write(static_cast<Vsr::EntityType>(6));
        }) << true << 0;
        QTest::newRow("write importable kind 0") << Action([](Ice::OutputStream& os, const Ice::CommunicatorPtr&) {
            Vsr::ImportablePtr importable = new Vsr::Importable;
            importable->kind = static_cast<Vsr::ImportableKind>(0);
            os.startEncapsulation(Ice::Encoding_1_1, Ice::CompactFormat);
            os.write(importable);
            os.writePendingValues();
            os.endEncapsulation();
        }) << true << -1;
    }

    void enumeratorRanges()
    {
        typedef EnumAction Action;
        QFETCH(Action, action);
        QFETCH(bool, refused);
        QFETCH(int, written);
        Ice::OutputStream os(communicator);
        try
        {
            action(os, communicator);
            QVERIFY(!refused);
        }
        catch(const Ice::MarshalException& ex)
        {
            QVERIFY2(refused, ex.reason.c_str());
            QCOMPARE(QString::fromStdString(ex.reason), QStringLiteral("enumerator out of range"));
        }
        // Bytes in the stream afterwards: a refused enumerator adds none.
        if(written >= 0)
        {
            QCOMPARE(static_cast<int>(os.b.size()), written);
        }
    }
};

QTEST_GUILESS_MAIN(TestVsrWire)
#include "tst_vsrwire.moc"
