/*
 * Reads and checks how the consoles can be reached. Without a consoleHost, load gives plain
 * loopback settings; with one it demands TLS, going through host, ports, the three PEM files and
 * the certificate checks, and then writes copies of those files for qemu. It stops at the first
 * problem with a text for the user, and the result holds the defaults until everything has
 * succeeded. The OpenSSL helpers own their objects through smart pointers and clear the library's
 * error queue after failures that are expected, so that later OpenSSL calls do not come across old
 * errors.
 */
#include <localmaster/entity/ConsoleSettings.h>

#include <QDir>
#include <QFile>
#include <QHostInfo>
#include <QRegularExpression>
#include <QSettings>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <memory>
#include <vector>

namespace LocalMaster
{

namespace
{

const char* const LoopbackHost = "127.0.0.1";

// The copies qemu reads, under the names it looks for.
const char* const CaFileName = "ca-cert.pem";
const char* const CertFileName = "server-cert.pem";
const char* const KeyFileName = "server-key.pem";

struct X509Deleter
{
    void operator()(X509* certificate) const { X509_free(certificate); }
};
struct KeyDeleter
{
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct StoreDeleter
{
    void operator()(X509_STORE* store) const { X509_STORE_free(store); }
};
struct StoreContextDeleter
{
    void operator()(X509_STORE_CTX* context) const { X509_STORE_CTX_free(context); }
};
// Frees the stack alone, not the certificates on it: those still belong to the Certificates they
// were taken from, and freeing them here too would release them twice.
struct StackDeleter
{
    void operator()(STACK_OF(X509) * stack) const { sk_X509_free(stack); }
};
using Certificate = std::unique_ptr<X509, X509Deleter>;
using Certificates = std::vector<Certificate>;

// A key file that asks for a pass phrase is refused, never prompted for.
int noPassPhrase(char*, int, int, void*)
{
    // Having a callback at all is what matters: without one OpenSSL falls back to its own, which
    // asks on the terminal and would block the daemon.
    return 0;
}

// Every certificate of PEM text, in their order.
Certificates readCertificates(const QByteArray& pem)
{
    // Reads until OpenSSL finds no further certificate. That is the end of the text or a block it
    // cannot parse, so certificates after a broken block are not included; text without any gives
    // an empty list.
    Certificates certificates;
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.constData(), pem.size()), &BIO_free);
    while (bio) {
        X509* certificate = PEM_read_bio_X509(bio.get(), nullptr, noPassPhrase, nullptr);
        if (!certificate) {
            break;
        }
        certificates.emplace_back(certificate);
    }
    // The end of the text leaves an error behind.
    ERR_clear_error();
    return certificates;
}

// Null when the text holds no private key that can be read without a pass phrase; load turns that
// into its error.
std::unique_ptr<EVP_PKEY, KeyDeleter> readKey(const QByteArray& pem)
{
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.constData(), pem.size()), &BIO_free);
    EVP_PKEY* key = bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, noPassPhrase, nullptr) : nullptr;
    ERR_clear_error();
    return std::unique_ptr<EVP_PKEY, KeyDeleter>(key);
}

// Empty when certificate chains to one of authorities (through the
// certificates of chain), else why not.
QString verificationError(X509* certificate, const Certificates& chain, const Certificates& authorities)
{
    std::unique_ptr<X509_STORE, StoreDeleter> store(X509_STORE_new());
    std::unique_ptr<X509_STORE_CTX, StoreContextDeleter> context(X509_STORE_CTX_new());
    std::unique_ptr<STACK_OF(X509), StackDeleter> untrusted(sk_X509_new_null());
    if (!store || !context || !untrusted) {
        return QStringLiteral("out of memory");
    }
    // The store takes its own reference to each authority, so the caller's list stays the owner of
    // its certificates.
    for (const Certificate& authority : authorities) {
        X509_STORE_add_cert(store.get(), authority.get());
    }
    // These certificates may only serve as links; being in the list does not make them an
    // authority. With a server certificate issued by an intermediate, the intermediate comes from
    // chain and the root from authorities.
    for (const Certificate& link : chain) {
        sk_X509_push(untrusted.get(), link.get());
    }
    if (X509_STORE_CTX_init(context.get(), store.get(), certificate, untrusted.get()) != 1) {
        return QStringLiteral("out of memory");
    }
    // OpenSSL compares the validity dates as well, so an expired certificate is refused here, when
    // the settings are loaded.
    const bool verified = X509_verify_cert(context.get()) == 1;
    const int error = X509_STORE_CTX_get_error(context.get());
    ERR_clear_error();
    return verified ? QString() : QString::fromUtf8(X509_verify_cert_error_string(error));
}

