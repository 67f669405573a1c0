// TLS to a PostgreSQL server that offers it: used whenever offered, and, when libpq's settings
// name a root, the server's certificate must chain to it and carry the host's name. Each case
// starts a server of its own with its certificate on 127.0.0.1.

#include "TestDatabase.h"
#include "support/PgTestServer.h"
#include "support/TestCertificates.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

struct TlsCase {
    const char* name;
    std::function<TestCertificates::KeyPair()> certificate;
    bool namedRoot;  // PGSSLROOTCERT names the tests' trusted CA
    const char* refusal;  // the end of the load's message; empty when the connection is made
};
void PrintTo(const TlsCase& c, std::ostream* os)
{
    *os << c.name;
}

class AppServerTls : public ::testing::TestWithParam<TlsCase> { };

// Sets or removes an environment variable for the test's life.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value)
        : FName(name), FHad(qEnvironmentVariableIsSet(name)), FOld(qgetenv(name))
    {
        if (value.isNull()) qunsetenv(name);
        else qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (FHad) qputenv(FName, FOld);
        else qunsetenv(FName);
    }

private:
    const char* FName;
    bool FHad;
    QByteArray FOld;
};

TEST_P(AppServerTls, UsesTlsWhenOfferedAndChecksTheNamedRoot)
{
    if (!OnPostgres()) GTEST_SKIP() << "a SQLite file has no connection to secure";
    QTemporaryDir folder, home;
    const TestCertificates::KeyPair pair = GetParam().certificate();
    TPgServerInfo info;
    QString error;
    ASSERT_TRUE(PgTestServer::Start(folder.path(), info, error, pair.certificate, pair.key)) << error.toStdString();
    struct Stop {
        QString Folder;
        ~Stop() { PgTestServer::Stop(Folder); }
    } stop {folder.path()};

    // No root in libpq's default place; the named one only when the case says so.
    ScopedEnv noHome("HOME", home.path().toLocal8Bit());
    ScopedEnv root("PGSSLROOTCERT",
                   GetParam().namedRoot ? TestCertificates::Get().TrustedCaFile().toLocal8Bit() : QByteArray());
    TLogonContext logon;
    logon.Protocol = QStringLiteral("POSTGRESQL");
    logon.Alias = QStringLiteral("postgres");
    logon.Server = QStringLiteral("%1:%2").arg(info.Host).arg(info.Port);
    logon.User = info.Admin;
    logon.Password = info.AdminPassword;
    RegisterVNmRuvelServer();
    try {
        auto server = TAppServerRegistry::CreateServer(QString::fromUtf16(kVNmRuvelServerGUID), QString(), logon);
        EXPECT_STREQ("", GetParam().refusal);
        // The server's own account of this connection.
        const TDataPacket p = server->GetRecords(
            QStringLiteral("DtsPTemporal"), QStringLiteral("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()"),
            TParams());
        ASSERT_EQ(1u, p.Rows.size());
        EXPECT_TRUE(p.Rows[0][0].AsBoolean());
    } catch (const EDatabaseError& e) {
        const QString expected = QStringLiteral("No se puede conectar a la base de datos postgres en %1: ")
                                     .arg(logon.Server);
        EXPECT_TRUE(e.Message().startsWith(expected)) << e.what();
        EXPECT_TRUE(e.Message().contains(QString::fromUtf8(GetParam().refusal))) << e.what();
        EXPECT_STRNE("", GetParam().refusal) << e.what();
        EXPECT_EQ(-1, e.Message().indexOf(info.AdminPassword));
    }
}

INSTANTIATE_TEST_SUITE_P(
    AppServer, AppServerTls,
    ::testing::Values(TlsCase {"OfferedIsUsed", [] { return TestCertificates::Get().FromUntrustedCa(); }, false, ""},
                      TlsCase {"NamedRootVerifies", [] { return TestCertificates::Get().ForLoopback(); }, true, ""},
                      TlsCase {"NamedRootRefusesAnUnknownIssuer",
                               [] { return TestCertificates::Get().FromUntrustedCa(); }, true,
                               "certificate verify failed"},
                      TlsCase {"NamedRootRefusesAnotherName", [] { return TestCertificates::Get().ForOtherName(); },
                               true, "does not match host name \"127.0.0.1\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
