#pragma once

#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

namespace Korrin
{

/// The one gateway to the framework's SQLite file. Every statement runs
/// through executeQuery, with "?" markers and bound values; statements of
/// one object run one at a time and stay prepared for reuse.
class SqlDatabase : public QObject
{
    Q_OBJECT

public:
    /// Opens a connection of its own on an existing file; throws
    /// std::runtime_error when the file does not exist. A failed open is
    /// reported by every later executeQuery.
    explicit SqlDatabase(const QString& fileName, QObject* parent = nullptr);
    ~SqlDatabase() override;

    /// Runs one statement. Returns -1 on failure, otherwise the last insert
    /// id of the connection (0 when there is none). When records is given
    /// and the statement is a select, the rows are appended to it.
    qlonglong executeQuery(const QString& statement, const QList<QVariant>& values,
                           QList<QSqlRecord>* records = nullptr);

private:
    QSqlDatabase _connection;
    QString _fileName;
    QMutex _mutex;
    QHash<QString, QSqlQuery> _statements;
    QHash<QString, int> _markerCounts;
};

} // namespace Korrin
