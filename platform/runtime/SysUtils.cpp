/*
 * Converts between text and numbers, money, booleans and dates by one shared set of regional
 * settings, and adds a few text and file helpers. The settings start from built-in Spanish values,
 * which the locale's categories then override one by one; FormatSettings() builds them on its
 * first call. The float, currency and date functions read separators, names and formats from
 * there, so a change to the settings alters later output and parsing alike. Where a conversion has
 * two forms, the Try form returns false and leaves its output untouched, and the other throws
 * EConvertError around the same parser.
 */
#include "platform/runtime/SysUtils.h"

#include "platform/runtime/Clock.h"
#include "platform/runtime/Exceptions.h"

#include "platform/runtime/SysConst.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <charconv>
#include <climits>
#include <cmath>
#include <langinfo.h>
#include <locale.h>
#include <string>

// ---------------------------------------------------------------- format settings

namespace {
// The locale name of one category, as the C library resolves it from the environment.
QByteArray CategoryName(const char* variable)
{
    // The first non-empty variable wins, in the C library's own order: LC_ALL overrides the single
    // category, and LANG is the fallback. A variable set to the empty text counts as unset.
    for (const char* v : {"LC_ALL", variable, "LANG"}) {
        const QByteArray value = qgetenv(v);
        if (!value.isEmpty()) return value;
    }
    return QByteArrayLiteral("C");
}

bool IsCLocale(const QByteArray& name)
{
    // Names such as "C.UTF-8" count as the C locale too. No handle is opened for them, so the
    // built-in Spanish settings stay in force instead of the C locale's bare conventions.
    return name == "C" || name == "POSIX" || name.startsWith("C.") || name.startsWith("POSIX.");
}

// One category of a named locale, read through its own handle: the process's current C locale
// (which Qt sets from the environment) is never consulted.
class TLocaleCategory {
public:
    // Both a C locale and a name the system does not know leave the handle null. Callers must
    // therefore test Valid() before Text() or Number(), which hand it straight to the C library.
    TLocaleCategory(int mask, const QByteArray& name)
    {
        // With the character set of the same locale, which says how its texts are encoded.
        if (!IsCLocale(name)) FLocale = newlocale(mask | LC_CTYPE_MASK, name.constData(), locale_t(nullptr));
        // The character set is asked of the handle just opened, so Text() decodes by the locale
        // the text came from; a set other than UTF-8 is read as Latin-1.
        if (FLocale) FUtf8 = qstrcmp(nl_langinfo_l(CODESET, FLocale), "UTF-8") == 0;
    }
    ~TLocaleCategory()
    {
        if (FLocale) freelocale(FLocale);
    }
    // The destructor frees the handle, so a copy would free it a second time.
    TLocaleCategory(const TLocaleCategory&) = delete;
    TLocaleCategory& operator=(const TLocaleCategory&) = delete;

