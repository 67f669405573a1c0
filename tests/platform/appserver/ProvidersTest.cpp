/*
 * Asks the server's providers for data on a database with demo contents and checks the description
 * of the columns as well as the values. A table of cases sends each query through GetRecords and
 * compares name, type, size, key and required flags, and the row count. Separate tests then look
 * at what the table cannot show: the variant type of single values, nulls, binary data and letter
 * case in provider names. Column descriptions are turned into short texts first, so both kinds of
 * test compare and report them in the same form.
 */
#include "TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// Expected description of one column. The defaults fit a plain nullable column without a length,
// so a case writes out just what differs. Size is the length of text columns and stays 0 for
// numbers, dates, memos and blobs.
struct Col {
    const char* Name;
    TFieldType Type;
    int Size = 0;
    bool InKey = false;
    bool Required = false;
};

struct ParamValue {
    const char* Name;
    TFieldType Type;
    Variant Value;
};

// One request to a provider and its expected answer. Columns must match in number and order, and
// Rows is the exact count in the demo contents.
struct ProviderCase {
    const char* Name;
    const char* Provider;
    const char* CommandText;  // what the client sends; empty for a provider's own statement
    // May be empty for a statement without markers. Type is what the client declares, and it need
    // not be the column's type: some cases send "1" as a string for an integer column.
    std::vector<ParamValue> Params;
    std::vector<Col> Columns;
    size_t Rows;
};

// Lets GoogleTest print the case name in place of the bytes of the struct.
void PrintTo(const ProviderCase& c, std::ostream* os)
{
    *os << c.Name;
}

// Writes a column as one line, such as "COD_EMPR Smallint(0) key required" or "VAL_CUOT Float(0)".
// Each arg call fills the lowest markers still open: name and type first, then the size, then the
// two flags. The calls must therefore keep this order. The literal texts in the payment record
// test depend on this exact format.
std::string Describe(const TColumnDesc& c)
{
    return QStringLiteral("%1 %2(%3)%4%5")
        .arg(c.Name, QString::fromLatin1(FieldTypeName(c.DataType)))
        .arg(c.Size)
        .arg(c.InKey ? QStringLiteral(" key") : QString(), c.Required ? QStringLiteral(" required") : QString())
        .toStdString();
}

class ProviderColumnsTest : public ::testing::TestWithParam<ProviderCase> { };

// Creates the parameters, fetches the packet and compares the described columns as lists of text,
// so a failure shows the whole column and not a single differing flag.
TEST_P(ProviderColumnsTest, AnswersTheColumnsWithTheSchemasTypes)
{
    TestDatabase db(TestDatabase::Contents::Demo);
    auto server = db.Server();
    TParams params;
    for (const ParamValue& p : GetParam().Params)
        params.CreateParam(p.Type, QString::fromLatin1(p.Name)).Value = p.Value;
    // An empty command text makes the provider run its own statement. Otherwise the client's text
    // is used, and the parameters are matched to its markers by name.
    TDataPacket packet = server->GetRecords(QString::fromLatin1(GetParam().Provider),
                                            QString::fromUtf8(GetParam().CommandText), params);
    std::vector<std::string> expected, got;
    // Col lists InKey before Required, but the column description takes Required first, so the two
    // are swapped here on purpose. Both are bool, and the compiler would accept the wrong order
    // silently.
    for (const Col& c : GetParam().Columns)
        expected.push_back(Describe({QString::fromLatin1(c.Name), c.Type, c.Size, c.Required, c.InKey}));
    for (const TColumnDesc& c : packet.Columns) got.push_back(Describe(c));
    EXPECT_EQ(expected, got);
    EXPECT_EQ(GetParam().Rows, packet.Rows.size());
    // Every row must be as wide as the column list, since readers pick values by column position.
    for (const auto& row : packet.Rows) EXPECT_EQ(packet.Columns.size(), row.size());
}

// The repeated blanks belong to the statement as the client sends it. Its case declares P_COD_EMPL
// as an integer, while other cases send the same parameter as a float.
const char* const kFiling
    = " SELECT LOG_IDFL, LOG_USCO FROM GN_LOGFI  WHERE COD_EMPR = :P_COD_EMPR  AND COD_EMPL = :P_COD_EMPL  AND RMT_REGI = :P_RMT_REGI  AND COD_PROG = :P_COD_PROG ";

