// The decision on a payment record that belongs to a workflow case. Its refusals come before the
// record is stored, so that a refused decision stores nothing; what follows the commit cannot take
// the record back, so a failure there stops what comes after it and keeps what was done.

#include "payments/DNmRuvel.h"

#include "dialogs/UUsuario.h"
#include "mail/DCorreos.h"
#include "payments/TVentanaNmRuvel.h"
#include "platform/appserver/TAppServer.h"
#include "platform/components/SDCOMConnection.h"
#include "platform/components/THTTPrioClientObject.h"
#include "platform/data/DBConsts.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/SysUtils.h"
#include "platform/runtime/TDateTime.h"
#include "platform/suite/TFrmInfoP50.h"
#include "platform/system/TAnsiTextFile.h"
#include "platform/system/TShellLauncher.h"
#include "platform/system/TWindowsPaths.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TApplication.h"

#include <QLineEdit>

#include <cstdint>
#include <memory>

namespace {

const QString kPrograma = QStringLiteral("VNmRuvel");
const QString kMailLog = QStringLiteral("C:\\Velkor\\Duvo\\nm\\wrk\\MailLog.txt");
constexpr int32_t kCodigoCarga = 501;  // the integration server's code for the upload of a decision

// The history row of the case; every value is bound, nothing is joined into the text.
const QString kSqlHistorico = QStringLiteral(
    " INSERT INTO WF_NHTAR (ACT_USUA, ACT_HORA, ACT_ESTA, COD_EMPR,                       CAS_CONT, RMT_CONT, "
    "PAD_CONT, COD_FLUJ,                       COD_PROC, COD_RESP, COD_EMPL, NRO_CONT,                       "
    "FEC_REGI, COD_ESTA)  VALUES (:P_ACT_USUA, :P_ACT_HORA, :P_ACT_ESTA, :P_COD_EMPR,          :P_CAS_CONT, "
    ":P_RMT_CONT, :P_PAD_CONT, :P_COD_FLUJ,          :P_COD_PROC, :P_COD_RESP, :P_COD_EMPL, :P_NRO_CONT,          "
    ":P_FEC_REGI, :P_COD_ESTA) ");

TVentanaNmRuvel& Ventana()
{
    // The client, the bytes and the connection belong to the main window, which exists whenever
    // a record posts.
    TVentanaNmRuvel* ventana = TVentanaNmRuvel::Actual();
    if (!ventana || !ventana->Conexion())
        throw EDatabaseError(DBConsts::RemoteServerNotFound(QStringLiteral("FrmNmRuvel.DCOMCnction")));
    return *ventana;
}

TFrmUsuario& DialogoUsuario()
{
    if (!FrmUsuario) throw EInvalidOperation(QStringLiteral("El diálogo de validación de usuario no ha sido creado."));
    return *FrmUsuario;
}

}  // namespace

void TDtmNmRuvel::ComprobarDecision()
{
    // Only the responsible of the record's own case decides, as the record is posted (not the
    // task read when it became current); a missing number on either side refuses too.
    QryWfNhtar->Close();
    QryWfNhtar->ParamByName(QStringLiteral("P_CAS_CONT")).SetAsInteger(QryNmRuvelCAS_CONT->AsInteger());
    QryWfNhtar->Open();
    if (QryGnUsuarCOD_EMPL->IsNull() || QryWfNhtarCOD_RESP->IsNull()
        || QryGnUsuarCOD_EMPL->AsFloat() != QryWfNhtarCOD_RESP->AsFloat())
        throw Exception(QStringLiteral("Usted no esta autorizado para aprobar esta solicitud."));

    // The document that goes with the decision must have been viewed for this very record (and
    // still be there): another record's document is not this case's support.
    const int32_t empresa = int32_t(Application->Tag);
    if (gStRutaArchivo.isEmpty() || !FileExists(gStRutaArchivo) || DocumentoVisto.Ruta != gStRutaArchivo
        || DocumentoVisto.Empresa != empresa || DocumentoVisto.Empleado != QryNmRuvelCOD_EMPL->AsFloat()
        || DocumentoVisto.Caso != QryNmRuvelCAS_CONT->AsInteger())
        throw Exception(QStringLiteral("No ha Visualizado el archivo Por Favor Verifique..."));

    // Anything but Yes ends the decision quietly.
    if (MessageDlg(QStringLiteral("Está seguro de realizar este proceso?"), mtConfirmation, {mbYes, mbNo}) != mrYes)
        Abort();

    // The Windows password is asked once per loaded module, until a dialog accepts one.
    if (gStPass.isEmpty()) {
        if (QryGnUsuarUSU_WIND->IsNull())
            throw Exception(QStringLiteral(
                "Usted no tiene asociado su usario de windows, por favor contactar al administrador del sistema."));
        TFrmUsuario& dialogo = DialogoUsuario();
        if (dialogo.ShowModal() == mrOk) gStPass = dialogo.EdtPass->text();
    }
    // A cancelled dialog (or an empty password) ends quietly; the next decision asks again.
    if (gStPass.isEmpty()) Abort();
}

