// The window's creation: the program's globals, the binding of the screen, the statements it
// sends in order, the Windows password emptied, and a creation that cannot reach its database.
// The record controls' lists, values and placement, and the other components' settings.

#include "ScreenFixture.h"
#include "support/ListeningSocket.h"

#include <functional>

#include "platform/components/TVInfoAyuda.h"
#include "platform/report/TReportPreview.h"
#include "platform/suite/TMenuItem.h"
#include "platform/ui/TPrinter.h"
#include "reports/RNmRuvel.h"

#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>

#include <algorithm>
#include <functional>

namespace {

// Checks the payment screen as it stands right after creation. In the plain tests the fixture has
// already loaded the form when the body starts, and globals, datasets, traced opens and control
// settings are compared with literal values, so they depend on the demo records as well as on the
// layout. A deferred variant leaves the load to the body, where a parameterized case spoils one
// connection argument and the exception is examined. A second parameterized set clicks the report
// commands and reads the orientation back from the report form; the printer is shared state, so
// its teardown restores it.
const QString kCaption = QStringLiteral("NÓMINA - SUBSIDIOS - Pagos Subsidios UVR");

class ScreenCreation : public ScreenTest { };

TEST_F(ScreenCreation, SetsTheProgramsGlobalsAndBindsTheScreenToThePaymentRecords)
{
    EXPECT_EQ(QStringLiteral("VNmRuvel"), gStNombProg);
    EXPECT_EQ(3, int(gByParametro));
    EXPECT_EQ(QStringLiteral("COD_EMPR"), gStCampoLlave);
    EXPECT_EQ(user, gStCodiUsua);
    EXPECT_EQ(user, form->CodiUsua());
    EXPECT_EQ(QStringLiteral("A"), gStTipoUsuario);
    EXPECT_EQ(1, int(Application->Tag));

    // The casts give both sides the same pointer type: what is compared is the identity of the
    // dataset, not its contents.
    EXPECT_EQ(static_cast<TDataSet*>(dm->QryNmRuvel), form->dtsFrm->DataSet());
    EXPECT_EQ(static_cast<TClientDataSet*>(dm->QryNmRuvel), form->DBQbe1->Dataset());
    // Bound before the base creation, which then added the company condition to its base statement.
    EXPECT_EQ(QStringLiteral("SELECT * FROM NM_RUVEL\n WHERE COD_EMPR = :P_COD_EMPR"), form->DBQbe1->SentenciaBase());
    EXPECT_EQ(1, int(form->DBQbe1->Tag));
    EXPECT_EQ(user, form->VNtsNroCont->Usuario());

    EXPECT_TRUE(dm->QryNmRuvel->Active());
    // Three is the number of demo records of company 1, the company the screen starts with; a demo
    // record added to that company changes it.
    EXPECT_EQ(3, dm->QryNmRuvel->RecordCount());
    // The first data change replaced the layout's 2006 with the record's year.
    EXPECT_EQ(QStringLiteral("2024"), form->EdtAno->Text());
    EXPECT_EQ(QStringList(), shown);
}

TEST_F(ScreenCreation, OpensTheCompanysDataThenTheUsersAndTheDocumentServicesRows)
{
    // No mark is set in this test, so the opens read here are those of the load itself. Parameter
    // types count as much as the order: company 1 goes as Integer to the first two providers, but
    // as Smallint to DtsGnEmpre and DtsPGnWebse.
    const QStringList providers = {"DtsPNmRuvel", "DtsPNmPauvr", "DtsGnEmpre", "DtsPGnUsuari", "DtsPGnWebse"};
    EXPECT_EQ((QStringList {"DtsPNmRuvel P_COD_EMPR=Integer:1", "DtsPNmPauvr P_COD_EMPR=Integer:1",
                            "DtsGnEmpre PSM_COD_EMPR=Smallint:1", "DtsPGnUsuari P_COD_USUA=String:" + user,
                            "DtsPGnWebse P_COD_EMPR=Smallint:1"}),
              OpensSinceMark(providers));
    for (SClientDataSet* ds : {dm->QryNmPauvr, dm->QryGnEmpre, dm->QryGnUsuar, dm->QryGnWebse})
        EXPECT_TRUE(ds->Active()) << ds->Name().toStdString();
    // The rate of company 1 in the UVR parameters. A new record takes its TAS_EMPR from here, so
    // other screen tests rely on the same 4.5.
    EXPECT_EQ(QStringLiteral("4.5"), dm->QryNmPauvrTAS_EMPR->AsString());
    EXPECT_EQ(QStringLiteral("DEMOUNO"), dm->QryGnEmpreINI_EMPR->AsString().trimmed());
    EXPECT_EQ(user, dm->QryGnUsuarUSU_WIND->AsString());
    EXPECT_EQ(1001.0, dm->QryGnUsuarCOD_EMPL->AsFloat());
    EXPECT_FALSE(dm->QryGnWebseRUT_CONT->AsString().isEmpty());
}

// With DeferLoad true the fixture prepares the database but leaves the form unloaded, so that the
// test body can call the load itself with altered arguments.
class ScreenCreationDeferred : public ScreenTest {
protected:
    bool DeferLoad() const override { return true; }
};

// A database the load cannot reach, and the start of what the host is told.
struct UnreachableCase {
    const char* name;
    // Edits the load's arguments in place. They arrive with working values, so a case touches just
    // the one that must fail; folder is the test's temporary directory.
    std::function<void(QString& protocol, QString& alias, QString& server, QString& password, const QString& folder)>
        change;
    // Builds the expected text after the change has run, so it receives the altered alias and
    // server rather than the working ones.
    std::function<QString(const QString& alias, const QString& server, const QString& user)> message;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name; without
// it a failure would show the raw bytes of the struct.
void PrintTo(const UnreachableCase& c, std::ostream* os)
{
    *os << c.name;
}

// WithParamInterface adds GetParam() to a fixture that already has its own base, which
// TestWithParam could not do without a second ::testing::Test.
class ScreenUnreachable : public ScreenCreationDeferred, public ::testing::WithParamInterface<UnreachableCase> { };

TEST_P(ScreenUnreachable, TheLoadFailsWithAClearMessageAndLeavesNoWindow)
{
    // Local copies, because the case changes them through references; the fixture's own dbPath and
    // database keep their working values.
    QString protocol = database->Protocol(), alias = dbPath, server = database->Server(), password = TestDb::Password();
    GetParam().change(protocol, alias, server, password, dir.path());
    try {
        CNmRuvel::VNuLoadDll(protocol, alias, server, user, password, QStringLiteral("1"), QString(), QString());
        // This failure is not fatal: the checks after the try block still run and show what the
        // unexpected load left behind.
        ADD_FAILURE() << "the load did not fail";
    } catch (const Exception& e) {
        // The whole text is compared. For MissingDatabase the alias already ends in _no_existe,
        // and that longer name is expected in both places of the message.
        EXPECT_EQ(GetParam().message(alias, server, user), e.Message());
        // The password must not reach the host's message. In RefusedLogin this looks for the wrong
        // password that was sent, since the case has replaced the variable.
        EXPECT_EQ(-1, e.Message().indexOf(password));
    }
    // A load that throws must leave the global form pointer null, or the host would find a
    // half-created window behind it.
    EXPECT_EQ(nullptr, FrmNmRuvel);
    EXPECT_EQ(QStringList(), shown);  // the host reports it; nothing waits for a click
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("no-existe.db"))));
}

