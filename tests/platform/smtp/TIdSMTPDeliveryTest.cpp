// Plain connections to a real SMTP server: what it receives, the login, and the connections.

#include "platform/smtp/EIdException.h"
#include "platform/smtp/TIdSMTP.h"

#include "support/QtPrinters.h"
#include "support/SmtpTestServer.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Serves both as the login and as the sender address in most of these tests.
const QString kUser = QStringLiteral("rrhh@empresa.test");
// Holds letters outside ASCII, so a successful login also depends on client and server encoding
// them alike.
const QString kPassword = QStringLiteral("Clave-Ñandú-731");

// Turns a JSON array into a string list. A missing or non-array value gives an empty list, so the
// comparison fails without a crash.
QStringList strings(const QJsonValue& value)
{
    QStringList list;
    for (const QJsonValue& item : value.toArray()) list << item.toString();
    return list;
}

// Splits the received body at either kind of line break and drops the one empty piece that a final
// break leaves. Only one is dropped, so "a\n\n" still gives "a" and an empty line.
QStringList lines(const QString& text)
{
    QStringList list = text.split(QRegularExpression(QStringLiteral("\r\n|\n")));
    if (!list.isEmpty() && list.last().isEmpty()) list.removeLast();
    return list;
}

// Points the client at the local test server, on the port that server reports. It only sets
// fields; the callers still have to call Connect(), and do so after this.
void aim(TIdSMTP& client, const SmtpTestServer& server, const QString& user, const QString& password)
{
    client.SetHost(QStringLiteral("127.0.0.1"));
    client.SetPort(server.Port());
    client.SetUsername(user);
    client.SetPassword(password);
}

struct DeliveryCase {
    const char* name;
    QString fromAddress;
    QString fromName;
    QString recipients;
    QString subject;
    QString body;
    // Bare addresses expected both in the SMTP envelope and in the To header, in the order given;
    // display names are not part of them.
    QStringList envelopeRecipients;
    QStringList bodyLines;
};

// Names the row in GoogleTest's output in place of a dump of the struct.
void PrintTo(const DeliveryCase& c, std::ostream* out)
{
    *out << c.name;
}

class Delivery : public testing::TestWithParam<DeliveryCase> { };

TEST_P(Delivery, ServerReceivesTheMessageAsBuilt)
{
    const DeliveryCase& c = GetParam();
    SmtpTestServer server({kUser, kPassword, {}, {}, false});
    TIdSMTP client;
    aim(client, server, kUser, kPassword);
    TIdMessage message;
    message.From().SetAddress(c.fromAddress);
    message.From().SetName(c.fromName);
    message.Recipients().SetEMailAddresses(c.recipients);
    message.SetSubject(c.subject);
    message.SetBodyText(c.body);

    // Connect() opens the dialogue and logs in, Send() uses it, and Disconnect() ends it. The
    // server's records are read only after that.
    client.Connect();
    client.Send(message);
    client.Disconnect();

    const QList<QJsonObject> messages = server.Messages();
    // Stops here with the server's log when the count is wrong, because the next line takes the
    // first message.
    ASSERT_EQ(1, messages.size()) << server.Log().toStdString();
    const QJsonObject& received = messages[0];
    // aiosmtpd records the null reverse path as written: "<>".
    EXPECT_EQ(c.fromAddress.isEmpty() ? QStringLiteral("<>") : c.fromAddress, received["mail_from"].toString());
    // The envelope decides who gets the mail and the To header is what the reader sees. They
    // travel separately, so both are compared.
    EXPECT_EQ(c.envelopeRecipients, strings(received["rcpt_tos"]));
    EXPECT_EQ(c.envelopeRecipients, strings(received["to"]));
    // Compared with the original Unicode text, so accents must survive the header encoding and the
    // server's decoding.
    EXPECT_EQ(c.subject, received["subject"].toString());
    EXPECT_EQ(c.bodyLines, lines(received["body"].toString()));
    EXPECT_EQ(QStringLiteral("text/plain"), received["content_type"].toString());
    EXPECT_EQ(QStringLiteral("utf-8"), received["charset"].toString());
    EXPECT_TRUE(received["date"].toBool());
    EXPECT_TRUE(received["message_id"].toBool());
    EXPECT_EQ(kUser, received["login"].toString());
    // Without a sender address the From header has no address to compare, so the other branch only
    // checks that it starts with the name.
    if (!c.fromAddress.isEmpty()) {
        EXPECT_EQ(c.fromName, received["from_name"].toString());
        EXPECT_EQ(c.fromAddress, received["from_addr"].toString());
    } else {
        EXPECT_TRUE(received["from"].toString().startsWith(c.fromName)) << received["from"].toString().toStdString();
    }

    const QList<QJsonObject> connections = server.Connections();
    ASSERT_EQ(1, connections.size());
    EXPECT_TRUE(connections[0]["tls"].isNull()) << "a plain connection";
}

