// The master's test control, end to end: a plain client logged in through
// the router meets what the control scripted, the control lists that
// client's calls and fires signals to its forwarders, and the control
// itself is reachable on loopback only, never through the router, and only
// when the configuration enables it.
#include "RoutedClient.h"

#include <LoopbackFramework.h>

#include <localmaster/control/ControlComponent.h>
#include <localmaster/control/control.h>
#include <localmaster/core/CallControl.h>
#include <localmaster/core/Platform.h>

#include <common/exceptions.h>
#include <common/topologymanager.h>
#include <korrin/types.h>

#include <Ice/Ice.h>

#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QSettings>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

using LocalMasterControl::ControlError;
using LocalMasterControl::ControlPrx;

namespace
{

// In milliseconds. It is an upper bound: the waiting check returns as soon as the signal is in, so
// only a failing run takes this long.
const int SignalWait = 10000;

// One signal argument as forwarded signals carry it.
LocalMasterControl::Bytes argument(const QVariant& value)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The stream version has to be the one the payload is decoded with; left unset, QDataStream
    // would use the default of the Qt library in use. Streaming the QVariant rather than the bare
    // value puts its type in front, so the bytes say what they hold.
    out.setVersion(QtIce::SignalPayload::StreamVersion);
    out << value;
    return LocalMasterControl::Bytes(bytes.begin(), bytes.end());
}

// Encodes the value on its own, with no encapsulation around it, in Ice encoding 1.1. The
// communicator is needed only for the output stream; the bytes returned are a copy that does not
// depend on it.
LocalMasterControl::Bytes marshalled(const Ice::CommunicatorPtr& ic, const Korrin::VersionInfo& value)
{
    Ice::OutputStream out(ic, Ice::Encoding_1_1);
    out.write(value);
    std::vector<Ice::Byte> bytes;
    out.finished(bytes);
    return LocalMasterControl::Bytes(bytes.begin(), bytes.end());
}

// True only once the TCP connection is established. A refused port gives false, and so does one
// that has not answered within two seconds. The socket closes on return.
bool acceptsConnections(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(2000);
}

} // namespace

// The tests share one running framework, one logged-in client and one direct connection to the
// control, so scripts and the call list carry over from test to test. cleanup() drops the scripts;
// a test that looks at the call list has to clear or fill it first. The last two tests build their
// own setup instead.
class tst_LmControl : public QObject
{
    Q_OBJECT

    LoopbackFramework _framework;
    // Held by pointer because the login needs a router that is already running, and because the
    // client has to be released before the framework stops.
    QScopedPointer<RoutedClient> _admin;
    // The tests' own connection to the control: direct, not routed.
    Ice::CommunicatorPtr _direct;
    ControlPrx _control;

private slots:
    void initTestCase()
    {
        _framework.setControlEnabled(true);
        QVERIFY2(_framework.start(), qPrintable(_framework.errorString()));
        QVERIFY2(!_framework.controlProxy().isEmpty(), _framework.masterLog().constData());
        _admin.reset(new RoutedClient);
        _admin->login(_framework.routerEndpoint(), _framework.adminName(), _framework.adminPassword());

        Ice::InitializationData init;
        init.properties = Ice::createProperties();
        // Bounds each call on the direct connection to 20 seconds, so a control that never answers
        // makes the test fail instead of hang.
        init.properties->setProperty("Ice.Default.InvocationTimeout", "20000");
        _direct = Ice::initialize(init);
        // checkedCast asks the remote object for its type: it gives null when the object is not a
        // control and throws when nothing answers.
        _control = ControlPrx::checkedCast(_direct->stringToProxy(_framework.controlProxy().toStdString()));
        QVERIFY(_control);
    }

    // Runs after every test function and data row, also a failed one. A script that was set but
    // not used up would otherwise be met by the next test's calls.
    void cleanup()
    {
        if (_control) {
            _control->clearScripts();
        }
    }

    void cleanupTestCase()
    {
        // The client goes first, while the router it is logged in to still runs. This also runs
        // after an initTestCase() that ended early, when the client or the direct communicator may
        // not exist yet: resetting an empty pointer does nothing, and the communicator is checked
        // below.
        _admin.reset();
        _framework.stop();
        if (_direct) {
            _direct->destroy();
        }
    }

