// The payment screen's request lookup (VpfCodEmplClick), with the module's objects made as the
// host makes them, on a fresh database: the statement the server received, the chosen request
// in the record being edited and the calculated fields that follow it.

#include "CapturaFixture.h"

#include "payments/DNmRuvel.h"
#include "screen/UNmRuvel.h"

namespace {

// Clicks the payment screen's lookup button and follows the chosen request into the record being
// edited. SetUp seeds the database, logs on and then creates the data module, the screen and the
// dialog as the globals that the tests use. A test brings the Ruvel dataset into a state, passes
// Click the steps to run inside the modal loop, and afterwards compares the record, the traced
// statements and the messages. Application->Tag carries the company number, so it has to be set
// before the click; Solicitudes builds the statement expected for that number.
QString Solicitudes(int company)
{
    return QStringLiteral(
               "SELECT DISTINCT A.RMT_SOUV, A.COD_EMPL, A.NRO_CONT, B.APE_EMPL, B.NOM_EMPL, B.COD_INTE AS DtfCodInte FROM "
               "NM_SOUVR A, BI_EMPLE B WHERE A.EST_SOLI = 'N' AND A.COD_EMPL = B.COD_EMPL AND A.COD_EMPR = ")
        + QString::number(company);
}

// Takes a request number, not a row index. A failed ASSERT_TRUE leaves just this helper: the
// failure is recorded and the calling step goes on to its click, so the dialog still closes.
void Locate(int request)
{
    ASSERT_TRUE(Captura->CdsTmp->Locate(QStringLiteral("RMT_SOUV"), Variant(int32_t(request))));
}

}  // namespace

class CapturaPantalla : public ::testing::Test, private CapturaQtApplication {
protected:
    CapturaPantalla() : trace(traceDir.filePath(QStringLiteral("trace.jsonl"))) { }

    void SetUp() override
    {
        FormatSettings().DecimalSeparator = u'.';
        FormatSettings().ThousandSeparator = u',';
        FormatSettings().ShortDateFormat = QStringLiteral("dd/mm/yyyy");
        // These rows join those inserted by CapturaDatabase. The UPDATE runs before request 21
        // exists and gives the earlier requests amounts such as 12 * 1000 = 12000. Request 21 of
        // company 2 belongs to employee 104, whose BI_EMPLE row is of company 1; the lookup still
        // finds the name because it joins on COD_EMPL alone.
        const char* rows[] = {
            "INSERT INTO GN_EMPRE (COD_EMPR, INI_EMPR, NOM_EMPR) VALUES (1, 'UNO', 'EMPRESA UNO')",
            "INSERT INTO GN_EMPRE (COD_EMPR, INI_EMPR, NOM_EMPR) VALUES (2, 'DOS', 'EMPRESA DOS')",
            "INSERT INTO GN_USUAR (COD_USUA, NOM_USUA, TIP_USUA) VALUES ('JPEREZ', 'JUAN PEREZ', 'A')",
            "INSERT INTO NM_PAUVR (COD_EMPR, TAS_EMPR, COD_CONC) VALUES (1, 12.5, 77)",
            "INSERT INTO NM_PAUVR (COD_EMPR, TAS_EMPR, COD_CONC) VALUES (2, 9.75, 78)",
            "INSERT INTO NM_CONTR (COD_EMPR, COD_EMPL, NRO_CONT) VALUES (1, 101, 'C-101')",
            "INSERT INTO NM_CONTR (COD_EMPR, COD_EMPL, NRO_CONT) VALUES (1, 102, 'C-102')",
            "INSERT INTO NM_CONTR (COD_EMPR, COD_EMPL, NRO_CONT) VALUES (1, 103, 'C-103')",
            "INSERT INTO NM_CONTR (COD_EMPR, COD_EMPL, NRO_CONT) VALUES (2, 104, 'C-204')",
            "UPDATE NM_SOUVR SET MON_CRED = 1000 * RMT_SOUV",
            "INSERT INTO NM_SOUVR (COD_EMPR, RMT_SOUV, COD_EMPL, NRO_CONT, EST_SOLI, MON_CRED) VALUES "
            "(2, 21, 104, 'C-204', 'N', 21000)",
            "INSERT INTO NM_RUVEL (ACT_USUA, ACT_ESTA, COD_EMPR, COD_EMPL, NRO_CONT, RMT_SOUV, MES_PAGO, ANO_PAGO, "
            "RMT_RUVE, EST_SOLI) VALUES ('CARGA', 'A', 1, 101, 'C-101', 11, 1, 2024, 1, 'P')",
        };
        for (const char* sql : rows) db.Exec(QString::fromUtf8(sql));
        db.Logon();
        gStCodiUsua = QStringLiteral("JPEREZ");
        Application->Tag = 1;
        // The handler captures this, so TearDown has to clear it before the fixture is gone.
        Application->OnMessageDlg = [this](const QString& message, TMsgDlgType, const TMsgDlgButtons&) {
            shown.append(message);
            return mrOk;
        };
        Application->OnShowModal = nullptr;
        // As the module's load makes them.
        Application->CreateForm(DtmNmRuvel);
        Application->CreateForm(FrmNmRuvel);
        Application->CreateForm(Captura);
        // The tests edit the current record, so they need the dataset open with its one seeded
        // row.
        ASSERT_TRUE(Ruvel()->Active());
        ASSERT_EQ(1, Ruvel()->RecordCount());
    }

