#pragma once
// The payment-record data module on a fresh database (the run's backend) with the real schema and a small
// fixture, with the main window it works with, the statement trace, and a way to run an action
// the way the user interface does (an escaping error becomes the message box the user sees).
//
// Reference data (company 1 unless said otherwise):
//   GN_EMPRE   1 "EMP1", 2 "EMP2"
//   NM_PAUVR   1: TAS_EMPR 12.5, COD_CONC 77; 2: 9.75; 4: TAS_EMPR null; company 3 has none
//   BI_EMPLE   1001 PEREZ ANA (INT-1001); 1002 with a 25-letter surname and a 25-letter name
//   NM_CONTR   1001 C-1001, 1002 C-1002, 1003 C-1003 (1003 has no employee row)
//   NM_SOUVR   request 501 of 1001: MON_CRED 2500000.75 in company 1, 1.5 in company 2
//   GN_LOGFI   case 9001 of 1001: RAD-9001 "S"; case 9002 of 1001 only for another program;
//              case 9003 of employee 0: RAD-9003 "N"; case 9004 of 3000000000: RAD-9004 "S"
//   WF_TAREA   case 9001: COD_RESP 555, COD_FLUJ 3; case 9005: COD_RESP 666, COD_FLUJ 4

#include "support/FixedClock.h"
#include "support/TestLogon.h"
#include "support/SqlTrace.h"
#include "support/LocaleScope.h"

#include <optional>

#include "payments/DNmRuvel.h"
#include "server/VNmRuvelSchema.h"
#include "platform/runtime/Exceptions.h"
#include "platform/suite/Ugnnorma.h"
#include "platform/ui/TApplication.h"
#include "screen/UNmRuvel.h"
#include "support/QtPrinters.h"

#include <QComboBox>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

// A fresh database with the schema on the run's backend; raw statements through a connection of
// the test's own.
class PaymentsDatabase : public TestDb {
public:
    QString Path() const { return Alias(); }
};

// The environment of a worker program (PaymentsWorker.h) that logs on with `logon`.
inline QProcessEnvironment WorkerEnvironment(const TLogonContext& logon)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VNM_WORKER_PROTOCOL"), logon.Protocol);
    env.insert(QStringLiteral("VNM_WORKER_SERVER"), logon.Server);
    env.insert(QStringLiteral("VNM_WORKER_USER"), logon.User);
    env.insert(QStringLiteral("VNM_WORKER_PASSWORD"), logon.Password);
    return env;
}

inline QString DateTimeText(int y, int m, int d, int h = 0, int n = 0, int s = 0, int z = 0)
{
    return SqlDateTimeText(TDateTime::EncodeDateTime(y, m, d, h, n, s, z));
}

