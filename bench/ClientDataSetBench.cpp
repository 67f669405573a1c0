// The suite's client dataset beside raw Qt SQL doing the same work, on one SQLite file:
//  - opening the payment records (100,000 rows of NM_RUVEL) and walking them with Next, reading
//    a value of each row; the memory kept per row is reported as "bytes_per_row";
//  - one record calculation with three lookups through client datasets closed, given new
//    parameters and reopened, beside three raw prepared queries.
// Goals: the record calculation within 1.2x of the raw side; no more memory per row than the
// raw rows.

#include "server/VNmRuvelSchema.h"
#include "platform/appserver/TAppServer.h"
#include "server/VNmRuvelServer.h"
#include "BenchBackend.h"
#include "platform/components/SClientDataSet.h"
#include "platform/components/SDCOMConnection.h"
#include "platform/data/TDateTimeField.h"
#include "platform/data/TFloatField.h"
#include "platform/data/TIntegerField.h"
#include "platform/data/TSmallintField.h"
#include "platform/data/TStringField.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QVariant>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>

namespace {

constexpr int kRecords = 100000;
constexpr int kPerEmployee = 12;  // payment records per employee and contract
// Rounds up so that the last, incomplete group of records has its employee too: 100000 / 12 is
// 8333, so there are 8334 employees, numbered 0 to 8333, and the last one owns only the four
// records 99996 to 99999.
constexpr int kEmployees = kRecords / kPerEmployee + 1;

const QString kSelectAll = QStringLiteral("SELECT * FROM NM_RUVEL\n");
// The raw benchmark binds and reads this statement by position: its markers stand in the order
// employee, contract, company, and APE_EMPL, NOM_EMPL and COD_INTE are columns 3, 4 and 5. A
// change of either order must be carried over to BM_RawQt_RecordCalculation.
const QString kEmple = QStringLiteral(
    "SELECT A.COD_EMPR, A.COD_EMPL, A.NRO_CONT, B.APE_EMPL, B.NOM_EMPL, B.COD_INTE FROM NM_CONTR A INNER JOIN BI_EMPLE B "
    "ON A.COD_EMPL = B.COD_EMPL WHERE A.COD_EMPL = :P_COD_EMPL AND A.NRO_CONT = :P_NRO_CONT AND A.COD_EMPR = :P_COD_EMPR\n");
const QString kSouvr = QStringLiteral(
    "SELECT MON_CRED, COD_EMPR FROM NM_SOUVR WHERE COD_EMPL = :P_COD_EMPL AND COD_EMPR = :P_COD_EMPR AND RMT_SOUV = "
    ":P_RMT_SOUV\n");
// LOG_IDFL is column 0 and LOG_USCO column 1 for the raw side, while the dataset side finds them
// by name. Fill writes one such row per payment record, keyed by its case number in RMT_REGI.
const QString kFiling = QStringLiteral(
    " SELECT LOG_IDFL, LOG_USCO FROM GN_LOGFI  WHERE COD_EMPR = :P_COD_EMPR  AND COD_EMPL = :P_COD_EMPL  AND "
    "RMT_REGI = :P_RMT_REGI  AND COD_PROG = :P_COD_PROG ");

[[noreturn]] void Die(const QString& what)
{
    std::fprintf(stderr, "bench_clientdataset: %s\n", qPrintable(what));
    std::exit(1);
}

// Bytes the program holds from malloc at this moment. Large blocks are mapped separately and
// counted only in hblkhd, so both figures are added; leaving that one out would miss big row
// buffers. The benchmarks subtract two readings to get the cost of the rows held in between.
size_t HeapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// The keys of payment record `i`: company 1, employee, contract, request and case.
struct Keys {
    int Company = 1;
    double Employee;
    QString Contract;
    int Request;
    int Case;
    // The division is done in int, so twelve records in a row share employee, contract and
    // request, and only the case differs. Record 25 gives employee 10000002, contract C-2, request
    // 3 and case 100025. Fill and the benchmarks both take their keys from here, which is why a
    // calculation finds the rows that were stored.
    explicit Keys(int i)
        : Employee(10000000 + i / kPerEmployee),
          Contract(QStringLiteral("C-%1").arg(i / kPerEmployee)),
          Request(1 + i / kPerEmployee),
          Case(100000 + i)
    {
    }
};

// One database for the whole run, filled once, with a server and a connection on it.
class TBenchDatabase {
public:
    // The database is built and filled on the first call. The benchmarks call this ahead of their
    // timing loop, so the filling does not count in the measured time; whichever benchmark runs
    // first waits for it.
    static TBenchDatabase& Get()
    {
        static TBenchDatabase db;
        return db;
    }

