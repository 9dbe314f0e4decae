#include "SqlDatabase.h"

#include "LogCategories.h"

#include <QFileInfo>
#include <QMutexLocker>
#include <QSqlError>
#include <QUuid>

#include <stdexcept>

namespace Korrin
{

using Server::lcKorrinDb;

SqlDatabase::SqlDatabase(const QString& fileName, QObject* parent)
    : QObject(parent), _fileName(fileName)
{
    // Never create the file: a missing database is a configuration error.
    if (!QFileInfo::exists(fileName)) {
        throw std::runtime_error(tr("The database file does not exist: %1").arg(fileName).toStdString());
    }

    _connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QUuid::createUuid().toString());
    _connection.setDatabaseName(fileName);
    _connection.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=15000"));
    if (_connection.open()) {
        QSqlQuery pragma(_connection);
        if (!pragma.exec(QStringLiteral("pragma foreign_keys = on"))) {
            qCCritical(lcKorrinDb) << "Unable to enable foreign keys:" << pragma.lastError().text();
        }
    }
}

SqlDatabase::~SqlDatabase()
{
    const QString name = _connection.connectionName();
    _statements.clear();
    _markerCounts.clear();
    _connection.close();
    _connection = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

qlonglong SqlDatabase::executeQuery(const QString& statement, const QList<QVariant>& values,
                                    QList<QSqlRecord>* records)
{
    QMutexLocker locker(&_mutex);

    if (_connection.isOpenError()) {
        qCCritical(lcKorrinDb).noquote() << tr("Error opening database: %1").arg(_connection.lastError().text());
        return -1;
    }

    // The values are never traced: they include digests, salts and keys.
    qCDebug(lcKorrinDb) << "SqlDatabase::executeQuery:" << statement << values.size();

    auto it = _statements.find(statement);
    if (it == _statements.end()) {
        QSqlQuery query(_connection);
        if (!query.prepare(statement)) {
            const QSqlError error = query.lastError();
            qCCritical(lcKorrinDb).noquote()
                << tr("Error %1 while preparing query %2").arg(int(error.type())).arg(error.text());
            return -1;
        }
        it = _statements.insert(statement, query);
    }

    QSqlQuery& query = it.value();
    // A reused statement still holds the values of its last run: a shorter
    // value list must not execute with leftovers from a previous call. The
    // first successful run tells how many markers the statement has.
    const int expected = _markerCounts.value(statement, -1);
    if (expected != -1 && expected != values.size()) {
        qCCritical(lcKorrinDb).noquote()
            << tr("Error %1 while executing query %2")
                   .arg(int(QSqlError::StatementError))
                   .arg(QStringLiteral("Parameter count mismatch"));
        return -1;
    }
    for (int i = 0; i < values.size(); ++i) {
        QString text = values.at(i).toString();
        if (text.isNull()) {
            text = QLatin1String(""); // a null QString would bind as SQL NULL
        }
        query.bindValue(i, text, QSql::In);
    }

    if (!query.exec()) {
        const QSqlError error = query.lastError();
        query.finish();
        qCCritical(lcKorrinDb).noquote()
            << tr("Error %1 while executing query %2").arg(int(error.type())).arg(error.text());
        return -1;
    }

    _markerCounts.insert(statement, values.size());
    if (records && query.isSelect()) {
        while (query.next()) {
            records->append(query.record());
        }
    }
    const QVariant lastId = query.lastInsertId();
    // Release the statement's read cursor so other connections can write.
    query.finish();
    return lastId.isNull() ? 0 : lastId.toLongLong();
}

} // namespace Korrin
