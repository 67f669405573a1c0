// Data sources and data links: what a control bound to a dataset is told, and when.

#include "MemoryDataSet.h"

#include "platform/data/TDataLink.h"
#include "platform/data/TDataSource.h"
#include "platform/data/TIntegerField.h"
#include "platform/data/TStringField.h"

#include <gtest/gtest.h>

namespace {

// The enum value is the index into the table, so the names must stand in the order of the
// enumerators of TDataSetState, and a new state needs its name here too.
const char* StateName(TDataSetState s)
{
    static const char* const kNames[] = {"Inactive", "Browse", "Edit", "Insert", "CalcFields"};
    return kNames[int(s)];
}

// Turns each overridden notification into one line of text, so a test can compare the whole
// sequence, order included, with a single list.
class RecordingLink : public TDataLink {
public:
    QStringList log;

protected:
    // Asks only the link, not DataSet(): this notification also comes while the dataset is being
    // destroyed.
    void ActiveChanged() override { log << QStringLiteral("Active %1").arg(Active() ? "on" : "off"); }
    void StateChanged() override { log << QStringLiteral("State %1").arg(StateName(DataSet()->State())); }
    void DataSetChanged() override
    {
        log << QStringLiteral("Changed rows=%1 current=%2")
                   .arg(DataSet()->DisplayRowCount())
                   .arg(DataSet()->DisplayCurrentRow());
    }
    void DataSetScrolled() override
    {
        log << QStringLiteral("Scrolled current=%1").arg(DataSet()->DisplayCurrentRow());
    }
    void RecordChanged(TField* field) override
    {
        log << QStringLiteral("Record %1").arg(field ? field->FieldName() : "*");
    }
    void UpdateData() override { log << QStringLiteral("UpdateData"); }
};

// The dataset is declared first because the fields and the source take its address when they are
// built; it is also destroyed after the source.
struct Fixture {
    TMemoryDataSet ds;
    TIntegerField* key = new TIntegerField(&ds, QStringLiteral("RMT_SOUV"));
    TStringField* esta = new TStringField(&ds, QStringLiteral("EST_SOLI"), 1);
    TDataSource source {&ds};
    QStringList events;

    Fixture()
    {
        ds.SourceColumns = {{"RMT_SOUV", ftInteger}, {"EST_SOLI", ftString, 1}};
        ds.SourceRows = {{Variant(int32_t(1)), Variant("P")}, {Variant(int32_t(2)), Variant("A")}};
        // The handlers capture this, so a Fixture must stay where it was built and not be copied
        // or moved.
        source.OnDataChange = [this](TDataSource* sender, TField* field) {
            EXPECT_EQ(&source, sender);
            events << QStringLiteral("DataChange %1").arg(field ? field->FieldName() : "-");
        };
        source.OnStateChange = [this](TDataSource* sender) {
            events << QStringLiteral("StateChange %1").arg(StateName(sender->State()));
        };
    }
};

TEST(DataSource, ReportsOpenMovesEditsAndClose)
{
    Fixture fx;
    fx.ds.Open();
    fx.ds.Next();
    fx.ds.Edit();
    fx.esta->SetAsString("N");
    fx.ds.Post();
    fx.ds.Close();
    // By call: Open() gives the first two entries, Next() one, Edit() two, the write to EST_SOLI
    // one that names the field, Post() two and Close() the last.
    EXPECT_EQ(QStringList({"StateChange Browse", "DataChange -", "DataChange -", "StateChange Edit", "DataChange -",
                           "DataChange EST_SOLI", "StateChange Browse", "DataChange -", "StateChange Inactive"}),
              fx.events);
}

TEST(DataSource, StateFollowsTheDatasetWhileEnabled)
{
    Fixture fx;
    EXPECT_EQ(dsInactive, fx.source.State());
    fx.ds.Open();
    EXPECT_EQ(dsBrowse, fx.source.State());
    fx.source.SetEnabled(false);
    EXPECT_EQ(dsInactive, fx.source.State());
    // Drops what opening and disabling reported, so the empty list below speaks for Next() alone.
    fx.events.clear();
    fx.ds.Next();
    EXPECT_EQ(QStringList(), fx.events);
    // The dataset stayed open all the while, so enabling is enough to get dsBrowse back without
    // another Open().
    fx.source.SetEnabled(true);
    EXPECT_EQ(dsBrowse, fx.source.State());
    fx.source.SetDataSet(nullptr);
    EXPECT_EQ(dsInactive, fx.source.State());
}

TEST(DataLink, SeesEveryKindOfChange)
{
    Fixture fx;
    RecordingLink grid, edit;
    grid.SetDataSource(&fx.source);
    edit.SetDataSource(&fx.source);
    fx.ds.Open();
    fx.ds.Next();
    fx.ds.Append();
    fx.key->SetAsInteger(3);
    fx.ds.Post();
    fx.ds.Close();
    // The first line comes from binding to a source whose dataset is still closed. Post() asks for
    // UpdateData before the state leaves Insert, while a control can still write its pending text
    // into the field.
    const QStringList expected = {"Active off",
                                  "Active on",
                                  "State Browse",
                                  "Changed rows=2 current=0",
                                  "Scrolled current=1",
                                  "State Insert",
                                  "Changed rows=3 current=2",
                                  "Record RMT_SOUV",
                                  "UpdateData",
                                  "State Browse",
                                  "Changed rows=3 current=2",
                                  "Active off",
                                  "State Inactive"};
    EXPECT_EQ(expected, grid.log);
    EXPECT_EQ(expected, edit.log);
}

TEST(DataLink, UnboundLinkHearsNothing)
{
    Fixture fx;
    RecordingLink link;
    link.SetDataSource(&fx.source);
    link.SetDataSource(nullptr);
    link.log.clear();
    fx.ds.Open();
    EXPECT_EQ(QStringList(), link.log);
}

TEST(DataLink, DestroyedDatasetLeavesTheLinkInactive)
{
    // Declared before the source and the dataset, so it is destroyed last and is still there to
    // hear the dataset go.
    RecordingLink link;
    TDataSource source;
    {
        TMemoryDataSet ds;
        ds.SourceColumns = {{"A", ftInteger}};
        source.SetDataSet(&ds);
        link.SetDataSource(&source);
        ds.Open();
        EXPECT_TRUE(link.Active());
        // Leaves only what the end of this block causes. Destroying the open dataset gives a
        // single line, whereas Close() also reports State Inactive.
        link.log.clear();
    }
    // The link hears that its source went inactive, so a grid drops its rows.
    EXPECT_EQ(QStringList {QStringLiteral("Active off")}, link.log);
    EXPECT_EQ(nullptr, source.DataSet());
    EXPECT_FALSE(link.Active());
    EXPECT_EQ(dsInactive, source.State());
}

}  // namespace
