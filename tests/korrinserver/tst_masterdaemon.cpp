// End to end: the korrin-master daemon on loopback with korrin-node daemons
// registering, leaving, dying and being refused; clients of the master see
// the node map and the pushed arrivals and departures.
#include "schemafixture.h"

#include <korrin/authmanager.h>
#include <korrin/proxies_master.h>
#include <korrin/sessionManager.h>
#include <korrin/server/NodeI.h>
#include <korrin/proxies_nodeinfo.h>

#include <Ice/Ice.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QSharedPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <csignal>
#include <memory>

namespace
{

// Listening without a port number makes the system pick one. The server closes on return, which
// leaves the port for the daemon that is started next.
quint16 freePort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

// One daemon process: standard output and error merged, every wait bounded,
// stopped (SIGTERM, then SIGKILL) when it goes.
class Daemon
{
public:
    // The config path goes last, behind the extra options. The constructor does not wait for the
    // daemon to be up; that is what waitForOutput() is for.
    Daemon(const QString& program, const QString& config, const QStringList& extra = QStringList())
    {
        _process.setProcessChannelMode(QProcess::MergedChannels);
        _process.start(program, extra + QStringList{config});
    }
    ~Daemon() { stop(); }

    // Searches everything printed since the start, so a line that came before the call counts too.
    // Returns false when the time is up or the process has ended without printing the text.
    bool waitForOutput(const QString& text, int timeout = 20000)
    {
        QElapsedTimer timer;
        timer.start();
        while(!output().contains(text))
        {
            if(timer.elapsed() > timeout || _process.state() == QProcess::NotRunning)
            {
                // A process that has just ended may have left bytes unread, so these are taken in
                // before the final answer.
                _output += _process.readAll();
                return output().contains(text);
            }
            // QProcess fills its buffer only while it waits or the event loop turns. The short
            // wait does that and lets the loop look at the time again.
            _process.waitForReadyRead(100);
            _output += _process.readAll();
        }
        return true;
    }

    // The bytes are kept raw and decoded as a whole, so a UTF-8 character split between two reads
    // still comes out right.
    QString output()
    {
        _output += _process.readAll();
        return QString::fromUtf8(_output);
    }

    bool waitForExit(int timeout = 20000)
    {
        // waitForFinished() returns false for a process that has already ended, so the state is
        // looked at first.
        const bool done = _process.state() == QProcess::NotRunning || _process.waitForFinished(timeout);
        _output += _process.readAll();
        return done;
    }

    // To be called only while the process runs: processId() is 0 otherwise, and kill() with 0
    // addresses the caller's whole process group.
    void signal(int number) { ::kill(static_cast<pid_t>(_process.processId()), number); }

    // May be called again after the process has ended, as the destructor does; it then just
    // collects the remaining output.
    void stop()
    {
        if(_process.state() != QProcess::NotRunning)
        {
            signal(SIGTERM);
            // Ten seconds for an orderly end, in which a node can still unregister; after that the
            // process is killed.
            if(!_process.waitForFinished(10000))
            {
                _process.kill();
                _process.waitForFinished(5000);
            }
        }
        _output += _process.readAll();
    }

    QProcess& process() { return _process; }

private:
    QProcess _process;
    QByteArray _output;
};

} // namespace

// Qt Test runs the slots in the order declared, and many cases share the master started by
// initTestCase(). A case that registers nodes there must leave the node map empty, because later
// cases count on it. Cases about the master's own start use a separate process, port and database.
class tst_MasterDaemon : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void masterAnswers();
    void nodeRegistersAndLeaves();
    void deadNodeIsRemovedByItsPoller();
    void unauthorisedNodeIsRefused();
    void secondNodeWithTheSameKeyIsRefused();
    void repeatedNodeKeyStopsTheMaster();
    void defaultMasterName();
    void missingDatabaseStopsTheMaster();
    void unusableLoginSecretStopsTheMaster_data();
    void unusableLoginSecretStopsTheMaster();
    void nodeWithoutKeyStops();
    void nodeFollowsARestartedMaster();

