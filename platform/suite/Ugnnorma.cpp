#include "platform/suite/Ugnnorma.h"

#include "platform/components/TSuiteLogon.h"

UnicodeString gStProtocolo;
UnicodeString gStAliasCnx;
UnicodeString gStParSrv;
UnicodeString gStParUsu;
UnicodeString gStParPas;
UnicodeString gStParEmp;
UnicodeString gStParHpv;
// Null until a list is assigned, so code that may run earlier must test it before use.
TStringList* gSlParams = nullptr;
UnicodeString gStServerGUID;
UnicodeString gStServerName;
UnicodeString gStServerGUIDNet;
UnicodeString gStServerNameNet;
UnicodeString gStPublicKeyToken;
UnicodeString gStVersionCliente;
UnicodeString gStFechaCliente;

UnicodeString gStNombProg;
uint8_t gByParametro = 0;
UnicodeString gStCampoLlave;

// FormCreate copies these from gStParUsu, gStParPas and gStParEmp, so a later change there shows
// here only after another FormCreate.
UnicodeString gStCodiUsua;
UnicodeString gStPassUsua;
UnicodeString gStCodiEmpr;
UnicodeString gStTipoUsuario;

namespace {
// The components read the logon through this answer, read afresh each time; it is set while the
// program starts, as soon as these globals are part of it.
TSuiteLogon LogonEnVigor()
{
    TSuiteLogon logon;
    logon.Connection.Protocol = gStProtocolo;
    logon.Connection.Alias = gStAliasCnx;
    logon.Connection.Server = gStParSrv;
    logon.Connection.User = gStParUsu;
    logon.Connection.Password = gStParPas;
    logon.User = gStCodiUsua;
    return logon;
}

[[maybe_unused]] const bool kLogonRespondido = (TSuiteLogon::SetSource(&LogonEnVigor), true);
}  // namespace
