/*
 * Checks the SQL trace, a file with one entry per server call that gives the statement and its
 * parameters. Each traced test makes calls on a server over the demo database, reads the entries
 * back through ScopedSqlTrace and compares text, names, types and values. Opens, executes, applied
 * updates and the program links call are covered, including statements that fail. The remaining
 * tests check that passwords stay out of the trace, that no file appears when tracing is off, and
 * that the file's mode is restricted.
 */
#include "ModuleStatements.h"
#include "TestDatabase.h"
#include "support/ScopedUmask.h"
#include "support/SqlTrace.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Value is held as JSON because that is how the trace stores it. A default QJsonValue is null and
// stands for a null parameter; Type keeps apart numbers that look alike in JSON, such as Integer
// and Float.
struct Expected {
    const char* Name;
    const char* Type;
    QJsonValue Value;
};

// Compares by position, so the order of the parameters is part of the check.
void ExpectParams(const std::vector<Expected>& expected, const SqlTraceLine& line)
{
    // Guards the indexing below when the counts differ. A fatal failure here leaves only this
    // helper, and the calling test goes on.
    ASSERT_EQ(expected.size(), line.Params.size()) << line.Raw.toStdString();
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(QString::fromLatin1(expected[i].Name), line.Params[i].Name) << i;
        EXPECT_EQ(QString::fromLatin1(expected[i].Type), line.Params[i].Type) << i;
        EXPECT_EQ(expected[i].Value, line.Params[i].Value) << i;
    }
}

// Db must be declared before Trace, whose path comes from Db.Folder(). Members are destroyed in
// reverse order, so the trace scope ends before the database does.
class AppServerTraceTest : public ::testing::Test {
protected:
    TestDatabase Db {TestDatabase::Contents::Demo};
    ScopedSqlTrace Trace {Db.Folder() + QStringLiteral("/trace.jsonl")};
};

TEST_F(AppServerTraceTest, ProviderOpenCarriesTheExactTextAndTheValuesInMarkerOrder)
{
    auto server = Db.Server();
    // The markers run P_COD_EMPL, P_NRO_CONT, P_COD_EMPR, while the parameters are created below
    // in the opposite order. The trace must follow the markers. The final line break is deliberate
    // too, as the text has to come back unchanged.
    const QString sql = QStringLiteral(
        "SELECT A.COD_EMPR, A.COD_EMPL, A.NRO_CONT, B.APE_EMPL, B.NOM_EMPL, B.COD_INTE FROM NM_CONTR A INNER JOIN BI_EMPLE B "
        "ON A.COD_EMPL = B.COD_EMPL WHERE A.COD_EMPL = :P_COD_EMPL AND A.NRO_CONT = :P_NRO_CONT AND A.COD_EMPR = :P_COD_EMPR\n");
    TParams params;
    params.CreateParam(ftInteger, QStringLiteral("P_COD_EMPR")).Value = Variant(int32_t(1));
    params.CreateParam(ftString, QStringLiteral("P_NRO_CONT")).Value = Variant("C-0101");
    params.CreateParam(ftFloat, QStringLiteral("P_COD_EMPL")).Value = Variant(79123456.0);
    server->GetRecords(QStringLiteral("DtsPNmEmple"), sql, params);

    const auto lines = Trace.Lines();
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(QStringLiteral("open"), lines[0].Kind);
    EXPECT_EQ(QStringLiteral("DtsPNmEmple"), lines[0].Provider);
    EXPECT_EQ(sql, lines[0].Sql);
    ExpectParams({{"P_COD_EMPL", "Float", 79123456.0},
                  {"P_NRO_CONT", "String", QStringLiteral("C-0101")},
                  {"P_COD_EMPR", "Integer", 1}},
                 lines[0]);
}

