// The master's node poller and node information servant against a fake node
// on loopback: pings, failures, forwarding and removal.
#include "fakenode.h"

#include <korrin/server/NodeInfoI.h>
#include <korrin/server/NodePoller.h>

#include <Ice/Ice.h>

#include <QElapsedTimer>
#include <QTcpServer>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace
{

// Captures the messages of one category while installed.
class MessageCapture
{
public:
    // Keeps the pointer to the category, not a copy, so the text must outlive the capture; the
    // tests pass literals. As with any static current object, two captures must not overlap.
    explicit MessageCapture(const char* category) :
        _category(category)
    {
        _current = this;
        _previous = qInstallMessageHandler(&MessageCapture::handler);
    }
    ~MessageCapture()
    {
        qInstallMessageHandler(_previous);
        _current = nullptr;
    }

    QStringList messages() const { return _messages; }

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if(_current && context.category && qstrcmp(context.category, _current->_category) == 0)
        {
            // The type number comes first, so a test checks severity and text in one string:
            // QtWarningMsg is 1 and gives "1 NodePoller has caught ...". Other categories are
            // dropped while the capture is installed.
            _current->_messages << QString::number(type) + QLatin1Char(' ') + text;
        }
    }

    const char* _category;
    QStringList _messages;
    QtMessageHandler _previous;
    static MessageCapture* _current;
};

MessageCapture* MessageCapture::_current = nullptr;

// Gives a proxy whose calls fail at once with a refused connection, without waiting for a timeout.
// uncheckedCast is needed here, as a checked one would call the dead port.
Korrin::NodePrx deadProxy(const Ice::CommunicatorPtr& communicator)
{
    // A port that was just free: nothing listens there.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    const quint16 port = server.serverPort();
    server.close();
    return Korrin::NodePrx::uncheckedCast(
        communicator->stringToProxy(QStringLiteral("node:tcp -h 127.0.0.1 -p %1").arg(port).toStdString()));
}

} // namespace

// The tests share one client communicator but make their own pollers. Each started poller is
// stopped and waited for before it leaves scope, because destroying a QThread that still runs is
// fatal.
class tst_NodePoller : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void nullProxyIsRefused();
    void answeringNodeIsLeftAlone();
    void refusedNodeIsReported();
    void unknownObjectIsATimeOut();
    void stopEndsTheThread();

    void identityFollowsTheName();
    void forwardsToTheNode();
    void nameAnswersWhenTheNodeIsDown();
    void removalIsRecorded();

private:
    Ice::CommunicatorPtr _client;
};

void tst_NodePoller::initTestCase()
{
    Ice::InitializationData data;
    data.properties = Ice::createProperties();
    data.properties->setProperty("Ice.Warn.Connections", "0");
    _client = Ice::initialize(data);
}

void tst_NodePoller::cleanupTestCase()
{
    _client->destroy();
}

void tst_NodePoller::nullProxyIsRefused()
{
    // The constructor itself throws, so a poller never gets as far as a thread with nothing to
    // ping.
    QVERIFY_EXCEPTION_THROWN(Korrin::NodePoller(Korrin::NodePrx(), QStringLiteral("n")), IceUtil::NullHandleException);
}

void tst_NodePoller::answeringNodeIsLeftAlone()
{
    FakeNodeHost host(QStringLiteral("node1"));
    MessageCapture capture("korrin.node");
    // The proxy is rebuilt from its text in the client's communicator, so the pings leave through
    // that one and not through the fake node's own.
    Korrin::NodePoller poller(Korrin::NodePrx::uncheckedCast(_client->stringToProxy(host.proxy->ice_toString())),
                              QStringLiteral("node1"));
    // Attached before start, so that not even the first tick can be missed.
    QSignalSpy disconnected(&poller, &Korrin::NodePoller::nodeDisconnected);
    poller.start();
    // Three ticks at least.
    QTest::qWait(3500);
    poller.stop();
    // After this the thread has ended and can add no further message or signal to what is checked
    // below.
    QVERIFY(poller.wait(5000));
    QCOMPARE(disconnected.count(), 0);
    QVERIFY2(capture.messages().isEmpty(), qPrintable(capture.messages().join(QLatin1Char('\n'))));
}

void tst_NodePoller::refusedNodeIsReported()
{
    MessageCapture capture("korrin.node");
    Korrin::NodePoller poller(deadProxy(_client), QStringLiteral("node2"));
    QSignalSpy disconnected(&poller, &Korrin::NodePoller::nodeDisconnected);
    poller.start();
    // The spy's wait runs the event loop, which also delivers signals queued from the poller's
    // thread.
    QVERIFY(disconnected.wait(5000));
    // The signal carries the name given to the constructor, not anything taken from the proxy.
    QCOMPARE(disconnected.first().first().toString(), QStringLiteral("node2"));
    poller.stop();
    QVERIFY(poller.wait(5000));
    QVERIFY(!capture.messages().isEmpty());
    const QString line = capture.messages().first();
    QVERIFY2(line.startsWith(QString::number(QtWarningMsg) + QStringLiteral(" NodePoller has caught an exception on node node2: ")),
             qPrintable(line));
    // Either spelling is accepted, since the text comes from the Ice exception and not from the
    // poller.
    QVERIFY2(line.contains(QStringLiteral("ConnectionRefused")) || line.contains(QStringLiteral("connection refused")),
             qPrintable(line));
}

