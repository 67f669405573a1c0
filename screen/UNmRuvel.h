#pragma once
// The subsidy payment screen: the module's main window, which the host embeds. The base form
// brings the frame (company, navigator, grid, query by example, notes, report commands, audit
// and status panels); this form adds the controls of one payment record on ScBFrm, bound through
// dtsFrm to QryNmRuvel of DtmNmRuvel, and the handlers of the screen.
//
// Record view, top to bottom:
//   PnlEncabezado  case, employee identification, notes, contract, names, internal code, lookup
//   GrbSolicitud   request date (with its calendar button) and request state
//   GrbPago        small panels: month and year; payment date; the two rates; the four amounts;
//                  the calculated pair with the calculate button; filing data and documents
// Keys beside the base form's: F4 the lookup, F9 the calculation.
//
// Creation: the constructor builds the layout, then runs FormCreate, which binds the screen,
// sets the program's globals, runs the base creation (connection, companies, the first company
// change) and opens the user's and the document-service rows. An error there escapes the
// constructor, so the window is not created and the module's load fails with that message.

#include "payments/TVentanaNmRuvel.h"
#include "platform/components/THTTPrioClientObject.h"
#include "platform/runtime/UnicodeString.h"
#include "platform/suite/TfrmFormaMaestro.h"
// Complete: the window's users read and set DBCbxEstado.
#include "platform/ui/TDBLookupComboBox.h"

#include <QByteArray>

#include <memory>

class QFrame;
class QGroupBox;
class QLabel;
class TDBCheckBox;
class TDBCmbCodigoBox;
class TDBEdit;
class TField;
class TSpeedButton;
class TSpinEdit;
class TVInfoAyuda;
class TVNotas;
class TVPField;
class TVsFecha;

class TFrmNmRuvel : public TfrmFormaMaestro, public TVentanaNmRuvel {
    Q_OBJECT
public:
    explicit TFrmNmRuvel(TComponent* AOwner);
    ~TFrmNmRuvel() override;

    // ---- header
    QFrame* PnlEncabezado = nullptr;
    QLabel* LblCaso = nullptr;
    TDBEdit* DBECasCont = nullptr;     // CAS_CONT, disabled
    QLabel* Label9 = nullptr;          // "Identificación"
    TDBEdit* DBECodEmple = nullptr;    // COD_EMPL
    TVNotas* VNtsNroCont = nullptr;    // notes on the contract
    QLabel* Label10 = nullptr;         // "Nro. Contrato"
    TDBEdit* DBENroContr = nullptr;    // NRO_CONT
    QLabel* LblNombres = nullptr;
    TDBEdit* DBENomEmple = nullptr;    // DtfNmbEmpleado
    QLabel* LblCodInterno = nullptr;
    TDBEdit* DBERmtSouv = nullptr;     // DtfCodInte
    TVPField* VpfCodEmpl = nullptr;    // lookup of the subsidy requests

    // ---- request
    QGroupBox* GrbSolicitud = nullptr;
    QLabel* LblFecSoli = nullptr;
    TDBEdit* DBEFecSoli = nullptr;     // FEC_SOLI
    TVsFecha* VsFecha1 = nullptr;
    QLabel* LblEstado = nullptr;
    // The request state of the current record; enabled only while it is "P" (the data module's
    // record-change reaction sets it).
    TDBLookupComboBox* DBCbxEstado = nullptr;

