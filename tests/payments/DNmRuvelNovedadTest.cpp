// Posting a payment record: the payroll novelty of an approved record, stored with the record or
// not at all (the statements the server receives, the rows of NM_NOVED and NM_RUVEL afterwards),
// the server's answers, the refusals that come before anything is stored, the decision
// processing of a decided record with a case, and the state combo.

#include "PaymentsFixture.h"
#include "support/ForwardingAppServer.h"

#include "dialogs/UUsuario.h"
#include "mail/DCorreos.h"
#include "platform/system/TShellLauncher.h"
#include "server/VNmRuvelServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QUrl>

#include <memory>
#include <optional>

namespace {

// The text is compared character for character, so its runs of blanks matter. Both date limits are
// inclusive, and SEC_CONC is not part of the condition: a novelty with another number in the same
// month is found as well.
const QString kBuscar = QStringLiteral(
    "SELECT * FROM NM_NOVED  WHERE COD_EMPR = :P_COD_EMPR    AND COD_EMPL = :P_COD_EMPL    AND NRO_CONT = "
    ":P_NRO_CONT    AND COD_CONC = :P_COD_CONC    AND FEC_REAL >= :P_FEC_INIC    AND FEC_REAL <= :P_FEC_FINA");

QString Insertar(const QString& caso)
{
    return QStringLiteral(
               " INSERT INTO NM_NOVED ( COD_EMPR,\tRMT_NOVE, \tCOD_EMPL, \tNRO_CONT, COD_CONC, SEC_CONC, \tFEC_PAGO, "
               "\tFEC_REAL, TIP_NOVE, CAN_NOVE, \tVAL_CUOT, \tNUM_CUOT, VAL_TOTA, SAL_NOVE, \tFOR_VACA, \tFOR_PRI1, "
               "FOR_PRI2, FOR_CESA, \tCOD_CCOS, \tCOD_TERC, ABR_APLI, SEC_APLI, \tOBS_ERVA, \tEST_NOVE, ACT_USUA, "
               "ACT_HORA, \tACT_ESTA) VALUES ( :P_COD_EMPR, 0, :P_COD_EMPL,\t:P_NRO_CONT, :P_COD_CONC, :P_SEC_CONC, "
               ":P_FEC_PAGO, :P_FEC_REAL, 'V',\t:P_CAN_NOVE,\t:P_VAL_CUOT,\t:P_NUM_CUOT, :P_VAL_TOTA, 0, NULL, NULL, "
               "NULL, NULL, :P_COD_CCOS, NULL, 'UV', :P_SEC_APLI, 'INSERTAR SUBSIDIO UVR ")
        + caso + QStringLiteral("', 'D', :P_ACT_USUA, :P_ACT_HORA, :P_ACT_ESTA)");
}

QString Actualizar(const QString& caso)
{
    return QStringLiteral(
               " UPDATE NM_NOVED  SET  COD_EMPR = :P_COD_EMPR,  COD_EMPL = :P_COD_EMPL, NRO_CONT = :P_NRO_CONT, "
               "COD_CONC = :P_COD_CONC, SEC_CONC = :P_SEC_CONC, FEC_PAGO = :P_FEC_PAGO, FEC_REAL = :P_FEC_REAL, "
               "TIP_NOVE = 'V', CAN_NOVE = :P_CAN_NOVE, VAL_CUOT = :P_VAL_CUOT, NUM_CUOT = :P_NUM_CUOT, VAL_TOTA = "
               ":P_VAL_TOTA, SAL_NOVE = 0, FOR_VACA = NULL, FOR_PRI1 = NULL, FOR_PRI2 = NULL, FOR_CESA = NULL, "
               "COD_CCOS = :P_COD_CCOS, COD_TERC = NULL, ABR_APLI = 'UV', SEC_APLI = :P_SEC_APLI, OBS_ERVA = "
               "'MODIFICACIÓN SUBSIDIO UVR ")
        + caso
        + QStringLiteral("', EST_NOVE = 'D', ACT_USUA = :P_ACT_USUA, ACT_HORA = :P_ACT_HORA, ACT_ESTA = :P_ACT_ESTA "
                         "WHERE  SEC_CONC = :P_RMT_RUVE AND COD_EMPR = :P_COD_EMPR1 AND COD_EMPL = :P_COD_EMPL1 AND "
                         "NRO_CONT = :P_NRO_CONT1 AND COD_CONC = :P_COD_CONC1 ");
}

// ---- rows of NM_NOVED, as column texts joined by '|' (NULL as "~")
const QStringList kColumnas = {"COD_EMPR", "RMT_NOVE", "COD_EMPL", "NRO_CONT", "COD_CONC", "SEC_CONC", "FEC_PAGO",
                               "FEC_REAL", "TIP_NOVE", "CAN_NOVE", "VAL_CUOT", "NUM_CUOT", "VAL_TOTA", "SAL_NOVE",
                               "FOR_VACA", "FOR_PRI1", "FOR_PRI2", "FOR_CESA", "COD_CCOS", "COD_TERC", "ABR_APLI",
                               "SEC_APLI", "OBS_ERVA", "EST_NOVE", "ACT_USUA", "ACT_ESTA"};
using Celdas = QMap<QString, QString>;

QString Fila(Celdas celdas, const Celdas& cambios = {})
{
    // The cells arrive by value, so the changes are applied to a copy and the caller's row stays
    // as it was.
    for (auto it = cambios.begin(); it != cambios.end(); ++it) celdas[it.key()] = it.value();
    QStringList out;
    // A column missing from the map becomes "?", which makes a forgotten cell visible as a
    // mismatch.
    for (const QString& c : kColumnas) out << celdas.value(c, QStringLiteral("?"));
    return out.join(u'|');
}

// The novelty that the approval of the default record (below) inserts.
Celdas Insertada()
{
    return {{"COD_EMPR", "1"},
            {"RMT_NOVE", "0"},
            {"COD_EMPL", "1001"},
            {"NRO_CONT", "C-1001"},
            {"COD_CONC", "77"},
            {"SEC_CONC", "7"},
            {"FEC_PAGO", "2024-02-15 10:30:00.000"},
            {"FEC_REAL", "2024-02-29 00:00:00.000"},
            {"TIP_NOVE", "V"},
            {"CAN_NOVE", "0"},
            {"VAL_CUOT", "1234.5"},
            {"NUM_CUOT", "0"},
            {"VAL_TOTA", "0"},
            {"SAL_NOVE", "0"},
            {"FOR_VACA", "~"},
            {"FOR_PRI1", "~"},
            {"FOR_PRI2", "~"},
            {"FOR_CESA", "~"},
            {"COD_CCOS", "10"},
            {"COD_TERC", "~"},
            {"ABR_APLI", "UV"},
            {"SEC_APLI", "501"},
            {"OBS_ERVA", "INSERTAR SUBSIDIO UVR 9001"},
            {"EST_NOVE", "D"},
            {"ACT_USUA", "ANA"},
            {"ACT_ESTA", "A"}};
}

// An existing novelty rewritten by the approval of the default record: RMT_NOVE kept.
Celdas Actualizada()
{
    Celdas c = Insertada();
    c["RMT_NOVE"] = "55";
    c["CAN_NOVE"] = "8";  // TAS_PORC 7.5
    c["NUM_CUOT"] = "13";  // TAS_EMPR 12.5
    c["VAL_TOTA"] = "1234.5";
    c["OBS_ERVA"] = "MODIFICACIÓN SUBSIDIO UVR 9001";
    c["ACT_ESTA"] = "M";
    return c;
}

// An existing novelty as AddNovelty stores it.
Celdas Existente(int secConc, const char* fecReal, int codConc = 77)
{
    return {{"COD_EMPR", "1"},
            {"RMT_NOVE", "55"},
            {"COD_EMPL", "1001"},
            {"NRO_CONT", "C-1001"},
            {"COD_CONC", QString::number(codConc)},
            {"SEC_CONC", QString::number(secConc)},
            {"FEC_PAGO", "2024-01-05 00:00:00.000"},
            {"FEC_REAL", fecReal},
            {"TIP_NOVE", "X"},
            {"CAN_NOVE", "1"},
            {"VAL_CUOT", "1"},
            {"NUM_CUOT", "1"},
            {"VAL_TOTA", "1"},
            {"SAL_NOVE", "5"},
            {"FOR_VACA", "S"},
            {"FOR_PRI1", "S"},
            {"FOR_PRI2", "S"},
            {"FOR_CESA", "S"},
            {"COD_CCOS", "3"},
            {"COD_TERC", "44"},
            {"ABR_APLI", "XX"},
            {"SEC_APLI", "1"},
            {"OBS_ERVA", "ANTERIOR"},
            {"EST_NOVE", "P"},
            {"ACT_USUA", "CARGA"},
            {"ACT_ESTA", "A"}};
}

// A parameter as "NAME Type value".
QStringList Parametros(const SqlTraceLine& line)
{
    QStringList out;
    // For example "P_COD_EMPR Smallint 1". Having the type in the text makes a changed parameter
    // type fail even when the value is the same.
    for (const SqlTraceParam& p : line.Params) out << p.Name + u' ' + p.Type + u' ' + p.Text();
    return out;
}

// The application server with EjecutarSQL of the novelty answering as told: 1 with an error text
// (running nothing), or any other number after running the statement on the real server. The
// case's history row is refused when told; everything else goes to the real server.
class TAnsweringServer : public TForwardingAppServer {
public:
    using TForwardingAppServer::TForwardingAppServer;

