// The node daemon servant against a fake master on loopback: registration,
// its failures, capability flags, the ping proxy, the setters and the
// unregistration at shutdown.
#include "fakenode.h"

#include <korrin/Instance.h>
#include <korrin/qiceobj_master.h>
#include <korrin/server/NodeI.h>

#include <Ice/Ice.h>

#include <QMutex>
#include <QProcess>
#include <QMutexLocker>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace
{

// Records each registration call and lets two fields steer the answers: accept decides what
// addNode returns, flags what getCapabilitiesFlags returns. Calls come in on Ice threads, so both
// lists are filled under the mutex; the tests read them unlocked, but only after the node call
// that filled them has returned. The remaining operations answer with null proxies or default
// values.
class FakeMaster : public _Korrin_Master
{
public:
    bool addNode(const Korrin::NodePrx& node, const QString& key, const Ice::Current&) override
    {
        QMutexLocker locker(&mutex);
        // The attempt is recorded whatever the answer, so a refused registration leaves an entry
        // in added too.
        added.append(qMakePair(node, key));
        return accept;
    }
    void removeNode(const Korrin::NodePrx& node, const QString& key, const Ice::Current&) override
    {
        QMutexLocker locker(&mutex);
        removed.append(qMakePair(node, key));
    }
    Korrin::AuthManagerPrx getAuthManager(const Ice::Current&) override { return Korrin::AuthManagerPrx(); }
    Korrin::SessionManagerPrx getSessionManager(const Ice::Current&) override { return Korrin::SessionManagerPrx(); }
    Korrin::UserManagerPrx getUserManager(const Ice::Current&) override { return Korrin::UserManagerPrx(); }
    Korrin::NodeInfoMap getNodeInfoMap(const Ice::Current&) override { return Korrin::NodeInfoMap(); }
    Korrin::VersionInfo getKorrinVersionInfo(const Ice::Current&) override { return Korrin::VersionInfo(); }
    Korrin::SystemInfo getSystemInfo(const Ice::Current&) override { return Korrin::SystemInfo(); }
    Korrin::ServiceInfo getServiceInfo(const Ice::Current&) override { return Korrin::ServiceInfo(); }
    QString getName(const Ice::Current&) override { return QStringLiteral("FakeMaster"); }
    Korrin::ACLManagerPrx getACLManager(const Ice::Current&) override { return Korrin::ACLManagerPrx(); }
    Korrin::HSetManagerPrx getHSetManager(const Ice::Current&) override { return Korrin::HSetManagerPrx(); }
    Ice::Long getCapabilitiesFlags(const Ice::Current&) override { return flags; }

    QMutex mutex;
    QList<QPair<Korrin::NodePrx, QString>> added;
    QList<QPair<Korrin::NodePrx, QString>> removed;
    bool accept = true;
    // Not zero, so that a node which has read the flags can be told from one still at its initial
    // 0.
    Ice::Long flags = 5;
};

// Hosts the fake master in a communicator of its own, apart from the node's, so that calls between
// the two go through the loopback endpoint.
struct FakeMasterHost
{
    explicit FakeMasterHost(quint16 port)
    {
        Ice::InitializationData data;
        data.properties = Ice::createProperties();
        data.properties->setProperty("Ice.Warn.Connections", "0");
        communicator = Ice::initialize(data);
        adapter = communicator->createObjectAdapterWithEndpoints(
            "FakeMaster", QStringLiteral("tcp -h 127.0.0.1 -p %1").arg(port).toStdString());
        servant = new FakeMaster;
        // The identity has to match the one in Ice/MasterProxy, which initTestCase writes as
        // "master:tcp ...".
        adapter->add(servant, Ice::stringToIdentity("master"));
        adapter->activate();
    }
    ~FakeMasterHost()
    {
        // Destroying the communicator deactivates the adapter and waits for running calls, so no
        // request is inside the servant when the next line deletes it.
        communicator->destroy();
        delete servant;
    }

    Ice::CommunicatorPtr communicator;
    Ice::ObjectAdapterPtr adapter;
    FakeMaster* servant;
};

// Listens on port 0, which makes the system pick an unused port, and reads the number back. The
// server closes when it goes out of scope, so an adapter can bind the port afterwards.
quint16 freePort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

// Collects critical messages of the category korrin.node while it lives. The handler is a plain
// function and finds its object through the static pointer, so only one capture may exist at a
// time.
class CriticalCapture
{
public:
    CriticalCapture()
    {
        // Set before the handler is installed, so that the first message already finds its object.
        _current = this;
        _previous = qInstallMessageHandler(&CriticalCapture::handler);
    }
    ~CriticalCapture()
    {
        // The previous handler is back in place before the pointer is cleared.
        qInstallMessageHandler(_previous);
        _current = nullptr;
    }
    QStringList lines;

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        // Messages of another type or category are dropped, not passed to the previous handler, so
        // they do not show in the test output during a capture.
        if(_current && type == QtCriticalMsg && context.category && qstrcmp(context.category, "korrin.node") == 0)
        {
            _current->lines << text;
        }
    }
    QtMessageHandler _previous;
    static CriticalCapture* _current;
};

