/*
 * Ties one dataset, reached through dtsFrm, to the company selector, the navigator, the menu and
 * the status line. The constructor wires the controls; FormCreate then opens the connection, loads
 * the companies, adds the company condition to the statement and opens the dataset for the initial
 * company. A later choice passes through EmpresaElegida, which settles a pending edit before the
 * dataset is reopened. Changes of state or record come back through the status link to
 * ActualizarEstado, and CloseQuery holds the form while an unsaved record is unresolved.
 */
#include "platform/suite/TfrmFormaMaestro.h"

#include "platform/components/SDCOMConnection.h"
#include "platform/components/TVNotas.h"
#include "platform/components/TVSDBQbe.h"
#include "platform/components/TVelkorDBgrid.h"
#include "platform/components/TVsCmbCodigo.h"
#include "platform/data/TClientDataSet.h"
#include "platform/data/TDataLink.h"
#include "platform/data/TDataSource.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/SysUtils.h"
#include "platform/suite/TMenuItem.h"
#include "platform/suite/Ugnnorma.h"
#include "platform/ui/TApplication.h"
#include "platform/ui/TDBEdit.h"
#include "platform/ui/TSpeedButton.h"

#include <QRegularExpression>

namespace {
const QString kProveedor = QStringLiteral("DtsPTemporal");

// COD_EMPR passes; "1A", "T.COD_EMPR" and an empty text do not.
bool IsIdentifier(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(s).hasMatch();
}

// Matches the whole word in any letter case: "where" counts, a column named WHERE_ID does not,
// because the underscore is a word character.
bool HasWhere(const QString& sql)
{
    static const QRegularExpression re(QStringLiteral("\\bWHERE\\b"), QRegularExpression::CaseInsensitiveOption);
    return re.match(sql).hasMatch();
}
}  // namespace

// Follows dtsFrm after the controls bound to it (it joins last), for the status line and the
// Registro menu.
class TfrmFormaMaestro::TStatusLink : public TDataLink {
public:
    explicit TStatusLink(TfrmFormaMaestro* form) : FForm(form) { }

protected:
    void ActiveChanged() override { FForm->ActualizarEstado(); }
    void StateChanged() override { FForm->ActualizarEstado(); }
    void DataSetChanged() override { FForm->ActualizarEstado(); }
    void DataSetScrolled() override { FForm->ActualizarEstado(); }

private:
    TfrmFormaMaestro* FForm;
};

TfrmFormaMaestro::TfrmFormaMaestro(TComponent* AOwner, const QString& formName)
    : TForm(AOwner),
      FDtsFrm(std::make_unique<TDataSource>()),
      FConnection(std::make_unique<SDCOMConnection>(formName + QStringLiteral(".DCOMCnction")))
{
    Name = formName;
    setupUi(this);
    // The public pointers only borrow; FDtsFrm and FConnection own the objects and release them
    // with the form.
    dtsFrm = FDtsFrm.get();
    DCOMCnction = FConnection.get();

    // Designer gives a plain widget no menu bar or status fields: the layout and the bar take them.
    LayFrm->setMenuBar(MnuFrm);
    StbFrm->addWidget(LblEstado, 1);
    StbFrm->addPermanentWidget(LblRegistro);
    SplFrm->setSizes({300, 200});

    cmbEmpresa->OnClick = [this](TObject*) { EmpresaElegida(); };
    VNvgdrFrm->SetDataSource(dtsFrm);
    NotasVelkor->SetRemoteServer(DCOMCnction);
    NotasVelkor->SetForma(formName);
    DBGFrm->SetDataSource(dtsFrm);
    for (TDBEdit* edit : {DBEUsuario, DBEHora, DBEEstado}) {
        edit->SetDataSource(dtsFrm);
        edit->SetColor(palette().color(QPalette::Window));  // shown, not typed in
    }

    // The members hide the Designer actions of the same names, so the actions are reached through
    // the qualified base class name.
    Imprimir3 = new TMenuItem(Ui::frmFormaMaestro::Imprimir3, this);
    Imprimir1 = new TMenuItem(Ui::frmFormaMaestro::Imprimir1, this);
    EnlazarAccionNavegador(Primero1, nbFirst);
    EnlazarAccionNavegador(Anterior1, nbPrior);
    EnlazarAccionNavegador(Siguiente1, nbNext);
    EnlazarAccionNavegador(Ultimo1, nbLast);
    EnlazarAccionNavegador(Insertar1, nbInsert);
    EnlazarAccionNavegador(Eliminar1, nbDelete);
    EnlazarAccionNavegador(Editar1, nbEdit);
    EnlazarAccionNavegador(Grabar1, nbPost);
    EnlazarAccionNavegador(Cancelar1, nbCancel);
    EnlazarAccionNavegador(Refrescar1, nbRefresh);
    connect(Consulta1, &QAction::triggered, this, [this] { DBQbe1->Click(); });
    connect(Notas1, &QAction::triggered, this, [this] { NotasVelkor->Click(); });

    FStatusLink = std::make_unique<TStatusLink>(this);
    FStatusLink->SetDataSource(dtsFrm);
    dtsFrm->OnDataChange = [this](TDataSource*, TField* field) { dtsFrmDataChange(this, field); };
    ActualizarEstado();
}

