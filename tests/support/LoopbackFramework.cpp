#include "LoopbackFramework.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>
#include <QThread>
#include <QUuid>

#include <memory>
#include <vector>

namespace
{
// Milliseconds, granted to each single wait and not to the whole start: the master alone passes
// through three such waits, one after another.
const int StartTimeout = 20000;
const int StopTimeout = 5000;
// Each attempt chooses new ports, so a port lost to another process costs one attempt and not the
// start.
const int StartAttempts = 3;

QString randomPassword()
{
    // I, O, l, 0 and 1 are left out because they are easily confused when read. The 57 characters
    // left are plain letters and digits, which need no quoting on a command line.
    const QString alphabet = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789");
    QString password;
    for (int i = 0; i < 24; ++i) {
        // bounded() excludes its upper limit, so the index runs from 0 to 56.
        password.append(alphabet.at(int(QRandomGenerator::system()->bounded(quint32(alphabet.size())))));
    }
    return password;
}

QString randomSecret()
{
    // Two UUIDs of 16 bytes give 64 hexadecimal digits. The text is used as the category of an Ice
    // identity and as an ini value, and hexadecimal digits need no escaping in either.
    return QString::fromLatin1(QUuid::createUuid().toRfc4122().toHex() + QUuid::createUuid().toRfc4122().toHex());
}

// Router address rules refusing every port but port, on any host.
QString portsOtherThan(quint16 port)
{
    // Two ranges leave a gap of one port: 40000 gives "*:[0-39999] *:[40001-65535]". At either end
    // of the port range one rule would be empty or out of range and is left out, so 65535 gives
    // only "*:[0-65534]".
    QStringList rules;
    if (port > 0) {
        rules << QStringLiteral("*:[0-%1]").arg(port - 1);
    }
    if (port < 65535) {
        rules << QStringLiteral("*:[%1-65535]").arg(port + 1);
    }
    return rules.join(QLatin1Char(' '));
}

// Distinct free ports: every listener stays open until all are chosen.
QList<quint16> freePorts(int count)
{
    // Owns the listeners until the function returns. Closing each one at once would let the system
    // hand out the same port again.
    std::vector<std::unique_ptr<QTcpServer>> servers;
    QList<quint16> ports;
    for (int i = 0; i < count; ++i) {
        servers.emplace_back(new QTcpServer);
        // Port 0 lets the system choose. One failure gives up the whole list, which the caller
        // notices by its size.
        if (!servers.back()->listen(QHostAddress::LocalHost, 0)) {
            return QList<quint16>();
        }
        ports.append(servers.back()->serverPort());
    }
    // The listeners close on return, so from here on the ports are free but not reserved.
    return ports;
}

// Starts a daemon that dies with the test process, even when the test
// crashes before its destructor could stop it.
void startDaemon(QProcess* process, const QString& program, const QStringList& arguments)
{
    const QString setpriv = QStringLiteral("/usr/bin/setpriv");
    if (QFile::exists(setpriv)) {
        // setpriv replaces itself with the program, so the process id stays the same and later
        // signals reach the daemon itself. The "--" keeps the daemon's own arguments from being
        // read as options of setpriv.
        process->start(setpriv, QStringList{ QStringLiteral("--pdeathsig"), QStringLiteral("TERM"), QStringLiteral("--"),
                                             program }
                                    + arguments);
    } else {
        process->start(program, arguments);
    }
}

bool writeFile(const QString& path, const QString& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    // Narrowed to the owner before any text is written, because the configurations hold the login
    // secret.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Declared after the file and so destroyed before it: the stream's buffered text is flushed
    // while the file is still open.
    QTextStream out(&file);
    out.setCodec("UTF-8");
    out << text;
    return true;
}

// A file that cannot be opened reads as empty, so callers can ask for a log or proxy that does not
// exist yet.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Waits until port accepts a connection, while process keeps running.
bool waitForPort(quint16 port, QProcess* process, int timeout)
{
    QDeadlineTimer deadline(timeout);
    while (!deadline.hasExpired()) {
        if (process->state() != QProcess::Running) {
            return false;
        }
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        // A connection proves only that something listens on the port, not that it is the given
        // process.
        if (socket.waitForConnected(200)) {
            socket.disconnectFromHost();
            return true;
        }
        QThread::msleep(50);
    }
    return false;
}
// Waits until the log file holds line, while process keeps running.
bool waitForLine(const QString& path, const QByteArray& line, QProcess* process, int timeout)
{
    QDeadlineTimer deadline(timeout);
    while (!deadline.hasExpired()) {
        // Looked for before the process state, so that a line written just before the process
        // ended still counts. The whole file is read again on each pass, and the text may stand
        // anywhere in a line.
        if (readFile(path).contains(line)) {
            return true;
        }
        if (process->state() != QProcess::Running) {
            return false;
        }
        QThread::msleep(50);
    }
    return false;
}
} // namespace

