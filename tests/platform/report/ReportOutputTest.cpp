// What leaves the prepared pages: the PDF file (read back with poppler's tools), the printer and
// the preview window.

#include "ReportFixture.h"

#include "platform/report/TReportPreview.h"
#include "platform/runtime/Exceptions.h"

#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Only standard output is returned; a tool that fails or is missing shows up as missing text in
// the checks.
QString Run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(-1);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString PdfText(const QString& path)
{
    return Run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
}

// "Title:", "Author:"... of pdfinfo, without the padding.
QString PdfInfo(const QString& path, const QString& key)
{
    for (const QString& line : Run(QStringLiteral("pdfinfo"), {path}).split(u'\n'))
        if (line.startsWith(key + u':')) return line.mid(key.size() + 1).trimmed();
    return QStringLiteral("<none>");
}

// The tests look for these values again in the files written.
TfrxPDFExport ExportSettings()
{
    TfrxPDFExport pdf;
    pdf.Title = QStringLiteral("Pagos UVR");
    pdf.Author = QStringLiteral("FastReport");
    pdf.Subject = QStringLiteral("FastReport PDF export");
    pdf.Creator = QStringLiteral("VNmRuvel");
    return pdf;
}

}  // namespace

struct PdfCase {
    const char* name;
    TReportOrientation orientation;
    // Worded as pdfinfo prints it.
    const char* pageSize;
};

