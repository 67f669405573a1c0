#pragma once
// The subsidy payment screen: the module's main window, which the host embeds.

#include "platform/components/SDCOMConnection.h"
#include "platform/runtime/UnicodeString.h"
#include "platform/suite/TfrmFormaMaestro.h"

class QComboBox;

class TFrmNmRuvel : public TfrmFormaMaestro {
public:
    explicit TFrmNmRuvel(TComponent* AOwner);
    ~TFrmNmRuvel() override;

    // The application server of every client dataset of the module, found by its name
    // "FrmNmRuvel.DCOMCnction".
    SDCOMConnection* DCOMCnction = nullptr;
    // The request state of the current record; enabled only while it is "P".
    QComboBox* DBCbxEstado = nullptr;

    void FormCreate(TObject* Sender);
    UnicodeString CodiUsua();  // the logged-on user's code
};

extern TFrmNmRuvel* FrmNmRuvel;