    bool Valid() const { return FLocale != locale_t(nullptr); }
    QString Text(nl_item item) const
    {
        // The C library owns the returned text and may reuse it on a later call; it is copied into
        // a QString at once.
        const char* t = nl_langinfo_l(item, FLocale);
        return FUtf8 ? QString::fromUtf8(t) : QString::fromLatin1(t);
    }
    // A one-byte item of the monetary category (CHAR_MAX when the locale leaves it open).
    int Number(nl_item item) const { return int(static_cast<signed char>(*nl_langinfo_l(item, FLocale))); }

private:
    locale_t FLocale = locale_t(nullptr);
    bool FUtf8 = false;
};

// Turns a C library date format (strftime) into the runtime's tokens.
QString FromStrftime(const QString& f)
{
    // Example: "%d/%m/%Y" becomes "dd/mm/yyyy", and "%-d.%-m.%y" becomes "d.m.yy".
    QString out;
    for (qsizetype i = 0; i < f.size(); ++i) {
        QChar c = f.at(i);
        if (c != u'%') {
            // A literal letter is quoted by itself, because FormatDateTime would read a bare "d"
            // or "m" as a token. Thus "%d de %B" becomes dd "d""e" mmmm.
            if (c.isLetter()) out += u'"' + QString(c) + u'"';
            else out += c;
            continue;
        }
        if (++i >= f.size()) break;
        bool noPad = false;
        // Skips the flags and modifiers between "%" and the conversion letter. Of these "-" alone
        // matters, as it asks for a number without a leading zero.
        while (i < f.size()
               && (f.at(i) == u'-' || f.at(i) == u'_' || f.at(i) == u'0' || f.at(i) == u'E' || f.at(i) == u'O')) {
            noPad = noPad || f.at(i) == u'-';
            ++i;
        }
        if (i >= f.size()) break;
        switch (f.at(i).unicode()) {
        case u'd':
            out += noPad ? QStringLiteral("d") : QStringLiteral("dd");
            break;
        case u'e':
            out += QStringLiteral("d");
            break;
        case u'm':
            out += noPad ? QStringLiteral("m") : QStringLiteral("mm");
            break;
        case u'y':
            out += QStringLiteral("yy");
            break;
        case u'Y':
        case u'G':
            out += QStringLiteral("yyyy");
            break;
        case u'b':
        case u'h':
            out += QStringLiteral("mmm");
            break;
        case u'B':
            out += QStringLiteral("mmmm");
            break;
        case u'a':
            out += QStringLiteral("ddd");
            break;
        case u'A':
            out += QStringLiteral("dddd");
            break;
        case u'D':
            out += QStringLiteral("mm/dd/yy");
            break;
        case u'F':
            out += QStringLiteral("yyyy-mm-dd");
            break;
        case u'%':
            out += u'%';
            break;
        default:
            // Other conversions, the time ones included, add nothing to the result.
            break;
        }
    }
    return out;
}

// The runtime's currency formats from the C library's conventions (symbol before or after,
// blank between, position of the sign).
int CurrencyFormatOf(int csPrecedes, int sepBySpace)
{
    // The codes are those CurrToStrF switches on: 0 is "$1", 1 is "1$", 2 is "$ 1" and 3 is "1 $".
    // A value the locale leaves open arrives as 127, which reads as symbol before and no blank.
    const bool before = csPrecedes != 0, blank = sepBySpace == 1;
    return before ? (blank ? 2 : 0) : (blank ? 3 : 1);
}

int NegCurrFormatOf(int csPrecedes, int sepBySpace, int signPosn)
{
    // Rows are without and with a blank; columns are the C library's sign positions: 0
    // parentheses, 1 sign before the whole, 2 after the whole, 3 just before the symbol, 4 just
    // after it. A symbol after the number with a blank and position 1 gives kAfter[1][1] = 8,
    // which CurrToStrF prints as "-1 $". The entries must stay in step with the cases there.
    static const int kBefore[2][5] = {{0, 1, 3, 1, 2}, {14, 9, 11, 9, 12}};
    static const int kAfter[2][5] = {{4, 5, 7, 6, 7}, {15, 8, 10, 13, 10}};
    const int blank = sepBySpace == 1 ? 1 : 0;
    // A position left open (127) or out of range falls back to 1, which also keeps the index
    // inside the tables.
    const int posn = signPosn >= 0 && signPosn <= 4 ? signPosn : 1;
    return csPrecedes != 0 ? kBefore[blank][posn] : kAfter[blank][posn];
}
}  // namespace

TFormatSettings::TFormatSettings()
    : ShortDateFormat(QStringLiteral("dd/mm/yyyy")), LongTimeFormat(QStringLiteral("hh:nn:ss"))
{
    // The suite's Spanish names, the short ones their first three letters ("sep", where Qt's
    // abbreviation is "sept").
    const QLocale spanish(QLocale::Spanish);
    // Qt numbers months from 1 while the arrays start at 0, hence the mo - 1 in FormatDateTime.
    for (int i = 0; i < 12; ++i) {
        LongMonthNames[i] = spanish.monthName(i + 1, QLocale::LongFormat);
        ShortMonthNames[i] = LongMonthNames[i].left(3);
    }
    for (int i = 0; i < 7; ++i) {
        LongDayNames[i] = spanish.dayName(i == 0 ? 7 : i, QLocale::LongFormat);  // Qt counts from Monday
        ShortDayNames[i] = LongDayNames[i].left(3);
    }
}

TFormatSettings TFormatSettings::FromLocale(const QString& localeName)
{
    TFormatSettings fs;
    // An empty locale name lets each category follow its own environment variable, so numbers and
    // dates may come from different locales; a given name serves the three categories alike.
    auto name = [&](const char* variable) {
        return localeName.isEmpty() ? CategoryName(variable) : localeName.toLocal8Bit();
    };

    const TLocaleCategory numeric(LC_NUMERIC_MASK, name("LC_NUMERIC"));
    if (numeric.Valid()) {
        const QString dp = numeric.Text(RADIXCHAR), ts = numeric.Text(THOUSEP);
        if (dp.size() == 1) fs.DecimalSeparator = dp.at(0);
        // The two separators must differ, or a grouped number could not be told from one with
        // decimals. When the locale has no usable thousands separator, the fallback is chosen
        // against the decimal one: "," for decimals gives "." for thousands, anything else gives
        // ",".
        if (ts.size() == 1 && ts.at(0) != fs.DecimalSeparator) fs.ThousandSeparator = ts.at(0);
        else fs.ThousandSeparator = fs.DecimalSeparator == u',' ? u'.' : u',';
    }

    const TLocaleCategory monetary(LC_MONETARY_MASK, name("LC_MONETARY"));
    // A locale without a currency symbol leaves the whole currency group at its defaults, so
    // symbol, layout and decimals are not mixed from two sources.
    if (monetary.Valid() && !monetary.Text(CURRENCY_SYMBOL).isEmpty()) {
        fs.CurrencyString = monetary.Text(CURRENCY_SYMBOL);
        fs.CurrencyFormat = CurrencyFormatOf(monetary.Number(P_CS_PRECEDES), monetary.Number(P_SEP_BY_SPACE));
        fs.NegCurrFormat = NegCurrFormatOf(monetary.Number(N_CS_PRECEDES), monetary.Number(N_SEP_BY_SPACE),
                                           monetary.Number(N_SIGN_POSN));
        const int digits = monetary.Number(FRAC_DIGITS);
        // The open value 127 fails this range check and leaves the default number of decimals.
        if (digits >= 0 && digits <= 18) fs.CurrencyDecimals = digits;
    }

    const TLocaleCategory dates(LC_TIME_MASK, name("LC_TIME"));
    if (dates.Valid()) {
        const QString shortDate = FromStrftime(dates.Text(D_FMT));
        // A format made up of conversions that FromStrftime drops would come out blank; the
        // built-in format then stays.
        if (!Trim(shortDate).isEmpty()) fs.ShortDateFormat = shortDate;
        for (int i = 0; i < 12; ++i) {
            fs.LongMonthNames[i] = dates.Text(nl_item(MON_1 + i));
            fs.ShortMonthNames[i] = dates.Text(nl_item(ABMON_1 + i));
        }
        // DAY_1 is Sunday in the C library, the same index 0 that the constructor and
        // FormatDateTime use.
        for (int i = 0; i < 7; ++i) {
            fs.LongDayNames[i] = dates.Text(nl_item(DAY_1 + i));
            fs.ShortDayNames[i] = dates.Text(nl_item(ABDAY_1 + i));
        }
    }
    fs.DateSeparator = u'/';
    // Takes the first punctuation mark of the short format: "dd.mm.yyyy" gives "." and a format
    // with none keeps "/". TryStrToDateTime relies on this character to tell a date from a bare
    // time.
    for (QChar c : fs.ShortDateFormat) {
        if (!c.isLetter() && !c.isSpace() && c != u'"') {
            fs.DateSeparator = c;
            break;
        }
    }
    return fs;
}

