#include "TestDatabase.h"
#include "support/SqlTrace.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

const char* const kColumns[] = {"ACT_USUA", "ACT_HORA", "ACT_ESTA", "COD_EMPR", "COD_EMPL", "NRO_CONT",
                                "RMT_SOUV", "MES_PAGO", "ANO_PAGO", "VAL_CUOT", "VAL_SUBS", "TAS_PORC",
                                "TAS_EMPR", "FEC_PAGO", "RMT_RUVE", "CAS_CONT", "FEC_SOLI", "EST_SOLI",
                                "INT_PAGA", "INT_ETVD", "SAL_NUEV", "SAL_ANTE"};
// Made on first use: a date at namespace scope would be computed before the runtime's own statics.
TDateTime Stamp()
{
    return TDateTime::EncodeDateTime(2024, 3, 5, 10, 11, 12, 345);
}
TDateTime Paid()
{
    return TDateTime::EncodeDateTime(2024, 2, 29, 23, 59, 59, 999);
}

// The defaults describe one valid row. Two insertions of it clash twice, on the six key columns
// and on the number within the company, so a test that needs a second row changes both a key
// member and Number. State is a Variant so that a case can make it null.
struct Payment {
    int16_t Company = 1;
    double Employee = 79123456;
    QString Contract = QStringLiteral("C-0101");
    int32_t Request = 1;
    int16_t Month = 2;
    int16_t Year = 2024;
    int32_t Number = 0;
    Variant State = Variant("P");
};

std::vector<Variant> Values(const Payment& p)
{
    return {Variant("ADMIN"),
            Variant(Stamp()),
            Variant("A"),
            Variant(p.Company),
            Variant(p.Employee),
            Variant(p.Contract),
            Variant(p.Request),
            Variant(p.Month),
            Variant(p.Year),
            Variant(950000.0),
            Variant(180000.0),
            Variant(12.5),
            Variant::Null(),
            Variant(Paid()),
            Variant(p.Number),
            Variant(int32_t(815)),
            Variant(TDateTime::EncodeDate(2024, 1, 10)),
            p.State,
            Variant(800000.0),
            Variant(288000.0),
            Variant(84050000.0),
            Variant(85000000.0)};
}

TFieldType TypeOf(int i)
{
    static const TFieldType types[] = {ftString,  ftDateTime, ftFixedChar, ftSmallint, ftFloat,    ftString,
                                       ftInteger, ftSmallint, ftSmallint,  ftFloat,    ftFloat,    ftFloat,
                                       ftFloat,   ftDateTime, ftInteger,   ftInteger,  ftDateTime, ftFixedChar,
                                       ftFloat,   ftFloat,    ftFloat,     ftFloat};
    return types[i];
}

bool IsKey(int i)
{
    return i >= 3 && i <= 8;
}

TUpdateRequest Insertion(const Payment& p)
{
    TUpdateRequest r;
    r.Kind = TUpdateKind::Insert;
    r.TableName = QStringLiteral("NM_RUVEL");
    const auto v = Values(p);
    // An insertion marks all columns as modified and leaves their old values unassigned, since no
    // earlier row exists.
    for (int i = 0; i < 22; ++i)
        r.Fields.push_back({QString::fromLatin1(kColumns[i]), TypeOf(i), IsKey(i), true, Variant(), v[size_t(i)]});
    return r;
}

// An edit of `before` into `after`: the columns that differ are marked modified.
TUpdateRequest Edit(const Payment& before, const Payment& after, std::function<void(std::vector<Variant>&)> change = {})
{
    TUpdateRequest r;
    r.Kind = TUpdateKind::Modify;
    r.TableName = QStringLiteral("NM_RUVEL");
    const auto old = Values(before);
    auto now = Values(after);
    // Runs on the new values only, before the comparison, so it can alter columns that Payment has
    // no member for, such as ACT_ESTA.
    if (change) change(now);
    for (int i = 0; i < 22; ++i)
        r.Fields.push_back({QString::fromLatin1(kColumns[i]), TypeOf(i), IsKey(i), old[size_t(i)] != now[size_t(i)],
                            old[size_t(i)], now[size_t(i)]});
    return r;
}

TUpdateRequest Deletion(const Payment& p)
{
    // Editing a row into itself fills in the old values that find the row and marks no column as
    // modified.
    TUpdateRequest r = Edit(p, p);
    r.Kind = TUpdateKind::Delete;
    return r;
}

