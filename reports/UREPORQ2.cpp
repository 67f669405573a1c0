/*
 * Builds the page of a base report form in code: two client datasets, a report and its five bands,
 * with each element placed by explicit coordinates. CrearComponentes does all the building. The
 * helpers in the unnamed namespace fill one TReportElement each, add it to a band and hand back a
 * pointer, which the form keeps in a public field so that later code can adjust the element. The
 * constructor builds first and runs FormCreate afterwards, unless a derived form asks to skip that
 * step.
 */
#include "reports/UREPORQ2.h"

namespace {

TReportFont Fuente(const char* family, int px, bool bold = false, bool italic = false)
{
    TReportFont f;
    f.Family = QString::fromUtf8(family);
    f.PixelHeight = px;
    f.Bold = bold;
    f.Italic = italic;
    return f;
}

// Places fixed text. The result is the address of what Add returns, not of the local el, which
// ends with this call. The form stores these pointers while it goes on adding elements, so the
// band must keep earlier elements at a stable address.
TReportElement* Etiqueta(TReportBand& band, const char* name, double left, double top, double width,
                         const QString& caption, const TReportFont& font)
{
    TReportElement el;
    el.Kind = ekText;
    el.Name = QString::fromUtf8(name);
    el.Left = left;
    el.Top = top;
    el.Width = width;
    el.Text = caption;
    el.Font = font;
    el.WordWrap = false;
    return &band.Add(el);
}

// Same path as Etiqueta, but the element carries a TReportSysData code instead of a text, so the
// caption is not known here.
TReportElement* SysData(TReportBand& band, const char* name, double left, double top, double width, TReportSysData data,
                        const TReportFont& font)
{
    TReportElement el;
    el.Kind = ekSysData;
    el.Name = QString::fromUtf8(name);
    el.Left = left;
    el.Top = top;
    el.Width = width;
    el.SysData = data;
    el.Font = font;
    el.WordWrap = false;
    return &band.Add(el);
}

// Ties the element to a field by name only; the field is not looked up here, so a misspelt name
// goes unnoticed at this point. A null dataset with an empty field name leaves the element
// unbound, as the detail band does.
TReportElement* DBText(TReportBand& band, const char* name, double left, double top, double width, TDataSet* dataSet,
                       const QString& field, const TReportFont& font)
{
    TReportElement el;
    el.Kind = ekDataText;
    el.Name = QString::fromUtf8(name);
    el.Left = left;
    el.Top = top;
    el.Width = width;
    el.DataSet = dataSet;
    el.FieldName = field;
    el.Font = font;
    el.WordWrap = false;
    return &band.Add(el);
}

TReportElement* Linea(TReportBand& band, const char* name, double top)
{
    TReportElement el;
    el.Kind = ekLine;
    el.Name = QString::fromUtf8(name);
    el.Left = 0;
    el.Top = top;
    el.Width = 198.4;
    // With no height the line is purely horizontal; its thickness comes from PenWidth.
    el.Height = 0;
    el.PenWidth = 3;
    return &band.Add(el);
}

}  // namespace

TRptReporteMaestro::TRptReporteMaestro(TComponent* AOwner) : TRptReporteMaestro(AOwner, true) { }

// A derived form passes false and runs its own creation handler. A call made from this constructor
// could not reach a derived override, because the derived part does not exist yet.
TRptReporteMaestro::TRptReporteMaestro(TComponent* AOwner, bool runFormCreate) : TForm(AOwner)
{
    Name = QStringLiteral("RptReporteMaestro");
    CrearComponentes();
    // Comes after CrearComponentes so that the handler finds the component pointers set rather
    // than null.
    if (runFormCreate) FormCreate(this);
}

TRptReporteMaestro::~TRptReporteMaestro() = default;

