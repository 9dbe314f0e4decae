/*
 * Moves access-control lists between the table "acls" and the base class: loading turns rows into
 * entries, and each change to an entry becomes one SQL statement. Column names are constants
 * written into the statement text, while the values travel apart from it and are bound to the "?"
 * markers. Everything goes through SqlDatabase::executeQuery, whose -1 is the failure signal:
 * loading throws on it, the other methods log it and return false.
 */
#include "SqlACLStorage.h"

#include <korrin/AccessRightsHelper.h>
#include "Constants.h"
#include "LogCategories.h"
#include "SqlDatabase.h"

#include <QSqlRecord>

#include <stdexcept>

namespace Korrin
{

using Server::lcKorrinAcl;

SqlACLStorage::SqlACLStorage(SqlDatabase* database, QObject* parent) : ACLStorage(parent), _database(database) {}

void SqlACLStorage::_storageLoad()
{
    QList<QSqlRecord> records;
    if (_database->executeQuery(QStringLiteral("SELECT * FROM acls"), QList<QVariant>(), &records) == -1) {
        throw std::runtime_error("SqlACLStorage: Unable to read Access Control List from database.");
    }
    for (const QSqlRecord& record : qAsConst(records)) {
        AccessControlList acl;
        acl.target = record.value(ColumnAclTarget).toString();
        acl.subject = record.value(ColumnAclSubject).toString();
        // Skipping empty parts turns an empty rights text into an empty list, and "a  b" with two
        // blanks into just "a" and "b", so no empty name reaches the rights helper.
        const QStringList names =
            record.value(ColumnAclRights).toString().split(AclRightsSeparator, Qt::SkipEmptyParts);
        acl.rights = _rightsHelper->rightsFromNameList(names);
        acl.hSetId = record.value(ColumnAclHSetId).toLongLong();
        _insertACL(acl, false);
    }
}

bool SqlACLStorage::_storageAddAcl(const AccessControlList& acl)
{
    // One arg call with four strings fills %1 to %4 in a single pass. The bound values must keep
    // the order of the columns, because markers are matched by position.
    if (_database->executeQuery(QStringLiteral("INSERT INTO acls (%1, %2, %3, %4) VALUES (?, ?, ?, ?)")
                                    .arg(ColumnAclTarget, ColumnAclSubject, ColumnAclRights, ColumnAclHSetId),
                                QList<QVariant>() << acl.target << acl.subject
                                                  << _rightsHelper->nameStringFromRights(acl.rights)
                                                  << qlonglong(acl.hSetId))
        == -1) {
        qCCritical(lcKorrinAcl).noquote()
            << tr("An error occured while trying to add Access Control List for key'%1/%2' into database.")
                   .arg(acl.target, acl.subject);
        return false;
    }
    return true;
}

bool SqlACLStorage::_storageUpdateAcl(const AccessControlList& acl)
{
    // The new values come first and the key pair last, unlike in the insert. An update that
    // matches no row still returns true, since executeQuery gives -1 for errors alone.
    if (_database->executeQuery(QStringLiteral("UPDATE acls SET %1=?, %2=? WHERE %3=? AND %4=?")
                                    .arg(ColumnAclRights, ColumnAclHSetId, ColumnAclTarget, ColumnAclSubject),
                                QList<QVariant>() << _rightsHelper->nameStringFromRights(acl.rights)
                                                  << qlonglong(acl.hSetId) << acl.target << acl.subject)
        == -1) {
        qCCritical(lcKorrinAcl).noquote()
            << tr("An error occured while trying to update Access Control List for key'%1/%2' into database.")
                   .arg(acl.target, acl.subject);
        return false;
    }
    return true;
}

bool SqlACLStorage::_storageRemoveAcl(const QString& target, const QString& subject)
{
    if (_database->executeQuery(
            QStringLiteral("DELETE FROM acls WHERE %1=? AND %2=?").arg(ColumnAclTarget, ColumnAclSubject),
            QList<QVariant>() << target << subject)
        == -1) {
        qCCritical(lcKorrinAcl).noquote()
            << tr("An error occured while trying to delete Access Control List for key '%1/%2' from database.")
                   .arg(target, subject);
        return false;
    }
    return true;
}

bool SqlACLStorage::_storageRemoveSubject(const QString& subject)
{
    // Matching on the subject alone removes its rows for every target in one statement, so a
    // failed delete leaves them all in place. A subject without rows counts as success.
    if (_database->executeQuery(QStringLiteral("DELETE FROM acls WHERE %1=?").arg(ColumnAclSubject),
                                QList<QVariant>() << subject)
        == -1) {
        qCCritical(lcKorrinAcl).noquote()
            << tr("An error occured while trying to delete Access Control List for subject %1 from database.")
                   .arg(subject);
        return false;
    }
    return true;
}

} // namespace Korrin
