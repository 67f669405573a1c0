// The data edit: what it shows, how typing starts the edit, when and how the text reaches the
// field, conversion errors, read-only and tab-stop settings.

#include "UiTestSupport.h"

#include "platform/data/TField.h"
#include "platform/data/TStringField.h"
#include "platform/runtime/Exceptions.h"
#include "platform/ui/TDBEdit.h"
#include "platform/ui/TSpeedButton.h"

#include <QLineEdit>
#include <QTest>

#include <functional>
#include <string>

namespace {

class DBEdit : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        cds.FieldDefs().Add(QStringLiteral("NOM_EMPL"), ftString, 10);
        cds.FieldDefs().Add(QStringLiteral("VAL_CUOT"), ftFloat);
        cds.FieldDefs().Add(QStringLiteral("ANO_PAGO"), ftInteger);
        cds.CreateDataSet();
        cds.FieldByName(QStringLiteral("VAL_CUOT"))->SetDisplayFormat(QStringLiteral("#,##0.00"));
        AddRow(QStringLiteral("PEREZ"), 1234.5, 2010);
        AddRow(QStringLiteral("GOMEZ"), 10.0, 2011);
        cds.First();

        name = Bind(new TDBEdit(&window), QStringLiteral("NOM_EMPL"));
        amount = Bind(new TDBEdit(&window), QStringLiteral("VAL_CUOT"));
        year = Bind(new TDBEdit(&window), QStringLiteral("ANO_PAGO"));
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
        amount->selectAll();
        QTest::keyClicks(amount, text);
    }

    double Cuota() const { return cds.FieldByName(QStringLiteral("VAL_CUOT"))->AsFloat(); }

    TClientDataSet cds;
    TDataSource source{&cds};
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
    EXPECT_EQ(1234.5, Cuota());
    EXPECT_EQ(QStringList(), shown);
}

struct WriteCase {
    const char* name;
    std::function<void(TDBEdit* amount, TClientDataSet& cds, TSpeedButton* button)> action;
    TDataSetState state;
};
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class DBEditWrites : public DBEdit, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(DBEditWrites, TheTextReachesTheField)
{
    TypeIntoAmount(QStringLiteral("99"));
    GetParam().action(amount, cds, button);
    EXPECT_EQ(QStringList(), shown);
    EXPECT_EQ(GetParam().state, cds.State());
    cds.First();
    EXPECT_EQ(99.0, Cuota());
}

