/*
 * Stores whole numbers as 64-bit Variants and keeps them out of doubles where it can. Text is
 * parsed and printed directly as 64-bit, and a 64-bit Variant is taken over as it is. Other
 * Variants go through the base conversion.
 */
#include "platform/data/TLargeintField.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/SysUtils.h"

#include <cmath>

TLargeintField::TLargeintField(TDataSet* dataSet, const QString& fieldName, TFieldKind kind)
    : TField(dataSet, fieldName, ftLargeint, 0, kind)
{
}

int64_t TLargeintField::AsLargeInt() const
{
    // Reads the raw value directly, so it must handle null itself, giving 0.
    const Variant& v = RawValue();
    return v.IsEmptyOrNull() ? 0 : v.AsInt64();
}

QString TLargeintField::GetAsString(const Variant& value) const { return IntToStr(value.AsInt64()); }
int32_t TLargeintField::GetAsInteger(const Variant& value) const { return value.AsInteger(); }
double TLargeintField::GetAsFloat(const Variant& value) const { return value.AsDouble(); }
Variant TLargeintField::GetAsVariant(const Variant& value) const { return Variant(value.AsInt64()); }

QString TLargeintField::GetDisplayText(const Variant& value) const
{
    if (value.IsEmptyOrNull()) return QString();
    // Without a format the text comes straight from the 64-bit value, so all its digits show.
    if (DisplayFormat().isEmpty()) return GetAsString(value);
    return FormatFloat(DisplayFormat(), value.AsDouble());
}

// 64-bit values keep every digit (the base conversion goes through a double beyond 32 bits).
Variant TLargeintField::FromVariant(const Variant& value) const
{
    // For example, 9007199254740993 has no exact double and would come back as 9007199254740992.
    if (value.VarType() == varInt64) return Variant(value.AsInt64());
    return TField::FromVariant(value);
}

Variant TLargeintField::FromString(const QString& value) const
{
    if (value.isEmpty()) return Variant::Null();
    int64_t v;
    if (!TryStrToInt64(value, v)) throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(value));
    return Variant(v);
}

Variant TLargeintField::FromInteger(int32_t value) const { return Variant(int64_t(value)); }
// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2, 3.5 gives 4.
Variant TLargeintField::FromFloat(double value) const { return Variant(int64_t(std::nearbyint(value))); }
