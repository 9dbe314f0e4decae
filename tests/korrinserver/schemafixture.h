// Test databases: a fresh file made by the schema tool in a temporary
// directory, and raw SQL on a side connection to shape a case (rows the
// storages would refuse to write, triggers that make one statement fail).
#pragma once

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

namespace SchemaFixture
{

const QString AdminPassword = QStringLiteral("Adm1n-pass word");

/// Runs the schema tool with args; returns its exit code, standard output in out.
inline int runTool(const QStringList& args, QByteArray* out = nullptr, QByteArray* err = nullptr)
{
    QProcess tool;
    tool.start(QStringLiteral(KORRIN_SCHEMA_TOOL), args);
    if (!tool.waitForFinished(30000)) {
        tool.kill();
        tool.waitForFinished();
        return -1;
    }
    if (out) {
        *out = tool.readAllStandardOutput();
    }
    if (err) {
        *err = tool.readAllStandardError();
    }
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

/// A new database file "korrin.db" in dir, seeded with the administrator
/// "admin" (id 1, group 1, top set 1).
inline QString createDatabase(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("korrin.db"));
    const int rc = runTool({ QStringLiteral("--db"), path, QStringLiteral("--admin-password"), AdminPassword });
    if (rc != 0) {
        qFatal("korrin-schema failed with %d", rc);
    }
    return path;
}

/// Runs statements on a connection of their own; fails the process on error.
inline void exec(const QString& path, const QStringList& statements)
{
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open()) {
            qFatal("cannot open %s", qPrintable(path));
        }
        QSqlQuery query(db);
        for (const QString& statement : statements) {
            if (!query.exec(statement)) {
                qFatal("%s: %s", qPrintable(statement), qPrintable(query.lastError().text()));
            }
        }
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

/// The first column of every row of a select, as text.
inline QStringList column(const QString& path, const QString& select)
{
    QStringList values;
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.open();
        QSqlQuery query(db);
        if (!query.exec(select)) {
            qFatal("%s: %s", qPrintable(select), qPrintable(query.lastError().text()));
        }
        while (query.next()) {
            values << query.value(0).toString();
        }
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return values;
}

/// A trigger that makes every statement of kind ("INSERT", "UPDATE",
/// "DELETE") on table fail while condition (an SQL expression over NEW or
/// OLD, or 1) holds.
inline QString failingTrigger(const QString& kind, const QString& table, const QString& condition = QStringLiteral("1"))
{
    return QStringLiteral("CREATE TRIGGER fail_%1_%2 BEFORE %1 ON %2 WHEN %3 BEGIN SELECT RAISE(ABORT, 'refused'); END")
        .arg(kind, table, condition);
}

} // namespace SchemaFixture
