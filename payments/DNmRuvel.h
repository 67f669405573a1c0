#pragma once
// The payment-record data module: the datasets of the subsidy payment records.

#include "platform/ui/TDataModule.h"

class TDtmNmRuvel : public TDataModule {
public:
    explicit TDtmNmRuvel(TComponent* AOwner);

    void DataModuleCreate(TObject* Sender);
};

extern TDtmNmRuvel* DtmNmRuvel;
