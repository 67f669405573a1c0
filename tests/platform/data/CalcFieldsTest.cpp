// Calculated fields: computed on each trigger and on no other occasion, emptied before each
// computation, and computed per row for display without moving the current record.

#include "MemoryDataSet.h"
#include "support/LocaleScope.h"

#include "platform/data/TFloatField.h"
#include "platform/data/TIntegerField.h"
#include "platform/data/TStringField.h"

#include <gtest/gtest.h>

namespace {

// Three records cover the cases the handler must tell apart: 10 with 1.5, 11 with a null SAL_NUEV,
// and 12 with 4.0. The handler leaves its trace in computed, so a test can check which records
// were calculated, how often and in what order.
struct Fixture {
    TFormatSettingsScope formats;  // numbers shown in the C locale's form
    // Must stay above the fields: members are initialised in declaration order, and each field's
    // initialiser passes the address of ds.
    TMemoryDataSet ds;
    TIntegerField* key = new TIntegerField(&ds, QStringLiteral("RMT_SOUV"));
    TFloatField* saldo = new TFloatField(&ds, QStringLiteral("SAL_NUEV"));
    TFloatField* doble = new TFloatField(&ds, QStringLiteral("DtfDoble"), fkCalculated);
    TStringField* label = new TStringField(&ds, QStringLiteral("DtfEtiqueta"), 10, fkCalculated);
    QList<int> computed;  // RMT_SOUV of each record calculated