CriticalCapture* CriticalCapture::_current = nullptr;

// A node, destroyed with its communicator whatever state it reached.
struct NodeHolder
{
    NodeHolder() :
        node(new Korrin::NodeI)
    {
        // The handle is copied because the destructor needs the communicator after the node has
        // been deleted.
        communicator = node->communicator();
        node->adapter()->activate();
    }
    ~NodeHolder()
    {
        // The node goes first: its own shutdown still uses the communicator and the adapters.
        delete node;
        communicator->destroy();
    }
    Korrin::NodeI* node;
    Ice::CommunicatorPtr communicator;
};

} // namespace

// Each test builds its own node and, where needed, its own fake master on the shared _masterPort.
// Both must be gone at the end of a test: the next one binds the same port again, and a process
// may hold only one node.
class tst_NodeI : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void constructionSetsUpBothAdapters();
    void registersWithTheMaster();
    void followsPushedCapabilities();
    void refusedByTheMaster();
    void masterDown();
    void notAMaster();
    void settersOnlyBeforeConnecting();
    void shutdownUnregisters();
    void shutdownWithoutMasterLetsGo();
    void oneNodeAfterAnother();
    void secondNodeEndsTheProcess();

private:
    QTemporaryDir _dir;
    quint16 _masterPort = 0;
};

// Writes the configuration that every node of this process reads, then initializes the library
// once for all tests. The master port is chosen here, but nothing listens on it until a test
// creates a FakeMasterHost.
void tst_NodeI::initTestCase()
{
    QVERIFY(_dir.isValid());
    _masterPort = freePort();
    const QString ini = _dir.filePath(QStringLiteral("node.ini"));
    {
        // The inner block matters: QSettings writes the file at the latest in its destructor, and
        // initialize must find it complete.
        QSettings settings(ini, QSettings::IniFormat);
        // No port is given, so the system assigns one and successive nodes do not collide.
        settings.setValue(QStringLiteral("Ice/Node.Endpoints"), QStringLiteral("tcp -h 127.0.0.1"));
        settings.setValue(QStringLiteral("Ice/MasterProxy"),
                          QStringLiteral("master:tcp -h 127.0.0.1 -p %1").arg(_masterPort));
        settings.setValue(QStringLiteral("Ice/Ice.Warn.Connections"), QStringLiteral("0"));
        settings.setValue(QStringLiteral("Korrin/Key"), QStringLiteral("node1"));
        settings.setValue(QStringLiteral("Korrin/ShortName"), QStringLiteral("n1"));
    }
    QHash<QString, QString> properties;
    properties.insert(QStringLiteral("appConfigFilename"), ini);
    QVERIFY(Korrin::initialize(properties));
}

void tst_NodeI::constructionSetsUpBothAdapters()
{
    NodeHolder holder;
    Korrin::NodeI* node = holder.node;
    QCOMPARE(Korrin::NodeI::instance(), node);
    // The node's name is the configured Korrin/Key; Korrin/ShortName shows up as the name in the
    // service information below.
    QCOMPARE(node->getName(), QStringLiteral("node1"));
    QCOMPARE(node->capabilitiesFlags(), Ice::Long(0));
    QVERIFY(!node->master());
    QCOMPARE(node->getServiceInfo().name, QStringLiteral("n1"));
    QCOMPARE(node->address(), QStringLiteral("127.0.0.1"));

    const Korrin::NodePrx ping = node->getPingNodeProxy();
    QVERIFY(ping);
    // Same identity but other endpoints: a ping asks for the same object through a second adapter.
    QCOMPARE(ping->ice_getIdentity(), node->proxy()->ice_getIdentity());
    QVERIFY(ping->ice_getEndpoints() != node->proxy()->ice_getEndpoints());
    // The ping adapter listens where the node listens, never on every
    // interface.
    QVERIFY2(ping->ice_toString().find("-h 127.0.0.1") != std::string::npos, ping->ice_toString().c_str());
    // The ping adapter has a thread pool of its own with a single thread, so pings do not compete
    // with other calls for the node's threads.
    QCOMPARE(holder.communicator->getProperties()->getProperty("PingAdapter.ThreadPool.Size"), std::string("1"));
}

