// The payroll novelty of an approved record, written in the unit of work that stores the record,
// and the after-post reaction: the rest of the decision of a record with a case, and the state
// combo.

#include "payments/DNmRuvel.h"

#include "payments/TVentanaNmRuvel.h"
#include "platform/appserver/TAppServer.h"
#include "platform/components/SDCOMConnection.h"
#include "platform/data/DBConsts.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/SysConst.h"
#include "platform/runtime/SysUtils.h"
#include "platform/runtime/TDateTime.h"
#include "platform/ui/TApplication.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// The month's novelty of the same company, employee, contract and concept, if any.
const QString kSqlBuscar = QStringLiteral(
    "SELECT * FROM NM_NOVED  WHERE COD_EMPR = :P_COD_EMPR    AND COD_EMPL = :P_COD_EMPL    AND "
    "NRO_CONT = :P_NRO_CONT    AND COD_CONC = :P_COD_CONC    AND FEC_REAL >= :P_FEC_INIC    AND "
    "FEC_REAL <= :P_FEC_FINA");

// The case text goes between head and tail, inside the quotes of OBS_ERVA. It is only ever the
// digits of an integer (or nothing), so it cannot change what the statement does.
const QString kSqlInsertarCabeza = QStringLiteral(
    " INSERT INTO NM_NOVED ( COD_EMPR,\tRMT_NOVE, \tCOD_EMPL, \tNRO_CONT, COD_CONC, SEC_CONC, "
    "\tFEC_PAGO, \tFEC_REAL, TIP_NOVE, CAN_NOVE, \tVAL_CUOT, \tNUM_CUOT, VAL_TOTA, SAL_NOVE, "
    "\tFOR_VACA, \tFOR_PRI1, FOR_PRI2, FOR_CESA, \tCOD_CCOS, \tCOD_TERC, ABR_APLI, SEC_APLI, "
    "\tOBS_ERVA, \tEST_NOVE, ACT_USUA, ACT_HORA, \tACT_ESTA) VALUES ( :P_COD_EMPR, 0, "
    ":P_COD_EMPL,\t:P_NRO_CONT, :P_COD_CONC, :P_SEC_CONC, :P_FEC_PAGO, :P_FEC_REAL, "
    "'V',\t:P_CAN_NOVE,\t:P_VAL_CUOT,\t:P_NUM_CUOT, :P_VAL_TOTA, 0, NULL, NULL, NULL, NULL, "
    ":P_COD_CCOS, NULL, 'UV', :P_SEC_APLI, 'INSERTAR SUBSIDIO UVR ");
const QString kSqlInsertarCola = QStringLiteral("', 'D', :P_ACT_USUA, :P_ACT_HORA, :P_ACT_ESTA)");

// Picks the novelty by this record's number (SEC_CONC), not by the month.
const QString kSqlActualizarCabeza = QStringLiteral(
    " UPDATE NM_NOVED  SET  COD_EMPR = :P_COD_EMPR,  COD_EMPL = :P_COD_EMPL, NRO_CONT = :P_NRO_CONT, "
    "COD_CONC = :P_COD_CONC, SEC_CONC = :P_SEC_CONC, FEC_PAGO = :P_FEC_PAGO, FEC_REAL = :P_FEC_REAL, "
    "TIP_NOVE = 'V', CAN_NOVE = :P_CAN_NOVE, VAL_CUOT = :P_VAL_CUOT, NUM_CUOT = :P_NUM_CUOT, VAL_TOTA "
    "= :P_VAL_TOTA, SAL_NOVE = 0, FOR_VACA = NULL, FOR_PRI1 = NULL, FOR_PRI2 = NULL, FOR_CESA = NULL, "
    "COD_CCOS = :P_COD_CCOS, COD_TERC = NULL, ABR_APLI = 'UV', SEC_APLI = :P_SEC_APLI, OBS_ERVA = "
    "'MODIFICACIÓN SUBSIDIO UVR ");
