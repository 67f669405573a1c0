#pragma once
// The lookup dialog: lists the rows of a lookup statement and hands the chosen values back.

#include "platform/ui/TForm.h"

class TCaptura : public TForm {
public:
    explicit TCaptura(TComponent* AOwner);
};

extern TCaptura* Captura;