TfrmFormaMaestro::~TfrmFormaMaestro()
{
    // No handler of a half-destroyed form may run while the data source lets go.
    FDtsFrm->OnDataChange = nullptr;
    // Members are destroyed in reverse order of declaration, so FAccionesNavegador would go before
    // the link, whose callbacks walk that list. The link is therefore released here, while
    // everything it touches still exists.
    FStatusLink.reset();
}

// Makes a menu action do the same as a navigator button, and records the pair so that
// ActualizarEstado can copy the button's enabled state to the action.
void TfrmFormaMaestro::EnlazarAccionNavegador(QAction* action, TNavigateBtn button)
{
    connect(action, &QAction::triggered, this, [this, button] {
        // Asked again at the click, since the action's own state is only as fresh as the last
        // ActualizarEstado.
        if (VNvgdrFrm->ButtonEnabled(button)) VNvgdrFrm->BtnClick(button);
    });
    FAccionesNavegador.emplace_back(action, button);
}

bool TfrmFormaMaestro::CloseQuery()
{
    return ResolverCambiosPendientes() && TForm::CloseQuery();
}

// Nothing the clerk typed goes without the clerk's word.
bool TfrmFormaMaestro::ResolverCambiosPendientes()
{
    TDataSet* ds = dtsFrm->DataSet();
    if (!ds || (ds->State() != dsEdit && ds->State() != dsInsert)) return true;
    if (!isVisible()) return true;  // no window to ask in: the record goes with the form
    const bool release = ClosingForRelease();
    const TMsgDlgButtons buttons = release ? TMsgDlgButtons {mbYes, mbNo} : TMsgDlgButtons {mbYes, mbNo, mbCancel};
    // Only a failed post during a release comes round again; every other path returns.
    for (;;) {
        const TModalResult answer = Application->MessageDlg(
            QStringLiteral("El registro tiene cambios sin grabar. ¿Desea grabarlos?"), mtConfirmation, buttons);
        if (answer == mrYes) {
            if (VNvgdrFrm->BtnClick(nbPost)) return true;
            if (!release) return false;  // the error has been shown; the record stays for correction
            continue;  // the form goes anyway: grabar again or let the record go
        }
        // During a release, an answer other than Sí counts as No, because the form cannot stay
        // open.
        if (answer == mrNo || release) {
            // What is typed and not yet written goes too: nothing of it is checked.
            Application->Dispatch([ds] { ds->Cancel(); });
            return true;
        }
        return false;
    }
}

void TfrmFormaMaestro::CambiarAltura(int Alto)
{
    SetClientHeight(Alto);
}

void TfrmFormaMaestro::CambiarTamano(int Ancho, int Alto)
{
    resize(Ancho, Alto);
}

// Relies on FEmpresas and the selector's items sharing the same indexes, as LlenarEmpresas builds
// them; an index of -1 gives 0.
int TfrmFormaMaestro::EmpresaActual() const
{
    const int i = cmbEmpresa->ItemIndex();
    return i >= 0 && i < int(FEmpresas.size()) ? FEmpresas[size_t(i)].Codigo : 0;
}

