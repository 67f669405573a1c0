// The navigator on the companies table of a fresh database: its buttons in order, each action and
// the click event after it, the delete question, a refused post, and the buttons' states.

#include "ComponentsFixture.h"

#include "platform/components/SClientDataSet.h"
#include "platform/components/TVNavegador.h"
#include "platform/data/TDataSource.h"
#include "platform/data/TField.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace {

// Presses the navigator's buttons over a dataset of three companies and checks what reaches the
// dataset, the table and the click event. SetUp chains connection, dataset, data source and
// navigator, and hooks OnClick so that clicks keeps the dataset's state and position at the moment
// of each event. The action runs first and the event second; a refused or declined action gives no
// event. Messages and the delete question arrive in shown, and answer is the reply to that
// question, so a test must set it before the press.
class Navegador : public ComponentsTest {
protected:
    void SetUp() override
    {
        ComponentsTest::SetUp();
        connection = Connect();
        empresas.SetProviderName(QStringLiteral("DtsGnEmpre"));
        empresas.SetRemoteServer(connection.get());
        empresas.SetSMainTable(QStringLiteral("GN_EMPRE"));
        empresas.SetCommandText(QStringLiteral("SELECT COD_EMPR, INI_EMPR, NOM_EMPR FROM GN_EMPRE ORDER BY COD_EMPR"));
        source.SetDataSet(&empresas);
        nav.SetDataSource(&source);
        // The state is taken inside the handler because a check made after the press could not
        // tell whether the event ran before or after the action.
        nav.OnClick = [this](TObject* sender, TNavigateBtn button) {
            EXPECT_EQ(static_cast<TObject*>(&nav), sender);
            clicks.push_back({button, empresas.State(), empresas.RecNo()});
        };
        // Opened last, with the navigator already attached, so the buttons have to follow the
        // change of state by themselves.
        empresas.Open();
    }

    // Reads the table and not the dataset, so it tells what was really stored: "1,2,3" for the
    // starting rows.
    QString Codes() const
    {
        return db.Dump(QStringLiteral("SELECT COD_EMPR FROM GN_EMPRE ORDER BY COD_EMPR")).join(u',');
    }

    struct TClick {
        TNavigateBtn Button;
        TDataSetState State;  // the dataset's state inside the click event
        int RecNo;
    };

    // Members are destroyed in reverse order: the navigator and the source go before the dataset
    // they point to, and the dataset before the connection whose raw pointer it was given.
    std::unique_ptr<SDCOMConnection> connection;
    SClientDataSet empresas;
    TDataSource source;
    TVNavegador nav;
    std::vector<TClick> clicks;
};

TEST_F(Navegador, ButtonsStandInTheirOrderWithInsertFifth)
{
    // The values count from 0, so the fifth button is 4. The last check of this test ties that
    // value to the place in the layout.
    EXPECT_EQ(4, int(nbInsert));
    const QStringList expected = {QStringLiteral("Primero"),  QStringLiteral("Anterior"), QStringLiteral("Siguiente"),
                                  QStringLiteral("Último"),   QStringLiteral("Insertar"), QStringLiteral("Eliminar"),
                                  QStringLiteral("Editar"),   QStringLiteral("Grabar"),   QStringLiteral("Cancelar"),
                                  QStringLiteral("Refrescar")};
    QStringList shownOrder;
    auto* layout = qobject_cast<QHBoxLayout*>(nav.layout());
    ASSERT_NE(nullptr, layout);
    for (int i = 0; i < layout->count(); ++i) shownOrder << layout->itemAt(i)->widget()->accessibleName();
    EXPECT_EQ(expected, shownOrder);
    EXPECT_EQ(nav.Button(nbInsert), layout->itemAt(4)->widget());
}

// One move: the record to start from and the one expected after it, both counted from 1 over the
// three rows.
struct MoveCase {
    const char* name;
    TNavigateBtn button;
    int startRecNo;
    int expectedRecNo;
    friend void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }
};

class NavegadorMove : public Navegador, public ::testing::WithParamInterface<MoveCase> { };

TEST_P(NavegadorMove, MovesThenFiresTheClickEvent)
{
    const MoveCase& c = GetParam();
    empresas.SetRecNo(c.startRecNo);
    nav.Button(c.button)->click();
    ASSERT_EQ(size_t(1), clicks.size());
    EXPECT_EQ(c.button, clicks[0].Button);
    EXPECT_EQ(c.expectedRecNo, clicks[0].RecNo);  // the move is done when the event runs
    EXPECT_EQ(c.expectedRecNo, empresas.RecNo());
    // An empty list here means the move raised no message and asked no question.
    EXPECT_EQ(QStringList(), shown);
}

