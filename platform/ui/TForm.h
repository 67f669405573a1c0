#pragma once
// A VCL form: a window (a QWidget) that is also a component with an owner. Closing runs its
// close handlers; ShowModal goes through the application object.

#include "platform/ui/TComponent.h"
#include "platform/ui/TModalResult.h"

#include <QWidget>

#include <functional>

class QCloseEvent;
class QEventLoop;
class TApplication;

enum TCloseAction { caNone, caHide, caFree, caMinimize };

class TForm : public QWidget, public TComponent {
    Q_OBJECT
public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    QString Caption() const;
    void SetCaption(const QString& caption);
    int ClientWidth() const { return width(); }
    int ClientHeight() const { return height(); }
    void SetClientWidth(int w);
    void SetClientHeight(int h);

    // The native window handle; the native window is made on first use.
    WId Handle();

    // Asks CloseQuery, runs OnClose (its action caHide by default), then hides, minimises or
    // releases the form; a modal form ends its modal run with mrCancel instead.
    void Close();
    // Close for a form that is released next whatever its handlers answer (the module's unload):
    // while it runs, ClosingForRelease() is true, so that CloseQuery asks nothing it cannot keep.
    void CloseForRelease();
    bool ClosingForRelease() const { return FClosingForRelease; }

    // Whether the form may close: OnCloseQuery's answer. A form with something to settle before it
    // closes (a record being edited) does it here first.
    virtual bool CloseQuery();

    TModalResult ShowModal();
    TModalResult ModalResult() const { return FModalResult; }
    // While the form runs modally, a result other than mrNone closes it (its close handlers may
    // refuse, which keeps it open with mrNone).
    void SetModalResult(TModalResult result);
    bool IsModal() const { return FModal; }
    // Does now what the form's modal loop would do on its own before the user acts (a preview
    // preparing its further pages). A test's OnShowModal answers without a loop, so the
    // application object runs it first.
    virtual void FinishPendingWork() { }

    std::function<void(TObject* Sender, bool& CanClose)> OnCloseQuery;
    std::function<void(TObject* Sender, TCloseAction& Action)> OnClose;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    friend class TApplication;
    TCloseAction RunCloseHandlers();
    TModalResult RunModalLoop();

    bool FModal = false;
    bool FClosingForRelease = false;
    TModalResult FModalResult = mrNone;
    QEventLoop* FModalLoop = nullptr;
};
