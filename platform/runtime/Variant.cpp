/*
 * Holds one value of a varying type in FData and converts it on request. The As methods switch on
 * VarType() and read the matching alternative; texts go through the parsers of SysUtils, and a
 * conversion that cannot be made ends in CastError, which raises EVariantError. Empty converts to
 * the zero, false or empty value of the target, while Null raises in every As method. Arrays are
 * owned through a pointer, so copying a variant copies its whole array.
 */
#include "platform/runtime/Variant.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/SysConst.h"
#include "platform/runtime/SysUtils.h"

#include <cfenv>
#include <cmath>

namespace {
// Variant conversions to integers round half to even, as the runtime does; a value that no
// 64-bit integer holds (NaN and infinities too) does not convert.
bool RoundEven(double value, int64_t& result)
{
    // nearbyint follows the current floating-point rounding mode, which is half to even by
    // default: 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(value);
    // The upper bound is exclusive because 2^63 is a double but one more than the largest int64_t.
    // The negated test also catches NaN, for which both comparisons are false.
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) return false;
    result = int64_t(r);
    return true;
}
}  // namespace

Variant::Variant(const Variant& other)
{
    *this = other;
}

// The copy shares nothing with its source: an array gets a new container, and nested arrays are
// copied in turn by the same operator.
Variant& Variant::operator=(const Variant& other)
{
    if (this == &other) return *this;
    if (auto* arr = std::get_if<std::unique_ptr<Array>>(&other.FData)) FData = std::make_unique<Array>(**arr);
    else
        std::visit(
            [this](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                // The array pointer cannot be copied, so this branch must be dropped at compile
                // time for that alternative; the test above has already handled it.
                if constexpr (!std::is_same_v<T, std::unique_ptr<Array>>) FData = value;
            },
            other.FData);
    return *this;
}

const char* Variant::TypeName(TVarType type)
{
    switch (type) {
    case varEmpty:
        return "Empty";
    case varNull:
        return "Null";
    case varSmallint:
        return "Smallint";
    case varInteger:
        return "Integer";
    case varByte:
        return "Byte";
    case varInt64:
        return "Int64";
    case varDouble:
        return "Double";
    case varDate:
        return "Date";
    case varBoolean:
        return "Boolean";
    case varString:
        return "UnicodeString";
    case varBytes:
        return "Bytes";
    case varArray:
        return "Array";
    }
    return "Unknown";
}

// Always throws, which is why the conversions have no return after calling it. The message names
// the type held and the target passed in.
void Variant::CastError(const char* target) const
{
    throw EVariantError(SysConst::InvalidVarCast(QLatin1String(TypeName(VarType())), QLatin1String(target)));
}

// Dates, booleans and numeric texts do not count, so operator== never compares them with numbers
// by value.
bool Variant::IsNumeric() const
{
    switch (VarType()) {
    case varSmallint:
    case varInteger:
    case varByte:
    case varInt64:
    case varDouble:
        return true;
    default:
        return false;
    }
}

QString Variant::AsString() const
{
    switch (VarType()) {
    case varEmpty:
        return QString();
    case varSmallint:
        return QString::number(std::get<int16_t>(FData));
    case varInteger:
        return QString::number(std::get<int32_t>(FData));
    case varByte:
        return QString::number(std::get<uint8_t>(FData));
    case varInt64:
        return QString::number(std::get<int64_t>(FData));
    case varDouble:
        return FloatToStr(std::get<double>(FData));
    case varDate:
        return DateTimeToStr(std::get<TDateTime>(FData));
    case varBoolean:
        return std::get<bool>(FData) ? QStringLiteral("True") : QStringLiteral("False");
    case varString:
        return std::get<QString>(FData);
    case varBytes:
        // Each byte becomes the character with the same code, so bytes that are not valid UTF-8
        // convert as well.
        return QString::fromLatin1(std::get<QByteArray>(FData));
    default:
        CastError("UnicodeString");
    }
}

