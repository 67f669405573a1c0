// SClientDataSet against an application server of the test's own: what an open asks of the
// provider, how the remote server is found, and what a post or a delete sends.

#include "FakeAppServer.h"

#include "platform/components/SClientDataSet.h"
#include "platform/components/SDCOMConnection.h"
#include "platform/data/TFloatField.h"
#include "platform/data/TIntegerField.h"
#include "platform/data/TSmallintField.h"
#include "platform/data/TStringField.h"
#include "support/QtPrinters.h"
#include "support/ExceptionMessage.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

// The answer most tests open with. The last flag of a column marks it as key, which later shows up
// as "key" in the Describe texts. The rows are chosen for their edges: the middle one has company
// 0 for the filter test and a null ACT_USUA, and the last one has a null SAL_NUEV.
TDataPacket Payments()
{
    TDataPacket p;
    p.Columns = {{"COD_EMPR", ftSmallint, 0, true, true},
                 {"RMT_SOUV", ftInteger, 0, true, true},
                 {"EST_SOLI", ftFixedChar, 1, true, false},
                 {"SAL_NUEV", ftFloat, 0, false, false},
                 {"ACT_USUA", ftString, 8, false, false}};
    p.Rows = {{Variant(int16_t(1)), Variant(int32_t(10)), Variant("P"), Variant(100.0), Variant("ana")},
              {Variant(int16_t(0)), Variant(int32_t(11)), Variant("A"), Variant(200.0), Variant::Null()},
              {Variant(int16_t(2)), Variant(int32_t(12)), Variant("N"), Variant::Null(), Variant("luis")}};
    return p;
}

// A dataset wired to the fake server through a connection, ready to open. Tests change what they
// need before calling Open.
struct Fixture {
    std::shared_ptr<FakeAppServer> server = std::make_shared<FakeAppServer>();
    SDCOMConnection connection {QStringLiteral("FrmPrueba.DCOMCnction")};
    // Declared after the connection, so it is destroyed first and never outlives it.
    SClientDataSet qry {QStringLiteral("QryNmRuvel")};

    Fixture()
    {
        server->Answer = Payments();
        connection.SetAppServer(server);
        qry.SetRemoteServer(&connection);
        qry.SetProviderName(QStringLiteral("DtsPNmRuvel"));
        qry.SetSMainTable(QStringLiteral("NM_RUVEL"));
        qry.SetCommandText(QStringLiteral("SELECT * FROM NM_RUVEL\n"));
    }
};

// Writes one field as "NAME key modified old->new", for example "SAL_NUEV modified 200->250".
// "empty" means that side has no value at all, as the old side of an insertion or the new side of
// a delete; "null" is a real null. IsEmpty is tested first to keep the two apart.
QString Describe(const TUpdateValue& v)
{
    // All the values go to a single arg call, which replaces the markers in one pass, so a value
    // that itself contains "%1" would not be expanded.
    return QStringLiteral("%1%2%3 %4->%5")
        .arg(v.Name, v.InKey ? QStringLiteral(" key") : QString(), v.Modified ? QStringLiteral(" modified") : QString(),
             v.OldValue.IsEmpty()      ? QStringLiteral("empty")
                 : v.OldValue.IsNull() ? QStringLiteral("null")
                                       : v.OldValue.AsString(),
             v.NewValue.IsEmpty()      ? QStringLiteral("empty")
                 : v.NewValue.IsNull() ? QStringLiteral("null")
                                       : v.NewValue.AsString());
}

// Keeps the order of the request, so a comparison also checks the order in which the fields are
// sent.
QStringList Describe(const TUpdateRequest& r)
{
    QStringList out;
    for (const TUpdateValue& v : r.Fields) out << Describe(v);
    return out;
}

// ---------------------------------------------------------------- opening

