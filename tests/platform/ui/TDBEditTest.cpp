// The data edit: what it shows, how typing starts the edit, when and how the text reaches the
// field, conversion errors, read-only and tab-stop settings.

#include "UiTestSupport.h"

#include "platform/data/TField.h"
#include "platform/data/TStringField.h"
#include "platform/runtime/Exceptions.h"
#include "platform/ui/TDBEdit.h"
#include "platform/ui/TSpeedButton.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <string>

namespace {

// Types into data edits bound to a two-record in-memory dataset and follows the text on its way to
// the field. The first key puts the dataset in edit, but the text stays pending in the control
// until the focus leaves, Enter is pressed, the record is posted or left, or a speed button is
// clicked. The parameterised fixtures derive from DBEdit and run one test body over a table of
// cases. Errors reported to the user are read from shown, so an empty list there means that no
// message appeared.
class DBEdit : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        cds.FieldDefs().Add(QStringLiteral("NOM_EMPL"), ftString, 10);
        cds.FieldDefs().Add(QStringLiteral("VAL_CUOT"), ftFloat);
        cds.FieldDefs().Add(QStringLiteral("ANO_PAGO"), ftInteger);
        cds.CreateDataSet();
        // With this format 1234.5 reads 1,234.50 in an edit without the focus and 1234.5 in a
        // focused one, so the tests can tell the display text from the editable text.
        cds.FieldByName(QStringLiteral("VAL_CUOT"))->SetDisplayFormat(QStringLiteral("#,##0.00"));
        AddRow(QStringLiteral("PEREZ"), 1234.5, 2010);
        AddRow(QStringLiteral("GOMEZ"), 10.0, 2011);
        cds.First();

        // Qt's default tab order is the order of creation: name, amount, year, other. The tests
        // that press Tab on name and expect to land on year rely on it.
        name = Bind(new TDBEdit(&window), QStringLiteral("NOM_EMPL"));
        amount = Bind(new TDBEdit(&window), QStringLiteral("VAL_CUOT"));
        year = Bind(new TDBEdit(&window), QStringLiteral("ANO_PAGO"));
        // A control without data binding, used to take the focus away from a data edit.
        other = new QLineEdit(&window);
        button = new TSpeedButton(&window);
        Activate(window);
    }

    void AddRow(const QString& nombre, double cuota, int ano)
    {
        cds.Append();
        cds.FieldByName(QStringLiteral("NOM_EMPL"))->SetAsString(nombre);
        cds.FieldByName(QStringLiteral("VAL_CUOT"))->SetAsFloat(cuota);
        cds.FieldByName(QStringLiteral("ANO_PAGO"))->SetAsInteger(ano);
        cds.Post();
    }

    TDBEdit* Bind(TDBEdit* edit, const QString& field)
    {
        edit->SetDataSource(&source);
        edit->SetDataField(field);
        return edit;
    }

    // Focuses the amount and types over its text, as a user tabbing in would.
    void TypeIntoAmount(const QString& text)
    {
        amount->setFocus(Qt::TabFocusReason);
        // The selection makes the first key replace the old number. Without it, 99 could be added
        // to 1234.5.
        amount->selectAll();
        QTest::keyClicks(amount, text);
    }

    double Cuota() const { return cds.FieldByName(QStringLiteral("VAL_CUOT"))->AsFloat(); }

    TClientDataSet cds;
    TDataSource source {&cds};
    // Declared after source and cds, so it is destroyed before them, together with the edits it
    // owns that still point at them.
    QWidget window;
    TDBEdit* name = nullptr;
    TDBEdit* amount = nullptr;
    TDBEdit* year = nullptr;
    QLineEdit* other = nullptr;
    TSpeedButton* button = nullptr;
};