TEST_F(AppServerTraceTest, TemporalTextAndProvidersOwnStatementAreTraced)
{
    auto server = Db.Server();
    // The leading, doubled and trailing spaces belong to the statement, and the length check pins
    // them: tidying the literal would change its 155 characters.
    const QString filing = QStringLiteral(
        " SELECT LOG_IDFL, LOG_USCO FROM GN_LOGFI  WHERE COD_EMPR = :P_COD_EMPR  AND COD_EMPL = :P_COD_EMPL  AND "
        "RMT_REGI = :P_RMT_REGI  AND COD_PROG = :P_COD_PROG ");
    ASSERT_EQ(155, filing.size());
    TParams params;
    // Creates the parameters from the markers in the text, so it must come before the ParamByName
    // calls that fill them.
    params.ParseSQL(filing);
    params.ParamByName(QStringLiteral("P_COD_EMPR")).SetAsInteger(1);
    params.ParamByName(QStringLiteral("P_COD_EMPL")).SetAsInteger(0);
    params.ParamByName(QStringLiteral("P_RMT_REGI")).SetAsInteger(815);
    params.ParamByName(QStringLiteral("P_COD_PROG")).SetAsString(QStringLiteral("VNmRuvel"));
    server->GetRecords(QStringLiteral("DtsPTemporal"), filing, params);

    // With an empty text the provider runs its own statement. The trace has to show that
    // statement, not the empty string the caller passed.
    TParams task;
    task.CreateParam(ftInteger, QStringLiteral("P_CAS_CONT")).Value = Variant(int32_t(0));
    server->GetRecords(QStringLiteral("DtsPWfNhtar"), QString(), task);

    const auto lines = Trace.Lines();
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ(QStringLiteral("DtsPTemporal"), lines[0].Provider);
    EXPECT_EQ(filing, lines[0].Sql);
    ExpectParams({{"P_COD_EMPR", "Integer", 1},
                  {"P_COD_EMPL", "Integer", 0},
                  {"P_RMT_REGI", "Integer", 815},
                  {"P_COD_PROG", "String", QStringLiteral("VNmRuvel")}},
                 lines[0]);
    // Entries stand in call order, so the second one belongs to the provider's own statement.
    EXPECT_EQ(QStringLiteral("DtsPWfNhtar"), lines[1].Provider);
    EXPECT_EQ(QStringLiteral("SELECT CAS_CONT, COD_RESP, COD_FLUJ FROM WF_TAREA WHERE CAS_CONT = :P_CAS_CONT"),
              lines[1].Sql);
    ExpectParams({{"P_CAS_CONT", "Integer", 0}}, lines[1]);
}

TEST_F(AppServerTraceTest, EjecutarSqlTracesTheStatementAndEveryValueEvenWhenItFails)
{
    auto server = Db.Server();
    const TDateTime stamp = TDateTime::EncodeDateTime(2024, 3, 5, 10, 11, 12, 345);
    // The first element is the statement and the other fourteen are its values, matched to the
    // markers by position. They carry no names, so the trace takes names from the markers and
    // types from the variants: int32_t gives Integer, a double gives Float.
    Variant values = VarArrayOf({QString::fromUtf16(kWfNhtarInsert), "ADMIN", stamp, "A", int32_t(1), int32_t(815),
                                 int32_t(2), int32_t(2), int32_t(3), int32_t(2), 1001.0, 79123456.0, "C-0101", stamp,
                                 int32_t(2)});
    Variant output;
    WideString error;
    // EjecutarSQL reports through its result, 0 for success and 1 for a database error, where
    // GetRecords throws.
    ASSERT_EQ(0, server->EjecutarSQL(values, output, error));
    // NM_NADA is not in the schema, so the statement fails in the database, yet it must still
    // leave an entry.
    Variant bad = VarArrayOf({"UPDATE NM_NADA SET COD_EMPR = :P_COD_EMPR", int16_t(1)});
    ASSERT_EQ(1, server->EjecutarSQL(bad, output, error));

    const auto lines = Trace.Lines();
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ(QStringLiteral("execute"), lines[0].Kind);
    EXPECT_EQ(QStringLiteral("EjecutarSQL"), lines[0].Method);
    EXPECT_EQ(QString::fromUtf16(kWfNhtarInsert), lines[0].Sql);
    // Dates are traced as text with milliseconds. The same stamp was passed twice, so it is
    // expected for both P_ACT_HORA and P_FEC_REGI.
    const QString t = QStringLiteral("2024-03-05 10:11:12.345");
    ExpectParams({{"P_ACT_USUA", "String", QStringLiteral("ADMIN")},
                  {"P_ACT_HORA", "DateTime", t},
                  {"P_ACT_ESTA", "String", QStringLiteral("A")},
                  {"P_COD_EMPR", "Integer", 1},
                  {"P_CAS_CONT", "Integer", 815},
                  {"P_RMT_CONT", "Integer", 2},
                  {"P_PAD_CONT", "Integer", 2},
                  {"P_COD_FLUJ", "Integer", 3},
                  {"P_COD_PROC", "Integer", 2},
                  {"P_COD_RESP", "Float", 1001.0},
                  {"P_COD_EMPL", "Float", 79123456.0},
                  {"P_NRO_CONT", "String", QStringLiteral("C-0101")},
                  {"P_FEC_REGI", "DateTime", t},
                  {"P_COD_ESTA", "Integer", 2}},
                 lines[0]);
    EXPECT_EQ(QStringLiteral("UPDATE NM_NADA SET COD_EMPR = :P_COD_EMPR"), lines[1].Sql);
}

