/*
 * Holds the UVR payment records of a company together with the lookups, checks and numbering they
 * need. Construction builds the datasets, then the report, then fills the local state table. A
 * post runs QryNmRuvelBeforePost, which numbers and checks the row, and then
 * TQryNmRuvel::StoreRecord, which calls AntesDeGuardar once and stores, numbering again if another
 * user took the number. The handlers share the current record of QryNmRuvel and the helper
 * datasets, which they close and reopen for each lookup. QryNmPauvr is read here but not opened,
 * so it must be open before a record is inserted or approved.
 */
#include "payments/DNmRuvel.h"

#include "server/VNmRuvelServer.h"

#include "dialogs/UUsuario.h"
#include "payments/TVentanaNmRuvel.h"
#include "platform/appserver/TAppServer.h"
#include "platform/runtime/Exceptions.h"
#include "platform/suite/Ugnnorma.h"
#include "platform/ui/TApplication.h"

#include <QRandomGenerator>

#include <algorithm>
#include <chrono>
#include <thread>

#include <cstdint>
#include <limits>

TDtmNmRuvel* DtmNmRuvel = nullptr;

namespace {

const QString kConexion = QStringLiteral("FrmNmRuvel.DCOMCnction");
// Sent as P_COD_PROG in the filing lookup, so it must equal the COD_PROG of the GN_LOGFI rows or
// the lookup finds none.
const QString kPrograma = QStringLiteral("VNmRuvel");

// The filing lookup of a record calculation, sent as it stands.
const QString kSqlRadicado = QStringLiteral(
    " SELECT LOG_IDFL, LOG_USCO FROM GN_LOGFI  WHERE COD_EMPR = :P_COD_EMPR  AND COD_EMPL = :P_COD_EMPL  AND "
    "RMT_REGI = :P_RMT_REGI  AND COD_PROG = :P_COD_PROG ");

int32_t CodigoEmpresa()
{
    return int32_t(Application->Tag);
}

UnicodeString CodigoUsuario()
{
    // The window is asked first; before it exists, or once it is gone, the global code stands in,
    // so a record can be stamped either way.
    TVentanaNmRuvel* ventana = TVentanaNmRuvel::Actual();
    return ventana ? ventana->CodiUsua() : gStCodiUsua;
}

template <class F, class... A> F* Campo(TDataSet* dataSet, const char* name, const char* label, A... args)
{
    // The extra arguments go straight to the field's constructor, for instance size and kind for a
    // text field. Labels are read as UTF-8 because they carry accents, while names are plain
    // column names. A null label leaves the field's display label untouched.
    F* field = new F(dataSet, QString::fromLatin1(name), args...);
    if (label) field->SetDisplayLabel(QString::fromUtf8(label));
    return field;
}

TStringField* Texto(TDataSet* dataSet, const char* name, int size, const char* label = nullptr,
                    TFieldKind kind = fkData)
{
    return Campo<TStringField>(dataSet, name, label, size, kind);
}

TStringField* TextoFijo(TDataSet* dataSet, const char* name, int size, const char* label = nullptr)
{
    TStringField* field = Texto(dataSet, name, size, label);
    field->SetFixedChar(true);
    return field;
}

TFloatField* Dinero(TDataSet* dataSet, const char* name, const char* label)
{
    TFloatField* field = Campo<TFloatField>(dataSet, name, label);
    field->SetCurrency(true);
    return field;
}

// A column of the row's key: required, and the provider finds the row by it.
template <class F> F* Clave(F* field)
{
    field->SetProviderFlags(pfInUpdate | pfInWhere | pfInKey);
    field->SetRequired(true);
    return field;
}

// What the server says when the unique index on (COD_EMPR, RMT_RUVE) refuses a row: SQLite names
// the index's columns, PostgreSQL the index.
bool ChoqueDeNumero(const EUniqueViolation& e)
{
    const QString& texto = e.Message();
    // The two columns must stand side by side in this order. A clash on the primary key, whose
    // list goes on from COD_EMPR to another column, does not match and is therefore not cured by a
    // new number.
    return texto.contains(QLatin1String("UQ_NM_RUVEL_RMT_RUVE"), Qt::CaseInsensitive)
        || texto.contains(QLatin1String("NM_RUVEL.COD_EMPR, NM_RUVEL.RMT_RUVE"), Qt::CaseInsensitive);
}

}  // namespace

