// The payment report of the data module on 10,000 payment records of one company: preparing it
// (the calculated fields of every record, the pages laid out), exporting it to PDF, and showing
// the modal preview with its first page; beside raw QPdfWriter painting the same texts at the same
// places, with the same fonts, on the same pages. Goals: preparation and export within 1.3 times
// the raw painting; the preview's first page within 300 ms.
// Run build/bin/bench_report (offscreen unless QT_QPA_PLATFORM says otherwise); the backend comes
// from VNM_BENCH_BACKEND (BenchBackend.h).

#include "payments/DNmRuvel.h"
#include "BenchBackend.h"
#include "platform/appserver/TSqlSchema.h"
#include "server/VNmRuvelSchema.h"
#include "platform/report/TReportPreview.h"
#include "platform/runtime/Exceptions.h"
#include "platform/suite/Ugnnorma.h"
#include "platform/ui/TApplication.h"
#include "screen/UNmRuvel.h"

#include <QApplication>
#include <QBuffer>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QFileInfo>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QVariant>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kRecords = 10000;
constexpr int kPerEmployee = 12;

[[noreturn]] void Die(const QString& what)
{
    std::fprintf(stderr, "bench_report: %s\n", qPrintable(what));
    std::exit(1);
}

// One database, the data module and its window on it, the payment records open.
class TBench {
public:
    static TBench& Get()
    {
        static TBench bench;
        return bench;
    }

    TBenchBackend Backend {QStringLiteral("bench_report_raw")};
    QSqlDatabase& Raw = Backend.Raw;  // the raw side's own connection
    TDtmNmRuvel* Dm = nullptr;
    QString PdfPath;

private:
    TBench()
    {
        qunsetenv("VNMRUVEL_SQL_TRACE");
        std::fprintf(stderr, "backend: %s\n", Backend.Name());
        if (!Dir.isValid()) Die(QStringLiteral("no temporary folder"));
        PdfPath = Dir.filePath(QStringLiteral("report.pdf"));
        Fill();
        try {
            gStProtocolo = Backend.Logon.Protocol;
            gStAliasCnx = Backend.Logon.Alias;
            gStParSrv = Backend.Logon.Server;
            gStParUsu = User();  // the module's user is the login (none on SQLite)
            gStParPas = Backend.Logon.Password;
            gStParEmp = QStringLiteral("1");
            Application->CreateForm(DtmNmRuvel);
            Application->CreateForm(FrmNmRuvel);  // opens the company's records
            Dm = DtmNmRuvel;
        } catch (const Exception& e) {
            Die(e.Message());
        }
        if (Dm->QryNmRuvel->RecordCount() != kRecords) Die(QStringLiteral("the records did not open"));
    }

    QString User() const { return Backend.Logon.User.isEmpty() ? QStringLiteral("BENCH") : Backend.Logon.User; }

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

