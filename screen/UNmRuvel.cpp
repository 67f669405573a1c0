#include "screen/UNmRuvel.h"

#include "platform/suite/Ugnnorma.h"

TFrmNmRuvel* FrmNmRuvel = nullptr;

TFrmNmRuvel::TFrmNmRuvel(TComponent* AOwner) : TfrmFormaMaestro(AOwner)
{
    Name = QStringLiteral("FrmNmRuvel");
    FormCreate(this);
}

void TFrmNmRuvel::FormCreate(TObject* /*Sender*/) {}

UnicodeString TFrmNmRuvel::CodiUsua()
{
    return gStCodiUsua;
}
