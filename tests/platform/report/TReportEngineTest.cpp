// Preparation of a layout into pages, read through the page model and its dump.

#include "ReportFixture.h"

#include "platform/report/TQuickRep.h"
#include "platform/runtime/Exceptions.h"
#include "support/GoldenFile.h"

namespace {

const QStringList kFooter = {QStringLiteral("Velkor: VNmRuvel"), QStringLiteral("Usuario: ADMIN")};
const QStringList kHeader = {QStringLiteral("Acme"), QStringLiteral("NIT: 900123456")};

// The five texts that open a page, in printing order, for a 1-based page number. "Mes" belongs to
// the column header; the date and time come from the fixture's fixed clock.
QStringList PageHeader(int page)
{
    return kHeader
        + QStringList {QStringLiteral("Página: %1").arg(page), QStringLiteral("Fecha: 14/03/2026 09:30:05"),
                       QStringLiteral("Mes")};
}

}  // namespace

TEST_F(ReportTest, EveryPageHasHeaderAndFooterAroundTheRecordsAndTheSummaryComesOnceAtTheEnd)
{
    ASSERT_TRUE(report.PrepareReport());
    const TPreparedReport& pages = report.PreparedPages();
    ASSERT_EQ(3, pages.PageCount());
    EXPECT_EQ(
        (PageHeader(1) + QStringList {"Solicitud 101", "1", "$ 1,234.50", "Solicitud 102", "12", "$ 0.00"} + kFooter),
        Texts(pages, 0));
    // The empty amount of record 104 still gives an item, with an empty text, so the positions in
    // the list do not shift.
    EXPECT_EQ((PageHeader(2) + QStringList {"Solicitud 103", "13", "$ 100.00", "Solicitud 104", "0", ""} + kFooter),
              Texts(pages, 1));
    EXPECT_EQ((PageHeader(3) + QStringList {"Solicitud 105", "6", "$ 5.00", "Registros: 5"} + kFooter),
              Texts(pages, 2));
    for (int p = 0; p < 3; ++p) {
        // records under the header (10 + 20) and the column header (5); the footer on the bottom margin
        EXPECT_DOUBLE_EQ(35.0, Item(pages, p, "Solicitud")->Y) << "page " << p + 1;
        EXPECT_DOUBLE_EQ(279.4 - 10 - 5, Item(pages, p, "Velkor")->Y) << "page " << p + 1;
    }
    // One record lower: 35 + 100. On the last page the summary takes that place, right after its
    // single record.
    EXPECT_DOUBLE_EQ(135.0, Item(pages, 0, "Solicitud 102")->Y);
    EXPECT_DOUBLE_EQ(135.0, Item(pages, 2, "Registros")->Y);
}

TEST_F(ReportTest, DumpGivesOneLinePerItemOfEveryPage)
{
    ASSERT_TRUE(report.PrepareReport());
    // The golden file covers the positions and kinds that the lists of texts leave out, so a
    // change in the layout of the fixture changes it too.
    EXPECT_TRUE(MatchesGolden(QStringLiteral("report/engine-tres-paginas.txt"), report.PreparedPages().Dump()));
}

struct GrowCase {
    const char* name;
    const char* company;
    // Whether the name needs more than the 5 mm given to it.
    bool grows;
};

