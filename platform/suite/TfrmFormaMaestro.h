#pragma once
// The suite's base maintenance form (unit Ugnnorma): the frame of a maintenance screen, which a
// derived form completes with the controls of one record.
//
// Layout, top to bottom:
//   Archivo1 (menu "Archivo": Imprimir3 "Vista preliminar", Imprimir1 "Imprimir", Ctrl+P) and
//   Registro1 (menu "Registro": the navigator's actions with their keys, and the query by example)
//   a tool row: company selection cmbEmpresa, navigator VNvgdrFrm, query by example DBQbe1,
//   notes NotasVelkor, report buttons spbPreview and spbReporte
//   ScBFrm, the scroll box of one record: a derived form puts its controls on ScBFrmContenido
//   DBGFrm, the record grid (TVelkorDBgrid), below the record in a splitter
//   pnlAuditor, the audit panel: DBEUsuario, DBEHora and DBEEstado show ACT_USUA, ACT_HORA and
//   ACT_ESTA of the current record (read-only, out of the tab order)
//   StbFrm, the status line: the dataset's state and "Registro n de m"
// Not visible: dtsFrm, the data source every control of the screen uses, and DCOMCnction, the
// application-server connection named "<form name>.DCOMCnction" (so "FrmNmRuvel.DCOMCnction"),
// through which the module's client datasets work. The form's name is given to the constructor
// because the connection takes it at creation.
//
// Handlers (virtual; a derived form's handlers of the same names call these):
//   FormCreate(Sender)  the most derived constructor calls it last, after its controls exist:
//     connects DCOMCnction; sets gStCodiUsua := gStParUsu, gStPassUsua := gStParPas,
//     gStCodiEmpr := gStParEmp, gStTipoUsuario := TIP_USUA of the user's GN_USUAR row (empty when
//     none); fills cmbEmpresa with the companies of GN_EMPRE; when gStCampoLlave names the company
//     column, adds to the statement of dtsFrm's client dataset the condition
//     "<gStCampoLlave> = :P_<gStCampoLlave>" (after " WHERE ", or " AND " when it has one) and, when
//     DBQbe1 works on that dataset, starts DBQbe1 afresh on it (Tag 1); puts the controls of
//     ScBFrm in the tab order between cmbEmpresa and DBGFrm; selects the logon company gStParEmp
//     (the first one when it is empty or unknown) and calls cmbEmpresaChange(cmbEmpresa) for it.
//   cmbEmpresaChange(Sender)  Application->Tag := the selected company's code (0 without one);
//     dtsFrm's dataset is closed, given that code and opened. The user's choice in cmbEmpresa first
//     writes a pending edit (CheckBrowseMode; when refused the choice is undone), then runs it
//     through Application->Dispatch.
//   dtsFrmDataChange(Sender, Field)  bound to dtsFrm's OnDataChange (Sender is the form); updates
//     the status line.
//   CambiarAltura(Alto), CambiarTamano(Ancho, Alto)  resizing, from the host's resize exports.
// Closing while dtsFrm's record is being edited or inserted asks "El registro tiene cambios sin
// grabar. ¿Desea grabarlos?": Sí posts through the navigator (every check and reaction of a post;
// when it fails the form stays), No cancels, Cancelar keeps the form. A form closed for its
// release (the module's unload) offers Sí and No only, and asks again after a failed post; one
// that is not shown asks nothing and lets the record go.
// Keys: Alt+Inicio/RePág/AvPág/Fin move, Ctrl+N inserts, Ctrl+Supr deletes, F2 edits, Ctrl+S
// posts, Ctrl+Z cancels, F5 refreshes, Ctrl+F queries by example, Ctrl+P prints.

#include "platform/components/TVNavegador.h"
#include "platform/ui/TForm.h"

#include <QString>

#include <memory>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QScrollArea;
class QSplitter;
class QStatusBar;
class QFrame;
class QLabel;
class SDCOMConnection;
class TDataSource;
class TDBEdit;
class TField;
class TMenuItem;
class TSpeedButton;
class TVNotas;
class TVSDBQbe;
class TVelkorDBgrid;
class TVsCmbCodigo;

class TfrmFormaMaestro : public TForm {
    Q_OBJECT
public:
    explicit TfrmFormaMaestro(TComponent* AOwner, const QString& formName = QStringLiteral("frmFormaMaestro"));
    ~TfrmFormaMaestro() override;

    virtual void FormCreate(TObject* Sender);
    virtual void cmbEmpresaChange(TObject* Sender);
    virtual void dtsFrmDataChange(TObject* Sender, TField* Field);

    bool CloseQuery() override;

    void CambiarAltura(int Alto);             // new client height; the width stays
    void CambiarTamano(int Ancho, int Alto);  // new client width and height

    // The companies offered, in cmbEmpresa's order: code and name.
    struct TEmpresa {
        int Codigo = 0;
        QString Nombre;
    };
    const std::vector<TEmpresa>& Empresas() const { return FEmpresas; }
    int EmpresaActual() const;  // the selected company's code; 0 without one

    TDataSource* dtsFrm = nullptr;
    SDCOMConnection* DCOMCnction = nullptr;

    QMenuBar* MnuFrm = nullptr;
    QMenu* Archivo1 = nullptr;
    TMenuItem* Imprimir3 = nullptr;  // "Vista preliminar"
    TMenuItem* Imprimir1 = nullptr;  // "Imprimir"
    QMenu* Registro1 = nullptr;

    QLabel* LblEmpresa = nullptr;
    TVsCmbCodigo* cmbEmpresa = nullptr;
    TVNavegador* VNvgdrFrm = nullptr;
    TVSDBQbe* DBQbe1 = nullptr;
    TVNotas* NotasVelkor = nullptr;
    TSpeedButton* spbPreview = nullptr;
    TSpeedButton* spbReporte = nullptr;

    QSplitter* SplFrm = nullptr;
    QScrollArea* ScBFrm = nullptr;
    QWidget* ScBFrmContenido = nullptr;  // where a derived form places the record's controls
    TVelkorDBgrid* DBGFrm = nullptr;

    QFrame* pnlAuditor = nullptr;
    TDBEdit* DBEUsuario = nullptr;  // ACT_USUA
    TDBEdit* DBEHora = nullptr;     // ACT_HORA
    TDBEdit* DBEEstado = nullptr;   // ACT_ESTA

    QStatusBar* StbFrm = nullptr;
    QLabel* LblEstado = nullptr;
    QLabel* LblRegistro = nullptr;

protected:
    void AjustarOrdenTabulacion();

private:
    class TStatusLink;
    bool ResolverCambiosPendientes();
    QString LeerTipoUsuario();
    void LlenarEmpresas();
    void PrepararCondicionEmpresa();
    void EmpresaElegida();
    void ActualizarEstado();
    QAction* AccionNavegador(const QString& caption, TNavigateBtn button, const QKeySequence& key);

    std::unique_ptr<TDataSource> FDtsFrm;
    std::unique_ptr<SDCOMConnection> FConnection;
    std::unique_ptr<TStatusLink> FStatusLink;
    std::vector<TEmpresa> FEmpresas;
    std::vector<std::pair<QAction*, TNavigateBtn>> FAccionesNavegador;
    QString FParamLlave;          // the company parameter added to the statement; empty when none
    bool FCondicionPuesta = false;
    int FEmpresaIndex = -1;       // cmbEmpresa's index the dataset was last opened for
};
