#pragma once
// The module's own setting: the organisation's Windows logon domain of the credential dialog,
// kept in section "LOGON" of "C:\VELKOR\Version\CNmRuvel.ini".

#include "platform/runtime/UnicodeString.h"

class TLogonSettings {
public:
    // "DOMINIO": "." for the accounts of this machine (PAM), or an ldap:// or ldaps:// URL of the
    // organisation's directory.
    UnicodeString Domain = QStringLiteral(".");
    // "SUFIJO_UPN": the directory binds as "<account>@<UpnSuffix>" (when DnPattern is empty).
    UnicodeString UpnSuffix;
    // "PATRON_DN": the directory binds as this DN with "%s" replaced by the account, escaped for a
    // DN value; it wins over UpnSuffix.
    UnicodeString DnPattern;

    // The settings file, as a Windows path; TWindowsPaths maps it.
    static const UnicodeString& FileName();

    // Reads the mapped settings file. A missing file or key leaves the default: Domain ".".
    static TLogonSettings Read();
    // Reads the given local file the same way.
    static TLogonSettings ReadFile(const UnicodeString& localPath);
};