TEST(SClientDataSet, OpenSendsTheStatementAndTheParameters)
{
    Fixture fx;
    fx.qry.SetProviderName(QStringLiteral("DtsPNmEmple"));
    fx.qry.SetCommandText(
        QStringLiteral("SELECT * FROM NM_CONTR WHERE COD_EMPL = :P_COD_EMPL AND COD_EMPR = :P_COD_EMPR"));
    // The setter decides the type that is sent: SetAsFloat gives "79123456:Float" and SetAsInteger
    // gives "1:Integer".
    fx.qry.ParamByName(QStringLiteral("P_COD_EMPL")).SetAsFloat(79123456);
    fx.qry.ParamByName(QStringLiteral("P_COD_EMPR")).SetAsInteger(1);
    fx.qry.Open();
    ASSERT_EQ(1u, fx.server->Opens.size());
    EXPECT_EQ(QStringLiteral("DtsPNmEmple"), fx.server->Opens[0].Provider);
    EXPECT_EQ(QStringLiteral("SELECT * FROM NM_CONTR WHERE COD_EMPL = :P_COD_EMPL AND COD_EMPR = :P_COD_EMPR"),
              fx.server->Opens[0].CommandText);
    EXPECT_EQ(QStringList({"P_COD_EMPL=79123456:Float", "P_COD_EMPR=1:Integer"}), fx.server->Opens[0].Params);
    // The fake returns its fixed answer whatever the statement says, so these are the three
    // payment rows.
    EXPECT_EQ(3, fx.qry.RecordCount());
    EXPECT_EQ(QStringLiteral("ana"), fx.qry.FieldByName("ACT_USUA")->AsString());
}

TEST(SClientDataSet, ReopenAsksTheServerEachTime)
{
    Fixture fx;
    fx.qry.SetCommandText(QStringLiteral("SELECT X FROM T WHERE A = :P_A"));
    for (int i = 1; i <= 3; ++i) {
        // On the first pass the dataset is not open yet, so this also checks that closing a closed
        // dataset does no harm.
        fx.qry.Close();
        fx.qry.ParamByName(QStringLiteral("P_A")).SetAsInteger(i);
        fx.qry.Open();
    }
    ASSERT_EQ(3u, fx.server->Opens.size());
    // Index 2 is the third open. It must carry the value set just before it, not one kept from an
    // earlier pass.
    EXPECT_EQ(QStringList({"P_A=3:Integer"}), fx.server->Opens[2].Params);
}

TEST(SClientDataSet, PersistentFieldsAndTheFilter)
{
    Fixture fx;
    // Fields created before the open limit the dataset to those columns: FieldCount is 2 although
    // the answer has five.
    auto* empr = new TSmallintField(&fx.qry, QStringLiteral("COD_EMPR"));
    auto* esta = new TStringField(&fx.qry, QStringLiteral("EST_SOLI"), 1);
    fx.qry.SetFilter(QStringLiteral("COD_EMPR > 0"));
    fx.qry.SetFiltered(true);
    fx.qry.Open();
    EXPECT_EQ(2, fx.qry.FieldCount());
    EXPECT_EQ(2, fx.qry.RecordCount());
    QStringList seen;
    // Navigation skips the filtered row, so the walk gives "1P" and "2N" and never the company 0
    // record.
    for (fx.qry.First(); !fx.qry.Eof(); fx.qry.Next()) seen << empr->AsString() + esta->AsString();
    EXPECT_EQ(QStringList({"1P", "2N"}), seen);
    EXPECT_TRUE(empr->ProviderFlags() & pfInKey);  // the provider marks the key
}

// ---------------------------------------------------------------- the remote server