// The columns must be described even when no row comes back, as for the company without
// parameters. MAX over no records still gives one row, which holds a null, so its case expects 1
// and not 0. Key flags survive the inner join of the NmEmple case, but the DISTINCT lookup reports
// none. In the computed case SQLite takes the size from the value: 'x' before a six-character
// contract number makes 7.
INSTANTIATE_TEST_SUITE_P(
    AppServerDemo, ProviderColumnsTest,
    ::testing::Values(
        ProviderCase {
            "NmEmple",
            "DtsPNmEmple",
            "SELECT A.COD_EMPR, A.COD_EMPL, A.NRO_CONT, B.APE_EMPL, B.NOM_EMPL, B.COD_INTE FROM NM_CONTR A INNER JOIN BI_EMPLE B ON A.COD_EMPL = B.COD_EMPL WHERE A.COD_EMPL = :P_COD_EMPL AND A.NRO_CONT = :P_NRO_CONT AND A.COD_EMPR = :P_COD_EMPR\n",
            {{"P_COD_EMPL", ftFloat, Variant(79123456.0)},
             {"P_NRO_CONT", ftString, Variant("C-0101")},
             {"P_COD_EMPR", ftInteger, Variant(int32_t(1))}},
            {{"COD_EMPR", ftSmallint, 0, true, true},
             {"COD_EMPL", ftFloat, 0, true, true},
             {"NRO_CONT", ftString, 12, true, true},
             {"APE_EMPL", ftString, 25},
             {"NOM_EMPL", ftString, 25},
             {"COD_INTE", ftString, 10}},
            1},
        ProviderCase {
            "NmSouvr",
            "DtsPNmSouvr",
            "SELECT MON_CRED, COD_EMPR FROM NM_SOUVR WHERE COD_EMPL = :P_COD_EMPL AND COD_EMPR = :P_COD_EMPR AND RMT_SOUV = :P_RMT_SOUV\n",
            {{"P_COD_EMPL", ftFloat, Variant(79123456.0)},
             {"P_COD_EMPR", ftString, Variant("1")},
             {"P_RMT_SOUV", ftString, Variant("1")}},
            {{"MON_CRED", ftFloat}, {"COD_EMPR", ftSmallint, 0, true, true}},
            1},
        ProviderCase {"NmPauvr",
                      "DtsPNmPauvr",
                      "SELECT TAS_EMPR, COD_CONC FROM NM_PAUVR WHERE COD_EMPR = :P_COD_EMPR\n",
                      {{"P_COD_EMPR", ftInteger, Variant(int32_t(1))}},
                      {{"TAS_EMPR", ftFloat}, {"COD_CONC", ftSmallint}},
                      1},
        ProviderCase {"NmPauvrCompanyWithout",
                      "DtsPNmPauvr",
                      "SELECT TAS_EMPR, COD_CONC FROM NM_PAUVR WHERE COD_EMPR = :P_COD_EMPR\n",
                      {{"P_COD_EMPR", ftInteger, Variant(int32_t(2))}},
                      {{"TAS_EMPR", ftFloat}, {"COD_CONC", ftSmallint}},
                      0},
        ProviderCase {
            "NmContr",
            "DtsPNmContr",
            "SELECT COD_CCOS FROM NM_CONTR WHERE COD_EMPR = :P_COD_EMPR AND COD_EMPL = :P_COD_EMPL AND NRO_CONT = :P_NRO_CONT\n",
            {{"P_COD_EMPR", ftInteger, Variant(int32_t(1))},
             {"P_COD_EMPL", ftFloat, Variant(52345678.0)},
             {"P_NRO_CONT", ftString, Variant("C-0102")}},
            {{"COD_CCOS", ftSmallint}},
            1},
        ProviderCase {"RmtRuvel",
                      "DtsPRmtRuvel",
                      "SELECT MAX(RMT_RUVE) MAXIMO       FROM NM_RUVEL WHERE COD_EMPR = :P_COD_EMPR\n",
                      {{"P_COD_EMPR", ftInteger, Variant(int32_t(1))}},
                      {{"MAXIMO", ftInteger}},
                      1},
        // A computed column: PostgreSQL types it; SQLite gives no type for one that holds only a null.
        ProviderCase {"RmtRuvelNoRecords",
                      "DtsPRmtRuvel",
                      "SELECT MAX(RMT_RUVE) MAXIMO       FROM NM_RUVEL WHERE COD_EMPR = :P_COD_EMPR\n",
                      {{"P_COD_EMPR", ftInteger, Variant(int32_t(3))}},
                      {{"MAXIMO", OnPostgres() ? ftInteger : ftString, OnPostgres() ? 0 : 1}},
                      1},
        ProviderCase {"GnEmpre",
                      "DtsGnEmpre",
                      "",
                      {{"PSM_COD_EMPR", ftSmallint, Variant(int16_t(1))}},
                      {{"COD_EMPR", ftSmallint, 0, true, true},
                       {"INI_EMPR", ftFixedChar, 10},
                       {"NOM_EMPR", ftFixedChar, 80},
                       {"NIT_EMPR", ftFloat},
                       {"BMP_REPO", ftBlob},
                       {"PAI_EMPR", ftString, 3}},
                      1},
        ProviderCase {
            "GnWebse",
            "DtsPGnWebse",
            "",
            {{"P_COD_EMPR", ftSmallint, Variant(int16_t(2))}},
            {{"COD_EMPR", ftSmallint, 0, true, true}, {"WES_URLU", ftString, 100}, {"RUT_CONT", ftString, 255}},
            1},
        ProviderCase {"WfNhtar",
                      "DtsPWfNhtar",
                      "",
                      {{"P_CAS_CONT", ftInteger, Variant(int32_t(815))}},
                      {{"CAS_CONT", ftInteger, 0, true, true}, {"COD_RESP", ftFloat}, {"COD_FLUJ", ftSmallint}},
                      1},
        ProviderCase {"WfNhtarCaseZero",
                      "DtsPWfNhtar",
                      "",
                      {{"P_CAS_CONT", ftInteger, Variant(int32_t(0))}},
                      {{"CAS_CONT", ftInteger, 0, true, true}, {"COD_RESP", ftFloat}, {"COD_FLUJ", ftSmallint}},
                      0},
        ProviderCase {"GnUsuari",
                      "DtsPGnUsuari",
                      "",
                      {{"P_COD_USUA", ftString, Variant("supervi")}},
                      {{"COD_USUA", ftString, 30, true, true},
                       {"NOM_USUA", ftString, 80},
                       {"COD_EMPL", ftFloat},
                       {"USU_WIND", ftString, 30},
                       {"TIP_USUA", ftFixedChar, 1}},
                      1},
        ProviderCase {"GnInfno",
                      "DtsPGnInfno",
                      "",
                      {{"P_COD_EMPR", ftSmallint, Variant(int16_t(1))},
                       {"P_COD_PROG", ftString, Variant("VNmRuvel")},
                       {"P_TIP_MAIL", ftString, Variant("RZ")}},
                      {{"COD_EMPR", ftSmallint, 0, true, true},
                       {"COD_PROG", ftString, 20, true, true},
                       {"TIP_MAIL", ftString, 2, true, true},
                       {"ASU_NTOM", ftString, 255},
                       {"CUE_RPOM", ftMemo},
                       {"COR_EMPL", ftFixedChar, 1}},
                      1},
        ProviderCase {"Empresa",
                      "DtsPEmpresa",
                      " SELECT NOM_EMPR, NIT_EMPR, BMP_REPO  FROM GN_EMPRE  WHERE COD_EMPR = :CODEMPR \n",
                      {{"CODEMPR", ftInteger, Variant(int32_t(1))}},
                      {{"NOM_EMPR", ftFixedChar, 80}, {"NIT_EMPR", ftFloat}, {"BMP_REPO", ftBlob}},
                      1},
        ProviderCase {"TemporalFiling",
                      "DtsPTemporal",
                      kFiling,
                      {{"P_COD_EMPR", ftInteger, Variant(int32_t(1))},
                       {"P_COD_EMPL", ftInteger, Variant(int32_t(52345678))},
                       {"P_RMT_REGI", ftInteger, Variant(int32_t(816))},
                       {"P_COD_PROG", ftString, Variant("VNmRuvel")}},
                      {{"LOG_IDFL", ftString, 50}, {"LOG_USCO", ftFixedChar, 1}},
                      1},
        ProviderCase {
            "TemporalRequestLookup",
            "DtsPTemporal",
            "SELECT DISTINCT A.RMT_SOUV, A.COD_EMPL, A.NRO_CONT, B.APE_EMPL, B.NOM_EMPL, B.COD_INTE AS DtfCodInte FROM NM_SOUVR A, BI_EMPLE B WHERE A.EST_SOLI = 'N' AND A.COD_EMPL = B.COD_EMPL AND A.COD_EMPR = 1\n",
            {},
            {{"RMT_SOUV", ftInteger},
             {"COD_EMPL", ftFloat},
             {"NRO_CONT", ftString, 12},
             {"APE_EMPL", ftString, 25},
             // PostgreSQL folds an unquoted alias, and the server answers it in the standard's folding.
             {"NOM_EMPL", ftString, 25},
             {OnPostgres() ? "DTFCODINTE" : "DtfCodInte", ftString, 10}},
            3},
        ProviderCase {
            "TemporalMailUser",
            "DtsPTemporal",
            " SELECT NOM_USUA, USU_MBOX, PAS_MBOX  FROM GN_USUAR  WHERE (UPPER (COD_USUA) = UPPER (:P_COD_USUA)) ",
            {{"P_COD_USUA", ftString, Variant("Supervi")}},
            {{"NOM_USUA", ftString, 80}, {"USU_MBOX", ftString, 100}, {"PAS_MBOX", ftString, 100}},
            1},
        ProviderCase {"TemporalSenderName",
                      "DtsPTemporal",
                      " SELECT NOM_VARI FROM NM_VARIG  WHERE COD_VARI = 'NOM_MAIL'    AND COD_EMPR = 1",
                      {},
                      {{"NOM_VARI", ftString, 255}},
                      1},
        ProviderCase {
            "TemporalMailbox",
            "DtsPTemporal",
            " SELECT BOX_MAIL  FROM BI_EMPLE  WHERE (COD_EMPR = :P_COD_EMPR) AND        (COD_EMPL = :P_COD_EMPL) ",
            {{"P_COD_EMPR", ftSmallint, Variant(int16_t(1))}, {"P_COD_EMPL", ftFloat, Variant(80456789.0)}},
            {{"BOX_MAIL", ftString, 255}},
            1},
        ProviderCase {
            "TemporalComputed",
            "DtsPTemporal",
            "SELECT COUNT(*) AS CANTIDAD, SUM(MON_CRED) AS TOTAL, 'x' || NRO_CONT AS TEXTO FROM NM_SOUVR WHERE COD_EMPR = 2 GROUP BY NRO_CONT ORDER BY NRO_CONT",
            {},
            // PostgreSQL types computed columns itself (COUNT is a bigint, || a text); SQLite by their values.
            {{"CANTIDAD", OnPostgres() ? ftLargeint : ftInteger},
             {"TOTAL", ftFloat},
             {"TEXTO", OnPostgres() ? ftMemo : ftString, OnPostgres() ? 0 : 7}},
            2}),
    [](const auto& info) { return std::string(info.param.Name); });

