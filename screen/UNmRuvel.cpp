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
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

TFrmNmRuvel* FrmNmRuvel = nullptr;

namespace {

const QString kTituloForma = QStringLiteral("PAGOS SUBSIDIOS UVR");
const QString kForma = QStringLiteral("FrmNmRuvel");

// Widths of the record's edits, in pixels.
constexpr int kAnchoCodigo = 90;
constexpr int kAnchoFecha = 92;
constexpr int kAnchoTasa = 80;
constexpr int kAnchoValor = 115;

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
        QPolygonF hoja({QPointF(3.5, 1.5), QPointF(10, 1.5), QPointF(12.5, 4), QPointF(12.5, 14.5), QPointF(3.5, 14.5)});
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

// A label with the control it names (the label's click and screen readers reach the control).
QLabel* Etiqueta(const QString& texto, QWidget* control, QWidget* parent)
{
    auto* label = new QLabel(texto, parent);
    label->setBuddy(control);
    return label;
}

QFrame* Panel(const QString& name, QWidget* parent)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    return panel;
}

QGridLayout* Rejilla(QWidget* parent, int margen = 6)
{
    auto* grid = new QGridLayout(parent);
    grid->setContentsMargins(margen, margen, margen, margen);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    return grid;
}

}  // namespace

TFrmNmRuvel::TFrmNmRuvel(TComponent* AOwner) : TfrmFormaMaestro(AOwner, kForma)
{
    // The data module finds the window through the module's variable, as the creation sets it.
    TVentanaNmRuvel::SetBusqueda([]() -> TVentanaNmRuvel* { return FrmNmRuvel; });
    if (!DtmNmRuvel) throw EInvalidOperation(QStringLiteral("El módulo de datos DtmNmRuvel debe existir antes que FrmNmRuvel"));

    SetCaption(QStringLiteral("NÓMINA - SUBSIDIOS - Pagos Subsidios UVR"));
    SetClientWidth(874);
    SetClientHeight(604);

    auto* vista = new QVBoxLayout(ScBFrmContenido);
    vista->setContentsMargins(6, 6, 6, 6);
    vista->setSpacing(6);
    // Created in tab order: the base form puts the record's controls in the tab order in which
    // they were made.
    CrearEncabezado(ScBFrmContenido);
    CrearSolicitud(ScBFrmContenido);
    CrearPago(ScBFrmContenido);
    vista->addWidget(PnlEncabezado);
    vista->addWidget(GrbSolicitud);
    vista->addWidget(GrbPago);
    vista->addStretch(1);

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

void TFrmNmRuvel::SoltarManejadores()
{
    // Nothing of a form being released may run from a control losing the focus on its way out.
    EdtAno->OnExit = nullptr;
    dtsFrm->OnDataChange = nullptr;
}

void TFrmNmRuvel::CrearEncabezado(QWidget* parent)
{
    PnlEncabezado = Panel(QStringLiteral("PnlEncabezado"), parent);
    PnlEncabezado->setFrameShadow(QFrame::Raised);
    QGridLayout* grid = Rejilla(PnlEncabezado);

    auto edit = [this](const QString& name, const QString& field) {
        auto* e = new TDBEdit(PnlEncabezado);
        e->Name = name;
        e->setObjectName(name);
        e->SetDataSource(dtsFrm);
        e->SetDataField(field);
        return e;
    };

    DBECasCont = edit(QStringLiteral("DBECasCont"), QStringLiteral("CAS_CONT"));
    DBECasCont->SetEnabled(false);
    DBECasCont->setFixedWidth(70);
    LblCaso = Etiqueta(QStringLiteral("Caso"), DBECasCont, PnlEncabezado);

    DBECodEmple = edit(QStringLiteral("DBECodEmple"), QStringLiteral("COD_EMPL"));
    DBECodEmple->SetTabStop(false);
    DBECodEmple->setFixedWidth(110);
    Label9 = Etiqueta(QStringLiteral("Identificación"), DBECodEmple, PnlEncabezado);
    Label9->setObjectName(QStringLiteral("Label9"));

    VNtsNroCont = new TVNotas(PnlEncabezado);
    VNtsNroCont->Name = QStringLiteral("VNtsNroCont");
    VNtsNroCont->setObjectName(VNtsNroCont->Name);
    VNtsNroCont->SetDataSet(DtmNmRuvel->QryNmRuvel);
    VNtsNroCont->SetCampo(QStringLiteral("NRO_CONT"));
    VNtsNroCont->SetTituloForma(kTituloForma);
    VNtsNroCont->SetForma(kForma);
    VNtsNroCont->SetFlat(true);
    VNtsNroCont->SetRemoteServer(DCOMCnction);
    VNtsNroCont->setToolTip(QStringLiteral("Notas del contrato"));

    DBENroContr = edit(QStringLiteral("DBENroContr"), QStringLiteral("NRO_CONT"));
    DBENroContr->SetTabStop(false);
    DBENroContr->setFixedWidth(kAnchoCodigo);
    Label10 = Etiqueta(QStringLiteral("Nro. Contrato"), DBENroContr, PnlEncabezado);
    Label10->setObjectName(QStringLiteral("Label10"));

    DBENomEmple = edit(QStringLiteral("DBENomEmple"), QStringLiteral("DtfNmbEmpleado"));
    DBENomEmple->SetTabStop(false);
    DBENomEmple->setMinimumWidth(220);
    LblNombres = Etiqueta(QStringLiteral("Apellidos y Nombres"), DBENomEmple, PnlEncabezado);

    DBERmtSouv = edit(QStringLiteral("DBERmtSouv"), QStringLiteral("DtfCodInte"));
    DBERmtSouv->SetReadOnly(true);
    DBERmtSouv->SetTabStop(false);
    DBERmtSouv->setFixedWidth(kAnchoCodigo);
    LblCodInterno = Etiqueta(QStringLiteral("Cód. Interno"), DBERmtSouv, PnlEncabezado);

    VpfCodEmpl = new TVPField(PnlEncabezado);
    VpfCodEmpl->Name = QStringLiteral("VpfCodEmpl");
    VpfCodEmpl->setObjectName(VpfCodEmpl->Name);
    VpfCodEmpl->SetHint(QStringLiteral("Lupa de Ayuda"));
    VpfCodEmpl->SetFlat(true);
    for (const char* column : {"RMT_SOUV", "COD_EMPL", "NRO_CONT"}) {
        VpfCodEmpl->Variables().Add(QString::fromLatin1(column));
        VpfCodEmpl->Destino().Add(QString::fromLatin1(column));
    }
    VpfCodEmpl->SetTitulo(QStringLiteral(" Lista de Solicitudes"));
    for (const char* title : {"Registro", "Código Empleado", "Nro. Contrato", "Apellidos", "Nombres", "Codigo Interno"})
        VpfCodEmpl->Titulos().Add(QString::fromUtf8(title));
    VpfCodEmpl->SetDataSet(DtmNmRuvel->QryNmRuvel);
    VpfCodEmpl->SetDataBaseName(QStringLiteral("DBVelkor"));
    VpfCodEmpl->Tag = 0;
    VpfCodEmpl->OnClick = [this](TObject* Sender) { VpfCodEmplClick(Sender); };

    // Labels above their controls, left to right.
    const std::pair<QLabel*, QWidget*> columnas[] = {
        {LblCaso, DBECasCont},     {Label9, DBECodEmple},          {nullptr, VNtsNroCont},
        {Label10, DBENroContr},    {LblNombres, DBENomEmple},      {LblCodInterno, DBERmtSouv},
        {nullptr, VpfCodEmpl},
    };
    int c = 0;
    for (const auto& [label, control] : columnas) {
        if (label) grid->addWidget(label, 0, c);
        if (control == DBENomEmple) grid->addWidget(control, 1, c);  // takes the width left
        else grid->addWidget(control, 1, c, Qt::AlignLeft | Qt::AlignVCenter);
        ++c;
    }
    grid->setColumnStretch(4, 1);
}

void TFrmNmRuvel::CrearSolicitud(QWidget* parent)
{
    GrbSolicitud = new QGroupBox(QStringLiteral("Solicitud"), parent);
    GrbSolicitud->setObjectName(QStringLiteral("GrbSolicitud"));
    auto* fila = new QHBoxLayout(GrbSolicitud);
    fila->setContentsMargins(8, 4, 8, 6);
    fila->setSpacing(6);

    DBEFecSoli = new TDBEdit(GrbSolicitud);
    DBEFecSoli->Name = QStringLiteral("DBEFecSoli");
    DBEFecSoli->setObjectName(DBEFecSoli->Name);
    DBEFecSoli->SetDataSource(dtsFrm);
    DBEFecSoli->SetDataField(QStringLiteral("FEC_SOLI"));
    DBEFecSoli->setFixedWidth(kAnchoFecha);
    VsFecha1 = new TVsFecha(GrbSolicitud);
    VsFecha1->Name = QStringLiteral("VsFecha1");
    VsFecha1->setObjectName(VsFecha1->Name);
    VsFecha1->SetDataSource(dtsFrm);
    VsFecha1->SetDatField(QStringLiteral("FEC_SOLI"));
    VsFecha1->SetFlat(true);
    VsFecha1->setToolTip(QStringLiteral("Calendario"));
    LblFecSoli = Etiqueta(QStringLiteral("Fecha de Solicitud"), DBEFecSoli, GrbSolicitud);

    DBCbxEstado = new TDBLookupComboBox(GrbSolicitud);
    DBCbxEstado->Name = QStringLiteral("DBCbxEstado");
    DBCbxEstado->setObjectName(DBCbxEstado->Name);
    DBCbxEstado->SetDataSource(dtsFrm);
    DBCbxEstado->SetDataField(QStringLiteral("EST_SOLI"));
    DBCbxEstado->SetListSource(DtmNmRuvel->DtsEstado);
    DBCbxEstado->SetKeyField(QStringLiteral("COD_ESTA"));
    DBCbxEstado->SetListField(QStringLiteral("NOM_ESTA"));
    DBCbxEstado->setMinimumWidth(160);
    LblEstado = Etiqueta(QStringLiteral("Estado de Solicitud"), DBCbxEstado, GrbSolicitud);

    fila->addWidget(LblFecSoli);
    fila->addWidget(DBEFecSoli);
    fila->addWidget(VsFecha1);
    fila->addSpacing(24);
    fila->addWidget(LblEstado);
    fila->addWidget(DBCbxEstado);
    fila->addStretch(1);
}

void TFrmNmRuvel::CrearPago(QWidget* parent)
{
    GrbPago = new QGroupBox(QStringLiteral("Pago"), parent);
    GrbPago->setObjectName(QStringLiteral("GrbPago"));
    QGridLayout* paneles = Rejilla(GrbPago, 8);
    paneles->setHorizontalSpacing(8);
    paneles->setVerticalSpacing(8);

    auto edit = [this](QWidget* panel, const QString& name, const QString& field, int width) {
        auto* e = new TDBEdit(panel);
        e->Name = name;
        e->setObjectName(name);
        e->SetDataSource(dtsFrm);
        e->SetDataField(field);
        e->setFixedWidth(width);
        return e;
    };
    // One line of a panel: the label, then the control.
    auto linea = [](QGridLayout* grid, int row, QLabel* label, QWidget* control) {
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row, 1, Qt::AlignLeft);
    };

    // Month and year
    PnlPeriodo = Panel(QStringLiteral("PnlPeriodo"), GrbPago);
    QGridLayout* periodo = Rejilla(PnlPeriodo);
    DBCmbMesPago = new TDBCmbCodigoBox(PnlPeriodo);
    DBCmbMesPago->Name = QStringLiteral("DBCmbMesPago");
    DBCmbMesPago->setObjectName(DBCmbMesPago->Name);
    DBCmbMesPago->SetItems({QStringLiteral("ENERO"), QStringLiteral("FEBRERO"), QStringLiteral("MARZO"),
                            QStringLiteral("ABRIL"), QStringLiteral("MAYO"), QStringLiteral("JUNIO"),
                            QStringLiteral("JULIO"), QStringLiteral("AGOSTO"), QStringLiteral("SEPTIEMBRE"),
                            QStringLiteral("OCTUBRE"), QStringLiteral("NOVIEMBRE"), QStringLiteral("DICIEMBRE")});
    QStringList codigos;
    for (int mes = 1; mes <= 12; ++mes) codigos << QString::number(mes);
    DBCmbMesPago->SetCodigos(codigos);
    DBCmbMesPago->SetDataSource(dtsFrm);
    DBCmbMesPago->SetDataField(QStringLiteral("MES_PAGO"));
    DBCmbMesPago->setFixedWidth(kAnchoValor);
    LblMesPago = Etiqueta(QStringLiteral("Mes Pago"), DBCmbMesPago, PnlPeriodo);
    linea(periodo, 0, LblMesPago, DBCmbMesPago);

    EdtAno = new TSpinEdit(PnlPeriodo);
    EdtAno->Name = QStringLiteral("EdtAno");
    EdtAno->setObjectName(EdtAno->Name);
    EdtAno->SetMinValue(1900);
    EdtAno->SetMaxValue(2050);
    EdtAno->SetValue(2006);
    EdtAno->setFixedWidth(80);
    EdtAno->OnExit = [this](TObject* Sender) { EdtAnoExit(Sender); };
    DBEAnoPago = edit(PnlPeriodo, QStringLiteral("DBEAnoPago"), QStringLiteral("ANO_PAGO"), 80);
    DBEAnoPago->SetTabStop(false);
    DBEAnoPago->setFocusPolicy(Qt::NoFocus);  // covered: the year is typed in EdtAno
    LblAnoPago = Etiqueta(QStringLiteral("Año Pago"), EdtAno, PnlPeriodo);
    periodo->addWidget(LblAnoPago, 1, 0);
    periodo->addWidget(DBEAnoPago, 1, 1, Qt::AlignLeft);
    periodo->addWidget(EdtAno, 1, 1, Qt::AlignLeft);
    EdtAno->raise();

    // Payment date
    PnlFechaPago = Panel(QStringLiteral("PnlFechaPago"), GrbPago);
    QGridLayout* fecha = Rejilla(PnlFechaPago);
    DBEFechaPago = edit(PnlFechaPago, QStringLiteral("DBEFechaPago"), QStringLiteral("FEC_PAGO"), kAnchoFecha);
    VsFecPago = new TVsFecha(PnlFechaPago);
    VsFecPago->Name = QStringLiteral("VsFecPago");
    VsFecPago->setObjectName(VsFecPago->Name);
    VsFecPago->SetDataSource(dtsFrm);
    VsFecPago->SetDatField(QStringLiteral("FEC_PAGO"));
    VsFecPago->SetFlat(true);
    VsFecPago->setToolTip(QStringLiteral("Calendario"));
    LblFechaPago = Etiqueta(QStringLiteral("Fecha Pago"), DBEFechaPago, PnlFechaPago);
    fecha->addWidget(LblFechaPago, 0, 0);
    fecha->addWidget(DBEFechaPago, 0, 1, Qt::AlignLeft);
    fecha->addWidget(VsFecPago, 0, 2, Qt::AlignLeft);
    fecha->setColumnStretch(3, 1);
    fecha->setRowStretch(1, 1);

    // The two rates
    PnlTasas = Panel(QStringLiteral("PnlTasas"), GrbPago);
    QGridLayout* tasas = Rejilla(PnlTasas);
    DBETasa = edit(PnlTasas, QStringLiteral("DBETasa"), QStringLiteral("TAS_PORC"), kAnchoTasa);
    LblTasa = Etiqueta(QStringLiteral("Tasa Crédito % (EA)"), DBETasa, PnlTasas);
    linea(tasas, 0, LblTasa, DBETasa);
    DBETasaEmpr = edit(PnlTasas, QStringLiteral("DBETasaEmpr"), QStringLiteral("TAS_EMPR"), kAnchoTasa);
    DBETasaEmpr->SetReadOnly(true);
    LblTasaEmpr = Etiqueta(QStringLiteral("Tasa % Empresa (EA)"), DBETasaEmpr, PnlTasas);
    linea(tasas, 1, LblTasaEmpr, DBETasaEmpr);

    // The four amounts
    PnlSaldos = Panel(QStringLiteral("PnlSaldos"), GrbPago);
    QGridLayout* saldos = Rejilla(PnlSaldos);
    DBEMonCredito = edit(PnlSaldos, QStringLiteral("DBEMonCredito"), QStringLiteral("SAL_ANTE"), kAnchoValor);
    DBEMonCredito->SetTabStop(false);
    LblSaldoAnterior = Etiqueta(QStringLiteral("Saldo Anterior"), DBEMonCredito, PnlSaldos);
    linea(saldos, 0, LblSaldoAnterior, DBEMonCredito);
    DBEValCuota = edit(PnlSaldos, QStringLiteral("DBEValCuota"), QStringLiteral("VAL_CUOT"), kAnchoValor);
    LblValCuota = Etiqueta(QStringLiteral("Valor Cuota"), DBEValCuota, PnlSaldos);
    linea(saldos, 1, LblValCuota, DBEValCuota);
    DBEdtInteresesPagadosBanco = edit(PnlSaldos, QStringLiteral("DBEdtInteresesPagadosBanco"), QStringLiteral("INT_PAGA"),
                                      kAnchoValor);
    LblInteresesPagados = Etiqueta(QStringLiteral("Intereses Pagados Banco"), DBEdtInteresesPagadosBanco, PnlSaldos);
    linea(saldos, 2, LblInteresesPagados, DBEdtInteresesPagadosBanco);
    DBEdtSaldoNuevo = edit(PnlSaldos, QStringLiteral("DBEdtSaldoNuevo"), QStringLiteral("SAL_NUEV"), kAnchoValor);
    LblSaldoNuevo = Etiqueta(QStringLiteral("Saldo Nuevo"), DBEdtSaldoNuevo, PnlSaldos);
    linea(saldos, 3, LblSaldoNuevo, DBEdtSaldoNuevo);

    // The calculated pair and its button
    PnlCalculo = Panel(QStringLiteral("PnlCalculo"), GrbPago);
    QGridLayout* calculo = Rejilla(PnlCalculo);
    DBEdtInteresTVD = edit(PnlCalculo, QStringLiteral("DBEdtInteresTVD"), QStringLiteral("INT_ETVD"), kAnchoValor);
    LblInteresTVD = Etiqueta(QStringLiteral("Interés TVD"), DBEdtInteresTVD, PnlCalculo);
    linea(calculo, 0, LblInteresTVD, DBEdtInteresTVD);
    DBEValSubsidio = edit(PnlCalculo, QStringLiteral("DBEValSubsidio"), QStringLiteral("VAL_SUBS"), kAnchoValor);
    DBEValSubsidio->SetReadOnly(true);
    DBEValSubsidio->SetTabStop(false);
    LblValSubsidio = Etiqueta(QStringLiteral("Valor Subsidio"), DBEValSubsidio, PnlCalculo);
    linea(calculo, 1, LblValSubsidio, DBEValSubsidio);
    BitBtnCalcular = new TSpeedButton(PnlCalculo);
    BitBtnCalcular->Name = QStringLiteral("BitBtnCalcular");
    BitBtnCalcular->setObjectName(BitBtnCalcular->Name);
    BitBtnCalcular->SetFlat(true);
    BitBtnCalcular->SetHint(QStringLiteral("Calcular Subsidio"));
    BitBtnCalcular->SetGlyph(Glifo(TDibujo::Calculadora));
    BitBtnCalcular->setIconSize(QSize(24, 24));
    BitBtnCalcular->OnClick = [this](TObject* Sender) { BitBtnCalcularClick(Sender); };
    calculo->addWidget(BitBtnCalcular, 0, 2, 2, 1, Qt::AlignCenter);
    calculo->setRowStretch(2, 1);

    // Filing data and the document
    PnlRadicado = Panel(QStringLiteral("PnlRadicado"), GrbPago);
    QGridLayout* radicado = Rejilla(PnlRadicado);
    DBEdit1 = edit(PnlRadicado, QStringLiteral("DBEdit1"), QStringLiteral("DtfNroRadicado"), kAnchoValor);
    DBEdit1->SetColor(palette().color(QPalette::Midlight));
    LblNroRadicado = Etiqueta(QStringLiteral("Nro Radicado"), DBEdit1, PnlRadicado);
    linea(radicado, 0, LblNroRadicado, DBEdit1);
    DBCheckBox1 = new TDBCheckBox(PnlRadicado);
    DBCheckBox1->Name = QStringLiteral("DBCheckBox1");
    DBCheckBox1->setObjectName(DBCheckBox1->Name);
    DBCheckBox1->SetCaption(QStringLiteral("Contingencia"));
    DBCheckBox1->SetValueChecked(QStringLiteral("S"));
    DBCheckBox1->SetValueUnchecked(QStringLiteral("N"));
    DBCheckBox1->SetDataSource(dtsFrm);
    DBCheckBox1->SetDataField(QStringLiteral("DtfIndCont"));
    radicado->addWidget(DBCheckBox1, 1, 0, 1, 2);
    SpdBttnDocumentos = new TSpeedButton(PnlRadicado);
    SpdBttnDocumentos->Name = QStringLiteral("SpdBttnDocumentos");
    SpdBttnDocumentos->setObjectName(SpdBttnDocumentos->Name);
    SpdBttnDocumentos->SetCaption(QStringLiteral("Visualización de Archivos"));
    SpdBttnDocumentos->SetGlyph(Glifo(TDibujo::Documento));
    SpdBttnDocumentos->SetHint(QStringLiteral("Visualización de Archivos"));
    SpdBttnDocumentos->OnClick = [this](TObject* Sender) { SpdBttnDocumentosClick(Sender); };
    radicado->addWidget(SpdBttnDocumentos, 2, 0, 1, 2, Qt::AlignLeft);

    for (QGridLayout* grid : {periodo, tasas, saldos, calculo, radicado}) grid->setColumnStretch(grid->columnCount(), 1);
    periodo->setRowStretch(2, 1);
    tasas->setRowStretch(2, 1);
    radicado->setRowStretch(3, 1);

    paneles->addWidget(PnlPeriodo, 0, 0);
    paneles->addWidget(PnlFechaPago, 0, 1);
    paneles->addWidget(PnlTasas, 0, 2);
    paneles->addWidget(PnlSaldos, 1, 0);
    paneles->addWidget(PnlCalculo, 1, 1);
    paneles->addWidget(PnlRadicado, 1, 2);
}

