#pragma once
// The runtime's text types: UnicodeString and WideString are UTF-16 texts, held as QString.

#include <QString>
#include <string>

using UnicodeString = QString;
using WideString = QString;

// A NUL-terminated UTF-16 text as a C caller passes it; a null pointer is the empty text.
inline QString FromUtf16(const char16_t* text)
{
    if (text == nullptr) return QString();
    return QString::fromUtf16(text);
}

inline std::u16string ToU16String(const QString& text)
{
    return text.toStdU16String();
}

inline QString FromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}
inline std::string ToUtf8(const QString& text)
{
    return text.toStdString();
}
