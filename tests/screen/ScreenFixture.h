#pragma once
// The payment screen as the host gets it: the module loaded (host/CNmRuvel) on a fresh demo
// database of the run's backend (SQLITE file or POSTGRESQL server), the statement trace, message boxes answered and
// recorded, and the window shown and active so that the focus moves as a user's would.
//
// Demo data (vnmruvel-demo-db): company 1 "DEMOUNO" with TAS_EMPR 4.5 in NM_PAUVR and three
// payment records (RMT_RUVE 0, 1, 2, year 2024, state "P"); company 2 "DEMODOS" without UVR
// parameters and two records. The logon user is the demo's user of type "A".

#include "support/TestBackend.h"
#include "support/SqlTrace.h"

#include "host/CNmRuvel.h"
#include "payments/DNmRuvel.h"
#include "platform/components/SDCOMConnection.h"
#include "platform/components/TDBCmbCodigoBox.h"
#include "platform/components/TVNavegador.h"
#include "platform/components/TVNotas.h"
#include "platform/components/TVPField.h"
#include "platform/components/TVSDBQbe.h"
#include "platform/components/TVelkorDBgrid.h"
#include "platform/components/TVsCmbCodigo.h"
#include "platform/components/TVsFecha.h"
#include "platform/data/TDataSource.h"
#include "platform/ui/TDBCheckBox.h"
#include "platform/ui/TDBEdit.h"
#include "platform/ui/TDBGridModel.h"
#include "platform/ui/TSpeedButton.h"
#include "platform/ui/TSpinEdit.h"
#include "platform/runtime/SysUtils.h"
#include "platform/suite/Ugnnorma.h"
#include "platform/ui/TApplication.h"
#include "screen/UNmRuvel.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TApplication::EnsureQtApplication();
        FormatSettings().DecimalSeparator = u'.';
        FormatSettings().ThousandSeparator = u',';
        database = std::make_unique<TestDb>(TestDb::Contents::Demo);
        dbPath = database->Alias();
        PrepareDatabase();
        user = Dump(QStringLiteral("SELECT COD_USUA FROM GN_USUAR WHERE TIP_USUA = 'A'")).value(0);
        ASSERT_FALSE(user.isEmpty());
        Application->OnMessageDlg = [this](const QString& message, TMsgDlgType, const TMsgDlgButtons&) {
            shown << message;
            return mrOk;
        };
        TestDb::EnsureLogin(user);
        if (!DeferLoad()) Load();
    }

    void TearDown() override
    {
        CNmRuvel::VNuUnLoadDll();
        Application->DestroyComponents();
        Application->OnMessageDlg = nullptr;
        Application->Tag = 0;
        delete gSlParams;
        gSlParams = nullptr;
    }

    // A test that needs the database or the application object prepared first loads itself.
    virtual bool DeferLoad() const { return false; }
    // Changes to the copy before the load.
    virtual void PrepareDatabase() { }

    void Load(const QString& company = QStringLiteral("1"))
    {
        CNmRuvel::VNuLoadDll(database->Protocol(), dbPath, database->Server(), user, TestDb::Password(), company,
                             QString(), QStringLiteral("1.0;01/01/2025"));
        ASSERT_NE(FrmNmRuvel, nullptr);
        dm = DtmNmRuvel;
        form = FrmNmRuvel;
        form->show();
        form->activateWindow();
        QApplication::processEvents();
    }

    // Runs a statement on the copy ("?" markers bound in order); the database's error text.
    QString Exec(const QString& sql, const QVariantList& values = {}) const { return database->Exec(sql, values); }

    // Every row, its column texts joined by '|' (NULL as "~").
    QStringList Dump(const QString& sql) const { return database->Dump(sql); }

    // Types a text into a control that has the focus, over what it shows.
    static void Type(QWidget* control, const QString& text)
    {
        control->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(control, Qt::Key_Backspace);
        QTest::keyClicks(control, text);
    }
    // Types into a data edit and writes it with Enter, as a user does.
    static void Enter(QWidget* edit, const QString& text)
    {
        Type(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // Leaves the focused control with Tab.
    static void Tab()
    {
        if (QWidget* w = QApplication::focusWidget()) QTest::keyClick(w, Qt::Key_Tab);
    }

    QString FocusName() const
    {
        QWidget* w = QApplication::focusWidget();
        return w ? w->objectName() : QStringLiteral("<none>");
    }

    // Starts a new record with the navigator, as the user does.
    void Insert()
    {
        ASSERT_TRUE(form->VNvgdrFrm->BtnClick(nbInsert)) << shown.join(u'\n').toStdString();
        ASSERT_EQ(dsInsert, dm->QryNmRuvel->State());
    }

    // Lines of the trace written from now on.
    void MarkTrace() { FMark = trace.Lines().size(); }
    std::vector<SqlTraceLine> TraceSinceMark() const
    {
        std::vector<SqlTraceLine> all = trace.Lines();
        return std::vector<SqlTraceLine>(all.begin() + ptrdiff_t(std::min(FMark, all.size())), all.end());
    }
    // "provider name=Type:value ..." of each open since the mark whose provider is one of `providers`.
    QStringList OpensSinceMark(const QStringList& providers) const
    {
        QStringList out;
        for (const SqlTraceLine& l : TraceSinceMark()) {
            if (l.Kind != QLatin1String("open") || !providers.contains(l.Provider)) continue;
            QString line = l.Provider;
            for (const SqlTraceParam& p : l.Params) line += QStringLiteral(" %1=%2:%3").arg(p.Name, p.Type, p.Text());
            out << line;
        }
        return out;
    }

    static QString Fixed9(double v) { return QString::number(v, 'f', 9); }

    QTemporaryDir dir;
    std::unique_ptr<TestDb> database;  // the demo database, on the run's backend
    QTemporaryDir traceDir;
    ScopedSqlTrace trace {traceDir.filePath(QStringLiteral("trace.jsonl"))};
    QString dbPath;
    QString user;
    QStringList shown;  // messages of the boxes shown, in order
    TDtmNmRuvel* dm = nullptr;
    TFrmNmRuvel* form = nullptr;

private:
    size_t FMark = 0;
};
