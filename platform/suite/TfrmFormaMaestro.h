#pragma once
// The suite's base maintenance form. For now only its resizing, which the host drives through
// the module's resize exports.

#include "platform/ui/TForm.h"

class TfrmFormaMaestro : public TForm {
    Q_OBJECT
public:
    explicit TfrmFormaMaestro(TComponent* AOwner);

    void CambiarAltura(int Alto);             // new client height; the width stays
    void CambiarTamano(int Ancho, int Alto);  // new client width and height
};
