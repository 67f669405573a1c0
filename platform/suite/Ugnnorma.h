#pragma once
// Process-wide logon variables of the suite's base package. The load writes them; the base
// form and the module read them. Unguarded: everything runs in the UI thread.

#include "platform/runtime/TStringList.h"
#include "platform/runtime/UnicodeString.h"

#include <cstdint>

extern UnicodeString gStProtocolo;
extern UnicodeString gStAliasCnx;
extern UnicodeString gStParSrv;
extern UnicodeString gStParUsu;
extern UnicodeString gStParPas;  // the logon password: never shown, logged or written
extern UnicodeString gStParEmp;
extern UnicodeString gStParHpv;
extern TStringList* gSlParams;  // the extra parameters; a later load may replace the list
extern UnicodeString gStServerGUID;
extern UnicodeString gStServerName;
extern UnicodeString gStServerGUIDNet;
extern UnicodeString gStServerNameNet;
extern UnicodeString gStPublicKeyToken;
extern UnicodeString gStVersionCliente;
extern UnicodeString gStFechaCliente;

extern UnicodeString gStNombProg;  // program code, set by the main window
extern uint8_t gByParametro;
extern UnicodeString gStCampoLlave;  // the company column of the program's records

extern UnicodeString gStCodiUsua;  // the logged-on user's code
extern UnicodeString gStPassUsua;  // the user's password: never shown, logged or written
extern UnicodeString gStCodiEmpr;
extern UnicodeString gStTipoUsuario;