void TDtmNmRuvel::Procesar()
{
    // A new client replaces the window's previous one; the password goes into its request only.
    TVentanaNmRuvel& ventana = Ventana();
    const int32_t empresa = int32_t(Application->Tag);
    ventana.ClienteDocumentos() = std::make_unique<THTTPrioClientObject>();
    THTTPrioClientObject& cliente = *ventana.ClienteDocumentos();
    cliente.Request.Company = empresa;
    cliente.Request.Employee = QryNmRuvelCOD_EMPL->AsInteger();
    cliente.Request.Case = QryNmRuvelCAS_CONT->AsInteger();
    cliente.Request.Program = kPrograma;
    cliente.Request.RequestCode = kCodigoCarga;
    cliente.Request.CaseSecond = QryNmRuvelCAS_CONT->AsInteger();
    cliente.Request.WindowsAccount = QryGnUsuarUSU_WIND->AsString();
    cliente.Request.WindowsPassword = gStPass;

    // The viewed document goes to the integration server.
    ventana.BytesDocumento() = cliente.FileToByteArray(gStRutaArchivo);
    cliente.LoadInIntegrationServer(ventana.BytesDocumento(), gStWebse);

    // The notification's template follows the decision.
    const QString estado = QryNmRuvelEST_SOLI->AsString();
    const QChar decision = estado.isEmpty() ? QChar() : estado.at(0);
    if (decision == u'A') ArmarCorreo(QStringLiteral("AP"));
    else if (decision == u'I') ArmarCorreo(QStringLiteral("IC"));
    else if (decision == u'N') ArmarCorreo(QStringLiteral("RZ"));

    // The progress window goes on every path, the log is emptied by each processing.
    TFrmInfoP50* creada = nullptr;
    Application->CreateForm(creada);
    std::unique_ptr<TFrmInfoP50> progreso(creada);
    std::unique_ptr<TAnsiTextFile> log = std::make_unique<TAnsiTextFile>(TWindowsPaths::Map(kMailLog));

    // A failed notification is written to the log and does not stop the decision.
    try {
        progreso->Inicializar(1, true);
        progreso->MensajeDelProceso(QStringLiteral("Enviando correo de notifación..."));
        progreso->EmpleadoActual(QryNmRuvelCOD_EMPL->AsFloat(), QryNmRuvelDtfNmbEmpleado->AsString());
        progreso->EmpleadoActualTerminado();
        try {
            if (!DtmCorreos) throw EInvalidOperation(QStringLiteral("El módulo de correos no ha sido creado."));
            DtmCorreos->EnviarCorreo(ventana.CodiUsua(), gStAsunto, gStMensaje, int16_t(Application->Tag),
                                     QryNmRuvelCOD_EMPL->AsFloat(), QryNmRuvelNRO_CONT->AsString());
            log->WriteLine(QStringLiteral("Correo Enviado Exitosamente"));
        } catch (const Exception& error) {
            log->WriteLine(QStringLiteral("Problemas Enviando Correo : ") + error.Message());
        }
    } catch (const Exception& error) {
        progreso->UltimoError(error.Message());
    }
    progreso->Finalizar();
    progreso.reset();
    log->Close();  // closed before the editor opens it
    log.reset();
    MostrarMailLog();

    // The local copy may already be gone; the stored one is removed through the same request.
    DeleteFile(gStRutaArchivo);
    ventana.ClienteDocumentos()->DeleteFileByKey(gStWebse);

    // The case's history; the time of registration is read after that of the change.
    Variant::Array valores = {
        Variant(kSqlHistorico),
        Variant(ventana.CodiUsua()),
        Variant(TDateTime::Now()),
        Variant("A"),
        Variant(empresa),
        Variant(QryNmRuvelCAS_CONT->AsInteger()),
        Variant(2),
        Variant(2),
        Variant(int32_t(QryWfNhtarCOD_FLUJ->AsInteger())),
        Variant(2),
        Variant(QryWfNhtarCOD_RESP->AsFloat()),
        Variant(QryNmRuvelCOD_EMPL->AsFloat()),
        Variant(QryNmRuvelNRO_CONT->AsString()),
        Variant(TDateTime::Now()),
        Variant(2),
    };
    Variant sentencia(valores);
    Variant salida;
    WideString error;
    if (ventana.Conexion()->AppServer()->EjecutarSQL(sentencia, salida, error) == 1)
        throw Exception(QStringLiteral("Error al insertar en el histórico WF_NHTAR. ") + QChar(13) + error);
}

void TDtmNmRuvel::ArmarCorreo(UnicodeString pStTipMail)
{
    QryGnInfno->Close();
    QryGnInfno->ParamByName(QStringLiteral("P_COD_EMPR")).SetAsSmallInt(int16_t(Application->Tag));
    QryGnInfno->ParamByName(QStringLiteral("P_COD_PROG")).SetAsString(kPrograma);
    QryGnInfno->ParamByName(QStringLiteral("P_TIP_MAIL")).SetAsString(pStTipMail);
    QryGnInfno->Open();

    gStAsunto = QryGnInfnoASU_NTOM->AsString();  // the subject goes as stored, markers included
    gStMensaje = QryGnInfnoCUE_RPOM->AsString();
    gStMensaje.replace(QStringLiteral("<<nomempl>>"), QryNmRuvelDtfNmbEmpleado->AsString(), Qt::CaseInsensitive);
    gStMensaje.replace(QStringLiteral("<<numsoli>>"), QString::number(QryNmRuvelCAS_CONT->AsInteger()),
                       Qt::CaseInsensitive);
}

void TDtmNmRuvel::MostrarMailLog()
{
    // Started without waiting. When no editor can be started the clerk is told what is missing,
    // and the decision goes on.
    try {
        TShellLauncher::StartTextEditor(TWindowsPaths::Map(kMailLog));
    } catch (const Exception& e) {
        Application->ShowException(e);
    }
}
