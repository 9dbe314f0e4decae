// The end-to-end fixture under load: a port taken by another process
// between its choice and the daemon's start.
#include "RoutedClient.h"

#include <LoopbackFramework.h>

#include <QHostAddress>
#include <QTcpServer>
#include <QtTest>

#include <memory>
#include <vector>

// Runs a data-driven check of how LoopbackFramework starts when one of its chosen ports is already
// occupied. A hook receives the ports of each attempt and binds a QTcpServer to the selected one
// until the row's count is used up. The test then compares the start result and attempt count, and
// logs in through the router after a successful start.
class tst_LmFixture : public QObject
{
    Q_OBJECT

private slots:
    void takenPortIsRetried_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("takenTimes");
        QTest::addColumn<bool>("started");
        // Indices: router, router server, master, login, control.
        QTest::newRow("login port, once") << 3 << 1 << true;
        QTest::newRow("router port, twice") << 0 << 2 << true;
        QTest::newRow("router server port, once") << 1 << 1 << true;
        QTest::newRow("master port, every time") << 2 << 100 << false;
    }

    void takenPortIsRetried()
    {
        QFETCH(int, index);
        QFETCH(int, takenTimes);
        QFETCH(bool, started);
        // Keeps the ports occupied across attempts; declared before the framework, so it outlives
        // the hook's references to it.
        std::vector<std::unique_ptr<QTcpServer>> squatters;
        int attempts = 0;
        LoopbackFramework framework;
        framework.setPortsChosenHook([&](const QList<quint16>& ports) {
            if (attempts++ < takenTimes) {
                squatters.emplace_back(new QTcpServer);
                // A failed check here returns from the lambda only, so start() still continues.
                QVERIFY(squatters.back()->listen(QHostAddress::LocalHost, ports.at(index)));
            }
        });
        QCOMPARE(framework.start(), started);
        if (!started) {
            QCOMPARE(attempts, 3);
            QVERIFY2(framework.errorString().contains(QStringLiteral("attempt 3: localmaster did not start")),
                     qPrintable(framework.errorString()));
            QVERIFY(!framework.isMasterRunning() && !framework.isRouterRunning());
            return;
        }
        // With takenTimes 2, calls one and two occupy the port and the third leaves it free,
        // giving 3.
        QCOMPARE(attempts, takenTimes + 1);
        RoutedClient admin;
        admin.login(framework.routerEndpoint(), framework.adminName(), framework.adminPassword());
        QCOMPARE(admin.userId(), Ice::Long(1));
    }
};

QTEST_GUILESS_MAIN(tst_LmFixture)
#include "tst_lmfixture.moc"
