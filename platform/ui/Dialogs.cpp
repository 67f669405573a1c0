/*
 * Turns message box buttons into modal results and passes each box on to the application object,
 * which shows or answers it.
 */
#include "platform/ui/Dialogs.h"

#include "platform/ui/TApplication.h"

TModalResult ModalResultOf(TMsgDlgBtn b)
{
    switch (b) {
    case mbYes:
        return mrYes;
    case mbNo:
        return mrNo;
    case mbOK:
        return mrOk;
    case mbCancel:
        return mrCancel;
    case mbAbort:
        return mrAbort;
    case mbRetry:
        return mrRetry;
    case mbIgnore:
        return mrIgnore;
    case mbAll:
        return mrAll;
    case mbNoToAll:
        return mrNoToAll;
    case mbYesToAll:
        return mrYesToAll;
    case mbHelp:
        return mrHelp;
    case mbClose:
        return mrClose;
    }
    // Only a value outside the enumeration gets here, since each enumerator returns above.
    return mrNone;
}

// The help context is accepted for callers but has no effect.
TModalResult MessageDlg(const QString& message, TMsgDlgType type, const TMsgDlgButtons& buttons, int /*helpContext*/)
{
    return Application->MessageDlg(message, type, buttons);
}
