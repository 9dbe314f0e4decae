// The platform structs that push signals carry: registered at program start
// under the names the signals spell, and carried through the forwarded
// argument list (QtIce::SignalPayload) with their stream operators. A
// payload that is cut short or announces more than it holds decodes to
// nothing.
#include <common/StreamableMetaTypes.h>
#include <common/entity.h>
#include <common/entityinfo.h>
#include <common/entries.h>
#include <common/nodeinfo.h>
#include <common/tracer.h>

#include <QtIce/SignalPayload.h>

#include <QtTest>

#include <functional>

namespace
{


// The fields of each struct, for comparison (the structs have no ==).
QVariantList fields(const Vsr::Trace& v)
{
    // The qint64 casts give the numbers one QVariant type, so two lists compare by value whatever
    // integer type the struct declares.
    return {v.text1, v.message, v.source, v.text4, qint64(v.value5), qint64(v.timestamp)};
}
QVariantList fields(const Vsr::Plug& v)
{
    return {qint64(v.number), v.name, v.used};
}
QVariantList fields(const Vsr::PlugMap& v)
{
    QVariantList all;
    for(Vsr::PlugMap::const_iterator p = v.constBegin(); p != v.constEnd(); ++p)
    {
        // Appending a list to a list adds its elements, so an entry becomes four items in a row:
        // the key, then the number, name and flag of its plug. The key is kept apart from the
        // plug's own number, so a mismatch in either shows.
        all << qint64(p.key()) << fields(p.value());
    }
    return all;
}
QVariantList fields(const VsrNode::ResourceInfo& v)
{
    // Copied into a QVariantMap so that the whole map can be one element of the list and still
    // compare by key and value.
    QVariantMap cards;
    for(auto p = v.hybridCards.constBegin(); p != v.hybridCards.constEnd(); ++p)
    {
        cards.insert(p.key(), p.value());
    }
    return {qint64(v.maxVirtualProcessors), qint64(v.maxVirtualMemory), qint64(v.allocatedVirtualProcessors),
            qint64(v.allocatedVirtualMemory), cards, v.definedEntities};
}
QVariantList fields(const Vsr::EntityInfoData& v)
{
    return {v.name, v.toolTip, v.entryType, v.subType};
}
// The snapshot's two maps and the dump's completion flag do not travel:
// only the members that do are compared.
QVariantList fields(const Vsr::Snapshot& v)
{
    return {v.name, v.creationDate, v.description, v.parent};
}
QVariantList fields(const Vsr::MemoryDumpInfo& v)
{
    return {v.fileName, v.dumpName, qint64(v.date), qint64(v.size)};
}
QVariantList fields(const Vsr::PcapInfo& v)
{
    return {v.fileName, v.interfaceId, v.timeLimit, v.packetLimit, v.packetCount, qint64(v.size),
            qint64(v.creationDate), qint64(v.endDate), v.filter};
}

template<class T>
QVariant variantOf(const char* name, const T& value)
{
    // The name is resolved at run time and the value is copied into the variant. A name that is
    // not registered gives an invalid variant, which travelInTheForwardedList checks for before it
    // encodes.
    return QVariant(QMetaType::type(name), &value);
}

template<class T>
bool holds(const QVariant& v, const char* name, const T& expected)
{
    // The type test has to come first: the cast of constData() is valid only once the variant is
    // known to hold a T, and && skips it otherwise.
    return v.userType() == QMetaType::type(name) && fields(*static_cast<const T*>(v.constData())) == fields(expected);
}

// Hides the struct type behind a QVariant and a comparison function, so that one list can hold
// values of different structs.
struct Case
{
    const char* name;
    QVariant value;
    std::function<bool(const QVariant&)> matches;
};

template<class T>
Case makeCase(const char* name, const T& value)
{
    // The lambda keeps its own copy of the value, because the locals of cases() are gone when it
    // runs. The name is kept as a bare pointer and therefore has to be a string literal.
    return Case{name, variantOf(name, value), [name, value](const QVariant& v) { return holds(v, name, value); }};
}

// Builds the list anew at each call, in a fixed order. The data function and the test function
// rely on that order when they pass a row number between them.
QList<Case> cases()
{
    Vsr::Trace trace;
    trace.text1 = QStringLiteral("a");
    // A character outside ASCII shows that the text is not narrowed on the way.
    trace.message = QStringLiteral("m\u00e9ssage");
    trace.source = QStringLiteral("topology");
    trace.text4 = QString();
    trace.value5 = Q_INT64_C(-5);
    trace.timestamp = Q_INT64_C(0x17fffffffff);

    Vsr::Plug plug;
    // Needs more than 32 bits: cut to its low half it would come back as 3.
    plug.number = Q_INT64_C(0x100000003);
    plug.name = QStringLiteral("eth0");
    plug.used = true;
    Vsr::Plug other;
    other.number = 4;
    other.name = QStringLiteral("eth1");
    Vsr::PlugMap plugs;
    plugs.insert(Q_INT64_C(0x100000003), plug);
    // This key differs from the number of its plug, -1 against 4, so keys rebuilt from the plugs
    // would not match. It also checks that a negative key keeps its sign.
    plugs.insert(-1, other);

    VsrNode::ResourceInfo resources;
    resources.maxVirtualProcessors = 64;
    // The low 32 bits are all zero, so a value cut to 32 bits would read 0.
    resources.maxVirtualMemory = Q_INT64_C(0x400000000);
    resources.allocatedVirtualProcessors = 3;
    resources.allocatedVirtualMemory = 1024;
    resources.hybridCards.insert(QStringLiteral("hyb0"), QStringLiteral("enp3s0"));
    resources.hybridCards.insert(QStringLiteral("hyb1"), QStringLiteral("enp4s0"));
    resources.definedEntities = 7;

    Vsr::EntityInfoData info;
    info.name = QStringLiteral("router");
    info.toolTip = QStringLiteral("tip");
    info.entryType = QStringLiteral("::Vsr::DomainEntry");
    info.subType = QStringLiteral("kvm");

    Vsr::Snapshot snapshot;
    snapshot.name = QStringLiteral("s1");
    snapshot.creationDate = QStringLiteral("1700000000");
    snapshot.description = QStringLiteral("before upgrade");
    snapshot.parent = QString();
    // Both maps are filled although fields() leaves them out: a decoded snapshot matches without
    // them.
    snapshot.firstStringMap.insert(QStringLiteral("k"), QStringLiteral("v"));
    snapshot.secondStringMap.insert(QStringLiteral("x"), QString());

    Vsr::MemoryDumpInfo dump;
    dump.fileName = QStringLiteral("dump.core");
    dump.dumpName = QStringLiteral("first");
    dump.date = Q_INT64_C(1700000000000);
    dump.size = -1;
    dump.completed = true;

    Vsr::PcapInfo pcap;
    pcap.fileName = QStringLiteral("cap.pcap");
    pcap.interfaceId = -1;
    pcap.timeLimit = 60;
    pcap.packetLimit = 1000;
    pcap.packetCount = 12;
    // Cut to 32 signed bits this would turn into -1.
    pcap.size = Q_INT64_C(0x1ffffffff);
    pcap.creationDate = 1;
    pcap.endDate = -1;
    pcap.filter = QStringLiteral("tcp port 22");

    // The spelling, with or without the leading "::", is part of the name: it is looked up as
    // written and later compared with typeName() of the decoded value.
    return {makeCase("Vsr::Trace", trace),
            makeCase("Vsr::Plug", plug),
            makeCase("::Vsr::PlugMap", plugs),
            makeCase("VsrNode::ResourceInfo", resources),
            makeCase("::Vsr::EntityInfoData", info),
            makeCase("::Vsr::Snapshot", snapshot),
            makeCase("::Vsr::MemoryDumpInfo", dump),
            makeCase("::Vsr::PcapInfo", pcap)};
}

QByteArray encode(const QVariant& value)
{
    QByteArray payload;
    if(!QtIce::SignalPayload::encode(QVariantList{value}, &payload))
    {
        // Failure is reported as an empty array, which the callers detect by checking the size
        // before they decode.
        return QByteArray();
    }
    return payload;
}

} // namespace