    void Fill()
    {
        Raw.transaction();
        try {
            CreateSchema(Raw);
        } catch (const Exception& e) {
            Die(e.Message());
        }
        QSqlQuery company = Prepare(QStringLiteral(
            "INSERT INTO GN_EMPRE (COD_EMPR, INI_EMPR, NOM_EMPR, NIT_EMPR) VALUES (1, 'EMP1', 'EMPRESA UNO', 900123456)"));
        Exec(company, {});
        QSqlQuery parameters = Prepare(
            QStringLiteral("INSERT INTO NM_PAUVR (COD_EMPR, TAS_EMPR, COD_CONC) VALUES (1, 12.5, 77)"));
        Exec(parameters, {});
        QSqlQuery user = Prepare(
            QStringLiteral("INSERT INTO GN_USUAR (COD_USUA, NOM_USUA, COD_EMPL, USU_WIND, TIP_USUA) "
                           "VALUES (?, 'Usuario', 1, 'bench', 'A')"));
        Exec(user, {User()});
        QSqlQuery ruvel = Prepare(QStringLiteral(
            "INSERT INTO NM_RUVEL (ACT_USUA, ACT_HORA, ACT_ESTA, COD_EMPR, COD_EMPL, NRO_CONT, RMT_SOUV, MES_PAGO, "
            "ANO_PAGO, VAL_CUOT, VAL_SUBS, TAS_PORC, TAS_EMPR, FEC_PAGO, RMT_RUVE, CAS_CONT, FEC_SOLI, EST_SOLI, "
            "INT_PAGA, INT_ETVD, SAL_NUEV, SAL_ANTE) VALUES (?, ?, 'A', 1, ?, ?, ?, ?, 2024, ?, ?, 12.5, 4.5, ?, ?, ?, "
            "?, 'P', 800000, 288000, ?, ?)"));
        QSqlQuery logfi = Prepare(QStringLiteral(
            "INSERT INTO GN_LOGFI (COD_EMPR, COD_EMPL, RMT_REGI, COD_PROG, LOG_IDFL, LOG_USCO) VALUES (1, ?, ?, "
            "'VNmRuvel', ?, ?)"));
        QSqlQuery emple = Prepare(QStringLiteral(
            "INSERT INTO BI_EMPLE (COD_EMPR, COD_EMPL, APE_EMPL, NOM_EMPL, COD_INTE) VALUES (1, ?, ?, ?, ?)"));
        QSqlQuery contr = Prepare(
            QStringLiteral("INSERT INTO NM_CONTR (COD_EMPR, COD_EMPL, NRO_CONT, COD_CCOS) VALUES (1, ?, ?, 10)"));
        QSqlQuery souvr = Prepare(QStringLiteral(
            "INSERT INTO NM_SOUVR (COD_EMPR, RMT_SOUV, COD_EMPL, NRO_CONT, MON_CRED, EST_SOLI) VALUES (1, ?, ?, ?, ?, 'N')"));
        for (int i = 0; i < kRecords; ++i) {
            const int e = i / kPerEmployee;
            const double employee = 10000000 + e;
            const QString contract = QStringLiteral("C-%1").arg(e);
            if (i % kPerEmployee == 0) {
                Exec(emple,
                     {employee, QStringLiteral("APELLIDO%1").arg(e), QStringLiteral("NOMBRE%1").arg(e),
                      QStringLiteral("I%1").arg(e)});
                Exec(contr, {employee, contract});
                Exec(souvr, {1 + e, employee, contract, 85000000.0 + e});
            }
            Exec(ruvel,
                 {QStringLiteral("USR%1").arg(i % 50), SqlDateTimeText(TDateTime(45300.0 + i * 0.001)), employee,
                  contract, 1 + e, 1 + i % kPerEmployee, 950000.0 + i, 180000.0 + i,
                  SqlDateTimeText(TDateTime::EncodeDate(2024, 1 + i % 12, 28)), i, 100000 + i,
                  SqlDateTimeText(TDateTime::EncodeDate(2023, 1 + i % 12, 1)), 84050000.0 - i, 85000000.0 - i});
            Exec(logfi, {employee, 100000 + i, QStringLiteral("RAD-%1").arg(i), i % 2 ? "S" : "N"});
        }
        if (!Raw.commit()) Die(Raw.lastError().text());
    }

    QTemporaryDir Dir;
};

void BM_Report_Prepare(benchmark::State& state)
{
    TBench& b = TBench::Get();
    int pages = 0;
    for (auto _ : state) {
        b.Dm->frxRNmRuvel->PrepareReport();
        pages = b.Dm->frxRNmRuvel->PreparedPages().PageCount();
    }
    state.counters["pages"] = pages;
}

void BM_Report_ExportPdf(benchmark::State& state)
{
    TBench& b = TBench::Get();
    b.Dm->frxRNmRuvel->PrepareReport();
    for (auto _ : state) b.Dm->frxRNmRuvel->ExportToPdf(b.PdfPath, *b.Dm->frxPDFExport1);
    state.counters["bytes"] = double(QFileInfo(b.PdfPath).size());
}

// What the clerk waits for when exporting: the report prepared anew, then written as PDF.
void BM_Report_PrepareAndExportPdf(benchmark::State& state)
{
    TBench& b = TBench::Get();
    for (auto _ : state) {
        b.Dm->frxRNmRuvel->PrepareReport();
        b.Dm->frxRNmRuvel->ExportToPdf(b.PdfPath, *b.Dm->frxPDFExport1);
    }
    state.counters["bytes"] = double(QFileInfo(b.PdfPath).size());
}

