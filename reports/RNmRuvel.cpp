/*
 * Builds the subsidy payment report by reshaping the inherited master layout in code. The
 * constructor first runs AjustarDiseno, which binds the report to the data module's query, moves
 * the letterhead and fills the detail band, and then FormCreate, which sets the titles. Each data
 * element reads its own field from that same dataset, and the month passes through QDTMesPagoPrint
 * on its way to the page.
 */
#include "reports/RNmRuvel.h"

#include "payments/DNmRuvel.h"

TRptNmRuvel* RptNmRuvel = nullptr;

namespace {

TReportFont Arial11(bool bold)
{
    TReportFont f;
    f.Family = QStringLiteral("Arial");
    f.PixelHeight = 11;
    f.Bold = bold;
    return f;
}

TReportElement* Texto(TReportBand& band, const QString& name, double left, double top, double width,
                      const QString& caption)
{
    TReportElement el;
    el.Kind = ekText;
    el.Name = name;
    el.Left = left;
    el.Top = top;
    el.Width = width;
    el.Text = caption;
    el.Font = Arial11(true);
    el.WordWrap = false;
    // The form's members keep this pointer while more elements join the band, so the layout relies
    // on the reference from Add staying valid.
    return &band.Add(el);
}

TReportElement* Campo(TReportBand& band, const QString& name, double left, double top, double width, TDataSet* dataSet,
                      const QString& field)
{
    TReportElement el;
    el.Kind = ekDataText;
    el.Name = name;
    el.Left = left;
    el.Top = top;
    el.Width = width;
    el.DataSet = dataSet;
    el.FieldName = field;
    el.Font = Arial11(false);
    el.WordWrap = false;
    return &band.Add(el);
}

}  // namespace

TRptNmRuvel::TRptNmRuvel(TComponent* AOwner) : TRptReporteMaestro(AOwner, false)
{
    Name = QStringLiteral("RptNmRuvel");
    // Works on elements reached through inherited pointers, so the base constructor must have
    // created them by now.
    AjustarDiseno();
    FormCreate(this);
}

