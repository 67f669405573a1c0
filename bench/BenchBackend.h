#pragma once
// The database of a benchmark run on the backend that VNM_BENCH_BACKEND names: "sqlite" (the
// default) a file in a temporary folder, "postgresql" a server of the run's own on 127.0.0.1
// (started as the tests start theirs, stopped at the end). The raw side and our layer work on
// the same database in the same run.

#include "platform/appserver/TAppServer.h"
#include "support/PgTestServer.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

class TBenchBackend {
public:
    TBenchBackend(const QString& rawConnection)
    {
        if (!FDir.isValid()) Fail(QStringLiteral("no temporary folder"));
        FPostgres = qEnvironmentVariable("VNM_BENCH_BACKEND").compare(QLatin1String("postgresql"), Qt::CaseInsensitive)
            == 0;
        if (!FPostgres) {
            Logon.Protocol = QStringLiteral("SQLITE");
            Logon.Alias = FDir.filePath(QStringLiteral("bench.db"));
            Raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), rawConnection);
            Raw.setDatabaseName(Logon.Alias);
            if (!Raw.open()) Fail(Raw.lastError().text());
            return;
        }
        QString error;
        if (!PgTestServer::Start(FDir.path(), FInfo, error)) Fail(error);
        {
            QSqlDatabase admin = Connect(rawConnection + QStringLiteral("_admin"), QStringLiteral("postgres"));
            if (!QSqlQuery(admin).exec(QStringLiteral("CREATE DATABASE bench"))) Fail(admin.lastError().text());
            admin.close();
        }
        QSqlDatabase::removeDatabase(rawConnection + QStringLiteral("_admin"));
        Raw = Connect(rawConnection, QStringLiteral("bench"));
        Logon.Protocol = QStringLiteral("POSTGRESQL");
        Logon.Alias = QStringLiteral("bench");
        Logon.Server = QStringLiteral("%1:%2").arg(FInfo.Host).arg(FInfo.Port);
        Logon.User = FInfo.Admin;
        Logon.Password = FInfo.AdminPassword;
    }
    ~TBenchBackend()
    {
        Raw.close();
        if (FPostgres) PgTestServer::Stop(FDir.path());
    }
    TBenchBackend(const TBenchBackend&) = delete;
    TBenchBackend& operator=(const TBenchBackend&) = delete;

    const char* Name() const { return FPostgres ? "PostgreSQL" : "SQLite"; }

    QSqlDatabase Raw;  // the raw side's own connection
    TLogonContext Logon;  // our layer's

private:
    QSqlDatabase Connect(const QString& name, const QString& database)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(FInfo.Host);
        db.setPort(FInfo.Port);
        db.setDatabaseName(database);
        db.setUserName(FInfo.Admin);
        db.setPassword(FInfo.AdminPassword);
        if (!db.open()) Fail(db.lastError().text());
        return db;
    }
    [[noreturn]] static void Fail(const QString& what)
    {
        std::fprintf(stderr, "benchmark database: %s\n", qPrintable(what));
        std::exit(1);
    }

    QTemporaryDir FDir;
    bool FPostgres = false;
    TPgServerInfo FInfo;
};