void TFrmNmRuvel::ConfigurarComponentes()
{
    dtsFrm->SetDataSet(DtmNmRuvel->QryNmRuvel);
    DBQbe1->SetSQLUpperCase(true);
    NotasVelkor->SetTituloForma(kTituloForma);
    NotasVelkor->SetForma(kForma);
    VNvgdrFrm->SetHints(QStringList());
    VNvgdrFrm->OnClick = [this](TObject* Sender, TNavigateBtn Button) { VNvgdrFrmClick(Sender, Button); };
    spbReporte->OnClick = [this](TObject* Sender) { BtnReporteClick(Sender); };
    spbPreview->OnClick = [this](TObject* Sender) { BtnReporteClick(Sender); };
    Imprimir3->OnClick = [this](TObject* Sender) { BtnReporteClick(Sender); };
    Imprimir1->OnClick = [this](TObject* Sender) { BtnReporteClick(Sender); };
    DCOMCnction->SetServerGUID(QStringLiteral("{B7E5A294-38F7-490E-807C-58303A87C39C}"));
    DCOMCnction->SetServerName(QStringLiteral("VNmRuvel.VNmRuvelDmr"));
    DBEUsuario->SetMaxLength(0);

    VInfoAyuda1 = new TVInfoAyuda(this);
    VInfoAyuda1->Name = QStringLiteral("VInfoAyuda1");

    // The speed buttons never take the focus: their keys.
    auto tecla = [this](const QKeySequence& key, TSpeedButton* button) {
        auto* action = new QAction(this);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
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
    const int total = SplFrm->sizes().value(0) + SplFrm->sizes().value(1);
    SplFrm->setSizes({registro, std::max(total - registro, 120)});
}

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
    usuario->Close();
    usuario->ParamByName(QStringLiteral("P_COD_USUA")).SetAsString(CodiUsua());
    usuario->Open();

    SClientDataSet* webse = DtmNmRuvel->QryGnWebse;
    webse->Close();
    webse->ParamByName(QStringLiteral("P_COD_EMPR")).SetAsSmallInt(int16_t(Application->Tag));
    webse->Open();

    DtmNmRuvel->gStPass.clear();
}

