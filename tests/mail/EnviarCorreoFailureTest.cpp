// Notifications that fail: the message the decision processing writes to its log, what reached
// the SMTP server and the application server, and the objects left behind (none).

#include "MailTest.h"

#include "platform/smtp/TIdSMTP.h"

#include "support/LocaleScope.h"
#include "support/ListeningSocket.h"
#include "support/SmtpTestServer.h"

#include <chrono>

namespace mailtest {
namespace {

using namespace std::chrono_literals;

// Carries the prefix of a connection failure: a missing server name is reported at the connecting
// stage, although no connection has been tried.
const QString kNoServer = kConnectPrefix
    + QStringLiteral("No se encontró el Servidor de Correos, Verificar Textos.ini");

// The code appears in the message just as the caller gave it, so the tests pass the same text to
// Notify and to this function.
QString NoMailbox(const QString& code)
{
    return kConnectPrefix + QStringLiteral("El Usuario ") + code
        + QStringLiteral(" no tiene asignados los datos de Mail Box.");
}

// Has no connection prefix, since the employee's mailbox is looked up once the connection stands.
// The number is passed as text because its written form is itself under test; kCR parts the two
// sentences.
QString NoEmployeeMailbox(const QString& number)
{
    return QStringLiteral("La cédula: ") + number
        + QStringLiteral(" no tiene parametrizado el campo Mail Box en el Maestro de Empleado.") + kCR
        + QStringLiteral("Revise por favor.");
}

// Certificate and key stay empty, so the server speaks plain SMTP and accepts the fixture's login.
SmtpTestServer::Options Accepting()
{
    return {kUser, kPassword, {}, {}, false};
}

// "SERVIDOR" missing or blank: nothing is asked of the database or the network.
enum class Settings { NoFile, NoSection, NoKey, BlankValue, EmptyValue };

// The five states of the file differ, but the expected message is the same, so the case needs no
// text of its own.
struct ServerSettingCase {
    const char* name;
    Settings settings;
};

void PrintTo(const ServerSettingCase& c, std::ostream* out)
{
    *out << c.name;
}

class ServerSetting : public MailTest, public testing::WithParamInterface<ServerSettingCase> { };

TEST_P(ServerSetting, WithoutServerNothingIsAttempted)
{
    // No test server is started in this test: the call has to end on reading the settings.
    switch (GetParam().settings) {
    case Settings::NoFile:
        RemoveSettings();
        break;
    case Settings::NoSection:
        // WriteSettingsFile takes the text of the whole file, section header included. Both keys
        // are there but under another section, so they must not be picked up.
        WriteSettingsFile("[OTROS]\r\nSERVIDOR=127.0.0.1\r\nPORT=25\r\n");
        break;
    case Settings::NoKey:
        WriteSettings({QStringLiteral("PORT=25"), QStringLiteral("USEASSL=S")});
        break;
    case Settings::BlankValue:
        // Blanks and a tab: a value made only of white space counts as no server.
        WriteSettings({QStringLiteral("SERVIDOR=   \t"), QStringLiteral("PORT=25")});
        break;
    case Settings::EmptyValue:
        WriteSettings({QStringLiteral("SERVIDOR="), QStringLiteral("PORT=25")});
        break;
    }

    EXPECT_EQ(kNoServer, Notify());
    EXPECT_EQ(0u, Trace().size()) << "no statement before the server is known";
    EXPECT_EQ(QStringLiteral("0 0 0"), LiveObjects());
}

INSTANTIATE_TEST_SUITE_P(EnviarCorreo, ServerSetting,
                         testing::Values(ServerSettingCase {"NoFile", Settings::NoFile},
                                         ServerSettingCase {"NoCorreoSection", Settings::NoSection},
                                         ServerSettingCase {"NoKey", Settings::NoKey},
                                         ServerSettingCase {"BlankValue", Settings::BlankValue},
                                         ServerSettingCase {"EmptyValue", Settings::EmptyValue}),
                         [](const testing::TestParamInfo<ServerSettingCase>& info) {
                             return std::string(info.param.name);
                         });

// A user without mailbox data: the two statements of the mailbox are read, no connection is made.
struct UserMailboxCase {
    const char* name;
    QString code;
};

void PrintTo(const UserMailboxCase& c, std::ostream* out)
{
    *out << c.name;
}

class UserMailbox : public MailTest, public testing::WithParamInterface<UserMailboxCase> { };

TEST_P(UserMailbox, WithoutUserAndPasswordNoConnectionIsMade)
{
    SmtpTestServer server(Accepting());
    WriteSettingsFor(server.Port());

    // The user's code goes into both the call and the expected text, capitals included, as in
    // "SinBuzon".
    EXPECT_EQ(NoMailbox(GetParam().code), Notify(GetParam().code));

    QStringList statements;
    for (const SqlTraceLine& line : Trace()) statements << line.Sql;
    // A delivery runs this pair twice and then the employee's statement. Here the trace stops
    // after the first pair, which shows that the missing mailbox is noticed before connecting.
    EXPECT_EQ((QStringList {kSqlUser, kSqlSenderName}), statements);
    EXPECT_EQ(0, server.Connections().size());
    EXPECT_EQ(QStringLiteral("0 0 0"), LiveObjects());
}

// One user exists with a null mailbox user and a blank password, the other has no row at all. Both
// have to end in the same message.
INSTANTIATE_TEST_SUITE_P(EnviarCorreo, UserMailbox,
                         testing::Values(UserMailboxCase {"NullUserBlankPassword", QStringLiteral("SinBuzon")},
                                         UserMailboxCase {"NoSuchUser", QStringLiteral("nadie")}),
                         [](const testing::TestParamInfo<UserMailboxCase>& info) {
                             return std::string(info.param.name);
                         });

// The employee's mailbox: connected, nothing sent, the dialogue ended.
enum class EmployeeRow { NullMailbox, BlankMailbox, NoRow, OnlyInAnotherCompany };

struct EmployeeMailboxCase {
    const char* name;
    EmployeeRow row;
    // A double, as the statement binds the identification as Float; it can have a fraction, as in
    // 80012345.5.
    double employee;
    QString written;  // the identification as the message writes it
};

void PrintTo(const EmployeeMailboxCase& c, std::ostream* out)
{
    *out << c.name;
}

// The identification is written in the C locale's form.
class EmployeeMailbox : public MailTest, public testing::WithParamInterface<EmployeeMailboxCase> {
protected:
    // As a member of the fixture it is built before SetUp and destroyed after TearDown, so it
    // spans the whole test, Notify included.
    TFormatSettingsScope formats;
};

TEST_P(EmployeeMailbox, WithoutAddressNothingIsSent)
{
    // At most one of the three changes below applies. NoRow needs none, because its number belongs
    // to no employee.
    const EmployeeMailboxCase& c = GetParam();
    if (c.row == EmployeeRow::NullMailbox)
        Exec(QStringLiteral("UPDATE BI_EMPLE SET BOX_MAIL = NULL WHERE COD_EMPR = 5 AND COD_EMPL = 123"));
    if (c.row == EmployeeRow::BlankMailbox)
        Exec(QStringLiteral("UPDATE BI_EMPLE SET BOX_MAIL = '    ' WHERE COD_EMPR = 5 AND COD_EMPL = 123"));
    // Removes the row of company 5 alone. The same number in another company has to stay in the
    // table, or the case would be no different from NoRow.
    if (c.row == EmployeeRow::OnlyInAnotherCompany)
        Exec(QStringLiteral("DELETE FROM BI_EMPLE WHERE COD_EMPR = 5 AND COD_EMPL = 125"));
    SmtpTestServer server(Accepting());
    WriteSettingsFor(server.Port());

    EXPECT_EQ(NoEmployeeMailbox(c.written), Notify(QStringLiteral("jperez"), c.employee));

    // One connection and one QUIT but no message: the lookup comes after the login, and its
    // failure still has to end the dialogue properly.
    EXPECT_EQ(1, server.Connections().size());
    EXPECT_EQ(0, server.Messages().size());
    EXPECT_EQ(1, server.Quits().size()) << "the dialogue was ended";
    // The pair for user and sender name twice, then the employee's statement: 2 + 2 + 1, as in a
    // delivery that succeeds.
    EXPECT_EQ(5u, Trace().size());
    EXPECT_EQ(QStringLiteral("0 0 0"), LiveObjects());
}

// Shows both written forms: 123 has no decimals, and 80012345.5 keeps its half behind a point,
// with no thousands separators.
INSTANTIATE_TEST_SUITE_P(
    EnviarCorreo, EmployeeMailbox,
    testing::Values(EmployeeMailboxCase {"NullMailbox", EmployeeRow::NullMailbox, 123, QStringLiteral("123")},
                    EmployeeMailboxCase {"BlanksOnly", EmployeeRow::BlankMailbox, 123, QStringLiteral("123")},
                    EmployeeMailboxCase {"NoEmployee", EmployeeRow::NoRow, 80012345.5, QStringLiteral("80012345.5")},
                    EmployeeMailboxCase {"OnlyInAnotherCompany", EmployeeRow::OnlyInAnotherCompany, 125,
                                         QStringLiteral("125")}),
    [](const testing::TestParamInfo<EmployeeMailboxCase>& info) { return std::string(info.param.name); });

// An employee's mailbox text that is not a list of plain addresses is the sender's error: no
// recipient reaches the server, no message goes out, and the dialogue is ended.
struct MailboxTextCase {
    const char* name;
    QString mailbox;
};

void PrintTo(const MailboxTextCase& c, std::ostream* out)
{
    *out << c.name;
}

class EmployeeMailboxText : public MailTest, public testing::WithParamInterface<MailboxTextCase> { };

TEST_P(EmployeeMailboxText, NotPlainAddressesSendNothing)
{
    // The text is bound as a parameter, not written into the statement, so the line break of the
    // first case reaches the column as real characters.
    Exec(QStringLiteral("UPDATE BI_EMPLE SET BOX_MAIL = ? WHERE COD_EMPR = 5 AND COD_EMPL = 123"),
         {GetParam().mailbox});
    SmtpTestServer server(Accepting());
    WriteSettingsFor(server.Port());

    // The mailbox is not blank, so it passes the check for a missing address and fails later, at
    // sending. The message has no connection prefix.
    EXPECT_EQ(QStringLiteral("Error al intentar enviar el correo."), Notify());

    QStringList recipients;
    for (const QJsonObject& rcpt : server.Recipients()) recipients << rcpt["address"].toString();
    // The list has to be empty even where a good address comes first: with "emp@x, nadie" not even
    // emp@x may reach the server. The text is therefore accepted or refused as a whole, before the
    // first recipient is sent.
    EXPECT_EQ(QStringList(), recipients);
    EXPECT_EQ(0, server.Messages().size());
    EXPECT_EQ(1, server.Connections().size());
    EXPECT_EQ(1, server.Quits().size()) << "the dialogue was ended";
    EXPECT_EQ(QStringLiteral("0 0 0"), LiveObjects());
}

INSTANTIATE_TEST_SUITE_P(EnviarCorreo, EmployeeMailboxText,
                         testing::Values(MailboxTextCase {"BccAfterALineBreak", QStringLiteral("emp@x\r\nBcc: evil@y")},
                                         MailboxTextCase {"BccWithoutALineBreak", QStringLiteral("emp@x Bcc: evil@y")},
                                         MailboxTextCase {"Group", QStringLiteral("Nomina: emp@x, evil@y;")},
                                         MailboxTextCase {"AWordAmongTheAddresses", QStringLiteral("emp@x, nadie")}),
                         [](const testing::TestParamInfo<MailboxTextCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(MailTest, RefusedLoginFailsAtConnectingWithoutThePassword)
{
    // A text found nowhere else in the test, so a match in the error, the trace or the log can
    // only come from the stored password. It is not plain ASCII, hence the conversion to UTF-8
    // before the bytes of the trace are searched.
    const QString wrong = QStringLiteral("Equivocada-Ñ-9931");
    Exec(QStringLiteral("UPDATE GN_USUAR SET PAS_MBOX = ? WHERE COD_USUA = 'JPEREZ'"), {wrong});
    SmtpTestServer server(Accepting());
    WriteSettingsFor(server.Port());

    const QString error = Notify();

    EXPECT_EQ(kConnectPrefix + QStringLiteral("Login denied"), error);
    EXPECT_FALSE(error.contains(wrong));
    // One AUTH command: a refused login is not tried again.
    EXPECT_EQ(1, server.AuthCommands().size());
    EXPECT_EQ(0, server.Messages().size());
    EXPECT_FALSE(TraceBytes().contains(wrong.toUtf8())) << "the trace holds no password";
    EXPECT_FALSE(server.Log().contains(wrong));
    EXPECT_EQ(QStringLiteral("0 0 0"), LiveObjects());
}

// Shortens the client's time limits for one test. They are static in TIdSMTP and so shared by the
// whole process: the old values are read before the new ones are set, and are put back in
// TearDown. Without that, later tests in the same run would keep the one-second limits.
class SilentServer : public MailTest {
protected:
    void SetUp() override
    {
        MailTest::SetUp();
        FConnect = TIdSMTP::ConnectTimeout();
        FRead = TIdSMTP::ReadTimeout();
        TIdSMTP::SetTimeouts(1s, 1s);
    }
    void TearDown() override
    {
        TIdSMTP::SetTimeouts(FConnect, FRead);
        MailTest::TearDown();
    }

private:
    std::chrono::seconds FConnect {};
    std::chrono::seconds FRead {};
};

TEST_F(SilentServer, ConnectionEndsInATimeOut)
{
    // In SMTP the server speaks first. This socket listens but sends no greeting, so the client
    // waits until its limit runs out.
    ListeningSocket silent;
    WriteSettingsFor(silent.Port());

    const QString error = Notify();

    // Compared up to the opening bracket; what follows it in the message is left open.
    const QString start = kConnectPrefix
        + QStringLiteral(
              "Tiempo de espera agotado: el servidor de correo 127.0.0.1, puerto %1, no respondió a tiempo (")
              .arg(silent.Port());
    EXPECT_TRUE(error.startsWith(start)) << error.toStdString();
    EXPECT_EQ(QStringLiteral("0 0 0"), LiveObjects());
}

// A statement of the mailbox that fails is a connection failure; the employee's carries its own text.
struct DatabaseCase {
    const char* name;
    QString table;
    // Tells the two stages apart: true where the failing statement is one of the mailbox pair,
    // false for the employee's, which runs after connecting.
    bool connectPrefix;
};

void PrintTo(const DatabaseCase& c, std::ostream* out)
{
    *out << c.name;
}

class DatabaseFailure : public MailTest, public testing::WithParamInterface<DatabaseCase> { };

TEST_P(DatabaseFailure, KeepsTheServersText)
{
    const DatabaseCase& c = GetParam();
    SmtpTestServer server(Accepting());
    WriteSettingsFor(server.Port());
    // Dropping the table makes the first statement that reads it fail. It has to happen before
    // Notify, and the fixture's rows in that table go with it.
    Exec(QStringLiteral("DROP TABLE ") + c.table);

    const QString error = Notify();

    // Comparing the two booleans checks both ways: the prefix has to be there for the mailbox
    // statements and has to be absent for the employee's.
    EXPECT_EQ(c.connectPrefix, error.startsWith(kConnectPrefix)) << error.toStdString();
    // The database may write the table's name in another case, so case is ignored. Finding the
    // name shows that the server's own text came through and was not replaced by a general one.
    EXPECT_TRUE(error.contains(c.table, Qt::CaseInsensitive)) << error.toStdString();
    EXPECT_FALSE(error.contains(kPassword));
    EXPECT_EQ(0, server.Messages().size());
    EXPECT_EQ(QStringLiteral("0 0 0"), LiveObjects());
}

INSTANTIATE_TEST_SUITE_P(EnviarCorreo, DatabaseFailure,
                         testing::Values(DatabaseCase {"UserStatement", QStringLiteral("GN_USUAR"), true},
                                         DatabaseCase {"SenderNameStatement", QStringLiteral("NM_VARIG"), true},
                                         DatabaseCase {"EmployeeStatement", QStringLiteral("BI_EMPLE"), false}),
                         [](const testing::TestParamInfo<DatabaseCase>& info) { return std::string(info.param.name); });

TEST_F(MailTest, MailboxTextWithoutAnAddressFailsAtSending)
{
    // Neither null nor blank, so the message about the missing mailbox does not apply. The blank
    // inside the angle brackets leaves no usable address, and the failure comes at sending, with
    // the connection already open.
    Exec(QStringLiteral("UPDATE BI_EMPLE SET BOX_MAIL = '<ana b@x>' WHERE COD_EMPR = 5 AND COD_EMPL = 123"));
    SmtpTestServer server(Accepting());
    WriteSettingsFor(server.Port());

    EXPECT_EQ(QStringLiteral("Error al intentar enviar el correo."), Notify());
    EXPECT_EQ(0, server.Messages().size());
    EXPECT_EQ(1, server.Quits().size());
    EXPECT_EQ(QStringLiteral("0 0 0"), LiveObjects());
}

TEST_F(MailTest, HundredFailedNotificationsLeaveNoObjectBehind)
{
    SmtpTestServer server(Accepting());
    // Chosen once and used for the whole loop: a port where nothing listens, so connecting is
    // refused at once and does not wait for a time limit.
    const quint16 closed = ListeningSocket::ClosedPort();
    Exec(QStringLiteral("UPDATE BI_EMPLE SET BOX_MAIL = NULL WHERE COD_EMPR = 5 AND COD_EMPL = 123"));
    // Differences are gathered with their round number and compared after the loop, so one run
    // shows which of the hundred rounds went wrong.
    QStringList unexpected;
    for (int i = 0; i < 100; ++i) {
        // The settings are read afresh at every call.
        QString expectedStart;
        // Five kinds of failure take turns, twenty rounds each, so each one also runs right after
        // a different kind. They stop at different depths: no server name, a closed port without
        // and with TLS, a user without mailbox, and an employee without mailbox.
        switch (i % 5) {
        case 0:
            WriteSettings({QStringLiteral("PORT=25")});
            expectedStart = kNoServer;
            break;
        case 1:
            WriteSettingsFor(closed);
            expectedStart = kConnectPrefix + QStringLiteral("Failed to connect to 127.0.0.1 port");
            break;
        case 2:
            WriteSettingsFor(closed, {QStringLiteral("USEASSL=S")});
            // The same text as without TLS, since the connection is refused before any handshake
            // can begin.
            expectedStart = kConnectPrefix + QStringLiteral("Failed to connect to 127.0.0.1 port");
            break;
        case 3:
            WriteSettingsFor(server.Port());
            expectedStart = NoMailbox(QStringLiteral("sinbuzon"));
            break;
        default:
            WriteSettingsFor(server.Port());
            expectedStart = NoEmployeeMailbox(QStringLiteral("123"));
            break;
        }
        // Only rounds 3, 8, 13 and so on use the user without mailbox; the others need a complete
        // user to get as far as their own failure.
        const QString error = Notify(i % 5 == 3 ? QStringLiteral("sinbuzon") : QStringLiteral("jperez"), 123);
        if (!error.startsWith(expectedStart)) unexpected << QStringLiteral("%1: %2").arg(i).arg(error);
        // Looked at after each round and not just at the end, so an object left behind is reported
        // from the round that left it.
        if (LiveObjects() != QStringLiteral("0 0 0"))
            unexpected << QStringLiteral("%1: left %2").arg(i).arg(LiveObjects());
    }
    EXPECT_EQ(QStringList(), unexpected);
    EXPECT_EQ(QStringLiteral("0 0 0"), LiveObjects());
    EXPECT_EQ(0, server.Messages().size());
    // Of the five kinds only the employee without mailbox reaches this server, and 100 / 5 is 20.
    // The closed port is another port, and the user without mailbox is turned down before
    // connecting.
    EXPECT_EQ(20, server.Connections().size());
    EXPECT_EQ(20, server.Quits().size());
}

}  // namespace
}  // namespace mailtest