TEST_F(DBEdit, ShowsTheDisplayTextAndTheEditableTextWhileFocused)
{
    EXPECT_EQ(QStringLiteral("1,234.50"), amount->Text());
    EXPECT_EQ(QStringLiteral("PEREZ"), name->Text());
    amount->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(QStringLiteral("1234.5"), amount->Text());
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(QStringLiteral("1,234.50"), amount->Text());
    cds.Next();
    EXPECT_EQ(QStringLiteral("10.00"), amount->Text());
    EXPECT_EQ(QStringLiteral("2011"), year->Text());
}

TEST_F(DBEdit, TypingPutsTheDatasetInEditAndWritesNothingYet)
{
    TypeIntoAmount(QStringLiteral("99"));
    EXPECT_EQ(dsEdit, cds.State());
    EXPECT_EQ(QStringLiteral("99"), amount->Text());
    // The dataset is already in edit here, yet the field keeps its old value because 99 is still
    // pending in the control.
    EXPECT_EQ(1234.5, Cuota());
    EXPECT_EQ(QStringList(), shown);
}

// One action that must write the pending text. The state is what the dataset should be in right
// after it: dsEdit if the record stays open, dsBrowse if the action posts it.
struct WriteCase {
    const char* name;
    std::function<void(TDBEdit* amount, TClientDataSet& cds, TSpeedButton* button)> action;
    TDataSetState state;
};
// GoogleTest finds this overload by the argument's type and prints the case name in its messages
// instead of the bytes of the struct.
void PrintTo(const WriteCase& c, std::ostream* os)
{
    *os << c.name;
}

class DBEditWrites : public DBEdit, public ::testing::WithParamInterface<WriteCase> { };

TEST_P(DBEditWrites, TheTextReachesTheField)
{
    TypeIntoAmount(QStringLiteral("99"));
    GetParam().action(amount, cds, button);
    EXPECT_EQ(QStringList(), shown);
    // Read before First below, because moving the cursor can itself post the open record.
    EXPECT_EQ(GetParam().state, cds.State());
    // MovingToAnotherRecord ends on record 2, whose amount is 10. Going back to record 1 makes the
    // check below read the record that was typed into.
    cds.First();
    EXPECT_EQ(99.0, Cuota());
}

// The speed button case calls Click directly, so no mouse press moves the focus first. The last
// argument builds the test names from the case names, which GoogleTest requires to be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Ui, DBEditWrites,
    ::testing::Values(
        WriteCase {"LeavingWithTab",
                   [](TDBEdit* e, TClientDataSet&, TSpeedButton*) { QTest::keyClick(e, Qt::Key_Tab); }, dsEdit},
        WriteCase {"Enter", [](TDBEdit* e, TClientDataSet&, TSpeedButton*) { QTest::keyClick(e, Qt::Key_Return); },
                   dsEdit},
        WriteCase {"Post", [](TDBEdit*, TClientDataSet& cds, TSpeedButton*) { cds.Post(); }, dsBrowse},
        WriteCase {"MovingToAnotherRecord", [](TDBEdit*, TClientDataSet& cds, TSpeedButton*) { cds.Next(); }, dsBrowse},
        WriteCase {"ClickingASpeedButton", [](TDBEdit*, TClientDataSet&, TSpeedButton* b) { b->Click(); }, dsEdit}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DBEdit, LeavingShowsTheWrittenValueWithItsDisplayFormat)
{
    TypeIntoAmount(QStringLiteral("2500.5"));
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(2500.5, Cuota());
    // The text is rebuilt from the field after the write: 2500.5 was typed, 2,500.50 is shown.
    EXPECT_EQ(QStringLiteral("2,500.50"), amount->Text());
}

// One way to try to commit a number that cannot be converted: two that take the focus away and one
// that keeps it.
struct BadCase {
    const char* name;
    std::function<void(TDBEdit* amount, QLineEdit* other)> action;
};
void PrintTo(const BadCase& c, std::ostream* os)
{
    *os << c.name;
}

class DBEditBadNumber : public DBEdit, public ::testing::WithParamInterface<BadCase> { };

