/*
 * Reads and writes 64-bit integers, keeping them out of double where digits could be lost. Reading
 * as text or Variant goes through AsInt64, and FromVariant takes a 64-bit value directly before it
 * falls back to the base conversion.
 */
#include "platform/data/TLargeintField.h"

#include "platform/data/DBConsts.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/SysUtils.h"

#include <cmath>

TLargeintField::TLargeintField(TDataSet* dataSet, const QString& fieldName, TFieldKind kind)
    : TField(dataSet, fieldName, ftLargeint, 0, kind)
{
}

// Reads the raw value without a detour through another type; a null or empty one gives 0.
int64_t TLargeintField::AsLargeInt() const
{
    const Variant& v = RawValue();
    return v.IsEmptyOrNull() ? 0 : v.AsInt64();
}

QString TLargeintField::GetAsString(const Variant& value) const
{
    return IntToStr(value.AsInt64());
}
int32_t TLargeintField::GetAsInteger(const Variant& value) const
{
    return value.AsInteger();
}
double TLargeintField::GetAsFloat(const Variant& value) const
{
    return value.AsDouble();
}
Variant TLargeintField::GetAsVariant(const Variant& value) const
{
    return Variant(value.AsInt64());
}

QString TLargeintField::GetDisplayText(const Variant& value) const
{
    if (value.IsEmptyOrNull()) return QString();
    if (DisplayFormat().isEmpty()) return GetAsString(value);
    return FormatFloat(DisplayFormat(), value.AsDouble());
}

// 64-bit values keep every digit (the base conversion goes through a double beyond 32 bits).
Variant TLargeintField::FromVariant(const Variant& value) const
{
    // A double would turn 9007199254740993 into 9007199254740992.
    if (value.VarType() == varInt64) return Variant(value.AsInt64());
    return TField::FromVariant(value);
}

Variant TLargeintField::FromInteger(int32_t value) const
{
    return Variant(int64_t(value));
}
// Rounds half to even; a value that no 64-bit integer holds is refused, not cast.
Variant TLargeintField::FromFloat(double value) const
{
    const double r = std::nearbyint(value);
    // The upper bound is exclusive because 2^63 is a double but one more than INT64_MAX, whereas
    // -2^63 is itself a valid value. NaN fails both comparisons and is refused too.
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0))
        throw EDatabaseError(
            DBConsts::FieldRangeError(FloatToStr(value), DisplayLabel(), IntToStr(INT64_MIN), IntToStr(INT64_MAX)));
    return Variant(int64_t(r));
}
