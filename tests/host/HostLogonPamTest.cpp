// The host's logon against a database and the accounts of this machine (logon domain "."),
// through PAM with libpam_wrapper and pam_matrix standing for the machine's accounts: who is let
// in, with which user and company, and what a refused user reads in the logon window.

#include "support/PamWrapperAccounts.h"
#include "support/RawSqlite.h"
#include "support/SqliteTestFile.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QProcessEnvironment>
#include <QUrl>

namespace {

// Runs the logon probe as a separate process for each row of a table and compares what it printed
// with what the row expects. SetUp gives every test its own account list and database, Probe
// starts the program and turns its output lines into a Seen, and the parameterized test holds that
// Seen against its LogonRow. The messages are compared whole, so a change of their wording in the
// logon has to be made here too.
const QString kPassword = QStringLiteral("Clave-ñ 1");
const QString kWrong = QStringLiteral("Usuario o contraseña incorrectos.");
const QString kNoAccount = QStringLiteral(
    "Usted no tiene asociado su usario de windows, por favor contactar al administrador del sistema.");

// The company goes into the message as it was typed, so an empty field is expected to give: La
// empresa "" no existe.
QString UnknownCompany(const QString& company)
{
    return QStringLiteral("La empresa \"%1\" no existe.").arg(company);
}

// What the user saw, as the probe tells it.
struct Seen {
    // The defaults describe a probe that printed nothing. PasswordKept starts as true so that a
    // missing "password" line fails the test instead of passing for an emptied field.
    bool Accepted = false;
    QString Message;
    bool PasswordKept = true;
    QString User;
    QString Company;
    QString Failure;  // the probe did not run to its end
};

class HostLogonPamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VNM_SKIP_UNDER_SANITIZERS_FOR_PAM_WRAPPER();
        QString error;
        // The machine's accounts: alice only (marta, the Windows account of MARTA, is not one).
        ASSERT_TRUE(FAccounts.Write(QStringLiteral("alice:%1:vnmruvel\n").arg(kPassword).toUtf8(), error))
            << error.toStdString();

        FDatabase = FAccounts.FilePath(QStringLiteral("vnmruvel.db"));
        MakeSqliteTestFile(FDatabase, TTestContents::Schema);
        // Each user leads to a different outcome: ANA is tied to the one account that exists, LUIS
        // has no Windows account, and MARTA names one that the account list lacks.
        for (const char* sql :
             {"INSERT INTO GN_USUAR (COD_USUA, NOM_USUA, USU_WIND) VALUES ('ANA', 'Ana Pérez', 'alice')",
              "INSERT INTO GN_USUAR (COD_USUA, NOM_USUA, USU_WIND) VALUES ('LUIS', 'Luis Gómez', NULL)",
              "INSERT INTO GN_USUAR (COD_USUA, NOM_USUA, USU_WIND) VALUES ('MARTA', 'Marta Ruiz', 'marta')",
              "INSERT INTO GN_EMPRE (COD_EMPR, NOM_EMPR) VALUES (1, 'Uno')",
              "INSERT INTO GN_EMPRE (COD_EMPR, NOM_EMPR) VALUES (2, 'Dos')"})
            ASSERT_EQ(QString(), RawSqliteExec(FDatabase, QString::fromUtf8(sql)));
    }

    // Returns a value, so it cannot use the ASSERT macros, which need a void function. A failed
    // run is handed back in Failure for the caller to assert on.
    Seen Probe(const QString& user, const QString& password, const QString& company)
    {
        Seen seen;
        QProcessEnvironment environment = FAccounts.ProbeEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.remove(QStringLiteral("VNMRUVEL_SQL_TRACE"));
        // The arguments follow the probe's order DATABASE USER COMPANY. The password is passed
        // apart from them because the probe reads it from standard input.
        const PamWrapperAccounts::Run run = PamWrapperAccounts::RunProbe(
            QStringLiteral(VNM_HOST_LOGON_PROBE), {FDatabase, user, company}, password, environment);
        seen.Failure = run.Failure;
        const QStringList lines = run.Output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& line : lines) {
            // Everything after the first blank is the value. Percent-encoding keeps a text with
            // blanks or line ends on one line: "message
            // Usuario%20o%20contrase%C3%B1a%20incorrectos." decodes to kWrong.
            const QString value = QUrl::fromPercentEncoding(line.section(QLatin1Char(' '), 1).toLatin1());
            if (line.startsWith(QLatin1String("accepted "))) seen.Accepted = value == QLatin1String("1");
            else if (line.startsWith(QLatin1String("message "))) seen.Message = value;
            else if (line.startsWith(QLatin1String("password "))) seen.PasswordKept = value == QLatin1String("1");
            else if (line.startsWith(QLatin1String("user "))) seen.User = value;
            else if (line.startsWith(QLatin1String("company "))) seen.Company = value;
        }
        return seen;
    }

    PamWrapperAccounts FAccounts;
    QString FDatabase;
};