// The payment records: a new row whose number another user took meanwhile is numbered again and
// stored again.
class TDtmNmRuvel::TQryNmRuvel : public SClientDataSet {
public:
    explicit TQryNmRuvel(TDtmNmRuvel* module) : SClientDataSet(QStringLiteral("QryNmRuvel")), FModule(module) { }

protected:
    void StoreRecord(TRecordChange change, const TRow* oldRow, const TRow* newRow) override
    {
        // Stands outside the loop so that a decision is checked once per post, however many times
        // the row is numbered again. A deletion has no decision to check.
        if (change != TRecordChange::Delete) FModule->AntesDeGuardar();
        for (int intento = 1;; ++intento) {
            try {
                SClientDataSet::StoreRecord(change, oldRow, newRow);
                return;
            } catch (const EUniqueViolation& e) {
                // A new number helps only an insert that met the number index; an update, another
                // index or the last attempt passes the server's error on. With kIntentosNumeracion
                // at 100, the row is stored at most 100 times and numbered again at most 99 times.
                if (change != TRecordChange::Insert || intento >= kIntentosNumeracion || !ChoqueDeNumero(e)) throw;
            }
            // Users who met on a number would meet again at once on a shared server: each waits a
            // random while, longer after each meeting (at most 64 ms), before it numbers again.
            const int espera = int(QRandomGenerator::global()->bounded(1 << std::min(intento, 6)));
            std::this_thread::sleep_for(std::chrono::milliseconds(espera));
            // newRow is the record being inserted: the new number goes into it.
            FModule->QryNmRuvelRMT_RUVE->SetAsInteger(FModule->SiguienteNumero());
        }
    }

private:
    // Not owned: the module owns this dataset through FDataSets, so the pointer holds for the
    // dataset's whole life. Being a nested class lets it call the module's private numbering and
    // checks.
    TDtmNmRuvel* FModule;
};

TDtmNmRuvel::TDtmNmRuvel(TComponent* AOwner) : TDataModule(AOwner)
{
    // The module's server object, which every dataset of this data module reaches.
    RegisterVNmRuvelServer();
    // The credential dialog shows the user's Windows account from the user's row held here.
    TFrmUsuario::CuentaWindows = [] {
        // Reads the global pointer at each call instead of capturing this module, so the dialog
        // gets an empty account while no module is set.
        return DtmNmRuvel != nullptr ? DtmNmRuvel->QryGnUsuarUSU_WIND->AsString() : UnicodeString();
    };
    Name = QStringLiteral("DtmNmRuvel");
    CrearComponentes();
    CrearReporte();
    // Comes after CrearComponentes because it appends rows to CdsEstado and attaches handlers to
    // QryNmRuvel, and both pointers are null until then.
    DataModuleCreate(this);
}

TDtmNmRuvel::~TDtmNmRuvel()
{
    // The data source was built over CdsEstado, so it goes before that dataset. The datasets then
    // go one by one from the last created to the first, an order that destroying the vector by
    // itself would not guarantee.
    FDtsEstado.reset();
    while (!FDataSets.empty()) FDataSets.pop_back();
}

SClientDataSet* TDtmNmRuvel::NuevoClientDataSet(SClientDataSet* dataSet, const QString& provider)
{
    // Ownership passes to FDataSets here; the returned pointer, and the public members that keep
    // it, only borrow the dataset and end with the module.
    FDataSets.emplace_back(dataSet);
    dataSet->SetProviderName(provider);
    dataSet->SetRemoteServerName(kConexion);
    return dataSet;
}

