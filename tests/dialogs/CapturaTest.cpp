// The lookup dialog run as the payment screen runs it, on a fresh database: what the server
// received, what the user sees inside the modal dialog, and what the lookup hands back to the
// button and to the target record.

#include "CapturaFixture.h"
#include "support/LayoutTable.h"

#include "platform/components/TVNavegador.h"
#include "platform/data/TDataSource.h"
#include "platform/ui/TSpeedButton.h"

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

namespace {

// Drives the lookup dialog through AbrirCaptura and checks each stage: preparing the statement,
// showing, titles, cancelling or accepting, searching, the connection and the layout. A test sets
// up the fixture's button and target, then calls Run with steps that execute inside the modal
// loop. Values visible just while the dialog is open are copied into locals there and compared
// after Run returns, which gives 1 for an acceptance and 0 otherwise. A step has to close the
// dialog itself, or DriveModal aborts it and sets leftOpen. The fixture's rows offer requests 11,
// 12 and 13, on which the expected numbers rest.
const QString kTitulosError = QStringLiteral("[Error en TITULOS][Falta definicion de titulos]");

// Finds a button by its visible caption. The mnemonic mark '&' is removed from the copy that
// text() returns, so the button itself is unchanged. Gives nullptr when no caption matches, which
// the caller has to check.
QPushButton* ButtonOf(QWidget* dialog, const QString& caption)
{
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text().remove(u'&') == caption) return b;
    return nullptr;
}

// Acts as a user picking a field. Qt emits activated for a user's choice but not for
// setCurrentIndex, so the signal is sent by hand; the index is set first so that a handler reading
// the combo box finds the new column.
void Choose(int column)
{
    Captura->CmbCampos->setCurrentIndex(column);
    emit Captura->CmbCampos->activated(column);
}

// Takes a zero-based grid row: with requests 11, 12 and 13 listed, row 1 is request 12. visualRect
// gives viewport coordinates, so the event goes to the viewport and not to the grid.
void DoubleClickRow(int row)
{
    TVelkorDBgrid* grid = Captura->DBGrid1;
    const QPoint at = grid->visualRect(grid->model()->index(row, 0)).center();
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

}  // namespace

// ------------------------------------------------------------------ preparation

struct WhereCase {
    const char* name;
    const char* sql;
    // 1 when the dialog found a WHERE in the statement, 0 when it did not; it is the tag of
    // VSDBQbe1, not that of the button.
    NativeInt qbeTag;
    const char* start;  // the condition of the first opening
    // GoogleTest finds this friend by argument lookup and prints the case's name instead of the
    // bytes of the struct.
    friend void PrintTo(const WhereCase& c, std::ostream* os) { *os << c.name; }
};

class CapturaWhere : public CapturaTest, public ::testing::WithParamInterface<WhereCase> { };

// The dialog has to append a condition that no row meets, and whether that starts with WHERE or
// AND depends on the statement. The same finding is left in the tag of the query-by-example
// button, so both are checked together.
TEST_P(CapturaWhere, ChoosesTheStartConditionAndTheQbeTag)
{
    const WhereCase& c = GetParam();
    button.SQL().SetText(QString::fromUtf8(c.sql));
    // The fixture's variables name request columns that these statements do not select.
    button.Variables().Clear();
    // Starts at a value no case expects, so a step that did not run makes the comparison fail.
    NativeInt qbeTag = -1;
    std::vector<QString> opens;
    EXPECT_EQ(0, Run({[&] {
                  qbeTag = Captura->VSDBQbe1->Tag;
                  opens = Opens();
                  Captura->BitBtn2->Click();
              }}));
    // Text() ends each line with a break, so the expected statements are built from it and not
    // from c.sql.
    const QString text = button.SQL().Text();
    EXPECT_EQ(c.qbeTag, qbeTag);
    // Prepared without rows, then every row when shown.
    EXPECT_EQ((std::vector<QString> {text + QString::fromUtf8(c.start), text}), opens);
    EXPECT_FALSE(leftOpen);
}

// The third case needs a search that ignores case and goes past the first line: its lower-case
// where on line three still gives tag 1 and AND 1=0. Without any where, the condition becomes
// WHERE 1=0 and the tag 0.
INSTANTIATE_TEST_SUITE_P(
    Statements, CapturaWhere,
    ::testing::Values(WhereCase {"NoWhere", "SELECT COD_EMPL, APE_EMPL FROM BI_EMPLE", 0, " WHERE 1=0"},
                      WhereCase {"UpperCaseWhere", "SELECT COD_EMPL FROM BI_EMPLE WHERE COD_EMPR = 1", 1, " AND 1=0"},
                      WhereCase {"LowerCaseWhereOnSecondLine",
                                 "SELECT COD_EMPL, APE_EMPL\nFROM BI_EMPLE\nwhere COD_EMPR = 1", 1, " AND 1=0"}),
    [](const auto& info) { return std::string(info.param.name); });

// NOWHERE_ID contains the letters WHERE, so the dialog appends AND 1=0 to a statement that has no
// WHERE clause. The result, FROM BI_EMPLE followed by AND 1=0, is not valid SQL. The server's
// refusal leaves AbrirCaptura as an exception during preparation, before the modal loop starts, so
// the step is dropped and the button's old values remain.
TEST_F(CapturaTest, WhereInsideALongerWordCountsAndTheRefusedStatementEndsBeforeShowing)
{
    button.SQL().SetText(QStringLiteral("SELECT COD_EMPL AS NOWHERE_ID FROM BI_EMPLE"));
    button.Valores().SetText(QStringLiteral("antes"));
    bool ran = false;
    EXPECT_THROW(Run({[&] { ran = true; }}), EDatabaseError);
    EXPECT_EQ(NativeInt(1), Captura->VSDBQbe1->Tag);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(Captura->isVisible());
    EXPECT_EQ(QStringList {"antes"}, button.Valores().List());
    EXPECT_EQ(QStringList(), shown);
}

struct DateFormatCase {
    const char* name;
    const char* before;
    const char* after;
    // Rendered by DateToStr after the dialog has closed, so it proves that the setting outlives
    // the lookup.
    const char* shown;  // 20 May 2026 through the process's format afterwards
    friend void PrintTo(const DateFormatCase& c, std::ostream* os) { *os << c.name; }
};

class CapturaDateFormat : public CapturaTest, public ::testing::WithParamInterface<DateFormatCase> { };

// The dialog writes its default into the global FormatSettings when the short date format is
// blank, and leaves a format with content alone. The change stays after closing; the fixture's
// SetUp sets the format again for the next test.
TEST_P(CapturaDateFormat, BlankBecomesTheDefaultForTheWholeProcess)
{
    const DateFormatCase& c = GetParam();
    FormatSettings().ShortDateFormat = QString::fromUtf8(c.before);
    QString during;
    EXPECT_EQ(0, Run({[&] {
                  during = Captura->VSDBQbe1->FormatoFecha();
                  Captura->BitBtn2->Click();
              }}));
    EXPECT_EQ(QString::fromUtf8(c.after), FormatSettings().ShortDateFormat);
    EXPECT_EQ(QString::fromUtf8(c.after), during);
    EXPECT_TRUE(Captura->VSDBQbe1->UsarFormatoFecha());
    EXPECT_EQ(QString::fromUtf8(c.shown), DateToStr(TDateTime::EncodeDate(2026, 5, 20)));
}

