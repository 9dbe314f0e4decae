/*
 * Makes certificate and key files by running the openssl program, with one bounded runner beneath
 * both public methods. An authority takes one run, a server certificate two: a signing request
 * with a new key, then the authority's signature over it. The authority's files must therefore
 * exist before a server certificate is made. A failed step returns false with the reason in error,
 * and no later step runs.
 */
#include "TestCertificates.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace
{

// Milliseconds for one wait. A failing run can wait twice, once for the result and once after the
// kill.
const int OpensslTimeoutMs = 20000;

// With -nodes the key is written unencrypted, so openssl never stops to ask for a passphrase.
QStringList newKey(const QString& key)
{
    return { QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
             QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
             key };
}

} // namespace

bool TestCertificates::_openssl(const QStringList& arguments, QString* error)
{
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"), arguments);
    // The wait also fails when openssl could not be started. The exit code means something only
    // after a normal exit, so that is tested first.
    if (!openssl.waitForFinished(OpensslTimeoutMs) || openssl.exitStatus() != QProcess::NormalExit
        || openssl.exitCode() != 0) {
        // Killing and waiting again ends a run that timed out, so that readAll() below has
        // whatever it printed.
        openssl.kill();
        openssl.waitForFinished(OpensslTimeoutMs);
        *error = QStringLiteral("openssl %1 failed: %2")
                     .arg(arguments.join(QLatin1Char(' ')), QString::fromLocal8Bit(openssl.readAll()));
        return false;
    }
    return true;
}

bool TestCertificates::makeAuthority(const QString& certificate, const QString& key, const QString& subject,
                                     QString* error)
{
    return _openssl(QStringList{ QStringLiteral("req"), QStringLiteral("-x509") } + newKey(key)
                        + QStringList{ QStringLiteral("-out"), certificate, QStringLiteral("-days"),
                                       QStringLiteral("2"), QStringLiteral("-subj"), subject },
                    error);
}

bool TestCertificates::makeServerCertificate(const QString& certificate, const QString& key,
                                             const QString& authorityCertificate, const QString& authorityKey,
                                             const QString& subject, const QString& subjectAltName, QString* error)
{
    QTemporaryDir work;
    if (!work.isValid()) {
        *error = QStringLiteral("no temporary directory");
        return false;
    }
    const QString request = work.filePath(QStringLiteral("server.csr"));
    const QString extensions = work.filePath(QStringLiteral("server.ext"));
    QFile file(extensions);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(QStringLiteral("subjectAltName=%1\nextendedKeyUsage=serverAuth\n").arg(subjectAltName).toUtf8())
            < 0) {
        *error = QStringLiteral("cannot write %1").arg(extensions);
        return false;
    }
    // QFile buffers its writes; closing puts the extensions on disk before openssl reads them.
    file.close();
    // The && keeps the order: signing needs the request file from the first run. The serial file
    // goes into the temporary directory, so nothing is left beside the authority's files.
    return _openssl(QStringList{ QStringLiteral("req") } + newKey(key)
                        + QStringList{ QStringLiteral("-out"), request, QStringLiteral("-subj"), subject },
                    error)
        && _openssl({ QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), request,
                      QStringLiteral("-CA"), authorityCertificate, QStringLiteral("-CAkey"), authorityKey,
                      QStringLiteral("-CAcreateserial"), QStringLiteral("-CAserial"),
                      work.filePath(QStringLiteral("ca.srl")), QStringLiteral("-days"), QStringLiteral("2"),
                      QStringLiteral("-extfile"), extensions, QStringLiteral("-out"), certificate },
                    error);
}
