// Shows the credential dialog once with the module's settings, types the password (standard
// input) into it and presses Enter; when the dialog stays open, presses "Cancelar". Prints what
// the user saw, one item a line:
//   result <modal result>
//   box <message, percent-encoded>      (each message box, in order)
//   kept <1 when both fields held their texts after a refusal, else 0>
// The account (USU_WIND) is the first argument. The PAM test starts it with libpam_wrapper
// preloaded and no settings file, so the logon domain is ".".

#include "dialogs/UUsuario.h"
#include "payments/DNmRuvel.h"
#include "platform/system/TLogonCheck.h"
#include "platform/ui/TApplication.h"

#include "DialogDriver.h"

#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ACCOUNT < PASSWORD\n", argv[0]);
        return 2;
    }
    const QString account = QString::fromUtf8(argv[1]);
    const QString password = QString::fromStdString(
        std::string {std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()});
    if (TLogonCheck().Settings().Domain != QLatin1String(".")) {
        std::fprintf(stderr, "the logon domain is not \".\"\n");
        return 2;
    }

    Application->CreateForm(DtmNmRuvel);
    DtmNmRuvel->QryGnUsuar->CreateDataSet();
    DtmNmRuvel->QryGnUsuar->Append();
    DtmNmRuvel->QryGnUsuarUSU_WIND->SetAsString(account);
    DtmNmRuvel->QryGnUsuar->Post();
    Application->CreateForm(FrmUsuario);

    QStringList boxes;
    Application->OnMessageDlg = [&](const QString& message, TMsgDlgType, const TMsgDlgButtons&) {
        boxes << message;
        return mrOk;
    };
    bool kept = false;
    const TDrivenShowing showing = ShowDriven(*FrmUsuario, [&] {
        TypeText(password);
        PressKey(Qt::Key_Return);
        if (!FrmUsuario->IsModal() || FrmUsuario->ModalResult() != mrNone) return;
        kept = FrmUsuario->EdtPass->text() == password && FrmUsuario->EdtUsuario->text() == account;
        QTest::mouseClick(FrmUsuario->BitBtnRechazo, Qt::LeftButton);
    });

    std::printf("result %d\n", showing.LeftOpen ? -1 : showing.Result);
    for (const QString& box : boxes) std::printf("box %s\n", QUrl::toPercentEncoding(box).constData());
    std::printf("kept %d\n", kept ? 1 : 0);
    delete FrmUsuario;
    FrmUsuario = nullptr;
    delete DtmNmRuvel;
    DtmNmRuvel = nullptr;
    return 0;
}
