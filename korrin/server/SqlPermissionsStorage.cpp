#include "SqlPermissionsStorage.h"

#include "Constants.h"
#include "LogCategories.h"
#include "SqlDatabase.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QReadLocker>
#include <QSqlRecord>
#include <QWriteLocker>

#include <openssl/evp.h>

#include <atomic>

namespace Korrin
{

using Server::lcKorrinAcl;

namespace
{
const QString Pbkdf2Tag = QStringLiteral("pbkdf2-sha256");
const int SaltBytes = 20;
// The size of one SHA-256 output, so the derivation needs a single PBKDF2 block. _verify also uses
// it to recognise a damaged digest.
const int DigestBytes = 32;
// Bounds for the iteration count read back from a stored row, so that a
// damaged row can neither disable the derivation nor stall a login.
const int MinIterations = 1000;
const int MaxIterations = 10000000;

// Atomic because checks in several threads may derive keys at the same time under the read lock.
std::atomic<quint64> derivations{ 0 };

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    // QRandomGenerator::system() draws from the operating system's
    // cryptographically secure source.
    QRandomGenerator* random = QRandomGenerator::system();
    for (int i = 0; i < count; i += int(sizeof(quint32))) {
        const quint32 word = random->generate();
        // Takes each word apart from its lowest byte up: 0x11223344 gives 44, 33, 22, 11. The
        // second condition stops inside the last word when count is not a multiple of four; the 20
        // bytes of a salt use exactly five words.
        for (int j = 0; j < int(sizeof(quint32)) && i + j < count; ++j) {
            bytes[i + j] = char((word >> (8 * j)) & 0xff);
        }
    }
    return bytes;
}

// PBKDF2-HMAC-SHA256 (RFC 8018). OpenSSL's derivation gives the same bytes as
// Qt's QPasswordDigestor in a fraction of the time, which every login pays.
QByteArray pbkdf2Sha256(const QString& password, const QByteArray& salt, int iterations)
{
    ++derivations;
    const QByteArray secret = password.toUtf8();
    QByteArray key(DigestBytes, Qt::Uninitialized);
    const int ok = PKCS5_PBKDF2_HMAC(secret.constData(), secret.size(),
                                     reinterpret_cast<const unsigned char*>(salt.constData()), salt.size(),
                                     iterations, EVP_sha256(), key.size(),
                                     reinterpret_cast<unsigned char*>(key.data()));
    // An empty result marks a failed derivation; _verify checks the size before comparing, so it
    // matches nothing.
    return ok == 1 ? key : QByteArray();
}
} // namespace

const int SqlPermissionsStorage::Pbkdf2Iterations = 100000;

// The lock must be recursive, since userRenamed holds it for writing while it calls
// setCredentials, which locks it again. Loading needs no lock, as no other thread can know the
// object yet.
SqlPermissionsStorage::SqlPermissionsStorage(const QString& databasePath)
    : QObject(nullptr), _lock(QReadWriteLock::Recursive), _standIn(_newStandIn()),
      _database(new SqlDatabase(databasePath))
{
    _load();
}

SqlPermissionsStorage::~SqlPermissionsStorage()
{
    delete _database;
}

void SqlPermissionsStorage::_load()
{
    QList<QSqlRecord> records;
    _database->executeQuery(QStringLiteral("SELECT * FROM %1;").arg(TableAuth), QList<QVariant>(), &records);
    for (const QSqlRecord& record : qAsConst(records)) {
        const QString name = record.value(QStringLiteral("userName")).toString();
        const QString digest = record.value(QStringLiteral("password")).toString();
        const QString salt = record.value(QStringLiteral("salt")).toString();
        if (name.isEmpty() || digest.isEmpty()) {
            qCWarning(lcKorrinAcl).noquote() << tr("Empty username or password in authentication database");
            break;
        }
        if (_users.contains(name)) {
            qCWarning(lcKorrinAcl).noquote() << tr("Duplicate username \"%1\" in authentication database").arg(name);
            break;
        }
        _users.insert(name, Credentials(digest, salt));
    }

    records.clear();
    // The join leaves out keys whose userId matches no user.
    _database->executeQuery(QStringLiteral("SELECT key, name FROM %1, %2 WHERE %1.userId = %2.id;")
                                .arg(TableApiKeys, TableUsers),
                            QList<QVariant>(), &records);
    for (const QSqlRecord& record : qAsConst(records)) {
        const QString key = record.value(QStringLiteral("key")).toString();
        const QString name = record.value(QStringLiteral("name")).toString();
        if (key.isEmpty() || name.isEmpty()) {
            qCWarning(lcKorrinAcl).noquote() << tr("Empty username or API key in authentication database");
            break;
        }
        if (_apiKeys.contains(key)) {
            qCWarning(lcKorrinAcl).noquote()
                << tr("Duplicate API key \"%1\" in authentication database").arg(maskSecret(key));
            continue;
        }
        _apiKeys.insert(key);
    }
}

