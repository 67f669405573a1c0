#pragma once
// Raw access to a test's SQLite file through a connection of the test's own, beside the server:
// to prepare fixtures and to read back what the server stored.

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>

inline int NextRawSqliteConnection()
{
    static int counter = 0;
    return ++counter;
}

// Runs f(db) on an open connection to the file; a file that does not open fails the test.
template <class F> void WithRawSqlite(const QString& path, F&& f)
{
    const QString name = QStringLiteral("test_sqlite_%1").arg(NextRawSqliteConnection());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            f(db);
            db.close();
        } else {
            ADD_FAILURE() << db.lastError().text().toStdString();
        }
    }
    QSqlDatabase::removeDatabase(name);
}

// One statement, the values binding its "?" in order; the database's error text, empty on success.
inline QString RawSqliteExec(const QString& path, const QString& sql, const QVariantList& values = {})
{
    QString error;
    WithRawSqlite(path, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        if (!q.prepare(sql)) {
            error = q.lastError().databaseText();
            return;
        }
        for (qsizetype i = 0; i < values.size(); ++i) q.bindValue(int(i), values.at(i));
        if (!q.exec()) error = q.lastError().databaseText();
    });
    return error;
}

// Every row of the statement, each as its column texts joined by '|' (NULL as "~").
inline QStringList RawSqliteDump(const QString& path, const QString& sql)
{
    QStringList rows;
    WithRawSqlite(path, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << (q.value(i).isNull() ? QStringLiteral("~") : q.value(i).toString());
            rows << cells.join(u'|');
        }
    });
    return rows;
}