    void TearDown() override
    {
        // Deletes in the reverse order of creation and nulls the globals, so that a later test
        // cannot find a pointer to a deleted form.
        delete Captura;
        Captura = nullptr;
        delete FrmNmRuvel;
        FrmNmRuvel = nullptr;
        delete DtmNmRuvel;
        DtmNmRuvel = nullptr;
        Application->Tag = 0;
        Application->OnMessageDlg = nullptr;
        gStCodiUsua.clear();
    }

    static TDataSet* Ruvel() { return DtmNmRuvel->QryNmRuvel; }

    // The request fields and the calculated ones that follow them: request|employee|contract|
    // name|internal code|amount.
    static QString Record()
    {
        const TDtmNmRuvel* m = DtmNmRuvel;
        return QStringList({m->QryNmRuvelRMT_SOUV->AsString(), m->QryNmRuvelCOD_EMPL->AsString(),
                            m->QryNmRuvelNRO_CONT->AsString(), m->QryNmRuvelDtfNmbEmpleado->AsString(),
                            m->QryNmRuvelDtfCodInte->AsString(), m->QryNmRuvelDtfNmbValMonto->AsString()})
            .join(u'|');
    }

    // The statements the lookup's provider received, in order.
    std::vector<QString> LookupOpens() const
    {
        std::vector<QString> out;
        // The trace covers other providers' openings as well, so the prefix picks out the
        // lookup's; an empty result means the lookup was not opened.
        for (const SqlTraceLine& l : trace.Lines())
            if (l.Kind == QLatin1String("open") && l.Sql.startsWith(QLatin1String("SELECT DISTINCT A.RMT_SOUV")))
                out.push_back(l.Sql);
        return out;
    }

    // Clicks the lookup button as the user does, while the user takes the steps in the dialog.
    void Click(std::vector<std::function<void()>> steps)
    {
        // When the click opens no dialog, DriveModal returns at once and drops the queued steps.
        DriveModal(
            std::move(steps),
            [] {
                FrmNmRuvel->VpfCodEmpl->Click();
                return 0;
            },
            leftOpen);
    }

    FixedClock clock {2026, 5, 20};
    CapturaDatabase db;
    // Stands before trace because the constructor takes the trace's path from it; members are
    // built in declaration order and destroyed in reverse.
    QTemporaryDir traceDir;
    ScopedSqlTrace trace;
    QStringList shown;
    bool leftOpen = false;
};

