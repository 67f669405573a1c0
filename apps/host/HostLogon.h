#pragma once
// The host's logon check, as the suite's host makes it before it loads a module: the user must
// exist in GN_USUAR, the password must prove the user's Windows account (USU_WIND) through the
// module's own logon check (PAM or the directory, as CNmRuvel.ini sets it), and the company must
// exist in GN_EMPRE. No password of its own, no way around the check.

#include "apps/host/ModuleLibrary.h"
#include "platform/system/TLogonCheck.h"

#include <QString>

class HostLogon {
public:
    // The refusals, as the logon window shows them.
    static QString WrongUserOrPassword();
    static QString NoWindowsAccount();
    static QString UnknownCompany(const QString& company);

    // Reads CNmRuvel.ini now (TLogonCheck).
    HostLogon();
    explicit HostLogon(TLogonCheck check);

    // The empty text when the logon is accepted: the user and the company are then rewritten as
    // the database holds them (COD_USUA, and COD_EMPR in decimal). Otherwise the refusal, and the
    // logon stays as it was. An unknown user and a wrong password get the same words; the
    // system's own reason for a failed password check goes to standard error, one line.
    QString Check(LogonData& logon) const;

private:
    TLogonCheck FCheck;
};
