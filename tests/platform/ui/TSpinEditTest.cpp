// The spin edit: range, value and free text, arrows, and the exit event.

#include "UiTestSupport.h"

#include "platform/runtime/Exceptions.h"
#include "platform/ui/TSpinEdit.h"

#include <QLineEdit>
#include <QTest>

namespace {

// Drives a spin edit limited to 1900 to 2050 that starts at 2006. Values set by code are brought
// into the range, while typed text stays as typed, even outside it. The fixture keeps a second
// edit in the same active window, so that focus can leave the spin edit and raise its exit event.
class SpinEdit : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        spin = new TSpinEdit(&window);
        spin->SetMinValue(1900);
        spin->SetMaxValue(2050);
        spin->SetValue(2006);
        other = new QLineEdit(&window);
        Activate(window);
    }

    QWidget window;
    TSpinEdit* spin = nullptr;
    QLineEdit* other = nullptr;
};

TEST_F(SpinEdit, HoldsItsRangeAndValue)
{
    EXPECT_EQ(1900, spin->MinValue());
    EXPECT_EQ(2050, spin->MaxValue());
    EXPECT_EQ(2006, spin->Value());
    EXPECT_EQ(QStringLiteral("2006"), spin->Text());
    // A value beyond either end becomes that end: 3000 gives 2050 and 10 gives 1900.
    spin->SetValue(3000);
    EXPECT_EQ(QStringLiteral("2050"), spin->Text());
    spin->SetValue(10);
    EXPECT_EQ(QStringLiteral("1900"), spin->Text());
}

struct TextCase {
    const char* name;
    QString typed;
    QString text;
    int value;
};
void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.name;
}

class SpinEditText : public SpinEdit, public ::testing::WithParamInterface<TextCase> { };

TEST_P(SpinEditText, TakesTheTypedText)
{
    spin->setFocus(Qt::TabFocusReason);
    // With everything selected, the first key replaces the old 2006, and a backspace alone empties
    // the text.
    spin->selectAll();
    QTest::keyClicks(spin, GetParam().typed);
    EXPECT_EQ(GetParam().text, spin->Text());
    EXPECT_EQ(GetParam().value, spin->Value());
}

// Letters are dropped key by key, so 20a1b0 leaves 2010, but the point is accepted. Text that is
// no integer, 20.5 or empty, stays as it is while Value falls back to the minimum, 1900. A typed
// 3000 is not clamped, unlike one passed to SetValue.
INSTANTIATE_TEST_SUITE_P(Ui, SpinEditText,
                         ::testing::Values(TextCase {"InRange", "2010", "2010", 2010},
                                           TextCase {"BeyondTheRange", "3000", "3000", 3000},
                                           TextCase {"LettersRefused", "20a1b0", "2010", 2010},
                                           TextCase {"NotAnInteger", "20.5", "20.5", 1900},
                                           TextCase {"Erased", "\b", "", 1900}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpinEdit, TheArrowsStepWithinTheRange)
{
    spin->setFocus(Qt::TabFocusReason);
    QTest::keyClick(spin, Qt::Key_Up);
    EXPECT_EQ(QStringLiteral("2007"), spin->Text());
    spin->SetValue(2050);
    // At the maximum a step up changes nothing, and the step down that follows starts from 2050.
    QTest::keyClick(spin, Qt::Key_Up);
    EXPECT_EQ(QStringLiteral("2050"), spin->Text());
    QTest::keyClick(spin, Qt::Key_Down);
    EXPECT_EQ(QStringLiteral("2049"), spin->Text());
}

TEST_F(SpinEdit, LeavingRunsOnExitThroughTheDispatcher)
{
    QList<TObject*> senders;
    QStringList texts;
    spin->OnExit = [&](TObject* sender) {
        senders << sender;
        texts << spin->Text();
        throw EConvertError(QStringLiteral("'20.5' no es un valor entero válido"));
    };
    spin->setFocus(Qt::TabFocusReason);
    spin->selectAll();
    QTest::keyClicks(spin, QStringLiteral("20.5"));
    // Moving the focus raises OnExit. The exception thrown there does not come out of setFocus:
    // its message lands in shown through the message box hook, and the typed text is left alone.
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(QList<TObject*> {spin}, senders);
    EXPECT_EQ(QStringList {QStringLiteral("20.5")}, texts);
    EXPECT_EQ(QStringList {QStringLiteral("'20.5' no es un valor entero válido")}, shown);
    EXPECT_EQ(QStringLiteral("20.5"), spin->Text());
}

}  // namespace
