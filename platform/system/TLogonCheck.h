#pragma once
// Stands for the Windows network logon (LogonUserW, logon type 3): proves an account's password
// against the configured logon domain. There is no impersonation step on this platform.

#include "platform/runtime/UnicodeString.h"
#include "platform/system/TLogonSettings.h"

class TLogonCheck {
public:
    // The PAM service of the module, /etc/pam.d/vnmruvel.
    static constexpr const char* PamService = "vnmruvel";
    // Seconds a silent directory is given before the check fails.
    static constexpr int DefaultTimeout = 10;

    // Reads the settings file now (TLogonSettings::Read).
    TLogonCheck();
    explicit TLogonCheck(TLogonSettings settings);

    const TLogonSettings& Settings() const { return FSettings; }
    void SetTimeout(int seconds) { FTimeout = seconds; }
    int Timeout() const { return FTimeout; }

    // True when the password is right for the account in the configured domain; otherwise false,
    // with the system's reason (PAM's or the directory's text) in errorText. The password appears
    // in no text.
    bool Check(const UnicodeString& account, const UnicodeString& password, UnicodeString& errorText) const;

    // The value escaped for use in a DN (RFC 4514), as the account goes into PATRON_DN.
    static UnicodeString EscapeDnValue(const UnicodeString& value);

private:
    bool CheckLocal(const UnicodeString& account, const UnicodeString& password, UnicodeString& errorText) const;
    bool CheckDirectory(const UnicodeString& url, const UnicodeString& account, const UnicodeString& password,
                        UnicodeString& errorText) const;

    TLogonSettings FSettings;
    int FTimeout = DefaultTimeout;
};
