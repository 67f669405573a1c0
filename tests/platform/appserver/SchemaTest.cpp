/*
 * Checks the schema the server declares against the one a database really holds, then the
 * conversions between SQL types or date text and the program's own types. The table and key tests
 * build a database and read its catalog, with separate queries for PostgreSQL and SQLite that must
 * give the same answer. The naming and DDL tests need no database. The conversion tests are tables
 * of cases run through FieldTypeOfSqlType, SqlDateTimeText and ParseSqlDateTime.
 */
#include "TestDatabase.h"

#include "server/VNmRuvelSchema.h"
#include "platform/runtime/TDateTime.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

TEST(AppServerSchema, CreatesEveryTableOnAFreshDatabase)
{
    TestDatabase db;
    QStringList names;
    // PostgreSQL folds unquoted names to lower case, so UPPER brings them back to the spelling
    // SQLite keeps. Both queries sort by name because the lists are compared position by position.
    const QString catalog = OnPostgres()
        ? QStringLiteral("SELECT UPPER(tablename) FROM pg_tables WHERE schemaname = 'public' ORDER BY 1")
        : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    for (const QVariantList& r : db.Rows(catalog)) names << r.first().toString();
    // Kept in alphabetical order to match the queries. A table added to the schema must be added
    // here too, since an extra name fails the test just as a lacking one does.
    const QStringList expected = {"BI_EMPLE", "GN_EMPRE", "GN_INFNO", "GN_LOGFI", "GN_NOTAS", "GN_PROGR",
                                  "GN_USUAR", "GN_WEBSE", "NM_CONTR", "NM_NOVED", "NM_PAUVR", "NM_RUVEL",
                                  "NM_SOUVR", "NM_VARIG", "WF_NHTAR", "WF_TAREA"};
    EXPECT_EQ(expected, names);
}

TEST(AppServerSchema, NamesFollowTheConvention)
{
    // Both patterns are anchored, so the whole name must fit: NM_RUVEL is two letters and five,
    // COD_EMPR three and four. Digits are allowed only in the last four characters of a column.
    static const QRegularExpression table(QStringLiteral("^[A-Z]{2}_[A-Z]{5}$"));
    static const QRegularExpression column(QStringLiteral("^[A-Z]{3}_[A-Z0-9]{4}$"));
    for (const TSchemaTable& t : SchemaTables()) {
        EXPECT_TRUE(table.match(t.Name).hasMatch()) << t.Name.toStdString();
        for (const TSchemaColumn& c : t.Columns) EXPECT_TRUE(column.match(c.Name).hasMatch()) << c.Name.toStdString();
    }
}