TEST(SClientDataSet, NamedRemoteServerResolvesOnceItExists)
{
    auto server = std::make_shared<FakeAppServer>();
    server->Answer = Payments();
    SClientDataSet qry(QStringLiteral("QryNmRuvel"));
    qry.SetProviderName(QStringLiteral("DtsPNmRuvel"));
    qry.SetRemoteServerName(QStringLiteral("FrmNmRuvel.DCOMCnction"));
    // Setting a name nobody has yet is not an error. Only the open fails, with the name in its
    // message, and it leaves the dataset inactive.
    EXPECT_EQ(nullptr, qry.RemoteServer());
    EXPECT_EQ(QStringLiteral("No se encontró el servidor remoto 'FrmNmRuvel.DCOMCnction'"),
              MessageOf([&] { qry.Open(); }));
    EXPECT_FALSE(qry.Active());
    {
        // The inner scope ends the connection's life before the last checks. The dataset is closed
        // inside it, so it is not open when its connection goes.
        SDCOMConnection connection(QStringLiteral("FrmNmRuvel.DCOMCnction"));
        connection.SetAppServer(server);
        EXPECT_EQ(&connection, qry.RemoteServer());
        qry.Open();
        EXPECT_EQ(3, qry.RecordCount());
        qry.Close();
    }
    // The name survives the connection: the dataset goes back to waiting, and the open fails with
    // the same message as at the start.
    EXPECT_EQ(nullptr, qry.RemoteServer());
    EXPECT_EQ(QStringLiteral("No se encontró el servidor remoto 'FrmNmRuvel.DCOMCnction'"),
              MessageOf([&] { qry.Open(); }));
}

// A name resolves to the first connection of that name made after it was set, and stays there
// when a later one of the same name comes; it is looked up by name again once that one is gone.
TEST(SClientDataSet, ANamedConnectionIsKeptOnceResolved)
{
    const QString name = QStringLiteral("FrmNmRuvel.DCOMCnction");
    SClientDataSet older;
    older.SetRemoteServerName(name);
    // Spelt in lower case on purpose: names are matched without regard to case.
    auto first = std::make_unique<SDCOMConnection>(QStringLiteral("frmnmruvel.dcomcnction"));
    SClientDataSet newer;
    newer.SetRemoteServerName(name);  // set while the first exists: waits for a connection made later
    SDCOMConnection second(name);
    // "second" has the same name but came later, so it does not displace the connection "older"
    // already resolved to.
    EXPECT_EQ(first.get(), older.RemoteServer());
    EXPECT_EQ(&second, newer.RemoteServer());

    first.reset();
    // With the first gone, the lookup finds the one surviving connection of that name.
    EXPECT_EQ(&second, older.RemoteServer());  // by name again
    SDCOMConnection third(name);
    // Finding "second" by lookup did not bind "older" to it, so the next connection made takes
    // over. "newer" was bound to "second" when that one was created and stays there.
    EXPECT_EQ(&third, older.RemoteServer());  // and resolved to the next one made
    EXPECT_EQ(&second, newer.RemoteServer());

    older.SetRemoteServerName(QStringLiteral("Otra.DCOMCnction"));
    // A new name drops the binding to "third", even though that connection still exists.
    EXPECT_EQ(nullptr, older.RemoteServer());
}

TEST(SClientDataSet, DestroyedConnectionIsNoLongerUsed)
{
    SClientDataSet qry;
    qry.SetProviderName(QStringLiteral("DtsPNmRuvel"));
    {
        SDCOMConnection connection;
        // Set by pointer and without a name, so once the connection is destroyed there is nothing
        // to look up again.
        qry.SetRemoteServer(&connection);
        EXPECT_EQ(&connection, qry.RemoteServer());
    }
    EXPECT_EQ(nullptr, qry.RemoteServer());
    // With no server name to report, the open fails with the general message for a missing
    // provider, even though the provider name is set.
    EXPECT_EQ(QStringLiteral("Falta el proveedor de datos o el paquete de datos"), MessageOf([&] { qry.Open(); }));
}

TEST(SClientDataSet, WithoutProviderNameOpenIsRefused)
{
    Fixture fx;
    fx.qry.SetProviderName(QString());
    EXPECT_EQ(QStringLiteral("Falta el proveedor de datos o el paquete de datos"), MessageOf([&] { fx.qry.Open(); }));
    // The refusal comes before the server is asked for anything.
    EXPECT_TRUE(fx.server->Opens.empty());
}