const QString kSqlActualizarCola = QStringLiteral(
    "', EST_NOVE = 'D', ACT_USUA = :P_ACT_USUA, ACT_HORA = :P_ACT_HORA, ACT_ESTA = :P_ACT_ESTA WHERE  "
    "SEC_CONC = :P_RMT_RUVE AND COD_EMPR = :P_COD_EMPR1 AND COD_EMPL = :P_COD_EMPL1 AND NRO_CONT = "
    ":P_NRO_CONT1 AND COD_CONC = :P_COD_CONC1 ");

// A rate as a whole number: the nearest one, and a rate exactly halfway goes away from zero
// (12.5 -> 13, -12.5 -> -13), as rates are rounded by hand. One that no 32-bit integer holds is
// refused rather than sent wrapped.
int32_t NumeroEntero(double tasa)
{
    const double entero = std::round(tasa);
    if (!(entero >= double(std::numeric_limits<int32_t>::min())
          && entero <= double(std::numeric_limits<int32_t>::max())))
        throw EConvertError(SysConst::InvalidInteger(FloatToStr(tasa)));
    return int32_t(entero);
}

TVentanaNmRuvel& Ventana()
{
    // The datasets reach the server through the main window, so it exists whenever a record posts.
    TVentanaNmRuvel* ventana = TVentanaNmRuvel::Actual();
    if (!ventana || !ventana->Conexion())
        throw EDatabaseError(DBConsts::RemoteServerNotFound(QStringLiteral("FrmNmRuvel.DCOMCnction")));
    return *ventana;
}

}  // namespace

