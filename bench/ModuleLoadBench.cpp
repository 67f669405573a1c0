// The host's load of the module on a database of 100,000 payment records: from VNuLoadDllW to the
// window handle (the data modules and the windows made, the company's records and the datasets
// of the main window opened), beside raw Qt SQL opening the same datasets: every statement that
// the load sends to the application server, as a trace of a first load records it, run with the
// same values and every row kept. The unload runs outside the measured time.
// Run build/bin/bench_moduleload (offscreen unless QT_QPA_PLATFORM says otherwise); the backend
// comes from VNM_BENCH_BACKEND (BenchBackend.h).

#include "host/CNmRuvelApi.h"
#include "BenchBackend.h"
#include "platform/appserver/TSqlSchema.h"
#include "server/VNmRuvelSchema.h"
#include "platform/data/TParam.h"
#include "platform/runtime/TDateTime.h"

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QVariant>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Fill spreads these over employees in groups of 12, so the last group is short: records 99,996 to
// 99,999 belong to group 8333.
constexpr int kRecords = 100000;

// A failed setup ends the process with status 1, so no benchmark runs on a half-filled database.
[[noreturn]] void Die(const QString& what)
{
    std::fprintf(stderr, "bench_moduleload: %s\n", qPrintable(what));
    std::exit(1);
}

// Sql holds positional ? marks by the time it is stored, and Values[k] belongs to the k-th mark. A
// marker used twice in the traced text therefore has its value here twice.
struct TStatement {
    QString Sql;
    QVariantList Values;  // in the order of the markers, repeats included
};

// The demo database with 100,000 payment records of company 1, and the statements of one load.
class TBench {
public:
    // The first benchmark to call this pays for the whole setup, before its timing loop starts.
    // Later calls, from either benchmark, get the same database and the same statements.
    static TBench& Get()
    {
        static TBench bench;
        return bench;
    }

    TBenchBackend Backend {QStringLiteral("bench_moduleload_raw")};
    // This is a reference into Backend, so it must stay declared after it: members are initialised
    // in the order of declaration.
    QSqlDatabase& Raw = Backend.Raw;  // the raw side's own connection
    std::vector<TStatement> Statements;

    // Used both by Trace and by the timed loop, so the traced statements come from the same call
    // that is measured. The password literal has to match the one given to the role in the
    // constructor.
    VnmWindowHandle Load() const
    {
        // W returns a pointer into the string's own buffer, so the company code needs a named
        // variable that lives until the call returns.
        const QString company = QStringLiteral("1");
        return VNuLoadDllW(0, W(Backend.Logon.Protocol), W(Backend.Logon.Alias), W(Backend.Logon.Server), W(FUser),
                           u"clave", W(company), u"", u"1.0;2026-12-31");
    }

private:
    // Nothing is copied: the pointer is valid only while the string lives and is not changed.
    static const char16_t* W(const QString& s) { return reinterpret_cast<const char16_t*>(s.utf16()); }

    // The order matters: the demo program makes the tables, the user is read from them, Fill adds
    // the records, and Trace comes last because its load logs on as that user.
    TBench()
    {
        std::fprintf(stderr, "backend: %s\n", Backend.Name());
        if (!Dir.isValid()) Die(QStringLiteral("no temporary folder"));
        QProcess demo;
        if (Backend.Logon.Protocol == QLatin1String("SQLITE")) {
            Raw.close();  // the demo program writes a new file only
            QFile::remove(Backend.Logon.Alias);
            demo.start(QStringLiteral(VNM_DEMO_DB_PROGRAM), {Backend.Logon.Alias});
        } else {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // The PostgreSQL client library takes the password from this variable, so the address
            // passed as an argument holds only user, server and database.
            env.insert(QStringLiteral("PGPASSWORD"), Backend.Logon.Password);
            demo.setProcessEnvironment(env);
            demo.start(QStringLiteral(VNM_DEMO_DB_PROGRAM),
                       {QStringLiteral("postgresql://%1@%2/%3")
                            .arg(Backend.Logon.User, Backend.Logon.Server, Backend.Logon.Alias),
                        Dir.filePath(QStringLiteral("docs"))});
        }
        // The wait is limited to 120 seconds. A program that does not start, runs out of time or
        // returns a non-zero code ends the run with whatever it wrote to its error stream.
        if (!demo.waitForFinished(120000) || demo.exitCode() != 0)
            Die(QStringLiteral("vnmruvel-demo-db: ") + QString::fromLocal8Bit(demo.readAllStandardError()));
        // On SQLite the connection was closed above and is opened again here on the new file; on
        // the other backend it is still open and open() is not called.
        if (!Raw.isOpen() && !Raw.open()) Die(Raw.lastError().text());
        QSqlQuery q(Raw);
        // The ordering makes the choice of user repeatable: the lowest code is taken.
        if (!q.exec(QStringLiteral("SELECT COD_USUA FROM GN_USUAR ORDER BY COD_USUA")) || !q.next())
            Die(QStringLiteral("the demo database has no user"));
        FUser = q.value(0).toString();
        if (Backend.Logon.Protocol != QLatin1String("SQLITE")) {
            // The module logs on as the user: a login of the benchmark's own server.
            QString name = FUser;
            // The role name goes into the statement as a quoted identifier, which cannot be a
            // bound value, so each quote inside it is doubled: a"b is written as "a""b".
            name.replace(u'"', QStringLiteral("\"\""));
            if (!q.exec(QStringLiteral("CREATE ROLE \"%1\" LOGIN SUPERUSER PASSWORD 'clave'").arg(name)))
                Die(q.lastError().text());
        }
        Fill();
        Trace();
    }

