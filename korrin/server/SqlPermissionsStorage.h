#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPair>
#include <QReadWriteLock>
#include <QSet>
#include <QString>

namespace Korrin
{

class SqlDatabase;

/// The credential store of the authentication manager: the password
/// digests of the "auth" table and the set of valid API keys, loaded once
/// and kept current by the user manager's signals.
///
/// Passwords are stored as PBKDF2-HMAC-SHA256 digests, tagged with their
/// form and iteration count ("pbkdf2-sha256$<iterations>$<hex>") beside a
/// per-row random salt. Rows of the older form (the 40 hexadecimal digits of
/// SHA-1 over salt and password) still verify and are rewritten in the
/// current form at their next successful check.
///
/// A refused password costs one derivation whatever the reason: an unknown
/// name, a name without a stored password, a legacy or damaged row and a
/// wrong password are all checked against a key (a stand-in of the current
/// form, random for each storage, for the names that have none), so that
/// the time of a refusal does not tell which names are accounts.
class SqlPermissionsStorage : public QObject
{
    Q_OBJECT

public:
    /// Opens the database on path and loads the credentials.
    explicit SqlPermissionsStorage(const QString& databasePath);
    ~SqlPermissionsStorage() override;

    /// Whether name is a known API key (isApiKey) or a user whose stored
    /// digest matches password.
    bool checkPermissions(const QString& name, const QString& password, bool isApiKey);

    /// Costs what checking a wrong password costs (a derivation against the
    /// stand-in key) and returns false: for refusals decided before the
    /// password is looked at.
    bool refuse(const QString& password) const;

    /// The stored form of password with salt (a salt text as made by the
    /// storage: hexadecimal digits).
    QString hashPassword(const QString& password, const QString& salt) const;

    /// Stores a new password for name when previousName is empty; renames
    /// the credentials of previousName to name otherwise.
    bool setCredentials(const QString& name, const QString& password, const QString& previousName);

    /// Compares two byte strings in a time that depends only on their length.
    static bool constantTimeEquals(const QByteArray& a, const QByteArray& b);

    /// A secret (API key, session id) as it may appear in a log line: masked
    /// but for its last four characters, and fully masked when it is short.
    static QString maskSecret(const QString& secret);

    /// Iteration count of newly stored digests.
    static const int Pbkdf2Iterations;

    /// Key derivations this process has run so far.
    static quint64 derivationCount();

public slots:
    void userRenamed(QString oldName, QString newName);
    void userRemoved(QString name);
    void apiKeyAdded(QString key);
    void apiKeyRemoved(QString key);

private:
    typedef QPair<QString, QString> Credentials; // digest, salt

    void _load();
    static QString _newSalt();
    static Credentials _newStandIn();
    static QString _legacyDigest(const QString& password, const QString& salt);
    static bool _isLegacy(const QString& digest);
    bool _verify(const QString& password, const Credentials& stored) const;
    void _upgrade(const QString& name, const QString& password, const Credentials& verified);

    QReadWriteLock _lock;
    QHash<QString, Credentials> _users;
    QSet<QString> _apiKeys;
    // Checked in place of the credentials of a name that has none.
    const Credentials _standIn;
    SqlDatabase* _database;
};

} // namespace Korrin