TFormatSettings& FormatSettings()
{
    // Built once, on the first call, so later changes to the environment have no effect. Callers
    // receive the shared object itself, and what they assign to it applies to the conversions that
    // follow.
    static TFormatSettings settings = TFormatSettings::FromLocale();
    return settings;
}

// ---------------------------------------------------------------- texts

UnicodeString Trim(const UnicodeString& s)
{
    // Strips every character up to code 32, so tabs and the CR of a CRLF line go along with
    // blanks. A no-break space (160) stays.
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b).unicode() <= 32) ++b;
    while (e > b && s.at(e - 1).unicode() <= 32) --e;
    return s.mid(b, e - b);
}

UnicodeString TrimLeft(const UnicodeString& s)
{
    qsizetype b = 0;
    while (b < s.size() && s.at(b).unicode() <= 32) ++b;
    return s.mid(b);
}

UnicodeString TrimRight(const UnicodeString& s)
{
    qsizetype e = s.size();
    while (e > 0 && s.at(e - 1).unicode() <= 32) --e;
    return s.left(e);
}

UnicodeString UpperCase(const UnicodeString& s)
{
    // Changes a to z alone; accented letters and "ñ" keep their case, whatever the locale. "Año"
    // becomes "AñO".
    QString r = s;
    for (QChar& c : r)
        if (c.unicode() >= u'a' && c.unicode() <= u'z') c = QChar(c.unicode() - 32);
    return r;
}

UnicodeString LowerCase(const UnicodeString& s)
{
    QString r = s;
    for (QChar& c : r)
        if (c.unicode() >= u'A' && c.unicode() <= u'Z') c = QChar(c.unicode() + 32);
    return r;
}

bool SameText(const UnicodeString& a, const UnicodeString& b)
{
    // Inherits the plain a to z folding of UpperCase: "Total" equals "TOTAL", but "ñ" and "Ñ"
    // differ.
    return UpperCase(a) == UpperCase(b);
}

// ---------------------------------------------------------------- integers

bool TryStrToInt64(const UnicodeString& text, int64_t& value)
{
    // Accepts leading blanks, one sign, an optional hexadecimal prefix ("$" or "0x") and then
    // digits up to the end of the text: "-$10" gives -16. A trailing blank makes the text invalid.
    QString s = text;
    // The runtime accepts leading blanks only.
    qsizetype i = 0;
    while (i < s.size() && s.at(i) == u' ') ++i;
    bool neg = false;
    if (i < s.size() && (s.at(i) == u'-' || s.at(i) == u'+')) {
        neg = s.at(i) == u'-';
        ++i;
    }
    int base = 10;
    if (i < s.size() && s.at(i) == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s.at(i) == u'0' && (s.at(i + 1) == u'x' || s.at(i + 1) == u'X')) {
        base = 16;
        i += 2;
    }
    // A sign or a prefix with no digit after it is no number.
    if (i >= s.size()) return false;
    // The most a magnitude may reach: INT64_MAX, or one more for a negative value.
    const uint64_t limit = uint64_t(INT64_MAX) + (neg ? 1u : 0u);
    // The magnitude is gathered unsigned and compared with the limit by division. For
    // 9223372036854775808 the last step has acc = 922337203685477580 and d = 8; (limit - 8) / 10
    // is 922337203685477579, so the text is refused. With a minus sign the limit is one higher,
    // the quotient is 922337203685477580 and the value passes.
    uint64_t acc = 0;
    for (; i < s.size(); ++i) {
        char16_t c = s.at(i).unicode();
        unsigned d;
        if (c >= u'0' && c <= u'9') d = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f') d = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F') d = c - u'A' + 10;
        else return false;
        // Checked before the step, so that no value wraps past 64 bits.
        if (acc > (limit - d) / unsigned(base)) return false;
        acc = acc * unsigned(base) + d;
    }
    // Negating while still unsigned lets the magnitude 2^63 become INT64_MIN; its positive
    // counterpart does not fit int64_t.
    value = neg ? int64_t(0 - acc) : int64_t(acc);
    return true;
}

