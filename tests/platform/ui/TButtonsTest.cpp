// Speed buttons and bitmap buttons: settings, clicks through the dispatcher, a failing post in a
// handler, the pending text of a data edit, and the modal result.

#include "UiTestSupport.h"

#include "platform/data/TField.h"
#include "platform/runtime/Exceptions.h"
#include "platform/ui/TBitBtn.h"
#include "platform/ui/TDBEdit.h"
#include "platform/ui/TForm.h"
#include "platform/ui/TSpeedButton.h"

#include <QTest>

namespace {

// Binds a data edit to a one-record dataset and puts a speed button beside it, so tests can type a
// text, click, and see whether the text reached the field before the handler ran.
class Buttons : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        cds.FieldDefs().Add(QStringLiteral("INT_PAGA"), ftFloat);
        cds.CreateDataSet();
        cds.Append();
        // The posted value that tests compare with later: a field still at 150000 means the typed
        // text was not written.
        Field()->SetAsFloat(150000.0);
        cds.Post();
        edit = new TDBEdit(&window);
        edit->SetDataSource(&source);
        edit->SetDataField(QStringLiteral("INT_PAGA"));
        speed = new TSpeedButton(&window);
        // Called once the children exist. QApplication::focusWidget() reports a widget only while
        // one of the application's windows is active, and the focus checks depend on it.
        Activate(window);
    }

    TField* Field() const { return cds.FieldByName(QStringLiteral("INT_PAGA")); }

    // The order matters at destruction: the window goes first and takes the edit and the button
    // with it, then the source, and last the dataset they refer to.
    TClientDataSet cds;
    TDataSource source {&cds};
    QWidget window;
    TDBEdit* edit = nullptr;
    TSpeedButton* speed = nullptr;
};

TEST_F(Buttons, ASpeedButtonShowsItsHintAndTakesNoFocus)
{
    speed->SetHint(QStringLiteral("Calcular Subsidio"));
    speed->SetFlat(true);
    EXPECT_EQ(QStringLiteral("Calcular Subsidio"), speed->toolTip());
    EXPECT_TRUE(speed->autoRaise());
    edit->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(speed, Qt::LeftButton);
    // The click must leave the focus in the edit, which is also why the edit gets no focus-out
    // event to write its text.
    EXPECT_EQ(static_cast<QWidget*>(edit), QApplication::focusWidget());
}

TEST_F(Buttons, AFailingPostInAClickIsShownAndLeavesTheRecordInEdit)
{
    // Installed after SetUp has posted its record, so only the Post inside the click handler
    // fails.
    cds.BeforePost = [](TDataSet*) { throw EDatabaseError(QStringLiteral("El campo 'COD_EMPL' debe tener un valor")); };
    QList<TObject*> senders;
    speed->OnClick = [&](TObject* sender) {
        senders << sender;
        cds.Edit();
        Field()->SetAsFloat(1.0);
        cds.Post();
    };
    QTest::mouseClick(speed, Qt::LeftButton);
    EXPECT_EQ(QList<TObject*> {speed}, senders);
    EXPECT_EQ(QStringList {QStringLiteral("El campo 'COD_EMPL' debe tener un valor")}, shown);
    // The failed post neither cancels nor completes the edit: the dataset stays in dsEdit and the
    // field keeps the new 1.0, so the user can correct it.
    EXPECT_EQ(dsEdit, cds.State());
    EXPECT_EQ(1.0, Field()->AsFloat());
}

TEST_F(Buttons, ASpeedButtonFirstWritesTheFocusedEditsText)
{
    double seen = 0;
    // Reads the field inside the handler, so 200000 shows that the pending text was written before
    // OnClick and not after it.
    speed->OnClick = [&](TObject*) { seen = Field()->AsFloat(); };
    edit->setFocus(Qt::TabFocusReason);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("200000"));
    QTest::mouseClick(speed, Qt::LeftButton);
    EXPECT_EQ(200000.0, seen);
}

