#pragma once
// The base of the report layout forms: a Letter page with the company letterhead, a column
// header for the audit columns, the record count and the footer. The letterhead's company query
// names no connection and is never opened, so its fields print empty.

#include "platform/components/SClientDataSet.h"
#include "platform/report/TQuickRep.h"
#include "platform/report/TReportLayout.h"
#include "platform/ui/TForm.h"

#include <memory>

class TRptReporteMaestro : public TForm {
public:
    explicit TRptReporteMaestro(TComponent* AOwner);
    ~TRptReporteMaestro() override;

    TQuickRep* QCKReporte = nullptr;

    // Bands of QCKReporte, in printing order.
    TReportBand* QRBndEncabezado = nullptr;  // page header
    TReportBand* QRBndColumnas = nullptr;  // column header
    TReportBand* QRBndDetalle = nullptr;  // detail
    TReportBand* QRBndResumen = nullptr;  // summary
    TReportBand* QRBndPie = nullptr;  // page footer

    // Page header
    TReportElement* QRDBImgLogo = nullptr;
    TReportElement* QRDBTxtNomEmpr = nullptr;
    TReportElement* QRLblNit = nullptr;
    TReportElement* QRDBTxtNitEmpr = nullptr;
    TReportElement* QRSysTitulo = nullptr;
    TReportElement* QRLblDescripcion = nullptr;
    TReportElement* QRLblPagina = nullptr;
    TReportElement* QRSysPagina = nullptr;
    TReportElement* QRLblFecha = nullptr;
    TReportElement* QRSysFecha = nullptr;
    TReportElement* QRLblHora = nullptr;
    TReportElement* QRSysHora = nullptr;
    // Column header
    TReportElement* QRShpArriba = nullptr;
    TReportElement* QRLblUsuario = nullptr;
    TReportElement* QRLblHoraAct = nullptr;
    TReportElement* QRLblOp = nullptr;
    TReportElement* QRShpAbajo = nullptr;
    // Detail: under the audit titles, bound to no field
    TReportElement* QRDBTxtUsuario = nullptr;
    TReportElement* QRDBTxtHora = nullptr;
    TReportElement* QRDBTxtOp = nullptr;
    // Summary
    TReportElement* QRLblRegistros = nullptr;
    TReportElement* QRSysRegistros = nullptr;
    // Page footer
    TReportElement* QRLblVelkor = nullptr;
    TReportElement* QRLblPrograma = nullptr;
    TReportElement* QRLblUsuarioPie = nullptr;
    TReportElement* QRLblNombreUsuario = nullptr;
    TReportElement* QRLblFormatoFecha = nullptr;
    TReportElement* QRLblFormato = nullptr;
    TReportElement* QRMarbeq = nullptr;

    SClientDataSet* QryEmpresa = nullptr;  // DtsPEmpresa, parameter CODEMPR
    SClientDataSet* QryTemp = nullptr;  // DtsPTemporal

    void QCKReporteBeforePrint(TQuickRep* Sender, bool& PrintReport);
    void FormCreate(TObject* Sender);

protected:
    // For derived forms, whose own creation handler takes the place of this one.
    TRptReporteMaestro(TComponent* AOwner, bool runFormCreate);

private:
    void CrearComponentes();

    std::unique_ptr<TQuickRep> FQCKReporte;
    std::unique_ptr<SClientDataSet> FQryEmpresa;
    std::unique_ptr<SClientDataSet> FQryTemp;
};