// Watches the preview in its real modal loop: when its page is first painted on the (offscreen)
// screen, and when its page count is final; then closes it as the clerk would.
class TPreviewWatch : public QObject {
public:
    explicit TPreviewWatch(TfrxReport& report, bool untilAllPages) : FReport(report), FUntilAll(untilAllPages)
    {
        qApp->installEventFilter(this);
        FPoll.setInterval(1);
        QObject::connect(&FPoll, &QTimer::timeout, [this] {
            TReportPreview* preview = FReport.Preview();
            if (!FUntilAll || !preview || preview->Preparing() || FDone) return;
            FAllPages = std::chrono::steady_clock::now();
            Pages = preview->PageCount();
            Close(preview);
        });
    }
    ~TPreviewWatch() override { qApp->removeEventFilter(this); }

    // From the click to the page on the screen, and to the page count final.
    std::chrono::duration<double> FirstPage, AllPages;
    int PagesAtFirstPaint = 0, Pages = 0;
    bool Painted = false;

    void Run()
    {
        Painted = FDone = false;
        FPoll.start();
        const auto start = std::chrono::steady_clock::now();
        FReport.ShowReport(true);
        FPoll.stop();
        FirstPage = FFirstPaint - start;
        AllPages = FAllPages - start;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || Painted) return false;
        auto* sheet = qobject_cast<QLabel*>(watched);
        TReportPreview* preview = FReport.Preview();
        if (!sheet || !preview || sheet->window() != preview || sheet->pixmap().isNull()) return false;
        FFirstPaint = std::chrono::steady_clock::now();
        Painted = true;
        PagesAtFirstPaint = preview->PageCount();
        if (!FUntilAll) Close(preview);
        return false;
    }

private:
    void Close(TReportPreview* preview)
    {
        FDone = true;
        QTimer::singleShot(0, preview, [preview] { preview->Close(); });
    }

    TfrxReport& FReport;
    bool FUntilAll;
    bool FDone = false;
    QTimer FPoll;
    std::chrono::steady_clock::time_point FFirstPaint, FAllPages;
};

// The report button: from the click to the modal preview's first page painted on the screen
// (the rest of the report is still being prepared; the clerk closes the preview then).
void BM_Report_PreviewFirstPage(benchmark::State& state)
{
    TBench& b = TBench::Get();
    TPreviewWatch watch(*b.Dm->frxRNmRuvel, false);
    for (auto _ : state) {
        watch.Run();
        if (!watch.Painted) state.SkipWithError("no first page");
        state.SetIterationTime(watch.FirstPage.count());
    }
    state.counters["pages_shown"] = watch.PagesAtFirstPaint;
}

// The same click, to the preview holding every page (the page count final).
void BM_Report_PreviewAllPages(benchmark::State& state)
{
    TBench& b = TBench::Get();
    TPreviewWatch watch(*b.Dm->frxRNmRuvel, true);
    for (auto _ : state) {
        watch.Run();
        if (!watch.Painted || watch.Pages != b.Dm->frxRNmRuvel->PreparedPages().PageCount())
            state.SkipWithError("the pages did not all come");
        state.SetIterationTime(watch.AllPages.count());
    }
    state.counters["pages"] = watch.Pages;
    state.counters["first_page_ms"] = watch.FirstPage.count() * 1000;
}

// The texts of the prepared pages (the same texts at the same places, fonts and alignments),
// painted by QPdfWriter at the export's resolution, one drawText per text.
void BM_RawQPdfWriter_PaintSameTexts(benchmark::State& state)
{
    TBench& b = TBench::Get();
    b.Dm->frxRNmRuvel->PrepareReport();
    const TPreparedReport pages = b.Dm->frxRNmRuvel->PreparedPages();
    constexpr int kResolution = 600;
    const double pxPerMm = kResolution / 25.4;
    qint64 bytes = 0;
    for (auto _ : state) {
        QByteArray pdf;
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&buffer);
            writer.setResolution(kResolution);
            writer.setPageLayout(
                QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
            QPainter painter(&writer);
            painter.setPen(Qt::black);
            const double dpi = writer.logicalDpiY();
            for (size_t p = 0; p < pages.Pages.size(); ++p) {
                if (p > 0) writer.newPage();
                for (const TPreparedItem& it : pages.Pages[p].Items) {
                    if (it.Kind != pkText) continue;
                    QFont font(it.Font.Family);
                    font.setPointSizeF(it.Font.PixelHeight * pxPerMm * 25.4 / 96.0 * 72.0 / dpi);
                    font.setBold(it.Font.Bold);
                    font.setItalic(it.Font.Italic);
                    painter.setFont(font);
                    int flags = it.HAlign == haCenter ? Qt::AlignHCenter
                        : it.HAlign == haRight        ? Qt::AlignRight
                                                      : Qt::AlignLeft;
                    flags |= it.VAlign == vaCenter ? Qt::AlignVCenter
                        : it.VAlign == vaBottom    ? Qt::AlignBottom
                                                   : Qt::AlignTop;
                    if (it.WordWrap) flags |= Qt::TextWordWrap;
                    painter.drawText(QRectF(it.X * pxPerMm, it.Y * pxPerMm, it.W * pxPerMm, it.H * pxPerMm), flags,
                                     it.Text);
                }
            }
        }
        bytes = pdf.size();
        benchmark::DoNotOptimize(pdf);
    }
    state.counters["bytes"] = double(bytes);
    state.counters["pages"] = double(pages.PageCount());
}