    // The order of the members matters: Raw refers into Backend and must follow it, and
    // Connection, being last, is destroyed first, before Backend closes the raw connection and
    // stops a PostgreSQL server.
    TBenchBackend Backend {QStringLiteral("bench_cds_raw")};
    QSqlDatabase& Raw = Backend.Raw;  // the raw side's own connection
    SDCOMConnection Connection {QStringLiteral("FrmNmRuvel.DCOMCnction")};

private:
    TBenchDatabase()
    {
        std::fprintf(stderr, "backend: %s\n", Backend.Name());
        // The rows are committed before the server side gets its logon, so the server's own
        // connection finds the schema and all the data in place.
        Fill();
        RegisterVNmRuvelServer();
        // The connection is handed a ready server on the run's database, instead of being given a
        // GUID to open. The datasets refer to this connection only by its name, so the string
        // above and the one in their SetRemoteServerName calls must stay equal.
        Connection.SetAppServer(
            TAppServerRegistry::CreateServer(QString::fromUtf16(kVNmRuvelServerGUID), QString(), Backend.Logon));
    }

    // Binds by position, so the list must hold one value for each question mark, in the order of
    // the statement's columns. The query stays prepared and is executed again for the next row.
    void Exec(QSqlQuery& q, const QVariantList& values)
    {
        for (qsizetype k = 0; k < values.size(); ++k) q.bindValue(int(k), values[k]);
        if (!q.exec()) Die(q.lastError().text());
    }

    QSqlQuery Prepare(const QString& sql)
    {
        QSqlQuery q(Raw);
        if (!q.prepare(sql)) Die(q.lastError().text());
        return q;
    }

    // Everything from the schema to the last row goes into one transaction. There are 225,002
    // inserts (two per payment record, three per employee), and in SQLite each one outside a
    // transaction would be a commit of its own.
    void Fill()
    {
        Raw.transaction();
        try {
            CreateSchema(Raw);
        } catch (const Exception& e) {
            Die(e.Message());
        }
        QSqlQuery ruvel = Prepare(QStringLiteral(
            "INSERT INTO NM_RUVEL (ACT_USUA, ACT_HORA, ACT_ESTA, COD_EMPR, COD_EMPL, NRO_CONT, RMT_SOUV, MES_PAGO, "
            "ANO_PAGO, VAL_CUOT, VAL_SUBS, TAS_PORC, TAS_EMPR, FEC_PAGO, RMT_RUVE, CAS_CONT, FEC_SOLI, EST_SOLI, "
            "INT_PAGA, INT_ETVD, SAL_NUEV, SAL_ANTE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        QSqlQuery log = Prepare(QStringLiteral(
            "INSERT INTO GN_LOGFI (COD_EMPR, COD_EMPL, RMT_REGI, COD_PROG, LOG_IDFL, LOG_USCO) VALUES (?, ?, ?, ?, ?, ?)"));
        QSqlQuery emple = Prepare(QStringLiteral(
            "INSERT INTO BI_EMPLE (COD_EMPR, COD_EMPL, APE_EMPL, NOM_EMPL, COD_INTE) VALUES (?, ?, ?, ?, ?)"));
        QSqlQuery contr = Prepare(
            QStringLiteral("INSERT INTO NM_CONTR (COD_EMPR, COD_EMPL, NRO_CONT, COD_CCOS) VALUES (?, ?, ?, ?)"));
        QSqlQuery souvr = Prepare(QStringLiteral(
            "INSERT INTO NM_SOUVR (COD_EMPR, RMT_SOUV, COD_EMPL, NRO_CONT, MON_CRED, EST_SOLI) VALUES (?, ?, ?, ?, ?, 'N')"));
        for (int e = 0; e < kEmployees; ++e) {
            // The first record of an employee's group stands for the whole group: e = 2 gives
            // Keys(24), with the same employee, contract and request as records 25 to 35.
            const Keys k(e * kPerEmployee);
            Exec(emple,
                 {k.Company, k.Employee, QStringLiteral("APELLIDO %1").arg(e), QStringLiteral("NOMBRE %1").arg(e),
                  QStringLiteral("I%1").arg(e)});
            Exec(contr, {k.Company, k.Employee, k.Contract, 10});
            Exec(souvr, {k.Company, k.Request, k.Employee, k.Contract, 85000000.0 + e});
        }
        // Month and year are made so that an employee's twelve records cover the months of one
        // year: record 13 is month 2 of 2021, since 13 % 12 is 1 and 13 / 12 is 1. The payment day
        // is 28 because that day exists in every month.
        for (int i = 0; i < kRecords; ++i) {
            const Keys k(i);
            Exec(ruvel,
                 {QStringLiteral("USR%1").arg(i % 50),
                  SqlDateTimeText(TDateTime(45300.0 + i * 0.001)),
                  QStringLiteral("A"),
                  k.Company,
                  k.Employee,
                  k.Contract,
                  k.Request,
                  1 + i % 12,
                  2020 + (i / 12) % 5,
                  950000.0 + i,
                  180000.0 + i,
                  12.5,
                  4.5,
                  SqlDateTimeText(TDateTime::EncodeDate(2024, 1 + i % 12, 28)),
                  i,
                  k.Case,
                  SqlDateTimeText(TDateTime::EncodeDate(2023, 1 + i % 12, 1)),
                  QStringLiteral("P"),
                  800000.0,
                  288000.0,
                  84050000.0 - i,
                  85000000.0 - i});
            // The employee is stored here as a 32-bit integer, the form in which the filing lookup
            // passes it too; the highest number, 10008333, fits easily. Odd records get "S" and
            // even ones "N".
            Exec(log,
                 {k.Company, qint32(k.Employee), k.Case, QStringLiteral("VNmRuvel"), QStringLiteral("RAD-%1").arg(i),
                  i % 2 ? QStringLiteral("S") : QStringLiteral("N")});
        }
        if (!Raw.commit()) Die(Raw.lastError().text());
    }
};

// -- Opening 100,000 payment records and walking them ---------------------------------------------

// The payment-record dataset with the data module's persistent fields and filter.
struct PaymentDataSet {
    SClientDataSet Qry {QStringLiteral("QryNmRuvel")};
    TFloatField* SalNuev = nullptr;

