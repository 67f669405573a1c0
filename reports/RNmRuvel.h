#pragma once
// The report layout form of the subsidy payment records: the master layout over the records of
// QryNmRuvel, with the three-line block of each record and the payment month printed by name.

#include "reports/UREPORQ2.h"

class TRptNmRuvel : public TRptReporteMaestro {
public:
    explicit TRptNmRuvel(TComponent* AOwner);

    // The detail block: first line
    TReportElement* QRLblSolicitud = nullptr;
    TReportElement* QRLblRegistro = nullptr;
    TReportElement* QDTRmtSouv = nullptr;
    TReportElement* QRLblEmpleado = nullptr;
    TReportElement* QDTCodEmpl = nullptr;
    TReportElement* QDTNmbEmpleado = nullptr;
    // column titles and values
    TReportElement* QRLblMes = nullptr;
    TReportElement* QDTMesPago = nullptr;
    TReportElement* QDTAnoPago = nullptr;
    TReportElement* QDTValCuot = nullptr;
    TReportElement* QDTValSubs = nullptr;
    TReportElement* QDTTasPorc = nullptr;
    TReportElement* QDTTasEmpr = nullptr;
    TReportElement* QDTFecPago = nullptr;
    TReportElement* QDTIntPaga = nullptr;
    TReportElement* QDTIntEtvd = nullptr;

    void FormCreate(TObject* Sender);
    void QDTMesPagoPrint(TObject* sender, UnicodeString& Value);

private:
    void AjustarDiseno();
};

extern TRptNmRuvel* RptNmRuvel;
