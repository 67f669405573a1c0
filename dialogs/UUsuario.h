#pragma once
// The Windows-credential dialog: asks for the user's Windows password.

#include "platform/ui/TForm.h"

class TFrmUsuario : public TForm {
public:
    explicit TFrmUsuario(TComponent* AOwner);
};

extern TFrmUsuario* FrmUsuario;
