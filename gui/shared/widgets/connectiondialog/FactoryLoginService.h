#ifndef CPN_FACTORYLOGINSERVICE_H
#define CPN_FACTORYLOGINSERVICE_H

#include "LoginService.h"

#include <korrin/SessionHelperFactory.h>

namespace Cpn {

// Logs in through the framework's session helper factory, which owns the
// connection history, the credential store and the Ice set-up.
class FactoryLoginService : public LoginService
{
    Q_OBJECT

public:
    FactoryLoginService();
    ~FactoryLoginService() override;

    QStringList serverList() const override;
    QStringList userNames(const QString &server) const override;
    QString storedPassword(const QString &server, const QString &userName) const override;
    void removeServer(const QString &server) override;
    void setHost(const QString &host) override;
    QString host() const override;
    void setPort(int port) override;
    int port() const override;
    bool updateConnectionHistory() const override;
    QSharedPointer<Korrin::SessionHelper> connect(const QString &userName, const QString &password,
                                                  QString &error) override;

public slots:
    void setUpdateConnectionHistory(bool value) override;
    void setStorePassword(bool value) override;

private:
    Korrin::SessionHelperFactory m_factory;
};

} // namespace Cpn

#endif // CPN_FACTORYLOGINSERVICE_H
