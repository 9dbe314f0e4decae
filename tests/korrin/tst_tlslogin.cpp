// A login over TLS end to end: Debian's glacier2router serving its client
// endpoint on ssl in front of the local master, reached through the session
// helper factory with the client's own certificate checks (the authority
// and the host name). The configuration names the router on 127.0.0.1 and
// the authority to trust, as a workstation's configuration may; each case
// starts a router with another server certificate on the same port.
#include <MemoryCredentialStore.h>

#include <LoopbackFramework.h>

#include <korrin/Instance.h>
#include <korrin/SessionHelper.h>
#include <korrin/SessionHelperFactory.h>

#include <Ice/Ice.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace
{

quint16 freePort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

bool waitForPort(quint16 port, QProcess& process, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while(timer.elapsed() < timeoutMs)
    {
        if(process.state() == QProcess::NotRunning)
        {
            return false;
        }
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if(socket.waitForConnected(200))
        {
            return true;
        }
        QTest::qWait(50);
    }
    return false;
}

// A stand-in for a server on 127.0.0.1 that records what reaches it and
// then closes the connection. As an Ice peer it opens each connection with
// Ice's connection validation, so that a client goes on to send its first
// request (a login carries the password); as a TLS peer it drops the
// connection during the handshake, at once or once the client's first bytes
// (its hello) have arrived, or at once and then no longer listens.
class StandInListener : public QObject
{
public:
    enum Behaviour
    {
        SpeakIce,
        DropAtOnce,
        DropAfterHello,
        DropOnceThenRefuse // stops listening after the first connection
    };

    explicit StandInListener(Behaviour behaviour) : _behaviour(behaviour)
    {
        QObject::connect(&_server, &QTcpServer::newConnection, this, [this] {
            while(QTcpSocket* socket = _server.nextPendingConnection())
            {
                ++_connections;
                socket->setParent(this);
                if(_behaviour == DropAtOnce || _behaviour == DropOnceThenRefuse)
                {
                    socket->close();
                    if(_behaviour == DropOnceThenRefuse)
                    {
                        _server.close();
                    }
                    continue;
                }
                if(_behaviour == SpeakIce)
                {
                    // Magic, protocol 1.0, encoding 1.0, validate connection,
                    // not compressed, 14 bytes long.
                    socket->write(QByteArray("IceP\x01\x00\x01\x00\x03\x00\x0e\x00\x00\x00", 14));
                }
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                    _received += socket->readAll();
                    socket->close();
                });
            }
        });
    }

    bool listen(quint16 port = 0) { return _server.listen(QHostAddress::LocalHost, port); }
    quint16 port() const { return _server.serverPort(); }
    int connections() const { return _connections; }
    QByteArray received() const { return _received; }

private:
    Behaviour _behaviour;
    QTcpServer _server;
    int _connections = 0;
    QByteArray _received;
};

} // namespace

class tst_TlsLogin : public QObject
{
    Q_OBJECT

    QTemporaryDir _config;
    QTemporaryDir _pki;
    LoopbackFramework _framework;
    quint16 _tlsPort = 0;
    QProcess _router;

    QString pki(const QString& name) const { return _pki.filePath(name); }