// 1201 characters, 1202 bytes in UTF-8 because é takes two. This is over the 998 characters a mail
// line may have, so the body must be encoded for transport and still arrive as one line.
const QString kLongLine = QString(1200, QLatin1Char('x')) + QStringLiteral("é");

// In SMTP a line with a single dot ends the message, so a leading dot is doubled on the wire and
// the server removes it again. The last row checks that such lines arrive unchanged and that
// nothing after them is lost. The second row mixes a bare address with a named one whose name is
// not quoted.
INSTANTIATE_TEST_SUITE_P(
    TIdSMTP, Delivery,
    testing::Values(DeliveryCase {"OneRecipientWithAccents",
                                  kUser,
                                  QStringLiteral("José Ñúñez Pérez"),
                                  QStringLiteral("empleado@empresa.test"),
                                  QStringLiteral("Notificación: decisión sobre el subsidio del año"),
                                  QStringLiteral("Señor empleado:\r\n\r\nSu solicitud fue aprobada.\r\nAtentamente,"),
                                  {QStringLiteral("empleado@empresa.test")},
                                  {QStringLiteral("Señor empleado:"), QString(),
                                   QStringLiteral("Su solicitud fue aprobada."), QStringLiteral("Atentamente,")}},
                    DeliveryCase {"TwoRecipients",
                                  kUser,
                                  QStringLiteral("Nómina"),
                                  QStringLiteral("uno@empresa.test, Dos Muñoz <dos@empresa.test>"),
                                  QStringLiteral("Aviso"),
                                  QStringLiteral("Hola"),
                                  {QStringLiteral("uno@empresa.test"), QStringLiteral("dos@empresa.test")},
                                  {QStringLiteral("Hola")}},
                    DeliveryCase {"EmptySenderAddress",
                                  QString(),
                                  QStringLiteral("Recursos Humanos"),
                                  QStringLiteral("empleado@empresa.test"),
                                  QStringLiteral("Aviso"),
                                  QStringLiteral("Hola"),
                                  {QStringLiteral("empleado@empresa.test")},
                                  {QStringLiteral("Hola")}},
                    DeliveryCase {"DotLinesAndLongLines",
                                  kUser,
                                  QStringLiteral("Nómina"),
                                  QStringLiteral("empleado@empresa.test"),
                                  QStringLiteral("Aviso"),
                                  QStringLiteral(".\r\n.línea con punto\r\n") + kLongLine,
                                  {QStringLiteral("empleado@empresa.test")},
                                  {QStringLiteral("."), QStringLiteral(".línea con punto"), kLongLine}}),
    [](const testing::TestParamInfo<DeliveryCase>& info) { return std::string(info.param.name); });

struct LoginCase {
    const char* name;
    QString user;
    QString password;
    // True when the credentials travel in the AUTH command itself, false when they wait for the
    // server's prompt.
    bool initialResponse;
    int authCommands;  // AUTH commands the server sees
    QString login;  // the login of the delivered message, empty when none
};

// Prints the name alone, which keeps the passwords of the rows out of the test output.
void PrintTo(const LoginCase& c, std::ostream* out)
{
    *out << c.name;
}

class Login : public testing::TestWithParam<LoginCase> { };