private:
    // loginSecret: null for the run's own secret.
    QString writeMasterConfig(const QString& name, quint16 port, const QStringList& keys, const QString& masterName,
                              const QString& database, const QString& loginSecret = QString());
    QString writeNodeConfig(const QString& key);
    bool waitForNodes(const QStringList& names, int timeout = 10000);
    static bool waitForRegistration(const Korrin::MasterPrx& master, const QString& key, int timeout);

    QTemporaryDir _dir;
    // New for each run: 32 hexadecimal digits without braces or dashes, so it has none of the
    // flaws that unusableLoginSecretStopsTheMaster() tries.
    const QString _loginSecret = QUuid::createUuid().toString(QUuid::Id128);
    // Set by initTestCase(); writeNodeConfig() builds the master's address from it, so it must not
    // be called earlier.
    quint16 _masterPort = 0;
    std::unique_ptr<Daemon> _master;
    Ice::CommunicatorPtr _communicator;
    // Receives the calls by which the master announces arrivals and departures.
    Ice::ObjectAdapterPtr _callbacks;
    Korrin::MasterPrx _masterPrx;
    // Turns those calls into Qt signals for the spies. Must be released before the communicator is
    // destroyed.
    QSharedPointer<Korrin::ProxyMaster> _qtMaster;
};

QString tst_MasterDaemon::writeMasterConfig(const QString& name, quint16 port, const QStringList& keys,
                                            const QString& masterName, const QString& database,
                                            const QString& loginSecret)
{
    const QString path = _dir.filePath(name);
    // QSettings writes the file when it is destroyed at the end of this method, so the daemon
    // started with the returned path finds it complete.
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(QStringLiteral("Ice/Master.Endpoints"), QStringLiteral("tcp -h 127.0.0.1 -p %1").arg(port));
    settings.setValue(QStringLiteral("Ice/Login.Endpoints"), QStringLiteral("tcp -h 127.0.0.1"));
    settings.setValue(QStringLiteral("Ice/Ice.Warn.Connections"), QStringLiteral("0"));
    settings.beginGroup(QStringLiteral("Korrin"));
    settings.setValue(QStringLiteral("defaultDb"), database);
    // isNull() and not isEmpty(): the "empty" row passes a string that is empty but not null, and
    // that must reach the file instead of being replaced by the run's secret.
    settings.setValue(QStringLiteral("loginSecret"), loginSecret.isNull() ? _loginSecret : loginSecret);
    // Without a name the key is left out altogether, which is what defaultMasterName() needs.
    if(!masterName.isEmpty())
    {
        settings.setValue(QStringLiteral("masterName"), masterName);
    }
    // QSettings numbers the entries from 1: node1 and node2 become authorizedNodes/1/key and
    // authorizedNodes/2/key.
    settings.beginWriteArray(QStringLiteral("authorizedNodes"));
    for(int i = 0; i < keys.size(); ++i)
    {
        settings.setArrayIndex(i);
        settings.setValue(QStringLiteral("key"), keys.at(i));
    }
    settings.endArray();
    settings.endGroup();
    return path;
}

QString tst_MasterDaemon::writeNodeConfig(const QString& key)
{
    // The file is named after the key, so two nodes with the same key share one file, written
    // twice with the same values. An empty key gives node-nokey.ini.
    const QString path = _dir.filePath(QStringLiteral("node-%1.ini").arg(key.isEmpty() ? QStringLiteral("nokey") : key));
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(QStringLiteral("Ice/Node.Endpoints"), QStringLiteral("tcp -h 127.0.0.1"));
    settings.setValue(QStringLiteral("Ice/MasterProxy"), QStringLiteral("master:tcp -h 127.0.0.1 -p %1").arg(_masterPort));
    settings.setValue(QStringLiteral("Ice/Ice.Warn.Connections"), QStringLiteral("0"));
    settings.setValue(QStringLiteral("Korrin/Key"), key);
    // For node1 this is "short-node1", the name nodeRegistersAndLeaves() expects in the service
    // information.
    settings.setValue(QStringLiteral("Korrin/ShortName"), QStringLiteral("short-%1").arg(key));
    return path;
}

