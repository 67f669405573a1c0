// The runtime's text, number and date conversions on any input: integers never wrap (a text of
// decimal digits converts exactly when its value fits), an integer written reads back the same,
// and every double, NaN and infinities included, formats or raises the runtime's conversion error.
// The field layer's reading of a text per type: an integer type takes exactly the integers it
// holds, and a text type the text as it stands.
//
// Input: 8 bytes of a double, 8 bytes of a 64-bit integer, then the text (UTF-8), used as a number
// text, a date text and as a format.

#include "FuzzTarget.h"

#include "platform/data/TFieldType.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/SysUtils.h"

#include <QRegularExpression>

#include <cstring>
#include <limits>

namespace {

template <typename T> T Take(const uint8_t*& data, size_t& size)
{
    T value {};
    if (size >= sizeof value) {
        std::memcpy(&value, data, sizeof value);
        data += sizeof value;
        size -= sizeof value;
    }
    return value;
}

// The value of an optional sign and decimal digits, or nothing when it does not fit in 64 bits.
bool ExactDecimal(const QString& digits, bool negative, int64_t& value)
{
    uint64_t magnitude = 0;
    for (const QChar c : digits) {
        const uint64_t d = uint64_t(c.unicode() - u'0');
        if (magnitude > (std::numeric_limits<uint64_t>::max() - d) / 10) return false;
        magnitude = magnitude * 10 + d;
    }
    const uint64_t limit = negative ? uint64_t(std::numeric_limits<int64_t>::max()) + 1
                                    : uint64_t(std::numeric_limits<int64_t>::max());
    if (magnitude > limit) return false;
    value = negative ? int64_t(0 - magnitude) : int64_t(magnitude);
    return true;
}

void CheckIntegers(const QString& text)
{
    int64_t v64 = 0;
    int32_t v32 = 0;
    const bool ok64 = TryStrToInt64(text, v64);
    const bool ok32 = TryStrToInt(text, v32);
    // \A and \z: "$" would also match before a final line break, which no integer text holds.
    static const QRegularExpression decimal(QStringLiteral("\\A *([+-]?)([0-9]+)\\z"));
    const QRegularExpressionMatch m = decimal.match(text);
    if (m.hasMatch()) {
        int64_t exact = 0;
        const bool fits = ExactDecimal(m.captured(2), m.captured(1) == QLatin1String("-"), exact);
        VNM_FUZZ_CHECK(ok64 == fits);
        if (fits) VNM_FUZZ_CHECK(v64 == exact);
        const bool fits32 = fits && exact >= std::numeric_limits<int32_t>::min()
            && exact <= std::numeric_limits<int32_t>::max();
        VNM_FUZZ_CHECK(ok32 == fits32);
        if (fits32) VNM_FUZZ_CHECK(int64_t(v32) == exact);
    }
    // Hexadecimal: a text whose digits need more than 64 bits never converts.
    static const QRegularExpression hex(QStringLiteral("\\A *[+-]?(\\$|0[xX])0*([0-9a-fA-F]+)\\z"));
    const QRegularExpressionMatch h = hex.match(text);
    if (h.hasMatch() && h.captured(2).size() > 16) {
        VNM_FUZZ_CHECK(!ok64);
        VNM_FUZZ_CHECK(!ok32);
    }
    (void)StrToIntDef(text, 0);
}

void CheckFieldReadings(const QString& text)
{
    for (int t = ftUnknown; t <= ftGraphic; ++t) {
        const TFieldType type = TFieldType(t);
        Variant value;
        const TTextRead read = ReadFieldText(type, text, value);
        int64_t min = 0, max = 0, n = 0;
        if (IntegerFieldRange(type, min, max)) {
            const bool integer = TryStrToInt64(text, n);
            VNM_FUZZ_CHECK((read == TTextRead::NotAValue) == !integer);
            if (integer) {
                VNM_FUZZ_CHECK(value.AsInt64() == n);
                VNM_FUZZ_CHECK((read == TTextRead::Ok) == (n >= min && n <= max));
            }
        } else if (IsTextFieldType(type) || type == ftUnknown) {
            VNM_FUZZ_CHECK(read == TTextRead::Ok && value.AsString() == text);
        }
        try {
            (void)FieldValueOfText(type, text, QStringLiteral("CAMPO"));
        } catch (const EConvertError&) {
        } catch (const EDatabaseError&) {
        } catch (const EVariantError&) {
        }
    }
}

template <typename F> void Guarded(F&& f)
{
    try {
        f();
    } catch (const EConvertError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TFormatSettings initial = FormatSettings();
    FormatSettings() = initial;

    const double d = Take<double>(data, size);
    const int64_t i = Take<int64_t>(data, size);
    const QString text = FuzzText(data, size);

    CheckIntegers(text);
    CheckFieldReadings(text);
    int64_t back = 0;
    VNM_FUZZ_CHECK(TryStrToInt64(IntToStr(i), back) && back == i);

    double f = 0;
    (void)TryStrToFloat(text, f);
    Guarded([&] { (void)StrToFloat(text); });
    TDateTime date;
    (void)TryStrToDate(text, date);
    (void)TryStrToDateTime(text, date);

    // Formatting: any double, with the text as the format.
    Guarded([&] { (void)FloatToStr(d); });
    Guarded([&] { (void)FormatFloat(text.left(64), d); });
    Guarded([&] { (void)CurrToStrF(d, int(i & 7)); });
    Guarded([&] { (void)FormatDateTime(text.left(256), TDateTime(d)); });
    Guarded([&] { (void)DateToStr(TDateTime(d)); });
    Guarded([&] { (void)TimeToStr(TDateTime(d)); });
    Guarded([&] { (void)DateTimeToStr(TDateTime(d)); });

    // The short date format itself may be anything the settings give.
    FormatSettings().ShortDateFormat = text.left(32);
    Guarded([&] { (void)DateToStr(TDateTime(d)); });
    (void)TryStrToDate(text, date);
    FormatSettings() = initial;
    return 0;
}
