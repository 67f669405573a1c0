#pragma once
// What a load of the module makes and an unload releases. The C exports (CNmRuvelExports.cpp)
// convert the host's texts and call in here.

#include "dialogs/DLLUFORM.h"
#include "dialogs/UUsuario.h"
#include "mail/DCorreos.h"
#include "payments/DNmRuvel.h"
#include "platform/runtime/UnicodeString.h"
#include "platform/suite/TfrmFormaMaestro.h"
#include "reports/RNmRuvel.h"
#include "screen/UNmRuvel.h"

#include <cstdint>

// The module variables DtmNmRuvel, DtmCorreos, FrmNmRuvel, FrmUsuario, RptNmRuvel and Captura are
// declared by their units; this is the project unit's own second reference to the main window,
// set only once all six objects exist.
extern TfrmFormaMaestro* gFrmPrincipal;

// Creates the six objects with the application object as owner, in their fixed order, then sets
// gFrmPrincipal.
void CrearFormularios();

// Splits the extra-parameter text S into gSlParams (a new list) and leaves in S the first item
// that begins with "AND", or the empty text.
void SepararParametros(UnicodeString& S);

namespace CNmRuvel {

// The static texts of the identity functions.
extern const char16_t ServerGuidNet[];
extern const char16_t ServerNameNet[];
extern const char16_t PublicKeyToken[];

// The load's steps on the host's texts (the unread first argument left out); answers the native
// handle of the main window. A failure leaves as its exception.
uintptr_t VNuLoadDll(const UnicodeString& protocolo, const UnicodeString& alias, const UnicodeString& servidor,
                     const UnicodeString& usuario, const UnicodeString& password, const UnicodeString& empresa,
                     const UnicodeString& parametros, const UnicodeString& versionFecha);
void VNuUnLoadDll();

void CambiarAltura(int32_t alto);
void CambiarTamano(int32_t ancho, int32_t alto);
// Converts ancho, then alto, with the runtime's StrToInt (EConvertError when not an integer).
void CambiarTamanoW(const UnicodeString& ancho, const UnicodeString& alto);

}  // namespace CNmRuvel