// For a master that may be down or just starting. Unlike waitForNodes() it takes the proxy as an
// argument, survives failed calls and looks for one key, whatever else is registered.
bool tst_MasterDaemon::waitForRegistration(const Korrin::MasterPrx& master, const QString& key, int timeout)
{
    QElapsedTimer timer;
    timer.start();
    // The time is looked at between calls only. A single call can last up to the invocation
    // timeout set in initTestCase(), so the whole wait may run longer than asked.
    while(timer.elapsed() < timeout)
    {
        try
        {
            if(master->getNodeInfoMap().count(key) == 1)
            {
                return true;
            }
        }
        catch(const Ice::LocalException&)
        {
            // A master that is still starting may refuse the connection.
        }
        QTest::qWait(100);
    }
    return false;
}

// Waits until the map holds exactly these names, no more and no fewer; an empty list waits for the
// last node to go. An Ice exception from the shared master is not caught and fails the case.
bool tst_MasterDaemon::waitForNodes(const QStringList& names, int timeout)
{
    QElapsedTimer timer;
    timer.start();
    while(timer.elapsed() < timeout)
    {
        const Korrin::NodeInfoMap map = _masterPrx->getNodeInfoMap();
        QStringList present;
        for(const auto& entry : map)
        {
            present << entry.first;
        }
        // Lists compare in order, and the map is sorted by key, so names must be passed sorted:
        // node1 before node2.
        if(present == names)
        {
            return true;
        }
        QTest::qWait(100);
    }
    return false;
}

void tst_MasterDaemon::initTestCase()
{
    QVERIFY(_dir.isValid());
    const QString database = SchemaFixture::createDatabase(_dir);
    _masterPort = freePort();
    // Only node1 and node2 are authorised here. The refusal of "intruder" and the separate master
    // for node9 both follow from this list.
    const QString config = writeMasterConfig(QStringLiteral("master.ini"), _masterPort,
                                             {QStringLiteral("node1"), QStringLiteral("node2")},
                                             QStringLiteral("TestMaster"), database);
    _master.reset(new Daemon(QStringLiteral(KORRIN_MASTER), config));
    // The checkedCast() below contacts the master, so the object must be served by then.
    QVERIFY2(_master->waitForOutput(QStringLiteral("korrin-master: ready")), qPrintable(_master->output()));

    Ice::InitializationData data;
    data.properties = Ice::createProperties();
    data.properties->setProperty("Ice.Warn.Connections", "0");
    // Keeps a call to a master that hangs from blocking the run for more than 15 seconds.
    data.properties->setProperty("Ice.Default.InvocationTimeout", "15000");
    _communicator = Ice::initialize(data);
    _callbacks = _communicator->createObjectAdapterWithEndpoints("Callbacks", "tcp -h 127.0.0.1");
    // Until it is activated the adapter dispatches no incoming calls, and no announcement would
    // arrive.
    _callbacks->activate();
    // checkedCast() asks the remote object for its type and gives null when it does not match, so
    // this is also the first proof that the master answers.
    _masterPrx = Korrin::MasterPrx::checkedCast(_communicator->stringToProxy(
        QStringLiteral("master:tcp -h 127.0.0.1 -p %1").arg(_masterPort).toStdString()));
    QVERIFY(_masterPrx);
    _qtMaster = QSharedPointer<Korrin::ProxyMaster>(new Korrin::ProxyMaster(_masterPrx, _callbacks),
                                                    deleteQIceObjectProxy);
}