TEST_P(DBEditBadNumber, ShowsTheConversionErrorAndKeepsTheTextForCorrection)
{
    // The keys pass one by one because 12E can be the start of an exponent such as 12E5. The text
    // fails only when it is converted as a whole.
    TypeIntoAmount(QStringLiteral("12E"));
    GetParam().action(amount, other);
    EXPECT_EQ(QStringList {QStringLiteral("'12E' no es un valor de punto flotante válido")}, shown);
    EXPECT_EQ(1234.5, Cuota());
    EXPECT_EQ(QStringLiteral("12E"), amount->Text());
    // Tab and the click elsewhere move the focus away, so the failed write has to bring it back to
    // the amount.
    EXPECT_EQ(static_cast<QWidget*>(amount), QApplication::focusWidget());
    EXPECT_EQ(dsEdit, cds.State());

    // Corrected, it goes through.
    amount->selectAll();
    QTest::keyClicks(amount, QStringLiteral("12"));
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(12.0, Cuota());
    // The list is not cleared in between, so a size of 1 means that the corrected text added no
    // second message.
    EXPECT_EQ(1, shown.size());
}

INSTANTIATE_TEST_SUITE_P(
    Ui, DBEditBadNumber,
    ::testing::Values(BadCase {"LeavingWithTab", [](TDBEdit* e, QLineEdit*) { QTest::keyClick(e, Qt::Key_Tab); }},
                      BadCase {"ClickingElsewhere", [](TDBEdit*, QLineEdit* o) { o->setFocus(Qt::MouseFocusReason); }},
                      BadCase {"Enter", [](TDBEdit* e, QLineEdit*) { QTest::keyClick(e, Qt::Key_Return); }}),
    [](const auto& info) { return std::string(info.param.name); });

// What the clerk types or pastes into a number edit, with the separators of the locale.
struct KeysCase {
    const char* name;
    char16_t decimal;
    char16_t thousands;
    // ANO_PAGO selects the integer edit; other names select the amount.
    const char* field;
    std::function<void(TDBEdit* edit)> keys;
    const char* text;  // the edit's text afterwards
    double value;  // the field's value once the edit is left
};
void PrintTo(const KeysCase& c, std::ostream* os)
{
    *os << c.name;
}

void Keys(TDBEdit* edit, const char* text)
{
    QTest::keyClicks(edit, QString::fromUtf8(text));
}
void Paste(TDBEdit* edit, const char* text)
{
    QGuiApplication::clipboard()->setText(QString::fromUtf8(text));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}

class DBEditNumberKeys : public DBEdit, public ::testing::WithParamInterface<KeysCase> { };

TEST_P(DBEditNumberKeys, TakeOnlyWhatTheFieldCanHold)
{
    const KeysCase& c = GetParam();
    // The separators change after SetUp has bound the edits, so a copy taken at binding time would
    // fail the cases with a decimal comma.
    FormatSettings().DecimalSeparator = c.decimal;
    FormatSettings().ThousandSeparator = c.thousands;
    TDBEdit* edit = QLatin1String(c.field) == QLatin1String("ANO_PAGO") ? year : amount;
    edit->setFocus(Qt::TabFocusReason);
    edit->selectAll();
    // Removes the old value, so that the text checked below holds nothing but characters the edit
    // accepted in this case.
    QTest::keyClick(edit, Qt::Key_Delete);
    c.keys(edit);
    // Checked before the focus leaves, because leaving puts the display format on the amount: 950
    // would then read 950.00.
    EXPECT_EQ(QString::fromUtf8(c.text), edit->Text());
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(QStringList(), shown);
    EXPECT_EQ(c.value, cds.FieldByName(QString::fromLatin1(c.field))->AsFloat());
}