void PrintTo(const PdfCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReportPdfTest : public ReportTest, public ::testing::WithParamInterface<PdfCase> {
protected:
    QTemporaryDir dir;
};

TEST_P(ReportPdfTest, PdfHoldsTheTextsTheDocumentInformationAndThePageSize)
{
    // The orientation must be set before the export, which prepares the pages from the layout.
    report.Layout.Page.Orientation = GetParam().orientation;
    const QString path = dir.filePath(QStringLiteral("pagos.pdf"));
    {
        // Closed at the end of this block, so the old content is on disk before the export starts.
        QFile old(path);  // an earlier file is replaced
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("not a pdf");
    }
    report.ExportToPdf(path, ExportSettings());

    const QString text = PdfText(path);
    // Taken from different places: a record, a formatted amount, the third page, the summary, the
    // footer and the header.
    for (const char* expected : {"Solicitud 101", "$ 1,234.50", "Página: 3", "Registros: 5", "Velkor: VNmRuvel",
                                 "Usuario: ADMIN", "NIT: 900123456"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    EXPECT_EQ(QStringLiteral("Pagos UVR"), PdfInfo(path, "Title"));
    EXPECT_EQ(QStringLiteral("FastReport"), PdfInfo(path, "Author"));
    EXPECT_EQ(QStringLiteral("FastReport PDF export"), PdfInfo(path, "Subject"));
    EXPECT_EQ(QStringLiteral("VNmRuvel"), PdfInfo(path, "Creator"));
    EXPECT_EQ(QStringLiteral("no"), PdfInfo(path, "Encrypted"));
    // Compared with the prepared pages, not with a fixed 3: in landscape the 215.9 mm of height
    // cannot hold two records of 100 mm plus 25 mm of header bands, so there are more pages.
    EXPECT_EQ(QString::number(report.PreparedPages().PageCount()), PdfInfo(path, "Pages"));
    EXPECT_EQ(QString::fromUtf8(GetParam().pageSize), PdfInfo(path, "Page size"));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Searched as plain bytes, so the viewer preferences must stand uncompressed in the file, with
    // exactly this spacing.
    for (const char* pref : {"/HideToolbar false", "/HideMenubar false", "/HideWindowUI false", "/FitWindow false",
                             "/CenterWindow false", "/PrintScaling /None"})
        EXPECT_TRUE(bytes.contains(pref)) << pref;
}

// Letter paper is 8.5 x 11 inches, 612 x 792 points; landscape swaps the two.
INSTANTIATE_TEST_SUITE_P(Orientation, ReportPdfTest,
                         ::testing::Values(PdfCase {"Portrait", roPortrait, "612 x 792 pts (letter)"},
                                           PdfCase {"Landscape", roLandscape, "792 x 612 pts (letter)"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReportTest, PdfToAFolderThatDoesNotExistIsRefused)
{
    const QString path = QStringLiteral("/nonexistent-folder/pagos.pdf");
    // Another type of exception is not caught here and fails the test through GoogleTest.
    try {
        report.ExportToPdf(path, ExportSettings());
        FAIL() << "no exception";
    } catch (const EInOutError& e) {
        const QString expected = QStringLiteral("No se puede crear el archivo \"/nonexistent-folder/pagos.pdf\".");
        // Only the beginning is compared, so the message may go on after this sentence.
        EXPECT_EQ(expected, e.Message().left(expected.size()));
    }
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(ReportTest, PreviewOpensOnTheFirstPageAndNavigatesZoomsFindsPrintsAndExports)
{
    QTemporaryDir dir;
    TfrxPDFExport pdf = ExportSettings();
    // The report keeps a pointer to this local object and the hooks below capture dir by
    // reference, so both have to outlive the ShowReport calls.
    report.PdfExport = &pdf;
    report.OnAskPdfFileName = [&] { return dir.filePath(QStringLiteral("vista.pdf")); };
    // Takes the place of the print dialog: sends the output to a PDF file that can be read back,
    // and returns true as if the user had accepted.
    report.OnPrintDialog = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("impreso.pdf")));
        return true;
    };

    int shown = 0;
    TReportPreview* seen = nullptr;
    // Acts as the user while the window is open. It has to be set before ShowReport, since calling
    // an empty std::function throws; the handler holds it by reference, so the second showing can
    // use other steps.
    std::function<void(TReportPreview*)> user;
    // Called instead of waiting for a real user: the whole session runs inside the handler, and
    // its return value closes the window.
    Application->OnShowModal = [&](TForm& form) {
        auto* preview = dynamic_cast<TReportPreview*>(&form);
        EXPECT_NE(nullptr, preview);
        // EXPECT_NE does not stop, and ASSERT_NE cannot be used in a lambda that returns a value,
        // so null is turned away by hand.
        if (!preview) return mrCancel;
        ++shown;
        seen = preview;
        EXPECT_TRUE(preview->IsModal());
        EXPECT_EQ(preview, report.Preview());
        user(preview);
        return mrCancel;
    };
    user = [&](TReportPreview* preview) {
        EXPECT_EQ(QStringLiteral("Página 1 de 3"), preview->PageText());
        EXPECT_EQ(1.0, preview->Zoom());
        EXPECT_EQ(816, preview->PageImage().width());  // 215.9 mm at 96 dpi
        auto button = [&](const char* name) { return preview->findChild<QPushButton*>(QString::fromLatin1(name)); };
        EXPECT_FALSE(button("btnAnterior")->isEnabled());

        button("btnSiguiente")->click();
        EXPECT_EQ(QStringLiteral("Página 2 de 3"), preview->PageText());
        button("btnUltima")->click();
        EXPECT_EQ(QStringLiteral("Página 3 de 3"), preview->PageText());
        EXPECT_FALSE(button("btnSiguiente")->isEnabled());
        button("btnPrimera")->click();
        EXPECT_EQ(0, preview->PageIndex());

        button("btnAcercar")->click();
        // 1.25 is exact in binary, so plain equality will do. The page image follows the zoom: 816
        // * 1.25 = 1020.
        EXPECT_EQ(1.25, preview->Zoom());
        EXPECT_EQ(1020, preview->PageImage().width());
        // Finds "Registros: 5" despite the small r, and moves from the first page to the third,
        // where the summary is.
        EXPECT_TRUE(preview->Find(QStringLiteral("registros:")));
        EXPECT_EQ(2, preview->PageIndex());
        EXPECT_FALSE(preview->Find(QStringLiteral("no está")));

        button("btnImprimir")->click();
        // Record 105 is the last one, so the printing reached the final page.
        EXPECT_TRUE(PdfText(dir.filePath(QStringLiteral("impreso.pdf"))).contains(QStringLiteral("Solicitud 105")));
        button("btnExportacionRapida")->click();
        // The author comes from the settings in PdfExport and the path from OnAskPdfFileName, so
        // this checks both.
        EXPECT_EQ(QStringLiteral("FastReport"), PdfInfo(dir.filePath(QStringLiteral("vista.pdf")), "Author"));
    };
    report.ShowReport(true);
    EXPECT_EQ(1, shown);
    EXPECT_EQ(nullptr, report.Preview());  // released once closed

    // showing again prepares anew with the data of that moment, at 100 % on the first page
    pagos.SetFilter(QStringLiteral("MES_PAGO = 1"));
    // Only record 101 has month 1, so the second preview has a single page.
    pagos.SetFiltered(true);
    user = [&](TReportPreview* preview) {
        EXPECT_EQ(QStringLiteral("Página 1 de 1"), preview->PageText());
        EXPECT_EQ(1.0, preview->Zoom());
    };
    report.ShowReport(true);
    EXPECT_EQ(2, shown);
    // Application outlives the test, while the handler refers to its local variables, so it must
    // not stay set.
    Application->OnShowModal = nullptr;
}

TEST_F(ReportTest, AFailureDuringPreparationPropagatesAndShowsNoPreview)
{
    int shown = 0;
    Application->OnShowModal = [&](TForm&) {
        ++shown;
        return mrCancel;
    };
    // A first showing that works leaves prepared pages behind; the zero page count at the end then
    // shows that the failed preparation discarded them.
    report.ShowReport(true);
    ASSERT_EQ(1, shown);
    // The month of the data band. "13" belongs to the third record, so the failure comes on page
    // 2, after a first page has been filled.
    report.Layout.Bands[2].Elements[1].OnPrint = [](const TReportElement&, UnicodeString& value) {
        if (value == "13") throw EDatabaseError(QStringLiteral("Servidor no disponible"));
    };
    try {
        report.ShowReport(true);
        FAIL() << "no exception";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(QStringLiteral("Servidor no disponible"), e.Message());
    }
    // Still the showing from before the failure.
    EXPECT_EQ(1, shown);
    EXPECT_EQ(0, report.PreparedPages().PageCount());
    EXPECT_EQ(nullptr, report.Preview());
    Application->OnShowModal = nullptr;
}
