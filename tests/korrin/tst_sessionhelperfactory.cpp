// The session helper factory: connection history in the settings store,
// remembered passwords in a credential store (in memory here), the router
// proxy built from what the user typed, and logins through a stand-in
// router on loopback (LoopbackRouter).
#include "LoopbackRouter.h"
#include <MemoryCredentialStore.h>

#include <korrin/SessionHelper.h>
#include <korrin/SessionHelperFactory.h>

#include <Ice/Ice.h>
#include <Ice/RegisterPlugins.h>

#include <QtTest>

// The name also keeps the comma of the template arguments out of QFETCH, which would take it for a
// separator between macro arguments. Maps a server key to the time of its last login.
typedef QMap<QString, qlonglong> ServerTimes;

// Most tests follow one path: put a history into the settings and passwords into the store,
// construct a factory, which reads and tidies both, and then compare its answers with what is
// actually stored. Reading the settings file directly catches leftovers that the factory itself
// would not report.
class tst_SessionHelperFactory : public QObject
{
    Q_OBJECT

    QTemporaryDir _config;
    // Shared with the factory, so the test can look at the stored passwords without asking the
    // factory.
    QSharedPointer<MemoryCredentialStore> _store;

    // Depends on the names and path set in initTestCase(), as does every QSettings made without
    // arguments in these tests.
    static QString settingsFile() { return QSettings().fileName(); }

    // The raw content, for checking that a file is unchanged or that a password does not occur in
    // it. A file that cannot be opened gives an empty array.
    static QByteArray settingsBytes()
    {
        QFile file(settingsFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Bypasses the factory to set up a starting state. The values are on disk when this returns,
    // because the QSettings destructor writes them, so a factory constructed afterwards sees them.
    static void writeHistory(const Korrin::ConnectionHistory& history)
    {
        QSettings settings;
        settings.setIniCodec("UTF-8");
        settings.setValue(QStringLiteral("ConnectionHistory/connectionHistory"), QVariant::fromValue(history));
    }

    // Reads what was really saved, not what a factory holds in memory; a missing key gives an
    // empty history.
    static Korrin::ConnectionHistory storedHistory()
    {
        QSettings settings;
        settings.setIniCodec("UTF-8");
        return settings.value(QStringLiteral("ConnectionHistory/connectionHistory")).value<Korrin::ConnectionHistory>();
    }

    // Passwords are normally left out; one is passed just to imitate a history that still contains
    // them.
    static Korrin::ConnectionInfo entry(qint64 time, const QString& password = QString())
    {
        Korrin::ConnectionInfo info;
        info.password = password;
        info.lastConnection = time;
        return info;
    }

    QSharedPointer<Korrin::CredentialStore> store() const { return _store; }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(_config.isValid());
        QCoreApplication::setOrganizationName(QStringLiteral("ostrelle"));
        QCoreApplication::setApplicationName(QStringLiteral("caprona-test"));
        // Redirects the settings into the temporary directory and has to happen before the first
        // QSettings is created.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, _config.path());
        // Guards the user's own settings: init() clears whatever this path leads to, so the tests
        // must not go on with a path outside the temporary directory.
        QVERIFY(settingsFile().startsWith(_config.path()));
    }

    void init()
    {
        {
            // The inner scope ends this object before the file is removed, so it cannot write the
            // file back afterwards. Removing the file also discards the permissions a previous
            // test gave it.
            QSettings settings;
            settings.clear();
            settings.sync();
        }
        QFile::remove(settingsFile());
        // An empty store for each test, so a password found later was put there by that test.
        _store.reset(new MemoryCredentialStore);
    }

    // The key under which a server is kept in the history: the host alone on port 4063, otherwise
    // with the port. An IPv6 address needs brackets then, because its own colons would make
    // "fd00::2:4064" look like a longer address.
    void serverKey_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("key");
        QTest::newRow("default port") << "myhost" << 4063 << "myhost";
        QTest::newRow("other port") << "myhost" << 4064 << "myhost:4064";
        QTest::newRow("IPv6, default port") << "fd00::2" << 4063 << "fd00::2";
        QTest::newRow("IPv6, other port") << "fd00::2" << 4064 << "[fd00::2]:4064";
    }

