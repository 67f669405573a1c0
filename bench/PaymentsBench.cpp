// The payment-record data module beside raw Qt SQL doing the same work, on one SQLite file with
// 100,000 payment records of one company: opening the records and moving through 1,000 of them,
// each move calculating the five calculated fields (three lookups) and reading the workflow task
// of the record's case. Goal: the data module within 1.3 times the raw queries.
// Run build/bin/bench_payments.

#include "payments/DNmRuvel.h"
#include "server/VNmRuvelSchema.h"
#include "BenchBackend.h"
#include "platform/runtime/Exceptions.h"
#include "platform/suite/Ugnnorma.h"
#include "platform/ui/TApplication.h"
#include "screen/UNmRuvel.h"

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

// Both benchmarks compare their row count with this number after the loop.
constexpr int kRecords = 100000;
// The raw benchmark indexes its table up to this number, so it must not exceed kRecords. The last
// record visited is number 999, whose filing text is RAD-999; both benchmarks check for that text.
constexpr int kVisited = 1000;  // records moved through, the first one included
// The month of payment is 1 + i % kPerEmployee, so a value above 12 would produce months that do
// not exist.
constexpr int kPerEmployee = 12;

// Used for failures during setup only; once the benchmarks run, they report through SkipWithError
// or abort.
[[noreturn]] void Die(const QString& what)
{
    std::fprintf(stderr, "bench_payments: %s\n", qPrintable(what));
    std::exit(1);
}

// One database for the whole run, filled once; the data module and its window on it.
class TBenchModule {
public:
    // Built on the first call, outside the timing loops, and shared by both benchmarks, so they
    // read the same rows.
    static TBenchModule& Get()
    {
        static TBenchModule module;
        return module;
    }

    TBenchBackend Backend {QStringLiteral("bench_raw")};
    // Refers into Backend and so has to be declared after it.
    QSqlDatabase& Raw = Backend.Raw;  // the raw side's own connection
    // Borrowed from the global that CreateForm fills; nothing in this class deletes it.
    TDtmNmRuvel* Dm = nullptr;

private:
    // The tables are filled and committed first, then the logon is put in the globals, then the
    // data module and its window are created, and only then are the two parameter datasets opened.
    TBenchModule()
    {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        // A trace left on in the environment would add its writing to the data module's time and
        // not to that of the raw queries.
        qunsetenv("VNMRUVEL_SQL_TRACE");
        std::fprintf(stderr, "backend: %s\n", Backend.Name());
        Fill();
        try {
            // The logon travels through globals and not through arguments, so these must be set
            // before the data module is created.
            gStProtocolo = Backend.Logon.Protocol;
            gStAliasCnx = Backend.Logon.Alias;
            gStParSrv = Backend.Logon.Server;
            gStParUsu = Backend.Logon.User;
            gStParPas = Backend.Logon.Password;
            gStCodiUsua = QStringLiteral("BENCH");
            Application->Tag = 1;
            Application->CreateForm(DtmNmRuvel);
            Application->CreateForm(FrmNmRuvel);
            // The global has its value only after CreateForm has returned.
            Dm = DtmNmRuvel;
            // As the screen leaves them before the user works on the records.
            Dm->QryNmPauvr->ParamByName(QStringLiteral("P_COD_EMPR")).SetAsInteger(1);
            Dm->QryNmPauvr->Open();
            Dm->QryGnEmpre->ParamByName(QStringLiteral("PSM_COD_EMPR")).SetAsSmallInt(1);
            Dm->QryGnEmpre->Open();
        } catch (const Exception& e) {
            Die(e.Message());
        }
    }

    // Binds by position, so the list must follow the order of the ? marks. An empty list runs the
    // statement as it stands, as for the company and its parameters.
    void Exec(QSqlQuery& q, const QVariantList& values)
    {
        for (qsizetype k = 0; k < values.size(); ++k) q.bindValue(int(k), values[k]);
        if (!q.exec()) Die(q.lastError().text());
    }

    // Fill prepares each insert once and runs it many times with new values, which saves parsing
    // the statement for every row.
    QSqlQuery Prepare(const QString& sql)
    {
        QSqlQuery q(Raw);
        if (!q.prepare(sql)) Die(q.lastError().text());
        return q;
    }

