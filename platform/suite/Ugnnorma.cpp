/*
 * Holds the one definition of each logon variable declared extern in the header; strings start
 * empty and stay so until assigned.
 */
#include "platform/suite/Ugnnorma.h"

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
