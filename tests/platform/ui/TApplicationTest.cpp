// The application object and the form base: creation and ownership, message boxes and modal
// forms answered by a test, the exception dispatcher, and closing.

#include "platform/runtime/Exceptions.h"
#include "platform/ui/TApplication.h"
#include "platform/ui/TDataModule.h"
#include "platform/ui/TForm.h"

#include "support/QtPrinters.h"
#include "support/ReleaseSpy.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// Makes the TFrmPrueba constructor throw for as long as it is true. Nothing in the constructor
// resets it; TearDown does.
bool gFailNextCreation = false;

class TFrmPrueba : public TForm {
public:
    explicit TFrmPrueba(TComponent* AOwner) : TForm(AOwner)
    {
        Name = QStringLiteral("FrmPrueba");
        // Thrown after the TForm base has been built with its owner, so the base destructor runs
        // during unwinding and the owner must not keep the dead object.
        if (gFailNextCreation) throw EDatabaseError(QStringLiteral("no se pudo abrir"));
    }
};

// Its creation handler looks for the window through its variable, as the data module's events do.
class TFrmVariable;
TFrmVariable* gFrmVariable = nullptr;
class TFrmVariable : public TForm {
public:
    // Reads the global, not `this`: it sees the new object only if CreateForm stores the pointer
    // before the constructor body runs.
    explicit TFrmVariable(TComponent* AOwner) : TForm(AOwner) { SeenInCreation = gFrmVariable; }
    TFrmVariable* SeenInCreation = nullptr;
};

class TDtmPrueba : public TDataModule {
public:
    explicit TDtmPrueba(TComponent* AOwner) : TDataModule(AOwner) { Name = QStringLiteral("DtmPrueba"); }
};

struct ShownBox {
    QString message;
    TMsgDlgType type;
    TMsgDlgButtons buttons;
};

// Runs each test against the one shared Application object. Message boxes are recorded in `boxes`
// and answered with `answer` instead of being put on the screen.
class UiApplication : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come first: Qt widgets cannot be constructed before the application object exists.
        TApplication::EnsureQtApplication();
        Application->OnMessageDlg = [this](const QString& m, TMsgDlgType t, const TMsgDlgButtons& b) {
            boxes.append({m, t, b});
            return answer;
        };
    }
    void TearDown() override
    {
        gFailNextCreation = false;
        // The hooks capture the fixture or locals of a test by reference, while Application
        // outlives both, so they are cleared before the fixture goes away.
        Application->OnMessageDlg = nullptr;
        Application->OnShowModal = nullptr;
        // Releases the forms and modules a test created, so the next test's ComponentCount()
        // starts from zero.
        Application->DestroyComponents();
    }
    QList<ShownBox> boxes;
    TModalResult answer = mrOk;
};

TEST_F(UiApplication, CreateFormStoresTheObjectAndOwnsItInCreationOrder)
{
    TDtmPrueba* dtm = nullptr;
    TFrmPrueba* frm = nullptr;
    Application->CreateForm(dtm);
    Application->CreateForm(frm);
    ASSERT_NE(dtm, nullptr);
    ASSERT_NE(frm, nullptr);
    EXPECT_EQ(dtm->Owner(), static_cast<TComponent*>(Application));
    ASSERT_EQ(Application->ComponentCount(), 2);
    EXPECT_EQ(Application->Components(0), static_cast<TComponent*>(dtm));
    EXPECT_EQ(Application->Components(1), static_cast<TComponent*>(frm));
    // Two components have the indexes 0 and 1, so 2 is the first one out of range.
    EXPECT_THROW(Application->Components(2), EListError);
}

// CreateForm sets the variable before the object is complete, as
// TheVariableNamesTheObjectWhileItIsCreated shows. A failure therefore has to put back the earlier
// value, which here is the first form and not null.
TEST_F(UiApplication, AThrowingConstructorLeavesTheVariableAndTheOwnerAsTheyWere)
{
    TFrmPrueba* frm = nullptr;
    Application->CreateForm(frm);
    TFrmPrueba* const first = frm;

    gFailNextCreation = true;
    try {
        Application->CreateForm(frm);
        ADD_FAILURE() << "no exception";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("no se pudo abrir"));
    }
    EXPECT_EQ(frm, first);
    ASSERT_EQ(Application->ComponentCount(), 1);
    EXPECT_EQ(Application->Components(0), static_cast<TComponent*>(first));
}

TEST_F(UiApplication, TheVariableNamesTheObjectWhileItIsCreated)
{
    Application->CreateForm(gFrmVariable);
    ASSERT_NE(gFrmVariable, nullptr);
    EXPECT_EQ(gFrmVariable->SeenInCreation, gFrmVariable);
    // Deleted here and set to null because the variable is global: TearDown would release the form
    // but leave the pointer dangling.
    delete gFrmVariable;
    gFrmVariable = nullptr;
}

