// Failures without a cooperating server: bad host or port, silence, refusals, and no leftovers.

#include "platform/smtp/EIdException.h"
#include "platform/smtp/TIdSMTP.h"

#include "support/QtPrinters.h"
#include "support/ListeningSocket.h"
#include "support/SmtpTestServer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace std::chrono_literals;

// Chooses the port the client is pointed at. With LiveServer that port does answer, so the failure
// has to come from the host text alone.
enum class Target { LiveServer, ClosedPort, PortZero };

struct ConnectCase {
    const char* name;
    QString host;
    Target target;
    QString message;  // the error text; a leading '*' means "contains"
};

void PrintTo(const ConnectCase& c, std::ostream* out)
{
    *out << c.name;
}

class ConnectFailure : public testing::TestWithParam<ConnectCase> { };

TEST_P(ConnectFailure, FailsWithoutReachingAnyServer)
{
    const ConnectCase& c = GetParam();
    SmtpTestServer server({});
    TIdSMTP client;
    client.SetHost(c.host);
    client.SetPort(c.target == Target::LiveServer       ? server.Port()
                       : c.target == Target::ClosedPort ? ListeningSocket::ClosedPort()
                                                        : quint16(0));
    try {
        client.Connect();
        FAIL() << "connected";
    } catch (const EIdException& error) {
        if (c.message.startsWith(QLatin1Char('*')))
            EXPECT_TRUE(error.Message().contains(c.message.mid(1))) << error.Message().toStdString();
        else EXPECT_EQ(c.message, error.Message());
    }
    EXPECT_FALSE(client.Connected());
    EXPECT_EQ(0, server.Connections().size());
}

// The last argument names the tests after the cases. GoogleTest takes letters, digits and
// underscores there, and no duplicates.
INSTANTIATE_TEST_SUITE_P(
    TIdSMTP, ConnectFailure,
    testing::Values(
        ConnectCase {"PortZero", QStringLiteral("127.0.0.1"), Target::PortZero,
                     QStringLiteral("No se puede conectar a 127.0.0.1 en el puerto 0: no es un puerto válido.")},
        ConnectCase {"NobodyListening", QStringLiteral("127.0.0.1"), Target::ClosedPort,
                     QStringLiteral("*Failed to connect to 127.0.0.1 port")},
        ConnectCase {
            "HostIsNotTrimmed", QStringLiteral(" 127.0.0.1"), Target::LiveServer,
            QStringLiteral(
                "El servidor de correo \" 127.0.0.1\" no es un nombre de equipo ni una dirección válida: Bad hostname.")},
        ConnectCase {
            "EmptyHost", QString(), Target::LiveServer,
            QStringLiteral(
                "El servidor de correo \"\" no es un nombre de equipo ni una dirección válida: Bad hostname.")}),
    [](const testing::TestParamInfo<ConnectCase>& info) { return std::string(info.param.name); });

// The time-outs are static, shared by all clients in the process. The fixture puts back what it
// found, or later tests, such as the one that expects the defaults of 30 and 60 seconds, would run
// with one second.
class TIdSMTPTimeouts : public testing::Test {
protected:
    void SetUp() override
    {
        FConnect = TIdSMTP::ConnectTimeout();
        FRead = TIdSMTP::ReadTimeout();
        // One second is the smallest value accepted, so the wait on a silent server is as short as
        // it can be.
        TIdSMTP::SetTimeouts(1s, 1s);
    }
    void TearDown() override { TIdSMTP::SetTimeouts(FConnect, FRead); }

private:
    std::chrono::seconds FConnect {};
    std::chrono::seconds FRead {};
};

TEST_F(TIdSMTPTimeouts, SilentServerEndsInATimeOut)
{
    ListeningSocket silent;
    TIdSMTP client;
    client.SetHost(QStringLiteral("127.0.0.1"));
    client.SetPort(silent.Port());
    try {
        client.Connect();
        FAIL() << "connected";
    } catch (const EIdException& error) {
        // Compared up to the opening bracket; the detail inside it is left free.
        const QString start
            = QStringLiteral(
                  "Tiempo de espera agotado: el servidor de correo 127.0.0.1, puerto %1, no respondió a tiempo (")
                  .arg(silent.Port());
        EXPECT_TRUE(error.Message().startsWith(start)) << error.Message().toStdString();
    }
    EXPECT_FALSE(client.Connected());
}