void TDtmNmRuvel::CrearComponentes()
{
    // ---- QryNmRuvel
    QryNmRuvel = NuevoClientDataSet(new TQryNmRuvel(this), QStringLiteral("DtsPNmRuvel"));
    QryNmRuvel->SetCommandText(QStringLiteral("SELECT * FROM NM_RUVEL\n"));
    QryNmRuvel->SetSMainTable(QStringLiteral("NM_RUVEL"));
    QryNmRuvel->SetSAuditFields(true);
    // Leaves out rows whose company is zero, negative or null. The text has no effect until the
    // filter is switched on in the next statement.
    QryNmRuvel->SetFilter(QStringLiteral("COD_EMPR > 0"));
    QryNmRuvel->SetFiltered(true);
    SClientDataSet* q = QryNmRuvel;
    QryNmRuvelACT_USUA = Texto(q, "ACT_USUA", 8);
    QryNmRuvelACT_HORA = Campo<TDateTimeField>(q, "ACT_HORA", nullptr);
    QryNmRuvelACT_ESTA = TextoFijo(q, "ACT_ESTA", 1);
    QryNmRuvelCOD_EMPR = Clave(Campo<TSmallintField>(q, "COD_EMPR", "Código Empresa"));
    QryNmRuvelCOD_EMPL = Clave(Campo<TFloatField>(q, "COD_EMPL", "Identificación"));
    QryNmRuvelNRO_CONT = Clave(Texto(q, "NRO_CONT", 12, "No. Contrato"));
    QryNmRuvelRMT_SOUV = Clave(Campo<TIntegerField>(q, "RMT_SOUV", "Registro"));
    QryNmRuvelMES_PAGO = Clave(Campo<TSmallintField>(q, "MES_PAGO", "Mes Pago"));
    QryNmRuvelANO_PAGO = Clave(Campo<TSmallintField>(q, "ANO_PAGO", "Año Pago"));
    QryNmRuvelVAL_CUOT = Dinero(q, "VAL_CUOT", "Valor Cuota");
    QryNmRuvelVAL_SUBS = Dinero(q, "VAL_SUBS", "Valor Subsidio");
    QryNmRuvelTAS_PORC = Campo<TFloatField>(q, "TAS_PORC", "Tasa %");
    QryNmRuvelTAS_EMPR = Campo<TFloatField>(q, "TAS_EMPR", "Tasa % Empresa");
    QryNmRuvelFEC_PAGO = Campo<TDateTimeField>(q, "FEC_PAGO", "Fecha Pago");
    QryNmRuvelRMT_RUVE = Campo<TIntegerField>(q, "RMT_RUVE", "Reg. Pago");
    QryNmRuvelCAS_CONT = Campo<TIntegerField>(q, "CAS_CONT", "Caso");
    QryNmRuvelFEC_SOLI = Campo<TDateTimeField>(q, "FEC_SOLI", "Fecha Solicitud");
    QryNmRuvelEST_SOLI = TextoFijo(q, "EST_SOLI", 1, "Estado Solicitud");
    QryNmRuvelEST_SOLI->SetRequired(true);
    QryNmRuvelINT_PAGA = Dinero(q, "INT_PAGA", "Intereses Pagados Banco");
    QryNmRuvelINT_ETVD = Dinero(q, "INT_ETVD", "Interés TVD");
    QryNmRuvelSAL_NUEV = Dinero(q, "SAL_NUEV", "Saldo Nuevo");
    QryNmRuvelSAL_ANTE = Dinero(q, "SAL_ANTE", "Saldo Anterior");
    QryNmRuvelDtfNmbEmpresa = Texto(q, "DtfNmbEmpresa", 10, "Empresa", fkLookup);
    // The fkCalculated fields are not columns of NM_RUVEL: QryNmRuvelCalcFields fills them from
    // the lookups. QryNmRuvelBeforePost also reads DtfNmbValMonto, so they serve more than
    // display.
    QryNmRuvelDtfNmbEmpleado = Texto(q, "DtfNmbEmpleado", 50, "Empleado", fkCalculated);
    QryNmRuvelDtfNmbValMonto = Campo<TFloatField>(q, "DtfNmbValMonto", "Valor Monto", fkCalculated);
    QryNmRuvelDtfNmbValMonto->SetDisplayFormat(QStringLiteral("$ #,##0.00"));
    QryNmRuvelDtfCodInte = Texto(q, "DtfCodInte", 10, "Codigo Interno", fkCalculated);
    QryNmRuvelDtfNroRadicado = Texto(q, "DtfNroRadicado", 50, "Nro Radicado", fkCalculated);
    QryNmRuvelDtfIndCont = Texto(q, "DtfIndCont", 1, "Contigencia", fkCalculated);
    // The same six columns that Clave marks above; a column added to one list belongs in the
    // other. RMT_RUVE is not among them, so numbering a record again leaves its key unchanged.
    q->IndexDefs().Add(QStringLiteral("QryNmRuvelKey"),
                       QStringLiteral("COD_EMPR;COD_EMPL;NRO_CONT;RMT_SOUV;MES_PAGO;ANO_PAGO"), {ixPrimary, ixUnique});

    // ---- lookups of the calculation
    QryNmEmple = NuevoClientDataSet(new SClientDataSet(QStringLiteral("QryNmEmple")), QStringLiteral("DtsPNmEmple"));
    QryNmEmple->SetCommandText(QStringLiteral(
        "SELECT A.COD_EMPR, A.COD_EMPL, A.NRO_CONT, B.APE_EMPL, B.NOM_EMPL, B.COD_INTE FROM NM_CONTR A INNER JOIN "
        "BI_EMPLE B ON A.COD_EMPL = B.COD_EMPL WHERE A.COD_EMPL = :P_COD_EMPL AND A.NRO_CONT = :P_NRO_CONT AND "
        "A.COD_EMPR = :P_COD_EMPR\n"));
    QryNmEmple->SetFilter(QStringLiteral("COD_EMPR > 0"));
    QryNmEmple->SetFiltered(true);
    QryNmEmpleCOD_EMPR = Campo<TSmallintField>(QryNmEmple, "COD_EMPR", nullptr);
    QryNmEmpleCOD_EMPL = Campo<TFloatField>(QryNmEmple, "COD_EMPL", nullptr);
    QryNmEmpleNRO_CONT = Texto(QryNmEmple, "NRO_CONT", 12);
    QryNmEmpleAPE_EMPL = Texto(QryNmEmple, "APE_EMPL", 25);
    QryNmEmpleNOM_EMPL = Texto(QryNmEmple, "NOM_EMPL", 25);
    QryNmEmpleCOD_INTE = Texto(QryNmEmple, "COD_INTE", 10);

    QryNmSouvr = NuevoClientDataSet(new SClientDataSet(QStringLiteral("QryNmSouvr")), QStringLiteral("DtsPNmSouvr"));
    QryNmSouvr->SetCommandText(QStringLiteral(
        "SELECT MON_CRED, COD_EMPR FROM NM_SOUVR WHERE COD_EMPL = :P_COD_EMPL AND COD_EMPR = :P_COD_EMPR AND "
        "RMT_SOUV = :P_RMT_SOUV\n"));
    QryNmSouvr->SetFilter(QStringLiteral("COD_EMPR > 0"));
    QryNmSouvr->SetFiltered(true);
    QryNmSouvrMON_CRED = Campo<TFloatField>(QryNmSouvr, "MON_CRED", nullptr);
    QryNmSouvrMON_CRED->SetDisplayFormat(QStringLiteral("$ #,##0.00"));
    QryNmSouvrCOD_EMPR = Campo<TSmallintField>(QryNmSouvr, "COD_EMPR", nullptr);

    // ---- payment rules and the novelty
    QryNmPauvr = NuevoClientDataSet(new SClientDataSet(QStringLiteral("QryNmPauvr")), QStringLiteral("DtsPNmPauvr"));
    QryNmPauvr->SetCommandText(
        QStringLiteral("SELECT TAS_EMPR, COD_CONC FROM NM_PAUVR WHERE COD_EMPR = :P_COD_EMPR\n"));
    QryNmPauvrTAS_EMPR = Campo<TFloatField>(QryNmPauvr, "TAS_EMPR", nullptr);
    QryNmPauvrCOD_CONC = Campo<TSmallintField>(QryNmPauvr, "COD_CONC", nullptr);

    QryNmContr = NuevoClientDataSet(new SClientDataSet(QStringLiteral("QryNmContr")), QStringLiteral("DtsPNmContr"));
    QryNmContr->SetCommandText(QStringLiteral(
        "SELECT COD_CCOS FROM NM_CONTR WHERE COD_EMPR = :P_COD_EMPR AND COD_EMPL = :P_COD_EMPL AND NRO_CONT = "
        ":P_NRO_CONT\n"));
    QryNmContrCOD_CCOS = Campo<TSmallintField>(QryNmContr, "COD_CCOS", nullptr);

    QryRmtRuvel = NuevoClientDataSet(new SClientDataSet(QStringLiteral("QryRmtRuvel")), QStringLiteral("DtsPRmtRuvel"));
    QryRmtRuvel->SetCommandText(
        QStringLiteral("SELECT MAX(RMT_RUVE) MAXIMO       FROM NM_RUVEL WHERE COD_EMPR = :P_COD_EMPR\n"));
    // The field takes its value from the alias MAXIMO in the statement, so the two names must
    // change together.
    QryRmtRuvelMAXIMO = Campo<TIntegerField>(QryRmtRuvel, "MAXIMO", nullptr);

    // ---- providers with their own statements
    QryGnEmpre = NuevoClientDataSet(new SClientDataSet(QStringLiteral("QryGnEmpre")), QStringLiteral("DtsGnEmpre"));
    // No statement is set here from which a parameter could be taken, so it is declared by hand.
    // The datasets above carry theirs as :P_ markers in their text.
    QryGnEmpre->Params().CreateParam(ftSmallint, QStringLiteral("PSM_COD_EMPR"));
    QryGnEmpreCOD_EMPR = Campo<TSmallintField>(QryGnEmpre, "COD_EMPR", nullptr);
    QryGnEmpreINI_EMPR = TextoFijo(QryGnEmpre, "INI_EMPR", 10);
    QryGnEmpreNOM_EMPR = TextoFijo(QryGnEmpre, "NOM_EMPR", 80);
    QryGnEmpreNIT_EMPR = Campo<TFloatField>(QryGnEmpre, "NIT_EMPR", nullptr);
    QryGnEmpreBMP_REPO = Campo<TGraphicField>(QryGnEmpre, "BMP_REPO", nullptr);
    QryGnEmprePAI_EMPR = Texto(QryGnEmpre, "PAI_EMPR", 3);

    QryGnWebse = NuevoClientDataSet(new SClientDataSet(QStringLiteral("QryGnWebse")), QStringLiteral("DtsPGnWebse"));
    QryGnWebse->Params().CreateParam(ftSmallint, QStringLiteral("P_COD_EMPR"));
    QryGnWebseWES_URLU = Texto(QryGnWebse, "WES_URLU", 100);
    QryGnWebseRUT_CONT = Texto(QryGnWebse, "RUT_CONT", 255);

    QryWfNhtar = NuevoClientDataSet(new SClientDataSet(QStringLiteral("QryWfNhtar")), QStringLiteral("DtsPWfNhtar"));
    QryWfNhtar->Params().CreateParam(ftInteger, QStringLiteral("P_CAS_CONT"));
    QryWfNhtarCAS_CONT = Campo<TIntegerField>(QryWfNhtar, "CAS_CONT", nullptr);
    QryWfNhtarCOD_RESP = Campo<TFloatField>(QryWfNhtar, "COD_RESP", nullptr);
    QryWfNhtarCOD_FLUJ = Campo<TSmallintField>(QryWfNhtar, "COD_FLUJ", nullptr);

    // ---- QryGnUsuar: the suite user's row, on DtsPGnUsuari by P_COD_USUA.
    QryGnUsuar = NuevoClientDataSet(new SClientDataSet(QStringLiteral("QryGnUsuar")), QStringLiteral("DtsPGnUsuari"));
    QryGnUsuar->Params().CreateParam(ftString, QStringLiteral("P_COD_USUA"));
    QryGnUsuarCOD_EMPL = new TFloatField(QryGnUsuar, QStringLiteral("COD_EMPL"));
    QryGnUsuarUSU_WIND = new TStringField(QryGnUsuar, QStringLiteral("USU_WIND"), 30);
    // ---- end of QryGnUsuar

    QryGnInfno = NuevoClientDataSet(new SClientDataSet(QStringLiteral("QryGnInfno")), QStringLiteral("DtsPGnInfno"));
    QryGnInfno->Params().CreateParam(ftSmallint, QStringLiteral("P_COD_EMPR"));
    QryGnInfno->Params().CreateParam(ftString, QStringLiteral("P_COD_PROG"));
    QryGnInfno->Params().CreateParam(ftString, QStringLiteral("P_TIP_MAIL"));
    QryGnInfnoASU_NTOM = Texto(QryGnInfno, "ASU_NTOM", 255);
    QryGnInfnoCUE_RPOM = Campo<TMemoField>(QryGnInfno, "CUE_RPOM", nullptr);

    QryTemporal = NuevoClientDataSet(new SClientDataSet(QStringLiteral("QryTemporal")), QStringLiteral("DtsPTemporal"));

    // ---- the lookup field reads the company data
    QryNmRuvelDtfNmbEmpresa->SetLookupDataSet(QryGnEmpre);
    QryNmRuvelDtfNmbEmpresa->SetKeyFields(QStringLiteral("COD_EMPR"));
    QryNmRuvelDtfNmbEmpresa->SetLookupKeyFields(QStringLiteral("COD_EMPR"));
    QryNmRuvelDtfNmbEmpresa->SetLookupResultField(QStringLiteral("INI_EMPR"));

    // ---- the request states, a local table
    CdsEstado = new TClientDataSet(QStringLiteral("CdsEstado"));
    FDataSets.emplace_back(CdsEstado);
    // Code first, name second: LLenarCds assigns by position, so swapping these two lines would
    // put the names into the one-character code.
    CdsEstadoCOD_ESTA = Texto(CdsEstado, "COD_ESTA", 1);
    CdsEstadoNOM_ESTA = Texto(CdsEstado, "NOM_ESTA", 60);
    CdsEstado->CreateDataSet();
    FDtsEstado = std::make_unique<TDataSource>(CdsEstado);
    DtsEstado = FDtsEstado.get();

    // ---- handlers bound by the layout
    QryNmRuvel->OnNewRecord = [this](TDataSet* d) { QryNmRuvelNewRecord(d); };
    QryNmRuvel->BeforeEdit = [this](TDataSet* d) { QryNmRuvelBeforeEdit(d); };
    QryNmRuvel->AfterEdit = [this](TDataSet* d) { QryNmRuvelAfterEdit(d); };
    QryNmRuvel->BeforePost = [this](TDataSet* d) { QryNmRuvelBeforePost(d); };
    QryNmRuvel->BeforeDelete = [this](TDataSet* d) { QryNmRuvelBeforeDelete(d); };
    QryNmRuvel->OnStoreRecord = [this](TDataSet* d) { QryNmRuvelStoreRecord(d); };
    QryNmRuvel->OnCalcFields = [this](TDataSet* d) { QryNmRuvelCalcFields(d); };
    QryNmRuvelSAL_ANTE->OnChange = [this](TField* f) { QryNmRuvelSAL_ANTEChange(f); };
    QryNmRuvelSAL_NUEV->OnChange = [this](TField* f) { QryNmRuvelSAL_NUEVChange(f); };
}