    // A server as typed or kept in the history: an IPv6 address alone, or
    // in brackets before its port; anything else is no IPv6 server.
    void ipv6Server_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isIpv6");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        // Port 0 stands for "none given"; the caller has to fill in the default.
        QTest::newRow("address") << "fd00::2" << true << "fd00::2" << 0;
        QTest::newRow("loopback") << "::1" << true << "::1" << 0;
        QTest::newRow("brackets") << "[fd00::2]" << true << "fd00::2" << 0;
        QTest::newRow("brackets and port") << "[fd00::2]:4064" << true << "fd00::2" << 4064;
        // An unreadable port does not make the address invalid: the host is still returned, with
        // port 0.
        QTest::newRow("brackets, port not a number") << "[fd00::2]:x" << true << "fd00::2" << 0;
        QTest::newRow("host and port") << "myhost:4064" << false << "" << 0;
        QTest::newRow("IPv4") << "10.0.0.1:4064" << false << "" << 0;
        QTest::newRow("not an address") << "::h::7000" << false << "" << 0;
        // Brackets alone do not make a server IPv6; their content must be an IPv6 address too.
        QTest::newRow("IPv4 in brackets") << "[10.0.0.1]:4064" << false << "" << 0;
        QTest::newRow("scope id") << "fe80::1%eth0" << false << "" << 0;
    }

    void ipv6Server()
    {
        QFETCH(QString, text);
        QFETCH(bool, isIpv6);
        QFETCH(QString, host);
        QFETCH(int, port);
        QString readHost;
        // Starts at a value no row expects, so the port 0 of an address without one must really
        // have been written by the function.
        int readPort = -1;
        QCOMPARE(Korrin::SessionHelperFactory::ipv6Server(text, &readHost, &readPort), isIpv6);
        // The output arguments are checked on success alone; callers should not rely on their
        // content after a false result.
        if (isIpv6) {
            QCOMPARE(readHost, host);
            QCOMPARE(readPort, port);
        }
    }

    void serverKey()
    {
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, key);
        QCOMPARE(Korrin::SessionHelperFactory::serverKey(host, port), key);
    }

    void routerProxy_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        // An empty proxy means that the input was refused.
        QTest::addColumn<QString>("proxy");
        const QString tcp = QStringLiteral("Glacier2/router:tcp -h %1 -p %2 -t 10000");
        const QString ssl = QStringLiteral("Glacier2/router:ssl -h %1 -p %2 -t 10000");
        // Plain TCP to loopback only; TLS alone everywhere else.
        QTest::newRow("loopback v4") << "127.0.0.1" << 4063 << tcp.arg("127.0.0.1").arg(4063);
        QTest::newRow("loopback range") << "127.1.2.3" << 4063 << tcp.arg("127.1.2.3").arg(4063);
        QTest::newRow("localhost") << "localhost" << 4100 << tcp.arg("localhost").arg(4100);
        // IPv6 addresses are quoted, since a bare colon separates endpoints in a proxy string.
        QTest::newRow("loopback v6") << "::1" << 4063 << tcp.arg("\"::1\"").arg(4063);
        QTest::newRow("remote name") << "platform.example.com" << 4064 << ssl.arg("platform.example.com").arg(4064);
        // A private network address counts as remote, so it gets TLS as well.
        QTest::newRow("remote v4") << "10.0.0.5" << 4063 << ssl.arg("10.0.0.5").arg(4063);
        QTest::newRow("remote v6") << "fe80::1" << 4063 << ssl.arg("\"fe80::1\"").arg(4063);
        // Nothing typed may add options or endpoints to the proxy.
        QTest::newRow("extra option") << "host -p 1" << 4063 << QString();
        QTest::newRow("extra endpoint") << "h:tcp -h evil" << 4063 << QString();
        QTest::newRow("option alone") << "-h" << 4063 << QString();
        QTest::newRow("quote") << "host\"" << 4063 << QString();
        QTest::newRow("scope id") << "fe80::1%eth0" << 4063 << QString();
        QTest::newRow("empty") << "" << 4063 << QString();
        // A host name label may have at most 63 characters; this one has 64.
        QTest::newRow("label too long") << QString(64, QLatin1Char('a')) << 4063 << QString();
        QTest::newRow("port 0") << "127.0.0.1" << 0 << QString();
        // One above the highest port number, 65535; together with the row before, both ends of the
        // range are covered.
        QTest::newRow("port too big") << "127.0.0.1" << 65536 << QString();
    }

    void routerProxy()
    {
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, proxy);
        QCOMPARE(Korrin::SessionHelperFactory::routerProxy(host, port), proxy);
        // For refused input there is no proxy to parse.
        if(proxy.isEmpty())
        {
            return;
        }
        // What Ice makes of it: one endpoint, to that host and port.
        Ice::registerIceSSL(true);
        // The communicator is created after the SSL plug-in is registered, because plug-ins are
        // loaded during initialization and the ssl endpoints of the remote rows need it.
        Ice::CommunicatorHolder ice(Ice::initialize());
        const Ice::EndpointSeq endpoints = ice->stringToProxy(proxy.toStdString())->ice_getEndpoints();
        QCOMPARE(int(endpoints.size()), 1);
        const Ice::EndpointInfoPtr endpoint = endpoints.front()->getInfo();
        // Ties the security flag Ice derives to the transport written in the text, so the two
        // cannot drift apart.
        QCOMPARE(endpoint->secure(), proxy.contains(QLatin1String(":ssl ")));
        Ice::EndpointInfoPtr layer = endpoint;
        // Endpoint information is layered: for ssl the host and port sit in an underlying layer,
        // for plain tcp in the first one. The loop goes down to the first IP layer, or to null if
        // there is none.
        while(layer && !Ice::IPEndpointInfoPtr::dynamicCast(layer))
        {
            layer = layer->underlying;
        }
        const Ice::IPEndpointInfoPtr info = Ice::IPEndpointInfoPtr::dynamicCast(layer);
        QVERIFY(info);
        QCOMPARE(QString::fromStdString(info->host), host);
        QCOMPARE(info->port, port);
    }

    void configuredRouter_data()
    {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QStringList>("endpoints"); // what the login uses: "transport host port"
        QTest::addColumn<QString>("error");
        // The placeholder takes the configured text unchanged, so the user can see which setting
        // was refused.
        const QString noTls = QStringLiteral("Secure connection required: the configured router %1 has no TLS endpoint");
        // Plain transports to this machine's loopback interface only, in any
        // spelling; to any other host only TLS, whatever else is configured.
        QTest::newRow("loopback tcp") << "Glacier2/router:tcp -h 127.0.0.1 -p 4063 -t 10000"
                                      << QStringList{"tcp 127.0.0.1 4063"} << QString();
        QTest::newRow("loopback range") << "Glacier2/router:tcp -h 127.1.2.3 -p 4063"
                                        << QStringList{"tcp 127.1.2.3 4063"} << QString();
        // Recognised regardless of case, but passed on in the spelling that was configured.
        QTest::newRow("localhost") << "Glacier2/router:tcp -h LocalHost -p 4063"
                                   << QStringList{"tcp LocalHost 4063"} << QString();
        QTest::newRow("loopback v6") << "Glacier2/router:tcp -h \"::1\" -p 4063"
                                     << QStringList{"tcp ::1 4063"} << QString();
        // An IPv4 loopback address written in its IPv6-mapped form; it has to be recognised as the
        // same interface.
        QTest::newRow("mapped loopback") << "Glacier2/router:tcp -h \"::ffff:127.0.0.1\" -p 4063"
                                         << QStringList{"tcp ::ffff:127.0.0.1 4063"} << QString();
        // Without a host (nor a default one) a client connects to loopback.
        QTest::newRow("no host") << "Glacier2/router:tcp -p 4063" << QStringList{"tcp  4063"} << QString();
        QTest::newRow("remote tcp") << "Glacier2/router:tcp -h 10.0.0.5 -p 4063" << QStringList()
                                    << noTls.arg("Glacier2/router:tcp -h 10.0.0.5 -p 4063");
        // The wildcard address is not treated as loopback, so without TLS it is refused like any
        // remote host.
        QTest::newRow("any address tcp") << "Glacier2/router:tcp -h 0.0.0.0 -p 4063" << QStringList()
                                         << noTls.arg("Glacier2/router:tcp -h 0.0.0.0 -p 4063");
        QTest::newRow("remote websocket") << "Glacier2/router:ws -h platform.example.com -p 4063" << QStringList()
                                          << noTls.arg("Glacier2/router:ws -h platform.example.com -p 4063");
        QTest::newRow("remote ssl and tcp")
            << "Glacier2/router:tcp -h 10.0.0.5 -p 4063:ssl -h 10.0.0.5 -p 4064:tcp -h 127.0.0.1 -p 4065"
            << QStringList{"ssl 10.0.0.5 4064", "tcp 127.0.0.1 4065"} << QString();
        QTest::newRow("remote secure websocket") << "Glacier2/router:wss -h platform.example.com -p 443"
                                                 << QStringList{"wss platform.example.com 443"} << QString();
        // An adapter id leaves the address to be looked up later, so there is no endpoint to judge
        // and the router is refused.
        QTest::newRow("no endpoint") << "Glacier2/router@RouterAdapter" << QStringList()
                                     << noTls.arg("Glacier2/router@RouterAdapter");
        // The option lacks its value, so the text does not parse and the other message applies.
        QTest::newRow("not a proxy") << "Glacier2/router:tcp -h" << QStringList()
                                     << "Invalid server address: Glacier2/router:tcp -h";
    }

    void configuredRouter()
    {
        QFETCH(QString, configured);
        QFETCH(QStringList, endpoints);
        QFETCH(QString, error);
        const Ice::PropertiesPtr properties = Ice::createProperties();
        properties->setProperty("Ice.Default.Router", configured.toStdString());
        QCOMPARE(Korrin::SessionHelperFactory::prepareProperties(properties, QStringLiteral("10.9.9.9"), 4063), error);
        if(!error.isEmpty())
        {
            return;
        }
        // What the login's communicator makes of the router it is given.
        Ice::CommunicatorHolder ice(Ice::initialize());
        // Reads the property back, since prepareProperties may have replaced the configured text
        // with one that holds fewer endpoints.
        const Ice::ObjectPrx router = ice->stringToProxy(properties->getProperty("Ice.Default.Router"));
        QStringList used;
        for(const Ice::EndpointPtr& endpoint : router->ice_getEndpoints())
        {
            Ice::EndpointInfoPtr layer = endpoint->getInfo();
            while(layer && !Ice::IPEndpointInfoPtr::dynamicCast(layer))
            {
                layer = layer->underlying;
            }
            const Ice::IPEndpointInfoPtr ip = Ice::IPEndpointInfoPtr::dynamicCast(layer);
            QVERIFY(ip);
            used << QStringLiteral("%1 %2 %3")
                        .arg(QString::fromStdString(endpoint->toString()).section(QLatin1Char(' '), 0, 0),
                             QString::fromStdString(ip->host))
                        .arg(ip->port);
        }
        QCOMPARE(used, endpoints);
    }

    void startsFromTheMostRecentServer_data()
    {
        QTest::addColumn<ServerTimes>("servers");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        // Without any history the factory falls back to the local machine and the default port.
        QTest::newRow("empty history") << ServerTimes() << "127.0.0.1" << 4063;
        QTest::newRow("most recent first") << ServerTimes{{"old", 100}, {"10.0.0.5:4100", 200}} << "10.0.0.5" << 4100;
        QTest::newRow("default port") << ServerTimes{{"myhost", 1}} << "myhost" << 4063;
        // An unreadable port becomes 0 and not 4063; routerProxy() refuses that value, so a
        // damaged entry does not silently lead to another port.
        QTest::newRow("port not a number") << ServerTimes{{"10.0.0.5:abc", 1}} << "10.0.0.5" << 0;
        // The address contains 4100 between colons, so code that split the key at a colon would
        // take part of the address for the port.
        QTest::newRow("IPv6 address") << ServerTimes{{"2001:4100:db8::1", 1}} << "2001:4100:db8::1" << 4063;
        QTest::newRow("IPv6 address and port") << ServerTimes{{"[2001:db8::1]:4100", 1}} << "2001:db8::1" << 4100;
    }

    void startsFromTheMostRecentServer()
    {
        QFETCH(ServerTimes, servers);
        QFETCH(QString, host);
        QFETCH(int, port);
        Korrin::ConnectionHistory history;
        for(auto it = servers.constBegin(); it != servers.constEnd(); ++it)
        {
            // One user per server is enough, since the time of a server comes from its users'
            // logins.
            history[it.key()].insert(QStringLiteral("u"), entry(it.value()));
        }
        // Must come before the factory is constructed, because host and port are taken from the
        // history at that point.
        writeHistory(history);
        Korrin::SessionHelperFactory factory(store());
        QCOMPARE(factory.host(), host);
        QCOMPARE(factory.port(), port);
    }

    void historyIsOrderedByLastLogin()
    {
        Korrin::ConnectionHistory history;
        history["s1"].insert("a", entry(100));
        history["s2"].insert("b", entry(300));
        history["s2"].insert("c", entry(50));
        history["s2"].insert("d", entry(400));
        history["s3"]; // no users: last
        history["s4"].insert("e", entry(200));
        // Keys on the default port collapse onto the host alone, the later
        // key's users replacing the earlier one's.
        history["s5"].insert("x", entry(1));
        // This is the later key because the map is sorted and "s5" comes before "s5:4063"; after
        // the merge y is left and x is gone.
        history["s5:4063"].insert("y", entry(2));
        writeHistory(history);
        // Opens the file to group and others first, so that the permission check below proves the
        // factory tightened it.
        QFile::setPermissions(settingsFile(), QFile::permissions(settingsFile()) | QFile::ReadOther | QFile::ReadGroup);

        Korrin::SessionHelperFactory factory(store());
        // Reading the history is enough to make the file private again.
        QCOMPARE(QFile::permissions(settingsFile()),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        // A server ranks by its newest login: s2 has 400 from user d, s4 has 200, s1 has 100, s5
        // has 2 from y, and s3 has none. The 50 of user c does not count against s2.
        QCOMPARE(factory.serverList(), (QStringList{"s2", "s4", "s1", "s5", "s3"}));
        // Within a server the newest login comes first as well: 400, 300, 50.
        QCOMPARE(factory.userNames("s2"), (QStringList{"d", "b", "c"}));
        QCOMPARE(factory.userNames("s5"), QStringList{"y"});
        QCOMPARE(factory.userNames("unknown"), QStringList());
    }

    void connectRecordsTheLogin_data()
    {
        QTest::addColumn<bool>("record");
        QTest::addColumn<bool>("remember");
        // The names expected after the login, newest first. Alice starts out older than bob, with
        // time 1 against 2, so she can lead the list just because the login was recorded.
        QTest::addColumn<QStringList>("users");
        QTest::addColumn<QString>("remembered");
        QTest::newRow("record and remember") << true << true << QStringList{"alice", "bob"} << "s\u00e9cret";
        // Not remembering also removes the password "old" that was stored before.
        QTest::newRow("record only") << true << false << QStringList{"alice", "bob"} << QString();
        // Not recording does more than skip the update: alice's existing entry and her stored
        // password are removed, even though remembering is switched on. Bob is left alone.
        QTest::newRow("record nothing") << false << true << QStringList{"bob"} << QString();
    }

    void connectRecordsTheLogin()
    {
        QFETCH(bool, record);
        QFETCH(bool, remember);
        QFETCH(QStringList, users);
        QFETCH(QString, remembered);
        LoopbackRouter router;
        // The router's port is part of the key, in the form serverKey() gives for a port other
        // than the default.
        const QString key = QStringLiteral("127.0.0.1:%1").arg(router.port());
        Korrin::ConnectionHistory history;
        history[key].insert("alice", entry(1));
        history[key].insert("bob", entry(2));
        writeHistory(history);
        // Seeded so that the test can tell a replaced or deleted password from one that was never
        // touched.
        _store->writePassword(key, "alice", "old");

        Korrin::SessionHelperFactory factory(store());
        factory.setHost("127.0.0.1");
        factory.setPort(router.port());
        factory.setUpdateConnectionHistory(record);
        factory.setStorePassword(remember);
        // A success has to clear the text left by an earlier attempt, so the variable does not
        // start empty.
        QString error = "stale";
        QSharedPointer<Korrin::SessionHelper> helper = factory.connect("alice", "s\u00e9cret", error);

        QVERIFY2(helper, qPrintable(error));
        QVERIFY(error.isEmpty());
        QVERIFY(helper->isConnected());
        QCOMPARE(factory.serverList().value(0), key);
        QCOMPARE(factory.userNames(key), users);
        QCOMPARE(_store->readPassword(key, "alice"), remembered);
        QCOMPARE(factory.storedPassword(key, "alice"), record ? remembered : QString());

        const Korrin::ConnectionHistory stored = storedHistory();
        QCOMPARE(stored.value(key).keys().size(), users.size());
        for(const Korrin::ConnectionInfo& info : stored.value(key))
        {
            // Passwords belong in the credential store; the field in the history must stay empty
            // even when remembering is on.
            QVERIFY(info.password.isEmpty());
        }
        if(record)
        {
            // Later than both seeded times, 1 and 2.
            QVERIFY(stored.value(key).value("alice").lastConnection > 2);
        }
        QSettings settings;
        // Both choices are saved after a successful login, even when the login itself is not
        // recorded.
        QCOMPARE(settings.value("ConnectionHistory/updateConnectionHistory").toBool(), record);
        QCOMPARE(settings.value("ConnectionHistory/storePassword").toBool(), remember);
        // Looks for the plain ASCII end of the password, because the accented letter before it
        // could be written in more than one way.
        QVERIFY(!settingsBytes().contains("cret"));
        // Qt reports the owner's rights twice, as owner and as current user, so this set means
        // read and write for the owner and nothing for anyone else.
        QCOMPARE(QFile::permissions(settingsFile()),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    }

    void failedLoginChangesNothing_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("mode");
        // When set, the factory is pointed at a port where nothing listens, although the router
        // itself is running.
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("error");
        QTest::newRow("denied") << "127.0.0.1" << int(LoopbackRouter::Deny) << false
                                << "Permission denied: bad credentials";
        QTest::newRow("cannot create") << "127.0.0.1" << int(LoopbackRouter::CannotCreate) << false
                                       << "Cannot create session: bad credentials";
        // SessionHelper answers such a session with a NullHandleException; the factory must turn
        // that into a message and not let it escape from connect().
        QTest::newRow("not a framework session") << "127.0.0.1" << int(LoopbackRouter::ForeignSession) << false
                                                 << "Unknown connection error: ";
        QTest::newRow("closed port") << "127.0.0.1" << int(LoopbackRouter::Accept) << true << "Connection refused";
        // Refused before anything is sent. The expected text stops after the colon because the
        // port that follows differs from run to run.
        QTest::newRow("invalid host") << "127.0.0.1 -p 1" << int(LoopbackRouter::Accept) << false
                                      << "Invalid server address: 127.0.0.1 -p 1:";
    }

    void failedLoginChangesNothing()
    {
        QFETCH(QString, host);
        QFETCH(int, mode);
        QFETCH(bool, closed);
        QFETCH(QString, error);
        Korrin::ConnectionHistory history;
        history["s1"].insert("alice", entry(1));
        writeHistory(history);
        {
            // The saved choice is false while the factory is later set to true, so saving the
            // options after a failed login would change the file. The scope makes sure it is
            // written before the snapshot.
            QSettings settings;
            settings.setValue("ConnectionHistory/updateConnectionHistory", false);
        }
        // Taken before the factory exists, so constructing one on a history that needs no
        // migration must leave the file as it is, too.
        const QByteArray before = settingsBytes();
        LoopbackRouter router;
        router.setMode(LoopbackRouter::Mode(mode), "bad credentials");

        Korrin::SessionHelperFactory factory(store());
        factory.setHost(host);
        factory.setPort(closed ? LoopbackRouter::closedPort() : router.port());
        factory.setUpdateConnectionHistory(true);
        factory.setStorePassword(true);
        QString text;
        const QSharedPointer<Korrin::SessionHelper> helper = factory.connect("alice", "pw", text);

        QVERIFY(!helper);
        QVERIFY2(text.startsWith(error), qPrintable(text));
        QCOMPARE(settingsBytes(), before);
        // Remembering was requested, but a password that never led to a session must not be kept.
        QVERIFY(_store->passwords.isEmpty());
        QCOMPARE(factory.serverList(), QStringList{"s1"});
    }

    // The older layout kept separate lists of servers and names, with passwords filed by name.
    // Just the first entry of each list is combined into one login, s1 with u1, because the lists
    // do not say which name belongs to which server.
    void legacyKeysAreMigrated()
    {
        {
            QSettings settings;
            settings.beginGroup("ConnectionHistory");
            settings.setValue("servers", QStringList{"s1", "s2"});
            settings.setValue("usernames", QStringList{"u1", "u2"});
            settings.setValue("passwords/u1", "legacy-one");
            settings.setValue("passwords/u2", "legacy-two");
        }
        Korrin::SessionHelperFactory factory(store());

        QCOMPARE(factory.serverList(), QStringList{"s1"});
        QCOMPARE(factory.userNames("s1"), QStringList{"u1"});
        // The old keys hold no login time, so 0 is stored, which ranks the entry behind every
        // recorded login.
        QCOMPARE(storedHistory().value("s1").value("u1").lastConnection, qint64(0));
        // The password of u1 has moved to the store under its server; that of u2 is dropped and
        // not filed under a guessed server.
        QCOMPARE(_store->passwords, (QMap<MemoryCredentialStore::Entry, QString>{{{"s1", "u1"}, "legacy-one"}}));
        QCOMPARE(factory.storedPassword("s1", "u1"), QStringLiteral("legacy-one"));
        QSettings settings;
        settings.beginGroup("ConnectionHistory");
        // All the old keys must be gone, including the passwords group, which would otherwise show
        // up in childGroups().
        QCOMPARE(settings.childKeys(), QStringList{"connectionHistory"});
        QCOMPARE(settings.childGroups(), QStringList());
        QVERIFY(!settingsBytes().contains("legacy"));
    }

    void clearTextPasswordsLeaveTheSettings()
    {
        Korrin::ConnectionHistory history;
        // The password sits in the history entry itself; constructing the factory has to move it
        // to the store and empty the field.
        history["s1"].insert("u1", entry(5, "older-version"));
        history["s1"].insert("u2", entry(6));
        writeHistory(history);
        {
            // Legacy passwords without a server list are dropped too.
            QSettings settings;
            settings.setValue("ConnectionHistory/passwords/u9", "orphan");
        }
        Korrin::SessionHelperFactory factory(store());

        QCOMPARE(factory.storedPassword("s1", "u1"), QStringLiteral("older-version"));
        // A user without a password and a user who does not exist give the same null string, so a
        // caller cannot tell them apart here.
        QCOMPARE(factory.storedPassword("s1", "u2"), QString());
        QCOMPARE(factory.storedPassword("s1", "nobody"), QString());
        // Reads the saved history, since an emptied field in memory would not prove that the file
        // was rewritten.
        for(const Korrin::ConnectionInfo& info : storedHistory().value("s1"))
        {
            QVERIFY(info.password.isEmpty());
        }
        QVERIFY(!settingsBytes().contains("orphan"));
        QCOMPARE(QFile::permissions(settingsFile()),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    }

    void removeServer()
    {
        Korrin::ConnectionHistory history;
        history["s1"].insert("u1", entry(5));
        history["s2"].insert("u2", entry(6));
        writeHistory(history);
        _store->writePassword("s1", "u1", "p1");
        _store->writePassword("s2", "u2", "p2");
        Korrin::SessionHelperFactory factory(store());

        const QByteArray before = settingsBytes();
        // Removing an unknown server must not write the file at all, not even with equal content
        // in another form.
        factory.removeServer("unknown");
        QCOMPARE(settingsBytes(), before);

        // Has to reach three places: the factory's own list, the saved history and the passwords
        // of that server's users. The entries of s2 show that nothing else is touched.
        factory.removeServer("s1");
        QCOMPARE(factory.serverList(), QStringList{"s2"});
        QCOMPARE(storedHistory().keys(), QStringList{"s2"});
        QCOMPARE(_store->passwords.keys(), (QList<MemoryCredentialStore::Entry>{{"s2", "u2"}}));
    }
};

QTEST_GUILESS_MAIN(tst_SessionHelperFactory)
#include "tst_sessionhelperfactory.moc"
