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
};

QTEST_MAIN(tst_TlsLogin)
#include "tst_tlslogin.moc"