void TDtmNmRuvel::DataModuleCreate(TObject* /*Sender*/)
{
    LLenarCds(CdsEstado, {Variant("P"), Variant("Pendiente")});
    LLenarCds(CdsEstado, {Variant("A"), Variant("Aprobado")});
    LLenarCds(CdsEstado, {Variant("N"), Variant("Rechazado")});
    LLenarCds(CdsEstado, {Variant("I"), Variant("Inactivo")});
    QryNmRuvel->AfterScroll = [this](TDataSet* d) { QryNmRuvelAfterScroll(d); };
    QryNmRuvel->AfterPost = [this](TDataSet* d) { QryNmRuvelAfterPost(d); };
}

void TDtmNmRuvel::LLenarCds(TDataSet* DataSet, const std::vector<Variant>& Values)
{
    // Checked before Append, so a wrong list leaves the table untouched. CdsEstado has two fields:
    // P with Pendiente fits, a list of three values raises the error.
    if (int(Values.size()) != DataSet->FieldCount())
        throw EDatabaseError(QStringLiteral("LLenarCds: %1 recibe %2 valores por registro, no %3")
                                 .arg(DataSet->Name())
                                 .arg(DataSet->FieldCount())
                                 .arg(Values.size()));
    DataSet->Append();
    try {
        for (size_t i = 0; i < Values.size(); ++i) DataSet->Fields()[i]->SetAsVariant(Values[i]);
        DataSet->Post();
    } catch (...) {
        DataSet->Cancel();  // nothing half-filled stays behind
        throw;
    }
}