// Chooses the cases by the database in use: one for a database file, three for a server.
// GoogleTest calls this while registering the tests, before any fixture object exists, so the
// cases can only hold functions that receive their values later.
std::vector<UnreachableCase> UnreachableCases()
{
    if (!OnPostgres())
        return {{"MissingFile",
                 [](QString&, QString& alias, QString&, QString&, const QString& folder) {
                     // The folder exists and only the file is missing, so the failure comes from
                     // the file. An open that created missing files would succeed here and leave
                     // an empty database, which the test's last check rules out.
                     alias = folder + QStringLiteral("/no-existe.db");
                 },
                 [](const QString& alias, const QString&, const QString&) {
                     return QStringLiteral("No se puede abrir la base de datos %1: unable to open database file")
                         .arg(alias);
                 }}};
    return {
        {"MissingDatabase",
         [](QString&, QString& alias, QString&, QString&, const QString&) { alias += QStringLiteral("_no_existe"); },
         [](const QString& alias, const QString& server, const QString&) {
             // The marker %1 occurs twice and both take the alias. The arg() overload with several
             // strings fills all markers in one pass, so a percent sequence inside the alias is
             // not taken for another marker.
             return QStringLiteral("No se puede conectar a la base de datos %1 en %2: database \"%1\" does not exist")
                 .arg(alias, server);
         }},
        {"RefusedLogin",
         [](QString&, QString&, QString&, QString& password, const QString&) {
             // Database, server and user stay valid, so the connection gets as far as the login
             // and the refusal names the user.
             password = QStringLiteral("no-es-la-clave");
         },
         [](const QString& alias, const QString& server, const QString& user) {
             return QStringLiteral(
                        "No se puede conectar a la base de datos %1 en %2: password authentication failed for user \"%3\"")
                 .arg(alias, server, user);
         }},
        {"ServerDown",
         [](QString&, QString&, QString& server, QString&, const QString&) {
             // A port of this machine on which nothing listens.
             server = QStringLiteral("127.0.0.1:%1").arg(ListeningSocket::ClosedPort());
         },
         [](const QString& alias, const QString& server, const QString&) {
             // PostgreSQL's client library breaks this text before "Is the server running"; the
             // expected message has it on one line, with a single space there.
             return QStringLiteral(
                        "No se puede conectar a la base de datos %1 en %2: Connection refused Is the server running on that "
                        "host and accepting TCP/IP connections?")
                 .arg(alias, server);
         }},
    };
}

