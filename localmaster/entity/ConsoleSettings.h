// Where and how the platform serves its consoles. By default (the demo, the
// tests) each console is plain SPICE on 127.0.0.1, on any free port: only
// this machine reaches it. A platform that remote workstations use names,
// in its configuration (group "LocalMaster"), the host on which clients
// reach its consoles and the certificate files that secure them:
//
//   consoleHost=platform.example.org      ; an address or a name of this machine
//   consoleCaFile=/etc/veslora/ca.pem     ; the authority clients check
//   consoleCertFile=/etc/veslora/console.pem  ; signed by it, naming consoleHost
//   consoleKeyFile=/etc/veslora/console.key   ; its key, PEM, not encrypted
//   consolePorts=5900-5999                ; the TLS ports consoles take
//
// Each console then serves SPICE over TLS alone on that host, at the first
// free port of consolePorts: every channel secure, no plain port. qemu reads
// the certificates from a folder of the platform's own (mode 0700; the key
// 0600), filled from the configured files when the platform starts.
#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>

class QSettings;

namespace LocalMaster
{

class ConsoleSettings
{
public:
    /// The consoles' TLS ports when consolePorts is not set.
    static const quint16 DefaultFirstPort = 5900;
    static const quint16 DefaultLastPort = 5999;

    /// Plain consoles on 127.0.0.1.
    ConsoleSettings();

    /// The settings of the group that settings is in. Without consoleHost,
    /// plain loopback consoles. With it, checks the files (the certificate
    /// chains to the authority, names the host and matches the key), fills
    /// x509Directory with the copies qemu reads and answers TLS consoles.
    /// False, with error saying why, when the settings cannot be used.
    static bool load(QSettings& settings, const QString& x509Directory, ConsoleSettings* result, QString* error);

    /// The one address consoles listen on for a host name that resolves
    /// to addresses (in the resolver's order): its first IPv4 address, or
    /// its first address when it has none; null for none. qemu listens on
    /// a single address, clients open a console at the address of their
    /// router connection, and Ice clients try a name's IPv4 addresses first.
    static QHostAddress listenAddress(const QList<QHostAddress>& addresses);

    bool isTls() const;
    /// The host that console records name.
    QString host() const;
    /// Where qemu listens: the host's address (listenAddress() of a name).
    QHostAddress address() const;
    /// The ports a TLS console may take; both 0 for loopback consoles (any
    /// free port).
    quint16 firstPort() const;
    quint16 lastPort() const;
    /// The folder holding ca-cert.pem, server-cert.pem and server-key.pem;
    /// empty for loopback consoles.
    QString x509Directory() const;
    /// The authority's certificates, PEM text, as clients get them.
    QString caCertificate() const;
    /// The server certificate's subject as SPICE clients check it:
    /// "key=value" pairs in the certificate's order, joined by commas, a
    /// comma or backslash of a value escaped with a backslash.
    QString certificateSubject() const;

private:
    bool _tls = false;
    QString _host;
    QHostAddress _address;
    quint16 _firstPort = 0;
    quint16 _lastPort = 0;
    QString _x509Directory;
    QString _caCertificate;
    QString _certificateSubject;
};

} // namespace LocalMaster
