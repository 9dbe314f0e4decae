// A throwaway platform on loopback for end-to-end tests: a fresh database
// made by korrin-schema with a random administrator password, the local
// platform master (the framework's master plus every platform service,
// seeded from the source tree's localmaster/seed) and Debian's
// glacier2router in front of it, each on free 127.0.0.1 ports.
//
//   LoopbackFramework framework;
//   QVERIFY2(framework.start(), qPrintable(framework.errorString()));
//   communicator->stringToProxy(framework.routerEndpoint().toStdString());
//
// Every wait is bounded. The destructor stops whatever still runs (SIGTERM,
// a bounded wait, then SIGKILL) and removes the temporary directory.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

class QProcess;

class LoopbackFramework
{
public:
    LoopbackFramework();
    ~LoopbackFramework();

    LoopbackFramework(const LoopbackFramework&) = delete;
    LoopbackFramework& operator=(const LoopbackFramework&) = delete;

    /// Node keys the master accepts (its "authorizedNodes"); set before
    /// start(). None by default.
    void setAuthorizedNodes(const QStringList& keys);
    /// Serves the master's test control on a loopback port that the router
    /// refuses to forward to; set before start(). Off by default.
    void setControlEnabled(bool enabled);
    /// Called with the ports chosen for each start attempt (router, router
    /// server, master, login, control), before the daemons take them.
    void setPortsChosenHook(const std::function<void(const QList<quint16>&)>& hook);
    /// Called with the database file once korrin-schema has made it and
    /// before the master reads it (rows a benchmark needs that no client can
    /// make); returning false fails start(). Set before start().
    void setDatabaseHook(const std::function<bool(const QString&)>& hook);
    /// One more line "key=value" in the master's [Korrin] settings (e.g.
    /// "SessionManager\\maxSubscriptions"); set before start().
    void setMasterSetting(const QString& key, const QString& value);

    /// One more line "key=value" in the master's [LocalMaster] settings
    /// (e.g. "consoleHost"); set before start().
    void setLocalMasterSetting(const QString& key, const QString& value);
    /// Serves the router's client endpoint over TLS only (ssl, still on
    /// 127.0.0.1) with this certificate and key (PEM files); set before
    /// start(). Plain TCP by default.
    void setRouterTls(const QString& certificate, const QString& key);

    /// The seed folder the master starts from; set before start(). The
    /// source tree's localmaster/seed by default.
    void setSeedDirectory(const QString& directory);

    /// The local master program to run; set before start(). The build's
    /// own by default (benchmarks compare it with another build's).
    void setMasterProgram(const QString& program);

    /// Lines added at the end of the router's configuration, where they
    /// override the fixture's own (benchmarks try other thread pools); set
    /// before start().
    void setExtraRouterConfig(const QString& lines);

    /// Creates the database and starts the master and the router; true once
    /// the router accepts connections. A daemon that does not come up on its
    /// ports (another process may have taken one) is started again on fresh
    /// ports, a bounded number of times. On false, errorString() says why
    /// and nothing is left running.
    bool start();
    /// Stops the router, then the master.
    void stop();
    QString errorString() const;

    /// The router's proxy: "Glacier2/router:tcp -h 127.0.0.1 -p N" ("ssl"
    /// with setRouterTls()).
    QString routerEndpoint() const;
    quint16 routerPort() const;

    /// The administrator seeded by korrin-schema, and its password.
    QString adminName() const;
    QString adminPassword() const;

    /// When the master was launched, as QElapsedTimer::msecsSinceReference()
    /// gives it; -1 before a successful start. Its port accepts connections
    /// before its objects answer: a start-up is timed up to its first answer.
    qint64 masterLaunchedAt() const;

    /// The SQLite file the master runs on.
    QString databasePath() const;
    /// The temporary directory holding the database, configurations and logs.
    QString directory() const;

    /// The master's proxy on its own adapter, for the platform's daemons
    /// (node daemons): "master:tcp -h 127.0.0.1 -p N". Clients go through
    /// the router instead.
    QString masterProxy() const;
    quint16 masterPort() const;
    /// The INI file the master was started with.
    QString masterConfigPath() const;
    /// The test control's proxy ("control:tcp -h 127.0.0.1 -p N ..."), as
    /// the master wrote it once started; empty when the control is off.
    QString controlProxy() const;

    /// Kills the router at once (SIGKILL): every client connection drops.
    void killRouter();
    /// Asks the router (or the master) to stop with SIGTERM and waits up to
    /// timeout ms: empty when it ended by itself with exit code 0, else what
    /// happened instead (it is then killed).
    QString terminateRouter(int timeout);
    QString terminateMaster(int timeout);
    bool isRouterRunning() const;
    bool isMasterRunning() const;

    /// What the master and the router wrote to their logs so far.
    QByteArray masterLog() const;
    QByteArray routerLog() const;

private:
    bool _fail(const QString& error);
    // Chooses ports, writes the configurations, starts the master and the
    // router; false with the reason when one does not come up.
    bool _startDaemons(QString* error);
    static void _stopProcess(QProcess*& process);
    static QString _terminate(QProcess* process, int timeout);
    QString _controlProxyFile() const;
    QString _routerTransport() const;
    QString _routerTlsConfig() const;

    QTemporaryDir _dir;
    QStringList _authorizedNodes;
    QString _masterSettings;
    QString _localMasterSettings;
    QString _routerCertificate;
    QString _routerKey;
    std::function<void(const QList<quint16>&)> _portsChosenHook;
    std::function<bool(const QString&)> _databaseHook;
    QString _seedDirectory;
    QString _masterProgram;
    QString _extraRouterConfig;
    qint64 _masterLaunchedAt = -1;
    QString _error;
    QString _adminName;
    QString _adminPassword;
    quint16 _routerPort = 0;
    quint16 _masterPort = 0;
    quint16 _privatePort = 0;
    quint16 _controlPort = 0;
    bool _controlEnabled = false;
    QProcess* _master = nullptr;
    QProcess* _router = nullptr;
};