void TDtmNmRuvel::QryNmRuvelNewRecord(TDataSet* /*DataSet*/)
{
    QryNmRuvelCOD_EMPR->SetAsInteger(CodigoEmpresa());
    QryNmRuvelACT_USUA->SetAsString(CodigoUsuario());
    QryNmRuvelACT_HORA->SetAsDateTime(TDateTime::Now());
    // ACT_ESTA marks the last action on the row, A for added and M for modified in
    // QryNmRuvelAfterEdit. It is unrelated to the A of EST_SOLI, which means approved.
    QryNmRuvelACT_ESTA->SetAsString(QStringLiteral("A"));
    // Tested as text because a missing rate and a real rate of 0 would both read as 0 through
    // AsFloat; only the missing one is refused. Cancel drops the insert already begun, so the user
    // is not left in a half-filled record.
    if (QryNmPauvrTAS_EMPR->AsString().isEmpty()) {
        QryNmRuvel->Cancel();
        throw Exception(QStringLiteral("No existe Tasa % Empresa en Parámetros UVR"));
    }
    QryNmRuvelTAS_EMPR->SetAsFloat(QryNmPauvrTAS_EMPR->AsFloat());
    QryNmRuvelEST_SOLI->SetAsString(QStringLiteral("P"));
}

void TDtmNmRuvel::QryNmRuvelBeforeEdit(TDataSet* /*DataSet*/)
{
    if (QryNmRuvelEST_SOLI->AsString() == QLatin1String("A"))
        throw Exception(QStringLiteral("La soliciud se encuentra aprobada, no se puede editar..."));
}

