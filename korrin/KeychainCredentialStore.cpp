#include <korrin/KeychainCredentialStore.h>
#include <korrin/Logging.h>

#include <qt5keychain/keychain.h>

#include <QCoreApplication>
#include <QEventLoop>

namespace Korrin
{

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
        if(job.error() != QKeychain::EntryNotFound)
        {
            qCWarning(lcKorrinSession) << "credential store:" << job.errorString();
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
        qCWarning(lcKorrinSession) << "credential store:" << job.errorString();
        return false;
    }
    return true;
}

void KeychainCredentialStore::removePassword(const QString& server, const QString& user)
{
    QKeychain::DeletePasswordJob job(_service);
    job.setKey(entryKey(server, user));
    if(!run(job) && job.error() != QKeychain::EntryNotFound)
    {
        qCWarning(lcKorrinSession) << "credential store:" << job.errorString();
    }
}

} // namespace Korrin
