// The console of a running machine: a qemu process with no disk that serves
// its (firmware) screen over SPICE, behind a random password: plain on a
// loopback port, or, for a platform that remote workstations use, over TLS
// alone on the consoles' host (ConsoleSettings). The password reaches qemu
// through a secret file of the work folder, never through the command line.
// qemu ends with the process that started it, however that process ends;
// start consoles from a thread that lives as long as the process (the
// platform's thread).
#pragma once

#include <localmaster/entity/ConsoleSettings.h>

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

    /// settings: where and how the console is served (plain on loopback by
    /// default).
    explicit QemuConsole(const QString& workDirectory, const ConsoleSettings& settings = ConsoleSettings(),
                         QObject* parent = nullptr);
    ~QemuConsole() override;

    /// True when qemu-system-x86_64 is on the PATH.
    static bool isAvailable();

    /// Starts qemu on a free port with a fresh password (a free loopback
    /// port, or for TLS the first free port of the settings' range on their
    /// host); true once the port accepts connections, false (and nothing
    /// left running) when qemu cannot start or does not listen in time. A
    /// port taken by another process in between is given up for the next
    /// free one, a few times. True when it already runs. The machine gets
    /// usbRedirections USB redirection channels (at most
    /// MaxUsbRedirections), through which a SPICE client redirects local
    /// USB devices.
    bool start(int usbRedirections = 0);
    /// Ends qemu (terminate, then kill after a bounded wait) and removes the
    /// secret file. Nothing when it does not run.
    void stop();
    bool isRunning() const;

    /// The SPICE port (the TLS port for TLS settings); 0 when not running.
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
    /// Starts qemu on port and waits until it listens there; false, with
    /// nothing left running, when it does not.
    bool _startOn(quint16 port, const QString& secretFile, int usbRedirections);
    /// A port of the settings' host that nothing listens on, above after
    /// (0: the first one); 0 when there is none.
    quint16 _freePort(quint16 after) const;

    QString _workDirectory;
    ConsoleSettings _settings;
    QProcess* _process = nullptr;
    quint16 _port = 0;
    QString _password;
    QString _secretFile;
};

} // namespace LocalMaster