void tst_NodeI::registersWithTheMaster()
{
    FakeMasterHost master(_masterPort);
    NodeHolder holder;
    // connectToMaster returns after addNode has answered and the flags have been read, which is
    // why the checks below need no waiting.
    QVERIFY(holder.node->connectToMaster());
    QVERIFY(holder.node->master());
    QCOMPARE(holder.node->capabilitiesFlags(), Ice::Long(5));
    QCOMPARE(master.servant->added.size(), 1);
    QCOMPARE(master.servant->added.first().second, QStringLiteral("node1"));
    QCOMPARE(master.servant->added.first().first->ice_getIdentity(), holder.node->proxy()->ice_getIdentity());
    // The master can ping through the proxy it asks for.
    const Korrin::NodePrx ping = Korrin::NodePrx::uncheckedCast(
        master.communicator->stringToProxy(master.servant->added.first().first->ice_toString()))->getPingNodeProxy();
    // Throws if the ping adapter does not answer, which fails the test.
    ping->ice_ping();
    QCOMPARE(ping->getName(), QStringLiteral("node1"));
}

void tst_NodeI::followsPushedCapabilities()
{
    // The master starts with flags 5 and the test pushes 9, so a 9 in the node can only come from
    // the signal, not from the value read while connecting.
    FakeMasterHost master(_masterPort);
    NodeHolder holder;
    QVERIFY(holder.node->connectToMaster());
    QCOMPARE(holder.node->capabilitiesFlags(), Ice::Long(5));
    // The node's Qt proxy subscribes asynchronously: push until it arrives.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&]() {
            // The lambda runs again on each try, so the signal is repeated until a subscription
            // exists to receive it. The wait of 50 ms runs the event loop in between.
            emit master.servant->capabilitiesFlagsChanged(9);
            QTest::qWait(50);
            return holder.node->capabilitiesFlags() == 9;
        }(),
        5000);
}

void tst_NodeI::refusedByTheMaster()
{
    FakeMasterHost master(_masterPort);
    // Must be set before connectToMaster, as addNode reads it during that call.
    master.servant->accept = false;
    CriticalCapture capture;
    NodeHolder holder;
    QVERIFY(!holder.node->connectToMaster());
    QVERIFY(!holder.node->master());
    QCOMPARE(capture.lines, QStringList{QStringLiteral("Unable to add node to master")});
    // The fake master would have answered 5: after a refusal its flags are not taken over.
    QCOMPARE(holder.node->capabilitiesFlags(), Ice::Long(0));
}

void tst_NodeI::masterDown()
{
    CriticalCapture capture;
    NodeHolder holder;
    // No FakeMasterHost exists yet, so the port from initTestCase refuses the connection.
    QVERIFY(!holder.node->connectToMaster());
    QVERIFY(!holder.node->master());
    QCOMPARE(capture.lines, QStringList{QStringLiteral("Connection refused while connecting to the master")});
    // The node stays usable and may try again.
    FakeMasterHost master(_masterPort);
    // Declared after the holder, this master is destroyed first, so the node's destructor also
    // runs with a registered node whose master has gone.
    QVERIFY(holder.node->connectToMaster());
}

void tst_NodeI::notAMaster()
{
    FakeMasterHost master(_masterPort);
    // An identity can be held by one servant only, so the real fake master has to leave before the
    // impostor takes its place. The endpoint and the identity then answer, but the object has the
    // wrong type.
    master.adapter->remove(Ice::stringToIdentity("master"));
    FakeNode* impostor = new FakeNode(QStringLiteral("impostor"));
    master.adapter->add(impostor, Ice::stringToIdentity("master"));
    CriticalCapture capture;
    {
        // The node is destroyed inside the capture, so the comparison below also proves that its
        // destructor logs nothing critical.
        NodeHolder holder;
        QVERIFY(!holder.node->connectToMaster());
        QVERIFY(!holder.node->master());
    }
    QCOMPARE(capture.lines, QStringList{QStringLiteral("Unhandled error while connecting to the master")});
    master.adapter->remove(Ice::stringToIdentity("master"));
    // The host does not know the impostor, so the test stops all dispatching before it deletes it.
    // The host's destructor destroys the communicator a second time, which Ice permits.
    master.communicator->destroy();
    delete impostor;
}