// The returned name becomes part of the test's name, so a case name must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Screen, ScreenUnreachable, ::testing::ValuesIn(UnreachableCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the layout (the tables of the record view and the list: ScreenLayoutTest.cpp)

TEST_F(ScreenCreation, TheOtherRecordControlsHaveTheirBindingsAndSettings)
{
    // Notes on the contract
    EXPECT_EQ(static_cast<TDataSet*>(dm->QryNmRuvel), form->VNtsNroCont->DataSet());
    EXPECT_EQ(QStringLiteral("NRO_CONT"), form->VNtsNroCont->Campo());
    EXPECT_EQ(QStringLiteral("PAGOS SUBSIDIOS UVR"), form->VNtsNroCont->TituloForma());
    EXPECT_EQ(QStringLiteral("FrmNmRuvel"), form->VNtsNroCont->Forma());
    EXPECT_TRUE(form->VNtsNroCont->Flat());
    EXPECT_EQ(QStringLiteral("C-0101"), form->VNtsNroCont->ValorLlave());

    // The request lookup's definition
    TVPField* lupa = form->VpfCodEmpl;
    EXPECT_EQ(QStringLiteral("Lupa de Ayuda"), lupa->Hint());
    EXPECT_EQ((QStringList {"RMT_SOUV", "COD_EMPL", "NRO_CONT"}), lupa->Variables().List());
    EXPECT_EQ((QStringList {"RMT_SOUV", "COD_EMPL", "NRO_CONT"}), lupa->Destino().List());
    // The leading space belongs to the expected title.
    EXPECT_EQ(QStringLiteral(" Lista de Solicitudes"), lupa->Titulo());
    EXPECT_EQ((QStringList {"Registro", "Código Empleado", "Nro. Contrato", "Apellidos", "Nombres", "Codigo Interno"}),
              lupa->Titulos().List());
    EXPECT_EQ(static_cast<TDataSet*>(dm->QryNmRuvel), lupa->DataSet());
    EXPECT_EQ(QStringLiteral("DBVelkor"), lupa->DataBaseName());
    EXPECT_EQ(0, int(lupa->Tag));
    // Converting to bool only shows that some handler is assigned, not which one.
    EXPECT_TRUE(bool(lupa->OnClick));

    // Request state: the list of the data module's states, the key stored
    EXPECT_EQ(form->dtsFrm, form->DBCbxEstado->DataSource());
    EXPECT_EQ(QStringLiteral("EST_SOLI"), form->DBCbxEstado->DataField());
    EXPECT_EQ(dm->DtsEstado, form->DBCbxEstado->ListSource());
    EXPECT_EQ(QStringLiteral("COD_ESTA"), form->DBCbxEstado->KeyField());
    EXPECT_EQ(QStringLiteral("NOM_ESTA"), form->DBCbxEstado->ListField());
    QStringList states;
    // Reads the texts the combo box really offers, the NOM_ESTA values. The record stores the
    // COD_ESTA key instead: "P" in EST_SOLI shows as "Pendiente".
    for (int i = 0; i < form->DBCbxEstado->count(); ++i) states << form->DBCbxEstado->itemText(i);
    EXPECT_EQ((QStringList {"Pendiente", "Aprobado", "Rechazado", "Inactivo"}), states);
    EXPECT_EQ(QStringLiteral("Pendiente"), form->DBCbxEstado->Text());
    EXPECT_TRUE(form->DBCbxEstado->isEnabled());  // the record is in "P"

    // Month names shown, 1 to 12 stored
    EXPECT_EQ(QStringLiteral("MES_PAGO"), form->DBCmbMesPago->DataField());
    EXPECT_EQ((QStringList {"ENERO", "FEBRERO", "MARZO", "ABRIL", "MAYO", "JUNIO", "JULIO", "AGOSTO", "SEPTIEMBRE",
                            "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"}),
              form->DBCmbMesPago->Items());
    // Items and codes pair up by position, so both lists must keep the same length and order:
    // "ENERO" is the first item and stands for "1".
    EXPECT_EQ((QStringList {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}),
              form->DBCmbMesPago->Codigos());
    EXPECT_EQ(QStringLiteral("ENERO"), form->DBCmbMesPago->currentText());

    // The year's spin edit, not bound, over the year's data edit
    EXPECT_EQ(1900, form->EdtAno->MinValue());
    EXPECT_EQ(2050, form->EdtAno->MaxValue());
    EXPECT_EQ(form->DBEAnoPago->geometry().topLeft(), form->EdtAno->geometry().topLeft());
    // childAt() returns the innermost widget at the point, which may be an inner part of the spin
    // edit, so a descendant is accepted too. If the data edit lay on top, neither condition would
    // hold. The point is in the panel's coordinates, as the spin edit's geometry is.
    QWidget* onTop = form->PnlPeriodo->childAt(form->EdtAno->geometry().center());
    EXPECT_TRUE(onTop == form->EdtAno || form->EdtAno->isAncestorOf(onTop));

    // The calculate button, its tool tip, and the filing data
    EXPECT_EQ(QStringLiteral("Calcular Subsidio"), form->BitBtnCalcular->Hint());
    EXPECT_EQ(QStringLiteral("Calcular Subsidio"), form->BitBtnCalcular->toolTip());
    EXPECT_TRUE(form->BitBtnCalcular->Flat());
    EXPECT_EQ(QStringLiteral("Contingencia"), form->DBCheckBox1->Caption());
    EXPECT_EQ(QStringLiteral("DtfIndCont"), form->DBCheckBox1->DataField());
    EXPECT_EQ(QStringLiteral("S"), form->DBCheckBox1->ValueChecked());
    EXPECT_EQ(QStringLiteral("N"), form->DBCheckBox1->ValueUnchecked());
    EXPECT_FALSE(form->DBCheckBox1->Checked());  // the first demo case's document is "N"
    // The background is compared with a role of the form's own palette, so the check does not
    // depend on a fixed colour.
    EXPECT_EQ(form->palette().color(QPalette::Midlight), form->DBEdit1->palette().color(QPalette::Base));
    EXPECT_EQ(QStringLiteral("Visualización de Archivos"), form->SpdBttnDocumentos->Caption());

    // The labels that become related-program links
    EXPECT_EQ(QStringLiteral("Identificación"), form->Label9->text());
    EXPECT_EQ(static_cast<QWidget*>(form->DBECodEmple), form->Label9->buddy());
    EXPECT_EQ(QStringLiteral("Nro. Contrato"), form->Label10->text());
    EXPECT_EQ(static_cast<QWidget*>(form->DBENroContr), form->Label10->buddy());
}