void TDtmNmRuvel::QryNmRuvelStoreRecord(TDataSet* /*DataSet*/)
{
    if (QryNmRuvelEST_SOLI->AsString() == QLatin1String("A")) {
        const int32_t empresa = int32_t(Application->Tag);

        // The payment month: its first instant, its last millisecond, and its last day.
        const int mes = QryNmRuvelMES_PAGO->AsInteger();
        const int ano = QryNmRuvelANO_PAGO->AsInteger();
        const int ultimoDia = DaysInAMonth(ano, mes);
        const TDateTime inicio = TDateTime::EncodeDate(ano, mes, 1);
        const TDateTime fin = TDateTime::EncodeDateTime(ano, mes, ultimoDia, 23, 59, 59, 999);
        const TDateTime fechaNovedad = TDateTime::EncodeDate(ano, mes, ultimoDia);

        QryTemporal->Close();
        QryTemporal->SetCommandText(QString());
        QryTemporal->SetCommandText(kSqlBuscar);
        QryTemporal->ParamByName(QStringLiteral("P_COD_EMPR")).SetAsSmallInt(int16_t(empresa));
        QryTemporal->ParamByName(QStringLiteral("P_COD_EMPL")).SetAsFloat(QryNmRuvelCOD_EMPL->AsFloat());
        QryTemporal->ParamByName(QStringLiteral("P_NRO_CONT")).SetAsString(QryNmRuvelNRO_CONT->AsString());
        QryTemporal->ParamByName(QStringLiteral("P_COD_CONC")).SetAsSmallInt(int16_t(QryNmPauvrCOD_CONC->AsInteger()));
        QryTemporal->ParamByName(QStringLiteral("P_FEC_INIC")).SetAsDateTime(inicio);
        QryTemporal->ParamByName(QStringLiteral("P_FEC_FINA")).SetAsDateTime(fin);
        QryTemporal->Open();
        // Each approved record has its own novelty, the one that carries its number: another
        // record's novelty of the month is not this one's.
        const bool insertar = QryTemporal->IsEmpty()
            || !QryTemporal->Locate(QStringLiteral("SEC_CONC"), Variant(QryNmRuvelRMT_RUVE->AsInteger()));

        QryNmContr->Close();
        QryNmContr->ParamByName(QStringLiteral("P_COD_EMPR")).SetAsInteger(empresa);
        QryNmContr->ParamByName(QStringLiteral("P_COD_EMPL")).SetAsFloat(QryNmRuvelCOD_EMPL->AsFloat());
        QryNmContr->ParamByName(QStringLiteral("P_NRO_CONT")).SetAsString(QryNmRuvelNRO_CONT->AsString());
        QryNmContr->Open();
        const int32_t centroCosto = QryNmContrCOD_CCOS->AsInteger();  // 0 without a contract row

        const QString caso = QryNmRuvelCAS_CONT->AsString();
        TVentanaNmRuvel& ventana = Ventana();

        Variant::Array valores;
        if (insertar) {
            valores = {
                Variant(kSqlInsertarCabeza + caso + kSqlInsertarCola),
                Variant(empresa),
                Variant(QryNmRuvelCOD_EMPL->AsFloat()),
                Variant(QryNmRuvelNRO_CONT->AsString()),
                Variant(int32_t(QryNmPauvrCOD_CONC->AsInteger())),
                Variant(QryNmRuvelRMT_RUVE->AsInteger()),
                Variant(QryNmRuvelFEC_PAGO->AsDateTime()),
                Variant(fechaNovedad),
                Variant(uint8_t(0)),
                Variant(QryNmRuvelVAL_SUBS->AsFloat()),
                Variant(uint8_t(0)),
                Variant(uint8_t(0)),
                Variant(centroCosto),
                Variant(QryNmRuvelRMT_SOUV->AsInteger()),
                Variant(ventana.CodiUsua()),
                Variant(TDateTime::Now()),
                Variant("A"),
            };
        } else {
            valores = {
                Variant(kSqlActualizarCabeza + caso + kSqlActualizarCola),
                Variant(empresa),
                Variant(QryNmRuvelCOD_EMPL->AsFloat()),
                Variant(QryNmRuvelNRO_CONT->AsString()),
                Variant(int32_t(QryNmPauvrCOD_CONC->AsInteger())),
                Variant(QryNmRuvelRMT_RUVE->AsInteger()),
                Variant(QryNmRuvelFEC_PAGO->AsDateTime()),
                Variant(fechaNovedad),
                Variant(NumeroEntero(QryNmRuvelTAS_PORC->AsFloat())),
                Variant(QryNmRuvelVAL_SUBS->AsFloat()),
                Variant(NumeroEntero(QryNmRuvelTAS_EMPR->AsFloat())),
                Variant(QryNmRuvelVAL_SUBS->AsFloat()),
                Variant(centroCosto),
                Variant(QryNmRuvelRMT_SOUV->AsInteger()),
                Variant(ventana.CodiUsua()),
                Variant(TDateTime::Now()),
                Variant("M"),
                Variant(QryNmRuvelRMT_RUVE->AsInteger()),
                Variant(empresa),
                Variant(QryNmRuvelCOD_EMPL->AsFloat()),
                Variant(QryNmRuvelNRO_CONT->AsString()),
                Variant(int32_t(QryNmPauvrCOD_CONC->AsInteger())),
            };
        }

        Variant sentencia(valores);
        Variant salida;
        WideString error;
        if (ventana.Conexion()->AppServer()->EjecutarSQL(sentencia, salida, error) == 1)
            throw Exception((insertar ? QStringLiteral("Error al insertar la novedad. ")
                                      : QStringLiteral("Error al actualizar la novedad. "))
                            + QChar(13) + error);
        // The novelty found a moment ago must be the one rewritten, or the subsidy would be lost.
        if (!insertar && !(salida.IsNumeric() && salida.AsInteger() >= 1))
            throw Exception(QStringLiteral("Error al actualizar la novedad. ") + QChar(13)
                            + QStringLiteral("La actualización no cambió ninguna novedad del registro %1.")
                                  .arg(QryNmRuvelRMT_RUVE->AsInteger()));
    }
}

void TDtmNmRuvel::QryNmRuvelAfterPost(TDataSet* /*DataSet*/)
{
    // The record and its novelty are stored; the decision's refusals passed for this post.
    if (FDecisionComprobada && EsDecisionDeCaso()) {
        FDecisionComprobada = false;
        Procesar();
    }
    FDecisionComprobada = false;

    if (TVentanaNmRuvel* ventana = TVentanaNmRuvel::Actual())
        ventana->HabilitarEstado(QryNmRuvelEST_SOLI->AsString() == QLatin1String("P"));
}
