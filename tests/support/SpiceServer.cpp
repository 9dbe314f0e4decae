/*
 * Runs a qemu machine whose SPICE server listens on loopback, for tests that need a real peer.
 * start() ends any earlier machine, writes the certificates and password file, picks ports,
 * launches qemu and polls until the ports accept connections. Its failures go through _fail(),
 * which records the reason and cleans up with stop(). The output of qemu collects in _output,
 * which _activateTablet() and inputTrace() both feed; inputTrace() moves the complete event lines
 * from there to _trace.
 */
#include "SpiceServer.h"

#include "TestCertificates.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace
{

// Bounds the launch, the wait for the ports and the search for the tablet separately, so start()
// as a whole can take longer.
const int StartTimeoutMs = 20000;
const int StopTimeoutMs = 5000;
// certificateSubject() spells out the same names in another form, so the two must change together.
const char* const Subject = "/O=Caprona test/CN=127.0.0.1";

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Access is narrowed to the owner before any byte is written, since the password goes through
    // here.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return file.write(bytes) == bytes.size();
}

QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Connects and drops the connection without sending anything, so this shows that the port accepts,
// not that SPICE answers.
bool listening(quint16 port)
{
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, port);
    const bool connected = probe.waitForConnected(100);
    probe.abort();
    return connected;
}

} // namespace

SpiceServer::SpiceServer() = default;

SpiceServer::~SpiceServer()
{
    stop();
}

quint16 SpiceServer::unusedPort()
{
    // The listener closes on return, so nothing reserves the port for the caller; 0 means none
    // could be had.
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 0;
    return server.serverPort();
}

bool SpiceServer::_fail(const QString& error)
{
    // stop() leaves _error alone, so the reason survives the cleanup. start() may even pass _error
    // itself, as set by _makeCertificates().
    _error = error;
    stop();
    return false;
}

// The authority must come first, because the server certificate is made with its certificate and
// key. The && stops at the first failure and keeps that step's reason in _error.
bool SpiceServer::_makeCertificates()
{
    // The names qemu looks for in its certificate folder.
    return TestCertificates::makeAuthority(_dir.filePath(QStringLiteral("ca-cert.pem")),
                                           _dir.filePath(QStringLiteral("ca-key.pem")),
                                           QStringLiteral("/CN=Caprona test CA"), &_error)
        && TestCertificates::makeServerCertificate(
               _dir.filePath(QStringLiteral("server-cert.pem")), _dir.filePath(QStringLiteral("server-key.pem")),
               _dir.filePath(QStringLiteral("ca-cert.pem")), _dir.filePath(QStringLiteral("ca-key.pem")),
               QString::fromLatin1(Subject), QStringLiteral("IP:127.0.0.1"), &_error);
}

bool SpiceServer::start(const Options& options)
{
    stop();
    _error.clear();
    _trace.clear();
    _output.clear();
    if (!_dir.isValid())
        return _fail(QStringLiteral("no temporary directory"));
    if (options.tls && !_makeCertificates())
        return _fail(_error);

    QString password;
    const QString alphabet = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789");
    for (int i = 0; i < 16; ++i)
        password.append(alphabet.at(int(QRandomGenerator::system()->bounded(quint32(alphabet.size())))));
    // qemu reads the password from this file through the secret object sec0, which keeps it off
    // the command line.
    const QString secret = _dir.filePath(QStringLiteral("password.secret"));
    if (!writeFile(secret, password.toUtf8()))
        return _fail(QStringLiteral("cannot write the password file"));

    // Two distinct ports: both listeners stay open until both are chosen.
    QTcpServer first;
    QTcpServer second;
    if (!first.listen(QHostAddress::LocalHost, 0) || !second.listen(QHostAddress::LocalHost, 0))
        return _fail(QStringLiteral("no free port"));
    const quint16 port = first.serverPort();
    const quint16 tlsPort = options.tls ? second.serverPort() : 0;
    // Released only now that both numbers are known, because qemu has to bind them itself.
    first.close();
    second.close();

    QString spice = QStringLiteral("port=%1,addr=127.0.0.1,password-secret=sec0").arg(port);
    if (options.tls)
        spice += QStringLiteral(",tls-port=%1,x509-dir=%2").arg(tlsPort).arg(_dir.path());
    QStringList arguments{ QStringLiteral("-machine"),
                           QStringLiteral("pc"),
                           QStringLiteral("-m"),
                           QStringLiteral("64"),
                           QStringLiteral("-nodefaults"),
                           QStringLiteral("-vga"),
                           QStringLiteral("qxl"),
                           QStringLiteral("-display"),
                           QStringLiteral("none"),
                           QStringLiteral("-spice"),
                           spice,
                           QStringLiteral("-object"),
                           QStringLiteral("secret,id=sec0,file=%1").arg(secret) };
    if (options.traceInput) {
        // These patterns must agree with the prefixes that inputTrace() keeps.
        for (const char* event : { "input_event_*", "qxl_client_monitors_config*" })
            arguments << QStringLiteral("-trace") << QString::fromLatin1(event);
    }
    // The monitor on stdio is the channel through which _activateTablet() sends its commands.
    if (options.tablet)
        arguments << QStringLiteral("-usb") << QStringLiteral("-device") << QStringLiteral("usb-tablet")
                  << QStringLiteral("-monitor") << QStringLiteral("stdio");
    if (!options.bootImage.isEmpty()) {
        const QString image = _dir.filePath(QStringLiteral("boot.img"));
        if (!writeFile(image, options.bootImage))
            return _fail(QStringLiteral("cannot write the boot image"));
        arguments << QStringLiteral("-drive") << QStringLiteral("file=%1,format=raw,if=ide").arg(image);
    }

    _qemu = new QProcess;
    // Monitor answers and error output arrive in one stream, so a single readAll() gets both.
    _qemu->setProcessChannelMode(QProcess::MergedChannels);
    // qemu dies with the test process, even when the test crashes.
    _qemu->start(QStringLiteral("/usr/bin/setpriv"),
                 QStringList{ QStringLiteral("--pdeathsig"), QStringLiteral("KILL"), QStringLiteral("--"),
                              QStringLiteral("qemu-system-x86_64") }
                     + arguments);
    // This only confirms that setpriv runs; if it cannot launch qemu, the loop below sees the
    // process end and reports its output.
    if (!_qemu->waitForStarted(StartTimeoutMs))
        return _fail(QStringLiteral("qemu did not start: %1").arg(_qemu->errorString()));
    // Each round counts as 200 ms, which makes 100 rounds. A refused probe returns at once and
    // waitForFinished() paces the loop by 100 ms, so the real wait can be nearer 10 s than 20 s.
    for (int waited = 0; waited < StartTimeoutMs; waited += 200) {
        if (listening(port) && (!options.tls || listening(tlsPort))) {
            _port = port;
            _tlsPort = tlsPort;
            _password = password;
            if (options.tablet && !_activateTablet())
                return _fail(QStringLiteral("qemu has no tablet to make the pointer"));
            return true;
        }
        if (_qemu->waitForFinished(100))
            return _fail(QStringLiteral("qemu ended: %1").arg(QString::fromLocal8Bit(_qemu->readAll())));
    }
    return _fail(QStringLiteral("qemu does not listen on port %1").arg(port));
}