void tst_MasterDaemon::cleanupTestCase()
{
    // Released first, while the master and the communicator are both still there.
    _qtMaster.reset();
    // Qt Test calls this even after a failed initTestCase(), so neither pointer can be taken for
    // granted.
    if(_master)
    {
        _master->stop();
        QVERIFY2(_master->output().contains(QStringLiteral("korrin-master stopped.")), qPrintable(_master->output()));
        // A daemon simply killed by SIGTERM would count as crashed; a normal exit with 0 shows
        // that it handled the signal and shut down in order.
        QCOMPARE(_master->process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(_master->process().exitCode(), 0);
    }
    if(_communicator)
    {
        // Ice requires destroy() before the last reference to a communicator goes.
        _communicator->destroy();
    }
}

void tst_MasterDaemon::masterAnswers()
{
    QCOMPARE(_masterPrx->getName(), QStringLiteral("TestMaster"));
    QCOMPARE(_masterPrx->getCapabilitiesFlags(), Ice::Long(0));
    QCOMPARE(_masterPrx->getKorrinVersionInfo().version, QStringLiteral("2.7.0"));
    // The key of the service information is the configured masterName.
    QCOMPARE(_masterPrx->getServiceInfo().key, QStringLiteral("TestMaster"));
    QCOMPARE(_masterPrx->getServiceInfo().address, QStringLiteral("127.0.0.1"));
    QVERIFY(!_masterPrx->getSystemInfo().kernel.isEmpty());
    // Holds because no node has been started before this case.
    QVERIFY(_masterPrx->getNodeInfoMap().empty());
    QVERIFY(_masterPrx->getUserManager());
    QVERIFY(_masterPrx->getACLManager());
    QVERIFY(_masterPrx->getHSetManager());
    const Korrin::SessionManagerPrx sessions = _masterPrx->getSessionManager();
    QVERIFY(sessions);
    QCOMPARE(sessions->ice_getIdentity().name, std::string("SessionManager"));
    // Not a client request (no router context): the platform's own daemons
    // learn the verifier.
    const Korrin::AuthManagerPrx auth = _masterPrx->getAuthManager();
    QVERIFY(auth);
    QCOMPARE(auth->ice_getIdentity().name, std::string("PermissionsVerifier"));
    // The category of the identity is the configured login secret, the part that a caller cannot
    // guess.
    QCOMPARE(auth->ice_getIdentity().category, _loginSecret.toStdString());
}

void tst_MasterDaemon::nodeRegistersAndLeaves()
{
    // The spies exist before the node starts, so the counts below cover its whole life.
    QSignalSpy added(_qtMaster.data(), &Korrin::ProxyMaster::nodeAdded);
    QSignalSpy removed(_qtMaster.data(), &Korrin::ProxyMaster::nodeRemoved);
    // Let the subscription reach the master.
    QTest::qWait(300);

    Daemon node(QStringLiteral(KORRIN_NODE), writeNodeConfig(QStringLiteral("node1")));
    // The line comes from the node, the map from the master: both sides must agree that the node
    // is registered.
    QVERIFY2(node.waitForOutput(QStringLiteral("registered with the master as node1")), qPrintable(node.output()));
    QVERIFY(waitForNodes({QStringLiteral("node1")}));
    // The announcement is a separate call from the master and may come in after the map has
    // changed, hence the wait.
    QTRY_COMPARE_WITH_TIMEOUT(added.count(), 1, 5000);
    // The text begins with the identity of the node's object; what follows it is not compared.
    QVERIFY2(added.first().first().toString().startsWith(QStringLiteral("nodeInfo_node1")),
             qPrintable(added.first().first().toString()));

    const Korrin::NodeInfoMap map = _masterPrx->getNodeInfoMap();
    // at() throws for a missing key, but waitForNodes() has just seen node1.
    const Korrin::NodeInfoPrx info = map.at(QStringLiteral("node1"));
    QCOMPARE(info->ice_getIdentity().name, std::string("nodeInfo_node1"));
    QCOMPARE(info->getName(), QStringLiteral("node1"));
    // Forwarded to the node daemon.
    QCOMPARE(info->getServiceInfo().key, QStringLiteral("node1"));
    QCOMPARE(info->getServiceInfo().name, QStringLiteral("short-node1"));
    QVERIFY(!info->getSystemInfo().kernel.isEmpty());
    QCOMPARE(info->getKorrinVersionInfo().version, QStringLiteral("2.7.0"));

    // A second authorised node beside it.
    Daemon second(QStringLiteral(KORRIN_NODE), writeNodeConfig(QStringLiteral("node2")));
    QVERIFY2(second.waitForOutput(QStringLiteral("registered with the master as node2")), qPrintable(second.output()));
    QVERIFY(waitForNodes({QStringLiteral("node1"), QStringLiteral("node2")}));

    // A clean stop unregisters at once.
    node.stop();
    // Exit code 0 after SIGTERM: the node left by its own shutdown and was not killed by stop().
    QCOMPARE(node.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(node.process().exitCode(), 0);
    // Only the stopped node may go; node2 has to stay registered.
    QVERIFY(waitForNodes({QStringLiteral("node2")}));
    QTRY_COMPARE_WITH_TIMEOUT(removed.count(), 1, 5000);
    // A departure carries the bare node key, whereas an arrival carries text that starts with the
    // object's identity.
    QCOMPARE(removed.first().first().toString(), QStringLiteral("node1"));
    // The servant left the master's adapter with the node.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&]() {
            // ObjectNotExistException means that the master answered and no longer knows the
            // identity. Another exception is not caught and fails the case, so a lost connection
            // is not mistaken for a removed servant.
            try
            {
                info->ice_ping();
                return false;
            }
            catch(const Ice::ObjectNotExistException&)
            {
                return true;
            }
        }(),
        5000);

    second.stop();
    // Leaves the map empty for the new registration below.
    QVERIFY(waitForNodes({}));

    // The same key registers again afterwards.
    Daemon again(QStringLiteral(KORRIN_NODE), writeNodeConfig(QStringLiteral("node1")));
    QVERIFY2(again.waitForOutput(QStringLiteral("registered with the master as node1")), qPrintable(again.output()));
    QVERIFY(waitForNodes({QStringLiteral("node1")}));
    again.stop();
    QVERIFY(waitForNodes({}));
}

