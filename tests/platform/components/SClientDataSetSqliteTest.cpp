// SClientDataSet through the module's application server on a fresh database (SQLite or PostgreSQL): what a post
// or a delete leaves in the table, read back with a connection of the test's own.

#include "support/TestLogon.h"
#include "server/VNmRuvelSchema.h"
#include "server/VNmRuvelServer.h"
#include "platform/components/SClientDataSet.h"
#include "platform/components/SDCOMConnection.h"
#include "platform/data/TDateTimeField.h"
#include "platform/data/TFloatField.h"
#include "platform/data/TIntegerField.h"
#include "platform/data/TSmallintField.h"
#include "platform/data/TStringField.h"
#include "platform/suite/Ugnnorma.h"
#include "support/QtPrinters.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <ostream>

namespace {

// A fresh database with the real schema, and raw statements on a connection of the test's own.
using Database = TestDb;

// The sort covers the whole key, so two dumps can be compared row by row. The seeded rows come out
// as company 0 request 3, then company 1 requests 1 and 2.
const char* const kSelect
    = "SELECT * FROM NM_RUVEL ORDER BY COD_EMPR, COD_EMPL, NRO_CONT, RMT_SOUV, MES_PAGO, ANO_PAGO";

// The payment-record dataset as a data module declares it, with its fields by column name.
struct PaymentModule {
    SClientDataSet QryNmRuvel {QStringLiteral("QryNmRuvel")};
    // Plain pointers, there only to find a field by name. The fields are created on the dataset
    // and nothing here deletes them.
    std::map<QString, TField*> f;

    // Creates the fields before any open, so the dataset works with declared fields rather than
    // ones made from the answer. The table below drives it, one row for each column.
    PaymentModule()
    {
        struct Col {
            const char* name;
            char type;  // s text, c fixed text, h 16-bit, i 32-bit, d double, t date-time
            int size;
            bool key;
            bool required;
        };
        // The rows follow the order of the cells in a SELECT * dump, which is why the tests find
        // ACT_HORA at cell 1, RMT_SOUV at 6 and SAL_NUEV at 20. The size counts only for the text
        // types. EST_SOLI is the one column that is required without being part of the key.
        static const Col cols[] = {
            {"ACT_USUA", 's', 8, false, false}, {"ACT_HORA", 't', 0, false, false}, {"ACT_ESTA", 'c', 1, false, false},
            {"COD_EMPR", 'h', 0, true, true},   {"COD_EMPL", 'd', 0, true, true},   {"NRO_CONT", 's', 12, true, true},
            {"RMT_SOUV", 'i', 0, true, true},   {"MES_PAGO", 'h', 0, true, true},   {"ANO_PAGO", 'h', 0, true, true},
            {"VAL_CUOT", 'd', 0, false, false}, {"VAL_SUBS", 'd', 0, false, false}, {"TAS_PORC", 'd', 0, false, false},
            {"TAS_EMPR", 'd', 0, false, false}, {"FEC_PAGO", 't', 0, false, false}, {"RMT_RUVE", 'i', 0, false, false},
            {"CAS_CONT", 'i', 0, false, false}, {"FEC_SOLI", 't', 0, false, false}, {"EST_SOLI", 'c', 1, false, true},
            {"INT_PAGA", 'd', 0, false, false}, {"INT_ETVD", 'd', 0, false, false}, {"SAL_NUEV", 'd', 0, false, false},
            {"SAL_ANTE", 'd', 0, false, false}};
        for (const Col& c : cols) {
            const QString name = QLatin1String(c.name);
            TField* field = nullptr;
            switch (c.type) {
            case 's':
                field = new TStringField(&QryNmRuvel, name, c.size);
                break;
            case 'c': {
                auto* s = new TStringField(&QryNmRuvel, name, c.size);
                s->SetFixedChar(true);
                field = s;
                break;
            }
            case 'h':
                field = new TSmallintField(&QryNmRuvel, name);
                break;
            case 'i':
                field = new TIntegerField(&QryNmRuvel, name);
                break;
            case 'd':
                field = new TFloatField(&QryNmRuvel, name);
                break;
            // Takes 't' and any letter not listed above, so a mistyped code silently becomes a
            // date-time field.
            default:
                field = new TDateTimeField(&QryNmRuvel, name);
                break;
            }
            // The six key columns get all three flags explicitly; the others keep the flags their
            // field was created with.
            if (c.key) field->SetProviderFlags(pfInUpdate | pfInWhere | pfInKey);
            field->SetRequired(c.required);
            f[name] = field;
        }
        QryNmRuvel.SetProviderName(QStringLiteral("DtsPNmRuvel"));
        QryNmRuvel.SetCommandText(QStringLiteral("SELECT * FROM NM_RUVEL\n"));
        QryNmRuvel.SetSMainTable(QStringLiteral("NM_RUVEL"));
        QryNmRuvel.SetSAuditFields(true);
        // Hides the company 0 row on the client only. It stays in the table, so record counts here
        // are one lower than the dump's row count.
        QryNmRuvel.SetFilter(QStringLiteral("COD_EMPR > 0"));
        QryNmRuvel.SetFiltered(true);
        // The connection does not exist yet: it is named, as the data module names its window's.
        QryNmRuvel.SetRemoteServerName(QStringLiteral("FrmNmRuvel.DCOMCnction"));
    }
    // Uses at(), so a misspelt column throws std::out_of_range instead of adding a null pointer to
    // the map.
    TField* operator[](const char* name) { return f.at(QLatin1String(name)); }
};

class SqliteTest : public ::testing::Test {
protected:
    // Seeds the table on the test's own connection first, then points the module at that database
    // and makes the connection. The connection comes last because the dataset already waits for
    // one of that name.
    void SetUp() override
    {
        // Two payments of company 1 and one of company 0, which the filter hides.
        const QString insert = QStringLiteral(
            "INSERT INTO NM_RUVEL (ACT_USUA, ACT_HORA, ACT_ESTA, COD_EMPR, COD_EMPL, NRO_CONT, RMT_SOUV, MES_PAGO, "
            "ANO_PAGO, VAL_SUBS, RMT_RUVE, EST_SOLI, SAL_NUEV, SAL_ANTE) VALUES (?, ?, 'A', ?, ?, 'C-1', ?, 2, 2024, "
            "?, ?, 'P', ?, ?)");
        const QString stamp = SqlDateTimeText(TDateTime::EncodeDateTime(2024, 3, 1, 8, 0, 0, 0));
        // The values fill the markers in order: user, stamp, company, employee, request, VAL_SUBS,
        // RMT_RUVE, SAL_NUEV, SAL_ANTE. Exec returns the error text, so an empty string means the
        // row went in.
        ASSERT_EQ(QString(), db.Exec(insert, {"ADMIN", stamp, 1, 100.0, 1, 5000.0, 0, 900.0, 1000.0}));
        ASSERT_EQ(QString(), db.Exec(insert, {"ADMIN", stamp, 1, 100.0, 2, 6000.0, 1, 800.0, 900.0}));
        ASSERT_EQ(QString(), db.Exec(insert, {"ADMIN", stamp, 0, 100.0, 3, 7000.0, 0, 700.0, 800.0}));
        UseTestDatabase(db, QStringLiteral("ADMIN"));
        connection = std::make_unique<SDCOMConnection>(QStringLiteral("FrmNmRuvel.DCOMCnction"));
        connection->SetServerGUID(QString::fromUtf16(kVNmRuvelServerGUID));
        connection->SetServerName(QString::fromUtf16(kVNmRuvelServerName));
    }
    void TearDown() override
    {
        // The dataset closes while its connection still exists; only then is the connection
        // dropped.
        module.QryNmRuvel.Close();
        connection.reset();
        // These globals outlive the fixture, so they are emptied to keep one test's logon out of
        // the next.
        gStProtocolo.clear();
        gStAliasCnx.clear();
    }

