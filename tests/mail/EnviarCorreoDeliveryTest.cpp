// Notifications that go out: what the SMTP server receives, over which connection, and the
// statements that reached the application server.

#include "MailTest.h"

#include "support/SmtpTestServer.h"
#include "support/TestCertificates.h"

#include <optional>

namespace mailtest {
namespace {

// Options are filled by position: the login the server accepts, then the certificate and key. The
// default pair is empty, which gives a server that speaks plain SMTP; Connection passes a real
// pair to get one that speaks TLS.
SmtpTestServer::Options Accepting(const TestCertificates::KeyPair& pair = {})
{
    return {kUser, kPassword, pair.certificate, pair.key, false};
}

TEST_F(MailTest, PlainDeliveryCarriesSenderRecipientSubjectAndBody)
{
    // The server has to exist before the settings are written, because its port is known only once
    // it runs and WriteSettingsFor puts that port in the file Notify reads.
    SmtpTestServer server(Accepting());
    WriteSettingsFor(server.Port());

    // Notify returns the text of the failure, so an empty string means the mail went out. QString
    // compares null and empty as equal, and either passes here.
    EXPECT_EQ(QString(), Notify());

    const QList<QJsonObject> messages = server.Messages();
    // ASSERT rather than EXPECT: with an empty list the test has to stop here, before messages[0]
    // is read. The server's log is printed to show how far the dialogue got.
    ASSERT_EQ(1, messages.size()) << server.Log().toStdString();
    const QJsonObject& received = messages[0];
    // SMTP carries the sender twice, in the envelope (MAIL FROM) and in the From header, and the
    // two can differ. Both are compared, as are the recipients in RCPT TO and in the To header.
    EXPECT_EQ(kUser, received["mail_from"].toString());
    EXPECT_EQ(kUser, received["from_addr"].toString());
    EXPECT_EQ(QStringLiteral("Juana Pérez"), received["from_name"].toString());
    EXPECT_EQ(QStringList {QStringLiteral("empleado@empresa.test")}, Strings(received["rcpt_tos"]));
    EXPECT_EQ(QStringList {QStringLiteral("empleado@empresa.test")}, Strings(received["to"]));
    EXPECT_EQ(kSubject, received["subject"].toString());
    EXPECT_EQ(kBodyLines, Lines(received["body"].toString()));
    EXPECT_EQ(QStringLiteral("text/plain"), received["content_type"].toString());
    EXPECT_EQ(kUser, received["login"].toString());
    // Nothing of our own beyond what a correct message needs (no copies, reply address, priority).
    QStringList headers = Strings(received["header_names"]);
    // The order of the headers is not under test, so the names are sorted to match the list below.
    // The sort is case-sensitive: "MIME-Version" comes before "Message-Id" because 'I' sorts
    // before 'e'.
    headers.sort();
    EXPECT_EQ((QStringList {QStringLiteral("Content-Transfer-Encoding"), QStringLiteral("Content-Type"),
                            QStringLiteral("Date"), QStringLiteral("From"), QStringLiteral("MIME-Version"),
                            QStringLiteral("Message-Id"), QStringLiteral("Subject"), QStringLiteral("To")}),
              headers);

    const QList<QJsonObject> connections = server.Connections();
    ASSERT_EQ(1, connections.size());
    // isNull() is true for a JSON null but not for a missing key, so the server has to record
    // "tls" explicitly as null for this to pass.
    EXPECT_TRUE(connections[0]["tls"].isNull()) << "a plain connection";
    EXPECT_EQ(1, server.Quits().size()) << "the dialogue was ended";
    // Three counts in one text, taken after Notify has returned; each has to be back at zero, on
    // success as well as on failure.
    EXPECT_EQ(QStringLiteral("0 0 0"), LiveObjects());
}

TEST_F(MailTest, BothAddressesOfTheMailboxTextReceiveTheOneMessage)
{
    SmtpTestServer server(Accepting());
    WriteSettingsFor(server.Port());

    // Employee 124 holds two addresses in the one mailbox text. The user's code is given in
    // capitals here and in small or mixed letters in other tests, and has to find the same user.
    EXPECT_EQ(QString(), Notify(QStringLiteral("JPEREZ"), 124));

    const QList<QJsonObject> messages = server.Messages();
    ASSERT_EQ(1, messages.size());
    const QStringList both {QStringLiteral("ana@empresa.test"), QStringLiteral("luis@empresa.test")};
    EXPECT_EQ(both, Strings(messages[0]["rcpt_tos"]));
    EXPECT_EQ(both, Strings(messages[0]["to"]));
    // The server's own record of the RCPT commands is compared as a list, so a repeated, missing
    // or reordered address fails even if the finished message looks right.
    QStringList recipients;
    for (const QJsonObject& rcpt : server.Recipients()) recipients << rcpt["address"].toString();
    EXPECT_EQ(both, recipients);
}

TEST_F(MailTest, StatementsReachTheServerInOrderWithTheirTypes)
{
    SmtpTestServer server(Accepting());
    WriteSettingsFor(server.Port());

    EXPECT_EQ(QString(), Notify(QStringLiteral("jPerez"), 123));

    // Each traced statement is flattened to "kind|provider|sql|parameters", so one comparison
    // covers count, order, types and values. A parameter reads "P_COD_EMPL:Float=123"; a statement
    // without parameters ends in a bare bar, because joining an empty list gives an empty text.
    QStringList seen;
    for (const SqlTraceLine& line : Trace()) {
        QStringList params;
        for (const SqlTraceParam& p : line.Params)
            params << p.Name + QLatin1Char(':') + p.Type + QLatin1Char('=') + p.Text();
        seen << line.Kind + QLatin1Char('|') + line.Provider + QLatin1Char('|') + line.Sql + QLatin1Char('|')
                + params.join(QLatin1Char(','));
    }
    // The code is expected exactly as Notify was given it, "jPerez", with its capital in place: it
    // is not folded before it is bound.
    const QString user = QStringLiteral("open|DtsPTemporal|") + kSqlUser + QStringLiteral("|P_COD_USUA:String=jPerez");
    const QString senderName = QStringLiteral("open|DtsPTemporal|") + kSqlSenderName + QStringLiteral("|");
    // The pair for user and sender name is expected twice and the employee's statement once, at
    // the end: five in total. The failure tests rely on the same count and order.
    EXPECT_EQ((QStringList {user, senderName, user, senderName,
                            QStringLiteral("open|DtsPTemporal|") + kSqlEmployee
                                + QStringLiteral("|P_COD_EMPR:Smallint=5,P_COD_EMPL:Float=123")}),
              seen);
    EXPECT_EQ(1, server.Messages().size());
    EXPECT_FALSE(TraceBytes().contains(kPassword.toUtf8())) << "the trace holds no password";
}

TEST_F(MailTest, TwoNotificationsOpenAndCloseTwoConnections)
{
    SmtpTestServer server(Accepting());
    WriteSettingsFor(server.Port());

    // The two calls differ in employee and subject, so that each message can be told from the
    // other in what the server received.
    EXPECT_EQ(QString(), Notify(QStringLiteral("jperez"), 123, QStringLiteral("Aviso 1")));
    EXPECT_EQ(QString(), Notify(QStringLiteral("jperez"), 124, QStringLiteral("Aviso 2")));

    const QList<QJsonObject> messages = server.Messages();
    ASSERT_EQ(2, messages.size());
    EXPECT_EQ(QStringLiteral("Aviso 1"), messages[0]["subject"].toString());
    // "conn" is the number of the connection that carried the message, counted from 1. Had the
    // second call reused the first connection, both messages would show 1.
    EXPECT_EQ(1, messages[0]["conn"].toInt());
    EXPECT_EQ(QStringLiteral("Aviso 2"), messages[1]["subject"].toString());
    EXPECT_EQ(2, messages[1]["conn"].toInt());
    EXPECT_EQ(2, server.Connections().size());
    const QList<QJsonObject> quits = server.Quits();
    ASSERT_EQ(2, quits.size());
    // The QUITs are matched to their connections, so two QUITs on one connection and none on the
    // other would not pass for two clean endings.
    EXPECT_EQ(1, quits[0]["conn"].toInt());
    EXPECT_EQ(2, quits[1]["conn"].toInt());
    EXPECT_EQ(2, server.AuthCommands().size()) << "each connection logs in";
}

TEST_F(MailTest, UserWithOnlyAPasswordSendsWithoutLoginAndWithoutSender)
{
    SmtpTestServer server(Accepting());
    WriteSettingsFor(server.Port());

    // This user has a password but no mailbox user. That is enough to send, without a login;
    // UserMailbox in the failure tests covers the users who have neither and are refused before
    // connecting.
    EXPECT_EQ(QString(), Notify(QStringLiteral("soloclave"), 123));

    const QList<QJsonObject> messages = server.Messages();
    ASSERT_EQ(1, messages.size());
    // "<>" is the empty reverse path of SMTP: the envelope names no sender.
    EXPECT_EQ(QStringLiteral("<>"), messages[0]["mail_from"].toString());
    EXPECT_TRUE(messages[0]["login"].isNull());
    EXPECT_EQ(0, server.AuthCommands().size());
}

// NOM_MAIL of the company's NM_VARIG names the sender; only a null value (or no row) leaves
// the user's own name.
struct SenderNameCase {
    // Becomes the last part of the test's name, so it has to be unique within the suite and made
    // of characters GoogleTest accepts there.
    const char* name;
    std::optional<QVariantList> variable;  // COD_EMPR, COD_VARI, NOM_VARI of a row of NM_VARIG
    QString senderName;
};

// GoogleTest finds this overload through the argument's namespace, so it has to stay beside the
// type. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const SenderNameCase& c, std::ostream* out)
{
    *out << c.name;
}

// Joins the mail fixture to the case under test. The class name is also the suite name that TEST_P
// and INSTANTIATE_TEST_SUITE_P have to share.
class SenderName : public MailTest, public testing::WithParamInterface<SenderNameCase> { };

TEST_P(SenderName, FollowsTheCompanyVariable)
{
    const SenderNameCase& c = GetParam();
    // The values fill the question marks in order. The row has to be in the table before Notify
    // runs, since the sender's name is read during that call.
    if (c.variable)
        Exec(QStringLiteral("INSERT INTO NM_VARIG (COD_EMPR, COD_VARI, NOM_VARI) VALUES (?, ?, ?)"), *c.variable);
    SmtpTestServer server(Accepting());
    WriteSettingsFor(server.Port());

    EXPECT_EQ(QString(), Notify());

    const QList<QJsonObject> messages = server.Messages();
    ASSERT_EQ(1, messages.size());
    EXPECT_EQ(c.senderName, messages[0]["from_name"].toString());
    EXPECT_EQ(kUser, messages[0]["from_addr"].toString());
}

// The statements run for company 5, so a row of company 6, or one under another variable, changes
// nothing. A value is trimmed: "  Nómina Central  " arrives as "Nómina Central". Three blanks trim
// to nothing but still count as a value, so the mail goes out with no sender name instead of
// falling back to "Juana Pérez" as a null does.
INSTANTIATE_TEST_SUITE_P(
    EnviarCorreo, SenderName,
    testing::Values(
        SenderNameCase {"NoRow", std::nullopt, QStringLiteral("Juana Pérez")},
        SenderNameCase {"NullValue", QVariantList {5, QStringLiteral("NOM_MAIL"), QVariant()},
                        QStringLiteral("Juana Pérez")},
        SenderNameCase {"BlankValue", QVariantList {5, QStringLiteral("NOM_MAIL"), QStringLiteral("   ")}, QString()},
        SenderNameCase {"Value", QVariantList {5, QStringLiteral("NOM_MAIL"), QStringLiteral("  Nómina Central  ")},
                        QStringLiteral("Nómina Central")},
        SenderNameCase {"OtherCompany", QVariantList {6, QStringLiteral("NOM_MAIL"), QStringLiteral("Otra")},
                        QStringLiteral("Juana Pérez")},
        SenderNameCase {"OtherVariable", QVariantList {5, QStringLiteral("NOM_OTRO"), QStringLiteral("Otra")},
                        QStringLiteral("Juana Pérez")}),
    [](const testing::TestParamInfo<SenderNameCase>& info) { return std::string(info.param.name); });

// "USEAEXCHANGE" sets whether AUTH carries the first response on its own line.
struct ExchangeCase {
    const char* name;
    std::optional<QString> value;  // no line at all when absent
    // True when the AUTH command itself brings the first response; false when the client sends
    // AUTH with the mechanism alone and waits for the server's challenge.
    bool initialResponse;
};

void PrintTo(const ExchangeCase& c, std::ostream* out)
{
    *out << c.name;
}

class Exchange : public MailTest, public testing::WithParamInterface<ExchangeCase> { };

TEST_P(Exchange, SetsTheInitialResponseOfTheLogin)
{
    const ExchangeCase& c = GetParam();
    SmtpTestServer server(Accepting());
    // An absent value adds no line, while an empty one writes "USEAEXCHANGE=" with nothing after
    // it. The two have opposite outcomes, which is why the value is optional and not just an empty
    // string.
    WriteSettingsFor(server.Port(),
                     c.value ? QStringList {QStringLiteral("USEAEXCHANGE=") + *c.value} : QStringList {});

    EXPECT_EQ(QString(), Notify());

    const QList<QJsonObject> auth = server.AuthCommands();
    ASSERT_EQ(1, auth.size());
    EXPECT_EQ(c.initialResponse, auth[0]["initial_response"].toBool());
    EXPECT_EQ(1, server.Messages().size());
}

// "S" and a key with an empty value hold the first response back; a missing key and any other
// text, "s" and "Si" included, send it with AUTH. Reading a missing key as an empty value would
// turn the "Missing" case round.
INSTANTIATE_TEST_SUITE_P(EnviarCorreo, Exchange,
                         testing::Values(ExchangeCase {"S", QStringLiteral("S"), false},
                                         ExchangeCase {"EmptyValue", QString(), false},
                                         ExchangeCase {"Missing", std::nullopt, true},
                                         ExchangeCase {"N", QStringLiteral("N"), true},
                                         ExchangeCase {"LowerCaseS", QStringLiteral("s"), true},
                                         ExchangeCase {"Si", QStringLiteral("Si"), true}),
                         [](const testing::TestParamInfo<ExchangeCase>& info) { return std::string(info.param.name); });

// "USEASSL": exactly "S" is TLS from the first byte, checked against the test authority and the
// name in "SERVIDOR"; anything else is a plain connection.
enum class Certificate { None, Loopback, OtherName, UntrustedCa };

struct ConnectionCase {
    const char* name;
    Certificate certificate;
    std::optional<QString> useSsl;
    QString errorFragment;  // empty: the mail goes out
};

void PrintTo(const ConnectionCase& c, std::ostream* out)
{
    *out << c.name;
}

class Connection : public MailTest, public testing::WithParamInterface<ConnectionCase> { };

TEST_P(Connection, UsesTlsOnlyForExactlyS)
{
    const ConnectionCase& c = GetParam();
    const TestCertificates& certificates = TestCertificates::Get();
    // The certificate also decides how the server speaks: None leaves the pair empty and the
    // server plain, so a client that started TLS there would fail to deliver.
    const TestCertificates::KeyPair pair = c.certificate == Certificate::Loopback ? certificates.ForLoopback()
        : c.certificate == Certificate::OtherName                                 ? certificates.ForOtherName()
        : c.certificate == Certificate::UntrustedCa                               ? certificates.FromUntrustedCa()
                                                                                  : TestCertificates::KeyPair {};
    SmtpTestServer server(Accepting(pair));
    WriteSettingsFor(server.Port(), c.useSsl ? QStringList {QStringLiteral("USEASSL=") + *c.useSsl} : QStringList {});

    // Kept in a variable because the case decides below whether it has to be empty or hold a given
    // text.
    const QString error = Notify();

    if (!c.errorFragment.isEmpty()) {
        // The prefix places the failure at the connecting stage, before anything is sent. Only a
        // fragment of the rest is compared, which leaves the wording around it free.
        EXPECT_TRUE(error.startsWith(kConnectPrefix)) << error.toStdString();
        EXPECT_TRUE(error.contains(c.errorFragment)) << error.toStdString();
        // The host name is checked once the handshake is over: no login and no message reach the server.
        EXPECT_EQ(0, server.AuthCommands().size()) << "the login was sent";
        EXPECT_EQ(0, server.Messages().size());
        EXPECT_EQ(QStringLiteral("0 0 0"), LiveObjects());
        return;
    }
    EXPECT_EQ(QString(), error);
    const QList<QJsonObject> connections = server.Connections();
    ASSERT_EQ(1, connections.size()) << server.Log().toStdString();
    if (c.certificate == Certificate::None) EXPECT_TRUE(connections[0]["tls"].isNull()) << "a plain connection";
    else EXPECT_TRUE(connections[0]["tls"].toString().startsWith(QStringLiteral("TLSv1."))) << "TLS 1.2 or later";
    const QList<QJsonObject> messages = server.Messages();
    ASSERT_EQ(1, messages.size());
    EXPECT_EQ(kSubject, messages[0]["subject"].toString());
    EXPECT_EQ(kUser, messages[0]["login"].toString());
}

// The first three cases share USEASSL=S and differ in the certificate: one is accepted, one comes
// from an unknown authority and one bears another name. The last four keep a plain server and vary
// the setting, so each passes only if the client stays plain.
INSTANTIATE_TEST_SUITE_P(
    EnviarCorreo, Connection,
    testing::Values(ConnectionCase {"TlsWithTrustedCertificate", Certificate::Loopback, QStringLiteral("S"), {}},
                    ConnectionCase {"TlsWithUntrustedCertificate", Certificate::UntrustedCa, QStringLiteral("S"),
                                    QStringLiteral("SSL certificate problem: unable to get local issuer certificate")},
                    ConnectionCase {
                        "TlsWithCertificateForAnotherName", Certificate::OtherName, QStringLiteral("S"),
                        QStringLiteral("no alternative certificate subject name matches target host name '127.0.0.1'")},
                    ConnectionCase {"LowerCaseSIsPlain", Certificate::None, QStringLiteral("s"), {}},
                    ConnectionCase {"SiIsPlain", Certificate::None, QStringLiteral("Si"), {}},
                    ConnectionCase {"NIsPlain", Certificate::None, QStringLiteral("N"), {}},
                    ConnectionCase {"MissingIsPlain", Certificate::None, std::nullopt, {}}),
    [](const testing::TestParamInfo<ConnectionCase>& info) { return std::string(info.param.name); });

// "PORT": the client takes its low 16 bits; no standard port is ever tried instead.
enum class PortLine { Missing, NotANumber, Exactly65536, ServerPortPlus3Times65536 };

struct PortCase {
    const char* name;
    PortLine line;
    bool delivered;
};

void PrintTo(const PortCase& c, std::ostream* out)
{
    *out << c.name;
}

class Port : public MailTest, public testing::WithParamInterface<PortCase> { };

TEST_P(Port, TakesTheLow16Bits)
{
    const PortCase& c = GetParam();
    SmtpTestServer server(Accepting());
    // The lines are written one by one here, not through WriteSettingsFor, because the PORT line
    // is what the case varies.
    QStringList lines {QStringLiteral("SERVIDOR=127.0.0.1")};
    switch (c.line) {
    case PortLine::Missing:
        break;
    case PortLine::NotANumber:
        lines << QStringLiteral("PORT=veinticinco");
        break;
    case PortLine::Exactly65536:
        // 65536 is 2 to the 16th, so its low 16 bits are zero and the port becomes 0.
        lines << QStringLiteral("PORT=65536");
        break;
    case PortLine::ServerPortPlus3Times65536:
        // Adds 196608, which the low 16 bits do not see. With the server on port 40000 the file
        // says 236608, and 236608 - 196608 is 40000 again, so the mail arrives.
        lines << QStringLiteral("PORT=%1").arg(3 * 65536 + server.Port());
        break;
    }
    WriteSettings(lines);

    const QString error = Notify();

    if (c.delivered) {
        EXPECT_EQ(QString(), error);
        EXPECT_EQ(1, server.Messages().size());
    } else {
        // A missing line, a word and 65536 all come down to port 0, so the three failing cases
        // share one message, compared whole.
        EXPECT_EQ(kConnectPrefix
                      + QStringLiteral("No se puede conectar a 127.0.0.1 en el puerto 0: no es un puerto válido."),
                  error);
        // The test server is running all the while, so a client that found its way to it by other
        // means would be counted here.
        EXPECT_EQ(0, server.Connections().size());
    }
    EXPECT_EQ(QStringLiteral("0 0 0"), LiveObjects());
}

INSTANTIATE_TEST_SUITE_P(EnviarCorreo, Port,
                         testing::Values(PortCase {"Missing", PortLine::Missing, false},
                                         PortCase {"NotANumber", PortLine::NotANumber, false},
                                         PortCase {"Exactly65536", PortLine::Exactly65536, false},
                                         PortCase {"HighBitsDropped", PortLine::ServerPortPlus3Times65536, true}),
                         [](const testing::TestParamInfo<PortCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mailtest