    // A scripted failure reaches the client as the exception the operation
    // declares, with the scripted text, once; the next call runs as usual.
    void scriptedExceptionArrivesAsDeclared()
    {
        const Vsr::TopologyManagerPrx topologies = _admin->master->getTopologyManager();
        QVERIFY2(topologies, "the master has no topology manager");
        // A script is addressed by object identity and operation name. The manager's identity is
        // read from the proxy the client holds, so the script meets exactly the object called
        // below.
        _control->scriptException(topologies->ice_getIdentity().name, "loadTopology",
                                  "::Vsr::EntityError", "The node's disk is full");
        try {
            topologies->loadTopology(-1);
            QFAIL("the scripted failure did not arrive");
        } catch (const Vsr::EntityError& e) {
            QCOMPARE(e.message, QStringLiteral("The node's disk is full"));
        } catch (const Vsr::VsrError& e) {
            QFAIL(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(e.ice_id().c_str()), e.message)));
        }
        // The same call again, with the script used up. Only the text tells the two failures
        // apart, since the manager itself may also answer with an EntityError; a call that simply
        // succeeds passes too.
        try {
            topologies->loadTopology(-1);
        } catch (const Vsr::EntityError& e) {
            QVERIFY2(e.message != QStringLiteral("The node's disk is full"), "the script was used twice");
        } catch (const Ice::Exception&) {
            // Whatever the manager answers for an unknown entry.
        }
    }

    // A scripted result is answered instead of the object's own, once.
    void scriptedResultIsAnswered()
    {
        Korrin::VersionInfo scripted;
        scripted.version = QStringLiteral("9.9.9");
        scripted.label = QStringLiteral("SCRIPTED");
        // The first call below must show the scripted label. The second must show the master's own
        // version, 3.8.1 and not 9.9.9, which proves that the script was used once.
        _control->scriptResult("master", "getVersionInfo", marshalled(_direct, scripted));
        QCOMPARE(_admin->master->getVersionInfo().label, QStringLiteral("SCRIPTED"));
        QCOMPARE(_admin->master->getVersionInfo().version, QStringLiteral("3.8.1"));
    }

    // A scripted delay holds the call back, then the object answers.
    void scriptedDelayDelays()
    {
        const int delayMs = 1500;
        _control->scriptDelay("master", "getVersionInfo", delayMs);
        // Started after the script is set, so only the client's call is timed. There is no upper
        // limit, so a slow machine cannot fail the test.
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(_admin->master->getVersionInfo().version, QStringLiteral("3.8.1"));
        QVERIFY2(timer.elapsed() >= delayMs, qPrintable(QString::number(timer.elapsed())));
    }

    void refusedRequests_data()
    {
        // An empty exceptionId scripts a delay.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<QString>("exceptionId");
        // Each row has one thing wrong and is otherwise acceptable. The two delay rows lie just
        // outside the range, at -1 and at MaxDelayMs + 1.
        QTest::newRow("negative delay") << "getName" << -1 << QString();
        QTest::newRow("delay above the bound") << "getName" << LocalMaster::CallControl::MaxDelayMs + 1 << QString();
        QTest::newRow("no operation") << "" << 10 << QString();
        QTest::newRow("unknown exception") << "getName" << 0 << "::Vsr::NoSuchError";
        // This exception does exist, but it is Ice's own and not one declared by the application's
        // interfaces.
        QTest::newRow("framework exception") << "getName" << 0 << "::Ice::ObjectNotExistException";
    }

    // What the control cannot script is refused, and nothing is scripted.
    void refusedRequests()
    {
        QFETCH(QString, operation);
        QFETCH(int, delayMs);
        QFETCH(QString, exceptionId);
        try {
            if (exceptionId.isEmpty()) {
                _control->scriptDelay("master", operation.toStdString(), delayMs);
            } else {
                _control->scriptException("master", operation.toStdString(), exceptionId.toStdString(), "x");
            }
            QFAIL("the request was accepted");
        } catch (const ControlError& e) {
            QVERIFY(!e.reason.empty());
        }
        // A refused exception that had been scripted all the same would surface in this call.
        QCOMPARE(_admin->master->getName(), QStringLiteral("Master"));
    }

    // The call list holds the client's calls with its user id.
    void callsAreListedWithTheUser()
    {
        const Ice::Long adminId = _admin->userId();
        QVERIFY(adminId > 0);
        // The login and earlier tests have left calls in the list. Without clearing it the
        // comparison below would see them as well.
        _control->clearCalls();
        _admin->master->getVersionInfo();
        _admin->master->getTopologyManager();
        QList<QPair<QString, Ice::Long>> seen;
        for (const LocalMasterControl::CallRecord& call : _control->calls()) {
            if (call.identity == "master") {
                seen.append({ QString::fromStdString(call.operation), call.userId });
                QVERIFY(call.timestamp > 0);
            }
        }
        // Order and number count as well: a missing, additional or swapped call on the master
        // fails the comparison.
        const QList<QPair<QString, Ice::Long>> expected{ { QStringLiteral("getVersionInfo"), adminId },
                                                         { QStringLiteral("getTopologyManager"), adminId } };
        QCOMPARE(seen, expected);
        _control->clearCalls();
        QVERIFY(_control->calls().empty());
    }

    // A fired signal reaches the client's subscribed forwarder with its
    // arguments.
    void firedSignalReachesSubscriber()
    {
        SignalRecorder* recorder = _admin->subscribe(_admin->master, { QByteArrayLiteral("refreshClassName(QString)") });
        // The signature is given with spaces inside the parentheses, yet the client receives it
        // without them: spacing does not decide whether a signal is found.
        _control->fireSignal("master", "refreshClassName( QString )", { argument(QStringLiteral("Vsr::Domain")) });
        QTRY_COMPARE_WITH_TIMEOUT(recorder->emissions().size(), 1, SignalWait);
        const SignalRecorder::Emission emission = recorder->emissions().first();
        QCOMPARE(emission.signal, QStringLiteral("refreshClassName(QString)"));
        QVERIFY(emission.decoded);
        QCOMPARE(emission.arguments, QVariantList{ QStringLiteral("Vsr::Domain") });
    }

    void refusedSignals_data()
    {
        QTest::addColumn<QString>("identity");
        QTest::addColumn<QString>("signal");
        QTest::addColumn<int>("arguments");
        QTest::addColumn<bool>("garbage");
        QTest::newRow("unknown object") << "nobody" << "refreshClassName(QString)" << 1 << false;
        QTest::newRow("unknown signal") << "master" << "classRefreshed(QString)" << 1 << false;
        QTest::newRow("a slot, not a signal") << "master" << "deleteLater()" << 0 << false;
        QTest::newRow("missing argument") << "master" << "refreshClassName(QString)" << 0 << false;
        QTest::newRow("extra argument") << "master" << "refreshClassName(QString)" << 2 << false;
        QTest::newRow("undecodable argument") << "master" << "refreshClassName(QString)" << 1 << true;
    }

    void refusedSignals()
    {
        QFETCH(QString, identity);
        QFETCH(QString, signal);
        QFETCH(int, arguments);
        QFETCH(bool, garbage);
        LocalMasterControl::VariantList values;
        for (int i = 0; i < arguments; ++i) {
            // Two bytes cannot even hold the four-byte type number that starts a streamed
            // QVariant, so decoding has to fail.
            values.push_back(garbage ? LocalMasterControl::Bytes{ 0xff, 0x01 } : argument(QStringLiteral("x")));
        }
        QVERIFY_EXCEPTION_THROWN(_control->fireSignal(identity.toStdString(), signal.toStdString(), values),
                                 ControlError);
    }

    // The router refuses to forward to the control's port: a client cannot
    // reach it through its session.
    void controlIsNotRouted()
    {
        // Puts at least one entry in the list. If the routed clearCalls() got through, the list
        // would be empty afterwards; the last check therefore shows that the call did not run, not
        // just that it threw.
        _admin->master->getName();
        QVERIFY(!_control->calls().empty());
        // An unchecked cast sends nothing, so the first request to travel this way is clearCalls()
        // inside the macro. A checked cast would already throw here, outside it.
        const ControlPrx routed = ControlPrx::uncheckedCast(
            _admin->ic->stringToProxy(_framework.controlProxy().toStdString()));
        QVERIFY_EXCEPTION_THROWN(routed->clearCalls(), Ice::Exception);
        QVERIFY(!_control->calls().empty());
    }

    // Off unless enabled: no proxy file and nothing listening.
    void disabledControlHasNoAdapter()
    {
        LoopbackFramework plain;
        QVERIFY2(plain.start(), qPrintable(plain.errorString()));
        QVERIFY(plain.controlProxy().isEmpty());
        QSettings ini(plain.masterConfigPath(), QSettings::IniFormat);
        const QString endpoints = ini.value(QStringLiteral("LocalMaster/controlEndpoints")).toString();
        const quint16 port = quint16(endpoints.section(QStringLiteral("-p "), 1).section(QLatin1Char(' '), 0, 0).toUInt());
        QVERIFY(port > 0);
        QVERIFY(!acceptsConnections(port));
        // Shows that the framework is up and that the probe can succeed, which gives the refusal
        // above its meaning.
        QVERIFY(acceptsConnections(plain.routerPort()));
    }

    void endpointsMustBeLoopback_data()
    {
        QTest::addColumn<QString>("endpoints");
        QTest::addColumn<bool>("started");
        // Port 0 lets the system pick a free port, so rows cannot collide with each other or with
        // the running framework.
        QTest::newRow("loopback") << "tcp -h 127.0.0.1 -p 0" << true;
        QTest::newRow("every interface") << "tcp -h 0.0.0.0 -p 0" << false;
        // Without a host Ice listens on all interfaces, so leaving it out counts as not loopback.
        QTest::newRow("no host") << "tcp -p 0" << false;
        // A colon separates endpoints. One that is not loopback refuses the whole setting, even
        // next to a valid one.
        QTest::newRow("one of two elsewhere") << "tcp -h 127.0.0.1 -p 0:tcp -h 192.0.2.1 -p 0" << false;
        QTest::newRow("a name") << "tcp -h localhost -p 0" << false;
        QTest::newRow("unparsable") << "tcp -h" << false;
    }

    // The control is installed in-process here: a platform on a local
    // adapter, the settings as the daemon reads them.
    void endpointsMustBeLoopback()
    {
        QFETCH(QString, endpoints);
        QFETCH(bool, started);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString proxyFile = dir.filePath(QStringLiteral("control.proxy"));
        QSettings settings(dir.filePath(QStringLiteral("localmaster.ini")), QSettings::IniFormat);
        // The group stays open when the settings are handed to install(), which therefore finds
        // the keys without the "LocalMaster/" prefix.
        settings.beginGroup(QStringLiteral("LocalMaster"));
        settings.setValue(QStringLiteral("control"), true);
        settings.setValue(QStringLiteral("controlEndpoints"), endpoints);
        settings.setValue(QStringLiteral("controlProxyFile"), proxyFile);

        Ice::InitializationData init;
        init.properties = Ice::createProperties();
        init.properties->setProperty("Ice.Warn.Connections", "0");
        const Ice::CommunicatorPtr ic = Ice::initialize(init);
        {
            // The inner block ends the platform and the control proxy before the communicator they
            // use is destroyed.
            LocalMaster::Platform platform(ic->createObjectAdapterWithEndpoints("Master", "tcp -h 127.0.0.1 -p 0"),
                                           dir.filePath(QStringLiteral("data")), QString());
            QCOMPARE(LocalMaster::ControlComponent::install(platform, settings), started);
            QCOMPARE(QFile::exists(proxyFile), started);
            if (started) {
                const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                    | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
                // No permission bit for group or others may be set: owner read and write passes,
                // while read for the group alone already fails.
                QCOMPARE(QFile::permissions(proxyFile) & others, QFile::Permissions());
                QVERIFY(QFile::permissions(proxyFile) & QFile::ReadOwner);
                QFile file(proxyFile);
                QVERIFY(file.open(QIODevice::ReadOnly));
                const ControlPrx control = ControlPrx::checkedCast(ic->stringToProxy(file.readAll().trimmed().toStdString()));
                QVERIFY(control);
                // The type check and this call itself do not show up: requests to the control are
                // not part of its own list.
                QVERIFY(control->calls().empty());
            }
        }
        ic->destroy();
    }
};

QTEST_GUILESS_MAIN(tst_LmControl)
#include "tst_lmcontrol.moc"
