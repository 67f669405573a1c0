// The real message box and modal forms as the clerk sees them (no answering hook): line breaks
// of the module's texts, and the place where they appear.

#include "platform/ui/TApplication.h"
#include "platform/ui/TForm.h"

#include "support/QtPrinters.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// How far apart two centres may be: the width of a window's frame, which is known only once the
// window is shown.
constexpr int kFrame = 8;

// Opens real modal windows with no hook to answer for them, and checks from inside their event
// loop what text they show and where they stand. A look is queued before the blocking call, runs
// once the modal loop turns, copies what the test needs into locals and closes the window, which
// lets the call return. The expectations on those copies come after that. The centring checks
// compare the modal window's centre with that of the main form, allowing kFrame pixels between
// them.
class TFrmVentana : public TForm {
public:
    explicit TFrmVentana(TComponent* AOwner) : TForm(AOwner) { }
};

// Once a modal window is up: looks at it, then closes it.
void WhenModal(const std::function<void(QWidget& modal)>& look)
{
    // A zero timer fires only when an event loop runs, and here that is the loop of the modal
    // window, so this must be queued before the blocking call. The look is captured by copy
    // because WhenModal has returned by the time it runs.
    QTimer::singleShot(0, [look] {
        QWidget* modal = QApplication::activeModalWidget();
        // A failed ASSERT leaves only this lambda, not the test that queued it.
        ASSERT_NE(modal, nullptr);
        look(*modal);
        // A box is ended by a click on its first button, a form by its modal result; either one
        // ends the modal loop and lets the waiting call return.
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            box->buttons().first()->click();
        } else if (auto* form = dynamic_cast<TForm*>(modal)) {
            form->SetModalResult(mrOk);
        }
    });
}

class UiRealBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        TApplication::EnsureQtApplication();
        // The hooks sit on the shared Application object; one left set would answer in place of
        // the real window.
        Application->OnMessageDlg = nullptr;
        Application->OnShowModal = nullptr;
    }
    void TearDown() override { Application->DestroyComponents(); }

    // The module's window: the first form the application object makes, shown at a place of its own.
    TFrmVentana* ShowMainForm()
    {
        TFrmVentana* main = nullptr;
        Application->CreateForm(main);
        main->resize(520, 380);
        main->move(230, 150);
        main->show();
        // Lets the move and the show take effect before a test reads the geometry. The form then
        // covers x 230 to 749 and y 150 to 529, so its centre is (489, 339).
        QApplication::processEvents();
        return main;
    }
};

// One text given to MessageDlg, with the label text and the number of drawn lines expected from
// it.
struct LinesRow {
    const char* name;
    QString message;
    QString shown;  // the text the box is given
    int lines;
    friend void PrintTo(const LinesRow& row, std::ostream* os) { *os << row.name; }
};

class UiBoxLines : public UiRealBox, public ::testing::WithParamInterface<LinesRow> { };

TEST_P(UiBoxLines, EachLineBreakOfTheTextShowsAsOneLine)
{
    QString shown;
    int measured = 0;
    WhenModal([&](QWidget& modal) {
        // QMessageBox gives its text label this object name, which is the only handle on it from
        // outside.
        auto* label = modal.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        shown = label->text();
        // Where heightForWidth gives no positive height, the size hint stands in. Dividing by the
        // line spacing and rounding absorbs small margins: a height of 32 with a spacing of 15
        // gives 2.13, which counts as 2 lines.
        const int height = label->heightForWidth(label->contentsRect().width());
        measured = qRound(double(height > 0 ? height : label->sizeHint().height())
                          / label->fontMetrics().lineSpacing());
    });
    Application->MessageDlg(GetParam().message, mtError, {mbOK});
    EXPECT_EQ(GetParam().shown, shown);
    EXPECT_EQ(GetParam().lines, measured);
}