LoopbackFramework::LoopbackFramework() :
    _seedDirectory(QStringLiteral(CAPRONA_LOCALMASTER_SEED)),
    _masterProgram(QStringLiteral(CAPRONA_LOCALMASTER)),
    _adminName(QStringLiteral("admin"))
{
}

void LoopbackFramework::setSeedDirectory(const QString& directory)
{
    _seedDirectory = directory;
}

void LoopbackFramework::setMasterProgram(const QString& program)
{
    _masterProgram = program;
}

// Collected in order and placed at the end of the [LocalMaster] section. Calls add up, and the
// lines stay for later starts.
void LoopbackFramework::setLocalMasterSetting(const QString& key, const QString& value)
{
    _localMasterSettings += QStringLiteral("%1=%2\n").arg(key, value);
}

// The certificate path alone decides whether the router uses TLS; an empty one means plain tcp,
// whatever the key.
void LoopbackFramework::setRouterTls(const QString& certificate, const QString& key)
{
    _routerCertificate = certificate;
    _routerKey = key;
}

// Called once per start(), after the schema is made and before a daemon has the database open.
// Returning false fails the start without any further attempt.
void LoopbackFramework::setDatabaseHook(const std::function<bool(const QString&)>& hook)
{
    _databaseHook = hook;
}

// Replaces earlier lines. They are appended after the placeholders of the router's configuration
// are filled, so a percent sign in them stays as written.
void LoopbackFramework::setExtraRouterConfig(const QString& lines)
{
    _extraRouterConfig = lines;
}

qint64 LoopbackFramework::masterLaunchedAt() const
{
    return _masterLaunchedAt;
}

LoopbackFramework::~LoopbackFramework()
{
    stop();
}

void LoopbackFramework::setAuthorizedNodes(const QStringList& keys)
{
    _authorizedNodes = keys;
}

// Stores the reason before stopping, which leaves it untouched, and returns false so that callers
// can fail in one statement.
bool LoopbackFramework::_fail(const QString& error)
{
    _error = error;
    stop();
    return false;
}

// The database and the administrator's password are made once and shared by all attempts; ports,
// login secret, configurations and the data directory are renewed by each one.
bool LoopbackFramework::start()
{
    stop();
    _error.clear();
    if (!_dir.isValid()) {
        return _fail(QStringLiteral("no temporary directory"));
    }

    // A fresh database with a throwaway administrator password.
    QFile::remove(databasePath());
    _adminPassword = randomPassword();
    QProcess schema;
    schema.setProcessChannelMode(QProcess::MergedChannels);
    schema.start(QStringLiteral(CAPRONA_KORRIN_SCHEMA),
                 { QStringLiteral("--db"), databasePath(), QStringLiteral("--admin"), _adminName,
                   QStringLiteral("--admin-password"), _adminPassword });
    // waitForFinished() is also false when the program could not be started at all, so a missing
    // tool and one that hangs both end up here.
    if (!schema.waitForFinished(StartTimeout) || schema.exitStatus() != QProcess::NormalExit
        || schema.exitCode() != 0) {
        // Ended before its output is read, so that the message holds all it printed.
        schema.kill();
        schema.waitForFinished(StopTimeout);
        return _fail(QStringLiteral("korrin-schema failed: %1").arg(QString::fromLocal8Bit(schema.readAll())));
    }
    if (_databaseHook && !_databaseHook(databasePath())) {
        return _fail(QStringLiteral("the database hook failed"));
    }

    // A free port is chosen, released, and only then taken by the daemon:
    // another process may take it in between. Fresh ports then, a bounded
    // number of times.
    QString errors;
    for (int attempt = 1; attempt <= StartAttempts; ++attempt) {
        QString error;
        if (_startDaemons(&error)) {
            return true;
        }
        // A failed attempt may leave the master running, or both daemons; they must be gone before
        // the next attempt removes the data directory and sets new process objects.
        stop();
        errors += QStringLiteral("attempt %1: %2\n").arg(attempt).arg(error);
    }
    return _fail(errors);
}