    // The tables and rows are made in one transaction on the raw connection. The lookups of both
    // benchmarks depend on the keys written here agreeing between the tables.
    void Fill()
    {
        Raw.transaction();
        try {
            CreateSchema(Raw);
        } catch (const Exception& e) {
            Die(e.Message());
        }
        QSqlQuery company = Prepare(
            QStringLiteral("INSERT INTO GN_EMPRE (COD_EMPR, INI_EMPR, NOM_EMPR) VALUES (1, 'EMP1', 'EMPRESA UNO')"));
        Exec(company, {});
        QSqlQuery parameters = Prepare(
            QStringLiteral("INSERT INTO NM_PAUVR (COD_EMPR, TAS_EMPR, COD_CONC) VALUES (1, 12.5, 77)"));
        Exec(parameters, {});
        // CAS_CONT of this table links a record to two others: the filing row holds the same
        // number in RMT_REGI, the task row in CAS_CONT.
        QSqlQuery ruvel = Prepare(QStringLiteral(
            "INSERT INTO NM_RUVEL (ACT_USUA, ACT_HORA, ACT_ESTA, COD_EMPR, COD_EMPL, NRO_CONT, RMT_SOUV, MES_PAGO, "
            "ANO_PAGO, VAL_CUOT, VAL_SUBS, TAS_PORC, TAS_EMPR, FEC_PAGO, RMT_RUVE, CAS_CONT, FEC_SOLI, EST_SOLI, "
            "INT_PAGA, INT_ETVD, SAL_NUEV, SAL_ANTE) VALUES (?, ?, 'A', 1, ?, ?, ?, ?, 2024, ?, ?, 12.5, 4.5, ?, ?, ?, "
            "?, 'P', 800000, 288000, ?, ?)"));
        QSqlQuery logfi = Prepare(QStringLiteral(
            "INSERT INTO GN_LOGFI (COD_EMPR, COD_EMPL, RMT_REGI, COD_PROG, LOG_IDFL, LOG_USCO) VALUES (1, ?, ?, "
            "'VNmRuvel', ?, ?)"));
        QSqlQuery tarea = Prepare(
            QStringLiteral("INSERT INTO WF_TAREA (COD_EMPR, CAS_CONT, COD_FLUJ, COD_RESP) VALUES (1, ?, 3, ?)"));
        QSqlQuery emple = Prepare(QStringLiteral(
            "INSERT INTO BI_EMPLE (COD_EMPR, COD_EMPL, APE_EMPL, NOM_EMPL, COD_INTE) VALUES (1, ?, ?, ?, ?)"));
        QSqlQuery contr = Prepare(
            QStringLiteral("INSERT INTO NM_CONTR (COD_EMPR, COD_EMPL, NRO_CONT, COD_CCOS) VALUES (1, ?, ?, 10)"));
        QSqlQuery souvr = Prepare(QStringLiteral(
            "INSERT INTO NM_SOUVR (COD_EMPR, RMT_SOUV, COD_EMPL, NRO_CONT, MON_CRED, EST_SOLI) VALUES (1, ?, ?, ?, ?, 'N')"));
        for (int i = 0; i < kRecords; ++i) {
            // Record 25 gives e = 2: employee 10000002, contract C-2, RMT_SOUV 3, month 2, case
            // 100025 and filing text RAD-25.
            const int e = i / kPerEmployee;
            const double employee = 10000000 + e;
            const QString contract = QStringLiteral("C-%1").arg(e);
            // The employee, the contract and the NM_SOUVR row are written once per group, at
            // records 0, 12, 24 and so on. Writing them for each record would make the lookups
            // return twelve rows in place of one.
            if (i % kPerEmployee == 0) {
                Exec(emple,
                     {employee, QStringLiteral("APELLIDO%1").arg(e), QStringLiteral("NOMBRE%1").arg(e),
                      QStringLiteral("I%1").arg(e)});
                Exec(contr, {employee, contract});
                // The number 1 + e is the RMT_SOUV that the twelve payment records of this
                // employee carry.
                Exec(souvr, {1 + e, employee, contract, 85000000.0 + e});
            }
            // The values follow the 14 marks of the insert; the remaining columns are constants in
            // its text.
            Exec(ruvel,
                 {QStringLiteral("USR%1").arg(i % 50), SqlDateTimeText(TDateTime(45300.0 + i * 0.001)), employee,
                  contract, 1 + e, 1 + i % kPerEmployee, 950000.0 + i, 180000.0 + i,
                  SqlDateTimeText(TDateTime::EncodeDate(2024, 1 + i % 12, 28)), i, 100000 + i,
                  SqlDateTimeText(TDateTime::EncodeDate(2023, 1 + i % 12, 1)), 84050000.0 - i, 85000000.0 - i});
            // The numbered text lets a benchmark tell which record it has looked up. LOG_USCO
            // alternates, "N" for even records and "S" for odd ones.
            Exec(logfi, {employee, 100000 + i, QStringLiteral("RAD-%1").arg(i), i % 2 ? "S" : "N"});
            Exec(tarea, {100000 + i, 555.0 + i % 7});
        }
        // The data module reads the rows only after this commit has made them visible to other
        // connections.
        if (!Raw.commit()) Die(Raw.lastError().text());
    }
};

