#pragma once
// The runtime's text, number and date conversions, with the process-wide format settings.
// None of them reads the C library's locale: only the settings say how a number or a date reads.

#include "platform/runtime/TDateTime.h"
#include "platform/runtime/UnicodeString.h"

#include <cstdint>

// Process-wide format settings, read by every conversion that formats or parses through them.
struct TFormatSettings {
    QString ShortDateFormat;  // runtime tokens (d, dd, m, mm, yy, yyyy; letter case ignored); may be blank
    QString LongTimeFormat;  // e.g. "hh:nn:ss"
    QChar DateSeparator = u'/';
    QChar TimeSeparator = u':';
    QChar DecimalSeparator = u'.';
    QChar ThousandSeparator = u',';
    QString CurrencyString = QStringLiteral("$");
    int CurrencyFormat = 2;  // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
    int NegCurrFormat = 12;  // 0 "($1)", 1 "-$1", 2 "$-1", 3 "$1-", 4 "(1$)", 5 "-1$", 6 "1-$", 7 "1$-", 8 "-1 $",
                             // 9 "-$ 1", 10 "1 $-", 11 "$ 1-", 12 "$ -1", 13 "1- $", 14 "($ 1)", 15 "(1 $)"
    int CurrencyDecimals = 2;
    QString ShortMonthNames[12];  // January first
    QString LongMonthNames[12];
    QString ShortDayNames[7];  // Sunday first
    QString LongDayNames[7];

    TFormatSettings();  // the settings of the C locale: the suite's Spanish names, "dd/mm/yyyy"

    // The settings of a locale ("es_CO.UTF-8"); an empty name is the user's locale, as the
    // environment gives it (LC_ALL, else the category's LC_ variable, else LANG). A category in
    // the C or POSIX locale, or one that is not installed, keeps the C settings.
    static TFormatSettings FromLocale(const QString& localeName = QString());
};

TFormatSettings& FormatSettings();

// Texts
UnicodeString Trim(const UnicodeString& s);  // drops leading and trailing chars with code <= 32
UnicodeString TrimLeft(const UnicodeString& s);
UnicodeString TrimRight(const UnicodeString& s);
UnicodeString UpperCase(const UnicodeString& s);  // a..z only
UnicodeString LowerCase(const UnicodeString& s);  // A..Z only
bool SameText(const UnicodeString& a, const UnicodeString& b);  // ignoring the case of a..z

// Integers: an optional sign and decimal digits (or $/0x hex); anything else, and a value that
// does not fit, fails.
bool TryStrToInt(const UnicodeString& s, int32_t& value);
bool TryStrToInt64(const UnicodeString& s, int64_t& value);
int32_t StrToInt(const UnicodeString& s);  // EConvertError SysConst::InvalidInteger
int32_t StrToIntDef(const UnicodeString& s, int32_t def);
UnicodeString IntToStr(int64_t value);

// Floats
bool TryStrToFloat(const UnicodeString& s, double& value);  // with the decimal separator of the settings
double StrToFloat(const UnicodeString& s);  // EConvertError SysConst::InvalidFloat
UnicodeString FloatToStr(double value);  // general format, 15 significant digits
UnicodeString FormatFloat(const UnicodeString& format, double value);  // "#,##0.00", "$ #,##0.00", sections ';'
UnicodeString CurrToStrF(double value, int decimals);  // the currency format of the settings

// Booleans: "true" or "false" in any letter case, or a number (true when it is not 0).
bool TryStrToBool(const UnicodeString& s, bool& value);

// Dates. A date-time outside 0001-01-01 .. 9999-12-31 (NaN and infinities too) raises
// EConvertError SysConst::InvalidDateTime.
UnicodeString FormatDateTime(const UnicodeString& format, TDateTime value);
UnicodeString DateToStr(TDateTime value);
UnicodeString TimeToStr(TDateTime value);
UnicodeString DateTimeToStr(TDateTime value);  // date, and the time when it is not midnight
bool TryStrToDate(const UnicodeString& s, TDateTime& value);
bool TryStrToDateTime(const UnicodeString& s, TDateTime& value);
TDateTime StrToDate(const UnicodeString& s);  // EConvertError SysConst::InvalidDate
TDateTime StrToDateTime(const UnicodeString& s);  // EConvertError SysConst::InvalidDateTime

// Files
bool FileExists(const UnicodeString& path);  // a link counts by its target
bool DeleteFile(const UnicodeString& path);
UnicodeString ExtractFileName(const UnicodeString& path);  // after the last '/' or '\'