    bool openssl(const QStringList& arguments)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral("openssl"), arguments);
        if(!process.waitForFinished(30000) || process.exitCode() != 0)
        {
            qWarning() << "openssl" << arguments << process.readAll();
            return false;
        }
        return true;
    }

    bool makeAuthority(const QString& name)
    {
        return openssl({ QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                         QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                         QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=%1").arg(name),
                         QStringLiteral("-keyout"), pki(name + QStringLiteral(".key")), QStringLiteral("-out"),
                         pki(name + QStringLiteral(".pem")) });
    }

    // A server certificate named `name`, signed by `authority`, whose
    // subject alternative name is `san` ("IP:127.0.0.1", "DNS:...").
    bool makeServerCertificate(const QString& name, const QString& authority, const QString& san)
    {
        QFile extensions(pki(name + QStringLiteral(".ext")));
        if(!extensions.open(QIODevice::WriteOnly))
        {
            return false;
        }
        extensions.write(QStringLiteral("subjectAltName=%1\nextendedKeyUsage=serverAuth\n").arg(san).toUtf8());
        extensions.close();
        return openssl({ QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                         QStringLiteral("-nodes"), QStringLiteral("-subj"), QStringLiteral("/CN=%1").arg(name),
                         QStringLiteral("-keyout"), pki(name + QStringLiteral(".key")), QStringLiteral("-out"),
                         pki(name + QStringLiteral(".csr")) })
               && openssl({ QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                            pki(name + QStringLiteral(".csr")), QStringLiteral("-CA"),
                            pki(authority + QStringLiteral(".pem")), QStringLiteral("-CAkey"),
                            pki(authority + QStringLiteral(".key")), QStringLiteral("-CAcreateserial"),
                            QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"),
                            extensions.fileName(), QStringLiteral("-out"), pki(name + QStringLiteral(".pem")) });
    }

    // The fixture's router configuration with its client endpoint on TLS at
    // the configured port, serving `certificate`.
    bool startTlsRouter(const QString& certificate)
    {
        QFile base(QDir(_framework.directory()).filePath(QStringLiteral("glacier2router.cfg")));
        if(!base.open(QIODevice::ReadOnly))
        {
            return false;
        }
        QString config = QString::fromUtf8(base.readAll());
        config.replace(QRegularExpression(QStringLiteral("^Glacier2\\.Client\\.Endpoints=.*$"),
                                          QRegularExpression::MultilineOption),
                       QStringLiteral("Glacier2.Client.Endpoints=ssl -h 127.0.0.1 -p %1").arg(_tlsPort));
        config.replace(QRegularExpression(QStringLiteral("^Glacier2\\.Server\\.Endpoints=.*$"),
                                          QRegularExpression::MultilineOption),
                       QStringLiteral("Glacier2.Server.Endpoints=tcp -h 127.0.0.1 -p %1").arg(freePort()));
        config += QStringLiteral("\nIce.Plugin.IceSSL=IceSSL:createIceSSL\n"
                                 "IceSSL.DefaultDir=%1\n"
                                 "IceSSL.CertFile=%2.pem\n"
                                 "IceSSL.KeyFile=%2.key\n"
                                 "IceSSL.VerifyPeer=0\n")
                      .arg(_pki.path(), certificate);
        QFile file(pki(certificate + QStringLiteral(".cfg")));
        if(!file.open(QIODevice::WriteOnly))
        {
            return false;
        }
        file.write(config.toUtf8());
        file.close();
        _router.setProcessChannelMode(QProcess::MergedChannels);
        _router.setStandardOutputFile(pki(certificate + QStringLiteral(".log")));
        _router.start(QStandardPaths::findExecutable(QStringLiteral("glacier2router")),
                     { QStringLiteral("--Ice.Config=%1").arg(file.fileName()) });
        return _router.waitForStarted(10000) && waitForPort(_tlsPort, _router, 10000);
    }

