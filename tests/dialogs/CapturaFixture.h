#pragma once
// What the lookup dialog's tests share: a fresh SQLite database with the real schema and a few
// subsidy requests, the module's server reached through a connection named as the screen's, a
// fresh Captura, a target dataset with the three request fields, message boxes answered by the
// test, and a "user" who acts inside the dialog's modal loops one step at a time.

#include "support/TestLogon.h"
#include "dialogs/DLLUFORM.h"
#include "server/VNmRuvelSchema.h"
#include "server/VNmRuvelServer.h"
#include "platform/components/SClientDataSet.h"
#include "platform/components/SDCOMConnection.h"
#include "platform/components/TVPField.h"
#include "platform/components/TVSDBQbe.h"
#include "platform/components/TVSDBQbeDialogo.h"
#include "platform/components/TVelkorDBgrid.h"
#include "platform/components/TVsCmbCodigo.h"
#include "platform/data/TClientDataSet.h"
#include "platform/data/TFloatField.h"
#include "platform/data/TIntegerField.h"
#include "platform/data/TStringField.h"
#include "platform/runtime/SysUtils.h"
#include "platform/suite/Ugnnorma.h"
#include "platform/ui/TApplication.h"
#include "platform/ui/TBitBtn.h"
#include "support/FixedClock.h"
#include "support/SqlTrace.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QLineEdit>
#include <QMetaObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

// Runs `start` (which shows modal forms) while a user takes the steps, each in a later turn of
// the modal loop that is running then (the query-by-example dialog's, then the lookup dialog's).
// A modal form still open when the user is done is ended with mrAbort and `leftOpen` set, so
// that no test can hang; steps not taken when `start` returns are dropped.
template <class Start> auto DriveModal(std::vector<std::function<void()>> steps, Start&& start, bool& leftOpen)
{
    struct State {
        std::vector<std::function<void()>> Steps;
        size_t Next = 0;
        bool Alive = true;
    };
    auto state = std::make_shared<State>();
    state->Steps = std::move(steps);
    leftOpen = false;
    auto runner = std::make_shared<std::function<void()>>();
    *runner = [state, &leftOpen, weak = std::weak_ptr<std::function<void()>>(runner)] {
        if (!state->Alive) return;
        if (state->Next < state->Steps.size()) {
            state->Steps[state->Next++]();
            if (auto self = weak.lock())
                QMetaObject::invokeMethod(
                    qApp, [self] { (*self)(); }, Qt::QueuedConnection);
            return;
        }
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* form = dynamic_cast<TForm*>(w); form && form->IsModal() && form->ModalResult() == mrNone) {
                leftOpen = true;
                form->SetModalResult(mrAbort);
            }
    };
    QMetaObject::invokeMethod(
        qApp, [runner] { (*runner)(); }, Qt::QueuedConnection);
    struct Stop {
        std::shared_ptr<State> S;
        ~Stop() { S->Alive = false; }
    } stop {state};
    return start();
}

// The name of the lookup's alias column as the server answers it: PostgreSQL folds the unquoted
// alias, and the server gives it in the standard's (upper-case) folding.
inline QString AliasDtfCodInte()
{
    return OnPostgres() ? QStringLiteral("DTFCODINTE") : QStringLiteral("DtfCodInte");
}

// The request lookup of the payment screen, company 1.
inline const QString kSolicitudes = QStringLiteral(
    "SELECT DISTINCT A.RMT_SOUV, A.COD_EMPL, A.NRO_CONT, B.APE_EMPL, B.NOM_EMPL, B.COD_INTE AS DtfCodInte FROM "
    "NM_SOUVR A, BI_EMPLE B WHERE A.EST_SOLI = 'N' AND A.COD_EMPL = B.COD_EMPL AND A.COD_EMPR = 1");

class CapturaDatabase : public TestDb {
public:
    CapturaDatabase()
    {
        const char* rows[] = {
            "INSERT INTO BI_EMPLE (COD_EMPR, COD_EMPL, APE_EMPL, NOM_EMPL, COD_INTE) VALUES (1, 101, 'PEREZ', 'JUAN', 'I101')",
            "INSERT INTO BI_EMPLE (COD_EMPR, COD_EMPL, APE_EMPL, NOM_EMPL, COD_INTE) VALUES "
            "(1, 102, 'O'';DROP TABLE BI_EMPLE;--', 'ANA', 'I102')",
            "INSERT INTO BI_EMPLE (COD_EMPR, COD_EMPL, APE_EMPL, NOM_EMPL, COD_INTE) VALUES "
            "(1, 103, 'X'' OR ''1''=''1', 'LUIS', 'I103')",
            "INSERT INTO BI_EMPLE (COD_EMPR, COD_EMPL, APE_EMPL, NOM_EMPL, COD_INTE) VALUES (1, 104, 'GOMEZ', 'MARIA', 'I104')",
            "INSERT INTO NM_SOUVR (COD_EMPR, RMT_SOUV, COD_EMPL, NRO_CONT, EST_SOLI) VALUES (1, 11, 101, 'C-101', 'N')",
            "INSERT INTO NM_SOUVR (COD_EMPR, RMT_SOUV, COD_EMPL, NRO_CONT, EST_SOLI) VALUES (1, 12, 102, 'C-102', 'N')",
            "INSERT INTO NM_SOUVR (COD_EMPR, RMT_SOUV, COD_EMPL, NRO_CONT, EST_SOLI) VALUES (1, 13, 103, 'C-103', 'N')",
            "INSERT INTO NM_SOUVR (COD_EMPR, RMT_SOUV, COD_EMPL, NRO_CONT, EST_SOLI) VALUES (1, 14, 104, 'C-104', 'A')",
        };
        for (const char* sql : rows) Exec(QString::fromUtf8(sql));
    }

