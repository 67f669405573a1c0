#pragma once
// Fixed locales for tests whose expected texts depend on them, so that the suite gives the same
// result in every locale it runs in.

#include "platform/runtime/SysUtils.h"

#include <QByteArray>
#include <QProcessEnvironment>

#include <clocale>

// Holds the process's format settings at those of one locale for the life of a test.
class TFormatSettingsScope {
public:
    explicit TFormatSettingsScope(const char* locale = "C") : FSaved(FormatSettings())
    {
        FormatSettings() = TFormatSettings::FromLocale(QString::fromLatin1(locale));
    }
    ~TFormatSettingsScope() { FormatSettings() = FSaved; }
    TFormatSettingsScope(const TFormatSettingsScope&) = delete;
    TFormatSettingsScope& operator=(const TFormatSettingsScope&) = delete;

private:
    TFormatSettings FSaved;
};

// Holds the C library's message language at C for the life of a test: the peers (PAM, LDAP,
// TLS) then give their texts untranslated, as the test's table writes them.
class TPeerMessagesScope {
public:
    TPeerMessagesScope()
    {
        if (const char* current = std::setlocale(LC_MESSAGES, nullptr)) FSaved = current;
        std::setlocale(LC_MESSAGES, "C.UTF-8");
    }
    ~TPeerMessagesScope() { std::setlocale(LC_MESSAGES, FSaved.isEmpty() ? "C" : FSaved.constData()); }
    TPeerMessagesScope(const TPeerMessagesScope&) = delete;
    TPeerMessagesScope& operator=(const TPeerMessagesScope&) = delete;

private:
    QByteArray FSaved;
};

// The same for a child process: its messages in C, every other category as the suite runs.
inline void PeerMessagesInC(QProcessEnvironment& environment)
{
    if (environment.contains(QStringLiteral("LC_ALL"))) {
        environment.insert(QStringLiteral("LANG"), environment.value(QStringLiteral("LC_ALL")));
        environment.remove(QStringLiteral("LC_ALL"));
    }
    environment.insert(QStringLiteral("LC_MESSAGES"), QStringLiteral("C.UTF-8"));
}