void TRptNmRuvel::AjustarDiseno()
{
    // Read once, here: the data module has to exist before this form for the report to have
    // records. Without it the layout is still built, with a null dataset.
    TDataSet* registros = DtmNmRuvel ? DtmNmRuvel->QryNmRuvel : nullptr;
    QCKReporte->SetDataSet(registros);

    // Letterhead: a wider company name that may grow, a narrower logo, the rest lower.
    QRDBImgLogo->Width = 38.4;
    QRDBTxtNomEmpr->Left = 40;
    QRDBTxtNomEmpr->Width = 136.5;
    QRDBTxtNomEmpr->CanGrow = true;
    QRDBTxtNomEmpr->WordWrap = true;
    for (TReportElement* el : {QRLblNit, QRDBTxtNitEmpr, QRSysTitulo, QRLblDescripcion}) {
        // This shift is relative to the inherited position, so a second run of AjustarDiseno would
        // push the elements down again; the constructor runs it once.
        el->Top += 2;
        el->ShiftWhenOverlapped = true;
    }
    for (TReportElement* el : {QRLblPagina, QRSysPagina, QRLblFecha, QRSysFecha, QRLblHora, QRSysHora}) el->Top += 2;
    QRLblPagina->Left = QRLblFecha->Left = QRLblHora->Left = 177;
    // Labels start at 177 and are 9 wide, so the values begin exactly where they end, at 186, and
    // reach 195.8.
    QRSysPagina->Left = QRSysFecha->Left = QRSysHora->Left = 186;
    QRSysPagina->Width = QRSysFecha->Width = QRSysHora->Width = 9.8;
    QRLblPagina->Width = QRLblFecha->Width = QRLblHora->Width = 9;

    TReportBand& d = *QRBndDetalle;
    // The height holds four rows: record identification at 0, column titles at 4.9, values at 9.5,
    // and the inherited user, time and operation fields at 14.
    d.Height = 18.0;
    QRDBTxtUsuario->Top = QRDBTxtHora->Top = QRDBTxtOp->Top = 14;

    QRLblSolicitud = Texto(d, QStringLiteral("QRLblSolicitud"), 0, 0, 16, QStringLiteral("Solicitud"));
    QRLblRegistro = Texto(d, QStringLiteral("QRLblRegistro"), 17, 0, 16, QStringLiteral("Registro:"));
    QDTRmtSouv = Campo(d, QStringLiteral("QDTRmtSouv"), 35, 0, 21, registros, QStringLiteral("RMT_SOUV"));
    QRLblEmpleado = Texto(d, QStringLiteral("QRLblEmpleado"), 57, 0, 17, QStringLiteral("Empleado:"));
    QDTCodEmpl = Campo(d, QStringLiteral("QDTCodEmpl"), 75, 0, 20, registros, QStringLiteral("COD_EMPL"));
    QDTNmbEmpleado = Campo(d, QStringLiteral("QDTNmbEmpleado"), 96, 0, 99, registros, QStringLiteral("DtfNmbEmpleado"));

    struct Columna {
        const char* titulo;
        const char* campo;
        const char* nombre;
        double x, w;
        // Address of the form's member that receives the value element, which lets one loop fill
        // nine different members.
        TReportElement** valor;
    };
    // Each x is the previous x plus its width plus a gap of 1: 23 + 22 + 1 puts the subsidy column
    // at 46. Widening a column means moving all those to its right; the last one ends at 191.
    const Columna columnas[] = {
        {"Mes", "MES_PAGO", "QDTMesPago", 0, 10, &QDTMesPago},
        {"Año", "ANO_PAGO", "QDTAnoPago", 11, 11, &QDTAnoPago},
        {"Valor Cuota", "VAL_CUOT", "QDTValCuot", 23, 22, &QDTValCuot},
        {"Valor Subsidio", "VAL_SUBS", "QDTValSubs", 46, 25, &QDTValSubs},
        {"Tasa %", "TAS_PORC", "QDTTasPorc", 72, 14, &QDTTasPorc},
        {"Tasa % Empresa", "TAS_EMPR", "QDTTasEmpr", 87, 25, &QDTTasEmpr},
        {"Fecha Pago", "FEC_PAGO", "QDTFecPago", 113, 19, &QDTFecPago},
        {"Intereses Pagados Banco", "INT_PAGA", "QDTIntPaga", 133, 37, &QDTIntPaga},
        {"Interes TVD", "INT_ETVD", "QDTIntEtvd", 171, 20, &QDTIntEtvd},
    };
    for (const Columna& c : columnas) {
        // Titles are decoded as UTF-8 because of the ñ in the year's title; field and element
        // names are plain ASCII, for which Latin-1 is enough.
        TReportElement* t = Texto(d, QStringLiteral("QRLbl") + QString::fromLatin1(c.campo), c.x, 4.9, c.w,
                                  QString::fromUtf8(c.titulo));
        // The month's title is the one title kept in a member; the others are reachable only
        // through the band.
        if (c.valor == &QDTMesPago) QRLblMes = t;
        *c.valor = Campo(d, QString::fromLatin1(c.nombre), c.x, 9.5, c.w, registros, QString::fromLatin1(c.campo));
    }
    // Has to follow the loop, which is what sets QDTMesPago. The handler changes the text through
    // its reference and captures this form, so it must not run after the form is gone.
    QDTMesPago->OnPrint = [this](const TReportElement&, UnicodeString& value) { QDTMesPagoPrint(this, value); };
}

void TRptNmRuvel::FormCreate(TObject* Sender)
{
    // The base runs first, so the report title and description set below are the ones that remain.
    TRptReporteMaestro::FormCreate(Sender);
    QCKReporte->SetReportTitle(QStringLiteral("NÓMINA - SUBSIDIOS"));
    QRLblDescripcion->Text = QStringLiteral("Definición de Pagos Subsidios UVR");
}

// Each comparison is made on the text as the earlier ones left it; a month name never matches
// a later number, so only the exact texts "1" to "12" change.
void TRptNmRuvel::QDTMesPagoPrint(TObject* /*sender*/, UnicodeString& Value)
{
    if (Value == QLatin1String("1")) Value = QStringLiteral("ENERO");
    if (Value == QLatin1String("2")) Value = QStringLiteral("FEBRERO");
    if (Value == QLatin1String("3")) Value = QStringLiteral("MARZO");
    if (Value == QLatin1String("4")) Value = QStringLiteral("ABRIL");
    if (Value == QLatin1String("5")) Value = QStringLiteral("MAYO");
    if (Value == QLatin1String("6")) Value = QStringLiteral("JUNIO");
    if (Value == QLatin1String("7")) Value = QStringLiteral("JULIO");
    if (Value == QLatin1String("8")) Value = QStringLiteral("AGOSTO");
    if (Value == QLatin1String("9")) Value = QStringLiteral("SEPTIEMBRE");
    if (Value == QLatin1String("10")) Value = QStringLiteral("OCTUBRE");
    if (Value == QLatin1String("11")) Value = QStringLiteral("NOVIEMBRE");
    if (Value == QLatin1String("12")) Value = QStringLiteral("DICIEMBRE");
}
