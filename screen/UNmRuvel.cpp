#include "screen/UNmRuvel.h"

#include "dialogs/DLLUFORM.h"
#include "payments/DNmRuvel.h"
#include "platform/components/SDCOMConnection.h"
#include "platform/components/TDBCmbCodigoBox.h"
#include "platform/components/THTTPrioClientObject.h"
#include "platform/components/TVInfoAyuda.h"
#include "platform/components/TVNotas.h"
#include "platform/components/TVPField.h"
#include "platform/components/TVSDBQbe.h"
#include "platform/components/TVelkorDBgrid.h"
#include "platform/components/TVsFecha.h"
#include "platform/data/TDataSource.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/SysConst.h"
#include "platform/runtime/SysUtils.h"
#include "platform/runtime/TStringList.h"
#include "platform/suite/TMenuItem.h"
#include "platform/suite/Ugnnorma.h"
#include "platform/system/TShellLauncher.h"
#include "platform/system/TWindowsPaths.h"
#include "platform/ui/TApplication.h"
#include "platform/ui/TDBCheckBox.h"
#include "platform/ui/TDBEdit.h"
#include "platform/ui/TDBLookupComboBox.h"
#include "platform/ui/TPrinter.h"
#include "platform/ui/TSpeedButton.h"
#include "platform/ui/TSpinEdit.h"
#include "reports/RNmRuvel.h"

#include <QAction>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

TFrmNmRuvel* FrmNmRuvel = nullptr;