TEST_F(ScreenCreation, TheRecordViewHasItsThreeGroupsAndTheHeaderItsOrder)
{
    // Sharing this parent is what makes the groups' geometries comparable: each is relative to the
    // parent's corner.
    QWidget* content = form->ScBFrmContenido;
    for (QWidget* group : {static_cast<QWidget*>(form->PnlEncabezado), static_cast<QWidget*>(form->GrbSolicitud),
                           static_cast<QWidget*>(form->GrbPago)})
        EXPECT_EQ(content, group->parentWidget());
    // QRect::bottom() is the last row inside the rectangle, top + height - 1, so groups that touch
    // without overlapping still pass.
    EXPECT_LT(form->PnlEncabezado->geometry().bottom(), form->GrbSolicitud->geometry().top());
    EXPECT_LT(form->GrbSolicitud->geometry().bottom(), form->GrbPago->geometry().top());

    // The header from left to right
    QStringList byPosition;
    QList<QWidget*> header = {form->DBECasCont,  form->DBECodEmple, form->VNtsNroCont, form->DBENroContr,
                              form->DBENomEmple, form->DBERmtSouv,  form->VpfCodEmpl};
    // x() is relative to the parent, so the sort gives the visible order as long as the header
    // controls share one. Sorting and then comparing names makes a failure show the actual order.
    std::sort(header.begin(), header.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    for (QWidget* w : header) byPosition << w->objectName();
    EXPECT_EQ((QStringList {"DBECasCont", "DBECodEmple", "VNtsNroCont", "DBENroContr", "DBENomEmple", "DBERmtSouv",
                            "VpfCodEmpl"}),
              byPosition);

    // The payment group's panels, in their order
    QStringList panels;
    // QLabel derives from QFrame, so the search can return labels as well; the "Pnl" prefix keeps
    // the panels. The order is that of the parent's child list, not of the positions on screen,
    // and raising a panel would move it to the end.
    for (QFrame* p : form->GrbPago->findChildren<QFrame*>(QString(), Qt::FindDirectChildrenOnly))
        if (p->objectName().startsWith(QLatin1String("Pnl"))) panels << p->objectName();
    EXPECT_EQ((QStringList {"PnlPeriodo", "PnlFechaPago", "PnlTasas", "PnlSaldos", "PnlCalculo", "PnlRadicado"}),
              panels);
    EXPECT_TRUE(form->PnlCalculo->isAncestorOf(form->BitBtnCalcular));
    EXPECT_TRUE(form->PnlRadicado->isAncestorOf(form->DBCheckBox1));
    EXPECT_TRUE(form->PnlRadicado->isAncestorOf(form->SpdBttnDocumentos));
    EXPECT_TRUE(form->PnlFechaPago->isAncestorOf(form->VsFecPago));
    EXPECT_TRUE(form->GrbSolicitud->isAncestorOf(form->DBCbxEstado));
    EXPECT_TRUE(form->GrbSolicitud->isAncestorOf(form->VsFecha1));

    // Everything fits the width: no sideways scrolling of the record.
    EXPECT_LE(content->width(), form->ScBFrm->viewport()->width());
}

TEST_F(ScreenCreation, TheWindowTheGridAndTheInheritedComponentsAreSetUp)
{
    EXPECT_EQ(kCaption, form->Caption());
    EXPECT_EQ(kCaption, form->windowTitle());
    EXPECT_EQ(874, form->ClientWidth());
    EXPECT_EQ(604, form->ClientHeight());

    // The company's short name, looked up in the company data (the current row's lookup was taken
    // when the records opened, before the company change reopened that data).
    EXPECT_EQ(QStringLiteral("DEMOUNO"), form->DBGFrm->model()->index(1, 11).data().toString().trimmed());

    EXPECT_TRUE(form->DBQbe1->SQLUpperCase());
    EXPECT_EQ(QStringLiteral("PAGOS SUBSIDIOS UVR"), form->NotasVelkor->TituloForma());
    EXPECT_EQ(QStringLiteral("FrmNmRuvel"), form->NotasVelkor->Forma());
    EXPECT_EQ(QStringList(), form->VNvgdrFrm->Hints());
    EXPECT_EQ(QStringLiteral("Insertar registro"), form->VNvgdrFrm->Hint(nbInsert));  // the button's own
    EXPECT_TRUE(bool(form->VNvgdrFrm->OnClick));
    EXPECT_EQ(QStringLiteral("{B7E5A294-38F7-490E-807C-58303A87C39C}"), form->DCOMCnction->ServerGUID());
    EXPECT_EQ(QStringLiteral("VNmRuvel.VNmRuvelDmr"), form->DCOMCnction->ServerName());
    EXPECT_EQ(QStringLiteral("FrmNmRuvel.DCOMCnction"), form->DCOMCnction->Name());
    // Looking up the full name, form prefix included, must return this very object, because it is
    // also the remote server of the payment records.
    EXPECT_EQ(form->DCOMCnction, SDCOMConnection::FindConnection(QStringLiteral("FrmNmRuvel.DCOMCnction")));
    EXPECT_EQ(form->DCOMCnction, dm->QryNmRuvel->RemoteServer());
    EXPECT_EQ(0, form->DBEUsuario->MaxLength());
    EXPECT_EQ(QStringLiteral("DEMO"), form->DBEUsuario->Text());
    // Fatal, because the next lines dereference the pointer.
    ASSERT_NE(nullptr, form->VInfoAyuda1);
    EXPECT_EQ(QStringLiteral("VInfoAyuda1"), form->VInfoAyuda1->Name);
    EXPECT_EQ(static_cast<TComponent*>(form), form->VInfoAyuda1->Owner());
    EXPECT_EQ(QStringLiteral("FrmNmRuvel"), form->Name);
}

// The four report commands act alike: the layout form's page takes the printer's orientation.
struct ReportCase {
    const char* name;
    // Takes the form as an argument because the cases are built before any form exists.
    std::function<void(TFrmNmRuvel*)> click;
};
void PrintTo(const ReportCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScreenReport : public ScreenTest, public ::testing::WithParamInterface<ReportCase> {
protected:
    // The printer object outlives the test, so portrait is restored here even when the body ends
    // early; otherwise a later test could start in landscape.
    void TearDown() override
    {
        Printer()->SetOrientation(poPortrait);
        ScreenTest::TearDown();
    }
};

TEST_P(ScreenReport, TheLayoutPageTakesThePrintersOrientation)
{
    ASSERT_NE(nullptr, RptNmRuvel);
    int previews = 0;
    // Stands in for the modal loop: the click returns at once with mrCancel instead of waiting for
    // a user. The cast counts report previews only, not other modal forms.
    Application->OnShowModal = [&](TForm& f) {
        if (dynamic_cast<TReportPreview*>(&f)) ++previews;
        return mrCancel;
    };
    // Landscape comes first because portrait is what teardown leaves behind; a command that
    // ignored the printer could not pass both halves. The second click shows that the page follows
    // the printer back.
    Printer()->SetOrientation(poLandscape);
    GetParam().click(form);
    EXPECT_EQ(QStringList(), shown);
    EXPECT_EQ(poLandscape, RptNmRuvel->QCKReporte->Orientation());
    Printer()->SetOrientation(poPortrait);
    GetParam().click(form);
    EXPECT_EQ(poPortrait, RptNmRuvel->QCKReporte->Orientation());
    // The hook refers to the local counter, so it must be removed before the function returns.
    Application->OnShowModal = nullptr;
    EXPECT_EQ(2, previews);  // the report's preview, shown modally each time
}

INSTANTIATE_TEST_SUITE_P(Screen, ScreenReport,
                         ::testing::Values(ReportCase {"spbReporte", [](TFrmNmRuvel* f) { f->spbReporte->Click(); }},
                                           ReportCase {"spbPreview", [](TFrmNmRuvel* f) { f->spbPreview->Click(); }},
                                           ReportCase {"Imprimir3", [](TFrmNmRuvel* f) { f->Imprimir3->Click(); }},
                                           ReportCase {"Imprimir1", [](TFrmNmRuvel* f) { f->Imprimir1->Click(); }}),
                         [](const ::testing::TestParamInfo<ReportCase>& info) { return std::string(info.param.name); });

}  // namespace