// Reads the complete payment table through its provider. The column list is compared first, then
// two rows are picked out by case number to check the type and content of single values.
TEST(AppServerProviderValues, PaymentRecordsCarryTheColumnsTypesAndNulls)
{
    TestDatabase db(TestDatabase::Contents::Demo);
    auto server = db.Server();
    TDataPacket p = server->GetRecords(QStringLiteral("DtsPNmRuvel"), QStringLiteral("SELECT * FROM NM_RUVEL\n"),
                                       TParams());
    // The position in this list is the index used on the rows below: 3 is COD_EMPR, 5 NRO_CONT, 12
    // TAS_EMPR, 13 FEC_PAGO, 15 CAS_CONT and 17 EST_SOLI. EST_SOLI is required without being part
    // of the key, so this list also tells the two flags apart.
    const std::vector<std::string> expected = {"ACT_USUA String(8)",
                                               "ACT_HORA DateTime(0)",
                                               "ACT_ESTA FixedChar(1)",
                                               "COD_EMPR Smallint(0) key required",
                                               "COD_EMPL Float(0) key required",
                                               "NRO_CONT String(12) key required",
                                               "RMT_SOUV Integer(0) key required",
                                               "MES_PAGO Smallint(0) key required",
                                               "ANO_PAGO Smallint(0) key required",
                                               "VAL_CUOT Float(0)",
                                               "VAL_SUBS Float(0)",
                                               "TAS_PORC Float(0)",
                                               "TAS_EMPR Float(0)",
                                               "FEC_PAGO DateTime(0)",
                                               "RMT_RUVE Integer(0)",
                                               "CAS_CONT Integer(0)",
                                               "FEC_SOLI DateTime(0)",
                                               "EST_SOLI FixedChar(1) required",
                                               "INT_PAGA Float(0)",
                                               "INT_ETVD Float(0)",
                                               "SAL_NUEV Float(0)",
                                               "SAL_ANTE Float(0)"};
    std::vector<std::string> got;
    for (const TColumnDesc& c : p.Columns) got.push_back(Describe(c));
    EXPECT_EQ(expected, got);
    ASSERT_EQ(5u, p.Rows.size());

    // Both pointers refer to rows inside p and stay valid as long as p is not changed or
    // reassigned. The rows are searched for because the statement has no ORDER BY and their order
    // is not fixed.
    const std::vector<Variant>* first = nullptr;
    const std::vector<Variant>* noRate = nullptr;
    for (const auto& row : p.Rows) {
        // CAS_CONT is not a required column, so a null is skipped before its value is read as a
        // number.
        if (row[15].IsNull()) continue;
        if (row[15].AsInteger() == 815) first = &row;
        if (row[15].AsInteger() == 901) noRate = &row;
    }
    // These assertions end the test before a null pointer could be dereferenced below.
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, noRate);
    // The variant type has to follow the column type: Smallint gives varSmallint, Float varDouble,
    // Integer varInteger and DateTime varDate.
    EXPECT_EQ(varSmallint, (*first)[3].VarType());
    EXPECT_EQ(varDouble, (*first)[4].VarType());
    EXPECT_EQ(varInteger, (*first)[6].VarType());
    EXPECT_EQ(varSmallint, (*first)[7].VarType());
    EXPECT_EQ(varDate, (*first)[13].VarType());
    // Compares the underlying values, so a shift of even a fraction of a day would be noticed.
    EXPECT_EQ(TDateTime::EncodeDate(2024, 1, 31).Val, (*first)[13].AsDateTime().Val);
    EXPECT_EQ(QStringLiteral("C-0101"), (*first)[5].AsString());
    EXPECT_EQ(QStringLiteral("P"), (*first)[17].AsString());
    // An absent rate has to arrive as null. A zero would look like a real rate of nothing.
    EXPECT_TRUE((*noRate)[12].IsNull());
}

