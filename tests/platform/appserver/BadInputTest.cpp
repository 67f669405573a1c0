#include "TestDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Logon and Message are functions because the temporary folder exists only once the test body
// runs, and both the path and the expected text contain it.
struct OpenCase {
    const char* Name;
    std::function<TLogonContext(const QString& folder)> Logon;
    std::function<QString(const QString& folder)> Message;
};

void PrintTo(const OpenCase& c, std::ostream* os)
{
    *os << c.Name;
}

class ServerOpenTest : public ::testing::TestWithParam<OpenCase> { };

TEST_P(ServerOpenTest, RefusesWithAClearTextAndCreatesNothing)
{
    QTemporaryDir dir;
    const TLogonContext logon = GetParam().Logon(dir.path());
    QString message;
    try {
        // The server name stays empty, so the lookup rests on the identifier, which is registered;
        // the refusal must then come from the logon.
        TAppServerRegistry::CreateServer(QString::fromUtf16(kVNmRuvelServerGUID), QString(), logon);
        // ADD_FAILURE does not leave the function, so the checks after the try block still run,
        // with message empty. An exception of another type is not caught here and fails the test.
        ADD_FAILURE() << "no error";
    } catch (const EDatabaseError& e) {
        message = e.Message();
    }
    EXPECT_EQ(GetParam().Message(dir.path()), message);
    // SQLite's default open mode creates a missing file. The empty listing shows that a refused
    // open did not leave a new database behind.
    EXPECT_EQ(QStringList(), QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries));
}

// The path travels in Alias. An empty path gives the NoDatabase case, and OtherProtocol overwrites
// Protocol afterwards.
TLogonContext Sqlite(const QString& path)
{
    TLogonContext l;
    l.Protocol = QStringLiteral("SQLITE");
    l.Alias = path;
    return l;
}