    QString FUser;

    void Fill()
    {
        // One transaction covers all the inserts; otherwise each of the 100,000 rows would be
        // committed by itself, which is far slower.
        Raw.transaction();
        QSqlQuery q(Raw);
        if (!q.prepare(QStringLiteral(
                "INSERT INTO NM_RUVEL (ACT_USUA, ACT_HORA, ACT_ESTA, COD_EMPR, COD_EMPL, NRO_CONT, RMT_SOUV, MES_PAGO, "
                "ANO_PAGO, VAL_CUOT, VAL_SUBS, TAS_PORC, TAS_EMPR, FEC_PAGO, RMT_RUVE, CAS_CONT, FEC_SOLI, EST_SOLI, "
                "INT_PAGA, INT_ETVD, SAL_NUEV, SAL_ANTE) VALUES (?, ?, 'A', 1, ?, ?, ?, ?, 2030, ?, ?, 12.5, 4.5, ?, ?, ?, "
                "?, 'P', 800000, 288000, ?, ?)")))
            Die(q.lastError().text());
        for (int i = 0; i < kRecords; ++i) {
            // Twelve successive records share an employee, a contract and a RMT_SOUV. Record 25
            // gives e = 2: employee 20000002, contract B-2, RMT_SOUV 100002, month 2.
            const int e = i / 12;
            // The 14 values stand in the order of the 14 marks above, so a column added there
            // needs its value at the same place here. Day 28 exists in every month, which keeps
            // each encoded date valid. SAL_ANTE exceeds SAL_NUEV by 950,000 in every record.
            const QVariantList values = {QStringLiteral("USR%1").arg(i % 50),
                                         SqlDateTimeText(TDateTime(45300.0 + i * 0.001)),
                                         20000000.0 + e,
                                         QStringLiteral("B-%1").arg(e),
                                         100000 + e,
                                         1 + i % 12,
                                         950000.0 + i,
                                         180000.0 + i,
                                         SqlDateTimeText(TDateTime::EncodeDate(2030, 1 + i % 12, 28)),
                                         1000 + i,
                                         200000 + i,
                                         SqlDateTimeText(TDateTime::EncodeDate(2029, 1 + i % 12, 1)),
                                         84050000.0 - i,
                                         85000000.0 - i};
            for (qsizetype k = 0; k < values.size(); ++k) q.bindValue(int(k), values[k]);
            if (!q.exec()) Die(q.lastError().text());
        }
        // The rows must be committed before Trace, since the module does not use this connection
        // and would not see them otherwise.
        if (!Raw.commit()) Die(Raw.lastError().text());
    }