// Calls the provider twice with one parameter list, first for a company with records and then for
// one without.
TEST(AppServerProviderValues, MaximumOfACompanyWithoutRecordsIsNull)
{
    TestDatabase db(TestDatabase::Contents::Demo);
    auto server = db.Server();
    TParams params;
    params.CreateParam(ftInteger, QStringLiteral("P_COD_EMPR")).Value = Variant(int32_t(1));
    // The null command text selects the provider's own statement, while the table of cases sends
    // the same query as client text.
    TDataPacket p = server->GetRecords(QStringLiteral("DtsPRmtRuvel"), QString(), params);
    ASSERT_EQ(1u, p.Rows.size());
    // MAX is computed and has no declared column type, yet the value must still be an integer
    // variant.
    EXPECT_EQ(varInteger, p.Rows[0][0].VarType());
    EXPECT_EQ(2, p.Rows[0][0].AsInteger());
    // Changes the value in the existing list, so the second call must use the new company and not
    // repeat the answer for company 1.
    params.ParamByName(QStringLiteral("P_COD_EMPR")).Value = Variant(int32_t(3));
    p = server->GetRecords(QStringLiteral("DtsPRmtRuvel"), QString(), params);
    // An aggregate without GROUP BY answers one row even when nothing matches, so the result is a
    // row with a null rather than an empty packet.
    ASSERT_EQ(1u, p.Rows.size());
    EXPECT_TRUE(p.Rows[0][0].IsNull());
}

