// The payment report of the data module: the screen's report and print commands preview it.

#include "payments/DNmRuvel.h"

#include "payments/TVentanaNmRuvel.h"
#include "platform/runtime/SysUtils.h"
#include "platform/ui/TApplication.h"

#include <cstdint>
#include <iterator>
#include <tuple>

namespace {

TReportFont Arial(int px, bool bold = false, bool italic = false)
{
    TReportFont f;
    f.Family = QStringLiteral("Arial");
    f.PixelHeight = px;
    f.Bold = bold;
    f.Italic = italic;
    return f;
}

// The text is given a height of 4 and placed in the band at once. Callers adjust alignment, height
// or stretching through the returned reference, because changing the local element after the Add
// would not reach the band. They all do so before they add the next element, so nothing here
// depends on a reference surviving a later Add.
TReportElement& Memo(TReportBand& band, const QString& name, double x, double y, double w, const QString& text,
                     const TReportFont& font, TReportFormat format = rfDefault)
{
    TReportElement el;
    el.Kind = ekText;
    el.Name = name;
    el.Left = x;
    el.Top = y;
    el.Width = w;
    el.Height = 4;
    el.Text = text;
    el.Font = font;
    el.Format = format;
    return band.Add(el);
}

// CampoRegistro("MES_PAGO") gives [QryNmRuvel."MES_PAGO"]. The part before the point has to equal
// the dataset name given in CrearReporte, and the compiler cannot catch a misspelt field.
QString CampoRegistro(const char* field)
{
    return QStringLiteral("[QryNmRuvel.\"%1\"]").arg(QLatin1String(field));
}

void ArmarDiseno(TReportLayout& layout)
{
    layout.Page = TReportPageSetup();  // Letter portrait, 10 mm margins
    layout.PrintIfEmpty = true;
    layout.AddVariable(QStringLiteral(" Globales"), QStringLiteral("gStCodUsua"));
    layout.AddVariable(QStringLiteral(" Globales"), QStringLiteral("gStDateFormat"));
    layout.AddVariable(QStringLiteral(" Globales"), QStringLiteral("gStNomProg"));
    layout.AddVariable(QStringLiteral(" Reporte"), QStringLiteral("gSmCodEmpr"));

    // ---- page header
    TReportBand& header = layout.AddBand(bkPageHeader, 25, QStringLiteral("PageHeader1"));
    header.CanGrow = true;
    {
        TReportElement logo;
        logo.Kind = ekPicture;
        logo.Name = QStringLiteral("Picture1");
        logo.Left = 0;
        logo.Top = 0;
        logo.Width = 40;
        logo.Height = 25;
        logo.DataSetName = QStringLiteral("QryGnEmpre");
        logo.FieldName = QStringLiteral("BMP_REPO");
        logo.Center = true;
        logo.Stretch = true;
        header.Add(logo);
    }
    TReportElement& nombre = Memo(header, QStringLiteral("MemoNomEmpr"), 40, 3, 129.53,
                                  QStringLiteral("[QryGnEmpre.\"NOM_EMPR\"]"), Arial(13, true));
    nombre.Height = 9.23;
    nombre.StretchToBand = true;
    Memo(header, QStringLiteral("MemoNitEmpr"), 110, 12.5, 50, QStringLiteral("NIT: [QryGnEmpre.\"NIT_EMPR\"]"),
         Arial(11, true))
        .ShiftWhenOverlapped
        = true;
    for (auto [name, y, text] : {std::tuple {"MemoTitulo", 16.47, "NÓMINA - SUBSIDIOS"},
                                 std::tuple {"MemoSubtitulo", 20.47, "Definición de Pagos Subsidios UVR"}}) {
        TReportElement& el = Memo(header, QString::fromLatin1(name), 40, y, 120, QString::fromUtf8(text),
                                  Arial(11, true));
        el.StretchToBand = true;
        el.ShiftWhenOverlapped = true;
    }
    for (auto [name, y, text] :
         {std::tuple {"MemoPagina", 8.0, "Página: [Page#]"}, std::tuple {"MemoFecha", 12.0, "Fecha: [Date]"},
          std::tuple {"MemoHora", 16.0, "Hora: [Time]"}})
        Memo(header, QString::fromLatin1(name), 170, y, 26, QString::fromUtf8(text), Arial(8, true)).VAlign = vaCenter;

    // ---- one block per payment record
    TReportBand& data = layout.AddBand(bkMasterData, 19, QStringLiteral("MasterData1"));
    data.DataSetName = QStringLiteral("QryNmRuvel");
    Memo(data, QStringLiteral("MemoLblSolicitud"), 0, 0, 16, QStringLiteral("Solicitud"), Arial(11, true));
    Memo(data, QStringLiteral("MemoLblRegistro"), 17, 0, 16, QStringLiteral("Registro:"), Arial(11, true));
    Memo(data, QStringLiteral("MemoRmtSouv"), 35, 0, 21, CampoRegistro("RMT_SOUV"), Arial(11));
    Memo(data, QStringLiteral("MemoLblEmpleado"), 57, 0, 17, QStringLiteral("Empleado:"), Arial(11, true));
    Memo(data, QStringLiteral("MemoEmpleado"), 75, 0, 120,
         CampoRegistro("COD_EMPL") + u' ' + CampoRegistro("DtfNmbEmpleado"), Arial(11));
    struct Columna {
        double x, w;
        const char* titulo;
        const char* campo;
        TReportFormat formato;
    };
    const Columna columnas[] = {
        {0, 10, "Mes", "MES_PAGO", rfDefault},           {11, 11, "Año", "ANO_PAGO", rfDefault},
        {23, 22, "Valor Cuota", "VAL_CUOT", rfMoney},    {46, 25, "Valor Subsidio", "VAL_SUBS", rfMoney},
        {72, 14, "Tasa %", "TAS_PORC", rfGeneral},       {87, 25, "Tasa % Empresa", "TAS_EMPR", rfGeneral},
        {113, 19, "Fecha Pago", "FEC_PAGO", rfDateTime}, {133, 37, "Intereses Pagados Banco", "INT_PAGA", rfMoney},
        {171, 20, "Interes TVD", "INT_ETVD", rfMoney},
    };
    const size_t last = std::size(columnas) - 1;
    for (size_t i = 0; i < std::size(columnas); ++i) {
        const Columna& c = columnas[i];
        const QString campo = QString::fromLatin1(c.campo);
        Memo(data, QStringLiteral("MemoLbl") + campo, c.x, i == last ? 5 : 4.94, c.w, QString::fromUtf8(c.titulo),
             Arial(11, true));
        Memo(data, QStringLiteral("Memo") + campo, c.x, 10, c.w, CampoRegistro(c.campo), Arial(11), c.formato);
    }

    // ---- record count
    TReportBand& summary = layout.AddBand(bkSummary, 4, QStringLiteral("ReportSummary1"));
    Memo(summary, QStringLiteral("MemoRegistros"), 72.53, 0, 123,
         QStringLiteral("Número de Registros de Detalle: [DetailCount]"), Arial(11, true))
        .HAlign
        = haRight;

    // ---- page footer
    TReportBand& footer = layout.AddBand(bkPageFooter, 4, QStringLiteral("PageFooter1"));
    Memo(footer, QStringLiteral("MemoVelkor"), 0, 0, 40, QStringLiteral("Velkor: [gStNomProg]"), Arial(11)).HAlign
        = haRight;
    Memo(footer, QStringLiteral("MemoUsuario"), 60, 0, 50, QStringLiteral("Usuario: [gStCodUsua]"), Arial(11));
    Memo(footer, QStringLiteral("MemoMarbeq"), 160, 0, 36, QStringLiteral("Marbeq"), Arial(11, false, true));
}

}  // namespace