private Q_SLOTS:
    void cleanup()
    {
        if(_router.state() != QProcess::NotRunning)
        {
            _router.terminate();
            if(!_router.waitForFinished(5000))
            {
                _router.kill();
                _router.waitForFinished(5000);
            }
        }
    }

    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("ostrelle"));
        QCoreApplication::setApplicationName(QStringLiteral("caprona-test"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, _config.path());
        QVERIFY(_pki.isValid());
        QVERIFY(makeAuthority(QStringLiteral("trusted-ca")));
        QVERIFY(makeAuthority(QStringLiteral("other-ca")));
        QVERIFY(makeServerCertificate(QStringLiteral("good"), QStringLiteral("trusted-ca"),
                                      QStringLiteral("IP:127.0.0.1")));
        QVERIFY(makeServerCertificate(QStringLiteral("foreign"), QStringLiteral("other-ca"),
                                      QStringLiteral("IP:127.0.0.1")));
        QVERIFY(makeServerCertificate(QStringLiteral("misnamed"), QStringLiteral("trusted-ca"),
                                      QStringLiteral("DNS:platform.example.com")));
        // 0.0.0.0 stands for a remote host: it is no loopback address, and
        // a connection to it reaches this machine.
        QVERIFY(makeServerCertificate(QStringLiteral("anyaddress"), QStringLiteral("trusted-ca"),
                                      QStringLiteral("IP:0.0.0.0")));
        QVERIFY(!Korrin::SessionHelperFactory::isLoopbackHost(QStringLiteral("0.0.0.0")));
        QVERIFY2(_framework.start(), qPrintable(_framework.errorString()));

        // The workstation's configuration: the router and the authority.
        _tlsPort = freePort();
        const QString ini = _config.filePath(QStringLiteral("caprona.ini"));
        QSettings settings(ini, QSettings::IniFormat);
        settings.setValue(QStringLiteral("Ice/Ice.Default.Router"),
                          QStringLiteral("Glacier2/router:ssl -h 127.0.0.1 -p %1 -t 10000").arg(_tlsPort));
        settings.setValue(QStringLiteral("Ice/IceSSL.CAs"), pki(QStringLiteral("trusted-ca.pem")));
        settings.sync();
        QHash<QString, QString> config;
        config.insert(QLatin1String(Korrin::ConfigFilename), ini);
        QVERIFY(Korrin::initialize(config));
    }

    void login_data()
    {
        QTest::addColumn<QString>("certificate");
        QTest::addColumn<QString>("error"); // empty: the login succeeds
        QTest::newRow("trusted authority, right host") << "good" << QString();
        QTest::newRow("another authority") << "foreign" << "Secure connection refused: certificate verification failed: unable to verify";
        QTest::newRow("another host name") << "misnamed"
                                           << "Secure connection refused: certificate verification failed: IP address mismatch";
    }

    void login()
    {
        QFETCH(QString, certificate);
        QFETCH(QString, error);
        QVERIFY2(startTlsRouter(certificate), "the TLS router did not start");

        Korrin::SessionHelperFactory factory(QSharedPointer<Korrin::CredentialStore>(new MemoryCredentialStore));
        QString text;
        QSharedPointer<Korrin::SessionHelper> helper =
            factory.connect(_framework.adminName(), _framework.adminPassword(), text);
        if(error.isEmpty())
        {
            QVERIFY2(helper, qPrintable(text));
            QVERIFY(helper->isConnected());
            QCOMPARE(helper->currentUser()->name, _framework.adminName());
        }
        else
        {
            QVERIFY(!helper);
            QVERIFY2(text.startsWith(error), qPrintable(text));
            // A reason a user can act on, not an exception dump.
            QVERIFY2(!text.contains(QLatin1String("::Ice")) && !text.contains(QLatin1String(".cpp")),
                     qPrintable(text));
        }
    }

    // A router that the configuration names obeys the rule of a typed host:
    // plain TCP to loopback only. Here 0.0.0.0 is the remote host.
    void configuredRouter_data()
    {
        QTest::addColumn<QString>("router"); // with the ports of the TLS router, the stand-in, the loopback router
        QTest::addColumn<QString>("transport"); // empty: refused before anything is sent
        QTest::newRow("remote tcp only") << "Glacier2/router:tcp -h 0.0.0.0 -p {standin} -t 10000" << QString();
        QTest::newRow("remote ssl and tcp")
            << "Glacier2/router:ssl -h 0.0.0.0 -p {tls} -t 10000:tcp -h 0.0.0.0 -p {standin} -t 10000" << "ssl";
        QTest::newRow("loopback tcp") << "Glacier2/router:tcp -h 127.0.0.1 -p {router} -t 10000" << "tcp";
    }

    void configuredRouter()
    {
        QFETCH(QString, router);
        QFETCH(QString, transport);
        QVERIFY2(startTlsRouter(QStringLiteral("anyaddress")), "the TLS router did not start");
        StandInListener standIn(StandInListener::SpeakIce);
        QVERIFY(standIn.listen());
        router.replace(QLatin1String("{tls}"), QString::number(_tlsPort))
            .replace(QLatin1String("{standin}"), QString::number(standIn.port()))
            .replace(QLatin1String("{router}"), QString::number(_framework.routerPort()));

        // The workstation's configuration, with this router.
        const Ice::PropertiesPtr properties = Korrin::Instance::instance()->properties();
        properties->setProperty("Ice.Default.Router", router.toStdString());
        const QString error = Korrin::SessionHelperFactory::prepareProperties(properties, QString(), 0);
        // The login goes ahead as the factory's would, unless refused.
        QString used;
        QString failure;
        if(error.isEmpty())
        {
            Ice::InitializationData data;
            data.properties = properties;
            Korrin::SessionHelper helper(data);
            try
            {
                helper.openSession(_framework.adminName(), _framework.adminPassword());
                used = QString::fromStdString(helper.session()->ice_getConnection()->type());
            }
            catch(const std::exception& ex)
            {
                failure = QString::fromLocal8Bit(ex.what());
            }
        }
        // Neither the password nor anything else went in the clear to the
        // remote host.
        QTest::qWait(200);
        QCOMPARE(standIn.received(), QByteArray());
        QCOMPARE(standIn.connections(), 0);
        if(transport.isEmpty())
        {
            QCOMPARE(error, QStringLiteral("Secure connection required: the configured router %1 has no TLS endpoint")
                                .arg(router));
        }
        else
        {
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            QCOMPARE(used, transport);
        }
    }

    // A server that takes the connection and drops it during the TLS
    // handshake is not a refused connection; a closed port still is.
    void droppedHandshake_data()
    {
        QTest::addColumn<int>("behaviour"); // -1: nothing listens
        QTest::addColumn<QString>("error");
        const QString dropped = QStringLiteral("Connection failed: the server closed the connection during the TLS handshake");
        QTest::newRow("dropped at once") << int(StandInListener::DropAtOnce) << dropped;
        QTest::newRow("dropped after the client's hello") << int(StandInListener::DropAfterHello) << dropped;
        // Ice tries again, and is refused: the drop is still what happened.
        QTest::newRow("dropped, then refused") << int(StandInListener::DropOnceThenRefuse) << dropped;
        QTest::newRow("nothing listens") << -1 << "Connection refused";
    }

    void droppedHandshake()
    {
        QFETCH(int, behaviour);
        QFETCH(QString, error);
        StandInListener standIn(behaviour < 0 ? StandInListener::DropAtOnce : StandInListener::Behaviour(behaviour));
        if(behaviour >= 0)
        {
            QVERIFY(standIn.listen(_tlsPort));
        }
        Korrin::SessionHelperFactory factory(QSharedPointer<Korrin::CredentialStore>(new MemoryCredentialStore));
        QString text;
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!factory.connect(_framework.adminName(), _framework.adminPassword(), text));
        QCOMPARE(text, error);
        QVERIFY(timer.elapsed() < 15000);
        if(behaviour >= 0)
        {
            QVERIFY(standIn.connections() > 0);
        }
    }
};

QTEST_MAIN(tst_TlsLogin)
#include "tst_tlslogin.moc"
