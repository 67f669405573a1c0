// The base maintenance form on a fresh database, driven as a derived screen drives it: the
// creation's globals, companies and records, a change of company, the audit panel, the tab order
// and the query by example on the company's records.

#include "SuiteFixture.h"

#include "platform/components/SClientDataSet.h"
#include "platform/components/TVNotas.h"
#include "platform/components/TVSDBQbe.h"
#include "platform/components/TVelkorDBgrid.h"
#include "platform/components/TVsCmbCodigo.h"
#include "platform/data/TDataSource.h"
#include "platform/data/TField.h"
#include "platform/suite/TMenuItem.h"
#include "platform/suite/TfrmFormaMaestro.h"
#include "platform/ui/TDBEdit.h"
#include "platform/ui/TSpeedButton.h"

#include "support/GoldenFile.h"
#include "support/LayoutDump.h"

#include <QLabel>
#include <QTest>

namespace {

// The line break at the end is part of the command text. The form appends its condition after it,
// so the expected SQL reads "SELECT * FROM NM_RUVEL", line break, " WHERE COD_EMPR = :P_COD_EMPR".
const QString kPagos = QStringLiteral("SELECT * FROM NM_RUVEL\n");

// A screen as the module's is made: its record's controls on ScBFrm, dtsFrm and DBQbe1 bound to
// its dataset before the base creation runs.
class TFrmPrueba : public TfrmFormaMaestro {
public:
    TFrmPrueba() : TfrmFormaMaestro(nullptr, QStringLiteral("FrmPrueba"))
    {
        DCOMCnction->SetServerGUID(QString::fromUtf16(kVNmRuvelServerGUID));
        Pagos.SetProviderName(QStringLiteral("DtsPNmRuvel"));
        // The dataset finds its connection by this text, made of the form's name and the
        // component's. It has to match the name given to the base constructor above.
        Pagos.SetRemoteServerName(QStringLiteral("FrmPrueba.DCOMCnction"));
        Pagos.SetSMainTable(QStringLiteral("NM_RUVEL"));
        Pagos.SetCommandText(kPagos);
        Contrato = new TDBEdit(ScBFrmContenido);
        Contrato->SetDataField(QStringLiteral("NRO_CONT"));
        Empleado = new TDBEdit(ScBFrmContenido);
        Empleado->SetDataField(QStringLiteral("COD_EMPL"));
        // Puts this edit below Contrato. The tab order test expects Contrato first and Empleado
        // second.
        Empleado->move(0, 30);
    }

    void FormCreate(TObject* Sender) override
    {
        dtsFrm->SetDataSet(&Pagos);
        Contrato->SetDataSource(dtsFrm);
        Empleado->SetDataSource(dtsFrm);
        DBQbe1->SetDataset(&Pagos);
        // The column the base creation builds the company condition on. It is a global, so it is
        // set right before the base call that reads it.
        gStCampoLlave = QStringLiteral("COD_EMPR");
        TfrmFormaMaestro::FormCreate(Sender);
    }

    void cmbEmpresaChange(TObject* Sender) override
    {
        // The base goes first: it stores the code in the tag and reopens the records. What is
        // noted afterwards is therefore the new state, for example tag 2 with 1 row. If the base
        // throws, nothing is noted.
        TfrmFormaMaestro::cmbEmpresaChange(Sender);
        TagsSeen.push_back(int(Application->Tag));
        RowsSeen.push_back(Pagos.RecordCount());
    }

    void dtsFrmDataChange(TObject* Sender, TField* Field) override
    {
        TfrmFormaMaestro::dtsFrmDataChange(Sender, Field);
        ++DataChanges;
    }

    SClientDataSet Pagos;
    TDBEdit* Contrato;
    TDBEdit* Empleado;
    std::vector<int> TagsSeen;
    std::vector<int> RowsSeen;
    int DataChanges = 0;
};

class FormaMaestro : public SuiteTest {
protected:
    void SetUp() override
    {
        SuiteTest::SetUp();
        // These globals outlive a test. They are emptied so that a value found later was written
        // by the creation under test and not by an earlier one.
        gStCodiUsua.clear();
        gStPassUsua.clear();
        gStCodiEmpr.clear();
        gStTipoUsuario.clear();
    }

