#include <korrin/KeychainCredentialStore.h>
#include <korrin/Logging.h>

#include <qt5keychain/keychain.h>

#include <QCoreApplication>
#include <QEventLoop>

#include <atomic>

namespace Korrin
{

namespace
{

// Whether the user was told that passwords cannot be remembered; once per
// process, since every login asks the store several times.
std::atomic<bool> failureReported{false};
// Set once the desktop showed that it has no usable store (no Secret Service
// on the session bus, say): later look-ups are not tried again.
std::atomic<bool> storeUnavailable{false};

bool meansNoStore(QKeychain::Error error)
{
    return error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented
           || error == QKeychain::OtherError;
}

void reportFailure(const QKeychain::Job& job)
{
    if(meansNoStore(job.error()))
    {
        storeUnavailable = true;
    }
    if(failureReported.exchange(true))
    {
        return;
    }
    // qtkeychain says no more than "Unknown error" when no Secret Service
    // answers: its text goes to the debug output only.
    qCDebug(lcKorrinSession) << "credential store:" << job.errorString();
    if(meansNoStore(job.error()))
    {
        qCWarning(lcKorrinSession).noquote()
            << QCoreApplication::translate("Korrin::KeychainCredentialStore",
                                           "The desktop has no password store that can be used: "
                                           "passwords are not remembered.");
    }
    else
    {
        qCWarning(lcKorrinSession).noquote()
            << QCoreApplication::translate("Korrin::KeychainCredentialStore",
                                           "The desktop's password store refused access: "
                                           "passwords are not remembered.");
    }
}

} // namespace

KeychainCredentialStore::KeychainCredentialStore(const QString& service) :
    _service(service)
{
    if(_service.isEmpty())
    {
        _service = QCoreApplication::applicationName();
    }
    if(_service.isEmpty())
    {
        _service = QStringLiteral("korrin");
    }
}

QString KeychainCredentialStore::entryKey(const QString& server, const QString& user)
{
    return user + QLatin1Char('@') + server;
}

bool KeychainCredentialStore::run(QKeychain::Job& job) const
{
    if(storeUnavailable)
    {
        return false;
    }
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    // A job may also finish inside start(), before the loop runs.
    bool finished = false;
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&finished, &loop]() {
        finished = true;
        loop.quit();
    });
    job.start();
    if(!finished)
    {
        loop.exec();
    }
    return job.error() == QKeychain::NoError;
}

QString KeychainCredentialStore::readPassword(const QString& server, const QString& user)
{
    QKeychain::ReadPasswordJob job(_service);
    job.setKey(entryKey(server, user));
    if(!run(job))
    {
        if(job.error() != QKeychain::EntryNotFound && job.error() != QKeychain::NoError)
        {
            reportFailure(job);
        }
        return QString();
    }
    return job.textData();
}

bool KeychainCredentialStore::writePassword(const QString& server, const QString& user, const QString& password)
{
    QKeychain::WritePasswordJob job(_service);
    job.setKey(entryKey(server, user));
    job.setTextData(password);
    if(!run(job))
    {
        if(job.error() != QKeychain::NoError)
        {
            reportFailure(job);
        }
        return false;
    }
    return true;
}

void KeychainCredentialStore::removePassword(const QString& server, const QString& user)
{
    QKeychain::DeletePasswordJob job(_service);
    job.setKey(entryKey(server, user));
    if(!run(job) && job.error() != QKeychain::EntryNotFound && job.error() != QKeychain::NoError)
    {
        reportFailure(job);
    }
}

} // namespace Korrin
