#include "mail/DCorreos.h"

#include "server/VNmRuvelServer.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/IniFiles.h"
#include "platform/runtime/SysUtils.h"
#include "platform/smtp/TIdMessage.h"
#include "platform/smtp/TIdSMTP.h"
#include "platform/smtp/TIdSSLIOHandlerSocketOpenSSL.h"
#include "platform/system/TWindowsPaths.h"
#include "platform/ui/TApplication.h"

#include <exception>

TDtmCorreos* DtmCorreos = nullptr;

namespace {

// The statements, byte for byte; the company code of the last one is joined to its end.
const char16_t kSqlBuzonUsuario[]
    = u" SELECT NOM_USUA, USU_MBOX, PAS_MBOX  FROM GN_USUAR  WHERE (UPPER (COD_USUA) = UPPER (:P_COD_USUA)) ";
const char16_t kSqlNombreRemitente[]
    = u" SELECT NOM_VARI FROM NM_VARIG  WHERE COD_VARI = 'NOM_MAIL'    AND COD_EMPR = ";
const char16_t kSqlBuzonEmpleado[]
    = u" SELECT BOX_MAIL  FROM BI_EMPLE  WHERE (COD_EMPR = :P_COD_EMPR) AND        (COD_EMPL = :P_COD_EMPL) ";

// The objects of one notification. They are released however the call ends: the dialogue is
// ended first, then the client, the message and the TLS handler go, in that order.
struct TObjetosCorreo {
    TIdSMTP* IdSMTP = nullptr;
    TIdMessage* IdMessage = nullptr;
    TIdSSLIOHandlerSocketOpenSSL* IdSSL = nullptr;

    TObjetosCorreo() = default;
    TObjetosCorreo(const TObjetosCorreo&) = delete;
    TObjetosCorreo& operator=(const TObjetosCorreo&) = delete;
    ~TObjetosCorreo()
    {
        if (IdSMTP) IdSMTP->Disconnect();
        delete IdSMTP;
        delete IdMessage;
        delete IdSSL;
    }
};

// The message of any error, also of one that does not come from the runtime.
QString MensajeDe(const std::exception& e)
{
    if (const auto* runtimeError = dynamic_cast<const Exception*>(&e)) return runtimeError->Message();
    return QString::fromLocal8Bit(e.what());
}

}  // namespace

TDtmCorreos::TDtmCorreos(TComponent* AOwner) : TDataModule(AOwner)
{
    // The module's server object, which every dataset of this data module reaches.
    RegisterVNmRuvelServer();
    Name = QStringLiteral("DtmCorreos");
    QryTemporal.SetProviderName(QStringLiteral("DtsPTemporal"));
    // The main window creates this connection after the data module: it is found by name when used.
    QryTemporal.SetRemoteServerName(QStringLiteral("FrmNmRuvel.DCOMCnction"));
    QryTemporal.SetSAuditFields(true);
    QryTemporal.SetCompany(0);
}

void TDtmCorreos::EnviarCorreo(UnicodeString pStUsuario, UnicodeString pStAsunto, UnicodeString pStMensaje,
                               short pSmCodEmpr, double pDoCodEmpl, UnicodeString pStNroCont)
{
    Q_UNUSED(pStNroCont);
    TObjetosCorreo lObjetos;

    const bool lBoConectado = ConectarServidorCorreo(pStUsuario, lObjetos.IdSMTP, lObjetos.IdMessage, lObjetos.IdSSL);
    // Read again, as the connection step read it: the row may have changed in between.
    UnicodeString lStNombre, lStUsuMbox, lStPasMbox;
    const bool lBoBuzon = ObtenerDatosBuzon(pStUsuario, lStNombre, lStUsuMbox, lStPasMbox);
    lStPasMbox.clear();  // the login is done: the password is not needed here
    if (!lBoConectado || !lBoBuzon) return;

    QryTemporal.Close();
    QryTemporal.SetCommandText(QString::fromUtf16(kSqlBuzonEmpleado));
    QryTemporal.ParamByName(QStringLiteral("P_COD_EMPR")).SetAsSmallInt(pSmCodEmpr);
    QryTemporal.ParamByName(QStringLiteral("P_COD_EMPL")).SetAsFloat(pDoCodEmpl);
    QryTemporal.Open();

    const UnicodeString lStBoxMail = QryTemporal.IsEmpty()
        ? UnicodeString()
        : Trim(QryTemporal.FieldByName(QStringLiteral("BOX_MAIL"))->AsString());
    if (lStBoxMail.isEmpty()) {
        throw Exception(QStringLiteral("La cédula: ") + FloatToStr(pDoCodEmpl)
                        + QStringLiteral(" no tiene parametrizado el campo Mail Box en el Maestro de Empleado.")
                        + QChar(13) + QStringLiteral("Revise por favor."));
    }

    try {
        TIdMessage& lMensaje = *lObjetos.IdMessage;
        lMensaje.SetSubject(pStAsunto);
        lMensaje.From().SetAddress(lStUsuMbox);
        lMensaje.From().SetName(lStNombre);
        lMensaje.Recipients().SetEMailAddresses(lStBoxMail);
        lMensaje.SetBodyText(pStMensaje);
        lObjetos.IdSMTP->Send(lMensaje);
    } catch (...) {
        // The user is told only that the mail did not go out; the cause stays behind.
        throw Exception(QStringLiteral("Error al intentar enviar el correo."));
    }
}

