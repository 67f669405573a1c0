// Implicit TLS against a real server with test certificates: the chain and the name are checked.

#include "platform/smtp/EIdException.h"
#include "platform/smtp/TIdSMTP.h"

#include "support/QtPrinters.h"
#include "support/SmtpTestServer.h"
#include "support/TestCertificates.h"

#include <gtest/gtest.h>

namespace {

enum class Certificate { Loopback, OtherName, UntrustedCa };
using TSSLVersion = TIdSSLIOHandlerSocketOpenSSL::TSSLVersion;

struct TlsCase {
    const char* name;
    Certificate certificate;
    // Caps the server at TLS 1.2. Together with minimum, the lowest version the client takes, it
    // decides which protocol is agreed, or that none can be.
    bool serverTls12Max;
    TSSLVersion minimum;
    QString negotiated;  // protocol the server records; empty when the connection must fail
    QString errorFragment;  // part of the error text when it fails
};

void PrintTo(const TlsCase& c, std::ostream* out)
{
    *out << c.name;
}

class Tls : public testing::TestWithParam<TlsCase> {
protected:
    // The client trusts the test CA only, through the standard variable.
    void SetUp() override { qputenv("SSL_CERT_FILE", TestCertificates::Get().TrustedCaFile().toLocal8Bit()); }
    void TearDown() override { qunsetenv("SSL_CERT_FILE"); }
};

TEST_P(Tls, VerifiesTheServerBeforeAnythingIsSent)
{
    const TlsCase& c = GetParam();
    const TestCertificates& certificates = TestCertificates::Get();
    const TestCertificates::KeyPair pair = c.certificate == Certificate::Loopback ? certificates.ForLoopback()
        : c.certificate == Certificate::OtherName                                 ? certificates.ForOtherName()
                                                                                  : certificates.FromUntrustedCa();
    SmtpTestServer server({QStringLiteral("rrhh@empresa.test"), QStringLiteral("Clave-Ñ-1"), pair.certificate, pair.key,
                           c.serverTls12Max});
    // Declared before the client, so it is destroyed after it: the client holds a pointer to this
    // handler from SetIOHandler on.
    TIdSSLIOHandlerSocketOpenSSL tls;
    tls.SetMinimumVersion(c.minimum);
    TIdSMTP client;
    client.SetHost(QStringLiteral("127.0.0.1"));
    client.SetPort(server.Port());
    client.SetUsername(QStringLiteral("rrhh@empresa.test"));
    client.SetPassword(QStringLiteral("Clave-Ñ-1"));
    client.SetIOHandler(&tls);
    TIdMessage message;
    message.From().SetAddress(QStringLiteral("rrhh@empresa.test"));
    message.Recipients().SetEMailAddresses(QStringLiteral("empleado@empresa.test"));
    message.SetSubject(QStringLiteral("Decisión cifrada"));

    // An empty protocol marks a case that must fail. The branch ends with its own return, so the
    // successful session below is not tried for it.
    if (c.negotiated.isEmpty()) {
        try {
            client.Connect();
            FAIL() << "connected";
        } catch (const EIdException& error) {
            // A fragment is enough, because the full text also carries wording of the TLS library
            // and of the client around it.
            EXPECT_TRUE(error.Message().contains(c.errorFragment)) << error.Message().toStdString();
        }
        EXPECT_FALSE(client.Connected());
        // The host name is checked once the handshake is over, so the server may see the TLS
        // session complete; what matters is that no login and no message ever reach it.
        EXPECT_EQ(0, server.AuthCommands().size()) << "the login was sent";
        EXPECT_EQ(0, server.Messages().size());
        return;
    }

    client.Connect();
    client.Send(message);
    client.Disconnect();
    const QList<QJsonObject> connections = server.Connections();
    // Stops the test here if the count is wrong, since the next check reads element 0. The
    // server's log is printed to show how far the session came.
    ASSERT_EQ(1, connections.size()) << server.Log().toStdString();
    // Read from the server's record and not from the client, so it is the version that was really
    // agreed.
    EXPECT_EQ(c.negotiated, connections[0]["tls"].toString());
    const QList<QJsonObject> messages = server.Messages();
    ASSERT_EQ(1, messages.size());
    // The subject has an accented letter, so equality also shows that its encoding in the header
    // was undone correctly at the other end.
    EXPECT_EQ(QStringLiteral("Decisión cifrada"), messages[0]["subject"].toString());
    EXPECT_EQ(QStringLiteral("rrhh@empresa.test"), messages[0]["login"].toString());
}

// The minimum is a floor, not a fixed version: with a minimum of 1.2 an uncapped server agrees on
// 1.3, and a capped one on 1.2. In the last case the certificate is good, but a client minimum of
// 1.3 and a server maximum of 1.2 leave no common version, so the handshake itself fails.
INSTANTIATE_TEST_SUITE_P(
    TIdSMTP, Tls,
    testing::Values(
        TlsCase {
            "TrustedCertificate", Certificate::Loopback, false, TSSLVersion::TLSv1_2, QStringLiteral("TLSv1.3"), {}},
        TlsCase {
            "ServerWithTls12Only", Certificate::Loopback, true, TSSLVersion::TLSv1_2, QStringLiteral("TLSv1.2"), {}},
        TlsCase {"UntrustedCertificate",
                 Certificate::UntrustedCa,
                 false,
                 TSSLVersion::TLSv1_2,
                 {},
                 QStringLiteral("SSL certificate problem: unable to get local issuer certificate")},
        TlsCase {"CertificateForAnotherName",
                 Certificate::OtherName,
                 false,
                 TSSLVersion::TLSv1_2,
                 {},
                 QStringLiteral("no alternative certificate subject name matches target host name '127.0.0.1'")},
        TlsCase {"MinimumTls13AgainstTls12Server",
                 Certificate::Loopback,
                 true,
                 TSSLVersion::TLSv1_3,
                 {},
                 QStringLiteral("SSL_connect")}),
    [](const testing::TestParamInfo<TlsCase>& info) { return std::string(info.param.name); });

}  // namespace