TEST(AppServerApplyUpdate, InsertionStoresTheRowAsPosted)
{
    TestDatabase db;
    auto server = db.Server();
    server->ApplyUpdate(QStringLiteral("DtsPNmRuvel"), Insertion(Payment()));
    const auto rows = db.Rows(QStringLiteral(
        "SELECT ACT_HORA, COD_EMPR, COD_EMPL, NRO_CONT, FEC_PAGO, TAS_EMPR, EST_SOLI, RMT_RUVE FROM NM_RUVEL"));
    ASSERT_EQ(1, rows.size());
    EXPECT_EQ(QStringLiteral("2024-03-05 10:11:12.345"), rows[0][0].toString());
    EXPECT_EQ(1, rows[0][1].toInt());
    EXPECT_EQ(79123456.0, rows[0][2].toDouble());
    EXPECT_EQ(QStringLiteral("C-0101"), rows[0][3].toString());
    EXPECT_EQ(QStringLiteral("2024-02-29 23:59:59.999"), rows[0][4].toString());
    EXPECT_TRUE(rows[0][5].isNull());
    EXPECT_EQ(QStringLiteral("P"), rows[0][6].toString());
    EXPECT_EQ(0, rows[0][7].toInt());

    // And back through the provider, to the millisecond.
    TDataPacket p = server->GetRecords(QStringLiteral("DtsPNmRuvel"), QString(), TParams());
    ASSERT_EQ(1u, p.Rows.size());
    int y, mo, d, h, mi, s, ms;
    p.Rows[0][13].AsDateTime().DecodeDate(y, mo, d);
    p.Rows[0][13].AsDateTime().DecodeTime(h, mi, s, ms);
    EXPECT_EQ((std::vector<int> {2024, 2, 29, 23, 59, 59, 999}), (std::vector<int> {y, mo, d, h, mi, s, ms}));
}

TEST(AppServerApplyUpdate, EditWritesOnlyTheModifiedColumnsOfTheRowFoundByItsKey)
{
    TestDatabase db;
    auto server = db.Server();
    Payment p;
    server->ApplyUpdate(QStringLiteral("DtsPNmRuvel"), Insertion(p));
    Payment other = p;
    other.Request = 2;
    other.Number = 1;
    server->ApplyUpdate(QStringLiteral("DtsPNmRuvel"), Insertion(other));
    db.Exec(QStringLiteral("UPDATE NM_RUVEL SET VAL_SUBS = 5"));  // changed by someone else meanwhile

    ScopedSqlTrace trace(db.Folder() + QStringLiteral("/trace.jsonl"));
    Payment approved = p;
    approved.State = Variant("A");
    server->ApplyUpdate(QStringLiteral("DtsPNmRuvel"),
                        Edit(p, approved, [](std::vector<Variant>& v) { v[2] = Variant("M"); }));

    const auto rows = db.Rows(
        QStringLiteral("SELECT RMT_SOUV, EST_SOLI, ACT_ESTA, VAL_SUBS FROM NM_RUVEL ORDER BY RMT_SOUV"));
    ASSERT_EQ(2, rows.size());
    EXPECT_EQ((QVariantList {1, "A", "M", 5.0}), rows[0]);
    EXPECT_EQ((QVariantList {2, "P", "A", 5.0}), rows[1]);

    const auto lines = trace.Lines();
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(QStringLiteral("apply"), lines[0].Kind);
    EXPECT_EQ(QStringLiteral("modify"), lines[0].Update);
    EXPECT_EQ(QStringLiteral("NM_RUVEL"), lines[0].Table);
    // The driver's own statement: quoted names, one "?" per value, the key found by its old values.
    const QString t = DriverName(QStringLiteral("NM_RUVEL"));
    QStringList where;
    for (const char* key : {"COD_EMPR", "COD_EMPL", "NRO_CONT", "RMT_SOUV", "MES_PAGO", "ANO_PAGO"})
        where << t + u'.' + DriverName(QString::fromLatin1(key)) + QStringLiteral(" = ?");
    EXPECT_EQ(QStringLiteral("UPDATE %1 SET %2=?, %3=? WHERE %4")
                  .arg(t, DriverName(QStringLiteral("ACT_ESTA")), DriverName(QStringLiteral("EST_SOLI")),
                       where.join(QStringLiteral(" AND "))),
              lines[0].Sql);
    EXPECT_EQ((QStringList {"ACT_ESTA", "EST_SOLI", "OLD_COD_EMPR", "OLD_COD_EMPL", "OLD_NRO_CONT", "OLD_RMT_SOUV",
                            "OLD_MES_PAGO", "OLD_ANO_PAGO"}),
              lines[0].ParamNames());
}