// Opening the company's records and moving through the first 1,000, as the navigator does.
void BM_DtmNmRuvel_OpenAndMove(benchmark::State& state)
{
    TBenchModule& m = TBenchModule::Get();
    SClientDataSet* q = m.Dm->QryNmRuvel;
    int rows = 0;
    for (auto _ : state) {
        // Closing first makes every iteration, the first included, open the dataset anew.
        q->Close();
        q->Open();
        // Open already stands on the first record, so the count starts at 1 and 999 moves reach
        // record number 999.
        for (int k = 1; k < kVisited; ++k) q->Next();
        rows = q->RecordCount();
        // Reads a calculated field of the last record, so its result is used inside the measured
        // time.
        benchmark::DoNotOptimize(m.Dm->QryNmRuvelDtfNmbEmpleado->AsString());
    }
    if (rows != kRecords) state.SkipWithError("wrong row count");
    // RAD-999 shows both that the moves ended on the right record and that its lookup was
    // calculated. The check relies on the rows coming back in the order in which Fill inserted
    // them.
    if (m.Dm->QryNmRuvelDtfNroRadicado->AsString() != QStringLiteral("RAD-%1").arg(kVisited - 1))
        state.SkipWithError("wrong record calculated");
    state.counters["rows"] = double(rows);
}