bool TFrmNmRuvel::Editando() const
{
    const TDataSetState state = dtsFrm->State();
    return state == dsEdit || state == dsInsert;
}

void TFrmNmRuvel::dtsFrmDataChange(TObject* Sender, TField* Field)
{
    TfrmFormaMaestro::dtsFrmDataChange(Sender, Field);
    EdtAno->SetText(DBEAnoPago->Text());
}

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

    dm->gStWebse = dm->QryGnWebseWES_URLU->IsNull() ? dm->QryGnWebseRUT_CONT->AsString() : dm->QryGnWebseWES_URLU->AsString();
    ByteDyArray = _MTOMClientObject->GetFileUploadByKey(dm->gStWebse);
    _fileUploadName = _MTOMClientObject->GetFileNameByKey(dm->gStWebse);
    if (ByteDyArray.isEmpty()) throw Exception(QStringLiteral("No hay archivos adjuntos para esta persona."));

    // The document always lies directly in the document folder: only the name's last component
    // counts, without any drive prefix, and a name that names no file is refused.
    QString nombre = _fileUploadName.mid(qMax(_fileUploadName.lastIndexOf(u'\\'), _fileUploadName.lastIndexOf(u'/')) + 1);
    if (nombre.size() >= 2 && nombre.at(1) == u':') nombre = nombre.mid(2);
    if (nombre.isEmpty() || nombre == QLatin1String(".") || nombre == QLatin1String(".."))
        throw Exception(QStringLiteral("El servicio de documentos dio un nombre de archivo no válido: \"%1\".").arg(_fileUploadName));
    dm->gStRutaArchivo = TWindowsPaths::Map(QStringLiteral("C:\\Integracion\\") + nombre);
    // Once written, the file is this record's document, and no other record's: a decision on
    // another record will not take it.
    dm->DocumentoVisto = {};
    _MTOMClientObject->ByteArrayToFile(ByteDyArray, dm->gStRutaArchivo);
    dm->DocumentoVisto = {dm->gStRutaArchivo, request.Company, dm->QryNmRuvelCOD_EMPL->AsFloat(), request.Case};
    TShellLauncher::OpenDocument(dm->gStRutaArchivo);
}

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

