// The login back end of the connection dialog: host and port of the next
// connection, the two user options, and the connection history kept in the
// per-user settings store. Remembered passwords live in a credential store,
// never in the settings.
#ifndef KORRIN_SESSIONHELPERFACTORY_H
#define KORRIN_SESSIONHELPERFACTORY_H

#include <korrin/ConnectionInfo.h>
#include <korrin/CredentialStore.h>

#include <Ice/Properties.h>

#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

class QSettings;

namespace Korrin
{

class SessionHelper;

class SessionHelperFactory : public QObject
{
    Q_OBJECT

public:
    static const int DefaultPort = 4063;

    // Loads the history and the options. Without a store of its own the
    // factory uses the desktop's credential store (KeychainCredentialStore).
    explicit SessionHelperFactory(const QSharedPointer<CredentialStore>& store = QSharedPointer<CredentialStore>());
    ~SessionHelperFactory() override;

    void setHost(const QString& host);
    QString host() const;
    void setPort(int port);
    int port() const;

    // Opens a session. On failure: a null pointer and a readable error
    // text; no exception leaves.
    QSharedPointer<SessionHelper> connect(const QString& user, const QString& password, QString& error);

    // Server keys, most recently used first.
    QStringList serverList() const;
    // The user names of a server key, most recently used first.
    QStringList userNames(const QString& server) const;
    QString storedPassword(const QString& server, const QString& user) const;
    void removeServer(const QString& server);

    bool updateConnectionHistory() const;
    bool storePassword() const;

    // The history key of a server: the host alone on the default port,
    // otherwise the host, ':' and the port, an IPv6 address in brackets.
    static QString serverKey(const QString& host, int port);
    // Reads a server written as an IPv6 address, alone or in brackets
    // ("fd00::2", "[fd00::2]", "[fd00::2]:4064"): true with its address and
    // its port (0 when it gives none that is a number); false for any other
    // text, which splits at ':' as a host and a port.
    static bool ipv6Server(const QString& text, QString* host, int* port);
    // The router's proxy for a host typed by the user, or an empty string
    // when the host or the port is not valid. Plain TCP only to loopback
    // addresses, TLS everywhere else.
    static QString routerProxy(const QString& host, int port);
    // Whether a host names this machine's loopback interface: "localhost",
    // or an address of 127.0.0.0/8 or ::1 in any spelling.
    static bool isLoopbackHost(const QString& host);
    // Sets up the Ice properties of a login (a copy of the framework
    // instance's) through the platform's router: the router on host and port
    // unless the configuration names one, TLS with the peer's certificate
    // checked. A configured router keeps only the endpoints it may use: TLS
    // ones, and plain ones on loopback hosts. Returns an empty text, or the
    // readable reason why no connection may be made; nothing has been sent
    // then.
    static QString prepareProperties(const Ice::PropertiesPtr& properties, const QString& host, int port);

public Q_SLOTS:
    void setUpdateConnectionHistory(bool value);
    void setStorePassword(bool value);

private:
    // The configured router proxy with only the endpoints it may use;
    // empty, with the reason, when none is left or it does not parse.
    static std::string configuredRouter(const Ice::PropertiesPtr& properties, QString* error);
    void loadHistory(QSettings& settings);
    void saveHistory(QSettings& settings) const;

    QString _host;
    int _port;
    bool _updateConnectionHistory;
    bool _storePassword;
    ConnectionHistory _history;
    QSharedPointer<CredentialStore> _store;
};

} // namespace Korrin

#endif
