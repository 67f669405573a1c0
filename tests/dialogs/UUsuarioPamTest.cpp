// The credential dialog against the accounts of this machine (logon domain "."), through PAM with
// libpam_wrapper and pam_matrix standing for the machine's accounts: no real account is touched.

#include "support/PamWrapperAccounts.h"
#include "support/QtPrinters.h"
#include "support/LocaleScope.h"

#include <gtest/gtest.h>

#include <QProcessEnvironment>
#include <QUrl>

namespace {

// The space, the capital and the ñ have to survive the passdb file and the probe's standard input,
// both written in UTF-8, and then the probe's key events. A colon would not do here, since it
// separates the fields of the passdb line.
const QString kPassword = QStringLiteral("Clave-ñ 1");

QString LogonMessage(const QString& systemText)
{
    return QStringLiteral("Error de inicio de Sesión \r\n") + systemText + QStringLiteral("\rPor favor verifique...");
}

// What the user saw, as the probe tells it.
struct Seen {
    // The probe prints -1 here when its dialog was still open after the simulated user had
    // finished, so neither expected value, 1 or 2, can match by accident.
    int Result = 0;
    QStringList Boxes;
    bool Kept = false;
    QString Failure;  // the probe did not run to its end
};

class FrmUsuarioPamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VNM_SKIP_UNDER_SANITIZERS_FOR_PAM_WRAPPER();
        QString error;
        ASSERT_TRUE(FAccounts.Write(QStringLiteral("alice:%1:vnmruvel\n").arg(kPassword).toUtf8(), error))
            << error.toStdString();
    }

    Seen Probe(const QString& account, const QString& password)
    {
        Seen seen;
        QProcessEnvironment environment = FAccounts.ProbeEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        PeerMessagesInC(environment);  // PAM's texts untranslated, as the table writes them
        const PamWrapperAccounts::Run run = PamWrapperAccounts::RunProbe(QStringLiteral(VNM_DIALOG_PAM_PROBE),
                                                                         {account}, password, environment);
        seen.Failure = run.Failure;
        const QStringList lines = run.Output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& line : lines) {
            const QString value = line.section(QLatin1Char(' '), 1);
            if (line.startsWith(QLatin1String("result "))) seen.Result = value.toInt();
            else if (line.startsWith(QLatin1String("box "))) seen.Boxes << QUrl::fromPercentEncoding(value.toLatin1());
            else if (line.startsWith(QLatin1String("kept "))) seen.Kept = value == QLatin1String("1");
        }
        return seen;
    }

    PamWrapperAccounts FAccounts;
};

struct PamRow {
    const char* name;
    const char* account;
    QString password;
    int result;
    const char* systemText;  // empty: no message
    // GoogleTest finds this by argument-dependent lookup and shows the row's name instead of its
    // raw bytes.
    friend void PrintTo(const PamRow& row, std::ostream* os) { *os << row.name; }
};

class FrmUsuarioPam : public FrmUsuarioPamTest, public ::testing::WithParamInterface<PamRow> { };

TEST_P(FrmUsuarioPam, EnterChecksThePasswordWithTheMachinesAccounts)
{
    const PamRow& row = GetParam();
    const Seen seen = Probe(QString::fromUtf8(row.account), row.password);
    ASSERT_EQ(QString(), seen.Failure);
    EXPECT_EQ(row.result, seen.Result);
    const QString systemText = QString::fromUtf8(row.systemText);
    EXPECT_EQ(systemText.isEmpty() ? QStringList() : QStringList {LogonMessage(systemText)}, seen.Boxes);
    // A refusal leaves both fields as they were, until "Cancelar".
    EXPECT_EQ(!systemText.isEmpty(), seen.Kept);
}

INSTANTIATE_TEST_SUITE_P(Table, FrmUsuarioPam,
                         ::testing::Values(PamRow {"RightPassword", "alice", kPassword, 1, ""},
                                           PamRow {"WrongPassword", "alice", QStringLiteral("clave-ñ 1"), 2,
                                                   "Authentication failure"}),
                         [](const ::testing::TestParamInfo<PamRow>& info) { return std::string(info.param.name); });

}  // namespace
