// The lookup dialog on 100,000 subsidy requests: preparing and showing it (the statement run
// through the application server, the rows in the grid) beside the same statement through raw
// Qt SQL, and one incremental-search keystroke beside a plain scan of the same values (goal:
// within 2 times the scan, on a text column and on a number column).
// Runs offscreen unless QT_QPA_PLATFORM says otherwise; the backend comes from VNM_BENCH_BACKEND
// (BenchBackend.h).

#include "dialogs/DLLUFORM.h"
#include "BenchBackend.h"
#include "server/VNmRuvelSchema.h"
#include "server/VNmRuvelServer.h"
#include "platform/components/SClientDataSet.h"
#include "platform/components/SDCOMConnection.h"
#include "platform/components/TVPField.h"
#include "platform/components/TVsCmbCodigo.h"
#include "platform/runtime/Exceptions.h"
#include "platform/suite/Ugnnorma.h"
#include "platform/ui/TApplication.h"
#include "platform/ui/TBitBtn.h"

#include <QApplication>
#include <QLineEdit>
#include <QMetaObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QVariant>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

constexpr int kRequests = 100000;

const QString kLookup = QStringLiteral(
    "SELECT DISTINCT A.RMT_SOUV, A.COD_EMPL, A.NRO_CONT, B.APE_EMPL, B.NOM_EMPL, B.COD_INTE AS DtfCodInte FROM "
    "NM_SOUVR A, BI_EMPLE B WHERE A.EST_SOLI = 'N' AND A.COD_EMPL = B.COD_EMPL AND A.COD_EMPR = 1");

[[noreturn]] void Die(const QString& what)
{
    std::fprintf(stderr, "bench_captura: %s\n", qPrintable(what));
    std::exit(1);
}

// One database and one dialog for the whole run.
class TBench {
public:
    static TBench& Get()
    {
        static TBench bench;
        return bench;
    }

    TBenchBackend Backend {QStringLiteral("bench_captura_raw")};
    QSqlDatabase& Raw = Backend.Raw;  // the raw side's own connection
    std::unique_ptr<SDCOMConnection> Connection;
    TVPField* Button = nullptr;

private:
    TBench()
    {
        TApplication::EnsureQtApplication();
        std::fprintf(stderr, "backend: %s\n", Backend.Name());
        Fill();

        gStProtocolo = Backend.Logon.Protocol;
        gStAliasCnx = Backend.Logon.Alias;
        gStParSrv = Backend.Logon.Server;
        gStParUsu = Backend.Logon.User;
        gStParPas = Backend.Logon.Password;
        RegisterVNmRuvelServer();  // as the module does when it makes its objects
        Connection = std::make_unique<SDCOMConnection>(QStringLiteral("FrmNmRuvel.DCOMCnction"));
        Connection->SetServerGUID(QString::fromUtf16(kVNmRuvelServerGUID));
        Connection->Open();
        Application->OnMessageDlg = [](const QString& message, TMsgDlgType, const TMsgDlgButtons&) -> TModalResult {
            Die(QStringLiteral("unexpected message: ") + message);
        };
        Application->CreateForm(Captura);
        Button = new TVPField;
        Button->Name = QStringLiteral("VpfCodEmpl");
        Button->SQL().SetText(kLookup);
        Button->Variables().SetText(QStringLiteral("RMT_SOUV\nCOD_EMPL\nNRO_CONT"));
        Button->Destino().SetText(QStringLiteral("RMT_SOUV\nCOD_EMPL\nNRO_CONT"));
        Button->SetTitulo(QStringLiteral(" Lista de Solicitudes"));
        Button->Titulos().SetText(
            QString::fromUtf8("Registro\nCódigo Empleado\nNro. Contrato\nApellidos\nNombres\nCodigo Interno"));
    }

    void Fill()
    {
        Raw.transaction();
        try {
            CreateSchema(Raw);
        } catch (const Exception& e) {
            Die(e.Message());
        }
        QSqlQuery req(Raw);
        req.prepare(QStringLiteral(
            "INSERT INTO NM_SOUVR (COD_EMPR, RMT_SOUV, COD_EMPL, NRO_CONT, EST_SOLI) VALUES (1, ?, ?, ?, 'N')"));
        QSqlQuery emp(Raw);
        emp.prepare(QStringLiteral(
            "INSERT INTO BI_EMPLE (COD_EMPR, COD_EMPL, APE_EMPL, NOM_EMPL, COD_INTE) VALUES (1, ?, ?, ?, ?)"));
        for (int i = 0; i < kRequests; ++i) {
            const double employee = 10000000 + i;
            req.bindValue(0, i);
            req.bindValue(1, employee);
            req.bindValue(2, QStringLiteral("C-%1").arg(i));
            if (!req.exec()) Die(req.lastError().text());
            emp.bindValue(0, employee);
            emp.bindValue(1, QStringLiteral("APELLIDO %1").arg(i));
            emp.bindValue(2, QStringLiteral("NOMBRE %1").arg(i % 997));
            emp.bindValue(3, QStringLiteral("I%1").arg(i));
            if (!emp.exec()) Die(emp.lastError().text());
        }
        if (!Raw.commit()) Die(Raw.lastError().text());
    }
};