// Checks the registration first, then sends one value of each struct through encode() and decode()
// and compares the fields. The remaining tests damage a map's count or repeat a key in
// hand-written bytes. The tests share no state, so they can run alone.
class tst_VsrSignalTypes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Nothing in this test registers them: static initialisation did.
    void allEightRegisteredAtStartup()
    {
        for(const char* name : {"Vsr::Trace", "Vsr::Plug", "::Vsr::PlugMap", "VsrNode::ResourceInfo",
                                "::Vsr::EntityInfoData", "::Vsr::Snapshot", "::Vsr::MemoryDumpInfo", "::Vsr::PcapInfo"})
        {
            const int type = QMetaType::type(name);
            QVERIFY2(type != QMetaType::UnknownType, name);
        }
    }

    void travelInTheForwardedList_data()
    {
        // The column carries the row number, since a Case itself is not declared as a metatype and
        // could not be fetched.
        QTest::addColumn<int>("row");
        const QList<Case> all = cases();
        for(int i = 0; i < all.size(); ++i)
        {
            QTest::newRow(all.at(i).name) << i;
        }
    }

    void travelInTheForwardedList()
    {
        QFETCH(int, row);
        const Case c = cases().at(row);
        QVERIFY(c.value.isValid());
        const QByteArray payload = encode(c.value);
        QVERIFY(!payload.isEmpty());

        QVariantList decoded;
        QVERIFY(QtIce::SignalPayload::decode(payload, &decoded));
        QCOMPARE(decoded.size(), 1);
        QCOMPARE(decoded.first().typeName(), c.name);
        QVERIFY(c.matches(decoded.first()));

        // Every shorter payload is refused as a whole (Qt warns about the
        // type names cut short; those warnings are not the point here).
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        // Runs from one byte short down to the empty payload.
        for(int length = payload.size() - 1; length >= 0; --length)
        {
            QVariantList cut;
            if(QtIce::SignalPayload::decode(payload.left(length), &cut))
            {
                // QFAIL returns from the function, so the handler has to be restored before it;
                // otherwise later messages would stay silenced.
                qInstallMessageHandler(previous);
                QFAIL(qPrintable(QStringLiteral("a payload cut to %1 bytes was accepted").arg(length)));
            }
        }
        qInstallMessageHandler(previous);
    }

    void mapCountBeyondTheData_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("countFromEnd");
        // An empty map, its count forged afterwards.
        QTest::newRow("plug map") << variantOf("::Vsr::PlugMap", Vsr::PlugMap()) << 4;
        // As in the row above, the count is taken to be the last four bytes of the payload, with
        // nothing behind it.
        QTest::newRow("hybrid cards") << variantOf("VsrNode::ResourceInfo", VsrNode::ResourceInfo()) << 4;
    }

    void mapCountBeyondTheData()
    {
        QFETCH(QVariant, value);
        QFETCH(int, countFromEnd);
        QByteArray payload = encode(value);
        QVERIFY(payload.size() > countFromEnd);
        QVariantList decoded;
        // The untouched payload has to decode first, so that the refusal below can only come from
        // the changed count.
        QVERIFY(QtIce::SignalPayload::decode(payload, &decoded));
        // Four ff bytes announce 4294967295 entries where no entry data follows.
        payload.replace(payload.size() - countFromEnd, 4, QByteArray(4, '\xff'));
        // Drops the value left by the first decode, so that the last check speaks about the
        // refused one alone.
        decoded.clear();
        QVERIFY(!QtIce::SignalPayload::decode(payload, &decoded));
        QVERIFY(decoded.isEmpty());
    }

    void repeatedPlugKeepsTheLaterValue()
    {
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            // In order: a 32-bit count of 2, then twice a 64-bit key followed by number, name and
            // flag. Both keys are 9, so the second entry meets one that is already there.
            out << quint32(2) << qint64(9) << qint64(1) << QStringLiteral("first") << false << qint64(9) << qint64(2)
                << QStringLiteral("second") << true;
        }
        QDataStream in(bytes);
        Vsr::PlugMap plugs;
        in >> plugs;
        QCOMPARE(in.status(), QDataStream::Ok);
        // Two entries were announced and read, yet one remains under key 9, with the name and the
        // number of the second.
        QCOMPARE(plugs.size(), 1);
        QCOMPARE(plugs.value(9).name, QStringLiteral("second"));
        QCOMPARE(plugs.value(9).number, Ice::Long(2));
    }
};

QTEST_GUILESS_MAIN(tst_VsrSignalTypes)
#include "tst_vsrsignaltypes.moc"