void tst_MasterDaemon::deadNodeIsRemovedByItsPoller()
{
    QSignalSpy removed(_qtMaster.data(), &Korrin::ProxyMaster::nodeRemoved);
    QTest::qWait(300);
    // node2 is used, so the departure is easy to tell from those of node1 in the case before.
    Daemon node(QStringLiteral(KORRIN_NODE), writeNodeConfig(QStringLiteral("node2")));
    QVERIFY2(node.waitForOutput(QStringLiteral("registered with the master as node2")), qPrintable(node.output()));
    QVERIFY(waitForNodes({QStringLiteral("node2")}));
    // Give the master time to start the poller, then kill the node without a
    // word to the master.
    QTest::qWait(1500);
    // Departures pushed for the nodes of earlier cases may still come in.
    removed.clear();
    // SIGKILL cannot be caught, so the node has no chance to unregister and the master must find
    // out by itself.
    node.signal(SIGKILL);
    QVERIFY(node.waitForExit());
    // The poller pings once a second: the node goes at the first failure.
    QVERIFY(waitForNodes({}, 5000));
    QTRY_COMPARE_WITH_TIMEOUT(removed.count(), 1, 5000);
    QCOMPARE(removed.first().first().toString(), QStringLiteral("node2"));
    QVERIFY2(_master->waitForOutput(QStringLiteral("NodePoller has caught an exception on node node2")),
             qPrintable(_master->output()));
}

void tst_MasterDaemon::unauthorisedNodeIsRefused()
{
    // With --retry 0 the node gives up after the first refusal, so waitForExit() sees it end.
    Daemon node(QStringLiteral(KORRIN_NODE), writeNodeConfig(QStringLiteral("intruder")),
                {QStringLiteral("--retry"), QStringLiteral("0")});
    QVERIFY(node.waitForExit());
    QCOMPARE(node.process().exitCode(), 1);
    QVERIFY2(node.output().contains(QStringLiteral("Unable to add node to master")), qPrintable(node.output()));
    // The refusal must be reported on both sides: by the node above and, with the offered key, by
    // the master here.
    QVERIFY2(_master->waitForOutput(QStringLiteral("A node failed to authenticate with the following id: intruder")),
             qPrintable(_master->output()));
    QVERIFY(_masterPrx->getNodeInfoMap().empty());
}

void tst_MasterDaemon::secondNodeWithTheSameKeyIsRefused()
{
    // The first node must be registered before the second starts, otherwise either of them could
    // be the one refused.
    Daemon first(QStringLiteral(KORRIN_NODE), writeNodeConfig(QStringLiteral("node1")));
    QVERIFY2(first.waitForOutput(QStringLiteral("registered with the master as node1")), qPrintable(first.output()));
    Daemon second(QStringLiteral(KORRIN_NODE), writeNodeConfig(QStringLiteral("node1")),
                  {QStringLiteral("--retry"), QStringLiteral("0")});
    // A refused node makes up to three calls to the master (the cast, the
    // refused addNode, its removeNode on the way out), each bounded by the
    // node's own call timeout: wait longer than all three.
    QVERIFY2(second.waitForExit(3 * Korrin::NodeI::MasterCallTimeout + 5000),
             qPrintable(second.output() + QLatin1Char('\n') + _master->output()));
    // The duplicate ends like an unauthorised node, with exit code 1, and the master's log gives
    // the reason.
    QCOMPARE(second.process().exitCode(), 1);
    QVERIFY2(_master->waitForOutput(QStringLiteral("A node with key node1 is already connected")),
             qPrintable(_master->output()));
    // The refused node's shutdown does not take the first one's entry away.
    QTest::qWait(500);
    // The list is compared exactly, so a single entry must be left, under the key both nodes used.
    QVERIFY(waitForNodes({QStringLiteral("node1")}));
    first.stop();
    QVERIFY(waitForNodes({}));
}