TEST(SClientDataSet, ServerErrorFailsTheOpen)
{
    // Only the fetch is replaced; the rest of the fake stays as it is.
    struct Failing : FakeAppServer {
        TDataPacket GetRecords(const QString&, const QString&, const TParams&) override
        {
            throw EDatabaseError(QStringLiteral("no such table: NM_RUVELX"));
        }
    };
    Fixture fx;
    // Replaces the server the fixture connected. fx.server still exists but is no longer the one
    // being asked.
    fx.connection.SetAppServer(std::make_shared<Failing>());
    // The server's text reaches the caller unchanged, and the dataset must not be left half open.
    EXPECT_EQ(QStringLiteral("no such table: NM_RUVELX"), MessageOf([&] { fx.qry.Open(); }));
    EXPECT_FALSE(fx.qry.Active());
}

// ---------------------------------------------------------------- posting and deleting

TEST(SClientDataSet, PostOfAnInsertionSendsEveryFieldAsNew)
{
    Fixture fx;
    fx.qry.Open();
    QStringList order;
    // Notes how many updates the server held when the event ran. "after 1 update(s)" proves that
    // the row is sent before AfterPost.
    fx.qry.AfterPost = [&](TDataSet*) {
        order << QStringLiteral("AfterPost after %1 update(s)").arg(fx.server->Updates.size());
    };
    fx.qry.Append();
    fx.qry.FieldByName("COD_EMPR")->SetAsInteger(3);
    fx.qry.FieldByName("RMT_SOUV")->SetAsInteger(30);
    fx.qry.FieldByName("EST_SOLI")->SetAsString("P");
    fx.qry.Post();
    ASSERT_EQ(1u, fx.server->Updates.size());
    // A reference into the vector of updates, valid only until another update is recorded.
    const TUpdateRequest& r = fx.server->Updates[0];
    EXPECT_EQ(TUpdateKind::Insert, r.Kind);
    EXPECT_EQ(QStringLiteral("NM_RUVEL"), r.TableName);
    // An insertion has no old values, so the old side is empty throughout. Fields the test never
    // touched are still sent, as "modified empty->null".
    EXPECT_EQ(
        QStringList({"COD_EMPR key modified empty->3", "RMT_SOUV key modified empty->30", "EST_SOLI modified empty->P",
                     "SAL_NUEV modified empty->null", "ACT_USUA modified empty->null"}),
        Describe(r));
    EXPECT_EQ(QStringList({"AfterPost after 1 update(s)"}), order);
}

TEST(SClientDataSet, PostOfAnEditMarksOnlyTheChangedFields)
{
    Fixture fx;
    fx.qry.Open();
    // Moves to the second row: company 0, request 11, "A", 200 and a null user.
    fx.qry.Next();
    fx.qry.Edit();
    fx.qry.FieldByName("EST_SOLI")->SetAsString("A");  // the same value: not a change
    fx.qry.FieldByName("SAL_NUEV")->SetAsFloat(250);
    fx.qry.FieldByName("ACT_USUA")->SetAsString("pedro");
    fx.qry.Post();
    ASSERT_EQ(1u, fx.server->Updates.size());
    EXPECT_EQ(TUpdateKind::Modify, fx.server->Updates[0].Kind);
    // The whole record is sent, changed or not, so the server has the old values too. Only the two
    // fields whose value differs are marked modified.
    EXPECT_EQ(QStringList({"COD_EMPR key 0->0", "RMT_SOUV key 11->11", "EST_SOLI A->A", "SAL_NUEV modified 200->250",
                           "ACT_USUA modified null->pedro"}),
              Describe(fx.server->Updates[0]));
}

