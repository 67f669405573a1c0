// Filter, Locate and Lookup: which rows are visible and which row is found.

#include "MemoryDataSet.h"

#include "platform/data/TDataSource.h"
#include "platform/data/TDateTimeField.h"
#include "platform/data/TFloatField.h"
#include "platform/data/TSmallintField.h"
#include "platform/data/TStringField.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Employees: COD_EMPR, COD_EMPL, APE_EMPL, FEC_INGR.
struct Fixture {
    // Declared before the fields because their initialisers take its address.
    TMemoryDataSet ds {QStringLiteral("QryNmEmple")};
    TSmallintField* empr = new TSmallintField(&ds, QStringLiteral("COD_EMPR"));
    TFloatField* empl = new TFloatField(&ds, QStringLiteral("COD_EMPL"));
    TStringField* ape = new TStringField(&ds, QStringLiteral("APE_EMPL"), 25);
    TDateTimeField* fec = new TDateTimeField(&ds, QStringLiteral("FEC_INGR"));

    // `fillers` rows that no search of the tables below finds come first (company 7, employees
    // 10000 and up, surnames "Zz..."): enough of them make the searches go through a column index.
    explicit Fixture(int fillers = 0)
    {
        // Rows hold their values by position in this list, so the order here must match the row
        // helper and the fillers. Tests also rely on it: index 1 of a source row is COD_EMPL.
        ds.SourceColumns = {
            {"COD_EMPR", ftSmallint}, {"COD_EMPL", ftFloat}, {"APE_EMPL", ftString, 25}, {"FEC_INGR", ftDateTime}};
        // The company is passed as a Variant so that a row can have none; the other three columns
        // always get a value.
        auto row = [](Variant e, double id, const char* name, TDateTime d) {
            return TDataSet::TRow {e, Variant(id), Variant(name), Variant(d)};
        };
        // Filler i has employee 10000 + i, surname Zz followed by i, and the date i days after 1
        // January 2000. Filler 2 is therefore record 3, dated 3 January, which a later test
        // searches for.
        for (int i = 0; i < fillers; ++i)
            ds.SourceRows.push_back(TDataSet::TRow {Variant(int16_t(7)), Variant(10000.0 + i),
                                                    Variant(QStringLiteral("Zz%1").arg(i)),
                                                    Variant(TDateTime(TDateTime::EncodeDate(2000, 1, 1).Value() + i))});
        // The rows are chosen for their edge cases: two surnames that differ just in case, a zero,
        // a negative and a null company, and a quote inside a name. They come after the fillers,
        // so their record numbers are fillers + 1 to fillers + 5.
        const std::vector<TDataSet::TRow> named = {
            row(Variant(int16_t(1)), 100, "Gomez", TDateTime::EncodeDate(2020, 1, 15)),
            row(Variant(int16_t(0)), 200, "Perez", TDateTime::EncodeDate(2021, 6, 1)),
            row(Variant(int16_t(2)), 300, "gomez", TDateTime::EncodeDate(2022, 3, 9)),
            row(Variant::Null(), 400, "O'Neil", TDateTime::EncodeDate(2023, 12, 31)),
            row(Variant(int16_t(-1)), 500, "Ruiz", TDateTime::EncodeDate(2024, 2, 29))};
        ds.SourceRows.insert(ds.SourceRows.end(), named.begin(), named.end());
    }
    // Collects the employee codes in record order. It walks the dataset itself, so the current
    // record is moved to the end and a test must check its position before calling this.
    QList<double> Visible()
    {
        QList<double> ids;
        for (ds.First(); !ds.Eof(); ds.Next()) ids << empl->AsFloat();
        return ids;
    }
};

// ---------------------------------------------------------------- filter

struct FilterCase {
    const char* name;
    // Read as UTF-8 when the test sets it.
    const char* filter;
    QList<double> visible;
};

// Each case sets its filter before the dataset is opened; changing it on an open dataset is tested
// separately below.
class Filter : public ::testing::TestWithParam<FilterCase> { };

