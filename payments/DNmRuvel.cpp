#include "payments/DNmRuvel.h"

TDtmNmRuvel* DtmNmRuvel = nullptr;

TDtmNmRuvel::TDtmNmRuvel(TComponent* AOwner) : TDataModule(AOwner)
{
    Name = QStringLiteral("DtmNmRuvel");
    DataModuleCreate(this);
}

void TDtmNmRuvel::DataModuleCreate(TObject* /*Sender*/) {}
