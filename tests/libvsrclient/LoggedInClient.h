// A client logged in to a running LoopbackFramework the way the connection
// dialog does it: through the session helper factory, with a credential
// store in memory and the settings in a temporary folder.
//
//   LoopbackFramework framework;            // started in initTestCase()
//   LoggedInClient client;
//   QVERIFY2(client.logIn(framework), qPrintable(client.errorString));
//   client.helper->objectAdapter();         // router-bound callback adapter
//   client.platformMaster();                // Vsr::MasterPrx through the router
#pragma once

#include <LoopbackFramework.h>
#include <MemoryCredentialStore.h>

#include <common/master.h>
#include <korrin/SessionHelper.h>
#include <korrin/SessionHelperFactory.h>

#include <QCoreApplication>
#include <QSettings>
#include <QSharedPointer>
#include <QTemporaryDir>

class LoggedInClient
{
public:
    LoggedInClient()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, _settings.path());
        if (QCoreApplication::organizationName().isEmpty())
            QCoreApplication::setOrganizationName(QStringLiteral("ostrelle"));
        if (QCoreApplication::applicationName().isEmpty())
            QCoreApplication::setApplicationName(QStringLiteral("caprona-test"));
    }
    ~LoggedInClient() { logOut(); }

    LoggedInClient(const LoggedInClient&) = delete;
    LoggedInClient& operator=(const LoggedInClient&) = delete;

    /// Logs in as the framework's administrator, or as the given user.
    bool logIn(const LoopbackFramework& framework, const QString& user = QString(),
               const QString& password = QString())
    {
        logOut();
        Korrin::SessionHelperFactory factory(QSharedPointer<Korrin::CredentialStore>(new MemoryCredentialStore));
        factory.setHost(QStringLiteral("127.0.0.1"));
        factory.setPort(framework.routerPort());
        errorString.clear();
        helper = factory.connect(user.isEmpty() ? framework.adminName() : user,
                                 user.isEmpty() ? framework.adminPassword() : password, errorString);
        return !helper.isNull();
    }

    /// Ends the session, if any.
    void logOut()
    {
        if (helper) {
            helper->destroy();
            helper.clear();
        }
    }

    /// The platform's master, reached through the router.
    Vsr::MasterPrx platformMaster() const { return Vsr::MasterPrx::checkedCast(helper->master()); }

    QSharedPointer<Korrin::SessionHelper> helper;
    QString errorString;

private:
    QTemporaryDir _settings;
};