    // Lists the contract numbers in dataset order, as in "C-101,C-102", and gives an empty text
    // for no rows. It moves the cursor and leaves it on the first record.
    QString Contracts(SClientDataSet& ds)
    {
        QStringList out;
        for (ds.First(); !ds.Eof(); ds.Next()) out << ds.FieldByName(QStringLiteral("NRO_CONT"))->AsString();
        ds.First();
        return out.join(u',');
    }
};

TEST_F(FormaMaestro, CreationSetsTheLogonGlobalsAndOpensTheLogonCompanysRecords)
{
    // The company of the logon, read during creation, so it has to be set before FormCreate.
    gStParEmp = QStringLiteral("2");
    TFrmPrueba form;
    form.FormCreate(&form);

    EXPECT_EQ(QStringLiteral("JPEREZ"), gStCodiUsua);
    EXPECT_EQ(QStringLiteral("secreto"), gStPassUsua);
    EXPECT_EQ(QStringLiteral("2"), gStCodiEmpr);
    EXPECT_EQ(QStringLiteral("A"), gStTipoUsuario);
    EXPECT_EQ(2, int(Application->Tag));
    EXPECT_EQ(std::vector<int> {2}, form.TagsSeen);  // the derived form's reaction ran for it too

    QStringList companies;
    for (int i = 0; i < form.cmbEmpresa->count(); ++i) companies << form.cmbEmpresa->itemText(i);
    EXPECT_EQ((QStringList {QStringLiteral("1 - INDUSTRIAS UNO S.A."), QStringLiteral("2 - COMERCIAL DOS LTDA."),
                            QStringLiteral("3 - SERVICIOS TRES")}),
              companies);
    // Positions count from 0, so company 2, the second entry, is at index 1.
    EXPECT_EQ(1, form.cmbEmpresa->ItemIndex());

    EXPECT_TRUE(form.Pagos.Active());
    EXPECT_EQ(QStringLiteral("C-201"), Contracts(form.Pagos));
    // The last open in the trace is the one of the records. The company travels as a parameter, so
    // the SQL text is the same for any company.
    const SqlTraceLine open = Opens().back();
    EXPECT_EQ(QStringLiteral("DtsPNmRuvel"), open.Provider);
    EXPECT_EQ(kPagos + QStringLiteral(" WHERE COD_EMPR = :P_COD_EMPR"), open.Sql);
    ASSERT_EQ(size_t(1), open.Params.size());
    EXPECT_EQ(QStringLiteral("P_COD_EMPR"), open.Params[0].Name);
    EXPECT_EQ(2, open.Params[0].Value.toInt());
    // The logon password reaches no trace line.
    EXPECT_FALSE(trace.Contents().contains("secreto"));
}

struct FirstCompanyCase {
    const char* name;
    const char* logon;
    friend void PrintTo(const FirstCompanyCase& c, std::ostream* os) { *os << c.name; }
};

// FormaMaestro already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would add a second Test base.
class FormaMaestroFirstCompany : public FormaMaestro, public ::testing::WithParamInterface<FirstCompanyCase> { };

// A logon company that is empty, not in the list or not a number does not stop the form: it falls
// back to the first entry, index 0 with code 1, and opens that company's two contracts.
TEST_P(FormaMaestroFirstCompany, TakesTheFirstCompany)
{
    gStParEmp = QString::fromUtf8(GetParam().logon);
    TFrmPrueba form;
    form.FormCreate(&form);
    EXPECT_EQ(1, int(Application->Tag));
    EXPECT_EQ(0, form.cmbEmpresa->ItemIndex());
    EXPECT_EQ(QStringLiteral("C-101,C-102"), Contracts(form.Pagos));
}

INSTANTIATE_TEST_SUITE_P(Logon, FormaMaestroFirstCompany,
                         ::testing::Values(FirstCompanyCase {"empty", ""}, FirstCompanyCase {"unknown", "9"},
                                           FirstCompanyCase {"not_a_number", "DOS"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormaMaestro, AnUnknownUserHasNoUserType)
{
    // A login of the database, but no user of the suite.
    UseTestDatabase(db, QStringLiteral("NADIE"));
    TFrmPrueba form;
    form.FormCreate(&form);
    EXPECT_EQ(QStringLiteral("NADIE"), gStCodiUsua);
    EXPECT_EQ(QString(), gStTipoUsuario);
}

TEST_F(FormaMaestro, ChoosingACompanyPutsItsCodeInTheTagAndReopensTheRecords)
{
    TFrmPrueba form;
    form.FormCreate(&form);
    ASSERT_EQ(QStringLiteral("C-101,C-102"), Contracts(form.Pagos));
    // On a closed combo box the Down key moves the choice by one entry, from index 0 to index 1,
    // and sends the change signal as a user's choice does.
    QTest::keyClick(form.cmbEmpresa, Qt::Key_Down);  // as the user chooses the second company

    // No error was shown to the user on the way.
    EXPECT_EQ(QStringList(), shown);
    EXPECT_EQ(2, int(Application->Tag));
    EXPECT_EQ((std::vector<int> {1, 2}), form.TagsSeen);
    // Two rows for company 1 at creation, one for company 2. A second entry of 2 would mean that
    // the derived reaction still saw the old records.
    EXPECT_EQ((std::vector<int> {2, 1}), form.RowsSeen);  // reopened before the derived reaction
    EXPECT_EQ(QStringLiteral("C-201"), Contracts(form.Pagos));
    const SqlTraceLine open = Opens().back();
    EXPECT_EQ(kPagos + QStringLiteral(" WHERE COD_EMPR = :P_COD_EMPR"), open.Sql);
    EXPECT_EQ(2, open.Params.at(0).Value.toInt());
    EXPECT_EQ(QStringLiteral("1"), gStCodiEmpr);  // the logon company stays the logon's
}

TEST_F(FormaMaestro, AChangedRecordIsStoredBeforeTheCompanyChanges)
{
    TFrmPrueba form;
    form.FormCreate(&form);
    // The record is left in edit state on purpose, without a Post. Changing the company has to
    // post it, since reopening the dataset would otherwise drop the change.
    form.Pagos.Edit();
    form.Pagos.FieldByName(QStringLiteral("ACT_ESTA"))->SetAsString(QStringLiteral("X"));
    QTest::keyClick(form.cmbEmpresa, Qt::Key_Down);
    EXPECT_EQ(2, int(Application->Tag));
    // Read from the database itself, because the dataset holds company 2 by now.
    EXPECT_EQ(QStringList {QStringLiteral("X")},
              db.Dump(QStringLiteral("SELECT ACT_ESTA FROM NM_RUVEL WHERE COD_EMPR = 1 AND RMT_SOUV = 11")));
}

TEST_F(FormaMaestro, ARefusedRecordKeepsTheCompany)
{
    TFrmPrueba form;
    form.FormCreate(&form);
    // Stands for a screen's own validation: an exception in BeforePost stops the post that the
    // company change asks for.
    form.Pagos.BeforePost = [](TDataSet*) { throw EDatabaseError(QStringLiteral("Falta el año")); };
    form.Pagos.Edit();
    form.Pagos.FieldByName(QStringLiteral("ACT_ESTA"))->SetAsString(QStringLiteral("X"));
    QTest::keyClick(form.cmbEmpresa, Qt::Key_Down);
    EXPECT_EQ(QStringList {QStringLiteral("Falta el año")}, shown);
    EXPECT_EQ(1, int(Application->Tag));
    // The key press had already moved the combo box to index 1, so the refusal has to put it back
    // to 0, in step with the tag.
    EXPECT_EQ(0, form.cmbEmpresa->ItemIndex());
    // Still in edit state, so the user keeps what was typed and can correct it.
    EXPECT_EQ(dsEdit, form.Pagos.State());
    // The single entry is the one from creation. The derived part after the base call did not run
    // for the refused change.
    EXPECT_EQ((std::vector<int> {1}), form.TagsSeen);
}

TEST_F(FormaMaestro, TheAuditPanelShowsTheCurrentRecordsAuditColumns)
{
    TFrmPrueba form;
    form.FormCreate(&form);
    // Reads the three edits anew at each call, so the same lambda serves before and after the
    // record changes.
    auto audit = [&] { return QStringList {form.DBEUsuario->Text(), form.DBEHora->Text(), form.DBEEstado->Text()}; };
    const QStringList first = audit();
    EXPECT_EQ(QStringLiteral("JPEREZ"), first[0]);
    // Date and hour are looked for separately, which leaves the rest of the display format free.
    EXPECT_TRUE(first[1].contains(QStringLiteral("01/02/2024"))) << first[1].toStdString();
    EXPECT_TRUE(first[1].contains(QStringLiteral("8:30"))) << first[1].toStdString();
    EXPECT_EQ(QStringLiteral("I"), first[2]);
    // Nothing but the cursor moves here; the panel has to follow through its data source.
    form.Pagos.Next();
    const QStringList second = audit();
    EXPECT_EQ(QStringLiteral("MGOMEZ"), second[0]);
    EXPECT_TRUE(second[1].contains(QStringLiteral("04/03/2024"))) << second[1].toStdString();
    EXPECT_EQ(QStringLiteral("M"), second[2]);
    EXPECT_TRUE(form.DBEUsuario->isReadOnly());
    EXPECT_FALSE(form.DBEUsuario->TabStop());
}

TEST_F(FormaMaestro, TheStatusLineAndTheDataChangeHandlerFollowTheRecord)
{
    TFrmPrueba form;
    form.FormCreate(&form);
    EXPECT_GT(form.DataChanges, 0);
    EXPECT_EQ(QStringLiteral("Consultando"), form.LblEstado->text());
    EXPECT_EQ(QStringLiteral("Registro 1 de 2"), form.LblRegistro->text());
    // Creation has already raised the counter by a number that does not matter, so the step to the
    // next record is measured against this value.
    const int before = form.DataChanges;
    form.VNvgdrFrm->BtnClick(nbNext);
    EXPECT_GT(form.DataChanges, before);
    EXPECT_EQ(QStringLiteral("Registro 2 de 2"), form.LblRegistro->text());
    form.VNvgdrFrm->BtnClick(nbEdit);
    EXPECT_EQ(QStringLiteral("Editando"), form.LblEstado->text());
}

TEST_F(FormaMaestro, TheConnectionIsNamedAfterTheFormAndTheGridShowsTheRecords)
{
    TFrmPrueba form;
    // Checked before FormCreate: the constructor alone must have named the connection, since
    // datasets refer to it by that name when they open.
    EXPECT_EQ(QStringLiteral("FrmPrueba.DCOMCnction"), form.DCOMCnction->Name());
    EXPECT_EQ(form.DCOMCnction, SDCOMConnection::FindConnection(QStringLiteral("FrmPrueba.DCOMCnction")));
    form.FormCreate(&form);
    EXPECT_TRUE(form.DCOMCnction->Connected());
    EXPECT_EQ(form.dtsFrm, form.DBGFrm->DataSource());
    EXPECT_EQ(2, form.DBGFrm->model()->rowCount());
}

TEST_F(FormaMaestro, TabOrderRunsFromTheCompanyThroughTheRecordToTheGrid)
{
    TFrmPrueba form;
    form.FormCreate(&form);
    // Compares direct neighbours in Qt's focus chain, so a control slipped in between would fail
    // the test. The casts give both sides the same pointer type.
    EXPECT_EQ(static_cast<QWidget*>(form.Contrato), form.cmbEmpresa->nextInFocusChain());
    EXPECT_EQ(static_cast<QWidget*>(form.Empleado), form.Contrato->nextInFocusChain());
    EXPECT_EQ(static_cast<QWidget*>(form.DBGFrm), form.Empleado->nextInFocusChain());
    EXPECT_EQ(form.cmbEmpresa, form.LblEmpresa->buddy());
}

TEST_F(FormaMaestro, TheQueryByExampleNarrowsTheCompanysRecords)
{
    TFrmPrueba form;
    form.FormCreate(&form);
    EXPECT_EQ(1, int(form.DBQbe1->Tag));
    // The condition is joined to the company's with AND and gets its own parameter, QBE_1, after
    // P_COD_EMPR. Of C-101 and C-102 the second is left.
    form.DBQbe1->AplicarCondiciones({{QStringLiteral("NRO_CONT"), TQbeOperador::Igual, QStringLiteral("C-102")}});
    EXPECT_EQ(QStringLiteral("C-102"), Contracts(form.Pagos));
    const SqlTraceLine open = Opens().back();
    EXPECT_EQ(kPagos + QStringLiteral(" WHERE COD_EMPR = :P_COD_EMPR AND NRO_CONT = :QBE_1"), open.Sql);
    EXPECT_EQ((QStringList {QStringLiteral("P_COD_EMPR"), QStringLiteral("QBE_1")}), open.ParamNames());
    EXPECT_EQ(1, open.Params[0].Value.toInt());

    // A company change keeps the query and takes the new company.
    QTest::keyClick(form.cmbEmpresa, Qt::Key_Down);
    // Company 2 has only C-201, so a kept condition on C-102 finds nothing. Had the query been
    // dropped, C-201 would be listed.
    EXPECT_EQ(QString(), Contracts(form.Pagos));
    EXPECT_EQ(2, Opens().back().Params.at(0).Value.toInt());
}

TEST_F(FormaMaestro, AKeyColumnThatIsNoPlainNameIsRefused)
{
    TFrmPrueba form;
    gStCampoLlave = QStringLiteral("COD_EMPR = 1 OR 1");
    // Done by hand because the derived FormCreate is bypassed below.
    form.dtsFrm->SetDataSet(&form.Pagos);
    try {
        // The qualified name calls the base version directly. The override would first set
        // gStCampoLlave back to COD_EMPR and the bad name would never be seen.
        form.TfrmFormaMaestro::FormCreate(&form);
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(QStringLiteral("Nombre de columna de empresa no válido: 'COD_EMPR = 1 OR 1'"), e.Message());
    }
    // A column name cannot be sent as a parameter and goes into the SQL text, so it is checked
    // first: on refusal the command is unchanged and the dataset stays closed.
    EXPECT_EQ(kPagos, form.Pagos.CommandText());
    EXPECT_FALSE(form.Pagos.Active());
}

TEST_F(FormaMaestro, ReportCommandsAndNotesAreWired)
{
    TFrmPrueba form;
    form.FormCreate(&form);
    QStringList senders;
    // Notes the name of the component passed as Sender, so one handler on all four commands shows
    // that each click reports its own button or menu item.
    auto report = [&](TObject* sender) { senders << dynamic_cast<TComponent*>(sender)->Name; };
    form.spbReporte->OnClick = report;
    form.spbPreview->OnClick = report;
    form.Imprimir1->OnClick = report;
    form.Imprimir3->OnClick = report;
    form.spbReporte->Click();
    form.spbPreview->Click();
    form.Imprimir1->Click();
    form.Imprimir3->Click();
    EXPECT_EQ((QStringList {QStringLiteral("spbReporte"), QStringLiteral("spbPreview"), QStringLiteral("Imprimir1"),
                            QStringLiteral("Imprimir3")}),
              senders);
    EXPECT_EQ(QStringLiteral("JPEREZ"), form.NotasVelkor->Usuario());
    EXPECT_EQ(QStringLiteral("FrmPrueba"), form.NotasVelkor->Forma());
    EXPECT_EQ(form.DCOMCnction, form.NotasVelkor->RemoteServer());
}

// Compares nothing: it fails only if the picture cannot be saved. The pending events are handled
// before the grab so that the layout is settled.
TEST_F(FormaMaestro, RendersForAPersonToLookAt)
{
    TFrmPrueba form;
    form.FormCreate(&form);
    form.show();
    QApplication::processEvents();
    const QString path = QStringLiteral(VNM_BINARY_DIR) + QStringLiteral("/formamaestro.png");
    EXPECT_TRUE(form.grab().save(path)) << path.toStdString();
}

TEST_F(FormaMaestro, TheFramesLayoutIsTheGoldenOne)
{
    // The base form itself, without FormCreate, so no company or record text gets into the dump
    // that is compared with the stored layout.
    TfrmFormaMaestro form(nullptr);
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(MatchesGolden(QStringLiteral("layout/frmFormaMaestro.txt"), LayoutDump(&form)));
}

TEST_F(FormaMaestro, ResizingSetsTheClientArea)
{
    TFrmPrueba form;
    form.CambiarTamano(874, 604);
    EXPECT_EQ(874, form.ClientWidth());
    EXPECT_EQ(604, form.ClientHeight());
    // Changes the height alone; the width of 874 from the call before has to stay.
    form.CambiarAltura(500);
    EXPECT_EQ(874, form.ClientWidth());
    EXPECT_EQ(500, form.ClientHeight());
}

}  // namespace