    // Members are destroyed in reverse order, so the connection and the dataset go before the
    // database they use.
    Database db;
    PaymentModule module;
    std::unique_ptr<SDCOMConnection> connection;
};

TEST_F(SqliteTest, OpenReadsTheRowsThatPassTheFilter)
{
    module.QryNmRuvel.Open();
    // Three rows are stored, but company 0 does not pass the filter.
    EXPECT_EQ(2, module.QryNmRuvel.RecordCount());
    EXPECT_EQ(1, module["RMT_SOUV"]->AsInteger());
    EXPECT_EQ(TDateTime::EncodeDateTime(2024, 3, 1, 8, 0, 0, 0).Val, module["ACT_HORA"]->AsDateTime().Val);
    // CAS_CONT was never inserted. A null reads as 0 through AsInteger and as empty text through
    // AsString, so only IsNull tells it from a stored zero.
    EXPECT_TRUE(module["CAS_CONT"]->IsNull());
    EXPECT_EQ(0, module["CAS_CONT"]->AsInteger());
    EXPECT_EQ(QString(), module["FEC_SOLI"]->AsString());
}

TEST_F(SqliteTest, PostOfAnEditStoresExactlyTheChangedRow)
{
    const QStringList before = db.Dump(QLatin1String(kSelect));
    module.QryNmRuvel.Open();
    ASSERT_TRUE(module.QryNmRuvel.Locate(QStringLiteral("RMT_SOUV"), Variant(int32_t(2))));
    module.QryNmRuvel.Edit();
    // The 250 milliseconds are deliberate: the stamp must reach the table without being cut to
    // whole seconds.
    const TDateTime stamp = TDateTime::EncodeDateTime(2024, 4, 2, 9, 30, 15, 250);
    module["ACT_HORA"]->SetAsDateTime(stamp);
    module["ACT_ESTA"]->SetAsString(QStringLiteral("M"));
    module["SAL_NUEV"]->SetAsFloat(850.5);
    module.QryNmRuvel.Post();

    // The expected dump is the earlier one with three cells replaced. Comparing the whole table
    // also catches a write to another column or another row.
    QStringList expected = before;
    QStringList cells = expected[2].split(u'|');  // company 1, request 2 (company 0 sorts first)
    ASSERT_EQ(QStringLiteral("2"), cells[6]);
    cells[1] = SqlDateTimeText(stamp);
    cells[2] = QStringLiteral("M");
    cells[20] = QStringLiteral("850.5");
    expected[2] = cells.join(u'|');
    EXPECT_EQ(expected, db.Dump(QLatin1String(kSelect)));
}

TEST_F(SqliteTest, PostOfAnInsertionStoresThatRow)
{
    const QStringList before = db.Dump(QLatin1String(kSelect));
    module.QryNmRuvel.Open();
    module.QryNmRuvel.Append();
    module["ACT_USUA"]->SetAsString(QStringLiteral("PEDRO"));
    module["ACT_HORA"]->SetAsDateTime(TDateTime::EncodeDateTime(2024, 5, 6, 7, 8, 9, 10));
    module["ACT_ESTA"]->SetAsString(QStringLiteral("A"));
    module["COD_EMPR"]->SetAsInteger(1);
    module["COD_EMPL"]->SetAsFloat(79123456);
    module["NRO_CONT"]->SetAsString(QStringLiteral("C-0101"));
    module["RMT_SOUV"]->SetAsInteger(9);
    module["MES_PAGO"]->SetAsInteger(5);
    module["ANO_PAGO"]->SetAsInteger(2024);
    module["VAL_SUBS"]->SetAsFloat(180000.25);
    module["RMT_RUVE"]->SetAsInteger(2);
    module["EST_SOLI"]->SetAsString(QStringLiteral("P"));
    // Text is read day first: 10/01/2024 is 10 January, which the dump check below confirms with
    // EncodeDate(2024, 1, 10).
    module["FEC_SOLI"]->SetAsString(QStringLiteral("10/01/2024"));
    module.QryNmRuvel.Post();
    // The new row belongs to company 1, so it passes the filter and joins the two already visible.
    EXPECT_EQ(3, module.QryNmRuvel.RecordCount());

    const QStringList after = db.Dump(QLatin1String(kSelect));
    ASSERT_EQ(4, after.size());
    // The new row sorts last because its employee, 79123456, is above the 100 of the seeded rows.
    // Taking it out must leave exactly the earlier dump.
    QStringList others = after;
    others.removeAll(after.last());
    EXPECT_EQ(before, others);
    const QString fecSoli = SqlDateTimeText(TDateTime::EncodeDate(2024, 1, 10));
    // A "~" cell is a null. The columns the test never set, such as VAL_CUOT and SAL_ANTE, must be
    // stored as nulls and not as zeros.
    EXPECT_EQ(QStringLiteral("PEDRO|2024-05-06 07:08:09.010|A|1|79123456|C-0101|9|5|2024|~|180000.25|~|~|~|2|~|")
                  + fecSoli + QStringLiteral("|P|~|~|~|~"),
              after.last());
}

TEST_F(SqliteTest, KeyViolationIsRefusedWithTheDatabaseTextAndTheInsertionStays)
{
    // What the database itself says about a second row with that key.
    const QString dbText = db.Exec(
        QStringLiteral("INSERT INTO NM_RUVEL (COD_EMPR, COD_EMPL, NRO_CONT, RMT_SOUV, MES_PAGO, "
                       "ANO_PAGO, EST_SOLI) VALUES (1, 100, 'C-1', 1, 2, 2024, 'P')"));
    // The raw insert repeats the key of seeded request 1, so it must fail. The wording depends on
    // the database, which is why the text is captured here instead of written into the test.
    ASSERT_TRUE(dbText.startsWith(OnPostgres() ? QLatin1String("ERROR:  duplicate key value violates unique constraint")
                                               : QLatin1String("UNIQUE constraint failed")))
        << dbText.toStdString();
    const QStringList before = db.Dump(QLatin1String(kSelect));

    module.QryNmRuvel.Open();
    bool afterPost = false;
    module.QryNmRuvel.AfterPost = [&](TDataSet*) { afterPost = true; };
    module.QryNmRuvel.Append();
    module["COD_EMPR"]->SetAsInteger(1);
    module["COD_EMPL"]->SetAsFloat(100);
    module["NRO_CONT"]->SetAsString(QStringLiteral("C-1"));
    module["RMT_SOUV"]->SetAsInteger(1);
    module["MES_PAGO"]->SetAsInteger(2);
    module["ANO_PAGO"]->SetAsInteger(2024);
    module["EST_SOLI"]->SetAsString(QStringLiteral("P"));
    module["VAL_SUBS"]->SetAsFloat(42);
    try {
        module.QryNmRuvel.Post();
        FAIL() << "the duplicate key was stored";
    } catch (const EUniqueViolation& e) {
        // The raw text goes through ServerText before the comparison, since the dataset reports
        // the message in that form.
        EXPECT_EQ(ServerText(dbText), e.Message());
    }
    EXPECT_FALSE(afterPost);
    // The refused record stays in insert state with its values, so the user can correct it without
    // typing it again.
    EXPECT_EQ(dsInsert, module.QryNmRuvel.State());
    EXPECT_EQ(1, module["RMT_SOUV"]->AsInteger());
    EXPECT_EQ(42.0, module["VAL_SUBS"]->AsFloat());
    EXPECT_EQ(QStringLiteral("C-1"), module["NRO_CONT"]->AsString());
    EXPECT_EQ(before, db.Dump(QLatin1String(kSelect)));

    // Corrected, the same record posts.
    module["RMT_SOUV"]->SetAsInteger(4);
    module.QryNmRuvel.Post();
    EXPECT_TRUE(afterPost);
    EXPECT_EQ(4, db.Dump(QLatin1String(kSelect)).size());
}

TEST_F(SqliteTest, DeleteRemovesTheRowFromTheTable)
{
    module.QryNmRuvel.Open();
    // Deletes the current record, which after the open is request 1.
    module.QryNmRuvel.Delete();
    EXPECT_EQ(1, module.QryNmRuvel.RecordCount());
    // Ordered by request alone, so company 1 request 2 comes before company 0 request 3. The
    // hidden row must survive the delete.
    EXPECT_EQ(QStringList({"1|2", "0|3"}),
              db.Dump(QStringLiteral("SELECT COD_EMPR, RMT_SOUV FROM NM_RUVEL ORDER BY RMT_SOUV")));
}

TEST_F(SqliteTest, StatementWithMarkersThroughTheTemporaryProvider)
{
    ASSERT_EQ(QString(),
              db.Exec(QStringLiteral("INSERT INTO GN_LOGFI (COD_EMPR, COD_EMPL, RMT_REGI, COD_PROG, LOG_IDFL, "
                                     "LOG_USCO) VALUES (1, 100, 4711, 'VNmRuvel', 'RAD-2024-01', 'S')")));
    SClientDataSet tmp(QStringLiteral("QryTemporal"));
    tmp.SetProviderName(QStringLiteral("DtsPTemporal"));
    // The connection is given directly here, not by name as in PaymentModule.
    tmp.SetRemoteServer(connection.get());
    tmp.SetCommandText(QString());
    tmp.SetCommandText(
        QStringLiteral(" SELECT LOG_IDFL, LOG_USCO FROM GN_LOGFI  WHERE COD_EMPR = :P_COD_EMPR  AND COD_EMPL = "
                       ":P_COD_EMPL  AND RMT_REGI = :P_RMT_REGI  AND COD_PROG = :P_COD_PROG "));
    // The parameters can be reached by name before the open, so the statement text must be set
    // first.
    tmp.ParamByName(QStringLiteral("P_COD_EMPR")).SetAsInteger(1);
    tmp.ParamByName(QStringLiteral("P_COD_EMPL")).SetAsInteger(100);
    tmp.ParamByName(QStringLiteral("P_RMT_REGI")).SetAsInteger(4711);
    tmp.ParamByName(QStringLiteral("P_COD_PROG")).SetAsString(QStringLiteral("VNmRuvel"));
    tmp.Open();
    EXPECT_EQ(QStringLiteral("RAD-2024-01"), tmp.FieldByName(QStringLiteral("LOG_IDFL"))->AsString());
    EXPECT_EQ(QStringLiteral("S"), tmp.FieldByName(QStringLiteral("LOG_USCO"))->AsString());
    tmp.Close();
    // No log row has RMT_REGI 1. Reopening with the new value must give an empty set, not the
    // earlier row.
    tmp.ParamByName(QStringLiteral("P_RMT_REGI")).SetAsInteger(1);
    tmp.Open();
    EXPECT_TRUE(tmp.IsEmpty());
    // On an empty set a field still reads as empty text instead of failing, so callers may read it
    // without checking IsEmpty first.
    EXPECT_EQ(QString(), tmp.FieldByName(QStringLiteral("LOG_IDFL"))->AsString());
}

}  // namespace
