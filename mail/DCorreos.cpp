#include "mail/DCorreos.h"

TDtmCorreos* DtmCorreos = nullptr;

TDtmCorreos::TDtmCorreos(TComponent* AOwner) : TDataModule(AOwner)
{
    Name = QStringLiteral("DtmCorreos");
}