// The key column appears on both sides of the statement: the old month 2 finds the row and the new
// month 3 is written. Were the new value used for the search, no row would match.
TEST(AppServerApplyUpdate, EditOfAKeyColumnMovesTheRow)
{
    TestDatabase db;
    auto server = db.Server();
    Payment p;
    server->ApplyUpdate(QStringLiteral("DtsPNmRuvel"), Insertion(p));
    Payment march = p;
    march.Month = 3;
    server->ApplyUpdate(QStringLiteral("DtsPNmRuvel"), Edit(p, march));
    const auto rows = db.Rows(QStringLiteral("SELECT MES_PAGO FROM NM_RUVEL"));
    ASSERT_EQ(1, rows.size());
    EXPECT_EQ(3, rows[0][0].toInt());
}

TEST(AppServerApplyUpdate, DeletionRemovesOnlyTheRowOfTheKey)
{
    TestDatabase db;
    auto server = db.Server();
    Payment p, q;
    q.Month = 3;
    q.Number = 1;
    server->ApplyUpdate(QStringLiteral("DtsPNmRuvel"), Insertion(p));
    server->ApplyUpdate(QStringLiteral("DtsPNmRuvel"), Insertion(q));
    server->ApplyUpdate(QStringLiteral("DtsPNmRuvel"), Deletion(p));
    const auto rows = db.Rows(QStringLiteral("SELECT MES_PAGO FROM NM_RUVEL"));
    ASSERT_EQ(1, rows.size());
    EXPECT_EQ(3, rows[0][0].toInt());
}

struct RefusalCase {
    const char* Name;
    const char* Provider;
    std::function<TUpdateRequest()> Request;
    bool Unique;  // EUniqueViolation rather than a plain EDatabaseError
    const char* Message;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.Name;
}

class ApplyUpdateRefusalTest : public ::testing::TestWithParam<RefusalCase> { };

TEST_P(ApplyUpdateRefusalTest, RaisesTheDatabasesTextAndWritesNothing)
{
    TestDatabase db;
    auto server = db.Server();
    server->ApplyUpdate(QStringLiteral("DtsPNmRuvel"), Insertion(Payment()));
    const auto before = db.Rows(QStringLiteral("SELECT * FROM NM_RUVEL"));

    QString message;
    bool unique = false;
    try {
        server->ApplyUpdate(QString::fromLatin1(GetParam().Provider), GetParam().Request());
        ADD_FAILURE() << "no error";
    } catch (const EUniqueViolation& e) {
        unique = true;
        message = e.Message();
    } catch (const EDatabaseError& e) {
        message = e.Message();
    }
    EXPECT_EQ(QString::fromUtf8(GetParam().Message), message);
    EXPECT_EQ(GetParam().Unique, unique);
    EXPECT_EQ(before, db.Rows(QStringLiteral("SELECT * FROM NM_RUVEL")));

    // The refusal left no transaction open: the next change is stored.
    Payment next;
    next.Month = 7;
    next.Number = 9;
    server->ApplyUpdate(QStringLiteral("DtsPNmRuvel"), Insertion(next));
    EXPECT_EQ(2, db.Count(QStringLiteral("NM_RUVEL")));
}

// A payment whose key is not stored, because the only row is for month 2. Its number is still 0,
// like that row's, so inserting it into NM_RUVEL would break the unique number; the cases that
// insert it expect a different message and so show that the refusal comes first.
Payment Missing()
{
    Payment p;
    p.Month = 11;
    return p;
}

