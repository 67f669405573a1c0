/*
 * Sends parameterised statements through the server's EjecutarSQL and reads the tables back
 * directly to see what was stored. The argument is one array: the statement comes first, then the
 * values in the order of its markers. A call answers 0 with the number of changed rows in the
 * output, or 1 with a text in the error and an empty output. The helpers build the novelty insert
 * and update, and the update tests depend on the insert having run first in the same database.
 */
#include "ModuleStatements.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// Made on first use: a date at namespace scope would be computed before the runtime's own statics.
TDateTime PayDate()
{
    // A leap day, expected back from the table as 2024-02-29 00:00:00.000.
    return TDateTime::EncodeDate(2024, 2, 29);
}
TDateTime Stamp()
{
    // The 345 milliseconds show whether the fraction of a second survives storage.
    return TDateTime::EncodeDateTime(2024, 3, 5, 10, 11, 12, 345);
}

// The case number is joined into the statement text between head and tail, so 815 becomes part of
// the stored remark. Everything after the statement is bound by position, and moving one value
// would shift it to another marker.
Variant NovedInsert(int caseNo)
{
    const QString sql = QString::fromUtf16(kNovedInsertHead) + QString::number(caseNo)
        + QString::fromUtf16(kNovedInsertTail);
    return VarArrayOf({sql, int32_t(1), 79123456.0, "C-0101", int32_t(310), int32_t(7), PayDate(), PayDate(),
                       uint8_t(0), 180000.0, uint8_t(0), uint8_t(0), int32_t(10), int32_t(1), "ADMIN", Stamp(), "A"});
}

// The record number is passed twice, once among the first values and again after "M". The insert
// above uses 7, so 7 finds its row and any other number changes nothing.
Variant NovedUpdate(int caseNo, int32_t number)
{
    const QString sql = QString::fromUtf16(kNovedUpdateHead) + QString::number(caseNo)
        + QString::fromUtf16(kNovedUpdateTail);
    return VarArrayOf({sql,         int32_t(1), 79123456.0, "C-0101",   int32_t(310), number,      PayDate(), PayDate(),
                       int32_t(12), 190000.0,   int32_t(5), 190000.0,   int32_t(10),  int32_t(1),  "ADMIN",   Stamp(),
                       "M",         number,     int32_t(1), 79123456.0, "C-0101",     int32_t(310)});
}