// The starts are chosen so that a press that did nothing would fail: first goes from 3 to 1, prior
// from 3 to 2, next from 1 to 2, last from 1 to 3. The lambda turns the case name into the test's
// name.
INSTANTIATE_TEST_SUITE_P(Moves, NavegadorMove,
                         ::testing::Values(MoveCase {"first", nbFirst, 3, 1}, MoveCase {"prior", nbPrior, 3, 2},
                                           MoveCase {"next", nbNext, 1, 2}, MoveCase {"last", nbLast, 1, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Navegador, InsertStartsTheRecordBeforeTheClickEventAndPostStoresIt)
{
    nav.Button(nbInsert)->click();
    ASSERT_EQ(size_t(1), clicks.size());
    EXPECT_EQ(nbInsert, clicks[0].Button);
    EXPECT_EQ(dsInsert, clicks[0].State);
    empresas.FieldByName(QStringLiteral("COD_EMPR"))->SetAsInteger(7);
    empresas.FieldByName(QStringLiteral("NOM_EMPR"))->SetAsString(QStringLiteral("NUEVA"));
    nav.Button(nbPost)->click();
    EXPECT_EQ(dsBrowse, empresas.State());
    // The new row is in the table as soon as the post button returns, with no further step to
    // apply it.
    EXPECT_EQ(QStringLiteral("1,2,3,7"), Codes());
    ASSERT_EQ(size_t(2), clicks.size());
    EXPECT_EQ(nbPost, clicks[1].Button);
    // Browse inside the event shows that the post had already finished when the handler ran.
    EXPECT_EQ(dsBrowse, clicks[1].State);
}

TEST_F(Navegador, EditAndCancelLeaveTheRowAsItWas)
{
    nav.Button(nbEdit)->click();
    // at() throws when no event was recorded, which fails the test instead of reading past the
    // end.
    EXPECT_EQ(dsEdit, clicks.at(0).State);
    empresas.FieldByName(QStringLiteral("NOM_EMPR"))->SetAsString(QStringLiteral("CAMBIADA"));
    nav.Button(nbCancel)->click();
    EXPECT_EQ(dsBrowse, clicks.at(1).State);
    // Both sides are trimmed so that blanks padding the column do not matter. The dataset and the
    // table are checked apart: the edit must vanish from the first and never reach the second.
    EXPECT_EQ(QStringLiteral("INDUSTRIAS UNO S.A."),
              empresas.FieldByName(QStringLiteral("NOM_EMPR"))->AsString().trimmed());
    EXPECT_EQ(QStringList {QStringLiteral("INDUSTRIAS UNO S.A.")},
              db.Dump(QStringLiteral("SELECT TRIM(NOM_EMPR) FROM GN_EMPRE WHERE COD_EMPR = 1")));
}

TEST_F(Navegador, RefreshReadsTheRowsAgain)
{
    // Inserted behind the dataset's back, so it goes on showing 3 records until the refresh reads
    // 4.
    db.Exec(QStringLiteral("INSERT INTO GN_EMPRE (COD_EMPR, NOM_EMPR) VALUES (4, 'CUATRO')"));
    EXPECT_EQ(3, empresas.RecordCount());
    nav.Button(nbRefresh)->click();
    EXPECT_EQ(4, empresas.RecordCount());
    EXPECT_EQ(nbRefresh, clicks.at(0).Button);
}

TEST_F(Navegador, DeleteAsksAndRemovesTheRowWhenConfirmed)
{
    empresas.SetRecNo(2);
    answer = mrOk;
    nav.Button(nbDelete)->click();
    EXPECT_EQ(QStringList {QStringLiteral("¿Eliminar el registro?")}, shown);
    // Record 2 of the ordered rows is company 2, so 1 and 3 remain.
    EXPECT_EQ(QStringLiteral("1,3"), Codes());
    ASSERT_EQ(size_t(1), clicks.size());
    EXPECT_EQ(nbDelete, clicks[0].Button);
}

TEST_F(Navegador, DeclinedDeleteChangesNothingAndFiresNoEvent)
{
    empresas.SetRecNo(2);
    answer = mrCancel;
    nav.Button(nbDelete)->click();
    EXPECT_EQ(QStringList {QStringLiteral("¿Eliminar el registro?")}, shown);
    EXPECT_EQ(QStringLiteral("1,2,3"), Codes());
    EXPECT_EQ(3, empresas.RecordCount());
    // The event reports an action that was carried out, so a declined one leaves the list empty.
    EXPECT_TRUE(clicks.empty());
}

TEST_F(Navegador, RefusedPostIsShownAndTheRecordStaysInInsert)
{
    nav.Button(nbInsert)->click();
    empresas.FieldByName(QStringLiteral("COD_EMPR"))->SetAsInteger(2);  // the key exists
    empresas.FieldByName(QStringLiteral("NOM_EMPR"))->SetAsString(QStringLiteral("REPETIDA"));
    // Called directly and not through click(), because the result is wanted: false when the action
    // failed. The error is shown and not thrown to the caller.
    EXPECT_FALSE(nav.BtnClick(nbPost));
    ASSERT_EQ(1, shown.size());
    // Only the word about the broken key is looked for, in any case, since the rest of the text
    // belongs to the database.
    EXPECT_TRUE(shown[0].contains(QStringLiteral("UNIQUE"), Qt::CaseInsensitive)) << shown[0].toStdString();
    EXPECT_EQ(dsInsert, empresas.State());
    // What the user typed is still there, so the key can be corrected and posted again.
    EXPECT_EQ(QStringLiteral("REPETIDA"), empresas.FieldByName(QStringLiteral("NOM_EMPR"))->AsString());
    EXPECT_EQ(size_t(1), clicks.size());  // the insert's only
    EXPECT_EQ(QStringLiteral("1,2,3"), Codes());
}

TEST_F(Navegador, ButtonsFollowTheDatasetState)
{
    // Gives one digit per button in the order of the enumeration, 1 for enabled, so a whole state
    // is compared as one string.
    auto enabled = [this] {
        QString s;
        for (int i = 0; i < kNavigatorButtonCount; ++i) s += nav.ButtonEnabled(TNavigateBtn(i)) ? u'1' : u'0';
        return s;
    };
    //                          F P N L I D E P C R
    EXPECT_EQ(QStringLiteral("0011111001"), enabled());  // browsing the first row
    empresas.Last();
    // On the last row the first four digits turn from 0011 to 1100: there is somewhere to go back
    // to and nowhere to go forward.
    EXPECT_EQ(QStringLiteral("1100111001"), enabled());
    empresas.Edit();
    // While editing, edit and refresh go off and post and cancel come on; the moves, insert and
    // delete stay as they were.
    EXPECT_EQ(QStringLiteral("1100110110"), enabled());
    empresas.Cancel();
    empresas.Close();
    // A closed dataset leaves nothing to act on, so all ten are off.
    EXPECT_EQ(QStringLiteral("0000000000"), enabled());
}

TEST_F(Navegador, HintsComeFromTheListOrTheButtonsOwn)
{
    EXPECT_EQ(QStringLiteral("Insertar registro"), nav.Button(nbInsert)->toolTip());
    // The list goes by button position. The empty first entry and the positions past its end, such
    // as refresh, fall back on the button's own hint; only the second is replaced.
    nav.SetHints({QString(), QStringLiteral("Atrás")});
    EXPECT_EQ(QStringLiteral("Primer registro"), nav.Button(nbFirst)->toolTip());
    EXPECT_EQ(QStringLiteral("Atrás"), nav.Button(nbPrior)->toolTip());
    EXPECT_EQ(QStringLiteral("Refrescar datos"), nav.Button(nbRefresh)->toolTip());
    // An empty list brings the own hints back, so the earlier replacement is not kept.
    nav.SetHints({});
    EXPECT_EQ(QStringLiteral("Registro anterior"), nav.Button(nbPrior)->toolTip());
}

TEST_F(Navegador, VisibleButtonsAndFlat)
{
    nav.SetVisibleButtons({nbFirst, nbPrior, nbNext, nbLast});
    nav.SetFlat(true);
    // isHidden() tells whether a button was hidden on purpose; isVisible() would be false for all
    // of them here, because the navigator itself is never shown.
    EXPECT_FALSE(nav.Button(nbLast)->isHidden());
    EXPECT_TRUE(nav.Button(nbInsert)->isHidden());
    EXPECT_TRUE(nav.Button(nbRefresh)->isHidden());
    EXPECT_TRUE(nav.Button(nbFirst)->autoRaise());
}

TEST_F(Navegador, AFailingClickHandlerIsShown)
{
    nav.OnClick = [](TObject*, TNavigateBtn) { throw Exception(QStringLiteral("No se puede")); };
    EXPECT_FALSE(nav.BtnClick(nbNext));
    EXPECT_EQ(QStringList {QStringLiteral("No se puede")}, shown);
    // The move to record 2 was done before the handler threw and is not undone: false here speaks
    // of the event and not of the move.
    EXPECT_EQ(2, empresas.RecNo());
}

}  // namespace