void TDtmNmRuvel::QryNmRuvelAfterEdit(TDataSet* /*DataSet*/)
{
    // The stamp is taken when the edit begins, so ACT_HORA holds that moment and not the time of
    // the post.
    QryNmRuvelACT_USUA->SetAsString(CodigoUsuario());
    QryNmRuvelACT_HORA->SetAsDateTime(TDateTime::Now());
    QryNmRuvelACT_ESTA->SetAsString(QStringLiteral("M"));
}

void TDtmNmRuvel::QryNmRuvelSAL_ANTEChange(TField* /*Sender*/)
{
    // Runs whenever SAL_ANTE is assigned, and its twin whenever SAL_NUEV is. An unset balance
    // reads as 0, so the previous balance has to be entered first: a new balance of 500 against an
    // empty previous one is refused. Equal balances pass.
    if (QryNmRuvelSAL_ANTE->AsFloat() < QryNmRuvelSAL_NUEV->AsFloat())
        throw Exception(QStringLiteral("El nuevo saldo no puede ser mayor al saldo anterior."));
}

void TDtmNmRuvel::QryNmRuvelSAL_NUEVChange(TField* /*Sender*/)
{
    if (QryNmRuvelSAL_ANTE->AsFloat() < QryNmRuvelSAL_NUEV->AsFloat())
        throw Exception(QStringLiteral("El nuevo saldo no puede ser mayor al saldo anterior."));
}