    // One load with the statement trace on; its statements, with their values, are what the raw
    // side runs.
    void Trace()
    {
        const QString file = Dir.filePath(QStringLiteral("trace.jsonl"));
        // The variable is set for this one load and removed straight after it, before any timed
        // load, so that writing a trace is no part of the measured time.
        qputenv("VNMRUVEL_SQL_TRACE", file.toLocal8Bit());
        if (Load() == VnmWindowHandle(0)) Die(QStringLiteral("the load failed"));
        qunsetenv("VNMRUVEL_SQL_TRACE");
        VNuUnLoadDll();
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) Die(QStringLiteral("no statement trace"));
        for (const QByteArray& line : f.readAll().split('\n')) {
            // Splitting at the line breaks leaves an empty piece after the last one, which is not
            // a JSON object.
            if (line.trimmed().isEmpty()) continue;
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            const QString kind = o.value(QStringLiteral("kind")).toString();
            // Two kinds of trace line are used: "open" carries a statement with its named
            // parameters, "call" carries a list of program codes. Lines of another kind add
            // nothing.
            if (kind == QLatin1String("open")) {
                TStatement s;
                s.Sql = o.value(QStringLiteral("sql")).toString();
                QVariantMap byName;
                for (const QJsonValue& p : o.value(QStringLiteral("params")).toArray()) {
                    const QJsonObject po = p.toObject();
                    const QString type = po.value(QStringLiteral("type")).toString();
                    QVariant v = po.value(QStringLiteral("value")).toVariant();
                    // A JSON number does not tell which integer type the parameter had, so these
                    // two types are turned back into int before binding.
                    if (type == QLatin1String("Smallint") || type == QLatin1String("Integer")) v = v.toInt();
                    // Names are stored and looked up in upper case, so a marker finds its
                    // parameter however either is written. A marker without a parameter gets an
                    // empty QVariant, which Qt binds as NULL.
                    byName.insert(po.value(QStringLiteral("name")).toString().toUpper(), v);
                }
                QString positional = s.Sql;
                // Markers are replaced from left to right, so the first match of a name is the one
                // being handled. "A = :P AND B = :P" becomes "A = ? AND B = :P" and then "A = ?
                // AND B = ?", with the value of P added twice. The extra 1 in the length covers
                // the colon.
                for (const QString& name : ParseMarkers(s.Sql)) {
                    s.Values << byName.value(name.toUpper());
                    positional.replace(positional.indexOf(u':' + name), name.size() + 1, QStringLiteral("?"));
                }
                s.Sql = positional;
                Statements.push_back(s);
            } else if (kind == QLatin1String("call")) {
                const QString programs
                    = o.value(QStringLiteral("args")).toObject().value(QStringLiteral("programs")).toString();
                // Each code becomes a statement of its own. The list "AB", "CD" gives AB and CD:
                // the blanks go first, so that the quote is found at the start, then the first and
                // last characters are cut off.
                for (QString code : programs.split(u',')) {
                    code = code.trimmed();
                    if (code.startsWith(u'"')) code = code.mid(1, code.size() - 2);
                    Statements.push_back({QStringLiteral("SELECT RUT_PROG FROM GN_PROGR WHERE COD_PROG = ?"), {code}});
                }
            }
        }
        // With an empty list the raw benchmark would time a loop that does nothing.
        if (Statements.empty()) Die(QStringLiteral("the load sent no statement"));
    }

    // The trace is written here, and so are the documents of the demo program on PostgreSQL.
    // QTemporaryDir deletes the folder when the bench is destroyed.
    QTemporaryDir Dir;
};

void BM_Module_VNuLoadDllW(benchmark::State& state)
{
    TBench& bench = TBench::Get();
    for (auto _ : state) {
        const VnmWindowHandle handle = bench.Load();
        if (handle == VnmWindowHandle(0)) state.SkipWithError("the load failed");
        benchmark::DoNotOptimize(handle);
        // Each load needs its unload before the next iteration can load again, but the clock
        // stands still meanwhile.
        state.PauseTiming();
        VNuUnLoadDll();
        state.ResumeTiming();
    }
    state.counters["records"] = kRecords;
}

// The statements of the load through Qt SQL, each prepared and run with its values, every row kept.
void BM_RawQt_OpenSameDatasets(benchmark::State& state)
{
    // If a filter selects only this benchmark, the setup happens here, including the one module
    // load that yields the statements.
    TBench& bench = TBench::Get();
    size_t rows = 0;
    for (auto _ : state) {
        std::vector<std::vector<std::vector<QVariant>>> kept;
        // Reset in every iteration, so the counter shows the rows of one load and not a sum over
        // the iterations.
        rows = 0;
        for (const TStatement& s : bench.Statements) {
            // A new query for each statement puts the cost of preparing it inside the measured
            // time.
            QSqlQuery q(bench.Raw);
            // Qt need not cache rows already passed, so the copies made below are the only ones
            // kept.
            q.setForwardOnly(true);
            if (!q.prepare(s.Sql)) state.SkipWithError("prepare failed");
            for (qsizetype k = 0; k < s.Values.size(); ++k) q.bindValue(int(k), s.Values[k]);
            if (!q.exec()) state.SkipWithError("exec failed");
            const int n = q.record().count();
            std::vector<std::vector<QVariant>> table;
            while (q.next()) {
                std::vector<QVariant> row;
                row.reserve(size_t(n));
                for (int i = 0; i < n; ++i) row.push_back(q.value(i));
                table.push_back(std::move(row));
            }
            rows += table.size();
            kept.push_back(std::move(table));
        }
        benchmark::DoNotOptimize(kept);
        state.PauseTiming();
        // The tables of all statements stay in memory until here, and freeing them is left out of
        // the measured time.
        kept.clear();
        state.ResumeTiming();
    }
    state.counters["statements"] = double(bench.Statements.size());
    state.counters["rows"] = double(rows);
}

}  // namespace

BENCHMARK(BM_Module_VNuLoadDllW)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawQt_OpenSameDatasets)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Qt reads this variable when the application object is created, so it is set before the
    // benchmarks run. A value already present wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows; anything left over ends the program before the
    // costly setup begins.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
