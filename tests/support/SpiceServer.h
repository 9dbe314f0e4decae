// A SPICE server for console tests: qemu-system-x86_64 with no disk (the
// firmware's screen is the picture) on free 127.0.0.1 ports, behind a
// password, and with TLS when asked, using a CA made for the test with
// openssl. An optional boot image (a raw disk) gives a moving screen.
//
//   SpiceServer server;
//   QVERIFY2(server.start(), qPrintable(server.errorString()));
//   info.port = server.port(); info.password = server.password();
//
// Every wait is bounded; the destructor stops qemu and removes its files.
// qemu also ends with the test process, however that ends.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class QProcess;

class SpiceServer
{
public:
    struct Options
    {
        // Also listen with TLS on tlsPort(), beside the plain port.
        bool tls = false;
        // A raw disk image (a boot sector and what follows) to boot from; none by default.
        QByteArray bootImage;
        // qemu reports the input it receives (keys, buttons, pointer) and
        // the display configurations a client asks for, one line each, in
        // inputTrace().
        bool traceInput = false;
        // Offer the guest an absolute pointer (a USB tablet), so that the
        // client's pointer mode is absolute.
        bool tablet = false;
    };

    SpiceServer();
    ~SpiceServer();

    SpiceServer(const SpiceServer&) = delete;
    SpiceServer& operator=(const SpiceServer&) = delete;

    /// True once every port accepts connections; on false errorString()
    /// says why and nothing is left running.
    bool start(const Options& options);
    bool start() { return start(Options()); }
    void stop();
    QString errorString() const;

    quint16 port() const;
    /// 0 without TLS.
    quint16 tlsPort() const;
    QString password() const;
    /// The PEM text of the CA that signed the server's certificate, and the
    /// certificate's subject as the SPICE client checks it.
    QString caCertificate() const;
    QString certificateSubject() const;
    /// The PEM text of a CA that signed nothing of this server.
    QString otherCaCertificate();

    /// A loopback port that nothing listens on.
    static quint16 unusedPort();

    /// The input lines qemu reported since start() or the last
    /// clearInputTrace(), without qemu's other output (with traceInput).
    QStringList inputTrace();
    void clearInputTrace();

private:
    bool _fail(const QString& error);
    bool _makeCertificates();
    bool _activateTablet();

    QTemporaryDir _dir;
    QProcess* _qemu = nullptr;
    QString _error;
    quint16 _port = 0;
    quint16 _tlsPort = 0;
    QString _password;
    QStringList _trace;
    QByteArray _output;
};