TEST_F(UiApplication, ReleasingAnOwnerReleasesWhatItOwnsLastFirst)
{
    QStringList log;
    auto* owner = new TDtmPrueba(nullptr);
    auto* a = new TDtmPrueba(owner);
    a->Name = QStringLiteral("a");
    auto* b = new TDtmPrueba(owner);
    b->Name = QStringLiteral("b");
    new ReleaseSpy(a, log);
    new ReleaseSpy(b, log);
    delete a;  // leaves its owner's list
    EXPECT_EQ(owner->ComponentCount(), 1);
    // Only b is still owned at this point. The log gets "a" from the explicit delete and "b" from
    // this one; if a were still listed, it would be deleted twice.
    delete owner;
    EXPECT_EQ(log, (QStringList {"a", "b"}));
}

TEST_F(UiApplication, MessageDlgGoesThroughTheApplicationObject)
{
    // Different from the fixture's default mrOk, so the result can only match if the free function
    // passes back what the hook returned.
    answer = mrNo;
    EXPECT_EQ(MessageDlg(QStringLiteral("Está seguro de realizar este proceso?"), mtConfirmation,
                         TMsgDlgButtons() << mbYes << mbNo, 0),
              mrNo);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].message, QStringLiteral("Está seguro de realizar este proceso?"));
    EXPECT_EQ(boxes[0].type, mtConfirmation);
    // The extra parentheses keep the preprocessor from splitting the macro argument at the comma
    // inside the braces.
    EXPECT_TRUE(boxes[0].buttons == (TMsgDlgButtons {mbYes, mbNo}));
    EXPECT_FALSE(boxes[0].buttons.Contains(mbOK));
}

struct DispatchCase {
    const char* name;
    std::function<void()> action;
    // What Dispatch returns: true only when the action ran to its end without throwing.
    bool completed;
    // Messages of the error boxes expected, in order; empty when nothing may be shown.
    QStringList shown;
};
void PrintTo(const DispatchCase& c, std::ostream* os)
{
    *os << c.name;
}

class UiDispatch : public UiApplication, public ::testing::WithParamInterface<DispatchCase> { };

TEST_P(UiDispatch, ShowsWhatEscapes)
{
    EXPECT_EQ(Application->Dispatch(GetParam().action), GetParam().completed);
    QStringList shown;
    for (const ShownBox& b : boxes) {
        shown.append(b.message);
        EXPECT_EQ(b.type, mtError);
        EXPECT_TRUE(b.buttons == TMsgDlgButtons {mbOK});
    }
    EXPECT_EQ(shown, GetParam().shown);
}