    int EjecutarSQL(Variant& statementAndValues, Variant& output, WideString& errorText) override
    {
        const bool novelty = statementAndValues.IsArray() && statementAndValues.ArrayCount() > 0
            && statementAndValues[0].AsString().contains(QLatin1String("NM_NOVED"));
        if (!novelty) {
            if (!RefuseHistory) return FReal->EjecutarSQL(statementAndValues, output, errorText);
            errorText = ErrorText;
            return 1;
        }
        ++Calls;
        OutputWasEmpty = output.IsEmpty();
        ErrorTextWasEmpty = errorText.isEmpty();
        if (!Answer) return FReal->EjecutarSQL(statementAndValues, output, errorText);
        if (*Answer == 1) {
            errorText = ErrorText;
            return 1;
        }
        const int real = FReal->EjecutarSQL(statementAndValues, output, errorText);
        EXPECT_EQ(0, real) << errorText.toStdString();
        return *Answer;
    }

    std::optional<int> Answer;  // none: the real server's own answer
    bool RefuseHistory = false;
    QString ErrorText = QStringLiteral("database is locked");
    int Calls = 0;
    bool OutputWasEmpty = false;
    bool ErrorTextWasEmpty = false;
};

// The decision of a record with a case runs as a clerk meets it: the user is the responsible of
// the case's task, has viewed its document, says Yes and gives the Windows password. No mail
// server is named, so the notification fails into the mail log and the decision goes on.
class PaymentsNovelty : public PaymentsFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        drive = folder.filePath(QStringLiteral("C"));
        ASSERT_TRUE(QDir().mkpath(drive + QStringLiteral("/Velkor/Duvo/nm/wrk")));
        ASSERT_TRUE(QDir().mkpath(drive + QStringLiteral("/Integracion")));
        FHadDrive = qEnvironmentVariableIsSet("VNMRUVEL_DRIVE_C");
        FOldDrive = qgetenv("VNMRUVEL_DRIVE_C");
        qputenv("VNMRUVEL_DRIVE_C", drive.toLocal8Bit());
        qputenv("VNMRUVEL_EDITOR", "visor-de-texto");

        PaymentsFixture::SetUp();
        db.Insert("GN_USUAR",
                  {{"COD_USUA", "ANA"}, {"NOM_USUA", "Ana Nómina"}, {"COD_EMPL", 555.0}, {"USU_WIND", "ana.nomina"}});
        for (int caso : {815, 9002})
            db.Insert("WF_TAREA", {{"COD_EMPR", 1}, {"CAS_CONT", caso}, {"COD_FLUJ", 3}, {"COD_RESP", 555.0}});
        dm->QryGnUsuar->Close();
        dm->QryGnUsuar->ParamByName(QStringLiteral("P_COD_USUA")).SetAsString(QStringLiteral("ANA"));
        dm->QryGnUsuar->Open();

        Application->CreateForm(DtmCorreos);
        Application->CreateForm(FrmUsuario);
        Application->OnShowModal = [](TForm& form) -> TModalResult {
            if (&form != FrmUsuario) return mrCancel;
            FrmUsuario->EdtPass->setText(QStringLiteral("clave-windows"));
            return mrOk;
        };
        TShellLauncher::SetLauncher({[](const QUrl&) { return true; },
                                     [this](const QString&, const QStringList&) {
                                         if (atEditor) atEditor();
                                         return true;
                                     }});