INSTANTIATE_TEST_SUITE_P(
    Ui, DBEditWrites,
    ::testing::Values(
        WriteCase{"LeavingWithTab", [](TDBEdit* e, TClientDataSet&, TSpeedButton*) { QTest::keyClick(e, Qt::Key_Tab); }, dsEdit},
        WriteCase{"Enter", [](TDBEdit* e, TClientDataSet&, TSpeedButton*) { QTest::keyClick(e, Qt::Key_Return); }, dsEdit},
        WriteCase{"Post", [](TDBEdit*, TClientDataSet& cds, TSpeedButton*) { cds.Post(); }, dsBrowse},
        WriteCase{"MovingToAnotherRecord", [](TDBEdit*, TClientDataSet& cds, TSpeedButton*) { cds.Next(); }, dsBrowse},
        WriteCase{"ClickingASpeedButton", [](TDBEdit*, TClientDataSet&, TSpeedButton* b) { b->Click(); }, dsEdit}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DBEdit, LeavingShowsTheWrittenValueWithItsDisplayFormat)
{
    TypeIntoAmount(QStringLiteral("2500.5"));
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(2500.5, Cuota());
    EXPECT_EQ(QStringLiteral("2,500.50"), amount->Text());
}

struct BadCase {
    const char* name;
    std::function<void(TDBEdit* amount, QLineEdit* other)> action;
};
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class DBEditBadNumber : public DBEdit, public ::testing::WithParamInterface<BadCase> {};

TEST_P(DBEditBadNumber, ShowsTheConversionErrorAndKeepsTheTextForCorrection)
{
    TypeIntoAmount(QStringLiteral("12x"));
    GetParam().action(amount, other);
    EXPECT_EQ(QStringList{QStringLiteral("'12x' no es un valor de punto flotante válido")}, shown);
    EXPECT_EQ(1234.5, Cuota());
    EXPECT_EQ(QStringLiteral("12x"), amount->Text());
    EXPECT_EQ(static_cast<QWidget*>(amount), QApplication::focusWidget());
    EXPECT_EQ(dsEdit, cds.State());

    // Corrected, it goes through.
    amount->selectAll();
    QTest::keyClicks(amount, QStringLiteral("12"));
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(12.0, Cuota());
    EXPECT_EQ(1, shown.size());
}

INSTANTIATE_TEST_SUITE_P(
    Ui, DBEditBadNumber,
    ::testing::Values(BadCase{"LeavingWithTab", [](TDBEdit* e, QLineEdit*) { QTest::keyClick(e, Qt::Key_Tab); }},
                      BadCase{"ClickingElsewhere", [](TDBEdit*, QLineEdit* o) { o->setFocus(Qt::MouseFocusReason); }},
                      BadCase{"Enter", [](TDBEdit* e, QLineEdit*) { QTest::keyClick(e, Qt::Key_Return); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DBEdit, APostWithABadNumberStopsAndLeavesTheRecordInEdit)
{
    TypeIntoAmount(QStringLiteral("12x"));
    Application->Dispatch([&] { cds.Post(); });
    EXPECT_EQ(QStringList{QStringLiteral("'12x' no es un valor de punto flotante válido")}, shown);
    EXPECT_EQ(dsEdit, cds.State());
    EXPECT_EQ(1234.5, Cuota());
    EXPECT_EQ(QStringLiteral("12x"), amount->Text());
}

TEST_F(DBEdit, EscDropsThePendingText)
{
    TypeIntoAmount(QStringLiteral("99"));
    QTest::keyClick(amount, Qt::Key_Escape);
    EXPECT_EQ(QStringLiteral("1234.5"), amount->Text());
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(1234.5, Cuota());
}

TEST_F(DBEdit, ARefusedEditIsShownAndTheFieldTextComesBack)
{
    cds.BeforeEdit = [](TDataSet*) { throw EDatabaseError(QStringLiteral("Registro bloqueado")); };
    TypeIntoAmount(QStringLiteral("99"));
    EXPECT_EQ(QStringList(2, QStringLiteral("Registro bloqueado")), shown);  // one per key
    EXPECT_EQ(dsBrowse, cds.State());
    EXPECT_EQ(QStringLiteral("1234.5"), amount->Text());
}

struct ReadOnlyCase {
    const char* name;
    std::function<void(TDBEdit* amount, TClientDataSet& cds)> setting;
};
void PrintTo(const ReadOnlyCase& c, std::ostream* os) { *os << c.name; }

class DBEditReadOnly : public DBEdit, public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(DBEditReadOnly, TypingChangesNothing)
{
    GetParam().setting(amount, cds);
    TypeIntoAmount(QStringLiteral("99"));
    QTest::keyClick(amount, Qt::Key_Tab);
    EXPECT_EQ(dsBrowse, cds.State());
    EXPECT_EQ(1234.5, Cuota());
    EXPECT_EQ(QStringLiteral("1,234.50"), amount->Text());
    EXPECT_EQ(QStringList(), shown);
}

INSTANTIATE_TEST_SUITE_P(
    Ui, DBEditReadOnly,
    ::testing::Values(
        ReadOnlyCase{"TheControl", [](TDBEdit* e, TClientDataSet&) { e->SetReadOnly(true); }},
        ReadOnlyCase{"TheField", [](TDBEdit*, TClientDataSet& cds) { cds.FieldByName(QStringLiteral("VAL_CUOT"))->SetReadOnly(true); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DBEdit, AControlThatIsNoTabStopIsSkippedByTab)
{
    amount->SetTabStop(false);
    name->setFocus(Qt::TabFocusReason);
    QTest::keyClick(name, Qt::Key_Tab);
    EXPECT_EQ(static_cast<QWidget*>(year), QApplication::focusWidget());
    EXPECT_FALSE(amount->TabStop());
}

TEST_F(DBEdit, ADisabledControlTakesNoFocusAndNoKeys)
{
    amount->SetEnabled(false);
    name->setFocus(Qt::TabFocusReason);
    QTest::keyClick(name, Qt::Key_Tab);
    EXPECT_EQ(static_cast<QWidget*>(year), QApplication::focusWidget());
    QTest::keyClicks(amount, QStringLiteral("99"));
    EXPECT_EQ(dsBrowse, cds.State());
    EXPECT_EQ(QStringLiteral("1,234.50"), amount->Text());
}

TEST_F(DBEdit, ATextFieldLimitsTheTextToItsSizeUnlessAMaxLengthIsGiven)
{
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
    EXPECT_TRUE(amount->isReadOnly());
}

// A calculated field is computed anew after each change of a data field: its edit shows the new
// value at once.
TEST(DBEditCalculated, FollowsEveryChangeOfTheRecord)
{
    TApplication::EnsureQtApplication();
    TClientDataSet cds;
    auto* code = new TStringField(&cds, QStringLiteral("COD_EMPL"), 10);
    auto* greeting = new TStringField(&cds, QStringLiteral("DtfSaludo"), 20, fkCalculated);
    cds.OnCalcFields = [&](TDataSet*) { greeting->SetAsString(QStringLiteral("Hola ") + code->AsString()); };
    cds.CreateDataSet();
    cds.Append();
    TDataSource source{&cds};
    TDBEdit edit;
    edit.SetDataSource(&source);
    edit.SetDataField(QStringLiteral("DtfSaludo"));
    EXPECT_EQ(QString(), edit.Text());  // a new record starts with its calculated fields empty

    code->SetAsString(QStringLiteral("ANA"));
    EXPECT_EQ(QStringLiteral("Hola ANA"), edit.Text());
}

}  // namespace