void SpiceServer::stop()
{
    // SIGTERM gets 5 s, then SIGKILL follows. Lines already in _trace outlive the process, but
    // output not yet read goes with it, so inputTrace() has to be called before this.
    if (_qemu) {
        if (_qemu->state() != QProcess::NotRunning) {
            _qemu->terminate();
            if (!_qemu->waitForFinished(StopTimeoutMs)) {
                _qemu->kill();
                _qemu->waitForFinished(StopTimeoutMs);
            }
        }
        delete _qemu;
        _qemu = nullptr;
    }
    _port = 0;
    _tlsPort = 0;
    _password.clear();
}

bool SpiceServer::_activateTablet()
{
    // A guest without a driver never polls the tablet, which qemu makes
    // the pointer only then: the monitor makes it so at once.
    static const QRegularExpression tablet(QStringLiteral("Mouse #(\\d+): QEMU HID Tablet"));
    // Gathers all reads, because the answer may arrive in pieces. Each piece also goes to _output,
    // so that trace lines read here still reach inputTrace().
    QByteArray seen;
    _qemu->write("info mice\n");
    for (int waited = 0; waited < StartTimeoutMs; waited += 100) {
        _qemu->waitForReadyRead(100);
        const QByteArray read = _qemu->readAll();
        seen += read;
        _output += read;
        const QRegularExpressionMatch match = tablet.match(QString::fromLatin1(seen));
        if (match.hasMatch()) {
            // "Mouse #3: QEMU HID Tablet" leads to "mouse_set 3". Success means the command was
            // written, not that qemu has carried it out.
            _qemu->write(QStringLiteral("mouse_set %1\n").arg(match.captured(1)).toLatin1());
            return _qemu->waitForBytesWritten(StopTimeoutMs);
        }
    }
    return false;
}

QStringList SpiceServer::inputTrace()
{
    if (_qemu)
        _output += _qemu->readAll();
    // Whole lines only; the rest waits for its end.
    const int end = _output.lastIndexOf('\n');
    if (end < 0)
        return _trace;
    const QList<QByteArray> lines = _output.left(end).split('\n');
    // With "a\nb\nc" buffered, end is 3: "a" and "b" are handled now, and "c" stays until its
    // newline arrives.
    _output.remove(0, end + 1);
    for (const QByteArray& line : lines) {
        if (line.startsWith("input_event_") || line.startsWith("qxl_client_"))
            _trace << QString::fromLatin1(line.trimmed());
    }
    return _trace;
}

void SpiceServer::clearInputTrace()
{
    // Reads what qemu has already written first; otherwise those older events would turn up in the
    // next inputTrace().
    inputTrace();
    _trace.clear();
}

QString SpiceServer::errorString() const
{
    return _error;
}

quint16 SpiceServer::port() const
{
    return _port;
}

quint16 SpiceServer::tlsPort() const
{
    return _tlsPort;
}

QString SpiceServer::password() const
{
    return _password;
}

QString SpiceServer::caCertificate() const
{
    return readText(_dir.filePath(QStringLiteral("ca-cert.pem")));
}

QString SpiceServer::certificateSubject() const
{
    // The client's form: comma-separated, in the certificate's order.
    return QStringLiteral("O=Caprona test,CN=127.0.0.1");
}

QString SpiceServer::otherCaCertificate()
{
    // Made on the first call and then reused, under file names of its own so that the authority
    // behind the server's certificate stays in place.
    const QString path = _dir.filePath(QStringLiteral("other-ca-cert.pem"));
    if (!QFile::exists(path)
        && !TestCertificates::makeAuthority(path, _dir.filePath(QStringLiteral("other-ca-key.pem")),
                                            QStringLiteral("/CN=Caprona other CA"), &_error))
        return QString();
    return readText(path);
}
