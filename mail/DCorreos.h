#pragma once
// The mail data module: sends the e-mail notification of a decision from the deciding user's
// mailbox to the employee's, through the server named in "C:\VELKOR\Version\Textos.ini".
//
// How the settings reach the SMTP client (platform/smtp):
// - "USEASSL" = "S" attaches the TLS handler, and TLS then starts as the connection opens
//   (implicit TLS, "smtps", usually port 465); there is no STARTTLS. The server's certificate is
//   verified up to a trusted root (SSL_CERT_FILE names the bundle when set) and its name matched
//   against "SERVIDOR"; TLS 1.2 at least.
// - The Boolean option that "USEAEXCHANGE" sets is TIdSMTP::SaslInitialResponse: whether AUTH
//   carries the first client response on its own line.
// - The login happens while connecting, so a refused login is a connection failure.
// - Time-outs are the client's bounded process-wide ones (TIdSMTP::SetTimeouts); the module sets
//   none of its own.

#include "platform/components/SClientDataSet.h"
#include "platform/runtime/UnicodeString.h"
#include "platform/ui/TDataModule.h"

class TIdMessage;
class TIdSMTP;
class TIdSSLIOHandlerSocketOpenSSL;

class TDtmCorreos : public TDataModule {
public:
    explicit TDtmCorreos(TComponent* AOwner);

    // Sends one plain-text notification; every failure raises an Exception with a Spanish
    // message. pStNroCont is accepted and not used.
    void EnviarCorreo(UnicodeString pStUsuario, UnicodeString pStAsunto, UnicodeString pStMensaje, short pSmCodEmpr,
                      double pDoCodEmpl, UnicodeString pStNroCont);

    // Statements set at run time on the provider DtsPTemporal, through the main window's
    // connection "FrmNmRuvel.DCOMCnction", looked up when a statement runs.
    SClientDataSet QryTemporal {QStringLiteral("QryTemporal")};

private:
    bool ConectarServidorCorreo(UnicodeString pStUsuario, TIdSMTP*& pIdSMTP, TIdMessage*& pIdMessage,
                                TIdSSLIOHandlerSocketOpenSSL*& pIdSSL);
    bool ObtenerDatosBuzon(UnicodeString pStUsuario, UnicodeString& pStNombre, UnicodeString& pStUsuMbox,
                           UnicodeString& pStPasMbox);
};

extern TDtmCorreos* DtmCorreos;