    PaymentDataSet()
    {
        // The fields cover the 22 columns that Fill writes to NM_RUVEL, grouped by type. They are
        // attached to Qry in their constructors, before the dataset is ever opened.
        const char* text[] = {"ACT_USUA", "NRO_CONT"};
        for (const char* n : text) new TStringField(&Qry, QLatin1String(n), 12);
        const char* fixed[] = {"ACT_ESTA", "EST_SOLI"};
        for (const char* n : fixed) new TStringField(&Qry, QLatin1String(n), 1);
        const char* small[] = {"COD_EMPR", "MES_PAGO", "ANO_PAGO"};
        for (const char* n : small) new TSmallintField(&Qry, QLatin1String(n));
        const char* integer[] = {"RMT_SOUV", "RMT_RUVE", "CAS_CONT"};
        for (const char* n : integer) new TIntegerField(&Qry, QLatin1String(n));
        const char* dates[] = {"ACT_HORA", "FEC_PAGO", "FEC_SOLI"};
        for (const char* n : dates) new TDateTimeField(&Qry, QLatin1String(n));
        const char* doubles[] = {"COD_EMPL", "VAL_CUOT", "VAL_SUBS", "TAS_PORC", "TAS_EMPR",
                                 "INT_PAGA", "INT_ETVD", "SAL_NUEV", "SAL_ANTE"};
        for (const char* n : doubles) new TFloatField(&Qry, QLatin1String(n));
        // Looked up once, so that the walk reads through a pointer and not by name for each row.
        // The cast holds because SAL_NUEV is in the list of doubles above; moving it to another
        // list would make the cast wrong.
        SalNuev = static_cast<TFloatField*>(Qry.FieldByName(QStringLiteral("SAL_NUEV")));
        Qry.SetProviderName(QStringLiteral("DtsPNmRuvel"));
        Qry.SetCommandText(kSelectAll);
        Qry.SetSMainTable(QStringLiteral("NM_RUVEL"));
        // All the rows have company 1, so the filter drops none and the count must still be
        // 100,000. It is there for its cost, and the raw side makes the same test by hand.
        Qry.SetFilter(QStringLiteral("COD_EMPR > 0"));
        Qry.SetFiltered(true);
        Qry.SetRemoteServerName(QStringLiteral("FrmNmRuvel.DCOMCnction"));
    }
};

void BM_SClientDataSet_OpenAndWalk(benchmark::State& state)
{
    // Called for its effect only: the connection that the dataset names must exist before Open.
    TBenchDatabase::Get();
    PaymentDataSet ds;
    size_t bytes = 0;
    int rows = 0;
    for (auto _ : state) {
        const size_t before = HeapInUse();
        ds.Qry.Open();
        // Read while the dataset is still open and before the walk, so the figure is what Open
        // left allocated. The value reported is that of the last iteration.
        bytes = HeapInUse() - before;
        double sum = 0;
        rows = 0;
        for (; !ds.Qry.Eof(); ds.Qry.Next()) {
            sum += ds.SalNuev->AsFloat();
            ++rows;
        }
        benchmark::DoNotOptimize(sum);
        // Closed within the iteration, so that the next Open fetches the rows again.
        ds.Qry.Close();
    }
    if (rows != kRecords) state.SkipWithError("wrong row count");
    state.counters["rows"] = double(rows);
    state.counters["bytes_per_row"] = double(bytes) / double(kRecords);
}

// The same statement through Qt SQL: every row kept as Qt gives it, then walked.
void BM_RawQt_OpenAndWalk(benchmark::State& state)
{
    auto& db = TBenchDatabase::Get();
    size_t bytes = 0;
    size_t rows = 0;
    for (auto _ : state) {
        const size_t before = HeapInUse();
        std::vector<std::vector<QVariant>> out;
        {
            QSqlQuery q(db.Raw);
            q.setForwardOnly(true);
            if (!q.exec(kSelectAll)) state.SkipWithError("exec failed");
            const int n = q.record().count();
            while (q.next()) {
                std::vector<QVariant> row;
                row.reserve(size_t(n));
                for (int i = 0; i < n; ++i) row.push_back(q.value(i));
                // Columns are taken by position from SELECT *: 3 must be COD_EMPR and, in the sum
                // below, 20 must be SAL_NUEV, as in the column list of Fill's INSERT. A column put
                // ahead of them in the table would shift both without an error.
                if (row[3].toInt() > 0) out.push_back(std::move(row));
            }
        }
        bytes = HeapInUse() - before;
        double sum = 0;
        for (const auto& row : out) sum += row[20].toDouble();
        benchmark::DoNotOptimize(sum);
        rows = out.size();
    }
    state.counters["rows"] = double(rows);
    state.counters["bytes_per_row"] = double(bytes) / double(kRecords);
}

// -- One record calculation with three lookups -----------------------------------------------------

struct LookupDataSets {
    SClientDataSet Emple {QStringLiteral("QryNmEmple")};
    SClientDataSet Souvr {QStringLiteral("QryNmSouvr")};
    SClientDataSet Temporal {QStringLiteral("QryTemporal")};
    // The datasets are declared before these fields because the fields take their addresses when
    // they are made. Calculate does not read the two COD_EMPR fields; that column is the one the
    // filters test. Temporal has no fields of its own here, and its values are found by name after
    // each open.
    TStringField* Ape = new TStringField(&Emple, QStringLiteral("APE_EMPL"), 25);
    TStringField* Nom = new TStringField(&Emple, QStringLiteral("NOM_EMPL"), 25);
    TStringField* Inte = new TStringField(&Emple, QStringLiteral("COD_INTE"), 10);
    TSmallintField* EmpleEmpr = new TSmallintField(&Emple, QStringLiteral("COD_EMPR"));
    TFloatField* Mon = new TFloatField(&Souvr, QStringLiteral("MON_CRED"));
    TSmallintField* SouvrEmpr = new TSmallintField(&Souvr, QStringLiteral("COD_EMPR"));

