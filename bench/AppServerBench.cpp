// The application server beside raw Qt SQL doing the same work, on one SQLite file and on one
// PostgreSQL database (a server of the run's own on 127.0.0.1, as the tests start it): opening
// DtsPNmRuvel on 100,000 payment records, and one DtsPTemporal statement reopened with new values
// (the filing lookup of every record calculation). Each benchmark comes once per backend.

#include "server/VNmRuvelSchema.h"
#include "platform/appserver/TAppServer.h"
#include "server/VNmRuvelServer.h"
#include "support/PgTestServer.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QVariant>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

// Also the count that the provider benchmark expects back and the modulus for picking records in
// the filing lookups.
constexpr int kRecords = 100000;

const QString kSelectAll = QStringLiteral("SELECT * FROM NM_RUVEL\n");
const QString kFiling = QStringLiteral(
    " SELECT LOG_IDFL, LOG_USCO FROM GN_LOGFI  WHERE COD_EMPR = :P_COD_EMPR  AND COD_EMPL = :P_COD_EMPL  AND "
    "RMT_REGI = :P_RMT_REGI  AND COD_PROG = :P_COD_PROG ");

[[noreturn]] void Die(const QString& what)
{
    std::fprintf(stderr, "bench_appserver: %s\n", qPrintable(what));
    std::exit(1);
}

enum class TBackend { SQLite, PostgreSQL };

// One database per backend for the whole run, filled once.
class TBenchDatabase {
public:
    // Each database is a local static, built when a benchmark first asks for its backend. A run
    // limited to SQLite therefore starts no PostgreSQL server. The benchmarks call this ahead of
    // their timing loop, which keeps the filling out of the measured time.
    static TBenchDatabase& Get(TBackend backend)
    {
        if (backend == TBackend::SQLite) {
            static TBenchDatabase sqlite(TBackend::SQLite);
            return sqlite;
        }
        static TBenchDatabase postgres(TBackend::PostgreSQL);
        return postgres;
    }

    // The file's full path for SQLite, but only the database name, "bench", for PostgreSQL.
    QString Path;
    QSqlDatabase Raw;  // the raw side's own connection
    std::shared_ptr<TAppServer> Server;

    // Both clients let go of the database before the PostgreSQL server stops. The folder is
    // removed after this body, when the member Dir is destroyed, so the server is stopped before
    // its files go.
    ~TBenchDatabase()
    {
        Server.reset();
        Raw.close();
        if (Backend == TBackend::PostgreSQL) PgTestServer::Stop(Dir.path());
    }

private:
    // The raw connection comes first because Fill writes through it; the application server is
    // created last, on a database that already has its schema and rows.
    explicit TBenchDatabase(TBackend backend) : Backend(backend)
    {
        if (!Dir.isValid()) Die(QStringLiteral("no temporary folder"));
        RegisterVNmRuvelServer();
        TLogonContext logon;
        if (backend == TBackend::SQLite) {
            Path = Dir.filePath(QStringLiteral("bench.db"));
            Raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_raw_sqlite"));
            Raw.setDatabaseName(Path);
            if (!Raw.open()) Die(Raw.lastError().text());
            logon.Protocol = QStringLiteral("SQLITE");
            logon.Alias = Path;
        } else {
            TPgServerInfo info;
            QString error;
            if (!PgTestServer::Start(Dir.path(), info, error)) Die(error);
            // CREATE DATABASE has to be sent from a connection to some existing database, so a
            // short-lived one to "postgres" makes "bench" before the raw connection opens it.
            QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench_admin"));
            admin.setHostName(info.Host);
            admin.setPort(info.Port);
            admin.setDatabaseName(QStringLiteral("postgres"));
            admin.setUserName(info.Admin);
            admin.setPassword(info.AdminPassword);
            if (!admin.open() || !QSqlQuery(admin).exec(QStringLiteral("CREATE DATABASE bench")))
                Die(admin.lastError().text());
            admin.close();
            Path = QStringLiteral("bench");
            Raw = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench_raw_postgres"));
            Raw.setHostName(info.Host);
            Raw.setPort(info.Port);
            Raw.setDatabaseName(Path);
            Raw.setUserName(info.Admin);
            Raw.setPassword(info.AdminPassword);
            if (!Raw.open()) Die(Raw.lastError().text());
            logon.Protocol = QStringLiteral("POSTGRESQL");
            logon.Alias = Path;
            logon.Server = QStringLiteral("%1:%2").arg(info.Host).arg(info.Port);
            logon.User = info.Admin;
            logon.Password = info.AdminPassword;
        }
        Fill();
        Server = TAppServerRegistry::CreateServer(QString::fromUtf16(kVNmRuvelServerGUID), QString(), logon);
    }

