/*
 * Funnels message boxes, modal forms and escaped exceptions through one application object.
 * MessageDlg and ShowModal first look for a test hook and otherwise run the real window; Dispatch
 * catches what an action throws and ends in MessageDlg as well, so a hook sees error boxes too.
 * The first form noted by NoteCreated becomes the main form, over which boxes are parented and
 * centred. EnsureQtApplication must have run before a widget is made.
 */
#include "platform/ui/TApplication.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/SysConst.h"
#include "platform/ui/TForm.h"
#include "platform/ui/UIConsts.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTranslator>

#include <algorithm>

namespace {
// Becomes true only when EnsureQtApplication makes the QApplication itself; it stays false when
// the host already has one.
bool gOwnsQtApplication = false;

QString CaptionOf(TMsgDlgType type)
{
    switch (type) {
    case mtWarning:
        return QStringLiteral("Advertencia");
    case mtError:
        return QStringLiteral("Error");
    case mtInformation:
        return QStringLiteral("Información");
    case mtConfirmation:
        return QStringLiteral("Confirmación");
    case mtCustom:
        break;
    }
    // Custom boxes have no caption of their own and take the application's title.
    return GetApplication()->Title;
}

QMessageBox::Icon IconOf(TMsgDlgType type)
{
    switch (type) {
    case mtWarning:
        return QMessageBox::Warning;
    case mtError:
        return QMessageBox::Critical;
    case mtInformation:
        return QMessageBox::Information;
    case mtConfirmation:
        return QMessageBox::Question;
    case mtCustom:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton StandardButtonOf(TMsgDlgBtn b)
{
    switch (b) {
    case mbYes:
        return QMessageBox::Yes;
    case mbNo:
        return QMessageBox::No;
    case mbOK:
        return QMessageBox::Ok;
    case mbCancel:
        return QMessageBox::Cancel;
    case mbAbort:
        return QMessageBox::Abort;
    case mbRetry:
        return QMessageBox::Retry;
    case mbIgnore:
        return QMessageBox::Ignore;
    case mbNoToAll:
        return QMessageBox::NoToAll;
    case mbYesToAll:
        return QMessageBox::YesToAll;
    case mbHelp:
        return QMessageBox::Help;
    case mbClose:
        return QMessageBox::Close;
    // Qt has no standard "All" button, so RunMessageBox adds its own for mbAll and does not ask
    // here.
    case mbAll:
        break;
    }
    return QMessageBox::NoButton;
}

// The module's texts join lines with CR, CR LF or LF; a box shows each as one line break.
QString BoxText(const QString& message)
{
    QString text = message;
    // The pairs must go first: replacing single CRs first would turn "a\r\nb" into "a\n\nb", two
    // line breaks instead of one.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

// A box that takes its place over the module's window once it knows its own size.
class TMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);  // sizes the box
        GetApplication()->CenterOverMainForm(*this);
    }
};

// The real box, with the VCL's default and cancel buttons.
TModalResult RunMessageBox(const QString& message, TMsgDlgType type, const TMsgDlgButtons& buttons)
{
    // With no active Qt window, the box is parented to the top-level window that holds the main
    // form, or to nothing when there is no main form.
    QWidget* parent = QApplication::activeWindow();
    if (!parent && GetApplication()->MainForm()) parent = GetApplication()->MainForm()->window();
    TMessageBox box(IconOf(type), CaptionOf(type), QString(), QMessageBox::NoButton, parent);
    // Plain text: a server's error text may hold '<' and must not be read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(BoxText(message));
    // Remembers which button stands for which TMsgDlgBtn, so that the pressed one can be turned
    // into its modal result after the box closes.
    QList<QPair<QAbstractButton*, TMsgDlgBtn>> shown;
    const TMsgDlgBtn order[] = {mbYes,    mbNo,  mbOK,      mbCancel,   mbAbort, mbRetry,
                                mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp,  mbClose};
    for (TMsgDlgBtn b : order) {
        if (!buttons.Contains(b)) continue;
        QAbstractButton* button = b == mbAll ? box.addButton(QStringLiteral("&Todos"), QMessageBox::AcceptRole)
                                             : box.addButton(StandardButtonOf(b));
        shown.append({button, b});
    }
    // An empty set still gets an OK button; shown.first() below relies on the list holding at
    // least one entry.
    if (shown.isEmpty()) shown.append({box.addButton(QMessageBox::Ok), mbOK});
    auto find = [&](TMsgDlgBtn b) -> QAbstractButton* {
        for (const auto& s : shown)
            if (s.second == b) return s.first;
        return nullptr;
    };
    // Enter presses OK, else Yes, else the first button in the order above. Escape presses Cancel,
    // else No, else OK. So {mbYes, mbNo} has Yes as default and No for Escape, while {mbNo,
    // mbCancel} has No and Cancel.
    QAbstractButton* def = find(mbOK) ? find(mbOK) : find(mbYes) ? find(mbYes) : shown.first().first;
    if (auto* push = qobject_cast<QPushButton*>(def)) box.setDefaultButton(push);
    QAbstractButton* esc = find(mbCancel) ? find(mbCancel) : find(mbNo) ? find(mbNo) : find(mbOK);
    if (esc) box.setEscapeButton(esc);
    box.exec();
    QAbstractButton* pressed = box.clickedButton();
    for (const auto& s : shown)
        if (s.first == pressed) return ModalResultOf(s.second);
    // A box that closed without one of the listed buttons counts as cancelled.
    return mrCancel;
}
}  // namespace

