/*
 * Gives a TestDb its own database: a file in its temporary folder on SQLite, or a newly created
 * database on the PostgreSQL test server. The constructor sets FAlias, on which the logon context,
 * the raw connection and the destructor's drop all rest; on PostgreSQL it stays empty when the
 * server is unavailable. Exec, Rows and Dump reach the database through With, and Count and Insert
 * build on those. Server-wide work (template, logins, creating and dropping databases) uses short
 * admin connections, with advisory locks where test processes could collide.
 */
#include "support/TestBackend.h"

#include "support/PgTestServer.h"
#include "support/RawSqlite.h"
#include "support/SqliteTestFile.h"
#include "server/VNmRuvelSchema.h"
#include "server/VNmRuvelServer.h"

#include <QDateTime>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSet>

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// The numbers start at 1 in each process, so a name that several processes could use needs more,
// as the pid in the database names.
int NextNumber()
{
    static int counter = 0;
    return ++counter;
}

// Skips every test of a PostgreSQL run when there is no server to run them on.
class TBackendEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // The module's server object is there for every test that names it.
        RegisterVNmRuvelServer();
        const QString why = TestBackendUnavailable();
        if (!why.isEmpty()) GTEST_SKIP() << "PostgreSQL skipped: " << why.toStdString();
    }
};
// Registered during static initialisation, so that it is in place before the tests run; googletest
// owns and deletes the environment object.
const bool kEnvironment = (::testing::AddGlobalTestEnvironment(new TBackendEnvironment), true);

QString PgDatabaseFolder()
{
    // An explicit folder wins over the compiled-in default, and that default counts only if
    // ReadInfo succeeds on it.
    const QString named = qEnvironmentVariable("VNM_PGTEST_DIR");
    if (!named.isEmpty()) return named;
#ifdef VNM_PGTEST_DIR_DEFAULT
    // The run's shared server, while ctest's fixture keeps it up.
    TPgServerInfo probe;
    if (PgTestServer::ReadInfo(QStringLiteral(VNM_PGTEST_DIR_DEFAULT), probe))
        return QStringLiteral(VNM_PGTEST_DIR_DEFAULT);
#endif
    return QString();
}

const TPgServerInfo& PgServer()
{
    // The initialiser of this static runs once, which puts the folder into the environment before
    // the first call of Shared().
    static const bool placed = [] {
        const QString folder = PgDatabaseFolder();
        if (!folder.isEmpty()) qputenv("VNM_PGTEST_DIR", folder.toLocal8Bit());
        return true;
    }();
    Q_UNUSED(placed);
    return PgTestServer::Shared();
}

QString Quoted(const QString& identifier)
{
    // Embedded quotes are doubled: a"b becomes "a""b".
    return u'"' + QString(identifier).replace(u'"', QLatin1String("\"\"")) + u'"';
}
QString Literal(const QString& text)
{
    return u'\'' + QString(text).replace(u'\'', QLatin1String("''")) + u'\'';
}

// An admin connection to one database of the test server, open, under a name of its own.
QSqlDatabase AdminConnection(const QString& name, const QString& database)
{
    const TPgServerInfo& s = PgServer();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(s.Host);
    db.setPort(s.Port);
    db.setDatabaseName(database);
    db.setUserName(s.Admin);
    db.setPassword(s.AdminPassword);
    db.setConnectOptions(QStringLiteral("sslmode=disable"));
    // A failed open is reported here, but the closed connection is still returned, so callers
    // check isOpen() before using it.
    if (!db.open()) ADD_FAILURE() << "test server: " << db.lastError().text().toStdString();
    return db;
}