void tst_NodePoller::unknownObjectIsATimeOut()
{
    FakeNodeHost host(QStringLiteral("node3"));
    MessageCapture capture("korrin.node");
    // The node's adapter answers, but no such object lives there.
    Ice::Identity other;
    other.name = "nobody";
    // Same endpoints but another identity: the connection succeeds and Ice reports that the object
    // does not exist. The poller treats this as a lost node, and its message reads "connection
    // time out".
    Korrin::NodePoller poller(
        Korrin::NodePrx::uncheckedCast(_client->stringToProxy(host.proxy->ice_toString())->ice_identity(other)),
        QStringLiteral("node3"));
    QSignalSpy disconnected(&poller, &Korrin::NodePoller::nodeDisconnected);
    poller.start();
    QVERIFY(disconnected.wait(5000));
    poller.stop();
    QVERIFY(poller.wait(5000));
    QVERIFY(!capture.messages().isEmpty());
    QCOMPARE(capture.messages().first(),
             QString::number(QtWarningMsg) + QStringLiteral(" NodePoller has caught an exception on node node3: connection time out"));
}

void tst_NodePoller::stopEndsTheThread()
{
    Korrin::NodePoller poller(deadProxy(_client), QStringLiteral("node4"));
    QSignalSpy finished(&poller, &QThread::finished);
    poller.start();
    // Called right after start, perhaps before the thread has entered its loop; the request must
    // not get lost even then.
    poller.stop();
    QVERIFY(poller.wait(5000));
    QCOMPARE(finished.count(), 1);
    QSignalSpy disconnected(&poller, &Korrin::NodePoller::nodeDisconnected);
    // Ticks queued before the stop may still come; none is produced after.
    QCoreApplication::processEvents();
    // Drops whatever arrived up to here, so the count below covers only the 2.5 seconds that
    // follow, long enough for two more ticks.
    disconnected.clear();
    QTest::qWait(2500);
    QCOMPARE(disconnected.count(), 0);
}

void tst_NodePoller::identityFollowsTheName()
{
    std::unique_ptr<Korrin::NodeInfoI> info(new Korrin::NodeInfoI(QStringLiteral("node1"), Korrin::NodePrx()));
    // The identity is the prefix nodeInfo_ plus the node's name, with no category. The same name
    // must therefore not be used for two servants in one adapter.
    QCOMPARE(info->identity().name, std::string("nodeInfo_node1"));
    QCOMPARE(info->identity().category, std::string());
    QCOMPARE(info->getName(Ice::emptyCurrent), QStringLiteral("node1"));
    QVERIFY(!info->node());
    // The name is answered from the servant's own copy, but the other requests go through the node
    // proxy, and a null one throws.
    QVERIFY_EXCEPTION_THROWN(info->getSystemInfo(Ice::emptyCurrent), IceUtil::NullHandleException);
}

void tst_NodePoller::forwardsToTheNode()
{
    FakeNodeHost host(QStringLiteral("node5"));
    const Korrin::NodePrx node = Korrin::NodePrx::uncheckedCast(_client->stringToProxy(host.proxy->ice_toString()));
    std::unique_ptr<Korrin::NodeInfoI> info(new Korrin::NodeInfoI(QStringLiteral("node5"), node));
    QCOMPARE(info->node(), node);
    QCOMPARE(info->getKorrinVersionInfo(Ice::emptyCurrent).version, QStringLiteral("9.9.9"));
    QCOMPARE(info->getSystemInfo(Ice::emptyCurrent).kernel, QStringLiteral("FakeOS 1.0"));
    QCOMPARE(info->getServiceInfo(Ice::emptyCurrent).name, QStringLiteral("fake"));
    // Every request reaches the node: nothing is kept.
    QCOMPARE(info->getSystemInfo(Ice::emptyCurrent).uptime, 42);
    // One count for each forwarded request: version, system, service and system again make 4. A
    // cached system information would leave it at 3.
    QCOMPARE(host.servant->calls.loadAcquire(), 4);
}

void tst_NodePoller::nameAnswersWhenTheNodeIsDown()
{
    std::unique_ptr<Korrin::NodeInfoI> info(new Korrin::NodeInfoI(QStringLiteral("node6"), deadProxy(_client)));
    QCOMPARE(info->getName(Ice::emptyCurrent), QStringLiteral("node6"));
    // The servant does not translate the failure: the caller gets the same Ice exception that the
    // forwarded call met.
    QVERIFY_EXCEPTION_THROWN(info->getSystemInfo(Ice::emptyCurrent), Ice::ConnectionRefusedException);
    QVERIFY_EXCEPTION_THROWN(info->getKorrinVersionInfo(Ice::emptyCurrent), Ice::ConnectionRefusedException);
    QVERIFY_EXCEPTION_THROWN(info->getServiceInfo(Ice::emptyCurrent), Ice::ConnectionRefusedException);
}

void tst_NodePoller::removalIsRecorded()
{
    std::unique_ptr<Korrin::NodeInfoI> info(new Korrin::NodeInfoI(QStringLiteral("node7"), Korrin::NodePrx()));
    QSignalSpy removed(info.get(), &Korrin::NodeInfoI::nodeRemoved);
    QVERIFY(!info->isRemoved());
    info->notifyRemoved();
    QVERIFY(info->isRemoved());
    QCOMPARE(removed.count(), 1);
    // Notifying twice is not filtered: the flag stays set, but the signal goes out again, so a
    // receiver must cope with a repeat.
    info->notifyRemoved();
    QVERIFY(info->isRemoved());
    QCOMPARE(removed.count(), 2);
}

QTEST_GUILESS_MAIN(tst_NodePoller)
#include "tst_nodepoller.moc"