int32_t TDtmNmRuvel::SiguienteNumero()
{
    // Closing first forces a fresh query, so numbers stored by other users since the last call are
    // seen.
    QryRmtRuvel->Close();
    QryRmtRuvel->ParamByName(QStringLiteral("P_COD_EMPR")).SetAsInteger(CodigoEmpresa());
    QryRmtRuvel->Open();
    // MAX over no rows still answers one row, holding null, which tells a company without payments
    // from one whose highest number is 0. With 41 as the highest the result is 42; if the record
    // with the highest number is deleted, that number is given out again.
    if (QryRmtRuvelMAXIMO->IsNull()) return 0;
    const int32_t maximo = QryRmtRuvelMAXIMO->AsInteger();
    // The next number would not fit the column: nothing is numbered, nothing stored.
    if (maximo == std::numeric_limits<int32_t>::max())
        throw Exception(QStringLiteral("La empresa ya tiene el número de registro de pago máximo (%1); "
                                       "no se puede registrar otro pago.")
                            .arg(maximo));
    return maximo + 1;
}

bool TDtmNmRuvel::EsDecisionDeCaso() const
{
    const QString estado = QryNmRuvelEST_SOLI->AsString();
    // The empty test comes first because at(0) needs a character. State N with case 7 is a
    // decision; state P with case 7, or state A without a case, is not.
    return !estado.isEmpty() && QStringLiteral("AIN").contains(estado.at(0)) && !QryNmRuvelCAS_CONT->IsNull();
}

void TDtmNmRuvel::AntesDeGuardar()
{
    // Cleared before any check can throw, so a refused post never keeps the true left by an
    // earlier one. It becomes true only after ComprobarDecision has returned.
    FDecisionComprobada = false;
    // An approval must reach the payroll under the company's concept; without one nothing goes.
    if (QryNmRuvelEST_SOLI->AsString() == QLatin1String("A") && QryNmPauvrCOD_CONC->IsNull())
        throw Exception(
            QStringLiteral("No existe Concepto de Nómina en Parámetros UVR, no se puede aprobar la solicitud."));
    // Pending records and records without a case go on to be stored with the flag false. The
    // concept check above has already covered approvals, with or without a case.
    if (!EsDecisionDeCaso()) return;
    ComprobarDecision();
    FDecisionComprobada = true;
}

void TDtmNmRuvel::QryNmRuvelBeforeDelete(TDataSet* /*DataSet*/)
{
    // Its novelty is in the payroll: the record that pays it stays.
    if (QryNmRuvelEST_SOLI->AsString() == QLatin1String("A"))
        throw Exception(QStringLiteral("La solicitud se encuentra aprobada, no se puede eliminar..."));
}

void TDtmNmRuvel::QryNmRuvelBeforePost(TDataSet* /*DataSet*/)
{
    // An edited record keeps its number. The number is taken before the checks below, so a refused
    // insert already holds one; the next post asks again and overwrites it.
    if (QryNmRuvel->State() == dsInsert) QryNmRuvelRMT_RUVE->SetAsInteger(SiguienteNumero());
    // The comparison includes the time of day: a request at 15:00 (45000.625) refuses a payment
    // dated the same day at midnight (45000.0). An empty payment date reads as 0 and is refused
    // whenever there is a request date.
    if (!QryNmRuvelFEC_SOLI->IsNull() && QryNmRuvelFEC_PAGO->AsDateTime().Val < QryNmRuvelFEC_SOLI->AsDateTime().Val)
        throw Exception(QStringLiteral("La fecha de pago no puede ser anterior a la fecha de la solicitud."));
    // An unset subsidy also reads as 0, so both an empty value and a calculated 0 are refused.
    if (QryNmRuvelVAL_SUBS->AsFloat() == 0.0) throw Exception(QStringLiteral("No ha calculado el valor del Subsidio"));
    if (QryNmRuvelSAL_NUEV->AsFloat() == QryNmRuvelDtfNmbValMonto->AsFloat())
        throw Exception(QStringLiteral("El saldo anterior no puede ser igual al saldo nuevo."));
}

