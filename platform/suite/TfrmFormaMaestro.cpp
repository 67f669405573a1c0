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

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {
const QString kProveedor = QStringLiteral("DtsPTemporal");

bool IsIdentifier(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(s).hasMatch();
}

bool HasWhere(const QString& sql)
{
    static const QRegularExpression re(QStringLiteral("\\bWHERE\\b"), QRegularExpression::CaseInsensitiveOption);
    return re.match(sql).hasMatch();
}

QLabel* BuddyLabel(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}
}  // namespace

// Follows dtsFrm after the controls bound to it (it joins last), for the status line and the
// Registro menu.
class TfrmFormaMaestro::TStatusLink : public TDataLink {
public:
    explicit TStatusLink(TfrmFormaMaestro* form) : FForm(form) {}

protected:
    void ActiveChanged() override { FForm->ActualizarEstado(); }
    void StateChanged() override { FForm->ActualizarEstado(); }
    void DataSetChanged() override { FForm->ActualizarEstado(); }
    void DataSetScrolled() override { FForm->ActualizarEstado(); }

private:
    TfrmFormaMaestro* FForm;
};

TfrmFormaMaestro::TfrmFormaMaestro(TComponent* AOwner, const QString& formName)
    : TForm(AOwner), FDtsFrm(std::make_unique<TDataSource>()),
      FConnection(std::make_unique<SDCOMConnection>(formName + QStringLiteral(".DCOMCnction")))
{
    Name = formName;
    dtsFrm = FDtsFrm.get();
    DCOMCnction = FConnection.get();
    resize(874, 604);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 2, 4, 0);
    root->setSpacing(4);

    // Tool row
    auto* tools = new QHBoxLayout;
    tools->setSpacing(6);
    cmbEmpresa = new TVsCmbCodigo(this);
    cmbEmpresa->Name = QStringLiteral("cmbEmpresa");
    // Narrow enough for the tool row to fit a window of 800 pixels; wider windows give it the rest.
    cmbEmpresa->setMinimumWidth(100);
    cmbEmpresa->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    cmbEmpresa->SetDropDownCount(15);
    cmbEmpresa->setToolTip(QStringLiteral("Empresa"));
    cmbEmpresa->OnClick = [this](TObject*) { EmpresaElegida(); };
    LblEmpresa = BuddyLabel(QStringLiteral("&Empresa:"), cmbEmpresa, this);
    tools->addWidget(LblEmpresa);
    tools->addWidget(cmbEmpresa, 1);
    tools->addSpacing(8);
    VNvgdrFrm = new TVNavegador(this);
    VNvgdrFrm->Name = QStringLiteral("VNvgdrFrm");
    VNvgdrFrm->SetFlat(true);
    // As wide as its ten buttons ask: a narrower navigator lays them over one another.
    VNvgdrFrm->setFixedHeight(26);
    VNvgdrFrm->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    VNvgdrFrm->SetDataSource(dtsFrm);
    tools->addWidget(VNvgdrFrm);
    DBQbe1 = new TVSDBQbe(this);
    DBQbe1->Name = QStringLiteral("DBQbe1");
    DBQbe1->SetFlat(true);
    tools->addWidget(DBQbe1);
    NotasVelkor = new TVNotas(this);
    NotasVelkor->Name = QStringLiteral("NotasVelkor");
    NotasVelkor->SetFlat(true);
    NotasVelkor->setText(QStringLiteral("Notas"));
    NotasVelkor->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    NotasVelkor->SetRemoteServer(DCOMCnction);
    NotasVelkor->SetForma(formName);
    tools->addWidget(NotasVelkor);
    tools->addSpacing(8);
    spbPreview = new TSpeedButton(this);
    spbPreview->Name = QStringLiteral("spbPreview");
    spbPreview->SetCaption(QStringLiteral("Vista previa"));
    spbPreview->SetHint(QStringLiteral("Vista preliminar del reporte"));
    spbPreview->SetFlat(true);
    tools->addWidget(spbPreview);
    spbReporte = new TSpeedButton(this);
    spbReporte->Name = QStringLiteral("spbReporte");
    spbReporte->SetCaption(QStringLiteral("Imprimir"));
    spbReporte->SetHint(QStringLiteral("Imprimir el reporte"));
    spbReporte->SetFlat(true);
    tools->addWidget(spbReporte);
    root->addLayout(tools);

    // The record above, the list below
    SplFrm = new QSplitter(Qt::Vertical, this);
    SplFrm->setChildrenCollapsible(false);
    ScBFrm = new QScrollArea(SplFrm);
    ScBFrm->setObjectName(QStringLiteral("ScBFrm"));
    ScBFrm->setWidgetResizable(true);
    ScBFrm->setFocusPolicy(Qt::NoFocus);
    ScBFrmContenido = new QWidget;
    ScBFrmContenido->setObjectName(QStringLiteral("ScBFrmContenido"));
    ScBFrm->setWidget(ScBFrmContenido);
    DBGFrm = new TVelkorDBgrid(SplFrm);
    DBGFrm->Name = QStringLiteral("DBGFrm");
    DBGFrm->setObjectName(QStringLiteral("DBGFrm"));
    DBGFrm->SetDataSource(dtsFrm);
    SplFrm->addWidget(ScBFrm);
    SplFrm->addWidget(DBGFrm);
    SplFrm->setStretchFactor(0, 3);
    SplFrm->setStretchFactor(1, 2);
    SplFrm->setSizes({300, 200});
    root->addWidget(SplFrm, 1);

    // Audit panel
    pnlAuditor = new QFrame(this);
    pnlAuditor->setObjectName(QStringLiteral("pnlAuditor"));
    pnlAuditor->setFrameShape(QFrame::StyledPanel);
    auto* audit = new QHBoxLayout(pnlAuditor);
    audit->setContentsMargins(6, 2, 6, 2);
    auto makeAudit = [&](const QString& caption, const QString& field, int width) {
        auto* edit = new TDBEdit(pnlAuditor);
        edit->SetDataSource(dtsFrm);
        edit->SetDataField(field);
        edit->SetReadOnly(true);
        edit->SetTabStop(false);
        edit->setFixedWidth(width);
        edit->SetColor(palette().color(QPalette::Window));
        audit->addWidget(BuddyLabel(caption, edit, pnlAuditor));
        audit->addWidget(edit);
        audit->addSpacing(10);
        return edit;
    };
    DBEUsuario = makeAudit(QStringLiteral("Usuario:"), QStringLiteral("ACT_USUA"), 110);
    DBEUsuario->Name = QStringLiteral("DBEUsuario");
    DBEHora = makeAudit(QStringLiteral("Fecha y hora:"), QStringLiteral("ACT_HORA"), 150);
    DBEHora->Name = QStringLiteral("DBEHora");
    DBEEstado = makeAudit(QStringLiteral("Estado:"), QStringLiteral("ACT_ESTA"), 40);
    DBEEstado->Name = QStringLiteral("DBEEstado");
    audit->addStretch();
    root->addWidget(pnlAuditor);

    StbFrm = new QStatusBar(this);
    StbFrm->setSizeGripEnabled(false);
    LblEstado = new QLabel(StbFrm);
    LblRegistro = new QLabel(StbFrm);
    StbFrm->addWidget(LblEstado, 1);
    StbFrm->addPermanentWidget(LblRegistro);
    root->addWidget(StbFrm);

    // Menus
    MnuFrm = new QMenuBar(this);
    root->setMenuBar(MnuFrm);
    Archivo1 = MnuFrm->addMenu(QStringLiteral("&Archivo"));
    Imprimir3 = new TMenuItem(new QAction(this), this);
    Imprimir3->Name = QStringLiteral("Imprimir3");
    Imprimir3->SetCaption(QStringLiteral("&Vista preliminar"));
    Imprimir1 = new TMenuItem(new QAction(this), this);
    Imprimir1->Name = QStringLiteral("Imprimir1");
    Imprimir1->SetCaption(QStringLiteral("&Imprimir..."));
    Imprimir1->SetShortCut(QKeySequence(Qt::CTRL | Qt::Key_P));
    Archivo1->addAction(Imprimir3->Action());
    Archivo1->addAction(Imprimir1->Action());
    addAction(Imprimir1->Action());

    Registro1 = MnuFrm->addMenu(QStringLiteral("&Registro"));
    AccionNavegador(QStringLiteral("&Primero"), nbFirst, QKeySequence(Qt::ALT | Qt::Key_Home));
    AccionNavegador(QStringLiteral("&Anterior"), nbPrior, QKeySequence(Qt::ALT | Qt::Key_PageUp));
    AccionNavegador(QStringLiteral("&Siguiente"), nbNext, QKeySequence(Qt::ALT | Qt::Key_PageDown));
    AccionNavegador(QStringLiteral("Ú&ltimo"), nbLast, QKeySequence(Qt::ALT | Qt::Key_End));
    Registro1->addSeparator();
    AccionNavegador(QStringLiteral("&Insertar"), nbInsert, QKeySequence(Qt::CTRL | Qt::Key_N));
    AccionNavegador(QStringLiteral("&Eliminar"), nbDelete, QKeySequence(Qt::CTRL | Qt::Key_Delete));
    AccionNavegador(QStringLiteral("E&ditar"), nbEdit, QKeySequence(Qt::Key_F2));
    AccionNavegador(QStringLiteral("&Grabar"), nbPost, QKeySequence(Qt::CTRL | Qt::Key_S));
    AccionNavegador(QStringLiteral("&Cancelar"), nbCancel, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    AccionNavegador(QStringLiteral("&Refrescar"), nbRefresh, QKeySequence(Qt::Key_F5));
    Registro1->addSeparator();
    QAction* query = Registro1->addAction(QStringLiteral("C&onsulta por ejemplo..."));
    query->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(query, &QAction::triggered, this, [this] { DBQbe1->Click(); });
    addAction(query);
    QAction* notes = Registro1->addAction(QStringLiteral("&Notas..."));
    connect(notes, &QAction::triggered, this, [this] { NotasVelkor->Click(); });

    FStatusLink = std::make_unique<TStatusLink>(this);
    FStatusLink->SetDataSource(dtsFrm);
    dtsFrm->OnDataChange = [this](TDataSource*, TField* field) { dtsFrmDataChange(this, field); };
    ActualizarEstado();
}

