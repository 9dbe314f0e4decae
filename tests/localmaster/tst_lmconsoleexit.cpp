// A started domain's console is a qemu process of the master, with one SPICE
// USB redirection channel per redirection of the machine: killed with
// SIGKILL, the master leaves no qemu behind. Asked to stop (SIGTERM) while a
// client is logged in with a started domain and an open console, the router
// and the master each end by themselves, in either order, and so does qemu.
#include "RoutedClient.h"

#include <LoopbackFramework.h>

#include <common/domain.h>
#include <common/entity.h>
#include <common/topology.h>
#include <common/topologycatalog.h>
#include <common/topologymanager.h>

#include <Ice/Ice.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <functional>

#include <sys/types.h>

namespace
{

const int Wait = 20000;
const QString WebLabUuid = QStringLiteral("7a2b3c40-0000-4000-8000-000000000001");
const QString DebianWebUuid = QStringLiteral("6f1c2a10-0000-4000-8000-000000000001");

// The arguments of a running process; empty once it has ended (a zombie
// has none either).
QStringList argumentsOf(pid_t pid)
{
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly)) {
        return QStringList();
    }
    QStringList arguments;
    for (const QByteArray& argument : file.readAll().split('\0')) {
        if (!argument.isEmpty()) {
            arguments << QString::fromLocal8Bit(argument);
        }
    }
    return arguments;
}

// The running processes for which accept answers true.
QList<pid_t> processes(const std::function<bool(const QStringList&)>& accept)
{
    QList<pid_t> found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        if (number) {
            const QStringList arguments = argumentsOf(pid);
            if (!arguments.isEmpty() && accept(arguments)) {
                found << pid;
            }
        }
    }
    return found;
}

} // namespace

class tst_LmConsoleExit : public QObject
{
    Q_OBJECT

    LoopbackFramework _framework;

    // The qemu processes whose files lie in this test's folder.
    QList<pid_t> consoles() const
    {
        const QString folder = _framework.directory();
        return processes([folder](const QStringList& arguments) {
            return arguments.first().endsWith(QLatin1String("qemu-system-x86_64"))
                && arguments.filter(folder).size() > 0;
        });
    }

    // Logs admin in and starts the web server of Web lab; its console.
    Vsr::DomainPrx startWebServer(RoutedClient& admin)
    {
        admin.login(_framework.routerEndpoint(), _framework.adminName(), _framework.adminPassword());
        const Vsr::EntryPtr webLab = admin.master->getTopologyCatalog()->getEntryByUuid(WebLabUuid);
        const Vsr::TopologyPrx topology =
            webLab ? admin.master->getTopologyManager()->loadTopology(webLab->id) : Vsr::TopologyPrx();
        Vsr::DomainPrx domain;
        for (const Vsr::EntityPrx& entity : topology ? topology->getEntities() : Vsr::LongEntityMap()) {
            const Vsr::EntityEntryPtr entry = entity->getEntry();
            if (entry && entry->uuid == DebianWebUuid) {
                domain = Vsr::DomainPrx::uncheckedCast(entity);
            }
        }
        if (!domain || !domain->define(QStringLiteral("node-alpha")) || !domain->start()) {
            return Vsr::DomainPrx();
        }
        QDeadlineTimer deadline(Wait);
        while (domain->getStatus() != Vsr::STARTED && !deadline.hasExpired()) {
            QThread::msleep(50);
        }
        return domain->getStatus() == Vsr::STARTED ? domain : Vsr::DomainPrx();
    }

private slots:
    void init()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("qemu-system-x86_64")).isEmpty()) {
            QSKIP("qemu-system-x86_64 is not installed");
        }
    }

    void cleanup()
    {
        // What the master left is this test's to end.
        for (pid_t pid : consoles()) {
            ::kill(pid, SIGKILL);
        }
        _framework.stop();
    }

    void consolesEndWithAKilledMaster()
    {
        QVERIFY2(_framework.start(), qPrintable(_framework.errorString()));
        {
            RoutedClient admin;
            QVERIFY(startWebServer(admin));
        }
        QCOMPARE(consoles().size(), 1);
        // The seeded web server has two USB redirections.
        const QStringList arguments = argumentsOf(consoles().first());
        QCOMPARE(arguments.filter(QRegularExpression(QStringLiteral("^usb-redir,chardev=usbredir[01],"))).size(), 2);
        QCOMPARE(arguments.filter(QStringLiteral("spicevmc,name=usbredir")).size(), 2);

        const QString config = _framework.masterConfigPath();
        const QList<pid_t> masters =
            processes([config](const QStringList& arguments) { return arguments.contains(config); });
        QCOMPARE(masters.size(), 1);
        QCOMPARE(::kill(masters.first(), SIGKILL), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!_framework.isMasterRunning(), Wait);
        QTRY_COMPARE_WITH_TIMEOUT(consoles(), QList<pid_t>(), Wait);
    }

    void stopsWithAStartedDomainAndAnOpenConsole_data()
    {
        QTest::addColumn<bool>("routerFirst");
        QTest::newRow("router first") << true;
        QTest::newRow("master first") << false;
    }

    void stopsWithAStartedDomainAndAnOpenConsole()
    {
        QFETCH(bool, routerFirst);
        QVERIFY2(_framework.start(), qPrintable(_framework.errorString()));
        RoutedClient admin;
        const Vsr::DomainPrx domain = startWebServer(admin);
        QVERIFY(domain);
        QTcpSocket console;
        console.connectToHost(QHostAddress::LocalHost, quint16(domain->getRemoteDisplayInfo().port));
        QVERIFY(console.waitForConnected(Wait));
        QCOMPARE(consoles().size(), 1);

        const int bound = 10000;
        const QString first = routerFirst ? _framework.terminateRouter(bound) : _framework.terminateMaster(bound);
        QVERIFY2(first.isEmpty(), qPrintable(QStringLiteral("%1: %2\n%3")
                                                 .arg(routerFirst ? "router" : "master", first,
                                                      QString::fromLocal8Bit(routerFirst ? _framework.routerLog()
                                                                                         : _framework.masterLog()))));
        const QString second = routerFirst ? _framework.terminateMaster(bound) : _framework.terminateRouter(bound);
        QVERIFY2(second.isEmpty(), qPrintable(QStringLiteral("%1: %2\n%3")
                                                  .arg(routerFirst ? "master" : "router", second,
                                                       QString::fromLocal8Bit(routerFirst ? _framework.masterLog()
                                                                                          : _framework.routerLog()))));
        QTRY_COMPARE_WITH_TIMEOUT(consoles(), QList<pid_t>(), Wait);
    }
};

QTEST_GUILESS_MAIN(tst_LmConsoleExit)
#include "tst_lmconsoleexit.moc"