// One attempt. On failure it only fills in the error and leaves what it started to the caller,
// which stops it.
bool LoopbackFramework::_startDaemons(QString* error)
{
    const auto fail = [error](const QString& text) {
        *error = text;
        return false;
    };
    // Nothing of a failed attempt stays for the next one.
    QDir(_dir.filePath(QStringLiteral("data"))).removeRecursively();
    const QList<quint16> ports = freePorts(5);
    if (ports.size() != 5) {
        return fail(QStringLiteral("no free loopback ports"));
    }
    // Called on every attempt, up to three times per start(), with the ports already released but
    // not yet taken. A hook that occupies one of them makes that attempt fail. The order is
    // router, router's server side, master, private, control.
    if (_portsChosenHook) {
        _portsChosenHook(ports);
    }
    _routerPort = ports.at(0);
    const quint16 routerServerPort = ports.at(1);
    _masterPort = ports.at(2);
    _privatePort = ports.at(3);
    // Chosen here rather than by the master, so that the router can refuse
    // it before the master has started.
    _controlPort = ports.at(4);

    // Shared by the master and the router's configuration only.
    const QString loginSecret = randomSecret();
    // A copy, so that the node entries added below do not pile up in the member from one attempt
    // to the next.
    QString korrinSettings = _masterSettings;
    if (!_authorizedNodes.isEmpty()) {
        // The array form of QSettings: a size and entries counted from 1. Two nodes give
        // authorizedNodes\size=2, authorizedNodes\1\key and authorizedNodes\2\key.
        korrinSettings += QStringLiteral("authorizedNodes\\size=%1\n").arg(_authorizedNodes.size());
        for (int i = 0; i < _authorizedNodes.size(); ++i) {
            korrinSettings += QStringLiteral("authorizedNodes\\%1\\key=%2\n").arg(i + 1).arg(_authorizedNodes.at(i));
        }
    }
    // Each arg() call fills the lowest placeholders still left, so the order of the calls must
    // follow the numbers: the two ports take %1 and %2, the five texts %3 to %7, the control port
    // %8 and the last three texts %9 to %11. A new placeholder needs its argument at the matching
    // place.
    const QString master = QStringLiteral("[Ice]\n"
                                          "Master.Endpoints=tcp -h 127.0.0.1 -p %1\n"
                                          "Login.Endpoints=tcp -h 127.0.0.1 -p %2\n"
                                          "Ice.Default.Host=127.0.0.1\n"
                                          "Ice.Default.InvocationTimeout=20000\n"
                                          "Ice.ThreadPool.Server.SizeMax=16\n"
                                          "\n[Korrin]\n"
                                          "defaultDb=%3\n"
                                          "masterName=Master\n"
                                          "loginSecret=%10\n"
                                          "LogMethod=stderr\n"
                                          "%4"
                                          "\n[LocalMaster]\n"
                                          "dataDirectory=%5\n"
                                          "seedDirectory=%6\n"
                                          "control=%7\n"
                                          "controlEndpoints=tcp -h 127.0.0.1 -p %8\n"
                                          "controlProxyFile=%9\n"
                                          "%11")
                               .arg(_masterPort)
                               .arg(_privatePort)
                               .arg(databasePath(), korrinSettings, _dir.filePath(QStringLiteral("data")),
                                    _seedDirectory,
                                    _controlEnabled ? QStringLiteral("true") : QStringLiteral("false"))
                               .arg(_controlPort)
                               .arg(_controlProxyFile(), loginSecret, _localMasterSettings);
    if (!writeFile(masterConfigPath(), master)) {
        return fail(QStringLiteral("cannot write %1").arg(masterConfigPath()));
    }
    // Clients reach the master's adapter and nothing else, whatever spelling
    // of an address they try: every other port is refused outright. The
    // master names a request's session by the client connection that the
    // router describes; clients' own context entries are not passed on.
    const QString router = QStringLiteral("Glacier2.InstanceName=Glacier2\n"
                                          "Glacier2.Client.Endpoints=%7 -h 127.0.0.1 -p %1\n"
                                          "Glacier2.Server.Endpoints=tcp -h 127.0.0.1 -p %2\n"
                                          "Glacier2.PermissionsVerifier=%3/PermissionsVerifier:tcp -h 127.0.0.1 -p %4\n"
                                          "Glacier2.SessionManager=%3/SessionManager:tcp -h 127.0.0.1 -p %4\n"
                                          "Glacier2.Client.ForwardContext=0\n"
                                          "Glacier2.AddConnectionContext=1\n"
                                          "Glacier2.Filter.Address.Accept=127.0.0.1:%5\n"
                                          "Glacier2.Filter.Address.Reject=%6\n"
                                          // One thread per pool: the router forwards
                                          // asynchronously, so one thread serves every
                                          // client without blocking and keeps each
                                          // connection's messages in their order. Several
                                          // serialized threads hand each connection from
                                          // thread to thread at every message, which made a
                                          // 10,000-entry session load twice as slow.
                                          "Ice.ThreadPool.Server.Size=1\n"
                                          "Ice.ThreadPool.Server.SizeMax=1\n"
                                          "Ice.ThreadPool.Client.Size=1\n"
                                          "Ice.ThreadPool.Client.SizeMax=1\n")
                               .arg(_routerPort)
                               .arg(routerServerPort)
                               .arg(loginSecret)
                               .arg(_privatePort)
                               .arg(_masterPort)
                               .arg(portsOtherThan(_masterPort), _routerTransport())
                           + _routerTlsConfig() + _extraRouterConfig;
    // The login secret is in this file twice, as the category of the verifier's and the session
    // manager's identities, both at the master's private port. It has to equal the loginSecret
    // given to the master above.
    const QString routerConfig = _dir.filePath(QStringLiteral("glacier2router.cfg"));
    if (!writeFile(routerConfig, router)) {
        return fail(QStringLiteral("cannot write %1").arg(routerConfig));
    }

    _master = new QProcess;
    _master->setProcessChannelMode(QProcess::MergedChannels);
    // Opening the log truncates it, so the ready line of an earlier launch cannot satisfy the wait
    // below.
    _master->setStandardOutputFile(_dir.filePath(QStringLiteral("master.log")));
    // Otherwise controlProxy() could return the proxy of an earlier master, whose port is no
    // longer in use.
    QFile::remove(_controlProxyFile());
    // Stays -1 unless this attempt brings up both daemons.
    _masterLaunchedAt = -1;
    QElapsedTimer launched;
    launched.start();
    startDaemon(_master, _masterProgram, { masterConfigPath() });
    if (!_master->waitForStarted(StartTimeout) || !waitForPort(_privatePort, _master, StartTimeout)
        || !waitForLine(_dir.filePath(QStringLiteral("master.log")), "localmaster: ready", _master, StartTimeout)) {
        // The log goes into the error now, because the next attempt overwrites the file.
        return fail(QStringLiteral("localmaster did not start:\n%1").arg(QString::fromLocal8Bit(masterLog())));
    }

    // Launched only once the master is ready, since logins through the router are checked by the
    // master. An answering port may belong to another process that took it first, so the router
    // must also still be alive 200 ms later. This adds 200 ms to every successful start.
    _router = new QProcess;
    _router->setProcessChannelMode(QProcess::MergedChannels);
    _router->setStandardOutputFile(_dir.filePath(QStringLiteral("router.log")));
    startDaemon(_router, QStringLiteral(CAPRONA_GLACIER2ROUTER), { QStringLiteral("--Ice.Config=%1").arg(routerConfig) });
    // A router that could not bind its ports has ended by now.
    if (!_router->waitForStarted(StartTimeout) || !waitForPort(_routerPort, _router, StartTimeout)
        || !waitForPort(routerServerPort, _router, StartTimeout) || _router->waitForFinished(200)) {
        return fail(QStringLiteral("glacier2router did not start:\n%1").arg(QString::fromLocal8Bit(routerLog())));
    }
    // msecsSinceReference() is the moment the timer was started, not the time elapsed: the value
    // marks the master's launch although it is stored only now. It compares with the same reading
    // of other QElapsedTimer objects.
    _masterLaunchedAt = launched.msecsSinceReference();
    return true;
}

