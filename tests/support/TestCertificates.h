// Certificates for TLS tests, made with openssl: a self-signed authority,
// and server certificates that an authority signs for a subject and the
// names (subject alternative names) a client checks. EC keys (P-256), PEM
// files, valid for two days; every run of openssl is bounded.
//
//   QString error;
//   QVERIFY2(TestCertificates::makeAuthority(dir.filePath("ca.pem"), dir.filePath("ca.key"),
//                                            "/CN=Caprona test CA", &error), qPrintable(error));
//   QVERIFY2(TestCertificates::makeServerCertificate(dir.filePath("server.pem"), dir.filePath("server.key"),
//                                                    dir.filePath("ca.pem"), dir.filePath("ca.key"),
//                                                    "/O=Caprona test/CN=127.0.0.1", "IP:127.0.0.1", &error),
//            qPrintable(error));
#pragma once

#include <QString>
#include <QStringList>

class TestCertificates
{
public:
    /// A self-signed authority's certificate and key; false, with error
    /// saying why, when openssl fails.
    static bool makeAuthority(const QString& certificate, const QString& key, const QString& subject,
                              QString* error);
    /// A server certificate and its key, signed by the authority;
    /// subjectAltName as openssl writes it ("IP:127.0.0.1", "DNS:host").
    static bool makeServerCertificate(const QString& certificate, const QString& key,
                                      const QString& authorityCertificate, const QString& authorityKey,
                                      const QString& subject, const QString& subjectAltName, QString* error);

private:
    static bool _openssl(const QStringList& arguments, QString* error);
};