// Finds the user whatever the letter case of the logon name, and returns an empty text when there
// is no such user or the type is null.
QString TfrmFormaMaestro::LeerTipoUsuario()
{
    const QString sql = QStringLiteral("SELECT TIP_USUA FROM GN_USUAR WHERE UPPER(COD_USUA) = UPPER(:P_COD_USUA)");
    TParams params;
    params.ParseSQL(sql);
    params.ParamByName(QStringLiteral("P_COD_USUA")).SetAsString(gStParUsu);
    const TDataPacket packet = DCOMCnction->AppServer()->GetRecords(kProveedor, sql, params);
    if (packet.Rows.empty() || packet.Rows.front().front().IsEmptyOrNull()) return QString();
    return Trim(packet.Rows.front().front().AsString());
}

// Fills FEmpresas, the items and Codigos in step, so one index means the same company in all
// three. A null name becomes an empty text, so company 3 would show as "3 - ".
void TfrmFormaMaestro::LlenarEmpresas()
{
    const TDataPacket packet = DCOMCnction->AppServer()->GetRecords(
        kProveedor, QStringLiteral("SELECT COD_EMPR, NOM_EMPR FROM GN_EMPRE ORDER BY COD_EMPR"), TParams());
    FEmpresas.clear();
    cmbEmpresa->ClearItems();
    cmbEmpresa->Codigos().clear();
    for (const auto& row : packet.Rows) {
        TEmpresa e;
        e.Codigo = row[0].AsInteger();
        e.Nombre = row[1].IsEmptyOrNull() ? QString() : Trim(row[1].AsString());
        FEmpresas.push_back(e);
        cmbEmpresa->AddItem(QStringLiteral("%1 - %2").arg(e.Codigo).arg(e.Nombre));
        cmbEmpresa->Codigos().append(QString::number(e.Codigo));
    }
}

