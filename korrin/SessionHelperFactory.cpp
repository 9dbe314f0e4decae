/*
 * Opens a logged-in SessionHelper for a host, port and user, and remembers the logins that
 * succeed. The constructor reads the history from QSettings, moves passwords found there to the
 * credential store and preselects the server used last. connect() turns the host and port, or a
 * router named in the configuration, into a proxy that needs TLS unless the host is this machine,
 * logs in, and then updates the history and the credential store. Both are looked up by the server
 * key that serverKey() builds, so a change to its form loses the entries stored so far.
 */
#include <korrin/SessionHelperFactory.h>
#include <korrin/ConnectException.h>
#include <korrin/Instance.h>
#include <korrin/KeychainCredentialStore.h>
#include <korrin/Logging.h>
#include <korrin/SessionHelper.h>

#include <Glacier2/PermissionsVerifier.h>
#include <Ice/Ice.h>
#include <Ice/RegisterPlugins.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QRegularExpression>
#include <QScopedPointer>
#include <QSettings>

#include <algorithm>

namespace Korrin
{

namespace
{

const char* const HistoryGroup = "ConnectionHistory";
const char* const HistoryKey = "connectionHistory";
const char* const UpdateHistoryKey = "updateConnectionHistory";
const char* const StorePasswordKey = "storePassword";
const char* const LegacyServersKey = "servers";
const char* const LegacyUserNamesKey = "usernames";
const char* const LegacyPasswordsGroup = "passwords";
const char* const DefaultHost = "127.0.0.1";

// Before any settings access of the program.
const bool historyTypesRegistered = (Korrin::registerConnectionInfoTypes(), true);

// The settings file holds the connection history: owner only. Created
// private before the first write, so that it is never readable by others.
void makeSettingsFilePrivate(const QSettings& settings)
{
    const QString fileName = settings.fileName();
    if(fileName.isEmpty())
    {
        return;
    }
    const QFileInfo info(fileName);
    if(!info.exists())
    {
        QDir().mkpath(info.absolutePath());
        QFile file(fileName);
        // Opening for writing would empty an existing file, so this is reached just for a missing
        // one.
        if(!file.open(QIODevice::WriteOnly))
        {
            return;
        }
    }
    QFile::setPermissions(fileName, QFile::ReadOwner | QFile::WriteOwner);
}

void syncPrivately(QSettings& settings)
{
    // Writing the settings may replace the file, so its rights are set again after the sync.
    settings.sync();
    makeSettingsFilePrivate(settings);
}

qint64 lastConnection(const ConnectionInfoMap& users)
{
    qint64 latest = 0;
    bool any = false;
    for(const ConnectionInfo& info : users)
    {
        // The first entry replaces the initial 0 instead of competing with it, so stamps of -9 and
        // -5 give -5; a server without users gives 0.
        latest = any ? std::max(latest, info.lastConnection) : info.lastConnection;
        any = true;
    }
    return latest;
}

QString sessionText(const char* text)
{
    // Uses the translation context of SessionHelper, so that both classes share one set of
    // translated messages.
    return QCoreApplication::translate("Korrin::SessionHelper", text);
}

} // namespace

SessionHelperFactory::SessionHelperFactory(const QSharedPointer<CredentialStore>& store) :
    _host(QLatin1String(DefaultHost)),
    _port(DefaultPort),
    _updateConnectionHistory(true),
    _storePassword(false),
    _store(store)
{
    if(!_store)
    {
        _store.reset(new KeychainCredentialStore);
    }

    QSettings settings;
    settings.setIniCodec("UTF-8");
    // Unreadable settings leave the defaults in place: an empty history, the default host and
    // port, history on and password storing off.
    if(settings.status() == QSettings::AccessError)
    {
        return;
    }
    settings.beginGroup(QLatin1String(HistoryGroup));
    loadHistory(settings);
    _updateConnectionHistory = settings.value(QLatin1String(UpdateHistoryKey), true).toBool();
    _storePassword = settings.value(QLatin1String(StorePasswordKey), false).toBool();
    settings.endGroup();
    // Reading the settings alone creates no file; one that exists is narrowed to its owner here.
    if(QFileInfo::exists(settings.fileName()))
    {
        syncPrivately(settings);
    }

    // serverList() puts the latest login first, so its first entry becomes the preselected server.
    const QStringList servers = serverList();
    if(!servers.isEmpty())
    {
        int port = 0;
        // IPv6 is tried first, because splitting at colons would tear "::1" apart. A port of 0
        // means that the key names none.
        if(ipv6Server(servers.first(), &_host, &port))
        {
            _port = port != 0 ? port : int(DefaultPort);
        }
        else
        {
            const QStringList parts = servers.first().split(QLatin1Char(':'), Qt::KeepEmptyParts);
            _host = parts.first();
            // "example:5000" gives the host "example" and port 5000. Without a colon the default
            // port stays; text that is no number gives 0, which routerProxy() refuses.
            if(parts.size() > 1)
            {
                _port = parts.at(1).toInt();
            }
        }
    }
}

SessionHelperFactory::~SessionHelperFactory() = default;

// The caller must have opened the history group, since the keys used here are relative to it.
// Works in three steps: the current layout, the oldest layout, then the removal of leftover
// clear-text passwords.
void SessionHelperFactory::loadHistory(QSettings& settings)
{
    const ConnectionHistory stored = settings.value(QLatin1String(HistoryKey)).value<ConnectionHistory>();
    const QString defaultPortSuffix = QStringLiteral(":%1").arg(DefaultPort);
    _history.clear();
    for(auto it = stored.constBegin(); it != stored.constEnd(); ++it)
    {
        QString key = it.key();
        // serverKey() leaves the default port out, so stored keys that spell it out are shortened
        // to match.
        if(key.endsWith(defaultPortSuffix))
        {
            key.chop(defaultPortSuffix.size());
        }
        _history.insert(key, it.value());
    }

    bool save = false;

    // Passwords that an earlier version kept in the history itself go to
    // the credential store; the settings keep none.
    for(auto server = _history.begin(); server != _history.end(); ++server)
    {
        for(auto user = server.value().begin(); user != server.value().end(); ++user)
        {
            if(!user.value().password.isEmpty())
            {
                if(!_store->writePassword(server.key(), user.key(), user.value().password))
                {
                    qCWarning(lcKorrinSession) << "A remembered password could not be moved to the credential store"
                                               << "and is forgotten";
                }
                // Cleared whether or not the store took the password, so that saveHistory() writes
                // none back to the settings.
                user.value().password.clear();
                save = true;
            }
        }
    }

    // The oldest layout: server and user lists, passwords by user name.
    const QStringList servers = settings.value(QLatin1String(LegacyServersKey)).toStringList();
    if(!servers.isEmpty())
    {
        settings.remove(QLatin1String(LegacyServersKey));
        // Just the first server and the first user of the old lists are carried over.
        const QString server = servers.first();
        _history.insert(server, ConnectionInfoMap());
        const QStringList users = settings.value(QLatin1String(LegacyUserNamesKey)).toStringList();
        if(!users.isEmpty())
        {
            settings.remove(QLatin1String(LegacyUserNamesKey));
            const QString user = users.first();
            _history[server].insert(user, ConnectionInfo());
            // Nested inside the history group that the caller opened; endGroup() returns to that
            // one, which the following keys rely on.
            settings.beginGroup(QLatin1String(LegacyPasswordsGroup));
            const QString password = settings.value(user).toString();
            settings.endGroup();
            if(!password.isEmpty())
            {
                _store->writePassword(server, user, password);
            }
            save = true;
        }
    }
    // Clear-text passwords never stay behind, whether or not their user was
    // carried over.
    settings.beginGroup(QLatin1String(LegacyPasswordsGroup));
    // QSettings reads a slash in a key as a group separator, so the password of a user "a/b" shows
    // up as the child group "a" and not as a key.
    const bool legacyPasswords = !settings.childKeys().isEmpty() || !settings.childGroups().isEmpty();
    settings.endGroup();
    if(legacyPasswords)
    {
        settings.remove(QLatin1String(LegacyPasswordsGroup));
        save = true;
    }

    if(save)
    {
        saveHistory(settings);
    }
}

void SessionHelperFactory::saveHistory(QSettings& settings) const
{
    // Needs the history group open, as loadHistory() does. The file is made private before the new
    // value can reach the disk, and once more after the sync.
    makeSettingsFilePrivate(settings);
    settings.setValue(QLatin1String(HistoryKey), QVariant::fromValue(_history));
    syncPrivately(settings);
}

void SessionHelperFactory::setHost(const QString& host)
{
    _host = host;
}

QString SessionHelperFactory::host() const
{
    return _host;
}

void SessionHelperFactory::setPort(int port)
{
    _port = port;
}

int SessionHelperFactory::port() const
{
    return _port;
}

bool SessionHelperFactory::updateConnectionHistory() const
{
    return _updateConnectionHistory;
}

// Held in memory until the next successful connect() stores it. When it is off, that login also
// removes the user's history entry and remembered password.
void SessionHelperFactory::setUpdateConnectionHistory(bool value)
{
    _updateConnectionHistory = value;
}

bool SessionHelperFactory::storePassword() const
{
    return _storePassword;
}

// Stored by the next successful connect(), like the history switch. It has an effect just while
// the history is on; with the history off, connect() removes the password in either case.
void SessionHelperFactory::setStorePassword(bool value)
{
    _storePassword = value;
}

QString SessionHelperFactory::serverKey(const QString& host, int port)
{
    if(port == DefaultPort)
    {
        return host;
    }
    QString ipv6Host;
    int noPort = 0;
    // An IPv6 address needs brackets before a port is added: "::1" with port 5000 becomes
    // "[::1]:5000", while "::1:5000" would itself read as an address.
    if(ipv6Server(host, &ipv6Host, &noPort))
    {
        return QStringLiteral("[%1]:%2").arg(ipv6Host).arg(port);
    }
    return QStringLiteral("%1:%2").arg(host).arg(port);
}

// Accepts a bare IPv6 address or "[address]" with an optional ":port". On false, neither output is
// written, and the constructor counts on that when it passes _host directly.
bool SessionHelperFactory::ipv6Server(const QString& text, QString* host, int* port)
{
    QString address = text;
    QString portText;
    if(text.startsWith(QLatin1Char('[')))
    {
        const int end = text.indexOf(QLatin1Char(']'));
        // After the closing bracket the text must end or go on with a colon.
        if(end < 0 || (end + 1 < text.size() && text.at(end + 1) != QLatin1Char(':')))
        {
            return false;
        }
        // For "[::1]:5000" the bracket closes at index 4, so the address is the 3 characters from
        // index 1 and the port text starts at index 6. For "[::1]" the port text is empty.
        address = text.mid(1, end - 1);
        portText = text.mid(end + 2);
    }
    // Hexadecimal digits and colons only: no scope id, nothing that could
    // add to an endpoint.
    static const QRegularExpression ipv6Characters(QStringLiteral("^[0-9A-Fa-f:.]*:[0-9A-Fa-f:.]*$"));
    QHostAddress parsed;
    // The pattern checks the characters and QHostAddress the grammar. "cafe:5000" passes the first
    // but not the second, and so stays a host name with a port.
    if(!ipv6Characters.match(address).hasMatch() || !parsed.setAddress(address)
       || parsed.protocol() != QAbstractSocket::IPv6Protocol)
    {
        return false;
    }
    *host = address;
    bool ok = false;
    // A missing, malformed or out-of-range port, such as 70000, is reported as 0 and does not make
    // the address invalid.
    const int number = portText.toInt(&ok, 10);
    *port = ok && number > 0 && number <= 65535 ? number : 0;
    return true;
}

QString SessionHelperFactory::routerProxy(const QString& host, int port)
{
    // An empty result means that host or port is unusable; prepareProperties() turns it into an
    // error text.
    if(port < 1 || port > 65535)
    {
        return QString();
    }
    // An address literal (no scope id), or a host name of letters, digits,
    // '-' and '_' labels. Nothing else reaches the proxy string, so a host
    // cannot add endpoint options or endpoints.
    static const QRegularExpression addressCharacters(QStringLiteral("^[0-9A-Fa-f.:]+$"));
    // A label has 1 to 63 characters (1 + 61 + 1) and neither starts nor ends with '-'. The
    // look-ahead limits the whole name to 253 characters, and one dot may end it.
    static const QRegularExpression hostName(QStringLiteral(
        "^(?=.{1,253}$)[A-Za-z0-9_]([A-Za-z0-9_-]{0,61}[A-Za-z0-9_])?(\\.[A-Za-z0-9_]([A-Za-z0-9_-]{0,61}[A-Za-z0-9_])?)*\\.?$"));
    QHostAddress address;
    // The character check comes first because QHostAddress also accepts a scope id after '%'. A
    // name such as "cafe" passes that check, fails as an address and is then matched as a host
    // name.
    const bool isAddress = addressCharacters.match(host).hasMatch() && address.setAddress(host);
    if(!isAddress && !hostName.match(host).hasMatch())
    {
        return QString();
    }
    const bool loopback = isLoopbackHost(host);
    // A colon separates endpoints in an Ice proxy string, so an IPv6 address must be quoted. "::1"
    // with port 5000 gives the endpoint: tcp -h "::1" -p 5000 -t 10000.
    const QString quotedHost =
        isAddress && address.protocol() == QAbstractSocket::IPv6Protocol ? QStringLiteral("\"%1\"").arg(host) : host;
    const QString transport = loopback ? QStringLiteral("tcp") : QStringLiteral("ssl");
    return QStringLiteral("Glacier2/router:%1 -h %2 -p %3 -t 10000").arg(transport, quotedHost).arg(port);
}

bool SessionHelperFactory::isLoopbackHost(const QString& host)
{
    QHostAddress address;
    if(address.setAddress(host))
    {
        return address.isLoopback();
    }
    // Names are not resolved: one that merely maps to a loopback address counts as remote and gets
    // TLS.
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0;
}

// Returns the configured router, reduced to its usable endpoints, or an empty string with *error
// set.
std::string SessionHelperFactory::configuredRouter(const Ice::PropertiesPtr& properties, QString* error)
{
    const std::string configured = properties->getProperty("Ice.Default.Router");
    // The proxy is read as the connection's communicator will read it (its
    // default host and protocol fill in what the endpoints leave out), by one
    // that only parses: the TLS plug-in is loaded for its endpoint types but
    // not initialised, and nothing is connected.
    Ice::InitializationData parsing;
    parsing.properties = Ice::createProperties();
    for(const char* key : { "Ice.Default.Host", "Ice.Default.Protocol" })
    {
        parsing.properties->setProperty(key, properties->getProperty(key));
    }
    parsing.properties->setProperty("Ice.Plugin.IceSSL", "IceSSL:createIceSSL");
    parsing.properties->setProperty("Ice.InitPlugins", "0");
    try
    {
        // The holder destroys the parsing communicator on every way out, including an exception.
        Ice::CommunicatorHolder parser(parsing);
        const Ice::ObjectPrx router = parser->stringToProxy(configured);
        // A null proxy, or one that names no endpoints, gives an empty list and ends in the TLS
        // error below.
        const Ice::EndpointSeq endpoints = router ? router->ice_getEndpoints() : Ice::EndpointSeq();
        Ice::EndpointSeq usable;
        for(const Ice::EndpointPtr& endpoint : endpoints)
        {
            const Ice::EndpointInfoPtr info = endpoint->getInfo();
            if(!info)
            {
                continue;
            }
            if(info->secure())
            {
                usable.push_back(endpoint);
                continue;
            }
            // Plain transports (tcp, ws, udp) only to a host of this machine.
            // An empty host is the loopback interface for a client.
            Ice::EndpointInfoPtr layer = info;
            // A WebSocket endpoint wraps a TCP one, so the layers are followed down to the one
            // that holds the host. An endpoint without an IP layer ends as null and is left out.
            while(layer && !Ice::IPEndpointInfoPtr::dynamicCast(layer))
            {
                layer = layer->underlying;
            }
            const Ice::IPEndpointInfoPtr ip = Ice::IPEndpointInfoPtr::dynamicCast(layer);
            if(ip && (ip->host.empty() || isLoopbackHost(QString::fromStdString(ip->host))))
            {
                usable.push_back(endpoint);
            }
        }
        if(usable.empty())
        {
            *error = sessionText(QT_TRANSLATE_NOOP("Korrin::SessionHelper",
                                                   "Secure connection required: the configured router %1 "
                                                   "has no TLS endpoint"))
                         .arg(QString::fromStdString(configured));
            return std::string();
        }
        // The usable endpoints are a subset in the same order, so equal sizes mean that nothing
        // was dropped and the text can stay as configured. A router with one remote tcp and one
        // remote ssl endpoint comes back with ssl alone.
        return usable.size() == endpoints.size() ? configured
                                                 : parser->proxyToString(router->ice_endpoints(usable));
    }
    catch(const Ice::Exception&)
    {
        *error = sessionText(QT_TRANSLATE_NOOP("Korrin::SessionHelper", "Invalid server address: %1"))
                     .arg(QString::fromStdString(configured));
        return std::string();
    }
}

// Changes the given property set and returns an empty string, or an error text when no usable
// router results. It must run before the communicator is made, which reads these properties as it
// starts.
QString SessionHelperFactory::prepareProperties(const Ice::PropertiesPtr& properties, const QString& host, int port)
{
    // SessionHelper::openSession() puts the session's "auth" entry into the implicit context and
    // throws if there is none. "Shared" sends the entry with the calls of all threads.
    properties->setProperty("Ice.ImplicitContext", "Shared");
    // Keeps Ice from closing the router connection while it is idle.
    properties->setProperty("Ice.ACM.Client.Timeout", "0");
    // Makes the linked-in TLS plug-in known to Ice; it has to come before configuredRouter()
    // creates its communicator, which loads that plug-in.
    Ice::registerIceSSL(true);

    // A router in the configuration takes precedence over the host and port set on this object.
    if(properties->getProperty("Ice.Default.Router").empty())
    {
        const QString router = routerProxy(host, port);
        if(router.isEmpty())
        {
            return sessionText(QT_TRANSLATE_NOOP("Korrin::SessionHelper", "Invalid server address: %1"))
                .arg(serverKey(host, port));
        }
        properties->setProperty("Ice.Default.PreferSecure", "1");
        properties->setProperty("Ice.Default.Router", router.toUtf8().toStdString());
    }
    else
    {
        // A configured router obeys the rule of a typed host: a remote one
        // is reached over TLS or not at all, never plain TCP first.
        QString error;
        const std::string router = configuredRouter(properties, &error);
        if(router.empty())
        {
            return error;
        }
        properties->setProperty("Ice.Default.Router", router);
    }
    // The server's certificate must chain to a trusted authority (the
    // configured ones, or the system's, which OpenSSL's SSL_CERT_FILE and
    // SSL_CERT_DIR can point elsewhere) and name the host the proxy names,
    // also when the configuration names the router itself; there is no
    // fall-back to plain TCP.
    properties->setProperty("Ice.Plugin.IceSSL", "IceSSL:createIceSSL");
    properties->setProperty("IceSSL.VerifyPeer", "1");
    properties->setProperty("IceSSL.CheckCertName", "1");
    // The system's authorities are added just when none are configured, so that a configured list
    // is not widened.
    if(properties->getProperty("IceSSL.CAs").empty())
    {
        properties->setProperty("IceSSL.UsePlatformCAs", "1");
    }
    return QString();
}

// Returns the session with an empty error, or null with a reason in error. The call waits for the
// login in a nested event loop, so other events of the calling thread may run meanwhile.
QSharedPointer<SessionHelper> SessionHelperFactory::connect(const QString& user, const QString& password,
                                                            QString& error)
{
    Instance* instance = Instance::instance();
    const Ice::PropertiesPtr properties = instance ? instance->properties() : Ice::createProperties();
    error = prepareProperties(properties, _host, _port);
    if(!error.isEmpty())
    {
        qCCritical(lcKorrinSession) << sessionText("Connection error: %1").arg(error);
        return QSharedPointer<SessionHelper>();
    }

    QSharedPointer<SessionHelper> result;
    Ice::InitializationData initData;
    initData.properties = properties;
    // Owned here until the end of the try block, so a failure after the login also destroys the
    // helper and with it the session.
    QScopedPointer<SessionHelper> helper(new SessionHelper(initData));
    try
    {
        // Throws on a failed login, so that what follows changes neither the history nor the
        // credential store in that case.
        helper->openSession(user, password);

        QSettings settings;
        settings.setIniCodec("UTF-8");
        settings.beginGroup(QLatin1String(HistoryGroup));
        makeSettingsFilePrivate(settings);
        settings.setValue(QLatin1String(UpdateHistoryKey), _updateConnectionHistory);
        settings.setValue(QLatin1String(StorePasswordKey), _storePassword);

        const QString key = serverKey(_host, _port);
        // Adds the server even when the history is off; it then stays listed, possibly without
        // users.
        ConnectionInfoMap& users = _history[key];
        if(_updateConnectionHistory)
        {
            ConnectionInfo info;
            info.lastConnection = QDateTime::currentMSecsSinceEpoch();
            users.insert(user, info);
            if(_storePassword)
            {
                _store->writePassword(key, user, password);
            }
            else
            {
                // Also drops a password remembered from an earlier login, once storing is switched
                // off.
                _store->removePassword(key, user);
            }
        }
        else
        {
            users.remove(user);
            _store->removePassword(key, user);
        }
        saveHistory(settings);
        settings.endGroup();

        result = QSharedPointer<SessionHelper>(helper.take());
    }
    catch(const Ice::ConnectionRefusedException&)
    {
        // ConnectionRefusedException derives from ConnectFailedException, so it must be caught
        // first to keep its own message.
        error = sessionText("Connection refused");
    }
    catch(const Ice::ConnectFailedException&)
    {
        error = sessionText("Connection failed");
    }
    catch(const Ice::DNSException&)
    {
        error = sessionText("Connection failed, DNS exception");
    }
    catch(const Glacier2::PermissionDeniedException& ex)
    {
        error = sessionText("Permission denied: %1").arg(QString::fromUtf8(ex.reason.c_str()));
    }
    catch(const Glacier2::CannotCreateSessionException& ex)
    {
        error = sessionText("Cannot create session: %1").arg(QString::fromUtf8(ex.reason.c_str()));
    }
    catch(const ConnectException& ex)
    {
        // Carries the text that createSessionTask() made for a failed login; the Ice handlers
        // around it serve the calls that follow the login.
        error = ex.message();
    }
    // A login never ends without a reason: whatever else failed after the
    // router accepted the credentials is reported the same way.
    catch(const Ice::TimeoutException&)
    {
        error = sessionText("Connection timeout");
    }
    catch(const std::exception& ex)
    {
        error = sessionText("Unknown connection error: %1").arg(QString::fromLocal8Bit(ex.what()));
    }
    catch(...)
    {
        error = sessionText("Unknown connection error: %1").arg(QStringLiteral("unknown exception"));
    }

    if(!result)
    {
        // Ends a half-opened session and waits for its poller thread before the failure is
        // reported.
        helper.reset();
        // Callers are promised a reason, so an exception with an empty message gets a general one.
        if(error.isEmpty())
        {
            error = sessionText("Unknown connection error: %1").arg(QStringLiteral("unknown exception"));
        }
        qCCritical(lcKorrinSession) << sessionText("Connection error: %1").arg(error);
    }
    return result;
}

QStringList SessionHelperFactory::serverList() const
{
    QStringList servers = _history.keys();
    // Latest login first, servers without users last: latest stamps of 50, 90 and none give 90,
    // 50, none. Equal servers keep their key order.
    std::stable_sort(servers.begin(), servers.end(), [this](const QString& a, const QString& b) {
        const ConnectionInfoMap& usersA = _history[a];
        const ConnectionInfoMap& usersB = _history[b];
        // Two servers without users must compare as equal, since the sort needs a strict ordering.
        if(usersA.isEmpty())
        {
            return false;
        }
        return usersB.isEmpty() || lastConnection(usersA) > lastConnection(usersB);
    });
    return servers;
}

QStringList SessionHelperFactory::userNames(const QString& server) const
{
    // An unknown server gives an empty map and so an empty list.
    const ConnectionInfoMap users = _history.value(server);
    QStringList names = users.keys();
    std::stable_sort(names.begin(), names.end(), [&users](const QString& a, const QString& b) {
        return users[a].lastConnection > users[b].lastConnection;
    });
    return names;
}

QString SessionHelperFactory::storedPassword(const QString& server, const QString& user) const
{
    // The history decides first: a password in the store is not returned for a server or user that
    // the history lacks.
    const auto serverIt = _history.constFind(server);
    if(serverIt == _history.constEnd())
    {
        return QString();
    }
    const auto userIt = serverIt.value().constFind(user);
    if(userIt == serverIt.value().constEnd())
    {
        return QString();
    }
    const QString remembered = _store->readPassword(server, user);
    return remembered.isEmpty() ? userIt.value().password : remembered;
}

void SessionHelperFactory::removeServer(const QString& server)
{
    const auto it = _history.find(server);
    if(it == _history.end())
    {
        return;
    }
    // The passwords go before the history entry, as the user names needed to find them are held
    // there. An unknown server has already returned without touching the settings.
    for(const QString& user : it.value().keys())
    {
        _store->removePassword(server, user);
    }
    _history.erase(it);

    QSettings settings;
    settings.setIniCodec("UTF-8");
    settings.beginGroup(QLatin1String(HistoryGroup));
    saveHistory(settings);
    settings.endGroup();
}

} // namespace Korrin