TEST(SClientDataSet, FieldsWithoutUpdateFlagAreNotWritten)
{
    Fixture fx;
    auto* empr = new TSmallintField(&fx.qry, QStringLiteral("COD_EMPR"));
    auto* souv = new TIntegerField(&fx.qry, QStringLiteral("RMT_SOUV"));
    auto* usua = new TStringField(&fx.qry, QStringLiteral("ACT_USUA"), 8);
    // A calculated field has no column in the answer, so it must never appear in a request.
    auto* calc = new TFloatField(&fx.qry, QStringLiteral("DtfNmbValMonto"), fkCalculated);
    (void)empr;
    (void)souv;
    (void)calc;
    // Replaces the flags, which leaves the field without pfInUpdate.
    usua->SetProviderFlags(pfInWhere);
    fx.qry.Open();
    fx.qry.Edit();
    usua->SetAsString("x");
    fx.qry.Post();
    // ACT_USUA was changed but is left out, and so is the calculated field. The request still goes
    // out with the two unmodified keys.
    EXPECT_EQ(QStringList({"COD_EMPR key 1->1", "RMT_SOUV key 10->10"}), Describe(fx.server->Updates[0]));
}

TEST(SClientDataSet, RefusedPostKeepsTheInsertionWithItsValues)
{
    Fixture fx;
    // Raises before the fake records the update, as a database refusing the row would.
    fx.server->OnApply = [](const TUpdateRequest&) {
        throw EUniqueViolation(QStringLiteral("UNIQUE constraint failed: NM_RUVEL.COD_EMPR"));
    };
    fx.qry.Open();
    bool afterPost = false;
    fx.qry.AfterPost = [&](TDataSet*) { afterPost = true; };
    fx.qry.Append();
    fx.qry.FieldByName("COD_EMPR")->SetAsInteger(1);
    fx.qry.FieldByName("RMT_SOUV")->SetAsInteger(10);
    fx.qry.FieldByName("EST_SOLI")->SetAsString("P");
    try {
        fx.qry.Post();
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(QStringLiteral("UNIQUE constraint failed: NM_RUVEL.COD_EMPR"), e.Message());
    }
    EXPECT_FALSE(afterPost);
    EXPECT_EQ(dsInsert, fx.qry.State());
    EXPECT_EQ(10, fx.qry.FieldByName("RMT_SOUV")->AsInteger());
    EXPECT_EQ(QStringLiteral("P"), fx.qry.FieldByName("EST_SOLI")->AsString());
    // The count stays at the three fetched rows: the pending insertion is not counted while it is
    // unposted.
    EXPECT_EQ(3, fx.qry.RecordCount());
}

TEST(SClientDataSet, DeleteRemovesOnTheServerThenLocally)
{
    Fixture fx;
    fx.qry.Open();
    // The last row has a null SAL_NUEV, so the request shows both kinds of absence: "null->empty"
    // is a null old value with no new one.
    fx.qry.Last();
    fx.qry.Delete();
    ASSERT_EQ(1u, fx.server->Updates.size());
    // A delete sends every field's old value and no new values.
    EXPECT_EQ(TUpdateKind::Delete, fx.server->Updates[0].Kind);
    EXPECT_EQ(QStringList({"COD_EMPR key 2->empty", "RMT_SOUV key 12->empty", "EST_SOLI N->empty",
                           "SAL_NUEV null->empty", "ACT_USUA luis->empty"}),
              Describe(fx.server->Updates[0]));
    EXPECT_EQ(2, fx.qry.RecordCount());
}

TEST(SClientDataSet, RefusedDeleteKeepsTheRow)
{
    Fixture fx;
    fx.server->OnApply = [](const TUpdateRequest&) {
        throw EDatabaseError(QStringLiteral("Registro no encontrado o modificado por otro usuario"));
    };
    fx.qry.Open();
    EXPECT_EQ(QStringLiteral("Registro no encontrado o modificado por otro usuario"),
              MessageOf([&] { fx.qry.Delete(); }));
    // The row leaves the local set only if the server accepts the delete.
    EXPECT_EQ(3, fx.qry.RecordCount());
}

// ---------------------------------------------------------------- the unit of work of a post

