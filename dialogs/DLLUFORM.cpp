#include "dialogs/DLLUFORM.h"

TCaptura* Captura = nullptr;

TCaptura::TCaptura(TComponent* AOwner) : TForm(AOwner)
{
    Name = QStringLiteral("Captura");
}