namespace {

// Both notes components receive this title together with kForma, so the two identify the screen in
// the same way.
const QString kTituloForma = QStringLiteral("PAGOS SUBSIDIOS UVR");
const QString kForma = QStringLiteral("FrmNmRuvel");

// The screen's own glyphs, drawn like the component package's (16 x 16, sharp at 2x).
enum class TDibujo { Calculadora, Documento };

QIcon Glifo(TDibujo dibujo)
{
    QPixmap pixmap(32, 32);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor tinta(0, 0, 96);
    switch (dibujo) {
    case TDibujo::Calculadora:
        p.setPen(QPen(tinta, 1));
        p.setBrush(QColor(236, 236, 236));
        p.drawRoundedRect(QRectF(3.5, 1.5, 9, 13), 1.5, 1.5);
        p.setBrush(QColor(190, 220, 190));
        p.drawRect(QRectF(5, 3, 6, 3));
        p.setPen(Qt::NoPen);
        p.setBrush(tinta);
        for (int fila = 0; fila < 3; ++fila)
            for (int columna = 0; columna < 3; ++columna)
                p.drawRect(QRectF(5 + columna * 2.2, 7.5 + fila * 2.2, 1.6, 1.6));
        break;
    case TDibujo::Documento: {
        p.setPen(QPen(tinta, 1));
        p.setBrush(Qt::white);
        QPolygonF hoja(
            {QPointF(3.5, 1.5), QPointF(10, 1.5), QPointF(12.5, 4), QPointF(12.5, 14.5), QPointF(3.5, 14.5)});
        p.drawPolygon(hoja);
        for (int i = 0; i < 4; ++i) p.drawLine(QPointF(5.5, 6 + i * 2), QPointF(10.5, 6 + i * 2));
        p.setPen(QPen(QColor(176, 0, 0), 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(8.5, 8.5, 5, 5));
        p.drawLine(QPointF(13, 13), QPointF(15, 15));
        break;
    }
    }
    p.end();
    QIcon icon;
    icon.addPixmap(pixmap);
    return icon;
}

}  // namespace

TFrmNmRuvel::TFrmNmRuvel(TComponent* AOwner) : TfrmFormaMaestro(AOwner, kForma)
{
    // The data module finds the window through the module's variable, as the creation sets it.
    TVentanaNmRuvel::SetBusqueda([]() -> TVentanaNmRuvel* { return FrmNmRuvel; });
    if (!DtmNmRuvel)
        throw EInvalidOperation(QStringLiteral("El módulo de datos DtmNmRuvel debe existir antes que FrmNmRuvel"));

    // The frame's file is the base form's; the caption is this screen's.
    SetCaption(QStringLiteral("NÓMINA - SUBSIDIOS - Pagos Subsidios UVR"));
    SetClientWidth(874);
    SetClientHeight(604);
    // The record's controls are made in tab order: the base form keeps that order.
    Ui::RegistroNmRuvel::setupUi(ScBFrmContenido);

    EnlazarRegistro();
    ConfigurarComponentes();
    ConfigurarGrilla();
    AjustarAlturaRegistro();

    try {
        FormCreate(this);
    } catch (...) {
        SoltarManejadores();  // the destructor does not run for a constructor that throws
        throw;
    }
}

TFrmNmRuvel::~TFrmNmRuvel()
{
    SoltarManejadores();
}

// EdtAnoExit uses the data module, and dtsFrmDataChange uses two edits of this form; either may be
// half released by then. EdtAno is dereferenced without a test, so this may be called only after
// CrearPago, as the constructor and the destructor do.
void TFrmNmRuvel::SoltarManejadores()
{
    // Nothing of a form being released may run from a control losing the focus on its way out.
    EdtAno->OnExit = nullptr;
    dtsFrm->OnDataChange = nullptr;
}

// The record's controls show dtsFrm's record; the others their datasets and handlers.
void TFrmNmRuvel::EnlazarRegistro()
{
    for (TDBEdit* edit : ScBFrmContenido->findChildren<TDBEdit*>()) edit->SetDataSource(dtsFrm);
    VsFecha1->SetDataSource(dtsFrm);
    VsFecPago->SetDataSource(dtsFrm);
    DBCbxEstado->SetDataSource(dtsFrm);
    DBCbxEstado->SetListSource(DtmNmRuvel->DtsEstado);
    DBCmbMesPago->SetDataSource(dtsFrm);
    DBCheckBox1->SetDataSource(dtsFrm);
    VNtsNroCont->SetDataSet(DtmNmRuvel->QryNmRuvel);
    VNtsNroCont->SetRemoteServer(DCOMCnction);
    VpfCodEmpl->SetDataSet(DtmNmRuvel->QryNmRuvel);

    // The screen's glyphs are drawn, not files: the Designer file cannot name them.
    BitBtnCalcular->SetGlyph(Glifo(TDibujo::Calculadora));
    SpdBttnDocumentos->SetGlyph(Glifo(TDibujo::Documento));
    // The style's light face colour: a colour written in the file would not follow the style.
    DBEdit1->SetColor(palette().color(QPalette::Midlight));

    EdtAno->OnExit = [this](TObject* Sender) { EdtAnoExit(Sender); };
    VpfCodEmpl->OnClick = [this](TObject* Sender) { VpfCodEmplClick(Sender); };
    BitBtnCalcular->OnClick = [this](TObject* Sender) { BitBtnCalcularClick(Sender); };
    SpdBttnDocumentos->OnClick = [this](TObject* Sender) { SpdBttnDocumentosClick(Sender); };
}

// Fills in the components inherited from the base form. It must run before FormCreate, whose steps
// may already use the connection and the events set here.
void TFrmNmRuvel::ConfigurarComponentes()
{
    dtsFrm->SetDataSet(DtmNmRuvel->QryNmRuvel);
    DBQbe1->SetSQLUpperCase(true);
    NotasVelkor->SetTituloForma(kTituloForma);
    NotasVelkor->SetForma(kForma);
    VNvgdrFrm->SetHints(QStringList());
    VNvgdrFrm->OnClick = [this](TObject* Sender, TNavigateBtn Button) { VNvgdrFrmClick(Sender, Button); };
    // Four commands, two buttons and two menu entries, share one handler, so printing and
    // previewing both go through the same report call.
    spbReporte->OnClick = [this](TObject* Sender) { BtnReporteClick(Sender); };
    spbPreview->OnClick = [this](TObject* Sender) { BtnReporteClick(Sender); };
    Imprimir3->OnClick = [this](TObject* Sender) { BtnReporteClick(Sender); };
    Imprimir1->OnClick = [this](TObject* Sender) { BtnReporteClick(Sender); };
    // Names the server that EnlazarProgramasRelacionados later reaches through AppServer(), so
    // both values must be set before the first company change.
    DCOMCnction->SetServerGUID(QStringLiteral("{B7E5A294-38F7-490E-807C-58303A87C39C}"));
    DCOMCnction->SetServerName(QStringLiteral("VNmRuvel.VNmRuvelDmr"));
    DBEUsuario->SetMaxLength(0);

    // Must exist before cmbEmpresaChange runs, because EnlazarProgramasRelacionados uses it
    // without a test.
    VInfoAyuda1 = new TVInfoAyuda(this);
    VInfoAyuda1->Name = QStringLiteral("VInfoAyuda1");

    // The speed buttons never take the focus: their keys.
    auto tecla = [this](const QKeySequence& key, TSpeedButton* button) {
        auto* action = new QAction(this);
        action->setShortcut(key);
        // The key works while the focus is on this form or a control in it, and not from another
        // window.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // Click() is called from code, so the enabled state is tested here; the key then does
        // nothing when the button itself could not be pressed. Giving the button as context ends
        // the connection if it is destroyed.
        connect(action, &QAction::triggered, button, [button] {
            if (button->isEnabled()) button->Click();
        });
        addAction(action);
    };
    tecla(QKeySequence(Qt::Key_F4), VpfCodEmpl);
    tecla(QKeySequence(Qt::Key_F9), BitBtnCalcular);
}

void TFrmNmRuvel::ConfigurarGrilla()
{
    // Columns 2, 3, 8, 10, 11 and 12 are narrow; the others fit their field.
    DBGFrm->SetColumns({
        {QStringLiteral("NRO_CONT"), QStringLiteral("No. Contrato"), -1},
        {QStringLiteral("COD_EMPL"), QStringLiteral("Identificación"), 64},
        {QStringLiteral("DtfNmbEmpleado"), QStringLiteral("Nombre Empleado"), 64},
        {QStringLiteral("RMT_SOUV"), QStringLiteral("Registro"), -1},
        {QStringLiteral("MES_PAGO"), QStringLiteral("Mes Pago"), -1},
        {QStringLiteral("ANO_PAGO"), QStringLiteral("Año Pago"), -1},
        {QStringLiteral("VAL_CUOT"), QStringLiteral("Valor Cuota"), -1},
        {QStringLiteral("VAL_SUBS"), QStringLiteral("Valor Subsidio"), 64},
        {QStringLiteral("TAS_PORC"), QStringLiteral("Tasa %"), -1},
        {QStringLiteral("TAS_EMPR"), QStringLiteral("Tasa % Empresa"), 64},
        {QStringLiteral("FEC_PAGO"), QStringLiteral("Fecha Pago"), 64},
        {QStringLiteral("DtfNmbEmpresa"), QStringLiteral("Nombre Empresa"), 64},
        {QStringLiteral("DtfNmbValMonto"), QStringLiteral("Valor Monto"), -1},
    });
}

void TFrmNmRuvel::AjustarAlturaRegistro()
{
    // The record view above shows whole; the grid takes the rest.
    const int registro = ScBFrmContenido->sizeHint().height() + 2 * ScBFrm->frameWidth();
    // The height that the two panes share now; value() counts a missing pane as 0.
    const int total = SplFrm->sizes().value(0) + SplFrm->sizes().value(1);
    // The grid keeps at least 120 pixels. With a total of 560 and a record view of 400 it gets
    // 160; with a total of 480 it would get 80 and asks for 120, and the splitter then fits the
    // two requests into its real height.
    SplFrm->setSizes({registro, std::max(total - registro, 120)});
}

// The datasets, program name, parameter and key field are set first so that they are in place
// while the inherited handler runs. The user code is read only after it. An exception from a query
// leaves through the constructor, which detaches the handlers.
void TFrmNmRuvel::FormCreate(TObject* Sender)
{
    dtsFrm->SetDataSet(DtmNmRuvel->QryNmRuvel);
    DBQbe1->SetDataset(DtmNmRuvel->QryNmRuvel);
    gStNombProg = QStringLiteral("VNmRuvel");
    gByParametro = 3;
    gStCampoLlave = QStringLiteral("COD_EMPR");

    TfrmFormaMaestro::FormCreate(Sender);

    VNtsNroCont->SetUsuario(gStCodiUsua);

    SClientDataSet* usuario = DtmNmRuvel->QryGnUsuar;
    // A new parameter value takes effect only when the query is opened again, hence the order of
    // close, set and open here and in the queries below.
    usuario->Close();
    usuario->ParamByName(QStringLiteral("P_COD_USUA")).SetAsString(CodiUsua());
    usuario->Open();

    SClientDataSet* webse = DtmNmRuvel->QryGnWebse;
    webse->Close();
    // The parameter is a 16-bit integer, so the company number must not exceed 32767; a larger one
    // would be cut to another number by the cast.
    webse->ParamByName(QStringLiteral("P_COD_EMPR")).SetAsSmallInt(int16_t(Application->Tag));
    webse->Open();

    DtmNmRuvel->gStPass.clear();
}

// True while a record is being changed or added, false while browsing or with the dataset closed.
// The year, the lookup and the calculation depend on it, because a field may be written only in
// these two states.
bool TFrmNmRuvel::Editando() const
{
    const TDataSetState state = dtsFrm->State();
    return state == dsEdit || state == dsInsert;
}

// Runs as the user moves between records or a field changes. The unbound EdtAno is refreshed by
// copying the text of DBEAnoPago, which must therefore already show the new value.
void TFrmNmRuvel::dtsFrmDataChange(TObject* Sender, TField* Field)
{
    TfrmFormaMaestro::dtsFrmDataChange(Sender, Field);
    EdtAno->SetText(DBEAnoPago->Text());
}

// While editing, the typed year goes to the record, and StrToInt raises an exception for text that
// is not a whole number. Otherwise the typing is discarded: with 2024 in the record, a 2031 typed
// while browsing turns back into 2024.
void TFrmNmRuvel::EdtAnoExit(TObject* /*Sender*/)
{
    TField* ano = DtmNmRuvel->QryNmRuvelANO_PAGO;
    if (Editando()) ano->SetAsInteger(StrToInt(EdtAno->Text()));
    else EdtAno->SetText(IntToStr(ano->AsInteger()));
}

void TFrmNmRuvel::VpfCodEmplClick(TObject* /*Sender*/)
{
    if (!Editando()) return;
    // The company code is an integer: the only value this statement joins as text.
    VpfCodEmpl->SQL().Clear();
    // The text is rebuilt on each click, after the old lines are cleared, so the list follows the
    // company chosen at that moment. It offers only requests whose EST_SOLI is N.
    VpfCodEmpl->SQL().Add(QStringLiteral("SELECT DISTINCT A.RMT_SOUV, A.COD_EMPL, A.NRO_CONT, B.APE_EMPL, B.NOM_EMPL, "
                                         "B.COD_INTE AS DtfCodInte FROM NM_SOUVR A, BI_EMPLE B WHERE A.EST_SOLI = 'N' "
                                         "AND A.COD_EMPL = B.COD_EMPL AND A.COD_EMPR = ")
                          + IntToStr(Application->Tag));
    AbrirCaptura(VpfCodEmpl);
}

void TFrmNmRuvel::BitBtnCalcularClick(TObject* /*Sender*/)
{
    if (!Editando()) return;
    if (DBETasaEmpr->Text().isEmpty()) {
        DBETasaEmpr->SetFocus();
        throw Exception(QStringLiteral("Debe digitar una Tasa % Empresa"));
    }
    if (DBEMonCredito->Text().isEmpty()) {
        DBEMonCredito->SetFocus();
        throw Exception(QStringLiteral("Debe digitar una Saldo Anterior"));
    }
    if (DBEdtInteresesPagadosBanco->Text().isEmpty()) {
        DBEdtInteresesPagadosBanco->SetFocus();
        throw Exception(QStringLiteral("Intereses Pagados Banco"));
    }

    // The company's annual effective rate in percent, as the edit shows it.
    const double t = StrToFloat(DBETasaEmpr->Text());
    const double base = 1.0 + t / 100.0;
    // A rate below -100 % has no monthly equivalent.
    if (base < 0.0) throw Exception(SysConst::InvalidOp());
    const double m = (std::pow(base, 1.0 / 12.0) - 1.0) * 100.0;

    TDtmNmRuvel* dm = DtmNmRuvel;
    dm->QryNmRuvelINT_ETVD->SetAsFloat(dm->QryNmRuvelSAL_ANTE->AsFloat() * m / 100.0);
    dm->QryNmRuvelVAL_SUBS->SetAsFloat((dm->QryNmRuvelINT_PAGA->AsFloat() - dm->QryNmRuvelINT_ETVD->AsFloat()) / 2.0);
    if (dm->QryNmRuvelVAL_SUBS->AsFloat() < 0.0)
        throw Exception(QStringLiteral("El Valor del Subsidio es negativo. Revise la Tasa %."));
    DBEValCuota->SetFocus();
}

void TFrmNmRuvel::SpdBttnDocumentosClick(TObject* /*Sender*/)
{
    TDtmNmRuvel* dm = DtmNmRuvel;
    _MTOMClientObject = std::make_unique<THTTPrioClientObject>();
    TDocumentRequest& request = _MTOMClientObject->Request;
    request.Company = int32_t(Application->Tag);
    request.Employee = dm->QryNmRuvelCOD_EMPL->AsInteger();
    request.Case = dm->QryNmRuvelCAS_CONT->AsInteger();
    request.Program = QStringLiteral("VNmRuvel");

    dm->gStWebse = dm->QryGnWebseWES_URLU->IsNull() ? dm->QryGnWebseRUT_CONT->AsString()
                                                    : dm->QryGnWebseWES_URLU->AsString();
    ByteDyArray = _MTOMClientObject->GetFileUploadByKey(dm->gStWebse);
    _fileUploadName = _MTOMClientObject->GetFileNameByKey(dm->gStWebse);
    if (ByteDyArray.isEmpty()) throw Exception(QStringLiteral("No hay archivos adjuntos para esta persona."));

    // The document always lies directly in the document folder: only the name's last component
    // counts, without any drive prefix, and a name that names no file is refused.
    QString nombre = _fileUploadName.mid(qMax(_fileUploadName.lastIndexOf(u'\\'), _fileUploadName.lastIndexOf(u'/'))
                                         + 1);
    if (nombre.size() >= 2 && nombre.at(1) == u':') nombre = nombre.mid(2);
    if (nombre.isEmpty() || nombre == QLatin1String(".") || nombre == QLatin1String(".."))
        throw Exception(QStringLiteral("El servicio de documentos dio un nombre de archivo no válido: \"%1\".")
                            .arg(_fileUploadName));
    dm->gStRutaArchivo = TWindowsPaths::Map(QStringLiteral("C:\\Integracion\\") + nombre);
    // Once written, the file is this record's document, and no other record's: a decision on
    // another record will not take it.
    dm->DocumentoVisto = {};
    _MTOMClientObject->ByteArrayToFile(ByteDyArray, dm->gStRutaArchivo);
    dm->DocumentoVisto = {dm->gStRutaArchivo, request.Company, dm->QryNmRuvelCOD_EMPL->AsFloat(), request.Case};
    TShellLauncher::OpenDocument(dm->gStRutaArchivo);
}

// The layout form is optional: when RptNmRuvel is null, only its page setting is skipped and the
// payment report is still shown.
void TFrmNmRuvel::BtnReporteClick(TObject* /*Sender*/)
{
    // The layout form's page follows the printer; the payment report keeps its own portrait page
    // and is prepared anew from the records of this moment.
    if (RptNmRuvel) RptNmRuvel->QCKReporte->SetOrientation(Printer()->Orientation());
    DtmNmRuvel->frxRNmRuvel->ShowReport(true);
}

void TFrmNmRuvel::cmbEmpresaChange(TObject* Sender)
{
    TfrmFormaMaestro::cmbEmpresaChange(Sender);

    SClientDataSet* parametros = DtmNmRuvel->QryNmPauvr;
    parametros->SetActive(false);
    parametros->ParamByName(QStringLiteral("P_COD_EMPR")).SetAsInteger(int32_t(Application->Tag));
    parametros->SetActive(true);

    SClientDataSet* empresa = DtmNmRuvel->QryGnEmpre;
    empresa->Close();
    empresa->ParamByName(QStringLiteral("PSM_COD_EMPR")).SetAsSmallInt(int16_t(Application->Tag));
    empresa->Open();
    // The records were read before the company's data: the current one's company name is read now.
    DtmNmRuvel->QryNmRuvel->RefreshLookupFields();

    EnlazarProgramasRelacionados();
}

// Asks the application server about two related programs and attaches the answer to the labels of
// the identification and the contract number. It runs again at each company change, since the
// company code is part of the question.
void TFrmNmRuvel::EnlazarProgramasRelacionados()
{
    // An array with a single element: one string that holds both program names, quoted and
    // separated by a comma.
    Variant programas = VarArrayOf({Variant(QStringLiteral("\"VBiEmple\",\"VNmContr\""))});
    Variant respuesta;
    // The second argument is one text: user, password and company divided by spaces, with the user
    // type joined directly to the company. The answer returns through the last argument.
    DCOMCnction->AppServer()->BuscarPathProgramaArreglo(
        programas, gStCodiUsua + u' ' + gStPassUsua + u' ' + gStCodiEmpr + gStTipoUsuario, gStTipoUsuario, gStCodiUsua,
        respuesta);

    // The first element of the answer is a comma-separated text. It is split and repacked as a
    // Variant array because AsignarEventosMouseDown takes the list in that form.
    const QStringList llaves = SplitCommaText(respuesta[0].AsString());
    Variant::Array items;
    items.reserve(size_t(llaves.size()));
    for (const QString& llave : llaves) items.push_back(Variant(llave));

    // The labels stand in the same order as the program names sent above; keep both lists in step.
    VInfoAyuda1->AsignarEventosMouseDown({Label9, Label10}, Variant(items));
    VInfoAyuda1->CrearLlavesInformacion(QStringLiteral("cod_empl"), QStringLiteral("COD_EMPL"), Label9);
    VInfoAyuda1->CrearLlavesInformacion(QStringLiteral("NRO_CONT"), QStringLiteral("NRO_CONT"), Label10);
}

// Other buttons pass through without effect. Writing the field needs a record in insert or edit
// state, so the handler counts on the navigator having started the insert before it calls.
void TFrmNmRuvel::VNvgdrFrmClick(TObject* /*Sender*/, TNavigateBtn Button)
{
    // The real number is given when the record is posted.
    if (Button == nbInsert) DtmNmRuvel->QryNmRuvelRMT_RUVE->SetAsInteger(0);
}

// FormCreate passes this value as the parameter of the user query, after the inherited handler has
// run.
UnicodeString TFrmNmRuvel::CodiUsua()
{
    return gStCodiUsua;
}

SDCOMConnection* TFrmNmRuvel::Conexion() const
{
    return DCOMCnction;
}

void TFrmNmRuvel::HabilitarEstado(bool habilitado)
{
    if (DBCbxEstado) DBCbxEstado->setEnabled(habilitado);
}

std::unique_ptr<THTTPrioClientObject>& TFrmNmRuvel::ClienteDocumentos()
{
    return _MTOMClientObject;
}

QByteArray& TFrmNmRuvel::BytesDocumento()
{
    return ByteDyArray;
}