struct LogonRow {
    const char* name;
    const char* user;
    QString password;
    const char* company;
    QString message;  // empty: accepted
    // Both are "" in a refused row, because the probe prints the user and company lines only after
    // an acceptance.
    const char* loadUser;
    const char* loadCompany;
    // Google Test calls this to print the parameter; it shows the row's name and leaves the
    // password out.
    friend void PrintTo(const LogonRow& row, std::ostream* os) { *os << row.name; }
};

class HostLogonPam : public HostLogonPamTest, public ::testing::WithParamInterface<LogonRow> { };

TEST_P(HostLogonPam, LetsInOnlyAKnownUserWithTheWindowsPasswordOnAKnownCompany)
{
    const LogonRow& row = GetParam();
    const Seen seen = Probe(QString::fromUtf8(row.user), row.password, QString::fromUtf8(row.company));
    // Has to stop the test here: after a failed run the other members may still hold their
    // defaults, and the checks below would mislead.
    ASSERT_EQ(QString(), seen.Failure);
    EXPECT_EQ(row.message.isEmpty(), seen.Accepted);
    EXPECT_EQ(row.message, seen.Message);
    EXPECT_FALSE(seen.PasswordKept);  // read and forgotten, also after a refusal
    EXPECT_EQ(QString::fromUtf8(row.loadUser), seen.User);
    EXPECT_EQ(QString::fromUtf8(row.loadCompany), seen.Company);
    // contains() is true for an empty text, so the row without a password would fail this check.
    if (!row.password.isEmpty()) {
        EXPECT_FALSE(seen.Message.contains(row.password));
    }
}

// Some rows also fix the order of the checks: "nadie" on company "abc" reads kWrong, so the user
// is refused before the company is looked at. "alice" is refused although the machine knows her,
// because she is no COD_USUA. The company " 02 " has to reach the load as "2". Names must be
// unique and hold only letters and digits, since they become part of the test names.
INSTANTIATE_TEST_SUITE_P(
    Table, HostLogonPam,
    ::testing::Values(
        LogonRow {"RightPassword", "ana", kPassword, "1", QString(), "ANA", "1"},
        LogonRow {"CompanyWithBlanksAndALeadingZero", "ANA", kPassword, " 02 ", QString(), "ANA", "2"},
        LogonRow {"WrongPassword", "ana", QStringLiteral("clave-ñ 1"), "1", kWrong, "", ""},
        LogonRow {"EmptyPassword", "ana", QString(), "1", kWrong, "", ""},
        LogonRow {"UnknownUserWithoutPasswordOnALetterCompany", "nadie", QString(), "abc", kWrong, "", ""},
        LogonRow {"UnknownUserWithAPasswordOfTheMachine", "alice", kPassword, "1", kWrong, "", ""},
        LogonRow {"UnknownCompanyText", "ana", kPassword, "abc", UnknownCompany(QStringLiteral("abc")), "", ""},
        LogonRow {"UnknownCompanyNumber", "ana", kPassword, "9", UnknownCompany(QStringLiteral("9")), "", ""},
        LogonRow {"NoCompany", "ana", kPassword, "", UnknownCompany(QString()), "", ""},
        LogonRow {"UserWithoutWindowsAccount", "luis", kPassword, "1", kNoAccount, "", ""},
        LogonRow {"WindowsAccountNotOnThisMachine", "marta", kPassword, "1", kWrong, "", ""}),
    [](const ::testing::TestParamInfo<LogonRow>& info) { return std::string(info.param.name); });

}  // namespace