TEST(AppServerSchema, PaymentRecordKeyInItsOrderAndUniqueNumberPerCompany)
{
    TestDatabase db;
    QStringList key, cols;
    if (OnPostgres()) {
        // Each index of the table with its columns in order, from the server's catalog.
        const QString columns = QStringLiteral(
            "SELECT UPPER(a.attname) FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid "
            "JOIN LATERAL unnest(i.indkey) WITH ORDINALITY k(attnum, n) ON true "
            "JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = k.attnum "
            "WHERE i.indrelid = 'nm_ruvel'::regclass AND %1 ORDER BY k.n");
        // The %1 in the query takes the condition that picks the index: first the primary key,
        // then the unique index that is not the primary key. WITH ORDINALITY numbers the key's
        // columns, so ORDER BY k.n gives key order and not table order.
        for (const QVariantList& r : db.Rows(columns.arg(QStringLiteral("i.indisprimary"))))
            key << r.first().toString();
        // The next query does not separate indexes, so with two unique ones their columns would
        // mix in one list. This count tells that case apart.
        EXPECT_EQ(1,
                  db.Rows(QStringLiteral("SELECT 1 FROM pg_index WHERE indrelid = 'nm_ruvel'::regclass AND "
                                         "indisunique AND NOT indisprimary"))
                      .size());
        for (const QVariantList& r : db.Rows(columns.arg(QStringLiteral("i.indisunique AND NOT i.indisprimary"))))
            cols << r.first().toString();
    } else {
        // In SQLite pk is the column's place in the primary key counted from 1, and 0 for columns
        // outside it, so it serves as both filter and order.
        for (const QVariantList& r :
             db.Rows(QStringLiteral("SELECT name FROM pragma_table_info('NM_RUVEL') WHERE pk > 0 ORDER BY pk")))
            key << r.first().toString();
        // Origin 'c' keeps indexes made by CREATE INDEX and leaves out the automatic one behind
        // the primary key.
        const QList<QVariantList> ix = db.Rows(QStringLiteral(
            "SELECT il.name FROM pragma_index_list('NM_RUVEL') il WHERE il.\"unique\" = 1 AND il.origin = 'c'"));
        // Must stop the test here: ix.first() below needs a non-empty list.
        ASSERT_EQ(1, ix.size());
        for (const QVariantList& r :
             db.Rows(QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"), {ix.first().first()}))
            cols << r.first().toString();
    }
    // List equality is positional, so the same columns in another order fail.
    EXPECT_EQ((QStringList {"COD_EMPR", "COD_EMPL", "NRO_CONT", "RMT_SOUV", "MES_PAGO", "ANO_PAGO"}), key);
    EXPECT_EQ((QStringList {"COD_EMPR", "RMT_RUVE"}), cols);
}

TEST(AppServerSchema, PostgreSqlDdlWritesBytesAsBytea)
{
    // SchemaDdl takes the dialect as an argument, so both texts are checked whichever backend the
    // run uses.
    const QString pg = SchemaDdl(TSqlDialect::PostgreSQL).join(u'\n');
    const QString lite = SchemaDdl(TSqlDialect::SQLite).join(u'\n');
    EXPECT_TRUE(pg.contains(QStringLiteral("BMP_REPO BYTEA")));
    EXPECT_TRUE(lite.contains(QStringLiteral("BMP_REPO BLOB")));
    EXPECT_FALSE(pg.contains(QStringLiteral("PICTURE")));
}

// Size is the expected length: 25 for VARCHAR(25), and 0 for a type that carries none.
struct TypeCase {
    const char* Name;
    const char* SqlType;
    bool Picture;
    TFieldType Type;
    int Size;
};

// GoogleTest finds this overload by argument lookup and prints the case's name in place of its raw
// bytes.
void PrintTo(const TypeCase& c, std::ostream* os)
{
    *os << c.Name;
}

class SqlTypeTest : public ::testing::TestWithParam<TypeCase> { };

TEST_P(SqlTypeTest, ResolvesToFieldType)
{
    // Starts at -1, which no case expects, so a call that leaves size unset fails even where 0 is
    // wanted.
    int size = -1;
    EXPECT_EQ(GetParam().Type, FieldTypeOfSqlType(QString::fromLatin1(GetParam().SqlType), GetParam().Picture, size));
    EXPECT_EQ(GetParam().Size, size);
}

// BLOB appears twice: the Picture flag alone turns ftBlob into ftGraphic. An unrecognised type
// such as GEOMETRY gives ftUnknown with size 0, not an error.
INSTANTIATE_TEST_SUITE_P(AppServerCases, SqlTypeTest,
                         ::testing::Values(TypeCase {"Smallint", "SMALLINT", false, ftSmallint, 0},
                                           TypeCase {"Integer", "INTEGER", false, ftInteger, 0},
                                           TypeCase {"Double", "DOUBLE PRECISION", false, ftFloat, 0},
                                           TypeCase {"Varchar", "VARCHAR(25)", false, ftString, 25},
                                           TypeCase {"Char", "CHAR(10)", false, ftFixedChar, 10},
                                           TypeCase {"Timestamp", "TIMESTAMP", false, ftDateTime, 0},
                                           TypeCase {"Text", "TEXT", false, ftMemo, 0},
                                           TypeCase {"Blob", "BLOB", false, ftBlob, 0},
                                           TypeCase {"Picture", "BLOB", true, ftGraphic, 0},
                                           TypeCase {"Bytea", "BYTEA", false, ftBlob, 0},
                                           TypeCase {"Unknown", "GEOMETRY", false, ftUnknown, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

struct DateTextCase {
    const char* Name;
    TDateTime Value;
    const char* Text;
};

void PrintTo(const DateTextCase& c, std::ostream* os)
{
    *os << c.Name;
}

class SqlDateTimeTextTest : public ::testing::TestWithParam<DateTextCase> { };

TEST_P(SqlDateTimeTextTest, WritesWithMillisecondsAndReadsBack)
{
    EXPECT_EQ(QString::fromLatin1(GetParam().Text), SqlDateTimeText(GetParam().Value));
    TDateTime back;
    // Stops on failure, so the comparisons below never use a value that was not read.
    ASSERT_TRUE(ParseSqlDateTime(QString::fromLatin1(GetParam().Text), back));
    EXPECT_EQ(SqlDateTimeText(GetParam().Value), SqlDateTimeText(back));
    // Val counts days, so 1e-9 is about 0.09 ms. A slip of one millisecond, about 1.16e-8, would
    // be caught.
    EXPECT_NEAR(GetParam().Value.Val, back.Val, 1e-9);
}

// The cases at 23:59:59.999 would show any rounding up into the next day, month or year. Afternoon
// has 7 ms, which must be padded to .007.
INSTANTIATE_TEST_SUITE_P(
    AppServerCases, SqlDateTimeTextTest,
    ::testing::Values(
        DateTextCase {"Zero", TDateTime(0.0), "1899-12-30 00:00:00.000"},
        DateTextCase {"LeapDayLastMillisecond", TDateTime::EncodeDateTime(2024, 2, 29, 23, 59, 59, 999),
                      "2024-02-29 23:59:59.999"},
        DateTextCase {"FirstOfMonth", TDateTime::EncodeDate(2024, 3, 1), "2024-03-01 00:00:00.000"},
        DateTextCase {"YearEnd", TDateTime::EncodeDateTime(2023, 12, 31, 23, 59, 59, 999), "2023-12-31 23:59:59.999"},
        DateTextCase {"Afternoon", TDateTime::EncodeDateTime(2024, 7, 4, 15, 30, 5, 7), "2024-07-04 15:30:05.007"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Fixed-width, zero-padded fields make text comparison agree with time. In the second check 09
// sorts before 23; an unpadded 9 would sort after it.
TEST(AppServerSqlDateTimeText, TextOrderIsTimeOrder)
{
    const QString a = SqlDateTimeText(TDateTime::EncodeDateTime(2024, 2, 29, 23, 59, 59, 999));
    const QString b = SqlDateTimeText(TDateTime::EncodeDate(2024, 3, 1));
    const QString c = SqlDateTimeText(TDateTime::EncodeDateTime(2024, 2, 29, 9, 0, 0, 0));
    EXPECT_LT(a, b);
    EXPECT_LT(c, a);
}

// Normal is the text expected when the parsed value is written again; it is read only when Ok is
// true.
struct ParseCase {
    const char* Name;
    const char* Text;
    bool Ok;
    const char* Normal;
};

void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << c.Name;
}

class ParseSqlDateTimeTest : public ::testing::TestWithParam<ParseCase> { };

TEST_P(ParseSqlDateTimeTest, AcceptsTheStoredFormsOnly)
{
    TDateTime t;
    EXPECT_EQ(GetParam().Ok, ParseSqlDateTime(QString::fromLatin1(GetParam().Text), t));
    if (GetParam().Ok) {
        EXPECT_EQ(QString::fromLatin1(GetParam().Normal), SqlDateTimeText(t));
    }
}

// The fraction is read as a decimal, so .5 becomes 500 ms, not 5. Of six digits only milliseconds
// remain: .123456 gives .123. Hour 24 is refused, not carried into the next day.
INSTANTIATE_TEST_SUITE_P(
    AppServerCases, ParseSqlDateTimeTest,
    ::testing::Values(ParseCase {"DateOnly", "2024-02-29", true, "2024-02-29 00:00:00.000"},
                      ParseCase {"NoSeconds", "2024-02-29 10:20", true, "2024-02-29 10:20:00.000"},
                      ParseCase {"NoMilliseconds", "2024-02-29 10:20:30", true, "2024-02-29 10:20:30.000"},
                      ParseCase {"ISOWithT", "2024-02-29T10:20:30.5", true, "2024-02-29 10:20:30.500"},
                      ParseCase {"Microseconds", "2024-02-29 10:20:30.123456", true, "2024-02-29 10:20:30.123"},
                      ParseCase {"NotALeapYear", "2023-02-29", false, ""}, ParseCase {"Garbage", "mañana", false, ""},
                      ParseCase {"Empty", "", false, ""}, ParseCase {"BadHour", "2024-01-01 24:00:00", false, ""}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