    // ---- payment
    QGroupBox* GrbPago = nullptr;
    QFrame* PnlPeriodo = nullptr;
    QLabel* LblMesPago = nullptr;
    TDBCmbCodigoBox* DBCmbMesPago = nullptr;  // MES_PAGO: month names shown, 1..12 stored
    QLabel* LblAnoPago = nullptr;
    TSpinEdit* EdtAno = nullptr;              // mirrors ANO_PAGO; covers DBEAnoPago
    TDBEdit* DBEAnoPago = nullptr;            // ANO_PAGO, read by dtsFrmDataChange
    QFrame* PnlFechaPago = nullptr;
    QLabel* LblFechaPago = nullptr;
    TDBEdit* DBEFechaPago = nullptr;          // FEC_PAGO
    TVsFecha* VsFecPago = nullptr;
    QFrame* PnlTasas = nullptr;
    QLabel* LblTasa = nullptr;
    TDBEdit* DBETasa = nullptr;               // TAS_PORC
    QLabel* LblTasaEmpr = nullptr;
    TDBEdit* DBETasaEmpr = nullptr;           // TAS_EMPR, read-only; its text feeds the formula
    QFrame* PnlSaldos = nullptr;
    QLabel* LblSaldoAnterior = nullptr;
    TDBEdit* DBEMonCredito = nullptr;         // SAL_ANTE
    QLabel* LblValCuota = nullptr;
    TDBEdit* DBEValCuota = nullptr;           // VAL_CUOT
    QLabel* LblInteresesPagados = nullptr;
    TDBEdit* DBEdtInteresesPagadosBanco = nullptr;  // INT_PAGA
    QLabel* LblSaldoNuevo = nullptr;
    TDBEdit* DBEdtSaldoNuevo = nullptr;       // SAL_NUEV
    QFrame* PnlCalculo = nullptr;
    QLabel* LblInteresTVD = nullptr;
    TDBEdit* DBEdtInteresTVD = nullptr;       // INT_ETVD
    QLabel* LblValSubsidio = nullptr;
    TDBEdit* DBEValSubsidio = nullptr;        // VAL_SUBS, read-only
    TSpeedButton* BitBtnCalcular = nullptr;   // the subsidy formula
    QFrame* PnlRadicado = nullptr;
    QLabel* LblNroRadicado = nullptr;
    TDBEdit* DBEdit1 = nullptr;               // DtfNroRadicado
    TDBCheckBox* DBCheckBox1 = nullptr;       // DtfIndCont, "S" checked, "N" unchecked
    TSpeedButton* SpdBttnDocumentos = nullptr;

    // The related-program links (of Label9 and Label10); set up at each company change.
    TVInfoAyuda* VInfoAyuda1 = nullptr;

    // The document client held at the time (one at a time: the document fetch and each decision
    // make a new one), the bytes of the document last read, and the name it is filed under.
    std::unique_ptr<THTTPrioClientObject> _MTOMClientObject;
    QByteArray ByteDyArray;
    UnicodeString _fileUploadName;

    // ---- handlers
    void FormCreate(TObject* Sender) override;
    void dtsFrmDataChange(TObject* Sender, TField* Field) override;
    void cmbEmpresaChange(TObject* Sender) override;
    void EdtAnoExit(TObject* Sender);
    void VpfCodEmplClick(TObject* Sender);
    void BitBtnCalcularClick(TObject* Sender);
    void SpdBttnDocumentosClick(TObject* Sender);
    void BtnReporteClick(TObject* Sender);
    void VNvgdrFrmClick(TObject* Sender, TNavigateBtn Button);

    UnicodeString CodiUsua() override;  // a copy of the logged-on user's code

    // What the data module reaches of this window (TVentanaNmRuvel).
    SDCOMConnection* Conexion() const override;
    void HabilitarEstado(bool habilitado) override;
    std::unique_ptr<THTTPrioClientObject>& ClienteDocumentos() override;
    QByteArray& BytesDocumento() override;

private:
    void CrearEncabezado(QWidget* parent);
    void CrearSolicitud(QWidget* parent);
    void CrearPago(QWidget* parent);
    void ConfigurarComponentes();
    void ConfigurarGrilla();
    void AjustarAlturaRegistro();
    // Company change, last step: the related-program links of the new company. They come with
    // the document work; until then there is nothing to set up.
    void EnlazarProgramasRelacionados();
    // The record is being edited or inserted (the state of dtsFrm).
    bool Editando() const;
    void SoltarManejadores();
};

extern TFrmNmRuvel* FrmNmRuvel;
