// What the open topology decides without a platform: plug strings, the list
// of connected users, and an object that has no proxy yet.
#include "ClientTestSupport.h"

#include <libvsrclient/Topology.h>

#include <QSignalSpy>
#include <QtTest>

using namespace VsrClient;

class tst_VcOpenTopologyLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The id is the first part, the port the last; a part that is not a
    // decimal number reads as 0.
    void plugStrings_data()
    {
        QTest::addColumn<QString>("plug");
        QTest::addColumn<qlonglong>("id");
        QTest::addColumn<int>("port");
        QTest::newRow("entity port") << "12:3" << 12LL << 3;
        QTest::newRow("new wire, to end") << "-1:1" << -1LL << 1;
        QTest::newRow("new wire, from end") << "-1:0" << -1LL << 0;
        QTest::newRow("one part") << "7" << 7LL << 7;
        QTest::newRow("empty side") << "" << 0LL << 0;
        QTest::newRow("not numbers") << "x:y" << 0LL << 0;
        QTest::newRow("three parts") << "1:2:3" << 1LL << 3;
        QTest::newRow("large id") << "8589934592:2" << 8589934592LL << 2;
    }

    void plugStrings()
    {
        QFETCH(QString, plug);
        QTEST(Topology::plugId(plug), "id");
        QTEST(Topology::plugPort(plug), "port");
    }

    void plugStringsRoundTrip()
    {
        QCOMPARE(Topology::plugString(12, 3), QStringLiteral("12:3"));
        QCOMPARE(Topology::plugString(-1, 1), QStringLiteral("-1:1"));
        const QString big = Topology::plugString(8589934592LL, 15);
        QCOMPARE(Topology::plugId(big), 8589934592LL);
        QCOMPARE(Topology::plugPort(big), 15);
    }

    // A user listed twice goes with one removal, announced once; an unknown
    // one changes nothing; replacing the list announces nothing.
    void connectedUsers()
    {
        Topology topology;
        QSignalSpy added(&topology, &Topology::connectedUserAdded);
        QSignalSpy removed(&topology, &Topology::connectedUserRemoved);
        topology.addConnectedUser(5);
        topology.addConnectedUser(5);
        topology.addConnectedUser(8);
        QCOMPARE(topology.connectedUsers(), (QList<qlonglong>{ 5, 5, 8 }));
        QCOMPARE(added.count(), 2 + 1);
        topology.removeConnectedUser(5);
        QCOMPARE(topology.connectedUsers(), QList<qlonglong>{ 8 });
        QCOMPARE(removed.count(), 1);
        topology.removeConnectedUser(42);
        QCOMPARE(removed.count(), 1);
        topology.setConnectedUsers({ 1, 2 });
        QCOMPARE(topology.connectedUsers(), (QList<qlonglong>{ 1, 2 }));
        QCOMPARE(added.count(), 3);
    }

    // Before its first load a topology has the default layout and no entry,
    // hence no cache path; requests without a proxy send nothing and a
    // null proxy does not start a load.
    void beforeLoading()
    {
        Topology topology;
        QCOMPARE(topology.layout().width, 1000);
        QCOMPARE(topology.layout().height, 1000);
        QVERIFY(!topology.entry());
        QCOMPARE(topology.uuid(), QString());
        QCOMPARE(topology.backgroundCachePath(), QString());
        topology.load(QSharedPointer<Vsr::ProxyTopology>());
        QVERIFY(!topology.isLoaded());
        QVERIFY(!topology.proxy());
        topology.setLayout(10, 10, QStringLiteral("#000000"), false);
        topology.removeEntity(3);
        topology.unloadContent();
        QVERIFY(topology.entities(true).isEmpty());
    }
};

QTEST_MAIN(tst_VcOpenTopologyLogic)
#include "tst_vcopentopologylogic.moc"
