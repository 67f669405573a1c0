/*
 * Checks how the server's GetRecords turns named markers in a statement into bound values. Most
 * tests follow one path: fill a small request table, start a trace, run a query through the
 * server, then compare both the returned request numbers and the traced statement and parameters.
 * The rows show that the values had the right effect, and the trace shows the names, types and
 * texts that were bound. Two further tests cover repeated use of one statement and parameter names
 * in another letter case.
 */
#include "TestDatabase.h"
#include "support/LocaleScope.h"
#include "support/SqlTrace.h"

#include <gtest/gtest.h>

namespace {

// The declared type is kept apart from the type inside the Variant, because several cases give a
// text for a numeric or other parameter.
struct ParamValue {
    const char* Name;
    TFieldType Type;
    Variant Value;
};

// One query with its parameters and both expected results. The order of Params is free, whereas
// TracedNames follows the statement and lists a repeated marker once.
struct BindCase {
    const char* Name;
    const char* Sql;
    std::vector<ParamValue> Params;
    std::vector<int> Expected;  // RMT_SOUV of the rows, in the statement's order
    QStringList TracedNames;  // the markers, in order of appearance
};

void PrintTo(const BindCase& c, std::ostream* os)
{
    *os << c.Name;
}

// Fills four requests chosen to tell the cases apart. Company 1 has requests 1, 2 and 3, and
// company 2 has another request 1, so a request number alone is not unique. Employee 100 owns two
// of them.
void FillRequests(const TestDatabase& db)
{
    const QString sql = QStringLiteral(
        "INSERT INTO NM_SOUVR (COD_EMPR, RMT_SOUV, COD_EMPL, NRO_CONT, FEC_SOLI, MON_CRED, EST_SOLI) VALUES (?, ?, ?, ?, ?, ?, ?)");
    db.Exec(sql, {1, 1, 100.0, "C-1", "2024-01-10 00:00:00.000", 5000.0, "N"});
    // The last millisecond of February, the upper edge of the date window case. The next row
    // starts exactly one millisecond later and must fall outside.
    db.Exec(sql, {1, 2, 200.0, "C-2", "2024-02-29 23:59:59.999", 6000.0, "N"});
    db.Exec(sql, {1, 3, 100.0, "C-3", "2024-03-01 00:00:00.000", 7000.0, "A"});
    // The null date can satisfy no comparison on FEC_SOLI, so this row stays out of every date
    // case.
    db.Exec(sql, {2, 1, 300.0, "C-4", QVariant(), 8000.0, "N"});
}

TParams MakeParams(const std::vector<ParamValue>& values)
{
    TParams params;
    // CreateParam returns the new parameter, and the value is assigned through it. The list order
    // is kept, which lets a case put its parameters in a different order from the markers.
    for (const ParamValue& v : values) params.CreateParam(v.Type, QString::fromLatin1(v.Name)).Value = v.Value;
    return params;
}

class MarkerBindingTest : public ::testing::TestWithParam<BindCase> { };

TEST_P(MarkerBindingTest, BindsByMarkerName)
{
    TestDatabase db;
    FillRequests(db);
    // The trace starts after the table is filled and before the server is made. One line is
    // expected in it, the query itself.
    ScopedSqlTrace trace(db.Folder() + QStringLiteral("/trace.jsonl"));
    auto server = db.Server();
    const QString sql = QString::fromUtf8(GetParam().Sql);
    TDataPacket p = server->GetRecords(QStringLiteral("DtsPTemporal"), sql, MakeParams(GetParam().Params));
    std::vector<int> got;
    for (const auto& row : p.Rows) got.push_back(row.at(0).AsInteger());
    EXPECT_EQ(GetParam().Expected, got);
    const auto lines = trace.Lines();
    ASSERT_EQ(1u, lines.size());
    // The trace must hold the client's text unchanged, with the marker names still in it.
    EXPECT_EQ(sql, lines[0].Sql);
    EXPECT_EQ(GetParam().TracedNames, lines[0].ParamNames());
}

// With P_N = 2, RepeatedMarkerBindsEachPlace finds request 2 of company 1 and request 1 of company
// 2, and ordering by company gives 2, 1. In ByNameNotByListOrder the employee stands first in the
// list; binding by position would look for company 100 and find nothing, while binding by name
// gives 1 and 3. A marker inside a quoted literal gets no value and does not appear in the trace,
// even after a doubled quote.
INSTANTIATE_TEST_SUITE_P(
    AppServerCases, MarkerBindingTest,
    ::testing::Values(
        BindCase {
            "ByNameNotByListOrder",
            "SELECT RMT_SOUV FROM NM_SOUVR WHERE COD_EMPR = :P_COD_EMPR AND COD_EMPL = :P_COD_EMPL ORDER BY RMT_SOUV",
            {{"P_COD_EMPL", ftFloat, Variant(100.0)}, {"P_COD_EMPR", ftInteger, Variant(int32_t(1))}},
            {1, 3},
            {"P_COD_EMPR", "P_COD_EMPL"}},
        BindCase {"RepeatedMarkerBindsEachPlace",
                  "SELECT RMT_SOUV FROM NM_SOUVR WHERE COD_EMPR = :P_N OR RMT_SOUV = :P_N ORDER BY COD_EMPR, RMT_SOUV",
                  {{"P_N", ftInteger, Variant(int32_t(2))}},
                  {2, 1},
                  {"P_N"}},
        BindCase {
            "MarkerInsideQuotesIsText",
            "SELECT RMT_SOUV FROM NM_SOUVR WHERE NRO_CONT <> ':P_NRO_CONT' AND EST_SOLI = 'N' AND COD_EMPR = :P_COD_EMPR ORDER BY RMT_SOUV",
            {{"P_COD_EMPR", ftInteger, Variant(int32_t(1))}},
            {1, 2},
            {"P_COD_EMPR"}},
        BindCase {
            "DoubledQuoteStaysInsideLiteral",
            "SELECT RMT_SOUV FROM NM_SOUVR WHERE NRO_CONT <> 'it''s :P_X' AND COD_EMPR = :P_COD_EMPR ORDER BY RMT_SOUV",
            {{"P_COD_EMPR", ftSmallint, Variant(int16_t(1))}},
            {1, 2, 3},
            {"P_COD_EMPR"}},
        BindCase {
            "EmptyTextMatchesNoNumber",
            "SELECT RMT_SOUV FROM NM_SOUVR WHERE COD_EMPL = :P_COD_EMPL AND COD_EMPR = :P_COD_EMPR AND RMT_SOUV = :P_RMT_SOUV",
            {{"P_COD_EMPL", ftFloat, Variant(100.0)},
             {"P_COD_EMPR", ftString, Variant("1")},
             {"P_RMT_SOUV", ftString, Variant("")}},
            {},
            {"P_COD_EMPL", "P_COD_EMPR", "P_RMT_SOUV"}},
        BindCase {
            "DecimalTextMatchesNumber",
            "SELECT RMT_SOUV FROM NM_SOUVR WHERE COD_EMPL = :P_COD_EMPL AND COD_EMPR = :P_COD_EMPR AND RMT_SOUV = :P_RMT_SOUV",
            {{"P_COD_EMPL", ftFloat, Variant(100.0)},
             {"P_COD_EMPR", ftString, Variant("1")},
             {"P_RMT_SOUV", ftString, Variant("3")}},
            {3},
            {"P_COD_EMPL", "P_COD_EMPR", "P_RMT_SOUV"}},
        BindCase {
            "DateTimeWindowIncludesLastMillisecond",
            "SELECT RMT_SOUV FROM NM_SOUVR WHERE FEC_SOLI >= :P_FEC_INIC AND FEC_SOLI <= :P_FEC_FINA ORDER BY RMT_SOUV",
            {{"P_FEC_INIC", ftDateTime, Variant(TDateTime::EncodeDate(2024, 2, 1))},
             {"P_FEC_FINA", ftDateTime, Variant(TDateTime::EncodeDateTime(2024, 2, 29, 23, 59, 59, 999))}},
            {2},
            {"P_FEC_INIC", "P_FEC_FINA"}},
        BindCase {"SmallintAndByte",
                  "SELECT RMT_SOUV FROM NM_SOUVR WHERE COD_EMPR = :P_A AND RMT_SOUV > :P_B ORDER BY RMT_SOUV",
                  {{"P_A", ftSmallint, Variant(int16_t(1))}, {"P_B", ftByte, Variant(uint8_t(1))}},
                  {2, 3},
                  {"P_A", "P_B"}},
        // 4294967297 and 65537 wrapped to 32 and 16 bits would be company 1.
        BindCase {"IntegerBeyond32BitsIsNotWrapped",
                  "SELECT RMT_SOUV FROM NM_SOUVR WHERE COD_EMPR = :P_A",
                  {{"P_A", ftInteger, Variant(int64_t(4294967297))}},
                  {},
                  {"P_A"}},
        BindCase {"SmallintTextBeyond16BitsIsNotWrapped",
                  "SELECT RMT_SOUV FROM NM_SOUVR WHERE COD_EMPR = :P_A",
                  {{"P_A", ftSmallint, Variant("65537")}},
                  {},
                  {"P_A"}},
        BindCase {"NullMatchesNothing",
                  "SELECT RMT_SOUV FROM NM_SOUVR WHERE FEC_SOLI = :P_F",
                  {{"P_F", ftDateTime, Variant::Null()}},
                  {},
                  {"P_F"}}),
    [](const auto& info) { return std::string(info.param.Name); });

// A text given for a number is read as the field layer reads a text of the parameter's type,
// blanks around it dropped; one that is no number goes as the text, one beyond the type as the
// number it is.
struct TextBindCase {
    // Also serves as the test name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* Name;
    TFieldType Type;
    const char* Text;
    // The type really bound, which can differ from Type: an Integer text beyond 32 bits is traced
    // as Largeint, and a text that is no number as String.
    const char* TracedType;
    // The value after reading, not the text as given: " 2.0 " for a Float is traced as 2, and
    // "0x02" for a Byte also as 2.
    const char* TracedValue;
    std::vector<int> Expected;  // RMT_SOUV of the rows of COD_EMPR = the value
};

void PrintTo(const TextBindCase& c, std::ostream* os)
{
    *os << c.Name;
}

class TextBindingTest : public ::testing::TestWithParam<TextBindCase> { };

TEST_P(TextBindingTest, ReadsTheTextAsTheFieldLayerDoes)
{
    const TextBindCase& c = GetParam();
    // The settings must be fixed before the text is read. Where a comma is the decimal sign, "1,0"
    // could count as a number and its case would no longer hold.
    const TFormatSettingsScope formats("C");  // '.' decimals
    TestDatabase db;
    FillRequests(db);
    ScopedSqlTrace trace(db.Folder() + QStringLiteral("/trace.jsonl"));
    auto server = db.Server();
    const QString text = QString::fromUtf8(c.Text);
    TDataPacket p = server->GetRecords(
        QStringLiteral("DtsPTemporal"),
        QStringLiteral("SELECT RMT_SOUV FROM NM_SOUVR WHERE COD_EMPR = :P_A ORDER BY RMT_SOUV"),
        MakeParams({{"P_A", c.Type, Variant(text)}}));
    std::vector<int> got;
    for (const auto& row : p.Rows) got.push_back(row.at(0).AsInteger());
    EXPECT_EQ(c.Expected, got);
    const auto lines = trace.Lines();
    ASSERT_EQ(1u, lines.size());
    // The size is asserted first because the lines below index the first parameter.
    ASSERT_EQ(1u, lines[0].Params.size());
    EXPECT_EQ(QString::fromLatin1(c.TracedType), lines[0].Params[0].Type);
    EXPECT_EQ(QString::fromUtf8(c.TracedValue), lines[0].Params[0].Text());
    Variant read;
    // Ties the table to the field layer itself: where that layer accepts the trimmed text, the
    // trace must show the same value. For other outcomes, such as "2a", the expected columns of
    // the case stand alone.
    if (ReadFieldText(c.Type, Trim(text), read) == TTextRead::Ok) {
        EXPECT_EQ(read.AsString(), lines[0].Params[0].Text());
    }
}

// The expected rows reveal which company was bound: {1} is the single request of company 2, and
// {1, 2, 3} are the requests of company 1. An empty list means the value matched no company.
INSTANTIATE_TEST_SUITE_P(
    AppServerCases, TextBindingTest,
    ::testing::Values(TextBindCase {"SmallintWithBlanks", ftSmallint, " 2 ", "Smallint", "2", {1}},
                      TextBindCase {"ByteInHex", ftByte, "0x02", "Byte", "2", {1}},
                      TextBindCase {"IntegerInHex", ftInteger, "$1", "Integer", "1", {1, 2, 3}},
                      TextBindCase {
                          "IntegerBeyond32BitsGoesAsLargeint", ftInteger, "4294967297", "Largeint", "4294967297", {}},
                      TextBindCase {"LargeintWithBlanks", ftLargeint, " 1", "Largeint", "1", {1, 2, 3}},
                      TextBindCase {"SmallintOfLettersGoesAsText", ftSmallint, "2a", "String", "2a", {}},
                      TextBindCase {"FloatWithBlanks", ftFloat, " 2.0 ", "Float", "2", {1}},
                      TextBindCase {"CurrencyWithExponent", ftCurrency, "1E0", "Currency", "1", {1, 2, 3}},
                      TextBindCase {"FloatWithThousandsGoesAsText", ftFloat, "1,0", "String", "1,0", {}}),
    [](const auto& info) { return std::string(info.param.Name); });

// Runs one statement four times on the same server with different values. A value kept from an
// earlier round would find another row or none.
TEST(AppServerMarkerBinding, ReopenedStatementTakesTheNewValues)
{
    TestDatabase db;
    FillRequests(db);
    auto server = db.Server();
    const QString sql = QStringLiteral(
        "SELECT MON_CRED, COD_EMPR FROM NM_SOUVR WHERE COD_EMPL = :P_COD_EMPL AND COD_EMPR = :P_COD_EMPR AND RMT_SOUV = :P_RMT_SOUV");
    struct Row {
        double Employee;
        int Company;
        int Request;
        double Credit;
    };
    // Employee 100 comes first and last with different requests, so the credits 5000 and 7000
    // depend on the request number being renewed too.
    for (const Row& r : {Row {100, 1, 1, 5000}, Row {200, 1, 2, 6000}, Row {300, 2, 1, 8000}, Row {100, 1, 3, 7000}}) {
        TParams params;
        params.CreateParam(ftFloat, QStringLiteral("P_COD_EMPL")).Value = Variant(r.Employee);
        params.CreateParam(ftInteger, QStringLiteral("P_COD_EMPR")).Value = Variant(int32_t(r.Company));
        params.CreateParam(ftInteger, QStringLiteral("P_RMT_SOUV")).Value = Variant(int32_t(r.Request));
        TDataPacket p = server->GetRecords(QStringLiteral("DtsPNmSouvr"), sql, params);
        ASSERT_EQ(1u, p.Rows.size());
        // The credits are whole numbers that a double holds exactly, so plain equality is enough.
        EXPECT_EQ(r.Credit, p.Rows[0][0].AsDouble());
    }
}

TEST(AppServerMarkerBinding, ParametersOfTheClientAreMatchedWithoutRegardToCase)
{
    TestDatabase db;
    FillRequests(db);
    auto server = db.Server();
    TParams params;
    // The parameter is in lower case and the marker in upper case. Company 2 has one request,
    // numbered 1, which is the row expected below.
    params.CreateParam(ftInteger, QStringLiteral("p_cod_empr")).Value = Variant(int32_t(2));
    TDataPacket p = server->GetRecords(QStringLiteral("DtsPTemporal"),
                                       QStringLiteral("SELECT RMT_SOUV FROM NM_SOUVR WHERE COD_EMPR = :P_COD_EMPR"),
                                       params);
    ASSERT_EQ(1u, p.Rows.size());
    EXPECT_EQ(1, p.Rows[0][0].AsInteger());
}

}  // namespace