bool TDtmCorreos::ConectarServidorCorreo(UnicodeString pStUsuario, TIdSMTP*& pIdSMTP, TIdMessage*& pIdMessage,
                                         TIdSSLIOHandlerSocketOpenSSL*& pIdSSL)
{
    // Each one reaches the caller as soon as it exists, so that the caller releases it.
    pIdSMTP = new TIdSMTP();
    pIdMessage = new TIdMessage();
    pIdSSL = new TIdSSLIOHandlerSocketOpenSSL();

    try {
        UnicodeString lStServidor, lStUseSSL, lStExchange;
        int lInPuerto = 0;
        {
            const TIniFile lIni(TWindowsPaths::Map(QStringLiteral("C:\\VELKOR\\Version\\Textos.ini")));
            lStServidor = lIni.ReadString(QStringLiteral("CORREO"), QStringLiteral("SERVIDOR"), QString());
            lInPuerto = lIni.ReadInteger(QStringLiteral("CORREO"), QStringLiteral("PORT"), 0);
            lStUseSSL = lIni.ReadString(QStringLiteral("CORREO"), QStringLiteral("USEASSL"), QStringLiteral("N"));
            lStExchange = lIni.ReadString(QStringLiteral("CORREO"), QStringLiteral("USEAEXCHANGE"),
                                          QStringLiteral("N"));
        }
        if (Trim(lStServidor).isEmpty())
            throw Exception(QStringLiteral("No se encontró el Servidor de Correos, Verificar Textos.ini"));

        // Client side, TLS 1.2 or later, chain and name of the server always verified.
        pIdSSL->SetMinimumVersion(TIdSSLIOHandlerSocketOpenSSL::TSSLVersion::TLSv1_2);

        UnicodeString lStNombre, lStUsuMbox, lStPasMbox;
        ObtenerDatosBuzon(pStUsuario, lStNombre, lStUsuMbox, lStPasMbox);
        if (lStUsuMbox.isEmpty() && lStPasMbox.isEmpty()) {
            throw Exception(QStringLiteral("El Usuario ") + pStUsuario
                            + QStringLiteral(" no tiene asignados los datos de Mail Box."));
        }

        pIdSMTP->SetHost(lStServidor);
        pIdSMTP->SetPort(quint16(lInPuerto));  // the low 16 bits; no standard port instead of a bad one
        pIdSMTP->SetUsername(lStUsuMbox);
        if (!lStPasMbox.isEmpty()) pIdSMTP->SetPassword(lStPasMbox);
        lStPasMbox.clear();

        if (lStUseSSL == QLatin1String("S")) pIdSMTP->SetIOHandler(pIdSSL);
        pIdSMTP->SetSaslInitialResponse(!(lStExchange == QLatin1String("S") || lStExchange.isEmpty()));

        pIdSMTP->Connect();
    } catch (const std::exception& e) {
        throw Exception(QStringLiteral("Error Conectando al SMTP :") + QChar(13) + MensajeDe(e));
    }
    return true;
}

bool TDtmCorreos::ObtenerDatosBuzon(UnicodeString pStUsuario, UnicodeString& pStNombre, UnicodeString& pStUsuMbox,
                                    UnicodeString& pStPasMbox)
{
    QryTemporal.Close();
    QryTemporal.SetCommandText(QString::fromUtf16(kSqlBuzonUsuario));
    QryTemporal.ParamByName(QStringLiteral("P_COD_USUA")).SetAsString(pStUsuario);
    QryTemporal.Open();
    if (QryTemporal.IsEmpty()) {
        pStNombre.clear();
        pStUsuMbox.clear();
        pStPasMbox.clear();
    } else {
        pStNombre = Trim(QryTemporal.FieldByName(QStringLiteral("NOM_USUA"))->AsString());
        pStUsuMbox = Trim(QryTemporal.FieldByName(QStringLiteral("USU_MBOX"))->AsString());
        pStPasMbox = Trim(QryTemporal.FieldByName(QStringLiteral("PAS_MBOX"))->AsString());
    }
    QryTemporal.Close();
    QryTemporal.SetCommandText(QString());

    // The company code is an integer: joined into the text, it cannot change the statement.
    QryTemporal.SetCommandText(QString::fromUtf16(kSqlNombreRemitente) + QString::number(qint64(Application->Tag)));
    QryTemporal.Open();
    // A blank sender name of the company wins over the user's name; only a null one does not.
    if (!QryTemporal.IsEmpty() && !QryTemporal.FieldByName(QStringLiteral("NOM_VARI"))->IsNull())
        pStNombre = Trim(QryTemporal.FieldByName(QStringLiteral("NOM_VARI"))->AsString());

    const bool lBoResultado = !pStUsuMbox.isEmpty() || !pStPasMbox.isEmpty();
    QryTemporal.Close();
    return lBoResultado;
}
