#pragma once
// The database of a test, on the backend that the run names: one parameter decides for every
// database test, the way Qt's own SQL tests take their rows from the engines at hand.
//
//   VNM_TEST_BACKEND=sqlite      (the default) a fresh SQLite file in a temporary folder
//   VNM_TEST_BACKEND=postgresql  a fresh database on the run's PostgreSQL test server
//                                (PgTestServer.h); every test of the program is skipped, and
//                                says why, when the server binaries are missing
//
// ctest runs every database test program once per backend (tests/CMakeLists.txt). Raw access
// (Exec, Dump, Rows) goes through a connection of the test's own, beside the server, with "?"
// markers; date-times are written and dumped as "YYYY-MM-DD HH:MM:SS.zzz" on both backends.

#include "platform/appserver/TAppServer.h"
#include "support/SqliteTestFile.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>

enum class TTestBackend { SQLite, PostgreSQL };

TTestBackend CurrentTestBackend();
inline bool OnPostgres()
{
    return CurrentTestBackend() == TTestBackend::PostgreSQL;
}
// "SQLite" or "PostgreSQL", for messages.
QString TestBackendName();
// Why the run's backend cannot be used; empty when it can.
QString TestBackendUnavailable();

// A name as the driver's statement builder writes it: quoted, in the case the backend stores it
// (PostgreSQL keeps unquoted names in lower case).
inline QString DriverName(const QString& name)
{
    return u'"' + (OnPostgres() ? name.toLower() : name) + u'"';
}

// A database's raw refusal as the application server passes it on: PostgreSQL's
// "ERROR:  text\nDETAIL: ...\n(SQLSTATE)" on one line, without its severity and code.
QString ServerText(const QString& raw);

class TestDb {
public:
    using Contents = TTestContents;

    // The password of every login of the test server; the SQLite backend reads no password.
    static QString Password() { return QStringLiteral("secreto"); }

    explicit TestDb(Contents contents = Contents::Schema);
    ~TestDb();
    TestDb(const TestDb&) = delete;
    TestDb& operator=(const TestDb&) = delete;

    // The logon context of `user` on this database ("SQLITE" + file, or "POSTGRESQL" + database
    // name + "127.0.0.1:PORT"). On PostgreSQL the login exists with `password`.
    TLogonContext Logon(const QString& user = QStringLiteral("VNMTEST"), const QString& password = Password()) const;
    QString Protocol() const;
    QString Alias() const;  // the SQLite file, or the PostgreSQL database name
    QString Server() const;  // empty for SQLite
    QString Folder() const { return FDir.path(); }
    // A database name (or file) that does not exist, for the error tests.
    QString MissingAlias() const;

    // Makes a login of the test server with that password (nothing on SQLite).
    static void EnsureLogin(const QString& user, const QString& password = Password());

    // Runs a statement ("?" markers bound in order); the database's error text, "" on success.
    QString Exec(const QString& sql, const QVariantList& values = {}) const;
    // Every row, each as its column texts joined by '|' (NULL as "~").
    QStringList Dump(const QString& sql, const QVariantList& values = {}) const;
    QList<QVariantList> Rows(const QString& sql, const QVariantList& values = {}) const;
    int Count(const QString& table) const;
    // Inserts one row; `values` maps column names to values. A failure fails the test.
    void Insert(const QString& table, const QVariantMap& values) const;

    // f(db) on the raw connection (open).
    void With(const std::function<void(QSqlDatabase&)>& f) const;

private:
    QTemporaryDir FDir;
    QString FAlias;
    QString FConnection;  // the raw connection's name, opened on first use
};