bool SqlPermissionsStorage::checkPermissions(const QString& name, const QString& password, bool isApiKey)
{
    // A copy that outlives the read lock, so that _upgrade can later tell whether the row is still
    // the one that was checked.
    Credentials stored;
    {
        QReadLocker locker(&_lock);
        if (isApiKey) {
            if (_apiKeys.contains(name)) {
                return true;
            }
            qCDebug(lcKorrinAcl).noquote() << tr("Invalid API key \"%1\"").arg(maskSecret(name));
            return false;
        }
        const auto it = _users.constFind(name);
        if (it == _users.constEnd()) {
            refuse(password);
            qCDebug(lcKorrinAcl).noquote() << tr("Unknown user \"%1\"").arg(name);
            return false;
        }
        stored = it.value();
        if (!_verify(password, stored)) {
            qCDebug(lcKorrinAcl).noquote() << tr("Invalid password given for user \"%1\"").arg(name);
            return false;
        }
    }
    // This has to wait until the read lock is released: _upgrade locks for writing, and a
    // QReadWriteLock cannot go from read to write in one thread, even in recursive mode.
    if (_isLegacy(stored.first)) {
        _upgrade(name, password, stored);
    }
    return true;
}

bool SqlPermissionsStorage::refuse(const QString& password) const
{
    return _verify(password, _standIn);
}

quint64 SqlPermissionsStorage::derivationCount()
{
    return derivations;
}

void SqlPermissionsStorage::_upgrade(const QString& name, const QString& password, const Credentials& verified)
{
    // A user removed in the meantime is covered by the comparison too: the lookup then gives an
    // empty pair, which differs from the verified one, and no entry comes back to life.
    QWriteLocker locker(&_lock);
    // Somebody may have set a new password since the check; keep theirs.
    if (_users.value(name) != verified) {
        return;
    }
    const QString salt = _newSalt();
    const QString digest = hashPassword(password, salt);
    const qlonglong result = _database->executeQuery(
        QStringLiteral("UPDATE %1 SET password=?, salt=? WHERE userName=?").arg(TableAuth),
        QList<QVariant>() << digest << salt << name);
    // The login stays valid when the write fails. Memory keeps the legacy digest, so the next
    // successful check tries the upgrade again.
    if (result == -1) {
        qCWarning(lcKorrinAcl).noquote() << tr("Could not upgrade the stored password of user %1").arg(name);
        return;
    }
    _users.insert(name, Credentials(digest, salt));
}

QString SqlPermissionsStorage::hashPassword(const QString& password, const QString& salt) const
{
    // The salt is decoded from its hexadecimal text to raw bytes, exactly as _verify does; the two
    // must agree or no stored password would match.
    const QByteArray key = pbkdf2Sha256(password, QByteArray::fromHex(salt.toLatin1()), Pbkdf2Iterations);
    return QStringLiteral("%1$%2$%3").arg(Pbkdf2Tag).arg(Pbkdf2Iterations).arg(QString::fromLatin1(key.toHex()));
}

bool SqlPermissionsStorage::_isLegacy(const QString& digest)
{
    return !digest.startsWith(Pbkdf2Tag + QLatin1Char('$'));
}

QString SqlPermissionsStorage::_legacyDigest(const QString& password, const QString& salt)
{
    // The salt enters as text in front of the password, not decoded as in the current form. toHex
    // writes lower-case digits, and the comparison in _verify is exact.
    return QString::fromLatin1(
        QCryptographicHash::hash((salt + password).toUtf8(), QCryptographicHash::Sha1).toHex());
}

bool SqlPermissionsStorage::_verify(const QString& password, const Credentials& stored) const
{
    const QString& digest = stored.first;
    const QString& salt = stored.second;
    if (_isLegacy(digest)) {
        // A SHA-1 is next to free: the row pays the derivation of a current
        // one, or the speed of its refusals would single it out.
        refuse(password);
        return constantTimeEquals(_legacyDigest(password, salt).toLatin1(), digest.toLatin1());
    }
    // For "pbkdf2-sha256$100000$" followed by 64 hexadecimal digits, the split gives three parts,
    // the count 100000 and a 32-byte key. With another number of parts ok stays false, and toInt
    // also clears it for text that is no number or overflows an int.
    const QStringList parts = digest.split(QLatin1Char('$'));
    bool ok = false;
    const int iterations = parts.size() == 3 ? parts.at(1).toInt(&ok) : 0;
    const QByteArray expected = parts.size() == 3 ? QByteArray::fromHex(parts.at(2).toLatin1()) : QByteArray();
    if (!ok || iterations < MinIterations || iterations > MaxIterations || expected.size() != DigestBytes) {
        // A damaged row matches nothing, at the usual cost.
        refuse(password);
        return false;
    }
    const QByteArray key = pbkdf2Sha256(password, QByteArray::fromHex(salt.toLatin1()), iterations);
    return key.size() == DigestBytes && constantTimeEquals(key, expected);
}