TEST_P(Login, LogsInOnlyWithAUserName)
{
    const LoginCase& c = GetParam();
    SmtpTestServer server({kUser, kPassword, {}, {}, false});
    TIdSMTP client;
    aim(client, server, c.user, c.password);
    client.SetSaslInitialResponse(c.initialResponse);
    TIdMessage message;
    message.From().SetAddress(kUser);
    message.Recipients().SetEMailAddresses(QStringLiteral("empleado@empresa.test"));

    client.Connect();
    // The login belongs to the connection step.
    const QList<QJsonObject> auth = server.AuthCommands();
    // Checked before Send(), so a login put off until sending would fail here.
    ASSERT_EQ(c.authCommands, auth.size());
    // The row without a user name sends no AUTH command, so there is no entry to look at.
    if (!auth.isEmpty()) {
        EXPECT_EQ(c.initialResponse, auth[0]["initial_response"].toBool());
    }
    client.Send(message);
    client.Disconnect();

    const QList<QJsonObject> messages = server.Messages();
    ASSERT_EQ(1, messages.size());
    EXPECT_EQ(c.login, messages[0]["login"].toString());
}

// A password without a user name starts no login, yet the message is still delivered, with an
// empty login on record. Both ways of sending the credentials take a single AUTH command.
INSTANTIATE_TEST_SUITE_P(TIdSMTP, Login,
                         testing::Values(LoginCase {"NoUserNameNoLogin", QString(), kPassword, false, 0, QString()},
                                         LoginCase {"WithoutInitialResponse", kUser, kPassword, false, 1, kUser},
                                         LoginCase {"WithInitialResponse", kUser, kPassword, true, 1, kUser}),
                         [](const testing::TestParamInfo<LoginCase>& info) { return std::string(info.param.name); });

TEST(TIdSMTP, RefusedLoginFailsAtConnectWithoutThePassword)
{
    SmtpTestServer server({kUser, kPassword, {}, {}, false});
    // Differs from the text of the expected error, so finding it in the message can only mean that
    // the password leaked into it.
    const QString wrongPassword = QStringLiteral("Equivocada-Ñ-9931");
    TIdSMTP client;
    aim(client, server, kUser, wrongPassword);
    try {
        client.Connect();
        FAIL() << "no error";
    } catch (const EIdException& error) {
        EXPECT_EQ(QStringLiteral("Login denied"), error.Message());
        EXPECT_FALSE(error.Message().contains(wrongPassword)) << error.Message().toStdString();
    }
    // The failed login must leave the client disconnected. One AUTH command on record means the
    // client did not try again by itself.
    EXPECT_FALSE(client.Connected());
    EXPECT_EQ(1, server.AuthCommands().size());
    EXPECT_EQ(0, server.Messages().size());
}

TEST(TIdSMTP, EachClientUsesOneConnectionForConnectAndSend)
{
    SmtpTestServer server({kUser, kPassword, {}, {}, false});
    // The server lives through both rounds and its records add up, so the expected totals equal
    // the round number. In round 2 there are two connections, and one QUIT before Disconnect() and
    // two after it.
    for (int round = 1; round <= 2; ++round) {
        TIdSMTP client;
        aim(client, server, kUser, kPassword);
        TIdMessage message;
        message.From().SetAddress(kUser);
        message.Recipients().SetEMailAddresses(QStringLiteral("empleado@empresa.test"));
        message.SetSubject(QStringLiteral("Aviso %1").arg(round));

        client.Connect();
        EXPECT_TRUE(client.Connected());
        EXPECT_EQ(round, server.Connections().size());
        client.Send(message);
        // The count must not have moved since Connect(), which shows that Send() reused the open
        // connection.
        EXPECT_EQ(round, server.Connections().size()) << "Send() opened a connection of its own";
        EXPECT_EQ(round - 1, server.Quits().size());
        client.Disconnect();
        EXPECT_FALSE(client.Connected());

        const QList<QJsonObject> messages = server.Messages();
        ASSERT_EQ(round, messages.size());
        // The server numbers connections from 1, so the message of round 2 must carry connection
        // 2.
        EXPECT_EQ(round, messages.last()["conn"].toInt()) << "the message went on the connection of Connect()";
        const QList<QJsonObject> quits = server.Quits();
        ASSERT_EQ(round, quits.size());
        EXPECT_EQ(round, quits.last()["conn"].toInt());
    }
}

TEST(TIdSMTP, DestroyingAConnectedClientEndsTheDialogue)
{
    SmtpTestServer server({kUser, kPassword, {}, {}, false});
    {
        TIdSMTP client;
        aim(client, server, kUser, kPassword);
        // No Disconnect() follows: the client goes out of scope while connected, and its
        // destructor has to send the QUIT. The server is declared outside the block so that it is
        // still there to count it.
        client.Connect();
    }
    EXPECT_EQ(1, server.Quits().size());
}

}  // namespace