class PaymentsFixture : public ::testing::Test {
protected:
    // The moment of every stamp a test's actions write.
    static TDateTime Ahora() { return TDateTime::EncodeDateTime(2026, 3, 20, 10, 15, 30, 250); }
    static QString AhoraTexto() { return QStringLiteral("2026-03-20 10:15:30.250"); }
    FixedClock clock {2026, 3, 20, 10, 15, 30, 250};

    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        AddReferenceData();
        gStCodiUsua = QStringLiteral("ANA");
        // The window's creation takes the user and the company from the logon.
        UseTestDatabase(db, QStringLiteral("ANA"));
        gStParEmp = QStringLiteral("1");
        Application->Tag = 1;
        Application->CreateForm(DtmNmRuvel);
        Application->CreateForm(FrmNmRuvel);
        dm = DtmNmRuvel;
        // After the application object, which sets the locale from the environment again.
        peerMessages.emplace();
    }

    void TearDown() override
    {
        peerMessages.reset();
        Application->OnMessageDlg = nullptr;
        delete FrmNmRuvel;
        FrmNmRuvel = nullptr;
        delete DtmNmRuvel;
        DtmNmRuvel = nullptr;
        Application->Tag = 0;
        gStProtocolo.clear();
        gStAliasCnx.clear();
        gStCodiUsua.clear();
        gStParUsu.clear();
        gStParEmp.clear();
    }

    void AddReferenceData()
    {
        db.Insert("GN_EMPRE",
                  {{"COD_EMPR", 1}, {"INI_EMPR", "EMP1"}, {"NOM_EMPR", "EMPRESA UNO"}, {"NIT_EMPR", 800100200.0}});
        db.Insert("GN_EMPRE",
                  {{"COD_EMPR", 2}, {"INI_EMPR", "EMP2"}, {"NOM_EMPR", "EMPRESA DOS"}, {"NIT_EMPR", 800300400.0}});
        db.Insert("NM_PAUVR", {{"COD_EMPR", 1}, {"TAS_EMPR", 12.5}, {"COD_CONC", 77}});
        db.Insert("NM_PAUVR", {{"COD_EMPR", 2}, {"TAS_EMPR", 9.75}, {"COD_CONC", 78}});
        db.Insert("NM_PAUVR", {{"COD_EMPR", 4}, {"TAS_EMPR", QVariant()}, {"COD_CONC", 79}});
        db.Insert("BI_EMPLE",
                  {{"COD_EMPR", 1},
                   {"COD_EMPL", 1001.0},
                   {"APE_EMPL", "PEREZ"},
                   {"NOM_EMPL", "ANA"},
                   {"COD_INTE", "INT-1001"}});
        db.Insert("BI_EMPLE",
                  {{"COD_EMPR", 1},
                   {"COD_EMPL", 1002.0},
                   {"APE_EMPL", QString(25, u'A')},
                   {"NOM_EMPL", QString(24, u'B') + u'Z'},
                   {"COD_INTE", "INT-1002"}});
        for (int e : {1001, 1002, 1003})
            db.Insert("NM_CONTR",
                      {{"COD_EMPR", 1},
                       {"COD_EMPL", double(e)},
                       {"NRO_CONT", QStringLiteral("C-%1").arg(e)},
                       {"COD_CCOS", 10}});
        db.Insert("NM_SOUVR",
                  {{"COD_EMPR", 1},
                   {"RMT_SOUV", 501},
                   {"COD_EMPL", 1001.0},
                   {"NRO_CONT", "C-1001"},
                   {"MON_CRED", 2500000.75},
                   {"EST_SOLI", "N"}});
        db.Insert("NM_SOUVR",
                  {{"COD_EMPR", 2},
                   {"RMT_SOUV", 501},
                   {"COD_EMPL", 1001.0},
                   {"NRO_CONT", "C-1001"},
                   {"MON_CRED", 1.5},
                   {"EST_SOLI", "N"}});
        auto logfi = [this](double empl, int caso, const char* prog, const char* rad, const char* flag) {
            db.Insert("GN_LOGFI",
                      {{"COD_EMPR", 1},
                       {"COD_EMPL", empl},
                       {"RMT_REGI", caso},
                       {"COD_PROG", prog},
                       {"LOG_IDFL", rad},
                       {"LOG_USCO", flag}});
        };
        logfi(1001, 9001, "VNmRuvel", "RAD-9001", "S");
        logfi(1001, 9002, "VOtroPrg", "RAD-9002", "N");
        logfi(0, 9003, "VNmRuvel", "RAD-9003", "N");
        logfi(3000000000.0, 9004, "VNmRuvel", "RAD-9004", "S");
        db.Insert("WF_TAREA", {{"COD_EMPR", 1}, {"CAS_CONT", 9001}, {"COD_FLUJ", 3}, {"COD_RESP", 555.0}});
        db.Insert("WF_TAREA", {{"COD_EMPR", 1}, {"CAS_CONT", 9005}, {"COD_FLUJ", 4}, {"COD_RESP", 666.0}});
    }

    // A payment record of company 1 for employee 1001, overridden by `values`.
    void AddPayment(const QVariantMap& values = {})
    {
        QVariantMap row = {{"ACT_USUA", "CARGA"},       {"ACT_HORA", DateTimeText(2024, 1, 2, 8)},
                           {"ACT_ESTA", "A"},           {"COD_EMPR", 1},
                           {"COD_EMPL", 1001.0},        {"NRO_CONT", "C-1001"},
                           {"RMT_SOUV", 501},           {"MES_PAGO", 1},
                           {"ANO_PAGO", 2024},          {"VAL_SUBS", 1000.0},
                           {"RMT_RUVE", FNextNumber++}, {"EST_SOLI", "P"},
                           {"SAL_ANTE", 900.0},         {"SAL_NUEV", 800.0}};
        for (auto it = values.begin(); it != values.end(); ++it) row[it.key()] = it.value();
        db.Insert("NM_RUVEL", row);
    }

    // What the screen does before the user works on the records: the company's parameters and
    // data, then the records.
    void OpenAsTheScreenDoes()
    {
        dm->QryNmPauvr->Close();
        dm->QryNmPauvr->ParamByName(QStringLiteral("P_COD_EMPR")).SetAsInteger(int32_t(Application->Tag));
        dm->QryNmPauvr->Open();
        dm->QryGnEmpre->Close();
        dm->QryGnEmpre->ParamByName(QStringLiteral("PSM_COD_EMPR")).SetAsSmallInt(int16_t(Application->Tag));
        dm->QryGnEmpre->Open();
        dm->QryNmRuvel->Close();  // the window's creation opened it before the test's rows existed
        dm->QryNmRuvel->Open();
    }

    // Runs an action as the user interface does; the message box it shows, "" when none.
    QString Run(const std::function<void()>& action)
    {
        QStringList shown;
        Application->OnMessageDlg = [&](const QString& message, TMsgDlgType, const TMsgDlgButtons&) {
            shown << message;
            return mrOk;
        };
        Application->Dispatch(action);
        Application->OnMessageDlg = nullptr;
        return shown.join(u'\n');
    }

    // Lines of the trace written from now on.
    void MarkTrace() { FMark = trace.Lines().size(); }
    std::vector<SqlTraceLine> TraceSinceMark() const
    {
        std::vector<SqlTraceLine> all = trace.Lines();
        return std::vector<SqlTraceLine>(all.begin() + ptrdiff_t(std::min(FMark, all.size())), all.end());
    }
    // The providers opened since the mark, in order.
    QStringList OpenedSinceMark() const
    {
        QStringList out;
        for (const SqlTraceLine& l : TraceSinceMark())
            if (l.Kind == QLatin1String("open")) out << l.Provider;
        return out;
    }

    bool ComboEnabled() const { return FrmNmRuvel->DBCbxEstado->isEnabled(); }

    // The database client library's labels ("DETAIL:", "LINE 1:") untranslated, as the tests write them.
    std::optional<TPeerMessagesScope> peerMessages;
    QTemporaryDir traceDir;
    ScopedSqlTrace trace {traceDir.filePath(QStringLiteral("trace.jsonl"))};
    PaymentsDatabase db;
    TDtmNmRuvel* dm = nullptr;

private:
    int FNextNumber = 0;
    size_t FMark = 0;
};
