#include "dialogs/UUsuario.h"

TFrmUsuario* FrmUsuario = nullptr;

TFrmUsuario::TFrmUsuario(TComponent* AOwner) : TForm(AOwner)
{
    Name = QStringLiteral("FrmUsuario");
}