// A key press and release of "9", as the keyboard delivers them to the focused box.
void Key9(QWidget* box)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_9, Qt::NoModifier, QStringLiteral("9"));
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_9, Qt::NoModifier, QStringLiteral("9"));
    QApplication::sendEvent(box, &release);
}

// Runs the lookup; `inside` runs in the shown dialog's modal loop, which is then cancelled.
int RunLookup(const std::function<void()>& inside)
{
    TBench& bench = TBench::Get();
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            if (inside) inside();
            Captura->BitBtn2->Click();
        },
        Qt::QueuedConnection);
    return AbrirCaptura(bench.Button);
}

// -- Preparing and showing ------------------------------------------------------------------------

// The whole lookup up to the shown grid: the empty opening, the dialog shown with every row,
// the field choice filled; then cancelled and the dataset closed.
void BM_Captura_PrepareAndShow(benchmark::State& state)
{
    TBench::Get();
    int rows = 0;
    for (auto _ : state) RunLookup([&] { rows = Captura->CdsTmp->RecordCount(); });
    if (rows != kRequests) state.SkipWithError("wrong row count");
    state.counters["rows"] = double(rows);
}

// The same statement through Qt SQL, every value kept.
void BM_RawQt_LookupQuery(benchmark::State& state)
{
    TBench& bench = TBench::Get();
    size_t rows = 0;
    for (auto _ : state) {
        QSqlQuery q(bench.Raw);
        q.setForwardOnly(true);
        if (!q.exec(kLookup)) state.SkipWithError("exec failed");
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

// -- One keystroke of the incremental search ------------------------------------------------------

// The box holds the first digits of the last row's value; the one key typed finds that row,
// so the search runs over every row. Arg: the column (0 RMT_SOUV, a number; 2 NRO_CONT, a text).
void BM_Captura_IncrementalKeystroke(benchmark::State& state)
{
    const int column = int(state.range(0));
    const QString before = column == 0 ? QStringLiteral("9999") : QStringLiteral("C-9999");
    QString found;
    RunLookup([&] {
        Captura->CmbCampos->setCurrentIndex(column);
        emit Captura->CmbCampos->activated(column);
        for (auto _ : state) {
            state.PauseTiming();
            Captura->edtBusqueda->setText(before);
            state.ResumeTiming();
            Key9(Captura->edtBusqueda);
        }
        found = Captura->CdsTmp->FieldByName(QStringLiteral("RMT_SOUV"))->AsString();
    });
    if (found != QString::number(kRequests - 1)) state.SkipWithError("the last row was not found");
}

// The first keystroke after the rows changed: the search column's index is built first.
void BM_Captura_FirstKeystroke(benchmark::State& state)
{
    const int column = int(state.range(0));
    const QString before = column == 0 ? QStringLiteral("9999") : QStringLiteral("C-9999");
    QString found;
    RunLookup([&] {
        Captura->CmbCampos->setCurrentIndex(column);
        emit Captura->CmbCampos->activated(column);
        for (auto _ : state) {
            state.PauseTiming();
            Captura->edtBusqueda->setText(before);
            Captura->CdsTmp->SetFiltered(!Captura->CdsTmp->Filtered());  // the rows as they were, the index gone
            state.ResumeTiming();
            Key9(Captura->edtBusqueda);
        }
        found = Captura->CdsTmp->FieldByName(QStringLiteral("RMT_SOUV"))->AsString();
    });
    if (found != QString::number(kRequests - 1)) state.SkipWithError("the last row was not found");
}

// The same search as a plain scan: the column's values (read once through Qt SQL, in the
// statement's order) in a list, compared the way the search compares them.
void BM_PlainScan_PrefixIgnoringCase(benchmark::State& state)
{
    TBench& bench = TBench::Get();
    std::vector<QString> values;
    QSqlQuery q(bench.Raw);
    q.setForwardOnly(true);
    if (!q.exec(kLookup)) state.SkipWithError("exec failed");
    while (q.next()) values.push_back(q.value(2).toString());
    const QString key = QStringLiteral("c-99999");
    size_t at = 0;
    for (auto _ : state) {
        at = 0;
        while (at < values.size() && !values[at].startsWith(key, Qt::CaseInsensitive)) ++at;
        benchmark::DoNotOptimize(at);
    }
    if (at >= values.size()) state.SkipWithError("the row was not found");
    state.counters["scanned"] = double(at + 1);
}

// The numeric column the same way: the values as numbers, compared with the typed number.
void BM_PlainScan_Number(benchmark::State& state)
{
    TBench& bench = TBench::Get();
    std::vector<double> values;
    QSqlQuery q(bench.Raw);
    q.setForwardOnly(true);
    if (!q.exec(kLookup)) state.SkipWithError("exec failed");
    while (q.next()) values.push_back(q.value(0).toDouble());
    size_t at = 0;
    for (auto _ : state) {
        at = 0;
        while (at < values.size() && values[at] != 99999.0) ++at;
        benchmark::DoNotOptimize(at);
    }
    if (at >= values.size()) state.SkipWithError("the row was not found");
    state.counters["scanned"] = double(at + 1);
}

}  // namespace

BENCHMARK(BM_Captura_PrepareAndShow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawQt_LookupQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Captura_IncrementalKeystroke)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Captura_FirstKeystroke)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainScan_PrefixIgnoringCase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainScan_Number)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