struct PantallaCase {
    const char* name;
    int company;
    bool insert;  // a new record, else the existing one edited
    int row;  // the request chosen
    const char* record;  // afterwards
    friend void PrintTo(const PantallaCase& c, std::ostream* os) { *os << c.name; }
};

class CapturaPantallaAccept : public CapturaPantalla, public ::testing::WithParamInterface<PantallaCase> { };

TEST_P(CapturaPantallaAccept, CopiesTheChosenRequestIntoTheRecordBeingEdited)
{
    const PantallaCase& c = GetParam();
    // Set after the forms were created: the expected statement carries this number, so the company
    // must not be fixed at creation.
    Application->Tag = c.company;
    if (c.insert) Ruvel()->Append();
    else Ruvel()->Edit();
    QStringList titles;
    Click({[&] {
        for (int i = 0; i < Captura->DBGrid1->ColumnCount(); ++i) titles << Captura->DBGrid1->ColumnTitle(i);
        Locate(c.row);
        Captura->BitBtnAceptar->Click();
    }});
    EXPECT_FALSE(leftOpen);
    EXPECT_EQ(QStringList(), shown);
    const QString statement = Solicitudes(c.company);
    EXPECT_EQ(QStringList {statement}, FrmNmRuvel->VpfCodEmpl->SQL().List());
    // The lookup opens twice, first with a condition that no row meets and then without it. The
    // statement's text ends with a line break, which is why one stands before AND 1=0 and at the
    // end of the second opening.
    EXPECT_EQ((std::vector<QString> {statement + QStringLiteral("\n AND 1=0"), statement + u'\n'}), LookupOpens());
    EXPECT_EQ((QStringList {"Registro", QString::fromUtf8("Código Empleado"), "Nro. Contrato", "Apellidos", "Nombres",
                            "Codigo Interno"}),
              titles);
    EXPECT_EQ(QString::fromUtf8(c.record), Record());
    // The copy fills the open record without posting it, so the dataset keeps the state it had
    // before the click.
    EXPECT_EQ(c.insert ? dsInsert : dsEdit, Ruvel()->State());
    EXPECT_EQ(3, FrmNmRuvel->VpfCodEmpl->Valores().Count());
}

INSTANTIATE_TEST_SUITE_P(
    Records, CapturaPantallaAccept,
    ::testing::Values(PantallaCase {"EditCompany1", 1, false, 12,
                                    "12|102|C-102|O';DROP TABLE BI_EMPLE;-- ANA|I102|12000"},
                      PantallaCase {"EditOtherRequest", 1, false, 13, "13|103|C-103|X' OR '1'='1 LUIS|I103|13000"},
                      PantallaCase {"InsertCompany2", 2, true, 21, "21|104|C-204|GOMEZ MARIA|I104|21000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CapturaPantalla, CancelLeavesTheRecordAsItWas)
{
    Ruvel()->Edit();
    const QString before = Record();
    Click({[&] {
        Locate(12);
        Captura->BitBtn2->Click();
    }});
    EXPECT_FALSE(leftOpen);
    EXPECT_EQ(before, Record());
    EXPECT_EQ(dsEdit, Ruvel()->State());
}

TEST_F(CapturaPantalla, WhileBrowsingTheButtonDoesNothing)
{
    ASSERT_EQ(dsBrowse, Ruvel()->State());
    bool ran = false;
    Click({[&] { ran = true; }});
    EXPECT_EQ(std::vector<QString>(), LookupOpens());
    // The button's statement is still empty, so the click stopped before building it.
    EXPECT_EQ(QStringList(), FrmNmRuvel->VpfCodEmpl->SQL().List());
    EXPECT_FALSE(Captura->isVisible());
    EXPECT_EQ(QStringList(), shown);
    EXPECT_EQ(QStringLiteral("11|101|C-101|PEREZ JUAN|I101|11000"), Record());
}