// Runs f on a short-lived admin connection to `database`.
void WithAdmin(const QString& database, const std::function<void(QSqlDatabase&)>& f)
{
    // A fresh name per call lets these calls nest, as EnsureSchemaTemplate does.
    const QString name = QStringLiteral("test_admin_%1").arg(NextNumber());
    {
        // The inner block destroys this handle before removeDatabase, which otherwise warns that
        // the connection is still in use.
        QSqlDatabase db = AdminConnection(name, database);
        if (db.isOpen()) f(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

bool AdminExec(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (q.exec(sql)) return true;
    ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
    return false;
}

// The template with the module's schema, made once per server by whichever test comes first.
const QString kSchemaTemplate = QStringLiteral("vnm_schema_template");

void EnsureSchemaTemplate()
{
    // Set before the work starts, so a failed attempt is not repeated in this process.
    static bool done = false;
    if (done) return;
    done = true;
    WithAdmin(QStringLiteral("postgres"), [](QSqlDatabase& db) {
        // The lock belongs to the session and is held across the statements below. A second test
        // process waits here, then finds the template in pg_database and skips the build.
        AdminExec(db, QStringLiteral("SELECT pg_advisory_lock(7160)"));
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ") + Literal(kSchemaTemplate));
        if (!q.next()) {
            // Built under another name and renamed last, so a process that stops midway leaves
            // nothing under the template name; the next build drops its leftover.
            const QString building = kSchemaTemplate + QStringLiteral("_building");
            AdminExec(db, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(building));
            AdminExec(db, QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(building));
            // This nested connection must be closed before the rename, because PostgreSQL refuses
            // to rename a database that has sessions.
            WithAdmin(building, [](QSqlDatabase& t) {
                try {
                    CreateSchema(t);
                } catch (const std::exception& e) {
                    ADD_FAILURE() << "schema: " << e.what();
                }
                AdminExec(t, QStringLiteral("GRANT ALL ON ALL TABLES IN SCHEMA public TO PUBLIC"));
            });
            AdminExec(db, QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(building, kSchemaTemplate));
        }
        AdminExec(db, QStringLiteral("SELECT pg_advisory_unlock(7160)"));
    });
}

}  // namespace

QString ServerText(const QString& raw)
{
    // Text without the prefix, such as a SQLite message, passes unchanged. "ERROR:  duplicate
    // key\nDETAIL:  Key exists.\n(23505)" becomes "duplicate key DETAIL: Key exists.": the last
    // line goes only when it is in parentheses, and simplified() closes up the spaces.
    if (!raw.startsWith(QLatin1String("ERROR:"))) return raw;
    QStringList lines = raw.mid(6).split(u'\n');
    if (!lines.isEmpty() && lines.last().startsWith(u'(') && lines.last().endsWith(u')')) lines.removeLast();
    return lines.join(u' ').simplified();
}

TTestBackend CurrentTestBackend()
{
    // Read once per process, so later changes of the variable have no effect. Any value other than
    // "postgresql", in whatever case, selects SQLite.
    static const TTestBackend backend = qEnvironmentVariable("VNM_TEST_BACKEND")
                                            .compare(QLatin1String("postgresql"), Qt::CaseInsensitive)
            == 0
        ? TTestBackend::PostgreSQL
        : TTestBackend::SQLite;
    return backend;
}

QString TestBackendName()
{
    return OnPostgres() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
}

QString TestBackendUnavailable()
{
    if (!OnPostgres()) return QString();
    // The first call on PostgreSQL also settles the server folder, through PgServer().
    return PgServer().Missing;
}

void TestDb::EnsureLogin(const QString& user, const QString& password)
{
    if (!OnPostgres() || user.isEmpty()) return;
    static QSet<QString> made;
    // The line break keeps the pairs "ab" + "c" and "a" + "bc" apart.
    const QString key = user + u'\n' + password;
    if (made.contains(key)) return;
    made.insert(key);
    // Logins belong to the whole server: a concurrent test may be making the same one.
    WithAdmin(QStringLiteral("postgres"), [&](QSqlDatabase& db) {
        // One login at a time; a login keeps the password it was made with (each password has its own login).
        AdminExec(db,
                  QStringLiteral("DO $$ BEGIN PERFORM pg_advisory_xact_lock(7161); IF NOT EXISTS (SELECT 1 FROM "
                                 "pg_roles WHERE rolname = %1) THEN CREATE ROLE %2 LOGIN PASSWORD %3; END IF; END $$")
                      .arg(Literal(user), Quoted(user), Literal(password)));
    });
}

TestDb::TestDb(Contents contents)
{
    (void)kEnvironment;
    if (!OnPostgres()) {
        FAlias = FDir.filePath(QStringLiteral("vnmruvel.db"));
        MakeSqliteTestFile(FAlias, contents);
        return;
    }
    // FAlias stays empty here, which tells With to report a failure and the destructor to drop
    // nothing.
    if (!TestBackendUnavailable().isEmpty()) return;
    // Pid and counter, as in vnmt_4321_2, keep parallel test processes apart. The name is all
    // lower case, so it can stand unquoted in the SQL.
    FAlias = QStringLiteral("vnmt_%1_%2").arg(getpid()).arg(NextNumber());
    if (contents == Contents::Schema) EnsureSchemaTemplate();
    // Schema copies the prepared template instead of running the schema statements again; Empty
    // and Demo start from template0.
    WithAdmin(QStringLiteral("postgres"), [&](QSqlDatabase& db) {
        AdminExec(db,
                  QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 ENCODING 'UTF8'")
                      .arg(FAlias, contents == Contents::Schema ? kSchemaTemplate : QStringLiteral("template0")));
    });
    if (contents == Contents::Demo) {
        const TPgServerInfo& s = PgServer();
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The URL below carries only the user, so the password travels in the environment of the
        // child process.
        env.insert(QStringLiteral("PGPASSWORD"), s.AdminPassword);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(VNM_DEMO_DB_PROGRAM),
                {QStringLiteral("postgresql://%1@%2:%3/%4").arg(s.Admin, s.Host).arg(s.Port).arg(FAlias),
                 FDir.filePath(QStringLiteral("vnmruvel-docs"))});
        p.waitForFinished(60000);
        if (p.exitCode() != 0) ADD_FAILURE() << p.readAllStandardError().toStdString();
    }
    // Every login of the tests works on every table, as an office's clerks do.
    With([](QSqlDatabase& db) {
        AdminExec(db, QStringLiteral("GRANT ALL ON ALL TABLES IN SCHEMA public TO PUBLIC"));
        AdminExec(db, QStringLiteral("GRANT ALL ON SCHEMA public TO PUBLIC"));
    });
}

TestDb::~TestDb()
{
    if (!FConnection.isEmpty()) {
        {
            // The false argument keeps Qt from reopening a closed connection just to close it.
            QSqlDatabase db = QSqlDatabase::database(FConnection, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(FConnection);
    }
    // PostgreSQL cannot drop the database a session is connected to, hence the detour through
    // "postgres". FORCE ends sessions that are still open on it, and the result of the drop is
    // ignored.
    if (OnPostgres() && !FAlias.isEmpty())
        WithAdmin(QStringLiteral("postgres"), [&](QSqlDatabase& db) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(FAlias));
        });
}

TLogonContext TestDb::Logon(const QString& user, const QString& password) const
{
    TLogonContext l;
    l.Protocol = Protocol();
    l.Alias = FAlias;
    l.Server = Server();
    l.User = user;
    l.Password = password;
    // On PostgreSQL the login has to exist before the caller connects with this context.
    EnsureLogin(user, password);
    return l;
}

QString TestDb::Protocol() const
{
    return OnPostgres() ? QStringLiteral("POSTGRESQL") : QStringLiteral("SQLITE");
}
QString TestDb::Alias() const
{
    return FAlias;
}

QString TestDb::Server() const
{
    if (!OnPostgres()) return QString();
    const TPgServerInfo& s = PgServer();
    return QStringLiteral("%1:%2").arg(s.Host).arg(s.Port);
}

QString TestDb::MissingAlias() const
{
    return OnPostgres() ? FAlias + QStringLiteral("_absent") : FDir.filePath(QStringLiteral("absent.db"));
}

void TestDb::With(const std::function<void(QSqlDatabase&)>& f) const
{
    if (!OnPostgres()) {
        // A short connection each time: the server under test must see every write at once.
        WithRawSqlite(FAlias, f);
        return;
    }
    if (FAlias.isEmpty()) {
        ADD_FAILURE() << "no PostgreSQL test database";
        return;
    }
    // The connection name is filled in on first use, from a const method. One session then serves
    // all later calls, so its session state carries over between them, unlike on SQLite.
    auto* self = const_cast<TestDb*>(this);
    if (FConnection.isEmpty()) {
        self->FConnection = QStringLiteral("test_raw_%1").arg(NextNumber());
        AdminConnection(FConnection, FAlias);
    }
    // database() tries to open a connection that is closed. If that fails, f is not run and
    // callers keep their starting values.
    QSqlDatabase db = QSqlDatabase::database(FConnection);
    if (db.isOpen()) f(db);
}

namespace {
QString CellText(const QSqlField& field, const QVariant& v)
{
    // The mark keeps NULL apart from an empty string in a dump.
    if (v.isNull()) return QStringLiteral("~");
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (v.typeId() == QMetaType::QString && field.typeID() == 1042) {  // CHAR(n) of PostgreSQL, padded
        QString s = v.toString();
        while (s.endsWith(u' ')) s.chop(1);
        return s;
    }
    return v.toString();
}
}  // namespace

QString TestDb::Exec(const QString& sql, const QVariantList& values) const
{
    // Stays in place when With never runs the callback, so a missing connection is not taken for
    // success.
    QString error = QStringLiteral("no connection");
    With([&](QSqlDatabase& db) {
        QSqlQuery q(db);
        // Statements without values run as they stand: PostgreSQL prepares no DDL.
        if (values.isEmpty()) {
            error = q.exec(sql) ? QString() : q.lastError().databaseText();
            return;
        }
        if (!q.prepare(sql)) {
            error = q.lastError().databaseText();
            return;
        }
        // Positions count from 0, in the order of the "?" markers.
        for (qsizetype i = 0; i < values.size(); ++i) q.bindValue(int(i), values.at(i));
        error = q.exec() ? QString() : q.lastError().databaseText();
    });
    return error;
}

QList<QVariantList> TestDb::Rows(const QString& sql, const QVariantList& values) const
{
    QList<QVariantList> rows;
    With([&](QSqlDatabase& db) {
        QSqlQuery q(db);
        // EXPECT lets the function go on after a failure, so the caller gets an empty list beside
        // the reported error.
        EXPECT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
        for (qsizetype i = 0; i < values.size(); ++i) q.bindValue(int(i), values.at(i));
        EXPECT_TRUE(q.exec()) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        while (q.next()) {
            QVariantList row;
            const QSqlRecord rec = q.record();
            for (int i = 0; i < rec.count(); ++i) {
                // Date-times turn into text and CHAR(n) loses its padding, so expected rows can be
                // the same on both backends. A NULL stays a null QVariant here, where Dump writes
                // "~".
                QVariant v = q.value(i);
                if (v.typeId() == QMetaType::QDateTime && !v.isNull())
                    v = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
                else if (v.typeId() == QMetaType::QString && rec.field(i).typeID() == 1042 && !v.isNull())
                    v = CellText(rec.field(i), v);
                row << v;
            }
            rows << row;
        }
    });
    return rows;
}

QStringList TestDb::Dump(const QString& sql, const QVariantList& values) const
{
    QStringList out;
    With([&](QSqlDatabase& db) {
        QSqlQuery q(db);
        EXPECT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
        for (qsizetype i = 0; i < values.size(); ++i) q.bindValue(int(i), values.at(i));
        EXPECT_TRUE(q.exec()) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        while (q.next()) {
            const QSqlRecord rec = q.record();
            QStringList cells;
            // A row of 7, NULL and 'AB' comes out as 7|~|AB.
            for (int i = 0; i < rec.count(); ++i) cells << CellText(rec.field(i), q.value(i));
            out << cells.join(u'|');
        }
    });
    return out;
}

int TestDb::Count(const QString& table) const
{
    const QList<QVariantList> r = Rows(QStringLiteral("SELECT COUNT(*) FROM ") + table);
    // COUNT(*) yields a row even for an empty table, so -1 means that the query did not run.
    return r.isEmpty() ? -1 : r.first().first().toInt();
}

void TestDb::Insert(const QString& table, const QVariantMap& values) const
{
    QStringList marks;
    for (qsizetype i = 0; i < values.size(); ++i) marks << QStringLiteral("?");
    // QVariantMap sorts by key, and keys() and values() share that order, so each marker meets its
    // column: {B: 2, A: 1} gives (A, B) with 1, 2 bound.
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table, values.keys().join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    const QString error = Exec(sql, values.values());
    EXPECT_EQ(QString(), error) << sql.toStdString();
}
