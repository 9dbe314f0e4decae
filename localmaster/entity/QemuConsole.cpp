#include <localmaster/entity/QemuConsole.h>

#include <localmaster/entity/ParentBoundProcess.h>

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

namespace LocalMaster
{

namespace
{

const char* const QemuProgram = "qemu-system-x86_64";
const int PasswordLength = 20;
// How long qemu may take to listen, and to end.
const int StartTimeoutMs = 10000;
const int StopTimeoutMs = 3000;
// Ports tried before giving up, when another process takes the chosen one.
const int StartAttempts = 3;

QString randomText(int length, const QString& alphabet)
{
    QString text;
    text.reserve(length);
    QRandomGenerator* random = QRandomGenerator::system();
    for (int i = 0; i < length; ++i) {
        text += alphabet.at(int(random->bounded(quint32(alphabet.size()))));
    }
    return text;
}

// A value of a qemu option list, where a comma separates options unless
// doubled.
QString optionValue(QString value)
{
    return value.replace(QLatin1Char(','), QLatin1String(",,"));
}

} // namespace

QemuConsole::QemuConsole(const QString& workDirectory, const ConsoleSettings& settings, QObject* parent) :
    QObject(parent),
    _workDirectory(workDirectory),
    _settings(settings)
{
}

QemuConsole::~QemuConsole()
{
    stop();
}

bool QemuConsole::isAvailable()
{
    return !QStandardPaths::findExecutable(QLatin1String(QemuProgram)).isEmpty();
}

quint16 QemuConsole::_freePort(quint16 after) const
{
    QTcpServer server;
    if (!_settings.isTls()) {
        return server.listen(QHostAddress::LocalHost, 0) ? server.serverPort() : 0;
    }
    for (uint port = qMax(uint(_settings.firstPort()), uint(after) + 1); port <= _settings.lastPort(); ++port) {
        if (server.listen(_settings.address(), quint16(port))) {
            return quint16(port);
        }
    }
    return 0;
}

bool QemuConsole::start(int usbRedirections)
{
    if (_process) {
        return true;
    }
    if (!QDir().mkpath(_workDirectory)) {
        return false;
    }
    const QString password
        = randomText(PasswordLength, QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789"));
    const QString secretFile
        = QDir(_workDirectory).filePath(randomText(16, QStringLiteral("0123456789abcdef")) + QStringLiteral(".secret"));
    QFile secret(secretFile);
    // The file is closed to others before the password goes in.
    if (!secret.open(QIODevice::WriteOnly | QIODevice::NewOnly)
        || !secret.setPermissions(QFile::ReadOwner | QFile::WriteOwner)
        || secret.write(password.toUtf8()) != password.toUtf8().size()) {
        secret.close();
        QFile::remove(secretFile);
        return false;
    }
    secret.close();
    _secretFile = secretFile;

    // A free port is chosen, released, and only then taken by qemu: another
    // process may take it in between, and qemu then ends at once.
    quint16 port = 0;
    for (int attempt = 0; attempt < StartAttempts; ++attempt) {
        port = _freePort(port);
        if (port == 0) {
            break;
        }
        if (_startOn(port, secretFile, usbRedirections)) {
            _port = port;
            _password = password;
            connect(_process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
                    &QemuConsole::_finished);
            return true;
        }
    }
    _cleanUp();
    return false;
}

bool QemuConsole::_startOn(quint16 port, const QString& secretFile, int usbRedirections)
{
    // qemu ends with the master, even when the master is killed.
    _process = new ParentBoundProcess(this);
    _process->setStandardOutputFile(QProcess::nullDevice());
    _process->setStandardErrorFile(QProcess::nullDevice());
    _process->setProgram(QLatin1String(QemuProgram));
    // A remote workstation's console: TLS alone, every channel secure, on
    // the consoles' host; no plain port at all.
    const QString spice = _settings.isTls()
        ? QStringLiteral("tls-port=%1,addr=%2,x509-dir=%3,tls-channel=default,password-secret=sec0")
              .arg(port)
              .arg(_settings.address().toString(), optionValue(_settings.x509Directory()))
        : QStringLiteral("port=%1,addr=127.0.0.1,password-secret=sec0").arg(port);
    // No disk: the firmware's screen is the picture. qemu reads the
    // password from the secret object's file.
    QStringList arguments{ QStringLiteral("-machine"), QStringLiteral("pc"), QStringLiteral("-m"),
                           QStringLiteral("64"), QStringLiteral("-nodefaults"), QStringLiteral("-vga"),
                           QStringLiteral("qxl"), QStringLiteral("-display"), QStringLiteral("none"),
                           QStringLiteral("-spice"), spice,
                           QStringLiteral("-object"),
                           QStringLiteral("secret,id=sec0,file=%1").arg(optionValue(secretFile)) };
    // One SPICE USB redirection channel per redirection the machine has, on
    // a USB controller of its own.
    const int redirections = qBound(0, usbRedirections, int(MaxUsbRedirections));
    if (redirections > 0) {
        arguments << QStringLiteral("-device") << QStringLiteral("qemu-xhci,id=usb");
    }
    for (int i = 0; i < redirections; ++i) {
        arguments << QStringLiteral("-chardev") << QStringLiteral("spicevmc,name=usbredir,id=usbredir%1").arg(i)
                  << QStringLiteral("-device") << QStringLiteral("usb-redir,chardev=usbredir%1,bus=usb.0").arg(i);
    }
    _process->setArguments(arguments);
    _process->start();
    bool listening = false;
    if (_process->waitForStarted(StartTimeoutMs)) {
        QTcpSocket probe;
        for (int waited = 0; waited < StartTimeoutMs && !listening; waited += 100) {
            probe.connectToHost(_settings.address(), port);
            listening = probe.waitForConnected(100);
            probe.abort();
            // Also the pause between two tries; qemu gone means it failed.
            if (!listening && _process->waitForFinished(100)) {
                break;
            }
        }
    }
    if (!listening) {
        _process->disconnect(this);
        if (_process->state() != QProcess::NotRunning) {
            _process->kill();
            _process->waitForFinished(StopTimeoutMs);
        }
        delete _process;
        _process = nullptr;
    }
    return listening;
}

void QemuConsole::stop()
{
    if (!_process) {
        return;
    }
    _process->disconnect(this);
    if (_process->state() != QProcess::NotRunning) {
        _process->terminate();
        if (!_process->waitForFinished(StopTimeoutMs)) {
            _process->kill();
            _process->waitForFinished(StopTimeoutMs);
        }
    }
    const bool wasRunning = _port != 0;
    _cleanUp();
    if (wasRunning) {
        emit stopped();
    }
}

void QemuConsole::_finished()
{
    if (!_process) {
        return;
    }
    _cleanUp();
    emit stopped();
}

void QemuConsole::_cleanUp()
{
    if (_process) {
        _process->disconnect(this);
        _process->deleteLater();
        _process = nullptr;
    }
    if (!_secretFile.isEmpty()) {
        QFile::remove(_secretFile);
        _secretFile.clear();
    }
    _port = 0;
    _password.clear();
}

bool QemuConsole::isRunning() const
{
    return _process && _process->state() != QProcess::NotRunning;
}

quint16 QemuConsole::port() const
{
    return _port;
}

QString QemuConsole::password() const
{
    return _password;
}

} // namespace LocalMaster