TEST(AppServerEjecutarSQL, InsertsTheNoveltyAndAnswersSuccess)
{
    TestDatabase db;
    auto server = db.Server();
    Variant values = NovedInsert(815);
    Variant output;
    WideString error;
    EXPECT_EQ(0, server->EjecutarSQL(values, output, error));
    EXPECT_EQ(QString(), error);
    EXPECT_EQ(varInteger, output.VarType());
    EXPECT_EQ(1, output.AsInteger());  // rows changed
    const auto rows = db.Rows(QStringLiteral(
        "SELECT COD_EMPR, RMT_NOVE, COD_EMPL, NRO_CONT, SEC_CONC, FEC_REAL, TIP_NOVE, CAN_NOVE, VAL_CUOT, FOR_VACA, "
        "ABR_APLI, OBS_ERVA, EST_NOVE, ACT_HORA, ACT_ESTA FROM NM_NOVED"));
    ASSERT_EQ(1, rows.size());
    // Expected values in the order of the SELECT list. They are compared as text, which lets
    // numbers, dates and strings share one loop.
    const QVariantList expected = {1,          0,
                                   79123456.0, "C-0101",
                                   7,          "2024-02-29 00:00:00.000",
                                   "V",        0.0,
                                   180000.0,   QVariant(),
                                   "UV",       "INSERTAR SUBSIDIO UVR 815",
                                   "D",        "2024-03-05 10:11:12.345",
                                   "A"};
    // The sizes must agree before the loop indexes both lists.
    ASSERT_EQ(expected.size(), rows[0].size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_EQ(expected[i].toString(), rows[0][i].toString()) << "column " << i;
    // A null turns into an empty text in the loop above, just as a stored empty string would. This
    // line tells the two apart for FOR_VACA.
    EXPECT_TRUE(rows[0][9].isNull());
}

TEST(AppServerEjecutarSQL, UpdatesTheNoveltyOfTheRecordOnly)
{
    TestDatabase db;
    auto server = db.Server();
    Variant output;
    WideString error;
    Variant insert = NovedInsert(815);
    ASSERT_EQ(0, server->EjecutarSQL(insert, output, error));

    Variant other = NovedUpdate(815, 99);  // another record's number: changes nothing, still success
    EXPECT_EQ(0, server->EjecutarSQL(other, output, error));
    EXPECT_EQ(0, output.AsInteger());  // and says so
    // The remark still carries the insert's wording, so the call that reported no rows left the
    // record alone.
    EXPECT_EQ(QStringLiteral("INSERTAR SUBSIDIO UVR 815"),
              db.Rows(QStringLiteral("SELECT OBS_ERVA FROM NM_NOVED"))[0][0].toString());

    // The same statement with number 7, the one used by the insert, now changes exactly one row.
    Variant update = NovedUpdate(815, 7);
    EXPECT_EQ(0, server->EjecutarSQL(update, output, error));
    EXPECT_EQ(QString(), error);
    EXPECT_EQ(1, output.AsInteger());
    const auto rows = db.Rows(
        QStringLiteral("SELECT OBS_ERVA, CAN_NOVE, NUM_CUOT, VAL_TOTA, ACT_ESTA, RMT_NOVE FROM NM_NOVED"));
    ASSERT_EQ(1, rows.size());
    // The accented letter must pass from the UTF-16 statement to the table and back unchanged.
    EXPECT_EQ(QStringLiteral("MODIFICACIÓN SUBSIDIO UVR 815"), rows[0][0].toString());
    EXPECT_EQ(12.0, rows[0][1].toDouble());
    EXPECT_EQ(5, rows[0][2].toInt());
    EXPECT_EQ(190000.0, rows[0][3].toDouble());
    EXPECT_EQ(QStringLiteral("M"), rows[0][4].toString());
    EXPECT_EQ(0, rows[0][5].toInt());
}

TEST(AppServerEjecutarSQL, InsertsTheHistoryRow)
{
    TestDatabase db;
    auto server = db.Server();
    // Fourteen values follow the statement. The two times differ, 10:11:12.345 and 10:11:13.000,
    // so the check on FEC_REGI below can tell which one was stored there.
    Variant values = VarArrayOf({QString::fromUtf16(kWfNhtarInsert), "ADMIN", Stamp(), "A", int32_t(1), int32_t(815),
                                 int32_t(2), int32_t(2), int32_t(3), int32_t(2), 1001.0, 79123456.0, "C-0101",
                                 TDateTime::EncodeDateTime(2024, 3, 5, 10, 11, 13, 0), int32_t(2)});
    Variant output;
    WideString error;
    EXPECT_EQ(0, server->EjecutarSQL(values, output, error));
    const auto rows = db.Rows(
        QStringLiteral("SELECT CAS_CONT, COD_FLUJ, COD_RESP, NRO_CONT, FEC_REGI, COD_ESTA FROM WF_NHTAR"));
    ASSERT_EQ(1, rows.size());
    EXPECT_EQ(815, rows[0][0].toInt());
    EXPECT_EQ(3, rows[0][1].toInt());
    EXPECT_EQ(1001.0, rows[0][2].toDouble());
    EXPECT_EQ(QStringLiteral("C-0101"), rows[0][3].toString());
    EXPECT_EQ(QStringLiteral("2024-03-05 10:11:13.000"), rows[0][4].toString());
    EXPECT_EQ(2, rows[0][5].toInt());
}

// One refused call. Values is the complete argument, including the statement where there is one,
// and Error is the exact text expected back in UTF-8.
struct FailCase {
    const char* Name;
    Variant Values;
    const char* Error;  // the text the caller puts after its own message
};

// GoogleTest finds this function by argument type and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const FailCase& c, std::ostream* os)
{
    *os << c.Name;
}

class EjecutarSqlFailTest : public ::testing::TestWithParam<FailCase> { };

TEST_P(EjecutarSqlFailTest, AnswersOneWithTheServersText)
{
    TestDatabase db;
    auto server = db.Server();
    // GetParam gives a const reference, so the call gets a copy of its own.
    Variant values = GetParam().Values;
    Variant output;
    WideString error;
    EXPECT_EQ(1, server->EjecutarSQL(values, output, error));
    EXPECT_EQ(QString::fromUtf8(GetParam().Error), error);
    EXPECT_TRUE(output.IsEmpty());
    // A refused statement must leave no row behind in the history table.
    EXPECT_EQ(0, db.Count(QStringLiteral("WF_NHTAR")));
}

// Builds the failing calls from one good history insert, so two of them differ from it in a single
// element. The database's own messages depend on which database is in use, while the messages
// about the marker count and the argument's shape are the same for both.
std::vector<FailCase> FailCases()
{
    Variant::Array history = VarArrayOf({QString::fromUtf16(kWfNhtarInsert), "ADMIN", Stamp(), "A", int32_t(1),
                                         int32_t(815), int32_t(2), int32_t(2), int32_t(3), int32_t(2), 1001.0,
                                         79123456.0, "C-0101", Stamp(), int32_t(2)})
                                 .Items();
    Variant::Array shortOne = history;
    // Dropping the last element leaves the statement and 13 values for 14 markers, the two numbers
    // quoted in the expected text.
    shortOne.pop_back();
    Variant::Array noCase = history;
    // Index 0 is the statement, so index 5 is the fifth value, the case number 815. Setting it to
    // null violates the constraint on CAS_CONT.
    noCase[5] = Variant::Null();
    return {
        {"UnknownTable", VarArrayOf({"INSERT INTO NM_NADA (COD_EMPR) VALUES (:P_COD_EMPR)", int32_t(1)}),
         OnPostgres() ? "relation \"nm_nada\" does not exist" : "no such table: NM_NADA"},
        {"NotNullRefused", Variant(noCase),
         OnPostgres() ? "null value in column \"cas_cont\" of relation \"wf_nhtar\" violates not-null constraint "
                        "DETAIL: Failing row contains (ADMIN, 2024-03-05 10:11:12.345, A, 1, null, 2, 2, 3, 2, 1001, "
                        "79123456, C-0101, 2024-03-05 10:11:12.345, 2)."
                      : "NOT NULL constraint failed: WF_NHTAR.CAS_CONT"},
        {"SyntaxError", VarArrayOf({"INSERT INTO WF_NHTAR VALUES ("}),
         OnPostgres() ? "syntax error at end of input" : "incomplete input"},
        {"TooFewValues", Variant(shortOne), "La sentencia tiene 14 marcadores y se dieron 13 valores"},
        {"NotAnArray", Variant("DELETE FROM WF_NHTAR"), "EjecutarSQL espera un arreglo con la sentencia y sus valores"},
    };
}

// GoogleTest calls the generator while it registers the parameterised tests during its
// initialisation, not at static construction, so the dates in the cases respect the rule stated
// above PayDate.
INSTANTIATE_TEST_SUITE_P(AppServerCases, EjecutarSqlFailTest, ::testing::ValuesIn(FailCases()),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