void TFrmNmRuvel::EnlazarProgramasRelacionados()
{
    Variant programas = VarArrayOf({Variant(QStringLiteral("\"VBiEmple\",\"VNmContr\""))});
    Variant respuesta;
    DCOMCnction->AppServer()->BuscarPathProgramaArreglo(
        programas, gStCodiUsua + u' ' + gStPassUsua + u' ' + gStCodiEmpr + gStTipoUsuario, gStTipoUsuario, gStCodiUsua,
        respuesta);

    const QStringList llaves = SplitCommaText(respuesta[0].AsString());
    Variant::Array items;
    items.reserve(size_t(llaves.size()));
    for (const QString& llave : llaves) items.push_back(Variant(llave));

    VInfoAyuda1->AsignarEventosMouseDown({Label9, Label10}, Variant(items));
    VInfoAyuda1->CrearLlavesInformacion(QStringLiteral("cod_empl"), QStringLiteral("COD_EMPL"), Label9);
    VInfoAyuda1->CrearLlavesInformacion(QStringLiteral("NRO_CONT"), QStringLiteral("NRO_CONT"), Label10);
}

void TFrmNmRuvel::VNvgdrFrmClick(TObject* /*Sender*/, TNavigateBtn Button)
{
    // The real number is given when the record is posted.
    if (Button == nbInsert) DtmNmRuvel->QryNmRuvelRMT_RUVE->SetAsInteger(0);
}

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
