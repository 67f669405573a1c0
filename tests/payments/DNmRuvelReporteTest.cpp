// The payment report of the data module: its layout, its prepared pages, its variables, its
// preview and its PDF.

#include "payments/PaymentsFixture.h"

#include "platform/report/TReportPreview.h"
#include "platform/suite/TMenuItem.h"
#include "platform/ui/TPrinter.h"
#include "platform/ui/TSpeedButton.h"
#include "reports/RNmRuvel.h"
#include "platform/runtime/SysUtils.h"
#include "support/GoldenFile.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QTreeWidget>
#include <QRegularExpression>

namespace {

// Base for the report tests. It fixes the global format settings and the clock, so that printed
// dates, times and amounts don't depend on the machine or the day. Tests add their payments first,
// then call OpenAsTheScreenDoes, and then prepare, show or export, because the report prints what
// the open queries hold.
class ReporteFixture : public PaymentsFixture {
protected:
    void SetUp() override
    {
        // FormatSettings() returns a reference to shared state, so a copy is kept before the first
        // change and TearDown writes it back. Without it these formats would leak into later tests
        // of the same process.
        FSaved = FormatSettings();
        TFormatSettings& f = FormatSettings();
        f.ShortDateFormat = QStringLiteral("dd/mm/yyyy");
        f.LongTimeFormat = QStringLiteral("hh:nn:ss");
        f.DateSeparator = u'/';
        f.TimeSeparator = u':';
        f.DecimalSeparator = u'.';
        f.ThousandSeparator = u',';
        f.CurrencyString = QStringLiteral("$");
        f.CurrencyFormat = 2;
        f.NegCurrFormat = 12;
        // The base setup runs after the formats are in place, so whatever it builds already sees
        // them.
        PaymentsFixture::SetUp();
        // The clock is set after the base setup. The PDF test expects this moment as "27/12/2026"
        // and "13:05:09"; the single-digit minute and second show that zeros are padded.
        clock.Set(QDateTime(QDate(2026, 12, 27), QTime(13, 5, 9)));
    }
    void TearDown() override
    {
        PaymentsFixture::TearDown();
        // Restored last, so the base teardown still runs under the test's formats.
        FormatSettings() = FSaved;
    }

    // Prepares the report and hands back a reference to the report's own pages, not a copy. A
    // failed preparation is recorded but does not stop the test, so callers still check what they
    // read.
    const TPreparedReport& Prepare()
    {
        EXPECT_TRUE(dm->frxRNmRuvel->PrepareReport());
        return dm->frxRNmRuvel->PreparedPages();
    }

    // The texts of one page (0-based), in printing order.
    static QStringList Texts(const TPreparedReport& r, int page)
    {
        // Pictures and other non-text items are skipped, so a label and its value can be
        // neighbours in the list even with a drawing between them. A page out of range throws from
        // at().
        QStringList out;
        for (const TPreparedItem& it : r.Pages.at(size_t(page)).Items)
            if (it.Kind == pkText) out << it.Text;
        return out;
    }