        const TLogonContext logon = db.Logon(QStringLiteral("ANA"));
        server = std::make_shared<TAnsweringServer>(TAppServerRegistry::CreateServer(
            QString::fromUtf16(kVNmRuvelServerGUID), QString::fromUtf16(kVNmRuvelServerName), logon));
        FrmNmRuvel->DCOMCnction->SetAppServer(server);
    }

    void TearDown() override
    {
        TShellLauncher::SetLauncher({});
        Application->OnShowModal = nullptr;
        delete FrmUsuario;
        FrmUsuario = nullptr;
        delete DtmCorreos;
        DtmCorreos = nullptr;
        PaymentsFixture::TearDown();
        qunsetenv("VNMRUVEL_EDITOR");
        if (FHadDrive) qputenv("VNMRUVEL_DRIVE_C", FOldDrive);
        else qunsetenv("VNMRUVEL_DRIVE_C");
    }

    // What the document button leaves behind for the current record: its case's document in the
    // service's inbox, the local copy, and the hand-over fields. Nothing for a record without a case.
    void ViewDocument()
    {
        if (dm->QryNmRuvelCAS_CONT->IsNull()) return;
        const QString service = folder.filePath(QStringLiteral("documentos"));
        const QString inbox = service
            + QStringLiteral("/inbox/1/%1/%2/VNmRuvel/soporte.pdf")
                  .arg(dm->QryNmRuvelCOD_EMPL->AsString(), dm->QryNmRuvelCAS_CONT->AsString());
        const QString local = drive + QStringLiteral("/Integracion/soporte.pdf");
        for (const QString& path : {inbox, local}) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("%PDF-1.4 soporte\n");
        }
        dm->gStRutaArchivo = local;
        dm->gStWebse = service;
        dm->DocumentoVisto = {local, 1, dm->QryNmRuvelCOD_EMPL->AsFloat(), dm->QryNmRuvelCAS_CONT->AsInteger()};
    }

    // Runs an action as the user interface does: the decision's question answered Yes (counted),
    // any other box OK; the texts of the other boxes, "" when none.
    QString Run(const std::function<void()>& action)
    {
        QStringList shown;
        Application->OnMessageDlg = [&](const QString& message, TMsgDlgType type, const TMsgDlgButtons&) {
            if (type == mtConfirmation) {
                ++confirmaciones;
                return mrYes;
            }
            shown << message;
            return mrOk;
        };
        Application->Dispatch(action);
        Application->OnMessageDlg = nullptr;
        return shown.join(u'\n');
    }

    // The decisions processed: the case's history rows the user's decisions wrote.
    int Historias() const
    {
        return int(db.Dump(QStringLiteral("SELECT CAS_CONT FROM WF_NHTAR WHERE ACT_USUA = 'ANA'")).size());
    }

    // The record that the tests approve: payment 7 of February 2024, case 9001.
    void AddRecord(const QVariantMap& values = {})
    {
        QVariantMap row = {{"RMT_RUVE", 7},      {"MES_PAGO", 2},
                           {"ANO_PAGO", 2024},   {"FEC_PAGO", DateTimeText(2024, 2, 15, 10, 30)},
                           {"TAS_PORC", 7.5},    {"TAS_EMPR", 12.5},
                           {"VAL_SUBS", 1234.5}, {"CAS_CONT", 9001}};
        for (auto it = values.begin(); it != values.end(); ++it) row[it.key()] = it.value();
        AddPayment(row);
    }

    void AddNovelty(int secConc, const QString& fecReal, int codConc = 77)
    {
        db.Insert("NM_NOVED",
                  {{"COD_EMPR", 1},
                   {"RMT_NOVE", 55},
                   {"COD_EMPL", 1001.0},
                   {"NRO_CONT", "C-1001"},
                   {"COD_CONC", codConc},
                   {"SEC_CONC", secConc},
                   {"FEC_PAGO", DateTimeText(2024, 1, 5)},
                   {"FEC_REAL", fecReal},
                   {"TIP_NOVE", "X"},
                   {"CAN_NOVE", 1.0},
                   {"VAL_CUOT", 1.0},
                   {"NUM_CUOT", 1},
                   {"VAL_TOTA", 1.0},
                   {"SAL_NOVE", 5.0},
                   {"FOR_VACA", "S"},
                   {"FOR_PRI1", "S"},
                   {"FOR_PRI2", "S"},
                   {"FOR_CESA", "S"},
                   {"COD_CCOS", 3},
                   {"COD_TERC", 44.0},
                   {"ABR_APLI", "XX"},
                   {"SEC_APLI", 1},
                   {"OBS_ERVA", "ANTERIOR"},
                   {"EST_NOVE", "P"},
                   {"ACT_USUA", "CARGA"},
                   {"ACT_HORA", DateTimeText(2024, 1, 5)},
                   {"ACT_ESTA", "A"}});
    }

    // Opens the records as the screen does, then the user sets the state of the first one and
    // posts it; the message box shown, "" when none. The combo is set against the rule first.
    QString PostWithState(const char* state)
    {
        OpenAsTheScreenDoes();
        ViewDocument();
        comboBefore = QString::fromLatin1(state) != QLatin1String("P");
        FrmNmRuvel->DBCbxEstado->setEnabled(comboBefore);
        MarkTrace();
        const QString shown = Run([&] {
            dm->QryNmRuvel->Edit();
            dm->QryNmRuvelEST_SOLI->SetAsString(QString::fromLatin1(state));
            dm->QryNmRuvel->Post();
        });
        return shown;
    }

    QStringList Novelties() const
    {
        return db.Dump(QStringLiteral("SELECT ") + kColumnas.join(QStringLiteral(", "))
                       + QStringLiteral(" FROM NM_NOVED ORDER BY RMT_NOVE, FEC_REAL"));
    }

    // The search, contract and statement lines of the reaction, since the mark.
    std::vector<SqlTraceLine> ReactionLines() const
    {
        std::vector<SqlTraceLine> out;
        for (const SqlTraceLine& l : TraceSinceMark()) {
            const bool search = l.Kind == QLatin1String("open") && l.Provider == QLatin1String("DtsPTemporal")
                && l.Sql.contains(QLatin1String("NM_NOVED"));
            const bool contract = l.Kind == QLatin1String("open") && l.Provider == QLatin1String("DtsPNmContr");
            const bool novelty = l.Kind == QLatin1String("execute") && l.Sql.contains(QLatin1String("NM_NOVED"));
            if (search || contract || novelty) out.push_back(l);
        }
        return out;
    }
    QStringList ReactionKinds() const
    {
        QStringList out;
        for (const SqlTraceLine& l : ReactionLines()) out << (l.Provider.isEmpty() ? l.Method : l.Provider);
        return out;
    }

    // ACT_HORA of the novelties the reaction wrote: the moment of the post.
    void ExpectStampedAtThePost()
    {
        for (const QString& hora : db.Dump(QStringLiteral("SELECT ACT_HORA FROM NM_NOVED WHERE ACT_USUA = 'ANA'")))
            EXPECT_EQ(AhoraTexto(), hora);
    }

    QString StoredState() const
    {
        const QStringList rows = db.Dump(QStringLiteral("SELECT EST_SOLI FROM NM_RUVEL WHERE RMT_RUVE = 7"));
        return rows.isEmpty() ? QString() : rows.first();
    }

    std::shared_ptr<TAnsweringServer> server;
    int confirmaciones = 0;
    bool comboBefore = false;
    std::function<void()> atEditor;  // runs when the decision starts the editor on the mail log
    QTemporaryDir folder;
    QString drive;