struct UnidadCaso {
    const char* name;
    const char* action;  // "insert", "edit" or "delete"
    bool callerUnit;  // the caller opened a unit first
    bool applyRefused;  // the server refuses the row
    bool eventFails;  // OnStoreRecord raises
    // Includes the "start" of a caller's own unit, since the fake notes every call whoever makes
    // it.
    QStringList units;  // what reached the server's unit of work
    QStringList events;  // OnStoreRecord (with the unit's state and the record's) and AfterPost
    QString message;  // of the failed post, "" when it stored
    TDataSetState state;  // afterwards
};
// GoogleTest finds this by the argument's type and prints the case name in failures instead of the
// raw bytes of the structure.
void PrintTo(const UnidadCaso& c, std::ostream* os)
{
    *os << c.name;
}

class SClientDataSetUnit : public ::testing::TestWithParam<UnidadCaso> { };

// One body for all the cases. A post that succeeds starts a unit, applies the row, runs
// OnStoreRecord, commits and then runs AfterPost; a failure in between rolls back. If the caller
// already has a unit open, the post works inside it and neither commits nor rolls back.
TEST_P(SClientDataSetUnit, RowAndWhatBelongsWithItCommitTogether)
{
    const UnidadCaso& c = GetParam();
    Fixture fx;
    fx.qry.Open();
    QStringList events;
    fx.qry.OnStoreRecord = [&](TDataSet* d) {
        // Records the state seen from inside the event. The unit must be open and the record still
        // in insert or edit state, so the handler can tell which kind of post it belongs to.
        events << QStringLiteral("OnStoreRecord %1 %2 %3")
                      .arg(fx.server->Open ? QStringLiteral("in-unit") : QStringLiteral("no-unit"))
                      .arg(d->State() == dsInsert     ? QStringLiteral("insert")
                               : d->State() == dsEdit ? QStringLiteral("edit")
                                                      : QStringLiteral("browse"))
                      .arg(d->FieldByName("EST_SOLI")->AsString());
        // Raised after the entry is noted, so a failing case still lists the event but no
        // AfterPost.
        if (c.eventFails) throw EDatabaseError(QStringLiteral("Error al insertar la novedad. \rsin novedades"));
    };
    fx.qry.AfterPost = [&](TDataSet*) { events << QStringLiteral("AfterPost"); };
    if (c.applyRefused)
        fx.server->OnApply = [](const TUpdateRequest&) { throw EDatabaseError(QStringLiteral("database is locked")); };
    // Opened before the post, so the expected units begin with the caller's "start".
    if (c.callerUnit) fx.server->StartTransaction();
    // Collects the error text; a case that stores expects an empty one.
    const QString shown = MessageOf([&] {
        if (QLatin1String(c.action) == QLatin1String("delete")) {
            fx.qry.Delete();
            return;
        }
        if (QLatin1String(c.action) == QLatin1String("insert")) {
            fx.qry.Append();
            // Only the insertion needs key values. The edit works on the first row, whose EST_SOLI
            // changes from "P" to "A".
            fx.qry.FieldByName("COD_EMPR")->SetAsInteger(3);
            fx.qry.FieldByName("RMT_SOUV")->SetAsInteger(30);
        } else {
            fx.qry.Edit();
        }
        fx.qry.FieldByName("EST_SOLI")->SetAsString("A");
        fx.qry.Post();
    });
    EXPECT_EQ(c.message, shown);
    EXPECT_EQ(c.units, fx.server->Units);
    EXPECT_EQ(c.events, events);
    EXPECT_EQ(c.state, fx.qry.State());
    // After a failed post the record must still hold the typed value, not the "P" that was
    // fetched.
    if (c.state != dsBrowse) {
        EXPECT_EQ(QStringLiteral("A"), fx.qry.FieldByName("EST_SOLI")->AsString());
    }
    // A unit the post started must be closed whatever the outcome, and a caller's unit must still
    // be open.
    EXPECT_EQ(c.callerUnit, fx.server->Open);
}

