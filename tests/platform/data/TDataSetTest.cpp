// The dataset's states and events: their order for each operation, what a failure leaves behind,
// navigation, field binding, and the local client dataset.

#include "MemoryDataSet.h"

#include "platform/data/TClientDataSet.h"
#include "platform/data/TFloatField.h"
#include "platform/data/TIntegerField.h"
#include "platform/data/TSmallintField.h"
#include "platform/data/TStringField.h"

#include <gtest/gtest.h>

namespace {

// Three payment-like rows keyed by COD_EMPR and RMT_SOUV; EST_SOLI is required.
struct Fixture {
    // Must stay the first member: members are initialised in declaration order, and the field
    // objects below take its address in their constructors and join its field list there.
    TMemoryDataSet ds;
    TSmallintField* empr = new TSmallintField(&ds, QStringLiteral("COD_EMPR"));
    TIntegerField* souv = new TIntegerField(&ds, QStringLiteral("RMT_SOUV"));
    TStringField* esta = new TStringField(&ds, QStringLiteral("EST_SOLI"), 1);
    TFloatField* saldo = new TFloatField(&ds, QStringLiteral("SAL_NUEV"));
    // Shared by every recorder of the fixture. Tests that check one operation clear it after Open,
    // while others use contains and leave the earlier entries in place.
    QStringList log;