private:
    bool FHadDrive = false;
    QByteArray FOldDrive;
};

// ---- the statements as the server received them

TEST_F(PaymentsNovelty, InsertReachesTheServerAsWritten)
{
    AddRecord();
    EXPECT_EQ(QString(), PostWithState("A"));

    const std::vector<SqlTraceLine> lines = ReactionLines();
    ASSERT_EQ(QStringList({"DtsPTemporal", "DtsPNmContr", "EjecutarSQL"}), ReactionKinds());
    EXPECT_EQ(kBuscar, lines[0].Sql);
    EXPECT_EQ(QStringList({"P_COD_EMPR Smallint 1", "P_COD_EMPL Float 1001", "P_NRO_CONT String C-1001",
                           "P_COD_CONC Smallint 77", "P_FEC_INIC DateTime 2024-02-01 00:00:00.000",
                           "P_FEC_FINA DateTime 2024-02-29 23:59:59.999"}),
              Parametros(lines[0]));
    EXPECT_EQ(QStringList({"P_COD_EMPR Integer 1", "P_COD_EMPL Float 1001", "P_NRO_CONT String C-1001"}),
              Parametros(lines[1]));

    const SqlTraceLine& insert = lines[2];
    EXPECT_EQ(Insertar(QStringLiteral("9001")), insert.Sql);
    EXPECT_EQ(18, insert.Sql.count(u'\t'));
    QStringList params = Parametros(insert);
    ASSERT_EQ(16, params.size());
    EXPECT_EQ(
        QStringList({"P_COD_EMPR Integer 1", "P_COD_EMPL Float 1001", "P_NRO_CONT String C-1001",
                     "P_COD_CONC Integer 77", "P_SEC_CONC Integer 7", "P_FEC_PAGO DateTime 2024-02-15 10:30:00.000",
                     "P_FEC_REAL DateTime 2024-02-29 00:00:00.000", "P_CAN_NOVE Byte 0", "P_VAL_CUOT Float 1234.5",
                     "P_NUM_CUOT Byte 0", "P_VAL_TOTA Byte 0", "P_COD_CCOS Integer 10", "P_SEC_APLI Integer 501",
                     "P_ACT_USUA String ANA", "P_ACT_HORA DateTime 2026-03-20 10:15:30.250", "P_ACT_ESTA String A"}),
        params);

    EXPECT_EQ(1, server->Calls);
    EXPECT_TRUE(server->OutputWasEmpty);
    EXPECT_TRUE(server->ErrorTextWasEmpty);
}

TEST_F(PaymentsNovelty, UpdateReachesTheServerAsWritten)
{
    AddRecord();
    AddNovelty(7, DateTimeText(2024, 2, 10));
    EXPECT_EQ(QString(), PostWithState("A"));

    const std::vector<SqlTraceLine> lines = ReactionLines();
    ASSERT_EQ(QStringList({"DtsPTemporal", "DtsPNmContr", "EjecutarSQL"}), ReactionKinds());
    const SqlTraceLine& update = lines[2];
    EXPECT_EQ(Actualizar(QStringLiteral("9001")), update.Sql);
    EXPECT_EQ(0, update.Sql.count(u'\t'));
    QStringList params = Parametros(update);
    ASSERT_EQ(21, params.size());
    EXPECT_EQ(QStringList({"P_COD_EMPR Integer 1",
                           "P_COD_EMPL Float 1001",
                           "P_NRO_CONT String C-1001",
                           "P_COD_CONC Integer 77",
                           "P_SEC_CONC Integer 7",
                           "P_FEC_PAGO DateTime 2024-02-15 10:30:00.000",
                           "P_FEC_REAL DateTime 2024-02-29 00:00:00.000",
                           "P_CAN_NOVE Integer 8",
                           "P_VAL_CUOT Float 1234.5",
                           "P_NUM_CUOT Integer 13",
                           "P_VAL_TOTA Float 1234.5",
                           "P_COD_CCOS Integer 10",
                           "P_SEC_APLI Integer 501",
                           "P_ACT_USUA String ANA",
                           "P_ACT_HORA DateTime 2026-03-20 10:15:30.250",
                           "P_ACT_ESTA String M",
                           "P_RMT_RUVE Integer 7",
                           "P_COD_EMPR1 Integer 1",
                           "P_COD_EMPL1 Float 1001",
                           "P_NRO_CONT1 String C-1001",
                           "P_COD_CONC1 Integer 77"}),
              params);
    EXPECT_TRUE(server->OutputWasEmpty);
    EXPECT_TRUE(server->ErrorTextWasEmpty);
}

TEST_F(PaymentsNovelty, CaseTextStandsBetweenTheQuotesOfTheRemark)
{
    AddRecord({{"CAS_CONT", 815}});
    EXPECT_EQ(QString(), PostWithState("A"));
    const std::vector<SqlTraceLine> lines = ReactionLines();
    ASSERT_EQ(3u, lines.size());
    // The piece searched for runs from the parameter before the remark to the one after the state,
    // so a lost quote or a stray blank next to 815 would fail.
    EXPECT_TRUE(lines[2].Sql.contains(QLatin1String(":P_SEC_APLI, 'INSERTAR SUBSIDIO UVR 815', 'D', :P_ACT_USUA")))
        << lines[2].Sql.toStdString();
}

// ---- the rows of NM_NOVED after an approval