// Typed keys are judged one at a time: in 12.5.3 the second point is dropped and the 3 still
// enters, giving 12.53. A paste is judged as a whole: 12abc keeps 12, but 1.5.0 would leave two
// separators, so it is refused and the 7 stays. With a decimal comma the dots go, and
// 85.000.000,25 becomes 85000000,25. The integer edit also drops the comma and the E, so 2,0x2E5
// gives 2025.
INSTANTIATE_TEST_SUITE_P(
    Ui, DBEditNumberKeys,
    ::testing::Values(
        KeysCase {"LettersAreLeftOut", u'.', u',', "VAL_CUOT", [](TDBEdit* e) { Keys(e, "9a5b0c"); }, "950", 950},
        KeysCase {"ASecondDecimalSeparatorIsRefused", u'.', u',', "VAL_CUOT", [](TDBEdit* e) { Keys(e, "12.5.3"); },
                  "12.53", 12.53},
        KeysCase {"APasteKeepsItsDigits", u'.', u',', "VAL_CUOT", [](TDBEdit* e) { Paste(e, "12abc"); }, "12", 12},
        KeysCase {"APasteWithTwoSeparatorsIsRefused", u'.', u',', "VAL_CUOT",
                  [](TDBEdit* e) {
                      Keys(e, "7");
                      Paste(e, "1.5.0");
                  },
                  "7", 7},
        KeysCase {"ASignOnlyInFront", u'.', u',', "VAL_CUOT", [](TDBEdit* e) { Keys(e, "-1-2+"); }, "-12", -12},
        KeysCase {"AnExponentAsTheRuntimeWritesIt", u'.', u',', "VAL_CUOT", [](TDBEdit* e) { Keys(e, "15E-6"); },
                  "15E-6", 15e-6},
        KeysCase {"ColombianDecimalComma", u',', u'.', "VAL_CUOT", [](TDBEdit* e) { Keys(e, "900,5"); }, "900,5",
                  900.5},
        KeysCase {"ColombianThousandsDotsAreLeftOut", u',', u'.', "VAL_CUOT",
                  [](TDBEdit* e) { Keys(e, "85.000.000,25"); }, "85000000,25", 85000000.25},
        KeysCase {"ColombianPasteOfAnAmount", u',', u'.', "VAL_CUOT", [](TDBEdit* e) { Paste(e, "$ 1.234,50"); },
                  "1234,50", 1234.5},
        KeysCase {"ColombianSecondCommaIsRefused", u',', u'.', "VAL_CUOT", [](TDBEdit* e) { Keys(e, "1,2,3"); }, "1,23",
                  1.23},
        KeysCase {"AnIntegerTakesNoSeparator", u',', u'.', "ANO_PAGO", [](TDBEdit* e) { Keys(e, "2,0x2E5"); }, "2025",
                  2025}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DBEdit, APostWithABadNumberStopsAndLeavesTheRecordInEdit)
{
    TypeIntoAmount(QStringLiteral("12E"));
    // Post first has to write the pending text, and the failed conversion stops it. Dispatch turns
    // the exception into a shown message; from a direct call it would reach the test body and end
    // it.
    Application->Dispatch([&] { cds.Post(); });
    EXPECT_EQ(QStringList {QStringLiteral("'12E' no es un valor de punto flotante válido")}, shown);
    EXPECT_EQ(dsEdit, cds.State());
    EXPECT_EQ(1234.5, Cuota());
    EXPECT_EQ(QStringLiteral("12E"), amount->Text());
}

// The focus moved by code while the edit's window was inactive (under a modal window): once the
// window is back, the edit has been left as if the focus had gone there from it.
struct MovedCase {
    const char* name;
    const char* typed;  // nullptr: nothing typed
    double value;
    // The text expected in the amount afterwards. It is unrelated to the fixture's list of
    // messages, which has the same name.
    const char* shown;
};
void PrintTo(const MovedCase& c, std::ostream* os)
{
    *os << c.name;
}

class DBEditFocusMovedWhileInactive : public DBEdit, public ::testing::WithParamInterface<MovedCase> { };

TEST_P(DBEditFocusMovedWhileInactive, TheEditShowsItsDisplayTextAgain)
{
    amount->setFocus(Qt::TabFocusReason);
    if (GetParam().typed) {
        amount->selectAll();
        QTest::keyClicks(amount, QString::fromUtf8(GetParam().typed));
    }
    QWidget modal;
    Activate(modal);
    // If the second window did not become active, the rest would test an ordinary change of focus,
    // so the test stops here.
    ASSERT_EQ(&modal, QApplication::activeWindow());
    // In an inactive window Qt only remembers which widget is to get the focus and hands it over
    // when the window becomes active again. The amount therefore does not lose the focus in the
    // usual way at this point.
    name->setFocus(Qt::OtherFocusReason);
    modal.hide();
    Activate(window);
    EXPECT_EQ(static_cast<QWidget*>(name), QApplication::focusWidget());
    EXPECT_EQ(QString::fromUtf8(GetParam().shown), amount->Text());
    EXPECT_EQ(GetParam().value, Cuota());
    // Shows that the amount really counts as left: it follows the record with the display text
    // 10.00, where a focused edit would show the editable text.
    cds.Next();
    EXPECT_EQ(QStringLiteral("10.00"), amount->Text());
    EXPECT_EQ(QStringList(), shown);
}

INSTANTIATE_TEST_SUITE_P(Ui, DBEditFocusMovedWhileInactive,
                         ::testing::Values(MovedCase {"NothingTyped", nullptr, 1234.5, "1,234.50"},
                                           MovedCase {"ATypedAmountIsWritten", "950000", 950000, "950,000.00"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DBEdit, EscDropsThePendingText)
{
    TypeIntoAmount(QStringLiteral("99"));
    QTest::keyClick(amount, Qt::Key_Escape);
    // The focus is still in the amount, so the field's value comes back in its editable form,
    // without the thousands separator.
    EXPECT_EQ(QStringLiteral("1234.5"), amount->Text());
    // Leaving after Esc must find nothing pending; otherwise 99 would still reach the field here.
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(1234.5, Cuota());
}

TEST_F(DBEdit, ARefusedEditIsShownAndTheFieldTextComesBack)
{
    // The refusal leaves the dataset in browse, so the next key tries to open the edit again. Two
    // keys therefore give two messages.
    cds.BeforeEdit = [](TDataSet*) { throw EDatabaseError(QStringLiteral("Registro bloqueado")); };
    TypeIntoAmount(QStringLiteral("99"));
    EXPECT_EQ(QStringList(2, QStringLiteral("Registro bloqueado")), shown);  // one per key
    EXPECT_EQ(dsBrowse, cds.State());
    EXPECT_EQ(QStringLiteral("1234.5"), amount->Text());
}

// One way to lock the amount: on the control itself or on the field behind it.
struct ReadOnlyCase {
    const char* name;
    std::function<void(TDBEdit* amount, TClientDataSet& cds)> setting;
};
void PrintTo(const ReadOnlyCase& c, std::ostream* os)
{
    *os << c.name;
}

class DBEditReadOnly : public DBEdit, public ::testing::WithParamInterface<ReadOnlyCase> { };

TEST_P(DBEditReadOnly, TypingChangesNothing)
{
    GetParam().setting(amount, cds);
    TypeIntoAmount(QStringLiteral("99"));
    // Leaving the edit must not write either, and it brings back the display text checked below.
    QTest::keyClick(amount, Qt::Key_Tab);
    EXPECT_EQ(dsBrowse, cds.State());
    EXPECT_EQ(1234.5, Cuota());
    EXPECT_EQ(QStringLiteral("1,234.50"), amount->Text());
    EXPECT_EQ(QStringList(), shown);
}

INSTANTIATE_TEST_SUITE_P(
    Ui, DBEditReadOnly,
    ::testing::Values(ReadOnlyCase {"TheControl", [](TDBEdit* e, TClientDataSet&) { e->SetReadOnly(true); }},
                      ReadOnlyCase {"TheField",
                                    [](TDBEdit*, TClientDataSet& cds) {
                                        cds.FieldByName(QStringLiteral("VAL_CUOT"))->SetReadOnly(true);
                                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DBEdit, AControlThatIsNoTabStopIsSkippedByTab)
{
    amount->SetTabStop(false);
    name->setFocus(Qt::TabFocusReason);
    QTest::keyClick(name, Qt::Key_Tab);
    // Tab passes over the amount, which stands between name and year in the tab order.
    EXPECT_EQ(static_cast<QWidget*>(year), QApplication::focusWidget());
    EXPECT_FALSE(amount->TabStop());
}

TEST_F(DBEdit, ADisabledControlTakesNoFocusAndNoKeys)
{
    amount->SetEnabled(false);
    name->setFocus(Qt::TabFocusReason);
    QTest::keyClick(name, Qt::Key_Tab);
    EXPECT_EQ(static_cast<QWidget*>(year), QApplication::focusWidget());
    // The keys are sent straight to the disabled edit although year has the focus, so the edit
    // itself has to ignore them.
    QTest::keyClicks(amount, QStringLiteral("99"));
    EXPECT_EQ(dsBrowse, cds.State());
    EXPECT_EQ(QStringLiteral("1,234.50"), amount->Text());
}

TEST_F(DBEdit, ATextFieldLimitsTheTextToItsSizeUnlessAMaxLengthIsGiven)
{
    // The 10 comes from the size given to NOM_EMPL in SetUp. A length set on the control takes its
    // place, so RODRIGUEZ is cut to RODR while it is typed.
    EXPECT_EQ(10, name->maxLength());
    name->SetMaxLength(4);
    EXPECT_EQ(4, name->maxLength());
    name->setFocus(Qt::TabFocusReason);
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("RODRIGUEZ"));
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(QStringLiteral("RODR"), cds.FieldByName(QStringLiteral("NOM_EMPL"))->AsString());
}

TEST_F(DBEdit, AClosedDatasetShowsNothingAndTakesNoText)
{
    cds.Close();
    EXPECT_EQ(QString(), amount->Text());
    EXPECT_EQ(nullptr, amount->Field());
    TypeIntoAmount(QStringLiteral("99"));
    EXPECT_EQ(QString(), amount->Text());
    // Without an open dataset there is no field to write to, so the edit makes itself read-only
    // and the keys above leave no text.
    EXPECT_TRUE(amount->isReadOnly());
}

// A calculated field is computed anew after each change of a data field: its edit shows the new
// value at once.
TEST(DBEditCalculated, FollowsEveryChangeOfTheRecord)
{
    // This test does not use the UiTest fixture, and Qt needs its application object before a
    // widget can be created.
    TApplication::EnsureQtApplication();
    TClientDataSet cds;
    auto* code = new TStringField(&cds, QStringLiteral("COD_EMPL"), 10);
    auto* greeting = new TStringField(&cds, QStringLiteral("DtfSaludo"), 20, fkCalculated);
    cds.OnCalcFields = [&](TDataSet*) { greeting->SetAsString(QStringLiteral("Hola ") + code->AsString()); };
    cds.CreateDataSet();
    cds.Append();
    TDataSource source {&cds};
    TDBEdit edit;
    edit.SetDataSource(&source);
    edit.SetDataField(QStringLiteral("DtfSaludo"));
    EXPECT_EQ(QString(), edit.Text());  // a new record starts with its calculated fields empty

    // There is no post and no change of focus: the assignment alone runs OnCalcFields, and the
    // edit must pick up the result.
    code->SetAsString(QStringLiteral("ANA"));
    EXPECT_EQ(QStringLiteral("Hola ANA"), edit.Text());
}

}  // namespace
