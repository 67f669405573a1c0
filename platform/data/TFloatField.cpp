/*
 * Converts between the Variant a row holds and the types callers ask for, with double as the
 * common form. The GetAs methods read the value as a double first, and the From methods build the
 * double Variant of a new value.
 */
#include "platform/data/TFloatField.h"

#include "platform/runtime/SysUtils.h"

TFloatField::TFloatField(TDataSet* dataSet, const QString& fieldName, TFieldKind kind)
    : TField(dataSet, fieldName, ftFloat, 0, kind)
{
}

QString TFloatField::GetAsString(const Variant& value) const
{
    return FloatToStr(value.AsDouble());
}
int32_t TFloatField::GetAsInteger(const Variant& value) const
{
    return Variant(value.AsDouble()).AsInteger();
}
double TFloatField::GetAsFloat(const Variant& value) const
{
    return value.AsDouble();
}
TDateTime TFloatField::GetAsDateTime(const Variant& value) const
{
    return TDateTime(value.AsDouble());
}
Variant TFloatField::GetAsVariant(const Variant& value) const
{
    return Variant(value.AsDouble());
}

// A null shows as an empty text. A DisplayFormat wins over Currency, which matters only when no
// format is set.
QString TFloatField::GetDisplayText(const Variant& value) const
{
    if (value.IsEmptyOrNull()) return QString();
    const double v = value.AsDouble();
    if (!DisplayFormat().isEmpty()) return FormatFloat(DisplayFormat(), v);
    if (Currency()) return CurrToStrF(v, FormatSettings().CurrencyDecimals);
    return FloatToStr(v);
}

Variant TFloatField::FromInteger(int32_t value) const
{
    return Variant(double(value));
}
Variant TFloatField::FromFloat(double value) const
{
    return Variant(value);
}
Variant TFloatField::FromDateTime(TDateTime value) const
{
    return Variant(value.Val);
}