struct NovedadCaso {
    const char* name;
    QVariantMap record;  // changes to the default record
    std::vector<QVariantMap> existing;  // novelties before: SEC_CONC, FEC_REAL text, COD_CONC
    QStringList expected;  // NM_NOVED afterwards, by RMT_NOVE and FEC_REAL
};
void PrintTo(const NovedadCaso& c, std::ostream* os)
{
    *os << c.name;
}

QVariantMap Previa(int secConc, const QString& fecReal, int codConc = 77)
{
    // All three keys are filled because the test reads them with toInt(), which would turn a
    // missing concept into 0.
    return {{"SEC_CONC", secConc}, {"FEC_REAL", fecReal}, {"COD_CONC", codConc}};
}

class PaymentsNoveltyRows : public PaymentsNovelty, public ::testing::WithParamInterface<NovedadCaso> { };

TEST_P(PaymentsNoveltyRows, LeavesTheseNovelties)
{
    AddRecord(GetParam().record);
    for (const QVariantMap& n : GetParam().existing)
        AddNovelty(n.value("SEC_CONC").toInt(), n.value("FEC_REAL").toString(), n.value("COD_CONC").toInt());
    EXPECT_EQ(QString(), PostWithState("A"));
    EXPECT_EQ(GetParam().expected, Novelties());
    ExpectStampedAtThePost();
    EXPECT_EQ(QStringLiteral("A"), StoredState());
    EXPECT_FALSE(ComboEnabled());
    const int procesarEsperado = GetParam().record.value("CAS_CONT", 9001).isNull() ? 0 : 1;
    EXPECT_EQ(procesarEsperado, Historias());
}

INSTANTIATE_TEST_SUITE_P(
    Payments, PaymentsNoveltyRows,
    ::testing::Values(
        NovedadCaso {"LeapFebruaryInserts", {}, {}, {Fila(Insertada())}},
        NovedadCaso {"DecemberSearchesItsOwnMonth",
                     {{"MES_PAGO", 12}, {"ANO_PAGO", 2023}},
                     {Previa(7, DateTimeText(2024, 1, 1))},
                     {Fila(Insertada(), {{"FEC_REAL", "2023-12-31 00:00:00.000"}}),
                      Fila(Existente(7, "2024-01-01 00:00:00.000"))}},
        NovedadCaso {"FirstMillisecondIsFound", {}, {Previa(7, DateTimeText(2024, 2, 1))}, {Fila(Actualizada())}},
        NovedadCaso {"LastMillisecondIsFound",
                     {},
                     {Previa(7, DateTimeText(2024, 2, 29, 23, 59, 59, 999))},
                     {Fila(Actualizada())}},
        NovedadCaso {"NextMonthsFirstInstantIsNotFound",
                     {},
                     {Previa(7, DateTimeText(2024, 3, 1))},
                     {Fila(Insertada()), Fila(Existente(7, "2024-03-01 00:00:00.000"))}},
        NovedadCaso {"PreviousMonthsLastMillisecondIsNotFound",
                     {},
                     {Previa(7, DateTimeText(2024, 1, 31, 23, 59, 59, 999))},
                     {Fila(Insertada()), Fila(Existente(7, "2024-01-31 23:59:59.999"))}},
        NovedadCaso {"AnotherConceptIsNotFound",
                     {},
                     {Previa(7, DateTimeText(2024, 2, 10), 78)},
                     {Fila(Insertada()), Fila(Existente(7, "2024-02-10 00:00:00.000", 78))}},
        NovedadCaso {"AnotherRecordsNoveltyOfTheMonthLeavesThisOneItsOwn",
                     {},
                     {Previa(99, DateTimeText(2024, 2, 10))},
                     {Fila(Insertada()), Fila(Existente(99, "2024-02-10 00:00:00.000"))}},
        NovedadCaso {"ItsNumberInAnotherMonthIsNotThisMonthsNovelty",
                     {},
                     {Previa(99, DateTimeText(2024, 2, 10)), Previa(7, DateTimeText(2023, 11, 30))},
                     {Fila(Insertada()), Fila(Existente(7, "2023-11-30 00:00:00.000")),
                      Fila(Existente(99, "2024-02-10 00:00:00.000"))}},
        NovedadCaso {"ItsNumberAmongOthersOfTheMonthIsUpdated",
                     {},
                     {Previa(99, DateTimeText(2024, 2, 10)), Previa(7, DateTimeText(2024, 2, 12))},
                     {Fila(Existente(99, "2024-02-10 00:00:00.000")), Fila(Actualizada())}},
        NovedadCaso {"WithoutCaseTheRemarkEndsInTheBlank",
                     {{"CAS_CONT", QVariant()}},
                     {},
                     {Fila(Insertada(), {{"OBS_ERVA", "INSERTAR SUBSIDIO UVR "}})}},
        NovedadCaso {
            "Case815", {{"CAS_CONT", 815}}, {}, {Fila(Insertada(), {{"OBS_ERVA", "INSERTAR SUBSIDIO UVR 815"}})}},
        NovedadCaso {"ContractWithoutRowHasCostCentreZero",
                     {{"NRO_CONT", "C-9999"}},
                     {},
                     {Fila(Insertada(), {{"NRO_CONT", "C-9999"}, {"COD_CCOS", "0"}})}},
        NovedadCaso {"WithoutPaymentDateSendsDateTimeZero",
                     {{"FEC_PAGO", QVariant()}},
                     {},
                     {Fila(Insertada(), {{"FEC_PAGO", "1899-12-30 00:00:00.000"}})}}),
    [](const ::testing::TestParamInfo<NovedadCaso>& info) { return std::string(info.param.name); });

// ---- rates as whole numbers in the update: the nearest one, halfway away from zero

struct TasaCaso {
    const char* name;
    QVariant tasPorc, tasEmpr;
    const char* canNove;
    const char* numCuot;
};
void PrintTo(const TasaCaso& c, std::ostream* os)
{
    *os << c.name;
}

class PaymentsNoveltyRates : public PaymentsNovelty, public ::testing::WithParamInterface<TasaCaso> { };