void tst_NodeI::settersOnlyBeforeConnecting()
{
    FakeMasterHost master(_masterPort);
    NodeHolder holder;
    holder.node->setKey(QStringLiteral("renamed"));
    holder.node->setShortName(QStringLiteral("short"));
    holder.node->setDescription(QStringLiteral("described"));
    QCOMPARE(holder.node->getName(), QStringLiteral("renamed"));
    QCOMPARE(holder.node->getServiceInfo().name, QStringLiteral("short"));
    QCOMPARE(holder.node->getServiceInfo().description, QStringLiteral("described"));
    QVERIFY(holder.node->connectToMaster());
    // The master gets the key set at run time, not the node1 of the configuration file.
    QCOMPARE(master.servant->added.first().second, QStringLiteral("renamed"));

    // Created only now, so that it holds nothing but the lines of the three late setters, one each
    // and in call order.
    CriticalCapture capture;
    holder.node->setKey(QStringLiteral("again"));
    holder.node->setShortName(QStringLiteral("again"));
    holder.node->setDescription(QStringLiteral("again"));
    QCOMPARE(holder.node->getName(), QStringLiteral("renamed"));
    QCOMPARE(capture.lines.size(), 3);
    QCOMPARE(capture.lines.at(0), QStringLiteral("Illegal operation. Node key can not be changed when connection to "
                                                 "master is already established."));
    QCOMPARE(capture.lines.at(1), QStringLiteral("Illegal operation. Node short name can not be changed when "
                                                 "connection to master is already established."));
    QCOMPARE(capture.lines.at(2), QStringLiteral("Illegal operation. Node description can not be changed when "
                                                 "connection to master is already established."));
}

void tst_NodeI::shutdownUnregisters()
{
    FakeMasterHost master(_masterPort);
    NodeHolder holder;
    QVERIFY(holder.node->connectToMaster());
    // Kept before the shutdown, to compare it with the proxy that removeNode receives.
    const Korrin::NodePrx registered = master.servant->added.first().first;
    holder.node->_shutdown();
    QCOMPARE(master.servant->removed.size(), 1);
    QCOMPARE(master.servant->removed.first().first, registered);
    QCOMPARE(master.servant->removed.first().second, QStringLiteral("node1"));
    // _shutdown also shuts the communicator down, which is why the next call can no longer reach
    // the master.
    QVERIFY(holder.communicator->isShutdown());
    // A second shutdown (the destructor's) fails at removeNode, silently.
    holder.node->_shutdown();
    QCOMPARE(master.servant->removed.size(), 1);
}

// Never connected, the node still takes itself out of its adapters: they
// would otherwise hold a deleted servant until the communicator goes.
void tst_NodeI::shutdownWithoutMasterLetsGo()
{
    NodeHolder holder;
    holder.node->_shutdown();
    QVERIFY(holder.communicator->isShutdown());
    // A deactivated adapter throws from find instead of returning null, so the exception shows
    // that the adapter itself is closed.
    QVERIFY_EXCEPTION_THROWN(holder.node->adapter()->find(holder.node->proxy()->ice_getIdentity()),
                             Ice::ObjectAdapterDeactivatedException);
}

void tst_NodeI::oneNodeAfterAnother()
{
    {
        NodeHolder first;
        QVERIFY(Korrin::NodeI::instance());
    }
    // The destructor clears the instance pointer; without that the second node here would end the
    // process.
    QVERIFY(!Korrin::NodeI::instance());
    NodeHolder second;
    QCOMPARE(Korrin::NodeI::instance(), second.node);
}

// A second node aborts the whole process, so this runs in a child: the test binary starts itself
// with TST_NODEI_SECOND set, and main then takes the secondNode path instead of running the tests.
void tst_NodeI::secondNodeEndsTheProcess()
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TST_NODEI_SECOND"), _dir.filePath(QStringLiteral("node.ini")));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(child.waitForFinished(30000));
    // A child that managed to build both nodes would return 0 and count as a normal exit.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    const QByteArray err = child.readAllStandardError();
    QVERIFY2(err.contains("Only one node instance is allowed."), err.constData());
}

// With TST_NODEI_SECOND naming a configuration file, the process builds two
// nodes: the second must end it.
static int secondNode(int argc, char** argv, const QString& ini)
{
    QCoreApplication app(argc, argv);
    QHash<QString, QString> properties;
    properties.insert(QStringLiteral("appConfigFilename"), ini);
    Korrin::initialize(properties);
    NodeHolder first;
    NodeHolder second;
    // Reached only if the second node was allowed; the parent test then fails on the exit status.
    return 0;
}

int main(int argc, char** argv)
{
    // Looked up before any application object is made, because each of the two paths creates its
    // own QCoreApplication and a process may have only one.
    const QString second = qEnvironmentVariable("TST_NODEI_SECOND");
    if(!second.isEmpty())
    {
        return secondNode(argc, argv, second);
    }
    QCoreApplication app(argc, argv);
    tst_NodeI test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_nodei.moc"
