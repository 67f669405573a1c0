#pragma once
// The payment-record data module, which the screen, the decisions and the report share.
//
// Every client dataset names the main window's connection "FrmNmRuvel.DCOMCnction", which is
// looked up each time a dataset goes to the server: the data module is created before the main
// window and opens nothing itself.
//
// Numbering: a new record gets the company's highest RMT_RUVE plus 1 (0 for the first) when it
// is posted; past the largest 32-bit number the post stops. The unique index on (COD_EMPR,
// RMT_RUVE) keeps the numbers distinct when several users post at once; when storing the new row
// meets that index, the record is numbered again and stored again, at most kIntentosNumeracion
// times in all. Any other refusal (the primary key among them) reaches the user at once.
//
// Posting a record, in this order: the checks of QryNmRuvelBeforePost and the required fields;
// then, before anything is stored, the refusals of an approval (no payroll concept) and of a
// decision on a case (ComprobarDecision: responsible, viewed document, confirmation, Windows
// password); then one unit of work of the server with the row and, for an approval, its
// novelty (QryNmRuvelStoreRecord); after the commit, QryNmRuvelAfterPost runs the rest of the
// decision (Procesar) and the combo rule. A refusal, a quiet end or a failed unit leaves the
// record in insert or edit with what the clerk entered, and nothing stored.

