#include "reports/UREPORQ2.h"

TRptReporteMaestro::TRptReporteMaestro(TComponent* AOwner) : TForm(AOwner) {}