// A lone carriage return and a CR LF pair each become one line feed, and two carriage returns keep
// the empty line between them, hence 3 lines. The markup row needs its count too: read as rich
// text, the line feed would be mere white space and the text would measure one line instead of 2.
INSTANTIATE_TEST_SUITE_P(
    Ui, UiBoxLines,
    ::testing::Values(LinesRow {"CarriageReturn", QStringLiteral("No se pudo grabar la novedad. \rdatabase is locked"),
                                QStringLiteral("No se pudo grabar la novedad. \ndatabase is locked"), 2},
                      LinesRow {"CarriageReturnLineFeed", QStringLiteral("Primera linea\r\nSegunda linea"),
                                QStringLiteral("Primera linea\nSegunda linea"), 2},
                      LinesRow {"LineFeed", QStringLiteral("Primera linea\nSegunda linea"),
                                QStringLiteral("Primera linea\nSegunda linea"), 2},
                      LinesRow {"TwoCarriageReturns", QStringLiteral("Uno\r\rTres"), QStringLiteral("Uno\n\nTres"), 3},
                      LinesRow {"OneLine", QStringLiteral("Una sola linea"), QStringLiteral("Una sola linea"), 1},
                      LinesRow {"MarkupStaysText", QStringLiteral("<b>uno</b>\rdos"), QStringLiteral("<b>uno</b>\ndos"),
                                2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiRealBox, AMessageBoxAppearsOverTheModulesWindow)
{
    TFrmVentana* main = ShowMainForm();
    QPoint centre;
    WhenModal([&centre](QWidget& modal) { centre = modal.geometry().center(); });
    Application->MessageDlg(QStringLiteral("Aviso"), mtInformation, {mbOK});
    // manhattanLength adds the horizontal and vertical offsets, so they share the 8 pixels: 5 and
    // 3 pass, 5 and 4 do not.
    EXPECT_LE((centre - main->geometry().center()).manhattanLength(), kFrame) << centre.x() << "," << centre.y();
}

TEST_F(UiRealBox, AModalFormAppearsOverTheModulesWindow)
{
    TFrmVentana* main = ShowMainForm();
    TFrmVentana dialog(nullptr);
    dialog.resize(200, 120);
    QPoint centre;
    WhenModal([&centre](QWidget& modal) { centre = modal.geometry().center(); });
    EXPECT_EQ(mrOk, dialog.ShowModal());
    EXPECT_LE((centre - main->geometry().center()).manhattanLength(), kFrame) << centre.x() << "," << centre.y();
}

TEST_F(UiRealBox, AModalFormItsCallerPlacedStaysThereAndOneShownAgainIsCentredAgain)
{
    TFrmVentana* main = ShowMainForm();
    TFrmVentana calendar(nullptr);
    calendar.resize(200, 120);
    calendar.move(40, 60);  // under the button that opened it
    QPoint topLeft;
    // The look runs while the form is up, so it reads where the form really appeared and not just
    // where it was told to go.
    WhenModal([&topLeft](QWidget& modal) { topLeft = modal.pos(); });
    calendar.ShowModal();
    EXPECT_EQ(QPoint(40, 60), topLeft);

    TFrmVentana lookup(nullptr);
    lookup.resize(200, 120);
    QPoint centre;
    // The main form moves from x 230 to x 290 between the two showings. A lookup that kept its
    // first place would be about 60 pixels off, well beyond kFrame.
    for (int time = 0; time < 2; ++time) {
        main->move(230 + 60 * time, 150);
        QApplication::processEvents();
        WhenModal([&centre](QWidget& modal) { centre = modal.geometry().center(); });
        lookup.ShowModal();
        EXPECT_LE((centre - main->geometry().center()).manhattanLength(), kFrame) << "time " << time;
    }
}

TEST_F(UiRealBox, ABoxRaisedFromAnotherDialogAppearsOverTheModulesWindowNotTheDialog)
{
    TFrmVentana* main = ShowMainForm();
    TFrmVentana dialog(nullptr);
    dialog.resize(200, 120);
    QPoint centre;
    QRect dialogPlace;
    // This runs inside the dialog's own modal loop and opens the box from there, so two modal
    // loops are nested. It closes the dialog itself, once the box has returned.
    QTimer::singleShot(0, [&] {
        dialog.move(10, 10);  // the dialog has been moved away by the user
        dialogPlace = dialog.geometry();
        dialog.activateWindow();
        QApplication::processEvents();
        // Makes sure the dialog is the active window, otherwise a box centred on the active window
        // could go unnoticed.
        EXPECT_EQ(QApplication::activeWindow(), &dialog);
        // The box is the innermost modal window by the time this look runs, so it is the box that
        // gets measured and closed, not the dialog.
        WhenModal([&centre](QWidget& modal) { centre = modal.geometry().center(); });
        Application->MessageDlg(QStringLiteral("Desde el diálogo"), mtWarning, {mbOK});
        dialog.SetModalResult(mrOk);
    });
    dialog.ShowModal();
    EXPECT_LE((centre - main->geometry().center()).manhattanLength(), kFrame) << centre.x() << "," << centre.y();
    // The dialog, 200 by 120 at (10, 10), ends near (209, 129), far from the main form's centre,
    // so this check and the one above can hold together.
    EXPECT_FALSE(dialogPlace.contains(centre));
}

}  // namespace
