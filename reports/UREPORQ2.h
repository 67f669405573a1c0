#pragma once
// The base of the report layout forms.

#include "platform/ui/TForm.h"

class TRptReporteMaestro : public TForm {
public:
    explicit TRptReporteMaestro(TComponent* AOwner);
};