void TDtmNmRuvel::CrearReporte()
{
    FfrxDBQryGnEmpre = std::make_unique<TfrxDBDataset>(QStringLiteral("QryGnEmpre"), QryGnEmpre);
    frxDBQryGnEmpre = FfrxDBQryGnEmpre.get();
    FfrxDBQryNmRuvel = std::make_unique<TfrxDBDataset>(QStringLiteral("QryNmRuvel"), QryNmRuvel);
    frxDBQryNmRuvel = FfrxDBQryNmRuvel.get();

    FfrxPDFExport1 = std::make_unique<TfrxPDFExport>();
    frxPDFExport1 = FfrxPDFExport1.get();
    frxPDFExport1->Author = QStringLiteral("FastReport");
    frxPDFExport1->Subject = QStringLiteral("FastReport PDF export");
    frxPDFExport1->ShowToolbar = true;
    frxPDFExport1->ShowMenubar = true;
    frxPDFExport1->ShowWindowUI = true;
    frxPDFExport1->FitWindow = false;
    frxPDFExport1->CenterWindow = false;
    frxPDFExport1->PrintScaling = false;
    frxPDFExport1->JpegQuality = 95;
    frxPDFExport1->HTMLTags = true;
    frxPDFExport1->ShowProgress = true;

    FfrxRNmRuvel = std::make_unique<TfrxReport>();
    frxRNmRuvel = FfrxRNmRuvel.get();
    ArmarDiseno(frxRNmRuvel->Layout);
    frxRNmRuvel->AddDataSet(frxDBQryGnEmpre);
    frxRNmRuvel->AddDataSet(frxDBQryNmRuvel);
    frxRNmRuvel->PdfExport = frxPDFExport1;
    frxRNmRuvel->OnGetValue = [this](const UnicodeString VarName, Variant& Value) {
        frxRNmRuvelGetValue(VarName, Value);
    };
}

void TDtmNmRuvel::frxRNmRuvelGetValue(const UnicodeString VarName, Variant& Value)
{
    // The user's code is the main window's; without the window the footer shows none.
    TVentanaNmRuvel* ventana = TVentanaNmRuvel::Actual();
    if (VarName == QLatin1String("gStCodUsua") && ventana) Value = Variant(ventana->CodiUsua());
    if (VarName == QLatin1String("gStDateFormat")) Value = Variant(FormatSettings().ShortDateFormat);
    if (VarName == QLatin1String("gStNomProg")) Value = Variant(QStringLiteral("VNmRuvel"));
    if (VarName == QLatin1String("gSmCodEmpr")) Value = Variant(int32_t(Application->Tag));
}
