/*
 * Keeps the database file in a temporary directory that is deleted with the object, so it has to
 * outlive the servers and traces that use its paths. The constructor fills the file, and after
 * that two routes lead to it. Server goes through the application server with the context built by
 * Logon, while Exec, Rows and Count go around it with WithRawSqlite.
 */
#pragma once
// A fresh SQLite file per test, with the real schema (or the demo program's contents), raw access
// to read back what the server stored, and a server on it.

#include "support/RawSqlite.h"
#include "platform/appserver/Schema.h"
#include "platform/appserver/TAppServer.h"
#include "platform/appserver/VNmRuvelServer.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>

class TestDatabase {
public:
    enum class Contents { Schema, Demo };

    explicit TestDatabase(Contents contents = Contents::Schema)
    {
        FPath = FDir.filePath(QStringLiteral("vnmruvel.db"));
        // The demo contents come from a separate program that gets the file path as its only
        // argument and has up to 60 seconds. A nonzero exit code marks the test as failed, but
        // construction goes on.
        if (contents == Contents::Demo) {
            QProcess p;
            p.start(DemoProgram(), {FPath});
            p.waitForFinished(60000);
            if (p.exitCode() != 0) ADD_FAILURE() << p.readAllStandardError().toStdString();
        } else {
            WithDb([](QSqlDatabase& db) { CreateSchema(db); });
        }
    }

    static QString DemoProgram() { return QStringLiteral(VNM_DEMO_DB_PROGRAM); }

    const QString& Path() const { return FPath; }
    QString Folder() const { return FDir.path(); }

    TLogonContext Logon(const QString& password = QString()) const
    {
        TLogonContext l;
        l.Protocol = QStringLiteral("SQLITE");
        l.Alias = FPath;
        l.Password = password;
        return l;
    }

    std::shared_ptr<TAppServer> Server(const QString& password = QString()) const
    {
        return TAppServerRegistry::CreateServer(QString::fromUtf16(kVNmRuvelServerGUID), QString(), Logon(password));
    }

    // Raw statement through a connection of the test's own; the values bind the "?" in order.
    void Exec(const QString& sql, const QVariantList& values = {}) const
    {
        // A failed ASSERT leaves only this lambda, so the test is marked as failed while the
        // caller carries on.
        WithDb([&](QSqlDatabase& db) {
            QSqlQuery q(db);
            ASSERT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
            for (qsizetype i = 0; i < values.size(); ++i) q.bindValue(int(i), values.at(i));
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        });
    }

    QList<QVariantList> Rows(const QString& sql, const QVariantList& values = {}) const
    {
        // A statement that fails yields an empty list along with the recorded failure, so callers
        // should check the size before using first().
        QList<QVariantList> rows;
        WithDb([&](QSqlDatabase& db) {
            QSqlQuery q(db);
            EXPECT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
            for (qsizetype i = 0; i < values.size(); ++i) q.bindValue(int(i), values.at(i));
            EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
            while (q.next()) {
                QVariantList row;
                for (int i = 0; i < q.record().count(); ++i) row << q.value(i);
                rows << row;
            }
        });
        return rows;
    }

    int Count(const QString& table) const
    {
        // COUNT(*) returns a row even for an empty table, so 0 means no records and -1 means the
        // query itself failed. The table name is concatenated because SQL cannot bind identifiers.
        const QList<QVariantList> r = Rows(QStringLiteral("SELECT COUNT(*) FROM ") + table);
        return r.isEmpty() ? -1 : r.first().first().toInt();
    }

private:
    template <class F>
    void WithDb(F&& f) const
    {
        WithRawSqlite(FPath, std::forward<F>(f));
    }

    QTemporaryDir FDir;
    QString FPath;
};