void PrintTo(const GrowCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReportGrowTest : public ReportTest, public ::testing::WithParamInterface<GrowCase> { };

TEST_P(ReportGrowTest, AGrowingTextPushesDownWhatItOverlapsOnly)
{
    // Changes the only company row before the pages are prepared.
    empresa.Edit();
    empresa.FieldByName("NOM_EMPR")->SetAsString(QString::fromUtf8(GetParam().company));
    empresa.Post();
    report.PrepareReport();
    const TPreparedReport& pages = report.PreparedPages();
    // Four letters, "Acme" or "Comp", are enough: no other text of the page begins with them.
    const TPreparedItem* name = Item(pages, 0, QString::fromUtf8(GetParam().company).left(4));
    ASSERT_NE(nullptr, name);
    const double growth = name->H - 5;
    // More than 1 mm counts as growth, which leaves room for small differences in font metrics.
    EXPECT_EQ(GetParam().grows, growth > 1) << name->H;
    // 10 mm of margin plus the element's top of 8; it moves down by exactly what the name has
    // grown.
    EXPECT_DOUBLE_EQ(18.0 + growth, Item(pages, 0, "NIT:")->Y);
    EXPECT_DOUBLE_EQ(18.0, Item(pages, 0, "Página:")->Y);  // beside the name, not under it
    // the header band grows only as far as its elements reach
    const double headerBottom = std::max(30.0, Item(pages, 0, "NIT:")->Y + 4);
    // The column header begins where the header band ends. Counting 4 mm for the NIT line, its
    // bottom is at 22 + growth, so the band stays at 30 until the name has grown by more than 8
    // mm.
    EXPECT_DOUBLE_EQ(headerBottom, Item(pages, 0, "Mes")->Y);
}

INSTANTIATE_TEST_SUITE_P(Company, ReportGrowTest,
                         ::testing::Values(GrowCase {"Short", "Acme", false},
                                           GrowCase {"Long",
                                                     "Compañía Nacional de Vivienda y Subsidios del Valle del Cauca "
                                                     "Sociedad Anónima Cerrada",
                                                     true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReportTest, VariablesComeFromGetValueAndAnUnknownNameIsReported)
{
    QStringList asked;
    // Replaces the fixture's handler and notes in what state Value arrives. gStCodUsua is left
    // unanswered on purpose.
    report.OnGetValue = [&](const UnicodeString VarName, Variant& Value) {
        asked << VarName + (Value.IsEmpty() ? "=empty" : "=set");
        if (VarName == "gStNomProg") Value = Variant("VNmRuvel");
    };
    report.PrepareReport();
    // Skips the 5 header texts and 2 records of 3 texts. A variable declared in the layout but not
    // answered prints as empty.
    EXPECT_EQ(QStringList({"Velkor: VNmRuvel", "Usuario: "}), Texts(report.PreparedPages(), 0).mid(11));
    // Only the first two are compared, as the footer asks again on the following pages.
    EXPECT_EQ(QStringList({"gStNomProg=empty", "gStCodUsua=empty"}), asked.mid(0, 2));

    // Never declared with AddVariable, so this name is an error and not an empty text.
    report.Layout.Bands[4].Elements[1].Text = QStringLiteral("Usuario: [gStNada]");
    try {
        report.PrepareReport();
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(QStringLiteral("Nombre desconocido [gStNada] en el texto del reporte \"Usuario: [gStNada]\""),
                  e.Message());
    }
    // The pages of the successful preparation above are gone as well.
    EXPECT_EQ(0, report.PreparedPages().PageCount());
}

TEST_F(ReportTest, ABandOverAnUnknownDatasetIsReported)
{
    // The data band now names a dataset that was not added to the report.
    report.Layout.Bands[2].DataSetName = QStringLiteral("QryNada");
    try {
        report.PrepareReport();
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(QStringLiteral("No se encontró el conjunto de datos \"QryNada\" del reporte"), e.Message());
    }
    EXPECT_EQ(0, report.PreparedPages().PageCount());
}

TEST_F(ReportTest, ThePrintHookGetsTheTextAndMayReplaceIt)
{
    QStringList received;
    // The hook gets the text by reference, so assigning to it changes what is printed.
    report.Layout.Bands[2].Elements[1].OnPrint = [&](const TReportElement& sender, UnicodeString& value) {
        received << sender.Name + u'=' + value;
        if (value == "12") value = QStringLiteral("DICIEMBRE");
    };
    report.PrepareReport();
    // One call per record, in record order, with the value as text.
    EXPECT_EQ(QStringList({"QDTMesPago=1", "QDTMesPago=12", "QDTMesPago=13", "QDTMesPago=0", "QDTMesPago=6"}),
              received);
    // Text 9 is the second record's month: 5 header texts, 3 of the first record, then "Solicitud
    // 102". On page 2 the first month is text 6, and the hook leaves it alone.
    EXPECT_EQ(QStringLiteral("DICIEMBRE"), Texts(report.PreparedPages(), 0).at(9));
    EXPECT_EQ(QStringLiteral("13"), Texts(report.PreparedPages(), 1).at(6));
}

TEST_F(ReportTest, OnlyFilteredRecordsPrintAndTheCurrentRecordStays)
{
    // Leaves months 12, 13 and 6, that is records 102, 103 and 105, on pages of 2 and 1.
    pagos.SetFilter(QStringLiteral("MES_PAGO > 5"));
    pagos.SetFiltered(true);
    pagos.SetRecNo(2);
    int scrolls = 0;
    // Set after SetRecNo, so that only moves made by the preparation would be counted.
    pagos.AfterScroll = [&](TDataSet*) { ++scrolls; };
    report.PrepareReport();
    const TPreparedReport& pages = report.PreparedPages();
    ASSERT_EQ(2, pages.PageCount());
    EXPECT_EQ((PageHeader(2) + QStringList {"Solicitud 105", "6", "$ 5.00", "Registros: 3"} + kFooter),
              Texts(pages, 1));
    EXPECT_EQ(QStringLiteral("Solicitud 103"), Item(pages, 0, "Solicitud 103")->Text);
    // The preparation walks through the records but puts the current one back and raises no
    // AfterScroll, so screens tied to the dataset do not notice it.
    EXPECT_EQ(2, pagos.RecNo());
    EXPECT_EQ(0, scrolls);
}

TEST_F(ReportTest, AnEmptyDatasetStillGivesOnePageWithTheCountZero)
{
    pagos.SetFilter(QStringLiteral("MES_PAGO > 50"));
    pagos.SetFiltered(true);
    EXPECT_TRUE(report.PrepareReport());
    // The page still carries its header, column header, summary and footer.
    ASSERT_EQ(1, report.PreparedPages().PageCount());
    EXPECT_EQ((PageHeader(1) + QStringList {"Registros: 0"} + kFooter), Texts(report.PreparedPages(), 0));
}

TEST_F(ReportTest, QuickReportLayoutTakesOrientationTitleAndDataset)
{
    TQuickRep rep;
    rep.SetDataSet(&pagos);
    TReportBand& header = rep.AddBand(bkPageHeader, 24.6);
    TReportElement title;
    title.Kind = ekSysData;
    title.SysData = sdReportTitle;
    title.Width = 100;
    header.Add(title);
    TReportElement company;  // a closed company dataset prints nothing
    company.Kind = ekDataText;
    company.Name = QStringLiteral("QRDBTextNombre");
    // Points at the dataset directly, where the fixture's layout goes by the name of a link.
    company.DataSet = &empresa;
    company.FieldName = QStringLiteral("NOM_EMPR");
    company.Top = 5;
    company.Width = 100;
    header.Add(company);
    // Add returns the stored element, so the name is set on the one inside the band, where
    // FindElement looks for it below.
    header.Add(Text(0, 10, 100, QStringLiteral("Descripcion Informe    "))).Name = QStringLiteral("QRLblDescripcion");
    TReportBand& detail = rep.AddBand(bkMasterData, 18.0);
    TReportElement mes;
    mes.Kind = ekDataText;
    mes.Name = QStringLiteral("QDTMesPago");
    mes.DataSet = &pagos;
    mes.FieldName = QStringLiteral("MES_PAGO");
    mes.Width = 30;
    mes.OnPrint = [](const TReportElement&, UnicodeString& value) {
        if (value == "1") value = QStringLiteral("ENERO");
    };
    detail.Add(mes);
    TReportElement count;
    count.Kind = ekSysData;
    count.SysData = sdDetailCount;
    count.SysDataPrefix = QStringLiteral("Número de Registros de Detalle: ");
    count.Width = 100;
    rep.AddBand(bkSummary, 7.1).Add(count);

    // Closed after the layout was built: the company name then prints as an empty text, the second
    // in the list below.
    empresa.Close();
    rep.SetReportTitle(QStringLiteral("NÓMINA - SUBSIDIOS"));
    rep.FindElement(QStringLiteral("QRLblDescripcion"))->Text = QStringLiteral("Definición de Pagos Subsidios UVR");
    EXPECT_EQ(nullptr, rep.FindElement(QStringLiteral("QRNada")));
    EXPECT_EQ(poPortrait, rep.Orientation());
    // Swaps the sides of the letter page, as the first line of the dump shows: 279.40 wide and
    // 215.90 high.
    rep.SetOrientation(poLandscape);
    EXPECT_EQ(poLandscape, rep.Orientation());

    const TPreparedReport pages = rep.Prepare();
    ASSERT_EQ(1, pages.PageCount());
    EXPECT_EQ(QStringLiteral("1 page 279.40 215.90"), pages.Dump().section(u'\n', 0, 0));
    // One page is enough: 24.6 + 5 * 18 + 7.1 = 121.7 mm. The month 1 becomes ENERO through the
    // hook, and the title and description show the values set after the layout was built.
    EXPECT_EQ(QStringList({"NÓMINA - SUBSIDIOS", "", "Definición de Pagos Subsidios UVR", "ENERO", "12", "13", "0", "6",
                           "Número de Registros de Detalle: 5"}),
              Texts(pages, 0));

    pagos.SetFilter(QStringLiteral("MES_PAGO > 50"));
    pagos.SetFiltered(true);
    // Unlike TfrxReport above, which gives one page with the count zero for the same filter.
    EXPECT_EQ(0, rep.Prepare().PageCount());  // an empty dataset prints nothing
}