bool TryStrToInt(const UnicodeString& s, int32_t& value)
{
    int64_t v;
    if (!TryStrToInt64(s, v) || v < INT32_MIN || v > INT32_MAX) return false;
    value = int32_t(v);
    return true;
}

int32_t StrToInt(const UnicodeString& s)
{
    int32_t v;
    // The message quotes the text as the caller passed it, blanks included.
    if (!TryStrToInt(s, v)) throw EConvertError(SysConst::InvalidInteger(s));
    return v;
}

int32_t StrToIntDef(const UnicodeString& s, int32_t def)
{
    int32_t v;
    return TryStrToInt(s, v) ? v : def;
}

UnicodeString IntToStr(int64_t value)
{
    return QString::number(value);
}

// ---------------------------------------------------------------- floats

bool TryStrToFloat(const UnicodeString& text, double& value)
{
    QString s = Trim(text);
    if (s.isEmpty()) return false;
    // Only the configured decimal separator is accepted and grouping is not: with "," as the
    // separator "3,5" gives 3.5, while "1.234,5" fails on its point.
    QChar sep = FormatSettings().DecimalSeparator;
    std::string ascii;
    ascii.reserve(size_t(s.size()));
    for (QChar c : s) {
        char16_t u = c.unicode();
        if (c == sep) ascii += '.';
        else if ((u >= u'0' && u <= u'9') || u == u'-' || u == u'+' || u == u'e' || u == u'E') ascii += char(u);
        else return false;
    }
    // from_chars reads the C form whatever the process's locale; it takes no leading '+'.
    const char* first = ascii.data();
    const char* last = first + ascii.size();
    // The plus sign is dropped here, and a second sign is refused at once; otherwise "+-5" would
    // reach from_chars as a valid "-5".
    if (*first == '+') {
        ++first;
        if (first == last || *first == '+' || *first == '-') return false;
    }
    double v = 0;
    const auto [end, ec] = std::from_chars(first, last, v, std::chars_format::general);
    // Requires the whole text to be consumed, so "1-2" fails where the parser stops at the second
    // sign. A value too large for a double, such as "1e999", fails by its error code.
    if (ec != std::errc() || end != last || !std::isfinite(v)) return false;
    value = v;
    return true;
}

double StrToFloat(const UnicodeString& s)
{
    double v;
    if (!TryStrToFloat(s, v)) throw EConvertError(SysConst::InvalidFloat(s));
    return v;
}

namespace {
// The 15 significant digits of a finite, non-zero magnitude (trailing zeros kept) and the decimal
// exponent of the first one: value = d.dddddddddddddd x 10^exponent.
void SignificantDigits(double magnitude, QString& digits, int& exponent)
{
    // Example: 123.45 prints as "1.23450000000000e+02", which gives the digits "123450000000000"
    // and the exponent 2. One digit before the point and 14 after it make the 15.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 14);
    const std::string_view text(buf, size_t(r.ptr - buf));
    const size_t e = text.find('e');
    digits.clear();
    for (char c : text.substr(0, e))
        if (c != '.') digits += QLatin1Char(c);
    std::string_view exp = text.substr(e + 1);
    const bool negative = !exp.empty() && exp.front() == '-';
    // from_chars takes no plus sign, so the sign is cut off first and a negative one is applied
    // again at the end.
    if (!exp.empty() && (exp.front() == '-' || exp.front() == '+')) exp.remove_prefix(1);
    exponent = 0;
    std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
    if (negative) exponent = -exponent;
}
}  // namespace

UnicodeString FloatToStr(double value)
{
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Zero is answered before SignificantDigits, which expects a non-zero magnitude; negative zero
    // also shows as "0".
    if (value == 0.0) return QStringLiteral("0");
    const bool neg = value < 0;
    QString digits;
    int exp;
    // Cutting to 15 digits hides binary noise: 0.1 + 0.2 shows as 0.3 with the configured
    // separator.
    SignificantDigits(std::fabs(value), digits, exp);
    while (digits.size() > 1 && digits.endsWith(u'0')) digits.chop(1);
    QChar dec = FormatSettings().DecimalSeparator;
    QString out;
    // Very large and very small values take the exponent form: 1e15 gives "1E15" and 0.00001 gives
    // "1E-5".
    if (exp >= 15 || exp < -4) {
        out = digits.left(1);
        if (digits.size() > 1) out += dec + digits.mid(1);
        out += u'E' + QString::number(exp);
    } else if (exp < 0) {
        // For 0.05 the exponent is -2, so one zero goes between the separator and the digit 5.
        out = QStringLiteral("0") + dec + QString(-exp - 1, u'0') + digits;
    } else {
        // Whole numbers get back the zeros trimmed above: 1200 has the digits "12" and the
        // exponent 3, so two zeros are added.
        if (digits.size() <= exp + 1) {
            out = digits + QString(exp + 1 - digits.size(), u'0');
        } else {
            out = digits.left(exp + 1) + dec + digits.mid(exp + 1);
        }
    }
    return neg ? u'-' + out : out;
}