    static QString RunProgram(const QString& program, const QStringList& args)
    {
        // Runs a command-line tool and returns its standard output read as UTF-8. A tool that is
        // not installed, or runs longer than 30 seconds, fails the wait; a non-zero exit code
        // fails with the tool's error text. Neither ends the test, so the caller may go on with
        // empty output.
        QProcess p;
        p.start(program, args);
        EXPECT_TRUE(p.waitForFinished(30000)) << program.toStdString();
        EXPECT_EQ(0, p.exitCode()) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    QTemporaryDir tmp;
    // Gives each payment its own year where months repeat. GoogleTest builds a new fixture object
    // for each test, so it starts at 0 every time.
    int FAnos = 0;

private:
    TFormatSettings FSaved;
};

// Two records: one complete, one without an employee row and without amounts, in December
// with a payment time.
void AddDosRegistros(ReporteFixture* f, const std::function<void(const QVariantMap&)>& add)
{
    (void)f;
    add({{"MES_PAGO", 1},
         {"VAL_CUOT", 1234.5},
         {"TAS_PORC", 12.25},
         {"TAS_EMPR", 12.5},
         {"FEC_PAGO", DateTimeText(2024, 3, 15)},
         {"INT_PAGA", 150000.0},
         {"INT_ETVD", 94887.93}});
    add({{"MES_PAGO", 12},
         {"COD_EMPL", 1003.0},
         {"NRO_CONT", "C-1003"},
         {"VAL_SUBS", QVariant()},
         {"FEC_PAGO", DateTimeText(2024, 12, 1, 9, 30)}});
}

TEST_F(ReporteFixture, LaPaginaCartaVerticalConSusVariablesEnDosGrupos)
{
    const TReportLayout& l = dm->frxRNmRuvel->Layout;
    EXPECT_EQ(215.9, l.Page.PaperWidth);
    EXPECT_EQ(279.4, l.Page.PaperHeight);
    EXPECT_EQ(roPortrait, l.Page.Orientation);
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // commas inside would split the macro's arguments.
    EXPECT_EQ((std::vector<double> {10, 10, 10, 10}),
              (std::vector<double> {l.Page.LeftMargin, l.Page.TopMargin, l.Page.RightMargin, l.Page.BottomMargin}));
    QStringList vars;
    // Group and name are joined to check both, and their order, in one comparison. The leading
    // space in " Globales" and " Reporte" is part of the group name.
    for (const TReportVariable& v : l.Variables) vars << v.Group + u':' + v.Name;
    EXPECT_EQ((QStringList {" Globales:gStCodUsua", " Globales:gStDateFormat", " Globales:gStNomProg",
                            " Reporte:gSmCodEmpr"}),
              vars);
    QStringList bands;
    // Each band is written as kind/height in millimetres, so "2/19" is the 19 mm record block. The
    // page counts of ReportePaginas rest on these heights.
    for (const TReportBand& b : l.Bands) bands << QString::number(b.Kind) + u'/' + QString::number(b.Height);
    EXPECT_EQ((QStringList {"0/25", "2/19", "3/4", "4/4"}), bands);
    EXPECT_EQ(QString("QryGnEmpre"), dm->frxDBQryGnEmpre->UserName);
    // The cast brings the query pointer to the base type that the report's dataset link holds, so
    // the two compare as the same type.
    EXPECT_EQ(static_cast<TDataSet*>(dm->QryGnEmpre), dm->frxDBQryGnEmpre->DataSet);
    EXPECT_EQ(QString("QryNmRuvel"), dm->frxDBQryNmRuvel->UserName);
    EXPECT_EQ(static_cast<TDataSet*>(dm->QryNmRuvel), dm->frxDBQryNmRuvel->DataSet);
    EXPECT_EQ(dm->frxPDFExport1, dm->frxRNmRuvel->PdfExport);
}

TEST_F(ReporteFixture, DosRegistrosConMembreteBloquesResumenYPie)
{
    AddDosRegistros(this, [this](const QVariantMap& v) { AddPayment(v); });
    OpenAsTheScreenDoes();
    // Preparing walks through the records, so the position is noted first and compared afterwards:
    // the screen shares this query and must stay on its record.
    const int antes = dm->QryNmRuvel->RecNo();
    EXPECT_TRUE(MatchesGolden(QStringLiteral("report/pagos-dos-registros.txt"), Prepare().Dump()));
    EXPECT_EQ(antes, dm->QryNmRuvel->RecNo());  // the report moves no record
    EXPECT_TRUE(dm->QryNmRuvel->Active());
    EXPECT_TRUE(dm->QryGnEmpre->Active());
}

TEST_F(ReporteFixture, ElLogoQuedaCentradoYEscaladoEnSuMarco)
{
    QImage logo(100, 50, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    logo.save(&buf, "PNG");
    // Exec returns an error text, empty on success. The logo is stored before the queries open, so
    // that the company record they read already holds it.
    EXPECT_EQ(QString(), db.Exec("UPDATE GN_EMPRE SET BMP_REPO = ? WHERE COD_EMPR = 1", {png}));
    OpenAsTheScreenDoes();
    const TPreparedReport& r = Prepare();
    const QStringList lines = r.Dump().split(u'\n');
    EXPECT_EQ(QString("1 picture 10.00 10.00 40.00 25.00 image 10.00 12.50 40.00 20.00 100x50"), lines.value(1));
}

TEST_F(ReporteFixture, ElLogoVaAlPdfComoJpeg)
{
    QImage logo(100, 50, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    logo.save(&buf, "PNG");
    EXPECT_EQ(QString(), db.Exec("UPDATE GN_EMPRE SET BMP_REPO = ? WHERE COD_EMPR = 1", {png}));
    AddPayment();
    OpenAsTheScreenDoes();
    const QString path = tmp.filePath(QStringLiteral("logo.pdf"));
    dm->frxRNmRuvel->ExportToPdf(path, *dm->frxPDFExport1);
    // pdfimages: page num type width height color comp bpc enc ...
    QStringList rows = RunProgram(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path})
                           .split(u'\n', Qt::SkipEmptyParts);
    // An exact count also proves that the logo is the single image in the file. It is an ASSERT
    // because rows[2] is read next.
    ASSERT_EQ(3, rows.size());  // the heading, its rule and the logo
    const QStringList logoRow = rows[2].split(u' ', Qt::SkipEmptyParts);
    ASSERT_GE(logoRow.size(), 9);
    // The size is still 100 x 50 pixels: the logo is scaled by its placement on the page, not
    // resampled, and only its encoding changes from PNG to JPEG.
    EXPECT_EQ((QStringList {"1", "0", "image", "100", "50", "rgb", "3", "8", "jpeg"}), logoRow.mid(0, 9));
}

// Page body: from 35 mm (under the 25 mm header) to 265.4 mm (over the footer): twelve
// blocks of 19 mm; the summary goes to the next page when it no longer fits.
struct Paginas {
    // Becomes the last part of the test's name, so it must be unique within the suite and hold
    // only letters and digits.
    const char* name;
    int records;
    std::vector<int> blocks;  // record blocks on each page
    int summaryPage;  // 0-based
};

// GoogleTest finds this overload by the argument's type, so it has to stay in the same namespace
// as the struct. It makes failures show the case name instead of raw bytes.
void PrintTo(const Paginas& p, std::ostream* os)
{
    *os << p.name;
}

class ReportePaginas : public ReporteFixture, public ::testing::WithParamInterface<Paginas> { };

TEST_P(ReportePaginas, CadaPaginaConEncabezadoYPie)
{
    const Paginas& p = GetParam();
    // The month wraps after 12 but the year grows with each record, so no two payments share a
    // period: record 12 is month 1 of 2012, not a second month 1 of 2000.
    for (int i = 0; i < p.records; ++i) AddPayment({{"MES_PAGO", 1 + i % 12}, {"ANO_PAGO", 2000 + i}});
    OpenAsTheScreenDoes();
    const TPreparedReport& r = Prepare();
    // Stops here on a mismatch, because the loop indexes p.blocks by page.
    ASSERT_EQ(int(p.blocks.size()), r.PageCount());
    const QString summary = QStringLiteral("Número de Registros de Detalle: %1").arg(p.records);
    for (int page = 0; page < r.PageCount(); ++page) {
        const QStringList t = Texts(r, page);
        // "Solicitud" is a label printed once per record block, so counting it counts the blocks.
        EXPECT_EQ(p.blocks[size_t(page)], int(t.count(QStringLiteral("Solicitud")))) << page;
        EXPECT_EQ(QStringLiteral("EMPRESA UNO"), t.value(0)) << page;
        EXPECT_TRUE(t.contains(QStringLiteral("Página: %1").arg(page + 1))) << page;
        // The footer's texts come last in printing order, after the summary when that is on the
        // page too.
        EXPECT_EQ((QStringList {"Velkor: VNmRuvel", "Usuario: ANA", "Marbeq"}), t.mid(t.size() - 3)) << page;
        // Comparing the two booleans checks both sides: the summary is on its page and absent from
        // the others.
        EXPECT_EQ(page == p.summaryPage, t.contains(summary)) << page;
        EXPECT_EQ(215.9, r.Pages[size_t(page)].Width);
    }
}

// The body has 265.4 - 35 = 230.4 mm. Eleven blocks take 209 mm and leave room for the 4 mm
// summary. Twelve take 228 mm and leave 2.4 mm, so the summary goes alone to a second page, hence
// {12, 0}. With no records there is still one page, with the summary saying 0.
INSTANTIATE_TEST_SUITE_P(Registros, ReportePaginas,
                         ::testing::Values(Paginas {"Ninguno", 0, {0}, 0}, Paginas {"Doce", 12, {12, 0}, 1},
                                           Paginas {"Once", 11, {11}, 0}, Paginas {"Trece", 13, {12, 1}, 1},
                                           Paginas {"Veinticinco", 25, {12, 12, 1}, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReporteFixture, ElMesSeImprimeComoNumero)
{
    for (int m : {1, 9, 10, 12}) AddPayment({{"MES_PAGO", m}});
    OpenAsTheScreenDoes();
    const QStringList t = Texts(Prepare(), 0);
    QStringList meses;
    // The value is the text printed right after its "Mes" label. The bound i + 1 keeps a label at
    // the very end from reading past the list.
    for (qsizetype i = 0; i + 1 < t.size(); ++i)
        if (t[i] == QLatin1String("Mes")) meses << t[i + 1];
    EXPECT_EQ((QStringList {"1", "9", "10", "12"}), meses);
}

TEST_F(ReporteFixture, ElResumenCuentaLosRegistrosDelFiltro)
{
    for (int m : {1, 2, 3, 2}) AddPayment({{"MES_PAGO", m}, {"ANO_PAGO", 2000 + FAnos++}});
    OpenAsTheScreenDoes();
    // Set after opening, as a filter on the open query: of the months 1, 2, 3, 2 two records
    // remain, and both the blocks and the summary must count 2, not 4.
    dm->QryNmRuvel->SetFilter(QStringLiteral("MES_PAGO = 2"));
    dm->QryNmRuvel->SetFiltered(true);
    const QStringList t = Texts(Prepare(), 0);
    EXPECT_EQ(2, int(t.count(QStringLiteral("Solicitud"))));
    EXPECT_TRUE(t.contains(QStringLiteral("Número de Registros de Detalle: 2"))) << t.join(u'|').toStdString();
}

struct Variable {
    const char* name;
    QString varName;
    Variant expected;
};

void PrintTo(const Variable& v, std::ostream* os)
{
    *os << v.name;
}

class ReporteVariables : public ReporteFixture, public ::testing::WithParamInterface<Variable> { };

TEST_P(ReporteVariables, ValorDeCadaVariable)
{
    // Changed after SetUp, so the "FormatoFecha" case shows that the variable follows the current
    // setting and not a fixed text. TearDown restores it.
    FormatSettings().ShortDateFormat = QStringLiteral("d/mm/yy");
    Application->Tag = 2;
    // A marker for names the handler does not know: it must leave the value as it came.
    // "gstnomprog" expects the marker too, so names are matched by exact letter case.
    Variant value(QStringLiteral("sin tocar"));
    dm->frxRNmRuvelGetValue(GetParam().varName, value);
    // The type is compared as well, since the integer 2 and the text "2" would give the same
    // AsString.
    EXPECT_EQ(GetParam().expected.VarType(), value.VarType());
    EXPECT_EQ(GetParam().expected.AsString(), value.AsString());
}

INSTANTIATE_TEST_SUITE_P(Nombres, ReporteVariables,
                         ::testing::Values(Variable {"Usuario", "gStCodUsua", Variant(QStringLiteral("ANA"))},
                                           Variable {"FormatoFecha", "gStDateFormat",
                                                     Variant(QStringLiteral("d/mm/yy"))},
                                           Variable {"Programa", "gStNomProg", Variant(QStringLiteral("VNmRuvel"))},
                                           Variable {"Empresa", "gSmCodEmpr", Variant(int32_t(2))},
                                           Variable {"OtraLetra", "gstnomprog", Variant(QStringLiteral("sin tocar"))},
                                           Variable {"Otra", "gStOtra", Variant(QStringLiteral("sin tocar"))}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReporteFixture, ElPdfEsCartaVerticalConLosDatosDelDocumento)
{
    for (int i = 0; i < 13; ++i) AddPayment({{"MES_PAGO", 12}, {"ANO_PAGO", 2000 + i}});
    OpenAsTheScreenDoes();
    const QString path = tmp.filePath(QStringLiteral("reporte.pdf"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The target already exists with other content, so the export has to replace it; pdfinfo below
    // would not accept a leftover "antes".
    old.write("antes");
    old.close();
    // Through the preview's quick export, as the user does it.
    dm->frxRNmRuvel->OnAskPdfFileName = [&] { return path; };
    int previews = 0;
    // Takes the place of the modal loop: the preview is handed to this function, which acts as the
    // user and returns the closing result.
    Application->OnShowModal = [&](TForm& form) {
        auto* preview = dynamic_cast<TReportPreview*>(&form);
        EXPECT_NE(nullptr, preview) << form.Name.toStdString();
        if (!preview) return mrCancel;
        ++previews;
        EXPECT_TRUE(bool(preview->OnQuickExport));
        if (preview->OnQuickExport) preview->OnQuickExport();
        return mrCancel;
    };
    dm->frxRNmRuvel->ShowReport(true);
    // The handler captures locals by reference, so it is removed before they go out of scope.
    Application->OnShowModal = nullptr;
    ASSERT_EQ(1, previews);

    const QString info = RunProgram(QStringLiteral("pdfinfo"), {path});
    // Picks the value from a "Name:   value" line of pdfinfo. The multiline option lets ^ and $
    // match at each line; a missing field gives an empty string.
    auto field = [&](const char* name) {
        const QRegularExpression re(QStringLiteral("^%1:\\s+(.*)$").arg(QLatin1String(name)),
                                    QRegularExpression::MultilineOption);
        return re.match(info).captured(1).trimmed();
    };
    EXPECT_EQ(QString("FastReport"), field("Author"));
    EXPECT_EQ(QString("FastReport PDF export"), field("Subject"));
    EXPECT_EQ(QString("2"), field("Pages"));
    // Points are 1/72 inch: 215.9 mm / 25.4 x 72 = 612 and 279.4 mm / 25.4 x 72 = 792.
    EXPECT_EQ(QString("612 x 792 pts (letter)"), field("Page size"));
    EXPECT_EQ(QString("no"), field("Encrypted"));

    const QString text = RunProgram(QStringLiteral("pdftotext"),
                                    {QStringLiteral("-layout"), path, QStringLiteral("-")});
    for (const char* s : {"EMPRESA UNO", "NIT: 800100200", "NÓMINA - SUBSIDIOS", "Definición de Pagos Subsidios UVR",
                          "Página: 2", "Fecha: 27/12/2026", "Hora: 13:05:09", "Número de Registros de Detalle: 13",
                          "Velkor: VNmRuvel", "Usuario: ANA", "Marbeq", "Intereses Pagados Banco"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;

    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // The viewer preferences are looked up in the raw bytes, so they must be written uncompressed
    // and with exactly this spacing.
    const QByteArray bytes = pdf.readAll();
    for (const char* s : {"/HideToolbar false", "/HideMenubar false", "/HideWindowUI false", "/FitWindow false",
                          "/CenterWindow false", "/PrintScaling /None"})
        EXPECT_TRUE(bytes.contains(s)) << s;

    EXPECT_EQ(95, dm->frxPDFExport1->JpegQuality);
    EXPECT_TRUE(dm->frxPDFExport1->HTMLTags);
    EXPECT_TRUE(dm->frxPDFExport1->ShowProgress);
}

TEST_F(ReporteFixture, CadaVistaPreviaPreparaDeNuevo)
{
    AddPayment();
    OpenAsTheScreenDoes();
    std::vector<TPreparedReport> seen;
    Application->OnShowModal = [&](TForm& form) {
        auto* preview = dynamic_cast<TReportPreview*>(&form);
        EXPECT_NE(nullptr, preview);
        if (!preview) return mrCancel;
        EXPECT_TRUE(preview->IsModal());
        EXPECT_EQ(1.0, preview->Zoom());
        EXPECT_EQ(0, preview->PageIndex());
        EXPECT_TRUE(preview->Find(QStringLiteral("Usuario: ANA")));
        // Stores a copy, so the first preparation can still be compared after the second one.
        seen.push_back(preview->Pages());
        return mrCancel;
    };
    dm->frxRNmRuvel->ShowReport(true);
    AddPayment({{"MES_PAGO", 2}});
    AddPayment({{"MES_PAGO", 3}});
    // Reopening makes the query read the two records just added.
    dm->QryNmRuvel->Close();
    dm->QryNmRuvel->Open();
    dm->frxRNmRuvel->ShowReport(true);
    Application->OnShowModal = nullptr;
    ASSERT_EQ(2u, seen.size());
    // FindText gives the 0-based page of the text, or -1 when no page has it.
    EXPECT_GE(seen[0].FindText(QStringLiteral("Número de Registros de Detalle: 1")), 0);
    EXPECT_EQ(-1, seen[1].FindText(QStringLiteral("Número de Registros de Detalle: 1")));
    EXPECT_EQ(0, seen[1].FindText(QStringLiteral("Número de Registros de Detalle: 3")));
    EXPECT_EQ(nullptr, dm->frxRNmRuvel->Preview());
}

TEST_F(ReporteFixture, LaVistaPreviaMuestraElEsquemaVacio)
{
    AddPayment();
    OpenAsTheScreenDoes();
    int previews = 0;
    Application->OnShowModal = [&](TForm& form) {
        auto* preview = dynamic_cast<TReportPreview*>(&form);
        if (!preview) return mrCancel;
        ++previews;
        EXPECT_FALSE(preview->OutlineShown());
        preview->findChild<QPushButton*>(QStringLiteral("btnEsquema"))->click();
        EXPECT_TRUE(preview->OutlineShown());
        EXPECT_EQ(0, preview->OutlinePanel()->topLevelItemCount());  // the layout defines no entries
        EXPECT_TRUE(preview->Pages().Outline.empty());
        return mrCancel;
    };
    dm->frxRNmRuvel->ShowReport(true);
    Application->OnShowModal = nullptr;
    // The handler leaves quietly on any other form, so this count is what proves that the preview
    // was shown.
    EXPECT_EQ(1, previews);
}

TEST_F(ReporteFixture, UnaFallaDelServidorAlCalcularLlegaAlUsuario)
{
    AddPayment({{"MES_PAGO", 1}, {"CAS_CONT", 9001}});
    AddPayment({{"MES_PAGO", 2}, {"CAS_CONT", 9003}});
    OpenAsTheScreenDoes();
    // Dropped after the queries have opened, so the failure comes while the report is being
    // calculated and not on opening.
    ASSERT_EQ(QString(), db.Exec(QStringLiteral("DROP TABLE GN_LOGFI")));
    const QString shown = Run([&] { dm->frxRNmRuvel->ShowReport(true); });
    EXPECT_TRUE(shown.contains(QLatin1String("GN_LOGFI"), Qt::CaseInsensitive)) << shown.toStdString();
    // A failed preparation must leave no half-made pages behind.
    EXPECT_EQ(0, dm->frxRNmRuvel->PreparedPages().PageCount());
}

// The main window's report command, from each of its four senders.
struct Emisor {
    const char* name;
    std::function<void(TFrmNmRuvel*)> click;
};

void PrintTo(const Emisor& e, std::ostream* os)
{
    *os << e.name;
}

class ReporteDesdeLaVentana : public ReporteFixture, public ::testing::WithParamInterface<Emisor> {
protected:
    void SetUp() override
    {
        ReporteFixture::SetUp();
        Application->CreateForm(RptNmRuvel);  // the load creates it after the window
    }
    void TearDown() override
    {
        // The printer object is shared by the tests, and the test body may stop at an ASSERT while
        // it is still landscape.
        Printer()->SetOrientation(poPortrait);
        delete RptNmRuvel;
        // The global pointer is cleared so that nothing reaches the deleted form during the base
        // teardown.
        RptNmRuvel = nullptr;
        ReporteFixture::TearDown();
    }
};

TEST_P(ReporteDesdeLaVentana, TomaLaOrientacionYAbreLaVistaPrevia)
{
    AddPayment({{"MES_PAGO", 12}});
    OpenAsTheScreenDoes();
    std::vector<TPreparedReport> seen;
    std::vector<TPrinterOrientation> layoutOrientation;
    Application->OnShowModal = [&](TForm& form) {
        auto* preview = dynamic_cast<TReportPreview*>(&form);
        EXPECT_NE(nullptr, preview);
        if (!preview) return mrCancel;
        EXPECT_TRUE(preview->IsModal());
        // Read while the preview is up, not after the click returns, to prove the order:
        // orientation first, then the preview.
        layoutOrientation.push_back(RptNmRuvel->QCKReporte->Orientation());
        seen.push_back(preview->Pages());
        return mrCancel;
    };
    Printer()->SetOrientation(poLandscape);
    // Run returns the message shown to the user, so an empty string means the command raised none.
    EXPECT_EQ(QString(), Run([&] { GetParam().click(FrmNmRuvel); }));
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ(poLandscape, layoutOrientation[0]);  // already when the preview is up
    ASSERT_EQ(1, seen[0].PageCount());
    EXPECT_EQ(215.9, seen[0].Pages[0].Width);  // the payment report stays portrait
    EXPECT_EQ(0, seen[0].FindText(QStringLiteral("Número de Registros de Detalle: 1")));

    // The next showing takes the printer's orientation again and prepares anew.
    Printer()->SetOrientation(poPortrait);
    AddPayment({{"MES_PAGO", 11}});
    dm->QryNmRuvel->Close();
    dm->QryNmRuvel->Open();
    EXPECT_EQ(QString(), Run([&] { GetParam().click(FrmNmRuvel); }));
    Application->OnShowModal = nullptr;
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ(poPortrait, layoutOrientation[1]);
    EXPECT_EQ(0, seen[1].FindText(QStringLiteral("Número de Registros de Detalle: 2")));
}

INSTANTIATE_TEST_SUITE_P(Emisores, ReporteDesdeLaVentana,
                         ::testing::Values(Emisor {"spbReporte", [](TFrmNmRuvel* f) { f->spbReporte->Click(); }},
                                           Emisor {"spbPreview", [](TFrmNmRuvel* f) { f->spbPreview->Click(); }},
                                           Emisor {"Imprimir3", [](TFrmNmRuvel* f) { f->Imprimir3->Click(); }},
                                           Emisor {"Imprimir1", [](TFrmNmRuvel* f) { f->Imprimir1->Click(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
