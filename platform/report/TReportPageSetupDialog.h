#pragma once
// The preview's page setup: paper, orientation and margins of the report's page. Modal, through
// the application object (tests answer it there).

#include "platform/report/TReportLayout.h"
#include "platform/ui/TForm.h"
#include "ui_TReportPageSetupDialog.h"

// The controls come from TReportPageSetupDialog.ui.
class TReportPageSetupDialog : public TForm, public Ui::TReportPageSetupDialog {
    Q_OBJECT
public:
    explicit TReportPageSetupDialog(TComponent* AOwner = nullptr);

    void Cargar(const TReportPageSetup& setup);
    // The page as the dialog holds it now.
    TReportPageSetup Configuracion() const;
    // Aceptar: mrOk, unless the margins leave no room to print (then a message, and it stays open).
    void Aceptar();
};
