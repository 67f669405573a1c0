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
    // in no text. An account that IsValidAccount refuses, or (for PAM, which takes C strings) a
    // password holding a NUL, is refused before anything is asked.
    bool Check(const UnicodeString& account, const UnicodeString& password, UnicodeString& errorText) const;

    // False for an account that holds a NUL or another control character (C0, DEL, C1) or is not
    // valid UTF-16; Check refuses it before PAM or the directory hears of it.
    static bool IsValidAccount(const UnicodeString& account);

    // The value escaped for use in a DN (RFC 4514), as the account goes into PATRON_DN and into
    // the account part of the user-principal name.
    static UnicodeString EscapeDnValue(const UnicodeString& value);

private:
    bool CheckLocal(const UnicodeString& account, const UnicodeString& password, UnicodeString& errorText) const;
    bool CheckDirectory(const UnicodeString& url, const UnicodeString& account, const UnicodeString& password,
                        UnicodeString& errorText) const;

    TLogonSettings FSettings;
    int FTimeout = DefaultTimeout;
};