TEST_P(Filter, HidesTheRowsThatFailIt)
{
    Fixture fx;
    fx.ds.SetFilter(QString::fromUtf8(GetParam().filter));
    fx.ds.SetFiltered(true);
    fx.ds.Open();
    EXPECT_EQ(GetParam().visible, fx.Visible());
    // The record count must agree with the walk: it counts the visible rows, not the five that
    // were loaded.
    EXPECT_EQ(int(GetParam().visible.size()), fx.ds.RecordCount());
}

// Employee 400 has a null company and so fails even COD_EMPR <> 1. In TextOrder, gomez passes >=
// 'P' because lower case sorts after upper case, while O'Neil does not. AndBindsFirst reads as 100
// OR (2 AND 999) and keeps employee 100; grouping the OR first would leave no row. The Parentheses
// case forces that other grouping and keeps 300.
INSTANTIATE_TEST_SUITE_P(
    DataSet, Filter,
    ::testing::Values(FilterCase {"CompanyAboveZero", "COD_EMPR > 0", {100, 300}},
                      FilterCase {"NullFailsEveryComparison", "COD_EMPR <> 1", {200, 300, 500}},
                      FilterCase {"LowerCaseName", "cod_empr >= 0", {100, 200, 300}},
                      FilterCase {"Equal", "COD_EMPR = 2", {300}},
                      FilterCase {"LessOrEqual", "COD_EMPR <= 0", {200, 500}},
                      FilterCase {"Less", "COD_EMPL < 300", {100, 200}},
                      FilterCase {"DecimalConstant", "COD_EMPL > 299.5", {300, 400, 500}},
                      FilterCase {"NegativeConstant", "COD_EMPR > -1", {100, 200, 300}},
                      FilterCase {"TextIsCaseSensitive", "APE_EMPL = 'Gomez'", {100}},
                      FilterCase {"QuoteInText", "APE_EMPL = 'O''Neil'", {400}},
                      FilterCase {"TextOrder", "APE_EMPL >= 'P'", {200, 300, 500}},
                      FilterCase {"And", "COD_EMPR > 0 AND APE_EMPL = 'gomez'", {300}},
                      FilterCase {"Or", "COD_EMPR = 2 or COD_EMPL = 500", {300, 500}},
                      FilterCase {"AndBindsFirst", "COD_EMPL = 100 OR COD_EMPR = 2 AND COD_EMPL = 999", {100}},
                      FilterCase {"Parentheses", "(COD_EMPL = 100 OR COD_EMPR = 2) AND COD_EMPL = 300", {300}},
                      FilterCase {"DateAsText", "FEC_INGR >= '01/01/2023'", {400, 500}},
                      FilterCase {"Blank", "  ", {100, 200, 300, 400, 500}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Filter, ChangedWhileOpenAppliesAtOnce)
{
    Fixture fx;
    fx.ds.Open();
    // Leaves the first record on purpose, so that the later check of RecNo 1 shows a real move.
    fx.ds.Last();
    fx.ds.SetFilter(QStringLiteral("COD_EMPR > 0"));
    // A filter text has no effect until filtering is switched on.
    EXPECT_EQ(5, fx.ds.RecordCount());
    fx.ds.SetFiltered(true);
    EXPECT_EQ(2, fx.ds.RecordCount());
    // The current record, employee 500 with company -1, has just been hidden, so the position goes
    // to the first row still visible.
    EXPECT_EQ(1, fx.ds.RecNo());
    EXPECT_EQ(100.0, fx.empl->AsFloat());
    // With filtering on, a new text takes effect without closing or switching it off and on.
    fx.ds.SetFilter(QStringLiteral("COD_EMPR = 0"));
    EXPECT_EQ(QList<double>({200}), fx.Visible());
    fx.ds.SetFiltered(false);
    EXPECT_EQ(5, fx.ds.RecordCount());
}

TEST(Filter, InvalidTextIsRefusedAndTheFilterStays)
{
    Fixture fx;
    fx.ds.SetFilter(QStringLiteral("COD_EMPR > 0"));
    fx.ds.SetFiltered(true);
    fx.ds.Open();
    // A text that cannot be parsed is refused when it is set, and the previous filter with its two
    // visible rows stays in force.
    EXPECT_EQ(QStringLiteral("Expresión de filtro no válida: COD_EMPR >"),
              MessageOf([&] { fx.ds.SetFilter("COD_EMPR >"); }));
    EXPECT_EQ(QStringLiteral("COD_EMPR > 0"), fx.ds.Filter());
    EXPECT_EQ(2, fx.ds.RecordCount());
    // The text is well formed here, but the column name is also checked when the filter is set,
    // with a message of its own.
    EXPECT_EQ(QStringLiteral("No se encontró el campo 'COD_XXXX'"),
              MessageOf([&] { fx.ds.SetFilter("COD_XXXX = 1"); }));
}

TEST(Filter, PostedRowThatFailsTheFilterDisappears)
{
    Fixture fx;
    fx.ds.SetFilter(QStringLiteral("COD_EMPR > 0"));
    fx.ds.SetFiltered(true);
    fx.ds.Open();
    // Employees 100 and 300 are visible and 100 is current. Company 0 makes it fail the filter,
    // but it goes away only at Post, and the next visible row, 300, becomes current.
    fx.ds.Edit();
    fx.empr->SetAsInteger(0);
    fx.ds.Post();
    EXPECT_EQ(1, fx.ds.RecordCount());
    EXPECT_EQ(300.0, fx.empl->AsFloat());
    // The opposite case: a posted row that passes the filter, company 7, joins the visible ones at
    // the end.
    fx.ds.Append();
    fx.empr->SetAsInteger(7);
    fx.empl->SetAsFloat(700);
    fx.ds.Post();
    EXPECT_EQ(QList<double>({300, 700}), fx.Visible());
}

TEST(Filter, DeleteRemovesTheVisibleRow)
{
    Fixture fx;
    fx.ds.SetFilter(QStringLiteral("COD_EMPR > 0"));
    fx.ds.SetFiltered(true);
    fx.ds.Open();
    // The current record is employee 100, the first visible row.
    fx.ds.Delete();
    EXPECT_EQ(300.0, fx.empl->AsFloat());
    // With the filter off, the hidden rows must still be there and just employee 100 gone, which
    // shows that the visible position was matched to the right stored row.
    fx.ds.SetFiltered(false);
    EXPECT_EQ(QList<double>({200, 300, 400, 500}), fx.Visible());
}

// ---------------------------------------------------------------- locate

struct LocateCase {
    const char* name;
    const char* fields;
    // A single value for one field, or an array with one value per name when fields lists several
    // separated by semicolons.
    Variant values;
    TLocateOptions options;
    double found;  // COD_EMPL of the row found; 0: none
};

class Locate : public ::testing::TestWithParam<LocateCase> {
protected:
    // Starts on the row of employee 200 and searches; the row found, or 200 when none.
    void Check(int fillers)
    {
        // The same cases run with no fillers and with 600, so a plain scan and a search through an
        // index must give the same answer.
        Fixture fx(fillers);
        fx.ds.Open();
        // Record numbers start at 1 and employee 200 is the second named row: record 2 without
        // fillers, 602 with 600 of them. Starting past employee 100 shows that a search begins at
        // the first record, not at the current one.
        fx.ds.SetRecNo(fillers + 2);  // start on 200
        // Stops the test if the start is wrong, since a failed search is recognised by the
        // position staying on 200.
        ASSERT_EQ(200.0, fx.empl->AsFloat());
        int scrolls = 0;
        // Set after the positioning above, so that just the scrolls of Locate are counted.
        fx.ds.AfterScroll = [&](TDataSet*) { ++scrolls; };
        const bool found = fx.ds.Locate(QString::fromUtf8(GetParam().fields), GetParam().values, GetParam().options);
        EXPECT_EQ(GetParam().found != 0, found);
        EXPECT_EQ(GetParam().found != 0 ? GetParam().found : 200.0, fx.empl->AsFloat());
        // A found row scrolls once even when it is already current, as with the partial key Per,
        // which finds employee 200 itself. A failed search must not scroll.
        EXPECT_EQ(found ? 1 : 0, scrolls);
    }
};

TEST_P(Locate, FindsTheFirstMatchingRow)
{
    Check(0);
}

// Past a few hundred rows a search of one column reads its index: the same rows are found.
TEST_P(Locate, FindsTheSameRowAmongManyRows)
{
    Check(600);
}

// GOMEZ without regard to case finds employee 100, the earlier of two matches, but together with
// company 2 it finds 300. In TwoFieldsOneMisses both values exist, though in different rows, so
// nothing matches. A null key does find the null company of employee 400, unlike in a filter,
// where null fails each comparison. Keys of another type are converted, so the text 300 finds the
// number.
INSTANTIATE_TEST_SUITE_P(
    DataSet, Locate,
    ::testing::Values(LocateCase {"ExactText", "APE_EMPL", Variant("gomez"), 0, 300},
                      LocateCase {"CaseSensitiveMisses", "APE_EMPL", Variant("GOMEZ"), 0, 0},
                      LocateCase {"CaseInsensitive", "APE_EMPL", Variant("GOMEZ"), loCaseInsensitive, 100},
                      LocateCase {"PrefixNeedsPartialKey", "APE_EMPL", Variant("Per"), 0, 0},
                      LocateCase {"PartialKey", "APE_EMPL", Variant("Per"), loPartialKey, 200},
                      LocateCase {"PartialKeyIsCaseSensitive", "APE_EMPL", Variant("gom"), loPartialKey, 300},
                      LocateCase {"BothOptions", "APE_EMPL", Variant("RU"), loCaseInsensitive | loPartialKey, 500},
                      LocateCase {"Number", "COD_EMPL", Variant(int32_t(400)), 0, 400},
                      LocateCase {"NumberAsText", "COD_EMPL", Variant("300"), 0, 300},
                      LocateCase {"SmallintFromDouble", "COD_EMPR", Variant(2.0), 0, 300},
                      LocateCase {"Null", "COD_EMPR", Variant::Null(), 0, 400},
                      LocateCase {"Date", "FEC_INGR", Variant(TDateTime::EncodeDate(2022, 3, 9)), 0, 300},
                      LocateCase {"TwoFields", "COD_EMPR;APE_EMPL", VarArrayOf({Variant(int16_t(2)), Variant("GOMEZ")}),
                                  loCaseInsensitive, 300},
                      LocateCase {"TwoFieldsOneMisses", "COD_EMPR;APE_EMPL",
                                  VarArrayOf({Variant(int16_t(1)), Variant("Perez")}), 0, 0},
                      LocateCase {"NoneMatches", "APE_EMPL", Variant("Zapata"), loCaseInsensitive | loPartialKey, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LocateRules, HonoursTheFilter)
{
    Fixture fx;
    fx.ds.SetFilter(QStringLiteral("COD_EMPR > 0"));
    fx.ds.SetFiltered(true);
    fx.ds.Open();
    // Perez exists but has company 0, so the filter hides the row from the search.
    EXPECT_FALSE(fx.ds.Locate("APE_EMPL", Variant("Perez")));
    EXPECT_TRUE(fx.ds.Locate("APE_EMPL", Variant("gomez")));
    // The position counts visible rows: employee 300 is stored third but is second after employee
    // 100.
    EXPECT_EQ(2, fx.ds.RecNo());
}

// The index of a column follows every change of the rows and of the filter.
TEST(LocateRules, ManyRowsFollowPostsDeletionsAndTheFilter)
{
    Fixture fx(600);
    fx.ds.Open();
    // Searching before any change lets an index exist that the edits below would make stale. Ruiz
    // is the last of 600 + 5 rows.
    ASSERT_TRUE(fx.ds.Locate("APE_EMPL", Variant("ruiz"), loCaseInsensitive));
    EXPECT_EQ(605, fx.ds.RecNo());
    fx.ds.Edit();
    fx.ape->SetAsString(QStringLiteral("Ramos"));
    // Negative zero equals zero as a number although its bits differ, so the search for 0.0 below
    // must still find this row.
    fx.empl->SetAsFloat(-0.0);
    fx.ds.Post();
    // The replaced surname must be gone from the search, not just the new one added.
    EXPECT_FALSE(fx.ds.Locate("APE_EMPL", Variant("Ruiz")));
    EXPECT_TRUE(fx.ds.Locate("COD_EMPL", Variant(0.0)));
    EXPECT_EQ(605, fx.ds.RecNo());
    EXPECT_TRUE(fx.ds.Locate("APE_EMPL", Variant("Ra"), loPartialKey));
    EXPECT_EQ(605, fx.ds.RecNo());

    fx.ds.First();
    // Removing the first row moves the later ones up by one, so Ramos goes from 605 to 604.
    // Positions kept from before the deletion would now be off by one.
    fx.ds.Delete();
    EXPECT_TRUE(fx.ds.Locate("APE_EMPL", Variant("Ramos")));
    EXPECT_EQ(604, fx.ds.RecNo());
    // The new row brings the count back to 605 and becomes the last record. Its company is left
    // null, which matters once the filter is set below.
    fx.ds.Append();
    fx.ape->SetAsString(QStringLiteral("Ruiz"));
    fx.empl->SetAsFloat(900);
    fx.ds.Post();
    EXPECT_TRUE(fx.ds.Locate("COD_EMPL", Variant(int32_t(900))));
    EXPECT_EQ(605, fx.ds.RecNo());
    EXPECT_EQ(QStringLiteral("Ruiz"), fx.ape->AsString());

    // Hides the fillers of company 7 and the null companies. Employees 100, 200 and 300 come first
    // among what is left, so 300 is record 3.
    fx.ds.SetFilter(QStringLiteral("COD_EMPR < 7"));
    fx.ds.SetFiltered(true);
    EXPECT_TRUE(fx.ds.Locate("COD_EMPL", Variant(300.0)));
    EXPECT_EQ(3, fx.ds.RecNo());
    EXPECT_FALSE(fx.ds.Locate("COD_EMPL", Variant(900.0)));  // no company: hidden
    EXPECT_EQ(Variant("gomez"), fx.ds.Lookup("COD_EMPL", Variant(300.0), "APE_EMPL"));

    // Opening again copies SourceRows afresh, and posted changes were never written there. The
    // surname Ruiz therefore belongs to employee 500 once more, at its first position.
    fx.ds.Close();
    fx.ds.SetFiltered(false);
    fx.ds.Open();
    EXPECT_TRUE(fx.ds.Locate("APE_EMPL", Variant("Ruiz")));
    EXPECT_EQ(605, fx.ds.RecNo());
}

TEST(LocateRules, ManyRowsFindTheFirstOfEqualValues)
{
    Fixture fx(600);
    fx.ds.Open();
    // Starts from the end so that finding record 1 cannot come from where the search began.
    fx.ds.Last();
    // All 600 fillers share company 7; an index has to give back the earliest of equal values. The
    // same holds for the prefix z below, which fits each filler surname.
    EXPECT_TRUE(fx.ds.Locate("COD_EMPR", Variant(int32_t(7))));
    EXPECT_EQ(1, fx.ds.RecNo());
    EXPECT_TRUE(fx.ds.Locate("APE_EMPL", Variant("z"), loCaseInsensitive | loPartialKey));
    EXPECT_EQ(1, fx.ds.RecNo());
    // Two days after the fillers' first date, so filler 2, which is record 3.
    EXPECT_TRUE(fx.ds.Locate("FEC_INGR", Variant(TDateTime::EncodeDate(2000, 1, 3))));
    EXPECT_EQ(3, fx.ds.RecNo());
}

// A stored value that is no number is only compared when the search reaches it.
TEST(LocateRules, ManyRowsWithAValueThatIsNoNumber)
{
    Fixture fx(600);
    // Puts a text in COD_EMPL of the last row, record 605. Loading it must not raise an error.
    fx.ds.SourceRows.back()[1] = Variant("quinientos");
    fx.ds.Open();
    // The match at record 603 comes before the bad value, so the search succeeds.
    EXPECT_TRUE(fx.ds.Locate("COD_EMPL", Variant(300.0)));
    EXPECT_EQ(603, fx.ds.RecNo());
    // No row has 123, so the search has to go on to the text at the end, and the failed conversion
    // must be reported rather than taken as not found.
    EXPECT_FALSE(MessageOf([&] { fx.ds.Locate("COD_EMPL", Variant(123.0)); }).isEmpty());
}

// Not a number equals nothing, itself included, as when the rows are compared one by one.
TEST(LocateRules, ManyRowsNeverFindNotANumber)
{
    Fixture fx(600);
    // Replaces the 10003 of the fourth row.
    fx.ds.SourceRows[3][1] = Variant(std::nan(""));
    fx.ds.Open();
    EXPECT_FALSE(fx.ds.Locate("COD_EMPL", Variant(std::nan(""))));
    // The neighbour of the changed row must still be found: a value that equals nothing, itself
    // included, must not upset the order an index depends on.
    EXPECT_TRUE(fx.ds.Locate("COD_EMPL", Variant(10004.0)));
    EXPECT_EQ(5, fx.ds.RecNo());
    // The number that was overwritten is no longer in the column.
    EXPECT_FALSE(fx.ds.Locate("COD_EMPL", Variant(10003.0)));
}

TEST(LocateRules, UnknownFieldAndBadKey)
{
    Fixture fx;
    fx.ds.Open();
    EXPECT_EQ(QStringLiteral("No se encontró el campo 'NRO_CONT'"),
              MessageOf([&] { fx.ds.Locate("NRO_CONT", Variant("1")); }));
    // A key text that is no number raises an error instead of simply not matching, whereas the
    // text 300 in the cases above is converted.
    EXPECT_EQ(QStringLiteral("'12a' no es un valor de punto flotante válido"),
              MessageOf([&] { fx.ds.Locate("COD_EMPL", Variant("12a")); }));
}

// ---------------------------------------------------------------- lookup

TEST(Lookup, FindsWithoutMovingAndHonoursTheFilter)
{
    Fixture fx;
    fx.ds.SetFilter(QStringLiteral("COD_EMPR > 0"));
    fx.ds.SetFiltered(true);
    fx.ds.Open();
    int scrolls = 0;
    fx.ds.AfterScroll = [&](TDataSet*) { ++scrolls; };
    EXPECT_EQ(Variant("gomez"), fx.ds.Lookup("COD_EMPR", Variant(int32_t(2)), "APE_EMPL"));
    // Employee 200 exists but is hidden, and a lookup that finds no row returns null instead of
    // raising an error.
    EXPECT_TRUE(fx.ds.Lookup("COD_EMPL", Variant(200.0), "APE_EMPL").IsNull());
    EXPECT_EQ(1, fx.ds.RecNo());
    EXPECT_EQ(0, scrolls);
}

TEST(Lookup, LookupFieldReadsFromTheLookupDataset)
{
    // Declared before the dataset that looks things up in it, so it is destroyed after it.
    Fixture companies;
    companies.ds.SetFilter(QStringLiteral("COD_EMPR > 0"));
    companies.ds.SetFiltered(true);

    TMemoryDataSet pay(QStringLiteral("QryNmRuvel"));
    new TSmallintField(&pay, QStringLiteral("COD_EMPR"));
    auto* name = new TStringField(&pay, QStringLiteral("DtfNmbEmpresa"), 3, fkLookup);
    // Together these four settings take COD_EMPR of the current pay record, search for it in
    // COD_EMPR of the company dataset, and return APE_EMPL of the row found.
    name->SetLookupDataSet(&companies.ds);
    name->SetKeyFields(QStringLiteral("COD_EMPR"));
    name->SetLookupKeyFields(QStringLiteral("COD_EMPR"));
    name->SetLookupResultField(QStringLiteral("APE_EMPL"));
    pay.SourceColumns = {{"COD_EMPR", ftSmallint}};
    pay.SourceRows = {{Variant(int16_t(1))}, {Variant(int16_t(0))}, {Variant(int16_t(2))}};

    // Opened before the company dataset on purpose, to show that a closed lookup dataset gives an
    // empty field and no error.
    pay.Open();
    EXPECT_TRUE(name->IsNull());  // the lookup dataset is closed
    companies.ds.Open();
    // Opening the lookup dataset does not fill the field by itself; going to the first record
    // again makes it read its value.
    pay.First();
    EXPECT_EQ(QStringLiteral("Gom"), name->AsString());  // cut to the field's size
    pay.Next();
    EXPECT_TRUE(name->IsNull());  // company 0 is hidden by the lookup dataset's filter
    // Display row 2 looks up its own company, 2, while the current record stays on the second row.
    EXPECT_EQ(QStringList({"2", "gom"}), pay.DisplayTexts(2));
    pay.Edit();
    // Changing the key reads the lookup again at once, while still editing and before any Post.
    pay.FieldByName("COD_EMPR")->SetAsInteger(2);
    EXPECT_EQ(QStringLiteral("gom"), name->AsString());
    // Searching on behalf of the field must not move the current record of the lookup dataset.
    EXPECT_EQ(1, companies.ds.RecNo());
}

TEST(Lookup, RefreshLookupFieldsReadsTheCurrentRecordsLookupsOnceTheirDatasetIsOpen)
{
    Fixture companies;
    TMemoryDataSet pay(QStringLiteral("QryNmRuvel"));
    new TSmallintField(&pay, QStringLiteral("COD_EMPR"));
    auto* name = new TStringField(&pay, QStringLiteral("DtfNmbEmpresa"), 10, fkLookup);
    name->SetLookupDataSet(&companies.ds);
    name->SetKeyFields(QStringLiteral("COD_EMPR"));
    name->SetLookupKeyFields(QStringLiteral("COD_EMPR"));
    name->SetLookupResultField(QStringLiteral("APE_EMPL"));
    pay.SourceColumns = {{"COD_EMPR", ftSmallint}};
    pay.SourceRows = {{Variant(int16_t(2))}};
    TDataSource source(&pay);
    QStringList changed;
    // A null field is logged as a dash, so a notice about the whole record can be told from one
    // about a single field.
    source.OnDataChange = [&](TDataSource*, TField* field) {
        changed << (field ? field->FieldName() : QStringLiteral("-"));
    };

    pay.Open();
    companies.ds.Open();  // after the records, as the screen opens the company data
    EXPECT_TRUE(name->IsNull());
    // Drops the notices caused by opening, so that the list shows what the refresh alone sends.
    changed.clear();
    pay.RefreshLookupFields();
    EXPECT_EQ(QStringLiteral("gomez"), name->AsString());
    // Exactly one notice, naming the lookup field. A dash in the list would mean that the whole
    // record had been announced as changed.
    EXPECT_EQ(QStringList {"DtfNmbEmpresa"}, changed);
    // Filling a lookup field is not an edit: the dataset keeps browsing and has nothing to post.
    EXPECT_EQ(dsBrowse, pay.State());
    EXPECT_FALSE(pay.Modified());
}

}  // namespace