INSTANTIATE_TEST_SUITE_P(
    AppServerCases, ServerOpenTest,
    ::testing::Values(
        OpenCase {
            "FolderDoesNotExist", [](const QString& d) { return Sqlite(d + QStringLiteral("/no/such/folder/v.db")); },
            [](const QString& d) {
                return QStringLiteral(
                           "No se puede abrir la base de datos %1/no/such/folder/v.db: unable to open database file")
                    .arg(d);
            }},
        OpenCase {"FileDoesNotExist", [](const QString& d) { return Sqlite(d + QStringLiteral("/v.db")); },
                  [](const QString& d) {
                      return QStringLiteral("No se puede abrir la base de datos %1/v.db: unable to open database file")
                          .arg(d);
                  }},
        OpenCase {"OtherProtocol",
                  [](const QString& d) {
                      TLogonContext l = Sqlite(d + QStringLiteral("/v.db"));
                      l.Protocol = QStringLiteral("ORACLE");
                      return l;
                  },
                  [](const QString&) { return QStringLiteral("Protocolo de base de datos no soportado: 'ORACLE'"); }},
        OpenCase {"NoDatabase", [](const QString&) { return Sqlite(QString()); },
                  [](const QString&) { return QStringLiteral("No se indicó el archivo de la base de datos"); }}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(AppServerRegistry, FindsTheModulesServerByIdentifierOrName)
{
    TestDatabase db;
    EXPECT_NE(nullptr,
              TAppServerRegistry::CreateServer(QStringLiteral("b7e5a294-38f7-490e-807c-58303a87c39c"), QString(),
                                               db.Logon()));
    EXPECT_NE(nullptr, TAppServerRegistry::CreateServer(QString(), QStringLiteral("VNmRuvel.VNmRuvelDmr"), db.Logon()));
    RegisterVNmRuvelServer();  // idempotent
    EXPECT_NE(nullptr,
              TAppServerRegistry::CreateServer(QString::fromUtf16(kVNmRuvelServerGUID),
                                               QString::fromUtf16(kVNmRuvelServerName), db.Logon()));
}

struct RegistryCase {
    const char* Name;
    const char* ClassId;
    const char* ProgId;
    const char* Message;
};

void PrintTo(const RegistryCase& c, std::ostream* os)
{
    *os << c.Name;
}

class RegistryUnknownTest : public ::testing::TestWithParam<RegistryCase> { };

TEST_P(RegistryUnknownTest, NamesTheUnknownServer)
{
    TestDatabase db;
    QString message;
    try {
        TAppServerRegistry::CreateServer(QString::fromLatin1(GetParam().ClassId),
                                         QString::fromLatin1(GetParam().ProgId), db.Logon());
        ADD_FAILURE() << "no error";
    } catch (const EOSError& e) {
        message = e.Message();
    }
    EXPECT_EQ(QString::fromUtf8(GetParam().Message), message);
}

INSTANTIATE_TEST_SUITE_P(
    AppServerCases, RegistryUnknownTest,
    ::testing::Values(RegistryCase {"ClassId", "{00000000-0000-0000-0000-000000000000}", "VNmRuvel.VNmRuvelDmr",
                                    "Objeto servidor no registrado: {00000000-0000-0000-0000-000000000000}"},
                      RegistryCase {"ProgId", "", "VNada.VNadaDmr", "Objeto servidor no registrado: VNada.VNadaDmr"}),
    [](const auto& info) { return std::string(info.param.Name); });

struct StatementCase {
    const char* Name;
    const char* Provider;
    const char* Sql;
    const char* Message;
};

void PrintTo(const StatementCase& c, std::ostream* os)
{
    *os << c.Name;
}

class RejectedStatementTest : public ::testing::TestWithParam<StatementCase> { };

TEST_P(RejectedStatementTest, RaisesTheDatabasesText)
{
    TestDatabase db;
    auto server = db.Server();
    QString message;
    try {
        server->GetRecords(QString::fromLatin1(GetParam().Provider), QString::fromLatin1(GetParam().Sql), TParams());
        ADD_FAILURE() << "no error";
    } catch (const EDatabaseError& e) {
        message = e.Message();
    }
    EXPECT_EQ(QString::fromUtf8(GetParam().Message), message);
    // The server goes on working.
    EXPECT_EQ(0u, server->GetRecords(QStringLiteral("DtsPNmRuvel"), QString(), TParams()).Rows.size());
}

INSTANTIATE_TEST_SUITE_P(
    AppServerCases, RejectedStatementTest,
    ::testing::Values(
        StatementCase {"UnknownProvider", "DtsPNada", "SELECT 1", "No se encontró el proveedor: DtsPNada"},
        StatementCase {"UnknownTable", "DtsPTemporal", "SELECT * FROM NM_NADA",
                       OnPostgres() ? "relation \"nm_nada\" does not exist" : "no such table: NM_NADA"},
        StatementCase {"Syntax", "DtsPTemporal", "SELEC 1",
                       OnPostgres() ? "syntax error at or near \"SELEC\"" : "near \"SELEC\": syntax error"},
        StatementCase {"MissingParameter", "DtsPNmPauvr", "", "Falta el valor del parámetro 'P_COD_EMPR'"},
        StatementCase {"NoStatement", "DtsPTemporal", "  ", "El proveedor DtsPTemporal no tiene sentencia SQL"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(AppServerBadInput, StoredTextThatIsNoDateTimeIsNamed)
{
    TestDatabase db;
    if (OnPostgres()) {
        // PostgreSQL keeps such a text out of a TIMESTAMP column itself.
        const QString refusal = db.TestDb::Exec(QStringLiteral(
            "INSERT INTO NM_SOUVR (COD_EMPR, RMT_SOUV, COD_EMPL, NRO_CONT, FEC_SOLI) VALUES (1, 1, 5, 'C', 'ayer')"));
        EXPECT_TRUE(refusal.startsWith(QStringLiteral("ERROR:  invalid input syntax for type timestamp: \"ayer\"")))
            << refusal.toStdString();
        EXPECT_EQ(0, db.Count(QStringLiteral("NM_SOUVR")));
        return;
    }
    db.Exec(QStringLiteral(
        "INSERT INTO NM_SOUVR (COD_EMPR, RMT_SOUV, COD_EMPL, NRO_CONT, FEC_SOLI) VALUES (1, 1, 5, 'C', 'ayer')"));
    auto server = db.Server();
    try {
        server->GetRecords(QStringLiteral("DtsPTemporal"), QStringLiteral("SELECT FEC_SOLI FROM NM_SOUVR"), TParams());
        ADD_FAILURE() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(QStringLiteral("Fecha y hora no válida 'ayer' en la columna FEC_SOLI"), e.Message());
    }
}

TEST(AppServerConnection, EachServerHasItsOwnConnectionClosedWithIt)
{
    TestDatabase db;
    QString first, second;
    {
        // Both servers use the same logon and live at the same time, so a connection name derived
        // from the logon alone would clash.
        TSqlAppServer a(db.Logon(), VNmRuvelProviders());
        TSqlAppServer b(db.Logon(), VNmRuvelProviders());
        first = a.ConnectionName();
        second = b.ConnectionName();
        EXPECT_NE(first, second);
        EXPECT_TRUE(QSqlDatabase::contains(first));
        EXPECT_TRUE(QSqlDatabase::contains(second));
    }
    // The names were copied out of the block because the servers are gone here. Leaving the block
    // must have removed both connections from Qt's registry.
    EXPECT_FALSE(QSqlDatabase::contains(first));
    EXPECT_FALSE(QSqlDatabase::contains(second));
}

}  // namespace