// A format of three blanks counts as empty and becomes dd/MM/yyyy, giving 20/05/2026. With d/M/yy
// in place nothing is replaced, and the same day reads 20/5/26.
INSTANTIATE_TEST_SUITE_P(Formats, CapturaDateFormat,
                         ::testing::Values(DateFormatCase {"Empty", "", "dd/MM/yyyy", "20/05/2026"},
                                           DateFormatCase {"Blanks", "   ", "dd/MM/yyyy", "20/05/2026"},
                                           DateFormatCase {"Own", "d/M/yy", "d/M/yy", "20/5/26"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ showing

TEST_F(CapturaTest, TagZeroShowsEveryRowAtOnce)
{
    QStringList rows;
    // Starts as true, the wrong answer, so the check fails if the step does not run.
    bool qbeShown = true;
    EXPECT_EQ(0, Run({[&] {
                  qbeShown = QbeDialog() != nullptr;
                  rows = Rows(QStringLiteral("RMT_SOUV"));
                  Captura->BitBtn2->Click();
              }}));
    EXPECT_FALSE(qbeShown);
    // Request 14 is missing because its EST_SOLI is 'A' and the statement asks for 'N'.
    EXPECT_EQ((QStringList {"11", "12", "13"}), rows);
    EXPECT_FALSE(Captura->CdsTmp->Active());  // closed between lookups
}

struct QbeCase {
    const char* name;
    const char* typed;  // the last name as the user types it
    // Joined by commas, empty when nothing is found. These are employee codes, not request
    // numbers.
    const char* codes;  // the employees found
    friend void PrintTo(const QbeCase& c, std::ostream* os) { *os << c.name; }
};

class CapturaQbe : public CapturaTest, public ::testing::WithParamInterface<QbeCase> { };

// With the button's tag at 1 two modal loops run one after the other, so there are two steps: the
// first fills in and accepts the query dialog, the second reads the rows in the lookup dialog. The
// typed text has to reach the server as a bound parameter and not as part of the statement,
// whatever quotes or SQL words it contains.
TEST_P(CapturaQbe, TagOneOpensTheQueryByExampleFirstAndFindsTheTextLiterally)
{
    const QbeCase& c = GetParam();
    // This is the button's own tag, which selects the query-by-example start; the tag of VSDBQbe1
    // tells whether the statement has a WHERE.
    button.Tag = 1;
    int rowsBehind = -1;
    QStringList codes;
    EXPECT_EQ(0,
              Run({[&] {
                       TVSDBQbeDialogo* qbe = QbeDialog();
                       // Inside a step an ASSERT returns from the lambda alone, so the checks
                       // after Run still execute.
                       ASSERT_NE(nullptr, qbe);
                       rowsBehind = Captura->CdsTmp->RecordCount();
                       ASSERT_TRUE(qbe->SetCondicion(QStringLiteral("APE_EMPL"), QString::fromUtf8(c.typed)));
                       QPushButton* ok = ButtonOf(qbe, QStringLiteral("Aceptar"));
                       ASSERT_NE(nullptr, ok);
                       ok->click();
                   },
                   [&] {
                       codes = Rows(QStringLiteral("COD_EMPL"));
                       Captura->BitBtn2->Click();
                   }}));
    EXPECT_FALSE(leftOpen);
    EXPECT_EQ(0, rowsBehind);  // prepared without rows
    EXPECT_EQ(QString::fromUtf8(c.codes), codes.join(u','));
    // The last traced statement is the one the query dialog caused, since the lookup dialog was
    // then just read and cancelled.
    const std::vector<SqlTraceLine> lines = trace.Lines();
    ASSERT_FALSE(lines.empty());
    const SqlTraceLine& last = lines.back();
    // The condition carries the qualified column B.APE_EMPL although the step named the field
    // APE_EMPL. UPPER on both sides makes the match ignore case, and :QBE_1 stands where the text
    // would be.
    EXPECT_EQ(button.SQL().Text() + QStringLiteral(" AND UPPER(B.APE_EMPL) = UPPER(:QBE_1)"), last.Sql);
    ASSERT_EQ(size_t(1), last.Params.size());
    EXPECT_EQ(QString::fromUtf8(c.typed), last.Params[0].Text());
    // The fixture inserts four employees, so this count shows that the table named in the typed
    // text still has all its rows.
    EXPECT_EQ(4, db.Count(QStringLiteral("BI_EMPLE")));
}

// perez matches PEREZ because both sides are upper-cased, which gives employee 101. The typed X'
// OR '1'='1 finds just employee 103, whose last name is exactly that text; as a condition it would
// have brought back all three rows.
INSTANTIATE_TEST_SUITE_P(Texts, CapturaQbe,
                         ::testing::Values(QbeCase {"QuotesSemicolonsAndSqlWords", "O';DROP TABLE BI_EMPLE;--", "102"},
                                           QbeCase {"AnAlwaysTrueCondition", "X' OR '1'='1", "103"},
                                           QbeCase {"LowerCase", "gomez", ""},  // request 14 is not pending
                                           QbeCase {"PlainName", "perez", "101"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Company 9 has no requests, so the lookup opens empty. The double click and the check are
// separate steps: had the click closed the dialog, the second step would find it gone. Both flags
// start with the wrong answer.
TEST_F(CapturaTest, WithoutRowsAceptarIsDisabledAndADoubleClickDoesNothing)
{
    button.SQL().SetText(QString(kSolicitudes).replace(QStringLiteral("COD_EMPR = 1"), QStringLiteral("COD_EMPR = 9")));
    bool enabled = true;
    bool openAfterDoubleClick = false;
    EXPECT_EQ(0,
              Run({[&] {
                       enabled = Captura->BitBtnAceptar->isEnabled();
                       // There is no row to aim at, so the click goes to a fixed point in the
                       // viewport.
                       QTest::mouseDClick(Captura->DBGrid1->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
                   },
                   [&] {
                       openAfterDoubleClick = Captura->isVisible() && Captura->IsModal();
                       QTest::keyClick(Captura->edtBusqueda, Qt::Key_Escape);
                   }}));
    EXPECT_FALSE(enabled);
    EXPECT_TRUE(openAfterDoubleClick);
    EXPECT_EQ(QStringList(), shown);
    EXPECT_EQ("1|9|ANTES", target.Record().toStdString());
}

TEST_F(CapturaTest, WithRowsAceptarIsEnabled)
{
    bool enabled = false;
    EXPECT_EQ(0, Run({[&] {
                  enabled = Captura->BitBtnAceptar->isEnabled();
                  Captura->BitBtn2->Click();
              }}));
    EXPECT_TRUE(enabled);
}

struct LabelCase {
    const char* name;
    int year, month, day;
    const char* text;
    friend void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.name; }
};

class CapturaVersion : public CapturaTest, public ::testing::WithParamInterface<LabelCase> { };

// One dialog object is shown twice with the clock moved in between. A label computed once, when
// the dialog is created, would fail, because the fixture creates it under the clock's first date.
TEST_P(CapturaVersion, LblVersionComesFromTodayAtEachShow)
{
    const LabelCase& c = GetParam();
    QString first, second;
    clock.Set(QDateTime(QDate(c.year, c.month, c.day), QTime(0, 0)));
    Run({[&] {
        first = Captura->LblVersion->text();
        Captura->BitBtn2->Click();
    }});
    // The last second of a day in another year, set while the dialog is closed, so the second text
    // can come just from the new show.
    clock.Set(QDateTime(QDate(2030, 7, 1), QTime(23, 59, 59)));
    Run({[&] {
        second = Captura->LblVersion->text();
        Captura->BitBtn2->Click();
    }});
    EXPECT_EQ(QString::fromUtf8(c.text), first);
    EXPECT_EQ(QString::fromUtf8("Versión 30.0 2030"), second);
}

// The label is the two-digit year, .0 and the full year: 2009 gives 09.0 2009, with the leading
// zero kept. Both ends of 2026 give the same text, so month and day play no part.
INSTANTIATE_TEST_SUITE_P(Days, CapturaVersion,
                         ::testing::Values(LabelCase {"NewYear2026", 2026, 1, 1, "Versión 26.0 2026"},
                                           LabelCase {"LastDayOf2026", 2026, 12, 31, "Versión 26.0 2026"},
                                           LabelCase {"Year2009", 2009, 3, 4, "Versión 09.0 2009"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ titles

TEST_F(CapturaTest, TitlesNameTheColumnsAndTheFieldChoice)
{
    QStringList grid, items, codes;
    int current = -1;
    std::vector<int> narrow;  // columns narrower than their title
    Run({[&] {
        for (int c = 0; c < Captura->DBGrid1->ColumnCount(); ++c) {
            grid << Captura->DBGrid1->ColumnTitle(c);
            // Measured with the grid's own font, so the check holds whatever font the platform
            // supplies; a narrower column would cut its title.
            const int needed = Captura->DBGrid1->fontMetrics().horizontalAdvance(Captura->DBGrid1->ColumnTitle(c));
            if (Captura->DBGrid1->ColumnWidth(c) < needed) narrow.push_back(c);
        }
        items = Captura->CmbCampos->Items();
        codes = Captura->CmbCampos->Codigos();
        current = Captura->CmbCampos->ItemIndex();
        Captura->BitBtn2->Click();
    }});
    EXPECT_EQ(button.Titulos().List(), grid);
    EXPECT_EQ(std::vector<int>(), narrow);
    EXPECT_EQ(button.Titulos().List(), items);
    // Behind the titles shown to the user, the combo box keeps the field names as codes. The last
    // one depends on how the database folds the alias.
    EXPECT_EQ((QStringList {"RMT_SOUV", "COD_EMPL", "NRO_CONT", "APE_EMPL", "NOM_EMPL", AliasDtfCodInte()}), codes);
    EXPECT_EQ(0, current);
    EXPECT_EQ(QStringList(), shown);
    EXPECT_EQ(QStringLiteral(" Lista de Solicitudes"), Captura->Caption());
}

// Two titles stand against six columns. The error does not stop the lookup, but the two places
// fall back differently: the grid drops the titles and shows field names throughout, while the
// field choice uses the two it has and fills the other four with field names.
TEST_F(CapturaTest, TitlesOfTheWrongCountAreReportedAtEachOpening)
{
    button.Titulos().SetText(QStringLiteral("Registro\nEmpleado"));
    QStringList grid, items;
    Run({[&] {
        for (int c = 0; c < Captura->DBGrid1->ColumnCount(); ++c) grid << Captura->DBGrid1->ColumnTitle(c);
        items = Captura->CmbCampos->Items();
        Captura->BitBtn2->Click();
    }});
    // Once prepared, once shown.
    EXPECT_EQ((QStringList {kTitulosError, kTitulosError}), shown);
    EXPECT_EQ((QStringList {"RMT_SOUV", "COD_EMPL", "NRO_CONT", "APE_EMPL", "NOM_EMPL", AliasDtfCodInte()}), grid);
    EXPECT_EQ((QStringList {"Registro", "Empleado", "NRO_CONT", "APE_EMPL", "NOM_EMPL", AliasDtfCodInte()}), items);
}

// An empty list counts as no titles given rather than as a wrong count, so no message appears and
// the field names take their place.
TEST_F(CapturaTest, WithoutTitlesTheFieldNamesServe)
{
    button.Titulos().Clear();
    QStringList items;
    Run({[&] {
        items = Captura->CmbCampos->Items();
        Captura->BitBtn2->Click();
    }});
    EXPECT_EQ((QStringList {"RMT_SOUV", "COD_EMPL", "NRO_CONT", "APE_EMPL", "NOM_EMPL", AliasDtfCodInte()}), items);
    EXPECT_EQ(QStringList(), shown);
}

// ------------------------------------------------------------------ cancel and accept

class CapturaCancel : public CapturaTest, public ::testing::WithParamInterface<const char*> { };

// The target is put in edit mode and a lookup field is set, so that an acceptance by mistake would
// show up in the record, in Valores and in LookUpValue. Moving to request 12 first makes the
// chosen row differ from the one the dialog opened on.
TEST_P(CapturaCancel, ChangesNothing)
{
    // Held as a std::string so that the comparison below is by content; two const char pointers
    // would be compared by address.
    const std::string how = GetParam();
    target.Data.Edit();
    button.Valores().SetText(QStringLiteral("antes"));
    button.SetLookUpField(QStringLiteral("COD_EMPL"));
    button.SetLookUpValue(QStringLiteral("previo"));
    EXPECT_EQ(0, Run({[&] {
                  Locate(QStringLiteral("RMT_SOUV"), Variant(12));
                  if (how == "Button") Captura->BitBtn2->Click();
                  else QTest::keyClick(Captura->edtBusqueda, Qt::Key_Escape);
              }}));
    EXPECT_FALSE(leftOpen);
    EXPECT_EQ(QStringList {"antes"}, button.Valores().List());
    EXPECT_EQ(QStringLiteral("previo"), button.LookUpValue());
    EXPECT_EQ("1|9|ANTES", target.Record().toStdString());
    EXPECT_EQ(dsEdit, target.Data.State());
    // Stronger than comparing the record: a field written and then put back could still leave the
    // dataset marked as modified.
    EXPECT_FALSE(target.Data.Modified());
}

INSTANTIATE_TEST_SUITE_P(Ways, CapturaCancel, ::testing::Values("Button", "Escape"),
                         [](const auto& info) { return std::string(info.param); });

struct StateCase {
    const char* name;
    TDataSetState state;
    const char* record;  // the target afterwards
    const char* lookUpValue;
    friend void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }
};

class CapturaAccept : public CapturaTest, public ::testing::WithParamInterface<StateCase> { };

// Accepting gives 1 and fills Valores in whatever state the target is. The copy to the target and
// the new LookUpValue depend on the target being in edit or insert state, so a browsing target
// keeps both its record and the button's old value.
TEST_P(CapturaAccept, WritesTheTargetOnlyWhileEditing)
{
    const StateCase& c = GetParam();
    // Browse needs no call here, since the fixture's Post has already left the target in that
    // state.
    if (c.state == dsEdit) target.Data.Edit();
    if (c.state == dsInsert) target.Data.Append();
    button.SetLookUpField(QStringLiteral("COD_EMPL"));
    button.SetLookUpValue(QStringLiteral("previo"));
    EXPECT_EQ(1, Run({[&] {
                  Locate(QStringLiteral("RMT_SOUV"), Variant(12));
                  Captura->BitBtnAceptar->Click();
              }}));
    EXPECT_FALSE(leftOpen);
    EXPECT_EQ((QStringList {"12", "102", "C-102"}), button.Valores().List());
    EXPECT_EQ(c.record, target.Record().toStdString());
    EXPECT_EQ(QString::fromUtf8(c.lookUpValue), button.LookUpValue());
    EXPECT_EQ(c.state, target.Data.State());
    EXPECT_EQ(QStringList(), shown);
}

// For request 12 the Edit and Insert cases end with the same record, 12|102|C-102. Browse keeps
// 1|9|ANTES and previo, although Valores holds the three values there too.
INSTANTIATE_TEST_SUITE_P(States, CapturaAccept,
                         ::testing::Values(StateCase {"Edit", dsEdit, "12|102|C-102", "102"},
                                           StateCase {"Insert", dsInsert, "12|102|C-102", "102"},
                                           StateCase {"Browse", dsBrowse, "1|9|ANTES", "previo"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The key goes to the search box, which has to let it through to the dialog instead of swallowing
// it; the outcome is the same as clicking the accept button on request 13.
TEST_F(CapturaTest, EnterAcceptsTheCurrentRow)
{
    target.Data.Edit();
    EXPECT_EQ(1, Run({[&] {
                  Locate(QStringLiteral("RMT_SOUV"), Variant(13));
                  QTest::keyClick(Captura->edtBusqueda, Qt::Key_Return);
              }}));
    EXPECT_FALSE(leftOpen);
    EXPECT_EQ((QStringList {"13", "103", "C-103"}), button.Valores().List());
    EXPECT_EQ("13|103|C-103", target.Record().toStdString());
}

// The result of AbrirCaptura cannot be taken from ModalResult alone: a double click accepts the
// row and returns 1, yet the form closes with mrCancel. Row 2 of the grid is request 13.
TEST_F(CapturaTest, DoubleClickOnARowAcceptsAlthoughTheDialogClosesWithCancel)
{
    target.Data.Edit();
    EXPECT_EQ(1, Run({[&] { DoubleClickRow(2); }}));
    EXPECT_FALSE(leftOpen);
    EXPECT_EQ(mrCancel, Captura->ModalResult());
    EXPECT_EQ((QStringList {"13", "103", "C-103"}), button.Valores().List());
    EXPECT_EQ("13|103|C-103", target.Record().toStdString());
}

TEST_F(CapturaTest, ADoubleClickWhoseAcceptanceFailsLeavesTheDialogOpenAndNotAccepted)
{
    target.Data.Edit();
    button.Destino().SetText(QStringLiteral("RMT_SOUV"));  // fewer lines than Variables
    bool open = false;
    std::string whileOpen;
    EXPECT_EQ(0,
              Run({[&] { DoubleClickRow(1); },
                   [&] {
                       // Read in a second step, because the state after the failed click can be
                       // judged once the first step's events have been handled.
                       open = Captura->isVisible() && Captura->IsModal();
                       whileOpen = target.Record().toStdString();
                       Captura->BitBtn2->Click();
                   }}));
    EXPECT_TRUE(open);
    EXPECT_EQ((QStringList {"Índice de lista fuera de los límites (1)"}), shown);
    EXPECT_EQ("12|9|ANTES", whileOpen);  // the first line was copied before the second failed
    EXPECT_EQ("1|9|ANTES", target.Record().toStdString());  // and put back by Cancelar
}

// After a double click whose acceptance failed, the user still decides: Cancelar (or Esc) hands
// nothing back and leaves every destination as it was; Aceptar gathers the values afresh.
struct AfterFailureCase {
    const char* name;
    const char* how;  // "Button", "Escape" or "Aceptar"
    int result;
    // What Valores holds after the dialog has closed, whether old lines kept or values gathered.
    QStringList valores;
    const char* record;
    const char* lookUpValue;
    int boxes;  // the index error, once per acceptance
    friend void PrintTo(const AfterFailureCase& c, std::ostream* os) { *os << c.name; }
};

class CapturaAfterAFailedDoubleClick : public CapturaTest, public ::testing::WithParamInterface<AfterFailureCase> { };

// The failed double click must leave no trace if the user then cancels, and must not be counted as
// an acceptance already made. Record, Valores and LookUpValue are all given known old contents, so
// that a leftover in one of them is visible.
TEST_P(CapturaAfterAFailedDoubleClick, TheNextButtonDecides)
{
    const AfterFailureCase& c = GetParam();
    target.Data.Edit();
    button.Destino().SetText(QStringLiteral("RMT_SOUV"));  // fewer lines than Variables
    button.Valores().SetText(QStringLiteral("antes"));
    button.SetLookUpField(QStringLiteral("COD_EMPL"));
    button.SetLookUpValue(QStringLiteral("previo"));
    const std::string how = c.how;
    EXPECT_EQ(c.result,
              Run({[&] { DoubleClickRow(1); },
                   [&] {
                       if (how == "Button") Captura->BitBtn2->Click();
                       else if (how == "Escape") QTest::keyClick(Captura->edtBusqueda, Qt::Key_Escape);
                       else Captura->BitBtnAceptar->Click();
                   }}));
    EXPECT_FALSE(leftOpen);
    EXPECT_EQ(c.valores, button.Valores().List());
    EXPECT_EQ(c.record, target.Record().toStdString());
    EXPECT_EQ(QString::fromUtf8(c.lookUpValue), button.LookUpValue());
    EXPECT_EQ(c.boxes, shown.size());
    EXPECT_EQ(dsEdit, target.Data.State());
}

// Aceptar after the failure ends with 12 and 102, not with four values, because the gathering
// starts afresh. The 102 is there since a value is taken before its destination is looked up. The
// same missing index then gives a second box, and unlike the failed double click this button still
// closes the dialog with result 1.
INSTANTIATE_TEST_SUITE_P(
    Ways, CapturaAfterAFailedDoubleClick,
    ::testing::Values(AfterFailureCase {"Cancelar", "Button", 0, {"antes"}, "1|9|ANTES", "previo", 1},
                      AfterFailureCase {"Escape", "Escape", 0, {"antes"}, "1|9|ANTES", "previo", 1},
                      AfterFailureCase {"Aceptar", "Aceptar", 1, {"12", "102"}, "12|9|ANTES", "102", 2}),
    [](const auto& info) { return std::string(info.param.name); });

struct VariablesCase {
    const char* name;
    const char* variables;  // lines joined by '|'
    const char* destino;
    // When false the button has no dataset, so values are gathered for Valores and nothing is
    // copied.
    bool withTarget;
    const char* messages;  // joined by '\n'
    const char* valores;
    const char* record;
    friend void PrintTo(const VariablesCase& c, std::ostream* os) { *os << c.name; }
};

class CapturaVariables : public CapturaTest, public ::testing::WithParamInterface<VariablesCase> { };

// An error in a line shows one message and ends the gathering, but the accept button still closes
// the dialog with 1. What earlier lines gathered and copied is kept, so Valores and the record
// show exactly how far it came.
TEST_P(CapturaVariables, AcceptanceHandlesTheLinesInOrderAndStopsAtTheFirstError)
{
    const VariablesCase& c = GetParam();
    target.Data.Edit();
    button.Valores().SetText(QStringLiteral("antes"));
    button.Variables().List() = QString::fromUtf8(c.variables).split(u'|');
    // Splitting an empty text gives a list with one empty line, not an empty list. The case
    // without a target has such a Destino and shows no error, so Destino is not examined when
    // there is no dataset.
    button.Destino().List() = QString::fromUtf8(c.destino).split(u'|');
    if (!c.withTarget) button.SetDataSet(nullptr);
    EXPECT_EQ(1, Run({[&] {
                  Locate(QStringLiteral("RMT_SOUV"), Variant(12));
                  Captura->BitBtnAceptar->Click();
              }}));
    EXPECT_FALSE(leftOpen);
    EXPECT_EQ(QString::fromUtf8(c.messages), shown.join(u'\n'));
    EXPECT_EQ(QString::fromUtf8(c.valores), button.Valores().List().join(u'|'));
    EXPECT_EQ(c.record, target.Record().toStdString());
}

// Names are trimmed and matched without regard to case, and messages show them in upper case. A
// value enters Valores before its destination is checked: a blank second destino leaves 12|102
// there but just 12 in the record. A blank or unknown variable stops earlier, leaving 12. The
// messages count differently: a blank second line is reported as 2, while the list error for the
// same line gives the zero-based index 1.
INSTANTIATE_TEST_SUITE_P(
    Lines, CapturaVariables,
    ::testing::Values(VariablesCase {"All", "RMT_SOUV|COD_EMPL|NRO_CONT", "RMT_SOUV|COD_EMPL|NRO_CONT", true, "",
                                     "12|102|C-102", "12|102|C-102"},
                      VariablesCase {"LowerCaseWithLeadingBlank", " cod_empl", "cod_empl ", true, "", "102",
                                     "1|102|ANTES"},
                      VariablesCase {"UnknownWithTarget", "RMT_SOUV|xyz|NRO_CONT", "RMT_SOUV|COD_EMPL|NRO_CONT", true,
                                     "[Error en VARIABLES][no existe variable <XYZ> en Query ]", "12", "12|9|ANTES"},
                      VariablesCase {"UnknownWithoutTarget", "RMT_SOUV|xyz|NRO_CONT", "RMT_SOUV|COD_EMPL|NRO_CONT",
                                     false, "No se encontró el campo 'XYZ'", "12", "1|9|ANTES"},
                      VariablesCase {"BlankLine", "RMT_SOUV|   |NRO_CONT", "RMT_SOUV|COD_EMPL|NRO_CONT", true,
                                     "[Error en VARIABLES][Linea (2) vacia ]", "12", "12|9|ANTES"},
                      VariablesCase {"BlankSecondDestino", "RMT_SOUV|COD_EMPL|NRO_CONT", "RMT_SOUV|  |NRO_CONT", true,
                                     "[Error en DESTINO][Linea (2) vacia ]", "12|102", "12|9|ANTES"},
                      VariablesCase {"DestinoShorter", "RMT_SOUV|COD_EMPL|NRO_CONT", "RMT_SOUV", true,
                                     "Índice de lista fuera de los límites (1)", "12|102", "12|9|ANTES"},
                      VariablesCase {"DestinoNotAField", "RMT_SOUV|COD_EMPL|NRO_CONT", "RMT_SOUV|NOPE|NRO_CONT", true,
                                     "No se encontró el campo 'NOPE'", "12|102", "12|9|ANTES"},
                      VariablesCase {"WithoutTargetOnlyValores", "NRO_CONT|APE_EMPL|DTFCODINTE", "", false, "",
                                     "C-102|O';DROP TABLE BI_EMPLE;--|I102", "1|9|ANTES"}),
    [](const auto& info) { return std::string(info.param.name); });

// With no variables the old lines of Valores stay, whereas one gathered value is enough to replace
// them. The acceptance itself still counts, so the result is 1.
TEST_F(CapturaTest, AnEmptyVariablesListGathersNothing)
{
    target.Data.Edit();
    button.Valores().SetText(QStringLiteral("antes"));
    button.Variables().Clear();
    EXPECT_EQ(1, Run({[&] { Captura->BitBtnAceptar->Click(); }}));
    EXPECT_EQ(QStringList(), shown);
    EXPECT_EQ(QStringList {"antes"}, button.Valores().List());
    EXPECT_EQ("1|9|ANTES", target.Record().toStdString());
}

struct LookUpCase {
    const char* name;
    const char* field;
    const char* value;  // LookUpValue afterwards
    // Three lines are copied by the fixture's button, so a field that is missing is reported three
    // times.
    int messages;  // error boxes, one per copied line
    friend void PrintTo(const LookUpCase& c, std::ostream* os) { *os << c.name; }
};

class CapturaLookUp : public CapturaTest, public ::testing::WithParamInterface<LookUpCase> { };

// The lookup value is taken from the dialog's current row, by the column named in LookUpField, and
// need not be one of the copied variables. A missing column is an error that shows a box but does
// not stop the copying.
TEST_P(CapturaLookUp, LookUpValueTakesTheColumnOfTheChosenRow)
{
    const LookUpCase& c = GetParam();
    target.Data.Edit();
    button.SetLookUpField(QString::fromUtf8(c.field));
    button.SetLookUpValue(QStringLiteral("previo"));
    EXPECT_EQ(1, Run({[&] {
                  Locate(QStringLiteral("RMT_SOUV"), Variant(12));
                  Captura->BitBtnAceptar->Click();
              }}));
    EXPECT_EQ(QString::fromUtf8(c.value), button.LookUpValue());
    // The message names the button and repeats the field exactly as it was configured.
    const QString message = QStringLiteral(" Error de parametrización de componente [VpfCodEmpl] campo LookUpField [")
        + QString::fromUtf8(c.field) + QStringLiteral("] no encontrado en query de consulta ");
    QStringList expected;
    for (int i = 0; i < c.messages; ++i) expected << message;
    EXPECT_EQ(expected, shown);
    // types and okOnly grow together with shown, one entry for each box, so the same index refers
    // to the same box.
    for (size_t i = 0; i < types.size(); ++i) {
        EXPECT_EQ(mtError, types[i]);
        EXPECT_TRUE(okOnly[i]);
    }
    // The copying goes on.
    EXPECT_EQ("12|102|C-102", target.Record().toStdString());
}

// A blank field name is not an error, but it does empty the value instead of keeping previo. A
// missing one keeps previo. The name in the second case is trimmed and matched without regard to
// case before it finds C-102.
INSTANTIATE_TEST_SUITE_P(Fields, CapturaLookUp,
                         ::testing::Values(LookUpCase {"Found", "COD_EMPL", "102", 0},
                                           LookUpCase {"TrimmedAndAnyCase", " nro_cont ", "C-102", 0},
                                           LookUpCase {"Empty", "", "", 0},
                                           LookUpCase {"Missing", "NO_HAY", "previo", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// A change handler on a target field can recognise the lookup's assignment by the raised tag. The
// offset is added to whatever tag the field has, so 5 becomes 1005 and -3 becomes 997, and
// afterwards both are back. COD_EMPL is copied as well but has no handler here, so two entries are
// expected.
TEST_F(CapturaTest, TheTargetFieldsTagIsRaisedBy1000DuringTheAssignment)
{
    target.Data.Edit();
    target.RMT_SOUV->SetTag(5);
    target.NRO_CONT->SetTag(-3);
    std::vector<int> seen;
    target.RMT_SOUV->OnChange = [&](TField* f) { seen.push_back(f->Tag()); };
    target.NRO_CONT->OnChange = [&](TField* f) { seen.push_back(f->Tag()); };
    EXPECT_EQ(1, Run({[&] {
                  Locate(QStringLiteral("RMT_SOUV"), Variant(12));
                  Captura->BitBtnAceptar->Click();
              }}));
    EXPECT_EQ((std::vector<int> {1005, 997}), seen);
    EXPECT_EQ(5, target.RMT_SOUV->Tag());
    EXPECT_EQ(-3, target.NRO_CONT->Tag());
}

// The restoring has to happen on the error path too, or the field would keep 1005 and a later
// failure would add to it. C-102 cannot become an integer, so OnChange does not run and the record
// is unchanged, yet Valores already holds the text.
TEST_F(CapturaTest, TheTagIsRestoredWhenTheTargetRefusesTheValue)
{
    target.Data.Edit();
    target.RMT_SOUV->SetTag(5);
    button.Variables().SetText(QStringLiteral("NRO_CONT"));
    button.Destino().SetText(QStringLiteral("RMT_SOUV"));  // a text into an integer field
    int changes = 0;
    target.RMT_SOUV->OnChange = [&](TField*) { ++changes; };
    EXPECT_EQ(1, Run({[&] {
                  Locate(QStringLiteral("RMT_SOUV"), Variant(12));
                  Captura->BitBtnAceptar->Click();
              }}));
    EXPECT_EQ(5, target.RMT_SOUV->Tag());
    EXPECT_EQ(0, changes);
    ASSERT_EQ(1, shown.size());
    EXPECT_EQ(QStringLiteral("'C-102' no es un valor entero válido"), shown[0]);
    EXPECT_EQ((QStringList {"C-102"}), button.Valores().List());
    EXPECT_EQ("1|9|ANTES", target.Record().toStdString());
}

// ------------------------------------------------------------------ searching

struct SearchCase {
    const char* name;
    int column;  // of the field choice
    const char* typed;
    const char* box;  // the search box afterwards
    int current;  // RMT_SOUV of the current row afterwards
    friend void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }
};

class CapturaSearch : public CapturaTest, public ::testing::WithParamInterface<SearchCase> { };

// keyClicks sends one key at a time, so the search runs after each of them and a refused key takes
// back just itself. The 999 in the value box is a marker that shows whether a key was refused.
TEST_P(CapturaSearch, EachKeySearchesTheChosenColumn)
{
    const SearchCase& c = GetParam();
    QString box, value;
    QString current;
    Run({[&] {
        Choose(c.column);
        Captura->edtValor->setText(QStringLiteral("999"));
        QTest::keyClicks(Captura->edtBusqueda, QString::fromUtf8(c.typed));
        box = Captura->edtBusqueda->text();
        value = Captura->edtValor->text();
        current = Column(QStringLiteral("RMT_SOUV"));
        Captura->BitBtn2->Click();
    }});
    EXPECT_EQ(QString::fromUtf8(c.box), box);
    EXPECT_EQ(QString::number(c.current), current);
    // A text that does not convert empties the value box; one that does leaves it.
    EXPECT_EQ(box == QString::fromUtf8(c.typed) ? QStringLiteral("999") : QString(), value);
    EXPECT_EQ(QStringList(), shown);
}

// In 12a the first two keys reach request 12, then the letter is refused, and both box and row
// stay there. On a text column the search is by prefix: c-10 stops at the first match, request 11,
// and c-1039 finds nothing after c-103 had reached 13, so the row stays while the text is kept.
INSTANTIATE_TEST_SUITE_P(Keys, CapturaSearch,
                         ::testing::Values(SearchCase {"Number", 0, "13", "13", 13},
                                           SearchCase {"LetterAfterTheDigits12", 0, "12a", "12", 12},
                                           SearchCase {"LetterFirst", 0, "x", "", 11},
                                           SearchCase {"TextByPrefixIgnoringCase", 2, "c-10", "c-10", 11},
                                           SearchCase {"TextLaterRow", 2, "c-103", "c-103", 13},
                                           SearchCase {"TextNotFoundKeepsTheRow", 2, "c-1039", "c-1039", 13},
                                           SearchCase {"FloatColumn", 1, "102", "102", 12},
                                           SearchCase {"LetterOnAFloatColumn", 1, "103z", "103", 13},
                                           SearchCase {"TextColumnWithQuotes", 3, "o';dr", "o';dr", 12}),
                         [](const auto& info) { return std::string(info.param.name); });

// A text put into the search box at once is read as the field layer reads a text of the column's
// type; as the runtime's variants read one, an integer column also takes a number with a fraction,
// rounded half to even. A text that is no value gives back the box's last good text.
struct SearchTextCase {
    const char* name;
    int column;  // of the field choice
    const char* text;
    const char* box;  // the search box afterwards
    int current;  // RMT_SOUV of the current row afterwards
    friend void PrintTo(const SearchTextCase& c, std::ostream* os) { *os << c.name; }
};

class CapturaSearchText : public CapturaTest, public ::testing::WithParamInterface<SearchTextCase> { };

// The whole text arrives in one change, so there are no partial searches. Nothing was typed
// before, which makes the last good text empty: a refused text leaves an empty box and the cursor
// on the first row, request 11.
TEST_P(CapturaSearchText, IsReadAsTheFieldLayerReadsIt)
{
    const SearchTextCase& c = GetParam();
    QString box, current;
    Run({[&] {
        Choose(c.column);
        Captura->edtBusqueda->setText(QString::fromUtf8(c.text));
        box = Captura->edtBusqueda->text();
        current = Column(QStringLiteral("RMT_SOUV"));
        Captura->BitBtn2->Click();
    }});
    EXPECT_EQ(QString::fromUtf8(c.box), box);
    EXPECT_EQ(QString::number(c.current), current);
    EXPECT_EQ(QStringList(), shown);
}

// 0x0D is 13. 4294967309 is 2 to the 32nd plus 13, so a value cut to 32 bits would wrongly land on
// request 13; it has to be refused instead. Likewise 1,02 must not be read as 102 by dropping the
// separator, which would find request 12. 12.5 rounds to the even 12, and 1.03E2 is 103, the
// employee of request 13.
INSTANTIATE_TEST_SUITE_P(Texts, CapturaSearchText,
                         ::testing::Values(SearchTextCase {"IntegerInHex", 0, "0x0D", "0x0D", 13},
                                           SearchTextCase {"IntegerWithLeadingBlanks", 0, "  12", "  12", 12},
                                           SearchTextCase {"IntegerFractionRoundsHalfToEven", 0, "12.5", "12.5", 12},
                                           SearchTextCase {"IntegerTrailingBlankReadAsANumber", 0, "13 ", "13 ", 13},
                                           SearchTextCase {"IntegerBeyond32BitsIsNotWrapped", 0, "4294967309", "", 11},
                                           SearchTextCase {"FloatWithExponent", 1, "1.03E2", "1.03E2", 13},
                                           SearchTextCase {"FloatWithThousands", 1, "1,02", "", 11},
                                           SearchTextCase {"TextAsItStands", 2, "C-102", "C-102", 12}),
                         [](const auto& info) { return std::string(info.param.name); });

// The boxes are filled before the column is changed, because a text typed for one column's type
// may mean nothing for the next. The question marks are contents the dialog does not produce here,
// so they reveal a step that did not run.
TEST_F(CapturaTest, ChoosingAFieldEmptiesBothBoxes)
{
    QString box = QStringLiteral("?"), value = QStringLiteral("?");
    Run({[&] {
        QTest::keyClicks(Captura->edtBusqueda, QStringLiteral("13"));
        Captura->edtValor->setText(QStringLiteral("C-1"));
        Choose(2);
        box = Captura->edtBusqueda->text();
        value = Captura->edtValor->text();
        Captura->BitBtn2->Click();
    }});
    EXPECT_EQ(QString(), box);
    EXPECT_EQ(QString(), value);
}

// The speed button does not search by itself as far as the user can tell: the value lands in the
// search box, whose change moves the cursor to request 13, just as typing would.
TEST_F(CapturaTest, SearchByValueTypesTheValueIntoTheSearchBox)
{
    QString box, current;
    Run({[&] {
        Choose(2);
        Captura->edtValor->setText(QStringLiteral("C-103"));
        Captura->SpeedButton1->Click();
        box = Captura->edtBusqueda->text();
        current = Column(QStringLiteral("RMT_SOUV"));
        Captura->BitBtn2->Click();
    }});
    EXPECT_EQ(QStringLiteral("C-103"), box);
    EXPECT_EQ(QStringLiteral("13"), current);
}

// Column 0 is an integer column, so doce is refused by the same rule as a typed letter. The box
// returns to the 12 that stood there, the value box is emptied and the cursor stays on request 12.
TEST_F(CapturaTest, SearchByAValueThatDoesNotConvertReturnsToTheTypedText)
{
    QString box = QStringLiteral("?"), value = QStringLiteral("?"), current;
    Run({[&] {
        QTest::keyClicks(Captura->edtBusqueda, QStringLiteral("12"));
        Captura->edtValor->setText(QStringLiteral("doce"));
        Captura->SpeedButton1->Click();
        box = Captura->edtBusqueda->text();
        value = Captura->edtValor->text();
        current = Column(QStringLiteral("RMT_SOUV"));
        Captura->BitBtn2->Click();
    }});
    EXPECT_EQ(QStringLiteral("12"), box);
    EXPECT_EQ(QString(), value);
    EXPECT_EQ(QStringLiteral("12"), current);
    EXPECT_EQ(QStringList(), shown);
}

// A paste is a key press too: the last good text is the box's text before the paste, so a pasted
// text that does not convert gives back what stood in the box.
struct PasteCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // The two shortcuts differ here: Ctrl+V brings a control character with the key, Shift+Insert
    // brings no text at all. Code that judged a paste by the key's text would treat them
    // differently.
    const char* text;  // as the window system gives the key
    friend void PrintTo(const PasteCase& c, std::ostream* os) { *os << c.name; }
};

class CapturaPaste : public CapturaTest, public ::testing::WithParamInterface<PasteCase> { };

// The first paste turns 1 into 13, which converts and so becomes the last good text. The second
// would make 13x, which does not, and the box has to return to 13, not to the 1 from before the
// first paste. The emptied value box confirms that the refusal took place.
TEST_P(CapturaPaste, FollowsTheLastGoodText)
{
    const PasteCase& c = GetParam();
    QString box = QStringLiteral("?"), pasted = QStringLiteral("?"), value = QStringLiteral("?");
    Run({[&] {
        QGuiApplication::clipboard()->setText(QStringLiteral("3"));
        Captura->edtValor->setText(QStringLiteral("999"));
        QTest::keyClicks(Captura->edtBusqueda, QStringLiteral("1"));
        QTest::sendKeyEvent(QTest::Click, Captura->edtBusqueda, c.key, QString::fromLatin1(c.text), c.modifiers);
        pasted = Captura->edtBusqueda->text();  // a number: kept
        QGuiApplication::clipboard()->setText(QStringLiteral("x"));
        QTest::sendKeyEvent(QTest::Click, Captura->edtBusqueda, c.key, QString::fromLatin1(c.text), c.modifiers);
        box = Captura->edtBusqueda->text();
        value = Captura->edtValor->text();
        Captura->BitBtn2->Click();
    }});
    EXPECT_EQ(QStringLiteral("13"), pasted);
    EXPECT_EQ(QStringLiteral("13"), box);
    EXPECT_EQ(QString(), value);
    EXPECT_EQ(QStringList(), shown);
}

INSTANTIATE_TEST_SUITE_P(Keys, CapturaPaste,
                         ::testing::Values(PasteCase {"CtrlV", Qt::Key_V, Qt::ControlModifier, "\x16"},
                                           PasteCase {"ShiftInsert", Qt::Key_Insert, Qt::ShiftModifier, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both lookups use the same dialog object, so the texts left by the first would still be there if
// showing did not clear them.
TEST_F(CapturaTest, ShowingEmptiesTheBoxesLeftFromTheLastLookup)
{
    Run({[&] {
        QTest::keyClicks(Captura->edtBusqueda, QStringLiteral("13"));
        Captura->edtValor->setText(QStringLiteral("C-1"));
        Captura->BitBtn2->Click();
    }});
    QString box = QStringLiteral("?"), value = QStringLiteral("?");
    Run({[&] {
        box = Captura->edtBusqueda->text();
        value = Captura->edtValor->text();
        Captura->BitBtn2->Click();
    }});
    EXPECT_EQ(QString(), box);
    EXPECT_EQ(QString(), value);
}

// ------------------------------------------------------------------ the connection setting

TEST_F(CapturaTest, TheButtonNamesTheConnectionTheLookupFetchesThrough)
{
    // A new button already names the screen's connection, which is why the other tests set none.
    EXPECT_EQ(QStringLiteral("FrmNmRuvel.DCOMCnction"), TVPField().RemoteServerName());
    SDCOMConnection other(QStringLiteral("Otra.Conexion"));
    other.SetServerGUID(QString::fromUtf16(kVNmRuvelServerGUID));
    other.Open();
    // Removes the connection of the default name, so the rows can come just through the other one.
    connection.reset();
    button.SetRemoteServerName(QStringLiteral("Otra.Conexion"));
    QStringList rows;
    Run({[&] {
        rows = Rows(QStringLiteral("RMT_SOUV"));
        Captura->BitBtn2->Click();
    }});
    EXPECT_EQ((QStringList {"11", "12", "13"}), rows);
    EXPECT_EQ(QStringLiteral("Otra.Conexion"), Captura->CdsTmp->RemoteServerName());
    EXPECT_EQ(QStringLiteral("DtsPTemporal"), Captura->CdsTmp->ProviderName());
}

// The name is resolved while the lookup is prepared, so the error leaves AbrirCaptura before a
// modal loop runs and the step is dropped. The try block is there to read the message, which
// EXPECT_THROW would not give.
TEST_F(CapturaTest, AnUnknownConnectionFailsBeforeShowing)
{
    button.SetRemoteServerName(QStringLiteral("No.Existe"));
    bool ran = false;
    try {
        Run({[&] { ran = true; }});
        ADD_FAILURE() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(QStringLiteral("No se encontró el servidor remoto 'No.Existe'"), e.Message());
    }
    EXPECT_FALSE(ran);
}

// ------------------------------------------------------------------ layout

TEST_F(CapturaTest, EachControlStandsWhereTheLayoutTablePutsIt)
{
    EXPECT_TRUE(MatchesLayoutTable(Captura, QStringLiteral("dialogs/layouts/Captura.txt")));
}

// Checks the dialog as its constructor leaves it, with no lookup run. Some of these settings
// change on opening: the caption is replaced by the button's title, and the query button stops
// being flat.
TEST_F(CapturaTest, TheDialogAndItsSettingsAsLaidOut)
{
    EXPECT_EQ(QSize(721, 409), Captura->size());
    EXPECT_EQ(QStringLiteral(";"), Captura->Caption());
    EXPECT_EQ(11, Captura->font().pixelSize());
    // Without the system menu and the close button, the window frame offers no way out that would
    // bypass the dialog's own handling of cancel and accept.
    EXPECT_FALSE(Captura->windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(Captura->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(mrOk, Captura->BitBtnAceptar->ModalResult());
    EXPECT_TRUE(Captura->BitBtnAceptar->isDefault());
    EXPECT_EQ(mrCancel, Captura->BitBtn2->ModalResult());
    // Unlike the accept and cancel buttons, this one carries no modal result, so a click on it
    // does not by itself close the dialog.
    EXPECT_EQ(mrNone, Captura->BitBtn3->ModalResult());
    EXPECT_EQ(15, Captura->CmbCampos->DropDownCount());
    EXPECT_TRUE(Captura->SpeedButton1->Flat());
    EXPECT_FALSE(Captura->SpeedButton1->Glyph().isNull());
    EXPECT_EQ(QStringLiteral("Query By Example"), Captura->VSDBQbe1->Hint());
    EXPECT_TRUE(Captura->VSDBQbe1->Flat());
    EXPECT_FALSE(Captura->VSDBQbe1->PermiteFiltro());
    EXPECT_TRUE(Captura->VSDBQbe1->Refrescar());
    EXPECT_TRUE(Captura->VSDBQbe1->SQLUpperCase());
    EXPECT_EQ((TNavButtonSet {nbFirst, nbPrior, nbNext, nbLast}), Captura->VNavegador1->VisibleButtons());
    EXPECT_TRUE(Captura->VNavegador1->Flat());
    EXPECT_EQ(QColor(Qt::white), Captura->DBGrid1->ColorFilaA());
    EXPECT_EQ(QStringLiteral("Acerca de Velkor"), Captura->ImgVelkor->toolTip());
    EXPECT_FALSE(Captura->ImgVelkor->pixmap().isNull());
    EXPECT_TRUE(Captura->ImgVelkor->hasScaledContents());
    EXPECT_EQ(QColor(0, 0, 128), Captura->LblNmVersion->palette().color(QPalette::WindowText));
    EXPECT_TRUE(Captura->LblNmVersion->font().bold());
    EXPECT_TRUE(Captura->LblNmVersion->font().italic());
    EXPECT_EQ(9, Captura->LblVersion->font().pixelSize());
    EXPECT_EQ(11, Captura->Label1->font().pixelSize());
    EXPECT_EQ(QStringLiteral("DtsPTemporal"), Captura->CdsTmp->ProviderName());
    EXPECT_FALSE(Captura->CdsTmp->SAuditFields());
    EXPECT_EQ(0, Captura->CdsTmp->Company());
    // The data source has to point at the same dataset that the tests move with Locate; with
    // another one, controls bound to it would not follow the chosen row.
    EXPECT_EQ(Captura->CdsTmp.get(), Captura->Datos1->DataSet());
}

TEST_F(CapturaTest, WhileShownTheQbeButtonIsRaisedAndTheGridEnabled)
{
    // Both start with the opposite of what is expected. The query button is flat after
    // construction, so the false read here comes from showing the dialog.
    bool flat = true, grid = false;
    Run({[&] {
        flat = Captura->VSDBQbe1->Flat();
        grid = Captura->DBGrid1->Enabled();
        Captura->BitBtn2->Click();
    }});
    EXPECT_FALSE(flat);
    EXPECT_TRUE(grid);
}