    // Leaves the dataset closed on purpose, so that a test can still change SourceRows or install
    // handlers before Open reads the rows and fires the first events.
    Fixture()
    {
        // These two fields together form the key. The refresh test relies on them to find its
        // record again after the rows have shifted.
        empr->SetProviderFlags(pfInUpdate | pfInWhere | pfInKey);
        souv->SetProviderFlags(pfInUpdate | pfInWhere | pfInKey);
        esta->SetRequired(true);
        esta->SetDisplayLabel(QStringLiteral("Estado Solicitud"));
        // The column order fixes the index of each value in SourceRows, OldRow and NewRow: 0 is
        // COD_EMPR, 1 is RMT_SOUV, 2 is EST_SOLI and 3 is SAL_NUEV.
        ds.SourceColumns = {
            {"COD_EMPR", ftSmallint}, {"RMT_SOUV", ftInteger}, {"EST_SOLI", ftFixedChar, 1}, {"SAL_NUEV", ftFloat}};
        // Row 2 is the only one with "A", and the RMT_SOUV values 10, 11 and 12 tell the rows
        // apart; many expectations below depend on these exact values.
        ds.SourceRows = {{Variant(int16_t(1)), Variant(int32_t(10)), Variant("P"), Variant(100.0)},
                         {Variant(int16_t(1)), Variant(int32_t(11)), Variant("A"), Variant(200.0)},
                         {Variant(int16_t(2)), Variant(int32_t(12)), Variant("N"), Variant(300.0)}};
        // The "Store ..." entries and the handler names go to the same list, which lets a test
        // check that a store falls between its Before and After events.
        ds.Log = &log;
        RecordEvents(&ds, log);
    }
    // Walks the whole dataset, so it moves the cursor and leaves it at Eof. Check RecNo or current
    // values before calling it. The moves would also post a modified edit or cancel an untouched
    // one.
    QList<int> Keys()
    {
        QList<int> keys;
        for (ds.First(); !ds.Eof(); ds.Next()) keys << souv->AsInteger();
        return keys;
    }
};

// ---------------------------------------------------------------- event order

struct EventCase {
    // Becomes the last part of the GoogleTest name, so it must be unique in the table and hold
    // only letters, digits or underscores.
    const char* name;
    // Receives a fixture that is already open on its first row, with an empty log.
    std::function<void(Fixture&)> action;
    // The complete list, not a subset: one extra, missing or misplaced event fails the case.
    QStringList expected;
};

// The parameterised cases run under the name DataSet/EventOrder, so the plain tests called
// EventOrder further down form a separate suite.
class EventOrder : public ::testing::TestWithParam<EventCase> { };

// Open logs events of its own, so the log is cleared before the action runs; what remains belongs
// to the action alone.
TEST_P(EventOrder, FollowsTheVclOrder)
{
    Fixture fx;
    fx.ds.Open();
    fx.log.clear();
    GetParam().action(fx);
    EXPECT_EQ(GetParam().expected, fx.log);
}

// Common start of every case that begins an insertion. OnNewRecord runs before AfterInsert, and
// the scroll pair encloses both because the current record changes.
const QStringList kInsertEvents = {"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll"};

// In the last two cases, a failed Locate leaves BeforeScroll without AfterScroll because no new
// record becomes current, and a Post in browse state raises, so MessageOf catches the exception
// and the log can be compared as empty. The final lambda turns each case's name into its test
// name.
INSTANTIATE_TEST_SUITE_P(
    DataSet, EventOrder,
    ::testing::Values(
        EventCase {"Append", [](Fixture& fx) { fx.ds.Append(); }, kInsertEvents},
        EventCase {"Insert", [](Fixture& fx) { fx.ds.Insert(); }, kInsertEvents},
        EventCase {"AppendPost",
                   [](Fixture& fx) {
                       // Fills the key and the required EST_SOLI; without the latter Post would
                       // raise and neither the store nor AfterPost would be logged.
                       fx.ds.Append();
                       fx.empr->SetAsInteger(3);
                       fx.souv->SetAsInteger(20);
                       fx.esta->SetAsString("P");
                       fx.ds.Post();
                   },
                   kInsertEvents + QStringList {"BeforePost", "Store Insert", "AfterPost"}},
        EventCase {"AppendCancel",
                   [](Fixture& fx) {
                       // Cancelling an insertion scrolls, since the new record disappears and
                       // another becomes current. Compare EditCancel, where the same record stays
                       // current and no scroll event is expected.
                       fx.ds.Append();
                       fx.ds.Cancel();
                   },
                   kInsertEvents + QStringList {"BeforeCancel", "BeforeScroll", "AfterCancel", "AfterScroll"}},
        EventCase {"Edit", [](Fixture& fx) { fx.ds.Edit(); }, {"BeforeEdit", "AfterEdit"}},
        EventCase {"EditPost",
                   [](Fixture& fx) {
                       // The store entry between BeforePost and AfterPost shows that the first can
                       // still stop the write and the second sees it done.
                       fx.ds.Edit();
                       fx.saldo->SetAsFloat(5);
                       fx.ds.Post();
                   },
                   {"BeforeEdit", "AfterEdit", "BeforePost", "Store Modify", "AfterPost"}},
        EventCase {"EditCancel",
                   [](Fixture& fx) {
                       fx.ds.Edit();
                       fx.saldo->SetAsFloat(5);
                       fx.ds.Cancel();
                   },
                   {"BeforeEdit", "AfterEdit", "BeforeCancel", "AfterCancel"}},
        EventCase {"Delete",
                   [](Fixture& fx) { fx.ds.Delete(); },
                   {"BeforeDelete", "BeforeScroll", "Store Delete", "AfterDelete", "AfterScroll"}},
        EventCase {"DeleteWhileInserting",
                   [](Fixture& fx) {
                       // A record that was never stored has nothing to delete, so Delete acts as
                       // Cancel: the expected events equal those of AppendCancel, with neither
                       // BeforeDelete nor a store entry.
                       fx.ds.Append();
                       fx.ds.Delete();
                   },
                   kInsertEvents + QStringList {"BeforeCancel", "BeforeScroll", "AfterCancel", "AfterScroll"}},
        EventCase {
            "ModifiedEditThenNextPosts",
            [](Fixture& fx) {
                // Setting a value marks the record as modified, so Next posts it first; the scroll
                // events begin only after AfterPost. A refused post would therefore also stop the
                // move.
                fx.ds.Edit();
                fx.saldo->SetAsFloat(5);
                fx.ds.Next();
            },
            {"BeforeEdit", "AfterEdit", "BeforePost", "Store Modify", "AfterPost", "BeforeScroll", "AfterScroll"}},
        EventCase {"UnmodifiedEditThenNextCancels",
                   [](Fixture& fx) {
                       // No value is set between Edit and Next, so there is nothing to store and
                       // the move cancels the edit instead of posting it.
                       fx.ds.Edit();
                       fx.ds.Next();
                   },
                   {"BeforeEdit", "AfterEdit", "BeforeCancel", "AfterCancel", "BeforeScroll", "AfterScroll"}},
        EventCase {"Next", [](Fixture& fx) { fx.ds.Next(); }, {"BeforeScroll", "AfterScroll"}},
        EventCase {"Close", [](Fixture& fx) { fx.ds.Close(); }, {"BeforeClose", "AfterClose"}},
        EventCase {"Reopen",
                   [](Fixture& fx) {
                       // Cleared a second time to drop the events of Close. AfterScroll follows
                       // AfterOpen here because the dataset has rows.
                       fx.ds.Close();
                       fx.log.clear();
                       fx.ds.Open();
                   },
                   {"BeforeOpen", "AfterOpen", "AfterScroll"}},
        EventCase {
            "LocateNotFound", [](Fixture& fx) { fx.ds.Locate("RMT_SOUV", Variant(int32_t(99))); }, {"BeforeScroll"}},
        EventCase {"PostInBrowseRaises", [](Fixture& fx) { MessageOf([&] { fx.ds.Post(); }); }, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Here the events of Open are the subject, so the log is not cleared after it. With no row to
// become current, AfterScroll is left out.
TEST(EventOrder, OpenOfAnEmptyDatasetRunsNoAfterScroll)
{
    Fixture fx;
    fx.ds.SourceRows.clear();
    fx.ds.Open();
    EXPECT_EQ(QStringList({"BeforeOpen", "AfterOpen"}), fx.log);
}

TEST(EventOrder, AfterPostRunsAfterTheRowIsStored)
{
    Fixture fx;
    fx.ds.Open();
    // The starting values differ from the expected 1, 4 and dsBrowse, so the test also fails if
    // the handler never runs.
    size_t storedAtAfterPost = 0;
    int countAtAfterPost = 0;
    TDataSetState stateAtAfterPost = dsInactive;
    // Only captures what is visible inside the event; the checks come after Post. By then the row
    // is stored, counted and the state is back to browse, so a handler may rely on all three.
    fx.ds.AfterPost = [&](TDataSet* ds) {
        storedAtAfterPost = fx.ds.Stored.size();
        countAtAfterPost = ds->RecordCount();
        stateAtAfterPost = ds->State();
    };
    fx.ds.Append();
    fx.empr->SetAsInteger(3);
    fx.souv->SetAsInteger(20);
    fx.esta->SetAsString("P");
    fx.ds.Post();
    EXPECT_EQ(1u, storedAtAfterPost);
    EXPECT_EQ(4, countAtAfterPost);
    EXPECT_EQ(dsBrowse, stateAtAfterPost);
    // ASSERT rather than EXPECT, because the lines below index the first element.
    ASSERT_EQ(1u, fx.ds.Stored.size());
    // SetAsInteger(3) reaches the store as an int16_t, the type of the smallint field, not as the
    // 32-bit value passed in.
    EXPECT_EQ(Variant(int16_t(3)), fx.ds.Stored[0].NewRow[0]);
    EXPECT_EQ(Variant(QStringLiteral("P")), fx.ds.Stored[0].NewRow[2]);
    // SAL_NUEV was never assigned and must be stored as null, not as 0.
    EXPECT_TRUE(fx.ds.Stored[0].NewRow[3].IsNull());
}

// ---------------------------------------------------------------- failures

TEST(Failure, BeforeEditLeavesTheRecordInBrowse)
{
    Fixture fx;
    // The handler reads the current record, so the refusal depends on the row: only the one
    // holding "A" raises.
    fx.ds.BeforeEdit = [&](TDataSet*) {
        if (fx.esta->AsString() == "A")
            throw Exception(QStringLiteral("La soliciud se encuentra aprobada, no se puede editar..."));
    };
    fx.ds.Open();
    // Moves from the "P" row to the "A" row, the one the handler refuses.
    fx.ds.Next();
    EXPECT_EQ(QStringLiteral("La soliciud se encuentra aprobada, no se puede editar..."),
              MessageOf([&] { fx.ds.Edit(); }));
    EXPECT_EQ(dsBrowse, fx.ds.State());
    EXPECT_EQ(QStringLiteral("A"), fx.esta->AsString());
    // The log still holds the events of Open and Next, so the test looks for the absent event
    // instead of comparing the whole list.
    EXPECT_FALSE(fx.log.contains("AfterEdit"));
}

// An exception from BeforePost stops Post before the store. The user keeps an open insertion with
// the typed values and can correct it and post again; the pending record is not counted in
// RecordCount, which stays at 3.
TEST(Failure, BeforePostLeavesAnInsertionWithEveryValue)
{
    Fixture fx;
    fx.ds.BeforePost = [](TDataSet*) { throw Exception(QStringLiteral("No ha calculado el valor del Subsidio")); };
    fx.ds.Open();
    fx.ds.Append();
    fx.empr->SetAsInteger(3);
    fx.souv->SetAsInteger(20);
    fx.esta->SetAsString("P");
    // An assigned 0 is a value, which the IsNull check below confirms; it must not turn into null
    // when the post fails.
    fx.saldo->SetAsFloat(0);
    EXPECT_EQ(QStringLiteral("No ha calculado el valor del Subsidio"), MessageOf([&] { fx.ds.Post(); }));
    EXPECT_EQ(dsInsert, fx.ds.State());
    EXPECT_EQ(3, fx.empr->AsInteger());
    EXPECT_EQ(20, fx.souv->AsInteger());
    EXPECT_EQ(QStringLiteral("P"), fx.esta->AsString());
    EXPECT_FALSE(fx.saldo->IsNull());
    EXPECT_EQ(3, fx.ds.RecordCount());
    EXPECT_EQ(0u, fx.ds.Stored.size());
}

// The edit keeps the new 55 after the refusal, and the original 100 must still be held somewhere,
// since Cancel has to bring it back.
TEST(Failure, BeforePostLeavesAnEditWithEveryValue)
{
    Fixture fx;
    fx.ds.BeforePost = [](TDataSet*) {
        throw Exception(QStringLiteral("El saldo anterior no puede ser igual al saldo nuevo."));
    };
    fx.ds.Open();
    fx.ds.Edit();
    fx.saldo->SetAsFloat(55);
    EXPECT_EQ(QStringLiteral("El saldo anterior no puede ser igual al saldo nuevo."), MessageOf([&] { fx.ds.Post(); }));
    EXPECT_EQ(dsEdit, fx.ds.State());
    EXPECT_EQ(55.0, fx.saldo->AsFloat());
    fx.ds.Cancel();
    EXPECT_EQ(100.0, fx.saldo->AsFloat());
}

// The handler cancels the insertion itself and then raises, so Append must not cancel a second
// time. The log shows one BeforeCancel and no AfterInsert, and the cursor returns to record 2,
// where it stood before Append.
TEST(Failure, NewRecordThatCancelsLeavesBrowseWithoutTheRecord)
{
    Fixture fx;
    fx.ds.OnNewRecord = [&](TDataSet* ds) {
        // Logged by hand because assigning OnNewRecord replaces the recorder installed by the
        // fixture.
        fx.log << "OnNewRecord";
        fx.empr->SetAsInteger(1);
        ds->Cancel();
        throw Exception(QStringLiteral("No existe Tasa % Empresa en Parámetros UVR"));
    };
    fx.ds.Open();
    fx.ds.Next();
    fx.log.clear();
    EXPECT_EQ(QStringLiteral("No existe Tasa % Empresa en Parámetros UVR"), MessageOf([&] { fx.ds.Append(); }));
    EXPECT_EQ(dsBrowse, fx.ds.State());
    EXPECT_EQ(3, fx.ds.RecordCount());
    EXPECT_EQ(3, fx.ds.DisplayRowCount());
    EXPECT_EQ(2, fx.ds.RecNo());
    EXPECT_EQ(11, fx.souv->AsInteger());
    EXPECT_EQ(QStringList({"BeforeInsert", "BeforeScroll", "OnNewRecord", "BeforeCancel", "BeforeScroll", "AfterCancel",
                           "AfterScroll"}),
              fx.log);
}

// Unlike the previous case, the handler only raises, so the dataset has to drop the half-made
// record itself and return to the row that was current, RMT_SOUV 10.
TEST(Failure, NewRecordThatRaisesDropsTheRecord)
{
    Fixture fx;
    fx.ds.OnNewRecord = [](TDataSet*) { throw Exception(QStringLiteral("stop")); };
    fx.ds.Open();
    EXPECT_EQ(QStringLiteral("stop"), MessageOf([&] { fx.ds.Append(); }));
    EXPECT_EQ(dsBrowse, fx.ds.State());
    EXPECT_EQ(3, fx.ds.RecordCount());
    EXPECT_EQ(10, fx.souv->AsInteger());
}

// The refusal comes from the store, after BeforePost has passed. The insertion survives it, so
// changing the key from 10 to 13 and posting again completes the same record without a new Append.
TEST(Failure, RefusedStoreLeavesTheInsertionWithItsValues)
{
    Fixture fx;
    fx.ds.Open();
    fx.ds.Append();
    fx.empr->SetAsInteger(1);
    fx.souv->SetAsInteger(10);
    fx.esta->SetAsString("P");
    // While this text is set, the store raises it as its message; clearing it below lets the
    // second Post through.
    fx.ds.RefuseWith = QStringLiteral("UNIQUE constraint failed: NM_RUVEL.COD_EMPR");
    EXPECT_EQ(QStringLiteral("UNIQUE constraint failed: NM_RUVEL.COD_EMPR"), MessageOf([&] { fx.ds.Post(); }));
    EXPECT_EQ(dsInsert, fx.ds.State());
    EXPECT_EQ(10, fx.souv->AsInteger());
    EXPECT_EQ(3, fx.ds.RecordCount());
    EXPECT_FALSE(fx.log.contains("AfterPost"));
    fx.ds.RefuseWith.clear();
    fx.souv->SetAsInteger(13);
    fx.ds.Post();
    EXPECT_EQ(4, fx.ds.RecordCount());
    EXPECT_EQ(13, fx.souv->AsInteger());
}

// The message uses the display label, not the column name. BeforePost is in the log although the
// check fails, so the check comes after that event and a handler still has the chance to fill in
// the value.
TEST(Failure, RequiredFieldWithoutValueIsRefusedAtPost)
{
    Fixture fx;
    fx.ds.Open();
    fx.ds.Append();
    fx.empr->SetAsInteger(1);
    EXPECT_EQ(QStringLiteral("El campo 'Estado Solicitud' debe tener un valor"), MessageOf([&] { fx.ds.Post(); }));
    EXPECT_EQ(dsInsert, fx.ds.State());
    EXPECT_EQ(1, fx.empr->AsInteger());
    EXPECT_TRUE(fx.log.contains("BeforePost"));
}

struct RequiredCase {
    const char* name;
    QString value;
    // True expects the exception with the insertion left open and 3 rows; false expects a finished
    // post with 4.
    bool refused;
};

class RequiredText : public ::testing::TestWithParam<RequiredCase> { };

// A required text of blanks only (codes up to 32) counts as empty; any other character is a value.
TEST_P(RequiredText, BlanksOnlyAreNoValue)
{
    Fixture fx;
    fx.ds.Open();
    fx.ds.Append();
    fx.empr->SetAsInteger(1);
    fx.souv->SetAsInteger(20);
    fx.esta->SetAsString(GetParam().value);
    // MessageOf gives an empty string when nothing is raised, which is what the accepted cases
    // compare against.
    const QString message = MessageOf([&] { fx.ds.Post(); });
    if (GetParam().refused) {
        EXPECT_EQ(QStringLiteral("El campo 'Estado Solicitud' debe tener un valor"), message);
        EXPECT_EQ(dsInsert, fx.ds.State());
        EXPECT_EQ(3, fx.ds.RecordCount());
    } else {
        EXPECT_EQ(QString(), message);
        EXPECT_EQ(dsBrowse, fx.ds.State());
        EXPECT_EQ(4, fx.ds.RecordCount());
    }
}

// Space is code 32 and tab is 9, so both are blanks. The no-break space is code 160, above the
// limit, and counts as a value even though it looks empty on screen.
INSTANTIATE_TEST_SUITE_P(Failure, RequiredText,
                         ::testing::Values(RequiredCase {"Blank", QStringLiteral(" "), true},
                                           RequiredCase {"Tab", QStringLiteral("\t"), true},
                                           RequiredCase {"Letter", QStringLiteral("A"), false},
                                           RequiredCase {"NoBreakSpace", QStringLiteral("\u00A0"), false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The row leaves the dataset only once the store has accepted the deletion, so a refusal keeps
// both the count and the current record.
TEST(Failure, RefusedDeleteKeepsTheRow)
{
    Fixture fx;
    fx.ds.Open();
    fx.ds.RefuseWith = QStringLiteral("refused");
    EXPECT_EQ(QStringLiteral("refused"), MessageOf([&] { fx.ds.Delete(); }));
    EXPECT_EQ(3, fx.ds.RecordCount());
    EXPECT_EQ(10, fx.souv->AsInteger());
}

// AfterPost comes too late to undo anything: its exception reaches the caller of Post, yet the row
// is stored, the state is browse and the new "A" stays.
TEST(Failure, AfterPostFailureKeepsThePostedRow)
{
    Fixture fx;
    fx.ds.AfterPost = [](TDataSet*) { throw Exception(QStringLiteral("Error al insertar la novedad. ")); };
    fx.ds.Open();
    fx.ds.Edit();
    fx.esta->SetAsString("A");
    EXPECT_EQ(QStringLiteral("Error al insertar la novedad. "), MessageOf([&] { fx.ds.Post(); }));
    EXPECT_EQ(dsBrowse, fx.ds.State());
    EXPECT_EQ(QStringLiteral("A"), fx.esta->AsString());
    EXPECT_EQ(1u, fx.ds.Stored.size());
}

// An exception in BeforeOpen ends Open before the dataset becomes active, so no Close is needed
// afterwards.
TEST(Failure, BeforeOpenLeavesTheDatasetClosed)
{
    Fixture fx;
    fx.ds.BeforeOpen = [](TDataSet*) { throw Exception(QStringLiteral("no")); };
    EXPECT_EQ(QStringLiteral("no"), MessageOf([&] { fx.ds.Open(); }));
    EXPECT_FALSE(fx.ds.Active());
}

// ---------------------------------------------------------------- navigation and editing

TEST(Navigation, BofEofRecNo)
{
    Fixture fx;
    fx.ds.Open();
    EXPECT_TRUE(fx.ds.Bof());
    EXPECT_FALSE(fx.ds.Eof());
    EXPECT_EQ(1, fx.ds.RecNo());
    fx.ds.Next();
    fx.ds.Next();
    EXPECT_EQ(3, fx.ds.RecNo());
    EXPECT_FALSE(fx.ds.Eof());
    // Standing on the last row is not yet Eof. Only a Next that finds no further row sets it, and
    // the cursor stays on record 3. This is what lets a First, Eof, Next loop visit the last row.
    fx.ds.Next();
    EXPECT_TRUE(fx.ds.Eof());
    EXPECT_EQ(3, fx.ds.RecNo());
    EXPECT_EQ(12, fx.souv->AsInteger());
    fx.ds.Prior();
    EXPECT_FALSE(fx.ds.Eof());
    EXPECT_EQ(11, fx.souv->AsInteger());
    fx.ds.First();
    // The same rule backwards: Prior on the first row leaves the cursor there and Bof true.
    fx.ds.Prior();
    EXPECT_TRUE(fx.ds.Bof());
    EXPECT_EQ(10, fx.souv->AsInteger());
    // Record numbers start at 1, so 3 is the row with RMT_SOUV 12.
    fx.ds.SetRecNo(3);
    EXPECT_EQ(12, fx.souv->AsInteger());
    // Last sets Eof at once, unlike reaching the same row with Next.
    fx.ds.Last();
    EXPECT_TRUE(fx.ds.Eof());
    EXPECT_EQ(QList<int>({10, 11, 12}), fx.Keys());
}

// Without rows Bof and Eof are both true, RecNo is 0 and fields read as null. Delete raises
// instead of doing nothing, so callers should test IsEmpty first.
TEST(Navigation, EmptyDataset)
{
    Fixture fx;
    fx.ds.SourceRows.clear();
    fx.ds.Open();
    EXPECT_TRUE(fx.ds.IsEmpty());
    EXPECT_TRUE(fx.ds.Bof());
    EXPECT_TRUE(fx.ds.Eof());
    EXPECT_EQ(0, fx.ds.RecNo());
    EXPECT_EQ(0, fx.ds.RecordCount());
    EXPECT_TRUE(fx.souv->IsNull());
    EXPECT_EQ(QStringLiteral("No se puede realizar esta operación en un conjunto de datos vacío"),
              MessageOf([&] { fx.ds.Delete(); }));
}

// Moves and insertions raise on a closed dataset, while RecordCount and IsEmpty can still be asked
// and answer 0 and true.
TEST(Navigation, ClosedDatasetRefusesMoves)
{
    Fixture fx;
    EXPECT_EQ(QStringLiteral("No se puede realizar esta operación en un conjunto de datos cerrado"),
              MessageOf([&] { fx.ds.Next(); }));
    EXPECT_EQ(QStringLiteral("No se puede realizar esta operación en un conjunto de datos cerrado"),
              MessageOf([&] { fx.ds.Append(); }));
    EXPECT_EQ(0, fx.ds.RecordCount());
    EXPECT_TRUE(fx.ds.IsEmpty());
}

TEST(Editing, InsertGoesBeforeTheCurrentRecord)
{
    Fixture fx;
    fx.ds.Open();
    fx.ds.Next();
    fx.ds.Insert();
    // Display rows count from 0 and include the pending record, so it shows at index 1 of 4. After
    // Post the same place is RecNo 2, which counts from 1.
    EXPECT_EQ(1, fx.ds.DisplayCurrentRow());
    EXPECT_EQ(4, fx.ds.DisplayRowCount());
    EXPECT_FALSE(fx.ds.IsEmpty());
    fx.empr->SetAsInteger(5);
    fx.souv->SetAsInteger(50);
    fx.esta->SetAsString("P");
    fx.ds.Post();
    EXPECT_EQ(2, fx.ds.RecNo());
    EXPECT_EQ(QList<int>({10, 50, 11, 12}), fx.Keys());
}

TEST(Editing, AppendGoesAtTheEnd)
{
    Fixture fx;
    fx.ds.Open();
    fx.ds.Append();
    // Index 3 counted from 0, the place after the three existing rows.
    EXPECT_EQ(3, fx.ds.DisplayCurrentRow());
    EXPECT_TRUE(fx.souv->IsNull());
    fx.empr->SetAsInteger(5);
    fx.souv->SetAsInteger(50);
    fx.esta->SetAsString("P");
    fx.ds.Post();
    EXPECT_EQ(4, fx.ds.RecNo());
    EXPECT_EQ(QList<int>({10, 11, 12, 50}), fx.Keys());
}

// The store receives both versions of the row: 200 as it was before Edit and 250 as posted. The
// old row must be saved when editing starts, since the field already returns the new value by the
// time of Post.
TEST(Editing, EditStoresTheOldAndNewRow)
{
    Fixture fx;
    fx.ds.Open();
    fx.ds.Next();
    fx.ds.Edit();
    fx.saldo->SetAsFloat(250);
    EXPECT_TRUE(fx.ds.Modified());
    fx.ds.Post();
    ASSERT_EQ(1u, fx.ds.Stored.size());
    EXPECT_EQ(Variant(200.0), fx.ds.Stored[0].OldRow[3]);
    EXPECT_EQ(Variant(250.0), fx.ds.Stored[0].NewRow[3]);
    EXPECT_EQ(250.0, fx.saldo->AsFloat());
    EXPECT_EQ(2, fx.ds.RecNo());
}

// No row follows the deleted one, so the cursor falls back to the row before it, RMT_SOUV 11. The
// store gets the deleted values in OldRow.
TEST(Editing, DeleteOfTheLastRowMakesThePreviousCurrent)
{
    Fixture fx;
    fx.ds.Open();
    fx.ds.Last();
    fx.ds.Delete();
    EXPECT_EQ(2, fx.ds.RecordCount());
    EXPECT_EQ(11, fx.souv->AsInteger());
    EXPECT_EQ(TMemoryDataSet::TRecordChange::Delete, fx.ds.Stored[0].Change);
    EXPECT_EQ(Variant(int32_t(12)), fx.ds.Stored[0].OldRow[1]);
}

// There is no record to edit, so Edit starts an insertion; code that calls Edit must not assume
// the state is dsEdit afterwards.
TEST(Editing, EditOfAnEmptyDatasetInserts)
{
    Fixture fx;
    fx.ds.SourceRows.clear();
    fx.ds.Open();
    fx.ds.Edit();
    EXPECT_EQ(dsInsert, fx.ds.State());
}

TEST(Editing, RefreshKeepsTheCurrentRecordByKey)
{
    Fixture fx;
    fx.ds.Open();
    fx.ds.Last();
    // The extra row in front shifts all others by one. Keeping the position would land on RMT_SOUV
    // 11, so ending on 12 at record 4 shows that the key was used.
    fx.ds.SourceRows.insert(fx.ds.SourceRows.begin(),
                            {Variant(int16_t(0)), Variant(int32_t(9)), Variant("P"), Variant(1.0)});
    // After the insertion above, index 3 is the row with RMT_SOUV 12, and column 3 is SAL_NUEV.
    fx.ds.SourceRows[3][3] = Variant(333.0);
    fx.ds.Refresh();
    EXPECT_EQ(4, fx.ds.RecordCount());
    EXPECT_EQ(12, fx.souv->AsInteger());
    EXPECT_EQ(333.0, fx.saldo->AsFloat());
    EXPECT_EQ(4, fx.ds.RecNo());
}

// ---------------------------------------------------------------- binding of fields to columns

TEST(Binding, PersistentFieldsBindByNameIgnoringCaseAndSkipExtraColumns)
{
    TMemoryDataSet ds;
    auto* saldo = new TFloatField(&ds, QStringLiteral("sal_nuev"));
    ds.SourceColumns = {{"COD_EMPR", ftSmallint}, {"SAL_NUEV", ftFloat}};
    ds.SourceRows = {{Variant(int16_t(4)), Variant(12.5)}};
    ds.Open();
    // Once one field has been created by hand, columns without a field are skipped and no field is
    // made for them: one field for two columns.
    EXPECT_EQ(1, ds.FieldCount());
    EXPECT_EQ(12.5, saldo->AsFloat());
    EXPECT_EQ(nullptr, ds.FindField(QStringLiteral("COD_EMPR")));
}

TEST(Binding, PersistentFieldWithoutColumnFailsTheOpen)
{
    TMemoryDataSet ds;
    // The pointer is not kept because only the registration with the dataset matters here.
    new TStringField(&ds, QStringLiteral("EST_SOLI"), 1);
    ds.SourceColumns = {{"COD_EMPR", ftSmallint}};
    ds.SourceRows = {{Variant(int16_t(4))}};
    EXPECT_EQ(QStringLiteral("No se encontró el campo 'EST_SOLI'"), MessageOf([&] { ds.Open(); }));
    EXPECT_FALSE(ds.Active());
}

// Fields made by Open live only until Close, after which the count is 0 and lookups by name raise.
// Look them up again after each Open. The MAXIMO column has type ftUnknown and still gets a field
// that can be read as an integer.
TEST(Binding, WithoutPersistentFieldsTheColumnsMakeTheFields)
{
    TMemoryDataSet ds;
    ds.SourceColumns = {
        {"LOG_IDFL", ftString, 50}, {"MAXIMO", ftUnknown}, {"FEC_REAL", ftDateTime}, {"COD_CONC", ftSmallint}};
    ds.SourceRows = {
        {Variant("RAD-1"), Variant(int64_t(7)), Variant(TDateTime::EncodeDate(2024, 1, 31)), Variant(int16_t(3))}};
    ds.Open();
    ASSERT_EQ(4, ds.FieldCount());
    EXPECT_EQ(ftString, ds.Fields()[0]->DataType());
    EXPECT_EQ(50, ds.Fields()[0]->Size());
    EXPECT_EQ(QStringLiteral("RAD-1"), ds.FieldByName("log_idfl")->AsString());
    EXPECT_EQ(7, ds.FieldByName("MAXIMO")->AsInteger());
    EXPECT_EQ(TDateTime::EncodeDate(2024, 1, 31).Val, ds.FieldByName("FEC_REAL")->AsDateTime().Val);
    EXPECT_EQ(3, ds.FieldByName("COD_CONC")->AsInteger());
    ds.Close();
    EXPECT_EQ(0, ds.FieldCount());
    EXPECT_EQ(QStringLiteral("No se encontró el campo 'MAXIMO'"), MessageOf([&] { ds.FieldByName("MAXIMO"); }));
}

TEST(Binding, FieldsCannotBeAddedToAnOpenDataset)
{
    Fixture fx;
    fx.ds.Open();
    // The field constructor itself raises, so no object is created and the field list of the open
    // dataset stays as it was.
    EXPECT_EQ(QStringLiteral("No se puede realizar esta operación en un conjunto de datos abierto"),
              MessageOf([&] { new TStringField(&fx.ds, QStringLiteral("X"), 1); }));
}

// ---------------------------------------------------------------- the local client dataset

TEST(ClientDataSet, CreateAppendPostKeepsTheRowsInOrder)
{
    TClientDataSet cds(QStringLiteral("CdsEstado"));
    cds.FieldDefs().Add(QStringLiteral("COD_ESTA"), ftString, 1);
    cds.FieldDefs().Add(QStringLiteral("NOM_ESTA"), ftString, 60);
    // Turns the definitions into fields and leaves the dataset open and empty, so Append can
    // follow without Open.
    cds.CreateDataSet();
    const std::vector<std::pair<QString, QString>> states = {
        {"P", "Pendiente"}, {"A", "Aprobado"}, {"N", "Rechazado"}, {"I", "Inactivo"}};
    for (const auto& [code, name] : states) {
        cds.Append();
        cds.Fields()[0]->SetAsVariant(Variant(code));
        cds.Fields()[1]->SetAsVariant(Variant(name));
        cds.Post();
    }
    EXPECT_EQ(4, cds.RecordCount());
    QStringList seen;
    for (cds.First(); !cds.Eof(); cds.Next())
        seen << cds.FieldByName("COD_ESTA")->AsString() + u'=' + cds.FieldByName("NOM_ESTA")->AsString();
    EXPECT_EQ(QStringList({"P=Pendiente", "A=Aprobado", "N=Rechazado", "I=Inactivo"}), seen);
    // The loop above ended at the last row and "N" lies before it, so Locate must search the whole
    // dataset, not only forward from the cursor.
    EXPECT_TRUE(cds.Locate("COD_ESTA", Variant("N")));
    EXPECT_EQ(QStringLiteral("Rechazado"), cds.FieldByName("NOM_ESTA")->AsString());
}

// With no field definitions, the field created by hand supplies the structure. Its size of 1 also
// limits the value: "PX" is cut to "P" without an error.
TEST(ClientDataSet, CreateFromPersistentFields)
{
    TClientDataSet cds;
    auto* code = new TStringField(&cds, QStringLiteral("COD_ESTA"), 1);
    cds.CreateDataSet();
    cds.Append();
    code->SetAsString(QStringLiteral("PX"));
    cds.Post();
    EXPECT_EQ(QStringLiteral("P"), code->AsString());
}

// Definitions alone do not make Open work; a dataset with no provider and no data has to be
// started with CreateDataSet.
TEST(ClientDataSet, OpenWithoutProviderIsRefused)
{
    TClientDataSet cds;
    cds.FieldDefs().Add(QStringLiteral("A"), ftInteger);
    EXPECT_EQ(QStringLiteral("Falta el proveedor de datos o el paquete de datos"), MessageOf([&] { cds.Open(); }));
    EXPECT_FALSE(cds.Active());
}

// Setting the command text rebuilds the parameter list from its colon markers in order of
// appearance, and an empty text clears it. Assign values only after the text is set.
TEST(ClientDataSet, CommandTextMakesOneParameterPerMarker)
{
    TClientDataSet cds;
    cds.SetCommandText(
        QStringLiteral(" SELECT LOG_IDFL, LOG_USCO FROM GN_LOGFI  WHERE COD_EMPR = :P_COD_EMPR  AND "
                       "COD_EMPL = :P_COD_EMPL  AND RMT_REGI = :P_RMT_REGI  AND COD_PROG = :P_COD_PROG "));
    ASSERT_EQ(4, cds.Params().Count());
    // The lookup ignores case. P_COD_PROG is the fourth marker, hence index 3 below, and assigning
    // a string also sets the parameter's type to ftString.
    cds.ParamByName(QStringLiteral("p_cod_prog")).SetAsString(QStringLiteral("VNmRuvel"));
    EXPECT_EQ(ftString, cds.Params().Items(3).DataType);
    cds.SetCommandText(QString());
    EXPECT_EQ(0, cds.Params().Count());
    EXPECT_EQ(QStringLiteral("No se encontró el parámetro 'P_COD_PROG'"),
              MessageOf([&] { cds.ParamByName("P_COD_PROG"); }));
}

}  // namespace