// The same work in raw Qt SQL: every row kept as Qt gives it, then, for each record visited, the
// three lookups of the calculation and the task query, each statement prepared once.
void BM_RawQt_OpenAndMove(benchmark::State& state)
{
    TBenchModule& m = TBenchModule::Get();
    // These four are prepared before the loop, so the measured time holds only their runs, while
    // the query for all records is made anew in each iteration.
    QSqlQuery emple(m.Raw), souvr(m.Raw), filing(m.Raw), task(m.Raw);
    for (QSqlQuery* q : {&emple, &souvr, &filing, &task}) q->setForwardOnly(true);
    emple.prepare(QStringLiteral(
        "SELECT A.COD_EMPR, A.COD_EMPL, A.NRO_CONT, B.APE_EMPL, B.NOM_EMPL, B.COD_INTE FROM NM_CONTR A INNER JOIN "
        "BI_EMPLE B ON A.COD_EMPL = B.COD_EMPL WHERE A.COD_EMPL = ? AND A.NRO_CONT = ? AND A.COD_EMPR = ?"));
    souvr.prepare(
        QStringLiteral("SELECT MON_CRED, COD_EMPR FROM NM_SOUVR WHERE COD_EMPL = ? AND COD_EMPR = ? AND RMT_SOUV = ?"));
    filing.prepare(QStringLiteral(
        " SELECT LOG_IDFL, LOG_USCO FROM GN_LOGFI  WHERE COD_EMPR = ?  AND COD_EMPL = ?  AND RMT_REGI = ?  AND COD_PROG = ? "));
    task.prepare(QStringLiteral("SELECT CAS_CONT, COD_RESP, COD_FLUJ FROM WF_TAREA WHERE CAS_CONT = ?"));
    // Appends the values of every row to out without clearing it, so one vector collects all four
    // results of a record. finish() releases the result but keeps the statement prepared for the
    // next values. A failed run aborts the program.
    auto readAll = [](QSqlQuery& q, std::vector<QVariant>& out) {
        if (!q.exec()) std::abort();
        const int n = q.record().count();
        while (q.next())
            for (int i = 0; i < n; ++i) out.push_back(q.value(i));
        q.finish();
    };
    size_t rows = 0;
    QString lastFiling;
    for (auto _ : state) {
        QSqlQuery all(m.Raw);
        all.setForwardOnly(true);
        if (!all.exec(QStringLiteral("SELECT * FROM NM_RUVEL\n"))) state.SkipWithError("exec failed");
        // The column positions are found once per opening, by name, because SELECT * leaves their
        // order to the table.
        const QSqlRecord rec = all.record();
        const int n = rec.count();
        const int cEmpr = rec.indexOf(QStringLiteral("COD_EMPR")), cEmpl = rec.indexOf(QStringLiteral("COD_EMPL")),
                  cCont = rec.indexOf(QStringLiteral("NRO_CONT")), cSouv = rec.indexOf(QStringLiteral("RMT_SOUV")),
                  cCaso = rec.indexOf(QStringLiteral("CAS_CONT"));
        // All rows are copied before the first lookup, although only the first 1,000 are visited:
        // opening the whole set is part of the work compared.
        std::vector<std::vector<QVariant>> table;
        while (all.next()) {
            std::vector<QVariant> row;
            row.reserve(size_t(n));
            for (int i = 0; i < n; ++i) row.push_back(all.value(i));
            table.push_back(std::move(row));
        }
        rows = table.size();
        for (int k = 0; k < kVisited; ++k) {
            const std::vector<QVariant>& r = table[size_t(k)];
            std::vector<QVariant> got;
            emple.bindValue(0, r[size_t(cEmpl)].toDouble());
            emple.bindValue(1, r[size_t(cCont)].toString());
            // The company is the constant 1 here and in the filing query, while the NM_SOUVR query
            // takes it from the record; Fill writes 1 everywhere, so they agree.
            emple.bindValue(2, 1);
            readAll(emple, got);
            souvr.bindValue(0, r[size_t(cEmpl)].toDouble());
            souvr.bindValue(1, r[size_t(cEmpr)].toString());
            souvr.bindValue(2, r[size_t(cSouv)].toString());
            readAll(souvr, got);
            filing.bindValue(0, 1);
            filing.bindValue(1, r[size_t(cEmpl)].toInt());
            // The filing is found by the record's case number, which Fill stored in RMT_REGI.
            filing.bindValue(2, r[size_t(cCaso)].toInt());
            filing.bindValue(3, QStringLiteral("VNmRuvel"));
            // Marks where the filing's values will start in got. LOG_IDFL is the first column
            // selected, so got[at] is the filing text if a row came. Without a row got does not
            // grow, and the size test below prevents reading past its end.
            const size_t at = got.size();
            readAll(filing, got);
            if (got.size() > at) lastFiling = got[at].toString();
            task.bindValue(0, r[size_t(cCaso)].toInt());
            readAll(task, got);
            benchmark::DoNotOptimize(got);
        }
    }
    if (rows != size_t(kRecords)) state.SkipWithError("wrong row count");
    // The same check as for the data module: both sides must have ended on record 999.
    if (lastFiling != QStringLiteral("RAD-%1").arg(kVisited - 1)) state.SkipWithError("wrong record looked up");
    state.counters["rows"] = double(rows);
}

}  // namespace

BENCHMARK(BM_DtmNmRuvel_OpenAndMove)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawQt_OpenAndMove)->Unit(benchmark::kMillisecond);

// The main supplied by the library sets no Qt platform, which is why the constructor of
// TBenchModule does so before it creates anything of the screen.
BENCHMARK_MAIN();