    LookupDataSets()
    {
        for (SClientDataSet* ds : {&Emple, &Souvr, &Temporal})
            ds->SetRemoteServerName(QStringLiteral("FrmNmRuvel.DCOMCnction"));
        Emple.SetProviderName(QStringLiteral("DtsPNmEmple"));
        Emple.SetCommandText(kEmple);
        Emple.SetFilter(QStringLiteral("COD_EMPR > 0"));
        Emple.SetFiltered(true);
        Souvr.SetProviderName(QStringLiteral("DtsPNmSouvr"));
        Souvr.SetCommandText(kSouvr);
        Souvr.SetFilter(QStringLiteral("COD_EMPR > 0"));
        Souvr.SetFiltered(true);
        Temporal.SetProviderName(QStringLiteral("DtsPTemporal"));
    }

    // The three steps of the record calculation, as the calculated-fields handler runs them.
    QString Calculate(const Keys& k)
    {
        Emple.Close();
        Emple.ParamByName(QStringLiteral("P_COD_EMPL")).SetAsFloat(k.Employee);
        Emple.ParamByName(QStringLiteral("P_NRO_CONT")).SetAsString(k.Contract);
        Emple.ParamByName(QStringLiteral("P_COD_EMPR")).SetAsInteger(k.Company);
        Emple.Open();
        QString out = Ape->AsString() + u' ' + Nom->AsString() + Inte->AsString();

        Souvr.Close();
        Souvr.ParamByName(QStringLiteral("P_COD_EMPL")).SetAsFloat(k.Employee);
        Souvr.ParamByName(QStringLiteral("P_COD_EMPR")).SetAsString(QString::number(k.Company));
        Souvr.ParamByName(QStringLiteral("P_RMT_SOUV")).SetAsString(QString::number(k.Request));
        Souvr.Open();
        out += Mon->AsString();

        Temporal.Close();
        Temporal.SetCommandText(QString());
        // The statement is set anew for each record, although it is the same one, so this lookup
        // carries a cost that the two above do not: theirs is set once in the constructor.
        Temporal.SetCommandText(kFiling);
        Temporal.ParamByName(QStringLiteral("P_COD_EMPR")).SetAsInteger(k.Company);
        Temporal.ParamByName(QStringLiteral("P_COD_EMPL")).SetAsInteger(int32_t(k.Employee));
        Temporal.ParamByName(QStringLiteral("P_RMT_REGI")).SetAsInteger(k.Case);
        Temporal.ParamByName(QStringLiteral("P_COD_PROG")).SetAsString(QStringLiteral("VNmRuvel"));
        Temporal.Open();
        out += Temporal.FieldByName(QStringLiteral("LOG_USCO"))->AsString()
            + Temporal.FieldByName(QStringLiteral("LOG_IDFL"))->AsString();
        return out;
    }
};

void BM_SClientDataSet_RecordCalculation(benchmark::State& state)
{
    TBenchDatabase::Get();
    LookupDataSets lookups;
    int i = 0;
    for (auto _ : state) {
        // Steps through the records in jumps of 7919 (0, 7919, 15838, and after the wrap 2947 for
        // i = 13), so that two calculations in a row concern different employees and cannot profit
        // from the same rows.
        const Keys k((i++ * 7919) % kRecords);
        const QString out = lookups.Calculate(k);
        // A key that finds nothing would make the calculation look fast, so it is reported as an
        // error.
        if (lookups.Temporal.IsEmpty() || lookups.Emple.IsEmpty() || lookups.Souvr.IsEmpty())
            state.SkipWithError("row not found");
        benchmark::DoNotOptimize(out);
    }
}

// The same three requests straight to the server: what is left is the client datasets' share.
void BM_Server_RecordCalculation(benchmark::State& state)
{
    auto& db = TBenchDatabase::Get();
    TAppServer* server = db.Connection.AppServer();
    TParams emple, souvr, filing;
    // Parsed once, outside the timing; in the loop only the values change. Values are set with the
    // same types as in LookupDataSets::Calculate, so that the server gets like requests in both
    // benchmarks.
    emple.ParseSQL(kEmple);
    souvr.ParseSQL(kSouvr);
    filing.ParseSQL(kFiling);
    int i = 0;
    for (auto _ : state) {
        const Keys k((i++ * 7919) % kRecords);
        emple.ParamByName(QStringLiteral("P_COD_EMPL")).SetAsFloat(k.Employee);
        emple.ParamByName(QStringLiteral("P_NRO_CONT")).SetAsString(k.Contract);
        emple.ParamByName(QStringLiteral("P_COD_EMPR")).SetAsInteger(k.Company);
        TDataPacket a = server->GetRecords(QStringLiteral("DtsPNmEmple"), kEmple, emple);
        souvr.ParamByName(QStringLiteral("P_COD_EMPL")).SetAsFloat(k.Employee);
        souvr.ParamByName(QStringLiteral("P_COD_EMPR")).SetAsString(QString::number(k.Company));
        souvr.ParamByName(QStringLiteral("P_RMT_SOUV")).SetAsString(QString::number(k.Request));
        TDataPacket b = server->GetRecords(QStringLiteral("DtsPNmSouvr"), kSouvr, souvr);
        filing.ParamByName(QStringLiteral("P_COD_EMPR")).SetAsInteger(k.Company);
        filing.ParamByName(QStringLiteral("P_COD_EMPL")).SetAsInteger(int32_t(k.Employee));
        filing.ParamByName(QStringLiteral("P_RMT_REGI")).SetAsInteger(k.Case);
        filing.ParamByName(QStringLiteral("P_COD_PROG")).SetAsString(QStringLiteral("VNmRuvel"));
        TDataPacket c = server->GetRecords(QStringLiteral("DtsPTemporal"), kFiling, filing);
        // The keys identify one row in each table, so any other count means that the data and the
        // keys no longer agree.
        if (a.Rows.size() != 1 || b.Rows.size() != 1 || c.Rows.size() != 1) state.SkipWithError("row not found");
        benchmark::DoNotOptimize(c);
    }
}

// Three prepared queries, each read to its end as an open does (a client cannot know that a key
// finds one row), keeping the first row's values.
void BM_RawQt_RecordCalculation(benchmark::State& state)
{
    auto& db = TBenchDatabase::Get();
    auto prepare = [&](const QString& sql) {
        QSqlQuery q(db.Raw);
        q.setForwardOnly(true);
        QString positional = sql;
        // Named markers become question marks, and values are then bound in the order in which the
        // markers stand. The replacement works on plain text, so no marker may be the beginning of
        // another: a :P_COD beside :P_COD_EMPL would leave "?_EMPL".
        for (const QString& name : ParseMarkers(sql)) positional.replace(u':' + name, QStringLiteral("?"));
        if (!q.prepare(positional)) Die(q.lastError().text());
        return q;
    };
    auto firstRow = [](QSqlQuery& q, benchmark::State& st) {
        std::vector<QVariant> first;
        if (!q.exec()) st.SkipWithError("exec failed");
        const int n = q.record().count();
        while (q.next())
            if (first.empty())
                for (int i = 0; i < n; ++i) first.push_back(q.value(i));
        // Releases the result but keeps the statement prepared, so the next iteration only binds
        // and executes.
        q.finish();
        if (first.empty()) st.SkipWithError("row not found");
        return first;
    };
    QSqlQuery emple = prepare(kEmple), souvr = prepare(kSouvr), filing = prepare(kFiling);
    int i = 0;
    for (auto _ : state) {
        const Keys k((i++ * 7919) % kRecords);
        // Positions follow the markers of each statement, and they differ: employee, contract,
        // company here; employee, company, request for the second; company, employee, case,
        // program for the third.
        emple.bindValue(0, k.Employee);
        emple.bindValue(1, k.Contract);
        emple.bindValue(2, k.Company);
        std::vector<QVariant> e = firstRow(emple, state);
        QString out = e.at(3).toString() + u' ' + e.at(4).toString() + e.at(5).toString();
        souvr.bindValue(0, k.Employee);
        souvr.bindValue(1, QString::number(k.Company));
        souvr.bindValue(2, QString::number(k.Request));
        std::vector<QVariant> m = firstRow(souvr, state);
        out += QString::number(m.at(0).toDouble());
        filing.bindValue(0, k.Company);
        filing.bindValue(1, qint32(k.Employee));
        filing.bindValue(2, k.Case);
        filing.bindValue(3, QStringLiteral("VNmRuvel"));
        std::vector<QVariant> f = firstRow(filing, state);
        out += f.at(1).toString() + f.at(0).toString();
        benchmark::DoNotOptimize(out);
    }
}

// Opening the whole table is reported in milliseconds, a single record calculation in
// microseconds. Compare figures within one of these two groups only.
BENCHMARK(BM_SClientDataSet_OpenAndWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawQt_OpenAndWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SClientDataSet_RecordCalculation)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Server_RecordCalculation)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawQt_RecordCalculation)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