namespace {
// The magnitude as "integer.fraction" in C form with the given number of decimals, rounded half
// away from zero on its 15 significant digits, so that 0.125 rounds as written, not as stored.
QString FixedDigits(double value, int decimals)
{
    QString rounded;  // the digits of round(|value| * 10^decimals)
    const double magnitude = std::fabs(value);
    if (magnitude == 0.0 || !std::isfinite(magnitude)) {
        rounded = QStringLiteral("0");
    } else {
        QString digits;
        int exp;
        SignificantDigits(magnitude, digits, exp);
        // For 0.125 with 2 decimals the exponent is -1, so kept = -1 + 1 + 2 = 2. The digits "12"
        // are kept, the next one is 5 and rounds them to "13", and the padding below makes this
        // "0.13".
        const qsizetype kept = qsizetype(exp) + 1 + decimals;  // digits at or above the last decimal
        if (kept <= 0) {
            // With kept at 0 the first digit lies just below the last decimal and can still round
            // up: 0.006 with 2 decimals gives 0.01, while 0.004 gives 0.00.
            rounded = kept == 0 && digits.at(0) >= u'5' ? QStringLiteral("1") : QStringLiteral("0");
        } else if (kept >= digits.size()) {
            rounded = digits + QString(kept - digits.size(), u'0');
        } else {
            rounded = digits.left(kept);
            if (digits.at(kept) >= u'5') {
                // Carries through trailing nines. 9.995 with 2 decimals keeps "999", which turns
                // to "000" and gains a leading 1, giving "10.00".
                qsizetype i = rounded.size() - 1;
                while (i >= 0 && rounded.at(i) == u'9') rounded[i--] = u'0';
                if (i < 0) rounded.prepend(u'1');
                else rounded[i] = QChar(rounded.at(i).unicode() + 1);
            }
        }
    }
    // Pads to at least one digit before the point, so the split below never yields an empty
    // integer part.
    if (rounded.size() <= decimals) rounded = QString(decimals + 1 - rounded.size(), u'0') + rounded;
    if (decimals == 0) return rounded;
    return rounded.left(rounded.size() - decimals) + u'.' + rounded.right(decimals);
}

// A value that rounds to zero shows no minus sign.
bool HasNonZeroDigit(const QString& text)
{
    for (QChar c : text)
        if (c >= u'1' && c <= u'9') return true;
    return false;
}

QString GroupThousands(const QString& intPart, QChar sep)
{
    QString out;
    int n = int(intPart.size());
    // Counts the digits still to come, so groups form from the right: "1234567" gets a separator
    // after the 1 and after the 4. The input must be bare digits without a sign.
    for (int i = 0; i < n; ++i) {
        out += intPart.at(i);
        int left = n - i - 1;
        if (left > 0 && left % 3 == 0) out += sep;
    }
    return out;
}

QStringList SplitSections(const QString& format)
{
    // A semicolon inside quotes does not split. The quotes stay in the section because
    // ApplySection needs them to recognise literals. The result has at least one entry, which
    // FormatFloat relies on when it takes the first.
    QStringList sections;
    QString cur;
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            cur += c;
            if (c == quote) quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
            cur += c;
        } else if (c == u';') {
            sections << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    sections << cur;
    return sections;
}

QString ApplySection(const QString& section, double absValue)
{
    // Find the digit placeholder range and its properties.
    int first = -1, last = -1, decPos = -1;
    // For "#,##0.00" the scan finds grouping, one mandatory integer digit and two mandatory
    // decimals, so 1234.5 becomes "1.234,50" under Spanish separators. The whole span from the
    // first to the last placeholder is replaced by the number.
    bool thousands = false;
    int minInt = 0, decDigits = 0, optDec = 0;
    QChar quote;
    for (int i = 0; i < section.size(); ++i) {
        QChar c = section.at(i);
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
            continue;
        }
        if (c == u'0' || c == u'#' || c == u'.' || c == u',') {
            if (first < 0) first = i;
            last = i;
            if (c == u'.') {
                if (decPos < 0) decPos = i;
            } else if (c == u',') thousands = true;
            else if (decPos < 0) {
                if (c == u'0') ++minInt;
            } else {
                if (c == u'0') ++decDigits;
                else ++optDec;
            }
        }
    }
    // Copies the text around the number without its quotes; the characters inside them are taken
    // as they are.
    auto literal = [&](int from, int to) {
        QString out;
        QChar q;
        for (int i = from; i < to; ++i) {
            QChar c = section.at(i);
            if (!q.isNull()) {
                if (c == q) q = QChar();
                else out += c;
                continue;
            }
            if (c == u'"' || c == u'\'') {
                q = c;
                continue;
            }
            out += c;
        }
        return out;
    };
    // A section without placeholders is pure text and shows no number at all.
    if (first < 0) return literal(0, int(section.size()));
    const TFormatSettings& fs = FormatSettings();
    // Rounds to the mandatory and optional decimals together; optional zeros are trimmed
    // afterwards. "0.0#" turns 2.5 into "2.50" and then back to one decimal.
    QString fixed = FixedDigits(absValue, decDigits + optDec);
    QString intPart = fixed.section(u'.', 0, 0);
    QString frac = fixed.contains(u'.') ? fixed.section(u'.', 1) : QString();
    while (frac.size() > decDigits && frac.endsWith(u'0')) frac.chop(1);
    // Without a "0" before the point a zero integer part disappears: "#.00" shows 0.5 as the
    // separator and "50".
    if (intPart == QLatin1String("0") && minInt == 0) intPart.clear();
    while (intPart.size() < minInt) intPart.prepend(u'0');
    // Grouping comes after the zero padding, so padded zeros are grouped too.
    if (thousands) intPart = GroupThousands(intPart, fs.ThousandSeparator);
    QString number = intPart;
    if (!frac.isEmpty()) number += fs.DecimalSeparator + frac;
    return literal(0, first) + number + literal(last + 1, int(section.size()));
}
}  // namespace