TfrmFormaMaestro::~TfrmFormaMaestro()
{
    // No handler of a half-destroyed form may run while the data source lets go.
    FDtsFrm->OnDataChange = nullptr;
    FStatusLink.reset();
}

QAction* TfrmFormaMaestro::AccionNavegador(const QString& caption, TNavigateBtn button, const QKeySequence& key)
{
    QAction* action = Registro1->addAction(caption);
    action->setShortcut(key);
    connect(action, &QAction::triggered, this, [this, button] {
        if (VNvgdrFrm->ButtonEnabled(button)) VNvgdrFrm->BtnClick(button);
    });
    addAction(action);
    FAccionesNavegador.emplace_back(action, button);
    return action;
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
    const TMsgDlgButtons buttons = release ? TMsgDlgButtons{mbYes, mbNo} : TMsgDlgButtons{mbYes, mbNo, mbCancel};
    for (;;) {
        const TModalResult answer = Application->MessageDlg(
            QStringLiteral("El registro tiene cambios sin grabar. ¿Desea grabarlos?"), mtConfirmation, buttons);
        if (answer == mrYes) {
            if (VNvgdrFrm->BtnClick(nbPost)) return true;
            if (!release) return false;  // the error has been shown; the record stays for correction
            continue;                    // the form goes anyway: grabar again or let the record go
        }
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

int TfrmFormaMaestro::EmpresaActual() const
{
    const int i = cmbEmpresa->ItemIndex();
    return i >= 0 && i < int(FEmpresas.size()) ? FEmpresas[size_t(i)].Codigo : 0;
}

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

void TfrmFormaMaestro::PrepararCondicionEmpresa()
{
    auto* cds = dynamic_cast<TClientDataSet*>(dtsFrm->DataSet());
    if (FCondicionPuesta || !cds || Trim(gStCampoLlave).isEmpty()) return;
    const QString column = Trim(gStCampoLlave);
    // The column name is the program's, but it becomes statement text: only a plain name passes.
    if (!IsIdentifier(column)) throw EDatabaseError(QStringLiteral("Nombre de columna de empresa no válido: '%1'").arg(column));
    FParamLlave = QStringLiteral("P_") + column;
    const QString base = cds->CommandText();
    cds->Close();
    cds->SetCommandText(base + (HasWhere(base) ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ")) + column +
                        QStringLiteral(" = :") + FParamLlave);
    cds->ParamByName(FParamLlave).SetAsInteger(0);
    FCondicionPuesta = true;
    if (DBQbe1->Dataset() == cds) {
        DBQbe1->Tag = 1;
        DBQbe1->Inicializar(false);
    }
}

void TfrmFormaMaestro::AjustarOrdenTabulacion()
{
    auto isContainer = [this](const QWidget* w) {
        if (w == ScBFrmContenido) return true;
        const char* cls = w->metaObject()->className();
        return qstrcmp(cls, "QWidget") == 0 || qstrcmp(cls, "QFrame") == 0 || qstrcmp(cls, "QGroupBox") == 0;
    };
    QWidget* previous = cmbEmpresa;
    for (QWidget* w : ScBFrmContenido->findChildren<QWidget*>()) {
        // Inner parts of composite controls (a spin box's text) follow their control.
        if (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() || !w->parentWidget() || !isContainer(w->parentWidget()))
            continue;
        QWidget::setTabOrder(previous, w);
        previous = w;
    }
    QWidget::setTabOrder(previous, DBGFrm);
}

void TfrmFormaMaestro::FormCreate(TObject* /*Sender*/)
{
    DCOMCnction->Open();
    gStCodiUsua = gStParUsu;
    gStPassUsua = gStParPas;
    gStCodiEmpr = gStParEmp;
    gStTipoUsuario = LeerTipoUsuario();
    NotasVelkor->SetUsuario(gStCodiUsua);

    LlenarEmpresas();
    PrepararCondicionEmpresa();
    AjustarOrdenTabulacion();

    int index = FEmpresas.empty() ? -1 : 0;
    int32_t logon;
    if (TryStrToInt(Trim(gStParEmp), logon))
        for (size_t i = 0; i < FEmpresas.size(); ++i)
            if (FEmpresas[i].Codigo == logon) index = int(i);
    cmbEmpresa->SetItemIndex(index);
    cmbEmpresaChange(cmbEmpresa);
}

void TfrmFormaMaestro::cmbEmpresaChange(TObject* /*Sender*/)
{
    Application->Tag = EmpresaActual();
    FEmpresaIndex = cmbEmpresa->ItemIndex();
    TDataSet* ds = dtsFrm->DataSet();
    if (!ds) return;
    ds->Close();
    if (!FParamLlave.isEmpty())
        if (auto* cds = dynamic_cast<TClientDataSet*>(ds)) cds->ParamByName(FParamLlave).SetAsInteger(int32_t(Application->Tag));
    ds->Open();
}

void TfrmFormaMaestro::EmpresaElegida()
{
    if (cmbEmpresa->ItemIndex() == FEmpresaIndex) return;
    TDataSet* ds = dtsFrm->DataSet();
    if (ds && ds->Active()) {
        try {
            ds->CheckBrowseMode();  // the record being edited belongs to the company left
        } catch (...) {
            cmbEmpresa->SetItemIndex(FEmpresaIndex);
            throw;
        }
    }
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
    case dsInactive: LblEstado->setText(QStringLiteral("Sin datos")); break;
    case dsEdit: LblEstado->setText(QStringLiteral("Editando")); break;
    case dsInsert: LblEstado->setText(QStringLiteral("Insertando")); break;
    default: LblEstado->setText(QStringLiteral("Consultando")); break;
    }
    if (state == dsInactive) LblRegistro->clear();
    else if (state == dsInsert) LblRegistro->setText(QStringLiteral("Registro nuevo"));
    else if (ds->IsEmpty()) LblRegistro->setText(QStringLiteral("Sin registros"));
    else LblRegistro->setText(QStringLiteral("Registro %1 de %2").arg(ds->RecNo()).arg(ds->RecordCount()));
    for (const auto& [action, button] : FAccionesNavegador) action->setEnabled(VNvgdrFrm->ButtonEnabled(button));
}