// The certificates as PEM text, and nothing else their file may hold.
QByteArray pemText(const Certificates& certificates)
{
    // Writes the parsed certificates out again, which drops whatever else stood in the file, such
    // as comments or a key. A failed write gives an empty result, which load reports as an error.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
    for (const Certificate& certificate : certificates) {
        if (!bio || PEM_write_bio_X509(bio.get(), certificate.get()) != 1) {
            return QByteArray();
        }
    }
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    // The memory belongs to the BIO and goes with it on return, so the bytes are copied here.
    return QByteArray(data, int(size));
}

// An address is looked for among the certificate's IP addresses and a name among its host names;
// the two are separate kinds of entry, so isAddress must match the form of host.
bool namesHost(X509* certificate, const QString& host, bool isAddress)
{
    const QByteArray name = host.toUtf8();
    const int named = isAddress ? X509_check_ip_asc(certificate, name.constData(), 0)
                                : X509_check_host(certificate, name.constData(), size_t(name.size()), 0, nullptr);
    // Both checks can also give a negative number for an error, which a plain truth test would
    // take for a match.
    return named == 1;
}

// The subject as SPICE clients parse it: key=value pairs in the
// certificate's order, joined by commas.
QString spiceSubject(X509* certificate)
{
    // Builds text such as "O=Lab,CN=a\,b" for an organisation Lab and a common name "a,b". The
    // order of the entries is kept because clients compare the subject in sequence.
    const X509_NAME* name = X509_get_subject_name(certificate);
    QStringList pairs;
    for (int i = 0; name && i < X509_NAME_entry_count(name); ++i) {
        const X509_NAME_ENTRY* entry = X509_NAME_get_entry(name, i);
        const ASN1_OBJECT* object = X509_NAME_ENTRY_get_object(entry);
        const int nid = OBJ_obj2nid(object);
        QString key;
        // Attributes known to OpenSSL get their short name, such as CN; others are written as
        // their dotted number.
        if (nid != NID_undef) {
            key = QString::fromLatin1(OBJ_nid2sn(nid));
        } else {
            char text[128];
            OBJ_obj2txt(text, sizeof(text), object, 1);
            key = QString::fromLatin1(text);
        }
        unsigned char* utf8 = nullptr;
        // OpenSSL allocates the converted text, so it is freed after the copy. A failed conversion
        // has a negative length and leaves the value empty.
        const int length = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(entry));
        QString value = length >= 0 ? QString::fromUtf8(reinterpret_cast<const char*>(utf8), length) : QString();
        OPENSSL_free(utf8);
        // Backslashes have to be doubled before commas are escaped. The other way round, the
        // backslash added before a comma would itself be doubled and the comma would split the
        // value again.
        value.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        value.replace(QLatin1Char(','), QLatin1String("\\,"));
        pairs << key + QLatin1Char('=') + value;
    }
    return pairs.join(QLatin1Char(','));
}

// False only when the file cannot be opened. An empty file passes and is refused later, when no
// PEM block is found in it.
bool readFile(const QString& path, QByteArray* bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    *bytes = file.readAll();
    return true;
}