void TDtmNmRuvel::QryNmRuvelCalcFields(TDataSet* /*DataSet*/)
{
    // Each block runs only when the record has the values its query needs; a new record that is
    // still being filled in skips those it cannot answer yet.
    if (!QryNmRuvelCOD_EMPL->IsNull() && !QryNmRuvelNRO_CONT->IsNull()) {
        QryNmEmple->Close();
        QryNmEmple->ParamByName(QStringLiteral("P_COD_EMPL")).SetAsFloat(QryNmRuvelCOD_EMPL->AsFloat());
        QryNmEmple->ParamByName(QStringLiteral("P_NRO_CONT")).SetAsString(QryNmRuvelNRO_CONT->AsString());
        QryNmEmple->ParamByName(QStringLiteral("P_COD_EMPR")).SetAsInteger(CodigoEmpresa());
        QryNmEmple->Open();
        QryNmRuvelDtfNmbEmpleado->SetAsString(QryNmEmpleAPE_EMPL->AsString() + u' ' + QryNmEmpleNOM_EMPL->AsString());
        QryNmRuvelDtfCodInte->SetAsString(QryNmEmpleCOD_INTE->AsString());
    }

    if (!QryNmRuvelCOD_EMPL->IsNull()) {
        QryNmSouvr->Close();
        QryNmSouvr->ParamByName(QStringLiteral("P_COD_EMPL")).SetAsFloat(QryNmRuvelCOD_EMPL->AsFloat());
        // The record's own company here, as text, like the request number.
        QryNmSouvr->ParamByName(QStringLiteral("P_COD_EMPR")).SetAsString(QryNmRuvelCOD_EMPR->AsString());
        QryNmSouvr->ParamByName(QStringLiteral("P_RMT_SOUV")).SetAsString(QryNmRuvelRMT_SOUV->AsString());
        QryNmSouvr->Open();
        QryNmRuvelDtfNmbValMonto->SetAsString(QryNmSouvrMON_CRED->AsString());
    }

    if (!QryNmRuvelCAS_CONT->IsNull()) {
        // QryTemporal is shared for statements set at run time: recalculating a record that has a
        // case replaces its text and answer, so no other code can count on an answer staying
        // there.
        QryTemporal->Close();
        QryTemporal->SetCommandText(QString());
        QryTemporal->SetCommandText(kSqlRadicado);
        QryTemporal->ParamByName(QStringLiteral("P_COD_EMPR")).SetAsInteger(CodigoEmpresa());
        // The employee number goes as a 32-bit integer; one that does not fit goes as the double
        // it is, so that the lookup still finds that employee's document.
        const double empleado = QryNmRuvelCOD_EMPL->AsFloat();
        TParam& pCodEmpl = QryTemporal->ParamByName(QStringLiteral("P_COD_EMPL"));
        // The limits differ because AsInteger rounds halves to even: -2147483648.5 becomes
        // -2147483648, which fits, while 2147483647.5 becomes 2147483648, which does not. An
        // employee number such as 5000000000 takes the other branch.
        if (empleado >= -2147483648.5 && empleado < 2147483647.5)
            pCodEmpl.SetAsInteger(QryNmRuvelCOD_EMPL->AsInteger());
        else pCodEmpl.SetAsFloat(empleado);
        QryTemporal->ParamByName(QStringLiteral("P_RMT_REGI")).SetAsInteger(QryNmRuvelCAS_CONT->AsInteger());
        QryTemporal->ParamByName(QStringLiteral("P_COD_PROG")).SetAsString(kPrograma);
        QryTemporal->Open();
        // Looked up by name, since QryTemporal has no fixed fields and gets them from each answer.
        QryNmRuvelDtfIndCont->SetAsString(QryTemporal->FieldByName(QStringLiteral("LOG_USCO"))->AsString());
        QryNmRuvelDtfNroRadicado->SetAsString(QryTemporal->FieldByName(QStringLiteral("LOG_IDFL"))->AsString());
    }
}

void TDtmNmRuvel::QryNmRuvelAfterScroll(TDataSet* /*DataSet*/)
{
    // Only while the main window exists: it is created after the data module.
    if (TVentanaNmRuvel* ventana = TVentanaNmRuvel::Actual())
        ventana->HabilitarEstado(QryNmRuvelEST_SOLI->AsString() == QLatin1String("P"));
    // Reopened at every move so that the workflow task belongs to the record now current. A record
    // without a case sends 0 as its case number.
    QryWfNhtar->Close();
    QryWfNhtar->ParamByName(QStringLiteral("P_CAS_CONT")).SetAsInteger(QryNmRuvelCAS_CONT->AsInteger());
    QryWfNhtar->Open();
}
