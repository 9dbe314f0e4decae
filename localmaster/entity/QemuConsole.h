// The console of a running machine: a qemu process with no disk that serves
// its (firmware) screen over SPICE on a loopback port, behind a random
// password. The password reaches qemu through a secret file of the work
// folder, never through the command line. qemu ends with the process that
// started it, however that process ends; start consoles from a thread that
// lives as long as the process (the platform's thread).
#pragma once

#include <QObject>
#include <QString>

class QProcess;

namespace LocalMaster
{

class QemuConsole : public QObject
{
    Q_OBJECT

public:
    /// workDirectory holds the secret file while the console runs.
    static const int MaxUsbRedirections = 8;

    explicit QemuConsole(const QString& workDirectory, QObject* parent = nullptr);
    ~QemuConsole() override;

    /// True when qemu-system-x86_64 is on the PATH.
    static bool isAvailable();

    /// Starts qemu on a free loopback port with a fresh password; true once
    /// the port accepts connections, false (and nothing left running) when
    /// qemu cannot start or does not listen in time. True when it already
    /// runs. The machine gets usbRedirections USB redirection channels (at
    /// most MaxUsbRedirections), through which a SPICE client redirects
    /// local USB devices.
    bool start(int usbRedirections = 0);
    /// Ends qemu (terminate, then kill after a bounded wait) and removes the
    /// secret file. Nothing when it does not run.
    void stop();
    bool isRunning() const;

    /// The SPICE port; 0 when not running.
    quint16 port() const;
    /// The SPICE password; empty when not running.
    QString password() const;

signals:
    /// qemu ended, by stop() or on its own.
    void stopped();

private slots:
    void _finished();

private:
    void _cleanUp();

    QString _workDirectory;
    QProcess* _process = nullptr;
    quint16 _port = 0;
    QString _password;
    QString _secretFile;
};

} // namespace LocalMaster