// A file of the master's alone, whatever was there before.
bool writePrivateFile(const QString& path, const QByteArray& bytes)
{
    // Removing the old file first makes NewOnly succeed, and the new one does not inherit the old
    // permissions or follow a link left under that name. The permissions are narrowed before the
    // first byte is written.
    QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)
        || !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner)) {
        return false;
    }
    // The flush makes buffered bytes reach the system now, so a full disk shows up as a failure
    // here instead of going unnoticed on close.
    return file.write(bytes) == bytes.size() && file.flush();
}

// "first-last" or one port.
bool parsePorts(const QString& text, quint16* first, quint16* last)
{
    // Accepts "5900" as first and last port alike, and "5900 - 5999" with blanks. At most five
    // digits are matched, so the conversion to a number cannot overflow.
    static const QRegularExpression range(QStringLiteral("^\\s*(\\d{1,5})\\s*(?:-\\s*(\\d{1,5})\\s*)?$"));
    const QRegularExpressionMatch match = range.match(text);
    if (!match.hasMatch()) {
        return false;
    }
    const uint from = match.captured(1).toUInt();
    const uint to = match.captured(2).isEmpty() ? from : match.captured(2).toUInt();
    // Refuses "0", "70000" and "6000-5900". An upper bound on the first port is not needed, since
    // it may not exceed the last one.
    if (from < 1 || to > 65535 || from > to) {
        return false;
    }
    *first = quint16(from);
    *last = quint16(to);
    return true;
}

} // namespace

// The settings without TLS: consoles on the loopback address only.
ConsoleSettings::ConsoleSettings() :
    _host(QLatin1String(LoopbackHost)), _address(QHostAddress::LocalHost)
{
}

