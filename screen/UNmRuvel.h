#pragma once
// The subsidy payment screen: the module's main window, which the host embeds. The base form
// brings the frame; this form adds the controls of one payment record (UNmRuvel.ui, on
// ScBFrmContenido), bound through dtsFrm to QryNmRuvel of DtmNmRuvel, and the screen's handlers.
// F4 opens the lookup and F9 calculates, beside the base form's keys.
//
// The constructor ends with FormCreate. An error there escapes the constructor, so the window is
// not created and the module's load fails with that message.

#include "payments/TVentanaNmRuvel.h"
#include "platform/components/THTTPrioClientObject.h"
#include "platform/runtime/UnicodeString.h"
#include "platform/suite/TfrmFormaMaestro.h"
// Complete: the window's users read and set DBCbxEstado.
#include "platform/ui/TDBLookupComboBox.h"

#include <QByteArray>

#include <memory>

#include "ui_UNmRuvel.h"

class SDCOMConnection;
class TField;
class TVInfoAyuda;

class TFrmNmRuvel : public TfrmFormaMaestro, public Ui::RegistroNmRuvel, public TVentanaNmRuvel {
    Q_OBJECT
public:
    explicit TFrmNmRuvel(TComponent* AOwner);
    ~TFrmNmRuvel() override;

    // The request state's label; the base form's LblEstado is the status line's.
    using Ui::RegistroNmRuvel::LblEstado;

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
    void EnlazarRegistro();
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