    void Fill()
    {
        // One transaction covers the schema and all 200,000 inserts (two per record). Committing
        // each insert by itself would make the filling far slower.
        Raw.transaction();
        try {
            CreateSchema(Raw);
        } catch (const Exception& e) {
            Die(e.Message());
        }
        QSqlQuery ins(Raw);
        // The 22 columns are bound by position, so the list v below must keep exactly this order.
        ins.prepare(QStringLiteral(
            "INSERT INTO NM_RUVEL (ACT_USUA, ACT_HORA, ACT_ESTA, COD_EMPR, COD_EMPL, NRO_CONT, RMT_SOUV, MES_PAGO, "
            "ANO_PAGO, VAL_CUOT, VAL_SUBS, TAS_PORC, TAS_EMPR, FEC_PAGO, RMT_RUVE, CAS_CONT, FEC_SOLI, EST_SOLI, "
            "INT_PAGA, INT_ETVD, SAL_NUEV, SAL_ANTE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        QSqlQuery log(Raw);
        log.prepare(QStringLiteral(
            "INSERT INTO GN_LOGFI (COD_EMPR, COD_EMPL, RMT_REGI, COD_PROG, LOG_IDFL, LOG_USCO) VALUES (?, ?, ?, ?, ?, ?)"));
        for (int i = 0; i < kRecords; ++i) {
            // Everything is derived from i, so the lookups can recompute the keys of a record. For
            // i = 25: company 1 + 25 % 4 = 2, employee 10000000 + 25 / 12 = 10000002, and filing
            // number 100025. Twelve records in a row share an employee, one for each month.
            const int company = 1 + i % 4;
            const double employee = 10000000 + i / 12;
            // The time stamps advance by a thousandth of a day, about 86 seconds, so the table
            // spans some 100 days. Payment dates use day 28, which exists in every month, February
            // included.
            const QVariantList v = {QStringLiteral("USR%1").arg(i % 50),
                                    SqlDateTimeText(TDateTime(45300.0 + i * 0.001)),
                                    QStringLiteral("A"),
                                    company,
                                    employee,
                                    QStringLiteral("C-%1").arg(i / 12),
                                    1 + i / 12,
                                    1 + i % 12,
                                    2020 + (i / 12) % 5,
                                    950000.0 + i,
                                    180000.0 + i,
                                    12.5,
                                    4.5,
                                    SqlDateTimeText(TDateTime::EncodeDate(2024, 1 + i % 12, 28)),
                                    i,
                                    100000 + i,
                                    SqlDateTimeText(TDateTime::EncodeDate(2023, 1 + i % 12, 1)),
                                    QStringLiteral("P"),
                                    800000.0,
                                    288000.0,
                                    84050000.0 - i,
                                    85000000.0 - i};
            for (qsizetype k = 0; k < v.size(); ++k) ins.bindValue(int(k), v[k]);
            if (!ins.exec()) Die(ins.lastError().text());
            // The filing row that belongs to the payment: same company and employee, and in
            // RMT_REGI the 100000 + i that the payment holds in CAS_CONT. That number is different
            // for each i, so a lookup by it finds one row.
            const QVariantList l = {company,
                                    qint32(employee),
                                    100000 + i,
                                    QStringLiteral("VNmRuvel"),
                                    QStringLiteral("RAD-%1").arg(i),
                                    i % 2 ? QStringLiteral("S") : QStringLiteral("N")};
            for (qsizetype k = 0; k < l.size(); ++k) log.bindValue(int(k), l[k]);
            if (!log.exec()) Die(log.lastError().text());
        }
        // Until this commit, other connections to the database, the application server's among
        // them, could not see the rows.
        if (!Raw.commit()) Die(Raw.lastError().text());
    }

    TBackend Backend;
    QTemporaryDir Dir;
};

// -- Opening a provider on 100,000 rows ----------------------------------------------------------

void BM_Server_OpenDtsPNmRuvel(benchmark::State& state, TBackend backend)
{
    auto& db = TBenchDatabase::Get(backend);
    size_t rows = 0;
    for (auto _ : state) {
        // The packet lives inside the loop body, so freeing its 100,000 rows is part of the
        // measured time, as freeing out is in the raw version below.
        TDataPacket p = db.Server->GetRecords(QStringLiteral("DtsPNmRuvel"), kSelectAll, TParams());
        rows = p.Rows.size();
        benchmark::DoNotOptimize(p);
    }
    // Looks at the last iteration only, and after the loop, so the test costs no measured time.
    if (rows != size_t(kRecords)) state.SkipWithError("wrong row count");
    state.counters["rows"] = double(rows);
}

// The same statement through Qt SQL, every value kept as Qt gives it.
void BM_RawQt_SelectAllKeepRows(benchmark::State& state, TBackend backend)
{
    auto& db = TBenchDatabase::Get(backend);
    size_t rows = 0;
    for (auto _ : state) {
        QSqlQuery q(db.Raw);
        // Rows are read once from first to last, so Qt need not keep earlier ones for moving back.
        q.setForwardOnly(true);
        if (!q.exec(kSelectAll)) state.SkipWithError("exec failed");
        // Read once per query: record() builds a description of all the columns, too costly to
        // repeat for each row.
        const int n = q.record().count();
        std::vector<std::vector<QVariant>> out;
        while (q.next()) {
            std::vector<QVariant> row;
            row.reserve(size_t(n));
            for (int i = 0; i < n; ++i) row.push_back(q.value(i));
            out.push_back(std::move(row));
        }
        rows = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.counters["rows"] = double(rows);
}

// Reading every value and keeping none: the floor of any client.
void BM_RawQt_SelectAllReadOnly(benchmark::State& state, TBackend backend)
{
    auto& db = TBenchDatabase::Get(backend);
    for (auto _ : state) {
        QSqlQuery q(db.Raw);
        q.setForwardOnly(true);
        if (!q.exec(kSelectAll)) state.SkipWithError("exec failed");
        const int n = q.record().count();
        // DoNotOptimize keeps the compiler from dropping reads whose results nobody uses.
        while (q.next())
            for (int i = 0; i < n; ++i) benchmark::DoNotOptimize(q.value(i));
    }
}

// -- One DtsPTemporal statement, reopened with new values ----------------------------------------

void BM_Server_DtsPTemporalFiling(benchmark::State& state, TBackend backend)
{
    auto& db = TBenchDatabase::Get(backend);
    TParams params;
    params.ParseSQL(kFiling);
    // By position, as a client holding its parameters does: the server's work is what is measured.
    TParam& company = params.ParamByName(QStringLiteral("P_COD_EMPR"));
    TParam& employee = params.ParamByName(QStringLiteral("P_COD_EMPL"));
    TParam& filing = params.ParamByName(QStringLiteral("P_RMT_REGI"));
    // The same for all filing rows, so it is set once; the other three change with each iteration.
    params.ParamByName(QStringLiteral("P_COD_PROG")).SetAsString(QStringLiteral("VNmRuvel"));
    int i = 0;
    for (auto _ : state) {
        // Steps of 7919 jump about the table instead of reading neighbouring rows: 0, 7919, 15838,
        // and at i = 13 back round to 2947. For r = 7919 the keys are company 4, employee 10000659
        // and filing 107919, by the same formulas as in Fill.
        const int r = (i++ * 7919) % kRecords;
        company.SetAsInteger(1 + r % 4);
        employee.SetAsInteger(10000000 + r / 12);
        filing.SetAsInteger(100000 + r);
        TDataPacket p = db.Server->GetRecords(QStringLiteral("DtsPTemporal"), kFiling, params);
        // Exactly one row is expected, because Fill gives each filing number once.
        if (p.Rows.size() != 1) state.SkipWithError("row not found");
        benchmark::DoNotOptimize(p);
    }
}

// The statement is prepared once, outside the loop, so an iteration pays only for binding, running
// and fetching. The server version hands over the statement text on every call.
void BM_RawQt_PreparedFiling(benchmark::State& state, TBackend backend)
{
    auto& db = TBenchDatabase::Get(backend);
    QSqlQuery q(db.Raw);
    q.setForwardOnly(true);
    // Must stay the same query as kFiling, with "?" in place of the named parameters, or the two
    // timings no longer compare.
    q.prepare(QStringLiteral(
        " SELECT LOG_IDFL, LOG_USCO FROM GN_LOGFI  WHERE COD_EMPR = ?  AND COD_EMPL = ?  AND RMT_REGI = ?  AND COD_PROG = ? "));
    int i = 0;
    for (auto _ : state) {
        // The same sequence of records as in the server version, so both sides look up the same
        // keys in the same order.
        const int r = (i++ * 7919) % kRecords;
        q.bindValue(0, 1 + r % 4);
        q.bindValue(1, 10000000 + r / 12);
        q.bindValue(2, 100000 + r);
        q.bindValue(3, QStringLiteral("VNmRuvel"));
        if (!q.exec()) state.SkipWithError("exec failed");
        std::vector<QVariant> row;
        if (q.next()) {
            row.push_back(q.value(0));
            row.push_back(q.value(1));
        } else {
            state.SkipWithError("row not found");
        }
        // Ends the result set after its first row, so the statement is no longer active when the
        // next iteration binds new values.
        q.finish();
        benchmark::DoNotOptimize(row);
    }
}

// The second argument becomes the end of the benchmark's name, as in
// BM_Server_OpenDtsPNmRuvel/SQLite, and the third is passed on as backend. Whole-table reads are
// reported in milliseconds.
BENCHMARK_CAPTURE(BM_Server_OpenDtsPNmRuvel, SQLite, TBackend::SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Server_OpenDtsPNmRuvel, PostgreSQL, TBackend::PostgreSQL)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RawQt_SelectAllKeepRows, SQLite, TBackend::SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RawQt_SelectAllKeepRows, PostgreSQL, TBackend::PostgreSQL)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RawQt_SelectAllReadOnly, SQLite, TBackend::SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RawQt_SelectAllReadOnly, PostgreSQL, TBackend::PostgreSQL)->Unit(benchmark::kMillisecond);
// A single-row lookup is far shorter than a table read, hence microseconds.
BENCHMARK_CAPTURE(BM_Server_DtsPTemporalFiling, SQLite, TBackend::SQLite)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Server_DtsPTemporalFiling, PostgreSQL, TBackend::PostgreSQL)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RawQt_PreparedFiling, SQLite, TBackend::SQLite)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RawQt_PreparedFiling, PostgreSQL, TBackend::PostgreSQL)->Unit(benchmark::kMicrosecond);

}  // namespace

// Expands to main, so it has to stand outside the unnamed namespace. It also reads the library's
// options: --benchmark_filter=SQLite runs only the SQLite half.
BENCHMARK_MAIN();