// Abort and a real error both give false, but Abort opens no box. A standard exception shows its
// what() text, and a thrown value of unknown type, here the int 42, gets a fixed message.
INSTANTIATE_TEST_SUITE_P(
    Ui, UiDispatch,
    ::testing::Values(DispatchCase {"Completes", [] {}, true, {}},
                      DispatchCase {"RuntimeException",
                                    [] { throw EConvertError(QStringLiteral("'x' no es un valor entero válido")); },
                                    false,
                                    {"'x' no es un valor entero válido"}},
                      DispatchCase {"AbortIsSilent", [] { Abort(); }, false, {}},
                      DispatchCase {
                          "StandardException", [] { throw std::runtime_error("sin memoria"); }, false, {"sin memoria"}},
                      DispatchCase {"AnythingElse", [] { throw 42; }, false, {"Excepción desconocida"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiApplication, ShowModalIsAnsweredByTheHook)
{
    TFrmPrueba* frm = nullptr;
    Application->CreateForm(frm);
    bool modalInside = false;
    Application->OnShowModal = [&](TForm& form) {
        // Sampled inside the hook because the form is modal only while ShowModal is running.
        modalInside = form.IsModal();
        EXPECT_EQ(&form, static_cast<TForm*>(frm));
        return mrOk;
    };
    EXPECT_EQ(frm->ShowModal(), mrOk);
    EXPECT_TRUE(modalInside);
    EXPECT_FALSE(frm->IsModal());
    // The hook never calls SetModalResult, so ShowModal itself must store the hook's return value
    // in the form.
    EXPECT_EQ(frm->ModalResult(), mrOk);
}

TEST_F(UiApplication, AModalResultIsRefusedWhenTheCloseQueryRefuses)
{
    TFrmPrueba* frm = nullptr;
    Application->CreateForm(frm);
    QStringList log;
    frm->OnCloseQuery = [&](TObject*, bool& canClose) {
        log.append(QStringLiteral("query"));
        // The entry has already been appended, so the size is 1 on the first query, which refuses,
        // and 2 on the second, which accepts.
        canClose = log.size() > 1;
    };
    frm->OnClose = [&](TObject*, TCloseAction&) { log.append(QStringLiteral("close")); };
    Application->OnShowModal = [](TForm& form) {
        form.SetModalResult(mrOk);
        EXPECT_EQ(form.ModalResult(), mrNone);  // refused: stays open
        form.SetModalResult(mrOk);
        return form.ModalResult();
    };
    EXPECT_EQ(frm->ShowModal(), mrOk);
    // OnClose runs once, after the accepted query; the refused attempt must not reach it.
    EXPECT_EQ(log, (QStringList {"query", "query", "close"}));
}

TEST_F(UiApplication, ShowModalRunsItsOwnLoopWithoutAHook)
{
    TFrmPrueba* frm = nullptr;
    Application->CreateForm(frm);
    bool visibleWhileModal = false;
    // Posted, so it runs inside the modal loop, as a click on a button would.
    QMetaObject::invokeMethod(
        frm,
        [&] {
            visibleWhileModal = frm->isVisible() && frm->IsModal();
            frm->SetModalResult(mrYes);
        },
        Qt::QueuedConnection);
    // The fixture sets no OnShowModal, so this call blocks in a real event loop. The posted
    // SetModalResult is what ends it; without that call the test would hang.
    EXPECT_EQ(frm->ShowModal(), mrYes);
    EXPECT_TRUE(visibleWhileModal);
    EXPECT_FALSE(frm->isVisible());
    EXPECT_FALSE(frm->IsModal());
}

struct CloseCase {
    const char* name;
    bool canClose;
    TCloseAction action;
    bool visibleAfter;
    // Whether the form object itself is destroyed, as opposed to merely hidden.
    bool releasedAfter;
    QStringList handlers;
};
void PrintTo(const CloseCase& c, std::ostream* os)
{
    *os << c.name;
}

class UiClose : public UiApplication, public ::testing::WithParamInterface<CloseCase> { };

TEST_P(UiClose, RunsTheCloseHandlers)
{
    TFrmPrueba* frm = nullptr;
    Application->CreateForm(frm);
    frm->show();
    QStringList log;
    frm->OnCloseQuery = [&](TObject* sender, bool& canClose) {
        EXPECT_EQ(sender, static_cast<TObject*>(frm));
        log.append(QStringLiteral("query"));
        canClose = GetParam().canClose;
    };
    frm->OnClose = [&](TObject*, TCloseAction& action) {
        // The form proposes caHide, and the handler may replace it through the reference.
        EXPECT_EQ(action, caHide);
        log.append(QStringLiteral("close"));
        action = GetParam().action;
    };
    // QPointer turns null when the form is destroyed, so the checks below never touch a dangling
    // frm.
    QPointer<TFrmPrueba> watch(frm);
    frm->Close();
    // No event loop runs in this test, and deleteLater() takes effect only when its event is
    // delivered, so such events are delivered by hand before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(log, GetParam().handlers);
    EXPECT_EQ(watch.isNull(), GetParam().releasedAfter);
    // Visibility can be asked only of a living form; the Free row skips this check.
    if (watch) {
        EXPECT_EQ(watch->isVisible(), GetParam().visibleAfter);
    }
    EXPECT_EQ(Application->ComponentCount(), GetParam().releasedAfter ? 0 : 1);
}

// In the Refused row the caHide value is never used: the query says no, so OnClose does not run
// and the form stays visible.
INSTANTIATE_TEST_SUITE_P(Ui, UiClose,
                         ::testing::Values(CloseCase {"Hide", true, caHide, false, false, {"query", "close"}},
                                           CloseCase {"Refused", false, caHide, true, false, {"query"}},
                                           CloseCase {"ActionNone", true, caNone, true, false, {"query", "close"}},
                                           CloseCase {"Free", true, caFree, false, true, {"query", "close"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiApplication, AFormHasACaptionAClientSizeAndANativeHandle)
{
    TFrmPrueba* frm = nullptr;
    Application->CreateForm(frm);
    frm->SetCaption(QStringLiteral("Pagos de subsidios"));
    frm->SetClientWidth(700);
    frm->SetClientHeight(500);
    EXPECT_EQ(frm->Caption(), QStringLiteral("Pagos de subsidios"));
    EXPECT_EQ(frm->ClientWidth(), 700);
    EXPECT_EQ(frm->ClientHeight(), 500);
    // The first request may create the native window. Later requests must return the same id, and
    // QWidget::find must lead from that id back to the form.
    const WId handle = frm->Handle();
    EXPECT_NE(handle, WId(0));
    EXPECT_EQ(frm->Handle(), handle);
    EXPECT_EQ(QWidget::find(handle), static_cast<QWidget*>(frm));
}

TEST_F(UiApplication, TheTagHoldsAValue)
{
    Application->Tag = 17;
    EXPECT_EQ(GetApplication()->Tag, 17);
    // TearDown does not reset Tag, and the Application object is shared with the tests that
    // follow.
    Application->Tag = 0;
}

}  // namespace
