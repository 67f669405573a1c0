#pragma once
// Message boxes as the VCL's Dialogs unit offers them. Every box goes through the application
// object, so that a test can answer it (TApplication::OnMessageDlg).

#include "platform/ui/TModalResult.h"

#include <QString>

#include <cstdint>
#include <initializer_list>

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn {
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
    mbAbort,
    mbRetry,
    mbIgnore,
    mbAll,
    mbNoToAll,
    mbYesToAll,
    mbHelp,
    mbClose
};

// A set of buttons: TMsgDlgButtons() << mbYes << mbNo, or {mbYes, mbNo}.
class TMsgDlgButtons {
public:
    TMsgDlgButtons() = default;
    TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> buttons)
    {
        for (TMsgDlgBtn b : buttons) *this << b;
    }
    TMsgDlgButtons& operator<<(TMsgDlgBtn b)
    {
        FBits |= Bit(b);
        return *this;
    }
    bool Contains(TMsgDlgBtn b) const { return (FBits & Bit(b)) != 0; }
    bool Empty() const { return FBits == 0; }
    bool operator==(const TMsgDlgButtons& other) const { return FBits == other.FBits; }

private:
    static uint32_t Bit(TMsgDlgBtn b) { return uint32_t(1) << unsigned(b); }
    uint32_t FBits = 0;
};

// The modal result of the button that goes with b (mbOK -> mrOk, mbYes -> mrYes, ...).
TModalResult ModalResultOf(TMsgDlgBtn b);

// Shows a modal message box and answers the modal result of the pressed button.
TModalResult MessageDlg(const QString& message, TMsgDlgType type, const TMsgDlgButtons& buttons, int helpContext = 0);
