/*
 * Reads the hierarchical sets from the table "hsets" into the base class and writes additions,
 * updates and removals back as single SQL statements. A set is identified by the id the database
 * gives it on insert, and later updates and deletes select their row by that id. A failed read
 * throws, while a failed write is logged and reported through the return value.
 */
#include "SqlHSetStorage.h"

#include "Constants.h"
#include "LogCategories.h"
#include "SqlDatabase.h"

#include <QSqlRecord>

#include <stdexcept>

namespace Korrin
{

using Server::lcKorrinAcl;

SqlHSetStorage::SqlHSetStorage(SqlDatabase* database, QObject* parent) : HSetStorage(parent), database(database) {}

bool SqlHSetStorage::_loadHSets()
{
    QList<QSqlRecord> records;
    if (database->executeQuery(QStringLiteral("SELECT * FROM hsets"), QList<QVariant>(), &records) == -1) {
        throw std::runtime_error("SqlHSetStorage: Unable to read Hierarchical sets from database.");
    }
    for (const QSqlRecord& record : qAsConst(records)) {
        HierarchicalSet hSet;
        hSet.id = record.value(ColumnHSetId).toLongLong();
        hSet.name = record.value(ColumnHSetName).toString();
        hSet.description = record.value(ColumnHSetDescription).toString();
        hSet.rank = record.value(ColumnHSetRank).toLongLong();
        // The first set the base class refuses ends the load with false; sets inserted before it
        // are not taken back here.
        if (!_insertHSet(hSet)) {
            return false;
        }
    }
    return true;
}

qlonglong SqlHSetStorage::_addHSet(qlonglong rank, const QString& name, const QString& description)
{
    // On success this is the new row's id, which executeQuery reads before it releases its mutex,
    // so another insert through the same SqlDatabase cannot slip its own id in. A failure gives
    // -1, which is passed on to the caller.
    const qlonglong id = database->executeQuery(
        QStringLiteral("INSERT INTO hsets (%1, %2, %3) VALUES (?, ?, ?)")
            .arg(ColumnHSetRank, ColumnHSetName, ColumnHSetDescription),
        QList<QVariant>() << rank << name << description);
    if (id == -1) {
        qCCritical(lcKorrinAcl).noquote()
            << tr("An error occured while trying to add Hierarchical set with name '%1' into database.").arg(name);
    }
    return id;
}

bool SqlHSetStorage::_updateHSet(const HierarchicalSet& hSet)
{
    // The id is bound last, for the WHERE clause. An id without a row changes nothing and still
    // returns true.
    if (database->executeQuery(QStringLiteral("UPDATE hsets SET %1=?, %2=?, %3=? WHERE %4=?")
                                   .arg(ColumnHSetRank, ColumnHSetName, ColumnHSetDescription, ColumnHSetId),
                               QList<QVariant>() << qlonglong(hSet.rank) << hSet.name << hSet.description
                                                 << qlonglong(hSet.id))
        == -1) {
        qCCritical(lcKorrinAcl).noquote()
            << tr("An error occured while trying to update Hierarchical set with Id '%1' into database.").arg(hSet.id);
        return false;
    }
    return true;
}

bool SqlHSetStorage::_removeHSet(qlonglong id)
{
    // SqlDatabase switches on foreign keys when it opens, so a delete that breaks a declared
    // constraint also ends up here as -1.
    if (database->executeQuery(QStringLiteral("DELETE FROM hsets WHERE %1=?").arg(ColumnHSetId),
                               QList<QVariant>() << id)
        == -1) {
        qCCritical(lcKorrinAcl).noquote()
            << tr("An error occured while trying to delete Hierarchical set with Id '%1' from database.").arg(id);
        return false;
    }
    return true;
}

} // namespace Korrin