#include "platform/components/SClientDataSet.h"
#include "platform/data/TClientDataSet.h"
#include "platform/data/TDataSource.h"
#include "platform/data/TDateTimeField.h"
#include "platform/data/TFloatField.h"
#include "platform/data/TGraphicField.h"
#include "platform/data/TIntegerField.h"
#include "platform/data/TMemoField.h"
#include "platform/data/TSmallintField.h"
#include "platform/data/TStringField.h"
#include "platform/report/TfrxDBDataset.h"
#include "platform/report/TfrxPDFExport.h"
#include "platform/report/TfrxReport.h"
#include "platform/runtime/UnicodeString.h"
#include "platform/runtime/Variant.h"
#include "platform/ui/TDataModule.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TDtmNmRuvel : public TDataModule {
public:
    explicit TDtmNmRuvel(TComponent* AOwner);
    ~TDtmNmRuvel() override;

    // Hand-over fields, in this order. gStPass lives in memory only and is never logged, shown
    // or stored.
    UnicodeString gStRutaArchivo;  // local path of the document viewed last
    UnicodeString gStWebse;  // key of the document service (WES_URLU, or RUT_CONT)
    UnicodeString gStPass;  // the Windows password once the credential dialog accepted it
    UnicodeString gStAsunto;  // subject of the notification being sent
    UnicodeString gStMensaje;  // body of the notification being sent

    // Whose document gStRutaArchivo is: the document button fetched the file at Ruta for this
    // company, employee and case. A decision takes the document only for that same record.
    struct TDocumentoVisto {
        UnicodeString Ruta;
        int32_t Empresa = 0;
        double Empleado = 0;
        int32_t Caso = 0;
    };
    TDocumentoVisto DocumentoVisto;

    // Appends one record to DataSet holding Values, one per field in field order, and posts it.
    // A list whose length is not the number of fields is refused before anything is appended.
    void LLenarCds(TDataSet* DataSet, const std::vector<Variant>& Values);

    // The decision processing and its helpers (DNmRuvelProcesar.cpp). Procesar does what a
    // decision does once its record is stored: upload, notification, mail log, removal of the
    // document's copies and the history row; its refusals ran before the record was stored.
    void Procesar();
    void ArmarCorreo(UnicodeString pStTipMail);
    void MostrarMailLog();

    // Handlers of the layout.
    void DataModuleCreate(TObject* Sender);
    void QryNmRuvelNewRecord(TDataSet* DataSet);
    void QryNmRuvelBeforeEdit(TDataSet* DataSet);
    void QryNmRuvelAfterEdit(TDataSet* DataSet);
    void QryNmRuvelBeforePost(TDataSet* DataSet);
    void QryNmRuvelCalcFields(TDataSet* DataSet);
    void QryNmRuvelSAL_ANTEChange(TField* Sender);
    void QryNmRuvelSAL_NUEVChange(TField* Sender);
    void QryNmRuvelBeforeDelete(TDataSet* DataSet);
    // Inside the unit of work of a post: the novelty of an approved record (DNmRuvelNovedad.cpp).
    void QryNmRuvelStoreRecord(TDataSet* DataSet);
    // Attached by DataModuleCreate.
    void QryNmRuvelAfterScroll(TDataSet* DataSet);
    void QryNmRuvelAfterPost(TDataSet* DataSet);

    // Attempts to store a new payment record while the number meets another user's.
    static constexpr int kIntentosNumeracion = 100;

    // ---- the payment records (provider DtsPNmRuvel, main table NM_RUVEL, filter COD_EMPR > 0)
    SClientDataSet* QryNmRuvel = nullptr;
    TStringField* QryNmRuvelACT_USUA = nullptr;
    TDateTimeField* QryNmRuvelACT_HORA = nullptr;
    TStringField* QryNmRuvelACT_ESTA = nullptr;
    TSmallintField* QryNmRuvelCOD_EMPR = nullptr;
    TFloatField* QryNmRuvelCOD_EMPL = nullptr;
    TStringField* QryNmRuvelNRO_CONT = nullptr;
    TIntegerField* QryNmRuvelRMT_SOUV = nullptr;
    TSmallintField* QryNmRuvelMES_PAGO = nullptr;
    TSmallintField* QryNmRuvelANO_PAGO = nullptr;
    TFloatField* QryNmRuvelVAL_CUOT = nullptr;
    TFloatField* QryNmRuvelVAL_SUBS = nullptr;
    TFloatField* QryNmRuvelTAS_PORC = nullptr;
    TFloatField* QryNmRuvelTAS_EMPR = nullptr;
    TDateTimeField* QryNmRuvelFEC_PAGO = nullptr;
    TIntegerField* QryNmRuvelRMT_RUVE = nullptr;
    TIntegerField* QryNmRuvelCAS_CONT = nullptr;
    TDateTimeField* QryNmRuvelFEC_SOLI = nullptr;
    TStringField* QryNmRuvelEST_SOLI = nullptr;
    TFloatField* QryNmRuvelINT_PAGA = nullptr;
    TFloatField* QryNmRuvelINT_ETVD = nullptr;
    TFloatField* QryNmRuvelSAL_NUEV = nullptr;
    TFloatField* QryNmRuvelSAL_ANTE = nullptr;
    TStringField* QryNmRuvelDtfNmbEmpresa = nullptr;  // lookup: INI_EMPR of QryGnEmpre
    TStringField* QryNmRuvelDtfNmbEmpleado = nullptr;  // calculated fields
    TFloatField* QryNmRuvelDtfNmbValMonto = nullptr;
    TStringField* QryNmRuvelDtfCodInte = nullptr;
    TStringField* QryNmRuvelDtfNroRadicado = nullptr;
    TStringField* QryNmRuvelDtfIndCont = nullptr;

    // ---- employee name and internal code of a contract (DtsPNmEmple, filter COD_EMPR > 0)
    SClientDataSet* QryNmEmple = nullptr;
    TSmallintField* QryNmEmpleCOD_EMPR = nullptr;
    TFloatField* QryNmEmpleCOD_EMPL = nullptr;
    TStringField* QryNmEmpleNRO_CONT = nullptr;
    TStringField* QryNmEmpleAPE_EMPL = nullptr;
    TStringField* QryNmEmpleNOM_EMPL = nullptr;
    TStringField* QryNmEmpleCOD_INTE = nullptr;

    // ---- credit amount of a subsidy request (DtsPNmSouvr, filter COD_EMPR > 0)
    SClientDataSet* QryNmSouvr = nullptr;
    TFloatField* QryNmSouvrMON_CRED = nullptr;
    TSmallintField* QryNmSouvrCOD_EMPR = nullptr;

    // ---- the company's UVR parameters (DtsPNmPauvr, P_COD_EMPR), opened by the screen
    SClientDataSet* QryNmPauvr = nullptr;
    TFloatField* QryNmPauvrTAS_EMPR = nullptr;
    TSmallintField* QryNmPauvrCOD_CONC = nullptr;

    // ---- cost centre of a contract (DtsPNmContr)
    SClientDataSet* QryNmContr = nullptr;
    TSmallintField* QryNmContrCOD_CCOS = nullptr;

    // ---- the company's highest payment number (DtsPRmtRuvel, P_COD_EMPR)
    SClientDataSet* QryRmtRuvel = nullptr;
    TIntegerField* QryRmtRuvelMAXIMO = nullptr;

    // ---- company data (DtsGnEmpre, PSM_COD_EMPR), opened by the screen
    SClientDataSet* QryGnEmpre = nullptr;
    TSmallintField* QryGnEmpreCOD_EMPR = nullptr;
    TStringField* QryGnEmpreINI_EMPR = nullptr;
    TStringField* QryGnEmpreNOM_EMPR = nullptr;
    TFloatField* QryGnEmpreNIT_EMPR = nullptr;
    TGraphicField* QryGnEmpreBMP_REPO = nullptr;
    TStringField* QryGnEmprePAI_EMPR = nullptr;

    // ---- document-service settings of the company (DtsPGnWebse, P_COD_EMPR)
    SClientDataSet* QryGnWebse = nullptr;
    TStringField* QryGnWebseWES_URLU = nullptr;
    TStringField* QryGnWebseRUT_CONT = nullptr;

    // ---- the workflow task of the current record's case (DtsPWfNhtar, P_CAS_CONT)
    SClientDataSet* QryWfNhtar = nullptr;
    TIntegerField* QryWfNhtarCAS_CONT = nullptr;
    TFloatField* QryWfNhtarCOD_RESP = nullptr;
    TSmallintField* QryWfNhtarCOD_FLUJ = nullptr;

    // ---- QryGnUsuar: the suite user's GN_USUAR row (Windows account, employee number), on
    // DtsPGnUsuari by P_COD_USUA; read by the credential dialog and the decision processing.
    SClientDataSet* QryGnUsuar = nullptr;
    TFloatField* QryGnUsuarCOD_EMPL = nullptr;
    TStringField* QryGnUsuarUSU_WIND = nullptr;
    // ---- end of QryGnUsuar

    // ---- notification template (DtsPGnInfno, P_COD_EMPR, P_COD_PROG, P_TIP_MAIL)
    SClientDataSet* QryGnInfno = nullptr;
    TStringField* QryGnInfnoASU_NTOM = nullptr;
    TMemoField* QryGnInfnoCUE_RPOM = nullptr;

    // ---- statements set at run time (DtsPTemporal); fields made from each answer
    SClientDataSet* QryTemporal = nullptr;

    // ---- the request states, a local table open from creation, and its data source
    TClientDataSet* CdsEstado = nullptr;
    TStringField* CdsEstadoCOD_ESTA = nullptr;
    TStringField* CdsEstadoNOM_ESTA = nullptr;
    TDataSource* DtsEstado = nullptr;

    // ---- the payment report over QryGnEmpre and QryNmRuvel, its dataset links and its PDF export
    TfrxReport* frxRNmRuvel = nullptr;
    TfrxDBDataset* frxDBQryGnEmpre = nullptr;  // "QryGnEmpre"
    TfrxDBDataset* frxDBQryNmRuvel = nullptr;  // "QryNmRuvel"
    TfrxPDFExport* frxPDFExport1 = nullptr;
    // The report's variables: gStCodUsua, gStDateFormat, gStNomProg, gSmCodEmpr; any other name
    // leaves Value as it came.
    void frxRNmRuvelGetValue(const UnicodeString VarName, Variant& Value);

