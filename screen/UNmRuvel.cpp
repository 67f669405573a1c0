#include "screen/UNmRuvel.h"

#include "platform/suite/Ugnnorma.h"

#include <QComboBox>

TFrmNmRuvel* FrmNmRuvel = nullptr;

TFrmNmRuvel::TFrmNmRuvel(TComponent* AOwner) : TfrmFormaMaestro(AOwner)
{
    Name = QStringLiteral("FrmNmRuvel");
    DCOMCnction = new SDCOMConnection(QStringLiteral("FrmNmRuvel.DCOMCnction"));
    DCOMCnction->SetServerGUID(QStringLiteral("{B7E5A294-38F7-490E-807C-58303A87C39C}"));
    DCOMCnction->SetServerName(QStringLiteral("VNmRuvel.VNmRuvelDmr"));
    DBCbxEstado = new QComboBox(this);
    FormCreate(this);
}

TFrmNmRuvel::~TFrmNmRuvel()
{
    delete DCOMCnction;
}

void TFrmNmRuvel::FormCreate(TObject* /*Sender*/) {}

UnicodeString TFrmNmRuvel::CodiUsua()
{
    return gStCodiUsua;
}
