#include "reports/RNmRuvel.h"

TRptNmRuvel* RptNmRuvel = nullptr;

TRptNmRuvel::TRptNmRuvel(TComponent* AOwner) : TRptReporteMaestro(AOwner)
{
    Name = QStringLiteral("RptNmRuvel");
    FormCreate(this);
}

void TRptNmRuvel::FormCreate(TObject* /*Sender*/) {}