void TRptReporteMaestro::CrearComponentes()
{
    // The unique_ptr owns the dataset and the public QryEmpresa is only a view of it, so nobody
    // may delete through the raw pointer. QryTemp and QCKReporte follow the same pattern.
    FQryEmpresa = std::make_unique<SClientDataSet>(QStringLiteral("QryEmpresa"));
    QryEmpresa = FQryEmpresa.get();
    QryEmpresa->SetProviderName(QStringLiteral("DtsPEmpresa"));
    // The row is chosen by the CODEMPR parameter, which needs a value before the query is opened.
    QryEmpresa->SetCommandText(
        QStringLiteral(" SELECT NOM_EMPR, NIT_EMPR, BMP_REPO  FROM GN_EMPRE  WHERE COD_EMPR = :CODEMPR "));

    FQryTemp = std::make_unique<SClientDataSet>(QStringLiteral("QryTemp"));
    QryTemp = FQryTemp.get();
    // No command text is set here, so a user of QryTemp has to supply one.
    QryTemp->SetProviderName(QStringLiteral("DtsPTemporal"));

    // Letter, portrait, 10 mm margins, an empty dataset prints nothing: the report's defaults.
    FQCKReporte = std::make_unique<TQuickRep>();
    QCKReporte = FQCKReporte.get();
    // The callback captures this form, which also owns the report, so the report must not be
    // handed to an owner that outlives the form.
    QCKReporte->BeforePrint = [this](TQuickRep* s, bool& p) { QCKReporteBeforePrint(s, p); };

    const TReportFont tnr15b = Fuente("Times New Roman", 15, true);
    const TReportFont tnr12b = Fuente("Times New Roman", 12, true);
    const TReportFont tnr11b = Fuente("Times New Roman", 11, true);
    const TReportFont arial9 = Fuente("Arial", 9);
    const TReportFont arial13 = Fuente("Arial", 13);
    const TReportFont sans11 = Fuente("MS Sans Serif", 11);
    const TReportFont courier11 = Fuente("Courier New", 11);

    TReportBand& header = QCKReporte->AddBand(bkPageHeader, 24.6, QStringLiteral("QRBndEncabezado"));
    QRBndEncabezado = &header;
    {
        // Filled by hand because no helper makes pictures. It ends at 40 and the letterhead texts
        // start at 42, leaving a gap of 2; its height of 24 fits the band's 24.6.
        TReportElement logo;
        logo.Kind = ekPicture;
        logo.Name = QStringLiteral("QRDBImgLogo");
        logo.Left = 0;
        logo.Top = 0;
        logo.Width = 40;
        logo.Height = 24;
        // The element holds the raw dataset pointer, so QryEmpresa has to be created before this
        // band is filled.
        logo.DataSet = QryEmpresa;
        logo.FieldName = QStringLiteral("BMP_REPO");
        logo.Stretch = true;
        QRDBImgLogo = &header.Add(logo);
    }
    QRDBTxtNomEmpr = DBText(header, "QRDBTxtNomEmpr", 42, 1, 120, QryEmpresa, QStringLiteral("NOM_EMPR"), tnr15b);
    // DBText takes no height, so it is set afterwards through the returned pointer.
    QRDBTxtNomEmpr->Height = 5;
    QRLblNit = Etiqueta(header, "QRLblNit", 42, 7, 8, QStringLiteral("NIT:"), tnr11b);
    QRDBTxtNitEmpr = DBText(header, "QRDBTxtNitEmpr", 51, 7, 40, QryEmpresa, QStringLiteral("NIT_EMPR"), tnr11b);
    QRSysTitulo = SysData(header, "QRSysTitulo", 42, 12, 120, sdReportTitle, tnr12b);
    QRLblDescripcion = Etiqueta(header, "QRLblDescripcion", 42, 17, 120, QStringLiteral("Descripcion Informe    "),
                                tnr11b);
    // The right-hand block starts at 165, clear of the texts that end at 42 + 120 = 162. Labels
    // end at 177, and values run from 178 to 195.
    QRLblPagina = Etiqueta(header, "QRLblPagina", 165, 6, 12, QStringLiteral("Página:"), arial9);
    QRSysPagina = SysData(header, "QRSysPagina", 178, 6, 17, sdPageNumber, arial9);
    QRLblFecha = Etiqueta(header, "QRLblFecha", 165, 10, 12, QStringLiteral("Fecha:"), arial9);
    QRSysFecha = SysData(header, "QRSysFecha", 178, 10, 17, sdDate, arial9);
    QRLblHora = Etiqueta(header, "QRLblHora", 165, 14, 12, QStringLiteral("Hora:"), arial9);
    QRSysHora = SysData(header, "QRSysHora", 178, 14, 17, sdTime, arial9);

    TReportBand& columns = QCKReporte->AddBand(bkColumnHeader, 13.2, QStringLiteral("QRBndColumnas"));
    QRBndColumnas = &columns;
    QRShpArriba = Linea(columns, "QRShpArriba", 1);
    // The titles sit at 4.5, between the lines at 1 and 11. Usuario covers 150 to 168, Hora 169 to
    // 184 and Op. 185 to 195.
    QRLblUsuario = Etiqueta(columns, "QRLblUsuario", 150, 4.5, 18, QStringLiteral("Usuario"), sans11);
    QRLblHoraAct = Etiqueta(columns, "QRLblHoraAct", 169, 4.5, 15, QStringLiteral("Hora"), sans11);
    QRLblOp = Etiqueta(columns, "QRLblOp", 185, 4.5, 10, QStringLiteral("Op."), sans11);
    QRShpAbajo = Linea(columns, "QRShpAbajo", 11);

    TReportBand& detail = QCKReporte->AddBand(bkMasterData, 6.1, QStringLiteral("QRBndDetalle"));
    QRBndDetalle = &detail;
    // Left and width repeat those of the column titles, so a title and its detail element must be
    // moved together.
    QRDBTxtUsuario = DBText(detail, "QRDBTxtUsuario", 150, 1, 18, nullptr, QString(), sans11);
    QRDBTxtHora = DBText(detail, "QRDBTxtHora", 169, 1, 15, nullptr, QString(), sans11);
    QRDBTxtOp = DBText(detail, "QRDBTxtOp", 185, 1, 10, nullptr, QString(), sans11);

    TReportBand& summary = QCKReporte->AddBand(bkSummary, 7.1, QStringLiteral("QRBndResumen"));
    QRBndResumen = &summary;
    QRLblRegistros = Etiqueta(summary, "QRLblRegistros", 100, 1.5, 70,
                              QStringLiteral("Número de Registros de Detalle:"), arial13);
    QRSysRegistros = SysData(summary, "QRSysRegistros", 171, 1.5, 24, sdDetailCount, arial13);

    TReportBand& footer = QCKReporte->AddBand(bkPageFooter, 10.8, QStringLiteral("QRBndPie"));
    QRBndPie = &footer;
    QRLblVelkor = Etiqueta(footer, "QRLblVelkor", 0, 1, 16, QStringLiteral("Velkor:"), courier11);
    QRLblPrograma = Etiqueta(footer, "QRLblPrograma", 17, 1, 30, QStringLiteral("Programa "), courier11);
    QRLblUsuarioPie = Etiqueta(footer, "QRLblUsuarioPie", 50, 1, 18, QStringLiteral("Usuario:"), courier11);
    QRLblNombreUsuario = Etiqueta(footer, "QRLblNombreUsuario", 69, 1, 40, QStringLiteral("Nombre Usuario"), courier11);
    QRLblFormatoFecha = Etiqueta(footer, "QRLblFormatoFecha", 0, 5.5, 30, QStringLiteral("Formato Fecha:"), courier11);
    QRLblFormato = Etiqueta(footer, "QRLblFormato", 31, 5.5, 30, QStringLiteral("Formato Fecha"), courier11);
    // Ends at 170 + 25 = 195, the same right edge as the page number, the Op. column and the
    // record count.
    QRMarbeq = Etiqueta(footer, "QRMarbeq", 170, 5.5, 25, QStringLiteral("Marbeq"),
                        Fuente("Courier New", 11, false, true));
}

// Leaves PrintReport untouched, so the value set by the caller stands.
void TRptReporteMaestro::QCKReporteBeforePrint(TQuickRep* /*Sender*/, bool& /*PrintReport*/) { }

void TRptReporteMaestro::FormCreate(TObject* /*Sender*/) { }
