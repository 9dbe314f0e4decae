// What the live wire and domain and the memory dump decide on their own,
// without a platform: the wire's ends read from plug strings, the layouts it
// keeps or ignores, and what the objects do before they are loaded.
#include "ClientTestSupport.h"

#include <libvsrclient/MemoryDump.h>
#include <libvsrclient/entity/DomainEntity.h>
#include <libvsrclient/entity/WireEntity.h>

#include <QSignalSpy>
#include <QtTest>

using namespace VsrClient;

class tst_VcWireLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { MessageRecorder::install(); }

    // Exactly two parts give an end; anything else leaves it as it was
    // (-1 before any); a part that is not a number reads as 0.
    void wireEndsFromPlugStrings_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<qlonglong>("fromId");
        QTest::addColumn<int>("fromPort");
        QTest::addColumn<qlonglong>("toId");
        QTest::addColumn<int>("toPort");
        QTest::newRow("both ends") << "12:3" << "15:0" << 12LL << 3 << 15LL << 0;
        QTest::newRow("one part") << "12" << "15:0" << -1LL << -1 << 15LL << 0;
        QTest::newRow("three parts") << "1:2:3" << "15:1" << -1LL << -1 << 15LL << 1;
        QTest::newRow("not numbers") << "x:3" << "7:y" << 0LL << 3 << 7LL << 0;
        QTest::newRow("empty") << "" << ":" << -1LL << -1 << 0LL << 0;
        QTest::newRow("new wire") << "-1:0" << "-1:1" << -1LL << 0 << -1LL << 1;
    }

    void wireEndsFromPlugStrings()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        WireEntity wire;
        // Without a proxy nothing is loaded, but the ends are read.
        QVERIFY(!wire.load(QSharedPointer<Vsr::ProxyWire>(), from, to, nullptr));
        QTEST(wire.fromEntityId(), "fromId");
        QTEST(wire.fromPort(), "fromPort");
        QTEST(wire.toEntityId(), "toId");
        QTEST(wire.toPort(), "toPort");
        QVERIFY(!wire.fromEntity());
        QVERIFY(!wire.toEntity());
    }

    // A layout is kept when it is another object than the one held and
    // belongs to this wire; identity, not value, decides.
    void wireKeepsOwnLayouts()
    {
        WireEntity wire;
        QSignalSpy changed(&wire, &WireEntity::layoutChanged);
        QVERIFY(throwsNullHandle([&] { wire.visualLayout(); }));
        wire.setLayout(nullptr);
        QCOMPARE(changed.count(), 0);

        Vsr::WireLayoutPtr own = new Vsr::WireLayout;
        own->id = static_cast<int>(wire.id());
        own->visualLayout = WireEntity::TWO_ANGLE;
        wire.setLayout(own);
        QCOMPARE(changed.count(), 1);
        QVERIFY(wire.layout() == own);
        QCOMPARE(wire.visualLayout(), WireEntity::TWO_ANGLE);
        wire.setLayout(own);
        QCOMPARE(changed.count(), 1);

        Vsr::WireLayoutPtr equal = new Vsr::WireLayout(*own);
        equal->visualLayout = WireEntity::ONE_ANGLE;
        wire.setLayout(equal);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(wire.visualLayout(), WireEntity::ONE_ANGLE);

        Vsr::WireLayoutPtr other = new Vsr::WireLayout;
        other->id = 7;
        wire.setLayout(other);
        QCOMPARE(changed.count(), 2);
        QVERIFY(wire.layout() == equal);

        QVERIFY(throwsNullHandle([&] { wire.setLayout(nullptr); }));
        QVERIFY(wire.layout() == equal);
        QCOMPARE(changed.count(), 2);
    }

    // Before loading there is no entry: the link values read 0, changes and
    // removals go nowhere, the domain's requests without a proxy are dropped.
    void beforeLoading()
    {
        WireEntity wire;
        QCOMPARE(wire.delayLeftToRight(), 0);
        QCOMPARE(wire.mtuRightToLeft(), 0);
        wire.setDelayLeftToRight(10);
        QVERIFY(!wire.editableWireEntry());
        wire.remove();

        DomainEntity domain;
        domain.commitImmutableChanges();
        domain.createCaptureJob(Vsr::CaptureJobOptions());
        QVERIFY(domain.memoryDumps().isEmpty());
        QVERIFY(!domain.memoryDump(1));
        QVERIFY(!domain.hasMemoryDumpInProgress());
        QVERIFY(domain.snapshotNames().isEmpty());
        QVERIFY(!domain.isImmutable());
        QVERIFY(!domain.domainProxy());

        // A dump without a proxy cannot be read.
        QVERIFY(throwsNullHandle([] { MemoryDump dump(QSharedPointer<Vsr::ProxyMemoryDump>(), 1); }));
    }
};

QTEST_MAIN(tst_VcWireLogic)
#include "tst_vcwirelogic.moc"
