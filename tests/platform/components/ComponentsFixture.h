#pragma once
// What the component and base-form tests share: a fresh database with the real schema (notes
// table included) and a small fixture; the statement trace of the application server; message boxes
// and modal forms answered by the test.

#include "support/TestLogon.h"
#include "server/VNmRuvelSchema.h"
#include "server/VNmRuvelServer.h"
#include "platform/components/SDCOMConnection.h"
#include "platform/runtime/SysUtils.h"
#include "platform/suite/Ugnnorma.h"
#include "platform/ui/TApplication.h"
#include "platform/ui/TForm.h"
#include "support/SqlTrace.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

class FixtureDatabase : public TestDb {
public:
    FixtureDatabase()
    {
        const char* rows[] = {
            "INSERT INTO GN_EMPRE (COD_EMPR, INI_EMPR, NOM_EMPR) VALUES (1, 'UNO', 'INDUSTRIAS UNO S.A.')",
            "INSERT INTO GN_EMPRE (COD_EMPR, INI_EMPR, NOM_EMPR) VALUES (2, 'DOS', 'COMERCIAL DOS LTDA.')",
            "INSERT INTO GN_EMPRE (COD_EMPR, INI_EMPR, NOM_EMPR) VALUES (3, 'TRES', 'SERVICIOS TRES')",
            "INSERT INTO GN_USUAR (COD_USUA, NOM_USUA, TIP_USUA) VALUES ('JPEREZ', 'JUAN PEREZ', 'A')",
            "INSERT INTO BI_EMPLE (COD_EMPR, COD_EMPL, APE_EMPL, NOM_EMPL, COD_INTE) VALUES (1, 101, 'PEREZ', 'JUAN', 'I101')",
            "INSERT INTO BI_EMPLE (COD_EMPR, COD_EMPL, APE_EMPL, NOM_EMPL, COD_INTE) VALUES "
            "(1, 102, 'O'';DROP TABLE BI_EMPLE;--', 'ANA', 'I102')",
            "INSERT INTO BI_EMPLE (COD_EMPR, COD_EMPL, APE_EMPL, NOM_EMPL, COD_INTE) VALUES (1, 103, 'X'' OR ''1''=''1', 'LUIS', 'I103')",
            "INSERT INTO BI_EMPLE (COD_EMPR, COD_EMPL, APE_EMPL, NOM_EMPL, COD_INTE) VALUES (1, 104, 'GOMEZ', 'MARIA', 'I104')",
            "INSERT INTO BI_EMPLE (COD_EMPR, COD_EMPL, APE_EMPL, NOM_EMPL, COD_INTE) VALUES (1, 105, '100% _REAL_', 'PEDRO', 'I105')",
            "INSERT INTO NM_SOUVR (COD_EMPR, RMT_SOUV, COD_EMPL, NRO_CONT, EST_SOLI) VALUES (1, 11, 101, 'C-101', 'N')",
            "INSERT INTO NM_SOUVR (COD_EMPR, RMT_SOUV, COD_EMPL, NRO_CONT, EST_SOLI) VALUES (1, 12, 102, 'C-102', 'N')",
            "INSERT INTO NM_SOUVR (COD_EMPR, RMT_SOUV, COD_EMPL, NRO_CONT, EST_SOLI) VALUES (1, 13, 104, 'C-104', 'A')",
        };
        for (const char* sql : rows) Exec(QString::fromUtf8(sql));
    }

    QString Path() const { return Alias(); }

    void Exec(const QString& sql, const QVariantList& values = {}) const
    {
        const QString error = TestDb::Exec(sql, values);
        ASSERT_EQ(QString(), error) << sql.toStdString();
    }

    // The logon globals the connection reads, for this database.
    void Logon() const
    {
        UseTestDatabase(*this, QStringLiteral("JPEREZ"), QStringLiteral("secreto"));
        gStParEmp = QStringLiteral("1");
    }
};

class ComponentsTest : public ::testing::Test {
protected:
    ComponentsTest() : trace(traceDir.filePath(QStringLiteral("trace.jsonl"))) { TApplication::EnsureQtApplication(); }

    void SetUp() override
    {
        FormatSettings().DecimalSeparator = u'.';
        FormatSettings().ThousandSeparator = u',';
        FormatSettings().ShortDateFormat = QStringLiteral("dd/mm/yyyy");
        db.Logon();
        Application->Tag = 0;
        Application->OnMessageDlg = [this](const QString& message, TMsgDlgType, const TMsgDlgButtons&) {
            shown.append(message);
            return answer;
        };
        Application->OnShowModal = [this](TForm& form) -> TModalResult {
            ++modals;
            return modal ? modal(form) : mrCancel;
        };
    }

    void TearDown() override
    {
        Application->OnMessageDlg = nullptr;
        Application->OnShowModal = nullptr;
    }

    // A connection of the test's own to the module's server on the fixture database.
    std::unique_ptr<SDCOMConnection> Connect(const QString& name = QString())
    {
        auto c = std::make_unique<SDCOMConnection>(name);
        c->SetServerGUID(QString::fromUtf16(kVNmRuvelServerGUID));
        c->Open();
        return c;
    }

    // The statements that opened a provider, in order.
    std::vector<SqlTraceLine> Opens() const
    {
        std::vector<SqlTraceLine> out;
        for (SqlTraceLine& l : trace.Lines())
            if (l.Kind == QLatin1String("open")) out.push_back(std::move(l));
        return out;
    }

    FixtureDatabase db;
    QTemporaryDir traceDir;
    ScopedSqlTrace trace;
    QStringList shown;  // messages of the boxes shown, in order
    TModalResult answer = mrOk;  // the button "pressed" in every box
    int modals = 0;  // modal forms shown
    std::function<TModalResult(TForm&)> modal;  // answers a modal form; none: cancelled
};
