// Numbering of new payment records: 0 for a company's first, the company's highest number plus 1
// afterwards, read when the record is posted; an edited record keeps its number; a number that
// another user took meanwhile is given again, a bounded number of times; a key violation is not.

#include "PaymentsFixture.h"

namespace {

// The text is compared character by character with the statement in the trace, so the run of
// blanks and the closing line break belong to it.
const QString kMaximo = QStringLiteral(
    "SELECT MAX(RMT_RUVE) MAXIMO       FROM NM_RUVEL WHERE COD_EMPR = :P_COD_EMPR\n");
// The database's refusal at the number index; PostgreSQL names the index and the values.
const QString kNumberIndexText = OnPostgres()
    ? QStringLiteral("duplicate key value violates unique constraint \"uq_nm_ruvel_rmt_ruve\" DETAIL: Key "
                     "(cod_empr, rmt_ruve)=(1, 0) already exists.")
    : QStringLiteral("UNIQUE constraint failed: NM_RUVEL.COD_EMPR, NM_RUVEL.RMT_RUVE");

// InsertRecord is the usual way in: StartRecord leaves a record in insert state, and Post inside
// Run makes the program number and store it. The result is the text shown to the clerk, empty when
// the post went through. A test that must change a field before posting calls StartRecord itself.
class PaymentsNumbering : public PaymentsFixture {
protected:
    // Starts a new record of employee 1001 as the navigator does (provisional number 0) and fills
    // what the checks need.
    void StartRecord(int request, int month = 1)
    {
        dm->QryNmRuvel->Append();
        // A placeholder that the post replaces. For a company's first record 0 is both the
        // placeholder and the right number, so the trace has to show that the number was asked
        // for.
        dm->QryNmRuvelRMT_RUVE->SetAsInteger(0);
        dm->QryNmRuvelCOD_EMPL->SetAsFloat(1001);
        dm->QryNmRuvelNRO_CONT->SetAsString(QStringLiteral("C-1001"));
        dm->QryNmRuvelRMT_SOUV->SetAsInteger(request);
        dm->QryNmRuvelMES_PAGO->SetAsInteger(month);
        dm->QryNmRuvelANO_PAGO->SetAsInteger(2024);
        // A subsidy of zero is refused with a message of its own before anything is stored, so it
        // must be filled here.
        dm->QryNmRuvelVAL_SUBS->SetAsFloat(1000.0);
        dm->QryNmRuvelSAL_ANTE->SetAsFloat(900.0);
        dm->QryNmRuvelSAL_NUEV->SetAsFloat(800.0);
    }
    QString InsertRecord(int request, int month = 1)
    {
        return Run([&] {
            StartRecord(request, month);
            dm->QryNmRuvel->Post();
        });
    }
    QStringList Numbers(int company)
    {
        return db.Dump(
            QStringLiteral("SELECT RMT_RUVE FROM NM_RUVEL WHERE COD_EMPR = %1 ORDER BY RMT_RUVE").arg(company));
    }
    int Count(const std::vector<SqlTraceLine>& lines, const char* kind, const char* provider)
    {
        int n = 0;
        for (const SqlTraceLine& l : lines) n += l.Kind == QLatin1String(kind) && l.Provider == QLatin1String(provider);
        return n;
    }
};

TEST_F(PaymentsNumbering, FirstRecordOfTheCompanyGetsZeroTheNextOne)
{
    // Another company's numbers do not count.
    AddPayment({{"COD_EMPR", 2}, {"RMT_RUVE", 7}});
    OpenAsTheScreenDoes();
    // Marked after the screen has opened its queries, so that the lines checked below come from
    // the post alone.
    MarkTrace();
    EXPECT_EQ(QString(), InsertRecord(501, 1));
    EXPECT_EQ(0, dm->QryNmRuvelRMT_RUVE->AsInteger());

    const std::vector<SqlTraceLine> lines = TraceSinceMark();
    auto numbering = std::find_if(lines.begin(), lines.end(),
                                  [](const SqlTraceLine& l) { return l.Provider == "DtsPRmtRuvel"; });
    ASSERT_NE(lines.end(), numbering);
    EXPECT_EQ(kMaximo, numbering->Sql);
    ASSERT_EQ(1u, numbering->Params.size());
    EXPECT_EQ(QStringLiteral("P_COD_EMPR"), numbering->Params[0].Name);
    EXPECT_EQ(QStringLiteral("Integer"), numbering->Params[0].Type);
    EXPECT_EQ(1, numbering->Params[0].Value.toInt());

    // Another month, because the same employee, contract, request, month and year would meet the
    // primary key. The highest number is now 0, so this one gets 0 + 1 = 1.
    EXPECT_EQ(QString(), InsertRecord(501, 2));
    EXPECT_EQ(1, dm->QryNmRuvelRMT_RUVE->AsInteger());
    EXPECT_EQ(QStringList({"0", "1"}), Numbers(1));
    EXPECT_EQ(QStringList({"7"}), Numbers(2));
}

// Near the largest 32-bit number: the last one is still given, past it the post stops.
struct LimiteCaso {
    const char* name;
    int32_t highest;  // the company's highest number before
    const char* message;  // "" when the record is stored
    QStringList after;  // the company's numbers afterwards
};
void PrintTo(const LimiteCaso& c, std::ostream* os)
{
    *os << c.name;
}

class PaymentsNumberingLimit : public PaymentsNumbering, public ::testing::WithParamInterface<LimiteCaso> { };

TEST_P(PaymentsNumberingLimit, StopsPastTheLargestNumber)
{
    AddPayment({{"RMT_RUVE", GetParam().highest}});
    OpenAsTheScreenDoes();
    // 2147483646 + 1 = 2147483647 still fits and is stored. For 2147483647 the sum has no 32-bit
    // value, so the message comes instead and the company's numbers stay as they were.
    EXPECT_EQ(QString::fromUtf8(GetParam().message), InsertRecord(501, 5));
    EXPECT_EQ(GetParam().after, Numbers(1));
    if (GetParam().message[0]) {
        EXPECT_EQ(dsInsert, dm->QryNmRuvel->State());  // what the clerk entered waits
        EXPECT_EQ(501, dm->QryNmRuvelRMT_SOUV->AsInteger());
        dm->QryNmRuvel->Cancel();
    } else {
        EXPECT_EQ(dsBrowse, dm->QryNmRuvel->State());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Payments, PaymentsNumberingLimit,
    ::testing::Values(LimiteCaso {"LastNumberIsGiven", 2147483646, "", {"2147483646", "2147483647"}},
                      LimiteCaso {"PastTheLastNumberStops",
                                  2147483647,
                                  "La empresa ya tiene el número de registro de pago máximo (2147483647); no se puede "
                                  "registrar otro pago.",
                                  {"2147483647"}}),
    [](const ::testing::TestParamInfo<LimiteCaso>& info) { return std::string(info.param.name); });

TEST_F(PaymentsNumbering, DeletedHighestNumberIsGivenAgain)
{
    for (int month = 1; month <= 3; ++month) AddPayment({{"MES_PAGO", month}});  // numbers 0, 1, 2
    OpenAsTheScreenDoes();
    ASSERT_TRUE(dm->QryNmRuvel->Locate(QStringLiteral("RMT_RUVE"), Variant(int32_t(2))));
    dm->QryNmRuvel->Delete();
    // With 2 deleted the highest number left is 1, so 1 + 1 gives 2 again: a deletion does not
    // keep its number reserved.
    EXPECT_EQ(QString(), InsertRecord(501, 4));
    EXPECT_EQ(QStringList({"0", "1", "2"}), Numbers(1));
}

TEST_F(PaymentsNumbering, HighestNumberIsReadWhenPosting)
{
    AddPayment();  // number 0
    OpenAsTheScreenDoes();
    // Another user's record arrives after the records were read.
    AddPayment({{"MES_PAGO", 2}, {"RMT_RUVE", 41}});
    EXPECT_EQ(QString(), InsertRecord(501, 3));
    // 41 + 1 = 42; a number worked out from the records loaded before would have been 0 + 1 = 1.
    EXPECT_EQ(42, dm->QryNmRuvelRMT_RUVE->AsInteger());
}

TEST_F(PaymentsNumbering, EditedRecordKeepsItsNumber)
{
    AddPayment({{"RMT_RUVE", 5}});
    AddPayment({{"MES_PAGO", 2}, {"RMT_RUVE", 9}});
    OpenAsTheScreenDoes();
    MarkTrace();
    dm->QryNmRuvel->Edit();
    dm->QryNmRuvelVAL_CUOT->SetAsFloat(77.0);
    EXPECT_EQ(QString(), Run([&] { dm->QryNmRuvel->Post(); }));
    // Numbering this record again would have given 9 + 1 = 10. The count of 0 below shows that the
    // highest number is not even read for an edit.
    EXPECT_EQ(5, dm->QryNmRuvelRMT_RUVE->AsInteger());
    EXPECT_EQ(QStringList({"5", "9"}), Numbers(1));
    EXPECT_EQ(0, Count(TraceSinceMark(), "open", "DtsPRmtRuvel"));
}

TEST_F(PaymentsNumbering, RefusedPostKeepsTheNumberAndTheNextAttemptNumbersAgain)
{
    OpenAsTheScreenDoes();
    const QString shown = Run([&] {
        StartRecord(501);
        dm->QryNmRuvelVAL_SUBS->SetAsFloat(0.0);
        dm->QryNmRuvel->Post();
    });
    EXPECT_EQ(QStringLiteral("No ha calculado el valor del Subsidio"), shown);
    ASSERT_EQ(dsInsert, dm->QryNmRuvel->State());
    EXPECT_EQ(0, dm->QryNmRuvelRMT_RUVE->AsInteger());

    // Takes the number that the refused attempt still holds. The second post must ask again, find
    // 0 as the highest and use 1; keeping the old 0 would meet the number index.
    AddPayment({{"MES_PAGO", 6}, {"RMT_RUVE", 0}});  // another user meanwhile
    dm->QryNmRuvelVAL_SUBS->SetAsFloat(10.0);
    EXPECT_EQ(QString(), Run([&] { dm->QryNmRuvel->Post(); }));
    EXPECT_EQ(1, dm->QryNmRuvelRMT_RUVE->AsInteger());
    EXPECT_EQ(QStringList({"0", "1"}), Numbers(1));
}

TEST_F(PaymentsNumbering, NumberTakenMeanwhileIsGivenAgainAndTheRecordStored)
{
    AddPayment({{"MES_PAGO", 12}});  // number 0
    OpenAsTheScreenDoes();
    // Another user stores a record with the number just read, between the numbering and the store.
    auto numbering = dm->QryNmRuvel->BeforePost;
    dm->QryNmRuvel->BeforePost = [&](TDataSet* ds) {
        // The saved handler runs first because it puts the number in the field, here 0 + 1 = 1,
        // which the other record then takes. After the refused store the number is read anew, 1 +
        // 1 = 2. The expected rows hold a single record of month 11, so the second attempt does
        // not pass through this handler again.
        numbering(ds);
        AddPayment({{"MES_PAGO", 11}, {"RMT_RUVE", dm->QryNmRuvelRMT_RUVE->AsInteger()}});
    };
    MarkTrace();
    EXPECT_EQ(QString(), InsertRecord(501, 1));
    EXPECT_EQ(dsBrowse, dm->QryNmRuvel->State());
    EXPECT_EQ(2, dm->QryNmRuvelRMT_RUVE->AsInteger());
    EXPECT_EQ(QStringList({"12|0", "11|1", "1|2"}),
              db.Dump(QStringLiteral("SELECT MES_PAGO, RMT_RUVE FROM NM_RUVEL ORDER BY RMT_RUVE")));
    const std::vector<SqlTraceLine> lines = TraceSinceMark();
    EXPECT_EQ(2, Count(lines, "open", "DtsPRmtRuvel"));
    EXPECT_EQ(2, Count(lines, "apply", "DtsPNmRuvel"));
}

TEST_F(PaymentsNumbering, KeyViolationIsNotNumberedAgain)
{
    AddPayment();  // employee 1001, C-1001, request 501, January 2024, number 0
    OpenAsTheScreenDoes();
    // Number 99 is free, so the rule this row breaks is the primary key. The text of the refusal
    // is taken from the database itself and becomes the expected message below.
    const QString dbText = db.Exec(QStringLiteral(
        "INSERT INTO NM_RUVEL (COD_EMPR, COD_EMPL, NRO_CONT, RMT_SOUV, MES_PAGO, ANO_PAGO, EST_SOLI, RMT_RUVE) "
        "VALUES (1, 1001, 'C-1001', 501, 1, 2024, 'P', 99)"));
    ASSERT_TRUE(dbText.startsWith(
        OnPostgres() ? QLatin1String("ERROR:  duplicate key value violates unique constraint \"pk_nm_ruvel\"")
                     : QLatin1String("UNIQUE constraint failed: NM_RUVEL.COD_EMPR, NM_RUVEL.COD_EMPL")))
        << dbText.toStdString();
    MarkTrace();
    EXPECT_EQ(ServerText(dbText), InsertRecord(501, 1));
    EXPECT_EQ(dsInsert, dm->QryNmRuvel->State());
    // The number of the single attempt, 0 + 1, stays in the field of the refused record.
    EXPECT_EQ(1, dm->QryNmRuvelRMT_RUVE->AsInteger());
    const std::vector<SqlTraceLine> lines = TraceSinceMark();
    EXPECT_EQ(1, Count(lines, "open", "DtsPRmtRuvel"));
    EXPECT_EQ(1, Count(lines, "apply", "DtsPNmRuvel"));
    EXPECT_EQ(QStringList({"0"}), Numbers(1));
}

TEST_F(PaymentsNumbering, NumberingGivesUpAfterItsAttempts)
{
    // Every insertion meets the number index: the trigger stores a row with the same number first.
    const QString clash = QStringLiteral(
        "INSERT INTO NM_RUVEL (COD_EMPR, COD_EMPL, NRO_CONT, RMT_SOUV, MES_PAGO, ANO_PAGO, EST_SOLI, RMT_RUVE) VALUES "
        "(NEW.COD_EMPR, NEW.COD_EMPL, NEW.NRO_CONT, NEW.RMT_SOUV, NEW.MES_PAGO, NEW.ANO_PAGO + 3000, 'P', NEW.RMT_RUVE);");
    // The trigger's own row has its year moved by 3000, so 2024 becomes 5024. Its key then differs
    // from the new record's and only the number clashes, and the condition on years below 3000
    // keeps the trigger from answering its own insertion. PostgreSQL wants the body in a function;
    // SQLite takes it inside the trigger.
    if (OnPostgres()) {
        ASSERT_EQ(QString(),
                  db.Exec(QStringLiteral("CREATE FUNCTION TR_CHOQUE() RETURNS trigger LANGUAGE plpgsql AS $$ "
                                         "BEGIN IF NEW.ANO_PAGO < 3000 THEN %1 END IF; RETURN NEW; END $$")
                              .arg(clash)));
        ASSERT_EQ(QString(),
                  db.Exec(QStringLiteral("CREATE TRIGGER TR_CHOQUE BEFORE INSERT ON NM_RUVEL FOR EACH ROW "
                                         "EXECUTE FUNCTION TR_CHOQUE()")));
    } else {
        ASSERT_EQ(QString(),
                  db.Exec(QStringLiteral("CREATE TRIGGER TR_CHOQUE BEFORE INSERT ON NM_RUVEL WHEN NEW.ANO_PAGO < "
                                         "3000 BEGIN %1 END")
                              .arg(clash)));
    }
    OpenAsTheScreenDoes();
    MarkTrace();
    EXPECT_EQ(kNumberIndexText, InsertRecord(501, 1));
    EXPECT_EQ(dsInsert, dm->QryNmRuvel->State());
    EXPECT_EQ(1001.0, dm->QryNmRuvelCOD_EMPL->AsFloat());
    // The refused statement takes the trigger's row back with it. The table stays empty, so the
    // next attempt gets 0 again and clashes again until the limit is reached.
    EXPECT_EQ(0, db.Dump(QStringLiteral("SELECT * FROM NM_RUVEL")).size());
    const std::vector<SqlTraceLine> lines = TraceSinceMark();
    // One read and one store for each attempt; the limit comes from the program, so a new value
    // there needs no change here.
    EXPECT_EQ(TDtmNmRuvel::kIntentosNumeracion, Count(lines, "open", "DtsPRmtRuvel"));
    EXPECT_EQ(TDtmNmRuvel::kIntentosNumeracion, Count(lines, "apply", "DtsPNmRuvel"));
}

}  // namespace
