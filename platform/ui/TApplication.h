#pragma once
// The process's application object (the VCL's TApplication): it owns the module's long-lived
// objects, carries the current company code in Tag, shows message boxes and modal forms, and
// shows the exceptions that escape a user-interface entry point.

#include "platform/ui/Dialogs.h"
#include "platform/ui/TComponent.h"

#include <QPointer>
#include <QWidget>
#include <QString>

#include <exception>
#include <functional>
#include <new>

class TForm;

class TApplication : public TComponent {
public:
    TApplication();

    // Creates an object of class T owned by the application object and stores it in Reference.
    // As in the VCL, Reference names the object while its constructor and creation handler run
    // (a data module's event may reach the window being created through its variable); a creation
    // that throws puts Reference back as it was, so it names only fully created objects.
    template <class T> void CreateForm(T*& Reference)
    {
        EnsureQtApplication();
        T* const previous = Reference;
        void* memory = ::operator new(sizeof(T));
        T* instance = static_cast<T*>(memory);
        Reference = instance;
        try {
            new (memory) T(this);
        } catch (...) {
            ::operator delete(memory);
            Reference = previous;
            throw;
        }
        NoteCreated(*instance);
    }

    // The first form that CreateForm made, while it exists (the VCL's MainForm): the module's
    // window, over which message boxes and modal forms appear.
    TForm* MainForm() const;
    // Moves a window that is about to be shown to the middle of the main form, kept on the
    // screen; nothing when the main form is not shown or is that window.
    void CenterOverMainForm(QWidget& window) const;

    TModalResult MessageDlg(const QString& message, TMsgDlgType type, const TMsgDlgButtons& buttons);
    TModalResult ShowModal(TForm& form);  // TForm::ShowModal comes here

    // Runs a user-interface entry point; an exception that escapes it is shown in a message box
    // (EAbort silently) and goes no further. True when the action ran to its end.
    bool Dispatch(const std::function<void()>& action);
    void HandleException();  // inside a catch block: shows the exception being handled
    void ShowException(const std::exception& e);

    // The Qt application object the windows live in: the host's when it has one, otherwise one
    // made here on first need (the module's own), which lives as long as the process.
    static void EnsureQtApplication();
    static bool OwnsQtApplication();
    // Installs Qt's translations for the user's locale (the Qt application object must exist);
    // the module's own Qt application object gets them when it is made. False when Qt has none.
    static bool InstallQtTranslations();

    QString Title;

    // Answers message boxes instead of showing them (tests set it): gets the box, returns the
    // modal result of the button "pressed".
    std::function<TModalResult(const QString& message, TMsgDlgType type, const TMsgDlgButtons& buttons)> OnMessageDlg;
    // Answers modal forms instead of running them (tests set it): may fill the form as a user
    // would, returns its modal result.
    std::function<TModalResult(TForm& form)> OnShowModal;

private:
    void NoteCreated(TComponent& created);
    QPointer<QWidget> FMainForm;
};

// The process's application object, made on first use and never released (the windows it owns
// may outlive any static destructor order). Application->CreateForm(...), Application->Tag.
TApplication* GetApplication();

struct TApplicationRef {
    TApplication* operator->() const { return GetApplication(); }
    operator TApplication*() const { return GetApplication(); }
};
inline constexpr TApplicationRef Application {};
