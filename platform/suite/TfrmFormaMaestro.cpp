#include "platform/suite/TfrmFormaMaestro.h"

TfrmFormaMaestro::TfrmFormaMaestro(TComponent* AOwner) : TForm(AOwner) {}

void TfrmFormaMaestro::CambiarAltura(int Alto)
{
    SetClientHeight(Alto);
}

void TfrmFormaMaestro::CambiarTamano(int Ancho, int Alto)
{
    resize(Ancho, Alto);
}