// Takes the pointer by reference and sets it to null, which makes a second call harmless and lets
// the running checks answer false.
void LoopbackFramework::_stopProcess(QProcess*& process)
{
    if (!process) {
        return;
    }
    if (process->state() != QProcess::NotRunning) {
        process->terminate();
        // SIGTERM first, so that the daemon can end in its own way; SIGKILL only after five
        // seconds.
        if (!process->waitForFinished(StopTimeout)) {
            process->kill();
            process->waitForFinished(StopTimeout);
        }
    }
    delete process;
    process = nullptr;
}

void LoopbackFramework::stop()
{
    // The router goes first, so the master still answers while the router shuts down.
    _stopProcess(_router);
    _stopProcess(_master);
}

QString LoopbackFramework::errorString() const
{
    return _error;
}

// The identity's category, Glacier2, must match Glacier2.InstanceName in the router's
// configuration, and the transport must match its client endpoint.
QString LoopbackFramework::routerEndpoint() const
{
    return QStringLiteral("Glacier2/router:%1 -h 127.0.0.1 -p %2").arg(_routerTransport()).arg(_routerPort);
}

// Used for both the router's own endpoint and the one given to clients, so the two cannot differ.
QString LoopbackFramework::_routerTransport() const
{
    return _routerCertificate.isEmpty() ? QStringLiteral("tcp") : QStringLiteral("ssl");
}