void tst_MasterDaemon::repeatedNodeKeyStopsTheMaster()
{
    // The database gets a directory of its own. The config file still goes to the shared _dir, so
    // its name must differ from those of the other cases.
    QTemporaryDir dir;
    const QString config = writeMasterConfig(QStringLiteral("repeated.ini"), freePort(),
                                             {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a")},
                                             QString(), SchemaFixture::createDatabase(dir));
    Daemon master(QStringLiteral(KORRIN_MASTER), config);
    QVERIFY(master.waitForExit());
    // A repeated key ends the master as a crash, unlike the missing database and the unusable
    // secret, which give exit code 1.
    QCOMPARE(master.process().exitStatus(), QProcess::CrashExit);
    QVERIFY2(master.output().contains(QStringLiteral("The node key already exists: \"a\"")), qPrintable(master.output()));
    QVERIFY2(master.output().contains(QStringLiteral("Error while reading the node keys")), qPrintable(master.output()));
}

void tst_MasterDaemon::defaultMasterName()
{
    QTemporaryDir dir;
    const QString database = SchemaFixture::createDatabase(dir);
    const quint16 port = freePort();
    // The empty masterName keeps the key out of the file, so the name read below is the daemon's
    // default.
    const QString config = writeMasterConfig(QStringLiteral("unnamed.ini"), port, {}, QString(), database);
    Daemon master(QStringLiteral(KORRIN_MASTER), config);
    QVERIFY2(master.waitForOutput(QStringLiteral("korrin-master: ready")), qPrintable(master.output()));
    const Korrin::MasterPrx prx = Korrin::MasterPrx::uncheckedCast(
        _communicator->stringToProxy(QStringLiteral("master:tcp -h 127.0.0.1 -p %1").arg(port).toStdString()));
    QCOMPARE(prx->getName(), QStringLiteral("Master"));
    master.stop();
    QCOMPARE(master.process().exitCode(), 0);
}

void tst_MasterDaemon::missingDatabaseStopsTheMaster()
{
    // Nothing creates absent.db, so the path is well formed but leads nowhere.
    const QString config = writeMasterConfig(QStringLiteral("nodb.ini"), freePort(), {}, QString(),
                                             _dir.filePath(QStringLiteral("absent.db")));
    Daemon master(QStringLiteral(KORRIN_MASTER), config);
    QVERIFY(master.waitForExit());
    QCOMPARE(master.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(master.process().exitCode(), 1);
    QVERIFY2(master.output().contains(QStringLiteral("The database file does not exist")), qPrintable(master.output()));
}

void tst_MasterDaemon::unusableLoginSecretStopsTheMaster_data()
{
    QTest::addColumn<QString>("secret");
    QTest::newRow("empty") << QStringLiteral("");
    QTest::newRow("15 characters") << QStringLiteral("0123456789abcde");
    // This row and the next are 31 and 17 characters long, more than the 15 refused above, so here
    // it is the slash or the space that must be caught, not the length.
    QTest::newRow("a slash") << QStringLiteral("0123456789abcdef/SessionManager");
    QTest::newRow("a space") << QStringLiteral("0123456789 abcdef");
}

// The router's login objects are never served under a guessable identity.
void tst_MasterDaemon::unusableLoginSecretStopsTheMaster()
{
    QFETCH(QString, secret);
    QTemporaryDir dir;
    // All rows write the same file; each call sets the secret anew, so no value of the row before
    // remains.
    const QString config = writeMasterConfig(QStringLiteral("nosecret.ini"), freePort(), {}, QString(),
                                             SchemaFixture::createDatabase(dir), secret);
    Daemon master(QStringLiteral(KORRIN_MASTER), config);
    QVERIFY(master.waitForExit());
    QCOMPARE(master.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(master.process().exitCode(), 1);
    // Each kind of bad secret gives the same message as one that is absent.
    QVERIFY2(master.output().contains(QStringLiteral("loginSecret is not set")), qPrintable(master.output()));
}

void tst_MasterDaemon::nodeWithoutKeyStops()
{
    // The empty key is written to the file as an empty value, under the name node-nokey.ini.
    Daemon node(QStringLiteral(KORRIN_NODE), writeNodeConfig(QString()));
    QVERIFY(node.waitForExit());
    // As with a repeated key in the master, the process ends as a crash and not with an exit code.
    QCOMPARE(node.process().exitStatus(), QProcess::CrashExit);
    QVERIFY2(node.output().contains(QStringLiteral("The node key identifier was not found in the settings.")),
             qPrintable(node.output()));
}

void tst_MasterDaemon::nodeFollowsARestartedMaster()
{
    QTemporaryDir dir;
    const QString database = SchemaFixture::createDatabase(dir);
    const quint16 port = freePort();
    const QString config = writeMasterConfig(QStringLiteral("restarted.ini"), port, {QStringLiteral("node9")},
                                             QStringLiteral("Restarted"), database);
    // The master is not running yet. uncheckedCast() makes no call, whereas checkedCast() would
    // fail to connect here.
    const Korrin::MasterPrx prx = Korrin::MasterPrx::uncheckedCast(
        _communicator->stringToProxy(QStringLiteral("master:tcp -h 127.0.0.1 -p %1").arg(port).toStdString()));

    const QString nodeConfig = writeNodeConfig(QStringLiteral("node9"));
    {
        QSettings settings(nodeConfig, QSettings::IniFormat);
        // writeNodeConfig() points at the shared master, which does not authorise node9, so the
        // address is replaced. The block ends the QSettings object, which writes the file before
        // the node starts.
        settings.setValue(QStringLiteral("Ice/MasterProxy"), QStringLiteral("master:tcp -h 127.0.0.1 -p %1").arg(port));
    }
    // The node starts first and waits for its master.
    Daemon node(QStringLiteral(KORRIN_NODE), nodeConfig,
                {QStringLiteral("--retry"), QStringLiteral("200"), QStringLiteral("--watch"), QStringLiteral("300")});
    QTest::qWait(500);
    // With no master to reach, the node must keep trying instead of ending.
    QVERIFY(node.process().state() == QProcess::Running);

    {
        // The block ends with this process gone, so the second master can listen on the same port.
        Daemon master(QStringLiteral(KORRIN_MASTER), config);
        QVERIFY2(master.waitForOutput(QStringLiteral("korrin-master: ready")), qPrintable(master.output()));
        // The node has been retrying since before the master was up, so no new start is needed for
        // it to appear.
        QTRY_VERIFY_WITH_TIMEOUT(prx->getNodeInfoMap().count(QStringLiteral("node9")) == 1, 10000);
        // Killed: the node is never told.
        master.signal(SIGKILL);
        QVERIFY(master.waitForExit());
    }
    // Same config, same port: the node's settings and prx stay valid for the new process, whose
    // node map starts empty.
    Daemon master(QStringLiteral(KORRIN_MASTER), config);
    QVERIFY2(master.waitForOutput(QStringLiteral("korrin-master: ready")), qPrintable(master.output()));
    // The node may be inside a call to the killed master when it goes: that
    // call ends within the node's call timeout, then the node registers again.
    QVERIFY2(waitForRegistration(prx, QStringLiteral("node9"), Korrin::NodeI::MasterCallTimeout + 20000),
             qPrintable(node.output() + QLatin1Char('\n') + master.output()));
    // Shows that the entry comes from the node noticing the loss and registering anew.
    QVERIFY2(node.waitForOutput(QStringLiteral("registering again")), qPrintable(node.output()));
    // Stopped while the second master still runs, so the node can unregister and the map can
    // become empty.
    node.stop();
    QCOMPARE(node.process().exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(prx->getNodeInfoMap().empty(), 5000);
}

// Provides a QCoreApplication without a display; the waits and the delivery of signals need its
// event loop.
QTEST_GUILESS_MAIN(tst_MasterDaemon)
#include "tst_masterdaemon.moc"