// Appends the company condition to the end of the statement. With COD_EMPR as the column, "SELECT
// * FROM T" gains " WHERE COD_EMPR = :P_COD_EMPR"; a statement that already has a WHERE gains "
// AND COD_EMPR = :P_COD_EMPR". FCondicionPuesta keeps a second call from appending it twice.
// Without a client dataset or a column name nothing changes, and FParamLlave stays empty.
void TfrmFormaMaestro::PrepararCondicionEmpresa()
{
    auto* cds = dynamic_cast<TClientDataSet*>(dtsFrm->DataSet());
    if (FCondicionPuesta || !cds || Trim(gStCampoLlave).isEmpty()) return;
    const QString column = Trim(gStCampoLlave);
    // The column name is the program's, but it becomes statement text: only a plain name passes.
    if (!IsIdentifier(column))
        throw EDatabaseError(QStringLiteral("Nombre de columna de empresa no válido: '%1'").arg(column));
    FParamLlave = QStringLiteral("P_") + column;
    const QString base = cds->CommandText();
    cds->Close();
    cds->SetCommandText(base + (HasWhere(base) ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ")) + column
                        + QStringLiteral(" = :") + FParamLlave);
    // Holds the place until cmbEmpresaChange sets the real code, just before it opens the dataset.
    cds->ParamByName(FParamLlave).SetAsInteger(0);
    FCondicionPuesta = true;
    if (DBQbe1->Dataset() == cds) {
        DBQbe1->Tag = 1;
        DBQbe1->Inicializar(false);
    }
}

// Chains the company selector, then the record's controls in the order findChildren returns them,
// then the grid. The controls must already exist, or they are left out of the chain.
void TfrmFormaMaestro::AjustarOrdenTabulacion()
{
    auto isContainer = [this](const QWidget* w) {
        if (w == ScBFrmContenido) return true;
        const char* cls = w->metaObject()->className();
        // Compares exact class names, not inheritance: a composite control derived from QFrame
        // must not pass as a container, or its inner parts would join the chain.
        return qstrcmp(cls, "QWidget") == 0 || qstrcmp(cls, "QFrame") == 0 || qstrcmp(cls, "QGroupBox") == 0;
    };
    QWidget* previous = cmbEmpresa;
    for (QWidget* w : ScBFrmContenido->findChildren<QWidget*>()) {
        // Inner parts of composite controls (a spin box's text) follow their control.
        if (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() || !w->parentWidget()
            || !isContainer(w->parentWidget()))
            continue;
        QWidget::setTabOrder(previous, w);
        previous = w;
    }
    QWidget::setTabOrder(previous, DBGFrm);
}

void TfrmFormaMaestro::FormCreate(TObject* /*Sender*/)
{
    // Must come first: the user's type and the company list are both read through this connection.
    DCOMCnction->Open();
    gStCodiUsua = gStParUsu;
    gStPassUsua = gStParPas;
    gStCodiEmpr = gStParEmp;
    gStTipoUsuario = LeerTipoUsuario();
    NotasVelkor->SetUsuario(gStCodiUsua);

    LlenarEmpresas();
    PrepararCondicionEmpresa();
    AjustarOrdenTabulacion();

    // With companies 1, 3 and 7, a logon company of "3" selects index 1, while "9" or an empty
    // text keeps index 0. An empty list gives -1, hence company code 0.
    int index = FEmpresas.empty() ? -1 : 0;
    int32_t logon;
    if (TryStrToInt(Trim(gStParEmp), logon))
        for (size_t i = 0; i < FEmpresas.size(); ++i)
            if (FEmpresas[i].Codigo == logon) index = int(i);
    cmbEmpresa->SetItemIndex(index);
    // The call is virtual, so a derived form's own handler runs for the initial company too.
    cmbEmpresaChange(cmbEmpresa);
}

void TfrmFormaMaestro::cmbEmpresaChange(TObject* /*Sender*/)
{
    Application->Tag = EmpresaActual();
    // EmpresaElegida compares later choices with this index and returns to it when a pending edit
    // is refused.
    FEmpresaIndex = cmbEmpresa->ItemIndex();
    TDataSet* ds = dtsFrm->DataSet();
    if (!ds) return;
    // Closed first so that Open runs the statement again with the new parameter value. A dataset
    // without the company condition is simply reopened.
    ds->Close();
    if (!FParamLlave.isEmpty())
        if (auto* cds = dynamic_cast<TClientDataSet*>(ds))
            cds->ParamByName(FParamLlave).SetAsInteger(int32_t(Application->Tag));
    ds->Open();
}

void TfrmFormaMaestro::EmpresaElegida()
{
    // Choosing the same company again must not reopen the dataset, which would lose the current
    // record.
    if (cmbEmpresa->ItemIndex() == FEmpresaIndex) return;
    TDataSet* ds = dtsFrm->DataSet();
    if (ds && ds->Active()) {
        try {
            ds->CheckBrowseMode();  // the record being edited belongs to the company left
        } catch (...) {
            // The dataset still shows the former company, so the selector goes back to it before
            // the error travels on.
            cmbEmpresa->SetItemIndex(FEmpresaIndex);
            throw;
        }
    }
    // Also set in the base handler; setting it here lets an override that reads Application->Tag
    // before calling the base find the new company.
    Application->Tag = EmpresaActual();
    cmbEmpresaChange(cmbEmpresa);
}

void TfrmFormaMaestro::dtsFrmDataChange(TObject* /*Sender*/, TField* /*Field*/)
{
    ActualizarEstado();
}

void TfrmFormaMaestro::ActualizarEstado()
{
    TDataSet* ds = dtsFrm->DataSet();
    const TDataSetState state = ds ? ds->State() : dsInactive;
    switch (state) {
    case dsInactive:
        LblEstado->setText(QStringLiteral("Sin datos"));
        break;
    case dsEdit:
        LblEstado->setText(QStringLiteral("Editando"));
        break;
    case dsInsert:
        LblEstado->setText(QStringLiteral("Insertando"));
        break;
    default:
        LblEstado->setText(QStringLiteral("Consultando"));
        break;
    }
    // The order matters: the inactive case also covers a null dataset, which the later branches
    // would dereference, and insertion is tested before IsEmpty so that a first record in an empty
    // dataset reads "Registro nuevo".
    if (state == dsInactive) LblRegistro->clear();
    else if (state == dsInsert) LblRegistro->setText(QStringLiteral("Registro nuevo"));
    else if (ds->IsEmpty()) LblRegistro->setText(QStringLiteral("Sin registros"));
    else LblRegistro->setText(QStringLiteral("Registro %1 de %2").arg(ds->RecNo()).arg(ds->RecordCount()));
    // Disabling an action also silences its keyboard shortcut, so the keys obey the navigator as
    // the menu does.
    for (const auto& [action, button] : FAccionesNavegador) action->setEnabled(VNvgdrFrm->ButtonEnabled(button));
}
