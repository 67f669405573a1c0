#pragma once
// The report layout form of the subsidy payment records.

#include "reports/UREPORQ2.h"

class TRptNmRuvel : public TRptReporteMaestro {
public:
    explicit TRptNmRuvel(TComponent* AOwner);

    void FormCreate(TObject* Sender);
};

extern TRptNmRuvel* RptNmRuvel;
