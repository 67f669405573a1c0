// The local-machine logon through PAM, with libpam_wrapper and pam_matrix standing for the
// machine's accounts: no real account is touched.

#include "support/PamWrapperAccounts.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Must not contain a colon, which separates the fields of the passdb lines.
const QString kPassword = QStringLiteral("Clave-ñ 1");

class TLogonCheckPamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VNM_SKIP_UNDER_SANITIZERS_FOR_PAM_WRAPPER();
        QString error;
        // bob may log on to another service only, so the account step of our service refuses him.
        ASSERT_TRUE(FAccounts.Write(QStringLiteral("alice:%1:vnmruvel\nbob:%1:otro\n").arg(kPassword).toUtf8(), error))
            << error.toStdString();
    }

    // What the probe printed for the account and password.
    QString Probe(const QString& account, const QString& password)
    {
        const PamWrapperAccounts::Run run = PamWrapperAccounts::RunProbe(QStringLiteral(VNM_PAM_PROBE), {account},
                                                                         password, FAccounts.ProbeEnvironment());
        return run.Failure.isEmpty() ? run.Output.trimmed() : run.Failure;
    }

    PamWrapperAccounts FAccounts;
};

struct PamRow {
    const char* name;
    const char* account;
    QString password;
    const char* outcome;
    friend void PrintTo(const PamRow& row, std::ostream* os) { *os << row.name; }
};

class TLogonCheckPam : public TLogonCheckPamTest, public ::testing::WithParamInterface<PamRow> { };

TEST_P(TLogonCheckPam, ChecksThePasswordThroughTheModulesService)
{
    const PamRow& row = GetParam();
    EXPECT_EQ(QString::fromUtf8(row.outcome), Probe(QString::fromUtf8(row.account), row.password));
}

INSTANTIATE_TEST_SUITE_P(
    Table, TLogonCheckPam,
    ::testing::Values(PamRow {"RightPassword", "alice", kPassword, "OK"},
                      PamRow {"WrongPassword", "alice", QStringLiteral("clave-ñ 1"), "ERROR: Authentication failure"},
                      PamRow {"UnknownAccount", "carol", kPassword, "ERROR: Authentication failure"},
                      PamRow {"BlankAccount", "", kPassword, "ERROR: Authentication failure"},
                      PamRow {"EmptyPassword", "alice", QString(), "ERROR: Authentication failure"},
                      PamRow {"AccountBarredFromTheService", "bob", kPassword, "ERROR: Permission denied"}),
    [](const ::testing::TestParamInfo<PamRow>& info) { return std::string(info.param.name); });

}  // namespace