INSTANTIATE_TEST_SUITE_P(
    AppServerCases, ApplyUpdateRefusalTest,
    ::testing::Values(
        RefusalCase {
            "DuplicateKey", "DtsPNmRuvel",
            [] {
                Payment p;
                p.Number = 5;
                return Insertion(p);
            },
            true,
            OnPostgres()
                ? "duplicate key value violates unique constraint \"pk_nm_ruvel\" DETAIL: Key (cod_empr, "
                  "cod_empl, nro_cont, rmt_souv, mes_pago, ano_pago)=(1, 79123456, C-0101, 1, 2, 2024) already exists."
                : "UNIQUE constraint failed: NM_RUVEL.COD_EMPR, NM_RUVEL.COD_EMPL, NM_RUVEL.NRO_CONT, "
                  "NM_RUVEL.RMT_SOUV, NM_RUVEL.MES_PAGO, NM_RUVEL.ANO_PAGO"},
        RefusalCase {"DuplicateNumberOfTheCompany", "DtsPNmRuvel",
                     [] {
                         Payment p;
                         p.Month = 3;
                         return Insertion(p);
                     },
                     true,
                     // PostgreSQL names the index in its refusal.
                     OnPostgres()
                         ? "duplicate key value violates unique constraint \"uq_nm_ruvel_rmt_ruve\" DETAIL: Key "
                           "(cod_empr, rmt_ruve)=(1, 0) already exists."
                         : "UNIQUE constraint failed: NM_RUVEL.COD_EMPR, NM_RUVEL.RMT_RUVE"},
        RefusalCase {
            "RequiredStateMissing", "DtsPNmRuvel",
            [] {
                Payment p;
                p.Month = 3;
                p.Number = 1;
                p.State = Variant::Null();
                return Insertion(p);
            },
            false,
            OnPostgres()
                ? "null value in column \"est_soli\" of relation \"nm_ruvel\" violates not-null constraint "
                  "DETAIL: Failing row contains (ADMIN, 2024-03-05 10:11:12.345, A, 1, 79123456, C-0101, 1, 3, "
                  "2024, 950000, 180000, 12.5, null, 2024-02-29 23:59:59.999, 1, 815, 2024-01-10 00:00:00, null, "
                  "800000, 288000, 84050000, 85000000)."
                : "NOT NULL constraint failed: NM_RUVEL.EST_SOLI"},
        RefusalCase {
            "EditEmptiesTheRequiredState", "DtsPNmRuvel",
            [] {
                Payment p, q;
                q.State = Variant::Null();
                return Edit(p, q);
            },
            false,
            OnPostgres()
                ? "null value in column \"est_soli\" of relation \"nm_ruvel\" violates not-null constraint "
                  "DETAIL: Failing row contains (ADMIN, 2024-03-05 10:11:12.345, A, 1, 79123456, C-0101, 1, 2, "
                  "2024, 950000, 180000, 12.5, null, 2024-02-29 23:59:59.999, 0, 815, 2024-01-10 00:00:00, null, "
                  "800000, 288000, 84050000, 85000000)."
                : "NOT NULL constraint failed: NM_RUVEL.EST_SOLI"},
        RefusalCase {"EditOfAMissingRow", "DtsPNmRuvel",
                     [] {
                         Payment after = Missing();
                         after.State = Variant("A");
                         return Edit(Missing(), after);
                     },
                     false, "Registro no encontrado o modificado por otro usuario"},
        RefusalCase {"DeletionOfAMissingRow", "DtsPNmRuvel", [] { return Deletion(Missing()); }, false,
                     "Registro no encontrado o modificado por otro usuario"},
        RefusalCase {
            "ColumnNotInTheTable", "DtsPNmRuvel",
            [] {
                TUpdateRequest r = Insertion(Missing());
                r.Fields.push_back({QStringLiteral("DtfNmbEmpleado"), ftString, false, true, Variant(), Variant("X")});
                return r;
            },
            false, "No se encontró el campo 'DtfNmbEmpleado' en la tabla NM_RUVEL"},
        RefusalCase {"AnotherTable", "DtsPNmRuvel",
                     [] {
                         TUpdateRequest r = Insertion(Missing());
                         r.TableName = QStringLiteral("NM_NOVED");
                         return r;
                     },
                     false, "El proveedor DtsPNmRuvel guarda la tabla NM_RUVEL, no NM_NOVED"},
        RefusalCase {"ProviderWithoutTable", "DtsPTemporal", [] { return Insertion(Missing()); }, false,
                     "El proveedor DtsPTemporal no guarda cambios"},
        RefusalCase {"KeyWithoutOriginalValue", "DtsPNmRuvel",
                     [] {
                         TUpdateRequest r = Deletion(Payment());
                         r.Fields[3].OldValue = Variant();
                         return r;
                     },
                     false, "El campo clave 'COD_EMPR' no tiene valor original"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