private:
    class TQryNmRuvel;

    // Builds the datasets, their fields and the handlers bound to them (the stored layout).
    void CrearComponentes();
    SClientDataSet* NuevoClientDataSet(SClientDataSet* dataSet, const QString& provider);
    // The number of a new record: the company's highest RMT_RUVE plus 1, 0 for its first.
    int32_t SiguienteNumero();
    // What refuses the posted record before anything of it is stored (approval without payroll
    // concept, the decision's refusals); a quiet end raises EAbort.
    void AntesDeGuardar();
    // The decision's refusals (DNmRuvelProcesar.cpp), on the record as it is being posted.
    void ComprobarDecision();
    // Whether the record being posted, or just posted, is a decision on a workflow case.
    bool EsDecisionDeCaso() const;
    // Set when the refusals of the post under way let the decision through; Procesar runs only then.
    bool FDecisionComprobada = false;

    std::vector<std::unique_ptr<TDataSet>> FDataSets;  // in creation order
    std::unique_ptr<TDataSource> FDtsEstado;

    // Builds the payment report, its links and its export (DNmRuvelReporte.cpp); the links and
    // the export outlive the report that uses them.
    void CrearReporte();
    std::unique_ptr<TfrxDBDataset> FfrxDBQryGnEmpre;
    std::unique_ptr<TfrxDBDataset> FfrxDBQryNmRuvel;
    std::unique_ptr<TfrxPDFExport> FfrxPDFExport1;
    std::unique_ptr<TfrxReport> FfrxRNmRuvel;
};

extern TDtmNmRuvel* DtmNmRuvel;
