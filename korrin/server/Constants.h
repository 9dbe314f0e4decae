// Named strings shared by the framework's server components: settings and
// application keys, SQL table and column names, the separators and wildcards
// of the access-control model, target-type prefixes, servant identities and
// the names of the framework's own access rights.
//
// Statements put the table and column names into their text through
// %1-style placeholders; values are always bound, never spliced.

#pragma once

#include <QDir>
#include <QStandardPaths>
#include <QString>

namespace Korrin
{

// Settings and application properties.
const QString SettingsDefaultDb = QStringLiteral("defaultDb");
const QString DefaultDbFileName = QStringLiteral("korrin.db");
const QString AppConfigName = QStringLiteral("appConfigName");
const QString AppConfigOrganization = QStringLiteral("appConfigOrganization");
const QString AppConfigFilename = QStringLiteral("appConfigFilename");

/// The database file used when "defaultDb" is not set: "korrin.db" in the
/// daemon's own writable data directory (private to the daemon's user).
inline QString defaultDatabasePath()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(dir).filePath(DefaultDbFileName);
}

// SQL tables.
const QString TableUsers = QStringLiteral("users");
const QString TableAuth = QStringLiteral("auth");
const QString TableApiKeys = QStringLiteral("api_keys");

// Columns of "acls".
const QString ColumnAclTarget = QStringLiteral("target");
const QString ColumnAclSubject = QStringLiteral("subject");
const QString ColumnAclRights = QStringLiteral("rights");
const QString ColumnAclHSetId = QStringLiteral("hsetid");

// Columns of "hsets".
const QString ColumnHSetId = QStringLiteral("id");
const QString ColumnHSetRank = QStringLiteral("rank");
const QString ColumnHSetName = QStringLiteral("name");
const QString ColumnHSetDescription = QStringLiteral("description");

// Access-control model.
const QString AclRightsSeparator = QStringLiteral(" ");
const QString AclRightNameSeparator = QStringLiteral(".");
const QString AclTypeWildcard = QStringLiteral("*");
const QString AclGlobalWildcard = QStringLiteral("*");
const QString AclRightRoot = QStringLiteral("*");

// Target-type prefixes.
const QString AclTypeUser = QStringLiteral("u");
const QString AclTypeGroup = QStringLiteral("g");
const QString AclTypeApiKey = QStringLiteral("k");

// Servant identities and target names.
const QString UserManagerTarget = QStringLiteral("usermanager");
const QString HSetManagerIdentity = QStringLiteral("HSetManager");
const QString ACLManagerIdentity = QStringLiteral("ACLManager");

// Access-right names.
const QString RightUserAdd = QStringLiteral("korrin.usermanager.user.add");
const QString RightUserEdit = QStringLiteral("korrin.usermanager.user.edit");
const QString RightUserDelete = QStringLiteral("korrin.usermanager.user.delete");
const QString RightGroupAdd = QStringLiteral("korrin.usermanager.group.add");
const QString RightGroupEdit = QStringLiteral("korrin.usermanager.group.edit");
const QString RightGroupDelete = QStringLiteral("korrin.usermanager.group.delete");
const QString RightGroupUsersAdd = QStringLiteral("korrin.usermanager.group.users.add");
const QString RightGroupUsersRemove = QStringLiteral("korrin.usermanager.group.users.remove");
const QString RightApiKeyAdd = QStringLiteral("korrin.usermanager.apikey.add");
const QString RightApiKeyEdit = QStringLiteral("korrin.usermanager.apikey.edit");
const QString RightApiKeyDelete = QStringLiteral("korrin.usermanager.apikey.delete");
const QString RightUserSession = QStringLiteral("korrin.user.session");
const QString RightUserDisconnect = QStringLiteral("korrin.user.disconnect");
const QString RightUserPassword = QStringLiteral("korrin.user.password");
const QString RightUser = QStringLiteral("korrin.user");

} // namespace Korrin
