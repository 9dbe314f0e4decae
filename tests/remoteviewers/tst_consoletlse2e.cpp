// A console of a platform that remote workstations use, in the main window:
// the router serves its clients over TLS only, and the local master its
// consoles over TLS only, on the console host with a certificate of the
// platform's authority. The user logs in through the TLS router, opens "Web
// lab", starts its domain and opens its console: the firmware's screen
// arrives over TLS. A console whose certificate does not come from the
// authority the record names is refused, and the user reads why.
#include "ConsoleTestMain.h"

#include "WebLabWindow.h"

#include <ImageRemoteView.h>
#include <MainRemoteDisplayBar.h>
#include <RemoteManager.h>
#include <SpiceWorker.h>
#include <TopologyTabBarContent.h>

#include <LoopbackFramework.h>
#include <MasterControl.h>
#include <ModalAnswer.h>
#include <TestCertificates.h>

#include <korrin/Instance.h>

#include <libvsrclient/entity/DomainEntity.h>

#include <QAction>
#include <QFile>
#include <QSettings>

using namespace Cpn;

namespace
{

const int Wait = WebLabWindow::Wait;

// What the user reads when a console's certificate does not verify.
const QString TlsRefused = QStringLiteral(
    "Secure console connection refused: the console's certificate could not be verified (it does not come from the "
    "platform's authority or does not belong to this console), or the secure exchange failed.");

QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class tst_ConsoleTlsE2E : public QObject
{
    Q_OBJECT

    QTemporaryDir _dir;
    QTemporaryDir _pki;
    LoopbackFramework _framework;
    MasterControl _control;
    WebLabWindow _lab;
    // The record of the console opened over TLS, its password included.
    Vsr::RemoteDisplayInfo _record;
    // The title and text of the message box the user got.
    QString _boxTitle;
    QString _boxText;

    QString pki(const QString& name) const { return _pki.filePath(name); }
    VsrClient::GenericEntity* domain() const { return _lab.domain; }
    TopologyWidget* workspace() const { return _lab.window->topologyWidget(); }
    QAction* action(const char* name) const { return workspace()->findChild<QAction*>(QString::fromLatin1(name)); }
    MainRemoteDisplayBar* bar() const { return _lab.window->findChild<TopologyTabBarContent*>()->currentBar(); }

    // Asks for the domain's console as the user does: selected, then Remote
    // display.
    void openConsole()
    {
        workspace()->setSelection({ domain()->id() });
        QTRY_VERIFY_WITH_TIMEOUT(action("action_Remote_display")->isEnabled(), Wait);
        action("action_Remote_display")->trigger();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(_dir.isValid() && _pki.isValid());
        CpnTest::useTemporarySettings(_dir);
        // The platform's authority signed the router's certificate and the
        // consoles'; both name 127.0.0.1, where clients reach them.
        QString error;
        QVERIFY2(TestCertificates::makeAuthority(pki("ca.pem"), pki("ca.key"), QStringLiteral("/CN=Caprona test CA"),
                                                 &error),
                 qPrintable(error));
        QVERIFY2(TestCertificates::makeAuthority(pki("other-ca.pem"), pki("other-ca.key"),
                                                 QStringLiteral("/CN=Caprona other CA"), &error),
                 qPrintable(error));
        for (const char* name : { "router", "console" }) {
            QVERIFY2(TestCertificates::makeServerCertificate(
                         pki(QLatin1String(name) + ".pem"), pki(QLatin1String(name) + ".key"), pki("ca.pem"),
                         pki("ca.key"), QStringLiteral("/O=Caprona test/CN=127.0.0.1"), QStringLiteral("IP:127.0.0.1"),
                         &error),
                     qPrintable(error));
        }
        _framework.setControlEnabled(true);
        _framework.setRouterTls(pki("router.pem"), pki("router.key"));
        _framework.setLocalMasterSetting(QStringLiteral("consoleHost"), QStringLiteral("127.0.0.1"));
        _framework.setLocalMasterSetting(QStringLiteral("consoleCaFile"), pki("ca.pem"));
        _framework.setLocalMasterSetting(QStringLiteral("consoleCertFile"), pki("console.pem"));
        _framework.setLocalMasterSetting(QStringLiteral("consoleKeyFile"), pki("console.key"));
        QVERIFY2(_framework.start(), qPrintable(_framework.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(_control.open(_framework), 10000);

        // The workstation's configuration names the router, over TLS, and
        // the authority it trusts.
        const QString ini = _dir.filePath(QStringLiteral("workstation.ini"));
        {
            QSettings settings(ini, QSettings::IniFormat);
            settings.setValue(QStringLiteral("Ice/Ice.Default.Router"),
                              _framework.routerEndpoint() + QStringLiteral(" -t 10000"));
            settings.setValue(QStringLiteral("Ice/IceSSL.CAs"), pki("ca.pem"));
        }
        QHash<QString, QString> config;
        config.insert(QLatin1String(Korrin::ConfigFilename), ini);
        QVERIFY(Korrin::initialize(config));

        QVERIFY(_lab.logIn(QStringLiteral("127.0.0.1"), _framework.adminName(), _framework.adminPassword()));
    }

    void cleanupTestCase()
    {
        _lab.close();
        _framework.stop();
        _control.close();
    }

    // The console's record names TLS, the platform's authority and the
    // console certificate's subject; its page shows the guest.
    void consoleOverTls()
    {
        QVERIFY(_lab.startDomain());
        openConsole();
        QTRY_COMPARE_WITH_TIMEOUT(bar()->count(), 2, Wait);
        QCOMPARE(bar()->tabText(1), QStringLiteral("debian-web"));
        RemoteAccess::RemoteManager* manager = RemoteAccess::RemoteManager::instance();
        _record = manager->remoteDisplayInfo(domain()->id());
        QVERIFY(_record.tls);
        QCOMPARE(_record.host, QStringLiteral("127.0.0.1"));
        QCOMPARE(_record.caCertificate, readText(pki("ca.pem")));
        QCOMPARE(_record.certificateSubject, QStringLiteral("O=Caprona test,CN=127.0.0.1"));
        RemoteAccess::RemoteView* view = manager->view(domain()->id());
        QVERIFY(qobject_cast<RemoteAccess::ImageRemoteView*>(view));
        QTRY_VERIFY_WITH_TIMEOUT(WebLabWindow::showsGuest(view), Wait);

        Q_EMIT bar()->tabCloseRequested(1);
        QTRY_VERIFY_WITH_TIMEOUT(!manager->hasConnection(domain()->id()), Wait);
    }

    // The same console, its record naming another authority (as when
    // another server answers at the console's address): refused, the user
    // reads why in a message box, and the tab goes.
    void anotherAuthorityIsRefused()
    {
        auto* machine = qobject_cast<VsrClient::DomainEntity*>(domain());
        QVERIFY(machine);
        Vsr::RemoteDisplayInfo record = _record;
        record.caCertificate = readText(pki("other-ca.pem"));
        QVERIFY(!record.caCertificate.isEmpty());
        _control->scriptResult(machine->domainProxy()->iceObjectProxy()->ice_getIdentity().name,
                               "getRemoteDisplayInfo", _control.marshalled(record));
        CpnTest::answerMessageBox(QMessageBox::Ok, &_boxTitle, &_boxText);
        openConsole();
        QTRY_VERIFY_WITH_TIMEOUT(!_boxText.isEmpty(), Wait);
        QCOMPARE(_boxTitle, QStringLiteral("Error"));
        QCOMPARE(_boxText, QStringLiteral("debian-web: ") + TlsRefused);
        RemoteAccess::RemoteManager* manager = RemoteAccess::RemoteManager::instance();
        QTRY_VERIFY_WITH_TIMEOUT(!manager->hasConnection(domain()->id()), Wait);
        QTRY_COMPARE_WITH_TIMEOUT(bar()->count(), 1, Wait);
    }
};

CONSOLE_TEST_MAIN(tst_ConsoleTlsE2E)
#include "tst_consoletlse2e.moc"
