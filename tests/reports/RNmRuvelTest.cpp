// The report layout forms: the master layout, the payment layout derived from it, the month
// names of its month column and the page orientation it takes from the printer.

#include "payments/PaymentsFixture.h"

#include "reports/RNmRuvel.h"
#include "reports/UREPORQ2.h"

#include "platform/ui/TPrinter.h"
#include "support/GoldenFile.h"

#include <memory>

namespace {

// Checks the report forms at three depths: the layout as designed, the print event that turns
// month numbers into names, and the pages prepared from payment records. The layout checks flatten
// bands, texts and fonts into string lists, so that one comparison covers both content and order.
// They need only the Qt application object, while the tests with records build on the payments
// fixture, create the global form and fix the clock and the formats, so that the prepared text is
// repeatable.
QStringList BandHeights(const TReportLayout& l)
{
    QStringList out;
    for (const TReportBand& b : l.Bands) out << QString::number(b.Kind) + u'/' + QString::number(b.Height);
    return out;
}

QStringList Texts(const TPreparedReport& r, int page)
{
    QStringList out;
    // Items of other kinds are left out, so neighbours in the result need not be neighbours on the
    // page.
    for (const TPreparedItem& it : r.Pages.at(size_t(page)).Items)
        if (it.Kind == pkText) out << it.Text;
    return out;
}

// Writes family, pixel height and style in one string, with b for bold and i for italic: "Times
// New Roman/11b" or "Courier New/11i".
QString FontOf(const TReportElement* el)
{
    return el->Font.Family + u'/' + QString::number(el->Font.PixelHeight) + (el->Font.Bold ? "b" : "")
        + (el->Font.Italic ? "i" : "");
}

// The forms are widgets: the Qt application object comes first, as the host makes it.
class FormasFixture : public ::testing::Test {
protected:
    void SetUp() override { TApplication::EnsureQtApplication(); }
};

using ReporteMaestro = FormasFixture;
using RptNmRuvelForma = FormasFixture;

TEST_F(ReporteMaestro, DisenoDelMaestro)
{
    TRptReporteMaestro form(nullptr);
    const TReportLayout& l = form.QCKReporte->Layout;
    EXPECT_EQ(215.9, l.Page.PaperWidth);
    EXPECT_EQ(279.4, l.Page.PaperHeight);
    EXPECT_EQ(poPortrait, form.QCKReporte->Orientation());
    EXPECT_EQ((std::vector<double> {10, 10, 10, 10}),
              (std::vector<double> {l.Page.LeftMargin, l.Page.TopMargin, l.Page.RightMargin, l.Page.BottomMargin}));
    EXPECT_FALSE(l.PrintIfEmpty);
    // Each entry is the band kind as a number and its height, in layout order, so a band added,
    // dropped or moved shows up as well as a resized one.
    EXPECT_EQ((QStringList {"0/24.6", "1/13.2", "2/6.1", "3/7.1", "4/10.8"}), BandHeights(l));
    // The trailing blanks belong to the stored text and are compared too.
    EXPECT_EQ(QString("Descripcion Informe    "), form.QRLblDescripcion->Text);
    EXPECT_EQ(QString("Times New Roman/11b"), FontOf(form.QRLblDescripcion));
    EXPECT_EQ(QString("Times New Roman/15b"), FontOf(form.QRDBTxtNomEmpr));
    EXPECT_EQ(QString("Times New Roman/12b"), FontOf(form.QRSysTitulo));
    EXPECT_EQ(QString("Times New Roman/11b"), FontOf(form.QRLblNit));
    EXPECT_EQ(QString("Arial/9"), FontOf(form.QRLblPagina));
    EXPECT_EQ(QString("Arial/13"), FontOf(form.QRLblRegistros));
    EXPECT_EQ(QString("Número de Registros de Detalle:"), form.QRLblRegistros->Text);
    EXPECT_EQ(sdDetailCount, form.QRSysRegistros->SysData);

    QStringList columnas;
    for (const TReportElement* el : {form.QRLblUsuario, form.QRLblHoraAct, form.QRLblOp})
        columnas << el->Text + u'|' + FontOf(el);
    EXPECT_EQ((QStringList {"Usuario|MS Sans Serif/11", "Hora|MS Sans Serif/11", "Op.|MS Sans Serif/11"}), columnas);
    for (const TReportElement* line : {form.QRShpArriba, form.QRShpAbajo}) {
        EXPECT_EQ(ekLine, line->Kind);
        EXPECT_EQ(198.4, line->Width);
        EXPECT_EQ(3, line->PenWidth);
    }
    QStringList pie;
    // Takes every element of the footer band, so a new one there must also be added to the
    // expected list.
    for (const TReportElement& el : form.QRBndPie->Elements) pie << el.Text + u'|' + FontOf(&el);
    EXPECT_EQ((QStringList {"Velkor:|Courier New/11", "Programa |Courier New/11", "Usuario:|Courier New/11",
                            "Nombre Usuario|Courier New/11", "Formato Fecha:|Courier New/11",
                            "Formato Fecha|Courier New/11", "Marbeq|Courier New/11i"}),
              pie);
    EXPECT_EQ(QString("QRLblVelkor"), form.QRLblVelkor->Name);
    EXPECT_EQ(QString("QRMarbeq"), form.QRMarbeq->Name);
    // The master leaves these data texts without a field.
    for (const TReportElement* el : {form.QRDBTxtUsuario, form.QRDBTxtHora, form.QRDBTxtOp})
        EXPECT_EQ(QString(), el->FieldName);
}

TEST_F(ReporteMaestro, ConsultasDeEmpresaYTemporal)
{
    TRptReporteMaestro form(nullptr);
    EXPECT_EQ(QString("DtsPEmpresa"), form.QryEmpresa->ProviderName());
    // The query is compared character by character, including the blank at each end and the double
    // blanks between clauses.
    EXPECT_EQ(QString(" SELECT NOM_EMPR, NIT_EMPR, BMP_REPO  FROM GN_EMPRE  WHERE COD_EMPR = :CODEMPR "),
              form.QryEmpresa->CommandText());
    // Stops here if the count is wrong, before Items(0) is read.
    ASSERT_EQ(1, form.QryEmpresa->Params().Count());
    EXPECT_EQ(QString("CODEMPR"), form.QryEmpresa->Params().Items(0).Name);
    EXPECT_EQ(QString(), form.QryEmpresa->RemoteServerName());
    // Creating the form must not open its queries; this test has no records behind it.
    EXPECT_FALSE(form.QryEmpresa->Active());
    EXPECT_EQ(QString("DtsPTemporal"), form.QryTemp->ProviderName());
    EXPECT_EQ(QString(), form.QryTemp->RemoteServerName());
    EXPECT_FALSE(form.QryTemp->Active());
}

TEST_F(RptNmRuvelForma, CreacionDelDerivado)
{
    TRptNmRuvel form(nullptr);
    EXPECT_EQ(QString("RptNmRuvel"), form.Name);
    EXPECT_EQ(QString("NÓMINA - SUBSIDIOS"), form.QCKReporte->ReportTitle());
    EXPECT_EQ(QString("Definición de Pagos Subsidios UVR"), form.QRLblDescripcion->Text);
    // Only the band of kind 2 differs from the master's list, growing from 6.1 to 18; the other
    // heights are the same.
    EXPECT_EQ((QStringList {"0/24.6", "1/13.2", "2/18", "3/7.1", "4/10.8"}), BandHeights(form.QCKReporte->Layout));
    EXPECT_EQ(136.5, form.QRDBTxtNomEmpr->Width);
    EXPECT_TRUE(form.QRDBTxtNomEmpr->CanGrow);
    EXPECT_EQ(38.4, form.QRDBImgLogo->Width);
    EXPECT_EQ(QString("MES_PAGO"), form.QDTMesPago->FieldName);
    // The lookup by name must give the very element the member points to, not one that merely
    // looks like it.
    EXPECT_EQ(form.QDTMesPago, form.QCKReporte->FindElement(QStringLiteral("QDTMesPago")));
    QStringList campos;
    // Collects the data texts bound to a field, in the order they stand in the band; those with no
    // field name are skipped.
    for (const TReportElement& el : form.QRBndDetalle->Elements)
        if (el.Kind == ekDataText && !el.FieldName.isEmpty()) campos << el.FieldName + u'|' + FontOf(&el);
    EXPECT_EQ((QStringList {"RMT_SOUV|Arial/11", "COD_EMPL|Arial/11", "DtfNmbEmpleado|Arial/11", "MES_PAGO|Arial/11",
                            "ANO_PAGO|Arial/11", "VAL_CUOT|Arial/11", "VAL_SUBS|Arial/11", "TAS_PORC|Arial/11",
                            "TAS_EMPR|Arial/11", "FEC_PAGO|Arial/11", "INT_PAGA|Arial/11", "INT_ETVD|Arial/11"}),
              campos);
    QStringList titulos;
    // The fixed captions are checked apart from the data texts, again in band order.
    for (const TReportElement& el : form.QRBndDetalle->Elements)
        if (el.Kind == ekText) titulos << el.Text + u'|' + FontOf(&el);
    EXPECT_EQ((QStringList {"Solicitud|Arial/11b", "Registro:|Arial/11b", "Empleado:|Arial/11b", "Mes|Arial/11b",
                            "Año|Arial/11b", "Valor Cuota|Arial/11b", "Valor Subsidio|Arial/11b", "Tasa %|Arial/11b",
                            "Tasa % Empresa|Arial/11b", "Fecha Pago|Arial/11b", "Intereses Pagados Banco|Arial/11b",
                            "Interes TVD|Arial/11b"}),
              titulos);
}

// One text handed to the month column and the text it must print.
struct Mes {
    const char* name;
    const char* text;
    const char* printed;
};

void PrintTo(const Mes& m, std::ostream* os)
{
    *os << m.name;
}

class RptNmRuvelMes : public FormasFixture, public ::testing::WithParamInterface<Mes> { };

TEST_P(RptNmRuvelMes, NombreDelMes)
{
    TRptNmRuvel form(nullptr);
    UnicodeString direct = QString::fromUtf8(GetParam().text);
    // The handler rewrites its second argument in place. It is called with a null sender here, so
    // it must not depend on one.
    form.QDTMesPagoPrint(nullptr, direct);
    EXPECT_EQ(QString::fromUtf8(GetParam().printed), direct);
    // the same through the text's print event
    UnicodeString hooked = QString::fromUtf8(GetParam().text);
    // Proves that the form connected its handler before the event is called directly.
    ASSERT_TRUE(bool(form.QDTMesPago->OnPrint));
    form.QDTMesPago->OnPrint(*form.QDTMesPago, hooked);
    EXPECT_EQ(QString::fromUtf8(GetParam().printed), hooked);
}

// Only the exact texts "1" to "12" become month names. Everything else passes through unchanged,
// including "01" and " 1", which would be January if read as numbers, and the empty text.
INSTANTIATE_TEST_SUITE_P(
    Textos, RptNmRuvelMes,
    ::testing::Values(Mes {"Uno", "1", "ENERO"}, Mes {"Dos", "2", "FEBRERO"}, Mes {"Tres", "3", "MARZO"},
                      Mes {"Cuatro", "4", "ABRIL"}, Mes {"Cinco", "5", "MAYO"}, Mes {"Seis", "6", "JUNIO"},
                      Mes {"Siete", "7", "JULIO"}, Mes {"Ocho", "8", "AGOSTO"}, Mes {"Nueve", "9", "SEPTIEMBRE"},
                      Mes {"Diez", "10", "OCTUBRE"}, Mes {"Once", "11", "NOVIEMBRE"}, Mes {"Doce", "12", "DICIEMBRE"},
                      Mes {"Cero", "0", "0"}, Mes {"Trece", "13", "13"}, Mes {"CeroUno", "01", "01"},
                      Mes {"Vacio", "", ""}, Mes {"Nombre", "ENERO", "ENERO"}, Mes {"ConBlanco", " 1", " 1"}),
    [](const auto& info) { return std::string(info.param.name); });

// The layout over the data module's payment records.
class RptNmRuvelDatos : public PaymentsFixture {
protected:
    void SetUp() override
    {
        PaymentsFixture::SetUp();
        // The printed date, time and amounts in one format whatever the locale.
        formats.emplace();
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
        Application->CreateForm(RptNmRuvel);
        // Fixes the current time, so that a date and time printed by the report come out the same
        // on each run: 27/12/2026 and 13:05:09 in the formats above.
        clock.Set(QDateTime(QDate(2026, 12, 27), QTime(13, 5, 9)));
    }
    void TearDown() override
    {
        // Printer() hands out one shared object, so a landscape setting left here would reach
        // later tests.
        Printer()->SetOrientation(poPortrait);
        // The form goes before the payments fixture is torn down, because its report reads the
        // data module's QryNmRuvel. The global pointer is then cleared so that nothing finds the
        // deleted form.
        delete RptNmRuvel;
        RptNmRuvel = nullptr;
        formats.reset();
        PaymentsFixture::TearDown();
    }
    std::optional<TFormatSettingsScope> formats;
};

TEST_F(RptNmRuvelDatos, ListaLosRegistrosConElMesPorNombre)
{
    // The report must read the screen's own dataset, which is why the records are added and the
    // dataset opened before Prepare.
    EXPECT_EQ(static_cast<TDataSet*>(dm->QryNmRuvel), RptNmRuvel->QCKReporte->DataSet());
    AddPayment({{"MES_PAGO", 1}, {"ANO_PAGO", 2024}});
    AddPayment({{"MES_PAGO", 12}, {"ANO_PAGO", 2024}});
    AddPayment({{"MES_PAGO", 0}, {"ANO_PAGO", 2025}});
    OpenAsTheScreenDoes();
    const TPreparedReport r = RptNmRuvel->QCKReporte->Prepare();
    ASSERT_EQ(1, r.PageCount());
    const QStringList t = Texts(r, 0);
    QStringList meses;
    // Relies on the month's value following its "Mes" caption directly in the prepared items.
    // value() gives an empty string past the end, where an index would be out of range. Months 1,
    // 12 and 0 give ENERO, DICIEMBRE and "0".
    for (qsizetype i = 0; i < t.size(); ++i)
        if (t[i] == QLatin1String("Mes")) meses << t.value(i + 1);
    EXPECT_EQ((QStringList {"ENERO", "DICIEMBRE", "0"}), meses);
    // The caption is printed once for each detail, so three records give three.
    EXPECT_EQ(3, int(t.count(QStringLiteral("Solicitud"))));
    EXPECT_TRUE(t.contains(QStringLiteral("NÓMINA - SUBSIDIOS")));
    EXPECT_TRUE(t.contains(QStringLiteral("Definición de Pagos Subsidios UVR")));
    EXPECT_TRUE(t.contains(QStringLiteral("3"))) << t.join(u'|').toStdString();  // the detail count
    EXPECT_FALSE(t.contains(QStringLiteral("EMPRESA UNO")));  // the letterhead's query is never opened
    EXPECT_TRUE(t.contains(QStringLiteral("Velkor:")));
    // Compares the whole dump with the stored file, which holds only because the fixture fixes the
    // clock and the formats.
    EXPECT_TRUE(MatchesGolden(QStringLiteral("report/rptnmruvel-tres-registros.txt"), r.Dump()));
}

TEST_F(RptNmRuvelDatos, SinRegistrosNoImprimeNada)
{
    OpenAsTheScreenDoes();
    // With no records there is not even a page with the headings.
    EXPECT_EQ(0, RptNmRuvel->QCKReporte->Prepare().PageCount());
}

// The orientation set on the printer and the page size the layout must then have.
struct Orientacion {
    const char* name;
    TPrinterOrientation printer;
    double width, height;
};

void PrintTo(const Orientacion& o, std::ostream* os)
{
    *os << o.name;
}

class RptNmRuvelOrientacion : public RptNmRuvelDatos, public ::testing::WithParamInterface<Orientacion> { };

TEST_P(RptNmRuvelOrientacion, LaDeLaImpresoraYElReporteDePagosSigueVertical)
{
    AddPayment();
    OpenAsTheScreenDoes();
    Printer()->SetOrientation(GetParam().printer);
    // The test passes the printer's orientation to the report itself, before Prepare, since the
    // page size is settled there.
    RptNmRuvel->QCKReporte->SetOrientation(Printer()->Orientation());
    EXPECT_EQ(GetParam().printer, RptNmRuvel->QCKReporte->Orientation());
    const TPreparedReport layout = RptNmRuvel->QCKReporte->Prepare();
    ASSERT_EQ(1, layout.PageCount());
    // Landscape swaps the sides: 215.9 by 279.4 becomes 279.4 by 215.9.
    EXPECT_EQ(GetParam().width, layout.Pages[0].Width);
    EXPECT_EQ(GetParam().height, layout.Pages[0].Height);
    // The payments report is prepared while the printer still has the row's orientation, yet it
    // must keep the portrait size in both rows.
    ASSERT_TRUE(dm->frxRNmRuvel->PrepareReport());
    EXPECT_EQ(215.9, dm->frxRNmRuvel->PreparedPages().Pages[0].Width);
    EXPECT_EQ(279.4, dm->frxRNmRuvel->PreparedPages().Pages[0].Height);
}

INSTANTIATE_TEST_SUITE_P(Impresora, RptNmRuvelOrientacion,
                         ::testing::Values(Orientacion {"Horizontal", poLandscape, 279.4, 215.9},
                                           Orientacion {"Vertical", poPortrait, 215.9, 279.4}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
