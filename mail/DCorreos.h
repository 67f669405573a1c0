#pragma once
// The mail data module: the notification mail sender and its settings.

#include "platform/ui/TDataModule.h"

class TDtmCorreos : public TDataModule {
public:
    explicit TDtmCorreos(TComponent* AOwner);
};

extern TDtmCorreos* DtmCorreos;
