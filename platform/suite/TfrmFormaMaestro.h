#pragma once
// The suite's base maintenance form (unit Ugnnorma): the frame of a maintenance screen (company,
// navigator, query by example, notes, report commands, the record's scroll box above the grid,
// audit panel, status line; TfrmFormaMaestro.ui), which a derived form completes with the
// controls of one record on ScBFrmContenido. dtsFrm is the data source of every control of the
// screen; DCOMCnction, the application-server connection named "<form name>.DCOMCnction", is the
// one the module's client datasets work through, so the form's name is given at construction.
//
// FormCreate, cmbEmpresaChange and dtsFrmDataChange are the form's event handlers; a derived
// form's handlers of the same names call these. The most derived constructor calls FormCreate
// last, once its controls exist.

#include "platform/components/TVNavegador.h"
#include "platform/ui/TForm.h"

#include "ui_TfrmFormaMaestro.h"

#include <QString>

#include <memory>
#include <vector>

class QAction;
class SDCOMConnection;
class TDataSource;
class TField;
class TMenuItem;

class TfrmFormaMaestro : public TForm, public Ui::frmFormaMaestro {
    Q_OBJECT
public:
    explicit TfrmFormaMaestro(TComponent* AOwner, const QString& formName = QStringLiteral("frmFormaMaestro"));
    ~TfrmFormaMaestro() override;

    // Connects DCOMCnction; takes the logon's user, password and company into gStCodiUsua,
    // gStPassUsua and gStCodiEmpr, and the user's type from GN_USUAR into gStTipoUsuario; fills
    // cmbEmpresa from GN_EMPRE; when gStCampoLlave names the company column, restricts the
    // statement of dtsFrm's dataset to the chosen company (and starts DBQbe1 afresh on it); puts
    // the record's controls in the tab order; selects the logon company (the first one when it is
    // empty or unknown) and runs cmbEmpresaChange for it.
    virtual void FormCreate(TObject* Sender);
    // Application->Tag takes the selected company's code (0 without one); dtsFrm's dataset is
    // reopened for it. The user's choice first writes a pending edit (when refused, the choice is
    // undone) and runs through Application->Dispatch.
    virtual void cmbEmpresaChange(TObject* Sender);
    // The status line follows the record (Sender is the form).
    virtual void dtsFrmDataChange(TObject* Sender, TField* Field);

    // A record being edited or inserted asks "El registro tiene cambios sin grabar. ¿Desea
    // grabarlos?": Sí posts through the navigator (the form stays when that fails), No cancels,
    // Cancelar keeps the form. Closed for its release (the module's unload), the form offers Sí
    // and No only and asks again after a failed post; a form never shown asks nothing.
    bool CloseQuery() override;

    void CambiarAltura(int Alto);  // new client height; the width stays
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

    // The print commands of the Archivo menu, over the file's actions of the same names.
    TMenuItem* Imprimir3 = nullptr;  // "Vista preliminar"
    TMenuItem* Imprimir1 = nullptr;  // "Imprimir"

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
    void EnlazarAccionNavegador(QAction* action, TNavigateBtn button);

    std::unique_ptr<TDataSource> FDtsFrm;
    std::unique_ptr<SDCOMConnection> FConnection;
    std::unique_ptr<TStatusLink> FStatusLink;
    std::vector<TEmpresa> FEmpresas;
    std::vector<std::pair<QAction*, TNavigateBtn>> FAccionesNavegador;
    QString FParamLlave;  // the company parameter added to the statement; empty when none
    bool FCondicionPuesta = false;
    int FEmpresaIndex = -1;  // cmbEmpresa's index the dataset was last opened for
};
