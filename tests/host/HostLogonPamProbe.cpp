// Fills the host's logon window with the user and company of the arguments and the password of
// standard input, presses Aceptar once, and prints what the user saw, one item a line:
//   accepted <1 when the window accepted the logon, else 0>
//   message <the refusal shown in the window, percent-encoded>
//   user <the user handed to the load, percent-encoded>     (when accepted)
//   company <the company handed to the load>                 (when accepted)
//   password <1 when the password field still holds a text>
// The arguments: DATABASE USER COMPANY. The PAM test starts it with libpam_wrapper preloaded
// and no CNmRuvel.ini, so the logon domain is ".".

#include "apps/host/HostLogon.h"
#include "apps/host/LogonDialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s DATABASE USER COMPANY < PASSWORD\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    const QString password = QString::fromStdString(
        std::string {std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()});
    const HostLogon check;
    if (TLogonCheck().Settings().Domain != QLatin1String(".")) {
        std::fprintf(stderr, "the logon domain is not \".\"\n");
        return 2;
    }

    LogonDialog dialog(QString::fromUtf8(argv[2]), QString::fromUtf8(argv[3]), QString::fromUtf8(argv[1]),
                       [&check](LogonData& logon) { return check.Check(logon); });
    dialog.PasswordEdit()->setText(password);
    dialog.AcceptButton()->click();
    const bool accepted = dialog.result() == QDialog::Accepted;
    std::printf("accepted %d\n", accepted ? 1 : 0);
    std::printf("message %s\n", QUrl::toPercentEncoding(dialog.MessageLabel()->text()).constData());
    std::printf("password %d\n", dialog.PasswordEdit()->text().isEmpty() ? 0 : 1);
    if (accepted) {
        const LogonData logon = dialog.TakeLogon();
        std::printf("user %s\n", QUrl::toPercentEncoding(logon.user).constData());
        std::printf("company %s\n", QUrl::toPercentEncoding(logon.company).constData());
    }
    return 0;
}
