/*
 * Replaces the login back end with public fields that a test fills in beforehand and reads back
 * afterwards. setHost() and setPort() store the address, and connect() combines it with the
 * credentials into an entry of the login list, so the address must be set before connecting. The
 * callback then decides the outcome: an empty string is success, and any other text is the error
 * handed to the caller.
 */
#ifndef CPN_TESTS_FAKELOGINSERVICE_H
#define CPN_TESTS_FAKELOGINSERVICE_H

#include "LoginService.h"

#include <QMap>
#include <QPair>

#include <functional>

namespace CpnTest {

// An in-memory login back end: a history, and logins answered by a callback.
class FakeLoginService : public Cpn::LoginService
{
public:
    struct Login
    {
        QString host;
        int port;
        QString user;
        QString password;
    };

    QMap<QString, QStringList> users;              // server key -> user names
    // Keyed by server and user together; a pair that is not listed yields an empty password.
    QMap<QPair<QString, QString>, QString> passwords;
    QStringList servers;
    QStringList removed;
    QList<Login> logins;
    bool update = true;
    bool store = false;
    QString host_ = QStringLiteral("127.0.0.1");
    int port_ = 4063;
    // Refuses by default, so a test that wants a successful login must assign a callback returning
    // an empty string.
    std::function<QString()> answer = [] { return QStringLiteral("Connection refused"); };

    QStringList serverList() const override { return servers; }
    QStringList userNames(const QString &server) const override { return users.value(server); }
    QString storedPassword(const QString &server, const QString &user) const override
    {
        return passwords.value(qMakePair(server, user));
    }
    void removeServer(const QString &server) override
    {
        removed << server;
        servers.removeAll(server);
    }
    void setHost(const QString &host) override { host_ = host; }
    QString host() const override { return host_; }
    void setPort(int port) override { port_ = port; }
    int port() const override { return port_; }
    bool updateConnectionHistory() const override { return update; }
    QSharedPointer<Korrin::SessionHelper> connect(const QString &user, const QString &password, QString &error) override
    {
        // Recorded before the answer is known, so refused attempts are listed too.
        logins.append({host_, port_, user, password});
        error = answer();
        if (!error.isEmpty())
            return {};
        // The dialog only hands the helper on; any non-null pointer will do.
        return QSharedPointer<Korrin::SessionHelper>(reinterpret_cast<Korrin::SessionHelper *>(&m_token),
                                                     [](Korrin::SessionHelper *) {});
    }
    void setUpdateConnectionHistory(bool value) override { update = value; }
    void setStorePassword(bool value) override { store = value; }

private:
    // Only its address is used, and the no-op deleter keeps the shared pointer from freeing it.
    int m_token = 0;
};
} // namespace CpnTest

#endif // CPN_TESTS_FAKELOGINSERVICE_H