    QString Path() const { return Alias(); }

    void Exec(const QString& sql) const
    {
        const QString error = TestDb::Exec(sql);
        ASSERT_EQ(QString(), error) << sql.toStdString();
    }

    void Logon() const
    {
        UseTestDatabase(*this, QStringLiteral("JPEREZ"), QStringLiteral("secreto"));
        gStParEmp = QStringLiteral("1");
    }
};

// The target of the lookup: a local table with the request fields of a payment record.
struct CapturaTarget {
    CapturaTarget()
    {
        RMT_SOUV = new TIntegerField(&Data, QStringLiteral("RMT_SOUV"));
        COD_EMPL = new TFloatField(&Data, QStringLiteral("COD_EMPL"));
        NRO_CONT = new TStringField(&Data, QStringLiteral("NRO_CONT"), 12);
        Data.CreateDataSet();
        Data.Append();
        RMT_SOUV->SetAsInteger(1);
        COD_EMPL->SetAsFloat(9);
        NRO_CONT->SetAsString(QStringLiteral("ANTES"));
        Data.Post();
    }

    QString Record() const { return RMT_SOUV->AsString() + u'|' + COD_EMPL->AsString() + u'|' + NRO_CONT->AsString(); }

    TClientDataSet Data {QStringLiteral("QryNmRuvel")};
    TIntegerField* RMT_SOUV;
    TFloatField* COD_EMPL;
    TStringField* NRO_CONT;
};

// The Qt application, before any widget of the fixture is made.
struct CapturaQtApplication {
    CapturaQtApplication() { TApplication::EnsureQtApplication(); }
};

class CapturaTest : public ::testing::Test, private CapturaQtApplication {
protected:
    CapturaTest() : trace(traceDir.filePath(QStringLiteral("trace.jsonl"))) { }

    void SetUp() override
    {
        FormatSettings().DecimalSeparator = u'.';
        FormatSettings().ThousandSeparator = u',';
        FormatSettings().ShortDateFormat = QStringLiteral("dd/mm/yyyy");
        db.Logon();
        Application->OnMessageDlg = [this](const QString& message, TMsgDlgType type, const TMsgDlgButtons& buttons) {
            shown.append(message);
            types.push_back(type);
            okOnly.push_back(buttons == TMsgDlgButtons {mbOK});
            return mrOk;
        };
        Application->OnShowModal = nullptr;  // the real modal loops
        connection = std::make_unique<SDCOMConnection>(QStringLiteral("FrmNmRuvel.DCOMCnction"));
        connection->SetServerGUID(QString::fromUtf16(kVNmRuvelServerGUID));
        connection->Open();
        Captura = new TCaptura(nullptr);

        // The request lookup of the payment screen.
        button.Name = QStringLiteral("VpfCodEmpl");
        button.SQL().SetText(kSolicitudes);
        button.Variables().SetText(QStringLiteral("RMT_SOUV\nCOD_EMPL\nNRO_CONT"));
        button.Destino().SetText(QStringLiteral("RMT_SOUV\nCOD_EMPL\nNRO_CONT"));
        button.SetTitulo(QStringLiteral(" Lista de Solicitudes"));
        button.Titulos().SetText(
            QString::fromUtf8("Registro\nCódigo Empleado\nNro. Contrato\nApellidos\nNombres\nCodigo Interno"));
        button.SetDataSet(&target.Data);
    }

    void TearDown() override
    {
        delete Captura;
        Captura = nullptr;
        Application->OnMessageDlg = nullptr;
        Application->OnShowModal = nullptr;
    }

    // Runs the button's lookup while the user takes the steps (DriveModal).
    int Run(std::vector<std::function<void()>> steps)
    {
        return DriveModal(
            std::move(steps), [this] { return AbrirCaptura(&button); }, leftOpen);
    }

    // The query-by-example dialog that is showing, or nullptr.
    static TVSDBQbeDialogo* QbeDialog()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<TVSDBQbeDialogo*>(w); d && d->isVisible()) return d;
        return nullptr;
    }

    // The statements that opened a provider, in order.
    std::vector<QString> Opens() const
    {
        std::vector<QString> out;
        for (const SqlTraceLine& l : trace.Lines())
            if (l.Kind == QLatin1String("open")) out.push_back(l.Sql);
        return out;
    }

    QString Column(const QString& field) const { return Captura->CdsTmp->FieldByName(field)->AsString(); }

    // The values of one column over the lookup's rows, in order.
    QStringList Rows(const QString& field) const
    {
        QStringList out;
        SClientDataSet& cds = *Captura->CdsTmp;
        const int at = cds.RecNo();
        for (cds.First(); !cds.Eof(); cds.Next()) out << cds.FieldByName(field)->AsString();
        cds.SetRecNo(at);
        return out;
    }

    void Locate(const QString& field, const Variant& value) { ASSERT_TRUE(Captura->CdsTmp->Locate(field, value)); }

    FixedClock clock {2026, 5, 20};  // the day the version label shows
    CapturaDatabase db;
    QTemporaryDir traceDir;
    ScopedSqlTrace trace;
    std::unique_ptr<SDCOMConnection> connection;
    CapturaTarget target;
    TVPField button;
    QStringList shown;  // the messages of the boxes shown, in order
    std::vector<TMsgDlgType> types;  // their kinds
    std::vector<bool> okOnly;  // whether each had the OK button alone
    bool leftOpen = false;  // the user was done while a dialog was still open
};
