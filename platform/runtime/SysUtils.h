#pragma once
// The runtime's text, number and date conversions, with the process-wide format settings.

#include "platform/runtime/TDateTime.h"
#include "platform/runtime/UnicodeString.h"

#include <cstdint>

// Process-wide format settings, read by every conversion that formats or parses through them.
struct TFormatSettings {
    QString ShortDateFormat;   // runtime tokens (d, dd, m, mm, yy, yyyy; letter case ignored); may be blank
    QString LongTimeFormat;    // e.g. "hh:nn:ss"
    QChar DateSeparator = u'/';
    QChar TimeSeparator = u':';
    QChar DecimalSeparator = u'.';
    QChar ThousandSeparator = u',';
    QString CurrencyString = QStringLiteral("$");
    int CurrencyFormat = 2;    // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
    int NegCurrFormat = 12;    // 1 "-$1", 5 "-1$", 8 "-1 $", 9 "-$ 1", 12 "$ -1"; others as 1
    int CurrencyDecimals = 2;

    static TFormatSettings FromLocale();  // the user's locale, as the process starts
};

TFormatSettings& FormatSettings();

// Texts
UnicodeString Trim(const UnicodeString& s);       // drops leading and trailing chars with code <= 32
UnicodeString TrimLeft(const UnicodeString& s);
UnicodeString TrimRight(const UnicodeString& s);
UnicodeString UpperCase(const UnicodeString& s);  // a..z only
UnicodeString LowerCase(const UnicodeString& s);  // A..Z only
bool SameText(const UnicodeString& a, const UnicodeString& b);  // ignoring the case of a..z

// Integers: an optional sign and decimal digits (or $/0x hex); anything else fails.
bool TryStrToInt(const UnicodeString& s, int32_t& value);
bool TryStrToInt64(const UnicodeString& s, int64_t& value);
int32_t StrToInt(const UnicodeString& s);          // EConvertError "'<s>' is not a valid integer value"
int32_t StrToIntDef(const UnicodeString& s, int32_t def);
UnicodeString IntToStr(int64_t value);

// Floats
bool TryStrToFloat(const UnicodeString& s, double& value);  // with the decimal separator
double StrToFloat(const UnicodeString& s);                  // EConvertError "'<s>' is not a valid floating point value"
UnicodeString FloatToStr(double value);                     // general format, 15 significant digits
UnicodeString FormatFloat(const UnicodeString& format, double value);  // "#,##0.00", "$ #,##0.00", sections ';'
UnicodeString CurrToStrF(double value, int decimals);       // the currency format of the settings

// Dates
UnicodeString FormatDateTime(const UnicodeString& format, TDateTime value);
UnicodeString DateToStr(TDateTime value);
UnicodeString TimeToStr(TDateTime value);
UnicodeString DateTimeToStr(TDateTime value);  // date, and the time when it is not midnight
bool TryStrToDate(const UnicodeString& s, TDateTime& value);
bool TryStrToDateTime(const UnicodeString& s, TDateTime& value);
TDateTime StrToDate(const UnicodeString& s);      // EConvertError "'<s>' is not a valid date"
TDateTime StrToDateTime(const UnicodeString& s);  // EConvertError "'<s>' is not a valid date and time"

// Files
bool FileExists(const UnicodeString& path);  // a link counts by its target
bool DeleteFile(const UnicodeString& path);
UnicodeString ExtractFileName(const UnicodeString& path);  // after the last '/' or '\'