// Compares the picture from the provider with the bytes read straight from the table.
TEST(AppServerProviderValues, PictureComesBackAsItsBytes)
{
    TestDatabase db(TestDatabase::Contents::Demo);
    auto server = db.Server();
    TParams params;
    params.CreateParam(ftSmallint, QStringLiteral("PSM_COD_EMPR")).Value = Variant(int16_t(1));
    TDataPacket p = server->GetRecords(QStringLiteral("DtsGnEmpre"), QString(), params);
    ASSERT_EQ(1u, p.Rows.size());
    const QByteArray stored = db.Rows(QStringLiteral("SELECT BMP_REPO FROM GN_EMPRE WHERE COD_EMPR = 1"))[0][0]
                                  .toByteArray();
    // Without this check, two empty values would count as equal and the test would prove nothing.
    EXPECT_FALSE(stored.isEmpty());
    // Index 4 is BMP_REPO in this provider's own column order. It must arrive as bytes, since
    // reading it as text could alter the data.
    EXPECT_EQ(varBytes, p.Rows[0][4].VarType());
    EXPECT_EQ(stored, p.Rows[0][4].AsBytes());
}

// Asks for the history provider with its name in lower case and expects the row of case 815, as
// under the usual spelling.
TEST(AppServerProviderValues, ProviderNamesIgnoreLetterCase)
{
    TestDatabase db(TestDatabase::Contents::Demo);
    auto server = db.Server();
    TParams params;
    params.CreateParam(ftInteger, QStringLiteral("P_CAS_CONT")).Value = Variant(int32_t(815));
    TDataPacket p = server->GetRecords(QStringLiteral("dtspwfnhtar"), QString(), params);
    ASSERT_EQ(1u, p.Rows.size());
    // Index 1 is COD_RESP, so the value shows that the right provider answered and not merely that
    // some row came back.
    EXPECT_EQ(1001.0, p.Rows[0][1].AsDouble());
}

}  // namespace