TEST_F(AppServerTraceTest, RejectedOpenIsTracedToo)
{
    auto server = Db.Server();
    TParams params;
    params.CreateParam(ftSmallint, QStringLiteral("P_COD_EMPR")).Value = Variant(int16_t(1));
    const QString sql = QStringLiteral("SELECT * FROM NM_NADA WHERE COD_EMPR = :P_COD_EMPR");
    // The exception leaves GetRecords before any rows return, so the entry checked below cannot
    // depend on the open succeeding.
    EXPECT_THROW(server->GetRecords(QStringLiteral("DtsPTemporal"), sql, params), EDatabaseError);
    const auto lines = Trace.Lines();
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(sql, lines[0].Sql);
    ExpectParams({{"P_COD_EMPR", "Smallint", 1}}, lines[0]);
}

TEST_F(AppServerTraceTest, AppliedInsertionIsTracedWithTheBuiltStatement)
{
    auto server = Db.Server();
    TUpdateRequest r;
    r.Kind = TUpdateKind::Insert;
    r.TableName = QStringLiteral("NM_RUVEL");
    // Appends one field to the request; the fields differ only in name, type and the last value.
    // The order of these calls becomes the column order of the INSERT.
    auto add = [&](const char* name, TFieldType type, Variant v) {
        r.Fields.push_back({QString::fromLatin1(name), type, false, true, Variant(), v});
    };
    add("COD_EMPR", ftSmallint, Variant(int16_t(2)));
    add("COD_EMPL", ftFloat, Variant(91222333.0));
    add("NRO_CONT", ftString, Variant("C-0202"));
    add("RMT_SOUV", ftInteger, Variant(int32_t(2)));
    add("MES_PAGO", ftSmallint, Variant(int16_t(2)));
    add("ANO_PAGO", ftSmallint, Variant(int16_t(2024)));
    add("FEC_PAGO", ftDateTime, Variant(TDateTime::EncodeDateTime(2024, 2, 29, 23, 59, 59, 999)));
    // A null field still takes a column and a marker in the statement, and is traced as JSON null
    // under its declared type.
    add("CAS_CONT", ftInteger, Variant::Null());
    add("EST_SOLI", ftFixedChar, Variant("P"));
    server->ApplyUpdate(QStringLiteral("DtsPNmRuvel"), r);
    const auto lines = Trace.Lines();
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(QStringLiteral("apply"), lines[0].Kind);
    EXPECT_EQ(QStringLiteral("insert"), lines[0].Update);
    EXPECT_EQ(QStringLiteral("DtsPNmRuvel"), lines[0].Provider);
    // Expected names go through DriverName so that they match the form used in the built statement
    // on the current backend.
    QStringList columns;
    for (const char* c :
         {"COD_EMPR", "COD_EMPL", "NRO_CONT", "RMT_SOUV", "MES_PAGO", "ANO_PAGO", "FEC_PAGO", "CAS_CONT", "EST_SOLI"})
        columns << DriverName(QString::fromLatin1(c));
    // The built text has nine plain "?" markers, one per field, so only the traced parameters tell
    // which value goes to which column.
    EXPECT_EQ(QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                  .arg(DriverName(QStringLiteral("NM_RUVEL")), columns.join(QStringLiteral(", "))),
              lines[0].Sql);
    ExpectParams({{"COD_EMPR", "Smallint", 2},
                  {"COD_EMPL", "Float", 91222333.0},
                  {"NRO_CONT", "String", QStringLiteral("C-0202")},
                  {"RMT_SOUV", "Integer", 2},
                  {"MES_PAGO", "Smallint", 2},
                  {"ANO_PAGO", "Smallint", 2024},
                  {"FEC_PAGO", "DateTime", QStringLiteral("2024-02-29 23:59:59.999")},
                  {"CAS_CONT", "Integer", QJsonValue()},
                  {"EST_SOLI", "FixedChar", QStringLiteral("P")}},
                 lines[0]);
}

