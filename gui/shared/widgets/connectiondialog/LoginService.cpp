#include "LoginService.h"

#ifdef CPN_HAVE_SESSION_HELPER_FACTORY
#include "FactoryLoginService.h"
#endif

namespace Cpn {

LoginService::LoginService(QObject *parent)
    : QObject(parent)
{
}

LoginService::~LoginService() = default;

#ifndef CPN_HAVE_SESSION_HELPER_FACTORY
namespace {

// Stand-in for builds whose framework has no session helper factory yet:
// no history, and every login fails with a plain reason.
class UnavailableLoginService : public LoginService
{
public:
    QStringList serverList() const override { return {}; }
    QStringList userNames(const QString &) const override { return {}; }
    QString storedPassword(const QString &, const QString &) const override { return {}; }
    void removeServer(const QString &) override {}
    void setHost(const QString &host) override { m_host = host; }
    QString host() const override { return m_host; }
    void setPort(int port) override { m_port = port; }
    int port() const override { return m_port; }
    bool updateConnectionHistory() const override { return m_update; }
    QSharedPointer<Korrin::SessionHelper> connect(const QString &, const QString &, QString &error) override
    {
        error = tr("Login is not available in this build");
        return {};
    }
    void setUpdateConnectionHistory(bool value) override { m_update = value; }
    void setStorePassword(bool) override {}

private:
    QString m_host = QStringLiteral("127.0.0.1");
    int m_port = 4063;
    bool m_update = true;
};

} // namespace
#endif

std::unique_ptr<LoginService> LoginService::create()
{
#ifdef CPN_HAVE_SESSION_HELPER_FACTORY
    return std::make_unique<FactoryLoginService>();
#else
    return std::make_unique<UnavailableLoginService>();
#endif
}

} // namespace Cpn