TEST_P(PaymentsNoveltyRates, UpdateSendsTheRatesAsWholeNumbers)
{
    AddRecord({{"TAS_PORC", GetParam().tasPorc}, {"TAS_EMPR", GetParam().tasEmpr}});
    AddNovelty(7, DateTimeText(2024, 2, 10));
    EXPECT_EQ(QString(), PostWithState("A"));
    const std::vector<SqlTraceLine> lines = ReactionLines();
    ASSERT_EQ(3u, lines.size());
    const QStringList params = Parametros(lines[2]);
    ASSERT_EQ(21, params.size());
    // Positions 7 and 9 are P_CAN_NOVE and P_NUM_CUOT in the update's parameter list. A fraction
    // or another type would change the text.
    EXPECT_EQ(QStringLiteral("P_CAN_NOVE Integer ") + GetParam().canNove, params[7]);
    EXPECT_EQ(QStringLiteral("P_NUM_CUOT Integer ") + GetParam().numCuot, params[9]);
    // The stored row is checked too, and the single expected entry also proves that the update
    // added none.
    EXPECT_EQ(QStringList({QStringLiteral("%1|%2").arg(GetParam().canNove, GetParam().numCuot)}),
              db.Dump(QStringLiteral("SELECT CAN_NOVE, NUM_CUOT FROM NM_NOVED")));
}

INSTANTIATE_TEST_SUITE_P(Payments, PaymentsNoveltyRates,
                         ::testing::Values(TasaCaso {"HalfwayGoesUp", 7.5, 12.5, "8", "13"},
                                           TasaCaso {"NearestBelowAndAbove", 2.4, 2.6, "2", "3"},
                                           TasaCaso {"NegativeHalfwayGoesDown", -0.5, -2.5, "-1", "-3"},
                                           TasaCaso {"EmptyRatesAreZero", QVariant(), QVariant(), "0", "0"}),
                         [](const ::testing::TestParamInfo<TasaCaso>& info) { return std::string(info.param.name); });

// ---- the server's answer

struct RespuestaCaso {
    const char* name;
    int answer;
    bool update;
    const char* message;  // "" on success
};
void PrintTo(const RespuestaCaso& c, std::ostream* os)
{
    *os << c.name;
}

class PaymentsNoveltyAnswer : public PaymentsNovelty, public ::testing::WithParamInterface<RespuestaCaso> { };