int64_t Variant::AsInt64() const
{
    switch (VarType()) {
    case varEmpty:
        return 0;
    case varSmallint:
        return std::get<int16_t>(FData);
    case varInteger:
        return std::get<int32_t>(FData);
    case varByte:
        return std::get<uint8_t>(FData);
    case varInt64:
        return std::get<int64_t>(FData);
    case varDouble:
    case varDate: {
        int64_t v;
        // A date converts by its day count, rounded like any double: noon of day 1 is 1.5 and
        // gives 2.
        const double d = VarType() == varDouble ? std::get<double>(FData) : std::get<TDateTime>(FData).Val;
        if (RoundEven(d, v)) return v;
        CastError("Integer");
    }
    case varBoolean:
        // True is -1, not 1, and AsDouble passes this on as -1.0.
        return std::get<bool>(FData) ? -1 : 0;
    case varString: {
        int64_t v;
        // The integer parse comes first because a double cannot hold every 64-bit value:
        // "9007199254740993" would come back as 9007199254740992. Only texts it refuses, such as
        // "2.5", go on to the float parse and are rounded, here to 2.
        if (TryStrToInt64(std::get<QString>(FData), v)) return v;
        double d;
        if (TryStrToFloat(std::get<QString>(FData), d) && RoundEven(d, v)) return v;
        CastError("Integer");
    }
    default:
        CastError("Integer");
    }
}

int32_t Variant::AsInteger() const
{
    int64_t v = AsInt64();
    // The range is checked after rounding, so 2147483647.4 still fits while 2147483647.5 rounds to
    // 2147483648 and raises.
    if (v < INT32_MIN || v > INT32_MAX) CastError("Integer");
    return int32_t(v);
}

double Variant::AsDouble() const
{
    switch (VarType()) {
    case varEmpty:
        return 0.0;
    case varSmallint:
    case varInteger:
    case varByte:
    case varInt64:
    case varBoolean:
        // An int64_t beyond 2^53 may lose its lowest digits here.
        return double(AsInt64());
    case varDouble:
        return std::get<double>(FData);
    case varDate:
        return std::get<TDateTime>(FData).Val;
    case varString: {
        double d;
        if (TryStrToFloat(std::get<QString>(FData), d)) return d;
        CastError("Double");
    }
    default:
        CastError("Double");
    }
}

TDateTime Variant::AsDateTime() const
{
    switch (VarType()) {
    case varDate:
        return std::get<TDateTime>(FData);
    case varString: {
        TDateTime d;
        if (TryStrToDateTime(std::get<QString>(FData), d)) return d;
        CastError("Date");
    }
    case varEmpty:
    case varSmallint:
    case varInteger:
    case varByte:
    case varInt64:
    case varDouble:
        // A number is taken as days since the epoch, so 1.5 is 1899-12-31 12:00 and Empty is day
        // zero. The range is not checked here; a value outside the calendar raises only when the
        // date is decoded or formatted.
        return TDateTime(AsDouble());
    default:
        CastError("Date");
    }
}

bool Variant::AsBoolean() const
{
    switch (VarType()) {
    case varEmpty:
        return false;
    case varBoolean:
        return std::get<bool>(FData);
    case varSmallint:
    case varInteger:
    case varByte:
    case varInt64:
        return AsInt64() != 0;
    case varDouble:
        // Compared without rounding, so 0.4 is true although AsInt64 would make it 0.
        return AsDouble() != 0.0;
    case varString: {
        bool b;
        if (TryStrToBool(std::get<QString>(FData), b)) return b;
        CastError("Boolean");
    }
    default:
        CastError("Boolean");
    }
}

QByteArray Variant::AsBytes() const
{
    switch (VarType()) {
    case varEmpty:
        return QByteArray();
    case varBytes:
        return std::get<QByteArray>(FData);
    case varString:
        // Text is encoded as UTF-8, so the byte count can exceed the character count.
        return std::get<QString>(FData).toUtf8();
    default:
        CastError("Bytes");
    }
}