// The three flags of each case are callerUnit, applyRefused and eventFails, in that order. With a
// caller's unit the expected list is only "start", even when the event fails: undoing the row is
// then left to the caller. The lambda at the end makes test names from the case names, so these
// must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    SClientDataSet, SClientDataSetUnit,
    ::testing::Values(UnidadCaso {"InsertionCommitsWithTheEvent",
                                  "insert",
                                  false,
                                  false,
                                  false,
                                  {"start", "commit"},
                                  {"OnStoreRecord in-unit insert A", "AfterPost"},
                                  "",
                                  dsBrowse},
                      UnidadCaso {"EditCommitsWithTheEvent",
                                  "edit",
                                  false,
                                  false,
                                  false,
                                  {"start", "commit"},
                                  {"OnStoreRecord in-unit edit A", "AfterPost"},
                                  "",
                                  dsBrowse},
                      UnidadCaso {"FailedEventRollsTheRowBack",
                                  "insert",
                                  false,
                                  false,
                                  true,
                                  {"start", "rollback"},
                                  {"OnStoreRecord in-unit insert A"},
                                  "Error al insertar la novedad. \rsin novedades",
                                  dsInsert},
                      UnidadCaso {"FailedEventKeepsTheEdit",
                                  "edit",
                                  false,
                                  false,
                                  true,
                                  {"start", "rollback"},
                                  {"OnStoreRecord in-unit edit A"},
                                  "Error al insertar la novedad. \rsin novedades",
                                  dsEdit},
                      UnidadCaso {"RefusedRowRunsNoEvent",
                                  "edit",
                                  false,
                                  true,
                                  false,
                                  {"start", "rollback"},
                                  {},
                                  "database is locked",
                                  dsEdit},
                      UnidadCaso {
                          "DeleteRunsNoEvent", "delete", false, false, false, {"start", "commit"}, {}, "", dsBrowse},
                      UnidadCaso {"CallersUnitIsJoinedNotEnded",
                                  "edit",
                                  true,
                                  false,
                                  false,
                                  {"start"},
                                  {"OnStoreRecord in-unit edit A", "AfterPost"},
                                  "",
                                  dsBrowse},
                      UnidadCaso {"CallersUnitIsLeftForTheCallerToEnd",
                                  "edit",
                                  true,
                                  false,
                                  true,
                                  {"start"},
                                  {"OnStoreRecord in-unit edit A"},
                                  "Error al insertar la novedad. \rsin novedades",
                                  dsEdit}),
    [](const ::testing::TestParamInfo<UnidadCaso>& info) { return std::string(info.param.name); });

TEST(SClientDataSet, RefreshFetchesAgain)
{
    Fixture fx;
    fx.qry.Open();
    fx.qry.Next();
    // Changes SAL_NUEV of the second row on the server only, from 200 to 999, so the new value can
    // reach the dataset only through another fetch.
    fx.server->Answer.Rows[1][3] = Variant(999.0);
    fx.qry.Refresh();
    EXPECT_EQ(2u, fx.server->Opens.size());
    // Record numbers start at 1, so the refresh has kept the cursor on the second row.
    EXPECT_EQ(2, fx.qry.RecNo());
    EXPECT_EQ(999.0, fx.qry.FieldByName("SAL_NUEV")->AsFloat());
}

TEST(SClientDataSet, LocalTableWithoutProvider)
{
    SClientDataSet cds(QStringLiteral("CdsTmp"));
    cds.FieldDefs().Add(QStringLiteral("A"), ftInteger);
    // Builds an empty, open table from the field definitions. With no provider set, the post that
    // follows stays local and needs no server.
    cds.CreateDataSet();
    cds.Append();
    cds.FieldByName("A")->SetAsInteger(5);
    cds.Post();
    EXPECT_EQ(1, cds.RecordCount());
}

TEST(SClientDataSet, AuditFieldsAndCompanyAreKept)
{
    SClientDataSet qry;
    qry.SetSAuditFields(true);
    // Zero must be kept as a company number in its own right, not taken as "not set".
    qry.SetCompany(0);
    EXPECT_TRUE(qry.SAuditFields());
    EXPECT_EQ(0, qry.Company());
}

}  // namespace