TEST_P(PaymentsNoveltyAnswer, OnlyOneMeansFailure)
{
    AddRecord();
    if (GetParam().update) AddNovelty(7, DateTimeText(2024, 2, 10));
    const QStringList previous = Novelties();
    server->Answer = GetParam().answer;
    server->ErrorText = QStringLiteral("database is locked");

    EXPECT_EQ(QString::fromUtf8(GetParam().message), PostWithState("A"));
    EXPECT_EQ(1, server->Calls);
    EXPECT_EQ(QStringLiteral("A"), dm->QryNmRuvelEST_SOLI->AsString());
    if (GetParam().answer == 1) {
        // Neither the record nor its novelty: the clerk's values wait in the edit.
        EXPECT_EQ(QStringLiteral("P"), StoredState());
        EXPECT_EQ(dsEdit, dm->QryNmRuvel->State());
        EXPECT_EQ(previous, Novelties());
        EXPECT_EQ(0, Historias());
        EXPECT_EQ(comboBefore, ComboEnabled());
    } else {
        EXPECT_EQ(QStringLiteral("A"), StoredState());
        EXPECT_EQ(dsBrowse, dm->QryNmRuvel->State());
        EXPECT_EQ(QStringList({GetParam().update ? Fila(Actualizada()) : Fila(Insertada())}), Novelties());
        EXPECT_EQ(1, Historias());
        EXPECT_FALSE(ComboEnabled());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Payments, PaymentsNoveltyAnswer,
    ::testing::Values(
        RespuestaCaso {"InsertAnsweredZero", 0, false, ""}, RespuestaCaso {"InsertAnsweredTwo", 2, false, ""},
        RespuestaCaso {"InsertAnsweredOne", 1, false, "Error al insertar la novedad. \rdatabase is locked"},
        RespuestaCaso {"UpdateAnsweredZero", 0, true, ""}, RespuestaCaso {"UpdateAnsweredTwo", 2, true, ""},
        RespuestaCaso {"UpdateAnsweredOne", 1, true, "Error al actualizar la novedad. \rdatabase is locked"}),
    [](const ::testing::TestParamInfo<RespuestaCaso>& info) { return std::string(info.param.name); });

TEST_F(PaymentsNovelty, RealServerRefusalReachesTheUserWithItsText)
{
    AddRecord();
    // The database refuses every new novelty.
    if (OnPostgres()) {
        ASSERT_EQ(QString(),
                  db.Exec(QStringLiteral("CREATE FUNCTION NO_NOVED() RETURNS trigger LANGUAGE plpgsql AS $$ "
                                         "BEGIN RAISE EXCEPTION 'sin novedades'; END $$")));
        ASSERT_EQ(QString(),
                  db.Exec(QStringLiteral("CREATE TRIGGER NO_NOVED BEFORE INSERT ON NM_NOVED FOR EACH ROW "
                                         "EXECUTE FUNCTION NO_NOVED()")));
    } else {
        ASSERT_EQ(QString(),
                  db.Exec(QStringLiteral("CREATE TRIGGER NO_NOVED BEFORE INSERT ON NM_NOVED BEGIN "
                                         "SELECT RAISE(ABORT, 'sin novedades'); END")));
    }
    const QString shown = PostWithState("A");
    EXPECT_EQ(QStringLiteral("Error al insertar la novedad. \r"), shown.left(31));
    EXPECT_TRUE(shown.contains(QLatin1String("sin novedades"))) << shown.toStdString();
    EXPECT_EQ(QStringList(), Novelties());
    EXPECT_EQ(0, Historias());
    EXPECT_EQ(QStringLiteral("P"), StoredState());
    EXPECT_EQ(dsEdit, dm->QryNmRuvel->State());
    EXPECT_EQ(QStringLiteral("A"), dm->QryNmRuvelEST_SOLI->AsString());
}

// ---- every approved record has its own novelty, carrying its number

TEST_F(PaymentsNovelty, TwoRecordsOfOneEmployeeContractConceptAndMonthGetTwoNovelties)
{
    AddRecord();
    AddRecord({{"RMT_RUVE", 8}, {"RMT_SOUV", 502}, {"VAL_SUBS", 999.25}, {"CAS_CONT", 9002}});
    OpenAsTheScreenDoes();
    for (int numero : {7, 8}) {
        ASSERT_TRUE(dm->QryNmRuvel->Locate(QStringLiteral("RMT_RUVE"), Variant(int32_t(numero))));
        ViewDocument();
        EXPECT_EQ(QString(), Run([&] {
                      dm->QryNmRuvel->Edit();
                      dm->QryNmRuvelEST_SOLI->SetAsString(QStringLiteral("A"));
                      dm->QryNmRuvel->Post();
                  }));
    }
    EXPECT_EQ(QStringList({Fila(Insertada()),
                           Fila(Insertada(),
                                {{"SEC_CONC", "8"},
                                 {"VAL_CUOT", "999.25"},
                                 {"SEC_APLI", "502"},
                                 {"OBS_ERVA", "INSERTAR SUBSIDIO UVR 9002"}})}),
              db.Dump(QStringLiteral("SELECT ") + QStringList(kColumnas).join(QStringLiteral(", "))
                      + QStringLiteral(" FROM NM_NOVED ORDER BY SEC_CONC")));
    EXPECT_EQ(QStringList({"7|A", "8|A"}),
              db.Dump(QStringLiteral("SELECT RMT_RUVE, EST_SOLI FROM NM_RUVEL ORDER BY RMT_RUVE")));
}

TEST_F(PaymentsNovelty, UpdateThatChangesNoRowStoresNothing)
{
    AddRecord();
    AddNovelty(7, DateTimeText(2024, 2, 10));
    const QStringList previous = Novelties();
    // The database skips every change of a novelty without an error.
    if (OnPostgres()) {
        ASSERT_EQ(QString(),
                  db.Exec(QStringLiteral("CREATE FUNCTION SIN_CAMBIO() RETURNS trigger LANGUAGE plpgsql AS $$ "
                                         "BEGIN RETURN NULL; END $$")));
        ASSERT_EQ(QString(),
                  db.Exec(QStringLiteral("CREATE TRIGGER SIN_CAMBIO BEFORE UPDATE ON NM_NOVED FOR EACH ROW "
                                         "EXECUTE FUNCTION SIN_CAMBIO()")));
    } else {
        ASSERT_EQ(QString(),
                  db.Exec(QStringLiteral("CREATE TRIGGER SIN_CAMBIO BEFORE UPDATE ON NM_NOVED BEGIN "
                                         "SELECT RAISE(IGNORE); END")));
    }
    EXPECT_EQ(QStringLiteral("Error al actualizar la novedad. \rLa actualización no cambió ninguna novedad del "
                             "registro 7."),
              PostWithState("A"));
    EXPECT_EQ(previous, Novelties());
    EXPECT_EQ(QStringLiteral("P"), StoredState());
    EXPECT_EQ(dsEdit, dm->QryNmRuvel->State());
    EXPECT_EQ(QStringLiteral("A"), dm->QryNmRuvelEST_SOLI->AsString());
    EXPECT_EQ(0, Historias());
}

// ---- what is refused before anything is stored

struct ConceptoCaso {
    const char* name;
    bool insertar;  // a new record, else an edit of the stored one
    const char* state;
    const char* message;
    QStringList stored;  // NM_RUVEL afterwards: RMT_RUVE|EST_SOLI
    TDataSetState after;
    int decisions;  // decisions checked and processed
};
void PrintTo(const ConceptoCaso& c, std::ostream* os)
{
    *os << c.name;
}

class PaymentsNoveltyWithoutConcept : public PaymentsNovelty, public ::testing::WithParamInterface<ConceptoCaso> { };

TEST_P(PaymentsNoveltyWithoutConcept, ApprovalIsRefusedBeforeAnythingIsStored)
{
    ASSERT_EQ(QString(), db.Exec(QStringLiteral("UPDATE NM_PAUVR SET COD_CONC = NULL WHERE COD_EMPR = 1")));
    AddRecord();
    OpenAsTheScreenDoes();
    ViewDocument();
    MarkTrace();
    const QString shown = Run([&] {
        if (GetParam().insertar) {
            dm->QryNmRuvel->Append();
            dm->QryNmRuvelCOD_EMPL->SetAsFloat(1001);
            dm->QryNmRuvelNRO_CONT->SetAsString(QStringLiteral("C-1001"));
            dm->QryNmRuvelRMT_SOUV->SetAsInteger(502);
            dm->QryNmRuvelMES_PAGO->SetAsInteger(3);
            dm->QryNmRuvelANO_PAGO->SetAsInteger(2024);
            dm->QryNmRuvelVAL_SUBS->SetAsFloat(10);
            dm->QryNmRuvelSAL_ANTE->SetAsFloat(900);
            dm->QryNmRuvelSAL_NUEV->SetAsFloat(800);
            dm->QryNmRuvelCAS_CONT->SetAsInteger(9001);
        } else {
            dm->QryNmRuvel->Edit();
        }
        dm->QryNmRuvelEST_SOLI->SetAsString(QString::fromLatin1(GetParam().state));
        dm->QryNmRuvel->Post();
    });
    EXPECT_EQ(QString::fromUtf8(GetParam().message), shown);
    EXPECT_EQ(GetParam().stored, db.Dump(QStringLiteral("SELECT RMT_RUVE, EST_SOLI FROM NM_RUVEL ORDER BY RMT_RUVE")));
    EXPECT_EQ(GetParam().after, dm->QryNmRuvel->State());
    EXPECT_EQ(QStringList(), Novelties());
    EXPECT_EQ(QStringList(), ReactionKinds());
    // Refused before the decision's own checks and questions.
    EXPECT_EQ(GetParam().decisions, confirmaciones);
    EXPECT_EQ(GetParam().decisions, Historias());
    if (GetParam().after != dsBrowse) {
        EXPECT_EQ(QString::fromLatin1(GetParam().state), dm->QryNmRuvelEST_SOLI->AsString());
        dm->QryNmRuvel->Cancel();
    }
}

const char* const kSinConcepto = "No existe Concepto de Nómina en Parámetros UVR, no se puede aprobar la solicitud.";

INSTANTIATE_TEST_SUITE_P(
    Payments, PaymentsNoveltyWithoutConcept,
    ::testing::Values(ConceptoCaso {"EditApproved", false, "A", kSinConcepto, {"7|P"}, dsEdit, 0},
                      ConceptoCaso {"NewApproved", true, "A", kSinConcepto, {"7|P"}, dsInsert, 0},
                      ConceptoCaso {"EditRejectedNeedsNoConcept", false, "N", "", {"7|N"}, dsBrowse, 1},
                      ConceptoCaso {"NewPendingNeedsNoConcept", true, "P", "", {"7|P", "8|P"}, dsBrowse, 0}),
    [](const ::testing::TestParamInfo<ConceptoCaso>& info) { return std::string(info.param.name); });

// ---- an approved record stays: its novelty is in the payroll

struct BorradoCaso {
    const char* name;
    const char* state;
    const char* message;
    QStringList stored;  // NM_RUVEL afterwards
};
void PrintTo(const BorradoCaso& c, std::ostream* os)
{
    *os << c.name;
}

class PaymentsDelete : public PaymentsNovelty, public ::testing::WithParamInterface<BorradoCaso> { };

TEST_P(PaymentsDelete, OnlyRecordsNotApprovedAreDeleted)
{
    AddRecord({{"EST_SOLI", GetParam().state}});
    AddNovelty(7, DateTimeText(2024, 2, 10));
    const QStringList novelties = Novelties();
    OpenAsTheScreenDoes();
    EXPECT_EQ(QString::fromUtf8(GetParam().message), Run([&] { dm->QryNmRuvel->Delete(); }));
    EXPECT_EQ(GetParam().stored, db.Dump(QStringLiteral("SELECT RMT_RUVE, EST_SOLI FROM NM_RUVEL")));
    EXPECT_EQ(int(GetParam().stored.size()), dm->QryNmRuvel->RecordCount());
    EXPECT_EQ(novelties, Novelties());
}

INSTANTIATE_TEST_SUITE_P(
    Payments, PaymentsDelete,
    ::testing::Values(
        BorradoCaso {"ApprovedIsRefused", "A", "La solicitud se encuentra aprobada, no se puede eliminar...", {"7|A"}},
        BorradoCaso {"PendingIsDeleted", "P", "", {}}, BorradoCaso {"RejectedIsDeleted", "N", "", {}},
        BorradoCaso {"InactiveIsDeleted", "I", "", {}}),
    [](const ::testing::TestParamInfo<BorradoCaso>& info) { return std::string(info.param.name); });

// ---- states other than approved, and the order of the three steps

struct EstadoCaso {
    const char* name;
    const char* state;
    bool withCase;
    int procesar;
    bool combo;
};
void PrintTo(const EstadoCaso& c, std::ostream* os)
{
    *os << c.name;
}

class PaymentsNoveltyStates : public PaymentsNovelty, public ::testing::WithParamInterface<EstadoCaso> { };

TEST_P(PaymentsNoveltyStates, WriteNoNoveltyAndProcessOnlyWithACase)
{
    AddRecord({{"CAS_CONT", GetParam().withCase ? QVariant(9001) : QVariant()}});
    EXPECT_EQ(QString(), PostWithState(GetParam().state));
    EXPECT_EQ(QStringList(), ReactionKinds());
    EXPECT_EQ(0, server->Calls);
    EXPECT_EQ(QStringList(), Novelties());
    EXPECT_EQ(GetParam().procesar, Historias());
    EXPECT_EQ(GetParam().combo, ComboEnabled());
    EXPECT_EQ(QString::fromLatin1(GetParam().state), StoredState());
}

INSTANTIATE_TEST_SUITE_P(Payments, PaymentsNoveltyStates,
                         ::testing::Values(EstadoCaso {"PendingWithCase", "P", true, 0, true},
                                           EstadoCaso {"PendingWithoutCase", "P", false, 0, true},
                                           EstadoCaso {"InactiveWithCase", "I", true, 1, false},
                                           EstadoCaso {"InactiveWithoutCase", "I", false, 0, false},
                                           EstadoCaso {"RejectedWithCase", "N", true, 1, false},
                                           EstadoCaso {"RejectedWithoutCase", "N", false, 0, false},
                                           EstadoCaso {"LowerCaseApprovedWithCase", "a", true, 0, false}),
                         [](const ::testing::TestParamInfo<EstadoCaso>& info) { return std::string(info.param.name); });

TEST_F(PaymentsNovelty, NoveltyIsWrittenBeforeProcessingAndTheComboFollowsLast)
{
    AddRecord();
    int novedadesAlProcesar = -1;
    bool comboAlProcesar = false;
    atEditor = [&] {
        novedadesAlProcesar = int(Novelties().size());
        comboAlProcesar = ComboEnabled();
    };
    EXPECT_EQ(QString(), PostWithState("A"));
    EXPECT_EQ(1, Historias());
    EXPECT_EQ(1, novedadesAlProcesar);
    EXPECT_EQ(comboBefore, comboAlProcesar);
    EXPECT_FALSE(ComboEnabled());
}

TEST_F(PaymentsNovelty, ComboFollowsTheStateLeftByTheProcessing)
{
    AddRecord({{"EST_SOLI", "P"}});
    atEditor = [&] {
        dm->QryNmRuvel->Edit();
        dm->QryNmRuvelEST_SOLI->SetAsString(QStringLiteral("P"));
    };
    EXPECT_EQ(QString(), PostWithState("N"));
    EXPECT_EQ(1, Historias());
    EXPECT_TRUE(ComboEnabled());
    dm->QryNmRuvel->Cancel();
}

TEST_F(PaymentsNovelty, FailedProcessingKeepsTheNoveltyAndTheCombo)
{
    AddRecord();
    server->RefuseHistory = true;
    EXPECT_EQ(QStringLiteral("Error al insertar en el histórico WF_NHTAR. \rdatabase is locked"), PostWithState("A"));
    EXPECT_EQ(0, Historias());
    EXPECT_EQ(QStringList({Fila(Insertada())}), Novelties());
    EXPECT_EQ(comboBefore, ComboEnabled());
    EXPECT_EQ(QStringLiteral("A"), StoredState());
}

// ---- a payment month that cannot be worked out

struct MesCaso {
    const char* name;
    int month;
};
void PrintTo(const MesCaso& c, std::ostream* os)
{
    *os << c.name;
}

class PaymentsNoveltyMonth : public PaymentsNovelty, public ::testing::WithParamInterface<MesCaso> { };

TEST_P(PaymentsNoveltyMonth, FailsBeforeTheSearch)
{
    AddRecord({{"MES_PAGO", GetParam().month}});
    EXPECT_EQ(QStringLiteral("Argumento no válido para codificar una fecha"), PostWithState("A"));
    EXPECT_EQ(QStringList(), ReactionKinds());
    EXPECT_EQ(0, server->Calls);
    EXPECT_EQ(QStringList(), Novelties());
    EXPECT_EQ(0, Historias());
    EXPECT_EQ(comboBefore, ComboEnabled());
    EXPECT_EQ(QStringLiteral("P"), StoredState());
    EXPECT_EQ(dsEdit, dm->QryNmRuvel->State());
}

INSTANTIATE_TEST_SUITE_P(Payments, PaymentsNoveltyMonth,
                         ::testing::Values(MesCaso {"Zero", 0}, MesCaso {"Thirteen", 13}),
                         [](const ::testing::TestParamInfo<MesCaso>& info) { return std::string(info.param.name); });

}  // namespace
