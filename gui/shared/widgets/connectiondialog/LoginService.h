#ifndef CPN_LOGINSERVICE_H
#define CPN_LOGINSERVICE_H

#include <QObject>
#include <QSharedPointer>
#include <QStringList>

#include <memory>

namespace Korrin {
class SessionHelper;
}

namespace Cpn {

// What the connection dialog needs of its login back end: the connection
// history, the host and port of the next login, the two history options and
// the login itself.
class LoginService : public QObject
{
    Q_OBJECT

public:
    explicit LoginService(QObject *parent = nullptr);
    ~LoginService() override;

    virtual QStringList serverList() const = 0;
    virtual QStringList userNames(const QString &server) const = 0;
    virtual QString storedPassword(const QString &server, const QString &userName) const = 0;
    virtual void removeServer(const QString &server) = 0;
    virtual void setHost(const QString &host) = 0;
    virtual QString host() const = 0;
    virtual void setPort(int port) = 0;
    virtual int port() const = 0;
    virtual bool updateConnectionHistory() const = 0;

    // A null helper or a non-empty error means the login failed; the error is
    // a readable reason.
    virtual QSharedPointer<Korrin::SessionHelper> connect(const QString &userName, const QString &password,
                                                          QString &error) = 0;

    // The service of this build: the framework's session helper factory.
    static std::unique_ptr<LoginService> create();

public slots:
    virtual void setUpdateConnectionHistory(bool value) = 0;
    virtual void setStorePassword(bool value) = 0;
};

} // namespace Cpn

#endif // CPN_LOGINSERVICE_H