    Fixture()
    {
        ds.SourceColumns = {{"RMT_SOUV", ftInteger}, {"SAL_NUEV", ftFloat}};
        ds.SourceRows = {{Variant(int32_t(10)), Variant(1.5)},
                         {Variant(int32_t(11)), Variant::Null()},
                         {Variant(int32_t(12)), Variant(4.0)}};
        // The handler captures this, so a fixture must stay where it was built; a copy would still
        // log to, and write through, the first one.
        ds.OnCalcFields = [this](TDataSet* sender) {
            EXPECT_EQ(dsCalcFields, sender->State());
            EXPECT_TRUE(doble->IsNull());  // emptied before each computation
            computed << key->AsInteger();
            // The null test leaves DtfDoble empty for record 11. For the others 1.5 gives 3 and
            // 4.0 gives 8.
            if (!saldo->IsNull()) doble->SetAsFloat(saldo->AsFloat() * 2);
            label->SetAsString(QStringLiteral("R") + key->AsString());
        };
    }
};

// One action, run on a freshly opened dataset standing on record 10, and the exact list of records
// it must calculate. An empty list means that the action must not run the handler at all.
struct TriggerCase {
    const char* name;
    std::function<void(Fixture&)> action;
    QList<int> computed;
};

class CalcTrigger : public ::testing::TestWithParam<TriggerCase> { };

TEST_P(CalcTrigger, ComputesOnTheTriggerOnly)
{
    Fixture fx;
    fx.ds.Open();
    // Open has already calculated record 10, so the list is emptied to hold the action's own
    // computations.
    fx.computed.clear();
    GetParam().action(fx);
    // The lists are compared with order and length, so a needless second computation fails as
    // surely as a missing one.
    EXPECT_EQ(GetParam().computed, fx.computed);
}

INSTANTIATE_TEST_SUITE_P(
    DataSet, CalcTrigger,
    ::testing::Values(
        TriggerCase {"Next", [](Fixture& fx) { fx.ds.Next(); }, {11}},
        TriggerCase {"NextAtTheEnd",
                     [](Fixture& fx) {
                         // Moving to the end is preparation and calculates record 12. It is
                         // cleared here so that just the Next that has nowhere to go is measured.
                         fx.ds.Last();
                         fx.computed.clear();
                         fx.ds.Next();
                     },
                     {}},
        TriggerCase {"PriorAtTheStart", [](Fixture& fx) { fx.ds.Prior(); }, {}},
        TriggerCase {"First", [](Fixture& fx) { fx.ds.First(); }, {10}},
        TriggerCase {"Last", [](Fixture& fx) { fx.ds.Last(); }, {12}},
        TriggerCase {"RecNo", [](Fixture& fx) { fx.ds.SetRecNo(3); }, {12}},
        TriggerCase {"RecNoUnchanged", [](Fixture& fx) { fx.ds.SetRecNo(1); }, {}},
        TriggerCase {"LocateFound", [](Fixture& fx) { fx.ds.Locate("RMT_SOUV", Variant(int32_t(12))); }, {12}},
        TriggerCase {"LocateNotFound", [](Fixture& fx) { fx.ds.Locate("RMT_SOUV", Variant(int32_t(99))); }, {}},
        TriggerCase {"ReadingFields",
                     [](Fixture& fx) {
                         // Repeated reads must return the values kept from the last computation; a
                         // handler run per read would fill the list.
                         for (int i = 0; i < 3; ++i)
                             (void)(fx.doble->AsString() + fx.key->AsString() + fx.label->DisplayText());
                     },
                     {}},
        TriggerCase {"Edit", [](Fixture& fx) { fx.ds.Edit(); }, {}},
        TriggerCase {"EachFieldChangeWhileEditing",
                     [](Fixture& fx) {
                         // Each assignment calculates once, before any Post, which gives 10 twice.
                         // Edit adds nothing, as the case above checks alone.
                         fx.ds.Edit();
                         fx.saldo->SetAsFloat(3);
                         fx.saldo->SetAsFloat(4);
                     },
                     {10, 10}},
        TriggerCase {"PostAfterAChange",
                     [](Fixture& fx) {
                         // The single 10 comes from the assignment; Post keeps those results and
                         // does not calculate again.
                         fx.ds.Edit();
                         fx.saldo->SetAsFloat(3);
                         fx.ds.Post();
                     },
                     {10}},
        TriggerCase {"CancelRecomputesTheRestoredRecord",
                     [](Fixture& fx) {
                         // The first 10 belongs to the assignment and the second to Cancel, since
                         // DtfDoble has to go back from 6 to 3 with the restored 1.5.
                         fx.ds.Edit();
                         fx.saldo->SetAsFloat(3);
                         fx.ds.Cancel();
                     },
                     {10, 10}},
        TriggerCase {"AppendStartsEmpty", [](Fixture& fx) { fx.ds.Append(); }, {}},
        TriggerCase {"FieldChangeWhileInserting",
                     [](Fixture& fx) {
                         // The handler must already see the new key, so the list holds 20. Append
                         // by itself calculates nothing, as the case AppendStartsEmpty shows.
                         fx.ds.Append();
                         fx.key->SetAsInteger(20);
                     },
                     {20}},
        TriggerCase {"CancelOfAnInsertion",
                     [](Fixture& fx) {
                         // Cancel drops the new record and returns to record 10, whose calculated
                         // fields have to be filled again.
                         fx.ds.Append();
                         fx.ds.Cancel();
                     },
                     {10}},
        TriggerCase {"Delete", [](Fixture& fx) { fx.ds.Delete(); }, {11}},
        TriggerCase {"Refresh", [](Fixture& fx) { fx.ds.Refresh(); }, {10}},
        TriggerCase {"FilterChange",
                     [](Fixture& fx) {
                         // The two calls together cost one computation: record 10 fails the
                         // filter, so 11 becomes the current record.
                         fx.ds.SetFilter("RMT_SOUV > 10");
                         fx.ds.SetFiltered(true);
                     },
                     {11}},
        TriggerCase {"DisplayOfAnotherRow", [](Fixture& fx) { fx.ds.ReadDisplayRow(2, [] {}); }, {12}},
        TriggerCase {"DisplayOfTheCurrentRow", [](Fixture& fx) { fx.ds.ReadDisplayRow(0, [] {}); }, {}},
        TriggerCase {"DisplayOfEveryRow",
                     [](Fixture& fx) {
                         // Row 0 is the current record and its results are reused, so 10 is not in
                         // the expected list; rows 1 and 2 are calculated for display.
                         for (int r = 0; r < fx.ds.DisplayRowCount(); ++r) fx.ds.DisplayTexts(r);
                     },
                     {11, 12}},
        TriggerCase {"Close", [](Fixture& fx) { fx.ds.Close(); }, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CalcFields, OpenComputesTheFirstRecord)
{
    Fixture fx;
    fx.ds.Open();
    // A single entry: opening must not calculate the records that are not current.
    EXPECT_EQ(QList<int>({10}), fx.computed);
    EXPECT_EQ(3.0, fx.doble->AsFloat());
    EXPECT_EQ(QStringLiteral("R10"), fx.label->AsString());
}

TEST(CalcFields, StepsThatDoNotRunLeaveTheFieldEmpty)
{
    Fixture fx;
    fx.ds.Open();
    // Record 10 left 3 in DtfDoble. The handler skips the assignment for 11, so a field that was
    // not emptied first would still show that 3.
    fx.ds.Next();
    EXPECT_TRUE(fx.doble->IsNull());
    EXPECT_EQ(QStringLiteral("R11"), fx.label->AsString());
}

TEST(CalcFields, DisplayRowsComputeForTheirRowWithoutMoving)
{
    Fixture fx;
    fx.ds.Open();
    QStringList log;
    // Attached after Open, so the log can hold just the events raised by the display reads below.
    RecordEvents(&fx.ds, log);
    // Texts come in the order the fields were created. Display rows count from 0, whereas RecNo
    // counts from 1, so row 2 is the third record.
    EXPECT_EQ(QStringList({"12", "4", "8", "R12"}), fx.ds.DisplayTexts(2));
    EXPECT_EQ(QStringList({"11", "", "", "R11"}), fx.ds.DisplayTexts(1));
    EXPECT_EQ(1, fx.ds.RecNo());
    // The calculated values of rows 2 and 1 must not be left behind in the current record, which
    // keeps 1.5 * 2.
    EXPECT_EQ(3.0, fx.doble->AsFloat());
    EXPECT_EQ(10, fx.key->AsInteger());
    EXPECT_EQ(QStringList(), log);
}

TEST(CalcFields, DisplayOfTheEditedRowShowsItsPendingValues)
{
    Fixture fx;
    fx.ds.Open();
    fx.ds.Next();
    fx.ds.Edit();
    // Not posted yet: the display of row 1 must use this 7 and its double 14, not the null stored
    // in the row.
    fx.saldo->SetAsFloat(7);
    EXPECT_EQ(QStringList({"11", "7", "14", "R11"}), fx.ds.DisplayTexts(1));
    EXPECT_EQ(QStringList({"10", "1.5", "3", "R10"}), fx.ds.DisplayTexts(0));
    EXPECT_EQ(dsEdit, fx.ds.State());
    // Reading row 0 in between calculated or showed a 3, which must not replace the 14 of the
    // record being edited.
    EXPECT_EQ(14.0, fx.doble->AsFloat());
}

TEST(CalcFields, DisplayWhileInsertingPlacesTheNewRecord)
{
    Fixture fx;
    fx.ds.Open();
    fx.ds.Append();
    fx.key->SetAsInteger(30);
    // The three stored rows plus the record being inserted, which takes the last place, index 3.
    // An assertion, because the reads below need that row to exist.
    ASSERT_EQ(4, fx.ds.DisplayRowCount());
    EXPECT_EQ(3, fx.ds.DisplayCurrentRow());
    // SAL_NUEV has not been given a value, so both it and its double are shown empty.
    EXPECT_EQ(QStringList({"30", "", "", "R30"}), fx.ds.DisplayTexts(3));
    EXPECT_EQ(QStringList({"12", "4", "8", "R12"}), fx.ds.DisplayTexts(2));
}

TEST(CalcFields, FieldsCannotBeWrittenInADisplayRead)
{
    Fixture fx;
    fx.ds.Open();
    fx.ds.Edit();
    // The dataset is in edit state, where this assignment would normally be accepted; it is the
    // display read that makes the field refuse it.
    EXPECT_EQ(QStringLiteral("El conjunto de datos no está en modo de edición o inserción"),
              MessageOf([&] { fx.ds.ReadDisplayRow(1, [&] { fx.saldo->SetAsFloat(1); }); }));
    // The refused write must not reach the record being edited either, although the read was of
    // another row.
    EXPECT_EQ(1.5, fx.saldo->AsFloat());
}

TEST(CalcFields, DataFieldsCannotBeWrittenWhileCalculating)
{
    Fixture fx;
    // Replaces the fixture's handler with one that writes a data field, so the very first
    // computation, during Open, raises the error.
    fx.ds.OnCalcFields = [&](TDataSet*) { fx.saldo->SetAsFloat(1); };
    EXPECT_EQ(QStringLiteral("El conjunto de datos no está en modo de edición o inserción"),
              MessageOf([&] { fx.ds.Open(); }));
    // The error leaves the dataset open and browsing, not stuck in the dsCalcFields state that the
    // handler runs in.
    EXPECT_EQ(dsBrowse, fx.ds.State());
}

TEST(CalcFields, NotCalledWithoutCalculatedFields)
{
    // No calculated field is created on this dataset, so neither opening nor moving has a reason
    // to call the handler.
    TMemoryDataSet ds;
    ds.SourceColumns = {{"A", ftInteger}};
    ds.SourceRows = {{Variant(int32_t(1))}, {Variant(int32_t(2))}};
    int calls = 0;
    ds.OnCalcFields = [&](TDataSet*) { ++calls; };
    ds.Open();
    ds.Next();
    EXPECT_EQ(0, calls);
}

}  // namespace