QString LoopbackFramework::_routerTlsConfig() const
{
    if (_routerCertificate.isEmpty()) {
        return QString();
    }
    // Clients are not asked for certificates of their own.
    return QStringLiteral("Ice.Plugin.IceSSL=IceSSL:createIceSSL\n"
                          "IceSSL.CertFile=%1\n"
                          "IceSSL.KeyFile=%2\n"
                          "IceSSL.VerifyPeer=0\n")
        .arg(_routerCertificate, _routerKey);
}

quint16 LoopbackFramework::routerPort() const
{
    return _routerPort;
}

QString LoopbackFramework::adminName() const
{
    return _adminName;
}

QString LoopbackFramework::adminPassword() const
{
    return _adminPassword;
}

QString LoopbackFramework::databasePath() const
{
    return _dir.filePath(QStringLiteral("korrin.db"));
}

QString LoopbackFramework::directory() const
{
    return _dir.path();
}

// Leads straight to the master's adapter, past the router and its address rules.
QString LoopbackFramework::masterProxy() const
{
    return QStringLiteral("master:tcp -h 127.0.0.1 -p %1").arg(_masterPort);
}

quint16 LoopbackFramework::masterPort() const
{
    return _masterPort;
}

QString LoopbackFramework::masterConfigPath() const
{
    return _dir.filePath(QStringLiteral("localmaster.ini"));
}

// Kept for later starts and called by every attempt.
void LoopbackFramework::setPortsChosenHook(const std::function<void(const QList<quint16>&)>& hook)
{
    _portsChosenHook = hook;
}

// Adds a line to the [Korrin] section; setLocalMasterSetting() does the same for [LocalMaster].
void LoopbackFramework::setMasterSetting(const QString& key, const QString& value)
{
    _masterSettings += QStringLiteral("%1=%2\n").arg(key, value);
}

// Read when the master's configuration is written, so a change takes effect at the next start. The
// control port is chosen and configured even when control is off.
void LoopbackFramework::setControlEnabled(bool enabled)
{
    _controlEnabled = enabled;
}

// Read from the file on each call and empty while the file does not exist. Trimming removes a line
// end that would otherwise be part of the proxy text.
QString LoopbackFramework::controlProxy() const
{
    return QString::fromUtf8(readFile(_controlProxyFile()).trimmed());
}

QString LoopbackFramework::_controlProxyFile() const
{
    return _dir.filePath(QStringLiteral("control.proxy"));
}

// SIGKILL gives the router no chance to end its sessions, as in a crash. The process object stays
// until stop(), so the log and the running check remain usable.
void LoopbackFramework::killRouter()
{
    if (_router && _router->state() != QProcess::NotRunning) {
        _router->kill();
        _router->waitForFinished(StopTimeout);
    }
}

QString LoopbackFramework::terminateRouter(int timeout)
{
    return _terminate(_router, timeout);
}

QString LoopbackFramework::terminateMaster(int timeout)
{
    return _terminate(_master, timeout);
}

// An empty text means that the process ended by itself with exit code 0 after SIGTERM; anything
// else says what went wrong. The process object is kept, so a second call returns "not running".
QString LoopbackFramework::_terminate(QProcess* process, int timeout)
{
    if (!process || process->state() == QProcess::NotRunning) {
        return QStringLiteral("not running");
    }
    process->terminate();
    if (!process->waitForFinished(timeout)) {
        // Killed even though the check has already failed, so that no daemon is left holding its
        // ports.
        process->kill();
        process->waitForFinished(StopTimeout);
        return QStringLiteral("still running %1 ms after SIGTERM").arg(timeout);
    }
    // Qt reports a process ended by a signal as a crash, so a daemon that does not handle SIGTERM
    // gets this text and not an exit code.
    if (process->exitStatus() == QProcess::CrashExit) {
        return QStringLiteral("ended by a signal");
    }
    return process->exitCode() == 0 ? QString() : QStringLiteral("exit code %1").arg(process->exitCode());
}

bool LoopbackFramework::isRouterRunning() const
{
    return _router && _router->state() == QProcess::Running;
}

bool LoopbackFramework::isMasterRunning() const
{
    return _master && _master->state() == QProcess::Running;
}

// Holds standard output and standard error together. It is read from disk, so it is still there
// after the master has been stopped, until the next launch truncates it.
QByteArray LoopbackFramework::masterLog() const
{
    return readFile(_dir.filePath(QStringLiteral("master.log")));
}

QByteArray LoopbackFramework::routerLog() const
{
    return readFile(_dir.filePath(QStringLiteral("router.log")));
}