UnicodeString FormatFloat(const UnicodeString& format, double value)
{
    if (format.isEmpty() || !std::isfinite(value)) return FloatToStr(value);
    QStringList sections = SplitSections(format);
    // The sections are positive, negative and zero; an empty or absent one falls back to the
    // first. The third serves an exact zero alone: 0.001 under "0.00;;-" still uses the first
    // section.
    if (value == 0.0 && sections.size() >= 3 && !sections.at(2).isEmpty()) return ApplySection(sections.at(2), 0.0);
    // The negative section receives the magnitude and no sign is added, so the section has to show
    // it, as "(0.00)" does.
    if (value < 0 && sections.size() >= 2 && !sections.at(1).isEmpty()) return ApplySection(sections.at(1), -value);
    QString out = ApplySection(sections.at(0), std::fabs(value));
    if (value < 0) {
        // A negative value that rounds to zero shows no sign.
        if (HasNonZeroDigit(out)) out.prepend(u'-');
    }
    return out;
}

UnicodeString CurrToStrF(double value, int decimals)
{
    if (!std::isfinite(value)) return FloatToStr(value);
    const TFormatSettings& fs = FormatSettings();
    QString fmt = decimals > 0 ? QStringLiteral("#,##0.") + QString(decimals, u'0') : QStringLiteral("#,##0");
    QString n = ApplySection(fmt, std::fabs(value));
    const QString& c = fs.CurrencyString;
    // The sign is decided on the rounded text: -0.001 with 2 decimals takes the positive layout,
    // not a negative zero.
    bool negative = value < 0 && HasNonZeroDigit(n);
    if (!negative) {
        switch (fs.CurrencyFormat) {
        case 0:
            return c + n;
        case 1:
            return n + c;
        case 3:
            return n + u' ' + c;
        default:
            return c + u' ' + n;
        }
    }
    // Codes as produced by NegCurrFormatOf; code 1 and unknown ones take the default, with the
    // sign in front of the whole.
    switch (fs.NegCurrFormat) {
    case 0:
        return u'(' + c + n + u')';
    case 2:
        return c + u'-' + n;
    case 3:
        return c + n + u'-';
    case 4:
        return u'(' + n + c + u')';
    case 5:
        return u'-' + n + c;
    case 6:
        return n + u'-' + c;
    case 7:
        return n + c + u'-';
    case 8:
        return u'-' + n + u' ' + c;
    case 9:
        return u'-' + c + u' ' + n;
    case 10:
        return n + u' ' + c + u'-';
    case 11:
        return c + u' ' + n + u'-';
    case 12:
        return c + QStringLiteral(" -") + n;
    case 13:
        return n + QStringLiteral("- ") + c;
    case 14:
        return QStringLiteral("(") + c + u' ' + n + u')';
    case 15:
        return u'(' + n + u' ' + c + u')';
    default:
        return u'-' + c + n;
    }
}

// ---------------------------------------------------------------- booleans

bool TryStrToBool(const UnicodeString& s, bool& value)
{
    // The two words must match without surrounding blanks, in whatever letter case. Other text is
    // read as a number, where zero is false and the rest true: "-1" is true.
    if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        value = true;
        return true;
    }
    if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        value = false;
        return true;
    }
    double d;
    if (!TryStrToFloat(s, d)) return false;
    value = d != 0.0;
    return true;
}

// ---------------------------------------------------------------- dates