TEST_F(Buttons, ATextThatDoesNotConvertStopsTheClick)
{
    bool clicked = false;
    speed->OnClick = [&](TObject*) { clicked = true; };
    edit->setFocus(Qt::TabFocusReason);
    edit->selectAll();
    // An exponent without digits is not a number, so the conversion fails and the click has to end
    // before the handler.
    QTest::keyClicks(edit, QStringLiteral("2E"));
    QTest::mouseClick(speed, Qt::LeftButton);
    EXPECT_FALSE(clicked);
    EXPECT_EQ(QStringList {QStringLiteral("'2E' no es un valor de punto flotante válido")}, shown);
    EXPECT_EQ(150000.0, Field()->AsFloat());
}

TEST_F(Buttons, ABitBtnGivesItsFormTheModalResultAlsoWhenItsHandlerFails)
{
    TForm form(nullptr);
    auto* aceptar = new TBitBtn(&form);
    aceptar->SetCaption(QStringLiteral("Aceptar"));
    aceptar->SetModalResult(mrOk);
    // The exception is shown by the button's own click handling and does not leave Click(), so the
    // form still receives mrOk. A pending text that fails to convert, by contrast, stops the
    // handler from running at all.
    aceptar->OnClick = [](TObject*) { throw Exception(QStringLiteral("[Error en DESTINO][Linea (2) vacia ]")); };
    Application->OnShowModal = [&](TForm& f) {
        aceptar->Click();
        return f.ModalResult();
    };
    EXPECT_EQ(mrOk, form.ShowModal());
    // The hook refers to the local `aceptar`, so it is removed before this scope ends.
    Application->OnShowModal = nullptr;
    EXPECT_EQ(QStringList {QStringLiteral("[Error en DESTINO][Linea (2) vacia ]")}, shown);
    EXPECT_EQ(QStringLiteral("Aceptar"), aceptar->Caption());
}

struct BitBtnCase {
    const char* name;
    std::function<void(TBitBtn* button)> click;
};
void PrintTo(const BitBtnCase& c, std::ostream* os)
{
    *os << c.name;
}

class BitBtnPending : public Buttons, public ::testing::WithParamInterface<BitBtnCase> { };

TEST_P(BitBtnPending, ATextThatDoesNotConvertIsShownOnceAndStopsTheClick)
{
    auto* button = new TBitBtn(&window);
    // A child added to a window that is already on screen stays hidden until it is shown itself.
    button->show();
    bool clicked = false;
    button->OnClick = [&](TObject*) { clicked = true; };
    edit->setFocus(Qt::TabFocusReason);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("2E"));
    GetParam().click(button);
    EXPECT_FALSE(clicked);
    // Exactly one entry: the bad text must not be reported once when the edit would lose the focus
    // and again by the click.
    EXPECT_EQ(QStringList {QStringLiteral("'2E' no es un valor de punto flotante válido")}, shown);
    // The user is left in the edit that holds the bad text, whichever way the click came.
    EXPECT_EQ(static_cast<QWidget*>(edit), QApplication::focusWidget());
    EXPECT_EQ(150000.0, Field()->AsFloat());
}

TEST_P(BitBtnPending, AGoodTextIsWrittenBeforeTheHandlerRuns)
{
    auto* button = new TBitBtn(&window);
    button->show();
    double seen = 0;
    button->OnClick = [&](TObject*) { seen = Field()->AsFloat(); };
    edit->setFocus(Qt::TabFocusReason);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("175000"));
    GetParam().click(button);
    EXPECT_EQ(175000.0, seen);
    EXPECT_EQ(QStringList(), shown);
}

// A mouse click may move the focus out of the edit, while Click() called from code does not. Both
// must write or refuse the pending text in the same way.
INSTANTIATE_TEST_SUITE_P(Ui, BitBtnPending,
                         ::testing::Values(BitBtnCase {"ByMouse",
                                                       [](TBitBtn* b) { QTest::mouseClick(b, Qt::LeftButton); }},
                                           BitBtnCase {"ByCode", [](TBitBtn* b) { b->Click(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