// Two passwords are in play: one opens the database connection, the other travels inside the
// call's second argument, between the user's name and "1A".
TEST_F(AppServerTraceTest, LinksCallIsTracedWithoutAnyPassword)
{
    const QString logonPassword = QStringLiteral("Logon-Pw-7731");
    const QString userPassword = QStringLiteral("s3cr3t-Clave");
    auto server = Db.Server(logonPassword);
    // The array has a single element, which holds the whole quoted, comma-separated list. The
    // answer has the same shape, with its list in answer[0].
    Variant programs = VarArrayOf({QStringLiteral("\"VBiEmple\",\"VNmContr\"")});
    UnicodeString userType = QStringLiteral("A");
    UnicodeString userCode = QStringLiteral("ADMIN");
    Variant answer;
    server->BuscarPathProgramaArreglo(programs, QStringLiteral("ADMIN ") + userPassword + QStringLiteral(" 1A"),
                                      userType, userCode, answer);
    // Indexing below needs an array, so anything else ends the test here.
    ASSERT_TRUE(answer.IsArray());
    EXPECT_EQ(QStringLiteral("VBiEmple.vrlx,VNmContr.vrlx"), answer[0].AsString());
    EXPECT_EQ(QStringLiteral("A"), userType);
    EXPECT_EQ(QStringLiteral("ADMIN"), userCode);

    const auto lines = Trace.Lines();
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(QStringLiteral("call"), lines[0].Kind);
    EXPECT_EQ(QStringLiteral("BuscarPathProgramaArreglo"), lines[0].Method);
    EXPECT_EQ(QStringLiteral("\"VBiEmple\",\"VNmContr\""), lines[0].Args.value(QStringLiteral("programs")).toString());
    EXPECT_EQ(QStringLiteral("A"), lines[0].Args.value(QStringLiteral("userType")).toString());
    EXPECT_EQ(QStringLiteral("ADMIN"), lines[0].Args.value(QStringLiteral("userCode")).toString());
    // QJsonObject returns its keys sorted. Comparing the full list proves that the argument with
    // the password was left out altogether, not traced under another name.
    EXPECT_EQ((QStringList {"programs", "userCode", "userType"}), lines[0].Args.keys());
    // Searches the raw bytes of the file, so a password in any field would be found, not only in
    // those parsed above.
    const QByteArray all = Trace.Contents();
    EXPECT_FALSE(all.contains(userPassword.toUtf8()));
    EXPECT_FALSE(all.contains(logonPassword.toUtf8()));
}

// VNada has no program behind it, so its place in the answer holds a pair of quotes:
// "VNada","VNmContr" gives "",VNmContr.vrlx. Dropping it would shift VNmContr into first place,
// and a caller matching by position would get the wrong program.
TEST_F(AppServerTraceTest, UnknownProgramKeepsItsPlaceWithAnEmptyKey)
{
    auto server = Db.Server();
    Variant programs = VarArrayOf({QStringLiteral("\"VNada\",\"VNmContr\"")});
    UnicodeString userType, userCode;
    Variant answer;
    server->BuscarPathProgramaArreglo(programs, QString(), userType, userCode, answer);
    EXPECT_EQ(QStringLiteral("\"\",VNmContr.vrlx"), answer[0].AsString());
}

// Uses no fixture, since AppServerTraceTest would turn tracing on.
TEST(AppServerTraceOff, NothingIsWrittenWithoutTheVariable)
{
    TestDatabase db(TestDatabase::Contents::Demo);
    // Cleared before the server is created, so that neither its creation nor the calls below see a
    // trace path left in the environment.
    qunsetenv("VNMRUVEL_SQL_TRACE");
    auto server = db.Server();
    TParams params;
    server->GetRecords(QStringLiteral("DtsPNmRuvel"), QString(), params);
    // An open and an execute are both run, as each leaves an entry when tracing is on.
    Variant v = VarArrayOf({"DELETE FROM NM_NOVED"});
    Variant output;
    WideString error;
    EXPECT_EQ(0, server->EjecutarSQL(v, output, error));
    QDir dir(db.Folder());
    // The SQLite file is the database; a PostgreSQL database lives on its server.
    const QStringList expected = OnPostgres() ? QStringList {"vnmruvel-docs"}
                                              : QStringList {"vnmruvel-docs", "vnmruvel.db"};
    // The whole folder listing is compared, so a stray file under any name fails. Sorting by name
    // puts vnmruvel-docs before vnmruvel.db, because '-' precedes '.'.
    EXPECT_EQ(expected, dir.entryList(QDir::NoDotAndDotDot | QDir::AllEntries, QDir::Name));
}

// The trace carries the statements' values: only its owner reads it, whatever the umask.
TEST(AppServerTraceMode, TraceFileIsTheOwnersOnlyUnderUmask022)
{
    // Set before anything is created. Under this umask a file opened with the usual 0666 would end
    // up as 0644, readable by everyone, so 0600 can only come from a mode chosen by the writer.
    ScopedUmask mask(022);
    TestDatabase db(TestDatabase::Contents::Demo);
    const QString path = db.Folder() + QStringLiteral("/trace.jsonl");
    ScopedSqlTrace trace(path);
    auto server = db.Server();
    TParams params;
    server->GetRecords(QStringLiteral("DtsPNmRuvel"), QString(), params);
    // Shows that the server did write to the trace, so the mode below is that of a file in use.
    EXPECT_FALSE(trace.Lines().empty());
    EXPECT_EQ(QStringLiteral("0600"), FileMode(path));
}

}  // namespace
