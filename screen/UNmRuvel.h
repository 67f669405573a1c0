#pragma once
// The subsidy payment screen: the module's main window, which the host embeds.

#include "platform/runtime/UnicodeString.h"
#include "platform/suite/TfrmFormaMaestro.h"

class TFrmNmRuvel : public TfrmFormaMaestro {
public:
    explicit TFrmNmRuvel(TComponent* AOwner);

    void FormCreate(TObject* Sender);
    UnicodeString CodiUsua();  // the logged-on user's code
};

extern TFrmNmRuvel* FrmNmRuvel;
