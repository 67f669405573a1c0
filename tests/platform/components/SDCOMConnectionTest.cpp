// SDCOMConnection: the server object is made from the base package's logon globals, by class
// identifier, and released on disconnect.

#include "FakeAppServer.h"

#include "platform/components/SDCOMConnection.h"
#include "platform/suite/Ugnnorma.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

// Checks how a connection comes by its application server. A fake factory is registered under one
// class identifier and one name; when a connection opens, the factory keeps the logon it was
// handed in gReceived and counts itself in gCreated, and the tests read those two to see what was
// passed and how many servers were made. SetUp fills the logon globals and TearDown clears them,
// since they outlive a single test.
TLogonContext gReceived;
int gCreated = 0;

std::shared_ptr<TAppServer> CreateFake(const TLogonContext& logon)
{
    gReceived = logon;
    ++gCreated;
    return std::make_shared<FakeAppServer>();
}

const QString kGuid = QStringLiteral("{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}");

class ConnectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Runs before each test, so the same identifier and name are registered again when the
        // tests share a process.
        TAppServerRegistry::Register(kGuid, QStringLiteral("Prueba.PruebaDmr"), &CreateFake);
        gCreated = 0;
        gReceived = TLogonContext();
        gStProtocolo = QStringLiteral("SQLITE");
        gStAliasCnx = QStringLiteral("/tmp/vnmruvel.db");
        gStParSrv = QStringLiteral("127.0.0.1");
        gStParUsu = QStringLiteral("SUITE");
        gStParPas = QStringLiteral("s3cret");
    }
    void TearDown() override
    {
        gStProtocolo.clear();
        gStAliasCnx.clear();
        gStParSrv.clear();
        gStParUsu.clear();
        gStParPas.clear();
    }
};

TEST_F(ConnectionTest, ConnectCreatesTheServerFromTheLogonGlobals)
{
    SDCOMConnection c(QStringLiteral("FrmPrueba.DCOMCnction"));
    c.SetServerGUID(kGuid);
    c.SetServerName(QStringLiteral("Prueba.PruebaDmr"));
    EXPECT_FALSE(c.Connected());
    c.SetConnected(true);
    EXPECT_TRUE(c.Connected());
    EXPECT_EQ(1, gCreated);
    EXPECT_EQ(QStringLiteral("SQLITE"), gReceived.Protocol);
    EXPECT_EQ(QStringLiteral("/tmp/vnmruvel.db"), gReceived.Alias);
    EXPECT_EQ(QStringLiteral("127.0.0.1"), gReceived.Server);
    EXPECT_EQ(QStringLiteral("SUITE"), gReceived.User);
    EXPECT_EQ(QStringLiteral("s3cret"), gReceived.Password);
    // Connecting while already connected must keep the server it has: the count stays at 1.
    c.SetConnected(true);
    EXPECT_EQ(1, gCreated);
    c.SetConnected(false);
    EXPECT_FALSE(c.Connected());
}

TEST_F(ConnectionTest, AppServerConnectsWhenNeeded)
{
    SDCOMConnection c;
    c.SetServerGUID(kGuid);
    // Nothing has opened the connection yet; asking for the server is what does it.
    ASSERT_NE(nullptr, c.AppServer());
    EXPECT_TRUE(c.Connected());
    EXPECT_EQ(1, gCreated);
    Variant statement = VarArrayOf({Variant("DELETE FROM NM_NOVED")});
    Variant output;
    WideString error;
    EXPECT_EQ(0, c.AppServer()->EjecutarSQL(statement, output, error));
}

TEST_F(ConnectionTest, ByNameWhenNoClassIdentifier)
{
    SDCOMConnection c;
    // Written in lower case although it was registered as Prueba.PruebaDmr: the search by name
    // ignores case.
    c.SetServerName(QStringLiteral("prueba.pruebadmr"));
    c.Open();
    EXPECT_EQ(1, gCreated);
}

TEST_F(ConnectionTest, UnknownServerIsRefused)
{
    SDCOMConnection c;
    c.SetServerGUID(QStringLiteral("{11111111-2222-3333-4444-555555555555}"));
    try {
        c.Open();
        FAIL() << "no error";
    } catch (const EOSError& e) {
        EXPECT_EQ(QStringLiteral("Objeto servidor no registrado: {11111111-2222-3333-4444-555555555555}"), e.Message());
    }
    EXPECT_FALSE(c.Connected());
}

TEST_F(ConnectionTest, InjectedServerIsUsedAsItIs)
{
    SDCOMConnection c;
    auto server = std::make_shared<FakeAppServer>();
    c.SetAppServer(server);
    EXPECT_TRUE(c.Connected());
    EXPECT_EQ(server.get(), c.AppServer());
    // Neither identifier nor name was set, and the factory never ran, so the injected object
    // bypasses the registry.
    EXPECT_EQ(0, gCreated);
}

TEST_F(ConnectionTest, FindByName)
{
    SDCOMConnection a(QStringLiteral("FrmNmRuvel.DCOMCnction"));
    // A connection can be found by its name from construction on, in any case of letters; an
    // unknown name gives null.
    EXPECT_EQ(&a, SDCOMConnection::FindConnection(QStringLiteral("frmnmruvel.dcomcnction")));
    EXPECT_EQ(nullptr, SDCOMConnection::FindConnection(QStringLiteral("Otra.DCOMCnction")));
}

}  // namespace