// A plain TEST, outside the fixture that shortens the time-outs, because it checks the default
// values as well.
TEST(TIdSMTP, TimeOutsBelowOneSecondAreRefused)
{
    const std::chrono::seconds connect = TIdSMTP::ConnectTimeout();
    const std::chrono::seconds read = TIdSMTP::ReadTimeout();
    EXPECT_EQ(30s, connect);
    EXPECT_EQ(60s, read);
    try {
        // The 5 seconds for reading are acceptable by themselves, but the pair is refused as a
        // whole. A half-applied call would show up below as 5 instead of 60.
        TIdSMTP::SetTimeouts(0s, 5s);
        FAIL() << "accepted";
    } catch (const EIdException& error) {
        EXPECT_EQ(QStringLiteral("Los tiempos de espera de SMTP deben ser de al menos un segundo."), error.Message());
    }
    EXPECT_EQ(connect, TIdSMTP::ConnectTimeout());
    EXPECT_EQ(read, TIdSMTP::ReadTimeout());
}

// One mail that Send must refuse. The message field is the expected error text, compared in full,
// and not the mail.
struct SendCase {
    const char* name;
    bool connect;
    QString from;
    QString recipients;
    QString message;
};

void PrintTo(const SendCase& c, std::ostream* out)
{
    *out << c.name;
}

class SendFailure : public testing::TestWithParam<SendCase> { };

TEST_P(SendFailure, NothingReachesTheServer)
{
    const SendCase& c = GetParam();
    SmtpTestServer server({});
    TIdSMTP client;
    client.SetHost(QStringLiteral("127.0.0.1"));
    client.SetPort(server.Port());
    // Without a connection Send has to refuse by itself. In the other two cases the session is
    // open, so the refusal must come from the mail's addresses.
    if (c.connect) client.Connect();
    TIdMessage message;
    message.From().SetAddress(c.from);
    message.Recipients().SetEMailAddresses(c.recipients);
    try {
        client.Send(message);
        FAIL() << "sent";
    } catch (const EIdException& error) {
        EXPECT_EQ(c.message, error.Message());
    }
    // Also called on the client that never connected, so Disconnect has to accept that state
    // without throwing.
    client.Disconnect();
    EXPECT_EQ(0, server.Messages().size());
}

// CR LF ends a command line in SMTP, so an address holding it would put RSET on a line of its own.
// The expected text shows the two characters as one space, which keeps the error on a single line.
INSTANTIATE_TEST_SUITE_P(
    TIdSMTP, SendFailure,
    testing::Values(
        SendCase {"NotConnected", false, QStringLiteral("rrhh@empresa.test"), QStringLiteral("ana@empresa.test"),
                  QStringLiteral("No hay conexión con el servidor de correo.")},
        SendCase {"NoRecipient", true, QStringLiteral("rrhh@empresa.test"), QString(),
                  QStringLiteral("El mensaje no tiene destinatario.")},
        SendCase {
            "LineBreakInTheSender", true, QStringLiteral("rrhh@empresa.test\r\nRSET"),
            QStringLiteral("ana@empresa.test"),
            QStringLiteral("La dirección de correo \"rrhh@empresa.test RSET\" contiene un carácter de control.")}),
    [](const testing::TestParamInfo<SendCase>& info) { return std::string(info.param.name); });

TEST(TIdSMTP, HundredFailedNotificationsLeaveNoObjectBehind)
{
    const quint16 closed = ListeningSocket::ClosedPort();
    int failures = 0;
    for (int i = 0; i < 100; ++i) {
        // Locals are destroyed in reverse order: the handler first, then the message, then the
        // client. The client gets a bare pointer from tls.get(), so it must neither delete the
        // handler nor use it in its own destructor.
        auto client = std::make_unique<TIdSMTP>();
        auto message = std::make_unique<TIdMessage>();
        auto tls = std::make_unique<TIdSSLIOHandlerSocketOpenSSL>();
        // Counted in the loop as well: an object left from the round before would make this 2 and
        // stop the test at that round.
        ASSERT_EQ(1, TIdSMTP::LiveInstances());
        ASSERT_EQ(1, TIdMessage::LiveInstances());
        ASSERT_EQ(1, TIdSSLIOHandlerSocketOpenSSL::LiveInstances());
        client->SetHost(QStringLiteral("127.0.0.1"));
        client->SetPort(closed);
        client->SetUsername(QStringLiteral("rrhh@empresa.test"));
        client->SetPassword(QStringLiteral("Clave"));
        // Odd rounds go through the TLS handler, so 50 failures happen with it and 50 without.
        if (i % 2) client->SetIOHandler(tls.get());
        try {
            client->Connect();
        } catch (const EIdException&) {
            ++failures;
        }
        client->Disconnect();
    }
    // The zero counts below mean something only if Connect really threw in all 100 rounds.
    EXPECT_EQ(100, failures);
    EXPECT_EQ(0, TIdSMTP::LiveInstances());
    EXPECT_EQ(0, TIdMessage::LiveInstances());
    EXPECT_EQ(0, TIdSSLIOHandlerSocketOpenSSL::LiveInstances());
}

}  // namespace