TApplication::TApplication() : TComponent(nullptr)
{
    Name = QStringLiteral("Application");
}

// The hook is asked before Qt is touched, so an answered box needs no QApplication.
TModalResult TApplication::MessageDlg(const QString& message, TMsgDlgType type, const TMsgDlgButtons& buttons)
{
    if (OnMessageDlg) return OnMessageDlg(message, type, buttons);
    EnsureQtApplication();
    return RunMessageBox(message, type, buttons);
}

// Without a hook the form runs its own loop. With one, the form's modal state is set up and
// cleared here, so that code running inside the hook sees the form as modal.
TModalResult TApplication::ShowModal(TForm& form)
{
    if (!OnShowModal) return form.RunModalLoop();
    form.FModal = true;
    form.FModalResult = mrNone;
    TModalResult result;
    try {
        // Stands inside the try block because an exception here must also clear FModal before it
        // travels on to the caller.
        form.FinishPendingWork();
        result = OnShowModal(form);
    } catch (...) {
        form.FModal = false;
        throw;
    }
    form.FModal = false;
    // The hook's answer replaces a result that the form was given while the hook ran.
    form.FModalResult = result;
    return result;
}

void TApplication::NoteCreated(TComponent& created)
{
    // FMainForm is a QPointer and turns null when the form is destroyed; the next form created
    // then takes its place. Components that are not forms, such as data modules, are passed over.
    if (FMainForm) return;
    if (auto* form = dynamic_cast<TForm*>(&created)) FMainForm = form;
}

TForm* TApplication::MainForm() const
{
    // The downcast holds because NoteCreated stores nothing but TForm objects.
    return static_cast<TForm*>(FMainForm.data());
}

void TApplication::CenterOverMainForm(QWidget& window) const
{
    QWidget* main = FMainForm.data();
    if (!main || main == &window || !main->isVisible()) return;
    // Global coordinates are needed because the main form may be a child inside another window,
    // where its own position is relative to its parent.
    const QRect over(main->mapToGlobal(QPoint(0, 0)), main->size());
    QRect placed(QPoint(0, 0), window.frameGeometry().size());
    placed.moveCenter(over.center());
    if (const QScreen* screen = main->screen()) {
        const QRect available = screen->availableGeometry();
        // Right and bottom are limited first, left and top last, so a window larger than the
        // screen keeps its top left corner visible. With 0 to 1919 available and a width of 2000,
        // the right edge moves to 1919, which puts the left at -80, and then the left moves to 0.
        placed.moveRight(std::min(placed.right(), available.right()));
        placed.moveBottom(std::min(placed.bottom(), available.bottom()));
        placed.moveLeft(std::max(placed.left(), available.left()));
        placed.moveTop(std::max(placed.top(), available.top()));
    }
    window.move(placed.topLeft());
}

bool TApplication::Dispatch(const std::function<void()>& action)
{
    try {
        action();
        return true;
    } catch (...) {
        // Must be called while the exception is still being handled, since HandleException
        // rethrows it to find its type.
        HandleException();
        return false;
    }
}

void TApplication::HandleException()
{
    try {
        // Rethrows the current exception to sort it by type; with none being handled, this would
        // end the process through std::terminate.
        throw;
    } catch (const EAbort&) {
        // the runtime's silent exception
    } catch (const std::exception& e) {
        ShowException(e);
    } catch (...) {
        MessageDlg(SysConst::UnknownException(), mtError, {mbOK});
    }
}

void TApplication::ShowException(const std::exception& e)
{
    // Tested again here because callers can reach this method without going through
    // HandleException.
    if (dynamic_cast<const EAbort*>(&e)) return;
    const auto* ours = dynamic_cast<const Exception*>(&e);
    MessageDlg(ours ? ours->Message() : QString::fromUtf8(e.what()), mtError, {mbOK});
}

void TApplication::EnsureQtApplication()
{
    // Qt allows one application object per process, so a host's object is used as it is. If it is
    // not a QApplication it cannot carry widgets, and an exception is raised instead of making a
    // second one.
    if (QCoreApplication* existing = QCoreApplication::instance()) {
        if (!qobject_cast<QApplication*>(existing)) throw Exception(UIConsts::HostCannotShowWindows());
        return;
    }
    // QApplication keeps references to these for its whole life.
    static int argc = 1;
    static char arg0[] = "vnm";
    static char* argv[] = {arg0, nullptr};
    new QApplication(argc, argv);
    gOwnsQtApplication = true;
    InstallQtTranslations();
}

bool TApplication::InstallQtTranslations()
{
    // Qt's own texts (the buttons of a message box, the file and print dialogs) in the language
    // of the user's locale; without a catalogue for it they stay as Qt writes them.
    auto* translator = new QTranslator(QCoreApplication::instance());
    // Tries names built from the locale, such as qtbase_es for Spanish, in Qt's own translations
    // folder.
    if (!translator->load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Deleted at once, as it would otherwise stay a child of the Qt application object without
        // being of use.
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

bool TApplication::OwnsQtApplication()
{
    return gOwnsQtApplication;
}

TApplication* GetApplication()
{
    static TApplication* application = new TApplication;
    return application;
}