// What the calculated fields of every record ask of the database, through raw Qt SQL: the three
// lookups of each of the 10,000 records, prepared once, read to their end. With the raw painting
// this is the floor that the platform sets for preparing and exporting the report.
void BM_RawQt_RecordLookups(benchmark::State& state)
{
    TBench& b = TBench::Get();
    QSqlQuery emple(b.Raw), souvr(b.Raw), filing(b.Raw);
    for (QSqlQuery* q : {&emple, &souvr, &filing}) q->setForwardOnly(true);
    emple.prepare(QStringLiteral(
        "SELECT A.COD_EMPR, A.COD_EMPL, A.NRO_CONT, B.APE_EMPL, B.NOM_EMPL, B.COD_INTE FROM NM_CONTR A INNER JOIN "
        "BI_EMPLE B ON A.COD_EMPL = B.COD_EMPL WHERE A.COD_EMPL = ? AND A.NRO_CONT = ? AND A.COD_EMPR = ?"));
    souvr.prepare(
        QStringLiteral("SELECT MON_CRED, COD_EMPR FROM NM_SOUVR WHERE COD_EMPL = ? AND COD_EMPR = ? AND RMT_SOUV = ?"));
    filing.prepare(QStringLiteral(
        " SELECT LOG_IDFL, LOG_USCO FROM GN_LOGFI  WHERE COD_EMPR = ?  AND COD_EMPL = ?  AND RMT_REGI = ?  AND COD_PROG = ? "));
    QSqlQuery keys(b.Raw);
    keys.setForwardOnly(true);
    keys.exec(QStringLiteral("SELECT COD_EMPR, COD_EMPL, NRO_CONT, RMT_SOUV, CAS_CONT FROM NM_RUVEL"));
    std::vector<QVariantList> records;
    while (keys.next()) records.push_back({keys.value(0), keys.value(1), keys.value(2), keys.value(3), keys.value(4)});
    auto readAll = [](QSqlQuery& q, std::vector<QVariant>& out) {
        if (!q.exec()) std::abort();
        const int n = q.record().count();
        while (q.next())
            for (int i = 0; i < n; ++i) out.push_back(q.value(i));
        q.finish();
    };
    for (auto _ : state) {
        std::vector<QVariant> got;
        for (const QVariantList& r : records) {
            emple.bindValue(0, r[1].toDouble());
            emple.bindValue(1, r[2].toString());
            emple.bindValue(2, 1);
            readAll(emple, got);
            souvr.bindValue(0, r[1].toDouble());
            souvr.bindValue(1, r[0].toString());
            souvr.bindValue(2, r[3].toString());
            readAll(souvr, got);
            filing.bindValue(0, 1);
            filing.bindValue(1, r[1].toInt());
            filing.bindValue(2, r[4].toInt());
            filing.bindValue(3, QStringLiteral("VNmRuvel"));
            readAll(filing, got);
        }
        benchmark::DoNotOptimize(got);
    }
    state.counters["records"] = double(records.size());
}

}  // namespace

BENCHMARK(BM_Report_Prepare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Report_ExportPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Report_PrepareAndExportPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Report_PreviewFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Report_PreviewAllPages)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawQPdfWriter_PaintSameTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawQt_RecordLookups)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
