// Runs one logon check with the module's settings file and prints the outcome: "OK", or "ERROR: "
// and the system's text. The account is the first argument, the password comes on standard input.
// The PAM test starts it with libpam_wrapper preloaded and no settings file, so the domain is ".".

#include "platform/system/TLogonCheck.h"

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
    const std::string password {std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    const TLogonCheck check;
    if (check.Settings().Domain != QLatin1String(".")) {
        std::fprintf(stderr, "domain %s\n", check.Settings().Domain.toUtf8().constData());
        return 2;
    }
    QString errorText;
    const bool accepted = check.Check(QString::fromUtf8(argv[1]), QString::fromStdString(password), errorText);
    std::printf("%s\n", accepted ? "OK" : ("ERROR: " + errorText.toStdString()).c_str());
    return 0;
}
