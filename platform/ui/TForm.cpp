#include "platform/ui/TForm.h"

#include "platform/ui/TApplication.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QPointer>

TForm::TForm(TComponent* AOwner) : QWidget(nullptr), TComponent(AOwner) { }

TForm::~TForm()
{
    // Deleting the form during its modal run ends the loop, which lives on RunModalLoop's stack.
    if (FModalLoop) FModalLoop->quit();
}

QString TForm::Caption() const
{
    return windowTitle();
}

void TForm::SetCaption(const QString& caption)
{
    setWindowTitle(caption);
}

void TForm::SetClientWidth(int w)
{
    resize(w, height());
}

void TForm::SetClientHeight(int h)
{
    resize(width(), h);
}

WId TForm::Handle()
{
    return winId();
}

bool TForm::CloseQuery()
{
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

// CloseQuery, then OnClose; caNone when either refuses.
TCloseAction TForm::RunCloseHandlers()
{
    if (!CloseQuery()) return caNone;
    TCloseAction action = caHide;
    if (OnClose) OnClose(this, action);
    return action;
}

void TForm::Close()
{
    if (FModal) {
        SetModalResult(mrCancel);
        return;
    }
    switch (RunCloseHandlers()) {
    case caNone:
        break;
    case caHide:
        hide();
        break;
    case caMinimize:
        showMinimized();
        break;
    case caFree:
        deleteLater();
        break;  // released once the current event is done, as Release does
    }
}

void TForm::CloseForRelease()
{
    FClosingForRelease = true;
    try {
        Close();
    } catch (...) {
        FClosingForRelease = false;
        throw;
    }
    FClosingForRelease = false;
}

void TForm::SetModalResult(TModalResult result)
{
    FModalResult = result;
    if (!FModal || result == mrNone) return;
    // A refusal puts the result back to mrNone and the loop runs on. Any other action, caFree and
    // caMinimize included, just ends the loop, after which RunModalLoop hides the form.
    if (RunCloseHandlers() == caNone) {
        FModalResult = mrNone;
        return;
    }
    if (FModalLoop) FModalLoop->quit();
}

TModalResult TForm::ShowModal()
{
    return Application->ShowModal(*this);
}

TModalResult TForm::RunModalLoop()
{
    QEventLoop loop;
    QPointer<TForm> self(this);
    FModal = true;
    FModalResult = mrNone;
    FModalLoop = &loop;
    setWindowModality(Qt::ApplicationModal);
    // Over the module's window, at the size it is about to be shown with, unless its caller placed
    // it (a calendar under its button).
    const bool placed = testAttribute(Qt::WA_Moved);
    if (!placed) {
        if (!testAttribute(Qt::WA_Resized)) adjustSize();
        Application->CenterOverMainForm(*this);
    }
    const QPointer<QWidget> before = QApplication::activeWindow();
    show();
    if (!placed) setAttribute(Qt::WA_Moved, false);  // centred again the next time
    loop.exec(QEventLoop::DialogExec);
    if (!self) return mrCancel;  // released while it ran
    FModalLoop = nullptr;
    FModal = false;
    hide();
    setWindowModality(Qt::NonModal);
    // The window it was opened from takes the keys again, its focused control with them.
    if (before && before != this && before->isVisible()) before->activateWindow();
    return FModalResult;
}

void TForm::closeEvent(QCloseEvent* event)
{
    // The window's own close button takes the same path as Close.
    event->ignore();
    if (FModal) {
        SetModalResult(mrCancel);
        return;
    }
    switch (RunCloseHandlers()) {
    case caNone:
        break;
    case caHide:
        event->accept();
        break;
    case caMinimize:
        showMinimized();
        break;
    case caFree:
        event->accept();
        deleteLater();
        break;
    }
}