QString SqlPermissionsStorage::_newSalt()
{
    return QString::fromLatin1(randomBytes(SaltBytes).toHex());
}

SqlPermissionsStorage::Credentials SqlPermissionsStorage::_newStandIn()
{
    // The form and size of a stored row, with a key that no password is
    // known to derive to.
    const QString digest = QStringLiteral("%1$%2$%3")
                               .arg(Pbkdf2Tag)
                               .arg(Pbkdf2Iterations)
                               .arg(QString::fromLatin1(randomBytes(DigestBytes).toHex()));
    return Credentials(digest, _newSalt());
}

bool SqlPermissionsStorage::constantTimeEquals(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    unsigned char diff = 0;
    for (int i = 0; i < a.size(); ++i) {
        // OR never clears a bit, so one difference anywhere (0x41 against 0x43 leaves 0x02) keeps
        // diff nonzero to the end. Returning at the first mismatch would reveal its position
        // through the running time.
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    }
    return diff == 0;
}

QString SqlPermissionsStorage::maskSecret(const QString& secret)
{
    const QString mask = QStringLiteral("****");
    // Short secrets would be half revealed by their last four characters.
    if (secret.size() <= 8) {
        return mask;
    }
    return mask + secret.right(4);
}

bool SqlPermissionsStorage::setCredentials(const QString& name, const QString& password, const QString& previousName)
{
    QWriteLocker locker(&_lock);

    // With a previous name this is a rename, and the password argument is ignored.
    if (!previousName.isEmpty()) {
        if (name == previousName) {
            return true;
        }
        if (_users.contains(name)) {
            // Credentials were already stored under the new name (the rename
            // arrived after them): they are the newer ones, so drop the old row
            // instead of renaming it onto them.
            if (_database->executeQuery(QStringLiteral("DELETE FROM %1 WHERE userName=?").arg(TableAuth),
                                        QList<QVariant>() << previousName) == -1) {
                return false;
            }
            _users.remove(previousName);
            return true;
        }
        if (_database->executeQuery(QStringLiteral("UPDATE %1 SET userName=? WHERE userName=?").arg(TableAuth),
                                    QList<QVariant>() << name << previousName) == -1) {
            return false;
        }
        // Only a name with a stored row moves: an empty entry would later be
        // updated in place although no row exists for it.
        if (_users.contains(previousName)) {
            _users.insert(name, _users.take(previousName));
        }
        return true;
    }

    const QString salt = _newSalt();
    const QString digest = hashPassword(password, salt);
    // Memory decides between update and insert, so _users must hold exactly the names that have a
    // row. Both statements take digest, salt and name in that order, which lets them share one
    // value list.
    const QString statement = _users.contains(name)
        ? QStringLiteral("UPDATE %1 SET password=?, salt=? WHERE userName=?").arg(TableAuth)
        : QStringLiteral("INSERT INTO %1 (password, salt, userName) VALUES (?, ?, ?)").arg(TableAuth);
    if (_database->executeQuery(statement, QList<QVariant>() << digest << salt << name) == -1) {
        return false;
    }
    _users.insert(name, Credentials(digest, salt));
    return true;
}

void SqlPermissionsStorage::userRenamed(QString oldName, QString newName)
{
    QWriteLocker locker(&_lock);
    const QString digest = _users.value(oldName).first;
    if (!digest.isEmpty()) {
        // The digest only fills the password parameter, which a rename does not use; nothing is
        // hashed again.
        setCredentials(newName, digest, oldName);
    }
}

void SqlPermissionsStorage::userRemoved(QString name)
{
    QWriteLocker locker(&_lock);
    if (!_users.contains(name)) {
        return;
    }
    // The row goes first; memory follows only when it is gone, so the table
    // and the checks never disagree.
    if (_database->executeQuery(QStringLiteral("DELETE FROM %1 WHERE userName=?").arg(TableAuth),
                                QList<QVariant>() << name) == -1) {
        return;
    }
    _users.remove(name);
}

void SqlPermissionsStorage::apiKeyAdded(QString key)
{
    // No SQL runs here or in apiKeyRemoved: the slots change only the set that checkPermissions
    // consults, and the table is read just once, in _load. Adding a known key or removing an
    // unknown one has no effect.
    QWriteLocker locker(&_lock);
    _apiKeys.insert(key);
}

void SqlPermissionsStorage::apiKeyRemoved(QString key)
{
    QWriteLocker locker(&_lock);
    _apiKeys.remove(key);
}

} // namespace Korrin
