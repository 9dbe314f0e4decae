/*
 * Passes each login service call unchanged to a Korrin::SessionHelperFactory member and returns
 * its answer, so it keeps no state besides that factory. The host and port are not arguments of
 * connect(), so setHost() and setPort() have to come before it.
 */
#include "FactoryLoginService.h"

namespace Cpn {

FactoryLoginService::FactoryLoginService() = default;

FactoryLoginService::~FactoryLoginService() = default;

QStringList FactoryLoginService::serverList() const { return m_factory.serverList(); }
QStringList FactoryLoginService::userNames(const QString &server) const { return m_factory.userNames(server); }
QString FactoryLoginService::storedPassword(const QString &server, const QString &userName) const
{
    return m_factory.storedPassword(server, userName);
}
void FactoryLoginService::removeServer(const QString &server) { m_factory.removeServer(server); }
void FactoryLoginService::setHost(const QString &host) { m_factory.setHost(host); }
QString FactoryLoginService::host() const { return m_factory.host(); }
void FactoryLoginService::setPort(int port) { m_factory.setPort(port); }
int FactoryLoginService::port() const { return m_factory.port(); }
bool FactoryLoginService::updateConnectionHistory() const { return m_factory.updateConnectionHistory(); }

// Declaring connect() hides QObject::connect() inside this class, so a signal connection made here
// must name QObject::connect explicitly. The caller's error string goes through by reference.
QSharedPointer<Korrin::SessionHelper> FactoryLoginService::connect(const QString &userName, const QString &password,
                                                                   QString &error)
{
    return m_factory.connect(userName, password, error);
}

void FactoryLoginService::setUpdateConnectionHistory(bool value) { m_factory.setUpdateConnectionHistory(value); }
void FactoryLoginService::setStorePassword(bool value) { m_factory.setStorePassword(value); }

} // namespace Cpn