UnicodeString FormatDateTime(const UnicodeString& format, TDateTime value)
{
    const TFormatSettings& fs = FormatSettings();
    int y, mo, d, h, mi, s, ms;
    value.DecodeDate(y, mo, d);  // EConvertError for a value that is no date
    value.DecodeTime(h, mi, s, ms);
    const int weekDay = value.DatePart().dayOfWeek() % 7;  // Sunday first, as the names
    QString out;
    QString f = format;
    // Tells minutes from months: one or two "m" after an hour token are minutes. Separators and
    // literals leave the flag set, so "hh:mm" works, while in "dd/mm" the same token is the month.
    bool lastWasHour = false;
    for (qsizetype i = 0; i < f.size();) {
        QChar c = f.at(i);
        QChar lc = c.toLower();
        auto run = [&](QChar ch) {
            qsizetype j = i;
            while (j < f.size() && f.at(j).toLower() == ch) ++j;
            return int(j - i);
        };
        if (c == u'"' || c == u'\'') {
            // A quote that is not closed runs to the end of the format; i then passes the size and
            // the loop ends.
            qsizetype j = f.indexOf(c, i + 1);
            if (j < 0) j = f.size();
            out += f.mid(i + 1, j - i - 1);
            i = j + 1;
            continue;
        }
        if (lc == u'd') {
            int n = run(u'd');
            if (n == 1) out += QString::number(d);
            else if (n == 2) out += QString::number(d).rightJustified(2, u'0');
            else if (n == 3) out += fs.ShortDayNames[weekDay];
            else out += fs.LongDayNames[weekDay];
            i += n;
            lastWasHour = false;
        } else if (lc == u'm') {
            int n = run(u'm');
            if (lastWasHour && n <= 2) {
                out += n == 1 ? QString::number(mi) : QString::number(mi).rightJustified(2, u'0');
            } else if (n == 1) out += QString::number(mo);
            else if (n == 2) out += QString::number(mo).rightJustified(2, u'0');
            else if (n == 3) out += fs.ShortMonthNames[mo - 1];
            else out += fs.LongMonthNames[mo - 1];
            i += n;
            lastWasHour = false;
        } else if (lc == u'y') {
            int n = run(u'y');
            out += n <= 2 ? QString::number(y % 100).rightJustified(2, u'0')
                          : QString::number(y).rightJustified(4, u'0');
            i += n;
            lastWasHour = false;
        } else if (lc == u'h') {
            int n = run(u'h');
            out += n == 1 ? QString::number(h) : QString::number(h).rightJustified(2, u'0');
            i += n;
            lastWasHour = true;
        } else if (lc == u'n') {
            int n = run(u'n');
            out += n == 1 ? QString::number(mi) : QString::number(mi).rightJustified(2, u'0');
            i += n;
            lastWasHour = false;
        } else if (lc == u's') {
            int n = run(u's');
            out += n == 1 ? QString::number(s) : QString::number(s).rightJustified(2, u'0');
            i += n;
            lastWasHour = false;
        } else if (lc == u'z') {
            int n = run(u'z');
            out += n >= 3 ? QString::number(ms).rightJustified(3, u'0') : QString::number(ms);
            i += n;
        } else if (c == u'/') {
            // "/" and ":" stand for the configured separators, so "dd/mm/yyyy" prints "05-03-2024"
            // when the date separator is "-".
            out += fs.DateSeparator;
            ++i;
        } else if (c == u':') {
            out += fs.TimeSeparator;
            ++i;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

namespace {
QString EffectiveShortDate()
{
    // Used for both printing and parsing, so ParseDatePart expects the parts in the order
    // DateToStr writes them, even when the setting is blank.
    QString f = Trim(FormatSettings().ShortDateFormat);
    return f.isEmpty() ? QStringLiteral("dd/mm/yyyy") : f;
}
}  // namespace

UnicodeString DateToStr(TDateTime value)
{
    return FormatDateTime(EffectiveShortDate(), value);
}

UnicodeString TimeToStr(TDateTime value)
{
    QString f = FormatSettings().LongTimeFormat;
    return FormatDateTime(f.isEmpty() ? QStringLiteral("hh:nn:ss") : f, value);
}

UnicodeString DateTimeToStr(TDateTime value)
{
    int h, m, s, ms;
    value.DecodeTime(h, m, s, ms);
    // At exactly midnight the time is left out; TryStrToDateTime reads such a text back with time
    // zero.
    if (h == 0 && m == 0 && s == 0 && ms == 0) return DateToStr(value);
    return DateToStr(value) + u' ' + TimeToStr(value);
}

namespace {
bool ParseDatePart(const QString& text, TDateTime& value)
{
    // Order of day, month and year as the short date format gives them.
    QString fmt = EffectiveShortDate().toLower();
    // Records each part at its first appearance: "yyyy-mm-dd" gives "ymd". A format that lacks one
    // of the three falls back to "dmy".
    QString order;
    for (QChar c : fmt)
        if ((c == u'd' || c == u'm' || c == u'y') && !order.contains(c)) order += c;
    if (order.size() != 3) order = QStringLiteral("dmy");
    QList<int> parts;
    QString cur;
    // A single non-digit character ends a part, whatever it is, so "5-3-2024" also reads under a
    // "/" format. Two separators in a row, or one at either end, leave a part empty and fail.
    for (QChar c : text) {
        if (c.isDigit()) cur += c;
        else {
            if (cur.isEmpty()) return false;
            parts << cur.toInt();
            cur.clear();
        }
    }
    if (!cur.isEmpty()) parts << cur.toInt();
    else return false;
    int y = 0, m = 0, d = 0;
    if (parts.size() == 3) {
        for (int i = 0; i < 3; ++i) {
            if (order.at(i) == u'd') d = parts[i];
            else if (order.at(i) == u'm') m = parts[i];
            else y = parts[i];
        }
    } else if (parts.size() == 2) {
        // Day and month alone take the clock's current year, in their order within the format:
        // "ymd" without its year reads month first.
        y = Clock::Today().year();
        QString dm = order;
        dm.remove(u'y');
        for (int i = 0; i < 2; ++i) (dm.at(i) == u'd' ? d : m) = parts[i];
    } else {
        return false;
    }
    if (y < 100) {
        // Two-digit years fall in the window of 50 years around today.
        int cur = Clock::Today().year();
        int base = cur - 50;
        // With the clock in 2025, base is 1975 and century 1900. The year 80 becomes 1980 and
        // stays; 30 becomes 1930, falls below base and moves to 2030. The window is thus 1975 to
        // 2074.
        int century = base / 100 * 100;
        y += century;
        if (y < base) y += 100;
    }
    // The month is tested before DaysInAMonth is called with it, and EncodeDate is reached only
    // with a real date: 29/2/2023 stops here.
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > DaysInAMonth(y, m)) return false;
    value = TDateTime::EncodeDate(y, m, d);
    return true;
}

bool ParseTimePart(const QString& text, double& fraction)
{
    static const QRegularExpression re(
        QStringLiteral("^(\\d{1,2})[:.](\\d{1,2})(?:[:.](\\d{1,2})(?:[.,](\\d{1,3}))?)?$"));
    auto m = re.match(text);
    if (!m.hasMatch()) return false;
    int h = m.captured(1).toInt(), mi = m.captured(2).toInt(), s = m.captured(3).toInt();
    // The digits after the seconds are a decimal fraction, so they are padded on the right: ",5"
    // means 500 ms, not 5. Seconds left out count as zero.
    int ms = m.captured(4).isEmpty() ? 0 : m.captured(4).leftJustified(3, u'0').toInt();
    if (h > 23 || mi > 59 || s > 59) return false;
    fraction = TDateTime::EncodeTime(h, mi, s, ms).Val;
    return true;
}
}  // namespace

bool TryStrToDate(const UnicodeString& s, TDateTime& value)
{
    return ParseDatePart(Trim(s), value);
}

bool TryStrToDateTime(const UnicodeString& text, TDateTime& value)
{
    QString s = Trim(text);
    qsizetype sp = s.indexOf(u' ');
    QString datePart = sp < 0 ? s : s.left(sp);
    QString timePart = sp < 0 ? QString() : Trim(s.mid(sp + 1));
    // Text without a blank may be a time alone; it is taken as one when it has the time separator
    // and lacks the date separator. The result then has day number zero.
    if (sp < 0 && s.contains(FormatSettings().TimeSeparator) && !s.contains(FormatSettings().DateSeparator)) {
        double t;
        if (!ParseTimePart(s, t)) return false;
        value = TDateTime(t);
        return true;
    }
    TDateTime d;
    if (!ParseDatePart(datePart, d)) return false;
    double t = 0;
    if (!timePart.isEmpty() && !ParseTimePart(timePart, t)) return false;
    // In a TDateTime the fraction is the time of day counted away from zero, also for negative day
    // numbers. Day -2 at 06:00 is therefore -2.25, and adding would give -1.75, another day.
    value = TDateTime(d.Val >= 0 ? d.Val + t : d.Val - t);
    return true;
}

TDateTime StrToDate(const UnicodeString& s)
{
    TDateTime v;
    if (!TryStrToDate(s, v)) throw EConvertError(SysConst::InvalidDate(s));
    return v;
}

TDateTime StrToDateTime(const UnicodeString& s)
{
    TDateTime v;
    if (!TryStrToDateTime(s, v)) throw EConvertError(SysConst::InvalidDateTime(s));
    return v;
}

// ---------------------------------------------------------------- files

bool FileExists(const UnicodeString& path)
{
    if (path.isEmpty()) return false;
    QFileInfo fi(path);
    // A directory does not count as a file, and a link whose target is gone counts as absent.
    return fi.exists() && !fi.isDir();  // QFileInfo::exists follows links
}

bool DeleteFile(const UnicodeString& path)
{
    return !path.isEmpty() && QFile::remove(path);
}

UnicodeString ExtractFileName(const UnicodeString& path)
{
    // Both kinds of slash separate. Without one the index is -1 and the whole path is returned; a
    // path ending in a separator gives the empty text.
    qsizetype p = qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(p + 1);
}