// The keys are looked up in whatever group settings has open. result and error must not be null;
// error is written only on failure.
bool ConsoleSettings::load(QSettings& settings, const QString& x509Directory, ConsoleSettings* result,
                           QString* error)
{
    const auto fail = [error](const QString& text) {
        *error = text;
        return false;
    };
    *result = ConsoleSettings();
    const QString host = settings.value(QStringLiteral("consoleHost")).toString().trimmed();
    if (host.isEmpty()) {
        // With no host the other console keys are not even read, so mistakes in them go unreported
        // until consoleHost is set.
        return true;
    }

    // Collected in a separate object and copied to result at the very end, so a failure halfway
    // leaves no mixture of both.
    ConsoleSettings tls;
    tls._tls = true;
    tls._host = host;
    QHostAddress address;
    // Tells a literal address from a name. The answer is needed again below, to choose how the
    // certificate is compared with the host.
    const bool isAddress = address.setAddress(host);
    if (!isAddress) {
        // The lookup blocks until the name is resolved. A name without any address gives a null
        // address and with it the error.
        address = listenAddress(QHostInfo::fromName(host).addresses());
        if (address.isNull()) {
            return fail(QStringLiteral("consoleHost %1 is neither an address nor a name of this machine").arg(host));
        }
    }
    tls._address = address;
    // The default range goes through the same parser as a configured one, as text.
    if (!parsePorts(settings.value(QStringLiteral("consolePorts"),
                                   QStringLiteral("%1-%2").arg(DefaultFirstPort).arg(DefaultLastPort))
                        .toString(),
                    &tls._firstPort, &tls._lastPort)) {
        return fail(QStringLiteral("consolePorts must be a port or a range of ports such as %1-%2")
                        .arg(DefaultFirstPort)
                        .arg(DefaultLastPort));
    }

    QByteArray caPem;
    QByteArray certPem;
    QByteArray keyPem;
    const struct
    {
        const char* key;
        QByteArray* bytes;
    } files[] = { { "consoleCaFile", &caPem }, { "consoleCertFile", &certPem }, { "consoleKeyFile", &keyPem } };
    // All three files are required once a host is set, and the error names the key that is missing
    // or whose file cannot be read.
    for (const auto& file : files) {
        const QString path = settings.value(QLatin1String(file.key)).toString();
        if (path.isEmpty()) {
            return fail(QStringLiteral("consoleHost needs %1 too").arg(QLatin1String(file.key)));
        }
        if (!readFile(path, file.bytes)) {
            return fail(QStringLiteral("%1: cannot read %2").arg(QLatin1String(file.key), path));
        }
    }
    const Certificates authorities = readCertificates(caPem);
    // What clients get is the authority's certificates alone.
    caPem = pemText(authorities);
    if (authorities.empty() || caPem.isEmpty()) {
        return fail(QStringLiteral("consoleCaFile holds no PEM certificate"));
    }
    Certificates chain = readCertificates(certPem);
    if (chain.empty()) {
        return fail(QStringLiteral("consoleCertFile holds no PEM certificate"));
    }
    // The first certificate of the file is taken as the server's, the rest as its intermediates.
    // Moving it out leaves a null entry at the front, which must be erased before chain goes to
    // verificationError.
    const Certificate server = std::move(chain.front());
    chain.erase(chain.begin());
    const auto key = readKey(keyPem);
    if (!key) {
        return fail(QStringLiteral("consoleKeyFile holds no PEM private key (an encrypted key cannot be used)"));
    }
    const QString unverified = verificationError(server.get(), chain, authorities);
    if (!unverified.isEmpty()) {
        return fail(QStringLiteral("consoleCertFile does not verify against consoleCaFile: %1").arg(unverified));
    }
    // A mismatch leaves an entry in OpenSSL's error queue, which is removed before returning.
    if (X509_check_private_key(server.get(), key.get()) != 1) {
        ERR_clear_error();
        return fail(QStringLiteral("consoleKeyFile is not the key of consoleCertFile"));
    }
    // Compares the host as configured, not the address it resolved to: a certificate that names
    // only the address does not do for a host given by name.
    if (!namesHost(server.get(), host, isAddress)) {
        return fail(QStringLiteral("consoleCertFile does not name %1").arg(host));
    }

    // qemu reads the copies; only the master reads the folder.
    const QDir directory(x509Directory);
    // Nothing is written before all checks have passed. The folder is closed to others before the
    // files go in, and each step runs only if the one before succeeded. The server file is copied
    // as it was read, so qemu gets the intermediates along with the server's certificate.
    if (!QDir().mkpath(x509Directory)
        || !QFile::setPermissions(x509Directory, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
        || !writePrivateFile(directory.filePath(QLatin1String(CaFileName)), caPem)
        || !writePrivateFile(directory.filePath(QLatin1String(CertFileName)), certPem)
        || !writePrivateFile(directory.filePath(QLatin1String(KeyFileName)), keyPem)) {
        return fail(QStringLiteral("cannot write the consoles' certificates to %1").arg(x509Directory));
    }
    tls._x509Directory = x509Directory;
    tls._caCertificate = QString::fromUtf8(caPem);
    tls._certificateSubject = spiceSubject(server.get());
    *result = tls;
    return true;
}

// Prefers the first IPv4 address wherever it is in the list, so an IPv6 address followed by an
// IPv4 one gives the latter. With IPv6 only the first is taken, and an empty list gives a null
// address, which load treats as a failed lookup.
QHostAddress ConsoleSettings::listenAddress(const QList<QHostAddress>& addresses)
{
    for (const QHostAddress& address : addresses) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol) {
            return address;
        }
    }
    return addresses.isEmpty() ? QHostAddress() : addresses.first();
}

bool ConsoleSettings::isTls() const
{
    return _tls;
}

QString ConsoleSettings::host() const
{
    return _host;
}

QHostAddress ConsoleSettings::address() const
{
    return _address;
}

quint16 ConsoleSettings::firstPort() const
{
    return _firstPort;
}

quint16 ConsoleSettings::lastPort() const
{
    return _lastPort;
}

// Set only once load has written the copies there, so it goes together with isTls.
QString ConsoleSettings::x509Directory() const
{
    return _x509Directory;
}

// The PEM text of the authorities as rewritten by pemText, the same bytes as in the copy for qemu.
QString ConsoleSettings::caCertificate() const
{
    return _caCertificate;
}

QString ConsoleSettings::certificateSubject() const
{
    return _certificateSubject;
}

} // namespace LocalMaster