int Variant::ArrayCount() const
{
    if (!IsArray()) CastError("Array");
    return int(std::get<std::unique_ptr<Array>>(FData)->size());
}

const Variant::Array& Variant::Items() const
{
    if (!IsArray()) CastError("Array");
    return *std::get<std::unique_ptr<Array>>(FData);
}

// Items() raises for a variant that is no array, before the index is looked at. An index outside 0
// to ArrayCount() - 1 raises EVariantError as well.
const Variant& Variant::operator[](int index) const
{
    const Array& a = Items();
    if (index < 0 || size_t(index) >= a.size()) throw EVariantError(SysConst::VarArrayBounds());
    return a[size_t(index)];
}

// Gives write access to the item in place; the reference lasts only as long as this variant keeps
// the same array.
Variant& Variant::operator[](int index)
{
    if (!IsArray()) CastError("Array");
    Array& a = *std::get<std::unique_ptr<Array>>(FData);
    if (index < 0 || size_t(index) >= a.size()) throw EVariantError(SysConst::VarArrayBounds());
    return a[size_t(index)];
}

// Compares without converting between kinds, except among the numeric types: Integer 1 equals
// Double 1.0, but not the text "1" or the boolean True. Null equals only Null and Empty only
// Empty, so Empty differs from 0 and from an empty text.
bool Variant::operator==(const Variant& other) const
{
    TVarType a = VarType(), b = other.VarType();
    if (a == varArray || b == varArray) {
        if (a != b) return false;
        const Array& x = Items();
        const Array& y = other.Items();
        return x == y;
    }
    if (a == varNull || b == varNull) return a == b;
    if (a == varEmpty || b == varEmpty) return a == b;
    if (IsNumeric() && other.IsNumeric()) {
        // One double is enough to compare both sides as doubles; two integers of any width compare
        // exactly as int64_t.
        if (a == varDouble || b == varDouble) return AsDouble() == other.AsDouble();
        return AsInt64() == other.AsInt64();
    }
    if (a == varDate && b == varDate) return AsDouble() == other.AsDouble();
    if (a == b) {
        if (a == varString) return std::get<QString>(FData) == std::get<QString>(other.FData);
        if (a == varBytes) return std::get<QByteArray>(FData) == std::get<QByteArray>(other.FData);
        if (a == varBoolean) return std::get<bool>(FData) == std::get<bool>(other.FData);
    }
    return false;
}

QVariant Variant::ToQVariant() const
{
    switch (VarType()) {
    case varEmpty:
        return QVariant();
    case varNull:
        // Null and Empty both become an invalid QVariant, so the receiver cannot tell them apart.
        return QVariant();
    case varSmallint:
        return QVariant(int(std::get<int16_t>(FData)));
    case varInteger:
        return QVariant(std::get<int32_t>(FData));
    case varByte:
        return QVariant(int(std::get<uint8_t>(FData)));
    case varInt64:
        return QVariant(qlonglong(std::get<int64_t>(FData)));
    case varDouble:
        return QVariant(std::get<double>(FData));
    case varDate:
        // ToQDateTime raises EConvertError for a date outside the runtime's range, so this
        // conversion can fail.
        return QVariant(std::get<TDateTime>(FData).ToQDateTime());
    case varBoolean:
        return QVariant(std::get<bool>(FData));
    case varString:
        return QVariant(std::get<QString>(FData));
    case varBytes:
        return QVariant(std::get<QByteArray>(FData));
    case varArray: {
        QVariantList list;
        // Nested arrays become nested lists through the recursion, with the order of the items
        // kept.
        for (const Variant& v : Items()) list.append(v.ToQVariant());
        return list;
    }
    }
    return QVariant();
}

// The items of an initializer list can only be copied, so each array among them is duplicated in
// full.
Variant VarArrayOf(std::initializer_list<Variant> items)
{
    return Variant(Variant::Array(items));
}
